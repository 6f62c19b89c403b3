// ArrayElement.h - array elements whose index is known only when the
// equation runs: ARRAYELMT (token 234) and, inside user routines, the
// minimum, maximum, average, sum and product over a range of elements
// (token 233, sub-codes 41 to 45). Private to the evaluator's files.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

struct EvalFrame;
struct ParRec;

// ARRAYELMT. Stack, deepest first: the sub-code slot, the array name (a
// string number), the indices, and the number of indices plus one on top.
// The element's value takes the sub-code slot: at the main level the
// variable of the current block (error 321 when absent), inside a routine
// its parameter, created when absent (reading one not set is error 37,
// except as the statement's left side). The routine's element becomes the
// equation's FirstDParHndl when that is empty.
void RunArrayElement(EvalFrame& f);

// Sub-codes 41 to 45 of the list token inside routine `f.routine_no`.
// Stack, deepest first: the sub-code slot `sub_slot`, the string number of
// the element-name pattern (the index stands as kRangeElementMark), the
// first index, the last index and the count (error 3 for any other
// layout). Error 37 (ending the
// evaluation with -999) for an element that is not a parameter; error 100
// "Array Index Error" for a pattern without the mark.
void RunArrayRange(EvalFrame& f, std::int32_t sub, std::int32_t sub_slot);

// The parameter `upper_name` (upper case) of routine `routine_no`: through
// the routine's name hash, else along its parameter chain; nullptr when
// there is none.
ParRec* FindRoutineParameter(std::int32_t routine_no,
                             std::string_view upper_name);

// The value a parameter reads: that of its main-program variable for a
// $COMMON name, else its own.
Real RoutineParameterValue(const ParRec& par);

}  // namespace kyv

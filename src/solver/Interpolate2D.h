// Interpolate2D.h - token 242: INTERPOLATE2D, the third coordinate of
// scattered table points at a given pair, by radial basis functions
// (N > 0) or a least-squares quadratic surface (N < 0) through the |N|
// nearest points; and the indexed heap sort it orders them with. Private
// to the evaluator's files.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Real.h"

namespace kyv {

struct EvalFrame;

// Runs the call on the frame's stack: a dropped sub-code, the table, the
// three column arguments (string numbers of "#n" or names), the positions
// (1 to 3) of the first and second given value's columns, the two given
// values and N. The result takes the sub-code slot, -999 after an error.
void RunInterpolate2D(EvalFrame& f);

// Sorts `keys` ascending and moves each entry of `index` with its key
// (heap sort, Numerical Recipes section 8.3); equal keys keep no order.
void HeapSortWithIndex(std::span<Real> keys, std::span<std::int32_t> index);

}  // namespace kyv

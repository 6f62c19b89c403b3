// EvalSupport.h - support routines of the evaluator on shared state: the
// refresh of linked bounds before a subprogram is solved, and two
// predicates on the Parametric table and on unit settings.
#pragma once

#include <cstdint>

namespace kyv {

struct BlockRec;
struct UnitInfoRec;
struct VariableRec;

// Refreshes one variable of `block` from the variables it is linked to:
// Lower, Upper and Guess take the current Value of LowerVarNo, UpperVarNo
// and GuessVarNo when those are positive; then, while the block has not
// been called yet (CallNo 0), Value takes Guess. String variables are
// left alone.
void RefreshLinkedBounds(const BlockRec& block, VariableRec& var);

// RefreshLinkedBounds for every variable of `block` in VarRefNo order,
// until an error (ErrorNo > 0) is pending.
void RefreshBlockLinkedBounds(BlockRec& block);

// True while a table run is under way (TableRunNo > 0) in a Parametric
// table window and `var_no` is the main-block variable of one of its
// columns.
bool IsParametricColumnVariable(std::int32_t var_no);

// True when `a` and `b` agree in Units, Specific, TUnits, PUnits and
// EUnits; Trig is not compared.
bool SamePropertyUnits(const UnitInfoRec& a, const UnitInfoRec& b);

}  // namespace kyv

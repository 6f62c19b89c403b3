// Evaluator.h - the equation evaluator: runs the postfix token code of one
// compiled equation on a stack of Reals and gives its residual.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Real.h"
#include "solver/SolveContext.h"

namespace kyv {

struct BlockRec;
struct EquationRec;
struct VariableRec;

// Usable value-stack slots; one more push is error 267.
inline constexpr std::int32_t kMaxEvalStack = 2010;
// Usable imaginary-stack slots; one more push is error 267.
inline constexpr std::int32_t kMaxImagStack = 120;
// LHS of an equation whose relative residual has no usable scale.
inline constexpr Real kNoScaleLHS = 1.0000000000011L;
// Below this |LHS| the relative residual is not divided by it.
inline constexpr Real kTinyLHS = 1e-20L;

// Runs the code of `eqn` for routine `routine_no` (0 for program blocks,
// else the FuncProcTable slot whose statements run). Returns left minus
// right of an equation or the value of an expression, and sets LHS (the
// scale) and RelRes. After an error (ErrorNo > 0) the result is 1, or -999
// for the stops that end the evaluation at once. Never writes Res.
Real EvaluateEquation(EquationRec& eqn, std::int32_t routine_no);

// EvaluateEquation for a statement of a routine; `right_side` receives the
// value right of its equal sign, which an assignment stores exactly (left
// minus the residual loses digits where the old value is much larger).
Real EvaluateRoutineStatement(EquationRec& eqn, std::int32_t routine_no,
                              Real& right_side);

// The residual of a program-block equation: EvaluateEquation(eqn, 0).
Real EquationResidual(EquationRec& eqn);

// EquationResidual as the solver's evaluator hook.
EquationEvaluator MakeEquationEvaluator();

// Convergence enhancement (the residual of an equation that ends in a
// division scaled by the divisor) stays off while this lives, so that a
// residual is left minus right as written. The user's preference is left
// as it is.
class PlainEvaluation {
 public:
  PlainEvaluation();
  ~PlainEvaluation();
  PlainEvaluation(const PlainEvaluation&) = delete;
  PlainEvaluation& operator=(const PlainEvaluation&) = delete;
};

// Whether residuals are enhanced now: the preference asks for it and no
// PlainEvaluation is alive.
bool ConvergenceEnhanced();

// A packed copy of one block's variable values that the evaluator's
// plain-token path reads in place of the records while this lives: one
// array instead of a record per variable, for runs of evaluations of an
// equation with thousands of variables (a dense Jacobian row). The owner
// writes every change of a value through Set, which updates both; it is
// only for equations whose evaluation writes no variable (see
// WritesNoVariable). The copy lives in `storage`, whose room the owner
// keeps for the next one.
class PackedValues {
 public:
  PackedValues(const BlockRec& block, std::vector<Real>& storage);
  ~PackedValues();
  PackedValues(const PackedValues&) = delete;
  PackedValues& operator=(const PackedValues&) = delete;

  // Writes value `x` of variable `var_no` (1-based) into its record and
  // into the copy.
  void Set(VariableRec& var, std::int32_t var_no, Real x);

  const BlockRec* Block() const { return block_; }
  const std::vector<Real>& Values() const { return values_; }

 private:
  const BlockRec* block_;
  std::vector<Real>& values_;
  const PackedValues* outer_;
};

// True when `eqn` holds only operands and arithmetic or elementary
// functions, so that evaluating it cannot write a variable.
bool WritesNoVariable(const EquationRec& eqn);

}  // namespace kyv

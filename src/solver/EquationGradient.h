// EquationGradient.h - the derivatives of one equation's residual with
// respect to every variable it names, in one pass over its code: the
// values forwards, then the chain rule backwards. A dense equation's
// Jacobian row by differences costs one evaluation per entry, each reading
// every term (N entries, N^2 work); this pass reads each term twice.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct EquationRec;

// One token of the code in the pass.
struct GradientStep {
  std::int32_t kind = 0;   // its token
  std::int32_t left = -1;  // step of its first operand
  std::int32_t right = -1; // step of its second operand
  std::int32_t var = 0;    // the variable of a variable step
  bool moves = false;      // whether its value moves with the variables
  Real value = 0;          // its value at the current point
  Real adjoint = 0;        // d residual / d its value
};

// Room for EquationGradient, kept by its caller so that later Jacobians
// allocate nothing.
struct GradientWork {
  std::vector<GradientStep> steps;
  std::vector<std::int32_t> stack;    // steps whose values wait
  std::vector<Real> by_var;           // d residual / d variable v at v - 1
  std::vector<std::int32_t> touched;  // entries of by_var set
};

// Fills w.by_var with the derivatives of the residual the evaluator gives
// `eqn` in `block` (left minus right, scaled by a last divisor while
// convergence enhancement is on) at the variables' current values. Only
// for code of constants, variables, + - * / ^, unary minus, EXP, LN and
// SQRT in real mode; and only when the pass reproduces `residual`, the
// evaluator's own result there, to the bit. False otherwise, or where a
// value or a derivative is not finite (w.by_var then holds zeros): the
// caller takes differences instead. Clear with ClearGradient.
bool EquationGradient(const BlockRec& block, const EquationRec& eqn,
                      Real residual, GradientWork& w);

// Returns the entries of w.by_var the last call set to 0.
void ClearGradient(GradientWork& w);

}  // namespace kyv

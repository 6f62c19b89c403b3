// EquationGradient.cpp - reverse-mode derivatives of a plain equation.
// The forward pass repeats the evaluator's operations in its order, so
// that its result can be compared with the evaluator's to the bit: any
// difference (a rule of the evaluator this pass does not know) sends the
// caller back to differences.
#include "solver/EquationGradient.h"

#include <cmath>
#include <cstddef>

#include "core/model/BlockRec.h"
#include "core/model/Tokens.h"
#include "solver/Evaluator.h"
#include "solver/TokenWalk.h"

namespace kyv {

namespace {

// Beyond this argument EXP is an error of the evaluator's, and below its
// negative 0; both are left to differences.
constexpr Real kExpArgument = 10000.0L;
// A power of a negative base multiplies in a loop up to this exponent.
constexpr Real kPowerLoopLimit = 4096.0L;

bool IsBinary(std::int32_t token) {
  return token == kTokPlus || token == kTokMinus || token == kTokTimes ||
         token == kTokDivide || token == kTokPower || token == kTokEquals;
}

bool IsUnary(std::int32_t token) {
  return token == kTokNegate || token == kTokExp || token == kTokLn ||
         token == kTokSqrt;
}

// a ^ b as the evaluator computes it; false where it fails or where the
// derivative for a would divide by 0.
bool PowerOf(Real a, Real b, Real& r) {
  if (a > 0) {
    r = std::exp(b * std::log(a));
    return true;
  }
  if (a == 0) return false;
  const Real n = std::trunc(b);
  if (b - n != 0) return false;
  if (std::fabs(n) > kPowerLoopLimit) {
    r = std::pow(a, n);
    return true;
  }
  r = 1;
  const auto count = static_cast<std::int64_t>(std::fabs(n));
  for (std::int64_t i = 0; i < count; ++i) r = n > 0 ? r * a : r / a;
  return true;
}

// The forward pass: one step per token, its operands' steps and value.
// The step of the root, or -1.
std::int32_t Forward(const BlockRec& block, const EquationRec& eqn,
                     GradientWork& w, std::int32_t& divisor_step) {
  const auto& code = eqn.PolArray;
  const auto nvars = static_cast<std::int32_t>(block.Variable.size());
  const bool enhanced = ConvergenceEnhanced();
  auto& steps = w.steps;
  auto& stack = w.stack;
  steps.clear();
  stack.clear();
  std::size_t next_constant = 0;
  bool equal_done = false;
  divisor_step = -1;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const std::int32_t token = code[i];
    if (token == kTokEnd) break;
    GradientStep step;
    step.kind = token;
    Real& x = step.value;
    if (token == kTokConstant) {
      x = next_constant < eqn.ConArray.size() ? eqn.ConArray[next_constant]
                                              : 0.0L;
      ++next_constant;
    } else if (token == kTokVariable) {
      if (i + 1 >= code.size()) return -1;
      step.var = code[++i];
      if (step.var < 1 || step.var > nvars) return -1;
      x = block.Variable[static_cast<std::size_t>(step.var - 1)]->Value;
      step.moves = true;
    } else if (IsUnary(token)) {
      if (stack.empty()) return -1;
      step.left = stack.back();
      stack.pop_back();
      const GradientStep& operand = steps[static_cast<std::size_t>(step.left)];
      const Real a = operand.value;
      switch (token) {
        case kTokNegate: x = -a; break;
        case kTokExp:
          if (std::fabs(a) > kExpArgument) return -1;
          x = std::exp(a);
          break;
        case kTokLn:
          if (!(a > 0)) return -1;
          x = std::log(a);
          break;
        default:  // SQRT; its derivative at 0 is not finite
          if (!(a > 0)) return -1;
          x = std::sqrt(a);
          break;
      }
      step.moves = operand.moves;
    } else if (IsBinary(token)) {
      if (stack.size() < 2) return -1;
      step.right = stack.back();
      stack.pop_back();
      step.left = stack.back();
      stack.pop_back();
      const GradientStep& first = steps[static_cast<std::size_t>(step.left)];
      const GradientStep& second = steps[static_cast<std::size_t>(step.right)];
      const Real a = first.value;
      const Real b = second.value;
      switch (token) {
        case kTokPlus: x = a + b; break;
        case kTokMinus: x = a - b; break;
        case kTokTimes: x = a * b; break;
        case kTokDivide:
          if (b == 0) return -1;
          x = a / b;
          // The evaluator's convergence enhancement: a division just
          // before the last token scales the residual by its divisor.
          if (enhanced && i + 2 == code.size()) divisor_step = step.right;
          break;
        case kTokPower:
          if (!PowerOf(a, b, x)) return -1;
          break;
        default:  // =
          if (equal_done) return -1;
          equal_done = true;
          x = a - b;
          if (divisor_step >= 0)
            x *= steps[static_cast<std::size_t>(divisor_step)].value;
          break;
      }
      step.moves = first.moves || second.moves;
    } else {
      return -1;  // a token this pass does not know
    }
    if (!std::isfinite(x)) return -1;
    stack.push_back(static_cast<std::int32_t>(steps.size()));
    steps.push_back(step);
  }
  if (stack.size() != 1) return -1;
  return stack.back();
}

// Adds `g` to the adjoint of step `s`.
inline void Add(std::vector<GradientStep>& steps, std::int32_t s, Real g) {
  steps[static_cast<std::size_t>(s)].adjoint += g;
}

}  // namespace

bool EquationGradient(const BlockRec& block, const EquationRec& eqn,
                      Real residual, GradientWork& w) {
  if (block.doComplex || eqn.FirstIntegral != nullptr) return false;
  std::int32_t divisor_step = -1;
  const std::int32_t root = Forward(block, eqn, w, divisor_step);
  if (root < 0) return false;
  auto& steps = w.steps;
  const Real result = steps[static_cast<std::size_t>(root)].value;
  // Bit for bit the evaluator's residual, or this pass missed a rule.
  if (!(result == residual) || std::signbit(result) != std::signbit(residual))
    return false;
  if (w.by_var.size() != block.Variable.size())
    w.by_var.assign(block.Variable.size(), 0.0L);
  steps[static_cast<std::size_t>(root)].adjoint = 1;
  for (auto k = static_cast<std::int64_t>(root); k >= 0; --k) {
    const GradientStep& s = steps[static_cast<std::size_t>(k)];
    const Real g = s.adjoint;
    if (g == 0 || !s.moves) continue;
    const auto value_of = [&](std::int32_t n) {
      return steps[static_cast<std::size_t>(n)].value;
    };
    switch (s.kind) {
      case kTokVariable: {
        Real& d = w.by_var[static_cast<std::size_t>(s.var - 1)];
        if (d == 0) w.touched.push_back(s.var);
        d += g;
        break;
      }
      case kTokPlus:
        Add(steps, s.left, g);
        Add(steps, s.right, g);
        break;
      case kTokMinus:
        Add(steps, s.left, g);
        Add(steps, s.right, -g);
        break;
      case kTokTimes:
        Add(steps, s.left, g * value_of(s.right));
        Add(steps, s.right, g * value_of(s.left));
        break;
      case kTokDivide:
        Add(steps, s.left, g / value_of(s.right));
        Add(steps, s.right, -(g * s.value / value_of(s.right)));
        break;
      case kTokPower: {
        const Real a = value_of(s.left);
        Add(steps, s.left, g * value_of(s.right) * s.value / a);
        if (steps[static_cast<std::size_t>(s.right)].moves) {
          if (!(a > 0)) {
            ClearGradient(w);
            return false;
          }
          Add(steps, s.right, g * s.value * std::log(a));
        }
        break;
      }
      case kTokNegate: Add(steps, s.left, -g); break;
      case kTokExp: Add(steps, s.left, g * s.value); break;
      case kTokLn: Add(steps, s.left, g / value_of(s.left)); break;
      case kTokSqrt: Add(steps, s.left, g * 0.5L / s.value); break;
      case kTokEquals:
        if (divisor_step >= 0) {
          // (a - n / d) d: the right side's last operation divides by d.
          const Real d = value_of(divisor_step);
          const Real a = value_of(s.left);
          const Real q = value_of(s.right);
          Add(steps, s.left, g * d);
          Add(steps, s.right, -(g * d));
          Add(steps, divisor_step, g * (a - q));
        } else {
          Add(steps, s.left, g);
          Add(steps, s.right, -g);
        }
        break;
      default:
        break;
    }
  }
  for (const std::int32_t v : w.touched) {
    if (!std::isfinite(w.by_var[static_cast<std::size_t>(v - 1)])) {
      ClearGradient(w);
      return false;
    }
  }
  return true;
}

void ClearGradient(GradientWork& w) {
  for (const std::int32_t v : w.touched)
    w.by_var[static_cast<std::size_t>(v - 1)] = 0;
  w.touched.clear();
}

}  // namespace kyv

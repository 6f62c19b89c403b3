// EquationGradientTest.cpp - derivatives of compiled equations in one pass
// against the derivatives by hand, the residual rule of a last division,
// and the equations the pass leaves to differences.
#include "solver/EquationGradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "RealNear.h"
#include "compiler/CompilerFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "solver/Evaluator.h"

namespace kyv {
namespace KYV_TEST_UID {

using Values = std::vector<std::pair<const char*, Real>>;

class EquationGradientTest : public CompilerTest {
 protected:
  // Translates `statement`, sets `values` and returns the evaluator's
  // residual there.
  Real Compile(const char* statement, const Values& values,
               bool enhance = true) {
    FreshDocument();
    G().FormatInfo.DontEnhanceConvergence = !enhance;
    Translate(statement);
    EXPECT_EQ(G().ErrorNo, 0);
    for (const auto& [name, value] : values) {
      const std::int32_t n = GetVarNo(name);
      EXPECT_GT(n, 0) << name;
      if (n > 0) G().CurrentBlock->Variable[n - 1]->Value = value;
    }
    const Real r = EvaluateEquation(*G().CurrentEqn, 0);
    EXPECT_EQ(G().ErrorNo, 0);
    return r;
  }

  Real Derivative(const char* name) const {
    const std::int32_t n = GetVarNo(name);
    return n > 0 && static_cast<std::size_t>(n) <= work_.by_var.size()
               ? work_.by_var[static_cast<std::size_t>(n - 1)]
               : 0.0L;
  }

  bool Gradient(Real residual) {
    return EquationGradient(*G().CurrentBlock, *G().CurrentEqn, residual,
                            work_);
  }

  GradientWork work_;
};

TEST_F(EquationGradientTest, DerivativesByHand) {
  struct Case {
    const char* statement;
    Values values;
    Values want;  // d residual / d variable, by hand
    bool enhance = true;
  };
  const Case cases[] = {
      {"y = x/2 + 3", {{"x", 4}, {"y", 6}}, {{"y", 1}, {"x", -0.5L}}},
      // R = y - a + b c.
      {"y = a - b*c",
       {{"y", 1}, {"a", 10}, {"b", 2}, {"c", 3}},
       {{"y", 1}, {"a", -1}, {"b", 3}, {"c", 2}}},
      // R = y + a^2: 2a.
      {"y = -a^2", {{"y", 0}, {"a", 3}}, {{"y", 1}, {"a", 6}}},
      // x appears three times: -(2x + 1).
      {"y = x*x + x", {{"y", 0}, {"x", 3}}, {{"y", 1}, {"x", -7}}},
      // R = y - x^z: -z x^(z-1) = -12, -x^z ln x = -8 ln 2.
      {"y = x^z",
       {{"y", 0}, {"x", 2}, {"z", 3}},
       {{"y", 1}, {"x", -12}, {"z", -8 * 0.693147180559945309417L}}},
      // A negative base to a whole power: -3 x^2.
      {"y = x^3", {{"y", 0}, {"x", -2}}, {{"y", 1}, {"x", -12}}},
      // -e^0, -1/z, -1/(2 sqrt q).
      {"y = exp(x) + ln(z) + sqrt(q)",
       {{"y", 0}, {"x", 0}, {"z", 2}, {"q", 4}},
       {{"y", 1}, {"x", -1}, {"z", -0.5L}, {"q", -0.25L}}},
      // A last division scales the residual by its divisor:
      // R = (y z - x/(w+1)) (w+1) = y z (w+1) - x.
      {"y*z = x/(w+1)",
       {{"y", 2}, {"z", 3}, {"x", 4}, {"w", 1}},
       {{"y", 6}, {"z", 4}, {"x", -1}, {"w", 6}}},
      // Without enhancement R = y z - x/(w+1): x/(w+1)^2 = 1 for w.
      {"y*z = x/(w+1)",
       {{"y", 2}, {"z", 3}, {"x", 4}, {"w", 1}},
       {{"y", 3}, {"z", 2}, {"x", -0.5L}, {"w", 1}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const Real r = Compile(c.statement, c.values, c.enhance);
    ASSERT_TRUE(Gradient(r));
    for (const auto& [name, want] : c.want) {
      SCOPED_TRACE(name);
      EXPECT_REAL_NEAR(Derivative(name), want, 1e-16L);
    }
    ClearGradient(work_);
    for (const Real d : work_.by_var) EXPECT_EQ(d, 0.0L);
  }
}

TEST_F(EquationGradientTest, LeavesToDifferencesWhatItCannotDerive) {
  struct Case {
    const char* statement;
    Values values;
  };
  const Case cases[] = {
      {"y = sin(x)", {{"y", 0}, {"x", 1}}},        // a function it skips
      {"y = sqrt(x)", {{"y", 0}, {"x", 0}}},       // infinite slope at 0
      {"y = x^0.5", {{"y", 0}, {"x", 0}}},         // 0 as a base
      {"y = (-2)^x", {{"y", 0}, {"x", 2}}},        // moving exponent of -2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const Real r = Compile(c.statement, c.values);
    EXPECT_FALSE(Gradient(r));
    for (const Real d : work_.by_var) EXPECT_EQ(d, 0.0L);
  }
  // A residual the pass does not reproduce means a rule it missed.
  const Real r = Compile("y = 2*x", {{"y", 1}, {"x", 3}});
  EXPECT_FALSE(Gradient(r + 1e-15L));
  EXPECT_TRUE(Gradient(r));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// ProblemFamiliesTest.cpp - the solver's benchmark families (see
// bench/CliBench.cpp) written as equation text, compiled and solved in
// process at small sizes. Each solution satisfies its equations, checked
// here in long double, and B1 and B4 match their closed forms. The
// iteration counts and the values pinned below were taken from the build
// before the solver's speed-ups: they hold those speed-ups to giving the
// same results, and are no independent reference. The pins were taken
// again when the Jacobian rows of plain equations came to be computed
// from their gradient instead of by differences, which moves the last
// iterate by up to 1.4e-9 relative (within the stop criterion of 1e-6;
// mpmath's solutions of B2 and B3 at 30 digits differ from both builds'
// by less than 1e-8).
#include "app/CalculationCommands.h"

#include "ProgramFixture.h"
#include "app/ProgramInit.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

std::string Index(const char* name, int i) {
  return std::string(name) + "[" + std::to_string(i) + "]";
}

// B1: (z[1]-1)^3 + z[1] - 1 = 2 and (z[i]-1)^3 + z[i] - 1 = z[i-1].
std::string ChainText(int n, bool reverse) {
  std::vector<std::string> lines{"(z[1]-1)^3 + z[1] - 1 = 2"};
  for (int i = 2; i <= n; ++i) {
    const std::string z = Index("z", i);
    lines.push_back("(" + z + "-1)^3 + " + z + " - 1 = " + Index("z", i - 1));
  }
  std::string text;
  for (int k = 0; k < n; ++k) text += lines[reverse ? n - 1 - k : k] + "\n";
  return text;
}

// B2: (3+2*z[i])*z[i] - z[i-1] - 2*z[i+1] - 1 = 0, z[0] = z[n+1] = 0.
std::string BroydenText(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    const std::string z = Index("z", i);
    text += "(3+2*" + z + ")*" + z;
    if (i > 1) text += " - " + Index("z", i - 1);
    if (i < n) text += " - 2*" + Index("z", i + 1);
    text += " - 1 = 0\n";
  }
  return text;
}

std::string U(int i, int j, int k) {
  if (i < 1 || j < 1 || i > k || j > k) return "0";
  return "u[" + std::to_string(i) + "," + std::to_string(j) + "]";
}

// B3: Bratu on a k x k grid, h = 1/(k+1), u = 0 on the boundary.
std::string BratuText(int k) {
  std::string text = "h = 1/" + std::to_string(k + 1) + "\n";
  for (int i = 1; i <= k; ++i)
    for (int j = 1; j <= k; ++j)
      text += "(" + U(i - 1, j, k) + "+" + U(i + 1, j, k) + "+" +
              U(i, j - 1, k) + "+" + U(i, j + 1, k) + "-4*" + U(i, j, k) +
              ")/h^2 + 6*exp(" + U(i, j, k) + ") = 0\n";
  return text;
}

// B4: x[i]^2 + 2*x[i] = i/n + s for i < n, s = (x[1] + ... + x[n-1])/n.
std::string ArrowheadText(int n) {
  std::string text;
  std::string sum;
  for (int i = 1; i < n; ++i) {
    const std::string x = Index("x", i);
    text += x + "^2 + 2*" + x + " = " + std::to_string(i) + "/" +
            std::to_string(n) + " + s\n";
    sum += (i > 1 ? " + " : "") + x;
  }
  return text + "s = (" + sum + ")/" + std::to_string(n) + "\n";
}

class ProblemFamiliesTest : public ProgramTest {
 protected:

  // Compiles and solves `text`; false when it was not solved.
  bool Solve(const std::string& text) {
    SetEquations(text);
    (void)RunSolveCommand(CalcWindowsRec{});
    return G().CalcDone && G().ErrorNo == 0;
  }

  // The value of variable `name` of the main block.
  static Real Value(const std::string& name) {
    const std::int32_t v = GetVarNo(name);
    EXPECT_GT(v, 0) << name;
    if (v <= 0) return std::nan("");
    return G().MainBlock->Variable[v - 1]->Value;
  }

};

// The solver stops at a relative residual of 1e-6 (the defaults' limit);
// the Newton iteration that gets there is well past it on these smooth
// problems, so 1e-9 of the equation's scale holds.
constexpr Real kResidualTol = 1e-9L;

struct Pin {
  std::string name;
  Real value;
};

void ExpectPins(const std::vector<Pin>& pins,
                const std::function<Real(const std::string&)>& value) {
  for (const Pin& p : pins)
    EXPECT_NEAR(value(p.name), p.value, 1e-15L * std::fabs(p.value)) << p.name;
}

// Every z is 2: (2-1)^3 + 2 - 1 = 2, and each equation then repeats it.
TEST_F(ProblemFamiliesTest, ImplicitChainGivesTwoEverywhere) {
  constexpr int n = 20;
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse order" : "text order");
    SetUp();
    ASSERT_TRUE(Solve(ChainText(n, reverse))) << G().ErrorNo;
    for (int i = 1; i <= n; ++i)
      EXPECT_NEAR(Value(Index("z", i)), 2.0L, 1e-6L) << i;
  }
}

TEST_F(ProblemFamiliesTest, BroydenTridiagonalSatisfiesItsEquations) {
  constexpr int n = 20;
  ASSERT_TRUE(Solve(BroydenText(n))) << G().ErrorNo;
  std::vector<Real> z(n + 2, 0.0L);
  for (int i = 1; i <= n; ++i) z[i] = Value(Index("z", i));
  for (int i = 1; i <= n; ++i) {
    const Real r = (3 + 2 * z[i]) * z[i] - z[i - 1] - 2 * z[i + 1] - 1;
    EXPECT_NEAR(r, 0.0L, kResidualTol) << i;
  }
  EXPECT_EQ(G().MainBlock->Iteration, 4);
  ExpectPins({{"z[1]", 0.57076119128685254L},
              {"z[10]", 0.70709328393477877L},
              {"z[20]", 0.41641230136168689L}},
             Value);
}

// k = 12 makes a block of 144 unknowns, past the size at which the LU
// takes its pivots in a fill-reducing order.
TEST_F(ProblemFamiliesTest, BratuSatisfiesItsEquations) {
  struct BratuCase {
    int k;
    int iterations;
    std::vector<Pin> pins;
  };
  const BratuCase cases[] = {
      {4,
       4,
       {{"u[1,1]", 0.32242357969994206L},
        {"u[2,2]", 0.7276047801786707L},
        {"u[1,2]", 0.47919083288091197L}}},
      {12, 5, {}},
  };
  for (const BratuCase& c : cases) {
    SCOPED_TRACE("k = " + std::to_string(c.k));
    SetUp();
    const int k = c.k;
    ASSERT_TRUE(Solve(BratuText(k))) << G().ErrorNo;
    const Real h = 1.0L / (k + 1);
    auto u = [&](int i, int j) -> Real {
      if (i < 1 || j < 1 || i > k || j > k) return 0.0L;
      return Value("u[" + std::to_string(i) + "," + std::to_string(j) + "]");
    };
    for (int i = 1; i <= k; ++i) {
      for (int j = 1; j <= k; ++j) {
        const Real r = (u(i - 1, j) + u(i + 1, j) + u(i, j - 1) +
                        u(i, j + 1) - 4 * u(i, j)) /
                           (h * h) +
                       6 * std::exp(u(i, j));
        // The stop criterion: 1e-6 of the scale 6 exp(u) (about 10).
        EXPECT_NEAR(r, 0.0L, 1e-5L) << i << "," << j;
        // The grid's symmetry: u(i, j) = u(j, i) = u(k+1-i, j).
        EXPECT_NEAR(u(i, j), u(j, i), 1e-12L) << i << "," << j;
        EXPECT_NEAR(u(i, j), u(k + 1 - i, j), 1e-12L) << i << "," << j;
      }
    }
    EXPECT_EQ(G().MainBlock->Iteration, c.iterations);
    ExpectPins(c.pins, Value);
  }
}

// x[i] = sqrt(1 + i/n + s) - 1 with s the mean of the x[i] over n: the one
// unknown s solves g(s) = (1/n) sum (sqrt(1 + i/n + s) - 1) - s = 0, which
// decreases in s; bisection finds it. At n = 200 the Jacobian's dense row
// is long enough for the evaluator to read the values from a packed copy.
TEST_F(ProblemFamiliesTest, ArrowheadMatchesItsClosedForm) {
  struct ArrowheadCase {
    int n;
    std::vector<Pin> pins;
  };
  const ArrowheadCase cases[] = {
      {20,
       {{"s", 0.33231012361095613L},
        {"x[1]", 0.17571686859039073L},
        {"x[19]", 0.51073165217673089L}}},
      {200, {}},
  };
  for (const ArrowheadCase& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    SetUp();
    const int n = c.n;
    ASSERT_TRUE(Solve(ArrowheadText(n))) << G().ErrorNo;
    auto g = [&](Real s) {
      Real sum = 0.0L;
      for (int i = 1; i < n; ++i) sum += std::sqrt(1 + Real(i) / n + s) - 1;
      return sum / n - s;
    };
    Real lo = 0.0L, hi = 1.0L;
    for (int it = 0; it < 200; ++it) {
      const Real mid = (lo + hi) / 2;
      (g(mid) > 0 ? lo : hi) = mid;
    }
    const Real s = (lo + hi) / 2;
    // The iteration stops at a relative residual of 1e-6.
    EXPECT_NEAR(Value("s"), s, 1e-7L);
    for (int i = 1; i < n; ++i)
      EXPECT_NEAR(Value(Index("x", i)), std::sqrt(1 + Real(i) / n + s) - 1,
                  1e-7L)
          << i;
    EXPECT_EQ(G().MainBlock->Iteration, 4);
    ExpectPins(c.pins, Value);
  }
}

}  // namespace
}  // namespace kyv

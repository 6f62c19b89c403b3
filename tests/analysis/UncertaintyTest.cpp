// UncertaintyTest.cpp - propagation for one solution: central differences
// that are exact for the quadratics and lines of the cases, the matrix in
// list order, the values put back, bounds that hold a variable, the
// refusals before any solve, results that go with the next calculation,
// and the item list reader.
#include "analysis/Uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "RecordingReporter.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/UncertaintyAnalysis.h"
#include "core/model/VariableRec.h"
#include "entry/EngineEntry.h"
#include "solver/UncertaintyFunctions.h"

namespace kyv {
namespace KYV_TEST_UID {

using test::RecordingReporter;

// The solver's stop criterion leaves values this close, relatively.
constexpr Real kTolerance = 1e-6L;

struct Measured {
  const char* name;
  Real uncertainty;
  bool relative = false;
  const char* by = "";  // the variable giving the uncertainty
};

class UncertaintyTest : public ProgramTest {
 protected:
  static VariableRec& Var(const std::string& name) {
    return *VariableAt(*G().MainBlock, GetVarNo(name));
  }

  // Compiles `equations` for a propagation and asks for one of
  // `calculated` from `measured`.
  UncertaintyRequest Prepare(const std::string& equations,
                             const std::vector<std::string>& calculated,
                             const std::vector<Measured>& measured) {
    SetEquations(equations);
    EXPECT_TRUE(CompileForUncertainty(&reporter_));
    UncertaintyRequest request;
    request.reporter = &reporter_;
    for (const std::string& name : calculated)
      request.calculated.push_back(GetVarNo(name));
    for (const Measured& m : measured) {
      VariableRec& v = Var(m.name);
      v.Uncertainty = m.uncertainty;
      v.RelativeUC = m.relative;
      MeasuredChoice choice;
      choice.var_no = GetVarNo(m.name);
      if (*m.by) {
        if (GetVarNo(m.by) == 0) AddVariable(m.by);
        choice.uncertainty_var_no = GetVarNo(m.by);
      }
      request.measured.push_back(choice);
    }
    return request;
  }

  static Real Derivative(std::int32_t c, std::int32_t m) {
    return G().UncertaintyResults.PartialDerivatives[DerivativeIndex(c, m)];
  }

  RecordingReporter reporter_;
};

// A central difference is exact for a quadratic, so each case's derivative
// and root-sum-square are known in closed form.
TEST_F(UncertaintyTest, ExactCasesGiveDerivativesAndUncertainty) {
  struct Case {
    const char* name;
    const char* equations;
    std::vector<Measured> measured;
    std::vector<Real> derivatives;  // of y, by measured variable
    Real uncertainty;               // of y
  };
  const Case cases[] = {
      {"square at 3 +- 0.2", "x = 3\ny = x^2\n", {{"x", 0.2L}}, {6.0L}, 1.2L},
      {"line 2.5x - 1", "x = 3\ny = 2.5*x - 1\n", {{"x", 0.2L}}, {2.5L}, 0.5L},
      {"product of two", "x = 4\nz = 5\ny = x*z\n",
       {{"x", 0.1L}, {"z", 0.2L}}, {5.0L, 4.0L}, std::sqrt(0.89L)},
      // (201^3 - 199^3) / 2 = 120001: x was solved at 201 and 199.
      {"relative 0.01 of 200", "x = 200\ny = x^3\n", {{"x", 0.01L, true}},
       {120001.0L}, 240002.0L},
      {"uncertainty from a variable", "x = 3\nu = 0.3\ny = x^2\n",
       {{"x", 0.0L, false, "u"}}, {6.0L}, 1.8L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UncertaintyRequest request = Prepare(c.equations, {"y"}, c.measured);
    const UncertaintyOutcome outcome = PropagateUncertainty(request);
    ASSERT_TRUE(outcome.propagated);
    EXPECT_EQ(outcome.error, 0);
    EXPECT_EQ(outcome.partitions, 1);
    for (std::size_t r = 0; r < c.derivatives.size(); ++r)
      EXPECT_NEAR(Derivative(1, static_cast<std::int32_t>(r) + 1),
                  c.derivatives[r], kTolerance * std::fabs(c.derivatives[r]));
    EXPECT_NEAR(Var("y").Uncertainty, c.uncertainty, kTolerance * c.uncertainty);
    EXPECT_FALSE(Var("y").RelativeUC);
    EXPECT_TRUE(reporter_.texts.empty());
  }
}

// Entry [w, r] is calculated variable w by measured variable r, in the
// order the lists were given, and every variable ends unperturbed.
TEST_F(UncertaintyTest, MatrixInListOrderAndValuesPutBack) {
  const UncertaintyRequest request =
      Prepare("x = 2\nz = 7\nw = x + 2*z\nr = 3*x - z\n", {"r", "w"},
              {{"z", 0.5L}, {"x", 0.1L}});
  ASSERT_TRUE(PropagateUncertainty(request).propagated);
  EXPECT_NEAR(Derivative(1, 1), -1.0L, kTolerance);  // dr/dz
  EXPECT_NEAR(Derivative(1, 2), 3.0L, kTolerance);   // dr/dx
  EXPECT_NEAR(Derivative(2, 1), 2.0L, kTolerance);   // dw/dz
  EXPECT_NEAR(Derivative(2, 2), 1.0L, kTolerance);   // dw/dx
  const std::pair<const char*, Real> values[] = {
      {"x", 2.0L}, {"z", 7.0L}, {"w", 16.0L}, {"r", -1.0L}};
  for (const auto& [name, value] : values)
    EXPECT_NEAR(Var(name).Value, value, kTolerance) << name;
  const UncertaintyResultsRec& shown = G().UncertaintyResults;
  EXPECT_TRUE(shown.Shown);
  EXPECT_EQ(shown.CalculatedVars,
            (std::vector<std::int32_t>{GetVarNo("r"), GetVarNo("w")}));
  EXPECT_EQ(shown.MeasuredVars,
            (std::vector<std::int32_t>{GetVarNo("z"), GetVarNo("x")}));
}

// An equation that reads the propagation's results is solved once more
// after it and sees this propagation's: dy/dx of x^2 at 3 is 6; of
// y = x z at x = 4 +- 0.1, z = 5 +- 0.2, x gives 0.5^2 of U^2 = 0.89.
TEST_F(UncertaintyTest, EquationsReadingTheResultsSeeTheNewOnes) {
  struct Case {
    const char* name;
    const char* equations;
    std::vector<Measured> measured;
    const char* reader;
    Real want;
  };
  const Case cases[] = {
      {"partial derivative", "x = 3\ny = x^2\nd = UNCERT.PARDIF(y, x)\n",
       {{"x", 0.2L}}, "d", 6.0L},
      {"percent", "x = 4\nz = 5\ny = x*z\np = UNCERT.PERCENT(y, x)\n",
       {{"x", 0.1L}, {"z", 0.2L}}, "p", 25.0L / 0.89L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UncertaintyRequest request = Prepare(c.equations, {"y"}, c.measured);
    const UncertaintyOutcome outcome = PropagateUncertainty(request);
    ASSERT_TRUE(outcome.propagated) << (reporter_.texts.empty() ? "" : reporter_.texts[0]);
    EXPECT_NEAR(Var(c.reader).Value, c.want, kTolerance * c.want);
    // The base solution, two per measured variable and the one more.
    EXPECT_EQ(outcome.solves,
              2 + 2 * static_cast<std::int32_t>(c.measured.size()));
    EXPECT_NEAR(Var("x").Value, c.measured.size() == 1 ? 3.0L : 4.0L,
                kTolerance);
    EXPECT_TRUE(reporter_.texts.empty());
  }
}

// Y = X1 * X2 with X1 = 2 +- 0.1 and X2 = 3 +- 0.2 fills the results the
// Solution window's uncertainty tab shows as its layout test builds them
// by hand: derivatives 3 and 2, U 0.5, shares 36 % and 64 %.
TEST_F(UncertaintyTest, ProductFillsTheSolutionWindowsShares) {
  const UncertaintyRequest request =
      Prepare("X1 = 2\nX2 = 3\nY = X1*X2\n", {"Y"},
              {{"X1", 0.1L}, {"X2", 0.2L}});
  ASSERT_TRUE(PropagateUncertainty(request).propagated);
  EXPECT_NEAR(Derivative(1, 1), 3.0L, kTolerance);
  EXPECT_NEAR(Derivative(1, 2), 2.0L, kTolerance);
  EXPECT_NEAR(Var("Y").Uncertainty, 0.5L, kTolerance);
  EXPECT_NEAR(UncertaintyPercent(GetVarNo("Y"), GetVarNo("X1")), 36.0L,
              1e-4L);
  EXPECT_NEAR(UncertaintyPercent(GetVarNo("Y"), GetVarNo("X2")), 64.0L,
              1e-4L);
}

// Bounds [3, 3] hold x: every derivative by x is 0 and message 596 comes
// once, not once per calculated variable.
TEST_F(UncertaintyTest, BoundHeldVariableWarnsOnce) {
  UncertaintyRequest request =
      Prepare("x = 3\ny = x^2\nv = 2*x\n", {"y", "v"}, {{"x", 0.2L}});
  Var("x").Lower = 3.0L;
  Var("x").Upper = 3.0L;
  const UncertaintyOutcome outcome = PropagateUncertainty(request);
  EXPECT_TRUE(outcome.propagated);
  EXPECT_EQ(Derivative(1, 1), 0.0L);
  EXPECT_EQ(Derivative(2, 1), 0.0L);
  EXPECT_EQ(Var("y").Uncertainty, 0.0L);
  ASSERT_EQ(reporter_.texts.size(), 1U);
  EXPECT_EQ(reporter_.texts[0].rfind("The value of x (", 0), 0U)
      << reporter_.texts[0];
  EXPECT_NE(reporter_.texts[0].find("is constrained by the lower or upper bound."),
            std::string::npos);
}

// The propagation solves with the $VARINFO settings, as a solve does:
// y^2 = x from the guess -1 within UPPER=0 is y = -sqrt(x); the central
// difference over x = 4 +- 0.1 gives |U_y| = sqrt(4.1) - sqrt(3.9); the
// display format is the directive's.
TEST_F(UncertaintyTest, VarInfoSettingsHoldInThePropagation) {
  const UncertaintyRequest request =
      Prepare("x = 4\ny^2 = x\n$VARINFO y GUESS=-1 UPPER=0 DISPLAY=F6\n",
              {"y"}, {{"x", 0.2L}});
  const UncertaintyOutcome outcome = PropagateUncertainty(request);
  ASSERT_TRUE(outcome.propagated);
  const VariableRec& y = Var("y");
  EXPECT_NEAR(y.Value, -2.0L, 2 * kTolerance);
  const Real band = std::sqrt(4.1L) - std::sqrt(3.9L);
  // The difference of two solves, each within |y| kTolerance.
  EXPECT_NEAR(y.Uncertainty, band, 2 * 2.0L * kTolerance);
  EXPECT_EQ(y.DisplayF.Style, DecStyle::FixedDecimal);
  EXPECT_EQ(y.DisplayF.Digits, 6);
}

// What stops a propagation before or during its solves, and its message.
TEST_F(UncertaintyTest, RefusalsAndErrorsWithTheirMessages) {
  // 597: the uncertainty variable is not in the equations.
  {
    const UncertaintyRequest request =
        Prepare("x = 3\ny = x^2\n", {"y"}, {{"x", 0.0L, false, "q"}});
    const Real before = Var("y").Uncertainty;
    const UncertaintyOutcome outcome = PropagateUncertainty(request);
    EXPECT_FALSE(outcome.propagated);
    EXPECT_EQ(outcome.error, 597);
    ASSERT_EQ(reporter_.texts.size(), 1U);
    EXPECT_EQ(reporter_.texts[0],
              "q must be set to a value if it is to be used as the "
              "uncertainty value.");
    EXPECT_EQ(Var("y").Uncertainty, before);
    EXPECT_NEAR(Var("x").Value, 3.0L, kTolerance);
    reporter_.texts.clear();
  }
  // 711 and 580 before anything is solved.
  struct Case {
    const char* name;
    std::int32_t calculated;
    std::int32_t measured;
    Real uncertainty;  // of x
    const char* text;
  };
  const Case cases[] = {
      {"51 calculated", 51, 1, 0.2L,
       "Uncertainty analysis is limited to a maximum of 50 calculated "
       "variables."},
      {"201 measured", 1, 201, 0.2L,
       "Uncertainty analysis is limited to a maximum of 200 measured "
       "variables."},
      // 580, as the measured-uncertainty grid refuses it.
      {"negative uncertainty", 1, 1, -0.5L,
       "The uncertainty must be greater than zero."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UncertaintyRequest request =
        Prepare("x = 3\ny = x^2\n", {"y"}, {{"x", c.uncertainty}});
    request.calculated.assign(static_cast<std::size_t>(c.calculated),
                              GetVarNo("y"));
    request.measured.assign(static_cast<std::size_t>(c.measured),
                            request.measured[0]);
    const UncertaintyOutcome outcome = PropagateUncertainty(request);
    EXPECT_TRUE(outcome.refused);
    EXPECT_EQ(outcome.solves, 0);
    ASSERT_EQ(reporter_.texts.size(), 1U);
    EXPECT_EQ(reporter_.texts[0], c.text);
    reporter_.texts.clear();
  }
}

// However a propagation ends, the variables show the unperturbed solution
// and the progress display is gone: here the lower solve of x = 3 - 0.1
// takes the root of -0.05, or the uncertainty's variable q is missing.
TEST_F(UncertaintyTest, EveryExitPutsValuesBackAndEndsProgress) {
  struct Case {
    const char* name;
    Measured measured;
    std::int32_t error;
  };
  const Case cases[] = {
      {"lower solve fails", {"x", 0.2L}, 0},
      {"597", {"x", 0.0L, false, "q"}, 597},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UncertaintyRequest request =
        Prepare("x = 3\ny = sqrt(x - 2.95)\n", {"y"}, {c.measured});
    const UncertaintyOutcome outcome = PropagateUncertainty(request);
    EXPECT_FALSE(outcome.propagated);
    EXPECT_NE(outcome.error, 0);
    if (c.error != 0) {
      EXPECT_EQ(outcome.error, c.error);
    }
    EXPECT_FALSE(reporter_.texts.empty());
    EXPECT_NEAR(Var("x").Value, 3.0L, kTolerance);
    EXPECT_NEAR(Var("y").Value, std::sqrt(0.05L), kTolerance);
    // It was shown, and ended.
    EXPECT_EQ(services().progress_caption, "Calculating Partial Derivatives");
    EXPECT_FALSE(services().progress_open);
    reporter_.texts.clear();
  }
}

// 712 for a measured variable without an uncertainty: Yes opens the grid
// and solves nothing, No goes on with the stored uncertainty.
TEST_F(UncertaintyTest, MissingUncertaintyAsksFirst) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    UncertaintyRequest request =
        Prepare("x = 3\ny = x^2\n", {"y"}, {{"x", kNoValue}});
    std::string asked;
    bool opened = false;
    request.ask_missing = [&](std::string_view q) {
      asked = q;
      return yes;
    };
    request.open_grid = [&] { opened = true; };
    const UncertaintyOutcome outcome = PropagateUncertainty(request);
    EXPECT_EQ(asked,
              "The uncertainty for each measured variable must be specified.  "
              "Do you wish to do that now?");
    EXPECT_EQ(opened, yes);
    EXPECT_EQ(outcome.refused, yes);
    if (yes) {
      EXPECT_EQ(outcome.solves, 0);
    } else {
      EXPECT_GT(outcome.solves, 0);
    }
    EXPECT_NEAR(Var("x").Value, 3.0L, kTolerance);
  }
}

// The uncertainty page shows the propagation that made it and nothing
// later: a plain Solve (of the same or of new equations), Check and New
// each leave no results, and the next propagation lists only its own
// variables. A = L*W, L = 5 +- 0.1, W = 3 +- 0.2: dA/dW = L = 5,
// U = sqrt((3*0.1)^2 + (5*0.2)^2) = sqrt(1.09).
TEST_F(UncertaintyTest, ResultsBelongToThePropagationThatMadeThem) {
  constexpr const char* kArea = "L = 2\nW = 3\nA = L*W\n";
  struct Case {
    const char* name;
    std::function<void()> then;
  };
  const Case cases[] = {
      {"plain solve", [] { (void)Solve(CalcRequest{}); }},
      {"solve of new equations",
       [] {
         SetEquations("a = 7\nb = a + 1\n");
         (void)Solve(CalcRequest{});
       }},
      {"check", [] { (void)Compile(CalcRequest{}); }},
      {"new document", [] { ResetDocument(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PropagateUncertainty(
                    Prepare(kArea, {"A"}, {{"L", 0.1L}, {"W", 0.2L}}))
                    .propagated);
    ASSERT_TRUE(G().UncertaintyResults.Shown);
    c.then();
    const UncertaintyResultsRec& u = G().UncertaintyResults;
    EXPECT_FALSE(u.Shown);
    EXPECT_FALSE(u.Current);
    EXPECT_TRUE(u.CalculatedVars.empty());
    EXPECT_TRUE(u.MeasuredVars.empty());
  }

  ASSERT_TRUE(PropagateUncertainty(
                  Prepare("L = 5\nW = 3\nA = L*W\n", {"A"},
                          {{"L", 0.1L}, {"W", 0.2L}}))
                  .propagated);
  EXPECT_NEAR(Derivative(1, 2), 5.0L, kTolerance);
  EXPECT_NEAR(Var("A").Uncertainty, std::sqrt(1.09L), kTolerance);
  ASSERT_TRUE(PropagateUncertainty(Prepare("a = 7\nb = a + 1\n", {"b"},
                                           {{"a", 0.5L}}))
                  .propagated);
  const UncertaintyResultsRec& u = G().UncertaintyResults;
  EXPECT_TRUE(u.Shown);
  EXPECT_TRUE(u.Current);
  EXPECT_EQ(u.CalculatedVars, std::vector<std::int32_t>{GetVarNo("b")});
  EXPECT_EQ(u.MeasuredVars, std::vector<std::int32_t>{GetVarNo("a")});
}

TEST(UncertaintyItems, ReadsNamesKindsNumbersAndVariables) {
  std::vector<UncertaintyItem> items;
  std::string error;
  ASSERT_TRUE(ReadUncertaintyItems("UNCERTAINTY y, x=A0.2, z = r 0.01, w=Au",
                                   items, error));
  ASSERT_EQ(items.size(), 4U);
  EXPECT_EQ(items[0].name, "y");
  EXPECT_FALSE(items[0].measured);
  EXPECT_TRUE(items[1].measured);
  EXPECT_FALSE(items[1].relative);
  EXPECT_EQ(items[1].value, 0.2L);
  EXPECT_TRUE(items[2].relative);
  EXPECT_EQ(items[2].value, 0.01L);
  EXPECT_EQ(items[3].variable, "u");
  struct Bad {
    const char* text;
    const char* said;  // part of the error
  };
  const Bad bad[] = {
      {"y, x=0.2", "A (absolute) or R (relative)"},
      {"y, =A1", "needs a variable name"},
      {"y, x=A", "a number or a variable"},
      {"y, x=A1.5e", "a number or a variable"},
      {"UNCERTAINTY eta Q, x=A0.2", "commas separate the items"},
      {"y, x=A0.2 z", "commas separate the items"},
      {"y, m=A-0.5", "Error 580: The uncertainty must be greater than zero."},
      {"y, m=R0", "Error 580: "},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    EXPECT_FALSE(ReadUncertaintyItems(b.text, items, error));
    EXPECT_NE(error.find(b.said), std::string::npos) << error;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

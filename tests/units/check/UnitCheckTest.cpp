// UnitCheckTest.cpp - the unit check of compiled equations: documents are
// compiled and solved as the Solve command does, units are given to their
// variables, and each equation is checked. Expected factors are exact by
// definition (1 ft = 0.3048 m); expected texts are the messages of the
// message table filled by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "compiler/SolveDocumentFixture.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "units/UnitsTable.h"
#include "units/check/UnitCheck.h"
#include "units/check/UnitCheckAll.h"
#include "platform/SourceData.h"

namespace kyv {
namespace KYV_TEST_UID {

// Units given to variables after the solve: "name=units;name=units".
using UnitsList = std::vector<std::pair<std::string, std::string>>;

class UnitCheckTest : public SolveDocumentTest {
 protected:
  void SetUp() override {
    SolveDocumentTest::SetUp();
    LoadUnitsFile(std::filesystem::path(SourceDataFolder()));
    ASSERT_EQ(ErrorNumber(), 0);
  }

  // A new program for the next row of a table: variables keep their units
  // from one compile to the next.
  void Fresh() { SetUp(); }

  // Solves `document`, which must solve, and gives the variables `units`.
  static void SolveWithUnits(const std::string& document,
                             const UnitsList& units = {}) {
    Solve(document);
    ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
    G().CurrentBlock = G().MainBlock;
    for (const auto& [name, text] : units) {
      VariableRec* v = Variable(name);
      ASSERT_NE(v, nullptr) << name;
      v->Units = text;
      v->AutoSetUnits = false;
    }
  }

  static VariableRec* Variable(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    return n > 0 ? VariableAt(*G().MainBlock, n) : nullptr;
  }

  // The main program's equation written on line `line`.
  static EquationRec* EquationOnLine(std::int32_t line) {
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
      if (e->LineNo == line) return e;
    return nullptr;
  }

  static UnitCheckResult CheckLine(std::int32_t line, bool fix = false) {
    EquationRec* e = EquationOnLine(line);
    EXPECT_NE(e, nullptr) << "no equation on line " << line;
    G().CurrentBlock = G().MainBlock;
    ClearError();
    ErrorState().ErrorText.clear();
    return CheckEquationUnits(e, 0, 0, fix);
  }

  static FuncProcRec* Routine(const std::string& name) {
    const std::string upper = UpperAscii(name);
    for (std::int32_t n = 1; n <= G().NFuncProcs; ++n) {
      FuncProcRec* r = G().FuncProcTable[n].get();
      if (r && r->UCName == upper) return r;
    }
    return nullptr;
  }

  static ParRec* Parameter(const std::string& routine,
                           const std::string& name) {
    FuncProcRec* r = Routine(routine);
    if (!r) return nullptr;
    for (ParRec* p = r->FirstParHndl; p; p = p->next)
      if (EqualsNoCase(p->Name, name)) return p;
    return nullptr;
  }
};

struct EquationCase {
  const char* name;
  const char* document;
  UnitsList units;
  std::int32_t line;  // of the checked equation
  std::int32_t error;
  const char* text;  // the free text; "" when there is none to compare
};

// Checks one equation of each document; the last line unless stated.
TEST_F(UnitCheckTest, ReportsWhatEachEquationGetsWrong) {
  const EquationCase cases[] = {
      {"feet against metres", "x = 3 [m]", {{"x", "ft"}}, 1, kErrFreeText,
       "The units of x [ft] and 3 [m] differ by a factor of 0.3048."},
      {"seconds against metres", "x = 3 [m]", {{"x", "s"}}, 1, kErrFreeText,
       "The dimensions of x [s] and 3 [m] are inconsistent."},
      {"matching units", "x = 3 [m]", {{"x", "m"}}, 1, 0, ""},
      {"added zero constant", "x = 2\ny = x + 0", {{"x", "m"}, {"y", "m"}},
       2, 0, ""},
      {"added constant one", "x = 2\ny = x + 1", {{"x", "m"}, {"y", "m"}}, 2,
       kErrFreeText, "The dimensions of x [m] and 1 [dim] are inconsistent."},
      {"units of ANY", "x = 2\nz = 1\ny = x + z",
       {{"x", "m"}, {"y", "m"}, {"z", "ANY"}}, 3, 0, ""},
      {"temperature ratio", "T1 = 20\nT2 = 40\nr = T2/T1",
       {{"T1", "C"}, {"T2", "C"}}, 3, kErrTemperatureRatio,
       "This equation has a temperature ratio in the C scale. Check to ensure "
       "that temperatures are expressed in the proper scales."},
      {"ratio of a temperature difference", "T1 = 20\nT2 = 40\nr = (T2-T1)/T1",
       {{"T1", "C"}, {"T2", "C"}}, 3, 0, ""},
      {"square of metres", "x = 2\na = x^2", {{"x", "m"}, {"a", "m^2"}}, 2, 0,
       ""},
      {"square against metres", "x = 2\na = x^2", {{"x", "m"}, {"a", "m"}},
       2, kErrFreeText,
       "The dimensions of a [m] and (x)^2 [m^2] are inconsistent."},
      // The divisor keeps its parentheses: "x/y * z" would read (x/y)*z.
      {"quotient by a product", "x = 2\ny = 3\nz = 4\na = x/(y*z)",
       {{"x", "m"}, {"y", "s"}, {"z", "s"}, {"a", "m"}}, 4, kErrFreeText,
       "The dimensions of a [m] and x/(y * z) [(m)/(s * s)] are "
       "inconsistent."},
      {"exponent in metres", "x = 2\ny = 3\na = x^y",
       {{"x", "m"}, {"y", "m"}}, 3, kErrFreeText,
       "The exponent has units of m but it should be [dimensionless]."},
      {"zeroth power", "x = 2\na = x^0", {{"x", "m"}, {"a", "kg"}}, 2,
       kErrFreeText, ""},
      {"zeroth power is dimensionless", "x = 2\na = x^0", {{"x", "m"}}, 2, 0,
       ""},
      {"hundredth power is dimensionless", "x = 1.001\na = x^100",
       {{"x", "m"}}, 2, 0, ""},
      {"relative and absolute scales", "T1 = 20\nT2 = 300\nd = T1 - T2",
       {{"T1", "C"}, {"T2", "K"}, {"d", "C"}}, 3, kErrFreeText,
       "This equation has variables that involve both C and K temperature "
       "scales.  Check to ensure that temperatures are expressed in the "
       "proper scales. Right-click on the equation to disable unit checking."},
  };
  for (const EquationCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SolveWithUnits(c.document, c.units);
    const UnitCheckResult r = CheckLine(c.line);
    EXPECT_EQ(ErrorNumber(), c.error) << ErrorState().ErrorText;
    EXPECT_EQ(r.Outcome, c.error == 0 ? UnitCheckOutcome::Consistent
                                      : UnitCheckOutcome::Problem);
    if (*c.text != '\0') {
      EXPECT_EQ(ErrorState().ErrorText, c.text);
    }
  }
}

// Equations with too few units, and string equations, are not checked.
TEST_F(UnitCheckTest, SkipsEquationsWithNothingToCompare) {
  SolveWithUnits("x = 5", {{"x", "m"}});
  EXPECT_EQ(CheckLine(1).Outcome, UnitCheckOutcome::Skipped);
  EXPECT_EQ(ErrorNumber(), 0);

  // s$ = t$ would read kg against m; a string equation passes unchecked.
  SolveWithUnits("t$ = 'm'\ns$ = t$");
  Variable("s$")->Value = StoreStringValue("kg");
  EXPECT_EQ(CheckLine(2).Outcome, UnitCheckOutcome::Skipped);
  EXPECT_EQ(ErrorNumber(), 0) << ErrorState().ErrorText;
}

// lhs = x*(x*(...(innermost))): lhs and `copies` x are on the stack at once.
static std::string NestedProduct(const char* lhs, int copies,
                                 const char* innermost) {
  std::string text = std::string(lhs) + " = ";
  for (int i = 0; i < copies; ++i) text += "x*(";
  text += innermost;
  text += std::string(static_cast<std::size_t>(copies), ')');
  return text;
}

// A term beyond the 120 slots of the stack: no verdict, never "consistent".
TEST_F(UnitCheckTest, EquationTooLongIsNotChecked) {
  // y, 119 x, then x: the 121st term is a variable, and the check ends
  // without an error.
  SolveWithUnits("x = 1.0001\n" + NestedProduct("y", 119, "x"),
                 {{"x", "m"}, {"y", "s"}});
  UnitCheckResult r = CheckLine(2);
  EXPECT_EQ(r.Outcome, UnitCheckOutcome::NotChecked);
  EXPECT_EQ(ErrorNumber(), 0);
  EXPECT_EQ(UnitsOKOf(r), kUnitsNotChecked);

  // y, 119 x, then the constant 2: error 267.
  SolveWithUnits("x = 1.0001\n" + NestedProduct("y", 119, "2"),
                 {{"x", "m"}, {"y", "s"}});
  r = CheckLine(2);
  EXPECT_EQ(r.Outcome, UnitCheckOutcome::NotChecked);
  EXPECT_EQ(ErrorNumber(), kErrTooManyArguments);
  EXPECT_EQ(UnitsOKOf(r), kUnitsNotChecked);

  // 118 copies fit: the mismatch of y [s] with the product is found.
  SolveWithUnits("x = 1.0001\n" + NestedProduct("y", 118, "x"),
                 {{"x", "m"}, {"y", "s"}});
  r = CheckLine(2);
  EXPECT_EQ(r.Outcome, UnitCheckOutcome::Problem);
  EXPECT_EQ(ErrorNumber(), kErrFreeText);
}

// z = x + y with y unitless: y takes x's units instead of a report.
TEST_F(UnitCheckTest, SuggestsUnitsForAVariableWithoutUnits) {
  struct SuggestCase {
    const char* name;
    const char* document;
    bool preference;
    std::int32_t error;
    const char* y_units;
  };
  const SuggestCase cases[] = {
      {"preference on", "x = 2\ny = 3\nz = x + y", true, 0, "m"},
      {"preference off", "x = 2\ny = 3\nz = x + y", false, kErrFreeText, ""},
      {"directive off", "$AUTOSETUNITS OFF\nx = 2\ny = 3\nz = x + y", true,
       kErrFreeText, ""},
      {"directive on", "$AUTOSETUNITS ON\nx = 2\ny = 3\nz = x + y", false, 0,
       "m"},
  };
  for (const SuggestCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    G().FormatInfo.DoAutoSetUnits = c.preference;
    SolveWithUnits(c.document, {{"x", "m"}, {"y", ""}, {"z", "m"}});
    const std::int32_t line = c.document[0] == '$' ? 4 : 3;
    CheckLine(line);
    EXPECT_EQ(ErrorNumber(), c.error) << ErrorState().ErrorText;
    EXPECT_EQ(Variable("y")->Units, c.y_units);
    EXPECT_EQ(Variable("y")->AutoSetUnits, *c.y_units != '\0');
  }
}

// The rewrite replaces the term where it stands as a whole name or number.
TEST_F(UnitCheckTest, FixUnitsRewritesTheWholeTerm) {
  struct FixCase {
    const char* name;
    const char* document;
    UnitsList units;
    std::int32_t line;
    std::int32_t start;
    std::int32_t length;
    const char* replacement;
  };
  const FixCase cases[] = {
      {"constant", "x = 3 [m]", {{"x", "ft"}}, 1, 4, 1, "(3)*convert(m,ft)"},
      {"name inside a longer name", "ax = 2\nx = 5\ny = ax + x",
       {{"ax", "m"}, {"x", "ft"}, {"y", "m"}}, 3, 9, 1, "(x)*convert(ft,m)"},
  };
  for (const FixCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SolveWithUnits(c.document, c.units);
    const std::string before = G().EquationsText.Text;
    const UnitCheckResult r = CheckLine(c.line, /*fix=*/true);
    ASSERT_EQ(r.Edits.size(), 1u);
    EXPECT_EQ(r.Edits[0].LineNo, c.line);
    EXPECT_EQ(r.Edits[0].Start, c.start);
    EXPECT_EQ(r.Edits[0].Length, c.length);
    EXPECT_EQ(r.Edits[0].Replacement, c.replacement);
    EXPECT_EQ(G().EquationsText.Text, before);  // the text is not edited
    EXPECT_TRUE(CheckLine(c.line).Edits.empty());  // only when asked
  }
}

// y = f(x): the argument against the declared units of the input.
TEST_F(UnitCheckTest, HoldsArgumentsAgainstRoutineInputs) {
  struct CallCase {
    const char* name;
    const char* input_units;
    const char* argument_units;
    std::int32_t error;
    const char* text;
  };
  const CallCase cases[] = {
      {"same units", "m", "m", 0, ""},
      {"other temperature scale", "C", "K", kMsgPropertyArgumentUnits,
       "f expects a temperature input with units of [C] but the units are "
       "[K]."},
      {"factor", "m", "ft", kErrFreeText,
       "The units of parameter a in Function f [m] and the units provided "
       "to this Function [ft] differ by a factor of 0.3048."},
      {"dimensions", "m", "s", kErrFreeText,
       "The units of input 1 (a) in Function f are m but the units provided "
       "in the calling program are s."},
      {"input without units", "", "s", kErrFreeText,
       "Units are not specified for parameter input 1 (a) in Function f but "
       "the units provided in the calling program are s"},
      {"input of any units", "any", "s", 0, ""},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SolveWithUnits("FUNCTION f(a)\n  f = 2*a\nEND\nx = 3\ny = f(x)",
                   {{"x", c.argument_units}, {"y", "kg"}});
    Parameter("f", "a")->Units = c.input_units;
    Parameter("f", "f")->Units = "kg";
    CheckLine(5);
    EXPECT_EQ(ErrorNumber(), c.error) << ErrorState().ErrorText;
    if (*c.text != '\0') {
      EXPECT_EQ(ErrorState().ErrorText, c.text);
    }
  }
}

// Inside a routine, IF a < b compares a and b unless b is a constant.
TEST_F(UnitCheckTest, ComparesTheTermsOfARoutineCondition) {
  struct IfCase {
    const char* name;
    const char* condition;
    bool problem;
  };
  const IfCase cases[] = {
      {"two variables", "a < b", true},
      {"a variable and a constant", "a < 3", false},
  };
  for (const IfCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    SolveWithUnits(std::string("FUNCTION f(a, b)\n  IF (") + c.condition +
                   ") THEN\n    f = a\n  ELSE\n    f = 2*a\n  ENDIF\nEND\n"
                   "x = 1\nz = 4\ny = f(x, z)");
    Parameter("f", "a")->Units = "m";
    Parameter("f", "b")->Units = "s";
    Parameter("f", "f")->Units = "m";
    const UnitCheckReport report = CheckAllEquationUnits(false);
    std::int32_t found = 0;
    for (const UnitProblemRec& p : report.Problems) {
      if (p.Where != "Function f") continue;
      ++found;
      EXPECT_EQ(p.Text, "The dimensions of a [m] and b [s] are inconsistent.");
    }
    EXPECT_EQ(found, c.problem ? 1 : 0);
  }
}

// The whole-document check stores each outcome in UnitsOK.
TEST_F(UnitCheckTest, StoresEachOutcomeInUnitsOK) {
  SolveWithUnits(
      "x = 3 [m]\ny = 2\nz = x + y\n" + NestedProduct("w", 119, "2"),
      {{"x", "m"}, {"y", "s"}, {"z", "m"}, {"w", "m"}});
  const UnitCheckReport report = CheckAllEquationUnits(false);
  EXPECT_EQ(ErrorNumber(), 0);  // the state is left as it was
  EXPECT_EQ(EquationOnLine(1)->UnitsOK, 0);
  EXPECT_EQ(EquationOnLine(3)->UnitsOK, kErrFreeText);
  EXPECT_EQ(EquationOnLine(4)->UnitsOK, kUnitsNotChecked);
  ASSERT_EQ(report.Problems.size(), 2u);
  EXPECT_EQ(report.Problems[0].LineNo, 3);
  EXPECT_EQ(report.Problems[0].Text,
            "The dimensions of x [m] and y [s] are inconsistent.");
  EXPECT_EQ(report.Problems[1].LineNo, 4);
  EXPECT_EQ(report.Problems[1].UnitsOK, kUnitsNotChecked);
}

}  // namespace
}  // namespace kyv

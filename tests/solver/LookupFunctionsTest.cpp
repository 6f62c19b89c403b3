// LookupFunctionsTest.cpp - the table functions of equations, compiled and
// run on small Lookup and Parametric window tables: cell reads with
// interpolation between cells, row and column searches, INTERPOLATE and
// DIFFERENTIATE, the column statistics during a table run, TABLEVALUE,
// INTERPOLATE2D, and the routine statements that write a Lookup cell or
// rename a Lookup column.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EquationBuilder.h"
#include "RealNear.h"
#include "compiler/CompileDriver.h"
#include "compiler/CompilerFixture.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "core/text/StringTable.h"
#include "entry/EngineEntry.h"
#include "platform/Services.h"
#include "solver/Evaluator.h"
#include "solver/Interpolate2D.h"
#include "solver/LookupAssign.h"
#include "tables/data/TableColumns.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr Real E = kNoValue;  // an empty cell
// Sums of a few Reals against values exact in binary or to a few ulps.
constexpr Real kTight = 1e-15L;
// Values through a dense linear solve of a few equations.
constexpr Real kSolveTolerance = 1e-13L;

class LookupFunctionsTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    // Tab 1 "Data": x = 10 ... 60, y not monotonic, Name a string column.
    LookupCurrentTab();
    AddLookupTab("Data", {"x", "y\r[m]", "Name"},
                 {{10, 20, 30, 40, 50, 60}, {1, 3, 2, 5, 4, 8}, {}});
    // Tab 2 "Gaps": empty cells at both ends of x.
    AddLookupTab("Gaps", {"x", "y"}, {{E, 10, 20, 30, E}, {0, 1, 3, 7, 0}});
    G().FormatInfo.ShowWarnings = true;
  }

  // Tab 1 current, as the tables' data holds it: the solver reads tables
  // with no window record made.
  static void LookupCurrentTab() {
    TableData().CurrentTableID[kLookupKind] = 1;
    TableData().CurrentTableName[kLookupKind] = "Data";
  }

  // A tab of the Lookup window, its columns made as the window makes them;
  // a column given no values stays empty.
  static MultipleTableRec& AddLookupTab(
      const std::string& name, const std::vector<std::string>& titles,
      const std::vector<std::vector<Real>>& columns) {
    auto& list = G().TableLists[kLookupKind];
    auto table = std::make_unique<MultipleTableRec>();
    table->ID = static_cast<std::int32_t>(list.size() + 1);
    table->Name = name;
    table->NC = static_cast<std::int32_t>(titles.size());
    table->NR = static_cast<std::int32_t>(columns[0].size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
      auto link = NewDataLink(table->NR, kLookupTag);
      link->Column = static_cast<std::int32_t>(i + 1);
      link->VarNo = link->Column;
      link->Title = titles[i];
      for (std::size_t r = 0; r < columns[i].size(); ++r)
        link->Data[r] = columns[i][r];
      table->Links.push_back(std::move(link));
    }
    list.push_back(std::move(table));
    return *list.back();
  }

  // Translates `statement` and evaluates it; the value of its right side
  // (the residual of v = ... with v at 0, negated).
  static Real Value(const std::string& statement) {
    G().ErrorNo = 0;
    Translate(statement);
    EXPECT_EQ(G().ErrorNo, 0) << statement;
    const std::int32_t lhs = GetVarNo(statement.substr(0, 1));
    if (lhs > 0) G().CurrentBlock->Variable[lhs - 1]->Value = 0;
    return -EvaluateEquation(*G().CurrentEqn, 0);
  }

  static bool Warned(const std::string& part) {
    for (const std::string& w : G().WarningList)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }
};

struct ValueCase {
  const char* statement;
  Real want;
};

// By hand from tab Data, or exact Lagrange polynomials by python3's
// fractions module through the rows the window takes.
const ValueCase kValueCases[] = {
    // Rows 2 and 3 of y are 3 and 2: their mean.
    {"v = LOOKUP('Data', 2.5, 2)", 2.5L},
    {"v = LOOKUP('Data', 2.5, 'y')", 2.5L},
    // Half-way from x to y in row 4: (40 + 5)/2; a fraction of the last
    // column reads that column alone.
    {"v = LOOKUP('Data', 4, 1.5)", 22.5L},
    {"v = LOOKUP('Gaps', 3, 2.5)", 3},
    // x = 10, 20, 30, ...: 25 lies half-way between rows 2 and 3.
    {"v = LOOKUPROW('Data', 1, 25)", 2.5L},
    {"v = LOOKUPROW('Data', 'x', 10)", 1},
    // Rows 2 to 4 hold 10, 20, 30: empty cells at both ends are skipped.
    {"v = LOOKUPROW('Gaps', 1, 25)", 3.5L},
    {"v = LOOKUPCOL('Data', 1, 10)", 1},
    // (10, 1) and (20, 3) at 15.
    {"v = INTERPOLATE1('Data', 'y', 'x', x=15)", 2},
    {"v = INTERPOLATE1('Gaps', 'y', 'x', x=15)", 2},
    // Bracket row 2: quadratic through rows 1-3, 23/8; cubic through
    // rows 1-4, 39/16.
    {"v = INTERPOLATE2('Data', 'y', 'x', x=25)", 2.875L},
    {"v = INTERPOLATE('Data', 'y', 'x', x=25)", 2.4375L},
    // Bracket row 4 near the end: the cubic window is rows 3-6, 71/16.
    {"v = INTERPOLATE3('Data', 'y', 'x', x=45)", 4.4375L},
    // A tabulated x returns its y.
    {"v = INTERPOLATE('Data', 'y', 'x', x=10)", 1},
    {"v = INTERPOLATE('Data', 'y', 'x', x=60)", 8},
    // Slopes: (3 - 1)/10; the quadratic's -1/10 and the cubic's -31/240
    // at 25.
    {"v = DIFFERENTIATE1('Data', 'y', 'x', x=15)", 0.2L},
    {"v = DIFFERENTIATE2('Data', 'y', 'x', x=25)", -0.1L},
    {"v = DIFFERENTIATE('Data', 'y', 'x', x=25)", -31.0L / 240},
    // Given y = 2, between rows 2 and 3 of Gaps (y 1 -> 3 over x
    // 10 -> 20): dy/dx = 0.2, the reciprocal of the dx/dy found.
    {"v = DIFFERENTIATE1('Gaps', 'y', 'x', y=2)", 0.2L},
};

TEST_F(LookupFunctionsTest, ValuesFromTheTable) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.statement);
    const Real v = Value(c.statement);
    EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    EXPECT_REAL_NEAR(v, c.want, kTight * std::fmax(1.0L, std::fabs(c.want)));
  }
}

TEST_F(LookupFunctionsTest, RowOutsideTheTableIsHeldWithWarning168) {
  EXPECT_EQ(Value("v = LOOKUP('Data', 0, 2)"), 1);
  EXPECT_TRUE(Warned("The row number (0) is outside the range"));
  EXPECT_EQ(Value("v = LOOKUP('Data', 9, 2)"), 8);
  EXPECT_TRUE(Warned("The row number (9)"));
}

TEST_F(LookupFunctionsTest, SearchBeyondTheDataTakesTheNearerEnd) {
  EXPECT_EQ(Value("v = LOOKUPROW('Data', 1, 75)"), 6);
  EXPECT_TRUE(Warned("outside the range of the column data in the LookupRow"));
}

// Beyond the last x the last pair extrapolates: 4 + (8 - 4) * 25/10.
TEST_F(LookupFunctionsTest, InterpolationPastTheEndWarns172) {
  EXPECT_REAL_NEAR(Value("v = INTERPOLATE1('Data', 'y', 'x', x=75)"), 14,
                   kTight * 14);
  EXPECT_TRUE(Warned("The value 75"));
  EXPECT_TRUE(Warned("of the x data in the Interpolate function"));
}

TEST_F(LookupFunctionsTest, CellKindsAndPresence) {
  EXPECT_EQ(Value("v = LOOKUPCELLEMPTY('Data', 2, 1)"), 1);
  EXPECT_EQ(Value("v = LOOKUPCELLEMPTY('Gaps', 1, 1)"), kNotSet);
  Translate("v = LOOKUP('Data', 1, 3)");
  G().TableLists[kLookupKind][0]->Links[2]->isStrVar = true;
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrTableFormatMismatch);
}

TEST_F(LookupFunctionsTest, EmptyCellIsError67) {
  Translate("v = LOOKUP('Gaps', 1, 1)");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrLookupCellEmpty);
  EXPECT_EQ(GetMessageText(kErrLookupCellEmpty),
            "A non-numeric value was encountered in row 1, column 1 of the "
            "Lookup table.");
}

TEST_F(LookupFunctionsTest, CubicOnFewRowsIsLinearWithWarning325) {
  AddLookupTab("Four", {"x", "y"}, {{1, 2, 3, 4}, {1, 4, 9, 16}});
  // Linear between (2, 4) and (3, 9).
  EXPECT_REAL_NEAR(Value("v = INTERPOLATE('Four', 'y', 'x', x=2.5)"), 6.5L,
                   kTight * 6.5L);
  EXPECT_TRUE(Warned("needs at least 5 rows"));
}

TEST_F(LookupFunctionsTest, EqualAbscissaeAreError488) {
  AddLookupTab("Twice", {"x", "y"}, {{1, 2, 2, 3, 4}, {1, 2, 3, 4, 5}});
  Translate("v = INTERPOLATE('Twice', 'y', 'x', x=2.5)");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrEqualAbscissae);
}

// Codes straight from the stack, far outside every table: each call fails
// with an error and -999 and never indexes outside the table's data.
struct RawCall {
  const char* name;
  std::int32_t token;
  std::vector<Real> values;  // the sub-code first where the token has one
};

const RawCall kRawCalls[] = {
    {"table far below the tabs", kTokLookup, {1, -1e30L, 1, 1, 0}},
    {"string variable beyond the block", kTokLookup, {1, 1e9L, 1, 1, 0}},
    {"not a number", kTokLookup, {1, -1, NAN, NAN, 0}},
    {"column name beyond the strings", kTokLookup, {1, -1, 1, 1e12L, 1}},
    {"search column far out", kTokLookupRow, {1, -1, 1e12L, 0, 5}},
    {"search row far out", kTokLookupCol, {1, -1, -1e12L, 5}},
    {"interpolate columns far out", kTokInterpolate, {1, -1, 1e12L, -5, 1, 2}},
    {"2-D positions out of range", kTokInterpolate2D,
     {1, -1, 1, 2, 3, 7, 1, 0.5L, 2, 8}},
    {"statistic table name far out", kTokTableStatistics,
     {3, 1e12L, 1, 1, 6}},
    {"statistic column variable far out", kTokTableStatistics,
     {4, 0, 1e12L, 1, 6}},
    {"table value column far out", kTokTableValue, {1, 1, -1e12L}},
};

TEST_F(LookupFunctionsTest, CodesFromTheStackAreRangeChecked) {
  for (const RawCall& c : kRawCalls) {
    SCOPED_TRACE(c.name);
    std::vector<std::int32_t> code(c.values.size(), kTokConstant);
    code.push_back(c.token);
    auto eqn = BuildEquation(code, c.values);
    G().ErrorNo = 0;
    EvaluateEquation(*eqn, 0);
    EXPECT_GT(G().ErrorNo, 0);
  }
}

TEST_F(LookupFunctionsTest, UnknownTableDesignatorIsError66) {
  // Tab 9 does not exist.
  Translate("v = LOOKUP('Data', 1, 1)");
  G().CurrentEqn->ConArray[1] = 9;
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrLookupTableMissing);
}

// ------------------------------------------------- Parametric statistics

class TableStatisticsTest : public LookupFunctionsTest {
 protected:
  void SetUp() override {
    LookupFunctionsTest::SetUp();
    AddVariable("T");
    TableData().CurrentTableID[kParametricKind] = 1;
    TableData().CurrentTableName[kParametricKind] = "Table 1";
    auto table = std::make_unique<MultipleTableRec>();
    table->ID = 1;
    table->Name = "Table 1";
    table->NR = 5;
    table->NC = 1;
    auto link = NewDataLink(table->NR, kParametricTag);
    link->Column = 1;
    link->VarNo = GetVarNo("T");
    link->Title = "T";
    // Runs 1 to 3 are done; run 4 is being solved, T = 8 so far.
    link->Data[0] = 1;
    link->Data[1] = 2;
    link->Data[2] = 4;
    table->Links.push_back(std::move(link));
    G().TableLists[kParametricKind].push_back(std::move(table));
    G().TableRunNo = 4;
    G().MainBlock->Variable[GetVarNo("T") - 1]->Value = 8;
  }
};

// Rows 1-3 from the table and row 4 from T: 1, 2, 4, 8. Mean 3.75;
// squares 28.75 over 3, sqrt 3.095695936834452 (python3).
const ValueCase kRunStatistics[] = {
    {"s = SUMPARAMETRIC('Table 1', 'T', 1, 5)", 15},
    {"s = AVGPARAMETRIC('Table 1', 'T', 1, 5)", 3.75L},
    {"s = STDDEVPARAMETRIC('Table 1', 'T', 1, 5)", 3.095695936834452L},
    {"s = MINPARAMETRIC('Table 1', 'T', 1, 5)", 1},
    {"s = MAXPARAMETRIC('Table 1', 'T', 1, 5)", 8},
    // Start and stop in reverse order are swapped.
    {"s = SUMPARAMETRIC('Table 1', 'T', 3, 1)", 7},
    // Column by number, and the Lookup form over x of tab Data.
    {"s = SUMPARAMETRIC('Table 1', 1, 1, 2)", 3},
    {"s = SUMLOOKUP('Data', 'x', 1, 6)", 210},
    {"s = AVGLOOKUP('Data', 'y', 2, 3)", 2.5L},
    {"s = MAXLOOKUP('Data', 'y', 1, 6)", 8},
};

TEST_F(TableStatisticsTest, AccumulateOverTheRunsDone) {
  for (const ValueCase& c : kRunStatistics) {
    SCOPED_TRACE(c.statement);
    G().WarningList.clear();
    EXPECT_REAL_NEAR(Value(c.statement), c.want,
                     kTight * std::fmax(1.0L, std::fabs(c.want)));
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(TableStatisticsTest, AnEmptyCellAfterTheRunWarnsAndStops) {
  G().WarningList.clear();
  Value("s = SUMPARAMETRIC('Table 1', 'T', 1, 5)");
  EXPECT_EQ(G().WarningList.size(), 1u);
  EXPECT_TRUE(Warned("The SumParametric function encountered an empty cell"));
  // The partial sum before the run's row is kept with the column.
  const TDataLink& link = *G().TableLists[kParametricKind][0]->Links[0];
  EXPECT_EQ(link.LastSumRow, 3);
  EXPECT_EQ(link.LastSum, 7);
}

TEST_F(TableStatisticsTest, ReverseRunVisitsEveryRow) {
  G().TableRunBackwards = true;
  G().TableLists[kParametricKind][0]->Links[0]->Data[4] = 100;
  EXPECT_EQ(Value("s = SUMPARAMETRIC('Table 1', 'T', 1, 5)"), 115);
}

TEST_F(TableStatisticsTest, TableValueReadsOneCell) {
  EXPECT_EQ(Value("v = TABLEVALUE('Table 1', 3, 'T')"), 4);
  Translate("v = TABLEVALUE('Table 1', 5, 'T')");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrTableCellEmpty);
  Translate("v = TABLEVALUE('Table 1', 6, 'T')");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrTableRowRange);
}

TEST_F(TableStatisticsTest, MissingTablesAndColumns) {
  Translate("s = SUMPARAMETRIC('Table 9', 'T', 1, 5)");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrNoSuchTable);
  Translate("s = SUMPARAMETRIC('Table 1', 'Q', 1, 5)");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrLookupColumnRange);
}

// ------------------------------------------------------ INTERPOLATE2D

class Interpolate2DTest : public LookupFunctionsTest {
 protected:
  // A 3 x 3 grid x, y in {0, 1, 2} with z = x + 2y + x y.
  void SetUp() override {
    LookupFunctionsTest::SetUp();
    std::vector<Real> x, y, z;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        x.push_back(i);
        y.push_back(j);
        z.push_back(i + 2 * j + i * j);
      }
    AddLookupTab("Grid", {"x", "y", "z"}, {x, y, z});
  }
};

TEST_F(Interpolate2DTest, RadialBasisReproducesTablePoints) {
  // (1, 2): 1 + 4 + 2 = 7; (2, 0): 2.
  EXPECT_REAL_NEAR(
      Value("v = INTERPOLATE2D('Grid', 'x', 'y', 'z', x=1, y=2, 9)"), 7,
      kSolveTolerance * 7);
  EXPECT_REAL_NEAR(
      Value("v = INTERPOLATE2D('Grid', 'x', 'y', 'z', y=0, x=2, 9)"), 2,
      kSolveTolerance * 2);
}

// The surface's terms hold x + 2y + xy exactly, so the least-squares fit
// returns it anywhere: 0.5 + 3 + 0.75 at (0.5, 1.5).
TEST_F(Interpolate2DTest, QuadraticSurfaceFitsExactData) {
  EXPECT_REAL_NEAR(
      Value("v = INTERPOLATE2D('Grid', 'x', 'y', 'z', x=0.5, y=1.5, -9)"),
      4.25L, kSolveTolerance * 4.25L);
}

TEST_F(Interpolate2DTest, FewPointsWarn476AndTooFewRowsFail) {
  G().WarningList.clear();
  Value("v = INTERPOLATE2D('Grid', 'x', 'y', 'z', x=1, y=1, 4)");
  EXPECT_TRUE(Warned("requires at least 8 rows"));
  AddLookupTab("Seven", {"x", "y", "z"},
               {{1, 2, 3, 4, 5, 6, 7}, {1, 3, 2, 4, 6, 5, 7}, {1, 1, 1, 1, 1, 1, 1}});
  Translate("v = INTERPOLATE2D('Seven', 'x', 'y', 'z', x=1, y=1, 8)");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrTooFewRows);
}

TEST_F(Interpolate2DTest, NoSpreadAndDoublePoints) {
  AddLookupTab("Flat", {"x", "y", "z"},
               {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6, 7, 8},
                {1, 2, 3, 4, 5, 6, 7, 8}});
  Translate("v = INTERPOLATE2D('Flat', 'x', 'y', 'z', x=1, y=1, 8)");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrNoSpread);
  EXPECT_EQ(G().MessageArgs[0], "x");
  AddLookupTab("Double", {"x", "y", "z"},
               {{0, 0, 1, 2, 3, 4, 5, 6}, {0, 0, 2, 1, 4, 3, 6, 5},
                {1, 1, 2, 3, 4, 5, 6, 7}});
  Translate("v = INTERPOLATE2D('Double', 'x', 'y', 'z', x=1, y=1, 8)");
  EvaluateEquation(*G().CurrentEqn, 0);
  EXPECT_EQ(G().ErrorNo, kErrZeroPivot);
}

// -------------------------------------------------- Lookup(...) := value

class LookupAssignTest : public LookupFunctionsTest {
 protected:
  // Routine 1's statement Lookup('Data', row, 2) := value in the code the
  // compiler makes of it: the sub-code, then table (tab 1, negated), row,
  // column ('#2') and name flag, each argument ended by a separator.
  // Evaluated as the routine code does, then stored.
  void Assign(Real row, Real value, bool& repeat) {
    AddRoutine("P", 0, 1, {"out"});
    stmt_ = std::make_unique<EquationRec>();
    stmt_->PolArray = {kTokConstant,     kTokConstant,     kTokNegate,
                       kTokArgSeparator, kTokConstant,     kTokArgSeparator,
                       kTokString,       kTokArgSeparator, kTokConstant,
                       kTokArgSeparator, kTokLookup,       kTokConstant,
                       kTokEquals};
    stmt_->ConArray = {1, 1, row, 1, value};
    stmt_->StrArray = {StoreStringValue("#2")};
    stmt_->PEqn = "Lookup('Data',row,2):=value";
    G().ErrorNo = 0;
    Real right_side = 0.0L;
    EvaluateRoutineStatement(*stmt_, 1, right_side);
    ASSERT_EQ(G().ErrorNo, 0);
    AssignLookupCell(*stmt_, right_side, 1, repeat);
  }

  static Real Cell(std::int32_t row, std::int32_t col) {
    return G().TableLists[kLookupKind][0]->Links[col - 1]->Data[row - 1];
  }

  std::unique_ptr<EquationRec> stmt_;
};

TEST_F(LookupAssignTest, WritesTheCell) {
  bool repeat = true;
  Assign(3, 42, repeat);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_FALSE(repeat);
  EXPECT_EQ(Cell(3, 2), 42);
  EXPECT_TRUE(G().TableLists[kLookupKind][0]->Modified);
}

TEST_F(LookupAssignTest, ARowBelowTheTableAsksOnceThenGrows) {
  bool repeat = false;
  services().answers = {kResultYes};
  Assign(8, 5, repeat);
  ASSERT_TRUE(repeat);
  EXPECT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(G().TableLists[kLookupKind][0]->NR, 8);
  EXPECT_EQ(Cell(7, 2), kNoValue);
  Assign(8, 5, repeat);
  EXPECT_FALSE(repeat);
  EXPECT_EQ(Cell(8, 2), 5);
  // Further growth needs no answer.
  Assign(9, 6, repeat);
  EXPECT_TRUE(repeat);
  EXPECT_EQ(services().boxes.size(), 1u);
}

TEST_F(LookupAssignTest, NoIsASilentStop) {
  bool repeat = false;
  services().answers = {kResultNo};
  Assign(7, 5, repeat);
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_EQ(G().TableLists[kLookupKind][0]->NR, 6);
}

TEST_F(LookupAssignTest, AnAbsurdRowIsRefusedWithoutGrowing) {
  bool repeat = false;
  Assign(5e8L, 1, repeat);
  EXPECT_EQ(G().ErrorNo, kErrLookupRowCap);
  EXPECT_FALSE(repeat);
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_EQ(G().TableLists[kLookupKind][0]->NR, 6);
  EXPECT_EQ(GetMessageText(kErrLookupRowCap),
            "Row 500000000 is beyond the largest row (100000) that a Lookup "
            "table can be extended to.");
}

TEST_F(LookupAssignTest, RowBelowOneIsError168) {
  bool repeat = false;
  Assign(0, 1, repeat);
  EXPECT_EQ(G().ErrorNo, kErrLookupRowRange);
}

// ------------------------------------ table statements run in routines

class RoutineTableStatementTest : public LookupAssignTest {
 protected:
  void SetUp() override {
    LookupAssignTest::SetUp();
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  }

  // Compiles and solves `text` as the Solve command does: errors of the
  // equations solved while compiling stand while it runs.
  static void Solve(const std::string& text) {
    G().EquationsText.Text = text;
    SetCompileForInfo(false);
    G().CalcBusy = true;
    CompileAndSolve(false, true);
    G().CalcBusy = false;
  }

  // The boxes that asked whether to add rows.
  std::size_t RowQuestions() {
    std::size_t n = 0;
    for (const MessageBoxRequest& box : services().boxes)
      if (box.text.find("Do you want to add rows") != std::string::npos) ++n;
    return n;
  }

  static Real Cell(std::int32_t tab, std::int32_t row, std::int32_t col) {
    return G().TableLists[kLookupKind][tab - 1]->Links[col - 1]->Data[row - 1];
  }

  static std::int32_t Rows(std::int32_t tab) {
    return G().TableLists[kLookupKind][tab - 1]->NR;
  }
};

struct CellWriteCase {
  const char* name;
  const char* statement;  // in FUNCTION put(r, c, v)
  std::int32_t tab;
};

// Each writes v = 0.1 into row 2, column 2 of its tab. 0.1 has no exact
// binary form: the cell must hold the same rounding of it as v, which
// old value less residual does not give.
const CellWriteCase kCellWriteCases[] = {
    {"column number", "Lookup('Data', r, 2) := v", 1},
    {"column name", "Lookup('Data', r, 'y') := v", 1},
    {"column variable", "Lookup('Data', r, c) := v", 1},
    {"table omitted", "Lookup(r, 2) := v", 1},
    {"second tab", "Lookup('Gaps', r, c) := v", 2},
    {"local row", "k := r\n  Lookup('Gaps', k, c) := v", 2},
    {"table in a string", "t$ := 'Gaps'\n  Lookup(t$, r, c) := v", 2},
    {"column name in a string", "n$ := 'y'\n  Lookup('Gaps', r, n$) := v", 2},
};

TEST_F(RoutineTableStatementTest, WritesTheCellItNames) {
  for (const CellWriteCase& c : kCellWriteCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(std::string("FUNCTION put(r, c, v)\n  ") + c.statement +
          "\n  put := v\nEND\na = put(2, 2, 0.1)\n");
    EXPECT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
    EXPECT_EQ(Cell(c.tab, 2, 2), 0.1L);
    EXPECT_EQ(Cell(c.tab, 3, 2), c.tab == 1 ? 2 : 3);  // untouched
    EXPECT_TRUE(G().TableLists[kLookupKind][c.tab - 1]->Modified);
  }
}

// A PROCEDURE writes a string into the string column Name.
TEST_F(RoutineTableStatementTest, ProcedureWritesAStringCell) {
  Solve(
      "PROCEDURE put(r: w)\n  Lookup$('Data', r, 'Name') := 'pump'\n"
      "  w := r\nEND\nCALL put(4: a)\n");
  EXPECT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  // The cell holds the string's number in the string-value table.
  const Real n = Cell(1, 4, 3);
  ASSERT_EQ(n, std::floor(n));
  ASSERT_GT(n, 0.0L);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(n)), "pump");
}

// Data has six rows: row 8 asks once whether to add rows; after Yes the
// table has eight, row 7 stays empty and row 8 holds the value.
TEST_F(RoutineTableStatementTest, RowBelowTheTableGrowsItAfterYes) {
  services().answers = {kResultYes};
  Solve(
      "FUNCTION put(r, v)\n  Lookup('Data', r, 2) := v\n  put := v\nEND\n"
      "a = put(8, 42)\n");
  EXPECT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "The row number (8) is outside the range of the rows table in "
            "equation Lookup('Data',r,2):=v.  Do you want to add rows to the "
            "Lookup table?");
  EXPECT_EQ(Rows(1), 8);
  EXPECT_EQ(Cell(1, 7, 2), kNoValue);
  EXPECT_EQ(Cell(1, 8, 2), 42);
  EXPECT_EQ(Cell(1, 6, 2), 8);
}

TEST_F(RoutineTableStatementTest, NoToMoreRowsIsASilentStop) {
  services().answers = {kResultNo};
  Solve(
      "FUNCTION put(r, v)\n  Lookup('Data', r, 2) := v\n  put := v\nEND\n"
      "a = put(7, 42)\n");
  EXPECT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(RowQuestions(), 1u);
  EXPECT_EQ(G().LastErrorReport.Number, 0);
  EXPECT_EQ(Rows(1), 6);
}

TEST_F(RoutineTableStatementTest, AbsurdRowIsRefused) {
  Solve(
      "FUNCTION put(r, v)\n  Lookup('Data', r, 2) := v\n  put := v\nEND\n"
      "a = put(5e8, 42)\n");
  EXPECT_EQ(G().LastErrorReport.Number, kErrLookupRowCap);
  EXPECT_EQ(RowQuestions(), 0u);
  EXPECT_EQ(Rows(1), 6);
}

struct StatementErrorCase {
  const char* name;
  const char* statement;  // in FUNCTION put(r, c, v), called with 2, 2, 1
  int error;
  const char* text;
};

const StatementErrorCase kStatementErrorCases[] = {
    {"column expression", "Lookup('Data', r, c + 1) := v",
     kErrLookupColumnExpression,
     "The column argument must be a number, a string or a variable, not an "
     "expression."},
    {"row expression", "Lookup('Data', r + 1, c) := v",
     kErrLookupColumnExpression,
     "The column argument must be a number, a string or a variable, not an "
     "expression."},
    {"column 4 of 3", "Lookup('Data', r, 4) := v", kErrLookupColumnRange,
     "Column 4 is outside the range of the Lookup table."},
    {"row 0", "Lookup('Data', 0, c) := v", kErrLookupRowRange,
     "The row number (0) is outside the range of the Lookup table in "
     "equation Lookup('Data',0,c):=v."},
    {"rename column 4 of 3", "LOOKUPCOLNAME$('Data', 4) := 'z'",
     kErrLookupColumnRange,
     "Column 4 is outside the range of the Lookup table."},
};

TEST_F(RoutineTableStatementTest, StatementErrors) {
  for (const StatementErrorCase& c : kStatementErrorCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Solve(std::string("FUNCTION put(r, c, v)\n  ") + c.statement +
          "\n  put := v\nEND\na = put(2, 2, 1)\n");
    EXPECT_EQ(G().LastErrorReport.Number, c.error);
    EXPECT_EQ(G().LastErrorReport.Text, c.text);
    EXPECT_EQ(Cell(1, 2, 2), 3);
  }
}

// A "\" in the new title separates name and units, as a CR does in
// titles.
TEST_F(RoutineTableStatementTest, RenamesAColumn) {
  Solve(
      "PROCEDURE name(k: w)\n  LOOKUPCOLNAME$('Gaps', k) := 'Flow\\kg/s'\n"
      "  w := k\nEND\nCALL name(2: a)\n");
  EXPECT_EQ(G().LastErrorReport.Number, 0) << G().LastErrorReport.Text;
  EXPECT_EQ(G().TableLists[kLookupKind][1]->Links[1]->Title, "Flow\rkg/s");
  EXPECT_EQ(G().TableLists[kLookupKind][0]->Links[1]->Title, "y\r[m]");
}

}  // namespace
}  // namespace kyv

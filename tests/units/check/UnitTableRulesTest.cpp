// UnitTableRulesTest.cpp - the unit rules of table functions: LOOKUP takes
// the units of its column (none between columns), DIFFERENTIATE the
// quotient of two columns' units, the column statistics those of a
// Parametric column's variable, and the error of a bad column argument.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "CallRuleFixture.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "tables/TableForm.h"
#include "units/check/UnitCallRulesImpl.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks which units a table function leaves behind. Each stack test pushes the function's number,
// its table and its other arguments as constants, applies one token, and then reads the single
// slot that replaces them or the error globals. SetUp supplies a Lookup file with two numeric
// columns and a string column; the Parametric table is built inside the test that needs it. A
// column may be given by number or by the number of a stored string.
constexpr std::int32_t kFileRefNo = 3;

class UnitTableRules : public CallRuleTest {
 protected:
  void SetUp() override {
    CallRuleTest::SetUp();
    auto file = std::make_unique<LookupFileRec>();
    file->RefNo = kFileRefNo;
    file->InUse = true;
    file->NRows = 2;
    file->NColumns = 3;
    // The units are stored with their brackets here and without them for h. The tests expect plain
    // C from this column, so the brackets must be gone from the result.
    AddColumn(*file, 1, "T", "[C]", false);
    AddColumn(*file, 2, "h", "kJ/kg", false);
    AddColumn(*file, 3, "Fluid", "", true);
    G().LookupFiles.push_back(std::move(file));
  }

  static void AddColumn(LookupFileRec& file, std::int32_t no,
                        const std::string& name, const std::string& units,
                        bool is_string) {
    ColumnDataRec c;
    c.ColumnNo = no;
    c.theColumnName = name;
    c.theColumnUnits = units;
    c.isStrVar = is_string;
    // Two values, to match the NRows of 2 that SetUp gives the file.
    c.theData = {1.0L, 2.0L};
    file.Columns.push_back(std::move(c));
  }

  // The string number of a column argument written "#n" or as a name.
  static Real ColumnName(const std::string& text) {
    // Slots carry numbers, so a text argument travels as the number StoreStringValue returns for
    // it.
    return static_cast<Real>(StoreStringValue(text));
  }
};

TEST_F(UnitTableRules, LookupTakesTheUnitsOfItsColumn) {
  struct LookupCase {
    const char* name;
    Real column;
    // When true, column is ignored and the name h is looked up instead.
    bool by_name;
    const char* units;
    bool neutral;
  };
  const LookupCase cases[] = {
      {"column 2 by number", 2.0L, false, "kJ/kg", false},
      {"column in brackets", 1.0L, false, "C", false},
      {"column by name", 0.0L, true, "kJ/kg", false},
      {"between columns 1 and 2", 1.5L, false, "", true},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewCheck();
    PushConstant(1.0L, "1");  // LOOKUP
    PushConstant(kFileRefNo, "3");
    PushConstant(1.0L, "1");  // row
    // The flag in the next slot says how to read this one: 1 for a string number, 0 for a column
    // number. Without it the two could not be told apart, as both are plain numbers.
    PushConstant(c.by_name ? ColumnName("h") : c.column, "c");
    PushConstant(c.by_name ? 1.0L : 0.0L, "flag");
    ASSERT_EQ(Apply(kTokLookup), UnitRuleOutcome::Continue);
    ASSERT_EQ(G().ErrorNo, 0) << G().ErrorText;
    // Five slots went in; the rule must leave only the result.
    EXPECT_EQ(s().SP, 1);
    EXPECT_EQ(s().Top().Units, c.units);
    // Column 1.5 mixes C and kJ/kg, so the result has no units and is marked neutral instead.
    EXPECT_EQ(s().Top().Neutral, c.neutral);
    EXPECT_EQ(s().Top().Text, "Lookup()");
  }
}

// h is divided by column 1. kJ/kg is energy per mass, L^2 T^-2 once mass cancels, and dividing by
// a temperature adds D^-1; T in the dimensions is time, not the column of that name.
TEST_F(UnitTableRules, DifferentiateDividesTheColumnsUnits) {
  PushConstant(4.0L, "4");  // DIFFERENTIATE
  PushConstant(kFileRefNo, "3");
  PushConstant(ColumnName("h"), "h");
  PushConstant(ColumnName("#1"), "#1");
  PushConstant(1.0L, "1");
  PushConstant(30.0L, "30");
  ASSERT_EQ(Apply(kTokInterpolate), UnitRuleOutcome::Continue);
  ASSERT_EQ(G().ErrorNo, 0) << G().ErrorText;
  EXPECT_EQ(s().SP, 1);
  EXPECT_EQ(s().Top().Units, "(kJ/kg)/(C)");
  EXPECT_EQ(DimsText(s().Top().Dims),
            DimsText(Dims({{'L', 2}, {'T', -2}, {'D', -1}})));
  EXPECT_EQ(s().Top().Text, "Differentiate(kJ/kg, C)");
}

// Both functions end the check when the file is missing, but only LOOKUP reports it, with error
// 66; the row function leaves the error number at 0.
TEST_F(UnitTableRules, MissingTableOfLookupRowIsDropped) {
  PushConstant(1.0L, "1");
  PushConstant(kFileRefNo + 1, "4");  // no such file
  PushConstant(2.0L, "2");
  PushConstant(0.0L, "0");
  PushConstant(5.0L, "5");
  EXPECT_EQ(Apply(kTokLookupRow), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(G().ErrorNo, 0);

  NewCheck();
  PushConstant(1.0L, "1");
  PushConstant(kFileRefNo + 1, "4");
  PushConstant(2.0L, "2");
  PushConstant(1.0L, "1");
  PushConstant(0.0L, "0");
  EXPECT_EQ(Apply(kTokLookup), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(G().ErrorNo, 66);
}

TEST_F(UnitTableRules, ParametricStatisticsTakeTheColumnVariablesUnits) {
  BlockRec& main = *G().MainBlock;
  auto p = std::make_unique<VariableRec>();
  p->Name = "P";
  p->Units = "kPa";
  main.Variable.push_back(std::move(p));
  main.NVars = static_cast<std::int32_t>(main.Variable.size());
  TableForms()[kParametricKind] = std::make_unique<TableFormRec>();
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  table->Name = "Table 1";
  auto link = std::make_unique<TDataLink>();
  link->Column = 1;
  // P was added last, so NVars is its number. This ties the table's column 1 to the variable whose
  // units the statistic takes.
  link->VarNo = main.NVars;
  link->Title = "P\rkPa";
  table->Links.push_back(std::move(link));
  G().TableLists[kParametricKind].push_back(std::move(table));

  PushConstant(2.0L, "2");  // AVGPARAMETRIC
  PushConstant(StoreStringValue("Table 1"), "Table 1");
  PushConstant(1.0L, "1");  // column 1
  PushConstant(1.0L, "1");
  PushConstant(10.0L, "10");
  ASSERT_EQ(Apply(kTokTableStatistics), UnitRuleOutcome::Continue);
  ASSERT_EQ(G().ErrorNo, 0) << G().ErrorText;
  EXPECT_EQ(s().SP, 1);
  EXPECT_EQ(s().Top().Units, "kPa");
  // The units are parsed as well as copied: kPa is 1000 Pa.
  EXPECT_EQ(s().Top().Factor, 1000.0L);
  EXPECT_EQ(s().Top().Text, "AvgParametric( )");

  // A column that is not there is a bad column argument.
  NewCheck();
  PushConstant(2.0L, "2");
  PushConstant(StoreStringValue("Table 1"), "Table 1");
  // The table has a link for column 1 only, so 4 matches nothing. The error's arguments name the
  // function and the kind of table.
  PushConstant(4.0L, "4");
  PushConstant(1.0L, "1");
  PushConstant(10.0L, "10");
  EXPECT_EQ(Apply(kTokTableStatistics), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(G().ErrorNo, 78);
  EXPECT_EQ(G().MessageArgs[0], "AvgParametric");
  EXPECT_EQ(G().MessageArgs[1], "Parametric Table");
}

TEST_F(UnitTableRules, ColumnErrorNamesTheFunctionAndTableKind) {
  // Number 101 raises nothing. It has to come first, since the call with 9 sets the error number
  // that this one expects to be 0.
  TableFunctionColumnError(101);
  EXPECT_EQ(G().ErrorNo, 0);
  TableFunctionColumnError(9);
  EXPECT_EQ(G().ErrorNo, 78);
  EXPECT_EQ(G().ErrorText, "MinLookup");
  EXPECT_EQ(G().MessageArgs[1], "Lookup Table");
}

// The same token as the average, but function number 1 ends the check without an error instead of
// leaving a result with units.
TEST_F(UnitTableRules, SumsEndTheCheck) {
  PushConstant(1.0L, "1");  // SUMPARAMETRIC
  PushConstant(StoreStringValue("Table 1"), "Table 1");
  PushConstant(1.0L, "1");
  PushConstant(1.0L, "1");
  PushConstant(10.0L, "10");
  EXPECT_EQ(Apply(kTokTableStatistics), UnitRuleOutcome::EndCheck);
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace
}  // namespace kyv

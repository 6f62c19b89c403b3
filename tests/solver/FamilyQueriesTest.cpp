// FamilyQueriesTest.cpp - the family members that read the document: the
// size and column names of Lookup tables and lookup files, the units of a
// variable, and the packed time stamp of a file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "EquationBuilder.h"
#include "SolverFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "solver/Evaluator.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_TEST_UID {

// Shorthands for the token codes that Call strings together: C marks a number taken from the
// constants, S a string taken from the stored string numbers.
constexpr std::int32_t C = kTokConstant;
constexpr std::int32_t S = kTokString;
// Routine 1 sits in slot 1 of FuncProcTable, which is why the tests resize that table to 2 and
// leave slot 0 empty. Call's default routine 0 stands for an equation outside routines.
constexpr std::int32_t kRoutine = 1;
// Sub-codes pick the member of a family. They reach the evaluator as the first constant; this one
// and the next three go with kTokOneArgFamily.
constexpr Real kNRows = 14;
constexpr Real kNColumns = 20;
constexpr Real kUnitsOf = 23;
constexpr Real kTimeStamp = 32;
// Goes with kTokTwoArgFamily instead, so it takes a table and a column.
constexpr Real kColumnName = 6;
// A string number past every table these tests fill.
constexpr Real kNoString = 30000;

// Three rows, the columns Temperature and Name.
constexpr const char* kPropsFile =
    "-1 -2\n"
    "F2 Temperature [C]\n"
    "S0 Name\n"
    "20 'Water'\n"
    "25.5 'Sea water'\n"
    "-3.25E1 'Ice'\n";

// Each test puts tables, files, variables or routines in place, then has Call build a one-call
// equation and evaluate it. Sizes and stamps come back as plain numbers; names, units and captions
// come back as string numbers that Text turns into text.
class FamilyQueriesTest : public SolverTest {
 protected:
  void SetUp() override {
    SolverTest::SetUp();
    // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
    ASSERT_FALSE(dir_.path().empty());
    // Lets the tests name files without a path, such as "props.txt", and still reach what Write
    // stored.
    G().WorkingFolder = dir_.path();
  }

  // A Lookup window with tab "Flows": 5 rows, columns "Flow\rm^3/s" and
  // "Head\rm".
  static void LookupWindow() {
    TableData().CurrentTableID[kLookupKind] = 1;
    auto table = std::make_unique<MultipleTableRec>();
    table->Name = "Flows";
    table->NR = 5;
    table->NC = 2;
    const char* titles[] = {"Flow\rm^3/s", "Head\rm"};
    for (int i = 0; i < 2; ++i) {
      auto link = std::make_unique<TDataLink>();
      // Columns count from 1, the loop index from 0.
      link->Column = i + 1;
      link->Title = titles[i];
      table->Links.push_back(std::move(link));
    }
    // The global list takes ownership; `table` is null from here on.
    G().TableLists[kLookupKind].push_back(std::move(table));
  }

  fs::path Write(const std::string& name, const std::string& content) {
    const fs::path path = dir_.path() / name;
    // The temporary stream closes at the end of this statement, so the content is on disk before a
    // query reads it. Binary mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // `token` with sub-code `sub` over `args`: a text is a string constant.
  Real Call(std::int32_t token, Real sub,
            const std::vector<std::pair<const char*, Real>>& args,
            std::int32_t routine = 0, std::string text = "call") {
    // Operands come first and the family token last. Sub-code 6 over {"Flows", 0}, {nullptr, 2}
    // gives the code C S C token, the constants 6 and 2, and one string number.
    std::vector<std::int32_t> code{C};
    std::vector<Real> constants{sub};
    std::vector<std::int32_t> strings;
    // A non-null text wins and its number is ignored. With a null text the number goes in as a
    // constant, which is how a test passes a variable number or a string number that was never
    // stored.
    for (const auto& [t, v] : args) {
      code.push_back(t ? S : C);
      if (t)
        strings.push_back(StoreStringValue(t));
      else
        constants.push_back(v);
    }
    code.push_back(token);
    eqn_ = BuildEquation(code, constants, {}, std::move(text));
    // The texts already have their numbers from StoreStringValue, so BuildEquation gets an empty
    // string list and the numbers are set directly.
    eqn_->StrArray = strings;
    // Clears the error of the call before, so a check of ErrorNo speaks for the latest Call only.
    G().ErrorNo = 0;
    return EvaluateEquation(*eqn_, routine);
  }

  static std::string Text(Real n) {
    // A result that does not convert within 0 to kMaxStringValues reads "no string", which matches
    // none of the wanted texts, so the comparison fails without a lookup by a bad number.
    const auto k = RoundToInt(n, 0, kMaxStringValues);
    return k ? StringTableText(static_cast<std::int32_t>(*k)) : "no string";
  }

  TempDir dir_;
  // Owns the equation of the latest Call; the next Call replaces and frees it.
  std::unique_ptr<EquationRec> eqn_;
};

struct SizeCase {
  const char* name;
  Real sub;
  const char* table;
  Real want;
};

const SizeCase kSizeCases[] = {
    {"rows of a Lookup tab, any letter case", kNRows, " flows ", 5},
    {"columns of a Lookup tab", kNColumns, "FLOWS", 2},
    {"rows of a lookup file", kNRows, "props.txt", 3},
    {"columns of a lookup file", kNColumns, "props.txt", 2},
    {"the Parametric table is no lookup table", kNRows, "Parametric", 0},
};

TEST_F(FamilyQueriesTest, LookupTableSizes) {
  LookupWindow();
  Write("props.txt", kPropsFile);
  for (const SizeCase& c : kSizeCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Call(kTokOneArgFamily, c.sub, {{c.table, 0}}), c.want);
    // Holds for the Parametric case too: its 0 is an answer, not an error.
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(FamilyQueriesTest, LookupTableSizeErrors) {
  Call(kTokOneArgFamily, kNRows, {{"missing.txt", 0}});
  EXPECT_EQ(G().ErrorNo, kErrLookupNotFound);
  // The null text sends 30000 as a bare number where a table name belongs; that is an argument
  // error with result -999, unlike the well-formed but missing name above.
  EXPECT_EQ(Call(kTokOneArgFamily, kNColumns, {{nullptr, kNoString}}), -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrTableRowsArguments);
}

struct ColumnCase {
  const char* name;
  const char* table;
  Real column;
  const char* want;  // nullptr: the result is 0
};

const ColumnCase kColumnCases[] = {
    {"title of a Lookup tab without its units", "flows", 1, "Flow"},
    {"second column of the tab", "Flows", 2, "Head"},
    {"column name of a lookup file", "props.txt", 2, "Name"},
    {"column beyond the tab", "Flows", 3, nullptr},
    {"column beyond the file", "props.txt", 3, nullptr},
};

TEST_F(FamilyQueriesTest, LookupColumnNames) {
  LookupWindow();
  Write("props.txt", kPropsFile);
  for (const ColumnCase& c : kColumnCases) {
    SCOPED_TRACE(c.name);
    const Real r = Call(kTokTwoArgFamily, kColumnName,
                        {{c.table, 0}, {nullptr, c.column}});
    EXPECT_EQ(G().ErrorNo, 0);
    // A found name comes back as a string number, a column out of range as a plain 0, so only the
    // first goes through Text.
    if (c.want)
      EXPECT_EQ(Text(r), c.want);
    else
      EXPECT_EQ(r, 0.0L);
  }
  Call(kTokTwoArgFamily, kColumnName, {{nullptr, kNoString}, {nullptr, 1}});
  EXPECT_EQ(G().ErrorNo, kErrTableRowsArguments);
}

// LOOKUPCOLNAME$('Flows', 2) = 'Pressure' in a routine names the column
// its assignment renames.
TEST_F(FamilyQueriesTest, RoutineStatementThatRenamesAColumnNotesIt) {
  LookupWindow();
  G().FuncProcTable.resize(2);
  G().FuncProcTable[kRoutine] = std::make_unique<FuncProcRec>();
  G().NFuncProcs = 1;
  // The equation text carries the assignment, and the call is evaluated inside the routine. The
  // result is then 0 instead of the number of the name "Head", and the column and tab are left in
  // the globals checked below.
  const Real r =
      Call(kTokTwoArgFamily, kColumnName, {{"Flows", 0}, {nullptr, 2}},
           kRoutine, "~LookupColName$('Flows',2)='Pressure'");
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(r, 0.0L);
  EXPECT_EQ(G().LookupColumnTarget, 2);
  EXPECT_EQ(G().LookupColumnTargetTab, 1);
}

TEST_F(FamilyQueriesTest, UnitsOfAVariableOrParameter) {
  const std::int32_t p = Var("p", 101.3L);
  At(p).Units = "kPa";
  // The argument is the variable's number, not its value 101.3.
  EXPECT_EQ(Text(Call(kTokOneArgFamily, kUnitsOf, {{nullptr, Real(p)}})),
            "kPa");
  G().FuncProcTable.resize(2);
  G().FuncProcTable[kRoutine] = std::make_unique<FuncProcRec>();
  G().NFuncProcs = 1;
  ParRec* f = G().ParStore.New();
  NewParRec(*f, kRoutine, 0, "F");
  ParRec* t = G().ParStore.New();
  NewParRec(*t, kRoutine, 1, "T");
  t->Units = "K";
  // Parameters form a linked list with positions from 0: F is 0 and T is 1. Inside the routine the
  // argument 1 therefore means T and gives "K".
  f->next = t;
  G().FuncProcTable[kRoutine]->FirstParHndl = f;
  EXPECT_EQ(Text(Call(kTokOneArgFamily, kUnitsOf, {{nullptr, 1}}, kRoutine)),
            "K");
  EXPECT_EQ(G().ErrorNo, 0);
}

// A window of `kind` with one table per (name, rows, columns).
static void TableWindow(
    std::int32_t kind,
    const std::vector<std::tuple<const char*, std::int32_t, std::int32_t>>&
        tables) {
  TableData().CurrentTableID[static_cast<std::size_t>(kind)] = 1;
  for (const auto& [name, rows, columns] : tables) {
    auto table = std::make_unique<MultipleTableRec>();
    table->Name = name;
    table->NR = rows;
    table->NC = columns;
    // The order of the list is the order of the tabs. Links stay empty, as the callers ask only
    // for names and counts.
    G().TableLists[kind].push_back(std::move(table));
  }
}

TEST_F(FamilyQueriesTest, ArraysTableSizes) {
  constexpr Real kNArrayColumns = 27;
  constexpr Real kNArrayRows = 28;
  // Asked before any Arrays table exists: the size is 0.
  EXPECT_EQ(Call(kTokOneArgFamily, kNArrayRows, {{"Main", 0}}), 0.0L);
  TableWindow(kArraysKind, {{"Main", 12, 3}, {"Pump", 7, 2}});
  EXPECT_EQ(Call(kTokOneArgFamily, kNArrayRows, {{"pump", 0}}), 7.0L);
  EXPECT_EQ(Call(kTokOneArgFamily, kNArrayColumns, {{"Pump", 0}}), 2.0L);
  // An empty name means the first tab.
  EXPECT_EQ(Call(kTokOneArgFamily, kNArrayColumns, {{"", 0}}), 3.0L);
  EXPECT_EQ(Call(kTokOneArgFamily, kNArrayRows, {{"Fan", 0}}), 0.0L);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(FamilyQueriesTest, TabCaptions) {
  constexpr Real kLookupTabName = 34;
  constexpr Real kTableTabName = 35;
  EXPECT_EQ(Text(Call(kTokOneArgFamily, kLookupTabName, {{nullptr, 1}})), "");
  TableWindow(kLookupKind, {{"Lookup 1", 5, 2}, {"Pipes", 3, 3}});
  TableWindow(kParametricKind, {{"Table 1", 10, 4}});
  EXPECT_EQ(Text(Call(kTokOneArgFamily, kLookupTabName, {{nullptr, 2}})),
            "Pipes");
  EXPECT_EQ(Text(Call(kTokOneArgFamily, kTableTabName, {{nullptr, 1}})),
            "Table 1");
  // The Lookup window has a second tab but the Parametric one does not, so the two lists must not
  // be mixed up.
  EXPECT_EQ(Text(Call(kTokOneArgFamily, kTableTabName, {{nullptr, 2}})), "");
  EXPECT_EQ(G().ErrorNo, 0);
}

// Documents write paths with "\", which is no separator on Linux.
TEST_F(FamilyQueriesTest, ShortFileNameOfADocumentPath) {
  // Neither file is created: the name is cut from the path text alone.
  constexpr Real kShortFileName = 22;
  EXPECT_EQ(
      Text(Call(kTokOneArgFamily, kShortFileName, {{"C:\\data\\run1.txt", 0}})),
      "run1.txt");
  EXPECT_EQ(
      Text(Call(kTokOneArgFamily, kShortFileName, {{"data/run2.txt", 0}})),
      "run2.txt");
}

// 2021-03-04 05:06:08 local time packs as (41 << 25) | (3 << 21) |
// (4 << 16) | (5 << 11) | (6 << 5) | 8/2 = 1382295748.
TEST_F(FamilyQueriesTest, TimeStampOfAFile) {
  const fs::path path = Write("data.txt", "1\n");
  std::tm local{};
  local.tm_year = 2021 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 4;
  local.tm_hour = 5;
  local.tm_min = 6;
  local.tm_sec = 8;
  // Leaves it to mktime to decide on daylight saving time, so the local clock time holds in any
  // time zone.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  ASSERT_NE(when, static_cast<std::time_t>(-1));
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  // The name differs from the file on disk in letter case and must still find it. The seconds are
  // stored halved; 8 is even, so nothing is lost.
  EXPECT_EQ(Call(kTokOneArgFamily, kTimeStamp, {{"DATA.TXT", 0}}),
            1382295748.0L);
  // A missing file is reported by the value -1, with no error number.
  EXPECT_EQ(Call(kTokOneArgFamily, kTimeStamp, {{"none.txt", 0}}), -1.0L);
  EXPECT_EQ(G().ErrorNo, 0);
}

}  // namespace
}  // namespace kyv

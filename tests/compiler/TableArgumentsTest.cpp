// TableArgumentsTest.cpp - the argument lists of the table and lookup
// functions as the compiler rewrites them: table codes, column numbers and
// the codes of names that are known only when the equation runs.
#include "compiler/TableArguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CompilerFixture.h"
#include "TableWindowFixture.h"
#include "TempDir.h"
#include "compiler/CallArguments.h"
#include "compiler/Compilation.h"
#include "compiler/EquationOperands.h"
#include "compiler/Identifiers.h"
#include "core/catalog/FunctionTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ConstantRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// Token characters as they appear in expected statement texts.
#define T_INTERPOLATE "\xF1"    // 241
#define T_INTERPOLATE2D "\xF2"  // 242
#define T_STATISTIC "\xF3"      // 243
#define T_LOOKUP "\xF4"         // 244
#define T_LOOKUPROW "\xF6"      // 246
#define T_TABLEVALUE "\xFC"     // 252

// Fixture for two kinds of test: some hand a single call straight to its argument translator
// through Translated, others send a whole statement through the reader. The state both work on is
// global, reached through G(), so a test builds its windows, files and variables before it
// translates.
class TableArgumentsTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    // A fatal failure here keeps the test body from running. With an empty path, WriteLookupFile
    // would put f.txt in the current directory.
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    // Starts true so that a test can see a translator clear it.
    eqn_.OneUnknown = true;
    // The global points into the fixture object, so eqn_ has to live as long as anything that
    // translates. Tests read the result back through G().CurrentEqn.
    G().CurrentEqn = &eqn_;
  }

  // A table window of `kind` with one table per name, each with one column
  // per title ("name" CR "units" as the windows keep them).
  static void TableWindow(
      std::int32_t kind,
      const std::vector<std::pair<std::string, std::vector<std::string>>>&
          tables) {
    test::MakeTableWindow(kind, tables);
  }

  // Flow is column 3 of the first tab and column 1 of the second.
  static void LookupWindow() {
    // Two titles carry units after the CR. The tests look up plain 'Flow' and still expect column
    // 3, so the units must take no part in the comparison.
    TableWindow(kLookupKind, {{"Lookup 1", {"A", "B\r[m]", "Flow\r[kg/s]"}},
                              {"Lookup 2", {"Flow", "Head"}}});
  }

  static void ParametricWindow() {
    // T is column 1 and P is column 2; the expected '#1' and '#2' for this table rest on that
    // order.
    TableWindow(kParametricKind, {{"Table 1", {"T\rC", "P\rkPa"}}});
  }

  // Columns x, y, z of three rows.
  void WriteLookupFile() {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a translator opens it. Binary mode keeps the line ends as written. The columns x, y
    // and z are numbers 1, 2 and 3.
    std::ofstream(dir_.path() / "f.txt", std::ios::binary)
        << "-1 -3\nF1 x\nF1 y\nF1 z\n1 10 100\n2 20 200\n3 30 300\n";
  }

  // The call state of `text`, a call of `entry` at its start, as the
  // reader hands it over.
  static BuiltinCallRec CallOf(std::string& text,
                               const BuiltinFunctionRec& entry) {
    // The text must contain a parenthesis, and the first one is taken as the opening of the call;
    // nested calls come after it.
    const std::size_t open = text.find('(');
    // The record works on the caller's string, not on a copy: Translated returns that same string
    // after the translator has rewritten it. The string must therefore outlive the record.
    BuiltinCallRec call{.text = text,
                        .entry = entry,
                        .name_start = 0,
                        .open = open,
                        .count = 0,
                        .scan = {},
                        .sub_code = entry.SubCode,
                        .token = entry.Token};
    // The scan fills call.scan and gives the number of arguments as written, before any are
    // inserted.
    call.count = ScanCallArguments(text, open, false, nullptr, call.scan);
    EXPECT_EQ(G().ErrorNo, 0) << "scan of " << text;
    return call;
  }

  // The text of the built-in call `text` after its argument translator;
  // the call state's count is left in `call_count_`.
  std::string Translated(std::string text) {
    // Several tests translate many calls in a row. Without this, the error of one case would fail
    // the scan check in the next. Only ErrorNo is cleared; tests that check NextHelpContext reset
    // it themselves.
    G().ErrorNo = 0;
    const BuiltinFunctionRec* entry =
        FindBuiltinFunction(text.substr(0, text.find('(')), '(');
    EXPECT_NE(entry, nullptr) << text;
    // The EXPECT above does not stop the function, and an ASSERT cannot be used where a value is
    // returned, so this return guards the dereference below.
    if (!entry) return {};
    BuiltinCallRec call = CallOf(text, *entry);
    // The token picks the translator, so functions that share one token also share a translator.
    // The Lookup functions have more than one token and are gathered in the default branch.
    switch (entry->Token) {
      case kTokInterpolate:
        TranslateInterpolateCall(call);
        break;
      case kTokInterpolate2D:
        TranslateInterpolate2DCall(call);
        break;
      case kTokTableStatistics:
        TranslateTableStatCall(call);
        break;
      case kTokTableValue:
        TranslateTableValueCall(call);
        break;
      default:
        TranslateLookupCall(call);
        break;
    }
    // Taken after the translation, because the translators add arguments: Lookup(2,'Flow') goes in
    // with two and comes out with four.
    call_count_ = call.count;
    return text;
  }

  std::int32_t call_count_ = 0;
  EquationRec eqn_;
  TempDir dir_;
};

// One call and the text it must become. `expected` is a std::string because some cases build it
// from variable and string numbers found while the test runs.
struct RewriteCase {
  const char* name;
  const char* call;
  std::string expected;
};

// The rewritten list is table code, row, column and a flag. Window tabs get negative codes and the
// lookup file a positive one. A column known now becomes '#n' with flag 1, even when written as a
// plain number. A string variable also gets flag 1, while a numeric variable or expression gets 0
// and is left as it stands.
TEST_F(TableArgumentsTest, LookupNamesBecomeTableCodesAndColumnNumbers) {
  LookupWindow();
  WriteLookupFile();
  // Must be in the list before the cases run, since the constant's value is read during
  // translation: Pumps#$ gives 'Lookup 2', hence code -2, and Flow is column 1 there.
  ConstantRec pumps;
  pumps.Name = "Pumps#$";
  pumps.TextV[0] = "Lookup 2";
  G().ConstantList.push_back(pumps);
  const RewriteCase cases[] = {
      {"quoted tab and column", "Lookup('Lookup 1',2,'Flow')",
       "Lookup(" UM "1,2,'#3',1)"},
      {"columns of the named tab", "Lookup('Lookup 2',2,'Flow')",
       "Lookup(" UM "2,2,'#1',1)"},
      {"title compared in any case", "Lookup('Lookup 1',2,'FLOW')",
       "Lookup(" UM "1,2,'#3',1)"},
      {"#name is a column name", "Lookup('Lookup 1',2,#Flow)",
       "Lookup(" UM "1,2,'#3',1)"},
      {"omitted table is tab 1", "Lookup(2,3)", "Lookup(" UM "1,2,'#3',1)"},
      {"variable gives the number", "Lookup('Lookup 1',2,Col)",
       "Lookup(" UM "1,2,Col,0)"},
      {"expression gives the number", "Lookup('Lookup 1',2,1+k)",
       "Lookup(" UM "1,2,1+k,0)"},
      {"string variable gives the name", "Lookup('Lookup 1',2,C$)",
       "Lookup(" UM "1,2,C$,1)"},
      {"string constant names the tab", "Lookup(Pumps#$,1,'flow')",
       "Lookup(" UM "2,1,'#1',1)"},
      {"lookup file and its column", "Lookup('f.txt',2,'z')",
       "Lookup(1,2,'#3',1)"},
      {"LookupRow column is the second", "LookupRow('Lookup 1','Flow',5)",
       "LookupRow(" UM "1,'#3',1,5)"},
      {"LookupCol has no column argument", "LookupCol('Lookup 2',2,7.5)",
       "LookupCol(" UM "2,2,7.5)"},
      {"Lookup$ as Lookup", "Lookup$(1,'B')", "Lookup$(" UM "1,1,'#2',1)"},
  };
  for (const RewriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Translated(c.call), c.expected);
    EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  }
}

TEST_F(TableArgumentsTest, RewrittenCallStateCountsTheNewList) {
  LookupWindow();
  EXPECT_EQ(Translated("Lookup(2,'Flow')"), "Lookup(" UM "1,2,'#3',1)");
  // The count has to match the new text: table code -1, row 2, column '#3' and flag 1.
  EXPECT_EQ(call_count_, 4);
}

TEST_F(TableArgumentsTest, ParametricTableInLookupSearchesTheIntegralTable) {
  // The code -1501 reads the Integral table in the lookup functions; without
  // that window the name is left for the evaluator.
  ParametricWindow();
  // T is column 1 of the Parametric window, yet the name is expected back unchanged, which shows
  // that this window is not the one searched.
  EXPECT_EQ(Translated("Lookup('Parametric',1,'T')"),
            "Lookup(" UM "1501,1,'T',1)");
  EXPECT_EQ(G().ErrorNo, 0);
  // Only this window changes between the two calls. Its second column is x, a title the Parametric
  // window lacks, so '#2' can come from nowhere else.
  TableWindow(kIntegralKind, {{"Main", {"t", "x"}}});
  EXPECT_EQ(Translated("Lookup('Parametric',1,'x')"),
            "Lookup(" UM "1501,1,'#2',1)");
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(TableArgumentsTest, StringVariableTableIsCodedByItsNumber) {
  LookupWindow();
  // Set again just before the call, so that the false value at the end can only come from the
  // translation.
  G().CurrentEqn->OneUnknown = true;
  const std::string out = Translated("Lookup(T$,2,'Flow')");
  ASSERT_EQ(G().ErrorNo, 0);
  // The code of a table held in a string variable is 36001 plus the variable's number, so variable
  // 1 would give 36002. The number is asked for here rather than written as a literal.
  const std::int32_t n = GetVarNo("T$");
  ASSERT_GT(n, 0);
  // The table is known only at run time: the column name stays a name.
  EXPECT_EQ(out, "Lookup(" + std::to_string(36001 + n) + ",2,'Flow',1)");
  // An equation whose table depends on a string variable may no longer be treated as having one
  // unknown.
  EXPECT_FALSE(G().CurrentEqn->OneUnknown);
}

TEST_F(TableArgumentsTest, SubscriptOfTableVariableIsFixedNow) {
  LookupWindow();
  // Gives i its value before the call, because the subscript is worked out during translation:
  // T$[i] becomes the element T$[2], whose own number goes into the code.
  Translate("i = 2");
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_LT(Var("i")->InUse, 0) << "i = 2 sets i to a constant";
  const std::string out = Translated("Lookup(T$[i],1,'Flow')");
  ASSERT_EQ(G().ErrorNo, 0);
  const std::int32_t n = GetVarNo("T$[2]");
  ASSERT_GT(n, 0);
  EXPECT_EQ(out, "Lookup(" + std::to_string(36001 + n) + ",1,'Flow',1)");

  // The opposite case: k has never been given a value, so no element can be chosen and the call
  // ends in an error. The returned text is of no interest.
  Translated("Lookup(T$[k],1,'Flow')");
  EXPECT_EQ(G().ErrorNo, kErrBadSubscript) << "k has no value now";
}

TEST_F(TableArgumentsTest, InsideRoutinesTableVariablesAreLocals) {
  LookupWindow();
  // The routine must exist before CurrentRoutine selects it. Numbers in its chain start at 0 with
  // f, so x is 1, T$ is 2 and the code is 36001 + 2 = 36003.
  AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  // The chain is f, x and then the new local T$: its number is 2.
  EXPECT_EQ(Translated("Lookup(T$,1,2)"), "Lookup(36003,1,'#2',1)");
  EXPECT_EQ(G().ErrorNo, 0);
}

// The expected outcome of a failing call. A `help` of 0 means that the help number is not checked,
// and `args` may list fewer arguments than the message has.
struct ErrorCase {
  const char* name;
  const char* call;
  std::int32_t error;
  std::int32_t help;
  std::vector<std::string> args;  // the message arguments expected
};

// Uses only EXPECT checks, so a wrong error number does not hide a wrong help number or argument.
// It must run before the next translation, which resets ErrorNo.
void ExpectError(const ErrorCase& c) {
  SCOPED_TRACE(c.name);
  EXPECT_EQ(G().ErrorNo, c.error) << c.call;
  if (c.help != 0) {
    EXPECT_EQ(G().NextHelpContext, c.help);
  }
  // Compares just the listed arguments; an empty list checks none. The failure text counts them
  // from 1.
  for (std::size_t i = 0; i < c.args.size(); ++i)
    EXPECT_EQ(G().MessageArgs[i], c.args[i]) << "argument " << i + 1;
}

TEST_F(TableArgumentsTest, LookupErrors) {
  LookupWindow();
  // Each function has its own format error and help number for a wrong argument count. The
  // remaining cases have a valid count and fail on the column or on the table, and those that name
  // something expect that name back in the message.
  const ErrorCase cases[] = {
      {"four arguments", "Lookup(A,B,C,D)", kErrLookupFormat, 110, {}},
      {"LookupCol with one", "LookupCol(A)", kErrLookupColFormat, 111, {}},
      {"LookupRow with four",
       "LookupRow(A,B,C,D)",
       kErrLookupRowFormat,
       112,
       {}},
      {"column the tab lacks",
       "Lookup('Lookup 1',2,'Volume')",
       kErrColumnNotFound,
       0,
       {"Volume"}},
      {"empty column", "Lookup('Lookup 1',2,)", kErrColumnParameter, 0, {}},
      {"no such table",
       "Lookup('Nothing.txt',1,1)",
       kErrLookupNotFound,
       0,
       {"Nothing.txt"}},
  };
  for (const ErrorCase& c : cases) {
    // Translated does not clear the help number, so a value left by the previous case could
    // otherwise satisfy this one.
    G().NextHelpContext = 0;
    Translated(c.call);
    ExpectError(c);
  }
}

// No window is made here. Lookup on 'Parametric' keeps a name it cannot resolve, but Interpolate
// reads the Parametric window itself and reports an error when that window is absent.
TEST_F(TableArgumentsTest, ColumnNameNeedsItsTableWindow) {
  const ErrorCase cases[] = {
      {"no Lookup window",
       "Lookup(2,'Flow')",
       kErrTableMustExist,
       8,
       {"Lookup"}},
      {"no Parametric window",
       "Interpolate('Parametric','P','T',T=1)",
       kErrTableMustExist,
       6,
       {"Parametric"}},
  };
  for (const ErrorCase& c : cases) {
    G().NextHelpContext = 0;
    Translated(c.call);
    ExpectError(c);
  }
}

TEST_F(TableArgumentsTest, TableValueColumnCodes) {
  ParametricWindow();
  // C$ needs a value before its case is translated; the next test shows the error that an unset
  // string variable gives.
  Translate("C$ = 'P'");
  ASSERT_EQ(G().ErrorNo, 0);
  const std::int32_t c = GetVarNo("C$");
  ASSERT_GT(c, 0);
  // A column name is coded as 32766 plus its string number, so string 1 would give 32767. This
  // works as an expected value because storing an equal string again yields the same number. A
  // string variable is coded from 65532 instead, which keeps the two kinds apart. The table name
  // stays quoted, unlike in Lookup.
  const std::string t = std::to_string(32766 + StoreStringValue("T"));
  const RewriteCase cases[] = {
      {"quoted name", "TableValue('Table 1',2,'T')",
       "TableValue('Table 1',2," + t + ")"},
      {"#name", "TableValue('Table 1',2,#T)",
       "TableValue('Table 1',2," + t + ")"},
      {"string variable", "TableValue('Table 1',2,C$)",
       "TableValue('Table 1',2," + std::to_string(65532 + c) + ")"},
      {"number stays", "TableValue('Table 1',2,3)",
       "TableValue('Table 1',2,3)"},
  };
  for (const RewriteCase& r : cases) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Translated(r.call), r.expected);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(TableArgumentsTest, UnknownColumnVariableAsksForTheSecondPass) {
  ParametricWindow();
  // Cleared first, so that the true value checked below is known to come from this call.
  G().NeedSecondPass = false;
  Translated("TableValue('Table 1',2,D$)");
  ExpectError({"TableValue",
               "",
               kErrColumnIndicator,
               124,
               {"TableValue", "Parametric table"}});
  EXPECT_TRUE(G().NeedSecondPass);

  // Needed before the second call, whose help number 506 must not be confused with the 124 left by
  // the first.
  G().NextHelpContext = 0;
  Translated("StdDevLookup('Lookup 1',D$)");
  ExpectError({"StdDevLookup",
               "",
               kErrColumnIndicator,
               506,
               {"StdDevLookup", "Lookup Table"}});
}

// One argument is taken as the column and the table name is put in front; two arguments get rows 1
// to 999999; four are kept. SumLookup passes without a Lookup window, because the column is only
// stored as a string code and not searched for here.
TEST_F(TableArgumentsTest, TableStatisticsGetTheirDefaultRowRange) {
  ParametricWindow();
  const std::string t = std::to_string(32766 + StoreStringValue("T"));
  const std::string flow = std::to_string(32766 + StoreStringValue("Flow"));
  const RewriteCase cases[] = {
      {"quoted column", "SumParametric('Table 1','T')",
       "SumParametric('Table 1'," + t + ",1,999999)"},
      {"table left out", "AvgParametric('T')",
       "AvgParametric('Table 1'," + t + ",1,999999)"},
      {"rows given", "SumLookup('Lookup 1','Flow',2,5)",
       "SumLookup('Lookup 1'," + flow + ",2,5)"},
      {"column number stays", "MaxParametric('Table 1',2)",
       "MaxParametric('Table 1',2,1,999999)"},
  };
  for (const RewriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Translated(c.call), c.expected);
    EXPECT_EQ(G().ErrorNo, 0);
  }
}

TEST_F(TableArgumentsTest, InsertedTableNameClearsTheCountError) {
  ParametricWindow();
  std::string text = "SumParametric('T')";
  const BuiltinFunctionRec* entry = FindBuiltinFunction("SumParametric", '(');
  ASSERT_NE(entry, nullptr);
  // Must come before the error is set below, since CallOf expects ErrorNo to be 0 after its scan.
  BuiltinCallRec call = CallOf(text, *entry);
  // Imitates a caller that has already rejected the single argument. Once the translator has
  // inserted the table name the count is right, so it has to withdraw both the error and the help
  // number.
  G().ErrorNo = kErrFunctionArgCount;
  G().NextHelpContext = 421;
  TranslateTableStatCall(call);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().NextHelpContext, 0);
  // Table name, column code, first row and last row.
  EXPECT_EQ(call.count, 4);
}

TEST_F(TableArgumentsTest, StatisticsOfParametricTablesNeedTheWholeSystem) {
  // MaxLookup alone keeps the equation solvable for one unknown.
  ParametricWindow();
  Translated("SumParametric('Table 1','T')");
  EXPECT_FALSE(G().CurrentEqn->OneUnknown);
  // The first call cleared the flag. It is raised again so that the second check shows MaxLookup
  // leaving it alone.
  G().CurrentEqn->OneUnknown = true;
  Translated("MaxLookup('Lookup 1','Flow')");
  EXPECT_TRUE(G().CurrentEqn->OneUnknown);
}

// Three and five arguments fit none of the accepted forms. The message is composed in ErrorText
// with the function's name, so there are no message arguments to check.
TEST_F(TableArgumentsTest, TableStatisticArgumentCount) {
  Translated("SumParametric(x,y,z)");
  ExpectError({"three arguments", "", kErrFreeText, 421, {}});
  EXPECT_EQ(G().ErrorText, "Wrong number of arguments for SumParametric");
  Translated("MinLookup(a,b,c,d,e)");
  EXPECT_EQ(G().ErrorNo, kErrFreeText);
  EXPECT_EQ(G().ErrorText, "Wrong number of arguments for MinLookup");
}

// The result is table code, sought column, given column, direction and value. The name before '='
// decides the direction: with 'y','x' and x=2.5 the columns stay as '#2','#1' with 1, while y=3
// exchanges them to '#1','#2' with -1. Three arguments mean that the table was left out.
TEST_F(TableArgumentsTest, InterpolateColumnsAndDirection) {
  WriteLookupFile();
  LookupWindow();
  ParametricWindow();
  const RewriteCase cases[] = {
      {"given the independent column", "Interpolate('f.txt','y','x',x=2.5)",
       "Interpolate(1,'#2','#1',1,2.5)"},
      {"given the dependent column: exchanged",
       "Interpolate('f.txt','y','x',y=3)",
       "Interpolate(1,'#1','#2'," UM "1,3)"},
      {"given name in any case", "Interpolate1('f.txt','y','x',X=2)",
       "Interpolate1(1,'#2','#1',1,2)"},
      {"unquoted names are column names", "Differentiate('f.txt',z,x,x=a+1)",
       "Differentiate(1,'#3','#1',1,a+1)"},
      {"table left out: tab 1", "Interpolate('Flow',A,A=2)",
       "Interpolate(" UM "1,'#3','#1',1,2)"},
      {"Parametric table", "Interpolate2('Parametric','P','T',T=300)",
       "Interpolate2(" UM "1501,'#2','#1',1,300)"},
  };
  for (const RewriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Translated(c.call), c.expected);
    EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  }
}

TEST_F(TableArgumentsTest, InterpolateErrors) {
  WriteLookupFile();
  // The message names the function family, so Differentiate2 is reported as Differentiate, with
  // help 186 instead of 183. For a given name that fits neither column, the arguments are the
  // third argument's column, the second's, the function and the name found.
  const ErrorCase cases[] = {
      {"given neither column",
       "Interpolate('f.txt','y','x',z=3)",
       kErrIndependentVariable,
       183,
       {"x", "y", "Interpolate", "z"}},
      {"Differentiate names itself",
       "Differentiate2('f.txt','y','x',z=3)",
       kErrIndependentVariable,
       186,
       {"x", "y", "Differentiate", "z"}},
      {"given value without a name",
       "Interpolate('f.txt','y','x',3)",
       kErrFunctionFormat,
       183,
       {"Interpolate"}},
      {"two arguments",
       "Differentiate('y','x')",
       kErrFunctionFormat,
       186,
       {"Differentiate"}},
      {"column number where a name is due",
       "Interpolate('f.txt',2,'x',x=1)",
       kErrColumnNameExpected,
       0,
       {}},
      {"column the file lacks",
       "Interpolate('f.txt','y','w',w=1)",
       kErrColumnNotFound,
       0,
       {"w"}},
  };
  for (const ErrorCase& c : cases) {
    G().NextHelpContext = 0;
    Translated(c.call);
    ExpectError(c);
  }
}

// The columns cannot be looked up while the table is unknown, so they stay plain names without
// '#'. The direction can still be settled now by comparing names: x is the second one, which gives
// 1.
TEST_F(TableArgumentsTest, InterpolateTableInStringVariable) {
  const std::string out = Translated("Interpolate(F$,'y','x',x=3)");
  ASSERT_EQ(G().ErrorNo, 0);
  const std::int32_t n = GetVarNo("F$");
  ASSERT_GT(n, 0);
  EXPECT_EQ(out, "Interpolate(" + std::to_string(36001 + n) + ",'y','x',1,3)");
  EXPECT_FALSE(G().CurrentEqn->OneUnknown);
}

// After the three columns come two numbers telling which columns are given, then their two values,
// then N. With z=5, X=4 and 8 this becomes 3,1,5,4,8: the order of writing is kept and case is
// ignored. With six arguments N is filled in as -16.
TEST_F(TableArgumentsTest, Interpolate2DColumnsAndGivenValues) {
  WriteLookupFile();
  const RewriteCase cases[] = {
      {"six arguments get N = -16",
       "Interpolate2D('f.txt','x','y','z',x=1,y=2)",
       "Interpolate2D(1,'#1','#2','#3',1,2,1,2," UM "16)"},
      {"given columns in any order",
       "Interpolate2D('f.txt','x','y','z',z=5,X=4,8)",
       "Interpolate2D(1,'#1','#2','#3',3,1,5,4,8)"},
  };
  for (const RewriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Translated(c.call), c.expected);
    EXPECT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  }
}

TEST_F(TableArgumentsTest, Interpolate2DErrors) {
  WriteLookupFile();
  // Two equal names among the three columns are enough for the column name error. A given name
  // that matches no column is reported together with all three column names, packed into two
  // message arguments.
  const ErrorCase cases[] = {
      {"same given name twice",
       "Interpolate2D('f.txt','x','y','z',x=1,x=2)",
       kErrColumnUsedTwice,
       0,
       {"x", "Interpolate2D"}},
      {"three equal columns",
       "Interpolate2D('f.txt','x','x','z',x=1,z=2)",
       kErrThreeColumnNames,
       399,
       {"Interpolate2D"}},
      {"given name not a column",
       "Interpolate2D('f.txt','x','y','z',w=1,y=2)",
       kErrIndependentVariable,
       0,
       {"y, x", "z", "Interpolate2D", "w"}},
      {"five arguments",
       "Interpolate2D('f.txt','x','y','z',x=1)",
       kErrFunctionArgCount,
       399,
       {"Interpolate2D", "6 or 7"}},
      {"given value without a name",
       "Interpolate2D('f.txt','x','y','z',1,y=2)",
       kErrFunctionFormat,
       399,
       {"Interpolate2D"}},
  };
  for (const ErrorCase& c : cases) {
    G().NextHelpContext = 0;
    Translated(c.call);
    ExpectError(c);
  }
}

// Whole statements through the built-in reader: the statement's text after
// the reader's pass over the call, and its translation. Expected tokens are
// hand translations: "-2, n" is variable n, "-1" pushes the next constant,
// "-5" a string constant, 10 negates, 4 is the argument separator and the
// function token follows its closing parenthesis.
struct StatementCase {
  const char* name;
  const char* statement;
  // The first place where this name occurs in the rewritten statement is where reading starts.
  const char* at;  // the name of the call
  std::string call_text;
  std::vector<std::int32_t> tokens;
  std::vector<Real> constants;
};

// Stands for 32766 + the string number of "T" in a case's expected text
// and constants, which a fresh document gives anew.
constexpr const char* kColumnTText = "<T>";
// Negative so that it cannot clash with a real entry: constants are stored without sign and
// negated by token 10, so the lists hold positive numbers. It is a whole number, so the comparison
// with == is exact.
constexpr Real kColumnT = -32766.0L;

TEST_F(TableArgumentsTest, StatementsThroughTheBuiltinReader) {
  // clang-format off
  const StatementCase cases[] = {
      // The sub-code 1 (LOOKUP) goes in front of the table code -1.
      {"Lookup with tab and column names",
       "x = Lookup('Lookup 1', 2, 'Flow')", "Lookup",
       "(x)=(" T_LOOKUP "(1," UM "1,2,'#3',1))" EM,
       {-2, 1, -1, -1, 10, 4, -1, 4, -5, 4, -1, 4, 244, 7}, {1, 1, 2, 1}},
      {"LookupRow on tab 1 by column number", "r = LookupRow(2, 5)",
       "LookupRow", "(r)=(" T_LOOKUPROW "(1," UM "1,'#2',1,5))" EM,
       {-2, 1, -1, -1, 10, 4, -5, 4, -1, 4, -1, 4, 246, 7}, {1, 1, 1, 5}},
      {"SumParametric with its default rows",
       "s = SumParametric('Table 1', 'T')", "SumParametric",
       "(s)=(" T_STATISTIC "(1,'Table 1',<T>,1,999999))" EM,
       {-2, 1, -1, -5, 4, -1, 4, -1, 4, -1, 4, 243, 7},
       {1, kColumnT, 1, 999999}},
      {"TableValue of a named column", "v = TableValue('Table 1', 2, 'T')",
       "TableValue", "(v)=(" T_TABLEVALUE "('Table 1',2,<T>))" EM,
       {-2, 1, -5, -1, 4, -1, 4, 252, 7}, {2, kColumnT}},
      // Given y, the x column is sought: the columns change places and the
      // direction is -1. INTERPOLATE is sub-code 3.
      {"Interpolate given its result column",
       "y = Interpolate('f.txt', 'y', 'x', y=3)", "Interpolate",
       "(y)=(" T_INTERPOLATE "(3,1,'#1','#2'," UM "1,3))" EM,
       {-2, 1, -1, -1, 4, -5, 4, -5, 4, -1, 10, 4, -1, 4, 241, 7},
       {3, 1, 1, 3}},
      {"Interpolate2D with its default N",
       "z = Interpolate2D('f.txt', 'x', 'y', 'z', x=1.5, y=2.5)",
       "Interpolate2D",
       "(z)=(" T_INTERPOLATE2D "(1,1,'#1','#2','#3',1,2,1.5,2.5," UM "16))" EM,
       {-2, 1, -1, -1, 4, -5, 4, -5, 4, -5, 4, -1, 4, -1, 4, -1, 4, -1, 4,
        -1, 10, 4, 242, 7},
       {1, 1, 1, 2, 1.5L, 2.5L, 16}},
  };
  // clang-format on
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case new variable numbers, which is why every token list can begin with variable
    // 1. The working folder and both windows are set up again after it.
    FreshDocument();
    G().WorkingFolder = dir_.path();
    LookupWindow();
    ParametricWindow();
    WriteLookupFile();
    // Has to follow FreshDocument, because the string number belongs to the new document.
    const std::int32_t column_t = 32766 + StoreStringValue("T");
    std::string call_text = c.call_text;
    // Replaces the three characters of the placeholder, at its first occurrence only.
    if (const std::size_t at = call_text.find(kColumnTText);
        at != std::string::npos)
      call_text.replace(at, 3, std::to_string(column_t));
    // A copy, because the cases are const and the placeholder has to be replaced by this
    // document's number.
    std::vector<Real> constants = c.constants;
    for (Real& v : constants)
      if (v == kColumnT) v = column_t;

    std::string text = Rewritten(c.statement);
    ASSERT_FALSE(text.empty());
    // The reader is called directly here, so an equation record is set up for it first.
    ASSERT_FALSE(NewEquationRec("call text", 1));
    std::size_t next = text.find(c.at);
    ASSERT_NE(next, std::string::npos);
    // Rewrites the call in place: the name becomes its token character and, for functions that
    // have one, the sub-code goes in front of the arguments.
    ReadIdentifier(text, next);
    ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    EXPECT_EQ(text, call_text);

    // Starts over from the original statement, so the tokens come from a full translation and not
    // from the text read above.
    Translate(c.statement);
    ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    EXPECT_EQ(Tokens(), c.tokens) << TokenText(Tokens());
    // Constants are listed in the order their -1 tokens take them. For the Lookup case that is
    // sub-code 1, table 1 (negated by token 10), row 2 and flag 1.
    EXPECT_EQ(G().CurrentEqn->ConArray, constants);
  }
}

// The same failures as in the direct tests, now raised inside a whole statement: error number,
// help number and arguments must reach the caller unchanged by the reader.
TEST_F(TableArgumentsTest, StatementErrorsThroughTheBuiltinReader) {
  WriteLookupFile();
  const ErrorCase cases[] = {
      {"Lookup without its window",
       "x = Lookup(2, 'Flow')",
       kErrTableMustExist,
       8,
       {"Lookup"}},
      {"Interpolate given neither column",
       "y = Interpolate('f.txt', 'y', 'x', z=3)",
       kErrIndependentVariable,
       183,
       {"x", "y", "Interpolate", "z"}},
  };
  for (const ErrorCase& c : cases) {
    G().NextHelpContext = 0;
    // Here `call` holds a complete statement, so it goes to Translate and not to Translated.
    Translate(c.call);
    ExpectError(c);
  }
}

}  // namespace
}  // namespace kyv

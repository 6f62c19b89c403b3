// CliRoundTripTest.cpp - each document kind that kyv-cli's --save-as
// writes, read back by kyv-cli, solves as the document it was written
// from: the same values, strings and units. What a kind cannot hold is
// named by a warning of the save instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

VariableRec& NewVariable(const char* name) {
  AddVariable(name);
  return *DocumentState().MainBlock->Variable.back();
}

// Radians, a guess and units of the variable information: x^2 = 4 from the
// guess -3 ends at the root -2; sin(pi/6) = 0.5 in radians; L is 3 ft, so
// A = L^2 = 9 ft^2. T has the units its equation gives it.
void SetUnitsAndGuess() {
  SettingsState().UnitInfo.Trig = Radians;
  DocumentState().MainBlock->UnitInfo.Trig = Radians;
  NewVariable("x").Guess = -3.0L;
  for (const auto& [name, units] : {std::pair{"L", "ft"}, {"A", "ft^2"}}) {
    VariableRec& v = NewVariable(name);
    v.Units = units;
    v.AutoSetUnits = false;
  }
}

// Table 1 with the columns u = 1, 2, 3 and w = 10, 20, 30, all entered:
// the value in row 2 of column 2 is 20, the sum of w is 60.
void SetParametricTable() {
  DocumentArea& d = DocumentState();
  NewVariable("u");
  NewVariable("w");
  TableData().TableNR[kParametricKind] = 3;
  TableData().TableNC[kParametricKind] = 2;
  d.ParametricColumnVars = {GetVarNo("u"), GetVarNo("w")};
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  MultipleTableRec& table = *CurrentTableOf(form);
  table.Links[0]->Data = {1.0L, 2.0L, 3.0L, 0.0L};
  table.Links[1]->Data = {10.0L, 20.0L, 30.0L, 0.0L};
  for (const auto& link : table.Links) link->TableConst = {true, true, true};
  form.TableName() = "Table 1";
  MultipleTableRefresh(form);
}

// The Lookup table Props of rows (1, 10) and (2, 20): row 2 of column 2
// holds 20.
void SetLookupTable() {
  TableDataArea& d = TableData();
  d.TableNR[kLookupKind] = 2;
  d.TableNC[kLookupKind] = 2;
  TableFormRec& form = *CreateTableWindow(kLookupKind);
  MultipleTableRec& table = *CurrentTableOf(form);
  table.Links[0]->Data = {1.0L, 2.0L, 0.0L};
  table.Links[1]->Data = {10.0L, 20.0L, 0.0L};
  form.TableName() = "Props";
  MultipleTableRefresh(form);
}

struct RoundTripDocument {
  const char* file;  // its name without extension
  const char* equations;
  void (*set)();  // what the text does not say; null when nothing
  // Solution lines worked out by hand, "name=value [units]".
  std::vector<const char*> lines;
};

// 'Hello world' has 11 characters; 1 + 4 + 9 + 16 = 30; sqrt(9) = 3 and
// 10 halved twice is 2.5; 3^2 + 1 = 10, 5 + 2 = 7 and 5 - 2 = 3.
const RoundTripDocument kDocuments[] = {
    {"strings",
     "a$ = 'Hello'\nb$ = CONCAT$(a$, ' world')\nn = STRINGLEN(b$)\n",
     nullptr,
     {"a$=Hello", "b$=Hello world", "n=11"}},
    {"arrays",
     "DUPLICATE i=1,4\n  x[i] = i^2\nEND\ns = SUM(x[i], i=1,4)\n",
     nullptr,
     {"s=30", "x[4]=16"}},
    {"blocks",
     "SUBPROGRAM sq(a : x)\n  x^2 = a\nEND\nMODULE half(a : b)\n"
     "  b = a / 2\nEND\nCALL sq(9 : y)\nCALL half(10 : p)\n"
     "CALL half(p : q)\n",
     nullptr,
     {"y=3", "p=5", "q=2.5"}},
    {"routines",
     "FUNCTION f(x)\n  f := x^2 + 1\nEND\nPROCEDURE st(a, b : sm, df)\n"
     "  sm := a + b\n  df := a - b\nEND\nz = f(3)\nCALL st(5, 2 : s, d)\n",
     nullptr,
     {"z=10", "s=7", "d=3"}},
    {"units",
     "x^2 = 4\ny = sin(pi/6)\nL = 3\nA = L^2\nT = 25 [C]\n",
     SetUnitsAndGuess,
     {"x=-2", "y=0.5", "L=3 [ft]", "A=9 [ft^2]", "T=25 [C]"}},
    {"table",
     "v = TableValue('Table 1', 2, 2)\nt = SumParametric('Table 1', 'w', "
     "1, 3)\n",
     SetParametricTable,
     {"v=20", "t=60"}},
    {"lookup", "v = Lookup('Props', 2, 2)\n", SetLookupTable, {"v=20"}},
};

// The parts of a document that a kind cannot hold, as the save's warning
// lists them.
struct Lost {
  const char* file;
  const char* parts;
};

constexpr char kSettings[] = "unit settings and stop criteria";
constexpr char kSettingsAndVariables[] =
    "unit settings and stop criteria; the variables' guesses, limits, units "
    "and formats";
constexpr char kTables[] = "Parametric and Lookup tables";
// Read back, the tables take the names a new table gets: equations that
// name them stop with error 354.
constexpr char kTableNames[] = "the names of the Parametric and Lookup tables";

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

class CliRoundTrip : public CliDocumentFixture {
 protected:
  // Saves `doc` as the binary document <file>.KYV of Dir().
  std::filesystem::path SaveOriginal(const RoundTripDocument& doc) {
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    RegisterTableFileWindowActions();
    SetBuiltInDefaultSettings();
    SetDefaultPreferences();
    ResetDocument();
    // The main program starts in the default units, as at program start.
    DocumentState().MainBlock->UnitInfo = SettingsState().UnitInfo;
    SettingsState().WorkingFolder = Dir();
    SettingsState().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    WindowLinks().EquationsText.Text = doc.equations;
    if (doc.set) doc.set();
    const std::filesystem::path path = Dir() / (std::string(doc.file) + ".KYV");
    EXPECT_TRUE(SaveDocument(path.string(), /*compatible=*/false,
                             /*auto_save=*/false));
    return path;
  }

  // Every document solves to its lines; saved as `ext` and read back, it
  // solves the same, except that a document in `lost` is saved with the
  // warning that names its parts left out; no other save warns.
  void ExpectRoundTrips(const std::string& ext, const std::vector<Lost>& lost) {
    ASSERT_FALSE(Dir().empty());
    for (const RoundTripDocument& doc : kDocuments) {
      SCOPED_TRACE(std::string(doc.file) + ext);
      const std::filesystem::path original = SaveOriginal(doc);
      const CliResult first = RunKyvCli({original.string()}, Dir());
      ASSERT_EQ(first.status, kSolved) << first.err;
      for (const char* line : doc.lines)
        EXPECT_TRUE(HasLine(first.out, line)) << line << "\n" << first.out;

      const std::string name = std::string(doc.file) + "-again" + ext;
      const std::filesystem::path again = Dir() / name;
      const CliResult save =
          RunKyvCli({"--save-as=" + again.string(), original.string()}, Dir());
      ASSERT_EQ(save.status, kSolved) << save.err;
      const Lost* loses = nullptr;
      for (const Lost& l : lost) {
        if (std::string(l.file) == doc.file) loses = &l;
      }
      if (loses) {
        EXPECT_TRUE(HasLine(save.err, "Warning: " + name +
                                          " keeps only part of a document; "
                                          "not saved in it: " +
                                          loses->parts + "."))
            << save.err;
        continue;
      }
      EXPECT_EQ(save.err.find("Warning: "), std::string::npos) << save.err;
      const CliResult back = RunKyvCli({again.string()}, Dir());
      EXPECT_EQ(back.status, kSolved) << back.err;
      EXPECT_EQ(back.out, first.out);
    }
  }
};

TEST_F(CliRoundTrip, BinaryDocumentKeepsEverything) {
  ExpectRoundTrips(".KYV", {});
}

TEST_F(CliRoundTrip, ZippedDocumentKeepsEverything) {
  ExpectRoundTrips(".KYZ", {});
}

// The exchange text holds the equations and the main program's variables
// with their guesses, limits, units and formats: no unit settings, no
// tables, no variables of subprograms and modules.
TEST_F(CliRoundTrip, ExchangeTextKeepsEquationsAndVariables) {
  ExpectRoundTrips(
      ".KYV_", {{"units", kSettings}, {"table", kTables}, {"lookup", kTables}});
}

// The text export holds the settings, the equations, the main program's
// variables and the Parametric and Lookup tables on show, but not their
// names.
TEST_F(CliRoundTrip, TextExportKeepsSettingsVariablesAndTables) {
  ExpectRoundTrips(".XPT", {{"lookup", kTableNames}});
}

// A library holds the equations and the subprograms and modules with
// their variables, as the plain text holds the equations alone.
TEST_F(CliRoundTrip, LibraryKeepsEquationsAndBlocks) {
  ExpectRoundTrips(".LIB", {{"units", kSettingsAndVariables},
                            {"table", kTables},
                            {"lookup", kTables}});
}

TEST_F(CliRoundTrip, PlainTextKeepsTheEquations) {
  ExpectRoundTrips(".txt", {{"units", kSettingsAndVariables},
                            {"table", kTables},
                            {"lookup", kTables}});
}

}  // namespace
}  // namespace kyv

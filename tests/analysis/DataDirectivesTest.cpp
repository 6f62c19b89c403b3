// DataDirectivesTest.cpp - the directives that move data between the
// equations, files, the clipboard and Lookup tables: $OPENLOOKUP (loading
// once, reloading a changed file, the file chooser and the chosen name
// written back), $IMPORT, $EXPORT over the runs of a table calculation
// and its options, $COPYTOLOOKUP, $SAVETABLE and $SAVELOOKUP, and the
// consent that writes outside the document's folder need.
#include "analysis/DataDirectives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/DirectiveFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Cp1252.h"
#include "tables/SaveTableDialog.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Three rows of x, y = 2x and z = 2x^2 in the program's own text form.
constexpr const char* kTableText =
    "-1 -3\nF2 x\nF2 y\nF2 z\n1 2 2\n2 4 8\n3 6 18\n";

class DataDirectivesTest : public DirectiveTest {
 protected:
  void SetUp() override {
    DirectiveTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    G().DocumentFileName = (dir_.path() / "doc.txt").string();
  }

  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path file = dir_.path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(dir_.path() / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::vector<std::unique_ptr<MultipleTableRec>>& Tables() {
    return G().TableLists[kLookupKind];
  }

  // Cell (row, col), both from 1, of the Lookup table named `name`.
  static Real Cell(const std::string& name, int row, int col) {
    const std::int32_t id = LookupTableId(name);
    if (id == 0) return -1e30L;
    const MultipleTableRec& table = *Tables()[id - 1];
    return table.Links.at(col - 1)->Data.at(row - 1);
  }

  static void SetValue(const std::string& name, Real value) {
    G().CurrentBlock = G().MainBlock;
    G().MainBlock->Variable[GetVarNo(name) - 1]->Value = value;
  }

  // The Equations text after the compile's edits, made in their order.
  static std::string EditedText(std::string text) {
    for (const EditorTextEdit& edit : G().EditorEdits) {
      text.replace(static_cast<std::size_t>(edit.Start),
                   static_cast<std::size_t>(edit.Length), edit.Text);
    }
    return text;
  }

  std::string Quoted(const fs::path& file) const {
    return "'" + Utf8ToCp1252(file.string()) + "'";
  }

  TempDir dir_;
};

// The fields of a line, split at `separator`, read as numbers.
std::vector<double> Numbers(const std::string& line, char separator) {
  std::vector<double> numbers;
  std::stringstream fields(line);
  std::string field;
  while (std::getline(fields, field, separator))
    numbers.push_back(std::strtod(field.c_str(), nullptr));
  return numbers;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A file already loaded and unchanged is not read again: a cell changed
// in the table survives the next compile. After the file is saved again
// the next compile replaces the table with the new contents.
TEST_F(DataDirectivesTest, OpenLookupReloadsOnlyAChangedFile) {
  const fs::path file = Write("data.txt", kTableText);
  const std::string doc = "$OPENLOOKUP 'data.txt' T$\nn = 1\n";
  Solve(doc);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  ASSERT_EQ(Tables().size(), 1u);
  EXPECT_EQ(Tables()[0]->Name, "data");
  EXPECT_EQ(Cell("data", 3, 3), 18.0L);
  Tables()[0]->Links[2]->Data[2] = 99.0L;

  Solve(doc);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  ASSERT_EQ(Tables().size(), 1u);
  EXPECT_EQ(Cell("data", 3, 3), 99.0L);

  Write("data.txt", "-1 -1\nF2 x\n5\n6\n7\n8\n");
  fs::last_write_time(file,
                      fs::last_write_time(file) + std::chrono::seconds(5));
  Solve(doc);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  ASSERT_EQ(Tables().size(), 1u);
  EXPECT_EQ(Tables()[0]->NR, 4);
  EXPECT_EQ(Tables()[0]->NC, 1);
  EXPECT_EQ(Cell("data", 4, 1), 8.0L);
  EXPECT_EQ(Value("n"), 1.0L);
}

// Two directives that leave the file to the user each get their own
// choice written over their own "?" (a type hint included), in quotes;
// the rest of each line stays. The dialog preselects the hinted type.
TEST_F(DataDirectivesTest, ChosenFilesReplaceOnlyTheirOwnQuestionMark) {
  const fs::path first = Write("first.txt", kTableText);
  const fs::path second = Write("second.csv", "1,2\n3,4\n");
  services().chosen_files = {first, second};
  const std::string doc =
      "$OPENLOOKUP ?\nn = 1\n$OPENLOOKUP ?.CSV T$ {second}\n";
  Solve(doc);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  ASSERT_EQ(services().file_dialogs.size(), 2u);
  EXPECT_EQ(services().file_dialogs[0].title, "Open Lookup File");
  EXPECT_EQ(services().file_dialogs[0].filter_index, 4);
  EXPECT_EQ(services().file_dialogs[1].filter_index, 3);
  EXPECT_EQ(EditedText(doc), "$OPENLOOKUP " + Quoted(first) +
                                 "\nn = 1\n$OPENLOOKUP " + Quoted(second) +
                                 " T$ {second}\n");
  EXPECT_EQ(Tables().size(), 2u);
  EXPECT_NE(LookupTableId("first"), 0);
  EXPECT_NE(LookupTableId("second"), 0);
}

// A file that is not found may be looked for: the chosen name takes the
// place of the written one, inside one pair of quotes.
TEST_F(DataDirectivesTest, BrowsedFileReplacesTheMissingName) {
  const fs::path found = Write("found.txt", kTableText);
  services().answers = {kResultYes};
  services().chosen_files = {found};
  const std::string doc = "$OPENLOOKUP 'gone.txt' T$\nn = 1\n";
  Solve(doc);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  ASSERT_EQ(services().file_dialogs.size(), 1u);
  EXPECT_EQ(services().file_dialogs[0].file_name, "gone.txt");
  EXPECT_TRUE(
      services().file_dialogs[0].filters.starts_with("Text files (.TXT)|"));
  EXPECT_EQ(EditedText(doc),
            "$OPENLOOKUP " + Quoted(found) + " T$\nn = 1\n");
  EXPECT_NE(LookupTableId("found"), 0);
}

// Values are taken token by token and line by line; /SKIPLINE drops lines
// of a file first. The imported values are known to the equations.
TEST_F(DataDirectivesTest, ImportReadsValuesAfterSkippedLines) {
  struct Case {
    const char* name;
    const char* directive;
    const char* clipboard;
  };
  const Case cases[] = {
      {"file", "$IMPORT 'in.txt' a b c", nullptr},
      {"skipped lines", "$IMPORT 'head.txt' /SKIPLINE=2 a b c", nullptr},
      {"clipboard", "$IMPORT CLIPBOARD a b c", "1 2\r\n3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Write("in.txt", "1 2\n3\n");
    Write("head.txt", "a b c\n99 98\n1 2\n3\n");
    if (c.clipboard) services().clipboard = c.clipboard;
    Solve(std::string(c.directive) + "\nd = a + 10*b + 100*c\n");
    ASSERT_TRUE(G().CalcDone) << Boxes();
    EXPECT_EQ(Value("a"), 1.0L);
    EXPECT_EQ(Value("b"), 2.0L);
    EXPECT_EQ(Value("d"), 321.0L);
  }
  // A fourth variable finds no value left.
  SetUp();
  Write("in.txt", "1 2\n3\n");
  EXPECT_TRUE(Directive("$IMPORT 'in.txt' a b c e"));
  EXPECT_EQ(G().ErrorNo, kErrEndOfData);
  EXPECT_EQ(Value("c"), 3.0L);
}

// Over the runs of a table calculation a new .TXT file gets its header
// (-1, minus the number of variables, one line of format code, name and
// units each) and then one line per run; a later calculation starts it
// anew. A request with /F writes only in the last run.
TEST_F(DataDirectivesTest, ExportWritesTheHeaderAndOneLinePerRun) {
  Solve("x = 2\ny = 3*x\n$EXPORT 'runs.txt' x y\n$EXPORT /F 'last.csv' x y\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  G().TableRunFirst = 1;
  G().TableRunLast = 3;
  for (int run = 1; run <= 3; ++run) {
    SetValue("x", run);
    SetValue("y", 3.0L * run);
    RunExportRequests(run);
    ASSERT_EQ(G().ErrorNo, 0);
    if (run < 3) {
      EXPECT_FALSE(fs::exists(dir_.path() / "last.csv"));
    }
  }
  std::vector<std::string> lines = Lines(Read("runs.txt"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "-1 -2");
  // The production default display is automatic with 3 digits.
  EXPECT_EQ(lines[1], "A3 x ");
  EXPECT_EQ(lines[2], "A3 y ");
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(Numbers(lines[2 + run], '\t'),
              (std::vector<double>{1.0 * run, 3.0 * run}));
  }
  lines = Lines(Read("last.csv"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Numbers(lines[0], ','), (std::vector<double>{3.0, 9.0}));

  // The first run of the next table calculation rewrites the file.
  SetValue("x", 7.0L);
  RunExportRequests(1);
  lines = Lines(Read("runs.txt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Numbers(lines[3], '\t'), (std::vector<double>{7.0, 9.0}));
}

// Options count only as words of their own outside quotes, before or
// after the file: the letters of a path are never options. x = 2.5 is
// written with 8 decimals in scientific form; .CSV separates by commas
// and has no header; a string is quoted unless /Q, /N ends a line after
// each value, /A appends.
TEST_F(DataDirectivesTest, ExportOptionsStandApartFromTheFileName) {
  struct Case {
    const char* name;
    const char* directive;
    const char* file;
    const char* want;
  };
  const Case cases[] = {
      {"letters of the path", "$EXPORT 'sub/dd/cc/nn/x.csv' x s$",
       "sub/dd/cc/nn/x.csv", "2.50000000E+00,'hi'\n"},
      {"options after the file", "$EXPORT 'a.csv' /N/Q x s$", "a.csv",
       "2.50000000E+00\nhi\n"},
      {"options before the file", "$EXPORT /Q /n 'b.csv' x s$", "b.csv",
       "2.50000000E+00\nhi\n"},
      {"a quoted item is text", "$EXPORT 'c.csv' x '/N'", "c.csv",
       "2.50000000E+00,'/N'\n"},
      {"append", "$EXPORT /A 'old.csv' x", "old.csv", "old\n2.50000000E+00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs::create_directories(dir_.path() / "sub/dd/cc/nn");
    Write("old.csv", "old\n");
    Solve(std::string("x = 2.5\ns$ = 'hi'\n") + c.directive + "\n");
    ASSERT_TRUE(G().CalcDone) << Boxes();
    RunExportRequests(0);
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Read(c.file), c.want);
  }
}

// A write outside the document's folder needs consent; the document
// itself is never written, consent or not. Without consent an appending
// $EXPORT leaves the file as it was, and $SAVELOOKUP shows why it wrote
// nothing.
TEST_F(DataDirectivesTest, WritesOutsideTheFolderNeedConsent) {
  TempDir outside;
  ASSERT_FALSE(outside.path().empty());
  const fs::path profile = outside.path() / "profile";
  std::ofstream(profile, std::ios::binary) << "keep\n";
  Write("doc.txt", "x = 2\n");
  Write("data.txt", kTableText);
  const std::string doc = "$OPENLOOKUP 'data.txt'\nx = 2\n$EXPORT /A " +
                          Quoted(profile) + " x\n$SAVELOOKUP 'data' " +
                          Quoted(outside.path() / "copy.lkt") + "\n";
  G().OutsideWrites = OutsideWritePolicy::Refuse;
  Solve(doc);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  RunExportRequests(0);
  EXPECT_EQ(G().ErrorNo, kErrOutsideWriteRefused);
  EXPECT_EQ(G().MessageArgs[0], Utf8ToCp1252(profile.string()));
  G().ErrorNo = 0;
  RunSaveTableRequests(0);
  ASSERT_FALSE(services().boxes.empty());
  EXPECT_TRUE(services().boxes.back().text.starts_with(
      "The file " + Utf8ToCp1252((outside.path() / "copy.lkt").string()) +
      " was not written"))
      << Boxes();
  std::ifstream in(profile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep\n");
  EXPECT_FALSE(fs::exists(outside.path() / "copy.lkt"));

  G().OutsideWrites = OutsideWritePolicy::Allow;
  G().ErrorNo = 0;
  RunSaveTableRequests(0);
  EXPECT_TRUE(fs::exists(outside.path() / "copy.lkt"));
  Solve("x = 2\n$EXPORT 'doc.txt' x\n");
  RunExportRequests(0);
  EXPECT_EQ(G().ErrorNo, kErrWriteTargetRefused);
  EXPECT_EQ(Read("doc.txt"), "x = 2\n");
}

// /T makes a 50-row table whose first column takes the name; a missing
// column is added behind the others, and a row past the end adds 20 rows.
// The directive's names are read in upper case.
TEST_F(DataDirectivesTest, CopyToLookupMakesTheTableAndColumn) {
  Solve("x = 3\ny = 4\n$COPYTOLOOKUP /T 'Made' 'c' 1 x y\n"
        "$COPYTOLOOKUP /T 'Made' 'd' 50 y x\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  RunCopyToLookupRequests();
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_EQ(Tables().size(), 1u);
  const MultipleTableRec& table = *Tables()[0];
  EXPECT_EQ(table.Name, "MADE");
  EXPECT_EQ(table.NR, 70);
  ASSERT_EQ(table.NC, 2);
  EXPECT_EQ(table.Links[0]->Title, "C");
  EXPECT_EQ(table.Links[1]->Title, "D");
  EXPECT_EQ(Cell("Made", 1, 1), 3.0L);
  EXPECT_EQ(Cell("Made", 2, 1), 4.0L);
  EXPECT_EQ(Cell("Made", 50, 2), 4.0L);
  EXPECT_EQ(Cell("Made", 51, 2), 3.0L);

  // Without an option a missing column is an error.
  Solve("x = 3\n$COPYTOLOOKUP 'Made' 'e' 1 x\n");
  RunCopyToLookupRequests();
  EXPECT_EQ(G().ErrorNo, kErrColumnNameExpected);
}

// A subprogram's $EXPORT, $COPYTOLOOKUP and $SAVELOOKUP run after the
// main program's solve and read the subprogram's own names: the table
// name t$, the row r, the values zz and b and the file name f$, never the
// main program's zz = 100 and f$. S(3 : y) gives b = 2*3 = 6 and
// zz = b + 1 = 7.
TEST_F(DataDirectivesTest, SubprogramRequestsReadTheSubprogramsNames) {
  Solve(
      "SUBPROGRAM S(a : b)\n b = a*2\n zz = b + 1\n r = 2\n"
      " t$ = 'Sub'\n f$ = 'sub.lkt'\n $EXPORT 'sub.csv' zz b\n"
      " $COPYTOLOOKUP /T t$ 'c' r zz b\n $SAVELOOKUP 'Sub' f$\nEND\n"
      "CALL S(3 : y)\nzz = 100\nf$ = 'main.lkt'\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  ASSERT_EQ(G().CurrentBlock, G().MainBlock);
  RunExportRequests(0);
  ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  EXPECT_EQ(Read("sub.csv"), "7.00000000E+00,6.00000000E+00\n");
  RunCopyToLookupRequests();
  ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  EXPECT_EQ(Cell("Sub", 2, 1), 7.0L);
  EXPECT_EQ(Cell("Sub", 3, 1), 6.0L);
  RunSaveTableRequests(0);
  ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
  EXPECT_TRUE(fs::exists(dir_.path() / "sub.lkt")) << Boxes();
  EXPECT_FALSE(fs::exists(dir_.path() / "main.lkt"));
}

// In a function or procedure the requests read the routine's parameters
// and locals as its last call left them, never the main program's
// variables of the same names: f(3) and CALL p(3 : y) give a = 3 and
// b = 2*3 = 6, where the main program has a = 100 and no b.
TEST_F(DataDirectivesTest, RoutineRequestsReadTheRoutinesNames) {
  const struct {
    const char* head;
    const char* result;
    const char* use;
    const char* table;
  } kCases[] = {
      {"FUNCTION f(a)", "f := b", "y = f(3)", "Fn"},
      {"PROCEDURE p(a : c)", "c := b", "CALL p(3 : y)", "Pr"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.head);
    const std::string file = std::string(c.table) + ".csv";
    Solve(std::string(c.head) + "\n b := a*2\n t$ := '" + c.table +
          "'\n r := 2\n $EXPORT '" + file + "' a b\n" +
          " $COPYTOLOOKUP /T t$ 'c' r a b\n " + c.result + "\nEND\n" +
          c.use + "\na = 100\n");
    ASSERT_TRUE(G().CalcDone) << Boxes();
    RunExportRequests(0);
    ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    EXPECT_EQ(Read(file), "3.00000000E+00,6.00000000E+00\n");
    RunCopyToLookupRequests();
    ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[0];
    EXPECT_EQ(Cell(c.table, 2, 1), 3.0L);
    EXPECT_EQ(Cell(c.table, 3, 1), 6.0L);
  }
}

// $SAVELOOKUP writes the named Lookup table as .LKT (the extension added)
// and $SAVETABLE by the file's extension; a tab or a table window that
// does not exist gives a warning and no file.
TEST_F(DataDirectivesTest, SaveTableAndSaveLookupWriteTheirFiles) {
  Write("data.txt", kTableText);
  std::vector<std::string> warnings;
  G().AddWarning = [&warnings](const std::string& w) { warnings.push_back(w); };
  Solve("$OPENLOOKUP 'data.txt'\nn = 1\n$SAVELOOKUP 'data' copy\n"
        "$SAVETABLE Lookup:data 'plain.csv'\n"
        "$SAVETABLE Lookup:none 'none.csv'\n$SAVETABLE Parametric 'p.csv'\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  RunSaveTableRequests(0);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "The $SaveTable directive could not be completed because the "
            "Lookup table NONE does not exist.");
  EXPECT_EQ(warnings[1],
            "A Parametric Table table must exist to use this command.");
  EXPECT_FALSE(fs::exists(dir_.path() / "none.csv"));
  EXPECT_FALSE(fs::exists(dir_.path() / "p.csv"));

  const std::vector<std::string> lines = Lines(Read("plain.csv"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(Numbers(lines[2], ','), (std::vector<double>{3.0, 6.0, 18.0}));

  // A directive's save leaves the tab and its source file as they were.
  EXPECT_EQ(Tables()[0]->Name, "data");
  EXPECT_EQ(fs::path(Tables()[0]->CopyLookupName).filename(), "data.txt");
  ASSERT_EQ(OpenLookupFile("copy.lkt", "", false), 0);
  ASSERT_EQ(Tables().size(), 2u);
  EXPECT_EQ(Tables()[1]->NR, 3);
  EXPECT_EQ(Cell("copy", 2, 3), 8.0L);
  EXPECT_EQ(Tables()[1]->Links[0]->LForm,
            (DecForm{DecStyle::FixedDecimal, 2}));
}

// The Save Table dialog writes what $SAVETABLE writes for the same table
// and flags: both hand the table to the one writer.
TEST_F(DataDirectivesTest, SaveTableDialogWritesWhatTheDirectiveWrites) {
  struct Case {
    const char* flag;
    const char* extension;
    int type;  // the dialog's file type that sets the same flags
  };
  const Case cases[] = {
      {"/N", ".txt", kSaveTypeColumnNames},
      {"/T", ".dat", kSaveTypeTransposed},
      {"", ".csv", 3},
      {"", ".txt", kSaveTypeDataOnly},
  };
  Write("data.txt", kTableText);
  std::string doc = "$OPENLOOKUP 'data.txt'\nn = 1\n";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    doc += "$SAVETABLE Lookup:data 'directive" + std::to_string(i) +
           cases[i].extension + "' " + cases[i].flag + "\n";
  Solve(doc);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  RunSaveTableRequests(0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.flag) + c.extension);
    const std::string dialog = "dialog" + std::to_string(i) + c.extension;
    SaveTableDlgModel m;
    m.FormActivate(kLookupKind);
    m.Save((dir_.path() / dialog).string(), c.type);
    const std::string written = Read(dialog);
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written,
              Read("directive" + std::to_string(i) + c.extension));
  }
}

// A "?" file part asks where to save, after the calculation only. The
// choice goes into its own statement and its queued entry, so that
// neither the next run nor the next compile asks again.
TEST_F(DataDirectivesTest, SavedFileChoicesAreWrittenBackIntoTheirLines) {
  Write("data.txt", kTableText);
  const fs::path first = dir_.path() / "first.lkt";
  const fs::path second = dir_.path() / "second.csv";
  services().chosen_files = {first, second};
  const std::string doc =
      "$OPENLOOKUP 'data.txt'\n$SAVELOOKUP 'data' ?\nn = 1\n"
      "$SAVETABLE Lookup:data ?.csv /N\n";
  Solve(doc);
  ASSERT_TRUE(G().CalcDone) << Boxes();
  CompilationState().CompileOnly = true;
  RunSaveTableRequests(0);
  EXPECT_TRUE(services().save_dialogs.empty());
  CompilationState().CompileOnly = false;
  RunSaveTableRequests(0);
  ASSERT_EQ(services().save_dialogs.size(), 2u);
  EXPECT_EQ(services().save_dialogs[0].title, "Save Lookup Table");
  EXPECT_EQ(services().save_dialogs[0].default_extension, "LKT");
  EXPECT_TRUE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(EditedText(doc), "$OPENLOOKUP 'data.txt'\n$SAVELOOKUP 'data' " +
                                 Quoted(first) +
                                 "\nn = 1\n$SAVETABLE Lookup:data " +
                                 Quoted(second) + " /N\n");
  fs::remove(first);
  RunSaveTableRequests(1);
  EXPECT_EQ(services().save_dialogs.size(), 2u);
  EXPECT_TRUE(fs::exists(first));
}

}  // namespace
}  // namespace kyv

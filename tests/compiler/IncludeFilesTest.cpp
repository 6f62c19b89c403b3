// IncludeFilesTest.cpp - $INCLUDE through whole compiles: text files
// compiled in place of the statement (with their decimal-separator mark),
// errors inside them, cycles, missing files and the file chooser, the
// kinds of file not read yet, variable-information and units-list files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TempDir.h"
#include "app/ProgramInit.h"
#include "compiler/Compilation.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/PreferencesFile.h"
#include "entry/EngineEntry.h"
#include "platform/Cp1252.h"
#include "solver/VariableLimits.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Values the solver finds to its stop criteria (residual 1e-6 relative).
constexpr double kSolved = 1e-9;

class IncludeFilesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetSeparatorCharacterSets('.');
    SetDefaultPreferences();
    G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    ASSERT_FALSE(dir_.path().empty());
    G().WorkingFolder = dir_.path();
    G().DocumentFileName = (dir_.path() / "doc.txt").string();
  }

  const fs::path& Dir() const { return dir_.path(); }

  // Writes `text` to `name` (a path below the test folder).
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path file = Dir() / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // Compiles and solves `text` as the Solve command does.
  static void Solve(const std::string& text) {
    G().EquationsText.Text = text;
    CompilationState().CompileForInfo = false;
    CompileAndSolve(false, true);
  }

  static VariableRec* Var(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    return n > 0 ? G().MainBlock->Variable[n - 1].get() : nullptr;
  }

  static double Value(const std::string& name) {
    const VariableRec* v = Var(name);
    return v ? static_cast<double>(v->Value) : -1e30;
  }

  std::string Boxes() {
    std::string text;
    for (const MessageBoxRequest& box : services().boxes)
      text += "[" + box.text + "] ";
    return text;
  }

 private:
  TempDir dir_;
};

// x = 2*y with y = 3 + z and z = 4 from the file: y = 7, x = 14.
TEST_F(IncludeFilesTest, TextFileIsCompiledInPlaceOfTheStatement) {
  Write("inc.txt", "y = 3 + z\r\nz = 4; w = z/2\r\n");
  Solve("x = 2*y\n$INCLUDE inc.txt\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_DOUBLE_EQ(Value("x"), 14.0);
  EXPECT_DOUBLE_EQ(Value("y"), 7.0);
  EXPECT_DOUBLE_EQ(Value("w"), 2.0);
  ASSERT_EQ(CompilationState().IncludeList.size(), 1u);
  EXPECT_EQ(CompilationState().IncludeList[0].first, "$Include inc.txt");
  EXPECT_EQ(CompilationState().IncludeList[0].second, 2);
  // The statements of the file are hidden equations of the main program.
  int hidden = 0;
  for (const EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    hidden += e->EHide ? 1 : 0;
  EXPECT_EQ(hidden, 3);
  EXPECT_FALSE(CompilationState().InIncludeFile);
}

// A first line "{$DS,}" says the file writes numbers with a decimal comma
// and ":" between statements; it is read in the user's convention.
TEST_F(IncludeFilesTest, SeparatorMarkConvertsTheFile) {
  struct Case {
    const char* name;
    const char* file;
    double a;  // expected
    double b;
  };
  const Case cases[] = {
      {"comma file", "{$DS,}\na = 1,5*2: b = 0,25\n", 3.0, 0.25},
      {"rest of the mark line", "{$DS,}a = 0,5\nb = a*3\n", 0.5, 1.5},
      {"point file", "{$DS.}\na = 1.5*2; b = 0.25\n", 3.0, 0.25},
      {"no mark", "a = 2.5\nb = 4\n", 2.5, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Write("sep.txt", c.file);
    Solve("$INCLUDE sep.txt\n");
    ASSERT_TRUE(G().CalcDone) << Boxes();
    EXPECT_DOUBLE_EQ(Value("a"), c.a);
    EXPECT_DOUBLE_EQ(Value("b"), c.b);
  }
}

// With a decimal comma of its own the user reads a file written with a
// point: "1.5" becomes "1,5" and ";" becomes ":".
TEST_F(IncludeFilesTest, PointFileReadWithDecimalComma) {
  SetSeparatorCharacterSets(',');
  Write("sep.txt", "{$DS.}\na = 1.5*2; b = 0.25\n");
  Solve("$INCLUDE sep.txt\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_DOUBLE_EQ(Value("a"), 3.0);
  EXPECT_DOUBLE_EQ(Value("b"), 0.25);
}

// d = (2 has an unmatched parenthesis (error 1): the report selects the
// $INCLUDE statement on line 2 of the Equations text.
TEST_F(IncludeFilesTest, ErrorInsideTheFileSelectsTheIncludeStatement) {
  Write("bad.txt", "c = 1\nd = (2\n");
  const std::string text = "a = 1\n  $INCLUDE 'bad.txt' {parts}\nb = 2\n";
  Solve(text);
  EXPECT_FALSE(G().CalcDone);
  EXPECT_FALSE(G().CompiledOK);
  const ErrorReportRec& report = G().LastErrorReport;
  EXPECT_EQ(report.Number, kErrUnmatchedParens);
  EXPECT_EQ(report.LineNo, 2);
  const auto start = static_cast<std::int32_t>(text.find("$INCLUDE"));
  const auto end = static_cast<std::int32_t>(text.find("}") + 1);
  EXPECT_EQ(report.SelStart, start);
  EXPECT_EQ(report.SelEnd, end);
  bool selected = false;
  for (const EditorEffect& e : G().EditorEffects)
    selected |= e.Kind == EditorEffectKind::Select && e.Start == start &&
                e.Stop == end && e.Value == 2;
  EXPECT_TRUE(selected);
  // The line after the include is never reached.
  EXPECT_EQ(Var("b"), nullptr);
}

// An include that comes back to a file being read stops with error 1230
// at the outermost $INCLUDE instead of reading without end.
TEST_F(IncludeFilesTest, IncludeCycleIsAnError) {
  struct Case {
    const char* name;
    const char* a;
    const char* b;
    const char* equations;
    const char* named;  // argument 1 of the message
  };
  const Case cases[] = {
      {"file includes itself", "x = 1\n$INCLUDE a.txt\n", "", "$INCLUDE a.txt",
       "a.txt"},
      {"two files", "x = 1\n$INCLUDE b.txt\n", "y = 2\n$include A.TXT\n",
       "$INCLUDE a.txt", "A.TXT"},
      {"the document itself", "", "", "z = 3\n$INCLUDE doc.txt", "doc.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Write("a.txt", c.a);
    Write("b.txt", c.b);
    Write("doc.txt", c.equations);
    Solve(c.equations);
    EXPECT_FALSE(G().CalcDone);
    const ErrorReportRec& report = G().LastErrorReport;
    EXPECT_EQ(report.Number, kErrIncludeCycle);
    EXPECT_EQ(report.Text, MessageWithArgs(kErrIncludeCycle, c.named));
    const std::string equations = c.equations;
    EXPECT_EQ(report.SelStart,
              static_cast<std::int32_t>(equations.find("$INCLUDE")));
    EXPECT_FALSE(CompilationState().InIncludeFile);
    EXPECT_TRUE(CompilationState().MainPass.include_chain.empty());
  }
}

// One file included twice, one after the other, is no cycle.
TEST_F(IncludeFilesTest, SameFileTwiceInARowIsNoCycle) {
  Write("note.txt", "{ shared notes }\n");
  Solve("$INCLUDE note.txt\n$INCLUDE note.txt\nx = 3\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_DOUBLE_EQ(Value("x"), 3.0);
  EXPECT_EQ(CompilationState().IncludeList.size(), 2u);
}

// A missing file: the user is asked (message 424, Yes and No); No ends the
// pass without a message of its own and without a file dialog.
TEST_F(IncludeFilesTest, MissingFileDeclinedEndsThePass) {
  services().answers = {kResultNo};
  Solve("x = 1\n$INCLUDE gone.txt\ny = 2\n");
  ASSERT_EQ(services().boxes.size(), 1u) << Boxes();
  const MessageBoxRequest& box = services().boxes[0];
  EXPECT_EQ(box.text, MessageWithArgs(kMsgIncludeNotFound, "gone.txt"));
  EXPECT_EQ(box.buttons, kButtonYes | kButtonNo);
  EXPECT_EQ(box.type, DialogType::Warning);
  EXPECT_TRUE(services().file_dialogs.empty());
  EXPECT_FALSE(G().CalcDone);
  EXPECT_FALSE(G().CompiledOK);
  EXPECT_EQ(G().LastErrorReport.Number, 0);
  EXPECT_EQ(Var("y"), nullptr);
}

// Yes opens the file chooser with the name and the filter of its kind; a
// chooser that picks nothing ends the pass as well.
TEST_F(IncludeFilesTest, MissingFileOffersTheChooser) {
  struct Case {
    const char* name;
    int filter;
  };
  const Case cases[] = {{"gone.txt", 1}, {"gone.var", 6}, {"Gone.Unt", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    services().answers = {kResultYes};
    Solve(std::string("$INCLUDE ") + c.name + "\n");
    ASSERT_EQ(services().file_dialogs.size(), 1u);
    const FileOpenRequest& dialog = services().file_dialogs[0];
    EXPECT_EQ(dialog.file_name, c.name);
    EXPECT_EQ(dialog.filter_index, c.filter);
    EXPECT_TRUE(dialog.filters.starts_with("Text files (.TXT)|*.TXT|"));
    EXPECT_FALSE(G().CalcDone);
  }
}

// A chosen file replaces the name in the Equations text; later statements
// keep their places in the changed text, so an error of line 3 selects
// that line's statement there.
TEST_F(IncludeFilesTest, ChosenFileRenamesTheIncludeAndKeepsPositions) {
  const fs::path chosen = Write("elsewhere/found.txt", "p = 1\n");
  services().answers = {kResultYes};
  services().chosen_files = {chosen};
  const std::string text = "q = 2\n$INCLUDE 'gone.txt'\nr = (p + q\n";
  Solve(text);
  const std::string chosen_text = Utf8ToCp1252(chosen.string());
  ASSERT_EQ(G().EditorEdits.size(), 1u);
  const EditorTextEdit& edit = G().EditorEdits[0];
  EXPECT_EQ(edit.Start, static_cast<std::int32_t>(text.find("gone.txt")));
  EXPECT_EQ(edit.Length, 8);
  EXPECT_EQ(edit.Text, chosen_text);
  std::string renamed = text;
  renamed.replace(static_cast<std::size_t>(edit.Start), 8, chosen_text);
  EXPECT_EQ(CompilationState().EqnText, renamed + "\n");
  const ErrorReportRec& report = G().LastErrorReport;
  EXPECT_EQ(report.Number, kErrUnmatchedParens);
  EXPECT_EQ(report.LineNo, 3);
  EXPECT_EQ(report.SelStart, static_cast<std::int32_t>(renamed.find("r =")));
  EXPECT_EQ(report.SelEnd, static_cast<std::int32_t>(renamed.size()) - 1);
  // The chosen file was compiled.
  EXPECT_DOUBLE_EQ(Value("p"), 1.0);
}

// Names are found without regard to case and with "\" separators,
// relative to the document's folder; a file included from an included file
// is found relative to that file's folder.
TEST_F(IncludeFilesTest, PathsAreResolvedCaseInsensitively) {
  Write("Sub/Inner.TXT", "u = 2\n$INCLUDE 'deeper\\Last.txt'\n");
  Write("Sub/Deeper/last.txt", "v = u*3\n");
  G().WorkingFolder = fs::temp_directory_path();
  Solve("$INCLUDE sub\\inner.txt\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_DOUBLE_EQ(Value("v"), 6.0);
}

// $INCLUDE $USERLIB\x names x in the USERLIB folder of the program.
TEST_F(IncludeFilesTest, UserLibNamesTheProgramsLibraryFolder) {
  G().ProgramFolder = Dir() / "program";
  Write("program/USERLIB/lib.txt", "k = 5\n");
  Solve("$INCLUDE $USERLIB\\lib.txt\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_DOUBLE_EQ(Value("k"), 5.0);
}

// Kinds of file that are not read yet give a numbered error naming the
// kind; a document cannot be included (error 238).
TEST_F(IncludeFilesTest, FilesThatAreNotReadGiveNumberedErrors) {
  struct Case {
    const char* file;
    int error;
    const char* arg;
  };
  const Case cases[] = {
      {"routines.lib", kErrNotSupportedYet, "$INCLUDE (library file)"},
      {"other.kyv", kErrIncludedDocument, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    SetUp();
    Write(c.file, "x = 1\n");
    Solve(std::string("a = 1\n$INCLUDE ") + c.file + "\n");
    const ErrorReportRec& report = G().LastErrorReport;
    EXPECT_EQ(report.Number, c.error);
    EXPECT_EQ(report.Text, MessageWithArgs(c.error, c.arg));
    EXPECT_EQ(report.LineNo, 2);
    EXPECT_EQ(Var("x"), nullptr);
    EXPECT_TRUE(services().file_dialogs.empty());
  }
}

// A macro file is opened in the Macro window and never run; without one
// (kyv-cli) it is skipped with a warning naming it and the document solves.
TEST_F(IncludeFilesTest, MacroFilesOpenInTheMacroWindowAndNeverRun) {
  Write("play.emf", "x = 1\r\nQUIT\r\n");
  Solve("a = 1\n$INCLUDE play.emf\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(Var("x"), nullptr);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0],
            "The macro file play.emf named by $INCLUDE was not opened: macro "
            "files open in the Macro window of the desktop program kyv.");

  SetUp();
  Write("play.emf", "x = 1\r\n");
  std::vector<fs::path> opened;
  G().CompileHooks.OpenMacroFile = [&](const fs::path& file) {
    opened.push_back(file);
  };
  Solve("a = 1\n$INCLUDE 'play.emf'\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].filename(), "play.emf");
  EXPECT_EQ(Var("x"), nullptr);
  EXPECT_TRUE(G().WarningList.empty());
}

// A native library runs code of the document's choosing: the user is
// asked once per document, and a No refuses every such file with error
// 1260; the program may decide instead of the user.
TEST_F(IncludeFilesTest, NativeLibrariesNeedTheUsersConsent) {
  struct Case {
    const char* name;
    NativeLibraryPolicy policy;
    int answer;     // to the question, when asked
    int questions;  // boxes asking
    int error;
  };
  const Case cases[] = {
      {"asked, No", NativeLibraryPolicy::Ask, kResultNo, 1,
       kErrNativeLibraryRefused},
      {"asked, Yes", NativeLibraryPolicy::Ask, kResultYes, 1, 0},
      {"refused by the program", NativeLibraryPolicy::Refuse, 0, 0,
       kErrNativeLibraryRefused},
      {"allowed by the program", NativeLibraryPolicy::Allow, 0, 0, 0},
  };
  const std::string question =
      MessageWithArgs(kMsgNativeLibraryQuestion, "procs.dlp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    G().NativeLibraries = c.policy;
    if (c.answer != 0) services().answers.push_back(c.answer);
    // Not shared objects: an allowed load ends in message 368 (.dlp) or
    // silently (.DLL), and the calculation goes on.
    Write("procs.dlp", "x = 1\n");
    Write("ROUTINES.DLL", "x = 1\n");
    Solve("a = 1\n$INCLUDE procs.dlp\n$INCLUDE ROUTINES.DLL\n");
    int questions = 0;
    for (const MessageBoxRequest& box : services().boxes)
      questions += box.text == question;
    EXPECT_EQ(questions, c.questions);
    const ErrorReportRec& report = G().LastErrorReport;
    EXPECT_EQ(report.Number, c.error);
    if (c.error != 0) {
      EXPECT_EQ(report.Text, MessageWithArgs(c.error, "procs.dlp"));
      EXPECT_EQ(report.LineNo, 2);
      continue;
    }
    EXPECT_TRUE(G().CalcDone) << Boxes();
    EXPECT_EQ(G().NativeLibraryAnswer,
              c.policy == NativeLibraryPolicy::Ask ? kResultYes : 0);
  }
}

// A .VAR file sets guesses, bounds and units. x*y = 4 with x = y has the
// roots 2 and -2; the guesses -5 lead to -2.
TEST_F(IncludeFilesTest, VarInfoFileSetsGuessesAndBounds) {
  Write("start.var",
        "//doc.txt\r\nX\t-5\t-10\tinfinity\tF3\t1\tm\r\n"
        "Y\t-5.0E+00\t-infinity\t0\tA4\t1\tm\r\n");
  Solve("x*y = 4\nx - y = 0\n$INCLUDE start.var\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_NEAR(Value("x"), -2.0, kSolved);
  EXPECT_NEAR(Value("y"), -2.0, kSolved);
  const VariableRec& x = *Var("x");
  EXPECT_EQ(x.Guess, -5.0L);
  EXPECT_EQ(x.Lower, -10.0L);
  EXPECT_TRUE(IsUnboundedLimit(x.Upper));
  EXPECT_EQ(x.Units, "m");
  EXPECT_EQ(x.DisplayF, (DecForm{DecStyle::FixedDecimal, 3}));
  EXPECT_TRUE(IsUnboundedLimit(Var("y")->Lower));
  EXPECT_EQ(Var("y")->Upper, 0.0L);
}

// A units list replaces the default-units list and becomes its file.
TEST_F(IncludeFilesTest, UnitsListFileReplacesTheDefaultUnits) {
  const fs::path file = Write("my.unt", "kPa\nkJ/kg\n");
  G().DefaultUnitsList = {"Pa"};
  G().DefaultUnitsChanged = true;
  Solve("x = 1\n$INCLUDE my.unt\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(G().DefaultUnitsList, (std::vector<std::string>{"kPa", "kJ/kg"}));
  EXPECT_FALSE(G().DefaultUnitsChanged);
  EXPECT_EQ(fs::path(G().DefaultUnitsFile), file);
}

// A $INCLUDE in a false $IF branch (no Min/Max run) is skipped with the
// branch: its file is neither read nor looked for.
TEST_F(IncludeFilesTest, IncludeInAFalseBranchIsSkipped) {
  Write("chosen.txt", "y = 2\n");
  Solve("$IF MINMAX\n$INCLUDE gone.txt\n$ELSE\n$INCLUDE chosen.txt\n"
        "$ENDIF\nx = y + 1\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_TRUE(services().boxes.empty()) << Boxes();
  EXPECT_DOUBLE_EQ(Value("x"), 3.0);
  ASSERT_EQ(CompilationState().IncludeList.size(), 1u);
  EXPECT_EQ(CompilationState().IncludeList[0].first, "$Include chosen.txt");
}

// A preferences file is loaded and becomes the preferences file.
TEST_F(IncludeFilesTest, PreferencesFileIsLoaded) {
  constexpr std::int32_t kIterations = 77;
  const fs::path file = Dir() / "my.prf";
  G().DefaultStopCriteria.Iterations = kIterations;
  StorePreferences(file.string());
  G().DefaultStopCriteria = StopCriteriaRec{};
  G().StopCriteria = StopCriteriaRec{};
  ASSERT_NE(G().StopCriteria.Iterations, kIterations);
  Solve("x = 1\n$INCLUDE my.prf\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(G().StopCriteria.Iterations, kIterations);
  EXPECT_EQ(fs::path(G().PreferencesFileName), file);
}

// A Diagram input holding $INCLUDE reads a .TXT file; another kind of
// file is error 258 with the text of message 259.
TEST_F(IncludeFilesTest, DiagramIncludeReadsTextFilesOnly) {
  Write("inputs.txt", "d = 4\n");
  Write("inputs.dat", "d = 4\n");
  G().CompileHooks.GatherDiagramInputs = [] {
    return std::vector<DiagramStatementRec>{{"$INCLUDE inputs.txt", 0}};
  };
  Solve("e = d*2\n");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_DOUBLE_EQ(Value("e"), 8.0);

  G().CompileHooks.GatherDiagramInputs = [] {
    return std::vector<DiagramStatementRec>{{"$INCLUDE inputs.dat", 0}};
  };
  Solve("e = 2\n");
  EXPECT_FALSE(G().CalcDone);
  EXPECT_EQ(G().LastErrorReport.Number, kErrDiagramIncludeNotText);
  EXPECT_EQ(G().ErrorText, GetMessageText(kMsgDiagramIncludeError));
}

}  // namespace
}  // namespace kyv

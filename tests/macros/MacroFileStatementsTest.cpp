// MacroFileStatementsTest.cpp - OPEN carrying the macro's variables into
// another document, LOAD #, the working folder read and set, and the file
// lists of GETFIRSTFILE$ and GETNEXTFILE$.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "macros/MacroDispatch.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Plays short macros through RunMacro and checks what they leave: variable records, the equations
// text, the working folder, the list of found files, the log and the boxes. Play returns the
// outcome of a run, while the helpers read the program's state afterwards, so each check has to
// stand before the next Play that changes the same state. Variables, the found-file list and the
// working folder outlive a run; the fixture resets the last two for each test. The pattern and
// dispatch tests call their functions directly and play no macro.
class MacroFileStatements : public MacroTest {
 protected:
  std::string Path(const std::string& name) const {
    return (folder_.path() / name).string();
  }
  // The text of the string variable `name`.
  static std::string Text(const std::string& name) {
    return ResolveStringArg(name);
  }
};

TEST_F(MacroFileStatements, OpenKeepsTheMacrosVariables) {
  Touch("none.txt", "A = 2\n");
  Touch("sets.txt", "X = 1\nY = X + 1\n");
  // none.txt has no X of its own, so finding X at 5 after the OPEN shows that it was carried over
  // and not made by the new equations.
  MacroOutcome out = Play({"X = 5", "OPEN 'none.txt'"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_NE(G().EquationsText.Text.find("A = 2"), std::string::npos);
  EXPECT_EQ(Value("X"), 5.0L);
  EXPECT_TRUE(Assigned("X"));

  // What the macro gave the variable besides its value goes along.
  VariableRec* x = const_cast<VariableRec*>(Var("X"));
  // Written straight into the record. The next Play assigns X again before its OPEN, so the checks
  // below also need a plain assignment to leave units, guess and limits alone.
  x->Units = "m";
  x->Guess = 3;
  x->Lower = -1;
  x->Upper = 9;
  // sets.txt says X = 1, yet X has to stay 5. The file name comes from F$, which must itself
  // survive the OPEN.
  out = Play({"X = 5", "F$ = 'sets.txt'", "OPEN F$"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_NE(G().EquationsText.Text.find("Y = X + 1"), std::string::npos);
  // Looked up again, because the OPEN may have replaced the record the old pointer named.
  x = const_cast<VariableRec*>(Var("X"));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Value, 5.0L);
  // -4 is the mark that Assigned looks for.
  EXPECT_EQ(x->InUse, -4);
  EXPECT_EQ(x->Units, "m");
  EXPECT_EQ(x->Guess, 3.0L);
  EXPECT_EQ(x->Lower, -1.0L);
  EXPECT_EQ(x->Upper, 9.0L);
  EXPECT_FALSE(x->isStringVar);
  EXPECT_EQ(Text("F$"), "sets.txt");

  // A missing file changes nothing.
  out = Play({"OPEN 'gone.txt'"});
  EXPECT_EQ(out.error, kErrFileNotFound);
  EXPECT_EQ(out.error_text, "File gone.txt was not found.");
  EXPECT_NE(G().EquationsText.Text.find("Y = X + 1"), std::string::npos);
}

TEST_F(MacroFileStatements, LoadOutsideADistributableOnlyTells) {
  const std::string info =
      "LOAD #2 will load distributable file 2 when running a distributable "
      "program.";
  EXPECT_EQ(Play({"LOAD #2"}).error, 0);
  // Boxes empties the list as it reads it, so the box of this run cannot be taken for one of the
  // unattended run below.
  EXPECT_EQ(Boxes(), Lines{info});
  // Unattended, the text goes to the log.
  EXPECT_EQ(RunFile({"LOAD #2"}).error, 0);
  EXPECT_TRUE(Boxes().empty());
  bool logged = false;
  // Searched as a part of each line, since Logged would need the whole line to match.
  for (const std::string& line : Log())
    logged = logged || line.find(info) != std::string::npos;
  EXPECT_TRUE(logged);

  const MacroOutcome out = Play({"LOAD #x"});
  EXPECT_EQ(out.error, kErrFreeText);
  EXPECT_EQ(out.error_text, "x is not a valid whole number.");
}

TEST_F(MacroFileStatements, WorkingFolderReadAndSet) {
  fs::create_directory(folder_.path() / "Sub");
  // Kept to show that SETDIRECTORY moves only the program's WorkingFolder and never the folder of
  // the process.
  const fs::path process = fs::current_path();
  // D$ remembers the starting folder so that the last statement can return to it; E$ catches the
  // folder in between.
  MacroOutcome out = Play({"D$ = GETDIRECTORY", "SETDIRECTORY('sub')",
                           "E$ = GETDIRECTORY", "SETDIRECTORY(D$)"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Text("D$"), folder_.path().string());
  // Found in any letter case, named as on disk.
  EXPECT_EQ(Text("E$"), (folder_.path() / "Sub").string());
  EXPECT_EQ(G().WorkingFolder, folder_.path());
  EXPECT_TRUE(Logged("Directory set to " + (folder_.path() / "Sub").string()));

  // Empty brackets choose the program's own folder.
  EXPECT_EQ(Play({"SETDIRECTORY()"}).error, 0);
  EXPECT_EQ(G().WorkingFolder, G().ProgramFolder);
  EXPECT_EQ(fs::current_path(), process);
  // Put back by hand, since each case below expects to find the test's folder unchanged.
  G().WorkingFolder = folder_.path();

  struct Case {
    const char* statement;
    const char* error_text;
  };
  // In turn: a folder that does not exist, a missing closing bracket, a number variable as the
  // target, and no target at all.
  const Case cases[] = {
      {"SETDIRECTORY('nope')", "Attempt to set the directory to nope failed"},
      {"SETDIRECTORY('sub'", "Syntax error in the SetDirectory macro command"},
      {"D = GETDIRECTORY", "Syntax error in the GetDirectory macro command"},
      {"GETDIRECTORY", "Syntax error in the GetDirectory macro command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    out = Play({c.statement});
    EXPECT_EQ(out.error, kErrFreeText);
    EXPECT_EQ(out.error_text, c.error_text);
    EXPECT_EQ(G().WorkingFolder, folder_.path());
  }

  // Sound 5 for a folder that cannot be entered; from the local server
  // nothing more.
  G().FormatInfo.Sounds[4] = 1;
  for (const bool in_run : {true, false}) {
    SCOPED_TRACE(in_run);
    // Reset so that both rounds start alike; the count taken next makes the check one of exactly
    // one new beep.
    G().HasBeeped = false;
    const int beeps = services().beeps;
    if (in_run) {
      EXPECT_EQ(Play({"SETDIRECTORY('nope')"}).error, kErrFreeText);
    } else {
      // A direct call reports through the global error state and gives no outcome, so an error
      // left from before has to go first.
      ClearError();
      ExecuteMacroStatement("SETDIRECTORY('nope')", /*log=*/false);
      EXPECT_FALSE(HasError()) << ErrorNumber();
    }
    EXPECT_EQ(services().beeps, beeps + 1);
  }
}

TEST_F(MacroFileStatements, FileListsInNameOrder) {
  for (const char* name :
       {"c.csv", "b.txt", "A.TXT", "r2.csv", "r1.csv", "rx.dat", "r3.csv"})
    Touch(name);
  fs::create_directory(folder_.path() / "t.txt");  // a folder is no file
  // Letter case counts neither for the match nor for the order, so A.TXT comes before b.txt. The
  // third call is past the end and gives an empty text without an error.
  MacroOutcome out = Play({"F$ = GETFIRSTFILE$('*.txt')", "G$ = GETNEXTFILE$",
                           "H$ = GETNEXTFILE$"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Text("F$"), Path("A.TXT"));
  EXPECT_EQ(Text("G$"), Path("b.txt"));
  EXPECT_EQ(Text("H$"), "");

  // Every match, not only the first.
  out = Play({"N = 0", "F$ = GETFIRSTFILE$('r*.csv')", "10: N = N + 1",
              "F$ = GETNEXTFILE$", "IF F$ <> '' THEN GOTO 10"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  // N goes up once for each of r1.csv, r2.csv and r3.csv; the empty text after the third ends the
  // loop.
  EXPECT_EQ(Value("N"), 3.0L);
  EXPECT_EQ(FoundFiles().files,
            (Lines{Path("r1.csv"), Path("r2.csv"), Path("r3.csv")}));

  // The list outlives the run.
  FoundFiles().index = 1;
  // Index 1 is the second entry, counted from 0, hence r2.csv.
  EXPECT_EQ(Play({"F$ = GETNEXTFILE$"}).error, 0);
  EXPECT_EQ(Text("F$"), Path("r2.csv"));

  // The statement fails on its quotes and leaves the three names of the earlier search in place.
  EXPECT_EQ(Play({"F$ = GETFIRSTFILE$('*.csv)"}).error, kErrUnmatchedQuotes);
  EXPECT_EQ(FoundFiles().files.size(), 3u);

  out = Play({"F$ = GETFIRSTFILE$('*.XYZ')"});
  EXPECT_EQ(out.error, kErrNamedNotFound);
  EXPECT_EQ(out.error_text,
            "A file having a file name extension of *.XYZ was not found.");
  // Neither failed search assigned F$, so it still holds the earlier name.
  EXPECT_EQ(Text("F$"), Path("r2.csv"));

  // An empty list means no search was made, which is an error, unlike a list read to its end.
  FoundFiles() = MacroFoundFiles{};
  out = Play({"F$ = GETNEXTFILE$"});
  EXPECT_EQ(out.error, kErrNextFileFirst);
  EXPECT_TRUE(out.error_text.starts_with(
      "The GetNextFile$ command can only be used afer the GetFirstFile$ "
      "command."))
      << out.error_text;
}

// Subfolders in name order, hidden ones left out; a link back up the tree
// is walked once and ends.
TEST_F(MacroFileStatements, RecursiveListEndsOnALinkedCycle) {
  const fs::path root = folder_.path();
  fs::create_directories(root / "b" / "deep");
  fs::create_directories(root / "a");
  fs::create_directories(root / ".hidden");
  for (const char* name : {"z.dat", "a/y.dat", "b/x.dat", "b/deep/w.DAT",
                           ".hidden/v.dat", "a/u.txt"})
    Touch(name);
  // Following this link without noting the folders already seen would list the same files again
  // and again below "up".
  fs::create_directory_symlink(root, root / "b" / "deep" / "up");
  const MacroOutcome out = Play({"F$ = GETFIRSTFILE$('*.dat, RECURSE')"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  // A folder's own files come before those of its subfolders, so z.dat leads and b/x.dat precedes
  // b/deep/w.DAT.
  const Lines want = {Path("z.dat"), Path("a/y.dat"), Path("b/x.dat"),
                      Path("b/deep/w.DAT")};
  EXPECT_EQ(FoundFiles().files, want);
}

TEST_F(MacroFileStatements, FilePatterns) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // The pattern has to cover the whole name, so *.txt refuses a.txt.bak. A ? takes one character,
  // which lets r1.csv through but not r10.csv, and * may take none, as in a*c* against abc.
  const Case cases[] = {
      {"A.TXT", "*.txt", true},   {"a.txt.bak", "*.txt", false},
      {"r1.csv", "r?.csv", true}, {"r10.csv", "r?.csv", false},
      {"x", "*", true},           {"abc", "a*c*", true},
      {"abd", "a*c", false},      {"", "*", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.matches)
        << c.name << " " << c.pattern;
}

TEST_F(MacroFileStatements, DispatchRows) {
  struct Case {
    const char* statement;
    const char* row;
  };
  // Keywords that begin alike must not be confused, as OPEN with OPENLOOKUP or LOAD with
  // LOADLIBRARY. A keyword behind // is comment text, so that line counts as an assignment.
  const Case cases[] = {
      {"OPEN 'a.kyv'", "OPEN"},
      {"OPENLOOKUP 'a'", "OPENLOOKUP"},
      {"LOAD #2", "LOAD"},
      {"LOAD  # 2", "LOAD"},
      {"LOADLIBRARY 'x'", "LOADLIBRARY"},
      {"D$ = GETDIRECTORY", "GETDIRECTORY"},
      {"F$ = GETFIRSTFILE$('*.txt')", "GETFIRSTFILE$("},
      {"F$ = GETNEXTFILE$", "GETNEXTFILE$"},
      {"SETDIRECTORY('a')", "SETDIRECTORY("},
      {"RUN prog", "RUN"},
      {"X = 1 // RUN prog", "assignment"},
      {"DELETE 'a.txt'", "DELETE"},
      {"RENAME a b", "RENAME"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MacroKeywordRow(c.statement), c.row) << c.statement;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

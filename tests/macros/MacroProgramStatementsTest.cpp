// MacroProgramStatementsTest.cpp - RUN waiting for a program built with
// the tests and asking before it starts anything; DELETE and RENAME on the
// named path only, logged, and asking before they reach outside the
// macro's folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/settings/SearchFolders.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class MacroProgramStatements : public MacroTest {
 protected:
  // RUN of the test program writing `words` to `out`.
  static std::string RunLine(const fs::path& out, const std::string& words) {
    return std::string("RUN '") + KYV_TEST_WRITE_ARGS + "' '" + out.string() +
           "' " + words;
  }
};

TEST_F(MacroProgramStatements, RunWaitsForTheProgram) {
  G().NativeLibraries = NativeLibraryPolicy::Ask;
  const fs::path out = folder_.path() / "args.txt";
  const fs::path again = folder_.path() / "again.txt";
  services().answers = {kResultYes};
  const MacroOutcome run =
      Play({RunLine(out, "'a b' c|d $(x)"), RunLine(again, "e")});
  EXPECT_EQ(run.error, 0) << run.error_text;
  // Written after the program's wait: RUN returned only once it ended.
  EXPECT_EQ(TextOf("args.txt"), "a b\nc|d\n$(x)\n");
  EXPECT_EQ(TextOf("again.txt"), "e\n");
  EXPECT_EQ(Boxes().size(), 1u);  // asked once for the run
}

TEST_F(MacroProgramStatements, RunRefusedOrMissing) {
  G().NativeLibraries = NativeLibraryPolicy::Ask;
  const fs::path out = folder_.path() / "args.txt";
  services().answers = {kResultNo};
  MacroOutcome run = Play({RunLine(out, "x"), "AFTER = 1"});
  EXPECT_EQ(run.error, kErrMacroProgramRefused);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(Var("AFTER"), nullptr);
  Boxes();

  // A file run asks nobody and starts nothing.
  run = RunFile({RunLine(out, "x")});
  EXPECT_EQ(run.error, kErrMacroProgramRefused);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_TRUE(Boxes().empty());

  // A missing program: its box, no error, and the macro goes on.
  G().NativeLibraries = NativeLibraryPolicy::Allow;
  run = Play({"RUN kyv-no-such-program x", "AFTER = 1"});
  EXPECT_EQ(run.error, 0) << run.error_text;
  EXPECT_EQ(Boxes(), Lines{"File kyv-no-such-program x was not found."});
  EXPECT_EQ(Value("AFTER"), 1.0L);
  run = RunFile({"RUN kyv-no-such-program x", "AFTER = 2"});
  EXPECT_EQ(run.error, 0) << run.error_text;
  EXPECT_TRUE(Boxes().empty());
  bool logged = false;
  for (const std::string& line : Log())
    logged = logged || line.find("kyv-no-such-program x was not found") !=
                           std::string::npos;
  EXPECT_TRUE(logged);

  run = Play({"RUN 'prog x"});
  EXPECT_EQ(run.error, kErrUnmatchedQuotes);
  Boxes();

  // Without the desktop a document is not handed to its viewer.
  Touch("notes.txt", "n");
  run = Play({"RUN notes.txt", "AFTER = 3"});
  EXPECT_EQ(run.error, 0) << run.error_text;
  EXPECT_TRUE(Logged("Not opened without the desktop: notes.txt"));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Value("AFTER"), 3.0L);
}

TEST_F(MacroProgramStatements, DeleteLogsWhatItDid) {
  for (const char* name : {"a.txt", "out.csv", "keep.txt"}) Touch(name);
  fs::create_directory(folder_.path() / "sub.txt");
  fs::create_symlink(folder_.path() / "keep.txt", folder_.path() / "ln.txt");
  // A file of the same name in a search folder is not the one named.
  fs::create_directory(folder_.path() / "other");
  Touch("other/far.txt");
  AddSearchDir((folder_.path() / "other").string());
  const MacroOutcome out =
      Play({"DELETE 'a.txt'", "N$ = 'out.csv'", "DELETE N$",
            "DELETE 'gone.txt'", "DELETE 'sub.txt'", "DELETE ln.txt",
            "DELETE far.txt"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_FALSE(fs::exists(folder_.path() / "a.txt"));
  EXPECT_FALSE(fs::exists(folder_.path() / "out.csv"));
  EXPECT_TRUE(fs::is_directory(folder_.path() / "sub.txt"));
  // The link goes, not the file it leads to.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder_.path() / "ln.txt")));
  EXPECT_TRUE(fs::exists(folder_.path() / "keep.txt"));
  EXPECT_TRUE(fs::exists(folder_.path() / "other" / "far.txt"));
  for (const char* line :
       {"Deleted filea.txt", "Deleted fileout.csv",
        "Unable to delete file gone.txt because it was not found",
        "Unable to delete file sub.txt", "Deleted fileln.txt",
        "Unable to delete file far.txt because it was not found"})
    EXPECT_TRUE(Logged(line)) << line << ::testing::PrintToString(Log());
}

// Outside the macro's folder the run asks once; No keeps the file.
TEST_F(MacroProgramStatements, DeleteOutsideTheFolderAsksOncePerRun) {
  G().OutsideWrites = OutsideWritePolicy::Ask;
  const fs::path m = folder_.path() / "m";
  fs::create_directory(m);
  Touch("b.txt");
  Touch("c.txt");
  const auto play = [&](const Lines& lines) {
    MacroRequest request;
    request.origin = MacroOrigin::MacroWindow;
    request.lines = lines;
    request.folder = m;
    G().WorkingFolder = m;
    return RunMacro(request);
  };
  services().answers = {kResultNo};
  MacroOutcome out = play({"DELETE '../b.txt'"});
  EXPECT_EQ(out.error, kErrOutsideWriteRefused);
  EXPECT_TRUE(fs::exists(folder_.path() / "b.txt"));
  Boxes();
  services().answers = {kResultYes};
  out = play({"DELETE '../b.txt'", "DELETE '../c.txt'"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(fs::exists(folder_.path() / "b.txt"));
  EXPECT_FALSE(fs::exists(folder_.path() / "c.txt"));

  // The macro never removes or renames its own file.
  for (const char* line : {"DELETE 'self.emf'", "RENAME self.emf x.emf"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(RunFile({line}, "self.emf").error, kErrWriteTargetRefused);
    EXPECT_TRUE(fs::exists(folder_.path() / "self.emf"));
  }
}

TEST_F(MacroProgramStatements, RenameKeepsNamesAsWritten) {
  Touch("a b.txt", "1");
  Touch("x.txt", "2");
  Touch("y.txt", "3");
  const MacroOutcome out =
      Play({"RENAME 'a b.txt' 'c d.txt'", "RENAME 'a.txt", "RENAME a.txt",
            "RENAME x.txt y.txt", "O$ = 'x.txt'", "RENAME O$ 'z.txt'"});
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(TextOf("c d.txt"), "1");
  EXPECT_FALSE(fs::exists(folder_.path() / "a b.txt"));
  EXPECT_FALSE(fs::exists(folder_.path() / "C D.TXT"));
  // Never onto an existing file.
  EXPECT_EQ(TextOf("y.txt"), "3");
  EXPECT_EQ(TextOf("z.txt"), "2");
  for (const char* line :
       {"File a b.txt has been renamed to c d.txt",
        "Syntax error in Rename Macro command",
        "Unable to rename file  because it was not found",
        "Unable to rename file x.txt", "File x.txt has been renamed to z.txt"})
    EXPECT_TRUE(Logged(line)) << line;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// ProgramRunnerTest.cpp - the words of a command text, programs started by
// argument list and waited for, documents handed to xdg-open, and the
// messages when nothing can be started.
#include "core/host/ProgramRunner.h"

#include "CoreFixture.h"
#include "ProcessWatch.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// Each row feeds one command text to the splitter and compares the whole word list, so a missing,
// extra or empty word shows up as well as a wrong one. For example pre"fix suf"fix must give the
// single word "prefix suffix", because a quote opened in mid-word only protects the blank and does
// not start a new word.
TEST(SplitCommandLine, SplitsAtBlanksAndGroupsByQuotes) {
  struct SplitCase {
    const char* name;
    const char* text;
    // Passed straight through as the second argument. The same text 'a b' gives two words with
    // false and one with true, so both settings need their own row.
    bool single_quotes_group;
    Words words;
  };
  const SplitCase cases[] = {
      {"plain words", "prog a b", false, {"prog", "a", "b"}},
      {"runs of blanks and tabs", "  prog   a\tb  ", false, {"prog", "a", "b"}},
      {"double quotes keep blanks and backslashes",
       "\"C:\\Program Files\\x.exe\" --silent \"my file.tex\"",
       false,
       {"C:\\Program Files\\x.exe", "--silent", "my file.tex"}},
      {"shell operators are text",
       "touch a;rm b|c $(id) `id` >d",
       false,
       {"touch", "a;rm", "b|c", "$(id)", "`id`", ">d"}},
      {"empty quoted word", "prog \"\" x", false, {"prog", "", "x"}},
      {"quoted and bare parts join",
       "pre\"fix suf\"fix",
       false,
       {"prefix suffix"}},
      {"unclosed quote runs to the end", "prog \"a b", false, {"prog", "a b"}},
      {"single quotes are text by default",
       "prog 'a b'",
       false,
       {"prog", "'a", "b'"}},
      {"single quotes group when asked", "prog 'a b'", true, {"prog", "a b"}},
      {"a double-quoted apostrophe",
       "prog \"it's\" x",
       true,
       {"prog", "it's", "x"}},
      {"nothing at all", "   ", false, {}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitCommandLine(c.text, c.single_quotes_group), c.words);
  }
}

// Gives every test its own temporary folder on top of the core fixture, whose services record
// message boxes and stop requests instead of involving a user.
class ProgramRunnerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The tests build paths below this folder; with an empty path they would write relative to the
    // current directory, so the test ends here instead.
    ASSERT_FALSE(dir_.path().empty());
  }

  const fs::path& dir() const { return dir_.path(); }

  // Returns a sorted set because directory iteration has no defined order; two folders with the
  // same names then compare equal.
  std::set<std::string> FilesIn(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.insert(entry.path().filename().string());
    return names;
  }

  // An executable shell script.
  void WriteScript(const fs::path& file, const std::string& body) {
    // The temporary stream is closed at the end of this statement, before the script is made
    // executable and run; Linux refuses to execute a file that is still open for writing.
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }

  // Uses EXPECT and an early return since a function returning a value cannot use ASSERT. With no
  // box it yields an empty text, so the caller's comparison fails too instead of indexing an empty
  // list.
  std::string OnlyBoxText() {
    EXPECT_EQ(services().boxes.size(), 1u);
    if (services().boxes.empty()) return {};
    EXPECT_EQ(services().boxes[0].type, DialogType::Error);
    return services().boxes[0].text;
  }

 private:
  TempDir dir_;
};

TEST_F(ProgramRunnerTest, ReturnsOnlyAfterTheProgramHasEnded) {
  const fs::path done = dir() / "done";
  // The file appears only at the very end of the program.
  const std::string command =
      "sh -c \"sleep 0.3; : > '" + done.string() + "'\"";
  // The 0.3 second sleep makes an early return visible: if the call only started the program,
  // "done" would not exist yet at the next check.
  EXPECT_TRUE(ExecuteAndWait(command, /*show_after=*/false));
  EXPECT_TRUE(fs::exists(done));
  EXPECT_TRUE(services().boxes.empty());
  // At least one run shows that pending events are handled while the program is being waited for;
  // the exact number depends on timing.
  EXPECT_GE(services().pending_event_runs, 1);
}

TEST_F(ProgramRunnerTest, ArgumentsReachTheProgramWithoutAShell) {
  const std::string d = dir().string();
  // A shell would cut the text at the semicolon and replace $(id) by that command's output. Passed
  // as plain arguments, the text makes touch create exactly three files, one with a blank in its
  // name.
  const std::string command =
      "touch \"" + d + "/a b.txt\" " + d + "/semi;touch " + d + "/dollar$(id)";
  ASSERT_TRUE(ExecuteAndWait(command, false));
  const std::set<std::string> expected = {"a b.txt", "semi;touch",
                                          "dollar$(id)"};
  EXPECT_EQ(FilesIn(dir()), expected);
}

// The return value tells whether the program was started and waited for, not whether it succeeded,
// so codes other than zero give true as well. Of 259 the low byte is 259 - 256 = 3.
TEST_F(ProgramRunnerTest, AnyExitCodeEndsTheWait) {
  // 259 is the code that once meant "still running"; a program may return
  // it (the system keeps its low byte) and the wait must end all the same.
  for (const char* code : {"0", "3", "259"}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(
        ExecuteAndWait(std::string("sh -c \"exit ") + code + "\"", false));
  }
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(ProgramRunnerTest, StopRequestDuringTheWaitBecomesError58Afterwards) {
  const fs::path done = dir() / "done";
  // Set before the program starts, so the request is already pending throughout the wait.
  services().stop_requested = true;
  EXPECT_TRUE(ExecuteAndWait("sh -c \"sleep 0.1; : > '" + done.string() + "'\"",
                             false));
  // The program ran to its end; the stop is left for the caller.
  EXPECT_TRUE(fs::exists(done));
  // The request is turned into an error number and its flag is cleared, so the same stop is not
  // met a second time.
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_FALSE(services().stop_requested);
}

TEST_F(ProgramRunnerTest, SingleQuotedProgramNameIsTriedAgainUnquoted) {
  // The script writes next to itself, using $0 for its folder and $1 in the file name. The file
  // ran-first therefore proves both that the right program ran and that its argument arrived.
  WriteScript(dir() / "my prog", ": > \"$(dirname \"$0\")/ran-$1\"");
  // Split by default, the quotes are text and the first word ends inside the name at "my", which
  // names no program. Only the second attempt, with single quotes grouping, yields the real path
  // and the word first.
  const std::string command = "'" + (dir() / "my prog").string() + "' first";
  EXPECT_TRUE(ExecuteAndWait(command, false));
  EXPECT_TRUE(fs::exists(dir() / "ran-first"));
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(ProgramRunnerTest, MissingProgramShowsMessage374) {
  EXPECT_FALSE(ExecuteAndWait("kyv-no-such-program-4711 --now", false));
  // The message quotes the whole command text with its argument, not just the program name, and
  // ErrorNo stays 0 because the box alone reports the failure.
  EXPECT_EQ(OnlyBoxText(),
            "File kyv-no-such-program-4711 --now was not found.");
  EXPECT_EQ(G().ErrorNo, 0);
}

// The folder exists, so this is not the "not found" case: executing a directory fails with EACCES,
// and that number is part of the message.
TEST_F(ProgramRunnerTest, FolderIsNoProgramAndShowsMessage635) {
  const std::string folder = dir().string();
  EXPECT_FALSE(ExecuteAndWait(folder, false));
  EXPECT_EQ(OnlyBoxText(), "Error " + std::to_string(EACCES) +
                               " encountered while trying to call " + folder +
                               ".  Please check to ensure that the program "
                               "exists.");
}

TEST_F(ProgramRunnerTest, RunProgramGivesFolderEnvironmentAndEmptyInput) {
  fs::create_directory(dir() / "work");
  // The relative name "seen" lands in the work folder only if the program was started there. The
  // cat ends only at the end of its input, so an input left open would hang the script, and any
  // input given would show up in the file.
  WriteScript(dir() / "probe",
              "pwd > seen; printf '%s\\n' \"$KYV_PROBE\" \"$1\" >> seen; "
              "cat >> seen; exit 7");
  ProgramRunRequest request;
  request.Argv = {(dir() / "probe").string(), "a b;c"};
  request.Folder = dir() / "work";
  request.Environment = {{"KYV_PROBE", "p=1"}};
  const ProgramRunResult result = RunProgram(request);
  EXPECT_TRUE(result.Started);
  EXPECT_EQ(result.ExitStatus, 7);
  EXPECT_FALSE(result.TimedOut || result.Stopped);
  std::ifstream in(dir() / "work" / "seen");
  const std::string seen(std::istreambuf_iterator<char>(in), {});
  // The canonical path is used because pwd may print the folder with links resolved. The value p=1
  // checks that an equals sign inside a value survives, and "a b;c" that the argument stays whole.
  EXPECT_EQ(seen, fs::canonical(dir() / "work").string() + "\np=1\na b;c\n");
}

// The script starts a sleep in the background and waits for it. Killing just the script would
// leave that sleep running for 60 seconds, so its process number is recorded and checked
// afterwards.
TEST_F(ProgramRunnerTest, RunProgramKillsTheWholeGroupAtTheLimitOrAStop) {
  struct KillCase {
    const char* name;
    bool stop;  // a stop request, else the time limit
  };
  for (const KillCase c : {KillCase{"time limit", false},
                           KillCase{"user stop", true}}) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    const fs::path pid_file = dir() / (std::string(c.name) + ".pid");
    // Creates the file empty beforehand, so it exists even if the script is killed before its
    // echo.
    std::ofstream(pid_file).close();
    // The child that would outlive its parent's kill.
    WriteScript(dir() / "hang",
                "sleep 60 & echo $! > \"$1\"; wait; : > \"$1.done\"");
    services().stop_requested = c.stop;
    clock().AdvanceMs(1000);  // the stop poll looks again
    ProgramRunRequest request;
    request.Argv = {(dir() / "hang").string(), pid_file.string()};
    // In the stop case the limit is a full minute, so only the stop can end the run early;
    // otherwise 300 ms leave the script time to record its child.
    request.TimeLimit = std::chrono::milliseconds(c.stop ? 60000 : 300);
    const ProgramRunResult result = RunProgram(request);
    EXPECT_EQ(result.TimedOut, !c.stop);
    EXPECT_EQ(result.Stopped, c.stop);
    EXPECT_EQ(G().ErrorNo, c.stop ? kErrUserStop : 0);
    // A stop may come before the script started its child.
    const pid_t child = PidWrittenTo(pid_file, c.stop ? 0 : 3000);
    if (!c.stop) {
      ASSERT_GT(child, 0);
    }
    if (child > 0) {
      EXPECT_TRUE(ProcessGoneSoon(child));
    }
    // The script writes this file after its wait returns, so its absence shows that the script
    // itself was killed and did not finish normally.
    EXPECT_FALSE(fs::exists(pid_file.string() + ".done"));
  }
}

// Unlike ExecuteAndWait, which shows a box for the same missing program, this call leaves the
// failure to its caller as an errno value in the result.
TEST_F(ProgramRunnerTest, RunProgramReportsAFailedStartQuietly) {
  ProgramRunRequest request;
  request.Argv = {"kyv-no-such-program-4711"};
  const ProgramRunResult result = RunProgram(request);
  EXPECT_FALSE(result.Started);
  EXPECT_EQ(result.StartError, ENOENT);
  EXPECT_TRUE(services().boxes.empty());
}

// Adds a document to open and an empty bin folder that serves as the whole PATH, so a test decides
// by itself whether an xdg-open can be found.
class DocumentOpenTest : public ProgramRunnerTest {
 protected:
  void SetUp() override {
    ProgramRunnerTest::SetUp();
    fs::create_directory(dir() / "bin");
    fs::create_directory(dir() / "docs");
    document_ = dir() / "docs" / "Report.pdf";
    // Written as an ordinary file without execute permission; the test without an opener relies on
    // that for its EACCES.
    std::ofstream(document_) << "%PDF-1.4\n";
  }

  // A stand-in for xdg-open that records the document it was given; it
  // needs no PATH.
  void InstallFakeOpener() {
    const std::string marker = (dir() / "opened").string();
    // Writes to a temporary name and then renames it, so the waiting test never reads a
    // half-written record. The full path /bin/mv is needed because PATH holds only the bin folder.
    WriteScript(dir() / "bin" / "xdg-open",
                "printf '%s\\n' \"$1\" > '" + marker + ".tmp' && /bin/mv '" +
                    marker + ".tmp' '" + marker + "'");
  }

  // The opener runs detached; its record is waited for, boundedly.
  std::string WaitForOpenedRecord() {
    const fs::path marker = dir() / "opened";
    // Up to 3000 looks 10 ms apart, about 30 seconds. If the record never appears, the stream
    // fails to open and an empty string comes back.
    for (int i = 0; i < 3000 && !fs::exists(marker); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(marker);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path document_;
};

TEST_F(DocumentOpenTest, DocumentIsOpenedWithXdgOpen) {
  InstallFakeOpener();
  ScopedEnv path("PATH", (dir() / "bin").string());
  // Any letter case finds the document, as stored names may differ.
  const std::string command = (dir() / "docs" / "REPORT.PDF").string();
  EXPECT_TRUE(ExecuteAndWait(command, /*show_after=*/true));
  EXPECT_TRUE(services().boxes.empty());
  // The recorded name is Report.pdf although REPORT.PDF was asked for, so the name on disk is
  // found before the opener gets it.
  EXPECT_EQ(WaitForOpenedRecord(), document_.string() + "\n");
}

TEST_F(DocumentOpenTest, WithoutXdgOpenTheDocumentIsStartedAndFails) {
  // No opener is installed here, so PATH leads to an empty folder and the document itself is
  // executed, which its missing execute permission prevents.
  ScopedEnv path("PATH", (dir() / "bin").string());
  EXPECT_FALSE(ExecuteAndWait(document_.string(), false));
  EXPECT_EQ(OnlyBoxText(), "Error " + std::to_string(EACCES) +
                               " encountered while trying to call " +
                               document_.string() +
                               ".  Please check to ensure that the program "
                               "exists.");
}

TEST_F(DocumentOpenTest, MissingDocumentShowsMessage374) {
  // The opener is present so that the failure can come only from the missing document.
  InstallFakeOpener();
  ScopedEnv path("PATH", (dir() / "bin").string());
  const std::string missing = (dir() / "docs" / "Gone.pdf").string();
  EXPECT_FALSE(ExecuteAndWait(missing, false));
  EXPECT_EQ(OnlyBoxText(), "File " + missing + " was not found.");
  EXPECT_FALSE(fs::exists(dir() / "opened"));
}

}  // namespace
}  // namespace kyv

// CliTest.cpp - the kyv-cli program end to end: the solution text, errors
// with their statement and exit status, the web-interface batch files,
// unreadable files and the encodings of equation files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempDir.h"
#include "core/messages/MessageTable.h"

namespace kyv {
namespace {

namespace fs = std::filesystem;

constexpr int kSolved = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// x + y = 10, x - y = 4 has the one solution x = 7, y = 3. The solution
// file has one line per variable (name, "=", value, a blank, no units as
// none are set) and an empty line; a copy heads its lines with the block
// and ends each with CR LF.
constexpr char kSmallSystem[] = "x + y = 10\nx - y = 4\n";
constexpr char kSmallSolution[] = "x=7 \ny=3 \n\n";

class Cli : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path file = dir_.path() / name;
    WriteBytes(file, bytes);
    return file;
  }
  CliResult Run(const std::vector<std::string>& args) {
    return RunKyvCli(args, dir_.path());
  }
  const fs::path& dir() const { return dir_.path(); }

 private:
  TempDir dir_;
};

TEST_F(Cli, PrintsTheSolutionTextOfASmallSystem) {
  struct Case {
    const char* name;
    const char* text;
    const char* solution;
  };
  const Case kCases[] = {
      {"two unknowns", kSmallSystem, kSmallSolution},
      // A = 2.5^2 exactly; units given in a "[...]" comment are shown in
      // brackets; lines in alphabetical order.
      {"with units", "L = 2.5 [m]\nA = L^2\n", "A=6.25 \nL=2.5 [m]\n\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("small.txt", c.text);
    const CliResult r = Run({file.string()});
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out, c.solution);
  }
}

TEST_F(Cli, WritesTheSolutionToTheOutputFile) {
  const fs::path file = Write("small.txt", kSmallSystem);
  const fs::path out = dir() / "solution.txt";
  const CliResult r = Run({"-o", out.string(), file.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(FileBytes(out), kSmallSolution);
}

TEST_F(Cli, SolveSwitchPrintsTheMainTabCopyText) {
  const fs::path file = Write("small.txt", kSmallSystem);
  const CliResult r = Run({"/solve", file.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "Variables in Main\r\nx=7 \r\ny=3 \r\n");
}

TEST_F(Cli, ReportsAnErrorWithItsStatementAndFails) {
  const fs::path file = Write("bad.txt", "x + y = 10\n\nx - y = 4 = 3\n");
  const CliResult r = Run({file.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  const std::string expected = "Error 13: " + std::string(MessageTemplate(13)) +
                               "\n  line 3: x - y = 4 = 3\n";
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
}

// A comment left open runs to the end of the text: only the line where it
// begins is printed.
TEST_F(Cli, ReportsAnOpenCommentAtItsFirstLine) {
  const fs::path file =
      Write("open.txt", "x = 1\ny = 2 {never closed\nz = 3\nw = 4\n");
  const CliResult r = Run({file.string()});
  EXPECT_EQ(r.status, kFailed);
  const std::string expected = "Error 17: " + std::string(MessageTemplate(17)) +
                               "\n  line 2: y = 2 {never closed ...\n";
  EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("z = 3"), std::string::npos) << r.err;
}

TEST_F(Cli, FailsWithoutASolution) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case kCases[] = {
      {"more variables than equations", "x + y = 10\n"},
      {"more equations than variables", "x = 7\ny = 3\nx + y = 11\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("unbalanced.txt", c.text);
    const CliResult r = Run({file.string()});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Error"), std::string::npos) << r.err;
  }
}

TEST_F(Cli, UnreadableFilesFailClearly) {
  Write("binary.kyv", std::string("KYV\0\x01\x02\xFF", 7));
  fs::create_directory(dir() / "folder.txt");
  struct Case {
    const char* name;
    const char* file;
    const char* problem;
  };
  const Case kCases[] = {
      {"missing", "missing.txt", "No such file or directory"},
      {"binary", "binary.kyv", "not a text file"},
      {"folder", "folder.txt", "Is a directory"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir() / c.file;
    const CliResult r = Run({file.string()});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "kyv-cli: " + file.string() + ": " + c.problem + "\n");
  }
}

// The same equations in Windows-1252 and in UTF-8, with each kind of line
// end, give the same UTF-8 solution.
TEST_F(Cli, ReadsWindows1252AndUtf8Alike) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case kCases[] = {
      {"Windows-1252, LF",
       "{Gr\xF6\xDF"
       "e}\nx + y = 10\nx - y = 4\n"
       "s$ = 'M\xFC"
       "ller \x80'\n"},
      {"UTF-8, CR LF",
       "{Gr\xC3\xB6\xC3\x9F"
       "e}\r\nx + y = 10\r\nx - y = 4\r\n"
       "s$ = 'M\xC3\xBC"
       "ller \xE2\x82\xAC'\r\n"},
      {"Windows-1252, CR",
       "{Gr\xF6\xDF"
       "e}\rx + y = 10\rx - y = 4\r"
       "s$ = 'M\xFC"
       "ller \x80'\r"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("enc.txt", c.text);
    const CliResult r = Run({file.string()});
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out, "s$=M\xC3\xBCller \xE2\x82\xAC \nx=7 \ny=3 \n\n");
  }
}

TEST_F(Cli, SolveIWReadsAndWritesItsFilesInTheFolder) {
  const fs::path work = dir() / "web";
  fs::create_directory(work);
  WriteBytes(work / "IW_KYV_Eqns.txt", kSmallSystem);
  const CliResult r = Run({"/SOLVEIW_KYV", "--folder", work.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(FileBytes(work / "IW_KYV_Solution.csv"),
            "Variables in Main\r\nx=7 \r\ny=3 \r\n\r\n");
}

TEST_F(Cli, SolveIWWritesTheErrorToItsSolutionFile) {
  const fs::path work = dir() / "web";
  fs::create_directory(work);
  const fs::path csv = work / "IW_KYV_Solution.csv";
  WriteBytes(csv, "x=1 (left by an earlier run)\n");
  WriteBytes(work / "IW_KYV_Eqns.txt", "x + y = 10\nx - y = 4 = 3\n");
  CliResult r = Run({"/SOLVEIW_KYV", "--folder=" + work.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(FileBytes(csv), std::string(MessageTemplate(13)) + "\n");
  EXPECT_NE(r.err.find("Error 13: "), std::string::npos) << r.err;

  // The Debug window's offer is a question, which is not diverted to the
  // file as an error is; the file still says why there is no solution.
  WriteBytes(csv, "x=1 (left by an earlier run)\n");
  WriteBytes(work / "IW_KYV_Eqns.txt", "x + y = 10\n");
  r = Run({"/SOLVEIW_KYV", "--folder=" + work.string()});
  EXPECT_EQ(r.status, kFailed);
  const std::string written = FileBytes(csv);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), '\n');
  EXPECT_NE(r.err.find("Error: " + written.substr(0, written.size() - 1)),
            std::string::npos)
      << written << r.err;
}

TEST_F(Cli, SolveIWWithoutItsEquationsFileFails) {
  const CliResult r = Run({"/SOLVEIW_KYV", "--folder", dir().string()});
  EXPECT_EQ(r.status, kFailed);
  const std::string line = "kyv-cli: " + (dir() / "IW_KYV_Eqns.txt").string() +
                           ": No such file or directory\n";
  EXPECT_EQ(r.err, line);
  EXPECT_EQ(FileBytes(dir() / "IW_KYV_Solution.csv"), line);
}

TEST_F(Cli, BadUsageExitsWithTwo) {
  const std::vector<std::vector<std::string>> kCases = {
      {},        {"--frobnicate", "a.txt"}, {"-o"},
      {"/HIDE"}, {"/SOLVETABLE", "a.txt"},  {"macro.emf"},
  };
  for (const auto& args : kCases) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args.front());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, kUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err, "");
  }
}

TEST_F(Cli, HelpDocumentsEveryOption) {
  const CliResult r = Run({"--help"});
  EXPECT_EQ(r.status, kSolved);
  for (const char* word : {"--output", "--folder", "--version", "/SOLVE",
                           "/SOLVEIW_KYV", "/HIDE", "/NOSPLASH", "Exit status"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST_F(Cli, SolvesTheExamples) {
  for (const char* name : {"hello.txt", "linear.txt", "nonlinear.txt"}) {
    SCOPED_TRACE(name);
    const CliResult r = Run({(fs::path(KYV_EXAMPLES_DIR) / name).string()});
    EXPECT_EQ(r.status, kSolved) << r.err;
  }
}

}  // namespace
}  // namespace kyv

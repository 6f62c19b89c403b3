// CliTest.cpp - the kyv-cli program end to end: the solution text with its
// arrays, the calculation summary, errors with their number, statement and
// the information a question offers, exit status, Ctrl-C, the output file
// and standard input, the web-interface batch files, unreadable files and
// the encodings of equation files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultsFile.h"
#include "platform/BinaryIO.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A copy of the solution heads its lines with the block and ends each
// with CR LF, its values followed by a blank.

class Cli : public CliDocumentFixture {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    return WriteFile(name, bytes);
  }
  CliResult Run(const std::vector<std::string>& args,
                const CliStreams& streams = {}) {
    return RunKyvCli(args, Dir(), streams);
  }
  const fs::path& dir() const { return Dir(); }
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
      {"with units", "L = 2.5 [m]\nA = L^2\n", "A=6.25\nL=2.5 [m]\n\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("small.txt", c.text);
    const CliResult r = Run({file.string()});
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out, c.solution);
  }
}

// Array elements follow the other variables, each array's elements by
// index value, in the printed solution and in the output file alike.
TEST_F(Cli, PrintsEveryArrayElementAfterTheScalars) {
  // x[1] = 1, x[10] = 2 * x[1] = 2, x[2] = 3; b[i,j] = 10 * i + j.
  const fs::path file =
      Write("arrays.txt",
            "x[1] = 1\nx[10] = x[1] * 2\nx[2] = 3\ny = 3\n"
            "b[2,1] = 21\nb[1,10] = 110\nb[1,2] = 12\na = 5\n");
  const std::string expected =
      "a=5\ny=3\nb[1,2]=12\nb[1,10]=110\nb[2,1]=21\n"
      "x[1]=1\nx[2]=3\nx[10]=2\n\n";
  CliResult r = Run({file.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, expected);

  const fs::path out = dir() / "arrays.out";
  r = Run({"-o", out.string(), file.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(FileBytes(out), expected);
}

// The summary counts in plain English and no line of standard error ends
// in a blank.
TEST_F(Cli, SummaryCountsEquationsAndBlocksInPlainGrammar) {
  struct Case {
    const char* name;
    const char* text;
    const char* summary;
  };
  const Case kCases[] = {
      {"one equation", "x = 7\n", "\n1 equation in 1 block\n"},
      {"two equations", kSmallSystem, "\n2 equations in 1 block\n"},
      {"no equations", "{nothing but a comment}\n",
       "\n0 equations in 0 blocks\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("summary.txt", c.text);
    const CliResult r = Run({file.string()});
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_NE(r.err.find(c.summary), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(" \n"), std::string::npos) << r.err;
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

// A question is printed as a statement, followed by the information its
// Yes would have shown; it is never printed as a question with its answer.
TEST_F(Cli, UnbalancedSystemsNameWhatTheDebugWindowWouldShow) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> lines;  // lines of standard error, in order
  };
  const Case kCases[] = {
      // Two unknowns and one equation: both lack a second equation, and
      // each appears only once.
      {"more variables than equations",
       "x + y = 10\n",
       {"Error: There is one equation and 2 variables.  The problem is "
        "underspecified and cannot be solved.\n",
        "  Missing one equation that likely involves one or more of these "
        "variables:\n",
        "    x (block 2, line 1)\n", "    y (block 2, line 1)\n",
        "  Variables that appear only once:\n", "    x (line 1)\n",
        "    y (line 1)\n"}},
      // c + d = b and d - e = 1 with a and b known: c and e appear once.
      {"once-only variables",
       "a = 1\nb = a + 2\nc + d = b\nd - e = 1\n",
       {"  Variables that appear only once:\n", "    c (line 3)\n",
        "    e (line 4)\n"}},
      // The second equation repeats the first.
      {"a repeated equation",
       "x + y = 3\nx + y = 3\nx - y = 1\n",
       {"Error: There are 3 equations and 2 variables.  The problem is "
        "overspecified and cannot be solved.\n",
        "  One equation too many; the redundant one is among these "
        "equations:\n",
        "    line 2: x + y = 3\n"}},
      // Three equations tie x and y together; z = 2 stands apart.
      {"more equations than variables",
       "z = 2\nx + y = 3\nx - y = 1\n2*x + y = 5\n",
       {"  One equation too many; the redundant one is among these "
        "equations:\n",
        "    line 2: x + y = 3\n", "    line 3: x - y = 1\n",
        "    line 4: 2*x + y = 5\n"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("unbalanced.txt", c.text);
    const CliResult r = Run({file.string()});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      const std::size_t found = r.err.find(line, at);
      ASSERT_NE(found, std::string::npos) << line << "in\n" << r.err;
      at = found + line.size();
    }
    EXPECT_EQ(r.err.find('?'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("answered"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("line 1: z = 2"), std::string::npos) << r.err;
  }
}

// x^2 + y = -1 and y - x = 2 give x^2 + x + 3 = 0, which has no real
// root: Newton's method cannot converge. The message keeps its number and
// loses its offer of the Residuals window, whose equations follow.
TEST_F(Cli, NoConvergenceNamesTheBlockEquationsAndResiduals) {
  const fs::path file = Write("noroot.txt", "x^2 + y = -1\ny - x = 2\n");
  const CliResult r = Run({file.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(SolutionValues(r.out).size(), 2u) << r.out;
  EXPECT_TRUE(r.out.ends_with(" (not solved)\n\n")) << r.out;
  const std::string first = "Error 57: The problem failed to converge after ";
  const std::size_t at = r.err.find(first);
  ASSERT_NE(at, std::string::npos) << r.err;
  const std::size_t end = r.err.find('\n', at);
  const std::string message = r.err.substr(at, end - at);
  EXPECT_EQ(message.find("Window"), std::string::npos) << message;
  EXPECT_EQ(message.find('?'), std::string::npos) << message;
  for (const char* line : {"\n  Equations of block 1 and their residuals:\n",
                           "\n    line 1: x^2 + y = -1 (residual ",
                           "\n    line 2: y - x = 2 (residual "})
    EXPECT_NE(r.err.find(line, end), std::string::npos) << line << r.err;
}

// Writes the defaults file of the settings folder of a kyv-cli run with
// lower limit `lower` for the variables whose names begin with `letter`.
void WriteDefaultsWithLowerLimit(const fs::path& work, char letter,
                                 Real lower) {
  ResetGlobals(std::make_unique<ScriptedServices>());
  SetBuiltInDefaultSettings();
  G().DefaultVarInfoDefault[letter - 'A'].Lower = lower;
  ByteWriter w;
  WriteDefaultsFile(w);
  const fs::path folder = work / "config" / "kyv";
  fs::create_directories(folder);
  WriteBytes(folder / "KYV.DFT",
             std::string(w.bytes().begin(), w.bytes().end()));
}

// x + y = 1 and x - y = 3 are solved by x = 2, y = -1. With y held at its
// lower limit 0, x = 2 leaves the residuals (x + y) - 1 = 1 and
// (x - y) - 3 = -1.
TEST_F(Cli, ConstrainedSolutionNamesTheEquationsAndResiduals) {
  WriteDefaultsWithLowerLimit(dir(), 'Y', 0.0L);
  const fs::path file = Write("limited.txt", "x + y = 1\nx - y = 3\n");
  const CliResult r = Run({file.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  const std::string statement = std::string(MessageTemplate(kErrConstrained));
  const std::string expected =
      "Error 54: " + statement.substr(0, statement.find_last_not_of(' ') + 1) +
      "\n";
  const std::size_t at = r.err.find(expected);
  ASSERT_NE(at, std::string::npos) << r.err;
  for (const char* line :
       {"\n  Equations not solved to the residual tolerance:\n",
        "\n    line 1: x + y = 1 (residual 1.0000E+00, relative ",
        "\n    line 2: x - y = 3 (residual -1.0000E+00, relative "})
    EXPECT_NE(r.err.find(line, at), std::string::npos) << line << r.err;
  EXPECT_EQ(r.err.find('?'), std::string::npos) << r.err;
}

// An equation file of many long statements keeps the compile busy for
// seconds; its last statement has an error the compile would report.
TEST_F(Cli, CtrlCStopsACompile) {
  std::ostringstream text;
  for (int i = 0; i < 8000; ++i) {
    text << 'v' << i << " = 1";
    for (int k = 0; k < 200; ++k) text << " + 1";
    text << '\n';
  }
  text << "z = = 1\n";
  const fs::path file = Write("long.txt", text.str());
  const pid_t pid = StartKyvCli({file.string()}, dir());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitUntilCatching(pid, SIGINT));
  ASSERT_EQ(kill(pid, SIGINT), 0);
  const CliResult r = FinishKyvCli(pid, dir());
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "kyv-cli: interrupted\n");
}

// A control byte of the file never reaches the terminal: the echo shows
// it as \x and two hex digits.
TEST_F(Cli, ErrorEchoEscapesControlBytes) {
  const fs::path file = Write("control.txt", "x = 1\x1B[2J\x07\ny = 2\n");
  const CliResult r = Run({file.string()});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("\n  line 1: x = 1\\x1B[2J\\x07\n"), std::string::npos)
      << r.err;
  for (const char byte : r.err) {
    const auto c = static_cast<unsigned char>(byte);
    EXPECT_TRUE(c >= 0x20 || c == '\n') << static_cast<int>(c);
  }
}

// Whether `text` holds no control byte but the line ends: LF, and CR only
// before LF when `crlf`.
bool OnlyLineEndControls(const std::string& text, bool crlf) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7F) continue;
    if (c == '\n') continue;
    if (crlf && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    return false;
  }
  return true;
}

// String values, units and imported text come from the document too: in
// the solution, its /SOLVE copy and the unit check they are escaped as the
// equation text is.
TEST_F(Cli, ValuesUnitsAndImportedTextEscapeControlBytes) {
  Write("in.txt", "red\x1B[31m\n");
  const fs::path file = Write("strings.txt",
                              "$IMPORTTEXT 'in.txt' t$\n"
                              "e$ = concat$(chr$(27), '[2J')\n"
                              "b$ = concat$(chr$(7), concat$(chr$(13), 'Z'))\n"
                              "$VARINFO x UNITS='m\x07'\n"
                              "x = 3\n");
  CliResult r = Run({file.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out,
            "b$=\\x07\\x0DZ\n"
            "e$=\\x1B[2J\n"
            "t$=red\\x1B[31m\n"
            "x=3 [m\\x07]\n\n");
  r = Run({"/SOLVE", file.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.out.find("e$='\\x1B[2J'\r\n"), std::string::npos) << r.out;
  EXPECT_TRUE(OnlyLineEndControls(r.out, /*crlf=*/true)) << r.out;
  // A unit problem on a line with a bell in its comment.
  const fs::path units =
      Write("units.txt", "L = 2 [m]\nt = L + 1 [s] {\x07}\n");
  r = Run({"--check-units", units.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("line 2: t = L + 1 [s] {\\x07}\n"), std::string::npos)
      << r.err;
  EXPECT_TRUE(OnlyLineEndControls(r.err, /*crlf=*/false)) << r.err;
}

// "-o" replaces a regular file; a link, a FIFO, a device, a folder or the
// equation file itself is refused before anything is solved, and left as
// it was.
TEST_F(Cli, OutputFileIsReplacedOnlyWhenRegular) {
  const fs::path file = Write("small.txt", kSmallSystem);
  const fs::path old_file = Write("old.txt", "old solution\n");
  CliResult r = Run({"-o", old_file.string(), file.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(FileBytes(old_file), kSmallSolution);

  const fs::path target = Write("target.txt", "kept\n");
  const fs::path link = dir() / "link.txt";
  fs::create_symlink(target, link);
  const fs::path fifo = dir() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path hard = dir() / "hard.txt";
  fs::create_hard_link(file, hard);
  struct Case {
    const char* name;
    fs::path output;
    const char* problem;
  };
  const Case kCases[] = {
      {"symbolic link", link, "is a symbolic link"},
      {"FIFO", fifo, "is not a regular file"},
      {"device", "/dev/null", "is not a regular file"},
      {"folder", dir(), "is a directory"},
      {"the equation file", file, "is the equation file"},
      {"a hard link to the equation file", hard, "is the equation file"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    r = Run({"-o", c.output.string(), file.string()});
    EXPECT_EQ(r.status, kUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find("kyv-cli: " + c.output.string() + ": " + c.problem),
              0u)
        << r.err;
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FileBytes(target), "kept\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(FileBytes(file), kSmallSystem);
}

TEST_F(Cli, FailsWhenStandardOutputCannotBeWritten) {
  const fs::path file = Write("small.txt", kSmallSystem);
  const CliResult r = Run({file.string()}, {.in = {}, .out = "/dev/full"});
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("kyv-cli: standard output: cannot be written"),
            std::string::npos)
      << r.err;
}

TEST_F(Cli, DashReadsTheEquationsFromStandardInput) {
  const fs::path file = Write("small.txt", kSmallSystem);
  CliResult r = Run({"-"}, {.in = file, .out = {}});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, kSmallSolution);

  r = Run({"/SOLVE", "-"}, {.in = file, .out = {}});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "Variables in Main\r\nx=7 \r\ny=3 \r\n");
}

TEST_F(Cli, UnreadableFilesFailClearly) {
  Write("binary.dat", std::string("KYV\0\x01\x02\xFF", 7));
  fs::create_directory(dir() / "folder.txt");
  struct Case {
    const char* name;
    const char* file;
    const char* problem;
  };
  const Case kCases[] = {
      {"missing", "missing.txt", "No such file or directory"},
      {"binary", "binary.dat", "not a text file"},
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
    EXPECT_EQ(r.out, "s$=M\xC3\xBCller \xE2\x82\xAC\nx=7\ny=3\n\n");
  }
}

// A text file as the desktop program saves it: "{$DS" and the decimal
// separator it was written with, the text, a zero character and a line
// end. Written under the comma convention, "2,5" is 2.5.
TEST_F(Cli, ReadsTheDesktopProgramsTextFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* solution;
  };
  const Case kCases[] = {
      {"point", std::string("{$DS.}x + y = 10\r\nx - y = 4\r\n") + '\0' +
                    "\r\n",
       kSmallSolution},
      {"comma", std::string("{$DS,}x = 2,5\r\ny = 2*x\r\n") + '\0' + "\r\n",
       "x=2.5\ny=5\n\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("saved.txt", c.bytes);
    const CliResult r = Run({file.string()});
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out, c.solution);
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
      {},
      {"--frobnicate", "a.txt"},
      {"-o"},
      {"/HIDE"},
      {"--rows=5..2", "/SOLVETABLE", "a.txt"},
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
  for (const char* word : {"--output", "--folder", "--version",
                           "--allow-native", "--allow-writes", "/SOLVE",
                           "/SOLVEIW_KYV", "/HIDE", "/NOSPLASH", "Exit status"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// The Faraday constant is N_A * e exactly, and standard gravity is
// 9.80665 m/s^2 by definition.
TEST_F(Cli, ShippedConstantsReachTheEquations) {
  const fs::path file =
      Write("constants.txt", "a = F# / (N_A# * e#)\nb = g# / 9.80665\n");
  const CliResult r = Run({file.string()});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "a=1\nb=1\n\n");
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

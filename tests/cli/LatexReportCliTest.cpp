// LatexReportCliTest.cpp - kyv-cli --latex-report with --latex-pdf on a
// worked example through real TeX: the PDF holds the title and the
// equations' numbers; the settings file decides whether the sources stay;
// a report that cannot be made prints its numbered error and fails.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "core/messages/ErrorNumbers.h"

extern char** environ;

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

static bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t colon = rest.find(':', start);
    const std::string folder = rest.substr(start, colon - start);
    if (!folder.empty() && ::access((fs::path(folder) / name).c_str(), X_OK) == 0)
      return true;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return false;
}

// The text pdftotext finds in `pdf`; empty when it fails.
static std::string PdfText(const fs::path& pdf) {
  const fs::path text = pdf.parent_path() / "pdf-text.txt";
  std::vector<std::string> words = {"pdftotext", pdf.string(), text.string()};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "pdftotext", nullptr, nullptr, argv.data(),
                   environ) != 0)
    return {};
  int status = 0;
  waitpid(pid, &status, 0);
  std::string bytes = FileBytes(text);
  fs::remove(text);
  return bytes;
}

static std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

class LatexReportCli : public CliDocumentFixture {
 protected:
  void SetUp() override {
    if (!OnPath("pdflatex"))
      GTEST_SKIP() << "pdflatex not installed (texlive-latex-base)";
    fs::create_directories(Dir() / "report");
  }
  fs::path Example() const {
    return fs::path(KYV_EXAMPLES_DIR) / "rankine-reheat.txt";
  }
  // The settings file kyv-cli reads from its settings folder.
  void WriteSettings(const std::string& pdflatex, const char* pdf_flags) {
    const std::string lines[] = {"1   //Version number: do not change",
                                 pdflatex,
                                 "x.tex",
                                 "X",
                                 "5.0 in",
                                 "1 1 1 0 1 ",
                                 "1 2",
                                 "1 8",
                                 "8",
                                 "8",
                                 "8",
                                 "5.0 in",
                                 "11 0 1 75",
                                 "in 6.5 9 1.0 1.0",
                                 pdf_flags};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteFile("config/kyv/KYV_TEX.ini", text);
  }
  CliResult Report() {
    return RunKyvCli({"--latex-report=" + (Dir() / "report" / "rankine.tex").string(),
                      "--latex-pdf", Example().string()},
                     Dir());
  }
};

TEST_F(LatexReportCli, PdfHoldsTitleAndEquationsAndOnlyItStays) {
  const CliResult r = Report();
  ASSERT_EQ(r.status, 0) << r.err;
  // "Delete TEX and JPG files" is on by default.
  EXPECT_EQ(FilesIn(Dir() / "report"), std::set<std::string>{"rankine.pdf"});
  if (!OnPath("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
  const std::string text = PdfText(Dir() / "report" / "rankine.pdf");
  // The title is the file's name; the numbers are the equations' own.
  EXPECT_NE(text.find("RANKINE-REHEAT"), std::string::npos) << text;
  EXPECT_NE(text.find("15000"), std::string::npos) << text;
  EXPECT_NE(text.find("873.15"), std::string::npos) << text;
}

TEST_F(LatexReportCli, SettingsKeepTheSourcesBesideThePdf) {
  WriteSettings("pdflatex", "1 0 0 ");
  const CliResult r = Report();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(FilesIn(Dir() / "report"),
            (std::set<std::string>{"rankine.pdf", "rankine.tex"}));
  // The font size of the settings file reached the preamble.
  const std::string tex = FileBytes(Dir() / "report" / "rankine.tex");
  EXPECT_NE(tex.find("11pt"), std::string::npos);
  EXPECT_NE(tex.find("\r\n\\end{document}\r\n"), std::string::npos);
}

TEST_F(LatexReportCli, MissingPdfLatexPrintsItsNumberAndFails) {
  WriteSettings((Dir() / "no-pdflatex").string(), "1 0 1 ");
  const CliResult r = Report();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("error " + std::to_string(kMsgNoPdfLatex)),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("pdflatex program"), std::string::npos) << r.err;
  // The report itself was written and stays.
  EXPECT_EQ(FilesIn(Dir() / "report"), std::set<std::string>{"rankine.tex"});
}

TEST_F(LatexReportCli, PdfWithoutReportIsAUsageError) {
  const CliResult r = RunKyvCli({"--latex-pdf", Example().string()}, Dir());
  EXPECT_EQ(r.status, 2);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

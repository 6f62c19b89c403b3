// LatexReportCliTest.cpp - kyv-cli --latex-report with --latex-pdf on a
// worked example through real TeX: the PDF holds the title and the
// equations' numbers; the settings file decides whether the sources stay;
// a report that cannot be made prints its numbered error and fails; a
// document with key variables, an uncertainty propagation, a Parametric
// table, a plot and Report text gives them all in the PDF.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/WindowLinksArea.h"
#include "app/DocumentCommands.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "reports/ReportModel.h"
#include "tables/NewTable.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"

// posix_spawnp takes the child's environment as an argument, and POSIX leaves it to the program to
// declare this variable itself.
extern char** environ;

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Tries the folders of PATH in turn and stops at the first where access() grants execute
// permission on `name`. An unset PATH counts as empty and gives false.
static bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  std::size_t start = 0;
  while (start <= rest.size()) {
    // For the last folder find() gives npos, and substr cuts the oversized length to the end of
    // the string. "/bin:/usr/bin" gives "/bin" with start 0, then "/usr/bin" with start 5.
    const std::size_t colon = rest.find(':', start);
    const std::string folder = rest.substr(start, colon - start);
    if (!folder.empty() && ::access((fs::path(folder) / name).c_str(), X_OK) == 0)
      return true;
    // Must come before the step below: npos + 1 wraps round to 0 and the search would start over
    // without end.
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return false;
}

// The text pdftotext finds in `pdf`; empty when it fails.
static std::string PdfText(const fs::path& pdf) {
  // Lies in the PDF's own folder, so it is removed again below; otherwise a later FilesIn on that
  // folder would list it.
  const fs::path text = pdf.parent_path() / "pdf-text.txt";
  std::vector<std::string> words = {"pdftotext", pdf.string(), text.string()};
  // The pointers lead into the strings of `words`, which must stay alive and unchanged until the
  // spawn call. The closing null pointer marks the end of the list.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "pdftotext", nullptr, nullptr, argv.data(),
                   environ) != 0)
    return {};
  int status = 0;
  // The text file is complete only once the child has ended, so the wait comes before the read.
  waitpid(pid, &status, 0);
  std::string bytes = FileBytes(text);
  fs::remove(text);
  return bytes;
}

// Gives bare names, without going into subfolders. A set makes the comparison independent of the
// order of directory_iterator, which is unspecified.
static std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The reports go to a "report" folder of their own, so a test can compare its whole contents
// without meeting the settings file or a document saved in the test folder.
class LatexReportCli : public CliDocumentFixture {
 protected:
  void SetUp() override {
    // A skip in SetUp also skips the test body, here and in the fixture derived from this one.
    if (!OnPath("pdflatex"))
      GTEST_SKIP() << "pdflatex not installed (texlive-latex-base)";
    fs::create_directories(Dir() / "report");
  }
  fs::path Example() const {
    return fs::path(KYV_EXAMPLES_DIR) / "rankine-reheat.txt";
  }
  // The settings file kyv-cli reads from its settings folder.
  void WriteSettings(const std::string& pdflatex, const char* pdf_flags) {
    // Only the program to run as pdflatex and the last line of flags differ between tests. The 11
    // of "11 0 1 75" is the font size looked for as "11pt" in the preamble.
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
  // Uses whatever settings file exists at the time, so WriteSettings has to be called first;
  // without it the defaults apply.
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
  // The checks above need no pdftotext and have already run; only the text search is left out.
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
  // The parentheses round the set keep the preprocessor from taking the comma between the names as
  // one between macro arguments.
  EXPECT_EQ(FilesIn(Dir() / "report"),
            (std::set<std::string>{"rankine.pdf", "rankine.tex"}));
  // The font size of the settings file reached the preamble.
  const std::string tex = FileBytes(Dir() / "report" / "rankine.tex");
  EXPECT_NE(tex.find("11pt"), std::string::npos);
  // Matching CR LF on both sides also checks the line ends of the file and that the closing
  // command has a line to itself.
  EXPECT_NE(tex.find("\r\n\\end{document}\r\n"), std::string::npos);
}

TEST_F(LatexReportCli, MissingPdfLatexPrintsItsNumberAndFails) {
  // Names a program that does not exist in the test folder, so the run fails at the PDF step even
  // though pdflatex is installed.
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

// The electric water heater of examples/heater-uncertainty.XPT with a key
// variable, a table of flows, a plot and Report text. By hand:
// Q_dot = 0.25 * 4.18 * (60 - 20) = 41.8 kW; u(Q_dot) = sqrt((4.18 * 40 *
// 0.005)^2 + 2 (0.25 * 4.18 * 0.2)^2) = sqrt(0.698896 + 0.087362) =
// 0.886712 kW, of which the flow gives 0.698896 / 0.786258 = 88.89 %.
class LatexSectionsCli : public LatexReportCli {
 protected:
  // Builds the document in the test's own process and saves it for kyv-cli to open. The checks
  // inside are EXPECT_TRUE because the ASSERT macros need a function that returns void.
  std::filesystem::path SaveHeater() {
    StartProgram();
    WindowLinks().EquationsText.Text =
        "m_dot = 0.25 \"kg/s\"\nT_in = 20\nT_out = 60\nc_p = 4.18\n"
        "Q_dot = m_dot*c_p*(T_out - T_in)\n";
    for (const char* name : {"m_dot", "T_in", "T_out", "c_p", "Q_dot"})
      AddVariable(name);
    // Q_dot is added fifth: index 4 here, counted from 0, but number 5 in ParametricColumnVars,
    // counted from 1.
    VariableRec& q = *G().MainBlock->Variable[4];
    q.KeyVarNo = 1;
    q.Units = "kW";
    G().KeyVarComments.assign(6, "");
    // The underscore, %, $, & and braces all have a meaning in TeX; a bare % would hide the rest
    // of its line.
    G().KeyVarComments[5] = "Heat_in to the water, 100% $ & {x}";
    DocumentState().ParametricColumnVars = {1, 5};
    EXPECT_TRUE(MakeParametricTable(2, "Flows"));
    TableFormRec& form = *TableForms()[kParametricKind];
    // Row, then column: each run has its flow in column 1 and its heat in column 2. 0.125 * 4.18 *
    // 40 = 20.9 and 0.375 * 4.18 * 40 = 62.7.
    SetmyCell(form, form.MultipleTableID(), 0.125L, 0, 1, 1, 1);
    SetmyCell(form, form.MultipleTableID(), 20.9L, 0, 1, 2, 0);
    SetmyCell(form, form.MultipleTableID(), 0.375L, 0, 2, 1, 1);
    SetmyCell(form, form.MultipleTableID(), 62.7L, 0, 2, 2, 0);
    MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->TableNo = kParametricKind;
    line->MinV = {0, 0, 0};
    // Element 1 belongs to x and element 2 to y, as in XYData: 0 to 1 spans the flows, 0 to 100
    // the heats.
    line->MaxV = {0, 1, 100};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    line->SymbolShowEvery = 1;
    line->XYData[1] = {0.125L, 0.375L};
    line->XYData[2] = {20.9L, 62.7L};
    // Has to agree with the number of values in both XYData columns.
    line->NPts = 2;
    plot.PlotInfoList.push_back(std::move(line));
    PlotFormState().PlotTabs[0] = plot.UserCaption = "Heat_out (flow)";
    // The four backslashes are two in the RTF, which stand for one printed backslash. With _, %
    // and ^ the text holds further characters special to TeX.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252 The heater gives Q_dot = 42 kW, "
        "50% of x^2 \\\\ more.\\par}";
    LoadReportRtf({rtf.begin(), rtf.end()});
    const std::filesystem::path doc = Dir() / "heater.KYV";
    EXPECT_TRUE(SaveDocument(doc.string(), /*compatible=*/false,
                             /*auto_save=*/false));
    return doc;
  }
  static constexpr const char* kItems =
      "--uncertainty=UNCERTAINTY Q_dot, m_dot=A0.005, T_in=A0.2, T_out=A0.2";
};

TEST_F(LatexSectionsCli, PdfShowsEverySectionWithTheSolutionsValues) {
  if (!OnPath("pdftotext")) GTEST_SKIP() << "pdftotext not installed";
  const std::filesystem::path doc = SaveHeater();
  // The values as the solution gives them, without the report.
  const CliResult plain = RunKyvCli({kItems, doc.string()}, Dir());
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::map<std::string, double> values = SolutionValues(plain.out);
  ASSERT_NEAR(values.at("Q_dot"), 41.8, 1e-9) << plain.out;

  // The sources have to stay, since the checks below read heater.tex and look for the plot's
  // picture.
  WriteSettings("pdflatex", "1 0 0 ");
  const CliResult r = RunKyvCli(
      {kItems, "--latex-report=" + (Dir() / "report" / "heater.tex").string(),
       "--latex-pdf", doc.string()},
      Dir());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::set<std::string> files = FilesIn(Dir() / "report");
  EXPECT_EQ(files.count("heater.pdf"), 1u);
  EXPECT_EQ(files.count("heater_P1.jpg"), 1u);  // the plot's picture
  const std::string text = PdfText(Dir() / "report" / "heater.pdf");
  const std::string tex = FileBytes(Dir() / "report" / "heater.tex");
  // Each temperature gives 0.043681 / 0.786258 = 5.56 % of the variance. The plot's caption is
  // searched only up to its underscore.
  for (const char* piece :
       {"Key Variables", "Uncertainty Analysis", "Parametric Table: Flows",
        "Plot Window 1: Heat", "Report", "88.89 %", "5.56 %",
        "The heater gives"}) {
    SCOPED_TRACE(piece);
    EXPECT_NE(text.find(piece), std::string::npos) << text;
  }
  EXPECT_NE(tex.find("\\includegraphics[width=5.0in,keepaspectratio]"
                     "{heater_P1.jpg}"),
            std::string::npos);
  // Each value of the solution's lines, in the solution's own digits.
  std::size_t from = 0;
  // Takes one line per newline; `continue` still moves `from` on, so lines without "=" are passed
  // over.
  for (std::size_t end; (end = plain.out.find('\n', from)) != std::string::npos;
       from = end + 1) {
    const std::string line = plain.out.substr(from, end - from);
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string value = line.substr(eq + 1);
    // Cuts at the first blank, so that only the number is searched for; without a blank the whole
    // rest stays.
    value = value.substr(0, value.find(' '));
    SCOPED_TRACE(line);
    EXPECT_NE(text.find("= " + value), std::string::npos) << text;
  }
  // The hand-calculated uncertainty 0.886712 kW, to four significant digits.
  EXPECT_NE(text.find("0.8867"), std::string::npos) << text;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

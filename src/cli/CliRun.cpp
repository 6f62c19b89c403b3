// CliRun.cpp - one run of kyv-cli.
#include "cli/CliRun.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include "app/CalculationCommands.h"
#include "app/CommandLine.h"
#include "app/ProgramInit.h"
#include "cli/CliServices.h"
#include "cli/EquationFile.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/LocaleInfo.h"
#include "windows/CalculationSummary.h"
#include "windows/SolutionText.h"

namespace kyv {

namespace fs = std::filesystem;

inline constexpr char kProgramName[] = "kyv-cli";

// The shared area as the program starts it, with the services that print
// at the end of the run.
static CliServices& StartProgram(std::int32_t batch_command) {
  auto owned = std::make_unique<CliServices>();
  CliServices& services = *owned;
  ResetGlobals(std::move(owned));
  Globals& g = G();
  g.ProgramFolder = KYV_SOURCE_DATA_DIR;
  const LocaleSeparators locale = UserLocaleSeparators();
  g.DecimalSeparator = locale.decimal;
  g.ThousandSeparator = locale.thousands;
  InitializeProgram();
  g.BatchMode = batch_command;
  return services;
}

// The line of the Equations text where the reported statement begins, with
// " ..." when the statement runs on (continued lines, or a comment left
// open to the end of the text); empty when the report names none.
static std::string StatementText(const ErrorReportRec& report) {
  const std::string& text = G().EquationsText.Text;
  const auto size = static_cast<std::int32_t>(text.size());
  if (report.SelStart < 0 || report.SelStart >= size) return {};
  const auto start = static_cast<std::size_t>(report.SelStart);
  const std::size_t line_start =
      start == 0 ? std::string::npos : text.rfind('\n', start - 1);
  const std::size_t from = line_start == std::string::npos ? 0 : line_start + 1;
  std::size_t to = text.find('\n', start);
  if (to == std::string::npos) to = text.size();
  std::string line = text.substr(from, to - from);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  const std::size_t end = static_cast<std::size_t>(
      std::min(std::max(report.SelEnd, report.SelStart), size));
  if (end > to + 1) line += " ...";
  return line;
}

static void PrintReport(const ErrorReportRec& report, std::ostream& err) {
  if (report.Number == kErrFreeText900) {
    err << "Warning: ";
  } else {
    err << "Error " << report.Number << ": ";
  }
  err << Cp1252ToUtf8(report.Text) << '\n';
  if (report.LineNo <= 0) return;
  err << "  line " << report.LineNo << ": "
      << Cp1252ToUtf8(StatementText(report)) << '\n';
}

// A question's text with the answer it got, so that the reader knows what
// the calculation did next.
static std::string WithAnswer(const CliMessage& m) {
  if (!(m.buttons & kButtonNo)) return m.text;
  return m.text + " (answered No)";
}

// Prints the boxes of the run; the box of the last reported error is
// printed with its number and statement. Returns whether an error (not a
// warning or information) was shown.
static bool PrintMessages(const CliServices& services, std::ostream& err) {
  const ErrorReportRec& report = G().LastErrorReport;
  bool report_printed = false;
  bool error_shown = false;
  for (const CliMessage& m : services.messages()) {
    if (m.type == DialogType::Error) error_shown = true;
    if (!report_printed && report.Number != 0 && m.text == report.Text) {
      PrintReport(report, err);
      report_printed = true;
      continue;
    }
    err << DialogPrefix(m.type) << Cp1252ToUtf8(WithAnswer(m)) << '\n';
  }
  // In the web-interface mode the box went to the solution file.
  if (!report_printed && report.Number != 0) {
    PrintReport(report, err);
    if (report.Number != kErrFreeText900) error_shown = true;
  }
  return error_shown;
}

static void PrintWarnings(std::ostream& err) {
  for (const std::string& w : G().WarningList)
    err << "Warning: " << Cp1252ToUtf8(w) << '\n';
}

static bool WriteOutput(const CliOptions& options, const std::string& text,
                        std::ostream& out, std::ostream& err) {
  const std::string utf8 = Cp1252ToUtf8(text);
  if (options.output.empty()) {
    out << utf8;
    out.flush();
    return true;
  }
  if (WriteFileAtomically(options.output, utf8)) return true;
  err << kProgramName << ": " << options.output.string()
      << ": cannot be written\n";
  return false;
}

// The /SOLVEIW_KYV mode keeps the outcome in its solution file: the
// solution or the error, never what an earlier run left there.
static void WriteSolveIWProblem(const std::string& text) {
  (void)WriteFileAtomically(SolveIWSolutionPath(), text + "\n");
}

// A failure whose message was not diverted to the solution file (a
// question is shown while no error is pending, a stop shows nothing)
// writes its message there now.
static void CompleteSolveIWFile(const CliServices& services) {
  std::error_code ec;
  if (fs::exists(SolveIWSolutionPath(), ec)) return;
  std::string text = GetMessageText(kErrUserStop);
  if (G().LastErrorReport.Number != 0) text = G().LastErrorReport.Text;
  for (const CliMessage& m : services.messages()) {
    if (m.type != DialogType::Error) continue;
    text = m.text;
    break;
  }
  WriteSolveIWProblem(Cp1252ToUtf8(text));
}

static fs::path DocumentPath(const CommandLineRec& cl,
                             const CliOptions& options) {
  if (cl.BatchCommand != kBatchSolveIW) return cl.CommandLineDocument;
  std::error_code ec;
  const fs::path folder =
      options.folder.empty() ? fs::current_path(ec) : options.folder;
  return fs::absolute(folder, ec) / kSolveIWDocumentName;
}

// Reads the document into the Equations text; false after printing why it
// cannot be read.
static bool LoadDocument(const fs::path& file, std::ostream& err) {
  Globals& g = G();
  std::string text;
  std::string problem;
  if (!ReadEquationFile(file, text, problem)) {
    const std::string line =
        std::string(kProgramName) + ": " + file.string() + ": " + problem;
    err << line << '\n';
    if (g.BatchMode == kBatchSolveIW) WriteSolveIWProblem(line);
    return false;
  }
  std::error_code ec;
  const fs::path full = fs::absolute(file, ec);
  g.EquationsText.Text = std::move(text);
  g.EquationsText.Modified = true;
  g.DocumentFileName = full.string();
  g.WorkingFolder = full.parent_path();
  return true;
}

// The solution text the batch command asks for: the solution file's lines,
// or the Main tab's copy text for /SOLVE.
static std::string SolutionOutput(std::int32_t batch_command) {
  if (batch_command == kBatchSolve) return SolutionCopyText();
  return SaveSolutionText();
}

// What kyv-cli cannot do of what the command line asks; null when none.
static const char* UsageProblem(const CommandLineRec& cl) {
  if (cl.MacroRunning) return "macro files are not supported yet";
  if (cl.BatchCommand == kBatchSolveTable)
    return "/SOLVETABLE is not supported yet";
  if (cl.CommandLineDocument.empty()) return "no equation file given";
  return nullptr;
}

int RunCli(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const CommandLineRec cl = ParseCommandLine(options.command_line);
  if (const char* problem = UsageProblem(cl)) {
    err << kProgramName << ": " << problem << " (see --help)\n";
    return kExitUsage;
  }
  const fs::path document = DocumentPath(cl, options);
  CliServices& services = StartProgram(cl.BatchCommand);
  Globals& g = G();
  const bool web_mode = cl.BatchCommand == kBatchSolveIW;
  if (web_mode) {
    g.BatchOutputFolder = document.parent_path();
    g.MainBlock->UseArrayTable = false;
    std::error_code ec;
    fs::remove(SolveIWSolutionPath(), ec);
  }
  if (!LoadDocument(document, err)) return kExitFailed;

  // Without windows the command's window plan has nothing to act on.
  (void)Solve1Click(CalcWindowsRec{});
  const bool error_shown = PrintMessages(services, err);
  PrintWarnings(err);
  const bool solved = g.CalcDone && g.ErrorNo <= 0 && !error_shown;
  if (!solved) {
    if (web_mode) CompleteSolveIWFile(services);
    return kExitFailed;
  }
  bool written = true;
  if (web_mode) {
    CopytoClip();
  } else {
    written = WriteOutput(options, SolutionOutput(cl.BatchCommand), out, err);
  }
  err << Cp1252ToUtf8(CalculationSummaryText());
  return written ? kExitSolved : kExitFailed;
}

}  // namespace kyv

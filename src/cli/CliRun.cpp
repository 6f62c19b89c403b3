// CliRun.cpp - one run of kyv-cli.
#include "cli/CliRun.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include "app/WindowVisibility.h"
#include "app/CommandLine.h"
#include "app/DocumentCommands.h"
#include "app/LatexReportCommand.h"
#include "app/StartupLibraries.h"
#include "analysis/MinMaxStatement.h"
#include "app/ProgramInit.h"
#include "cli/CliReport.h"
#include "cli/CliServices.h"
#include "cli/CliCurveFit.h"
#ifdef KYV_CLI_PLOTS
#include "cli/CliExportDiagram.h"
#include "cli/CliExportPlots.h"
#endif
#include "cli/CliUncertainty.h"
#include "cli/CliUnitCheck.h"
#include "cli/EquationFile.h"
#include "compiler/CompileDriver.h"
#include "compiler/IndexExpressions.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/MinMaxSettingsFields.h"
#include "core/report/CalculationSummary.h"
#include "core/settings/CharacterSets.h"
#include "core/text/FileExtensions.h"
#include "entry/EngineEntry.h"
#include "files/DocumentReader.h"
#include "macros/MacroRun.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/LocaleInfo.h"
#include "platform/PathResolver.h"
#include "platform/SourceData.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotExportDirective.h"
#include "reports/latex/LatexReport.h"
#include "solution/SolutionWindow.h"
#include "results/FlowTree.h"
#include "results/ResidualListing.h"
#include "solution/SolutionLayout.h"
#include "solution/SolutionText.h"
#include "tables/NewLookup.h"

namespace kyv {

namespace fs = std::filesystem;

inline constexpr char kProgramName[] = "kyv-cli";
// The document name that reads the equations from standard input.
inline constexpr std::string_view kStandardInput = "-";

// $EXPORTPLOT writes through Qt Gui; a kyv-cli without it says so once.
static void InstallExportPlotWriter() {
#ifdef KYV_CLI_PLOTS
  InstallPlotExportWriter();
  InstallLatexPictureWriter();
#else
  PlotHooks().ExportShownPlot = [warned = false](const PlotExportJob&) mutable {
    if (warned) return;
    warned = true;
    AddWarning(GetMessageText(kWarnExportPlotInactive));
  };
  PlotHooks().ExportOnlyWarns = true;
#endif
}

// The shared area as the program starts it, with the services that print
// at the end of the run.
static CliServices& StartProgram(std::int32_t batch_command) {
  auto owned = std::make_unique<CliServices>();
  CliServices& services = *owned;
  ResetGlobals(std::move(owned));
  Globals& g = G();
  g.ProgramFolder = SourceDataFolder();
  const LocaleSeparators locale = UserLocaleSeparators();
  g.DecimalSeparator = locale.decimal;
  g.ThousandSeparator = locale.thousands;
  InitializeProgram();
  g.BatchMode = batch_command;
  InstallExportPlotWriter();
  return services;
}

// The residuals listing as the Residuals window's Copy gives it.
static void CliRunPrintResiduals(std::ostream& out) {
  ResidualListingOptions options;
  options.evaluate_subscript = ShownIndexValue;
  const ResidualListing listing = BuildResidualListing(options);
  for (const ResidualListingLine& line : listing.lines)
    out << ForConsole(line.text) << '\n';
  out.flush();
}

// The Computational Flow window's tree as indented text.
static void PrintFlow(std::ostream& out) {
  const std::string text = FlowTreeText(BuildFlowTree(DiagramFlowOptions()));
  std::size_t from = 0;
  for (std::size_t nl = text.find('\n'); nl != std::string::npos;
       from = nl + 1, nl = text.find('\n', from))
    out << ForConsole(text.substr(from, nl - from)) << '\n';
  out.flush();
}

// `utf8` to standard output, or to the output file.
static bool WriteOutput(const CliOptions& options, const std::string& utf8,
                        std::ostream& out, std::ostream& err) {
  if (options.output.empty()) {
    errno = 0;
    out << utf8;
    out.flush();
    if (out) return true;
    err << kProgramName << ": standard output: cannot be written";
    if (errno != 0) err << " (" << std::strerror(errno) << ')';
    err << '\n';
    return false;
  }
  errno = 0;
  if (WriteFileAtomically(options.output, utf8)) return true;
  err << kProgramName << ": " << options.output.string()
      << ": cannot be written";
  if (errno != 0) err << " (" << std::strerror(errno) << ')';
  err << '\n';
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
    text = MessageStatement(m);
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

static bool IsStandardInput(const fs::path& document) {
  return document == kStandardInput;
}

// A read equation file, or why it cannot be read.
struct DocumentText {
  bool read = false;
  std::string text;     // Windows-1252, "\n" line ends
  TextFileForm form;    // of the file, kept for a save as text
  std::string problem;  // in words for the console
};

// Reads the document; "-" reads standard input. It is read before the
// program starts, so a text marked with the other decimal separator is
// turned to the one of the user's locale, which the program starts with.
static DocumentText ReadDocument(const fs::path& file) {
  SetSeparatorCharacterSets(UserLocaleSeparators().decimal);
  DocumentText d;
  d.read = IsStandardInput(file) ? ReadEquationInput(d.text, d.problem)
                                 : ReadEquationFile(file, d.text, d.form,
                                                    d.problem);
  return d;
}

// Puts the document into the Equations text; false after printing why it
// could not be read. The folder of standard input is the current one.
static bool LoadDocument(const fs::path& file, DocumentText& d,
                         std::ostream& err) {
  Globals& g = G();
  const bool from_stdin = IsStandardInput(file);
  if (!d.read) {
    const std::string name = from_stdin ? "standard input" : file.string();
    const std::string line =
        std::string(kProgramName) + ": " + name + ": " + d.problem;
    err << line << '\n';
    if (SolvesForWebPage()) WriteSolveIWProblem(line);
    return false;
  }
  std::error_code ec;
  g.EquationsText.Text = std::move(d.text);
  g.EquationsText.Modified = true;
  if (from_stdin) {
    g.WorkingFolder = fs::current_path(ec);
    return true;
  }
  const fs::path full = fs::absolute(file, ec);
  g.DocumentFileName = full.string();
  g.DocumentTextForm = d.form;
  g.WorkingFolder = full.parent_path();
  return true;
}

bool IsDocumentFile(const fs::path& file) {
  const std::string ext = UpperAscii(GetFileExtension(file.string()));
  return ext == ".KYV" || ext == ".KYZ" || ext == ".KYV_" || ext == ".XPT" ||
         ext == ".LIB";
}

// Reads a document by its extension (a binary one only up to its tables
// when `recover`); false after its error has been shown (printed by the
// services).
static bool OpenDocument(const fs::path& file, bool recover) {
  Globals& g = G();
  std::error_code ec;
  const fs::path full = fs::absolute(file, ec);
  g.WorkingFolder = full.parent_path();
  DocumentOpenRequest request;
  request.FileName = full.string();
  request.Recovery = recover;
  if (!ReadDocumentFile(ProgramSectionTable(), request)) return false;
  g.DocumentFileName = full.string();
  g.EquationsText.Modified = true;
  return true;
}

// Save As after the calculation; false when nothing was written (the
// reason is among the messages).
static bool SaveDocumentAs(const CliOptions& options) {
  std::error_code ec;
  const fs::path full = fs::absolute(options.save_as, ec);
  return SaveCheckedDocument(full.string(), options.compatible);
}

// The file Save As writes: the name as given, or an existing file that
// differs from it in letter case only.
static fs::path SaveAsTarget(const CliOptions& options) {
  std::error_code ec;
  return ResolveForWriting(fs::absolute(options.save_as, ec).string(), {});
}

// Why no file is to be written at `target`; empty when one may. A file is
// written by renaming a new one over it, which would put a regular file in
// place of a link, a FIFO or a device, and replace a read-only file.
static std::string TargetProblem(const fs::path& target) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(target, ec);
  if (ec || !fs::exists(status)) return {};
  if (fs::is_symlink(status)) return "is a symbolic link; it is not replaced";
  if (fs::is_directory(status)) return "is a directory";
  if (!fs::is_regular_file(status))
    return "is not a regular file (a FIFO, device or socket); it is not "
           "replaced";
  if (IsReadOnlyFile(target))
    return "Error " + std::to_string(kErrFileAccessDenied) + ": " +
           std::string(MessageTemplate(kErrFileAccessDenied));
  return {};
}

// Why the solution must not go to `output`; empty when it may. Besides
// the targets refused above, the equation file would lose its equations.
static std::string OutputProblem(const fs::path& output,
                                 const fs::path& document) {
  std::string problem = TargetProblem(output);
  std::error_code ec;
  if (problem.empty() && !IsStandardInput(document) &&
      fs::equivalent(output, document, ec))
    problem = "is the equation file; it is not replaced";
  return problem;
}

// Prints why a file the options name must not be written; false when
// none is refused.
static bool RefuseTargets(const CliOptions& options, const fs::path& document,
                          bool web_mode, std::ostream& err) {
  std::string problem;
  std::string name;
  if (!web_mode && !options.output.empty()) {
    problem = OutputProblem(options.output, document);
    name = options.output.string();
  }
  if (problem.empty() && !options.save_as.empty()) {
    problem = TargetProblem(SaveAsTarget(options));
    name = options.save_as;
  }
  if (problem.empty()) return false;
  err << kProgramName << ": " << name << ": " << problem << '\n';
  return true;
}

// The solution text the batch command asks for, as UTF-8: the solution
// lines, or the Main tab's copy text for /SOLVE. Names, values and units
// come from the document: each line is escaped as the console text is, so
// that no control byte reaches the terminal and none breaks a line.
static std::string SolutionOutput(std::int32_t batch_command) {
  const bool copy = batch_command == kBatchSolve;
  const std::string_view line_end = copy ? "\r\n" : "\n";
  std::string text;
  for (const std::string& line :
       copy ? SolutionCopyLines(kMainTabCaption) : SolutionListLines())
    (text += ForConsole(line)) += line_end;
  if (!copy) text += line_end;
  return text;
}

// How a run ended after its calculation.
struct RunEnd {
  bool saved = true;         // Save As was not asked, or it wrote the file
  bool interrupted = false;  // the user stopped the run
  bool error_shown = false;  // an error was printed
};

// After the calculation: Save As unless the run was stopped, then the
// messages, the warnings, the stop and a save that failed printed.
static RunEnd FinishRun(const CliOptions& options, CliServices& services,
                        std::ostream& err) {
  RunEnd end;
  end.interrupted = services.Interrupted();
  const bool saving = !options.save_as.empty() && !end.interrupted;
  end.saved = options.save_as.empty() || (saving && SaveDocumentAs(options));
  end.error_shown = PrintMessages(services, err);
  PrintWarnings(err);
  // A stop that comes while the document is saved is too late to stop
  // anything: the save completed and counts.
  if (!(saving && end.saved))
    end.interrupted = end.interrupted || services.Interrupted();
  if (end.interrupted) err << kProgramName << ": interrupted\n";
  if (!end.saved) {
    err << kProgramName << ": " << options.save_as << ": not saved\n";
  }
  return end;
}

// /SOLVETABLE: the Parametric tables solved and printed, then Save As.
// Fails when a run failed, there is no table, or on a stop.
static int SolveTablesOfDocument(const CliOptions& options,
                                 const std::optional<MinMaxStatement>& minmax,
                                 CliServices& services, std::ostream& out,
                                 std::ostream& err) {
  const TableSolveResult result = SolveParametricTables(
      options.table, options.rows, options.uncertainty,
      minmax ? &*minmax : nullptr, err);
  const RunEnd end = FinishRun(options, services, err);
  const bool written =
      result.text.empty() || WriteOutput(options, result.text, out, err);
  const bool solved =
      result.solved && !end.error_shown && !end.interrupted && end.saved;
  return solved && written ? kExitSolved : kExitFailed;
}

// What kyv-cli cannot do of what the command line asks; null when none.
static const char* UsageProblem(const CommandLineRec& cl) {
  if (cl.CommandLineDocument.empty() && !cl.NamesMacro)
    return "no equation file given";
  return nullptr;
}

// --minmax's statement, read before anything runs; false after saying
// what is wrong with it.
static bool ReadMinMaxOption(const CliOptions& options, bool solve_table,
                             std::optional<MinMaxStatement>& statement,
                             std::ostream& err) {
  if (options.minmax.empty()) {
    if (options.minmax_calls == 0) return true;
    err << kProgramName << ": --minmax-calls needs --minmax\n";
    return false;
  }
  if (!options.uncertainty.empty()) {
    err << kProgramName
        << ": --minmax and --uncertainty cannot be used together\n";
    return false;
  }
  MinMaxStatement s;
  std::string problem;
  if (!ReadMinMaxStatement(options.minmax, s, problem)) {
    err << kProgramName << ": --minmax: " << problem << '\n';
    return false;
  }
  // A table form optimises the runs of a table, a single form the
  // equations once.
  if (s.table != solve_table) {
    err << kProgramName << ": --minmax: "
        << (s.table ? "the table forms need /SOLVETABLE"
                    : "/SOLVETABLE needs MINIMIZETABLE or MAXIMIZETABLE")
        << '\n';
    return false;
  }
  s.max_calls = options.minmax_calls;
  statement = std::move(s);
  return true;
}

// A picture option's folder exists, and this kyv-cli can draw; false
// after saying why not.
static bool ExportFolderUsable(const std::filesystem::path& folder,
                               const char* option, std::ostream& err) {
  if (folder.empty()) return true;
#ifndef KYV_CLI_PLOTS
  err << kProgramName << ": " << option
      << ": this kyv-cli was built without Qt and cannot draw pictures\n";
  return false;
#else
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  err << kProgramName << ": " << option << ": " << folder.string()
      << " is not a folder\n";
  return false;
#endif
}

// Solve, or the optimisation --minmax asks for.
static CalcOutcome Calculate(const std::optional<MinMaxStatement>& minmax,
                             bool diagram_inputs, Reporter& reporter) {
  if (!minmax) {
    CalcRequest request;
    request.policy = RunPolicy::Batch;
    request.reporter = &reporter;
    request.use_diagram_inputs = diagram_inputs;
    return Solve(request);
  }
  CalcOutcome outcome;
  outcome.solved = RunMinMaxStatement(*minmax, RunPolicy::Batch, &reporter);
  outcome.error = ErrorNumber(G());
  return outcome;
}

// An optimisation that stopped at its call limit: the best point it
// reached, labelled as no optimum, and how to let it go on.
static void PrintCallLimitEnd(const CliOptions& options,
                              std::int32_t batch_command, std::ostream& out,
                              std::ostream& err) {
  const std::int32_t limit = MinMaxMaxCalls(G().MinMaxSettings);
  (void)WriteOutput(options,
                    "Best point within the call limit (not an optimum):\n" +
                        SolutionOutput(batch_command),
                    out, err);
  err << Cp1252ToUtf8(MinMaxHeaderLine()) << '\n'
      << kProgramName << ": the optimisation stopped at its limit of "
      << limit << " function calls before it met its tolerance; "
      << "--minmax-calls=" << 2 * static_cast<std::int64_t>(limit)
      << " lets it go on\n";
}

// Ctrl-C reaches the macro between its statements.
class CliMacroHost final : public MacroHost {
 public:
  CliMacroHost(CliServices& services, std::ostream& err)
      : services_(services), err_(err) {}
  bool StopRequested() override { return services_.Interrupted(); }
  // SHOW and HIDE have no windows to act on: what they would show or hide
  // is told instead.
  void ShowWindows(const MacroWindowPlan& plan) override {
    if (plan.MainWindow) err_ << "window: show KYV\n";
    for (const ShowWindowStep& step : plan.Show.Steps) {
      err_ << "window: show " << WindowSlotKeyword(step.Slot);
      if (step.Tab >= 0) err_ << " tab " << step.Tab + 1;
      err_ << '\n';
    }
  }
  void HideWindows(const MacroWindowPlan& plan) override {
    if (plan.MainWindow) err_ << "window: hide KYV\n";
    for (const int slot : plan.Hide.Close)
      err_ << "window: hide " << WindowSlotKeyword(slot) << '\n';
  }
#ifdef KYV_CLI_PLOTS
  // Qt Gui is started only for a macro that makes plots.
  const ScreenFontMetrics* ScreenMetrics() const override {
    return &Measures().Screen();
  }
  const PlotTextMetrics* PlotMetrics() const override {
    return &Measures().Text();
  }
#endif

 private:
  CliServices& services_;
  std::ostream& err_;
#ifdef KYV_CLI_PLOTS
  const MacroPlotMeasures& Measures() const {
    if (!measures_) measures_ = std::make_unique<MacroPlotMeasures>();
    return *measures_;
  }
  mutable std::unique_ptr<MacroPlotMeasures> measures_;
#endif
};

// A macro file on a new document: its error printed with its statement,
// then the solution when a calculation is current.
static int RunMacroFile(const CliOptions& options, const CommandLineRec& cl,
                        CliServices& services, std::ostream& out,
                        std::ostream& err) {
  Globals& g = G();
  std::error_code ec;
  g.WorkingFolder = fs::current_path(ec);
  LoadStartupLibraries(/*ctrl_held=*/false);
  (void)PrintMessages(services, err);
  services.ForgetMessages();
  CliMacroHost host(services, err);
  MacroRequest request;
  request.origin = MacroOrigin::CommandLine;
  request.file = cl.MacroFileAsTyped;
  request.arguments = cl.MacroArguments;
  request.host = &host;
  const MacroOutcome outcome = RunMacro(request);
  (void)PrintMessages(services, err);
  PrintWarnings(err);
  const bool interrupted = services.Interrupted();
  const bool failed = outcome.error > 0 && outcome.error != kErrUserStop;
  if (failed) {
    err << "Error " << outcome.error << ": "
        << Cp1252ToUtf8(outcome.error_text) << '\n';
    if (!outcome.error_statement.empty())
      err << "  in the macro line: " << ForConsole(outcome.error_statement)
          << '\n';
  }
  if (interrupted) err << kProgramName << ": interrupted\n";
  bool written = true;
  if (g.CalcDone && ResultsCurrent())
    written = WriteOutput(options, SolutionOutput(kBatchNone), out, err);
  return failed || interrupted || !written ? kExitFailed : kExitSolved;
}

// The calculation FILE asks for and its output; the exit status.
static int CalculateAndReport(const CliOptions& options,
                              const CommandLineRec& cl, CliServices& services,
                              const std::optional<MinMaxStatement>& minmax,
                              std::ostream& out, std::ostream& err) {
  const bool web_mode = cl.BatchCommand == kBatchSolveIW;
  if (cl.BatchCommand == kBatchSolveTable)
    return SolveTablesOfDocument(options, minmax, services, out, err);

  // Messages go to the services' boxes, which print to standard error.
  MessageBoxReporter standard_error;
  if (options.diagram_inputs) G().DiagramWindowShown = true;
  const bool propagating = !options.uncertainty.empty();
  // A propagation solves for itself: its equations may read the partial
  // derivatives, which a plain solve refuses.
  const CalcOutcome outcome =
      propagating ? CalcOutcome()
                  : Calculate(minmax, options.diagram_inputs, standard_error);
  // As the desktop after its Solve: a document saved next carries it.
  if (!propagating && G().TraceCount > 0) (void)MakeTraceTable();
  const bool calculated =
      propagating ? PropagateUncertaintyItems(options.uncertainty, err)
                  : outcome.solved && outcome.error <= 0;
  if (calculated && !propagating) (void)RunDocumentMacroLines(nullptr);
  const RunEnd end = FinishRun(options, services, err);
  const bool interrupted = end.interrupted;
  const bool solved =
      calculated && !end.error_shown && !interrupted && end.saved;
  if (!solved) {
    if (web_mode) {
      CompleteSolveIWFile(services);
    } else if (minmax && G().MinMaxState.CallLimitReached && !interrupted) {
      PrintCallLimitEnd(options, cl.BatchCommand, out, err);
    } else if (outcome.failed_block > 0 && !interrupted) {
      // The values the solve stopped at, each one of an unsolved block
      // marked: what the Solution window shows in grey.
      (void)WriteOutput(options, SolutionOutput(cl.BatchCommand), out, err);
    }
    return kExitFailed;
  }
  bool written = true;
  if (web_mode) {
    CopytoClip();
  } else {
    written = WriteOutput(options, SolutionOutput(cl.BatchCommand), out, err);
  }
  err << Cp1252ToUtf8(CalculationSummaryText());
  if (minmax) err << Cp1252ToUtf8(MinMaxHeaderLine()) << '\n';
  if (options.check_units) PrintUnitCheck(options.fix_units, err);
  if (options.residuals) CliRunPrintResiduals(out);
  if (options.flow) PrintFlow(out);
  if (propagating) PrintUncertainties(out);
  if (!options.curvefit.empty()) {
    const std::size_t printed = services.messages().size();
    const bool fitted = FitAndPrintCurve(
        {options.curvefit, options.guesses, options.fit_tolerance,
         options.fit_iterations},
        out, err);
    if (PrintMessages(services, err, printed) || !fitted) return kExitFailed;
  }
  return written ? kExitSolved : kExitFailed;
}


// --latex-report: every section the document has, the page and the PDF
// step as the settings file keeps them; false after printing a failure.
static bool WriteLatexReportFile(const CliOptions& options,
                                 CliServices& services, std::ostream& err) {
  const std::size_t printed = services.messages().size();
  // The Solution window's tabs as the desktop would show them.
  SolutionWindowModel solution;
  solution.Activate();
  LatexDocumentView view = LatexViewOfDocument();
  if (solution.TabStripShown)
    for (SolutionTab& tab : solution.Tabs)
      view.SolutionTabs.push_back(
          {tab.Caption, &tab.PrintSelected, nullptr, tab.Object});
  // Every table and plot the document has.
  for (auto& parts : view.Tables)
    for (LatexPart& part : parts)
      if (part.HoldPrintSelected) *part.HoldPrintSelected = true;
  for (LatexPart& part : view.Plots)
    if (part.HoldPrintSelected) *part.HoldPrintSelected = true;
  for (LatexPart& part : view.SolutionTabs)
    if (part.PrintSelected) *part.PrintSelected = true;
  MakeLatexDlgModel model;
  model.Activate(view);
  std::error_code ec;
  model.Values.FileName = fs::absolute(options.latex_report, ec).string();
  model.Values.doEquations = true;
  model.Values.CreatePdf = options.latex_pdf;
  model.Values.ShowPdf = false;
  LatexReportRequest request = RequestOf(model);
  request.StoreSettings = false;
  const LatexCreateOutcome made = CreateLatexReport(request, LatexSections());
  (void)PrintMessages(services, err, printed);
  if (made.Error == 0) return true;
  err << kProgramName << ": " << options.latex_report.string()
      << ": LaTeX report not made (error " << made.Error << ")\n";
  return false;
}

// Nobody can be asked: the command line decides.
static void SetCommandLinePolicies(const CliOptions& options) {
  Globals& g = G();
  g.NativeLibraries = options.allow_native ? NativeLibraryPolicy::Allow
                                           : NativeLibraryPolicy::Refuse;
  g.OutsideWrites = options.allow_writes ? OutsideWritePolicy::Allow
                                         : OutsideWritePolicy::Refuse;
  g.DocumentMacros = options.allow_macros ? DocumentMacroPolicy::Allow
                                          : DocumentMacroPolicy::Refuse;
}

int RunCli(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const CommandLineRec cl = ParseCommandLine(options.command_line);
  if (const char* problem = UsageProblem(cl)) {
    err << kProgramName << ": " << problem << " (see --help)\n";
    return kExitUsage;
  }
  std::optional<MinMaxStatement> minmax;
  if (!ReadMinMaxOption(options, cl.BatchCommand == kBatchSolveTable, minmax,
                        err))
    return kExitUsage;
  const fs::path document = DocumentPath(cl, options);
  const bool web_mode = cl.BatchCommand == kBatchSolveIW;
  if (cl.NamesMacro) {
    if (RefuseTargets(options, {}, false, err)) return kExitUsage;
    CliServices& services = StartProgram(kBatchNone);
    SetCommandLinePolicies(options);
    return RunMacroFile(options, cl, services, out, err);
  }
  if (RefuseTargets(options, document, web_mode, err)) return kExitUsage;
  if (!ExportFolderUsable(options.export_plots, "--export-plots", err) ||
      !ExportFolderUsable(options.export_diagram, "--export-diagram", err))
    return kExitUsage;
  // Read before the program takes Ctrl-C, which must still end a read
  // from a terminal.
  const bool as_document = options.recover || IsDocumentFile(document);
  DocumentText text;
  if (!as_document) text = ReadDocument(document);
  CliServices& services = StartProgram(cl.BatchCommand);
  Globals& g = G();
  SetCommandLinePolicies(options);
  if (web_mode) {
    g.BatchOutputFolder = document.parent_path();
    g.MainBlock->UseArrayTable = false;
    std::error_code ec;
    fs::remove(SolveIWSolutionPath(), ec);
  }
  if (as_document) {
    if (!OpenDocument(document, options.recover)) {
      (void)PrintMessages(services, err);
      return kExitFailed;
    }
  } else if (!LoadDocument(document, text, err)) {
    return kExitFailed;
  }
  // The user libraries, now that the working folder is known. What their
  // loading said is printed; a broken library fails no calculation.
  LoadStartupLibraries(/*ctrl_held=*/false);
  (void)PrintMessages(services, err);
  services.ForgetMessages();

  int status = CalculateAndReport(options, cl, services, minmax, out, err);
  if (!options.latex_report.empty() &&
      !WriteLatexReportFile(options, services, err))
    status = kExitFailed;
#ifdef KYV_CLI_PLOTS
  if (!options.export_plots.empty() &&
      !ExportPlots(options.export_plots,
                   {options.plot_format, options.plot_res, options.plot_width},
                   err))
    return kExitFailed;
  if (!options.export_diagram.empty() &&
      !ExportDiagram(options.export_diagram, options.plot_format, err))
    return kExitFailed;
#endif
  return status;
}

}  // namespace kyv

// MacroRun.cpp - one macro run: its lines, the two prepasses, the log, the
// statement loop with error recovery, and the end that reports the error.
#include "macros/MacroRun.h"

#include <ctime>
#include <fstream>
#include <system_error>

#include "app/CalculationCommands.h"
#include "app/DocumentCommands.h"
#include "compiler/CompileDriver.h"
#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/TextRoutines.h"
#include "entry/EngineEntry.h"
#include "macros/MacroAutomationStatements.h"
#include "macros/MacroDispatch.h"
#include "macros/MacroShared.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// Takes one macro from its request to its outcome. RunMacro refuses a second run, lets RunGuard
// set up the shared MacroRunState, fills its lines from a file or the request, opens the log, and
// then passes that state through RewriteRepeatUntil, BuildMacroLabelTable and RunStatements in
// this order. The pending error is the signal between the steps: once it is set, the label pass
// and the loop are skipped, and RunStatements clears it only to jump to the ONERROR label. The
// MacroHost bodies are the defaults for hosts that do not override them.
inline constexpr std::int32_t kFirstLoopLabel = 85000;
inline constexpr std::size_t kMaxLabels = 100;
// Jumps to the ONERROR label a run makes at most; one more ends it.
inline constexpr std::int32_t kMaxRecoveries = 10000;
inline constexpr std::string_view kLogFileKeyword = "LOGFILENAME";
inline constexpr std::string_view kDefaultLogName = "KYVMacro.log";

std::string Now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

std::string UpperTrimmed(std::string_view line) {
  return UpperAscii(TrimSpaces(line));
}

// Sets the run's state and the run modes for its duration, and leaves
// both as they were before it.
class RunGuard {
 public:
  explicit RunGuard(const MacroRequest& request) {
    MacroRunState& s = MacroState();
    // A fresh state drops the last run's labels, pending branches and next_line, and has to come
    // before the fields set below. The object itself stays in place, so references from MacroState
    // stay valid.
    s = MacroRunState{};
    s.running = true;
    s.origin = request.origin;
    s.host = request.host;
    s.arguments = request.arguments;
    // Each run connects anew to the word processor or spreadsheet.
    ReleaseAutomationSlot();
    Globals& g = G();
    const bool boxes = request.origin == MacroOrigin::MacroWindow ||
                       request.origin == MacroOrigin::AfterCalculation;
    g.MacroRunning = boxes ? MacroRunKind::InWindow : MacroRunKind::FromFile;
    g.MacroLogOn = false;
    g.MacroLogFile.clear();
    g.ShowProgressInMacro = false;
  }
  // Runs on every way out of RunMacro after the refusal check. The host belongs to the caller, who
  // may destroy it afterwards, so the pointer is dropped; origin, labels and user_abort stay
  // readable until the next run starts.
  ~RunGuard() {
    Globals& g = G();
    g.MacroRunning = MacroRunKind::None;
    g.MacroLogOn = false;
    g.ShowProgressInMacro = false;
    MacroRunState& s = MacroState();
    s.running = false;
    s.host = nullptr;
    s.lines.clear();
    s.pending.clear();
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
};

// The macro file's lines; false with error 256 when it is not found.
bool ReadMacroFile(const std::string& name, const fs::path& base,
                   fs::path& file, std::vector<std::string>& lines) {
  const std::optional<fs::path> found = ResolveExisting(name, base);
  std::error_code ec;
  if (!found || !fs::is_regular_file(*found, ec)) {
    SetError(kErrNamedNotFound, "File " + name);
    return false;
  }
  file = fs::absolute(*found, ec);
  std::string bytes;
  if (const int io = ReadWholeFile(file, bytes, kMaxEquationFileBytes);
      io != 0) {
    if (!SetRefusedReadError(io, name, kMaxEquationFileBytes))
      SetError(kErrNamedNotFound, "File " + name);
    return false;
  }
  lines = SplitTextLines(PlainTextToCp1252(bytes));
  return true;
}

// The log's name from the first LOGFILENAME line, which then becomes
// empty; the default name without one. Empty: no log for this run.
std::string TakeLogName(std::vector<std::string>& lines) {
  for (std::string& line : lines) {
    const std::string_view lead = TrimLeadingBlanks(line);
    if (!UpperAscii(lead).starts_with(kLogFileKeyword)) continue;
    // The keyword has 11 characters and one separator follows, so the name starts at index 12:
    // LOGFILENAME 'run.log' gives run.log once the quotes are off. A bare keyword gives an empty
    // name, which leaves the run without a log.
    std::string name(TrimSpaces(
        lead.size() > kLogFileKeyword.size() + 1
            ? lead.substr(kLogFileKeyword.size() + 1)
            : std::string_view()));
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
      name = name.substr(1, name.size() - 2);
    // lead points into this line, so the name is copied first. Emptying the line instead of
    // erasing it keeps the index of the lines after it.
    line.clear();
    return name;
  }
  return std::string(kDefaultLogName);
}

// Creates the log, replacing only a regular file the macro may write;
// false (nothing reported) when there is none.
bool OpenLog(const std::string& name, const fs::path& folder) {
  Globals& g = G();
  const fs::path target = ResolveForWriting(name, folder);
  if (!DocumentMayWrite(target, name)) {
    ClearError();
    return false;
  }
  std::ofstream log(target, std::ios::trunc | std::ios::binary);
  if (!log) return false;
  g.MacroLogFile = target;
  return true;
}

void SetErrorWithText(int number) {
  SetError(number);
  ErrorState().ErrorText = GetMessageText(number);
}

}  // namespace

void MacroHost::Solve() {
  const CalcPlan plan = RunSolveCommand(CalcWindowsRec{});
  for (const CalcWindowAction action : plan.Actions)
    if (action == CalcWindowAction::RunAfterCalcMacro)
      (void)RunDocumentMacroLines(this);
}

bool MacroHost::OpenDocument(const std::string& file) {
  return ReadaFile(file);
}

void MacroHost::NewDocument() {
  if (RefuseWhileBusy()) return;
  // The qualifier picks the free function; the bare name would find this member and call itself
  // without end.
  kyv::NewDocument();
}

// Permission is asked before the test for a run in progress, so the skip is logged only for lines
// the document was allowed to run.
std::optional<MacroOutcome> RunDocumentMacroLines(MacroHost* host) {
  const std::vector<std::string> lines = RunMacroAfterLines();
  if (lines.empty()) return std::nullopt;
  const Globals& g = G();
  const std::string document =
      g.DocumentFileName.empty() ? "(untitled)" : g.DocumentFileName;
  // A document a macro opened gains no trust from it: refused, the warning
  // names the document.
  if (!DocumentMacroAllowed(document, "$RUNMACROAFTER")) return std::nullopt;
  // One run at a time: a macro's own calculations never start them.
  if (MacroRunInProgress()) {
    WriteMacroLog(MessageWithArgs(kWarnAfterCalcMacroSkipped, {}));
    return std::nullopt;
  }
  MacroRequest request;
  request.origin = MacroOrigin::AfterCalculation;
  request.lines = lines;
  request.folder = DocumentHomeFolder();
  request.host = host;
  return RunMacro(request);
}

void MacroHost::ShowRunError(const std::string& text, std::int32_t) {
  ShowMessageDlg(text, 0, /*sound=*/true);
}

MacroRunState& MacroState() {
  static MacroRunState state;
  return state;
}

MacroHost& RunHost() {
  static MacroHost headless;
  MacroHost* host = MacroState().host;
  return host != nullptr ? *host : headless;
}

std::int32_t& OnErrorLabel() {
  static std::int32_t label = 0;
  return label;
}

bool MacroRunInProgress() { return MacroState().running; }

bool MacroRunReporter::Report(std::string_view, bool, bool) { return false; }

// Each outer pass turns one REPEAT into a label and scans ahead for its own UNTIL; inner loops
// stay as they are until i reaches them. In the first loop REPEAT becomes 85001: and UNTIL X>5
// becomes the three lines IF X>5 THEN GOTO 85002//NOLOG, GOTO 85001 and 85002:. The next loop then
// starts at 85003.
void RewriteRepeatUntil(MacroRunState& state) {
  std::vector<std::string>& lines = state.lines;
  std::int32_t counter = kFirstLoopLabel;
  std::int32_t nesting = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (UpperTrimmed(lines[i]) != "REPEAT") continue;
    const std::int32_t loop = ++counter;
    lines[i] = std::to_string(loop) + ":";
    ++nesting;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const std::string upper = UpperTrimmed(lines[j]);
      if (upper == "REPEAT") {
        ++nesting;
        continue;
      }
      if (!upper.starts_with("UNTIL")) continue;
      // nesting counts the loop being matched too, so above 1 this UNTIL closes an inner loop.
      if (nesting > 1) {
        --nesting;
        continue;
      }
      const std::string condition(TrimSpaces(lines[j]).substr(5));
      lines[j] = "IF" + condition + " THEN GOTO " + std::to_string(loop + 1) +
                 "//NOLOG";
      // The insert may move the strings of the vector, so lines are reached by index and the size
      // is read afresh on each pass.
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                   {"GOTO " + std::to_string(loop),
                    std::to_string(loop + 1) + ":"});
      counter = loop + 1;
      --nesting;
      break;
    }
  }
  if (nesting != 0) SetErrorWithText(kErrUnbalancedRepeat);
}

// The label of one line, when it has one; false with the error set.
static bool AddMacroLabel(MacroRunState& state, std::size_t index) {
  std::string upper = UpperAscii(state.lines[index]);
  // LABEL 10 is first brought to the form 10: so that both spellings take the same path below.
  if (const std::size_t at = upper.find("LABEL "); at != std::string::npos) {
    upper = std::string(TrimSpaces(std::string_view(upper).substr(at + 6)));
    if (upper.find(':') == std::string::npos) upper += ':';
  }
  const std::size_t colon = upper.find(':');
  if (colon == std::string::npos) return true;
  upper = std::string(TrimLeadingBlanks(upper));
  const std::size_t end = upper.find(':');
  const std::string label = upper.substr(0, end);
  const char decimal = G().DecimalSeparator;
  const auto number_char = [decimal](char c) {
    return (c >= '0' && c <= '9') || c == decimal;
  };
  // A colon alone makes no label: OPEN C:\data starts with a letter and stays untouched.
  if (label.empty() || !number_char(label[0])) return true;
  // What follows the label stays as this line's statement, in upper case because it is cut from
  // the upper-case copy: 10: x=1 leaves X=1 after a blank.
  state.lines[index] = upper.substr(end + 1);
  std::int32_t number = 0;
  for (char c : label) {
    if (!number_char(c)) {
      SetErrorWithText(kErrBadGoto);
      return false;
    }
  }
  if (!ReadWholeNumber(label, number)) {
    SetErrorWithText(kErrBadGoto);
    return false;
  }
  // Labels made by RewriteRepeatUntil are in this list too, so a written 85001: clashes with the
  // one of the first loop.
  for (const MacroLabel& l : state.labels) {
    if (l.number != number) continue;
    SetError(kErrLabelTwice, label);
    return false;
  }
  if (state.labels.size() >= kMaxLabels) {
    SetMacroError("The maximum number of labels in a macro command set is 100");
    return false;
  }
  state.labels.push_back({number, static_cast<std::int32_t>(index)});
  return true;
}

// Needs the lines in their final form, since each label stores an index. The first error ends the
// pass and leaves the labels found so far in the table.
void BuildMacroLabelTable(MacroRunState& state) {
  state.labels.clear();
  for (std::size_t i = 0; i < state.lines.size(); ++i)
    if (!AddMacroLabel(state, i)) return;
}

// The statement loop; the 0-based line of the error that ended it, -1.
static std::int32_t RunStatements(MacroRunState& state,
                                  std::string& error_statement) {
  std::int32_t recoveries = 0;
  std::int32_t error_line = -1;
  while (static_cast<std::size_t>(state.next_line) < state.lines.size() &&
         !HasError()) {
    const std::string statement(TrimSpaces(ReadMacroStatement(state)));
    if (!statement.empty() && !statement.starts_with(';'))
      ExecuteMacroLine(statement, /*log=*/true);
    if (!HasError()) continue;
    error_line = state.next_line - 1;
    error_statement = statement;
    // A stop wins over ONERROR; otherwise a macro with a recovery label would catch the stop and
    // carry on.
    if (IsError(kErrUserStop)) state.user_abort = true;
    if (OnErrorLabel() <= 0 || state.user_abort) break;
    // Recovery that runs out ends with the error, not as a success.
    if (recoveries >= kMaxRecoveries) break;
    ++recoveries;
    // The error is read and logged before ClearError wipes it. The clearing has to come before the
    // GoTo, or the while test would still see the old error and end the loop after the jump.
    const std::int32_t error = ErrorNumber();
    WriteMacroLog("*** Error *** " + (error == kErrFreeText
                                          ? ErrorState().ErrorText
                                          : GetMessageText(error)));
    ClearError();
    ExecuteMacroLine("GoTo " + std::to_string(OnErrorLabel()), true);
    if (HasError()) {
      error_line = state.next_line - 1;
      error_statement = "GoTo " + std::to_string(OnErrorLabel());
    }
  }
  return error_line;
}

MacroOutcome RunMacro(const MacroRequest& request) {
  MacroOutcome outcome;
  // Must come before RunGuard, whose constructor would wipe the state of the run in progress.
  if (MacroRunInProgress()) {
    outcome.refused = true;
    return outcome;
  }
  Globals& g = G();
  const RunGuard guard(request);
  MacroRunState& state = MacroState();
  MacroRunReporter reporter;
  const RunScope scope(RunPolicy::MacroStatement, &reporter);
  g.MacroVarList.clear();
  ClearError();
  std::error_code ec;
  // The request's folder comes first, then the working folder, then that of the process. It serves
  // to find the macro file; without a requested folder the run then moves to the file's own, so
  // sub/a.txt found from /w runs in /w/sub.
  fs::path folder = request.folder;
  if (folder.empty()) folder = g.WorkingFolder;
  if (folder.empty()) folder = fs::current_path(ec);
  fs::path macro_file;
  const bool from_file = request.origin != MacroOrigin::MacroWindow &&
                         request.origin != MacroOrigin::AfterCalculation;
  state.source = from_file ? request.file
                 : request.origin == MacroOrigin::MacroWindow ? "MACROWINDOW"
                                                             : "RUNMACROAFTER";
  bool read = true;
  if (from_file) {
    read = ReadMacroFile(request.file, folder, macro_file, state.lines);
    if (read && request.folder.empty()) folder = macro_file.parent_path();
  } else {
    state.lines = request.lines;
  }
  state.folder = folder;
  // Relative names of a macro file's statements are taken from its folder.
  if (from_file && read) g.WorkingFolder = folder;
  // Built before OpenLog and alive until RunMacro returns, so the log and the writes of the
  // statements both fall within it.
  const MacroWriteScope writes(
      folder, macro_file,
      /*document_supplied=*/request.origin == MacroOrigin::AfterCalculation ||
          request.origin == MacroOrigin::DiagramLink);
  bool log_opened = false;
  if (read) {
    // The loop ends when next_line reaches the size, so this extra line gives the branches an IF
    // on the last real line left pending their turn.
    state.lines.emplace_back(" ");
    const std::string log_name = TakeLogName(state.lines);
    log_opened = !log_name.empty() && OpenLog(log_name, folder);
    g.MacroLogOn = log_opened;
    WriteMacroLog("Starting execution of " + state.source + " at: " + Now());
    // The label pass and the loop run only while no error is pending, so whatever the log's
    // opening left has to go first.
    ClearError();
    // Loops come before labels: the rewriting makes label lines that the table must collect, and
    // its inserts shift the indexes the table stores.
    RewriteRepeatUntil(state);
    if (!HasError()) BuildMacroLabelTable(state);
    if (!HasError()) outcome.error_line = RunStatements(state, outcome.error_statement);
  }

  // Taken before the reporting below, which may change the pending error, and put back at the end.
  // The outcome shows a number below zero as 0, while the caller still finds the raw number
  // pending.
  const std::int32_t error = ErrorNumber();
  outcome.error = error > 0 ? error : 0;
  if (error > 0 && error != kErrUserStop) {
    ErrorStateRec& e = ErrorState();
    if (error != kErrFreeText) e.ErrorText = GetMessageText(error);
    outcome.error_text = e.ErrorText;
    if (from_file) {
      WriteMacroLog("*** Error *** " + outcome.error_text);
    } else {
      // Only the Macro window's own lines have a line to select.
      const std::int32_t line = request.origin == MacroOrigin::MacroWindow
                                    ? outcome.error_line
                                    : -1;
      MacroHost fallback;
      (request.host != nullptr ? *request.host : fallback)
          .ShowRunError(outcome.error_text, line);
    }
  }
  if (log_opened) {
    // Switched on again in case a statement turned the log off, so that the closing line is
    // written.
    g.MacroLogOn = true;
    WriteMacroLog("Stopping at: " + Now());
  }
  g.CurrentBlock = g.MainBlock;
  // The error stays pending for the caller.
  SetErrorNumber(ErrorState(), error);
  return outcome;
}

}  // namespace kyv

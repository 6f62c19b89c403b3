// MacroRun.h - the macro runner: a macro's lines read, its REPEAT ... UNTIL
// loops rewritten into labels and jumps, its labels collected, and its
// statements executed one after another until the end, STOP, a user stop
// or an error that no ONERROR label absorbs. One run at a time; the run's
// state is the runner's own, never the document's, so a document reset
// under a running macro leaves it alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowVisibility.h"
#include "core/errors/Reporter.h"

namespace kyv {
class PlotTextMetrics;
class PrintDevice;
class ScreenFontMetrics;
}

namespace kyv {

// Where a run comes from: it decides whether the run's error is shown in
// a box or only logged, and whether QUIT quits.
enum class MacroOrigin {
  MacroWindow,       // the Macro window's Play
  File,              // a macro file (PLAY, OPEN of a macro)
  CommandLine,       // a macro file named on the command line
  AfterCalculation,  // the document's $RUNMACROAFTER lines
  DiagramLink,       // a Diagram link button naming a macro file
  Socket,            // a local-socket command
};

// PRINTSETUP's ORIENTATION.
enum class MacroOrientation { Unchanged, Portrait, Landscape };

// What SHOW or HIDE asks of the windows: the slots' windows (with a tab
// or a hot-area child, as the after-calculation plans name them) and the
// main window.
struct MacroWindowPlan {
  bool MainWindow = false;
  // A table window was shown: the remembered front window is forgotten.
  bool ForgetFrontWindow = false;
  ShowWindowPlan Show;
  HideWindowPlan Hide;
  bool Empty() const {
    return !MainWindow && Show.Steps.empty() && Hide.Close.empty();
  }
};

// What the running macro needs of the program around it: the desktop
// gives windows, kyv-cli and the tests none. Every call may be left as it
// is by a host that has nothing to do.
class MacroHost {
 public:
  virtual ~MacroHost() = default;
  // The desktop program runs: statements that need windows can act.
  virtual bool HasDesktop() const { return false; }
  // Pending events run before each statement (the Pause and Stop buttons,
  // Escape); true when the user asked the run to stop.
  virtual bool StopRequested() { return false; }
  // The Solve statement: the Calculate command as the main window runs it.
  virtual void Solve();
  // The OPEN statement's read of `file`: the desktop's windows show the
  // document read. False when it could not be read.
  virtual bool OpenDocument(const std::string& file);
  // The run's error, shown as an error box (Macro window and
  // after-calculation runs); `line` is the 0-based line that failed, -1
  // when the run failed before its first statement.
  virtual void ShowRunError(const std::string& text, std::int32_t line);
  // NEW: the document cleared as File > New clears it (error 58 while a
  // calculation runs).
  virtual void NewDocument();
  // SAVE of an untitled document: Save As with its question for a name.
  // False when this host cannot ask.
  virtual bool SaveDocumentAs() { return false; }
  // PRINT: the device of the main window's printer; null when there is
  // none.
  virtual PrintDevice* Printer() { return nullptr; }
  // PRINTSETUP: the names of the printers there are, and the choice:
  // `printer` one of them, empty for the default, none to keep the one
  // chosen; `copies` 0 keeps the number.
  virtual std::vector<std::string> PrinterNames() { return {}; }
  virtual void SetUpPrinter(const std::optional<std::string>& printer,
                            MacroOrientation orientation, std::int32_t copies) {
    (void)printer, (void)orientation, (void)copies;
  }
  // QUIT from a macro file: the program ends once the run is over.
  virtual void Quit() {}
  // SHOW and HIDE: what the windows hold (without a desktop: what the
  // engine has, every window counted as there once its data is), and the
  // plans they decided.
  virtual void DescribeWindows(WindowSlotsRec& windows);
  virtual void ShowWindows(const MacroWindowPlan& plan) { (void)plan; }
  virtual void HideWindows(const MacroWindowPlan& plan) { (void)plan; }
  // COPY PLOT: plot tab `tab` (0-based) to the clipboard as a picture;
  // false when this host has no pictures to give.
  virtual bool CopyPlotPicture(std::int32_t tab) {
    (void)tab;
    return false;
  }
  // The measures plot statements lay texts out by; null: a fixed-width
  // stand-in.
  virtual const ScreenFontMetrics* ScreenMetrics() const { return nullptr; }
  virtual const PlotTextMetrics* PlotMetrics() const { return nullptr; }
  // A plot statement made or changed a plot: the desktop shows the Plot
  // window and draws it afresh.
  virtual void PlotsChanged() {}
};

// The lines of one macro with the labels found in them.
struct MacroLabel {
  std::int32_t number = 0;
  std::int32_t line = 0;  // 0-based index into the lines
};

// A run's state: program-wide while it runs, one run at a time.
struct MacroRunState {
  bool running = false;
  MacroOrigin origin = MacroOrigin::MacroWindow;
  MacroHost* host = nullptr;
  std::string source;                    // what RunMacro was given
  std::filesystem::path folder;          // fixed at the start
  std::vector<std::string> lines;        // rewritten by the prepasses
  std::vector<MacroLabel> labels;        // in the order they stand
  std::int32_t next_line = 0;            // 0-based line read next
  std::vector<std::string> pending;      // IF branches, run before the next line
  std::vector<std::string> arguments;    // %%1 ...
  bool no_log_mark = false;              // the line read carries //NOLOG
  bool user_abort = false;               // STOP, QUIT, Escape, Stop button
  bool log_opened = false;               // the run created its log file
};

// The state of the run in progress (or of the last one).
MacroRunState& MacroState();

// The host of the run in progress; one without a desktop when none.
MacroHost& RunHost();

// The recovery label of ONERROR GOTO, 0 for none; it outlives a run.
std::int32_t& OnErrorLabel();

// What a run left.
struct MacroOutcome {
  bool refused = false;     // another run was in progress: nothing ran
  std::int32_t error = 0;   // the error that ended it, 0 none, 58 a stop
  std::string error_text;   // its text, empty for none and for 58
  std::int32_t error_line = -1;  // 0-based line of the error, -1 none
  std::string error_statement;   // the text that failed, as read
};

// What RunMacro runs.
struct MacroRequest {
  MacroOrigin origin = MacroOrigin::File;
  // A file's name (File, CommandLine, DiagramLink, Socket), else ignored.
  std::string file;
  // The lines of the Macro window or of $RUNMACROAFTER.
  std::vector<std::string> lines;
  // The words that stand for %%1, %%2 ...
  std::vector<std::string> arguments;
  // The folder for relative names and the log; empty: the macro file's,
  // else the working folder.
  std::filesystem::path folder;
  MacroHost* host = nullptr;  // null: no desktop
};

// Runs a macro to its end. Refused (nothing changes) while another runs.
MacroOutcome RunMacro(const MacroRequest& request);

// The document's $RUNMACROAFTER lines after a calculation, run in the
// document's folder once the document may run them; inside a run they are
// skipped and the log says so. Null when nothing ran.
std::optional<MacroOutcome> RunDocumentMacroLines(MacroHost* host);

// Whether a macro runs now.
bool MacroRunInProgress();

// The prepasses, exposed for the tests: REPEAT ... UNTIL turned into
// labels and jumps (error 80 when unbalanced), then the label table built
// (errors 87, 92, 100). Both work on `state`.
void RewriteRepeatUntil(MacroRunState& state);
void BuildMacroLabelTable(MacroRunState& state);

// The reporter of a run's calculations: the error stays pending for
// ONERROR or the run's end, which logs or shows it once.
class MacroRunReporter final : public Reporter {
 public:
  bool Report(std::string_view text, bool information, bool sound) override;
};

}  // namespace kyv

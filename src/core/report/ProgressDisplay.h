// ProgressDisplay.h - the engine side of the calculation progress dialog:
// its own fields, the texts of every label as a redraw computes them from
// the shared area, the summary shown when a calculation ends, and the
// conditions under which it is neither shown nor waits for the user.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

inline constexpr const char* kCalculationsCompleted = "Calculations Completed";

// The fields of the progress dialog.
struct ProgressDlgState {
  std::uint32_t RedrawTicks = 0;  // [ms] tick of the last redraw, or the end
                                  // tick once AllDone is set
  bool HitContinue = false;  // Continue or Enter ended the summary's wait
  // "Minimization of " or "Maximization of " and the objective's name (at
  // most 46 characters); empty outside optimisation.
  std::string MinMaxCaptionInfo;
  bool isActivated = false;   // brought to the front since last deactivated
  bool ClockStarted = false;  // the first activation happened
  bool ShowIt = false;        // the summary is shown
  bool AllDone = false;       // the calculation has ended
  bool Integrating = false;   // the solve driver integrates
  // Position of the progress bar: the genetic method's current generation.
  std::int32_t Generation = 0;
};

// The label texts of one redraw.
struct ProgressTexts {
  std::string caption;     // the window title
  std::string subprogram;  // block or routine being solved; may be empty
  bool optimising = false;  // the optimisation labels replace the counters
  // Outside optimisation: block, iteration, residual and change.
  std::string block;       // Block and three blanks
  std::string iteration;   // Iteration
  std::string residual;    // MaxRes, FloatDecimal 4 digits and a blank
  std::string var_change;  // MaxChange, FloatDecimal 4 digits and a blank
  // During optimisation: evaluations and a blank; the best value in the
  // objective's format and a blank, empty before the first.
  std::string func_calls;
  std::string min_max_val;
  std::string seconds;  // "12.3 sec", ".7 sec"
  // Grid cells by row: integration variable and value, or independent
  // variable, value and best value; a blanked row has empty cells.
  std::vector<std::array<std::string, 3>> grid;
};

// The grid's shape as the dialog is created: columns 0 (no grid), 2
// (integration variables) or 3 (optimisation) and the number of rows.
struct ProgressGridShape {
  int columns = 0;
  int rows = 0;
};
ProgressGridShape GetProgressGridShape();

// The activation's part on the shared area: clears the dialog's flags,
// starts the clock once, resets the main block's counters and, during
// optimisation, sets MinMaxCaptionInfo.
void ActivateProgress(ProgressDlgState& dlg);

// The objective's label during optimisation: its name and " = ", at most
// 33 characters.
std::string MinMaxVarText();

// One redraw's texts. Sets RedrawTicks (now, or the end tick once AllDone).
// `ctrl_held` shows the current block's counters and names the main
// program; `base_caption` is the caption outside table runs and
// optimisation. A table run's caption names the table being run (the
// Parametric table's when one table runs).
ProgressTexts DrawProgressTexts(ProgressDlgState& dlg, bool ctrl_held,
                                std::string_view base_caption);

// The summary: the equations in blocks of the current block and, during
// optimisation, " - ", the evaluations and " iterations".
std::string ProgressSummaryText();

// The dialog is neither drawn nor shown: the program runs hidden or from a
// batch command, a local-socket command runs, or a macro file runs that
// did not ask to SHOW PROGRESS.
bool ProgressQuiet();

// The summary neither shows nor waits: ProgressQuiet, any macro, the
// Diagram window's calculate button without confirmations, or a $DOLAST
// section whose final pass has not begun.
bool ProgressWaitQuiet();

}  // namespace kyv

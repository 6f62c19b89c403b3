// CalcButtonCommand.h - a calculate button of the Diagram window: the
// command its action names, run as a button's calculation, and a table
// solved without the Solve Table dialog. The windows around it come from
// a host that the desktop gives and tests fake.
#pragma once

#include <cstdint>

namespace kyv {

struct SolveTableRequest;

// What a calculate button asks for.
struct CalcButtonPress {
  // 0 Solve, 1 Solve Table, 2 Min/Max, 3 Min/Max Table, 4 Uncertainty
  // Propagation, 5 Uncertainty Propagation Table.
  std::int32_t Tag = 0;
  std::int32_t TableID = 0;   // the Parametric tab from 1; 0 every tab
  bool SkipConfirms = false;  // the tables run without their dialogs
  bool RunMode = true;        // the window's tool bar is hidden
};

class CalcButtonHost {
 public:
  virtual ~CalcButtonHost() = default;
  // The main window's commands, with their dialogs.
  virtual void Solve() = 0;
  virtual void SolveTable() = 0;
  virtual void MinMax() = 0;
  virtual void MinMaxTable() = 0;
  virtual void UncertaintyPropagation() = 0;
  virtual void UncertaintyPropagationTable() = 0;
  // The Parametric window's pending cell edit committed; false: refused.
  virtual bool CommitTableEdit() = 0;
  // Before a table run: the Formatted Equations window closes.
  virtual void CloseFormattedEquations() = 0;
  // After a table run: the grid repainted, hot-wired plots brought up to
  // date when nothing failed.
  virtual void AfterTableRun() = 0;
  // After a table run that left them due: the document's after-calculation
  // macro lines run.
  virtual void RunAfterCalcMacro() = 0;
  // The document window active when the button was pressed is noted, and
  // afterwards brought back in front with the show and hide lists
  // applied, unless the Residuals window is the active one by then.
  virtual void RememberActiveWindow() = 0;
  virtual bool ResidualsActive() const = 0;
  virtual void RestoreActiveWindow() = 0;
  // A table run of the button or of the Diagram's animation bar: the bar
  // fills in its animation (animate, after_run, animation_loop) when it is
  // shown; without one nothing is animated.
  virtual void AnimateTableRun(SolveTableRequest& request) { (void)request; }
};

// The button's command. In development mode only the windows are
// restored. Solve Table without a Parametric table shows 361.
void doCalcButtonSolve(const CalcButtonPress& press, CalcButtonHost& host);

// The current tab of the Parametric window solved over its stored range
// or its run variables (479 asked for one out of range; No runs nothing),
// each run optimised when `optimise`. True when the runs went through
// without an error or a stop.
bool RunSingleTable(bool optimise, CalcButtonHost& host);

// The animation bar's Solve Table: tab `table_id` of the Parametric window
// (0: every tab in order) by the single-table run without confirmations,
// while nothing fails.
void RunAnimatedTables(std::int32_t table_id, CalcButtonHost& host);

}  // namespace kyv

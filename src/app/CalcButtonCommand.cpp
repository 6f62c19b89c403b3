// CalcButtonCommand.cpp - a Diagram calculate button's command.
#include "app/CalcButtonCommand.h"

#include <optional>

#include "analysis/SolveTable.h"
#include "analysis/SolveTableDlgModel.h"
#include "compiler/CompileDriver.h"
#include "compiler/CompileErrorReport.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// Values of CalcButtonPress::Tag. The even tags each go straight to one host command, while the
// odd ones, the table forms, go through RunTableCommand. A tag outside 0 to 5 calculates nothing,
// yet the active window is still restored.
enum CalcTag : std::int32_t {
  kSolve = 0,
  kSolveTable = 1,
  kMinMax = 2,
  kMinMaxTable = 3,
  kUncertainty = 4,
  kUncertaintyTable = 5,
};

// Null while there is no Parametric form. The pointer is borrowed from TableForms(), so
// RunChosenTabs fetches it afresh for each tab instead of holding it across a run.
TableFormRec* ParametricTable() {
  return TableForms()[kParametricKind].get();
}

std::int32_t ParametricTabs() {
  return static_cast<std::int32_t>(G().TableLists[kParametricKind].size());
}

// A button's calculation: its policy, and the program-wide mark that
// engine rules read, cleared again afterwards.
class ButtonRun {
 public:
  // The policy scope is a member, so it begins before the mark is set and ends after the
  // destructor has cleared it.
  ButtonRun() : scope_(RunPolicy::DiagramButton, nullptr) {
    G().DiagramButtonRun = true;
  }
  ~ButtonRun() { G().DiagramButtonRun = false; }
  ButtonRun(const ButtonRun&) = delete;
  ButtonRun& operator=(const ButtonRun&) = delete;

 private:
  RunScope scope_;
};

// The confirmations skipped while one command runs.
void WithSkip(bool skip, void (CalcButtonHost::*command)(),
              CalcButtonHost& host) {
  // Assigned even when skip is false, so a mark left on earlier cannot suppress this command's
  // dialogs.
  G().SkipConfirmDialogs = skip;
  (host.*command)();
  G().SkipConfirmDialogs = false;
}

void ShowNoTable() {
  SetError(kErrNoParametricTable);
  ReportPendingError(0, 0, -4);
}

bool Chosen(std::int32_t table_id, std::int32_t k) {
  return table_id == 0 || table_id == k;
}

// Each chosen tab solved by the single-table run while nothing failed;
// false when the Parametric window went meanwhile.
bool RunChosenTabs(std::int32_t table_id, bool optimise,
                   CalcButtonHost& host) {
  const std::int32_t tabs = ParametricTabs();
  // Tabs count from 1 but SwitchTableTab takes an index from 0, so tab 3 is index 2. An error
  // already pending on entry means that no tab runs.
  for (std::int32_t k = 1; k <= tabs && !HasError(G()); ++k) {
    if (!Chosen(table_id, k)) continue;
    TableFormRec* form = ParametricTable();
    if (form == nullptr) return false;
    SwitchTableTab(*form, k - 1);
    // A failed or stopped table ends the sequence, but the result still tells only whether the
    // form exists; the caller sees a failure through the error state.
    if (!RunSingleTable(optimise, host)) break;
  }
  return ParametricTable() != nullptr;
}

// Tag 1, 3 and 5: with the dialogs the menu command runs once over the
// chosen tab; without them every chosen tab runs as table rows. False
// when the windows are not to be restored.
bool RunTableCommand(const CalcButtonPress& press, CalcButtonHost& host) {
  Globals& g = G();
  if (!press.SkipConfirms) {
    g.SkipConfirmDialogs = false;
    if (press.Tag == kSolveTable) {
      TableFormRec* form = ParametricTable();
      const std::int32_t tabs = ParametricTabs();
      if (form == nullptr || tabs < 1) {
        ShowNoTable();
        return false;
      }
      // This only moves the current tab: TableID 2 of three tabs switches to index 1. The solving
      // is the single host call below.
      for (std::int32_t k = 1; k <= tabs && !HasError(g); ++k)
        if (Chosen(press.TableID, k)) SwitchTableTab(*form, k - 1);
      host.SolveTable();
    } else if (press.Tag == kMinMaxTable) {
      host.MinMaxTable();
    } else {
      host.UncertaintyPropagationTable();
    }
    return true;
  }
  if (ParametricTable() == nullptr) {
    ShowNoTable();
    return false;
  }
  g.SkipConfirmDialogs = true;
  // RunSingleTable takes optimisation as an argument, but uncertainty reaches it only through the
  // global mode, which is saved here and put back after the runs.
  const bool optimise = press.Tag == kMinMaxTable;
  const bool uncertainty = press.Tag == kUncertaintyTable;
  const bool outer_uncertainty = PropagatesUncertaintyOverTable();
  g.UncertaintyTableMode = uncertainty;
  const bool kept = RunChosenTabs(press.TableID, optimise, host);
  g.UncertaintyTableMode = outer_uncertainty;
  g.SkipConfirmDialogs = false;
  return kept;
}

}  // namespace

bool RunSingleTable(bool optimise, CalcButtonHost& host) {
  Globals& g = G();
  ClearError(g);
  g.NextHelpContext = 0;
  g.UserStop = false;
  // The pending edit is committed before the range is read and the runs start, so they work on
  // what was typed. A refusal leaves before anything is closed.
  if (!host.CommitTableEdit()) return false;
  host.CloseFormattedEquations();
  TableFormRec* form = ParametricTable();
  if (form == nullptr) {
    ShowNoTable();
    return false;
  }
  const std::optional<TableRunRange> range = RunRangeWithoutDialog(*form);
  if (!range) return false;
  g.TableRunFirst = range->first;
  g.TableRunLast = range->last;
  // The outer mode is put back as soon as the solve returns, so the host's repaint and macro calls
  // below do not run under this table's mode.
  const bool outer_optimise = SeeksMinMax();
  g.MinMaxMode = optimise;
  SolveTableRequest request;
  request.range = *range;
  request.update_guesses = g.DocumentWindows.UpdateGuessBox;
  request.stop_on_error = g.DocumentWindows.StoponErrorBox;
  request.use_diagram_inputs = true;
  if (!optimise) host.AnimateTableRun(request);
  const SolveTableOutcome outcome = DoSolveTable(request);
  g.MinMaxMode = outer_optimise;
  host.AfterTableRun();
  if (outcome.run_after_macros && !RunMacroAfterLines().empty())
    host.RunAfterCalcMacro();
  // HasError is read after the host calls, so an error that the macro leaves pending also makes
  // the result false.
  return !outcome.refused && !outcome.compile_failed && outcome.error == 0 &&
         !HasError(g) && !g.UserStop;
}

void RunAnimatedTables(std::int32_t table_id, CalcButtonHost& host) {
  Globals& g = G();
  // Unlike the button's table commands, this returns without a message when there is no table.
  if (ParametricTable() == nullptr) return;
  g.SkipConfirmDialogs = true;
  (void)RunChosenTabs(table_id, /*optimise=*/false, host);
  g.SkipConfirmDialogs = false;
}

void doCalcButtonSolve(const CalcButtonPress& press, CalcButtonHost& host) {
  Globals& g = G();
  ClearError(g);
  g.NextHelpContext = 0;
  host.RememberActiveWindow();
  bool restore = true;
  if (press.RunMode) {
    // The run lives only inside this block, so the button policy and mark are gone before the
    // window is restored below.
    const ButtonRun run;
    switch (press.Tag) {
      case kSolve:
        WithSkip(press.SkipConfirms, &CalcButtonHost::Solve, host);
        break;
      case kMinMax:
        WithSkip(press.SkipConfirms, &CalcButtonHost::MinMax, host);
        break;
      case kUncertainty:
        WithSkip(press.SkipConfirms, &CalcButtonHost::UncertaintyPropagation,
                 host);
        break;
      case kSolveTable:
      case kMinMaxTable:
      case kUncertaintyTable:
        restore = RunTableCommand(press, host);
        break;
      default:
        break;
    }
  }
  if (restore && !host.ResidualsActive()) host.RestoreActiveWindow();
}

}  // namespace kyv

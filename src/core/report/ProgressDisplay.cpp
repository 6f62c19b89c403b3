// ProgressDisplay.cpp - what the progress dialog shows, from the shared
// area.
#include "core/report/ProgressDisplay.h"

#include "core/document/CompileSummary.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/report/CalculationSummary.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"

namespace kyv {

// Builds the progress dialog's labels and grid from the shared globals. ActivateProgress resets
// the dialog state and the main block's counters and prepares the optimisation caption, which
// later redraws reuse. DrawProgressTexts then fills either the optimisation texts or the solver
// counters, depending on MinMaxState.Running. GetProgressGridShape must stay in step with the rows
// the fill functions push.
static constexpr DecForm kProgressDisplayCounterForm{DecStyle::FloatDecimal, 4};
static constexpr DecForm kAutoForm{DecStyle::Auto, 0};
inline constexpr std::size_t kMinMaxVarCapacity = 33;
inline constexpr std::size_t kMinMaxCaptionCapacity = 46;

static bool Optimising() { return G().MinMaxState.Running; }

static bool CountsGenerations() {
  return G().MinMaxState.Method == kMinMaxGenetic;
}

static std::string ObjectiveName() {
  const Globals& g = G();
  // The lookup can yield null, which gives an empty name here; the row and value texts below make
  // the same check.
  const VariableRec* v =
      VariableAt(*g.MainBlock, g.MinMaxState.ObjectiveVarNo);
  return v ? v->Name : std::string();
}

// The number of the independent variables, as the dialog's rows count them.
static std::int32_t IndependentCount() {
  return static_cast<std::int32_t>(G().MinMaxState.IndependentVarNos.size());
}

// "Subprogram": the routine evaluated, else the block being solved; empty
// for a program without subprograms or modules.
static std::string SubprogramText(bool ctrl_held) {
  const Globals& g = G();
  if (g.BlockList.size() < 2) return {};
  // Routine numbers start at 1 and index the table directly. A routine being evaluated wins over
  // the block, and Ctrl does not change that.
  if (g.EvalRoutineNo > 0 && g.EvalRoutineNo <= g.NFuncProcs) {
    const FuncProcRec* routine =
        g.FuncProcTable[static_cast<std::size_t>(g.EvalRoutineNo)].get();
    if (routine) return routine->Name;
  }
  if (g.CurrentBlock && g.CurrentBlock->Tag > 0 && !ctrl_held)
    return g.CurrentBlock->Name;
  return "Main program";
}

// The table a table run works on: the one being run when several are,
// else the Parametric table window's own.
static std::string RunTableName() {
  const Globals& g = G();
  if (!g.TableRunName.empty()) return g.TableRunName;
  return g.CurrentTableName[kParametricKind];
}

static std::string CaptionText(const ProgressDlgState& dlg,
                               std::string_view base_caption) {
  // The order matters: a finished calculation hides the run number and the optimisation. Otherwise
  // run 3 while minimizing X reads "Minimization of X in Run 3", and run 3 alone puts the table's
  // name before ": Run 3".
  if (dlg.AllDone) return kCalculationsCompleted;
  const std::string run = std::to_string(TableRowNumber());
  if (TableRowNumber() > 0 && Optimising())
    return std::string(dlg.MinMaxCaptionInfo).append(" in Run ").append(run);
  if (TableRowNumber() > 0) return RunTableName().append(": Run ").append(run);
  if (Optimising()) return dlg.MinMaxCaptionInfo;
  return std::string(base_caption);
}

// Integration variables of the main program; a row of a variable that
// belongs to a subprogram or module stays blank, as its number names no
// variable of the main program.
static void FillIntegralRows(ProgressTexts& t) {
  const BlockRec& main = *G().MainBlock;
  for (std::int32_t i = 1; i <= main.NEqnIntegralVars; ++i) {
    const IntegralSlot& slot = main.IntegralInfo[static_cast<std::size_t>(i)];
    // The row is added before the checks, so a skipped variable still takes its place and the row
    // count equals NEqnIntegralVars, as GetProgressGridShape reports. IntegralInfo is read from
    // index 1.
    std::array<std::string, 3>& row = t.grid.emplace_back();
    const VariableRec* v = VariableAt(main, slot.VarNo);
    if (slot.InSubBlock || !v) continue;
    row[0] = v->Name;
    row[1] = FormatValue(kAutoForm, slot.Current);
  }
}

static void FillOptimisationRows(const ProgressDlgState& dlg,
                                 ProgressTexts& t) {
  const Globals& g = G();
  const MinMaxStateRec& mm = g.MinMaxState;
  for (std::int32_t i = 0; i < IndependentCount(); ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    // Added before the null check for the same reason: one row for each independent variable, even
    // if it stays blank.
    std::array<std::string, 3>& row = t.grid.emplace_back();
    const VariableRec* v = VariableAt(*g.MainBlock, mm.IndependentVarNos[k]);
    if (!v) continue;
    row[0] = v->Name;
    row[1] = FormatValue(v->DisplayF, v->Value);
    // The list of best values can be shorter than the list of variables; the third column then
    // stays empty.
    if (k < mm.BestIndependent.size())
      row[2] = FormatValue(v->DisplayF, mm.BestIndependent[k]);
  }
  // This last row is the extra one GetProgressGridShape adds for the genetic method.
  if (CountsGenerations())
    t.grid.push_back({"Generation Number", std::to_string(dlg.Generation),
                      std::to_string(mm.BestGeneration)});
}

static void FillOptimisationTexts(const ProgressDlgState& dlg,
                                  ProgressTexts& t) {
  const Globals& g = G();
  const MinMaxStateRec& mm = g.MinMaxState;
  t.optimising = true;
  t.func_calls = std::to_string(mm.Evaluations) + " ";
  const VariableRec* objective = VariableAt(*g.MainBlock, mm.ObjectiveVarNo);
  // Without a best value or an objective variable the text stays empty. Multiplying by SignFactor
  // restores the sign the user expects: with a factor of -1, a stored best of -5 is shown as 5.
  if (mm.BestValue != kNoValue && objective)
    t.min_max_val =
        FormatValue(objective->DisplayF, mm.BestValue * mm.SignFactor) + " ";
  FillOptimisationRows(dlg, t);
}

static void FillCounterTexts(bool ctrl_held, ProgressTexts& t) {
  const Globals& g = G();
  // Ctrl switches the counters to the current block, while the integral rows remain those of the
  // main program.
  const BlockRec& shown = ctrl_held ? *g.CurrentBlock : *g.MainBlock;
  if (g.MainBlock->NEqnIntegralVars > 0) FillIntegralRows(t);
  t.block = std::to_string(shown.Block) + "   ";
  t.iteration = std::to_string(shown.Iteration);
  t.residual = FormatNumber(kProgressDisplayCounterForm, shown.MaxRes) + " ";
  t.var_change =
      FormatNumber(kProgressDisplayCounterForm, shown.MaxChange) + " ";
}

}  // namespace kyv

kyv::ProgressGridShape kyv::GetProgressGridShape() {
  // The columns are name, current value and best value. Two independent variables with the genetic
  // method give 3 rows.
  if (Optimising())
    return {3, IndependentCount() + (CountsGenerations() ? 1 : 0)};
  const std::int32_t integrals = G().MainBlock->NEqnIntegralVars;
  // Without integrals the default shape is returned, matching a grid that gets no rows.
  if (integrals == 0) return {};
  return {2, integrals};
}

void kyv::ActivateProgress(ProgressDlgState& dlg) {
  Globals& g = G();
  dlg.isActivated = true;
  dlg.HitContinue = false;
  dlg.ShowIt = false;
  dlg.AllDone = false;
  dlg.ClockStarted = true;
  // These are the block's own counters, not copies. Calling this after a calculation would wipe
  // the residual and change that GetCalculationSummary reads.
  BlockRec& main = *g.MainBlock;
  main.Iteration = 1;
  main.Block = 0;
  main.MaxRes = 0.0L;
  main.MaxChange = 0.0L;
  dlg.MinMaxCaptionInfo.clear();
  // The optimisation must already be marked as running here, or its caption stays empty for the
  // redraws that follow.
  if (!Optimising()) return;
  // A negative SignFactor marks a maximization, in line with the sign change applied to the best
  // value.
  const char* kind = g.MinMaxState.SignFactor < 0.0L ? "Maximization of "
                                                     : "Minimization of ";
  dlg.MinMaxCaptionInfo = CutText(std::string(kind).append(ObjectiveName()),
                                  kMinMaxCaptionCapacity);
}

void kyv::AbortCalculation() {
  G().UserStop = true;
  InvalidateResults(StatusReason::RunStopped);
}

std::string kyv::MinMaxVarText() {
  return CutText(ObjectiveName().append(" = "), kMinMaxVarCapacity);
}

kyv::ProgressTexts kyv::DrawProgressTexts(ProgressDlgState& dlg,
                                          bool ctrl_held,
                                          std::string_view base_caption) {
  Globals& g = G();
  // Once all is done the end time replaces the clock, so later redraws keep showing the same
  // elapsed time. With a start of 1000 and an end of 3500 ticks the span stays 2500.
  dlg.RedrawTicks = dlg.AllDone ? g.CalcEndTicks : g.clock->TickCount();
  ProgressTexts t;
  t.caption = CaptionText(dlg, base_caption);
  t.subprogram = SubprogramText(ctrl_held);
  if (Optimising()) {
    FillOptimisationTexts(dlg, t);
  } else {
    FillCounterTexts(ctrl_held, t);
  }
  t.seconds = ElapsedTimeText(g.CalcStartTicks, dlg.RedrawTicks);
  return t;
}

std::string kyv::ProgressSummaryText() {
  const Globals& g = G();
  // For fewer than two blocks this text ends in a blank, so two blanks precede the dash when " - "
  // follows.
  std::string text = EquationBlockSummary(*g.CurrentBlock);
  if (Optimising())
    text.append(" - ")
        .append(std::to_string(g.MinMaxState.Evaluations))
        .append(" iterations");
  return text;
}

bool kyv::ProgressQuiet() { return ReportRulesInForce().quiet_progress; }

bool kyv::ProgressWaitQuiet() {
  const Globals& g = G();
  const ReportRules rules = ReportRulesInForce();
  // Any one of three conditions is enough: quiet progress, rules under which the summary does not
  // wait, or DoLastPresent set while DoLastMode is not.
  return rules.quiet_progress || !rules.summary_waits ||
         (g.DoLastPresent && !g.DoLastMode);
}

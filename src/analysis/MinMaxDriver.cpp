// MinMaxDriver.cpp - the optimisation driver over the compiled equations.
#include "analysis/MinMaxDriver.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/MinMaxContext.h"
#include "analysis/MinMaxLog.h"
#include "analysis/OptimDirect.h"
#include "analysis/OptimGenetic.h"
#include "analysis/OptimMulti.h"
#include "analysis/OptimSearch.h"
#include "analysis/RunInputs.h"
#include "compiler/IntegralTranslation.h"
#include "core/document/Bookkeeping.h"
#include "core/document/CompileSummary.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/MinMaxSettingsFields.h"
#include "core/model/SettingsRecs.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/report/ProgressDisplay.h"
#include "platform/PathResolver.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/ResidualCheck.h"
#include "solver/ResidualSweep.h"
#include "solver/SolveContext.h"
#include "solver/SolveDriver.h"
#include "tables/TableForm.h"

namespace kyv {

inline constexpr int kMsgDegreesOfFreedom = 385;
inline constexpr int kMsgTooManyDegrees = 386;
inline constexpr int kMsgCommonNote = 613;
inline constexpr int kMsgShowDebugOffer = 47;
inline constexpr int kMinMaxDriverMsgBoundsNeeded = 240;
inline constexpr int kYesNoErrorBox = 3;
inline constexpr char kProgressCaption[] = "Optimization Progress";
// What an optimisation that cannot run is called in message 1221.
inline constexpr char kMinMaxName[] = "Min/Max";

namespace {

VariableRec& MainVariable(std::int32_t var_no) {
  return *VariableAt(*G().MainBlock, var_no);
}

// The variable whose number is `var_no`, when that is a main-block number.
const VariableRec* LinkedVariable(std::int32_t var_no) {
  const BlockRec& main = *G().MainBlock;
  if (var_no < 1 || var_no > main.NVars) return nullptr;
  return VariableAt(main, var_no);
}

// Trials that solve the main program with the independent variables
// fixed at the trial point.
class EquationsMinMax final : public MinMaxContext {
 public:
  EquationsMinMax(MinMaxStateRec& state, std::vector<std::int32_t> vars,
                  std::int32_t objective)
      : MinMaxContext(state, vars.size()),
        vars_(std::move(vars)),
        objective_(objective) {
    solve_.evaluate = MakeEquationEvaluator();
    for (const std::int32_t var_no : vars_) {
      const VariableRec& v = MainVariable(var_no);
      if (LinkedVariable(v.UpperVarNo) || LinkedVariable(v.LowerVarNo) ||
          LinkedVariable(v.GuessVarNo))
        bounds_follow_variables = true;
    }
  }

  SolveContext& solve() { return solve_; }
  // The progress display is up: it is drawn again between trials.
  bool progress = false;

 protected:
  void RefreshBounds(std::size_t i) override {
    VariableRec& v = MainVariable(vars_[i]);
    if (const VariableRec* u = LinkedVariable(v.UpperVarNo)) v.Upper = u->Value;
    if (const VariableRec* l = LinkedVariable(v.LowerVarNo)) v.Lower = l->Value;
    if (Count() == 1)
      if (const VariableRec* s = LinkedVariable(v.GuessVarNo)) v.Guess = s->Value;
    lower[i] = v.Lower;
    upper[i] = v.Upper;
  }
  void SetIndependent(std::size_t i, Real x) override {
    MainVariable(vars_[i]).Value = x;
  }
  void SolveTrial() override {
    Globals& g = G();
    g.MainBlock->Iteration = 1;
    SolveBlocks(solve_, *g.MainBlock);
    if (!HasError(g)) CheckResiduals(/*quiet=*/true);
    if (progress) DrawProgress();
  }
  Real Objective() const override { return MainVariable(objective_).Value; }
  bool ResidualsMet() const override {
    const Globals& g = G();
    // |MaxRes|: a large negative residual is no better than a positive one.
    return std::fabs(g.MainBlock->MaxRes) <= g.StopCriteria.ResidTol;
  }
  bool HasUnknowns() const override { return G().MainBlock->NVarRefNo > 0; }

 private:
  // The calls and the best point so far: at the first trial and after
  // each stop poll (every 250 ms), so no trial reads the clock for it.
  void DrawProgress() {
    Globals& g = G();
    if (drawn_ && g.LastAbortPoll == last_poll_) return;
    drawn_ = true;
    last_poll_ = g.LastAbortPoll;
    const MinMaxStateRec& state = State();
    g.services->UpdateProgress(
        std::min(1.0, static_cast<double>(state.Evaluations) /
                          static_cast<double>(std::max(max_calls, 1))),
        "Call " + std::to_string(state.Evaluations));
  }

  std::vector<std::int32_t> vars_;
  std::int32_t objective_;
  SolveContext solve_;
  bool drawn_ = false;
  std::uint32_t last_poll_ = 0;
};

// The method that runs, as the progress display and the Solution
// window's heading name it: with one variable anything but quadratic
// approximation is golden section; with several a number that names no
// method is conjugate directions.
std::int32_t MethodRun(std::int32_t method, std::size_t independents) {
  if (independents == 1)
    return method == kMinMaxQuadraticOrMetric ? method
                                              : kMinMaxGoldenOrConjugate;
  return method >= kMinMaxGoldenOrConjugate && method <= kMinMaxDirect
             ? method
             : kMinMaxGoldenOrConjugate;
}

bool AnyRoutineSharesCommon() {
  const Globals& g = G();
  for (std::int32_t i = 1; i <= g.NFuncProcs; ++i) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(i)].get();
    if (r && r->HasNegativeParVarNo && !r->CommonText.empty()) return true;
  }
  return false;
}

// ReportMinMaxError: the pending error with the offer of the Debug window.
void ReportMinMaxError() {
  Globals& g = G();
  std::string text = IsError(g, kErrFreeText) ? g.ErrorText
                                              : GetMessageText(ErrorNumber(g));
  text += GetMessageText(kMsgShowDebugOffer);
  g.ErrorText = text;
  SetErrorNumber(g, kErrFreeText);
  if (ShowMessageDlg(text, kYesNoErrorBox, true) == kResultYes)
    g.EditorEffects.push_back({EditorEffectKind::ShowDebug, 0, 0, 0});
  g.MinMaxMode = false;
}

}  // namespace

bool CheckMinMaxFreedom(bool table_mode, std::int32_t table_inputs) {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  g.CurrentBlock = &main;
  (void)CountIntegralVars();
  std::string summary;
  GetCompileSummary(main, table_mode ? table_inputs : 0,
                    /*compile_only=*/false, summary);
  const std::int32_t freedom =
      table_mode ? g.FreeVariables : main.NVarRefNo - main.NEqns;
  bool ok = true;
  if (freedom < 1) {
    SetError(kMsgDegreesOfFreedom, std::to_string(freedom));
    if (AnyRoutineSharesCommon()) {
      g.ErrorText = GetMessageText(kMsgDegreesOfFreedom) +
                    GetMessageText(kMsgCommonNote);
      SetErrorNumber(g, kErrFreeText);
    }
    ok = false;
  } else if (freedom > kMaxMinMaxIndependents) {
    SetError(kMsgTooManyDegrees, std::to_string(freedom),
             std::to_string(kMaxMinMaxIndependents));
    ok = false;
  }
  if (!ok) ReportMinMaxError();
  // The reported error stays pending, but the partition must not show it
  // a second time.
  const int reported = ErrorNumber(g);
  ClearError(g);
  PartitionBlocks(nullptr);
  if (!HasError(g)) SetErrorNumber(g, reported);
  return ok;
}

std::int32_t CountTableInputColumns(const TableFormRec& form,
                                    std::int32_t run) {
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return 0;
  std::int32_t count = 0;
  for (const auto& column : table->Links) {
    if (!column || !IsRunInput(*column, run)) continue;
    const VariableRec* v = VariableAt(*G().MainBlock, column->VarNo);
    if (v && v->InUse > 0) ++count;
  }
  return count;
}

namespace {

// One RunMinMax: the set-up it makes and what it puts back.
class MinMaxRun {
 public:
  MinMaxRun();
  bool Prepare();
  void Search();
  void Finish();

 private:
  bool CheckBounds();
  void OpenLog();
  void WithdrawIndependents();
  void SearchSingle();
  void SearchSeveral();
  void ComputeSensitivities();
  void ResetSensitivities();

  Globals& g_;
  MinMaxSettingsRec& settings_;
  MinMaxStateRec& state_;
  std::vector<std::int32_t> vars_;
  std::vector<std::int32_t> saved_in_use_;
  std::unique_ptr<EquationsMinMax> ctx_;
  MinMaxLog log_;
  bool progress_ = false;
};

MinMaxRun::MinMaxRun()
    : g_(G()), settings_(g_.MinMaxSettings), state_(g_.MinMaxState) {}

// A missing or infinite bound would make every trial meaningless; the
// statements reach here without the dialog's check.
bool MinMaxRun::CheckBounds() {
  for (const std::int32_t n : vars_) {
    const VariableRec& v = MainVariable(n);
    const bool bounded = std::fabs(v.Lower) < kNoValue &&
                         std::fabs(v.Upper) < kNoValue && v.Lower <= v.Upper;
    if (bounded) continue;
    std::string sentence = GetMessageText(kMinMaxDriverMsgBoundsNeeded);
    const std::size_t dot = sentence.find('.');
    if (dot != std::string::npos) sentence.resize(dot + 1);
    g_.ErrorText = sentence + "  " + v.Name;
    SetErrorNumber(g_, kErrFreeText);
    return false;
  }
  return true;
}

bool MinMaxRun::Prepare() {
  const BlockRec& main = *g_.MainBlock;
  const std::int32_t n = settings_.IndependentCount();
  const std::int32_t objective = settings_.VariableNo();
  if (objective < 1 || objective > main.NVars || n < 1 ||
      n > kMaxMinMaxIndependents) {
    SetError(kErrNotSupportedYet, kMinMaxName);
    return false;
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t v = settings_.Independent(i);
    if (v < 1 || v > main.NVars) {
      SetError(kErrNotSupportedYet, kMinMaxName);
      return false;
    }
    vars_.push_back(v);
  }
  if (!CheckBounds()) return false;
  state_ = MinMaxStateRec{};
  SetMinMaxProgressAtBest(settings_, 0);
  state_.Running = true;
  state_.IsResult = true;
  state_.ObjectiveVarNo = objective;
  state_.IndependentVarNos = vars_;
  state_.Method = MethodRun(settings_.Method(), vars_.size());
  state_.SignFactor = settings_.Maximise() ? -1.0L : 1.0L;
  g_.SensitivityResult = SensitivityResultRec{};
  ctx_ = std::make_unique<EquationsMinMax>(state_, vars_, objective);
  MinMaxContext& c = *ctx_;
  c.sign = state_.SignFactor;
  c.method = state_.Method;
  c.tolerance = settings_.Tolerance();
  c.max_calls = MinMaxMaxCalls(settings_);
  c.stop_if_error = settings_.StopOnError();
  c.table_run = TableRowNumber();
  for (std::size_t i = 0; i < vars_.size(); ++i) {
    c.lower[i] = MainVariable(vars_[i]).Lower;
    c.upper[i] = MainVariable(vars_[i]).Upper;
  }
  OpenLog();
  return true;
}

// A table's first run writes the header, later runs add to the file.
void MinMaxRun::OpenLog() {
  const MinMaxLogging mode = MinMaxLogMode(settings_);
  const std::string name = MinMaxLogFile(settings_);
  if (mode == MinMaxLogging::Off || name.empty()) return;
  const std::filesystem::path file =
      ResolveForWriting(name, DocumentHomeFolder());
  const bool first_run = TableRowNumber() < 1 || FirstRowOfTableRange();
  std::vector<MinMaxLogColumn> columns;
  std::vector<std::int32_t> extras;
  const VariableRec& objective = MainVariable(state_.ObjectiveVarNo);
  columns.push_back({objective.Name, objective.Units, objective.DisplayF});
  for (const std::int32_t n : vars_) {
    const VariableRec& v = MainVariable(n);
    columns.push_back({v.Name, v.Units, v.DisplayF});
  }
  const BlockRec& main = *g_.MainBlock;
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    const VariableRec* v = VariableAt(main, n);
    if (!v || !v->MMChecked || n == state_.ObjectiveVarNo) continue;
    if (std::find(vars_.begin(), vars_.end(), n) != vars_.end()) continue;
    columns.push_back({v->Name, v->Units, v->DisplayF});
    extras.push_back(n);
  }
  const bool genetic = state_.Method == kMinMaxGenetic && vars_.size() > 1;
  const bool opened =
      DocumentMayWrite(file, name) &&
      (first_run ? log_.Open(file, mode, columns, extras, genetic)
                 : log_.Append(file, mode, extras, genetic));
  if (!opened) {
    // The input-output error is shown; the optimisation goes on unlogged.
    (void)ReporterInForce().Report(GetMessageText(ErrorNumber(g_)),
                                   /*information=*/false, /*sound=*/true);
    ClearError(g_);
    return;
  }
  if (TableRowNumber() >= 1) log_.WriteRun(TableRowNumber());
  ctx_->log = &log_;
}

// The independent variables leave the variables the solver determines.
void MinMaxRun::WithdrawIndependents() {
  BlockRec& main = *g_.MainBlock;
  g_.CurrentBlock = &main;
  UpdateResiduals(ctx_->solve(), /*partition_first=*/false);
  for (const std::int32_t n : vars_) {
    VariableRec& v = MainVariable(n);
    saved_in_use_.push_back(v.InUse);
    if (v.InUse > 0) RemoveVarRefNo(n);
    v.InUse = -1;
  }
  PartitionBlocks(nullptr);
}

void MinMaxRun::SearchSingle() {
  MinMaxContext& c = *ctx_;
  VariableRec& v = MainVariable(vars_[0]);
  c.guess = v.Guess;
  c.lower[0] = v.Lower;
  c.upper[0] = v.Upper;
  MinimiseOneVariable(c);
  SetMinMaxMaxCalls(settings_, c.max_calls);
  v.Value = state_.BestIndependent[0];
  MainVariable(state_.ObjectiveVarNo).Value = c.Best() * c.sign;
}

void MinMaxRun::SearchSeveral() {
  MinMaxContext& c = *ctx_;
  std::vector<Real> start;
  for (const std::int32_t n : vars_) start.push_back(MainVariable(n).Value);
  if (c.method == kMinMaxDirect) {
    DirectSearch(c, start);
  } else if (c.method == kMinMaxGenetic) {
    (void)GeneticSearch(c, start, settings_);
    // The progress display's generation at the last new best.
    if (ctx_->progress)
      SetMinMaxProgressAtBest(settings_, state_.BestGeneration);
  } else {
    MinimiseSeveralVariables(c, start);
  }
  SetMinMaxMaxCalls(settings_, c.max_calls);
  for (std::size_t i = 0; i < vars_.size(); ++i)
    MainVariable(vars_[i]).Value = state_.BestIndependent[i];
  MainVariable(state_.ObjectiveVarNo).Value = c.Best() * c.sign;
}

void MinMaxRun::Search() {
  if (TableRowNumber() < 1 && !ProgressQuiet()) {
    g_.services->BeginProgress(kProgressCaption);
    progress_ = true;
  }
  // A table run's display is the table's, drawn by the trials all the same.
  ctx_->progress = !ProgressQuiet();
  WithdrawIndependents();
  if (!HasError(g_)) {
    if (vars_.size() > 1) {
      SearchSeveral();
    } else {
      SearchSingle();
    }
  }
  if (ctx_->stop) g_.UserStop = true;
  // An optimum reached where the equations are not met is told by the
  // information sound; a stopped or failed run has nothing to sum up.
  const bool ended =
      !g_.UserStop && ErrorNumber(g_) <= 0 && TableRowNumber() < 1;
  if (ended && std::fabs(g_.MainBlock->MaxRes) > g_.StopCriteria.ResidTol)
    PlaySoundNo(g_.FormatInfo.Sounds[kSoundInformation - 1]);
  if (progress_) EndProgressDisplay(/*completed=*/ended);
}

void MinMaxRun::ResetSensitivities() {
  BlockRec& main = *g_.MainBlock;
  for (std::int32_t n = 1; n <= main.NVars; ++n)
    if (VariableRec* v = VariableAt(main, n)) v->Value = v->HoldValue;
  g_.SensitivityResult.Rows.assign(vars_.size(), SensitivityRow{});
}

// Each independent variable lowered and raised by SensitivityPercent of
// its range (within its bounds), the objective solved at both.
void MinMaxRun::ComputeSensitivities() {
  BlockRec& main = *g_.MainBlock;
  for (std::int32_t n = 1; n <= main.NVars; ++n)
    if (VariableRec* v = VariableAt(main, n)) v->HoldValue = v->Value;
  ResetSensitivities();
  SensitivityResultRec& result = g_.SensitivityResult;
  const Real p = MinMaxSensitivityPercent(settings_);
  result.StepPercent = p;
  VariableRec& objective = MainVariable(state_.ObjectiveVarNo);
  auto solve_at = [&](VariableRec& v, Real x) {
    v.Value = x;
    main.Iteration = 1;
    SolveBlocks(ctx_->solve(), main);
    return objective.Value;
  };
  for (std::size_t i = 0; i < vars_.size(); ++i) {
    VariableRec& v = MainVariable(vars_[i]);
    const Real w = v.Upper - v.Lower;
    SensitivityRow row;
    if (const VariableRec* l = LinkedVariable(v.LowerVarNo)) v.Lower = l->Value;
    row.VariableLower = std::max(v.HoldValue - w * p / 100.0L, v.Lower);
    row.ObjectiveLower = solve_at(v, row.VariableLower);
    if (HasError(g_)) break;
    if (const VariableRec* u = LinkedVariable(v.UpperVarNo)) v.Upper = u->Value;
    row.VariableUpper = std::min(v.HoldValue + w * p / 100.0L, v.Upper);
    row.ObjectiveUpper = solve_at(v, row.VariableUpper);
    if (HasError(g_)) break;
    v.Value = v.HoldValue;
    objective.Value = objective.HoldValue;
    result.Rows[i] = row;
  }
  if (HasError(g_)) {
    // A failed solve leaves every row not computed; the optimum stands.
    ResetSensitivities();
    ClearError(g_);
  }
  for (std::int32_t n = 1; n <= main.NVars; ++n)
    if (VariableRec* v = VariableAt(main, n)) v->Value = v->HoldValue;
  result.Computed = true;
}

// FinishMinMax.
void MinMaxRun::Finish() {
  if (ctx_ && MinMaxShowsSensitivities(settings_) && TableRowNumber() < 1 &&
      !HasError(g_) && !g_.UserStop)
    ComputeSensitivities();
  log_.Close();
  FreeSparseMatrix(nullptr);
  for (std::size_t i = 0; i < saved_in_use_.size(); ++i)
    MainVariable(vars_[i]).InUse = saved_in_use_[i];
  // A search that went past its call limit (the simplex's shrink near
  // it) did not end normally. The genetic method's calls are set by its
  // generations, not by the limit.
  if (ctx_ && state_.Method != kMinMaxGenetic &&
      state_.Evaluations > ctx_->max_calls)
    InvalidateResults(StatusReason::RunStopped);
  state_.Iterations = state_.Evaluations;
  SetMinMaxCallsMade(settings_, state_.Evaluations);
  state_.Running = false;
}

}  // namespace

void RunMinMax() {
  MinMaxRun run;
  if (run.Prepare()) run.Search();
  run.Finish();
}

}  // namespace kyv

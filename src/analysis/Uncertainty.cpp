// Uncertainty.cpp - uncertainty propagation for one solution and the
// reader of its item list.
#include "analysis/Uncertainty.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "compiler/CompileDriver.h"
#include "compiler/CompileErrorReport.h"
#include "compiler/VarInfoDirective.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/UncertaintyAnalysis.h"
#include "core/model/VariableRec.h"
#include "core/report/ProgressDisplay.h"
#include "core/text/NumberText.h"
#include "entry/EngineEntry.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/ResidualSweep.h"
#include "solver/SolveDriver.h"
#include "solver/VariableLimits.h"
#include "tables/TableForm.h"

namespace kyv {

namespace {

// Message box kind: Yes-No information.
inline constexpr int kYesNoInformation = 5;
inline constexpr char kUncertaintyProgressCaption[] =
    "Calculating Partial Derivatives";
// The empty cell and the unset uncertainty.
inline constexpr Real kUncertaintyUnsetUncertainty = -9999.0L;

bool UncertaintyUnset(Real u) {
  return u == kNoValue || u == kUncertaintyUnsetUncertainty;
}

VariableRec& UncertaintyMainVar(std::int32_t var_no) {
  return *VariableAt(*G().MainBlock, var_no);
}

// Reports the pending error at the equation the current block stopped in.
void ReportUncertaintySolveError() {
  const Globals& g = G();
  const EquationRec* last =
      g.CurrentBlock ? g.CurrentBlock->LastEqnHndl : nullptr;
  if (!last || !g.EquationStore.Owns(last)) {
    ReportPendingError(0, 0, 0);
    return;
  }
  ReportPendingError(last->SelBeg, last->SelEnd, last->LineNo);
}

// Shows message `number` (already set) as a box of `kind` and clears it.
void ShowSetMessage(Reporter& to, bool information) {
  (void)to.Report(GetMessageText(ErrorNumber(G())), information,
                  /*sound=*/true);
  ClearError(G());
}

// The running analysis takes the set-up's lists, its matrix cleared.
UncertaintyAnalysisRec& StartAnalysis() {
  Globals& g = G();
  const UncertaintySetupRec& setup = g.UncertaintySetup;
  UncertaintyAnalysisRec& run = g.UncertaintyAnalysis;
  run.CalculatedVars.clear();
  run.MeasuredVars.clear();
  run.UncertaintyVarNo.clear();
  for (std::int32_t i = 1; i <= setup.NCalculated; ++i)
    run.CalculatedVars.push_back(setup.CalculatedVarNo[static_cast<std::size_t>(i)]);
  for (std::int32_t i = 1; i <= setup.NMeasured; ++i) {
    const auto at = static_cast<std::size_t>(i);
    run.MeasuredVars.push_back(setup.MeasuredVarNo[at]);
    run.UncertaintyVarNo.push_back(setup.UncertaintyVarNo[at]);
  }
  run.PartialDerivatives.assign(
      DerivativeIndex(kMaxUncertCalcVars, kMaxMeasuredVariables) + 1, 0.0L);
  run.DerivativesRead = false;
  return run;
}

// The Solution window shows what the analysis found, for the current run
// of a table.
void ShowResults(const UncertaintyAnalysisRec& run) {
  Globals& g = G();
  UncertaintyResultsRec& shown = g.UncertaintyResults;
  shown.Shown = true;
  shown.Current = true;
  shown.CalculatedVars = run.CalculatedVars;
  shown.MeasuredVars = run.MeasuredVars;
  shown.UncertaintyVarNo = run.UncertaintyVarNo;
  shown.PartialDerivatives = run.PartialDerivatives;
  shown.OverTable = PropagatesUncertaintyOverTable();
  shown.RunNo = shown.OverTable ? TableRowNumber() : 0;
}

// True when `var_no` is a measured variable of the set-up.
bool IsMeasured(std::int32_t var_no) {
  const UncertaintySetupRec& setup = G().UncertaintySetup;
  for (std::int32_t i = 1; i <= setup.NMeasured; ++i)
    if (setup.MeasuredVarNo[static_cast<std::size_t>(i)] == var_no) return true;
  return false;
}

// The compile solved at once every equation with one unknown left, also
// those that follow from a measured variable; the perturbed solves must
// solve them again, so each goes back to the equations with its variable
// (the sweep gave both the same negative block number).
void ReopenSweptEquations() {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  for (EquationRec* eqn = main.FirstEqnHndl; eqn; eqn = eqn->NextEqn) {
    if (!eqn->Skip || eqn->Block >= 0) continue;
    std::int32_t solved = 0;
    for (std::int32_t n = 1; n <= main.NVars && solved == 0; ++n) {
      const VariableRec* v = VariableAt(main, n);
      if (v && v->InUse == -1 && v->DebugBlock == eqn->Block) solved = n;
    }
    if (solved == 0 || IsMeasured(solved)) continue;
    VariableRec& v = UncertaintyMainVar(solved);
    ++main.NVarRefNo;
    if (static_cast<std::int32_t>(main.VarRefNo.size()) <= main.NVarRefNo)
      main.VarRefNo.resize(static_cast<std::size_t>(main.NVarRefNo) + 1);
    main.VarRefNo[static_cast<std::size_t>(main.NVarRefNo)] = solved;
    v.InUse = main.NVarRefNo;
    v.DebugBlock = 0;
    eqn->Skip = false;
    eqn->Block = 0;
    ++main.NEqns;
  }
}

// One propagation: the set-up it fills, its solves and what it must put
// back on every way out.
class Propagation {
 public:
  Propagation(const UncertaintyRequest& request, UncertaintyOutcome& outcome)
      : request_(request),
        outcome_(outcome),
        to_(request.reporter ? *request.reporter : ReporterInForce()) {}
  ~Propagation();
  Propagation(const Propagation&) = delete;
  Propagation& operator=(const Propagation&) = delete;

  // The checks and lists of the OK button: false when refused.
  bool Choose(bool table_mode);
  void Run();

 private:
  bool SolveOnce();
  void Perturb(std::size_t r);
  Real UncertaintyOf(std::size_t r, bool& missing);

  const UncertaintyRequest& request_;
  UncertaintyOutcome& outcome_;
  Reporter& to_;
  SolveContext ctx_;
  bool held_ = false;       // HoldValue has the unperturbed values
  bool progress_ = false;   // the progress display is up
  bool partitioned_ = false;
  std::vector<Real> u_;     // the uncertainty of each measured variable
};

Propagation::~Propagation() {
  Globals& g = G();
  // Whatever ended the propagation, the variables show the unperturbed
  // solution.
  if (held_)
    for (std::int32_t n = 1; n <= g.MainBlock->NVars; ++n)
      if (VariableRec* v = VariableAt(*g.MainBlock, n)) v->Value = v->HoldValue;
  if (progress_) EndProgressDisplay(/*completed=*/true);
  if (partitioned_) FreeSparseMatrix(nullptr);
}

// The first measured variable listed a second time, 0 when none is.
static std::int32_t RepeatedMeasured(const std::vector<MeasuredChoice>& list) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    const auto same = [&](const MeasuredChoice& m) {
      return m.var_no == it->var_no;
    };
    if (std::any_of(list.begin(), it, same)) return it->var_no;
  }
  return 0;
}

bool Propagation::Choose(bool table_mode) {
  Globals& g = G();
  ClearUncertaintyPos(table_mode);
  UncertaintySetupRec& setup = g.UncertaintySetup;
  auto too_many = [&](std::int32_t limit, const char* kind) {
    SetError(kErrTooManyUncertVars, std::to_string(limit), kind);
    (void)to_.Report(GetMessageText(kErrTooManyUncertVars),
                     /*information=*/true, /*sound=*/true);
    ClearError(g);
    outcome_.refused = true;
    return false;
  };
  if (static_cast<std::int32_t>(request_.calculated.size()) >
      kMaxUncertCalcVars)
    return too_many(kMaxUncertCalcVars, "calculated");
  if (static_cast<std::int32_t>(request_.measured.size()) > kMaxUncertVars)
    return too_many(kMaxUncertVars, "measured");
  // Listed twice, a measured variable's uncertainty would count twice.
  if (const std::int32_t twice = RepeatedMeasured(request_.measured);
      twice != 0) {
    SetError(kErrMeasuredListedTwice, UncertaintyMainVar(twice).Name);
    (void)to_.Report(GetMessageText(kErrMeasuredListedTwice),
                     /*information=*/false, /*sound=*/true);
    ClearError(g);
    outcome_.refused = true;
    return false;
  }
  setup.NCalculated = 0;
  for (const std::int32_t w : request_.calculated) {
    setup.CalculatedVarNo[static_cast<std::size_t>(++setup.NCalculated)] = w;
    if (table_mode) UncertaintyMainVar(w).UncertaintyPos = 0;
  }
  setup.NMeasured = 0;
  for (const MeasuredChoice& m : request_.measured) {
    const auto i = static_cast<std::size_t>(++setup.NMeasured);
    setup.MeasuredVarNo[i] = m.var_no;
    setup.UncertaintyVarNo[i] = m.uncertainty_var_no;
    VariableRec& v = UncertaintyMainVar(m.var_no);
    if (m.uncertainty_var_no == 0 && !UncertaintyUnset(v.Uncertainty) &&
        v.Uncertainty <= 0) {
      // As the measured-uncertainty grid refuses it.
      SetError(kErrUncertaintyNotPositive);
      (void)to_.Report(GetMessageText(kErrUncertaintyNotPositive),
                       /*information=*/false, /*sound=*/true);
      ClearError(g);
      outcome_.refused = true;
      return false;
    }
    if (m.uncertainty_var_no == 0 && UncertaintyUnset(v.Uncertainty)) {
      const std::string question = GetMessageText(kMsgUncertaintyMissing);
      const bool yes =
          request_.ask_missing
              ? request_.ask_missing(question)
              : ShowMessageDlg(question, kYesNoInformation, true) == kResultYes;
      if (yes) {
        if (request_.open_grid) request_.open_grid();
        outcome_.refused = true;
        return false;
      }
    }
    v.UncertaintyPos = setup.NMeasured;
    v.UncertaintyUVarNo = m.uncertainty_var_no;
    v.UCXTra = 1;
  }
  return true;
}

// SolveOnceForUncertainty: true when the solve failed (reported).
bool Propagation::SolveOnce() {
  Globals& g = G();
  if (HasError(g)) return false;
  g.TableRunNo = 0;
  SolveBlocks(ctx_, *g.MainBlock);
  ++outcome_.solves;
  if (!HasError(g)) return false;
  ReportUncertaintySolveError();
  if (!HasError(g)) SetErrorNumber(g, kErrFreeText);
  return true;
}

// The uncertainty of measured variable r (0-based); `missing` when its
// uncertainty variable is not in the equations (597 shown).
Real Propagation::UncertaintyOf(std::size_t r, bool& missing) {
  Globals& g = G();
  const MeasuredChoice& m = request_.measured[r];
  VariableRec& x = UncertaintyMainVar(m.var_no);
  missing = false;
  Real u = x.Uncertainty;
  if (m.uncertainty_var_no >= 1 && m.uncertainty_var_no <= g.MainBlock->NVars) {
    const VariableRec& s = UncertaintyMainVar(m.uncertainty_var_no);
    if (s.InUse == 0) {
      SetError(kErrUncertaintyVarUnused, s.Name);
      (void)to_.Report(GetMessageText(kErrUncertaintyVarUnused),
                       /*information=*/false, /*sound=*/true);
      missing = true;
      return 0.0L;
    }
    u = s.Value;
  }
  if (x.RelativeUC) u *= x.Value;
  return u;
}

// Moves `value` onto the bound of `v` it crosses.
Real OntoBounds(const VariableRec& v, Real value) {
  if (value > v.Upper) return v.Upper;
  if (value < v.Lower) return v.Lower;
  return value;
}

// Column r of the derivative matrix from the solves at x0 +- U/2.
void Propagation::Perturb(std::size_t r) {
  Globals& g = G();
  UncertaintyAnalysisRec& run = g.UncertaintyAnalysis;
  const std::int32_t m = static_cast<std::int32_t>(r) + 1;
  PrimeUncertaintyGuesses();
  bool missing = false;
  const Real u = UncertaintyOf(r, missing);
  u_[r] = u;
  if (missing) return;
  VariableRec& x = UncertaintyMainVar(request_.measured[r].var_no);
  const Real x0 = x.Value;
  const std::size_t nc = request_.calculated.size();
  std::vector<Real> plus(nc);
  std::vector<Real> minus(nc);
  auto solve_at = [&](Real at, std::vector<Real>& y) {
    x.Value = OntoBounds(x, at);
    const Real moved = x.Value;
    const bool failed = SolveOnce();
    for (std::size_t w = 0; w < nc; ++w)
      y[w] = UncertaintyMainVar(request_.calculated[w]).Value;
    return failed ? kNoValue : moved;
  };
  if (progress_)
    g.services->UpdateProgress(
        static_cast<double>(r) / request_.measured.size(),
        kUncertaintyProgressCaption);
  const Real x_plus = solve_at(x0 + u / 2, plus);
  if (x_plus == kNoValue) return;
  // The lower solve starts where the upper one did.
  PrimeUncertaintyGuesses();
  const Real x_minus = solve_at(x0 - u / 2, minus);
  x.Value = x0;
  if (x_minus == kNoValue) return;
  for (std::size_t w = 0; w < nc; ++w) {
    const std::int32_t c = static_cast<std::int32_t>(w) + 1;
    Real& d = run.PartialDerivatives[DerivativeIndex(c, m)];
    if (x_plus != x_minus) {
      d = (plus[w] - minus[w]) / (x_plus - x_minus);
    } else {
      d = 0.0L;
      if (w == 0) {
        SetError(kErrBoundHeld, x.Name, FormatValue(x.DisplayF, x0));
        ShowSetMessage(to_, /*information=*/false);
      }
    }
  }
}

void Propagation::Run() {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  UncertaintyAnalysisRec& run = StartAnalysis();
  u_.assign(request_.measured.size(), 0.0L);
  ctx_.evaluate = MakeEquationEvaluator();
  g.CurrentBlock = &main;
  g.CalcStartTicks = g.clock->TickCount();
  ReopenSweptEquations();
  ApplyAllBounds();
  if (!HasError(g)) FixMeasuredVariables(ctx_);
  if (!HasError(g)) {
    PartitionBlocks(nullptr);
    partitioned_ = true;
    ++outcome_.partitions;
  }
  if (HasError(g)) {
    ReportUncertaintySolveError();
    return;
  }
  if (!ProgressQuiet()) {
    g.services->BeginProgress(kUncertaintyProgressCaption);
    progress_ = true;
  }
  if (SolveOnce()) return;
  for (std::int32_t n = 1; n <= main.NVars; ++n)
    if (VariableRec* v = VariableAt(main, n)) v->HoldValue = v->Value;
  held_ = true;
  for (std::size_t r = 0; r < request_.measured.size() && !HasError(g); ++r)
    Perturb(r);
  if (HasError(g)) {
    outcome_.error = ErrorNumber(g);
    return;
  }
  for (std::size_t w = 0; w < request_.calculated.size(); ++w) {
    Real sum = 0.0L;
    for (std::size_t r = 0; r < u_.size(); ++r) {
      const Real share =
          run.PartialDerivatives[DerivativeIndex(static_cast<std::int32_t>(w) + 1,
                                                 static_cast<std::int32_t>(r) + 1)] *
          u_[r];
      sum += share * share;
    }
    VariableRec& y = UncertaintyMainVar(request_.calculated[w]);
    y.Uncertainty = std::sqrt(sum);
    y.RelativeUC = false;
  }
  outcome_.propagated = true;
  for (std::int32_t n = 1; n <= main.NVars; ++n)
    if (VariableRec* v = VariableAt(main, n)) v->Value = v->HoldValue;
  if (run.DerivativesRead) {
    PrimeUncertaintyGuesses();
    (void)SolveOnce();
    for (std::int32_t n = 1; n <= main.NVars; ++n)
      if (VariableRec* v = VariableAt(main, n)) v->HoldValue = v->Value;
  }
  ShowResults(run);
}

// The column of the current Parametric table that shows variable
// `var_no`, the first with uncertainty data when `with_data`; null none.
TDataLink* ParametricColumn(std::int32_t var_no, bool with_data) {
  TableFormRec* form = TableForms()[kParametricKind].get();
  MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table) return nullptr;
  for (auto& column : table->Links)
    if (column && column->VarNo == var_no &&
        (!with_data || !column->UncertData.empty()))
      return column.get();
  return nullptr;
}

// Stores `u` into the current run's row of the uncertainties of
// `var_no`'s column.
void StoreRunUncertainty(std::int32_t var_no, Real u) {
  TDataLink* column = ParametricColumn(var_no, /*with_data=*/true);
  const auto row = static_cast<std::size_t>(TableRowNumber() - 1);
  if (column && TableRowNumber() >= 1 && row < column->UncertData.size())
    column->UncertData[row] = u;
}

// Puts every main-block value back on each way out of the table step, and
// the HoldValue the run's snapshot keeps.
class RunValuesKept {
 public:
  RunValuesKept() {
    BlockRec& main = *G().MainBlock;
    for (std::int32_t n = 1; n <= main.NVars; ++n)
      if (VariableRec* v = VariableAt(main, n)) {
        snapshot_hold_.push_back(v->HoldValue);
        v->HoldValue = v->Value;
      }
  }
  ~RunValuesKept() {
    PutBack();
    BlockRec& main = *G().MainBlock;
    std::size_t i = 0;
    for (std::int32_t n = 1; n <= main.NVars; ++n)
      if (VariableRec* v = VariableAt(main, n)) v->HoldValue = snapshot_hold_[i++];
  }
  // Value := the unperturbed value kept at the start.
  static void PutBack() {
    BlockRec& main = *G().MainBlock;
    for (std::int32_t n = 1; n <= main.NVars; ++n)
      if (VariableRec* v = VariableAt(main, n)) v->Value = v->HoldValue;
  }
  // The values solved now are the run's: they stay.
  static void Keep() {
    BlockRec& main = *G().MainBlock;
    for (std::int32_t n = 1; n <= main.NVars; ++n)
      if (VariableRec* v = VariableAt(main, n)) v->HoldValue = v->Value;
  }
  RunValuesKept(const RunValuesKept&) = delete;
  RunValuesKept& operator=(const RunValuesKept&) = delete;

 private:
  std::vector<Real> snapshot_hold_;
};

// The uncertainty of measured variable `x` whose uncertainty variable is
// `source` in the current run; -9999 when nothing gives it a value.
Real RunUncertainty(const VariableRec& x, std::int32_t source) {
  const BlockRec& main = *G().MainBlock;
  if (source < 1 || source > main.NVars) return x.Uncertainty;
  if (const TDataLink* column = ParametricColumn(source, false)) {
    const auto row = static_cast<std::size_t>(TableRowNumber() - 1);
    if (TableRowNumber() >= 1 && row < column->Data.size() &&
        column->Data[row] != kNoValue)
      return column->Data[row];
  }
  const VariableRec& s = UncertaintyMainVar(source);
  return s.InUse != 0 ? s.HoldValue : kUncertaintyUnsetUncertainty;
}

}  // namespace

void ClearUncertaintyPos(bool table_mode) {
  Globals& g = G();
  if (g.MainBlock)
    for (std::int32_t n = 1; n <= g.MainBlock->NVars; ++n)
      if (VariableRec* v = VariableAt(*g.MainBlock, n))
        v->UncertaintyPos = kNoUncertaintyPos;
  g.UncertaintySetup.NMeasured = 0;
  if (!table_mode) return;
  TableFormRec* form = TableForms()[kParametricKind].get();
  MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table) return;
  for (auto& column : table->Links) {
    if (!column) continue;
    column->UncertData.clear();
    column->UncertaintyPos = kNoUncertaintyPos;
  }
}

void PrimeUncertaintyGuesses() {
  Globals& g = G();
  const UncertaintySetupRec& setup = g.UncertaintySetup;
  auto prime = [&](std::int32_t var_no) {
    if (VariableRec* v = VariableAt(*g.MainBlock, var_no)) v->Guess = v->Value;
  };
  for (std::int32_t i = 1; i <= setup.NCalculated; ++i)
    prime(setup.CalculatedVarNo[static_cast<std::size_t>(i)]);
  for (std::int32_t i = 1; i <= setup.NMeasured; ++i)
    prime(setup.MeasuredVarNo[static_cast<std::size_t>(i)]);
}

void FixMeasuredVariables(SolveContext& ctx) {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  g.CurrentBlock = &main;
  std::int32_t counter = 0;
  for (EquationRec* eqn = main.FirstEqnHndl; eqn && !HasError(g);
       eqn = eqn->NextEqn) {
    if (eqn->Skip) continue;
    const std::int32_t v = SoleOpenVariableOf(*eqn);
    if (v == 0 || !IsMeasured(v)) continue;
    bool solved = false;
    SolveOneEquation(ctx, *eqn, counter, solved, /*random=*/false);
  }
}

bool PrepareUncertaintyTable(const UncertaintyRequest& request) {
  const RunScope scope(RunPolicy::MenuCommand, request.reporter);
  Globals& g = G();
  UncertaintyOutcome outcome;
  if (!g.MainBlock) return false;
  {
    Propagation propagation(request, outcome);
    if (!propagation.Choose(/*table_mode=*/true)) return false;
  }
  // The runs' equations may read the derivatives before the first step.
  (void)StartAnalysis();
  TableFormRec* form = TableForms()[kParametricKind].get();
  MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (table) {
    for (auto& column : table->Links) {
      if (!column) continue;
      const VariableRec* v = VariableAt(*g.MainBlock, column->VarNo);
      column->UncertaintyPos = v ? v->UncertaintyPos : kNoUncertaintyPos;
      if (column->UncertaintyPos >= 0)
        column->UncertData.assign(column->Data.size(), kNoValue);
    }
    form->ShowUncertainty = true;
  }
  g.UncertaintyMode = true;
  g.UncertaintyTableMode = true;
  return true;
}

void TableUncertaintyStep(SolveContext& ctx) {
  Globals& g = G();
  const UncertaintySetupRec& setup = g.UncertaintySetup;
  UncertaintyAnalysisRec& run = StartAnalysis();
  const std::size_t nc = run.CalculatedVars.size();
  std::vector<Real> sums(nc, 0.0L);
  std::vector<Real> plus(nc);
  std::vector<Real> minus(nc);
  const RunValuesKept kept;
  // False, with 579 or the solver's error pending, when the run fails.
  auto solve_at = [&](VariableRec& x, Real at, std::vector<Real>& y) {
    if (OntoBounds(x, at) != at) {
      SetError(kErrBandCrossesBound, x.Name);
      return false;
    }
    x.Value = at;
    g.UncertaintyPerturbing = true;
    SolveBlocks(ctx, *g.MainBlock);
    g.UncertaintyPerturbing = false;
    for (std::size_t w = 0; w < nc; ++w)
      y[w] = UncertaintyMainVar(run.CalculatedVars[w]).Value;
    return !HasError(g);
  };
  for (std::int32_t m = 1; m <= setup.NMeasured; ++m) {
    const auto r = static_cast<std::size_t>(m - 1);
    VariableRec& x = UncertaintyMainVar(run.MeasuredVars[r]);
    const Real x0 = x.Value;
    const Real h = x.Uncertainty / 2 * (x.RelativeUC ? x0 : 1.0L);
    if (!ProgressQuiet())
      g.services->UpdateProgress(
          static_cast<double>(r) / static_cast<double>(setup.NMeasured),
          kUncertaintyProgressCaption);
    if (!solve_at(x, x0 + h, plus)) return;
    const Real x_plus = x.Value;
    if (!solve_at(x, x0 - h, minus)) return;
    const Real x_minus = x.Value;
    x.Value = x0;
    for (std::size_t w = 0; w < nc; ++w)
      run.PartialDerivatives[DerivativeIndex(static_cast<std::int32_t>(w) + 1, m)] =
          x_plus != x_minus ? (plus[w] - minus[w]) / (x_plus - x_minus) : 0.0L;
    const std::int32_t source = run.UncertaintyVarNo[r];
    Real u = RunUncertainty(x, source);
    if (u == kUncertaintyUnsetUncertainty) {
      SetError(kErrNoUncertaintyValue, UncertaintyMainVar(source).Name);
      return;
    }
    if (x.RelativeUC) u *= x0;
    for (std::size_t w = 0; w < nc; ++w) {
      const Real d =
          run.PartialDerivatives[DerivativeIndex(static_cast<std::int32_t>(w) + 1, m)];
      if (d != 0) sums[w] += (d * u) * (d * u);
    }
    if (PropagatesUncertaintyOverTable()) StoreRunUncertainty(run.MeasuredVars[r], u);
  }
  for (std::size_t w = 0; w < nc; ++w) {
    VariableRec& y = UncertaintyMainVar(run.CalculatedVars[w]);
    y.Uncertainty = std::sqrt(sums[w]);
    y.RelativeUC = false;
    if (PropagatesUncertaintyOverTable())
      StoreRunUncertainty(run.CalculatedVars[w], y.Uncertainty);
  }
  // The run's results are those of its unperturbed inputs, with the
  // integrals along the table stepped from them and the equations that
  // read the derivatives seeing this run's.
  RunValuesKept::PutBack();
  SolveBlocks(ctx, *g.MainBlock);
  if (HasError(g)) return;
  RunValuesKept::Keep();
  ShowResults(run);
}

bool CompileForUncertainty(Reporter* reporter, bool table_mode) {
  const RunScope scope(RunPolicy::MenuCommand, reporter);
  Globals& g = G();
  ClearError(g);
  if (RefuseWhileBusy()) return false;
  CalcBusyGuard busy;
  DisposeCompiledEquations(1);
  // The variables are chosen after this compile: until then the
  // uncertainty functions read 0.
  g.UncertaintyAnalysis = UncertaintyAnalysisRec();
  g.UncertaintyMode = true;
  g.UncertaintyTableMode = table_mode;
  g.TableRunNo = table_mode ? 1 : 0;
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  g.CurrentBlock = g.MainBlock;
  // A compile error already reported is no longer pending.
  if (HasError(g) || !g.MainBlock || !CompiledCurrent()) return false;
  // The solves of the propagation take the $VARINFO settings (guesses,
  // limits, display formats) as a solve does; a compile that only
  // compiles leaves them out.
  VarInfoDirective(1, *g.MainBlock);
  if (!HasError(g)) return true;
  ReportPendingError(0, 0, 0);
  return false;
}

UncertaintyOutcome PropagateUncertainty(const UncertaintyRequest& request) {
  const RunScope scope(RunPolicy::MenuCommand, request.reporter);
  Globals& g = G();
  UncertaintyOutcome outcome;
  ClearError(g);
  if (!g.MainBlock || RefuseWhileBusy()) {
    outcome.refused = true;
    return outcome;
  }
  CalcBusyGuard busy;
  g.UncertaintyMode = true;
  g.UncertaintyTableMode = false;
  {
    Propagation propagation(request, outcome);
    if (propagation.Choose(/*table_mode=*/false)) propagation.Run();
  }
  g.CalcEndTicks = g.clock->TickCount();
  MarkChanged(StatusReason::AnalysisStored);
  if (HasError(g)) outcome.error = ErrorNumber(g);
  return outcome;
}

bool RunDirectivesAfterPropagation(Reporter* reporter) {
  Globals& g = G();
  if (HasError(g)) return false;
  if (!g.CompileHooks.AfterSolutionDirectives) return true;
  const RunScope scope(RunPolicy::MenuCommand, reporter);
  g.CompileHooks.AfterSolutionDirectives();
  if (!HasError(g)) return true;
  const std::int32_t error = ErrorNumber(g);
  ReportPendingError(0, 0, 0);
  SetErrorNumber(g, error);
  return false;
}

// Whether the name of `piece` (before `eq`), or its uncertainty after the
// kind letter, holds a blank: two items without their comma.
static bool HasInnerBlank(std::string_view piece, std::size_t eq) {
  auto inner_blank = [](std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    const std::size_t last = s.find_last_not_of(" \t");
    if (first == std::string_view::npos) return false;
    return s.substr(first, last - first + 1).find_first_of(" \t") !=
           std::string_view::npos;
  };
  if (inner_blank(piece.substr(0, eq))) return true;
  if (eq == std::string_view::npos) return false;
  std::string_view rest = piece.substr(eq + 1);
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  // "z = r 0.01": a blank may follow the kind letter.
  if (!rest.empty()) rest.remove_prefix(1);
  return inner_blank(rest);
}

bool ReadUncertaintyItems(std::string_view text,
                          std::vector<UncertaintyItem>& items,
                          std::string& error) {
  items.clear();
  auto trim = [](std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
      s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
      s.remove_suffix(1);
    return s;
  };
  text = trim(text);
  constexpr std::string_view kWord = "UNCERTAINTY";
  if (text.size() >= kWord.size()) {
    std::string head(text.substr(0, kWord.size()));
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const bool word_ends = text.size() == kWord.size() ||
                           std::isspace(static_cast<unsigned char>(text[kWord.size()]));
    if (head == kWord && word_ends) text = trim(text.substr(kWord.size()));
  }
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view piece = trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    UncertaintyItem item;
    const std::size_t eq = piece.find('=');
    item.name = std::string(trim(piece.substr(0, eq)));
    if (item.name.empty()) {
      error = "An uncertainty item needs a variable name: \"" + std::string(piece) + "\"";
      return false;
    }
    if (HasInnerBlank(piece, eq)) {
      error = "\"";
      error += piece;
      error += "\" is not one item: commas separate the items, as in "
               "\"UNCERTAINTY y, z, x=A0.2\"";
      return false;
    }
    if (eq != std::string_view::npos) {
      item.measured = true;
      std::string_view rest = trim(piece.substr(eq + 1));
      const char kind = rest.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(rest.front())));
      if (kind != 'A' && kind != 'R') {
        error = "The uncertainty of " + item.name + " must start with A (absolute) or R (relative)";
        return false;
      }
      item.relative = kind == 'R';
      rest = trim(rest.substr(1));
      const std::string number(rest);
      // Option text is read in the C form whatever the process locale.
      Real value = 0.0L;
      const char* last = number.data() + number.size();
      const auto [end, ec] = std::from_chars(number.data(), last, value);
      if (!number.empty() && ec == std::errc() && end == last) {
        if (value <= 0) {
          error = "Error ";
          error += std::to_string(kErrUncertaintyNotPositive);
          error += ": ";
          error += GetMessageText(kErrUncertaintyNotPositive);
          error += " (";
          error += piece;
          error += ')';
          return false;
        }
        item.value = value;
      } else if (!number.empty() && (std::isalpha(static_cast<unsigned char>(number.front())) || number.front() == '_')) {
        item.variable = number;
      } else {
        error = "The uncertainty of " + item.name + " must be a number or a variable";
        return false;
      }
    }
    items.push_back(std::move(item));
  }
  return true;
}

}  // namespace kyv

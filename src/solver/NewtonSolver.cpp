// NewtonSolver.cpp - damped Newton iteration on a block:
//   J(x) dx = R(x),  x := x - dx  (clipped into the limits),
// then while max|RelRes| grew (or a limit was hit): x := x - 0.5 * (last
// change), so the point goes to x - dx/2, x - 3dx/4, ...
#include "solver/NewtonSolver.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "solver/BlockJacobian.h"
#include "solver/GuardedEvaluate.h"
#include "solver/SparseLU.h"
#include "solver/SparseMatrix.h"
#include "solver/VariableLimits.h"

namespace kyv {

inline constexpr std::uint32_t kMsPerSecond = 1000;

// Where a block's solve started.
struct BlockStart {
  Real residual = 0.0L;  // max |Res| over its equations
  Real value = 0.0L;     // max |Value| over its variables
};

// Numbers in solver messages: the Auto style with the program's digits.
static DecForm MessageNumberForm() {
  return DecForm{DecStyle::Auto, G().AutoSigDigits};
}

// The calculation has run longer than the stop criteria's time limit.
static bool TimeExceeded(const SolveContext& ctx) {
  const std::uint32_t elapsed_ms = G().clock->TickCount() - ctx.start_tick;
  const auto limit_ms =
      static_cast<std::uint64_t>(std::max(G().StopCriteria.Time, 0)) *
      kMsPerSecond;
  return elapsed_ms > limit_ms;
}

// The variable of column i: the first node of the column that has one.
// Error 322 and 0 when there is none.
static std::int32_t ColumnVariable(SolveContext& ctx, BlockRec& block,
                                   std::int32_t i) {
  for (auto* node = block.ColHead[i]; node; node = node->ColNext)
    if (node->VarNo != 0) return node->VarNo;
  ReportBlockStructureError(block, ctx.block_no);
  return 0;
}

static VariableRec& VariableOf(BlockRec& block, std::int32_t v) {
  return *block.Variable[v - 1];
}

void ComputeBlockResiduals(SolveContext& ctx, BlockRec& block, bool store_rhs) {
  Globals& g = G();
  block.MaxRes = 0.0L;
  for (std::int32_t k = block.RowStart; k <= block.RowStop; ++k) {
    const SparseMatrixRecordType* node = FirstEquationNode(block, k);
    if (!node) {
      ReportBlockStructureError(block, ctx.block_no);
      return;
    }
    EquationRec& eqn = *node->EqnHndl;
    eqn.Res = GuardedEvaluate(ctx, eqn);
    if (HasError(g)) return;
    if (std::fabs(eqn.RelRes) > std::fabs(block.MaxRes))
      block.MaxRes = eqn.RelRes;
    if (store_rhs) ctx.rhs[k] = eqn.Res;
  }
}

bool ApplyVariableStep(SolveContext& ctx, BlockRec& block, std::int32_t k,
                       std::int32_t var_no) {
  VariableRec& var = VariableOf(block, var_no);
  bool clipped = false;
  ClipValueToBounds(var_no, var.Value, clipped);
  if (clipped) ctx.limit_hit = true;
  const Real change = var.Value - ctx.value_before_change;
  ctx.rhs[k] = change;
  if (std::fabs(change) > block.MaxChange) {
    block.MaxChange = std::fabs(change);
    block.MaxChangeVarNo = var_no;
  }
  return clipped;
}

// x := x - factor * ctx.rhs by column, each change clipped and recorded;
// a full step (factor 1) notes the variables it clipped.
static void MoveVariables(SolveContext& ctx, BlockRec& block, Real factor,
                          bool refresh_guesses) {
  const bool full_step = factor == 1.0L;
  if (full_step) ctx.held_at_limit.clear();
  for (std::int32_t i = block.RowStart; i <= block.RowStop; ++i) {
    const std::int32_t v = ColumnVariable(ctx, block, i);
    if (v == 0) return;
    if (refresh_guesses && v <= block.NVars)
      ClipGuessToBounds(v, /*guess_as_value=*/false);
    VariableRec& var = VariableOf(block, v);
    ctx.value_before_change = var.Value;
    var.Value -= factor * ctx.rhs[i];
    if (ApplyVariableStep(ctx, block, i, v) && full_step)
      ctx.held_at_limit.emplace_back(v, var.Value);
  }
}

// A block left with its residuals above the tolerance while its last full
// step ran into limits: the variables that step clipped end where the clip
// put them, on their limits, not where halving the step left them (a
// little inside), so that the residual check names them.
static void EndOnLimits(SolveContext& ctx, BlockRec& block) {
  if (ctx.held_at_limit.empty() ||
      std::fabs(block.MaxRes) < G().StopCriteria.ResidTol)
    return;
  for (const auto& [v, value] : ctx.held_at_limit)
    VariableOf(block, v).Value = value;
  ctx.held_at_limit.clear();
  ComputeBlockResiduals(ctx, block, /*store_rhs=*/false);
}

// ctx.rhs by row := the residuals left in the rows' equations.
static void ReloadResiduals(SolveContext& ctx, BlockRec& block) {
  for (std::int32_t k = block.RowStart; k <= block.RowStop; ++k) {
    const SparseMatrixRecordType* node = FirstEquationNode(block, k);
    if (!node) {
      ReportBlockStructureError(block, ctx.block_no);
      return;
    }
    ctx.rhs[k] = node->EqnHndl->Res;
  }
}

void HalveStep(SolveContext& ctx, BlockRec& block) {
  Globals& g = G();
  block.LastMaxRes = std::fabs(block.MaxRes);
  ComputeBlockResiduals(ctx, block, /*store_rhs=*/false);
  ctx.halvings = 1;
  if (block.LastMaxRes > g.StopCriteria.ResidTol) {
    while ((std::fabs(block.MaxRes) > block.LastMaxRes || ctx.limit_hit) &&
           !HasError(g) && ctx.halvings < kHalvingLimit && !g.UserStop) {
      AbortIfStopped();
      block.MaxChange = 0.0L;
      block.MaxChangeVarNo = 0;
      MoveVariables(ctx, block, kHalvingFactor, /*refresh_guesses=*/false);
      if (HasError(g)) return;
      ++ctx.halvings;
      ++ctx.counters.halvings;
      ctx.limit_hit = false;
      ComputeBlockResiduals(ctx, block, /*store_rhs=*/false);
    }
  }
  if (!HasError(g)) ReloadResiduals(ctx, block);
}

// One random point: each variable drawn inside its limits, or from
// guess * [0.25, 0.75) when a limit is unbounded.
static void DrawRandomPoint(SolveContext& ctx, BlockRec& block) {
  for (std::int32_t i = block.RowStart; i <= block.RowStop; ++i) {
    const std::int32_t v = ColumnVariable(ctx, block, i);
    if (v == 0) return;
    VariableRec& var = VariableOf(block, v);
    ctx.value_before_change = var.Value;
    const Real r = UniformRandom(ctx);
    if (IsUnboundedLimit(var.Lower) || IsUnboundedLimit(var.Upper)) {
      var.Value = var.Guess * (kRestartGuessLow + kRestartGuessSpan * r);
    } else {
      var.Value = var.Lower + (var.Upper - var.Lower) * r;
    }
    (void)ApplyVariableStep(ctx, block, i, v);
  }
}

void RandomRestart(SolveContext& ctx, BlockRec& block) {
  Globals& g = G();
  int tries = 0;
  int successes = 0;
  do {
    ++tries;
    if (HasError(g)) ClearError(g);  // a pending warning stays
    g.NextHelpContext = 0;
    DrawRandomPoint(ctx, block);
    if (!HasError(g)) ComputeBlockResiduals(ctx, block, /*store_rhs=*/true);
    if (!HasError(g)) BuildJacobian(ctx, block);
    if (!HasError(g)) SolveLinearSystem(ctx, block);
    successes = !HasError(g) ? successes + 1 : 0;
  } while (!(!HasError(g) && successes >= kRestartSuccesses) &&
           tries < kMaxRestartTries);
  if (HasErrorOrWarning(g) || ctx.factor.last_pivot >= kIllConditionedPivot)
    return;
  SetError(kErrIllConditioned, std::to_string(ctx.factor.block_no),
           FormatValue(MessageNumberForm(), ctx.factor.condition_estimate));
}

static bool Converged(const BlockRec& block) {
  const StopCriteriaRec& stop = G().StopCriteria;
  return std::fabs(block.MaxRes) < stop.ResidTol ||
         (block.MaxChange < stop.VarChangeTol &&
          block.Iteration > kChangeTestAfter);
}

// One Newton iteration; true when it converged.
static bool Iterate(SolveContext& ctx, BlockRec& block, int& restarts) {
  Globals& g = G();
  ctx.limit_hit = false;
  ++block.Iteration;
  BuildJacobian(ctx, block);
  if (!HasError(g)) SolveLinearSystem(ctx, block);
  if (IsError(g, kErrBlockInconsistent) && restarts < kMaxRandomRestarts) {
    ++restarts;
    ++ctx.counters.restarts;
    ctx.zero_threshold = restarts == 1 ? kFirstRestartZeroThreshold
                                       : kSecondRestartZeroThreshold;
    ++block.Iteration;
    RandomRestart(ctx, block);
  }
  if (HasError(g)) return false;
  block.MaxChange = 0.0L;
  MoveVariables(ctx, block, 1.0L,
                /*refresh_guesses=*/block.Iteration == 1);
  if (!HasError(g)) HalveStep(ctx, block);
  return !HasError(g) && Converged(block);
}

// The change warning of a block that converged on the change test while
// a residual stayed above its tolerance.
static void WarnSmallChange(const BlockRec& block, std::int32_t block_no) {
  Globals& g = G();
  const StopCriteriaRec& stop = g.StopCriteria;
  if (!WarningsAsked() || block.MaxChange == 0.0L ||
      std::fabs(block.MaxChange) >= stop.VarChangeTol * kSmallChangeFraction ||
      std::fabs(block.MaxRes) <= stop.ResidTol)
    return;
  const DecForm form = MessageNumberForm();
  const std::int32_t v = block.MaxChangeVarNo;
  if (v >= 1 && v <= block.NVars) {
    AddWarning(MessageWithArgs(kMsgSmallChange,
                               block.Variable[v - 1]->Name + " (" +
                                   FormatValue(form, block.MaxChange) + ")",
                               FormatValue(form, stop.VarChangeTol)));
    return;
  }
  AddWarning(MessageWithArgs(kMsgResidualUnaffected, std::to_string(block_no)));
}

// Largest magnitude of entries first..last of `v`.
static Real MaxMagnitude(const std::vector<Real>& v, std::int32_t first,
                         std::int32_t last) {
  Real largest = 0.0L;
  for (std::int32_t k = first; k <= last; ++k)
    largest = std::max(largest, std::fabs(v[k]));
  return largest;
}

// Largest |Value| over the block's variables; 0 after error 322.
static Real LargestValue(SolveContext& ctx, BlockRec& block) {
  Real largest = 0.0L;
  for (std::int32_t i = block.RowStart; i <= block.RowStop; ++i) {
    const std::int32_t v = ColumnVariable(ctx, block, i);
    if (v == 0) return 0.0L;
    largest = std::max(largest, std::fabs(VariableOf(block, v).Value));
  }
  return largest;
}

// A block that "converged" on the relative residual test because its
// values ran away: with tol = ResidTol, R = max |Res| and X = max |Value|
// at the end, R0 and X0 where the block started,
//   R > tol  and  R >= tol * R0  and  X * tol > X0:
// the residuals are not solved and did not fall with the values, which
// grew by 1/tol, as much as the relative test needs to pass residuals of
// their old size. This is what a singular Jacobian's step does with
// inconsistent equations (x = y, y = x + 1); a solution that lies far
// from the guesses has residuals that fell by as much as its values grew.
static bool RanAway(SolveContext& ctx, BlockRec& block,
                    const BlockStart& start) {
  const Real tol = G().StopCriteria.ResidTol;
  const Real residual = MaxMagnitude(ctx.rhs, block.RowStart, block.RowStop);
  if (residual <= tol || residual < tol * start.residual) return false;
  return LargestValue(ctx, block) * tol > start.value;
}

// Error 19 for a block that ran away; the equation left with the largest
// residual is the one shown.
static void ReportRunaway(SolveContext& ctx, BlockRec& block,
                          std::int32_t block_no) {
  Globals& g = G();
  block.LastEqnHndl = nullptr;
  Real largest = -1.0L;
  for (std::int32_t k = block.RowStart; k <= block.RowStop; ++k) {
    if (std::fabs(ctx.rhs[k]) <= largest) continue;
    largest = std::fabs(ctx.rhs[k]);
    const SparseMatrixRecordType* node = FirstEquationNode(block, k);
    block.LastEqnHndl = node ? node->EqnHndl : nullptr;
  }
  SetError(kErrBlockInconsistent, BlockNumberText(block, block_no),
           kResidualsWindowName);
  g.NextHelpContext = kResidualsHelpContext;
}

// Warning 53 when the condition number of the block's last Jacobian, as
// EstimateConditionNumber gives it, exceeds 10^ConditionNumberMaxExp: the
// values stand, but the residual tolerance may not pin them down.
static void WarnIllConditioned(SolveContext& ctx, const BlockRec& block,
                               std::int32_t block_no) {
  const Globals& g = G();
  if (!WarningsAsked()) return;
  const Real estimate = EstimateConditionNumber(ctx, block);
  const Real limit = std::pow(10.0L, g.FormatInfo.ConditionNumberMaxExp);
  if (estimate == kNoValue || !(estimate > limit)) return;
  AddWarning(MessageWithArgs(kErrIllConditioned,
                             BlockNumberText(block, block_no),
                             FormatValue(MessageNumberForm(), estimate)));
}

static void ReportNotConverged(const SolveContext& ctx, const BlockRec& block,
                               std::int32_t block_no) {
  Globals& g = G();
  const StopCriteriaRec& stop = g.StopCriteria;
  if (block.Iteration > stop.Iterations && block_no > 0) {
    const std::string causes = GetMessageText(kMsgPossibleCauses);
    SetError(kErrNoConvergence, BlockNumberText(block, block_no), causes,
             std::to_string(stop.Iterations), kResidualsWindowName);
    g.NextHelpContext = kNoConvergenceHelpContext;
    return;
  }
  if (TimeExceeded(ctx)) {
    SetError(kErrTimeLimit);
    return;
  }
  if (!HasError(g) && !g.UserStop) SetError(kErrDiverged);
}

void SolveBlockNewton(SolveContext& ctx, BlockRec& block,
                      std::int32_t block_no) {
  Globals& g = G();
  ctx.block_no = block_no;
  ctx.row_kinds.valid = false;
  block.Block = block_no;
  g.LastBlockConverged = false;
  block.Iteration = 0;
  if (ctx.rhs.size() <= static_cast<std::size_t>(block.RowStop)) {
    try {
      ctx.rhs.resize(static_cast<std::size_t>(block.RowStop) + 1, 0.0L);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
      return;
    }
  }
  ComputeBlockResiduals(ctx, block, /*store_rhs=*/true);
  if (HasError(g)) return;
  const BlockStart start{MaxMagnitude(ctx.rhs, block.RowStart, block.RowStop),
                         LargestValue(ctx, block)};
  if (HasError(g)) return;
  block.MaxChange = 0.0L;
  ctx.held_at_limit.clear();
  int restarts = 0;
  bool converged = false;
  do {
    converged = Iterate(ctx, block, restarts);
  } while (!g.UserStop && !HasError(g) &&
           block.Iteration <= g.StopCriteria.Iterations && !converged &&
           !TimeExceeded(ctx));
  if (!HasError(g)) EndOnLimits(ctx, block);
  if (converged) {
    const bool ran_away = RanAway(ctx, block, start);
    if (HasError(g)) return;
    if (!ran_away) {
      g.LastBlockConverged = true;
      WarnSmallChange(block, block_no);
      WarnIllConditioned(ctx, block, block_no);
      return;
    }
  }
  g.LastBlockConverged = false;
  g.UnconvergedSolution = true;
  if (converged) {
    ReportRunaway(ctx, block, block_no);
    return;
  }
  ReportNotConverged(ctx, block, block_no);
}

void MaxAbsResidual(BlockRec& block) {
  block.MaxRes = 0.0L;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    block.MaxRes = std::max(block.MaxRes, std::fabs(e->Res));
}

}  // namespace kyv

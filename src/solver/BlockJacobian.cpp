// BlockJacobian.cpp - forward-difference Jacobian of a block:
//   J(e, v) = (R_e(x + h e_v) - R_e(x)) / h.
#include "solver/BlockJacobian.h"

#include <cmath>
#include <optional>

#include "core/errors/StopPoll.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/EquationGradient.h"
#include "solver/Evaluator.h"
#include "solver/GuardedEvaluate.h"
#include "solver/SparseMatrix.h"
#include "solver/VariableLimits.h"

namespace kyv {

namespace {

// Raises the program-wide Jacobian depth for its lifetime; while it is
// raised no warnings are added and watched values are not recorded.
class JacobianDepthGuard {
 public:
  JacobianDepthGuard() { ++G().JacobianDepth; }
  ~JacobianDepthGuard() { --G().JacobianDepth; }
  JacobianDepthGuard(const JacobianDepthGuard&) = delete;
  JacobianDepthGuard& operator=(const JacobianDepthGuard&) = delete;
};

// Writes a trial value of one variable: into its record, and into the
// packed copy the evaluator reads where there is one.
class ValueWriter {
 public:
  ValueWriter(VariableRec& var, std::int32_t var_no, PackedValues* packed)
      : var_(var), var_no_(var_no), packed_(packed) {}
  void operator()(Real x) const {
    if (packed_ != nullptr)
      packed_->Set(var_, var_no_, x);
    else
      var_.Value = x;
  }

 private:
  VariableRec& var_;
  std::int32_t var_no_;
  PackedValues* packed_;
};

// A row with at least this many entries, and at least the square root of
// the block's variables, is worth a packed copy of the values: each of its
// evaluations reads that many values or more.
constexpr std::int64_t kPackedRowLength = 32;

enum class RowKind {
  kMixed,  // by differences, entry by entry
  kPlain,  // of one equation that writes no variable: its gradient first
  kDense,  // kPlain and worth a packed copy of the values
};

RowKind KindOfRow(const BlockRec& block, std::int32_t row) {
  const EquationRec* eqn = nullptr;
  std::int64_t length = 0;
  for (auto* node = block.RowHead[row]; node; node = node->RowNext) {
    if (node->EqnHndl == nullptr) continue;
    if (eqn != nullptr && node->EqnHndl != eqn) return RowKind::kMixed;
    eqn = node->EqnHndl;
    ++length;
  }
  if (eqn == nullptr || !WritesNoVariable(*eqn)) return RowKind::kMixed;
  return length >= kPackedRowLength &&
                 length * length >=
                     static_cast<std::int64_t>(block.Variable.size())
             ? RowKind::kDense
             : RowKind::kPlain;
}

// The kinds of rows RowStart..RowStop, found once per structure and solve.
const std::vector<std::uint8_t>& RowKinds(SolveContext& ctx,
                                          const BlockRec& block,
                                          std::uint64_t generation) {
  auto& kinds = ctx.row_kinds;
  if (kinds.valid && kinds.block == &block &&
      kinds.generation == generation && kinds.first == block.RowStart &&
      kinds.last == block.RowStop)
    return kinds.by_row;
  kinds.valid = false;
  kinds.by_row.clear();
  for (std::int32_t i = block.RowStart; i <= block.RowStop; ++i)
    kinds.by_row.push_back(static_cast<std::uint8_t>(KindOfRow(block, i)));
  kinds.block = &block;
  kinds.generation = generation;
  kinds.first = block.RowStart;
  kinds.last = block.RowStop;
  kinds.valid = true;
  return kinds.by_row;
}

}  // namespace

// Tries steps 10, 100, ... times the last one while the derivative stays
// 0; the step is the planned one, as clipping may shorten the move.
static Real EnlargeStep(SolveContext& ctx, BlockRec& block, std::int32_t var_no,
                        EquationRec& eqn, Real x0, Real r0,
                        const ValueWriter& set) {
  Globals& g = G();
  VariableRec& var = *block.Variable[var_no - 1];
  Real derivative = 0.0L;
  for (int n = 0; n < kMaxJacobianStepGrowths; ++n) {
    const Real h = (var.Value - x0) * kJacobianStepGrowth;
    Real x = x0 + h;
    bool clipped = false;
    ClipValueToBounds(block, var_no, x, clipped);
    set(x);
    const JacobianDepthGuard no_warnings;
    const Real r = GuardedEvaluate(ctx, eqn);
    if (HasError(g)) break;
    if (h == 0.0L) return kImmovableDerivative;
    derivative = (r - r0) / h;
    if (derivative != 0.0L) break;
  }
  return derivative;
}

// Whether the forward difference of `var_no` takes its planned step: a
// variable of value and limits where no clip shortens or turns it.
static bool TakesPlannedStep(const SolveContext& ctx, BlockRec& block,
                             std::int32_t var_no) {
  const VariableRec& var = *block.Variable[var_no - 1];
  if (var.isStringVar) return false;
  const Real x0 = var.Value;
  Real x = std::fabs(x0) > ctx.zero_threshold
               ? x0 * (1.0L + kJacobianRelativeStep)
               : x0 + kJacobianAbsoluteStep;
  bool clipped = false;
  ClipValueToBounds(block, var_no, x, clipped);
  return !clipped && x != x0;
}

// A plain row's entries from the gradient of its equation where it can be
// had; the rest (all where it cannot) by differences, as are entries of a
// derivative of 0, which the differences try again with larger steps.
static void PlainRowEntries(SolveContext& ctx, BlockRec& block,
                            std::int32_t row, PackedValues* packed) {
  Globals& g = G();
  EquationRec* eqn = nullptr;
  for (auto* node = block.RowHead[row]; node; node = node->RowNext)
    if (node->EqnHndl != nullptr) eqn = node->EqnHndl;
  const bool analytic =
      eqn != nullptr && EquationGradient(block, *eqn, eqn->Res, ctx.gradient);
  for (auto* node = block.RowHead[row]; node; node = node->RowNext) {
    if (HasError(g)) break;
    const bool fill_in = node->VarNo < 1 || node->VarNo > block.NVars ||
                         node->EqnHndl == nullptr;
    if (fill_in) {
      node->Value = 0.0L;
      continue;
    }
    const Real d =
        analytic ? ctx.gradient.by_var[static_cast<std::size_t>(node->VarNo - 1)]
                 : 0.0L;
    if (d != 0.0L && TakesPlannedStep(ctx, block, node->VarNo)) {
      node->Value = d;
      continue;
    }
    node->Value =
        JacobianEntry(ctx, block, node->VarNo, *node->EqnHndl, packed);
    g.services->ProcessPendingEvents();
    CheckUserAbort();  // by differences a dense row can take seconds
  }
  if (analytic) ClearGradient(ctx.gradient);
}

Real JacobianEntry(SolveContext& ctx, BlockRec& block, std::int32_t var_no,
                   EquationRec& eqn, PackedValues* packed) {
  Globals& g = G();
  VariableRec& var = *block.Variable[var_no - 1];
  if (var.isStringVar) return kImmovableDerivative;
  const ValueWriter set(var, var_no, packed);
  const Real x0 = var.Value;
  const Real r0 = eqn.Res;
  Real x = std::fabs(x0) > ctx.zero_threshold
               ? x0 * (1.0L + kJacobianRelativeStep)
               : x0 + kJacobianAbsoluteStep;
  const Real planned = x - x0;
  bool clipped = false;
  ClipValueToBounds(block, var_no, x, clipped);
  Real h = x - x0;
  if (h == 0.0L) {
    x = x0 - planned;
    ClipValueToBounds(block, var_no, x, clipped);
    h = x - x0;
    if (h == 0.0L) {
      set(x0);
      return kImmovableDerivative;
    }
  }
  set(x);
  const Real r = GuardedEvaluate(ctx, eqn);
  if (HasError(g)) {
    set(x0);
    return kFailedDerivative;
  }
  Real derivative = (r - r0) / h;
  if (derivative == 0.0L && std::fabs(r0) > ctx.zero_threshold &&
      eqn.FirstIntegral == nullptr)
    derivative = EnlargeStep(ctx, block, var_no, eqn, x0, r0, set);
  set(x0);
  return derivative;
}

void BuildJacobian(SolveContext& ctx, BlockRec& block) {
  Globals& g = G();
  const JacobianDepthGuard depth;
  ++ctx.counters.jacobians;
  const SparseNodeArena& arena = NodeArenaOf(block);
  const std::uint64_t generation = arena.Generation();
  const std::vector<std::uint8_t>& kinds = RowKinds(ctx, block, generation);
  for (std::int32_t i = block.RowStart; i <= block.RowStop; ++i) {
    const auto kind =
        static_cast<RowKind>(kinds[static_cast<std::size_t>(i - block.RowStart)]);
    if (kind != RowKind::kMixed) {
      std::optional<PackedValues> packed;
      if (kind == RowKind::kDense) packed.emplace(block, ctx.packed_values);
      PlainRowEntries(ctx, block, i, packed ? &*packed : nullptr);
      if (HasError(g)) return;
      g.services->ProcessPendingEvents();
      CheckUserAbort();
      if (arena.Generation() != generation || !block.RowHead[i]) {
        ReportBlockStructureError(block, ctx.block_no);
        return;
      }
      continue;
    }
    for (auto* node = block.RowHead[i]; node; node = node->RowNext) {
      if (HasError(g)) return;
      const bool fill_in = node->VarNo < 1 || node->VarNo > block.NVars ||
                           node->EqnHndl == nullptr;
      node->Value = fill_in ? 0.0L
                            : JacobianEntry(ctx, block, node->VarNo,
                                            *node->EqnHndl);
      g.services->ProcessPendingEvents();
      CheckUserAbort();  // a dense block can take seconds per Jacobian
      if (arena.Generation() != generation || !block.RowHead[i]) {
        ReportBlockStructureError(block, ctx.block_no);
        return;
      }
    }
  }
}

}  // namespace kyv

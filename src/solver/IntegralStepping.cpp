// IntegralStepping.cpp - stepping the integration variables of a block.
#include "solver/IntegralStepping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/IntegralTable.h"
#include "solver/IntegralTerms.h"
#include "solver/SolveDriver.h"
#include "solver/TokenWalk.h"

namespace kyv {

// A point within this part of a step of the end counts as the end.
inline constexpr Real kEndSlack = 0.01L;

namespace {
// Marks the integration as running for the readers of the Integral table.
class IntegratingGuard {
 public:
  IntegratingGuard() { ++G().IntegratingDepth; }
  ~IntegratingGuard() { --G().IntegratingDepth; }
  IntegratingGuard(const IntegratingGuard&) = delete;
  IntegratingGuard& operator=(const IntegratingGuard&) = delete;
};
}  // namespace

static Real IntegralSteppingSignOf(Real x) { return x >= 0.0L ? 1.0L : -1.0L; }

static VariableRec* SlotVariable(BlockRec& block, const IntegralSlot& slot) {
  return VariableAt(block, slot.VarNo);
}

static void Widen(IntegralSlot& slot, std::int32_t b) {
  slot.FirstBlock = std::min(slot.FirstBlock, b);
  slot.LastBlock = std::max(slot.LastBlock, b);
}

// Every slot starts afresh: its block range from the equations that use
// the variable, its start at the variable's guess and its step fraction
// from the settings; every term's sums are cleared.
static void StartSlots(const SolveContext& ctx, BlockRec& block) {
  const FormatInfoRec& f = G().FormatInfo;
  for (std::int32_t s = 1; s <= block.NEqnIntegralVars; ++s) {
    IntegralSlot& slot = block.IntegralInfo[s];
    slot.FirstBlock = kAllBlocks;
    slot.LastBlock = 0;
    slot.TableRow = 0;
    slot.TablePrepared = slot.Pending = slot.Redo = false;
    slot.RememberedStart = slot.RememberedEnd = kNoValue;
    slot.Fraction =
        f.IntegralFixedStep > 0.0L ? f.IntegralFixedStep : f.IntegralMaxStep;
    VariableRec* t = SlotVariable(block, slot);
    slot.Start = slot.Current = slot.Previous = t ? t->Guess : 0.0L;
    slot.End = slot.Start;
    slot.Step = 0.0L;
    if (t) t->Value = slot.Current;
  }
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) {
    ForEachVariableOperand(*e, [&](std::int32_t var_no) {
      const std::int32_t s = FindIntegralVar(block, var_no);
      if (s > 0) Widen(block.IntegralInfo[s], e->Block);
    });
    for (IntegralRec* rec = e->FirstIntegral; rec; rec = rec->Next) {
      ResetIntegralRec(*rec);
      if (rec->IsTableForm || rec->Slot < 1) continue;
      IntegralSlot& slot = block.IntegralInfo[rec->Slot];
      slot.AutoStep = slot.AutoStep || !rec->StepGiven;
      Widen(slot, e->Block);
    }
  }
  if (!HasTables(kIntegralKind)) return;
  for (std::int32_t s = 1; s <= block.NEqnIntegralVars; ++s)
    block.IntegralInfo[s].LastBlock = BlocksSolved(ctx, block);
}

// Slots that start at the same block run the wider range outside.
static void OrderSlots(BlockRec& block) {
  const std::int32_t n = block.NEqnIntegralVars;
  for (std::int32_t i = 1; i < n; ++i) {
    IntegralSlot& a = block.IntegralInfo[i];
    const std::int32_t range = a.LastBlock - a.FirstBlock;
    for (std::int32_t j = i + 1; j <= n; ++j) {
      IntegralSlot& b = block.IntegralInfo[j];
      if (b.FirstBlock != a.FirstBlock || b.LastBlock - b.FirstBlock <= range)
        continue;
      std::swap(a, b);
      std::swap(block.IntegralOrder[i - 1], block.IntegralOrder[j - 1]);
    }
  }
  // The terms follow their slots.
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    for (IntegralRec* rec = e->FirstIntegral; rec; rec = rec->Next)
      if (!rec->IsTableForm) rec->Slot = FindIntegralVar(block, rec->VarNo);
}

// Calls `step` for every differential term of slot `s`.
template <typename Step>
static void ForEachTerm(BlockRec& block, std::int32_t s, Step&& step) {
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    for (IntegralRec* rec = e->FirstIntegral; rec; rec = rec->Next)
      if (!rec->IsTableForm && rec->Slot == s) step(*rec);
}

// The next point after `slot.Previous`: one step on, or, when the step
// control asks for it, the last step again with the new step size;
// never beyond the end.
static Real NextPoint(const IntegralSlot& slot, Real last_advance) {
  const bool retake = slot.AutoStep || G().FormatInfo.RichardsonExtrap;
  Real next = slot.Previous + slot.Step;
  if (retake && slot.Redo) {
    next = slot.Current;
    if (std::fabs(slot.Current - slot.End) > kEndSlack * std::fabs(slot.Step))
      next = slot.Current - last_advance + slot.Step;
  }
  // The end is reached exactly, also when rounding leaves a sliver of a
  // step before it.
  const Real g = IntegralSteppingSignOf(slot.Step);
  if (g * (next - slot.End) > -kEndSlack * std::fabs(slot.Step))
    next = slot.End;
  return next;
}

static bool GoesOn(const IntegralSlot& slot) {
  if (slot.Step == 0.0L || HasError()) return false;
  return std::fabs(slot.Previous - slot.End) >=
             kEndSlack * std::fabs(slot.Step) ||
         slot.Pending;
}

static void SolveSegments(SolveContext& ctx, std::int32_t s,
                          std::int32_t first, bool outermost = false);

// An animated calculation outside a table run redraws the Diagram window
// after each step of an outermost integration variable.
static void AfterStep(const IntegralSlot& slot, std::int32_t step) {
  Globals& g = G();
  if (!g.IntegrationStepDone || !AnimationRuns() || RunsTableRow()) return;
  g.IntegrationStepDone(step, slot.VarNo);
}

// One point of slot `s`: inner integrations, the blocks, the table row
// and a step of every term.
static void SolvePoint(SolveContext& ctx, std::int32_t s, std::int32_t first) {
  Globals& g = G();
  BlockRec& block = *g.CurrentBlock;
  IntegralSlot& slot = block.IntegralInfo[s];
  if (g.UserStop) {
    SetError(kErrUserStop);
    return;
  }
  if (VariableRec* t = SlotVariable(block, slot)) t->Value = slot.Current;
  if (s < block.NEqnIntegralVars &&
      block.IntegralInfo[s + 1].FirstBlock <= slot.LastBlock)
    SolveSegments(ctx, s + 1, first);
  if (HasError()) return;
  SolveBlockRange(ctx, first, slot.LastBlock);
  if (HasError()) return;
  RecordIntegralPoint(block, s);
  const Real x = slot.Current;
  ForEachTerm(block, s, [&](IntegralRec& rec) { IntegralStep(rec, slot, x); });
}

static void SolveSegments(SolveContext& ctx, std::int32_t s,
                          std::int32_t first, bool outermost) {
  BlockRec& block = *G().CurrentBlock;
  IntegralSlot& slot = block.IntegralInfo[s];
  ForEachTerm(block, s, [](IntegralRec& rec) { ResetIntegralRec(rec); });
  slot.Pending = slot.Redo = false;
  slot.Current = slot.Previous = slot.Start;
  if (VariableRec* t = SlotVariable(block, slot)) t->Value = slot.Current;
  // The first evaluation at the start takes the limits and the step.
  SolveBlockRange(ctx, first, slot.LastBlock);
  Real last_advance = 0.0L;
  std::int32_t step = 0;
  while (!HasError()) {
    SolvePoint(ctx, s, first);
    if (HasError()) break;
    if (outermost && step > 0) AfterStep(slot, step);
    ++step;
    if (HasError()) break;
    slot.Previous = slot.Current;
    if (slot.AutoStep) slot.Step = slot.Fraction * (slot.End - slot.Start);
    if (IntegralSteppingSignOf(slot.Step) !=
        IntegralSteppingSignOf(slot.End - slot.Start))
      slot.Step = -slot.Step;
    slot.Current = NextPoint(slot, last_advance);
    last_advance = slot.Current - slot.Previous;
    if (!GoesOn(slot)) break;
  }
  if (HasError()) return;
  slot.Current = slot.Previous;
  RecordIntegralPoint(block, s);
  TrimIntegralTable(block, s);
}

void SolveWithIntegrals(SolveContext& ctx) {
  BlockRec& block = *G().CurrentBlock;
  if (RebuildIntegralSlots(block, nullptr, SlotRebuild::Solve) == 0 &&
      HasError())
    return;
  StartSlots(ctx, block);
  CheckIntegralSlotRanges(block);
  if (HasError()) return;
  OrderSlots(block);
  std::int32_t next = 1;
  {
    const IntegratingGuard integrating;
    for (std::int32_t s = 1; s <= block.NEqnIntegralVars && !HasError(); ++s) {
      const IntegralSlot& slot = block.IntegralInfo[s];
      if (next <= slot.FirstBlock)
        SolveSegments(ctx, s, next, /*outermost=*/true);
      next = std::max(next, slot.LastBlock + 1);
    }
  }
  if (next <= BlocksSolved(ctx, block) && !HasError())
    SolveBlockRange(ctx, next, kAllBlocks);
}

}  // namespace kyv

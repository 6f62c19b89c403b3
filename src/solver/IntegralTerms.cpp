// IntegralTerms.cpp - slots, values and steps of INTEGRAL terms.
#include "solver/IntegralTerms.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "solver/TokenWalk.h"

namespace kyv {

// How much the step grows after a check whose two results agree closely,
// as a factor on the half step: 5 half steps are 2.5 full steps.
inline constexpr Real kGrowHalfStep = 5.0L;

// The table fields of a slot outlive the rebuild of the slots.
static void KeepTableFields(const IntegralSlot& from, IntegralSlot& to) {
  to.NTableVars = from.NTableVars;
  to.TableVars = from.TableVars;
  to.TableStep = from.TableStep;
}

// The slot of `rec`'s variable among the first `count`, taking a new one
// when it has none. False after error 315/316.
static bool AssignSlot(BlockRec& block, IntegralRec& rec, std::int32_t& count,
                       SlotRebuild kind) {
  for (std::int32_t s = 1; s <= count; ++s) {
    IntegralSlot& slot = block.IntegralInfo[s];
    if (slot.VarNo != rec.VarNo) continue;
    rec.TermNo = ++slot.NTerms;
    rec.Slot = s;
    return true;
  }
  if (count >= kMaxIntegralSlots) {
    const std::string limit = std::to_string(kMaxIntegralSlots);
    SetError(kind == SlotRebuild::Compile ? kErrIntegralVarsCompile
                                          : kErrIntegralVarsSolve,
             limit);
    return false;
  }
  IntegralSlot& slot = block.IntegralInfo[++count];
  slot = IntegralSlot{};
  slot.VarNo = rec.VarNo;
  slot.NTerms = 1;
  slot.InSubBlock = block.Tag != 0;
  rec.TermNo = 1;
  rec.Slot = count;
  return true;
}

// Two slots of which one has several terms may not share partition
// blocks: the driver could not step them apart.
static bool RangesOverlap(const IntegralSlot& a, const IntegralSlot& b) {
  const bool b_in_a =
      b.FirstBlock >= a.FirstBlock && b.FirstBlock <= a.LastBlock;
  const bool a_in_b =
      a.FirstBlock >= b.FirstBlock && a.FirstBlock <= b.LastBlock;
  return b_in_a || a_in_b;
}

void CheckIntegralSlotRanges(BlockRec& block) {
  const std::int32_t n = block.NEqnIntegralVars;
  for (std::int32_t s = 1; s <= n; ++s) {
    if (block.IntegralInfo[s].NTerms <= 1) continue;
    for (std::int32_t t = 1; t <= n; ++t) {
      if (t == s) continue;
      if (!RangesOverlap(block.IntegralInfo[s], block.IntegralInfo[t]))
        continue;
      SetError(kErrIntegralVarOverlap);
      return;
    }
  }
}

std::int32_t RebuildIntegralSlots(BlockRec& block, EquationRec* extra,
                                  SlotRebuild kind) {
  const std::vector<IntegralSlot> old(
      block.IntegralInfo.begin() + 1,
      block.IntegralInfo.begin() + 1 + block.NEqnIntegralVars);
  std::vector<EquationRec*> eqns;
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    eqns.push_back(e);
  if (extra && std::find(eqns.begin(), eqns.end(), extra) == eqns.end())
    eqns.push_back(extra);
  std::int32_t count = 0;
  std::int32_t calls = 0;
  for (EquationRec* eqn : eqns) {
    for (IntegralRec* rec = eqn->FirstIntegral; rec; rec = rec->Next) {
      if (rec->IsTableForm) continue;
      ++calls;
      if (AssignSlot(block, *rec, count, kind)) continue;
      block.NEqnIntegralVars = kind == SlotRebuild::Compile ? count : 0;
      return 0;
    }
  }
  block.NEqnIntegralVars = count;
  for (const IntegralSlot& o : old) {
    const std::int32_t s = FindIntegralVar(block, o.VarNo);
    if (s > 0) KeepTableFields(o, block.IntegralInfo[s]);
  }
  return HasError() ? 0 : calls;
}

std::int32_t FindIntegralVar(const BlockRec& block, std::int32_t var_no) {
  for (std::int32_t s = 1; s <= block.NEqnIntegralVars; ++s)
    if (block.IntegralInfo[s].VarNo == var_no) return s;
  return 0;
}

void ResetIntegralRec(IntegralRec& rec) {
  rec.LimitsTaken = false;
  rec.NSteps = 0;
  rec.EvalCount = 0;
  rec.StepsSinceChange = kStepsSinceChangeAtStart;
  rec.StepPhase = StepCheck::None;
  rec.FPrev = rec.FNow = rec.DX = rec.Value = rec.XLast = 0.0L;
  rec.StepDiff = rec.StartValue = 0.0L;
  rec.FullIncrement = rec.HalfIncrement = 0.0L;
}

Real EvalIntegral(IntegralRec& rec, Real x) {
  ++rec.EvalCount;
  Real increment = 0.0L;
  if (rec.NSteps == 0) {
    rec.DX = 0.0L;
    rec.XLast = 0.0L;
  } else {
    rec.DX = x - rec.XLast;
    increment = (rec.FPrev + rec.FNow) * rec.DX / 2.0L;
  }
  const Real result = rec.Value + increment;
  if (result == 0.0L && G().JacobianDepth == 0) return kZeroIntegral;
  return result;
}

// Whether this step may change the step size: every VaryEvery steps of an
// automatic step, at once while a check runs.
static bool MayAdapt(IntegralRec& rec, const IntegralSlot& slot) {
  const FormatInfoRec& f = G().FormatInfo;
  bool allowed = true;
  if (rec.StepPhase == StepCheck::None && f.IntegralFixedStep < 0.0L) {
    ++rec.StepsSinceChange;
    allowed =
        rec.StepsSinceChange >= f.IntegralCutEveryNSteps || f.RichardsonExtrap;
    if (allowed) rec.StepsSinceChange = 0;
  }
  if (!slot.AutoStep) return false;
  if (f.IntegralFixedStep > 0.0L && !f.RichardsonExtrap) return false;
  return allowed;
}

// Takes back the step just added (increment `inc`) so that the driver
// takes it again with half the step; it becomes the full step to compare.
static void UndoStep(IntegralRec& rec, IntegralSlot& slot, Real inc) {
  rec.StartValue = rec.Value - inc;
  rec.FullIncrement = inc;
  slot.Fraction /= 2.0L;
  slot.Redo = true;
  rec.XLast -= rec.DX;
  rec.FNow = rec.FPrev;
  --rec.NSteps;
  rec.Value -= inc;
  slot.Pending = true;
}

// The comparison after the second half step.
static void CompareHalfSteps(IntegralRec& rec, IntegralSlot& slot, Real inc) {
  const FormatInfoRec& f = G().FormatInfo;
  rec.HalfIncrement += inc;
  rec.StepPhase = StepCheck::Complete;
  rec.StepDiff = rec.HalfIncrement - rec.FullIncrement;
  if (std::fabs(rec.HalfIncrement) <= kTinyHalfIncrement || !slot.AutoStep) {
    slot.Fraction *= 2.0L;
    return;
  }
  const Real r = std::fabs(rec.StepDiff / rec.HalfIncrement);
  if (r < f.IntegralDouble) {
    slot.Fraction = std::min(slot.Fraction * kGrowHalfStep, f.IntegralMaxStep);
    return;
  }
  if (r <= f.IntegralHalve) {
    slot.Fraction *= 2.0L;
    return;
  }
  --rec.StepsSinceChange;
  if (slot.Fraction < f.IntegralMinStep) {
    slot.Fraction = f.IntegralMinStep;
    return;
  }
  // The second half step is compared with two quarter steps in its place.
  UndoStep(rec, slot, inc);
  rec.StepPhase = StepCheck::FullUndone;
}

static void CheckStep(IntegralRec& rec, IntegralSlot& slot, Real inc) {
  switch (rec.StepPhase) {
    case StepCheck::None:
      rec.StepPhase = StepCheck::FullUndone;
      UndoStep(rec, slot, inc);
      return;
    case StepCheck::FullUndone:
      rec.StepPhase = StepCheck::FirstHalf;
      slot.Redo = false;
      rec.HalfIncrement = inc;
      return;
    case StepCheck::FirstHalf:
      rec.StepPhase = StepCheck::SecondHalf;
      CompareHalfSteps(rec, slot, inc);
      return;
    case StepCheck::SecondHalf:
    case StepCheck::Complete:
      return;
  }
}

void IntegralStep(IntegralRec& rec, IntegralSlot& slot, Real x) {
  const FormatInfoRec& f = G().FormatInfo;
  ++rec.NSteps;
  rec.XLast = x;
  const Real inc = (rec.FPrev + rec.FNow) * rec.DX / 2.0L;
  rec.Value += inc;
  slot.Redo = false;
  const bool may_adapt = MayAdapt(rec, slot);
  const bool controlled = !rec.IsTableForm &&
                          (rec.AutoStep || f.RichardsonExtrap) &&
                          (rec.DX != 0.0L || rec.StepPhase != StepCheck::None);
  if (controlled && may_adapt && rec.TermNo == slot.NTerms)
    CheckStep(rec, slot, inc);
  // Richardson: I = I_half + (I_half - I_full) / 3 for the trapezoid rule.
  if (f.RichardsonExtrap && !rec.IsTableForm && !rec.AutoStep &&
      rec.StepPhase == StepCheck::Complete)
    rec.Value = 4.0L / 3.0L * rec.HalfIncrement + rec.StartValue -
                1.0L / 3.0L * rec.FullIncrement;
  if (rec.StepPhase == StepCheck::Complete) {
    rec.StepPhase = StepCheck::None;
    slot.Pending = false;
  }
  rec.FPrev = rec.FNow;
  rec.EvalCount = 0;
}

void StepTableIntegrals(BlockRec& block) {
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) {
    for (IntegralRec* rec = e->FirstIntegral; rec; rec = rec->Next) {
      if (!rec->IsTableForm) continue;
      ++rec->NSteps;
      rec->Value += (rec->FPrev + rec->FNow) * rec->DX / 2.0L;
      rec->FPrev = rec->FNow;
      rec->EvalCount = 0;
    }
  }
}

// Argument separators behind the call's limits: the last four of the call
// (after the record number, the lower limit, the upper limit and the step).
inline constexpr std::size_t kSeparatorsAfterRecordNo = 4;

// Positions of the argument separators (not operand words) before `end`.
static std::vector<std::size_t> SeparatorsBefore(const EquationRec& eqn,
                                                 std::size_t end) {
  std::vector<std::size_t> at;
  const auto& code = eqn.PolArray;
  for (std::size_t i = 0; i < end && i < code.size(); ++i) {
    if (TokenHasOperandWord(code[i])) {
      ++i;
      continue;
    }
    if (code[i] == kTokArgSeparator) at.push_back(i);
  }
  return at;
}

void CheckIntegralLimits(std::size_t call, const EquationRec& eqn,
                         const BlockRec& block) {
  if (!eqn.DoWarning) return;
  const std::vector<std::size_t> seps = SeparatorsBefore(eqn, call);
  if (seps.size() < kSeparatorsAfterRecordNo) return;
  // The lower and upper limit lie between the fourth and the second
  // separator from the end.
  const std::size_t first = seps[seps.size() - kSeparatorsAfterRecordNo] + 1;
  const std::size_t last = seps[seps.size() - 2];
  const auto& code = eqn.PolArray;
  for (std::size_t i = first; i < last; ++i) {
    if (!TokenHasOperandWord(code[i])) continue;
    if (i + 1 >= code.size()) return;
    const std::int32_t token = code[i];
    const std::int32_t word = code[++i];
    if (token != kTokVariable) continue;
    const VariableRec* v = VariableAt(block, word);
    if (!v || v->InUse <= 0 || v->DebugBlock < block.Block) continue;
    SetError(kErrIntegralLimitsVary);
    return;
  }
}

}  // namespace kyv

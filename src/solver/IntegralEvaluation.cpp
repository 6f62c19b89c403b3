// IntegralEvaluation.cpp - token 251, the value of an INTEGRAL term.
#include "solver/IntegralEvaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "platform/CheckedInt.h"
#include "solver/ComplexMode.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/IntegralTable.h"
#include "solver/IntegralTerms.h"

namespace kyv {

// Values above the result slot of the two layouts.
inline constexpr std::int32_t kTableFormValues = 3;
inline constexpr std::int32_t kLimitFormValues = 6;
// Limits count as moved beyond this relative change (of at least 1e-6 in
// size); at the end of the integration they may move.
inline constexpr Real kLimitTolerance = 1e-5L;
inline constexpr Real kLimitScaleFloor = 1e-6L;

static bool IsRecordNumber(Real x) {
  return x > kFirstIntegralRecordNo - 1 && x <= kLastIntegralRecordNo;
}

static IntegralRec* FindRecord(EquationRec& eqn, Real number) {
  const auto id = RoundToInt32(number);
  if (!id) return nullptr;
  for (IntegralRec* rec = eqn.FirstIntegral; rec; rec = rec->Next)
    if (rec->IntegralId == *id) return rec;
  return nullptr;
}

// The signed step of a call's own step argument: it points from the lower
// to the upper limit.
static Real GivenStep(const IntegralSlot& slot, Real s) {
  return slot.End >= slot.Start ? std::fabs(s) : -std::fabs(s);
}

// Of a table calculation the Integral table shows the run solved last: the
// runs on the near side of the range leave it alone.
static bool RecordsIntegralTable() {
  const std::int32_t run = TableRowNumber();
  if (run <= 0) return true;
  const TableRunRange range = TableRangeInForce();
  return run == (range.backwards ? range.first : range.last);
}

// The first evaluation of this integration: limits, step, Integral table.
static bool TakeLimits(const EvalFrame& f, IntegralRec& rec, IntegralSlot& slot,
                       BlockRec& block, Real a, Real b, Real s) {
  if (!slot.TablePrepared) slot.EveryStep = false;
  if (slot.NTerms == 1 || slot.RememberedStart == kNoValue) {
    slot.Start = slot.RememberedStart = a;
    slot.End = slot.RememberedEnd = b;
  }
  if (!slot.TablePrepared) {
    CheckIntegralLimits(f.token, f.eqn, block);
    if (HasError()) return false;
  }
  if (rec.StepGiven && s == 0.0L) {
    SetError(kErrFunctionSyntax, "integral");
    return false;
  }
  slot.Current = slot.Start;
  slot.Previous = slot.Start;
  if (VariableRec* t = VariableAt(block, slot.VarNo)) t->Value = slot.Current;
  slot.Step = rec.StepGiven ? GivenStep(slot, s)
                            : slot.Fraction * (slot.End - slot.Start);
  rec.LimitsTaken = true;
  MultipleTableRec* table = BlockIntegralTable(block);
  if (!table || slot.TablePrepared || !RecordsIntegralTable() ||
      IntegralTableSlot(block) != rec.Slot)
    return true;
  return PrepareIntegralTable(slot, *table, block, rec.AutoStep);
}

static bool Moved(Real taken, Real now) {
  return std::fabs(taken - now) >
         kLimitTolerance * std::max(std::fabs(now), kLimitScaleFloor);
}

// Later evaluations: a given step is taken again; limits must stay put
// until the end is reached.
static void CheckLimitsKept(const IntegralRec& rec, IntegralSlot& slot, Real a,
                            Real b, Real s) {
  if (HasError()) return;
  if (rec.StepGiven && !G().FormatInfo.RichardsonExtrap && s != 0.0L)
    slot.Step = GivenStep(slot, s);
  const bool at_end =
      std::fabs(slot.Previous - slot.End) <= std::fabs(slot.Step) / 10.0L;
  if ((!Moved(slot.End, b) && !Moved(slot.Start, a)) || at_end) return;
  SetError(slot.NTerms > 1 ? kErrIntegralLimitsDiffer : kErrIntegralLimitsVary);
}

// The column of the running Parametric table that holds `var_no`.
static const TDataLink* RunColumn(std::int32_t var_no) {
  const MultipleTableRec* table = CurrentTableOfKind(kParametricKind);
  if (!table) return nullptr;
  for (const auto& link : table->Links)
    if (link && link->VarNo == var_no) return link.get();
  return nullptr;
}

// The cell of `run` (1-based) in `column`; nullopt when it is empty, or
// calculated while `entered` is asked for.
static std::optional<Real> RunCell(const TDataLink& column, std::int32_t run,
                                   bool entered) {
  const auto i = static_cast<std::size_t>(run - 1);
  if (run < 1 || i >= column.Data.size() || column.Data[i] == kNoValue)
    return std::nullopt;
  if (entered && (i >= column.TableConst.size() || !column.TableConst[i]))
    return std::nullopt;
  return column.Data[i];
}

static void RunNotEntered(std::int32_t run) {
  SetError(kErrTableIntegralColumn, "Run " + std::to_string(run));
  G().NextHelpContext = kIntegralHelpContext;
}

// INTEGRAL(f, x) over the runs of the Parametric table: the sum of the
// trapezoids from run to run, the first run of the range giving 0.
static Real TableFormValue(EvalFrame& f, IntegralRec& rec, std::int32_t base) {
  if (TableRowNumber() <= 0) {
    SetError(kErrTableIntegralOutsideRuns);
    return kFailedResult;
  }
  // A new table run starts the sum afresh; its first run adds nothing.
  if (TableRowNumber() <= TableRangeInForce().first) {
    ResetIntegralRec(rec);
    rec.FNow = f.stack[base + 1];
    ++rec.EvalCount;
    return 0.0L;
  }
  const TDataLink* column = RunColumn(rec.VarNo);
  const std::int32_t run = TableRowNumber();
  auto x = column ? RunCell(*column, run, true) : std::nullopt;
  const auto x_before =
      column ? RunCell(*column, run - 1, false) : std::nullopt;
  if (!x || !x_before) {
    RunNotEntered(x ? run - 1 : run);
    return kFailedResult;
  }
  rec.FNow = f.stack[base + 1];
  ++rec.EvalCount;
  // At a perturbed value of the variable the last step is a rectangle at
  // the integrand's present value, so d(integral)/dx is that integrand.
  if (PerturbsForUncertainty()) {
    if (const VariableRec* v = VariableAt(*G().MainBlock, rec.VarNo))
      x = v->Value;
    rec.DX = *x - *x_before;
    return rec.Value + rec.DX * rec.FNow;
  }
  rec.DX = *x - *x_before;
  return rec.Value + (rec.FPrev + rec.FNow) * rec.DX / 2.0L;
}

static Real LimitFormValue(EvalFrame& f, IntegralRec& rec, std::int32_t base) {
  BlockRec& block = *G().CurrentBlock;
  const auto var_no = RoundToInt32(f.stack[base + 2]);
  const std::int32_t s = var_no ? FindIntegralVar(block, *var_no) : 0;
  if (s == 0) {
    SetError(kErrIntegralsNested);
    return kFailedResult;
  }
  rec.Slot = s;
  IntegralSlot& slot = block.IntegralInfo[s];
  const Real a = f.stack[base + 4];
  const Real b = f.stack[base + 5];
  const Real step = f.stack[base + 6];
  if (!rec.LimitsTaken) {
    if (!TakeLimits(f, rec, slot, block, a, b, step)) return kFailedResult;
  } else {
    CheckLimitsKept(rec, slot, a, b, step);
  }
  if (HasError()) return kFailedResult;
  if (rec.VarNo != *var_no) {
    rec.FNow = kForeignIntegrand;
    return rec.Value;
  }
  rec.FNow = f.stack[base + 1];
  const VariableRec* t = VariableAt(block, rec.VarNo);
  return EvalIntegral(rec, t ? t->Value : 0.0L);
}

void RunIntegral(EvalFrame& f) {
  std::int32_t values = 0;
  if (f.sp > kTableFormValues && IsRecordNumber(f.stack[f.sp])) {
    values = kTableFormValues;
  } else if (f.sp > kLimitFormValues &&
             IsRecordNumber(f.stack[f.sp - kTableFormValues])) {
    values = kLimitFormValues;
  }
  const std::int32_t base = f.sp - values;
  IntegralRec* rec =
      values > 0 ? FindRecord(f.eqn, f.stack[base + 3]) : nullptr;
  if (!rec) {
    SetError(kErrIntegralsNested);
    StopWith(f, kFailedResult);
    return;
  }
  Real result = kFailedResult;
  if (values == kTableFormValues) {
    result = TableFormValue(f, *rec, base);
  } else {
    result = LimitFormValue(f, *rec, base);
  }
  if (HasError()) {
    StopWith(f, kFailedResult);
    return;
  }
  f.sp = base;
  f.stack[base] = result;
  if (f.complex) AlignRealResult(f);
}

}  // namespace kyv

// ArrayElement.cpp - ARRAYELMT and the element ranges of list functions in
// routines: array elements named by indices computed at run time.
#include "solver/ArrayElement.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/document/Disposal.h"
#include "core/document/ParIndex.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"

namespace kyv {

// Help contexts of error 37, as for a parameter read before it is set.
static constexpr std::int32_t kHelpProcedureNotSet = 148;
static constexpr std::int32_t kHelpFunctionNotSet = 147;
static constexpr std::string_view kArrayIndexError = "Array Index Error";
// Start values of the range minimum and maximum.
static constexpr Real kRangeMinStart = 1e3999L;
static constexpr Real kRangeMaxStart = -1e3999L;

static FuncProcRec* RoutineOf(std::int32_t routine_no) {
  auto& table = G().FuncProcTable;
  if (routine_no <= 0 || routine_no >= static_cast<std::int32_t>(table.size()))
    return nullptr;
  return table[routine_no].get();
}

static std::string StringOperand(Real x) {
  const auto n = RoundedOperand(x, 0, kMaxStringValues);
  return StringTableText(n ? *n : 0);
}

static std::optional<std::int64_t> WholeIndex(Real x) {
  return RoundToInt(x, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::int64_t>::max());
}

// Error 100 with the free text of a malformed run-time index.
static void SetArrayIndexError() {
  SetError(kErrFreeText);
  G().ErrorText = std::string(kArrayIndexError);
}

// Error 37 for `name`, with the help of the routine's kind.
static void SetNotSetError(std::int32_t routine_no, const std::string& name) {
  SetError(kErrParameterNotSet, name);
  const FuncProcRec* routine = RoutineOf(routine_no);
  const bool procedure = routine != nullptr && routine->NOuts > 0;
  G().NextHelpContext = procedure ? kHelpProcedureNotSet : kHelpFunctionNotSet;
}

// "NAME[i,j]" from the array name below the indices; nullopt (with the
// error set) when an index is no whole number.
static std::optional<std::string> ElementName(const EvalFrame& f,
                                              std::int32_t sub_slot,
                                              std::int32_t indices) {
  std::string array = StringOperand(f.stack[sub_slot + 1]);
  if (!array.empty() && array.front() == '!') array.erase(0, 1);
  std::string name = array + "[";
  for (std::int32_t k = 1; k <= indices; ++k) {
    const auto index = WholeIndex(f.stack[sub_slot + 1 + k]);
    if (!index) {
      SetArrayIndexError();
      return std::nullopt;
    }
    if (k > 1) name += G().ArgSeparator;
    name += std::to_string(*index);
  }
  return UpperAscii(CutText(name + "]", kNameCapacity));
}

// The element parameter `name` of the routine, appended to its chain when
// it has none yet; nullptr when memory runs out (error 75 is set).
static ParRec* ElementParameter(std::int32_t routine_no,
                                const std::string& name) {
  if (ParRec* found = FindRoutineParameter(routine_no, name)) return found;
  FuncProcRec* routine = RoutineOf(routine_no);
  if (routine == nullptr) return nullptr;
  ParRec* par = NewParRecHandle();
  if (par == nullptr) return nullptr;
  std::int32_t count = 0;
  ParRec* last = nullptr;
  for (ParRec* p = routine->FirstParHndl; p != nullptr; p = p->next, ++count)
    last = p;
  // Its number is its 0-based place in the chain, as for any local.
  NewParRec(*par, routine_no, count, name);
  par->next = nullptr;
  if (last != nullptr) {
    last->next = par;
  } else {
    routine->FirstParHndl = par;
  }
  return par;
}

static std::optional<Real> MainElementValue(const std::string& name) {
  const std::int32_t var_no = GetVarNo(name);
  const BlockRec* block = G().CurrentBlock;
  if (HasError()) return std::nullopt;
  if (var_no <= 0 || block == nullptr) {
    SetError(kErrNotDefinedYet, name);
    return std::nullopt;
  }
  return block->Variable[var_no - 1]->Value;
}

static std::optional<Real> RoutineElementValue(EvalFrame& f,
                                               const std::string& name,
                                               bool left_side) {
  ParRec* par = ElementParameter(f.routine_no, name);
  if (par == nullptr) {
    if (!HasError()) SetNotSetError(f.routine_no, name);
    return std::nullopt;
  }
  if (f.eqn.FirstDParHndl == nullptr) f.eqn.FirstDParHndl = par;
  const Real value = RoutineParameterValue(*par);
  // A statement may assign an element that is not set yet, never read one.
  if (value == kNotSet && !left_side) {
    SetNotSetError(f.routine_no, par->Name);
    return std::nullopt;
  }
  return value;
}

static Real RangeStart(std::int32_t sub) {
  switch (sub) {
    case kSubRunTimeRange + kSubMin:
      return kRangeMinStart;
    case kSubRunTimeRange + kSubMax:
      return kRangeMaxStart;
    case kSubRunTimeRange + kSubListProduct:
      return 1.0L;
    default:
      return 0.0L;
  }
}

// Folds element value `v` into `acc`; `count` divides for the average.
static Real Accumulate(std::int32_t sub, Real acc, Real v, std::int64_t count) {
  switch (sub) {
    case kSubRunTimeRange + kSubMin:
      return v < acc ? v : acc;
    case kSubRunTimeRange + kSubMax:
      return v > acc ? v : acc;
    case kSubRunTimeRange + kSubAverage:
      return acc + v / static_cast<Real>(count);
    case kSubRunTimeRange + kSubListProduct:
      return acc * v;
    default:
      return acc + v;
  }
}

}  // namespace kyv

kyv::ParRec* kyv::FindRoutineParameter(std::int32_t routine_no,
                                       std::string_view upper_name) {
  FuncProcRec* routine = RoutineOf(routine_no);
  if (routine == nullptr) return nullptr;
  const std::int32_t slot = FindFuncProcVarSlot(upper_name, routine_no);
  if (slot > 0 && slot < static_cast<std::int32_t>(routine->ParHash.size())) {
    ParRec* held = routine->ParHash[slot];
    if (held != nullptr && held->UCName == upper_name) return held;
  }
  // The hash is built when the routine is compiled; elements made since
  // are only on the chain.
  for (ParRec* p = routine->FirstParHndl; p != nullptr; p = p->next)
    if (p->UCName == upper_name) return p;
  return nullptr;
}

kyv::Real kyv::RoutineParameterValue(const ParRec& par) {
  if (par.ParVarNo >= 0) return par.Value;
  const BlockRec* main = G().MainBlock;
  const std::int64_t var_no = -static_cast<std::int64_t>(par.ParVarNo);
  if (main == nullptr ||
      var_no > static_cast<std::int64_t>(main->Variable.size()))
    return par.Value;
  return main->Variable[var_no - 1]->Value;
}

void kyv::RunArrayElement(EvalFrame& f) {
  const auto n = RoundedOperand(f.b, 2, f.sp - 2);
  if (!n) {
    SetError(kErrSyntax);
    StopWith(f, kFailedResult);
    return;
  }
  const std::int32_t sub_slot = f.sp - *n - 1;
  const auto name = ElementName(f, sub_slot, *n - 1);
  if (!name) return;
  // Slot 1 is the statement's first operand: the element it assigns.
  const auto value = f.routine_no > 0
                         ? RoutineElementValue(f, *name, sub_slot == 1)
                         : MainElementValue(*name);
  if (!value) return;
  f.sp = sub_slot;
  f.stack[sub_slot] = *value;
}

void kyv::RunArrayRange(EvalFrame& f, std::int32_t sub, std::int32_t sub_slot) {
  // The pattern, the two bounds and the count.
  if (f.sp - sub_slot != 4) {
    SetError(kErrSyntax);
    StopWith(f, kFailedResult);
    return;
  }
  const std::string pattern = StringOperand(f.stack[sub_slot + 1]);
  const std::size_t mark = pattern.find(kRangeElementMark);
  const auto first = WholeIndex(f.stack[sub_slot + 2]);
  auto last = WholeIndex(f.stack[sub_slot + 3]);
  if (mark == std::string::npos || !first || !last) {
    SetArrayIndexError();
    return;
  }
  // A range that runs backwards reads its first element alone.
  if (*last < *first) last = first;
  const std::int64_t count = *last - *first + 1;
  Real acc = RangeStart(sub);
  for (std::int64_t i = *first; i <= *last; ++i) {
    std::string name = pattern;
    name.replace(mark, 1, std::to_string(i));
    name = UpperAscii(CutText(name, kNameCapacity));
    const ParRec* par = FindRoutineParameter(f.routine_no, name);
    if (par == nullptr) {
      SetNotSetError(f.routine_no, name);
      StopWith(f, kFailedResult);
      return;
    }
    const Real v = RoutineParameterValue(*par);
    if (v == kNotSet && f.sp > 1 && !HasError()) {
      SetNotSetError(f.routine_no, par->Name);
      return;
    }
    acc = Accumulate(sub, acc, v, count);
  }
  f.sp = sub_slot;
  f.stack[sub_slot] = acc;
}

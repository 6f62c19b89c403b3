// RoutineCalls.cpp - token 208: a call of a user FUNCTION or PROCEDURE.
// The arguments go into the routine's parameter records, its statements
// run in order (jumps and IF tests followed), and the result is pushed.
// Ten cache slots per routine return earlier results for equal inputs.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/document/Disposal.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "solver/ComplexMode.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/Evaluator.h"
#include "solver/LookupAssign.h"

namespace kyv {

namespace {

// Result of a call whose routine cannot be found.
inline constexpr Real kNotFoundResult = 999.0L;
// A condition is true above this value.
inline constexpr Real kTrueThreshold = 0.9L;
// ArgCount entry after the last argument of a call.
inline constexpr std::int32_t kArgCountEndMark = 9999;
// Main-program value of a $COMMON variable that is not defined.
inline constexpr Real kCommonNotDefined = -9999.0L;
inline constexpr std::int32_t kHelpArraySize = 231;
inline constexpr std::int32_t kRoutineCallsHelpFunctionNotSet = 147;
inline constexpr std::int32_t kRoutineCallsHelpProcedureNotSet = 148;

ParRec* RoutineCallsParameterAt(FuncProcRec& routine, std::int32_t n) {
  ParRec* p = routine.FirstParHndl;
  for (std::int32_t i = 0; p && i < n; ++i) p = p->next;
  return p;
}

const VariableRec* MainVariable(std::int32_t n) {
  const BlockRec* main = G().MainBlock;
  if (!main || n < 1 || n > static_cast<std::int32_t>(main->Variable.size()))
    return nullptr;
  return main->Variable[static_cast<std::size_t>(n - 1)].get();
}

// The next call reference of the equation, and the routine it names.
FuncProcRec* ResolveFunctionRef(EvalFrame& f, std::int32_t token_no,
                                std::int32_t& slot) {
  Globals& g = G();
  f.func_ref = f.func_ref_started ? (f.func_ref ? f.func_ref->next : nullptr)
                                  : f.eqn.FirstFuncRefHndl;
  f.func_ref_started = true;
  FunctionRefRec* ref = f.func_ref;
  if (!ref) {
    SetError(kErrRoutineNotFound);
    return nullptr;
  }
  const std::string upper = UpperAscii(ref->FuncName);
  auto named = [&](std::int32_t n) {
    const FuncProcRec* r =
        n >= 1 && n <= g.NFuncProcs ? g.FuncProcTable[n].get() : nullptr;
    return r && r->UCName == upper;
  };
  slot = named(token_no) ? token_no : 0;
  for (std::int32_t n = 1; slot == 0 && n <= g.NFuncProcs; ++n)
    if (named(n)) slot = n;
  if (slot == 0) {
    SetError(kErrRoutineNotFound, ref->FuncName);
    return nullptr;
  }
  ref->theFuncNo = slot;
  return g.FuncProcTable[static_cast<std::size_t>(slot)].get();
}

// The name of argument `position` (0-based) in the routine's head.
std::string ArgumentName(const FuncProcRec& routine, std::int32_t position) {
  const FunctionRefRec& own = *routine.FuncRef;
  std::int32_t arg = 0;
  for (std::int32_t i = 0; i < own.NArgs; ++i) {
    const std::int32_t entry = own.ArgArray[static_cast<std::size_t>(i)];
    if (entry < 0) continue;
    if (arg++ != position) continue;
    if (entry == 0) break;
    std::string text = StringTableText(entry);
    return "Array " + text.substr(0, text.find('_'));
  }
  return "Argument " + std::to_string(position + 1);
}

// Error 186 when an argument passes more elements than declared.
bool CheckArrayArgumentSizes(const FuncProcRec& routine,
                             const FunctionRefRec& call) {
  const FunctionRefRec& own = *routine.FuncRef;
  for (std::int32_t i = 0; i < routine.NInArgs && i < call.NActualArgs; ++i) {
    const std::int32_t passed = call.ArgCount[static_cast<std::size_t>(i)];
    const std::int32_t declared = own.ArgCount[static_cast<std::size_t>(i)];
    if (passed == kArgCountEndMark || passed <= declared) continue;
    SetError(kErrArrayArgumentSize, ArgumentName(routine, i),
             (routine.NOuts > 0 ? "PROCEDURE " : "FUNCTION ") + routine.Name,
             std::to_string(declared), std::to_string(passed));
    G().NextHelpContext = kHelpArraySize;
    return false;
  }
  return true;
}

// Copies the arguments from the stack into the input records.
bool TakeArguments(EvalFrame& f, FuncProcRec& routine,
                   const FunctionRefRec& call, bool procedure) {
  const std::int32_t want = routine.NIns + (procedure ? 1 : 0);
  ParRec* p = routine.FirstParHndl ? routine.FirstParHndl->next : nullptr;
  if (call.NIns == want) {
    const std::int32_t base = f.sp - routine.NIns + 1;
    for (std::int32_t i = 0; p && i < routine.NIns; ++i, p = p->next)
      p->Value = f.stack[static_cast<std::size_t>(base + i)];
    f.sp -= routine.NIns;
    if (procedure && call.NOuts > routine.NOuts) {
      SetError(kErrTooManyCallOutputs, routine.Name);
      return false;
    }
    return true;
  }
  if (!CheckArrayArgumentSizes(routine, call)) return false;
  // Arrays passed whole: missing elements are marked as having no value.
  const FunctionRefRec& own = *routine.FuncRef;
  std::int32_t total = 0;
  for (std::int32_t i = 0; i < routine.NInArgs; ++i)
    total += call.ArgCount[static_cast<std::size_t>(i)];
  std::int32_t next = f.sp - total + 1;
  for (std::int32_t i = 0; i < routine.NInArgs; ++i) {
    const std::int32_t passed = call.ArgCount[static_cast<std::size_t>(i)];
    const std::int32_t declared = own.ArgCount[static_cast<std::size_t>(i)];
    for (std::int32_t k = 0; p && k < declared; ++k, p = p->next)
      p->Value =
          k < passed ? f.stack[static_cast<std::size_t>(next + k)] : kNoValue;
    next += passed;
  }
  f.sp -= total;
  return true;
}

// ---------------------------------------------------------------- cache

bool MemoCompare(FuncProcRec& routine, std::int32_t slot) {
  if (TableRowNumber() != routine.CacheRunNo) {
    for (ParRec*& chain : routine.ExtraParChains) DisposeParRecList(chain);
    routine.NextCacheSlot = 0;
    routine.CacheRunNo = TableRowNumber();
    return false;
  }
  const ParRec* c = routine.ExtraParChains[static_cast<std::size_t>(slot)];
  if (routine.UsesTableRunNo || !c || routine.EvalCount == 0 ||
      !routine.CallCacheable)
    return false;
  const ParRec* p = routine.FirstParHndl;
  for (; c && p; c = c->next, p = p->next) {
    // The inputs decide; the result record still holds the last call's.
    const bool input = p->ParVarNo >= 1 && p->ParVarNo <= routine.NIns;
    if (input && c->Value != p->Value) return false;
    if (p->ParVarNo < 0) {
      const VariableRec* v = MainVariable(-p->ParVarNo);
      if (v && v->Value != c->Value) return false;
    }
  }
  return !c && !p;
}

bool MemoLookup(FuncProcRec& routine) {
  for (std::int32_t s = 0; s < kNumExtraParChains; ++s) {
    if (!MemoCompare(routine, s)) continue;
    const ParRec* c = routine.ExtraParChains[static_cast<std::size_t>(s)];
    for (ParRec* p = routine.FirstParHndl; p && c; p = p->next, c = c->next)
      p->Value = c->Value;
    routine.LastCacheHit = true;
    return true;
  }
  routine.LastCacheHit = false;
  routine.NextCacheSlot = 0;
  for (std::int32_t s = 0; s < kNumExtraParChains; ++s) {
    if (routine.ExtraParChains[static_cast<std::size_t>(s)]) continue;
    routine.NextCacheSlot = s;
    break;
  }
  return false;
}

void MemoStore(FuncProcRec& routine) {
  ParRec*& head =
      routine.ExtraParChains[static_cast<std::size_t>(routine.NextCacheSlot)];
  ParRec** link = &head;
  for (const ParRec* p = routine.FirstParHndl; p; p = p->next) {
    if (!*link) {
      *link = NewParRecHandle();
      if (!*link) return;
      (*link)->next = nullptr;
    }
    ParRec* keep_next = (*link)->next;
    **link = *p;
    (*link)->next = keep_next;
    link = &(*link)->next;
  }
  DisposeParRecList(*link);
}

// ---------------------------------------------------------- statements

// Records after the inputs start unset; $COMMON ones take the main
// program's value. False after error 333.
bool PrepareLocals(FuncProcRec& routine) {
  ParRec* p = RoutineCallsParameterAt(routine, routine.NIns + 1);
  for (; p; p = p->next) {
    if (p->ParVarNo >= 0) {
      p->Value = kNotSet;
      continue;
    }
    const VariableRec* v = MainVariable(-p->ParVarNo);
    if (!v) continue;
    if (v->Value == kCommonNotDefined) {
      SetError(kErrCommonNotInMain, v->Name);
      return false;
    }
    p->Value = v->Value;
  }
  return true;
}

// Stores what an assignment statement computed.
void Assign(FuncProcRec& routine, EquationRec& e, Real residual,
            Real right_side) {
  const auto& code = e.PolArray;
  if (code.size() >= 2 && code[0] == kTokParameter) {
    const std::int32_t target = code[1];
    if (target >= 0) {
      if (ParRec* p = RoutineCallsParameterAt(routine, target))
        p->Value = right_side;
      return;
    }
    const VariableRec* v = MainVariable(-target);
    SetError(kErrCommonAssigned, v ? v->Name : std::string());
    return;
  }
  if (e.FirstDParHndl) e.FirstDParHndl->Value -= residual;
}

// The statement's text in upper case, without the mark "~" that may lead
// it.
std::string UpperStatementText(const EquationRec& e) {
  std::string_view text = e.PEqn;
  if (text.starts_with('~')) text.remove_prefix(1);
  return UpperAscii(text);
}

// Lookup(table, row, column) := value and LOOKUPCOLNAME$(...) := text
// store into a table, not into a record of the routine.
bool IsTableAssignment(const EquationRec& e) {
  if (e.FirstDParHndl || e.PolArray.empty() || e.PolArray[0] == kTokParameter)
    return false;
  return UpperStatementText(e).starts_with("LOOKUP");
}

// A cell beyond the table is stored only after rows were added, and the
// statement is evaluated again on the grown table first.
void AssignTable(EquationRec& e, std::int32_t slot, Real right_side) {
  if (UpperStatementText(e).starts_with("LOOKUPCOLNAME$(")) {
    RenameLookupColumn(right_side);
    return;
  }
  bool repeat = false;
  AssignLookupCell(e, right_side, slot, repeat);
  if (!repeat || HasError()) return;
  EvaluateRoutineStatement(e, slot, right_side);
  if (HasError()) return;
  AssignLookupCell(e, right_side, slot, repeat);
}

void RunStatements(FuncProcRec& routine, std::int32_t slot) {
  EquationRec* e = routine.FirstEqnHndl;
  while (e && !HasError()) {
    if (e->PolArray.empty()) {
      e = e->NextEqn;
      continue;
    }
    // Window messages and the user's stop are taken before each statement,
    // so an endless loop of jumps can be stopped.
    CheckUserAbort();
    AbortIfStopped();
    if (HasError()) return;
    if (e->PolArray[0] == kTokGoto) {
      e = e->GoToHndl;
      continue;
    }
    Real right_side = 0.0L;
    const Real r = EvaluateRoutineStatement(*e, slot, right_side);
    if (HasError()) return;
    if (e->TestHndl) {
      e = r > kTrueThreshold ? e->TestHndl->ThenEqnHndl
                             : e->TestHndl->ElseEqnHndl;
      continue;
    }
    if (IsTableAssignment(*e)) {
      AssignTable(*e, slot, right_side);
    } else {
      Assign(routine, *e, r, right_side);
    }
    e = e->NextEqn;
  }
}

// The record whose value the call yields: the result of a FUNCTION, output
// k of a PROCEDURE.
ParRec* ResultRecord(FuncProcRec& routine, std::int32_t k) {
  if (k == 0) return routine.FirstParHndl;
  return RoutineCallsParameterAt(routine, routine.NIns + k);
}

// A call beyond the routine's $MaxCalls returns the values of the last
// run; the first such call warns.
bool BeyondMaxCalls(FuncProcRec& routine) {
  if (routine.CallCount < routine.MaxCalls) return false;
  if (routine.CallCount == routine.MaxCalls) {
    AddWarning(MessageWithArgs(kWarnMaxCalls, routine.Name));
    ++routine.CallCount;
  }
  return true;
}

}  // namespace

CallDepthGuard::CallDepthGuard() { ++G().RoutineCallDepth; }
CallDepthGuard::~CallDepthGuard() { --G().RoutineCallDepth; }

void RunUserFunction(EvalFrame& f) {
  Globals& g = G();
  const auto token_no = RoundedOperand(
      f.stack[f.sp], 0, std::numeric_limits<std::int32_t>::max());
  --f.sp;
  std::int32_t slot = 0;
  FuncProcRec* routine = ResolveFunctionRef(f, token_no.value_or(0), slot);
  if (!routine) {
    StopWith(f, kNotFoundResult);
    return;
  }
  if (g.RoutineCallDepth >= kMaxRoutineCallDepth) {
    SetError(kErrCallsTooDeep, std::to_string(kMaxRoutineCallDepth));
    StopWith(f, kFailedResult);
    return;
  }
  CallDepthGuard depth;
  routine->Called = true;
  routine->CallCacheable = true;
  if (!routine->HasUnitInfo) routine->UnitInfo = FrameUnits(f);
  const bool procedure = routine->NOuts > 0;
  std::int32_t k = 0;
  if (procedure) {
    k = RoundedOperand(f.stack[f.sp], 1, routine->NOuts).value_or(1);
    --f.sp;
  }
  if (!TakeArguments(f, *routine, *f.func_ref, procedure)) {
    StopWith(f, kFailedResult);
    return;
  }
  const std::uint32_t start_tick = g.clock->TickCount();
  bool hit = MemoLookup(*routine) || BeyondMaxCalls(*routine);
  if (!hit) {
    if (!PrepareLocals(*routine)) {
      StopWith(f, kFailedResult);
      return;
    }
    ++routine->EvalCount;
    ++routine->CallCount;
    routine->FirstParHndl->Value = kNotSet;
    RunStatements(*routine, slot);
    // Warnings of the rest of the statement are the caller's again.
    g.EvalRoutineNo = f.routine_no;
    if (HasError(g)) {
      StopWith(f, kFailedResult);
      return;
    }
  }
  const ParRec* result = ResultRecord(*routine, k);
  const Real value = result ? result->Value : kNotSet;
  if (!Push(f, value)) {
    StopWith(f, kFailedResult);
    return;
  }
  // Routines compute in real numbers; in a real-only equation of a complex
  // block (a CALL's output equation) nothing else balances the arguments
  // left on the imaginary stack.
  if (f.complex && f.eqn.EType == RealImagType::realOnly) AlignRealResult(f);
  if (value == kNotSet && !HasError(g)) {
    const std::string name = result ? result->Name : std::string();
    if (procedure) {
      SetError(kErrOutputNotSet, name, routine->Name);
      g.NextHelpContext = kRoutineCallsHelpProcedureNotSet;
    } else {
      SetError(kErrResultNotSet, name);
      g.NextHelpContext = kRoutineCallsHelpFunctionNotSet;
    }
    return;
  }
  if (!hit && !routine->UsesTableRunNo) MemoStore(*routine);
  routine->AccumulatedTime += g.clock->TickCount() - start_tick;
}

}  // namespace kyv

// Evaluator.cpp - the evaluator's loop: entry bookkeeping, the operand
// tokens, the arithmetic operators, the equal sign and the relative
// residual.
#include "solver/Evaluator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/document/IterationTrace.h"
#include "core/document/ParIndex.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/FpGuard.h"
#include "solver/BuiltinErrors.h"
#include "solver/ComplexMode.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/EvalSupport.h"
#include "solver/PropertyCalls.h"
#include "solver/TokenWalk.h"
#include "units/NamedConstants.h"

namespace kyv {

// Help contexts of the messages raised here.
static constexpr std::int32_t kHelpStackOverflow = 231;
static constexpr std::int32_t kEvaluatorHelpArithmetic = 388;
static constexpr std::int32_t kEvaluatorHelpProcedureNotSet = 148;
static constexpr std::int32_t kEvaluatorHelpFunctionNotSet = 147;
// Exponents smaller than this in magnitude count as 0 for a base of 0.
static constexpr Real kZeroExponent = 1e-999L;
// Integer powers of a negative base multiply at most this many times; a
// larger exponent goes through std::pow, which is exact in sign and
// cannot hang on an exponent such as 1e18.
static constexpr std::int64_t kMaxPowerLoop = 4096;
// Length of the equation text in error 10.
static constexpr std::size_t kMessageTextLength = 120;

static std::int32_t NextWord(EvalFrame& f) {
  ++f.token;
  if (f.token >= f.eqn.PolArray.size()) return 0;
  return f.eqn.PolArray[f.token];
}

static Real VariableValue(std::int32_t var_no) {
  const BlockRec* block = G().CurrentBlock;
  if (block == nullptr || var_no < 1 ||
      var_no > static_cast<std::int32_t>(block->Variable.size()))
    return 0.0L;
  return block->Variable[var_no - 1]->Value;
}

static Real NamedConstant(const EvalFrame& f, std::int32_t n) {
  const auto& list = G().ConstantList;
  if (n < 0 || n >= static_cast<std::int32_t>(list.size())) return 0.0L;
  std::string units;
  return ConstantValue(list[n], units, FrameUnits(f));
}

// Pushes an operand; an overflow of the operands marked so stops at once.
static void PushOperand(EvalFrame& f, Real x, bool stop_on_overflow,
                        std::int32_t help = 0) {
  if (Push(f, x)) return;
  if (help != 0) G().NextHelpContext = help;
  if (stop_on_overflow) StopWith(f, kFailedResult);
}

static FuncProcRec* EvaluatorRoutineOf(std::int32_t routine_no) {
  auto& table = G().FuncProcTable;
  if (routine_no <= 0 || routine_no >= static_cast<std::int32_t>(table.size()))
    return nullptr;
  return table[routine_no].get();
}

// Record n (0-based) of the routine's parameter chain; the chain, not
// ParArray, since the index may be older than the locals compiled since.
static const ParRec* ParameterAt(const FuncProcRec* routine, std::int32_t n) {
  const ParRec* p = routine != nullptr ? routine->FirstParHndl : nullptr;
  for (std::int32_t i = 0; p != nullptr && i < n; ++i) p = p->next;
  return p;
}

// A parameter or local (n >= 0) or a $COMMON variable of the main block
// (-n). Reading one that is not set yet is error 37; a $COMMON name the
// main program never uses is error 333.
static void RunParameter(EvalFrame& f) {
  Globals& g = G();
  const bool first_token = f.token == 0;
  const std::int32_t n = NextWord(f);
  FuncProcRec* routine = EvaluatorRoutineOf(f.routine_no);
  Real value = 0.0L;
  std::string name;
  if (n >= 0) {
    if (const ParRec* par = ParameterAt(routine, n)) {
      value = par->Value;
      if (par->IsStringVar) value = RoundExt(value);
      name = par->Name;
    }
  } else {
    const BlockRec* main = g.MainBlock;
    const std::int64_t var_no = -static_cast<std::int64_t>(n);
    if (main != nullptr &&
        var_no <= static_cast<std::int64_t>(main->Variable.size())) {
      const VariableRec* v = main->Variable[var_no - 1].get();
      if (v != nullptr) {
        name = v->Name;
        value = v->Value;
      }
      if (v != nullptr && v->InUse == 0 &&
          !IsParametricColumnVariable(static_cast<std::int32_t>(var_no))) {
        value = kFailedResult;
        SetError(kErrCommonNotInMain, name);
        if (f.routine_no > 0) FreeFuncProcEquationTexts(f.routine_no);
      }
    }
  }
  if (!Push(f, value)) {
    g.NextHelpContext = kHelpStackOverflow;
    StopWith(f, kFailedResult);
    return;
  }
  if (first_token || value != kNotSet || HasError(g)) return;
  SetError(kErrParameterNotSet, name);
  const bool procedure = routine != nullptr && routine->NOuts > 0;
  g.NextHelpContext =
      procedure ? kEvaluatorHelpProcedureNotSet : kEvaluatorHelpFunctionNotSet;
  if (f.routine_no > 0) FreeFuncProcEquationTexts(f.routine_no);
}

// The imaginary part of a variable, onto the imaginary stack. Alone on
// the left side it is the real value the equation sets: it goes onto the
// value stack too, level with the imaginary one. Such an equation is
// solved at compile time before it is marked as the imaginary part, so
// the left side alone decides.
static void RunImaginaryPart(EvalFrame& f) {
  const bool first_token = f.token == 0;
  const Real value = VariableValue(NextWord(f));
  if (!PushImaginary(f, value)) return;
  if (!first_token || !f.eqn.ImagonLeft) return;
  f.sp = f.isp;
  f.stack[f.sp] = value;
}

static void RunImaginaryUnit(EvalFrame& f) {
  PushOperand(f, 0.0L, true);
  if (!f.stop_result) (void)PushImaginary(f, 1.0L);
}

// The running table's name as a string number, 0 outside table runs.
static Real TableNameOperand() {
  const Globals& g = G();
  if (TableRowNumber() <= 0 || !HasTables(kParametricKind)) return 0.0L;
  return StoreStringValue(g.CurrentTableName[kParametricKind]);
}

static void RunOperand(EvalFrame& f, std::int32_t token) {
  EquationRec& eqn = f.eqn;
  switch (token) {
    case kTokConstant: {
      const Real c = f.next_constant < eqn.ConArray.size()
                         ? eqn.ConArray[f.next_constant]
                         : 0.0L;
      ++f.next_constant;
      PushOperand(f, c, true);
      if (f.complex && !f.stop_result) (void)PushImaginary(f, 0.0L);
      return;
    }
    case kTokVariable:
      PushOperand(f, VariableValue(NextWord(f)), false, kHelpStackOverflow);
      return;
    case kTokString: {
      if (f.next_string >= eqn.StrArray.size()) {
        SetError(kErrStringOperation);
        return;
      }
      const Real n = eqn.StrArray[f.next_string++];
      PushOperand(f, n, true, kHelpStackOverflow);
      return;
    }
    case kTokTableRunNo:
      PushOperand(f, TableRowNumber(), true);
      return;
    case kTokNamedConstant:
      PushOperand(f, NamedConstant(f, NextWord(f)), false);
      if (f.complex && !HasError()) AlignRealResult(f);
      return;
    case kTokTableName:
      PushOperand(f, TableNameOperand(), true);
      return;
    case kTokLoopCount:
    case kTokPixelsPerInch:
      // The engine keeps no diagram loop counter and has no screen: 0.
      PushOperand(f, 0.0L, true);
      return;
    case kTokDegToRad:
      if (f.rd_conv > 0.9L) f.stack[f.sp] = f.stack[f.sp] * kPiReal / 180;
      return;
    case kTokRadToDeg:
      if (f.rd_conv < 0.2L) f.stack[f.sp] = f.stack[f.sp] * 180 / kPiReal;
      return;
    case kTokEnd:
      f.token = eqn.PolArray.size();
      return;
    case kTokParameter:
      RunParameter(f);
      return;
    case kTokImagPart:
      RunImaginaryPart(f);
      return;
    case kTokImagUnit:
      RunImaginaryUnit(f);
      return;
    case kTokGoto:
      NextWord(f);  // labels are jumps of routines, not operands
      return;
    default:
      return;
  }
}

// a^b; a negative base needs an integer exponent (error 5).
static Real Power(EvalFrame& f, Real a, Real b) {
  if (a > 0) return TryExp(b * std::log(a));
  if (a == 0) {
    if (std::fabs(b) < kZeroExponent) b = 0;
    if (b == 0) return 1;
    if (b < 0) SetError(kErrDivisionByZero);
    return 0;
  }
  const Real n = std::trunc(b);
  if (b - n != 0) {
    SetError(kErrNegativeBasePower);
    G().NextHelpContext = kEvaluatorHelpArithmetic;
    StopWith(f, kFailedResult);
    return kFailedResult;
  }
  if (std::fabs(n) > kMaxPowerLoop) return std::pow(a, n);
  Real r = 1;
  const auto count = static_cast<std::int64_t>(std::fabs(n));
  for (std::int64_t i = 0; i < count; ++i) r = n > 0 ? r * a : r / a;
  return r;
}

// LHS := right side, else |first term|, else the no-scale mark.
static void RunEqualSign(EvalFrame& f) {
  if (f.equal_done) {
    SetError(kErrTwoEqualSigns);
    return;
  }
  EquationRec& eqn = f.eqn;
  f.right_side = f.b;
  if (f.b != 0) {
    eqn.LHS = f.b;
  } else if (f.first_term != 0) {
    eqn.LHS = std::fabs(f.first_term);
  } else {
    eqn.LHS = kNoScaleLHS;
  }
  if (--f.sp < 1) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  f.stack[f.sp] = f.a - f.b;
  if (f.scale_by_divisor) {
    f.stack[f.sp] *= f.divisor;
    eqn.LHS *= f.divisor;
  }
  f.equal_done = true;
}

static void RunDivision(EvalFrame& f) {
  if (f.b == 0) {
    SetError(kErrDivisionByZero);
    G().NextHelpContext = kEvaluatorHelpArithmetic;
    return;
  }
  f.stack[f.sp] = f.a / f.b;
  const bool last_but_one = f.token + 2 == f.eqn.PolArray.size();
  if (f.routine_no == 0 && last_but_one && ConvergenceEnhanced()) {
    f.scale_by_divisor = true;
    f.divisor = f.b;
  }
}

static void RunOperator(EvalFrame& f, std::int32_t token) {
  if (token == kTokNegate) {
    f.stack[f.sp] = -f.b;
    return;
  }
  if (token == kTokEquals) {
    RunEqualSign(f);
    return;
  }
  if (--f.sp < 1) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  switch (token) {
    case kTokPlus:
    case kTokMinus:
      f.stack[f.sp] = token == kTokPlus ? f.a + f.b : f.a - f.b;
      if (f.sp == 1 && f.first_term == 0) f.first_term = f.a;
      return;
    case kTokTimes:
      f.stack[f.sp] = f.a * f.b;
      return;
    case kTokDivide:
      RunDivision(f);
      return;
    case kTokPower:
      f.stack[f.sp] = Power(f, f.a, f.b);
      return;
    default:
      return;
  }
}

static bool IsOperator(std::int32_t token) {
  return token >= kTokPlus && token <= kTokPower;
}

// The flags are sticky, so they are tested only where a fault may have
// happened. An arithmetic operator of real mode with a finite result has
// raised none: an overflow or a division by zero gives an infinity and an
// invalid operation a NaN (the exp of a power keeps its own guard).
static bool MayHaveFaulted(const EvalFrame& f, std::int32_t token) {
  if (f.complex || !IsOperator(token) || !std::isfinite(f.stack[f.sp]))
    return true;
  return token == kTokEquals && !std::isfinite(f.eqn.LHS);
}

// Operands other than constants and variables may compute (an angle
// conversion, a named constant); a flag they raise is not theirs to report
// and is cleared before the next operator, as every operator starts clean.
static bool MayRaiseFlags(std::int32_t operand) {
  return operand != kTokConstant && operand != kTokVariable;
}

static void RunToken(EvalFrame& f, std::int32_t token) {
  f.b = f.stack[f.sp];
  f.a = f.sp >= 1 ? f.stack[f.sp - 1] : 0.0L;
  if (IsOperator(token) && f.complex) {
    RunComplexOperator(f, token);
    return;
  }
  if (IsOperator(token)) {
    RunOperator(f, token);
    return;
  }
  if (token >= kFirstPropertyToken && token <= kLastPropertyToken) {
    RunPropertyCall(f, token);
    return;
  }
  switch (token) {
    case kTokOneArgFamily:
      RunOneArgFamily(f);
      return;
    case kTokTwoArgFamily:
      RunTwoArgFamily(f);
      return;
    case kTokThreeArgFamily:
      RunThreeArgFamily(f);
      return;
    default:
      RunBuiltin(f, token);
      return;
  }
}

// Entry steps: counters, the owner of warnings and of a negative error,
// the block's unit settings and the angle factor.
static void EnterEvaluation(EvalFrame& f) {
  Globals& g = G();
  EquationRec& eqn = f.eqn;
  g.LookupColumnTarget = 0;
  g.LookupColumnTargetTab = 0;
  g.NextHelpContext = 0;
  ++eqn.CountUse;
  g.EvalRoutineNo = f.routine_no;
  BlockRec* block = g.CurrentBlock;
  FuncProcRec* routine = EvaluatorRoutineOf(f.routine_no);
  if (f.routine_no > 0 || block == nullptr || !block->isExternal) {
    g.WarningEqn = &eqn;
    // Inside a routine the graying of warnings compares calls of the
    // routine, not evaluations of the statement.
    if (f.routine_no == 0) eqn.IterationNo = eqn.CountUse;
    else if (routine != nullptr) eqn.IterationNo = routine->EvalCount;
  }
  if (g.NegativeErrorEqn == &eqn && HasWarning(g)) ClearError(g);
  if (!HasErrorOrWarning(g)) g.NegativeErrorEqn = nullptr;
  eqn.FirstDParHndl = nullptr;
  ResetPropertyMarks(eqn);
  if (f.routine_no == 0 && block != nullptr) {
    f.complex = block->doComplex;
    if (f.complex) f.imag.fill(0.0L);
    block->LastEqnHndl = &eqn;
    EnterCallTrace(block, 0, block->NCalls, &eqn);
    f.units = &block->UnitInfo;
  } else if (routine != nullptr) {
    // A library routine's statements are not the user's to be shown.
    if (!routine->FromLibrary && block != nullptr) block->LastEqnHndl = &eqn;
    EnterCallTrace(block, f.routine_no, routine->CallCount, &eqn);
    f.units = &routine->UnitInfo;
  }
  f.rd_conv = FrameUnits(f).Trig == Degrees ? kDegreeFactor : 1.0L;
}

const UnitInfoRec& FrameUnits(const EvalFrame& f) {
  return f.units != nullptr ? *f.units : SettingsState().UnitInfo;
}

// RelRes := r / LHS, or r itself where LHS is no usable scale or the
// quotient is exactly +-1.
static Real RelativeResidual(Real r, Real lhs) {
  const auto divided = [&] {
    const Real q = r / lhs;
    return std::fabs(q) == 1 ? r : q;
  };
  if (std::fabs(lhs) > kTinyLHS) return divided();
  if (lhs <= 0) return r;
  return std::fabs(r / lhs) > G().StopCriteria.ResidTol ? divided() : r;
}

// Error 317, 318 or 319 for the fault `guard` saw, with the equation's
// text as argument 1; an error already set stands.
static void ReportFault(EvalFrame& f, const FpGuard& guard) {
  if (!guard.Faulted() || HasError()) return;
  SetFaultError(FaultOf(guard));
  G().MessageArgs[0] = f.eqn.PEqn.substr(0, kMessageTextLength);
}

static bool IsPlusOrMinus(std::int32_t token) {
  return token == kTokPlus || token == kTokMinus;
}

// What the general path does before an operator: a flag an operand left
// raised is cleared.
static void StartOperator(FpGuard& guard, bool& operand_flags) {
  if (operand_flags) guard.Clear();
  operand_flags = false;
}

// The innermost PackedValues alive on this thread.
static thread_local const PackedValues* t_packed = nullptr;

namespace {

// The values of the block's variables as VariableValue gives them, for a
// run of tokens in which nothing can change the block; from the packed
// copy where one of the current block lives.
class BlockValues {
 public:
  BlockValues() {
    const BlockRec* block = G().CurrentBlock;
    if (block == nullptr) return;
    count_ = static_cast<std::int64_t>(block->Variable.size());
    if (t_packed != nullptr && t_packed->Block() == block &&
        static_cast<std::int64_t>(t_packed->Values().size()) == count_)
      packed_ = t_packed->Values().data();
    else
      vars_ = block->Variable.data();
  }
  Real operator()(std::int32_t var_no) const {
    if (var_no < 1 || var_no > count_) return 0.0L;
    return packed_ != nullptr ? packed_[var_no - 1] : vars_[var_no - 1]->Value;
  }

 private:
  const std::unique_ptr<VariableRec>* vars_ = nullptr;
  const Real* packed_ = nullptr;
  std::int64_t count_ = 0;
};

}  // namespace

// A run of "variable +" and "variable -" (code[t] a variable, code[t + 2]
// + or -) added into `top`, the top of the stack at `sp`, in a register;
// t moves past the run, which ends early at a result that is not finite.
static Real AddVariableRun(EvalFrame& f, const BlockValues& value_of,
                           std::size_t& t, std::int32_t sp, Real top) {
  const auto& code = f.eqn.PolArray;
  const std::size_t end = code.size();
  do {
    if (sp == 1 && f.first_term == 0) f.first_term = top;
    const Real x = value_of(code[t + 1]);
    top = code[t + 2] == kTokPlus ? top + x : top - x;
    t += 3;
  } while (std::isfinite(top) && t + 2 < end && code[t] == kTokVariable &&
           IsPlusOrMinus(code[t + 2]));
  return top;
}

// The plain tokens of real mode: constants, variables, +, -, * and unary
// minus, each with the room it needs on the stack. They set no error of
// their own and only a result that is not finite can have raised a flag,
// so a run of them skips the general path's dispatch and checks, with the
// same operations in the same order. Leaves f.token at the first token
// that needs the general path.
static void RunPlainTokens(EvalFrame& f, FpGuard& guard, bool& operand_flags) {
  const auto& code = f.eqn.PolArray;
  const std::size_t end = code.size();
  const BlockValues value_of;
  Real* const stack = f.stack.data();
  std::size_t t = f.token;
  std::int32_t sp = f.sp;
  while (t < end) {
    const std::int32_t token = code[t];
    Real r = 0.0L;
    if (token == kTokVariable) {
      if (t + 1 >= end || sp >= kMaxEvalStack) break;
      if (sp < 1 || t + 2 >= end || !IsPlusOrMinus(code[t + 2])) {
        stack[++sp] = value_of(code[t + 1]);
        t += 2;
        continue;
      }
      StartOperator(guard, operand_flags);
      r = AddVariableRun(f, value_of, t, sp, stack[sp]);
    } else if (token == kTokConstant) {
      if (sp >= kMaxEvalStack) break;
      const std::size_t c = f.next_constant++;
      stack[++sp] = c < f.eqn.ConArray.size() ? f.eqn.ConArray[c] : 0.0L;
      ++t;
      continue;
    } else if (token == kTokNegate) {
      if (sp < 1) break;
      StartOperator(guard, operand_flags);
      r = -stack[sp];
      ++t;
    } else if (IsPlusOrMinus(token) || token == kTokTimes) {
      if (sp < 2) break;
      StartOperator(guard, operand_flags);
      const Real a = stack[--sp];
      const Real b = stack[sp + 1];
      if (token == kTokTimes) {
        r = a * b;
      } else {
        r = token == kTokPlus ? a + b : a - b;
        if (sp == 1 && f.first_term == 0) f.first_term = a;
      }
      ++t;
    } else {
      break;
    }
    stack[sp] = r;
    if (std::isfinite(r)) continue;
    f.token = t;
    f.sp = sp;
    ReportFault(f, guard);
    if (HasError()) return;
  }
  f.token = t;
  f.sp = sp;
}

// The result of an evaluation that ended in an error: the equation becomes
// its block's LastEqnHndl where the error reporter is to show it.
static Real FailedEvaluation(EvalFrame& f) {
  Globals& g = G();
  BlockRec* block = g.CurrentBlock;
  if (block == nullptr) return 1.0L;
  const bool main_or_external = block == g.MainBlock || block->isExternal;
  const FuncProcRec* routine = EvaluatorRoutineOf(f.routine_no);
  const bool reported =
      f.routine_no == 0
          ? main_or_external || !block->isSubProgram
          : routine != nullptr && !routine->FromLibrary && main_or_external;
  if (reported) block->LastEqnHndl = &f.eqn;
  return 1.0L;
}

static Real FinishEvaluation(EvalFrame& f, std::uint32_t start_tick,
                             const FpGuard& guard) {
  Globals& g = G();
  EquationRec& eqn = f.eqn;
  if (f.complex) EqualizeComplexStacks(f);
  if (f.sp != 1 && !HasError(g))
    SetError(kErrStackLeftOver, eqn.PEqn.substr(0, kMessageTextLength));
  if (HasError(g)) return FailedEvaluation(f);
  if (HasWarning(g) && g.NegativeErrorEqn == nullptr) g.NegativeErrorEqn = &eqn;
  eqn.TimeEqn += g.clock->TickCount() - start_tick;
  Real r = f.stack[f.sp];
  // r / LHS overflows where a tiny scale meets a large residual; the
  // guard's flags go with it when the evaluation returns.
  eqn.RelRes = RelativeResidual(r, eqn.LHS);
  if (ReturnsImaginaryPart(f)) r = ImaginaryPartResult(f);
  ReportFault(f, guard);
  if (HasError(g)) return FailedEvaluation(f);
  return r;
}

}  // namespace kyv

bool kyv::Push(EvalFrame& f, Real x) {
  if (++f.sp > kMaxEvalStack) {
    f.sp = kMaxEvalStack;
    SetError(kErrTooManyArguments);
    return false;
  }
  f.stack[f.sp] = x;
  return true;
}

void kyv::StopWith(EvalFrame& f, Real result) { f.stop_result = result; }

kyv::Real kyv::EvaluateEquation(EquationRec& eqn, std::int32_t routine_no) {
  Real right_side = 0.0L;
  return EvaluateRoutineStatement(eqn, routine_no, right_side);
}

kyv::Real kyv::EvaluateRoutineStatement(EquationRec& eqn,
                                        std::int32_t routine_no,
                                        Real& right_side) {
  EvalFrame f(eqn, routine_no);
  const std::uint32_t start_tick = G().clock->TickCount();
  EnterEvaluation(f);
  AbortIfStopped();
  FpGuard guard;
  bool operand_flags = false;  // an operand may have left a flag raised
  const ErrorStateRec& errors = ErrorState();
  const auto& code = eqn.PolArray;
  for (; f.token < code.size() && !HasError(errors); ++f.token) {
    if (!f.complex) {
      RunPlainTokens(f, guard, operand_flags);
      if (f.token >= code.size() || HasError(errors)) break;
    }
    const std::int32_t token = code[f.token];
    if (token <= 0) {
      RunOperand(f, token);
      operand_flags = operand_flags || MayRaiseFlags(token);
    } else {
      if (operand_flags) guard.Clear();
      operand_flags = false;
      RunToken(f, token);
      if (!HasError(errors) && MayHaveFaulted(f, token)) ReportFault(f, guard);
    }
    if (f.stop_result) return *f.stop_result;
  }
  right_side = f.right_side;
  return FinishEvaluation(f, start_tick, guard);
}

kyv::Real kyv::EquationResidual(EquationRec& eqn) {
  return EvaluateEquation(eqn, 0);
}

kyv::EquationEvaluator kyv::MakeEquationEvaluator() {
  return [](EquationRec& eqn) { return EquationResidual(eqn); };
}

kyv::PackedValues::PackedValues(const BlockRec& block,
                                std::vector<Real>& storage)
    : block_(&block), values_(storage), outer_(nullptr) {
  values_.resize(block.Variable.size());
  for (std::size_t i = 0; i < values_.size(); ++i)
    values_[i] = block.Variable[i]->Value;
  outer_ = t_packed;
  t_packed = this;
}

kyv::PackedValues::~PackedValues() { t_packed = outer_; }

void kyv::PackedValues::Set(VariableRec& var, std::int32_t var_no, Real x) {
  var.Value = x;
  values_[static_cast<std::size_t>(var_no - 1)] = x;
}

bool kyv::WritesNoVariable(const EquationRec& eqn) {
  bool pure = true;
  WalkTokens(eqn, [&](std::int32_t token, std::int32_t) {
    switch (token) {
      case kTokConstant:
      case kTokVariable:
      case kTokPlus:
      case kTokMinus:
      case kTokEquals:
      case kTokTimes:
      case kTokDivide:
      case kTokNegate:
      case kTokPower:
      case kTokExp:
      case kTokLog10:
      case kTokLn:
      case kTokSin:
      case kTokCos:
      case kTokTan:
      case kTokSqrt:
      case kTokAbs:
      case kTokArcSin:
      case kTokArcCos:
      case kTokArcTan:
      case kTokSinh:
      case kTokCosh:
      case kTokTanh:
        return true;
      default:
        pure = false;
        return false;
    }
  });
  return pure && eqn.FirstIntegral == nullptr;
}

kyv::PlainEvaluation::PlainEvaluation() { ++G().PlainEvaluationDepth; }

kyv::PlainEvaluation::~PlainEvaluation() { --G().PlainEvaluationDepth; }

bool kyv::ConvergenceEnhanced() {
  const Globals& g = G();
  return !g.FormatInfo.DontEnhanceConvergence && g.PlainEvaluationDepth == 0;
}

// UnitUserCalls.cpp - what calls of user FUNCTION and PROCEDURE routines
// and the IF conditions inside routines do to the unit check's stack: the
// arguments are held against the declared units of the inputs, and the
// result takes the units of the routine's result parameter.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "units/UnitExpression.h"
#include "units/UnitStringAlgebra.h"
#include "units/check/UnitCheckWalk.h"

namespace kyv {

namespace {

// Routines with more outputs than this are not followed.
constexpr std::int32_t kMaxCheckedOutputs = 100;

// Upper-case first letters that DifferentScales treats as telling one temperature scale from
// another.
constexpr std::string_view kScaleLetters = "CKFR";

}  // namespace

// The call's reference: the first of the equation's chain that names the
// routine, else the last.
static const FunctionRefRec* CallReference(const EquationRec& eqn,
                                           const FuncProcRec& routine) {
  // Stays null only when the chain is empty, which makes CheckUserRoutineCall end the loop. Only
  // the reference's name is upper-cased for the match, so UCName must already be in upper case.
  const FunctionRefRec* last = nullptr;
  for (const FunctionRefRec* r = eqn.FirstFuncRefHndl; r; r = r->next) {
    if (UpperAscii(r->FuncName) == routine.UCName) return r;
    last = r;
  }
  return last;
}

// A parameter's declared units with a string-variable reference resolved
// in the called routine `routine_no`.
static std::string DeclaredUnits(const ParRec& p, std::int32_t routine_no,
                                 const UnitCheckState& s) {
  std::string units = p.Units;
  StringUnitText(units, kShortTextCapacity, routine_no, s.Block);
  return units;
}

// Only the first letters decide, whatever their case: "C" against "K" is true, "C" against "c" or
// "m" is false. That says little by itself, so CheckInput asks only once the dimensions agree.
static bool DifferentScales(const std::string& formal,
                            const std::string& actual) {
  if (formal.empty() || actual.empty()) return false;
  const char f = UpperAscii(formal.front());
  const char a = UpperAscii(actual.front());
  return f != a && kScaleLetters.find(f) != std::string_view::npos &&
         kScaleLetters.find(a) != std::string_view::npos;
}

// One input: false when no further inputs are to be checked.
static bool CheckInput(UnitCheckState& s, const FuncProcRec& routine,
                       std::int32_t routine_no, const ParRec& par,
                       std::int32_t position, const UnitCheckTerm& arg) {
  const std::string formal = DeclaredUnits(par, routine_no, s);
  // Tested before any parsing, so an input declared ANY takes an argument whose own units would
  // not parse.
  if (EqualsNoCase(formal, "ANY")) return true;
  UnitDims formal_dims{};
  const Real formal_factor = ParseUnitExpression(formal, formal_dims);
  if (HasError()) return false;
  UnitDims actual_dims{};
  const Real actual_factor = ParseUnitExpression(arg.Units, actual_dims);
  if (HasError()) {
    // A unit read from a string the caller has not set yet.
    if (!IsError(kErrUnknownUnit) || arg.Text.find('$') == std::string::npos)
      return false;
    // Without this the leftover error would stop the next input and keep the caller from building
    // the result.
    ClearError();
    return true;
  }
  const bool procedure = routine.NOuts > 0;
  if (UnitDimsAgree(formal_dims, actual_dims)) {
    // A zero declared factor counts as a match instead of being divided by. An actual factor of
    // 0.01 against a declared 1 gives 0.01, which is outside the tolerance and is reported below
    // as a difference by a factor.
    const Real ratio =
        formal_factor != 0.0L ? actual_factor / formal_factor : 1.0L;
    if (std::fabs(ratio - 1.0L) <= kFactorTolerance ||
        IsDimensionless(actual_dims)) {
      if (!DifferentScales(formal, arg.Units)) return true;
      SetError(kMsgPropertyArgumentUnits, routine.Name, "a temperature", formal,
               arg.Units);
      SetFreeText(kMsgPropertyArgumentUnits);
      return true;
    }
    SetError(kErrFreeText,
             "parameter " + par.Name + " in Function " + routine.Name + " [" +
                 formal + "]",
             "the units provided to this Function [" + arg.Units + "]",
             CheckNumberText(ratio));
    ErrorState().NextHelpContext = s.HelpContext;
    SetFreeText(kMsgUnitsDifferByFactor);
    return true;
  }
  SetError(kErrFreeText,
           "input " + std::to_string(position) + " (" + par.Name + ")",
           (procedure ? "Procedure " : "Function ") + routine.Name, formal,
           arg.Units);
  SetFreeText(formal.empty() ? kMsgParameterWithoutUnits : kMsgParameterUnits);
  return false;
}

// The term the call leaves: the routine's result parameter.
static WalkStep UnitUserCallsBuildResult(UnitCheckState& s,
                                         const FuncProcRec& routine,
                                         std::int32_t routine_no,
                                         std::int32_t output,
                                         UnitCheckTerm& t) {
  if (routine.NOuts > kMaxCheckedOutputs) return WalkStep::EndCheck;
  // A procedure's outputs follow its inputs in the parameter list: with 2 inputs, output 1 is
  // parameter 3. A function's result is the head of the list.
  const ParRec* result = routine.NOuts > 0
                             ? RoutineParameter(routine, routine.NIns + output)
                             : routine.FirstParHndl;
  if (!result) return WalkStep::EndCheck;
  // Units ending in '$' refer to a string variable, whose text is used only while the results are
  // current.
  if (result->Units.ends_with('$') && !ResultsCurrent())
    return WalkStep::EndCheck;
  // The slot still holds an argument or an older term, so it is reset before the result's fields
  // are filled in.
  t = UnitCheckTerm{};
  t.Units = DeclaredUnits(*result, routine_no, s);
  t.Value = result->Value;
  t.Text = result->Name;
  ParseTermUnits(t);
  return WalkStep::Continue;
}

// From the top down the stack holds the routine number, for a procedure the output number, then
// the inputs with the last one uppermost. The result replaces the lowest input.
WalkStep CheckUserRoutineCall(UnitCheckState& s) {
  if (s.SP < 1) return WalkStep::EndLoop;
  const auto number = RoundToInt32(s.Top().Value);
  FuncProcRec* routine = CheckedRoutine(number.value_or(0));
  if (!routine) return WalkStep::EndLoop;
  if (!routine->Called) return WalkStep::EndCheck;
  const FunctionRefRec* ref = CallReference(*s.Equation, *routine);
  if (!ref) return WalkStep::EndLoop;
  --s.SP;
  const bool procedure = routine->NOuts > 0;
  std::int32_t output = 0;
  if (procedure && s.SP >= 1) {
    output = RoundToInt32(s.Top().Value).value_or(1);
    --s.SP;
  }
  // For a procedure, one of the reference's inputs is taken off for the output number popped
  // above.
  const std::int32_t inputs = ref->NIns - (ref->NOuts > 0 ? 1 : 0);
  s.RelativeScaleSeen.clear();
  s.AbsoluteScaleSeen.clear();
  const std::int32_t routine_no = number.value_or(0);
  // With SP at 3 after the pops and 2 inputs, the inputs lie in slots 2 and 3 and the result goes
  // to slot 2. Without inputs this is the slot just above the top.
  const std::int32_t first = s.SP - inputs + 1;
  const ParRec* par = RoutineParameter(*routine, 1);
  // Stops at the shorter of the argument count and the parameter list. Skipped string parameters
  // still count towards the position named in messages.
  for (std::int32_t i = 0; i < inputs && par; ++i, par = par->next) {
    if (first + i < 1 || par->IsStringVar) continue;
    if (!CheckInput(s, *routine, routine_no, *par, i + 1, s.At(first + i)))
      break;
  }
  s.SP = first < 1 ? 1 : first;
  // An error from an input stays set and the result term is not built.
  if (HasError()) return WalkStep::Continue;
  return UnitUserCallsBuildResult(s, *routine, routine_no, output, s.Top());
}

// Needs three terms: the right side on top, the left side below it, and one beneath both. From SP
// 3, the sides in slots 2 and 3 are merged into slot 2, then SP drops to 1, leaving the lowest
// term on top.
WalkStep CheckRoutineCondition(UnitCheckState& s) {
  if (s.SP < 3) {
    SetError(kErrBooleanOperator);
    SetFreeText(kErrBooleanOperator);
    ErrorState().NextHelpContext = kHelpIfCondition;
    return WalkStep::EndCheck;
  }
  --s.SP;
  UnitCheckTerm& l = s.Top();
  UnitCheckTerm& r = s.At(s.SP + 1);
  l.Value += r.Value;
  l.Neutral = l.Neutral && r.Neutral;
  // A neutral right side is accepted without comparison. The texts are joined only afterwards, so
  // the comparison still sees the left side's own text.
  if (!r.Neutral) CompareTerms(s, l, r, CompareKind::Condition);
  l.Text += "+" + r.Text;
  --s.SP;
  return WalkStep::Continue;
}

}  // namespace kyv

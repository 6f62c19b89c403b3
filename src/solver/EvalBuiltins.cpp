// EvalBuiltins.cpp - the evaluator's built-in functions outside the
// sub-code families: ERROR and WARNING, the IF comparisons, Bessel
// functions of order 0 and 1, CONVERT, IF, the elementary functions, the
// list functions and UNITSYSTEM.
#include "solver/EvalFrame.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/ArrayElement.h"
#include "solver/BesselIntegerOrder.h"
#include "solver/ComplexMode.h"
#include "solver/EvalConstants.h"
#include "solver/ExternalCalls.h"
#include "solver/IntegralEvaluation.h"
#include "solver/InterpolateFamily.h"
#include "solver/Interpolate2D.h"
#include "solver/ListCalls.h"
#include "solver/LookupFamily.h"
#include "solver/SmallBuiltins.h"
#include "solver/StatisticsFamily.h"
#include "solver/TableStatistics.h"
#include "solver/UnsupportedBuiltins.h"
#include "units/UnitExpression.h"

namespace kyv {

// Evaluates one built-in function token on the evaluator's stack. RunBuiltin selects a handler by
// token; the handler takes its operands from f.stack or from f.a and f.b (the second and the top
// operand), lowers f.sp to its lowest operand and leaves the result in that slot. Codes, counts
// and string numbers travel as Reals and go through RoundedOperand, which gives nullopt outside
// the caller's range. Failures are reported with SetError; some handlers also end the evaluation
// through StopWith, others just return.
static constexpr std::int32_t kHelpArithmetic = 388;
static constexpr std::int32_t kHelpBooleanOperator = 150;
// Log and LN of x <= 0 leave this in the slot.
static constexpr Real kLogFailSlot = -100.0L;
// Relative tolerance of the equal and not-equal comparison codes.
static constexpr Real kCompareTolerance = 1e-10L;
// Digits of ERROR values: the message default and the no-message case.
static constexpr std::int32_t kErrorValueDigits = 3;
static constexpr std::int32_t kOutOfRangeDigits = 4;
// Start values of MIN and MAX.
static constexpr Real kListMinStart = 9.99e3998L;
static constexpr Real kListMaxStart = -9.99e3998L;

// The text a stack value stands for. A value above kUnitTextCode carries that offset, which is
// taken off before the value is used as a string number; a number outside 0 to kMaxStringValues
// reads entry 0.
static std::string EvalBuiltinsStringOperand(Real x) {
  Real n = x;
  if (n > kUnitTextCode) n -= kUnitTextCode;
  const auto k = RoundedOperand(n, 0, kMaxStringValues);
  return StringTableText(k ? *k : 0);
}

// The style of an ERROR placeholder letter; false for other letters.
static bool PlaceholderStyle(char c, DecStyle& style) {
  // The style is written only for a known letter, so the caller's default survives a false return.
  switch (c) {
    case 'F':
      style = DecStyle::FixedDecimal;
      return true;
    case 'E':
      style = DecStyle::FloatDecimal;
      return true;
    case 'G':
      style = DecStyle::EngDecimal;
      return true;
    case 'A':
    case ' ':
      style = DecStyle::Auto;
      return true;
    default:
      return false;
  }
}

// Past the end this gives '\0', so FillPlaceholder can look one or two characters beyond a
// placeholder without checking the length; '\0' then means the text has ended.
static char UpperAt(const std::string& s, std::size_t i) {
  return i < s.size() ? UpperAscii(s[i]) : '\0';
}

// `text` with its first "XXX" placeholder replaced by `value`.
static std::string FillPlaceholder(std::string text, Real value) {
  std::size_t at = std::string::npos;
  // Adding 3 to i, rather than subtracting it from the unsigned size, keeps texts shorter than
  // three characters from wrapping around. The search ignores case and stops at the first match.
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    if (UpperAt(text, i) == 'X' && UpperAt(text, i + 1) == 'X' &&
        UpperAt(text, i + 2) == 'X') {
      at = i;
      break;
    }
  }
  if (at == std::string::npos) return text;
  const char letter = UpperAt(text, at + 3);
  const char after = UpperAt(text, at + 4);
  DecStyle style = DecStyle::Auto;
  if (letter != '\0' && PlaceholderStyle(letter, style)) {
    DecForm form{style, kErrorValueDigits};
    if (after >= '0' && after <= '9') form.Digits = after - '0';
    // Five characters are XXX, the style letter and one digit: in "T = XXXF1 C" the letter is F
    // and the digit 1, so "XXXF1" gives way to the value with Digits = 1. Without a digit the form
    // keeps kErrorValueDigits. A blank in the letter's place is not part of the placeholder and
    // stays in the text (width 3), as does a blank after the letter (width 4).
    std::size_t width = 5;
    if (letter == ' ')
      width = 3;
    else if (after == ' ' || after == '\0')
      width = 4;
    return text.replace(at, width, FormatValue(form, value));
  }
  // For S and $ the value is itself a string number, and the string's text is inserted instead of
  // a formatted number.
  if (letter == 'S' || letter == '$') {
    const std::size_t width = after != ' ' && after != '\0' ? 5 : 4;
    return text.replace(at, width, EvalBuiltinsStringOperand(value));
  }
  return text.erase(at, 3);
}

// Routine number 0, one outside the table or an empty entry gives the bare word without a name. A
// routine with at least one output counts as a procedure.
static std::string RoutineWord(std::int32_t routine_no) {
  const auto& table = G().FuncProcTable;
  if (routine_no <= 0 ||
      routine_no >= static_cast<std::int32_t>(table.size()) ||
      !table[routine_no])
    return "FUNCTION ";
  const FuncProcRec& r = *table[routine_no];
  return (r.NOuts > 0 ? "PROCEDURE " : "FUNCTION ") + r.Name;
}

// ERROR and WARNING: T(s,m[,a...],n) with n the number of values after
// the kind s. m is the message's string number, 0 for none, or -1 when the
// first argument is the message; the value shown is the argument after it.
static void RunErrorWarning(EvalFrame& f) {
  Globals& g = G();
  // The count lies on top. Limiting it to f.sp - 2 keeps the kind slot computed below at 1 or
  // higher: with s, m, a, n on the stack, f.sp is 4, n is 2 and the kind is in slot 1.
  const auto n = RoundedOperand(f.stack[f.sp], 1, f.sp - 2);
  if (!n) {
    SetError(kErrSyntax);
    f.stack[f.sp] = kFailedResult;
    return;
  }
  SetError(kErrFreeText);
  g.ErrorFromErrorCall = true;
  const std::int32_t kind_slot = f.sp - *n - 1;
  const Real* values = &f.stack[kind_slot + 1];  // m and the arguments
  const Real message = values[0];
  // With a negative m the text's string number is values[1] and the shown value values[2];
  // otherwise m is the string number and the value is values[1]. The tests on *n put 0 in place of
  // an argument that was not given.
  const bool text_argument = message < 0;
  const std::int32_t value_at = text_argument ? 2 : 1;
  const Real value = *n > value_at ? values[value_at] : 0.0L;
  // The call's result is the kind itself, which stays in this slot; a kind above 1 means WARNING.
  f.sp = kind_slot;
  const bool warning = f.stack[f.sp] > 1;
  if (message == 0) {
    SetError(kErrParameterOutOfRange,
             FormatValue({DecStyle::FloatDecimal, kOutOfRangeDigits}, value),
             RoutineWord(f.routine_no));
    g.ErrorText = GetMessageText(kErrParameterOutOfRange) + " ";
    return;
  }
  const Real text_no = text_argument ? (*n > 1 ? values[1] : 0.0L) : message;
  const std::string text =
      FillPlaceholder(EvalBuiltinsStringOperand(text_no), value);
  if (text.empty() && !warning) {
    // A bare stop would leave the user without any message.
    SetError(kErrEmptyErrorText);
    return;
  }
  g.ErrorText = text;
  if (!warning || text.empty()) return;
  AddWarning(text);
  // The free-text error was set before the kind was known, so a warning that has been queued must
  // take back the text, the error and the help context, or it would still count as an error.
  g.ErrorText.clear();
  ClearError(g);
  g.NextHelpContext = 0;
}

// Result of comparison `code` of a and b; nullopt leaves the code.
static std::optional<Real> Compare(std::int32_t code, Real a, Real b) {
  switch (code) {
    case kCondLess:
      return a < b;
    case kCondGreater:
      return a > b;
    case kCondLessEqual:
      return a <= b;
    case kCondGreaterEqual:
      return a >= b;
    case kCondEqual:
    case kCondNotEqual: {
      // |(b - a) / s| against 1e-10, s = a + b unless that is near 0.
      Real s = a + b;
      // Dividing by the sum makes the test relative: 100 and 100.000000001 give about 1e-9 / 200 =
      // 5e-12 and count as equal. For 5 and -5 the sum is 0, so s becomes 1, q is 10 and they
      // differ.
      if (std::fabs(s) <= kCompareTolerance) s = 1;
      const Real q = std::fabs((b - a) / s);
      return code == kCondEqual ? q < kCompareTolerance : q > kCompareTolerance;
    }
    case kCondAnd:
      return LogicalAnd(a, b);
    case kCondOr:
      return LogicalOr(a, b);
    default:
      return std::nullopt;
  }
}

// Expects the comparison code below its two operands and puts 1 or 0 in the code's slot.
static void RunCondition(EvalFrame& f) {
  if (f.sp < 3) {
    SetError(kErrBooleanOperator);
    G().NextHelpContext = kHelpBooleanOperator;
    StopWith(f, kFailedResult);
    return;
  }
  f.sp -= 2;
  const auto code = RoundedOperand(f.stack[f.sp], kCondLess, kCondOr);
  // The two operands are already dropped here, so an unknown code stays on the stack as the value.
  if (!code) return;
  const auto r = Compare(*code, f.a, f.b);
  if (r) f.stack[f.sp] = *r;
  // Compare stops nothing itself; an error standing after it ends the evaluation here.
  if (HasError()) StopWith(f, kFailedResult);
}

static Real BesselOfCode(std::int32_t code, Real x) {
  switch (code) {
    case 1:
      return BesselI0(x);
    case 2:
      return BesselI1(x);
    case 3:
      return BesselJ0(x);
    case 4:
      return BesselJ1(x);
    case 5:
      return BesselK0(x);
    case 6:
      return BesselK1(x);
    case 7:
      return BesselY0(x);
    // The caller admits only codes 1 to 8, so this case is code 8.
    default:
      return BesselY1(x);
  }
}

static void EvalBuiltinsRunBessel(EvalFrame& f) {
  if (f.complex) {
    SetError(kErrNotForComplex, "Bessel functions are ");
    StopWith(f, kFailedResult);
    return;
  }
  const auto code = RoundedOperand(f.a, 1, 8);
  // The code sits below the argument, and the function value replaces it once the stack is lowered
  // by one.
  if (!code || f.sp < 2) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  --f.sp;
  f.stack[f.sp] = BesselOfCode(*code, f.b);
}

static void RunConvert(EvalFrame& f) {
  if (f.sp < 3) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  f.sp -= 2;
  Real factor = 1;
  std::string text;
  // The error number from before the call tells a new failure from one already standing: only a
  // changed number is turned into the evaluator's own message and a failed factor.
  const std::int32_t before = ErrorNumber();
  GetUnitConversionFactor(EvalBuiltinsStringOperand(f.a),
                          EvalBuiltinsStringOperand(f.b), factor, text);
  if (HasError() && !IsError(before)) {
    SetError(kErrUnexpectedEvaluating, text);
    factor = kFailedResult;
  }
  f.stack[f.sp] = factor;
}

// All five operands are already values on the stack, so both the chosen and the unchosen results
// have been computed by now. IF(3, 5, 10, 20, 30) gives 10, because 3 < 5 picks X; equal A and B
// pick Y, anything else Z.
static void RunIf(EvalFrame& f) {
  if (f.sp < 5) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  const Real* v = &f.stack[f.sp - 4];  // A, B, X, Y, Z
  const Real r = v[0] < v[1] ? v[2] : v[0] == v[1] ? v[3] : v[4];
  f.sp -= 4;
  f.stack[f.sp] = r;
}

// LOG10 and LN of x <= 0: error 6, -100 in the slot, stop with -999.
static bool LogDomainFails(EvalFrame& f, Real x) {
  // Returning true tells the caller that the slot already holds its failure value and must not be
  // overwritten. A NaN is not above 0 and fails too.
  if (x > 0) return false;
  SetError(kErrLogDomain);
  G().NextHelpContext = kHelpArithmetic;
  f.stack[f.sp] = kLogFailSlot;
  StopWith(f, kFailedResult);
  return true;
}

static void RunElementary(EvalFrame& f, std::int32_t token) {
  const Real x = f.b;
  Real& slot = f.stack[f.sp];
  switch (token) {
    case kTokExp:
      slot = SafeExp(x);
      return;
    case kTokLog10:
      if (!LogDomainFails(f, x)) slot = Log10(x);
      return;
    case kTokLn:
      if (!LogDomainFails(f, x)) slot = std::log(x);
      return;
    case kTokSin:
      // rd_conv turns the angle unit in force into the radians the library functions take; the
      // inverse functions divide by it to go back.
      slot = std::sin(x * f.rd_conv);
      return;
    case kTokCos:
      slot = std::cos(x * f.rd_conv);
      return;
    case kTokTan:
      slot = GuardedTan(x * f.rd_conv);
      return;
    case kTokSqrt:
      // The slot keeps the negative operand; only the error and the stop report the failure.
      if (x < 0) {
        SetError(kErrSqrtDomain);
        G().NextHelpContext = kHelpArithmetic;
        StopWith(f, kFailedResult);
        return;
      }
      slot = std::sqrt(x);
      return;
    case kTokAbs:
      slot = std::fabs(x);
      return;
    default:
      return;
  }
}

static void RunInverseAndHyperbolic(EvalFrame& f, std::int32_t token) {
  const Real x = f.b;
  Real& slot = f.stack[f.sp];
  // RunComplexFunction has already declined these two tokens when control gets here in complex
  // mode.
  if (f.complex && (token == kTokArcCos || token == kTokArcTan)) {
    SetError(kErrNotForComplex,
             token == kTokArcCos ? "ARCCOS is" : "ARCTAN is");
    return;
  }
  if ((token == kTokArcSin || token == kTokArcCos) && std::fabs(x) > 1) {
    SetError(kErrArcSinCosDomain);
    return;
  }
  switch (token) {
    case kTokArcSin:
      // The result comes in radians, so it is divided by rd_conv to be in the angle unit in force.
      slot = ArcSinGuarded(x) / f.rd_conv;
      return;
    case kTokArcCos:
      slot = ArcCosGuarded(x) / f.rd_conv;
      return;
    case kTokArcTan:
      slot = std::atan(x) / f.rd_conv;
      return;
    case kTokSinh:
      slot = (SafeExp(x) - SafeExp(-x)) / 2;
      return;
    case kTokCosh:
      slot = (SafeExp(x) + SafeExp(-x)) / 2;
      return;
    case kTokTanh: {
      const Real p = SafeExp(x);
      const Real m = SafeExp(-x);
      // For x = 1 this is (2.718 - 0.368) / (2.718 + 0.368), about 0.762.
      slot = (p - m) / (p + m);
      return;
    }
    default:
      return;
  }
}

// MIN, MAX, AVERAGE, sum, product and STDDEV of `n` values from `first`.
static std::optional<Real> ListValue(std::int32_t sub, const Real* first,
                                     std::int32_t n) {
  Real lo = kListMinStart;
  Real hi = kListMaxStart;
  // The accumulator starts at the neutral element: 1 for a product, 0 for the sum that the average
  // and the standard deviation also use.
  Real acc = sub == kSubListProduct ? 1 : 0;
  Real squares = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const Real v = first[i];
    // fmin and fmax pass over a NaN, whereas the accumulator takes it in.
    lo = std::fmin(lo, v);
    hi = std::fmax(hi, v);
    acc = sub == kSubListProduct ? acc * v : acc + v;
    squares += v * v;
  }
  switch (sub) {
    case kSubMin:
      return lo;
    case kSubMax:
      return hi;
    case kSubAverage:
      // n is at least 1, as RunList has checked.
      return acc / n;
    case kSubListSum:
    case kSubListProduct:
      return acc;
    case kSubStdDev:
      // sqrt((sum x^2 - (sum x)^2 / n) / (n - 1)); one value has no
      // spread, and the formula would divide 0 by 0.
      if (n < 2) return 0.0L;
      // For 2, 4 and 6 the sum is 12 and the squares add to 56, so (56 - 144 / 3) / 2 = 4 and the
      // result is 2. For nearly equal values rounding can push the difference just below 0; fmax
      // keeps the root from becoming NaN.
      return std::sqrt(std::fmax(0.0L, (squares - acc * acc / n) / (n - 1)));
    default:
      return std::nullopt;
  }
}

static void RunList(EvalFrame& f) {
  if (f.complex) {
    SetError(kErrNotForComplex, "PRINT, MIN, MAX, and AVERAGE are");
    return;
  }
  AdvanceListReference(f);
  // The stack holds the sub-code, the values and their count on top. For MAX(3, 7, 5) f.sp is 5
  // and the count 3, so the sub-code is in slot 1 and the values in slots 2 to 4. The upper limit
  // keeps sub_slot at 1 or higher.
  const auto n = RoundedOperand(f.b, 1, f.sp - 2);
  if (!n) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  const std::int32_t sub_slot = f.sp - *n - 1;
  const auto sub = RoundedOperand(f.stack[sub_slot], 0, 1000);
  if (sub && *sub == kSubBeep) {
    BeepThrottled();
    StopWith(f, kFailedResult);
    return;
  }
  if (sub && *sub == kSubPrint) {
    RunPrint(f, sub_slot, *n);
    return;
  }
  // Inside a routine, a sub-code raised by kSubRunTimeRange goes to RunArrayRange, with the raised
  // code passed on as it is.
  if (sub && f.routine_no > 0 && *sub > kSubRunTimeRange &&
      *sub <= kSubRunTimeRange + kSubListProduct) {
    RunArrayRange(f, *sub, sub_slot);
    return;
  }
  const auto r =
      sub ? ListValue(*sub, &f.stack[sub_slot + 1], *n) : std::nullopt;
  // The list is dropped even when the sub-code has no value here; the slot then keeps the
  // sub-code.
  f.sp = sub_slot;
  if (r) f.stack[sub_slot] = *r;
}

static bool UnitSystemMatches(std::int32_t code, const UnitInfoRec& u) {
  const bool si = u.Units == SI;
  switch (code) {
    case 1:
      return si;
    case 2:
      return !si;
    case 3:
      return u.Specific == Mass;
    case 4:
      return u.Specific == Molar;
    case 5:
      return u.Trig == Degrees;
    case 6:
      return u.Trig == Radians;
    case 7:
      // The same pressure and temperature settings occur in both unit systems, so codes 7 to 14
      // test the system as well; codes 15 to 18 look at the unit alone.
      return si && u.PUnits == kP;
    case 8:
      return si && u.PUnits == baratm;
    case 9:
      return !si && u.PUnits == kP;
    case 10:
      return !si && u.PUnits == baratm;
    case 11:
      return si && u.TUnits == CF;
    case 12:
      return si && u.TUnits == KR;
    case 13:
      return !si && u.TUnits == CF;
    case 14:
      return !si && u.TUnits == KR;
    case 15:
      return u.PUnits == Pa;
    case 16:
      return u.PUnits == MPa;
    case 17:
      return u.EUnits == kJoule;
    case 18:
      return u.EUnits == Joule;
    default:
      return false;
  }
}

}  // namespace kyv

std::optional<std::int32_t> kyv::RoundedOperand(Real x, std::int32_t lo,
                                                std::int32_t hi) {
  // Both bounds are 32-bit, so a value within them fits the narrowing cast below. Callers that
  // pass f.sp - 2 as the upper bound rely on a short stack leaving no admissible count.
  const auto n = RoundToInt(x, lo, hi);
  if (!n) return std::nullopt;
  return static_cast<std::int32_t>(*n);
}

void kyv::RunBuiltin(EvalFrame& f, std::int32_t token) {
  // Both ranges rely on the token numbers being consecutive, from EXP to ABS and from ARCSIN to
  // TANH; a token renumbered out of its range would miss its handler.
  const bool elementary = (token >= kTokExp && token <= kTokAbs) ||
                          (token >= kTokArcSin && token <= kTokTanh);
  // A false return means the token has no complex form, and it goes on to the real-valued
  // handlers.
  if (elementary && f.complex && RunComplexFunction(f, token)) return;
  if (token >= kTokExp && token <= kTokAbs) {
    RunElementary(f, token);
    return;
  }
  if (token >= kTokArcSin && token <= kTokTanh) {
    RunInverseAndHyperbolic(f, token);
    return;
  }
  switch (token) {
    case kTokErrorWarning:
      RunErrorWarning(f);
      return;
    case kTokCondition:
      RunCondition(f);
      return;
    case kTokUserFunction:
      RunUserFunction(f);
      return;
    case kTokSubprogramOutput:
      RunSubprogramCall(f);
      return;
    case kTokExternalProcOutput:
      RunExternalProcedure(f);
      return;
    case kTokExternalFunction:
      RunExternalFunction(f);
      return;
    case kTokBessel:
      EvalBuiltinsRunBessel(f);
      return;
    case kTokConvert:
      RunConvert(f);
      // The factor is real, so the imaginary stack is matched to it, and only after RunConvert has
      // lowered the value stack's pointer.
      if (f.complex) AlignRealResult(f);
      return;
    case kTokIf:
      RunIf(f);
      return;
    case kTokListFunction:
      RunList(f);
      return;
    case kTokArrayElmt:
      RunArrayElement(f);
      return;
    case kTokTableStatistics:
      RunStatisticsFamily(f);
      return;
    case kTokInterpolate:
      RunInterpolateFamily(f);
      return;
    case kTokInterpolate2D:
      RunInterpolate2D(f);
      return;
    case kTokLookup:
    case kTokLookupCol:
    case kTokLookupRow:
      RunLookupFamily(f, token);
      return;
    case kTokTableValue:
      RunTableValue(f);
      return;
    case kTokIntegral:
      RunIntegral(f);
      return;
    case kTokComplex:
      RunComplexPart(f);
      return;
    case kTokPolarToRect:
      RunPolarToRect(f);
      return;
    case kTokUnitSystem: {
      const auto code = RoundedOperand(f.b, 1, 18);
      // Replaces the code with 1 or 0; a code outside 1 to 18 gives 0 without an error.
      f.stack[f.sp] = code && UnitSystemMatches(*code, FrameUnits(f));
      if (f.complex) AlignRealResult(f);
      return;
    }
    default:
      return;  // tokens of other calculations are skipped
  }
}

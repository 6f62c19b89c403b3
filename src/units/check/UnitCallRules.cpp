// UnitCallRules.cpp - what each function and call token does to the unit
// check's stack: the dispatch by token, and the rules of the built-in
// functions (dimensionless arguments, angles, lists, IF, CONVERT, the
// function families, array elements, INTEGRAL). Property, table and routine
// calls have files of their own.
#include "units/check/UnitCheck.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/EvalConstants.h"
#include "units/UnitExpression.h"
#include "units/UnitStringAlgebra.h"
#include "units/check/UnitCallRulesImpl.h"

namespace kyv {

// A factor within this of the expected one counts as equal.
constexpr Real kArgumentFactorTolerance = 1e-5L;
// Trigonometric arguments may differ from the angle unit by 1 percent.
constexpr Real kAngleFactorHigh = 1.01L;
// Not applied to a neutral argument, which is held to the upper limit only.
constexpr Real kAngleFactorLow = 0.99L;
// Start values of the minimum and maximum of a list.
constexpr Real kListMinStart = 9.99e3998L;
// Far below any ordinary value, so the first term replaces it. The number needs the range of an
// extended Real; a double cannot hold it.
constexpr Real kListMaxStart = -9.99e3998L;

namespace {
// Which rule a one-argument function follows.
enum class DimensionlessRule { Bessel, ExpLog, Inverse, Hyperbolic };

// One row per function: the label serves both the messages and the text of the result, and the two
// help contexts belong to the two ways an argument can fail, its exponents and its factor.
struct DimensionlessFunction {
  std::int32_t token;
  const char* label;
  DimensionlessRule rule;
  std::int32_t help464;  // -1: the check's own help context
  std::int32_t help474;
};
}  // namespace

constexpr DimensionlessFunction kDimensionlessFunctions[] = {
    {kTokExp, "Exp", DimensionlessRule::ExpLog, -1, -1},
    {kTokLog10, "Log10", DimensionlessRule::ExpLog, -1, -1},
    {kTokLn, "Ln", DimensionlessRule::ExpLog, -1, -1},
    {kTokArcSin, "arcsin", DimensionlessRule::Inverse, kHelpUnitArgument,
     kHelpUnitArgument},
    {kTokArcCos, "arccos", DimensionlessRule::Inverse, kHelpUnitArgument,
     kHelpUnitArgument},
    {kTokArcTan, "arctan", DimensionlessRule::Inverse, kHelpUnitArgument,
     kHelpUnitArgument},
    {kTokSinh, "sinh", DimensionlessRule::Hyperbolic, kHelpUnitCheckDebug,
     kHelpUnitCheckDebug},
    {kTokCosh, "cosh", DimensionlessRule::Hyperbolic, kHelpUnitCheckDebug,
     kHelpUnitCheckDebug},
    {kTokTanh, "tanh", DimensionlessRule::Hyperbolic, kHelpUnitCheckDebug,
     kHelpUnitCheckDebug},
};

// Labels of BESSEL_I0 .. BESSEL_Y1 by sub-code 1..8.
constexpr const char* kBesselLabels[] = {"I0", "I1", "J0", "J1",
                                         "K0", "K1", "Y0", "Y1"};

// nullptr is no failure: ApplyCallUnitRule then goes on to its switch.
static const DimensionlessFunction* FindDimensionlessFunction(
    std::int32_t token) {
  for (const DimensionlessFunction& f : kDimensionlessFunctions)
    if (f.token == token) return &f;
  return nullptr;
}

// The angle exponent is passed over, so radians and degrees both pass and only the factor can tell
// them apart.
static bool ExponentsZeroButAngle(const UnitDims& dims) {
  for (std::size_t k = 0; k < dims.size(); ++k)
    if (k != kAngleDim && dims[k] != 0.0L) return false;
  return true;
}

// The stack must hold `count` terms for a call; otherwise the check ends
// with the syntax error of a short stack.
static bool HasTerms(const UnitCheckState& s, std::int32_t count) {
  // Callers return Continue after a false result and leave the stack as it was; only the pending
  // error tells that the call was not worked out.
  if (s.SP >= count) return true;
  SetError(kErrSyntaxNameBlank);
  return false;
}

// Error 100 with message 464 as its free text.
static void SetArgumentUnitsMessage(std::int32_t help_context,
                                    std::string_view label,
                                    std::string_view expected,
                                    std::string_view actual,
                                    std::string_view ordinal) {
  // Built before SetError, because ArgumentUnitsError uses the shared message arguments itself and
  // then puts the old ones back.
  const std::string text = ArgumentUnitsError(label, expected, actual, ordinal);
  SetError(kErrFreeText, label, DimIfEmpty(expected), DimIfEmpty(actual),
           ordinal);
  ErrorState().ErrorText = text;
  ErrorState().NextHelpContext = help_context;
}

// Degrees or radians of the check's unit system, as a parsed term.
static UnitCheckTerm AngleUnitTerm(const UnitCheckState& s) {
  UnitCheckTerm angle;
  angle.Units = s.UnitCheckInfo.Trig == Radians ? "rad" : "deg";
  // Parsing fills in the exponents and the factor that ApplyTrigFunction compares with; the unit
  // name alone would not do.
  ParseTermUnits(angle);
  return angle;
}

// The requirement of one dimensionless argument: every exponent 0 (an
// angle in radians passes EXP, LOG10 and LN: a pure number by its factor),
// then its factor 1.
static void CheckDimensionlessArgument(
    const UnitCheckState& s, const UnitCheckTerm& arg, const char* label,
    DimensionlessRule rule, std::int32_t help464, std::int32_t help474) {
  const bool angle_allowed =
      rule == DimensionlessRule::ExpLog && ExponentsZeroButAngle(arg.Dims);
  // The early return keeps the factor test away from an argument whose exponents are already
  // wrong, so one argument gives one message.
  if (!angle_allowed && HasNonzeroDims(arg.Dims)) {
    SetArgumentUnitsMessage(help464 < 0 ? s.HelpContext : help464, label, "",
                            arg.Units, "");
    return;
  }
  // Exponents can cancel while a factor remains: m/cm is dimensionless with factor 100 and is
  // reported here. An angle in degrees passed to EXP also gets this far and fails by its factor of
  // about 0.01745.
  if (std::fabs(arg.Factor - 1.0L) <= kArgumentFactorTolerance) return;
  SetUnitMessage(kMsgArgumentFactor, help474 < 0 ? s.HelpContext : help474,
                 label, arg.Text, FormatCheckValue(arg.Factor));
}

static UnitRuleOutcome ApplyDimensionlessFunction(
    UnitCheckState& s, const DimensionlessFunction& f) {
  if (!HasTerms(s, 1)) return UnitRuleOutcome::Continue;
  UnitCheckTerm& arg = s.Top();
  // Checked before the term is rewritten, since the messages quote its old text and units. A
  // message does not stop the rule; the result is still formed.
  CheckDimensionlessArgument(s, arg, f.label, f.rule, f.help464, f.help474);
  arg.Text = std::string(f.label) + "(" + arg.Text + ")";
  arg.Value = 1.0L;
  arg.Neutral = false;
  MakeDimensionless(arg);
  if (f.rule != DimensionlessRule::Inverse) return UnitRuleOutcome::Continue;
  // In radians the result stays a pure number with the name rad. In degrees it also gets angle
  // exponent 1 and the degree factor, so that a later trigonometric call can compare it with the
  // expected unit.
  if (s.UnitCheckInfo.Trig == Radians) {
    arg.Units = "rad";
    return UnitRuleOutcome::Continue;
  }
  arg.Units = "deg";
  arg.Dims[kAngleDim] = 1.0L;
  arg.Factor = kDegreeFactor;
  return UnitRuleOutcome::Continue;
}

// BESSEL_I0 .. BESSEL_Y1: the sub-code term below the argument becomes the
// result.
static UnitRuleOutcome ApplyBessel(UnitCheckState& s) {
  if (!HasTerms(s, 2)) return UnitRuleOutcome::Continue;
  // Copied, because the stack is lowered at once and the slot below is overwritten as the result.
  const UnitCheckTerm arg = s.Top();
  --s.SP;
  UnitCheckTerm& result = s.Top();
  // Read before the result is filled in, because the sub-code is held in the value of that same
  // slot. Code 3 picks entry 2 of the labels, "J0"; a code outside 1 to 8 gets the general label.
  const std::int32_t sub = RoundedTermValue(result);
  const char* label = sub >= 1 && sub <= 8 ? kBesselLabels[sub - 1] : "Bessel";
  CheckDimensionlessArgument(s, arg, label, DimensionlessRule::Bessel,
                             kHelpUnitArgument, -1);
  result.Text = std::string(label) + "(" + arg.Text + ")";
  result.Value = 1.0L;
  result.Neutral = false;
  MakeDimensionless(result);
  return UnitRuleOutcome::Continue;
}

static UnitRuleOutcome ApplyTrigFunction(UnitCheckState& s, const char* label) {
  if (!HasTerms(s, 1)) return UnitRuleOutcome::Continue;
  UnitCheckTerm& arg = s.Top();
  const UnitCheckTerm angle = AngleUnitTerm(s);
  if (arg.Neutral || UnitDimsAgree(arg.Dims, angle.Dims)) {
    // With degrees set, an argument in radians gives 1 / 0.01745, about 57.3, and is reported.
    // With radians set, one in degrees gives about 0.01745 and fails the lower limit unless it is
    // neutral.
    const Real ratio = arg.Factor / angle.Factor;
    if (ratio > kAngleFactorHigh || (!arg.Neutral && ratio < kAngleFactorLow))
      SetArgumentUnitsMessage(kHelpUnitArgument, label, angle.Units, arg.Units,
                              "");
  } else {
    SetArgumentUnitsMessage(kHelpUnitCheckDebug, label, angle.Units, arg.Units,
                            "");
  }
  arg.Text = std::string(label) + "(" + arg.Text + ")";
  arg.Neutral = false;
  MakeDimensionless(arg);
  return UnitRuleOutcome::Continue;
}

static UnitRuleOutcome ApplySqrt(UnitCheckState& s) {
  if (!HasTerms(s, 1)) return UnitRuleOutcome::Continue;
  UnitCheckTerm& arg = s.Top();
  const std::string upper = UpperAscii(arg.Units);
  // Empty and dim units stay as they are, because a root of a plain number is a plain number and
  // "()^0.5" would be no unit text.
  if (!upper.empty() && upper != "DIM" && upper != "1/DIM")
    arg.Units = "(" + arg.Units + ")^0.5";
  // The absolute value keeps a negative argument from giving a value that is no number, which
  // would upset later comparisons such as the one in ApplyIf.
  arg.Value = std::sqrt(std::fabs(arg.Value));
  arg.Factor = std::sqrt(std::fabs(arg.Factor));
  // m^2/s^2 has L 2 and T -2 and leaves L 1 and T -1. The factor takes the matching root: 1e6 for
  // km^2 becomes 1e3 for km.
  for (Real& d : arg.Dims) d /= 2.0L;
  return UnitRuleOutcome::Continue;
}

static std::string TermWithUnits(const UnitCheckTerm& term) {
  return term.Text + " [" + term.Units + "]";
}

static const char* ListLabel(std::int32_t sub) {
  switch (sub) {
    case kSubMin:
      return "Min( )";
    case kSubMax:
      return "Max( )";
    case kSubAverage:
      return "Average( )";
    case kSubListSum:
      return "Sum( )";
    case kSubListProduct:
      return "Product( )";
    case kSubStdDev:
      return "StdDev( )";
    default:
      // The result then keeps the text that its slot already had.
      return nullptr;
  }
}

// MIN, MAX, AVERAGE, SUM, PRODUCT, STDDEV, BEEP: every term that is not
// neutral must have the exponents of the last one. PRINT ends the check.
static UnitRuleOutcome ApplyListFunction(UnitCheckState& s) {
  if (!HasTerms(s, 1)) return UnitRuleOutcome::Continue;
  const std::int32_t n = RoundedTermValue(s.Top());
  // The stack holds the sub-code, the n terms and the count n on top. With SP 5 and n 3 the
  // sub-code is in slot 1 and the terms are in slots 2 to 4.
  const std::int32_t sub_slot = s.SP - n - 1;
  // Guards the slot arithmetic: a count larger than the stack would point below slot 1.
  if (n < 1 || sub_slot < 1) {
    SetError(kErrSyntaxNameBlank);
    return UnitRuleOutcome::Continue;
  }
  UnitCheckTerm& result = s.At(sub_slot);
  std::int32_t sub = RoundedTermValue(result);
  // Codes above the offset stand for the same functions, so they are brought down before they are
  // compared.
  if (sub > kSubRunTimeRange) sub -= kSubRunTimeRange;
  if (sub == kSubPrint) return UnitRuleOutcome::EndCheck;
  // A reference into the stack. It stays good through the loop, as the only slot written
  // afterwards is the sub-code slot, which lies below the terms.
  const UnitCheckTerm& last = s.At(s.SP - 1);
  const std::string reference = TermWithUnits(last);
  Real min = kListMinStart;
  Real max = kListMaxStart;
  Real sum = 0.0L;
  for (std::int32_t slot = s.SP - 1; slot > sub_slot; --slot) {
    const UnitCheckTerm& term = s.At(slot);
    // The last term is the measure and is not compared with itself. Neutral terms pass whatever
    // their exponents, yet still count in the minimum, maximum and sum.
    if (slot != s.SP - 1 && !term.Neutral &&
        !UnitDimsAgree(term.Dims, last.Dims)) {
      SetError(kMsgDimensionsInconsistent, TermWithUnits(term), reference);
      ErrorState().ErrorText = GetMessageText(kMsgDimensionsInconsistent);
      return UnitRuleOutcome::EndCheck;
    }
    min = std::min(min, term.Value);
    max = std::max(max, term.Value);
    sum += term.Value;
  }
  result.Dims = last.Dims;
  result.Units = last.Units;
  result.Factor = last.Factor;
  switch (sub) {
    case kSubMin:
      result.Value = min;
      break;
    case kSubMax:
      result.Value = max;
      break;
    case kSubAverage:
      result.Value = sum / static_cast<Real>(n);
      break;
    case kSubListSum:
      result.Value = sum;
      break;
    case kSubListProduct:
      // A product of n terms has n times their exponents.
      result.Value = sum;
      for (Real& d : result.Dims) d *= static_cast<Real>(n);
      // Three terms in cm have factor 0.01 each, so the product has 1e-6, L 3 and the units
      // "(cm)^3". Exponents, factor and text must change together, or the term would contradict
      // itself.
      result.Factor = std::pow(last.Factor, static_cast<Real>(n));
      result.Units = "(" + last.Units + ")^" + std::to_string(n);
      break;
    case kSubStdDev:
      result.Value = std::fabs(sum);
      break;
    default:
      break;
  }
  if (const char* label = ListLabel(sub)) result.Text = label;
  // Drops the terms and the count only now, after the last use of `last`.
  s.SP = sub_slot;
  return UnitRuleOutcome::Continue;
}

// IF(A, B, X, Y, Z): X when B > A, Y when they are equal, else Z.
static UnitRuleOutcome ApplyIf(UnitCheckState& s) {
  if (!HasTerms(s, 5)) return UnitRuleOutcome::Continue;
  const std::int32_t a = s.SP - 4;
  const Real av = s.At(a).Value;
  const Real bv = s.At(a + 1).Value;
  // With SP 7 the five arguments are in slots 3 to 7. A = 2 and B = 5 pick slot 5, which is copied
  // whole into slot 3, units included; the two branches not picked are dropped without being
  // compared.
  const std::int32_t pick = bv > av ? a + 2 : (bv == av ? a + 3 : a + 4);
  s.At(a) = s.At(pick);
  s.SP = a;
  return UnitRuleOutcome::Continue;
}

// The unit text a CONVERT or CONVERTTEMP operand names by its string
// number (unit texts are coded above 216006).
static std::string OperandUnitText(const UnitCheckTerm& term) {
  std::int32_t n = RoundedTermValue(term);
  // The code kUnitTextCode + 4 reads string 4, and a plain 4 reads the same string. A value that
  // cannot be rounded counts as 0 and gives an empty text.
  if (n > kUnitTextCode) n -= kUnitTextCode;
  return n > 0 ? StringTableText(n) : std::string();
}

// Knows capital letters only, so the callers change to upper case first. The length test also
// keeps text[0] from being read on an empty text.
static bool IsScaleLetter(std::string_view text) {
  return text.size() == 1 &&
         std::string_view("FCRK").find(text[0]) != std::string_view::npos;
}

// Converting C and F, or either to an absolute scale, needs a quantity per
// degree beside it: otherwise it is a temperature and asks for ConvertTemp.
static bool TemperatureConversionFits(UnitCheckState& s, std::int32_t result,
                                      const std::string& from,
                                      const std::string& to) {
  const std::string f = UpperAscii(from);
  const std::string t = UpperAscii(to);
  if (!IsScaleLetter(f) || !IsScaleLetter(t)) return true;
  if (f == t) return true;
  const bool absolute = (f == "K" || f == "R") && (t == "K" || t == "R");
  if (absolute) return true;
  // `result` is the slot of the CONVERT itself; slot 1 has no term below it that could hold a
  // quantity per degree.
  if (result < 2) return false;
  // C to F beside a term in Btu/hr-ft^2-F fits, since "-F" is found there. Such a quantity depends
  // on the size of a degree and not on the zero point of the scale.
  const std::string below = UpperAscii(s.At(result - 1).Units);
  return below.find("-F") != std::string::npos ||
         below.find("-C") != std::string::npos;
}

static UnitRuleOutcome UnitCallRulesApplyConvert(UnitCheckState& s) {
  if (!HasTerms(s, 3)) return UnitRuleOutcome::Continue;
  const std::string from = OperandUnitText(s.At(s.SP - 1));
  const std::string to = OperandUnitText(s.Top());
  // Both operand texts are copies by now, so their slots can go. The slot that becomes the top
  // holds the result.
  s.SP -= 2;
  UnitCheckTerm& result = s.Top();
  result.Units =
      ParenthesizeIfCompound(to) + "/" + ParenthesizeIfCompound(from);
  Real k = 1.0L;
  std::string factor_text;
  GetUnitConversionFactor(from, to, k, factor_text);
  // Asked only when the conversion itself went well, so an unknown unit is not reported as a
  // temperature problem. SP already marks the result slot, so the term below it is the operand
  // that was waiting before the call.
  if (!HasError() && !TemperatureConversionFits(s, s.SP, from, to)) {
    ErrorState().ErrorText = GetMessageText(kMsgConvertTemperature);
    SetError(kErrUnexpectedEvaluating, factor_text);
  }
  // Catches a failed conversion as well as the temperature error set just above. An error pending
  // from before the call would end the check here too.
  if (HasError()) {
    SetError(kErrUnexpectedEvaluating, factor_text);
    return UnitRuleOutcome::EndCheck;
  }
  result.Text = factor_text;
  // Zero is left out so that nothing is divided by it. With k 0.3048 a factor of 1 becomes about
  // 3.28.
  if (k != 0.0L) {
    result.Factor /= k;
    result.Value /= k;
  }
  result.Neutral = false;
  return UnitRuleOutcome::Continue;
}

// REAL, IMAG, MAGNITUDE, ANGLE, ANGLEDEG, ANGLERAD, CONJ, CIS.
static UnitRuleOutcome ApplyComplexFunction(UnitCheckState& s) {
  if (!HasTerms(s, 2)) return UnitRuleOutcome::Continue;
  const UnitCheckTerm arg = s.Top();
  --s.SP;
  UnitCheckTerm& result = s.Top();
  const std::int32_t sub = RoundedTermValue(result);
  result.Dims = arg.Dims;
  if (sub != kSubAngle && sub != kSubAngleDeg) return UnitRuleOutcome::Continue;
  result.Dims.fill(0.0L);
  result.Dims[kAngleDim] = 1.0L;
  // Both codes get angle exponent 1, so the factor alone separates them: 1 for a result in
  // radians, about 0.01745 for one in degrees.
  result.Factor = sub == kSubAngle ? 1.0L : std::numbers::pi_v<Real> / 180.0L;
  return UnitRuleOutcome::Continue;
}

// A dimensionless neutral result without text (string and counting
// functions).
static void MakeNeutralCount(UnitCheckTerm& term) {
  MakeDimensionless(term);
  term.Value = 1.0L;
  term.Text.clear();
  // Neutral lets the count stand beside terms of other units; ApplyListFunction, for one, does not
  // compare it.
  term.Neutral = true;
}

// A code that fits none of the branches of ApplyOneArgFamily, such as 7 or 17, leaves the sub-code
// term as the result just as it stands.
static bool IsCountingOneArgSub(std::int32_t sub) {
  return sub == 6 || (sub >= 10 && sub <= 14) || (sub >= 20 && sub <= 25) ||
         (sub >= 27 && sub <= 35);
}

static const char* InverseHyperbolicLabel(std::int32_t sub) {
  switch (sub) {
    case 3:
      return "ArcCosh";
    case 4:
      return "ArcSinh";
    case 5:
      return "ArcTanh";
    case 8:
      return "Erf";
    case 9:
      return "Erfc";
    default:
      return nullptr;
  }
}

static UnitRuleOutcome ApplyOneArgFamily(UnitCheckState& s) {
  if (!HasTerms(s, 2)) return UnitRuleOutcome::Continue;
  const UnitCheckTerm arg = s.Top();
  --s.SP;
  UnitCheckTerm& result = s.Top();
  const std::int32_t sub = RoundedTermValue(result);
  if (sub == 1 || sub == 2 || sub == 16 || sub == 26) {  // ROUND .. CEIL
    // Rounding keeps the unit of its argument. The value is passed on unrounded, as an estimate
    // for the rules that use values.
    result.Units = arg.Units;
    result.Value = arg.Value;
    result.Factor = arg.Factor;
    result.Dims = arg.Dims;
  } else if (const char* label = InverseHyperbolicLabel(sub)) {
    // An angle passes here, unlike in the GAMMA_ branch below, which wants the angle exponent to
    // be 0 as well.
    if (!ExponentsZeroButAngle(arg.Dims))
      SetArgumentUnitsMessage(kHelpUnitCheckDebug, label, "dim", arg.Units, "");
    result.Units.clear();
  } else if (sub == 15) {  // GAMMA_
    if (HasNonzeroDims(arg.Dims))
      SetArgumentUnitsMessage(s.HelpContext, "GAMMA_", "dim", arg.Units, "");
  } else if (IsCountingOneArgSub(sub)) {
    MakeNeutralCount(result);
  }
  return UnitRuleOutcome::Continue;
}

// INTEGRALVALUE: the units of the variable the Integral table records.
static UnitRuleOutcome ApplyIntegralValue(const BlockRec* block,
                                          UnitCheckTerm& result,
                                          const UnitCheckTerm& var_term) {
  const auto var_no = RoundToInt32(var_term.Value);
  const VariableRec* v =
      block && var_no ? VariableAt(*block, *var_no) : nullptr;
  // Without a block or a variable of that number there are no units to go on with, so the check
  // ends without an error from here.
  if (!v) return UnitRuleOutcome::EndCheck;
  result.Text = v->Name;
  result.Units = v->Units;
  // The reference is replaced before trimming and before the test for "-", so that both see the
  // final text. ParseTermUnits comes last because it works from these units.
  ResolveUnitReference(result.Units, kShortTextCapacity);
  result.Units = std::string(TrimSpaces(result.Units));
  if (result.Units == "-") result.Units = "dim";
  result.Value = v->InUse == -1 ? v->Value : v->Guess;
  ParseTermUnits(result);
  return UnitRuleOutcome::Continue;
}

static UnitRuleOutcome ApplyTwoArgFamily(UnitCheckState& s) {
  if (!HasTerms(s, 3)) return UnitRuleOutcome::Continue;
  // Both arguments are copied before the stack drops below them.
  const UnitCheckTerm a = s.At(s.SP - 1);
  const UnitCheckTerm b = s.Top();
  s.SP -= 2;
  UnitCheckTerm& result = s.Top();
  const std::int32_t sub = RoundedTermValue(result);
  switch (sub) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
      MakeNeutralCount(result);
      return UnitRuleOutcome::Continue;
    case 3:
      // The second argument carries the number of the variable; the first one is not used.
      return ApplyIntegralValue(s.Block, result, b);
    case 4:  // MOD
      result.Text = "MOD(" + a.Text + "," + b.Text + ")";
      result.Units = a.Units;
      result.Factor = a.Factor;
      result.Dims = a.Dims;
      // MOD(17,5) is 17 - 3 * 5 = 2, and MOD(-7,5) is -7 + 5 = -2, so the result takes the sign of
      // the first argument. A divisor of 0 gives 0 in place of a division by it.
      result.Value = b.Value == 0.0L
                         ? 0.0L
                         : a.Value - std::trunc(a.Value / b.Value) * b.Value;
      return UnitRuleOutcome::Continue;
    case 5:  // UNCERTAINTYOF
      result.Text = "UNCERTAINTYOF(" + a.Text + ")";
      result.Units = a.Units;
      result.Factor = a.Factor;
      result.Dims = a.Dims;
      result.Value = 0.0L;
      return UnitRuleOutcome::Continue;
    case 11:
    case 12:
    case 13:
    case 14: {
      constexpr const char* kLabels[] = {"BesselJ", "BesselY", "BesselI",
                                         "BesselK"};
      // Code 11 is entry 0, so 12 gives "BesselY". The case labels and the four texts must stay in
      // step.
      const char* label = kLabels[sub - 11];
      if (HasNonzeroDims(a.Dims))
        SetArgumentUnitsMessage(kHelpUnitArgument, label, "dim", a.Units,
                                "first");
      if (HasNonzeroDims(b.Dims))
        SetArgumentUnitsMessage(kHelpUnitArgument, label, "dim", b.Units,
                                "second");
      MakeDimensionless(result);
      result.Value = 1.0L;
      return UnitRuleOutcome::Continue;
    }
    default:
      return UnitRuleOutcome::Continue;
  }
}

// A temperature scale as a letter: blanks and a leading degree sign
// removed, upper case.
static std::string ScaleLetterText(std::string_view text) {
  std::string_view t = TrimSpaces(text);
  // 176 is the degree sign in code page 1252; the cast is needed where char is signed. The text is
  // trimmed again afterwards because a blank may stand between the sign and the letter.
  if (!t.empty() && static_cast<unsigned char>(t.front()) == 176)
    t.remove_prefix(1);
  return UpperAscii(TrimSpaces(t));
}

static bool IsCodedUnitText(const UnitCheckTerm& term) {
  return term.Value > static_cast<Real>(kUnitTextCode);
}

// CONVERTTEMP(source, target, T): the source must be the scale T is in,
// and the target the scale of the quantity that receives the result.
static UnitRuleOutcome ApplyConvertTemp(UnitCheckState& s,
                                        std::int32_t result_slot) {
  const UnitCheckTerm& source_term = s.At(result_slot + 1);
  const UnitCheckTerm& target_term = s.At(result_slot + 2);
  const UnitCheckTerm& temperature = s.At(result_slot + 3);
  UnitCheckTerm& result = s.At(result_slot);
  // A source written as a constant is looked up as a string; for another term its own units count
  // as the source scale.
  const std::string source = IsCodedUnitText(source_term)
                                 ? ScaleLetterText(OperandUnitText(source_term))
                                 : source_term.Units;
  std::string target;
  if (IsCodedUnitText(target_term)) {
    target = ScaleLetterText(OperandUnitText(target_term));
    result.Text = "ConvertTemp";
    // Set only for a target given as a coded unit text, not for one held in a string variable.
    s.ConvertTempSeen = true;
  } else {
    target = target_term.Text;
    if (!target.empty() && target.back() == '$')
      StringUnitText(target, kShortTextCapacity, s.RoutineNo, s.Block);
    target = UpperAscii(target);
    // What is left of a name that gives no scale letter is cleared, so the result then has empty
    // units rather than a variable name for a unit.
    if (!IsScaleLetter(target)) target.clear();
  }
  // The term under the call stands for the quantity that receives the result. It is empty when the
  // call is the first term on the stack.
  const std::string below =
      result_slot > 1 ? s.At(result_slot - 1).Units : std::string();
  const std::string temperature_units = temperature.Units;
  s.SP = result_slot;
  result.Units = target;
  ParseTermUnits(result);
  if (HasError()) return UnitRuleOutcome::Continue;
  // A source of C with T in F is reported here, and the target is then not looked at.
  if (UpperAscii(ScaleLetterText(source)) != UpperAscii(temperature_units)) {
    SetUnitMessage(kMsgPropertyArgumentUnits, s.HelpContext, "ConvertTemp",
                   "a temperature", source, temperature_units);
    return UnitRuleOutcome::Continue;
  }
  // A target of K above a term in C is reported below; the message says so in words when that term
  // has no units at all.
  if (UpperAscii(target) == UpperAscii(below)) return UnitRuleOutcome::Continue;
  SetUnitMessage(kMsgConvertTempTarget, s.HelpContext, target,
                 below.empty() ? std::string("does not have units assigned")
                               : "has units of " + below);
  return UnitRuleOutcome::Continue;
}

static UnitRuleOutcome ApplyThreeArgFamily(UnitCheckState& s) {
  if (!HasTerms(s, 4)) return UnitRuleOutcome::Continue;
  const std::int32_t result_slot = s.SP - 3;
  UnitCheckTerm& result = s.At(result_slot);
  const std::int32_t sub = RoundedTermValue(result);
  // ConvertTemp goes first because it needs the three arguments, which the next line takes off the
  // stack for the other codes.
  if (sub == kSubConvertTemp) return ApplyConvertTemp(s, result_slot);
  s.SP = result_slot;
  if (sub < 1 || sub > 5) return UnitRuleOutcome::Continue;
  constexpr const char* kTexts[] = {"", "", "Random", "RGB", "RandG"};
  MakeDimensionless(result);
  result.Value = 1.0L;
  // Codes 1 and 2 get an empty text; 3, 4 and 5 give Random, RGB and RandG.
  result.Text = kTexts[sub - 1];
  return UnitRuleOutcome::Continue;
}

// "NAME[i,j]" of an array element with computed indices: the array name
// in `name_slot`, the indices above it.
static std::string ArrayElementName(UnitCheckState& s, std::int32_t name_slot,
                                    std::int32_t indices) {
  // The name "!x" with indices 2 and 3 becomes "X[2,3]" when the separator is a comma. Upper case
  // matters, because RoutineElement compares with the upper-case names letter for letter.
  std::string name = OperandUnitText(s.At(name_slot));
  if (!name.empty() && name.front() == '!') name.erase(0, 1);
  name += "[";
  for (std::int32_t k = 1; k <= indices; ++k) {
    if (k > 1) name += G().ArgSeparator;
    name += std::to_string(RoundedTermValue(s.At(name_slot + k)));
  }
  return UpperAscii(name + "]");
}

// The element among the routine's parameters and locals, by upper-case
// name along its chain.
static const ParRec* RoutineElement(std::int32_t routine_no,
                                    const std::string& name) {
  const auto& routines = G().FuncProcTable;
  // Routine numbers start at 1 and index the table directly, so 0 and anything from the table's
  // size on are turned away before the lookup.
  if (routine_no < 1 ||
      routine_no >= static_cast<std::int32_t>(routines.size()))
    return nullptr;
  const FuncProcRec* routine =
      routines[static_cast<std::size_t>(routine_no)].get();
  if (!routine) return nullptr;
  for (const ParRec* p = routine->FirstParHndl; p; p = p->next)
    if (p->UCName == name) return p;
  return nullptr;
}

// ARRAYELMT: the sub-code slot, the array name, the indices and their
// count plus one on top. The element's units replace the call's terms.
static UnitRuleOutcome ApplyArrayElement(UnitCheckState& s) {
  if (!HasTerms(s, 1)) return UnitRuleOutcome::Continue;
  const std::int32_t n = RoundedTermValue(s.Top());
  // With SP 6 and n 3 the sub-code is in slot 2, the array name in slot 3 and the two indices in
  // slots 4 and 5. That is why n below 2 is refused: there would be a name but no index.
  const std::int32_t sub_slot = s.SP - n - 1;
  if (n < 2 || sub_slot < 1) {
    SetError(kErrSyntaxNameBlank);
    return UnitRuleOutcome::Continue;
  }
  // Other sub-codes have no rule here and leave the stack as it is.
  if (RoundedTermValue(s.At(sub_slot)) != 1) return UnitRuleOutcome::Continue;
  const std::string name = ArrayElementName(s, sub_slot + 1, n - 1);
  UnitCheckTerm& result = s.At(sub_slot);
  if (s.RoutineNo == 0) {
    const BlockRec* block = s.Block;
    const VariableRec* v =
        block ? VariableAt(*block, GetVarNo(*block, name)) : nullptr;
    // An element missing from the block is an error with its name; in a routine the check simply
    // ends.
    if (!v) {
      SetError(kErrNotDefinedYet, name);
      return UnitRuleOutcome::Continue;
    }
    result.Value = v->Value;
    result.Units = v->Units;
    // The element is a variable: quoted by its name, held against others.
    result.Text = v->Name;
    result.Neutral = false;
  } else {
    const ParRec* par = RoutineElement(s.RoutineNo, name);
    if (!par) return UnitRuleOutcome::EndCheck;
    const BlockRec* main = G().MainBlock;
    // A negative ParVarNo points to a variable of the main block, numbered by its positive value.
    // Its units then take the place of the parameter's own, while value and name still come from
    // the parameter.
    const VariableRec* common =
        par->ParVarNo < 0 && main ? VariableAt(*main, -par->ParVarNo) : nullptr;
    result.Value = par->Value;
    result.Text = par->Name;
    result.Units = common ? common->Units : par->Units;
    result.Neutral = false;
    // Only the first element met is noted in the equation. The pointer leads into the routine's
    // own chain and owns nothing.
    if (s.Equation && !s.Equation->FirstDParHndl)
      s.Equation->FirstDParHndl = const_cast<ParRec*>(par);
  }
  s.SP = sub_slot;
  ParseTermUnits(result);
  return UnitRuleOutcome::Continue;
}

static bool IsIntegralRecordNo(Real x) {
  // Compared as Real, before any rounding, so a value far outside the 32-bit range is simply no
  // record number.
  return x > static_cast<Real>(kFirstIntegralRecordNo - 1) &&
         x <= static_cast<Real>(kLastIntegralRecordNo);
}

static const IntegralRec* FindIntegral(const EquationRec* eqn, Real number) {
  const auto id = RoundToInt32(number);
  if (!eqn || !id) return nullptr;
  for (const IntegralRec* rec = eqn->FirstIntegral; rec; rec = rec->Next)
    if (rec->IntegralId == *id) return rec;
  return nullptr;
}

// INTEGRAL(f, x, ...): the units of the integrand times those of x.
static UnitRuleOutcome ApplyIntegral(UnitCheckState& s) {
  std::int32_t record = 0;
  // The record number is on top or, with three more terms behind it, three slots lower. The two
  // stack limits make sure that `base` below is at least 1: SP 4 gives record 4 and base 1, and SP
  // 7 gives the same.
  if (s.SP > 3 && IsIntegralRecordNo(s.Top().Value)) {
    record = s.SP;
  } else if (s.SP > 6 && IsIntegralRecordNo(s.At(s.SP - 3).Value)) {
    record = s.SP - 3;
  }
  // A number in the right range is not enough; the equation must also own an integral with that
  // number.
  if (record == 0 || !FindIntegral(s.Equation, s.At(record).Value)) {
    SetError(kErrIntegralsNested);
    return UnitRuleOutcome::EndCheck;
  }
  // The slots from `base` on are the result, the integrand, the number of the integration variable
  // and the record number.
  const std::int32_t base = record - 3;
  const UnitCheckTerm integrand = s.At(base + 1);
  const BlockRec* block = s.Block;
  const auto var_no = RoundToInt32(s.At(base + 2).Value);
  const VariableRec* v =
      block && var_no ? VariableAt(*block, *var_no) : nullptr;
  UnitCheckTerm var;
  if (v) {
    var.Text = v->Name;
    var.Value = v->Value;
    // A variable shown in time format is taken as hours, whatever its own units say.
    var.Units = v->DisplayF.Style == DecStyle::TimeForm ? "hr" : v->Units;
    ParseTermUnits(var);
    if (HasError()) return UnitRuleOutcome::Continue;
  }
  UnitCheckTerm& result = s.At(base);
  result = integrand;
  // An integrand in m/s over a variable in s gives "(m/s)*s". The parentheses keep the "/" from
  // reaching past the integrand; if only one of the two has units, that one is used alone.
  if (!integrand.Units.empty() && !var.Units.empty()) {
    result.Units = ParenthesizeIfCompound(integrand.Units) + "*" +
                   ParenthesizeIfCompound(var.Units);
  } else if (!var.Units.empty()) {
    result.Units = ParenthesizeIfCompound(var.Units);
  } else if (!integrand.Units.empty()) {
    result.Units = ParenthesizeIfCompound(integrand.Units);
  }
  result.Factor = integrand.Factor * var.Factor;
  result.Value = integrand.Value * var.Value;
  // For the same example T is -1 + 1 = 0 and L stays 1, so the integral is a length.
  for (std::size_t k = 0; k < result.Dims.size(); ++k)
    result.Dims[k] += var.Dims[k];
  result.Text = "Integral(" + integrand.Text + "," + var.Text + ")";
  result.Neutral = false;
  s.SP = base;
  return UnitRuleOutcome::Continue;
}

void SetUnitMessage(std::int32_t message, std::int32_t help_context,
                    std::string_view arg1, std::string_view arg2,
                    std::string_view arg3, std::string_view arg4) {
  // The arguments have to be stored before the next line, because GetMessageText builds the text
  // from them.
  SetError(kErrFreeText, arg1, arg2, arg3, arg4);
  ErrorState().ErrorText = GetMessageText(message);
  ErrorState().NextHelpContext = help_context;
}

std::string ArgumentUnitsError(std::string_view function,
                               std::string_view expected,
                               std::string_view actual,
                               std::string_view ordinal) {
  ErrorStateRec& e = ErrorState();
  // The message text can only be built through the shared error state, so its arguments and number
  // are saved, used and put back. A caller can therefore fetch this text while another error is
  // pending.
  const auto saved_args = e.MessageArgs;
  const std::int32_t saved_no = ErrorNumber(e);
  SetError(kMsgArgumentUnits, function, DimIfEmpty(expected),
           DimIfEmpty(actual), ordinal);
  std::string text = GetMessageText(kMsgArgumentUnits);
  e.MessageArgs = saved_args;
  SetErrorNumber(e, saved_no);
  return text;
}

std::string FormatCheckValue(Real x) {
  return FormatValue(DecForm{DecStyle::Auto, 4}, x);
}

std::int32_t RoundedTermValue(const UnitCheckTerm& term) {
  // A value that fits no 32-bit number becomes 0. The sub-code tests above match no function for
  // 0, and OperandUnitText reads no string for it.
  return RoundToInt32(term.Value).value_or(0);
}

// Property tokens are tested first as a range, then the table of dimensionless functions, then the
// single tokens. Continue does not mean that the call passed: unit messages and a short stack
// return it too, with the error pending. NoRule tells the caller that the token is not a call
// known here.
UnitRuleOutcome ApplyCallUnitRule(UnitCheckState& s, std::int32_t token) {
  if (token >= kFirstPropertyToken && token <= kLastPropertyToken)
    return ApplyPropertyUnitRule(s, token);
  if (const DimensionlessFunction* f = FindDimensionlessFunction(token))
    return ApplyDimensionlessFunction(s, *f);
  switch (token) {
    case kTokBessel:
      return ApplyBessel(s);
    case kTokSin:
      return ApplyTrigFunction(s, "sin");
    case kTokCos:
      return ApplyTrigFunction(s, "cos");
    case kTokTan:
      return ApplyTrigFunction(s, "tan");
    case kTokSqrt:
      return ApplySqrt(s);
    case kTokAbs:
      // Only the value changes; units, factor and exponents of the argument are those of the
      // result.
      if (HasTerms(s, 1)) s.Top().Value = std::fabs(s.Top().Value);
      return UnitRuleOutcome::Continue;
    case kTokListFunction:
      return ApplyListFunction(s);
    case kTokIf:
      return ApplyIf(s);
    case kTokConvert:
      return UnitCallRulesApplyConvert(s);
    case kTokComplex:
      return ApplyComplexFunction(s);
    case kTokOneArgFamily:
      return ApplyOneArgFamily(s);
    case kTokUnitSystem:
      if (HasTerms(s, 1)) MakeNeutralCount(s.Top());
      return UnitRuleOutcome::Continue;
    case kTokTwoArgFamily:
      return ApplyTwoArgFamily(s);
    case kTokThreeArgFamily:
      return ApplyThreeArgFamily(s);
    case kTokIntegral:
      return ApplyIntegral(s);
    case kTokArrayElmt:
      return ApplyArrayElement(s);
    case kTokInterpolate:
    case kTokTableStatistics:
    case kTokLookup:
    case kTokLookupCol:
    case kTokLookupRow:
    case kTokTableValue:
      return ApplyTableUnitRule(s, token);
    case kTokSubprogramOutput:
    case kTokExternalProcOutput:
    case kTokExternalFunction:
      return ApplyRoutineUnitRule(s, token);
    case kTokErrorWarning:
    case kTokInterpolate2D:
      // No rule is tried for these calls, and the rest of the equation stays unchecked.
      return UnitRuleOutcome::EndCheck;
    default:
      return UnitRuleOutcome::NoRule;
  }
}

}  // namespace kyv

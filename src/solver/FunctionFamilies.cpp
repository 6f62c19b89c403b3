// FunctionFamilies.cpp - the built-in families of one, two and three
// arguments, told apart by the sub-code in the slot below the arguments:
// rounding, inverse hyperbolic functions, FACTORIAL, MOD, strings, random
// numbers, colours, special functions and file queries.
#include "core/errors/RunPolicies.h"
#include "solver/EvalFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/document/DocumentFileAccess.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/ProgramTablesArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/settings/SearchFolders.h"
#include "core/text/FileExtensions.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "solver/BesselRealOrder.h"
#include "solver/ComplexMode.h"
#include "solver/EvalConstants.h"
#include "solver/FamilyQueries.h"
#include "solver/FileQueries.h"
#include "solver/IntegralTable.h"
#include "solver/RandomValues.h"
#include "solver/SmallBuiltins.h"
#include "solver/SpecialFunctions.h"

namespace kyv {

// Largest n whose n! is below the largest Real (1754! ~ 1.98e4930).
static constexpr std::int32_t kMaxFactorial = 1754;
// |r / b| above this is a remainder equal to the divisor after rounding.
static constexpr Real kModRoundOff = 0.99999999999999999902L;
// Digits used by ValueText unless the second character of its format text is a digit.
static constexpr std::int32_t kStringValueDigits = 4;
// A sub-code of no member of any family.
static constexpr std::int32_t kNoMember = 0;

// Names of the one-argument members in the complex-mode message (index =
// sub-code).
static const char* const kOneArgNames[] = {"",
                                           "ROUND",
                                           "TRUNC",
                                           "ARCCOSH",
                                           "ARCSINH",
                                           "ARCTANH",
                                           "STRINGVAL",
                                           "",
                                           "ERF",
                                           "ERFC",
                                           "STEP",
                                           "LOWERCASE$",
                                           "UPPERCASE$",
                                           "STRINGLEN",
                                           "NTABLEROWS",
                                           "GAMMA_",
                                           "FLOOR",
                                           "SIGN",
                                           "DIAGRAMWIDTH",
                                           "DIAGRAMHEIGHT",
                                           "NLOOKUPCOLUMNS",
                                           "FACTORIAL",
                                           "EXTRACTFILENAME$",
                                           "UNITSOF$",
                                           "TRIM$",
                                           "CHR$",
                                           "CEIL",
                                           "NARRAYCOLUMNS",
                                           "NARRAYROWS",
                                           "NFILEROWS",
                                           "UNITSYSTEM$",
                                           "TIMESTAMP",
                                           "TIMESTAMP",
                                           "FILEEXISTS",
                                           "LOOKUPTABNAME$",
                                           "TABLETABNAME$"};
// Must stay the last index of kOneArgNames: RunOneArgFamily tests a sub-code against it before it
// indexes the names.
static constexpr std::int32_t kLastOneArgSub = 35;

// Text of string number x (36001 subtracted above it); "??" outside.
static std::string FamilyString(Real x) {
  if (x > kTableStringVarCode) x -= kTableStringVarCode;
  const auto n = RoundedOperand(x, 0, kMaxStringValues);
  return StringTableText(n ? *n : 0);
}

// Whether x names an entry from 1 to the table's present size. FamilyString gives a text for a bad
// number too, so members that must tell a bad number from a real string ask here first.
static bool StringNumberInTable(Real x) {
  if (x > kTableStringVarCode) x -= kTableStringVarCode;
  const auto n = RoundedOperand(x, 1, kMaxStringValues);
  return n &&
         *n <= static_cast<std::int32_t>(ProgramTables().StringTable.size());
}

static Real NewString(const std::string& text) {
  return StoreStringValue(text);
}

// Changes only A to Z. Other bytes, those of accented letters among them, pass through as they
// are.
static std::string FunctionFamiliesLowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// An overflow: error 319 and -999.
static Real OverflowResult() {
  SetError(kErrOverflowFault);
  return kFailedResult;
}

// n! for n = round(x); 1 for n < 1. Beyond 1754 the product overflows,
// so report that at once rather than multiply for ever.
static Real Factorial(Real x) {
  const auto n = RoundToInt(x, std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max());
  // Without a 64-bit integer to go by, the sign decides: a huge negative x is still below 1 and
  // gives 1, anything else is an overflow.
  if (!n) return x < 0 ? 1.0L : OverflowResult();
  if (*n > kMaxFactorial) return OverflowResult();
  Real r = 1;
  // Starts at 2, so n of 1, 0 or less skips the loop and leaves 1; n = 5 gives 2 * 3 * 4 * 5 =
  // 120.
  for (std::int64_t k = 2; k <= *n; ++k) r *= static_cast<Real>(k);
  return r;
}

// FLOOR and CEIL as 32-bit integers.
static Real WholeNumber(Real x) {
  // The caller has already applied floor or ceil, so this only checks the range: 3e9 is whole but
  // above 2147483647, and gives the overflow error and -999.
  const auto n = RoundToInt(x, std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
  if (!n) return OverflowResult();
  return static_cast<Real>(*n);
}

// Sub-code 3 is arccosh, 4 arcsinh and 5 arctanh, each by its logarithmic form. For example,
// arctanh 0.5 is (ln 1.5 - ln 0.5) / 2, about 0.549.
static Real InverseHyperbolic(std::int32_t sub, Real x) {
  // Tested before any logarithm is taken: arctanh at 1 or -1 would need the logarithm of 0.
  // Arcsinh takes every real number and has no test.
  if ((sub == 3 && std::fabs(x) < 1) || (sub == 5 && std::fabs(x) >= 1)) {
    SetError(kErrArccoshRange);
    return kFailedResult;
  }
  if (sub == 3) return std::log(x + std::sqrt(x * x - 1));
  if (sub == 4) return std::log(x + std::sqrt(1 + x * x));
  return (std::log(1 + x) - std::log(1 - x)) / 2;
}

// Reads the text of string number x as a number. A number outside the table and a text that will
// not convert are separate errors, and both give -999.
static Real StringVal(Real x) {
  if (!StringNumberInTable(x)) {
    SetError(kErrStringValSyntax);
    return kFailedResult;
  }
  const std::string text(TrimSpaces(FamilyString(x)));
  std::int32_t error_pos = 0;
  const Real v = ParseNumberText(text, error_pos);
  // An empty text, or one of spaces alone, counts as a failed conversion even if the parser
  // reports no error position.
  if (error_pos == 0 && !text.empty()) return v;
  SetError(kErrStringValConvert, text);
  return kFailedResult;
}

// Lines end at "\n"; a last line without one counts. A file that cannot be
// read, a device or FIFO among them, has none.
static Real FileRows(const std::string& name) {
  std::filesystem::path found;
  // A file that is not found has 0 rows and raises no error here, whereas a file the document may
  // not read gives -999. The permission is asked for the located path, so locating comes first.
  if (!LocateFile(name, found)) return 0;
  if (!DocumentMayRead(found, name)) return kFailedResult;
  std::string bytes;
  if (ReadWholeFile(found, bytes, kMaxTableFileBytes) != 0) return 0;
  // "a\nb" has one line end and an open last line, so 2 rows; "a\nb\n" has two ends and also gives
  // 2; an empty file gives 0.
  const auto ends = std::ranges::count(bytes, '\n');
  const bool open_last = !bytes.empty() && bytes.back() != '\n';
  return static_cast<Real>(ends + (open_last ? 1 : 0));
}

static Real FileExists(const std::string& name) {
  std::filesystem::path found;
  const bool exists = LocateFile(name, found);
  // Both answers need permission: a file that was found asks DocumentMayRead, a missing one
  // MayQueryFile. So 0 means the file is absent, and a refusal is -999.
  if (exists ? !DocumentMayRead(found, name) : !MayQueryFile(name))
    return kFailedResult;
  return exists ? 1.0L : 0.0L;
}

static std::string FunctionFamiliesUnitSystemText(const std::string& kind_text,
                                                  const UnitInfoRec& u) {
  // Trimmed and in capitals, so the case of the kind and the spaces around it do not matter.
  const std::string kind = UpperAscii(TrimSpaces(kind_text));
  static const struct {
    const char* prefix;
    std::int32_t kind;
  } kKinds[] = {{"TEMP", 1},    {"PRES", 2},  {"ENERGY", 3},
                {"ENTROPY", 5}, {"VOL", 6},   {"VISC", 9},
                {"COND", 10},   {"TRIG", 19}, {"DENS", 15}};
  // Only the start of the word is compared, so "Temperature" matches TEMP. No prefix here begins
  // another, so the order of the table does not affect the result; a new entry should keep to
  // that.
  for (const auto& k : kKinds)
    if (kind.rfind(k.prefix, 0) == 0) return PropUnitsText(k.kind, u);
  // Mass is worked out here from the unit system and the molar setting: lbmol or lb_m for Eng,
  // kmol or kg otherwise.
  if (kind.rfind("MASS", 0) == 0) {
    if (u.Units == Eng) return u.Specific == Molar ? "lbmol" : "lb_m";
    return u.Specific == Molar ? "kmol" : "kg";
  }
  return "??";
}

// The file-name part of `path`, which documents write with "\".
static std::string FileNamePart(const std::string& path) {
  // Separators are normalised first because std::filesystem splits at "\" only on Windows;
  // elsewhere "data\run.txt" would come back whole instead of as "run.txt". A path that ends in a
  // separator has an empty file name.
  return std::filesystem::path(NormalizeSeparators(path)).filename().string();
}

// Makes a one-byte string of code x, so 65 gives "A". A code outside 0 to 255 stops the
// evaluation, and PutResult then leaves the stack alone.
static Real CharacterString(EvalFrame& f, Real x) {
  const auto code = RoundToInt(x, 0, 255);
  if (!code) {
    SetError(kErrChrRange);
    StopWith(f, kFailedResult);
    return kFailedResult;
  }
  return NewString(std::string(1, static_cast<char>(*code)));
}

// Sub-codes 1 to 17 of the one-argument family.
static Real OneArgNumeric(std::int32_t sub, Real x, bool& known) {
  // Set to true up front and cleared only by the default case. Sub-code 14 ends there and is
  // picked up by OneArgOther, while 7 belongs to neither function.
  known = true;
  switch (sub) {
    case 1:
      return RoundExt(x);
    case 2:
      return std::trunc(x);
    case 3:
    case 4:
    case 5:
      return InverseHyperbolic(sub, x);
    case 6:
      return StringVal(x);
    case 8:
      return ErrorFunction(x);
    case 9:
      return ComplementaryErrorFunction(x);
    case 10:
      // The step is 1 at 0 itself.
      return x < 0 ? 0 : 1;
    case 11:
      return NewString(FunctionFamiliesLowerAscii(FamilyString(x)));
    case 12:
      return NewString(UpperAscii(FamilyString(x)));
    case 13:
      return StringNumberInTable(x) ? FamilyString(x).size() : 0;
    case 15:
      return GammaFunction(x);
    case 16:
      return WholeNumber(std::floor(x));
    case 17:
      return SignExt(x);
    default:
      known = false;
      return 0;
  }
}

// Sub-codes 18 to 35 of the one-argument family; the diagram, which the
// engine has not got, gives 0.
static Real OneArgOther(EvalFrame& f, std::int32_t sub, Real x, bool& known) {
  known = true;
  switch (sub) {
    case 18:
    case 19:
      return 0;
    case 14:
      return LookupTableSize(f, x, /*columns=*/false);
    case 20:
      return LookupTableSize(f, x, /*columns=*/true);
    case 21:
      return Factorial(x);
    case 22:
      return NewString(FileNamePart(FamilyString(x)));
    case 23:
      return UnitsOfVariable(f, x);
    case 24:
      return NewString(std::string(TrimSpaces(FamilyString(x))));
    case 25:
      return CharacterString(f, x);
    case 26:
      return WholeNumber(std::ceil(x));
    case 29:
      return FileRows(FamilyString(x));
    case 30:
      return NewString(
          FunctionFamiliesUnitSystemText(FamilyString(x), FrameUnits(f)));
    case 31:
      // Permission comes before the file is looked at. FileRows and FileExists make their own
      // checks, so their cases have none.
      if (!MayQueryFile(FamilyString(x))) return kFailedResult;
      return NewString(TimeStampText(FamilyString(x)));
    case 32:
      if (!MayQueryFile(FamilyString(x))) return kFailedResult;
      return FileAgeStamp(FamilyString(x));
    case 33:
      return FileExists(FamilyString(x));
    case 27:
      return ArraysTableSize(x, /*columns=*/true);
    case 28:
      return ArraysTableSize(x, /*columns=*/false);
    case 34:
      return TableTabCaption(kLookupKind, x);
    case 35:
      return TableTabCaption(kParametricKind, x);
    default:
      known = false;
      return 0;
  }
}

// a - b trunc(a / b), cleared when it equals the divisor after rounding.
static Real Remainder(Real a, Real b) {
  // Caught before the division, so that the error is set here and a / b never divides by zero.
  if (b == 0) {
    SetError(kErrDivisionByZero);
    return kFailedResult;
  }
  // Truncation is towards zero, so the result takes the sign of a: for -7 and 3 the quotient is
  // cut to -2 and the remainder is -7 + 6 = -1.
  const Real r = a - b * std::trunc(a / b);
  // If a / b should be 3 but rounds to just under it, trunc gives 2 and r comes out almost equal
  // to b. The true remainder is 0, so that is returned.
  return std::fabs(r / b) > kModRoundOff ? 0.0L : r;
}

// Position of string a within string b, counted from 1, with 0 for not found: "an" in "banana"
// gives 2. An empty a is found at 1.
static Real StringPosition(Real a, Real b) {
  if (a < 1) a = 1;
  if (!StringNumberInTable(a) || !StringNumberInTable(b)) {
    SetError(kErrStringIndexRange);
    return kFailedResult;
  }
  const std::size_t at = FamilyString(b).find(FamilyString(a));
  return at == std::string::npos ? 0 : static_cast<Real>(at + 1);
}

static Real Concatenate(Real a, Real b) {
  if (!StringNumberInTable(a) || !StringNumberInTable(b))
    SetError(kErrStringOperation);
  return NewString(FamilyString(a) + FamilyString(b));
}

// Formats the number a by the text of string b, a style letter and a digit: "F3" is fixed-point
// with 3 digits, in either case of the letter. A text of any other length leaves the automatic
// style and the default digits; an unknown letter keeps the automatic style but its digit still
// counts.
static Real ValueText(Real a, Real b) {
  DecForm form{DecStyle::Auto, kStringValueDigits};
  const std::string format_text = FamilyString(b);
  if (format_text.size() == 2) {
    const char style = UpperAscii(format_text[0]);
    if (style == 'E' || style == 'G') form.Style = DecStyle::FloatDecimal;
    if (style == 'F') form.Style = DecStyle::FixedDecimal;
    if (style == 'T') form.Style = DecStyle::TimeForm;
    if (format_text[1] >= '0' && format_text[1] <= '9')
      form.Digits = format_text[1] - '0';
  }
  return NewString(FormatValue(form, a));
}

static Real UncertaintyOf(Real b) {
  const BlockRec* main = DocumentState().MainBlock;
  const auto n = RoundedOperand(b, 1, kMaxVariables);
  // When uncertainties are not being propagated the answer is 0, and DerivativesRead must stay
  // untouched.
  if (!PropagatesUncertainty()) return 0;
  // The propagation solves once more, so that the result is its own.
  CalculationState().UncertaintyAnalysis.DerivativesRead = true;
  if (main == nullptr || !n ||
      *n > static_cast<std::int32_t>(main->Variable.size()))
    return 0;
  // Variable numbers count from 1, the vector from 0; the range check above covers both ends.
  const VariableRec& v = *main->Variable[*n - 1];
  if (v.Uncertainty == kNoValue) return 0;
  // A relative uncertainty is scaled by the present value: 0.02 of a value of 50 gives 1.
  return v.RelativeUC ? v.Uncertainty * v.Value : v.Uncertainty;
}

// Dispatches the two-argument family. UNCERTAINTYOF uses only b; 9 and 10 have no member and fall
// to the default.
static Real TwoArgValue(EvalFrame& f, std::int32_t sub, Real a, Real b,
                        bool& known) {
  known = true;
  switch (sub) {
    case 1:
      return Concatenate(a, b);
    case 2:
      return StringPosition(a, b);
    case 3:
      return IntegralValue(a, b);
    case 4:
      return Remainder(a, b);
    case 5:
      return UncertaintyOf(b);
    case 6:
      return LookupColumnName(f, a, b);
    case 7:
      return ChiSquareProbability(a, b);
    case 8:
      return ValueText(a, b);
    case 11:
      return BesselJOfOrder(a, b);
    case 12:
      return BesselYOfOrder(a, b);
    case 13:
      return BesselIOfOrder(a, b);
    case 14:
      return BesselKOfOrder(a, b);
    case 15:
      return NewString(ReplaceFileExt(FamilyString(a), FamilyString(b)));
    default:
      known = false;
      return 0;
  }
}

// Name for the complex-mode message alone. The table covers 1 to 5, so the range is tested before
// indexing.
static const char* TwoArgName(std::int32_t sub) {
  static const char* const kNames[] = {
      "", "CONCAT$", "STRINGPOS", "INTEGRALVALUE", "MOD", "UNCERTAINTYOF"};
  if (sub >= 1 && sub <= 5) return kNames[sub];
  return sub == 7 ? "chi_squared" : "function";
}

// RGB channel: clipped to 0..255 and rounded; nullopt for NaN.
static std::optional<std::int32_t> Channel(Real x) {
  // Clamping first turns 300 into 255 and -5 into 0, where the range check alone would reject
  // them. Comparisons with NaN are false, so it passes through the clamp and is caught by
  // RoundedOperand.
  return RoundedOperand(std::clamp(x, 0.0L, 255.0L), 0, 255);
}

// red + 256 green + 65536 blue. A NaN channel, left by an invalid
// operation, is error 317 rather than a black channel.
static Real PackedColour(Real red, Real green, Real blue) {
  const auto r = Channel(red);
  const auto g = Channel(green);
  const auto b = Channel(blue);
  if (!r || !g || !b) {
    SetError(kErrInvalidOperation);
    return kFailedResult;
  }
  // 255, 128 and 0 give 255 + 256 * 128 = 33023.
  return *r + 256.0L * *g + 65536.0L * *b;
}

static Real Substring(Real s, Real from, Real length) {
  const std::string text = FamilyString(s);
  const auto start =
      RoundToInt(from, 1, std::numeric_limits<std::int32_t>::max());
  const auto count =
      RoundToInt(length, 0, std::numeric_limits<std::int32_t>::max());
  // A start beyond the text ends here without an error; substr would throw for a position past the
  // end.
  if (!start || !count || static_cast<std::size_t>(*start) > text.size())
    return NewString("");
  // The start counts from 1, and substr cuts a count that runs too far: "abcdef" from 3 for 10
  // gives "cdef".
  return NewString(text.substr(*start - 1, *count));
}

// Writes `r` into the sub-code slot after `args` arguments.
static void PutResult(EvalFrame& f, std::int32_t args, Real r) {
  // A stopped evaluation already has its result, so the stack is left as it is. Otherwise sp drops
  // by the number of arguments and the result overwrites the sub-code, the lowest slot of the
  // call.
  if (f.stop_result) return;
  f.sp -= args;
  f.stack[f.sp] = r;
}

// The sub-code below `args` arguments; nullopt when the stack is short.
static std::optional<std::int32_t> SubCode(EvalFrame& f, std::int32_t args,
                                           Real& raw) {
  // The sub-code's slot must be 1 or higher, so a call with one argument needs sp of at least 2.
  if (f.sp <= args) {
    SetError(kErrSyntaxNameBlank);
    return std::nullopt;
  }
  // Handed back unrounded, so that a caller that finds no member can leave the slot's value
  // unchanged.
  raw = f.stack[f.sp - args];
  const auto code =
      RoundedOperand(raw, std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max());
  // No whole 32-bit number names no member: the sub-code stays in its slot.
  return code ? *code : kNoMember;
}

// Callers return straight after this and skip PutResult.
static void ComplexStop(EvalFrame& f, const char* name) {
  SetError(kErrNotForComplex, name);
  StopWith(f, kFailedResult);
}

}  // namespace kyv

void kyv::RunOneArgFamily(EvalFrame& f) {
  Real raw = 0;
  const auto sub = SubCode(f, 1, raw);
  if (!sub) return;
  if (f.complex) {
    // Guards the index into kOneArgNames; a sub-code outside 1 to 35 is reported as "function".
    const bool named = *sub >= 1 && *sub <= kLastOneArgSub;
    ComplexStop(f, named ? kOneArgNames[*sub] : "function");
    return;
  }
  bool known = false;
  Real r = OneArgNumeric(*sub, f.b, known);
  if (!known) r = OneArgOther(f, *sub, f.b, known);
  // With no member found, the argument is still dropped and the sub-code's own value stays on the
  // stack as the result.
  PutResult(f, 1, known ? r : raw);
}

void kyv::RunTwoArgFamily(EvalFrame& f) {
  Real raw = 0;
  const auto sub = SubCode(f, 2, raw);
  if (!sub) return;
  if (f.complex) {
    ComplexStop(f, TwoArgName(*sub));
    return;
  }
  // The two arguments come from f.a and f.b; the stack serves only for the sub-code and the
  // result.
  bool known = false;
  const Real r = TwoArgValue(f, *sub, f.a, f.b, known);
  PutResult(f, 2, known ? r : raw);
}

void kyv::RunThreeArgFamily(EvalFrame& f) {
  Real raw = 0;
  const auto sub = SubCode(f, 3, raw);
  if (!sub) return;
  // Only the last two arguments are in f.a and f.b, so the first is read from the stack, just
  // above the sub-code.
  const Real x = f.stack[f.sp - 2];
  // Unlike the smaller families, this one refuses only the random numbers and RGB outright in
  // complex mode.
  if (f.complex && *sub >= 3 && *sub <= 5) {
    ComplexStop(f, *sub == 4 ? "RGB" : *sub == 5 ? "RANDG" : "RANDOM");
    return;
  }
  if (f.complex && *sub == kSubConvertTemp) {
    if (!BalanceComplexStacks(f)) return;
    // The stacks are balanced first, so that the imaginary part read here belongs to the argument
    // on top. Only a non-zero one is refused.
    if (f.imag[f.sp] != 0) {
      ComplexStop(f, "ConvertTemp");
      return;
    }
  }
  // Starts as the sub-code's own value, which an unknown sub-code therefore leaves in its slot.
  Real r = raw;
  switch (*sub) {
    case 1:
      r = Substring(x, f.a, f.b);
      break;
    case 2:
      r = ConvertTemperature(x, f.a, f.b, f.routine_no);
      break;
    case 3:
    case 5: {
      const RandomKind kind =
          *sub == 3 ? RandomKind::Uniform : RandomKind::Normal;
      r = RememberedRandom(kind, x, f.a, f.b, f.eqn, f.routine_no);
      break;
    }
    case 4:
      r = PackedColour(x, f.a, f.b);
      break;
    default:
      break;
  }
  PutResult(f, 3, r);
  // Comes after PutResult, once sp points at the result.
  if (f.complex) AlignRealResult(f);
}

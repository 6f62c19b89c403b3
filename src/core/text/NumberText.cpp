// NumberText.cpp - formatting and parsing of number text. The digits come
// from std::to_chars and std::from_chars, which are exact, correctly rounded
// and independent of the C locale; the user's separators are applied here.
#include "core/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"
#include "platform/FpGuard.h"

namespace kyv {

// An Extended carries about 19 significant digits; a bound on the decimals
// keeps a damaged DecForm from asking for an absurd text.
static constexpr int kMaxDecimals = 255;
// From here on a value has more integer digits than an Extended holds, so
// its fixed-point text is written in scientific form instead.
static constexpr Real kFixedLimit = 1e18L;
// Values beyond the double range are shown as infinity.
static constexpr Real kDoubleRangeLow = 1.78e308L;
static constexpr Real kDoubleRangeHigh = 1.79e308L;
// Smaller magnitudes are shown as 0.
static constexpr Real kZeroBelow = -kNotSet;
static constexpr Real kFixedZeroBelow = 1e-199L;
// The Auto style switches to scientific text outside [1e-6, 1e6].
static constexpr Real kAutoSmall = 1e-6L;
static constexpr Real kAutoLarge = 1e6L;
static constexpr Real kChooseSmall = 1e-8L;
// A value this close above a whole number counts as whole.
static constexpr Real kWholeTolerance = 1e-10L;
// The rounded ln(10) of the digit-count rules; kept as they define which
// values land on a digit boundary.
static constexpr Real kLn10Auto = 2.3025L;
static constexpr Real kLn10Eng = 2.303L;
// Nudges log10 of an exact power of ten past its rounding error.
static constexpr Real kLog10Nudge = 1e-5L;
// Largest power of ten taken in one step; 10^4000 fits an Extended.
static constexpr std::int32_t kMaxPow10Step = 4000;
// Room for the sign, 18 integer digits or a 4-digit exponent, the point and
// kMaxDecimals decimals.
static constexpr std::size_t kCharsBuffer = 320;

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
static bool IsBlank(char c) { return c == ' '; }

static int ClampDecimals(int decimals) {
  return std::clamp(decimals, 0, kMaxDecimals);
}

static std::string ToChars(Real x, std::chars_format format, int precision) {
  char buffer[kCharsBuffer];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
  if (result.ec != std::errc()) return "???";
  return std::string(buffer, result.ptr);
}

// x * 10^k with the power built by repeated multiplication, in steps that
// stay inside the Extended range.
static Real ScaleByPow10(Real x, std::int32_t k) {
  while (k > kMaxPow10Step) {
    x *= IntPow(10.0L, kMaxPow10Step);
    k -= kMaxPow10Step;
  }
  while (k < -kMaxPow10Step) {
    x /= IntPow(10.0L, kMaxPow10Step);
    k += kMaxPow10Step;
  }
  return k >= 0 ? x * IntPow(10.0L, k) : x / IntPow(10.0L, -k);
}

// trunc(v) as an integer; `fallback` when v is not finite or too large.
// The callers pass a digit count derived from a logarithm, which is
// infinite only for a zero or infinite value; a number is still written
// then, with the `fallback` count.
static std::int32_t TruncOr(Real v, std::int32_t fallback) {
  const auto whole = RoundToInt32(std::trunc(v));
  return whole ? *whole : fallback;
}

// Mantissa with `decimals` decimals, "E", the sign and at least four
// exponent digits: 1.235E+0006. No point when `decimals` is 0.
static std::string ScientificText(Real x, int decimals) {
  if (x == 0) x = 0.0L;  // no "-0"
  const std::string raw =
      ToChars(x, std::chars_format::scientific, ClampDecimals(decimals));
  const std::size_t e = raw.find('e');
  if (e == std::string::npos || e + 2 >= raw.size()) return raw;
  std::string out = raw.substr(0, e);
  out += 'E';
  out += raw[e + 1];
  const std::string_view digits = std::string_view(raw).substr(e + 2);
  if (digits.size() < 4) out.append(4 - digits.size(), '0');
  out += digits;
  return out;
}

// Removes up to `count` leading "0" of the exponent digits, keeping one.
static void TrimExponentZeros(std::string& text, int count) {
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return;
  const std::size_t first = e + 2;  // past the sign
  for (; count > 0; --count) {
    if (first + 1 >= text.size() || text[first] != '0') return;
    text.erase(first, 1);
  }
}

static std::string FixedPointText(Real x, int decimals) {
  if (std::fabs(x) >= kFixedLimit) {
    std::string text = ScientificText(x, decimals);
    TrimExponentZeros(text, 2);
    return text;
  }
  if (x == 0) x = 0.0L;
  return ToChars(x, std::chars_format::fixed, ClampDecimals(decimals));
}

// Trailing "0" after a decimal point; exponents are left alone.
static void RemoveTrailingZeros(std::string& text) {
  if (text.find('.') == std::string::npos) return;
  if (text.find('E') != std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
}

static std::string InfinityText(Real x) {
  return x < 0 ? "-infinity" : "infinity";
}

// The user's decimal separator, digit grouping and the 255-character cut.
static std::string FinishNumberText(std::string text,
                                    DigitGrouping grouping) {
  const char separator = G().DecimalSeparator;
  if (separator != '.') {
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text[point] = separator;
  }
  if (grouping == DigitGrouping::Off)
    return CutText(text, kShortTextCapacity);
  return CutText(InsertThousandsSep(text), kShortTextCapacity);
}

// trunc(a - ln|x| / 2.3025): the decimals that leave `a` significant digits.
static std::int32_t AutoDecimals(std::int32_t sig_digits, Real magnitude) {
  return TruncOr(sig_digits - std::log(magnitude) / kLn10Auto, 0);
}

static std::string AutoText(Real x, std::int32_t sig_digits,
                            DigitGrouping grouping) {
  const DecForm chosen = ChooseAutoDecForm(sig_digits, x);
  std::string text;
  if (chosen.Style == DecStyle::FixedDecimal) {
    text = FixedPointText(x, chosen.Digits);
    if (chosen.Digits > 0) RemoveTrailingZeros(text);
  } else {
    text = ScientificText(x, chosen.Digits);
    TrimExponentZeros(text, 2);
  }
  // x - trunc(x) is never positive for a negative x, so those always count
  // as whole here.
  const bool whole = x - std::trunc(x) < kWholeTolerance;
  if (std::fabs(x) < kAutoLarge && whole &&
      chosen.Style == DecStyle::FixedDecimal) {
    RemoveTrailingZeros(text);
  }
  if (!text.empty() && text.back() == '.') text.pop_back();
  const Real magnitude = std::fabs(x);
  if (magnitude == kInfinity ||
      (magnitude >= kDoubleRangeLow && magnitude <= kDoubleRangeHigh)) {
    return InfinityText(x);
  }
  return FinishNumberText(std::move(text), grouping);
}

static std::string StrVarText(Real x) {
  const auto count = static_cast<std::int64_t>(G().StringTable.size());
  // A value that numbers no string shows as the table's text for a missing
  // entry, which number 0 gives.
  const auto n = RoundToInt(x, 0, count);
  return StringTableText(n ? static_cast<std::int32_t>(*n) : 0);
}

static std::string TwoDigits(int n) {
  KYV_GCC12_STRING_WARNINGS_OFF
  return (n < 10 ? "0" : "") + std::to_string(n);
  KYV_GCC12_STRING_WARNINGS_ON
}

// x in hours as h:mm or h:mm:ss; seconds are rounded and carry upwards.
static std::string TimeText(Real x, bool with_seconds) {
  std::string text;
  if (x < 0) {
    KYV_GCC12_STRING_WARNINGS_OFF
    text = "-";
    KYV_GCC12_STRING_WARNINGS_ON
    x = -x;
  }
  Real hours = std::trunc(x);
  int minutes = static_cast<int>(std::trunc((x - hours) * 60.0L));
  const Real seconds_left = (x - hours - minutes / 60.0L) * 3600.0L;
  int seconds = static_cast<int>(RoundExt(seconds_left));
  if (seconds >= 60) {
    seconds = 0;
    if (minutes == 59) {
      minutes = 0;
      hours += 1.0L;
    } else {
      ++minutes;
    }
  }
  if (seconds < 0) seconds = 0;
  text += FixedPointText(hours, 0);
  text += ':' + TwoDigits(minutes);
  if (with_seconds) text += ':' + TwoDigits(seconds);
  return text;
}

// Deletes the "0" that directly follow `marker` in `text`, keeping one
// exponent digit.
static void DeleteZerosAfter(std::string& text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return;
  const std::size_t first = at + marker.size();
  while (first + 1 < text.size() && text[first] == '0') text.erase(first, 1);
}

static std::string SigFigsText(Real x, std::int32_t d,
                               DigitGrouping grouping) {
  if (x == 0) {
    std::string text = "0";
    if (d > 1) text += '.' + std::string(static_cast<std::size_t>(d - 1), '0');
    return FinishNumberText(std::move(text), grouping);
  }
  if (std::fabs(x) == kInfinity) return InfinityText(x);
  const Real v = std::fabs(x);
  const std::int32_t e = TruncOr(std::log10(v) + kLog10Nudge, 0);
  const std::int32_t p = v >= 1 ? d - 1 : d;
  const std::int32_t shift = p - e;
  // u = round(v * 10^(p-e)) / 10^(p-e): v to d significant figures.
  const Real u = ScaleByPow10(RoundExt(ScaleByPow10(v, shift)), -shift);
  std::string text;
  if (u < kAutoSmall) {
    text = ScientificText(u, d - 1);
    DeleteZerosAfter(text, "E-");
  } else if (u >= kAutoLarge) {
    text = ScientificText(u, std::max(d - 1, 0));
    const std::size_t plus = text.find("E+");
    if (plus != std::string::npos) text.erase(plus + 1, 1);
    DeleteZerosAfter(text, "E");
  } else {
    text = FixedPointText(u, std::max(shift, 0));
  }
  KYV_GCC12_STRING_WARNINGS_OFF
  if (x < 0) text.insert(0, "-");
  KYV_GCC12_STRING_WARNINGS_ON
  return FinishNumberText(std::move(text), grouping);
}

static std::string FloatText(Real x, std::int32_t d) {
  std::string text = ScientificText(x, d);
  TrimExponentZeros(text, 2);
  return text;
}

static std::string FixedText(Real x, std::int32_t d) {
  if (std::fabs(x) < kFixedZeroBelow) x = 0;
  return FixedPointText(x, d);
}

// The exponent written after "E" in `text`; 0 when there is none.
static std::int32_t ExponentOf(std::string_view text) {
  const std::size_t e = text.find('E');
  if (e == std::string::npos || e + 1 >= text.size()) return 0;
  std::string_view digits = text.substr(e + 1);
  const bool negative = digits.front() == '-';
  if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return negative ? -value : value;
}

// Scientific text whose exponent is a multiple of 3.
static std::string EngText(Real x, std::int32_t d) {
  std::string text = FloatText(x, d);
  const std::int32_t g = ExponentOf(text);
  if (g % 3 == 0) return text;
  std::int32_t exponent = (g / 3) * 3;  // truncating, like g % 3
  Real m = ScaleByPow10(x, g % 3 - g);
  if (std::fabs(m) < 1) {
    m *= 1000.0L;
    exponent -= 3;
  }
  const Real magnitude_digits = RoundExt(std::log(std::fabs(m)) / kLn10Eng);
  const int decimals = std::max(d - TruncOr(magnitude_digits, 0), 0);
  return FixedPointText(m, decimals) + "E" + std::to_string(exponent);
}

// Shared ending of the fixed and scientific styles.
static std::string FinishStyled(Real x, std::string text,
                                DigitGrouping grouping) {
  if (std::fabs(x) >= kDoubleRangeLow) return InfinityText(x);
  return FinishNumberText(std::move(text), grouping);
}

// Removes group separators, makes the decimal separator ".", trims.
static std::string NormalizeNumberText(std::string_view text) {
  const Globals& g = G();
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != g.ThousandSeparator) out += c;
  }
  if (g.DecimalSeparator != '.') {
    const std::size_t at = out.find(g.DecimalSeparator);
    if (at != std::string::npos) out[at] = '.';
  }
  return std::string(TrimBlanksAndControls(out));
}

// Whether an unsigned number text that from_chars found out of range was too
// large (and not too small): the decimal exponent of its first significant
// digit is positive.
static bool IsTooLarge(std::string_view text) {
  const std::size_t e = text.find_first_of("Ee");
  const std::string_view mantissa = text.substr(0, e);
  std::int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    const bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    for (char c : digits) {
      exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000);
    }
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t lead = mantissa.find_first_of("123456789");
  if (lead == std::string_view::npos) return false;
  const auto lead_pos = static_cast<std::int64_t>(lead);
  const auto point_pos = static_cast<std::int64_t>(point);
  const std::int64_t place =
      lead < point ? point_pos - lead_pos - 1 : point_pos - lead_pos;
  return place + exponent > 0;
}

// Skips digits from `i`; returns how many.
static std::size_t SkipDigits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  return i - start;
}

inline constexpr std::size_t kExactWholeDigits = 18;

// [sign] digits [. digits] [(E|e) [sign] digits], at least one mantissa
// digit. Returns 0 and the value, or the 1-based position of the first
// character that does not fit (one past the end when the text stops short).
static std::int32_t ConvertNumber(std::string_view s, Real& value) {
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) ++i;
  const std::size_t start = i;
  std::size_t digits = SkipDigits(s, i);
  if (i < s.size() && s[i] == '.') {
    ++i;
    digits += SkipDigits(s, i);
  }
  if (digits == 0) return static_cast<std::int32_t>(i + 1);
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (SkipDigits(s, i) == 0) return static_cast<std::int32_t>(i + 1);
  }
  if (i < s.size()) return static_cast<std::int32_t>(i + 1);
  const std::string_view number = s.substr(start);
  Real magnitude = 0;
  // Whole numbers of up to 18 digits are exact in Real: read them without
  // the general reader, which a compile of thousands of equations feels.
  if (digits == number.size() && digits <= kExactWholeDigits) {
    std::uint64_t whole = 0;
    for (const char c : number)
      whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    magnitude = static_cast<Real>(whole);
    value = negative ? -magnitude : magnitude;
    return 0;
  }
  const auto result =
      std::from_chars(number.data(), number.data() + number.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // An overflow has no character at fault; the whole text is.
    if (IsTooLarge(number)) return 1;
    magnitude = 0;
  } else if (result.ec != std::errc()) {
    return 1;
  }
  value = negative ? -magnitude : magnitude;
  return 0;
}

// A field of hours:minutes:seconds: digits only.
static bool WholeField(std::string_view field, Real& value) {
  field = TrimBlanksAndControls(field);
  if (field.empty()) return false;
  if (!std::all_of(field.begin(), field.end(), IsDigit)) return false;
  const auto result =
      std::from_chars(field.data(), field.data() + field.size(), value);
  return result.ec == std::errc();
}

// h:m or h:m:s, a unit in brackets after it ignored. A sign before the
// hours applies to the whole time, so that "-0:15:00" reads back as -0.25.
static bool ParseTime(std::string_view s, Real& value) {
  s = s.substr(0, s.find('['));
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t colon = s.find(':', start);
    fields.push_back(s.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (fields.size() < 2 || fields.size() > 3) return false;
  std::string_view hours_text = TrimBlanksAndControls(fields[0]);
  const bool negative = !hours_text.empty() && hours_text.front() == '-';
  if (!hours_text.empty() && (negative || hours_text.front() == '+')) {
    hours_text.remove_prefix(1);
  }
  Real hours = 0;
  Real minutes = 0;
  Real seconds = 0;
  if (!WholeField(hours_text, hours) || !WholeField(fields[1], minutes)) {
    return false;
  }
  if (fields.size() == 3 && !WholeField(fields[2], seconds)) return false;
  const Real total = hours + minutes / 60.0L + seconds / 3600.0L;
  value = negative ? -total : total;
  return true;
}

static bool InModeRange(std::int32_t mode, Real v, Real lower, Real upper) {
  switch (mode) {
    case 1:
      return v > lower;
    case 2:
      return v >= lower;
    case 3:
    case 6:
      return lower <= v && v <= upper;
    case 4:
      return v <= upper;
    case 5:
      return lower < v && v < upper;
    case 65:
      return lower <= v && v < upper;
    default:
      return true;
  }
}

}  // namespace kyv

namespace kyv {

// The sentinels' texts, else nothing: the start of every value's text.
static std::optional<std::string> SentinelText(Real x) {
  if (std::isnan(x)) return "???";
  if (x >= kNoValue) return "infinity";
  if (x <= -kNoValue) return "-infinity";
  return std::nullopt;
}

// A value in the Auto style with `sig_digits` significant digits.
static std::string AutoValueText(Real x, std::int32_t sig_digits,
                                 DigitGrouping grouping) {
  if (auto text = SentinelText(x)) return *text;
  if (std::fabs(x) < kZeroBelow) x = 0;
  if (x == kNotSet) return "not defined";
  return AutoText(x, sig_digits, grouping);
}

}  // namespace kyv

std::string kyv::FormatValue(const DecForm& form, Real x,
                             DigitGrouping grouping) {
  if (form.Style == DecStyle::Auto)
    return AutoValueText(x, G().AutoSigDigits, grouping);
  if (auto text = SentinelText(x)) return *text;
  if (std::fabs(x) < kZeroBelow) x = 0;
  return CutText(FormatNumber(form, x, grouping), kShortTextCapacity);
}

std::string kyv::FormatValueNoSeparator(const DecForm& form, Real x) {
  return FormatValue(form, x, DigitGrouping::Off);
}

std::string kyv::AutoStyleText(Real value, int digits) {
  return AutoValueText(value, digits, DigitGrouping::Off);
}

std::string kyv::FormatNumber(const DecForm& form, Real x,
                              DigitGrouping grouping) {
  if (std::isnan(x)) return "???";
  if (std::isinf(x)) return InfinityText(x);
  const std::int32_t d = form.Digits;
  switch (form.Style) {
    case DecStyle::StrVar:
      return StrVarText(x);
    case DecStyle::TimeForm:
      return TimeText(x, /*with_seconds=*/d >= 2);
    case DecStyle::SigFigs:
      return SigFigsText(x, d, grouping);
    case DecStyle::FixedDecimal:
      return FinishStyled(x, FixedText(x, d), grouping);
    case DecStyle::FloatDecimal:
    case DecStyle::NoShow:
      return FinishStyled(x, FloatText(x, d), grouping);
    case DecStyle::EngDecimal:
      return FinishStyled(x, EngText(x, d), grouping);
    case DecStyle::Auto:
      return FormatValue(form, x, grouping);
  }
  // A style byte outside the enumeration (a damaged file).
  return FinishStyled(x, FloatText(x, d), grouping);
}

kyv::DecForm kyv::ChooseAutoDecForm(std::int32_t sig_digits, Real x) {
  const Real magnitude = std::fabs(x);
  if (x == 0) return {DecStyle::FixedDecimal, 2};
  if (magnitude < kAutoSmall) return {DecStyle::FloatDecimal, sig_digits - 1};
  std::int32_t d = AutoDecimals(sig_digits, magnitude);
  if (d > sig_digits || d < 0) {
    if (magnitude > IntPow(10.0L, sig_digits)) {
      d = 0;
    } else if (magnitude > IntPow(10.0L, sig_digits - 1)) {
      d = sig_digits;
    }
  }
  if (magnitude > kAutoLarge) return {DecStyle::FloatDecimal, sig_digits - 1};
  return {DecStyle::FixedDecimal, d};
}

kyv::DecForm kyv::ChooseDecForm(std::int32_t sig_digits, Real x) {
  const Real magnitude = std::fabs(x);
  if (x == 0) return {DecStyle::FixedDecimal, 2};
  if (magnitude < kChooseSmall) return {DecStyle::FloatDecimal, 3};
  std::int32_t d = AutoDecimals(sig_digits, magnitude);
  if (d >= 0 && d <= sig_digits) return {DecStyle::FixedDecimal, d};
  if (magnitude > IntPow(10.0L, sig_digits)) {
    d = 0;
  } else if (magnitude > IntPow(10.0L, sig_digits - 1)) {
    d = sig_digits;
  } else {
    d = sig_digits + 1;
  }
  return {DecStyle::FixedDecimal, d};
}

std::string kyv::InsertThousandsSep(std::string_view text) {
  const Globals& g = G();
  if (!g.FormatInfo.DoThousandsSeparator) return std::string(text);
  if (UpperAscii(text).find("INF") != std::string::npos) {
    return std::string(text);
  }
  // The integer part: the digits after an optional "-", which end at the
  // decimal separator, an "E" or the end of the text.
  const std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
  std::size_t end = start;
  while (end < text.size() && IsDigit(text[end])) ++end;
  std::string out(text.substr(0, start));
  for (std::size_t i = start; i < end; ++i) {
    if (i > start && (end - i) % 3 == 0) out += g.ThousandSeparator;
    out += text[i];
  }
  out += text.substr(end);
  if (!out.empty() && out.front() == g.ThousandSeparator) out.erase(0, 1);
  return out;
}

kyv::Real kyv::ParseNumberText(std::string_view text, std::int32_t& error_pos) {
  const std::string s = NormalizeNumberText(text);
  if (s.empty()) {
    error_pos = 1;
    return 0;
  }
  Real value = 0;
  error_pos = ConvertNumber(s, value);
  if (error_pos == 0) return value;
  // The conversion's error position stands when the time form fails too.
  if (s.find(':') != std::string::npos && ParseTime(s, value)) {
    error_pos = 0;
    return value;
  }
  return 0;
}

bool kyv::StrToExtended(std::string_view text, Real& value) {
  const Globals& g = G();
  std::string s;
  for (char c : TrimBlanksAndControls(text)) {
    if (c != g.ThousandSeparator && !IsBlank(c)) s += c;
  }
  if (!s.empty() && s.back() == g.DecimalSeparator) s += '0';
  const std::string upper = UpperAscii(s);
  if (upper.starts_with("INF")) {
    value = kInfinity;
    return true;
  }
  if (upper.starts_with("-INF")) {
    value = -kInfinity;
    return true;
  }
  std::int32_t error_pos = 0;
  const Real parsed = ParseNumberText(s, error_pos);
  if (error_pos != 0) {
    value = kNoValue;
    return false;
  }
  value = parsed;
  return true;
}

bool kyv::ReadEditValue(std::string_view text, std::int32_t mode, Real lower,
                        Real upper, Real& value) {
  std::int32_t error_pos = 0;
  const Real v = ParseNumberText(text.empty() ? " " : text, error_pos);
  const bool accepted =
      mode >= 0 && error_pos == 0 && InModeRange(mode, v, lower, upper);
  if (!accepted) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
    value = 0;
    return false;
  }
  value = v;
  return true;
}

std::string kyv::StripThousandSep(std::string_view text) {
  const char separator = G().ThousandSeparator;
  std::string out;
  for (char c : text) {
    if (c != separator) out += c;
  }
  return out;
}

bool kyv::ShortStrToInt(std::string_view text, std::int32_t& value) {
  value = 0;
  const std::string cleaned = G().FormatInfo.DoThousandsSeparator
                                  ? StripThousandSep(text)
                                  : std::string(text);
  std::string_view s = TrimBlanksAndControls(cleaned);
  // from_chars takes a "-" but no "+".
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  std::int32_t parsed = 0;
  const auto result = std::from_chars(s.data(), s.data() + s.size(), parsed);
  if (result.ec != std::errc() || result.ptr != s.data() + s.size()) {
    return false;
  }
  value = parsed;
  return true;
}

bool kyv::TryParseNumber(std::string_view text, Real& value) {
  std::int32_t error_pos = 0;
  const Real parsed = ParseNumberText(text, error_pos);
  if (error_pos != 0) return false;
  value = parsed;
  return true;
}

bool kyv::ParsePointNumber(std::string_view text, Real& value) {
  Real parsed = 0;
  if (text.empty() || ConvertNumber(text, parsed) != 0) return false;
  value = parsed;
  return true;
}

std::string kyv::TrimLeadingSpaces(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return std::string(text);
}

std::string kyv::TrimShortStr(std::string_view text, std::size_t capacity) {
  return CutText(TrimSpaces(text), capacity);
}

std::string kyv::DeleteSpaces(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (!IsBlank(c)) out += c;
  }
  return out;
}

std::string kyv::StripEnclosingBrackets(std::string_view text) {
  if (text.empty() || text.front() != '[') return std::string(text);
  if (text.size() < 2) return std::string();
  return std::string(text.substr(1, text.size() - 2));
}

bool kyv::StrToIntRounded(std::string_view text, std::int32_t& value) {
  value = 0;
  std::int32_t error_pos = 0;
  const Real parsed = ParseNumberText(text, error_pos);
  if (error_pos != 0) return false;
  const auto rounded = RoundToInt32(parsed);
  if (!rounded) return false;
  value = *rounded;
  return true;
}

std::string kyv::IntToShortStr(std::int64_t n, std::size_t capacity) {
  return CutText(std::to_string(n), capacity);
}

std::string kyv::IntToUStr(std::int64_t n) { return std::to_string(n); }

kyv::Real kyv::RoundExt(Real x) {
  if (!std::isfinite(x)) return x;
  const Real magnitude = std::fabs(x);
  // magnitude - trunc(magnitude) is exact: above 2^63 the value is whole.
  const Real whole = std::trunc(magnitude);
  const Real fraction = magnitude - whole;
  Real rounded = whole;
  if (fraction > 0.5L) rounded = whole + 1.0L;
  if (fraction == 0.5L && std::fmod(whole, 2.0L) != 0.0L) {
    rounded = whole + 1.0L;
  }
  return x < 0 ? -rounded : rounded;
}

kyv::Real kyv::IntToExt(std::int64_t n) { return static_cast<Real>(n); }

std::int32_t kyv::SignOfReal(Real x) { return x >= 0 ? 1 : -1; }

kyv::Real kyv::SignExt(Real x) { return x >= 0 ? 1.0L : -1.0L; }

bool kyv::ValidateExtended(Real& value) {
  FpGuard guard;
  // volatile: the sum is a probe and must really be computed.
  volatile Real probe = value;
  const Real sum = probe + 1.0L;
  if (!guard.Faulted() && !std::isnan(sum)) return true;
  value = 0.999L;
  return false;
}

kyv::Real kyv::IntPow(Real x, std::int32_t n) {
  Real result = 1.0L;
  if (n >= 0) {
    for (std::int32_t i = 0; i < n; ++i) result *= x;
    return result;
  }
  // Counting up avoids negating INT32_MIN.
  for (std::int32_t i = n; i < 0; ++i) result /= x;
  return result;
}

char kyv::StyleLetter(DecStyle style) {
  switch (style) {
    case DecStyle::FloatDecimal:
      return 'E';
    case DecStyle::FixedDecimal:
      return 'F';
    case DecStyle::NoShow:
      return 'N';
    case DecStyle::Auto:
      return 'A';
    case DecStyle::StrVar:
      return 'S';
    case DecStyle::EngDecimal:
      return 'G';
    case DecStyle::TimeForm:
      return 'T';
    case DecStyle::SigFigs:
      return 'D';
  }
  return 'E';
}

// NumberText.h - the one formatter of shown values and the one parser of
// typed numbers, with the user's decimal and digit-group separators. Never
// depends on the C locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// A value by its display format, with the Auto style and the sentinels
// ("infinity", "-infinity", "not defined", "???"); at most 255 characters.
std::string FormatValue(const DecForm& form, Real x);
// FormatValue with digit grouping off for this call.
std::string FormatValueNoSeparator(const DecForm& form, Real x);
// A value by a style other than Auto.
std::string FormatNumber(const DecForm& form, Real x);
// A value in the Auto style with `digits` significant digits, without
// digit grouping.
std::string AutoStyleText(Real value, int digits);

// The letter of a display style in stored texts (.VAR lines, lookup file
// headers, the exchange text): E F N A S G T D. SigFigs has no letter of
// its own in the .VAR format; "D" is one its readers leave alone.
char StyleLetter(DecStyle style);

// Automatic formats for `sig_digits` significant digits.
DecForm ChooseDecForm(std::int32_t sig_digits, Real x);
DecForm ChooseAutoDecForm(std::int32_t sig_digits, Real x);

// `text` with digit-group separators in its integer part (when grouping is
// on and the text holds no "INF").
std::string InsertThousandsSep(std::string_view text);

// The value of typed number text (also hours:minutes[:seconds]).
// `error_pos` is 0 when the whole text is a number, else the 1-based
// position of the first character that does not fit.
Real ParseNumberText(std::string_view text, std::int32_t& error_pos);

// Trimmed text, "INF" and "-INF" accepted; false (and the no-value
// sentinel) when the text is not a number.
[[nodiscard]] bool StrToExtended(std::string_view text, Real& value);

// An edit box's text checked against a range by `mode` (1 v > lower,
// 2 v >= lower, 3 and 6 lower <= v <= upper, 4 v <= upper, 5 lower < v <
// upper, 65 lower <= v < upper, others no test; mode < 0 rejects). A
// rejection plays the error sound and gives false and 0.
[[nodiscard]] bool ReadEditValue(std::string_view text, std::int32_t mode,
                                 Real lower, Real upper, Real& value);

std::string StripThousandSep(std::string_view text);
// Whole number of a text (group separators removed when grouping is on);
// false when the text is not a whole number.
[[nodiscard]] bool ShortStrToInt(std::string_view text, std::int32_t& value);
[[nodiscard]] bool TryParseNumber(std::string_view text, Real& value);
// A number of a data file: sign, digits with a decimal point, optional
// exponent, nothing else, whatever the user's separators; "inf", "nan" and
// hex are not numbers. `value` is left alone on false.
[[nodiscard]] bool ParsePointNumber(std::string_view text, Real& value);
std::string TrimLeadingSpaces(std::string_view text);
std::string TrimShortStr(std::string_view text, std::size_t capacity);
std::string DeleteSpaces(std::string_view text);
std::string StripEnclosingBrackets(std::string_view text);
[[nodiscard]] bool StrToIntRounded(std::string_view text, std::int32_t& value);
std::string IntToShortStr(std::int64_t n, std::size_t capacity);
std::string IntToUStr(std::int64_t n);
// Whole number of x: halves round to even, smaller fractions truncate,
// symmetric about 0.
Real RoundExt(Real x);
Real IntToExt(std::int64_t n);
std::int32_t SignOfReal(Real x);
Real SignExt(Real x);
// Adds 1 to `value` under a floating-point guard; on a fault the value
// becomes 0.999 and the result is false.
[[nodiscard]] bool ValidateExtended(Real& value);
Real IntPow(Real x, std::int32_t n);

}  // namespace kyv

// UnitPowerText.cpp - reading and writing the powers of unit texts.
#include "units/UnitPowerText.h"

#include <charconv>

#include "core/model/SettingsArea.h"
#include "core/text/NumberText.h"

namespace kyv {

// Reads and writes the exponent numbers of unit texts in one form whatever the user's settings:
// reading checks the whole text by hand before it converts anything, and writing formats through
// the shared number routine and then puts the point back.
static bool UnitPowerTextIsDigit(char c) { return c >= '0' && c <= '9'; }

static std::size_t SkipDigits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && UnitPowerTextIsDigit(s[i])) ++i;
  return i - start;
}

static std::int32_t Position(std::size_t i) {
  return static_cast<std::int32_t>(i + 1);
}

}  // namespace kyv

std::int32_t kyv::ReadUnitPower(std::string_view text, Real& value) {
  // Cleared first, so a return with a position leaves 0 in `value`.
  value = 0.0L;
  std::string s(text);
  if (SettingsState().DecimalSeparator == ',') {
    for (char& c : s) {
      if (c == ',') c = '.';
    }
  }
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const std::size_t start = i;
  std::size_t digits = SkipDigits(s, i);
  if (i < s.size() && s[i] == '.') {
    ++i;
    digits += SkipDigits(s, i);
  }
  if (digits == 0) return Position(i);
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (SkipDigits(s, i) == 0) return Position(i);
  }
  if (i < s.size()) return Position(i);
  Real magnitude = 0.0L;
  // from_chars takes no leading plus, so the conversion starts after the sign and the sign is put
  // back below: "-0.5" converts 0.5 and gives -0.5.
  const auto result =
      std::from_chars(s.data() + start, s.data() + s.size(), magnitude);
  // Well-formed digits can still be out of range for Real.
  if (result.ec != std::errc()) return 1;
  value = s[0] == '-' ? -magnitude : magnitude;
  return 0;
}

std::string kyv::WriteUnitPower(const DecForm& form, Real x) {
  std::string text = FormatValueNoSeparator(form, x);
  const char separator = SettingsState().DecimalSeparator;
  if (separator == '.') return text;
  for (char& c : text) {
    if (c == separator) c = '.';
  }
  return text;
}

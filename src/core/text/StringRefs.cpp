// StringRefs.cpp - references into the document's list of long texts.
#include "core/text/StringRefs.h"

#include <charconv>
#include <cstdint>

#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/text/TextRoutines.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"

namespace kyv {

// Swaps a text for a short marker and back, with the document's LongStringList as shared state. A
// marker holds a position, not the text, so it stays right only while entries keep their places;
// new texts go at the end.
inline constexpr std::string_view kRefPrefix = "@@";

void MakeStringRef(std::string_view text, std::string& ref) {
  const std::string_view trimmed = TrimBlanksAndControls(text);
  if (trimmed.empty()) return;
  auto& list = DocumentState().LongStringList;
  std::size_t n = 0;
  while (n < list.size() && !EqualsNoCase(Utf16ToCp1252(list[n]), trimmed))
    ++n;
  // With three entries and no match, n is 3, and the appended text gets "@@4".
  if (n == list.size()) list.push_back(Cp1252ToUtf16(trimmed));
  ref = std::string(kRefPrefix) + std::to_string(n + 1);
}

static bool StringRefsIsDigit(char c) { return c >= '0' && c <= '9'; }

std::string ResolveStringRef(std::string_view text) {
  if (!text.starts_with(kRefPrefix)) return std::string(text);
  std::string_view number = text.substr(kRefPrefix.size());
  // "@@12]" reads as 12, but a decimal separator stays and fails the whole-number check below.
  if (!number.empty() && !StringRefsIsDigit(number.back()) &&
      number.back() != SettingsState().DecimalSeparator)
    number.remove_suffix(1);
  std::int64_t n = 0;
  const auto [end, ec] =
      std::from_chars(number.data(), number.data() + number.size(), n);
  if (ec != std::errc() || end != number.data() + number.size())
    return std::string(text);
  const auto& list = DocumentState().LongStringList;
  // from_chars accepts a minus sign, so "@@-1" is turned away here.
  if (n < 1 || n > static_cast<std::int64_t>(list.size()))
    return std::string(text);
  return Utf16ToCp1252(list[static_cast<std::size_t>(n - 1)]);
}

}  // namespace kyv

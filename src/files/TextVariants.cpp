// TextVariants.cpp - lines and variable names of the text document files.
#include "files/TextVariants.h"

#include <algorithm>
#include <cctype>

#include "platform/Cp1252.h"

namespace kyv {

// Cuts the bytes of a text file into lines and tests the names found on variable lines. The two
// public functions share no state and can be called independently. The name test works on single
// bytes, so it accepts ASCII only.
constexpr std::string_view kTextVariantsByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kTextVariantsNameCapacity = 30;

static bool IsPrintableAscii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > ' ' && b < 127;
  });
}

static bool TextVariantsIsLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  // The range test comes first so that no locale can make a letter of a 1252 byte above 127.
  return b < 128 && std::isalpha(b);
}

// Takes the decimal digits at the front of `text`; false when there are
// none.
static bool TakeDigits(std::string_view& text) {
  const auto digits = static_cast<std::size_t>(std::distance(
      text.begin(), std::ranges::find_if_not(
                        text, [](char c) { return c >= '0' && c <= '9'; })));
  text.remove_prefix(digits);
  return digits > 0;
}

// Peels the name from the front: "@12\3.X" loses "@", "12", "\", "3" and ".", leaving "X".
// Something must remain, as the printable test alone would accept an empty rest.
static bool IsModuleCopyName(std::string_view name) {
  if (!name.starts_with('@')) return false;
  name.remove_prefix(1);
  if (!TakeDigits(name) || !name.starts_with('\\')) return false;
  name.remove_prefix(1);
  if (!TakeDigits(name) || !name.starts_with('.')) return false;
  name.remove_prefix(1);
  return !name.empty() && IsPrintableAscii(name);
}

std::vector<std::string> TextFileLines(std::string_view bytes) {
  std::string decoded;
  if (bytes.starts_with(kTextVariantsByteOrderMark)) {
    bytes.remove_prefix(kTextVariantsByteOrderMark.size());
    if (IsValidUtf8(bytes)) {
      decoded = Utf8ToCp1252(bytes);
      // The view now points into `decoded`, which therefore has to outlive the loop below.
      bytes = decoded;
    }
  }
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      line.push_back(c);
      continue;
    }
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    // A moved-from string has no specified content, so it is cleared before the next line is
    // collected.
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

bool IsStoredVariableName(std::string_view name) {
  if (name.empty() || name.size() > kTextVariantsNameCapacity) return false;
  // Tested first because "@" is no letter and would fail the plain rule.
  if (IsModuleCopyName(name)) return true;
  return TextVariantsIsLetter(name.front()) && IsPrintableAscii(name);
}

}  // namespace kyv

// UnitsText.cpp - units as they are shown.
#include "core/text/UnitsText.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"

namespace kyv {

static constexpr char kUnaryMinusByte = '\xC0';

static void ReplaceAll(std::string& s, std::string_view from,
                       std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos;
       at = s.find(from, at + to.size())) {
    KYV_GCC12_STRING_WARNINGS_OFF
    s.replace(at, from.size(), to);
    KYV_GCC12_STRING_WARNINGS_ON
  }
}

// Inserts the "^" of exponents: a letter followed by a digit or by "-" and
// a digit, where the digit is followed by "-", a digit, " " or "]".
static void InsertExponentMarks(std::string& text) {
  const std::size_t initial = text.size();
  static constexpr std::string_view kExponentChars = "-0123456789";
  for (std::size_t i = 0; i + 1 < initial && i + 1 < text.size(); ++i) {
    const char a = UpperAscii(text[i]);
    const char b = text[i + 1];
    const char raw_c = i + 2 < text.size() ? text[i + 2] : '\0';
    const char c = raw_c == ' ' || raw_c == ']' ? '9' : raw_c;
    if (a < 'A' || a > 'Z') continue;
    if (kExponentChars.find(b) == std::string_view::npos) continue;
    if (c == '\0' || kExponentChars.find(c) == std::string_view::npos) continue;
    if (b == '-' && (raw_c < '0' || raw_c > '9')) continue;
    text.insert(i + 1, 1, '^');
  }
}

// The first `word` found without regard to case becomes the Symbol-font
// letter `letter`.
static void SymbolLetterForWord(std::string& text, std::string_view word,
                                char letter) {
  const std::size_t at = UpperAscii(text).find(word);
  if (at == std::string::npos) return;
  text.replace(at, word.size(),
               std::string{kUnitsSymbolOn, letter, kUnitsSymbolOff});
}

}  // namespace kyv

std::string kyv::UnitsRunText(std::string text) {
  ReplaceAll(text, "**", "^");
  std::replace(text.begin(), text.end(), kUnaryMinusByte, '-');
  InsertExponentMarks(text);
  SymbolLetterForWord(text, "OHM", 'W');
  SymbolLetterForWord(text, "DELTA", 'D');
  return text;
}

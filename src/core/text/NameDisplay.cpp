// NameDisplay.cpp - Greek letters, accent codes, primes and module prefixes
// of displayed variable names, and their width.
#include "core/text/NameDisplay.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/text/NumberText.h"
#include "core/text/ScreenFontMetrics.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// A Greek letter by its place in the Symbol font: entry n shows in the
// letter n of the Latin alphabet (A = 1). An empty name has no Greek form.
struct GreekLetter {
  std::string_view name;
  bool has_capital;  // the capital differs from the Latin one
};

// A name whose initial is not the letter that shows it.
struct GreekException {
  std::string_view name;
  int entry;
};

// A display code in a name and what it becomes.
struct DisplayCode {
  std::string_view code;  // upper case
  std::string_view draw;
};

}  // namespace

// Entry 0 is unused; 15 (O), 16 (P), 22 (V) and 27 have no Greek name, so
// PI in particular stays as it is.
static constexpr int kNumGreekEntries = 27;
static constexpr std::array<GreekLetter, kNumGreekEntries + 1> kGreek = {{
    {"", false},      {"ALPHA", false},   {"BETA", false},  {"CHI", false},
    {"DELTA", true},  {"EPSILON", false}, {"PHI", true},    {"GAMMA", true},
    {"ETA", false},   {"IOTA", false},    {"JTHETA", true}, {"KAPPA", false},
    {"LAMBDA", true}, {"MU", false},      {"NU", false},    {"", false},
    {"", false},      {"THETA", true},    {"RHO", false},   {"SIGMA", true},
    {"TAU", false},   {"UPSILON", false}, {"", false},      {"OMEGA", true},
    {"XI", true},     {"PSI", true},      {"ZETA", false},  {"", false},
}};

// Names whose initial is not the letter that shows them.
static constexpr std::array<GreekException, 5> kGreekExceptions = {{
    {"ETA", 8},
    {"OMEGA", 23},
    {"PHI", 6},
    {"PSI", 25},
    {"THETA", 17},
}};

// Unicode of the Symbol font's letters A..Z and a..z (its published
// encoding: J is the theta symbol, V the final sigma, j the phi symbol, v
// the pi symbol).
static constexpr std::array<char32_t, 26> kSymbolCapitals = {
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
    0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
    0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
static constexpr std::array<char32_t, 26> kSymbolSmall = {
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
    0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
    0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};
// The Symbol font's signs above 127 that texts use, with their Unicode
// characters (Adobe's published Symbol encoding): the typesetter's
// infinity, partial, ellipsis and integral, and the signs a plot text
// offers.
struct SymbolSign {
  unsigned char code;
  char32_t unicode;
};
static constexpr std::array<SymbolSign, 22> kSymbolSigns = {{
    {0xA3, 0x2264},  // less or equal
    {0xA5, 0x221E},  // infinity
    {0xA8, 0x2666},  // diamond
    {0xAB, 0x2194},  // left-right arrow
    {0xAC, 0x2190},  // left arrow
    {0xAD, 0x2191},  // up arrow
    {0xAE, 0x2192},  // right arrow
    {0xAF, 0x2193},  // down arrow
    {0xB0, 0x00B0},  // degree
    {0xB1, 0x00B1},  // plus-minus
    {0xB3, 0x2265},  // greater or equal
    {0xB6, 0x2202},  // partial differential
    {0xB7, 0x2022},  // bullet
    {0xB9, 0x2260},  // not equal
    {0xBB, 0x2248},  // almost equal
    {0xBC, 0x2026},  // ellipsis
    {0xD0, 0x2220},  // angle
    {0xD5, 0x220F},  // product
    {0xDB, 0x21D4},  // double left-right arrow
    {0xDE, 0x21D2},  // double right arrow
    {0xE5, 0x2211},  // summation
    {0xF2, 0x222B},  // integral
}};

// Tested in this order at the start of the suffix; the first match counts.
static constexpr std::array<DisplayCode, 7> kAccents = {{
    {"_DOT", kDrawDot},
    {"|STAR", kDrawStar},
    {"_DDOT", kDrawDoubleDot},
    {"|PLUS", kDrawPlus},
    {"_BAR", kDrawOverbar},
    {"_TILDE", kDrawTilde},
    {"_HAT", kDrawHat},
}};
static constexpr DisplayCode kMinusCode = {"|MINUS", kDrawMinus};

static constexpr std::string_view kInfinityCode = "_INFINITY";
static constexpr std::string_view kDeltaName = "DELTA";

static constexpr std::array<DisplayCode, 3> kPrimes = {{
    {"_PRIME", "'"},
    {"_DPRIME", "''"},
    {"_TPRIME", "'''"},
}};

static std::size_t Capacity(int max_len) {
  return max_len < 0 ? 0 : static_cast<std::size_t>(max_len);
}

static bool NameDisplayIsDelimiter(char c) {
  return SettingsState().DelimiterChars.find(c) != std::string::npos;
}

static bool NameDisplayStartsWithUpper(std::string_view text,
                                       std::string_view code) {
  return text.size() >= code.size() &&
         EqualsNoCase(text.substr(0, code.size()), code);
}

// A code at the start of `suffix` stands alone when the suffix ends after
// it or goes on with a delimiter, "_" or "|".
static bool ReplaceLeadingCode(std::string& suffix, const DisplayCode& c) {
  if (!NameDisplayStartsWithUpper(suffix, c.code)) return false;
  const std::size_t len = c.code.size();
  if (suffix.size() > len) {
    const char next = suffix[len];
    if (next != '_' && next != '|' && !NameDisplayIsDelimiter(next))
      return false;
  }
  suffix = std::string(c.draw) + suffix.substr(len);
  return true;
}

static void ReplaceDisplayCodes(std::string& suffix) {
  const std::size_t inf = UpperAscii(suffix).find(kInfinityCode);
  if (inf != std::string::npos)
    suffix.replace(inf, kInfinityCode.size(),
                   std::string{'_', kSymbolInfinity});
  for (const DisplayCode& accent : kAccents) {
    if (ReplaceLeadingCode(suffix, accent)) break;
  }
  ReplaceLeadingCode(suffix, kMinusCode);
}

// Splits `name` into the base and its suffix: from the first "_", or from a
// "|" that comes before it.
static std::string SplitSuffix(std::string& name, std::size_t cap) {
  const std::size_t underscore = name.find('_');
  const std::size_t bar = name.find('|');
  const std::size_t at =
      bar != std::string::npos &&
              (underscore == std::string::npos || bar < underscore)
          ? bar
          : underscore;
  if (at == std::string::npos) return {};
  std::string suffix = name.substr(at);
  name = CutText(std::string_view(name).substr(0, at), cap);
  return suffix;
}

static int GreekEntry(std::string_view base) {
  for (const GreekException& e : kGreekExceptions) {
    if (base == e.name) return e.entry;
  }
  if (base.empty() || base.front() < 'A' || base.front() > 'Z') return 0;
  return base.front() - 'A' + 1;
}

// The Symbol-font letter of a Greek name, or 0 when `name` is none.
static char GreekLetterOf(std::string_view name) {
  const std::string_view trimmed = TrimBlanksAndControls(name);
  const std::string base = UpperAscii(trimmed);
  const int entry = GreekEntry(base);
  if (entry < 1 || entry > kNumGreekEntries) return 0;
  const GreekLetter& letter = kGreek[entry];
  if (letter.name.empty() || base != letter.name) return 0;
  const bool capital = letter.has_capital && trimmed == letter.name;
  return static_cast<char>(entry + (capital ? 'A' : 'a') - 1);
}

// Characters a name takes on the screen when subscripts are shown: a "_"
// outside quotes takes none, and after it ".", "@", "\" or "_" and the
// character that follows take none either.
static int ShownCharCount(std::string_view name) {
  if (name.empty()) return 0;
  int count = 1;
  bool in_quotes = name.front() == '\'';
  std::size_t i = 1;
  while (i < name.size()) {
    const char c = name[i];
    if (c == '_' && !in_quotes) {
      const bool skips_code =
          i + 1 < name.size() && (name[i + 1] == '.' || name[i + 1] == '@' ||
                                  name[i + 1] == '\\' || name[i + 1] == '_');
      i += skips_code ? 3 : 1;
      continue;
    }
    if (c == '\'') in_quotes = !in_quotes;
    ++count;
    ++i;
  }
  return count;
}

}  // namespace kyv

char32_t kyv::SymbolCharToUnicode(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return kSymbolCapitals[c - 'A'];
  if (c >= 'a' && c <= 'z') return kSymbolSmall[c - 'a'];
  for (const SymbolSign& sign : kSymbolSigns)
    if (sign.code == c) return sign.unicode;
  return 0;
}

void kyv::FormatVarName(std::string& Name, int MaxLen, bool& IsGreek) {
  IsGreek = false;
  if (!SettingsState().FormatInfo.ShowSubscripts) return;
  const std::size_t cap = Capacity(MaxLen);
  const std::size_t underscore = Name.find('_');
  std::string suffix;
  // DELTAT shows as the letter and "_@T"; DELTA_x takes the normal path.
  if (NameDisplayStartsWithUpper(Name, kDeltaName) &&
      underscore != kDeltaName.size()) {
    suffix = std::string(kDrawAfterDelta) + Name.substr(kDeltaName.size());
    Name.resize(kDeltaName.size());
  } else {
    suffix = SplitSuffix(Name, cap);
    ReplaceDisplayCodes(suffix);
  }
  const std::string_view trimmed = TrimBlanksAndControls(Name);
  if (!trimmed.empty() && trimmed.front() == kSymbolInfinity) {
    IsGreek = true;
    Name += suffix;
    return;
  }
  const char letter = GreekLetterOf(Name);
  if (letter != 0) {
    IsGreek = true;
    Name = std::string(1, letter);
  }
  Name = CutText(Name + suffix, cap);
}

void kyv::FormatVarNameStr(std::string& Name, bool& IsGreek) {
  FormatVarName(Name, static_cast<int>(kShortTextCapacity), IsGreek);
}

int kyv::VarNameWidth(std::string_view Name, const ScreenFontMetrics& metrics) {
  const int chars = SettingsState().FormatInfo.ShowSubscripts
                        ? ShownCharCount(Name)
                        : static_cast<int>(Name.size());
  return chars * metrics.AvgCharWidth();
}

void kyv::PrimeSuffixesToQuotes(std::string& Name, int MaxLen) {
  for (const DisplayCode& prime : kPrimes) {
    const std::size_t at = UpperAscii(Name).find(prime.code);
    if (at == std::string::npos) continue;
    const std::size_t end = at + prime.code.size();
    if (end < Name.size()) {
      const char next = Name[end];
      const bool ends_code =
          next != '[' && (next == '_' || NameDisplayIsDelimiter(next));
      if (!ends_code) continue;
    }
    Name.replace(at, prime.code.size(), prime.draw);
    Name = CutText(Name, Capacity(MaxLen));
  }
}

void kyv::ExpandModuleVarName(std::string_view Name, std::string& Display) {
  Display = CutText(Name, kNameCapacity);
  if (Name.empty() || Name.front() != '@') return;
  const std::string_view rest = Name.substr(1);
  const std::size_t slash = rest.find('\\');
  if (slash == std::string_view::npos) return;
  const std::string_view number = rest.substr(0, slash);
  std::string label(number);
  std::int32_t block_no = 0;
  const auto& blocks = DocumentState().BlockList;
  if (ShortStrToInt(number, block_no) && block_no >= 0 &&
      static_cast<std::size_t>(block_no) < blocks.size() &&
      blocks[block_no] != nullptr) {
    label = blocks[block_no]->Name;
  }
  std::string tail(rest.substr(slash));
  const std::size_t dot = tail.find('.');
  if (dot != std::string::npos) tail.replace(dot, 1, ": ");
  Display = CutText(label + tail, kNameCapacity);
}

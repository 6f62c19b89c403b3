// LatexNames.cpp - names and symbols to LaTeX.
#include "typeset/latex/LatexNames.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/text/TextRoutines.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexText.h"

namespace kyv {

// The passes rescan from the start after each change; these bounds keep
// them finite whatever the text holds.
static constexpr int kMaxExponentLetters = 26;
static constexpr std::string_view kSubscriptEnds = " =+-*/^(){},:;\xC0\r\"\\";

static bool LatexNamesHolds(std::string_view set, char c) {
  return set.find(c) != std::string_view::npos;
}

// The passes put this on both sides of what they write: nothing in an equation, which is in math
// mode already, and a dollar in comment text.
static std::string_view MathDelimiter(bool math_mode) {
  return math_mode ? std::string_view() : std::string_view("$");
}

bool IsNameEndAt(const LatexReportContext& ctx, std::string_view pattern,
                 std::string_view text, std::size_t pos) {
  // The end of the text ends a name as well. A "[" does not, even where DelimiterChars holds it.
  const std::size_t after = pos + pattern.size();
  if (after >= text.size()) return true;
  return text[after] != '[' && LatexNamesHolds(ctx.DelimiterChars, text[after]);
}

// Replaces the first `suffix` when it ends a name; true when it did.
static bool ReplaceFirstPrime(const LatexReportContext& ctx, std::string& text,
                              std::string_view suffix, std::string_view prime) {
  const std::size_t p = FindNoCase(text, suffix);
  if (p == std::string::npos || !IsNameEndAt(ctx, suffix, text, p))
    return false;
  std::string out;
  out.reserve(text.size() + prime.size());
  out.append(text, 0, p);
  out.append(prime);
  out.append(text, p + suffix.size());
  text = std::move(out);
  return true;
}

void ReplacePrimes(const LatexReportContext& ctx, std::string& text) {
  // Each change takes out an underscore and the letters behind it, so the loop runs out of
  // matches. The suffixes cannot be mixed up, because in "_DPRIME" the underscore is followed by D
  // and "_PRIME" is not found there.
  for (;;) {
    bool changed = ReplaceFirstPrime(ctx, text, "_PRIME", "'");
    changed |= ReplaceFirstPrime(ctx, text, "_DPRIME", "''");
    changed |= ReplaceFirstPrime(ctx, text, "_TPRIME", "'''");
    if (!changed) return;
  }
}

// Blanks go first and then one CR; blanks in front of that CR stay.
void TrimTrailing(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

// An "E" at `p` is an exponent when one or more characters stand between
// it and the previous name delimiter and all of them are digits.
static bool IsExponentMarker(const LatexReportContext& ctx,
                             std::string_view text, std::size_t p) {
  // In "2E5" the walk back finds the digit 2 and the answer is true. In "x2E5" it also meets the
  // x, so the E is part of a name. An E right behind a delimiter has no number in front of it.
  if (p == 0) return false;
  std::size_t start = p;
  while (start > 0 && !LatexNamesHolds(ctx.NameDelimiters, text[start - 1]))
    --start;
  if (start == p) return false;
  for (std::size_t i = start; i < p; ++i)
    if (!LatexNamesHolds(ctx.DigitChars, text[i])) return false;
  return true;
}

// The exponent text after an "E" at `p`: a sign or digit, then digits.
static std::size_t ExponentLength(const LatexReportContext& ctx,
                                  std::string_view text, std::size_t p) {
  std::size_t n = 0;
  // A sign counts in the first place alone: for "E-5+x" the length is 2 and the plus ends the
  // exponent.
  for (std::size_t i = p + 1; i < text.size(); ++i, ++n) {
    const char c = text[i];
    const bool sign = n == 0 && (c == '+' || c == '-');
    if (!sign && !LatexNamesHolds(ctx.DigitChars, c)) break;
  }
  return n;
}

static std::string TrimExponent(std::string e) {
  // "+05" becomes "5" and "-05" becomes "-5"; one leading zero is taken off, not a whole run of
  // them.
  for (int k = 0; k < 2 && !e.empty() && e.front() == '+'; ++k) e.erase(0, 1);
  if (e.size() >= 2 && e[0] == '-' && e[1] == '0') e.erase(1, 1);
  if (!e.empty() && e.front() == '0') e.erase(0, 1);
  return e;
}

void ExponentToLatex(const LatexReportContext& ctx, std::string& text,
                     bool box_mode) {
  if (text.size() < 2) return;
  std::string letters;  // the E letters hidden behind markers, in order
  // Each round deals with the first E still visible, either hiding it behind a marker or writing
  // it as a power, so the search gets past it. The e of a "\times" just written is found next and
  // hidden too, because letters stand in front of it. The bound counts such letters as well.
  for (int k = 0; k < kMaxExponentLetters; ++k) {
    const std::size_t p = text.find_first_of("Ee");
    if (p == std::string::npos) break;
    if (!IsExponentMarker(ctx, text, p)) {
      letters += text[p];
      text[p] = kLatexPending;
      continue;
    }
    const std::size_t n = ExponentLength(ctx, text, p);
    const std::string e = TrimExponent(text.substr(p + 1, n));
    // In an equation "1E5" becomes "1\times 10^{5}", and in box mode "1\mbox{E5}".
    text.replace(p, n + 1,
                 box_mode ? "\\mbox{E" + e + "}" : "\\times 10^{" + e + "}");
  }
  std::size_t next = 0;
  // The letters were hidden from left to right, so putting them back in that order gives each
  // place its own case again.
  for (char& c : text) {
    if (c != kLatexPending) continue;
    c = next < letters.size() ? letters[next++] : 'E';
  }
}

void ReplaceAring(std::string& text, bool math_mode) {
  // \aa is a command of text mode, so inside math it needs an \mbox.
  ReplaceAllAnsi("\xE5", math_mode ? "\\mbox{\\aa}" : "\\aa", text);
}

namespace {
struct GreekSlot {
  std::string_view name;  // upper case; empty slots match nothing
  bool has_upper;         // LaTeX has a capital form of the letter
};
}  // namespace

// In the letter order of the Symbol font.
static constexpr std::array<GreekSlot, 26> kGreekSlots{{
    {"ALPHA", false},   {"BETA", false},   {"CHI", false},   {"DELTA", true},
    {"EPSILON", false}, {"PHI", true},     {"GAMMA", true},  {"ETA", false},
    {"IOTA", false},    {"JTHETA", false}, {"KAPPA", false}, {"LAMBDA", true},
    {"MU", false},      {"NU", false},     {"PI", false},    {"", false},
    {"THETA", true},    {"RHO", false},    {"SIGMA", true},  {"TAU", false},
    {"UPSILON", false}, {"", false},       {"OMEGA", true},  {"XI", true},
    {"PSI", true},      {"ZETA", false},
}};

bool IsGreekName(std::string_view name) {
  // Equal length together with a hit at position 0 means equality without regard to case. Empty
  // slots are ruled out first, so an empty name is not Greek.
  return std::ranges::any_of(kGreekSlots, [&](const GreekSlot& slot) {
    return !slot.name.empty() && slot.name.size() == name.size() &&
           FindNoCase(name, slot.name) == 0;
  });
}

// The letter's name after its backslash, with a marker behind the first
// letter so that the slot's search does not find it again.
static std::string GreekLetter(const GreekSlot& slot, std::string_view found) {
  // The capital form needs the whole name typed in capitals: "DELTA" gives "\Delta" but "Delta"
  // gives "\delta". "ALPHA" gives "\alpha", as its slot has no capital form.
  const bool capital = slot.has_upper && found == slot.name;
  std::string letter = LowerAscii(slot.name);
  if (capital) letter[0] = slot.name[0];
  letter.insert(1, 1, kLatexPending);
  return letter;
}

static void ReplaceGreekSlot(const LatexReportContext& ctx, std::string& text,
                             const GreekSlot& slot, bool math_mode) {
  // Underscore, backslash and bar bound a Greek name in addition to the usual delimiters, so alpha
  // is found in "alpha_1".
  const std::string bounds = ctx.NameDelimiters + "_\\|";
  const std::string_view d = MathDelimiter(math_mode);
  const bool is_delta = slot.name == "DELTA";
  for (;;) {
    const std::size_t p = FindNoCase(text, slot.name);
    if (p == std::string::npos) break;
    std::size_t end = p + slot.name.size();
    // Without this test ETA would be found inside "beta" and "theta".
    const bool starts = p == 0 || LatexNamesHolds(bounds, text[p - 1]);
    const bool ends = end >= text.size() || LatexNamesHolds(bounds, text[end]);
    if (!starts || (!ends && !is_delta)) {
      // The marker splits the word, so the next search does not stop at the same place again.
      text.insert(p + 1, 1, kLatexPending);
      continue;
    }
    const std::string letter =
        GreekLetter(slot, std::string_view(text).substr(p, slot.name.size()));
    std::string group;
    if (is_delta) {
      // The rest of the name goes into the group with the letter. The
      // group is kept whole: cutting it would lose its closing brace.
      while (end < text.size() && !LatexNamesHolds(bounds, text[end])) ++end;
      // "DELTAT" becomes "{\Delta T}": `end` has moved past the T, and the blank keeps the T out
      // of the command's name.
      group = std::string(d) + "{\\" + letter + " " +
              text.substr(p + slot.name.size(), end - p - slot.name.size()) +
              "}" + std::string(d);
    } else {
      group = std::string(d) + "\\" + letter + std::string(d);
    }
    text.replace(p, end - p, group);
  }
  // Markers go once the slot is finished, so the search for the next slot sees whole words.
  std::erase(text, kLatexPending);
}

void GreekToLatex(const LatexReportContext& ctx, std::string& text,
                  bool math_mode) {
  // GAMMA_ is the name of the gamma function: it loses its underscore.
  const std::size_t g = FindNoCase(text, "GAMMA_");
  if (g != std::string::npos &&
      (text.size() == 6 || (text.size() > 6 && LatexNamesHolds("( ", text[6]))))
    text.erase(g + 5, 1);
  for (const GreekSlot& slot : kGreekSlots)
    if (!slot.name.empty()) ReplaceGreekSlot(ctx, text, slot, math_mode);
  // The slot JTHETA has been written as "\jtheta", which is not a LaTeX letter; this gives it its
  // proper command.
  ReplaceAllAnsi("\\jtheta", "\\varphi", text);
}

// The length of the operand that starts at `from`.
static std::size_t OperandLength(const LatexReportContext& ctx,
                                 std::string_view text, std::size_t from,
                                 bool bar_mode) {
  int parens = 0, brackets = 0, braces = 0;
  std::size_t i = from;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const bool control = static_cast<unsigned char>(c) < 32;
    // A delimiter ends the operand outside parentheses; in "x^(n+1)" the plus is passed over
    // because one parenthesis is open.
    if (parens == 0 && (control || LatexNamesHolds(ctx.TermDelimiters, c)))
      break;
    // With "|" the operand also stops at a subscript, a command or an index, so in "T|o_1" the
    // superscript is "o" alone and "_1" is left for the underscore pass.
    if (bar_mode && LatexNamesHolds("_\\[", c)) break;
    parens += (c == '(') - (c == ')');
    brackets += (c == '[') - (c == ']');
    braces += (c == '{') - (c == '}');
    // A closing character whose partner lies before the operand ends it and is not counted in,
    // which keeps an exponent inside the group it stands in.
    if (parens < 0 || brackets < 0 || braces < 0) break;
  }
  return i - from;
}

void SuperscriptToLatex(const LatexReportContext& ctx, std::string& text,
                        bool math_mode, bool bar_mode) {
  const char op = bar_mode ? '|' : '^';
  const std::string d(MathDelimiter(math_mode));
  for (;;) {
    const std::size_t p = text.find(op);
    if (p == std::string::npos) break;
    std::size_t n = OperandLength(ctx, text, p + 1, bar_mode);
    if (n > 0 && text[p + n] == '\\') --n;  // the backslash stays outside
    std::string operand = text.substr(p + 1, n);
    // The braces take over the grouping, so "(n+1)" is written as "{n+1}".
    if (operand.size() >= 2 && operand.front() == '(' && operand.back() == ')')
      operand = operand.substr(1, operand.size() - 2);
    // A marker stands in for the caret so that the loop does not find it again. Carets inside the
    // operand stay and get their turn: "x^(a^b)" ends as "x^{a^{b}}" in math mode.
    text.replace(p, n + 1, d + kLatexPending + "{" + operand + "}" + d);
  }
  std::ranges::replace(text, kLatexPending, '^');
}

std::string AccentToLatex(const LatexReportContext& ctx, std::string text,
                          std::string_view suffix, std::string_view accent,
                          bool math_mode) {
  const std::string d(MathDelimiter(math_mode));
  for (;;) {
    const std::size_t p = FindNoCase(text, suffix);
    if (p == std::string::npos) return text;
    // The walk back stops at a name delimiter and in comment text also at a dollar, so math
    // already written there is not drawn under the accent.
    std::size_t b = p;  // the name runs from b to p
    while (b > 0 && !LatexNamesHolds(ctx.NameDelimiters, text[b - 1]) &&
           (math_mode || text[b - 1] != '$'))
      --b;
    // What follows the suffix stays behind the accent: "m_dot_1" becomes "\dot{m}_1", and "_1" is
    // left for the underscore pass. Each round removes one suffix, which ends the loop.
    text = text.substr(0, b) + d + std::string(accent) + "{" +
           text.substr(b, p - b) + "}" + d + text.substr(p + suffix.size());
  }
}

static constexpr std::string_view kSpecialChars = "$%#&{}";
// The markers stand in the order of kSpecialChars, since one index serves both tables in
// ProtectSpecialChars. The assertion below checks the first and the last pair.
static constexpr std::string_view kSpecialMarkers = "\x0E\x0F\x10\x11\x12\x13";
static_assert(kSpecialMarkers[0] == kLatexDollar &&
              kSpecialMarkers[5] == kLatexCloseBrace);

void ProtectSpecialChars(std::string& text, bool protect) {
  if (protect) {
    for (char& c : text) {
      const std::size_t k = kSpecialChars.find(c);
      if (k != std::string_view::npos) c = kSpecialMarkers[k];
    }
    // A last "&" says that the equation goes on in the next line, and StatementToLatex tests for
    // the plain character.
    if (!text.empty() && text.back() == kLatexAmpersand) text.back() = '&';
    return;
  }
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const std::size_t k = kSpecialMarkers.find(c);
    if (k == std::string_view::npos) {
      out += c;
      continue;
    }
    out += '\\';
    out += kSpecialChars[k];
  }
  text = std::move(out);
}

// The "]" that closes the "[" at `open`, or npos.
static std::size_t MatchingBracket(std::string_view text, std::size_t open) {
  int depth = 0;
  // Brackets inside the index are counted, so "A[B[1]]" is closed by its last "]".
  for (std::size_t i = open; i < text.size(); ++i) {
    depth += (text[i] == '[') - (text[i] == ']');
    if (depth == 0) return i;
  }
  return std::string_view::npos;
}

// One scan over `text`; true when it met an index and reached the end.
static bool ScanArrayIndices(const LatexReportContext& ctx, std::string& text) {
  bool met = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\'') {
      const std::size_t close = text.find('\'', i + 1);
      if (close == std::string::npos) return met;
      i = close + 1;
      continue;
    }
    if (text[i] != '[') {
      ++i;
      continue;
    }
    met = true;
    const std::size_t b = i;
    const std::size_t e = MatchingBracket(text, b);
    if (e == std::string::npos) return false;
    if (b > 0 && text[b - 1] == '=') return false;  // an array constant
    if (b > 1 && text[b - 1] == '}' &&
        LatexNamesHolds(ctx.DigitChars, text[b - 2])) {
      // A further index joins the subscript already made: A_{1}[2] is
      // A_{1,2}, which keeps the braces balanced.
      text[e] = '}';
      // The "]" was overwritten before this erase, because the erase moves what lies behind b and
      // `e` would then be one too far.
      text[b - 1] = ',';
      text.erase(b, 1);
      i = b;
      continue;
    }
    // The closing brace goes in first, as the longer "_{" shifts the text after b. The scan then
    // goes on inside the braces, so "A[B[1]]" becomes "A_{B_{1}}".
    text[e] = '}';
    text.replace(b, 1, "_{");
    i = b + 2;
  }
  return met;
}

void ArrayIndexToSubscript(const LatexReportContext& ctx, std::string& text) {
  // Each scan that goes on turns at least one "[" into text without one.
  for (std::size_t k = 0; k <= text.size(); ++k)
    if (!ScanArrayIndices(ctx, text)) break;
  // Brackets hidden from the scans, such as those of units, come back when no scan can take them
  // for an index any more.
  std::ranges::replace(text, kLatexPlainBracket, '[');
}

void UnderscoreToSubscript(std::string& text, bool math_mode) {
  ReplaceAllAnsi("_ ", "", text);
  const std::string d(MathDelimiter(math_mode));
  const std::string ends = std::string(kSubscriptEnds) + d;
  const std::string close = "}" + d;
  int level = 0;  // underscores of the open subscript
  int depth = 0;  // index brackets open inside it
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '_') {
      ++level;
      // The word becomes a single marker, written as "\infty" when the passes are over.
      if (text.compare(i + 1, 8, "infinity") == 0)
        text.replace(i + 1, 8, 1, kLatexInfinity);
      if (level > 1) {
        // LaTeX does not accept a second subscript on one symbol, so further underscores turn into
        // separators: with a comma as separator "T_a_b" becomes "T_{a,b}".
        text[i++] = kLatexSubscriptSeparator;
        continue;
      }
      // The brace behind the underscore goes in before the delimiter in front of it, so the first
      // insert does not shift the place of the second.
      text.insert(i + 1, "{");
      text.insert(i, d);
      i += d.size() + 2;
      continue;
    }
    if (level > 0 && c == '[') {
      // "T_a[1]" becomes "T_{a,1}" in the same way: the "[" turns into a separator and its "]" is
      // removed below. While depth is above 0 the characters that end a subscript do not close it.
      text[i] = kLatexSubscriptSeparator;
      ++depth;
      i += 2;
      continue;
    }
    // Dollars inside an open subscript are dropped because it stands in math already: in a comment
    // "T_$\alpha$" becomes "T$_{\alpha}$".
    if (level > 0 && ((c == ']' && depth > 0) || c == '$')) {
      depth -= c == ']';
      text.erase(i, 1);
      continue;
    }
    if (level > 0 && depth == 0 && LatexNamesHolds(ends, c)) {
      const char before = text[i - 1];
      // An empty subscript stays open until it holds something.
      if (before != '{' && before != kLatexSubscriptSeparator) {
        text.insert(i, close);
        i += close.size();
        level = 0;
      }
    }
    ++i;
  }
  // A subscript that runs to the end of the text is closed here.
  if (level > 0) text += close;
}

bool IsOutsideBrackets(std::string_view text, std::size_t pos) {
  // The next bracket decides: a "]" means that pos lies inside a pair, while a "[" or no bracket
  // at all means that it lies outside.
  const std::size_t k = text.find_first_of("[]", pos);
  return k == std::string_view::npos || text[k] == '[';
}

// The index just past the brace group that opens at `open`.
static std::size_t PastBraceGroup(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    depth += (text[i] == '{') - (text[i] == '}');
    if (depth == 0) return i + 1;
  }
  return text.size();
}

static bool IsFractionGroup(std::string_view text, std::size_t open) {
  // One character, such as a blank, is expected between "\frac" and its brace, hence 6 places back
  // for a word of 5.
  return open >= 6 && text.substr(open - 6, 5) == "\\frac";
}

static bool LatexNamesIsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void BoxMultiLetterNames(const LatexReportContext& ctx, std::string& text) {
  text += ' ';  // every word then ends before the end
  const std::string ends = ctx.NameDelimiters + "\\_";
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '{') {
      // The scan goes into a group that follows "\frac", so names there are boxed; other groups,
      // such as subscripts, are skipped whole.
      i = IsFractionGroup(text, i) ? i + 1 : PastBraceGroup(text, i);
      continue;
    }
    if (c == '\\') {
      if (text.compare(i, 4, "\\SC{") == 0) i = PastBraceGroup(text, i + 3);
      // A command is skipped up to the next blank, with what is joined to it.
      i = std::min(text.find(' ', i), text.size());
      continue;
    }
    if (!LatexNamesIsLetter(c)) {
      ++i;
      continue;
    }
    std::size_t j = text.find_first_of(ends, i);
    if (j == std::string::npos) j = text.size();
    // One letter stays in math italic without a box. A word also stays bare when a backslash
    // touches it on either side or when it stands inside an index.
    const bool boxed = j - i >= 2 && (j >= text.size() || text[j] != '\\') &&
                       (i == 0 || text[i - 1] != '\\') &&
                       IsOutsideBrackets(text, j);
    if (!boxed) {
      i = j;
      continue;
    }
    // The later place is filled first so that i stays right. "} " and "\V{" add 5 characters
    // together, which is why the scan goes on at j + 5.
    text.insert(j, "} ");
    text.insert(i, "\\V{");
    i = j + 5;
  }
  text.pop_back();
}

std::string VarNameToLatex(const LatexReportContext& ctx,
                           std::string_view name) {
  static constexpr std::array<std::array<std::string_view, 2>, 5> kAccents{{
      {"_dot", "\\dot"},
      {"_ddot", "\\ddot"},
      {"_bar", "\\bar"},
      {"_hat", "\\hat"},
      {"_tilde", "\\tilde"},
  }};
  std::string text(name);
  GreekToLatex(ctx, text, /*math_mode=*/true);
  // Both the braces typed in the name and those GreekToLatex put around a delta group go. This has
  // to come before the passes below, whose braces must stay.
  std::erase(text, '{');
  std::erase(text, '}');
  // The two calls together put a backslash before the special characters in the name: the first
  // turns them into markers, the second writes the markers escaped.
  ProtectSpecialChars(text, /*protect=*/true);
  ProtectSpecialChars(text, /*protect=*/false);
  ReplacePrimes(ctx, text);
  for (const auto& [suffix, accent] : kAccents)
    text = AccentToLatex(ctx, text, suffix, accent, /*math_mode=*/true);
  SuperscriptToLatex(ctx, text, /*math_mode=*/true, /*bar_mode=*/true);
  UnderscoreToSubscript(text, /*math_mode=*/true);
  std::ranges::replace(text, '`', '\'');
  // The name is finished when this returns, so the markers the underscore pass left are turned
  // back here and not by the caller.
  std::ranges::replace(text, kLatexSubscriptSeparator, ctx.ArgumentSeparator);
  ReplaceAllAnsi(std::string(1, kLatexInfinity), "\\infty", text);
  BoxMultiLetterNames(ctx, text);
  // The words are replaced after the boxing, which skips brace groups and has left "^{plus}" and
  // "^{star}" whole.
  ReplaceAllAnsi("^{plus}", "^{+}", text);
  ReplaceAllAnsi("^{star}", "^{*}", text);
  return text;
}

}  // namespace kyv

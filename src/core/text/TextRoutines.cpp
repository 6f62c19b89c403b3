// TextRoutines.cpp - text replacement, quote and separator scanning,
// number-text clean-up, list sort orders and the character complement.
#include "core/text/TextRoutines.h"

#include <algorithm>

#include "core/model/SettingsArea.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"

namespace kyv {

static constexpr char kQuote = '\'';
// Non-breaking blank: scanners do not take it for a separator.
static constexpr char kProtectedChar = '\xA0';

// Replaces `sub` by `repl` throughout `s`, cutting to `max_len` after each
// replacement. With the search restarted from the start, an occurrence can
// only newly appear where it reaches into the replacement, because the text
// before the replaced one is unchanged and held none; so the search goes on
// from sub.size() - 1 characters before the replacement. A `repl` holding
// `sub` would be found forever; then the search resumes behind it.
static void TextRoutinesReplaceEvery(std::string_view sub,
                                     std::string_view repl, std::string& s,
                                     std::size_t max_len) {
  if (sub.empty()) return;
  const bool resume_behind = repl.find(sub) != std::string_view::npos;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sub, from);
    if (at == std::string::npos) return;
    s.replace(at, sub.size(), repl);
    if (s.size() > max_len) s.resize(max_len);
    if (resume_behind) {
      from = at + repl.size();
    } else {
      from = at + 1 > sub.size() ? at + 1 - sub.size() : 0;
    }
  }
}

// 1-based position of the first quote after 1-based position `after`;
// 0 when there is none.
static std::int32_t QuoteAfter(const std::string& text, std::int32_t after) {
  const std::size_t at = text.find(kQuote, static_cast<std::size_t>(after));
  return at == std::string::npos ? 0 : static_cast<std::int32_t>(at) + 1;
}

// The index text of an array entry whose first "[" is at `bracket`: what
// follows it without the entry's last character and any leading "I,", up
// to the first "]".
static std::string_view IndexText(std::string_view entry, std::size_t bracket) {
  std::string_view index = entry.substr(bracket + 1);
  if (!index.empty()) index.remove_suffix(1);
  if (index.size() >= 2 && UpperAscii(index[0]) == 'I' && index[1] == ',') {
    index.remove_prefix(2);
  }
  return index.substr(0, index.find(']'));
}

// The number characters of the current separator convention.
static std::string NumberChars() {
  return std::string("0123456789") + SettingsState().DecimalSeparator + "E+-";
}

template <typename T>
static int Sign3(const T& a, const T& b) {
  if (a < b) return -1;
  return b < a ? 1 : 0;
}

}  // namespace kyv

void kyv::ReplaceAllShort(std::string_view sub, std::string_view repl,
                          std::string& s, std::size_t max_len) {
  TextRoutinesReplaceEvery(sub, repl, s, std::min(max_len, kShortTextCapacity));
}

void kyv::ReplaceAllAnsi(std::string_view sub, std::string_view repl,
                         std::string& s) {
  TextRoutinesReplaceEvery(sub, repl, s, std::string::npos);
}

std::string kyv::ReplaceAllNoCase(std::string_view sub, std::string_view repl,
                                  std::string_view s) {
  if (sub.empty()) return std::string(s);
  const std::string upper_sub = UpperAscii(sub);
  const std::string upper_s = UpperAscii(s);
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = upper_s.find(upper_sub, from);
    if (at == std::string::npos) break;
    out.append(s.substr(from, at - from));
    out.append(repl);
    from = at + sub.size();
  }
  out.append(s.substr(from));
  return out;
}

bool kyv::ProtectQuotedChar(std::string& text, std::int32_t p) {
  std::int32_t a = QuoteAfter(text, 0);
  if (a == 0 || p < a) return false;
  std::int32_t b = QuoteAfter(text, a);
  if (b == 0) b = a;
  while (b > 0 && b < p) {
    a = QuoteAfter(text, b);
    b = a > 0 ? QuoteAfter(text, a) : -1;
  }
  if (!(a < b && a <= p && p <= b)) return false;
  text[static_cast<std::size_t>(p) - 1] = kProtectedChar;
  return true;
}

std::string kyv::UnquoteShortStr(std::string_view s) {
  if (s.empty() || s.front() != kQuote || s.back() != kQuote) {
    return std::string(s);
  }
  if (s.size() == 1) return std::string();
  return std::string(s.substr(1, s.size() - 2));
}

std::int32_t kyv::FindArgSeparator(std::string_view s) {
  const char separator = SettingsState().ArgSeparator;
  std::int32_t depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == kQuote) {
      quoted = !quoted;
    } else if (depth == 0 && !quoted && (c == separator || c == ' ')) {
      return static_cast<std::int32_t>(i) + 1;
    }
  }
  return static_cast<std::int32_t>(s.size()) + 1;
}

std::string kyv::StripThousandSepIfNumeric(std::string_view s) {
  const std::string allowed = NumberChars() + SettingsState().ThousandSeparator;
  if (s.find_first_not_of(allowed) != std::string_view::npos) {
    return std::string(s);
  }
  return StripThousandSep(s);
}

std::string kyv::LocalizeDecimalPoint(std::string_view s) {
  std::string out(s);
  if (SettingsState().DecimalSeparator != ',') return out;
  const std::size_t at = out.find('.');
  if (at != std::string::npos) out[at] = ',';
  return out;
}

int kyv::CompareArrayVarNames(const std::string& a, const std::string& b) {
  if (&a == &b) return 0;
  const std::size_t bracket_a = a.find('[');
  const std::size_t bracket_b = b.find('[');
  const int base_order =
      CompareUpperAscii(std::string_view(a).substr(0, bracket_a),
                        std::string_view(b).substr(0, bracket_b));
  if (base_order != 0) return base_order;
  if (bracket_a == std::string::npos || bracket_b == std::string::npos) {
    return 0;
  }
  const std::string_view index_a = IndexText(a, bracket_a);
  const std::string_view index_b = IndexText(b, bracket_b);
  const char separator = SettingsState().ArgSeparator;
  if (index_a.find(separator) != std::string_view::npos ||
      index_b.find(separator) != std::string_view::npos) {
    return 0;
  }
  std::int32_t n_a = 0;
  std::int32_t n_b = 0;
  if (!ShortStrToInt(index_a, n_a) || !ShortStrToInt(index_b, n_b)) return 0;
  return n_a < n_b ? -1 : 1;
}

int kyv::CompareBookmarkCaptions(const BookMarkRec& a, const BookMarkRec& b) {
  return Sign3(a.Caption, b.Caption);
}

int kyv::CompareBookmarkLines(const BookMarkRec& a, const BookMarkRec& b) {
  return Sign3(a.LineNo, b.LineNo);
}

std::string_view kyv::TrimBlanksAndControls(std::string_view s) {
  const auto trimmed = [](char c) {
    return static_cast<unsigned char>(c) <= ' ';
  };
  while (!s.empty() && trimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && trimmed(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view kyv::TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return TrimTrailingSpaces(s);
}

std::string_view kyv::TrimTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string kyv::InvertChars(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    c = static_cast<char>(255 - static_cast<unsigned char>(c));
  }
  return out;
}

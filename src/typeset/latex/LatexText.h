// LatexText.h - small text helpers of the LaTeX translator, private to this
// folder. Names of the equation language are ASCII, so letter case is
// folded for ASCII letters only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace kyv {

inline char FoldAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The first occurrence of `pattern` in `text` at or after `from`, letter
// case ignored; npos when none.
inline std::size_t FindNoCase(std::string_view text, std::string_view pattern,
                              std::size_t from = 0) {
  if (pattern.empty() || text.size() < pattern.size()) return text.npos;
  for (std::size_t p = from; p + pattern.size() <= text.size(); ++p) {
    const bool same =
        std::equal(pattern.begin(), pattern.end(), text.begin() + p,
                   [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    if (same) return p;
  }
  return text.npos;
}

inline std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The ")" that closes the "(" at `open`, parentheses counted; npos when
// none does.
inline std::size_t MatchingClose(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    depth += (text[i] == '(') - (text[i] == ')');
    if (depth == 0) return i;
  }
  return text.npos;
}

// The command the translator writes for a property function, without its
// backslash: the name in lower case without its first underscore.
inline std::string PropertyCommandName(std::string_view function_name) {
  std::string name = LowerAscii(function_name);
  const std::size_t u = name.find('_');
  if (u != std::string::npos) name.erase(u, 1);
  return name;
}

}  // namespace kyv

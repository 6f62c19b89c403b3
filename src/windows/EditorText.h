// EditorText.h - scanners of the equation editor's text: the word breaks of
// equations and the live links a click hands to the Equations window.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kyv {

// Word-break actions of the editor.
enum WordBreakAction : int {
  kWordBreakLeft = 0,
  kWordBreakRight = 1,
  kWordBreakIsDelimiter = 2,
  kWordBreakClassify = 3,
  kWordBreakMoveLeft = 4,
  kWordBreakMoveRight = 5,
  kWordBreakLeftBreak = 6,
  kWordBreakRightBreak = 7,
};

// The answer of `action` at position `p` of `text`: a position, or 1/0 for
// the delimiter questions. `ctrl` (Ctrl held) makes a move right step over
// the delimiter it stops at. A leftward scan that meets no delimiter
// answers 0, the start of the text.
int EquationWordBreak(std::string_view text, int p, int action, bool ctrl);

// A link of the text: characters Start..Stop - 1.
struct LinkRange {
  std::int32_t Start = 0;
  std::int32_t Stop = 0;
  bool operator==(const LinkRange&) const = default;
};

// The links of `text` in order: "\\", "http://", "https://", "ftp://",
// "mailto:", "file:" or "www." (any letter case) at the start or after a
// character that is no letter or digit, up to a blank, tab, line end, '"',
// '{', '}', '<' or '>'.
std::vector<LinkRange> FindLinks(std::string_view text);

// Longest link text a click hands on.
inline constexpr std::size_t kMaxLinkText = 255;

}  // namespace kyv

// EditorText.h - scanners of the equation editor's text: the word breaks of
// equations, the live links a click hands to the Equations window, and the
// comments the editor colours as the text is typed.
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

// A comment of the text: characters Start..Stop, both included; Kind is
// kColourBangComment when its first character inside the opening mark is
// "!", else kColourComment.
struct CommentRange {
  std::int32_t Start = 0;
  std::int32_t Stop = 0;
  std::int32_t Kind = 0;
  bool operator==(const CommentRange&) const = default;
};

// The closed comments of `text` in order, as the compiler reads them: a
// brace comment (braces nest, lines may pass), a comment between double
// quotes, and a line whose first non-blank characters are "//" outside a
// comment (to the line end). A comment still open at the end has none.
std::vector<CommentRange> FindComments(std::string_view text);

}  // namespace kyv

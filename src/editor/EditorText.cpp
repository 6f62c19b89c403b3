// EditorText.cpp - word breaks, links and comments of the equation editor.
#include "editor/EditorText.h"

#include "core/model/EquationsText.h"
#include "platform/FixedText.h"

#include <algorithm>
#include <array>

namespace kyv {

// Characters that end a word of an equation. Square brackets are absent,
// so a comma ends a word also inside them.
static constexpr std::string_view kDelimiterSet{"+-*/^<> ()=:;\"\t\n\r\0,;'",
                                                21};

// The zero character is found too, because the set was built with an explicit length instead of
// ending at its first zero.
static bool EditorTextIsDelimiter(char c) {
  return kDelimiterSet.find(c) != std::string_view::npos;
}

// Without the cast, bytes from 128 up would be negative where char is signed and would count as
// control characters.
static bool IsControl(char c) { return static_cast<unsigned char>(c) < 20; }

// Tab, line feed, carriage return and the zero character.
static bool IsControlDelimiter(char c) {
  return IsControl(c) && EditorTextIsDelimiter(c);
}

// Steps to the start of the word before `p`. In "ab cd", 5 gives 3; from 3 the blank at 2 is
// passed untested, so the answer is 0 and the caret doesn't stick at the delimiter.
static int MoveWordLeft(std::string_view text, int p) {
  int i = p - 1;
  while (i >= 0 && IsControlDelimiter(text[i])) --i;
  if (i < 0) return 0;
  // The character where the skip stopped is not tested.
  do {
    --i;
  } while (i >= 0 && !EditorTextIsDelimiter(text[i]));
  return i + 1;
}

// In "ab cd", 0 gives 2, the blank after the word; with `ctrl` the blank is stepped over as well
// and the answer is 3.
static int MoveWordRight(std::string_view text, int p, bool ctrl) {
  const int n = static_cast<int>(text.size());
  int i = p;
  while (i < n && IsControlDelimiter(text[i])) ++i;
  if (i < n) ++i;  // the character where the skip stopped is not tested
  while (i < n && !IsControl(text[i]) && !EditorTextIsDelimiter(text[i])) ++i;
  if (ctrl) {
    if (i < n) ++i;
    while (i < n && IsControlDelimiter(text[i])) ++i;
  }
  return i;
}

int EquationWordBreak(std::string_view text, int p, int action, bool ctrl) {
  const int n = static_cast<int>(text.size());
  // The scans index the text without further checks of `p`, so it must lie in 0..n; n itself is
  // allowed and is no delimiter.
  p = std::clamp(p, 0, n);
  switch (action) {
    case kWordBreakIsDelimiter:
    case kWordBreakClassify:
      return p < n && EditorTextIsDelimiter(text[p]) ? 1 : 0;
    case kWordBreakLeft:
    case kWordBreakLeftBreak: {
      // Unlike the move to the left, this scan tests the character just before `p`: in "ab+cd",
      // both 4 and 3 give 3.
      int i = p;
      do {
        --i;
      } while (i >= 0 && !EditorTextIsDelimiter(text[i]));
      return i + 1;
    }
    case kWordBreakRight:
    case kWordBreakRightBreak: {
      // The character at `p` is tested first, so a position already on a delimiter is its own
      // answer.
      int i = p;
      while (i < n && !IsControl(text[i]) && !EditorTextIsDelimiter(text[i]))
        ++i;
      return i;
    }
    case kWordBreakMoveLeft:
      return MoveWordLeft(text, p);
    case kWordBreakMoveRight:
      return MoveWordRight(text, p, ctrl);
    default:
      return 0;
  }
}

// The entries must be in capitals, since only the text's side is raised before the comparison.
static constexpr std::array<std::string_view, 7> kLinkPrefixes{
    "\\\\", "HTTP://", "HTTPS://", "FTP://", "MAILTO:", "FILE:", "WWW."};

static bool EndsLink(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '"':
    case '{':
    case '}':
    case '<':
    case '>':
      return true;
    default:
      return false;
  }
}

static bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
         (c >= 'A' && c <= 'Z');
}

static bool StartsLink(std::string_view text, std::size_t i) {
  // A prefix inside a word starts no link: "xwww.a" has none.
  if (i > 0 && IsAsciiAlnum(text[i - 1])) return false;
  for (std::string_view prefix : kLinkPrefixes) {
    // Goes on to the next prefix instead of giving up, as a shorter one may still fit. The
    // subtraction can't wrap while `i` is inside the text, which FindLinks ensures.
    if (text.size() - i < prefix.size()) continue;
    const std::string_view head = text.substr(i, prefix.size());
    if (std::equal(head.begin(), head.end(), prefix.begin(),
                   [](char a, char b) { return UpperAscii(a) == b; }))
      return true;
  }
  return false;
}

std::vector<LinkRange> FindLinks(std::string_view text) {
  std::vector<LinkRange> links;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!StartsLink(text, i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !EndsLink(text[end])) ++end;
    links.push_back(
        {static_cast<std::int32_t>(i), static_cast<std::int32_t>(end)});
    i = end;
  }
  return links;
}

// Whether `i` starts "//" as the first non-blank characters of its line.
static bool IsCommentLine(std::string_view text, std::size_t i) {
  if (text.compare(i, 2, "//") != 0) return false;
  // Walks back to the previous line feed or the start of the text; anything but blanks and tabs on
  // the way means the slashes follow other text.
  for (std::size_t k = i; k-- > 0 && text[k] != '\n';)
    if (text[k] != ' ' && text[k] != '\t') return false;
  return true;
}

std::vector<CommentRange> FindComments(std::string_view text) {
  std::vector<CommentRange> found;
  const auto kind_at = [text](std::size_t open) {
    return open + 1 < text.size() && text[open + 1] == '!' ? kColourBangComment
                                                          : kColourComment;
  };
  const auto at = [](std::size_t i) { return static_cast<std::int32_t>(i); };
  // Each comment found moves `i` to its end, so marks inside it are never taken as openings: a
  // quote within braces or after "//" starts nothing.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '/' && IsCommentLine(text, i)) {
      std::size_t end = text.find('\n', i);
      if (end == std::string_view::npos) end = text.size();
      found.push_back({at(i), at(end - 1), kColourComment});
      i = end;
      continue;
    }
    if (c == '"') {
      const std::size_t close = text.find('"', i + 1);
      // An unclosed quote takes in the rest of the text, so no later comment can be closed outside
      // it and the scan ends.
      if (close == std::string_view::npos) break;
      found.push_back({at(i), at(close), kind_at(i)});
      i = close;
      continue;
    }
    if (c != '{') continue;
    // Counts nested braces: in "{a{b}c}" the depth goes 1, 2, 1, 0 and the comment is 0..6.
    int depth = 1;
    std::size_t k = i + 1;
    for (; k < text.size(); ++k) {
      if (text[k] == '{') ++depth;
      if (text[k] == '}' && --depth == 0) break;
    }
    if (k >= text.size()) break;
    found.push_back({at(i), at(k), kind_at(i)});
    i = k;
  }
  return found;
}

}  // namespace kyv

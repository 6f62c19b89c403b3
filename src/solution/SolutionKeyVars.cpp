// SolutionKeyVars.cpp - the comments and separator lines of the Solution
// window's Key Variables tab: comments split at "|" and wrapped at the
// right edge, in the key-variable colour and style.
#include "solution/SolutionLayout.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/model/Globals.h"
#include "core/style/Colours.h"
#include "platform/CheckedInt.h"

namespace kyv {

static constexpr int kRightGapAt96 = 32;  // right edge to the clip [pixels]
static constexpr int kCopySeparatorEnd = 500;  // [pixels] times PRatio

// Font slot of comments by the key-variable style number.
static int CommentSlot(std::int32_t style_no) {
  if (style_no == 1) return kSlotItalic;
  if (style_no == 2) return kSlotBold;
  return kSlotNormal;
}

}  // namespace kyv

using namespace kyv;

// The right edge of comments: the clip rectangle's right (the window's
// width; on paper the page less both margins) less 32 pixels at 96 pixels
// per inch on the screen, less the left margin on paper.
int SolutionLayout::CommentRightEdge() const {
  const int width = width_chars_ * char_width_;
  if (printing_) return width + left_margin_;
  const int gap =
      RoundToInt32(kRightGapAt96 * metrics_.PixelsPerInch() / 96.0L)
          .value_or(kRightGapAt96);
  return width - gap;
}

void SolutionLayout::AddCommentText(int x, int y, std::string_view text) {
  const Globals& g = G();
  AddText(x, y, text, CommentSlot(g.FormatInfo.KeyVarStyleNo),
          Coloured(ColorNoToColor(g.FormatInfo.KeyVarColorNo)));
}

void SolutionLayout::DrawKeyVarComment(int col, std::string_view text) {
  for (;;) {
    const std::size_t bar = text.find('|');
    DrawCommentLine(col, text.substr(0, bar));
    if (bar == std::string_view::npos) return;
    text.remove_prefix(bar + 1);
    Advance(1);
  }
}

void SolutionLayout::DrawCommentLine(int col, std::string_view text) {
  const int slot = CommentSlot(G().FormatInfo.KeyVarStyleNo);
  const int x = ColumnX(col);
  const int right = CommentRightEdge();
  std::string_view rest = text;
  for (;;) {
    const int y = LineY(Line());
    std::size_t cut = std::string_view::npos;
    if (x + metrics_.TextWidth(rest, slot) > right) {
      // The longest prefix that ends before a blank and fits.
      for (std::size_t at = rest.find(' '); at != std::string_view::npos;
           at = rest.find(' ', at + 1)) {
        if (at == 0) continue;
        if (x + metrics_.TextWidth(rest.substr(0, at), slot) > right) break;
        cut = at;
      }
    }
    AddCommentText(x, y, rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty()) break;
    Advance(1);
  }
  if (!DoUnderlineKeyVars) return;
  const int y = LineY(Line()) + line_height_ * 9 / 10;
  AddLine(x, y, right, y,
          Coloured(ColorNoToColor(G().FormatInfo.KeyVarColorNo)));
}

void SolutionLayout::DrawKeyVarSeparator(int col, int line) {
  const int y = line_height_ / 3 + LineY(line);
  int right = 0;
  if (to_clip_)
    right = Scaled(kCopySeparatorEnd);
  else if (printing_)
    right = width_chars_ * char_width_ + left_margin_;
  else
    right = width_chars_ * char_width_ - Scaled(kRightGapAt96);
  AddLine(ColumnX(col), y, right, y, RGBColour{0, 0, 0},
          std::max(1, Scaled(1.0L)));
}

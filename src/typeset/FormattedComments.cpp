// FormattedComments.cpp - the comments of the equation text on the
// formatted page: where each goes beside or between the equations, and its
// text with raised and lowered parts, accents, tab stops and wrapping.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/style/Colours.h"
#include "typeset/FormattedPage.h"

namespace kyv {

namespace {

// Turns stored comments into display items placed around the equations. PlaceComments moves the
// cursor next_comment_ along the comment chain up to a text position, chooses a spot from the
// source lines of the neighbouring equations and passes the result of CommentText to
// DrawCommentText. That method first runs PrepareCommentUnits, then walks the characters with a
// pen position and pushes text, line and dot items. The box it returns moves pos_ down the page,
// while last_comment_box_ keeps a second comment on the same row clear of the first. Since the
// cursor only moves forward, positions must be asked for in ascending order.
constexpr RGBColour kBlack{0, 0, 0};
constexpr int kRightMargin = 40;  // of wrapped comments [pixels]
constexpr int kTabStop = 20;      // [pixels]

// Entry `k` of a group of little-endian 16-bit numbers.
int Int16Entry(const std::array<std::uint8_t, 4>& group, std::size_t k) {
  // The group holds four bytes, so k must be 0 or 1. The cast to a signed 16-bit type makes the
  // bytes FF FF read as -1, not 65535.
  return static_cast<std::int16_t>(group[2 * k] | (group[2 * k + 1] << 8));
}

bool IsDigitOf(char c, char decimal) {
  return (c >= '0' && c <= '9') || c == decimal;
}

bool IsLetter(char c) {
  // isalpha is undefined for negative values, which a plain char above 127 can be, hence the cast.
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Marks exponents inside square brackets with '^', the sign DrawCommentText raises text for:
// "[m/s2]" becomes "[m/s^2]" and "[m-2]" becomes "[m^-2]". Text outside brackets stays as it is.
std::string PrepareCommentUnits(std::string_view text, char decimal,
                                bool units_for_variables) {
  std::string out;
  out.reserve(text.size() + 4);
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    out += c;
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    if (depth == 0 || !IsLetter(c)) continue;
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == '-') ++j;
    if (j >= text.size() || !IsDigitOf(text[j], decimal)) continue;
    // A digit followed by a capital is taken as part of a name and not as an exponent, so "[H2O]"
    // keeps its 2 on the line.
    if (j + 1 < text.size() && IsUpper(text[j + 1])) continue;
    out += '^';
  }
  // Only a bracket at the very start is removed, through the first ']': "[m] length" leaves "
  // length". Without a closing bracket the text is kept whole.
  if (units_for_variables && out.starts_with('[')) {
    const std::size_t close = out.find(']');
    if (close != std::string::npos) out.erase(0, close + 1);
  }
  return out;
}

// Start and Stop are the positions of the delimiters, and the text lies strictly between them: 10
// and 15 give characters 11 to 14. Both are clamped first, and a pair with nothing between gives
// an empty string instead of a negative length.
std::string FormattedPage::CommentText(const CommentInfoRec& c) const {
  const std::int32_t start = Clamp(c.Start);
  const std::int32_t stop = Clamp(c.Stop);
  if (stop <= start + 1) return {};
  std::string text = Source.Text.substr(static_cast<std::size_t>(start) + 1,
                                        static_cast<std::size_t>(stop - start - 1));
  if (c.CommentTypeNo == 1 && text.starts_with('!')) text.erase(0, 1);
  return text;
}

// The break is owed rather than taken at once, so that a comment can still go on the current row;
// clearing the flag keeps it from being taken twice.
void FormattedPage::TakeLineBreak() {
  if (!pending_break_) return;
  Advance(ts_.PrintLinePitch);
  pending_break_ = false;
}

void FormattedPage::PlaceComments(std::int64_t p, std::int64_t e) {
  if (!Options.DisplayComments) return;
  std::vector<CommentInfoRec>& chain = G().CommentChain;
  const std::int32_t line_p = LineOf(p);
  // e is taken as one past the end of the previous equation, so e - 1 is on its last line; a
  // negative e means there is none, and -1 stands in for its line.
  const std::int32_t line_e = e < 0 ? -1 : LineOf(Clamp(e - 1));
  const int sx = ts_.ScaleX;
  const int sy = ts_.ScaleY;
  while (next_comment_ < chain.size() && chain[next_comment_].Start < p) {
    // The cursor moves before the filters below, so a hidden or unselected comment is passed over
    // for good and cannot hold up the ones after it.
    CommentInfoRec& c = chain[next_comment_++];
    if (!c.ShowinFormat || (Copying && !c.FormatSelected)) continue;
    const std::string text = CommentText(c);
    const std::int32_t line_c = LineOf(Clamp(c.Start));
    bool own_line = false;
    int lines = 1;
    bool ended = false;
    Rect32 box;
    if (line_c == line_p && line_c != line_e) {
      // In front of the next equation, which follows on its row.
      TakeLineBreak();
      box = DrawCommentText(c, text, page_left_x_, pos_.Y, lines, ended);
      comment_indent_ = box.Right - page_left_x_ + 15 * sx;
      comment_on_row_ = true;
    } else if (line_c == line_e && have_prev_box_) {
      // Behind the previous equation, centred on its box.
      int y = (prev_box_.Top + prev_box_.Bottom) / 2 - ts_.FontHeight / 4 -
              sy - 3;
      // Centring may not push the comment below the current row. When it would, the comment is
      // drawn at that row and the space under it is then claimed as for a comment on its own line.
      if (y > pos_.Y) {
        y = pos_.Y;
        own_line = true;
      }
      const int x = prev_box_.Right + 10 * sx;
      box = DrawCommentText(c, text, x, y, lines, ended);
      comment_indent_ = box.Right - x + 30 * sx;
      // A wrapped comment keeps the next row below its last line.
      if (lines > 1 && !own_line) pos_.Y = std::max(pos_.Y, box.Bottom);
    } else {
      TakeLineBreak();
      comment_indent_ = 0;
      box = DrawCommentText(c, text, page_left_x_, pos_.Y, lines, ended);
      own_line = true;
    }
    if (own_line) {
      // The box ends one pitch and 2 pixels below the top of the last line, so this recovers that
      // top. Text ending in a line break already has two pitches added inside its box, so
      // advancing again would double the gap.
      const int last_y = box.Bottom - ts_.PrintLinePitch - 2;
      if (last_y > pos_.Y) pos_.Y = last_y;
      if (!ended) Advance(2 * ts_.PrintLinePitch);
    }
    if (c.FormatSelected && !pos_.Printing && !Copying) {
      DisplayItem inv;
      inv.Kind = DisplayItemKind::Invert;
      inv.Box = {box.Left + c.OffsetX, box.Top + c.OffsetY,
                 box.Right + c.OffsetX, box.Bottom + c.OffsetY};
      items_.push_back(std::move(inv));
    }
  }
}

Rect32 FormattedPage::DrawCommentText(CommentInfoRec& c, std::string text,
                                      int x, int y, int& lines,
                                      bool& ended_with_break) {
  const bool printing = pos_.Printing;
  const FormatInfoRec& f = SettingsState().FormatInfo;
  const auto kind = static_cast<std::size_t>(c.CommentTypeNo == 1 ? 1 : 0);
  const bool colour_on = Colour && (!printing || f.PrintColor);
  const RGBColour colour =
      colour_on ? ColorNoToRGB(Int16Entry(f.CommentColorNo, kind)) : kBlack;
  int slot = kSlotNormal;
  bool underline = false;
  // Style numbers 1 and 2 trade places between the settings: on the screen 1 is italic and 2 bold,
  // in print 1 is bold and 2 italic. 3 underlines in both.
  const int style_no = Int16Entry(
      printing ? f.PrintCommentStyleNo : f.CommentStyleNo, kind);
  if (style_no == 3) underline = true;
  else if (style_no == (printing ? 2 : 1)) slot = kSlotItalic;
  else if (style_no == (printing ? 1 : 2)) slot = kSlotBold;
  const int style = slot == kSlotItalic ? kItemStyleItalic
                    : slot == kSlotBold ? kItemStyleBold
                                        : kItemStylePlain;
  const int size = ts_.FontSize;
  const int small = printing ? size : std::max(size * 4 / 5, kSmallestFontSize);
  const int sy = ts_.ScaleY;
  const int pitch = ts_.PrintLinePitch;
  const int line_step = printing ? pitch : pitch * 4 / 3 + 2;
  const int width =
      printing && paper_ ? paper_->Width : std::max(ClientWidth, 1);
  const int margin = kRightMargin * ts_.ScaleX;
  const int ox = c.OffsetX * (printing ? ts_.ScaleX : 1);
  const int oy = c.OffsetY * (printing ? ts_.ScaleY : 1);
  text = PrepareCommentUnits(text, SettingsState().DecimalSeparator,
                             Options.UnitsForVariables);

  // Beside a comment drawn on the same row: further right.
  if (last_comment_box_.Top == y && last_comment_box_.Right >= x)
    x += last_comment_box_.Right - x + static_cast<int>(12.5 * sy);

  int cx = x;
  int cy = y;
  int shift = 0;
  int cur_size = size;
  bool sub = false;
  bool sup = false;
  int depth = 0;
  std::vector<char> brackets;  // 'D' drawn, 'S' opened a subscript
  // Left edge of the current word, reset after a blank, bracket end or operator and on a new line.
  // The accents span from here to the pen, so in "a+xy_bar" the bar covers only "xy".
  int word_start = x;
  int max_x = x;
  lines = 1;
  ended_with_break = false;

  auto emit = [&](std::string_view s) {
    if (s.empty()) return;
    const int w = metrics_.TextWidth(s, cur_size, style);
    const int tx = cx + ox;
    const int ty = cy + shift + oy;
    DisplayItem d;
    d.Kind = DisplayItemKind::Text;
    d.Box = {tx, ty, tx + w, ty + metrics_.TextHeight(cur_size, style)};
    d.Text = std::string(s);
    d.Slot = slot;
    d.FontPx = cur_size;
    d.Colour = colour;
    d.Underline = underline;
    AppendJoinedText(items_, std::move(d));
    cx += w;
    max_x = std::max(max_x, cx);
  };
  auto end_script = [&] {
    sub = false;
    sup = false;
    shift = 0;
    cur_size = size;
  };
  auto line = [&](int x1, int y1, int x2, int y2) {
    DisplayItem l;
    l.Kind = DisplayItemKind::Line;
    l.Box = {x1 + ox, y1 + oy, x2 + ox, y2 + oy};
    l.Colour = colour;
    l.PenWidth = std::max(1, ts_.ScaleX);
    items_.push_back(std::move(l));
  };
  auto new_line = [&](int at_x) {
    cx = at_x;
    cy += line_step;
    ++lines;
    word_start = cx;
  };
  auto rest_width = [&](std::size_t from) {
    return metrics_.TextWidth(std::string_view(text).substr(from), size, style);
  };

  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char ch = text[i];
    if (ch != '\n' && ch != '\r') {
      const bool breaks_at = IsBlank(ch) || ch == '*' || ch == '+' || ch == '-';
      // Two limits apply. With a width of 600 and a margin of 40, a blank or operator past 500
      // starts a new line if the rest is wider than 40, while past 560 the line breaks at whatever
      // character comes. Testing cx > x lets a line that starts beyond the limit take at least one
      // character.
      if (cx > width - 5 * margin / 2 && breaks_at && cx > x &&
          rest_width(i) > margin) {
        end_script();
        new_line(x);
        if (IsBlank(ch)) continue;
      } else if (cx > width - margin && cx > x) {
        new_line(x);
      }
    }
    switch (ch) {
      case '^':
        // A second '^' while already raised does not raise further; it shows as a comma between
        // the two parts. '[' and '_' do the same within a subscript.
        if (sup) {
          emit(",");
        } else {
          sup = true;
          sub = false;
          cur_size = small;
          shift = -static_cast<int>(std::lround(size * sy / 5.0));
        }
        continue;
      case '[':
        // A bracket right behind a character opens a subscript and is not drawn, so "x[1]" shows a
        // lowered 1. At the start or after a blank it is drawn, as in "speed [m/s]". The stack
        // remembers which, so that the matching ']' is drawn or dropped likewise.
        if (i > 0 && !IsBlank(text[i - 1])) {
          if (sub) {
            emit(",");
          } else {
            sub = true;
            sup = false;
            cur_size = small;
            shift = static_cast<int>(std::lround(5.0 * size * sy / 12.0));
            if (!printing) cx += ts_.ScaleX;
          }
          brackets.push_back('S');
        } else {
          emit("[");
          brackets.push_back('D');
        }
        continue;
      case ']': {
        const bool drawn = !brackets.empty() && brackets.back() == 'D';
        if (!brackets.empty()) brackets.pop_back();
        end_script();
        if (drawn) emit("]");
        continue;
      }
      case '\xB7':
        end_script();
        emit(std::string_view(&text[i], 1));
        continue;
      case '(':
        if (sub || sup) ++depth;
        emit("(");
        continue;
      case '\n':
      case '\r':
        end_script();
        if (ch == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        new_line(page_left_x_);
        // At most one character is left, so the text counts as ending in a break. PlaceComments
        // reads the flag and leaves out its own advance.
        if (i + 2 >= n) {
          cy += 2 * pitch;
          ended_with_break = true;
        }
        continue;
      case '_': {
        const std::string_view rest = std::string_view(text).substr(i);
        const int mid = word_start + (cx - word_start) / 2;
        const int r = std::max(1, printing ? ts_.ScaleX : 1);
        // The skips below are one less than the length of the word matched, because the loop's own
        // ++i steps over the last character.
        if (rest.starts_with("_ddot") || rest.starts_with("_dot")) {
          const bool two = rest.starts_with("_ddot");
          auto dot = [&](int at) {
            DisplayItem d;
            d.Kind = DisplayItemKind::Dot;
            d.Box = {at + ox, cy + oy, r, 0};
            d.Colour = colour;
            items_.push_back(std::move(d));
          };
          if (two) {
            dot(mid - 2 * r);
            dot(mid + 2 * r);
          } else {
            dot(mid);
          }
          i += two ? 4 : 3;
          continue;
        }
        if (rest.starts_with("_bar")) {
          line(word_start, cy, cx, cy);
          i += 3;
          continue;
        }
        if (rest.starts_with("_hat")) {
          line(word_start, cy + 2, mid, cy - 1);
          line(mid, cy - 1, cx, cy + 2);
          i += 3;
          continue;
        }
        if (rest.starts_with("_tilde")) {
          // The tilde is an ordinary text item, so emit would carry the pen along; the pen is put
          // back for the text that follows.
          const int keep_x = cx;
          const int keep_y = cy;
          cx = mid;
          cy -= 3;
          emit("~");
          cx = keep_x;
          cy = keep_y;
          i += 5;
          continue;
        }
        if (sub) {
          emit(",");
        } else {
          sub = true;
          sup = false;
          cur_size = small;
          shift = static_cast<int>(std::lround(5.0 * size * sy / 12.0));
        }
        continue;
      }
      default:
        break;
    }
    const bool ender = ch == ' ' || ch == '\t' || ch == ')' || ch == '*' ||
                       ch == '+' || ch == '-' || ch == '/' || ch == '=';
    if (ender) {
      // A minus right after '^' belongs to the exponent, so "m^-2" stays raised; elsewhere an
      // operator ends the script. Inside parentheses opened in the script only a blank does: in
      // "x^(a+b)*c" the '+' stays raised and the '*' comes down.
      const bool after_raise = ch == '-' && i > 0 && text[i - 1] == '^';
      if ((sub || sup) && (ch == ' ' || depth == 0) && !after_raise) {
        end_script();
        depth = 0;
      } else if (ch == ')' && depth > 0) {
        --depth;
      }
      if (ch == '\t') {
        const int stop = kTabStop * (printing ? ts_.ScaleX : 1);
        // Goes to the next stop strictly to the right, counted from page x 0: from 45 to 60, and
        // from 60 to 80.
        cx = (cx / stop + 1) * stop;
        max_x = std::max(max_x, cx);
      } else {
        emit(std::string_view(&text[i], 1));
      }
      word_start = cx;
      continue;
    }
    emit(std::string_view(&text[i], 1));
  }
  // The box leaves out the drag offsets, which callers add themselves, whereas max_x_ takes them
  // in. Printing leaves c.Box alone, so it keeps its screen coordinates.
  Rect32 box{x, y, max_x, std::max(cy + pitch + 2, y + pitch + 2)};
  last_comment_box_ = box;
  if (!printing) c.Box = {box.Left, box.Top, box.Right, box.Bottom};
  max_x_ = std::max(max_x_, box.Right + ox);
  return box;
}

}  // namespace kyv

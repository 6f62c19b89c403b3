// PlotText.cpp - plot texts with their mark-up: the layout pass, the
// variable-bound text, the legend sample and the frame.
#include "plots/render/PlotText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/style/Colours.h"
#include "core/style/FontNumbers.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {

// Lays out and writes plot texts that carry backslash codes and underscores, and rebuilds texts
// bound to a variable. DrawPlotTexts hands each text that is not hidden to DrawFormattedText,
// which measures where needed, paints the white ground, writes the text and adds the legend sample
// and the frame. Measuring and drawing are the same TextLayout pass with `draw` off or on, so both
// place characters alike. A pass rewrites the item's `theRect`, by which ground, sample and frame
// are placed, so it must come before them. A right or bottom edge of 999 marks a box not yet
// measured.
static constexpr Real kDegToRad = 3.14159265359L / 180.0L;
// Em height of the standard screen font that inclined texts are measured
// against [pixels]: 8 points at 96 pixels per inch.
static constexpr int kStdScreenFontPx = 11;
// Characters that a backslash makes a code of, dropped with it when a
// vertical text is measured.
static constexpr std::string_view kStrippedCodes = "ibmdu_^.-n";

static bool IsNewLineCode(const std::string& s, std::size_t i) {
  // The length test keeps a lone backslash at the end of the text from being read past; it is no
  // new line.
  return s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'm' || s[i + 1] == 'M');
}

// The text as a vertical text is measured: without its codes.
static std::string StripCodes(const std::string& s) {
  // "V\dmax\n" shrinks to "Vmax": underscores and backslashes go, and with a backslash the code
  // letter after it.
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_') continue;
    if (s[i] != '\\') {
      out.push_back(s[i]);
      continue;
    }
    // A letter that is not in the list stays and counts toward the width.
    if (i + 1 < s.size() && kStrippedCodes.find(s[i + 1]) != std::string::npos)
      ++i;
  }
  return out;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

static TextOrientation OrientationOf(OrientationType o) {
  switch (o) {
    case OrientationType::Horizontal: return TextOrientation::Horizontal;
    case OrientationType::Vertical: return TextOrientation::Vertical;
    case OrientationType::Inclined: return TextOrientation::Inclined;
  }
  // Reached only by a value outside the enumerators above, which is then laid out as horizontal.
  return TextOrientation::Horizontal;
}

namespace {

// One layout pass over a text item.
class TextLayout {
 public:
  // `s_` refers to the item's own text, so that text must not change while a pass runs; a
  // variable's text is rebuilt before the first pass.
  TextLayout(PlotCanvas& canvas, PlotOutputContext& out, PlotTextRec& t,
             bool draw)
      : canvas_(canvas), out_(out), t_(t), s_(t.theText), draw_(draw),
        horizontal_(t.Orientation == OrientationType::Horizontal),
        orient_(OrientationOf(t.Orientation)) {}

  void Run();

 private:
  // The item's orientation and angle go into each font made here, so scripts and font codes turn
  // with the main text.
  PlotFont Font(int font_no, int size, int colour_no, int style) const {
    return MakeTextFont(out_, font_no, size, orient_, t_.Angle, colour_no,
                        style);
  }
  void Select(const PlotFont& font) {
    // The pending run was measured in the old font and has to be written in it, so it goes out
    // first.
    Flush();
    canvas_.SetFont(font);
  }
  void MeasureBox();
  void PlainText();
  void Walk();
  std::size_t Code(std::size_t i);
  bool FontCode(std::size_t& j);
  std::size_t AfterAccent(std::size_t j);
  void Print(char c);
  void Flush();
  bool AnyScript() const { return sub_us_ || sub_d_ || sup_u_; }
  void StartSuper();
  void StartSub(bool underscore, std::size_t next);
  void EndScript();
  void ToBaseline();
  void Toggle(bool& on, int bit);
  void RemakeMain();
  void BackToNormal();
  void SymbolFont();
  void NewLine();
  void Accent(char kind);
  // Left edge of the current line's column in a vertical text: with columns 14 pixels wide, the
  // third line (line_ 2) starts 28 pixels into the box.
  std::int32_t ColumnLeft() const { return r_.Left + line_ * box_w_; }

  PlotCanvas& canvas_;
  PlotOutputContext& out_;
  PlotTextRec& t_;
  const std::string& s_;
  const bool draw_;
  // False for inclined texts as well as vertical ones, so Walk steps both along y.
  const bool horizontal_;
  const TextOrientation orient_;
  Rect32 r_;
  std::int32_t w_ = 0;  // of the whole raw text in the main font
  std::int32_t h_ = 0;
  // For a vertical text the width of one column, which is the main font's height; NewLine steps by
  // it.
  std::int32_t box_w_ = 0;
  std::int32_t box_h_ = 0;
  // The item's colour under the monochrome rule. Scripts use it throughout, the main font until a
  // colour code sets raw_colour_.
  int out_colour_ = 0;
  // The font that text returns to when a script ends; RemakeMain builds it from the numbers below.
  PlotFont main_;
  int font_no_ = 0;
  int size_ = 0;
  int colour_no_ = 0;
  bool raw_colour_ = false;  // a colour code's colour, never made grey
  std::int32_t x_ = 0;
  // The top of a horizontal line. In a vertical text it starts at the bottom of the box and falls
  // as characters are added.
  std::int32_t y_ = 0;
  // The y a horizontal script has to return to, taken before the script moves y_.
  std::int32_t baseline_ = 0;
  std::int32_t col_x_ = 0;
  std::int32_t line_ = 0;
  std::int32_t widest_ = 0;
  // Smallest y reached in any column of a vertical text.
  std::int32_t min_y_ = 0;
  // Start of the span an accent covers, set by the code \x01. Without it a horizontal accent
  // starts at the left of the box, a vertical one at its bottom.
  std::optional<std::int32_t> anchor_;
  bool sub_us_ = false;
  bool sub_d_ = false;
  bool sup_u_ = false;
  std::size_t sub_start_ = 0;
  // The three toggles start off whatever `StyleNo` holds, so the first code of a pass sets the bit
  // and the second clears it.
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  // Characters written together: they share font and line.
  std::string run_;
  Point32 run_at_;
  // Where a character must land to join the run; any other place starts a new run.
  Point32 run_next_;
};

void TextLayout::Run() {
  out_colour_ = MonochromeColorNo(out_, t_.ColorNo);
  font_no_ = t_.FontNo;
  size_ = t_.SizeNo;
  colour_no_ = t_.ColorNo;
  main_ = Font(font_no_, size_, out_colour_, t_.StyleNo);
  // The main font has to be on the canvas before anything is measured, since widths and heights
  // are those of the canvas's current font.
  canvas_.SetFont(main_);
  SetTextAlignment(out_, 1, 1);
  w_ = TextWidthP(canvas_, s_);
  h_ = TextHeightP(canvas_, s_);
  r_ = SmallRectToRect(t_.theRect);
  MeasureBox();
  // With subscripts switched off the text is written in one piece and its codes show as plain
  // characters.
  const bool markup = G().FormatInfo.ShowSubscripts &&
                      s_.find_first_of("_\\") != std::string::npos;
  if (markup)
    Walk();
  else
    PlainText();
  // Stored only now, since the walk replaces the right edge of a horizontal text, or the top of
  // any other, by where the characters ended.
  t_.theRect = RectToSmallRect(r_);
  // A script still open at the end would otherwise leave its smaller font on the canvas.
  canvas_.SetFont(main_);
}

// Sizes the box and keeps its corner in the drawing area. A stored bottom below 999 keeps its
// distance from the top, while the right edge is worked out again on each pass.
void TextLayout::MeasureBox() {
  switch (t_.Orientation) {
    case OrientationType::Horizontal:
      box_w_ = w_;
      box_h_ = h_;
      break;
    case OrientationType::Vertical: {
      const std::int32_t stripped = TextWidthP(canvas_, StripCodes(s_));
      // At scale 1 `HoldWidth` records the length of the stored box. At another scale the length
      // is that number times the scale, so 120 held gives 360 at scale 3.
      if (std::fabs(out_.PlotScale - 1.0L) < 1e-9L && r_.Left != 999) {
        t_.HoldWidth = r_.Bottom - r_.Top;
        box_h_ = stripped;
      } else {
        box_h_ = PlotRound(out_.PlotScale * t_.HoldWidth);
      }
      box_w_ = h_;
      break;
    }
    case OrientationType::Inclined: {
      t_.HoldWidth = w_;
      const Real a = t_.Angle * kDegToRad;
      const PlotFont held = canvas_.Font();
      // Line height and character width come from a fixed horizontal font, not the turned one. The
      // item's font is put back at once, because later measuring needs it.
      canvas_.SetFont(MakeTextFont(out_, 0, kStdScreenFontPx,
                                   TextOrientation::Horizontal, 0, 0, 0));
      const std::int32_t lh = TextHeightP(canvas_, "Wg");
      const std::int32_t cw = TextWidthP(canvas_, "x");
      canvas_.SetFont(held);
      // Length plus one line height, projected by the angle, with one per cent to spare: 200
      // pixels at 30 degrees give 0.5 x 200 x 1.01 = 101.
      box_h_ = PlotRound(std::fabs(std::sin(a)) * (w_ + lh) * 1.01L);
      // A positive angle makes the box reach upward from its first edge: 101 becomes -99, and the
      // bottom ends 98 pixels above the top.
      if (t_.Angle > 0) box_h_ = 2 - box_h_;
      // Near 90 degrees the cosine runs to zero, so the width is held at one character or more.
      box_w_ = std::max(cw, PlotRound(std::cos(a) * (w_ + lh) * 1.01L));
      break;
    }
  }
  if (r_.Left < 0) {
    r_.Right -= r_.Left;
    r_.Left = 0;
  }
  const std::int32_t tab_bottom = PlotFormState().TabRowHeight;
  // A box above the tab row moves below it. A measured bottom moves by the same amount, while 999
  // stays as the sign that the height is still wanted.
  if (r_.Top < tab_bottom) {
    if (r_.Bottom < 999) r_.Bottom += tab_bottom - r_.Top;
    r_.Top = tab_bottom;
  }
  r_.Right = r_.Left + box_w_ + 1;
  if (r_.Bottom < 999) return;
  r_.Bottom = r_.Top + box_h_ + 1;
  if (t_.Orientation == OrientationType::Inclined) return;
  // Each new line adds to the box. A horizontal text of 14-pixel lines with two codes ends 14 + 1
  // + 28 = 43 pixels below its top. A vertical text gains a column and takes the longer of the
  // parts before and after the code.
  for (std::size_t i = 0; i < s_.size(); ++i) {
    if (!IsNewLineCode(s_, i)) continue;
    if (horizontal_) {
      r_.Bottom += h_;
      continue;
    }
    r_.Right += box_w_;
    r_.Bottom = r_.Top + std::max<std::int32_t>(
                             TextWidthP(canvas_, s_.substr(0, i)),
                             TextWidthP(canvas_, s_.substr(i + 2)));
  }
}

void TextLayout::PlainText() {
  if (!draw_) return;
  Point32 at{r_.Left, r_.Top};
  // A vertical text is written upward from the bottom of its box.
  if (t_.Orientation == OrientationType::Vertical) at.Y = r_.Bottom;
  if (t_.Orientation == OrientationType::Inclined && t_.Angle < 0) at.X += h_;
  OutTextxyP(canvas_, out_, at.X, at.Y, s_, t_.Opaque);
}

void TextLayout::Walk() {
  x_ = r_.Left;
  y_ = horizontal_ ? r_.Top : r_.Bottom;
  baseline_ = y_;
  col_x_ = r_.Left;
  min_y_ = y_;
  bool has_new_line = false;
  std::size_t i = 0;
  while (i < s_.size()) {
    const char c = s_[i];
    if (c == '\\') {
      // Noted before Code moves `i` on; the top edge of a vertical text depends on it after the
      // loop.
      has_new_line = has_new_line || IsNewLineCode(s_, i);
      i = Code(i);
      continue;
    }
    if (c == '_') {
      // A second underscore inside a subscript is a list separator: "V_a_b" lowers "a,b", or "a;b"
      // where the comma is the decimal sign.
      if (sub_us_)
        Print(G().DecimalSeparator == ',' ? ';' : ',');
      else
        StartSub(/*underscore=*/true, i + 1);
      ++i;
      continue;
    }
    // In "K_m = 5" the space ends the subscript, and the rest stands on the line again.
    if (sub_us_ && (c == ' ' || c == '=')) EndScript();
    // In "(V_m)" no bracket opened inside the subscript, so the closing one ends it and is written
    // on the line. In "V_max(1)" the bracket opened inside, so its partner stays lowered.
    if (sub_us_ && c == ')' &&
        s_.substr(sub_start_, i + 1 - sub_start_).find('(') ==
            std::string::npos)
      EndScript();
    Print(c);
    ++i;
  }
  // The last run is still pending, and nothing later in the pass would write it in its own font.
  Flush();
  if (horizontal_) {
    // The end of the longest line as laid out; the estimate in MeasureBox had counted the codes as
    // text.
    r_.Right = std::max(x_, widest_);
    return;
  }
  // The last of several columns may be the shortest, so the top comes from the smallest y over all
  // of them.
  r_.Top = has_new_line ? std::min(y_, min_y_) : y_;
}

// Carries out the code at the backslash s_[i] and returns the index where the walk goes on. A case
// that does not match breaks to the rule for plain characters at the end.
std::size_t TextLayout::Code(std::size_t i) {
  if (i + 1 >= s_.size()) {
    EndScript();
    return s_.size();
  }
  const char n = s_[i + 1];
  switch (n) {
    case 'b':
    case 'B':
      // Inside a script \b does not toggle: it closes the script and the letter b is written.
      if (AnyScript()) break;
      Toggle(bold_, kStyleBold);
      return i + 2;
    case 'i':
    case 'I': Toggle(italic_, kStyleItalic); return i + 2;
    case '-': Toggle(underline_, kStyleUnderline); return i + 2;
    case 'u': StartSuper(); return i + 2;
    case 'd': StartSub(/*underscore=*/false, i + 2); return i + 2;
    case 'm':
    case 'M': NewLine(); return i + 2;
    case 'n': BackToNormal(); return i + 2;
    case 's': SymbolFont(); return i + 2;
    case 'f': {
      // FontCode moves this copy past the code. When it finds none, the letter f is written as
      // text.
      std::size_t j = i + 1;
      if (FontCode(j)) return j;
      break;
    }
    case '_':
    case '^':
    case '.': Accent(n); return AfterAccent(i + 2);
    case '\x01':
      Flush();
      // The mark stays for later accents until another one replaces it.
      anchor_ = horizontal_ ? x_ : y_;
      return i + 2;
    default: break;
  }
  // Not a code: the backslash ends a script and the character is text.
  EndScript();
  return i + 1;
}

// "fn" and a digit 0..7, "fs" and two digits, "fc" and "0" or "1" and a
// digit, from s_[j]; j moves past the code when there is one.
bool TextLayout::FontCode(std::size_t& j) {
  // Three characters are enough for "fn"; the two-digit codes ask for a fourth further down.
  if (j + 2 >= s_.size() || s_[j] != 'f') return false;
  const char kind = s_[j + 1];
  const char d1 = s_[j + 2];
  if (kind == 'n' && d1 >= '0' && d1 <= '7') {
    font_no_ = d1 - '0';
    RemakeMain();
    j += 3;
    return true;
  }
  if (j + 3 >= s_.size() || !IsDigit(s_[j + 3])) return false;
  // "fs14" gives 1 x 10 + 4 = 14. The value is used only in the branches that also check the first
  // digit.
  const int two = (d1 - '0') * 10 + (s_[j + 3] - '0');
  if (kind == 's' && IsDigit(d1)) {
    size_ = two;
    RemakeMain();
    j += 4;
    return true;
  }
  if (kind == 'c' && (d1 == '0' || d1 == '1')) {
    colour_no_ = two;
    raw_colour_ = true;
    RemakeMain();
    j += 4;
    return true;
  }
  return false;
}

// The codes an accent may be followed by without a backslash of their own;
// with none, the accent ends the script.
std::size_t TextLayout::AfterAccent(std::size_t j) {
  if (j < s_.size()) {
    if (FontCode(j)) return j;
    // A plain s or n straight after an accent is taken as a code and not written.
    if (s_[j] == 's' || s_[j] == 'n') {
      if (s_[j] == 'n')
        BackToNormal();
      else
        SymbolFont();
      return j + 1;
    }
  }
  EndScript();
  return j;
}

void TextLayout::Print(char c) {
  const std::string one(1, c);
  const std::int32_t cw = TextWidthP(canvas_, one);
  const Point32 at = horizontal_ ? Point32{x_, y_} : Point32{col_x_, y_};
  if (horizontal_) {
    x_ += cw;
  } else {
    y_ -= cw;
    min_y_ = std::min(min_y_, y_);
  }
  // A measuring pass moves the position but gathers no run, so its Flush calls find nothing to
  // write.
  if (!draw_) return;
  if (!run_.empty() && at == run_next_) {
    run_ += c;
  } else {
    Flush();
    run_ = one;
    run_at_ = at;
  }
  run_next_ = horizontal_ ? Point32{x_, y_} : Point32{col_x_, y_};
}

void TextLayout::Flush() {
  if (run_.empty()) return;
  OutTextxyP(canvas_, out_, run_at_.X, run_at_.Y, run_, false);
  run_.clear();
}

void TextLayout::StartSuper() {
  // An open underscore script returns to its line first; otherwise baseline_ below would take the
  // lowered y.
  if (sub_us_) {
    ToBaseline();
    sub_us_ = false;
  }
  // Size 12 gives 10 and size 16 gives 12, from the item's own size and not from a size code.
  const int size = t_.SizeNo < 15 ? t_.SizeNo - 2 : t_.SizeNo * 3 / 4;
  Select(Font(font_no_, size, out_colour_, t_.StyleNo));
  if (horizontal_) {
    if (italic_) x_ += 2;
    baseline_ = y_;
    y_ -= (3 * h_) / 15;
  } else {
    col_x_ = r_.Left - (2 * box_w_) / 15 + (line_ > 0 ? box_w_ * line_ : 0);
  }
  sup_u_ = true;
}

void TextLayout::StartSub(bool underscore, std::size_t next) {
  // Size 15 still loses two here and gives 13, where a superscript gets 15 x 3 / 4 = 11.
  const int size = t_.SizeNo <= 15 ? t_.SizeNo - 2 : t_.SizeNo * 3 / 4;
  Select(Font(font_no_, size, out_colour_, t_.StyleNo));
  if (horizontal_) {
    if (!underscore && italic_) x_ += 2;
    baseline_ = y_;
    y_ += (3 * h_) / 8;
  } else {
    col_x_ = r_.Left + (3 * box_w_) / 8;
  }
  (underscore ? sub_us_ : sub_d_) = true;
  sub_start_ = next;
}

void TextLayout::EndScript() {
  // Code and AfterAccent call this without asking whether a script is open; with none, font and
  // position stay as they are.
  if (!AnyScript()) return;
  sub_us_ = sub_d_ = sup_u_ = false;
  RemakeMain();
  ToBaseline();
}

// Back to the line a script left: horizontally its top, vertically its
// column. A vertical text's y is where it goes on, never moved back, or
// what follows a script would be written over what came before it.
void TextLayout::ToBaseline() {
  if (horizontal_)
    y_ = baseline_;
  else
    col_x_ = ColumnLeft();
}

void TextLayout::Toggle(bool& on, int bit) {
  on = !on;
  // The bit is kept in the item itself, so fonts made later, those of scripts included, carry the
  // style.
  if (on)
    t_.StyleNo |= bit;
  else
    t_.StyleNo &= ~bit;
  Select(Font(t_.FontNo, t_.SizeNo, out_colour_, t_.StyleNo));
}

void TextLayout::RemakeMain() {
  main_ = Font(font_no_, size_, raw_colour_ ? colour_no_ : out_colour_,
               t_.StyleNo);
  // Set after the font is made, so the code's colour replaces the one the font was given.
  if (raw_colour_) main_.Colour = ColorNoToColor(colour_no_);
  Select(main_);
}

void TextLayout::BackToNormal() {
  sub_us_ = sub_d_ = sup_u_ = false;
  ToBaseline();
  font_no_ = t_.FontNo;
  size_ = t_.SizeNo;
  colour_no_ = t_.ColorNo;
  raw_colour_ = false;
  RemakeMain();
}

// The Symbol font at the item's size in the output colour.
void TextLayout::SymbolFont() {
  font_no_ = kSymbolFontNo;
  size_ = t_.SizeNo;
  colour_no_ = t_.ColorNo;
  raw_colour_ = false;
  RemakeMain();
}

void TextLayout::NewLine() {
  Flush();
  ++line_;
  if (horizontal_) {
    // The width of the finished line is kept before x_ goes back to the left.
    widest_ = std::max(widest_, x_);
    x_ = r_.Left;
    y_ += h_;
    baseline_ = y_;
    return;
  }
  // The next line of a vertical text is the column to the right, begun again at the bottom.
  col_x_ += box_w_;
  r_.Right += box_w_;
  y_ = r_.Bottom;
}

void TextLayout::Accent(char kind) {
  Flush();
  const Real scale = out_.PlotScale;
  // Judged by the first character of the whole text, not by the one under the accent.
  const bool capital = !s_.empty() && s_[0] >= 'A' && s_[0] <= 'Z';
  const std::int32_t lower = capital ? 0 : 1;
  if (!horizontal_ && !anchor_) anchor_ = r_.Bottom;
  if (!draw_) return;
  const PlotPen held_pen = canvas_.Pen();
  const PlotBrush held_brush = canvas_.Brush();
  const RGBColour colour = ColorNoToColor(out_colour_);
  canvas_.SetPen({colour, PlotRound(scale), DisplayPenStyle::Solid});
  if (horizontal_) {
    const std::int32_t x1 = anchor_.value_or(r_.Left);
    const std::int32_t x2 = x_;
    if (kind == '_') {
      canvas_.MoveTo({x1, y_ + lower});
      canvas_.LineTo({x2, y_ + lower});
    } else if (kind == '^') {
      // A caret of two strokes over the span, 6 units wide.
      const std::int32_t u = std::max(1, PlotRound(scale));
      // Centres the caret: at scale 1 a span of 20 pixels gives (20 - 6) / 2 = 7. A span under 6
      // units gives a negative offset, and the caret overhangs both ends.
      const std::int32_t offset = (((x2 - x1) / u - 6) * u) / 2;
      const std::int32_t len = 6 * u;
      const std::int32_t y = y_ + PlotRound(scale) + (capital ? 0 : u);
      const std::int32_t rise = TextHeightP(canvas_, s_.substr(0, 1)) / 5;
      canvas_.SetPen({colour, PlotRound(scale / 2.0L), DisplayPenStyle::Solid});
      canvas_.MoveTo({x1 + offset, y});
      canvas_.LineTo({x1 + offset + len / 2, y - rise});
      canvas_.LineTo({x1 + offset + len + 1, y + 1});
    } else {
      const std::int32_t rad = PlotRound(scale * t_.SizeNo / 12.0L);
      const Point32 c{(x1 + x2) / 2, y_ + lower};
      canvas_.SetPen({ColorNoToColor(t_.ColorNo), 1, DisplayPenStyle::Solid});
      canvas_.SetBrush({colour, DisplayBrushStyle::Solid});
      canvas_.Ellipse({c.X - rad, c.Y - rad, c.X + rad, c.Y + rad});
    }
  } else {
    const std::int32_t a = *anchor_;
    if (kind == '_') {
      canvas_.MoveTo({col_x_, a});
      canvas_.LineTo({col_x_, y_});
    } else if (kind == '^') {
      // y_ lies above the anchor, so `half` is negative: from 100 to 60 at scale 1 it is (-40 - 8)
      // / 2 = -24, and the strokes run from 104 to 56 round the middle at 80.
      const std::int32_t half = (y_ - a - PlotRound(8.0L * scale)) / 2;
      const std::int32_t mid = (a + y_) / 2;
      const std::int32_t tip = col_x_ - PlotRound(4.0L * scale);
      const std::int32_t ends = col_x_ + PlotRound(2.0L * scale);
      canvas_.MoveTo({ends, mid - half});
      canvas_.LineTo({tip, mid});
      canvas_.LineTo({ends, mid + half});
    } else {
      const std::int32_t rad = PlotRound(scale * t_.SizeNo / 12.0L);
      const Point32 c{col_x_ + lower, (a + y_) / 2};
      canvas_.SetPen({ColorNoToColor(t_.ColorNo), 1, DisplayPenStyle::Solid});
      canvas_.SetBrush({colour, DisplayBrushStyle::Solid});
      canvas_.Ellipse({c.X - rad, c.Y - rad, c.X + rad, c.Y + rad});
    }
  }
  canvas_.SetPen(held_pen);
  canvas_.SetBrush(held_brush);
}

}  // namespace

// The text of a variable-bound item: "name=value [units]".
static void RefreshVariableText(PlotTextRec& t) {
  const Globals& g = G();
  if (!g.MainBlock) return;
  // "~" stands for a text not filled in yet: it is built once even when the item does not follow
  // its variable.
  if (!t.AutoVarUpdate && t.theText != "~") return;
  const VariableRec* v = VariableAt(*g.MainBlock, t.VarNo);
  if (!v) return;
  std::string text;
  if (t.ShowVarName) text = v->Name + "=";
  text += FormatValue(v->DisplayF, v->Value);
  if (t.ShowVarUnits)
    text += " [" + (v->Units.empty() ? std::string(" ") : v->Units) + "]";
  if (text.size() > kMaxPlotText) text.resize(kMaxPlotText);
  t.theText = std::move(text);
}

// Finds a line by its number, not its place in the list. Null when no line has it, and the legend
// then gets no sample.
static const PlotInfoRec* LegendLine(const MultiplePlotRec& plot, std::int32_t no) {
  for (const auto& line : plot.PlotInfoList)
    if (line && line->PlotNo == no) return line.get();
  return nullptr;
}

static void FillWhite(PlotCanvas& canvas, const Rect32& r) {
  const std::array<Point32, 4> corners{Point32{r.Left, r.Top},
                                       Point32{r.Right, r.Top},
                                       Point32{r.Right, r.Bottom},
                                       Point32{r.Left, r.Bottom}};
  // Without an outline only the fill is painted. The canvas keeps this empty pen and white brush,
  // so callers that still need their pen must hold it.
  canvas.SetPen({RGBColour{255, 255, 255}, 0, DisplayPenStyle::None});
  canvas.SetBrush({RGBColour{255, 255, 255}, DisplayBrushStyle::Solid});
  canvas.Polygon(corners);
}

static Rect32 Enlarged(Rect32 r, std::int32_t dx, std::int32_t dy) {
  return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

// The sample of a legend's line left of its text: the line's style over
// `len` pixels with its symbol in the middle.
static void DrawLegendSample(PlotCanvas& canvas, PlotOutputContext& out,
                      const PlotInfoRec& line, PlotTextRec& t,
                      std::int32_t len, std::int32_t S) {
  int symbol = line.SymbolNo;
  int style = line.LineNo;
  // On this kind of plot the sample shows filled symbols for open circles and squares, and a thick
  // solid line for a dotted one.
  if (line.PlotType == PlotTypeInd::Plot3D && line.YScale == 2) {
    if (symbol == 1) symbol = 8;
    if (symbol == 2) symbol = 9;
    if (style == 2) style = 3;
  }
  const Rect32 r = SmallRectToRect(t.theRect);
  SetLineStyle(canvas, out, style, line.ColorNo);
  const std::int32_t ym = (r.Top + r.Bottom) / 2 - 1;
  if (t.Opaque) {
    // The white ground covers the text as well as the sample, so the text is written again on top,
    // and the line's pen is put back for the stroke.
    const PlotPen pen = canvas.Pen();
    FillWhite(canvas, Enlarged({r.Left - len, r.Top, r.Right, r.Bottom}, 2, 1));
    canvas.SetPen(pen);
    LayoutPlotText(canvas, out, t, /*draw=*/true);
  }
  const Point32 from{r.Left - len, ym};
  const Point32 to{r.Left - PlotRound(2.0L * S), ym};
  // Styles outside these two groups leave the sample without a line; the symbol is drawn all the
  // same.
  if (style == 1 || style == 3) {
    canvas.MoveTo(from);
    canvas.LineTo(to);
  } else if (style == 2 || (style >= 4 && style <= 8)) {
    DottedLineState state;
    DrawDottedLine(canvas, out, from, to, state);
  }
  const Rect32 bar{r.Left - len, r.Top + PlotRound(2.0L * S),
                   r.Left - PlotRound(3.0L * S), r.Bottom - PlotRound(4.0L * S)};
  DrawPlotSymbol(canvas, out, r.Left - len / 2, ym, symbol, line.ColorNo,
                 line.SymbolSize, -1, symbol >= 16 ? bar : Rect32{}, ym);
}

static void DrawTextFrame(PlotCanvas& canvas, const PlotOutputContext& out,
                   const PlotTextRec& t, std::int32_t len) {
  const std::int32_t u = PlotRound(out.PlotScale);
  Rect32 r = SmallRectToRect(t.theRect);
  // A legend's frame takes in the sample: at scale 1 a text starting at 100 gets its frame at 100
  // - 45 - 3 = 52.
  if (t.LegendPlotNo >= 1) r.Left -= len;
  r = Enlarged(r, 3 * u, 2 * u);
  const RGBColour black{0, 0, 0};
  canvas.SetPen({black, PlotRound(out.PlotScale / 2.0L), DisplayPenStyle::Solid});
  canvas.SetBrush({black, DisplayBrushStyle::Solid});
  const std::array<Point32, 5> outline{
      Point32{r.Left, r.Top}, Point32{r.Right, r.Top},
      Point32{r.Right, r.Bottom - u}, Point32{r.Left, r.Bottom - u},
      Point32{r.Left, r.Top}};
  canvas.Polyline(outline);
  canvas.SetBrush({RGBColour{255, 255, 255}, DisplayBrushStyle::Solid});
  canvas.SetPen({black, 1, DisplayPenStyle::Solid});
}

void LayoutPlotText(PlotCanvas& canvas, PlotOutputContext& out,
                    PlotTextRec& item, bool draw) {
  // Each pass starts with fresh layout state; only what the item holds carries over from one pass
  // to the next.
  TextLayout(canvas, out, item, draw).Run();
}

void DrawFormattedText(PlotCanvas& canvas, PlotOutputContext& out,
                       const MultiplePlotRec& plot, PlotTextRec& t) {
  const bool picture = out.IsPrinting || out.MakingPlotPicture || out.CopyingPlot;
  // On the screen the sample keeps its length of 45; in a picture or print at scale 2 it is 90.
  const std::int32_t S = picture ? PlotRound(out.PlotScale) : 1;
  if (t.VarNo >= 1) RefreshVariableText(t);
  if (t.Opaque) {
    // The ground needs the box and must lie under the text, so measuring comes first. An inclined
    // text is measured but gets no ground.
    LayoutPlotText(canvas, out, t, /*draw=*/false);
    if (t.Orientation != OrientationType::Inclined)
      FillWhite(canvas, Enlarged(SmallRectToRect(t.theRect), 2, 1));
  } else if (t.theRect.Right == 999 || t.theRect.Bottom == 999) {
    // Measuring can move the corner, as a vertical text's top becomes the place where its
    // characters end; the box is shifted back to where it was put.
    const std::int32_t left = t.theRect.Left;
    const std::int32_t top = t.theRect.Top;
    LayoutPlotText(canvas, out, t, /*draw=*/false);
    OffsetSmallRect(t.theRect, left - t.theRect.Left, top - t.theRect.Top);
  }
  LayoutPlotText(canvas, out, t, /*draw=*/true);
  const std::int32_t len = PlotRound(kLegendSampleLength * static_cast<Real>(S));
  if (t.Orientation == OrientationType::Horizontal && t.LegendPlotNo >= 1) {
    if (const PlotInfoRec* line = LegendLine(plot, t.LegendPlotNo))
      DrawLegendSample(canvas, out, *line, t, len, S);
  }
  if (t.Box) DrawTextFrame(canvas, out, t, len);
}

void DrawPlotTexts(MultiplePlotRec& plot, PlotCanvas& canvas,
                   PlotOutputContext& out, Rect32& PlotMinMax) {
  const PlotOutputGuard guard(out);
  canvas.Reserve(plot.PlotTextList.size() * kItemsPerPlotText);
  if (!out.PrintCanvasMode) canvas.ClipOff();
  for (const auto& t : plot.PlotTextList)
    if (t && t->MarkIt >= 0.0L) DrawFormattedText(canvas, out, plot, *t);
  // A second loop, because drawing is what settles the boxes. A hidden text adds the box it
  // already holds.
  for (const auto& t : plot.PlotTextList) {
    if (!t) continue;
    FillPlotMinMax(out, PlotMinMax, t->theRect.Left, t->theRect.Top);
    FillPlotMinMax(out, PlotMinMax, t->theRect.Right, t->theRect.Bottom);
  }
}

}  // namespace kyv

// DiagramText.cpp - fonts, measuring, units and the formatted drawing of
// the Diagram window's texts.
#include "diagram/DiagramText.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/style/FontNumbers.h"
#include "core/text/NameDisplay.h"
#include "core/text/UnitsText.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramForm.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotObjects.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {

// Turns a diagram text item into drawing calls on a plot canvas. Drawing starts in
// DrawFormattedText: a leading Greek name goes out in the Symbol face, accent suffixes become
// backslash codes, and a Formatter then walks the rest one character at a time. The Formatter
// gathers characters into runs and must send out the pending run before the font, colour or place
// changes, because a run is drawn with whatever font the canvas then holds. SetTextStylePC chooses
// that font and, for clipboard pictures, also records it in the target, where the measuring
// functions look for it.
static constexpr int kDefaultSizeNo = 12;  // [px]
static constexpr int kMaxSizeNo = 500;     // [px]
static constexpr int kLastFontNo = 8;
static constexpr int kStyleBits = kStyleBold | kStyleItalic | kStyleUnderline;
static constexpr std::size_t kTextCapacity = kItemTextCapacity;

// Both ends count as valid: 1 and 500 are kept, while 0, -3 and 501 give 12.
static int SizeOrDefault(int SizeNo) {
  return SizeNo >= 1 && SizeNo <= kMaxSizeNo ? SizeNo : kDefaultSizeNo;
}

static PlotOutputContext OutputOf(const DiagramTextTarget& t) {
  PlotOutputContext out;
  out.PlotScale = t.scale;
  out.IsPrinting = t.printing;
  out.PrintColor = t.print_color;
  out.ToClip = t.to_clip;
  return out;
}

static TextOrientation OrientationOf(OrientationType o) {
  return o == OrientationType::Horizontal ? TextOrientation::Horizontal
                                          : TextOrientation::Vertical;
}

}  // namespace kyv

// Read from the settings at each call, so measuring and drawing must happen under the same setting
// to agree.
bool kyv::SubscriptsShown() {
  return SettingsState().FormatInfo.ShowSubscripts;
}

kyv::DiagramTextTarget kyv::ScreenTextTarget(std::int32_t window_no) {
  DiagramWindowRec& w = DiagramWindowOf(window_no);
  DiagramTextTarget t;
  t.run_mode = InRunMode(w);
  t.scroll = w.Scroll;
  t.window = &w;
  return t;
}

// Negative numbers and those needing more than 24 bits are not colours and come out black.
kyv::RGBColour kyv::TextColourOf(std::int32_t value) {
  if (value < 0 || value > 0xFFFFFF) return kTextBlack;
  return ColourOfValue(value);
}

kyv::PlotFont kyv::ItemTextFont(const DiagramTextTarget& target, int FontNo,
                                int SizeNo, int StyleNo,
                                OrientationType orientation, int Angle,
                                RGBColour colour) {
  // Style 8 picks a face, not a look, so it is tested before the range checks: it overrides the
  // font number and drops bold, italic and underline.
  const bool symbol = StyleNo == kSymbolStyleNo;
  const int face = symbol                                 ? kSymbolFontNo
                   : FontNo >= 0 && FontNo <= kLastFontNo ? FontNo
                                                          : 0;
  const int style = symbol || StyleNo < 0 || StyleNo > kStyleBits ? 0 : StyleNo;
  PlotFont font = MakeTextFont(OutputOf(target), face, SizeOrDefault(SizeNo),
                               OrientationOf(orientation), Angle, 0, style);
  // Paper without colour overrides the colour asked for, so stale grey and variable-driven colours
  // print black as well.
  font.Colour = target.printing && !target.print_color ? kTextBlack : colour;
  return font;
}

kyv::RGBColour kyv::ItemColour(const DiagramTextRec& item,
                               const DiagramTextTarget& target) {
  if (target.run_mode) {
    // A variable without a value, or whose value does not fit 32 bits, falls through to the item's
    // own colour. A value that fits but is no colour, such as -1, does not fall through:
    // TextColourOf makes it black.
    if (const auto v = BoundValue(item.ColorVarNo))
      if (const auto c = RoundToInt32(*v)) return TextColourOf(*c);
  }
  return TextColourOf(item.TextColor);
}

kyv::PlotFont kyv::SetTextStylePC(PlotCanvas& canvas,
                                  const DiagramTextTarget& target, int FontNo,
                                  int SizeNo, int StyleNo,
                                  OrientationType orientation, int Angle,
                                  RGBColour colour) {
  const PlotFont font =
      ItemTextFont(target, FontNo, SizeNo, StyleNo, orientation, Angle, colour);
  canvas.SetFont(font);
  // Measure reads this record and not the canvas font while drawing for the clipboard, so every
  // font change that affects widths has to come through here. The size is kept unscaled.
  if (target.to_clip && target.clip) {
    *target.clip = {font.FontNo, SizeOrDefault(SizeNo), font.Style,
                    0,           orientation,           Angle};
  }
  return font;
}

int kyv::ItemFontSize(int SizeNo) { return SizeOrDefault(SizeNo); }

int kyv::ScriptSize(int SizeNo) {
  // Size 12 gives 10 and 15 gives 13; from 16 on the quarter is taken off in whole numbers, so 16
  // gives 12 and 24 gives 18.
  return SizeNo < 16 ? SizeNo - 2 : SizeNo * 3 / 4;
}

std::string kyv::StripFormatCodes(std::string_view text) {
  // With subscripts off the codes are drawn as ordinary characters, so they have to count in the
  // width too.
  if (!SubscriptsShown()) return std::string(text);
  std::string s;
  s.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() &&
        (text[i + 1] == '^' || text[i + 1] == '_' || text[i + 1] == '.')) {
      // Steps onto the code letter; the loop's own step then passes it, so both characters vanish.
      // "T_in" becomes "Tin" and "x\_" becomes "x". A backslash before any other character stays.
      ++i;
      continue;
    }
    if (c != '_') s += c;
  }
  return s;
}

namespace kyv {

// Measures with the clipboard's font while drawing for it; its style is
// read, never changed, so measuring twice gives the same.
static int Measure(const PlotCanvas& canvas, const DiagramTextTarget& target,
                   std::string_view text, bool width) {
  if (text.empty()) return 0;
  const PlotTextMetrics& m = canvas.Metrics();
  if (target.to_clip && target.clip) {
    const ClipFontInfo& c = *target.clip;
    // Only the bold, italic and underline bits are passed on to the metrics.
    const int style = c.StyleNo & kStyleBits;
    return width ? m.TextWidth(text, c.FontNo, c.SizeNo, style)
                 : m.TextHeight(text, c.FontNo, c.SizeNo, style);
  }
  return width ? kyv::TextWidthP(canvas, text) : kyv::TextHeightP(canvas, text);
}

}  // namespace kyv

std::int16_t kyv::TextWidthP(const PlotCanvas& canvas,
                             const DiagramTextTarget& target,
                             std::string_view text) {
  // Clamped before narrowing, so a text 40000 pixels wide reports 32767 and not a negative width.
  return static_cast<std::int16_t>(std::clamp(
      Measure(canvas, target, StripFormatCodes(text), true), 0, 32767));
}

std::int16_t kyv::TextHeightP(const PlotCanvas& canvas,
                              const DiagramTextTarget& target,
                              std::string_view text) {
  return static_cast<std::int16_t>(
      std::clamp(Measure(canvas, target, text, false), 0, 32767));
}

// The shared units rule with its marks written as the diagram's codes; a
// closing bracket lets the rule see where the units end.
std::string kyv::UnitsDisplayForm(std::string_view units) {
  std::string text(units);
  // A lone "-" is kept as it is and never looked up as a string variable.
  if (text != "-" && G().MainBlock)
    text = StringVarText(*G().MainBlock, text, 0, false);
  if (!SubscriptsShown()) return text;
  std::string marked = UnitsRunText(text + "]");
  // The bracket was only added for the rule, so it is taken off again if it is still last.
  if (!marked.empty() && marked.back() == ']') marked.pop_back();
  std::string out;
  out.reserve(marked.size() + 8);
  for (const char c : marked) {
    if (c == '^') {
      out += "\\u";
    } else if (c == kUnitsSymbolOn) {
      out += "\\s";
    } else if (c == kUnitsSymbolOff) {
      out += '\\';
    } else {
      out += c;
    }
  }
  return out;
}

void kyv::DrawDot(PlotCanvas& canvas, std::int32_t x, std::int32_t y,
                  RGBColour colour, std::int32_t r) {
  // Pen and brush are put back at the end, so a dot can be drawn in the middle of a text without
  // disturbing later lines.
  const PlotPen pen = canvas.Pen();
  const PlotBrush brush = canvas.Brush();
  canvas.SetPen({colour, 1, DisplayPenStyle::Solid});
  canvas.SetBrush({colour, DisplayBrushStyle::Solid});
  canvas.Ellipse({x - r, y - r, x + r, y + r});
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void kyv::DrawDoubleDot(PlotCanvas& canvas, std::int32_t x, std::int32_t y,
                        RGBColour colour, std::int32_t r) {
  // Centres 4r apart leave a gap of one dot's width: with x = 50 and r = 2 they lie at 46 and 54.
  DrawDot(canvas, x - 2 * r, y, colour, r);
  DrawDot(canvas, x + 2 * r, y, colour, r);
}

namespace kyv {

static bool StartsWithCapital(std::string_view s) {
  return !s.empty() && s.front() >= 'A' && s.front() <= 'Z';
}

// The accent pen: the font's colour, half the size wide.
static void AccentPen(PlotCanvas& canvas, Real size) {
  // Replaces the canvas pen and does not restore it; the callers save the old one first.
  canvas.SetPen(
      {canvas.Font().Colour, PlotRound(size / 2.0L), DisplayPenStyle::Solid});
}

}  // namespace kyv

void kyv::DrawOverbar(PlotCanvas& canvas, std::string_view letter,
                      std::int32_t x, Real size, std::int32_t width,
                      std::int32_t y) {
  if (!StartsWithCapital(letter)) y += PlotRound(size);
  const PlotPen pen = canvas.Pen();
  AccentPen(canvas, size);
  const std::int32_t minimum = PlotRound(5.0L * size);
  std::int32_t extra = 0;
  if (width < minimum) {
    // A bar under five sizes wide is widened to that minimum and starts further left. The shift is
    // at least 1, since a lack of one pixel would halve to 0.
    extra = std::max((minimum - width) / 2, 1);
    width = minimum;
  }
  canvas.MoveTo({x - extra, y});
  canvas.LineTo({x + width, y});
  canvas.SetPen(pen);
}

void kyv::DrawHat(PlotCanvas& canvas, std::string_view letter, std::int32_t x,
                  Real size, std::int32_t width, std::int32_t y) {
  // Kept at 1 or more because the width is divided by it below.
  const std::int32_t s = std::max(PlotRound(size), 1);
  // Centres a caret six steps wide over the word: width 20 with s = 2 gives (10 - 6) * 2 / 2 = 4,
  // leaving 4 pixels on each side of the 12. A word narrower than the caret gives a negative
  // offset, so the caret overhangs on the left as well.
  const std::int32_t offset = ((width / s) - 6) * s / 2;
  const std::int32_t len = 6 * s;
  if (!StartsWithCapital(letter)) y += s;
  const PlotPen pen = canvas.Pen();
  AccentPen(canvas, size);
  const std::int32_t rise = kyv::TextHeightP(canvas, letter) / 5;
  canvas.MoveTo({x + offset, y});
  canvas.LineTo({x + offset + len / 2, y - rise});
  canvas.LineTo({x + offset + len + 1, y + 1});
  canvas.SetPen(pen);
}

namespace kyv {

// The font number comes apart from the item so that the Symbol face can be set while size, style
// and direction remain the item's.
static PlotFont ItemFont(PlotCanvas& canvas, const DiagramTextTarget& target,
                         const DiagramTextRec& item, int font_no,
                         RGBColour colour) {
  return SetTextStylePC(canvas, target, font_no, item.SizeNo, item.StyleNo,
                        item.Orientation, item.Angle, colour);
}

}  // namespace kyv

void kyv::DrawGreekNamePart(PlotCanvas& canvas, const DiagramTextTarget& target,
                            const DiagramTextRec& item, std::string& s,
                            TextBox& box) {
  if (!SubscriptsShown()) return;
  // The blanks before "=" stay with the rest, so "alpha = 2" keeps them.
  std::size_t end = std::min({s.find('='), s.find('_'), s.size()});
  while (end > 0 && s[end - 1] == ' ') --end;
  // Works on a copy, so a name that turns out not to be Greek leaves `s` and `box` untouched.
  std::string form = s.substr(0, end);
  bool greek = false;
  FormatVarNameStr(form, greek);
  if (!greek) return;
  std::string rest = s.substr(end);
  if (const std::size_t at = form.find(kDrawAfterDelta);
      at != std::string::npos) {
    // The marker shows where the Symbol letters stop; the remainder is taken again from the
    // original text. With the marker at index 1, one character is kept and the rest starts at
    // s[5], just past a five-letter word such as DELTA.
    form.resize(at);
    rest = at + 4 < s.size() ? s.substr(at + 4) : std::string();
  }
  const bool horizontal = item.Orientation == OrientationType::Horizontal;
  const PlotFont held = canvas.Font();
  ItemFont(canvas, target, item, kSymbolFontNo, held.Colour);
  if (!target.sizing_only) {
    canvas.TextOut({box.r.Left, horizontal ? box.r.Top : box.r.Bottom}, form,
                   false);
  }
  // Measured before the held font returns, since the width must be that of the Symbol letters. It
  // is set when only sizing too, so the rest starts at the same place as in a real drawing.
  box.x_off = kyv::TextWidthP(canvas, target, form);
  canvas.SetFont(held);
  s = std::move(rest);
}

namespace kyv {
namespace {

// One formatted drawing: the running place, the script flags and the run
// of characters that goes out as one text.
class Formatter {
 public:
  // `line_` is the line height from which scripts are shifted. An upright text takes the smaller
  // of the two box sides.
  Formatter(PlotCanvas& canvas, const DiagramTextTarget& target,
            DiagramTextRec& item, TextBox& box)
      : canvas_(canvas),
        target_(target),
        item_(item),
        box_(box),
        horizontal_(item.Orientation == OrientationType::Horizontal),
        line_(horizontal_ ? box.h : std::min(box.w, box.h)) {}

  void Run(std::string s);

 private:
  RGBColour Ink() const { return box_.grey ? kStaleGrey : box_.colour; }
  // Does nothing when the ink is unchanged, so runs are not split needlessly; otherwise the
  // pending run goes out first in its old colour.
  void Recolour() {
    PlotFont f = canvas_.Font();
    const RGBColour ink =
        target_.printing && !target_.print_color ? kTextBlack : Ink();
    if (f.Colour == ink) return;
    Flush();
    f.Colour = ink;
    canvas_.SetFont(f);
  }
  // The flush has to come before the font change, or characters already gathered would appear in
  // the new face. ScriptFont keeps the same order.
  void MainFont(int font_no) {
    Flush();
    ItemFont(canvas_, target_, item_, font_no, Ink());
  }
  void ScriptFont(int face, int style) {
    Flush();
    SetTextStylePC(canvas_, target_, face,
                   ScriptSize(SizeOrDefault(item_.SizeNo)), style,
                   item_.Orientation, item_.Angle, Ink());
  }
  void BeginSubscript() {
    ScriptFont(item_.FontNo, item_.StyleNo);
    if (horizontal_) {
      // Lowered by three eighths of the line: 6 pixels for a line of 16. Vertical text shifts its
      // column to the right instead.
      y_ = box_.r.Top + (3 * line_) / 8;
    } else {
      col_ = box_.r.Left + (3 * line_) / 8;
    }
  }
  void BeginSuperscript() {
    // Remembers where the superscript began, so that a subscript following it can go back and
    // stand beneath it.
    sup_x_ = x_;
    ScriptFont(item_.FontNo, item_.StyleNo);
    if (horizontal_) {
      y_ = box_.r.Top - (3 * line_) / 8;
    } else {
      col_ = box_.r.Left - (3 * line_) / 8;
    }
  }
  // Back on the line in the item's font.
  void EndScripts() {
    sub_ = sup_ = dsub_ = false;
    // An open "\s" stretch outlives the end of a script, so the Symbol face is chosen again while
    // `symbol_` is set.
    MainFont(symbol_ ? kSymbolFontNo : item_.FontNo);
    y_ = box_.r.Top;
    if (!horizontal_) col_ = box_.r.Left;
  }
  // Measures in the font set at the moment, so it must be called after a font change and not
  // before.
  std::int32_t Width(std::string_view t) const {
    return kyv::TextWidthP(canvas_, target_, t);
  }
  void Draw(char c);
  void Flush();
  void Backslash(const std::string& s, std::size_t& i);

  PlotCanvas& canvas_;
  const DiagramTextTarget& target_;
  DiagramTextRec& item_;
  TextBox& box_;
  const bool horizontal_;
  const std::int32_t line_;
  std::int32_t x_ = 0;  // horizontal: across; vertical: up the column
  std::int32_t y_ = 0;
  std::int32_t col_ = 0;
  // Where the current word began; accents stretch from here to the running place.
  std::int32_t word_start_ = 0;
  std::int32_t sup_x_ = 0;
  bool sub_ = false;
  bool sup_ = false;
  bool dsub_ = false;
  bool symbol_ = false;
  int counter_ = 0;
  char first_ = '\0';
  std::string run_;
  Point32 run_at_;
  // Where the next character must land to join the run; any other place starts a new one.
  Point32 run_next_;
};

void Formatter::Flush() {
  if (run_.empty()) return;
  // When only sizing, the run is dropped but still cleared, so places advance exactly as in a
  // drawing.
  if (!target_.sizing_only) canvas_.TextOut(run_at_, run_, false);
  run_.clear();
}

// One character at the running place; stale values print as asterisks.
void Formatter::Draw(char c) {
  // Swapped before measuring, so the place advances by the asterisk's width.
  if (target_.printing && box_.grey) c = '*';
  const Point32 at = horizontal_ ? Point32{x_, y_} : Point32{col_, x_};
  if (run_.empty() || !(at == run_next_)) {
    Flush();
    run_at_ = at;
  }
  run_ += c;
  const std::int32_t w = Width(std::string_view(&c, 1));
  if (horizontal_) {
    x_ += w;
  } else {
    // Upright text climbs the page, so its running place gets smaller.
    x_ -= w;
  }
  run_next_ = horizontal_ ? Point32{x_, y_} : Point32{col_, x_};
}

void Formatter::Backslash(const std::string& s, std::size_t& i) {
  const char next = i + 1 < s.size() ? s[i + 1] : '\0';
  const Real scale = target_.scale;
  const std::int32_t size = SizeOrDefault(item_.SizeNo);
  if (next == 's' && !symbol_) {
    ++i;
    MainFont(kSymbolFontNo);
    symbol_ = true;
    return;
  }
  if (next == '_' || next == '^' || next == '~' || next == '.' || next == ':') {
    ++i;
    // Sends out the word before its accent is drawn over it.
    Flush();
    if (!horizontal_) {
      // Only the bar is drawn up a column; the other accents are not.
      if (next == '_') {
        canvas_.SetPen({canvas_.Font().Colour, 1, DisplayPenStyle::Solid});
        canvas_.MoveTo({word_start_, box_.r.Bottom});
        canvas_.LineTo({word_start_, x_});
      }
      return;
    }
    const std::int32_t span = x_ - word_start_;
    if (next == '_') {
      // "gh" is passed as a letter that is no capital, which puts the bar and the hat at their
      // lower height.
      DrawOverbar(canvas_, "gh", word_start_, scale, span, y_);
    } else if (next == '^') {
      DrawHat(canvas_, "gh", word_start_, scale, span, y_);
    } else if (next == '~') {
      // Size 12 at scale 1 lifts the tilde by 6 + 1 = 7 pixels.
      const std::int32_t lift =
          PlotRound(static_cast<Real>(PlotRound(size / 2.0L) + 1) * scale);
      if (!target_.sizing_only)
        canvas_.TextOut({word_start_, y_ - lift}, "~", false);
    } else {
      // A tenth of the size, but at least one pixel: size 24 gives 2 and size 4 gives 1.
      const std::int32_t r =
          std::max(PlotRound(static_cast<Real>(size) * scale / 10.0L), 1);
      const std::int32_t cx = word_start_ + span / 2;
      const std::int32_t cy = y_ + (first_ >= 'A' && first_ <= 'Z' ? 0 : 1);
      if (next == '.') {
        DrawDot(canvas_, cx, cy, canvas_.Font().Colour, r);
      } else {
        DrawDoubleDot(canvas_, cx, cy, canvas_.Font().Colour, r);
      }
    }
    return;
  }
  if (symbol_) {
    symbol_ = false;
    MainFont(item_.FontNo);
  } else if (dsub_ || sup_) {
    EndScripts();
  } else if (next == 'u') {
    ++i;
    BeginSuperscript();
    sup_ = true;
    // The character after the code letter will count as 1, which the minus case in Run relies on.
    counter_ = 0;
  } else if (next == 'd') {
    ++i;
    BeginSubscript();
    dsub_ = true;
    counter_ = 0;
  } else {
    Draw('\\');  // what follows is read as it stands
  }
}

void Formatter::Run(std::string s) {
  const Real scale = target_.scale;
  first_ = item_.theText.empty() ? '\0' : item_.theText.front();
  PrimeSuffixesToQuotes(s, static_cast<int>(kTextCapacity));
  if (horizontal_) {
    // Starts after the room a Greek name has taken.
    x_ = box_.r.Left + box_.x_off;
    y_ = box_.r.Top;
  } else {
    x_ = box_.r.Bottom - box_.x_off;
    col_ = box_.r.Left;
  }
  word_start_ = box_.r.Left;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    ++counter_;
    switch (c) {
      case kStaleMarker:
        // The marker takes no room and flips the state, so a pair encloses the stale value. The
        // flag lives in the box, so the caller sees its final state.
        box_.grey = !box_.grey;
        Recolour();
        break;
      case '\\':
        Backslash(s, i);
        break;
      case '^':
      case '|':
        BeginSuperscript();
        sup_ = true;
        break;
      case '_': {
        // Goes back to where the superscript began, so both scripts share one left edge.
        if (sup_) {
          sup_ = false;
          x_ = sup_x_;
        }
        if (sub_) {
          // A second "_" inside a subscript shows as a comma: "T_in_1" gets the subscript "in,1".
          Draw(',');
        } else if (i + 1 < s.size() && s[i + 1] == '@') {
          ++i;
          MainFont(item_.FontNo);
        } else {
          BeginSubscript();
          sub_ = true;
        }
        const std::size_t inf = UpperAscii(s).find("INFINITY");
        // Only an INFINITY standing right after this "_" is replaced, by one symbol character. The
        // text shrinks during the walk, which is fine because the loop reads its size anew each
        // turn.
        if (inf != std::string::npos && inf == i + 1)
          s.replace(inf, 8, 1, kSymbolInfinity);
        break;
      }
      case kSymbolInfinity:
        ScriptFont(item_.FontNo, kSymbolStyleNo);
        Draw(c);
        break;
      case ' ':
      case '/':
      case ']':
        // A later accent then covers only the word after this separator.
        word_start_ = x_ + Width(" ");
        if (sub_ || sup_ || dsub_) EndScripts();
        Draw(c);
        break;
      case '-':
      case '\xB7': {
        const bool kept =
            c == '-' && i >= 2 && (s[i - 1] == 'u' || s[i - 1] == '(');
        if ((dsub_ || (sup_ && counter_ > 1)) && !kept) EndScripts();
        Draw(c);
        break;
      }
      case '=': {
        if (sub_ || sup_ || dsub_) {
          if (sup_ && horizontal_) x_ += PlotRound(2.0L * scale);
          EndScripts();
        }
        const std::int32_t at = x_;
        Draw(c);
        // With Left 10, "=" at 60 and 7 wide, and a blank of 3, this gives 7 + 60 + 3 - 10 = 60.
        // It is set when only sizing as well.
        item_.VarNameWidth = Width("=") + at + Width(" ") - box_.r.Left;
        break;
      }
      default:
        Draw(c);
    }
  }
  Flush();
  if (horizontal_) {
    box_.r.Right = x_;
  } else {
    box_.r.Top = x_;
  }
}

}  // namespace
}  // namespace kyv

void kyv::DrawFormattedText(PlotCanvas& canvas, const DiagramTextTarget& target,
                            DiagramTextRec& item, std::string s, TextBox& box) {
  // Runs first because it takes the name off the front of `s` and sets the offset where the
  // Formatter begins.
  DrawGreekNamePart(canvas, target, item, s, box);
  // Each accent suffix, the first time only, as its drawing code.
  static constexpr std::pair<std::string_view, std::string_view> kSuffixes[] = {
      {"_DOT", kDrawDot},     {"_BAR", kDrawOverbar}, {"_HAT", kDrawHat},
      {"_TILDE", kDrawTilde}, {"|STAR", kDrawStar},   {"_DDOT", kDrawDoubleDot},
      {"|PLUS", kDrawPlus},   {"|MINUS", "|\x96"}};
  for (const auto& [suffix, code] : kSuffixes) {
    // Uppercased anew for each suffix, since an earlier replacement shifts what follows. The match
    // ignores case, while the letters around it keep theirs.
    const std::size_t at = UpperAscii(s).find(suffix);
    if (at != std::string::npos) s.replace(at, suffix.size(), code);
  }
  Formatter(canvas, target, item, box).Run(std::move(s));
}

// DropDownEntry.cpp - the formatted drawing of a drop-down list's entry.
#include "diagram/DropDownEntry.h"

#include <algorithm>
#include <string>

#include "core/style/FontNumbers.h"
#include "core/text/NameDisplay.h"
#include "diagram/DiagramText.h"
#include "platform/FixedText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {

namespace {

// One entry's drawing: the running place, the starting font and the
// script flags. A "\d" subscript has a flag of its own, so its end leaves
// x where it is.
class EntryDrawing {
 public:
  // Keeps references to the canvas and target, but a copy of the font, which every later size and
  // face change is measured from. The target's scale counts only when printing or drawing to a
  // picture.
  EntryDrawing(PlotCanvas& canvas, const DiagramTextTarget& target, Point32 at)
      : canvas_(canvas),
        target_(target),
        start_(canvas.Font()),
        scale_(target.printing || target.to_picture ? target.scale : 1.0L),
        left_(at.X),
        top_(at.Y),
        x_(at.X),
        y_(at.Y),
        word_start_(at.X) {}

  std::int32_t Run(std::string s);

 private:
  std::int32_t Width(std::string_view t) const {
    return kyv::TextWidthP(canvas_, t);
  }
  // x_ advances even when only sizing, so a sizing pass follows the same path and yields the same
  // text width as a drawing pass.
  void Draw(std::string_view t) {
    if (!target_.sizing_only) canvas_.TextOut({x_, y_}, t, false);
    x_ += Width(t);
  }
  void SetFace(int font_no) {
    PlotFont f = canvas_.Font();
    f.FontNo = font_no;
    canvas_.SetFont(f);
  }
  // Resets face and size only; the colour set by doFancyDraw stays in force.
  void RestoreFont() {
    PlotFont f = canvas_.Font();
    f.FontNo = start_.FontNo;
    f.PixelSize = start_.PixelSize;
    canvas_.SetFont(f);
  }
  void ScriptFont() {
    PlotFont f = canvas_.Font();
    // Derived from the starting size, not the current one, so a script opened inside another does
    // not shrink further.
    f.PixelSize = ScriptSize(start_.PixelSize);
    canvas_.SetFont(f);
  }
  void BeginRaised() {
    // Remembers where the superscript began, so that a subscript after it can stand underneath.
    saved_x_ = x_;
    ScriptFont();
    y_ = top_ - ScriptSize(start_.PixelSize) / 4;
  }
  void BeginLowered() {
    ScriptFont();
    // Measured from top_, not y_, so shifts do not add up; a height of 16 lowers by 6. Run must
    // have set height_ before this.
    y_ = top_ + height_ * 3 / 8;
  }
  // A superscript ends with x back where it began; the others leave x.
  void EndScripts() {
    if (sup_) x_ = saved_x_;
    sub_ = sup_ = dsub_ = false;
    RestoreFont();
    y_ = top_;
  }
  void DrawGreekPrefix(std::string& s);
  void Backslash(const std::string& s, std::size_t& i);
  void Underscore(std::string& s, std::size_t& i);

  PlotCanvas& canvas_;
  const DiagramTextTarget& target_;
  const PlotFont start_;
  const Real scale_;
  const std::int32_t left_;
  const std::int32_t top_;
  std::int32_t x_;
  std::int32_t y_;
  std::int32_t word_start_;
  std::int32_t saved_x_ = 0;
  std::int32_t height_ = 0;
  bool sub_ = false;
  bool sup_ = false;
  bool dsub_ = false;
  char first_ = '\0';
};

// Draws a leading Greek name, up to the first underscore, and removes it from s so that Run's loop
// does not draw it again. word_start_ is left alone, so a later accent spans the Greek letter too.
void EntryDrawing::DrawGreekPrefix(std::string& s) {
  if (!SubscriptsShown()) return;
  const std::size_t end = std::min(s.find('_'), s.size());
  std::string form = s.substr(0, end);
  bool greek = false;
  FormatVarNameStr(form, greek);
  if (!greek) return;
  std::size_t rest = end;
  if (const std::size_t at = form.find(kDrawAfterDelta);
      at != std::string::npos) {
    form.resize(at);
    // Only the part before the marker is drawn here. With the marker at index 1, five characters
    // of the original text go, the length of "DELTA", and the remainder is left to the loop.
    rest = std::min(at + 4, s.size());
  }
  SetFace(kSymbolFontNo);
  Draw(form);
  RestoreFont();
  s.erase(0, rest);
}

// Handles the escape at i, advancing i only when the next character belongs to the code. Accent
// codes follow their word, so they work back from x_ to word_start_.
void EntryDrawing::Backslash(const std::string& s, std::size_t& i) {
  const char next = i + 1 < s.size() ? s[i + 1] : '\0';
  if (next == '\0') return;  // a final backslash is dropped
  const std::int32_t span = x_ - word_start_;
  switch (next) {
    case 's':
      ++i;
      SetFace(kSymbolFontNo);
      return;
    case 'n':
      ++i;
      SetFace(start_.FontNo);
      return;
    case '_':
      ++i;
      DrawOverbar(canvas_, "gh", word_start_, scale_, span + 1, y_);
      return;
    case '^':
      ++i;
      DrawHat(canvas_, "gh", word_start_, scale_, span + 1, y_);
      return;
    case '~': {
      // Over the word, as the text items draw it.
      ++i;
      // At scale 1 a font of 16 pixels lifts the tilde by 8 + 1 = 9.
      const std::int32_t lift = PlotRound(
          static_cast<Real>(PlotRound(start_.PixelSize / 2.0L) + 1) * scale_);
      if (!target_.sizing_only)
        canvas_.TextOut({word_start_, y_ - lift}, "~", false);
      return;
    }
    case '.':
    case ':': {
      ++i;
      const Real size = static_cast<Real>(start_.PixelSize) *
                        (target_.print_preview ? 1.0L : scale_);
      // An eighth of the font size, at least 1 pixel so that a small font still shows a dot; 16
      // pixels give a radius of 2.
      const std::int32_t r = std::max(PlotRound(size / 8.0L), 1);
      const std::int32_t cx = word_start_ + span / 2;
      const std::int32_t cy = y_ + (first_ >= 'A' && first_ <= 'Z' ? 0 : 1);
      const RGBColour colour = target_.printing && !target_.print_color
                                   ? kTextBlack
                                   : canvas_.Font().Colour;
      if (next == '.') {
        DrawDot(canvas_, cx, cy, colour, r);
      } else {
        DrawDoubleDot(canvas_, cx, cy, colour, r);
      }
      return;
    }
    default:
      break;
  }
  // With a superscript or "\d" subscript open, any escape not handled above closes it. i stays on
  // the backslash, so the loop treats the next character as ordinary text.
  if (sup_ || dsub_) {
    EndScripts();
  } else if (next == 'u') {
    ++i;
    BeginRaised();
    sup_ = true;
  } else if (next == 'd') {
    ++i;
    BeginLowered();
    dsub_ = true;
  } else {
    RestoreFont();
  }
}

// Opens a subscript and may rewrite the tail of s while Run is still looping over it; Run
// therefore tests s.size() afresh on each pass.
void EntryDrawing::Underscore(std::string& s, std::size_t& i) {
  if (sup_) {
    sup_ = false;
    // Going back to the start of the superscript puts the subscript beneath it: in "x^2_a" the a
    // stands under the 2.
    x_ = saved_x_;
  }
  // A second underscore does not lower further but separates: "k_a_b" shows the subscript "a,b".
  if (sub_) {
    Draw(",");
    return;
  }
  // "_@" is swallowed and the text after it stays on the line at the starting size, with no
  // subscript opened.
  if (i + 1 < s.size() && s[i + 1] == '@') {
    ++i;
    RestoreFont();
  } else {
    BeginLowered();
    sub_ = true;
  }
  const std::size_t inf = UpperAscii(s).find("INFINITY");
  // Only a name directly after the underscore counts. "x_infinity" shrinks to three characters,
  // and the loop then draws the last one in the Symbol font.
  if (inf != std::string::npos && inf == i + 1) {
    s.replace(inf, 8, 1, kSymbolInfinity);
    return;
  }
  std::string rest = s.substr(i + 1);
  bool greek = false;
  FormatVarNameStr(rest, greek);
  if (greek) {
    s = s.substr(0, i + 1) + rest;
    // The Symbol face lasts until something restores the font, such as the end of the subscript.
    SetFace(kSymbolFontNo);
  }
}

std::int32_t EntryDrawing::Run(std::string s) {
  // Must come first: the suffix codes, the height and first_ all refer to what is left after the
  // Greek name.
  DrawGreekPrefix(s);
  first_ = s.empty() ? '\0' : s.front();
  if (const std::size_t cut = s.find("//"); cut != std::string::npos)
    s.resize(cut);
  static constexpr std::pair<std::string_view, std::string_view> kSuffixes[] = {
      {"_DOT", kDrawDot},     {"_BAR", kDrawOverbar},   {"_HAT", kDrawHat},
      {"_TILDE", kDrawTilde}, {"|STAR", kDrawStar},     {"|PLUS", kDrawPlus},
      {"|MINUS", "|\x96"},    {"_DDOT", kDrawDoubleDot}};
  // Replaced before the loop, which would otherwise read their "_" and "|" as scripts. The search
  // ignores case, takes the first occurrence of each suffix, and is repeated on the changed text
  // because positions shift.
  for (const auto& [suffix, code] : kSuffixes) {
    const std::size_t at = UpperAscii(s).find(suffix);
    if (at != std::string::npos) s.replace(at, suffix.size(), code);
  }
  if (s == "??") s = " ";
  height_ = kyv::TextHeightP(canvas_, s);
  bool literal = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Quotes are not drawn themselves; an unclosed one leaves the rest of the entry literal.
    if (c == '\'') {
      literal = !literal;
      continue;
    }
    if (literal) {
      Draw(std::string_view(&s[i], 1));
      continue;
    }
    switch (c) {
      case kStaleMarker:
        RestoreFont();
        break;
      case ' ':
      case '/':
      case ']':
        // Accents cover only the word after the separator, so the word start moves past it, by a
        // space's width for "/" and "]" as well.
        word_start_ = x_ + Width(" ");
        if (sub_ || sup_ || dsub_) EndScripts();
        Draw(std::string_view(&s[i], 1));
        break;
      case '-':
        // An underscore subscript is deliberately not tested, so in "x_a-b" the "-b" stays
        // lowered, whereas "=" ends every kind of script.
        if (sup_ || dsub_) EndScripts();
        Draw("-");
        break;
      case '=':
        if (sub_ || sup_ || dsub_) EndScripts();
        Draw("=");
        break;
      case '\\':
        Backslash(s, i);
        break;
      case '^':
      case '|':
        BeginRaised();
        sup_ = true;
        break;
      case '_':
        Underscore(s, i);
        break;
      case kSymbolInfinity: {
        SetFace(kSymbolFontNo);
        Draw(std::string_view(&s[i], 1));
        // Only the face goes back; the size stays, so text after the sign in a subscript remains
        // small.
        SetFace(start_.FontNo);
        break;
      }
      default:
        Draw(std::string_view(&s[i], 1));
    }
  }
  // The font alone is restored, not x_, so a superscript still open at the end, as in "x^2",
  // counts in the returned width.
  RestoreFont();
  return x_ - left_ + 2;
}

}  // namespace
}  // namespace kyv

kyv::PlotFont kyv::DropDownEntryFont(const DiagramTextRec& item,
                                     const DiagramTextTarget& target) {
  return ItemTextFont(target, item.FontNo, item.SizeNo, item.StyleNo,
                      OrientationType::Horizontal, 0,
                      target.run_mode ? ItemColour(item, target) : kStaleGrey);
}

std::int32_t kyv::doFancyDraw(PlotCanvas& canvas,
                              const DiagramTextTarget& target,
                              std::string_view text, Point32 at) {
  const PlotFont held = canvas.Font();
  PlotFont f = held;
  // Development mode wins over printing: the entry is grey there even on a printer without colour.
  if (!target.run_mode) {
    f.Colour = kStaleGrey;
  } else if (target.printing && !target.print_color) {
    f.Colour = kTextBlack;
  }
  canvas.SetFont(f);
  const std::int32_t width =
      EntryDrawing(canvas, target, at)
          .Run(std::string(text.substr(0, kItemTextCapacity)));
  PlotFont after = canvas.Font();
  after.FontNo = held.FontNo;
  after.PixelSize = held.PixelSize;
  canvas.SetFont(after);
  return width;
}

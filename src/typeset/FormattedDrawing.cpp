// FormattedDrawing.cpp - layout chains drawn into a display list, and the
// print position of the formatted page.
#include "typeset/FormattedDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/SettingsArea.h"
#include "core/text/NameDisplay.h"

namespace kyv {

namespace {

// Draws laid-out item chains and the header and end lines of functions and blocks as display
// items. DrawFormattedEqn sets the pen to the place of an item and calls Item, which draws a text
// through DrawUnderScoreString or builds a symbol from LineToSK strokes, arcs and glyphs. These
// share the pen XPos and YPos, the font chosen by Select and colour_, so a routine that changes
// them for one part must put them back if later parts rely on them. Headers are drawn undragged
// first, then recorded, then shifted by PlaceHeader. AdvancePrintY stands apart and moves the page
// position.
constexpr RGBColour kFormattedDrawingBlack{0, 0, 0};
constexpr RGBColour kBlue{0, 0, 255};
constexpr char kSymbolIntegral = '\xF2';
constexpr char kSymbolInfinityByte = '\xA5';
constexpr char kSubscriptEnd = '\xA0';
constexpr std::string_view kLongTextIndent = "     ";

bool IsGreekStyle(int style) {
  return style == kItemStyleGreek || style == kItemStyleBoldGreek;
}

}  // namespace

// Underlined has no slot of its own and falls to the normal one; DrawString carries the underline
// as a separate flag.
int SlotOfTypesetStyle(int style) {
  switch (style) {
    case kItemStyleBold:
      return kSlotBold;
    case kItemStyleItalic:
      return kSlotItalic;
    case kItemStyleGreek:
      return kSlotSymbol;
    case kItemStyleBoldGreek:
      return kSlotBoldSymbol;
    default:
      return kSlotNormal;
  }
}

// On the screen the amount is added as it is. In print it is rounded up to whole half pitches:
// with a pitch of 20, an amount of 25 becomes 26, n is (52 + 19) / 20 = 3 and Y grows by 30.
void AdvancePrintY(int amount, PrintPosition& pos) {
  if (!pos.Printing) {
    pos.Y += amount;
    return;
  }
  const int p = std::max(pos.Pitch, 1);
  if (amount % 2 != 0) ++amount;
  const int n = (2 * amount + p - 1) / p;
  pos.Y += n * p / 2;
  // One and a half pitches stay free at the foot of the page. Past that, NewPage reports how many
  // header lines it used and the same advance is applied again below them; without a callback Y
  // restarts from the top.
  if (pos.Y < pos.PageHeight - 3 * p / 2) return;
  const int header_lines = pos.NewPage ? pos.NewPage() : 0;
  pos.Y = header_lines * p + n * p / 2;
}

FormattedDrawing::FormattedDrawing(const TypesetMetrics& metrics,
                                   std::vector<DisplayItem>& out)
    : metrics_(metrics), out_(out) {}

void FormattedDrawing::MoveTOSK(int x, int y) {
  XPos = x;
  YPos = y;
}

void FormattedDrawing::MoveSK(int dx, int dy) {
  XPos += dx;
  YPos += dy;
}

// YPos is the top of a text line, and strokes lie three quarters of a font height below it;
// callers subtract FontHeight beforehand to reach higher. The pen ends at the far end of the
// stroke, so consecutive calls form one connected outline. Box holds two end points here, so Right
// may be less than Left.
void FormattedDrawing::LineToSK(int dx, int dy) {
  const int a = YPos + FontHeight * 3 / 4;
  DisplayItem line;
  line.Kind = DisplayItemKind::Line;
  line.Box = {XPos, a, XPos + dx, a + dy};
  line.Colour = kFormattedDrawingBlack;
  line.PenWidth = std::max(1, ScaleX);
  out_.push_back(std::move(line));
  XPos += dx;
  YPos += dy;
}

void FormattedDrawing::Select(int size, int style) {
  // Clamping here lets callers ask for Size - 3 without a check of their own, as a small base font
  // cannot shrink below the smallest size.
  size_ = std::clamp(size, kSmallestFontSize, kLargestFontSize);
  style_ = style;
}

// Characters drawn one after the other on one line join one text item.
void AppendJoinedText(std::vector<DisplayItem>& items, DisplayItem text) {
  if (!items.empty()) {
    DisplayItem& last = items.back();
    // The new text must start exactly where the last item ends, at the same top and with the same
    // look. A raised or lowered character has another Top and so begins an item of its own.
    if (last.Kind == DisplayItemKind::Text && last.Box.Top == text.Box.Top &&
        last.Box.Right == text.Box.Left && last.FontPx == text.FontPx &&
        last.Slot == text.Slot && last.Colour == text.Colour &&
        last.Underline == text.Underline) {
      last.Text += text.Text;
      last.Box.Right = text.Box.Right;
      return;
    }
  }
  items.push_back(std::move(text));
}

void FormattedDrawing::DrawString(std::string_view text) {
  if (text.empty()) return;
  const int width = metrics_.TextWidth(text, size_, style_);
  const int slot = SlotOfTypesetStyle(style_);
  const bool underline = style_ == kItemStyleUnderlined;
  DisplayItem item;
  item.Kind = DisplayItemKind::Text;
  item.Box = {XPos, YPos, XPos + width,
              YPos + metrics_.TextHeight(size_, style_)};
  item.Text = std::string(text);
  item.Slot = slot;
  item.FontPx = size_;
  item.Colour = colour_;
  item.Underline = underline;
  AppendJoinedText(out_, std::move(item));
  XPos += width;
  MaxXPos = std::max(MaxXPos, XPos);
}

// Puts an accent over what has been drawn between start_x and the pen, so the accent code has to
// come after its letters. A name starting with a capital gets its strokes one pixel higher.
void FormattedDrawing::Accent(char code, int start_x, bool capital_first) {
  const int y = YPos + (capital_first ? 0 : 1);
  const int w = XPos - start_x;
  auto line = [&](int x1, int y1, int x2, int y2) {
    DisplayItem l;
    l.Kind = DisplayItemKind::Line;
    l.Box = {x1, y1, x2, y2};
    l.Colour = colour_;
    out_.push_back(std::move(l));
  };
  switch (code) {
    case '_':
      line(start_x, y, start_x + w + 1, y);
      return;
    case '^': {
      // An odd width puts the peak on a whole pixel: a name 10 wide gives hw 9, with the peak at 4
      // and the right foot at 9.
      const int hw = w % 2 == 0 ? w - 1 : w;
      line(start_x, y + 1, start_x + hw / 2, y - 2);
      line(start_x + hw / 2, y - 2, start_x + hw, y + 1);
      return;
    }
    case '~': {
      const int points = size_ * 72 / 96;
      // For size 16 points is 12 and the tilde is lifted by 9 + 1 = 10 pixels. DrawString moves
      // the pen, so both coordinates are restored afterwards.
      const int raise =
          static_cast<int>(std::lround(points * 1.5 / 2)) + 1;
      const int x = XPos;
      const int top = YPos;
      XPos = start_x;
      YPos = top - raise;
      DrawString("~");
      XPos = x;
      YPos = top;
      return;
    }
    case '.':
    case ':': {
      const int r = std::max(
          1, static_cast<int>(std::lround(Zoom * FontSize / 10.0)));
      const int cx = start_x + w / 2;
      auto dot = [&](int x) {
        DisplayItem d;
        d.Kind = DisplayItemKind::Dot;
        // For a dot the box carries the centre in Left and Top and the radius in Right, which is
        // why PlaceHeader must not shift its Right.
        d.Box = {x, YPos, r, 0};
        d.Colour = kFormattedDrawingBlack;
        out_.push_back(std::move(d));
      };
      if (code == '.') {
        dot(cx);
      } else {
        dot(cx - 2 * r);
        dot(cx + 2 * r);
      }
      return;
    }
    default:
      return;
  }
}

// Draws a name in one pass, reading control characters as font and height changes: '_' lowers, '|'
// raises, and others switch style or colour. Size is the full size that scripts return to. The pen
// is not brought back at the end, so a name such as "x_1" leaves YPos lowered, and the caller has
// to set the position for what comes next.
void FormattedDrawing::DrawUnderScoreString(std::string_view S, int Size,
                                            bool OperatorisSubscript,
                                            bool isGreek2, bool isGreek1,
                                            bool InFuncHeader,
                                            int SpecialChar, int theStyle) {
  const int sX = ScaleX;
  const int sY = ScaleY;
  Select(Size, theStyle);
  std::string s(S);
  // A "_@" at the end has nothing left to act on and is dropped, and "|PLUS" is shown as a raised
  // plus sign. Both happen before the ShowSubscripts test, so they also hold for names drawn flat.
  if (s.ends_with("_@")) s.resize(s.size() - 2);
  if (s.ends_with("|PLUS")) s.replace(s.size() - 5, 5, "|+");
  if (!SettingsState().FormatInfo.ShowSubscripts) {
    DrawString(s);
    return;
  }
  const int start_x = XPos;
  const bool capital_first = !s.empty() && s[0] >= 'A' && s[0] <= 'Z';
  bool in_sub = false;
  bool in_sup = false;
  bool in_bracket = false;
  bool greek2_used = false;
  int sup_x = XPos;
  // Closes an open subscript and does nothing otherwise, so callers need not test first. The lift
  // comes from the caller, and a Greek subscript goes back to plain.
  auto end_sub = [&](int up) {
    if (!in_sub) return;
    MoveSK(0, -up);
    Select(Size, IsGreekStyle(style_) ? kItemStylePlain : style_);
    in_sub = false;
  };
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    switch (c) {
      case '_':
        // A subscript after a superscript starts again at sup_x, so that the two stand one above
        // the other as in "x|2_1" and not side by side.
        if (in_sup) {
          MoveSK(sX, FontHeight / 3);
          XPos = sup_x;
          in_sup = false;
        }
        if (in_sub) {
          // A further '_' inside a subscript separates indices: "x_1_2" shows 1 and 2 with the
          // argument separator between them. isGreek2 applies to the second index alone, and a
          // trailing '_' draws nothing.
          if (i + 1 < s.size()) {
            DrawString(std::string(1, SettingsState().ArgSeparator));
            Select(Size - 3,
                   isGreek2 && !greek2_used ? kItemStyleGreek : kItemStylePlain);
            greek2_used = true;
          }
          continue;
        }
        // "_@" inside a name changes the style of what follows at full size, without lowering it.
        if (i + 1 < s.size() && s[i + 1] == '@') {
          ++i;
          Select(Size, isGreek1 ? kItemStyleGreek : kItemStylePlain);
          continue;
        }
        Select(Size - 3, isGreek1 ? kItemStyleGreek : kItemStylePlain);
        MoveSK(sX, FontHeight / 3);
        in_sub = true;
        continue;
      case '|':
        Select(Size - 3, kItemStylePlain);
        MoveSK(-sX, 2 * sX - FontHeight / 3);
        sup_x = XPos;
        in_sup = true;
        // DrawFormattedEqn reads this after the item and moves the items behind it to the right.
        UsedVerticalBar = true;
        continue;
      case kRaiseOn:
        // An open subscript is left first, so that the raise counts from the base line. With Size
        // 12 and sY 1 that is 4 pixels up, then 2 more for the raise itself, which kRaiseOff takes
        // back.
        if (in_bracket || in_sub) MoveSK(0, -(Size / 2 - 2) * sY);
        in_bracket = in_sub = false;
        Select(Size - 3, style_);
        MoveSK(0, -(Size / 2 - 4) * sY);
        continue;
      case kRaiseOff:
        MoveSK(0, (Size / 2 - 4) * sY);
        Select(Size, style_);
        in_sub = false;
        continue;
      case kBracketSubOn:
        Select(Size - 3, style_);
        MoveSK(0, (Size / 2 - 2) * sY);
        in_bracket = true;
        continue;
      case kBracketSubOff:
        MoveSK(0, -(Size / 2 - 2) * sY);
        Select(Size, style_);
        in_sub = in_bracket = false;
        continue;
      case kGreekOn:
        Select(size_, kItemStyleGreek);
        continue;
      case kGreekOff:
        Select(size_, kItemStylePlain);
        continue;
      case kBlueOn:
        colour_ = kBlue;
        Select(size_, kItemStylePlain);
        continue;
      case kBlueOff:
        colour_ = kFormattedDrawingBlack;
        continue;
      case '\'':
        // The prime is drawn in bold text style after a Greek name, not from the symbol slot, and
        // on the line after any subscript is closed.
        if (IsGreekStyle(style_)) Select(size_, kItemStyleBold);
        end_sub((Size / 2 - 2) * sY);
        DrawString("'");
        continue;
      case '*':
      case '+':
      case '-':
      case '/':
      case kEnDash:
        // In "x_1+2" the '+' normally ends the subscript, so 2 is back on the line; with
        // OperatorisSubscript the whole "1+2" stays lowered.
        if (!OperatorisSubscript) end_sub((Size / 2 - 1) * sY);
        DrawString(std::string_view(&c, 1));
        continue;
      case ',':
      case ';':
        // In a parameter list a comma or semicolon also ends a subscript, and a blank is added
        // unless one follows, so "a,b" shows as "a, b".
        if (InFuncHeader) {
          end_sub(FontHeight / 3);
          DrawString(std::string_view(&c, 1));
          if (i + 1 < s.size() && s[i + 1] != ' ') DrawString(" ");
          continue;
        }
        DrawString(std::string_view(&c, 1));
        continue;
      case ']':
        if (in_sub) end_sub((Size / 2 - 2) * sY);
        DrawString("]");
        continue;
      case kSubscriptEnd:
        Select(Size, style_);
        // Takes back exactly the FontHeight / 3 that '_' went down, whether or not in_sub is set,
        // so it belongs only behind an open subscript.
        MoveSK(0, -(FontHeight / 3));
        in_sub = false;
        continue;
      case kSymbolInfinityByte: {
        // Only this one character comes from the symbol slot; the style in use before it is
        // restored.
        const int style = style_;
        Select(size_, kItemStyleGreek);
        DrawString(std::string_view(&c, 1));
        Select(size_, style);
        continue;
      }
      case '\\': {
        // A backslash with one of the five accent signs puts that accent on the text so far, "\d"
        // shows a slash, and before anything else, or at the end, the backslash itself is drawn.
        const char f = i + 1 < s.size() ? s[i + 1] : '\0';
        if (f == '_' || f == '^' || f == '~' || f == '.' || f == ':') {
          ++i;
          Accent(f, start_x, capital_first);
          end_sub((Size / 2 - 2) * sY);
          continue;
        }
        if (f == 'd') {
          ++i;
          DrawString("/");
          continue;
        }
        DrawString("\\");
        continue;
      }
      default:
        break;
    }
    // "1.5E3" is shown as 1.5 x 10 with a raised 3: the exponent letter is replaced by a smaller x
    // and a full-size 10. The font and height set last stay in force for the remaining characters,
    // which are the exponent.
    if ((c == 'E' || c == 'e') && SpecialChar == kItemENotation) {
      Select(Size - 2, kItemStylePlain);
      MoveSK(3 * sX, sY);
      DrawString("x");
      MoveSK(3 * sX, -sY);
      Select(Size, kItemStylePlain);
      DrawString("10");
      Select(Size - 3, kItemStylePlain);
      MoveSK(2 * sX, -(Size / 2 - 3) * sY);
      continue;
    }
    DrawString(std::string_view(&c, 1));
  }
}

void FormattedDrawing::LongText(const SItemRec& item) {
  if (!item.LongS) return;
  std::string rest = *item.LongS;
  for (char& c : rest)
    if (c == '\xC0') c = '-';
  const char sep = SettingsState().ArgSeparator;
  const int left = XPos;
  bool first = true;
  Select(item.Size > 0 ? item.Size : FontSize, kItemStylePlain);
  while (!rest.empty()) {
    // Continuation lines are indented. The indent is part of the measured and drawn line but never
    // of rest, so take counts characters of the item's text alone.
    std::string line = first ? rest : std::string(kLongTextIndent) + rest;
    std::size_t take = rest.size();
    while (metrics_.TextWidth(line, size_, style_) > AvailableWidth) {
      const std::size_t cut = rest.rfind(sep, take - 1);
      if (cut == std::string::npos || cut < 4) {
        take = std::min<std::size_t>(4, rest.size());
        break;
      }
      take = cut + 1;
      line = (first ? "" : std::string(kLongTextIndent)) + rest.substr(0, take);
    }
    line = (first ? "" : std::string(kLongTextIndent)) + rest.substr(0, take);
    DrawString(line);
    rest.erase(0, take);
    first = false;
    XPos = left;
    YPos += FontHeight;
  }
}

// ParenNo is the current nesting depth of parentheses and must be carried from item to item in
// chain order, since an opening item raises it and a closing one lowers it.
void FormattedDrawing::Item(const SItemRec& item, int& ParenNo) {
  const int sX = ScaleX;
  const int sY = ScaleY;
  switch (item.SpecialChar) {
    case kItemText:
    case kItemBreakable:
    case kItemUnits:
    case kItemENotation:
      if (item.Size <= 0) return;
      // Every text starts in black: a units text cut before its colour-off
      // code must not colour what follows.
      colour_ = kFormattedDrawingBlack;
      if (item.SpecialChar == kItemENotation) MoveSK(0, 2 * sY);
      Select(item.Size + 2, kItemStylePlain);
      DrawUnderScoreString(item.S, item.Size, item.OperatorisSubscript,
                           item.IsGreek2, item.IsGreek1, false,
                           item.SpecialChar, item.Style);
      colour_ = kFormattedDrawingBlack;
      return;
    case kItemFractionBar:
      MoveSK(0, -3 * sY);
      LineToSK(item.Width, 0);
      return;
    case kItemRadical: {
      // The sign is drawn from right to left: the bar over the radicand, the long stroke down,
      // then the short hook. With h = 48 the bar ends at x0 + 24, and the strokes go on to x0 +
      // 12, x0 + 4 and x0 - 2.
      const int h = item.Box.Bottom - item.Box.Top;
      const int x0 = XPos;
      MoveSK(item.Width, 4 * sY - FontHeight);
      LineToSK(x0 + h / 2 - XPos, 0);
      LineToSK(-h / 4, h);
      LineToSK(-h / 6, -h / 2);
      LineToSK(-h / 8, h / 8);
      return;
    }
    case kItemOpenParen:
    case 5: {
      ++ParenNo;
      // Odd depths get square brackets and even ones round arcs. Starting from 0, the outer pair
      // of a doubled parenthesis is square and the inner one round.
      if (ParenNo % 2 != 0) {
        MoveSK(4 * sX, 5 * sY - FontHeight);
        LineToSK(-3 * sX, 0);
        LineToSK(0, item.Height);
        LineToSK(3 * sX, 0);
        return;
      }
      DisplayItem arc;
      arc.Kind = DisplayItemKind::LeftHalfEllipse;
      // Item boxes are in layout coordinates; the distance from the box to the pen is the offset
      // the chain is drawn with, and the arc must be moved by it as well.
      const int dx = XPos - item.Box.Left;
      const int dy = YPos - item.Box.Top;
      arc.Box = {item.Box.Left + 2 * sX + dx, item.Box.Top + dy,
                 item.Box.Right + 2 * sX + dx, item.Box.Bottom + dy};
      arc.Colour = kFormattedDrawingBlack;
      out_.push_back(std::move(arc));
      return;
    }
    case kItemCloseParen:
    case 6: {
      // Tested before the depth is lowered, so the closing shape matches its opening one.
      if (ParenNo % 2 != 0) {
        MoveSK(sX, 5 * sY - FontHeight);
        LineToSK(3 * sX, 0);
        LineToSK(0, item.Height);
        LineToSK(-3 * sX, 0);
      } else {
        DisplayItem arc;
        arc.Kind = DisplayItemKind::RightHalfEllipse;
        const int dx = XPos - item.Box.Left;
        const int dy = YPos - item.Box.Top;
        arc.Box = {item.Box.Left - sX + dx, item.Box.Top + dy,
                   item.Box.Right - sX + dx, item.Box.Bottom + dy};
        arc.Colour = kFormattedDrawingBlack;
        out_.push_back(std::move(arc));
      }
      --ParenNo;
      return;
    }
    case kItemAbsBar:
      MoveSK(3 * sX, 2 * sY - FontHeight);
      LineToSK(0, item.Height);
      return;
    case kItemConvertBar:
      MoveSK(4 * sX, 5 * sY - FontHeight);
      LineToSK(0, item.Height);
      return;
    case kItemIntegral:
    case kItemSum:
    case kItemProduct:
    case kItemPi: {
      const int size = size_;
      const int style = style_;
      Select(item.Size, kItemStyleGreek);
      colour_ = kFormattedDrawingBlack;
      if (item.SpecialChar == kItemIntegral) MoveSK(0, -2 * sY);
      if (item.SpecialChar == kItemPi) MoveSK(0, -sY);
      // The letters are looked up in the symbol slot, where Latin letters stand for Greek ones:
      // 'S' shows as a capital sigma, 'P' as a capital pi and 'p' as a small pi.
      const char glyph = item.SpecialChar == kItemIntegral ? kSymbolIntegral
                         : item.SpecialChar == kItemSum    ? 'S'
                         : item.SpecialChar == kItemProduct ? 'P'
                                                             : 'p';
      DrawString(std::string(1, glyph));
      Select(size, style);
      return;
    }
    case kItemLongText:
      LongText(item);
      return;
    default:
      return;
  }
}

// Draws the chain at the given offsets plus the equation's own drag offsets, which are scaled by
// Zoom. A null chain draws nothing, and a null eqn means no drag.
void FormattedDrawing::DrawFormattedEqn(SItemRec* chain, int HOffset,
                                        EquationRec* eqn, int& ParenNo,
                                        int VOffset) {
  if (!chain) return;
  Rect32 box = chain->Box;
  box.Left -= 3;
  box.Right += 3;
  box.Top -= 1;
  box.Bottom += 1;
  if (eqn) {
    HOffset += eqn->OffsetX * Zoom;
    VOffset += eqn->OffsetY * Zoom;
  }
  int right = box.Right;
  for (const SItemRec* p = chain; p; p = p->next.get()) {
    MoveTOSK(p->Box.Left + HOffset, p->Box.Top + VOffset);
    UsedVerticalBar = false;
    Item(*p, ParenNo);
    right = std::max(right, p->Box.Right);
    // HOffset is a local copy, so the extra room after a vertical bar adds up along this chain but
    // does not reach the caller.
    if (UsedVerticalBar) HOffset += 2 * ScaleX;
  }
  box.Right = std::max(box.Right, right + 3);
  // Stored only after the walk, because the head is itself the first item and its place is read
  // from this box.
  chain->Box = box;
}

void FormattedDrawing::DrawParameters(const std::vector<std::string>& ins,
                                      const std::vector<std::string>& outs,
                                      std::string_view between) {
  const std::string sep = std::string(1, SettingsState().ArgSeparator) + " ";
  const int line_y = YPos;
  Select(FontSize, kItemStylePlain);
  DrawString(" (");
  // FormatVarName works on a copy of the name and reports through greek whether to use the Greek
  // style. YPos is reset after a name because one that ends in a subscript leaves the pen lowered,
  // which would drag the separators and later names down.
  auto list = [&](const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      bool greek = false;
      std::string shown = names[i];
      FormatVarName(shown, 30, greek);
      DrawUnderScoreString(shown, FontSize, false, false, false, true,
                           kItemText, greek ? kItemStyleGreek : kItemStylePlain);
      YPos = line_y;
      Select(FontSize, kItemStylePlain);
      if (i + 1 < names.size()) DrawString(sep);
    }
  };
  list(ins);
  if (!outs.empty()) {
    DrawString(between);
    list(outs);
  }
  DrawString(")");
}

// Records the area of a header line. A positive number marks the header of a function or block and
// a negative one its end line, with the other number left 0. The box comes by value, so the
// margins added here do not reach the box that the caller passes on to PlaceHeader.
void FormattedDrawing::AddHeaderRecord(Rect32 box, std::int32_t func_no,
                                       std::int32_t block_no) {
  if (!FormatRecs) return;
  box.Left -= 3;
  box.Right += 3;
  box.Top -= 4;
  box.Bottom += 4;
  FormatRecs->push_back({box, nullptr, func_no, block_no});
}

// The header is drawn whole at its drag offsets, its parameters too; a
// selected one shows inverted there on the screen.
void FormattedDrawing::PlaceHeader(std::size_t first, Rect32 box, int dx,
                                   int dy, bool selected) {
  dx *= ScaleX;
  dy *= ScaleY;
  // first is the length of the list before the header was drawn, so what came later belongs to the
  // header and is shifted together.
  for (std::size_t i = first; i < out_.size(); ++i) {
    Rect32& b = out_[i].Box;
    b.Left += dx;
    b.Top += dy;
    if (out_[i].Kind == DisplayItemKind::Dot) continue;  // Right: radius
    b.Right += dx;
    b.Bottom += dy;
  }
  if (!selected || Printing) return;
  DisplayItem inv;
  inv.Kind = DisplayItemKind::Invert;
  // The margins equal those of AddHeaderRecord. A box from 100 to 200 with dx 10 is inverted from
  // 107 to 213. The item goes in last, behind the shifted ones, so the loop above does not move it
  // again.
  inv.Box = {box.Left - 3 + dx, box.Top - 4 + dy, box.Right + 3 + dx,
             box.Bottom + 4 + dy};
  out_.push_back(std::move(inv));
}

void FormattedDrawing::DrawFuncHeader(bool doHeader, int StartXPos,
                                      std::int32_t theFuncNo,
                                      const FormattedMark& mark) {
  const auto& table = G().FuncProcTable;
  // Number 0 is not a valid function, and a table slot may be empty; in these cases nothing is
  // drawn or recorded.
  if (theFuncNo <= 0 || theFuncNo >= static_cast<std::int32_t>(table.size()) ||
      !table[static_cast<std::size_t>(theFuncNo)])
    return;
  const FuncProcRec& r = *table[static_cast<std::size_t>(theFuncNo)];
  const int y = YPos;
  const std::size_t first = out_.size();
  colour_ = kFormattedDrawingBlack;
  MoveTOSK(StartXPos, y);
  Select(FontSize, kItemStylePlain);
  DrawString(!doHeader ? "End" : r.NOuts == 0 ? "Function" : "Procedure");
  MoveSK(10 * ScaleX, 0);
  Select(FontSize, kItemStyleBold);
  DrawString(r.Name);
  if (doHeader) {
    std::vector<std::string> ins;
    std::vector<std::string> outs;
    // Parameters start at the record after the first one. The list holds the inputs, then the
    // outputs: with NIns 2 and NOuts 1 the names a, b, c show as "(a, b : c)". A list that ends
    // early just gives fewer names.
    const ParRec* p = r.FirstParHndl ? r.FirstParHndl->next : nullptr;
    for (std::int32_t i = 0; p && i < r.NIns + r.NOuts; ++i, p = p->next)
      (i < r.NIns ? ins : outs).push_back(p->Name);
    DrawParameters(ins, outs, " : ");
  }
  const Rect32 box{StartXPos, y, MaxXPos, y + FontHeight};
  AddHeaderRecord(box, doHeader ? theFuncNo : -theFuncNo, 0);
  PlaceHeader(first, box, mark.OffsetX, mark.OffsetY, mark.Selected);
}

void FormattedDrawing::DrawBlockHeader(bool doHeader, int StartXPos,
                                       int YPos_, const BlockRec& block) {
  colour_ = kFormattedDrawingBlack;
  const std::size_t first = out_.size();
  MoveTOSK(StartXPos, YPos_);
  Select(FontSize, kItemStylePlain);
  DrawString(!doHeader              ? "END"
             : block.isSubProgram ? "SUBPROGRAM"
                                  : "MODULE");
  MoveSK(10 * ScaleX, 0);
  Select(FontSize, kItemStyleBold);
  DrawString(block.Name);
  if (doHeader) {
    std::vector<std::string> ins;
    std::vector<std::string> outs;
    auto name_of = [&](std::int32_t var_no) {
      const VariableRec* v = VariableAt(block, var_no);
      return v ? v->Name : std::string("?");
    };
    // The count is also held to kMaxBlockInsOuts, so a larger NIns cannot read past the numbers
    // shown here. A variable that is not found appears as "?" and keeps its place in the list.
    for (std::int32_t i = 0; i < block.NIns && i < kMaxBlockInsOuts; ++i)
      ins.push_back(name_of(block.VarNoIns[static_cast<std::size_t>(i)]));
    for (std::int32_t i = 0; i < block.NOuts && i < kMaxBlockInsOuts; ++i)
      outs.push_back(name_of(block.VarNoOuts[static_cast<std::size_t>(i)]));
    const std::string between =
        block.HasColon ? std::string(" : ")
                       : std::string(1, SettingsState().ArgSeparator) + " ";
    DrawParameters(ins, outs, between);
  }
  const Rect32 box{StartXPos, YPos_, XPos, YPos_ + FontHeight};
  AddHeaderRecord(box, 0, doHeader ? block.Tag : -block.Tag);
  // Header and end line are dragged and selected independently, so each has its own offsets and
  // flag.
  if (doHeader)
    PlaceHeader(first, box, block.HeaderOffsetX, block.HeaderOffsetY,
                block.FormatHeaderSelected);
  else
    PlaceHeader(first, box, block.FooterOffsetX, block.FooterOffsetY,
                block.FormatFooterSelected);
}

}  // namespace kyv

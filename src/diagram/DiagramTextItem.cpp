// DiagramTextItem.cpp - one text item of the Diagram window drawn.
#include "diagram/DiagramTextItem.h"

#include <algorithm>
#include <string>

#include "core/document/Bookkeeping.h"
#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/NameDisplay.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramWindow.h"
#include "diagram/DropDownEntry.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {

// Draws one diagram text item (plain text, input field, drop-down, slider or output value) and
// works out its size on the way. DrawTextItem is the main path: it places the rectangle, sets the
// font, lets Compose build the text, measures it, then draws through DrawFormattedText or
// DrawPlain and adds frames. The steps share one ItemDrawing, whose rectangle and text they change
// in place, so their order matters: the font must be set before anything is measured, and fills
// must come before the text. Measured sizes are written back to the item, and places for the live
// controls are returned in TextItemDrawn. The remaining functions fill, box and frame rectangles.
static constexpr RGBColour kDiagramTextItemWhite{255, 255, 255};
static constexpr std::string_view kNewText = "new text";
static constexpr std::int32_t kDiagramTextItemMinTextWidth = 5;  // [px]

// Gives null when there is no main block, so callers test the result before using it.
static const VariableRec* DiagramTextItemMainVar(std::int32_t var_no) {
  return G().MainBlock ? VariableAt(*G().MainBlock, var_no) : nullptr;
}

// A value that has no 32-bit integer form leaves the fallback in force; DrawTextItem passes the
// stored edge, so such a variable does not move the item.
static std::int32_t RoundOr(Real v, std::int32_t otherwise) {
  return RoundToInt32(v).value_or(otherwise);
}

static std::int32_t DiagramTextItemScaled(const DiagramTextTarget& t, Real v) {
  return PlotRound(v * t.scale);
}

// The one mapping of a variable-driven place onto paper.
static std::int32_t PrintedLeft(const DiagramTextTarget& t, std::int32_t x) {
  // With x 120, a diagram offset of 20 and a scale of 2 this is 200, plus the print offset.
  return PlotTrunc(static_cast<Real>(x - t.diagram_offset.X) * t.scale) +
         t.print_offset_x;
}
static std::int32_t PrintedTop(const DiagramTextTarget& t, std::int32_t y) {
  // The extent's top is already in scaled units, so it is divided by the scale before the
  // subtraction. With y 50, scale 2 and a top of 30 this gives (50 - 15) * 2 = 70, plus the print
  // top.
  return PlotTrunc((static_cast<Real>(y) -
                    static_cast<Real>(t.extent_top) / t.scale) *
                   t.scale) +
         t.print_top;
}

// Reports a point to the window's extent; a target without a window records nothing.
static void Extend(const DiagramTextTarget& t, std::int32_t x, std::int32_t y) {
  if (t.window) SetMinMax(*t.window, x, y, t.printing);
}

// A name shown beside its value: "\d" would read as the subscript code.
static std::string ShownName(std::string name) {
  // The search resumes two characters on, past the replaced backslash and its d. A name typed as
  // a\dot is shown as a/dot.
  for (std::size_t at = name.find("\\d"); at != std::string::npos;
       at = name.find("\\d", at + 2))
    name[at] = '/';
  return name;
}

// The markers do more than label old values: DrawTextItem looks for them and sends such a text to
// DrawFormattedText, even when subscripts are switched off.
static std::string Stale(const std::string& s) {
  return std::string(1, kStaleMarker) + s + kStaleMarker;
}

// The composed text of an output item; nullopt when its number names no
// variable.
static std::string OutputText(const DiagramTextRec& item,
                              const VariableRec& v) {
  const bool current = ResultsCurrent();
  // Without a current value the held one is shown as stale, provided it is a real number and not
  // one of the two "nothing here" constants. This path returns before units and name are added.
  if (!MainVarHasValueOrHold(item.VarNo)) {
    const Real held = v.HoldValue;
    if (held != kInputNotSet && held != kNoValue)
      return Stale(FormatValue(v.DisplayF, held));
    return "????";
  }
  std::string s;
  // With current results, a variable that is not in use has no meaningful number to show, so it
  // gets question marks.
  if (v.InUse == 0 && current) {
    s = "????";
  } else {
    const Real x = v.Value == kInputNotSet ? v.HoldValue : v.Value;
    s = x != kInputNotSet ? FormatValue(v.DisplayF, x) : "????";
  }
  if (!current) s = s == "??" || item.Hidden ? std::string() : Stale(s);
  // Units and name are added after the stale markers, so the markers enclose the value alone.
  if (item.WithUnits && !v.Units.empty())
    s += " [" + UnitsDisplayForm(v.Units) + "]";
  if (item.ShowVar) s = ShownName(v.Name) + " = " + s;
  return s;
}

// The item must have a drop-down. An index below zero or past the end gives an empty text, as when
// nothing is chosen. With Justification 1 or more, the part from "//" on is dropped: "Fast//note"
// gives "Fast".
static std::string SelectedEntry(const DiagramTextRec& item) {
  const TDropDown& d = *item.DropDown;
  if (d.ItemIndex < 0 ||
      static_cast<std::size_t>(d.ItemIndex) >= d.Items.size())
    return {};
  std::string e = d.Items[static_cast<std::size_t>(d.ItemIndex)];
  if (item.Justification >= 1) e = e.substr(0, e.find("//"));
  return e;
}

// The frame a black stock brush draws: one pixel inside the rectangle.
static void FrameBlack(PlotCanvas& canvas, const Rect32& r) {
  // Pen and brush are saved and put back, since the caller goes on drawing with them. The hollow
  // brush keeps the polygon from covering the text inside.
  const PlotPen pen = canvas.Pen();
  const PlotBrush brush = canvas.Brush();
  canvas.SetPen({kTextBlack, 1, DisplayPenStyle::Solid});
  canvas.SetBrush({kTextBlack, DisplayBrushStyle::Hollow});
  // The right and bottom edges lie outside the rectangle, hence the minus one: a rectangle from 10
  // to 20 gets its lines at 10 and 19.
  const Point32 pts[] = {{r.Left, r.Top},
                         {r.Right - 1, r.Top},
                         {r.Right - 1, r.Bottom - 1},
                         {r.Left, r.Bottom - 1}};
  canvas.Polygon(pts);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

static Rect32 Inflated(Rect32 r, std::int32_t dx, std::int32_t dy) {
  // Edges are put in order first, otherwise a reversed rectangle would shrink: 20 to 10 with dx 2
  // becomes 8 to 22.
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

namespace {

// One drawing of one item: the working rectangle and what it composed.
struct ItemDrawing {
  // Canvas, target and item are references, so this must not outlive the DrawTextItem call that
  // builds it, and changes to the item reach the caller's record.
  PlotCanvas& canvas;
  const DiagramTextTarget& target;
  DiagramTextRec& item;
  TextBox box;
  std::string s;
  const VariableRec* var = nullptr;
  bool greek_name = false;
  bool string_var = false;
  std::int32_t value_width = 0;

  std::int32_t Width(std::string_view t) const {
    return kyv::TextWidthP(canvas, target, t);
  }
  std::int32_t Height(std::string_view t) const {
    return kyv::TextHeightP(canvas, target, t);
  }
  Rect32& r() { return box.r; }
};

}  // namespace

// Step 7: the text an item shows and, for inputs, where its parts go.
static void Compose(ItemDrawing& d, TextItemDrawn& out) {
  DiagramTextRec& item = d.item;
  const DiagramTextTarget& t = d.target;
  switch (item.TextType) {
    case DiagTextType::inputvar:
      if (item.DropDown) {
        if (t.to_picture) {
          // The list's face and size; the label keeps the item's colour.
          PlotFont font = DropDownEntryFont(item, t);
          font.Colour = d.canvas.Font().Colour;
          d.canvas.SetFont(font);
        }
        // The label is a single blank when no name is shown, so the row still has a height to
        // measure.
        d.s = d.var && item.ShowVar ? d.var->Name + "= " : " ";
        item.VarNameWidth = d.Width(d.s);
        d.r().Right =
            d.r().Left + d.box.x_off + item.VarNameWidth + item.DropDownWidth;
        d.r().Bottom = d.r().Top + d.Height(d.s);
        // The list is centred on the label's height and moved by the scroll position. A row 20
        // high with a list 24 high gives -2, so the list starts 2 above the row.
        out.drop_down = Point32{
            d.r().Left + d.box.x_off + item.VarNameWidth - t.scroll.X,
            d.r().Top + (d.r().Bottom - d.r().Top - t.drop_down_height) / 2 -
                t.scroll.Y};
        if (t.run_mode) {
          out.control_font = d.box.colour;
          out.control_brush = TextColourOf(item.FillColor);
        }
        return;
      }
      d.s = item.theText;
      if (item.Slider && d.var) {
        d.s = FormatValue(d.var->DisplayF, d.var->Value);
        // In run mode the slider follows the working rectangle, which variables may have moved;
        // while editing it stays at the stored place.
        out.slider = t.run_mode ? Point32{d.r().Left - t.scroll.X,
                                          d.r().Top - t.scroll.Y}
                                : Point32{item.theRect.Left - t.scroll.X,
                                          item.theRect.Top - t.scroll.Y};
      }
      // Measured before units and name join the text, because the frame drawn later encloses the
      // value only.
      d.value_width = d.Width(d.s);
      if (!d.var) return;
      if (d.var->isStringVar) {
        d.string_var = true;
        d.value_width = kyv::TextWidthP(d.canvas, d.s);
      }
      item.UnitsWidth = 0;
      if (item.WithUnits && !d.var->Units.empty()) {
        const std::string suffix = "  [" + UnitsDisplayForm(d.var->Units) + "]";
        d.s += suffix;
        item.UnitsWidth = d.Width(suffix);
      }
      if (item.ShowVar) {
        const std::string name = ShownName(d.var->Name);
        std::string shown = name;
        // Works on a copy: the width is taken from the name as displayed, while the text keeps the
        // name as stored for the drawing routines to interpret.
        FormatVarNameStr(shown, d.greek_name);
        d.s = name + " = " + d.s;
        item.VarNameWidth = d.Width(shown + " = ");
      }
      return;
    case DiagTextType::outputvar:
      // The variable cannot be null here, because DrawTextItem returns earlier for an output item
      // without one.
      d.s = OutputText(item, *d.var);
      return;
    default:
      d.s = item.theText;
      if (t.run_mode && item.VarNo_Left > 0) {
        const auto value = BoundValue(item.VarNo);
        const VariableRec* v = DiagramTextItemMainVar(item.VarNo);
        if (value && v && v->InUse != 0 &&
            v->DisplayF.Style == DecStyle::StrVar)
          d.s = StringTableText(RoundOr(*value, 0));
      }
  }
}

// Step 11: whether the text carries codes for the formatted drawing.
static bool HasCodes(const ItemDrawing& d) {
  // Drop-down labels and string values are drawn as they stand, so an underscore in a string value
  // does not start a subscript.
  if (d.item.DropDown || d.string_var) return false;
  if (d.greek_name) return true;
  const std::string& s = d.s;
  if (s.find_first_of("_|^") != std::string::npos) return true;
  if (UpperAscii(std::string_view(s).substr(0, 5)) == "DELTA") return true;
  return s.find('\\') != std::string::npos;
}

// The chosen entry of a drop-down drawn as a picture of the list.
static void DrawDropDownPicture(ItemDrawing& d, std::int32_t label_width) {
  const DiagramTextTarget& t = d.target;
  const std::string entry = SelectedEntry(d.item);
  const std::int32_t left =
      d.r().Left + label_width + DiagramTextItemScaled(t, 6.0L);
  // At scale 1, with the item at 100, a label 40 wide and an entry 30 wide, the entry starts at
  // 146, the frame runs from 146 to 182 and grows to 140 to 188.
  Rect32 frame = Inflated(
      {left, d.r().Top, left + d.Width(entry) + DiagramTextItemScaled(t, 6.0L),
       d.r().Top + d.Height("g")},
      DiagramTextItemScaled(t, 6.0L), DiagramTextItemScaled(t, 3.0L));
  if (d.item.Justification <= 0) {
    if (!t.sizing_only)
      d.canvas.TextOut({left + d.box.x_off, d.r().Top}, entry, false);
    FrameBlack(d.canvas, frame);
    return;
  }
  const std::int32_t two = DiagramTextItemScaled(t, 2.0L);
  frame = {frame.Left + two, frame.Top + two, frame.Right + two,
           frame.Bottom + two};
  // The entry is drawn in the list's own font. The label's font must come back afterwards, because
  // DrawPlain still measures the label's height.
  const PlotFont held = d.canvas.Font();
  d.canvas.SetFont(DropDownEntryFont(d.item, t));
  const std::int32_t used =
      doFancyDraw(d.canvas, t, entry, {frame.Left, frame.Top});
  d.canvas.SetFont(held);
  frame.Top -= two;
  frame.Bottom -= two;
  // The right edge comes from the width doFancyDraw reports, as the formatted entry need not be as
  // wide as its plain text.
  frame.Right = frame.Left + two + used;
  frame = Inflated(frame, DiagramTextItemScaled(t, 3.0L), 0);
  if (t.printing) FrameBlack(d.canvas, frame);
}

static void DrawPlain(ItemDrawing& d) {
  const DiagramTextTarget& t = d.target;
  DrawGreekNamePart(d.canvas, t, d.item, d.s, d.box);
  // Nothing may be left to draw, for instance when a slider hides its value; the rectangle then
  // keeps its size.
  if (d.s.empty()) return;
  Rect32& r = d.r();
  if (d.item.Orientation == OrientationType::Horizontal) {
    if (t.printing && d.s == " ") {
      r.Right = r.Left + DiagramTextItemScaled(t, 9.0L);
    } else {
      if (!t.sizing_only)
        d.canvas.TextOut({r.Left + d.box.x_off, r.Top}, d.s, false);
      r.Right = r.Left + d.box.x_off + d.Width(d.s);
    }
    if (d.item.DropDown) {
      const std::int32_t label_width = d.Width(d.s);
      r.Right += d.item.DropDownWidth;
      // For other targets only the list's width is reserved here; its place was already returned
      // by Compose.
      if (t.printing || t.to_clip || t.to_picture)
        DrawDropDownPicture(d, label_width);
    }
    r.Bottom = r.Top + d.Height(d.s);
  } else {
    // Vertical text starts at the bottom and runs upwards. With a bottom of 200, no offset and a
    // text 60 wide and 12 high, the top becomes 140 and the right edge is left plus 12.
    if (!t.sizing_only)
      d.canvas.TextOut({r.Left, r.Bottom - d.box.x_off}, d.s, false);
    r.Top = r.Bottom - d.box.x_off - d.Width(d.s);
    r.Right = r.Left + d.Height(d.s);
  }
}

}  // namespace kyv

kyv::TextItemDrawn kyv::DrawTextItem(PlotCanvas& canvas,
                                     const DiagramTextTarget& target,
                                     DiagramTextRec& item) {
  TextItemDrawn out;
  // An item still holding the placeholder text is not drawn, and the default result is returned.
  if (item.theText == kNewText) return out;
  if (TextItemHidden(item, target.run_mode)) return out;
  out.controls_visible = true;
  const VariableRec* var = DiagramTextItemMainVar(item.VarNo);
  if (item.TextType == DiagTextType::outputvar && !var) return out;

  ItemDrawing d{canvas, target, item, {}, {}, var};
  // An alias of the drawing's rectangle, so whatever the helpers change in the box is seen here
  // too.
  Rect32& r = d.r();
  r = SmallRectToRect(item.theRect);
  if (target.run_mode) {
    if (const auto v = BoundValue(item.VarNo_Left)) {
      const std::int32_t width = r.Right - r.Left;
      r.Left = RoundOr(*v, r.Left);
      if (target.printing) r.Left = PrintedLeft(target, r.Left);
      // The size is kept while the place moves: 10 to 60 with a variable of 100 becomes 100 to
      // 150. An unsized edge is left alone so that the sizing step below still recognises it.
      if (item.theRect.Right != kUnsizedItem) r.Right = r.Left + width;
    }
    if (const auto v = BoundValue(item.VarNo_Top)) {
      const std::int32_t height = r.Bottom - r.Top;
      r.Top = RoundOr(*v, r.Top);
      if (target.printing) r.Top = PrintedTop(target, r.Top);
      if (item.theRect.Bottom != kUnsizedItem) r.Bottom = r.Top + height;
    }
  }
  Extend(target, r.Left, r.Top);
  Extend(target, r.Right, r.Bottom);

  // Cleared because Compose sets it only when a name is shown, and the value frame's left edge
  // depends on it.
  item.VarNameWidth = 0;
  d.box.colour = ItemColour(item, target);
  SetTextStylePC(canvas, target, item.FontNo, item.SizeNo, item.StyleNo,
                 item.Orientation, item.Angle, d.box.colour);
  const bool fills = item.Opaque && !item.DropDown;
  if (fills) FillText(canvas, target, item, r);

  Compose(d, out);
  // Cut before measuring, so the size belongs to the text that is drawn.
  if (d.s.size() > kItemTextCapacity) d.s.resize(kItemTextCapacity);

  // Step 8: the size.
  std::int32_t w = std::max(d.Width(d.s), kDiagramTextItemMinTextWidth);
  const bool input = item.TextType == DiagTextType::inputvar;
  if (input) r.Right = r.Left + w + (item.DropDown ? item.DropDownWidth : 0);
  // Measured on a capital and a descender, so the height does not change with the letters of the
  // text.
  std::int32_t h = d.Height("Hg");
  // Turned text that is 60 wide and 12 high takes a box 12 wide and 60 high.
  if (item.Orientation != OrientationType::Horizontal && w > h) std::swap(w, h);
  d.box.w = w;
  d.box.h = h;
  if (r.Right >= kUnsizedItem) {
    r.Right = r.Left + w + 2;
    // Stored relative to the item's own left edge, so a place taken from a variable does not leak
    // into the record.
    item.theRect.Right = static_cast<std::int16_t>(
        std::clamp(item.theRect.Left + (r.Right - r.Left), -32768, 32767));
    if (item.DropDown) r.Right += item.DropDownWidth;
  }
  if (r.Bottom >= kUnsizedItem) {
    r.Bottom = r.Top + h + 2;
    item.theRect.Bottom = static_cast<std::int16_t>(
        std::clamp(item.theRect.Top + (r.Bottom - r.Top), -32768, 32767));
    if (fills) FillText(canvas, target, item, r);
  }
  if (fills) FillText(canvas, target, item, r);
  // Set for sizing runs too; by now the item's size and the places of its controls are known.
  out.drawn = true;
  if (target.sizing_only) return out;

  // Step 10: an array element's index drawn as a subscript.
  if (SubscriptsShown()) {
    // Only a bracket ahead of the equals sign is an index: "x[3] = 5" becomes "x_3 = 5", while the
    // units in "x = 5 [m]" stay as they are.
    const std::size_t open = d.s.find('[');
    if (open != std::string::npos && open < d.s.find('=')) {
      d.s[open] = '_';
      if (const std::size_t close = d.s.find(']'); close != std::string::npos)
        d.s.erase(close, 1);
    }
  }
  // Must follow the index step, since the underscore put in there is what calls for the formatted
  // drawing.
  const bool codes = HasCodes(d);

  // Step 12: a slider's value label centred above it, raised by the size
  // its font is drawn in (a stored size of 0 draws at the default).
  const Rect32 saved = r;
  std::int32_t label_width = 0;
  if (input && item.Slider && d.var) {
    const std::int32_t height = r.Bottom - r.Top;
    r.Top = item.theRect.Top -
            DiagramTextItemScaled(target, ItemFontSize(item.SizeNo) + 3);
    r.Bottom = r.Top + height;
    label_width = (item.ShowVar ? item.VarNameWidth : 0) +
                  (item.WithUnits ? item.UnitsWidth : 0) +
                  d.Width(FormatValue(d.var->DisplayF, d.var->Value));
    // A slider 100 wide with a label of 40 starts the label 30 in; a label of 140 starts 20 to the
    // left of the slider.
    r.Left =
        item.theRect.Left +
        (DiagramTextItemScaled(target, item.Slider->Width) - label_width) / 2;
    r.Right = r.Left + label_width;
    Extend(target, r.Left, r.Top);
    Extend(target, r.Right, r.Bottom);
    if (!item.SliderShowValue) d.s.clear();
  }

  // Step 13.
  if ((codes && SubscriptsShown()) ||
      d.s.find(kStaleMarker) != std::string::npos) {
    DrawFormattedText(canvas, target, item, d.s, d.box);
  } else {
    DrawPlain(d);
  }

  // Step 14: the value field's frame.
  if (input && !item.DropDown) {
    if (item.Slider) {
      // The label moved the rectangle above the slider. It goes back here, otherwise the code
      // below would store the label's place as the item's and the slider would climb with each
      // drawing.
      r = saved;
      r.Right = saved.Left + label_width;
    } else {
      const Rect32 field{
          r.Left + item.VarNameWidth, r.Top,
          r.Left + item.VarNameWidth +
              std::max(d.value_width, kDiagramTextItemMinTextWidth),
          r.Top + d.Height("Hg")};
      const std::int32_t grow = DiagramTextItemScaled(target, 3.0L);
      FrameBlack(canvas, Inflated(field, grow, grow));
    }
  }
  if (item.Box && item.theRect.Right != kUnsizedItem &&
      item.theRect.Bottom != kUnsizedItem)
    BoxText(canvas, item);
  if (!target.printing && !target.to_clip) {
    Extend(target, r.Left, r.Top);
    Extend(target, r.Right, r.Bottom);
  }

  // Step 18: a place from variables never reaches the item; paper sizes
  // are not the screen's.
  if (target.printing) return out;
  // The record holds 16-bit edges, so a large value is held at the limit; a bare cast would turn
  // 40000 into -25536.
  const auto held = [](std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
  };
  if (!target.run_mode) {
    item.theRect = RectToSmallRect(r);
  } else {
    // Only the size is taken over: a run-time rectangle from 100 to 150 on an item stored at 10
    // gives a right edge of 60.
    item.theRect.Right = held(item.theRect.Left + r.Right - r.Left);
    item.theRect.Bottom = held(item.theRect.Top + r.Bottom - r.Top);
  }
  return out;
}

kyv::DiagramPainters kyv::TextItemPainters(const DiagramTextTarget& target) {
  DiagramPainters painters;
  // The target is captured by value, so the painter can outlive the argument, but the window it
  // points to must still exist when it is called. The returned control places are dropped.
  painters.Text = [target](PlotCanvas& canvas, DiagramTextRec& item) {
    DrawTextItem(canvas, target, item);
  };
  return painters;
}

void kyv::FillText(PlotCanvas& canvas, const DiagramTextTarget& target,
                   const DiagramTextRec& item, const Rect32& r) {
  if (r.Right == kUnsizedItem || r.Top == kUnsizedItem) return;
  // Printing without colour fills with white, so a coloured background does not come out behind
  // the text.
  const RGBColour fill = target.printing && !target.print_color
                             ? kDiagramTextItemWhite
                             : TextColourOf(item.FillColor);
  const PlotPen pen = canvas.Pen();
  const PlotBrush brush = canvas.Brush();
  canvas.SetPen({fill, 1, DisplayPenStyle::None});
  canvas.SetBrush({fill, DisplayBrushStyle::Solid});
  const Rect32 g = Inflated(r, 2, 2);
  const Point32 pts[] = {{g.Left, g.Top},
                         {g.Right, g.Top},
                         {g.Right, g.Bottom},
                         {g.Left, g.Bottom}};
  canvas.Polygon(pts);
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void kyv::BoxText(PlotCanvas& canvas, const DiagramTextRec& item) {
  const Rect32 r = SmallRectToRect(item.theRect);
  // The first corner is repeated because a polyline does not close itself. The canvas's current
  // pen is used, two pixels outside the item: 10 to 50 is boxed at 8 to 52.
  const Point32 pts[] = {{r.Left - 2, r.Top - 2},
                         {r.Left - 2, r.Bottom + 2},
                         {r.Right + 2, r.Bottom + 2},
                         {r.Right + 2, r.Top - 2},
                         {r.Left - 2, r.Top - 2}};
  canvas.Polyline(pts);
}

void kyv::FrameSelectedText(PlotCanvas& canvas, Rect32 r, RGBColour colour,
                            bool has_drop_down) {
  const PlotPen pen = canvas.Pen();
  const PlotBrush brush = canvas.Brush();
  canvas.SetPen({colour, 2, DisplayPenStyle::Dot});
  canvas.SetBrush({colour, DisplayBrushStyle::Hollow});
  // Growing by zero only puts the edges in order, which the width and height tests below rely on.
  r = Inflated(r, 0, 0);
  // Keeps a tiny item visible when selected: a width of 0 at 10 becomes 7 to 13 here, and 5 to 15
  // after the final margin.
  if (r.Right - r.Left < 4) r = Inflated(r, 3, 0);
  if (r.Bottom - r.Top < 5) r = Inflated(r, 0, 3);
  if (has_drop_down) r = Inflated(r, 2, 8);
  r = Inflated(r, 2, 2);
  const Point32 pts[] = {{r.Left, r.Top},
                         {r.Right, r.Top},
                         {r.Right, r.Bottom},
                         {r.Left, r.Bottom}};
  canvas.Polygon(pts);
  canvas.SetPen(pen);
  canvas.SetBrush({kTextBlack, brush.Style});
}

// Turns diagram coordinates into window ones by taking off the scroll position: a left edge of 120
// scrolled by 100 is drawn at 20. The current pen is used.
void kyv::FrameIt(PlotCanvas& canvas, const Rect32& r, PlotPoint scroll) {
  const Point32 pts[] = {{r.Left - scroll.X, r.Top - scroll.Y},
                         {r.Left - scroll.X, r.Bottom - scroll.Y},
                         {r.Right - scroll.X, r.Bottom - scroll.Y},
                         {r.Right - scroll.X, r.Top - scroll.Y},
                         {r.Left - scroll.X, r.Top - scroll.Y}};
  canvas.Polyline(pts);
}

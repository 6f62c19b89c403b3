// PlotObjects.cpp - plot drawing objects drawn into the display list.
#include "plots/render/PlotObjects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "plots/model/PlotRecs.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPictures.h"
#include "plots/render/PlotPrimitives.h"

namespace kyv {

// Draws a plot's lines, boxes, ellipses, pictures and polylines onto the canvas in list order and
// widens the drawing's extent by each object's rectangle. DrawPlotObjects makes one ObjectPass for
// the whole run, and its Draw sets clip, pen and a hollow brush before handing over to the routine
// for the kind. Those routines rely on that state and put back what they change, because the
// canvas carries it on to the next object. Arrow heads and selection marks follow on top of the
// shape. A run with PMetaTransparent draws pictures alone.
static constexpr RGBColour kPlotObjectsWhite{255, 255, 255};
static constexpr RGBColour kPlotObjectsBlack{0, 0, 0};
// A mark reaches 3 pixels to each side of its point, whatever the plot's scale.
static constexpr std::int32_t kMarkHalf = 3;  // selection squares [pixels]
static constexpr std::int32_t kLargestColourValue = 0xFFFFFF;

namespace {

// One object's drawing: its colours under the greying rule and its pen.
class ObjectPass {
 public:
  // The grey rule is fixed for the whole run: it holds when printing without colour or copying
  // without colour.
  ObjectPass(MultiplePlotRec& plot, PlotCanvas& canvas,
             PlotOutputContext& out)
      : plot_(plot), canvas_(canvas), out_(out),
        grey_((out.IsPrinting && !out.PrintColor) ||
              (out.CopyingPlot && !out.CopyPlotInColor)),
        toolbar_(plot.PlotWInfo.ShowToolBar) {}

  void Draw(PlotObjectRec& o, bool pictures_only);

 private:
  RGBColour Greyed(std::int32_t value) const {
    const RGBColour c = ColourOfValue(value);
    return grey_ ? ColorToGray(c) : c;
  }
  // Line widths follow the scale only above 2, and stay at 1 and 2 pixels below that. At scale
  // 4.17 a thin line is 4 pixels wide and a thick one 8.
  int Thin() const {
    return out_.PlotScale > 2.0L ? PlotRound(out_.PlotScale) : 1;
  }
  int Thick() const {
    return out_.PlotScale > 2.0L ? PlotRound(2.0L * out_.PlotScale) : 2;
  }
  int WidthOf(int line_no) const;
  void Line(const PlotObjectRec& o);
  void BoxOrCircle(const PlotObjectRec& o);
  void Picture(const PlotObjectRec& o, bool pictures_only);
  void PolyLine(const PlotObjectRec& o);
  void ArrowHead(const PlotObjectRec& o, Point32 from, Point32 tip);
  void SelectionMarks(const PlotObjectRec& o);
  void Mark(Point32 p, bool filled);

  MultiplePlotRec& plot_;
  PlotCanvas& canvas_;
  PlotOutputContext& out_;
  const bool grey_;
  const bool toolbar_;
};

int ObjectPass::WidthOf(int line_no) const {
  switch (line_no) {
    case 1: case 3: case 4: case 7: return Thin();
    case 2: case 5: case 6: case 8: return Thick();
    // An unlisted line number keeps the width of the pen in force, which is the one the object
    // before it left.
    default: return canvas_.Pen().Width;
  }
}

static DisplayBrushStyle FillStyleOf(int fill_style, DisplayBrushStyle held) {
  switch (fill_style) {
    case 0: return DisplayBrushStyle::Hollow;
    case 1: return DisplayBrushStyle::Solid;
    case 2: return DisplayBrushStyle::BDiagonal;
    case 3: return DisplayBrushStyle::FDiagonal;
    case 4: return DisplayBrushStyle::Cross;
    case 5: return DisplayBrushStyle::DiagCross;
    case 6: return DisplayBrushStyle::Vertical;
    case 7: return DisplayBrushStyle::Horizontal;
    // An unlisted fill number keeps the style passed in. Draw has made the brush hollow by then,
    // so such a shape is not filled.
    default: return held;
  }
}

static bool IsPlotObjectKind(PlotObjecttype type) {
  return type == PlotObjecttype::PLine || type == PlotObjecttype::PBox ||
         type == PlotObjecttype::PCircle || type == PlotObjecttype::PMeta ||
         type == PlotObjecttype::PPolyLine;
}

void ObjectPass::Draw(PlotObjectRec& o, bool pictures_only) {
  const bool picture = o.ObjectType == PlotObjecttype::PMeta;
  if (pictures_only && !picture) return;
  if (!IsPlotObjectKind(o.ObjectType)) return;
  // Zoomed objects are cut at the plot's clip rectangle. The others need the clip removed, since
  // the object before may have set one.
  if (o.IsZoomPlotObj)
    canvas_.ClipToRect(SmallRectToRect(plot_.PlotWInfo.PlotClipRect));
  else
    canvas_.ClipOff();
  canvas_.SetPen({Greyed(o.LineColor), WidthOf(o.LineNo),
                  DisplayPenStyle::Solid});
  canvas_.SetBrush({canvas_.Brush().Colour, DisplayBrushStyle::Hollow});
  switch (o.ObjectType) {
    case PlotObjecttype::PLine: Line(o); break;
    case PlotObjecttype::PBox:
    case PlotObjecttype::PCircle: BoxOrCircle(o); break;
    case PlotObjecttype::PMeta: Picture(o, pictures_only); break;
    case PlotObjecttype::PPolyLine: PolyLine(o); break;
    default: return;
  }
  // The arrow heads and marks below choose their own brushes; this one is put back after each
  // arrow head and is what the next object finds.
  canvas_.SetBrush({Greyed(o.LineColor), DisplayBrushStyle::Solid});
  if (o.ObjectType == PlotObjecttype::PLine &&
      o.ArrowHead != ArrowHeadType::none) {
    // The head sits at the right bottom corner's end of the line; a second one is drawn at the
    // start unless SingleArrow is set.
    const Rect32 r = SmallRectToRect(o.theRect);
    ArrowHead(o, {r.Left, r.Top}, {r.Right, r.Bottom});
    if (!o.SingleArrow) ArrowHead(o, {r.Right, r.Bottom}, {r.Left, r.Top});
  }
  // Marks are an editing aid on the screen, so neither paper nor clipped output gets them.
  if (o.Selected && !out_.IsPrinting && !out_.ToClip) SelectionMarks(o);
}

void ObjectPass::Line(const PlotObjectRec& o) {
  const Rect32 r = SmallRectToRect(o.theRect);
  const Point32 from{r.Left, r.Top};
  const Point32 to{r.Right, r.Bottom};
  if (o.LineNo == 1 || o.LineNo == 2) {
    canvas_.MoveTo(from);
    canvas_.LineTo(to);
    return;
  }
  // Other line numbers draw no line, though Draw still adds the arrow heads.
  if (o.LineNo < 3 || o.LineNo > 8) return;
  PlotPen pen = canvas_.Pen();
  // Numbers 7 and 8 are dash-dot, 4 and 6 dashed, 3 and 5 dotted; the thickness was already set by
  // WidthOf.
  pen.Style = o.LineNo >= 7                    ? DisplayPenStyle::DashDot
              : (o.LineNo == 4 || o.LineNo == 6) ? DisplayPenStyle::Dash
                                                 : DisplayPenStyle::Dot;
  canvas_.SetPen(pen);
  // A new state for each line, so its pattern starts afresh and does not depend on the objects
  // drawn before.
  DottedLineState state;
  DrawDottedLine(canvas_, out_, from, to, state);
  // Back to solid, because the outline of an arrow head is drawn with this pen.
  pen.Style = DisplayPenStyle::Solid;
  canvas_.SetPen(pen);
}

void ObjectPass::BoxOrCircle(const PlotObjectRec& o) {
  const PlotBrush held_brush = canvas_.Brush();
  canvas_.SetBrush(
      {Greyed(o.FillColor), FillStyleOf(o.FillStyleNo, held_brush.Style)});
  // Mask mode stays on the canvas until it is reset, so it is switched off again below; otherwise
  // later opaque objects would be drawn masked.
  canvas_.SetMaskMode(o.isTransparent);
  PlotPen pen = canvas_.Pen();
  // Boxes and ellipses know two special outlines: 3 is dotted and 4 has none. Other numbers give a
  // solid outline of WidthOf's width.
  if (o.LineNo == 3) pen.Style = DisplayPenStyle::Dot;
  if (o.LineNo == 4) pen.Style = DisplayPenStyle::None;
  canvas_.SetPen(pen);
  const Rect32 r = SmallRectToRect(o.theRect);
  if (o.ObjectType == PlotObjecttype::PBox)
    canvas_.RoundRect(r, {o.Curvature, o.Curvature});
  else
    canvas_.Ellipse(r);
  pen.Style = DisplayPenStyle::Solid;
  canvas_.SetPen(pen);
  canvas_.SetMaskMode(false);
  canvas_.SetBrush(held_brush);
}

void ObjectPass::Picture(const PlotObjectRec& o, bool pictures_only) {
  // Transparent pictures wait for the pictures-only run, which draws the opaque ones as well.
  if (o.isTransparent && !pictures_only) return;
  const Rect32 r = SmallRectToRect(o.theRect);
  // Pictures read without their size take the object's box.
  const Real w = o.aMetaWidth > 0 ? o.aMetaWidth : r.Right - r.Left;
  const Real h = o.aMetaHeight > 0 ? o.aMetaHeight : r.Bottom - r.Top;
  // The box hangs from the object's top left corner. A stored width of 200 at scale 1.5 makes it
  // 300 pixels wide, whatever the rectangle's right edge is.
  const Rect32 box{r.Left, r.Top, r.Left + PlotRound(w * out_.PlotScale),
                   r.Top + PlotRound(h * out_.PlotScale)};
  const std::int32_t size = plot_.PlotWInfo.AxisSizeNo[1];
  // The font has to be set before the picture, because the placeholder label is drawn in it. It is
  // smaller than the axis font: size 12 gives 10 and size 18 gives 12.
  canvas_.SetFont(MakeTextFont(out_, plot_.PlotWInfo.AxisFontNo[1],
                               size < 16 ? size - 2 : (2 * size) / 3,
                               TextOrientation::Horizontal, 0, 0, 0));
  if (IsDrawnPictureKind(PictureKindOf(o.aMeta)))
    canvas_.DrawPicture(box, o.aMeta, kPicturePlaceholderLabel);
  else
    DrawPicturePlaceholder(canvas_, box);
}

// The fill colour of a polygon bound to a variable: its value as a colour
// value when it holds one.
static bool FillColourOfVariable(std::int32_t var_no, std::int32_t& value) {
  const Globals& g = G();
  if (!g.MainBlock || var_no < 1) return false;
  const VariableRec* v = VariableAt(*g.MainBlock, var_no);
  if (!v || v->InUse == 0) return false;
  const Real x = v->Value;
  // These markers mean that the variable holds no value, so the polygon keeps its own fill colour.
  if (x == kNoValue || x == kNotSet || x == kInputNotSet) return false;
  // The range is tested before rounding, so the conversion to an integer cannot overflow. A value
  // of 255.4 passes and becomes 255.
  if (!std::isfinite(x) || x < 0.0L || x > kLargestColourValue) return false;
  value = PlotRound(x);
  return value <= kLargestColourValue;
}

void ObjectPass::PolyLine(const PlotObjectRec& o) {
  const std::size_t n =
      std::min<std::size_t>(o.Pts.size(), static_cast<std::size_t>(
                                               std::max(0, o.NPts)));
  if (n == 0) return;
  std::vector<Point32> pts;
  pts.reserve(n);
  for (std::size_t i = 0; i < n; ++i) pts.push_back({o.Pts[i].X, o.Pts[i].Y});
  canvas_.MoveTo(pts.front());
  // For a polyline SingleArrow means an open curve; without it the points form a closed, filled
  // polygon.
  if (o.SingleArrow) {
    if (!o.Smooth) {
      canvas_.Polyline(pts);
      return;
    }
    // A Bezier chain needs one point and then three for each piece. Of 9 points, 3 * (8 / 3) + 1 =
    // 7 are used and the last two are left out.
    const std::size_t used = 3 * ((n - 1) / 3) + 1;
    canvas_.PolyBezier(std::span<const Point32>(pts.data(), used));
    // While the toolbar shows, the points are also joined by a dotted line, so the control points
    // of the curve can be seen; paper and copies do not get it.
    if (toolbar_ && !out_.IsPrinting && !out_.CopyingPlot) {
      PlotPen pen = canvas_.Pen();
      const PlotPen held = pen;
      pen.Style = DisplayPenStyle::Dot;
      pen.Width = PlotRound(out_.PlotScale);
      canvas_.SetPen(pen);
      canvas_.Polyline(pts);
      canvas_.SetPen(held);
    }
    return;
  }
  const PlotBrush held = canvas_.Brush();
  std::int32_t fill = o.FillColor;
  std::int32_t bound = 0;
  // A bound variable colours the polygon only while the toolbar is hidden. With the toolbar shown,
  // or without a usable value, the object's own colour is used.
  if (o.FillStyleNo != 0 && !toolbar_ &&
      FillColourOfVariable(o.FillColorVarNo, bound))
    fill = bound;
  PlotBrush brush{ColourOfValue(fill), FillStyleOf(o.FillStyleNo, held.Style)};
  // Solid fills turn white on paper without colour, while hatched ones keep their colour, so the
  // hatching stays visible.
  if (out_.IsPrinting && !out_.PrintColor &&
      brush.Style == DisplayBrushStyle::Solid)
    brush.Colour = kPlotObjectsWhite;
  canvas_.SetBrush(brush);
  canvas_.SetMaskMode(o.isTransparent);
  canvas_.Polygon(pts);
  canvas_.SetMaskMode(false);
  canvas_.SetBrush(held);
}

void ObjectPass::ArrowHead(const PlotObjectRec& o, Point32 from,
                           Point32 tip) {
  DrawObjectArrowHead(canvas_, from, tip, o.Curvature, Greyed(o.LineColor),
                      o.ArrowHead, out_.PlotScale);
}

void ObjectPass::Mark(Point32 p, bool filled) {
  const PlotBrush held = canvas_.Brush();
  // A hollow mark keeps the brush's colour, and the brush is put back afterwards so that the next
  // mark can be filled again.
  if (!filled) canvas_.SetBrush({held.Colour, DisplayBrushStyle::Hollow});
  const std::array<Point32, 4> square{
      Point32{p.X - kMarkHalf, p.Y - kMarkHalf},
      Point32{p.X + kMarkHalf, p.Y - kMarkHalf},
      Point32{p.X + kMarkHalf, p.Y + kMarkHalf},
      Point32{p.X - kMarkHalf, p.Y + kMarkHalf}};
  canvas_.Polygon(square);
  canvas_.SetBrush(held);
}

void ObjectPass::SelectionMarks(const PlotObjectRec& o) {
  const RGBColour colour = Greyed(o.LineColor);
  canvas_.SetPen({colour, 1, DisplayPenStyle::Solid});
  canvas_.SetBrush({colour, DisplayBrushStyle::Solid});
  const Rect32 r = SmallRectToRect(o.theRect);
  if (o.ObjectType == PlotObjecttype::PLine) {
    Mark({r.Left, r.Top}, true);
    Mark({r.Right, r.Bottom}, true);
    return;
  }
  if (o.ObjectType == PlotObjecttype::PPolyLine) {
    canvas_.SetPen({kPlotObjectsBlack, 1, DisplayPenStyle::Solid});
    canvas_.SetBrush({kPlotObjectsBlack, DisplayBrushStyle::Solid});
    const std::size_t n = std::min<std::size_t>(
        o.Pts.size(), static_cast<std::size_t>(std::max(0, o.NPts)));
    // Points are marked hollow, apart from the selected one while the toolbar shows. The index is
    // compared as a signed number, so a negative SelectedPt matches none.
    for (std::size_t i = 0; i < n; ++i)
      Mark({o.Pts[i].X, o.Pts[i].Y},
           toolbar_ && static_cast<std::int32_t>(i) == o.SelectedPt);
    return;
  }
  // Boxes, ellipses and pictures get eight marks: the corners and the middle of each side, found
  // by integer halving.
  const std::int32_t mx = (r.Left + r.Right) / 2;
  const std::int32_t my = (r.Top + r.Bottom) / 2;
  for (const Point32 p :
       {Point32{r.Left, r.Top}, Point32{mx, r.Top}, Point32{r.Right, r.Top},
        Point32{r.Right, my}, Point32{r.Right, r.Bottom},
        Point32{mx, r.Bottom}, Point32{r.Left, r.Bottom}, Point32{r.Left, my}})
    Mark(p, true);
}

}  // namespace

void DrawObjectArrowHead(PlotCanvas& canvas, Point32 from, Point32 tip,
                         std::int32_t size, RGBColour colour,
                         ArrowHeadType kind, Real scale) {
  // The size is kept within 1 to 100, so a zero or negative one still gives a head and the
  // narrowing to 16 bits loses nothing.
  const auto width = static_cast<std::int16_t>(std::clamp(size, 1, 100));
  const ArrowHeadShape head = ArrowHeadGeometry(from, tip, width, scale);
  const PlotBrush held = canvas.Brush();
  // An open head is filled with white rather than left hollow, so the line's end does not show
  // through it. The pen in force draws its outline.
  canvas.SetBrush({kind == ArrowHeadType::Open ? kPlotObjectsWhite : colour,
                   DisplayBrushStyle::Solid});
  switch (kind) {
    case ArrowHeadType::Filled:
    case ArrowHeadType::Open: {
      const std::array<Point32, 3> p{head.Tip, head.A, head.B};
      canvas.Polygon(p);
      break;
    }
    case ArrowHeadType::Simple:
      // This head is a disc centred on the tip, so it reaches beyond the line's end by Half.
      canvas.Ellipse({head.Tip.X - head.Half, head.Tip.Y - head.Half,
                      head.Tip.X + head.Half, head.Tip.Y + head.Half});
      break;
    case ArrowHeadType::Stick: {
      const std::array<Point32, 4> p{head.Tip, head.A, head.M, head.B};
      canvas.Polygon(p);
      break;
    }
    case ArrowHeadType::none: break;
  }
  canvas.SetBrush(held);
}

RGBColour ColourOfValue(std::int32_t value) {
  // The lowest byte is the first component: 255 gives {255, 0, 0} and 0xFF00 gives {0, 255, 0}.
  // The top byte is ignored, and going through an unsigned type makes the shifts well defined for
  // negative values.
  const auto v = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(v & 0xFF),
          static_cast<std::uint8_t>((v >> 8) & 0xFF),
          static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}

void DrawPlotObjects(MultiplePlotRec& plot, PlotCanvas& canvas,
                     PlotOutputContext& out, bool PMetaTransparent,
                     Rect32& PlotMinMax) {
  if (!out.CopyingPlot) PenNormal(canvas);
  ObjectPass pass(plot, canvas, out);
  for (const auto& o : plot.PlotObjectList) {
    if (!o || !IsPlotObjectKind(o->ObjectType)) continue;
    if (o->AnimateSkip) continue;  // not in the animation's frame
    // In a pictures-only run the other kinds are skipped here, before the extent is touched, so
    // they do not widen it a second time.
    if (PMetaTransparent && o->ObjectType != PlotObjecttype::PMeta) continue;
    pass.Draw(*o, PMetaTransparent);
    // Both corners are passed, so a line drawn from right to left counts in full.
    FillPlotMinMax(out, PlotMinMax, o->theRect.Left, o->theRect.Top);
    FillPlotMinMax(out, PlotMinMax, o->theRect.Right, o->theRect.Bottom);
  }
  // The last object may have left its clip rectangle set, which would cut whatever is drawn next.
  canvas.ClipOff();
  if (!out.CopyingPlot) PenNormal(canvas);
}

}  // namespace kyv

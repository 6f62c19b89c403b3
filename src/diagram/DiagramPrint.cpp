// DiagramPrint.cpp - a Diagram window on the print job's page.
#include "diagram/DiagramPrint.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/print/PrintJob.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramObjects.h"
#include "diagram/DiagramPicture.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramText.h"
#include "diagram/DiagramTextItem.h"
#include "platform/CheckedInt.h"
#include "plots/output/PlotPrint.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {

namespace {

// Places a Diagram window's block on the print page and paints it. PrintDiagramWindow runs the
// steps in order: measure the items in screen pixels, choose scale and origin in
// PlaceDiagramOnPage, build the display list in DrawDiagramForPrint, hand it to the painter, then
// move the job's line count on. The DiagramPrintPlace ties them together, its PagePoint turning
// document points into page points. Objects and texts are drawn by rewriting their shared records
// to page coordinates and restoring them, while check boxes and radio groups are drawn at screen
// size and stretched.
constexpr Real kScreenPpi = 96.0L;
// The page height a block may take is the page less this [inches].
constexpr Real kPageHeightReserve = 1.2L;
// A block may use the page less this many lines and still be followed.
constexpr int kPageLinesReserve = 8;
constexpr int kExtraPrintLines = 3;
constexpr int kButtonCornerPx = 5;   // [screen pixels]
constexpr int kCaptionPx = 13;       // a button's caption [screen pixels]
constexpr RGBColour kDiagramPrintSilver{192, 192, 192};
constexpr RGBColour kDiagramPrintBlack{0, 0, 0};

// x to the nearest integer, a half to the even neighbour.
std::int32_t DiagramPrintNearest(Real x) { return RoundToInt32(x).value_or(0); }
// Cuts towards zero, so 7.9 gives 7 and -7.9 gives -7; PagePoint uses it for places, where sizes
// are rounded to the nearest.
std::int32_t Truncated(Real x) {
  return RoundToInt32(std::trunc(x)).value_or(0);
}

// Page coordinates can exceed the 16 bits of a SmallRect: 40000 is held at 32767 instead of
// wrapping to a negative place.
std::int16_t Held(std::int32_t v) {
  return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

void DiagramPrintWiden(Rect32& r, std::int32_t x, std::int32_t y) {
  r.Left = std::min(r.Left, x);
  r.Top = std::min(r.Top, y);
  r.Right = std::max(r.Right, x);
  r.Bottom = std::max(r.Bottom, y);
}

// Both corners are taken as plain points, so a box drawn backwards (Left 90, Right 10) widens r
// just as a forward one does.
void WidenRect(Rect32& r, const Rect32& by) {
  DiagramPrintWiden(r, by.Left, by.Top);
  DiagramPrintWiden(r, by.Right, by.Bottom);
}

// A control's place: stored, or in run mode from its position variables.
Rect32 PlaceOf(const DiagramControlRec& c, bool run_mode) {
  if (run_mode) return RunModePlace(c);
  return {c.HoldLeft, c.HoldTop, c.HoldLeft + c.Bounds.Width,
          c.HoldTop + c.Bounds.Height};
}

// The items of a control drawn at its screen size with its top left at
// `from`, stretched by `s` to page point `to` (a bitmap of the control
// stretched onto the page).
void Stretch(DisplayItem& item, Point32 from, Point32 to, Real s) {
  // Distances from the control's corner are scaled, then added to the page corner: with from.X 40,
  // to.X 100 and s 2, x = 45 goes to 110.
  const auto map = [&](Point32 p) {
    return Point32{to.X + DiagramPrintNearest((p.X - from.X) * s),
                   to.Y + DiagramPrintNearest((p.Y - from.Y) * s)};
  };
  const Point32 a = map({item.Box.Left, item.Box.Top});
  if (item.Kind == DisplayItemKind::Dot) {
    // For a dot Box.Right is a size, not an edge, so it is scaled without being moved.
    item.Box = {a.X, a.Y, DiagramPrintNearest(item.Box.Right * s), 0};
  } else if (item.Kind != DisplayItemKind::Turned) {
    const Point32 b = map({item.Box.Right, item.Box.Bottom});
    item.Box = {a.X, a.Y, b.X, b.Y};
  } else {
    const Point32 b = map({item.Box.Right, item.Box.Bottom});
    item.Box = {a.X, a.Y, b.X, b.Y};
    // The parts of a turned item count from its own origin, which the box above has already moved,
    // so they are scaled alone.
    for (DisplayItem& sub : item.Sub) Stretch(sub, {0, 0}, {0, 0}, s);
  }
  for (Point32& p : item.Points) p = map(p);
  item.Corner = {DiagramPrintNearest(item.Corner.X * s),
                 DiagramPrintNearest(item.Corner.Y * s)};
  if (item.PenWidth > 0)
    item.PenWidth = std::max(1, DiagramPrintNearest(item.PenWidth * s));
  if (item.FontPx > 0)
    item.FontPx = std::max(1, DiagramPrintNearest(item.FontPx * s));
}

struct PrintContext {
  std::int32_t window_no;
  const DiagramPrintPlace& place;
  const DiagramPrintOptions& options;
  bool run_mode;
  DiagramTextTarget text;
};

// The object moved to the page (its rectangle and, for a polyline, its
// points); in run mode its corners follow the variables that have values.
void ObjectToPage(DiagramObjectRec& o, const PrintContext& c) {
  const Rect32 r = SmallRectToRect(o.theRect);
  std::int32_t x1 = r.Left;
  std::int32_t y1 = r.Top;
  std::int32_t x2 = r.Right;
  std::int32_t y2 = r.Bottom;
  if (c.run_mode) {
    // A bound left edge moves the whole object and keeps its stored width; a bound right edge,
    // applied later, then overrides the far side. For a box from 10 to 60, a first variable of 100
    // gives 100 to 150, and a third of 130 makes it 100 to 130.
    if (const auto v = BoundValue(o.VarNo[1])) {
      x1 = DiagramPrintNearest(*v);
      x2 = x1 + (r.Right - r.Left);
    }
    if (const auto v = BoundValue(o.VarNo[2])) {
      y1 = DiagramPrintNearest(*v);
      y2 = y1 + (r.Bottom - r.Top);
    }
    if (const auto v = BoundValue(o.VarNo[3])) x2 = DiagramPrintNearest(*v);
    if (const auto v = BoundValue(o.VarNo[4])) y2 = DiagramPrintNearest(*v);
  }
  const Point32 a = c.place.PagePoint({x1, y1});
  const Point32 b = c.place.PagePoint({x2, y2});
  o.theRect = {Held(a.X), Held(a.Y), Held(b.X), Held(b.Y)};
  for (PlotPoint& p : o.Pts) {
    const Point32 q = c.place.PagePoint({p.X, p.Y});
    p = {q.X, q.Y};
  }
}

void PrintObjects(PlotCanvas& canvas, const PrintContext& c) {
  ObjectDrawTarget target = ObjectTargetOf(c.text);
  target.window = nullptr;
  for (auto& item : DiagramFormState().ObjectList.Objects) {
    DiagramObjectRec& o = *item;
    if (o.WindowNo != c.window_no || o.ObjectType == PlotObjecttype::PGroup ||
        ObjectHidden(o, c.run_mode))
      continue;
    // The drawing reads its place from the record, so page coordinates are lent to it for one call
    // and the document ones put back.
    const SmallRect rect = o.theRect;
    const std::vector<PlotPoint> points = o.Pts;
    ObjectToPage(o, c);
    DrawDiagramObject(canvas, target, o, /*corners=*/false);
    o.theRect = rect;
    o.Pts = points;
  }
}

void PrintTexts(PlotCanvas& canvas, const PrintContext& c) {
  const Real s = c.place.DrawScale;
  for (auto& item : DiagramFormState().TextList) {
    DiagramTextRec& t = *item;
    if (t.WindowNo != c.window_no || TextItemHidden(t, c.run_mode)) continue;
    const SmallRect kept = t.theRect;
    t.CopyRect = kept;
    t.theRect.Left = Held(
        DiagramPrintNearest((kept.Left - c.place.Offset.X) * s) + c.place.X0);
    t.theRect.Top = Held(DiagramPrintNearest(kept.Top * s - c.place.ExtentTop) +
                         c.place.Top);
    // Marked unsized so that DrawTextItem works out the size at print scale; the stored size is in
    // screen pixels.
    t.theRect.Right = kUnsizedItem;
    t.theRect.Bottom = kUnsizedItem;
    DrawTextItem(canvas, c.text, t);
    t.theRect = kept;
    if (t.Slider)
      DrawDiagramSlider(canvas, *t.Slider,
                        c.place.PagePoint({kept.Left, kept.Top}), s);
  }
}

Point32 GlyphSize(const TPlotButton& b, const DiagramPrintOptions& o) {
  if (b.GlyphBytes.empty()) return {0, 0};
  if (o.glyph_size) return o.glyph_size(b);
  return {b.Bounds.Width, b.Bounds.Height};
}

void PrintButtons(PlotCanvas& canvas, const PrintContext& c) {
  const Real s = c.place.DrawScale;
  for (auto& item : DiagramFormState().ButtonList) {
    TPlotButton& b = *item;
    if (b.WindowNo != c.window_no || ButtonHidden(b, c.run_mode)) continue;
    std::int32_t left = b.HoldLeft;
    std::int32_t top = b.HoldTop;
    if (c.run_mode) {
      left = BoundInt(b.VarNo[1], left);
      top = BoundInt(b.VarNo[2], top);
    }
    const Point32 at = c.place.PagePoint({left, top});
    const Rect32 r{at.X, at.Y, at.X + DiagramPrintNearest(b.Bounds.Width * s),
                   at.Y + DiagramPrintNearest(b.Bounds.Height * s)};
    DrawPrintedButton(canvas, b, r, s, GlyphSize(b, c.options));
  }
}

// Check boxes and radio groups drawn as on the screen, each at its screen
// size, then stretched onto the page.
void AppendControls(std::vector<DisplayItem>& out,
                    const PlotTextMetrics& metrics, const PrintContext& c) {
  DiagramPainters painters;
  AddControlPainters(painters);
  const Real s = c.place.DrawScale;
  // A control has a canvas to itself, so the items in it share one corner and can be stretched
  // together from r to the page point.
  const auto append = [&](PlotCanvas& sub, const Rect32& r) {
    const Point32 to = c.place.PagePoint({r.Left, r.Top});
    for (DisplayItem item : sub.TakeItems()) {
      Stretch(item, {r.Left, r.Top}, to, s);
      out.push_back(std::move(item));
    }
  };
  const auto colour = [&](std::int32_t var_no, std::int32_t stored) {
    return c.run_mode ? BoundInt(var_no, stored) : stored;
  };
  for (auto& item : DiagramFormState().CheckButtonList) {
    TmyCheckBox& box = *item;
    if (box.WindowNo != c.window_no || CheckBoxHidden(box, c.run_mode))
      continue;
    const Rect32 r = PlaceOf(box, c.run_mode);
    PlotCanvas sub(metrics);
    // Without colour the font turns black but the box keeps its fill; the radio group below
    // instead gets a white fill, and its font is black either way.
    const std::int32_t font = c.options.colour
                                  ? colour(box.FontColorVarNo, box.FontColor)
                                  : 0;
    painters.CheckBox(sub, box, {r, colour(box.FillColorVarNo, box.Color), font});
    append(sub, r);
  }
  for (auto& item : DiagramFormState().RadioGroupList) {
    TmyRadioGroup& g = *item;
    if (g.WindowNo != c.window_no || RadioGroupHidden(g, c.run_mode)) continue;
    const Rect32 r = PlaceOf(g, c.run_mode);
    PlotCanvas sub(metrics);
    const std::int32_t fill =
        c.options.colour ? colour(g.FillColorVarNo, g.NativeColor) : 0xFFFFFF;
    painters.RadioGroup(sub, g, {r, fill, 0});
    append(sub, r);
  }
}

}  // namespace

DiagramPage DiagramPageOf(const PrintJobState& job) {
  DiagramPage p;
  p.Dpi = job.PrintDPI;
  p.PageWidth = job.PageWidth;
  p.PageHeight = job.PageHeight;
  p.LeftMargin = job.LeftMargin;
  p.RightMargin = job.RightMargin;
  p.LineHeight = std::max(1, job.LineHeight);
  p.LinesPerPage = job.LinesPerPage;
  return p;
}

Point32 DiagramPrintPlace::PagePoint(Point32 p) const {
  // X0 already contains the offset, so subtracting Offset.X here cancels it and, to within
  // rounding, the extent's left edge lands at the block's left; ExtentTop does the same for the
  // top edge, which lands at Top.
  return {Truncated((p.X - Offset.X) * DrawScale) + X0,
          Truncated(p.Y * DrawScale - ExtentTop) + Top};
}

DiagramPrintPlace PlaceDiagramOnPage(const Rect32& extent, PlotPoint offset,
                                     const DiagramPage& page, int top) {
  DiagramPrintPlace place;
  place.Extent = extent;
  place.Offset = offset;
  place.Top = top;
  Real s = static_cast<Real>(page.Dpi) / kScreenPpi;
  const Real across = page.PageWidth - page.LeftMargin - page.RightMargin;
  const Real down = page.PageHeight - kPageHeightReserve * page.Dpi;
  // Ratios above 1 mean the block is too large. A page with no room gives 0, so no shrinking
  // follows from it.
  const Real rx = across > 0 ? (extent.Right - extent.Left) * s / across : 0;
  const Real ry = down > 0 ? (extent.Bottom - extent.Top) * s / down : 0;
  if (rx > 1.0L || ry > 1.0L) {
    // Shrinks to the tighter side and does not enlarge. An extent 1440 wide at s 6.25 takes 9000
    // dots; with 4500 across, rx is 2, Fit 0.5 and s 3.125.
    place.Fit = 1.0L / std::max(rx, ry);
    s *= place.Fit;
  }
  place.DrawScale = s;
  const Real width = extent.Right - extent.Left;
  // Centred on the full page width, not between the margins: on a page 5100 wide a block of 4500
  // starts at 300. The second term shifts from the extent's left edge to the offset: Left 20,
  // offset 0 and s 2 give -40.
  place.X0 = (page.PageWidth - DiagramPrintNearest(width * s)) / 2 +
             DiagramPrintNearest((offset.X - extent.Left) * s);
  place.ExtentTop = DiagramPrintNearest(extent.Top * s);
  return place;
}

int DiagramPrintLines(const DiagramPrintPlace& place, int line_height) {
  // A bottom edge of 480 at scale 3.125 is 1500 dots, which at 100 a line is 15 lines and 18 with
  // the extra ones. The division drops a part line.
  return DiagramPrintNearest(place.Extent.Bottom * place.DrawScale) /
             std::max(1, line_height) +
         kExtraPrintLines;
}

Rect32 MeasureDiagramForPrint(std::int32_t window_no,
                              const PlotTextMetrics& metrics) {
  DiagramWindowRec& w = DiagramWindowOf(window_no);
  const bool run_mode = InRunMode(w);
  // Starts as an empty rectangle at the window's offset, so a window without items measures as a
  // point; a background picture replaces this start.
  Rect32 r{w.DiagramOffset.X, w.DiagramOffset.Y, w.DiagramOffset.X,
           w.DiagramOffset.Y};
  if (const std::optional<Rect32> picture = BackgroundPictureRect(w))
    r = *picture;
  DiagramTextTarget sizing = ScreenTextTarget(window_no);
  sizing.window = nullptr;
  sizing.scroll = {};
  for (auto& item : DiagramFormState().TextList) {
    DiagramTextRec& t = *item;
    if (t.WindowNo != window_no || t.Hidden) continue;
    if (t.theRect.Right == kUnsizedItem || t.theRect.Bottom == kUnsizedItem) {
      // DrawTextItem fills in the size of an unsized item as it draws, so it draws on a scratch
      // canvas whose items are dropped.
      PlotCanvas scratch(metrics);
      DrawTextItem(scratch, sizing, t);
    }
    WidenRect(r, SmallRectToRect(t.theRect));
  }
  for (const auto& item : DiagramFormState().ObjectList.Objects) {
    const DiagramObjectRec& o = *item;
    if (o.WindowNo != window_no || o.ObjectType == PlotObjecttype::PGroup ||
        o.ObjectType == PlotObjecttype::TextSeparator)
      continue;
    WidenRect(r, SmallRectToRect(o.theRect));
  }
  for (auto& item : DiagramFormState().CheckButtonList) {
    if (item->WindowNo != window_no || CheckBoxHidden(*item, run_mode))
      continue;
    WidenRect(r, PlaceOf(*item, run_mode));
  }
  for (auto& item : DiagramFormState().RadioGroupList) {
    if (item->WindowNo != window_no || RadioGroupHidden(*item, run_mode))
      continue;
    WidenRect(r, PlaceOf(*item, run_mode));
  }
  return r;
}

void DrawPrintedButton(PlotCanvas& canvas, const TPlotButton& button,
                       const Rect32& r, Real s, Point32 glyph) {
  const std::int32_t corner = DiagramPrintNearest(kButtonCornerPx * s);
  canvas.SetPen({kDiagramPrintBlack, std::max(1, DiagramPrintNearest(s)),
                 DisplayPenStyle::Solid});
  canvas.SetBrush({kDiagramPrintSilver, DisplayBrushStyle::Solid});
  canvas.RoundRect(r, {corner, corner});
  std::int32_t g = 0;
  if (!button.GlyphBytes.empty() && glyph.X > 0) {
    g = DiagramPrintNearest(glyph.X * s);
    canvas.DrawPicture(
        {r.Left, r.Top, r.Left + g, r.Top + DiagramPrintNearest(glyph.Y * s)},
        button.GlyphBytes);
  }
  if (button.Caption.empty()) return;
  PlotFont font = canvas.Font();
  font.PixelSize = std::max(1, DiagramPrintNearest(kCaptionPx * s));
  font.Style = 0;
  font.Angle = 0;
  font.Colour = kDiagramPrintBlack;
  canvas.SetFont(font);
  const PlotTextMetrics& m = canvas.Metrics();
  const int cw = m.TextWidth(button.Caption, font.FontNo, font.PixelSize, 0);
  const int ch = m.TextHeight(button.Caption, font.FontNo, font.PixelSize, 0);
  const std::int32_t w = r.Right - r.Left;
  const std::int32_t h = r.Bottom - r.Top;
  // The caption is centred in what the glyph leaves: a button 400 wide with g 100 and a caption of
  // 120 starts it at 100 + (300 - 120) / 2 = 190.
  canvas.TextOut({r.Left + g + (w - g - cw) / 2, r.Top + (h - ch) / 2},
                 button.Caption, /*opaque=*/false);
}

std::vector<DisplayItem> DrawDiagramForPrint(
    const PlotTextMetrics& metrics, std::int32_t window_no,
    const DiagramPrintPlace& place, const DiagramPrintOptions& options) {
  DiagramWindowRec& w = DiagramWindowOf(window_no);
  PrintContext c{window_no, place, options, InRunMode(w),
                 ScreenTextTarget(window_no)};
  c.text.window = nullptr;
  c.text.scroll = {};
  // These repeat the numbers PagePoint uses, so that text is laid out on the same page grid as the
  // objects; changing one without the other would part them.
  c.text.scale = place.DrawScale;
  c.text.printing = true;
  c.text.print_preview = options.preview;
  c.text.print_color = options.colour;
  c.text.print_offset_x = place.X0;
  c.text.print_top = place.Top;
  c.text.diagram_offset = place.Offset;
  c.text.extent_top = place.ExtentTop;
  PlotCanvas canvas(metrics);
  PrintObjects(canvas, c);
  PrintTexts(canvas, c);
  PrintButtons(canvas, c);
  std::vector<DisplayItem> items = canvas.TakeItems();
  AppendControls(items, metrics, c);
  return items;
}

DiagramPrintResult PrintDiagramWindow(PrintJobState& job,
                                      std::int32_t window_no,
                                      bool just_printing_diagram,
                                      const PlotTextMetrics& metrics,
                                      PlotPagePainter& painter,
                                      const DiagramPrintOptions& options) {
  DiagramPrintResult result;
  // Switched off for the measuring and put back as it was found, which may be off already.
  const bool printing = job.Printing;
  job.Printing = false;
  const Rect32 extent = MeasureDiagramForPrint(window_no, metrics);
  job.Printing = printing;
  AdvancePrintLines(1);
  const DiagramPage page = DiagramPageOf(job);
  const int top = job.PrintLine * page.LineHeight;
  result.Place = PlaceDiagramOnPage(
      extent, DiagramWindowOf(window_no).DiagramOffset, page, top);
  const std::vector<DisplayItem> items =
      DrawDiagramForPrint(metrics, window_no, result.Place, options);
  // With drawing off the list is thrown away, but the line count below still runs, so pages break
  // at the same places.
  if (job.DrawingOn()) painter.Paint(items);
  result.Lines = DiagramPrintLines(result.Place, page.LineHeight);
  // On a page of 60 lines a block of up to 52 lets the text go on below; from 53 a new page
  // starts. When just the diagram is printed, the larger block neither advances nor turns the
  // page.
  if (result.Lines <= page.LinesPerPage - kPageLinesReserve) {
    AdvancePrintLines(result.Lines);
  } else if (!just_printing_diagram) {
    NewPrintPage();
    result.NewPage = true;
  }
  return result;
}

}  // namespace kyv

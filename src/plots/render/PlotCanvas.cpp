// PlotCanvas.cpp - the recording canvas of plot drawing.
#include "plots/render/PlotCanvas.h"

#include <cmath>

#include <utility>

// Records drawing calls as an ordered list of display items instead of painting them. Shapes,
// texts and pictures pass through Emit, which first adds whatever pen, brush or mask change the
// new item needs, so unchanged state is not repeated. Consecutive LineTo calls grow one polyline
// while nothing comes between them. Taking the items empties the canvas and forgets what was
// recorded, so the next list starts with its own pen and brush; the current pen, brush, font and
// position stay as they are.
std::vector<kyv::DisplayItem> kyv::PlotCanvas::TakeItems() {
  std::vector<DisplayItem> items = std::move(items_);
  items_.clear();
  recorded_any_ = false;
  recorded_mask_ = false;
  open_stroke_ = -1;
  return items;
}

void kyv::PlotCanvas::RecordPen() {
  DisplayItem& item = items_.emplace_back();
  item.Kind = DisplayItemKind::Pen;
  item.Colour = pen_.Colour;
  item.PenWidth = pen_.Width;
  item.PenStyle = pen_.Style;
  // Remembering the recorded pen is what lets Emit skip it for the next stroke.
  recorded_pen_ = pen_;
}

void kyv::PlotCanvas::RecordBrush() {
  DisplayItem& item = items_.emplace_back();
  item.Kind = DisplayItemKind::Brush;
  item.Colour = brush_.Colour;
  item.BrushStyle = brush_.Style;
  recorded_brush_ = brush_;
}

// The returned reference holds only until the next item is appended, since the vector may then
// move its items. A first ellipse without a mask gives three items: pen, brush, ellipse.
kyv::DisplayItem& kyv::PlotCanvas::Emit(DisplayItemKind kind, bool stroked,
                                        bool filled) {
  if (!recorded_any_) {
    RecordPen();
    RecordBrush();
    recorded_any_ = true;
  }
  if (stroked && recorded_pen_ != pen_) RecordPen();
  if (filled && recorded_brush_ != brush_) RecordBrush();
  // Checked for every kind passing through here, texts and pictures included, unlike pen and
  // brush.
  if (recorded_mask_ != mask_) {
    DisplayItem& item = items_.emplace_back();
    item.Kind = DisplayItemKind::RasterOp;
    item.Mask = mask_;
    recorded_mask_ = mask_;
  }
  // Ends a running polyline; LineTo sets the index again after its own call.
  open_stroke_ = -1;
  DisplayItem& item = items_.emplace_back();
  item.Kind = kind;
  return item;
}

void kyv::PlotCanvas::LineTo(Point32 p) {
  if (p == position_) return;  // paints nothing
  // The index test comes first, so back() is never called on an empty list. From (0,0), lines to
  // (5,0) and (5,5) give one polyline of three points; a changed pen or mask, or a moved position,
  // starts another.
  const bool joins =
      open_stroke_ >= 0 &&
      static_cast<std::size_t>(open_stroke_) + 1 == items_.size() &&
      recorded_pen_ == pen_ && recorded_mask_ == mask_ &&
      items_.back().Points.back() == position_;
  if (joins) {
    items_.back().Points.push_back(p);
  } else {
    DisplayItem& item = Emit(DisplayItemKind::Polyline, true, false);
    item.Points = {position_, p};
    // An index, not a pointer, because growth of the vector moves the items.
    open_stroke_ = static_cast<std::ptrdiff_t>(items_.size()) - 1;
  }
  position_ = p;
}

void kyv::PlotCanvas::Polyline(std::span<const Point32> points) {
  // Leaves before Emit, so too short a line adds no state items either. The current position is
  // not changed by this call.
  if (points.size() < 2) return;
  DisplayItem& item = Emit(DisplayItemKind::Polyline, true, false);
  item.Points.assign(points.begin(), points.end());
}

void kyv::PlotCanvas::Polygon(std::span<const Point32> points) {
  if (points.size() < 2) return;
  DisplayItem& item = Emit(DisplayItemKind::Polygon, true, true);
  item.Points.assign(points.begin(), points.end());
}

void kyv::PlotCanvas::Ellipse(const Rect32& box) {
  Emit(DisplayItemKind::Ellipse, true, true).Box = box;
}

void kyv::PlotCanvas::RoundRect(const Rect32& box, Point32 corner) {
  DisplayItem& item = Emit(DisplayItemKind::RoundRect, true, true);
  item.Box = box;
  item.Corner = corner;
}

void kyv::PlotCanvas::PolyBezier(std::span<const Point32> points) {
  // One cubic curve needs four points: start, two controls and end.
  if (points.size() < 4) return;
  DisplayItem& item = Emit(DisplayItemKind::Bezier, true, false);
  item.Points.assign(points.begin(), points.end());
}

void kyv::PlotCanvas::TextOut(Point32 at, std::string_view text,
                              bool opaque) {
  if (text.empty()) return;
  DisplayItem& item = Emit(DisplayItemKind::TextAt, false, false);
  // Only the anchor point is known here, so the box has no extent.
  item.Box = {at.X, at.Y, at.X, at.Y};
  item.Text = std::string(text);
  item.FontNo = font_.FontNo;
  item.FontPx = font_.PixelSize;
  item.FontStyle = font_.Style;
  item.Angle = font_.Angle;
  item.Colour = font_.Colour;
  item.Opaque = opaque;
}

void kyv::PlotCanvas::DrawPicture(const Rect32& box,
                                  std::span<const std::uint8_t> bytes,
                                  std::string_view label) {
  DisplayItem& item = Emit(DisplayItemKind::Picture, false, false);
  item.Box = box;
  item.Picture.assign(bytes.begin(), bytes.end());
  item.Text = std::string(label);
  item.FontNo = font_.FontNo;
  item.FontPx = font_.PixelSize;
  item.FontStyle = font_.Style;
}

void kyv::PlotCanvas::DrawTurned(const Rect32& box, const TurnedLook& look,
                                 std::vector<DisplayItem> sub,
                                 std::vector<Point32> outline) {
  // Pen and brush matter only when there is an outline; it is tested here, before the move below
  // empties it.
  DisplayItem& item =
      Emit(DisplayItemKind::Turned, !outline.empty(), !outline.empty());
  item.Box = box;
  item.Angle = look.Angle;
  item.FlipX = look.FlipX;
  item.FlipY = look.FlipY;
  item.Key = look.Key;
  item.Sub = std::move(sub);
  item.Points = std::move(outline);
}

void kyv::PlotCanvas::RichText(const Rect32& box,
                                std::span<const std::uint8_t> rtf, Real scale) {
  // Bypasses Emit, so no pen, brush or mask is recorded; a later first shape still writes its pen
  // and brush.
  open_stroke_ = -1;
  DisplayItem& item = items_.emplace_back();
  item.Kind = DisplayItemKind::RichText;
  item.Box = box;
  item.Picture.assign(rtf.begin(), rtf.end());
  // The scale is kept as a whole percentage: 1.25 becomes 125.
  item.FontPx = static_cast<int>(std::lround(scale * 100));
}

void kyv::PlotCanvas::ClipToRect(const Rect32& box) {
  // Lines drawn before and after a clip change must not share one polyline.
  open_stroke_ = -1;
  DisplayItem& item = items_.emplace_back();
  item.Kind = DisplayItemKind::ClipRect;
  item.Box = box;
}

void kyv::PlotCanvas::ClipToEllipse(const Rect32& box) {
  open_stroke_ = -1;
  DisplayItem& item = items_.emplace_back();
  item.Kind = DisplayItemKind::ClipEllipse;
  item.Box = box;
}

void kyv::PlotCanvas::ClipOff() {
  open_stroke_ = -1;
  items_.emplace_back().Kind = DisplayItemKind::ClipOff;
}

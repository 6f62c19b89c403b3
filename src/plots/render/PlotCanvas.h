// PlotCanvas.h - the canvas the plot drawing routines draw on: it keeps the
// pen, brush, font, raster operation and current position as a device
// context does, and records every shape, text and picture into a display
// list (core/style/DisplayList.h) that a painter replays on the screen,
// paper or a picture. State changes are recorded only before the drawing
// that uses them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/style/DisplayList.h"
#include "platform/Real.h"

namespace kyv {

class PlotTextMetrics;

struct PlotPen {
  RGBColour Colour;
  int Width = 1;  // [pixels]; 0 a cosmetic one-pixel pen
  DisplayPenStyle Style = DisplayPenStyle::Solid;
  bool operator==(const PlotPen&) const = default;
};

struct PlotBrush {
  RGBColour Colour{255, 255, 255};
  DisplayBrushStyle Style = DisplayBrushStyle::Solid;
  bool operator==(const PlotBrush&) const = default;
};

// A font made for a target (MakeTextFont).
struct PlotFont {
  int FontNo = 0;
  int PixelSize = 12;  // em height [target pixels]
  int Style = 0;       // kStyleBold, kStyleItalic, kStyleUnderline bits
  int Angle = 0;       // [tenths of a degree]
  RGBColour Colour;
  bool operator==(const PlotFont&) const = default;
};

// How a turned or mirrored drawing is shown.
struct TurnedLook {
  int Angle = 0;  // counter-clockwise [tenths of a degree]
  bool FlipX = false;
  bool FlipY = false;
  TurnedKey Key = TurnedKey::None;
};

class PlotCanvas {
 public:
  explicit PlotCanvas(const PlotTextMetrics& metrics) : metrics_(metrics) {}

  const PlotTextMetrics& Metrics() const { return metrics_; }
  const std::vector<DisplayItem>& Items() const { return items_; }
  std::vector<DisplayItem> TakeItems();
  // Room for `more` items beyond those recorded, so a large plot's list
  // is not moved again and again as it grows.
  void Reserve(std::size_t more) { items_.reserve(items_.size() + more); }

  const PlotPen& Pen() const { return pen_; }
  void SetPen(const PlotPen& pen) { pen_ = pen; }
  const PlotBrush& Brush() const { return brush_; }
  void SetBrush(const PlotBrush& brush) { brush_ = brush; }
  const PlotFont& Font() const { return font_; }
  void SetFont(const PlotFont& font) { font_ = font; }
  bool MaskMode() const { return mask_; }
  void SetMaskMode(bool mask) { mask_ = mask; }

  Point32 Position() const { return position_; }
  void MoveTo(Point32 p) { position_ = p; }
  // A stroke from the position to `p`, which becomes the position; strokes
  // that go on from where the last one ended join it.
  void LineTo(Point32 p);
  void Polyline(std::span<const Point32> points);
  void Polygon(std::span<const Point32> points);
  void Ellipse(const Rect32& box);
  void RoundRect(const Rect32& box, Point32 corner);
  void PolyBezier(std::span<const Point32> points);
  // `text` in the font with its top left at `at`.
  void TextOut(Point32 at, std::string_view text, bool opaque);
  // A picture file's bytes scaled into `box`; `label` in the font is what
  // a placeholder shows when the bytes do not decode (none when empty).
  void DrawPicture(const Rect32& box, std::span<const std::uint8_t> bytes,
                   std::string_view label = {});
  // `sub`, drawn in the coordinates of an image of box's size, shown turned
  // or mirrored over `box`; `outline`, the turned outline, is what vector
  // targets draw with the pen and brush in force (none: `sub` transformed).
  void DrawTurned(const Rect32& box, const TurnedLook& look,
                  std::vector<DisplayItem> sub, std::vector<Point32> outline);
  // Rich text (RTF bytes) laid out in `box`'s width at `scale` target
  // pixels per screen pixel.
  void RichText(const Rect32& box, std::span<const std::uint8_t> rtf,
                Real scale);
  void ClipToRect(const Rect32& box);
  void ClipToEllipse(const Rect32& box);
  void ClipOff();

 private:
  // The item of a shape, after the state it is drawn in where the list
  // does not hold it yet.
  DisplayItem& Emit(DisplayItemKind kind, bool stroked, bool filled);
  void RecordPen();
  void RecordBrush();

  const PlotTextMetrics& metrics_;
  std::vector<DisplayItem> items_;
  PlotPen pen_;
  PlotBrush brush_;
  PlotFont font_;
  bool mask_ = false;
  Point32 position_;
  // The state the list holds in force; the first shape records it all.
  bool recorded_any_ = false;
  PlotPen recorded_pen_;
  PlotBrush recorded_brush_;
  bool recorded_mask_ = false;
  // Index of the stroke that LineTo may extend; -1 when none.
  std::ptrdiff_t open_stroke_ = -1;
};

}  // namespace kyv

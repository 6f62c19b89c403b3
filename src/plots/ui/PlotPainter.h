// PlotPainter.h - a plot's display list (core/style/DisplayList.h) replayed
// on a QPainter: a widget, a QImage, an SVG or PDF file, a print device.
// Every shape is drawn as one path, so an SVG file holds a path per item.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/style/DisplayList.h"

class QPainter;

namespace kyv {

class PlotPainter {
 public:
  // `raster_target`: the device holds pixels (widget, image), where the
  // mask raster operation acts; vector files draw it as a copy.
  PlotPainter(QPainter& painter, bool raster_target)
      : painter_(painter), raster_(raster_target) {}

  // Draws `items` from a white brush and a black 1-pixel pen; the
  // Solution window's own kinds are left to its canvas.
  void Replay(std::span<const DisplayItem> items);

 private:
  void Draw(const DisplayItem& item);
  // The picture, or the placeholder when its bytes do not decode.
  void DrawPictureItem(const DisplayItem& item);
  // A turned or mirrored drawing (RotateBitmap on pixels).
  void DrawTurnedItem(const DisplayItem& item);
  void DrawRichTextItem(const DisplayItem& item);
  // The path through `points`, closed for a polygon, built in the buffers
  // below: a large plot's hundred thousand symbols then allocate nothing.
  const QPainterPath& PolygonPath(const std::vector<Point32>& points,
                                  bool closed);
  // A small filled shape drawn as a copy of one drawn before with the same
  // pen, brush and outline: a plot's symbols repeat one shape thousands of
  // times, and copying pixels is cheaper than rasterising each outline.
  // False when the shape or the painter's state does not allow it.
  bool DrawStamped(const DisplayItem& item);

  // An outline relative to its top-left corner with the pen and brush it
  // was drawn with, and its pixels.
  struct Stamp {
    DisplayItemKind Kind;
    std::int32_t Width;
    std::int32_t Height;
    std::vector<Point32> Points;
    QPen Pen;
    QBrush Brush;
    int Margin;
    QImage Pixels;
  };

  QPainter& painter_;
  bool raster_;
  bool stamps_allowed_ = false;
  bool mask_mode_ = false;
  QPolygonF polygon_;
  QPainterPath path_;
  std::vector<Stamp> stamps_;
  std::size_t last_stamp_ = 0;
  std::vector<Point32> relative_;
};

}  // namespace kyv

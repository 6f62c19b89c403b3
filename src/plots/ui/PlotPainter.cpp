// PlotPainter.cpp - replaying a plot's display list with QPainter.
#include "plots/ui/PlotPainter.h"

#include <QBuffer>
#include <QByteArray>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/style/RotateBitmap.h"
#include "plots/render/PlotPictures.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "reports/ui/ReportTextFormats.h"

namespace kyv {

// Replays a list of display items on a QPainter. Pen, brush, clip and raster-op items change state
// that later items draw with, so the list must run in order; Replay sets the starting state and
// restores the painter at the end. Polygons and ellipses first try DrawStamped, which copies a
// cached image of a small symbol, and are drawn as paths when it declines. A turned item holds its
// own list, replayed by a nested PlotPainter. The members polygon_, path_ and relative_ are
// scratch space, overwritten from item to item.
static QColor PlotPainterToQColor(RGBColour c) {
  return QColor(c.Red, c.Green, c.Blue);
}

static Qt::PenStyle ToQtPenStyle(DisplayPenStyle style) {
  switch (style) {
    case DisplayPenStyle::Solid: return Qt::SolidLine;
    case DisplayPenStyle::Dot: return Qt::DotLine;
    case DisplayPenStyle::Dash: return Qt::DashLine;
    case DisplayPenStyle::DashDot: return Qt::DashDotLine;
    case DisplayPenStyle::None: return Qt::NoPen;
  }
  return Qt::SolidLine;
}

static Qt::BrushStyle ToQtBrushStyle(DisplayBrushStyle style) {
  switch (style) {
    case DisplayBrushStyle::Solid: return Qt::SolidPattern;
    case DisplayBrushStyle::Hollow: return Qt::NoBrush;
    case DisplayBrushStyle::Horizontal: return Qt::HorPattern;
    case DisplayBrushStyle::Vertical: return Qt::VerPattern;
    case DisplayBrushStyle::FDiagonal: return Qt::FDiagPattern;
    case DisplayBrushStyle::BDiagonal: return Qt::BDiagPattern;
    case DisplayBrushStyle::Cross: return Qt::CrossPattern;
    case DisplayBrushStyle::DiagCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

// The box of an ellipse or rounded rectangle: right and bottom lie just
// outside it, as on a device context.
static QRectF InnerBox(const Rect32& box) {
  // A box from 10 to 20 gives a width of 9, so a one-pixel outline covers pixels 10 to 19.
  return QRectF(box.Left, box.Top, box.Right - box.Left - 1,
                box.Bottom - box.Top - 1);
}

// Needs at least one point, which Draw ensures. Each curve takes three points after the shared
// start: 7 points give two curves, and an eighth would be ignored. Comparing i + 2 with the size
// avoids an unsigned subtraction that could wrap.
static QPainterPath BezierPath(const std::vector<Point32>& points) {
  QPainterPath path(QPointF(points[0].X, points[0].Y));
  for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
    path.cubicTo(QPointF(points[i].X, points[i].Y),
                 QPointF(points[i + 1].X, points[i + 1].Y),
                 QPointF(points[i + 2].X, points[i + 2].Y));
  }
  return path;
}

// The picture's bytes drawn into `box`; false when they do not decode.
static bool DrawPictureBytes(QPainter& painter, const DisplayItem& item,
                             const QRectF& box) {
  // Wraps the item's bytes without copying them; they stay valid because every reader of them ends
  // within this function.
  const QByteArray bytes = QByteArray::fromRawData(
      reinterpret_cast<const char*>(item.Picture.data()),
      static_cast<qsizetype>(item.Picture.size()));
  // An SVG is rendered straight to the painter, so it stays vector on a vector target; other
  // formats are decoded to pixels and scaled to the box.
  if (PictureKindOf(item.Picture) == PictureKind::Svg) {
    QSvgRenderer svg(bytes);
    if (!svg.isValid()) return false;
    svg.render(&painter, box);
    return true;
  }
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&buffer);
  const QImage image = reader.read();
  if (image.isNull()) return false;
  painter.drawImage(box, image);
  return true;
}

}  // namespace kyv

// Lays the text out to the width of the box and draws each fragment at its baseline, measured from
// the box's top left corner. FontPx is passed on divided by 100, so 150 becomes 1.5.
void kyv::PlotPainter::DrawRichTextItem(const DisplayItem& item) {
  const std::vector<RichTextFragment> pieces =
      LayOutRichText(item.Picture, item.Box.Right - item.Box.Left,
                     item.FontPx / 100.0, painter_.device());
  painter_.save();
  for (const RichTextFragment& f : pieces) {
    painter_.setFont(f.Font);
    painter_.setPen(f.Colour);
    painter_.drawText(QPointF(item.Box.Left, item.Box.Top) + f.Baseline, f.Text);
  }
  painter_.restore();
}

void kyv::PlotPainter::DrawPictureItem(const DisplayItem& item) {
  const QRectF box(item.Box.Left, item.Box.Top, item.Box.Right - item.Box.Left,
                   item.Box.Bottom - item.Box.Top);
  // An undecodable picture without a text draws nothing at all.
  if (DrawPictureBytes(painter_, item, box) || item.Text.empty()) return;
  // Bytes that do not decode leave the placeholder the engine draws for
  // pictures it cannot show.
  painter_.save();
  painter_.setPen(QPen(PlotPainterToQColor(kPicturePlaceholderFrame), 0));
  painter_.setBrush(PlotPainterToQColor(kPicturePlaceholderFill));
  painter_.drawRect(InnerBox(item.Box));
  const QFont font = PlotQFont(item.FontNo, item.FontPx, item.FontStyle);
  const QFontMetricsF fm(font, painter_.device());
  painter_.setFont(font);
  painter_.setPen(Qt::black);
  // drawText takes a baseline, so the ascent is added to put the top of the text at the inset.
  painter_.drawText(QPointF(item.Box.Left + kPicturePlaceholderInset,
                            item.Box.Top + kPicturePlaceholderInset +
                                fm.ascent()),
                    PlotQText(item.Text, item.FontNo));
  painter_.restore();
}

// Pixels: drawn into an image, mirrored and turned by RotateBitmap. Vector
// targets keep lines sharp: the outline, or the drawing mapped.
void kyv::PlotPainter::DrawTurnedItem(const DisplayItem& item) {
  const int w = item.Box.Right - item.Box.Left;
  const int h = item.Box.Bottom - item.Box.Top;
  // An empty box has no pixels to draw or turn.
  if (w <= 0 || h <= 0) return;
  if (!raster_) {
    // A ready outline is drawn with the pen and brush now in force, and the sub-list is not
    // replayed.
    if (!item.Points.empty()) {
      painter_.drawPath(PolygonPath(item.Points, true));
      return;
    }
    painter_.save();
    // Painter transforms apply to the drawing in reverse order: its centre moves to the origin, it
    // is mirrored, turned, then moved to the box's centre. Mirroring before turning matches the
    // pixel path below. Angle is in tenths of a degree counter-clockwise while Qt turns clockwise,
    // so 900 becomes -90.
    painter_.translate(item.Box.Left + w / 2.0, item.Box.Top + h / 2.0);
    painter_.rotate(-item.Angle / 10.0);
    painter_.scale(item.FlipX ? -1.0 : 1.0, item.FlipY ? -1.0 : 1.0);
    painter_.translate(-w / 2.0, -h / 2.0);
    // A separate PlotPainter keeps this one's stamp and mask flags untouched by the nested replay.
    PlotPainter(painter_, false).Replay(item.Sub);
    painter_.restore();
    return;
  }
  QImage drawn(w, h, QImage::Format_RGB888);
  drawn.fill(Qt::white);
  {
    // The block ends the painter before the image's pixels are read.
    QPainter p(&drawn);
    PlotPainter(p, true).Replay(item.Sub);
  }
  RgbImage rgb(w, h);
  // Copied row by row because QImage pads its scan lines to 4 bytes: a row 5 pixels wide uses 15
  // bytes of 16.
  for (int y = 0; y < h; ++y)
    std::copy_n(drawn.constScanLine(y), 3 * w, rgb.At(0, y));
  MirrorBitmap(rgb, item.FlipX, item.FlipY);
  if (item.Angle != 0) rgb = RotateBitmap(rgb, item.Angle / 10.0L);
  // Turning can change the size, so from here on the dimensions come from `rgb`, not from w and h.
  QImage shown(rgb.Width, rgb.Height, QImage::Format_RGB888);
  for (int y = 0; y < rgb.Height; ++y)
    std::copy_n(rgb.At(0, y), 3 * rgb.Width, shown.scanLine(y));
  // Every pixel of the key colour becomes transparent, inside the drawing as well as around it.
  // The key is white or else the colour of the bottom left pixel. All pixels are opaque after the
  // conversion, so whole values can be compared.
  if (item.Key != TurnedKey::None && rgb.Width > 0 && rgb.Height > 0) {
    shown = shown.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = item.Key == TurnedKey::White
                         ? qRgb(255, 255, 255)
                         : shown.pixel(0, rgb.Height - 1);
    for (int y = 0; y < shown.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
      for (int x = 0; x < shown.width(); ++x)
        if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  const Point32 at = TurnedImageOrigin({item.Box.Left, item.Box.Top}, w, h,
                                       rgb.Width, rgb.Height);
  painter_.drawImage(QPoint(at.X, at.Y), shown);
}

// Returns a reference to path_, good only until the next call or the next ellipse overwrites it.
// Closing the path joins the last point to the first, where an open path would show two line ends.
const QPainterPath& kyv::PlotPainter::PolygonPath(
    const std::vector<Point32>& points, bool closed) {
  polygon_.clear();
  for (const Point32& p : points) polygon_ << QPointF(p.X, p.Y);
  path_.clear();
  path_.addPolygon(polygon_);
  if (closed) path_.closeSubpath();
  return path_;
}

namespace kyv {

// Shapes beyond this size or vertex count are drawn directly: stamps pay
// off only for the many small symbols of a plot.
constexpr std::int32_t kMaxStampSide = 64;
constexpr std::size_t kMaxStampPoints = 16;
constexpr std::size_t kMaxStamps = 64;

// Pixel copies match a drawn outline only where the rasteriser sees the
// same sub-pixel position: no scaling, rotation, fractional offset or
// anti-aliasing.
static bool PixelExactCopies(const QPainter& painter) {
  if (painter.testRenderHint(QPainter::Antialiasing)) return false;
  const QTransform& t = painter.worldTransform();
  // Qt orders transform types by complexity, so this lets through only no transform or a plain
  // shift; the shift must then be whole pixels.
  if (t.type() > QTransform::TxTranslate) return false;
  return t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// Brush patterns are laid from the device origin, so a patterned fill
// depends on where it is drawn.
static bool PositionFreeBrush(const QBrush& brush) {
  return brush.style() == Qt::SolidPattern || brush.style() == Qt::NoBrush;
}

}  // namespace kyv

// Returns false, having drawn nothing, when a stamp would not match direct drawing or is not
// worthwhile; the caller then draws the path. Mask mode is excluded because its combining
// operation would also act on the transparent pixels around the shape.
bool kyv::PlotPainter::DrawStamped(const DisplayItem& item) {
  if (!stamps_allowed_ || mask_mode_) return false;
  const QBrush& brush = painter_.brush();
  const QPen& pen = painter_.pen();
  if (!PositionFreeBrush(brush) || pen.style() != Qt::SolidLine) return false;
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  relative_.clear();
  if (item.Kind == DisplayItemKind::Ellipse) {
    left = item.Box.Left;
    top = item.Box.Top;
    width = item.Box.Right - item.Box.Left;
    height = item.Box.Bottom - item.Box.Top;
    // InnerBox takes one pixel off each side, so such an ellipse would have no area.
    if (width <= 1 || height <= 1) return false;
  } else {
    if (item.Points.empty() || item.Points.size() > kMaxStampPoints)
      return false;
    left = item.Points[0].X;
    top = item.Points[0].Y;
    std::int32_t right = left, bottom = top;
    for (const Point32& p : item.Points) {
      left = std::min(left, p.X);
      top = std::min(top, p.Y);
      right = std::max(right, p.X);
      bottom = std::max(bottom, p.Y);
    }
    width = right - left;
    height = bottom - top;
    // Points are stored relative to the top left of their bounds, so equal symbols match wherever
    // they stand: (105,50), (110,60), (100,60) become (5,0), (10,10), (0,10).
    for (const Point32& p : item.Points)
      relative_.push_back({p.X - left, p.Y - top});
  }
  if (width > kMaxStampSide || height > kMaxStampSide) return false;

  // Compares everything that affects the pixels; whatever else comes to influence the drawing must
  // be added here, or a wrong stamp would be reused.
  const auto same = [&](const Stamp& s) {
    return s.Kind == item.Kind && s.Width == width && s.Height == height &&
           s.Points == relative_ && s.Pen == pen && s.Brush == brush;
  };
  std::size_t found = stamps_.size();
  // Plots draw the same symbol many times in a row, so the last stamp is tried before the search.
  // The bounds test covers an empty cache.
  if (last_stamp_ < stamps_.size() && same(stamps_[last_stamp_])) {
    found = last_stamp_;
  } else {
    for (std::size_t i = 0; i < stamps_.size(); ++i)
      if (same(stamps_[i])) { found = i; break; }
  }
  if (found == stamps_.size()) {
    // A full cache is emptied whole instead of evicting single entries; stamps still in use are
    // simply made again.
    if (stamps_.size() == kMaxStamps) stamps_.clear();
    // The margin leaves room for the outline outside the shape: a pen of width 1 gives 1 + 2 = 3,
    // so a 10 by 10 shape gets a 16 by 16 image.
    Stamp stamp{item.Kind, width, height, relative_, pen, brush,
                static_cast<int>(std::ceil(pen.widthF())) + 2, QImage()};
    const int m = stamp.Margin;
    stamp.Pixels = QImage(width + 2 * m, height + 2 * m,
                          QImage::Format_ARGB32_Premultiplied);
    stamp.Pixels.fill(Qt::transparent);
    QPainter p(&stamp.Pixels);
    p.setPen(pen);
    p.setBrush(brush);
    // Moves the shape's top left corner to (margin, margin); the copy to the target below
    // subtracts the margin again.
    p.translate(m - left, m - top);
    if (item.Kind == DisplayItemKind::Ellipse) {
      path_.clear();
      path_.addEllipse(InnerBox(item.Box));
      p.drawPath(path_);
    } else {
      p.drawPath(PolygonPath(item.Points, true));
    }
    // The painter must let go of the image before the stamp is moved into the cache.
    p.end();
    stamps_.push_back(std::move(stamp));
    found = stamps_.size() - 1;
  }
  last_stamp_ = found;
  // Taken only after the push_back above, which may move the stamps in memory.
  const Stamp& stamp = stamps_[found];
  painter_.drawImage(QPoint(left - stamp.Margin, top - stamp.Margin),
                     stamp.Pixels);
  return true;
}

void kyv::PlotPainter::Replay(std::span<const DisplayItem> items) {
  // Tested once for the whole list. This holds because items that transform the painter restore it
  // before the next one.
  stamps_allowed_ = raster_ && PixelExactCopies(painter_);
  mask_mode_ = false;
  // The matching restore also undoes any clip or composition mode the list leaves set, so one
  // replay does not affect the next.
  painter_.save();
  painter_.setPen(QPen(Qt::black, 1));
  painter_.setBrush(Qt::white);
  painter_.setBackgroundMode(Qt::TransparentMode);
  for (const DisplayItem& item : items) Draw(item);
  painter_.restore();
}

void kyv::PlotPainter::Draw(const DisplayItem& item) {
  switch (item.Kind) {
    case DisplayItemKind::Pen: {
      // Width 0 is Qt's cosmetic pen too: one pixel at every scale.
      QPen pen(PlotPainterToQColor(item.Colour), item.PenWidth,
               ToQtPenStyle(item.PenStyle), Qt::FlatCap, Qt::MiterJoin);
      painter_.setPen(pen);
      return;
    }
    case DisplayItemKind::Brush:
      painter_.setBrush(QBrush(PlotPainterToQColor(item.Colour),
                               ToQtBrushStyle(item.BrushStyle)));
      return;
    case DisplayItemKind::Polyline:
    case DisplayItemKind::Bezier: {
      // A polyline needs two points, a Bezier curve its start and three more; shorter items draw
      // nothing.
      if (item.Points.size() < 2) return;
      if (item.Kind == DisplayItemKind::Bezier && item.Points.size() < 4)
        return;
      // drawPath would fill even an open curve, so the brush is taken off and put back for later
      // shapes. It is copied because setBrush changes the painter's own.
      const QBrush brush = painter_.brush();
      painter_.setBrush(Qt::NoBrush);
      if (item.Kind == DisplayItemKind::Bezier)
        painter_.drawPath(BezierPath(item.Points));
      else
        painter_.drawPath(PolygonPath(item.Points, false));
      painter_.setBrush(brush);
      return;
    }
    case DisplayItemKind::Polygon: {
      if (DrawStamped(item)) return;
      painter_.drawPath(PolygonPath(item.Points, true));
      return;
    }
    case DisplayItemKind::Ellipse: {
      if (DrawStamped(item)) return;
      path_.clear();
      path_.addEllipse(InnerBox(item.Box));
      painter_.drawPath(path_);
      return;
    }
    case DisplayItemKind::RoundRect: {
      QPainterPath path;
      // Corner holds the full width and height of the corner ellipse while Qt wants radii, so 8
      // becomes 4.
      path.addRoundedRect(InnerBox(item.Box), item.Corner.X / 2.0,
                          item.Corner.Y / 2.0);
      painter_.drawPath(path);
      return;
    }
    case DisplayItemKind::TextAt: {
      const QFont font = PlotQFont(item.FontNo, item.FontPx, item.FontStyle);
      const QString text = PlotQText(item.Text, item.FontNo);
      const QFontMetricsF fm(font, painter_.device());
      painter_.save();
      // The text turns about the box's top left corner, and the opaque background is filled in the
      // turned frame, so it follows the text.
      painter_.translate(item.Box.Left, item.Box.Top);
      painter_.rotate(-item.Angle / 10.0);
      if (item.Opaque)
        painter_.fillRect(QRectF(0, 0, fm.horizontalAdvance(text), fm.height()),
                          Qt::white);
      painter_.setFont(font);
      painter_.setPen(PlotPainterToQColor(item.Colour));
      painter_.drawText(QPointF(0, fm.ascent()), text);
      painter_.restore();
      return;
    }
    case DisplayItemKind::Turned:
      DrawTurnedItem(item);
      return;
    case DisplayItemKind::Picture:
      DrawPictureItem(item);
      return;
    case DisplayItemKind::ClipRect:
      // Replaces any earlier clip instead of intersecting with it.
      painter_.setClipRect(QRect(item.Box.Left, item.Box.Top,
                                 item.Box.Right - item.Box.Left,
                                 item.Box.Bottom - item.Box.Top));
      return;
    case DisplayItemKind::ClipEllipse: {
      QPainterPath path;
      path.addEllipse(InnerBox(item.Box));
      painter_.setClipPath(path);
      return;
    }
    case DisplayItemKind::ClipOff:
      painter_.setClipping(false);
      return;
    case DisplayItemKind::RichText:
      DrawRichTextItem(item);
      return;
    case DisplayItemKind::RasterOp:
      // Masks apply only to pixel targets; elsewhere the item selects ordinary drawing. A RasterOp
      // item without Mask ends mask mode and lets stamps be used again.
      mask_mode_ = raster_ && item.Mask;
      painter_.setCompositionMode(
          raster_ && item.Mask ? QPainter::RasterOp_SourceAndDestination
                               : QPainter::CompositionMode_SourceOver);
      return;
    case DisplayItemKind::Text:
    case DisplayItemKind::Line:
    case DisplayItemKind::Frame:
    case DisplayItemKind::Fill:
    case DisplayItemKind::Dot:
    case DisplayItemKind::Invert:
    case DisplayItemKind::LeftHalfEllipse:
    case DisplayItemKind::RightHalfEllipse:
      return;  // the Solution window's kinds: its canvas paints them
  }
}

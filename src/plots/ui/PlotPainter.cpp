// PlotPainter.cpp - replaying a plot's display list with QPainter.
#include "plots/ui/PlotPainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <vector>

#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

static QColor ToQColor(RGBColour c) { return QColor(c.Red, c.Green, c.Blue); }

static Qt::PenStyle ToQtPenStyle(DisplayPenStyle style) {
  switch (style) {
    case DisplayPenStyle::Solid: return Qt::SolidLine;
    case DisplayPenStyle::Dot: return Qt::DotLine;
    case DisplayPenStyle::Dash: return Qt::DashLine;
    case DisplayPenStyle::DashDot: return Qt::DashDotLine;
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
  return QRectF(box.Left, box.Top, box.Right - box.Left - 1,
                box.Bottom - box.Top - 1);
}

static QPainterPath BezierPath(const std::vector<Point32>& points) {
  QPainterPath path(QPointF(points[0].X, points[0].Y));
  for (std::size_t i = 1; i + 2 < points.size(); i += 3) {
    path.cubicTo(QPointF(points[i].X, points[i].Y),
                 QPointF(points[i + 1].X, points[i + 1].Y),
                 QPointF(points[i + 2].X, points[i + 2].Y));
  }
  return path;
}

}  // namespace kyv

const QPainterPath& kyv::PlotPainter::PolygonPath(
    const std::vector<Point32>& points, bool closed) {
  polygon_.clear();
  for (const Point32& p : points) polygon_ << QPointF(p.X, p.Y);
  path_.clear();
  path_.addPolygon(polygon_);
  if (closed) path_.closeSubpath();
  return path_;
}

void kyv::PlotPainter::Replay(std::span<const DisplayItem> items) {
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
      QPen pen(ToQColor(item.Colour), item.PenWidth,
               ToQtPenStyle(item.PenStyle), Qt::FlatCap, Qt::MiterJoin);
      painter_.setPen(pen);
      return;
    }
    case DisplayItemKind::Brush:
      painter_.setBrush(
          QBrush(ToQColor(item.Colour), ToQtBrushStyle(item.BrushStyle)));
      return;
    case DisplayItemKind::Polyline:
    case DisplayItemKind::Bezier: {
      if (item.Points.size() < 2) return;
      if (item.Kind == DisplayItemKind::Bezier && item.Points.size() < 4)
        return;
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
      painter_.drawPath(PolygonPath(item.Points, true));
      return;
    }
    case DisplayItemKind::Ellipse: {
      path_.clear();
      path_.addEllipse(InnerBox(item.Box));
      painter_.drawPath(path_);
      return;
    }
    case DisplayItemKind::RoundRect: {
      QPainterPath path;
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
      painter_.translate(item.Box.Left, item.Box.Top);
      painter_.rotate(-item.Angle / 10.0);
      if (item.Opaque)
        painter_.fillRect(QRectF(0, 0, fm.horizontalAdvance(text), fm.height()),
                          Qt::white);
      painter_.setFont(font);
      painter_.setPen(ToQColor(item.Colour));
      painter_.drawText(QPointF(0, fm.ascent()), text);
      painter_.restore();
      return;
    }
    case DisplayItemKind::Picture: {
      QImage image;
      if (!image.loadFromData(item.Picture.data(),
                              static_cast<int>(item.Picture.size())))
        return;  // bytes of no picture format Qt reads: nothing drawn
      painter_.drawImage(QRect(item.Box.Left, item.Box.Top,
                               item.Box.Right - item.Box.Left,
                               item.Box.Bottom - item.Box.Top),
                         image);
      return;
    }
    case DisplayItemKind::ClipRect:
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
    case DisplayItemKind::RasterOp:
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

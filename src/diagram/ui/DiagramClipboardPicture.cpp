// DiagramClipboardPicture.cpp - the Copy pictures drawn into PNG and SVG.
#include "diagram/ui/DiagramClipboardPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <string>

#include "diagram/DiagramClipPicture.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramObjects.h"
#include "diagram/DiagramText.h"
#include "diagram/DiagramTextItem.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

namespace {

// Turns a copied selection or a whole Diagram window into SVG and PNG bytes for the clipboard.
// DiagramPictureFormats builds one display list with the window's painters, and Svg and Png each
// replay that same list. An encoder that fails returns no bytes, and its format is left out while
// the other can still be offered.
std::string AsString(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray Png(const DiagramPicture& picture) {
  QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the background must be filled before anything is drawn.
  image.fill(Qt::white);
  QPainter painter(&image);
  PlotPainter(painter, /*raster_target=*/true).Replay(picture.Items);
  // Drawing is finished explicitly, because the painter would otherwise stay active on the image
  // while it is being saved.
  painter.end();
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return png;
}

QByteArray Svg(const DiagramPicture& picture) {
  QByteArray svg;
  QBuffer buffer(&svg);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(picture.Width, picture.Height));
  // The view box equals the size, so one drawing unit is one pixel, as in the PNG.
  generator.setViewBox(QRect(0, 0, picture.Width, picture.Height));
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  PlotPainter(painter, /*raster_target=*/false).Replay(picture.Items);
  // The generator writes the document out when painting ends, so `svg` is complete only after this
  // call.
  if (!painter.end()) return {};
  return svg;
}

}  // namespace

std::vector<ClipboardFormat> DiagramPictureFormats(
    std::int32_t window_no, const DiagramClipItems* selection,
    DiagramClientSize client, bool without_texts) {
  DiagramTextTarget target = ScreenTextTarget(window_no);
  // The scroll is cleared before the painters are made from the target, which keeps the window's
  // scroll position out of the picture.
  target.scroll = {};
  // Buttons are controls of the window, no part of its picture.
  DiagramPainters painters = TextItemPainters(target);
  AddObjectPainter(painters, ObjectTargetOf(target));
  AddControlPainters(painters);
  const QtPlotTextMetrics metrics;
  const DiagramPicture picture =
      selection ? SelectionPicture(*selection, painters, metrics)
                : WholeWindowPicture(window_no, client, painters, without_texts, metrics);
  if (picture.Width <= 0 || picture.Height <= 0) return {};
  std::vector<ClipboardFormat> formats;
  const QByteArray svg = Svg(picture);
  if (!svg.isEmpty()) formats.push_back({"image/svg+xml", AsString(svg)});
  const QByteArray png = Png(picture);
  if (!png.isEmpty()) formats.push_back({"image/png", AsString(png)});
  return formats;
}

}  // namespace kyv

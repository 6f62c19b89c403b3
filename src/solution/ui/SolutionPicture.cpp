// SolutionPicture.cpp - the Solution window's clipboard picture.
#include "solution/ui/SolutionPicture.h"

#include "platform/ui/QtText.h"

#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>

namespace kyv {

// Turns a laid-out display list into clipboard data. PaintPicture draws the same white ground and
// items for both formats, once onto an image saved as PNG and once onto an SVG generator, so the
// two pictures show the same content. Each picture function returns an empty array on failure, and
// SolutionMimeData leaves out an empty picture, so a copy still carries its text when no picture
// could be made.
static constexpr int kPictureMargin = 4;  // below the last line [pixels]
static constexpr char kPictureDescription[] = "Solution window";
static constexpr char kPngMime[] = "image/png";
static constexpr char kSvgMime[] = "image/svg+xml";

}  // namespace kyv

int kyv::SolutionPictureHeight(int last_line, int line_height,
                               int client_height) {
  // The line counter is zero-based, hence the + 1: last_line 9 at 16 pixels gives 10 * 16 + 4 =
  // 164, cut to 120 in a window 120 high. The product is formed in 64 bits so that a long solution
  // cannot overflow before the cut.
  const long long height =
      (static_cast<long long>(last_line) + 1) * line_height + kPictureMargin;
  return static_cast<int>(std::min<long long>(height, client_height));
}

namespace kyv {

static void PaintPicture(QPainter& painter, const SolutionDisplay& display,
                         const QtTextMetrics& metrics, int width,
                         int height) {
  const QRect whole(0, 0, width, height);
  // A new QImage holds uninitialized pixels and an SVG has no background of its own, so the ground
  // must be painted first.
  painter.fillRect(whole, Qt::white);
  // A long solution's copy holds far more lines than the picture.
  PaintDisplayItems(painter, display.Items, metrics, whole);
}

}  // namespace kyv

QByteArray kyv::SolutionPicturePng(const SolutionDisplay& display,
                                   const QtTextMetrics& metrics, int width,
                                   int height) {
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  {
    // The scope ends the painter before the image is saved.
    QPainter painter(&image);
    PaintPicture(painter, display, metrics, width, height);
  }
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    return {};
  return png;
}

QByteArray kyv::SolutionPictureSvg(const SolutionDisplay& display,
                                   const QtTextMetrics& metrics, int width,
                                   int height) {
  if (width <= 0 || height <= 0) return {};
  QByteArray svg;
  // The buffer is not opened here because the generator opens its device when painting begins.
  QBuffer buffer(&svg);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(width, height));
  // A view box equal to the size makes one SVG unit one layout pixel.
  generator.setViewBox(QRect(0, 0, width, height));
  generator.setResolution(metrics.PixelsPerInch());
  generator.setTitle(QString::fromLatin1(kPictureDescription));
  generator.setDescription(QString::fromLatin1(kPictureDescription));
  QPainter painter;
  if (!painter.begin(&generator)) return {};
  PaintPicture(painter, display, metrics, width, height);
  // The generator writes the document to the buffer when painting ends, so `svg` is complete only
  // after this call.
  if (!painter.end()) return {};
  return svg;
}

std::unique_ptr<QMimeData> kyv::SolutionTextMimeData(std::string_view text) {
  auto data = std::make_unique<QMimeData>();
  data->setText(ToQString(text));
  return data;
}

std::unique_ptr<QMimeData> kyv::SolutionMimeData(std::string_view text,
                                                 const QByteArray& png,
                                                 const QByteArray& svg) {
  std::unique_ptr<QMimeData> data = SolutionTextMimeData(text);
  if (!png.isEmpty()) data->setData(QString::fromLatin1(kPngMime), png);
  if (!svg.isEmpty()) data->setData(QString::fromLatin1(kSvgMime), svg);
  return data;
}

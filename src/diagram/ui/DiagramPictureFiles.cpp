// DiagramPictureFiles.cpp - the Diagram window's picture files.
#include "diagram/ui/DiagramPictureFiles.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>

#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "platform/Cp1252.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/PlotPictureFiles.h"
#include "plots/ui/PlotSvg.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

namespace {

// Draws Diagram windows, single objects and groups of objects offscreen and writes them as raster,
// SVG or GIF files. Each writer measures text against a QImage, asks the Diagram side for a list
// of display items and replays that list into an image, except the SVG writer, which turns the
// list into a document. Raster pictures are encoded in memory first and then passed to
// WritePictureBytes. Window pictures show the part at the window's scroll position, on white;
// object pictures have a transparent ground. RegisterDiagramPictureHook lends three of the writers
// to DiagramPictureHook().
constexpr int kDotsPerMetre = 3780;  // 96 dpi, as the screen's pixels
constexpr int kSaveDiagramQuality = 100;

// The return after the switch serves a value that none of the cases names; leaving out a default
// label lets a compiler warn about an enumerator without a case.
PlotFileFormat FileFormatOf(DiagramPictureFormat format) {
  switch (format) {
    case DiagramPictureFormat::Jpeg: return PlotFileFormat::Jpeg;
    case DiagramPictureFormat::Bmp: return PlotFileFormat::Bmp;
    case DiagramPictureFormat::Png: return PlotFileFormat::Png;
  }
  return PlotFileFormat::Png;
}

// Each side is raised to at least 1, since a QImage without area is null: 0 x 40 becomes 1 x 40.
// The result is still null when the pixels cannot be allocated, so test it before painting.
QImage BlankImage(int width, int height, QImage::Format format, QColor fill) {
  QImage image(std::max(width, 1), std::max(height, 1), format);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  image.fill(fill);
  return image;
}

// `image` encoded in `format` and written through a temporary file.
bool WriteImage(const QImage& image, const std::filesystem::path& file,
                PlotFileFormat format, const PlotPictureOptions& o) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoding ends in memory before the file is touched, so a failure here leaves an older file as
  // it was.
  if (!WritePlotImage(image, format, o, buffer)) return false;
  return WritePictureBytes(file, bytes);
}

// Captions are held in code page 1252, while the picture's title is UTF-8.
std::string WindowTitle(std::int32_t window_no) {
  return window_no == 0 ? "Diagram Window"
                        : Cp1252ToUtf8(DiagramWindowOf(window_no).Caption);
}

}  // namespace

QImage DiagramWindowImage(std::int32_t window_no, DiagramPictureSize size) {
  QImage image = BlankImage(size.Width, size.Height, QImage::Format_RGB32,
                            Qt::white);
  if (image.isNull()) return image;
  const QtPlotTextMetrics metrics(&image);
  const std::vector<DisplayItem> items =
      DiagramWindowPicture(window_no, metrics, size);
  QPainter painter(&image);
  const DiagramWindowRec& w = DiagramWindowOf(window_no);
  // Items carry window coordinates before scrolling, so with Scroll.X at 200 an item at x 250
  // lands on pixel 50.
  painter.translate(-w.Scroll.X, -w.Scroll.Y);
  PlotPainter(painter, /*raster_target=*/true).Replay(items);
  return image;
}

bool WriteDiagramPicture(std::int32_t window_no, DiagramPictureSize size,
                         const std::filesystem::path& file,
                         DiagramPictureFormat format, int quality,
                         PictureColour colour) {
  const QImage image = DiagramWindowImage(window_no, size);
  PlotPictureOptions o;
  // A quality of 0 becomes 1 and one of 250 becomes 100.
  o.JpegQuality = std::clamp(quality, 1, 100);
  // Only a JPEG is made grey; a bitmap keeps what the window shows.
  o.Colour = format != DiagramPictureFormat::Jpeg ||
             colour == PictureColour::Always ||
             G().FormatInfo.CopyPlotInColor;
  o.Title = WindowTitle(window_no);
  return WriteImage(image, file, FileFormatOf(format), o);
}

bool WriteDiagramSvg(std::int32_t window_no, DiagramPictureSize size,
                     const std::filesystem::path& file) {
  // Measured as the pixel pictures are, so both place the texts alike.
  QImage probe = BlankImage(1, 1, QImage::Format_RGB32, Qt::white);
  // The one-pixel image is never drawn on; it only gives the text metrics a device with the raster
  // pictures' resolution.
  const QtPlotTextMetrics metrics(&probe);
  const std::vector<DisplayItem> items =
      DiagramWindowPicture(window_no, metrics, size);
  const DiagramWindowRec& w = DiagramWindowOf(window_no);
  PlotSvgPage page;
  // The scroll position goes into the page's view origin here, where the raster path translates
  // its painter.
  page.ViewLeft = w.Scroll.X;
  page.ViewTop = w.Scroll.Y;
  const std::string svg =
      PlotSvgDocument(items, std::max(size.Width, 1), std::max(size.Height, 1),
                      WindowTitle(window_no), &probe, page);
  return WritePictureBytes(
      file, QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
}

bool MakeJPG(std::int32_t window_no, const std::filesystem::path& file,
             int quality) {
  return WriteDiagramPicture(window_no, PictureClientSize(window_no), file,
                             MakeJpgFormat(file.filename().string()), quality);
}

SaveDiagramOutcome SaveDiagramPicture(std::int32_t window_no,
                                      DiagramPictureSize size,
                                      const std::filesystem::path& file) {
  const std::optional<DiagramPictureFormat> format =
      SaveDiagramFormat(file.filename().string());
  // An unsupported extension is told apart from a failed write, and it is found before anything is
  // drawn.
  if (!format) return SaveDiagramOutcome::NotWritten;
  return WriteDiagramPicture(window_no, size, file, *format,
                             kSaveDiagramQuality)
             ? SaveDiagramOutcome::Written
             : SaveDiagramOutcome::Failed;
}

bool MakeObjectJPG(std::int32_t object_no, const std::filesystem::path& gif) {
  // The object's size is known only once its picture has been built, so a probe image measures the
  // texts and the real image is made afterwards.
  QImage probe(1, 1, QImage::Format_ARGB32);
  const QtPlotTextMetrics metrics(&probe);
  const std::optional<DiagramObjectPicture> picture =
      DiagramObjectPictureOf(object_no, metrics);
  if (!picture) return false;
  QImage image = BlankImage(picture->Width, picture->Height,
                            QImage::Format_ARGB32, Qt::transparent);
  if (image.isNull()) return false;
  {
    // The block ends the painter before the image is encoded.
    QPainter painter(&image);
    PlotPainter(painter, /*raster_target=*/true).Replay(picture->Items);
  }
  PlotPictureOptions o;
  return WriteImage(image, gif, PlotFileFormat::Gif, o);
}

bool MakeDrawingGIF(const std::vector<std::int32_t>& object_nos,
                    DiagramPictureSize size, const std::filesystem::path& gif) {
  QImage image = BlankImage(size.Width, size.Height, QImage::Format_ARGB32,
                            Qt::transparent);
  if (image.isNull()) return false;
  {
    // Metrics and painter both refer to `image`, so they go out of scope before it is encoded.
    const QtPlotTextMetrics metrics(&image);
    const std::vector<DisplayItem> items =
        DiagramObjectsPicture(object_nos, metrics);
    QPainter painter(&image);
    PlotPainter(painter, /*raster_target=*/true).Replay(items);
  }
  PlotPictureOptions o;
  return WriteImage(image, gif, PlotFileFormat::Gif, o);
}

void RegisterDiagramPictureHook() {
  DiagramPictureHooks& hooks = DiagramPictureHook();
  hooks.WindowPicture = MakeJPG;
  hooks.ObjectPicture = MakeObjectJPG;
  hooks.DrawingPicture = MakeDrawingGIF;
}

}  // namespace kyv

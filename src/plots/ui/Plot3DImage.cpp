// Plot3DImage.cpp - the 3-D view's pictures in Qt.
#include "plots/ui/Plot3DImage.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "platform/Cp1252.h"
#include "plots/model/Plot3DPanel.h"
#include "plots/output/Plot3DPicture.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {
namespace {

// Renders the 3-D scene into a pixel buffer, turns that into a QImage and paints the projected
// texts over it. For an image of the whole plot, the overlay is recorded as display items and
// replayed on top of the scene. For a vector picture, the scene is encoded as PNG and handed over
// with its size to be recorded as items instead. The two functions that take only a plot first
// build its model and use the clamped view size.
void DrawSceneTexts(QPainter& p, const Plot3DPanelModel& m, int width, int height) {
  p.setPen(Qt::black);
  for (const ProjectedText3D& t : m.Scene.ProjectedTexts(width, height)) {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    // Qt does not accept a pixel size of zero or less, so very small texts are held at 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.Height))));
    p.setFont(font);
    const QString text = QString::fromStdString(Cp1252ToUtf8(t.Text));
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text);
    const int h = fm.height();
    int x = 0;
    // The offsets are relative to the anchor, and y is a baseline. A centred text 40 wide and 15
    // high with ascent 12 starts at x = -20, y = 12 - 7 = 5.
    if (t.Align == TextAlign3D::Centre) x = -w / 2;
    if (t.Align == TextAlign3D::Right) x = -w;
    int y = fm.ascent();
    if (t.Layout == TextLayout3D::Centre) y -= h / 2;
    if (t.Layout == TextLayout3D::Bottom) y -= h;
    p.save();
    // The origin moves to the anchor before the turn, so a rolled text rotates about its anchor
    // and its alignment offsets turn with it.
    p.translate(t.X, t.Y);
    if (t.Rolled) p.rotate(-90.0);
    p.drawText(x, y, text);
    p.restore();
  }
}

// The view's size as the plot keeps it, or a new window's.
QSize ViewSize(const Plot3DPanelModel& m) {
  // A stored size of 0 becomes 1, so the image is never empty, and 9000 becomes 8000, which bounds
  // the memory used.
  return {std::clamp(m.ViewWidth, 1, 8000), std::clamp(m.ViewHeight, 1, 8000)};
}

}  // namespace

QImage Plot3DSceneImage(const Plot3DPanelModel& m, int width, int height) {
  RenderBuffer3D buffer;
  m.Scene.Render(buffer, width, height);
  if (width <= 0 || height <= 0) return {};
  // This QImage only wraps the local buffer. Converting to another format copies the pixels, so
  // the result outlives the buffer.
  QImage image = QImage(buffer.Rgba.data(), width, height, width * 4,
                        QImage::Format_RGBA8888)
                     .convertToFormat(QImage::Format_RGB32);
  QPainter p(&image);
  DrawSceneTexts(p, m, width, height);
  return image;
}

std::vector<std::uint8_t> Plot3DPngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return {};
  return {bytes.begin(), bytes.end()};
}

QImage Plot3DViewImage(MultiplePlotRec& plot, const Plot3DPanelModel& m,
                       int width, int height) {
  QImage image = Plot3DSceneImage(m, width, height);
  if (image.isNull()) return image;
  // Text is measured against the image it will be drawn on, so the layout matches that image's
  // resolution.
  const QtPlotTextMetrics metrics(&image);
  PlotCanvas canvas(metrics);
  PlotOutputContext out = ScreenPlotOutput(G().FormatInfo);
  out.MakingPlotPicture = true;
  DrawPlot3DOverlay(plot, m, canvas, out, 1.0);
  // The overlay has only been recorded in the canvas so far; this painter puts the items on the
  // scene.
  QPainter painter(&image);
  PlotPainter(painter, /*raster_target=*/true).Replay(canvas.Items());
  return image;
}

QImage Plot3DPictureImage(MultiplePlotRec& plot) {
  const std::unique_ptr<Plot3DPanelModel> m = Plot3DModelOf(plot);
  const QSize size = ViewSize(*m);
  return Plot3DViewImage(plot, *m, size.width(), size.height());
}

DrawnPlotPicture Plot3DPictureItems(MultiplePlotRec& plot) {
  const std::unique_ptr<Plot3DPanelModel> m = Plot3DModelOf(plot);
  const QSize size = ViewSize(*m);
  const QImage scene = Plot3DSceneImage(*m, size.width(), size.height());
  const std::vector<std::uint8_t> png = Plot3DPngBytes(scene);
  const QtPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out = ScreenPlotOutput(G().FormatInfo);
  out.MakingPlotPicture = true;
  DrawPlot3DPicture(plot, *m, canvas, out, png, size.width(), size.height());
  DrawnPlotPicture picture;
  picture.Items = canvas.TakeItems();
  picture.Width = size.width();
  picture.Height = size.height();
  picture.Extent = {0, 0, size.width(), size.height()};
  return picture;
}

}  // namespace kyv

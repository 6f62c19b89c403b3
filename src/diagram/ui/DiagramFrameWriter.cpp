// DiagramFrameWriter.cpp - a Diagram window's frame as a picture file.
#include "diagram/ui/DiagramFrameWriter.h"

#include <QAbstractScrollArea>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "diagram/DiagramButtonPaint.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramObjects.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramText.h"
#include "diagram/DiagramTextItem.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/AtomicFile.h"
#include "plots/render/PlotCanvas.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/PlotPictureFiles.h"
#include "plots/ui/PlotSvg.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

inline constexpr int kFrameJpegQuality = 95;

// The window's paint list, as its view paints it, without the hot-area
// frames that only Ctrl and Shift show.
static std::vector<DisplayItem> FrameItems(TDiagramForm& form, int width,
                                           int height) {
  QWidget* viewport = form.Canvas()->viewport();
  const QtPlotTextMetrics metrics(viewport);
  PlotCanvas canvas(metrics);
  DiagramPaintRequest request;
  request.window_no = form.WindowNo();
  request.client_width = width;
  request.client_height = height;
  const DiagramTextTarget target = ScreenTextTarget(form.WindowNo());
  DiagramPainters painters = TextItemPainters(target);
  AddObjectPainter(painters, ObjectTargetOf(target));
  AddButtonPainter(painters);
  AddControlPainters(painters);
  request.painters = &painters;
  FormPaint(canvas, request);
  return canvas.TakeItems();
}

// The frame's bytes; the pixel frames show the part of the drawing that
// the window shows, the vector frame the drawing from its origin.
static bool EncodeFrame(const std::vector<DisplayItem>& items, int width,
                        int height, const QPoint& scroll, FrameFileType type,
                        QByteArray& bytes) {
  if (type == FrameFileType::Svg) {
    const std::string svg =
        PlotSvgDocument(items, width, height, "Diagram window");
    bytes = QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
    return true;
  }
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.translate(-scroll);
    PlotPainter(painter, /*raster_target=*/true).Replay(items);
  }
  PlotPictureOptions o;
  o.Colour = true;
  o.JpegQuality = kFrameJpegQuality;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  const PlotFileFormat format =
      type == FrameFileType::Jpg ? PlotFileFormat::Jpeg : PlotFileFormat::Bmp;
  return WritePlotImage(image, format, o, out);
}

bool WriteDiagramFrame(TDiagramForm& form, const std::string& path,
                       FrameFileType type) {
  QWidget* viewport = form.Canvas()->viewport();
  const int width = std::max(viewport->width(), 1);
  const int height = std::max(viewport->height(), 1);
  const std::vector<DisplayItem> items = FrameItems(form, width, height);
  QByteArray bytes;
  const DiagramWindowRec& w = DiagramWindowOf(form.WindowNo());
  const QPoint scroll(w.Scroll.X, w.Scroll.Y);
  if (!EncodeFrame(items, width, height, scroll, type, bytes)) {
    // 616 names the frame; the JPEG encoder's 614 and 615 its failure.
    if (!IsError(G(), kErrCannotSaveFile)) return false;
    SetError(kErrCannotSaveFile, path);
    return false;
  }
  if (WriteFileAtomically(
          path, std::string_view(bytes.constData(),
                                 static_cast<std::size_t>(bytes.size()))))
    return true;
  const int why = errno;
  SetError(kErrCannotSaveFile, path, std::strerror(why));
  return false;
}

}  // namespace kyv

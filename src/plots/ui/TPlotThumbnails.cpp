// TPlotThumbnails.cpp - the thumbnails window.
#include "plots/ui/TPlotThumbnails.h"

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "app/CommandSnapshot.h"
#include "core/model/Globals.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotList.h"
#include "plots/output/PlotThumbnails.h"
#include "plots/ui/PlotPictureFiles.h"

namespace kyv {

// Shows every plot of a PlotFormRec as a cell of a grid whose columns follow the available width.
// Thumbnails are cached as JPEG bytes in each plot's own record and are filled in by ThumbnailOf,
// both on activation and while painting. The slider writes the cell size into the shared record,
// and the grid reads it back from there, so cell positions are computed afresh rather than stored.
// A change of size or width must therefore be followed by Relayout. A click travels from the grid
// to CellClicked, which updates the status bar before calling ShowPlot.
static constexpr int kPlotNoPanelWidth = 100;  // [px]
static constexpr int kSliderWidth = 185;

static int PlotThumbnailsPlotCount(const PlotFormRec& form) {
  return static_cast<int>(form.PlotList.size());
}

// The thumbnail of plot `index` (0-based), made when missing; empty when
// none can be made.
static const std::vector<std::uint8_t>& ThumbnailOf(PlotFormRec& form,
                                                    int index) {
  // The index is not checked here, so callers keep it below the plot count. The returned reference
  // points into the plot's record, not to a copy.
  MultiplePlotRec& plot = *form.PlotList[static_cast<std::size_t>(index)];
  // An empty vector means "not made yet", so a plot whose thumbnail failed is tried again at the
  // next call, including the next paint.
  if (plot.ThumbNail.empty()) {
    const auto tab = static_cast<std::size_t>(index);
    const std::string caption =
        tab < form.PlotTabs.size() ? form.PlotTabs[tab] : std::string();
    if (!MakePlotThumbnail(plot, index + 1, caption, G().FormatInfo))
      ClearError();  // the cell stays empty
  }
  return plot.ThumbNail;
}

// The JPEG `bytes` in the cell `cell`: decoded reduced where it is much
// larger, fitted and resampled where still larger, centred.
static void DrawThumbnail(QPainter& painter,
                          const std::vector<std::uint8_t>& bytes,
                          const QRect& cell) {
  // Painted before any early return, so a plot without a usable picture still shows as a white
  // cell.
  painter.fillRect(cell, Qt::white);
  if (bytes.empty()) return;
  QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  const QSize size = reader.size();
  const ThumbnailPlacement p =
      PlaceThumbnail(size.width(), size.height(), cell.width(), cell.height());
  // The scaled size has to be set before read(), as it makes the decoder deliver the smaller image
  // directly instead of a full-size one.
  if (p.DecodeWidth != size.width())
    reader.setScaledSize(QSize(p.DecodeWidth, p.DecodeHeight));
  QImage image = reader.read();
  if (image.isNull()) return;
  if (p.Resample) {
    // Three bytes per pixel is the layout the pixel buffer is sized for; the decoder may deliver
    // another format.
    image = image.convertToFormat(QImage::Format_RGB888);
    PixelBuffer pixels;
    pixels.Width = image.width();
    pixels.Height = image.height();
    pixels.Bytes.resize(3 * static_cast<std::size_t>(pixels.Width) *
                        pixels.Height);
    const auto row_bytes = static_cast<std::size_t>(3 * pixels.Width);
    // Copied row by row because QImage pads its scan lines to multiples of four bytes: 99 pixels
    // take 297 bytes, but the line occupies 300.
    for (int y = 0; y < pixels.Height; ++y)
      std::memcpy(pixels.Pixel(0, y), image.constScanLine(y), row_bytes);
    ResampleBitmap(pixels, p.Width, p.Height);
    QImage fitted(p.Width, p.Height, QImage::Format_RGB888);
    for (int y = 0; y < p.Height; ++y)
      std::memcpy(fitted.scanLine(y), pixels.Pixel(0, y),
                  static_cast<std::size_t>(3 * p.Width));
    image = fitted;
  }
  painter.drawImage(cell.left() + p.Left, cell.top() + p.Top, image);
}

class ThumbnailGrid : public QWidget {
 public:
  explicit ThumbnailGrid(TPlotThumbnails& owner, QWidget* parent)
      : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("Grid"));
  }

  // 0-based index of the outlined cell; with no plots it matches nothing and no outline is drawn.
  int selected = 0;

  int Size() const { return owner_.plots_.ThumbnailSize; }
  int Pitch() const { return Size() + kThumbnailCellGap; }
  int Columns() const {
    // The width is raised to at least one pitch, so a window narrower than a cell is still treated
    // as having room for one column.
    return ThumbnailColumns(std::max(width(), Pitch()), Size(),
                            PlotThumbnailsPlotCount(owner_.plots_));
  }
  // Cells fill row by row: with 3 columns, index 5 lands in column 2 of row 1, two pitches from
  // the left and one from the top.
  QRect Cell(int index) const {
    const int columns = Columns();
    return QRect((index % columns) * Pitch(), (index / columns) * Pitch(),
                 Size(), Size());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    for (int i = 0; i < PlotThumbnailsPlotCount(owner_.plots_); ++i) {
      const QRect cell = Cell(i);
      // The picture is inset by one pixel to leave room for the outline. In a 100-pixel cell at 0
      // it covers pixels 1 to 98, and the outline covers 0 and 99.
      DrawThumbnail(painter, ThumbnailOf(owner_.plots_, i),
                    cell.adjusted(1, 1, -1, -1));
      if (i != selected) continue;
      painter.setPen(palette().color(QPalette::Highlight));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = event->position().toPoint();
    const int column = at.x() / Pitch();
    const int row = at.y() / Pitch();
    // Without this test a click right of the last column would pick a cell of the next row: with 3
    // columns, column 3 of row 0 would give index 3.
    if (column >= Columns()) return;
    const int index = column + row * Columns();
    if (index < PlotThumbnailsPlotCount(owner_.plots_))
      owner_.CellClicked(index);
  }

 private:
  TPlotThumbnails& owner_;
};

TPlotThumbnails::TPlotThumbnails(QMdiArea* area, PlotFormRec& plots)
    : DocumentWindow(area, kWinPlotThumbnails,
                     QStringLiteral("Display of All Plots")),
      plots_(plots) {
  setObjectName(QStringLiteral("PlotThumbnails"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll_ = new QScrollArea(this);
  // The grid follows the viewport's width but never shrinks below its minimum size, which is how
  // Relayout gets the vertical scrolling.
  scroll_->setWidgetResizable(true);
  grid_ = new ThumbnailGrid(*this, scroll_);
  scroll_->setWidget(grid_);
  layout->addWidget(scroll_, 1);
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  plot_no_ = new QLabel(status);
  plot_no_->setMinimumWidth(kPlotNoPanelWidth);
  caption_ = new QLabel(status);
  track_bar_ = new QSlider(Qt::Horizontal, status);
  track_bar_->setObjectName(QStringLiteral("SizeSlider"));
  track_bar_->setRange(kThumbnailSizeMin, kThumbnailSizeMax);
  track_bar_->setPageStep(kThumbnailSizeStep);
  track_bar_->setTickPosition(QSlider::NoTicks);
  track_bar_->setFixedWidth(kSliderWidth);
  // Set after the range, which would clamp it, and before the connection below, so the initial
  // value does not trigger a layout.
  track_bar_->setValue(plots_.ThumbnailSize);
  status->addWidget(plot_no_);
  status->addWidget(caption_, 1);
  status->addPermanentWidget(track_bar_);
  layout->addWidget(status);
  connect(track_bar_, &QSlider::valueChanged, this, [this](int value) {
    plots_.ThumbnailSize = value;
    Relayout();
  });
}

TPlotThumbnails::~TPlotThumbnails() = default;

QWidget* TPlotThumbnails::Grid() const { return grid_; }

QRect TPlotThumbnails::CellRect(int index) const { return grid_->Cell(index); }

QString TPlotThumbnails::PlotNoText() const { return plot_no_->text(); }
QString TPlotThumbnails::CaptionText() const { return caption_->text(); }

void TPlotThumbnails::FormActivate() {
  // Every thumbnail from the plot's record: the Plot window keeps its tab.
  for (int i = 0; i < PlotThumbnailsPlotCount(plots_); ++i)
    (void)ThumbnailOf(plots_, i);
  // Each activation moves the selection back to the first plot, so an earlier click is not
  // remembered.
  grid_->selected = 0;
  Relayout();
  if (PlotThumbnailsPlotCount(plots_) > 0) ShowPlotInfo(1);
}

// Both lists are checked separately, so a number beyond either one just leaves its part of the
// caption out.
void TPlotThumbnails::ShowPlotInfo(int n) {
  const PlotFormRec& form = plots_;
  plot_no_->setText(QStringLiteral(" Plot No: %1").arg(n));
  const auto tab = static_cast<std::size_t>(n - 1);
  std::string text = " ";
  if (tab < form.PlotTabs.size()) text += form.PlotTabs[tab];
  if (tab < form.PlotList.size())
    text += ": " + form.PlotList[tab]->PlotWInfo.Description;
  caption_->setText(ToQString(text));
}

// Turns the grid's 0-based index into the 1-based number used by the status bar and ShowPlot,
// which may be unset.
void TPlotThumbnails::CellClicked(int index) {
  grid_->selected = index;
  ShowPlotInfo(index + 1);
  grid_->update();
  if (ShowPlot) ShowPlot(index + 1);
}

void TPlotThumbnails::Relayout() {
  // Counts at least one plot, so an empty list still reserves a row.
  const int count = std::max(PlotThumbnailsPlotCount(plots_), 1);
  const int columns = grid_->Columns();
  const int rows = ThumbnailRows(count, columns);
  // Only one pitch is demanded in width, so the window can be narrowed and the columns rewrapped;
  // the height covers all rows.
  grid_->setMinimumSize(grid_->Pitch(), rows * grid_->Pitch());
  grid_->update();
}

void TPlotThumbnails::showEvent(QShowEvent* event) {
  DocumentWindow::showEvent(event);
  FormActivate();
}

void TPlotThumbnails::resizeEvent(QResizeEvent* event) {
  DocumentWindow::resizeEvent(event);
  Relayout();
}

void TPlotThumbnails::closeEvent(QCloseEvent* event) {
  // The slider holds the value clamped to its range, so this also replaces a stored size that lay
  // outside it.
  plots_.ThumbnailSize = track_bar_->value();
  DocumentWindow::closeEvent(event);
}

bool TPlotThumbnails::event(QEvent* event) {
  // Activation while hidden is skipped, since showEvent does the same work once the window
  // appears.
  if (event->type() == QEvent::WindowActivate && isVisible()) FormActivate();
  return DocumentWindow::event(event);
}

}  // namespace kyv

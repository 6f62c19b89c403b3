// SymbolGridPanel.cpp - the symbol grid of the text dialogs.
#include "plots/ui/SymbolGridPanel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <string>

#include "core/style/FontNumbers.h"
#include "plots/render/PlotText.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

// Draws a pop-up grid of symbols and reports which cell was under the mouse when a held button is
// let go. Open picks the grid and shows it; SymbolButtonFilter then turns the button's mouse moves
// into Hover calls and its release into one call of picked_. Cells count from 1, row by row, and 0
// stands for no cell; CellAt, hot_ and the painting share that numbering.
static constexpr int kGridFontSize = 13;  // [px] the grid's Symbol font
// Cells 22, 23 and 24 of the Useful grid show a C with a dot, a bar and a hat, drawn by hand in
// DrawCell.
static constexpr int kFirstAccentCell = 22;

SymbolGridPanel::SymbolGridPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("SymbolPanel"));
  // The 2 extra pixels leave a one-pixel margin on each side; paintEvent shifts its boxes by 1 to
  // match.
  setFixedSize(kSymbolGridColumns * CellSize() + 2,
               kSymbolGridRows * CellSize() + 2);
  setAutoFillBackground(true);
  hide();
}

int SymbolGridPanel::CellSize() const {
  return SymbolGridCellSize(logicalDpiX());
}

void SymbolGridPanel::Open(SymbolGrid grid, QPoint at) {
  grid_ = grid;
  // Clears the highlight left over from the last opening.
  hot_ = 0;
  move(at);
  raise();
  show();
}

int SymbolGridPanel::CellAt(QPoint global) const {
  const QPoint p = mapFromGlobal(global);
  return SymbolGridCellAt(p.x(), p.y(), logicalDpiX());
}

void SymbolGridPanel::Hover(int cell) {
  // Moves inside one cell cause no repaint.
  if (cell == hot_) return;
  hot_ = cell;
  update();
}

void SymbolGridPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().button());
  p.setFont(PlotQFont(kSymbolFontNo, kGridFontSize, 0));
  const int c = CellSize();
  for (int cell = 1; cell <= kSymbolGridCells; ++cell) {
    // Cell 1 is column 0 of row 0, and cell kSymbolGridColumns + 1 starts row 1.
    const int col = (cell - 1) % kSymbolGridColumns;
    const int row = (cell - 1) / kSymbolGridColumns;
    const QRect box(col * c + 1, row * c + 1, c, c);
    if (cell == hot_) {
      // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so
      // the box is shrunk to keep the frame inside its cell.
      p.setPen(Qt::black);
      p.drawRect(box.adjusted(0, 0, -1, -1));
    }
    DrawCell(p, box, cell);
  }
}

void SymbolGridPanel::DrawCell(QPainter& p, const QRect& box, int cell) {
  p.setPen(Qt::black);
  if (grid_ == SymbolGrid::Useful && cell >= kFirstAccentCell) {
    // The save and restore keep font 1 and the black brush from reaching the cells drawn later.
    p.save();
    p.setFont(PlotQFont(1, kGridFontSize, 0));
    p.drawText(box, Qt::AlignCenter, QStringLiteral("C"));
    const int mid = box.center().x();
    if (cell == kFirstAccentCell) {
      p.setBrush(Qt::black);
      p.drawEllipse(QPoint(mid, box.top() + 3), 2, 2);
    } else if (cell == kFirstAccentCell + 1) {
      p.drawLine(mid - 4, box.top() + 2, mid + 4, box.top() + 2);
    } else {
      p.drawLine(mid - 4, box.top() + 5, mid, box.top() + 1);
      p.drawLine(mid, box.top() + 1, mid + 4, box.top() + 5);
    }
    p.restore();
    return;
  }
  const char ch = SymbolGridChar(grid_, cell);
  p.drawText(box, Qt::AlignCenter,
             PlotQText(std::string(1, ch), kSymbolFontNo));
}

bool SymbolButtonFilter::eventFilter(QObject* watched, QEvent* event) {
  // A pressed button holds the mouse grab, so moves over the grid arrive at the button; the global
  // position is what lets the panel find the cell.
  if (event->type() == QEvent::MouseMove && panel_.isVisible()) {
    const auto* m = static_cast<QMouseEvent*>(event);
    panel_.Hover(panel_.CellAt(m->globalPosition().toPoint()));
    return true;
  }
  if (event->type() == QEvent::MouseButtonRelease && panel_.isVisible()) {
    const auto* m = static_cast<QMouseEvent*>(event);
    const int cell = panel_.CellAt(m->globalPosition().toPoint());
    panel_.hide();
    // The release is swallowed here and never reaches the button, which would stay pressed without
    // this.
    if (auto* b = qobject_cast<QToolButton*>(watched)) b->setDown(false);
    picked_(panel_.Grid(), cell);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kyv

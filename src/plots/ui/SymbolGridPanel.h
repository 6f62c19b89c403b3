// SymbolGridPanel.h - the 6 x 4 grid of Symbol-font characters a text
// dialog's symbol button opens while it is held, and the filter that hands
// the held button's moves and release to it. Cells grow with the dpi.
#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

#include "plots/dialogs/PlotTextDialog.h"

class QPainter;

namespace kyv {

class SymbolGridPanel : public QWidget {
 public:
  explicit SymbolGridPanel(QWidget* parent);
  SymbolGrid Grid() const { return grid_; }
  // The cell edge in pixels at the panel's dpi.
  int CellSize() const;
  void Open(SymbolGrid grid, QPoint at);
  // The cell (1..24) under `global`, 0 outside the grid.
  int CellAt(QPoint global) const;
  void Hover(int cell);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void DrawCell(QPainter& p, const QRect& box, int cell);

  SymbolGrid grid_ = SymbolGrid::LowerGreek;
  int hot_ = 0;
};

// The held symbol button's moves and release, passed to the grid; the
// release calls `picked` with the grid and the cell (0: outside).
class SymbolButtonFilter : public QObject {
 public:
  SymbolButtonFilter(QObject* parent, SymbolGridPanel& panel,
                     std::function<void(SymbolGrid, int)> picked)
      : QObject(parent), panel_(panel), picked_(std::move(picked)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SymbolGridPanel& panel_;
  std::function<void(SymbolGrid, int)> picked_;
};

}  // namespace kyv

// TPlotThumbnails.h - the thumbnails window "Display of All Plots": a
// grid of the plots' JPEG thumbnails in tab order, made where missing
// without changing the Plot window's tab; a click shows that tab in the
// Plot window. A slider in the status bar sets the cells' size.
#pragma once

#include <functional>

#include "app/ui/DocumentWindow.h"

class QLabel;
class QScrollArea;
class QSlider;

namespace kyv {

class ThumbnailGrid;
struct PlotFormRec;

class TPlotThumbnails : public DocumentWindow {
 public:
  // The window shows the thumbnails of `plots` for its whole life.
  TPlotThumbnails(QMdiArea* area, PlotFormRec& plots);
  ~TPlotThumbnails() override;

  // Shows tab `tab` (1-based) in the Plot window and brings it forward.
  std::function<void(int tab)> ShowPlot;

  // Makes the thumbnails that are missing and lays the grid out again.
  void FormActivate();
  // The status bar's plot number and caption of plot `n` (1-based).
  void ShowPlotInfo(int n);
  QSlider* SizeSlider() const { return track_bar_; }
  QWidget* Grid() const;
  // The cell of thumbnail `index` (0-based) in the grid's pixels.
  QRect CellRect(int index) const;
  QString PlotNoText() const;
  QString CaptionText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  friend class ThumbnailGrid;
  void CellClicked(int index);
  void Relayout();

  PlotFormRec& plots_;
  QScrollArea* scroll_ = nullptr;
  ThumbnailGrid* grid_ = nullptr;
  QLabel* plot_no_ = nullptr;
  QLabel* caption_ = nullptr;
  QSlider* track_bar_ = nullptr;
};

}  // namespace kyv

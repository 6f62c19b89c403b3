// TPlotForm3D.h - the Plot window's 3-D view: the viewer that paints the
// rendered scene with the plot's objects, texts and colour key over it and
// orbits the camera with the mouse, and the 3-D panel below it, both thin
// views over the window's Plot3DPanelModel.
#pragma once

#include <QWidget>

#include <functional>

#include "plots/model/PlotRecs.h"

class QBoxLayout;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSlider;
class QToolButton;

namespace kyv {

class Plot3DPanelModel;
struct PlotFormRec;

// GLSceneViewer1: the scene as the model says.
class Plot3DViewer : public QWidget {
 public:
  Plot3DViewer(QWidget* parent, PlotFormRec& plots);
  // Asked on a right press or a double click: the window's double click.
  std::function<void(QPoint)> DoubleClick;
  // Offered every press, move and release first: true when a drawing
  // tool took it.
  std::function<bool(QMouseEvent&)> ToolMouse;
  // Drawn last: the outlines of items being dragged, the rubber shapes.
  std::function<void(QPainter&)> PaintOver;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Plot3DPanelModel& Panel() const;

  PlotFormRec& plots_;
};

// The viewer above the panel (the plots' Panel3D).
class Plot3DPane : public QWidget {
 public:
  Plot3DPane(QWidget* parent, PlotFormRec& plots);

  Plot3DViewer* Viewer() const { return viewer_; }
  QFrame* Panel() const { return panel_; }
  // The controls show the model's state; the panel shows what the plot's
  // kind allows.
  void Sync();
  // The viewer repainted.
  void Changed();
  // The document counts changed (the window's MarkChanged).
  std::function<void()> MarkChanged;
  // The points plot's Modify Plot button.
  std::function<void()> ModifyPlot;
  // The drawing tool buttons: the plot window's text, line, rectangle,
  // ellipse and align commands.
  std::function<void()> TextTool;
  std::function<void(PlotObjecttype)> ShapeTool;
  std::function<void()> AlignTool;

 private:
  Plot3DPanelModel& Panel3D() const;
  void Build();
  QSlider* Bar(const char* name, int min, int max, Qt::Orientation o = Qt::Horizontal);
  QCheckBox* Box(const char* name, const char* caption, bool tristate = false);
  // After a handler: the document changed, the view repainted, the
  // controls shown again.
  void After(bool changed);
  void GridLimitsMenu(int axis);
  void ScaleLimitsMenu(int axis);
  // The drawing tool buttons, enabled for the plot shown.
  void Enable3DToolButtons(bool enabled);
  void BuildToolButtons(QBoxLayout& row);

  PlotFormRec& plots_;
  Plot3DViewer* viewer_ = nullptr;
  QFrame* panel_ = nullptr;
  QCheckBox* show_axes_ = nullptr;
  QCheckBox* show_legend_ = nullptr;
  QCheckBox* perspective_ = nullptr;
  QCheckBox* colour_ = nullptr;
  QSlider* colour_bar_ = nullptr;
  QLabel* res_label_ = nullptr;
  QSlider* resolution_ = nullptr;
  QSlider* scale_[3] = {};
  QSlider* focal_ = nullptr;
  QCheckBox* grid_lines_[2] = {};
  QSlider* grid_position_[3] = {};
  QCheckBox* grid_[3] = {};
  QLineEdit* value_[3] = {};
  QCheckBox* axis_scales_ = nullptr;
  QCheckBox* axis_names_ = nullptr;
  QPushButton* mod_plot_ = nullptr;
  QToolButton* tools_[5] = {};  // text, line, rectangle, ellipse, align
};

}  // namespace kyv

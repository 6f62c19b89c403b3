// TPlotForm3D.cpp - the Plot window's 3-D view and panel, and the window's
// steps for a 3-D plot: showing the view, the zoom keys, the coordinate
// read-out in the caption, printing.
#include "plots/ui/TPlotForm3D.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "core/dialogs/HelpTopics.h"
#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/SettingsRecs.h"
#include "core/print/PrintJob.h"
#include "core/text/NumberText.h"
#include "core/ui/QtPrintDevice.h"
#include "plots/edit/PlotMouse.h"
#include "plots/model/Plot3DPanel.h"
#include "plots/model/PlotList.h"
#include "plots/output/Plot3DPicture.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/Plot3DImage.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TScaleMinMax.h"

namespace kyv {
namespace {

constexpr int kMinimumWidth = 640;  // [px] the window with the 3-D view
constexpr int kHelpContext3D = 385;

Qt::CheckState ToQt(CheckState3D s) {
  switch (s) {
    case CheckState3D::Unchecked: return Qt::Unchecked;
    case CheckState3D::Checked: return Qt::Checked;
    case CheckState3D::Grayed: return Qt::PartiallyChecked;
  }
  return Qt::Checked;
}

CheckState3D FromQt(Qt::CheckState s) {
  if (s == Qt::Unchecked) return CheckState3D::Unchecked;
  if (s == Qt::PartiallyChecked) return CheckState3D::Grayed;
  return CheckState3D::Checked;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace


Plot3DViewer::Plot3DViewer(QWidget* parent, PlotFormRec& plots)
    : QWidget(parent), plots_(plots) {
  setObjectName(QStringLiteral("GLSceneViewer1"));
  setMouseTracking(false);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Plot3DViewer::paintEvent(QPaintEvent*) {
  Plot3DPanelModel& m = Panel();
  QPainter p(this);
  if (m.Plot == nullptr) {
    p.fillRect(rect(), Qt::white);
    return;
  }
  // The window's paint empties and refills the point sets.
  m.ClearGLPoints();
  m.DrawGLPoints();
  p.drawImage(0, 0, Plot3DSceneImage(m, width(), height()));
  const PlotInfoRec* first = m.FirstLine();
  if (first != nullptr && !first->XYData[1].empty()) {
    const QtPlotTextMetrics metrics(this);
    PlotCanvas canvas(metrics);
    PlotOutputContext out = ScreenPlotOutput(G().FormatInfo);
    DrawPlot3DOverlay(*m.Plot, m, canvas, out, 1.0);
    PlotPainter(p, /*raster_target=*/true).Replay(canvas.Items());
  }
  if (PaintOver) PaintOver(p);
}

void Plot3DViewer::mousePressEvent(QMouseEvent* event) {
  if (ToolMouse && ToolMouse(*event)) return;
  Plot3DPanelModel& m = Panel();
  m.GLResize = false;
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    if (DoubleClick) DoubleClick(at);
    return;
  }
  m.OrbitStart(at.x(), at.y());
}

void Plot3DViewer::mouseDoubleClickEvent(QMouseEvent* event) {
  if (DoubleClick) DoubleClick(event->position().toPoint());
}

void Plot3DViewer::mouseReleaseEvent(QMouseEvent* event) {
  if (ToolMouse) (void)ToolMouse(*event);
}

void Plot3DViewer::mouseMoveEvent(QMouseEvent* event) {
  if (ToolMouse && ToolMouse(*event)) return;
  if (event->buttons() == Qt::RightButton || event->buttons() == Qt::NoButton) return;
  if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) return;
  const QPoint at = event->position().toPoint();
  if (Panel().OrbitMove(at.x(), at.y())) update();
}

void Plot3DViewer::resizeEvent(QResizeEvent*) {
  Plot3DPanelModel& m = Panel();
  m.ViewWidth = width();
  m.ViewHeight = height();
}

Plot3DPanelModel& Plot3DViewer::Panel() const { return Panel3DState(plots_); }

Plot3DPane::Plot3DPane(QWidget* parent, PlotFormRec& plots)
    : QWidget(parent), plots_(plots) {
  setObjectName(QStringLiteral("Plot3DPane"));
  setMinimumWidth(kMinimumWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  viewer_ = new Plot3DViewer(this, plots_);
  layout->addWidget(viewer_, 1);
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("Panel3D"));
  panel_->setFrameShape(QFrame::StyledPanel);
  layout->addWidget(panel_);
  Build();
}

QSlider* Plot3DPane::Bar(const char* name, int min, int max, Qt::Orientation o) {
  auto* s = new QSlider(o, panel_);
  s->setObjectName(QString::fromLatin1(name));
  s->setRange(min, max);
  return s;
}

QCheckBox* Plot3DPane::Box(const char* name, const char* caption, bool tristate) {
  auto* b = new QCheckBox(QString::fromLatin1(caption), panel_);
  b->setObjectName(QString::fromLatin1(name));
  b->setTristate(tristate);
  return b;
}

Plot3DPanelModel& Plot3DPane::Panel3D() const { return Panel3DState(plots_); }

void Plot3DPane::After(bool changed) {
  if (changed && MarkChanged) MarkChanged();
  Sync();
  viewer_->update();
}

void Plot3DPane::Changed() { viewer_->update(); }

void Plot3DPane::Enable3DToolButtons(bool enabled) {
  for (int k = 0; k < 4; ++k) tools_[k]->setEnabled(enabled);
  // The alignment dialog is the Diagram window's, not yet here.
  tools_[4]->setEnabled(false);
}

void Plot3DPane::BuildToolButtons(QBoxLayout& row) {
  struct Tool {
    const char* name;
    const char* text;
    const char* hint;
  };
  static constexpr Tool kTools[5] = {
      {"Text3DBtn", "A", "Add text"},
      {"Line3DBtn", "/", "Add line"},
      {"Box3DBtn", "[]", "Add rectangle "},
      {"Circle3DBtn", "O", "Add ellipse"},
      {"Align3DBtn", "=", "Align"},
  };
  for (int k = 0; k < 5; ++k) {
    auto* b = new QToolButton(panel_);
    b->setObjectName(QString::fromLatin1(kTools[k].name));
    b->setText(QString::fromLatin1(kTools[k].text));
    b->setToolTip(QString::fromLatin1(kTools[k].hint));
    row.addWidget(b);
    tools_[k] = b;
  }
  connect(tools_[0], &QToolButton::clicked, this, [this] {
    if (TextTool) TextTool();
  });
  const PlotObjecttype shapes[3] = {PlotObjecttype::PLine, PlotObjecttype::PBox,
                                    PlotObjecttype::PCircle};
  for (int k = 0; k < 3; ++k) {
    const PlotObjecttype type = shapes[k];
    connect(tools_[k + 1], &QToolButton::clicked, this, [this, type] {
      if (ShapeTool) ShapeTool(type);
    });
  }
  connect(tools_[4], &QToolButton::clicked, this, [this] {
    if (AlignTool) AlignTool();
  });
}

void Plot3DPane::Build() {
  auto* grid = new QGridLayout(panel_);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setVerticalSpacing(1);

  show_axes_ = Box("ShowAxesCB", "Axes", true);
  show_legend_ = Box("ShowLegendCB", "Legend");
  perspective_ = Box("PerspectiveCB", "Perspective");
  colour_ = Box("ColorCB", "Color", true);
  colour_bar_ = Bar("ColorBar1", 200, 1000);
  res_label_ = new QLabel(QStringLiteral("Resolution"), panel_);
  res_label_->setObjectName(QStringLiteral("ResLabel"));
  resolution_ = Bar("ResolutionTB", 0, 100);
  auto* looks = new QHBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(show_axes_), static_cast<QWidget*>(show_legend_),
                     static_cast<QWidget*>(perspective_), static_cast<QWidget*>(colour_),
                     static_cast<QWidget*>(colour_bar_), static_cast<QWidget*>(res_label_),
                     static_cast<QWidget*>(resolution_)})
    looks->addWidget(w);
  BuildToolButtons(*looks);
  grid->addLayout(looks, 0, 0, 1, 3);

  auto* size_box = new QGroupBox(QStringLiteral("Gridlines and Size"), panel_);
  auto* size_layout = new QGridLayout(size_box);
  const char* scale_names[] = {"XScaleTB", "YScaleTB", "ZscaleTB"};
  const char* letters[] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; ++a) {
    scale_[a] = Bar(scale_names[a], -10, 10);
    scale_[a]->setParent(size_box);
    size_layout->addWidget(new QLabel(QString::fromLatin1(letters[a]), size_box), a, 0);
    size_layout->addWidget(scale_[a], a, 1);
  }
  grid_lines_[0] = Box("XGridLinesCB", "X");
  grid_lines_[1] = Box("YGridLinesCB", "Y");
  for (int k = 0; k < 2; ++k) {
    grid_lines_[k]->setParent(size_box);
    size_layout->addWidget(grid_lines_[k], k, 2);
  }
  grid->addWidget(size_box, 1, 0);

  auto* position_box = new QGroupBox(QStringLiteral("Grid Position"), panel_);
  auto* position_layout = new QGridLayout(position_box);
  const char* grid_names[] = {"XGridCB", "YGridCB", "ZGridCB"};
  const char* position_names[] = {"XGridPosition", "YGridPosition", "ZGridPosition"};
  const char* value_names[] = {"XValue", "YValue", "ZValue"};
  for (int a = 0; a < 3; ++a) {
    grid_[a] = Box(grid_names[a], letters[a]);
    grid_[a]->setParent(position_box);
    grid_position_[a] = Bar(position_names[a], -500, 500);
    grid_position_[a]->setParent(position_box);
    grid_position_[a]->setContextMenuPolicy(Qt::CustomContextMenu);
    value_[a] = new QLineEdit(position_box);
    value_[a]->setObjectName(QString::fromLatin1(value_names[a]));
    value_[a]->setMaximumWidth(90);
    position_layout->addWidget(grid_[a], a, 0);
    position_layout->addWidget(grid_position_[a], a, 1);
    position_layout->addWidget(value_[a], a, 2);
  }
  grid->addWidget(position_box, 1, 1);

  auto* views = new QVBoxLayout;
  const auto button = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), panel_);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* front = button("FrontBtn", "Front");
  QPushButton* side = button("SideBtn", "Side");
  QPushButton* top = button("TopBtn", "Top");
  QPushButton* isometric = button("IsometricBtn", "Isometric");
  auto* view_row = new QHBoxLayout;
  for (QPushButton* b : {front, side, top, isometric}) view_row->addWidget(b);
  views->addLayout(view_row);
  auto* labels_box = new QGroupBox(QStringLiteral("Axis Scale and Labels"), panel_);
  auto* labels_layout = new QVBoxLayout(labels_box);
  axis_scales_ = Box("AxisScalesCB", "Axis scale values");
  axis_names_ = Box("AxisNamesCB", "Axis variable  names");
  axis_scales_->setParent(labels_box);
  axis_names_->setParent(labels_box);
  labels_layout->addWidget(axis_scales_);
  labels_layout->addWidget(axis_names_);
  views->addWidget(labels_box);
  auto* action_row = new QHBoxLayout;
  mod_plot_ = button("ModPlot3DBtn", "Modify Plot");
  QPushButton* help = button("HelpButton", "Help");
  action_row->addWidget(mod_plot_);
  action_row->addWidget(help);
  views->addLayout(action_row);
  grid->addLayout(views, 1, 2);
  focal_ = Bar("FocalLengthTB", 10, 500, Qt::Vertical);
  grid->addWidget(focal_, 0, 3, 2, 1);

  // The handlers, each through the model.
  const auto on_box = [this](QCheckBox* b, auto handler, bool changed = true) {
    connect(b, &QCheckBox::clicked, this, [this, handler, changed] {
      handler(Panel3D());
      After(changed);
    });
  };
  connect(show_axes_, &QCheckBox::clicked, this, [this] {
    Plot3DPanelModel& p = Panel3D();
    p.c.ShowAxesCB = FromQt(show_axes_->checkState());
    p.ShowAxesCBClick();
    After(true);
  });
  connect(colour_, &QCheckBox::clicked, this, [this] {
    Plot3DPanelModel& p = Panel3D();
    p.c.ColorCB = FromQt(colour_->checkState());
    p.ColorCBClick();
    After(true);
  });
  on_box(show_legend_, [this](Plot3DPanelModel& p) {
    p.c.ShowLegendCB = show_legend_->isChecked();
    p.ShowLegendCBClick();
  }, false);
  on_box(perspective_, [this](Plot3DPanelModel& p) {
    p.c.PerspectiveCB = perspective_->isChecked();
    p.PerspectiveCBClick();
  });
  on_box(grid_lines_[0], [this](Plot3DPanelModel& p) {
    p.c.XGridLinesCB = grid_lines_[0]->isChecked();
    p.XGridLinesCBClick();
  });
  on_box(grid_lines_[1], [this](Plot3DPanelModel& p) {
    p.c.YGridLinesCB = grid_lines_[1]->isChecked();
    p.YGridLinesCBClick();
  });
  on_box(axis_scales_, [this](Plot3DPanelModel& p) {
    p.c.AxisScalesCB = axis_scales_->isChecked();
    p.AxisScalesCBClick();
  }, false);
  on_box(axis_names_, [this](Plot3DPanelModel& p) {
    p.c.AxisNamesCB = axis_names_->isChecked();
    p.AxisNamesCBClick();
  }, false);
  for (int a = 0; a < 3; ++a) {
    on_box(grid_[a], [this, a](Plot3DPanelModel& p) {
      bool& on = a == 0 ? p.c.XGridCB : a == 1 ? p.c.YGridCB : p.c.ZGridCB;
      on = grid_[a]->isChecked();
      p.GridCBClick(a);
    });
    connect(grid_position_[a], &QSlider::valueChanged, this, [this, a](int v) {
      Plot3DPanelModel& p = Panel3D();
      (a == 0 ? p.c.XGridPosition : a == 1 ? p.c.YGridPosition : p.c.ZGridPosition).Position = v;
      p.GridPositionChange(a);
      After(true);
    });
    connect(grid_position_[a], &QWidget::customContextMenuRequested, this,
            [this, a] { GridLimitsMenu(a); });
    connect(value_[a], &QLineEdit::editingFinished, this, [this, a] {
      if (!value_[a]->isModified()) return;
      value_[a]->setModified(false);
      if (!Panel3D().GridValueExit(a, value_[a]->text().toStdString())) {
        value_[a]->selectAll();
        return;
      }
      After(true);
    });
  }
  for (int a = 0; a < 3; ++a) {
    connect(scale_[a], &QSlider::valueChanged, this, [this, a](int v) {
      Plot3DPanelModel& p = Panel3D();
      if (a == 0) p.c.XScaleTB.Position = v, p.XScaleTBChange();
      if (a == 1) p.c.YScaleTB.Position = v, p.YScaleTBChange();
      if (a == 2) p.c.ZscaleTB.Position = v, p.ZscaleTBChange();
      After(true);
    });
  }
  for (int a = 0; a < 2; ++a) {
    scale_[a]->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(scale_[a], &QWidget::customContextMenuRequested, this, [this, a] { ScaleLimitsMenu(a); });
  }
  connect(colour_bar_, &QSlider::valueChanged, this, [this](int v) {
    Panel3D().c.ColorBar1.Position = v;
    Panel3D().ColorBar1Change();
    After(true);
  });
  connect(resolution_, &QSlider::valueChanged, this, [this](int v) {
    Panel3D().c.ResolutionTB.Position = v;
    Panel3D().ResolutionTBChange();
    After(true);
  });
  connect(focal_, &QSlider::valueChanged, this, [this](int v) {
    Panel3D().c.FocalLengthTB.Position = v;
    Panel3D().FocalLengthTBChange();
    After(true);
  });
  const auto on_view = [this](QPushButton* b, void (Plot3DPanelModel::*click)()) {
    connect(b, &QPushButton::clicked, this, [this, click] {
      (Panel3D().*click)();
      After(false);
    });
  };
  on_view(front, &Plot3DPanelModel::FrontBtnClick);
  on_view(side, &Plot3DPanelModel::SideBtnClick);
  on_view(top, &Plot3DPanelModel::TopBtnClick);
  on_view(isometric, &Plot3DPanelModel::IsometricBtnClick);
  connect(mod_plot_, &QPushButton::clicked, this, [this] {
    if (ModifyPlot) ModifyPlot();
    After(false);
  });
  connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpContext3D); });
}

void Plot3DPane::Sync() {
  const Plot3DPanelModel& m = Panel3D();
  const Plot3DControls& c = m.c;
  const auto set_box = [](QCheckBox* b, bool on) {
    const QSignalBlocker block(b);
    b->setChecked(on);
  };
  const auto set_bar = [](QSlider* s, const TrackBar3D& bar) {
    const QSignalBlocker block(s);
    s->setRange(bar.Min, bar.Max);
    s->setValue(bar.Position);
  };
  {
    const QSignalBlocker a(show_axes_), b(colour_);
    show_axes_->setCheckState(ToQt(c.ShowAxesCB));
    colour_->setCheckState(ToQt(c.ColorCB));
  }
  set_box(show_legend_, c.ShowLegendCB);
  set_box(perspective_, c.PerspectiveCB);
  set_box(grid_lines_[0], c.XGridLinesCB);
  set_box(grid_lines_[1], c.YGridLinesCB);
  set_box(grid_[0], c.XGridCB);
  set_box(grid_[1], c.YGridCB);
  set_box(grid_[2], c.ZGridCB);
  set_box(axis_scales_, c.AxisScalesCB);
  set_box(axis_names_, c.AxisNamesCB);
  set_bar(colour_bar_, c.ColorBar1);
  set_bar(resolution_, c.ResolutionTB);
  set_bar(scale_[0], c.XScaleTB);
  set_bar(scale_[1], c.YScaleTB);
  set_bar(scale_[2], c.ZscaleTB);
  set_bar(focal_, c.FocalLengthTB);
  const TrackBar3D* positions[] = {&c.XGridPosition, &c.YGridPosition, &c.ZGridPosition};
  const std::string* values[] = {&c.XValue, &c.YValue, &c.ZValue};
  const bool on[] = {c.XGridCB, c.YGridCB, c.ZGridCB};
  for (int a = 0; a < 3; ++a) {
    set_bar(grid_position_[a], *positions[a]);
    grid_position_[a]->setEnabled(on[a]);
    value_[a]->setEnabled(on[a]);
    if (!value_[a]->hasFocus()) value_[a]->setText(Text(*values[a]));
  }
  mod_plot_->setVisible(c.ModPlot3DBtnVisible);
  colour_->setVisible(c.ColourControlsVisible);
  colour_bar_->setVisible(c.ColourControlsVisible);
  res_label_->setVisible(c.ColourControlsVisible);
  resolution_->setVisible(c.ColourControlsVisible);
  show_legend_->setVisible(c.ShowLegendCBVisible);
  grid_lines_[0]->setVisible(c.GridLinesCBVisible);
  grid_lines_[1]->setVisible(c.GridLinesCBVisible);
  Enable3DToolButtons(m.Plot != nullptr);
}

void Plot3DPane::GridLimitsMenu(int axis) {
  Plot3DPanelModel& m = Panel3D();
  const Plot3DPanelModel::LimitsProposal p = m.GridLimits(axis);
  TScaleMinMax dlg(this);
  if (!p.Title.empty()) dlg.setWindowTitle(Text(p.Title));
  const DecForm form{DecStyle::Auto, 4};
  dlg.MinEdit->setText(Text(FormatValue(form, p.Min)));
  dlg.MaxEdit->setText(Text(FormatValue(form, p.Max)));
  if (dlg.exec() == QDialog::Accepted) m.ApplyGridLimits(axis, dlg.MinV, dlg.MaxV);
  After(false);
}

void Plot3DPane::ScaleLimitsMenu(int axis) {
  Plot3DPanelModel& m = Panel3D();
  const Plot3DPanelModel::LimitsProposal p = m.ScaleLimits(axis);
  TScaleMinMax dlg(this);
  dlg.setWindowTitle(Text(p.Title));
  const DecForm form{DecStyle::Auto, 4};
  dlg.MinEdit->setText(Text(FormatValue(form, p.Min)));
  dlg.MaxEdit->setText(Text(FormatValue(form, p.Max)));
  if (dlg.exec() == QDialog::Accepted) m.ApplyScaleLimits(axis, dlg.MinV, dlg.MaxV);
  After(false);
}

// The window's steps for a 3-D plot.

void TPlotForm::Make3DPane(QBoxLayout& layout, int index) {
  pane3d_ = new Plot3DPane(this, plots_);
  pane3d_->hide();
  layout.insertWidget(index, pane3d_, 1);
  pane3d_->MarkChanged = [this] {
    if (MarkChanged) MarkChanged();
  };
  pane3d_->ModifyPlot = [this] {
    if (ModifyPlot) ModifyPlot();
  };
  pane3d_->Viewer()->DoubleClick = [this](QPoint at) { DoubleClickAt(at); };
  pane3d_->TextTool = [this] { TextButtonClick(); };
  pane3d_->ShapeTool = [this](PlotObjecttype type) { ShapeButtonClick(type); };
  pane3d_->AlignTool = [this] { AlignButtonClick(); };
  // A tool armed from the panel draws on the view with the mouse; without
  // one a press on a text or an object drags it, elsewhere the view orbits.
  pane3d_->Viewer()->ToolMouse = [this](QMouseEvent& e) {
    if (mouse_ == nullptr) return false;
    const PlotFormRec& form = plots_;
    const bool tool = mouse_->Tool() != PlotTool::None;
    switch (e.type()) {
      case QEvent::MouseButtonPress:
        if (tool) {
          MousePress(e);
        } else if (!MousePress3D(e)) {
          return false;
        }
        break;
      case QEvent::MouseMove:
        if (!tool && !form.MoveText && !form.MoveObject) return false;
        MouseMove(e);
        break;
      case QEvent::MouseButtonRelease:
        if (tool) {
          MouseRelease(e);
        } else {
          MouseRelease3D(e);
        }
        break;
      default: return false;
    }
    pane3d_->Changed();
    return true;
  };
  pane3d_->Viewer()->PaintOver = [this](QPainter& p) { PaintMouseOverlays(p); };
}

bool TPlotForm::Is3DShown() const { return pane3d_ != nullptr && !pane3d_->isHidden(); }

// A copy of the shown view is what the screen shows, turned or not.
QImage TPlotForm::Shown3DViewImage(MultiplePlotRec& plot) const {
  const PlotFormRec& form = plots_;
  if (!Is3DShown() || !form.Panel3D || form.Panel3D->Plot != &plot) return {};
  const QWidget* viewer = pane3d_->Viewer();
  if (viewer->size().isEmpty()) return {};
  return Plot3DViewImage(plot, *form.Panel3D, viewer->width(), viewer->height());
}

void TPlotForm::Apply3DView() {
  PlotFormRec& form = plots_;
  const bool shown = form.Panel3D && form.Panel3D->Plot != nullptr;
  scroll_->setVisible(!shown);
  pane3d_->setVisible(shown);
  if (!shown) return;
  // The panel shows with the tool bar.
  pane3d_->Panel()->setVisible(form.Shown.PlotWInfo.ShowToolBar);
  // A tab change loads the size the plot was saved with; the view on the
  // screen keeps its own, and pictures copied from it take that one.
  const QWidget* viewer = pane3d_->Viewer();
  if (viewer->width() > 0 && viewer->height() > 0) {
    Panel3DState(plots_).ViewWidth = viewer->width();
    Panel3DState(plots_).ViewHeight = viewer->height();
  }
  pane3d_->Sync();
  pane3d_->Changed();
}

void TPlotForm::Zoom3D(bool up) {
  Panel3DState(plots_).ZoomKey(up);
  pane3d_->Changed();
}

bool TPlotForm::Keys3D(const QKeyEvent& event, bool down) {
  if (!Is3DShown()) return false;
  Plot3DPanelModel& m = Panel3DState(plots_);
  PlotFormRec& form = plots_;
  if (!down) {
    const bool ctrl = event.key() == Qt::Key_Control;
    if ((m.doing3DCoordinates && event.key() == Qt::Key_Shift) || ctrl) {
      m.doing3DCoordinates = false;
      SetCaption(Text(form.SaveCaption));
    }
    return false;
  }
  const Qt::KeyboardModifiers mods = event.modifiers();
  const bool both = (mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier);
  if (!both || cross_hairs_btn_->isChecked() || !m.c.XGridCB || !m.c.YGridCB) return false;
  if (!m.doing3DCoordinates) form.SaveCaption = windowTitle().toStdString();
  m.doing3DCoordinates = true;
  SetCaption(Text(m.do3DCoordinates()));
  return true;
}

void TPlotForm::Print3DPlotPart(PrintJobState& job, MultiplePlotRec& plot) {
  const std::unique_ptr<Plot3DPanelModel> m = Plot3DModelOf(plot);
  const int width = std::max(m->ViewWidth, 1);
  const int height = std::max(m->ViewHeight, 1);
  const std::vector<std::uint8_t> png = Plot3DPngBytes(Plot3DSceneImage(*m, width, height));
  auto* qt_device = dynamic_cast<QtPrintDevice*>(job.PrintCanvas);
  const QtPlotTextMetrics metrics(qt_device != nullptr ? &qt_device->Printer() : nullptr);
  JobPlotPainter job_painter;
  if (qt_device != nullptr) {
    QPainter& painter = qt_device->Painter();
    struct QtPainter : PlotPagePainter {
      explicit QtPainter(QPainter& p) : p_(p) {}
      void Paint(std::span<const DisplayItem> items) override {
        p_.save();
        PlotPainter(p_, /*raster_target=*/false).Replay(items);
        p_.restore();
      }
      QPainter& p_;
    } qt_painter(painter);
    (void)PrintPlot3D(plot, *m, job, metrics, qt_painter, png, width, height, logicalDpiX());
    return;
  }
  (void)PrintPlot3D(plot, *m, job, metrics, job_painter, png, width, height, logicalDpiX());
}

}  // namespace kyv

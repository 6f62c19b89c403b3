// TPlotFormAnimate.cpp - the Plot window's animation: the floating panel
// (start, pause, stop, loop, close), the player's waits run in an event
// loop on the shared area's clock, frames written as pictures, and the
// red dots of the run a table calculation has reached.
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "core/model/SettingsArea.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotRunMarks.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {

// The wait between frames lets events run in slices of this length.
static constexpr int kWaitSliceMs = 10;
// JPEG quality of frame pictures.
static constexpr int kPlotFormAnimateFrameJpegQuality = 99;

static QToolButton* PanelButton(QFrame* panel, const char* name,
                                const char* hint) {
  auto* b = new QToolButton(panel);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(QString::fromLatin1(hint));
  b->setCheckable(true);
  b->setAutoRaise(true);
  return b;
}

void TPlotForm::BuildAnimatePanel() {
  animate_panel_ = new QFrame(scroll_->widget());
  animate_panel_->setObjectName(QStringLiteral("AnimatePanel"));
  animate_panel_->setFrameShape(QFrame::Panel);
  animate_panel_->setFrameShadow(QFrame::Raised);
  animate_panel_->setAutoFillBackground(true);
  auto* panel = new QHBoxLayout(animate_panel_);
  panel->setContentsMargins(2, 6, 2, 2);
  panel->setSpacing(1);
  QToolButton* start =
      PanelButton(animate_panel_, "StartAnimationB", "Start animation");
  start->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  QToolButton* pause =
      PanelButton(animate_panel_, "PauseAnimationB", "Pause animation");
  pause->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
  QToolButton* stop =
      PanelButton(animate_panel_, "StopAnimationB", "Stop animation");
  stop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
  QToolButton* loop = PanelButton(animate_panel_, "LoopB", "Loop");
  loop->setText(QStringLiteral("Loop"));
  auto* close = new QToolButton(animate_panel_);
  close->setObjectName(QStringLiteral("AnimateX"));
  close->setText(QStringLiteral("x"));
  close->setAutoRaise(true);
  for (QToolButton* b : {start, pause, stop, loop, close}) panel->addWidget(b);
  panel->setAlignment(close, Qt::AlignTop);
  connect(start, &QToolButton::clicked, this, [this] { StartAnimationBClick(); });
  connect(pause, &QToolButton::clicked, this, [this] { PauseAnimationBClick(); });
  connect(stop, &QToolButton::clicked, this, [this] { StopAnimationBClick(); });
  connect(loop, &QToolButton::clicked, this, [this] { LoopBClick(); });
  connect(close, &QToolButton::clicked, this, [this] { AnimateXClick(); });
  animate_panel_->adjustSize();
  animate_panel_->hide();
}

void TPlotForm::ShowAnimateButtons() {
  animate_.LoopDown = plots_.Shown.PlotWInfo.Animate == 2;
  const auto set = [this](const char* name, bool down) {
    if (auto* b = animate_panel_->findChild<QToolButton*>(
            QString::fromLatin1(name)))
      b->setChecked(down);
  };
  set("StartAnimationB", animate_.StartDown);
  set("PauseAnimationB", animate_.PauseDown);
  set("StopAnimationB", animate_.StopDown);
  set("LoopB", animate_.LoopDown);
}

void TPlotForm::StartAnimationBClick() {
  if (plots_.doingAnimation) {
    ShowAnimateButtons();  // already playing: the buttons stay as they are
    return;
  }
  animate_.StartDown = true;
  animate_.PauseDown = false;
  animate_.StopDown = false;
  ShowAnimateButtons();
  (void)Animate(/*toFile=*/false, std::string(), std::string());
}

void TPlotForm::PauseAnimationBClick() {
  const bool down = animate_panel_
                        ->findChild<QToolButton*>(
                            QStringLiteral("PauseAnimationB"))
                        ->isChecked();
  const bool resume = kyv::PauseAnimationBClick(animate_, down);
  ShowAnimateButtons();
  // Released while nothing plays: as if start were pressed.
  if (resume && !plots_.doingAnimation) StartAnimationBClick();
}

void TPlotForm::StopAnimationBClick() {
  kyv::StopAnimationBClick(plots_, animate_);
  ShowAnimateButtons();
}

void TPlotForm::LoopBClick() {
  PlotFormRec& form = plots_;
  if (form.PlotList.empty()) return;
  kyv::LoopBClick(form, animate_);
  ShowAnimateButtons();
}

void TPlotForm::AnimateXClick() {
  PlotFormRec& form = plots_;
  kyv::AnimateXClick(form, animate_);
  animate_panel_->hide();
  ShowAnimateButtons();
  ReportLiveFacts();
  StoreShownPlot(form, form.CurrentPlot);
  if (MarkChanged) MarkChanged();
}

// The picture writer's code of a frame's extension.
static int FrameFormatCode(const std::string& ext) {
  if (ext == ".jpg") return 2;
  if (ext == ".bmp") return 1;
  if (ext == ".gif") return 5;
  if (ext == ".tif") return 4;
  return 3;  // by the name's extension
}

int TPlotForm::Animate(bool toFile, const std::string& E,
                       const std::string& FileName) {
  PlotFormRec& form = plots_;
  QPointer<TPlotForm> self(this);
  AnimationLinks links;
  links.Draw = [self] {
    if (self) self->scroll_->widget()->repaint();
  };
  links.WriteFrame = [self](const std::string& file, const std::string& ext) {
    if (!self) return false;
    std::error_code ec;
    std::filesystem::remove(file, ec);
    (void)self->CopyToClip(FrameFormatCode(ext), file,
                           kPlotFormAnimateFrameJpegQuality, -1, -1);
    return std::filesystem::exists(file, ec);
  };
  // The plots outlive the window.
  links.ProcessEvents = [self, &form] {
    QEventLoop loop;
    QTimer::singleShot(kWaitSliceMs, &loop, &QEventLoop::quit);
    loop.exec();
    // The window went: the run ends.
    if (!self) form.doingAnimation = false;
  };
  links.PauseDown = [self] { return self && self->animate_.PauseDown; };
  links.Finished = [self] {
    if (!self) return;
    self->animate_.StartDown = false;
    self->animate_.PauseDown = false;
    self->animate_.StopDown = true;
    self->ShowAnimateButtons();
    self->scroll_->widget()->update();
  };
  return kyv::Animate(form, toFile, E, FileName, links);
}

void TPlotForm::PaintRunMarks(QPainter& painter) {
  if (run_marks_.empty()) return;
  PlotPainter(painter, /*raster_target=*/true).Replay(run_marks_);
  // The next repaint removes them.
  run_marks_.clear();
}

void TPlotForm::InstallAnimateHooks() {
  PlotHooks().ShowRunMarks = [this](std::int32_t run) {
    if (!IsVisible) return;
    const QtPlotTextMetrics metrics(scroll_->widget());
    PlotCanvas canvas(metrics);
    PlotOutputContext out = ScreenPlotOutput(SettingsState().FormatInfo);
    // The view lies under the tab row: nothing above the plot.
    run_marks_.clear();
    if (DrawRunMarks(canvas, out, plots_, run, 0) > 0)
      run_marks_ = canvas.TakeItems();
    scroll_->widget()->repaint();
  };
}

void TPlotForm::RemoveAnimateHooks() { PlotHooks().ShowRunMarks = nullptr; }

}  // namespace kyv

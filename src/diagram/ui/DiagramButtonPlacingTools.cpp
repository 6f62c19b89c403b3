// DiagramButtonPlacingTools.cpp - the tool bar's speed buttons that place
// a new calculate, print or movie button on the window.
#include <QAbstractScrollArea>
#include <QToolButton>

#include "diagram/DiagramButtonPlacing.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/ui/DiagramAnimationBarView.h"
#include "diagram/ui/TCalcStartBtnDlg.h"
#include "diagram/ui/TDiagAVIDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

PlacingWindow TDiagramForm::Placing() const {
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  const QWidget* port = Canvas()->viewport();
  return PlacingWindow{window_no_, port->width(), port->height(), w.Scroll};
}

void TDiagramForm::ConnectPlacingButton(QToolButton* b) {
  const QString name = b->objectName();
  if (name == QLatin1String("MakeCalcButton"))
    connect(b, &QToolButton::clicked, this, [this] { MakeCalcButtonClick(); });
  else if (name == QLatin1String("MakePrintButton"))
    connect(b, &QToolButton::clicked, this, [this] { MakePrintButtonClick(); });
  else if (name == QLatin1String("MovieButton"))
    connect(b, &QToolButton::clicked, this, [this] { MovieButtonClick(); });
}

void TDiagramForm::MakeCalcButtonClick() {
  const QtPlotTextMetrics metrics(Canvas()->viewport());
  (void)MakeCalcButton(Placing(), metrics, [this] {
    if (AskSelectType) return AskSelectType();
    TCalcStartBtnDlg dialog(this);
    dialog.exec();
    return dialog.Answer();
  });
  // The answer may have shown the animation bar.
  if (animation_bar_) animation_bar_->Sync();
  InvalidateAllWindows();
}

void TDiagramForm::MakePrintButtonClick() {
  const QtPlotTextMetrics metrics(Canvas()->viewport());
  (void)MakePrintButton(Placing(), metrics);
  InvalidateAllWindows();
}

void TDiagramForm::MovieButtonClick() {
  const TPlotButton* b = MakeMovieButton(Placing(), [this](AVIDlgModel& m) {
    TDiagAVIDlg dialog(this, m, /*existing=*/false);
    if (dialog.exec() != QDialog::Accepted) return false;
    m = dialog.Fields();
    return true;
  });
  UnselectAll(mouse_.Selection());
  if (b != nullptr) StepMovies();
  InvalidateAllWindows();
}

}  // namespace kyv

// CalcButtonWindows.cpp - the main window under a Diagram calculate button.
#include "app/ui/CalcButtonWindows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include "analysis/SolveTable.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/errors/RunPolicies.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/DiagramAnimationBarView.h"
#include "diagram/ui/TDiagramForm.h"
#include "core/model/WindowLinksArea.h"
#include "macros/ui/DesktopMacroHost.h"
#include "tables/ui/TTableForm.h"

namespace kyv {

// The main Diagram window's animation bar while it is shown.
static DiagramAnimationBarView* ShownAnimationBar(MainWindow& w) {
  // The cast gives null both for an empty slot and for a window of another type, so the one null
  // test below covers both.
  auto* diagram =
      dynamic_cast<TDiagramForm*>(w.WindowSlots().At(kSlotDiagram));
  if (diagram == nullptr || diagram->AnimationBar() == nullptr ||
      !DiagramFormState().AnimationBar.Visible)
    return nullptr;
  return diagram->AnimationBar();
}

// A calculate button's Solve animates while the bar is shown.
void CalcButtonWindows::Solve() {
  DiagramAnimationBarView* bar = ShownAnimationBar(w_);
  // While an animation already runs, a further press takes the plain solve and does not start a
  // second one.
  if (bar == nullptr || AnimationRuns()) {
    w_.OnSolve();
    return;
  }
  // The solve is handed over as a callback, because the bar supplies the animation that
  // SolveAnimated needs.
  bar->RunAnimated(
      [this](const CalcAnimation& animation) { w_.SolveAnimated(animation); });
}

// Without a shown bar the request is left as it came.
void CalcButtonWindows::AnimateTableRun(SolveTableRequest& request) {
  if (DiagramAnimationBarView* bar = ShownAnimationBar(w_))
    bar->AnimateTableRequest(request);
}
void CalcButtonWindows::SolveTable() { w_.OnSolveTable(); }
void CalcButtonWindows::MinMax() { w_.OnMinMax(); }
void CalcButtonWindows::MinMaxTable() { w_.OnMinMaxTable(); }
void CalcButtonWindows::UncertaintyPropagation() {
  w_.OnUncertaintyPropagation();
}
void CalcButtonWindows::UncertaintyPropagationTable() {
  w_.OnUncertaintyPropagationTable();
}

// A cell being typed into is committed as leaving it does: the grid
// takes the focus from its editor.
bool CalcButtonWindows::CommitTableEdit() {
  auto* form =
      dynamic_cast<TTableForm*>(w_.WindowSlots().At(kSlotParametric));
  // No table window means no pending edit, which counts as committed.
  if (form == nullptr || form->Grid == nullptr) return true;
  QWidget* focus = QApplication::focusWidget();
  // A cell editor is a child of the grid's viewport. Focus anywhere else is left alone, so the
  // grid does not take it from another window.
  if (focus != nullptr && form->Grid->viewport()->isAncestorOf(focus))
    form->Grid->setFocus();
  return true;
}

void CalcButtonWindows::CloseFormattedEquations() {
  if (DocumentWindow* f = w_.WindowSlots().At(kSlotFormatted)) f->Hide();
}

void CalcButtonWindows::AfterTableRun() {
  // The bar is looked up afresh, so one hidden since the run began is not told of its end.
  if (DiagramAnimationBarView* bar = ShownAnimationBar(w_))
    bar->TableRunEnded();
  auto* form =
      dynamic_cast<TTableForm*>(w_.WindowSlots().At(kSlotParametric));
  // The cells are painted on the viewport, so that is the widget to repaint.
  if (form != nullptr && form->Grid != nullptr)
    form->Grid->viewport()->update();
}

void CalcButtonWindows::RunAfterCalcMacro() {
  RunDocumentMacroLinesInDesktop(w_);
}

void CalcButtonWindows::RememberActiveWindow() {
  // Held in a QPointer, which turns null if the window is destroyed before RestoreActiveWindow; it
  // is also null when no window was active.
  active_ = w_.MdiArea()->activeSubWindow();
}

bool CalcButtonWindows::ResidualsActive() const {
  const QMdiSubWindow* now = w_.MdiArea()->activeSubWindow();
  const DocumentWindow* residuals = w_.WindowSlots().At(kSlotResiduals);
  // The MDI area reports its frame window, while the slot holds the form inside it, so the frame's
  // widget is compared.
  return now != nullptr && residuals != nullptr && now->widget() == residuals;
}

void CalcButtonWindows::RestoreActiveWindow() {
  if (QMdiSubWindow* back = active_.data()) {
    w_.MdiArea()->setActiveSubWindow(back);
    if (QWidget* form = back->widget()) form->update();
  }
  // The show and hide lists come after the reactivation; the other way round, the restored window
  // would take the front from one the lists bring forward.
  w_.CheckShowWindow();
  w_.CheckHideWindow();
}

void PressCalcButton(MainWindow& w, const CalcButtonPress& press) {
  // The host lives for this one press, and the remembered window with it.
  CalcButtonWindows host(w);
  doCalcButtonSolve(press, host);
}

}  // namespace kyv

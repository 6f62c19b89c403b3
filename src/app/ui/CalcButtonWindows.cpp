// CalcButtonWindows.cpp - the main window under a Diagram calculate button.
#include "app/ui/CalcButtonWindows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/model/WindowLinksArea.h"
#include "macros/ui/DesktopMacroHost.h"
#include "tables/ui/TTableForm.h"

namespace kyv {

void CalcButtonWindows::Solve() { w_.OnSolve(); }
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
  if (form == nullptr || form->Grid == nullptr) return true;
  QWidget* focus = QApplication::focusWidget();
  if (focus != nullptr && form->Grid->viewport()->isAncestorOf(focus))
    form->Grid->setFocus();
  return true;
}

void CalcButtonWindows::CloseFormattedEquations() {
  if (DocumentWindow* f = w_.WindowSlots().At(kSlotFormatted)) f->Hide();
}

void CalcButtonWindows::AfterTableRun() {
  auto* form =
      dynamic_cast<TTableForm*>(w_.WindowSlots().At(kSlotParametric));
  if (form != nullptr && form->Grid != nullptr)
    form->Grid->viewport()->update();
}

void CalcButtonWindows::RunAfterCalcMacro() {
  RunDocumentMacroLinesInDesktop(w_);
}

void CalcButtonWindows::RememberActiveWindow() {
  active_ = w_.MdiArea()->activeSubWindow();
}

bool CalcButtonWindows::ResidualsActive() const {
  const QMdiSubWindow* now = w_.MdiArea()->activeSubWindow();
  const DocumentWindow* residuals = w_.WindowSlots().At(kSlotResiduals);
  return now != nullptr && residuals != nullptr && now->widget() == residuals;
}

void CalcButtonWindows::RestoreActiveWindow() {
  if (QMdiSubWindow* back = active_.data()) {
    w_.MdiArea()->setActiveSubWindow(back);
    if (QWidget* form = back->widget()) form->update();
  }
  w_.CheckShowWindow();
  w_.CheckHideWindow();
}

void PressCalcButton(MainWindow& w, const CalcButtonPress& press) {
  CalcButtonWindows host(w);
  doCalcButtonSolve(press, host);
}

}  // namespace kyv

// CalcButtonWindows.h - the main window as the host of a Diagram calculate
// button: its menu commands, the table window's pending edit, the window
// active before the press brought back.
#pragma once

#include <QPointer>

#include "app/CalcButtonCommand.h"

class QMdiSubWindow;

namespace kyv {

class MainWindow;

class CalcButtonWindows final : public CalcButtonHost {
 public:
  explicit CalcButtonWindows(MainWindow& w) : w_(w) {}

  void Solve() override;
  void SolveTable() override;
  void MinMax() override;
  void MinMaxTable() override;
  void UncertaintyPropagation() override;
  void UncertaintyPropagationTable() override;
  bool CommitTableEdit() override;
  void CloseFormattedEquations() override;
  void AfterTableRun() override;
  void RunAfterCalcMacro() override;
  void RememberActiveWindow() override;
  bool ResidualsActive() const override;
  void RestoreActiveWindow() override;
  void AnimateTableRun(SolveTableRequest& request) override;

 private:
  MainWindow& w_;
  QPointer<QMdiSubWindow> active_;
};

// A calculate button of the Diagram window pressed in the desktop.
void PressCalcButton(MainWindow& w, const CalcButtonPress& press);

}  // namespace kyv

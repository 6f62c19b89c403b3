// TKYV_D.h - the main window: an MDI area holding the document windows by
// slot, the Solve command, the show and hide lists after a calculation,
// the placement file and the orderly shut-down. Until the Equations and
// Solution windows of their own exist, slot 1 is a plain editor over the
// equation text and slot 2 shows the solution text.
#pragma once

#include "app/MainWindowPlacement.h"
#include "app/WindowSlotRegistry.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>

class QMdiArea;
class QPlainTextEdit;

namespace kyv {

class TGForm;

class TKYV_D : public QMainWindow {
 public:
  explicit TKYV_D(QWidget* parent = nullptr);
  ~TKYV_D() override;

  // Creates the Equations and Solution windows, hidden, in slots 1 and 2.
  void CreateDocumentWindows();

  WindowSlotRegistry<TGForm>& WindowSlots() { return slots_; }
  QMdiArea* MdiArea() const { return mdi_; }
  QPlainTextEdit* EquationsEditor() const { return editor_; }
  QPlainTextEdit* SolutionText() const { return solution_; }

  // Sizes the Equations window to the client area less room for the
  // scroll bars.
  void FitEquationsWindow();
  // Puts `text` (Windows-1252) into the Equations window as an unchanged
  // document.
  void SetEquationsText(const std::string& text);
  // Compiles the equations when they are not compiled yet.
  void CompileOnOpen();

  // Calculate > Solve (F2).
  void Solve1Click();
  // The show and hide lists of the last calculation.
  void CheckShowWindow();
  void CheckHideWindow();
  // Windows > Equations and Windows > Solution.
  void Equations1Click();
  void Solution1Click();
  // Docks every floating window of slots 1 to 12.
  void DockAllWindows();

  // File > Exit and the common shut-down path.
  void Exit1Click();
  bool DidMenuExit() const { return did_menu_exit_; }

  // Applies a read KYV.ini placement, clamped to the screen that holds it.
  void ApplyPlacement(const PlacementRec& placement);
  PlacementRec CurrentPlacement() const;

  // The save question before the document is given up: true when the
  // user saved, discarded or had nothing to save. Until the document
  // commands exist nothing asks.
  std::function<bool()> CanClear = [] { return true; };
  // Whether the settings folder may be written.
  bool SettingsWritable = true;
  bool StartHidden = false;

  // The warnings dialog of slot 15 and when it last closed.
  QDialog* WarningsDialog() const { return warnings_; }
  std::uint32_t WarningsClosedTick = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void ShowWarningsDialog();
  void ShowSolution();
  void FormDestroy();

  QMdiArea* mdi_ = nullptr;
  WindowSlotRegistry<TGForm> slots_;
  QPlainTextEdit* editor_ = nullptr;
  QPlainTextEdit* solution_ = nullptr;
  QPointer<QDialog> warnings_;
  bool did_menu_exit_ = false;
  bool destroyed_ = false;
};

}  // namespace kyv

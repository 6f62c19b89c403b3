// TKYV_D.h - the main window: an MDI area holding the document windows by
// slot, the calculation and document commands, the show and hide lists
// after a calculation, the recent-file list, the auto-save timer, the
// placement file and the orderly shut-down. Until the Equations and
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
#include <string>

class QAction;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QTimer;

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
  // Calculate > Check/Format, Check Units, Update Guesses, Reset Guesses
  // and Reset Limits.
  void CheckFormat1Click();
  void CheckUnitsClick();
  void UpdateGuesses1Click();
  void ResetGuesses1Click();
  void ResetLimits1Click();

  // File > New, Open, Save, Save As and Merge.
  void New1Click();
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  void Merge1Click();
  // Reads `file_name` with the compile and the unit-check mark that follow
  // an open; false when it could not be read. Ctrl held skips the compile.
  bool OpenFileName(const std::string& file_name, bool ctrl_held = false);
  // The recent-file item for entry `index` of RecentFiles.
  void OpenFileItem(int index);
  // Rebuilds the recent-file items of the File menu.
  void FixFileNameList();
  QMenu* FileMenu() const { return file_menu_; }
  QAction* SaveAction() const { return save_action_; }
  // The document has changes to save.
  void MarkChanged();
  // The caption for the document `file_name`.
  void setCaption(const std::string& file_name);
  // The title the task bar shows for the document.
  const QString& ApplicationTitle() const { return application_title_; }

  // One tick of the auto-save timer; `dialog_active` says whether a modal
  // dialog is open (the program's own modal widget by default).
  void AutoSaveTimerTimer();
  QTimer* AutoSaveTimer() const { return auto_save_timer_; }
  // Asks for a name for an untitled document before it can be
  // auto-saved; true for "Save File As...", false for "Disable Autosave".
  // The auto-save dialog by default.
  std::function<bool()> AskAutoSaveName;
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
  // user saved, discarded or had nothing to save.
  std::function<bool()> CanClear;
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
  void CreateFileMenu();
  void CreateCalculateMenu();
  void ShowWarningsDialog();
  bool SaveAs(bool& cancelled);
  void AfterOpen(bool ctrl_held);
  void ShowEquationsText();
  void SetApplicationTitle(const QString& title);
  bool HasActiveDialog() const;
  void ShowSolution();
  void FormDestroy();

  QMdiArea* mdi_ = nullptr;
  WindowSlotRegistry<TGForm> slots_;
  QPlainTextEdit* editor_ = nullptr;
  QPlainTextEdit* solution_ = nullptr;
  QPointer<QDialog> warnings_;
  QMenu* file_menu_ = nullptr;
  QAction* save_action_ = nullptr;
  int fixed_file_items_ = 0;  // File menu items before the recent files
  QTimer* auto_save_timer_ = nullptr;
  QString application_title_;
  bool compatible_chosen_ = false;  // the last Save As chose that type
  bool loading_text_ = false;       // the editor takes a document's text
  bool did_menu_exit_ = false;
  bool destroyed_ = false;
};

}  // namespace kyv

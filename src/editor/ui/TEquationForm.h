// TEquationForm.h - the Equations window: the main editor and, behind a
// splitter, an upper pane viewing the same document (closed at creation,
// absent in a distributable program); the status bar of ten panels with
// its switches and the Complex panel; the context menu; find and replace;
// clipboard, comments, highlights, Variable Info, Units List, links and
// protection by password. Closing the window only hides it.
#pragma once

#include "app/ui/DocumentWindow.h"
#include "core/dialogs/ReplaceModel.h"
#include "editor/EquationCommands.h"
#include "editor/EquationEditor.h"
#include "editor/EquationLinks.h"
#include "editor/UndoRing.h"

#include <QPoint>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QSplitter;
class QUrl;

namespace kyv {

class TOwnerDrawMemo;

class TEquationForm : public DocumentWindow, private ReplaceTarget {
 public:
  explicit TEquationForm(QMdiArea* area);
  ~TEquationForm() override;

  TOwnerDrawMemo* Editor = nullptr;
  TOwnerDrawMemo* Editor2 = nullptr;  // null in a distributable program
  QSplitter* Splitter = nullptr;      // null in a distributable program
  QWidget* StatusBar = nullptr;
  QMenu* ContextMenu = nullptr;
  bool StatusOn = true;
  TabStopsRec TabStops;
  QPoint PopupClickPt;

  EquationEditorModel& Model() { return model_; }
  UndoRing& Ring() { return ring_; }
  // The panel texts as shown (panel 8 is drawn).
  QString PanelText(int panel) const;
  // Context-menu item `index` in menu order.
  QAction* MenuItem(int index) const;
  // Switches the context-menu items on that can act now (the menu does
  // so as it opens).
  void EnableMenuItems();

  // The editor that has the focus among the panes (Editor when none).
  TOwnerDrawMemo* theEditor() const;
  TOwnerDrawMemo* theCurrentEditor() const { return theEditor(); }

  // Shows the shared text anew after a document was read or reset:
  // formats, protection and an unchanged document.
  void LoadDocumentText();
  void Undo();
  void Redo();
  void SetFontInfo();
  void HideSolution();
  void MakeReadOnly();
  void RestartUndo() { ring_.RestartUndo(); }
  // Shows edits others made on the model (renamed variables), the caret
  // at `caret` without a selection.
  void ShowTextEdit(std::int32_t caret);
  void SetSelection(std::int32_t Start, std::int32_t Stop);
  // Shows what a compile or an error report asked of the editor: the
  // colours of comments, directives and skipped lines, and the statement
  // in error selected and scrolled to.
  void ApplyEditorEffects(const std::vector<EditorEffect>& effects);

  void CommentInBraces();
  void CommentInQuotes();
  void DeleteSelection();
  void CutSelection();
  void CopySelection();
  void PasteText();
  // Inserts `text` at the caret of the editor in use, one undo step.
  void InsertAtCaret(const std::string& text);
  void PasteOverSelection();
  void OpenVariableInfo();
  void EnterUnitsAtCursor();
  void HighlightSelection();
  void ProtectItClick();
  // Prints the selection of the pane in front in a print job of its own
  // on SelectionPrinter's printer.
  void PrintSelectedText();
  // Prints the whole text into the running print job (the caller begins
  // and ends it), as shown in the window or formatted by the preferences;
  // the job's line is left where the next window continues.
  void Print(bool line_numbers);
  // A click on the status bar at `x` (bar coordinates).
  void StatusBarClick(int x);
  void RichEditUrlClick(TOwnerDrawMemo* Sender, const std::string& URL);

  // DocumentWindow.
  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  ReplaceTarget* SearchTarget() override { return this; }
  void GoToBookmark(std::int32_t line) override;
  void doHilite(std::int32_t colour) override;

 protected:
  // Notes which pane had the focus last.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:
  // What the window asks of the program; each may be empty.
  // The highlight colour chosen, from `initial` (0x00BBGGRR); the
  // dialog's colour also when the user cancels. A colour dialog by default.
  std::function<std::int32_t(std::int32_t initial)> ChooseColour;
  // The units chosen in the units dialog; nullopt on Cancel.
  std::function<std::optional<std::string>()> ChooseUnits;
  // The format dialog of a variable or parameter found by Variable Info.
  std::function<void(const VariableInfoHit&)> ShowVariableInfo;
  // The main window's Variable Information, Unit System and Calculator
  // commands, a calculation command of a link, and the windows a link
  // may show (slot, 1-based plot tab or 0).
  std::function<void()> VariableInformationCommand;
  std::function<void()> UnitSystemCommand;
  std::function<void()> CalculatorCommand;
  std::function<void(LinkCommand)> RunCommand;
  std::function<LinkWindowsRec()> DescribeWindows;
  std::function<void(int slot, int plot_tab)> ShowWindowSlot;
  // Opens a link outside the program (the desktop's handler by default).
  std::function<void(const QUrl&)> OpenUrl;
  // Hides the result windows of a stale solution.
  std::function<void()> HideSolutionWindows;
  // The printer Print Selection prints on; none (and a message) when empty
  // or null.
  std::function<QPrinter*()> SelectionPrinter;

 private:
  // ReplaceTarget.
  std::int32_t SelStart() const override;
  std::int32_t SelLength() const override;
  void SetSelStart(std::int32_t pos) override;
  bool Find(const std::string& text, std::uint32_t options) override;
  void Replace(const ReplaceModel& dialog) override;
  void Repaint() override;

  void BuildEditors();
  void BuildStatusBar();
  void BuildMenu();
  void SetupEditor(TOwnerDrawMemo* memo, int tag);
  void SetStatusBar(const EditorStatusRec& r);
  void ToggleComment(char open, char close);
  // Shows an edit made on the model in `memo` and both panes.
  void ShowModelEdit(TOwnerDrawMemo* memo);
  bool Editable() const;
  // The selection of `memo` as start and length.
  static void Selection(const TOwnerDrawMemo* memo, std::int32_t& start,
                        std::int32_t& length);
  void ApplyTabStopsTo(TabStopsChange change);
  void ResetForDocument();
  bool OtherLinkAllowed(const std::string& link);

  EquationEditorModel model_;
  UndoRing ring_;
  std::array<QLabel*, kEquationStatusPanels> panels_{};
  std::int32_t colour_;  // the colour dialog's colour
  bool did_hide_ = false;
  bool loading_ = false;
  int link_answer_ = 0;
  int active_tag_ = 1;  // the pane that had the focus last  // the document's answer to opening other links
};

}  // namespace kyv

// FormattedEquationsWindow.h - the Formatted Equations window: the compiled
// equations typeset on one long page in a scroll area, laid out when what
// it shows changes and painted from the cached display list; keys, wheel,
// the popup menu with its display settings and bookmarks, the jump into
// the Equations window, the unit-check view of one equation and printing;
// items selected by clicks and moved by drags, Select All and the copy as
// pictures. Closing the window only hides it.
#pragma once

#include "app/ui/DocumentWindow.h"
#include "typeset/FormattedPage.h"
#include "typeset/MathTypeExport.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>

class QAbstractScrollArea;
class QAction;
class QMenu;

namespace kyv {

class FormattedView;
class QtTextMetrics;
class QtTypesetMetrics;
struct BlockRec;
struct EquationRec;

class FormattedEquationsWindow : public DocumentWindow {
 public:
  explicit FormattedEquationsWindow(QMdiArea* area);
  ~FormattedEquationsWindow() override;

  QMenu* PopupMenu = nullptr;
  QAction* JumpToEquationsItem = nullptr;
  QAction* ShowCommentsItem = nullptr;
  QAction* ShowConstantUnitsItem = nullptr;
  QAction* ShowVariableUnitsItem = nullptr;
  QAction* CopyPictureItem = nullptr;
  QAction* CopyLatexItem = nullptr;
  QAction* CopyMathTypeItem = nullptr;

  // After the next paint, scroll to the equation at the Equations
  // window's caret.
  bool JumptoEqn = false;

  // What the window asks of the main window.
  std::function<std::int32_t()> EquationsCaret;
  // Brings the Equations window forward with [start, stop) selected; a
  // negative start selects nothing.
  std::function<void(std::int32_t start, std::int32_t stop)> ShowEquations;
  // Applies the effects an error report left (select, show).
  std::function<void()> ApplyEffects;

  FormattedPage& Page() { return *page_; }
  QAbstractScrollArea* ScrollArea() const;
  QWidget* Viewport() const;

  // Shows the window from the Windows menu: leaves the unit-check view,
  // jumps to the caret's equation.
  void ShowFromMenu();
  // The unit-check view of `eqn` (routine `func_no`, block `block`) in a
  // small window at `place` (main-window client coordinates).
  void OpenUnitCheckView(EquationRec* eqn, std::int32_t func_no,
                         BlockRec* block, const QRect& place);
  // Leaves the unit-check view: settings, block and the window's place as
  // they were.
  void UndoUnitCheckEqns();
  // Lays the page out anew at the next paint.
  void Invalidate();
  void doJumptoFMTEquation();
  // Item 0: the equation at `at` (viewport point) in the Equations window.
  void doJumptoEquation(const QPoint& at);
  // Draws the page into the running print job.
  void Print();

  // Edit > Select All: every equation, header and footer of the page.
  void SelectAll();
  // The selected items onto the clipboard at once: text/html with each
  // equation's picture inline and the headers' and footers' texts in page
  // order, and image/png when one picture is copied. Nothing stays
  // selected.
  void CopytoClip();
  // The popup's "Copy as KYV picture"; with Shift and Ctrl held it reads
  // the editor's text-encoded equation data on the clipboard back as byte
  // values.
  void CopyPicture();
  // The selection's LaTeX onto the clipboard as text.
  void CopySelectionAsLatex();
  // Each selected equation handed to the outside equation editor: one
  // leaves its equation on the clipboard, several rich text holding them.
  void CopySelectionToMathType();
  // The editor the MathType copy talks to; none is found on this system.
  std::unique_ptr<MathTypeLink> MathType =
      std::make_unique<AbsentMathTypeLink>();
  // Tick of the window's last activation: presses of the next 100 ms do
  // nothing.
  std::uint32_t ActivateTime = 0;

  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  void GoToBookmark(std::int32_t line) override;

  // Event handlers of the scroll area's viewport.
  void PaintView(QPainter& painter, const QRect& rect);
  bool KeyPress(int key, Qt::KeyboardModifiers modifiers);
  void Wheel(int delta);
  void ViewResized();
  void ContextMenu(const QPoint& pos);
  // Sets the popup's items up for a right press at `pos`.
  void PreparePopup(const QPoint& pos);
  void MouseDown(const QPoint& pos);
  void MouseMove(const QPoint& pos);
  void MouseUp(const QPoint& pos);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Layout();
  void SetRanges();
  QPoint Scroll() const;
  void FormClose();
  void ToggleOption(bool FormattedPageOptions::*option);
  void SyncOptionItems();

  FormattedView* view_ = nullptr;
  std::unique_ptr<QtTypesetMetrics> metrics_;
  std::unique_ptr<QtTextMetrics> paint_metrics_;
  std::unique_ptr<FormattedPage> page_;
  bool stale_ = true;
  int laid_width_ = -1;
  std::uint64_t laid_signature_ = 0;
  QElapsedTimer last_invalidate_;
  int last_scroll_position_ = -1;
  QRect saved_place_;  // of the window before the unit-check view
  std::uint64_t unit_check_signature_ = 0;  // the page when the view opened
  bool closing_ = false;
  bool active_ = false;
  EquationRec* jump_eqn_ = nullptr;  // item 0's equation
};

}  // namespace kyv

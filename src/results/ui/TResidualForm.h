// TResidualForm.h - the Residuals window: the residuals listing in a
// read-only text view, its line menu (jump to the equation, unit checks,
// copy), and a status line with the variables of the equation under the
// mouse.
#pragma once

#include <cstdint>
#include <functional>

#include "app/ui/DocumentWindow.h"
#include "core/dialogs/ReplaceModel.h"
#include "results/ResidualListing.h"

class QAction;
class QLabel;
class QMenu;
class QTextEdit;

namespace kyv {

class TResidualForm : public DocumentWindow, public ReplaceTarget {
 public:
  explicit TResidualForm(QMdiArea* area);
  ~TResidualForm() override;

  // Asked of the main window: apply G().EditorEffects; count the document
  // as changed.
  std::function<void()> ApplyEffects;
  std::function<void()> MarkChanged;

  // The run a table calculation stopped at when it offered this window; its
  // inputs are listed. Forgotten when the window closes.
  std::int32_t StoppedTableRun = 0;

  // Rebuilds the listing from the shared records and shows its top.
  void SetupDisplay();
  const ResidualListing& Listing() const { return listing_; }

  // The line menu's commands on the line last pressed.
  void JumptoEqns();
  void CheckUnits();
  // Yes to "Show Variable Information?": the Variable Information dialog,
  // modal, in units mode for the variables of `eqn` alone (message 467
  // instead when one is a module variable); after OK, with AutoCheckUnits
  // on and a real main program, every equation is checked again.
  void ShowEquationVarInfo(BlockRec& block, const EquationRec& eqn);
  void ToggleUnitChecking();
  void CopytoClip();
  // Print: the listing built for paper on the open print job; with
  // `equations_withheld` (a distributable program that withholds the
  // Equations window) only each line's first field.
  void Print(bool equations_withheld);

  // Presses the mouse on listing line `line` (0-based) at tick `ms`: a
  // second press within 200 ms jumps to the equation.
  void PressLine(int line, std::uint32_t ms);
  // The status line for listing line `line`; emptied off the listing.
  void ShowStatusFor(int line);

  // DocumentWindow
  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  ReplaceTarget* SearchTarget() override { return this; }

  // ReplaceTarget: the listing is read-only, so Replace does nothing.
  std::int32_t SelStart() const override;
  std::int32_t SelLength() const override;
  void SetSelStart(std::int32_t pos) override;
  bool Find(const std::string& text, std::uint32_t options) override;
  void Replace(const ReplaceModel&) override {}
  void Repaint() override;

  QTextEdit* ResDisplay = nullptr;
  QLabel* StatusMemo = nullptr;
  QMenu* LineMenu = nullptr;
  // The menu of the status line: "Show Units" / "Hide Units".
  QMenu* StatusPopUp = nullptr;
  bool ShowStatusBarUnits = true;
  // "AutoSize" of the status line's menu: the status bar grows with the
  // wrapped status text up to five lines; off, it shows the first line.
  // One setting for the program, on at start.
  QAction* AutosizeM = nullptr;
  static bool StatusAutoSize;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void FillDisplay();
  void SizeStatusBar();
  int LineAt(int viewport_y) const;
  void PopupAt(int line, const QPoint& global);
  void EmptyListing();

  ResidualListing listing_;
  EquationRec* popup_eqn_ = nullptr;
  const BlockRec* popup_block_ = nullptr;
  std::uint32_t last_press_ = 0;
  bool pressed_before_ = false;
  QAction* jump_ = nullptr;
  QAction* check_units_ = nullptr;
  QAction* unit_checking_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* show_units_ = nullptr;
  int status_line_ = -1;  // listing line the status line shows
};

}  // namespace kyv

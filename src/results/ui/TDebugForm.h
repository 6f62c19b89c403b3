// TDebugForm.h - the Debug window: paints the page of its mode (Debug,
// constrained variables, unit check, traceback) built anew at every paint,
// and turns clicks on its lines into the page's actions.
#pragma once

#include "app/ui/DocumentWindow.h"
#include "results/DebugReport.h"

#include <QFont>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QScrollArea;

namespace kyv {

class DebugCanvas;

class TDebugForm : public DocumentWindow {
 public:
  explicit TDebugForm(QMdiArea* area);

  // Shows `mode` of `inspected` (the main program when null) and brings
  // the window to the front; the click guard starts again.
  void Open(DebugMode mode, BlockRec* inspected);
  DebugMode Mode() const { return mode_; }

  // The page as last painted; clicks map to its lines only.
  const DebugPage& Page() const { return page_; }
  // Builds the page anew, as a paint does.
  void Rebuild();

  // A click at `pos` of the canvas, as the mouse gives it.
  void ClickAt(QPoint pos, bool right_button);

  void FillSnapshot(CommandSnapshot& s, bool front) const override;

  QWidget* Canvas() const;
  QPushButton* SolveButton() const { return solve_button_; }
  int LineHeight() const;
  int CharWidth() const;

  // The pop-up menus of an equation line: of the unit check, and of the
  // constrained page.
  QMenu* UnitCheckPopUp = nullptr;
  QMenu* ConstrainedPopup = nullptr;
  // The equation line clicked last, which the menus act on.
  const DebugClick& Clicked() const { return clicked_; }

  // What clicks and menus lead to; set by the main window.
  std::function<void(std::int32_t line, const std::string& name)> JumpToLine;
  std::function<void(const DebugClick&)> ShowVariableInfo;
  // Selects the equation's characters in the Equations window.
  std::function<void(const EquationRec&)> JumpToEquation;
  // The Variable Information dialog in its units mode, listing only the
  // variables of the clicked equation.
  std::function<void(BlockRec&, std::vector<std::int32_t> rows)>
      SetVariableUnits;
  std::function<void()> ShowComputationalFlow;
  // Told the window's place and size when it closes, which the next
  // instance takes.
  std::function<void(QRect)> Closed;
  // The user closed the unit-check page.
  std::function<void()> UnitCheckClosed;
  // The formatted unit-check view of `eqn` (routine `func_no`, block
  // `block`) at `place`, in the document area's coordinates.
  std::function<void(EquationRec* eqn, std::int32_t func_no,
                     BlockRec* block, QRect place)>
      ShowFormattedEqn;
  // Solves the main program's blocks before `bad_block`.
  std::function<void(std::int32_t bad_block)> SolveToBadBlock;

  // The face of screen font number `number`, sized by `size_number`.
  static QFont DebugFont(std::int32_t number, std::int32_t size_number);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class DebugCanvas;
  void PlaceSolveButton();
  void BuildMenus();
  void SetClickedEquationUnits();
  void StopCheckingEquationUnits();
  void ShowFormattedEquation();

  DebugMode mode_ = DebugMode::Debug;
  BlockRec* inspected_ = nullptr;
  DebugPage page_;
  std::uint32_t activate_time_ = 0;  // tick count of the last activation
  QScrollArea* scroll_ = nullptr;
  DebugCanvas* canvas_ = nullptr;
  QPushButton* solve_button_ = nullptr;
  DebugClick clicked_;
  int clicked_y_ = 0;  // the click's height in the visible part
};

}  // namespace kyv

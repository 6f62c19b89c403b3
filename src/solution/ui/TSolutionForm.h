// TSolutionForm.h - the Solution window: the tab strip above a scroll area
// that paints the layout of the selected tab, the Check Units button and
// the sensitivity grid where the layout puts them, and the pop-up menu of
// the Key Variables tab. What clicks, keys and menu items do is the
// engine's SolutionWindowModel; this maps Qt events onto it. Closing the
// window only hides it.
#pragma once

#include "app/ui/DocumentWindow.h"
#include "solution/SolutionLayout.h"
#include "solution/SolutionWindow.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractScrollArea;
class QAction;
class QMenu;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace kyv {

class QtTextMetrics;
class SolutionView;

class TSolutionForm : public DocumentWindow {
 public:
  explicit TSolutionForm(QMdiArea* area);
  ~TSolutionForm() override;

  QWidget* TabPanel = nullptr;
  QTabBar* TabControl = nullptr;
  QPushButton* ChkUnitsButton = nullptr;
  QTableWidget* SensitivityGrid = nullptr;
  QMenu* ContextMenu = nullptr;
  QAction* Properties1 = nullptr;
  QAction* AddKeyVariable1 = nullptr;
  QAction* Addtext1 = nullptr;
  QAction* Addseparator1 = nullptr;
  QAction* Underlinecomments1 = nullptr;

  // What the window asks of the main window.
  std::function<void()> WarningsCommand;
  std::function<void()> CheckUnitsCommand;
  // Runs the unit check whose problems the layouts report.
  std::function<UnitProblemCounts()> CountUnitProblems;
  // The Arrays table at the tab of this caption.
  std::function<void(const std::string&)> ShowArraysTab;

  SolutionWindowModel& Model() { return model_; }
  // The scroll area whose viewport shows the layout.
  QAbstractScrollArea* ScrollArea() const;
  QWidget* Viewport() const;
  // The last layout shown.
  const SolutionDisplay& LastDisplay() const { return display_; }

  // The tab strip, key variables and rectangles from the shared records,
  // then one paint; the main window calls it after a calculation.
  void FormActivate();
  // Scroll positions to the origin and the fonts anew (preferences).
  void ResetDisplay();
  void SelectAll();
  void Unselect();
  void doUndo();
  void ClearUnitsCheck();
  // Copy of the selected tab: text and picture, or with `text_only` (Ctrl
  // held) the text alone.
  void CopytoClip(bool text_only);
  // The Print dialog's run on the open print job: each tab of `tabs` (tab
  // 0 when none is given), then the tab selected before.
  void Print(const std::vector<int>& tabs);
  // The Print dialog's item: the tabs as its parts.
  void RegisterPrintItem();

  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  void SelectTab(int index) override;

  // Event handlers of the scroll area's viewport.
  void PaintView(QPainter& painter, const QRect& rect);
  void MousePress(const QPoint& pos, Qt::MouseButton button,
                  Qt::KeyboardModifiers modifiers);
  void MouseMove(const QPoint& pos);
  void MouseRelease(const QPoint& pos);
  void DoubleClick(const QPoint& pos);
  bool KeyPress(int key, Qt::KeyboardModifiers modifiers);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Counts the unit problems into the model for the layouts to come.
  void TakeUnitProblems();
  void Layout();
  void SyncTabs();
  void TabControlChange(int index);
  void ShowPopup(const SolutionPopup& popup, const QPoint& at);
  void EnterKey(Qt::KeyboardModifiers modifiers);
  void ChkUnitsButtonClick();
  void PlaceControls();
  void FillGrid();
  QPoint Scroll() const;
  void ScrollBy(int dx, int dy);
  void AfterModelChange();

  SolutionView* view_ = nullptr;
  std::unique_ptr<QtTextMetrics> metrics_;
  PlainLineCounter lines_;
  std::unique_ptr<SolutionLayout> layout_;
  SolutionWindowModel model_;
  SolutionDisplay display_;
  QRect focus_rect_;  // of a dragged key variable, layout pixels
  bool syncing_tabs_ = false;
  bool active_ = false;
};

}  // namespace kyv

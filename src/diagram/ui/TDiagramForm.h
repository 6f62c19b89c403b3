// TDiagramForm.h - the Diagram window: a document window (kind 7) whose
// scroll area replays the painting of the diagram model, with the
// development-mode tool bar, the status bar and the hint label. It shows
// the main diagram (window 0) or, chosen through the Windows menu, the
// window of a hot area. Every rule lives in diagram/; this is the view.
#pragma once

#include <cstdint>

#include "app/ui/DocumentWindow.h"

class QAbstractScrollArea;
class QLabel;
class QStatusBar;
class QToolButton;

namespace kyv {

class DiagramView;

class TDiagramForm : public DocumentWindow {
 public:
  explicit TDiagramForm(QMdiArea* area);
  ~TDiagramForm() override;

  // The diagram window shown: 0 the main one, k hot area k's.
  std::int32_t WindowNo() const { return window_no_; }

  // Activation of the shown window (inputs refreshed from the variables).
  void FormActivate();
  // Repaints the window after a calculation or a change of preferences.
  void InvalidateAllWindows();
  // Asks, then clears the shown window; false when the answer was No.
  bool Clear();
  // Sets every diagram window's tool bar (Show/Hide Toolbars).
  void SetToolBars(bool shown);

  QWidget* ToolBar() const { return tool_bar_; }
  QStatusBar* StatusBar() const { return status_bar_; }
  QLabel* HintLabel() const { return hint_label_; }
  QAbstractScrollArea* Canvas() const;

  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  void SelectTab(int index) override;
  void ToggleToolBar() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildToolBar();
  // Tool bar, status bar and caption as the model says.
  void SyncWithModel();

  std::int32_t window_no_ = 0;
  QWidget* tool_bar_ = nullptr;
  DiagramView* view_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  QLabel* window_label_ = nullptr;  // status panel 1: which window
  QLabel* hint_label_ = nullptr;    // cursor coordinates
};

}  // namespace kyv

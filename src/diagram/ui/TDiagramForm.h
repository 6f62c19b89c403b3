// TDiagramForm.h - the Diagram window: a document window (kind 7) whose
// scroll area replays the painting of the diagram model, with the
// development-mode tool bar, the status bar and the hint label. The main
// one (window 0) makes the child window of a hot area (THotAreaForm) when
// it is first shown and lets it go with its hot area. Every rule lives in
// diagram/; this is the view.
#pragma once

#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/DocumentWindow.h"
#include "diagram/DiagramButtonPlacing.h"
#include "diagram/DiagramDrawingTools.h"
#include "diagram/DiagramKeys.h"
#include "diagram/DiagramMouse.h"
#include "diagram/DiagramRunInputs.h"

class QAbstractScrollArea;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPainter;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace kyv {

class DiagramMoviePlayer;
class DiagramAnimationBarView;
// Drop-downs read from a document are sized in the screen's fonts.
void MeasureDropDownsOnScreen();

class DiagramView;
class RichTextControls;
class DiagramRunControls;
class THotAreaForm;

class TDiagramForm : public DocumentWindow {
 public:
  explicit TDiagramForm(QMdiArea* area) : TDiagramForm(area, 0) {}
  ~TDiagramForm() override;

  // The diagram window shown: 0 the main one, k hot area k's.
  std::int32_t WindowNo() const { return window_no_; }

  // Activation of the shown window (inputs refreshed from the variables).
  void FormActivate();
  // Repaints the window and its child windows after a calculation or a
  // change of preferences; child windows whose hot area went are closed.
  void InvalidateAllWindows();
  // The child window of hot area `window_no`, made on first use; null when
  // there is no such hot area.
  THotAreaForm* ChildWindow(std::int32_t window_no);
  // Asks, then clears the shown window; false when the answer was No.
  bool Clear();
  // Sets every diagram window's tool bar (Show/Hide Toolbars).
  void SetToolBars(bool shown);
  // Commits the value typed into the run-mode editor; false when it was
  // refused, the editor keeping the focus.
  bool UnloadHide();
  // The run-mode editor of input values.
  QLineEdit* InputEditor() const { return edit_; }
  // A press at `pos` of the canvas (client pixels): in run mode an input
  // there takes the editor.
  void PressAt(QPoint pos);
  // Run mode: a press on a button at (x, y), in document pixels (a movie
  // button plays or pauses at once), and the release at `pos` (client
  // pixels) over the button pressed, which then acts.
  void PressButtonAt(int x, int y);
  void ReleaseAt(QPoint pos);
  // The movie button pressed in run mode plays or pauses on its rectangle.
  void PressMovieButton(TPlotButton& button);
  // A window shown while the player serves no button: the first frame of
  // each of its movie buttons whose file exists is shown in turn, so the
  // player stays with the last (StepMovie after a read).
  void StepMovies();
  // The player follows this window's mode: stopped in development mode.
  void FollowMovieMode();
  // The view's mouse events through the window's mouse model, and the
  // overlays it keeps while a gesture lasts (the painter in document
  // pixels).
  enum class MouseStep : std::uint8_t { Press, Move, Release };
  void MouseEvent(const QMouseEvent& event, MouseStep step);
  void PaintMouseOverlays(QPainter& painter) const;
  // A double click at `pos` (client pixels): in development mode with Ctrl
  // and Shift held over a hot area, its dialog; elsewhere in a child window
  // the menu with "Properties".
  void DoubleClickAt(QPoint pos, bool ctrl_shift);
  // The keys of a Diagram window: arrows nudge the selection by
  // DiagramNudgeStep, Delete removes it as Clear does.
  bool HookKey(QKeyEvent& event) override;
  // Search > Find and Next: the main window's Find over every diagram
  // window (a child window hands them to it); `given` names the variable
  // instead of asking. False when not done here.
  bool FindInWindow() override { return FindVariable(std::nullopt); }
  bool FindNextInWindow() override;
  bool FindVariable(std::optional<std::string> given);
  // "Resize window": the Change Window Size dialog's factor zooms the
  // window (only its background and extent with Ctrl held).
  void ResizeWindow();
  // The palette button: a picture chosen from the palette folders pasted
  // straight into this window.
  void PaletteButtonClick();
  // The menu a right press at `pos` (client pixels) asks for, its chosen
  // item done; a press with nothing under it and nothing selected acts as
  // a double click.
  void ShowContextMenu(const DiagramContextMenu& menu, QPoint pos);
  // The hot-area dialog for hot area `n`; the windows follow its changes.
  void OpenHotAreaDialog(std::int32_t n);
  // A child window's "Properties": the dialog of the hot area it belongs to.
  void Properties2Click();
  DiagramMouse& Mouse() { return mouse_; }
  // The tool bar's drawing buttons: a selected object of the tool's kind
  // opens its dialog, else the tool draws a new one from the next press.
  void ToolButtonClick(DiagramToolKind kind);
  // The speed buttons that place a new calculate, print or movie button.
  void MakeCalcButtonClick();
  void MakePrintButtonClick();
  void MovieButtonClick();
  // The speed buttons whose new item is set up in its dialog first.
  void PlotButtonClick();
  void KYVLinkClick();
  void AddHelpBtnClick();
  void MakeSaveButtonClick();
  void MakeLoadButtonClick();
  // Development mode: the set-up of an existing button (a double click or
  // a right press on it); a grouped one opens its group's dialog.
  void EditButton(TPlotButton& button);
  void EditMovieButton(TPlotButton& button);
  void EditPlotPicture(DiagramObjectRec& o);
  // Every plot picture of the diagram drawn again from its plot.
  void UpdateDiagPlots();
  // The picture of plot `plot_no` from `PlotPicture`, else the default.
  std::vector<std::uint8_t> PlotPictureOf(std::int32_t plot_no) const;
  // The button of this window under `p` (document pixels), hidden ones
  // included, or null.
  TPlotButton* ButtonForEditAt(Point32 p) const;
  // The picture of plot `plot_no` (1-based) for a new plot picture; the
  // default draws it through the Plot window's picture routine.
  std::function<std::vector<std::uint8_t>(std::int32_t)> PlotPicture;
  // Answers "Select Type" in place of its dialog when set.
  std::function<SelectTypeAnswer()> AskSelectType;
  // Group and Ungroup of the selection (tool bar and pop-up menus), and the
  // enabled state of Align, Group and Ungroup as the selection asks.
  void GroupBtnClick();
  void UnGroupBtnClick();
  void UpdateToolbarButtons();
  // Align: the Alignment dialog over two or more selected text items and
  // objects; the selection is cleared afterwards.
  void AlignButtonClick();
  const DiagramDrawingTool& Tool() const { return tool_; }
  bool ToolActive() const;
  // The dialog of object `o` of this window (a group's for a group); its
  // result.
  int OpenObjectDialog(DiagramObjectRec& o);
  // The tool bar's text button: the text item dialog on a new item of
  // this window (child windows take the main window's).
  std::function<void(TDiagramForm&)> AddText;
  // A double click in development mode while text items are selected:
  // the text item dialog on them.
  std::function<void(TDiagramForm&)> EditText;
  // Where the palette looks (UserLibraryFolders() unless set).
  std::function<std::vector<std::filesystem::path>()> PaletteRoots;

  // Save Diagram: the window's client area as a ".jpg" or ".bmp" file
  // named in the save dialog; any other extension writes nothing.
  void SaveasJPG();

  // The rich-text objects' controls placed and shown as the mode asks.
  void SyncRichTexts();
  RichTextControls* RichTexts() const { return rich_; }
  // The run-mode drop-downs and sliders.
  DiagramRunControls* RunControls() const { return run_controls_; }
  // The main window's animation bar; null in a child window.
  DiagramAnimationBarView* AnimationBar() const { return animation_bar_; }

  QWidget* ToolBar() const { return tool_bar_; }
  QStatusBar* StatusBar() const { return status_bar_; }
  QLabel* HintLabel() const { return hint_label_; }
  QAbstractScrollArea* Canvas() const;
  // The canvas took a new size: the navigation buttons and the rich texts
  // that fit its width follow.
  void ViewResized();
  // A child window's home and up-a-level buttons; null in the main window.
  QPushButton* HomeButton() const { return home_button_; }
  QPushButton* UpButton() const { return up_button_; }

  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  void DoEditCommand(EditCommand command) override;
  void SelectTab(int index) override;
  void ToggleToolBar() override;

 protected:
  TDiagramForm(QMdiArea* area, std::int32_t window_no);

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  EditorMetrics Metrics() const;
  // The editor over the item the model edits, or hidden.
  void PlaceEditor();
  // A refused value: the window in front, the editor's text selected.
  void KeepEditorOnError();
  void BuildToolBar();
  // Tool bar, status bar and caption as the model says.
  void SyncWithModel();

  TPlotButton* ButtonAt(int x, int y) const;

  // Closes the child windows whose hot area went.
  void DropStaleChildren();
  // Closes every child window: after a delete their numbers moved.
  void DropAllChildren();
  // A child window's navigation buttons: made, and put where the model
  // places them.
  void BuildNavigationButtons();
  void PlaceNavigationWidgets();
  // Shows window `window_no` of the diagram in front and hides this one.
  void GoTo(std::int32_t window_no);
  // A child window: placed at its stored bounds, which follow its moves.
  void KeepPlace();

  std::int32_t window_no_ = 0;
  QPointer<QMdiArea> area_;
  std::map<std::int32_t, QPointer<THotAreaForm>> children_;
  QWidget* tool_bar_ = nullptr;
  DiagramView* view_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  QLabel* window_label_ = nullptr;  // status panel 1: which window
  QLabel* hint_label_ = nullptr;    // cursor coordinates
  QPointer<TDiagramForm> owner_;    // a child window's main window
  QPushButton* home_button_ = nullptr;
  QPushButton* up_button_ = nullptr;
  QLineEdit* edit_ = nullptr;  // theEdit
  RichTextControls* rich_ = nullptr;
  DiagramRunControls* run_controls_ = nullptr;
  DiagramFocus focus_;
  TPlotButton* pressed_ = nullptr;
  TPlotButton* dragged_ = nullptr;  // the development-mode button pressed
  QPoint drag_from_;  // the run-mode button under the press
  DiagramMoviePlayer* movie_ = nullptr;  // the main window's, made on use
  DiagramAnimationBarView* animation_bar_ = nullptr;
  DiagramMouse mouse_{window_no_};
  // A press, move or release taken by the drawing tool.
  bool ToolEvent(const QMouseEvent& event, MouseStep step);
  // Escape and Return while a tool draws.
  bool ToolKey(int key);
  void ConnectToolButton(QToolButton* b);
  void ConnectPlacingButton(QToolButton* b);
  PlacingWindow Placing() const;
  // The development-mode press, drag and right press of buttons; false
  // when no button takes the event.
  bool ButtonMouse(const DiagramMouseEvent& e, MouseStep step, QPoint at);
  void PaintToolOverlay(QPainter& painter) const;
  // The check box or radio group dialog for the control at `p`.
  bool DoubleClickControl(Point32 p);
  // Add/edit Checkbox and Add/edit Radio Group: the first selected one of
  // this window opens, else a new one is made from its dialog.
  void AddControlClick(bool radio);
  // A check box sized for its caption on this window's screen.
  void SizeCheckBoxHere(TmyCheckBox& box) const;
  DiagramDrawingTool tool_;
  DiagramKeyState keys_;
  // Brings up the window a Find or Next selected in; a child window's in
  // development mode.
  void ShowFoundWindow(std::int32_t window_no);
  // The window whose sub-window is active: a child's or this one.
  TDiagramForm* ActiveDiagramWindow();
};

// The window of one hot area: it shows only the items of its number.
class THotAreaForm : public TDiagramForm {
 public:
  THotAreaForm(QMdiArea* area, std::int32_t window_no)
      : TDiagramForm(area, window_no) {}
};

}  // namespace kyv

// TPlotForm.h - the Plot window: a movable tab row with one tab per plot,
// each painted in its plot's colour, over a scroll area that paints the
// shown plot; the drawing tool bar and the animation panel as frames on
// it, and a status bar. The plot model (plots/PlotList.h,
// plots/PlotWindow.h) holds the state; the window reports its facts,
// clicks and keys there and shows what the model says.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/DocumentWindow.h"
#include "core/style/DisplayList.h"
#include "plots/edit/PlotArrange.h"
#include "plots/edit/PlotDrawingTools.h"
#include "plots/edit/PlotSelection.h"
#include "plots/output/PlotAnimation.h"
#include "plots/render/DisplayPlot.h"

class QAction;
class QBoxLayout;
class QFrame;
class QImage;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPainter;
class QScrollArea;
class QStatusBar;
class QTabBar;
class QPushButton;
class QToolButton;

namespace kyv {

class Plot3DPane;
class PlotMouse;
class PlotTabRow;
class PlotView;
struct PlotMouseResult;
struct PlotFormRec;
struct PlotTabInfoRec;

struct PrintJobState;

class TPlotForm : public DocumentWindow {
 public:
  // The window shows `plots`, the document's plots, for its whole life.
  TPlotForm(QMdiArea* area, PlotFormRec& plots);
  ~TPlotForm() override;

  // Asked of the main window: open the Modify Axis dialog (on the model's
  // ModifyAxisNo) or the Modify Plot dialog; count the document changed.
  std::function<void()> ModifyAxis;
  std::function<void()> ModifyPlot;
  std::function<void()> MarkChanged;
  // Asked of the main window: open the text dialog on text `index` of the
  // shown plot (with the other selected texts), or on a new text.
  std::function<void(std::int32_t index)> EditText;
  std::function<void()> NewText;
  // Asked of the main window: the Alignment dialog for the align tool;
  // the horizontal and vertical choices, or nothing when cancelled.
  std::function<std::optional<std::pair<int, int>>(const AlignPreselect&)>
      AskAlignment;

  // Takes the model's tabs and shows its selected plot (after plots were
  // made, read, changed or deleted); hides the window when none is left.
  void Refresh();
  // Shows tab `index` (0-based), storing the plot left.
  void ShowTab(int index);
  // The way back to the Diagram window whose button showed a plot: shown
  // until pressed, which calls `back`.
  void ShowReturnButton(std::function<void()> back);
  QPushButton* ReturnToDiagramButton() const { return return_btn_; }
  // What a double click at `at` (client pixels of the plot) does.
  void DoubleClickAt(QPoint at);
  // A left press at `at`: with the tool bar shown, the text or object
  // there is selected (Shift adds or removes it); elsewhere the selection
  // is cleared.
  void PressAt(QPoint at, bool shift);

  // The one producer of the shown plot's pictures. `doBMPorJPG`: 0 the
  // clipboard (the selected items, or the picture as SVG and PNG as the
  // preference says; "Copy PlotWindow n" recorded), 1 a BMP file, 2 a
  // JPEG file or with `JPGName` "THUMBNAIL" the plot's thumbnail, 3 a file
  // by its extension or with "CLIPBOARD" the SVG alone on the clipboard,
  // 4 a TIFF file, 5 a GIF file; "DIAGPLOT" returns the SVG bytes for the
  // Diagram window's plot buttons, "@REPORTW" draws the report's smaller
  // picture. `theW` > 0 sizes pictures of pixels; `copy_res` is the
  // PlotCopyRes code to draw at, none the preference's. Failures are shown.
  QByteArray CopyToClip(int doBMPorJPG, const std::string& JPGName,
                        int JPGCompression, int theW, int theH,
                        std::optional<int> copy_res = std::nullopt);
  // Prints plot `part` (0-based) on the open print job.
  void PrintPlotPart(PrintJobState& job, int part);

  // Mouse editing (TPlotFormMouse.cpp): the view's presses, moves and
  // releases in content pixels go to the model, its overlays are painted
  // over the plot, its cursor shown and the read-out put on the status bar.
  PlotMouse& Mouse() const { return *mouse_; }
  void MousePress(const QMouseEvent& event);
  void MouseMove(const QMouseEvent& event);
  void MouseRelease(const QMouseEvent& event);
  // The 3-D view's press and release without a drawing tool; false: the
  // press was not on a text or an object.
  bool MousePress3D(const QMouseEvent& event);
  void MouseRelease3D(const QMouseEvent& event);
  void PaintMouseOverlays(QPainter& painter);
  // The drawing tool bar's commands, also the 3-D panel's buttons.
  void TextButtonClick();
  void ShapeButtonClick(PlotObjecttype type);  // PLine, PBox, PCircle
  void PolyButtonClick(bool isPolyLine);
  void AlignButtonClick();
  // The object pop-up menu on object `index` of the shown plot (selected
  // first when it is not), at `global` on the screen.
  void ObjectMenuAt(std::int32_t index, QPoint global);
  QMenu* ObjectMenu() const { return object_menu_; }
  // The tool bar's mouse buttons: Cross Hairs, Move Plot, Zoom.
  QToolButton* CrossHairsButton() const { return cross_hairs_btn_; }
  QToolButton* MovePlotButton() const { return move_plot_btn_; }
  QToolButton* ZoomButton() const { return zoom_btn_; }

  // The 3-D view and its panel (TPlotForm3D.cpp).
  Plot3DPane* Pane3D() const { return pane3d_; }
  bool Is3DShown() const;

  // Animation (TPlotFormAnimate.cpp): the panel's buttons, the player on
  // the screen or into one picture per frame (`E` the lower-case
  // extension, `FileName` the chosen name), and the run marks a table
  // calculation paints. Animate returns the frames shown or written.
  void StartAnimationBClick();
  void PauseAnimationBClick();
  void StopAnimationBClick();
  void LoopBClick();
  void AnimateXClick();
  int Animate(bool toFile, const std::string& E, const std::string& FileName);
  const AnimatePanelState& AnimatePanelButtons() const { return animate_; }
  // The information dialog of tab `index`, as a right press on it opens
  // it (TPlotFormTabInfo.cpp).
  void TabInfo(int index);

  QTabBar* TabBar() const;
  // The plots the window shows.
  PlotFormRec& Plots() const { return plots_; }
  QFrame* ToolBar() const { return tool_bar_; }
  QFrame* AnimatePanel() const { return animate_panel_; }
  // The display list the view last painted, and the plot (1-based) it was.
  const std::vector<DisplayItem>& LastPainted() const;
  int LastPaintedPlot() const;

  // DocumentWindow
  void FillSnapshot(CommandSnapshot& s, bool front) const override;
  bool HookKey(QKeyEvent& event) override;
  void SelectTab(int index) override;
  void ToggleToolBar() override;
  void DoEditCommand(EditCommand command) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  PlotFormRec& plots_;
  friend class PlotView;
  // The model's tab row, tool bar and panel shown as the shown plot says.
  void ApplyShownPlot();
  // The window's tool bar, size and panel reported to the model.
  void ReportLiveFacts();
  // The shown plot's tool bar or panel moved into the client area.
  void PlaceFrames();
  bool KeyDown(QKeyEvent& event);
  // The pop-up menu's Cut and the Delete key: undoable.
  void Delete1Click();
  // Cut or copied items onto the clipboard in the two private formats;
  // the clipboard is left alone when there is nothing.
  void PutOnClipboard(const PlotClipItems& items);
  // The clipboard's texts and objects, or a picture from another
  // program; false when it holds none of them.
  bool PasteFromClipboard();
  // After an edit: the document counts changed, the plot repaints.
  void Edited();
  void TabMoved(int from, int to);
  void Activated();
  void RegisterPrintItem();
  // The plots' refresh from their tables goes through this window while
  // it lives (TPlotFormHotWire.cpp).
  void InstallHotWireHooks();
  static void RemoveHotWireHooks();
  // Shows the error of a failed picture, or a warning text, and clears it.
  void ReportPictureProblem(const std::string& warning);
  // The clipboard's picture of the whole plot.
  void CopyPictureToClipboard(MultiplePlotRec& plot, bool svg, bool png,
                              bool is3d);

  // The 3-D view (TPlotForm3D.cpp): made into the window's layout at
  // `index`, shown for a 3-D plot in place of the 2-D view, the zoom
  // keys, the read-out in the caption while Shift and Ctrl are held
  // (true when the key was taken), printing.
  void Make3DPane(QBoxLayout& layout, int index);
  void Apply3DView();
  void Zoom3D(bool up);
  bool Keys3D(const QKeyEvent& event, bool down);
  void Print3DPlotPart(PrintJobState& job, MultiplePlotRec& plot);
  // `plot` as the shown 3-D view has it now, at the view's size; a null
  // image when the view does not show it.
  QImage Shown3DViewImage(MultiplePlotRec& plot) const;
  // The animation panel and its hooks (TPlotFormAnimate.cpp).
  void BuildAnimatePanel();
  void ShowAnimateButtons();
  void InstallAnimateHooks();
  static void RemoveAnimateHooks();
  void PaintRunMarks(QPainter& painter);
  // The dialog's Save: the plot's picture or its frames.
  void SavePlotFromTabInfo(PlotTabInfoRec& info);

  void AddMouseTools(QBoxLayout& tools);
  void BuildObjectMenu();
  // Before a tool command: an armed tool dropped, the facts reported;
  // after it: the dialog the step asks for, the view repainted.
  void BeforeTool();
  void AfterTool(PlotToolStep step);
  // The line, polyline or shape dialog on the first selected object of
  // that kind, its changes one undo step.
  void OpenObjectDialog(PlotToolStep step);
  void ApplyMouseResult(const PlotMouseResult& r);
  // The mouse model's facts: printing, the tool bar's and panel's place.
  void ReportMouseFacts();
  // The toggles, status bar and caption as the mouse model says.
  void ShowMouseState();
  void ShowStatusBar(bool shown);
  // Escape and Enter for the mouse's gesture; true when taken.
  bool MouseKey(const QKeyEvent& event);

  PlotTabRow* tabs_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  PlotView* view_ = nullptr;
  QFrame* tool_bar_ = nullptr;
  QFrame* animate_panel_ = nullptr;
  QStatusBar* status_bar_ = nullptr;
  bool syncing_ = false;  // the tab row is being set from the model
  std::unique_ptr<PlotMouse> mouse_;
  QToolButton* cross_hairs_btn_ = nullptr;
  QToolButton* move_plot_btn_ = nullptr;
  QToolButton* zoom_btn_ = nullptr;
  QToolButton* align_btn_ = nullptr;
  QPushButton* return_btn_ = nullptr;  // ReturntoDiagramBtn
  std::function<void()> return_to_diagram_;
  QMenu* object_menu_ = nullptr;
  QAction* add_point_ = nullptr;
  QAction* delete_point_ = nullptr;
  Plot3DPane* pane3d_ = nullptr;
  AnimatePanelState animate_;
  // The red dots of the run being calculated, painted once.
  std::vector<DisplayItem> run_marks_;
};

}  // namespace kyv

// TPlotForm.cpp - the Plot window.
#include "plots/ui/TPlotForm.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <span>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/ui/QtPrintDevice.h"
#include "files/PlotClipboard.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "platform/ui/QtText.h"
#include "plots/edit/PlotKeys.h"
#include "plots/edit/PlotMouse.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotPicture.h"
#include "plots/output/PlotPrint.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/PlotPictureFiles.h"
#include "plots/ui/QtPaperPlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

// Tab captions: Arial 9 points, 3 px below the tab's top.
static constexpr int kTabFontPoints = 9;
static constexpr int kTabTextTop = 3;
// Room beside the plot that the view scrolls over.
static constexpr int kViewMargin = 20;  // [px]

// One tick clock for the keys' steps.
static std::int64_t NowMs() {
  // The clock starts at the first call and is shared by key presses and releases, so the times
  // handed to PlotKeyDown and PlotKeyUp can be compared with each other.
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}

// The colour holds red in its lowest byte, then green, then blue: 0x0080FF gives red 255, green
// 128, blue 0. The button-face value is a marker, not a mixture, so it is tested first and taken
// from the palette. The cast to unsigned keeps the shifts free of the sign.
static QColor PlotFormToQColor(std::int32_t colour, const QPalette& palette) {
  if (colour == kButtonFaceColour) return palette.color(QPalette::Button);
  const auto c = static_cast<std::uint32_t>(colour);
  return QColor(static_cast<int>(c & 0xFFU), static_cast<int>((c >> 8) & 0xFFU),
                static_cast<int>((c >> 16) & 0xFFU));
}

// Takes a tab index counted from 0, whereas CurrentPlot counts from 1, so plot 3 is at index 2. An
// index outside the list, such as -1, gives null. The list owns the plot; the pointer must not be
// kept once plots can be deleted.
static MultiplePlotRec* PlotAt(PlotFormRec& form, int tab) {
  if (tab < 0 || tab >= static_cast<int>(form.PlotList.size())) return nullptr;
  return form.PlotList[static_cast<std::size_t>(tab)].get();
}

// The tab row: each tab filled with its plot's colour, the current one's
// caption in bold.
class PlotTabRow : public QTabBar {
 public:
  // Keeps a reference to the plots, which must outlive the row. Since tabs are movable, a drag
  // changes the row first, and TPlotForm::TabMoved then has the model follow.
  PlotTabRow(QWidget* parent, PlotFormRec& plots)
      : QTabBar(parent), plots_(plots) {
    setObjectName(QStringLiteral("PlotTabControl"));
    setMovable(true);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(true);
  }

  // A right press on a tab (-1 beside them).
  std::function<void(int)> RightPressed;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
      QRect r = tabRect(i);
      if (r.height() > 20) r.setBottom(r.bottom() - 1);
      const MultiplePlotRec* plot = PlotAt(plots_, i);
      // The shown plot's colour may be edited before it is stored.
      std::int32_t colour = plot ? plot->PlotWInfo.TabColor : kButtonFaceColour;
      // currentIndex() counts from 0 and CurrentPlot from 1. Both must name this tab, because
      // during a tab change the row can already be on the new tab while Shown still belongs to the
      // plot being left, whose colour would then appear on the wrong tab.
      if (i == currentIndex() && plots_.CurrentPlot == i + 1)
        colour = plots_.Shown.PlotWInfo.TabColor;
      p.fillRect(r, PlotFormToQColor(colour, palette()));
      p.setPen(palette().color(QPalette::Mid));
      p.drawRect(r.adjusted(0, 0, -1, 0));
      QFont font(QStringLiteral("Arial"), kTabFontPoints);
      font.setBold(i == currentIndex());
      p.setFont(font);
      p.setPen(palette().color(QPalette::ButtonText));
      const QString text = tabText(i);
      const int width = QFontMetrics(font).horizontalAdvance(text);
      // drawText places the baseline, so the font's ascent is added to the gap at the top. For a
      // tab at x = 100 that is 80 px wide, a caption of 50 px starts at 100 + 15 = 115.
      p.drawText(r.left() + (r.width() - width) / 2,
                 r.top() + kTabTextTop + QFontMetrics(font).ascent(), text);
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::RightButton && RightPressed) {
      RightPressed(tabAt(event->position().toPoint()));
      return;
    }
    QTabBar::mousePressEvent(event);
  }

 private:
  PlotFormRec& plots_;
};

// The scrolled surface that paints the shown plot.
class PlotView : public QWidget {
 public:
  explicit PlotView(TPlotForm& owner, QWidget* parent)
      : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("PlotView"));
  }

  // The items of the last plot drawn, and below it that plot's number counted from 1. A paint that
  // ends early leaves both as they were, and the number is 0 until a first plot has been drawn.
  std::vector<DisplayItem> last_items;
  int last_plot = 0;

 protected:
  // Fills the background, then lets PreparePlotPaint decide. Only the Draw plan goes on to record
  // the plot in a canvas and replay it; with another plan just the background is painted. What is
  // drawn later lies on top: the plot first, then the frames of selected texts, then the mouse
  // overlays and the run marks.
  void paintEvent(QPaintEvent*) override {
    PlotFormRec& form = owner_.Plots();
    QPainter p(this);
    const bool white = form.Shown.PlotWInfo.PlotWindowBackgroundColor != 0;
    p.fillRect(rect(), white ? QColor(Qt::white)
                             : palette().color(QPalette::Button));
    const PlotPaintPlan plan = PreparePlotPaint(form);
    if (plan == PlotPaintPlan::Close) {
      // Closing from inside a paint would repaint what is being torn down.
      QTimer::singleShot(0, &owner_, [this] {
        // The plan is asked for again because the timer fires after the paint has returned, and by
        // then there may be a plot to show.
        if (PreparePlotPaint(owner_.Plots()) == PlotPaintPlan::Close)
          owner_.Hide();
      });
      return;
    }
    if (plan != PlotPaintPlan::Draw) return;
    MultiplePlotRec& plot = *form.PlotList[static_cast<std::size_t>(
        form.CurrentPlot - 1)];
    const QtPlotTextMetrics metrics(this);
    PlotCanvas canvas(metrics);
    PlotOutputContext out = ScreenPlotOutput(G().FormatInfo);
    const DisplayPlotResult drawn = DisplayPlot(plot, canvas, out, window_);
    form.PlotMinMax = drawn.PlotMinMax;
    // TakeItems takes the recorded items out of the canvas, so the replay below must use
    // last_items. Text frames go into a list of their own and so never reach LastPainted().
    last_items = canvas.TakeItems();
    last_plot = form.CurrentPlot;
    PlotPainter(p, /*raster_target=*/true).Replay(last_items);
    // Selected texts are framed over the plot, never into its picture.
    std::vector<DisplayItem> frames;
    for (const auto& t : plot.PlotTextList) {
      if (!t->Selected) continue;
      for (DisplayItem& item : FrameText(t->theRect))
        frames.push_back(std::move(item));
    }
    if (!frames.empty()) PlotPainter(p, /*raster_target=*/true).Replay(frames);
    owner_.PaintMouseOverlays(p);
    owner_.PaintRunMarks(p);
    // A plot that reaches to x = 800 and y = 600 asks for a minimum of 820 by 620. As the scroll
    // area resizes its widget, the view fills a larger viewport, and a smaller one gets scroll
    // bars. The comparison below avoids queueing a timer on every paint.
    const QSize needed(drawn.PlotMinMax.Right + kViewMargin,
                       drawn.PlotMinMax.Bottom + kViewMargin);
    if (needed != minimumSize()) {
      // Grow the scrolled surface after this paint, not inside it.
      QTimer::singleShot(0, this, [this, needed] { setMinimumSize(needed); });
    }
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // A gesture (a figure being entered) takes the second press itself.
    if (owner_.Mouse().Modal()) {
      owner_.MousePress(*event);
      return;
    }
    owner_.DoubleClickAt(event->position().toPoint());
  }

  void mousePressEvent(QMouseEvent* event) override {
    owner_.MousePress(*event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    owner_.MouseMove(*event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    owner_.MouseRelease(*event);
  }

 private:
  TPlotForm& owner_;
  PlotDrawWindow window_;
};

TPlotForm::TPlotForm(QMdiArea* area, PlotFormRec& plots)
    : DocumentWindow(area, kWinPlot, QStringLiteral("Plot Window 0")),
      plots_(plots) {
  setObjectName(QStringLiteral("PlotForm"));
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The tab row, view, tool bar and animation panel must all exist before Refresh at the end of
  // the constructor, because ApplyShownPlot and PlaceFrames use them without testing for null.
  tabs_ = new PlotTabRow(this, plots_);
  layout->addWidget(tabs_);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("PlotScroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  view_ = new PlotView(*this, scroll_);
  scroll_->setWidget(view_);
  layout->addWidget(scroll_, 1);
  Make3DPane(*layout, 2);
  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName(QStringLiteral("StatusBar"));
  QFont status_font = status_bar_->font();
  status_font.setPointSize(10);
  status_bar_->setFont(status_font);
  status_bar_->hide();
  layout->addWidget(status_bar_);

  // The tool bar is a child of the view, so it scrolls with the plot. The return button below is a
  // child of the scroll area and stays in place while the plot scrolls.
  tool_bar_ = new QFrame(view_);
  tool_bar_->setObjectName(QStringLiteral("ToolBar"));
  tool_bar_->setFrameShape(QFrame::Panel);
  tool_bar_->setFrameShadow(QFrame::Raised);
  tool_bar_->setAutoFillBackground(true);
  auto* tools = new QVBoxLayout(tool_bar_);
  tools->setContentsMargins(2, 2, 2, 2);
  auto* close = new QToolButton(tool_bar_);
  close->setObjectName(QStringLiteral("CloseToolBar"));
  close->setText(QStringLiteral("x"));
  close->setToolTip(QStringLiteral("Show/Hide Tool Bar"));
  connect(close, &QToolButton::clicked, this, [this] {
    UnselectAll(plots_);
    ToggleToolBar();
    if (MarkChanged) MarkChanged();
  });
  tools->addWidget(close, 0, Qt::AlignRight);
  AddMouseTools(*tools);
  tool_bar_->adjustSize();
  tool_bar_->hide();

  return_btn_ = new QPushButton(QStringLiteral("Return to Diagram"), scroll_);
  return_btn_->setObjectName(QStringLiteral("ReturntoDiagramBtn"));
  return_btn_->hide();
  connect(return_btn_, &QPushButton::clicked, this, [this] {
    return_btn_->hide();
    // The callback is moved to a local before it runs, so it may call ShowReturnButton and set a
    // new one without replacing the function that is still running.
    if (const auto back = std::move(return_to_diagram_)) back();
  });

  BuildAnimatePanel();

  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    // setCurrentIndex, addTab and removeTab can all send currentChanged. syncing_ keeps such
    // changes made by Refresh and ShowTab from entering ShowTab again and storing or loading plots
    // midway.
    if (!syncing_) ShowTab(index);
  });
  connect(tabs_, &QTabBar::tabMoved, this,
          [this](int from, int to) { TabMoved(from, to); });
  tabs_->RightPressed = [this](int tab) { TabInfo(tab); };

  // The screen's true over logical pixels per inch, for plot sizes given
  // in inches or centimetres.
  PlotFormRec& form = plots_;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // A screen with 120 physical and 96 logical dots per inch gives a factor of 1.25. Without a
    // primary screen the factors and the window size stay as they were.
    form.FudgeH = screen->physicalDotsPerInchX() / screen->logicalDotsPerInchX();
    form.FudgeV = screen->physicalDotsPerInchY() / screen->logicalDotsPerInchY();
    const QRect geometry = screen->availableGeometry();
    const PlotClientSize size = PlotFormCreate(
        form, G().FormatInfo, geometry.width(), geometry.height(), 0, 0);
    // The size from PlotFormCreate does not count the tab row, so the row's height is added here
    // to leave the plot its full height.
    SubWindow()->resize(size.Width, size.Height + tabs_->sizeHint().height());
  }
  RegisterPrintItem();
  InstallHotWireHooks();
  InstallAnimateHooks();
  Refresh();
}

// Undoes the constructor's registrations in reverse order. The print item's functions capture this
// form, so they must be gone from the registry before the form is.
TPlotForm::~TPlotForm() {
  RemoveAnimateHooks();
  RemoveHotWireHooks();
  PrintItems().Unregister(kPrintPlots);
}

QTabBar* TPlotForm::TabBar() const { return tabs_; }

const std::vector<DisplayItem>& TPlotForm::LastPainted() const {
  return view_->last_items;
}

int TPlotForm::LastPaintedPlot() const { return view_->last_plot; }

// Makes the tab row match PlotTabs and then shows the current plot. Surplus tabs are dropped from
// the end, missing ones are added and the rest get new captions: a row of 5 for 3 plots loses its
// last two. It can be called at any time, also when nothing has changed or no plot is left.
void TPlotForm::Refresh() {
  PlotFormRec& form = plots_;
  syncing_ = true;
  while (tabs_->count() > static_cast<int>(form.PlotTabs.size()))
    tabs_->removeTab(tabs_->count() - 1);
  for (std::size_t i = 0; i < form.PlotTabs.size(); ++i) {
    const int tab = static_cast<int>(i);
    const QString caption = ToQString(form.PlotTabs[i]);
    if (tab >= tabs_->count()) tabs_->addTab(caption);
    tabs_->setTabText(tab, caption);
    tabs_->setTabToolTip(tab, DistributableProgram()
                                  ? QString()
                                  : ToQString(PlotTabHint(form, tab)));
  }
  if (form.PlotList.empty()) {
    // The flag must be cleared on this early exit too, or later tab clicks would be ignored.
    syncing_ = false;
    if (IsVisible) Hide();
    return;
  }
  // CurrentPlot must equal TabIndex + 1. When the two disagree, or no tab is chosen, the model's
  // tab change is run to bring them together before the row is set.
  if (form.CurrentPlot != form.TabIndex + 1 || form.TabIndex < 0)
    PlotTabControlChange(form);
  tabs_->setCurrentIndex(form.TabIndex);
  syncing_ = false;
  ApplyShownPlot();
}

void TPlotForm::ShowReturnButton(std::function<void()> back) {
  return_to_diagram_ = std::move(back);
  return_btn_->adjustSize();
  return_btn_->move(scroll_->width() - return_btn_->width() - 24, 4);
  return_btn_->show();
  return_btn_->raise();
}

// Leaves one plot for another, so the order matters. The window's live facts are reported and
// Shown is stored to the plot being left while CurrentPlot still names it; only then does TabIndex
// change. Storing later would write the old plot's settings to the new one, and not storing would
// lose edits held only in Shown.
void TPlotForm::ShowTab(int index) {
  PlotFormRec& form = plots_;
  if (index < 0 || index >= static_cast<int>(form.PlotList.size())) return;
  // A figure being drawn belongs to the plot left: it is abandoned.
  if (mouse_->Tool() != PlotTool::None) mouse_->Cancel();
  ReportLiveFacts();
  StoreShownPlot(form, form.CurrentPlot);
  form.TabIndex = index;
  PlotTabControlChange(form);
  syncing_ = true;
  tabs_->setCurrentIndex(index);
  syncing_ = false;
  ApplyShownPlot();
}

void TPlotForm::TabMoved(int from, int to) {
  // The row has moved its tab; the model moves the plot and renumbers.
  ReportLiveFacts();
  MovePlotTab(plots_, from, to);
  if (MarkChanged) MarkChanged();
  Refresh();
}

// Brings the window into line with form.Shown: caption, panels, size, then the positions inside
// it. PlaceFrames comes after the resizing because it limits the animation panel to the viewport's
// size.
void TPlotForm::ApplyShownPlot() {
  PlotFormRec& form = plots_;
  const PlotWInfoRec& w = form.Shown.PlotWInfo;
  SetCaption(ToQString(PlotWindowCaption(form, form.Shown.UserCaption)));
  tool_bar_->setVisible(w.ShowToolBar);
  animate_panel_->setVisible(w.Animate != 0);
  ShowAnimateButtons();
  // A stored size is applied only to a sub-window that is neither maximized nor minimized, so
  // showing another tab does not undo either state.
  const bool normal = SubWindow() != nullptr && !SubWindow()->isMaximized() &&
                      !SubWindow()->isMinimized();
  if (normal && w.PlotWindowWidth > 0 && w.PlotWindowHeight > 0 && !IsFloating())
    SubWindow()->resize(w.PlotWindowWidth, w.PlotWindowHeight);
  // A new 3-D plot's request is of the client area, the frame comes on top;
  // it waits while the window has no frame yet.
  if (form.ClientWidthRequest > 0 && form.ClientHeightRequest > 0 &&
      (normal || IsFloating())) {
    if (IsFloating()) {
      resize(form.ClientWidthRequest, form.ClientHeightRequest);
    } else {
      // The frame is what the sub-window keeps outside its contents; the
      // form itself may not be laid out yet.
      const QSize frame =
          SubWindow()->size() - SubWindow()->contentsRect().size();
      // For example, a sub-window of 410 by 330 whose contents take 400 by 300 has a frame of 10
      // by 30, so a request for 600 by 450 resizes it to 610 by 480.
      SubWindow()->resize(form.ClientWidthRequest + frame.width(),
                          form.ClientHeightRequest + frame.height());
    }
    // The plot keeps the size it was given.
    const QWidget* outer = IsFloating() ? static_cast<QWidget*>(this)
                                        : static_cast<QWidget*>(SubWindow());
    form.Shown.PlotWInfo.PlotWindowWidth = outer->width();
    form.Shown.PlotWInfo.PlotWindowHeight = outer->height();
    // The request is used once. If it stayed, each later Refresh would force the window back to
    // this size after the user had changed it.
    form.ClientWidthRequest = form.ClientHeightRequest = 0;
  }
  // A plot larger than the work area scrolls inside its window.
  if (IsVisible) KeepInsideWorkArea();
  PlaceFrames();
  Apply3DView();
  tabs_->update();
  view_->update();
}

void TPlotForm::PlaceFrames() {
  PlotFormRec& form = plots_;
  const QSize client = scroll_->viewport()->size();
  // The animation panel is limited to the viewport before its position is read below. The tool bar
  // is only kept from lying left of or above the view; ToggleToolBar does the full limiting when
  // it shows the bar.
  ClampAnimatePanel(form, client.width(), client.height(),
                    animate_panel_->width(), animate_panel_->height());
  const PlotWInfoRec& w = form.Shown.PlotWInfo;
  animate_panel_->move(w.AnimatePanelLeft, w.AnimatePanelTop);
  tool_bar_->move(std::max(w.ToolBar_Left, 0), std::max(w.ToolBar_Top, 0));
  ReportLiveFacts();
}

void TPlotForm::ReportLiveFacts() {
  PlotWindowFacts& live = plots_.Live;
  // isHidden() tells whether the bar itself was hidden. isVisible() would also be false while the
  // whole window is hidden and would report a bar as switched off when it is not.
  live.ToolBarVisible = !tool_bar_->isHidden();
  live.ToolBarLeft = tool_bar_->x();
  live.ToolBarTop = tool_bar_->y();
  // A docked window is measured with its sub-window, frame included, and a floating one by itself.
  // ApplyShownPlot resizes the sub-window to the stored size, so the two must measure the same
  // widget.
  const QWidget* outer = SubWindow() != nullptr && !IsFloating()
                             ? static_cast<QWidget*>(SubWindow())
                             : static_cast<QWidget*>(this);
  live.Width = outer->width();
  live.Height = outer->height();
  live.AnimatePanelLeft = animate_panel_->x();
  live.AnimatePanelTop = animate_panel_->y();
  live.Reported = true;
}

void TPlotForm::ToggleToolBar() {
  PlotFormRec& form = plots_;
  if (form.PlotList.empty()) return;
  PlotWInfoRec& w = form.Shown.PlotWInfo;
  w.ShowToolBar = tool_bar_->isHidden();
  tool_bar_->setVisible(w.ShowToolBar);
  if (w.ShowToolBar) {
    // Keep it inside the client area.
    const QSize room = scroll_->viewport()->size();
    // With a viewport 500 px wide and a bar of 60, a stored left of 470 becomes 440. If the bar is
    // wider than the viewport the upper limit is held at 0, because std::clamp must not get a
    // maximum below its minimum.
    w.ToolBar_Left = std::clamp(w.ToolBar_Left, 0,
                                std::max(room.width() - tool_bar_->width(), 0));
    w.ToolBar_Top = std::clamp(w.ToolBar_Top, 0,
                               std::max(room.height() - tool_bar_->height(), 0));
    tool_bar_->move(w.ToolBar_Left, w.ToolBar_Top);
  }
  // The facts are refreshed before storing, so that Live already holds the bar's new state and
  // place when StoreShownPlot runs.
  ReportLiveFacts();
  StoreShownPlot(form, form.CurrentPlot);
  Apply3DView();  // the 3-D panel shows with the tool bar
  view_->update();
}

void TPlotForm::SelectTab(int index) {
  // Plots may have come or gone since the row was last filled.
  Refresh();
  if (index < 0 || index >= tabs_->count()) return;
  ShowTab(index);
}

void TPlotForm::DoubleClickAt(QPoint at) {
  PlotFormRec& form = plots_;
  const PlotDblClickResult r = PlotDoubleClick(form, {at.x(), at.y()});
  switch (r.Action) {
    case PlotDblClick::ToggleToolBar:
      ToggleToolBar();
      break;
    case PlotDblClick::ModifyAxis:
      // The ModifyAxis callback takes no argument; it finds the axis number here, so the number
      // must be set before the call.
      form.ModifyAxisNo = r.AxisNo;
      if (ModifyAxis) ModifyAxis();
      break;
    case PlotDblClick::ModifyPlot:
      if (ModifyPlot) ModifyPlot();
      break;
    case PlotDblClick::EditText:
      if (EditText) EditText(r.Index);
      break;
    case PlotDblClick::ObjectMenu:
      ObjectMenuAt(r.Index, view_->mapToGlobal(at));
      break;
  }
  form.IsDblClick = false;
  if (!form.PlotList.empty()) Refresh();
}

// The tab names and whether a plot exists are filled in for any window state; the details of the
// current plot only when this window is in front. The selection counts are added to what the
// snapshot already holds, so they need to start at 0.
void TPlotForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  const PlotFormRec& form = plots_;
  s.PlotTabs = form.PlotTabs;
  s.PlotExists = !form.PlotList.empty();
  if (!front || form.CurrentPlot < 1) return;
  const MultiplePlotRec& plot =
      *form.PlotList[static_cast<std::size_t>(form.CurrentPlot - 1)];
  s.Plot.ToolBarVisible = !tool_bar_->isHidden();
  s.Plot.Has3DPoints = Has3DPoints(plot);
  for (const auto& t : plot.PlotTextList) s.Plot.SelectedTexts += t->Selected;
  for (const auto& o : plot.PlotObjectList)
    s.Plot.SelectedObjects += o->Selected;
  s.Plot.UndoPending = form.Shown.UndoType != 0;
}

void TPlotForm::PressAt(QPoint at, bool shift) {
  PlotFormRec& form = plots_;
  if (ShownPlotRec(form) == nullptr) return;
  const Point32 p{at.x(), at.y()};
  if (tool_bar_->isHidden()) {
    UnselectAll(form);
  } else {
    form.Shown.SelectedTextNo = InTextRect(form, p, shift);
    // Texts are tried before objects, and && keeps OnObject from being called once a text was hit.
    // A press on neither clears the selection, unless Shift is held, which keeps it so that more
    // items can be added.
    if (form.Shown.SelectedTextNo < 0 && OnObject(form, p, shift) < 0 &&
        !shift)
      UnselectAll(form);
  }
  view_->update();
}

void TPlotForm::PutOnClipboard(const PlotClipItems& items) {
  const PlotClipboardBlocks blocks = WritePlotClipboard(items);
  // With nothing to write the clipboard is left as it was. The data object is created only after
  // this test, and setMimeData takes it over, so it is not deleted here.
  if (blocks.TextItems.empty() && blocks.Objects.empty()) return;
  auto* data = new QMimeData;
  const auto bytes = [](const std::vector<std::uint8_t>& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()),
                      static_cast<qsizetype>(b.size()));
  };
  if (!blocks.TextItems.empty())
    data->setData(QString::fromLatin1(kMimeTextItems), bytes(blocks.TextItems));
  if (!blocks.Objects.empty())
    data->setData(QString::fromLatin1(kMimeObjects), bytes(blocks.Objects));
  QApplication::clipboard()->setMimeData(data);
}

// Gives a view of the array's bytes without copying them, so the array must outlive its use. A
// temporary passed straight into a call, as in PasteFromClipboard, lives until that call has
// returned.
static std::span<const std::uint8_t> BytesOf(const QByteArray& a) {
  return {reinterpret_cast<const std::uint8_t*>(a.constData()),
          static_cast<std::size_t>(a.size())};
}

// Tries the program's own text and object formats first, then an SVG picture, then a bitmap, so a
// picture offered in both forms is pasted as SVG. Returns true when the caller must mark the
// document changed. With nothing usable it clears the selection and returns false.
bool TPlotForm::PasteFromClipboard() {
  PlotFormRec& form = plots_;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (data == nullptr || ShownPlotRec(form) == nullptr) return false;
  const QString texts = QString::fromLatin1(kMimeTextItems);
  const QString objects = QString::fromLatin1(kMimeObjects);
  // A paste can be undone.
  const auto take_undo = [&form] {
    ClearUndo(form);
    MakeUndo(form, kUPlotText | kUPlotObjects);
  };
  if (data->hasFormat(texts) || data->hasFormat(objects)) {
    take_undo();
    PlotClipItems items;
    // One of the two formats may be absent; data() then gives an empty array. Each kind is pasted
    // only if its block could be read, so texts can arrive without objects and the other way
    // round.
    if (ReadPlotClipboard(BytesOf(data->data(texts)), false, items))
      PasteText(form, std::move(items.Texts));
    if (ReadPlotClipboard(BytesOf(data->data(objects)), true, items))
      PasteObject(form, std::move(items.Objects));
    return true;
  }
  // A picture of another program is pasted as its file's bytes; the
  // clipboard keeps it.
  QByteArray picture;
  QSize size;
  const QString svg = QStringLiteral("image/svg+xml");
  if (data->hasFormat(svg)) {
    picture = data->data(svg);
    size = QSvgRenderer(picture).defaultSize();
  } else if (data->hasImage()) {
    const QImage image = qvariant_cast<QImage>(data->imageData());
    QBuffer buffer(&picture);
    buffer.open(QIODevice::WriteOnly);
    if (!image.isNull()) image.save(&buffer, "PNG");
    size = image.size();
  } else {
    UnselectAll(form);
    return false;
  }
  const QSize client = scroll_->viewport()->size();
  take_undo();
  PastePicture(form, BytesOf(picture), size.width(), size.height(),
               client.width(), client.height(),
               (QApplication::keyboardModifiers() & Qt::ControlModifier) != 0);
  return true;
}

void TPlotForm::Edited() {
  if (MarkChanged) MarkChanged();
  view_->update();
}

void TPlotForm::Delete1Click() {
  PlotFormRec& form = plots_;
  // Nothing to cut: the undo step stays.
  if (NTextItemsSelected(form) + NObjectItemsSelected(form) == 0) return;
  // The removed items also replace the clipboard's content, so the Delete key works as a cut.
  PutOnClipboard(CutWithUndo(form));
  Edited();
}

void TPlotForm::DoEditCommand(EditCommand command) {
  PlotFormRec& form = plots_;
  if (ShownPlotRec(form) == nullptr) return;
  switch (command) {
    case EditCommand::Cut:
    case EditCommand::Delete:
      // The Edit menu's Cut and Clear keep no undo copy of their own.
      PutOnClipboard(CuttoClip(form));
      Edited();
      return;
    case EditCommand::Copy:
    case EditCommand::CopyWithHeaders:
      (void)CopyToClip(0, std::string(), kDefaultJpegQuality, -1, -1);
      return;
    case EditCommand::Paste:
      // A paste that found nothing may still have cleared the selection, so the view is repainted,
      // but the document is not marked as changed.
      if (PasteFromClipboard()) {
        Edited();
      } else {
        view_->update();
      }
      return;
    case EditCommand::Undo:
      if (form.Shown.UndoType == 0) return;
      doUndo(form);
      Edited();
      return;
    case EditCommand::SelectAll:
      SelectAllText(form);
      view_->update();
      return;
    case EditCommand::Redo:
      return;
  }
}

static PlotKey ToPlotKey(int key) {
  switch (key) {
    case Qt::Key_Escape:
      return PlotKey::Escape;
    case Qt::Key_Left:
      return PlotKey::Left;
    case Qt::Key_Right:
      return PlotKey::Right;
    case Qt::Key_Up:
      return PlotKey::Up;
    case Qt::Key_Down:
      return PlotKey::Down;
    case Qt::Key_Delete:
      return PlotKey::Delete;
    default:
      return PlotKey::Other;
  }
}

bool TPlotForm::KeyDown(QKeyEvent& event) {
  // The 3-D view is offered the key first, and what it uses goes no further. The result tells the
  // caller whether the key was used; an unused one is passed on by keyPressEvent.
  if (Keys3D(event, /*down=*/true)) return true;
  const PlotKey key = ToPlotKey(event.key());
  if (key == PlotKey::Other) return false;
  PlotKeyState state;
  state.Ctrl = (event.modifiers() & Qt::ControlModifier) != 0;
  state.View3D = Is3DShown();
  state.NowMs = NowMs();
  PlotFormRec& form = plots_;
  switch (PlotKeyDown(form, key, state)) {
    case PlotKeyAction::TabChanged:
      Refresh();
      return true;
    case PlotKeyAction::ItemsMoved:
    case PlotKeyAction::AxisShifted:
      if (MarkChanged) MarkChanged();
      view_->update();
      return true;
    case PlotKeyAction::Cut:
      Delete1Click();
      return true;
    case PlotKeyAction::ZoomCamera:
      Zoom3D(key == PlotKey::Up);
      return true;
    case PlotKeyAction::Stopped:
    case PlotKeyAction::None:
      // When the key had no effect only Escape counts as used. An arrow key that moved nothing
      // goes on to the base class.
      return key == PlotKey::Escape;
  }
  return false;
}

// A release is noted for the key timing but returned as unused, so that it still reaches its
// normal receiver.
bool TPlotForm::HookKey(QKeyEvent& event) {
  if (event.type() == QEvent::KeyRelease) {
    PlotKeyUp(plots_, NowMs());
    return false;
  }
  return KeyDown(event);
}

void TPlotForm::keyPressEvent(QKeyEvent* event) {
  // A mouse gesture in progress gets the key before the plot's own keys, so a key meant for the
  // gesture does not also move items or change tabs.
  if (MouseKey(*event)) return;
  if (!KeyDown(*event)) DocumentWindow::keyPressEvent(event);
}

void TPlotForm::keyReleaseEvent(QKeyEvent* event) {
  (void)Keys3D(*event, /*down=*/false);
  PlotKeyUp(plots_, NowMs());
  DocumentWindow::keyReleaseEvent(event);
}

void TPlotForm::showEvent(QShowEvent* event) {
  DocumentWindow::showEvent(event);
  Refresh();
}

// Holding Ctrl while resizing gives all plots this window size and tool bar place. PlaceFrames
// must run first, because it reports the new size to Live, which is read below.
void TPlotForm::resizeEvent(QResizeEvent* event) {
  DocumentWindow::resizeEvent(event);
  PlotFormRec& form = plots_;
  if (form.PlotList.empty()) return;
  PlaceFrames();
  if ((QApplication::keyboardModifiers() & Qt::ControlModifier) == 0) return;
  const PlotWindowFacts& live = form.Live;
  ApplyWindowSizeToAllPlots(form, live.ToolBarVisible, live.ToolBarLeft,
                            live.ToolBarTop, live.Width, live.Height);
}

bool TPlotForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate ||
      event->type() == QEvent::FocusIn)
    Activated();
  return DocumentWindow::event(event);
}

void TPlotForm::Activated() {
  PlotFormRec& form = plots_;
  form.SkipGetMessage = false;
  form.doingAnimation = false;
  if (form.PlotList.empty()) return;
  PlaceFrames();
}

// The functions registered here are called later and read the plot list afresh each time. Parts
// hands out pointers to the plots' own PrintSelected flags, which hold only while those plots
// exist. A part's number is its index in PlotList, the same index that PrintPlotPart gives to
// PlotAt.
void TPlotForm::RegisterPrintItem() {
  PrintItem item;
  item.Tag = kPrintPlots;
  item.Exists = [this] { return !plots_.PlotList.empty(); };
  item.Visible = [this] { return IsVisible; };
  item.Parts = [this] {
    std::vector<PrintPart> parts;
    for (auto& plot : plots_.PlotList)
      parts.push_back({plot->UserCaption, &plot->PrintSelected});
    return parts;
  };
  item.CurrentPart = [this] { return plots_.TabIndex; };
  item.Print = [this](PrintJobState& job, const PrintRequest& request) {
    PrintPlotPart(job, request.Part);
  };
  PrintItems().Register(std::move(item));
}

void TPlotForm::PrintPlotPart(PrintJobState& job, int part) {
  PlotFormRec& form = plots_;
  // The current plot's latest settings may exist only in Shown, so they are stored before any plot
  // is printed. A part that no longer exists, or a plot without lines, prints nothing.
  StoreShownPlot(form, form.CurrentPlot);
  MultiplePlotRec* plot = PlotAt(plots_, part);
  if (plot == nullptr || plot->PlotInfoList.empty()) return;
  if (Has3DPoints(*plot) ||
      plot->PlotInfoList.front()->PlotType == PlotTypeInd::Plot3D) {
    Print3DPlotPart(job, *plot);
    return;
  }
  // The cast is null when the job does not draw on a Qt printer. The job's own painter is used
  // then, and the text is measured without a printer. Both painters are declared at this level so
  // that the one chosen outlives the PrintPlot call.
  auto* qt_device = dynamic_cast<QtPrintDevice*>(job.PrintCanvas);
  JobPlotPainter job_painter;
  std::optional<QtPaperPlotPainter> qt_painter;
  if (qt_device != nullptr) qt_painter.emplace(*qt_device);
  PlotPagePainter& painter =
      qt_painter ? static_cast<PlotPagePainter&>(*qt_painter) : job_painter;
  const QtPlotTextMetrics metrics(qt_device != nullptr ? &qt_device->Printer()
                                                       : nullptr);
  QSize screen(1920, 1080);
  if (const QScreen* s = QGuiApplication::primaryScreen())
    screen = s->geometry().size();
  (void)PrintPlot(*plot, form, job, metrics, painter, G().FormatInfo,
                  screen.width(), screen.height());
  view_->update();
}

void TPlotForm::ReportPictureProblem(const std::string& warning) {
  // A pending error goes before the warning, so at most one message is shown per call. The error
  // is cleared once shown, or the next picture would report it again.
  if (HasError()) {
    ShowMessageDlg(GetMessageText(ErrorNumber()), 4, /*sound=*/true);
    ClearError();
    view_->update();
    return;
  }
  if (!warning.empty()) ShowMessageDlg(warning, 4, /*sound=*/true);
}

static QByteArray PngBytes(const QImage& image, const PlotPictureOptions& o) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!WritePlotImage(image, PlotFileFormat::Png, o, buffer)) return {};
  return bytes;
}

// Offers the picture as SVG, PNG or both in one clipboard entry, so the receiving program can
// choose. For a 3-D plot the image of the view on screen is preferred, with the drawn image or
// placeholder as the fallback.
void TPlotForm::CopyPictureToClipboard(MultiplePlotRec& plot, bool svg,
                                       bool png, bool is3d) {
  PlotFormRec& form = plots_;
  const PlotPictureOptions o = PictureOptionsFromPreferences(
      G().FormatInfo, PlotWindowCaption(form, form.Shown.UserCaption));
  auto* data = new QMimeData;
  QByteArray bytes;
  if (svg && EncodePlotPicture(plot, PlotFileFormat::Svg, o, bytes))
    data->setData(QStringLiteral("image/svg+xml"), bytes);
  if (png) {
    QImage image = is3d ? Shown3DViewImage(plot) : QImage();
    if (image.isNull())
      image = is3d ? Plot3DImageOrPlaceholder(plot, form.CurrentPlot,
                                              form.Shown.UserCaption)
                   : PlotPictureImage(plot, o);
    // Without the bitmap the picture alone stays (message 199).
    if (!image.isNull()) bytes = PngBytes(image, o);
    if (!image.isNull() && !bytes.isEmpty())
      data->setData(QStringLiteral("image/png"), bytes);
  }
  // If no format could be made, the clipboard keeps its content. The data object was not handed
  // over, so it must be deleted here.
  if (data->formats().isEmpty()) {
    delete data;
    return;
  }
  QApplication::clipboard()->setMimeData(data);
}

// Sends the current plot to a thumbnail, a file, the clipboard or back as bytes. Values 1, 2, 4
// and 5 of doBMPorJPG write a BMP, JPEG, TIFF or GIF file. Value 3 writes a file with the format
// left open, unless the name is empty, CLIPBOARD or DIAGPLOT in any case of letters. With 3,
// "plot.svg" gives a file, while "clipboard" goes to the clipboard. Only DIAGPLOT gets bytes back;
// the other paths return an empty array.
QByteArray TPlotForm::CopyToClip(int doBMPorJPG, const std::string& JPGName,
                                 int JPGCompression, int theW, int theH,
                                 std::optional<int> copy_res) {
  (void)theH;  // the height follows the width
  PlotFormRec& form = plots_;
  if (ShownPlotRec(form) == nullptr) return {};
  const PlotPaintPlan plan = PreparePlotPaint(form);
  if (plan == PlotPaintPlan::Close) return {};
  MultiplePlotRec& plot =
      *form.PlotList[static_cast<std::size_t>(form.CurrentPlot - 1)];
  form.LastCopyTextObjectWindow = form.CurrentPlot;
  const std::string key = UpperAscii(JPGName);
  const bool is3d = plan == PlotPaintPlan::View3D;
  const std::string caption = PlotWindowCaption(form, form.Shown.UserCaption);
  // A copy, so that a resolution given for this one call does not change the user's preferences.
  FormatInfoRec format = G().FormatInfo;
  if (copy_res) format.PlotCopyRes = *copy_res;
  PlotPictureOptions o = PictureOptionsFromPreferences(format, caption);
  if (JPGCompression > 0) o.JpegQuality = JPGCompression;
  o.Width = std::max(theW, 0);
  o.Report = key == "@REPORTW";
  // Clears any older error, so that what ReportPictureProblem shows comes from this call.
  ClearError();
  // This test must stand before the file branch, where the value 2 would write a JPEG file named
  // after the key.
  if (doBMPorJPG == 2 && key == "THUMBNAIL") {
    if (!MakePlotThumbnail(plot, form.CurrentPlot, caption, format))
      ReportPictureProblem({});
    return {};
  }
  if (doBMPorJPG == 1 || doBMPorJPG == 2 || doBMPorJPG == 4 ||
      doBMPorJPG == 5 || (doBMPorJPG == 3 && key != "CLIPBOARD" &&
                          key != "DIAGPLOT" && !JPGName.empty())) {
    std::optional<PlotFileFormat> format;
    if (doBMPorJPG == 1) format = PlotFileFormat::Bmp;
    if (doBMPorJPG == 2) format = PlotFileFormat::Jpeg;
    if (doBMPorJPG == 4) format = PlotFileFormat::Tiff;
    if (doBMPorJPG == 5) format = PlotFileFormat::Gif;
    const PlotFileResult r =
        WritePlotPictureFile(
        plot, ResolveForWriting(JPGName, std::filesystem::current_path()),
        format, o);
    ReportPictureProblem(r.Warning);
    return {};
  }
  const int selected = NTextItemsSelected(form) + NObjectItemsSelected(form);
  const PlotCopyPlan copy =
      PlanPlotCopy(!tool_bar_->isHidden(), selected, key == "DIAGPLOT", is3d,
                   doBMPorJPG == 3 ? 0 : G().FormatInfo.doBitmapPlotCopy);
  if (copy.Items) PutOnClipboard(CopySelectedItems(form));
  // Selected texts and objects are copied in place of the picture, so the call ends here unless
  // DIAGPLOT asked for the whole plot.
  if (selected > 0 && key != "DIAGPLOT") return {};
  if (key == "DIAGPLOT") {
    QByteArray bytes;
    if (!EncodePlotPicture(plot, PlotFileFormat::Svg, o, bytes))
      ReportPictureProblem({});
    return bytes;
  }
  CopyPictureToClipboard(plot, copy.Svg, copy.Png, is3d);
  ReportPictureProblem({});
  // Only the plain copy, value 0, is noted in the macro memo, if one is linked; for the second
  // plot the line is "Copy PlotWindow 2".
  if (doBMPorJPG == 0 && WindowLinks().MacroMemoAdd)
    WindowLinks().MacroMemoAdd("Copy PlotWindow " +
                               std::to_string(form.CurrentPlot));
  return {};
}

}  // namespace kyv

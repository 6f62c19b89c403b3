// TSolutionForm.cpp - the Solution window over the engine's model and
// layout.
#include "solution/ui/TSolutionForm.h"

#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/ui/QtPrintDevice.h"
#include "platform/ui/QtText.h"
#include "solution/SolutionPrint.h"
#include "solution/SolutionText.h"
#include "solution/ui/SolutionPicture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace kyv {

namespace {

// Shows the solution's tabs in a scrolled view and turns mouse, keyboard, menu and print requests
// into calls on model_. Every paint first runs Layout, which computes display_ from the model and
// hands it back through TakeLayout, then draws it and places two real widgets, the units button
// and the sensitivity grid, on top. Handlers therefore change the model and ask for a repaint
// instead of drawing. The painted content is in document coordinates, and the scroll offset
// converts between those and the viewport. SyncTabs makes the tab strip follow model_.Tabs.
constexpr int kGridColumnWidth = 135;
constexpr int kGridColumns = 6;
constexpr int kGridLeft = 10;

}  // namespace

// The scroll area whose viewport the form paints and whose events the form
// handles.
class SolutionView : public QAbstractScrollArea {
 public:
  SolutionView(TSolutionForm* form) : QAbstractScrollArea(form), form_(form) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, so MouseMove on the form
    // means a drag.
    viewport()->setMouseTracking(false);
    // PaintView fills the exposed area with white itself.
    viewport()->setAutoFillBackground(false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    form_->PaintView(painter, event->rect());
  }
  void mousePressEvent(QMouseEvent* e) override {
    // The form's keys arrive only through this widget, so a click takes the focus back from the
    // button or the grid.
    setFocus();
    form_->MousePress(e->position().toPoint(), e->button(), e->modifiers());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    form_->MouseMove(e->position().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    form_->MouseRelease(e->position().toPoint());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    form_->DoubleClick(e->position().toPoint());
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (!form_->KeyPress(e->key(), e->modifiers()))
      QAbstractScrollArea::keyPressEvent(e);
  }
  // Tab walks the items of the tab instead of the focus.
  bool focusNextPrevChild(bool) override { return false; }
  // A full repaint rather than a pixel scroll: PlaceControls runs at the end of the paint and
  // moves the button and the grid to the new offset.
  void scrollContentsBy(int, int) override { viewport()->update(); }
  void resizeEvent(QResizeEvent* e) override {
    QAbstractScrollArea::resizeEvent(e);
    // The layout depends on the viewport's size and is recomputed only by a paint.
    viewport()->update();
  }

 private:
  TSolutionForm* form_;
};

TSolutionForm::TSolutionForm(QMdiArea* area)
    : DocumentWindow(area, kWinSolution, QStringLiteral("Solution")) {
  RegisterPrintItem();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  TabPanel = new QWidget(this);
  TabPanel->setObjectName(QStringLiteral("TabPanel"));
  auto* panel_layout = new QHBoxLayout(TabPanel);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  TabControl = new QTabBar(TabPanel);
  TabControl->setObjectName(QStringLiteral("TabControl"));
  TabControl->setExpanding(false);
  TabControl->setUsesScrollButtons(true);
  TabControl->setStyleSheet(
      QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));
  // The whole width: a bold selected caption is wider than the hint.
  panel_layout->addWidget(TabControl, 1);
  layout->addWidget(TabPanel);
  view_ = new SolutionView(this);
  layout->addWidget(view_, 1);

  // The button and the grid are children of the viewport, so they lie over the painted text and
  // take viewport coordinates. Both stay hidden until PlaceControls finds them in the layout.
  ChkUnitsButton = new QPushButton(QStringLiteral("Check Units"),
                                   view_->viewport());
  ChkUnitsButton->setObjectName(QStringLiteral("ChkUnitsButton"));
  ChkUnitsButton->hide();
  QObject::connect(ChkUnitsButton, &QPushButton::clicked, this,
                   [this] { ChkUnitsButtonClick(); });

  SensitivityGrid = new QTableWidget(view_->viewport());
  SensitivityGrid->setObjectName(QStringLiteral("SensitivityGrid"));
  SensitivityGrid->setToolTip(QStringLiteral(
      "Sensitivity of optimum to variation in independent variables"));
  SensitivityGrid->setColumnCount(kGridColumns);
  SensitivityGrid->horizontalHeader()->hide();
  SensitivityGrid->verticalHeader()->hide();
  SensitivityGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // PlaceControls sizes the grid to hold all its rows and columns, so it scrolls with the view and
  // not by itself.
  SensitivityGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SensitivityGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int c = 0; c < kGridColumns; ++c)
    SensitivityGrid->setColumnWidth(c, kGridColumnWidth);
  SensitivityGrid->hide();

  ContextMenu = new QMenu(this);
  auto item = [this](const char* name, const char* caption, auto handler) {
    QAction* a = ContextMenu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    // Every menu action ends in AfterModelChange, so a handler needs to change only the model.
    QObject::connect(a, &QAction::triggered, this, [this, handler] {
      handler();
      AfterModelChange();
    });
    return a;
  };
  Properties1 = item("Properties1", "Properties", [this] { model_.Properties(); });
  ContextMenu->addSeparator();
  AddKeyVariable1 = item("AddKeyVariable1", "Add Key Variable",
                         [this] { (void)model_.AddKeyVariable(); });
  Addtext1 = item("Addtext1", "Add text", [this] { (void)model_.AddText(); });
  Addseparator1 = item("Addseparator1", "Add separator",
                       [this] { (void)model_.AddSeparator(); });
  Underlinecomments1 = item("Underlinecomments1", "Underline comments",
                            [this] { model_.UnderlineComments(); });
  Underlinecomments1->setVisible(false);
  // Set as the pop-up opens.
  for (QAction* a : {Properties1, AddKeyVariable1, Addtext1, Addseparator1})
    a->setEnabled(false);

  // layout_ is built on *metrics_ and lines_, so the metrics must exist first and must live as
  // long as the layout.
  metrics_ = std::make_unique<QtTextMetrics>(
      QtTextMetrics::ForSolutionFont());
  layout_ = std::make_unique<SolutionLayout>(*metrics_, lines_);

  QObject::connect(TabControl, &QTabBar::currentChanged, this,
                   [this](int index) {
                     // currentChanged is also emitted when code changes the tabs. The flag lets
                     // only changes made outside SyncTabs reach the model.
                     if (!syncing_tabs_) TabControlChange(index);
                   });
  if (area != nullptr)
    QObject::connect(area, &QMdiArea::subWindowActivated, this,
                     [this](QMdiSubWindow* w) {
                       // A null window means the area has no active window left, which counts as
                       // leaving this one. active_ makes Activate and Deactivate run once per
                       // change, even if the same state is signalled again.
                       const bool mine = w != nullptr && w == SubWindow();
                       if (mine && !active_) {
                         active_ = true;
                         FormActivate();
                       } else if (!mine && active_) {
                         active_ = false;
                         model_.Deactivate();
                       }
                     });
  // Gives the first tab a recorded size from the start; TabControlChange replaces it when that tab
  // is left.
  model_.WWidth[0] = width();
  model_.WHeight[0] = height();
}

bool TSolutionForm::eventFilter(QObject* watched, QEvent* event) {
  // Closing hides the window (the base's filter) with nothing selected.
  if (watched == SubWindow() && event->type() == QEvent::Close)
    model_.Unselect();
  return DocumentWindow::eventFilter(watched, event);
}

// The registered print item holds lambdas that capture this, so it must not outlive the form.
TSolutionForm::~TSolutionForm() { PrintItems().Unregister(kPrintSolution); }

void TSolutionForm::RegisterPrintItem() {
  PrintItem item;
  item.Tag = kPrintSolution;
  item.Exists = [this] { return !model_.Tabs.empty(); };
  item.Visible = [this] { return IsVisible; };
  item.Parts = [this] {
    std::vector<PrintPart> parts;
    for (SolutionTab& tab : model_.Tabs)
      parts.push_back({tab.Caption, &tab.PrintSelected});
    return parts;
  };
  item.CurrentPart = [this] { return model_.SelectedTab; };
  item.Print = [this](PrintJobState&, const PrintRequest& request) {
    Print({request.Part});
  };
  PrintItems().Register(std::move(item));
}

QAbstractScrollArea* TSolutionForm::ScrollArea() const { return view_; }
QWidget* TSolutionForm::Viewport() const { return view_->viewport(); }

QPoint TSolutionForm::Scroll() const {
  return {view_->horizontalScrollBar()->value(),
          view_->verticalScrollBar()->value()};
}

void TSolutionForm::ScrollBy(int dx, int dy) {
  QScrollBar* h = view_->horizontalScrollBar();
  QScrollBar* v = view_->verticalScrollBar();
  h->setValue(h->value() + dx);
  v->setValue(v->value() + dy);
}

void TSolutionForm::FormActivate() {
  model_.Activate();
  SyncTabs();
  SetCaption(ToQString(model_.Caption));
  // An empty range also forces both positions to 0, so the window opens at its top left corner.
  // The next paint sets the real ranges through Layout.
  view_->horizontalScrollBar()->setRange(0, 0);
  view_->verticalScrollBar()->setRange(0, 0);
  if (isVisible()) view_->viewport()->repaint();
}

void TSolutionForm::ResetDisplay() {
  // Metrics and layout are replaced as a pair: the first assignment destroys the metrics the old
  // layout_ was built on, so nothing may use layout_ before the second one.
  metrics_ = std::make_unique<QtTextMetrics>(
      QtTextMetrics::ForSolutionFont());
  layout_ = std::make_unique<SolutionLayout>(*metrics_, lines_);
  view_->horizontalScrollBar()->setValue(0);
  view_->verticalScrollBar()->setValue(0);
  view_->viewport()->update();
}

void TSolutionForm::Print(const std::vector<int>& tabs) {
  // The cast gives null when the job's canvas is not a QtPrintDevice; job_painter then draws the
  // pages.
  auto* qt_device = dynamic_cast<QtPrintDevice*>(PrintJob().PrintCanvas);
  JobPagePainter job_painter;
  std::optional<QtPaperPainter> qt_painter;
  if (qt_device != nullptr) qt_painter.emplace(*qt_device);
  // The cast gives both branches one type, so the reference binds to an existing painter and not
  // to a copy. Both candidates live until the function ends.
  PagePainter& painter =
      qt_painter ? static_cast<PagePainter&>(*qt_painter)
                 : job_painter;
  TakeUnitProblems();
  PrintSolutionTabs(model_, tabs, metrics_->CharWidth(), painter);
  // Printing runs through model_, so the strip and the view are brought back in line with it.
  SyncTabs();
  view_->viewport()->update();
}

void TSolutionForm::SyncTabs() {
  // Removing, adding and selecting tabs all emit currentChanged. Without the flag,
  // TabControlChange would run on the model while this function is still walking its tabs.
  syncing_tabs_ = true;
  // The strip is rebuilt only if the count, a caption or an Object number differs; otherwise just
  // the current index is set.
  bool same = TabControl->count() == static_cast<int>(model_.Tabs.size());
  for (int i = 0; same && i < TabControl->count(); ++i)
    same = TabControl->tabText(i) ==
               ToQString(model_.Tabs[static_cast<std::size_t>(i)].Caption) &&
           TabControl->tabData(i).toInt() ==
               model_.Tabs[static_cast<std::size_t>(i)].Object;
  if (!same) {
    while (TabControl->count() > 0) TabControl->removeTab(0);
    for (const SolutionTab& t : model_.Tabs) {
      const int i = TabControl->addTab(ToQString(t.Caption));
      TabControl->setTabData(i, t.Object);
    }
  }
  // A SelectedTab of -1 is shown as the first tab. On an empty strip the call has no effect.
  TabControl->setCurrentIndex(std::max(model_.SelectedTab, 0));
  TabPanel->setVisible(model_.TabStripShown && TabControl->count() > 0);
  syncing_tabs_ = false;
}

void TSolutionForm::TabControlChange(int index) {
  ChkUnitsButton->hide();
  // The size has to be stored before the model switches tabs, while SelectedTab still names the
  // tab being left. Tabs from kSizedSolutionTabs upwards have no recorded size.
  const int old = model_.SelectedTab;
  if (old >= 0 && old < kSizedSolutionTabs) {
    model_.WWidth[old] = width();
    model_.WHeight[old] = height();
  }
  if (index >= 0 && index < kSizedSolutionTabs && model_.WWidth[index] > 10 &&
      SubWindow() != nullptr && !IsFloating()) {
    // The recorded size is that of the form, but the subwindow is what gets resized, so its frame
    // is added. A 620 by 450 subwindow around a 600 by 400 form has a frame of 20 by 50; a
    // recorded 500 by 300 then gives 520 by 350.
    const QSize frame = SubWindow()->size() - size();
    SubWindow()->resize(QSize(model_.WWidth[index], model_.WHeight[index]) +
                        frame);
  }
  model_.TabControlChange(index);
  view_->viewport()->update();
}

void TSolutionForm::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(model_.Tabs.size())) return;
  // Calls the handler directly, since SyncTabs moves the strip with the signal blocked. The change
  // thus runs exactly once.
  TabControlChange(index);
  SyncTabs();
}

void TSolutionForm::TakeUnitProblems() {
  // With no CountUnitProblems callback set, the counts are those of a default UnitProblemCounts.
  model_.UnitProblems =
      CountUnitProblems ? CountUnitProblems() : UnitProblemCounts{};
}

void TSolutionForm::Layout() {
  TakeUnitProblems();
  SolutionLayoutInputs in;
  model_.FillLayoutInputs(in);
  QWidget* vp = view_->viewport();
  // The width is given in characters: 800 pixels at 8 per character make 100. The two lower limits
  // prevent a division by zero and a zero width.
  in.Width = std::max(1, vp->width() / std::max(1, metrics_->CharWidth()));
  in.PanelHeight = 0;  // the strip stands above the scrolled area
  in.ScrollY = view_->verticalScrollBar()->value();
  in.ClientHeight = vp->height();
  const QSize button = ChkUnitsButton->sizeHint();
  in.ButtonWidth = button.width();
  in.ButtonHeight = button.height();
  in.GridWidth = kGridColumns * kGridColumnWidth;
  // The layout reads its own copies of these settings, so they must be refreshed before
  // DisplaySolution runs.
  layout_->doSelectAll = model_.doSelectAll;
  layout_->DoUnderlineKeyVars = model_.DoUnderlineKeyVars;
  layout_->LastSelVarNo = model_.Sel.LastSelVarNo;
  // The counter is reset by assignment, which keeps the object that layout_ was built on. Without
  // the reset, lines would add up from one paint to the next.
  lines_ = PlainLineCounter{};
  display_ = layout_->DisplaySolution(in);
  model_.TakeLayout(display_, layout_->LineHeight());
  // Travels the other way: the layout finds out whether something is shown inverted, and EnterKey
  // later reads it from the model.
  model_.Inverted = layout_->Inverted;
  QScrollBar* h = view_->horizontalScrollBar();
  QScrollBar* v = view_->verticalScrollBar();
  // The range is the part that does not fit: content 1000 wide in an 800 wide view scrolls from 0
  // to 200, and content that fits gives 0 to 0.
  h->setRange(0, std::max(0, display_.ScrollWidth - vp->width()));
  h->setPageStep(std::max(1, vp->width()));
  h->setSingleStep(std::max(1, metrics_->CharWidth()));
  v->setRange(0, std::max(0, display_.ScrollHeight - vp->height()));
  v->setPageStep(std::max(1, vp->height()));
  v->setSingleStep(std::max(1, layout_->LineHeight()));
}

void TSolutionForm::PaintView(QPainter& painter, const QRect& rect) {
  Layout();
  painter.fillRect(rect, Qt::white);
  // Read after Layout, because a shrinking range can pull the scroll position back.
  const QPoint scroll = Scroll();
  // From here on the painter works in document coordinates, so the exposed rectangle is shifted
  // too. Scrolled down by 50, a rectangle starting at 10 in the viewport covers the document from
  // 60.
  painter.translate(-scroll);
  PaintDisplayItems(painter, display_.Items, *metrics_, rect.translated(scroll));
  if (!focus_rect_.isNull()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(focus_rect_);
  }
  PlaceControls();
  // A change in the number of columns lays the tab out once more.
  if (layout_->ColumnsChanged) view_->viewport()->update();
}

void TSolutionForm::PlaceControls() {
  const QPoint s = Scroll();
  if (display_.CheckUnitsVisible) {
    const Rect32& r = display_.CheckUnitsButton;
    const QRect place(r.Left - s.x(), r.Top - s.y(), r.Right - r.Left,
                      r.Bottom - r.Top);
    // This runs inside every paint, and moving or showing a widget can trigger another one, so
    // geometry and visibility are touched only when they differ.
    if (ChkUnitsButton->geometry() != place) ChkUnitsButton->setGeometry(place);
    if (ChkUnitsButton->isHidden()) ChkUnitsButton->show();
  } else if (!ChkUnitsButton->isHidden()) {
    ChkUnitsButton->hide();
  }
  if (display_.GridVisible) {
    FillGrid();
    const int rows = display_.Grid.RowCount();
    const int row_height = std::max(1, layout_->LineHeight());
    // Six columns of 135 plus 2 make the grid 812 wide. Its height follows in the same way from
    // the rows and the line height, which FillGrid also sets as the row height.
    const QRect place(kGridLeft - s.x(), display_.GridTop - s.y(),
                      kGridColumns * kGridColumnWidth + 2,
                      rows * row_height + 2);
    if (SensitivityGrid->geometry() != place)
      SensitivityGrid->setGeometry(place);
    if (SensitivityGrid->isHidden()) SensitivityGrid->show();
  } else if (!SensitivityGrid->isHidden()) {
    SensitivityGrid->hide();
  }
}

void TSolutionForm::FillGrid() {
  const auto& cells = display_.Grid.Cells;
  const int rows = display_.Grid.RowCount();
  if (SensitivityGrid->rowCount() != rows) SensitivityGrid->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    SensitivityGrid->setRowHeight(r, std::max(1, layout_->LineHeight()));
    const auto& row = cells[static_cast<std::size_t>(r)];
    // Bounded by the row's own length as well, since a row may hold fewer than six cells.
    for (int c = 0; c < kGridColumns && c < static_cast<int>(row.size()); ++c) {
      const QString text = ToQString(row[static_cast<std::size_t>(c)]);
      QTableWidgetItem* item = SensitivityGrid->item(r, c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        SensitivityGrid->setItem(r, c, item);
      }
      // Items are created once and then reused. Setting only what differs keeps an unchanged grid
      // from asking for a repaint on every paint.
      if (item->text() != text) item->setText(text);
      // The optimum's column below the header stands out.
      const bool bold = c == 2 && r > 0;
      if (item->font().bold() != bold) {
        QFont f = item->font();
        f.setBold(bold);
        item->setFont(f);
      }
    }
  }
}

void TSolutionForm::AfterModelChange() {
  SyncTabs();
  SetCaption(ToQString(model_.Caption));
  view_->viewport()->update();
}

void TSolutionForm::MousePress(const QPoint& pos, Qt::MouseButton button,
                               Qt::KeyboardModifiers modifiers) {
  // A right press takes the same path as a double click, which selects through the model and may
  // open the menu.
  if (button == Qt::RightButton) {
    DoubleClick(pos);
    return;
  }
  const QPoint p = pos + Scroll();
  const bool add = modifiers.testFlag(Qt::ShiftModifier) ||
                   modifiers.testFlag(Qt::ControlModifier);
  focus_rect_ = QRect();
  // The model gets the vertical position twice, in the document and in the viewport, because a
  // drag is followed in viewport coordinates. Results with no case here need only the repaint
  // below.
  switch (model_.MouseDown(p.x(), p.y(), pos.y(), add)) {
    case SolutionClick::Warnings:
      if (WarningsCommand) WarningsCommand();
      break;
    case SolutionClick::Arrays:
      if (ShowArraysTab) ShowArraysTab(model_.TabName());
      break;
    default:
      break;
  }
  view_->viewport()->update();
}

void TSolutionForm::MouseMove(const QPoint& pos) {
  if (!model_.MouseMove(pos.y())) return;
  const BlockRec* main = G().MainBlock;
  const VariableRec* v =
      main ? VariableAt(*main, model_.Sel.LastHitVarNo) : nullptr;
  if (v != nullptr) {
    const TRect& r = v->SolnRect;
    // The outline is the variable's rectangle moved by the distance dragged since HitY. With its
    // top at 100, HitY 40 and the mouse at 65, it is drawn at 125. One pixel is taken off each
    // side length because drawRect draws a pixel beyond it.
    focus_rect_ = QRect(r.Left, r.Top + pos.y() - model_.HitY,
                        r.Right - r.Left - 1, r.Bottom - r.Top - 1);
  }
  view_->viewport()->update();
}

void TSolutionForm::MouseRelease(const QPoint& pos) {
  focus_rect_ = QRect();
  // Unlike MouseMove, the release passes the document position, with the scroll offset added.
  if (model_.MouseUp(pos.y() + Scroll().y())) view_->viewport()->update();
}

void TSolutionForm::DoubleClick(const QPoint& pos) {
  const QPoint p = pos + Scroll();
  const SolutionPopup popup = model_.DoubleClick(p.x(), p.y());
  // The refresh comes first and does not depend on the popup, which ShowPopup drops when its Open
  // flag is not set.
  AfterModelChange();
  ShowPopup(popup, view_->viewport()->mapToGlobal(pos));
}

void TSolutionForm::ShowPopup(const SolutionPopup& popup, const QPoint& at) {
  if (!popup.Open) return;
  // Without the format dialog only a separator can be added.
  const bool dialog = static_cast<bool>(model_.FormatDialog);
  Properties1->setEnabled(popup.PropertiesEnabled && dialog);
  AddKeyVariable1->setEnabled(dialog);
  Addtext1->setEnabled(dialog);
  Addseparator1->setEnabled(true);
  Properties1->setText(ToQString(popup.PropertiesCaption));
  QWidget* vp = view_->viewport();
  // Callers from the keyboard have no mouse position and pass an empty point, so they rely on
  // AtCentre to place the menu over the view.
  ContextMenu->popup(popup.AtCentre ? vp->mapToGlobal(vp->rect().center())
                                    : at);
}

void TSolutionForm::EnterKey(Qt::KeyboardModifiers modifiers) {
  // The flag is read and cleared in one go, and the next layout sets it again. While the units
  // button is visible, plain Enter presses it if nothing was inverted; if something was, Enter
  // goes to the model and Ctrl+Enter presses the button.
  const bool inverted = model_.Inverted;
  model_.Inverted = false;
  if (!ChkUnitsButton->isHidden() &&
      (!inverted || modifiers.testFlag(Qt::ControlModifier))) {
    ChkUnitsButtonClick();
    return;
  }
  const SolutionPopup popup = model_.EnterKey();
  AfterModelChange();
  ShowPopup(popup, {});
}

void TSolutionForm::ChkUnitsButtonClick() {
  if (CheckUnitsCommand) CheckUnitsCommand();
  ClearUnitsCheck();
}

bool TSolutionForm::KeyPress(int key, Qt::KeyboardModifiers modifiers) {
  QScrollBar* h = view_->horizontalScrollBar();
  QScrollBar* v = view_->verticalScrollBar();
  const int line = std::max(1, layout_->LineHeight());
  const int page = view_->viewport()->height();
  // A result of true means the key is used up; false passes it on to the scroll area. Cases that
  // break ask for a repaint, while those that return true leave it to the scroll bars or need
  // none.
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EnterKey(modifiers);
      return true;
    case Qt::Key_Space:
      (void)model_.SpaceKey();
      break;
    case Qt::Key_PageUp:
      // A page is the view's height less one line: at 400 with lines of 16 the view moves by 384,
      // so one line stays visible as a guide. The scroll bar itself limits the result to its
      // range.
      v->setValue(v->value() + line - page);
      return true;
    case Qt::Key_PageDown:
      v->setValue(v->value() + page - line);
      return true;
    case Qt::Key_End:
      v->setValue(v->maximum());
      return true;
    case Qt::Key_Home:
      h->setValue(0);
      v->setValue(0);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const int step = key == Qt::Key_Left ? -1 : 1;
      // The arrows step between tabs first and scroll sideways only when the model reports that it
      // did not step.
      if (model_.StepTab(step)) {
        SyncTabs();
      } else {
        ScrollBy(step * h->singleStep(), 0);
        return true;
      }
      break;
    }
    case Qt::Key_Up:
      ScrollBy(0, -v->singleStep());
      return true;
    case Qt::Key_Down:
      if (v->maximum() > 0) ScrollBy(0, v->singleStep());
      return true;
    case Qt::Key_Insert:
      ShowPopup(model_.InsertKey(), {});
      return true;
    case Qt::Key_Delete:
      // When nothing was deleted, there is nothing to repaint.
      if (!model_.DeleteKey()) return true;
      break;
    // Tab gets here because focusNextPrevChild refuses to move the focus. Shift+Tab usually
    // arrives as Key_Backtab, so both that key and the modifier are tested.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      (void)model_.TabKey(key == Qt::Key_Backtab ||
                          modifiers.testFlag(Qt::ShiftModifier));
      break;
    default:
      return false;
  }
  view_->viewport()->update();
  return true;
}

void TSolutionForm::SelectAll() {
  model_.BeginSelectAll();
  // Must be repaint and not update: it paints before returning, while the model is still in
  // select-all mode. A queued paint would lay out the tab only after EndSelectAll.
  view_->viewport()->repaint();
  model_.EndSelectAll();
}

void TSolutionForm::Unselect() {
  model_.Unselect();
  view_->viewport()->update();
}

void TSolutionForm::doUndo() {
  model_.doUndo();
  view_->viewport()->update();
}

void TSolutionForm::ClearUnitsCheck() {
  // The qualifier picks the free function. Without it the name would find this member, which would
  // call itself without end.
  kyv::ClearUnitsCheck();
  view_->viewport()->update();
}

void TSolutionForm::CopytoClip(bool text_only) {
  const std::string caption = model_.TabName();
  // Qualified because the member of the same name hides the free function.
  const std::string text = kyv::CopytoClip(caption);
  if (!BatchRuns() && !text_only && !text.empty()) {
    // The picture: the tab laid out again for the clipboard, with the
    // picture's fonts.
    QtTextMetrics metrics = QtTextMetrics::ForPicture();
    PlainLineCounter lines;
    // Separate metrics, counter and layout leave the screen's layout_ and display_ as they are,
    // and the model is not given this result through TakeLayout.
    SolutionLayout layout(metrics, lines);
    TakeUnitProblems();
    SolutionLayoutInputs in;
    model_.FillLayoutInputs(in);
    QWidget* vp = view_->viewport();
    in.Width = std::max(1, vp->width() / std::max(1, metrics.CharWidth()));
    // 1048576 pixels, far above any window height, so the visible part of the view does not limit
    // the picture.
    in.ClientHeight = 1 << 20;
    const SolutionDisplay picture = layout.DisplaySolution(in);
    // The counter has its final value only after DisplaySolution, so the height is worked out
    // here.
    const int height = SolutionPictureHeight(lines.Line(), layout.LineHeight(),
                                             std::max(1, vp->height()));
    const int width = std::max(1, vp->width());
    // Setting new data replaces the clipboard's contents, so the text goes in again beside the PNG
    // and SVG pictures. The clipboard takes ownership of the object, hence the release.
    QGuiApplication::clipboard()->setMimeData(
        SolutionMimeData(text, SolutionPicturePng(picture, metrics, width, height),
                         SolutionPictureSvg(picture, metrics, width, height))
            .release());
  }
  Unselect();
}

void TSolutionForm::FillSnapshot(CommandSnapshot& s, bool) const {
  s.SolutionExists = true;
}

void TSolutionForm::DoEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Copy:
    case EditCommand::CopyWithHeaders:
      // Ctrl held down while the command runs asks for text only, which is also the case while
      // Ctrl+C is being typed.
      CopytoClip(QGuiApplication::keyboardModifiers().testFlag(
          Qt::ControlModifier));
      break;
    case EditCommand::SelectAll:
      SelectAll();
      break;
    case EditCommand::Undo:
      doUndo();
      break;
    // These commands do nothing in this window. They are listed instead of using a default label,
    // so a compiler that checks enum switches can point out a newly added command.
    case EditCommand::Cut:
    case EditCommand::Paste:
    case EditCommand::Delete:
    case EditCommand::Redo:
      break;
  }
}

}  // namespace kyv

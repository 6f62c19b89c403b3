// TDiagramForm.cpp - the Diagram window over the diagram model.
#include "diagram/ui/TDiagramForm.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <filesystem>
#include <optional>
#include <vector>

#include "app/CalculationCommands.h"
#include "app/ui/MainWindow.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramButtonPaint.h"
#include "diagram/DiagramButtonDialogs.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramFind.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramHotAreas.h"
#include "diagram/DiagramObjects.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramTextItem.h"
#include "diagram/DiagramRichTexts.h"
#include "diagram/DiagramWindow.h"
#include "diagram/ui/DiagramAnimationBarView.h"
#include "diagram/ui/DiagramButtonWindows.h"
#include "diagram/ui/DiagramClipboardCommands.h"
#include "diagram/ui/DiagramClipboardView.h"
#include "diagram/ui/DiagramPictureFiles.h"
#include "diagram/ui/DiagramPrintItem.h"
#include "diagram/ui/DiagramRunControls.h"
#include "diagram/ui/TModifyHotAreaDlg.h"
#include "diagram/ui/TmyRichEdit.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/ui/PlotPainter.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

inline constexpr int kDiagramTag = 7;
// These four give the subwindow its starting size. A child whose document record holds a size is
// resized to that afterwards by KeepPlace.
inline constexpr int kMainClientWidth = 600;  // [px]
inline constexpr int kMainClientHeight = 350;
inline constexpr int kChildClientWidth = 500;
inline constexpr int kChildClientHeight = 250;
inline constexpr int kPictureProblemBox = 4;  // as the Plot window's

// The scroll area the diagram is painted on.
class DiagramView : public QAbstractScrollArea {
 public:
  DiagramView(QWidget* parent, TDiagramForm& form)
      : QAbstractScrollArea(parent), form_(form) {
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);  // the status texts follow the pointer
    // The canvas has to accept the focus, since UnloadHide and the Tab handler hand it over when
    // the value editor closes.
    setFocusPolicy(Qt::StrongFocus);
    // The two scroll bars feed the window's record, and painting, hit tests and the editor's
    // placing read the offset from there. The record is looked up by number on each change, so no
    // reference to it is held.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int x) { Window().Scroll.X = x; });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int y) { Window().Scroll.Y = y; });
  }

  // The bar can still be null here, because the constructor makes the view before the status bar.
  // A hidden bar counts as height 0.
  int StatusBarHeight() const {
    const QStatusBar* bar = form_.StatusBar();
    return bar != nullptr && bar->isVisible() ? bar->height() : 0;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    form_.ViewResized();
  }
  // FormPaint does not draw on the widget: it records items into the canvas, which PlotPainter
  // then replays through the painter. What a paint leaves in the record, such as the scroll range,
  // is read afterwards.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    const QtPlotTextMetrics metrics(viewport());
    PlotCanvas canvas(metrics);
    DiagramPaintRequest request;
    request.window_no = form_.WindowNo();
    request.client_width = viewport()->width();
    request.client_height = viewport()->height();
    request.status_bar_height = StatusBarHeight();
    // A paint event carries no keys, so the keyboard is asked directly. The form's key handlers
    // request a repaint when Ctrl or Shift goes down or up, which is what makes the hot areas
    // appear and vanish.
    const Qt::KeyboardModifiers held =
        QGuiApplication::queryKeyboardModifiers();
    request.show_hot_areas =
        (held & Qt::ControlModifier) && (held & Qt::ShiftModifier);
    const DiagramTextTarget target = ScreenTextTarget(form_.WindowNo());
    DiagramPainters painters = TextItemPainters(target);
    AddObjectPainter(painters, ObjectTargetOf(target));
    AddButtonPainter(painters);
    AddControlPainters(painters);
    request.painters = &painters;
    FormPaint(canvas, request);
    // Every change to the objects is followed by a paint.
    form_.Mouse().InvalidateHits();
    const DiagramWindowRec& w = Window();
    // Items and mouse overlays are in document pixels, and this one shift turns both into viewport
    // pixels: with Scroll.X at 40, an item at x 100 is drawn at 60.
    painter.translate(-w.Scroll.X, -w.Scroll.Y);
    PlotPainter(painter, /*raster_target=*/true).Replay(canvas.Items());
    form_.PaintMouseOverlays(painter);
    SetRanges(w.ScrollRange);
    // A drop-down stands beside the label width this paint measured.
    if (DiagramRunControls* controls = form_.RunControls())
      controls->SyncLater();
  }

  // Run mode: a press on an input opens its editor. Both modes: the mouse
  // model selects, drags, draws hot areas and opens child windows.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && InRunMode(Window()))
      form_.PressAt(event->pos());
    form_.MouseEvent(*event, TDiagramForm::MouseStep::Press);
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    form_.MouseEvent(*event, TDiagramForm::MouseStep::Move);
    event->accept();
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    // Qt reports the second press of a double-click here and not through mousePressEvent, so an
    // active tool would miss that point if it were not passed on as a press.
    const Qt::KeyboardModifiers keys = event->modifiers();
    // A drawing tool takes the second click as a press.
    if (form_.ToolActive()) {
      form_.MouseEvent(*event, TDiagramForm::MouseStep::Press);
    } else if (event->button() == Qt::LeftButton && !InRunMode(Window())) {
      form_.DoubleClickAt(event->pos(), (keys & Qt::ControlModifier) &&
                                            (keys & Qt::ShiftModifier));
    }
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && InRunMode(Window()))
      form_.ReleaseAt(event->pos());
    form_.MouseEvent(*event, TDiagramForm::MouseStep::Release);
    event->accept();
  }

  // The wheel scrolls by its own pixels.
  void wheelEvent(QWheelEvent* event) override {
    QScrollBar* bar = verticalScrollBar();
    // Turning the wheel away from the user gives a positive delta and so lowers the value, which
    // scrolls up. A usual wheel notch reports 120, which moves the diagram 120 pixels; the scroll
    // bar itself clips the result to its range.
    bar->setValue(bar->value() - event->angleDelta().y());
    event->accept();
  }

  void scrollContentsBy(int, int) override {
    form_.SyncRichTexts();
    viewport()->update();
  }

 private:
  DiagramWindowRec& Window() const { return DiagramWindowOf(form_.WindowNo()); }

  // A bar's maximum is the part of the diagram that does not fit: a range 900 wide in a viewport
  // of 600 gives 300, and one of 400 gives 0. The ranges are compared first because this runs
  // inside a paint, and a changed range can show or hide a bar, resize the viewport and cause
  // another paint.
  void SetRanges(const PlotPoint& range) {
    const int h = std::max(range.X - viewport()->width(), 0);
    const int v = std::max(range.Y - viewport()->height(), 0);
    if (horizontalScrollBar()->maximum() != h)
      horizontalScrollBar()->setRange(0, h);
    if (verticalScrollBar()->maximum() != v)
      verticalScrollBar()->setRange(0, v);
  }

  // The form is also the view's parent widget, so the reference stays valid for the view's life.
  TDiagramForm& form_;
};

namespace {

// The tool bar's buttons: picture and hint.
struct ToolButtonDef {
  // Becomes the button's object name, by which BuildToolBar finds the text button, so renaming an
  // entry here can cut its connection.
  const char* name;
  // The picture's file name without folder or extension, as DiagramIcon expects it.
  const char* icon;
  const char* hint;
};
// The buttons stand on the tool bar from left to right in this order.
constexpr ToolButtonDef kToolButtons[] = {
    {"TextButton", "text", "Add/edit text"},
    {"lineButton", "line", "Add/edit line"},
    {"BoxButton", "rectangle", "Add/edit rectangle "},
    {"CircleButton", "ellipse", "Add/edit ellipse"},
    {"AlignButton", "align", "Align"},
    {"MakeCalcButton", "calculate", "Add Calculate Button"},
    {"PlotButton", "plot", "Add plot access button"},
    {"MakeSaveButton", "save-inputs", "Add Save Inputs Button"},
    {"AddHelpBtn", "help", "Add Help button"},
    {"KYVLink", "link", "Add file link button"},
    {"MakeLoadButton", "load-inputs", "Add Load Inputs Button"},
    {"MakePrintButton", "print", "Add Print Button"},
    {"GroupBtn", "group", "Group"},
    {"UnGroupBtn", "ungroup", "Ungroup"},
    {"MovieButton", "movie", "Play audio-visual file"},
    {"DrawGridB", "grid", ""},
    {"AddCheckBox", "check-box", "Add/edit Checkbox"},
    {"AddRadioGroup", "radio-group", "Add/edit Radio Group"},
    {"PolylineButton", "polyline",
     "Add/edit polyline.  Terminate with a double-click. "},
    {"polygonButton", "polygon",
     "Add/edit polygon.  Terminate by clicking on the first point.  "},
    {"PaletteButton", "palette", "Access Palette"},
};

// The name "group" gives the resource path ":/diagram/group.svg".
QIcon DiagramIcon(const char* name) {
  return QIcon(QStringLiteral(":/diagram/") + QString::fromLatin1(name) +
               QStringLiteral(".svg"));
}

}  // namespace

void MeasureDropDownsOnScreen() {
  // Static, because its address is handed out below and has to stay valid after this function
  // returns.
  static const QtPlotTextMetrics screen;
  DropDownScreenMetrics() = &screen;
}

// Serves the main window, number 0, and the child windows alike. The view must be made first,
// since the tool bar, the value editor and the navigation buttons are children of its viewport.
// SyncWithModel comes last because it touches nearly all the widgets built before it.
TDiagramForm::TDiagramForm(QMdiArea* area, std::int32_t window_no)
    : DocumentWindow(area, kDiagramTag, QStringLiteral("Diagram Window")),
      window_no_(window_no),
      area_(area) {
  setObjectName(window_no == 0 ? QStringLiteral("DiagramForm")
                               : QStringLiteral("HotAreaForm"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  view_ = new DiagramView(this, *this);
  layout->addWidget(view_, 1);
  BuildToolBar();
  rich_ = new RichTextControls(*view_, window_no_);
  // A chosen entry or a moved slider commits any open edit and refreshes
  // the outputs.
  run_controls_ = new DiagramRunControls(*view_, window_no_, [this] {
    // A refused value leaves its editor open, and the outputs are then not recalculated.
    if (!UnloadHide()) return;
    (void)DiagramUpdate();
    InvalidateAllWindows();
  });
  edit_ = new QLineEdit(view_->viewport());
  edit_->setObjectName(QStringLiteral("theEdit"));
  edit_->hide();
  // The form sees the editor's keys before the line edit does, which is how eventFilter gets Enter
  // and Tab.
  edit_->installEventFilter(this);
  status_bar_ = new QStatusBar(this);
  window_label_ = new QLabel(status_bar_);
  hint_label_ = new QLabel(QStringLiteral("    "), status_bar_);
  hint_label_->setObjectName(QStringLiteral("HintLabel"));
  status_bar_->addWidget(window_label_);
  status_bar_->addWidget(hint_label_, 1);
  layout->addWidget(status_bar_);
  if (SubWindow() != nullptr) {
    SubWindow()->resize(
        window_no == 0 ? kMainClientWidth : kChildClientWidth,
        window_no == 0 ? kMainClientHeight : kChildClientHeight);
  }
  if (window_no_ == 0) {
    WindowLinks().DiagramWindowExists = true;
    // The print item is given the address of this window's own flag, so the destructor has to
    // unregister it before the flag is gone.
    RegisterDiagramPrintItem(&IsVisible);
    animation_bar_ = new DiagramAnimationBarView(*this, view_->viewport());
  }
  BuildNavigationButtons();
  SyncWithModel();
}

// The buttons lie on the viewport and not in the document, so they keep their place when the
// diagram scrolls.
void TDiagramForm::BuildNavigationButtons() {
  if (window_no_ == 0) return;
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  home_button_ = new QPushButton(ToQString(w.GotoDCaption), view_->viewport());
  home_button_->setObjectName(QStringLiteral("GotoDBtn"));
  up_button_ = new QPushButton(ToQString(w.UpaLevelCaption), view_->viewport());
  up_button_->setObjectName(QStringLiteral("UpaLevelBtn"));
  connect(home_button_, &QPushButton::clicked, this, [this] { GoTo(0); });
  // The target is worked out at the click and not when the button is made, so it follows the
  // window's present position among the hot areas.
  connect(up_button_, &QPushButton::clicked, this,
          [this] { GoTo(UpaLevelTarget(window_no_)); });
}

void TDiagramForm::PlaceNavigationWidgets() {
  // A child window can outlive its hot area for a moment, because stale children are deleted
  // later, so the number is tested before the record is read.
  if (window_no_ == 0 || !IsHotAreaWindow(window_no_)) return;
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  // Child 3 inside child 1 can show both buttons. Child 1, opened from the main window, has
  // InWindowNo 0 and gets no Up button, since Home already leads there.
  for (auto [button, place] :
       {std::pair{home_button_, &w.GotoDBtn}, {up_button_, &w.UpaLevelBtn}}) {
    if (button == nullptr) continue;  // a resize while the window is made
    button->setGeometry(place->Left, place->Top, place->Width, place->Height);
    // Up a level leads somewhere only from a child of a child.
    button->setVisible(place->Visible &&
                       (button == home_button_ || w.InWindowNo != 0));
  }
}

// The main window keeps the map of children, so a child moves about through its owner. The target
// is shown before this window hides; a window without an owner stays as it is.
void TDiagramForm::GoTo(std::int32_t window_no) {
  if (!owner_) return;
  owner_->SelectTab(window_no);
  Hide();
}

// Deleting a subwindow also deletes the form inside it. The pointers turn null for children that
// are already gone, which prevents a second delete.
TDiagramForm::~TDiagramForm() {
  for (auto& [n, child] : children_)
    if (child) delete child->SubWindow();
  // The print item and the window links belong to the main window, so a closing child must leave
  // them alone.
  if (window_no_ != 0) return;
  UnregisterDiagramPrintItem();
  WindowLinks().DiagramWindowExists = false;
  WindowLinks().DiagramWindowShown = false;
}

// Makes the child at its first use and returns the same one afterwards. If it has been destroyed
// meanwhile, its QPointer is null and a new one is made. The result is null when called on a child
// window or for a number that is no hot-area window.
THotAreaForm* TDiagramForm::ChildWindow(std::int32_t window_no) {
  if (window_no_ != 0 || !IsHotAreaWindow(window_no)) return nullptr;
  QPointer<THotAreaForm>& child = children_[window_no];
  if (!child) {
    child = new THotAreaForm(area_, window_no);  // owned by the area
    child->owner_ = this;
    // The callbacks are copied at this moment, so they have to be set on the main window before a
    // child is opened.
    child->AddText = AddText;
    child->EditText = EditText;
    // Comes after the constructor's default size, so that a place stored in the document wins over
    // it.
    child->KeepPlace();
  }
  return child;
}

// The deletion is put off because the call can come from a child's own OpenHotAreaDialog, which is
// still running; deleting at once would destroy the object under it. The map is emptied right
// away, so later calls do not reach the dying windows.
void TDiagramForm::DropAllChildren() {
  for (auto& [n, child] : children_)
    if (child) child->SubWindow()->deleteLater();
  children_.clear();
}

// Drops entries whose window is already destroyed as well as those whose hot area is gone. Erasing
// returns the next entry, so the iterator is advanced by hand just for an entry that stays.
void TDiagramForm::DropStaleChildren() {
  for (auto it = children_.begin(); it != children_.end();) {
    if (it->second && IsHotAreaWindow(it->first)) {
      ++it;
      continue;
    }
    if (it->second) it->second->SubWindow()->deleteLater();
    it = children_.erase(it);
  }
}

// The tool bar is a panel on the canvas, where the window keeps it; a
// press on its ground reaches the canvas, which drags it.
void TDiagramForm::BuildToolBar() {
  auto* panel = new QFrame(view_->viewport());
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setAutoFillBackground(true);
  tool_bar_ = panel;
  tool_bar_->setObjectName(QStringLiteral("ToolBar"));
  auto* row = new QHBoxLayout(tool_bar_);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  for (const ToolButtonDef& def : kToolButtons) {
    auto* b = new QToolButton(tool_bar_);
    b->setObjectName(QString::fromLatin1(def.name));
    b->setIcon(DiagramIcon(def.icon));
    b->setToolTip(QString::fromLatin1(def.hint));
    b->setAutoRaise(true);
    row->addWidget(b);
    ConnectToolButton(b);
    ConnectPlacingButton(b);
    if (b->objectName() == QStringLiteral("TextButton"))
      connect(b, &QToolButton::clicked, this, [this] {
        // The callback is tested at the click, so it can be set after the window is built; until
        // then the button does nothing.
        if (AddText) AddText(*this);
      });
  }
  auto* close = new QToolButton(tool_bar_);
  close->setObjectName(QStringLiteral("CloseToolBar"));
  close->setIcon(DiagramIcon("close"));
  close->setAutoRaise(true);
  connect(close, &QToolButton::clicked, this, [this] { ToggleToolBar(); });
  row->addWidget(close);
  // No layout of the viewport manages the panel, so it has to be given its size here, once its
  // buttons are in place.
  tool_bar_->adjustSize();
  UpdateToolbarButtons();
}

QAbstractScrollArea* TDiagramForm::Canvas() const { return view_; }

// Carries the window's record over to the widgets, in that direction alone. It runs after
// construction, on activation, when the tool bar is toggled and after the hot-area dialog.
void TDiagramForm::SyncWithModel() {
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  // The tool bar's place is in viewport pixels, so the scroll offset is not taken off.
  tool_bar_->move(w.ToolBar.Left, w.ToolBar.Top);
  tool_bar_->setVisible(w.ToolBar.Visible);
  // The rich-text and run-mode controls share the canvas with the panel and could otherwise cover
  // it.
  tool_bar_->raise();
  status_bar_->setVisible(w.StatusBar);
  PlaceNavigationWidgets();
  window_label_->setText(window_no_ == 0 ? QStringLiteral(" Main")
                                         : QStringLiteral(" Child ") +
                                               QString::number(window_no_));
  SyncRichTexts();
  FollowMovieMode();
  if (animation_bar_) animation_bar_->Sync();
  if (window_no_ == 0) {
    SetCaption(QStringLiteral("Diagram Window"));
  } else {
    const std::string& name = w.Caption;
    SetCaption(ToQString(name.empty() ? GetMessageText(kMsgChildWindowCaption)
                                      : name));
  }
  view_->viewport()->update();
}

// The null tests cover calls that arrive while the constructor has not yet made these helpers.
void TDiagramForm::SyncRichTexts() {
  if (rich_) rich_->Sync(DiagramWindowOf(window_no_).ToolBar.Visible);
  if (run_controls_) run_controls_->Sync(InRunMode(DiagramWindowOf(window_no_)));
}

// Measures in the editor's own font. The function captures the font metrics by value, so the
// result can be used after this method has returned.
EditorMetrics TDiagramForm::Metrics() const {
  EditorMetrics m;
  const QFontMetrics fm(edit_->font());
  m.width = [fm](std::string_view text) {
    return static_cast<std::int32_t>(fm.horizontalAdvance(ToQString(text)));
  };
  m.line_height = fm.height();
  return m;
}

// Puts the line edit over the item's value and loads the stored text into it. What was typed
// before is lost, so an open edit has to be committed first, as PressAt and the Tab handler do.
void TDiagramForm::PlaceEditor() {
  const DiagramEditorState& e = DiagramEditorOf(window_no_);
  if (e.ETextPtr == nullptr || !e.Shown) {
    edit_->hide();
    return;
  }
  const DiagramTextRec& t = *e.ETextPtr;
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  const QFontMetrics fm(edit_->font());
  // The floor of 5 pixels keeps the editor of an empty value from shrinking to nothing.
  const int width = std::max(fm.horizontalAdvance(ToQString(t.theText)), 5);
  const int grow = 3;
  // The box starts after the variable's name and is 3 pixels larger on each side for its border:
  // with Left 100, a name width of 40 and a scroll of 20, x is 100 + 40 - 20 - 3 = 117.
  const int x = t.theRect.Left + t.VarNameWidth - w.Scroll.X - grow;
  const int y = t.theRect.Top - w.Scroll.Y - grow;
  edit_->setGeometry(x, y, width + 5 + 2 * grow + fm.horizontalAdvance(' ') / 2,
                     fm.height() + 2 * grow);
  edit_->setText(ToQString(t.theText));
  edit_->selectAll();
  edit_->show();
  edit_->setFocus();
}

// Does not go through PlaceEditor, which would replace the faulty entry with the stored text and
// leave the user nothing to correct.
void TDiagramForm::KeepEditorOnError() {
  BringToFront();
  edit_->show();  // with the text typed
  edit_->selectAll();
  edit_->setFocus();
}

// Hands the typed text to the model and closes the editor if it is taken; with no edit open it
// returns true at once. The result is the model's verdict alone, so it can be true while HasError
// keeps the editor open.
bool TDiagramForm::UnloadHide() {
  DiagramEditorState& e = DiagramEditorOf(window_no_);
  if (e.ETextPtr == nullptr) return true;
  const std::string typed = FromQString(edit_->text());
  // The qualifier picks the model's free function; without it the name would mean this method.
  const bool accepted = kyv::UnloadHide(e, typed, Metrics());
  if (!accepted || e.HasError) {
    KeepEditorOnError();
    return accepted;
  }
  edit_->hide();
  // The focus record is cleared together with the editor, so it does not go on naming an item that
  // is no longer edited.
  focus_ = {};
  view_->setFocus();
  InvalidateAllWindows();
  return true;
}

// Tries the inputs first, then the run-mode controls, then the buttons, and stops at the first
// that takes the press. The position is turned into document pixels once, and the three tests
// share it.
void TDiagramForm::PressAt(QPoint pos) {
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  if (!InRunMode(w)) return;
  const int x = pos.x() + w.Scroll.X;
  const int y = pos.y() + w.Scroll.Y;
  for (const auto& item : DiagramFormState().TextList) {
    DiagramTextRec& t = *item;
    // A drop-down is passed over because DiagramRunControls gives it a widget of its own.
    if (t.TextType != DiagTextType::inputvar || t.WindowNo != window_no_ ||
        TextItemHidden(t, /*run_mode=*/true) || t.DropDown)
      continue;
    const SmallRect& r = t.theRect;
    // The right and bottom edges count as inside: a rectangle from 10 to 50 is hit at 50 and
    // missed at 51. An item whose Right is kUnsizedItem has no rectangle to test yet.
    if (x < r.Left || y < r.Top || r.Right == kUnsizedItem || x > r.Right ||
        y > r.Bottom)
      continue;
    // The old edit must be committed before the editor state is pointed at the new item. If it is
    // refused, the press is dropped and the old editor stays.
    if (!UnloadHide()) return;
    DiagramEditorState& e = DiagramEditorOf(window_no_);
    e.SelectedText = &t;
    LoadShow(e, /*run_mode=*/true);
    focus_ = {DiagramFocus::Kind::Editor, &t, nullptr};
    // Reads the editor state, so it has to follow LoadShow.
    PlaceEditor();
    return;
  }
  const ControlPress press = PressRunModeControl(window_no_, {x, y});
  if (!press.hit) {
    PressButtonAt(x, y);
    return;
  }
  // A control that acts on a change refreshes the outputs at once.
  if (press.update) (void)DiagramUpdate();
  InvalidateAllWindows();
}

// The button under (x, y), document pixels, that acts in run mode: a
// transparent link button is stored hidden and still acts.
TPlotButton* TDiagramForm::ButtonAt(int x, int y) const {
  // The first match in list order wins. The far edges are outside here: a button with Left 10 and
  // Width 30 takes x from 10 to 39.
  for (const auto& item : DiagramFormState().ButtonList) {
    TPlotButton& b = *item;
    const ControlBounds& r = b.Bounds;
    const bool transparent =
        b.ButtonType == TButtonType::LinkBButton && b.GlyphInd == kTransparentGlyph;
    if (b.WindowNo != window_no_ || !b.Enabled ||
        (ButtonHidden(b, /*run_mode=*/true) && !transparent) || x < r.Left ||
        y < r.Top || x >= r.Left + r.Width || y >= r.Top + r.Height)
      continue;
    return &b;
  }
  return nullptr;
}

// A press takes the typed value first; a movie button acts at once, the
// others when the press is released over them.
void TDiagramForm::PressButtonAt(int x, int y) {
  // Cleared first, so that a press that misses, or is stopped by a refused value, leaves no
  // earlier button for ReleaseAt to run.
  pressed_ = nullptr;
  TPlotButton* b = ButtonAt(x, y);
  if (b == nullptr || !UnloadHide()) return;
  if (b->ButtonType == TButtonType::MovieBButton) {
    PressMovieButton(*b);
    return;
  }
  pressed_ = b;
}

void TDiagramForm::ReleaseAt(QPoint pos) {
  // Taken and cleared in one step, so a press can lead to one action at most, even if that action
  // handles further mouse events.
  TPlotButton* pressed = std::exchange(pressed_, nullptr);
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  // The button found now must be the one that was pressed, so the user can call off a press by
  // moving away before letting go.
  if (pressed == nullptr ||
      ButtonAt(pos.x() + w.Scroll.X, pos.y() + w.Scroll.Y) != pressed)
    return;
  // A button in a child window acts through the main window as well; with the owner gone there is
  // nothing to run it on.
  TDiagramForm* main = window_no_ == 0 ? this : owner_.data();
  auto* window = area_ ? dynamic_cast<MainWindow*>(area_->window()) : nullptr;
  if (main == nullptr || window == nullptr) return;
  ReleaseDiagramButton(*window, *main, *pressed);
  if (main) main->InvalidateAllWindows();
}

// A child window opens where it was last left, which the document keeps.
void TDiagramForm::KeepPlace() {
  QMdiSubWindow* sub = SubWindow();
  if (window_no_ == 0 || sub == nullptr) return;
  const ControlBounds& b = DiagramWindowOf(window_no_).Bounds;
  // A width or height of zero means that no place has been stored, and the constructor's size
  // stays.
  if (b.Width > 0 && b.Height > 0) sub->setGeometry(b.Left, b.Top, b.Width, b.Height);
  // Installed after the geometry is restored, so that just later moves and resizes are written to
  // the record.
  sub->installEventFilter(this);
}

// Watches two objects: the child's subwindow, whose place is copied into the document for
// KeepPlace, and the value editor, whose Enter and Tab keys are taken over.
bool TDiagramForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SubWindow() && window_no_ != 0 &&
      IsHotAreaWindow(window_no_) &&
      (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    const QRect g = SubWindow()->geometry();
    ControlBounds& b = DiagramWindowOf(window_no_).Bounds;
    b.Left = g.x();
    b.Top = g.y();
    b.Width = g.width();
    b.Height = g.height();
  }
  if (watched != edit_ || event->type() != QEvent::KeyPress)
    return DocumentWindow::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    (void)UnloadHide();
    // The key counts as handled even if the value was refused, since UnloadHide has then already
    // put the editor back.
    return true;
  }
  // Other keys go on to the line edit as ordinary typing.
  if (key->key() != Qt::Key_Tab) return false;
  DiagramEditorState& e = DiagramEditorOf(window_no_);
  bool refused = false;
  // The commit runs as a callback inside the search for the next stop. It uses the model's
  // function and not this class's UnloadHide, which would hide the editor and clear focus_ halfway
  // through. The flag `refused` carries the outcome out, as the focus returned does not show it.
  const DiagramFocus next = RespondtoTabKey(window_no_, e, focus_, [&] {
    const std::string typed = FromQString(edit_->text());
    const bool ok = kyv::UnloadHide(e, typed, Metrics()) && !e.HasError;
    refused = !ok;
    return ok;
  });
  if (refused) {
    KeepEditorOnError();
    return true;
  }
  // Stored after the test for a refusal, so a bad value leaves the focus record on the item being
  // edited.
  focus_ = next;
  if (next.kind == DiagramFocus::Kind::Editor) {
    PlaceEditor();
  } else {
    edit_->hide();
    view_->setFocus();
  }
  InvalidateAllWindows();
  return true;
}

void TDiagramForm::FormActivate() {
  // The qualifier calls the model's function; without it the method would call itself without end.
  kyv::FormActivate(window_no_);
  UpdateDiagPlots();
  SyncWithModel();
}

// The main window passes the call on to its children. A child's own map stays empty, so the
// recursion ends there, and a call that starts in a child refreshes that window alone.
void TDiagramForm::InvalidateAllWindows() {
  // Goes first, so that the loop below meets no child whose hot area has been deleted.
  DropStaleChildren();
  InvalidateRichTexts(window_no_);
  SyncRichTexts();
  view_->viewport()->update();
  for (auto& [n, child] : children_)
    if (child) child->InvalidateAllWindows();
}

// The windows are refreshed whatever the model answers; the answer is then passed on to the
// caller.
bool TDiagramForm::Clear() {
  const bool cleared = ClearDiagramWindow(window_no_);
  InvalidateAllWindows();
  return cleared;
}

// The model changes the records, and the visibility is then copied to the widgets one by one.
// SyncWithModel would not do here, as it sets the status bars too.
void TDiagramForm::SetToolBars(bool shown) {
  doToolBars(shown);
  // The status bars stay as they are.
  tool_bar_->setVisible(DiagramWindowOf(window_no_).ToolBar.Visible);
  view_->viewport()->update();
  DropStaleChildren();
  for (auto& [n, child] : children_) {
    if (!child) continue;
    child->tool_bar_->setVisible(DiagramWindowOf(n).ToolBar.Visible);
    child->view_->viewport()->update();
    child->FollowMovieMode();
  }
  FollowMovieMode();
}

void TDiagramForm::ToggleToolBar() {
  // Both facts are read before the toggle, because SyncWithModel changes the status bar's
  // visibility below.
  const bool had_status_bar = status_bar_->isVisible();
  const int status_height = status_bar_->height();
  HideorShowToolBar(window_no_);
  SyncWithModel();
  // The window shrinks by a status bar that goes and grows by one that
  // comes back.
  const bool has_status_bar = DiagramWindowOf(window_no_).StatusBar;
  if (!IsVisible || had_status_bar == has_status_bar) return;
  // The canvas keeps its height this way: when a bar 20 pixels high goes, a subwindow of 350
  // becomes 330, and it returns to 350 when the bar comes back.
  QMdiSubWindow* sub = SubWindow();
  sub->resize(sub->width(), sub->height() + (has_status_bar ? status_height
                                                            : -status_height));
}

// Index 0 is the main window and other values are hot-area window numbers; an unknown number
// changes nothing. Call it on the main window, because a child's ChildWindow returns null.
void TDiagramForm::SelectTab(int index) {
  DocumentWindow* shown = this;
  if (index != 0) {
    THotAreaForm* child = ChildWindow(index);
    if (child == nullptr) return;
    shown = child;
  }
  shown->Show();
  shown->BringToFront();
}

void TDiagramForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  DocumentWindow::FillSnapshot(s, front);
  const DiagramFormRec& form = DiagramFormState();
  // Only the main window lists the hot areas. Window numbers start at 1 because 0 is the main
  // window, so HotAreaList[0] is reported as window 1.
  for (std::size_t k = 0; window_no_ == 0 && k < form.HotAreaList.size(); ++k) {
    const HotAreaRec& a = *form.HotAreaList[k];
    const std::string caption = a.theForm && !a.theForm->Caption.empty()
                                    ? a.theForm->Caption
                                    : GetMessageText(kMsgChildWindowCaption);
    s.HotAreas.push_back(
        {a.Name, static_cast<std::int32_t>(k + 1), a.inWindowNo, caption});
  }
  // A child window in front is no slot of the main window: its facts
  // come through the main Diagram window.
  std::int32_t shown = window_no_;
  // If one of the children is the active subwindow, the facts below describe that child; otherwise
  // they describe this window.
  for (const auto& [n, child] : children_)
    if (child && area_ && child->SubWindow() == area_->activeSubWindow())
      shown = n;
  // With neither this window nor a child of it in front, the facts in the snapshot are left
  // untouched.
  if (!front && shown == window_no_) return;
  DiagramFactsRec& d = s.Diagram;
  d.ToolBarVisible = DiagramWindowOf(shown).ToolBar.Visible;
  d.HasItems = !form.TextList.empty() || !form.ObjectList.Objects.empty() ||
               !form.RadioGroupList.empty() || !form.CheckButtonList.empty();
  d.HasBackup = form.UndoCopy != nullptr;
  // What the Edit menu's captions and Cut follow.
  const DiagramObjectRec* rich = nullptr;
  // A generic lambda, as the five lists hold different item types. Items selected in other windows
  // are not counted.
  const auto count = [&d, shown](const auto& list) {
    for (const auto& e : list)
      if (e->Selected && e->WindowNo == shown) ++d.Selected;
  };
  count(form.ObjectList.Objects);
  count(form.TextList);
  count(form.ButtonList);
  count(form.CheckButtonList);
  count(form.RadioGroupList);
  for (const auto& o : form.ObjectList.Objects)
    if (o->Selected && o->WindowNo == shown && o->ObjectType == PlotObjecttype::PRTF)
      rich = o.get();
  // The count runs over the five lists together, so a rich text selected along with a line gives 2
  // and the flag is false.
  d.OneRichTextSelected = d.Selected == 1 && rich != nullptr;
  // The rich-text controls and the value editor asked here are this window's own, so both flags
  // are false when the facts describe a child.
  d.RichTextHasSelection =
      d.OneRichTextSelected && shown == window_no_ && RichTextHasSelection(rich_, *rich);
  d.FocusOnEntryField = shown == window_no_ && edit_ != nullptr && edit_->hasFocus();
  d.FindListIndex = FindListIndex(form);
  d.FindListCount = FindListCount(form);
}

void TDiagramForm::DoEditCommand(EditCommand command) {
  // Changes the selection and no item, so it needs neither the clipboard view nor the client size
  // used below.
  if (command == EditCommand::SelectAll) {
    doSelectAll(window_no_);
    UpdateToolbarButtons();
    view_->viewport()->update();
    return;
  }
  std::optional<DiagramEdit> edit;
  switch (command) {
    case EditCommand::Copy: edit = DiagramEdit::Copy; break;
    case EditCommand::Cut: edit = DiagramEdit::Cut; break;
    case EditCommand::Delete: edit = DiagramEdit::Delete; break;
    case EditCommand::Paste: edit = DiagramEdit::Paste; break;
    case EditCommand::Undo: edit = DiagramEdit::Undo; break;
    // A command with no diagram counterpart is ignored, which also guarantees that `edit` holds a
    // value below.
    default: return;
  }
  const QSize before = view_->viewport()->size();
  // Goes in with the present size and may come back changed, which is how an undo hands over the
  // size to restore.
  DiagramClientSize client{before.width(), before.height()};
  DiagramEditCommand(*edit, window_no_, client, DiagramEditViewOf(this, edit_, rich_));
  SyncRichTexts();
  // Undo in the window that took the copy gives back its client size.
  const QSize after(client.Width, client.Height);
  // Just the difference is applied, so the bars around the canvas keep their share: a canvas going
  // from 500 by 250 to 600 by 300 adds 100 and 50 to the form.
  if (after != before) resize(size() + (after - before));
  UpdateToolbarButtons();
  view_->viewport()->update();
}

void TDiagramForm::SaveasJPG() {
  FileOpenRequest request;
  request.title = "Save Diagram Window";
  request.default_extension = "jpg";
  request.filters = "JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp|";
  const std::filesystem::path file = G().services->ChooseFileToSave(request);
  const QSize client = view_->viewport()->size();
  // An empty path means that no file was chosen, and nothing is written or reported.
  if (!file.empty() &&
      SaveDiagramPicture(window_no_, {client.width(), client.height()},
                         file) == SaveDiagramOutcome::Failed) {
    // The message is looked up from the current error number, so the error can be cleared only
    // after it has been shown.
    ShowMessageDlg(GetMessageText(ErrorNumber()), kPictureProblemBox,
                   /*sound=*/true);
    ClearError();
  }
  view_->viewport()->update();
}

void TDiagramForm::showEvent(QShowEvent* event) {
  DocumentWindow::showEvent(event);
  if (window_no_ == 0) WindowLinks().DiagramWindowShown = true;
  // The model may have moved on while the window was hidden, so showing it refreshes the plots and
  // widgets as activation does.
  FormActivate();
  StepMovies();
}

void TDiagramForm::hideEvent(QHideEvent* event) {
  DocumentWindow::hideEvent(event);
  if (window_no_ == 0) WindowLinks().DiagramWindowShown = false;
}

void TDiagramForm::keyPressEvent(QKeyEvent* event) {
  // Delete never reaches the platform, whether or not anything is selected.
  if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Alt) {
    (void)HookKey(*event);
    // Accepting the event keeps the key from going on to the parent widgets.
    event->accept();
    return;
  }
  // The paint shows the hot areas while both keys are held, so a change in either needs a repaint.
  if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift)
    view_->viewport()->update();
  // A key that the drawing tool uses ends here, so Escape reaches the mouse model below only if
  // the tool did not take it.
  if (ToolKey(event->key())) return;
  // Escape ends a rubber band or a hot-area frame with nothing made.
  if (event->key() == Qt::Key_Escape) {
    mouse_.Cancel();
    view_->viewport()->update();
  }
  DocumentWindow::keyPressEvent(event);
}

void TDiagramForm::keyReleaseEvent(QKeyEvent* event) {
  // A key held down can send repeated releases that are marked as auto-repeat; resetting on those
  // would end the key's state while it is still pressed.
  if (!event->isAutoRepeat()) keys_ = {};
  if (event->key() == Qt::Key_Alt) hint_label_->setText(QStringLiteral("    "));
  if (event->key() == Qt::Key_Control || event->key() == Qt::Key_Shift)
    view_->viewport()->update();
  DocumentWindow::keyReleaseEvent(event);
}

void TDiagramForm::resizeEvent(QResizeEvent* event) {
  DocumentWindow::resizeEvent(event);
  ViewResized();
}

// The canvas also changes size alone, when the tool bar or the status bar
// comes or goes with the mode.
void TDiagramForm::ViewResized() {
  // The view can report a resize before its construction is over, when view_ is not yet set.
  if (view_ == nullptr) return;
  // Rich texts that size themselves depend on the canvas width, and a repaint is asked for if the
  // fit reports a change.
  if (FitAutoSizeRichTexts(window_no_, view_->viewport()->width()))
    view_->viewport()->update();
  if (window_no_ == 0) return;
  // First the model works out the places from the new canvas size, then PlaceNavigationWidgets
  // moves the buttons to them; in the other order they would lag one resize behind.
  PlaceNavigationButtons(DiagramWindowOf(window_no_),
                         view_->viewport()->width(),
                         view_->viewport()->height(), view_->StatusBarHeight());
  PlaceNavigationWidgets();
}

}  // namespace kyv

namespace kyv {

// ------------------------------------------------------------ the mouse

namespace {

// Qt names the diagonals by direction: SizeFDiagCursor runs from top left to bottom right,
// SizeBDiagCursor from bottom left to top right. The switch has no default, so a compiler can warn
// about a new cursor without a case.
Qt::CursorShape ShapeOf(DiagramCursor c) {
  switch (c) {
    case DiagramCursor::Drag: return Qt::DragMoveCursor;
    case DiagramCursor::MultiDrag: return Qt::ClosedHandCursor;
    case DiagramCursor::SizeAll: return Qt::SizeAllCursor;
    case DiagramCursor::SizeNWSE: return Qt::SizeFDiagCursor;
    case DiagramCursor::SizeNS: return Qt::SizeVerCursor;
    case DiagramCursor::SizeNESW: return Qt::SizeBDiagCursor;
    case DiagramCursor::SizeWE: return Qt::SizeHorCursor;
    case DiagramCursor::HandPoint: return Qt::PointingHandCursor;
    case DiagramCursor::Arrow: break;
  }
  return Qt::ArrowCursor;
}

}  // namespace

// Development mode: a press selects the button under it and starts its
// drag, a right press opens its set-up; moving shows what it is.
bool TDiagramForm::ButtonMouse(const DiagramMouseEvent& e, MouseStep step, QPoint at) {
  // Returns true when the event has been used up, and MouseEvent then keeps it from the mouse
  // model. A release without a button drag returns false, so that the model can end a band or drag
  // of its own.
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  if (step == MouseStep::Release) {
    if (dragged_ == nullptr) return false;
    dragged_ = nullptr;
    UpdateToolbarButtons();
    InvalidateAllWindows();
    return true;
  }
  if (step == MouseStep::Move) {
    // A button being dragged is kept even if the pointer runs ahead of it or over another button.
    TPlotButton* b = dragged_ != nullptr ? dragged_ : ButtonForEditAt(e.p);
    if (b == nullptr) return false;
    hint_label_->setText(ToQString(" Cursor: " + std::to_string(e.p.X) + ", " +
                                   std::to_string(e.p.Y)));
    status_bar_->showMessage(ToQString(DescribeButton(*b)));
    if (dragged_ != nullptr) {
      // Moves by the distance since the last event: from (100, 80) to (104, 78) is 4 and -2. The
      // start point must then be set to the new position, or the next move would add this distance
      // again.
      DragButton(*dragged_, at.x() - drag_from_.x(), at.y() - drag_from_.y(), w.Scroll);
      drag_from_ = at;
      InvalidateAllWindows();
    }
    return true;
  }
  TPlotButton* b = ButtonForEditAt(e.p);
  if (b == nullptr) return false;
  if (e.button == DiagramMouseButton::Right) {
    EditButton(*b);
    return true;
  }
  if (e.button != DiagramMouseButton::Left) return false;
  // Uses the mouse model's selection, so buttons and other items are selected together; Shift and
  // Ctrl are passed along for that.
  PressButtonForEdit(mouse_.Selection(), *b, e.shift, e.ctrl);
  // Set on a plain click too, so its release comes back here and refreshes the tool bar buttons.
  dragged_ = b;
  drag_from_ = at;
  InvalidateAllWindows();
  return true;
}

void TDiagramForm::MouseEvent(const QMouseEvent& event, MouseStep step) {
  // One handler gets the event: an active tool first, then the buttons outside run mode, and the
  // mouse model last.
  if (ToolEvent(event, step)) return;
  const DiagramWindowRec& w = DiagramWindowOf(window_no_);
  const QPoint at = event.position().toPoint();
  DiagramMouseEvent e;
  e.p = {at.x() + w.Scroll.X, at.y() + w.Scroll.Y};
  e.shift = (event.modifiers() & Qt::ShiftModifier) != 0;
  e.ctrl = (event.modifiers() & Qt::ControlModifier) != 0;
  e.time_ms = G().clock->TickCount();
  e.client = {view_->viewport()->width(), view_->viewport()->height()};
  // During a move Qt reports no button as the cause, so moves are passed on as Left.
  e.button = event.button() == Qt::RightButton    ? DiagramMouseButton::Right
             : event.button() == Qt::MiddleButton ? DiagramMouseButton::Middle
                                                  : DiagramMouseButton::Left;
  if (!tool_bar_->isHidden()) {
    const QRect bar = tool_bar_->geometry();
    // QRect's right() and bottom() are the last pixels inside, so a bar 100 wide at 0 is passed on
    // as 0 to 99.
    e.tool_bar = Rect32{bar.left(), bar.top(), bar.right(), bar.bottom()};
  }
  if (!InRunMode(w) && ButtonMouse(e, step, at)) return;
  DiagramMouseOutcome out;
  switch (step) {
    case MouseStep::Press: out = mouse_.Press(e); break;
    case MouseStep::Move: out = mouse_.Move(e); break;
    case MouseStep::Release: out = mouse_.Release(e); break;
  }
  // The model may just have dragged the tool bar, so the panel is moved to the place now in the
  // record.
  tool_bar_->move(w.ToolBar.Left, w.ToolBar.Top);
  view_->viewport()->setCursor(ShapeOf(out.cursor));
  if (out.position) hint_label_->setText(ToQString(*out.position));
  if (out.activity) status_bar_->showMessage(ToQString(*out.activity));
  if (out.open_child > 0) {
    TDiagramForm* main = owner_ ? owner_.data() : this;
    main->SelectTab(out.open_child);
  }
  if (step == MouseStep::Release) UpdateToolbarButtons();
  // Presses and releases refresh the windows in each case; moves do so only on request, as they
  // arrive in great number.
  if (out.repaint || step != MouseStep::Move) InvalidateAllWindows();
  // Comes last, so nothing here uses the window after a menu command has run.
  if (out.menu.kind != DiagramMenuKind::None) ShowContextMenu(out.menu, at);
}

void TDiagramForm::PaintMouseOverlays(QPainter& painter) const {
  // The rectangles are in document pixels, as paintEvent has already shifted the painter. There is
  // no brush, so the diagram stays visible inside the frame, and the painter's state is restored
  // for the next one.
  const auto frame = [&painter](const Rect32& r, const QColor& colour) {
    painter.save();
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)));
    painter.restore();
  };
  PaintToolOverlay(painter);
  if (const auto band = mouse_.Band()) frame(*band, Qt::black);
  if (const auto area = mouse_.HotAreaFrame()) frame(*area, Qt::red);
  if (const auto picture = mouse_.PictureFrame()) frame(*picture, Qt::black);
}

// ----------------------------------------------------- the hot areas

void TDiagramForm::Properties2Click() {
  // The main window has no hot area of its own, so the command does nothing there.
  if (window_no_ != 0 && IsHotAreaWindow(window_no_))
    OpenHotAreaDialog(window_no_);
}

void TDiagramForm::OpenHotAreaDialog(std::int32_t n) {
  TDiagramForm* main = owner_ ? owner_.data() : this;
  // The dialog runs its own event loop, in which the main window could be destroyed; the guard is
  // tested before `main` is used again.
  QPointer<TDiagramForm> guard(main);
  TModifyHotAreaDlg dialog(this, n);
  const int result = dialog.exec();
  if (!guard) return;
  if (result == TModifyHotAreaDlg::kDeleted) {
    // This window may be one of those closed: nothing of it is used after.
    main->DropAllChildren();
    main->InvalidateAllWindows();
    return;
  }
  // Captions, navigation buttons (the box acts even before Cancel).
  for (auto& [k, child] : main->children_)
    if (child) child->SyncWithModel();
  main->InvalidateAllWindows();
}

}  // namespace kyv

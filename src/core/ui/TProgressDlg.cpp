// TProgressDlg.cpp - the calculation progress dialog.
#include "core/ui/TProgressDlg.h"

#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace kyv {

namespace {

// Shows a calculation's progress in a dialog and then turns the same dialog into its closing
// summary. FormActivate resets State and starts the timer, whose ticks call Draw to fill the
// labels and the grid from the shared calculation data. WaitEvent stops the timer, draws once
// more, switches to the summary and may wait in a nested event loop that the buttons, keys and
// deadline end through EndWait. The grid's shape is read in the constructor, so the kind of
// calculation must be set before the dialog is made.
constexpr int kGridRowHeight = 20;  // [px]
constexpr int kGridFrame = 4;       // [px] the grid's border, both sides

QLabel* NewLabel(const char* text, QWidget* parent) {
  return new QLabel(QString::fromLatin1(text), parent);
}

// Changes one role in a copy of the label's own palette, so its other colours stay as they were.
void SetColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

TProgressDlg::TProgressDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Calculation Progress"));
  // No caption buttons: only Abort and Continue end it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // While events run inside a calculation only this dialog takes input.
  setWindowModality(Qt::ApplicationModal);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  // Must come before the connections, which need Abort and Continue, and before FormCreate, which
  // needs the titles and grid_at_.
  BuildLayout();
  ProgressTimer = new QTimer(this);
  ProgressTimer->setInterval(kProgressRedrawMs);
  connect(ProgressTimer, &QTimer::timeout, this, [this] { Draw(); });
  connect(Abort, &QPushButton::clicked, this, [this] { AbortClick(); });
  connect(Continue, &QPushButton::clicked, this, [this] { ContinueClick(); });
  // Asks the window system for the keys held now. The modifiers of the last handled event could be
  // stale while a calculation lets events through only now and then.
  CtrlHeld = [] {
    return QGuiApplication::queryKeyboardModifiers().testFlag(
        Qt::ControlModifier);
  };
  StartDeadline = [this](int ms, std::function<void()> expire) {
    // With the dialog as context, Qt drops the shot if the dialog is destroyed first.
    QTimer::singleShot(ms, this, std::move(expire));
  };
  FormCreate();
}

// The override cursor belongs to the whole application, so it would outlive the dialog if it were
// not taken back here. EndWait lets a nested loop return when the dialog is destroyed during the
// wait.
TProgressDlg::~TProgressDlg() {
  EndWait();
  SetBusyCursor(false);
}

void TProgressDlg::BuildLayout() {
  Summary = NewLabel("", this);
  Summary->setAlignment(Qt::AlignCenter);
  SetColour(Summary, Qt::blue);
  Summary->hide();
  Subprogram = NewLabel("", this);
  Subprogram->setAlignment(Qt::AlignCenter);
  SetColour(Subprogram, Qt::red);

  BlockTitle = NewLabel("Block ", this);
  BlockValue = NewLabel("", this);
  IterationTitle = NewLabel("Iteration", this);
  IterationValue = NewLabel("", this);
  TimeTitle = NewLabel("Elapsed time = ", this);
  TimeValue = NewLabel("", this);
  ResidualTitle = NewLabel("Maximum residual = ", this);
  ResidualValue = NewLabel("", this);
  VarChangeTitle = NewLabel("Maximum variable change = ", this);
  VarChangeValue = NewLabel("", this);
  FuncCallsTitle = NewLabel("Function calls = ", this);
  FuncCallsValue = NewLabel("", this);
  auto* counters = new QGridLayout;
  counters->addWidget(BlockTitle, 0, 0, Qt::AlignRight);
  counters->addWidget(BlockValue, 0, 1);
  counters->addWidget(IterationTitle, 0, 2, Qt::AlignRight);
  counters->addWidget(IterationValue, 0, 3);
  counters->addWidget(TimeTitle, 1, 0, Qt::AlignRight);
  counters->addWidget(TimeValue, 1, 1, 1, 3);
  counters->addWidget(ResidualTitle, 2, 0, Qt::AlignRight);
  counters->addWidget(ResidualValue, 2, 1, 1, 3);
  counters->addWidget(VarChangeTitle, 3, 0, Qt::AlignRight);
  counters->addWidget(VarChangeValue, 3, 1, 1, 3);
  counters->addWidget(FuncCallsTitle, 4, 0, Qt::AlignRight);
  counters->addWidget(FuncCallsValue, 4, 1, 1, 3);

  // The objective and its best value, centred together.
  ObjectiveName = NewLabel("", this);
  ObjectiveValue = NewLabel("", this);
  SetColour(ObjectiveName, Qt::darkGreen);
  SetColour(ObjectiveValue, Qt::darkGreen);
  auto* min_max = new QHBoxLayout;
  min_max->addStretch();
  min_max->addWidget(ObjectiveName);
  min_max->addWidget(ObjectiveValue);
  min_max->addStretch();

  GenerationBar = new QProgressBar(this);
  GenerationBar->setMinimum(1);
  GenerationBar->hide();

  NameTitle = NewLabel("", this);
  ValueTitle = NewLabel("", this);
  BestValueTitle = NewLabel("Best value", this);
  auto* titles = new QHBoxLayout;
  titles->addWidget(NameTitle);
  titles->addWidget(ValueTitle);
  titles->addWidget(BestValueTitle);

  Abort = new QPushButton(QStringLiteral("Abort"), this);
  // A button in a QDialog is auto-default unless told otherwise, and Enter would then press Abort
  // when it has the focus.
  Abort->setAutoDefault(false);
  Continue = new QPushButton(QStringLiteral("Continue"), this);
  Continue->setDefault(true);
  Continue->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Abort);
  buttons->addWidget(Continue);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Summary);
  layout->addWidget(Subprogram);
  layout->addLayout(counters);
  layout->addLayout(min_max);
  layout->addWidget(GenerationBar);
  layout->addLayout(titles);
  // Six items are in the layout by now, so this is 6: FormCreate inserts the grid there, between
  // the titles and the buttons.
  grid_at_ = layout->count();
  layout->addLayout(buttons);
  // The dialog follows its layout's size hint as widgets are shown and hidden, and the user cannot
  // resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The grid of the calculation's kind: optimisation variables, integration
// variables, or none.
void TProgressDlg::FormCreate() {
  // Three columns mean optimisation with a best value, another positive count means integration,
  // and zero leaves Grid null, which ShowTexts checks for.
  const ProgressGridShape shape = GetProgressGridShape();
  const bool shown = shape.columns > 0;
  NameTitle->setVisible(shown);
  ValueTitle->setVisible(shown);
  BestValueTitle->setVisible(shape.columns == 3);
  if (!shown) return;
  // Made only when needed: the first item view of a program is costly.
  Grid = new QTableWidget(this);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSelectionMode(QAbstractItemView::NoSelection);
  Grid->setFocusPolicy(Qt::NoFocus);
  // The cast holds because BuildLayout installs a QVBoxLayout as the dialog's layout.
  static_cast<QVBoxLayout*>(layout())->insertWidget(grid_at_, Grid);
  const bool optimising = shape.columns == 3;
  NameTitle->setText(optimising ? QStringLiteral("Independent Variable")
                                : QStringLiteral("Integration Variable"));
  ValueTitle->setText(QStringLiteral("Value"));
  Grid->setColumnCount(shape.columns);
  Grid->setRowCount(shape.rows);
  // An optimisation grid gets one pixel more per row: 4 rows take 4 * 21 + 4 = 88 pixels, against
  // 4 * 20 + 4 = 84 for integration.
  const int row_height = optimising ? kGridRowHeight + 1 : kGridRowHeight;
  Grid->setFixedHeight(shape.rows * row_height + kGridFrame);
}

// The caption is also kept, because each Draw sets the window title anew from texts built with it.
void TProgressDlg::SetCaption(const std::string& caption) {
  base_caption_ = caption;
  setWindowTitle(ToQString(caption));
}

// Shows one group of labels and hides the other. The elapsed time is in neither group, as both
// kinds of calculation show it.
void TProgressDlg::ShowRunningLabels(bool optimising) {
  for (QWidget* w :
       {IterationTitle, IterationValue, ResidualTitle, ResidualValue,
        VarChangeTitle, VarChangeValue, BlockTitle, BlockValue})
    w->setVisible(!optimising);
  for (QWidget* w :
       {ObjectiveName, ObjectiveValue, FuncCallsTitle, FuncCallsValue})
    w->setVisible(optimising);
}

void TProgressDlg::FormActivate() {
  ActivateProgress(State);
  // Forgets a stop from an earlier run, which would otherwise make WaitForUser skip this run's
  // summary wait.
  stop_requested_ = false;
  ProgressTimer->start();
  Continue->hide();
  Abort->show();
  SetBusyCursor(true);
  Summary->hide();
  const bool optimising = G().MinMaxState.Running;
  ShowRunningLabels(optimising);
  if (!optimising) return;
  GenerationBar->setVisible(G().MinMaxState.Method == kMinMaxGenetic);
  ObjectiveName->setText(ToQString(MinMaxVarText()));
  setWindowTitle(ToQString(State.MinMaxCaptionInfo));
}

// Fills only the group of labels that fits t.optimising; caption, subprogram and time are common
// to both. Each used row of t.grid must hold a text for every grid column.
void TProgressDlg::ShowTexts(const ProgressTexts& t) {
  setWindowTitle(ToQString(t.caption));
  Subprogram->setText(ToQString(t.subprogram));
  if (t.optimising) {
    FuncCallsValue->setText(ToQString(t.func_calls));
    ObjectiveValue->setText(ToQString(t.min_max_val));
  } else {
    BlockValue->setText(ToQString(t.block));
    IterationValue->setText(ToQString(t.iteration));
    ResidualValue->setText(ToQString(t.residual));
    VarChangeValue->setText(ToQString(t.var_change));
  }
  TimeValue->setText(ToQString(t.seconds));
  if (Grid == nullptr) return;
  // The smaller count wins: with 5 grid rows and 3 rows of texts, the last 2 grid rows keep what
  // they had.
  const int rows = std::min(Grid->rowCount(), static_cast<int>(t.grid.size()));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < Grid->columnCount(); ++c) {
      QTableWidgetItem* item = Grid->item(r, c);
      // A cell has no item until one is set. It is made on the first draw, handed to the table,
      // which owns it, and reused by later draws.
      if (item == nullptr) {
        item = new QTableWidgetItem;
        Grid->setItem(r, c, item);
      }
      item->setText(ToQString(t.grid[static_cast<std::size_t>(r)]
                                    [static_cast<std::size_t>(c)]));
    }
  }
}

void TProgressDlg::Draw() {
  if (ProgressQuiet()) return;
  // changeEvent clears isActivated when the dialog loses activation, so the next draw brings it to
  // the front again. Once AllDone is set, the busy cursor is not put back over the summary.
  if (!State.isActivated) {
    raise();
    activateWindow();
    State.isActivated = true;
    if (!State.AllDone) SetBusyCursor(true);
  }
  // CtrlHeld can be replaced from outside, and calling an empty std::function would throw.
  const bool ctrl = CtrlHeld && CtrlHeld();
  // Runs first because it stores the current generation in State, which is then passed to
  // DrawProgressTexts.
  ShowGeneration();
  ShowTexts(DrawProgressTexts(State, ctrl, base_caption_));
}

// The genetic method's bar runs over the generations to be made.
void TProgressDlg::ShowGeneration() {
  const Globals& g = G();
  const MinMaxStateRec& mm = g.MinMaxState;
  if (!mm.Running || mm.Method != kMinMaxGenetic) return;
  State.Generation = mm.Generations;
  // The setting's sign is ignored and the maximum is at least 1: -50 gives 50 and 0 gives 1. It is
  // set before the value, whose clamp reads it.
  GenerationBar->setMaximum(
      std::max(1, std::abs(g.MinMaxSettings.Generations())));
  GenerationBar->setValue(
      std::clamp(State.Generation, 1, GenerationBar->maximum()));
}

// Hides what only matters during a run. Labels not listed here, such as the elapsed time, stay as
// they were and become part of the summary.
void TProgressDlg::ShowSummary() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           Abort, FuncCallsTitle, FuncCallsValue, IterationValue, Subprogram,
           IterationTitle, BlockTitle, BlockValue})
    w->hide();
  Continue->show();
  Summary->setText(ToQString(ProgressSummaryText()));
  Summary->show();
}

// Returns a reference to one shared function, so the same call serves to set, test and run it.
std::function<void()>& DiagramRepaintHook() {
  static std::function<void()> hook;
  return hook;
}

void TProgressDlg::WaitEvent() {
  Globals& g = G();
  // Only a finished run reaches here; a stop clears its results.
  if (!g.UserStop && g.DiagramWindowShown && DiagramRepaintHook())
    DiagramRepaintHook()();
  ProgressTimer->stop();
  // Taken before the quiet check, so the end time is recorded even when no summary is shown.
  g.CalcEndTicks = g.clock->TickCount();
  if (ProgressWaitQuiet()) return;
  State.ShowIt = true;
  // Set before Draw, which passes State on to the texts and leaves the busy cursor alone when
  // AllDone is true.
  State.AllDone = true;
  Draw();
  ShowSummary();
  show();
  // The summary is smaller than the running display.
  adjustSize();
  KeepOnScreen();
  raise();
  activateWindow();
  Continue->setFocus();
  SetBusyCursor(false);
  // Cleared before the wait, so that a true value afterwards tells Continue or Enter from the
  // deadline or a stop.
  State.HitContinue = false;
  if (ProgressWaitsAtEnd()) WaitForUser();
  State.ShowIt = false;
}

// A nested event loop: Continue, Enter, a stop request or the deadline
// quits it.
void TProgressDlg::WaitForUser() {
  // A stop requested while the calculation was still running leaves nothing to wait for.
  if (stop_requested_) return;
  // The dialog may be deleted while the nested loop runs. The pointer then turns null, and no
  // member may be touched after exec returns.
  QPointer<TProgressDlg> self(this);
  QEventLoop loop;
  wait_loop_ = &loop;
  waiting_ = true;
  // Each wait has its own number. The first takes 1 and leaves the counter at 2, so its late
  // deadline finds 1 != 2 and cannot end the second wait, which takes 3.
  const std::uint64_t id = ++wait_id_;
  StartDeadline(kSummaryWaitMs, [self, id] {
    if (self && self->wait_id_ == id) self->EndWait();
  });
  loop.exec();
  if (!self) return;
  waiting_ = false;
  // The loop lives on this function's stack, so the pointer must be cleared before returning.
  wait_loop_ = nullptr;
  ++wait_id_;  // a deadline still pending ends nothing
}

// Does nothing outside a wait, so callers need not check for one.
void TProgressDlg::EndWait() {
  if (wait_loop_ != nullptr) wait_loop_->quit();
}

// The flag outlasts the call: a request made before the summary appears still cancels its wait,
// until FormActivate clears it.
void TProgressDlg::RequestStop() {
  stop_requested_ = true;
  EndWait();
}

void TProgressDlg::AbortClick() {
  AbortCalculation();
  hide();
}

void TProgressDlg::ContinueClick() {
  State.HitContinue = true;
  EndWait();
}

// Both keys are accepted here and kept from QDialog, which would click the default button on Enter
// and reject the dialog on Escape.
void TProgressDlg::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter never aborts a running calculation.
      if (waiting_) ContinueClick();
      event->accept();
      return;
    case Qt::Key_Escape:
      RequestStop();
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

// Refuses a close request from the window system, which would hide the dialog without stopping the
// calculation or ending the wait.
void TProgressDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void TProgressDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && !isActiveWindow())
    State.isActivated = false;
  QDialog::changeEvent(event);
}

static const QWidget* OwnerOf(const QWidget& box) {
  return box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
}

// The screen area a box may take: its owner's screen's, less panels.
static QRect RoomOf(const QWidget& box) {
  const QWidget* owner = OwnerOf(box);
  const QScreen* screen = owner != nullptr ? owner->screen() : box.screen();
  // An empty rectangle tells KeepOnScreen to leave the box alone.
  if (screen == nullptr) return {};
  const QRect room = screen->availableGeometry();
  return room.isEmpty() ? screen->geometry() : room;
}

// The title bar and borders around a window's client area; none before the
// window manager has framed it.
static QMargins FrameOf(const QWidget& w) {
  // A client area starting at (108, 130) in a frame starting at (100, 100) gives a left margin of
  // 8 and a top margin of 30.
  const QRect inner = w.geometry();
  const QRect outer = w.frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(),
          outer.right() - inner.right(), outer.bottom() - inner.bottom()};
}

// The box's frame; before the window manager has framed it, the owner's
// frame around it is the best guess.
static QRect FrameGuess(const QWidget& box) {
  QMargins border = FrameOf(box);
  const QWidget* owner = OwnerOf(box);
  if (border.isNull() && owner != nullptr) border = FrameOf(*owner);
  return box.geometry().marginsAdded(border);
}

void TProgressDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  KeepOnScreen();
}

// A box that lands with its title bar above the screen, or off it, once
// shown (the window manager's placement comes later than ours) is brought
// back; elsewhere it stays where it was put.
void TProgressDlg::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  // setGeometry in KeepOnScreen causes move events itself, and placing_ stops them from starting
  // another placement. A hidden box is checked by showEvent instead.
  if (!isVisible() || placing_) return;
  const QRect room = RoomOf(*this);
  const QRect frame = FrameGuess(*this);
  if (frame.top() < room.top() || !room.intersects(frame)) KeepOnScreen();
}

// The whole box, title bar included, stays on its owner's screen: it may
// carry a position from before, and until the window manager frames it a
// position names the client area, so a box placed at the screen's top
// left corner has its title bar above the screen.
void TProgressDlg::KeepOnScreen() {
  const QWidget* owner = OwnerOf(*this);
  const QRect room = RoomOf(*this);
  if (room.isEmpty()) return;
  QRect frame = FrameGuess(*this);
  if (room.contains(frame)) return;
  // Taken back from the guessed frame, so it holds the owner's margins when the box has none of
  // its own yet.
  const QMargins border(geometry().left() - frame.left(),
                        geometry().top() - frame.top(),
                        frame.right() - geometry().right(),
                        frame.bottom() - geometry().bottom());
  // Centres the box on a visible owner first; the clamps below then move it only as far as the
  // screen requires.
  if (owner != nullptr && owner->isVisible())
    frame.moveCenter(owner->frameGeometry().center());
  // QRect::right() is the last pixel inside, hence the + 1: in a room from 0 to 1919, a frame 400
  // wide may start at 1520 at most. The inner max keeps the bounds in order when the frame is
  // wider than the room, which then pins it to the left edge.
  frame.moveLeft(std::clamp(frame.left(), room.left(),
                            std::max(room.left(), room.right() + 1 - frame.width())));
  frame.moveTop(std::clamp(frame.top(), room.top(),
                           std::max(room.top(), room.bottom() + 1 - frame.height())));
  placing_ = true;
  // setGeometry places the client area, so the border comes off the frame again.
  setGeometry(frame.marginsRemoved(border));
  placing_ = false;
}

// Qt stacks override cursors, so each set needs exactly one restore. The flag makes repeated calls
// with the same value harmless to that balance.
void TProgressDlg::SetBusyCursor(bool busy) {
  if (busy == busy_cursor_) return;
  busy_cursor_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace kyv

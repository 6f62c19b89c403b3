// DiagramAnimationBarView.cpp - the animation bar's widgets, its Save
// Movie dialog, the event filter of its calculation and its steps.
#include "diagram/ui/DiagramAnimationBarView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

#include "analysis/SolveTable.h"
#include "app/CalcButtonCommand.h"
#include "app/ui/CalcButtonWindows.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/DiagramFrameWriter.h"
#include "diagram/ui/TAnimButtonDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "entry/EngineEntry.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/QtText.h"
#include "tables/TableForm.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// The parent owns the button and deletes it with itself, so callers keep only a plain pointer.
QToolButton* BarButton(QWidget* parent, const char* name, const char* text,
                       bool checkable) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setText(QString::fromLatin1(text));
  b->setCheckable(checkable);
  b->setAutoRaise(true);
  return b;
}

// Input that would start another command while the bar's calculation
// runs; everything else (painting, timers, layout) goes on.
bool IsInputEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    // Close counts as input because shutting a window halfway through a run is a command as well;
    // Admits refuses it even to the bar's own widgets.
    case QEvent::Close:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

// Reads the mode of window 0 directly, so a press is judged by the current mode even if Sync has
// not yet copied it to bar_.DevelopmentMode.
bool DevelopmentModeNow() { return !InRunMode(DiagramWindowOf(0)); }

// In development mode the speed buttons are handles of the bar too: their
// presses also drag it (a click there only puts Stop down).
class SpeedButtonDrag : public QObject {
 public:
  // The bar is also the QObject parent, so the filter is deleted along with it and needs no other
  // owner.
  SpeedButtonDrag(DiagramAnimationBarView& bar) : QObject(&bar), bar_(bar) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
      return QObject::eventFilter(watched, event);
    // The cast holds because the test above lets only press, move and release events come this
    // far.
    const auto* e = static_cast<QMouseEvent*>(event);
    const QPoint global = e->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
      // The mode is tested at the press only. Moves and releases are passed on in both modes, and
      // drag_ decides whether they belong to a drag.
      if (e->button() == Qt::LeftButton && DevelopmentModeNow())
        bar_.DragPress(global);
    } else if (type == QEvent::MouseMove) {
      (void)bar_.DragMove(global);
    } else if (e->button() == Qt::LeftButton) {
      bar_.DragRelease();
    }
    // False lets the event go on to the button, so one press both starts a drag and works the
    // button.
    return false;
  }

 private:
  DiagramAnimationBarView& bar_;
};

}  // namespace

DiagramAnimationBarView::DiagramAnimationBarView(TDiagramForm& form,
                                                 QWidget* parent)
    : QFrame(parent), form_(form) {
  setObjectName(QStringLiteral("AnimationBar"));
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  // The widgets must exist before the first Sync, which uses their pointers without a null check.
  Build();
  // The delay stored with the diagram goes into the model before Sync sets the slider from it.
  bar_.SetInterval(DiagramFormState().Animation.Interval);
  bar_.Links.RepaintWindows = [this] {
    form_.InvalidateAllWindows();
    // InvalidateAllWindows is followed by a repaint of the main canvas, which paints at once
    // instead of waiting for the event loop, so the new state shows while the calculation is still
    // busy.
    form_.Canvas()->viewport()->repaint();
  };
  // An empty lambda rather than an unset link: calling an unset std::function throws.
  bar_.Links.RepaintResults = [] {};
  bar_.Links.WriteFrame = [this](const std::string& path, FrameFileType t) {
    const QWidget* client = form_.Canvas()->viewport();
    // The frame takes the size of the canvas at the moment of writing. Each side is at least 1, so
    // a canvas 0 pixels wide and 300 high gives 1 by 300 and not an empty picture.
    return WriteDiagramFrame(
        form_.WindowNo(),
        {std::max(client->width(), 1), std::max(client->height(), 1)}, path,
        t);
  };
  bar_.Links.Calculate = [this](std::int32_t kind, std::int32_t table) {
    Calculate(kind, table);
  };
  bar_.Links.HasParametricTable = [] {
    return TableForms()[kParametricKind] != nullptr;
  };
  bar_.Links.Changed = [this] { Sync(); };
  steps_.Links = TableLinks();
  // This hook is global and captures the bar's address, which ties it to the bar's lifetime; the
  // destructor clears it.
  G().IntegrationStepDone = [this](std::int32_t step, std::int32_t var_no) {
    IntegrationStep(step, var_no);
  };
  Sync();
}

DiagramAnimationBarView::~DiagramAnimationBarView() {
  // Left set, the hook would make the next integration step call into a destroyed bar.
  G().IntegrationStepDone = nullptr;
  // The application object can be gone before its widgets, hence the test. Removing a filter that
  // is not installed does nothing.
  if (qApp != nullptr) qApp->removeEventFilter(this);
}

void DiagramAnimationBarView::Build() {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  play_ = BarButton(this, "AnimationStartB", "Play", true);
  pause_ = BarButton(this, "PauseAnimationB", "Pause", true);
  stop_ = BarButton(this, "StopAnimationB", "Stop", true);
  step_ = BarButton(this, "AnimationStepB", "Step", true);
  loop_ = BarButton(this, "AnimationLoopB", "Loop", true);
  save_movie_ = BarButton(this, "SaveMovieB", "Save Movie", true);
  auto* group = new QButtonGroup(this);
  // An exclusive group keeps a single one of the four speed buttons down and releases the others.
  // Loop and Save Movie stay out of it, since each goes down and up on its own.
  group->setExclusive(true);
  // One filter object serves all four buttons, because it keeps no state of its own beyond the
  // bar.
  auto* handles = new SpeedButtonDrag(*this);
  for (QToolButton* b : {play_, pause_, stop_, step_}) {
    group->addButton(b);
    b->installEventFilter(handles);
  }
  loop_edit_ = new QLineEdit(this);
  loop_edit_->setObjectName(QStringLiteral("LoopEdit"));
  loop_edit_->setReadOnly(true);
  loop_edit_->setFixedWidth(36);
  interval_ = new QSlider(Qt::Horizontal, this);
  interval_->setObjectName(QStringLiteral("AnimationIntervalBar"));
  // A new slider stands at 0, so this range moves it to 1 and emits valueChanged. That is harmless
  // only because the signal is connected further down; connected earlier, it would overwrite the
  // stored delay with 1.
  interval_->setRange(1, 12);
  interval_->setFixedWidth(90);
  run_edit_ = new QLineEdit(this);
  run_edit_->setObjectName(QStringLiteral("RunEdit"));
  run_edit_->setReadOnly(true);
  run_edit_->setFixedWidth(80);
  for (QWidget* w : std::initializer_list<QWidget*>{
           play_, pause_, stop_, step_, loop_, loop_edit_, interval_,
           run_edit_, save_movie_})
    row->addWidget(w);
  // By the time clicked arrives, Qt has already changed the button. The model then decides, and
  // Sync puts down the button the model settled on, which need not be the one clicked. The other
  // three speed buttons work the same way.
  connect(play_, &QToolButton::clicked, this, [this] {
    bar_.Play();
    Sync();
  });
  connect(pause_, &QToolButton::clicked, this, [this] {
    bar_.Pause();
    Sync();
  });
  connect(stop_, &QToolButton::clicked, this, [this] {
    bar_.Stop();
    Sync();
  });
  connect(step_, &QToolButton::clicked, this, [this] {
    bar_.Step();
    Sync();
  });
  // Unlike clicked, toggled is also emitted by setChecked, so Sync has to block it when it sets
  // the button.
  connect(loop_, &QToolButton::toggled, this,
          [this](bool down) { bar_.SetLoop(down); });
  connect(interval_, &QSlider::valueChanged, this, [this](int v) {
    bar_.SetInterval(v);
    // The delay is read back from the model instead of stored from v, so the diagram keeps the
    // value the model really holds.
    DiagramFormState().Animation.Interval = bar_.Interval();
  });
  // The click has already flipped this checkable button, so each path through SaveMovieBClick ends
  // in a Sync that sets it right again.
  connect(save_movie_, &QToolButton::clicked, this,
          [this] { SaveMovieBClick(); });
  adjustSize();
}

QToolButton* DiagramAnimationBarView::Button(AnimationButton b) const {
  switch (b) {
    case AnimationButton::Play:
      return play_;
    case AnimationButton::Pause:
      return pause_;
    case AnimationButton::Stop:
      return stop_;
    case AnimationButton::Step:
      return step_;
  }
  // Reached only by a value outside the enumeration; Stop then stands in, so callers get a usable
  // pointer.
  return stop_;
}

// Data goes both ways here. Mode, action, table, place and visibility come from the diagram's
// record, the button states and texts from the model, and the widget's size goes back into the
// record. Call it after a change to either side.
void DiagramAnimationBarView::Sync() {
  DiagramFormRec& form = DiagramFormState();
  bar_.DevelopmentMode = !InRunMode(DiagramWindowOf(0));
  bar_.Kind = form.Animation.Action;
  bar_.Table = form.Animation.Table;
  // Checking one button is enough: the exclusive group releases the one that was down.
  Button(bar_.Down())->setChecked(true);
  {
    // Without the blocker, setChecked would emit toggled and call SetLoop on the model that is
    // just being shown.
    const QSignalBlocker block_loop(loop_);
    loop_->setChecked(bar_.LoopDown());
  }
  // No blocker is needed, as this button is connected to clicked, which setChecked does not emit.
  save_movie_->setChecked(bar_.SaveMovieDown());
  {
    // The blocker keeps setValue from running the slider's handler, which would write the delay to
    // the model and the diagram again.
    const QSignalBlocker block_slider(interval_);
    interval_->setValue(bar_.Interval());
  }
  run_edit_->setText(ToQString(bar_.RunText()));
  loop_edit_->setText(ToQString(bar_.LoopText()));
  move(form.AnimationBar.Left, form.AnimationBar.Top);
  // Left and Top are read from the record but Width and Height are written to it, because the
  // layout, not the document, determines the bar's size.
  form.AnimationBar.Width = width();
  form.AnimationBar.Height = height();
  setVisible(form.AnimationBar.Visible);
}

TableAnimationLinks DiagramAnimationBarView::TableLinks() {
  TableAnimationLinks links;
  links.StopButtonDown = [this] {
    return bar_.IsDown(AnimationButton::Stop);
  };
  links.StepButtonDown = [this] {
    return bar_.IsDown(AnimationButton::Step);
  };
  // The number is fetched at each call, so a table run sees the counter move on while the movie is
  // being saved.
  links.MovieFrameNumber = [this] { return bar_.Frames.MovieFrameNumber; };
  links.ShowRunText = [this](const std::string& text) {
    bar_.SetRunText(text);  // Sync shows it
    bar_.AnimateInvalidate();
    Sync();
  };
  return links;
}

void DiagramAnimationBarView::IntegrationStep(std::int32_t step,
                                              std::int32_t var_no) {
  const BlockRec* block = G().CurrentBlock;
  // Without a current block, or when var_no finds no variable in it, there is no value to show and
  // the step passes without animation.
  const VariableRec* t = block ? VariableAt(*block, var_no) : nullptr;
  if (t == nullptr) return;
  // The delay is copied at each step, so a change made since the last one takes effect on the next
  // wait.
  steps_.Interval = bar_.Interval();
  AnimateIntegrationStep(steps_, step, FormatValue(t->DisplayF, t->Value));
  if (steps_.Interval != bar_.Interval()) {
    bar_.SetInterval(steps_.Interval);
    Sync();
  }
}

bool DiagramAnimationBarView::Admits(QObject* watched, QEvent* event) const {
  if (!IsInputEvent(event)) return true;
  // A window hands its input on to the widget under it, which is judged
  // then; a menu's shortcut would start its command.
  if (!watched->isWidgetType()) return event->type() != QEvent::Shortcut;
  // Keys are judged before the parent walk, so a key other than Escape is refused even when the
  // focus is in the bar's own slider or texts.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
    return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  // The walk starts at the widget itself, so the bar and everything in it are admitted: Play leads
  // to the bar at once, whereas a button of the tool bar climbs to the top without meeting it and
  // is refused.
  for (QObject* o = watched; o != nullptr; o = o->parent())
    if (o == this) return event->type() != QEvent::Close;
  return false;
}

bool DiagramAnimationBarView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == nullptr || Admits(watched, event))
    return QFrame::eventFilter(watched, event);
  // True ends the event here, so the widget it was meant for never receives it.
  return true;
}

void DiagramAnimationBarView::LetInputThrough(bool on) {
  if (on) {
    // Installed on the application, the filter sees the events of all widgets and not just the
    // bar's. Each call with true needs a later one with false, or the windows stay deaf to input.
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
  }
  // The filter decides what reaches the windows: the services then pass
  // input on at every event pass.
  if (auto* services = dynamic_cast<QtServices*>(G().services.get()))
    services->SetInputWhileBusy(on);
}

void DiagramAnimationBarView::RunAnimated(
    const std::function<void(const CalcAnimation&)>& calculate) {
  CalcAnimation animation;
  animation.before_pass = [this](std::int32_t pass) {
    bar_.ShowPass(pass);
    // Shows the pass text before the pass begins, since control does not return to the event loop
    // between passes.
    Sync();
  };
  // Loop is asked through a function, so releasing the button during a pass counts when the
  // calculation next asks.
  animation.repeat = [this] { return bar_.LoopDown(); };
  bar_.CalculationStarted();
  // Set before the calculation because it may come back through AnimateTableRequest and
  // TableRunEnded, which test this flag to leave the filter and the ending to this method.
  running_ = true;
  LetInputThrough(true);
  calculate(animation);
  // The steps are undone once the calculation has returned: input is restored first, then the
  // model ends the run and Sync shows it.
  LetInputThrough(false);
  running_ = false;
  bar_.CalculationEnded();
  Sync();
}

void DiagramAnimationBarView::TableRunEnded() {
  // Inside the bar's own calculation RunAnimated still has work to do; ending here would drop the
  // filter and raise Play too early.
  if (running_) return;
  LetInputThrough(false);
  bar_.CalculationEnded();
  Sync();
}

// Changes the request in place before it is run. Outside the bar's own calculation the filter
// stays on after this returns, so the caller must finish with TableRunEnded.
void DiagramAnimationBarView::AnimateTableRequest(SolveTableRequest& request) {
  request.animate = true;
  request.animation_loop = bar_.LoopDown();
  bar_.CalculationStarted();
  // A calculate button's table run: the bar acts meanwhile, as in its own.
  if (!running_) LetInputThrough(true);
  steps_.Interval = bar_.Interval();
  steps_.ArraysRefreshPending = true;
  // The capture copies the callback already in the request before the assignment replaces it.
  // After each run the old callback goes first, then the animation draws its result; an unset one
  // is skipped, as calling it would throw.
  request.after_run = [this, shown = request.after_run](std::int32_t run) {
    if (shown) shown(run);
    AnimateTableRun(steps_, run);
  };
}

void DiagramAnimationBarView::Calculate(std::int32_t kind,
                                        std::int32_t table) {
  // Null when the form's top-level window is not a MainWindow. Then, unless RunCalculation is set,
  // nothing is calculated, but the bar still goes through its start and end.
  auto* window = dynamic_cast<MainWindow*>(form_.window());
  // Capturing by reference is sound because RunAnimated calls the function before it returns. Kind
  // 0 solves the equations and kind 1 runs the table numbered by table; other kinds do nothing
  // here.
  RunAnimated([&](const CalcAnimation& animation) {
    if (RunCalculation) {
      RunCalculation(kind, table, animation);
    } else if (window != nullptr && kind == 0) {
      window->SolveAnimated(animation);
    } else if (window != nullptr && kind == 1) {
      CalcButtonWindows host(*window);
      RunAnimatedTables(table, host);
    }
  });
}

void DiagramAnimationBarView::SaveMovieBClick() {
  // No movie starts in development mode or during a run; Sync only undoes what the click did to
  // the button.
  if (bar_.DevelopmentMode || AnimationRuns()) {
    Sync();
    return;
  }
  const SaveMovieDlgModel start = SaveMovieActivate(bar_.Frames);
  const std::optional<SaveMovieDlgModel> chosen =
      AskSaveMovie ? AskSaveMovie(start) : RunSaveMovieDialog(start);
  if (!chosen) {
    // Cancel sets both frame counters to -1.
    bar_.Frames.FrameNo = bar_.Frames.MovieFrameNumber = -1;
    Sync();
    return;
  }
  if (!SaveMovieAccept(*chosen, bar_.Frames)) {
    Sync();
    return;
  }
  bar_.StartMovie();
  Sync();
}

std::optional<SaveMovieDlgModel> DiagramAnimationBarView::RunSaveMovieDialog(
    const SaveMovieDlgModel& start) {
  // The dialog works on a copy, so the caller's start values stay as they were when it is
  // cancelled.
  SaveMovieDlgModel m = start;
  QDialog d(this);
  d.setObjectName(QStringLiteral("TSaveMovieDlg"));
  d.setWindowTitle(QStringLiteral("Save Diagram Window Animation Files"));
  auto* grid = new QGridLayout(&d);
  auto* label = new QLabel(ToQString(m.Label), &d);
  label->setObjectName(QStringLiteral("FrameFilesLabel"));
  label->setWordWrap(true);
  grid->addWidget(label, 0, 0, 1, 3);
  auto* directory = new QLineEdit(ToQString(m.DirectoryName), &d);
  directory->setObjectName(QStringLiteral("DirectoryName"));
  grid->addWidget(directory, 1, 0, 1, 2);
  auto* browse = new QPushButton(QStringLiteral("Browse"), &d);
  browse->setObjectName(QStringLiteral("Browse"));
  grid->addWidget(browse, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Save every "), &d), 2, 0);
  auto* frames = new QSpinBox(&d);
  frames->setObjectName(QStringLiteral("NFrames"));
  // The range comes before the value, so an NFrames of 0 is shown as 1 and one of 20000 as 10000.
  frames->setRange(1, 10000);
  frames->setValue(m.NFrames);
  grid->addWidget(frames, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("frames"), &d), 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("File Type"), &d), 3, 0);
  auto* type = new QComboBox(&d);
  type->setObjectName(QStringLiteral("MovieTypeDD"));
  // The order of the items must match FrameFileType, because the index is cast to and from it
  // without a table; a new type has to take the same position in both.
  type->addItems({QStringLiteral(".SVG"), QStringLiteral(".JPG"),
                  QStringLiteral(".BMP")});
  type->setCurrentIndex(static_cast<int>(m.MovieType));
  grid->addWidget(type, 3, 1);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  grid->addWidget(buttons, 4, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  // Connected after setCurrentIndex, so the preset type does not trigger it. It captures locals by
  // reference, which works because the dialog and its connections end with this function.
  connect(type, &QComboBox::currentIndexChanged, &d, [&](int i) {
    SaveMovieTypeChanged(m, static_cast<FrameFileType>(i));
    label->setText(ToQString(m.Label));
  });
  connect(browse, &QPushButton::clicked, &d, [&] {
    const QString chosen = QFileDialog::getExistingDirectory(
        &d, QStringLiteral("Browse"), directory->text());
    // The chooser returns an empty string when it is cancelled, and the directory typed so far is
    // then kept.
    if (!chosen.isEmpty()) directory->setText(chosen);
  });
  const bool ok = d.exec() == QDialog::Accepted;
  // The type chosen is remembered even when the dialog is cancelled.
  bar_.Frames.Type = static_cast<FrameFileType>(type->currentIndex());
  if (!ok) return std::nullopt;
  m.DirectoryName = FromQString(directory->text());
  m.NFrames = frames->value();
  m.MovieType = bar_.Frames.Type;
  return m;
}

void DiagramAnimationBarView::SetUpBar() {
  DiagramFormRec& form = DiagramFormState();
  AnimButtonDlgModel m;
  m.theAction = form.Animation.Action;
  m.TableID = form.Animation.Table;
  m.LB = form.AnimationBar.Left;
  m.TB = form.AnimationBar.Top;
  std::vector<std::string> tabs;
  for (const auto& t : TableData().TableLists[kParametricKind])
    tabs.push_back(t->Name);
  // The table number counts from one and the list from zero, so current table 3 selects entry 2.
  TAnimButtonDlg dialog(this, m, tabs,
                        TableData().CurrentTableID[kParametricKind] - 1);
  dialog.exec();
  // The document is marked as changed only when applying the outcome reports a change; Sync and
  // the redraw follow in either case.
  if (ApplyAnimButtonDlg(dialog.Outcome(), dialog.Model(), form, bar_))
    MarkChanged(StatusReason::DiagramEdited);
  Sync();
  form_.InvalidateAllWindows();
}

void DiagramAnimationBarView::DragPress(QPoint global) {
  // The point is taken in the parent's coordinates, the same ones move() uses. In the bar's own
  // coordinates it would shift each time the bar moved under the mouse.
  const QPoint at = parentWidget()->mapFromGlobal(global);
  drag_.Press({at.x(), at.y()});
}

bool DiagramAnimationBarView::DragMove(QPoint global) {
  const QPoint at = parentWidget()->mapFromGlobal(global);
  // A reference into the diagram's record: drag_ writes the new place straight into it, so the
  // next Sync finds the bar where it was dropped.
  ControlBounds& place = DiagramFormState().AnimationBar;
  if (!drag_.Move({at.x(), at.y()}, place)) return false;
  move(place.Left, place.Top);
  form_.StatusBar()->showMessage(QString::fromLatin1(kMovingAnimationControls));
  return true;
}

void DiagramAnimationBarView::DragRelease() {
  if (drag_.Release()) form_.InvalidateAllWindows();
}

void DiagramAnimationBarView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The set-up stays shut while an animation runs, since it could change the action or table in
    // use.
    if (DevelopmentModeNow() && !AnimationRuns()) SetUpBar();
  } else if (event->button() == Qt::LeftButton) {
    DragPress(event->globalPosition().toPoint());
  }
  // An accepted event stops at the bar; ignored, Qt would pass it on to the parent widget beneath.
  event->accept();
}

void DiagramAnimationBarView::mouseMoveEvent(QMouseEvent* event) {
  (void)DragMove(event->globalPosition().toPoint());
  event->accept();
}

void DiagramAnimationBarView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) DragRelease();
  event->accept();
}

}  // namespace kyv

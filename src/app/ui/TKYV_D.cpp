// TKYV_D.cpp - the main window.
#include "app/ui/TKYV_D.h"

#include "app/CalculationCommands.h"
#include "app/StartupShutdown.h"
#include "app/WindowVisibility.h"
#include "app/ui/TGForm.h"
#include "compiler/CompileDriver.h"
#include "core/model/Globals.h"
#include "core/settings/PreferencesFile.h"
#include "platform/ui/QtText.h"
#include "windows/SolutionText.h"
#include "windows/ui/TAddHelpDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kyv {

// Runs the main window: it fills the document slots, carries out the plans that the calculation
// and visibility code returns, and takes the program through its exit. A solve yields a list of
// actions done in order, and the show and hide passes describe the filled slots and get back the
// windows to raise or hide. Edits in the equation editor go straight into the shared Globals and
// mark the last compilation as out of date. Exit1Click(), closeEvent() and FormDestroy() share
// did_menu_exit_, so an agreed exit is not asked about again.
inline constexpr int kEquationsTag = 1;
inline constexpr int kSolutionTag = 2;
inline constexpr char kSolutionCaption[] = "Solution";
inline constexpr char kLastIterationCaption[] = "Last Iteration Values";

TKYV_D::TKYV_D(QWidget* parent) : QMainWindow(parent) {
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  setWindowTitle(QStringLiteral("KYV"));
  CreateMenus();
  // At log-off the session may end only when the document may be given up.
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager& manager) {
            // CanClear is a std::function that must be assigned beforehand, because calling an
            // empty one throws. A false answer cancels the log-off.
            if (!CanClear()) manager.cancel();
          });
}

TKYV_D::~TKYV_D() { FormDestroy(); }

void TKYV_D::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  QAction* exit = file->addAction(QStringLiteral("E&xit"));
  connect(exit, &QAction::triggered, this, [this] { Exit1Click(); });
  QMenu* calculate = menuBar()->addMenu(QStringLiteral("&Calculate"));
  QAction* solve = calculate->addAction(QStringLiteral("&Solve"));
  solve->setShortcut(QKeySequence(Qt::Key_F2));
  // An application-wide shortcut also answers while another top-level window of the program, such
  // as a floating document, is active.
  solve->setShortcutContext(Qt::ApplicationShortcut);
  connect(solve, &QAction::triggered, this, [this] { Solve1Click(); });
  QMenu* windows = menuBar()->addMenu(QStringLiteral("&Windows"));
  connect(windows->addAction(QStringLiteral("&Equations")),
          &QAction::triggered, this, [this] { Equations1Click(); });
  connect(windows->addAction(QStringLiteral("&Solution")),
          &QAction::triggered, this, [this] { Solution1Click(); });
}

// A document window holding one plain text view.
static TGForm* CreateTextWindow(QMdiArea* area, int tag, const char* caption,
                                QPlainTextEdit*& text) {
  // Owned by the MDI area through its sub-window.
  auto* form = new TGForm(area, tag, QString::fromLatin1(caption));
  text = new QPlainTextEdit(form);
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text);
  return form;
}

void TKYV_D::CreateDocumentWindows() {
  slots_.ClearDocumentSlots();
  TGForm* equations =
      CreateTextWindow(mdi_, kEquationsTag, "Equations Window", editor_);
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // textChanged also fires for text set by the program, so SetEquationsText() passes its text to
  // Globals by this route and clears CompiledOK, which makes a following CompileOnOpen() compile.
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] {
    Globals& g = G();
    g.EquationsText.Text = FromQString(editor_->toPlainText());
    g.EquationsText.Modified = true;
    g.CompiledOK = false;
  });
  TGForm* solution =
      CreateTextWindow(mdi_, kSolutionTag, kSolutionCaption, solution_);
  solution_->setReadOnly(true);
  solution_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A window about to float first docks the rest, which leaves at most one floating.
  for (TGForm* form : {equations, solution})
    form->BeforeFloat = [this] { DockAllWindows(); };
  slots_.Fill(kSlotEquations, equations);
  slots_.Fill(kSlotSolution, solution);
}

void TKYV_D::FitEquationsWindow() {
  TGForm* form = slots_.At(kSlotEquations);
  if (form == nullptr) return;
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize client = mdi_->viewport()->size();
  // With a viewport of 800 by 600 and a scroll bar 16 wide, the window becomes 780 by 572: 800 -
  // 16 - 4 and 600 - 16 - 12.
  form->SubWindow()->setGeometry(0, 0, client.width() - bar - 4,
                                 client.height() - bar - 12);
}

void TKYV_D::SetEquationsText(const std::string& text) {
  editor_->setPlainText(ToQString(text));
  editor_->document()->setModified(false);
  editor_->moveCursor(QTextCursor::Start);
}

void TKYV_D::CompileOnOpen() {
  Globals& g = G();
  ClearError(g);
  if (!g.CompiledOK) CompileIfModified(/*UpdateResid=*/false);
}

// What the main window reports of its windows to the Solve command.
static CalcWindowsRec DescribeWindows(QMdiArea* mdi) {
  CalcWindowsRec windows;
  windows.HasActiveWindow = mdi->activeSubWindow() != nullptr;
  return windows;
}

void TKYV_D::ShowSolution() {
  TGForm* form = slots_.At(kSlotSolution);
  if (form == nullptr) return;
  // The text is refreshed even when the hide flag keeps the window down, so opening it later from
  // the menu shows the current solution.
  solution_->setPlainText(ToQString(SolutionListText()));
  if (!G().HideWindowFlags[kSlotSolution]) {
    form->Show();
    form->BringToFront();
  }
}

void TKYV_D::Solve1Click() {
  // The kyv:: prefix is required: inside the class the plain name would find this method instead
  // of the free function that returns the plan.
  const CalcPlan plan = kyv::Solve1Click(DescribeWindows(mdi_));
  TGForm* solution = slots_.At(kSlotSolution);
  for (const CalcWindowAction action : plan.Actions) {
    switch (action) {
      case CalcWindowAction::CloseResultWindows:
        // Hiding keeps the window in its slot, so a later ShowSolutionOrArrays action can fill and
        // raise the same one.
        if (solution != nullptr) solution->Hide();
        break;
      case CalcWindowAction::CaptionSolution:
        if (solution != nullptr)
          solution->SetCaption(QString::fromLatin1(kSolutionCaption));
        break;
      case CalcWindowAction::CaptionLastIteration:
        if (solution != nullptr)
          solution->SetCaption(QString::fromLatin1(kLastIterationCaption));
        break;
      case CalcWindowAction::ShowSolutionOrArrays:
        ShowSolution();
        break;
      case CalcWindowAction::CheckShowWindow:
        CheckShowWindow();
        break;
      case CalcWindowAction::CheckHideWindow:
        CheckHideWindow();
        break;
      // The windows these act on do not exist yet.
      case CalcWindowAction::ReleaseDebug:
      case CalcWindowAction::CloseReport:
      case CalcWindowAction::StoreAndCloseLookup:
      case CalcWindowAction::CloseArraysTable:
      case CalcWindowAction::DisposeIntegralTable:
      case CalcWindowAction::RestartUndo:
      case CalcWindowAction::RepaintDiagrams:
      case CalcWindowAction::FrontDiagram:
      case CalcWindowAction::RunAfterCalcMacro:
      case CalcWindowAction::RestoreLookup:
      case CalcWindowAction::MakeTraceTable:
      case CalcWindowAction::ActivateDiagram:
      case CalcWindowAction::ShowReport:
        break;
    }
  }
}

void TKYV_D::ShowWarningsDialog() {
  if (warnings_ == nullptr) {
    warnings_ = new TAddHelpDlg(this);
    connect(warnings_, &QDialog::finished, this,
            [this] { WarningsClosedTick = G().clock->TickCount(); });
  }
  // The dialog is made on first use and kept, while its contents are set up again for each
  // showing. The cast holds because the pointer is filled just above with a TAddHelpDlg.
  static_cast<TAddHelpDlg*>(warnings_.data())->SetupForWarnings();
  warnings_->exec();
}

void TKYV_D::CheckShowWindow() {
  WindowSlotsRec rec;
  slots_.DescribeFilled(rec);
  for (int slot = 1; slot < kSlotWarnings; ++slot) {
    // Slots count from 1, and the warnings slot is left out because its dialog lives in warnings_.
    // Forms without tabs contribute no captions.
    const TGForm* form = slots_.At(slot);
    if (form == nullptr || form->Tabs == nullptr) continue;
    for (int i = 0; i < form->Tabs->count(); ++i)
      rec.TabCaptions[slot].push_back(FromQString(form->Tabs->tabText(i)));
  }
  rec.WarningsClosedTick = WarningsClosedTick;
  const ShowWindowPlan plan = kyv::CheckShowWindow(rec);
  // The warnings run modally, so the windows below are raised after the user has closed them.
  if (plan.ShowWarnings) ShowWarningsDialog();
  for (const ShowWindowStep& step : plan.Steps) {
    TGForm* form = slots_.At(step.Slot);
    if (step.Tab >= 0 && form->Tabs != nullptr)
      form->Tabs->setCurrentIndex(step.Tab);
    form->Show();
    form->BringToFront();
  }
}

void TKYV_D::CheckHideWindow() {
  WindowSlotsRec rec;
  slots_.DescribeFilled(rec);
  rec.WarningsDialogVisible = warnings_ != nullptr && warnings_->isVisible();
  const HideWindowPlan plan = kyv::CheckHideWindow(rec);
  for (const int slot : plan.Close) slots_.At(slot)->Hide();
  if (plan.CloseWarnings) warnings_->close();
}

void TKYV_D::Equations1Click() {
  TGForm* form = slots_.At(kSlotEquations);
  if (form == nullptr) return;
  form->Show();
  form->BringToFront();
}

void TKYV_D::Solution1Click() {
  TGForm* form = slots_.At(kSlotSolution);
  if (form == nullptr) return;
  form->Show();
  form->BringToFront();
}

void TKYV_D::DockAllWindows() {
  slots_.ForEachDocumentWindow([](int, TGForm& form) { form.Dock(); });
}

void TKYV_D::Exit1Click() {
  const ExitRec exit = DecideExit(CanClear(), SettingsWritable);
  if (exit.Outcome != ExitOutcome::Close) return;
  DockAllWindows();
  // The flag has to be set before close(), which leads to closeEvent(); with it still false the
  // user would be asked a second time.
  did_menu_exit_ = true;
  if (exit.StorePreferences) StorePreferences(G().PreferencesFileName);
  slots_.ForEachDocumentWindow([](int, TGForm& form) {
    if (form.IsVisible) form.Hide();
  });
  close();
}

void TKYV_D::closeEvent(QCloseEvent* event) {
  if (!did_menu_exit_) Exit1Click();
  // Still false after Exit1Click() means the exit was refused, and the window stays open.
  if (!did_menu_exit_) {
    event->ignore();
    return;
  }
  FormDestroy();
  event->accept();
}

// Writes the placement file once, as the window goes.
void TKYV_D::FormDestroy() {
  // Without an agreed exit nothing is stored, and a second call from the destructor finds
  // destroyed_ set.
  if (destroyed_ || !did_menu_exit_) return;
  destroyed_ = true;
  SaveDefaultUnits();
  (void)StorePlacementAtExit(CurrentPlacement(), SettingsWritable,
                             G().MacroRunning != MacroRunKind::None,
                             StartHidden);
}

PlacementRec TKYV_D::CurrentPlacement() const {
  PlacementRec p;
  if (isMaximized()) {
    p.WindowState = kPlacementMaximized;
  } else if (isMinimized()) {
    p.WindowState = kPlacementMinimized;
  }
  // Position comes from the outer frame but size from the client area, matching move() and
  // resize() in ApplyPlacement(), so restoring a placement does not shift it by the width of the
  // frame.
  const QRect frame = frameGeometry();
  p.Left = frame.x();
  p.Top = frame.y();
  p.Width = width();
  p.Height = height();
  return p;
}

void TKYV_D::ApplyPlacement(const PlacementRec& placement) {
  const QScreen* screen =
      QGuiApplication::screenAt(QPoint(placement.Left, placement.Top));
  // A saved corner that lies on no present screen, for instance after a monitor was removed, falls
  // back to the primary screen.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect g = screen->geometry();
  int client_height = 0;
  const PlacementRec p = ClampPlacement(
      placement, {g.x(), g.y(), g.width(), g.height()}, client_height);
  move(p.Left, p.Top);
  // ClampPlacement can hand back a client height through its last argument; if it stays zero, the
  // height in the placement is used.
  resize(p.Width, client_height > 0 ? client_height : p.Height);
  if (p.WindowState == kPlacementMaximized) showMaximized();
}

}  // namespace kyv

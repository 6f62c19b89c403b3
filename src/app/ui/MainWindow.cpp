// MainWindow.cpp - the main window.
#include "app/ui/MainWindow.h"

#include "app/DistributableRun.h"
#include "app/MainMenus.h"
#include "app/ui/TSAStartup.h"
#include "app/CalculationCommands.h"
#include "app/DocumentCommands.h"
#include "app/StartupShutdown.h"
#include "app/UnitCheckCommands.h"
#include "app/WindowVisibility.h"
#include "app/ui/ContourSetupCommand.h"
#include "app/ui/CurveFitCommand.h"
#include "app/ui/FunctionInfoCommand.h"
#include "app/ui/UnitsDialogsCommand.h"
#include "app/ui/LatexReportCommand.h"
#include "app/ui/DiagramTextCommand.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MinMaxCommand.h"
#include "app/ui/PlotDialogsCommand.h"
#include "app/ui/PlotSetupCommand.h"
#include "app/ui/PlotTextCommand.h"
#include "app/ui/PrintCommand.h"
#include "app/ui/ProgramIcons.h"
#include "app/ui/PropertyPlotCommand.h"
#include "app/ui/RegressionCommand.h"
#include "app/ui/SaveTableCommand.h"
#include "app/ui/SolveTableCommand.h"
#include "app/ui/TAutoSaveDlg.h"
#include "app/ui/TCalculator.h"
#include "app/ui/TableDialogsCommand.h"
#include "app/ui/UncertaintyCommand.h"
#include "app/ui/TStandAloneDlg.h"
#include "app/ui/VarToolsCommands.h"
#include "core/settings/DefaultsFile.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/PreferencesFile.h"
#include "core/settings/SearchFolders.h"
#include "core/ui/TAddHelpDlg.h"
#include "core/ui/TProgressDlg.h"
#include "diagram/ui/DiagramPictureFiles.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramWindow.h"
#include "diagram/ui/TAllignDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "editor/FormatRuns.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "entry/EngineEntry.h"
#include "files/DocumentReader.h"
#include "macros/ui/DesktopMacroHost.h"
#include "macros/ui/TMacroWindow.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/output/PlotExportDirective.h"
#include "plots/ui/PlotPictureFiles.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TPlotThumbnails.h"
#include "reports/ui/ReportPlotPictures.h"
#include "reports/ui/TReportForm.h"
#include "results/DebugReport.h"
#include "results/ResidualListing.h"
#include "results/ui/TCompFlowForm.h"
#include "results/ui/TDebugForm.h"
#include "results/ui/TResidualForm.h"
#include "solution/SolutionLayout.h"
#include "solution/SolutionText.h"
#include "solution/ui/FormatDialogHooks.h"
#include "solution/ui/TSolutionForm.h"
#include "tables/ArraysTable.h"
#include "tables/NewLookup.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableKinds.h"
#include "tables/ui/TFileErrDlg.h"
#include "tables/ui/TSaveTableDlg.h"
#include "tables/ui/TTableForm.h"
#include "typeset/ui/FormattedEquationsWindow.h"
#include "varinfo/ui/VariableInfoCommand.h"

#include <QImage>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

namespace kyv {

// Declared ahead because the constructor's maker of the Report window uses it before its
// definition.
static void ConnectReportForm(MainWindow& w, TReportForm& f);

inline constexpr char kSolutionCaption[] = "Solution";
// Milliseconds per minute of the auto-save interval.
inline constexpr int kMsPerMinute = 60 * 1000;

// Registers how each window is made rather than making it here. The makers and callbacks run
// later, so they can use editor_ and equations_form_, which are set in CreateDocumentWindows.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  setWindowTitle(QStringLiteral("KYV"));
  MeasureDropDownsOnScreen();
  // Dialogs and floating windows take the program's icon too.
  QApplication::setWindowIcon(ProgramIcon());
  setWindowIcon(ProgramIcon());
  // The inner call is qualified with kyv:: because a plain CanClear would name the member being
  // assigned. The free function gets OnSave as its way to save the document first.
  CanClear = [this] { return kyv::CanClear([this] { OnSave(); }); };
  AskAutoSaveName = [this] {
    TAutoSaveDlg dialog(this);
    return dialog.exec() == QDialog::Accepted;
  };
  CreateMenus();
  RegisterVariableInfoCommand(*this);
  RegisterPrintCommand(*this);
  RegisterLatexReportCommand(*this);
  RegisterFunctionInfoCommand(*this);
  RegisterUnitsDialogsCommand(*this);
  RegisterVarToolsCommands(*this);
  RegisterDistributableCommand(*this);
  RegisterTableDialogs(*this);
  RegisterSaveTableDialog(*this);
  RegisterRegressionDialog(*this);
  RegisterPlotSetupDialog(*this);
  RegisterContourSetupDialog(*this);
  RegisterCurveFitDialog(*this);
  RegisterPropertyPlotDialog(*this);
  RegisterPlotDialogs(*this);
  RegisterReportPlotPictures();
  RegisterDiagramPictureHook();
  RegisterMenuDialog(MenuDialog::SolveTable, [this] { OnSolveTable(); });
  RegisterMinMaxCommands(*this);
  RegisterMenuDialog(MenuDialog::Uncertainty,
                     [this] { OnUncertaintyPropagation(); });
  RegisterMenuDialog(MenuDialog::UncertaintyTable,
                     [this] { OnUncertaintyPropagationTable(); });
  RegisterWindowMaker(kWinResiduals, [this](QMdiArea* area) {
    auto* form = new TResidualForm(area);  // owned by the area
    form->BeforeFloat = [this] { DockAllWindows(); };
    form->ApplyEffects = [this] { ApplyEditorEffects(); };
    form->MarkChanged = [] { MarkChanged(StatusReason::EquationsEdited); };
    return form;
  });
  RegisterWindowMaker(kWinReport, [this](QMdiArea* area) {
    auto* form = new TReportForm(area);  // owned by the area
    ConnectReportForm(*this, *form);
    return form;
  });
  RegisterWindowMaker(kWinCalculator, [this](QMdiArea* area) {
    // Owned by the area; only the run's first one shows the help text.
    auto* calculator = new TCalculator(area, ++calculators_made_ == 1);
    calculator->SolveCommand = [this] { OnSolve(); };
    return calculator;
  });
  RegisterWindowMaker(kWinCompFlow, [this](QMdiArea* area) {
    auto* form = new TCompFlowForm(area);  // owned by the area
    form->BeforeFloat = [this] { DockAllWindows(); };
    form->ApplyEffects = [this] { ApplyEditorEffects(); };
    form->MarkChanged = [] { MarkChanged(StatusReason::EquationsEdited); };
    form->LocateInDiagram = [this](const std::string& name) {
      if (auto* d = dynamic_cast<TDiagramForm*>(WindowOfKind(kWinDiagram)))
        (void)d->FindVariable(name);
    };
    form->ShowVariableInfo =
        [this](BlockRec& block, std::optional<std::vector<std::int32_t>> rows) {
          return ShowVariableInfoInUnitsMode(*this, block, std::move(rows));
        };
    return form;
  });
  RegisterWindowMaker(kWinFormatted, [this](QMdiArea* area) {
    auto* form = new FormattedEquationsWindow(area);  // owned by the area
    form->BeforeFloat = [this] { DockAllWindows(); };
    form->ApplyEffects = [this] { ApplyEditorEffects(); };
    // Answers 0 while there is no editor, because the maker may be registered long before
    // CreateDocumentWindows sets editor_.
    form->EquationsCaret = [this] {
      return editor_ != nullptr ? editor_->textCursor().position() : 0;
    };
    // The end is passed on less one: start 10 and stop 15 become SetSelection(10, 14). A negative
    // start selects nothing and just brings the Equations window forward.
    form->ShowEquations = [this](std::int32_t start, std::int32_t stop) {
      if (equations_form_ == nullptr) return;
      equations_form_->Show();
      equations_form_->BringToFront();
      if (start >= 0) equations_form_->SetSelection(start, stop - 1);
    };
    return form;
  });
  RegisterWindowMaker(kWinPlot, [this](QMdiArea* area) {
    // Owned by the area; the window shows the document's plots.
    auto* form = new TPlotForm(area, PlotFormState());
    form->BeforeFloat = [this] { DockAllWindows(); };
    form->MarkChanged = [] { MarkChanged(StatusReason::PlotsEdited); };
    form->ModifyAxis = [this] { RunMenuDialog(MenuDialog::ModifyAxes); };
    form->ModifyPlot = [this] { RunMenuDialog(MenuDialog::ModifyPlot); };
    form->EditText = [this](std::int32_t i) { EditPlotText(*this, i); };
    form->NewText = [this] { NewPlotTextClick(*this); };
    // An empty result tells the caller that the dialog was cancelled, which no pair of codes could
    // say. The pair holds the horizontal code first, then the vertical one.
    form->AskAlignment = [form](const AlignPreselect& p)
        -> std::optional<std::pair<int, int>> {
      TAllignDlg dialog(form);
      dialog.NSelected = p.NSelected;
      dialog.CenterX = p.CenterX;
      dialog.CenterY = p.CenterY;
      dialog.FormActivate();
      if (dialog.exec() != QDialog::Accepted) return std::nullopt;
      return std::pair{dialog.HorzCode(), dialog.VertCode()};
    };
    return form;
  });
  // $EXPORTPLOT draws through the Plot window, made for it when the
  // calculation ends before the window was.
  PlotHooks().ExportShownPlot = [this](const PlotExportJob& job) {
    if (auto* form = dynamic_cast<TPlotForm*>(WindowOfKind(kWinPlot)))
      (void)form->CopyToClip(job.Format, job.File.string(), job.Quality,
                             job.Width, job.Height, job.Resolution);
  };
  RegisterWindowMaker(kWinDiagram, [this](QMdiArea* area) {
    auto* form = new TDiagramForm(area);  // owned by the area
    form->AddText = [this](TDiagramForm& f) { AddDiagramTextClick(*this, f); };
    form->EditText = [this](TDiagramForm& f) { EditDiagramText(*this, f); };
    return form;
  });
  // Looks the window up in its slot instead of asking WindowOfKind, so a repaint request does not
  // make a Diagram window that nobody has opened.
  DiagramRepaintHook() = [this] {
    if (auto* d = dynamic_cast<TDiagramForm*>(slots_.At(kSlotDiagram)))
      d->InvalidateAllWindows();
  };
  RegisterWindowMaker(kWinPlotThumbnails, [this](QMdiArea* area) {
    // Owned by the area.
    auto* form = new TPlotThumbnails(area, PlotFormState());
    form->ShowPlot = [this](int tab) { ShowPlotWindow(tab); };
    return form;
  });
  ShowFindDialog = [this](int tag) { OpenFindDialog(tag); };
  auto_save_timer_ = new QTimer(this);
  connect(auto_save_timer_, &QTimer::timeout, this,
          [this] { OnAutoSaveTick(); });
  // An interval of 0 or less leaves the timer stopped; 5 minutes give 5 * 60000 = 300000 ms. A
  // distributable program does not start it here at all.
  const std::int32_t minutes = G().FormatInfo.AutoSaveMinutes;
  if (minutes > 0 && !DistributableProgram())
    auto_save_timer_->start(minutes * kMsPerMinute);
  // Main's arrays go to the Arrays table as the preference says, from the
  // first calculation on ($ARRAYS changes it per document).
  if (G().MainBlock != nullptr)
    G().MainBlock->UseArrayTable = G().FormatInfo.UseArrayWindow;
  // At log-off the session may end only when the document may be given up.
  connect(qApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager& manager) {
            if (!CanClear()) manager.cancel();
          });
  InstallHooks();
  RegisterMacroWindow(*this);
}

MainWindow::~MainWindow() {
  // These hooks are global and outlive the window. ExportShownPlot and DiagramRepaintHook hold
  // this, so a call after the destruction would reach a window that is gone.
  G().CompileHooks.OpenMacroFile = nullptr;
  PlotHooks().ExportShownPlot = nullptr;
  DiagramRepaintHook() = nullptr;
  qApp->removeEventFilter(this);
  // Covers a window destroyed without a completed closeEvent. FinishExit does its work once, so
  // after a normal close this call does nothing.
  FinishExit();
}

void MainWindow::CreateMenus() {
  CreateFileMenu();
  CreateEditMenu();
  CreateSearchMenu();
  CreateOptionsMenu();
  CreateCalculateMenu();
  CreateTablesMenu();
  CreatePlotsMenu();
  CreateWindowsMenu();
  CreateHelpMenu();
  CreateSpeedbar();
}

// What the Equations window asks of the main window: the commands and
// windows of links, the result windows a stale solution hides, and the
// main window's own commands (by item, once they exist).
static void ConnectEquationForm(MainWindow& w, TEquationForm& f) {
  // Finds the command by object name at each call, so the menus need not exist when the form is
  // connected. A name with no action behind it does nothing.
  const auto trigger = [&w](const char* name) {
    if (QAction* a = w.findChild<QAction*>(QString::fromLatin1(name)))
      a->trigger();
  };
  f.RunCommand = [&w, trigger](LinkCommand command) {
    switch (command) {
      case LinkCommand::None:
        return;
      case LinkCommand::Solve:
        w.OnSolve();
        return;
      case LinkCommand::SolveTable:
        trigger("SolveTable1");
        return;
      case LinkCommand::MinMax:
        trigger("MinMax1");
        return;
      case LinkCommand::MinMaxTable:
        trigger("MinMaxTable1");
        return;
    }
  };
  f.DescribeWindows = [&w] {
    LinkWindowsRec r;
    // Slots count from 1, so entry 0 of the record keeps its default.
    for (int slot = 1; slot <= kWindowSlots; ++slot)
      r.SlotExists[static_cast<std::size_t>(slot)] =
          w.WindowSlots().At(slot) != nullptr;
    r.PlotTabs = static_cast<int>(w.TakeSnapshot().PlotTabs.size());
    return r;
  };
  f.ShowWindowSlot = [&w](int slot, int plot_tab) {
    DocumentWindow* form = w.WindowSlots().At(slot);
    if (form == nullptr) return;
    // plot_tab counts from 1 and 0 asks for no tab: 3 selects the tab with index 2. The tab is
    // chosen before the window shows, so the former one does not flash up.
    if (plot_tab > 0) form->SelectTab(plot_tab - 1);
    form->Show();
    form->BringToFront();
  };
  f.VariableInformationCommand = [trigger] {
    // The flag is up just while the triggered command runs. It has to come down again, or the same
    // command chosen from the menu would be taken as coming from the Equations window.
    G().VarInfoFromEqnWindow = true;
    trigger("VariableInformation1");
    G().VarInfoFromEqnWindow = false;
  };
  f.CalculatorCommand = [trigger] { trigger("Calculator1"); };
  f.UnitSystemCommand = [trigger] { trigger("UnitSystem1"); };
  f.HideSolutionWindows = [&w] { w.HideResultWindows(); };
  f.SelectionPrinter = [&w] { return &w.Printer(); };
}

// What the Report window asks of the main window: the windows and
// commands its links name, and the Plot window's tabs.
static void ConnectReportForm(MainWindow& w, TReportForm& f) {
  const auto trigger = [&w](const char* name) {
    if (QAction* a = w.findChild<QAction*>(QString::fromLatin1(name)))
      a->trigger();
  };
  f.BeforeFloat = [&w] { w.DockAllWindows(); };
  f.RunCommand = [&w, trigger](ReportLinkKind command) {
    switch (command) {
      case ReportLinkKind::Solve:
        w.OnSolve();
        return;
      case ReportLinkKind::SolveTable:
        trigger("SolveTable1");
        return;
      case ReportLinkKind::MinMax:
        trigger("MinMax1");
        return;
      case ReportLinkKind::MinMaxTable:
        trigger("MinMaxTable1");
        return;
      // The other link kinds are no commands and start nothing here.
      default:
        return;
    }
  };
  f.DescribeWindows = [&w] {
    std::array<bool, 16> exists{};
    // The second bound keeps the index inside the 16 entries of the array even if kWindowSlots is
    // larger.
    for (int slot = 1; slot <= kWindowSlots && slot < 16; ++slot)
      exists[static_cast<std::size_t>(slot)] =
          w.WindowSlots().At(slot) != nullptr;
    return exists;
  };
  f.ShowWindowSlot = [&w](int slot) {
    DocumentWindow* form = w.WindowSlots().At(slot);
    if (form == nullptr) return;
    form->Show();
    form->BringToFront();
  };
  f.CalculatorCommand = [trigger] { trigger("Calculator1"); };
  f.PlotCaptions = [] { return PlotFormState().PlotTabs; };
}

// Hides the windows instead of freeing them: their slots stay filled, so they can be shown again.
// The Parametric, Lookup, Plot and Diagram windows are left as they are.
void MainWindow::HideResultWindows() {
  for (const int slot : {kSlotSolution, kSlotResiduals, kSlotArrays,
                         kSlotFormatted, kSlotComputationalFlow}) {
    DocumentWindow* form = slots_.At(slot);
    if (form != nullptr && form->IsVisible) form->Hide();
  }
}

// Makes the Equations and Solution windows at once and installs the callbacks through which the
// others are made or reached. It sets equations_form_, editor_ and solution_form_; methods that
// use these without a test, such as SetEquationsText and OnSave, need it to have run.
void MainWindow::CreateDocumentWindows() {
  slots_.ClearDocumentSlots();
  // Owned by the MDI area through their sub-windows.
  auto* equations = new TEquationForm(mdi_);
  equations_form_ = equations;
  editor_ = equations->Editor;
  ConnectEquationForm(*this, *equations);
  auto* solution = new TSolutionForm(mdi_);
  solution_form_ = solution;
  solution->WarningsCommand = [this] { OnShowWarnings(); };
  solution->CheckUnitsCommand = [this] { CheckUnitsClick(); };
  solution->CountUnitProblems = [] { return CountSolutionUnitProblems(); };
  solution->ShowArraysTab = [this](const std::string& caption) {
    ShowArraysTab(caption);
  };
  InstallSolutionFormatDialog(*solution);
  InstallEquationFormatDialogs(*equations, *solution);
  RegisterWindowMaker(kWinDebug, [this](QMdiArea* mdi) {
    auto* debug = new TDebugForm(mdi);
    ConnectDebugForm(*debug);
    // debug_place_ is noted by the Closed callback in ConnectDebugForm, so a new Debug window
    // opens where the last one was closed. Before the first closing the rectangle is not valid and
    // the window gets no set place.
    if (debug_place_.isValid()) {
      debug->SubWindow()->setGeometry(debug_place_);
      debug->Placed = true;
    }
    return debug;
  });
  for (DocumentWindow* form : {static_cast<DocumentWindow*>(equations),
                               static_cast<DocumentWindow*>(solution)})
    form->BeforeFloat = [this] { DockAllWindows(); };
  slots_.Fill(kSlotEquations, equations);
  slots_.Fill(kSlotSolution, solution);
  solution_placed_ = false;
  // The callbacks below are stored outside this window and may be called after it is gone. The
  // QPointer is null by then, and they return without touching it.
  QPointer<MainWindow> self(this);
  // Shown once the calculation's window plan has released the old one.
  WindowLinks().ShowConstrainedDebug = [](BlockRec& block) {
    // The effect carries the block's Tag, not its address: the block may be gone when
    // ApplyEditorEffects gets to it, and BlockOfTag then answers null instead of a dangling
    // pointer.
    G().EditorEffects.push_back(
        {EditorEffectKind::ShowConstrained, 0, 0, block.Tag});
  };
  WindowLinks().TableWindowChanged = [self](std::int32_t kind,
                                            TableWindowEvent event) {
    if (self != nullptr) self->TableWindowChanged(kind, event);
  };
  // Tables that exist already were made before this callback was in place, so each is reported now
  // and gets its window.
  for (std::int32_t kind = kParametricKind; kind <= kIntegralKind; ++kind)
    if (TableForms()[static_cast<std::size_t>(kind)])
      TableWindowChanged(kind, TableWindowEvent::Made);
  ShowArraysWindow() = [self] {
    if (self == nullptr) return;
    if (DocumentWindow* arrays = self->slots_.At(kSlotArrays)) {
      arrays->Show();
      arrays->BringToFront();
    }
  };
  FileProblemQuestion() = [self](const FileProblemRequest& request) {
    if (self == nullptr) return FileProblemAnswer{};
    return TFileErrDlg::Ask(self, request);
  };
  WindowLinks().CaptureDocumentWindows = [self](LiveWindowsRec& live) {
    if (self != nullptr) self->CaptureWindows(live);
  };
}

// Records the docked windows for the document. A floating window, or one without a sub-window, is
// passed over, so its Exists flag is not set here.
void MainWindow::CaptureWindows(LiveWindowsRec& live) const {
  const QList<QMdiSubWindow*> order =
      mdi_->subWindowList(QMdiArea::StackingOrder);  // back to front
  const DocumentWindow* front = FrontWindow();
  slots_.ForEachDocumentWindow([&](int slot, DocumentWindow& form) {
    LiveWindowRec& l = live.Slots[static_cast<std::size_t>(slot)];
    const QMdiSubWindow* sub = form.SubWindow();
    if (sub == nullptr || form.IsFloating()) return;
    l.Exists = true;
    const QRect g = sub->geometry();
    // Right and bottom lie one past the last pixel: left 10 and width 100 give 110, where
    // QRect::right() would give 109.
    l.Rect = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    l.IsVisible = form.IsVisible;
    // The list runs from back to front, and ZOrder the other way: of four sub-windows the front
    // one has index 3 and gets 4 - 3 = 1, the back one gets 4. Hidden windows get no number.
    if (form.IsVisible)
      l.ZOrder = static_cast<std::int32_t>(
          order.size() - order.indexOf(const_cast<QMdiSubWindow*>(sub)));
    if (&form == front) {
      live.ActiveSlot = slot;
      live.ActiveMaximised = sub->isMaximized();
    }
  });
  if (const QScreen* screen = this->screen())
    live.ScreenWidth = screen->geometry().width();
  // The plot shown is stored and reopens shown.
  PlotFormRec& plots = PlotFormState();
  StoreShownPlot(plots, plots.CurrentPlot);
  // Stored counting from 1: TabIndex 2 becomes 3, and -1 for no tab becomes 1. ApplyReopenPlan
  // takes the 1 off again. Without plots the former value stays.
  if (!plots.PlotList.empty())
    WindowLinks().DocumentWindows.SelectedPlot =
        std::max(plots.TabIndex, 0) + 1;
  // A Solution window that shows a current solution opens again with it.
  const DocumentWindow* solution = slots_.At(kSlotSolution);
  WindowLinks().DocumentWindows.SolutionShown =
      solution != nullptr && solution->IsVisible && ResultsCurrent();
}

// Carries out the window plan left behind by the reading of a document: first the general closing,
// then the steps in their order, and last the front window. AfterOpen calls it after the compile,
// when the text is already in the editor.
void MainWindow::ApplyReopenPlan() {
  DocumentWindowsRec& w = WindowLinks().DocumentWindows;
  // Taken out and replaced by an empty plan, so the same plan cannot be carried out a second time.
  const ReopenWindowsPlan plan = std::exchange(w.Reopen, ReopenWindowsPlan{});
  if (plan.Leave) return;
  if (plan.CloseAll)
    slots_.ForEachDocumentWindow([](int, DocumentWindow& form) {
      if (form.IsVisible) form.Hide();
    });
  for (const ReopenStep& step : plan.Steps) {
    // The Plot and Diagram windows are made when a document shows them.
    const bool show = step.Action == ReopenStep::Kind::Show;
    // A Show step makes the Plot or Diagram window on demand. A Close step merely looks the window
    // up, so none is made just to be hidden.
    DocumentWindow* form =
        show && step.Slot == kSlotPlot      ? WindowOfKind(kWinPlot)
        : show && step.Slot == kSlotDiagram ? WindowOfKind(kWinDiagram)
                                            : slots_.At(step.Slot);
    if (form == nullptr) continue;
    if (step.Slot == kSlotPlot && step.Action == ReopenStep::Kind::Show)
      form->SelectTab(w.SelectedPlot - 1);
    if (step.Action == ReopenStep::Kind::Close) {
      form->Hide();
      continue;
    }
    const PlacedWindowRec& place = w.Place[static_cast<std::size_t>(step.Slot)];
    // The place is used only when the document itself gave one; a floating window stays where the
    // user put it. Placed records that this window has its position.
    if (place.FromDocument && !form->IsFloating()) {
      form->SubWindow()->setGeometry(place.Left, place.Top, place.Width,
                                     place.Height);
      form->Placed = true;
      if (step.Slot == kSlotSolution) solution_placed_ = true;
    }
    if (step.Slot == kSlotSolution) {
      // The values the document kept are those of its last solution.
      if (!ResumeStoredSolution()) continue;
      // Runs after the stored solution is resumed and before the window shows, so that it opens
      // with those values. If nothing could be resumed, the window stays unshown though its place
      // is set.
      solution_form_->FormActivate();
    }
    form->Show();
    form->BringToFront();
  }
  // Comes after the steps, because each Show step brings its own window forward and would cover
  // this one.
  if (DocumentWindow* front = slots_.At(plan.Front)) {
    front->BringToFront();
    // A hidden or floating front window is not maximised: showMaximized would make a hidden one
    // visible.
    if (plan.Maximise && front->IsVisible && !front->IsFloating())
      front->SubWindow()->showMaximized();
  }
}

// Smallest readable size [px] of a new Solution window.
inline constexpr int kSolutionLeastWidth = 340;
inline constexpr int kSolutionLeastHeight = 240;

void MainWindow::PlaceNewSolutionWindow() {
  // Set before the early return below, so a window that could not be placed, such as a floating
  // one, still counts as dealt with.
  solution_placed_ = true;
  QMdiSubWindow* sub = solution_form_->SubWindow();
  DocumentWindow* equations = slots_.At(kSlotEquations);
  if (sub == nullptr || solution_form_->IsFloating()) return;
  const QSize client = mdi_->viewport()->size();
  QRect place;
  QRect equations_place;
  // Side by side needs room for two least widths, 2 * 340 = 680. A work area 1000 wide gives w =
  // max(340, 400) = 400: Solution from x = 600, Equations left of it. One 500 wide and 700 high
  // stacks them: h = max(240, 280) = 280, so Solution starts at y = 420.
  const bool beside = client.width() >= 2 * kSolutionLeastWidth;
  if (beside) {
    const int w = std::max(kSolutionLeastWidth, client.width() * 2 / 5);
    place = QRect(client.width() - w, 0, w, client.height());
    equations_place = QRect(0, 0, client.width() - w, client.height());
  } else {
    const int h = std::max(kSolutionLeastHeight, client.height() * 2 / 5);
    // In a work area lower than the least height, say 200, the top would be 200 - 240 = -40; the
    // maximum with 0 keeps the title bar in reach.
    place = QRect(0, std::max(0, client.height() - h), client.width(), h);
    equations_place = QRect(0, 0, client.width(), place.top());
  }
  sub->setGeometry(place);
  // The Equations window gives up the room the Solution window takes.
  if (equations == nullptr || !equations->IsVisible ||
      equations->IsFloating() || equations->SubWindow() == nullptr)
    return;
  QMdiSubWindow* e = equations->SubWindow();
  // A maximised Equations window, or one that does not reach under the Solution window, keeps its
  // geometry.
  if (e->isMaximized() || !e->geometry().intersects(place)) return;
  // Intersecting can only cut the window down, not move it into the free part or enlarge it: in
  // the 1000 wide example one reaching from 0 to 900 ends at 600.
  e->setGeometry(e->geometry().intersected(equations_place));
}

void MainWindow::FitEquationsWindow() {
  DocumentWindow* form = slots_.At(kSlotEquations);
  if (form == nullptr) return;
  // The room left free at the right and bottom follows the style's scroll bar, so the window's
  // size changes with the desktop theme.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize client = mdi_->viewport()->size();
  form->SubWindow()->setGeometry(0, 0, client.width() - bar - 4,
                                 client.height() - bar - 12);
  form->Placed = true;
  // Read back from the window rather than computed, since a minimum size may have kept it from
  // taking the geometry asked for.
  equations_fit_ = form->SubWindow()->geometry();
}

void MainWindow::SetEquationsText(const std::string& text) {
  // ShowEquationsText passes the model's own string, and the address test spares that copy onto
  // itself. Other text is stored in the model first, because the form loads from there.
  if (&text != &G().EquationsText.Text) G().EquationsText.Text = text;
  equations_form_->LoadDocumentText();
  editor_->moveCursor(QTextCursor::Start);
}

void MainWindow::ShowFormatted() {
  if (auto* form = dynamic_cast<FormattedEquationsWindow*>(
          WindowOfKind(kWinFormatted)))
    form->ShowFromMenu();
}

void MainWindow::CompileOnOpen() {
  Globals& g = G();
  // An error left by an earlier command would otherwise be taken for one of this compile.
  ClearError(g);
  if (!CompiledCurrent()) (void)CompileIfChanged(/*update_residuals=*/false);
  ApplyEditorEffects();
}

// The block created as number `tag`; null when gone.
static BlockRec* BlockOfTag(std::int32_t tag) {
  for (const auto& block : G().BlockList)
    if (block && block->Tag == tag) return block.get();
  return nullptr;
}

// The one place where queued effects turn into visible changes. Commands call it after their work,
// since an effect stays in the global list until then.
void MainWindow::ApplyEditorEffects() {
  // The list is taken out whole before anything runs: the commands triggered below may queue new
  // effects or come back here, and the list being walked must not change. The exchange also drops
  // the effects when there is no Equations window.
  const std::vector<EditorEffect> effects =
      std::exchange(G().EditorEffects, {});
  if (effects.empty() || equations_form_ == nullptr) return;
  // The form gets the whole list before the loop opens any window, which is why Colour and Select
  // have nothing left to do below.
  equations_form_->ApplyEditorEffects(effects);
  const auto trigger = [this](const char* name) {
    QAction* item = findChild<QAction*>(QString::fromLatin1(name));
    if (item != nullptr && item->isEnabled()) item->trigger();
  };
  for (const EditorEffect& e : effects) {
    switch (e.Kind) {
      case EditorEffectKind::Colour:
      case EditorEffectKind::Select:
        break;
      case EditorEffectKind::ShowEquations:
        OnShowEquations();
        editor_->setFocus();
        break;
      case EditorEffectKind::ShowResiduals:
        trigger("Residuals1");
        // A table calculation that stopped names its run: the listing is
        // of that run's residuals and inputs.
        if (e.Value > 0) {
          // Looked up after the trigger, which may just have made the window. If the command was
          // disabled and there is no such window, the run number is dropped.
          if (auto* residuals =
                  dynamic_cast<TResidualForm*>(slots_.At(kSlotResiduals))) {
            residuals->StoppedTableRun = e.Value;
            residuals->SetupDisplay();
          }
        }
        break;
      case EditorEffectKind::ShowDebug:
        OpenDebugWindow(DebugMode::Debug, nullptr);
        break;
      case EditorEffectKind::ShowConstrained:
        OpenDebugWindow(DebugMode::Constrained, BlockOfTag(e.Value));
        break;
      case EditorEffectKind::ShowTraceback:
        OpenDebugWindow(DebugMode::TraceBack, nullptr);
        break;
      case EditorEffectKind::RaiseDebug:
        // DebugWindow() does not make a window, so a closed Debug window is not opened by this
        // effect; one in view comes forward and is repainted.
        if (TDebugForm* debug = DebugWindow(); debug && debug->IsVisible) {
          debug->BringToFront();
          debug->Canvas()->update();
        }
        break;
      // The table windows are not built yet.
      case EditorEffectKind::ShowTable:
        break;
    }
  }
}

// What the main window reports of its windows to the Solve command.
static CalcWindowsRec DescribeWindows(QMdiArea* mdi, DocumentWindow* diagram) {
  CalcWindowsRec windows;
  // The value typed into the Diagram window is committed first; a refused
  // one stops the command with the editor in front.
  if (auto* d = dynamic_cast<TDiagramForm*>(diagram))
    windows.DiagramAccepts = d->UnloadHide();
  windows.HasActiveWindow = mdi->activeSubWindow() != nullptr;
  if (QMdiSubWindow* active = mdi->activeSubWindow()) {
    // The active sub-window may hold something other than a DocumentWindow; the cast is then null
    // and both flags are false.
    const auto* form = dynamic_cast<const DocumentWindow*>(active->widget());
    windows.ReportActive = form != nullptr && form->Tag() == kWinReport;
    windows.DiagramActive = form != nullptr && form->Tag() == kWinDiagram;
  }
  windows.DiagramShown = WindowLinks().DiagramWindowShown;
  windows.DiagramHasInputOrOutput = HasInputorOutput();
  windows.DiagramHasInput = HasInput();
  return windows;
}

void MainWindow::ShowSolution() {
  DocumentWindow* form = slots_.At(kSlotSolution);
  if (form == nullptr) return;
  // The contents are refreshed even when the flag below keeps the window from being shown, so it
  // is up to date whenever it does appear.
  solution_form_->FormActivate();
  if (!G().HideWindowFlags[kSlotSolution]) {
    form->Show();
    form->BringToFront();
  }
}

// The Solution window when it has something to show, in front of the
// Integral window that the calculation made; else the Arrays window when
// there is one.
void MainWindow::ShowSolutionOrArrays() {
  if (VarinSolution()) {
    if (DocumentWindow* integral = slots_.At(kSlotIntegral)) integral->Show();
    ShowSolution();
    return;
  }
  if (DocumentWindow* arrays = slots_.At(kSlotArrays)) {
    arrays->Show();
    arrays->BringToFront();
  }
}

void MainWindow::ShowArraysTab(const std::string& caption) {
  TableFormRec* form = TableForms()[kArraysKind].get();
  auto* window = static_cast<TTableForm*>(slots_.At(kSlotArrays));
  if (form == nullptr || window == nullptr) return;
  // Tries the caption as it stands, then with \1 added: for Main, the name Main\1. ExistingName
  // sets n counting from 1, hence the n - 1 when the tab is selected. If neither name exists,
  // nothing is shown.
  std::int32_t n = 0;
  if (!ExistingName(*form, caption, n) &&
      !ExistingName(*form, caption + "\\1", n))
    return;
  window->Sync();  // its tab bar may wait for a pending refresh
  window->SelectTab(n - 1);
  window->Show();
  window->BringToFront();
}

// The Computational Flow window points into the equations a compile
// replaces: it closes before one starts.
void MainWindow::CloseFlowWindow() {
  DocumentWindow* flow = slots_.At(kSlotComputationalFlow);
  if (flow != nullptr && flow->IsVisible) flow->Hide();
}

void MainWindow::OnSolve() { SolveAnimated(nullptr); }

// The animation is passed on by address, so it must live until the calculation returns. OnSolve
// uses the same path with null for no animation.
void MainWindow::SolveAnimated(const CalcAnimation& animation) {
  SolveAnimated(&animation);
}

void MainWindow::SolveAnimated(const CalcAnimation* animation) {
  CloseFlowWindow();
  // The plan's actions run after the calculation, which builds the
  // Integral tables anew: the old window goes before it.
  // The same holds for the Arrays window, which the calculation may show
  // again: its plan action is carried out here.
  if (!G().CalcBusy) {
    // This notes where the Integral window stands before freeing it, and TableWindowChanged puts
    // the new one in the same place. With a calculation already running both windows are left
    // alone, as they may belong to it.
    FreeIntegralWindow();
    if (DocumentWindow* arrays = slots_.At(kSlotArrays)) arrays->Hide();
  }
  ApplyCalcPlan(kyv::RunSolveCommand(
      DescribeWindows(mdi_, slots_.At(kSlotDiagram)), animation));
  // Follows the plan, so a window raised by an effect, such as Equations at an error, ends up in
  // front of those the plan has shown.
  ApplyEditorEffects();
}

// The dialog goes in as a callback, so the command decides whether and when to ask. Unlike
// OnSolve, this neither frees the Integral window nor hides the Arrays window beforehand.
void MainWindow::OnSolveTable() {
  CloseFlowWindow();
  const CalcPlan plan = kyv::RunSolveTableCommand(
      DescribeWindows(mdi_, slots_.At(kSlotDiagram)), [this] { return RunSolveTableDialog(*this); });
  ApplyCalcPlan(plan);
  ApplyEditorEffects();
}

// Prepares the windows as SolveAnimated does: the flow window closes, and unless a calculation is
// running the Integral window is freed and the Arrays window hidden before the command builds its
// results.
void MainWindow::OnMinMax() {
  CloseFlowWindow();
  if (!G().CalcBusy) {
    FreeIntegralWindow();
    if (DocumentWindow* arrays = slots_.At(kSlotArrays)) arrays->Hide();
  }
  ApplyCalcPlan(kyv::RunMinMaxCommand(DescribeWindows(mdi_, slots_.At(kSlotDiagram))));
  ApplyEditorEffects();
}

void MainWindow::OnMinMaxTable() {
  CloseFlowWindow();
  const CalcPlan plan = kyv::RunMinMaxTableCommand(
      DescribeWindows(mdi_, slots_.At(kSlotDiagram)), [this](bool& stop_on_error) {
        return RunMinMaxDialog(*this, /*table_mode=*/true, &stop_on_error);
      });
  ApplyCalcPlan(plan);
  ApplyEditorEffects();
}

void MainWindow::OnUncertaintyPropagation() {
  CloseFlowWindow();
  // Frees the Integral window as a Solve does, but leaves the Arrays window showing.
  if (!G().CalcBusy) FreeIntegralWindow();
  const CalcPlan plan = kyv::RunUncertaintyPropagationCommand(
      DescribeWindows(mdi_, slots_.At(kSlotDiagram)),
      [this] { return RunUncertaintyDialog(*this, /*table_mode=*/false); });
  ApplyCalcPlan(plan);
  ApplyEditorEffects();
}

void MainWindow::OnUncertaintyPropagationTable() {
  CloseFlowWindow();
  const CalcPlan plan = kyv::RunUncertaintyPropagationTableCommand(
      DescribeWindows(mdi_, slots_.At(kSlotDiagram)),
      [this] { return RunUncertaintyDialog(*this, /*table_mode=*/true); });
  ApplyCalcPlan(plan);
  ApplyEditorEffects();
}

// Carries out the window work in the order the plan lists it, which decides what ends in front. A
// command builds its plan without touching the windows, so this is where its outcome becomes
// visible. Windows that do not exist are passed over.
void MainWindow::ApplyCalcPlan(const CalcPlan& plan) {
  DocumentWindow* solution = slots_.At(kSlotSolution);
  for (const CalcWindowAction action : plan.Actions) {
    switch (action) {
      case CalcWindowAction::CloseResultWindows:
        if (solution != nullptr) solution->Hide();
        break;
      case CalcWindowAction::CaptionSolution:
        if (solution != nullptr)
          solution->SetCaption(QString::fromLatin1(kSolutionCaption));
        break;
      case CalcWindowAction::CaptionLastIteration:
        if (solution != nullptr)
          solution->SetCaption(
              ToQString(GetMessageText(kMsgLastIterationValues)));
        break;
      case CalcWindowAction::ShowSolutionOrArrays:
        ShowSolutionOrArrays();
        break;
      case CalcWindowAction::CheckShowWindow:
        CheckShowWindow();
        break;
      case CalcWindowAction::CheckHideWindow:
        CheckHideWindow();
        break;
      case CalcWindowAction::RestartUndo:
        equations_form_->RestartUndo();
        break;
      case CalcWindowAction::ReleaseDebug:
        ReleaseDebugWindow();
        break;
      case CalcWindowAction::StoreAndCloseLookup:
        StoreAndCloseLookup();
        break;
      case CalcWindowAction::RestoreLookup:
        RestoreLookup();
        break;
      case CalcWindowAction::RepaintTable:
        if (DocumentWindow* table = slots_.At(kSlotParametric)) table->update();
        break;
      case CalcWindowAction::MakeTraceTable:
        // The Lookup window is brought up only when a trace table was really made.
        if (kyv::MakeTraceTable()) ShowKind(kWinLookup);
        break;
      case CalcWindowAction::ShowTable:
        ShowKind(kWinParametric);
        break;
      case CalcWindowAction::RefreshSolutionHidden:
        // Its contents follow the last run without the window showing.
        if (solution_form_ != nullptr && ResultsCurrent())
          solution_form_->FormActivate();
        break;
      // The windows these act on do not exist yet, or went before.
      case CalcWindowAction::DisposeIntegralTable:
      case CalcWindowAction::CloseArraysTable:
      case CalcWindowAction::RepaintDiagrams:
        // Shared by the three labels above: the Integral and Arrays windows were dealt with before
        // the calculation, so for their actions just this redraw of the diagram remains.
        if (auto* d = dynamic_cast<TDiagramForm*>(slots_.At(kSlotDiagram)))
          d->InvalidateAllWindows();
        break;
      case CalcWindowAction::FrontDiagram:
        if (DocumentWindow* d = slots_.At(kSlotDiagram)) d->BringToFront();
        break;
      case CalcWindowAction::ActivateDiagram:
        if (auto* d = dynamic_cast<TDiagramForm*>(slots_.At(kSlotDiagram)))
          d->FormActivate();
        break;
      case CalcWindowAction::RunAfterCalcMacro:
        RunDocumentMacroLinesInDesktop(*this);
        break;
      case CalcWindowAction::CloseReport:
        if (DocumentWindow* report = slots_.At(kSlotReport)) report->Hide();
        break;
      case CalcWindowAction::ShowReport:
        // FormActivate comes last, after the report is visible and in front.
        if (auto* report = dynamic_cast<TReportForm*>(slots_.At(kSlotReport))) {
          report->Show();
          report->BringToFront();
          report->FormActivate();
        }
        break;
    }
  }
}

void MainWindow::ShowWarningsDialog() {
  // One dialog is made at the first use and used again later, so the connection to finished is
  // made once.
  if (warnings_ == nullptr) {
    warnings_ = new TAddHelpDlg(this);
    // finished is emitted however the dialog is closed. DescribeWindowSlots hands the tick on to
    // the code that decides which windows to show.
    connect(warnings_, &QDialog::finished, this,
            [this] { WarningsClosedTick = G().clock->TickCount(); });
  }
  // Set up anew at each showing, as the warnings may differ from those of the last one.
  static_cast<TAddHelpDlg*>(warnings_.data())->SetupForWarnings();
  warnings_->exec();
}

void MainWindow::DescribeWindowSlots(WindowSlotsRec& rec) {
  // A document with plots has its Plot window, which $SHOWWINDOW may show.
  if (DocumentState().PlotForm && !PlotFormState().PlotList.empty())
    (void)WindowOfKind(kWinPlot);
  // Comes after the Plot window has been made, so that its slot counts as filled too.
  slots_.DescribeFilled(rec);
  // The Warnings slot is left out: it stands for a dialog, not a document window, and is described
  // by the two fields at the end.
  for (int slot = 1; slot < kSlotWarnings; ++slot) {
    const DocumentWindow* form = slots_.At(slot);
    if (form != nullptr && slot == kSlotPlot)
      rec.TabCaptions[slot] = PlotFormState().PlotTabs;
    // The Diagram window's children by their hot areas' names; 0 the main.
    if (form != nullptr && slot == kSlotDiagram) {
      // The empty caption holds index 0 for the main diagram, so the first hot area gets index 1,
      // the number ApplyShowPlan passes to SelectTab.
      rec.TabCaptions[slot].emplace_back();
      for (const auto& area : DiagramFormState().HotAreaList)
        rec.TabCaptions[slot].push_back(area->Name);
    }
    if (form == nullptr || form->Tabs == nullptr) continue;
    for (int i = 0; i < form->Tabs->count(); ++i)
      rec.TabCaptions[slot].push_back(FromQString(form->Tabs->tabText(i)));
  }
  rec.WarningsDialogVisible = warnings_ != nullptr && warnings_->isVisible();
  rec.WarningsClosedTick = WarningsClosedTick;
}

void MainWindow::ApplyShowPlan(const ShowWindowPlan& plan) {
  // The dialog is modal, so the windows of the steps appear after the user has closed it.
  if (plan.ShowWarnings) ShowWarningsDialog();
  for (const ShowWindowStep& step : plan.Steps) {
    DocumentWindow* form = slots_.At(step.Slot);
    if (form == nullptr) continue;
    // Tab 2 here means the child window of the second hot area. The main Diagram window is neither
    // shown nor raised for it.
    if (step.Slot == kSlotDiagram && step.Tab > 0) {
      form->SelectTab(step.Tab);  // the child window alone comes forward
      continue;
    }
    // A negative Tab leaves the window on its present tab. Windows without a tab bar of their own
    // take the number through SelectTab.
    if (step.Tab >= 0 && form->Tabs != nullptr)
      form->Tabs->setCurrentIndex(step.Tab);
    else if (step.Tab >= 0)
      form->SelectTab(step.Tab);
    form->Show();
    form->BringToFront();
  }
}

void MainWindow::ApplyHidePlan(const HideWindowPlan& plan) {
  for (const int slot : plan.Close)
    if (DocumentWindow* form = slots_.At(slot)) form->Hide();
  if (plan.CloseWarnings && warnings_ != nullptr) warnings_->close();
}

// Copies the plot of a tab, counted from 0. The copy takes the plot being shown, so the tab is
// selected for it and the former one is selected again afterwards.
bool MainWindow::CopyPlotTab(int tab) {
  auto* form = dynamic_cast<TPlotForm*>(WindowOfKind(kWinPlot));
  const std::vector<std::string>& tabs = PlotFormState().PlotTabs;
  if (form == nullptr || tab < 0 || tab >= static_cast<int>(tabs.size()))
    return false;
  // -1 when the form has no tab bar; there is then no former tab to go back to.
  const int shown = form->Tabs != nullptr ? form->Tabs->currentIndex() : -1;
  form->SelectTab(tab);
  (void)form->CopyToClip(0, std::string(), kDefaultJpegQuality, -1, -1);
  if (shown >= 0 && shown != tab) form->SelectTab(shown);
  return true;
}

// The member gathers the facts and carries out the plan; the free function of the same name
// decides. It knows the windows solely through the record, so the record must be complete before
// the call.
void MainWindow::CheckShowWindow() {
  WindowSlotsRec rec;
  DescribeWindowSlots(rec);
  const ShowWindowPlan plan = kyv::CheckShowWindow(rec);
  // A tab name with odd quotes is reported, not passed over in silence.
  if (IsError(kErrUnmatchedQuotes)) {
    ShowMessageDlg(GetMessageText(kErrUnmatchedQuotes), 0, /*sound=*/true);
    ClearError();
  }
  ApplyShowPlan(plan);
}

void MainWindow::CheckHideWindow() {
  WindowSlotsRec rec;
  DescribeWindowSlots(rec);
  ApplyHidePlan(kyv::CheckHideWindow(rec));
}

void MainWindow::OnShowEquations() {
  DocumentWindow* form = slots_.At(kSlotEquations);
  if (form == nullptr) return;
  form->Show();
  form->BringToFront();
}

// Unlike ShowSolution, this neither refreshes the contents nor heeds the flag that hides the
// window, since here the user asks for it.
void MainWindow::OnShowSolution() {
  DocumentWindow* form = slots_.At(kSlotSolution);
  if (form == nullptr) return;
  form->Show();
  form->BringToFront();
}

// Called through the forms' BeforeFloat, so that one window at a time floats, and again at exit.
void MainWindow::DockAllWindows() {
  slots_.ForEachDocumentWindow([](int, DocumentWindow& form) { form.Dock(); });
}

void MainWindow::OnExit() {
  // CanClear may ask the user about unsaved work. It runs before anything is changed, so a refused
  // exit leaves windows, preferences and the auto-save file as they were.
  const ExitRec exit = DecideExit(CanClear(), SettingsWritable);
  if (exit.Outcome != ExitOutcome::Close) return;
  DockAllWindows();
  // Must be set before close() below: closeEvent takes a cleared flag to mean that the exit has
  // not been agreed and would run OnExit again.
  did_menu_exit_ = true;
  DeleteAutoSaveFile();
  if (exit.StorePreferences) StorePreferences(G().PreferencesFileName);
  slots_.ForEachDocumentWindow([](int, DocumentWindow& form) {
    if (form.IsVisible) form.Hide();
  });
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing by the title bar arrives here without the menu command, so OnExit runs now. If the
  // flag is still down afterwards, the exit was refused and the window stays open.
  if (!did_menu_exit_) OnExit();
  if (!did_menu_exit_) {
    event->ignore();
    return;
  }
  FinishExit();
  event->accept();
}

// Writes the placement file once, as the window goes.
void MainWindow::FinishExit() {
  // Without an agreed exit nothing is stored. destroyed_ is set at once, so the destructor's call
  // after closeEvent's does not write a second time.
  if (destroyed_ || !did_menu_exit_) return;
  destroyed_ = true;
  // A distributable program leaves the user's settings as they were.
  if (!DistributableProgram()) SaveDefaultUnits();
  (void)StorePlacementAtExit(CurrentPlacement(), SettingsWritable, MacroRuns(),
                             StartHidden);
  if (AfterExit) AfterExit();
}

PlacementRec MainWindow::CurrentPlacement() const {
  PlacementRec p;
  if (isMaximized()) {
    p.WindowState = kPlacementMaximized;
  } else if (isMinimized()) {
    p.WindowState = kPlacementMinimized;
  }
  // Position comes from the outer frame, size from the area inside it. ApplyPlacement needs just
  // this pair, because move() sets the frame's corner and resize() the inner size; mixing them
  // would make the window creep or grow with each run.
  const QRect frame = frameGeometry();
  p.Left = frame.x();
  p.Top = frame.y();
  p.Width = width();
  p.Height = height();
  return p;
}

void MainWindow::ApplyPlacement(const PlacementRec& placement) {
  const QScreen* screen =
      QGuiApplication::screenAt(QPoint(placement.Left, placement.Top));
  // The stored corner may lie on a monitor that is no longer connected; the primary screen then
  // sets the bounds.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect g = screen->geometry();
  int client_height = 0;
  const PlacementRec p = ClampPlacement(
      placement, {g.x(), g.y(), g.width(), g.height()}, client_height);
  move(p.Left, p.Top);
  // ClampPlacement may hand back a client height of its own; 0 means there is none and the
  // placement's height holds.
  resize(p.Width, client_height > 0 ? client_height : p.Height);
  // Comes after move and resize, so that restoring the window returns it to that geometry. A
  // window stored as minimised opens at its normal size.
  if (p.WindowState == kPlacementMaximized) showMaximized();
}

// ---------------------------------------------------------------------
// Calculation commands

void MainWindow::OnCheckFormat() {
  if (DocumentWindow* solution = slots_.At(kSlotSolution)) solution->Hide();
  CloseFlowWindow();
  (void)kyv::RunCheckFormatCommand();
  ApplyEditorEffects();
}

void MainWindow::CheckUnitsClick() {
  if (!kyv::CheckUnitsClick()) return;
  OpenDebugWindow(DebugMode::ChkUnits, nullptr);
}

// The block matters to the Constrained mode; the other callers pass null. It can be null there as
// well, when the block was replaced before the effect was applied.
void MainWindow::OpenDebugWindow(DebugMode mode, BlockRec* inspected) {
  auto* debug = static_cast<TDebugForm*>(WindowOfKind(kWinDebug));
  if (debug != nullptr) debug->Open(mode, inspected);
}

// Finds the Debug window without making one, as WindowOfKind would. The entry can outlast the
// window with a null pointer in it, so both cases are tested.
TDebugForm* MainWindow::DebugWindow() const {
  const auto made = made_.find(kWinDebug);
  if (made == made_.end() || made->second == nullptr) return nullptr;
  return static_cast<TDebugForm*>(made->second.data());
}

void MainWindow::ReleaseDebugWindow() {
  TDebugForm* debug = DebugWindow();
  made_.erase(kWinDebug);
  // The slot is filled only while the window exists: the next opener
  // makes a new one instead of reaching the one being freed.
  slots_.Fill(kWinDebug, nullptr);
  if (debug == nullptr) return;
  // The window may be the one whose Solve button started this.
  debug->Hide();
  // Deletion waits for the event loop, so a button handler of this window that is still running
  // can return first. The form goes with its sub-window.
  debug->SubWindow()->deleteLater();
}

// Keeps one window for each kind of table: made at the first report, brought up to date at each
// Made or Changed, freed at Disposed. A kind whose tag is 0 has no window and is ignored.
void MainWindow::TableWindowChanged(std::int32_t kind, TableWindowEvent event) {
  const int tag = TableKindTag(kind);
  if (tag == 0) return;
  auto* form = static_cast<TTableForm*>(slots_.At(tag));
  switch (event) {
    case TableWindowEvent::Made:
    case TableWindowEvent::Changed:
      if (form == nullptr) {
        form = new TTableForm(mdi_, kind);  // owned by the area
        form->BeforeFloat = [this] { DockAllWindows(); };
        form->SaveTable = [this](std::int32_t table_kind,
                                 const std::string& title) {
          (void)SaveTableFromTabInfo(this, table_kind, title);
        };
        form->SelectionPrinter = [this] { return &Printer(); };
        form->SolveTableCommand = [this] { OnSolveTable(); };
        form->AlterValues = [this, form](std::int32_t col) {
          AlterColumnValues(*this, *form, col);
        };
        form->TableCommand = [this, kind, form](const std::string& caption) {
          // Printing the selection needs the window itself, so it is handled here. Other captions
          // go to TableColumnCommand, and the window is synced only when that answers true.
          if (caption == "Print Selection") {
            form->PrintSelectedCells();
            return;
          }
          if (TableColumnCommand(*this, kind, caption)) form->Sync();
        };
        form->SolveRuns = [this](const TableRunRange& runs) {
          // The Formatted window is hidden before the runs start.
          if (DocumentWindow* formatted = slots_.At(kSlotFormatted))
            formatted->Hide();
          ApplyCalcPlan(kyv::RunTableRangeCommand(runs));
        };
        // Three quarters of the work area wide; its first Show puts it at
        // the next cascade step, inside the work area.
        const QSize client = mdi_->viewport()->size();
        form->SubWindow()->resize(client.width() * 3 / 4, client.height());
        // Each calculation makes the Integral table anew. The place noted by FreeIntegralWindow
        // lets the new window stand where the old one did, instead of at the next cascade step.
        if (kind == kIntegralKind && integral_place_.isValid()) {
          form->SubWindow()->setGeometry(integral_place_);
          form->Placed = true;
        }
        slots_.Fill(tag, form);
        made_[tag] = form;
      }
      form->SyncNowAndLater();
      return;
    case TableWindowEvent::Disposed:
      made_.erase(tag);
      // The slot is emptied before the deletion, which happens later: until then a lookup would
      // still find the old form, and a Made event has to build a new one.
      slots_.Fill(tag, nullptr);
      if (form == nullptr) return;
      form->Hide();
      form->SubWindow()->deleteLater();
      return;
  }
}

// Notes where the Integral window stands and frees it with its tables.
void MainWindow::FreeIntegralWindow() {
  // Read first, because DisposeAll takes the window away along with its tables.
  if (const DocumentWindow* integral = slots_.At(kSlotIntegral))
    integral_place_ = integral->SubWindow()->geometry();
  DisposeAll(kIntegralKind);
}

// The Lookup window is stored and closed while the equations are solved.
void MainWindow::StoreAndCloseLookup() {
  TableFormRec* form = TableForms()[kLookupKind].get();
  DocumentWindow* window = slots_.At(kSlotLookup);
  // Remembered for RestoreLookup, so a Lookup window that was closed before the calculation stays
  // closed after it.
  lookup_was_shown_ = window != nullptr && window->IsVisible;
  // The number counts from 1, and 0 means there was no Lookup table. RestoreLookup turns 3 into
  // tab 2 and leaves the tabs alone at 0.
  lookup_table_id_ = form != nullptr ? form->MultipleTableID() : 0;
  if (form != nullptr) MultipleTableRefresh(*form);
  if (window != nullptr) window->Hide();
}

// ... and opened again on the same table afterwards.
void MainWindow::RestoreLookup() {
  TableFormRec* form = TableForms()[kLookupKind].get();
  if (form == nullptr) return;
  if (lookup_table_id_ > 0) SwitchTableTab(*form, lookup_table_id_ - 1);
  auto* window = static_cast<TTableForm*>(slots_.At(kSlotLookup));
  if (window == nullptr) return;
  // Synced after the switch of tables and before Show, so the window opens on the table chosen
  // again.
  window->Sync();
  if (lookup_was_shown_) window->Show();
}

void MainWindow::ConnectDebugForm(TDebugForm& debug) {
  debug.JumpToLine = [this](std::int32_t line, const std::string& name) {
    SelectNameInLine(line, name);
  };
  debug.ShowVariableInfo = [this](const DebugClick& click) {
    ShowVariableInfoAt(*this, click.block, click.name, click.at_lower);
  };
  debug.JumpToEquation = [this](const EquationRec& eqn) {
    // An effect queued by the jump would otherwise wait in the global list until the next command,
    // so it is applied at once.
    JumpToEquation(&eqn);
    ApplyEditorEffects();
  };
  debug.SetVariableUnits = [this](BlockRec& block,
                                  std::vector<std::int32_t> rows) {
    ShowVariableUnitsDialog(*this, block, std::move(rows));
  };
  debug.Closed = [this](QRect place) { debug_place_ = place; };
  // The Solution window, whose Check Units button may have opened it.
  debug.UnitCheckClosed = [this] {
    DocumentWindow* solution = slots_.At(kSlotSolution);
    if (solution != nullptr && solution->IsVisible) solution->BringToFront();
  };
  debug.ShowComputationalFlow = [this] { ShowKind(kWinCompFlow); };
  debug.ShowFormattedEqn = [this](EquationRec* eqn, std::int32_t func_no,
                                  BlockRec* block, QRect place) {
    if (auto* form = dynamic_cast<FormattedEquationsWindow*>(
          WindowOfKind(kWinFormatted)))
      form->OpenUnitCheckView(eqn, func_no, block, place);
  };
  // The calculation started below may release the Debug window, and the reference would then
  // dangle. The QPointer turns null instead and is tested before the window is used again.
  QPointer<TDebugForm> form(&debug);
  debug.SolveToBadBlock = [this, form](std::int32_t bad_block) {
    (void)DebugSolveClick(bad_block);
    ApplyEditorEffects();
    // The flow and residual views are built again from the new values.
    for (const int slot : {kSlotComputationalFlow, kSlotResiduals}) {
      DocumentWindow* view = slots_.At(slot);
      if (view == nullptr || !view->IsVisible) continue;
      view->Hide();
      view->Show();
      view->BringToFront();
    }
    if (form == nullptr) return;
    form->BringToFront();
    form->Canvas()->update();
  };
}

// Selects the whole line first, then narrows the selection to the first place the name stands in
// it. When the name is empty or not found, the whole line remains selected.
void MainWindow::SelectNameInLine(std::int32_t line, const std::string& name) {
  SelectEquationLine(line);
  if (name.empty() || equations_form_ == nullptr) return;
  TOwnerDrawMemo* editor = equations_form_->Editor;
  const QTextBlock block = editor->document()->findBlockByNumber(line - 1);
  // Finds the name as a whole word in either case: T1 matches t1 but not the start of T12. The
  // name is escaped so that none of its characters acts as a pattern.
  const QRegularExpression word(
      QStringLiteral("\\b%1\\b")
          .arg(QRegularExpression::escape(ToQString(name))),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch found = word.match(block.text());
  if (!found.hasMatch()) return;
  QTextCursor cursor(block);
  // The match counts from the start of the line and the cursor from the start of the text, hence
  // the sum: a match at 4 in a line that begins at 100 starts at 104. KeepAnchor turns the second
  // move into a selection.
  cursor.setPosition(block.position() + found.capturedStart());
  cursor.setPosition(block.position() + found.capturedEnd(),
                     QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);
}

void MainWindow::SelectEquationLine(std::int32_t line) {
  if (equations_form_ == nullptr) return;
  TOwnerDrawMemo* editor = equations_form_->Editor;
  const QTextBlock block = editor->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  equations_form_->Show();
  equations_form_->BringToFront();
  // The line without its line break.
  editor->myScrollTo(block.position(), block.position() + block.length() - 1,
                     line);
}

void MainWindow::OnUpdateGuesses() { (void)kyv::RunUpdateGuessesCommand(); }
void MainWindow::OnResetGuesses() { (void)kyv::RunResetGuessesCommand(); }
void MainWindow::OnResetLimits() { (void)kyv::RunResetLimitsCommand(); }

// ---------------------------------------------------------------------
// Document commands

void MainWindow::setCaption(const std::string& file_name) {
  const QString caption = ToQString(MainWindowCaption(file_name));
  if (caption != windowTitle()) setWindowTitle(caption);
}

void MainWindow::SetApplicationTitle(const QString& title) {
  application_title_ = title;
}

bool MainWindow::HasActiveDialog() const {
  return QApplication::activeModalWidget() != nullptr;
}

// The editor takes the model's text as the unchanged document.
void MainWindow::ShowEquationsText() {
  SetEquationsText(G().EquationsText.Text);
  DocumentWindow* equations = slots_.At(kSlotEquations);
  if (equations == nullptr) return;
  equations->Show();
  equations->BringToFront();
}

void MainWindow::OnNew() {
  if (RefuseWhileBusy()) return;
  // Asked after the busy test, so the user is not questioned about saving for a command that is
  // going to be refused.
  if (!CanClear()) return;
  NewDocument();
  // The user's consent to a partial save belongs to the document being left; the next one must ask
  // again.
  partial_save_agreed_.clear();
  HideResultWindows();
  ShowEquationsText();
  editor_->setFocus();
  SetApplicationTitle(QString::fromLatin1(kNewDocumentTitle));
  setCaption(G().DocumentFileName);
  editor_->SetStatusBar();
}

// The compile and the unit-check mark that follow an open.
void MainWindow::AfterOpen(bool ctrl_held) {
  Globals& g = G();
  // Nothing the previous document found stays on show.
  HideResultWindows();
  ShowEquationsText();
  FixFileNameList();
  setCaption(g.DocumentFileName);
  SetApplicationTitle(ToQString(DocumentShortNameOf(g.DocumentFileName)));
  // With Ctrl held the document opens without the compile and without the unit-check mark; the
  // windows are still placed and the queued effects applied.
  if (!ctrl_held) {
    ClearError(g);
    // A stop request passes over the compile alone; the unit-check step below still runs.
    if (!g.services->StopRequested()) {
      (void)CompileIfChanged(/*update_residuals=*/true,
                             /*for_information=*/true);
    }
    // On a true answer the editor must load the model's text again. The compile has just been
    // made, and the second call keeps it valid for the reloaded text.
    if (FixNoUnitCheckInfo()) {
      equations_form_->LoadDocumentText();
      KeepCompileOfReloadedText();
    }
  }
  ApplyReopenPlan();
  editor_->SetStatusBar();
  // After the windows are placed: an error of the compile selects its
  // statement and brings the Equations window forward.
  ApplyEditorEffects();
}

// Does not ask whether the present document may be given up: OnOpen and OpenFileItem do so before
// they call. When the file cannot be read it returns false before the windows, caption or working
// folder are touched here.
bool MainWindow::OpenFileName(const std::string& file_name, bool ctrl_held) {
  if (!ReadaFile(file_name)) return false;
  partial_save_agreed_.clear();
  const std::filesystem::path folder =
      std::filesystem::path(file_name).parent_path();
  // A bare file name has no parent path; the working folder then stays as it was.
  if (!folder.empty()) G().WorkingFolder = folder;
  AfterOpen(ctrl_held);
  return true;
}

void MainWindow::OnOpen() {
  Globals& g = G();
  if (RefuseWhileBusy()) return;
  if (!CanClear()) return;
  StartFileCommand();
  FileOpenRequest request;
  request.title = "Open KYV File";
  request.filters = kOpenDocumentFilters;
  request.default_extension = "KYV";
  if (!g.PreferredFolders.empty()) request.file_name = g.PreferredFolders[0];
  const std::filesystem::path chosen = g.services->ChooseFileToOpen(request);
  // An empty path means the dialog was cancelled, and the present document stays.
  if (chosen.empty()) return;
  AddSearchDir(chosen.parent_path().string());
  (void)OpenFileName(chosen.string());
}

void MainWindow::OpenFileItem(int index) {
  Globals& g = G();
  if (index < 0 || index >= static_cast<int>(g.RecentFiles.size())) return;
  if (DistributableProgram()) {
    // Entries count from 1 and the list from 0: the item with index 0 opens entry 1.
    OpenDistributableDocument(index + 1);
    return;
  }
  if (!CanClear()) return;
  StartFileCommand();
  // A copy, not a reference: the erase below takes the element out of the list while the name is
  // still needed.
  const std::string name = g.RecentFiles[static_cast<std::size_t>(index)];
  std::filesystem::path found;
  if (!LocateFile(name, found)) {
    ShowMessageDlg(MessageWithArgs(kMsgFileNoLongerExists, name), 4,
                   /*sound=*/true);
    // The lost file leaves the list, and the menu is rebuilt to match, since its items carry
    // positions in that list.
    std::erase(g.RecentFiles, name);
    FixFileNameList();
    return;
  }
  (void)OpenFileName(name);
}

// Rebuilds the changing end of the File menu: everything after the first fixed_file_items_ actions
// is removed, then the list is added again. It must run after each change of RecentFiles, because
// the items hold indices into it.
void MainWindow::FixFileNameList() {
  if (file_menu_ == nullptr) return;
  const QList<QAction*> actions = file_menu_->actions();
  for (qsizetype i = fixed_file_items_; i < actions.size(); ++i) {
    file_menu_->removeAction(actions[i]);
    // Deferred, because the item removed may be the one whose click led here through OpenFileItem.
    actions[i]->deleteLater();
  }
  const std::vector<std::string>& list = G().RecentFiles;
  if (DistributableProgram()) {
    // The program's own documents in their stored order.
    if (list.empty()) return;
    file_menu_->addSeparator();
    int number = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // A lone dash stands for a separator and takes no number. The list A, -, B gives "1. A", a
      // line and "2. B", yet B keeps index 2, its true position in the list.
      if (list[i] == "-") {
        file_menu_->addSeparator();
        continue;
      }
      QAction* item = file_menu_->addAction(QString::number(++number) +
                                            QStringLiteral(". ") +
                                            ToQString(list[i]));
      const int index = static_cast<int>(i);
      item->setData(index);
      connect(item, &QAction::triggered, this,
              [this, index] { OpenFileItem(index); });
    }
    return;
  }
  if (G().FormatInfo.NFileList == 0 || list.empty()) return;
  file_menu_->addSeparator();
  const int count = static_cast<int>(list.size());
  for (int n = 0; n < count; ++n) {
    // Listed from the end of the list back: of three files, index 2 gets the caption number 1 and
    // index 0 the number 3. The index, not the caption number, goes to OpenFileItem.
    const int index = count - n - 1;
    const QString caption = QString::number(n + 1) + QStringLiteral(". ") +
                            ToQString(list[static_cast<std::size_t>(index)]);
    QAction* item = file_menu_->addAction(caption);
    item->setData(index);
    connect(item, &QAction::triggered, this,
            [this, index] { OpenFileItem(index); });
  }
}

void MainWindow::OpenDistributableDocument(std::int32_t index, bool ctrl_held) {
  if (RefuseWhileBusy()) return;
  StartFileCommand();
  (void)OpenDistributableEntry(index);
  ShowDistributableDocument(ctrl_held);
}

void MainWindow::ShowDistributableDocument(bool ctrl_held) {
  partial_save_agreed_.clear();
  // Has to come before the read-only rule, which must hold over the text this loads.
  AfterOpen(ctrl_held);
  // The entry's own rule over its equations, whatever the document says.
  if (EntryPermissions(RunningRecord(), G().DistributableIndex).EquationsReadOnly) {
    G().EquationsText.isReadOnly = true;
    if (equations_form_ != nullptr) equations_form_->MakeReadOnly();
  }
  ApplyDistributableMenus();
  AddStdAloneHelpMenu();
}

// Replaces the items after the fixed ones with those of the entry now open, so repeated calls do
// not pile them up.
void MainWindow::AddStdAloneHelpMenu() {
  if (help_menu_ == nullptr) return;
  const QList<QAction*> actions = help_menu_->actions();
  for (qsizetype i = help_fixed_items_; i < actions.size(); ++i) {
    help_menu_->removeAction(actions[i]);
    actions[i]->deleteLater();
  }
  const StandAloneRec rec = RunningRecord();
  for (const HelpMenuItem& item : StdAloneHelpItems(rec, G().DistributableIndex)) {
    QAction* action = help_menu_->addAction(ToQString(item.Caption));
    if (item.Kind == StdAloneHelpItem::ViewStartup) {
      connect(action, &QAction::triggered, this, [this] { ShowStdAloneStartup(); });
    } else {
      connect(action, &QAction::triggered, this, [this] {
        // Worked out at the click from the record and entry of that moment, not from the copy the
        // menu was built with. An empty path opens nothing.
        const std::filesystem::path file = StdAloneHelpFile(
            RunningRecord(), G().AppendedTextList, G().DistributableIndex);
        if (file.empty()) return;
        TAddHelpDlg help(this);
        help.Request.FileName = file.string();
        help.Request.FuncName =
            RunningRecord().FileName(G().DistributableIndex);
        help.SetupWindow();
        if (!help.isWindowsHLP) help.exec();
      });
    }
  }
}

void MainWindow::ApplyDistributableMenus() {
  if (!DistributableProgram()) return;
  // The states come from a snapshot taken now, after the document is open. Whole menus are
  // switched through their title's action, not item by item.
  const MenuBarState m = MenuBarStates(TakeSnapshot());
  if (calculate_menu_ != nullptr) calculate_menu_->menuAction()->setEnabled(m.Calculate);
  if (tables_menu_ != nullptr) tables_menu_->menuAction()->setEnabled(m.Tables);
  if (plots_menu_ != nullptr) plots_menu_->menuAction()->setEnabled(m.Plots);
}

void MainWindow::ShowStdAloneStartup() {
  const StandAloneRec rec = RunningRecord();
  if (!ShowStartupMessage(rec)) return;
  QImage picture;
  // The loader supplies the bytes and the format's name; the callback decodes them into picture
  // and answers whether that worked. Without a decoded picture no dialog appears.
  const bool loaded = LoadStartupPicture(
      RunningProgramFile(), rec,
      [&picture](const std::vector<std::uint8_t>& bytes, const char* format) {
        return picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()),
                                    format);
      });
  if (!loaded) return;
  TSAStartup dialog(picture, ToQString(RunningProgramFile().filename().string()), this);
  dialog.exec();
}

void MainWindow::OnSave() {
  Globals& g = G();
  if (RefuseWhileBusy()) return;
  // A document without a name goes through Save As, which asks for the consent to a partial save
  // itself.
  if (g.DocumentFileName.empty()) {
    OnSaveAs();
    return;
  }
  if (!AgreeToPartialSave(g.DocumentFileName, partial_save_agreed_)) return;
  // The caret and selection are noted before the save and put back afterwards, so saving does not
  // move the user's place.
  const QTextCursor cursor = editor_->textCursor();
  if (!SaveCheckedDocument(g.DocumentFileName, /*compatible=*/false,
                           /*warn_of_losses=*/false))
    return;
  SetApplicationTitle(ToQString(DocumentShortNameOf(g.DocumentFileName)));
  editor_->setTextCursor(cursor);
  // Cleared only after a successful save: a failed one returns above and leaves the document
  // marked as changed, which is what OnAutoSaveTick looks at.
  editor_->document()->setModified(false);
  g.DocumentVersion = g.ProgramVersion;
}

// Save As once the command may run; `cancelled` when no name was chosen.
bool MainWindow::SaveAs(bool& cancelled) {
  Globals& g = G();
  cancelled = false;
  FileOpenRequest request;
  request.title = "Save KYV File";
  request.filters = kSaveDocumentFilters;
  request.filter_index = SaveFilterOf(g.DocumentFileName, compatible_chosen_);
  request.file_name = g.DocumentFileName;
  if (request.file_name.empty() && !g.PreferredFolders.empty())
    request.file_name = g.PreferredFolders[0];
  // Starts as the filter offered and is changed by the chooser to the one the user picked. That
  // decides both the extension added to the name and whether the compatible form is written.
  int filter = request.filter_index;
  const std::filesystem::path chosen =
      g.services->ChooseFileToSaveAs(request, filter);
  if (chosen.empty()) {
    cancelled = true;
    return false;
  }
  const std::string name = WithFilterExtension(chosen.string(), filter);
  // A refusal counts as cancelling. It comes before the names are changed, so the document keeps
  // the one it had.
  if (!AgreeToPartialSave(name, partial_save_agreed_)) {
    cancelled = true;
    return false;
  }
  compatible_chosen_ = filter == kCompatibleFilter;
  AddSearchDir(chosen.parent_path().string());
  g.DocumentFileName = name;
  g.DocumentShortName = DocumentShortNameOf(name);
  SetApplicationTitle(ToQString(g.DocumentShortName));
  if (!SaveAsDocument(name, compatible_chosen_, /*warn_of_losses=*/false))
    return false;
  if (!compatible_chosen_) g.DocumentVersion = g.ProgramVersion;
  editor_->document()->setModified(false);
  // An export leaves the document under its own kind's name.
  setCaption(g.DocumentFileName);
  // Set a second time because the save may have changed the document's names since the call above.
  SetApplicationTitle(ToQString(g.DocumentShortName));
  save_action_->setText(
      ToQString(GetMessageText(kMsgSavePrefix) + g.DocumentFileName));
  // The list is changed first and the menu rebuilt from it afterwards.
  AddRecentFile(name);
  FixFileNameList();
  return true;
}

void MainWindow::OnSaveAs() {
  if (RefuseWhileBusy()) return;
  bool cancelled = false;
  (void)SaveAs(cancelled);
}

void MainWindow::OnMerge() {
  Globals& g = G();
  if (RefuseWhileBusy()) return;
  StartFileCommand();
  FileOpenRequest request;
  request.title = "Merge KYV file at cursor position";
  request.filters = kOpenDocumentFilters;
  const std::filesystem::path chosen = g.services->ChooseFileToOpen(request);
  if (!chosen.empty()) {
    AddSearchDir(chosen.parent_path().string());
    // Read after the dialog has closed, so the text goes in where the caret stands now.
    const int position = editor_->textCursor().position();
    if (MergeDocument(chosen.string(), position)) {
      equations_form_->LoadDocumentText();
      // Loading the text presents it as an unchanged document, so the mark is set by hand; without
      // it the merged text could be lost unasked.
      editor_->document()->setModified(true);
    }
  }
  MarkChanged(StatusReason::DocumentMerged);
}

void MainWindow::OnAutoSaveTick() {
  const bool modified = editor_->document()->isModified();
  // The step gets the modified flag and whether a modal dialog is open, and does any saving
  // itself. Only a document that needs a name goes on past the switch.
  switch (AutoSaveTick(modified, HasActiveDialog())) {
    case AutoSaveStep::Nothing:
    case AutoSaveStep::Saved:
    case AutoSaveStep::Failed:
      return;
    case AutoSaveStep::AskForName:
      break;
  }
  // Stopped while the user is asked, so that no further tick arrives during the dialogs.
  auto_save_timer_->stop();
  // A document name ends the loop: cancelling Save As leaves it empty and the question comes
  // again. Declining the question ends it too, and the timer then stays stopped.
  while (AskAutoSaveName()) {
    bool cancelled = false;
    (void)SaveAs(cancelled);
    if (!G().DocumentFileName.empty()) {
      const std::int32_t minutes = G().FormatInfo.AutoSaveMinutes;
      // The preference is read again, as it may have changed since the start. At least one minute
      // is used: an interval of 0 would make the timer fire without pause.
      auto_save_timer_->start(std::max(minutes, 1) * kMsPerMinute);
      return;
    }
  }
}

}  // namespace kyv

// MainWindowMenus.cpp - the main window's File, Options, Calculate, Tables
// and Plots menus: their items, opening handlers (run first for a click
// and for a shortcut alike) and the commands that open settings, .PAR
// tables and lookup files. Items that open a dialog of another subsystem
// stay off until that dialog is registered.
#include "app/ui/MainWindow.h"

#include "app/CalculationCommands.h"
#include "app/MenuCommands.h"
#include "app/PurgeUnused.h"
#include "app/TextbookMenus.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/PlotSetupCommand.h"
#include "app/ui/TPreferencesDlg.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "diagram/ui/TDiagramForm.h"
#include "entry/EngineEntry.h"
#include "library/FuncInfoModel.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotList.h"
#include "solution/ui/TSolutionForm.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QToolBar>

#include <algorithm>

namespace kyv {

// Builds five menus of the main window, keeps their items current and carries out the settings,
// printing, textbook and table commands behind them. Items are created once with an object name,
// and the opening handlers look them up by that name to set state and caption from a fresh command
// snapshot. Items that lead to another subsystem carry the number of their dialog as a property,
// and the map dialogs_ holds the function that runs it. Each opening handler ends by switching off
// the items whose dialog has no entry in that map, so this step has to stay last. Commands first
// refuse to run during other work, then open their dialog, and mark the document changed only
// where something was altered.
static QAction* Find(const QObject* owner, const char* name) {
  return owner->findChild<QAction*>(QString::fromLatin1(name));
}

// A name that matches no item is passed over silently, so a misspelt name in an opening handler
// shows up only as an item whose state never changes.
static void Enable(const QObject* owner, const char* name, bool enabled) {
  if (QAction* item = Find(owner, name)) item->setEnabled(enabled);
}

// Enabled state and caption; the caption keeps the item's shortcut text.
static void ApplyItem(const QObject* owner, const char* name,
                      const MenuItemState& state) {
  QAction* item = Find(owner, name);
  if (item == nullptr) return;
  item->setEnabled(state.Enabled);
  // An empty caption means that the item keeps the text it has; only the enabled state is taken
  // over.
  if (state.Caption.empty()) return;
  QString text = ToQString(state.Caption);
  // Qt menu texts hold the shortcut after a tab. With the text "A\tCtrl+T" and the new caption
  // "B", the tab is at 1, mid(1) gives "\tCtrl+T" and the item ends as "B\tCtrl+T".
  const qsizetype tab = item->text().indexOf(QLatin1Char('\t'));
  if (tab >= 0) text += item->text().mid(tab);
  item->setText(text);
}

// True tells the caller to return at once, and the refusal is recorded as error number
// kErrUserStop. It looks at CalcBusy alone; the commands that use RefuseWhileBusy go through a
// separate check.
bool MainWindow::RefuseWhileCalculating() {
  if (!G().CalcBusy) return false;
  SetErrorNumber(kErrUserStop);
  return true;
}

void MainWindow::RegisterMenuDialog(MenuDialog dialog,
                                    std::function<void()> run) {
  // A second registration for the same dialog replaces the first. The function must be callable:
  // OffUntilRegistered looks only for the key, while RunMenuDialog and WithDialogs also test the
  // function. Items notice a registration when their menu's handler next sets their states.
  dialogs_[dialog] = std::move(run);
}

// Common end of the dialog items. Being busy or having no registered function makes it return
// without effect, so a caller cannot tell from here whether a dialog was shown.
void MainWindow::RunMenuDialog(MenuDialog dialog) {
  if (RefuseWhileBusy()) return;
  const auto it = dialogs_.find(dialog);
  if (it != dialogs_.end() && it->second) it->second();
}

void MainWindow::RunDialogItem(MenuDialog dialog, const std::string& item) {
  // Items that share a dialog tell it apart.
  dialog_item_ = item;
  // The name is readable through DialogItemRunning only while this call lasts. A window that stays
  // open after its function returns has to read the name before that, because it is cleared on the
  // next line.
  RunMenuDialog(dialog);
  dialog_item_.clear();
}

// Key of the property that ties an action to its MenuDialog value. OffUntilRegistered leaves an
// item without this property alone in its first pass, so an item made with RouteItem needs it set
// by hand when it depends on a dialog.
static const char kDialogProperty[] = "kyvDialog";

QAction* MainWindow::DialogItem(QMenu* menu, const char* name,
                                const char* caption, const QKeySequence& keys,
                                MenuDialog dialog) {
  // The lambda keeps its own copy of the name as a std::string, so it does not depend on how long
  // the caller's character pointer stays valid.
  QAction* item = RouteItem(menu, name, caption, keys,
                            [this, dialog, item_name = std::string(name)] {
                              RunDialogItem(dialog, item_name);
                            });
  item->setProperty(kDialogProperty, static_cast<int>(dialog));
  return item;
}

// Differs from DialogItem in that a plot must be brought forward first. It calls RunMenuDialog
// directly and not RunDialogItem, so no item name is set for these dialogs.
QAction* MainWindow::PlotDialogItem(QMenu* menu, const char* name,
                                    const char* caption, MenuDialog dialog) {
  QAction* item = RouteItem(menu, name, caption, {}, [this, dialog] {
    // RunMenuDialog makes this check too, but it comes too late here: SelectPlot would already
    // have brought the Plot window forward.
    if (RefuseWhileBusy()) return;
    bool points = false;
    // By SelectPlot's contract 1 means that the shown plot is current and 2 that there is no plot.
    // The dialog runs only for 1; the points flag is required by the call and not used.
    if (SelectPlot(points) != 1) return;
    // Reset before the dialog runs, so that Modify Axes finds axis number 1 whatever an earlier
    // use left there.
    if (dialog == MenuDialog::ModifyAxes) PlotFormState().ModifyAxisNo = 1;
    RunMenuDialog(dialog);
  });
  item->setProperty(kDialogProperty, static_cast<int>(dialog));
  return item;
}

// Here items are only switched off, never on. The handlers therefore set the wanted states first
// and call this afterwards; called earlier, it would be undone by their Enable and ApplyItem
// calls. It goes through the actions of the whole window, not just those of the menu being opened.
void MainWindow::OffUntilRegistered() {
  for (QAction* item : findChildren<QAction*>()) {
    const QVariant dialog = item->property(kDialogProperty);
    // Actions without the property give an invalid QVariant. Testing that first matters, since
    // toInt would turn it into 0 and the action would be taken for the dialog with value 0.
    if (dialog.isValid() &&
        dialogs_.count(static_cast<MenuDialog>(dialog.toInt())) == 0) {
      item->setEnabled(false);
      // README's list of what is not there yet is checked against these.
      item->setProperty("kyvUnbuilt", true);
    }
  }
  // A submenu whose items are all off is off too.
  for (QAction* item : findChildren<QAction*>()) {
    QMenu* sub = item->menu();
    if (sub == nullptr || item == sub->menuAction() ||
        menuBar()->actions().contains(item))
      continue;
    const QList<QAction*> items = sub->actions();
    if (std::none_of(items.begin(), items.end(),
                     [](const QAction* a) { return a->isEnabled(); }))
      item->setEnabled(false);
  }
}

// The printer is made on first use and owned by the window. Later calls return the same object, so
// what Print Setup chose is still there for the next caller.
QPrinter& MainWindow::Printer() {
  if (!printer_) printer_ = std::make_unique<QPrinter>();
  return *printer_;
}

// ---------------------------------------------------------------------
// The menus

void MainWindow::CreateFileMenu() {
  file_menu_ = menuBar()->addMenu(QStringLiteral("&File"));
  file_menu_->setObjectName(QStringLiteral("File1"));
  // The handler is attached twice on purpose: openers_ serves the shortcuts, which reach an item
  // without showing the menu, and aboutToShow serves the menu being opened. With only one of them,
  // the other route would work on old item states.
  openers_[file_menu_] = [this] { PrepareFileMenu(); };
  connect(file_menu_, &QMenu::aboutToShow, this, [this] { PrepareFileMenu(); });
  QMenu* m = file_menu_;
  RouteItem(m, "New1", "&New", QKeySequence::New, [this] { OnNew(); });
  RouteItem(m, "Open1", "&Open...", QKeySequence::Open, [this] { OnOpen(); });
  RouteItem(m, "Merge1", "&Merge...", {}, [this] { OnMerge(); });
  save_action_ =
      RouteItem(m, "Save1", "&Save", QKeySequence::Save, [this] { OnSave(); });
  RouteItem(m, "SaveAs1", "Save &As...", {}, [this] { OnSaveAs(); });
  m->addSeparator();
  DialogItem(m, "Print1", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P),
             MenuDialog::Print);
  // Shares MenuDialog::Print with the item above. The registered function can tell preview from
  // print by DialogItemRunning, which gives "PrintPreview1" here.
  DialogItem(m, "PrintPreview1", "Print Pre&view", {}, MenuDialog::Print);
  RouteItem(m, "PrintSetup1", "Print Setup", {}, [this] { OnPrintSetup(); });
  m->addSeparator();
  DialogItem(m, "LoadLibrary1", "Load &Library...", {},
             MenuDialog::LoadLibrary);
  DialogItem(m, "LoadTextbook1", "Load &Textbook...", {},
             MenuDialog::LoadTextbook);
  // These two are registered by the window itself, so OffUntilRegistered does not switch them off.
  // Going through the registry also gives them the busy check of RunMenuDialog.
  RegisterMenuDialog(MenuDialog::LoadLibrary, [this] { OnLoadLibrary(); });
  RegisterMenuDialog(MenuDialog::LoadTextbook, [this] { OnLoadTextbook(); });
  m->addSeparator();
  // Made with RouteItem because OnMakeDistributable has work to do before the registered builder
  // runs. The property is added by hand so that the item still goes off while no builder is
  // registered.
  RouteItem(m, "StandAlone1", "Make Distributable Program", {},
            [this] { OnMakeDistributable(); })
      ->setProperty(kDialogProperty,
                    static_cast<int>(MenuDialog::MakeDistributable));
  DialogItem(m, "MakeMacro1", "Open or Create Macro File", {},
             MenuDialog::MacroWindow);
  DialogItem(m, "CreateLaTEXreport1", "Create LaTeX/PDF Report", {},
             MenuDialog::LatexReport);
  m->addSeparator();
  RouteItem(m, "Exit1", "E&xit", {}, [this] { OnExit(); });
  // Counted after the last fixed item and before FixFileNameList adds the recent files, which must
  // not be included. Separators count as actions: 14 items with one action each and 4 separators
  // make 18. An item added below this line would be taken for a recent file.
  fixed_file_items_ = static_cast<int>(file_menu_->actions().size());
  FixFileNameList();
}

void MainWindow::CreateOptionsMenu() {
  options_menu_ = menuBar()->addMenu(QStringLiteral("&Options"));
  options_menu_->setObjectName(QStringLiteral("Options1"));
  openers_[options_menu_] = [this] { PrepareOptionsMenu(); };
  connect(options_menu_, &QMenu::aboutToShow, this,
          [this] { PrepareOptionsMenu(); });
  QMenu* m = options_menu_;
  DialogItem(m, "VariableInformation1", "&Variable Info",
             QKeySequence(Qt::Key_F9), MenuDialog::VariableInfo);
  DialogItem(m, "FunctionInfo1", "&Function Info",
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
             MenuDialog::FunctionInfo);
  DialogItem(m, "UnitConversionInfo1", "Unit &Conversion Info", {},
             MenuDialog::UnitConversionInfo);
  DialogItem(m, "Constants1", "Co&nstants", {}, MenuDialog::Constants);
  m->addSeparator();
  RouteItem(m, "UnitSystem1", "&Unit System",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U),
            [this] { OnUnitSystem(); });
  RouteItem(m, "StopCriteria1", "&Stop Criteria",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
            [this] { OnStopCriteria(); });
  DialogItem(m, "DefaultInfo1", "&Default Info", {}, MenuDialog::DefaultInfo);
  RouteItem(m, "PurgeUnused", "Purge Unused Variables", {},
            [this] { PurgeUnusedClick(); });
  m->addSeparator();
  RouteItem(m, "ShowDiagramToolBar", "&Show Diagram Tool Bar",
            QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D), [this] {
              // The front window is checked when the command runs, so the command does nothing
              // unless a window with the Diagram tag is active. FrontWindow may return null.
              DocumentWindow* front = FrontWindow();
              if (front != nullptr && front->Tag() == kWinDiagram)
                front->ToggleToolBar();
            });
  m->addSeparator();
  RouteItem(m, "Preferences1", "&Preferences", {}, [this] { OnPreferences(); });
}

void MainWindow::CreateCalculateMenu() {
  calculate_menu_ = menuBar()->addMenu(QStringLiteral("&Calculate"));
  calculate_menu_->setObjectName(QStringLiteral("Calculate1"));
  openers_[calculate_menu_] = [this] { PrepareCalculateMenu(); };
  connect(calculate_menu_, &QMenu::aboutToShow, this,
          [this] { PrepareCalculateMenu(); });
  QMenu* m = calculate_menu_;
  RouteItem(m, "CheckFormat1", "Check/&Format",
            QKeySequence(Qt::CTRL | Qt::Key_K), [this] { OnCheckFormat(); });
  RouteItem(m, "Solve1", "&Solve", QKeySequence(Qt::Key_F2),
            [this] { OnSolve(); });
  // The table and optimisation commands are dialog items and can go off with their registration,
  // while Check/Format and Solve above call their methods directly and do not depend on the
  // registry.
  DialogItem(m, "SolveTable1", "Solve &Table", QKeySequence(Qt::Key_F3),
             MenuDialog::SolveTable);
  DialogItem(m, "MinMax1", "&Min/Max", QKeySequence(Qt::Key_F4),
             MenuDialog::MinMax);
  DialogItem(m, "MinMaxTable1", "Min/Max T&able", {}, MenuDialog::MinMaxTable);
  DialogItem(m, "UncertaintyPropagation1", "Uncertainty Propagation", {},
             MenuDialog::Uncertainty);
  DialogItem(m, "UncertaintyTable1", "Uncertainty Propagation Table", {},
             MenuDialog::UncertaintyTable);
  m->addSeparator();
  RouteItem(m, "CheckUnits", "Check &Units", {},
            [this] { CheckUnitsClick(); });
  m->addSeparator();
  RouteItem(m, "UpdateGuesses1", "&Update Guesses", {},
            [this] { OnUpdateGuesses(); });
  RouteItem(m, "ResetGuesses1", "Reset &Guesses", {},
            [this] { OnResetGuesses(); });
  RouteItem(m, "ResetLimits1", "Reset &Limits", {},
            [this] { OnResetLimits(); });
}

void MainWindow::CreateTablesMenu() {
  tables_menu_ = menuBar()->addMenu(QStringLiteral("&Tables"));
  tables_menu_->setObjectName(QStringLiteral("Tables1"));
  openers_[tables_menu_] = [this] { PrepareTablesMenu(); };
  connect(tables_menu_, &QMenu::aboutToShow, this,
          [this] { PrepareTablesMenu(); });
  QMenu* m = tables_menu_;
  DialogItem(m, "NewParametricTable1", "&New Parametric Table", {},
             MenuDialog::NewTable);
  DialogItem(m, "AlterValues1", "&Alter Values", {}, MenuDialog::AlterValues);
  RouteItem(m, "RetrieveParametricTable1", "Retrieve Parametic Table", {},
            [this] { OnRetrieveParametricTable(); });
  RouteItem(m, "StoreParametricTable1", "Store Parametric Table", {},
            [this] { OnStoreParametricTable(); });
  DialogItem(m, "InsertDeleteRuns1", "&Insert/Delete Runs", {},
             MenuDialog::InsertRuns);
  // Opens the same dialog as New Parametric Table. The run and delete dialogs are shared in the
  // same way between parametric and lookup items, so the functions behind them need the item name
  // from DialogItemRunning to know which was meant.
  DialogItem(m, "InsertDeleteVars1", "Insert/Delete &Vars", {},
             MenuDialog::NewTable);
  DialogItem(m, "DeleteParametricTable1", "&Delete Parametric Table", {},
             MenuDialog::DeleteTable);
  m->addSeparator();
  DialogItem(m, "NewLookupTable1", "New &Lookup Table", {},
             MenuDialog::NewLookup);
  RouteItem(m, "OpenLookupTable1", "&Open Lookup Table", {},
            [this] { OnOpenLookupTable(); });
  DialogItem(m, "InsertDeleteLookupRows1", "Insert/Delete Lookup Rows", {},
             MenuDialog::InsertRuns);
  DialogItem(m, "InsertDeleteLookupCols1", "Insert/Delete Lookup Cols", {},
             MenuDialog::InsertCols);
  DialogItem(m, "DeleteLookupTable1", "Delete Lookup Table", {},
             MenuDialog::DeleteTable);
  m->addSeparator();
  DialogItem(m, "SaveTable", "Save Table", {}, MenuDialog::SaveTable);
  m->addSeparator();
  DialogItem(m, "LinearRegression1", "Linear Regression", {},
             MenuDialog::LinearRegression);
}

void MainWindow::CreatePlotsMenu() {
  plots_menu_ = menuBar()->addMenu(QStringLiteral("&Plots"));
  plots_menu_->setObjectName(QStringLiteral("Plot1"));
  openers_[plots_menu_] = [this] { PreparePlotsMenu(); };
  connect(plots_menu_, &QMenu::aboutToShow, this,
          [this] { PreparePlotsMenu(); });
  QMenu* m = plots_menu_;
  QMenu* new_plot = m->addMenu(QStringLiteral("&New Plot Window"));
  // The name goes on the submenu's action and not on the menu, because the handlers search for a
  // QAction; PreparePlotsMenu switches the whole submenu through it.
  new_plot->menuAction()->setObjectName(QStringLiteral("NewPlotWindow1"));
  // Its items' states are the Plots menu's.
  connect(new_plot, &QMenu::aboutToShow, this, [this] { PreparePlotsMenu(); });
  DialogItem(new_plot, "XYPlot1", "X-Y Plot",
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X),
             MenuDialog::PlotSetup);
  DialogItem(new_plot, "BarPlot1", "Bar Plot",
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B),
             MenuDialog::PlotSetup);
  DialogItem(new_plot, "ContourPlot1", "X-Y-Z Plot",
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z),
             MenuDialog::ContourSetup);
  // Ctrl+Alt+P is Windows > Plot Thumbnails.
  DialogItem(new_plot, "PolarPlot1", "Polar Plot",
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O),
             MenuDialog::PlotSetup);
  RouteItem(m, "OverlayPlot1", "&Overlay Plot", {},
            [this] {
              // A submenu has no click of its own.
              if (Find(this, "OverlayPlot1")->menu() == nullptr)
                RunDialogItem(MenuDialog::PlotSetup, "OverlayPlot1");
            });
  // RouteItem does not set the property here, so it is added afterwards to make the item follow
  // the registration of the plot setup dialog.
  Find(this, "OverlayPlot1")
      ->setProperty(kDialogProperty, static_cast<int>(MenuDialog::PlotSetup));
  // Belongs to the window and is not added to the Plots menu here. PreparePlotsMenu hangs it on
  // the overlay item when needed; in the meantime its items still exist and can be found by name.
  overlay_menu_ = new QMenu(this);
  connect(overlay_menu_, &QMenu::aboutToShow, this,
          [this] { PreparePlotsMenu(); });
  DialogItem(overlay_menu_, "OverlayXYPlot1", "Overlay X-Y plot", {},
             MenuDialog::PlotSetup);
  DialogItem(overlay_menu_, "ContourPlot2", "Overlay contour", {},
             MenuDialog::ContourSetup);
  PlotDialogItem(m, "ModifyPlot1", "&Modify Plot", MenuDialog::ModifyPlot);
  PlotDialogItem(m, "ModifyAxes1", "Modify A&xes", MenuDialog::ModifyAxes);
  m->addSeparator();
  RouteItem(m, "ShowToolBar1", "Show &Tool Bar",
            QKeySequence(Qt::CTRL | Qt::Key_T), [this] {
              if (RefuseWhileBusy()) return;
              DocumentWindow* front = FrontWindow();
              // This test has to precede SelectPlot, which brings the Plot window forward. The
              // other way round, the shortcut pressed over another window would pull the Plot
              // window in front of it.
              if (front == nullptr || front->Tag() != kWinPlot) return;
              bool points = false;
              if (SelectPlot(points) != 1) return;
              // The change of the tool bar counts as an edit of the plots, so the document is
              // marked. This happens only after each early return has been passed.
              MarkChanged(StatusReason::PlotsEdited);
              front->ToggleToolBar();
            });
  m->addSeparator();
  DialogItem(m, "DeletePlotWindow1", "&Delete Plot Window", {},
             MenuDialog::DeletePlot);
  m->addSeparator();
  DialogItem(m, "PropertyPlot1", "&Property Plot", {},
             MenuDialog::PropertyPlot);
  PlotDialogItem(m, "CurveFit1", "&Curve Fit", MenuDialog::CurveFit);
  QAction* separator = m->addSeparator();
  separator->setObjectName(QStringLiteral("PlotThumbnailsSeparator"));
  // The separator and the thumbnails item start hidden, and PreparePlotsMenu shows both each time
  // it runs to its end.
  separator->setVisible(false);
  QAction* thumbnails = RouteItem(m, "PlotThumbnails1", "Plot Thumbnails", {},
                                  [this] { ShowPlotThumbnails(); });
  thumbnails->setVisible(false);
  thumbnails->setEnabled(false);
}

// ---------------------------------------------------------------------
// Opening handlers

// The snapshot with the dialogs registered so far; a table counts from its
// model, as the table commands work on the model.
static CommandSnapshot WithDialogs(
    CommandSnapshot s, const std::map<MenuDialog, std::function<void()>>& d) {
  // The numeric value of the dialog is its position in s.Dialogs. Entries with an empty function
  // are not counted.
  for (const auto& [dialog, run] : d)
    if (run) s.Dialogs.set(static_cast<std::size_t>(dialog));
  // Both ends of the range are included, and one index serves TableForms and s.Tables, so their
  // kinds must be numbered alike. Exists is only ever raised here: a table that the snapshot
  // already reported stays reported, even without a model. The snapshot came by value, so the
  // caller's object is untouched.
  for (int kind = kTableParametric; kind <= kTableIntegral; ++kind)
    if (TableForms()[static_cast<std::size_t>(kind)])
      s.Tables[kind].Exists = true;
  return s;
}

void MainWindow::PrepareFileMenu() {
  // On refusal the items keep the states of the last run. This handler and the Options one ask
  // only about a calculation; the other three use RefuseWhileBusy.
  if (RefuseWhileCalculating()) return;
  const FileMenuState m = FileMenuStates(WithDialogs(TakeSnapshot(), dialogs_));
  // A mark while the document is unchanged; no empty box while it is not.
  save_action_->setCheckable(m.SaveChecked);
  // Clicking a checkable action toggles it in Qt, so the mark is written again at each opening and
  // not left to the last click. It follows setCheckable because only a checkable action shows a
  // mark.
  save_action_->setChecked(m.SaveChecked);
  ApplyItem(this, "New1", m.New);
  ApplyItem(this, "Open1", m.Open);
  // Merge has no state of its own and follows Open, as Print Preview follows Print below.
  // ApplyItem would write a caption given in the shared state to both items.
  ApplyItem(this, "Merge1", m.Open);
  save_action_->setEnabled(m.Save.Enabled);
  ApplyItem(this, "SaveAs1", m.SaveAs);
  ApplyItem(this, "Print1", m.Print);
  ApplyItem(this, "PrintPreview1", m.Print);
  ApplyItem(this, "StandAlone1", m.MakeDistributable);
  ApplyItem(this, "MakeMacro1", m.MakeMacro);
  ApplyItem(this, "CreateLaTEXreport1", m.LatexReport);
  ApplyItem(this, "LoadLibrary1", m.LoadLibrary);
  ApplyItem(this, "LoadTextbook1", m.LoadTextbook);
  OffUntilRegistered();
}

void MainWindow::PrepareOptionsMenu() {
  if (RefuseWhileCalculating()) return;
  const OptionsMenuState m =
      OptionsMenuStates(WithDialogs(TakeSnapshot(), dialogs_));
  ApplyItem(this, "VariableInformation1", m.VariableInfo);
  ApplyItem(this, "FunctionInfo1", m.FunctionInfo);
  ApplyItem(this, "UnitConversionInfo1", m.UnitConversionInfo);
  ApplyItem(this, "Constants1", m.Constants);
  ApplyItem(this, "UnitSystem1", m.UnitSystem);
  ApplyItem(this, "StopCriteria1", m.StopCriteria);
  ApplyItem(this, "DefaultInfo1", m.DefaultInfo);
  ApplyItem(this, "PurgeUnused", m.Purge);
  ApplyItem(this, "ShowDiagramToolBar", m.DiagramToolBar);
  ApplyItem(this, "Preferences1", m.Preferences);
  OffUntilRegistered();
}

// Sets only the items whose state depends on the snapshot. CheckFormat1 and Solve1 are not
// touched, and MinMax1 is affected only through OffUntilRegistered.
void MainWindow::PrepareCalculateMenu() {
  if (RefuseWhileBusy()) return;
  const CalculateMenuState m =
      CalculateMenuStates(WithDialogs(TakeSnapshot(), dialogs_));
  Enable(this, "CheckUnits", m.CheckUnits);
  Enable(this, "SolveTable1", m.SolveTable);
  Enable(this, "MinMaxTable1", m.MinMaxTable);
  Enable(this, "UncertaintyPropagation1", m.Uncertainty);
  Enable(this, "UncertaintyTable1", m.UncertaintyTable);
  Enable(this, "UpdateGuesses1", m.UpdateGuesses);
  Enable(this, "ResetGuesses1", m.ResetGuesses);
  Enable(this, "ResetLimits1", m.ResetLimits);
  OffUntilRegistered();
}

void MainWindow::PrepareTablesMenu() {
  if (RefuseWhileBusy()) return;
  const CommandSnapshot s = WithDialogs(TakeSnapshot(), dialogs_);
  const TablesMenuState m = TablesMenuStates(s);
  // Only ever switched on here: a menu switched off could not open again.
  if (m.MenuEnabled) tables_menu_->menuAction()->setEnabled(true);
  Enable(this, "NewParametricTable1", m.NewParametric);
  Enable(this, "AlterValues1", m.AlterValues);
  Enable(this, "RetrieveParametricTable1", m.Retrieve);
  Enable(this, "StoreParametricTable1", m.Store);
  Enable(this, "InsertDeleteRuns1", m.InsertDeleteRuns);
  Enable(this, "InsertDeleteVars1", m.InsertDeleteVars);
  Enable(this, "DeleteParametricTable1", m.DeleteParametric);
  Enable(this, "NewLookupTable1", m.NewLookup);
  Enable(this, "OpenLookupTable1", m.OpenLookup);
  Enable(this, "InsertDeleteLookupRows1", m.LookupRows);
  Enable(this, "InsertDeleteLookupCols1", m.LookupCols);
  Enable(this, "DeleteLookupTable1", m.DeleteLookup);
  Enable(this, "SaveTable", m.SaveTable);
  Enable(this, "LinearRegression1", m.LinearRegression);
  // The Calculate menu's table commands follow the same window.
  const CalculateMenuState c = CalculateMenuStates(s);
  // SolveTable1 and MinMaxTable1 are also set by PrepareCalculateMenu. Both handlers take the
  // values from CalculateMenuStates, so the result is the same whichever menu was opened last.
  Enable(this, "SolveTable1", c.SolveTable);
  Enable(this, "MinMaxTable1", c.MinMaxTable);
  OffUntilRegistered();
}

void MainWindow::PreparePlotsMenu() {
  if (RefuseWhileBusy()) return;
  const PlotsMenuState m =
      PlotsMenuStates(WithDialogs(TakeSnapshot(), dialogs_));
  // A table window without tabs has nothing to plot. The items follow,
  // not only their submenu: their shortcuts reach them.
  const bool plot_table = PlotSetupHasTable();
  // Both conditions are needed: the snapshot must allow a new plot and there must be a table to
  // plot from.
  Enable(this, "NewPlotWindow1", m.NewPlot && plot_table);
  for (const char* item : {"XYPlot1", "BarPlot1", "PolarPlot1"})
    Enable(this, item, m.NewPlot && plot_table);
  Enable(this, "OverlayXYPlot1", m.Overlay && plot_table);
  // Its submenu is reached only over a shown contour plot; its item too.
  Enable(this, "ContourPlot2", m.Overlay);
  Enable(this, "PropertyPlot1", m.PropertyPlot);
  QAction* overlay = Find(this, "OverlayPlot1");
  overlay->setEnabled(m.Overlay);
  // With the submenu attached, the item opens it; with nullptr, a click reaches the item's own
  // command, which runs the plot setup dialog. The form can change between openings, so it is set
  // each time.
  overlay->setMenu(m.OverlayKind == OverlayForm::Submenu ? overlay_menu_
                                                         : nullptr);
  Enable(this, "ModifyPlot1", m.Modify);
  Enable(this, "ModifyAxes1", m.ModifyAxes);
  Enable(this, "DeletePlotWindow1", m.DeletePlot);
  Enable(this, "CurveFit1", m.CurveFit);
  // The caption changes with the state of the tool bar, and ApplyItem keeps the shortcut text
  // behind it. The other items here need only Enable.
  ApplyItem(this, "ShowToolBar1", {m.ToolBar, m.ToolBarCaption});
  Find(this, "PlotThumbnailsSeparator")->setVisible(true);
  QAction* thumbnails = Find(this, "PlotThumbnails1");
  thumbnails->setVisible(true);
  thumbnails->setEnabled(m.Thumbnails);
  OffUntilRegistered();
}

// ---------------------------------------------------------------------
// Commands

void MainWindow::OnPrintSetup() {
  if (RefuseWhileBusy()) return;
  QPrinter& printer = Printer();
  if (RunPrintSetup) {
    RunPrintSetup(printer);
  } else {
    QPageSetupDialog dialog(&printer, this);
    dialog.exec();
  }
  // The rest only records the setup as a macro line. It is skipped when no macro recorder is set
  // or the printer is not valid.
  if (!G().MacroMemoAdd || !printer.isValid()) return;
  // Brings the count to at least 1 before it is recorded, on the printer itself, so that printer
  // and macro line agree: 0 becomes 1, while 3 stays 3.
  if (printer.copyCount() <= 1) printer.setCopyCount(1);
  G().MacroMemoAdd(PrintSetupMacroLine(
      FromQString(printer.printerName()),
      printer.pageLayout().orientation() == QPageLayout::Landscape,
      printer.copyCount()));
}

void MainWindow::OnMakeDistributable() {
  if (RefuseWhileBusy()) return;
  const auto builder = dialogs_.find(MenuDialog::MakeDistributable);
  // Tested before anything is disposed of, so that without a builder the compiled equations remain
  // as they were.
  if (builder == dialogs_.end() || !builder->second) return;
  // Disposing first and compiling next makes the builder start from freshly compiled equations.
  // The compile result is not used to stop the command.
  DisposeCompiledEquations(1);
  (void)CompileIfChanged(/*update_residuals=*/false);
  // Asked until it is accepted once; a refusal ends the command and the question comes again next
  // time. Without a RunAgreement function the builder runs unasked.
  if (!agreement_accepted_ && RunAgreement && !RunAgreement()) return;
  builder->second();
  // Set after the builder has returned, and kept in the window only, so a new run of the program
  // asks again.
  agreement_accepted_ = true;
}

// Unit System and Preferences: the tool bar and the recent files follow
// the preferences the dialog may have changed.
void MainWindow::AfterSettingsDialog() {
  // A distributable program has no tool bar, whatever its settings say.
  if (speedbar_ != nullptr)
    speedbar_->setVisible(!G().FormatInfo.HideSpeedbar &&
                          !DistributableProgram());
  // Only the value 0 causes a rebuild here. With any other value the recent-file items stay as
  // they are.
  if (G().FormatInfo.NFileList == 0) FixFileNameList();
  // This method also runs for the start-up preferences, so the editor, the tool bar and the
  // windows in the slots are each tested before use.
  if (editor_ != nullptr) editor_->SetStatusBar();
  // Plot preferences change how the shown plot is drawn.
  if (DocumentWindow* plot = slots_.At(kSlotPlot))
    for (QWidget* part : plot->findChildren<QWidget*>()) part->update();
  // The cast gives null for an empty slot as well as for a window of another type, so one test
  // covers both. A hidden diagram is left alone.
  if (auto* diagram = dynamic_cast<TDiagramForm*>(slots_.At(kSlotDiagram)))
    if (diagram->IsVisible) diagram->InvalidateAllWindows();
}

// Runs the Preferences dialog on `page` around the settings command.
static bool ShowPreferences(MainWindow& main, int page) {
  // A function set in RunPreferences takes the place of the built-in dialog entirely, and its
  // result counts as OK or Cancel.
  if (main.RunPreferences) return main.RunPreferences(page);
  TPreferencesDlg dialog(&main, page);
  return dialog.exec() == QDialog::Accepted;
}

void MainWindow::StartupPreferences() {
  // Unlike the menu commands, this neither opens a settings command nor marks the document
  // changed, and after Cancel nothing is refreshed.
  if (ShowPreferences(*this, kPageUnitSystem)) AfterSettingsDialog();
}

void MainWindow::AddTextBookMenu(const std::filesystem::path& file,
                                 const std::string& caption) {
  RemoveTextBookMenu();
  // Stored before the file is read. If reading fails, the former menu is gone, no new one appears,
  // and TextBookFileName still names the chosen file.
  textbook_file_ = file;
  const std::optional<kyv::TextbookMenu> book = ReadTextbookMenu(file);
  if (!book) return;
  // A caption passed in wins over the one in the file: an empty argument gives the book's caption,
  // any other text is used as it is.
  textbook_menu_ = new QMenu(
      ToQString(caption.empty() ? book->caption : caption), this);
  textbook_menu_->setObjectName("TextbookMenu");
  for (const TextbookMenuItem& item : book->items) {
    if (item.Opens()) {
      // The number is copied for the lambda because item refers into book, which is destroyed when
      // this method returns, long before a click.
      const std::int32_t number = item.number;
      textbook_menu_->addAction(ToQString(item.caption), this,
                                [this, number] { TextBookItemClick(number); });
      continue;
    }
    // An entry that does not open a problem itself becomes a submenu of its sub-items. There is
    // one such level; the sub-items become plain actions without a further test.
    QMenu* sub = textbook_menu_->addMenu(ToQString(item.caption));
    for (const TextbookMenuItem& s : item.sub_items) {
      const std::int32_t number = s.number;
      sub->addAction(ToQString(s.caption), this,
                     [this, number] { TextBookItemClick(number); });
    }
  }
  // Placed just before Help, so the Help menu must have been created before a textbook is added.
  menuBar()->insertMenu(help_menu_->menuAction(), textbook_menu_);
}

void MainWindow::RemoveTextBookMenu() {
  // Without a menu nothing at all happens, the Help items included. textbook_file_ is not cleared
  // by this method.
  if (textbook_menu_ == nullptr) return;
  menuBar()->removeAction(textbook_menu_->menuAction());
  // The deletion waits for the event loop, since the removal may be started from one of this
  // menu's own actions, which must outlive its handler.
  textbook_menu_->deleteLater();
  textbook_menu_ = nullptr;
  RemoveTextbookHelpItems();
}

void MainWindow::OnUnitSystem() {
  if (RefuseWhileCalculating()) return;
  // The hold is taken before the dialog can change anything and is handed to EndSettingsCommand,
  // which gets it on Cancel too, with ok false. A true result from there means that windows
  // showing results have to be hidden.
  const SettingsHold hold = BeginSettingsCommand();
  const bool ok = ShowPreferences(*this, kPageUnitSystem);
  if (ok) MarkChanged(StatusReason::SettingsChanged);
  if (EndSettingsCommand(SettingsCommand::UnitSystem, hold, ok))
    HideResultWindows();
  AfterSettingsDialog();
}

void MainWindow::OnStopCriteria() {
  if (RefuseWhileCalculating()) return;
  const SettingsHold hold = BeginSettingsCommand();
  const bool ok = ShowPreferences(*this, kPageStopCrit);
  // The result is not used: this command hides no result windows and refreshes neither the tool
  // bar nor the recent files.
  EndSettingsCommand(SettingsCommand::StopCriteria, hold, ok);
}

void MainWindow::OnPreferences() {
  if (RefuseWhileCalculating()) return;
  // Held before the dialog, which may change the unit system.
  const SettingsHold hold = BeginSettingsCommand();
  const bool ok = ShowPreferences(*this, kPageOptions);
  if (ok) {
    // The catalogue dialog starts again on the math functions.
    ForgetFuncInfoCatalogue();
    // Reached only after OK, and passes ok as true for that reason. The Solution and table windows
    // are refreshed after result windows may have been hidden; AfterSettingsDialog below runs
    // after Cancel as well.
    if (EndSettingsCommand(SettingsCommand::Preferences, hold, /*ok=*/true))
      HideResultWindows();
    if (solution_form_ != nullptr) solution_form_->ResetDisplay();
    RefreshTableWindows();
  }
  AfterSettingsDialog();
}

void MainWindow::PurgeUnusedClick() {
  if (RefuseWhileCalculating()) return;
  // The qualifier selects the free function; unqualified, the name would mean this method. The
  // document is marked only when the function returns true.
  if (kyv::PurgeUnusedClick()) MarkChanged(StatusReason::VariableInfoChanged);
}

void MainWindow::OnStoreParametricTable() {
  if (RefuseWhileBusy()) return;
  const TableFormRec* form = TableForms()[kParametricKind].get();
  // No parametric table model means nothing to store, so no file dialog appears.
  if (form == nullptr) return;
  const MultipleTableRec* table = CurrentTableOf(*form);
  FileOpenRequest request;
  request.title = "Store Parametric Table in File";
  request.filters = "Parametric table files (*.par)|*.par|";
  request.default_extension = ".PAR";
  // CurrentTableOf can give null, in which case the proposed file name is made from an empty table
  // name.
  request.file_name = ProposedParFileName(table ? table->Name : "");
  const std::filesystem::path file =
      G().services->ChooseFileToSave(request);
  // An empty path stands for a dialog closed without a choice. Storing does not alter the
  // document, so it is not marked changed.
  if (file.empty()) return;
  (void)StoreParametricTable(file.string());
}

void MainWindow::OnRetrieveParametricTable() {
  if (RefuseWhileBusy()) return;
  FileOpenRequest request;
  request.title = "Retrieve Parametric Table from File";
  request.filters = "Parametric table files (*.par)|*.par|";
  request.default_extension = ".PAR";
  const std::filesystem::path file = G().services->ChooseFileToOpen(request);
  if (file.empty()) return;
  ParBoxRec box;
  // A failed read ends here, before the document is marked and the Parametric window is shown.
  if (!RetrieveParametricTable(file.string(), &box)) return;
  MarkChanged(StatusReason::TablesEdited);
  ShowTableWindow(kTableParametric, 0);
}

void MainWindow::OnOpenLookupTable() {
  if (RefuseWhileBusy()) return;
  Globals& g = G();
  if (TableFormRec* form = TableForms()[kLookupKind].get())
    MultipleTableRefresh(*form);
  FileOpenRequest request;
  request.title = "Open Lookup Table";
  // Pairs of caption and pattern separated by bars. A new file type needs both parts, or the pairs
  // after it shift.
  request.filters =
      "Lookup Table files|*.LKT|Text files|*.TXT|Comma Separated Value "
      "files|*.CSV|Data files|*.DAT|Excel files|*.XLSX|All files|*.*|";
  request.default_extension = ".LKT";
  request.filter_index = 1;
  if (!g.SearchFolders.empty()) request.file_name = g.SearchFolders.front();
  std::vector<std::string> files;
  for (const auto& f : g.services->ChooseFilesToOpen(request))
    files.push_back(f.string());
  // Several files may be chosen; an empty list means that none was, and nothing is changed.
  if (files.empty()) return;
  const OpenLookupOutcome outcome = OpenLookupFiles(files);
  // The chosen files go through in one call with one outcome, so a failure skips both the change
  // mark and showing the Lookup window for the whole selection.
  if (outcome.Failed) return;
  MarkChanged(StatusReason::TablesEdited);
  ShowTableWindow(kTableLookup, 0);
}

}  // namespace kyv

// MainWindow.h - the main window: an MDI area holding the document windows by
// slot, the calculation and document commands, the show and hide lists
// after a calculation, the recent-file list, the auto-save timer, the
// placement file and the orderly shut-down; the Edit, Search and Windows
// menus, the tool bar, the idle pass that keeps them current and the
// message hook (MainWindowRouting.cpp); the File, Options, Calculate,
// Tables and Plots menus (MainWindowMenus.cpp). Slot 1 is the Equations
// window, slot 2 the Solution window.
#pragma once

#include "app/CommandSnapshot.h"
#include "app/EditSearchMenus.h"
#include "app/IdleUpdates.h"
#include "app/MainMenus.h"
#include "app/MainWindowPlacement.h"
#include "app/WindowSlotRegistry.h"
#include "app/WindowsMenu.h"
#include "core/dialogs/FindModel.h"
#include "core/dialogs/ReplaceModel.h"
#include "core/ui/TFindDialog.h"
#include "core/ui/TReplaceDialog.h"
#include "editor/ui/TOwnerDrawMemo.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QKeyEvent;
class QMdiArea;
class QMenu;
class QPrinter;
class QTimer;
class QUrl;
class QToolBar;
class QToolButton;

namespace kyv {

class TDebugForm;
class TEquationForm;
struct BlockRec;
struct HideWindowPlan;
struct ShowWindowPlan;
struct WindowSlotsRec;
struct CalcPlan;
struct CalcAnimation;
enum class DebugMode;
enum class TableWindowEvent : std::uint8_t;
class TSolutionForm;
class DocumentWindow;

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // Creates the Equations and Solution windows, hidden, in slots 1 and 2.
  void CreateDocumentWindows();
  // At start: the tool bar, recent files and status bar as the
  // preferences read say.
  void ApplyStartupPreferences() { AfterSettingsDialog(); }
  // The start-up box's Preferences: the dialog on its first tab, then the
  // tool bar and the recent files as it left them.
  void StartupPreferences();
  // The textbook menu of `file`, captioned `caption`, in place of any
  // other; its file becomes TextBookFileName.
  void AddTextBookMenu(const std::filesystem::path& file,
                       const std::string& caption);
  void RemoveTextBookMenu();
  // File > Load Library and Load Textbook; a textbook item's Select
  // Problem dialog and the problem it opens (TextbookMenuCommand.cpp).
  void OnLoadLibrary();
  void OnLoadTextbook();
  void TextBookItemClick(std::int32_t number);
  // Takes the Help items after the fixed ones away (a textbook's, a
  // distributable's).
  void RemoveTextbookHelpItems();
  // The Help for External Libraries submenu from the library help list.
  void RebuildLibraryHelpMenu();
  QMenu* TextbookMenu() const { return textbook_menu_; }
  QMenu* HelpMenu() const { return help_menu_; }
  int HelpFixedItems() const { return help_fixed_items_; }
  // File menu items before the recent files or a distributable's documents.
  int FixedFileItems() const { return fixed_file_items_; }
  const std::filesystem::path& TextBookFileName() const {
    return textbook_file_;
  }

  WindowSlotRegistry<DocumentWindow>& WindowSlots() { return slots_; }
  QMdiArea* MdiArea() const { return mdi_; }
  TOwnerDrawMemo* EquationsEditor() const { return editor_; }
  TEquationForm* EquationsForm() const { return equations_form_; }
  TSolutionForm* SolutionForm() const { return solution_form_; }

  // Sizes the Equations window to the client area less room for the
  // scroll bars.
  void FitEquationsWindow();
  // Puts `text` (Windows-1252) into the Equations window as an unchanged
  // document.
  void SetEquationsText(const std::string& text);
  // Compiles the equations when they are not compiled yet.
  void CompileOnOpen();
  // Carries out, once, what the last compile and error reports asked of
  // the windows (G().EditorEffects): editor colours, the statement in
  // error selected, windows brought forward.
  void ApplyEditorEffects();

  // Calculate > Solve (F2).
  void OnSolve();
  // Solve as the Diagram's animation bar runs it.
  void SolveAnimated(const CalcAnimation& animation);
  // Calculate > Solve Table (F3): the Solve Table dialog solves the
  // Parametric tables it is given.
  void OnSolveTable();
  // Calculate > Min/Max (F4): the compile opens the Min/Max dialog and
  // optimises. Min/Max Table: the dialog, then each run optimised.
  void OnMinMax();
  void OnMinMaxTable();
  void OnUncertaintyPropagation();
  void OnUncertaintyPropagationTable();
  // Calculate > Check/Format, Check Units, Update Guesses, Reset Guesses
  // and Reset Limits.
  void OnCheckFormat();
  // Check Units: the Debug window's unit-check page.
  void CheckUnitsClick();
  // Selects line `line` (from 1) of the Equations window and shows it.
  void SelectEquationLine(std::int32_t line);
  // The same, selecting the whole word `name` within that line when there.
  void SelectNameInLine(std::int32_t line, const std::string& name);
  // The Debug window, made on first use, in `mode` for `inspected` (the
  // main program when null), in front.
  void OpenDebugWindow(DebugMode mode, BlockRec* inspected);
  // The Debug window when one exists.
  TDebugForm* DebugWindow() const;
  // Frees the Debug window (its slot empties).
  void ReleaseDebugWindow();
  // The table window of a kind (1..4) was made, changed or freed.
  void TableWindowChanged(std::int32_t kind, TableWindowEvent event);
  void StoreAndCloseLookup();
  void RestoreLookup();
  // Shows the window of a kind (made on first use) in front.
  void ShowKind(int kind);
  // The Formatted Equations window from the Windows menu or tool bar.
  void ShowFormatted();
  void FreeIntegralWindow();
  // The Arrays window on the tab named `caption` (or "caption\1"), in
  // front; nothing when no tab has that name.
  void ShowArraysTab(const std::string& caption);
  void OnUpdateGuesses();
  void OnResetGuesses();
  void OnResetLimits();

  // File > New, Open, Save, Save As and Merge.
  void OnNew();
  void OnOpen();
  void OnSave();
  void OnSaveAs();
  void OnMerge();
  // Reads `file_name` with the compile and the unit-check mark that follow
  // an open; false when it could not be read. Ctrl held skips the compile.
  bool OpenFileName(const std::string& file_name, bool ctrl_held = false);
  // The recent-file item for entry `index` of RecentFiles.
  void OpenFileItem(int index);
  // Rebuilds the recent-file items of the File menu.
  void FixFileNameList();
  // A distributable program: opens entry `index` (1-based) of its own
  // documents, with the compile unless `ctrl_held`.
  void OpenDistributableDocument(std::int32_t index, bool ctrl_held = false);
  // The distributable entry just read: compiled unless Ctrl is held, with
  // the entry's rules over its equations, menus and Help items.
  void ShowDistributableDocument(bool ctrl_held);
  // A distributable program: the Help menu's own items after the
  // items it starts with, the menus its entry switches off.
  void AddStdAloneHelpMenu();
  void ApplyDistributableMenus();
  // The start-up message or picture of a distributable program.
  void ShowStdAloneStartup();
  QMenu* FileMenu() const { return file_menu_; }
  QAction* SaveAction() const { return save_action_; }
  // The caption for the document `file_name`.
  void setCaption(const std::string& file_name);
  // The title the task bar shows for the document.
  const QString& ApplicationTitle() const { return application_title_; }

  // One tick of the auto-save timer; `dialog_active` says whether a modal
  // dialog is open (the program's own modal widget by default).
  void OnAutoSaveTick();
  QTimer* AutoSaveTimer() const { return auto_save_timer_; }
  // Asks for a name for an untitled document before it can be
  // auto-saved; true for "Save File As...", false for "Disable Autosave".
  // The auto-save dialog by default.
  std::function<bool()> AskAutoSaveName;
  // The show and hide lists of the last calculation.
  void CheckShowWindow();
  void CheckHideWindow();
  // What the windows hold, as the show and hide plans are decided on, and
  // a plan carried out.
  void DescribeWindowSlots(WindowSlotsRec& rec);
  void ApplyShowPlan(const ShowWindowPlan& plan);
  void ApplyHidePlan(const HideWindowPlan& plan);
  // Plot tab `tab` (0-based) copied to the clipboard as a picture; the
  // tab shown before is shown again. False without such a tab.
  bool CopyPlotTab(int tab);
  // Hides the windows that show results of a solution.
  void HideResultWindows();
  // Windows > Equations and Windows > Solution.
  void OnShowEquations();
  void OnShowSolution();
  // Docks every floating window of slots 1 to 12.
  void DockAllWindows();

  // File > Exit and the common shut-down path.
  void OnExit();
  bool DidMenuExit() const { return did_menu_exit_; }

  // Applies a read KYV.ini placement, clamped to the screen that holds it.
  void ApplyPlacement(const PlacementRec& placement);
  PlacementRec CurrentPlacement() const;

  // The save question before the document is given up: true when the
  // user saved, discarded or had nothing to save.
  std::function<bool()> CanClear;
  // Runs once the window has closed for good at the end of Exit.
  std::function<void()> AfterExit;
  // Whether the settings folder may be written.
  bool SettingsWritable = true;
  bool StartHidden = false;

  // The warnings dialog of slot 15 and when it last closed.
  QDialog* WarningsDialog() const { return warnings_; }
  std::uint32_t WarningsClosedTick = 0;

  // --- Command routing (MainWindowRouting.cpp) ---
  // The menus' opening handlers; a shortcut runs its menu's handler
  // before the item.
  void PrepareEditMenu();
  void PrepareSearchMenu();
  void PrepareWindowsMenu();
  QMenu* EditMenu() const { return edit_menu_; }
  QMenu* SearchMenu() const { return search_menu_; }
  QMenu* WindowsMenu() const { return windows_menu_; }
  QToolBar* Speedbar() const { return speedbar_; }
  // An Edit command, on the calculator, a dialog's field or the front
  // window.
  void EditCommandClick(EditCommand command);
  void OnFind();
  void OnReplace();
  void OnFindNext();
  // The highlight button pressed with `button`.
  void OnHiliteButtonPressed(Qt::MouseButton button);
  // Windows menu commands.
  void ShowSolutionWindow(int tag);
  void ShowTableWindow(int table_kind, int tag);
  void ShowPlotWindow(int tag);
  void ShowPlotThumbnails();
  void ShowDiagramWindow(int tag);
  void OnShowWarnings();
  void OnTile();
  void OnCascade();
  // The Plot Window button: a click (Ctrl held or not) or a right press.
  void PlotWindowButtonClick(bool ctrl_held);
  void PlotWindowButtonRightDown();
  // Brings the Plot window forward for a plot command: 1 with the shown
  // plot current (`is3DPointsPlot` whether it holds 3-D points), 2 when
  // there is no plot (the current plot number then 0).
  int SelectPlot(bool& is3DPointsPlot);
  // Runs `dialog` as the item or button named `item` opens it.
  void RunDialogItem(MenuDialog dialog, const std::string& item);
  // The Plot window, when it exists, shows the plot model again.
  void RefreshPlotWindow();

  // The window the commands act on: the active document window, or null.
  DocumentWindow* FrontWindow() const;
  // What the menus and tool bar read now.
  CommandSnapshot TakeSnapshot() const;
  // One idle pass: the front window, tool-bar buttons and caption.
  void Idle();
  // While a macro runs: the menus but the Windows menu and the tool bar's
  // command buttons off (their shortcuts with them); `hold` false gives
  // back what was on.
  void HoldCommandsForMacroRun(bool hold);
  // Set to run Exit at the next message.
  bool TerminateRequested = false;
  // Tick of the last key release over the Diagram window.
  std::uint32_t DiagramKeyUpTime = 0;
  // Help request: the contents for `data` below 1, else help context
  // `data`; the platform's own help is skipped.
  bool DoVistaHelp(int command, int data, bool& call_help);
  // Help > Help Index: the help viewer at its contents.
  void OnHelpIndex();
  // F1 over the document windows: the help page of the window in front.
  void HelpKeyPressed();
  // Shows a help page (a file of the help folder with its place) in the
  // help viewer, made on first use.
  bool ShowHelpPage(const QUrl& url);

  // Makes the window of `kind` on first use (Formatted Equations, Diagram,
  // Report, calculator, Plot Thumbnails ...); until a kind has a maker or a
  // window in its slot, its items and buttons stay off.
  void RegisterWindowMaker(int kind,
                           std::function<DocumentWindow*(QMdiArea*)> make);
  // The window of `kind`, made by its maker on first use; null when none.
  DocumentWindow* WindowOfKind(int kind);
  // Shows the Find dialog for a window kind (TFindDialog over the window's
  // search target by default); while null, Find stays off.
  std::function<void(int window_tag)> ShowFindDialog;
  // The colour dialog of the highlight button: the chosen colour
  // (0x00BBGGRR) or nullopt on Cancel.
  std::function<std::optional<std::int32_t>(std::int32_t)> ChooseColour;
  // The find-and-replace state kept between uses, and its dialog.
  ReplaceModel& ReplaceState() { return replace_; }
  TReplaceDialog* ReplaceDialog() const { return replace_dialog_; }
  // The Find dialog's state kept between uses (its text is the one above),
  // and the dialog once made.
  FindModel& FindState() { return find_; }
  TFindDialog* FindDialog() const { return find_dialog_; }
  SearchCommand LastSearch() const { return last_search_; }

  // --- File, Options, Calculate, Tables and Plots (MainMenus.cpp) ---
  // The menus' opening handlers.
  void PrepareFileMenu();
  void PrepareOptionsMenu();
  void PrepareCalculateMenu();
  void PrepareTablesMenu();
  void PreparePlotsMenu();
  QMenu* OptionsMenu() const { return options_menu_; }
  QMenu* CalculateMenu() const { return calculate_menu_; }
  QMenu* TablesMenu() const { return tables_menu_; }
  QMenu* PlotsMenu() const { return plots_menu_; }
  void OnPrintSetup();
  void OnMakeDistributable();
  void OnUnitSystem();
  void OnStopCriteria();
  void OnPreferences();
  void PurgeUnusedClick();
  void OnStoreParametricTable();
  void OnRetrieveParametricTable();
  void OnOpenLookupTable();
  // A dialog or window of another subsystem that a menu item opens; until
  // it is registered its items stay off.
  void RegisterMenuDialog(MenuDialog dialog, std::function<void()> run);
  // The menu item whose dialog runs now ("InsertDeleteVars1"); empty when
  // a button or another command opened it.
  const std::string& DialogItemRunning() const { return dialog_item_; }
  // Print Setup's dialog over the printer kept for print jobs; true on OK.
  // QPageSetupDialog by default.
  std::function<bool(QPrinter&)> RunPrintSetup;
  QPrinter& Printer();
  // The Preferences dialog opened on `page`; true on OK. TPreferencesDlg
  // by default.
  std::function<bool(int page)> RunPreferences;
  // The agreement form before the first Make Distributable Program of a
  // run; true when agreed.
  std::function<bool()> RunAgreement;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The message hook.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SolveAnimated(const CalcAnimation* animation);
  // What the Debug window's clicks lead to.
  void ConnectDebugForm(TDebugForm& debug);
  // Carries out a calculation command's window plan.
  void ApplyCalcPlan(const CalcPlan& plan);
  void CreateMenus();
  void CreateFileMenu();
  void CreateOptionsMenu();
  void CreateCalculateMenu();
  void CreateTablesMenu();
  void CreatePlotsMenu();
  void RunMenuDialog(MenuDialog dialog);
  // An item that opens `dialog`; off while that dialog is not registered.
  QAction* DialogItem(QMenu* menu, const char* name, const char* caption,
                      const QKeySequence& keys, MenuDialog dialog);
  // The same for a plot command, run on the plot SelectPlot brings forward.
  QAction* PlotDialogItem(QMenu* menu, const char* name, const char* caption,
                          MenuDialog dialog);
  void OffUntilRegistered();
  bool RefuseWhileCalculating();
  void AfterSettingsDialog();
  void CreateEditMenu();
  void CreateSearchMenu();
  // Hides the Computational Flow window before a compile.
  void CloseFlowWindow();
  // Shows the Replace dialog over the front window's search target.
  void OpenReplaceDialog();
  // Shows the Find dialog for window kind `tag`, made on first use.
  void OpenFindDialog(int tag);
  // The search target of the window of `kind` when it exists.
  ReplaceTarget* SearchTargetOf(int kind) const;
  void CreateWindowsMenu();
  void CreateHelpMenu();
  void CreateSpeedbar();
  void InstallHooks();
  // A routed item: shortcut `keys` opens `menu` first.
  QAction* RouteItem(QMenu* menu, const char* name, const char* caption,
                     const QKeySequence& keys, std::function<void()> run);
  void SetItemKeys(QAction* item, const QKeySequence& keys);
  void RunShortcut(const QKeySequence& keys);
  void AddRouteKeys(const QKeySequence& keys, QMenu* menu);
  // A tool-bar button with picture `icon` of icons/; without `run` it stays
  // off.
  QAction* Button(const char* name, const char* hint, const char* icon,
                  std::function<void()> run, bool guarded);
  // The window buttons whose window or dialog may not exist: on only when
  // it does.
  void EnableWindowButtons();
  void SetButtonImage(QAction* button, int image);
  void ApplyIdle(const IdleState& t);
  void ApplyEditMenu(const EditMenuState& m);
  void ApplyWindowsMenu(const WindowsMenuState& m, const CommandSnapshot& s);
  void FillSubmenu(QAction* item, const std::vector<SubmenuItem>& items,
                   std::function<void(int)> run);
  bool KindAvailable(int kind) const;
  bool HookKeyPress(QObject* watched, QKeyEvent* key);
  void ScheduleIdle();
  void ShowWarningsDialog();
  bool SaveAs(bool& cancelled);
  void AfterOpen(bool ctrl_held);
  void ShowEquationsText();
  void SetApplicationTitle(const QString& title);
  bool HasActiveDialog() const;
  void ShowSolution();
  void ShowSolutionOrArrays();
  void FinishExit();
  // The windows after a read, as the document placed them.
  void ApplyReopenPlan();
  // What the windows are like now, for the document's placements.
  void CaptureWindows(LiveWindowsRec& live) const;
  // The Solution window's first place: beside or below the Equations
  // window, at a readable size.
  void PlaceNewSolutionWindow();
  void KeepOnScreen();

  QMdiArea* mdi_ = nullptr;
  WindowSlotRegistry<DocumentWindow> slots_;
  TOwnerDrawMemo* editor_ = nullptr;
  TSolutionForm* solution_form_ = nullptr;
  QPointer<QDialog> warnings_;
  QRect debug_place_;  // the last Debug window's, kept for the next one
  QMenu* file_menu_ = nullptr;
  QAction* save_action_ = nullptr;
  int fixed_file_items_ = 0;  // File menu items before the recent files
  QTimer* auto_save_timer_ = nullptr;
  QString application_title_;
  bool compatible_chosen_ = false;  // the last Save As chose that type
  bool did_menu_exit_ = false;
  bool destroyed_ = false;

  // Command routing.
  TEquationForm* equations_form_ = nullptr;
  QMenu* edit_menu_ = nullptr;
  QMenu* search_menu_ = nullptr;
  QMenu* windows_menu_ = nullptr;
  QMenu* help_menu_ = nullptr;
  QMenu* textbook_menu_ = nullptr;  // none until a textbook file is chosen
  std::filesystem::path textbook_file_;
  std::filesystem::path textbook_help_file_;  // of the problem opened last
  std::string textbook_problem_;              // its menu text
  QMenu* library_help_menu_ = nullptr;
  int help_fixed_items_ = 0;   // Help items made at start
  bool manual_failed_ = false;  // the manual would not open this run
  void CreateHelpItems();
  void PrepareHelpMenu();
  QPointer<QDialog> help_browser_;  // the help viewer, made on first use
  QToolBar* speedbar_ = nullptr;
  int fixed_search_items_ = 0;  // Find, Replace, Next
  // Which menu each routed shortcut opens first.
  std::vector<std::pair<QKeySequence, QMenu*>> route_keys_;
  std::map<int, std::function<DocumentWindow*(QMdiArea*)>> makers_;
  std::map<int, QPointer<DocumentWindow>> made_;  // windows made by the makers
  // The Lookup window across a calculation: shown before it, and its
  // current table (0 none).
  bool lookup_was_shown_ = false;
  std::int32_t lookup_table_id_ = 0;
  QRect integral_place_;  // where the freed Integral window stood
  ReplaceModel replace_;
  QPointer<TReplaceDialog> replace_dialog_;
  FindModel find_{replace_};
  QPointer<TFindDialog> find_dialog_;
  int calculators_made_ = 0;  // calculator windows made in this run
  SearchCommand last_search_ = SearchCommand::None;
  QToolButton* hilite_button_ = nullptr;
  QToolButton* plot_button_ = nullptr;
  QElapsedTimer idle_clock_;  // time since the last idle pass
  QTimer* idle_timer_ = nullptr;
  bool in_hook_ = false;
  // The File, Options, Calculate, Tables and Plots menus.
  QMenu* options_menu_ = nullptr;
  QMenu* calculate_menu_ = nullptr;
  QMenu* tables_menu_ = nullptr;
  QMenu* plots_menu_ = nullptr;
  QMenu* overlay_menu_ = nullptr;  // "Overlay X-Y plot", "Overlay contour"
  std::map<QMenu*, std::function<void()>> openers_;
  std::map<MenuDialog, std::function<void()>> dialogs_;
  std::string dialog_item_;  // the item of the dialog running
  // The file the user agreed to save this document in although its kind
  // keeps only part of it.
  std::string partial_save_agreed_;
  std::unique_ptr<QPrinter> printer_;
  bool agreement_accepted_ = false;
  bool idle_pending_ = true;      // input arrived since the last idle pass
  std::vector<QPointer<QAction>> held_;  // switched off for a macro run
  bool solution_placed_ = false;  // the Solution window has had a place
  // Where FitEquationsWindow put the Equations window; while it is still
  // there, a resized main window fits it again.
  QRect equations_fit_;
};

}  // namespace kyv

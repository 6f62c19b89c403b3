// CommandSnapshot.h - what the main window's menus, tool bar and caption
// depend on, gathered at one moment: the front window's kind and selection,
// undo state, the tabs and hot areas of the document windows, the
// clipboard's formats, the running flags and a distributable program's
// permissions. Each document window fills its part; the program state comes
// from the shared area. The menu and tool-bar states are pure functions of
// it (EditSearchMenus, WindowsMenu, IdleUpdates).
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

// Window kinds, the Tag of a document window.
enum WindowKind : int {
  kWinNone = 0,
  kWinEquations = 1,
  kWinSolution = 2,
  kWinResiduals = 3,
  kWinParametric = 4,
  kWinFormatted = 5,
  kWinLookup = 6,
  kWinDiagram = 7,
  kWinArrays = 8,
  kWinPlot = 9,
  kWinIntegral = 10,
  kWinDebug = 11,
  kWinReport = 12,
  kWinCompFlow = 14,
  kWinPlotThumbnails = 15,
  kWinCalculator = 98,
  kWinMacro = 99,
};
inline constexpr int kMaxWindowKind = 99;

// Table kinds of the table windows (index of SnapshotTables).
enum TableKind : int {
  kTableParametric = 1,
  kTableLookup = 2,
  kTableArrays = 3,
  kTableIntegral = 4,
};
inline constexpr int kTableKinds = 4;

// The private clipboard formats of the Plot and Diagram windows (the table
// windows' kMimeTableData is in tables/TableClipboard.h).
inline constexpr char kMimeObjects[] = "application/x-kyv-objects";
inline constexpr char kMimeDiagramItems[] = "application/x-kyv-diagram-items";
inline constexpr char kMimeTextItems[] = "application/x-kyv-text-items";
// The Diagram window's drawing objects and buttons, one type per layout.
inline constexpr char kMimeDiagramObjects[] =
    "application/x-kyv-diagram-objects";
inline constexpr char kMimeDiagramButtons[] =
    "application/x-kyv-diagram-buttons";

struct ClipboardFormatsRec {
  bool Text = false;
  bool Objects = false;       // drawing objects
  bool DiagramItems = false;  // diagram items
  bool TextItems = false;     // plot text items
  bool DiagramObjects = false;  // diagram drawing objects
  bool DiagramButtons = false;  // diagram buttons
  bool TableData = false;     // table cells in the tables' own format
  bool Picture = false;       // a vector picture
  bool Bitmap = false;        // a bitmap image
  bool Any = false;           // data in any format
};

// The selection of a table window's grid, in grid cells: column 0 and
// row 0 are the headers.
struct GridSelectionRec {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = -1;
  std::int32_t Bottom = -1;
  std::int32_t ColCount = 0;  // columns with the header column
  std::int32_t RowCount = 0;  // rows with the header row
  bool Focused = false;       // the grid has the focus
  bool Editing = false;       // a cell is being edited in place
  std::string CellText;       // the edited cell's text
  bool HasUndo = false;       // the table holds an undo copy
};

struct DiagramFactsRec {
  bool ToolBarVisible = true;  // development mode
  // Selected text items, drawing objects, buttons, check boxes and radio
  // groups.
  std::int32_t Selected = 0;
  bool HasItems = false;  // any text item, object, radio group, check box
  bool OneRichTextSelected = false;  // exactly one object, a rich text
  bool RichTextHasSelection = false;  // that rich text's own selection
  bool HasBackup = false;             // an undo backup exists
  bool FocusOnEntryField = false;     // its entry field has the focus
  std::int32_t FindListIndex = 0;
  std::int32_t FindListCount = 0;
};

struct PlotFactsRec {
  bool UndoPending = false;  // an undo step is held
  std::int32_t SelectedTexts = 0;
  std::int32_t SelectedObjects = 0;
  bool HasCopiedObjects = false;  // its own list of copied objects
  std::int32_t PlotCount = 0;  // plots of the plot model
  // The current plot's first line and tool bar.
  bool FirstLineContour = false;  // a contour or banded plot
  bool FirstLine3D = false;
  bool Has3DPoints = false;
  bool ToolBarVisible = false;
};

// Dialogs and windows of other subsystems that menu items open; an item
// stays off until the program has its dialog.
enum class MenuDialog : int {
  Print,
  MakeDistributable,
  MacroWindow,
  LatexReport,
  LoadLibrary,
  LoadTextbook,
  VariableInfo,
  FunctionInfo,
  UnitConversionInfo,
  Constants,
  DefaultInfo,
  SolveTable,
  MinMaxTable,
  MinMax,
  Uncertainty,
  UncertaintyTable,
  NewTable,      // New Parametric Table, Insert/Delete Vars
  AlterValues,
  InsertRuns,    // Insert/Delete Runs and Lookup Rows
  InsertCols,    // Insert/Delete Lookup Cols
  DeleteTable,
  NewLookup,
  SaveTable,
  LinearRegression,
  PlotSetup,     // X-Y, bar, polar, overlay
  ContourSetup,  // X-Y-Z, overlay contour
  ModifyPlot,
  ModifyAxes,
  DeletePlot,
  PropertyPlot,
  CurveFit,
  ArrayEditor,
  kCount,
};
inline constexpr std::size_t kMenuDialogCount =
    static_cast<std::size_t>(MenuDialog::kCount);

// One hot area of the Diagram window: a region that opens a child window.
struct HotAreaItem {
  std::string Name;
  std::int32_t ChildWindowNo = 0;  // the child window it opens (from 1)
  std::int32_t InWindowNo = 0;     // the window holding it, 0 the main one
  std::string ChildCaption;        // caption of that child window
};

// The flags of a distributable program's current entry.
struct DistributablePermissionsRec {
  bool EquationsVisible = false;
  bool EquationsReadOnly = false;
  bool FormattedVisible = false;
  bool AllowCalculate = false;
  bool AllowTables = false;
  bool AllowPlots = false;
  bool AllowLookup = false;
  bool AllowSolution = false;
  bool AllowArrays = false;
  bool AllowReport = false;
};

struct SnapshotTable {
  bool Exists = false;
  std::vector<std::string> Tabs;  // tab captions in tab order
};

struct CommandSnapshot {
  // The front window and the program's dialogs.
  int FrontKind = kWinNone;
  bool DialogActive = false;  // a dialog of the program is active
  bool CalculatorExists = false;
  bool CalculatorActive = false;
  bool CalculatorCanUndo = false;
  bool ReplaceDialogActive = false;
  bool FindDialogActive = false;
  bool DialogEditFocused = false;  // that dialog's focus is an edit field
  bool FindDialogAvailable = false;  // the Find dialog can be shown
  std::string FindText;            // the Find dialog's text
  // Window kinds the program can show now: their window exists or its
  // maker is registered.
  std::bitset<kMaxWindowKind + 1> Available;

  // The front window's selection and undo state.
  std::int32_t SelLength = 0;  // Equations, Residuals, Report, Macro
  bool CanUndo = false;  // Equations ring, Report editor, Macro memo
  bool CanRedo = false;  // Equations ring
  bool SelectionHighlighted = false;  // Equations: inside a highlight
  bool FormattedSelected = false;
  bool MacroIsActiveForm = false;
  GridSelectionRec Grid;
  DiagramFactsRec Diagram;
  PlotFactsRec Plot;
  ClipboardFormatsRec Clipboard;

  // The document windows.
  bool SolutionExists = false;
  std::vector<std::string> SolutionTabs;
  SnapshotTable Tables[kTableKinds + 1];  // by TableKind; entry 0 unused
  bool PlotExists = false;
  std::vector<std::string> PlotTabs;
  std::vector<HotAreaItem> HotAreas;
  bool DebugExists = false;
  std::string DebugCaption;
  bool MacroExists = false;
  bool MacroVisible = false;
  bool ReportTextEmpty = true;

  // The program's state (FillProgramState).
  bool CalculationRunning = false;
  bool RunningMacro = false;  // a macro runs (MacroRuns)
  bool MacroRecording = false;
  bool Distributable = false;
  DistributablePermissionsRec Permissions;
  bool SolutionValid = false;
  bool ResidualsComputed = false;
  bool FailedResidualsAvailable = false;
  bool WarningsExist = false;
  bool HideToolbar = false;
  bool DocumentUnchanged = true;  // nothing to save
  bool EnglishUnits = false;
  bool ComplexMode = false;
  std::int32_t ConstantCount = 0;
  bool CurrentBlockHasVariables = false;
  bool MainBlockHasVariables = false;
  // The dialogs of other subsystems the program has (MenuDialog).
  std::bitset<kMenuDialogCount> Dialogs;
  bool Has(MenuDialog d) const {
    return Dialogs.test(static_cast<std::size_t>(d));
  }
  std::int32_t HighlightColor = 0;  // 0x00BBGGRR
  std::string FileName;
};

// While a macro runs every command of the menus and the tool bar is off:
// the states below switch their items off and keep the captions. SwitchOff
// has an overload for each kind of item.
inline void SwitchOff(bool& on) { on = false; }
template <class... Items>
void SwitchOffAll(Items&... items) {
  (SwitchOff(items), ...);
}

// Fills the program's state part of `s` from the shared area.
void FillProgramState(CommandSnapshot& s);

}  // namespace kyv

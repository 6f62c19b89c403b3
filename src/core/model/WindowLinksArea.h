// WindowLinksArea.h - one part of the shared area (see Globals.h): what the
// engine asks of windows and what higher layers plug in: the Equations text
// with the edits and effects a compile returns to its window, the last error
// reported, the Diagram window state that engine routines read, the document's
// window layout and custom colours, hooks, and the user services and clock.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/model/BookMarkRec.h"
#include "core/model/CompileHooks.h"
#include "core/model/CompileRecs.h"
#include "core/model/DocumentWindows.h"
#include "core/model/EquationsText.h"
#include "core/model/TableRecs.h"
#include "platform/Clock.h"
#include "platform/Services.h"

namespace kyv {

struct BlockRec;

// Window slots by which the window directives and the main window name the
// document windows (slot 11 is unused).
enum WindowSlot : int {
  kSlotEquations = 1,
  kSlotSolution = 2,
  kSlotResiduals = 3,
  kSlotParametric = 4,
  kSlotFormatted = 5,
  kSlotLookup = 6,
  kSlotDiagram = 7,
  kSlotArrays = 8,
  kSlotPlot = 9,
  kSlotIntegral = 10,
  kSlotReport = 12,
  kSlotCalculator = 13,
  kSlotComputationalFlow = 14,
  kSlotWarnings = 15,
};
inline constexpr int kWindowSlots = 15;

struct WindowLinksArea {
  // Set by the units subsystem: reads the constants file and the units
  // table of a folder that became the working folder.
  std::function<void(const std::filesystem::path&)> ReloadUnitFiles;
  // Takes a warning for the warnings list; set by the programs to the
  // warnings model of the result windows, empty in engine tests.
  std::function<void(const std::string&)> AddWarning;
  // After step `step` (from 1) of an animated integration outside a table
  // run, over integration variable `var_no` of the current block: the
  // Diagram window's animation step; empty headless.
  std::function<void(std::int32_t step, std::int32_t var_no)>
      IntegrationStepDone;
  // Shows the Debug window in its constrained mode for a block; set by the
  // result windows, empty headless.
  std::function<void(BlockRec&)> ShowConstrainedDebug;
  // Tells the desktop that the table window of a kind (1..4) was made,
  // that its tables changed, or that it was freed; empty headless.
  std::function<void(std::int32_t kind, TableWindowEvent event)>
      TableWindowChanged;
  // Lets holders of table IDs follow moved and deleted tabs of a kind:
  // new_ids[old ID] is the table's new ID, 0 when it went. Set by the
  // plots at start-up.
  std::function<void(std::int32_t kind,
                     std::span<const std::int32_t> new_ids)>
      TableOrderChanged;
  // Edits the compile makes to the Equations text (name letter case).
  std::vector<EditorTextEdit> EditorEdits;
  // The Equations window's text, what compiling and error reports ask of
  // the editor and windows, and the last error reported.
  EquationsTextRec EquationsText;
  std::vector<EditorEffect> EditorEffects;
  ErrorReportRec LastErrorReport;
  // Flags that keep the equation editors from recolouring, repainting and
  // handling changes while long operations run.
  bool EditorUpdatesSuspended = false;  // a document is read or written,
                                        // or the equations compile
  bool DocumentReading = false;         // a document file is read
  bool TableRunColouringOff = false;    // between a table solve's runs
  bool ChangeHandlingOff = false;  // diagram outputs refresh, conditional
                                   // directives are processed
  bool PrintingActive = false;     // a print job runs
  // What engine routines read of windows in higher subsystems; each window
  // keeps its entries current, and headless they say "no window".
  bool DiagramWindowExists = false;
  bool DiagramWindowShown = false;
  std::int32_t DiagramInputItems = 0;  // its text items of the input kind
  std::vector<std::int32_t> DiagramRadioGroupItems;  // selected item each
  std::vector<bool> DiagramCheckBoxStates;           // ticked or not each
  // Which windows without an engine-side model are open, by slot (the
  // table windows are known by their records, tables/TableForm.h).
  std::array<bool, kWindowSlots + 1> WindowOpen{};
  std::int32_t ScreenPixelsPerInch = 96;  // of the screen the editor uses
  // A print preview or a yes/no dialog with its check box is open; the
  // main window's idle handling leaves menus alone meanwhile.
  bool DialogOpen = false;
  // The Variable Information dialog: whether the Equations window called
  // it, the size and check boxes it keeps while the program runs, and
  // whether the notice about external blocks was shown this run.
  bool VarInfoFromEqnWindow = false;
  std::int32_t VarInfoHeight = -1;  // client height at the last OK, -1 none
  std::int32_t VarInfoWidth = -1;   // client width at the last OK, -1 none
  bool VarInfoShowArrays = true;
  bool VarInfoShowStrings = false;
  bool VarInfoExternalNoticeShown = false;
  // The document's window layout, and the desktop program's report of its
  // windows before a save (empty headless: the layout is kept as read).
  DocumentWindowsRec DocumentWindows;
  std::function<void(LiveWindowsRec&)> CaptureDocumentWindows;
  // The colour dialog's custom colours, "ColorA=000000" lines.
  std::vector<std::string> CustomColors;
  // The printer the print layer found, if any, and its orientation.
  bool PrinterInstalled = false;
  bool PrinterLandscape = false;
  // $SHOWWINDOW and $HIDEWINDOW requests by slot (entry 0 unused), acted
  // on after the calculation, and the tab, table, diagram or plot to
  // select in a window shown (empty: none). Made anew by every pass.
  std::array<bool, kWindowSlots + 1> ShowWindowFlags{};
  std::array<bool, kWindowSlots + 1> HideWindowFlags{};
  std::array<std::string, kWindowSlots + 1> ShowWindowTabs;
  // $BOOKMARK entries of the Equations text, in line order.
  std::vector<BookMarkRec> BookmarkList;
  // Reader of the table data block of .LKT files, set by the file code.
  LookupTableReader LookupTableDataReader;
  // Takes the statements that table edits record while macro recording is
  // on; empty while it is off.
  std::function<void(const std::string&)> MacroMemoAdd;
  // What later parts of the compiler plug in; empty ones leave their
  // statements to a clear error.
  CompileHooksRec CompileHooks;
  // User services and time; replaced by tests.
  std::unique_ptr<Services> services;
  std::unique_ptr<Clock> clock;
};

// This part of the shared area G().
WindowLinksArea& WindowLinks();

}  // namespace kyv

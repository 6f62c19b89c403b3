// WindowLinksArea.h - one part of the shared area (see Globals.h): what the
// engine asks of windows and what higher layers plug in: the Equations text
// with the edits and effects a compile returns to its window, the last error
// reported, the Diagram window state that engine routines read, hooks, and the
// user services and clock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/CompileRecs.h"
#include "core/model/EquationsText.h"
#include "core/model/TableRecs.h"
#include "platform/Clock.h"
#include "platform/Services.h"

namespace kyv {

struct BlockRec;

struct WindowLinksArea {
  // Set by the units subsystem: reads the constants file and the units
  // table of a folder that became the working folder.
  std::function<void(const std::filesystem::path&)> ReloadUnitFiles;
  // Takes a warning for the warnings list; set by the result windows, empty
  // (warnings dropped) headless.
  std::function<void(const std::string&)> AddWarning;
  // Shows the Debug window in its constrained mode for a block; set by the
  // result windows, empty headless.
  std::function<void(BlockRec&)> ShowConstrainedDebug;
  // Edits the compile makes to the Equations text (name letter case).
  std::vector<EditorTextEdit> EditorEdits;
  // The Equations window's text, what compiling and error reports ask of
  // the editor and windows, and the last error reported.
  EquationsTextRec EquationsText;
  std::vector<EditorEffect> EditorEffects;
  ErrorReportRec LastErrorReport;
  // What engine routines read of windows in higher subsystems; each window
  // keeps its entries current, and headless they say "no window".
  bool DiagramWindowExists = false;
  bool DiagramWindowShown = false;
  std::int32_t DiagramInputItems = 0;  // its text items of the input kind
  std::vector<std::int32_t> DiagramRadioGroupItems;  // selected item each
  std::vector<bool> DiagramCheckBoxStates;           // ticked or not each
  // Reader of the table data block of .LKT files, set by the file code.
  LookupTableReader LookupTableDataReader;
  // Takes the statements that table edits record while macro recording is
  // on; empty while it is off.
  std::function<void(const std::string&)> MacroMemoAdd;
  // User services and time; replaced by tests.
  std::unique_ptr<Services> services;
  std::unique_ptr<Clock> clock;
};

// This part of the shared area G().
WindowLinksArea& WindowLinks();

}  // namespace kyv

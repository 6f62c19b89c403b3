// DocumentHooks.h - the points at which a document reset and the disposal
// of compiled equations hand over to other subsystems (windows, tables,
// plots, solver, property caches). Each registers what it must do; the
// engine alone registers nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kyv {

enum class DocumentHook {
  // ResetDocument, in the order it runs them.
  ResetStart,           // remembered dialog positions
  HelpMenu,             // items added to the Help menu after start-up
  Diagram,              // the Diagram window's contents
  Report,               // the Report window (not while the program closes)
  EquationsWindow,      // editor text, protection, split, tab stops, fonts
  MainWindowCaption,    // Save item caption and window caption
  Tables,               // all table windows (not while a library loads)
  Plots,                // the plot window (not while a library loads)
  SolverStructure,      // the solver's sparse structure
  Windows,              // docking, hiding and closing the document windows
  OtherDocumentState,   // per-document state of the other subsystems
  PropertyCachesReset,  // steam and refrigerant caches after a reset
  ActiveWindow,         // the Equations window becomes active again
  DefaultVarInfoFile,   // default variable information read again
  EquationsUndo,        // the editor's undo history restarts
  // DisposeCompiledEquations.
  HideSolution,         // the Equations window hides its solution display
  EquationsFreed,       // windows that keep equation records let them go
  PropertyCachesStale,  // remembered property inputs made stale
};

// Adds `action` to the actions run at `hook`, after those already there.
void RegisterDocumentHook(DocumentHook hook, std::function<void()> action);

// Runs the actions registered at `hook` in registration order.
void RunDocumentHooks(DocumentHook hook);

// An owner of main-block variable numbers outside the equations (table
// columns, diagram items, plot texts, the report text). Purging unused
// variables asks each for the numbers it holds, so those variables stay,
// and then lets it rewrite them.
struct VariableRefHook {
  // Appends every main-block variable number held (0 or less: none).
  std::function<void(std::vector<std::int32_t>& refs)> Collect;
  // Rewrites each held number n as renumber[n] (0: the variable went);
  // numbers outside the table become 0.
  std::function<void(std::span<const std::int32_t> renumber)> Renumber;
};

void RegisterVariableRefHook(VariableRefHook hook);

}  // namespace kyv

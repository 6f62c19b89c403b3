// DocumentHooks.h - the points at which a document reset and the disposal
// of compiled equations hand over to other subsystems (windows, tables,
// plots, solver, property caches). Each registers what it must do; the
// engine alone registers nothing.
#pragma once

#include <functional>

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
  PropertyCachesStale,  // remembered property inputs made stale
};

// Adds `action` to the actions run at `hook`, after those already there.
void RegisterDocumentHook(DocumentHook hook, std::function<void()> action);

// Runs the actions registered at `hook` in registration order.
void RunDocumentHooks(DocumentHook hook);

}  // namespace kyv

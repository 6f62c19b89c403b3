// DocumentStatus.h - the one owner of the document's status: whether it
// changed since it was read or written, whether its equations compiled, and
// whether the results held are those of the equations as they stand. The
// title, auto-save, the Solution window and the menus ask here; whoever
// changes the document or runs a calculation tells here, with the reason.
#pragma once

namespace kyv {

// Why the status moved; each caller names what happened.
enum class StatusReason {
  // The user changed the document.
  EquationsEdited,        // the equation text, its highlights or protection
  TablesEdited,           // a table's cells, columns, shape or file
  PlotsEdited,            // a plot, its window's tabs or its view
  ReportEdited,           // the Report window's text
  DiagramEdited,          // the Diagram window's items, settings or mode
  SettingsChanged,        // units, stop criteria, preferences
  VariableInfoChanged,    // guesses, bounds, units or formats of variables
  AnalysisStored,         // an uncertainty set-up, a fit, a Solve Table run
  SolutionFormatChanged,  // the Solution window's layout choices
  DocumentMerged,         // another document merged into this one
  // The document and its file.
  DocumentRead,     // read from its file
  DocumentWritten,  // written to its file
  PartlyWritten,    // written in a form that holds only part of it
  DocumentReset,    // New, Open or the program reset cleared it
  SaveDeclined,     // a run that ends the program asks no save question
  // A compile or a calculation.
  Compiled,       // the compile finished without error
  CompileFailed,  // the compile stopped on an error or a user stop
  RunStarted,     // a calculation began; nothing is current until it ends
  RunSolved,      // a calculation found its solution
  RunFailed,      // a calculation stopped on an error or was refused
  RunStopped,     // the user stopped it, or it ran out of calls
  UnitsChanged,   // values computed in other units are not current
  LibraryLoaded,  // a library compiled into the routine table: the
                  // document's own compile is stale
  // A command that only looks (print, unit check, information, a compile
  // for the lists) puts back what it found.
  StatusRestored,
};

// The document differs from its file (or, untitled, from nothing).
void MarkChanged(StatusReason reason);
// The document matches its file again.
void MarkSaved(StatusReason reason);
// MarkChanged when `changed`, else MarkSaved.
void SetDocumentChanged(bool changed, StatusReason reason);
// Whether the document differs from its file: the title's mark, the Save
// command, the save question and auto-save ask this.
[[nodiscard]] bool DocumentChanged();

// The results held no longer answer the equations (or there are none).
void InvalidateResults(StatusReason reason);
// A calculation finished: its results answer the equations.
void MarkResultsCurrent(StatusReason reason);
// MarkResultsCurrent when `current`, else InvalidateResults.
void SetResultsCurrent(bool current, StatusReason reason);
// Whether the results answer the equations as they stand: the Solution
// window, the menus and the value hints ask this.
[[nodiscard]] bool ResultsCurrent();

// Whether the compiled equations are those of the text, free of errors.
void SetCompiled(bool compiled, StatusReason reason);
// SetCompiled(false, reason).
void InvalidateCompile(StatusReason reason);
[[nodiscard]] bool CompiledCurrent();

}  // namespace kyv

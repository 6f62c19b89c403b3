// LatexReportCommand.h - File > Create LaTeX/PDF Report before and around
// its dialog: the compile and the backup copy, and what the dialog reads
// of the document's records.
#pragma once

#include "reports/latex/LatexDlgModel.h"

namespace kyv {

// The steps before the dialog: the equations compiled when they changed
// and, for a named document, a backup copy saved under its "~" name; the
// results keep the state they had. False when an error stops the command.
[[nodiscard]] bool PrepareLatexReport();

// What the dialog reads of the document's records: its name, whether it
// is solved, the tables by kind, the plots, the Report text and the
// diagram. The Solution window's tabs belong to the window and are left
// empty.
LatexDocumentView LatexViewOfDocument();

}  // namespace kyv

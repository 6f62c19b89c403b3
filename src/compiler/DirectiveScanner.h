// DirectiveScanner.h - the directives of the equation language, statements
// that begin with "$": their recognition by the table of directive words,
// matched as prefixes in a fixed order without regard to letter case, and
// the directives whose work is a switch, a few settings or a request queued
// for after the calculation.
#pragma once

#include <string>
#include <vector>

namespace kyv {

// Takes `stmt` when it is a directive: `handled` is set when it was one (an
// error of the directive leaves it set); otherwise the statement goes on to
// the other statement kinds. Errors are reported through ErrorNo.
void ProcessDirective(std::string& stmt, bool& handled);

// Clears what directives request anew in every main pass: the window
// requests, the bookmarks and import requests (kept while a library loads),
// and the queued table, export, plot and variable-information requests.
void ResetDirectiveRequests();

// The $EXPORTPLOT lines of the last compilation, their arguments as
// written, for the plots to work off after the calculation.
const std::vector<std::string>& ExportPlotLines();

}  // namespace kyv

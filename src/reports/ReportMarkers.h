// ReportMarkers.h - the hidden markers of variable references and plot
// links in the Report's text: recognised in read runs, and removed from
// text that leaves the program (exports, the LaTeX report).
#pragma once

#include <string>

#include "reports/ReportDocument.h"

namespace kyv {

// Turns hidden marker text in `p`'s runs into ReportVarRef and
// ReportPlotLink items: a hidden "##0" type "_" digits "_" through the
// next hidden "##99", and a hidden "##97_" caption "_##98" with the
// picture right after it. Marker-like text that is not hidden or not whole
// stays as runs.
void RecogniseMarkers(ReportParagraph& p);

// Removes markers from `text`: at each "##", "##9x" loses four characters
// and a reference header "##0t_n_" loses itself; any other "##" stays and
// the search goes on after it.
void StripReportMarkers(std::string& text);

}  // namespace kyv

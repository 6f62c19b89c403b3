// PrintRows.h - a window's printing as the print tests play it: rows
// "row 0", "row 1" ... each drawn at the print line, then one line down.
#pragma once

#include <string>

#include "core/print/PrintJob.h"

namespace kyv {

// Draws row `i` at the print line of the job.
inline void PrintRow(int i) {
  PrintJobState& s = PrintJob();
  s.PrintText(s.LeftMargin, s.LineHeight * s.PrintLine,
              "row " + std::to_string(i));
}

inline void DrawRows(int count) {
  for (int i = 0; i < count; ++i) {
    PrintRow(i);
    AdvancePrintLines(1);
  }
}

}  // namespace kyv

// PagedTextPrint.cpp - whole pages of rich text on the print job.
#include "core/print/PagedTextPrint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/print/PrintJob.h"

namespace kyv {

// Lays rich text out over as many pages as it takes, with the formatter reporting after each call
// where the next page must start. The job is shared state: its drawing flag, abort flag and page
// size are read, and its print line is set at the end unless the job is aborted.
static constexpr double kTwipsPerInch = 1440.0;

int TwipsToDevicePixels(int twips, int dpi) {
  return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

PagedTextRect PagedTextArea(const PrintJobState& job) {
  const int dpi = job.PrintDPI;
  PagedTextRect r;
  r.Left = TwipsToDevicePixels(kPagedTextLeft, dpi);
  r.Top = TwipsToDevicePixels(kPagedTextTop, dpi);
  r.Right = job.PageWidth - TwipsToDevicePixels(kPagedTextRightBottom, dpi);
  r.Bottom = job.PageHeight - TwipsToDevicePixels(kPagedTextRightBottom, dpi);
  return r;
}

void PrintPagedText(PrintJobState& job, int length,
                    const PagedTextFormatter& format, bool fresh_page) {
  if (fresh_page && job.PrintLine > kPagedTextMinLine) {
    NewPrintPage();
    if (job.Aborted) return;
  }
  int start = 0;
  for (;;) {
    // The formatter runs even while drawing is off, since its result decides where pages break.
    const PagedTextStep step = format(start, job.DrawingOn());
    // Requiring progress past `start` stops the loop from running forever when nothing fits.
    if (step.Next < length && step.Next > start) {
      NewPrintPage();
      if (job.Aborted) return;
      start = step.Next;
      continue;
    }
    const double page_bottom = PagedTextArea(job).Bottom;
    const auto line = static_cast<std::int32_t>(
        std::lround(step.Bottom / page_bottom * job.LinesPerPage));
    job.PrintLine = std::max<std::int32_t>(kPagedTextMinLine, line);
    return;
  }
}

}  // namespace kyv

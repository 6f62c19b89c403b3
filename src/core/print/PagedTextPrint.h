// PagedTextPrint.h - rich text that fills whole pages on the running print
// job: the text's rectangle on the page, and the page loop that formats it
// page after page, breaks the pages between them, draws only pages in the
// range and leaves the print line below the text for the next item. The
// formatting itself is given (a rich-text layout on the desktop, a fake in
// tests).
#pragma once

#include <functional>

namespace kyv {

struct PrintJobState;

// Margins of the text inside the page [twips].
inline constexpr int kPagedTextLeft = 720;
inline constexpr int kPagedTextTop = 1260;
inline constexpr int kPagedTextRightBottom = 360;
inline constexpr int kPagedTextMinLine = 5;

int TwipsToDevicePixels(int twips, int dpi);

struct PagedTextRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};
// The text's rectangle on the job's page [printer pixels].
PagedTextRect PagedTextArea(const PrintJobState& job);

// What formatting from a character did: the first character that did not
// fit (the length when all did) and the bottom of the area used.
struct PagedTextStep {
  int Next = 0;
  int Bottom = 0;  // [printer pixels]
};
// Formats from `start` into the text rectangle, drawing when `draw`.
using PagedTextFormatter = std::function<PagedTextStep(int start, bool draw)>;

// Prints text of `length` characters on the open job. With `fresh_page`,
// a print line past kPagedTextMinLine starts a new page first.
void PrintPagedText(PrintJobState& job, int length,
                    const PagedTextFormatter& format, bool fresh_page);

}  // namespace kyv

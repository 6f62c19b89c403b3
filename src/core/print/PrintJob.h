// PrintJob.h - the one print job of the program: it opens on the printer
// or in the preview, takes the page geometry and fonts from the printer,
// keeps the line position, breaks pages with a header on each, honours the
// Print dialog's page range and ends. Windows draw at (LeftMargin,
// LineHeight * PrintLine) and then advance; AdvancePrintLines alone breaks
// pages. The state is program-wide (PrintJob()).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/dialogs/PreviewModel.h"
#include "core/model/WindowLinksArea.h"
#include "core/print/PrintDevice.h"
#include "core/print/PrintItems.h"

namespace kyv {

// Print items of the Print dialog, tags 1 to 13.
inline constexpr int kPrintItemCount = 13;

// The print job. Of the link's fields, PageNumber is the current page
// counted from 1 by each header, PrintLine the current line of the page
// from 1, and PreviewState the preview's last command: above Next, every
// later page and drawing step is skipped.
struct PrintJobState : PrintJobLink {
  // Drawing code renders for paper: the shared area's PrintingActive,
  // which the equation editors read too.
  bool& Printing = WindowLinks().PrintingActive;
  bool PrintPreview = false;    // the job goes to the preview
  bool PrintJobActive = false;  // a job is open
  std::int32_t PreviewTargetPage = 0;  // after Back: first page shown; 0 all
  bool PreviewZoomed = false;  // zoom carried into the next preview run
  bool PageInRange = true;     // the current page will be printed
  bool AllPages = true;        // page range "All"
  std::string PageRangeText;   // the range typed, up to 255 characters
  bool PageBreaks = false;     // the Print dialog's "Page breaks"
  // By item tag: -1 not chosen since the document reset, 0 not printed by
  // the last run, 1 printed by it (entry 0 unused).
  std::array<std::int8_t, kPrintItemCount + 1> PrintWhich{};
  std::string PrintTitle;  // the document's name
  std::int32_t PrintCopies = 1;
  // The printer, or the preview over it; not owned. Whoever starts a job
  // sets it.
  PrintDevice* PrintCanvas = nullptr;
  int PrintDPI = 0;  // [dots per inch], both axes
  int PageWidth = 0;   // printable page [printer pixels]
  int PageHeight = 0;
  int LeftMargin = 0;  // half an inch each
  int RightMargin = 0;
  int LineHeight = 0;     // one print line [printer pixels]
  int FontHeight = 0;     // height + external leading of the print font
  int CharWidth = 0;      // average character width of the print font
  int CharsPerLine = 0;   // PageWidth / CharWidth
  int LinesPerPage = 0;   // at least 5; 0 until a job measures the page
  // The printer half of the six font pairs, by PrinterFontNo.
  std::array<PrintFontSpec, kPrinterFontCount + 1> PrinterFonts;
  // The windows the Print dialog can print.
  PrintItemRegistry Items;
  // Print the equations with line numbers (the Print dialog's choice).
  bool LineNumbers = false;
  // Whether the program runs as a distributable program, which prints the
  // version line on page 1 only and no other header; set by the program.
  std::function<bool()> DistributableProgram;

  PrintJobState() { PrintWhich.fill(-1); }

  void ClearPage() override;
  // The page image is kept at its resolution, so a zoom needs no redraw.
  void RedrawPage() override {}
  void AdvancePrintLines(std::int32_t n) override;

  // Whether drawing now reaches the page.
  bool DrawingOn() const;
  // Draws `text` at (x, y) in printer font `font_no` when drawing is on.
  void PrintText(int x, int y, std::string_view text,
                 int font_no = kPrintFontNormal);
  // The same in `colour`.
  void PrintColouredText(int x, int y, std::string_view text, int font_no,
                         RGBColour colour);
  // A line from (x1, y1) to (x2, y2) when drawing is on.
  void PrintRule(int x1, int y1, int x2, int y2);

  // Kept by the routines below, not by the callers.
  struct Progress {
    bool in_break = false;        // a header or a page break is in progress
    bool ending = false;          // the last page is being shown
    bool sheet_used = false;      // a page in range is on the current sheet
    std::int32_t shown_page = 0;  // the page the preview waited on last
  };
  Progress Run;
};

// The program's print job.
PrintJobState& PrintJob();

// Opens a job titled `title` of `copies` copies on PrintCanvas; the caller
// has set Printing and PrintPreview. True with the first header printed
// and PrintLine below it; false after a message (412 when the printer does
// not start, 410 and 411 when the preview or its image cannot be made),
// with PrintJobActive, Printing and PrintPreview cleared.
[[nodiscard]] bool BeginPrintJob(std::string_view title, std::int32_t copies);
// Counts the next page and prints its header.
void PrintPageHeader();
// Ends the current page and starts the next.
void NewPrintPage();
// Moves the print position down `n` lines, breaking the page when fewer
// than 3 lines would remain; the n lines then land below the new header.
void AdvancePrintLines(std::int32_t n);
// Whether `page` is in the job's page range.
[[nodiscard]] bool PageInPrintRange(std::int32_t page);
// Closes the job: the preview shows its last page first. `aborted` is not
// used.
void EndPrintJob(bool aborted);
// The page geometry and fonts from the printer.
void ComputePageMetrics();
void BuildPrinterFonts();

// Runs a whole job: opens it, lets `draw` draw it and ends it; after Back
// in the preview it runs again from the start, showing the page before
// the one Back was pressed on first. False when the job did not open.
[[nodiscard]] bool RunPrintJob(std::string_view title, std::int32_t copies,
                               const std::function<void()>& draw);

// Counts a page that is skipped without drawing (a whole-page item
// outside the range): the next page number and whether it is in range.
void SkipPrintPage();

// What a document reset does to the print settings: every page, no
// items chosen.
void ResetPrintJobForDocument();

}  // namespace kyv

// PrintJob.cpp - the print job: geometry, fonts, headers, page breaks and
// the page range.
#include "core/print/PrintJob.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/print/PageRange.h"
#include "core/style/FontNumbers.h"
#include "platform/CheckedInt.h"

namespace kyv {

// Carries a print job from opening to closing on a device that is either the printer or the
// preview. RunPrintJob calls BeginPrintJob, which opens the device, measures the page and prints
// the first header, then lets the caller draw, then calls EndPrintJob. While drawing,
// AdvancePrintLines moves the line position and calls NewPrintPage near the foot, which finishes
// the page and prints the next header. These routines share the state returned by PrintJob(),
// whose PrintCanvas must be set beforehand. Run.in_break keeps the line advances made inside a
// header or page break from starting another break.
static constexpr Real kMmPerInch = 25.4L;
static constexpr Real kMarginInches = 0.5L;
static constexpr Real kSingleSpacing = 1.2L;
static constexpr int kPointsPerInch = 72;
static constexpr int kMinLinesPerPage = 5;
// Lines kept free at the foot of a page.
static constexpr int kFootLines = 3;
// Used when the printer's font gives no positive line height [pixels].
static constexpr int kDefaultLineHeight = 16;
static constexpr std::size_t kMaxVersionChars = 24;
static constexpr int kBoldWeight = 700;
// Points of the small font by size number 0..6.
static constexpr std::array<int, 7> kSmallPoints = {7, 6, 7, 8, 9, 10, 12};

// Printers report finite sizes far inside 32 bits; a size that is not
// becomes 0, which the metrics then replace by their minimums.
static int RoundPixels(Real x) { return RoundToInt32(x).value_or(0); }

// The printer's resolution, one value for both axes: the pixels along the
// page's long side over its length.
static int PrinterDPI(const PrintDevice& device) {
  // The larger side is the long one, and the orientation tells which pixel count belongs to it. A
  // portrait page 297 mm high with 7016 pixels gives 297 / 25.4 = 11.69 inches and so 600 dots per
  // inch.
  const Real inches =
      std::max(device.PageMmWide(), device.PageMmHigh()) / kMmPerInch;
  // A device that reports no size gives 0 here instead of a division by zero; the side margins
  // then come out as 0 too.
  if (inches <= 0.0L) return 0;
  const int pixels =
      device.Landscape() ? device.PagePixelsWide() : device.PagePixelsHigh();
  return RoundPixels(static_cast<Real>(pixels) / inches);
}

static int SmallFontHeight(int size_no, int dpi) {
  const bool known =
      size_no >= 0 && size_no < static_cast<int>(kSmallPoints.size());
  // A size number outside the table takes the first entry, 7 points. Size number 4 is 9 points,
  // which at 600 dpi makes 600 * 9 / 72 = 75 pixels.
  const int points = known ? kSmallPoints[size_no] : kSmallPoints[0];
  return RoundPixels(static_cast<Real>(dpi) * points / kPointsPerInch);
}

// External leading counts in single spacing but not in the wider two. With height 75 and leading
// 5, indicator 1 gives 75 + 37 = 112, indicator 2 gives 150, and the rest give 80 * 1.2 = 96.
static int LineHeightOf(const PrintTextMetrics& m, int line_space_ind) {
  switch (line_space_ind) {
    case 1:
      return m.Height + m.Height / 2;
    case 2:
      return m.Height * 2;
    default:
      return RoundPixels((m.Height + m.ExternalLeading) * kSingleSpacing);
  }
}

// The date and time as the locale writes them.
static std::string DateTimeText(std::int64_t unix_seconds) {
  const std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  std::array<char, 128> text{};
  const std::size_t n =
      std::strftime(text.data(), text.size(), "%x %X", &local);
  // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so the length
  // comes from n and the result is then empty.
  return std::string(text.data(), n);
}

static bool IsDistributable(const PrintJobState& s) {
  // Calling an empty std::function throws, so a hook that was not set counts as false.
  return s.DistributableProgram && s.DistributableProgram();
}

static void WriteVersionLine(PrintJobState& s) {
  std::string line = "KYV Ver. ";
  line += SettingsState().VersionText.substr(0, kMaxVersionChars);
  const int width = s.PrintCanvas->TextWidth(line, kPrintFontNormal);
  // Centres the line between the margins: with page width 4800, margins of 300 and a text 1000
  // wide, x is 300 + (4800 - 600 - 1000) / 2 = 1900. The width is measured in the font that
  // PrintText uses by default.
  const int x =
      s.LeftMargin + (s.PageWidth - s.LeftMargin - s.RightMargin - width) / 2;
  s.PrintText(x, s.LineHeight * s.PrintLine, line);
}

static void WriteFileLine(PrintJobState& s) {
  const int y = s.LineHeight * s.PrintLine;
  s.PrintText(s.LeftMargin, y, "File:" + s.PrintTitle);
  const std::string page = DateTimeText(G().clock->UnixSeconds()) +
                           "  Page " + std::to_string(s.PageNumber);
  const int width = s.PrintCanvas->TextWidth(page, kPrintFontNormal);
  s.PrintText(s.PageWidth - s.RightMargin - width, y, page);
}

// Passes the result of DrawingOn to the device. Code that changes PageInRange or PrintJobActive
// must call this afterwards, as the header, SkipPrintPage and EndPrintJob do.
static void UpdateDrawing(PrintJobState& s) {
  if (s.PrintCanvas != nullptr) s.PrintCanvas->SetDrawingOn(s.DrawingOn());
}

// Gives up a job that did not open: `message` shown, nothing left open.
static bool GiveUp(PrintJobState& s, int message) {
  G().services->Beep();
  ShowMessageDlg(MessageWithArgs(message, {}), 0, /*sound=*/false);
  // The canvas can be null here, since a missing canvas is one of the failures reported.
  // ClosePreview is also called when OpenPreview itself failed, so a device must accept that.
  if (s.PrintPreview && s.PrintCanvas != nullptr)
    s.PrintCanvas->ClosePreview();
  s.PrintJobActive = false;
  s.Printing = false;
  s.PrintPreview = false;
  return false;
}

}  // namespace kyv

kyv::PrintJobState& kyv::PrintJob() {
  auto& part = G().PrintJobPart;
  if (!part) part = std::make_shared<PrintJobState>();
  return *part;
}

void kyv::PrintJobState::ClearPage() {
  if (PrintCanvas != nullptr) PrintCanvas->ClearPage();
}

void kyv::PrintJobState::AdvancePrintLines(std::int32_t n) {
  // The qualifier picks the free function; without it this member would call itself without end.
  kyv::AdvancePrintLines(n);
}

bool kyv::PrintJobState::DrawingOn() const {
  // Pages outside the range still run through the drawing code with this false: output is dropped
  // while lines and pages are counted on, which keeps the page numbering the same.
  return PrintJobActive && PageInRange && PreviewState <= kPreviewNext;
}

void kyv::PrintJobState::PrintText(int x, int y, std::string_view text,
                                   int font_no) {
  if (!DrawingOn() || PrintCanvas == nullptr) return;
  PrintCanvas->DrawText(x, y, text, font_no);
}

void kyv::PrintJobState::PrintColouredText(int x, int y, std::string_view text,
                                           int font_no, RGBColour colour) {
  if (!DrawingOn() || PrintCanvas == nullptr) return;
  PrintCanvas->DrawColouredText(x, y, text, font_no, colour);
}

void kyv::PrintJobState::PrintRule(int x1, int y1, int x2, int y2) {
  if (!DrawingOn() || PrintCanvas == nullptr) return;
  PrintCanvas->DrawLine(x1, y1, x2, y2);
}

// Needs PrintDPI and PrintCanvas to be set, since both font heights are computed from the
// resolution. Six fonts come from two faces and two heights, and their numbers start at 1, so
// entry 0 of the array stays unused.
void kyv::BuildPrinterFonts() {
  PrintJobState& s = PrintJob();
  const FormatInfoRec& f = SettingsState().FormatInfo;
  std::string face = "Liberation Sans";
  FontNoToName(f.PFontNo, face);
  std::string symbol;
  FontNoToName(kSymbolFontNo, symbol);
  const int normal = FontSizeToHeight(f.PFontSizeNo, s.PrintDPI);
  const int small = SmallFontHeight(f.PFontSizeNo, s.PrintDPI);
  s.PrinterFonts[kPrintFontNormal] = {face, normal};
  s.PrinterFonts[kPrintFontBold] = {face, normal, kBoldWeight};
  s.PrinterFonts[kPrintFontItalic] = {face, normal, 400, /*Italic=*/true};
  s.PrinterFonts[kPrintFontSmall] = {face, small};
  s.PrinterFonts[kPrintFontSymbol] = {symbol, normal};
  s.PrinterFonts[kPrintFontSmallSymbol] = {symbol, small};
  for (int font_no = 1; font_no <= kPrinterFontCount; ++font_no)
    s.PrintCanvas->SetPrinterFont(font_no, s.PrinterFonts[font_no]);
}

void kyv::ComputePageMetrics() {
  PrintJobState& s = PrintJob();
  PrintDevice& device = *s.PrintCanvas;
  s.PrintDPI = PrinterDPI(device);
  // The order matters: the fonts are sized from PrintDPI, and the metrics read next are those of
  // the normal font just handed to the device.
  BuildPrinterFonts();
  const PrintTextMetrics m = device.FontMetrics(kPrintFontNormal);
  // BeginPrintJob sets LinesPerPage to 0 to ask for a full measurement. A later call within the
  // job keeps the page size and margins and recomputes what depends on the font.
  const bool first = s.LinesPerPage <= 0;
  if (first) {
    s.PageWidth = device.PagePixelsWide();
    s.PageHeight = device.PagePixelsHigh();
    s.LeftMargin = s.RightMargin = RoundPixels(s.PrintDPI * kMarginInches);
  }
  s.LineHeight = LineHeightOf(m, SettingsState().FormatInfo.LineSpaceInd);
  s.FontHeight = m.Height + m.ExternalLeading;
  s.CharWidth = m.AveCharWidth;
  if (first && s.CharWidth > 0) s.CharsPerLine = s.PageWidth / s.CharWidth;
  // Must come before the division below. A page 6600 pixels high with lines of 96 holds 68 lines;
  // one 300 high would hold 3 and is raised to 5.
  if (s.LineHeight <= 0) s.LineHeight = kDefaultLineHeight;
  s.LinesPerPage = std::max(kMinLinesPerPage, s.PageHeight / s.LineHeight);
  s.PrintLine = 1;
}

bool kyv::BeginPrintJob(std::string_view title, std::int32_t copies) {
  PrintJobState& s = PrintJob();
  s.PrintTitle = std::string(title);
  s.PrintCopies = copies;
  s.LinesPerPage = 0;
  s.PreviewState = kPreviewWaiting;
  s.Aborted = false;
  // Clears the progress of an earlier run, so a page counted on its last sheet cannot cause a
  // sheet feed in this one.
  s.Run = PrintJobState::Progress{};
  if (s.PrintCanvas == nullptr) return GiveUp(s, kMsgPrinterException);
  PrintDevice& device = *s.PrintCanvas;
  if (s.PrintPreview) {
    if (!device.OpenPreview(s)) return GiveUp(s, kMsgPreviewFailed);
    // The page image takes its size from these metrics, so they are computed between opening the
    // preview and making the image.
    ComputePageMetrics();
    if (!device.MakePageImage(s.PageWidth, s.PageHeight,
                              SettingsState().FormatInfo.PrintColor))
      return GiveUp(s, kMsgPreviewBitmapFailed);
    s.PrintJobActive = true;
    if (s.PreviewZoomed) {
      device.ZoomPreview();
      s.PreviewZoomed = false;
    }
  } else {
    if (!device.BeginDocument(s.PrintTitle, copies))
      return GiveUp(s, kMsgPrinterException);
    s.PrintJobActive = true;
    ComputePageMetrics();
  }
  // The header counts the page before printing, so the first page becomes 1.
  s.PageNumber = 0;
  PrintPageHeader();
  return true;
}

void kyv::PrintPageHeader() {
  PrintJobState& s = PrintJob();
  ++s.PageNumber;
  s.PageInRange = s.AllPages || PageInPrintRange(s.PageNumber);
  UpdateDrawing(s);
  // A page outside the range keeps its header's lines, drawn nowhere, so
  // that every page holds what it holds when all pages print.
  if (s.PageInRange) s.Run.sheet_used = true;
  const bool saved_break = s.Run.in_break;
  s.Run.in_break = true;
  const bool distributable = IsDistributable(s);
  if (s.PrintCanvas->AltHeld() || (distributable && s.PageNumber > 1)) {
    AdvancePrintLines(3);
  } else if (distributable) {
    WriteVersionLine(s);
    AdvancePrintLines(2);
  } else {
    AdvancePrintLines(1);
    WriteFileLine(s);
    AdvancePrintLines(1);
    WriteVersionLine(s);
    AdvancePrintLines(1);
  }
  s.Run.in_break = saved_break;
}

void kyv::AdvancePrintLines(std::int32_t n) {
  PrintJobState& s = PrintJob();
  s.PrintLine += n;
  if (!s.PrintJobActive || s.Run.in_break) return;
  // With 66 lines the limit is 63: moving from 62 to 63 stays on the page, moving to 64 breaks it.
  if (s.PrintLine <= s.LinesPerPage - kFootLines) return;
  NewPrintPage();
  // NewPrintPage has reset PrintLine, so the advance is applied again. After a full header and its
  // spacing line the position is 5, and an advance of 2 ends at 7.
  s.PrintLine += n;
}

void kyv::NewPrintPage() {
  PrintJobState& s = PrintJob();
  // Once the preview has been left, no page is shown or counted any more; the line goes back to 0
  // and the caller's drawing code can run to its end.
  if (s.PreviewState > kPreviewNext) {
    s.PrintLine = 0;
    return;
  }
  s.PreviewState = kPreviewWaiting;
  const bool saved_break = s.Run.in_break;
  s.Run.in_break = true;
  if (s.PrintPreview && s.PrintCanvas != nullptr) {
    // After Back from page 5 the target is 4, so pages 1 to 3 are cleared unseen and page 4 waits.
    // The target is then cleared, so later pages in range wait again.
    const bool skipped =
        (s.PreviewTargetPage != 0 && s.PreviewTargetPage != s.PageNumber) ||
        !s.PageInRange;
    if (skipped) {
      s.PrintCanvas->ClearPage();
    } else {
      s.Run.shown_page = s.PageNumber;
      s.PrintCanvas->ShowPageAndWait();
      s.PreviewTargetPage = 0;
    }
  }
  if (s.PreviewState > kPreviewNext) s.Aborted = true;
  // While EndPrintJob shows the last page, the work stops here, before another page is counted and
  // given a header.
  if (!s.PrintJobActive || s.Run.ending) {
    s.Run.in_break = saved_break;
    return;
  }
  // A new sheet only for a printed page that follows one on this sheet:
  // pages outside the range take no paper.
  if (!s.PrintPreview && s.Run.sheet_used &&
      (s.AllPages || PageInPrintRange(s.PageNumber + 1))) {
    s.PrintCanvas->NewSheet();
    s.Run.sheet_used = false;
  }
  s.PrintLine = 1;
  PrintPageHeader();
  AdvancePrintLines(1);
  s.Run.in_break = saved_break;
}

bool kyv::PageInPrintRange(std::int32_t page) {
  const PrintJobState& s = PrintJob();
  if (s.AllPages) return true;
  return PageRangeHolds(s.PageRangeText, page);
}

void kyv::EndPrintJob(bool /*aborted*/) {
  PrintJobState& s = PrintJob();
  if (s.PrintJobActive && s.PrintCanvas != nullptr) {
    PrintDevice& device = *s.PrintCanvas;
    if (s.PrintPreview) {
      // Makes NewPrintPage show the last page without starting another. If the preview was already
      // left, that call returns at once and shows nothing.
      s.Run.ending = true;
      NewPrintPage();
      s.Run.ending = false;
      // The run after Back shows the pages as zoomed as they were.
      s.PreviewZoomed =
          s.PreviewState == kPreviewBack && device.PreviewZoomedIn();
      device.ClosePreview();
    } else {
      device.EndDocument();
    }
    // Cleared before UpdateDrawing, so that the device is told drawing is off.
    s.PrintJobActive = false;
    UpdateDrawing(s);
    if (!s.PrintPreview) device.DeletePrinterFonts();
  }
  s.PrintJobActive = false;
  s.PrintPreview = false;
}

bool kyv::RunPrintJob(std::string_view title, std::int32_t copies,
                      const std::function<void()>& draw) {
  PrintJobState& s = PrintJob();
  // Kept in a local because EndPrintJob clears PrintPreview, and a run after Back has to set it
  // again.
  const bool preview = s.PrintPreview;
  s.Printing = true;
  s.PreviewState = kPreviewWaiting;
  for (;;) {
    s.PrintPreview = preview;
    if (!BeginPrintJob(title, copies)) return false;
    draw();
    EndPrintJob(/*aborted=*/s.PreviewState > kPreviewNext);
    if (!preview || s.PreviewState != kPreviewBack) break;
    // Run still holds the finished pass here; the next BeginPrintJob clears it. Back on page 5
    // targets page 4, and Back on page 1 shows page 1 again.
    s.PreviewTargetPage = std::max(1, s.Run.shown_page - 1);
  }
  s.Printing = false;
  return true;
}

void kyv::SkipPrintPage() {
  PrintJobState& s = PrintJob();
  // The line position and the paper stay as they are and no header is printed; just the count and
  // the range state move on.
  ++s.PageNumber;
  s.PageInRange = PageInPrintRange(s.PageNumber);
  if (s.PageInRange) s.Run.sheet_used = true;
  UpdateDrawing(s);
}

void kyv::ResetPrintJobForDocument() {
  PrintJobState& s = PrintJob();
  s.PageRangeText.clear();
  s.AllPages = true;
  s.PageInRange = true;
  // With -1 the dialog falls back on which windows are visible, where 0 or 1 would repeat the last
  // run's choice.
  s.PrintWhich.fill(-1);
}

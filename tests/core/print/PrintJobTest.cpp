// PrintJobTest.cpp - the print job on the recording device: page geometry
// and fonts, headers, page breaks, page ranges, the preview's commands and
// the failures that keep a job from opening.
#include "core/print/PrintJob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "PrintRows.h"
#include "core/model/Globals.h"
#include "core/print/RecordingPrintDevice.h"

namespace kyv {
namespace KYV_TEST_UID {

// Letter at 600 dpi with fonts of height 50 and leading 2: a line is
// round(52 * 1.2) = 62 pixels, a page 6600 / 62 = 106 lines, and text
// breaks once the line passes 106 - 3.
constexpr int kLine = 62;
constexpr int kLastLine = 103;
// Text starts here and the header's file name stands here; the same half inch is left free on the
// right.
constexpr int kLeft = 300;    // half an inch
constexpr int kRight = 4800;  // 8.5 inches less half an inch

// Puts a recording device under the print job, so pages, texts, fonts and preview calls can be
// read back as data. Tests either open and end a job by hand with BeginPrintJob and EndPrintJob,
// or go through RunPrintJob, which can call the drawing function more than once when the preview
// goes back.
class PrintJobTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    PrintJob().PrintCanvas = &device;
  }

  // PrintPreview has to be set for each call, since the job turns it off when it ends. The row
  // count is captured by value because the drawing may be repeated from the first row.
  bool Preview(int rows) {
    PrintJob().PrintPreview = true;
    return RunPrintJob("pump.kyv", 1, [rows] { DrawRows(rows); });
  }

  // Page numbers in the order they were shown; a page shown again after Back appears twice.
  std::vector<int> ShownPages() const {
    std::vector<int> shown;
    for (const RecordedPage& p : device.Pages) shown.push_back(p.PageNumber);
    return shown;
  }

  RecordingPrintDevice device;
};

// The pointer leads into the page's own list, so it is good only while the recorded pages are left
// unchanged.
static const RecordedText* FindText(const RecordedPage& page,
                                    const std::string& text) {
  for (const RecordedText& t : page.Texts)
    if (t.Text == text) return &t;
  return nullptr;
}

// The length is compared first because the subtraction is unsigned and would wrap around for a
// text shorter than the tail.
static bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() &&
         s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Taking the long side matters where pixels are rounded: at 75 dpi, 825 pixels over 11 inches give
// exactly 75, but 637 over 8.5 inches only 74.9. For A4, 3508 pixels over 297 mm give 300.01, so
// the result is rounded to 300.
TEST_F(PrintJobTest, ResolutionIsThatOfTheLongSideInBothOrientations) {
  struct DpiCase {
    const char* name;
    int wide, high;      // [pixels]
    Real mm_wide, mm_high;
    bool landscape;
    int dpi;
    int margin;
  };
  const DpiCase cases[] = {
      {"Letter portrait 600", 5100, 6600, 215.9L, 279.4L, false, 600, 300},
      {"Letter landscape 600", 6600, 5100, 279.4L, 215.9L, true, 600, 300},
      // 825 pixels over 11 inches; half an inch is 37.5, even 38.
      {"Letter portrait 75", 637, 825, 215.9L, 279.4L, false, 75, 38},
      {"A4 portrait 300", 2480, 3508, 210.0L, 297.0L, false, 300, 150},
      {"A4 landscape 300", 3508, 2480, 297.0L, 210.0L, true, 300, 150},
  };
  for (const DpiCase& c : cases) {
    SCOPED_TRACE(c.name);
    device.PixelsWide = c.wide;
    device.PixelsHigh = c.high;
    device.MmWide = c.mm_wide;
    device.MmHigh = c.mm_high;
    device.IsLandscape = c.landscape;
    PrintJob().LinesPerPage = 0;
    ComputePageMetrics();
    EXPECT_EQ(PrintJob().PrintDPI, c.dpi);
    EXPECT_EQ(PrintJob().LeftMargin, c.margin);
    EXPECT_EQ(PrintJob().RightMargin, c.margin);
    EXPECT_EQ(PrintJob().PageWidth, c.wide);
    EXPECT_EQ(PrintJob().PageHeight, c.high);
  }
}

TEST_F(PrintJobTest, LineHeightFollowsTheLineSpacing) {
  struct SpaceCase {
    int line_space_ind;
    int line_height;  // 1.2 x (50 + 2); 50 + 25; 2 x 50
    int lines;        // 6600 / line_height
  };
  const SpaceCase cases[] = {{0, 62, 106}, {1, 75, 88}, {2, 100, 66}};
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.line_space_ind);
    G().FormatInfo.LineSpaceInd = c.line_space_ind;
    // Cleared before each computation, so the number of lines checked below cannot be one left
    // from the case before.
    PrintJob().LinesPerPage = 0;
    ComputePageMetrics();
    EXPECT_EQ(PrintJob().LineHeight, c.line_height);
    EXPECT_EQ(PrintJob().LinesPerPage, c.lines);
    EXPECT_EQ(PrintJob().FontHeight, 52);
    EXPECT_EQ(PrintJob().CharWidth, 25);
    // Counted over the whole page width, margins included: 5100 / 25 = 204.
    EXPECT_EQ(PrintJob().CharsPerLine, 5100 / 25);
    EXPECT_EQ(PrintJob().PrintLine, 1);
  }
  // 186 pixels hold three lines of 62, but the result is held at a minimum of five. The line
  // spacing is put back to 0 first, as the loop left it at double.
  device.PixelsHigh = 3 * 62;  // room for 3 lines only
  PrintJob().LinesPerPage = 0;
  G().FormatInfo.LineSpaceInd = 0;
  ComputePageMetrics();
  EXPECT_EQ(PrintJob().LinesPerPage, 5);
}

// Worked for size 0: 300 * 9 / 72 is 37.5, which goes to the even 38, and the small font's 300 * 7
// / 72 = 29.2 becomes 29. Size 2 gives the same pair.
TEST_F(PrintJobTest, PrinterFontsFollowThePrintFontPreferences) {
  // Letter at 300 dpi; heights are round(300 * points / 72), halves even.
  device.PixelsWide = 2550;
  device.PixelsHigh = 3300;
  struct SizeCase {
    int size_no;
    int normal;  // minus the character height of 9, 8, 9, 10, 11, 12, 14 pt
    int small;   // cell height of 7, 6, 7, 8, 9, 10, 12 pt
  };
  const SizeCase cases[] = {{0, -38, 29}, {1, -33, 25}, {2, -38, 29},
                            {3, -42, 33}, {4, -46, 38}, {5, -50, 42},
                            {6, -58, 50}};
  G().FormatInfo.PFontNo = 3;  // Courier New
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.size_no);
    G().FormatInfo.PFontSizeNo = c.size_no;
    PrintJob().LinesPerPage = 0;
    ComputePageMetrics();
    ASSERT_EQ(PrintJob().PrintDPI, 300);
    const std::string mono = "Liberation Mono";
    const std::string symbol = "Liberation Serif";
    // The slots are fixed: 1 normal, 2 bold, 3 italic, 4 small, 5 symbol, 6 small symbol. Only the
    // first four follow the chosen font; the symbol slots keep the serif face and take just the
    // sizes.
    EXPECT_EQ(device.Fonts[1], (PrintFontSpec{mono, c.normal, 400, false}));
    EXPECT_EQ(device.Fonts[2], (PrintFontSpec{mono, c.normal, 700, false}));
    EXPECT_EQ(device.Fonts[3], (PrintFontSpec{mono, c.normal, 400, true}));
    EXPECT_EQ(device.Fonts[4], (PrintFontSpec{mono, c.small, 400, false}));
    EXPECT_EQ(device.Fonts[5], (PrintFontSpec{symbol, c.normal, 400, false}));
    EXPECT_EQ(device.Fonts[6], (PrintFontSpec{symbol, c.small, 400, false}));
  }
}

TEST_F(PrintJobTest, HeaderNamesTheFileDatePageAndVersion) {
  clock().SetUnixSeconds(1'000'000'000);  // 2001-09-09 01:46:40 UTC
  G().VersionText = "9.944";
  PrintJob().Printing = true;
  ASSERT_TRUE(BeginPrintJob("C:\\work\\pump.kyv", 2));
  EXPECT_TRUE(PrintJob().PrintJobActive);
  EXPECT_EQ(device.Title, "C:\\work\\pump.kyv");
  EXPECT_EQ(device.Copies, 2);
  EXPECT_EQ(PrintJob().PageNumber, 1);
  EXPECT_EQ(PrintJob().PrintLine, 4);
  ASSERT_EQ(device.Pages.size(), 1u);
  const RecordedPage& page = device.Pages[0];
  ASSERT_EQ(page.Texts.size(), 3u);
  const RecordedText& file = page.Texts[0];
  EXPECT_EQ(file.Text, "File:C:\\work\\pump.kyv");
  EXPECT_EQ(file.X, kLeft);
  EXPECT_EQ(file.Y, 2 * kLine);
  const RecordedText& date = page.Texts[1];
  EXPECT_TRUE(EndsWith(date.Text, "  Page 1")) << date.Text;
  // The C locale's date of the clock's time, the 8th or 9th by the zone.
  EXPECT_EQ(date.Text.substr(0, 4), "09/0") << date.Text;
  EXPECT_NE(date.Text.find("/01 "), std::string::npos) << date.Text;
  // Each character is 25 pixels wide, so start plus length times 25 must meet the right margin
  // exactly.
  EXPECT_EQ(date.X + 25 * static_cast<int>(date.Text.size()), kRight);
  EXPECT_EQ(date.Y, 2 * kLine);
  const RecordedText& version = page.Texts[2];
  EXPECT_EQ(version.Text, "KYV Ver. 9.944");
  EXPECT_EQ(version.Y, 3 * kLine);
  // The version text has 14 characters, 350 pixels; centred between 300 and 4800 it leaves 2075 on
  // either side.
  const int right_gap = kRight - (version.X + 25 * 14);
  EXPECT_EQ(version.X - kLeft, right_gap);
  EndPrintJob(false);
  EXPECT_EQ(device.DocumentsEnded, 1);
  EXPECT_EQ(device.FontsDeleted, 1);
  EXPECT_FALSE(PrintJob().PrintJobActive);
}

TEST_F(PrintJobTest, DistributableAndAltHeaders) {
  PrintJob().DistributableProgram = [] { return true; };
  ASSERT_TRUE(BeginPrintJob("pump.kyv", 1));
  EXPECT_EQ(PrintJob().PrintLine, 3);
  ASSERT_EQ(device.Pages[0].Texts.size(), 1u);
  EXPECT_EQ(device.Pages[0].Texts[0].Text.rfind("KYV Ver. ", 0), 0u);
  EXPECT_EQ(device.Pages[0].Texts[0].Y, kLine);
  NewPrintPage();
  EXPECT_EQ(PrintJob().PageNumber, 2);
  EXPECT_EQ(PrintJob().PrintLine, 5);  // three empty lines and one more
  ASSERT_EQ(device.Pages.size(), 2u);
  EXPECT_TRUE(device.Pages[1].Texts.empty());
  EndPrintJob(false);

  // Removed so that the second job's empty header can only come from the device's Alt setting.
  PrintJob().DistributableProgram = nullptr;
  device.Pages.clear();
  device.Alt = true;
  ASSERT_TRUE(BeginPrintJob("pump.kyv", 1));
  EXPECT_EQ(PrintJob().PrintLine, 4);
  EXPECT_TRUE(device.Pages[0].Texts.empty());
  EndPrintJob(false);
}

TEST_F(PrintJobTest, TheLinePastThePageLandsBelowTheNextHeader) {
  ASSERT_TRUE(BeginPrintJob("pump.kyv", 1));
  DrawRows(kLastLine - 4 + 2);  // lines 4 to 103, then one more
  EndPrintJob(false);
  ASSERT_EQ(device.Pages.size(), 2u);
  const RecordedText* last = FindText(device.Pages[0], "row 99");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Y, kLastLine * kLine);
  // Header on lines 2 and 3, then lines 4 and 5 empty.
  const RecordedText* next = FindText(device.Pages[1], "row 100");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Y, 6 * kLine);
  EXPECT_TRUE(EndsWith(device.Pages[1].Texts[1].Text, "  Page 2"));
}

// With 350 rows, page 2 holds rows 100 to 197, page 3 rows 198 to 295 and page 4 the rest. Only
// pages 2 and 3 are recorded, but they keep their real numbers and rows, so pages left out must
// still be counted through.
TEST_F(PrintJobTest, PagesOutsideTheRangeTakeNoPaper) {
  // Page 1 holds rows 0-99 (lines 4-103), later pages 98 rows each.
  PrintJob().AllPages = false;
  PrintJob().PageRangeText = "2-3";
  ASSERT_TRUE(BeginPrintJob("pump.kyv", 1));
  DrawRows(350);
  EndPrintJob(false);
  ASSERT_EQ(device.Pages.size(), 2u);
  for (int sheet = 0; sheet < 2; ++sheet) {
    SCOPED_TRACE(sheet);
    const std::vector<RecordedText>& texts = device.Pages[sheet].Texts;
    // Three header texts come before the rows, so the first row is at index 3. The assertion also
    // protects that access.
    ASSERT_EQ(texts.size(), 3u + 98u);
    EXPECT_TRUE(EndsWith(texts[1].Text, "  Page " + std::to_string(2 + sheet)));
    EXPECT_EQ(texts[3].Text, "row " + std::to_string(100 + 98 * sheet));
    EXPECT_EQ(texts.back().Text, "row " + std::to_string(197 + 98 * sheet));
  }
}

// Page 2 is passed over without a sheet, and page 3 must not be drawn onto the sheet of page 1.
TEST_F(PrintJobTest, RangeWithAGapStartsANewSheetForTheNextPrintedPage) {
  PrintJob().AllPages = false;
  PrintJob().PageRangeText = "1,3";
  ASSERT_TRUE(BeginPrintJob("pump.kyv", 1));
  DrawRows(350);
  EndPrintJob(false);
  ASSERT_EQ(device.Pages.size(), 2u);
  EXPECT_TRUE(EndsWith(device.Pages[0].Texts[1].Text, "  Page 1"));
  EXPECT_TRUE(EndsWith(device.Pages[1].Texts[1].Text, "  Page 3"));
  EXPECT_EQ(device.Pages[1].Texts.size(), 3u + 98u);
}

TEST_F(PrintJobTest, AFiveLinePageEndsItsJob) {
  device.PixelsHigh = 5 * kLine;
  ASSERT_TRUE(BeginPrintJob("pump.kyv", 1));
  ASSERT_EQ(PrintJob().LinesPerPage, 5);
  DrawRows(20);
  EndPrintJob(false);
  EXPECT_EQ(device.DocumentsEnded, 1);
  int rows = 0;
  // Counts by the "row " prefix, which leaves out the header texts on each page.
  for (const RecordedText& t : device.AllTexts())
    rows += t.Text.rfind("row ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(rows, 20);
  EXPECT_GT(device.Pages.size(), 1u);
}

TEST_F(PrintJobTest, PreviewShowsEveryPageAndClosesOnce) {
  G().FormatInfo.PrintColor = true;
  ASSERT_TRUE(Preview(150));
  EXPECT_EQ(ShownPages(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(device.ImageColour);
  EXPECT_EQ(device.PreviewsOpened, 1);
  EXPECT_EQ(device.PreviewsClosed, 1);
  // A preview does not open a document on the printer.
  EXPECT_EQ(device.DocumentsBegun, 0);
  EXPECT_NE(FindText(device.Pages[1], "row 149"), nullptr);
  EXPECT_FALSE(PrintJob().Printing);
  EXPECT_FALSE(PrintJob().PrintPreview);
  EXPECT_FALSE(PrintJob().PrintJobActive);
}

// The drawing function is not interrupted by Cancel: it runs through its remaining rows while
// drawing is off, and so page 2 is the last one shown. RunPrintJob still returns true, because the
// job did open.
TEST_F(PrintJobTest, CancelEndsTheDrawingAndTheJobOnce) {
  bool drawing_after_cancel = true;
  bool aborted = false;
  device.OnWait = [](PreviewModel& m) {
    if (m.Job().PageNumber == 2) {
      m.CancelBtnClick();
    } else {
      m.NextBtnClick();
    }
  };
  PrintJob().PrintPreview = true;
  bool editors_told = false;
  ASSERT_TRUE(RunPrintJob("pump.kyv", 1, [&] {
    editors_told = G().PrintingActive;
    DrawRows(350);
    // Read inside the callback, while the job is still open. Both variables start with the
    // opposite of the expected value, so the checks fail if the callback is not reached.
    drawing_after_cancel = PrintJob().DrawingOn();
    aborted = PrintJob().Aborted;
  }));
  EXPECT_EQ(ShownPages(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(drawing_after_cancel);
  EXPECT_TRUE(aborted);
  EXPECT_TRUE(editors_told);
  EXPECT_FALSE(G().PrintingActive);
  EXPECT_EQ(device.PreviewsOpened, 1);
  EXPECT_EQ(device.PreviewsClosed, 1);
}

// Pages 1 and 2 hold 100 + 98 rows, so page 3 starts with row 198 and row 197 must not be on it.
// The target goes back to 0 afterwards, so the next preview starts at page 1.
TEST_F(PrintJobTest, TargetPageDrawsTheEarlierPagesUnshown) {
  PrintJob().PreviewTargetPage = 3;
  ASSERT_TRUE(Preview(350));
  EXPECT_EQ(ShownPages(), (std::vector<int>{3, 4}));
  EXPECT_NE(FindText(device.Pages[0], "row 198"), nullptr);
  EXPECT_EQ(FindText(device.Pages[0], "row 197"), nullptr);
  EXPECT_EQ(PrintJob().PreviewTargetPage, 0);
}

TEST_F(PrintJobTest, BackRunsTheJobAgainFromThePageBefore) {
  // 350 rows fill pages 1 to 3 and part of page 4, the last.
  struct BackCase {
    const char* name;
    int back_on;
    std::vector<int> shown;
    const char* first_row_shown_again;
  };
  const BackCase cases[] = {
      {"a middle page", 3, {1, 2, 3, 2, 3, 4}, "row 100"},
      {"the last page", 4, {1, 2, 3, 4, 3, 4}, "row 198"},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    device.Pages.clear();
    device.PreviewsOpened = device.PreviewsClosed = 0;
    // Back is pressed once per case. Without this flag the second run would reach the same page,
    // go back again and not come to an end.
    bool went_back = false;
    device.OnWait = [&](PreviewModel& m) {
      if (m.Job().PageNumber == c.back_on && !went_back) {
        went_back = true;
        m.BackBtnClick();
      } else {
        m.NextBtnClick();
      }
    };
    ASSERT_TRUE(Preview(350));
    EXPECT_EQ(ShownPages(), c.shown);
    EXPECT_EQ(device.PreviewsOpened, 2);
    EXPECT_EQ(device.PreviewsClosed, 2);
    // The first run showed pages 1 to back_on.
    ASSERT_GT(device.Pages.size(), static_cast<std::size_t>(c.back_on));
    // The first run recorded back_on sheets at indexes 0 to back_on - 1, so this index is the
    // first sheet of the second run. Back on page 3 returns to page 2, whose first row is 100.
    EXPECT_NE(FindText(device.Pages[c.back_on], c.first_row_shown_again),
              nullptr);
  }
}

// The zoom has to survive the job being run again: the second preview zooms in once, and the
// remembered state is cleared at the end. Back is tied to the first opened preview, which keeps it
// from repeating on page 2 of the second.
TEST_F(PrintJobTest, BackKeepsThePreviewZoomedIn) {
  device.OnWait = [this](PreviewModel& m) {
    if (device.PreviewsOpened == 1 && m.Job().PageNumber == 2) {
      device.ZoomedIn = true;
      m.BackBtnClick();
    } else {
      m.NextBtnClick();
    }
  };
  ASSERT_TRUE(Preview(150));
  EXPECT_EQ(ShownPages(), (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(device.Zooms, 1);
  EXPECT_FALSE(PrintJob().PreviewZoomed);
}

// Each way of failing must give one message and one beep, skip the drawing and leave all three job
// flags off.
TEST_F(PrintJobTest, FailuresToOpenLeaveNoJob) {
  struct FailCase {
    const char* name;
    bool preview;
    bool printer_starts, preview_opens, image_made;
    const char* message;
    int previews_closed;
  };
  const FailCase cases[] = {
      {"printer", false, false, true, true,
       "Printer exception encountered.  Please check the printer and try "
       "again.",
       0},
      {"preview window", true, true, false, true,
       "Preview initiation failed.", 0},
      {"preview image", true, true, true, false,
       "Unable to create Preview bitmap.", 1},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A device of its own for each case, so the count of closed previews starts at 0.
    RecordingPrintDevice failing;
    failing.PrinterStarts = c.printer_starts;
    failing.PreviewOpens = c.preview_opens;
    failing.ImageMade = c.image_made;
    PrintJobState& s = PrintJob();
    s.PrintCanvas = &failing;
    s.PrintPreview = c.preview;
    services().boxes.clear();
    // Compared as a difference, since the beep count runs on from case to case while the message
    // boxes are cleared.
    const int beeps = services().beeps;
    bool drew = false;
    EXPECT_FALSE(RunPrintJob("pump.kyv", 1, [&] { drew = true; }));
    EXPECT_FALSE(drew);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text, c.message);
    EXPECT_EQ(services().beeps, beeps + 1);
    EXPECT_FALSE(s.Printing);
    EXPECT_FALSE(s.PrintJobActive);
    EXPECT_FALSE(s.PrintPreview);
    // Only the image failure comes after the window has opened, so only there must a preview be
    // closed again.
    EXPECT_EQ(failing.PreviewsClosed, c.previews_closed);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

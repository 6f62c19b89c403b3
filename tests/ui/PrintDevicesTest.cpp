// PrintDevicesTest.cpp - the print job on Qt devices: a PDF file read back
// by an outside reader (pdfinfo, pdftotext), the preview's page image and
// its window, and Enter and Escape pressed on the main window while the
// preview waits.
#include "core/ui/PaperPrintDevice.h"
#include "core/ui/PreviewPrintDevice.h"
#include "core/ui/TPreviewDlg.h"

#include "CoreFixture.h"
#include "DesktopFixture.h"
#include "PrintRows.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/print/PrintJob.h"

#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Rows until `pages` pages are full; the number of rows drawn.
static int DrawPages(int pages) {
  // A reference, so each pass of the loop reads the line and page that AdvancePrintLines has just
  // moved on.
  const PrintJobState& s = PrintJob();
  for (int i = 0;; ++i) {
    PrintRow(i);
    // With LinesPerPage at 60, a page counts as full once PrintLine reaches 57, since 57 + 1 > 57.
    const bool page_full = s.PrintLine + 1 > s.LinesPerPage - 3;
    // Returning before AdvancePrintLines keeps the full last page from being left. Row i is
    // already drawn, so the count is i + 1 and the last row reads "row <count - 1>".
    if (s.PageNumber == pages && page_full) return i + 1;
    AdvancePrintLines(1);
  }
}

// Standard output of `program` with `args`; empty when it cannot run.
static QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // waitForFinished is false both when the program cannot start and when it runs longer than a
  // minute. A nonzero exit code counts as no output too, so callers test for empty text.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Plays the user at each wait of the preview: `act` gets the waiting
// preview and the count of pages shown so far.
class PreviewUser {
 public:
  explicit PreviewUser(std::function<void(TPreviewDlg&, int)> act)
      : act_(std::move(act)) {
    // The timer fires from whichever event loop is running, so it reaches the preview while the
    // test itself is still inside RunPrintJob.
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(5);
  }
  int pages_shown = 0;

 private:
  void Poll() {
    TPreviewDlg* dlg = TPreviewDlg::Waiting();
    // If `act_` lets events through, the timer can fire again inside it; `acting_` keeps that
    // second call from playing the same wait twice.
    if (dlg == nullptr || !dlg->Model.Waiting() || acting_) return;
    acting_ = true;
    // Counted before the call, so `act` sees 1 at the first wait.
    act_(*dlg, ++pages_shown);
    acting_ = false;
  }
  std::function<void(TPreviewDlg&, int)> act_;
  QTimer timer_;
  bool acting_ = false;
};

class PrintDevicesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Set after the base SetUp; the PDF test looks for this text in "KYV Ver. 9.944".
    G().VersionText = "9.944";
  }
};

TEST_F(PrintDevicesTest, AThreePageJobMakesAPdfOfThreePages) {
  struct PaperCase {
    const char* name;
    QPageSize::PageSizeId size;
    const char* pdfinfo_size;  // as pdfinfo names the page
  };
  // pdfinfo gives sizes in points of 1/72 inch: Letter is 8.5 x 72 = 612 by 11 x 72 = 792.
  const PaperCase cases[] = {
      {"Letter", QPageSize::Letter, "612 x 792 pts (letter)"},
      {"A4", QPageSize::A4, "(A4)"},
  };
  for (const PaperCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const QString file =
        QString::fromStdString((dir.path() / "job.pdf").string());
    // Declared outside the writer's block because the text check below still needs the count.
    int rows = 0;
    {
      // The inner block ends the writer's life, which finishes the PDF file before pdfinfo opens
      // it. The device is declared after the writer it refers to and so is destroyed first.
      QPdfWriter writer(file);
      writer.setResolution(600);
      writer.setPageLayout(QPageLayout(QPageSize(c.size), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
      PaperPrintDevice device(writer);
      PrintJob().PrintCanvas = &device;
      PrintJob().PrintPreview = false;
      ASSERT_TRUE(RunPrintJob("pump.kyv", 1, [&] { rows = DrawPages(3); }));
      EXPECT_EQ(PrintJob().PrintDPI, 600);
    }
    const QString info = RunTool("pdfinfo", {file});
    ASSERT_FALSE(info.isEmpty()) << "pdfinfo (poppler-utils) did not run";
    // The newline in the pattern ties the match to the whole number, so 30 pages would not pass as
    // 3.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3\\n")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QString::fromLatin1(c.pdfinfo_size)))
        << info.toStdString();
    // The file on disk is job.pdf, so this name can only come from the title given to the job.
    EXPECT_TRUE(info.contains("pump.kyv")) << info.toStdString();
    // The "-" sends the text to standard output, where RunTool reads it.
    const QString text = RunTool("pdftotext", {"-layout", file, "-"});
    const std::string last = "row " + std::to_string(rows - 1);
    for (const std::string& line :
         {std::string("File:pump.kyv"), std::string("Page 1"),
          std::string("Page 2"), std::string("Page 3"),
          std::string("KYV Ver. 9.944"), std::string("row 0"), last}) {
      SCOPED_TRACE(line);
      EXPECT_TRUE(text.contains(QString::fromStdString(line)));
    }
    // Filling page three to its last row must not open a fourth page.
    EXPECT_FALSE(text.contains("Page 4"));
  }
}

// Whether the image has a dark pixel in rows top..bottom.
static bool HasInk(const QImage& image, int top, int bottom) {
  // `bottom` itself is left out: 40 and 80 test rows 40 to 79. Both ends are clamped to the image,
  // so a band outside it has no ink.
  for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST_F(PrintDevicesTest, PreviewShowsPagesOfAtMost150DpiUntilEscape) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  PreviewPrintDevice device(printer, nullptr);
  PrintJob().PrintCanvas = &device;
  PrintJob().PrintPreview = true;
  G().FormatInfo.PrintColor = false;
  struct Seen {
    QSize size;
    bool grey = false;
    bool header_ink = false;
    bool visible = false;
  };
  std::vector<Seen> seen;
  PreviewUser user([&](TPreviewDlg& dlg, int shown) {
    const QImage& page = device.PageImage();
    // Height of one print line in image pixels: a LineHeight of 100 on a PageHeight of 6600 is 25
    // pixels in an image 1650 high.
    const int line = page.height() * PrintJob().LineHeight /
                     PrintJob().PageHeight;
    // Everything is copied here because the page image and the dialog belong to this wait; the
    // checks run after the job. The ink band spans two line heights, pixels 50 to 99 when a line
    // is 25 high.
    seen.push_back({page.size(), page.format() == QImage::Format_Grayscale8,
                    HasInk(page, 2 * line, 4 * line), dlg.isVisible()});
    // Next on the first page brings the second, and Escape there ends the job, so exactly two
    // entries are expected.
    if (shown == 1) {
      QTest::mouseClick(dlg.NextBtn(), Qt::LeftButton);
    } else {
      QTest::keyClick(&dlg, Qt::Key_Escape);
    }
  });
  ASSERT_TRUE(RunPrintJob("pump.kyv", 1, [] { DrawRows(300); }));
  ASSERT_EQ(seen.size(), 2u);
  // For example, 600 dpi and a PageHeight of 6600 give an image 6600 * 150 / 600 = 1650 pixels
  // high.
  const int dpi = PrintJob().PrintDPI;
  ASSERT_GT(dpi, 0);
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.visible);
    EXPECT_TRUE(s.grey);
    EXPECT_TRUE(s.header_ink);
    // 150 image pixels per printer inch, rounded.
    EXPECT_NEAR(s.size.height(), PrintJob().PageHeight * 150.0 / dpi, 1.0);
  }
  // RunPrintJob still returns true after Escape; the cancelling shows only in this flag.
  EXPECT_TRUE(PrintJob().Aborted);
  EXPECT_FALSE(PrintJob().PrintJobActive);
  EXPECT_EQ(device.Dialog(), nullptr);
}

class PreviewKeysTest : public DesktopTest {};

TEST_F(PreviewKeysTest, EnterAndEscapeOnTheMainWindowReachThePreview) {
  MainWindow* w = StartMainWindow(900, 700);
  ASSERT_NE(w, nullptr);
  QPrinter printer(QPrinter::HighResolution);
  PreviewPrintDevice device(printer, w);
  PrintJob().PrintCanvas = &device;
  PrintJob().PrintPreview = true;
  bool key_lost = false;
  PreviewUser user([&](TPreviewDlg& dlg, int shown) {
    // The key goes to the main window, not to the preview. keyClick delivers it before returning,
    // so the next line can already tell whether the preview took it.
    QTest::keyClick(w, shown == 1 ? Qt::Key_Return : Qt::Key_Escape);
    if (!dlg.Model.Waiting()) return;
    key_lost = true;  // end the job all the same
    QTest::mouseClick(dlg.CancelBtn(), Qt::LeftButton);
  });
  ASSERT_TRUE(RunPrintJob("pump.kyv", 1, [] { DrawRows(400); }));
  EXPECT_FALSE(key_lost);
  // Return led from the first page to the second and Escape ended the job there; a third wait
  // would mean that Escape was not taken as a cancel.
  EXPECT_EQ(user.pages_shown, 2);
  EXPECT_EQ(PrintJob().PreviewState, kPreviewCancelled);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

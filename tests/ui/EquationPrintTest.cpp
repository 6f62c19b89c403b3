// EquationPrintTest.cpp - the Equations window printed into PDF files read
// back by an outside reader (pdfinfo, pdftotext): the exact print's pages,
// its page range and where it leaves the job's line, the document left as
// it was, the formatted print with line numbers, and Print Selection from
// the window's keys.
#include <QFontMetricsF>
#include <QMdiArea>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CoreFixture.h"
#include "PdfReaders.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/settings/DefaultPreferences.h"
#include "core/ui/PaperPrintDevice.h"
#include "editor/EditorPanels.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"

namespace kyv {
namespace KYV_TEST_UID {

QString PdfText(const QString& file) {
  return RunReader("pdftotext", {"-layout", file, "-"});
}

class EquationPrintFormTest : public CoreTest {
 protected:
  EquationPrintFormTest() : config_env_("XDG_CONFIG_HOME", config_.path()) {}

  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInFormatInfo(G().FormatInfo);
    G().VersionText = "9.944";
    area_ = std::make_unique<QMdiArea>();
    area_->resize(800, 600);
    area_->show();
    form_ = new TEquationForm(area_.get());  // owned by the area
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area_.get()));
    pdf_ = QString::fromStdString((dir_.path() / "job.pdf").string());
  }
  void TearDown() override { area_.reset(); }

  void SetText(const std::string& text) {
    G().EquationsText.Text = text;
    form_->LoadDocumentText();
  }
  // Prints the window into a Letter PDF at 600 dpi, as the Print dialog
  // would: the job opened around Print.
  void PrintToPdf(bool line_numbers) {
    QPdfWriter writer(pdf_);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                     QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    PaperPrintDevice device(writer);
    PrintJob().PrintCanvas = &device;
    PrintJob().PrintPreview = false;
    ASSERT_TRUE(
        RunPrintJob("pump.kyv", 1, [&] { form_->Print(line_numbers); }));
    PrintJob().PrintCanvas = nullptr;
  }
  // The editor's rows at 600 dpi [pixels], measured apart from the print.
  qreal RowHeight() const {
    QFont font = form_->Editor->document()->defaultFont();
    font.setPixelSize(
        static_cast<int>(std::lround(font.pointSizeF() * 600 / 72)));
    return QFontMetricsF(font).lineSpacing();
  }
  // Rows the render rectangle holds: Letter's 11 inches less 1260 and 360
  // twips.
  int RowsPerPage() const {
    return static_cast<int>((6600 - (1260 + 360) * 600 / 1440) / RowHeight());
  }
  static std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
      text += "line" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    return text;
  }

  TempDir config_;
  ScopedEnv config_env_;
  TempDir dir_;
  QString pdf_;
  std::unique_ptr<QMdiArea> area_;
  TEquationForm* form_ = nullptr;
};

TEST_F(EquationPrintFormTest, ExactPrintFillsPagesWithEveryLineOnce) {
  G().FormatInfo.PrintExactly = 4;
  const int rows = RowsPerPage();
  ASSERT_GT(rows, 10);
  // Two and a half pages of rows.
  const int count = 2 * rows + rows / 2;
  SetText(Lines(count));
  PrintToPdf(/*line_numbers=*/false);
  ASSERT_EQ(PdfPages(pdf_), 3) << "pdfinfo (poppler-utils) did not run?";
  const QString text = PdfText(pdf_);
  for (int i = 1; i <= count; ++i) {
    const QString line = QString("\\bline%1 = %1\\b").arg(i);
    ASSERT_EQ(text.count(QRegularExpression(line)), 1) << line.toStdString();
  }
  EXPECT_TRUE(text.contains("Page 3"));
}

TEST_F(EquationPrintFormTest, ExactPrintDrawsOnlyPagesInRange) {
  G().FormatInfo.PrintExactly = 4;
  const int rows = RowsPerPage();
  const int count = 2 * rows + rows / 2;
  SetText(Lines(count));
  PrintJob().AllPages = false;
  PrintJob().PageRangeText = "2";
  PrintToPdf(/*line_numbers=*/false);
  EXPECT_EQ(PdfPages(pdf_), 1);
  const QString text = PdfText(pdf_);
  EXPECT_TRUE(text.contains("Page 2"));
  EXPECT_TRUE(text.contains(QString("line%1 = ").arg(rows + rows / 2)));
  EXPECT_FALSE(text.contains(QRegularExpression("\\bline1 = 1\\b")));
  EXPECT_FALSE(text.contains(QString("line%1 = ").arg(count)));
}

TEST_F(EquationPrintFormTest, ExactPrintLeavesTheTextAndTheLineBelowIt) {
  G().FormatInfo.PrintExactly = 4;
  const std::string text = "x = 1\ny = 2\n\n\n\n\n";
  SetText(text);
  PrintToPdf(/*line_numbers=*/false);
  EXPECT_EQ(G().EquationsText.Text, text);
  EXPECT_EQ(form_->Editor->toPlainText().toStdString(), text);
  // The line below two rows drawn from 1260 twips (525 pixels): its share
  // of the page down to 360 twips above the bottom (6450 pixels), in
  // lines of the page; the empty lines at the end are not printed.
  const PrintJobState& s = PrintJob();
  const qreal bottom = 525 + 2 * RowHeight();
  const qreal expected = bottom / 6450 * s.LinesPerPage;
  EXPECT_NEAR(s.PrintLine, std::max(5.0, expected), 1.0);
}

TEST_F(EquationPrintFormTest, LineNumbersPrintFormatted) {
  G().FormatInfo.PrintExactly = 4;
  SetText("x = 1\ny = x + 2");
  PrintToPdf(/*line_numbers=*/true);
  const QString text = PdfText(pdf_);
  EXPECT_TRUE(text.contains(QRegularExpression("1:\\s+x = 1")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("2:\\s+y = x \\+ 2")));
}

TEST_F(EquationPrintFormTest, PrintSelectionKeyPrintsTheSelection) {
  SetText("a = 1\nbeta = 2\nc = 3");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf_);
  int asked = 0;
  form_->SelectionPrinter = [&] {
    ++asked;
    return &printer;
  };
  QTextCursor c = form_->Editor->textCursor();
  c.setPosition(6);
  c.setPosition(14, QTextCursor::KeepAnchor);
  form_->Editor->setTextCursor(c);
  form_->Editor->setFocus();
  QTest::keyClick(form_->Editor, Qt::Key_P,
                  Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(asked, 1);
  EXPECT_FALSE(WindowLinks().PrintingActive);
  const QString text = PdfText(pdf_);
  EXPECT_TRUE(text.contains(QRegularExpression("beta\\s*=\\s*2")))
      << text.toStdString();
  EXPECT_FALSE(text.contains(QRegularExpression("a\\s*=\\s*1")));
  EXPECT_FALSE(text.contains(QRegularExpression("c\\s*=\\s*3")));
  EXPECT_TRUE(text.contains("File:(Untitled)"));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// PaperPrintTest.cpp - the result windows' printing on Qt devices: the
// Solution window's long solution written to a PDF file through
// QPdfWriter, its pages counted in the file, and the Variable Information
// dialog's Print button.
#include "DesktopFixture.h"

#include <QApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/print/RecordingPrintDevice.h"
#include "core/ui/PaperPrintDevice.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "solution/ui/TSolutionForm.h"
#include "varinfo/ui/TVarInfoDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

// Prints two result windows through the shared PrintJob() state: one test sends a long solution to
// a real PDF and reads the file back, the other clicks the dialog's Print button with a recording
// device in place of paper. TypeVariables sets how much there is to print, and SetUp must have
// opened the window before it can type. PrintJob() outlives a test while the devices are locals of
// the test bodies, so TearDown clears the canvas pointer even when a failed ASSERT leaves a body
// early.
class PaperPrintTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
  }
  void TearDown() override {
    PrintJob().PrintCanvas = nullptr;
    ScriptedWindowTest::TearDown();
  }
  // Equations v1 = 1 ... vn = n, checked.
  void TypeVariables(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
      text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
    w_->EquationsEditor()->setPlainText(QString::fromStdString(text));
  }
};

// Pages of a PDF file: its page objects, "/Type /Page" not followed by
// "s" (which is the page tree).
static int PdfPages(const QString& file) {
  QFile f(file);
  // An unreadable file gives -1, which fails the caller's check for at least 3 pages instead of
  // passing for an empty document.
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // Latin-1 maps each byte to one character, so the binary streams between the page objects cannot
  // upset the search.
  const QString bytes = QString::fromLatin1(f.readAll());
  static const QRegularExpression page("/Type\\s*/Page(?!s)");
  return static_cast<int>(bytes.count(page));
}

TEST_F(PaperPrintTest, LongSolutionFillsSeveralPdfPages) {
  TypeVariables(400);
  w_->OnSolve();
  services_->boxes.clear();
  TempDir dir;
  const QString file =
      QString::fromStdString((dir.path() / "solution.pdf").string());
  {
    // Writer and device live in this inner block so that both are destroyed, and the file is
    // complete, before it is opened for counting.
    QPdfWriter writer(file);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5),
                                     QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    PaperPrintDevice device(writer);
    PrintJob().PrintCanvas = &device;
    PrintJob().PrintPreview = false;
    TSolutionForm* form = w_->SolutionForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(RunPrintJob("solution.kyv", 1, [&] { form->Print({}); }));
    EXPECT_GE(PrintJob().PageNumber, 3);
    PrintJob().PrintCanvas = nullptr;
  }
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_GE(PdfPages(file), 3);

  QProcess text;
  text.start("pdftotext", {"-layout", file, "-"});
  // This is also false when pdftotext cannot be started, so the test needs that program on the
  // path.
  ASSERT_TRUE(text.waitForFinished(60000));
  const QString out = QString::fromUtf8(text.readAllStandardOutput());
  // "v1" is also found inside "v10", so it is "v400" that proves the last variable reached the
  // paper.
  for (const char* want : {"SOLUTION", "v1", "v400", "File:solution.kyv"}) {
    SCOPED_TRACE(want);
    EXPECT_TRUE(out.contains(QString::fromLatin1(want)));
  }
}

TEST_F(PaperPrintTest, VariableInformationPrintButtonPrintsAndCloses) {
  TypeVariables(3);
  w_->OnCheckFormat();
  services_->boxes.clear();
  RecordingPrintDevice device;
  PrintJob().PrintCanvas = &device;
  TVarInfoDlg d(w_);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  ASSERT_TRUE(d.PrintBtn->isEnabled());
  QTest::mouseClick(d.PrintBtn, Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(device.Title, "(Untitled)");
  EXPECT_EQ(device.DocumentsEnded, 1);
  bool header = false;
  bool v3 = false;
  for (const RecordedText& t : device.AllTexts()) {
    header |= t.Text == "Variable";
    v3 |= t.Text == "v3";
  }
  EXPECT_TRUE(header);
  EXPECT_TRUE(v3);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

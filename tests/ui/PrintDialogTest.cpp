// PrintDialogTest.cpp - the Print dialog and its selection dialog as a
// user drives them, and File > Print (Ctrl+P) through the real main
// window: the compile before it, and a printout to a PDF file read back
// by an outside reader (pdftotext) with the items registered by then.
#include "core/ui/TPreviewDlg.h"
#include "core/ui/TPrintDlg.h"
#include "core/ui/TPrintSelectDlg.h"

#include "DesktopFixture.h"
#include "DistributableFixture.h"
#include "ModalPoll.h"
#include "TempDir.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "platform/ScriptedServices.h"
#include "results/ui/TResidualForm.h"
#include "solution/ui/TSolutionForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Standard output of `program` with `args`; empty when it cannot run.
static QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A program that is missing, fails or runs over a minute gives empty text, which the tests below
  // report as a failure.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A window of parts as a print item: it prints "<name> part <n> line <k>".
struct TestWindow {
  // Without captions the window becomes an item without parts, whose lines are printed as part 0.
  explicit TestWindow(std::string name, std::vector<std::string> captions = {})
      : Name(std::move(name)), Captions(std::move(captions)) {}
  std::string Name;
  std::vector<std::string> Captions;
  // Parts hands out pointers into this array, so it has a fixed place and size; a test window can
  // have at most 8 captions.
  std::array<bool, 8> Selected{};
  bool Visible = true;
  int Lines = 2;
};

// The callbacks hold `w` by reference: the window must outlive each use of the item, and a change
// a test makes to it after registering is seen at the next call.
static void RegisterTestItem(int tag, TestWindow& w) {
  PrintItem item;
  item.Tag = tag;
  item.Visible = [&w] { return w.Visible; };
  // Parts and CurrentPart stay unset for a window without captions, which is what sets a plain
  // item apart from one with a selection list.
  if (!w.Captions.empty()) {
    item.Parts = [&w] {
      std::vector<PrintPart> parts;
      // The dialog gets the address of the flag, not its value, so a choice made in the selection
      // list can be read back from `Selected`.
      for (std::size_t i = 0; i < w.Captions.size(); ++i)
        parts.push_back({w.Captions[i], &w.Selected[i]});
      return parts;
    };
    item.CurrentPart = [] { return 0; };
  }
  item.Print = [&w](PrintJobState& job, const PrintRequest& r) {
    for (int k = 1; k <= w.Lines; ++k) {
      // The height on the page comes from PrintLine, so AdvancePrintLines must follow each line or
      // the next would be drawn over it.
      job.PrintText(job.LeftMargin, job.LineHeight * job.PrintLine,
                    w.Name + " part " + std::to_string(r.Part) + " line " +
                        std::to_string(k));
      AdvancePrintLines(1);
    }
  };
  PrintItems().Register(std::move(item));
}

class PrintDialogUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A fatal failure inside a helper returns only from the helper; this wrapper ends SetUp too,
    // before `w_` is used below.
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
    pdf_ = QString::fromStdString((out_.path() / "printout.pdf").string());
    // Printing to a PDF file makes the tests independent of an installed printer, and the file's
    // absence shows that no job was printed.
    w_->Printer().setOutputFormat(QPrinter::PdfFormat);
    w_->Printer().setOutputFileName(pdf_);
  }
  void TearDown() override {
    // The registry and the macro hook are global and hold references to a test's local variables,
    // so neither may reach the next test.
    PrintItems() = PrintItemRegistry{};
    G().MacroMemoAdd = nullptr;
  }

  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
  }
  // The shortcut opens a modal dialog and returns only after it closes. A test must therefore call
  // WhenModalOpens before this.
  void PressCtrlP() {
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    w_->EquationsEditor()->setFocus();
    QTest::keyClick(w_->EquationsEditor(), Qt::Key_P, Qt::ControlModifier);
    QApplication::processEvents();
  }

  // A click on a box's caption, as a user makes it.
  static void Click(QCheckBox* box) {
    // The box may be wider than its caption, and a click in the empty part does not toggle it; 8
    // pixels from the left edge hits the mark or the text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }

  TempDir out_;
  QString pdf_;
};

TEST_F(PrintDialogUiTest, BoxesShowTheItemsAndASelectionSetsTheTriState) {
  TestWindow plots{"Plot", {"Pressure", "", "T-s"}};
  TestWindow equations{"Equations"};
  RegisterTestItem(kPrintPlots, plots);
  RegisterTestItem(kPrintEquations, equations);
  TPrintDlg dialog(w_->Printer(), w_);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.ItemBox(kPrintPlots)->isEnabled());
  EXPECT_TRUE(dialog.ItemBox(kPrintPlots)->isTristate());
  EXPECT_EQ(dialog.ItemBox(kPrintPlots)->checkState(), Qt::Checked);
  EXPECT_EQ(dialog.ItemBox(kPrintEquations)->checkState(), Qt::Checked);
  // No test item stands for these tags, and their boxes must stay disabled.
  for (const int tag : {kPrintParametric, kPrintLookup, kPrintArrays,
                        kPrintIntegral, kPrintSolution, kPrintReport})
    EXPECT_FALSE(dialog.ItemBox(tag)->isEnabled()) << tag;
  // With PDF output set in SetUp, the printer field shows the file's path.
  EXPECT_EQ(dialog.PrinterEdit()->text(), pdf_);

  std::vector<std::string> entries;
  QString caption;
  // Armed before the click on the box, because that click does not return until the selection
  // dialog has closed.
  WhenModalOpens<TPrintSelectDlg>([&](TPrintSelectDlg& select) {
    caption = select.windowTitle();
    QListWidget* list = select.ListBox();
    for (int i = 0; i < list->count(); ++i)
      entries.push_back(list->item(i)->text().toStdString());
    // A click on the text of the second entry takes its mark away.
    const QRect text = list->visualItemRect(list->item(1));
    // 60 pixels in from the left edge lies beyond the check mark, so this tests a click on the
    // text itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(text.left() + 60, text.center().y()));
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    QTest::mouseClick(select.OKBtn(), Qt::LeftButton);
  });
  Click(dialog.ItemBox(kPrintPlots));
  EXPECT_EQ(caption, QStringLiteral("Select Plots to print"));
  // The empty caption is listed by its place: index 1 becomes "Plot 2".
  EXPECT_EQ(entries, (std::vector<std::string>{"Pressure", "Plot 2", "T-s"}));
  // Two of the three plots remain chosen, hence the middle state.
  EXPECT_EQ(dialog.ItemBox(kPrintPlots)->checkState(), Qt::PartiallyChecked);
  EXPECT_TRUE(plots.Selected[0] && !plots.Selected[1] && plots.Selected[2]);

  // None closes the list as OK does.
  WhenModalOpens<TPrintSelectDlg>([](TPrintSelectDlg& select) {
    QTest::mouseClick(select.NoneButton(), Qt::LeftButton);
  });
  Click(dialog.ItemBox(kPrintPlots));
  // By itself a tri-state box goes from partially checked to checked; it ends unchecked here
  // because the empty selection decides the state.
  EXPECT_EQ(dialog.ItemBox(kPrintPlots)->checkState(), Qt::Unchecked);

  // An item without parts opens no list; the click simply toggles the box.
  Click(dialog.ItemBox(kPrintEquations));
  EXPECT_EQ(dialog.ItemBox(kPrintEquations)->checkState(), Qt::Unchecked);
  dialog.reject();
}

// The Equations window's own item: a distributable program whose entry
// hides the equations offers no box to print them.
TEST_F(PrintDialogUiTest, WithheldEquationsCannotBeChosen) {
  const struct {
    const char* name;
    bool distributable;
    bool equations_visible;
    bool offered;
  } cases[] = {
      {"ordinary program", false, false, true},
      {"entry showing the equations", true, true, true},
      {"entry hiding the equations", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have left the mode on, so each case starts from an ordinary program.
    G().DistributableMode = false;
    if (c.distributable) RunAsDistributable(c.equations_visible);
    // A new dialog for each case, so no box carries its state over from the case before.
    TPrintDlg dialog(w_->Printer(), w_);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QCheckBox* box = dialog.ItemBox(kPrintEquations);
    EXPECT_EQ(box->isEnabled(), c.offered);
    // A withheld item must be unchecked as well as disabled, or Print could still include it.
    EXPECT_EQ(box->checkState() == Qt::Checked, c.offered);
  }
  // The last case leaves the mode on; it is global and must not outlast the test.
  G().DistributableMode = false;
}

TEST_F(PrintDialogUiTest, AMalformedRangeKeepsTheDialogOpen) {
  TestWindow equations{"Equations"};
  RegisterTestItem(kPrintEquations, equations);
  TPrintDlg dialog(w_->Printer(), w_);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_TRUE(dialog.AllButton()->isChecked());
  // Typing a range chooses "Pages".
  QTest::mouseClick(dialog.PageRangeEdit(), Qt::LeftButton);
  EXPECT_TRUE(dialog.PagesButton()->isChecked());
  dialog.PageRangeEdit()->setText(QStringLiteral("abc"));
  QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  EXPECT_TRUE(dialog.isVisible());
  // One box only: the bad range is reported once, and no further message follows.
  ASSERT_EQ(services_->boxes.size(), 1u);
  // rfind with position 0 tests the beginning of the text only. The message names "a", the first
  // character of "abc".
  EXPECT_EQ(services_->boxes[0].text.rfind("Illegal character a was", 0), 0u)
      << services_->boxes[0].text;
  // The range is refused before any output is made.
  EXPECT_FALSE(QFile::exists(pdf_));
  dialog.reject();
}

// The preview covers the screen, its last page can only be closed, and
// the Print dialog stays open with the boxes as the user left them.
TEST_F(PrintDialogUiTest, PreviewKeepsTheDialogOpenWithItsChoices) {
  TestWindow equations("Equations");
  TestWindow formatted("Formatted");
  RegisterTestItem(kPrintEquations, equations);
  RegisterTestItem(kPrintFormatted, formatted);
  TPrintDlg dialog(w_->Printer(), w_);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Unchecked by the user on purpose: the end of the test shows that the preview did not reset it.
  Click(dialog.ItemBox(kPrintFormatted));
  ASSERT_EQ(dialog.ItemBox(kPrintFormatted)->checkState(), Qt::Unchecked);
  bool next_enabled = true;
  QString cancel_caption;
  QSize preview_size;
  // Tries again every 10 ms until a preview waits. It needs a std::function because it passes
  // itself to the timer, and it must stay alive until the preview has been closed.
  std::function<void()> close_preview = [&] {
    TPreviewDlg* preview = TPreviewDlg::Waiting();
    if (preview == nullptr) {
      QTimer::singleShot(10, close_preview);
      return;
    }
    // These are read before the click on Cancel, since the preview may be gone after it.
    next_enabled = preview->NextBtn()->isEnabled();
    cancel_caption = preview->CancelBtn()->text();
    preview_size = preview->size();
    QTest::mouseClick(preview->CancelBtn(), Qt::LeftButton);
  };
  // Queued first: the click on Preview does not return while the preview waits, so the closing has
  // to come from inside its event loop.
  QTimer::singleShot(0, close_preview);
  QTest::mouseClick(dialog.PreviewButton(), Qt::LeftButton);
  // The few lines of one item fit on a single page, so the first page is also the last.
  EXPECT_FALSE(next_enabled);
  EXPECT_EQ(cancel_caption, QStringLiteral("Done"));
  const QSize screen = dialog.screen()->availableGeometry().size();
  // Half the height of the screen is a loose bound that leaves room for window frames and for how
  // the desktop places windows.
  EXPECT_GE(preview_size.height(), screen.height() / 2);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_EQ(dialog.ItemBox(kPrintEquations)->checkState(), Qt::Checked);
  EXPECT_EQ(dialog.ItemBox(kPrintFormatted)->checkState(), Qt::Unchecked);
  dialog.reject();
}

// Without a printer, Print says so and offers a PDF file; the job goes to
// the file chosen. No, or no file, prints nothing and keeps the dialog.
TEST_F(PrintDialogUiTest, WithoutAPrinterPrintOffersAPdfFile) {
  // The offer is made only when no printer is found, so the test cannot run on a machine that has
  // one.
  if (!QPrinterInfo::availablePrinterNames().isEmpty())
    GTEST_SKIP() << "this machine has a printer";
  // Takes back the PDF output from SetUp, which would otherwise count as a place to print to.
  w_->Printer().setOutputFormat(QPrinter::NativeFormat);
  w_->Printer().setOutputFileName(QString());
  TestWindow equations("Equations");
  RegisterTestItem(kPrintEquations, equations);
  TPrintDlg dialog(w_->Printer(), w_);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.PrinterEdit()->text(),
            QStringLiteral("(no printer installed)"));
  // The scripted services give this answer to the next message box, so it must be set before the
  // click.
  services_->answers = {kResultNo};
  QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  // Answering No ends the attempt: there is one question and the dialog stays.
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_EQ(services_->boxes[0].text,
            "No printer is installed.  Print to a PDF file instead?");
  EXPECT_TRUE(dialog.isVisible());

  services_->answers = {kResultYes};
  // The file dialog is scripted as well; this path differs from `pdf_`, so finding the text there
  // proves that the chosen file was used.
  services_->chosen_files = {out_.path() / "offered.pdf"};
  QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  const QString text = RunTool(
      "pdftotext",
      {QString::fromStdString((out_.path() / "offered.pdf").string()), "-"});
  // Part 0 is what an item without parts prints.
  EXPECT_TRUE(text.contains(QStringLiteral("Equations part 0 line 1")))
      << text.toStdString();
}

// File > Print Preview opens the Print dialog with its preview in front.
TEST_F(PrintDialogUiTest, FileMenuOffersPrintPreview) {
  TestWindow equations("Equations");
  RegisterTestItem(kPrintEquations, equations);
  QAction* item = w_->findChild<QAction*>(QStringLiteral("PrintPreview1"));
  ASSERT_NE(item, nullptr);
  // The ampersand marks the "v" as the menu's access key.
  EXPECT_EQ(item->text(), QStringLiteral("Print Pre&view"));
  bool previewed = false;
  // Two windows have to be closed in turn, the preview in front and then the Print dialog behind
  // it. The second closer is armed only after the preview is dismissed; without it trigger() would
  // not return.
  std::function<void()> close_preview = [&] {
    TPreviewDlg* preview = TPreviewDlg::Waiting();
    if (preview == nullptr) {
      QTimer::singleShot(10, close_preview);
      return;
    }
    previewed = true;
    QTest::mouseClick(preview->CancelBtn(), Qt::LeftButton);
    WhenModalOpens<TPrintDlg>([](TPrintDlg& d) { d.reject(); });
  };
  QTimer::singleShot(0, close_preview);
  w_->PrepareFileMenu();
  item->trigger();
  EXPECT_TRUE(previewed);
  EXPECT_FALSE(QFile::exists(pdf_));
}

TEST_F(PrintDialogUiTest, CtrlPCompilesWithoutResultWindowsAndKeepsTheValues) {
  Type("x = 2\ny = 3*x\n");
  // Gives the values x = 2 and y = 6, which must survive both passes below.
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  // The second pass also adds an equation for z, so the compiled program differs from the solved
  // one in more than a number.
  for (const bool solution_shown : {true, false}) {
    SCOPED_TRACE(solution_shown);
    // Typing hides the Solution window; the user shows it again.
    Type(solution_shown ? "x = 4\ny = 3*x\n" : "x = 5\ny = 3*x\nz = y\n");
    if (solution_shown) w_->OnShowSolution();
    ASSERT_FALSE(G().CompiledOK);
    ASSERT_EQ(w_->SolutionForm()->IsVisible, solution_shown);
    // Kept to show that Ctrl+P itself does not change it, whatever typing did to it.
    const bool solved = G().CalcDone;
    bool opened = false;
    WhenModalOpens<TPrintDlg>([&](TPrintDlg& dialog) {
      opened = true;
      dialog.reject();
    });
    PressCtrlP();
    EXPECT_TRUE(opened);
    // Ctrl+P compiles only when the Solution window is hidden. With it shown, the changed text
    // stays uncompiled.
    EXPECT_EQ(G().CompiledOK, !solution_shown);
    EXPECT_EQ(G().CalcDone, solved);
    std::map<std::string, Real> values;
    for (const auto& v : G().MainBlock->Variable) values[v->Name] = v->Value;
    // Each count is 0 or 1, so 2 means both names exist. Checked first because operator[] below
    // would silently add a missing name with the value 0.
    ASSERT_EQ(values.count("x") + values.count("y"), 2u);
    // The text now says x = 4 or x = 5, so solving it would give y = 12 or 15. The old 2 and 6
    // show that nothing was solved.
    EXPECT_EQ(values["x"], 2.0L);
    EXPECT_EQ(values["y"], 6.0L);
  }
}

TEST_F(PrintDialogUiTest, TheToolBarButtonOpensTheDialog) {
  QAction* button = w_->findChild<QAction*>(QStringLiteral("Printbutton1"));
  ASSERT_NE(button, nullptr);
  // The button's state is brought up to date here; triggering a disabled action does nothing, and
  // the dialog would never open.
  w_->Idle();
  ASSERT_TRUE(button->isEnabled());
  bool opened = false;
  WhenModalOpens<TPrintDlg>([&](TPrintDlg& dialog) {
    opened = true;
    dialog.reject();
  });
  button->trigger();
  EXPECT_TRUE(opened);
}

TEST_F(PrintDialogUiTest, CtrlPPrintsTheRegisteredItemsToAPdf) {
  TestWindow equations{"Equations"};
  TestWindow tables{"Lookup", {"Lookup 1", "Lookup 2"}};
  // The remaining flags become false, so only "Lookup 2" is chosen.
  tables.Selected = {false, true};
  // A hidden window with a chosen part is still offered and printed.
  tables.Visible = false;
  RegisterTestItem(kPrintEquations, equations);
  RegisterTestItem(kPrintLookup, tables);
  std::vector<std::string> recorded;
  G().MacroMemoAdd = [&](const std::string& s) { recorded.push_back(s); };
  bool closed = false;
  WhenModalOpens<TPrintDlg>([&](TPrintDlg& dialog) {
    // One of two tables is chosen, so the box starts in the middle state without any click.
    EXPECT_EQ(dialog.ItemBox(kPrintLookup)->checkState(),
              Qt::PartiallyChecked);
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
    // The click returns after the job is done, so the dialog's state can be read at once, while
    // the dialog still exists.
    closed = !dialog.isVisible();
  });
  PressCtrlP();
  EXPECT_TRUE(closed);
  // Macro numbering starts at 1 and part numbers at 0: LOOK2 here is the table that prints as
  // "Lookup part 1" below.
  EXPECT_EQ(recorded, (std::vector<std::string>{"PRINT  Equ LOOK2"}));
  const QString text = RunTool("pdftotext", {"-layout", pdf_, "-"});
  ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
  for (const char* line :
       {"File:(Untitled)", "Page 1", "KYV Ver. ", "Equations part 0 line 1",
        "Equations part 0 line 2", "Lookup part 1 line 1",
        "Lookup part 1 line 2"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << text.toStdString();
  }
  // The table that was not chosen must leave no line in the file.
  EXPECT_FALSE(text.contains(QStringLiteral("Lookup part 0")));
}

// The windows' own items: a solved document with the Solution and
// Residuals windows checked prints both, the Solution first.
TEST_F(PrintDialogUiTest, SolutionAndResidualsPrintInTheRunOrder) {
  Type("x + y = 3\nx - y = 1\n");
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  w_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
  w_->EquationsEditor()->setFocus();
  // F11 is sent to the editor, as a user would press it, and brings up the Residuals window, whose
  // item is printed below.
  QTest::keyClick(w_->EquationsEditor(), Qt::Key_F11);
  auto* residuals =
      w_->findChild<TResidualForm*>(QStringLiteral("ResidualForm"));
  ASSERT_NE(residuals, nullptr);
  ASSERT_TRUE(residuals->IsVisible);
  bool closed = false;
  WhenModalOpens<TPrintDlg>([&](TPrintDlg& dialog) {
    // A shown Solution window comes checked (its tabs are chosen one by
    // one); the Residuals box is a plain one.
    if (dialog.ItemBox(kPrintResiduals)->checkState() == Qt::Unchecked)
      Click(dialog.ItemBox(kPrintResiduals));
    // Partially checked is accepted too, because the Solution item has parts.
    EXPECT_NE(dialog.ItemBox(kPrintSolution)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.ItemBox(kPrintResiduals)->checkState(), Qt::Checked);
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
    closed = !dialog.isVisible();
  });
  PressCtrlP();
  EXPECT_TRUE(closed);
  const QString text = RunTool("pdftotext", {"-layout", pdf_, "-"});
  ASSERT_FALSE(text.isEmpty()) << "pdftotext read nothing";
  // indexOf gives the place of the text in the printout, or -1 when it is missing, so comparing
  // two places tells which was printed first.
  const qsizetype solution = text.indexOf(QStringLiteral("SOLUTION"));
  const qsizetype listing =
      text.indexOf(QStringLiteral("There are a total of 2 equations"));
  // With the first place at 0 or more, the next check proves both that the residuals listing was
  // found and that it comes after the solution.
  EXPECT_GE(solution, 0) << text.toStdString();
  EXPECT_GT(listing, solution) << text.toStdString();
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

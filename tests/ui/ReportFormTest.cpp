// ReportFormTest.cpp - the Report window as a user meets it: character
// formats on the selection or on what is typed next, highlight, the font
// list's line, the ruler's marks and the status line, links through a fake
// command sink, import and export messages, the paste, tab and plot
// dialogs, a PDF of two pages, activation in a distributable program, and
// Solve with the window in front.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/VariableRec.h"
#include "core/print/PrintSelection.h"
#include "reports/ReportModel.h"
#include "reports/ReportReferences.h"
#include "reports/ReportRuler.h"
#include "reports/ui/TReportDialogs.h"
#include "reports/ui/TReportEdit.h"
#include "reports/ui/TReportForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Tests the Report window with its surroundings replaced. The fixture puts a TReportForm in a bare
// QMdiArea and points its callbacks at vectors, so a link that would run a command or open an
// address is only recorded; message boxes and beeps are counted by services(). Most tests call the
// form's handlers directly and then read the editor's text and formats. The Solve test at the end
// needs the complete main window and has its own fixture.
class ReportFormTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetEquations("T = 300\n");
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError());
    // The block is made current before the variable's number is asked for, and that number then
    // indexes the same block.
    G().CurrentBlock = G().MainBlock;
    t_ = GetVarNo("T");
    VariableRec& v = *G().MainBlock->Variable[static_cast<std::size_t>(t_ - 1)];
    v.Value = 300.0L;
    v.InUse = 1;
    area_ = std::make_unique<QMdiArea>();
    area_->resize(900, 600);
    area_->show();
    // form_ is a plain pointer to a window the area deletes, so the tests must not delete it.
    form_ = new TReportForm(area_.get());  // owned by the area
    form_->Show();
    // Waits until the area is really on screen, since the tests send keys to the editor and read
    // positions of laid-out marks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area_.get()));
    // The callbacks capture the fixture and must be set before a test clicks a link. windows_ is
    // read when the form asks, so a test can change it between two clicks.
    form_->RunCommand = [this](ReportLinkKind k) { commands_.push_back(k); };
    form_->OpenUrl = [this](const QUrl& url) { opened_.push_back(url); };
    form_->DescribeWindows = [this] { return windows_; };
  }
  // Takes the form with it: form_ points at nothing from here on.
  void TearDown() override { area_.reset(); }

  TReportEdit& Edit() const { return *form_->Editor; }
  void Type(const char* text) { QTest::keyClicks(form_->Editor, text); }
  // Positions lie between characters. Select(1, 3) takes the characters 1 and 2 and leaves the
  // caret after them.
  void Select(int from, int to) {
    QTextCursor c = Edit().textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    Edit().setTextCursor(c);
  }
  // A cursor reports the format of the character before it, hence pos + 1 to ask about the
  // character at pos.
  QTextCharFormat FormatAt(int pos) const {
    QTextCursor c(Edit().document());
    c.setPosition(pos + 1);
    return c.charFormat();
  }
  // Variable numbers count from 1, the array from 0.
  VariableRec& T() const {
    return *G().MainBlock->Variable[static_cast<std::size_t>(t_ - 1)];
  }

  std::unique_ptr<QMdiArea> area_;
  TReportForm* form_ = nullptr;
  std::int32_t t_ = 0;
  std::vector<ReportLinkKind> commands_;
  std::vector<QUrl> opened_;
  // One flag for each window slot, all closed at the start.
  std::array<bool, 16> windows_{};
};

TEST_F(ReportFormTest, StylesGoToTheSelectionOrToWhatIsTypedNext) {
  // `apply` works the form's control and `has` reads the resulting format, so each style goes
  // through the same two checks.
  struct StyleCase {
    const char* name;
    std::function<void(TReportForm&)> apply;
    std::function<bool(const QTextCharFormat&)> has;
  };
  const StyleCase cases[] = {
      {"bold",
       [](TReportForm& f) {
         // setChecked does not emit clicked, so the state is set first and the handler is then
         // called as a click would call it.
         f.BoldButton->setChecked(true);
         f.BoldButtonClick();
       },
       [](const QTextCharFormat& c) { return c.fontWeight() >= QFont::Bold; }},
      {"italic",
       [](TReportForm& f) {
         f.ItalicButton->setChecked(true);
         f.ItalicButtonClick();
       },
       [](const QTextCharFormat& c) { return c.fontItalic(); }},
      {"underline",
       [](TReportForm& f) {
         f.UnderlineButton->setChecked(true);
         f.UnderlineButtonClick();
       },
       [](const QTextCharFormat& c) { return c.fontUnderline(); }},
      {"size",
       [](TReportForm& f) {
         // Two sizes in a row, as when a user retypes the field: the last one must win.
         f.FontSize->setText("9");
         f.FontSize->setText("18");
       },
       [](const QTextCharFormat& c) { return c.fontPointSize() == 18; }},
      {"font",
       [](TReportForm& f) { f.FontNameChange(f.FontName->findText("Times New Roman")); },
       [](const QTextCharFormat& c) {
         // value(0) gives an empty string when no family is set, so plain text fails the test
         // instead of crashing it.
         return c.fontFamilies().toStringList().value(0) == "Times New Roman";
       }},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the text is not enough: the caret's format is reset too, or the style of the
    // previous case would carry over.
    Edit().clear();
    Edit().setCurrentCharFormat(QTextCharFormat());
    Type("abcd");
    // A selection: only its characters change.
    Select(1, 3);
    // Select(1, 3) on "abcd" covers b and c. The checks on a and d catch a style that spills over
    // either end.
    c.apply(*form_);
    EXPECT_FALSE(c.has(FormatAt(0)));
    EXPECT_TRUE(c.has(FormatAt(1)));
    EXPECT_TRUE(c.has(FormatAt(2)));
    EXPECT_FALSE(c.has(FormatAt(3)));
    // No selection: the text stays, what is typed next takes it.
    Edit().clear();
    Edit().setCurrentCharFormat(QTextCharFormat());
    form_->SelectionChange();
    Type("ab");
    // Nothing is selected now, so the style must wait at the caret: a and b stay plain and only
    // the c typed next has it.
    c.apply(*form_);
    EXPECT_FALSE(c.has(FormatAt(0)));
    EXPECT_FALSE(c.has(FormatAt(1)));
    Type("c");
    EXPECT_TRUE(c.has(FormatAt(2)));
  }
}

TEST_F(ReportFormTest, HighlightTogglesYellowAndTheLineBeeps) {
  Type("abcd");
  struct HiliteCase {
    QColor before;
    QColor after;
  };
  // Yellow turns to white, and any other colour in the list turns to yellow, blue included. The
  // same two characters serve for all three cases.
  for (const HiliteCase c : {HiliteCase{QColor(255, 255, 0), Qt::white},
                             HiliteCase{Qt::white, QColor(255, 255, 0)},
                             HiliteCase{Qt::blue, QColor(255, 255, 0)}}) {
    Select(0, 2);
    QTextCharFormat f;
    f.setBackground(c.before);
    Edit().textCursor().mergeCharFormat(f);
    form_->HiliteClick();
    EXPECT_FALSE(Edit().textCursor().hasSelection());
    EXPECT_EQ(FormatAt(0).background().color(), c.after);
    EXPECT_EQ(FormatAt(1).background().color(), c.after);
  }

  // Sound numbers count from 1, the array from 0. The sound is switched on so that the beep can be
  // counted.
  G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;
  // A real font is chosen first, so there is a name to go back to when the line is picked.
  form_->FontNameChange(form_->FontName->findText("Times New Roman"));
  const int line = form_->FontName->findText(QString(48, '-'));
  // The line of 48 dashes comes after four font names, at index 4 counted from 0.
  ASSERT_EQ(line, 4);
  // Moves the box onto the line as a user's pick would, then runs the handler, which has to beep
  // and put the earlier font back.
  form_->FontName->setCurrentIndex(line);
  form_->FontNameChange(line);
  EXPECT_EQ(services().beeps, 1);
  EXPECT_EQ(form_->FontName->currentText(), "Times New Roman");
}

TEST_F(ReportFormTest, RulerMarksSetIndentsAndTabsAndStatusShowsThePlace) {
  QTextBlockFormat b;
  b.setLeftMargin(20);  // 15 pt
  b.setTextIndent(40);  // the first line 30 pt further: 45 pt in
  Edit().textCursor().mergeBlockFormat(b);
  // A mark is placed by its left edge but points with its middle. Dropping it at 6 - ofs puts the
  // middle at 6, the ruler's zero.
  const int ofs = form_->Marks[TReportForm::kLeftInd]->width() / 2;
  form_->DropRulerMark(TReportForm::kLeftInd, 6 - ofs);
  // The other lines at minus the first line's indent: the margin.
  const QTextBlockFormat after = Edit().textCursor().blockFormat();
  EXPECT_EQ(after.leftMargin(), 0);
  // The first line must not move. It began at 20 + 40 = 60 pixels, so with the margin at 0 the
  // indent has to be the whole 60, still 45 points.
  EXPECT_EQ(after.textIndent(), 60);

  // The positions rise, so the newest tab is the last in the list.
  for (const int x : {38, 100, 139}) {
    SCOPED_TRACE(x);
    form_->DropRulerMark(TReportForm::kTabInd, x);
    const QList<QTextOption::Tab> tabs =
        Edit().textCursor().blockFormat().tabPositions();
    ASSERT_FALSE(tabs.isEmpty());
    // A pixel is 0.75 point, and the ruler keeps whole points by integer division. 38 gives 32 * 3
    // / 4 = 24, 100 gives 70 and not 70.5, 139 gives 99 and not 99.75.
    EXPECT_DOUBLE_EQ(tabs.back().position * 0.75, (x - 6) * 3 / 4);
    // The mark jumps from where it was dropped to the place of the rounded position.
    EXPECT_EQ(form_->Marks[TReportForm::kTabInd]->x(),
              RulerPixels((x - 6) * 3 / 4) + 7);
  }

  Edit().textCursor().insertText("one\ntwo\nthree and more");
  QTextCursor c = Edit().textCursor();
  c.setPosition(Edit().document()->findBlockByNumber(2).position() + 11);
  Edit().setTextCursor(c);
  EXPECT_EQ(form_->Panels[0]->text(), " Line:   3   Col:  12");
  EXPECT_EQ(form_->Panels[1]->text(), "Insert");
  QTest::keyClick(form_->Editor, Qt::Key_Insert);
  EXPECT_EQ(form_->Panels[1]->text(), "Overwrite");
  EXPECT_TRUE(form_->Panels[2]->text().isEmpty());
}

TEST_F(ReportFormTest, LinksRunCommandsOrOpenByTheLinkRule) {
  // Both commands work on a table, and with every window flag false they are dropped without a
  // message.
  form_->UrlClick("\\\\KYV_SOLVETABLE");
  form_->UrlClick("\\\\KYV_MINMAXTABLE");
  EXPECT_TRUE(commands_.empty());
  form_->UrlClick("\\\\KYV_SOLVE");
  // With the parametric slot open the table command runs. Solve and MinMax do not depend on it.
  windows_[kSlotParametric] = true;
  form_->UrlClick("\\\\KYV_MINMAXTABLE");
  form_->UrlClick("\\\\KYV_MINMAX");
  EXPECT_EQ(commands_, (std::vector<ReportLinkKind>{ReportLinkKind::Solve,
                                                    ReportLinkKind::MinMaxTable,
                                                    ReportLinkKind::MinMax}));

  form_->UrlClick("http://example.org/a");
  form_->UrlClick("www.example.org");
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0], QUrl("http://example.org/a"));
  // An address that starts with www gets the http scheme; a full address is passed on as it is.
  EXPECT_EQ(opened_[1], QUrl("http://www.example.org"));
  // Neither the dropped commands nor the web addresses may ask anything.
  EXPECT_TRUE(services().boxes.empty());

  // A program asks, and even a Yes runs nothing.
  for (const char* link : {"file:/bin/sh", "\\\\server\\setup.exe"}) {
    SCOPED_TRACE(link);
    services().answers.push_back(kResultYes);
    // Boxes add up over the whole test, so each step compares with the count just before it. One
    // more box also shows that the queued answer was used and is not left for the next question.
    const std::size_t boxes = services().boxes.size();
    form_->UrlClick(link);
    EXPECT_EQ(services().boxes.size(), boxes + 1);
    EXPECT_EQ(opened_.size(), 2u);
  }
  // A document file opens after a Yes, not after a No.
  services().answers.push_back(kResultNo);
  form_->UrlClick("file:/tmp/notes.txt");
  EXPECT_EQ(opened_.size(), 2u);
  services().answers.push_back(kResultYes);
  form_->UrlClick("file:/tmp/notes.txt");
  ASSERT_EQ(opened_.size(), 3u);
  // The short form file:/tmp/notes.txt must arrive as a proper local file address.
  EXPECT_EQ(opened_[2], QUrl::fromLocalFile("/tmp/notes.txt"));
}

TEST_F(ReportFormTest, ImportInsertsAtTheCaretAndNamesFilesThatFail) {
  // The writer below is a temporary that closes at the end of its statement, so the text is on
  // disk before the import reads it.
  const std::filesystem::path file = temp_.path() / "in.txt";
  { std::ofstream(file) << "imported"; }
  Type("ab");
  QTextCursor c = Edit().textCursor();
  c.setPosition(1);
  Edit().setTextCursor(c);
  EXPECT_TRUE(form_->ImportFile(file));
  // With the caret at 1 the text goes between a and b.
  EXPECT_EQ(Edit().toPlainText(), "aimportedb");
  EXPECT_TRUE(ReportState().Edited);

  // A directory with a report's extension: the path exists, but it cannot be read as a file. It
  // stands beside a name that does not exist at all.
  std::filesystem::create_directory(temp_.path() / "dir.rtf");
  struct FailCase {
    std::filesystem::path file;
    int error;
  };
  for (const FailCase& f : {FailCase{temp_.path() / "none.rtf", kErrFileNotFound},
                            FailCase{temp_.path() / "dir.rtf", kErrUnexpectedRead}}) {
    SCOPED_TRACE(f.file.string());
    const std::size_t boxes = services().boxes.size();
    EXPECT_FALSE(form_->ImportFile(f.file));
    ASSERT_EQ(services().boxes.size(), boxes + 1);
    EXPECT_NE(services().boxes.back().text.find(f.file.string()), std::string::npos);
    // The failure has been reported by then and must not stay set, or the next step would find an
    // old error.
    EXPECT_FALSE(HasError());
  }
  // Failed imports leave the text as it was.
  EXPECT_EQ(Edit().toPlainText(), "aimportedb");

  // The export writes what the editor holds, references as their text.
  ASSERT_TRUE(Edit().InsertVarRef(2, t_, false));
  const std::filesystem::path out = temp_.path() / "out.txt";
  ASSERT_TRUE(form_->ExportFile(out));
  std::ifstream in(out);
  const std::string text((std::istreambuf_iterator<char>(in)),
                         std::istreambuf_iterator<char>());
  // The export must hold the reference's value but none of the ## markers that surround it in RTF.
  EXPECT_NE(text.find("300"), std::string::npos);
  EXPECT_EQ(text.find("##"), std::string::npos);
}

TEST_F(ReportFormTest, PasteSpecialListsWhatTheClipboardHolds) {
  QMimeData text;
  text.setText("x");
  TPasteSpecialDlg only_text(nullptr, text);
  ASSERT_EQ(only_text.FormatListBox->count(), 1);
  EXPECT_EQ(only_text.FormatListBox->item(0)->text(), "Text");
  // No row is picked first, so the dialog must already have a choice when it opens.
  only_text.AcceptChosenFormat();
  EXPECT_EQ(only_text.FormatNo, 0);
  EXPECT_EQ(only_text.Format, "text/plain");

  QMimeData both;
  both.setData("text/rtf", "{\\rtf1 x}");
  both.setImageData(QImage(2, 2, QImage::Format_RGB32));
  TPasteSpecialDlg two(nullptr, both);
  QStringList lines;
  // Gathered into a list so that the checks do not depend on the order; the count of 2 then rules
  // out further lines.
  for (int i = 0; i < two.FormatListBox->count(); ++i) lines << two.FormatListBox->item(i)->text();
  EXPECT_TRUE(lines.contains("Formatted Text (RTF)"));
  EXPECT_TRUE(lines.contains("BitMap"));
  EXPECT_EQ(lines.size(), 2);
}

TEST_F(ReportFormTest, TabDialogEditsThePositionsAndOkWritesPoints) {
  QTextBlockFormat b;
  b.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab),     // 1 in
                     QTextOption::Tab(192, QTextOption::LeftTab)});  // 2 in
  Edit().textCursor().mergeBlockFormat(b);
  // Switched on so that the refused entry can be counted as a beep.
  G().FormatInfo.Sounds[kSoundError - 1] = 1;
  TSetTabsDlg dialog(nullptr, Edit());
  // Nothing is typed and no row is chosen yet, so there is nothing to add or remove.
  EXPECT_FALSE(dialog.AddButton->isEnabled());
  EXPECT_FALSE(dialog.RemoveButton->isEnabled());
  dialog.TabStopEdit->setText("1.5");
  EXPECT_TRUE(dialog.AddButton->isEnabled());
  dialog.AddButtonClick();
  ASSERT_EQ(dialog.TabStopListBox->count(), 3);
  // The new stop is sorted in between 1 and 2 and not put at the end.
  EXPECT_EQ(dialog.TabStopListBox->item(1)->text(), "1.5");
  dialog.TabStopEdit->setText("abc");
  dialog.AddButtonClick();
  EXPECT_EQ(services().beeps, 1);
  EXPECT_EQ(dialog.TabStopListBox->count(), 3);
  // Row 2 is now the stop at 2 inches, the one that must be missing at the end.
  dialog.TabStopListBox->setCurrentRow(2);
  EXPECT_TRUE(dialog.RemoveButton->isEnabled());
  dialog.RemoveButtonClick();
  // Only the display changes to centimetres: 1 inch reads 2.54.
  dialog.UnitsClick();
  EXPECT_EQ(dialog.Units->text(), "cm");
  EXPECT_EQ(dialog.TabStopListBox->item(0)->text(), "2.54");
  dialog.OKBtnClick();
  // 1 in and 1.5 in; the stop removed is gone.
  const QList<QTextOption::Tab> tabs = Edit().textCursor().blockFormat().tabPositions();
  ASSERT_EQ(tabs.size(), 2);
  // 1 inch is 72 points and 1.5 inches are 108, stored as 96 and 144 pixels. The units were
  // centimetres when OK was clicked, so the way there and back must not lose digits.
  EXPECT_DOUBLE_EQ(tabs[0].position * 0.75, 72);
  EXPECT_DOUBLE_EQ(tabs[1].position * 0.75, 108);
}

TEST_F(ReportFormTest, SelectPlotGivesTheLineAfterOk) {
  TSelectPlotDlg dialog(nullptr, {"Plot 1", "Pressure", "Plot 3"});
  // -1 means no plot chosen. Moving the row does not change it; only OK does.
  EXPECT_EQ(dialog.PlotNo, -1);
  EXPECT_TRUE(dialog.AutoUpdate->isChecked());
  dialog.PlotListBox->setCurrentRow(1);
  EXPECT_EQ(dialog.PlotNo, -1);
  dialog.OKBtnClick();
  // Rows count from 0 and PlotNo from 1, so row 1 gives 2.
  EXPECT_EQ(dialog.PlotNo, 2);
}

TEST_F(ReportFormTest, PdfOfATwoPageReportHoldsTwoPages) {
  Edit().clear();
  // A fixed font and size keep the page count steady. Another size, paper or number of lines may
  // need another expected count.
  Edit().document()->setDefaultFont(QFont("DejaVu Sans", 10));
  QString text;
  for (int i = 1; i <= 90; ++i) text += QString("Line %1\n").arg(i);
  Edit().setPlainText(text);
  const QString file = QString::fromStdString((temp_.path() / "report.pdf").string());
  {
    // The block ends the writer's life, which completes the file before pdfinfo opens it.
    QPdfWriter pdf(file);
    pdf.setPageSize(QPageSize(QPageSize::Letter));
    pdf.setResolution(300);
    form_->PrintOn(pdf);
  }
  QProcess info;
  info.start("pdfinfo", {file});
  // Also false when pdfinfo could not be started, so the test fails on a machine without that
  // program.
  ASSERT_TRUE(info.waitForFinished(20000));
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+2\\n"))) << out.toStdString();
}

TEST_F(ReportFormTest, ActivationUpdatesReferencesAndDistributableIsReadOnly) {
  ASSERT_TRUE(Edit().InsertVarRef(1, t_, false));
  EXPECT_TRUE(Edit().toPlainText().contains("300"));
  // Changing the value alone leaves the report's text as it is; the activation brings the new
  // value in.
  T().Value = 400.0L;
  form_->FormActivate();
  EXPECT_TRUE(Edit().toPlainText().contains("400")) << Edit().toPlainText().toStdString();
  // Checked before the mode changes, so the read-only state below can only come from the second
  // activation.
  EXPECT_FALSE(Edit().isReadOnly());
  G().DistributableMode = true;
  form_->FormActivate();
  EXPECT_TRUE(Edit().isReadOnly());
}

// The Print dialog makes the Report's references current before printing.
TEST_F(ReportFormTest, PrintDialogActivatesTheReportItPrints) {
  ASSERT_TRUE(Edit().InsertVarRef(1, t_, false));
  T().Value = 400.0L;
  PrintDialogModel dialog;
  // FormActivate is not called here: the dialog's own activation has to refresh the report.
  dialog.Activate();
  EXPECT_TRUE(Edit().toPlainText().contains("400")) << Edit().toPlainText().toStdString();
}

class ReportSolveTest : public ScriptedWindowTest {
 protected:
  // Solve belongs to the main window, so this fixture starts the complete program window and stops
  // if that fails.
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
};

// Counts the times a widget was hidden.
class HideCounter : public QObject {
 public:
  int hides = 0;
  // Returning false lets the event go on to the widget, so counting does not change what the
  // window does.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) ++hides;
    return false;
  }
};

TEST_F(ReportSolveTest, SolveClosesTheReportAndBringsItBackUpdated) {
  w_->EquationsEditor()->setPlainText("T = 300");
  w_->OnSolve();
  QApplication::processEvents();
  ASSERT_TRUE(G().CalcDone);
  w_->ShowKind(kWinReport);
  // Null if the slot is empty or holds another kind of window.
  auto* form = dynamic_cast<TReportForm*>(w_->WindowSlots().At(kSlotReport));
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  // The main block is made current before the number of T is looked up in it.
  G().CurrentBlock = G().MainBlock;
  ASSERT_TRUE(form->Editor->InsertVarRef(1, GetVarNo("T"), false));
  EXPECT_TRUE(form->Editor->toPlainText().contains("300"));
  // Lives on the stack, while the window it watches outlives the test body. Qt drops an event
  // filter when the filter object is destroyed.
  HideCounter counter;
  form->SubWindow()->installEventFilter(&counter);

  w_->EquationsEditor()->setPlainText("T = 450");
  // The report has to be the active window when Solve starts, since its return to the front is
  // what is checked.
  form->BringToFront();
  QApplication::processEvents();
  w_->OnSolve();
  QApplication::processEvents();
  ASSERT_TRUE(G().CalcDone);
  // Without this count a report that was never closed would pass the visibility checks below.
  EXPECT_GE(counter.hides, 1);
  EXPECT_TRUE(form->IsVisible);
  EXPECT_EQ(form->SubWindow()->mdiArea()->activeSubWindow(), form->SubWindow());
  // The reference was inserted at 300 and nobody updates it by hand, so 450 shows that the window
  // came back refreshed.
  EXPECT_TRUE(form->Editor->toPlainText().contains("450"))
      << form->Editor->toPlainText().toStdString();
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

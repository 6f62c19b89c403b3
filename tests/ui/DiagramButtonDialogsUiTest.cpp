// DiagramButtonDialogsUiTest.cpp - the button set-up dialogs in the
// desktop: the help, save, load and link speed buttons with their dialogs,
// a refused field keeping the dialog open, an existing button edited by a
// double click, a calculate button placed, set up, pressed, saved and
// read back, and a plot picture placed through the plot speed button.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "ModalPoll.h"
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/ObjectPropertyDialogs.h"
#include "diagram/ui/TButtonSetupDlg.h"
#include "diagram/ui/TDiagAVIDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotList.h"
#include "plots/render/PlotPictures.h"
#include "plots/ui/PlotPictureFiles.h"

namespace kyv {
namespace KYV_TEST_UID {

// Works the diagram's button and plot picture dialogs through clicks and checks the records they
// leave in the global diagram state. A test registers a handler with WhenModalOpens, then clicks a
// speed button or double clicks the canvas; the handler fills in and closes the dialog while that
// click is still running, and the test reads Buttons() or the object list afterwards. The handler
// therefore has to be registered before the click. SetUp shows the tool bar first, since the speed
// buttons are looked up on it. The last test also grabs the canvas and examines its pixels.
class DiagramButtonDialogsUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 800));
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    w_->ShowDiagramWindow(-1);
    QApplication::processEvents();
    ASSERT_NE(Diagram(), nullptr);
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  QToolButton* Speed(const char* name) {
    return Diagram()->ToolBar()->findChild<QToolButton*>(QString::fromLatin1(name));
  }
  // Mouse events for a scroll area go to its viewport, so clicks and grabs use that widget and its
  // coordinates.
  QWidget* Canvas() { return Diagram()->Canvas()->viewport(); }
  static auto& Buttons() { return DiagramFormState().ButtonList; }
  // GetVarNo takes no block, so the main block is made current first and stays so afterwards. An
  // unknown name gives kNoValue instead of an index into the table.
  static Real ValueOf(const char* name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    return n > 0 ? VariableAt(*G().MainBlock, n)->Value : kNoValue;
  }
};

TEST_F(DiagramButtonDialogsUiTest, HelpSaveAndLoadButtonsStayOnlyWithOk) {
  struct Case {
    const char* speed;
    const char* title;
    const char* caption;
    TButtonType kind;
  };
  const Case cases[] = {
      {"AddHelpBtn", "Help Button Information", "Help", TButtonType::HelpBButton},
      {"MakeSaveButton", "Save Button Information", "Save", TButtonType::SaveBButton},
      {"MakeLoadButton", "Load Button Information", "Load", TButtonType::LoadBButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    // The list is global and would keep the button of the previous case, which would spoil both
    // the empty check and the size check below.
    Buttons().clear();
    QToolButton* speed = Speed(c.speed);
    ASSERT_NE(speed, nullptr);
    WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) { d.CancelBtn->click(); });
    speed->click();
    EXPECT_TRUE(Buttons().empty());  // a cancelled new button leaves nothing

    // The expectations in the handler count for nothing if the dialog never appears, so the flag
    // is checked after the click.
    bool opened = false;
    WhenModalOpens<TButtonSetupDlg>([&](TButtonSetupDlg& d) {
      opened = true;
      EXPECT_EQ(d.windowTitle(), QString::fromLatin1(c.title));
      EXPECT_EQ(d.Edit1->text(), QString::fromLatin1(c.caption));
      EXPECT_EQ(d.DeleteBtn->isVisible(), true);
      // Edit2 is the file field and may be null, as not all of these dialogs have one. Where it
      // exists, OK stays disabled until a file name is typed.
      if (d.Edit2 != nullptr) {
        EXPECT_FALSE(d.OKBtn->isEnabled());  // a help button needs its file
        QTest::keyClicks(d.Edit2, "manual.pdf");
        EXPECT_TRUE(d.OKBtn->isEnabled());
      }
      d.TopE->setText(QStringLiteral("60"));
      d.OKBtn->click();
    });
    speed->click();
    EXPECT_TRUE(opened);
    ASSERT_EQ(Buttons().size(), 1u);
    EXPECT_EQ(Buttons()[0]->ButtonType, c.kind);
    EXPECT_TRUE(Buttons()[0]->Bounds.Visible);
    EXPECT_EQ(Buttons()[0]->HoldTop, 60);
  }
}

TEST_F(DiagramButtonDialogsUiTest, NewLinkButtonToALookupPattern) {
  // Stands in for the user's choice in the file dialog that BrowseButtons[0] opens further down.
  services_->chosen_files = {"/opt/tools/run.EXE"};
  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Link Button Properties"));
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("Link"));
    // The standard pictures the program holds show beside their numbers.
    ASSERT_EQ(d.ImageBox->count(), 36);
    for (const int shown : {6, 24, 28, 30, 31})
      EXPECT_FALSE(d.ImageBox->itemIcon(shown).pixmap(16, 16).isNull()) << shown;
    EXPECT_TRUE(d.ImageBox->itemIcon(0).isNull());
    EXPECT_EQ(d.ImageBox->itemText(6), QStringLiteral("6"));
    EXPECT_TRUE(d.LinkKinds[0]->isChecked());
    EXPECT_EQ(d.LinkKinds[0]->text(), QStringLiteral("Start External Program"));
    EXPECT_FALSE(d.DeleteBtn->isVisible());
    EXPECT_FALSE(d.LinkKinds[3]->isEnabled());  // no hot areas
    // The second browse button stays disabled while the first link kind is the checked one.
    EXPECT_FALSE(d.BrowseButtons[1]->isEnabled());
    d.BrowseButtons[0]->click();
    EXPECT_EQ(d.ExternalEdit->text(), QStringLiteral("/opt/tools/run.EXE"));
    // The index counts from 0 but the stored LinkButtonNo from 1, so LinkKinds[5] is kept as 6.
    // Entry 2 of the lookup list is kept as the pattern "*.CSV".
    d.LinkKinds[5]->click();
    d.LookupFileCB->setCurrentIndex(2);
    d.GlyphIndB->setCurrentIndex(kGlyphTransparent);
    // Qt sends activated for a choice by the user, not for setCurrentIndex, so the signal is
    // emitted by hand to run the dialog's reaction. That reaction checks HideB and takes it out of
    // view.
    emit d.GlyphIndB->activated(kGlyphTransparent);
    EXPECT_TRUE(d.HideB->isChecked());
    EXPECT_FALSE(d.HideB->isVisible());
    d.OKBtn->click();
  });
  Speed("KYVLink")->click();
  ASSERT_EQ(Buttons().size(), 1u);
  TPlotButton& b = *Buttons()[0];
  EXPECT_EQ(b.ButtonType, TButtonType::LinkBButton);
  EXPECT_EQ(b.LinkButtonNo, 6);
  EXPECT_EQ(b.LinkButtonFileName, "*.CSV");
  EXPECT_EQ(b.GlyphInd, kGlyphTransparent);

  // Reopened by a double click it shows the same choice.
  int choice = -1;
  WhenModalOpens<TButtonSetupDlg>([&](TButtonSetupDlg& d) {
    choice = d.LookupFileCB->currentIndex();
    EXPECT_TRUE(d.DeleteBtn->isVisible());
    d.CancelBtn->click();
  });
  // The dialog has to turn the stored "*.CSV" back into list entry 2, which shows that the choice
  // survives the round trip through the record.
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, QPoint(b.HoldLeft + 5, b.HoldTop + 5));
  EXPECT_EQ(choice, 2);
}

TEST_F(DiagramButtonDialogsUiTest, RefusedPlaceKeepsTheDialogOpenOnThatField) {
  struct Case {
    const char* left;
    const char* name;
    const char* message;
  };
  // The first two cases fail on Left, one empty and one not a number. The third has a valid Left,
  // so the name "a.b" is what gets refused; its null message means that the wording is not
  // compared.
  const Case cases[] = {{"", "", "Illegal input for Left."},
                        {"1x", "", "Illegal input for Left."},
                        {"10", "a.b", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + "|" + c.name);
    Buttons().clear();
    // Cleared for each case, so that the single box expected below is the message of this case.
    services_->boxes.clear();
    bool stayed = false;
    bool focused = false;
    WhenModalOpens<TButtonSetupDlg>([&](TButtonSetupDlg& d) {
      // A help button needs its file, so one is typed first; the refusal then comes from the field
      // under test.
      QTest::keyClicks(d.Edit2, "h.pdf");
      d.LeftE->setText(QString::fromLatin1(c.left));
      d.NameEdit->setText(QString::fromLatin1(c.name));
      d.OKBtnClick();
      // Read straight after OK and before Cancel, because Cancel closes the dialog in any case.
      // Without that Cancel the speed button's click would not return.
      stayed = d.isVisible();
      QWidget* field = *c.name ? static_cast<QWidget*>(d.NameEdit) : d.LeftE;
      focused = d.focusWidget() == field;
      d.CancelBtn->click();
    });
    Speed("AddHelpBtn")->click();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(focused);
    ASSERT_EQ(services_->boxes.size(), 1u);
    if (c.message) {
      EXPECT_EQ(services_->boxes[0].text, c.message);
    }
    EXPECT_TRUE(Buttons().empty());
  }
}

TEST_F(DiagramButtonDialogsUiTest, CalculateButtonEditedCancelledAndDeleted) {
  // Answers the question about the kind of button in place of the user. The button is then placed
  // at once, without a set-up dialog, so no handler is registered for this click.
  Diagram()->AskSelectType = [] { return SelectTypeAnswer::Calculation; };
  Speed("MakeCalcButton")->click();
  ASSERT_EQ(Buttons().size(), 1u);
  TPlotButton& b = *Buttons()[0];
  // The button is not moved in this test, so one point serves all three double clicks.
  const QPoint inside(b.HoldLeft + 5, b.HoldTop + 5);
  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Calculate Button Characteristics"));
    EXPECT_EQ(d.TableIDBox->currentText(), QStringLiteral("No Parametric Table"));
    EXPECT_FALSE(d.TableIDBox->isEnabled());
    d.Edit1->setText(QStringLiteral("Changed"));
    d.CancelBtn->click();
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(b.Caption, "Calculate");  // Cancel changes nothing
  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) {
    // Action 5 disables the skip confirms box and action 4 enables it again. The action chosen
    // last is what OK stores, so Tag becomes 4.
    d.ActionButtons[5]->click();
    EXPECT_FALSE(d.SkipConfirmsB->isEnabled());
    d.ActionButtons[4]->click();
    EXPECT_TRUE(d.SkipConfirmsB->isEnabled());
    d.OKBtn->click();
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, inside);
  EXPECT_EQ(b.Tag, 4);
  // Deleting takes the button out of the list that owns it, so b must not be read after this.
  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) { d.DeleteBtn->click(); });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, inside);
  EXPECT_TRUE(Buttons().empty());
}

// A grouped button opens its group's dialog; dragging the first of two
// selected buttons moves the second, the status bar naming the first.
TEST_F(DiagramButtonDialogsUiTest, GroupedButtonOpensTheGroupDialogAndDragsFollow) {
  Diagram()->AskSelectType = [] { return SelectTypeAnswer::Calculation; };
  Speed("MakeCalcButton")->click();
  Speed("MakeCalcButton")->click();
  ASSERT_EQ(Buttons().size(), 2u);
  TPlotButton& first = *Buttons()[0];
  TPlotButton& second = *Buttons()[1];
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(first.HoldLeft + 3, first.HoldTop + 3));
  QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::ShiftModifier,
                    QPoint(second.HoldLeft + 40, second.HoldTop + 20));
  ASSERT_TRUE(first.Selected);
  ASSERT_TRUE(second.Selected);
  // The first button starts at left 25 and the second at 35, so the press at 25 + 3 = 28 is left
  // of the second and can hit just the first. It is made without Shift and must still leave both
  // selected, or the second would not follow.
  const QPoint from(first.HoldLeft + 3, first.HoldTop + 3);
  QTest::mousePress(Canvas(), Qt::LeftButton, {}, from);
  // Built by hand so that it carries the left button as held, which makes the move a drag; the
  // button that caused the event is NoButton, as in Qt's own move events.
  QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(30, 40)),
                   QPointF(Canvas()->mapToGlobal(from + QPoint(30, 40))), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Canvas(), &move);
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, from + QPoint(30, 40));
  EXPECT_EQ(first.HoldLeft, 55);   // 25 + 30
  EXPECT_EQ(second.HoldTop, 75);   // 35 + 40
  EXPECT_EQ(second.HoldLeft, 65);

  // A bare record on the stack that is not in the object list; the button's inGroup pointer alone
  // decides which dialog the double click opens.
  DiagramObjectRec group;
  group.ObjectType = PlotObjecttype::PGroup;
  first.inGroup = &group;
  bool opened = false;
  WhenModalOpens<TDiagGroupDlg>([&](TDiagGroupDlg& d) {
    opened = true;
    d.reject();
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, QPoint(first.HoldLeft + 3, first.HoldTop + 3));
  EXPECT_TRUE(opened);
  // The button lives on in the global list after this function ends, so it must not keep a pointer
  // to the local group.
  first.inGroup = nullptr;
}

// A movie button opens the movie dialog with Delete; Cancel keeps the
// button as it was, Delete removes it.
TEST_F(DiagramButtonDialogsUiTest, MovieButtonEditedThenDeleted) {
  auto movie = std::make_unique<TPlotButton>();
  movie->ButtonType = TButtonType::MovieBButton;
  // Bounds and the Hold fields are both filled in, since no dialog placed this button. The double
  // clicks at (50, 50) fall inside 40 to 120 by 40 to 90.
  movie->Bounds = {40, 40, 120, 90, true};
  movie->HoldLeft = movie->HoldTop = 40;
  Buttons().push_back(std::move(movie));
  TPlotButton& b = *Buttons()[0];
  bool delete_shown = false;
  WhenModalOpens<TDiagAVIDlg>([&](TDiagAVIDlg& d) {
    delete_shown = d.DeleteBtn->isVisible();
    d.LeftE->setText(QStringLiteral("70"));
    d.CancelBtn->click();
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_TRUE(delete_shown);
  EXPECT_EQ(b.HoldLeft, 40);  // Cancel keeps the place
  WhenModalOpens<TDiagAVIDlg>([](TDiagAVIDlg& d) { d.DeleteBtn->click(); });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_TRUE(Buttons().empty());
}

TEST_F(DiagramButtonDialogsUiTest, PlacedCalculateButtonSolvesAndIsKeptByTheFile) {
  w_->EquationsEditor()->setPlainText(QStringLiteral("y = 2*x\n"));
  // setPlainText leaves the document marked as unmodified, so the flag is set as typing would have
  // set it. The format check must run before x can be looked up by name.
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnCheckFormat();
  G().CurrentBlock = G().MainBlock;
  const std::int32_t x = GetVarNo("x");
  ASSERT_GT(x, 0);
  // The input field is tied to x by its variable number, not by name, so it can be made just after
  // the lookup above has succeeded.
  auto input = std::make_unique<DiagramTextRec>();
  input->TextType = DiagTextType::inputvar;
  input->VarNo = x;
  input->theText = "1";
  input->theRect = {200, 200, 260, 220};
  DiagramFormState().TextList.push_back(std::move(input));

  Diagram()->AskSelectType = [] { return SelectTypeAnswer::Calculation; };
  Speed("MakeCalcButton")->click();
  ASSERT_EQ(Buttons().size(), 1u);
  const QPoint inside(Buttons()[0]->HoldLeft + 5, Buttons()[0]->HoldTop + 5);
  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) {
    d.ActionButtons[0]->click();  // "Solve"
    d.Edit1->setText(QStringLiteral("Go"));
    d.OKBtn->click();
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, inside);
  ASSERT_EQ(Buttons()[0]->Caption, "Go");

  // With the tool bar hidden a click on the button presses it and a click on the input field opens
  // its editor.
  Diagram()->ToggleToolBar();  // run mode
  ASSERT_FALSE(DiagramFormState().Main.ToolBar.Visible);
  QApplication::processEvents();
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(202, 204));
  QLineEdit* editor = Diagram()->InputEditor();
  ASSERT_TRUE(editor->isVisible());
  // The field starts with "1"; without selecting it the typed 3 would join it as 13 or 31, and y
  // would be 26 or 62 instead of 6.
  editor->selectAll();
  QTest::keyClicks(editor, "3");
  // Return ends the edit before the button is pressed, so that the solve finds 3 in the field.
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, inside);
  QApplication::processEvents();
  EXPECT_EQ(ValueOf("y"), 6.0L);  // 2 x 3

  TempDir dir;
  const std::filesystem::path file = dir.path() / "button.KYV";
  services_->chosen_files = {file};
  w_->OnSaveAs();
  ASSERT_TRUE(std::filesystem::exists(file));
  // A copy, not a reference, because OnNew empties the list before the values are compared with
  // those read back.
  const TPlotButton kept = *Buttons()[0];
  w_->OnNew();
  EXPECT_TRUE(Buttons().empty());
  services_->chosen_files = {file};
  w_->OnOpen();
  ASSERT_EQ(Buttons().size(), 1u);
  const TPlotButton& read = *Buttons()[0];
  EXPECT_EQ(read.ButtonType, TButtonType::CalcBButton);
  EXPECT_EQ(read.Caption, "Go");
  EXPECT_EQ(read.HoldLeft, kept.HoldLeft);
  EXPECT_EQ(read.HoldTop, kept.HoldTop);
  // Tag 0 is the "Solve" action chosen through ActionButtons[0], so the file has kept the action
  // as well as caption and place.
  EXPECT_EQ(read.Tag, 0);
}


// A double click on a plot picture opens the plot dialog in picture mode on
// it: Cancel keeps it, OK moves it onto plot 2's rectangle and picture,
// Delete takes it out.
TEST_F(DiagramButtonDialogsUiTest, DoubleClickOnAPlotPictureEditsIt) {
  for (const auto& [caption, w, h] :
       {std::tuple{"Temperatures", 200, 50}, std::tuple{"Pressures", 300, 100}}) {
    auto p = std::make_unique<MultiplePlotRec>();
    p->UserCaption = caption;
    // The plot's size is held as edges: the width is HMax - H0 and the height V0 - VMax, as V0 is
    // the lower edge. Plot 1 gives 200 by 50 and plot 2 gives 300 by 100.
    p->H0 = 50;
    p->HMax = 50 + w;
    p->VMax = 20;
    p->V0 = 20 + h;
    PlotFormState().PlotList.push_back(std::move(p));
  }
  // Draws a rectangle as wide as the plot number, so the bytes alone tell which plot a picture was
  // made from.
  const auto svg = [](std::int32_t plot_no) {
    const std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                          "<rect width='" + std::to_string(plot_no) + "' height='5'/></svg>";
    return std::vector<std::uint8_t>(s.begin(), s.end());
  };
  Diagram()->PlotPicture = svg;
  auto made = std::make_unique<DiagramObjectRec>();
  made->ObjectType = PlotObjecttype::PMeta;
  made->DiagPlotWindowNo = 1;
  made->theRect = {40, 30, 240, 80};
  made->aMeta = svg(1);
  // Stays valid after the move into the list, which takes over the same record. OK changes that
  // record in place, so the pointer also shows the edited values, until Delete.
  const DiagramObjectRec* o = made.get();
  auto& objects = DiagramFormState().ObjectList.Objects;
  objects.push_back(std::move(made));
  // Lies inside both the old rectangle (40, 30, 240, 80) and the new one (60, 30, 360, 130), so it
  // hits the picture in all three double clicks.
  const QPoint inside(100, 50);

  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Show Plot Window Button"));
    EXPECT_TRUE(d.showPlotRB->isChecked());
    EXPECT_FALSE(d.showPlotRB->isEnabled());
    EXPECT_FALSE(d.doLinkRB->isEnabled());
    EXPECT_FALSE(d.Edit1->isVisible()) << "no caption for a picture";
    EXPECT_TRUE(d.DeleteBtn->isVisible());
    EXPECT_EQ(d.WidthE->text(), QStringLiteral("200"));
    d.LeftE->setText(QStringLiteral("99"));
    d.CancelBtn->click();
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, inside);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(o->theRect, (SmallRect{40, 30, 240, 80}));

  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) {
    d.LeftE->setText(QStringLiteral("60"));
    d.PlotNameList->setCurrentIndex(1);
    // Choosing the second plot brings its own width into the field, 300 in place of 200, while the
    // Left typed before is kept.
    emit d.PlotNameList->activated(1);
    EXPECT_EQ(d.WidthE->text(), QStringLiteral("300"));
    d.OKBtn->click();
  });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, inside);
  ASSERT_EQ(objects.size(), 1u);
  // Right is 60 + 300 = 360 and bottom is 30 + 100 = 130; top was not touched. Plot numbers count
  // from 1, so list entry 1 is plot 2.
  EXPECT_EQ(o->theRect, (SmallRect{60, 30, 360, 130}));
  EXPECT_EQ(o->DiagPlotWindowNo, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(o->aMeta.begin(), o->aMeta.end()), svg(2));
  EXPECT_FALSE(o->Selected);

  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) { d.DeleteBtn->click(); });
  QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, inside);
  EXPECT_TRUE(objects.empty());
}

// The 300 x 200 box of a plot picture of a red line from the bottom left
// to the top right corner of its frame: the line unbroken, the frame closed.
void ExpectSolidLineInClosedFrame(const QImage& shown) {
  // The red line is found first and its extent then serves as the measure for the frame. A failed
  // ASSERT returns from this function and the calling test goes on.
  ASSERT_EQ(shown.size(), QSize(300, 200));
  // Compares channels instead of matching one colour, so softened edge pixels count too: (255,
  // 200, 200) is red, while a grey of (128, 128, 128) is not.
  const auto red = [&](int x, int y) {
    const QColor c = shown.pixelColor(x, y);
    return c.red() > c.green() + 40 && c.red() > c.blue() + 40;
  };
  // The brightest channel decides, so pure red at 255 is not dark and the line cannot pass for a
  // side of the frame.
  const auto dark = [&](int x, int y) {
    const QColor c = shown.pixelColor(x, y);
    return std::max({c.red(), c.green(), c.blue()}) < 230;  // not the ground
  };
  // The line: a red pixel in every column between its first and last.
  int first = -1, last = -1, gaps = 0;
  for (int x = 0; x < shown.width(); ++x) {
    bool any = false;
    for (int y = 0; y < shown.height() && !any; ++y) any = red(x, y);
    if (!any) {
      // Also counts the columns to the right of the line's end, which are taken off again below.
      if (first >= 0) ++gaps;
      continue;
    }
    if (first < 0) first = x;
    last = x;
  }
  ASSERT_GE(first, 0) << "no line drawn";
  EXPECT_GT(last - first, 150);
  // With a width of 300 and the last red column at 279, 20 columns trail. An unbroken line then
  // has 20 gaps in all, and the difference is 0.
  const int trailing = shown.width() - 1 - last;
  EXPECT_EQ(gaps - trailing, 0) << "columns without the line between its ends";
  // The frame: rows and columns dark over most of the line's extent, one
  // pair at the top and bottom, one pair at the left and right.
  const int span = last - first;
  std::vector<int> rows, columns;
  for (int y = 0; y < shown.height(); ++y) {
    int n = 0;
    for (int x = first; x <= last; ++x) n += dark(x, y) ? 1 : 0;
    // Nine tenths are enough, which leaves room for pixels where the red line covers the frame.
    // For a span of 200, more than 180 dark pixels make a row a side.
    if (n > span * 9 / 10) rows.push_back(y);
  }
  // Starting values beyond the opposite ends, so the first red pixel replaces both. One is sure to
  // exist, since the function has returned by now if no red column was found.
  int top = shown.height(), bottom = -1;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = first; x <= last; ++x)
      if (red(x, y)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  }
  for (int x = 0; x < shown.width(); ++x) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) n += dark(x, y) ? 1 : 0;
    if (n > (bottom - top) * 9 / 10) columns.push_back(x);
  }
  ASSERT_FALSE(rows.empty()) << "no side of the frame across";
  ASSERT_FALSE(columns.empty()) << "no side of the frame upright";
  // The outermost rows must lie nearly as far apart as the line is high. If one side were missing,
  // the first and last row would be about the same and the distance near 0.
  EXPECT_GT(rows.back() - rows.front(), (bottom - top) * 9 / 10) << "top and bottom";
  EXPECT_GT(columns.back() - columns.front(), span * 9 / 10) << "left and right";
}

// A plot placed through the plot speed button in picture mode shows in its
// box as the Plot window draws it: the solid red line from (0, 0) to
// (500, 20) unbroken from corner to corner, and the frame closed on all
// four sides (a shrunk picture of pixels broke the line into dots and lost
// the right side of the frame); an older document's picture of pixels too,
// once the window shows again.
TEST_F(DiagramButtonDialogsUiTest, PlotPictureKeepsSolidLinesAndTheWholeFrame) {
  MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotNo = 1;
  line->XScale = 1;
  line->YScale = 1;
  line->PlotType = PlotTypeInd::Lines;
  // Index 0 is left unused in these arrays: 1 is x and 2 is y. The limits equal the data's
  // extremes, so the points (0, 0) and (500, 20) fall on opposite corners of the frame.
  line->MinV = {0, 0, 0};
  line->MaxV = {0, 500, 20};
  line->Interval = {0, 100, 5};
  line->Style = {0, 1, 1};  // solid
  line->LineNo = 1;
  line->ColorNo = 2;        // red
  line->NPts = 2;
  line->XYData[1] = {0, 500};
  line->XYData[2] = {0, 20};
  r.PlotInfoList.push_back(std::move(line));
  WhenModalOpens<TButtonSetupDlg>([](TButtonSetupDlg& d) {
    // Picture mode makes the result an entry in the object list instead of a button. The four
    // fields then give the rectangle: 10 + 300 = 310 and 80 + 200 = 280.
    d.showPlotRB->click();
    d.LeftE->setText(QStringLiteral("10"));
    d.TopE->setText(QStringLiteral("80"));  // below the tool bar
    d.WidthE->setText(QStringLiteral("300"));
    d.HeightE->setText(QStringLiteral("200"));
    d.OKBtn->click();
  });
  Speed("PlotButton")->click();
  const auto& objects = DiagramFormState().ObjectList.Objects;
  ASSERT_EQ(objects.size(), 1u);
  ASSERT_EQ(objects[0]->DiagPlotWindowNo, 1);
  ASSERT_EQ(objects[0]->theRect, (SmallRect{10, 80, 310, 280}));
  // The window must show the whole box down to (310, 280), or the piece copied from the grab would
  // lack part of the plot.
  Diagram()->SubWindow()->resize(500, 450);
  QApplication::processEvents();
  {
    SCOPED_TRACE("placed");
    ExpectSolidLineInClosedFrame(Canvas()->grab().toImage().copy(10, 80, 300, 200));
  }
  // A picture of pixels kept by an older document is drawn again from its
  // plot when the window shows.
  PlotPictureOptions o;
  o.Report = true;
  // Renders the same plot as pixels and encodes it as PNG, to play the part of the older
  // document's picture. It replaces the picture just placed.
  const QImage old = PlotPictureImage(r, o);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(old.save(&buffer, "PNG"));
  objects[0]->aMeta = std::vector<std::uint8_t>(png.begin(), png.end());
  // Hiding and showing the window is what sets off the redraw from the plot.
  Diagram()->Hide();
  Diagram()->Show();
  QApplication::processEvents();
  // Checks the stored bytes themselves: the pixels have been replaced in the record, not merely
  // painted over on the canvas.
  EXPECT_EQ(PictureKindOf(objects[0]->aMeta), PictureKind::Svg);
  SCOPED_TRACE("shown again");
  ExpectSolidLineInClosedFrame(Canvas()->grab().toImage().copy(10, 80, 300, 200));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

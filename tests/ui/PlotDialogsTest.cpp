// PlotDialogsTest.cpp - the plot dialogs in the main window: the Plots
// menu's Modify Axes and Delete Plot Window, the Modify Axis dialog opened
// by a double click on a scale, and the Modify 3D Points Plot dialog.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "ModalPoll.h"
#include "core/model/WindowLinksArea.h"
#include "core/style/Colours.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TDeletePlotDlg.h"
#include "plots/ui/TModAxisDlg.h"
#include "plots/ui/TModPlot.h"
#include "plots/ui/TModPlot3DDlg.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TPlotSetup.h"
#include "plots/ui/TScaleMinMax.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs the plot dialogs against a main window holding two identical line plots, with the first tab
// shown. A test usually registers its steps with WhenModalOpens, prepares the Plots menu and
// triggers an item, or double-clicks on the plot; the steps run while the dialog blocks, and the
// results are read afterwards. Results are checked in two places: the stored plots in
// PlotFormState(), and the display list of a fresh paint, which PaintedLabels and PensOfColour
// read. Handlers capture the test's locals by reference, so the dialog must open and close within
// the test.
class PlotDialogsTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    AddPlot(PlotTypeInd::Lines);
    AddPlot(PlotTypeInd::Lines);
    // The first tab is selected before the window is shown, so the tests can take plot 0 as the
    // one on screen.
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    ASSERT_NE(form_, nullptr);
  }

  // A line on X 0..10 by 2 and Y 0..20 by 5.
  static void AddPlot(PlotTypeInd type) {
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->TableNo = 1;
    line->PlotType = type;
    // In these arrays index 1 is X and index 2 is Y; index 0 stays at zero.
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 10, 20};
    line->Interval = {0, 2, 5};
    // Range divided by interval: 10 / 2 = 5 on X and 20 / 5 = 4 on Y.
    line->MajorTicks = {0, 5, 4};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    line->NPts = 2;
    // Two points, (0, 0) and (10, 20), so the line runs from corner to corner of the axes.
    line->XYData[1] = {0, 10};
    line->XYData[2] = {0, 20};
    line->ContourVarAxisName = "z";
    line->AxisName = {"", "x", "y"};
    // The plot's list takes ownership here, and line is null afterwards.
    r.PlotInfoList.push_back(std::move(line));
    r.PlotWInfo.ShowToolBar = false;
    r.PlotWInfo.AxisSizeNo = {10, 10, 10, 10};
  }

  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  // The labels of the plot view's last paint, in drawing order.
  std::vector<std::string> PaintedLabels() {
    // grab() paints the view at once, so the list read below shows the present state and not an
    // earlier paint.
    QWidget* view = form_->findChild<QWidget*>(QStringLiteral("PlotView"));
    (void)view->grab();
    std::vector<std::string> labels;
    for (const DisplayItem& i : form_->LastPainted())
      if (i.Kind == DisplayItemKind::TextAt) labels.push_back(i.Text);
    return labels;
  }

  // Pens of the plot view's last paint in the colour of number `n`.
  int PensOfColour(int n) {
    // Painted afresh for the same reason as in PaintedLabels. The callers compare the count with
    // zero only, since one line may set its pen more than once.
    QWidget* view = form_->findChild<QWidget*>(QStringLiteral("PlotView"));
    (void)view->grab();
    const RGBColour c = ColorNoToColor(n);
    int count = 0;
    for (const DisplayItem& i : form_->LastPainted())
      if (i.Kind == DisplayItemKind::Pen && i.Colour == c) ++count;
    return count;
  }

  // Borrowed from the main window's slots, not owned; null until SetUp has found the form.
  TPlotForm* form_ = nullptr;
};

TEST_F(PlotDialogsTest, MenuItemsAreOnWithAPlot) {
  // The items' enabled state is brought up to date by this call. QAction::trigger does nothing on
  // a disabled action, so the tests make the call before they trigger a Plots item.
  w_->PreparePlotsMenu();
  EXPECT_TRUE(Item("ModifyAxes1")->isEnabled());
  EXPECT_TRUE(Item("DeletePlotWindow1")->isEnabled());
  DisposeAllPlots(PlotFormState());
  form_->Refresh();
  w_->PreparePlotsMenu();
  EXPECT_FALSE(Item("ModifyAxes1")->isEnabled());
  EXPECT_FALSE(Item("DeletePlotWindow1")->isEnabled());
}

TEST_F(PlotDialogsTest, DoubleClickOnTheBottomScaleChangesTheMaximum) {
  // "8" labels the X scale alone (Y runs 0 to 20 by 5).
  const std::vector<std::string> before = PaintedLabels();
  ASSERT_NE(std::find(before.begin(), before.end(), "8"), before.end());
  bool seen = false;
  WhenModalOpens<TModAxisDlg>([&](TModAxisDlg& dialog) {
    seen = true;
    EXPECT_TRUE(dialog.Xaxis->isChecked());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modify Axis for Plot 1"));
    // With the old text selected, the typed keys replace it; without this they would be added to
    // it.
    dialog.MaxVE->selectAll();
    QTest::keyClicks(dialog.MaxVE, QStringLiteral("25"));
    // From 0 to 25 by 5 the X labels become 0, 5, 10, 15, 20 and 25. "8" disappears, and "25" can
    // only be an X label because Y still ends at 20.
    dialog.IntervalV->setText(QStringLiteral("5"));
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  const PlotWorkingCopy& s = PlotFormState().Shown;
  // Halfway along the X axis and 10 pixels below it, which is on the bottom scale and outside the
  // plot area.
  form_->DoubleClickAt(QPoint((s.H0 + s.HMax) / 2, s.V0 + 10));
  ASSERT_TRUE(seen);
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotInfoList[0]->MaxV[1], 25);
  // The X scale now ends at the new maximum, one interval after 20.
  const std::vector<std::string> after = PaintedLabels();
  const auto last_x = std::find(after.begin(), after.end(), "25");
  ASSERT_NE(last_x, after.end());
  // The line below reads the label before last_x, so last_x must not be the first one.
  ASSERT_NE(last_x, after.begin());
  EXPECT_EQ(*(last_x - 1), "20");
  EXPECT_EQ(std::find(after.begin(), after.end(), "8"), after.end());
}

TEST_F(PlotDialogsTest, ARejectedMinimumKeepsTheDialogOpen) {
  bool rejected_shown = false;
  WhenModalOpens<TModAxisDlg>([&](TModAxisDlg& dialog) {
    QTest::keyClicks(dialog.MinVE, QStringLiteral("x"));  // "0.00x"
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    // A refused value leaves the dialog open with the whole text of the field selected, ready to
    // be typed over.
    rejected_shown = dialog.isVisible() && dialog.MinVE->hasSelectedText() &&
                     dialog.MinVE->selectedText() == dialog.MinVE->text();
    // The dialog is still open at this point and has to be closed for trigger() to return. The
    // stored minimum must then still be 0.
    dialog.reject();
  });
  services_->answers = {7};  // No: "0.00x" is no variable to make
  w_->PreparePlotsMenu();
  Item("ModifyAxes1")->trigger();
  EXPECT_TRUE(rejected_shown);
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotInfoList[0]->MinV[1], 0);
}

TEST_F(PlotDialogsTest, DeletePlotWindowDeletesTheChosenTab) {
  std::vector<std::string> recorded;
  // The macro sink is a shared link that outlives this test, while recorded is a local. It is
  // taken out again below, before recorded goes away.
  WindowLinks().MacroMemoAdd = [&](const std::string& s) {
    recorded.push_back(s);
  };
  WhenModalOpens<TDeletePlotDlg>([&](TDeletePlotDlg& dialog) {
    // A failed ASSERT in here leaves the handler only; the test body goes on after trigger().
    ASSERT_EQ(dialog.PlotListBox->count(), 2);
    EXPECT_EQ(dialog.PlotListBox->item(0)->text(), QStringLiteral(" Plot 1"));
    EXPECT_TRUE(dialog.PlotListBox->item(0)->isSelected());
    QTest::mouseClick(dialog.Delete, Qt::LeftButton);
  });
  w_->PreparePlotsMenu();
  Item("DeletePlotWindow1")->trigger();
  WindowLinks().MacroMemoAdd = nullptr;
  EXPECT_EQ(recorded, std::vector<std::string>{"DeletePlot 'Plot 1'"});
  // The plot that is left keeps its name "Plot 2" and is not renumbered.
  EXPECT_EQ(PlotFormState().PlotTabs, std::vector<std::string>{"Plot 2"});
  EXPECT_EQ(form_->TabBar()->count(), 1);
}

TEST_F(PlotDialogsTest, ModifyPlotOpensThe3DPointsDialog) {
  // Both line plots go first, so the 3-D plot becomes number 0 in the list.
  DisposeAllPlots(PlotFormState());
  AddPlot(PlotTypeInd::Plot3D);
  PlotInfoRec& line = *PlotFormState().PlotList[0]->PlotInfoList[0];
  line.YScale = 2;  // drawn as points
  PlotFormState().TabIndex = 0;
  PlotTabControlChange(PlotFormState());
  bool seen = false;
  WhenModalOpens<TModPlot3DDlg>([&](TModPlot3DDlg& dialog) {
    seen = true;
    EXPECT_EQ(dialog.PlotListBox->item(0)->text(),
              QStringLiteral("z vs x and y (Parametric table)"));
    dialog.TitleEdit->setText(QStringLiteral("Points"));
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  w_->PreparePlotsMenu();
  ASSERT_TRUE(Item("ModifyPlot1")->isEnabled());
  Item("ModifyPlot1")->trigger();
  EXPECT_TRUE(seen);
  // The title typed in the dialog has become the name of the tab.
  EXPECT_EQ(PlotFormState().PlotTabs[0], "Points");
}

TEST_F(PlotDialogsTest, GridLimitsStayOpenOnAMinimumThatIsNoNumber) {
  TScaleMinMax dialog(w_);
  dialog.MinEdit->setText(QStringLiteral("1..5"));
  dialog.MaxEdit->setText(QStringLiteral("8"));
  dialog.show();
  // The dialog is shown without a modal loop and its OK handler called directly, so no
  // WhenModalOpens is needed.
  dialog.OKBtnClick();
  EXPECT_TRUE(dialog.isVisible());
  // "1..5" has two decimal points and is refused: nothing is accepted, and the text stays selected
  // for correction. With "1.5" the same call accepts and fills MinV and MaxV.
  EXPECT_EQ(dialog.MinEdit->selectedText(), QStringLiteral("1..5"));
  dialog.MinEdit->setText(QStringLiteral("1.5"));
  dialog.OKBtnClick();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.MinV, 1.5L);
  EXPECT_EQ(dialog.MaxV, 8.0L);
}

TEST_F(PlotDialogsTest, ModifyPlotOpensOnTheShownPlotByMenuAndDoubleClick) {
  const char* const openers[] = {"menu", "double click"};
  for (const char* opener : openers) {
    SCOPED_TRACE(opener);
    bool seen = false;
    WhenModalOpens<TModPlot>([&](TModPlot& dialog) {
      seen = true;
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modify Plot 1: Plot 1"));
      ASSERT_EQ(dialog.PlotListBox->count(), 1);
      EXPECT_TRUE(dialog.PlotListBox->item(0)->isSelected());
      // Cancel leaves the plot unchanged, so the second way of opening starts from the same state
      // as the first.
      QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    });
    // Made a std::string so that the text is compared and not the pointers.
    if (std::string(opener) == "menu") {
      w_->PreparePlotsMenu();
      ASSERT_TRUE(Item("ModifyPlot1")->isEnabled());
      Item("ModifyPlot1")->trigger();
    } else {
      const PlotWorkingCopy& s = PlotFormState().Shown;
      // The middle of the plot area, clear of the scales, where a double click would open the axis
      // dialog instead.
      form_->DoubleClickAt(
          QPoint((s.H0 + s.HMax) / 2, (s.V0 + s.VMax) / 2));
    }
    EXPECT_TRUE(seen);
  }
}

TEST_F(PlotDialogsTest, ModifyPlotColourAppliesAtOnceAndUndoGivesItBack) {
  // Colour numbers are also the rows of ColorBox, as the check of currentIndex() shows.
  constexpr int kRed = 2;
  constexpr int kPurple = 4;
  PlotFormState().PlotList[0]->PlotInfoList[0]->ColorNo = kRed;
  // Red is present and purple absent before the dialog opens, so purple pens found later come from
  // the dialog's change.
  ASSERT_GT(PensOfColour(kRed), 0);
  ASSERT_EQ(PensOfColour(kPurple), 0);
  int applied_pens = -1;
  WhenModalOpens<TModPlot>([&](TModPlot& dialog) {
    EXPECT_EQ(dialog.ColorBox->currentIndex(), kRed);
    dialog.ColorBox->setCurrentIndex(kPurple);  // applies at once
    // Counted while the dialog is still open and before OK is clicked, which proves that the
    // choice alone repaints the plot.
    applied_pens = PensOfColour(kPurple);
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  w_->PreparePlotsMenu();
  Item("ModifyPlot1")->trigger();
  EXPECT_GT(applied_pens, 0);
  EXPECT_GT(PensOfColour(kPurple), 0);
  EXPECT_EQ(PensOfColour(kRed), 0);
  w_->PrepareEditMenu();
  ASSERT_TRUE(Item("Undo1")->isEnabled());
  Item("Undo1")->trigger();
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotInfoList[0]->ColorNo, kRed);
  EXPECT_GT(PensOfColour(kRed), 0);
  EXPECT_EQ(PensOfColour(kPurple), 0);
}

TEST_F(PlotDialogsTest, ModifyPlotApplyShowsAndCancelTakesBack) {
  // With inches as the unit and a factor of 1, a width of 3 must come out as exactly 3 * ppi
  // pixels, for example 288 at 96 pixels per inch.
  G().FormatInfo.PlotWidthUnit = 2;  // inches
  PlotFormState().FudgeH = 1.0L;
  const int ppi = WindowLinks().ScreenPixelsPerInch;
  // A copy taken before the dialog opens, to compare with the rectangle after Cancel.
  const SmallRect clip = PlotFormState().Shown.PlotWInfo.PlotClipRect;
  bool rejected_shown = false;
  WhenModalOpens<TModPlot>([&](TModPlot& dialog) {
    // A width of 0.4 inch is refused: OK leaves the dialog open with the entry selected.
    dialog.Width->setText(QStringLiteral("0.4"));
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    rejected_shown = dialog.isVisible() && dialog.Width->hasSelectedText() &&
                     dialog.Width->selectedText() == QStringLiteral("0.4");
    dialog.Width->setText(QStringLiteral("3"));
    dialog.WhiteBG->setChecked(false);
    QTest::mouseClick(dialog.Apply, Qt::LeftButton);
    // Read while the dialog is open, since Cancel puts the old size back.
    const SmallRect applied = PlotFormState().Shown.PlotWInfo.PlotClipRect;
    EXPECT_EQ(applied.Right - applied.Left, 3 * ppi);
    EXPECT_EQ(PlotFormState().PlotList[0]->PlotWInfo.PlotWindowBackgroundColor,
              0);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
  });
  w_->PreparePlotsMenu();
  Item("ModifyPlot1")->trigger();
  EXPECT_TRUE(rejected_shown);
  EXPECT_EQ(PlotFormState().Shown.PlotWInfo.PlotClipRect, clip);
  // Changes that were applied and then cancelled must leave no undo step behind.
  EXPECT_EQ(PlotFormState().Shown.UndoType, 0);
  w_->PrepareEditMenu();
  EXPECT_FALSE(Item("Undo1")->isEnabled());
}

// A right-button event on the list's viewport, as a drag sends them.
static void RightMouse(QWidget* viewport, QEvent::Type type, QPoint at) {
  // Qt reports the button that changed in one argument and those still held in the other. A move
  // changes none but still holds the right one; a release names the right button and holds none.
  const Qt::MouseButton button =
      type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton;
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton;
  QMouseEvent e(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button,
                held, Qt::NoModifier);
  QApplication::sendEvent(viewport, &e);
}

TEST_F(PlotDialogsTest, ModifyPlotDragOfTheThirdLineToTheTopMakesItTheFirst) {
  MultiplePlotRec& plot = *PlotFormState().PlotList[0];
  for (const char* name : {"y2", "y3"}) {
    // A full copy of the first line, so the new lines differ from it only in their Y name and
    // number. With one line in the list the number is 2, then 3.
    auto line = std::make_unique<PlotInfoRec>(*plot.PlotInfoList[0]);
    line->AxisName[2] = name;
    line->PlotNo = static_cast<std::int32_t>(plot.PlotInfoList.size()) + 1;
    plot.PlotInfoList.push_back(std::move(line));
  }
  for (const char* legend : {"legend one", "legend two", "legend three"}) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = legend;
    t->theText80 = legend;
    // Ties the legend to a line by number. The same number sets its height below, so each legend
    // stands 20 pixels under the one before it.
    t->LegendPlotNo = static_cast<std::int32_t>(plot.PlotTextList.size()) + 1;
    t->SizeNo = 10;
    t->theRect = {static_cast<std::int16_t>(PlotFormState().Shown.HMax - 150),
                  static_cast<std::int16_t>(PlotFormState().Shown.VMax + 20 +
                                            20 * t->LegendPlotNo),
                  999, 999};
    plot.PlotTextList.push_back(std::move(t));
  }
  form_->Refresh();
  WhenModalOpens<TModPlot>([&](TModPlot& dialog) {
    QListWidget* list = dialog.PlotListBox;
    ASSERT_EQ(list->count(), 3);
    QWidget* viewport = list->viewport();
    // Both points are taken before the drag begins, because the rows change places during it.
    const QPoint third = list->visualItemRect(list->item(2)).center();
    const QPoint first = list->visualItemRect(list->item(0)).center();
    RightMouse(viewport, QEvent::MouseButtonPress, third);
    RightMouse(viewport, QEvent::MouseMove, third + QPoint(0, -3));  // 3 px
    RightMouse(viewport, QEvent::MouseMove, first);
    RightMouse(viewport, QEvent::MouseButtonRelease, first);
    // isVisibleTo asks whether the notice would show whenever the dialog does, so it does not
    // depend on the dialog itself being on screen.
    EXPECT_TRUE(dialog.Reordered->isVisibleTo(&dialog));
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_NE(list->item(0)->text().indexOf(QStringLiteral("y3")), -1);
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  w_->PreparePlotsMenu();
  Item("ModifyPlot1")->trigger();
  ASSERT_EQ(plot.PlotInfoList.size(), 3u);
  // OK has moved the line in the stored plot and numbered it again by its new place, from 3 to 1.
  EXPECT_EQ(plot.PlotInfoList[0]->AxisName[2], "y3");
  EXPECT_EQ(plot.PlotInfoList[0]->PlotNo, 1);
  const auto legend = std::find_if(
      plot.PlotTextList.begin(), plot.PlotTextList.end(),
      [](const auto& t) { return t->theText == "legend three"; });
  ASSERT_NE(legend, plot.PlotTextList.end());
  EXPECT_EQ((*legend)->LegendPlotNo, 1);
  const std::vector<std::string> painted = PaintedLabels();
  EXPECT_NE(std::find(painted.begin(), painted.end(), "legend three"),
            painted.end());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

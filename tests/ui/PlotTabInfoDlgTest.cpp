// PlotTabInfoDlgTest.cpp - the tab information dialog opened by a right
// press on a plot tab (caption, Duplicate, Delete, the plot groups and an
// animation set from it and played in the window), and its Delete of a
// modified Lookup table.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "DesktopFixture.h"
#include "ModalPoll.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Clock.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TTabInfoDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

// Right-presses plot tabs in the plot window and checks what the dialog's answer does to the tabs
// and the plot list. SetUp makes two plots, "First" and "Second", shows the first and keeps the
// plot window in form_. RightPress puts a modal hook in place, presses the tab and returns once
// the hook has answered, so the tests read the outcome from the tab bar and PlotFormState()
// afterwards. The Lookup table test builds the dialog on its own, and the animation test swaps the
// program clock for a manual one.
class PlotTabInfoDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    AddPlot("First");
    AddPlot("Second");
    // The index is set first, as the change that follows is what brings the plot at that index
    // into the shown state.
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    ASSERT_NE(form_, nullptr);
  }

  // A plot of two lines, shown in frames 1 and 2.
  static void AddPlot(const char* caption) {
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    r.UserCaption = caption;
    // The caption is kept in two places, the plot record and the tab list; back() is the tab entry
    // that belongs to the plot just appended.
    PlotFormState().PlotTabs.back() = caption;
    for (int frame = 1; frame <= 2; ++frame) {
      auto line = std::make_unique<PlotInfoRec>();
      line->PlotNo = frame;
      line->XScale = 1;
      line->YScale = 1;
      line->PlotType = PlotTypeInd::Lines;
      line->MinV = {0, 0, 0};
      // Slot 0 is a filler, then come X and Y: X runs from 0 to 10 and Y from 0 to 20, wide enough
      // for both lines.
      line->MaxV = {0, 10, 20};
      line->Interval = {0, 2, 5};
      line->LineNo = 1;
      line->SymbolNo = 2;
      // Each line gets its own place in the animation, so playing the plot shows frame 1 and then
      // frame 2.
      line->AnimateOrder = frame;
      line->NPts = 2;
      line->XYData[1] = {0, 10};
      line->XYData[2] = {0, static_cast<Real>(10 * frame)};
      r.PlotInfoList.push_back(std::move(line));
    }
  }

  // Right-presses tab `tab` and lets `act` answer the dialog.
  template <typename Act>
  void RightPress(int tab, Act act) {
    WhenModalOpens<TTabInfoDlg>(std::move(act));
    QTabBar* tabs = form_->TabBar();
    // Only a press is sent, no release: the dialog opens on the press itself. The hook must be set
    // by then, since the call lasts until the dialog is answered.
    QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(tab).center());
  }

  QToolButton* PanelButton(const char* name) const {
    return form_->AnimatePanel()->findChild<QToolButton*>(
        QString::fromLatin1(name));
  }

  TPlotForm* form_ = nullptr;
};

TEST_F(PlotTabInfoDlgTest, RightPressOpensItAndDuplicateCopies) {
  // Copied out inside the hook, because the dialog is no longer there to ask when the checks run.
  QString caption;
  bool groups = false;
  RightPress(1, [&](TTabInfoDlg& d) {
    caption = d.windowTitle();
    groups = d.Animation != nullptr && d.PlotTemplateBox != nullptr;
    d.DuplicateBtn->click();
  });
  // Tabs count from 0 and the dialog's title from 1, so tab 1 is Plot 2.
  EXPECT_EQ(caption.toStdString(), "Information for Plot 2");
  EXPECT_TRUE(groups);
  ASSERT_EQ(form_->TabBar()->count(), 3);
  EXPECT_EQ(form_->TabBar()->tabText(2).toStdString(), "Second (copy)");
  // The copy goes to the end of the bar and becomes the current tab.
  EXPECT_EQ(form_->TabBar()->currentIndex(), 2);
}

TEST_F(PlotTabInfoDlgTest, OkRenamesAndDeleteRemoves) {
  RightPress(0, [](TTabInfoDlg& d) {
    d.TitleEdit->setText(QStringLiteral("Renamed"));
    d.OKBtn->click();
  });
  EXPECT_EQ(form_->TabBar()->tabText(0).toStdString(), "Renamed");
  EXPECT_EQ(PlotFormState().PlotList[0]->UserCaption, "Renamed");
  RightPress(0, [](TTabInfoDlg& d) { d.Delete->click(); });
  ASSERT_EQ(form_->TabBar()->count(), 1);
  // The second plot moves up into the place of the deleted one.
  EXPECT_EQ(form_->TabBar()->tabText(0).toStdString(), "Second");
  EXPECT_EQ(PlotFormState().PlotList.size(), 1u);
}

TEST_F(PlotTabInfoDlgTest, NoPlotGroupsFor3DPlotsOrDistributablePrograms) {
  struct Case {
    const char* name;
    bool three_d;
    bool distributable;
  };
  const Case cases[] = {{"3-D plot", true, false},
                        {"distributable program", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlotFormRec& form = PlotFormState();
    form.PlotList[1]->PlotInfoList[0]->PlotType =
        c.three_d ? PlotTypeInd::Plot3D : PlotTypeInd::Lines;
    G().DistributableMode = c.distributable;
    // Both flags start as true, so the case fails if the dialog never opens and the hook never
    // writes them.
    bool animation = true;
    bool templates = true;
    RightPress(1, [&](TTabInfoDlg& d) {
      animation = d.Animation != nullptr;
      templates = d.PlotTemplateBox != nullptr;
      d.CancelBtn->click();
    });
    EXPECT_FALSE(animation);
    EXPECT_FALSE(templates);
    // Everything is put back so that the next case differs from a normal plot in one respect only,
    // and again starts with the first tab shown.
    form.PlotList[1]->PlotInfoList[0]->PlotType = PlotTypeInd::Lines;
    G().DistributableMode = false;
    form_->ShowTab(0);
  }
}

TEST_F(PlotTabInfoDlgTest, ModifiedLookupDeleteAsksAndNoKeepsTheDialog) {
  TabInfoRec info;
  info.TN = kLookupKind;
  info.Modified = true;
  info.FileName = "pump.lkt";
  info.Caption = "Information for Lookup Table 1";
  // No window, tab or table is needed: the dialog works from the record alone, here a Lookup table
  // marked as modified.
  TTabInfoDlg dialog(nullptr, info);
  dialog.show();
  // The scripted answer to the question box, which is recorded in services_->boxes.
  services_->answers = {kResultNo};
  dialog.Delete->click();
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_NE(services_->boxes[0].text.find("Lookup table pump.lkt has been "
                                          "modified"),
            std::string::npos);
  EXPECT_TRUE(dialog.isVisible());
  // Answering No leaves the result at Cancel, so closing the dialog afterwards would not delete
  // the table.
  EXPECT_EQ(dialog.Result(), TabInfoResult::Cancel);
  services_->answers = {kResultYes};
  dialog.Delete->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Result(), TabInfoResult::Delete);
}

// Animated from the dialog with the slider at 10 (2510 ms a frame), the
// plot plays its two frames in the window on a manual clock and ends with
// every line shown.
TEST_F(PlotTabInfoDlgTest, AnimationSetInTheDialogPlaysInTheWindow) {
  auto manual = std::make_unique<ManualClock>();
  // The program state owns the clock after the move, so this plain pointer is valid only while
  // G().clock is not replaced.
  ManualClock* clock = manual.get();
  G().clock = std::move(manual);
  RightPress(0, [](TTabInfoDlg& d) {
    d.AnimationInterval->setValue(10);
    d.OKBtn->click();
  });
  PlotFormRec& form = PlotFormState();
  EXPECT_EQ(form.Shown.PlotWInfo.Animate, 1);
  EXPECT_EQ(form.Shown.PlotWInfo.AnimateInterval, 10);
  ASSERT_TRUE(form_->AnimatePanel()->isVisible());
  EXPECT_TRUE(PanelButton("StopAnimationB")->isChecked());

  MultiplePlotRec& plot = *form.PlotList[0];
  // The sets of visible lines in the order they appeared; a set is added only when it differs from
  // the one before, so many ticks within a frame count once.
  std::vector<std::set<int>> seen;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    std::set<int> shown;
    // A line counts as visible while its LineNo is above 0, which is how playing hides the lines
    // of the other frames.
    for (const auto& l : plot.PlotInfoList)
      if (l->LineNo > 0) shown.insert(l->AnimateOrder);
    if (form.doingAnimation && (seen.empty() || seen.back() != shown))
      seen.push_back(shown);
    // Time moves only here, by 500 ms a tick: five ticks give 2500 ms, still short of the 2510 ms
    // of a frame, so the sixth ends it.
    clock->AdvanceMs(500);
  });
  // Started before the click, because the click returns only when the animation has ended, and
  // without the ticker the manual clock would stand still.
  ticker.start(1);
  QTest::mouseClick(PanelButton("StartAnimationB"), Qt::LeftButton);
  ticker.stop();
  const std::vector<std::set<int>> frames = {{1}, {2}};
  EXPECT_EQ(seen, frames);
  EXPECT_FALSE(form.doingAnimation);
  for (const auto& l : plot.PlotInfoList) {
    // Playing has to give back the line and symbol numbers set in AddPlot, not just make the lines
    // visible again.
    EXPECT_EQ(l->LineNo, 1);
    EXPECT_EQ(l->SymbolNo, 2);
  }
  EXPECT_TRUE(PanelButton("StopAnimationB")->isChecked());
  EXPECT_FALSE(PanelButton("StartAnimationB")->isChecked());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// ModPlotBandsAndBarsUiTest.cpp - the Modify Plot dialog's error-bar boxes
// opening the error-bar dialog, which halves and doubles with its lower
// group and stays open on a refused value; its band options and "Update
// Contours", which opens the X-Y-Z set-up on the band line; and its Get
// Data button, which closes the dialog as OK once a Lookup table is made.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "ModalPoll.h"
#include "core/model/TableRecs.h"
#include "plots/model/PlotList.h"
#include "plots/model/XYZRecords.h"
#include "plots/ui/TContourSetupDlg.h"
#include "plots/ui/ErrorBarDialog.h"
#include "plots/ui/TModPlot.h"

namespace kyv {
namespace KYV_TEST_UID {

using Values = std::vector<Real>;

class ModPlotBandsAndBarsUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = line->YScale = 1;
    line->TableNo = kParametricKind;
    line->MinV = {0, 0, -50};
    line->MaxV = {0, 10, 50};
    line->Interval = {0, 2, 10};
    line->MajorTicks = {0, 5, 10};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    line->NPts = 2;
    line->XYData[1] = {1, 9};
    line->XYData[2] = {-40, 20};
    line->AxisName = {"", "t", "p"};
    r.PlotInfoList.push_back(std::move(line));
    r.PlotWInfo.ShowToolBar = false;
    r.PlotWInfo.AxisSizeNo = {10, 10, 10, 10};
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
  }

  static PlotInfoRec& Line() {
    return *PlotFormState().PlotList[0]->PlotInfoList[0];
  }

  void OpenModifyPlot() {
    w_->PreparePlotsMenu();
    w_->findChild<QAction*>(QStringLiteral("ModifyPlot1"))->trigger();
  }
};

TEST_F(ModPlotBandsAndBarsUiTest, YBoxOpensTheErrorBarDialogForTheLine) {
  bool bar_dialog_seen = false;
  bool refused_stays_open = false;
  WhenModalOpens<TModPlot>([&](TModPlot& modify) {
    WhenModalOpens<ErrorBarDialog>([&](ErrorBarDialog& d) {
      bar_dialog_seen = true;
      EXPECT_EQ(d.windowTitle(),
                QStringLiteral("Specify Error Bar Information for p"));
      // A new line's bars are not identical: both groups show.
      EXPECT_TRUE(d.Lower.Box->isVisible());
      const int wide = d.width();
      d.IdenticalCB->click();
      EXPECT_FALSE(d.Lower.Box->isVisible());
      EXPECT_LT(d.width(), wide);
      // Narrow, but wide enough for the whole caption.
      EXPECT_GT(d.width(),
                d.fontMetrics().horizontalAdvance(d.windowTitle()));
      EXPECT_EQ(d.Upper.Box->title(), QStringLiteral("Uncertainty Value"));
      d.IdenticalCB->click();
      EXPECT_TRUE(d.Lower.Box->isVisible());
      EXPECT_EQ(d.width(), wide);
      EXPECT_EQ(d.Upper.Box->title(), QStringLiteral("Upper Uncertainty Value"));
      QTest::mouseClick(d.Upper.RelativeRB, Qt::LeftButton);
      EXPECT_TRUE(d.Upper.RelEdit->isEnabled());
      EXPECT_FALSE(d.Upper.AbsEdit->isEnabled());
      d.Upper.RelEdit->setText(QStringLiteral("0.05"));
      d.Lower.AbsEdit->setText(QStringLiteral("3 mm"));
      QTest::mouseClick(d.OKBtn, Qt::LeftButton);
      refused_stays_open = d.isVisible() &&
                           d.Lower.AbsEdit->selectedText() ==
                               QStringLiteral("3 mm");
      d.Lower.AbsEdit->setText(QStringLiteral("0.5"));
      QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    QTest::mouseClick(modify.ErrorBarsYCB, Qt::LeftButton);
    EXPECT_TRUE(modify.ErrorBarsYCB->isChecked());
    QTest::mouseClick(modify.OKBtn, Qt::LeftButton);
  });
  OpenModifyPlot();
  EXPECT_TRUE(bar_dialog_seen);
  EXPECT_TRUE(refused_stays_open);
  EXPECT_EQ(Line().Uncertainty[2], (Values{2.0L, 1.0L}));
  EXPECT_EQ(Line().MUncertainty[2], (Values{0.5L, 0.5L}));
  EXPECT_EQ(Line().ErrorBarButtonNo[2], 2);
  EXPECT_EQ(Line().ErrorBarButtonNo[4], 1);
}

// A band line with arrows every 3 cells in grey: the band options show in
// place of "Plot Options"; "Update Contours" opens the set-up in update
// mode on a copy of the line with the legend box, and Cancel there leaves
// the options as they were.
TEST_F(ModPlotBandsAndBarsUiTest, BandOptionsAndUpdateContours) {
  PlotInfoRec& band = Line();
  band.PlotType = PlotTypeInd::BandedPlot;
  band.NPts = 20;
  band.XYData[1] = Values(20, 0.0L);
  band.XYData[2] = Values(20, 0.0L);
  band.XYData[1][0] = band.XYData[2][0] = 1;
  band.XYData[2][kBandColourScheme] = -1;
  band.XYData[2][kBandArrows] = 3;
  band.XYData[2][kBandArrowLength] = 40;
  band.XYData[2][kBandArrowHead] = 3;
  PlotFormState().PlotList[0]->PlotWInfo.BandedLegend = true;
  PlotTabControlChange(PlotFormState());
  bool setup_seen = false;
  WhenModalOpens<TModPlot>([&](TModPlot& modify) {
    EXPECT_TRUE(modify.BandOptions->isVisible());
    EXPECT_FALSE(modify.PlotOptions->isVisible());
    EXPECT_TRUE(modify.GrayBtn->isChecked());
    EXPECT_TRUE(modify.GradientCB->isChecked());
    EXPECT_EQ(modify.DensitySB->value(), 8);
    EXPECT_FALSE(modify.ArrowDensityImage->pixmap().isNull());
    modify.DensitySB->setValue(10);  // spacing 1, at once
    EXPECT_EQ(XYZEntry(Line(), XYZArray::Y, kBandArrows), 1.0L);
    WhenModalOpens<TContourSetupDlg>([&](TContourSetupDlg& setup) {
      setup_seen = true;
      EXPECT_TRUE(setup.Model().isUpdate);
      EXPECT_FALSE(setup.Model().isOverlay);
      EXPECT_EQ(setup.Model().aPlotInfo.PlotType, PlotTypeInd::BandedPlot);
      EXPECT_EQ(XYZEntry(setup.Model().aPlotInfo, XYZArray::Y, kBandArrows),
                1.0L);
      QTest::mouseClick(setup.CancelBtn, Qt::LeftButton);
    });
    QTest::mouseClick(modify.BandedUpdateButton, Qt::LeftButton);
    EXPECT_TRUE(modify.GradientCB->isChecked());
    EXPECT_TRUE(modify.GrayBtn->isChecked());
    QTest::mouseClick(modify.CancelBtn, Qt::LeftButton);
  });
  OpenModifyPlot();
  EXPECT_TRUE(setup_seen);
  EXPECT_EQ(XYZEntry(Line(), XYZArray::Y, kBandArrows), 3.0L);  // Cancel
}

// Uncertainty values without a positive kind would be dropped by OK's
// handler; closing through Get Data keeps them.
TEST_F(ModPlotBandsAndBarsUiTest, GetDataClosesAsOKOnceATableIsMade) {
  struct Case {
    const char* name;
    std::optional<std::string> answer;
    bool closes;
  };
  const Case cases[] = {{"cancelled", std::nullopt, false},
                        {"named", std::string("Digitised"), true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Line().Uncertainty[2] = {4, 4};
    Line().ErrorBarButtonNo[2] = 0;
    services_->text_answers = {k.answer};
    bool open_after = true;
    int result = -1;
    WhenModalOpens<TModPlot>([&](TModPlot& modify) {
      QTest::mouseClick(modify.DumpDataBtn, Qt::LeftButton);
      open_after = modify.isVisible();
      result = modify.result();
      if (open_after) QTest::mouseClick(modify.CancelBtn, Qt::LeftButton);
    });
    OpenModifyPlot();
    EXPECT_EQ(open_after, !k.closes);
    if (k.closes) {
      EXPECT_EQ(result, QDialog::Accepted);
    }
    EXPECT_EQ(G().TableLists[kLookupKind].size(), k.closes ? 1U : 0U);
    EXPECT_EQ(Line().Uncertainty[2], (Values{4, 4}));
    EXPECT_EQ(Line().ErrorBarButtonNo[2], 0);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

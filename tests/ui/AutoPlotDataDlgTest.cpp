// AutoPlotDataDlgTest.cpp - the Modify Plot dialog's "Data" button in the
// main window: another Lookup table chosen in the automatic plot data
// dialog, both dialogs closed with OK, and the line drawn from it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "DesktopFixture.h"
#include "ModalPoll.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/style/Colours.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TAutoPlotDataDlg.h"
#include "plots/ui/TModPlot.h"
#include "plots/ui/TPlotForm.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Moves a plotted line from a three-row table to a five-row one through two nested modal dialogs,
// then checks both the stored record and what is painted. The fixture builds the tables before the
// plot, because the line refers to its table by kind and number. Handlers for the dialogs are
// registered before the clicks that open them. LinePoints tells the line's polyline from the rest
// of the picture by this colour number, which SetUp gives to the line.
constexpr int kPurple = 4;

class AutoPlotDataDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    // Two Lookup tables: cell (r, c) = base + 10 c + r.
    G().TableNR[kLookupKind] = 3;
    G().TableNC[kLookupKind] = 2;
    TableFormRec* lookup = CreateTableWindow(kLookupKind);
    ASSERT_NE(lookup, nullptr);
    // Set before the second table is made, so that the tables differ in length: 3 rows against 5.
    // The point count alone then shows which table was plotted.
    G().TableNR[kLookupKind] = 5;
    ASSERT_NE(MultipleTableSetup(*lookup), nullptr);
    Fill(1, 0.0L);
    Fill(2, 100.0L);
    SwitchTableTab(*lookup, 0);
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->TableNo = kLookupKind;
    line->MTRDataPtr = PlotTableRef{kLookupKind, 1};
    line->PlotTableID = 1;
    line->AxisVar = {0, 1, 2};
    line->FirstRun = 1;
    line->LastRun = 3;
    line->NPts = 3;
    // The same numbers Fill(1, 0) puts in the first table: column 1 holds 10 + r and column 2
    // holds 20 + r, for rows 1 to 3.
    line->XYData[1] = {11, 12, 13};
    line->XYData[2] = {21, 22, 23};
    line->HotWire = true;
    line->PlotType = PlotTypeInd::Lines;
    line->ColorNo = kPurple;
    line->LineNo = 1;
    line->MinV = {0, 0, 0};
    // Wide enough for both tables: the largest value plotted later is 125, so all five points fit
    // without new scales.
    line->MaxV = {0, 200, 200};
    line->Interval = {0, 50, 50};
    line->MajorTicks = {0, 4, 4};
    line->Style = {0, 1, 1};
    line->AxisName = {"", "Column1", "Column2"};
    r.PlotInfoList.push_back(std::move(line));
    r.PlotWInfo.ShowToolBar = false;
    r.PlotWInfo.AxisSizeNo = {10, 10, 10, 10};
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    ASSERT_NE(form_, nullptr);
  }

  static void Fill(std::int32_t id, Real base) {
    // Table ids count from 1, the list from 0. Fill(2, 100) puts 100 + 20 + 5 = 125 in column 2,
    // row 5.
    MultipleTableRec& t = *G().TableLists[kLookupKind][static_cast<std::size_t>(id - 1)];
    for (std::size_t c = 0; c < t.Links.size(); ++c)
      for (std::int32_t r = 1; r <= t.NR; ++r)
        t.Links[c]->Data[static_cast<std::size_t>(r - 1)] =
            base + 10.0L * static_cast<Real>(c + 1) + r;
  }

  // The most points of one polyline the plot view last painted in the
  // line's colour.
  std::size_t LinePoints() {
    QWidget* view = form_->findChild<QWidget*>(QStringLiteral("PlotView"));
    (void)view->grab();
    const RGBColour purple = ColorNoToColor(kPurple);
    bool in_colour = false;
    std::size_t most = 0;
    for (const DisplayItem& i : form_->LastPainted()) {
      // A pen item sets the colour for the polylines after it, so the match is remembered until
      // the next pen.
      if (i.Kind == DisplayItemKind::Pen) in_colour = i.Colour == purple;
      if (i.Kind == DisplayItemKind::Polyline && in_colour)
        most = std::max(most, i.Points.size());
    }
    return most;
  }

  TPlotForm* form_ = nullptr;
};

TEST_F(AutoPlotDataDlgTest, DataChoosesAnotherLookupTable) {
  ASSERT_EQ(LinePoints(), 3u);
  bool data_opened = false;
  WhenModalOpens<TModPlot>([&](TModPlot& dialog) {
    // Registered before the Data button is clicked, since that click returns only after the inner
    // dialog has closed.
    WhenModalOpens<TAutoPlotDataDlg>([&](TAutoPlotDataDlg& data) {
      data_opened = true;
      EXPECT_EQ(data.windowTitle(), QStringLiteral("Modify Automatic Plot Data"));
      EXPECT_EQ(data.TableIDBox->count(), 2);
      data.TableIDBox->setCurrentIndex(1);
      // The line starts with rows 1 to 3; the five points expected below also need rows 4 and 5.
      data.AllRowsCB->click();
      QTest::mouseClick(data.OKBtn, Qt::LeftButton);
    });
    ASSERT_TRUE(dialog.HotWirePropsB->isEnabled());
    QTest::mouseClick(dialog.HotWirePropsB, Qt::LeftButton);
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
  });
  w_->PreparePlotsMenu();
  w_->findChild<QAction*>(QStringLiteral("ModifyPlot1"))->trigger();
  // Without this flag, a dialog that never opened would skip the checks inside its handler
  // unnoticed.
  EXPECT_TRUE(data_opened);
  const PlotInfoRec& l = *PlotFormState().PlotList[0]->PlotInfoList[0];
  EXPECT_EQ(l.MTRDataPtr, (PlotTableRef{kLookupKind, 2}));
  EXPECT_EQ(l.NPts, 5);
  EXPECT_EQ(l.XYData[2], (std::vector<Real>{121, 122, 123, 124, 125}));
  EXPECT_TRUE(l.HotWire);
  EXPECT_EQ(LinePoints(), 5u);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

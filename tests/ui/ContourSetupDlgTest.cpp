// ContourSetupDlgTest.cpp - the X-Y-Z Plot Setup dialog in the desktop
// program: with a Lookup table present the Plots menu's "X-Y-Z Plot"
// opens it for a new plot and "Overlay contour" on a contour plot opens it
// as an overlay; its widgets show the model; OK builds the plot.
#include "DesktopFixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

#include "FixedWidthPlotTextMetrics.h"
#include "ModalPoll.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/model/PlotList.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/ui/TContourSetupDlg.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the X-Y-Z setup dialog through menu actions and simulated input, then checks the model
// behind its widgets, the plot list and the polylines drawn. Both tests fill a Lookup table, let
// the window idle and call PreparePlotsMenu before they trigger an action. The dialog runs inside
// trigger(), so its checks sit in a callback handed to WhenModalOpens beforehand, and a flag
// records that the callback ran. The table and the plots are program state that outlives a dialog,
// so one opened later in a test sees what was set up earlier.
class ContourSetupDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // An ASSERT that fails inside StartScripted returns only from that function; the wrapper makes
    // SetUp stop as well, and googletest then skips the test body.
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }

  // findChild gives null for an unknown object name and the tests dereference the result at once,
  // so a name used here must match the action's objectName.
  QAction* Action(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  // The callback is registered before open() runs, because open() returns only after the dialog
  // has closed. Cancel is clicked once act is done, so act may change widgets freely but must
  // leave the dialog open.
  static void WithDialog(const std::function<void()>& open,
                         const std::function<void(TContourSetupDlg&)>& act) {
    bool seen = false;
    WhenModalOpens<TContourSetupDlg>([&](TContourSetupDlg& dialog) {
      seen = true;
      act(dialog);
      QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    });
    open();
    // Without this check a dialog that failed to open would skip all of act's expectations and the
    // test would still pass.
    EXPECT_TRUE(seen);
  }
};

TEST_F(ContourSetupDlgTest, PlotsMenuOpensNewPlotAndOverlayModes) {
  MultipleTableRec* table = AddLookupTable(3, 3);
  ASSERT_NE(table, nullptr);
  // Column c holds 10c + r, so the columns run 0 to 2, 10 to 12 and 20 to 22 and a minimum
  // identifies its column: the "20" expected in Z.MinV belongs to list row 2.
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t r = 0; r < 3; ++r)
      table->Links[c]->Data[r] = static_cast<Real>(10 * c + r);
  w_->Idle();
  w_->PreparePlotsMenu();
  ASSERT_TRUE(Action("ContourPlot1")->isEnabled());
  WithDialog([this] { Action("ContourPlot1")->trigger(); },
             [](TContourSetupDlg& dlg) {
               EXPECT_EQ(dlg.windowTitle(), QStringLiteral("X-Y-Z Plot Setup"));
               EXPECT_EQ(dlg.HelpContext(), 227);
               EXPECT_FALSE(dlg.Model().isOverlay);
               EXPECT_TRUE(dlg.LinesB->isChecked());
               EXPECT_TRUE(dlg.LinesB->isEnabled());
               EXPECT_EQ(dlg.Z.List->count(), 3);
               EXPECT_EQ(dlg.Z.List->currentRow(), 2);
               EXPECT_EQ(dlg.Z.MinV->text(), QStringLiteral("20"));
               EXPECT_EQ(dlg.TitleEdit->text(), QStringLiteral("Plot 1"));
               EXPECT_TRUE(dlg.OKBtn->isEnabled());
               // The widgets drive the model: 3-D points hide the type box.
               dlg.Plot3DPtsRB->click();
               EXPECT_TRUE(dlg.Model().Plot3DPtsRB.Checked);
               EXPECT_TRUE(dlg.GroupTypeBox->isHidden());
               EXPECT_FALSE(dlg.PointsBox->isHidden());
             });
  // A contour plot shown: the Overlay Plot item becomes a submenu.
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotType = PlotTypeInd::ContourPlot;
  line->TableNo = kLookupKind;
  line->XScale = line->YScale = 1;
  plot.PlotInfoList.push_back(std::move(line));
  PlotTabControlChange(PlotFormState());
  w_->Idle();
  w_->PreparePlotsMenu();
  ASSERT_TRUE(Action("ContourPlot2")->isEnabled());
  WithDialog([this] { Action("ContourPlot2")->trigger(); },
             [](TContourSetupDlg& dlg) {
               EXPECT_TRUE(dlg.Model().isOverlay);
               EXPECT_TRUE(dlg.LinesB->isChecked());
               // An overlay keeps the same choice checked as a new plot does, but the user cannot
               // change it.
               EXPECT_FALSE(dlg.LinesB->isEnabled());
               EXPECT_FALSE(dlg.Plot3DPtsRB->isEnabled());
               EXPECT_EQ(dlg.TitleEdit->text(), QStringLiteral("Plot 2"));
             });
}

TEST_F(ContourSetupDlgTest, OkDrawsIsometricLinesOfALookupTable) {
  // z = x + y on 8 x 8 points of 0..0.7.
  MultipleTableRec* table = AddLookupTable(64, 3);
  ASSERT_NE(table, nullptr);
  for (std::size_t r = 0; r < 64; ++r) {
    // Integer division and remainder turn the row into a grid position: row 19 gives x = 0.2, y =
    // 0.3 and z = 0.5.
    const Real x = 0.1L * static_cast<Real>(r / 8);
    const Real y = 0.1L * static_cast<Real>(r % 8);
    table->Links[0]->Data[r] = x;
    table->Links[1]->Data[r] = y;
    table->Links[2]->Data[r] = x + y;
  }
  w_->Idle();
  w_->PreparePlotsMenu();
  bool seen = false;
  WhenModalOpens<TContourSetupDlg>([&](TContourSetupDlg& dlg) {
    seen = true;
    EXPECT_TRUE(dlg.LinesB->isChecked());
    // Typed, as the dialog reads what the user edits.
    const auto type = [](QLineEdit* e, const char* text) {
      // keyClicks inserts into whatever the field holds, so the value the dialog proposed has to
      // go first.
      e->clear();
      QTest::keyClicks(e, QString::fromLatin1(text));
    };
    for (QLineEdit* e : {dlg.X.MinV, dlg.Y.MinV}) type(e, "0");
    for (QLineEdit* e : {dlg.X.MaxV, dlg.Y.MaxV}) type(e, "0.7");
    // From 0.2 to 1.2 in steps of 0.2 there are six levels, which agrees with the six entries
    // expected in PlotInfoList.
    type(dlg.Z.MinV, "0.2");
    type(dlg.Z.MaxV, "1.2");
    type(dlg.Z.IntervalV, "0.2");
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    // If OK is refused the dialog stays up and trigger() would not return; Cancel ends it, and the
    // plot count below reports the failure.
    if (dlg.isVisible()) QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
  });
  Action("ContourPlot1")->trigger();
  ASSERT_TRUE(seen);
  ASSERT_EQ(PlotFormState().PlotList.size(), 1U);
  ASSERT_EQ(PlotFormState().PlotTabs.size(), 1U);
  MultiplePlotRec& plot = *PlotFormState().PlotList.front();
  ASSERT_EQ(plot.PlotInfoList.size(), 6U);
  const PlotInfoRec& line = *plot.PlotInfoList.front();
  ASSERT_EQ(line.PlotType, PlotTypeInd::ContourPlot);

  const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  PlotOutputContext out;
  PlotDrawWindow window;
  (void)DisplayPlot(plot, canvas, out, window);
  // Every slanted line drawn is a contour segment: it lies on x + y =
  // level; frame, ticks and grid lines are upright.
  const auto x_of = [&](double px) {
    return double(line.MinV[1]) + (px - plot.H0) / double(plot.HMax - plot.H0) *
                                      double(line.MaxV[1] - line.MinV[1]);
  };
  const auto y_of = [&](double py) {
    return double(line.MinV[2]) + (plot.V0 - py) / double(plot.V0 - plot.VMax) *
                                      double(line.MaxV[2] - line.MinV[2]);
  };
  int segments = 0;
  for (const DisplayItem& item : canvas.Items()) {
    if (item.Kind != DisplayItemKind::Polyline) continue;
    // Starting at 1 pairs each point with the one before it, so a polyline of no points or one
    // point adds nothing and size() is never decremented from zero.
    for (std::size_t k = 1; k < item.Points.size(); ++k) {
      const Point32 a = item.Points[k - 1], b = item.Points[k];
      // This also drops a contour piece so short that both ends share a pixel row or column.
      if (a.X == b.X || a.Y == b.Y) continue;
      ++segments;
      const double s1 = x_of(a.X) + y_of(a.Y);
      const double s2 = x_of(b.X) + y_of(b.Y);
      // The first end picks the nearest level and both ends are held to it, so a segment running
      // from one level to another fails. For s1 = 0.607 the level is 0.6, and the tolerance of
      // 0.02 leaves room for whole-pixel points.
      const double level = 0.2 * std::round(s1 / 0.2);
      EXPECT_NEAR(s1, level, 0.02);
      EXPECT_NEAR(s2, level, 0.02);
    }
  }
  // The checks in the loop prove nothing if no slanted line was drawn, so a minimum number is
  // required.
  EXPECT_GT(segments, 100);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

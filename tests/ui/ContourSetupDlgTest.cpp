// ContourSetupDlgTest.cpp - the X-Y-Z Plot Setup dialog in the desktop
// program: with a Lookup table present the Plots menu's "X-Y-Z Plot"
// opens it for a new plot and "Overlay contour" on a contour plot opens it
// as an overlay; its widgets show the model.
#include "DesktopFixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

#include "app/ui/TKYV_D.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "plots/PlotList.h"
#include "plots/ui/TContourSetupDlg.h"
#include "tables/LookupTableFile.h"
#include "ModalPoll.h"

namespace kyv {
namespace KYV_TEST_UID {

class ContourSetupDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }

  QAction* Action(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  static void WithDialog(const std::function<void()>& open,
                         const std::function<void(TContourSetupDlg&)>& act) {
    bool seen = false;
    WhenModalOpens<TContourSetupDlg>([&](TContourSetupDlg& dialog) {
      seen = true;
      act(dialog);
      QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    });
    open();
    EXPECT_TRUE(seen);
  }
};

TEST_F(ContourSetupDlgTest, PlotsMenuOpensNewPlotAndOverlayModes) {
  MultipleTableRec* table = AddLookupTable(3, 3);
  ASSERT_NE(table, nullptr);
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t r = 0; r < 3; ++r)
      table->Links[c]->Data[r] = static_cast<Real>(10 * c + r);
  w_->Idle();
  w_->Plot1Click();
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
               EXPECT_FALSE(dlg.OKBtn->isEnabled());  // OK comes later
               // The widgets drive the model: 3-D points hide the type box.
               dlg.Plot3DPtsRB->click();
               EXPECT_TRUE(dlg.Model().Plot3DPtsRB.Checked);
               EXPECT_TRUE(dlg.GroupTypeBox->isHidden());
               EXPECT_FALSE(dlg.PointsBox->isHidden());
             });
  // A contour plot shown: the Overlay Plot item becomes a submenu.
  MultiplePlotRec& plot = *CreateMPRPtr();
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotType = PlotTypeInd::ContourPlot;
  line->TableNo = kLookupKind;
  line->XScale = line->YScale = 1;
  plot.PlotInfoList.push_back(std::move(line));
  PlotTabControlChange();
  w_->Idle();
  w_->Plot1Click();
  ASSERT_TRUE(Action("ContourPlot2")->isEnabled());
  WithDialog([this] { Action("ContourPlot2")->trigger(); },
             [](TContourSetupDlg& dlg) {
               EXPECT_TRUE(dlg.Model().isOverlay);
               EXPECT_TRUE(dlg.LinesB->isChecked());
               EXPECT_FALSE(dlg.LinesB->isEnabled());
               EXPECT_FALSE(dlg.Plot3DPtsRB->isEnabled());
               EXPECT_EQ(dlg.TitleEdit->text(), QStringLiteral("Plot 2"));
             });
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

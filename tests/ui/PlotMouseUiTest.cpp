// PlotMouseUiTest.cpp - mouse editing on the real Plot window: a selected
// text dragged on the view, and a band drawn with the zoom button.
#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DesktopFixture.h"
#include "core/model/Globals.h"
#include "plots/PlotList.h"
#include "plots/PlotMouse.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {
namespace KYV_TEST_UID {

class PlotMouseUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    MultiplePlotRec& r = *CreateMPRPtr();
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->PlotType = PlotTypeInd::Lines;
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 100, 20};
    line->Interval = {0, 20, 5};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    line->NPts = 2;
    line->XYData[1] = {0, 100};
    line->XYData[2] = {0, 20};
    r.PlotInfoList.push_back(std::move(line));
    r.PlotWInfo.ShowToolBar = true;
    r.PlotWInfo.ToolBar_Left = 0;
    r.PlotWInfo.ToolBar_Top = 0;
    PlotFormState().TabIndex = 0;
    PlotTabControlChange();
    w_->ShowPlotWindow(1);
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    ASSERT_NE(form_, nullptr);
    view_ = form_->findChild<QWidget*>(QStringLiteral("PlotView"));
    ASSERT_NE(view_, nullptr);
    (void)view_->grab();
  }

  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button,
            Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), view_->mapToGlobal(QPointF(at)), button,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(view_, &e);
  }
  // A left-button drag in four steps.
  void Drag(QPoint from, QPoint to) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
      Send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton,
           Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  TPlotForm* form_ = nullptr;
  QWidget* view_ = nullptr;
};

TEST_F(PlotMouseUiTest, DraggingASelectedTextMovesItByTheMouseDelta) {
  const PlotWorkingCopy& s = PlotFormState().Shown;
  MultiplePlotRec& plot = *PlotFormState().PlotList[0];
  auto t = std::make_unique<PlotTextRec>();
  t->theText = "label";
  t->SizeNo = 10;
  const std::int16_t left = static_cast<std::int16_t>(s.H0 + 60);
  const std::int16_t top = static_cast<std::int16_t>(s.VMax + 40);
  t->theRect = {left, top, static_cast<std::int16_t>(left + 60),
                static_cast<std::int16_t>(top + 15)};
  t->Selected = true;
  plot.PlotTextList.push_back(std::move(t));
  const SmallRect before = plot.PlotTextList[0]->theRect;
  Drag(QPoint(left + 20, top + 7), QPoint(left + 57, top + 30));
  const SmallRect& after = plot.PlotTextList[0]->theRect;
  EXPECT_EQ(after.Left - before.Left, 37);
  EXPECT_EQ(after.Top - before.Top, 23);
  EXPECT_EQ(after.Right - after.Left, 60);
  EXPECT_FALSE(form_->Mouse().Modal());
}

TEST_F(PlotMouseUiTest, ZoomButtonBandMakesAZoomTabWithTheBandsLimits) {
  const PlotWorkingCopy s = PlotFormState().Shown;
  const int w = s.HMax - s.H0;
  const int h = s.V0 - s.VMax;
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  QToolButton* zoom = form_->ZoomButton();
  ASSERT_NE(zoom, nullptr);
  QTest::mouseClick(zoom, Qt::LeftButton);
  EXPECT_TRUE(zoom->isChecked());
  const QPoint a(s.H0 + w / 4, s.VMax + h / 4);
  const QPoint b(s.H0 + w / 2, s.VMax + h / 2);
  Drag(a, b);
  QTabBar* tabs = form_->TabBar();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_TRUE(tabs->tabText(1).endsWith(QStringLiteral("(zoom)")));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_FALSE(zoom->isChecked());
  const PlotInfoRec& z = *PlotFormState().PlotList[1]->PlotInfoList[0];
  // value = min + (pixel - origin) (max - min) / span.
  const auto x_at = [&](int px) { return 100.0L * (px - s.H0) / w; };
  const auto y_at = [&](int py) { return 20.0L * (s.V0 - py) / h; };
  EXPECT_NEAR(z.MinV[1], x_at(a.x()), 1e-12L);
  EXPECT_NEAR(z.MaxV[1], x_at(b.x()), 1e-12L);
  EXPECT_NEAR(z.MinV[2], y_at(b.y()), 1e-12L);
  EXPECT_NEAR(z.MaxV[2], y_at(a.y()), 1e-12L);
  // The plot zoomed from keeps its limits.
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotInfoList[0]->MaxV[1], 100.0L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

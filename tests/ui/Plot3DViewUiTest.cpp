// Plot3DViewUiTest.cpp - a 3-D surface plot in the Plot window: the view
// and its panel stand in for the 2-D view, the panel's buttons and the
// arrow keys move the camera, the viewer paints the rendered scene, the
// read-out shows in the caption while Shift and Ctrl are held.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DesktopFixture.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "plots/Plot3DFixture.h"
#include "plots/model/Plot3DPanel.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TPlotForm3D.h"
#include "plots/xyz/XYZRecordWriter.h"

namespace kyv {
namespace KYV_TEST_UID {

class Plot3DViewUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    // Height and colour rise along x: blue at x = -1, red at x = 1.
    r.PlotInfoList.push_back(Make3DSurfaceLine(
        10, [](int i, int) { return i / 10.0L; }, [](int i, int) { return i / 10.0L; }));
    Preset3DView(r);
    r.PlotWInfo.ShowToolBar = true;
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    ASSERT_NE(form_, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(form_->Is3DShown());
  }
  TPlotForm* form_ = nullptr;
};

TEST_F(Plot3DViewUiTest, TopButtonThenUpKey) {
  EXPECT_FALSE(form_->findChild<QScrollArea*>(QStringLiteral("PlotScroll"))->isVisible());
  auto* top = form_->findChild<QPushButton*>(QStringLiteral("TopBtn"));
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->isVisible());
  const Plot3DPanelModel& m = Panel3DState(PlotFormState());
  EXPECT_FALSE(m.Scene.Camera.Perspective);
  QTest::mouseClick(top, Qt::LeftButton);
  EXPECT_EQ(m.Scene.Camera.Position.X, 0.0);
  EXPECT_EQ(m.Scene.Camera.Position.Y, 8.608521);
  EXPECT_EQ(m.Scene.Camera.Position.Z, 1.008608);
  const double focal = m.Scene.Camera.FocalLength;
  QTest::keyClick(form_, Qt::Key_Up);
  EXPECT_EQ(m.Scene.Camera.FocalLength, std::round(focal * 105 / 100));
  const double up = m.Scene.Camera.FocalLength;
  QTest::keyClick(form_, Qt::Key_Down);
  EXPECT_EQ(m.Scene.Camera.FocalLength, std::round(up * 100 / 105));
  // The Perspective box takes the focal length bar's position itself.
  form_->findChild<QCheckBox*>(QStringLiteral("PerspectiveCB"))->click();
  EXPECT_TRUE(m.Scene.Camera.Perspective);
  EXPECT_EQ(m.Scene.Camera.FocalLength, 150.0);
}

TEST_F(Plot3DViewUiTest, ViewerPaintsTheSceneSeenFromTheTop) {
  form_->findChild<QPushButton*>(QStringLiteral("TopBtn"))->click();
  Plot3DViewer* viewer = form_->Pane3D()->Viewer();
  const QImage image = viewer->grab().toImage();
  // A row clear of the axis through the middle; the surface's ends are
  // found where the white background stops, as the window's size sets the
  // scale.
  const int y = image.height() / 2 + 20;
  const auto white = [&](int x) { return image.pixelColor(x, y) == QColor(Qt::white); };
  int first = image.width() / 2, last = image.width() / 2;
  while (first > 0 && !white(first - 1)) --first;
  while (last + 1 < image.width() && !white(last + 1)) ++last;
  ASSERT_GT(last - first, image.width() / 4);
  const QColor left = image.pixelColor(first + 3, y);
  const QColor right = image.pixelColor(last - 3, y);
  EXPECT_GT(left.blue(), 200);
  EXPECT_EQ(left.red(), 0);
  EXPECT_EQ(right.red(), 255);
  EXPECT_LT(right.blue(), 30);
  // A resolution change repaints from the model's step.
  auto* resolution = form_->findChild<QSlider*>(QStringLiteral("ResolutionTB"));
  resolution->setValue(100);
  EXPECT_FLOAT_EQ(Panel3DState(PlotFormState()).Scene.Field.XSampling.Step, 0.005F);
}

TEST_F(Plot3DViewUiTest, ReadOutInTheCaptionWhileShiftAndCtrlAreHeld) {
  const QString caption = form_->windowTitle();
  QTest::keyPress(form_, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(form_->windowTitle().startsWith(QStringLiteral("at x=")))
      << form_->windowTitle().toStdString();
  QTest::keyRelease(form_, Qt::Key_Control, Qt::ShiftModifier);
  EXPECT_EQ(form_->windowTitle(), caption);
}

// A left-button gesture on the viewer as the window system sends it.
void Gesture(QWidget* viewer, QPoint from, QPoint to) {
  const auto send = [viewer](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const QPointF local(at);
    QMouseEvent e(type, local, viewer->mapToGlobal(local), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(viewer, &e);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

TEST_F(Plot3DViewUiTest, PanelToolDrawsARectangleThatThenDragsWithoutTurningTheView) {
  for (const char* name : {"Text3DBtn", "Line3DBtn", "Box3DBtn", "Circle3DBtn"}) {
    SCOPED_TRACE(name);
    auto* b = form_->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isVisible() && b->isEnabled());
  }
  XYZPlotChoices& flags = SettingsState().XYZChoices;
  flags.Contour3DSurface = false;
  flags.Contour3DPoints = true;
  const MultiplePlotRec& plot = *PlotFormState().PlotList.front();
  QWidget* viewer = form_->Pane3D()->Viewer();
  const Plot3DPanelModel& m = Panel3DState(PlotFormState());
  const auto camera = m.Scene.Camera.Position;

  form_->findChild<QToolButton*>(QStringLiteral("Box3DBtn"))->click();
  Gesture(viewer, {100, 100}, {200, 160});
  ASSERT_EQ(plot.PlotObjectList.size(), 1u);
  const PlotObjectRec& box = *plot.PlotObjectList.front();
  EXPECT_EQ(box.ObjectType, PlotObjecttype::PBox);
  EXPECT_EQ(box.theRect, (SmallRect{100, 100, 200, 160}));
  // A surface: the set-up's next lines are surface lines.
  EXPECT_TRUE(flags.Contour3DSurface);
  EXPECT_FALSE(flags.Contour3DPoints);

  // The rectangle's body moves with the mouse; the camera stays.
  Gesture(viewer, {150, 130}, {180, 150});
  EXPECT_EQ(box.theRect, (SmallRect{130, 120, 230, 180}));
  EXPECT_FALSE(box.Selected);
  EXPECT_EQ(m.Scene.Camera.Position.X, camera.X);
  EXPECT_EQ(m.Scene.Camera.Position.Y, camera.Y);
  EXPECT_EQ(m.Scene.Camera.Position.Z, camera.Z);

  // Away from it the view turns and the rectangle stays.
  Gesture(viewer, {600, 300}, {660, 340});
  EXPECT_EQ(box.theRect, (SmallRect{130, 120, 230, 180}));
  EXPECT_NE(m.Scene.Camera.Position.X, camera.X);
}

// A newly built 3-D plot gives the window a 900 x 750 client area, which
// the plot keeps.
class Plot3DWindowSizeUiTest : public ScriptedWindowTest {};

TEST_F(Plot3DWindowSizeUiTest, NewPlotGetsItsClientAreaOnce) {
  ASSERT_NO_FATAL_FAILURE(StartScripted(1300, 1000));
  MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
  r.PlotInfoList.push_back(Make3DSurfaceLine(
      10, [](int i, int) { return i / 10.0L; }, [](int i, int) { return i / 10.0L; }));
  Preset3DView(r, PlotFormState());
  PlotFormState().TabIndex = 0;
  PlotTabControlChange(PlotFormState());
  w_->ShowPlotWindow(1);
  auto* form = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
  ASSERT_NE(form, nullptr);
  QApplication::processEvents();
  ASSERT_TRUE(form->Is3DShown());
  EXPECT_EQ(form->size(), QSize(k3DClientWidth, k3DClientHeight));
  EXPECT_EQ(PlotFormState().ClientWidthRequest, 0);
  // The plot keeps that size when it is shown again.
  form->SubWindow()->showMaximized();
  form->SubWindow()->showNormal();
  w_->ShowPlotWindow(1);
  QApplication::processEvents();
  EXPECT_EQ(form->size(), QSize(k3DClientWidth, k3DClientHeight));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

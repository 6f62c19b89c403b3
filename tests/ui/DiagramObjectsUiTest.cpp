// DiagramObjectsUiTest.cpp - the Diagram window's drawing objects on the
// offscreen platform: a click on a line selects it and its two handles
// appear on the screen.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>

#include "app/ui/MainWindow.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramObjectsUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
};

TEST_F(DiagramObjectsUiTest, AClickOnALineSelectsItAndShowsItsHandles) {
  auto line = std::make_unique<DiagramObjectRec>();
  line->ObjectType = PlotObjecttype::PLine;
  line->theRect = {40, 60, 240, 60};
  line->LineNo = 1;
  line->LineColor = 0x0000FF;  // red
  DiagramObjectRec* o = line.get();
  DiagramFormState().ObjectList.Objects.push_back(std::move(line));
  DiagramFormState().Main.ToolBar.Visible = true;
  w_->ShowDiagramWindow(-1);
  TDiagramForm* d = Diagram();
  ASSERT_NE(d, nullptr);
  QWidget* view = d->Canvas()->viewport();
  QApplication::processEvents();
  // A handle is the filled square 3 pixels round an end: 4 pixels above
  // the line at its ends is red only once it is selected.
  const auto probe = [view](int x, int y) {
    return view->grab().toImage().pixelColor(x, y);
  };
  EXPECT_EQ(probe(140, 60), QColor(255, 0, 0)) << "the line itself";
  EXPECT_EQ(probe(40, 58), QColor(255, 255, 255));
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(140, 62));
  QApplication::processEvents();
  EXPECT_TRUE(o->Selected);
  for (const QPoint end : {QPoint(40, 58), QPoint(240, 62), QPoint(38, 60)}) {
    SCOPED_TRACE(end.x());
    EXPECT_EQ(probe(end.x(), end.y()), QColor(255, 0, 0));
  }
  EXPECT_EQ(probe(140, 58), QColor(255, 255, 255)) << "no handle mid-line";
  // A click on white clears it again.
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(140, 200));
  QApplication::processEvents();
  EXPECT_FALSE(o->Selected);
  EXPECT_EQ(probe(40, 58), QColor(255, 255, 255));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

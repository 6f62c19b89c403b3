// DiagramMouseUiTest.cpp - mouse gestures on the Diagram window in the
// desktop: a text item dragged after the first 250 ms, a hot area drawn
// with Ctrl and Shift and named, listed in the Windows menu and opened by
// a click, the way back up.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "platform/ui/QtText.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramMouseUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    G().clock = std::move(clock);
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    QApplication::processEvents();
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  QWidget* Canvas() { return Diagram()->Canvas()->viewport(); }
  ManualClock* clock_ = nullptr;
};

TEST_F(DiagramMouseUiTest, TextIsDraggedAfterTheFirst250Ms) {
  auto t = std::make_unique<DiagramTextRec>();
  t->theText = "label";
  t->theRect = {100, 100, 160, 116};
  DiagramTextRec& item = *t;
  DiagramFormState().TextList.push_back(std::move(t));
  QTest::mousePress(Canvas(), Qt::LeftButton, {}, QPoint(110, 108));
  QTest::mouseMove(Canvas(), QPoint(120, 108));  // within 250 ms
  EXPECT_EQ(item.theRect.Left, 100);
  clock_->AdvanceMs(300);
  QTest::mouseMove(Canvas(), QPoint(140, 118));
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, QPoint(140, 118));
  // The early move is no step: the press point stays the reference.
  EXPECT_EQ(item.theRect.Left, 130);
  EXPECT_EQ(item.theRect.Top, 110);
  EXPECT_NE(DiagramFormState().UndoCopy, nullptr);
}

TEST_F(DiagramMouseUiTest, HotAreaDrawnNamedListedOpenedAndLeft) {
  services_->text_answers = {"pump"};
  const Qt::KeyboardModifiers keys = Qt::ControlModifier | Qt::ShiftModifier;
  QTest::mousePress(Canvas(), Qt::LeftButton, keys, QPoint(50, 50));
  QTest::mouseMove(Canvas(), QPoint(150, 120));
  QTest::mouseRelease(Canvas(), Qt::LeftButton, keys, QPoint(150, 120));
  ASSERT_EQ(DiagramFormState().HotAreaList.size(), 1U);
  EXPECT_EQ(DiagramFormState().HotAreaList[0]->Name, "pump");

  w_->PrepareWindowsMenu();
  bool listed = false;
  for (QAction* a : w_->WindowsMenu()->actions())
    if (a->menu() != nullptr)
      for (QAction* sub : a->menu()->actions())
        if (sub->text().contains(QStringLiteral("pump"))) listed = true;
  EXPECT_TRUE(listed);

  // Run mode: a click inside opens the child window.
  DiagramFormState().Main.ToolBar.Visible = false;
  QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(100, 80));
  QApplication::processEvents();
  THotAreaForm* child = Diagram()->ChildWindow(1);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->IsVisible);
  EXPECT_EQ(w_->FrontWindow(), child);
  ASSERT_NE(child->UpButton(), nullptr);
  child->UpButton()->click();
  QApplication::processEvents();
  EXPECT_FALSE(child->IsVisible);
  EXPECT_EQ(w_->FrontWindow(), Diagram());
}

// $SHOWWINDOW with a hot area's name, in any letter case, shows its
// child window after a Solve.
TEST_F(DiagramMouseUiTest, ShowWindowDirectiveShowsTheChild) {
  auto area = std::make_unique<HotAreaRec>();
  area->Name = "pump";
  area->Enabled = true;
  area->theRect = {50, 50, 150, 120};
  area->theForm = std::make_unique<DiagramWindowRec>();
  area->theForm->DiagramWindowNo = 1;
  area->theForm->Caption = "pump";
  DiagramFormState().HotAreaList.push_back(std::move(area));
  w_->EquationsEditor()->setPlainText(
      QStringLiteral("$SHOWWINDOW DIAGRAM 'PUMP'\nx = 1"));
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnSolve();
  QApplication::processEvents();
  THotAreaForm* child = Diagram()->ChildWindow(1);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->IsVisible);
}

// A child window moved, saved and read back opens at its stored place.
TEST_F(DiagramMouseUiTest, ChildWindowOpensWhereItWasLeft) {
  auto area = std::make_unique<HotAreaRec>();
  area->Name = "pump";
  area->Enabled = true;
  area->theRect = {50, 50, 150, 120};
  area->theForm = std::make_unique<DiagramWindowRec>();
  area->theForm->DiagramWindowNo = 1;
  area->theForm->Caption = "pump";
  DiagramFormState().HotAreaList.push_back(std::move(area));
  Diagram()->SelectTab(1);
  THotAreaForm* child = Diagram()->ChildWindow(1);
  ASSERT_NE(child, nullptr);
  child->SubWindow()->setGeometry(210, 140, 420, 260);
  QApplication::processEvents();
  const std::filesystem::path file = docs_.path() / "child.KYV";
  services_->chosen_files = {file};
  services_->chosen_filters = {1};
  w_->OnSaveAs();
  w_->OnNew();
  ASSERT_TRUE(DiagramFormState().HotAreaList.empty());
  services_->chosen_files = {file};
  w_->OnOpen();
  ASSERT_EQ(DiagramFormState().HotAreaList.size(), 1U);
  w_->ShowDiagramWindow(-1);
  Diagram()->SelectTab(1);
  QApplication::processEvents();
  THotAreaForm* reopened = Diagram()->ChildWindow(1);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->SubWindow()->geometry(), QRect(210, 140, 420, 260));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

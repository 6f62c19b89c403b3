// DiagramArrangeUiTest.cpp - Group from the right button's menu over two
// selected objects, the tool bar's buttons following the selection,
// Ungroup from the tool bar, and Align through the Alignment dialog.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TAllignDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/Clock.h"

namespace kyv {
namespace KYV_TEST_UID {

// Groups, ungroups and aligns selected diagram objects through real mouse events and checks the
// object records and tool bar buttons afterwards. SetUp opens the diagram window with its tool bar
// showing. The tests then push selected boxes straight into the global DiagramFormState() and call
// UpdateToolbarButtons() themselves, because a push into that list does not refresh the buttons.
// The menu and the dialog block the click that opens them, so a polling function is queued on a
// timer first, and its `seen` flag proves that it ran.
class DiagramArrangeUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    G().clock = std::make_unique<ManualClock>();
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    QApplication::processEvents();
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  QToolButton* Button(const char* name) {
    return Diagram()->ToolBar()->findChild<QToolButton*>(QString::fromUtf8(name));
  }
  // The list owns its records through unique_ptr, so the returned reference stays good when a
  // second box or a group record makes the list grow.
  static DiagramObjectRec& Box(SmallRect r) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    o->theRect = r;
    o->Selected = true;
    o->AspectRatio = 1.0L;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    return *DiagramFormState().ObjectList.Objects.back();
  }
};

TEST_F(DiagramArrangeUiTest, GroupFromTheMenuUngroupFromTheToolBar) {
  DiagramObjectRec& a = Box({100, 100, 150, 150});
  DiagramObjectRec& b = Box({200, 120, 260, 180});
  Diagram()->UpdateToolbarButtons();
  ASSERT_NE(Button("GroupBtn"), nullptr);
  EXPECT_TRUE(Button("GroupBtn")->isEnabled());
  EXPECT_FALSE(Button("UnGroupBtn")->isEnabled());
  EXPECT_TRUE(Button("AlignButton")->isEnabled());

  bool seen = false;
  // Looks again every 10 ms until the menu is up. It captures itself and `seen` by reference, so
  // both must outlive the last shot. A failed ASSERT in here leaves just the lambda.
  std::function<void()> poll = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    EXPECT_EQ(menu->objectName(), QStringLiteral("aPopup2"));
    auto* group = menu->findChild<QAction*>(QStringLiteral("GroupMenuItem"));
    auto* ungroup = menu->findChild<QAction*>(QStringLiteral("UngroupMenuItem"));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(ungroup, nullptr);
    EXPECT_TRUE(group->isEnabled());
    EXPECT_FALSE(ungroup->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(group).center());
  };
  // Must be queued before the press, which returns after the menu has closed. The point (120, 120)
  // lies in the first box, which spans 100 to 150.
  QTimer::singleShot(0, poll);
  QTest::mousePress(Diagram()->Canvas()->viewport(), Qt::RightButton, {},
                    QPoint(120, 120));
  ASSERT_TRUE(seen);
  const auto& objects = DiagramFormState().ObjectList.Objects;
  // Two boxes plus the group record, which is appended last; the boxes stay in the list and point
  // at it through InGroup.
  ASSERT_EQ(objects.size(), 3u);
  DiagramObjectRec* g = objects.back().get();
  EXPECT_EQ(g->ObjectType, PlotObjecttype::PGroup);
  EXPECT_EQ(a.InGroup, g);
  EXPECT_EQ(b.InGroup, g);
  // Every selected item is grouped: Ungroup only.
  EXPECT_FALSE(Button("GroupBtn")->isEnabled());
  EXPECT_TRUE(Button("UnGroupBtn")->isEnabled());
  EXPECT_FALSE(Button("AlignButton")->isEnabled());

  // Ungrouping takes the group record out of the list, so g is not read after this click.
  QTest::mouseClick(Button("UnGroupBtn"), Qt::LeftButton);
  EXPECT_EQ(objects.size(), 2u);
  EXPECT_EQ(a.InGroup, nullptr);
  EXPECT_EQ(b.InGroup, nullptr);
  EXPECT_TRUE(Button("GroupBtn")->isEnabled());
  EXPECT_FALSE(Button("UnGroupBtn")->isEnabled());
}

// Left sides on the reference box at 100: the other box moves by -100.
TEST_F(DiagramArrangeUiTest, AlignButtonAlignsThroughTheDialog) {
  Box({100, 100, 150, 150});
  DiagramObjectRec& b = Box({200, 120, 260, 180});
  DiagramSelection& sel = Diagram()->Mouse().Selection();
  // Box() sets just the Selected flag, so the reference object for the alignment is named by hand:
  // index 0, the box at 100.
  sel.FirstSelectedType = PSelectType::PObject;
  sel.FirstSelected = 0;
  Diagram()->UpdateToolbarButtons();
  ASSERT_TRUE(Button("AlignButton")->isEnabled());
  bool seen = false;
  std::function<void()> poll = [&] {
    auto* d = dynamic_cast<TAllignDlg*>(QApplication::activeModalWidget());
    if (d == nullptr) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Alignment"));
    EXPECT_TRUE(d->Horz[0]->isChecked());
    EXPECT_FALSE(d->Horz[4]->isEnabled());  // two items: no equal spacing
    EXPECT_TRUE(d->Horz[5]->isHidden());
    d->Horz[1]->setChecked(true);
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
  };
  QTimer::singleShot(0, poll);
  QTest::mouseClick(Button("AlignButton"), Qt::LeftButton);
  ASSERT_TRUE(seen);
  // The box moves without changing its width: 200 - 100 = 100 and 260 - 100 = 160. Top stays at
  // 120 because no vertical choice was made.
  EXPECT_EQ(b.theRect.Left, 100);
  EXPECT_EQ(b.theRect.Right, 160);
  EXPECT_EQ(b.theRect.Top, 120);
  EXPECT_FALSE(b.Selected);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

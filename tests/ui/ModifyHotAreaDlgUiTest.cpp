// ModifyHotAreaDlgUiTest.cpp - the hot-area dialog in the desktop: opened
// by a double click with Ctrl and Shift over a hot area and from a child
// window's "Properties"; OK takes the boxes, a refused box keeps the
// dialog open on it, the navigation box shows the buttons, Delete takes
// the hot area and renumbers the windows after it.
#include "DesktopFixture.h"
#include "ModalPoll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"
#include "diagram/ui/TModifyHotAreaDlg.h"
#include "platform/ScriptedServices.h"
#include "platform/ui/QtText.h"

namespace kyv {
namespace KYV_TEST_UID {

class ModifyHotAreaDlgUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    Area("pump", 0, {50, 50, 150, 120});
    Area("valve", 0, {200, 50, 260, 90});
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    QApplication::processEvents();
  }
  static void Area(const char* name, std::int32_t in, TRect r) {
    auto a = std::make_unique<HotAreaRec>();
    a->Name = name;
    a->Enabled = true;
    a->theRect = r;
    a->inWindowNo = in;
    a->theForm = std::make_unique<DiagramWindowRec>();
    a->theForm->DiagramWindowNo =
        static_cast<std::int32_t>(DiagramFormState().HotAreaList.size()) + 1;
    a->theForm->InWindowNo = in;
    a->theForm->Caption = name;
    a->theForm->ToolBar.Visible = true;
    DiagramFormState().HotAreaList.push_back(std::move(a));
  }
  static HotAreaRec& At(std::size_t k) {
    return *DiagramFormState().HotAreaList[k];
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  QWidget* Canvas() { return Diagram()->Canvas()->viewport(); }
  void DoubleClickPump() {
    QTest::mouseDClick(Canvas(), Qt::LeftButton,
                       Qt::ControlModifier | Qt::ShiftModifier,
                       QPoint(100, 80));
    QApplication::processEvents();
  }
};

TEST_F(ModifyHotAreaDlgUiTest, DoubleClickOpensItAndOkTakesTheBoxes) {
  bool seen = false;
  WhenModalOpens<TModifyHotAreaDlg>([&](TModifyHotAreaDlg& d) {
    seen = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Modify Hot Area Information"));
    EXPECT_EQ(d.NameBox->text(), QStringLiteral("pump"));
    EXPECT_EQ(d.LeftBox->text(), QStringLiteral("50"));
    EXPECT_EQ(d.WidthBox->text(), QStringLiteral("100"));
    EXPECT_EQ(d.HomeButtonCB->text(),
              QStringLiteral("Show navigation button"));
    EXPECT_EQ(d.AccessedFromBox->currentText(),
              QStringLiteral("Main Diagram Window"));
    d.NameBox->setText(QStringLiteral("pump A"));
    d.WidthBox->setText(QStringLiteral("50"));
    d.OKBtn->click();
  });
  DoubleClickPump();
  ASSERT_TRUE(seen);
  EXPECT_EQ(At(0).Name, "pump A");
  EXPECT_EQ(At(0).theRect.Right, 100);  // Left 50 + 50
  EXPECT_EQ(At(0).theForm->Caption, "pump A");
  // No hot area is drawn by the clicks.
  EXPECT_EQ(DiagramFormState().HotAreaList.size(), 2U);
}

// Bad boxes: 437 naming the field, the dialog still open on that box, the
// boxes before it taken; Cancel then leaves the rest.
TEST_F(ModifyHotAreaDlgUiTest, RefusedBoxKeepsTheDialogOpenOnIt) {
  struct Case {
    const char* what;
    const char* width;
    const char* height;
    const char* field;
    const char* focused;
  };
  const Case cases[] = {
      {"minus sign", "-5", "40", "Width", "WidthBox"},
      {"digits then letters", "70", "7x", "Height", "HeightBox"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    At(0).theRect = {50, 50, 150, 120};
    services_->boxes.clear();
    bool stayed = false;
    QString focused;
    WhenModalOpens<TModifyHotAreaDlg>([&](TModifyHotAreaDlg& d) {
      d.LeftBox->setText(QStringLiteral("60"));
      d.WidthBox->setText(QString::fromLatin1(c.width));
      d.HeightBox->setText(QString::fromLatin1(c.height));
      d.OKBtn->click();
      stayed = d.isVisible();
      if (d.focusWidget() != nullptr) focused = d.focusWidget()->objectName();
      d.CancelBtn->click();
    });
    DoubleClickPump();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focused, QString::fromLatin1(c.focused));
    ASSERT_EQ(services_->boxes.size(), 1U);
    EXPECT_NE(services_->boxes[0].text.find(c.field), std::string::npos)
        << services_->boxes[0].text;
    EXPECT_EQ(At(0).theRect.Left, 60);
    EXPECT_EQ(At(0).theRect.Bottom, 120);
  }
}

TEST_F(ModifyHotAreaDlgUiTest, NavigationBoxShowsTheChildsButtons) {
  Diagram()->SelectTab(2);
  THotAreaForm* child = Diagram()->ChildWindow(2);
  ASSERT_NE(child, nullptr);
  At(1).theForm->GotoDBtn.Visible = false;
  WhenModalOpens<TModifyHotAreaDlg>([&](TModifyHotAreaDlg& d) {
    EXPECT_FALSE(d.HomeButtonCB->isChecked());
    d.HomeButtonCB->click();
    d.OKBtn->click();
  });
  child->Properties2Click();
  QApplication::processEvents();
  EXPECT_TRUE(At(1).theForm->GotoDBtn.Visible);
  EXPECT_FALSE(At(1).theForm->UpaLevelBtn.Visible);  // main's child
  EXPECT_TRUE(child->HomeButton()->isVisibleTo(child));
}

// Delete from the first child's own window: the second becomes window 1,
// its open window is made anew with the right items.
TEST_F(ModifyHotAreaDlgUiTest, DeleteFromTheChildRenumbersTheRest) {
  Diagram()->SelectTab(1);
  THotAreaForm* child = Diagram()->ChildWindow(1);
  ASSERT_NE(child, nullptr);
  WhenModalOpens<TModifyHotAreaDlg>(
      [](TModifyHotAreaDlg& d) { d.Delete->click(); });
  child->Properties2Click();
  QApplication::processEvents();
  ASSERT_EQ(DiagramFormState().HotAreaList.size(), 1U);
  EXPECT_EQ(At(0).Name, "valve");
  THotAreaForm* now = Diagram()->ChildWindow(1);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->WindowNo(), 1);
  EXPECT_EQ(now->SubWindow()->windowTitle(), QStringLiteral("valve"));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

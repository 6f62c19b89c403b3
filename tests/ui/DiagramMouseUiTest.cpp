// DiagramMouseUiTest.cpp - mouse gestures on the Diagram window in the
// desktop: a text item dragged after the first 250 ms, a hot area drawn
// with Ctrl and Shift and named, listed in the Windows menu and opened by
// a click, the way back up; a line drawn with the line tool, named in its
// dialog and moved by its variable in run mode; the one colour dialog,
// whose custom colours are the document's wherever it opens.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "core/document/CustomColors.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/ObjectPropertyDialogs.h"
#include "diagram/ui/TDiagramForm.h"
#include "editor/ui/TEquationForm.h"
#include "files/DiagramClipboard.h"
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

  // Runs `open` and hands the modal dialog of type D it shows to `act`.
  template <typename D>
  static bool WithDialog(const std::function<void()>& open,
                         const std::function<void(D&)>& act) {
    bool seen = false;
    std::function<void()> poll = [&] {
      auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
      if (d == nullptr) {
        QTimer::singleShot(10, poll);
        return;
      }
      seen = true;
      act(*d);
    };
    QTimer::singleShot(0, poll);
    open();
    return seen;
  }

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

// A right press on a picture opens the object menu with the picture's
// items; Rotate turns it a quarter.
TEST_F(DiagramMouseUiTest, RightPressOnAPictureOffersRotateAndFlip) {
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = PlotObjecttype::PMeta;
  o->theRect = {100, 100, 200, 200};
  o->aMeta = {1, 2, 3};
  o->FlipVert = true;
  o->AspectRatio = 1.0L;
  DiagramObjectRec& picture = *o;
  DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  bool seen = false;
  std::function<void()> poll = [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    EXPECT_EQ(menu->objectName(), QStringLiteral("aPopUp1"));
    const auto action = [menu](const char* name) {
      return menu->findChild<QAction*>(QString::fromUtf8(name));
    };
    for (const char* name : {"Rotate1", "FlipHorizontal1", "FlipVertical1",
                             "AddPoint1", "Deletepoint1"})
      ASSERT_NE(action(name), nullptr) << name;
    EXPECT_TRUE(action("FlipHorizontal1")->isEnabled());
    EXPECT_FALSE(action("FlipHorizontal1")->isChecked());
    EXPECT_TRUE(action("FlipVertical1")->isChecked());
    EXPECT_FALSE(action("AddPoint1")->isEnabled());
    EXPECT_EQ(Diagram()->Mouse().Selection().SelectedObjectPtr, &picture);
    EXPECT_FALSE(picture.aMeta.empty());
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(action("Rotate1")).center());
  };
  QTimer::singleShot(0, poll);
  QTest::mousePress(Canvas(), Qt::RightButton, {}, QPoint(150, 150));
  EXPECT_TRUE(seen);
  EXPECT_EQ(picture.Angle, 90);
  EXPECT_TRUE(picture.Selected);
}

// Cut and Copy of both right-button menus: the object menu on a lone
// box, the group menu on two selected boxes pressed beside them. Each puts
// the boxes on the clipboard; Cut takes them from the window.
TEST_F(DiagramMouseUiTest, RightButtonMenusCutAndCopy) {
  struct Case {
    const char* menu;
    const char* item;
    int boxes;
    bool removed;
  };
  const Case cases[] = {
      {"aPopUp1", "Cut1", 1, true},
      {"aPopUp1", "Copy1", 1, false},
      {"aPopup2", "MenuItem3", 2, true},
      {"aPopup2", "MenuItem4", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    auto& objects = DiagramFormState().ObjectList.Objects;
    objects.clear();
    services_->clipboard.clear();
    services_->clipboard_formats.clear();
    for (int k = 0; k < c.boxes; ++k) {
      auto o = std::make_unique<DiagramObjectRec>();
      o->ObjectType = PlotObjecttype::PBox;
      o->theRect = {static_cast<std::int16_t>(100 + 120 * k), 100,
                    static_cast<std::int16_t>(200 + 120 * k), 160};
      o->Selected = c.boxes > 1;  // the group menu acts on a selection
      objects.push_back(std::move(o));
    }
    Diagram()->Mouse().InvalidateHits();
    // On the lone box; beside the two, so nothing is under the press.
    const QPoint at = c.boxes == 1 ? QPoint(100, 130) : QPoint(400, 300);
    bool seen = false;
    std::function<void()> poll = [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) {
        QTimer::singleShot(10, poll);
        return;
      }
      seen = true;
      EXPECT_EQ(menu->objectName(), QString::fromUtf8(c.menu));
      QAction* a = menu->findChild<QAction*>(QString::fromUtf8(c.item));
      if (a == nullptr) {
        ADD_FAILURE() << "no " << c.item;
        menu->close();
        return;
      }
      EXPECT_TRUE(a->isEnabled());
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    };
    QTimer::singleShot(0, poll);
    QTest::mousePress(Canvas(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Canvas(), Qt::RightButton, {}, at);
    EXPECT_TRUE(seen);
    const std::optional<std::string> block =
        services_->ClipboardFormatBytes(kMimeDiagramObjects);
    ASSERT_TRUE(block.has_value());
    DiagramClipItems clip;
    ASSERT_TRUE(ReadDiagramObjectBlock(
        {reinterpret_cast<const std::uint8_t*>(block->data()), block->size()},
        clip.Objects));
    EXPECT_EQ(clip.Objects.size(), static_cast<std::size_t>(c.boxes));
    EXPECT_EQ(objects.size(), c.removed ? 0U : static_cast<std::size_t>(c.boxes));
  }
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

// Run mode, where the tool bar goes and the canvas grows alone: unmoved
// navigation buttons stand at the canvas's bottom right, home in the
// corner and up a level to its left; up a level shows only on a window
// opened from another child window.
TEST_F(DiagramMouseUiTest, NavigationButtonsAtTheBottomRightUpOnlyBelowAChild) {
  DiagramFormState().Main.ToolBar.Visible = false;
  for (std::int32_t n = 1; n <= 2; ++n) {
    auto area = std::make_unique<HotAreaRec>();
    area->Name = n == 1 ? "pump" : "valve";
    area->Enabled = true;
    area->inWindowNo = n - 1;
    area->theRect = {50, 50, 150, 120};
    area->theForm = std::make_unique<DiagramWindowRec>();
    DiagramWindowRec& w = *area->theForm;
    w.DiagramWindowNo = n;
    w.Caption = area->Name;
    w.InWindowNo = n - 1;
    w.GotoDCaption = "Home";
    w.UpaLevelCaption = "Up a Level";
    w.GotoDBtn = {0, 0, 75, 25, true};
    w.UpaLevelBtn = {0, 0, 90, 25, true};
    DiagramFormState().HotAreaList.push_back(std::move(area));
  }
  for (std::int32_t n = 1; n <= 2; ++n) {
    SCOPED_TRACE(n);
    Diagram()->SelectTab(n);
    QApplication::processEvents();
    THotAreaForm* child = Diagram()->ChildWindow(n);
    ASSERT_NE(child, nullptr);
    const QWidget* canvas = child->Canvas()->viewport();
    ASSERT_FALSE(child->ToolBar()->isVisible());
    const QRect home = child->HomeButton()->geometry();
    EXPECT_TRUE(child->HomeButton()->isVisible());
    EXPECT_EQ(home.right() + 1, canvas->width());
    EXPECT_EQ(home.bottom() + 1, canvas->height());
    EXPECT_EQ(child->UpButton()->isVisible(), n == 2);
    EXPECT_EQ(child->UpButton()->geometry().right() + 1, home.left());
  }
}

// The tool bar stands on the canvas where the window keeps it; a press on
// its ground drags it, never past the canvas's top left corner.
TEST_F(DiagramMouseUiTest, ToolBarIsDraggedByItsGround) {
  QWidget* bar = Diagram()->ToolBar();
  ASSERT_FALSE(bar->isHidden());
  ASSERT_EQ(bar->parentWidget(), Canvas());
  EXPECT_EQ(bar->pos(), QPoint(15, 15));
  QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(1, 10));  // canvas (16, 25)
  QTest::mouseMove(Canvas(), QPoint(66, 45));
  EXPECT_EQ(bar->pos(), QPoint(65, 35));
  EXPECT_EQ(Diagram()->StatusBar()->currentMessage(),
            QStringLiteral(" Moving Toolbar"));
  // 65 left and 44 up: the bar would stand at (0, -9).
  QTest::mouseMove(Canvas(), QPoint(1, 1));
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(bar->pos(), QPoint(0, 0));
  EXPECT_EQ(DiagramFormState().Main.ToolBar.Left, 0);
  EXPECT_EQ(DiagramFormState().Main.ToolBar.Top, 0);
}

TEST_F(DiagramMouseUiTest, DrawnLineNamedArrowFollowsArrowX2InRunMode) {
  auto* tool = Diagram()->ToolBar()->findChild<QToolButton*>(
      QStringLiteral("lineButton"));
  ASSERT_NE(tool, nullptr);
  QTest::mouseClick(tool, Qt::LeftButton);
  EXPECT_TRUE(Diagram()->ToolActive());
  QTest::mousePress(Canvas(), Qt::LeftButton, {}, QPoint(50, 60));
  QTest::mouseMove(Canvas(), QPoint(150, 60));
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, QPoint(150, 60));
  EXPECT_FALSE(Diagram()->ToolActive());
  auto& objects = DiagramFormState().ObjectList.Objects;
  ASSERT_EQ(objects.size(), 1u);
  DiagramObjectRec& line = *objects[0];
  EXPECT_EQ(line.theRect, (SmallRect{50, 60, 150, 60}));
  line.LineColor = 0x0000FF;  // red, for the probe

  clock_->AdvanceMs(1000);
  EXPECT_TRUE(WithDialog<TPlotLineDlg>(
      [&] { QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, QPoint(100, 60)); },
      [](TPlotLineDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Diagram Line Characteristics"));
        QTest::keyClicks(d.c.NameEdit, "Arrow");
        d.c.OKBtn->click();
      }));
  ASSERT_GT(line.VarNo[3], 0);

  w_->EquationsEditor()->setPlainText(QStringLiteral("Arrow.X2 = 200"));
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnSolve();
  DiagramFormState().Main.ToolBar.Visible = false;  // run mode
  Diagram()->InvalidateAllWindows();
  QApplication::processEvents();
  const QImage shown = Canvas()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(190, 60), QColor(255, 0, 0)) << "the end moved";
  EXPECT_EQ(shown.pixelColor(60, 60), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(210, 60), QColor(255, 255, 255));
  // The stored end stays where it was drawn.
  EXPECT_EQ(line.theRect.Right, 150);
}

TEST_F(DiagramMouseUiTest, CustomColourIsOfferedEverywhereAndSaved) {
  const QColor mine(12, 34, 56);
  const std::int32_t mine_bgr = 56 << 16 | 34 << 8 | 12;
  auto line = std::make_unique<DiagramObjectRec>();
  line->ObjectType = PlotObjecttype::PLine;
  line->LineNo = 1;
  line->theRect = {50, 60, 150, 60};
  line->Selected = true;
  DiagramObjectRec& o = *line;
  DiagramFormState().ObjectList.Objects.push_back(std::move(line));

  // Set as a custom colour in the line dialog's colour panel and chosen.
  EXPECT_TRUE(WithDialog<TPlotLineDlg>(
      [&] { Diagram()->OpenObjectDialog(o); },
      [&](TPlotLineDlg& d) {
        EXPECT_TRUE(WithDialog<QColorDialog>(
            [&] { d.LineColorBox->click(); },
            [&](QColorDialog& c) {
              QColorDialog::setCustomColor(0, mine);
              c.setCurrentColor(mine);
              c.accept();
            }));
        d.c.OKBtn->click();
      }));
  EXPECT_EQ(o.LineColor, mine_bgr);
  EXPECT_EQ(CustomColour(0), mine_bgr);

  // Offered by the highlight button's chooser and the Equations window's.
  const auto offered = [&](const std::function<void()>& open) {
    QColorDialog::setCustomColor(0, Qt::white);
    QColor first;
    EXPECT_TRUE(WithDialog<QColorDialog>(open, [&](QColorDialog& c) {
      first = QColorDialog::customColor(0);
      c.reject();
    }));
    return first;
  };
  EXPECT_EQ(offered([&] { (void)w_->ChooseColour(0); }), mine);
  TEquationForm* equations = w_->EquationsForm();
  ASSERT_NE(equations, nullptr);
  EXPECT_EQ(offered([&] { (void)equations->ChooseColour(0); }), mine);

  // Saved with the document and read back.
  w_->EquationsEditor()->setPlainText(QStringLiteral("x = 1"));
  const std::filesystem::path file = docs_.path() / "colours.KYV";
  services_->chosen_files = {file};
  services_->chosen_filters = {1};
  w_->OnSaveAs();
  w_->OnNew();
  EXPECT_NE(CustomColour(0), mine_bgr);
  services_->chosen_files = {file};
  w_->OnOpen();
  EXPECT_EQ(CustomColour(0), mine_bgr);
}

// A right press on a check box or a radio group opens its own dialog; a
// drag from a group's corner resizes it, from inside moves it.
TEST_F(DiagramMouseUiTest, ControlsOpenTheirDialogOnARightPressAndDrag) {
  auto box = std::make_unique<TmyCheckBox>();
  box->Caption = "pump";
  box->HoldLeft = box->Bounds.Left = 40;
  box->HoldTop = box->Bounds.Top = 20;
  box->Bounds.Width = 80;
  box->Bounds.Height = 20;
  DiagramFormState().CheckButtonList.push_back(std::move(box));
  auto group = std::make_unique<TmyRadioGroup>();
  group->Caption = "fluid";
  group->Items = {RadioItem{"water", {"x = 1"}}, RadioItem{"air", {"x = 2"}}};
  group->ItemIndex = 0;
  group->HoldLeft = group->Bounds.Left = 200;
  group->HoldTop = group->Bounds.Top = 100;
  group->Bounds.Width = 120;
  group->Bounds.Height = 80;
  TmyRadioGroup& g = *group;
  DiagramFormState().RadioGroupList.push_back(std::move(group));
  Diagram()->InvalidateAllWindows();
  QApplication::processEvents();
  EXPECT_TRUE(WithDialog<TCheckBoxDlg>(
      [this] { QTest::mousePress(Canvas(), Qt::RightButton, {}, QPoint(60, 30)); },
      [](TCheckBoxDlg& d) {
        EXPECT_EQ(d.myCaption->text(), QStringLiteral("pump"));
        d.reject();
      }));
  EXPECT_TRUE(WithDialog<TRadioDlg>(
      [this] { QTest::mousePress(Canvas(), Qt::RightButton, {}, QPoint(250, 150)); },
      [](TRadioDlg& d) {
        EXPECT_EQ(d.GroupCaption->text(), QStringLiteral("fluid"));
        d.reject();
      }));
  struct Case {
    QPoint from;
    std::int32_t left, width;
  };
  // The corner is at (320, 180); 4 pixels in resizes.
  for (const Case c : {Case{{316, 176}, 200, 130}, Case{{250, 150}, 210, 130}}) {
    SCOPED_TRACE(c.from.x());
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, c.from);
    QTest::mouseMove(Canvas(), c.from + QPoint(10, 5));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, c.from + QPoint(10, 5));
    EXPECT_TRUE(g.Selected);
    EXPECT_EQ(g.HoldLeft, c.left);
    EXPECT_EQ(g.Bounds.Width, c.width);
    EXPECT_EQ(g.ItemIndex, 0);
  }
}

// The tool bar's check box and radio group buttons make a new control
// from the dialog, sized for its caption; with one selected they open it.
TEST_F(DiagramMouseUiTest, ToolBarButtonsAddOrEditAControl) {
  auto* add_box = Diagram()->findChild<QToolButton*>(QStringLiteral("AddCheckBox"));
  auto* add_group = Diagram()->findChild<QToolButton*>(QStringLiteral("AddRadioGroup"));
  ASSERT_NE(add_box, nullptr);
  ASSERT_NE(add_group, nullptr);
  EXPECT_TRUE(WithDialog<TCheckBoxDlg>([add_box] { add_box->click(); },
                                       [](TCheckBoxDlg& d) {
                                         d.myCaption->setText(QStringLiteral("pump"));
                                         d.OKBtnClick();
                                       }));
  ASSERT_EQ(DiagramFormState().CheckButtonList.size(), 1U);
  TmyCheckBox& box = *DiagramFormState().CheckButtonList[0];
  EXPECT_EQ(box.Caption, "pump");
  EXPECT_EQ(box.Bounds.Left, 10);
  EXPECT_EQ(box.Bounds.Top, 10);
  // Text + 2 x 12 + 25 across.
  EXPECT_GT(box.Bounds.Width, 2 * 12 + 25);
  EXPECT_GT(box.Bounds.Height, 0);
  EXPECT_TRUE(WithDialog<TRadioDlg>([add_group] { add_group->click(); },
                                    [](TRadioDlg& d) { d.OKBtnClick(); }));
  ASSERT_EQ(DiagramFormState().RadioGroupList.size(), 1U);
  EXPECT_EQ(DiagramFormState().RadioGroupList[0]->Items.size(), 3U);
  EXPECT_EQ(DiagramFormState().RadioGroupList[0]->Bounds.Height, 112);
  // Selected, the box opens for editing; no second box is made.
  box.Selected = true;
  EXPECT_TRUE(WithDialog<TCheckBoxDlg>([add_box] { add_box->click(); },
                                       [](TCheckBoxDlg& d) {
                                         EXPECT_EQ(d.myCaption->text(),
                                                   QStringLiteral("pump"));
                                         d.reject();
                                       }));
  EXPECT_EQ(DiagramFormState().CheckButtonList.size(), 1U);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// DiagramWindowUiTest.cpp - the Diagram window on the offscreen platform:
// closing hides it, a hot area's child window with its caption and its
// end, the Delete key consumed, the
// tool bar toggled by its menu item and keys, every tool bar switched by
// the Windows menu's hidden item, the navigation buttons of a child
// window, and the main window's
// dealings with it: Solve keeps it in front and repaints it, $IF DIAGRAMW
// sees it shown, and a document saved with it in front reopens so.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <memory>

#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Counts the paintings of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

class DiagramWindowUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
  }
  // A hot area lying in window `in_window`, its own window in development
  // mode (tool bar and status bar on).
  static DiagramWindowRec& AddHotAreaWindow(std::int32_t in_window) {
    auto& list = DiagramFormState().HotAreaList;
    auto area = std::make_unique<HotAreaRec>();
    area->inWindowNo = in_window;
    area->theForm = std::make_unique<DiagramWindowRec>();
    area->theForm->DiagramWindowNo = static_cast<std::int32_t>(list.size()) + 1;
    area->theForm->ToolBar.Visible = true;
    list.push_back(std::move(area));
    return *list.back()->theForm;
  }
  static void AddOutput() {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::outputvar;
    DiagramFormState().TextList.push_back(std::move(t));
  }
};

TEST_F(DiagramWindowUiTest, ClosingHidesAndChildCaptionAndDeleteConsumed) {
  w_->ShowDiagramWindow(-1);
  TDiagramForm* d = Diagram();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(WindowLinks().DiagramWindowExists);
  ASSERT_TRUE(d->IsVisible);
  EXPECT_TRUE(WindowLinks().DiagramWindowShown);
  d->SubWindow()->close();
  QApplication::processEvents();
  EXPECT_FALSE(d->IsVisible);
  EXPECT_FALSE(WindowLinks().DiagramWindowShown);
  EXPECT_EQ(Diagram(), d);

  // A hot area's window never named reads "Input Parameters".
  auto area = std::make_unique<HotAreaRec>();
  area->theForm = std::make_unique<DiagramWindowRec>();
  area->theForm->DiagramWindowNo = 1;
  DiagramFormState().HotAreaList.push_back(std::move(area));
  w_->ShowDiagramWindow(1);
  THotAreaForm* child = d->ChildWindow(1);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->IsVisible);
  EXPECT_EQ(w_->FrontWindow(), child);
  EXPECT_EQ(child->windowTitle(), QStringLiteral("Input Parameters"));
  EXPECT_EQ(child->WindowNo(), 1);
  // The Options item switches the mode of the child window in front.
  const bool child_tool_bar = DiagramWindowOf(1).ToolBar.Visible;
  w_->PrepareOptionsMenu();
  Item("ShowDiagramToolBar")->trigger();
  EXPECT_NE(DiagramWindowOf(1).ToolBar.Visible, child_tool_bar);
  EXPECT_EQ(child->ToolBar()->isVisible(), !child_tool_bar);
  // Its hot area gone, the child window goes with it.
  DiagramFormState().HotAreaList.clear();
  d->InvalidateAllWindows();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(d->ChildWindow(1), nullptr);

  // Delete with nothing selected stops at the window.
  d->Show();
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  del.ignore();
  QApplication::sendEvent(d->Canvas(), &del);
  EXPECT_TRUE(del.isAccepted());
}

TEST_F(DiagramWindowUiTest, OptionsItemAndKeysToggleTheToolBar) {
  DiagramFormState().Main.ToolBar.Visible = true;
  DiagramFormState().Main.StatusBar = true;
  w_->ShowDiagramWindow(-1);
  TDiagramForm* d = Diagram();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w_));
  ASSERT_EQ(w_->FrontWindow(), d);
  EXPECT_TRUE(d->ToolBar()->isVisible());
  // The Options item: run mode hides tool bar and status bar, and the
  // window shrinks by the status bar.
  const int height = d->SubWindow()->height();
  const int status_height = d->StatusBar()->height();
  w_->PrepareOptionsMenu();
  Item("ShowDiagramToolBar")->trigger();
  EXPECT_FALSE(d->ToolBar()->isVisible());
  EXPECT_FALSE(d->StatusBar()->isVisible());
  EXPECT_EQ(d->SubWindow()->height(), height - status_height);
  EXPECT_FALSE(DiagramFormState().Main.ToolBar.Visible);
  // Shift+Ctrl+D brings development mode back.
  w_->activateWindow();
  QTest::keyClick(w_, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(d->ToolBar()->isVisible());
  EXPECT_TRUE(d->StatusBar()->isVisible());
  EXPECT_EQ(d->SubWindow()->height(), height);
  // Show/Hide for every window leaves the status bar.
  d->SetToolBars(false);
  EXPECT_FALSE(d->ToolBar()->isVisible());
  EXPECT_TRUE(d->StatusBar()->isVisible());
}

// The Windows menu's hidden item switches the tool bars of the main window
// and of every child window together and leaves the status bars.
TEST_F(DiagramWindowUiTest, HiddenWindowsItemSwitchesEveryToolBar) {
  DiagramFormState().Main.ToolBar.Visible = true;
  DiagramFormState().Main.StatusBar = true;
  AddHotAreaWindow(0);
  QAction* item = Item("ShowHideToolbars1");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->isVisible());
  item->trigger();  // no document window active yet: nothing happens
  EXPECT_TRUE(DiagramFormState().Main.ToolBar.Visible);
  w_->ShowDiagramWindow(-1);
  TDiagramForm* d = Diagram();
  ASSERT_NE(d, nullptr);
  w_->ShowDiagramWindow(1);
  THotAreaForm* child = d->ChildWindow(1);
  ASSERT_NE(child, nullptr);
  const bool child_status_bar = child->StatusBar()->isVisible();
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    item->trigger();
    EXPECT_EQ(DiagramFormState().Main.ToolBar.Visible, shown);
    EXPECT_EQ(DiagramWindowOf(1).ToolBar.Visible, shown);
    EXPECT_EQ(d->ToolBar()->isVisible(), shown);
    EXPECT_EQ(child->ToolBar()->isVisible(), shown);
    EXPECT_TRUE(d->StatusBar()->isVisible());
    EXPECT_EQ(child->StatusBar()->isVisible(), child_status_bar);
  }
}

// A child window's navigation buttons: the unmoved ones follow a resize,
// home above the status bar, up-a-level to its left at the very bottom;
// each shows its window in front and hides the child.
TEST_F(DiagramWindowUiTest, NavigationButtonsFollowTheCornerAndNavigate) {
  for (std::int32_t in_window : {0, 1}) {  // 2 lies in 1, 1 in the main
    DiagramWindowRec& w = AddHotAreaWindow(in_window);
    w.GotoDBtn = {0, 0, 60, 24, true};
    w.UpaLevelBtn = {0, 0, 50, 24, true};
  }
  w_->ShowDiagramWindow(-1);
  TDiagramForm* d = Diagram();
  ASSERT_NE(d, nullptr);
  w_->ShowDiagramWindow(2);
  THotAreaForm* child = d->ChildWindow(2);
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->HomeButton(), nullptr);
  EXPECT_EQ(d->HomeButton(), nullptr);
  ASSERT_TRUE(child->StatusBar()->isVisible());
  child->SubWindow()->resize(420, 330);
  QApplication::processEvents();
  QWidget* viewport = child->Canvas()->viewport();
  const QRect home = child->HomeButton()->geometry();
  const QRect up = child->UpButton()->geometry();
  EXPECT_TRUE(child->HomeButton()->isVisible());
  EXPECT_EQ(home.right() + 1, viewport->width());
  const int status_top = child->StatusBar()->mapTo(child, QPoint(0, 0)).y();
  EXPECT_LE(viewport->mapTo(child, home.bottomLeft()).y() + 1, status_top);
  EXPECT_EQ(home.bottom() + 1,
            viewport->height() - child->StatusBar()->height());
  EXPECT_EQ(up.right() + 1, home.left());
  EXPECT_EQ(up.bottom() + 1, viewport->height());
  // Up a level: the window it lies in; home: the main window.
  QTest::mouseClick(child->UpButton(), Qt::LeftButton);
  EXPECT_FALSE(child->IsVisible);
  THotAreaForm* outer = d->ChildWindow(1);
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(outer->IsVisible);
  EXPECT_EQ(w_->FrontWindow(), outer);
  QTest::mouseClick(outer->HomeButton(), Qt::LeftButton);
  EXPECT_FALSE(outer->IsVisible);
  EXPECT_EQ(w_->FrontWindow(), d);
}

TEST_F(DiagramWindowUiTest, SolveKeepsTheDiagramInFrontAndRepaintsIt) {
  AddOutput();
  Type("$IF DIAGRAMWINDOW\nx = 1\n$ELSE\nx = 2\n$ENDIF\n");
  w_->ShowDiagramWindow(-1);
  TDiagramForm* d = Diagram();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(w_->FrontWindow(), d);
  QApplication::processEvents();
  PaintCounter counter;
  d->Canvas()->viewport()->installEventFilter(&counter);
  w_->OnSolve();
  QApplication::processEvents();
  EXPECT_EQ(w_->FrontWindow(), d);
  EXPECT_GE(counter.paints, 1);
  G().CurrentBlock = G().MainBlock;
  const std::int32_t x = GetVarNo("x");
  ASSERT_GT(x, 0);
  EXPECT_EQ(VariableAt(*G().MainBlock, x)->Value, 1.0L);  // the shown branch
}

// In run mode a click on an input opens its editor; Tab with unreadable
// text keeps it with 437; a value typed there takes part in Solve:
// y = 2*3 = 6 by hand.
TEST_F(DiagramWindowUiTest, TypedInputTakesPartInSolve) {
  Type("y = 2*x\n");
  AddVariable(*G().MainBlock, "x");
  const std::int32_t x = G().MainBlock->NVars;
  DiagramFormState().Main.ToolBar.Visible = false;
  auto input = std::make_unique<DiagramTextRec>();
  input->TextType = DiagTextType::inputvar;
  input->VarNo = x;
  input->theText = "1";
  input->theRect = {40, 40, 100, 60};
  DiagramFormState().TextList.push_back(std::move(input));
  w_->ShowDiagramWindow(-1);
  TDiagramForm* d = Diagram();
  ASSERT_NE(d, nullptr);
  QApplication::processEvents();
  QTest::mouseClick(d->Canvas()->viewport(), Qt::LeftButton, {}, QPoint(42, 44));
  QLineEdit* editor = d->InputEditor();
  ASSERT_TRUE(editor->isVisible());
  editor->selectAll();
  QTest::keyClicks(editor, "abc");
  QTest::keyClick(editor, Qt::Key_Tab);
  ASSERT_FALSE(services_->boxes.empty());
  EXPECT_EQ(services_->boxes.back().text, "Illegal input for x.");
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QStringLiteral("abc"));
  editor->selectAll();
  QTest::keyClicks(editor, "3");
  w_->OnSolve();
  QApplication::processEvents();
  EXPECT_FALSE(editor->isVisible());
  G().CurrentBlock = G().MainBlock;
  const std::int32_t y = GetVarNo("y");
  ASSERT_GT(y, 0);
  EXPECT_EQ(VariableAt(*G().MainBlock, y)->Value, 6.0L);
}

TEST_F(DiagramWindowUiTest, DocumentSavedWithTheDiagramInFrontReopensSo) {
  Type("x = 3\n");
  w_->OnSolve();
  w_->ShowDiagramWindow(-1);
  ASSERT_EQ(w_->FrontWindow(), Diagram());
  const fs::path file = docs_.path() / "front.KYV";
  services_->chosen_files = {file};
  services_->chosen_filters = {1};
  w_->OnSaveAs();
  w_->OnNew();
  Diagram()->Hide();
  ASSERT_NE(w_->FrontWindow(), Diagram());
  services_->chosen_files = {file};
  w_->OnOpen();
  EXPECT_TRUE(Diagram()->IsVisible);
  EXPECT_EQ(w_->FrontWindow(), Diagram());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// WindowBaseTest.cpp - the document-window base in the main window: the
// show and hide lists applied to real windows, the corner clamp of Show,
// Solve with F2, and the float action with one screen and with two.
#include "DesktopFixture.h"
#include "SolutionShown.h"

#include <QAction>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr int kPlotTag = 9;

class WindowBaseTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    w_ = StartMainWindow(800, 600);
    ASSERT_NE(w_, nullptr);
  }
  // A stand-in Plot window with tabs whose captions do not name numbers.
  DocumentWindow* AddPlotWindow() {
    auto* plot =
        new DocumentWindow(w_->MdiArea(), kPlotTag, QStringLiteral("Plot"));
    plot->Tabs = new QTabWidget(plot);
    for (const char* caption : {"Efficiency", "Pressure", "T-s"})
      plot->Tabs->addTab(new QWidget(plot->Tabs), QString::fromLatin1(caption));
    w_->WindowSlots().Fill(kSlotPlot, plot);
    return plot;
  }
  MainWindow* w_ = nullptr;
};

TEST_F(WindowBaseTest, ShowListSelectsPlotTabByNumber) {
  DocumentWindow* plot = AddPlotWindow();
  G().ShowWindowFlags[kSlotPlot] = true;
  G().ShowWindowTabs[kSlotPlot] = "2";
  w_->CheckShowWindow();
  EXPECT_TRUE(plot->IsVisible);
  EXPECT_EQ(plot->Tabs->currentIndex(), 1);
  EXPECT_EQ(w_->MdiArea()->activeSubWindow(), plot->SubWindow());
}

TEST_F(WindowBaseTest, HideListClosesTheWindow) {
  DocumentWindow* plot = AddPlotWindow();
  plot->Show();
  G().HideWindowFlags[kSlotPlot] = true;
  w_->CheckHideWindow();
  EXPECT_FALSE(plot->IsVisible);
  EXPECT_FALSE(plot->SubWindow()->isVisible());
  EXPECT_EQ(w_->WindowSlots().At(kSlotPlot), plot);  // it keeps its slot
}

// Shown near the bottom-right corner, a window comes back to the client
// height - 72 and the client width - 96.
TEST_F(WindowBaseTest, ShowClampsTheCorner) {
  // The Equations window: a first Solution window takes a place of its own.
  DocumentWindow* form = w_->WindowSlots().At(kSlotEquations);
  const QSize client = w_->MdiArea()->viewport()->size();
  form->SubWindow()->move(client.width() - 10, client.height() - 5);
  form->Hide();
  form->Show();
  EXPECT_EQ(form->SubWindow()->pos(),
            QPoint(client.width() - 96, client.height() - 72));
}

TEST_F(WindowBaseTest, F2SolvesAndShowsTheSolution) {
  w_->EquationsEditor()->setPlainText(QStringLiteral("x + y = 10\nx - y = 4\n"));
  w_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
  QTest::keyClick(w_->EquationsEditor(), Qt::Key_F2);
  ASSERT_TRUE(G().CalcDone);
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  EXPECT_TRUE(solution->IsVisible);
  // x = 7, y = 3 solve the two equations.
  const QString text = ShownSolution(*w_->SolutionForm());
  EXPECT_TRUE(text.contains(QStringLiteral("x = 7"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("y = 3"))) << text.toStdString();
}

TEST_F(WindowBaseTest, OneScreenHasNoFloatAction) {
  if (QGuiApplication::screens().size() != 1) GTEST_SKIP();
  DocumentWindow* form = w_->WindowSlots().At(kSlotEquations);
  EXPECT_FALSE(form->FloatAction()->isVisible());
  form->Float();
  EXPECT_FALSE(form->IsFloating());
}

// Run by CTest with two offscreen screens.
class TwoScreensTest : public WindowBaseTest {};

TEST_F(TwoScreensTest, FloatingASecondWindowDocksTheFirst) {
  if (QGuiApplication::screens().size() < 2) GTEST_SKIP();
  DocumentWindow* equations = w_->WindowSlots().At(kSlotEquations);
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  solution->Show();
  ASSERT_TRUE(equations->FloatAction()->isVisible());
  equations->FloatAction()->trigger();
  EXPECT_TRUE(equations->IsFloating());
  EXPECT_TRUE(equations->isWindow());
  EXPECT_TRUE(equations->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  solution->FloatAction()->trigger();
  EXPECT_TRUE(solution->IsFloating());
  EXPECT_FALSE(equations->IsFloating());
  EXPECT_EQ(equations->SubWindow()->widget(), equations);
  // Exit docks every window back.
  w_->OnExit();
  EXPECT_FALSE(solution->IsFloating());
}

}  // namespace
}  // namespace kyv

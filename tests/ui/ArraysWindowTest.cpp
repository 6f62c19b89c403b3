// ArraysWindowTest.cpp - the Arrays window in the main window as a user
// meets it: shown by Solve behind or in place of the Solution window,
// opened on the Solution tab's own tab by the Arrays line, reached through
// the Windows menu and the tool bar, and lending its column formats to the
// Solution window.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <functional>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Clock.h"
#include "solution/ui/TSolutionForm.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableKinds.h"

namespace kyv {
namespace KYV_TEST_UID {

// X[1..5] in the main program; s a scalar beside them.
constexpr char kArraysAndScalar[] =
    "$ARRAYS ON\nDUPLICATE i=1,5\n X[i]=i\nEND\ns=X[5]\n";
constexpr char kArraysOnly[] = "$ARRAYS ON\nDUPLICATE i=1,5\n X[i]=i\nEND\n";

class ArraysWindowTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }

  void Solve(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->OnSolve();
    QApplication::processEvents();
    ASSERT_TRUE(G().CalcDone) << text;
  }

  DocumentWindow* Arrays() const { return w_->WindowSlots().At(kSlotArrays); }
  DocumentWindow* Solution() const {
    return w_->WindowSlots().At(kSlotSolution);
  }

  static QMdiSubWindow* Front(const DocumentWindow& form) {
    return form.SubWindow()->mdiArea()->activeSubWindow();
  }

  // The caption of the Arrays window's current tab.
  static std::string CurrentArraysTab() {
    const TableFormRec* form = TableForms()[kArraysKind].get();
    return form != nullptr ? form->TableName() : std::string();
  }

  void ShowSolutionTab(const std::string& caption) {
    TSolutionForm& s = *w_->SolutionForm();
    for (int i = 0; i < s.TabControl->count(); ++i)
      if (s.TabControl->tabText(i) == QString::fromStdString(caption))
        s.TabControl->setCurrentIndex(i);
    s.Viewport()->repaint();
  }

  int clicks_ = 0;

  void ClickArraysLine() {
    TSolutionForm& s = *w_->SolutionForm();
    // The user's first click on a window behind activates it.
    Solution()->BringToFront();
    QApplication::processEvents();
    // A click just after the window's activation does not count.
    s.Model().ActivateTime = G().clock->TickCount() - 1000;
    s.Viewport()->repaint();
    const Rect32 r = s.LastDisplay().ArraysBox;
    ASSERT_FALSE(r == Rect32{}) << "no Arrays line";
    const QAbstractScrollArea* a = s.ScrollArea();
    // Each click elsewhere on the line: two at one place make a double
    // click.
    const int x = r.Left + 10 + 40 * clicks_++;
    ASSERT_LT(x, r.Right);
    const QPoint at(x - a->horizontalScrollBar()->value(),
                    (r.Top + r.Bottom) / 2 - a->verticalScrollBar()->value());
    QTest::mouseClick(s.Viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
  }
};

// Solve shows the Arrays window; the Solution window comes in front of it
// when it has variables to show, and does not show when it has none.
TEST_F(ArraysWindowTest, SolveShowsTheArraysWindow) {
  struct Case {
    const char* text;
    bool solution_in_front;
  };
  const Case cases[] = {{kArraysAndScalar, true}, {kArraysOnly, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Solve(c.text);
    DocumentWindow* arrays = Arrays();
    ASSERT_NE(arrays, nullptr);
    EXPECT_TRUE(arrays->IsVisible);
    EXPECT_EQ(CurrentArraysTab(), "Main");
    EXPECT_EQ(Solution()->IsVisible, c.solution_in_front);
    EXPECT_EQ(Front(*arrays), c.solution_in_front ? Solution()->SubWindow()
                                                  : arrays->SubWindow());
  }
}

// With the preference on, as it is by default, Main's arrays go to the
// Arrays table from the program's start, without $ARRAYS ON.
TEST_F(ArraysWindowTest, PreferenceSendsMainArraysToTheTable) {
  ASSERT_TRUE(G().FormatInfo.UseArrayWindow);
  Solve("DUPLICATE i=1,5\n X[i]=i\nEND\ns=X[5]\n");
  ASSERT_NE(Arrays(), nullptr);
  EXPECT_TRUE(Arrays()->IsVisible);
  EXPECT_EQ(CurrentArraysTab(), "Main");
}

// The Arrays line of a Solution tab opens the Arrays window on the tab of
// the same name, also when the window was closed.
TEST_F(ArraysWindowTest, ArraysLineOpensTheTabOfTheSolutionTab) {
  G().FormatInfo.ShowLocal = true;  // a Main tab beside the subprogram's
  Solve(
      "SUBPROGRAM sub(a : b)\n$ARRAYS ON\n Z[1]=a\n Z[2]=2*a\n"
      " b=Z[1]+Z[2]\nEND\n"
      "$ARRAYS ON\nX[1]=1\nX[2]=2\nCALL sub(X[2] : c)\n");
  DocumentWindow* arrays = Arrays();
  ASSERT_NE(arrays, nullptr);
  for (const std::string tab : {"sub", "Main"}) {
    SCOPED_TRACE(tab);
    arrays->Hide();
    ShowSolutionTab(tab);
    ASSERT_NO_FATAL_FAILURE(ClickArraysLine());
    EXPECT_TRUE(arrays->IsVisible);
    EXPECT_EQ(CurrentArraysTab(), tab);
    EXPECT_EQ(Front(*arrays), arrays->SubWindow());
  }
}

// The Windows menu's Arrays item, its keys Ctrl+Alt+Y and the tool bar's
// Arrays button bring a closed Arrays window back.
TEST_F(ArraysWindowTest, MenuItemKeysAndButtonShowTheWindow) {
  Solve(kArraysAndScalar);
  DocumentWindow* arrays = Arrays();
  ASSERT_NE(arrays, nullptr);
  struct Way {
    const char* name;
    std::function<void()> use;
  };
  const auto trigger = [this](const char* name) {
    QAction* action = w_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
  };
  const Way ways[] = {
      {"menu item", [&] { trigger("Arrays1"); }},
      {"keys",
       [this] {
         QTest::keyClick(w_->EquationsEditor(), Qt::Key_Y,
                         Qt::ControlModifier | Qt::AltModifier);
       }},
      {"button", [&] { trigger("ArraysButton"); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    arrays->Hide();
    // What opening the menu and the idle pass enable.
    w_->PrepareWindowsMenu();
    w_->Idle();
    way.use();
    QApplication::processEvents();
    EXPECT_TRUE(arrays->IsVisible);
    EXPECT_EQ(Front(*arrays), arrays->SubWindow());
  }
}

// A format the user gave a column of the Arrays table is the one the
// Solution window uses for that array's elements.
TEST_F(ArraysWindowTest, SolutionTakesTheColumnFormats) {
  Solve(kArraysAndScalar);
  const std::int32_t tab = ArrayTablePosition("Main", nullptr);
  ASSERT_EQ(tab, 1);
  TDataLink& column = *G().TableLists[kArraysKind][0]->Links[0];
  column.LForm = {DecStyle::FixedDecimal, 3};
  column.AltUnits = "ft";
  w_->SolutionForm()->FormActivate();
  for (const char* name : {"X[1]", "X[5]"}) {
    SCOPED_TRACE(name);
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    ASSERT_GT(n, 0);
    const VariableRec& v = *G().MainBlock->Variable[n - 1];
    EXPECT_EQ(v.DisplayF.Style, DecStyle::FixedDecimal);
    EXPECT_EQ(v.DisplayF.Digits, 3);
    EXPECT_EQ(v.AltUnits, "ft");
  }
}

// The Arrays line has a line of its own below the variables, with and
// without the unit-check lines under them.
TEST_F(ArraysWindowTest, ArraysLineStandsBelowTheVariables) {
  for (const bool check_units : {true, false}) {
    SCOPED_TRACE(check_units ? "units checked" : "units not checked");
    Solve(kArraysAndScalar);
    G().FormatInfo.AutoCheckUnits = check_units;
    TSolutionForm& s = *w_->SolutionForm();
    s.FormActivate();
    s.Viewport()->repaint();
    const Rect32 arrays = s.LastDisplay().ArraysBox;
    ASSERT_FALSE(arrays == Rect32{});
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo("s");
    ASSERT_GT(n, 0);
    const TRect& scalar = G().MainBlock->Variable[n - 1]->SolnRect;
    ASSERT_FALSE(scalar == TRect{});
    // The box reaches 5 pixels above its text.
    EXPECT_GE(arrays.Top + 5, scalar.Bottom);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

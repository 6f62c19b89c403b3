// MacroWindowStatementsUiTest.cpp - SHOW and HIDE statements acting on the
// desktop's table window: the window hidden, shown again on the tab named.
#include "DesktopFixture.h"

#include <QTabWidget>

#include "app/CommandSnapshot.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "macros/ui/DesktopMacroHost.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs three macros in turn on one desktop and checks the table window after each, so a later run
// starts from the state the earlier one left.
TEST_F(DesktopTest, ShowAndHideStatementsMoveTheTableWindow) {
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  G().EquationsText.Text = "y = x^2\n";
  G().EquationsText.Modified = true;
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.folder = docs_.path();
  request.lines = {"LOGFILENAME", "NEWTABLE 'Table 1' 2 x y",
                   "NEWTABLE 'Table 2' 2 x y", "HIDE PARAMETRIC"};
  ASSERT_EQ(RunMacroInDesktop(*p->window, request).error, 0);
  // Fetched once and read again after the later runs, so hiding and showing must keep this same
  // window object alive.
  DocumentWindow* table = p->window->WindowOfKind(kWinParametric);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->Tabs, nullptr);
  EXPECT_FALSE(table->IsVisible);

  // Only the lines change; origin and folder carry over from the first request.
  request.lines = {"LOGFILENAME", "SHOW PARAMETRIC 'Table 1'"};
  ASSERT_EQ(RunMacroInDesktop(*p->window, request).error, 0);
  EXPECT_TRUE(table->IsVisible);
  EXPECT_EQ(table->Tabs->currentIndex(), 0);
  // The window is already visible, so this run checks the tab moving from index 0 to 1, using the
  // statement's longer, mixed-case spelling.
  request.lines = {"LOGFILENAME", "ShowWindow Parametric 'Table 2'"};
  ASSERT_EQ(RunMacroInDesktop(*p->window, request).error, 0);
  EXPECT_EQ(table->Tabs->currentIndex(), 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

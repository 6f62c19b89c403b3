// CalculatorWindowTest.cpp - the calculator window in the main window:
// made by the Windows menu with its help text, Enter on a "?" line, the
// Edit menu's commands on its editor, and closing.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "app/Calculator.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TCalculator.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Types into the calculator's editor and checks the text, its formatting and the variables left in
// the main block. The fixture first enters equations for x and y and runs the format check, then
// opens the calculator through the Windows menu and takes it from its window slot. Variables
// assigned in the calculator join the main block beside those of the equations, and go again on
// "exit" or when the window closes. Line numbers count from 0 throughout.
class CalculatorWindowTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(800, 600));
    w_->SetEquationsText("x = 2\ny = 3\n");
    w_->OnCheckFormat();
    w_->OnShowEquations();
    w_->activateWindow();
    // Qt reports a focus widget only while the application has an active window, and the focus
    // check after Solve depends on that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    w_->PrepareWindowsMenu();
    ASSERT_TRUE(Item("Calculator1")->isEnabled());
    Item("Calculator1")->trigger();
    calc_ = dynamic_cast<TCalculator*>(w_->WindowSlots().At(kSlotCalculator));
    ASSERT_NE(calc_, nullptr);
    calc_->Editor->setFocus();
  }

  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  // Runs an Edit menu item as its shortcut would: the menu's opening
  // handler first, then the item when it is on.
  bool RunEditItem(const char* name) {
    w_->PrepareEditMenu();
    // Triggering a disabled action does nothing and reports nothing, so the false return is what
    // lets a test fail here.
    if (!Item(name)->isEnabled()) return false;
    Item(name)->trigger();
    return true;
  }
  QString Line(int n) const {
    // A number past the last line gives an invalid block, whose text is empty.
    return calc_->Editor->document()->findBlockByNumber(n).text();
  }
  QTextCharFormat FormatOfLine(int n) const {
    const QTextBlock b = calc_->Editor->document()->findBlockByNumber(n);
    QTextCursor c(b);
    // charFormat describes the character before the cursor, so the cursor steps over the line's
    // first character; the line must not be empty.
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
  }
  int CaretLine() const { return calc_->Editor->textCursor().blockNumber(); }

  TCalculator* calc_ = nullptr;
};

TEST_F(CalculatorWindowTest, EnterPutsTheResultBelowInBoldBlue) {
  EXPECT_EQ(calc_->windowTitle(), QStringLiteral("Calculator"));
  EXPECT_TRUE(calc_->IsVisible);
  // The run's first calculator starts with its help text.
  EXPECT_TRUE(Line(0).startsWith(
      QStringLiteral("{This window evaluates simple one-line expressions.")));
  EXPECT_EQ(Line(6), QStringLiteral("}"));
  const int first = CaretLine();
  EXPECT_EQ(first, 7);
  QTest::keyClicks(calc_->Editor, QStringLiteral("?(x+y)*2"));
  QTest::keyClick(calc_->Editor, Qt::Key_Return);
  // (2 + 3) * 2 = 10, shown with six decimals.
  EXPECT_EQ(Line(first + 1), QStringLiteral("10.000000"));
  const QTextCharFormat result = FormatOfLine(first + 1);
  EXPECT_EQ(result.foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(result.fontWeight(), QFont::Bold);
  EXPECT_EQ(CaretLine(), first + 2);
  EXPECT_EQ(Line(first + 2), QString());
  // Typing goes on in black.
  QTest::keyClicks(calc_->Editor, QStringLiteral("z=x"));
  const QTextCharFormat typed = FormatOfLine(first + 2);
  EXPECT_EQ(typed.foreground().color(), QColor(Qt::black));
  EXPECT_NE(typed.fontWeight(), QFont::Bold);
  QTest::keyClick(calc_->Editor, Qt::Key_Return);
  // An assignment prints no result, so the caret moves down by only one line.
  EXPECT_EQ(CaretLine(), first + 3);
  // GetVarNo is given no block, so the main block is made current before each lookup. It returns 0
  // for a name it does not find.
  G().CurrentBlock = G().MainBlock;
  ASSERT_GT(GetVarNo("z"), 0);
  // "exit" hides the window and removes z.
  QTest::keyClicks(calc_->Editor, QStringLiteral("exit"));
  QTest::keyClick(calc_->Editor, Qt::Key_Return);
  EXPECT_FALSE(calc_->IsVisible);
  G().CurrentBlock = G().MainBlock;
  EXPECT_EQ(GetVarNo("z"), 0);
  // y comes from the equations, so leaving the calculator must not remove it.
  EXPECT_GT(GetVarNo("y"), 0);
}

TEST_F(CalculatorWindowTest, EditMenuActsOnTheCalculatorWhileFocused) {
  // Drops the help text, so that selecting everything takes in only the typed line.
  calc_->Editor->clear();
  QTest::keyClicks(calc_->Editor, QStringLiteral("?1+2"));
  calc_->Editor->selectAll();
  // Emptied first, so the text found afterwards can only come from Copy.
  QApplication::clipboard()->clear();
  ASSERT_TRUE(RunEditItem("Copy1"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("?1+2"));
  ASSERT_TRUE(RunEditItem("Cut1"));
  EXPECT_EQ(calc_->Editor->toPlainText(), QString());
  ASSERT_TRUE(RunEditItem("Paste1"));
  ASSERT_TRUE(RunEditItem("Paste1"));
  EXPECT_EQ(calc_->Editor->toPlainText(), QStringLiteral("?1+2?1+2"));
  // One step takes back only the second paste, which is why two were made.
  ASSERT_TRUE(RunEditItem("Undo1"));
  EXPECT_EQ(calc_->Editor->toPlainText(), QStringLiteral("?1+2"));
  // The Equations window's text is untouched.
  EXPECT_EQ(w_->EquationsEditor()->toPlainText(),
            QStringLiteral("x = 2\ny = 3\n"));
}

TEST_F(CalculatorWindowTest, SolveLineSolvesAndKeepsTheCalculator) {
  // Cleared so that finding it true below proves the typed line ran the solve.
  G().CalcDone = false;
  QTest::keyClicks(calc_->Editor, QStringLiteral("Solve"));
  QTest::keyClick(calc_->Editor, Qt::Key_Return);
  EXPECT_TRUE(G().CalcDone);
  EXPECT_TRUE(calc_->IsVisible);
  EXPECT_EQ(QApplication::focusWidget(), calc_->Editor);
}

TEST_F(CalculatorWindowTest, ClosingRemovesItsVariablesAndClearEmpties) {
  QTest::keyClicks(calc_->Editor, QStringLiteral("w=y*2"));
  QTest::keyClick(calc_->Editor, Qt::Key_Return);
  G().CurrentBlock = G().MainBlock;
  ASSERT_GT(GetVarNo("w"), 0);
  // y is 3, so w = 3 * 2 = 6.
  EXPECT_EQ(VariableAt(*G().MainBlock, GetVarNo("w"))->Value, 6.0L);
  // Minimised and shown again, it still knows w as its own.
  calc_->SubWindow()->showMinimized();
  calc_->Show();
  calc_->Editor->setFocus();
  QTest::keyClicks(calc_->Editor, QStringLiteral("CLEAR"));
  QTest::keyClick(calc_->Editor, Qt::Key_Return);
  EXPECT_EQ(calc_->Editor->toPlainText(), QString());
  // By now the line that made w has been cleared from the editor, so its removal cannot rest on
  // the text still being there.
  calc_->SubWindow()->close();
  EXPECT_FALSE(calc_->IsVisible);
  G().CurrentBlock = G().MainBlock;
  EXPECT_EQ(GetVarNo("w"), 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// DebugFormTest.cpp - the Debug window in the desktop program: opened by
// Yes to the Debug offer, to the constrained question and by the error
// box's Traceback, freed by the next Solve, raised by every error report,
// and deaf to clicks just after it was activated.
#include "DesktopFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "app/ui/TKYV_D.h"
#include "core/model/Globals.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "windows/ui/TDebugForm.h"

#include <memory>

namespace kyv {
namespace KYV_TEST_UID {

class DebugFormTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    clock_->SetTicks(10000);
    G().clock = std::move(clock);
  }

  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
  }

  // The middle of window line `line`, a few columns in.
  static QPoint OnLine(const TDebugForm& form, std::int32_t line) {
    return {form.CharWidth() * 3,
            form.LineHeight() * line + form.LineHeight() / 2};
  }

  std::string Selected() const {
    return w_->EquationsEditor()->textCursor().selectedText().toStdString();
  }

  ManualClock* clock_ = nullptr;
};

// Yes to "Show Debug information?" after Solve opens the Debug mode; a
// click just after activating does nothing, one later selects the
// variable; the next Solve frees the window.
TEST_F(DebugFormTest, DebugModeOpensWaitsAndIsFreedBySolve) {
  Type("x + y = 10\n");
  services_->answers = {kResultYes};
  w_->Solve1Click();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->Mode(), DebugMode::Debug);
  EXPECT_TRUE(debug->IsVisible);
  ASSERT_FALSE(debug->Page().clicks.empty());
  const std::int32_t first = debug->Page().clicks.front().line;

  w_->EquationsEditor()->moveCursor(QTextCursor::End);
  clock_->SetTicks(10050);
  QTest::mouseClick(debug->Canvas(), Qt::LeftButton, {}, OnLine(*debug, first));
  EXPECT_EQ(Selected(), "");
  clock_->SetTicks(10200);
  QTest::mouseClick(debug->Canvas(), Qt::LeftButton, {}, OnLine(*debug, first));
  EXPECT_EQ(Selected(), "x");

  services_->answers = {kResultNo};
  w_->Solve1Click();
  EXPECT_EQ(w_->DebugWindow(), nullptr);
}

// The constrained question's Yes reaches the window through its hook.
TEST_F(DebugFormTest, ConstrainedHookOpensTheConstrainedMode) {
  Type("x = 3\n");
  w_->Solve1Click();
  ASSERT_TRUE(G().ShowConstrainedDebug);
  G().ShowConstrainedDebug(*G().MainBlock);
  w_->ApplyEditorEffects();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->Mode(), DebugMode::Constrained);
  EXPECT_EQ(debug->Page().caption, "Constrained Variable Information");
}

// The Traceback of the error box lists the calls; every later error report
// brings the open window back to the front.
TEST_F(DebugFormTest, TracebackOpensAndReportsRaiseTheWindow) {
  Type(
      "FUNCTION g(a)\n"
      "  g = ln(a)\n"
      "END\n"
      "FUNCTION f(b)\n"
      "  f = g(b - 5)\n"
      "END\n"
      "x = f(2)\n");
  services_->answers = {kResultYes};  // Traceback
  w_->Solve1Click();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->Mode(), DebugMode::TraceBack);
  EXPECT_EQ(debug->Page().caption, "Traceback Information");
  EXPECT_GE(debug->Page().clicks.size(), 2u);

  // A syntax error found by Check/Format selects its line in the
  // Equations window; the Debug window stays above it.
  services_->boxes.clear();
  Type("y = (2\n");
  w_->CheckFormat1Click();
  ASSERT_FALSE(services_->boxes.empty());
  debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->SubWindow()->mdiArea()->activeSubWindow(),
            debug->SubWindow());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// FindDialogTest.cpp - the Find dialog driven with QTest: alone over a fake
// text for each window it serves, and in the main window over the
// Equations window with the Replace dialog and Search > Next beside it.
#include "DesktopFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/ui/MainWindow.h"
#include "core/dialogs/FindModel.h"
#include "core/ui/TFindDialog.h"
#include "core/ui/TReplaceDialog.h"
#include "editor/ui/TOwnerDrawMemo.h"

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// A plain text with a selection, searched case-sensitively from the
// selection start.
class FakeText : public ReplaceTarget {
 public:
  std::int32_t SelStart() const override { return sel_start; }
  std::int32_t SelLength() const override { return sel_length; }
  // Setting the position drops the selection, as moving a bare cursor does, so a later SelLength()
  // returns 0 until Find matches again.
  void SetSelStart(std::int32_t pos) override {
    sel_start = pos;
    sel_length = 0;
  }
  // The search includes sel_start itself. With a match already selected, a second call would
  // return that match again, so the caller has to move the position past it first. The options are
  // ignored, and a miss leaves the selection as it was.
  bool Find(const std::string& what, std::uint32_t) override {
    const auto at = text.find(what, static_cast<std::size_t>(sel_start));
    if (at == std::string::npos) return false;
    sel_start = static_cast<std::int32_t>(at);
    sel_length = static_cast<std::int32_t>(what.size());
    return true;
  }
  void Replace(const ReplaceModel&) override {}
  void Repaint() override { ++repaints; }

  std::string text = "P_1 = 2\nP_2 = P_1\nP_3 = P_1";
  std::int32_t sel_start = 12;
  std::int32_t sel_length = 0;
  // Counted so that a test can tell how often the dialog asked for a repaint.
  int repaints = 0;
};

// The members are built in order and destroyed in reverse: model_ is built on shared_, and dlg_
// uses both model_ and text_, so dlg_ has to stay last. The lambda ignores the window tag, so
// whichever window is asked for, the search runs in text_.
class FindDialogAlone : public ::testing::Test {
 protected:
  ReplaceModel shared_;
  FindModel model_{shared_};
  FakeText text_;
  TFindDialog dlg_{model_, [this](std::int32_t) { return &text_; }};
};

TEST_F(FindDialogAlone, TopOfFileThenEnterTwiceFindsTheFirstThenTheSecond) {
  dlg_.Open(kFindInEquations);
  EXPECT_EQ(dlg_.windowTitle(), QStringLiteral("Find"));
  EXPECT_EQ(dlg_.Cancel()->text(), QStringLiteral("Cancel"));
  QTest::keyClicks(dlg_.FindWhat(), QStringLiteral("P_1"));
  // The cursor starts at 12, in the second line. Without Top of file the first hit would be the
  // P_1 at 14, not the one at 0.
  dlg_.TopRB()->click();
  QTest::keyClick(dlg_.FindWhat(), Qt::Key_Return);
  EXPECT_EQ(text_.sel_start, 0);
  QTest::keyClick(dlg_.FindWhat(), Qt::Key_Return);
  // The first line takes offsets 0 to 7 and "P_2 = " takes 8 to 13, so the second P_1 begins at
  // 14. Getting 0 again would mean that the search had not moved past the selected match.
  EXPECT_EQ(text_.sel_start, 14);
  EXPECT_TRUE(dlg_.isVisible());
  EXPECT_EQ(dlg_.Cancel()->text(), QStringLiteral("Done"));
  // Find Next with that match selected moves on.
  QTest::mouseClick(dlg_.FindNext(), Qt::LeftButton);
  // The third line begins at 18, and its P_1 six characters later.
  EXPECT_EQ(text_.sel_start, 24);
  QTest::mouseClick(dlg_.Cancel(), Qt::LeftButton);
  EXPECT_FALSE(dlg_.isVisible());
  // Three searches and the closing together ask for a single repaint.
  EXPECT_EQ(text_.repaints, 1);
  // The dialog only knows model_, so this shows that the typed text goes through to the
  // ReplaceModel beneath it.
  EXPECT_EQ(shared_.FindText, "P_1");
}

TEST_F(FindDialogAlone, EachWindowGetsItsControls) {
  struct Case {
    const char* name;
    std::int32_t tag;
    bool whole_word, match_case, start_at;
    const char* label;
  };
  // One dialog serves the cases in turn. Equations comes back at the end to show that the controls
  // hidden for the computational flow and the macro windows are shown again.
  const Case cases[] = {
      {"equations", kFindInEquations, true, true, true, "Fi&nd what:"},
      {"residuals", kFindInResiduals, true, true, true, "Fi&nd what:"},
      {"computational flow", kFindInCompFlow, false, false, false, "Variable:"},
      {"macro", kFindInMacro, false, true, false, "Fi&nd what:"},
      {"equations again", kFindInEquations, true, true, true, "Fi&nd what:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dlg_.Open(c.tag);
    EXPECT_EQ(dlg_.WholeWord()->isVisible(), c.whole_word);
    EXPECT_EQ(dlg_.MatchCase()->isVisible(), c.match_case);
    EXPECT_EQ(dlg_.StartAtGroup()->isVisible(), c.start_at);
    EXPECT_TRUE(dlg_.FindWhat()->isVisible());
    EXPECT_EQ(dlg_.FindWhatLabel()->text(), QString::fromLatin1(c.label));
  }
}

TEST_F(FindDialogAlone, ResidualsTickWholeWordAtEveryActivation) {
  // The first round ends with the box off and the option cleared in the model. Only the second
  // round can show that opening for Residuals ticks it afresh rather than keeping the earlier
  // state.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    dlg_.Open(kFindInResiduals);
    EXPECT_TRUE(dlg_.WholeWord()->isChecked());
    dlg_.WholeWord()->click();  // off
    QTest::keyClicks(dlg_.FindWhat(), QStringLiteral("P_2"));
    QTest::keyClick(dlg_.FindWhat(), Qt::Key_Return);
    // Enter has copied the boxes into RTOptions, so the bit must be gone once the box was clicked
    // off.
    EXPECT_EQ(model_.RTOptions & stWholeWord, 0u);
  }
  // The Equations window keeps what the last search chose.
  dlg_.Open(kFindInEquations);
  EXPECT_FALSE(dlg_.WholeWord()->isChecked());
}

// The main window with its Equations window in front.
class FindDialogTest : public ScriptedWindowTest {
 protected:
  // ASSERT_NO_FATAL_FAILURE ends the set-up when the start fails, before w_ is used. The window
  // must be active before the editor takes the focus, because Qt delivers shortcuts such as Ctrl+F
  // only in the active window.
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(800, 600));
    w_->OnShowEquations();
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    Editor()->setFocus();
  }

  TOwnerDrawMemo* Editor() const { return w_->EquationsEditor(); }
  // Looks the action up by object name. An unknown name gives null, which the callers do not
  // check.
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  // The anchor goes to start and the cursor to start + length, so a length of 0 just places the
  // cursor. textCursor() returns a copy, hence the setTextCursor at the end.
  void Select(int start, int length) {
    QTextCursor c = Editor()->textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(c);
  }
  // Called after a dialog was closed, so that the next keys reach the editor. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void BackToEditor() {
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    Editor()->setFocus();
  }
  int SelStart() const { return Editor()->textCursor().selectionStart(); }
  QString Selected() const { return Editor()->textCursor().selectedText(); }
};

TEST_F(FindDialogTest, FindIsOnOnceTheDialogIsRegistered) {
  w_->SetEquationsText("a = 4\n");
  // The hook is kept and put back below, since Ctrl+F needs it to open the dialog.
  const auto registered = w_->ShowFindDialog;
  w_->ShowFindDialog = nullptr;
  // The enabled state is worked out in this call, so it is repeated after the hook changes.
  w_->PrepareSearchMenu();
  EXPECT_FALSE(Item("Find1")->isEnabled());
  w_->ShowFindDialog = registered;
  w_->PrepareSearchMenu();
  EXPECT_TRUE(Item("Find1")->isEnabled());
  QTest::keyClick(Editor(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_NE(w_->FindDialog(), nullptr);
  EXPECT_TRUE(w_->FindDialog()->isVisible());
  EXPECT_EQ(w_->FindState().WindowTag, kFindInEquations);
}

// A search text of 300 characters: the Equations window is asked for its
// first 255, which it finds although the whole text is not there.
TEST_F(FindDialogTest, ALongTextReachesTheEquationsCutAndTheReplaceDialog) {
  const std::string head(255, 'w');
  w_->SetEquationsText("x = 1\n{" + head + "}\n");
  Select(0, 0);
  w_->OnFind();
  TFindDialog* find = w_->FindDialog();
  ASSERT_NE(find, nullptr);
  find->FindWhat()->setText(QString::fromStdString(head + std::string(45, 'w')));
  QTest::keyClick(find->FindWhat(), Qt::Key_Return);
  // "x = 1" and its line break take offsets 0 to 5 and the brace is at 6, so the run of w begins
  // at 7.
  EXPECT_EQ(SelStart(), 7);
  EXPECT_EQ(Selected().size(), 255);
  // The cut applies to the search alone: the shared state keeps the full 300 characters, and the
  // Replace dialog opened below shows them.
  EXPECT_EQ(w_->ReplaceState().FindText.size(), 300u);
  find->close();
  BackToEditor();
  w_->OnReplace();
  ASSERT_NE(w_->ReplaceDialog(), nullptr);
  EXPECT_EQ(w_->ReplaceDialog()->FindWhat()->text().size(), 300);
}

TEST_F(FindDialogTest, ReplaceAllThenFindNextGoesOnFromTheCursor) {
  w_->SetEquationsText("a = b\nc = a\nd = a\ne = b\n");
  Select(0, 0);
  w_->OnReplace();
  TReplaceDialog* replace = w_->ReplaceDialog();
  ASSERT_NE(replace, nullptr);
  replace->FindWhat()->setText(QStringLiteral("a"));
  replace->ReplaceWith()->setText(QStringLiteral("q"));
  replace->TopRB()->click();
  QTest::mouseClick(replace->ReplaceAll(), Qt::LeftButton);
  EXPECT_EQ(Editor()->toPlainText(),
            QStringLiteral("q = b\nc = q\nd = q\ne = b\n"));
  replace->close();
  BackToEditor();
  // "a" and "q" have the same length, so the offsets are those of the first text. From 8 the q at
  // 0 lies behind the cursor, and the next ones are at 10 and 16.
  Select(8, 0);  // after "c ="
  w_->OnFind();
  TFindDialog* find = w_->FindDialog();
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->FindWhat()->text(), QStringLiteral("a"));
  // The Replace dialog was set to start at the top, yet Find opens on the cursor position.
  EXPECT_TRUE(find->CursorPosRB()->isChecked());
  find->FindWhat()->setText(QStringLiteral("q"));
  QTest::mouseClick(find->FindNext(), Qt::LeftButton);
  EXPECT_EQ(SelStart(), 10);  // c = q, not the q at the top
  QTest::mouseClick(find->FindNext(), Qt::LeftButton);
  EXPECT_EQ(SelStart(), 16);
}

// Search > Next repeats the last Find with that search's options.
TEST_F(FindDialogTest, NextRepeatsTheLastFind) {
  w_->SetEquationsText("Ta = 1\nta = 2\nTa2 = Ta\n");
  Select(0, 0);
  w_->OnFind();
  TFindDialog* find = w_->FindDialog();
  ASSERT_NE(find, nullptr);
  find->FindWhat()->setText(QStringLiteral("Ta"));
  // Match case rules out the "ta" at 7, and whole word the "Ta2" at 14. That leaves the "Ta" at 20
  // as the only further match.
  find->MatchCase()->setChecked(true);
  find->WholeWord()->setChecked(true);
  QTest::keyClick(find->FindWhat(), Qt::Key_Return);
  EXPECT_EQ(SelStart(), 0);
  find->close();
  BackToEditor();
  w_->PrepareSearchMenu();
  EXPECT_TRUE(Item("Next1")->isEnabled());
  QTest::keyClick(Editor(), Qt::Key_F12);
  EXPECT_EQ(SelStart(), 20);  // not "ta", not "Ta2"
  EXPECT_EQ(Selected(), QStringLiteral("Ta"));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

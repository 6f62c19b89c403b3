// AddHelpDlgTest.cpp - the Warnings and help dialog driven as a user drives
// it: the mouse over a warning line asks for its equation's range once,
// Copy follows the selection, old warnings are gray, links ask before they
// open anything but web and mail addresses, and help mode shows a help
// comment.
#include "core/ui/TAddHelpDlg.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/errors/Messages.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/report/WarningsList.h"
#include "core/settings/DefaultPreferences.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

using Range = std::pair<std::int32_t, std::int32_t>;

// Drives a real TAddHelpDlg and compares what it asks its owner to do with what is expected. A
// test first adds warnings with Warn or AddWarning, then calls ShowWarnings to build and show the
// text, and then moves the mouse, selects text or follows links. The dialog's two callbacks only
// append to scrolls_ and opened_, so the order and number of requests can be checked. The help
// mode test goes another way: it fills Request and calls SetupWindow.
class AddHelpDlgTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInFormatInfo(G().FormatInfo);
    InstallWarningsList();
    dlg_.OnScrollToEquation = [this](std::int32_t start, std::int32_t end) {
      scrolls_.emplace_back(start, end);
    };
    dlg_.OnOpenUrl = [this](const QUrl& url) { opened_.push_back(url); };
  }

  // A warning of a new equation at SelBeg..SelEnd of the Equations text.
  static EquationRec* Warn(const std::string& text, std::int32_t beg,
                           std::int32_t end) {
    EquationRec* eqn = G().EquationStore.New();
    eqn->PEqn = "x = " + std::to_string(beg);
    eqn->SelBeg = beg;
    eqn->SelEnd = end;
    eqn->DoWarning = true;
    // Equal counters make the warning a current one. OldWarningsAreGrayUnderABlueNotice raises
    // CountUse to 2 to make it old.
    eqn->IterationNo = eqn->CountUse = 1;
    // Must be set before AddWarning, which is passed only the text; with null here the line has no
    // equation.
    G().WarningEqn = eqn;
    AddWarning(text);
    return eqn;
  }

  void ShowWarnings() {
    dlg_.SetupForWarnings();
    dlg_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg_));
  }

  // Moves the mouse over the middle of line `line` of the text.
  void HoverLine(int line) {
    QTextCursor cursor(dlg_.HelpMemo->document()->findBlockByNumber(line));
    // cursorRect answers in viewport coordinates, so the event goes to the viewport and not to
    // HelpMemo itself.
    const QPointF pos = dlg_.HelpMemo->cursorRect(cursor).center();
    QMouseEvent move(QEvent::MouseMove, pos,
                     dlg_.HelpMemo->viewport()->mapToGlobal(pos), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(dlg_.HelpMemo->viewport(), &move);
  }

  QColor LineColour(int line) const {
    QTextCursor cursor(dlg_.HelpMemo->document()->findBlockByNumber(line));
    // charFormat describes the character before the cursor, so the cursor steps past the line's
    // first character to read that one's colour.
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
  }

  TAddHelpDlg dlg_;
  std::vector<Range> scrolls_;
  std::vector<QUrl> opened_;
};

TEST_F(AddHelpDlgTest, HoveringALineAsksForItsEquationOnce) {
  Warn("low", 1, 6);
  Warn("high", 8, 13);
  ShowWarnings();
  for (int line : {0, 0, 1, 1, 0}) HoverLine(line);
  // SelBeg - 1 to SelEnd - 1 of each line, each time the line changes.
  EXPECT_EQ(scrolls_, (std::vector<Range>{{0, 5}, {7, 12}, {0, 5}}));
}

TEST_F(AddHelpDlgTest, NoScrollingWithScrollToLineOff) {
  Warn("low", 1, 6);
  Warn("high", 8, 13);
  ShowWarnings();
  // The warnings are those of the hovering test, which leaves this box as the difference that
  // silences the requests.
  dlg_.ScrollToLineBox->setChecked(false);
  for (int line : {0, 1}) HoverLine(line);
  EXPECT_TRUE(scrolls_.empty());
}

TEST_F(AddHelpDlgTest, ALineWithoutEquationOrWithAFreedOneScrollsNowhere) {
  EquationRec* gone = Warn("low", 1, 6);
  G().WarningEqn = nullptr;
  AddWarning("file gone");
  ShowWarnings();
  G().EquationStore.Dispose(gone);
  for (int line : {0, 1}) HoverLine(line);
  EXPECT_TRUE(scrolls_.empty());
}

TEST_F(AddHelpDlgTest, CopyIsEnabledOnlyWithASelection) {
  Warn("low", 1, 6);
  ShowWarnings();
  EXPECT_FALSE(dlg_.CopyBtn->isEnabled());
  QTextCursor cursor = dlg_.HelpMemo->textCursor();
  // Selects from the start of the text to the end of its first word, "low", which the clipboard
  // must hold below.
  cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
  dlg_.HelpMemo->setTextCursor(cursor);
  EXPECT_TRUE(dlg_.CopyBtn->isEnabled());
  QTest::mouseClick(dlg_.CopyBtn, Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("low"));
  EXPECT_FALSE(dlg_.isVisible());  // Copy copies and closes
  // The dialog is hidden by now, yet the button must still follow the selection.
  cursor.clearSelection();
  dlg_.HelpMemo->setTextCursor(cursor);
  EXPECT_FALSE(dlg_.CopyBtn->isEnabled());
}

TEST_F(AddHelpDlgTest, OldWarningsAreGrayUnderABlueNotice) {
  EquationRec* again = Warn("low", 1, 6);
  Warn("high", 8, 13);
  // CountUse becomes 2 while IterationNo stays 1, so "low" turns gray and "high" does not. The
  // notice follows as the third block.
  ++again->CountUse;  // evaluated once more without the warning
  ShowWarnings();
  ASSERT_EQ(dlg_.HelpMemo->document()->blockCount(), 3);
  EXPECT_EQ(LineColour(0), QColor(192, 192, 192));
  EXPECT_NE(LineColour(1), QColor(192, 192, 192));
  EXPECT_EQ(dlg_.HelpMemo->document()->findBlockByNumber(2).text(),
            ToQString(kGrayWarningsNotice));
  EXPECT_EQ(LineColour(2), QColor(Qt::blue));
  // Shown again, the notice is written once.
  dlg_.hide();
  ShowWarnings();
  EXPECT_EQ(dlg_.HelpMemo->document()->blockCount(), 3);
}

TEST_F(AddHelpDlgTest, OnlyWebAndMailLinksOpenWithoutAsking) {
  Warn("See www.example.org for the range.", 1, 6);
  ShowWarnings();
  const QTextBlock line = dlg_.HelpMemo->document()->firstBlock();
  QTextCursor on_link(line);
  // "See " takes four characters, so offset 6 lies inside the address, two characters in.
  on_link.setPosition(line.position() + 6);
  EXPECT_EQ(on_link.charFormat().anchorHref(),
            QStringLiteral("http://www.example.org"));
  emit dlg_.HelpMemo->anchorClicked(QUrl("http://www.example.org"));
  // Answers for the two file links, in order: the first is refused, the second opened. The web
  // link came before and must not use one up, hence two boxes but only one file address in
  // opened_.
  services().answers = {kResultNo, kResultYes};
  emit dlg_.HelpMemo->anchorClicked(QUrl("file:///tmp/tool"));
  emit dlg_.HelpMemo->anchorClicked(QUrl("file:///tmp/tool"));
  ASSERT_EQ(services().boxes.size(), 2u);
  EXPECT_NE(services().boxes[0].text.find("file:///tmp/tool"),
            std::string::npos);
  EXPECT_EQ(opened_, (std::vector<QUrl>{QUrl("http://www.example.org"),
                                        QUrl("file:///tmp/tool")}));
}

TEST_F(AddHelpDlgTest, HelpModeShowsALibraryHelpComment) {
  TempDir dir;
  G().WorkingFolder = dir.path();
  std::ofstream(dir.path() / "MYLIB.LIB")
      << "FUNCTION CUBE(x)\n{$CUBE the cube of x.\n}\nCUBE := x^3\nEND\n";
  // The request has to be complete before SetupWindow, which builds the title and text from it.
  dlg_.Request.FileName = "MYLIB.LIB";
  dlg_.Request.FuncName = "CUBE";
  dlg_.Request.LibFile = true;
  dlg_.SetupWindow();
  EXPECT_FALSE(dlg_.isWindowsHLP);
  EXPECT_EQ(dlg_.windowTitle(), QStringLiteral("Help for CUBE"));
  // The braces and the $CUBE key are gone from the shown text; only the comment's words and blank
  // padding stay.
  EXPECT_EQ(dlg_.HelpMemo->toPlainText(),
            QStringLiteral(" \n the cube of x.  \n "));
  EXPECT_TRUE(dlg_.ScrollToLineBox->isHidden());
}

}  // namespace
}  // namespace kyv

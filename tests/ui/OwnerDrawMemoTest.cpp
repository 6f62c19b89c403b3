// OwnerDrawMemoTest.cpp - the equation editor control driven as a user
// drives it: typing, pasting, deleting and undoing keep the model equal to
// the document; links, the context menu, wrap marks and the wheel.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "editor/UndoRing.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ui/QtText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Tests the editor control as three parts that must agree: the model that holds the text, the undo
// ring, and the widget whose Qt document shows that text. SetText loads the model and then the
// widget; after that the tests mostly act through keys, mouse and clipboard, and ExpectInStep
// compares the two sides. PointOf turns a character position into a viewport point, so clicks do
// not depend on font sizes. Where painting matters, the tests read the layout's format ranges
// instead of pixels.
class OwnerDrawMemoTest : public CoreTest {
 protected:
  // config_ is declared before config_env_, so the directory exists when the variable is pointed
  // at it, and the variable is restored before the directory goes.
  OwnerDrawMemoTest() : config_env_("XDG_CONFIG_HOME", config_.path()) {}

  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInFormatInfo(G().FormatInfo);
    model_ = std::make_unique<EquationEditorModel>(WindowLinks().EquationsText);
    memo_ = std::make_unique<TOwnerDrawMemo>(*model_, ring_);
    memo_->resize(400, 600);
    memo_->show();
    // The tests need real geometry and input, so they wait until the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(memo_.get()));
  }
  // The widget refers to the model and the ring, so it goes first, while both still exist.
  void TearDown() override { memo_.reset(); }

  void SetText(const std::string& text) {
    // The order matters: LoadFromModel fills the widget from what the model holds at that moment.
    model_->SetText(text);
    memo_->LoadFromModel();
  }
  // The document's characters in 1252, with "\n" between blocks.
  std::string DocText() const {
    // The raw text separates blocks with U+2029, which has to become a line feed before it can be
    // compared with the model's text.
    QString text = memo_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return FromQString(text);
  }
  void ExpectInStep(const char* what) const {
    EXPECT_EQ(DocText(), model_->Text()) << what;
    // Equal text is not enough: a line count that lags behind would break the model's line
    // lookups, so it is compared with the number of blocks too.
    EXPECT_EQ(memo_->document()->blockCount(), model_->LineCount()) << what;
  }
  QWidget* View() const { return memo_->viewport(); }
  // Centre of character `pos` in the viewport.
  QPoint PointOf(int pos) const {
    // A separate cursor on the document measures without moving the user's caret. The centre is
    // halfway between the caret positions before and after the character, so `pos` + 1 must exist
    // and lie on the same row.
    QTextCursor c(memo_->document());
    c.setPosition(pos);
    const QRect left = memo_->cursorRect(c);
    c.setPosition(pos + 1);
    const QRect right = memo_->cursorRect(c);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(memo_.get(), static_cast<Qt::Key>(key), mods);
  }

  TempDir config_;
  ScopedEnv config_env_;
  // Declared before the widget that uses it, as is the model, so that both outlive it when members
  // are destroyed in reverse order.
  UndoRing ring_;
  std::unique_ptr<EquationEditorModel> model_;
  std::unique_ptr<TOwnerDrawMemo> memo_;
};

TEST_F(OwnerDrawMemoTest, RandomEditingKeepsModelAndDocumentEqual) {
  SetText("x = (a + b) {sum}\ny = x^2\n");
  // A fixed seed repeats the same 400 steps on each run, so a reported step number can be
  // reproduced.
  std::mt19937 rng(4101);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  const char typed[] = "ab c=(){}+";
  // One paste spans two lines, one has accented characters that 1252 can hold, and one has a Greek
  // letter that it cannot.
  const QString pastes[] = {QStringLiteral("p = 1\nq = p"),
                            QStringLiteral("caf\u00e9 \u20ac"),
                            QStringLiteral("\u03b1 = 2")};
  for (int step = 0; step < 400; ++step) {
    const int n = model_->Length();
    QTextCursor c = memo_->textCursor();
    std::string what;
    switch (pick(9)) {
      case 0:
        // pick(n + 1) gives 0 to n, so the caret can also land after the last character.
        c.setPosition(pick(n + 1));
        memo_->setTextCursor(c);
        what = "move";
        break;
      case 1: {
        c.setPosition(pick(n + 1));
        // The anchor may lie before, after or at the caret, so forward, backward and empty
        // selections all occur.
        c.setPosition(pick(n + 1), QTextCursor::KeepAnchor);
        memo_->setTextCursor(c);
        what = "select";
        break;
      }
      case 2:
        QGuiApplication::clipboard()->setText(pastes[pick(3)]);
        Key(Qt::Key_V, Qt::ControlModifier);
        what = "paste";
        break;
      case 3:
        Key(pick(2) ? Qt::Key_Backspace : Qt::Key_Delete);
        what = "delete";
        break;
      case 4:
        Key(pick(2) ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ControlModifier);
        what = "delete word";
        break;
      case 5:
        Key(pick(2) ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        what = "undo or redo";
        break;
      case 6:
        Key(Qt::Key_Return);
        what = "enter";
        break;
      case 7:
        Key(pick(2) ? Qt::Key_Left : Qt::Key_Right, Qt::ControlModifier);
        what = "word move";
        break;
      default:
        // pick(10) covers the ten characters and leaves out the terminating zero.
        QTest::keyClicks(memo_.get(), QString(QChar(typed[pick(10)])));
        what = "type";
        break;
    }
    QCoreApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(ExpectInStep(what.c_str()));
    // ExpectInStep records non-fatal failures, which the macro above does not stop on. This check
    // ends the run at the first mismatch, before later edits blur its cause.
    if (::testing::Test::HasFailure()) FAIL() << "step " << step;
  }
}

TEST_F(OwnerDrawMemoTest, OutsideCharactersShowAsTheUnmappableByte) {
  SetText("");
  QGuiApplication::clipboard()->setText(QStringLiteral("a\u03b1b"));
  Key(Qt::Key_V, Qt::ControlModifier);
  QCoreApplication::processEvents();
  // The model stores one byte for the letter it cannot hold, while the document shows U+FFFD. The
  // literal is split because "b" is a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(model_->Text(),
            "a\x81"
            "b");
  EXPECT_EQ(memo_->toPlainText(), QStringLiteral("a\ufffdb"));
}

TEST_F(OwnerDrawMemoTest, CtrlZAndCtrlYUseTheRing) {
  const std::string start = "0123456789012345";
  SetText(start);
  QTest::keyClicks(memo_.get(), "ab");  // one snapshot, at the first key
  memo_->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo_.get(), "cd");  // over 8 away: another
  const std::string typed = "ab" + start + "cd";
  ASSERT_EQ(model_->Text(), typed);
  ASSERT_TRUE(memo_->CanMUndo());
  // Undo steps back by snapshot, not by key: the first removes "cd" and the second "ab".
  const std::string undone[] = {"ab" + start, start};
  for (const std::string& text : undone) {
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model_->Text(), text);
    ExpectInStep("undo");
  }
  EXPECT_FALSE(memo_->CanMUndo());
  // With the ring used up, a further undo must leave the text alone and must not spoil the redo
  // steps that follow.
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(model_->Text(), start);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(model_->Text(), "ab" + start);
  Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(model_->Text(), typed);
  ExpectInStep("redo");
  EXPECT_FALSE(memo_->CanMRedo());
  // Qt's own history must stay empty, or two undo records would compete for the same edits.
  EXPECT_FALSE(memo_->document()->isUndoAvailable());
}

TEST_F(OwnerDrawMemoTest, ClickOnLinkDeliversIt) {
  SetText("x = 1\nsee \\\\KYV_SOLVE here\n");
  std::vector<std::string> urls;
  memo_->OnURLClick = [&](TOwnerDrawMemo* sender, const std::string& url) {
    EXPECT_EQ(sender, memo_.get());
    urls.push_back(url);
  };
  const int link = 10;  // "\\KYV_SOLVE" is 10..20
  // Position 14 is inside the link: "x = 1" and its line end take 0 to 5 and "see " takes 6 to 9.
  // The link's 11 characters must end up selected as well as delivered.
  QTest::mouseClick(View(), Qt::LeftButton, {}, PointOf(link + 4));
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "\\\\KYV_SOLVE");
  EXPECT_EQ(memo_->textCursor().selectionStart(), link);
  EXPECT_EQ(memo_->textCursor().selectionEnd(), link + 11);
  QTest::mouseClick(View(), Qt::LeftButton, {}, PointOf(2));
  EXPECT_EQ(urls.size(), 1u);  // no link there
}

TEST_F(OwnerDrawMemoTest, LongLinkIsCutTo255Characters) {
  SetText("www." + std::string(300, 'k') + "\n");
  std::string url;
  memo_->OnURLClick = [&](TOwnerDrawMemo*, const std::string& u) { url = u; };
  QTest::mouseClick(View(), Qt::LeftButton, {}, PointOf(2));
  EXPECT_EQ(url, "www." + std::string(251, 'k'));
}

TEST_F(OwnerDrawMemoTest, DoubleClickSelectsAnEquationWord) {
  SetText("a+bc,d\n");
  // Position 3 is the "c". The selection runs from 2 to 4, so the word ends at the operator on one
  // side and the comma on the other.
  QTest::mouseDClick(View(), Qt::LeftButton, {}, PointOf(3));
  EXPECT_EQ(memo_->textCursor().selectionStart(), 2);
  EXPECT_EQ(memo_->textCursor().selectionEnd(), 4);
}

TEST_F(OwnerDrawMemoTest, CtrlKeysMoveAndDeleteByEquationWords) {
  SetText("a+bc,d\n");
  QTextCursor c = memo_->textCursor();
  c.setPosition(2);
  memo_->setTextCursor(c);
  // Moving right takes the separator along: from 2 past "bc" and the comma to 5, just before "d".
  Key(Qt::Key_Right, Qt::ControlModifier);  // over "bc" and the comma
  EXPECT_EQ(memo_->textCursor().position(), 5);
  Key(Qt::Key_Left, Qt::ControlModifier);  // back to the start of "bc,"
  EXPECT_EQ(memo_->textCursor().position(), 2);
  c.setPosition(4);
  memo_->setTextCursor(c);
  // From 4, deleting backwards removes "bc" and keeps the comma, leaving the caret at 2 for the
  // forward delete that follows.
  Key(Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(model_->Text(), "a+,d\n");
  // The comma, "d", and with Ctrl held the line end it stops at.
  Key(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(model_->Text(), "a+");
  ExpectInStep("word keys");
}

TEST_F(OwnerDrawMemoTest, RightClickPreparesTheWindowMenu) {
  QMenu menu;
  // Placeholder captions: the control finds its items by index and rewrites their texts, so the
  // menu must already hold this many.
  for (int i = 0; i < kEditorMenuItems; ++i)
    menu.addAction(QStringLiteral("Item %1").arg(i));
  memo_->PopupMenu = &menu;
  SetText("{a comment}\nx = 1\ny = 2\n");
  // The highlight spans the 11 characters of "{a comment}", which is why the menu is expected to
  // offer its removal.
  WindowLinks().EquationsText.Highlights = {{0, 11, 65535}};
  WindowLinks().BookmarkList = {{"Pump", 2}, {"Heat", 3}};
  memo_->myScrollTo(0, 11, 1);
  // The second round shows that the bookmark entries are replaced, not added again: the separator
  // and two captions still make three extra items.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    QTest::mouseClick(View(), Qt::RightButton, {}, PointOf(3));
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), kEditorMenuItems + 3);
    EXPECT_EQ(actions[kMenuComment]->text(),
              QStringLiteral("Undo Comment { }"));
    EXPECT_EQ(actions[kMenuQuoteComment]->text(),
              QStringLiteral("Comment \" \""));
    EXPECT_EQ(actions[kMenuHighlight]->text(),
              QStringLiteral("Remove Highlight"));
    EXPECT_TRUE(actions[kEditorMenuItems]->isSeparator());
    EXPECT_EQ(actions[kEditorMenuItems + 1]->text(), QStringLiteral("Heat"));
    EXPECT_EQ(actions[kEditorMenuItems + 2]->text(), QStringLiteral("Pump"));
    menu.hide();
  }
  EXPECT_EQ(WindowLinks().BookmarkList[0].Caption, "Pump");  // line order
  menu.actions()[kEditorMenuItems + 1]->trigger();           // Heat, line 3
  EXPECT_EQ(memo_->textCursor().position(), model_->LineIndex(2));
  EXPECT_FALSE(memo_->textCursor().hasSelection());
}

TEST_F(OwnerDrawMemoTest, WrapMarksOnLaterRowsNeverTheTopRow) {
  G().FormatInfo.WordWrap = true;
  G().FormatInfo.ShowLineBreaks = true;
  memo_->ApplyWordWrap();
  std::string line;
  for (int i = 0; i < 60; ++i) line += "abc + ";
  std::string rest;  // room to scroll
  for (int i = 0; i < 60; ++i) rest += "short\n";
  SetText(line + "abcdef\n" + rest);
  QCoreApplication::processEvents();
  const QTextBlock first = memo_->document()->firstBlock();
  const int rows = first.layout()->lineCount();
  ASSERT_GE(rows, 4) << "the first line should wrap";
  std::vector<QPoint> marks = memo_->ContinueMarkPoints();
  // Each wrapped row after the first has a mark, so 8 rows would give 7.
  EXPECT_EQ(static_cast<int>(marks.size()), rows - 1);
  for (const QPoint& p : marks) EXPECT_GE(p.y(), 1);
  // The second row scrolled to the top of the view loses its mark.
  const QRectF box =
      memo_->document()->documentLayout()->blockBoundingRect(first);
  // Scrolls by the block's top plus the second row's offset within it. The marks left are those
  // from the third row on, one fewer than before.
  memo_->verticalScrollBar()->setValue(
      static_cast<int>(box.top() + first.layout()->lineAt(1).y()));
  marks = memo_->ContinueMarkPoints();
  EXPECT_EQ(static_cast<int>(marks.size()), rows - 2);
  for (const QPoint& p : marks) EXPECT_GE(p.y(), 1);
  // The setting is read when the marks are asked for, so switching it off needs no new
  // ApplyWordWrap.
  G().FormatInfo.ShowLineBreaks = false;
  EXPECT_TRUE(memo_->ContinueMarkPoints().empty());
}

TEST_F(OwnerDrawMemoTest, LinesStayTextLinesUnderWrap) {
  G().FormatInfo.WordWrap = true;
  memo_->ApplyWordWrap();
  std::string line;
  for (int i = 0; i < 60; ++i) line += "abc + ";
  SetText(line + "\nz = 1\n");
  const auto z = static_cast<std::int32_t>(line.size()) + 1;
  EXPECT_EQ(memo_->LineFromChar(z), 1);
  EXPECT_EQ(memo_->LineIndex(1), z);
  QCursor::setPos(View()->mapToGlobal(PointOf(z + 2)));
  std::int32_t ch = 0, ln = 0, index = 0;
  // GetPosition reports the place under the mouse and counts from 1: the third character of the
  // second line gives 3 and 2.
  memo_->GetPosition(ch, ln, index);
  EXPECT_EQ(ln, 2);
  EXPECT_EQ(ch, 3);
  // The status bar counts the same text lines at the caret, and follows
  // every caret move, not the mouse.
  std::optional<std::string> panel;
  memo_->OnStatusBar = [&](const EditorStatusRec& r) { panel = r.Panels[1]; };
  QCursor::setPos(View()->mapToGlobal(PointOf(1)));
  QTextCursor c = memo_->textCursor();
  c.setPosition(z + 2);
  memo_->setTextCursor(c);
  EXPECT_EQ(panel, " Line: 2    Char: 3");
  QTest::keyClick(memo_.get(), Qt::Key_Left);
  EXPECT_EQ(panel, " Line: 2    Char: 2");
  QTest::keyClick(memo_.get(), Qt::Key_Up);
  EXPECT_EQ(panel->substr(0, 9), " Line: 1 ");
}

TEST_F(OwnerDrawMemoTest, ShiftWheelExtendsTheSelection) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\n";
  SetText(text);
  const QPoint at(40, 30);
  // Looked up before the wheel turns, because scrolling changes which character lies at a given
  // point. The selection is expected to end at the character that was 120 pixels below the
  // pointer, at (40, 150).
  const int target = memo_->cursorForPosition(at + QPoint(0, 120)).position();
  ASSERT_GT(target, 0);
  // An angle of -120 is one wheel notch downwards; the pixel delta is left empty, as with an
  // ordinary mouse.
  QWheelEvent wheel(at, View()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View(), &wheel);
  EXPECT_EQ(memo_->textCursor().selectionStart(), 0);
  EXPECT_EQ(memo_->textCursor().selectionEnd(), target);
  EXPECT_GT(memo_->verticalScrollBar()->value(), 0);  // it scrolled too
  // Without Shift the wheel only scrolls.
  memo_->moveCursor(QTextCursor::Start);
  QWheelEvent plain(at, View()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View(), &plain);
  EXPECT_FALSE(memo_->textCursor().hasSelection());
}

// Whether character `pos` of the first block is painted bold.
bool PaintedBold(const QTextDocument* doc, int pos) {
  // These are the ranges laid over the text for painting, kept apart from the document's character
  // formats. Each covers `start` up to but not including `start` + `length`.
  for (const QTextLayout::FormatRange& r :
       doc->firstBlock().layout()->formats())
    if (r.start <= pos && pos < r.start + r.length &&
        r.format.fontWeight() == QFont::Bold)
      return true;
  return false;
}

TEST_F(OwnerDrawMemoTest, TypedParenthesisMarksTheUnmatchedOne) {
  SetText("");
  // The inner "(" is at position 5 and has no partner yet. Both the model's style and the painted
  // format are checked, since either could change without the other; the closing pair must clear
  // both.
  QTest::keyClicks(memo_.get(), "a=(b+(c");
  EXPECT_EQ(model_->FormatAt(5).Style, kStyleBold);
  EXPECT_TRUE(PaintedBold(memo_->document(), 5));
  QTest::keyClicks(memo_.get(), "))");
  EXPECT_EQ(model_->FormatAt(5).Style, kStylePlain);
  EXPECT_FALSE(PaintedBold(memo_->document(), 5));
}

TEST_F(OwnerDrawMemoTest, CommentColoursArePainted) {
  SetText("x = 1 {note}\n");
  // An effect's last position is included: 6 to 11 covers "{note}" from brace to brace, which the
  // layout shows as start 6 and length 6.
  memo_->ApplyEditorEffects({{EditorEffectKind::Colour, 6, 11, 0}});
  bool blue = false;
  for (const QTextLayout::FormatRange& r :
       memo_->document()->firstBlock().layout()->formats())
    if (r.start == 6 && r.length == 6 &&
        r.format.foreground().color() == QColor(0, 0, 255))
      blue = true;
  EXPECT_TRUE(blue);
}

TEST_F(OwnerDrawMemoTest, HighlightsArePaintedAndFollowTyping) {
  SetText("ab = 1\n");
  WindowLinks().EquationsText.Highlights = {{0, 2, 65535}};  // yellow
  // The highlight was put in the text record after SetText, so the widget has to load again to
  // show it.
  memo_->LoadFromModel();
  memo_->moveCursor(QTextCursor::Start);
  QTest::keyClicks(memo_.get(), "x");
  // Unlike an effect, a highlight run leaves out its end: {0, 2} covers "ab", and one character
  // typed before it shifts the run to {1, 3}.
  EXPECT_EQ(model_->Highlights(), (std::vector<HighlightRun>{{1, 3, 65535}}));
  bool yellow = false;
  for (const QTextLayout::FormatRange& r :
       memo_->document()->firstBlock().layout()->formats())
    if (r.start == 1 && r.length == 2 &&
        r.format.background().color() == QColor(255, 255, 0))
      yellow = true;
  EXPECT_TRUE(yellow);
}

TEST_F(OwnerDrawMemoTest, InputPastTheLimitIsRefused) {
  std::string text;
  const std::string row(63, 'x');
  // Adds rows of 64 characters, line end included, while a whole one fits; the remainder is filled
  // with "y", so the text is exactly at the limit.
  while (text.size() + 64 <= static_cast<std::size_t>(kMaxEditorText))
    text += row + "\n";
  text += std::string(kMaxEditorText - text.size(), 'y');
  SetText(text);
  memo_->moveCursor(QTextCursor::Start);
  QTest::keyClicks(memo_.get(), "z");
  QCoreApplication::processEvents();
  EXPECT_EQ(model_->Length(), kMaxEditorText);
  EXPECT_EQ(model_->Text()[0], 'x');
  // Qt counts the final paragraph's end as a character, hence the minus one. The document must
  // refuse the key as well as the model, or the two would part.
  EXPECT_EQ(memo_->document()->characterCount() - 1, kMaxEditorText);
}

}  // namespace
}  // namespace kyv

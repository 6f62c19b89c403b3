// EquationsEditingTest.cpp - the Equations window inside the main window as
// a user edits and solves: an error's statement selected and scrolled to
// once its message is closed, comments coloured by the preferences as they
// are typed and after Open, the undo and redo keys with the caret where
// the edit was, and Find with Find Next.
#include "DesktopFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "app/ui/MainWindow.h"
#include "core/dialogs/ReplaceModel.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/ui/TFindDialog.h"
#include "core/ui/TReplaceDialog.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ScriptedServices.h"

#include <memory>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Lines in front of the statement in error, so that it starts out of view.
constexpr int kFillerLines = 80;

std::string Filler() {
  std::string text;
  for (int i = 1; i <= kFillerLines; ++i)
    text += "f" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  return text;
}

// The format the editor paints at document position `pos`.
QTextCharFormat PaintedAt(const QTextDocument* doc, int pos) {
  const QTextBlock block = doc->findBlock(pos);
  const int at = pos - block.position();
  QTextCharFormat painted;
  for (const QTextLayout::FormatRange& r : block.layout()->formats())
    if (r.start <= at && at < r.start + r.length) painted = r.format;
  return painted;
}

class EquationsEditingTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(800, 600));
    w_->OnShowEquations();
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    Editor()->setFocus();
  }

  TOwnerDrawMemo* Editor() const { return w_->EquationsEditor(); }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  static QKeySequence Keys(const QAction* a) {
    return a->property("kyvKeys").value<QKeySequence>();
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods) {
    QTest::keyClick(Editor(), key, mods);
  }
  int Caret() const { return Editor()->textCursor().position(); }
  void PutCaret(int pos) {
    QTextCursor c = Editor()->textCursor();
    c.setPosition(pos);
    Editor()->setTextCursor(c);
  }
};

// The message box is shown and names the line and the statement, as
// kyv-cli does; once it is closed that statement is selected and its line
// is in view.
TEST_F(EquationsEditingTest, ErrorSelectsItsStatement) {
  struct Case {
    const char* name;
    const char* statements;  // behind the filler lines
    int line;                // of the statement in error, from 1
    const char* selected;
  };
  const Case cases[] = {
      {"syntax", "a = 3\nb = 2*a\nc = b + * 2\n", kFillerLines + 3,
       "c = b + * 2"},
      {"property out of range",
       "T = 25\nP = -100\nh = enthalpy(Water, T=T, P=P)\n", kFillerLines + 3,
       "h = enthalpy(Water, T=T, P=P)"},
      {"over-specified: a variable set twice", "x = 3\ny = x + 1\ny = 4\n",
       kFillerLines + 3, "y = 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // As typing would: the text changed since the last compile.
    Editor()->setPlainText(QString::fromStdString(Filler() + c.statements));
    ASSERT_EQ(Editor()->verticalScrollBar()->value(), 0);
    services_->boxes.clear();
    w_->OnSolve();
    EXPECT_FALSE(G().CalcDone);
    ASSERT_EQ(services_->boxes.size(), 1u);
    const std::string place =
        "\nline " + std::to_string(c.line) + ": " + c.selected;
    const std::string& box = services_->boxes.front().text;
    EXPECT_TRUE(box.size() > place.size() &&
                box.compare(box.size() - place.size(), place.size(), place) ==
                    0)
        << box;
    const QTextCursor cursor = Editor()->textCursor();
    EXPECT_EQ(cursor.block().blockNumber() + 1, c.line);
    EXPECT_EQ(cursor.selectedText().trimmed().toStdString(), c.selected);
    EXPECT_TRUE(Editor()->viewport()->rect().contains(Editor()->cursorRect()));
    EXPECT_TRUE(G().EditorEffects.empty());  // carried out once
  }
}

// Brace comments take the first colour and style of the preferences,
// comments beginning with "!" the second: colour number 2 is red and 1 is
// blue; style 1 is italic and 2 bold. An opened document takes the
// defaults: blue plain brace comments.
TEST_F(EquationsEditingTest, CommentsColouredAsTypedAndAfterOpen) {
  const QColor red(255, 0, 0), blue(0, 0, 255);
  const auto expect_comment = [](const QTextCharFormat& p, const QColor& colour,
                                 bool italic, bool bold) {
    EXPECT_EQ(p.foreground().color(), colour);
    EXPECT_EQ(p.fontItalic(), italic);
    EXPECT_EQ(p.fontWeight() == QFont::Bold, bold);
  };
  w_->OnNew();
  FormatInfoRec& f = G().FormatInfo;
  SetInt16Group(f.CommentColorNo, {2, 1});
  SetInt16Group(f.CommentStyleNo, {1, 2});
  QTest::keyClicks(Editor(), "x = 1 {note}");
  Key(Qt::Key_Return, Qt::NoModifier);
  QTest::keyClicks(Editor(), "y = 2 \"!why\"");
  const QTextDocument* doc = Editor()->document();
  expect_comment(PaintedAt(doc, 8), red, true, false);    // the o of note
  expect_comment(PaintedAt(doc, 21), blue, false, true);  // the w of why
  EXPECT_NE(PaintedAt(doc, 0).foreground().color(), red);
  // Typing the brace away takes the colour with it.
  PutCaret(12);
  Key(Qt::Key_Backspace, Qt::NoModifier);
  EXPECT_NE(PaintedAt(doc, 8).foreground().color(), red);

  const auto file = Write(docs_.path(), "note.txt", "a = 2 {two}\nb = a\n");
  services_->chosen_files = {file};
  services_->answers = {kResultNo};  // the typed text is not saved
  w_->OnOpen();
  ASSERT_EQ(Editor()->toPlainText().toStdString(), "a = 2 {two}\nb = a\n");
  expect_comment(PaintedAt(Editor()->document(), 8), blue, false, false);
  EXPECT_NE(PaintedAt(Editor()->document(), 12).foreground().color(), blue);
}

// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, as the Edit menu tells; the
// caret goes back to the edit, not to the top.
TEST_F(EquationsEditingTest, UndoRedoKeysKeepTheCaretAtTheEdit) {
  const std::string start = "a = 1\nb = 2\nc = 3\n";
  const std::string edited = "a = 1\nb = 2+5\nc = 3\n";
  w_->SetEquationsText(start);
  Editor()->setFocus();
  PutCaret(11);  // behind "b = 2"
  QTest::keyClicks(Editor(), "+5");  // one undo step
  ASSERT_EQ(Editor()->toPlainText().toStdString(), edited);
  struct Step {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const std::string& text;
    int caret;
  };
  const Step steps[] = {
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, start, 11},
      {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier,
       edited, 13},
      {"Ctrl+Z again", Qt::Key_Z, Qt::ControlModifier, start, 11},
      {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, edited, 13},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Key(s.key, s.mods);
    EXPECT_EQ(Editor()->toPlainText().toStdString(), s.text);
    EXPECT_EQ(Caret(), s.caret);
  }
  EXPECT_EQ(Keys(Item("Undo1")), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_EQ(Keys(Item("Redo1")), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  EXPECT_EQ(Keys(Item("Arrays1")),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
}

// Find opens the Find dialog with the selection as the text to find; Find
// Next (F12) then finds on.
TEST_F(EquationsEditingTest, FindAndFindNextInTheEquationsWindow) {
  w_->SetEquationsText("a = 4\nb = a + 1\nc = b\n");
  w_->ReplaceState().FindText.clear();
  w_->PrepareSearchMenu();
  EXPECT_TRUE(Item("Find1")->isEnabled());
  EXPECT_TRUE(Item("Next1")->isEnabled());
  // F12 with nothing to find asks for it.
  Key(Qt::Key_F12, Qt::NoModifier);
  ASSERT_NE(w_->FindDialog(), nullptr);
  EXPECT_TRUE(w_->FindDialog()->isVisible());
  w_->FindDialog()->close();
  w_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w_));

  QTextCursor c = Editor()->textCursor();
  c.setPosition(6);
  c.setPosition(7, QTextCursor::KeepAnchor);  // the b of line 2
  Editor()->setTextCursor(c);
  Editor()->setFocus();
  Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(w_->FindDialog()->isVisible());
  EXPECT_EQ(w_->FindDialog()->FindWhat()->text(), QStringLiteral("b"));
  w_->FindDialog()->close();
  w_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
  Editor()->setFocus();
  Key(Qt::Key_F12, Qt::NoModifier);
  EXPECT_EQ(Editor()->textCursor().selectionStart(), 20);  // c = b
  EXPECT_EQ(Editor()->textCursor().selectedText(), QStringLiteral("b"));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

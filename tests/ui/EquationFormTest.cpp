// EquationFormTest.cpp - the Equations window driven through its widgets:
// the two panes over one text, protection by password, the status bar,
// highlights, Copy, Replace All, links and closing.
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/ui/TPassWordDlg.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ui/QtText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds a real Equations window inside an MDI area, works it with key presses, mouse clicks and
// direct calls, and compares its widgets with the document held in the globals. A test puts its
// text in through SetText, acts on the form, then reads the result back from the globals, the
// panes, the status panels or the message boxes recorded by the scripted services. Yes and No
// replies are queued before the step that asks for them. Password dialogs block their caller, so
// AnswerPasswords has to be armed before ProtectItClick is called.
class EquationFormTest : public CoreTest {
 protected:
  EquationFormTest() : config_env_("XDG_CONFIG_HOME", config_.path()) {}

  void SetUp() override {
    CoreTest::SetUp();
    // Done before the form is constructed, so that whatever it reads from FormatInfo while being
    // built is the built-in set.
    SetBuiltInFormatInfo(G().FormatInfo);
    area_ = std::make_unique<QMdiArea>();
    area_->resize(800, 600);
    area_->show();
    form_ = new TEquationForm(area_.get());  // owned by the area
    form_->Show();
    form_->SubWindow()->resize(700, 500);
    // Later tests click at pixel positions and read panel geometry, so the window has to be on
    // screen first. A failure here also keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area_.get()));
  }
  // Deleting the area deletes the form and with it the password timer, whose callback uses this
  // fixture, so no tick can arrive once the fixture is gone.
  void TearDown() override { area_.reset(); }

  // Writes the model first and then has the form load from it; setting the global alone would
  // leave the panes on the old text. Protection is not changed here, so a test may set it
  // separately and load again.
  void SetText(const std::string& text) {
    G().EquationsText.Text = text;
    form_->LoadDocumentText();
  }
  // The anchor goes to `from` and the caret to `to`, so the characters from..to-1 are selected.
  // Equal values just place the caret, as Select(memo, 0, 0) does before typing at the top.
  void Select(TOwnerDrawMemo* memo, int from, int to) {
    QTextCursor c = memo->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    memo->setFocus();
  }
  std::string Text() const { return G().EquationsText.Text; }
  // Answers the password dialogs as they come: an entry is typed and OK
  // pressed; nullopt cancels.
  void AnswerPasswords(std::deque<std::optional<std::string>> entries) {
    entries_ = std::move(entries);
    if (timer_ == nullptr) {
      // Created once and reused by later calls, which only swap the queue. The form is its parent
      // and frees it.
      timer_ = new QTimer(form_);
      // ProtectItClick does not return while its dialog is open, so the answers come from a timer
      // that fires inside the dialog's own event loop.
      QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
        auto* dlg =
            dynamic_cast<TPassWordDlg*>(QApplication::activeModalWidget());
        // A tick without a password dialog uses up no entry. A dialog that comes after the last
        // entry stays unanswered and holds up the test, so the queue must cover each dialog
        // expected.
        if (dlg == nullptr || entries_.empty()) return;
        const std::optional<std::string> entry = entries_.front();
        // Taken off before OK is pressed, so that a tick arriving during the click cannot use the
        // same entry twice.
        entries_.pop_front();
        if (!entry) {
          dlg->reject();
          return;
        }
        dlg->PasswordEdit()->setText(ToQString(*entry));
        QTest::mouseClick(dlg->OKBtn(), Qt::LeftButton);
      });
    }
    timer_->start(5);
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& b : services().boxes)
      texts.push_back(b.text);
    return texts;
  }

  // Must stay declared ahead of config_env_: members are built in declaration order, and the
  // constructor passes this folder's path to it.
  TempDir config_;
  ScopedEnv config_env_;
  std::unique_ptr<QMdiArea> area_;
  TEquationForm* form_ = nullptr;
  std::deque<std::optional<std::string>> entries_;
  QTimer* timer_ = nullptr;
};

TEST_F(EquationFormTest, UpperPaneShowsTheTextAndEditsShowInBoth) {
  SetText("x = 2\ny = x + 1\n");
  ASSERT_NE(form_->Splitter, nullptr);
  EXPECT_EQ(form_->Splitter->sizes().front(), 0);  // closed at creation
  form_->Splitter->setSizes({150, 300});
  QApplication::processEvents();
  EXPECT_EQ(FromQString(form_->Editor2->toPlainText()), Text());

  Select(form_->Editor2, 0, 0);
  QTest::keyClicks(form_->Editor2, "z = 3");
  QTest::keyClick(form_->Editor2, Qt::Key_Return);
  EXPECT_EQ(Text(), "z = 3\nx = 2\ny = x + 1\n");
  EXPECT_EQ(form_->Editor->toPlainText(), form_->Editor2->toPlainText());
  // "z = 3" and Return put six characters in front, so the old x now stands at 6 and the selection
  // 6..7 covers just it. The "w" typed below replaces it.
  Select(form_->Editor, 6, 7);
  // Each pane keeps its own caret.
  EXPECT_EQ(form_->Editor2->textCursor().position(), 6);
  EXPECT_TRUE(form_->Editor->textCursor().hasSelection());
  QTest::keyClicks(form_->Editor, "w");
  EXPECT_EQ(Text(), "z = 3\nw = 2\ny = x + 1\n");
  EXPECT_EQ(FromQString(form_->Editor2->toPlainText()), Text());
}

TEST_F(EquationFormTest, ProtectionAsksTwiceAndRefusesTyping) {
  SetText("a = 1\n");
  // A blank is refused (731), two entries that differ too (734).
  AnswerPasswords({"a b", "key1", "key2", "key1", "key1"});
  // Uses the five entries as 1 + 2 + 2: the blank is refused before a repeat is asked for,
  // key1/key2 differ, and key1/key1 is accepted.
  form_->ProtectItClick();
  EXPECT_TRUE(G().EquationsText.isReadOnly);
  EXPECT_EQ(G().EquationsText.Password, "key1");
  EXPECT_FALSE(G().DocumentSaved);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            GetMessageText(kErrPasswordCharacters),
                            GetMessageText(kErrPasswordsDiffer)}));
  EXPECT_TRUE(form_->Editor->isReadOnly());
  EXPECT_EQ(form_->Editor->palette().color(QPalette::Base),
            QColor(255, 245, 217));
  Select(form_->Editor, 0, 0);
  QTest::keyClicks(form_->Editor, "zz");
  QTest::keyClick(form_->Editor, Qt::Key_Delete);
  EXPECT_EQ(Text(), "a = 1\n");

  // A wrong password asks to enter it again (732); Yes, then the right one.
  services().boxes.clear();
  services().answers = {kResultYes};
  // Differs from the password in case only, so the comparison must be case-sensitive. Unprotecting
  // asks for one entry per try, not two.
  AnswerPasswords({"KEY1", "key1"});
  form_->ProtectItClick();
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{GetMessageText(kErrWrongPassword)}));
  EXPECT_FALSE(G().EquationsText.isReadOnly);
  // The refused keys left the caret at 0, so the letter lands in front of the "a".
  QTest::keyClicks(form_->Editor, "b");
  EXPECT_EQ(Text(), "ba = 1\n");
}

TEST_F(EquationFormTest, CancelOrNoLeavesProtectionAlone) {
  SetText("a = 1\n");
  G().EquationsText.isReadOnly = true;
  G().EquationsText.Password = "pw";
  // Carries the protection set directly in the model over to the panes.
  form_->LoadDocumentText();
  services().answers = {kResultNo};
  AnswerPasswords({"wrong"});
  form_->ProtectItClick();
  EXPECT_TRUE(G().EquationsText.isReadOnly);
  AnswerPasswords({std::nullopt});
  form_->ProtectItClick();
  EXPECT_TRUE(G().EquationsText.isReadOnly);
  EXPECT_TRUE(form_->Editor2->isReadOnly());
}

TEST_F(EquationFormTest, StatusBarClicks) {
  SetText("a = 1\n");
  const auto click = [this](int panel) {
    // The middle of panel `panel`: 1 + the widths and gaps before it.
    int x = 1;
    const QList<QLabel*> panels = form_->StatusBar->findChildren<QLabel*>();
    // With widths 100, 80 and 60, panel 2 is clicked at 1 + 101 + 81 + 30 = 213. The click goes to
    // the bar itself, not to a label, and the widths are read afresh for each click.
    for (int k = 0; k < panel; ++k) x += panels[k]->width() + 1;
    x += panels[panel]->width() / 2;
    QTest::mouseClick(form_->StatusBar, Qt::LeftButton, {}, QPoint(x, 5));
  };
  Globals& g = G();
  const bool wrap = g.FormatInfo.WordWrap;
  click(2);
  EXPECT_NE(g.FormatInfo.WordWrap, wrap);
  EXPECT_EQ(form_->Editor->lineWrapMode() == QTextEdit::WidgetWidth,
            g.FormatInfo.WordWrap);
  EXPECT_EQ(form_->PanelText(2).toStdString(),
            g.FormatInfo.WordWrap ? " Wrap: On" : " Wrap: Off");
  click(3);
  EXPECT_TRUE(form_->Editor->overwriteMode());
  EXPECT_EQ(form_->PanelText(3).toStdString(), " Overwrite");
  const bool warnings = g.WarningsEnabled;
  click(6);
  EXPECT_NE(g.WarningsEnabled, warnings);
  const bool check = g.FormatInfo.AutoCheckUnits;
  click(7);
  EXPECT_NE(g.FormatInfo.AutoCheckUnits, check);
  // Set by hand so that the next click can be seen to clear it: switching complex numbers makes
  // the compiled state out of date.
  g.CompiledOK = true;
  click(8);
  EXPECT_TRUE(g.MainBlock->doComplex);
  EXPECT_FALSE(g.CompiledOK);
  EXPECT_EQ(form_->PanelText(8).toStdString(), "Complex: On (i)");
  int unit_system = 0;
  form_->UnitSystemCommand = [&unit_system] { ++unit_system; };
  click(5);
  EXPECT_EQ(unit_system, 1);
  // Kept for last, because it turns the status display off and blanks the Line/Char panel.
  click(0);
  EXPECT_FALSE(form_->StatusOn);
  EXPECT_TRUE(form_->PanelText(1).isEmpty());
}

// The ten panels want 791 px at 96 dpi; the bar must not make that the
// window's least width, and Line/Char are filled before any move.
TEST_F(EquationFormTest, StatusBarShrinksWithTheWindow) {
  EXPECT_EQ(form_->PanelText(1).toStdString(), " Line: 1    Char: 1");
  EXPECT_LT(form_->minimumSizeHint().width(), 300);
  form_->SubWindow()->resize(360, 300);
  QApplication::processEvents();
  EXPECT_LE(form_->width(), 360);
  for (const QLabel* panel : form_->StatusBar->findChildren<QLabel*>())
    EXPECT_LE(panel->geometry().right(), form_->StatusBar->width());
  SetText("ab\ncd\n");
  QTextCursor c = form_->Editor->textCursor();
  c.setPosition(4);
  form_->Editor->setTextCursor(c);
  EXPECT_EQ(form_->PanelText(1).toStdString(), " Line: 2    Char: 2");
}

// In a window wide enough, every panel shows its whole text in the
// program's font ("Warnings: On", "Unit Chk: Auto" were cut).
TEST_F(EquationFormTest, StatusPanelsShowTheirWholeText) {
  form_->SubWindow()->resize(1300, 400);
  QApplication::processEvents();
  for (const QLabel* panel : form_->StatusBar->findChildren<QLabel*>()) {
    SCOPED_TRACE(panel->text().toStdString());
    // Measured inside the label's frame and margins, since its full width would overstate the room
    // for text.
    EXPECT_GE(panel->contentsRect().width(),
              panel->fontMetrics().horizontalAdvance(panel->text()));
  }
}

TEST_F(EquationFormTest, HighlightTakesTheChosenColourAndComesOff) {
  SetText("x = 2\ny = 3\n");
  std::vector<std::int32_t> offered;
  form_->ChooseColour = [&offered](std::int32_t initial) {
    offered.push_back(initial);
    return 0x00FF00;  // green
  };
  Select(form_->Editor, 6, 11);
  form_->HighlightSelection();
  ASSERT_EQ(offered.size(), 1u);
  // The low byte is red here: 0x00FFFF has red and green full and blue zero.
  EXPECT_EQ(offered[0], 0x00FFFF);  // the dialog starts with yellow
  EXPECT_EQ(G().EquationsText.Highlights,
            (std::vector<HighlightRun>{{6, 11, 0x00FF00}}));
  EXPECT_EQ(G().HighlightColor, 0x00FF00);
  EXPECT_FALSE(form_->Editor->textCursor().hasSelection());
  // The highlight is painted.
  QTextCursor c(form_->Editor->document());
  c.setPosition(8);
  // The colour is looked for in the layout's formats, where painting-only formats are kept, and
  // not in the document's character formats.
  const QTextLayout* layout = c.block().layout();
  bool painted = false;
  for (const QTextLayout::FormatRange& r : layout->formats())
    painted = painted || r.format.background().color() == QColor(0, 255, 0);
  EXPECT_TRUE(painted);

  Select(form_->Editor, 7, 9);
  // Taking 7..9 out of the run 6..11 leaves 6..7 and 9..11, and no colour is asked for.
  form_->HighlightSelection();  // a highlighted selection loses it
  EXPECT_EQ(offered.size(), 1u);
  EXPECT_EQ(G().EquationsText.Highlights,
            (std::vector<HighlightRun>{{6, 7, 0x00FF00}, {9, 11, 0x00FF00}}));
}

TEST_F(EquationFormTest, CopyLeavesAFinalLineEndOut) {
  SetText("a = 1\nb = 2\n");
  std::vector<std::string> recorded;
  G().MacroMemoAdd = [&recorded](const std::string& s) {
    recorded.push_back(s);
  };
  // Covers "a = 1" and its line end. The copy pulls the selection back to end at 5, and the macro
  // line names column 5, the last character copied.
  Select(form_->Editor, 0, 6);
  form_->CopySelection();
  // The hook refers to the local `recorded`, so it must be removed before the test returns.
  G().MacroMemoAdd = nullptr;
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a = 1"));
  EXPECT_EQ(form_->Editor->textCursor().selectionEnd(), 5);
  EXPECT_EQ(recorded, std::vector<std::string>{"COPY Equations L1 C1:L1 C5"});
  EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasHtml());
}

TEST_F(EquationFormTest, CommentsAndReplaceAllThroughTheWindow) {
  SetText("x = 1\nx = x^2\n");
  Select(form_->Editor, 0, 6);
  // The selection includes the line end, yet the closing brace goes in front of it. One Undo
  // removes both braces.
  form_->CommentInBraces();
  EXPECT_EQ(Text(), "{x = 1}\nx = x^2\n");
  EXPECT_EQ(form_->Editor->toPlainText().toStdString(), Text());
  form_->Undo();
  EXPECT_EQ(Text(), "x = 1\nx = x^2\n");

  ReplaceModel dialog;
  dialog.FindText = "x";
  // The replacement contains the text searched for, so text already replaced must not be searched
  // again; otherwise the x's would go on multiplying.
  dialog.ReplaceText = "xx";
  dialog.doAll = true;
  Select(form_->Editor, 0, 0);
  form_->SearchTarget()->Replace(dialog);
  EXPECT_EQ(Text(), "xx = 1\nxx = xx^2\n");
  EXPECT_EQ(FromQString(form_->Editor->toPlainText()), Text());
  EXPECT_TRUE(form_->Editor->document()->isModified());
}

TEST_F(EquationFormTest, LinksRunCommandsAndAskOnceForOthers) {
  SetText("\\\\KYV_SOLVE ftp://example.org\n");
  std::vector<LinkCommand> commands;
  std::vector<QUrl> opened;
  form_->RunCommand = [&commands](LinkCommand c) { commands.push_back(c); };
  form_->OpenUrl = [&opened](const QUrl& url) { opened.push_back(url); };
  form_->RichEditUrlClick(form_->Editor, "\\\\KYV_SOLVE");
  EXPECT_EQ(commands, std::vector<LinkCommand>{LinkCommand::Solve});
  // One Yes serves both clicks below, as the second opens the address without asking.
  services().answers = {kResultYes};
  form_->RichEditUrlClick(form_->Editor, "ftp://example.org");
  form_->RichEditUrlClick(form_->Editor, "ftp://example.org");
  EXPECT_EQ(services().boxes.size(), 1u);  // asked once for the document
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("ftp://example.org")));
}

TEST_F(EquationFormTest, ClosingOnlyHides) {
  ASSERT_TRUE(form_->IsVisible);
  form_->SubWindow()->close();
  EXPECT_FALSE(form_->IsVisible);
  EXPECT_FALSE(form_->SubWindow()->isVisible());
  // The subwindow stays in the area's list, hidden but not deleted, so form_ remains valid and
  // Show can bring it back.
  EXPECT_TRUE(area_->subWindowList().contains(form_->SubWindow()));
  form_->Show();
  EXPECT_TRUE(form_->SubWindow()->isVisible());
}

}  // namespace
}  // namespace kyv

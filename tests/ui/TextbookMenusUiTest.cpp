// TextbookMenusUiTest.cpp - File > Load Library and Load Textbook and the
// Help menu through the real main window: the items' states, what Load
// Library leaves alone, the textbook menu with its Select Problem dialog,
// the problem's Help item and its removal, and the Help items that need
// their files.
#include "DesktopFixture.h"
#include "ModalPoll.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "app/DocumentCommands.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TIndexDlg.h"
#include "library/ui/TAboutBox.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Drives the File and Help menus of the main window by triggering their actions, with file choices
// and message boxes answered by the scripted services. Item states are worked out when a menu is
// about to show, so each test sends that signal through OpenMenu before it reads or triggers an
// item. A modal dialog blocks inside trigger(), so its handler is registered with WhenModalOpens
// beforehand and leaves its findings in local variables that are checked afterwards. The document
// and the recording hook live in globals shared by the tests.
class TextbookMenusUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A fatal failure in a called function leaves only that function. The macro passes it on, so
    // SetUp stops here and the test body does not run without a window.
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
  }
  // The hook may hold a reference to a vector local to the test. It is cleared here because this
  // also runs after an ASSERT has left the test early.
  void TearDown() override { G().MacroMemoAdd = nullptr; }

  // Finds an action by its object name, not by its caption, and gives null when there is none.
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  // Sends only the signal that comes before a menu is shown. The handlers refresh the items, and
  // no popup appears that would have to be closed again.
  void OpenMenu(QMenu* menu) { emit menu->aboutToShow(); }
  // A saved document of `equations` at `file`, then a new one in its place.
  static void Document(const fs::path& file, const std::string& equations) {
    fs::create_directories(file.parent_path());
    G().EquationsText.Text = equations;
    ASSERT_TRUE(SaveDocument(file.string(), false, false, false));
    // Leaves a new document in place, so the file name found after a problem is opened cannot be
    // left over from this save.
    NewDocument();
  }
  std::vector<std::string> HelpCaptions() const {
    std::vector<std::string> captions;
    const QList<QAction*> actions = w_->HelpMenu()->actions();
    // Entries from HelpFixedItems() on are the ones added for a problem, so an empty result means
    // that the Help menu has only its fixed items.
    for (qsizetype i = w_->HelpFixedItems(); i < actions.size(); ++i)
      captions.push_back(actions[i]->text().toStdString());
    return captions;
  }
};

TEST_F(TextbookMenusUiTest, FileItemsOffWhenDistributableOrRecording) {
  // Recording turns off only the textbook item, while the distributable mode turns off both.
  const struct {
    const char* name;
    bool distributable, recording, library, textbook;
  } cases[] = {
      {"plain", false, false, true, true},
      {"recording", false, true, true, false},
      {"distributable", true, false, false, false},
  };
  ASSERT_NE(Item("LoadLibrary1"), nullptr);
  ASSERT_NE(Item("LoadTextbook1"), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G().DistributableMode = c.distributable;
    // Any function in the hook counts as recording, so one that does nothing is enough.
    if (c.recording) G().MacroMemoAdd = [](const std::string&) {};
    OpenMenu(w_->FileMenu());
    EXPECT_EQ(Item("LoadLibrary1")->isEnabled(), c.library);
    EXPECT_EQ(Item("LoadTextbook1")->isEnabled(), c.textbook);
    // Both globals are put back inside the loop so that one case does not carry over into the
    // next.
    G().DistributableMode = false;
    G().MacroMemoAdd = nullptr;
  }
}

TEST_F(TextbookMenusUiTest, LoadLibraryKeepsTheEditorAndRecordsItsFiles) {
  const fs::path lib = Write(docs_.path(), "twice.LIB",
                             "FUNCTION Twice(x)\n  Twice := 2*x\nEND\n");
  QTextEdit* editor = w_->EquationsEditor();
  editor->setPlainText(QStringLiteral("y = Twice(3)\n"));
  QTextCursor cursor = editor->textCursor();
  // Positions 4 to 9 select the word "Twice" in "y = Twice(3)". A reload of the editor's text
  // would lose this selection even if the text came out the same.
  cursor.setPosition(4);
  cursor.setPosition(9, QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);
  // Comes after the text is set, so that a changed document at the end can only be the work of
  // Load Library.
  MarkSaved(StatusReason::DocumentWritten);
  std::vector<std::string> recorded;
  G().MacroMemoAdd = [&](const std::string& s) { recorded.push_back(s); };
  // The answer has to be in place before the trigger, because the item asks for its file at once.
  services_->chosen_files = {lib};
  OpenMenu(w_->FileMenu());
  Item("LoadLibrary1")->trigger();
  EXPECT_EQ(editor->toPlainText().toStdString(), "y = Twice(3)\n");
  EXPECT_EQ(editor->textCursor().selectionStart(), 4);
  EXPECT_EQ(editor->textCursor().selectionEnd(), 9);
  EXPECT_FALSE(DocumentChanged());
  // One line is expected, holding the command and the full path of the chosen file.
  EXPECT_EQ(recorded, std::vector<std::string>{"LoadLib " + lib.string()});
  EXPECT_TRUE(services_->boxes.empty());
}

// A line with ">" starts a chapter, which becomes a submenu, and one with ">>" starts an item in
// it. The lines below are problems: the caption, the document and, if there is one, the help page,
// each ended by "|". Here p1.kyv lies beside the book, p2.kyv is reached through "..\", and
// gone.kyv is never written.
constexpr const char* kBook =
    "Heat Transfer\n1\nChapter problems\nSecond header\nThird header\n-\n"
    ">Chapter 1\n"
    ">>Conduction\n"
    "P1-1 wall|p1.kyv|p1.htm|\n"
    ">>Convection\n"
    "P2-1 plate|..\\Examples\\p2.kyv|\n"
    "P2-2 fin|gone.kyv|\n"
    ">Chapter 2\n"
    "P3-1 pipe|p1.kyv|\n";

TEST_F(TextbookMenusUiTest, TextbookProblemsOpenWithTheirHelpItem) {
  const fs::path book_dir = docs_.path() / "book";
  Document(book_dir / "p1.kyv", "a = 1\n");
  // This file is put under the program's folder and not beside the book, so the path checked later
  // shows which folder "..\" was resolved against.
  Document(data_.path() / "Examples" / "p2.kyv", "b = 2\n");
  Write(book_dir, "p1.htm", "<p>wall</p>");
  services_->chosen_files = {Write(book_dir, "book.TXB", kBook)};
  OpenMenu(w_->FileMenu());
  Item("LoadTextbook1")->trigger();
  QMenu* book = w_->TextbookMenu();
  ASSERT_NE(book, nullptr);
  // The book has two chapters, and the first has two items, one for each ">>" line.
  ASSERT_EQ(book->actions().size(), 2);
  QMenu* chapter = book->actions()[0]->menu();
  ASSERT_NE(chapter, nullptr);
  ASSERT_EQ(chapter->actions().size(), 2);

  // One problem: chosen already, OK on, Help shown for its page.
  bool one_ok = false, help_shown = false;
  WhenModalOpens<TIndexDlg>([&](TIndexDlg& d) {
    one_ok = d.OkButton()->isEnabled() && d.List()->count() == 1;
    help_shown = d.HelpButton()->isVisible();
    d.OkButton()->click();
  });
  // Blocks until the handler's OK click has ended the dialog, so the flags are filled in when the
  // next line reads them.
  chapter->actions()[0]->trigger();
  EXPECT_TRUE(one_ok);
  EXPECT_TRUE(help_shown);
  EXPECT_EQ(fs::path(G().DocumentFileName), book_dir / "p1.kyv");
  // The entry with no caption in front of the problem's item is added and removed together with
  // it.
  EXPECT_EQ(HelpCaptions(), (std::vector<std::string>{"", "Help for P1-1 wall"}));

  // The second sub-item lists menu line 3; "..\" opens under the program.
  bool none_chosen = false;
  WhenModalOpens<TIndexDlg>([&](TIndexDlg& d) {
    none_chosen = d.List()->count() == 2 && !d.OkButton()->isEnabled();
    // With two problems listed nothing is chosen and OK is off, so a row has to be made current
    // before OK can be clicked.
    d.List()->setCurrentRow(0);
    d.OkButton()->click();
  });
  chapter->actions()[1]->trigger();
  EXPECT_TRUE(none_chosen);
  EXPECT_EQ(fs::path(G().DocumentFileName), data_.path() / "Examples" / "p2.kyv");
  // P2-1 names no help page, so opening it must also remove the item left by P1-1.
  EXPECT_TRUE(HelpCaptions().empty());

  // A missing problem: message 374, the document stays.
  WhenModalOpens<TIndexDlg>([&](TIndexDlg& d) {
    d.List()->setCurrentRow(1);
    d.OkButton()->click();
  });
  chapter->actions()[1]->trigger();
  EXPECT_EQ(fs::path(G().DocumentFileName), data_.path() / "Examples" / "p2.kyv");
  // Has to be an ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(services_->boxes.empty());
  EXPECT_EQ(services_->boxes.back().text,
            "File " + (book_dir / "gone.kyv").string() + " was not found.");

  // A document reset takes the problem's Help item away.
  WhenModalOpens<TIndexDlg>([&](TIndexDlg& d) { d.OkButton()->click(); });
  // P1-1 is the only problem in its list and is chosen already, so OK alone opens it and brings
  // back its two Help entries.
  chapter->actions()[0]->trigger();
  EXPECT_EQ(HelpCaptions().size(), 2u);
  ResetDocument();
  EXPECT_TRUE(HelpCaptions().empty());
}

TEST_F(TextbookMenusUiTest, HelpItemsNeedTheirFiles) {
  OpenMenu(w_->HelpMenu());
  EXPECT_FALSE(Item("NewFeatures1")->isEnabled());
  EXPECT_FALSE(Item("HelpforLibraryRoutines1")->isEnabled());
  EXPECT_FALSE(Item("KYVInstantUpdate1")->isEnabled());
  // This item is on although the test folder holds no manual. Its file is looked for only when the
  // item is triggered.
  EXPECT_TRUE(Item("KYVManualAcrobat1")->isEnabled());

  // Writing the file changes nothing by itself. The menu must be opened again before NewFeatures1
  // comes on.
  Write(data_.path(), "NewFeatures.htm", "<p>new</p>");
  OpenMenu(w_->HelpMenu());
  EXPECT_TRUE(Item("NewFeatures1")->isEnabled());

  // No manual in the program folder: message 256, the item goes off.
  Item("KYVManualAcrobat1")->trigger();
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_EQ(services_->boxes[0].text,
            (data_.path() / "KYV_MANUAL.PDF").string() + " was not found.");
  // The failed attempt is remembered, so opening the menu again does not turn the item back on.
  OpenMenu(w_->HelpMenu());
  EXPECT_FALSE(Item("KYVManualAcrobat1")->isEnabled());
}

// About shows the box over the main window, modal, and waits; Continue
// ends it and the box is gone.
TEST_F(TextbookMenusUiTest, AboutShowsTheBoxUntilContinue) {
  OpenMenu(w_->HelpMenu());
  ASSERT_TRUE(Item("AboutKYV1")->isEnabled());
  // Counts visible boxes only, so a box that is hidden but still a child of the window does not
  // count.
  const auto shown_boxes = [this] {
    int n = 0;
    for (TAboutBox* box : w_->findChildren<TAboutBox*>())
      n += box->isVisible() ? 1 : 0;
    return n;
  };
  bool seen = false;
  WhenModalOpens<TAboutBox>([&](TAboutBox& box) {
    // The handler returns false until the box is waiting and true once it has clicked. A click
    // before that point could come too early to end the wait.
    if (!box.Waiting()) return false;
    // Read before the click, since the click ends the box.
    seen = box.OKButton->isVisible();
    QTest::mouseClick(box.OKButton, Qt::LeftButton);
    return true;
  });
  Item("AboutKYV1")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(shown_boxes(), 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// StartupBoxUiTest.cpp - the start-up box in a real start: it stands
// while the user libraries load, offers Preferences on a first start,
// waits for a key, Continue or its time, and is followed by the textbook
// menu chooser.
#include "DesktopFixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/settings/PreferencesFile.h"
#include "library/LibraryLists.h"
#include "library/ui/TAboutBox.h"
#include "platform/FixedText.h"

#include <algorithm>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Long enough that only the test ends a wait it acts on.
constexpr std::uint32_t kLongWait = 30000;

// Starts the desktop program with its start-up box on and acts on that box from hooks called
// inside Start. on_startup_loading_ gets the box before the user libraries are read,
// on_startup_wait_ once it waits for input. Hooks and startup_wait_ms_ must therefore be set
// before Start, and what a hook sees is mostly kept in locals for checks after Start returns, when
// the box is gone. The textbook chooser tests further down build on the same fixture.
class StartupBoxUiTest : public DesktopTest {
 protected:
  StartupBoxUiTest() { startup_box_ = true; }
  // The cast is unchecked: it holds only for a box whose parent is the main window, as in a real
  // start.
  static MainWindow& WindowOf(TAboutBox& box) {
    return *static_cast<MainWindow*>(box.parentWidget());
  }
  // A hidden box is still among the top-level widgets, so false means that the box has been
  // destroyed, not just hidden.
  static bool AnyStartupBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TAboutBox*>(w) != nullptr) return true;
    return false;
  }
};

TEST_F(StartupBoxUiTest, FirstStartOffersPreferencesAndPOpensThem) {
  startup_wait_ms_ = kLongWait;
  std::vector<int> pages;
  bool both_shown = false;
  bool box_hidden_for_dialog = false;
  on_startup_wait_ = [&](TAboutBox& box) {
    both_shown = box.SETUPPRFButton->isVisible() && box.OKButton->isVisible();
    // Takes the place of the real Preferences dialog, so nothing modal opens. It notes the page
    // asked for and whether the box is out of sight at that moment.
    WindowOf(box).RunPreferences = [&](int page) {
      pages.push_back(page);
      box_hidden_for_dialog = !box.isVisible();
      return true;
    };
    // The key goes to the Continue button, not to the box, so the box has to act on keys that its
    // child receives.
    QTest::keyClick(box.OKButton, Qt::Key_P);
  };
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(both_shown);
  // The braces give a list of one element, 0: Preferences were opened exactly once, at page 0.
  EXPECT_EQ(pages, std::vector<int>{0});
  EXPECT_TRUE(box_hidden_for_dialog);
  EXPECT_FALSE(AnyStartupBox());
  EXPECT_TRUE(G().CanStoreFiles);
  EXPECT_FALSE(fs::exists(ConfigFolder() / "KYV.tmp"));
}

// The Preferences button's click does the same as "P".
TEST_F(StartupBoxUiTest, PreferencesButtonOpensThePreferences) {
  startup_wait_ms_ = kLongWait;
  std::vector<int> pages;
  on_startup_wait_ = [&](TAboutBox& box) {
    WindowOf(box).RunPreferences = [&](int page) {
      pages.push_back(page);
      // Answers false where the test above answers true; the start must still complete, with a
      // single call.
      return false;
    };
    QTest::mouseClick(box.SETUPPRFButton, Qt::LeftButton);
  };
  ASSERT_NE(Start({}), nullptr);
  EXPECT_EQ(pages, std::vector<int>{0});
}

// The first start serves to get a preferences file written; the second finds it and so leaves out
// the Preferences button.
TEST_F(StartupBoxUiTest, WithPreferencesOnlyContinueCentred) {
  ASSERT_NE(Start({"/mult"}), nullptr);
  StorePreferences(G().PreferencesFileName);
  ASSERT_TRUE(fs::exists(ConfigFolder() / "KYV.PRF"));
  programs_.clear();  // one program at a time: the shared area is one
  // Set only now: the first start has no hook to end its wait and would sit out the whole time.
  startup_wait_ms_ = kLongWait;
  // Begins as the opposite of what is expected, so a hook that never runs fails the test.
  bool preferences_shown = true;
  int left = -1;
  int width = 0;
  on_startup_wait_ = [&](TAboutBox& box) {
    preferences_shown = box.SETUPPRFButton->isVisible();
    left = box.OKButton->x();
    width = box.OKButton->width();
    QTest::mouseClick(box.OKButton, Qt::LeftButton);
  };
  ASSERT_NE(Start({"/mult"}), nullptr);
  EXPECT_FALSE(preferences_shown);
  // 588 is the width of the box. A button 88 wide would stand at (588 - 88) / 2 = 250; for an odd
  // difference the half pixel is dropped.
  EXPECT_EQ(left, (588 - width) / 2);
}

// Escape, C and Return end the wait when pressed alone; Ctrl with Return or Escape does not, nor
// does a letter without a meaning here.
TEST_F(StartupBoxUiTest, KeysThatEndTheWait) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool ends;
  } cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, true},
      {Qt::Key_C, Qt::NoModifier, true},
      {Qt::Key_Return, Qt::NoModifier, true},
      {Qt::Key_Return, Qt::ControlModifier, false},
      {Qt::Key_Escape, Qt::ControlModifier, false},
      {Qt::Key_X, Qt::NoModifier, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " " << c.modifiers);
    startup_wait_ms_ = kLongWait;
    bool ended = false;
    on_startup_wait_ = [&](TAboutBox& box) {
      QTest::keyClick(box.OKButton, c.key, c.modifiers);
      // Read straight after the key, before the Escape below can end the wait as well.
      ended = !box.Waiting();
      // Leave the wait either way.
      if (!ended) QTest::keyClick(&box, Qt::Key_Escape);
      EXPECT_FALSE(box.PreferencesOpened());
    };
    ASSERT_NE(Start({"/mult"}), nullptr);
    EXPECT_EQ(ended, c.ends);
    programs_.clear();
  }
}

TEST_F(StartupBoxUiTest, NoInputEndsTheWaitAndTheStartGoesOn) {
  const fs::path doc = Write(docs_.path(), "pump.txt", "a = 4\nb = a^2 + 1\n");
  // Short enough to run out by itself; the hook only looks and sends no input.
  startup_wait_ms_ = 20;
  bool waited = false;
  on_startup_wait_ = [&](TAboutBox& box) { waited = box.Waiting(); };
  DesktopProgram* p = Start({doc.string()});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(waited);
  EXPECT_FALSE(AnyStartupBox());
  EXPECT_TRUE(G().CompiledOK);
  // A window left disabled, or a modal box left active, would block the user after the wait.
  EXPECT_TRUE(p->window->isEnabled());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The box stands, "Loading files ... " shown, before the libraries load;
// Continue appears once they have.
TEST_F(StartupBoxUiTest, BoxShowsWhileTheUserLibrariesLoad) {
  Write(data_.path() / "USERLIB", "Pump.LIB",
        "FUNCTION PumpHead(x)\n  PumpHead := 2 * x\nEND\n");
  // The initial values match neither expected state (no box, 99 libraries), so a hook that is not
  // called shows up as a failure.
  struct Seen {
    bool box = false, loading = false, ok = true;
    std::size_t libraries = 99;
  } during_load, during_wait;
  auto look = [](TAboutBox& box, Seen& seen) {
    seen.box = box.isVisible();
    seen.loading = box.Loading->isVisible();
    seen.ok = box.OKButton->isVisible();
    seen.libraries = UserLibraries().LibraryFileList.size();
  };
  on_startup_loading_ = [&](TAboutBox& box) { look(box, during_load); };
  startup_wait_ms_ = kLongWait;
  QPoint box_centre;
  QPoint window_centre;
  bool on_top = false;
  on_startup_wait_ = [&](TAboutBox& box) {
    look(box, during_wait);
    // Both centres are taken here because the box no longer exists once Start has returned.
    box_centre = box.frameGeometry().center();
    window_centre = WindowOf(box).frameGeometry().center();
    on_top = box.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    EXPECT_EQ(box.size(), QSize(588, 343));
    EXPECT_EQ(box.HelpContext(), 83);
    QTest::keyClick(&box, Qt::Key_Escape);
  };
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(during_load.box);
  EXPECT_TRUE(during_load.loading);
  EXPECT_FALSE(during_load.ok);
  // The count goes from 0 here to 1 during the wait, for the one file in USERLIB, which shows that
  // the load lies between the two hooks.
  EXPECT_EQ(during_load.libraries, 0u);
  EXPECT_TRUE(during_wait.box);
  EXPECT_FALSE(during_wait.loading);
  EXPECT_TRUE(during_wait.ok);
  EXPECT_EQ(during_wait.libraries, 1u);
  EXPECT_TRUE(on_top);
  // Centres of odd sizes round apart by a pixel or two.
  EXPECT_LE((box_centre - window_centre).manhattanLength(), 4)
      << box_centre.x() << "," << box_centre.y() << " against "
      << window_centre.x() << "," << window_centre.y();
  EXPECT_FALSE(AnyStartupBox());
  EXPECT_TRUE(p->window->isEnabled());
}

// A macro file, /NOSPLASH or a hidden start shows no box and does not wait.
TEST_F(StartupBoxUiTest, StartsWithoutTheBox) {
  for (const char* arg : {"/NOSPLASH", "/HIDE"}) {
    SCOPED_TRACE(arg);
    startup_wait_ms_ = kLongWait;
    // Starts true, so the test passes only if the loading hook is called with a box that is not
    // visible.
    bool loading_shown = true;
    bool waited = false;
    on_startup_loading_ = [&](TAboutBox& box) {
      loading_shown = box.isVisible();
    };
    on_startup_wait_ = [&](TAboutBox&) { waited = true; };
    ASSERT_NE(Start({arg, "/mult"}), nullptr);
    EXPECT_FALSE(loading_shown);
    EXPECT_FALSE(waited);
    programs_.clear();
  }
}

// Puts two textbook files in folders of their own and replaces the chooser dialog by a function
// that records the names offered and returns answer_.
class TextbookChooserTest : public StartupBoxUiTest {
 protected:
  void SetUp() override {
    StartupBoxUiTest::SetUp();
    Write(data_.path() / "USERLIB" / "Heat", "Heat.TXB",
          "Heat Transfer\r\n1\r\n");
    Write(data_.path() / "USERLIB" / "Fluids", "Fluids.TXB",
          "Fluid Mechanics\r\n1\r\n");
    choose_textbook_ = [this](const std::vector<std::string>& names) {
      offered_ = names;
      return answer_;
    };
  }
  // Nothing can be stored: no library manager list this start.
  void NoConfigFolder() {
    // A plain file takes the place of the settings folder, so that folder cannot be created. Its
    // parent must exist first, and this must run before Start.
    fs::create_directories(ConfigFolder().parent_path());
    Write(ConfigFolder().parent_path(), "kyv", "a file, not a folder");
  }
  std::vector<std::string> offered_;
  // Index into the offered names; empty stands for Cancel. It is read when the chooser is called,
  // so a test may set it after SetUp.
  std::optional<std::size_t> answer_;
};

TEST_F(TextbookChooserTest, ChosenFileGivesTheMenu) {
  NoConfigFolder();
  answer_ = 1;
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(G().CanStoreFiles);
  // The expected names and caption are derived from this list, so the test does not depend on the
  // order in which the two files were found.
  const std::vector<fs::path>& files = UserLibraries().TextbookFileList;
  ASSERT_EQ(files.size(), 2u);
  ASSERT_EQ(offered_.size(), 2u);
  EXPECT_EQ(offered_[0], files[0].stem().string());
  EXPECT_EQ(offered_[1], files[1].stem().string());
  ASSERT_NE(p->window->TextbookMenu(), nullptr);
  const std::string caption =
      files[1].stem() == "Heat" ? "Heat Transfer" : "Fluid Mechanics";
  EXPECT_EQ(p->window->TextbookMenu()->title().toStdString(), caption);
  EXPECT_EQ(p->window->TextBookFileName(), files[1]);
  // The folder is looked up in upper case, the form in which the search list holds it.
  const std::vector<std::string>& folders = G().SearchFolders;
  EXPECT_NE(std::find(folders.begin(), folders.end(),
                      UpperAscii(files[1].parent_path().string())),
            folders.end());
}

TEST_F(TextbookChooserTest, CancelLeavesNoTextbookMenu) {
  NoConfigFolder();
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  // Shows that the chooser was really asked, so the missing menu comes from the empty answer.
  EXPECT_EQ(offered_.size(), 2u);
  EXPECT_EQ(p->window->TextbookMenu(), nullptr);
}

// With the library manager list in use the scan decides alone.
TEST_F(TextbookChooserTest, NoChooserWithTheLibraryManagerList) {
  // A valid choice, so a chooser called by mistake would be noticed.
  answer_ = 0;
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(offered_.empty());
  EXPECT_EQ(p->window->TextbookMenu(), nullptr);
}

// The dialog itself: the names, the last selected; a double-click is OK.
TEST_F(TextbookChooserTest, ChooserDialogSelectsTheLast) {
  TSelTXB dialog(nullptr, {"Heat", "Fluids"});
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Select .TXB file");
  ASSERT_EQ(dialog.TextbookList->count(), 2);
  EXPECT_EQ(dialog.TextbookList->item(1)->text().toStdString(), "Fluids");
  EXPECT_EQ(dialog.Choice(), std::optional<std::size_t>(1));
  dialog.TextbookList->setCurrentRow(0);
  // Emitting the signal by hand does not move the selection, hence the setCurrentRow before it.
  emit dialog.TextbookList->itemDoubleClicked(dialog.TextbookList->item(0));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Choice(), std::optional<std::size_t>(0));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

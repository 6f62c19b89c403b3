// DiagramKeysUiTest.cpp - the real Diagram window's arrow and Delete keys
// through the main window's key hook, Search > Find and Next, Locate from
// the Computational Flow window's hook, the figure palette's paste, and
// the undo copy that Group and Align take first.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramUndo.h"
#include "diagram/ui/TDiagPaletteDlg.h"
#include "diagram/ui/TDiagZoomDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "platform/Clock.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Sends real keys, clicks and menu actions to the Diagram window and checks which records moved,
// were selected or were removed. Time comes from a manual clock, so the pause rule for the arrow
// keys is tested without waiting. Records are put straight into the shared form state through the
// helpers, and questions to the user are answered from the scripted services or by polling for the
// modal dialog.
class DiagramKeysUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    auto clock = std::make_unique<ManualClock>();
    // The globals own the clock from the next line on; this pointer just lets the tests advance
    // it.
    clock_ = clock.get();
    G().clock = std::move(clock);
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    QApplication::processEvents();
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  // The form's list owns the box. The reference points at the heap record, so it stays valid when
  // more are added, until the box itself is deleted.
  static DiagramObjectRec& Box(SmallRect r, bool selected = true) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    o->theRect = r;
    o->Selected = selected;
    o->AspectRatio = 1.0L;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    return *DiagramFormState().ObjectList.Objects.back();
  }
  // A text item showing main-block variable `var_no` as an output.
  static DiagramTextRec& Output(std::int32_t var_no, std::int16_t top) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::outputvar;
    t->VarNo = var_no;
    t->theRect = {20, top, 80, static_cast<std::int16_t>(top + 15)};
    DiagramFormState().TextList.push_back(std::move(t));
    return *DiagramFormState().TextList.back();
  }
  void Key(int key) {
    // Sends a press and a release. The release matters, because the pause that decides the step is
    // counted from it.
    QTest::keyClick(Diagram()->Canvas()->viewport(), static_cast<Qt::Key>(key));
  }
  ManualClock* clock_ = nullptr;
};

TEST_F(DiagramKeysUiTest, ArrowsMoveFiveAfterAPauseAndOneForQuickTaps) {
  DiagramObjectRec& box = Box({100, 100, 150, 150});
  Diagram()->Canvas()->viewport()->setFocus();
  struct Step {
    std::uint32_t wait_ms;  // since the previous key's release
    int key;
    std::int32_t left, top;
  };
  // The waits lie on both sides of three seconds. Right moves 5 to 105, then 1 to 106; Down after
  // 2999 ms still moves 1, to 101; Left after 3001 ms moves 5 again, back to 101. Each row builds
  // on the place the one before it left.
  const Step steps[] = {
      {0, Qt::Key_Right, 105, 100},     // the first key: long since a release
      {100, Qt::Key_Right, 106, 100},   // a quick tap
      {2999, Qt::Key_Down, 106, 101},   // still within the pause
      {3001, Qt::Key_Left, 101, 101},   // after it
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.wait_ms);
    clock_->AdvanceMs(s.wait_ms);
    Key(s.key);
    EXPECT_EQ(box.theRect.Left, s.left);
    EXPECT_EQ(box.theRect.Top, s.top);
  }
  // Delete removes the selection, with the undo copy first.
  Key(Qt::Key_Delete);
  EXPECT_TRUE(DiagramFormState().ObjectList.Objects.empty());
  EXPECT_TRUE(HasBackup());
}

TEST_F(DiagramKeysUiTest, FindThenNextSelectTheItemsShowingTheVariable) {
  AddVariable(*G().MainBlock, "T");
  // The count after adding is the new variable's number. It has to be read before "P" is added,
  // which raises the count by one.
  const std::int32_t t = G().MainBlock->NVars;
  AddVariable(*G().MainBlock, "P");
  DiagramTextRec& first = Output(t, 10);
  DiagramTextRec& other = Output(G().MainBlock->NVars, 40);
  DiagramTextRec& second = Output(t, 70);
  // Queued before the menu item is triggered, as Find takes its answer while it runs. The
  // lower-case letter has to find "T".
  services_->text_answers.push_back(std::string("t"));
  w_->PrepareSearchMenu();
  ASSERT_TRUE(Item("Find1")->isEnabled());
  EXPECT_FALSE(Item("Next1")->isEnabled());
  Item("Find1")->trigger();
  ASSERT_FALSE(services_->text_queries.empty());
  EXPECT_EQ(services_->text_queries.back().caption, "Find Variables");
  EXPECT_TRUE(first.Selected);
  EXPECT_FALSE(second.Selected);
  // The menu's enabled states are worked out on this call, so it is repeated after Find to let
  // Next become available.
  w_->PrepareSearchMenu();
  ASSERT_TRUE(Item("Next1")->isEnabled());
  Item("Next1")->trigger();
  EXPECT_FALSE(first.Selected);
  // This item stands between the two matches but shows "P", so Next has to pass over it.
  EXPECT_FALSE(other.Selected);
  EXPECT_TRUE(second.Selected);

  // An unknown name: nothing listed, the status bar says so.
  services_->text_answers.push_back(std::string("nosuch"));
  Item("Find1")->trigger();
  EXPECT_TRUE(DiagramFormState().FindList.Items.empty());
  EXPECT_TRUE(Diagram()->StatusBar()->currentMessage().contains(
      QStringLiteral("NOSUCH"), Qt::CaseInsensitive));

  // Locate from the Computational Flow window names the variable.
  const std::size_t asked = services_->text_queries.size();
  ASSERT_TRUE(Diagram()->FindVariable(std::string("T")));
  EXPECT_EQ(services_->text_queries.size(), asked);
  // The selection was on the second match before the failed search; a new search begins again at
  // the first.
  EXPECT_TRUE(first.Selected);
}

TEST_F(DiagramKeysUiTest, GroupAndAlignTakeTheUndoCopyFirst) {
  Box({10, 10, 20, 20});
  Box({40, 10, 50, 20});
  // Drops what is there already, so that the backup found after the click must come from that
  // click. The same is done before ungrouping.
  DisposeBackup();
  Diagram()->GroupBtnClick();
  EXPECT_TRUE(HasBackup());
  DisposeBackup();
  Diagram()->UnGroupBtnClick();
  EXPECT_TRUE(HasBackup());
}

// A double click on empty space of the main window opens Change Window
// Size; 200 % doubles the box's width and height (10 -> 20 pixels).
TEST_F(DiagramKeysUiTest, DoubleClickOnEmptySpaceResizesTheWindow) {
  DiagramObjectRec& box = Box({10, 10, 20, 20}, /*selected=*/false);
  bool seen = false;
  // The dialog runs inside the double click below, so this has to act from the event loop. It
  // tries again every 10 ms until the dialog is up, and its click on OK lets the double click
  // return. The captured locals are still alive, as the test is waiting in that call.
  std::function<void()> poll = [&] {
    auto* d = dynamic_cast<TDiagZoomDlg*>(QApplication::activeModalWidget());
    if (d == nullptr) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Change Window Size"));
    EXPECT_TRUE(d->Choice[5]->isChecked());  // fit to window
    d->Choice[4]->setChecked(true);          // 200%
    EXPECT_EQ(d->ScaleFactor(), 200);
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
  };
  QTimer::singleShot(0, poll);
  // The point is well away from the box, which ends at (20, 20), so the click lands on empty
  // space.
  QTest::mouseDClick(Diagram()->Canvas()->viewport(), Qt::LeftButton, {},
                     QPoint(300, 200));
  ASSERT_TRUE(seen);
  EXPECT_EQ(box.theRect.Right - box.theRect.Left, 20);
  EXPECT_EQ(box.theRect.Bottom - box.theRect.Top, 20);
}

// An item found in a hot area's window brings that window up in
// development mode.
TEST_F(DiagramKeysUiTest, FindShowsAChildWindowInDevelopmentMode) {
  // The hot area owns its child window's record, and the number 1 ties the text item below to that
  // window.
  auto a = std::make_unique<HotAreaRec>();
  a->Name = "pump";
  a->Enabled = true;
  a->theRect = {50, 50, 150, 120};
  a->theForm = std::make_unique<DiagramWindowRec>();
  a->theForm->DiagramWindowNo = 1;
  a->theForm->ToolBar.Visible = false;  // run mode
  DiagramFormState().HotAreaList.push_back(std::move(a));
  AddVariable(*G().MainBlock, "T");
  DiagramTextRec& inside = Output(G().MainBlock->NVars, 10);
  inside.WindowNo = 1;
  ASSERT_TRUE(Diagram()->FindVariable(std::string("T")));
  QApplication::processEvents();
  THotAreaForm* child = Diagram()->ChildWindow(1);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->isVisible());
  // It was false above, so the find itself switched the child window from run mode to development
  // mode.
  EXPECT_TRUE(DiagramWindowOf(1).ToolBar.Visible);
  EXPECT_TRUE(inside.Selected);
}

// Adds a palette folder on disk: a good picture, a damaged one, one with the extension ".JPEG",
// and a sub-folder with one more picture. The window's palette search is pointed at the temporary
// folder, so the results do not depend on what is installed.
class DiagramPaletteUiTest : public DiagramKeysUiTest {
 protected:
  void SetUp() override {
    DiagramKeysUiTest::SetUp();
    const fs::path palette = dir_.path() / "palette";  // any case
    fs::create_directories(palette / "pumps");
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((palette / "b.png").string())));
    ASSERT_TRUE(red.save(QString::fromStdString((palette / "pumps" / "A.png").string())));
    ASSERT_TRUE(red.save(QString::fromStdString((palette / "c.JPEG").string()), "JPEG"));
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a dialog reads it.
    std::ofstream(palette / "d.png") << "not a picture";
    Diagram()->PaletteRoots = [this] { return std::vector<fs::path>{dir_.path()}; };
  }
  TempDir dir_;
};

TEST_F(DiagramPaletteUiTest, MissingFolderOffersNothingToPaste) {
  TDiagPaletteDlg dialog(nullptr, {dir_.path() / "none"});
  // The folder box keeps one entry even when the folder does not exist.
  EXPECT_EQ(dialog.FolderBox->count(), 1);
  EXPECT_TRUE(dialog.PaletteList().empty());
  EXPECT_FALSE(dialog.OKBtn->isEnabled());
  EXPECT_TRUE(dialog.PictureScroll->isHidden());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Figure from Palette"));
}

TEST_F(DiagramPaletteUiTest, FoldersFilesAndADamagedFile) {
  TDiagPaletteDlg dialog(nullptr, {dir_.path()});
  // The palette folder itself and its one sub-folder.
  ASSERT_EQ(dialog.FolderBox->count(), 2);
  EXPECT_EQ(dialog.FolderBox->itemText(1), QStringLiteral("..\\pumps"));
  // The palette folder's files, then its sub-folder's; no ".JPEG".
  ASSERT_EQ(dialog.PaletteList().size(), 3u);
  EXPECT_EQ(dialog.PaletteList()[0].filename(), "b.png");
  EXPECT_EQ(dialog.PaletteList()[1].filename(), "d.png");
  EXPECT_EQ(dialog.PaletteList()[2].filename(), "A.png");
  EXPECT_TRUE(dialog.OKBtn->isEnabled());
  // Position 1 is "d.png", the file that holds plain text. It stays in the list, but cannot be
  // chosen.
  dialog.PictureScroll->setValue(1);
  EXPECT_FALSE(dialog.OKBtn->isEnabled());  // damaged: the placeholder
  EXPECT_TRUE(dialog.ChosenPicture().bytes.empty());
  EXPECT_FALSE(dialog.PaletteItem->text().isEmpty());
  dialog.FolderBox->setCurrentIndex(1);
  // With the sub-folder chosen, the list shrinks from three files to "A.png", which is 30 pixels
  // wide.
  dialog.FormActivate();
  ASSERT_EQ(dialog.PaletteList().size(), 1u);
  EXPECT_EQ(dialog.ChosenPicture().width, 30);
}

TEST_F(DiagramPaletteUiTest, PasteAddsThePictureAndLeavesTheClipboard) {
  // Put there first, so that a paste going through the clipboard would be noticed at the end.
  services_->SetClipboardText("kept");
  auto* button = Diagram()->ToolBar()->findChild<QToolButton*>(
      QStringLiteral("PaletteButton"));
  ASSERT_NE(button, nullptr);
  bool seen = false;
  std::function<void()> poll = [&] {
    auto* d = dynamic_cast<TDiagPaletteDlg*>(QApplication::activeModalWidget());
    if (d == nullptr) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
  };
  // Started before the click, because the click does not return while the dialog is open.
  QTimer::singleShot(0, poll);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_TRUE(seen);
  const auto& objects = DiagramFormState().ObjectList.Objects;
  ASSERT_EQ(objects.size(), 1u);
  const DiagramObjectRec& o = *objects[0];
  EXPECT_EQ(o.ObjectType, PlotObjecttype::PMeta);
  // The first file, "b.png", is 30 x 20 and is placed at (20, 20), so it ends at (50, 40).
  EXPECT_EQ(o.theRect, (SmallRect{20, 20, 50, 40}));  // small: its own size
  EXPECT_TRUE(o.Selected);
  EXPECT_FALSE(o.aMeta.empty());
  EXPECT_EQ(services_->ClipboardText(), "kept");
  EXPECT_TRUE(services_->clipboard_formats.empty());
  EXPECT_TRUE(HasBackup());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

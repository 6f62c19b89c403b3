// CommandRoutingTest.cpp - the main window's Edit, Search and Windows menus,
// its tool bar, idle pass and message hook, driven through the real
// widgets: windows of kinds that are not built yet stand in as small test
// windows answering the same interface.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/ui/THelpBrowser.h"
#include "platform/ScriptedServices.h"
#include "platform/SourceData.h"

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// A table, plot or diagram window as the routing sees it.
class FakeForm : public DocumentWindow {
 public:
  FakeForm(QMdiArea* area, int tag, std::vector<std::string> tabs)
      : DocumentWindow(area, tag, QStringLiteral("Fake")),
        tabs_(std::move(tabs)) {
    setFocusPolicy(Qt::StrongFocus);
  }
  void FillSnapshot(CommandSnapshot& s, bool front) const override {
    if (Tag() == kWinPlot) {
      s.PlotTabs = tabs_;
    } else if (Tag() == kWinParametric) {
      s.Tables[kTableParametric] = {true, tabs_};
    }
    if (front) s.Grid = grid;
  }
  void DoEditCommand(EditCommand command) override {
    commands.push_back(command);
  }
  void SelectTab(int index) override { selected_tab = index; }
  void ToggleToolBar() override { ++toggles; }

  GridSelectionRec grid;
  std::vector<EditCommand> commands;
  int selected_tab = -1;
  int toggles = 0;

 private:
  std::vector<std::string> tabs_;
};

// A focused selection of a table of 5 columns and 10 rows.
GridSelectionRec Grid(int left, int top, int right, int bottom) {
  GridSelectionRec g;
  g.Left = left;
  g.Top = top;
  g.Right = right;
  g.Bottom = bottom;
  g.ColCount = 6;
  g.RowCount = 11;
  g.Focused = true;
  return g;
}

// Counts the keys it receives.
class KeyRecorder : public QLineEdit {
 public:
  std::vector<int> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    keys.push_back(e->key());
    QLineEdit::keyPressEvent(e);
  }
};

class CommandRoutingTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }
  void TearDown() override { G().MacroMemoAdd = nullptr; }

  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  static std::string Caption(const QAction* a) {
    return a->property("kyvCaption").toString().toStdString();
  }
  static QKeySequence Keys(const QAction* a) {
    return a->property("kyvKeys").value<QKeySequence>();
  }
  FakeForm* AddFake(int tag, std::vector<std::string> tabs) {
    auto* form = new FakeForm(w_->MdiArea(), tag, std::move(tabs));
    w_->WindowSlots().Fill(tag, form);
    form->Show();
    form->BringToFront();
    return form;
  }
  void Activate() {
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
  }
  void SelectInEditor(int from, int to) {
    QTextCursor c = w_->EquationsEditor()->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    w_->EquationsEditor()->setTextCursor(c);
  }

  std::vector<std::string> recorded_;
};

TEST_F(CommandRoutingTest, EditMenuFollowsTheEquationsSelection) {
  w_->SetEquationsText("a = 4\nb = a + 1\n");
  w_->OnShowEquations();
  SelectInEditor(0, 0);
  w_->PrepareEditMenu();
  EXPECT_FALSE(Item("Cut1")->isEnabled());
  EXPECT_FALSE(Item("Copy1")->isEnabled());
  EXPECT_TRUE(Item("SelectAll1")->isEnabled());
  EXPECT_EQ(Caption(Item("SelectAll1")), "&Select All");
  SelectInEditor(0, 5);
  w_->PrepareEditMenu();
  EXPECT_TRUE(Item("Cut1")->isEnabled());
  EXPECT_TRUE(Item("Copy1")->isEnabled());
  EXPECT_FALSE(Item("CopyWHeaders")->isEnabled());
  // Delete works on the front window's selection.
  Item("Clear1")->trigger();
  EXPECT_EQ(w_->EquationsEditor()->toPlainText(),
            QStringLiteral("\nb = a + 1\n"));
  w_->PrepareEditMenu();
  EXPECT_TRUE(Item("Undo1")->isEnabled());
  Item("Undo1")->trigger();
  EXPECT_EQ(w_->EquationsEditor()->toPlainText(),
            QStringLiteral("a = 4\nb = a + 1\n"));
}

TEST_F(CommandRoutingTest, TableSelectionAndShortcutRunTheOpeningFirst) {
  FakeForm* table = AddFake(kWinParametric, {"T1"});
  table->grid = Grid(1, 1, 5, 3);
  w_->PrepareEditMenu();
  EXPECT_EQ(Caption(Item("Clear1")), "&Delete Rows");
  EXPECT_TRUE(Item("Clear1")->isEnabled());
  EXPECT_EQ(Caption(Item("Copy1")), "&Copy Table");

  // A shortcut opens the menu first: a cell edited with text in it keeps
  // Ctrl+X for its editor, and the table's Cut never runs.
  Activate();
  table->setFocus();
  table->grid = Grid(2, 2, 2, 2);
  table->grid.Editing = true;
  table->grid.CellText = "12";
  QTest::keyClick(table, Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(table->commands.empty());
  EXPECT_FALSE(Item("Cut1")->isEnabled());
  table->grid.Editing = false;
  QTest::keyClick(table, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(table->commands, std::vector<EditCommand>{EditCommand::Cut});
  // The tool-bar buttons took the table's states.
  EXPECT_TRUE(Item("Cutbutton1")->isEnabled());
}

TEST_F(CommandRoutingTest, ParametricTabsInTheWindowsMenu) {
  FakeForm* table = AddFake(kWinParametric, {"T1", "T2", "T3"});
  w_->PrepareWindowsMenu();
  QMenu* sub = Item("ParametricTable1")->menu();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->actions().size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Keys(sub->actions()[i]),
              QKeySequence(QKeyCombination(Qt::ControlModifier,
                                           static_cast<Qt::Key>(Qt::Key_1 + i))));
  EXPECT_TRUE(Keys(Item("ParametricTable1")).isEmpty());
  Activate();
  table->setFocus();
  QTest::keyClick(table, Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(table->selected_tab, 1);
  EXPECT_EQ(recorded_, std::vector<std::string>{"ShowWindow Parametric 'T2'"});

  // One table: the item itself carries Ctrl+1 and opens the window.
  FakeForm* single = AddFake(kWinParametric, {"T1"});
  (void)single;
  w_->PrepareWindowsMenu();
  EXPECT_EQ(Item("ParametricTable1")->menu(), nullptr);
  EXPECT_EQ(Keys(Item("ParametricTable1")), QKeySequence(Qt::CTRL | Qt::Key_1));
  recorded_.clear();
  Item("ParametricTable1")->trigger();
  EXPECT_EQ(recorded_, std::vector<std::string>{"ShowWindow Parametric 'T1'"});
}

TEST_F(CommandRoutingTest, TwelvePlotsThumbnailsAndThePlotButton) {
  std::vector<std::string> tabs;
  for (int i = 1; i <= 12; ++i) tabs.push_back("Plot " + std::to_string(i));
  FakeForm* plot = AddFake(kWinPlot, tabs);
  DocumentWindow* thumbnails = nullptr;
  w_->RegisterWindowMaker(kWinPlotThumbnails, [&thumbnails](QMdiArea* area) {
    thumbnails = new DocumentWindow(area, kWinPlotThumbnails,
                                    QStringLiteral("Display of All Plots"));
    return thumbnails;
  });
  w_->PrepareWindowsMenu();
  QMenu* sub = Item("PlotWindows1")->menu();
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->actions().size(), 13);
  EXPECT_EQ(Caption(sub->actions()[0]), "Plot Thumbnails");
  EXPECT_EQ(Keys(sub->actions()[0]), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
  EXPECT_EQ(Keys(sub->actions()[9]), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_9));
  EXPECT_TRUE(Keys(sub->actions()[10]).isEmpty());
  sub->actions()[2]->trigger();  // "Plot 2"
  EXPECT_EQ(plot->selected_tab, 1);
  EXPECT_EQ(recorded_, std::vector<std::string>{"ShowWindow Plot 2"});

  // Ctrl-click on the Plot Window button: the thumbnails.
  w_->Idle();
  QAction* button = Item("PlotWindowButton");
  ASSERT_TRUE(button->isEnabled());
  QWidget* widget = w_->Speedbar()->widgetForAction(button);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_NE(thumbnails, nullptr);
  EXPECT_TRUE(thumbnails->IsVisible);
  // A plain click with the Plot window in front switches its tool bar.
  plot->BringToFront();
  QTest::mouseClick(widget, Qt::LeftButton);
  EXPECT_EQ(plot->toggles, 1);
}

TEST_F(CommandRoutingTest, GuardedButtonsStopARunningCalculation) {
  w_->SetEquationsText("a = 1\n");
  G().DocumentSaved = false;
  G().DocumentFileName = (docs_.path() / "a.KYV").string();
  G().CalcBusy = true;
  for (const char* name : {"SaveButton1", "OpenButton", "SolveButton1",
                           "CheckButton1", "Cutbutton1"}) {
    SCOPED_TRACE(name);
    ClearError(G());
    Item(name)->setEnabled(true);
    Item(name)->trigger();
    EXPECT_TRUE(IsError(G(), kErrUserStop));
  }
  G().CalcBusy = false;
  EXPECT_FALSE(std::filesystem::exists(docs_.path() / "a.KYV"));
  EXPECT_TRUE(services_->file_dialogs.empty());
}

TEST_F(CommandRoutingTest, IdlePassImagesSaveAndHiddenToolBar) {
  w_->OnShowEquations();
  G().UnitInfo.Units = Eng;
  G().DocumentSaved = false;
  w_->Idle();
  EXPECT_EQ(Item("UnitSystemButton1")->property("kyvImage").toInt(), 10);
  EXPECT_TRUE(Item("SaveButton1")->isEnabled());
  G().UnitInfo.Units = SI;
  G().DocumentSaved = true;
  w_->Idle();
  EXPECT_EQ(Item("UnitSystemButton1")->property("kyvImage").toInt(), 9);
  EXPECT_FALSE(Item("SaveButton1")->isEnabled());

  // Hidden tool bar: nothing changes.
  G().FormatInfo.HideSpeedbar = true;
  G().DocumentSaved = false;
  G().CalcDone = true;
  const bool solution = Item("Solution1")->isEnabled();
  w_->Idle();
  EXPECT_FALSE(Item("SaveButton1")->isEnabled());
  EXPECT_EQ(Item("Solution1")->isEnabled(), solution);
  G().FormatInfo.HideSpeedbar = false;
}

TEST_F(CommandRoutingTest, ValueHintAfterSolve) {
  w_->SetEquationsText("x = 2.5 [m]\ny = (x+1)*2\n");
  w_->OnShowEquations();
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  const int at = w_->EquationsEditor()->toPlainText().indexOf("(x+");
  SelectInEditor(at, at + 3);
  w_->OnShowEquations();
  w_->Idle();
  EXPECT_EQ(w_->EquationsEditor()->toolTip(), QStringLiteral("x=2.5 m"));
}

// A window key does what its Windows menu item does, whatever window is in
// front: with the Formatted Equations window in front F11 and Ctrl+U bring
// the Residuals and Solution windows; after New nothing is solved, so both
// items are off and their keys do nothing.
TEST_F(CommandRoutingTest, WindowKeysFollowTheirItemsInEveryWindow) {
  w_->SetEquationsText("x = 2.5\ny = (x+1)*2\n");
  w_->OnShowEquations();
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  Activate();
  const auto press = [this](Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : w_, key, mods);
  };
  const struct {
    const char* item;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int kind;
  } keys[] = {{"Residuals1", Qt::Key_F11, Qt::NoModifier, kWinResiduals},
              {"Solution1", Qt::Key_U, Qt::ControlModifier, kWinSolution}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.item);
    press(Qt::Key_F10, Qt::NoModifier);
    ASSERT_NE(w_->FrontWindow(), nullptr);
    ASSERT_EQ(w_->FrontWindow()->Tag(), kWinFormatted);
    w_->PrepareWindowsMenu();
    EXPECT_TRUE(Item(k.item)->isEnabled());
    press(k.key, k.mods);
    ASSERT_NE(w_->FrontWindow(), nullptr);
    EXPECT_EQ(w_->FrontWindow()->Tag(), k.kind);
  }

  services_->answers = {kResultNo};  // the typed document goes
  w_->OnNew();
  for (const auto& k : keys) {
    SCOPED_TRACE(k.item);
    w_->PrepareWindowsMenu();
    EXPECT_FALSE(Item(k.item)->isEnabled());
    press(k.key, k.mods);
    DocumentWindow* form = w_->WindowSlots().At(k.kind);
    EXPECT_TRUE(form == nullptr || !form->IsVisible);
  }
}

TEST_F(CommandRoutingTest, HighlightButton) {
  w_->SetEquationsText("a = 4\nb = a + 1\n");
  w_->OnShowEquations();
  G().HighlightColor = 0x00FF00;
  SelectInEditor(0, 5);
  w_->Idle();
  QWidget* button =
      w_->Speedbar()->widgetForAction(Item("doHiliteBtn"));
  // Right button, Cancel in the colour dialog: no change.
  int asked = 0;
  w_->ChooseColour = [&asked](std::int32_t) -> std::optional<std::int32_t> {
    ++asked;
    return std::nullopt;
  };
  QTest::mousePress(button, Qt::RightButton);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(G().EquationsText.Highlights.empty());
  EXPECT_EQ(G().HighlightColor, 0x00FF00);
  // Left button: the selection takes the colour.
  QTest::mousePress(button, Qt::LeftButton);
  ASSERT_EQ(G().EquationsText.Highlights.size(), 1u);
  EXPECT_EQ(G().EquationsText.Highlights[0], (HighlightRun{0, 5, 0x00FF00}));
  // Inside the highlight the button shows picture 30 and removes it,
  // keeping the user's colour.
  SelectInEditor(1, 3);
  w_->Idle();
  EXPECT_EQ(Item("doHiliteBtn")->property("kyvImage").toInt(), 30);
  QTest::mousePress(button, Qt::LeftButton);
  EXPECT_EQ(G().EquationsText.Highlights,
            (std::vector<HighlightRun>{{0, 1, 0x00FF00}, {3, 5, 0x00FF00}}));
  EXPECT_EQ(G().HighlightColor, 0x00FF00);
  // Typing before the highlight moves it.
  QTextCursor c = w_->EquationsEditor()->textCursor();
  c.setPosition(0);
  c.insertText(QStringLiteral("zz"));
  EXPECT_EQ(G().EquationsText.Highlights[0], (HighlightRun{2, 3, 0x00FF00}));
}

TEST_F(CommandRoutingTest, SearchMenuReplaceNextAndBookmarks) {
  w_->SetEquationsText("a = 4\nb = a + 1\nc = b\n");
  w_->OnShowEquations();
  G().BookmarkList = {
      {"pump", 1, -1, false}, {"Boiler", 2, -1, false}, {"air", 3, -1, false}};
  w_->ReplaceState().FindText.clear();
  w_->PrepareSearchMenu();
  EXPECT_TRUE(Item("Find1")->isEnabled());
  EXPECT_TRUE(Item("Replace1")->isEnabled());
  EXPECT_TRUE(Item("Next1")->isEnabled());  // asks for the text
  const QList<QAction*> items = w_->SearchMenu()->actions();
  ASSERT_EQ(items.size(), 3 + 1 + 3);
  EXPECT_EQ(items[4]->text(), QStringLiteral("Boiler"));
  EXPECT_EQ(items[5]->text(), QStringLiteral("air"));
  EXPECT_EQ(items[6]->text(), QStringLiteral("pump"));
  EXPECT_EQ(G().BookmarkList[0].Caption, "pump");  // kept by line
  items[4]->trigger();
  EXPECT_EQ(w_->EquationsEditor()->textCursor().blockNumber(), 1);

  // Replace, then Next repeats it on the next occurrence.
  SelectInEditor(0, 1);  // "a"
  w_->OnReplace();
  EXPECT_EQ(w_->ReplaceState().FindText, "a");
  w_->ReplaceState().ReplaceText = "q";
  w_->PrepareSearchMenu();
  EXPECT_TRUE(Item("Next1")->isEnabled());
  w_->OnFindNext();
  EXPECT_EQ(w_->EquationsEditor()->toPlainText(),
            QStringLiteral("a = 4\nb = q + 1\nc = b\n"));
  w_->ReplaceDialog()->close();

  // The Solution window has no search.
  w_->OnShowSolution();
  w_->PrepareSearchMenu();
  EXPECT_FALSE(Item("Replace1")->isEnabled());
  EXPECT_EQ(w_->SearchMenu()->actions().size(), 3);
}

TEST_F(CommandRoutingTest, WarningsAndCascade) {
  w_->PrepareWindowsMenu();
  EXPECT_FALSE(Item("Warnings1")->isEnabled());
  EXPECT_TRUE(Item("DiagramWindow1")->isEnabled());   // registered
  EXPECT_TRUE(Item("ReportWindow1")->isEnabled());    // registered
  EXPECT_TRUE(Item("Calculator1")->isEnabled());     // registered
  EXPECT_EQ(Keys(Item("DiagramWindow1")), QKeySequence(Qt::CTRL | Qt::Key_D));
  G().WarningList = {"a warning"};
  w_->PrepareWindowsMenu();
  EXPECT_TRUE(Item("Warnings1")->isEnabled());

  // A window ending within 48 pixels of the right edge is cut there.
  w_->OnShowEquations();
  DocumentWindow* equations = w_->WindowSlots().At(kSlotEquations);
  const QSize area = w_->MdiArea()->viewport()->size();
  equations->SubWindow()->resize(area.width() - 10, 200);
  w_->OnCascade();
  const QRect g = equations->SubWindow()->geometry();
  const int frame = w_->height() - area.height();
  EXPECT_EQ(equations->width(), area.width() - g.x() - frame);
}

TEST_F(CommandRoutingTest, HookStopKeyAndKeypadDecimal) {
  KeyRecorder field;
  field.show();
  field.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
  field.setFocus();
  QTest::keyClick(&field, Qt::Key_Escape);
  EXPECT_EQ(field.keys, std::vector<int>{Qt::Key_Escape});
  EXPECT_FALSE(HasError(G()));
  G().CalcBusy = true;
  QTest::keyClick(&field, Qt::Key_Escape);
  G().CalcBusy = false;
  EXPECT_EQ(field.keys.size(), 1u);  // swallowed
  EXPECT_TRUE(IsError(G(), kErrUserStop));
  ClearError(G());

  G().DecimalSeparator = '.';
  QTest::keyClick(&field, Qt::Key_Period, Qt::KeypadModifier, 0);
  G().DecimalSeparator = ',';
  QTest::keyClick(&field, Qt::Key_Period, Qt::KeypadModifier, 0);
  G().DecimalSeparator = '.';
  EXPECT_EQ(field.text(), QStringLiteral(".,"));
}

// The Help menu and F1: Help Index (Ctrl+Alt+H) opens the contents, F1
// the page of the window in front; the viewer lists the pages and narrows
// the list to those holding the words searched for.
TEST_F(CommandRoutingTest, HelpMenuF1AndTheSearchableViewer) {
  std::filesystem::copy(std::filesystem::path(SourceDataFolder()) / "help",
                        data_.path() / "help");
  QAction* index = w_->findChild<QAction*>(QStringLiteral("HelpIndex1"));
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->text().startsWith(QStringLiteral("Help &Index")));
  index->trigger();
  ASSERT_EQ(services_->help_pages.size(), 1u);
  EXPECT_EQ(services_->help_pages[0].page.filename(), "index.html");
  w_->OnShowSolution();
  w_->HelpKeyPressed();
  ASSERT_EQ(services_->help_pages.size(), 2u);
  EXPECT_EQ(services_->help_pages[1].page.filename(), "solution-window.html");
  w_->OnShowEquations();
  QTest::keyClick(w_->EquationsEditor(), Qt::Key_F1);
  ASSERT_EQ(services_->help_pages.size(), 3u);
  EXPECT_EQ(services_->help_pages[2].page.filename(), "main-window.html");

  THelpBrowser viewer(w_, data_.path() / "help");
  EXPECT_GE(viewer.PageList->count(), 20);
  QTest::keyClicks(viewer.SearchEdit, QStringLiteral("unspecified"));
  ASSERT_EQ(viewer.PageList->count(), 1);
  EXPECT_TRUE(viewer.Page->source().toLocalFile().endsWith(
      QStringLiteral("uncertainty.html")));
  EXPECT_TRUE(viewer.Page->toPlainText().contains(QStringLiteral("unspecified")));
}

// Exit asked for at start-up runs at the next message; help requests go
// to the help service, never to the platform's own help.
TEST_F(CommandRoutingTest, TerminateRequestAndHelp) {
  std::filesystem::copy(std::filesystem::path(SourceDataFolder()) / "help",
                        data_.path() / "help");
  bool call_help = true;
  EXPECT_TRUE(w_->DoVistaHelp(15, 37, call_help));
  EXPECT_FALSE(call_help);
  ASSERT_EQ(services_->help_pages.size(), 1u);
  EXPECT_EQ(services_->help_pages[0].page.filename(), "preferences.html");
  EXPECT_EQ(services_->help_pages[0].anchor, "unit-system");

  w_->TerminateRequested = true;
  QTest::keyClick(w_->EquationsEditor(), Qt::Key_Shift);
  EXPECT_FALSE(w_->TerminateRequested);
  QTRY_VERIFY(w_->DidMenuExit());
}

// The idle pass runs when the event loop waits, not while a calculation
// runs one of its own.
TEST_F(CommandRoutingTest, IdleRunsWhenTheLoopWaits) {
  w_->OnShowEquations();
  const auto spin = [] {
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
  };
  Item("SaveButton1")->setEnabled(false);
  G().DocumentSaved = false;
  G().CalcBusy = true;
  QTest::keyClick(w_->EquationsEditor(), Qt::Key_Shift);
  spin();
  EXPECT_FALSE(Item("SaveButton1")->isEnabled());
  G().CalcBusy = false;
  QTest::keyClick(w_->EquationsEditor(), Qt::Key_Shift);
  spin();
  EXPECT_TRUE(Item("SaveButton1")->isEnabled());
}

}  // namespace
}  // namespace kyv

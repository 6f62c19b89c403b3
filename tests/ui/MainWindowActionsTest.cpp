// MainWindowActionsTest.cpp - every key, menu item and tool-bar button of
// the main window as a user meets them: no key sequence taken twice, every
// enabled item doing something, the tool bar's pictures told apart and the
// program's own icon on its windows, and the Check Units page.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ProgramIcons.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "results/ui/TDebugForm.h"
#include "solution/ui/TSolutionForm.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// L1 in m, L2 in ft and t in s from the units of their constants: line 4
// adds lengths whose units differ by m/ft = 1/0.3048 = 3.281, line 5 adds
// a length to a time.
constexpr char kLengths[] =
    "L1 = 2 [m]\n"
    "L2 = 5 [ft]\n"
    "t = 4 [s]\n"
    "L3 = L1 + L2\n"
    "v = L1 + t\n";

// A table or plot window with tabs, so that the Windows menu lists them
// with their keys.
class TabbedForm : public DocumentWindow {
 public:
  TabbedForm(QMdiArea* area, int tag, std::vector<std::string> tabs)
      : DocumentWindow(area, tag, QStringLiteral("Tabs")),
        tabs_(std::move(tabs)) {}
  void FillSnapshot(CommandSnapshot& s, bool) const override {
    if (Tag() == kWinPlot) s.PlotTabs = tabs_;
    if (Tag() == kWinParametric) s.Tables[kTableParametric] = {true, tabs_};
    if (Tag() == kWinLookup) s.Tables[kTableLookup] = {true, tabs_};
  }

 private:
  std::vector<std::string> tabs_;
};

// The texts of window line `line` of a Debug page, in column order.
std::string PageLine(const DebugPage& page, std::int32_t line) {
  std::string text;
  for (const DebugText& t : page.texts)
    if (t.line == line) text += t.text;
  return text;
}

QImage Picture(const QIcon& icon) {
  return icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The menus an item sits in, innermost first.
std::vector<QMenu*> MenusOf(QAction* item) {
  std::vector<QMenu*> menus;
  for (QObject* w : item->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(w)) menus.push_back(menu);
  return menus;
}

class MainWindowActionsTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }
  void TearDown() override { G().MacroMemoAdd = nullptr; }

  void OpenDocument(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
    w_->OnSolve();
  }

  std::vector<std::string> recorded_;
};

// Every key sequence of the main window, its menus (with the tabs of
// table and plot windows listed), its sub-windows' own menus and the
// Equations window belongs to one command only.
TEST_F(MainWindowActionsTest, NoKeySequenceIsTakenTwice) {
  OpenDocument(kLengths);
  for (const int tag : {kWinParametric, kWinLookup, kWinPlot}) {
    auto* form = new TabbedForm(w_->MdiArea(), tag, {"First", "Second"});
    w_->WindowSlots().Fill(tag, form);
  }
  w_->PrepareWindowsMenu();
  // Each sub-window has its own menu: its items count once by name, and
  // every Redo is the one command.
  std::map<QKeySequence, std::set<std::string>> owners;
  // The Equations editor takes this key itself.
  owners[QKeySequence(Qt::CTRL | Qt::Key_Y)].insert("Redo");
  for (QAction* a : w_->findChildren<QAction*>()) {
    const QList<QKeySequence> shortcuts = a->shortcuts();
    std::set<QKeySequence> keys(shortcuts.begin(), shortcuts.end());
    keys.insert(a->property("kyvKeys").value<QKeySequence>());
    keys.insert(a->property("kyvMoreKeys").value<QKeySequence>());
    keys.erase(QKeySequence());
    const std::string name =
        (a->objectName().isEmpty() ? a->text() : a->objectName()).toStdString();
    for (const QKeySequence& k : keys)
      owners[k].insert(name.find("Redo") != std::string::npos ? "Redo" : name);
  }
  ASSERT_GT(owners.size(), 40u);
  // The sub-windows' Close key is among them.
  EXPECT_TRUE(owners.count(QKeySequence(Qt::CTRL | Qt::Key_W)));
  for (const auto& [keys, names] : owners) {
    std::string all;
    for (const std::string& n : names) all += n + " ";
    EXPECT_EQ(names.size(), 1u) << keys.toString().toStdString() << ": " << all;
  }
}

// What a user can see of the program, compared before and after a
// command.
struct Seen {
  std::size_t boxes = 0, opens = 0, saves = 0, helps = 0, recorded = 0;
  std::map<const QWidget*, QRect> shown;  // visible windows, sub-windows
  const QMdiSubWindow* front = nullptr;
  QString text, title, clipboard;
  int anchor = 0, position = 0;
  std::vector<HighlightRun> highlights;
  bool modified = false, calc_done = false, tool_bar = false;
  bool operator==(const Seen&) const = default;
};

// With a solved document open, each enabled item of every menu, the tool
// bar and the Equations window's context menu does something a user can
// see: a box, dialog or window opens, or the text, selection, clipboard,
// caption or solution changes.
TEST_F(MainWindowActionsTest, EveryEnabledActionActs) {
  OpenDocument(kLengths);
  ASSERT_TRUE(G().CalcDone);
  const std::string document =
      w_->EquationsEditor()->toPlainText().toStdString();
  // Items that act on a state other than this one, and why.
  const std::map<std::string, std::string> no_ops = {
      {"Equations1", "brings the Equations window forward; it is in front"},
      {"EqnWindowButton1", "as Equations1"},
  };
  // Modal dialogs are closed as they open, and counted.
  int modal = 0;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&modal] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      ++modal;
      d->reject();
    }
  });
  closer.start(20);
  TEquationForm* equations = w_->EquationsForm();
  const auto see = [&] {
    Seen s;
    s.boxes = services_->boxes.size();
    s.opens = services_->file_dialogs.size();
    s.saves = services_->save_dialogs.size();
    s.helps = services_->help_pages.size();
    s.recorded = recorded_.size();
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->isVisible()) s.shown[t] = t->geometry();
    for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
      if (sub->isVisible()) s.shown[sub] = sub->geometry();
    s.front = w_->MdiArea()->activeSubWindow();
    const QTextCursor c = w_->EquationsEditor()->textCursor();
    s.text = w_->EquationsEditor()->toPlainText();
    s.anchor = c.anchor();
    s.position = c.position();
    s.modified = w_->EquationsEditor()->document()->isModified();
    s.title = w_->windowTitle();
    s.clipboard = QApplication::clipboard()->text();
    s.calc_done = G().CalcDone;
    s.highlights = G().EquationsText.Highlights;
    s.tool_bar = w_->Speedbar()->isVisible();
    return s;
  };
  // The state each command starts from: the document solved, the
  // Equations window in front with "L1" of line 1 selected.
  const auto prepare = [&] {
    if (w_->EquationsEditor()->toPlainText().toStdString() != document ||
        !G().CalcDone)
      OpenDocument(kLengths);
    for (QMdiSubWindow* sub : w_->MdiArea()->subWindowList())
      if (auto* form = dynamic_cast<DocumentWindow*>(sub->widget());
          form != nullptr && form != equations)
        form->Hide();
    if (QDialog* warnings = w_->WarningsDialog()) warnings->hide();
    // Find, Replace and Next open these two dialogs.
    if (QDialog* replace = w_->ReplaceDialog()) replace->hide();
    if (QDialog* find = w_->FindDialog()) find->hide();
    equations->Show();
    equations->BringToFront();
    w_->Speedbar()->show();
    QApplication::clipboard()->clear();
    QTextCursor c = equations->Editor->textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    equations->Editor->setTextCursor(c);
  };
  std::vector<QAction*> items;
  for (QAction* a : w_->findChildren<QAction*>()) {
    if (a->isSeparator() || a->menu() != nullptr) continue;
    // The sub-windows' own menus are Qt's (restore, move, size ...).
    if (auto* menu = qobject_cast<QMenu*>(a->parent());
        menu != nullptr && qobject_cast<QMdiSubWindow*>(menu->parent()))
      continue;
    // The menu bar's titles open their menus.
    bool title = false;
    for (QAction* m : w_->menuBar()->actions()) title = title || m == a;
    if (title) continue;
    items.push_back(a);
  }
  ASSERT_GT(items.size(), 80u);
  int acted = 0;
  for (QAction* a : items) {
    const std::string name =
        (a->objectName().isEmpty() ? a->text() : a->objectName()).toStdString();
    if (name == "Exit1") continue;  // last, below
    SCOPED_TRACE(name);
    prepare();
    // As a user reaches it: through its menus' opening, or the idle pass
    // that sets the tool bar.
    w_->Idle();
    const std::vector<QMenu*> menus = MenusOf(a);
    for (auto m = menus.rbegin(); m != menus.rend(); ++m)
      emit(*m)->aboutToShow();
    if (!a->isEnabled() || !a->isVisible()) continue;
    const Seen before = see();
    const int modal_before = modal;
    // A tool-bar button is clicked, as some act as the mouse goes down.
    if (QWidget* button = w_->Speedbar()->widgetForAction(a)) {
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      a->trigger();
    }
    QCoreApplication::processEvents();
    const Seen after = see();
    const bool did = modal != modal_before || !(after == before);
    if (no_ops.count(name) > 0) {
      EXPECT_FALSE(did) << "documented as a no-op, but acted";
      continue;
    }
    EXPECT_TRUE(did) << "enabled, but nothing happened";
    ++acted;
  }
  EXPECT_GT(acted, 30);
  prepare();
  w_->PrepareFileMenu();
  QAction* exit = w_->findChild<QAction*>(QStringLiteral("Exit1"));
  ASSERT_TRUE(exit->isEnabled());
  w_->EquationsEditor()->document()->setModified(false);
  G().DocumentSaved = true;
  exit->trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(w_->DidMenuExit());
}

// Each tool-bar button has a picture of its own; the main window, every
// sub-window and the program's dialogs show the program's icon.
TEST_F(MainWindowActionsTest, ButtonPicturesDistinctAndTheProgramIcon) {
  std::vector<std::pair<std::string, QImage>> pictures;
  for (QAction* a : w_->Speedbar()->actions()) {
    if (a->isSeparator()) continue;
    SCOPED_TRACE(a->objectName().toStdString());
    ASSERT_FALSE(a->icon().isNull());
    const QImage image = Picture(a->icon());
    for (const auto& [other, seen] : pictures)
      EXPECT_FALSE(image == seen) << "looks like " << other;
    pictures.emplace_back(a->objectName().toStdString(), image);
  }
  EXPECT_GT(pictures.size(), 30u);
  // The two unit systems differ too.
  QAction* units = w_->findChild<QAction*>(QStringLiteral("UnitSystemButton1"));
  const QImage si = Picture(units->icon());
  w_->OnShowEquations();
  G().UnitInfo.Units = Eng;
  w_->Idle();
  EXPECT_FALSE(Picture(units->icon()) == si);

  const QImage program = Picture(ProgramIcon());
  ASSERT_FALSE(program.isNull());
  EXPECT_TRUE(Picture(w_->windowIcon()) == program);
  EXPECT_TRUE(Picture(QApplication::windowIcon()) == program);
  const QList<QMdiSubWindow*> subs = w_->MdiArea()->subWindowList();
  ASSERT_GE(subs.size(), 2);
  for (QMdiSubWindow* sub : subs)
    EXPECT_TRUE(Picture(sub->windowIcon()) == program)
        << sub->windowTitle().toStdString();
}

// The Solution window reports the unit problems the main window's unit
// check counts: the line below the variables and the Check Units button.
TEST_F(MainWindowActionsTest, SolutionWindowReportsUnitProblems) {
  w_->EquationsEditor()->setPlainText(QString::fromLatin1(kLengths));
  G().FormatInfo.AutoCheckUnits = true;
  w_->OnSolve();
  QApplication::processEvents();
  ASSERT_TRUE(G().CalcDone);
  TSolutionForm& s = *w_->SolutionForm();
  s.FormActivate();
  s.Viewport()->repaint();
  const SolutionDisplay& d = s.LastDisplay();
  std::vector<std::string> lines;
  for (const DisplayItem& i : d.Items)
    if (i.Text.find("unit problem") != std::string::npos)
      lines.push_back(i.Text);
  std::string all;
  for (const DisplayItem& i : d.Items) all += i.Text + "|";
  ASSERT_EQ(lines.size(), 1u) << all;
  EXPECT_TRUE(lines[0].find("potential unit problem") != std::string::npos)
      << lines[0];
  EXPECT_TRUE(d.CheckUnitsVisible);
}

// Calculate > Check Units opens the Debug window's unit-check page, which
// lists each equation whose units are wrong with the reason; a click on an
// equation opens its menu, whose Jump to Equations Window selects that
// equation in the Equations window.
TEST_F(MainWindowActionsTest, CheckUnitsListsAndSelects) {
  auto clock = std::make_unique<ManualClock>();
  ManualClock* ticks = clock.get();
  ticks->SetTicks(10000);
  G().clock = std::move(clock);
  OpenDocument(kLengths);
  ASSERT_TRUE(G().CalcDone);
  services_->boxes.clear();
  QAction* command = w_->findChild<QAction*>(QStringLiteral("CheckUnits"));
  ASSERT_NE(command, nullptr);
  command->trigger();
  EXPECT_TRUE(services_->boxes.empty());
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_TRUE(debug->IsVisible);
  EXPECT_EQ(debug->Mode(), DebugMode::ChkUnits);
  EXPECT_EQ(debug->Page().caption, "Check Units");
  // Each problem: the equation as stored, the reason on the line below.
  const DebugPage& page = debug->Page();
  std::vector<std::string> listed;
  for (const DebugClick& c : page.clicks) {
    listed.push_back(PageLine(page, c.line));
    listed.push_back(PageLine(page, c.line + 1));
  }
  EXPECT_EQ(listed,
            (std::vector<std::string>{
                "L3=L1+L2",
                "The units of L1 [m] and L2 [ft] differ by a factor of 3.281.",
                "v=L1+t",
                "The dimensions of L1 [m] and t [s] are inconsistent."}));

  // Line 5 from the top of the text.
  ASSERT_EQ(page.clicks.size(), 2u);
  const std::int32_t second = page.clicks[1].line;
  w_->EquationsEditor()->moveCursor(QTextCursor::Start);
  ticks->SetTicks(10200);
  QTest::mouseClick(debug->Canvas(), Qt::LeftButton, {},
                    {debug->CharWidth() * 3,
                     debug->LineHeight() * second + debug->LineHeight() / 2});
  ASSERT_TRUE(debug->UnitCheckPopUp->isVisible());
  auto* jump = debug->UnitCheckPopUp->findChild<QAction*>(
      QStringLiteral("JumpToEquation"));
  ASSERT_NE(jump, nullptr);
  debug->UnitCheckPopUp->hide();
  jump->trigger();
  const QTextCursor c = w_->EquationsEditor()->textCursor();
  EXPECT_EQ(c.selectedText().toStdString(), "v = L1 + t");
  EXPECT_EQ(c.selectionStart(), 46);
  EXPECT_TRUE(w_->EquationsForm()->IsVisible);

  // Once the units agree, the page says so; no box is shown.
  OpenDocument("L1 = 100 [m]\nt = 20 [s]\n");
  command->trigger();
  EXPECT_TRUE(services_->boxes.empty());
  debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_TRUE(debug->Page().clicks.empty());
  EXPECT_EQ(PageLine(debug->Page(), debug->Page().lines - 1),
            "No unit problems were detected.");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

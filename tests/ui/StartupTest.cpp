// StartupTest.cpp - the desktop program's start and end: the first
// document and its compile, the running-copy check, the placement file and
// the Exit command.
#include "DesktopFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolBar>

#include "app/MainWindowPlacement.h"
#include "app/RunningCopies.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "macros/ui/DesktopMacroHost.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr char kDocument[] = "a = 4\nb = a^2 + 1\n";  // b = 17
constexpr char kHello[] = "hello = 42\n";

TEST_F(DesktopTest, CommandLineDocumentOpensAndCompiles) {
  const fs::path doc = Write(docs_.path(), "pump.txt", kDocument);
  DesktopProgram* p = Start({doc.string()});
  ASSERT_NE(p, nullptr);
  MainWindow& w = *p->window;
  EXPECT_EQ(w.EquationsEditor()->toPlainText().toStdString(), kDocument);
  EXPECT_TRUE(G().CompiledOK);
  EXPECT_EQ(G().WorkingFolder, docs_.path());
  EXPECT_TRUE(w.WindowSlots().At(kSlotEquations)->IsVisible);
  EXPECT_FALSE(w.isMinimized());
}

// A text file as the program saves it ("{$DS.}", the text with CR LF, a
// zero character and a line end) opens as its text.
TEST_F(DesktopTest, CommandLineOpensTheProgramsOwnTextFile) {
  const fs::path doc =
      Write(docs_.path(), "saved.txt",
            std::string("{$DS.}a = 4\r\nb = a^2 + 1\r\n") + '\0' + "\r\n");
  DesktopProgram* p = Start({doc.string()});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->window->EquationsEditor()->toPlainText().toStdString(),
            kDocument);
  EXPECT_TRUE(G().CompiledOK);
  EXPECT_TRUE(G().DocumentSaved);
}

TEST_F(DesktopTest, CtrlHeldSkipsTheCompile) {
  const fs::path doc = Write(docs_.path(), "pump.txt", kDocument);
  DesktopProgram* p = Start({doc.string()}, /*ctrl=*/true);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->window->EquationsEditor()->toPlainText().toStdString(),
            kDocument);
  EXPECT_FALSE(G().CompiledOK);
}

TEST_F(DesktopTest, MacroFileOpensHelloMinimised) {
  Write(data_.path(), "HELLO.TXT", kHello);
  const fs::path doc = Write(docs_.path(), "pump.txt", kDocument);
  DesktopProgram* p = Start({doc.string(), "run.emf"});
  ASSERT_NE(p, nullptr);
  MainWindow& w = *p->window;
  EXPECT_EQ(w.EquationsEditor()->toPlainText().toStdString(), kHello);
  EXPECT_TRUE(w.isMinimized());
  EXPECT_TRUE(G().CompiledOK);
}

// The macro runs once the event loop does, on the new document, and the
// program leaves macro mode after it.
TEST_F(DesktopTest, MacroFileRunsAfterStartUpAndLeavesMacroMode) {
  const fs::path macro =
      Write(docs_.path(), "Run.emf", "X = 2\r\nY = X * 3\r\n");
  DesktopProgram* p = Start({macro.string(), "3"});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->window->isMinimized());
  for (int i = 0; i < 5 && !fs::exists(docs_.path() / "KYVMacro.log"); ++i)
    QCoreApplication::processEvents();
  ASSERT_TRUE(fs::exists(docs_.path() / "KYVMacro.log"));
  const BlockRec& main = *G().MainBlock;
  const VariableRec* y = VariableAt(main, GetVarNo(main, "Y"));
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->Value, 6.0L);
  EXPECT_EQ(G().MacroRunning, MacroRunKind::None);
  EXPECT_FALSE(G().MacroLogOn);
}

// A macro's OPEN shows the document it read in the Equations window, and
// leaves the macro's folder for relative names as it was.
TEST_F(DesktopTest, MacroOpenShowsTheDocument) {
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  Write(docs_.path(), "pump.txt", kDocument);
  G().WorkingFolder = data_.path();
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.folder = docs_.path();
  request.lines = {"LOGFILENAME",
                   "OPEN '" + (docs_.path() / "pump.txt").string() + "'"};
  EXPECT_EQ(RunMacroInDesktop(*p->window, request).error, 0);
  EXPECT_EQ(p->window->EquationsEditor()->toPlainText().toStdString(),
            kDocument);
  EXPECT_EQ(G().WorkingFolder, data_.path());
}

// Escape pressed while a macro runs stops it before its next statement.
TEST_F(DesktopTest, EscapeStopsAMacroBetweenStatements) {
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  QCoreApplication::postEvent(
      p->window.get(),
      new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  request.lines = {"ESCAPED = 1"};
  EXPECT_EQ(RunMacroInDesktop(*p->window, request).error, kErrUserStop);
  const BlockRec& main = *G().MainBlock;
  EXPECT_EQ(VariableAt(main, GetVarNo(main, "ESCAPED")), nullptr);
  // Escape outside a run is the windows' own again.
  request.lines = {"ESCAPED = 2"};
  EXPECT_EQ(RunMacroInDesktop(*p->window, request).error, 0);
}

// What is on of the menu bar and the tool bar: the Windows menu's items by
// name, the other menus by their titles, the tool-bar buttons by name.
static QStringList CommandsOn(MainWindow& w) {
  QStringList on;
  for (QAction* menu : w.menuBar()->actions()) {
    if (menu->menu() != w.WindowsMenu()) {
      if (menu->isEnabled()) on << menu->text();
      continue;
    }
    for (QAction* item : w.WindowsMenu()->actions())
      if (item->isEnabled() && !item->isSeparator()) on << item->objectName();
  }
  for (QAction* button : w.Speedbar()->actions())
    if (button->isEnabled() && !button->isSeparator())
      on << button->objectName();
  return on;
}

// While a macro runs the menus and the tool bar's commands are grey; the
// Windows menu's window items, Tile and Cascade stay; all come back after.
TEST_F(DesktopTest, MacroRunGreysTheCommands) {
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  MainWindow& w = *p->window;
  const QStringList before = CommandsOn(w);
  ASSERT_TRUE(before.contains(QStringLiteral("UnitSystemButton1")));
  ASSERT_TRUE(before.contains(QStringLiteral("&File")));
  QStringList during;
  QTimer::singleShot(0, &w, [&] { during = CommandsOn(w); });
  MacroRequest request;
  request.origin = MacroOrigin::MacroWindow;
  // An empty log name keeps the run from writing a log where the tests run.
  request.lines = {"LOGFILENAME", "X = 1", "Y = 2"};
  EXPECT_EQ(RunMacroInDesktop(w, request).error, 0);
  ASSERT_FALSE(during.isEmpty());
  for (const char* name : {"Tile1", "Cascade1", "Equations1"})
    EXPECT_TRUE(during.contains(QString::fromLatin1(name))) << name;
  for (const char* name :
       {"Calculator1", "UnitSystemButton1", "&File", "&Calculate", "&Edit"})
    EXPECT_FALSE(during.contains(QString::fromLatin1(name))) << name;
  for (const QString& name : during)
    EXPECT_TRUE(before.contains(name)) << name.toStdString();
  const QStringList after = CommandsOn(w);
  for (const char* name : {"UnitSystemButton1", "&File", "&Calculate",
                           "&Edit", "Tile1"})
    EXPECT_TRUE(after.contains(QString::fromLatin1(name))) << name;
}

TEST_F(DesktopTest, LaterCopiesAreNumbered) {
  for (const char* title : {"KYV", "KYV(2)", "KYV(3)"}) {
    SCOPED_TRACE(title);
    DesktopProgram* p = Start({});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->window->windowTitle().toStdString(), title);
  }
  EXPECT_EQ(confirm_calls_, 2);  // the first copy asks nothing
}

// A copy that ended without removing its lock (a crash) does not count.
TEST_F(DesktopTest, CrashedCopysLockDoesNotCount) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // its process id now names no process
  Write(fs::path(::getenv("XDG_RUNTIME_DIR")) / "kyv", "KYVApp.lock",
        std::to_string(child) + "\nkyv\n\n");
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->window->windowTitle().toStdString(), "KYV");
  EXPECT_EQ(confirm_calls_, 0);
}

// Without a runtime folder the locks go to a folder of the user's own in
// the temporary folder: another user's copies never count, and other users
// cannot reach them.
TEST_F(DesktopTest, LocksWithoutRuntimeFolderArePerUser) {
  TempDir temp;
  ScopedEnv no_runtime("XDG_RUNTIME_DIR", "");
  ScopedEnv tmpdir("TMPDIR", temp.path().string());
  const fs::path own = temp.path() / ("kyv-" + std::to_string(::getuid()));
  EXPECT_EQ(RunningCopyLocks::Folder().toStdString(), own.string());
  // Another user's copy in the folder all users shared.
  Write(temp.path() / "kyv", "KYVApp.lock",
        std::to_string(::getpid()) + "\n" +
            QCoreApplication::applicationName().toStdString() + "\n\n");
  DesktopProgram* first = Start({});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->window->windowTitle().toStdString(), "KYV");
  EXPECT_EQ(confirm_calls_, 0);
  EXPECT_TRUE(fs::exists(own / "KYVApp.lock"));
  EXPECT_EQ(fs::status(own).permissions() & fs::perms::all,
            fs::perms::owner_all);
  // The user's own second copy still sees the first.
  DesktopProgram* second = Start({});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->window->windowTitle().toStdString(), "KYV(2)");
  EXPECT_EQ(confirm_calls_, 1);
  // Given back while their folder still exists.
  first->locks.Release();
  second->locks.Release();
}

TEST_F(DesktopTest, NoWarningFileDecidesTheQuestion) {
  struct Case {
    const char* name;
    const char* text;
    int asked;
  };
  const Case kCases[] = {{"N", "N\nY\nY\n", 0}, {"empty", "", 1}};
  ASSERT_NE(Start({}), nullptr);  // the first copy
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Write(ConfigFolder(), kNoWarningFileName, c.text);
    confirm_calls_ = 0;
    ASSERT_NE(Start({}), nullptr);
    EXPECT_EQ(confirm_calls_, c.asked);
  }
}

// The document windows that exist in the process.
int DocumentWindowCount() {
  int n = 0;
  for (QWidget* widget : QApplication::allWidgets())
    n += dynamic_cast<DocumentWindow*>(widget) != nullptr ? 1 : 0;
  return n;
}

TEST_F(DesktopTest, DecliningEndsBeforeAnyDocumentWindow) {
  ASSERT_NE(Start({}), nullptr);
  const int before = DocumentWindowCount();
  ASSERT_EQ(before, 2);  // the running copy's Equations and Solution
  int when_asked = -1;
  DesktopStartRec s;
  s.program_folder = data_.path();
  s.confirm_other_copy = [&when_asked](bool&) {
    when_asked = DocumentWindowCount();
    return false;
  };
  EXPECT_EQ(StartDesktopProgram(s), nullptr);
  EXPECT_EQ(when_asked, before);  // none made by the declined copy
  EXPECT_EQ(DocumentWindowCount(), before);
}

TEST_F(DesktopTest, PlacementRoundTrip) {
  Write(ConfigFolder(), kPlacementFileName, "1\n0 40 30 500 400\n");
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  MainWindow& w = *p->window;
  EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(40, 30));
  EXPECT_EQ(w.size(), QSize(500, 400));
  w.move(60, 50);
  w.OnExit();
  ASSERT_TRUE(w.DidMenuExit());
  const std::optional<PlacementRec> back = ReadPlacementFile();
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->Left, 60);
  EXPECT_EQ(back->Top, 50);
  EXPECT_EQ(back->Width, 500);
  EXPECT_EQ(back->Height, 400);
}

// Each later copy opens 32 px down and right of where the first opens, in
// a window of its own even when the first one is maximised; a copy that
// has exited no longer counts.
TEST_F(DesktopTest, LaterCopiesOpenOffsetFromTheFirst) {
  Write(ConfigFolder(), kPlacementFileName, "1\n0 40 30 500 400\n");
  DesktopProgram* first = Start({});
  DesktopProgram* second = Start({});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->window->frameGeometry().topLeft(), QPoint(40, 30));
  EXPECT_EQ(second->window->frameGeometry().topLeft(), QPoint(72, 62));
  EXPECT_EQ(second->window->size(), QSize(500, 400));
  fs::remove(ConfigFolder() / kPlacementFileName);
  DesktopProgram* third = Start({});
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(third->window->isMaximized());
  EXPECT_EQ(third->window->frameGeometry().topLeft(), QPoint(64, 64));
  third->window->OnExit();
  ASSERT_TRUE(third->window->DidMenuExit());
  confirm_calls_ = 0;
  DesktopProgram* again = Start({});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->window->windowTitle().toStdString(), "KYV(3)");
}

// Preferences written at Exit come back at the next start, the tool bar
// hidden when they say so.
TEST_F(DesktopTest, ExitKeepsPreferencesForTheNextStart) {
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  G().FormatInfo.HideSpeedbar = true;
  G().DefaultFormatInfo.HideSpeedbar = true;
  G().DocumentSaved = true;
  p->window->OnExit();
  EXPECT_TRUE(fs::exists(ConfigFolder() / "KYV.PRF"));
  G().DefaultFormatInfo.HideSpeedbar = false;
  DesktopProgram* next = Start({});
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(G().FormatInfo.HideSpeedbar);
  auto* speedbar = next->window->findChild<QToolBar*>(QStringLiteral("Speedbar"));
  ASSERT_NE(speedbar, nullptr);
  EXPECT_TRUE(speedbar->isHidden());
}

TEST_F(DesktopTest, MaximisedAtExitLeavesNoPlacement) {
  Write(ConfigFolder(), kPlacementFileName, "1\n0 40 30 500 400\n");
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  p->window->showMaximized();
  p->window->OnExit();
  EXPECT_FALSE(fs::exists(ConfigFolder() / kPlacementFileName));
  // The next start is maximised.
  DesktopProgram* next = Start({});
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->window->isMaximized());
}

// The offscreen screen is 800 x 600 at the origin.
TEST_F(DesktopTest, PlacementIsKeptOnTheScreenOrIgnored) {
  struct Case {
    const char* name;
    const char* text;
    bool maximised;
    int left;
  };
  const Case kCases[] = {
      {"left beyond the screen", "1\n0 5000 30 300 200\n", false, 0},
      {"zero width", "1\n0 40 30 0 200\n", true, 0},
      {"bad file", "left top\n", true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Write(ConfigFolder(), kPlacementFileName, c.text);
    DesktopProgram* p = Start({"/mult"});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->window->isMaximized(), c.maximised);
    if (!c.maximised) {
      EXPECT_EQ(p->window->frameGeometry().x(), c.left);
    }
  }
}

TEST_F(DesktopTest, ExitDuringACalculationStopsItAndStays) {
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  G().CalcBusy = true;
  p->window->OnExit();
  EXPECT_EQ(ErrorNumber(G()), kErrUserStop);
  EXPECT_FALSE(p->window->DidMenuExit());
  EXPECT_TRUE(p->window->isVisible());
  G().CalcBusy = false;
}

// Preferences are written at exit only with writable settings and no
// macro running.
TEST_F(DesktopTest, PreferencesWrittenOnlyWhenAllowed) {
  struct Case {
    const char* name;
    bool writable;
    bool macro;
    bool written;
  };
  const Case kCases[] = {
      {"plain exit", true, false, true},
      {"settings read only", false, false, false},
      {"macro running", true, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove(ConfigFolder() / "KYV.PRF");
    DesktopProgram* p = Start({"/mult"});
    ASSERT_NE(p, nullptr);
    p->window->SettingsWritable = c.writable;
    if (c.macro) G().MacroRunning = MacroRunKind::FromFile;
    p->window->OnExit();
    EXPECT_TRUE(p->window->DidMenuExit());
    EXPECT_EQ(fs::exists(ConfigFolder() / "KYV.PRF"), c.written);
  }
}

TEST_F(DesktopTest, RefusedSaveQuestionKeepsTheProgram) {
  DesktopProgram* p = Start({});
  ASSERT_NE(p, nullptr);
  p->window->CanClear = [] { return false; };
  EXPECT_FALSE(p->window->close());
  EXPECT_FALSE(p->window->DidMenuExit());
}

}  // namespace
}  // namespace kyv

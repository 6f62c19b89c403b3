// MainWindowCommandsTest.cpp - the calculation and document commands of the
// main window driven as a user would, with scripted answers for the boxes
// and file dialogs: a document typed, saved, cleared, opened and saved
// again; the save question on New; the recent-file items; Merge; the
// auto-save timer; Solve's caption and hide list; and every command
// refused while a calculation runs.
#include "DesktopFixture.h"
#include "SolutionShown.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TAutoSaveDlg.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ScriptedServices.h"
#include "plots/model/PlotList.h"
#include "results/ui/TDebugForm.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr char kPump[] = "a = 4\nb = a^2 + 1\n";  // b = 17

class MainWindowCommandsTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(800, 600));
  }

  // Leaves the editor as typing `text` would: changed and modified.
  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
  }
  std::string EditorText() const {
    return w_->EquationsEditor()->toPlainText().toStdString();
  }
  // The texts of the File menu's recent-file items, newest first.
  std::vector<std::string> RecentItems() const {
    std::vector<std::string> items;
    for (QAction* a : w_->FileMenu()->actions())
      if (a->data().isValid()) items.push_back(a->text().toStdString());
    return items;
  }
  QAction* RecentItem(int n) const {
    for (QAction* a : w_->FileMenu()->actions())
      if (a->data().isValid() &&
          a->text().startsWith(QString::number(n) + QStringLiteral(". ")))
        return a;
    return nullptr;
  }
};

// A new user types a document, saves it as text, clears the window, opens
// the file and saves it again: the file does not change.
TEST_F(MainWindowCommandsTest, TypedDocumentSavedOpenedAndSavedAgain) {
  Type(kPump);
  EXPECT_FALSE(G().DocumentSaved);
  const fs::path file = docs_.path() / "pump";
  services_->chosen_files = {file};
  services_->chosen_filters = {5};  // "Text files"
  w_->OnSaveAs();
  const fs::path saved = docs_.path() / "pump.TXT";
  const std::string expected = "{$DS.}\na = 4\nb = a^2 + 1\n";
  EXPECT_EQ(Bytes(saved), expected);
  EXPECT_TRUE(G().DocumentSaved);
  ASSERT_EQ(services_->save_dialogs.size(), 1u);
  EXPECT_EQ(services_->save_dialogs[0].title, "Save KYV File");
  EXPECT_EQ(services_->save_dialogs[0].filter_index, 1);
  EXPECT_EQ(w_->windowTitle().toStdString(), "KYV: " + saved.string());
  EXPECT_EQ(w_->ApplicationTitle(), QStringLiteral("pump.TXT"));
  EXPECT_EQ(RecentItems(), std::vector<std::string>{"1. " + saved.string()});
  EXPECT_EQ(w_->SaveAction()->text().toStdString(), "Save " + saved.string());

  w_->OnNew();
  EXPECT_TRUE(services_->boxes.empty());  // nothing to save
  EXPECT_EQ(EditorText(), "");
  EXPECT_EQ(w_->ApplicationTitle(), QStringLiteral("KYV (New)"));
  EXPECT_TRUE(G().DocumentFileName.empty());

  services_->chosen_files = {saved};
  w_->OnOpen();
  ASSERT_EQ(services_->file_dialogs.size(), 1u);
  EXPECT_EQ(services_->file_dialogs[0].title, "Open KYV File");
  EXPECT_EQ(EditorText(), kPump);
  EXPECT_TRUE(G().CompiledOK);
  EXPECT_TRUE(G().DocumentSaved);
  EXPECT_EQ(G().WorkingFolder, docs_.path());

  w_->OnSave();
  EXPECT_EQ(Bytes(saved), expected);
  EXPECT_TRUE(services_->boxes.empty());

  // Solving the opened document gives b = 4^2 + 1 = 17.
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  // The opened document sets blanks around "=".
  const QString shown = ShownSolution(*w_->SolutionForm());
  EXPECT_TRUE(shown.contains(QStringLiteral("b = 17"))) << shown.toStdString();
  // A text document keeps no results: the Solve changed nothing of it.
  EXPECT_TRUE(G().DocumentSaved);
  w_->OnNew();
  EXPECT_TRUE(services_->boxes.empty());
}

// Save As a text export: one question names the plots it leaves out, and
// No writes nothing; Yes writes the export, after which the document goes
// on under ".KYV", changed, so that Save keeps all of it.
TEST_F(MainWindowCommandsTest, SaveAsExportAsksOnceAndKeepsTheDocument) {
  Type(kPump);
  (void)AppendNewPlot(PlotFormState());
  const fs::path xpt = docs_.path() / "pump.XPT";
  const fs::path kyv = docs_.path() / "pump.KYV";
  services_->chosen_files = {xpt, xpt};
  services_->chosen_filters = {7, 7};  // "Export files"
  services_->answers = {kResultNo};
  w_->OnSaveAs();
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_NE(services_->boxes[0].text.find("not saved in it: plots."),
            std::string::npos)
      << services_->boxes[0].text;
  EXPECT_FALSE(fs::exists(xpt));

  services_->answers = {kResultYes};
  w_->OnSaveAs();
  EXPECT_EQ(services_->boxes.size(), 2u);
  EXPECT_TRUE(fs::exists(xpt));
  EXPECT_EQ(G().DocumentFileName, kyv.string());
  EXPECT_EQ(w_->windowTitle().toStdString(), "KYV: " + kyv.string());
  EXPECT_FALSE(G().DocumentSaved);

  w_->OnSave();
  EXPECT_EQ(services_->boxes.size(), 2u);
  EXPECT_TRUE(fs::exists(kyv));
  EXPECT_TRUE(G().DocumentSaved);
}

// Backward Compatible gives the document the older version.
TEST_F(MainWindowCommandsTest, BackwardCompatibleSaveAs) {
  Type(kPump);
  services_->chosen_files = {docs_.path() / "old"};
  services_->chosen_filters = {2};
  w_->OnSaveAs();
  EXPECT_TRUE(fs::exists(docs_.path() / "old.KYV"));
  EXPECT_LT(G().DocumentVersion, 9.370L);
  // The next Save As preselects the same type.
  w_->OnSaveAs();
  ASSERT_EQ(services_->save_dialogs.size(), 2u);
  EXPECT_EQ(services_->save_dialogs[1].filter_index, 2);
}

// New answered with Cancel changes nothing, not even the title.
TEST_F(MainWindowCommandsTest, NewCancelledKeepsDocumentAndTitle) {
  Type(kPump);
  const QString title = w_->windowTitle();
  services_->answers = {kResultCancel};
  w_->OnNew();
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_EQ(services_->boxes[0].text, "Untitled file has changed. Save?");
  EXPECT_EQ(services_->boxes[0].caption, "File Changed");
  EXPECT_EQ(EditorText(), kPump);
  EXPECT_NE(w_->ApplicationTitle(), QStringLiteral("KYV (New)"));
  EXPECT_EQ(w_->windowTitle(), title);
  EXPECT_FALSE(G().DocumentSaved);

  // No discards it.
  services_->answers = {kResultNo};
  w_->OnNew();
  EXPECT_EQ(EditorText(), "");
  EXPECT_EQ(w_->ApplicationTitle(), QStringLiteral("KYV (New)"));
}

// Cancel in the save question ends Open before its file dialog: the
// changed document cannot be lost to a file chosen afterwards.
TEST_F(MainWindowCommandsTest, OpenCancelledInTheSaveQuestion) {
  const fs::path other = Write(docs_.path(), "other.txt", "z = 9\n");
  Type(kPump);
  services_->answers = {kResultCancel};
  services_->chosen_files = {other};
  w_->OnOpen();
  EXPECT_EQ(services_->boxes.size(), 1u);
  EXPECT_TRUE(services_->file_dialogs.empty());
  EXPECT_EQ(EditorText(), kPump);
  EXPECT_FALSE(G().DocumentSaved);
}

// A recent file that was moved away gives its message and leaves the menu.
TEST_F(MainWindowCommandsTest, MovedRecentFileLeavesTheMenu) {
  const fs::path a = Write(docs_.path(), "a.txt", "x = 1\n");
  const fs::path b = Write(docs_.path(), "b.txt", "y = 2\n");
  ASSERT_TRUE(w_->OpenFileName(a.string()));
  ASSERT_TRUE(w_->OpenFileName(b.string()));
  EXPECT_EQ(RecentItems(), (std::vector<std::string>{"1. " + b.string(),
                                                     "2. " + a.string()}));
  fs::rename(a, docs_.path() / "moved.txt");
  QAction* item = RecentItem(2);
  ASSERT_NE(item, nullptr);
  item->trigger();
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_EQ(services_->boxes[0].text, a.string() + " no longer exists");
  EXPECT_EQ(RecentItems(), std::vector<std::string>{"1. " + b.string()});
  EXPECT_EQ(EditorText(), "y = 2\n");

  // The item of an existing file opens it.
  ASSERT_TRUE(w_->OpenFileName((docs_.path() / "moved.txt").string()));
  ASSERT_NE(RecentItem(2), nullptr);
  RecentItem(2)->trigger();
  EXPECT_EQ(EditorText(), "y = 2\n");
}

// Merge marks the document changed even when no file was chosen.
TEST_F(MainWindowCommandsTest, MergeMarksTheDocumentChanged) {
  const fs::path part = Write(docs_.path(), "part.txt", "c = 3\n");
  ASSERT_TRUE(w_->OpenFileName(Write(docs_.path(), "m.txt", kPump).string()));
  ASSERT_TRUE(G().DocumentSaved);
  w_->OnMerge();
  EXPECT_FALSE(G().DocumentSaved);
  EXPECT_EQ(EditorText(), kPump);
  ASSERT_EQ(services_->file_dialogs.size(), 1u);
  EXPECT_EQ(services_->file_dialogs[0].title,
            "Merge KYV file at cursor position");

  QTextCursor cursor = w_->EquationsEditor()->textCursor();
  cursor.setPosition(6);  // behind "a = 4\n"
  w_->EquationsEditor()->setTextCursor(cursor);
  services_->chosen_files = {part};
  w_->OnMerge();
  EXPECT_EQ(EditorText(), "a = 4\nc = 3\nb = a^2 + 1\n");
  EXPECT_FALSE(G().DocumentSaved);
}

// Auto-save of a named document writes its backup and leaves the caret,
// the selection and the first visible line where they were.
TEST_F(MainWindowCommandsTest, AutoSaveKeepsTheView) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "v" + std::to_string(i) + " = 1\n";
  const fs::path file = Write(docs_.path(), "pump.txt", text);
  ASSERT_TRUE(w_->OpenFileName(file.string()));
  auto* editor = w_->EquationsEditor();
  QTextCursor cursor = editor->textCursor();
  cursor.setPosition(700);
  cursor.insertText(QStringLiteral("w = 2\n"));
  cursor.setPosition(720);
  cursor.setPosition(731, QTextCursor::KeepAnchor);
  editor->setTextCursor(cursor);
  editor->verticalScrollBar()->setValue(40);
  const int scroll = editor->verticalScrollBar()->value();
  ASSERT_GT(scroll, 0);
  ASSERT_FALSE(G().DocumentSaved);

  w_->OnAutoSaveTick();
  const fs::path backup = docs_.path() / "~pump.txt";
  ASSERT_TRUE(fs::exists(backup));
  EXPECT_NE(Bytes(backup).find("w = 2"), std::string::npos);
  EXPECT_EQ(Bytes(file), text);
  EXPECT_EQ(editor->textCursor().anchor(), 720);
  EXPECT_EQ(editor->textCursor().position(), 731);
  EXPECT_EQ(editor->verticalScrollBar()->value(), scroll);
  EXPECT_FALSE(G().DocumentSaved);
  EXPECT_EQ(G().DocumentFileName, file.string());

  // Exit takes the backup away.
  services_->answers = {kResultNo};
  w_->OnExit();
  EXPECT_FALSE(fs::exists(backup));
}

// An untitled document asks for a name until Save As gives one or
// auto-saving is switched off.
TEST_F(MainWindowCommandsTest, AutoSaveOfUntitledAsksForAName) {
  struct Case {
    const char* name;
    std::vector<bool> answers;  // true: "Save File As..."
    bool named;                 // the Save As dialog gives a name
    int asked;
    bool timer_active;
  };
  const Case kCases[] = {
      {"disabled", {false}, false, 1, false},
      {"save as cancelled, then disabled", {true, false}, false, 2, false},
      {"named", {true}, true, 1, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    services_->answers = {kResultNo};
    w_->OnNew();
    Type(kPump);
    w_->AutoSaveTimer()->start(60000);
    int asked = 0;
    w_->AskAutoSaveName = [&] {
      return asked < static_cast<int>(c.answers.size()) &&
             c.answers[static_cast<std::size_t>(asked++)];
    };
    const fs::path file = docs_.path() / (std::string(c.name) + ".txt");
    if (c.named) services_->chosen_files = {file};
    w_->OnAutoSaveTick();
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(w_->AutoSaveTimer()->isActive(), c.timer_active);
    EXPECT_EQ(fs::exists(file), c.named);
  }
}

// The auto-save dialog itself: "Disable Autosave" leaves the timer off.
TEST_F(MainWindowCommandsTest, AutoSaveDialogDisables) {
  Type(kPump);
  w_->AutoSaveTimer()->start(60000);
  QTimer::singleShot(0, w_, [] {
    auto* dlg = dynamic_cast<TAutoSaveDlg*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Message from  AutoSave"));
    QTest::mouseClick(dlg->DisableButton(), Qt::LeftButton);
  });
  w_->OnAutoSaveTick();
  EXPECT_FALSE(w_->AutoSaveTimer()->isActive());
  EXPECT_TRUE(services_->save_dialogs.empty());
}

TEST_F(MainWindowCommandsTest, SolveCaptionsAndHideList) {
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  Type("x + y = 10\nx - y = 4 = 3\n");
  w_->OnSolve();
  EXPECT_EQ(solution->SubWindow()->windowTitle(),
            QStringLiteral("Last Iteration Values"));

  Type("$HIDEWINDOW Solution\nx = 3\n");
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  EXPECT_EQ(solution->SubWindow()->windowTitle(), QStringLiteral("Solution"));
  EXPECT_FALSE(solution->IsVisible);
}

// As the Preferences dialog's OK sets the unit system.
void SetTemperatureUnits(std::uint8_t units) {
  G().UnitInfo.TUnits = units;
  if (G().MainBlock != nullptr) G().MainBlock->UnitInfo = G().UnitInfo;
}

// New and Open leave nothing of the last document's results on show; the
// title after New names no file, and the unit panel follows the document.
TEST_F(MainWindowCommandsTest, NewAndOpenCloseTheLastResults) {
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  Type("T = 300\n");
  SetTemperatureUnits(KR);
  const fs::path kelvin = docs_.path() / "kelvin.KYV";
  services_->chosen_files = {kelvin};
  services_->chosen_filters = {1};
  w_->OnSaveAs();
  ASSERT_TRUE(fs::exists(kelvin));
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "Open" : "New");
    Type(kPump);
    w_->OnSolve();
    ASSERT_TRUE(solution->IsVisible);
    services_->answers = {kResultNo};  // the typed document goes
    if (open) {
      SetTemperatureUnits(CF);
      w_->EquationsEditor()->SetStatusBar();
      services_->chosen_files = {kelvin};
      w_->OnOpen();
      EXPECT_EQ(EditorText(), "T = 300\n");
      EXPECT_TRUE(w_->EquationsForm()->PanelText(5).startsWith(
          QStringLiteral(" SI K ")))
          << w_->EquationsForm()->PanelText(5).toStdString();
    } else {
      w_->OnNew();
      EXPECT_EQ(w_->windowTitle().toStdString(), "KYV: Untitled");
      w_->Idle();
      EXPECT_EQ(w_->windowTitle().toStdString(), "KYV: Untitled");
    }
    EXPECT_FALSE(solution->IsVisible);
    EXPECT_FALSE(G().CalcDone);
  }
}

// A changed unit system leaves the values of the old one unshown: they
// would carry the new units' names.
TEST_F(MainWindowCommandsTest, UnitSystemChangeHidesTheSolution) {
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  struct Case {
    const char* name;
    void (MainWindow::*command)();
    bool change;
  };
  const Case kCases[] = {
      {"Unit System to K", &MainWindow::OnUnitSystem, true},
      {"Preferences to K", &MainWindow::OnPreferences, true},
      {"Unit System unchanged", &MainWindow::OnUnitSystem, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetTemperatureUnits(CF);
    Type("T = 300\n");
    w_->OnSolve();
    ASSERT_TRUE(solution->IsVisible);
    w_->RunPreferences = [&c](int) {
      if (c.change) SetTemperatureUnits(KR);
      return true;
    };
    (w_->*c.command)();
    EXPECT_EQ(solution->IsVisible, !c.change);
    EXPECT_EQ(G().CalcDone, !c.change);
    EXPECT_EQ(w_->EquationsForm()->PanelText(5).startsWith(
                  QStringLiteral(" SI K ")),
              c.change);
  }
}

// A document saved with its Solution window on show opens with it again,
// showing the values it was saved with; one saved without it does not.
TEST_F(MainWindowCommandsTest, DocumentReopensWithItsSolutionWindow) {
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  Type(kPump);
  w_->OnSolve();
  ASSERT_TRUE(solution->IsVisible);
  const QRect place = solution->SubWindow()->geometry();
  const fs::path shown = docs_.path() / "shown.KYV";
  services_->chosen_files = {shown};
  services_->chosen_filters = {1};
  w_->OnSaveAs();
  solution->Hide();
  const fs::path hidden = docs_.path() / "hidden.KYV";
  services_->chosen_files = {hidden};
  w_->OnSaveAs();

  w_->OnNew();
  services_->chosen_files = {shown};
  w_->OnOpen();
  EXPECT_TRUE(solution->IsVisible);
  EXPECT_EQ(solution->SubWindow()->geometry(), place);
  EXPECT_TRUE(G().CalcDone);
  // b = 4^2 + 1 = 17, as solved before the save.
  const QString values = ShownSolution(*w_->SolutionForm());
  EXPECT_TRUE(values.contains(QRegularExpression(QStringLiteral("b *= *17"))))
      << values.toStdString();

  services_->chosen_files = {hidden};
  w_->OnOpen();
  EXPECT_FALSE(solution->IsVisible);
  EXPECT_TRUE(w_->WindowSlots().At(kSlotEquations)->IsVisible);
}

// The first Solution window stands beside the Equations window at a
// readable size; below it when the main window is narrow.
TEST_F(MainWindowCommandsTest, NewSolutionWindowStandsBesideTheEquations) {
  struct Case {
    const char* name;
    int width;
    bool beside;
  };
  const Case kCases[] = {{"wide", 800, true}, {"narrow", 560, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MainWindow* w = StartMainWindow(c.width, 560);
    ASSERT_NE(w, nullptr);
    G().services = std::make_unique<ScriptedServices>();
    DocumentWindow* equations = w->WindowSlots().At(kSlotEquations);
    DocumentWindow* solution = w->WindowSlots().At(kSlotSolution);
    w->FitEquationsWindow();
    w->OnShowEquations();
    w->EquationsEditor()->setPlainText(QStringLiteral("x = 3\n"));
    w->OnSolve();
    ASSERT_TRUE(solution->IsVisible);
    const QRect s = solution->SubWindow()->geometry();
    const QRect e = equations->SubWindow()->geometry();
    EXPECT_GE(s.width(), 340);
    EXPECT_GE(s.height(), 240);
    EXPECT_FALSE(s.intersects(e)) << "over the Equations window";
    EXPECT_TRUE(QRect(QPoint(0, 0), w->MdiArea()->viewport()->size())
                    .contains(s));
    EXPECT_EQ(s.left() >= e.right(), c.beside);
    // Moved by the user, it keeps its place on the next solve.
    solution->SubWindow()->move(5, 5);
    w->OnSolve();
    EXPECT_EQ(solution->SubWindow()->pos(), QPoint(5, 5));
  }
}

// A window shown for the first time opens wholly inside the work area,
// each at its own cascade step: the Plot window, sized from the screen,
// is cut to the work area instead of reaching below the screen's edge.
TEST_F(MainWindowCommandsTest, NewWindowsOpenInsideTheWorkArea) {
  MainWindow* w = StartMainWindow(700, 480);
  ASSERT_NE(w, nullptr);
  G().services = std::make_unique<ScriptedServices>();
  w->FitEquationsWindow();
  w->OnShowEquations();
  const QRect area(QPoint(0, 0), w->MdiArea()->viewport()->size());
  std::vector<QPoint> corners;
  const std::pair<int, int> kWindows[] = {{kWinPlot, kSlotPlot},
                                          {kWinResiduals, kSlotResiduals},
                                          {kWinFormatted, kSlotFormatted}};
  for (const auto& [kind, slot] : kWindows) {
    SCOPED_TRACE(kind);
    w->ShowKind(kind);
    DocumentWindow* form = w->WindowSlots().At(slot);
    ASSERT_NE(form, nullptr);
    const QRect g = form->SubWindow()->geometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width()
                                  << "x" << g.height();
    for (const QPoint& c : corners) EXPECT_NE(g.topLeft(), c);
    corners.push_back(g.topLeft());
  }
}

// Tile never makes the main window larger than the screen (800 x 600
// offscreen).
TEST_F(MainWindowCommandsTest, TileStaysOnTheScreen) {
  w_->showNormal();
  w_->resize(640, 480);
  Type(kPump);
  w_->OnSolve();
  w_->OnShowEquations();
  ASSERT_TRUE(w_->WindowSlots().At(kSlotSolution)->IsVisible);
  w_->OnTile();
  QApplication::processEvents();
  const QRect screen = w_->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(w_->frameGeometry()))
      << w_->frameGeometry().width() << " x " << w_->frameGeometry().height();
  EXPECT_LE(w_->width(), 640);
}

// Check Units of equations whose units agree tells that no problem was
// found, on the Debug window's unit-check page.
TEST_F(MainWindowCommandsTest, CheckUnitsTellsTheOutcome) {
  Type("L = 100 [m]\nt = 20 [s]\n");
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  services_->boxes.clear();
  w_->CheckUnitsClick();
  EXPECT_TRUE(services_->boxes.empty());
  const TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_TRUE(debug->IsVisible);
  EXPECT_EQ(debug->Mode(), DebugMode::ChkUnits);
  const DebugPage& page = debug->Page();
  ASSERT_FALSE(page.texts.empty());
  EXPECT_EQ(page.texts.back().text, "No unit problems were detected.");
  EXPECT_TRUE(page.clicks.empty());
}

// Every command entered while a calculation runs (as the stop poll lets
// events in) only asks that calculation to stop.
TEST_F(MainWindowCommandsTest, EveryCommandRefusedDuringACalculation) {
  struct Command {
    const char* name;
    std::function<void()> run;
  };
  const Command kCommands[] = {
      {"Solve", [this] { w_->OnSolve(); }},
      {"Check/Format", [this] { w_->OnCheckFormat(); }},
      {"Check Units", [this] { w_->CheckUnitsClick(); }},
      {"Update Guesses", [this] { w_->OnUpdateGuesses(); }},
      {"Reset Guesses", [this] { w_->OnResetGuesses(); }},
      {"Reset Limits", [this] { w_->OnResetLimits(); }},
      {"New", [this] { w_->OnNew(); }},
      {"Open", [this] { w_->OnOpen(); }},
      {"Save", [this] { w_->OnSave(); }},
      {"Save As", [this] { w_->OnSaveAs(); }},
      {"Merge", [this] { w_->OnMerge(); }},
  };
  Type(kPump);
  for (const Command& c : kCommands) {
    SCOPED_TRACE(c.name);
    ClearError(G());
    G().CalcBusy = true;
    services_->chosen_files = {docs_.path() / "never.txt"};
    c.run();
    G().CalcBusy = false;
    EXPECT_EQ(G().ErrorNo, kErrUserStop);
    EXPECT_TRUE(services_->boxes.empty());
    EXPECT_TRUE(services_->file_dialogs.empty());
    EXPECT_TRUE(services_->save_dialogs.empty());
    EXPECT_EQ(EditorText(), kPump);
    EXPECT_FALSE(G().DocumentSaved);
    EXPECT_FALSE(fs::exists(docs_.path() / "never.txt"));
  }
}

}  // namespace
}  // namespace kyv

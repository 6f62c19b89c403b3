// DesktopProgram.cpp - the desktop program's start.
#include "app/ui/DesktopProgram.h"

#include "app/CommandLine.h"
#include "app/DistributableRun.h"
#include "app/MainWindowPlacement.h"
#include "app/ProgramInit.h"
#include "app/RunningCopies.h"
#include "app/StartupLibraries.h"
#include "app/StartupShutdown.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/LocalCommandServer.h"
#include "app/ui/MainWindow.h"
#include "app/ui/TWarnMultCopy.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/DefaultsFile.h"
#include "library/LibraryLists.h"
#include "library/StartupBox.h"
#include "library/ui/TAboutBox.h"
#include "macros/ui/DesktopMacroHost.h"
#include "platform/Clock.h"
#include "platform/LocaleInfo.h"
#include "platform/ui/QtServices.h"
#include "platform/ui/QtText.h"
#include "solution/SolutionText.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include <system_error>

namespace kyv {

namespace fs = std::filesystem;

DesktopProgram::DesktopProgram() = default;
DesktopProgram::~DesktopProgram() = default;

// The shared area as the program starts: services, folders, tables, units
// and the preferences of the settings folder (the built-in ones when there
// are none).
static QtServices& InitializeShared(const fs::path& program_folder,
                                   const fs::path& program_file,
                                   bool ctrl_held) {
  auto owned = std::make_unique<QtServices>();
  QtServices& services = *owned;
  ResetGlobals(std::move(owned), std::make_unique<SystemClock>());
  Globals& g = G();
  g.ProgramFolder = program_folder;
  g.ProgramFile = program_file;
  // Ctrl held at start-up loads no user library, fluids included.
  g.SkipLibraryFluids = ctrl_held;
  // A distributable program reads only its bundle's data, never a source
  // or build tree.
  if (const fs::path self = RunningProgramFile(); IsDistributableProgramFile(self))
    g.ProgramFolder = BundleDataFolder(self);
  const LocaleSeparators locale = UserLocaleSeparators();
  g.DecimalSeparator = locale.decimal;
  g.ThousandSeparator = locale.thousands;
  InitializeProgram();
  LoadStartupPreferences();
  return services;
}

// Whether the settings folder exists or can be made.
static bool SettingsFolderWritable() {
  const fs::path folder = UserConfigFolder();
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

static bool AskOtherCopy(bool& do_not_show_again) {
  TWarnMultCopy dialog;
  dialog.exec();
  do_not_show_again = dialog.DoNotShowAgain();
  return dialog.StartAnother();
}

// The running-copy check; false when the user declined another copy.
static bool CheckOtherCopies(const DesktopStartRec& s, DesktopProgram& p) {
  MainWindow& w = *p.window;
  if (SkipsRunningCopyCheck(s.args, s.alt_held)) return true;
  const RunningCopyRec copy = CheckOtherInstances(
      [&p](std::string_view name) { return p.locks.Take(name); });
  if (!copy.FirstCopy && ShouldWarnOfOtherCopy()) {
    bool do_not_show_again = false;
    const auto ask = s.confirm_other_copy ? s.confirm_other_copy : AskOtherCopy;
    if (!ask(do_not_show_again)) return false;
    (void)StoreNoWarningChoice(do_not_show_again, w.SettingsWritable);
  }
  if (!copy.FirstCopy) p.copy_number = copy.CopyNumber;
  p.first_copy = copy.FirstCopy;
  w.setWindowTitle(QString::fromStdString(ApplicationTitleOf(copy)));
  return true;
}

// How far [px] each later copy's window stands down and right of the
// first one's.
inline constexpr int kCopyOffset = 32;

// A later copy opens in a window of its own, offset from where the first
// one opens, so that both can be seen and told apart.
static PlacementRec PlacementOfCopy(const std::optional<PlacementRec>& stored,
                                    int copy_number) {
  PlacementRec p;
  if (stored && stored->WindowState == kPlacementNormal) {
    p = *stored;
  } else {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    p.Left = room.x();
    p.Top = room.y();
    p.Width = room.width() * 3 / 4;
    p.Height = room.height() * 3 / 4;
  }
  p.WindowState = kPlacementNormal;
  p.Left += kCopyOffset * (copy_number - 1);
  p.Top += kCopyOffset * (copy_number - 1);
  return p;
}

static void ShowMainWindow(MainWindow& w, const StartupPlan& plan,
                           int copy_number) {
  if (plan.Minimized) {
    w.showMinimized();
    return;
  }
  std::optional<PlacementRec> placement = ReadPlacementFile();
  if (copy_number > 1) placement = PlacementOfCopy(placement, copy_number);
  if (!placement) {
    w.showMaximized();
    return;
  }
  w.ApplyPlacement(*placement);
  if (!w.isMaximized()) w.show();
}

// The Equations window in front with the caret in its editor.
static void ShowEquationsWindow(MainWindow& w) {
  DocumentWindow* equations = w.WindowSlots().At(kSlotEquations);
  w.FitEquationsWindow();
  equations->Show();
  equations->BringToFront();
  w.EquationsEditor()->setFocus();
}

// /SOLVE and /SOLVEIW_KYV: solve, copy the solution, end. /SOLVETABLE:
// solve the tables, end without the save question.
static void RunBatch(MainWindow& w, std::int32_t batch) {
  Globals& g = G();
  if (batch == kBatchSolveTable) {
    w.OnSolveTable();
    MarkSaved(StatusReason::SaveDeclined);
    w.OnExit();
    return;
  }
  if (batch == kBatchSolveIW) g.MainBlock->UseArrayTable = false;
  w.OnSolve();
  if (!HasError(g) && ResultsCurrent()) CopytoClip();
  w.OnExit();
}

namespace {

// The main window as the chooser's textbook menu owner.
class MainWindowTextbooks : public TextbookMenuHost {
 public:
  explicit MainWindowTextbooks(MainWindow& w) : w_(w) {}
  void AddTextBookMenu(const fs::path& file,
                       const std::string& caption) override {
    w_.AddTextBookMenu(file, caption);
  }
  void RemoveTextBookMenu() override { w_.RemoveTextBookMenu(); }

 private:
  MainWindow& w_;
};

}  // namespace

// The start-up box: it stands while the user libraries load, then waits
// for the user when `show`; once it is gone, the choice among several
// textbook menu files.
static void RunStartupBox(const DesktopStartRec& s, MainWindow& w, bool show) {
  const StartupBoxFacts facts =
      GatherStartupBoxFacts(UserConfigFolder(), G().clock->UnixSeconds());
  TAboutBox box(&w, FillStartupBox(facts));
  if (show) box.ShowLoading();
  if (s.on_startup_loading) s.on_startup_loading(box);
  LoadStartupLibraries(s.ctrl_held);
  if (show) {
    box.OpenPreferences = [&w] { w.StartupPreferences(); };
    box.OnWaitStarted = s.on_startup_wait;
    box.WaitEvent(s.startup_wait_ms);
  }
  box.close();
  const LibraryLists& lists = UserLibraries();
  if (!OffersTextbookChooser(/*after_startup=*/true, lists.UsesLibraryManager,
                             lists.TextbookFileList.size()))
    return;
  const std::vector<std::string> names =
      TextbookChoices(lists.TextbookFileList);
  std::optional<std::size_t> choice;
  if (s.choose_textbook) {
    choice = s.choose_textbook(names);
  } else {
    QStringList shown;
    for (const std::string& name : names) shown << ToQString(name);
    choice = ChooseTextbookFile(&w, shown);
  }
  MainWindowTextbooks host(w);
  (void)ApplyTextbookChoice(host, lists.TextbookFileList, choice);
}

std::unique_ptr<DesktopProgram> StartDesktopProgram(const DesktopStartRec& s) {
  auto p = std::make_unique<DesktopProgram>();
  QtServices& services =
      InitializeShared(s.program_folder, s.program_file, s.ctrl_held);
  p->window = std::make_unique<MainWindow>();
  MainWindow& w = *p->window;
  services.SetParentWidget(&w);
  // Help pages open in the program's own viewer, with its search.
  services.OpenUrl = [&w](const QUrl& url) { return w.ShowHelpPage(url); };
  w.SettingsWritable = SettingsFolderWritable();
  if (!CheckOtherCopies(s, *p)) return nullptr;
  // A copy whose window has gone no longer counts as running.
  w.AfterExit = [&locks = p->locks] { locks.Release(); };

  const CommandLineRec cl = ParseCommandLine(s.args);
  Globals& g = G();
  // A distributable program takes no batch or hidden start.
  const bool own = !DistributableProgram();
  g.BatchMode = own ? cl.BatchCommand : kBatchNone;
  g.ProgramHidden = own && cl.StartHidden;
  w.StartHidden = own && cl.StartHidden;
  w.CreateDocumentWindows();
  w.ApplyStartupPreferences();
  if (DistributableProgram()) {
    // Locked to its own documents: only "/n" counts.
    ShowMainWindow(w, StartupPlan{}, p->copy_number);
    ShowEquationsWindow(w);
    RunStartupBox(s, w, /*show=*/s.startup_box);
    w.ShowStdAloneStartup();
    StartDistributableProgram(s.args);  // reads the entry's document once
    w.ShowDistributableDocument(s.ctrl_held);
    return p;
  }
  if (p->first_copy) {
    p->command_host = MakeDesktopCommandHost(w);
    p->command_server = std::make_unique<LocalCommandServer>(*p->command_host);
    if (!p->command_server->Listen(RunningCopyLocks::Folder()))
      p->command_server.reset();
  }
  const StartupPlan plan = PlanStartup(cl, s.ctrl_held);
  ShowMainWindow(w, plan, p->copy_number);
  if (!cl.NamesMacro) ShowEquationsWindow(w);
  RunStartupBox(s, w,
                s.startup_box && cl.ShowStartupBox && !cl.NamesMacro &&
                    !cl.StartHidden);
  const bool batch = cl.BatchCommand == kBatchSolve ||
                     cl.BatchCommand == kBatchSolveIW ||
                     cl.BatchCommand == kBatchSolveTable;
  // A batch run compiles as it solves.
  const bool opened =
      !plan.Document.empty() &&
      w.OpenFileName(plan.Document.string(),
                     /*ctrl_held=*/!plan.Compile || batch);
  if (opened && batch && !cl.NamesMacro) {
    RunBatch(w, cl.BatchCommand);
    p->batch_done = true;
  }
  if (cl.NamesMacro) {
    // After start-up, once the event loop runs; the run's own guard sets
    // and clears the macro mode.
    MacroRequest request;
    request.origin = MacroOrigin::CommandLine;
    request.file = cl.MacroFileAsTyped;
    request.arguments = cl.MacroArguments;
    // What the macro left is shown once it ends, unless it quit.
    QTimer::singleShot(0, &w, [&w, request] {
      (void)RunMacroInDesktop(w, request);
      if (w.DidMenuExit()) return;
      w.showNormal();
      ShowEquationsWindow(w);
    });
  }
  return p;
}

}  // namespace kyv

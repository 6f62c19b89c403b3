// TextbookMenuCommand.cpp - File > Load Library and Load Textbook, the
// textbook menu's problems with their Help item, and the Help menu's
// items after Help Index.
#include "app/ui/MainWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QMenu>
#include <QPointer>
#include <QUrl>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/LoadLibraryCommand.h"
#include "app/MainMenus.h"
#include "app/TextbookMenus.h"
#include "app/VersionCheck.h"
#include "app/ui/TIndexDlg.h"
#include "core/dialogs/HelpTopics.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/SearchFolders.h"
#include "core/ui/TAddHelpDlg.h"
#include "entry/EngineEntry.h"
#include "library/LibraryLists.h"
#include "library/StartupBox.h"
#include "library/ui/TAboutBox.h"
#include "platform/Clock.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// Carries out the menu commands for library files, textbook problems and help. Opening a textbook
// problem replaces the document, keeps the problem's help file and name in members, and appends a
// help item to the Help menu; RemoveTextbookHelpItems takes that item away when another problem is
// opened or the document hook fires. CreateHelpItems builds the Help menu's entries, and
// PrepareHelpMenu sets which are enabled from the files and web addresses it finds at that moment.
// Commands that load something stop first if a calculation is running.
constexpr const char* kLibraryFilters =
    "KYV Library files (*.LIB)|*.LIB|FDL external files (*.FDL)|*.FDL|"
    "DLF external files (*.DLF)|*.DLF|DLP external files (*.DLP)|*.DLP|"
    "DLL external files (*.DLL)|*.DLL|"
    "Martin-Hou property files (*.MHE)|*.MHE|"
    "Ideal Gas property files (*.IDG)|*.IDG|All Types (*.*)|*.*|";

fs::path ProgramFile(const char* name) { return G().ProgramFolder / name; }

// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool RegularFile(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec);
}

// Searches the owner's children at all depths by object name and gives null when there is no
// match, so callers test the result.
QAction* Item(QObject* owner, const char* name) {
  return owner->findChild<QAction*>(QString::fromLatin1(name));
}

// True means that the system took the request, not that the page was loaded. An empty address
// gives false without asking the system.
bool OpenWeb(const std::string& address) {
  return !address.empty() &&
         QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

// The version file over HTTPS, read in memory, given up after the time-out.
class NetworkVersionFetcher final : public VersionFetcher {
 public:
  // Makes a blocking call out of Qt's asynchronous request by running a local event loop until the
  // reply has finished. The loop goes on handling the program's other events, so user input can
  // arrive during the wait.
  VersionFetch Fetch(const std::string& url, int timeout_ms) override {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QString::fromStdString(url)));
    // A stalled transfer is aborted by Qt, which also finishes the reply; without this limit the
    // loop below could wait far longer.
    request.setTransferTimeout(timeout_ms);
    // The manager is the reply's parent, so the reply must be declared after it and destroyed
    // first; in the other order it would be deleted twice.
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, &wait,
                     &QEventLoop::quit);
    wait.exec();
    VersionFetch fetch;
    switch (reply->error()) {
      case QNetworkReply::NoError:
        fetch.status = VersionFetch::Status::Fetched;
        // At most 4096 bytes are taken, and the rest of a longer answer is dropped.
        fetch.body = reply->read(4096).toStdString();
        break;
      // No connection or no answer in time counts as Unreachable. An aborted transfer shows up as
      // a cancelled operation, which is why that error is in this group. Errors such as a page not
      // found on the server fall to Failed.
      case QNetworkReply::ConnectionRefusedError:
      case QNetworkReply::HostNotFoundError:
      case QNetworkReply::TimeoutError:
      case QNetworkReply::OperationCanceledError:
      case QNetworkReply::NetworkSessionFailedError:
      case QNetworkReply::TemporaryNetworkFailureError:
        fetch.status = VersionFetch::Status::Unreachable;
        break;
      default:
        fetch.status = VersionFetch::Status::Failed;
        break;
    }
    return fetch;
  }
};

}  // namespace

void MainWindow::OnLoadLibrary() {
  if (RefuseWhileBusy()) return;
  FileOpenRequest request;
  request.title = "Open Library File";
  request.filters = kLibraryFilters;
  request.default_extension = "LIB";
  const std::vector<fs::path> files =
      G().services->ChooseFilesToOpen(request);
  // Leaving here on a cancel keeps the result windows as they were.
  if (files.empty()) return;
  HideResultWindows();
  (void)LoadLibraryFiles(files);
  // These two steps run whatever LoadLibraryFiles returned, so the Equations window and the help
  // list are brought up to date even if a file was not loaded.
  OnShowEquations();
  RebuildLibraryHelpMenu();
}

void MainWindow::OnLoadTextbook() {
  if (RefuseWhileBusy()) return;
  FileOpenRequest request;
  request.title = "Load Textbook File";
  request.filters = "Textbook files (*.TXB)|*.TXB|";
  request.default_extension = "TXB";
  const fs::path file = G().services->ChooseFileToOpen(request);
  if (file.empty()) return;
  AddSearchDir(file.parent_path().string());
  AddTextBookMenu(file, {});
}

void MainWindow::TextBookItemClick(std::int32_t number) {
  if (RefuseWhileBusy()) return;
  TIndexDlg dialog(textbook_file_, number, G().ProgramFolder, this);
  if (dialog.exec() != QDialog::Accepted) return;
  if (dialog.FileName == "-") return;  // its help has been shown
  // Asks before the current document is given up; with CanClear unset, the command goes ahead.
  if (CanClear && !CanClear()) return;
  const fs::path file =
      TextbookFilePath(dialog.FileName, textbook_file_, G().ProgramFolder);
  // The file is checked before InvalidateResults, so a missing file leaves the current document
  // and its results in place. The error is cleared again once the message has been shown.
  if (!RegularFile(file)) {
    SetError(kErrFileNotFound, file.string());
    ShowMessageDlg(GetMessageText(kErrFileNotFound), 4, /*sound=*/true);
    ClearError();
    return;
  }
  InvalidateResults(StatusReason::DocumentReset);
  if (!OpenFileName(file.string())) return;
  // Opening reset the document, which took the old problem's item away.
  RemoveTextbookHelpItems();
  // The reference points into the dialog's index, so it holds only until this method returns.
  // Selected() must be a valid position, as it is not checked here.
  const TextbookProblem& chosen =
      dialog.Index().Problems()[static_cast<std::size_t>(
          dialog.Index().Selected())];
  // Kept in members because the help item's handler runs after the dialog is gone and reads both
  // values at the click.
  textbook_help_file_ =
      TextbookFilePath(chosen.help, textbook_file_, G().ProgramFolder);
  textbook_problem_ = dialog.MenuStr;
  if (chosen.help.empty()) return;
  // The separator and the item go to the end of the menu, the part from help_fixed_items_ on that
  // RemoveTextbookHelpItems empties.
  help_menu_->addSeparator();
  QAction* help = help_menu_->addAction(
      ToQString(GetMessageText(kMsgHelpFor) + textbook_problem_));
  help->setObjectName(QStringLiteral("TextbookHelp"));
  connect(help, &QAction::triggered, this, [this] {
    if (RefuseWhileBusy()) return;
    // The file is looked for at each click, since it may have gone after the item was made.
    if (!RegularFile(textbook_help_file_)) {
      BeepThrottled();
      return;
    }
    ShowTextbookHelp(this, textbook_help_file_, textbook_problem_);
  });
}

void MainWindow::RemoveTextbookHelpItems() {
  if (help_menu_ == nullptr) return;
  // The loop runs over a copy of the list, because each removal shortens the menu's own. With 9
  // fixed items and 11 actions, those at positions 9 and 10 are removed.
  const QList<QAction*> actions = help_menu_->actions();
  for (qsizetype i = help_fixed_items_; i < actions.size(); ++i) {
    help_menu_->removeAction(actions[i]);
    // removeAction only detaches the action. Its deletion waits for the event loop, so an action
    // that is still handling its own click is not destroyed under it.
    actions[i]->deleteLater();
  }
}

void MainWindow::RebuildLibraryHelpMenu() {
  if (library_help_menu_ == nullptr) return;
  // Clearing first lets this method run repeatedly without doubling the entries.
  library_help_menu_->clear();
  BuildLibraryHelpList();
  const std::vector<std::string>& list = UserLibraries().LibraryHelpFileList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Each handler gets its own copy of the name, because BuildLibraryHelpList can rebuild the
    // list while the menu item is still there.
    const std::string file = list[i];
    library_help_menu_->addAction(
        ToQString(LibraryHelpCaption(file)), this, [this, file] {
          std::string name = file;
          // Every ampersand is taken out of the file name: "&Pump.htm" becomes "Pump.htm".
          std::erase(name, '&');
          TAddHelpDlg help(this);
          help.Request.FileName = name;
          help.Request.LibFile = false;
          help.Request.doViewLibFile = false;
          help.SetupWindow();
          // The flag is read only after SetupWindow has worked on the request; when it is set,
          // this dialog is not shown.
          if (!help.isWindowsHLP) help.exec();
        });
  }
}

// The names given to the items are the keys by which PrepareHelpMenu finds them, so a rename has
// to be made in both places.
void MainWindow::CreateHelpItems() {
  QMenu* m = help_menu_;
  RouteItem(m, "HelpIndexWeb1", "Help Index (web)", {}, [] {
    (void)OpenWeb(ReadWebAddresses(G().ProgramFolder).help_index);
  });
  library_help_menu_ = m->addMenu(QStringLiteral("Help for External Libraries"));
  library_help_menu_->menuAction()->setObjectName(
      QStringLiteral("HelpforLibraryRoutines1"));
  RouteItem(m, "KYVManualAcrobat1", "KYV Manual", {}, [this] {
    const fs::path manual = ProgramFile("KYV_MANUAL.PDF");
    // A missing manual and a manual the system won't open end the same way: a message, the item
    // disabled at once, and manual_failed_ set for the next PrepareHelpMenu.
    if (RegularFile(manual) &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(manual.string()))))
      return;
    SetError(kErrNamedNotFound, manual.string());
    ShowMessageDlg(GetMessageText(kErrNamedNotFound), 4, /*sound=*/true);
    ClearError();
    manual_failed_ = true;
    if (QAction* item = Item(this, "KYVManualAcrobat1")) item->setEnabled(false);
  });
  m->addSeparator();
  RouteItem(m, "AboutKYV1", "&About KYV", {}, [this] {
    TAboutBox box(this, FillStartupBox(GatherStartupBoxFacts(
                            UserConfigFolder(), G().clock->UnixSeconds())));
    box.OpenPreferences = [this] { StartupPreferences(); };
    // The box is run by WaitEvent and not by exec(), which would make it modal by itself, so the
    // modality is set by hand first.
    box.setWindowModality(Qt::ApplicationModal);
    box.WaitEvent();
    box.close();
  });
  RouteItem(m, "NewFeatures1", "New Features", {}, [this] {
    TAddHelpDlg help(this);
    help.Request.FileName = ProgramFile("NewFeatures.htm").string();
    help.Request.FuncName = "NEWFEATURES";
    help.SetupWindow();
    if (!help.isWindowsHLP) help.exec();
  });
  RouteItem(m, "KYVwebsite1", "Vornak web site", {}, [] {
    (void)OpenWeb(ReadWebAddresses(G().ProgramFolder).home_page);
  });
  RouteItem(m, "KYVInstantUpdate1", "KYV Instant Update", {}, [this] {
    // A distributable program, or one without a version file address, ends here with no message.
    if (DistributableProgram()) return;
    const WebAddresses web = ReadWebAddresses(G().ProgramFolder);
    if (web.version_file.empty()) return;
    NetworkVersionFetcher fetcher;
    UpdateCheckHooks hooks;
    // The save counts as done only if the document is no longer marked changed afterwards, so a
    // cancelled save gives false.
    hooks.save_document = [this] {
      if (DocumentChanged()) OnSave();
      return !DocumentChanged();
    };
    // The addresses are captured by value; without a download page, the home page is opened.
    hooks.open_download_page = [web] {
      (void)OpenWeb(web.download_page.empty() ? web.home_page
                                              : web.download_page);
    };
    hooks.exit_program = [this] { OnExit(); };
    (void)RunUpdateCheck(fetcher, web.version_file, G().ConfigFolder, hooks);
  });
  // A new document takes the textbook's problem item away.
  QPointer<MainWindow> self(this);
  RegisterDocumentHook(DocumentHook::HelpMenu, [self] {
    // The pointer turns null when the window is destroyed, so a hook that outlives the window does
    // nothing.
    if (self != nullptr) self->RemoveTextbookHelpItems();
  });
}

void MainWindow::PrepareHelpMenu() {
  // Opening the menu while a calculation runs stops the calculation.
  if (RefuseWhileBusy()) return;
  HelpMenuInputs in;
  in.distributable = DistributableProgram();
  in.help_index_page = HelpPageFor(0).has_value();
  in.new_features_page = RegularFile(ProgramFile("NewFeatures.htm"));
  // The list is rebuilt before it is tested, so the item's state follows the help files present
  // now.
  BuildLibraryHelpList();
  in.library_help = !UserLibraries().LibraryHelpFileList.empty();
  in.manual_failed = manual_failed_;
  in.about_box = true;
  const WebAddresses web = ReadWebAddresses(G().ProgramFolder);
  in.help_index_web = web.help_index;
  in.home_page = web.home_page;
  in.version_file = web.version_file;
  const HelpMenuState m = HelpMenuStates(in);
  // A name with no matching item is passed over.
  const auto apply = [this](const char* name, const MenuItemState& state) {
    if (QAction* item = Item(this, name)) item->setEnabled(state.Enabled);
  };
  apply("HelpIndex1", m.HelpIndex);
  apply("HelpIndexWeb1", m.HelpIndexWeb);
  apply("HelpforLibraryRoutines1", m.LibraryHelp);
  apply("KYVManualAcrobat1", m.Manual);
  apply("AboutKYV1", m.About);
  apply("NewFeatures1", m.NewFeatures);
  apply("KYVwebsite1", m.WebSite);
  apply("KYVInstantUpdate1", m.InstantUpdate);
  // The submenu is refilled only when it can be opened.
  if (m.LibraryHelp.Enabled) RebuildLibraryHelpMenu();
}

}  // namespace kyv

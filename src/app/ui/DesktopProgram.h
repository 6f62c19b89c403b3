// DesktopProgram.h - the desktop program's start: the shared area with the
// Qt services, preferences, the running-copy check, the command line, the
// document windows, the main window's placement and the first document.
#pragma once

#include "library/StartupBox.h"
#include "platform/ui/RunningCopyLocks.h"
#include "platform/SourceData.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kyv {

class QtServices;
class MainWindow;
class LocalCommandServer;
class RemoteCommandHost;
class TAboutBox;

struct DesktopStartRec {
  std::vector<std::string> args;  // without the program name
  std::filesystem::path program_folder = SourceDataFolder();
  // The running program file; empty: the one the system reports.
  std::filesystem::path program_file;
  bool ctrl_held = false;  // skip the first compile and the user libraries
  bool alt_held = false;   // skip the running-copy check
  // Asks whether to start another copy (the warning dialog by default);
  // true for Yes, with the check box's state in `do_not_show_again`.
  std::function<bool(bool& do_not_show_again)> confirm_other_copy;
  // Whether the start-up box may show at all (the command line decides
  // further); tests that start several programs in one process keep it
  // off, as showing it lets the event loop run.
  bool startup_box = true;
  // How long the start-up box waits for the user [ms].
  std::uint32_t startup_wait_ms = kStartupWaitMs;
  // Called with the start-up box as the user libraries begin to load, and
  // once its wait has begun; null: nothing.
  std::function<void(TAboutBox&)> on_startup_loading;
  std::function<void(TAboutBox&)> on_startup_wait;
  // Picks one of several textbook menu files (their names, the last
  // offered first); nullopt for Cancel. The chooser dialog by default.
  std::function<std::optional<std::size_t>(const std::vector<std::string>&)>
      choose_textbook;
};

struct DesktopProgram {
  DesktopProgram();
  ~DesktopProgram();
  RunningCopyLocks locks;  // released after the window is gone
  std::unique_ptr<MainWindow> window;
  // The first copy's command server (none in a distributable program);
  // gone before the window it drives.
  std::unique_ptr<RemoteCommandHost> command_host;
  std::unique_ptr<LocalCommandServer> command_server;
  bool batch_done = false;  // a batch command ran and the window closed
  int copy_number = 1;      // 2 and up: other copies were running
  bool first_copy = false;  // no other copy ran when this one started
};

// Runs the start; null when the user declined to start another copy,
// before any document window existed.
std::unique_ptr<DesktopProgram> StartDesktopProgram(const DesktopStartRec& s);

}  // namespace kyv

// DesktopProgram.h - the desktop program's start: the shared area with the
// Qt services, preferences, the running-copy check, the command line, the
// document windows, the main window's placement and the first document.
#pragma once

#include "platform/ui/RunningCopyLocks.h"
#include "platform/SourceData.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kyv {

class QtServices;
class MainWindow;

struct DesktopStartRec {
  std::vector<std::string> args;  // without the program name
  std::filesystem::path program_folder = SourceDataFolder();
  bool ctrl_held = false;  // skip the first compile and the user libraries
  bool alt_held = false;   // skip the running-copy check
  // Asks whether to start another copy (the warning dialog by default);
  // true for Yes, with the check box's state in `do_not_show_again`.
  std::function<bool(bool& do_not_show_again)> confirm_other_copy;
};

struct DesktopProgram {
  DesktopProgram();
  ~DesktopProgram();
  RunningCopyLocks locks;  // released after the window is gone
  std::unique_ptr<MainWindow> window;
  bool batch_done = false;  // a batch command ran and the window closed
  int copy_number = 1;      // 2 and up: other copies were running
};

// Runs the start; null when the user declined to start another copy,
// before any document window existed.
std::unique_ptr<DesktopProgram> StartDesktopProgram(const DesktopStartRec& s);

}  // namespace kyv

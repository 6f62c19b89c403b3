// DesktopFixture.h - a desktop program started in the test: its own data
// folder (the shipped files plus what a test adds), settings folder
// (XDG_CONFIG_HOME) and runtime folder for the running-copy locks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "app/ui/DesktopProgram.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "platform/SourceData.h"

namespace kyv {

class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest()
      : config_env_("XDG_CONFIG_HOME", config_.path().string()),
        runtime_env_("XDG_RUNTIME_DIR", runtime_.path().string()) {}

  void SetUp() override {
    namespace fs = std::filesystem;
    for (const char* name : {"UNITS.TXT", "Constants.txt", "KYV.DFT"})
      fs::copy_file(fs::path(SourceDataFolder()) / name, data_.path() / name);
  }

  std::filesystem::path ConfigFolder() const { return config_.path() / "kyv"; }

  // Writes `text` to `name` of `folder` (made when missing).
  static std::filesystem::path Write(const std::filesystem::path& folder,
                                     const std::string& name,
                                     const std::string& text) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name) << text;
    return folder / name;
  }

  // Starts a program with `args`; every start is kept until the test ends.
  DesktopProgram* Start(std::vector<std::string> args, bool ctrl = false) {
    DesktopStartRec s;
    s.args = std::move(args);
    s.program_folder = data_.path();
    s.ctrl_held = ctrl;
    s.program_file = program_file_;
    // No start-up box, and no wait, unless a test asks for them.
    s.startup_box = startup_box_;
    s.startup_wait_ms = startup_wait_ms_;
    s.on_startup_loading = on_startup_loading_;
    s.on_startup_wait = on_startup_wait_;
    s.choose_textbook = choose_textbook_;
    s.confirm_other_copy = [this](bool& do_not_show_again) {
      ++confirm_calls_;
      do_not_show_again = false;
      return confirm_answer_;
    };
    programs_.push_back(StartDesktopProgram(s));
    return programs_.back().get();
  }

  // Starts a program with /mult and shows its main window, not maximised,
  // at width x height; nullptr when the start failed.
  MainWindow* StartMainWindow(int width, int height) {
    DesktopProgram* p = Start({"/mult"});
    if (p == nullptr || !p->window) return nullptr;
    p->window->showNormal();
    p->window->resize(width, height);
    return p->window.get();
  }

  TempDir data_;
  TempDir docs_;
  int confirm_calls_ = 0;
  bool confirm_answer_ = true;
  std::filesystem::path program_file_;  // empty: the test program's own
  bool startup_box_ = false;
  std::uint32_t startup_wait_ms_ = 0;
  std::function<void(TAboutBox&)> on_startup_loading_;
  std::function<void(TAboutBox&)> on_startup_wait_;
  std::function<std::optional<std::size_t>(const std::vector<std::string>&)>
      choose_textbook_;

 private:
  TempDir config_;
  TempDir runtime_;
  ScopedEnv config_env_;
  ScopedEnv runtime_env_;

 protected:
  std::vector<std::unique_ptr<DesktopProgram>> programs_;
};

// A main window started at width x height whose services are scripted:
// the boxes and questions a test answers and then reads.
class ScriptedWindowTest : public DesktopTest {
 protected:
  void StartScripted(int width, int height) {
    w_ = StartMainWindow(width, height);
    ASSERT_NE(w_, nullptr);
    auto services = std::make_unique<ScriptedServices>();
    services_ = services.get();
    G().services = std::move(services);
  }

  MainWindow* w_ = nullptr;
  ScriptedServices* services_ = nullptr;
};

}  // namespace kyv

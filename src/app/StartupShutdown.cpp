// StartupShutdown.cpp - start and end decisions of the desktop program.
#include "app/StartupShutdown.h"

#include <system_error>

#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/ConfigFolders.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/PreferencesFile.h"

namespace kyv {

namespace fs = std::filesystem;

// Turns the start and the end of the program into plain decisions that the caller carries out.
// LoadStartupPreferences and PlanStartup both build paths from ProgramFolder in the shared
// Globals, so that folder must be set before either runs. DecideExit weighs the save answer first
// and running work second.
void LoadStartupPreferences() {
  Globals& g = G();
  g.PreferencesFileName = (g.ProgramFolder / kPreferencesFileName).string();
  const bool loaded = SettingsFileForReading(g.PreferencesFileName) &&
                      LoadPreferences(g.PreferencesFileName);
  if (!loaded) SetDefaultPreferences();
}

StartupPlan PlanStartup(const CommandLineRec& cl, bool ctrl_held) {
  StartupPlan plan;
  plan.Minimized = cl.NamesMacro || cl.StartHidden;
  plan.Compile = !ctrl_held;
  plan.RunMacro = cl.NamesMacro;
  if (cl.NamesMacro || cl.CommandLineDocument.empty()) {
    // With an error code a file system failure does not throw; Document then stays empty.
    std::error_code ec;
    const fs::path hello = G().ProgramFolder / kHelloFileName;
    if (fs::exists(hello, ec)) plan.Document = hello;
    return plan;
  }
  std::error_code ec;
  plan.Document = fs::absolute(cl.CommandLineDocument, ec);
  return plan;
}

ExitRec DecideExit(bool can_clear, bool settings_writable) {
  Globals& g = G();
  ExitRec exit;
  const bool macro = MacroRuns();
  if (!DistributableProgram() && !macro && !can_clear) {
    exit.Outcome = ExitOutcome::Refused;
    return exit;
  }
  // Reached only after the save answer, so a refusal wins even during a calculation and sets no
  // error.
  if (g.CalcBusy || AnimationRuns()) {
    SetErrorNumber(g, kErrUserStop);
    exit.Outcome = ExitOutcome::StopRequest;
    return exit;
  }
  exit.StorePreferences =
      !DistributableProgram() && !macro && settings_writable;
  return exit;
}

}  // namespace kyv

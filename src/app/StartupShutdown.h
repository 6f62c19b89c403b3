// StartupShutdown.h - the decisions of the desktop program's start and
// end that need no window: which document opens first and whether it is
// compiled, and what the Exit command may do.
#pragma once

#include <filesystem>

#include "app/CommandLine.h"

namespace kyv {

// The preferences file, looked for in the user's settings folder first.
inline constexpr char kPreferencesFileName[] = "KYV.PRF";

// Names KYV.PRF of ProgramFolder as the preferences file and loads it; the
// built-in preferences when there is none or it fails to load.
void LoadStartupPreferences();

// The document opened when no other is named (also in place of one named
// beside a macro file).
inline constexpr char kHelloFileName[] = "HELLO.TXT";

struct StartupPlan {
  std::filesystem::path Document;  // empty: start with an empty document
  bool Minimized = false;          // the main window starts minimised
  bool Compile = true;             // compile the document once opened
  bool RunMacro = false;           // run CommandLineMacro after that
};

// What the start-up opens for `cl`: HELLO.TXT of ProgramFolder when a
// macro file is named or no document is, else the named document (taken
// from the current folder when relative). Ctrl held skips the compile.
StartupPlan PlanStartup(const CommandLineRec& cl, bool ctrl_held);

// What the Exit command does.
enum class ExitOutcome {
  Refused,      // the user kept the document: nothing changed
  StopRequest,  // a calculation runs: error 58 set, the program stays
  Close,        // the program closes
};

struct ExitRec {
  ExitOutcome Outcome = ExitOutcome::Close;
  bool StorePreferences = false;  // write the preferences file first
};

// OnExit's decision. `can_clear` is the answer of the save question.
// A calculation or animation running sets error 58.
ExitRec DecideExit(bool can_clear, bool settings_writable);

}  // namespace kyv

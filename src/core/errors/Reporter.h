// Reporter.h - who started a run and where its messages go: the run
// policies and the reporters a caller chooses between (message boxes,
// which kyv-cli's services print to standard error, and the macro log).
#pragma once

#include <string_view>

namespace kyv {

// Who started a run. New ways of starting one add a policy here and its
// rules beside the others (core/errors/RunPolicies), never a flag of their own.
enum class RunPolicy {
  MenuCommand,     // a command of the menus, tool bar or keys
  TableRow,        // one row of a table run
  MacroStatement,  // a statement of a macro
  DiagramButton,   // a calculate button of the Diagram window
  LibraryLoad,     // a library file being loaded
  Purge,           // Purge Unused Variables checking the equations
  Batch,           // kyv-cli or a batch command line
  DiagramUpdate,   // a Diagram control that acts on a change recompiles
  RemoteCommand,   // a command of the local command server
};

// Where the messages of a run go.
class Reporter {
 public:
  virtual ~Reporter() = default;
  // Reports an error's `text`, as information or as an error, with the
  // occasion's sound. True when it was shown and is done with; false when
  // it was only noted and stays pending for the caller (the macro log).
  virtual bool Report(std::string_view text, bool information,
                      bool sound) = 0;
};

// The services' message box: a window in the desktop, standard error in
// kyv-cli.
class MessageBoxReporter final : public Reporter {
 public:
  bool Report(std::string_view text, bool information, bool sound) override;
};

// The macro log: the macro goes on and decides what the error means.
class MacroLogReporter final : public Reporter {
 public:
  bool Report(std::string_view text, bool information, bool sound) override;
};

}  // namespace kyv

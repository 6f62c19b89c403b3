// ProgramRunner.h - starting a program or opening a document and waiting
// for the program to end, without ever handing text to a shell.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kyv {

// The words of a command text: blanks and tabs separate them, a double
// quote groups (and is dropped), a backslash is an ordinary character.
// With `single_quotes_group` a single quote groups as well. No shell
// operator has a meaning: ";", "|", "$(...)" and the like stay text.
std::vector<std::string> SplitCommandLine(std::string_view text,
                                          bool single_quotes_group);

// Starts the program that `command_line` names with the words behind it
// as its arguments and waits until it ends, letting pending events run and
// polling for the user's stop (a stop becomes error 58 once the program has
// ended). A name that is no program but an existing document is opened
// with xdg-open, when there is one, and not waited for. When nothing could
// be started, message 374 (not found) or 635 is shown as an error box and
// the result is false. `show_after` is kept for callers; the desktop brings
// a started program's window forward by itself.
bool ExecuteAndWait(std::string_view command_line, bool show_after);

// The program `words` name (the first word; a name with a folder part from
// the current folder, a bare one along PATH) started with the other words
// as its arguments and waited for as ExecuteAndWait waits. `shown` names
// it in message 374 or 635 when it cannot start; the result is then false.
bool ExecuteWordsAndWait(const std::vector<std::string>& words,
                         std::string_view shown);

// Whether the first of `words` names a program that could be started.
bool NamesProgram(const std::vector<std::string>& words);

// The executable file a bare program name finds along PATH (an empty
// entry is the current folder, as for execvp).
std::optional<std::filesystem::path> FindOnPath(std::string_view name);

// A program run under our control: no shell, no terminal input, in its
// own process group so that nothing it starts outlives a kill.
struct ProgramRunRequest {
  std::vector<std::string> Argv;  // Argv[0] is the program (PATH searched)
  std::filesystem::path Folder;   // working folder; empty: ours
  // Variables set on top of our environment.
  std::vector<std::pair<std::string, std::string>> Environment;
  std::chrono::milliseconds TimeLimit{0};  // 0: none
};

struct ProgramRunResult {
  bool Started = false;
  int StartError = 0;     // errno of a failed start
  int ExitStatus = -1;    // exit code; -1 when it ended by a signal
  bool TimedOut = false;  // killed at the time limit
  bool Stopped = false;   // killed at the user's stop (error 58 set)
};

// Runs the request and waits, letting pending events run and polling for
// the user's stop. At the time limit or a stop the program's whole process
// group is killed and reaped before this returns. Standard input is empty
// and the program's output is dropped. Shows no message.
ProgramRunResult RunProgram(const ProgramRunRequest& request);

}  // namespace kyv

// ProgramRunner.h - starting a program or opening a document and waiting
// for the program to end, without ever handing text to a shell.
#pragma once

#include <string>
#include <string_view>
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

}  // namespace kyv

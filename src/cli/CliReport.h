// CliReport.h - what kyv-cli prints to standard error about a run: each
// box, an error with its number (and the line of its statement), a
// question as a statement followed by the information its Yes would have
// shown, and the warnings. Text from the document never sends a control
// byte to the terminal.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kyv {

class CliServices;
struct CliMessage;

// UTF-8 text of the Windows-1252 `cp1252` for the console: each control
// byte (C0 but tab, DEL, and the five bytes 1252 leaves undefined, which
// would become C1 controls) written as "\x" and two upper-case hex digits.
std::string ForConsole(std::string_view cp1252);

// The text of a box as kyv-cli prints it: a question becomes a statement;
// an offer of a window also loses the sentence that recommends the window,
// since its information is printed instead.
std::string MessageStatement(const CliMessage& m);

// Prints the boxes of the run in order, each followed by what it offers;
// the box of the last reported error is printed with its number and
// statement. Returns whether an error (not a warning or information) was
// shown; an error box shown while no error was pending is a message after
// which the run went on, and does not count. `first`: the boxes before it
// were printed already.
bool PrintMessages(const CliServices& services, std::ostream& err,
                   std::size_t first = 0);

// Prints the collected warnings.
void PrintWarnings(std::ostream& err);

}  // namespace kyv

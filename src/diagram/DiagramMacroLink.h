// DiagramMacroLink.h - a link button that plays a macro file with the
// arguments its text gives: an argument naming a main-block variable is
// replaced by the variable's value.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "diagram/DiagramRecs.h"

namespace kyv {

// Plays the macro `file` with `arguments` as %%1, %%2 ...; the desktop
// sets it to its macro runner. Without one a macro link shows 1221.
using DiagramMacroRunner = std::function<void(
    const std::filesystem::path& file, const std::vector<std::string>& arguments)>;
void SetDiagramMacroRunner(DiagramMacroRunner runner);

// The next argument taken off the front of `text` (leading blanks
// dropped): a blank ends it, the list separator too outside brackets. A
// parenthesis sets error 16, shows its message and gives an empty
// argument, `text` keeping what follows. `text` is then cut to
// `max_length`.
std::string GetMacroArgument(std::string& text, std::size_t max_length);

// The arguments of an argument text: a name of a main-block variable
// becomes its value, any other text stays. Collecting stops at an error.
std::vector<std::string> MacroLinkArguments(std::string text);

// The release of a macro link: the file name before the first ".EMF" of
// the upper-cased text, found, the document's consent asked, then played
// with its arguments.
void doRunMacro(const TPlotButton& button);

}  // namespace kyv

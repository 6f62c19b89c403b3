// HelpContexts.h - every help context the program gives a window, a
// dialog or a menu command, with what has it: the list the help pages
// must cover (a test walks it).
#pragma once

#include <span>
#include <string_view>

namespace kyv {

struct HelpContextRec {
  int context = 0;
  std::string_view topic;  // the window, dialog or menu command
};

// In ascending order of context; 0 is the contents page.
std::span<const HelpContextRec> RegisteredHelpContexts();

}  // namespace kyv

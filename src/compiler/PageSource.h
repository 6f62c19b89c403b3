// PageSource.h - what the last compile leaves for the formatted page
// besides the equations: the $INCLUDE lines, the order of the compiled
// routines and blocks, and the main-program lines of $IF sections that
// were not compiled.
#pragma once

#include <string>
#include <vector>

namespace kyv {

// What the page shows besides the compiled equations, as the last compile
// and the Equations window leave it.
struct FormattedPageSource {
  std::string Text;  // the Equations text (TxtBuffer)
  std::vector<std::string> IncludeLines;
  // Compiled order of routines and blocks: "F... n" a function or
  // procedure of slot n, any other "... n" the block of Tag n.
  std::vector<std::string> BlockOrder;
  // Main-program lines inside $IF sections that were not compiled.
  std::vector<std::string> UncompiledLines;
};

// Fills the lists of `source` from the last compile; its text is left.
void FillPageLists(FormattedPageSource& source);

}  // namespace kyv

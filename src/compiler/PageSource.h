// PageSource.h - what the last compile leaves for the formatted page
// besides the equations: the $INCLUDE lines, the order of the compiled
// routines and blocks, and the main-program lines of $IF sections that
// were not compiled.
#pragma once

#include "windows/FormattedPage.h"

namespace kyv {

// Fills the lists of `source` from the last compile; its text is left.
void FillPageLists(FormattedPageSource& source);

}  // namespace kyv

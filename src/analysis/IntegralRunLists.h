// IntegralRunLists.h - the Integral table of a table calculation: its
// columns' integral data lists start empty once it is set up for the runs.
#pragma once

namespace kyv {

// Gives every column of the Integral window's table an empty integral data
// list. No Integral window: nothing.
void StartIntegralRunLists();

}  // namespace kyv

// ArraysColumnFormats.h - the formats the user gave the Arrays table's
// columns, taken back by the main program's array variables.
#pragma once

namespace kyv {

// The display format, units and alternate units of each column of the
// main program's tab go into its array variables, as the Solution window
// shows them. Nothing without that tab or while UseArrayWindow is off.
void TakeArraysColumnFormats();

}  // namespace kyv

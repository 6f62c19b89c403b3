// BlockTabName.h - the caption of a program block's tab in the Integral
// table window, and the test that finds a block's tab by its caption.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

struct BlockRec;

// The block's name; "Main" for the main program, whose name is empty.
std::string BlockTabName(const BlockRec& block);
// Whether the tab captioned `tab` belongs to `block` (case-insensitive).
// An empty caption, as documents kept it for the main program, is its too.
bool IsBlockTab(const BlockRec& block, std::string_view tab);

}  // namespace kyv

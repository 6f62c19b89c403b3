// Blocks.h - creation and look-up of program blocks in the shared block
// list.
#pragma once

#include <string_view>

namespace kyv {

struct BlockRec;

// Makes a block, appends it to BlockList and returns it; the caller sets
// Name and UCName. nullptr (error 75) when memory runs out.
BlockRec* NewBlockRec();

// The subprogram or module block named `name` (case-insensitive), made when
// there is none.
BlockRec* FindOrCreateModuleBlock(std::string_view name);

}  // namespace kyv

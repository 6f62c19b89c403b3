// PartitionFixture.h - a current block whose equations lie in given
// partition blocks, for the texts that count equations and blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "core/document/Disposal.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"

namespace kyv {

// Gives the current block equations in the given partition blocks and
// `blocks` as its block count.
inline void Partition(const std::vector<std::int32_t>& eqn_blocks,
                      std::int32_t blocks) {
  BlockRec& b = *G().CurrentBlock;
  EquationRec* last = nullptr;
  for (const std::int32_t block_no : eqn_blocks) {
    EquationRec* e = NewEquationRec();
    e->Block = block_no;
    (last ? last->NextEqn : b.FirstEqnHndl) = e;
    last = e;
  }
  b.NEqns = static_cast<std::int32_t>(eqn_blocks.size());
  b.Blocks = blocks;
}

}  // namespace kyv

// SolveContext.cpp - the random stream of a solve.
#include "solver/SolveContext.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"

#include <algorithm>

namespace kyv {

// Draws from the generator inside the given context, so a draw advances that solve's sequence
// alone; the other functions limit the block count, name blocks for messages and report a broken
// block structure.
Real UniformRandom(SolveContext& ctx) {
  // The top 53 bits scaled by 2^-53: uniform on [0, 1), never 1.
  constexpr Real kScale = 1.0L / 9007199254740992.0L;
  return static_cast<Real>(ctx.random() >> 11) * kScale;
}

std::int32_t BlocksSolved(const SolveContext& ctx, const BlockRec& block) {
  // A limit past the partition changes nothing: with 5 blocks, last_block 9 gives 5 and last_block
  // 3 gives 3.
  if (ctx.last_block < 0) return block.Blocks;
  return std::min(block.Blocks, ctx.last_block);
}

std::string BlockNumberText(const BlockRec& block, std::int32_t block_no) {
  std::string text = std::to_string(block_no);
  if (&block != DocumentState().MainBlock) text += " in " + block.Name;
  return text;
}

void ReportBlockStructureError(BlockRec& block, std::int32_t block_no) {
  block.LastEqnHndl = nullptr;
  SetError(kErrBlockStructure, std::to_string(block_no));
  ErrorState().NextHelpContext = kResidualsHelpContext;
}

}  // namespace kyv

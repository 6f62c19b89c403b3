// Blocks.cpp - creation and look-up of program blocks.
#include "core/document/Blocks.h"

#include <new>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "platform/FixedText.h"

namespace kyv {

// Keeps the program's blocks in the shared BlockList, the main program at index 0 and the others
// behind it. A request by name looks through the list first; a block found there is reset for
// reuse, otherwise a new one is appended and named. Either way the block then takes the main
// block's unit settings, and the search folders are added.
inline constexpr std::int32_t kModuleArgBytes = 200;

BlockRec* NewBlockRec() {
  Globals& g = G();
  try {
    auto block = std::make_unique<BlockRec>();
    // The size before the append is the block's own index: the first block gets Tag 0 and is the
    // main program, which takes its units from the globals since no main block exists before it.
    block->Tag = static_cast<std::int32_t>(g.BlockList.size());
    const bool is_main = block->Tag == 0;
    InitBlockRec(*block, is_main,
                 is_main ? g.UnitInfo : g.MainBlock->UnitInfo);
    g.BlockList.push_back(std::move(block));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
  return g.BlockList.back().get();
}

static BlockRec* FindModuleBlock(const std::string& uc_name) {
  auto& list = G().BlockList;
  // Starts at 1 so that a module never matches the main program.
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i]->UCName == uc_name) return list[i].get();
  return nullptr;
}

static void ReuseModuleBlock(BlockRec& block) {
  if (!block.isExternal || LoadsLibrary()) {
    for (int n = 0; n < block.NVars; ++n) block.Variable[n]->InUse = 0;
  }
  if (block.ModuleFuncStack) block.ModuleFuncStack->NArgs = 0;
}

static BlockRec* MakeModuleBlock(std::string_view name) {
  BlockRec* block = NewBlockRec();
  if (!block) return nullptr;
  // Named here so that the next look-up finds the block.
  block->Name = CutText(name, kNameCapacity);
  block->UCName = UpperAscii(block->Name);
  block->StartPos = 0;
  block->EndPos = kLargestInteger;
  block->inEqnWindow = false;
  block->NEqnIntegralVars = 0;
  block->isExternal = LoadsLibrary();
  block->NVarRefNo = 0;
  block->ModuleFuncStack =
      NewFunctionRef(block->Name, kBlockHeadFuncNo, kModuleArgBytes);
  return block;
}

BlockRec* FindOrCreateModuleBlock(std::string_view name) {
  Globals& g = G();
  // Cut before the comparison, because UCName is made from the cut name; a longer name would
  // otherwise never match its own block.
  BlockRec* block = FindModuleBlock(UpperAscii(CutText(name, kNameCapacity)));
  if (block) {
    ReuseModuleBlock(*block);
  } else {
    block = MakeModuleBlock(name);
    if (!block) return nullptr;
  }
  block->HasUnitInfo = false;
  if (block != g.MainBlock) block->UnitInfo = g.MainBlock->UnitInfo;
  AddSearchDir(g.WorkingFolder.string());
  for (const std::string& folder : g.PreferredFolders) AddSearchDir(folder);
  return block;
}

}  // namespace kyv

// PurgeUnused.cpp - the analysis, the renumbering and the command.
#include "app/PurgeUnused.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "app/CalculationCommands.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

inline constexpr int kYesNoBox = 5;
inline constexpr int kPurgeUnusedInformationBox = 1;

static void MarkNamed(BlockRec& block, std::int32_t var_no) {
  if (VariableRec* v = VariableAt(block, var_no)) v->Extra = kReferencedMark;
}

// Marks what a block's own variables name: themselves when the compiler
// keeps them (inStatus), and their guess and bound sources.
static void MarkOwnReferences(BlockRec& block) {
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    const VariableRec& v = *block.Variable[n - 1];
    if (v.inStatus) MarkNamed(block, n);
    MarkNamed(block, v.GuessVarNo);
    MarkNamed(block, v.LowerVarNo);
    MarkNamed(block, v.UpperVarNo);
  }
}

static bool IsKept(const VariableRec& v, bool main) {
  return v.InUse != 0 || v.Extra != 0 || (main && v.isKeyVarComment);
}

static std::int32_t CountKept(const BlockRec& block, bool main) {
  std::int32_t kept = 0;
  for (std::int32_t n = 1; n <= block.NVars; ++n)
    if (IsKept(*block.Variable[n - 1], main)) ++kept;
  return kept;
}

static bool IsPurgedKind(const BlockRec& block) {
  return block.isSubProgram && !block.isExternal;
}

// Numbers held outside the block's own records that the purge keeps
// alive: the registered owners, the key and macro variable lists.
static std::vector<std::int32_t> OutsideReferences() {
  Globals& g = G();
  std::vector<std::int32_t> refs;
  for (const VariableRefHook& hook : g.VariableRefHooks)
    if (hook.Collect) hook.Collect(refs);
  refs.insert(refs.end(), g.KeyVarList.begin(), g.KeyVarList.end());
  refs.insert(refs.end(), g.MacroVarList.begin(), g.MacroVarList.end());
  return refs;
}

static std::int32_t Renumbered(std::span<const std::int32_t> renumber,
                               std::int32_t old_no) {
  if (old_no < 1 || old_no >= static_cast<std::int32_t>(renumber.size()))
    return 0;
  return renumber[static_cast<std::size_t>(old_no)];
}

static void RenumberList(std::span<const std::int32_t> renumber,
                         std::vector<std::int32_t>& list, bool drop_gone) {
  for (std::int32_t& n : list) n = Renumbered(renumber, n);
  if (drop_gone) std::erase(list, 0);
}

// Compacts `block`'s variables: a kept variable takes the next number, the
// others are freed. Returns the renumbering table (entry 0 is 0).
static std::vector<std::int32_t> CompactBlock(BlockRec& block, bool main) {
  Globals& g = G();
  std::vector<std::int32_t> renumber(
      static_cast<std::size_t>(block.NVars) + 1, 0);
  std::vector<std::string> texts;
  if (main) texts.resize(1);
  std::int32_t kept = 0;
  for (std::int32_t old_no = 1; old_no <= block.NVars; ++old_no) {
    std::unique_ptr<VariableRec>& v = block.Variable[old_no - 1];
    const bool keep = IsKept(*v, main);
    std::string text;
    if (main && old_no < static_cast<std::int32_t>(g.KeyVarComments.size()))
      text = std::move(g.KeyVarComments[old_no]);
    if (!keep) {
      v.reset();
      continue;
    }
    renumber[old_no] = ++kept;
    v->DebugUse = old_no;
    v->inStatus = false;
    block.Variable[kept - 1] = std::move(v);
    if (main) texts.push_back(std::move(text));
  }
  block.Variable.resize(static_cast<std::size_t>(kept));
  block.NVars = kept;
  for (const auto& v : block.Variable) {
    v->GuessVarNo = Renumbered(renumber, v->GuessVarNo);
    v->LowerVarNo = Renumbered(renumber, v->LowerVarNo);
    v->UpperVarNo = Renumbered(renumber, v->UpperVarNo);
    v->DebugUse = 0;
  }
  RebuildVarNameHash(block);
  // The compiled lists until the next compile rebuilds them.
  RenumberList(renumber, block.AlphaVar, /*drop_gone=*/true);
  block.NAlphaVar = static_cast<std::int32_t>(block.AlphaVar.size());
  RenumberList(renumber, block.VarRefNo, /*drop_gone=*/false);
  RenumberList(renumber, block.CommonVarList, /*drop_gone=*/true);
  for (std::int32_t& n : block.VarNoIns) n = Renumbered(renumber, n);
  for (std::int32_t& n : block.VarNoOuts) n = Renumbered(renumber, n);
  if (main) {
    texts.emplace_back();  // one entry more than there are variables
    g.KeyVarComments = std::move(texts);
  }
  return renumber;
}

// A block's Tag is its position at creation, so that a block made later
// gets a new one; after blocks left the list, each takes its position and
// the tags that name blocks follow.
static void RetagBlocks() {
  Globals& g = G();
  std::unordered_map<std::int32_t, std::int32_t> new_tag;
  for (std::size_t b = 0; b < g.BlockList.size(); ++b)
    new_tag.emplace(g.BlockList[b]->Tag, static_cast<std::int32_t>(b));
  const auto retag = [&new_tag](std::int32_t tag) {
    const auto it = new_tag.find(tag);
    return it == new_tag.end() ? 0 : it->second;
  };
  for (const auto& block : g.BlockList) {
    block->CalledBy = retag(block->CalledBy);
    for (const auto& v : block->Variable)
      if (v->ModBlockNo != 0) v->ModBlockNo = retag(v->ModBlockNo);
  }
  for (std::size_t b = 0; b < g.BlockList.size(); ++b)
    g.BlockList[b]->Tag = static_cast<std::int32_t>(b);
}

}  // namespace kyv

std::int32_t kyv::CountUnusedVariables(std::int32_t& unused_subprograms) {
  Globals& g = G();
  unused_subprograms = 0;
  BlockRec& main = *g.MainBlock;
  for (const auto& v : main.Variable) v->Extra = 0;
  for (const std::int32_t n : OutsideReferences()) MarkNamed(main, n);
  MarkOwnReferences(main);
  std::int32_t unused = main.NVars - CountKept(main, /*main=*/true);
  for (std::size_t b = 1; b < g.BlockList.size(); ++b) {
    BlockRec& block = *g.BlockList[b];
    if (!IsPurgedKind(block)) continue;
    if (!block.inUse) {
      ++unused_subprograms;
      continue;
    }
    for (const auto& v : block.Variable) v->Extra = 0;
    MarkOwnReferences(block);
    unused += block.NVars - CountKept(block, /*main=*/false);
  }
  return unused;
}

std::vector<std::int32_t> kyv::PurgeUnusedVariables() {
  Globals& g = G();
  BlockRec* current = g.CurrentBlock;
  std::vector<std::int32_t> renumber = CompactBlock(*g.MainBlock, true);
  for (const VariableRefHook& hook : g.VariableRefHooks)
    if (hook.Renumber) hook.Renumber(renumber);
  RenumberList(renumber, g.KeyVarList, /*drop_gone=*/false);
  RenumberList(renumber, g.MacroVarList, /*drop_gone=*/false);
  std::vector<std::unique_ptr<BlockRec>> kept_blocks;
  kept_blocks.reserve(g.BlockList.size());
  for (std::size_t b = 0; b < g.BlockList.size(); ++b) {
    std::unique_ptr<BlockRec>& block = g.BlockList[b];
    if (b > 0 && IsPurgedKind(*block)) {
      if (!block->inUse) {
        if (block.get() == current) current = g.MainBlock;
        continue;  // freed with the old list
      }
      CompactBlock(*block, /*main=*/false);
    }
    kept_blocks.push_back(std::move(block));
  }
  g.BlockList = std::move(kept_blocks);
  RetagBlocks();
  // The block in hand stays, unless it went with the purge.
  if (current != g.CurrentBlock) g.CurrentBlock = current;
  return renumber;
}

namespace kyv {

// Check/Format with error 70 kept quiet; true when no error is left.
static bool QuietCheck() {
  Globals& g = G();
  g.PurgeRunning = true;
  const CheckFormatPlan plan = RunCheckFormatCommand();
  g.PurgeRunning = false;
  return !plan.Refused && !HasError(g);
}

// " and n unused Subprogram(s)" for the question, "" for none.
static std::string SubprogramClause(std::int32_t count) {
  if (count <= 0) return {};
  std::string clause = " and ";
  clause.append(std::to_string(count)).append(" unused Subprogram");
  if (count > 1) clause.push_back('s');
  return clause;
}

}  // namespace kyv

bool kyv::PurgeUnusedClick() {
  Globals& g = G();
  for (const auto& v : g.MainBlock->Variable) v->inStatus = false;
  const std::string allocated = std::to_string(g.MainBlock->NVars);
  const std::string limit = std::to_string(kMaxVariables);
  if (!QuietCheck()) return false;
  std::int32_t unused_subprograms = 0;
  const std::int32_t unused = CountUnusedVariables(unused_subprograms);
  g.MessageArgs = {std::to_string(unused),
                   SubprogramClause(unused_subprograms), allocated, limit};
  g.NextHelpContext = kPurgeHelpContext;
  if (unused == 0 && unused_subprograms == 0) {
    ShowMessageDlg(GetMessageText(kMsgNoUnusedVariables),
                   kPurgeUnusedInformationBox,
                   /*sound=*/false);
    return false;
  }
  if (ShowMessageDlg(GetMessageText(kMsgPurgeUnusedAsk), kYesNoBox,
                     /*sound=*/false) != kResultYes) {
    return false;
  }
  PurgeUnusedVariables();
  QuietCheck();
  MarkChanged(StatusReason::VariableInfoChanged);
  return true;
}

// DebugInformation.cpp - the analyses behind the Debug window's lists.
#include "results/DebugInformation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"
#include "solution/SolutionText.h"
#include "solver/TokenWalk.h"

namespace kyv {

// A value within this of a limit sits on it.
inline constexpr Real kOnLimit = 1e-99L;

// Calls visit(variable) for every variable operand of `eqn` in `block`.
template <typename Visit>
static void ForEachVariable(BlockRec& block, const EquationRec& eqn,
                            Visit&& visit) {
  ForEachVariableOperand(eqn, [&](std::int32_t v) {
    if (VariableRec* var = VariableAt(block, v)) visit(*var);
  });
}

// DebugUse of a subprogram output that no equation uses.
inline constexpr std::int32_t kUnusedOutputUse = 99;

// The inputs and outputs of a subprogram or module count as one use on the
// line of its header (taken as the line before its first equation); the
// inputs count as known.
static void MarkInsAndOuts(BlockRec& block) {
  if (block.Tag == 0 || !block.FirstEqnHndl) return;
  const std::int32_t header = std::max(block.FirstEqnHndl->LineNo - 1, 1);
  const auto ins = std::clamp<std::int32_t>(block.NIns, 0, kMaxBlockInsOuts);
  for (std::int32_t i = 0; i < ins; ++i) {
    if (VariableRec* v =
            VariableAt(block, block.VarNoIns[static_cast<std::size_t>(i)])) {
      v->Extra = header;
      v->DebugUse = -1;
    }
  }
  const auto outs = std::clamp<std::int32_t>(block.NOuts, 0, kMaxBlockInsOuts);
  for (std::int32_t i = 0; i < outs; ++i)
    if (VariableRec* v =
            VariableAt(block, block.VarNoOuts[static_cast<std::size_t>(i)]))
      v->Extra = header;
}

// Extra := the line of the only equation that uses a variable, -1 when
// several uses exist, 0 when none; DebugUse and DebugBlock cleared.
static void CountVariableUses(BlockRec& block) {
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    VariableRec& v = *VariableAt(block, n);
    v.Extra = 0;
    v.DebugUse = 0;
    v.DebugBlock = 0;
  }
  MarkInsAndOuts(block);
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) {
    ForEachVariable(block, *e, [&](VariableRec& v) {
      v.Extra = v.Extra == 0 ? e->LineNo : -1;
    });
  }
}

// An output of a subprogram or module that no equation uses: listed as
// the likely missing one.
static void MarkUnusedOutputs(BlockRec& block) {
  if (block.Tag == 0) return;
  const auto outs = std::clamp<std::int32_t>(block.NOuts, 0, kMaxBlockInsOuts);
  for (std::int32_t i = 0; i < outs; ++i) {
    VariableRec* v =
        VariableAt(block, block.VarNoOuts[static_cast<std::size_t>(i)]);
    if (v && v->Extra > 0) v->DebugUse = kUnusedOutputUse;
  }
}

// Gives the unmarked open variables of `eqn` DebugUse `use` (and, when
// `debug_block` is above 0, that DebugBlock).
static void MarkVariables(BlockRec& block, const EquationRec& eqn,
                          std::int32_t use, std::int32_t debug_block) {
  ForEachVariable(block, eqn, [&](VariableRec& v) {
    if (v.DebugUse != 0 || v.InUse <= 0) return;
    v.DebugUse = use;
    if (debug_block > 0) v.DebugBlock = debug_block;
  });
}

static bool UsesListedVariable(BlockRec& block, const EquationRec& eqn) {
  bool found = false;
  ForEachVariable(block, eqn, [&](VariableRec& v) {
    if (v.DebugUse > 0) found = true;
  });
  return found;
}

static const EquationRec* FirstOfBlock(const BlockRec& block,
                                       std::int32_t block_no) {
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    if (e->Block == block_no) return e;
  return nullptr;
}

// From the first block at or after `bad_block` that has equations, lists
// the variables of its equations, then those of every later equation that
// uses a listed variable.
static void ListFromBadBlock(BlockRec& block, std::int32_t bad_block) {
  std::int32_t first = bad_block;
  while (first <= block.Blocks && !FirstOfBlock(block, first)) ++first;
  if (first > block.Blocks) return;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    if (e->Block == first) MarkVariables(block, *e, e->LineNo, first);
  for (std::int32_t k = bad_block + 1; k <= block.Blocks; ++k) {
    for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) {
      if (e->Block != k || !UsesListedVariable(block, *e)) continue;
      MarkVariables(block, *e, e->LineNo, k);
    }
  }
}

// The first partition block without an equation; the variables of each
// block's first equation before it count as solved.
static std::int32_t FindBadBlock(BlockRec& block) {
  for (std::int32_t i = 1; i <= block.Blocks; ++i) {
    if (const EquationRec* first = FirstOfBlock(block, i)) {
      MarkVariables(block, *first, -i, 0);
      continue;
    }
    ListFromBadBlock(block, i);
    return i;
  }
  return block.Blocks + 1;
}

namespace {

// The over-defined list under construction.
class EquationList {
 public:
  bool Add(const EquationRec* e) {
    if (Has(e)) return false;
    list_.push_back(e);
    return true;
  }
  bool Has(const EquationRec* e) const {
    return std::find(list_.begin(), list_.end(), e) != list_.end();
  }
  bool empty() const { return list_.empty(); }
  std::vector<const EquationRec*> Take() { return std::move(list_); }

 private:
  std::vector<const EquationRec*> list_;
};

}  // namespace

static std::string ComparedText(const EquationRec& e) {
  return e.PEqn.empty() ? std::string(" ") : e.PEqn;
}

// Every equation whose text repeats that of an earlier one.
static void FindDuplicateEquations(const BlockRec& block, EquationList& list) {
  std::set<std::string> seen;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    if (!seen.insert(ComparedText(*e)).second) list.Add(e);
}

// Whether `v` ties equations together for the over-defined list.
static bool IsSharedVariable(const VariableRec& v) {
  return !v.isStringVar && v.InUse >= 0;
}

// Adds every equation that uses one of `eqn`'s shared variables.
static void AddSharingEquations(BlockRec& block, const EquationRec& eqn,
                                EquationList& list) {
  std::set<const VariableRec*> vars;
  ForEachVariable(block, eqn, [&](VariableRec& v) {
    if (IsSharedVariable(v)) vars.insert(&v);
  });
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) {
    bool shares = false;
    ForEachVariable(block, *e, [&](VariableRec& v) {
      if (vars.count(&v) > 0) shares = true;
    });
    if (shares) list.Add(e);
  }
}

static bool HasVariableFromBlock(BlockRec& block, const EquationRec& eqn,
                                 std::int32_t block_no) {
  bool found = false;
  ForEachVariable(block, eqn, [&](VariableRec& v) {
    if (v.DebugBlock >= block_no) found = true;
  });
  return found;
}

// A partition block whose count of equations differs from the count of
// distinct variables first determined there; its equations are listed.
static void FindUnbalancedBlock(BlockRec& block, EquationList& list) {
  for (std::int32_t k = 1; k <= block.Blocks; ++k) {
    std::int32_t equations = 0;
    std::set<std::string> names;
    for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) {
      if (e->Block != k) continue;
      ++equations;
      ForEachVariable(block, *e, [&](VariableRec& v) {
        if (v.isStringVar || v.DebugBlock < k) return;
        v.DebugBlock = k;
        names.insert(UpperAscii(v.Name));
      });
    }
    if (static_cast<std::int32_t>(names.size()) == equations) continue;
    for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
      if (e->Block == k) list.Add(e);
    return;
  }
}

// An equation of the main program that the partition placed in no block,
// or an equation of a block none of whose variables that block or a later
// one determines, is listed with the equations that share its variables;
// the walk ends at the first unplaced one. Without such an equation, the
// first unbalanced block is listed.
static void FindRedundantByBlocks(BlockRec& block, EquationList& list) {
  const bool main = &block == G().MainBlock;
  bool added = false;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) {
    const bool unplaced = main && e->Block == 0;
    const bool determines_nothing =
        e->Block > 0 && !HasVariableFromBlock(block, *e, e->Block);
    if ((unplaced || determines_nothing) && list.Add(e)) {
      added = true;
      AddSharingEquations(block, *e, list);
    }
    if (unplaced) break;
  }
  if (!added) FindUnbalancedBlock(block, list);
}

// The variables of `block` in alphabetical order whose `line` field (a
// line number, or 0 or less) is above 0, but internal names.
static std::vector<DebugVariableItem> ListedVariables(
    const BlockRec& block, std::int32_t VariableRec::*line, bool with_block) {
  std::vector<DebugVariableItem> items;
  for (const std::int32_t n : AlphabeticalVars(block)) {
    const VariableRec* v = VariableAt(block, n);
    if (!v || v->*line <= 0) continue;
    std::string name = SolutionDisplayName(*v);
    if (!name.empty() && name.front() == '@') continue;
    items.push_back(
        {std::move(name), with_block ? v->DebugBlock : 0, v->*line});
  }
  return items;
}

// Lower and upper limit in force: a limit variable's value, else the
// variable's own limit.
static Real LimitValue(const BlockRec& block, std::int32_t limit_var,
                       Real own) {
  const VariableRec* v = limit_var > 0 ? VariableAt(block, limit_var) : nullptr;
  return v ? v->Value : own;
}

static bool IsInput(const BlockRec& block, std::int32_t n) {
  const auto inputs = std::clamp<std::int32_t>(block.NIns, 0, kMaxBlockInsOuts);
  return std::find(block.VarNoIns.begin(), block.VarNoIns.begin() + inputs,
                   n) != block.VarNoIns.begin() + inputs;
}

// The main program, and every subprogram in use that was called.
static bool IsShownConstrained(const BlockRec& block) {
  if (&block == G().MainBlock) return true;
  return block.isSubProgram && block.inUse && block.NCalls > 0;
}

static void AddConstrainedVariables(const BlockRec& block,
                                    ConstrainedInfo& info) {
  const bool subprogram = &block != G().MainBlock;
  for (const std::int32_t n : AlphabeticalVars(block)) {
    const VariableRec* v = VariableAt(block, n);
    if (!v || (subprogram && IsInput(block, n))) continue;
    const Real lower = LimitValue(block, v->LowerVarNo, v->Lower);
    const Real upper = LimitValue(block, v->UpperVarNo, v->Upper);
    const bool at_lower = lower >= v->Value - kOnLimit;
    if (!at_lower && upper > v->Value + kOnLimit) continue;
    info.variables.push_back({SolutionDisplayName(*v), &block, v->DisplayF, v->Value,
                              lower, upper, at_lower});
  }
}

}  // namespace kyv

kyv::DebugModeInfo kyv::AnalyseDebugMode(BlockRec& block) {
  DebugModeInfo info;
  info.missing = block.Tag == 0 ? block.NVarRefNo - block.NEqns
                                : block.NAlphaVar - block.NIns - block.NEqns;
  CountVariableUses(block);
  if (info.missing < 0) {
    EquationList list;
    FindDuplicateEquations(block, list);
    if (list.empty()) FindRedundantByBlocks(block, list);
    info.redundant = list.Take();
  } else {
    info.bad_block = FindBadBlock(block);
    MarkUnusedOutputs(block);
    info.listed =
        ListedVariables(block, &VariableRec::DebugUse, /*with_block=*/true);
  }
  info.once_only =
      ListedVariables(block, &VariableRec::Extra, /*with_block=*/false);
  return info;
}

kyv::ConstrainedInfo kyv::AnalyseConstrained() {
  const Globals& g = G();
  ConstrainedInfo info;
  const Real tolerance = g.StopCriteria.ResidTol;
  for (const auto& entry : g.BlockList) {
    if (!entry || !IsShownConstrained(*entry)) continue;
    AddConstrainedVariables(*entry, info);
  }
  for (const auto& entry : g.BlockList) {
    if (!entry || !IsShownConstrained(*entry)) continue;
    for (const EquationRec* e = entry->FirstEqnHndl; e; e = e->NextEqn) {
      if (!(std::fabs(e->RelRes) > tolerance)) continue;
      info.equations.push_back({e, entry.get(), e->Res, e->RelRes});
    }
  }
  return info;
}

std::vector<kyv::ResidualItem> kyv::BlockResiduals(const BlockRec& block,
                                                   std::int32_t block_no) {
  std::vector<ResidualItem> items;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    if (e->Block == block_no) items.push_back({e, &block, e->Res, e->RelRes});
  return items;
}

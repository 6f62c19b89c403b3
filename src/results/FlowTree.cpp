// FlowTree.cpp - builds the Computational Flow tree. The equations of a
// block are bucketed by their block number once, so that the groups come
// out in solving order without a rescan per group.
#include "results/FlowTree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "results/ResidualListing.h"
#include "solver/TokenWalk.h"

namespace kyv {

// Block of constants and Diagram-window equations.
static constexpr std::int32_t kConstantsBlock = kFixedEqnBlock;
// InUse codes read here.
static constexpr std::int32_t kSuppliedFromOutside = -1;
static constexpr std::int32_t kIntegrationVariable = -3;
static constexpr std::int32_t kReadFromFile = -5;

// Longer names are cut to this many characters without any mark.
static constexpr std::size_t kMaxFlowName = 30;
static constexpr std::size_t kLongValue = 16;  // values this long are cut
// A cut value keeps 14 characters and gains ">", so 16 characters become 15.
static constexpr std::size_t kCutValue = 14;
// Counts are clamped here and the limit itself shows as ">>", so 999998 is the largest count
// written as a number.
static constexpr std::int32_t kMaxShownCalls = 999999;
// The absolute residual of an out-of-tolerance equation exceeds ResidTol
// by this divisor.
static constexpr Real kAbsoluteResidualDivisor = 1000.0L;
static constexpr Real kZeroResidual = 1e-999L;
static constexpr DecForm kResidualForm{DecStyle::FloatDecimal, 4};

// In a diagram input the variable's name stands between mark 1 and mark 2: DiagramFlowOptions()
// reads it there, and DiagramGroup() takes the marks out of the shown text.
static constexpr char kDiagramMark1 = '\x01';
static constexpr char kDiagramMark2 = '\x02';

// Compares addresses, since the main block's name may be empty.
static bool IsMain(const BlockRec& block) { return &block == G().MainBlock; }

// Calls visit(var_no) for each variable operand of `eqn`, the stretch from
// an end token to the module separator skipped; an imaginary-part equation
// of a complex block names the partner part.
template <typename Visit>
static void ForEachFlowVariable(const BlockRec& block, const EquationRec& eqn,
                                Visit&& visit) {
  const auto& code = eqn.PolArray;
  const bool partner =
      block.doComplex && eqn.EType == RealImagType::imagPart;
  bool skipping = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const std::int32_t token = code[i];
    if (token == kTokEnd) skipping = true;
    if (token == kTokModuleSeparator) skipping = false;
    // A token with an operand takes two entries. The operand must be stepped over even while
    // skipping, or its value would be read as a token.
    if (!TokenHasOperandWord(token)) continue;
    // A token at the very end whose operand is absent ends the walk.
    if (++i >= code.size()) return;
    if (skipping || (token != kTokVariable && token != kTokImagPart)) continue;
    std::int32_t n = code[i];
    if (partner) {
      // Without a partner number above 0 the variable's own number stands. The visitor may receive
      // a number that has no record, so callers test VariableAt() for null.
      const VariableRec* v = VariableAt(block, n);
      if (v && v->PVarNo > 0) n = v->PVarNo;
    }
    visit(n);
  }
}

namespace {

// A list of variables with a set beside it, so that each joins once.
class VarCollector {
 public:
  // Variables already in the list count as seen. Ones pushed into the list later behind the
  // collector's back do not, so a new collector is needed after that.
  explicit VarCollector(std::vector<VariableRec*>& list) : list_(list) {
    seen_.insert(list.begin(), list.end());
  }
  // Appends the new variables of `eqn` in code order. It also writes to the variable records
  // themselves, which all lists share; a variable already seen is left untouched.
  void Add(const BlockRec& block, const EquationRec& eqn) {
    ForEachFlowVariable(block, eqn, [&](std::int32_t n) {
      VariableRec* v = VariableAt(block, n);
      if (!v || !seen_.insert(v).second) return;
      list_.push_back(v);
      v->IFXTRA = 0;
      // Remembered for VariableNumbers(), which can then skip its search. For an imaginary-part
      // equation this is the partner's number.
      v->IFVarNo = n;
      // A bound's own variable also begins with "@": it keeps its origin.
      if (!v->Name.empty() && v->Name.front() == '@' &&
          v->InUse == kSuppliedFromOutside && v->IFBlock != kOriginVarInfo)
        v->IFBlock = kOriginInput;
    });
  }

 private:
  // Only a reference: the list must outlive the collector and stay at its address.
  std::vector<VariableRec*>& list_;
  std::unordered_set<const VariableRec*> seen_;
};

// Builds one tree and hands it out by move, so an object serves for one Build(). Groups are filled
// one at a time: AddEquation() collects into the newest collector, which must belong to the group
// being filled.
class FlowBuilder {
 public:
  explicit FlowBuilder(const FlowTreeOptions& options) : options_(options) {}
  FlowTree Build();

 private:
  void BuildBlockFlow(BlockRec& block);
  void DiagramGroup(FlowBlockNode& node, BlockRec& block);
  void MarkOutsideOrigins(BlockRec& block);
  void ConstantsGroup(FlowBlockNode& node, BlockRec& block);
  void SingleGroup(FlowBlockNode& node, BlockRec& block);
  void NumberedGroup(FlowBlockNode& node, BlockRec& block, std::int32_t n);
  FlowGroupRec& AddGroup(FlowBlockNode& node, std::int32_t id,
                         std::uint8_t kind, std::string text);
  void AddEquation(FlowGroupRec& group, std::string text, EquationRec& eqn);
  // Marks the unmarked variables of `eqn`; those given `code` itself are
  // appended to `marked` when given.
  void MarkEqnVarOrigins(const BlockRec& block, const EquationRec& eqn,
                         std::int32_t code,
                         std::vector<VariableRec*>* marked = nullptr);
  std::string DisplayText(const BlockRec& block, const EquationRec& eqn);

  // Held by reference, so the caller's options must live until Build() returns.
  const FlowTreeOptions& options_;
  FlowTree tree_;
  // The equations of the block being built, by block number and in chain order within each.
  // BuildBlockFlow() refills it for each block.
  std::map<std::int32_t, std::vector<EquationRec*>> by_block_;
  // One per group in order of creation, each bound to its group's Vars.
  std::vector<std::unique_ptr<VarCollector>> collectors_;
};

}  // namespace

FlowState EqnFlowState(const EquationRec& eqn) {
  // A constant is fixed while compiling and never counted as a call.
  if (eqn.CountUse == 0 && eqn.Block != kConstantsBlock)
    return FlowState::NeverEvaluated;
  const Real tol = G().StopCriteria.ResidTol;
  // Both residuals must be too large. With a tolerance of 1e-6, a relative residual of 1e-3 still
  // counts as satisfied when the absolute one is 5e-10, since that is below 1e-6 / 1000 = 1e-9.
  if (std::fabs(eqn.RelRes) > tol &&
      std::fabs(eqn.Res) > tol / kAbsoluteResidualDivisor)
    return FlowState::OutsideTolerance;
  return FlowState::Satisfied;
}

// A group that is not out of tolerance takes a child's state above 1.
static void RaiseNodeState(FlowState& group, FlowState child) {
  // A satisfied child changes nothing, and once the group is out of tolerance no later child
  // replaces that.
  if (group != FlowState::OutsideTolerance && child > FlowState::Satisfied)
    group = child;
}

// Appends to `list` and skips what it already holds. The IFVarNo and IFXTRA of added variables are
// rewritten as a side effect.
void CollectEqnVars(const BlockRec& block, const EquationRec& eqn,
                    std::vector<VariableRec*>& list) {
  VarCollector(list).Add(block, eqn);
}

// Gives 0 outside the main program, outside a table run, without a Parametric table, or when the
// variable has no column set for this run.
std::int32_t ParametricColumnOf(const BlockRec& block, std::int32_t var_no) {
  const std::int32_t run = TableRowNumber();
  if (!IsMain(block) || run <= 0) return 0;
  const MultipleTableRec* table = CurrentTableOfKind(kParametricKind);
  if (!table) return 0;
  // Runs count from 1 and TableConst from 0, so run 3 reads entry 2.
  const auto at = static_cast<std::size_t>(run - 1);
  for (const auto& link : table->Links)
    if (link->VarNo == var_no && at < link->TableConst.size() &&
        link->TableConst[at])
      return link->Column;
  return 0;
}

static bool IsBlockInput(const BlockRec& block, std::int32_t var_no) {
  // NIns is clamped to the array's capacity so that the search cannot run past its end.
  const auto ins = static_cast<std::size_t>(
      std::clamp<std::int32_t>(block.NIns, 0, kMaxBlockInsOuts));
  return std::find(block.VarNoIns.begin(), block.VarNoIns.begin() + ins,
                   var_no) != block.VarNoIns.begin() + ins;
}

// The first mark wins, so the order in which BuildBlockFlow() makes the groups decides a
// variable's origin. `code` is only the default: a table column, a block input, a common variable
// and a file import replace it, tested in that order.
void FlowBuilder::MarkEqnVarOrigins(const BlockRec& block,
                                    const EquationRec& eqn, std::int32_t code,
                                    std::vector<VariableRec*>* marked) {
  const bool main = IsMain(block);
  ForEachFlowVariable(block, eqn, [&](std::int32_t n) {
    VariableRec* v = VariableAt(block, n);
    if (!v || v->IFBlock != kOriginUnmarked) return;
    v->IFBlock = code;
    if (ParametricColumnOf(block, n) > 0) {
      v->IFBlock = kOriginTable;
    } else if (!main && IsBlockInput(block, n)) {
      v->IFBlock = kOriginInput;
    } else if (std::find(block.CommonVarList.begin(),
                         block.CommonVarList.end(),
                         n) != block.CommonVarList.end()) {
      v->IFBlock = kOriginCommon;
    } else if (v->InUse == kReadFromFile) {
      v->IFBlock = kOriginImport;
    }
    // A variable that got one of the special origins is not one this group solves for, so it stays
    // out of `marked`.
    if (marked && v->IFBlock == code) marked->push_back(v);
  });
}

// The first variable of an equation's code, null when none.
static VariableRec* FirstVariable(const BlockRec& block,
                                  const EquationRec& eqn) {
  VariableRec* first = nullptr;
  // The walk cannot be stopped from the visitor, so later variables are passed over. If the first
  // number has no record, the next one that has is taken.
  ForEachFlowVariable(block, eqn, [&](std::int32_t n) {
    if (!first) first = VariableAt(block, n);
  });
  return first;
}

// Bound equations by their bound (their variable marked), else module
// variables by their block's name.
static std::string FlowEqnText(const BlockRec& block, const EquationRec& eqn,
                               std::string text) {
  // The character after "@" selects the bound's label and the rest is kept. The mark set here
  // replaces any earlier one, so this must run after MarkEqnVarOrigins() and before the variable
  // is collected, where Add() checks for it.
  if (text.size() >= 2 && text[0] == '@' && eqn.isVarInfoEqn) {
    if (VariableRec* v = FirstVariable(block, eqn))
      v->IFBlock = kOriginVarInfo;
    return BoundLabel(text[1]) + text.substr(2);
  }
  return FixAtSigns(std::move(text));
}

std::string FlowBuilder::DisplayText(const BlockRec& block,
                                     const EquationRec& eqn) {
  std::string text = eqn.PEqn;
  // The "~" goes first, because FlowEqnText() looks for "@" as the first character.
  if (!text.empty() && text.front() == '~') text.erase(0, 1);
  text = FlowEqnText(block, eqn, FixCall(std::move(text), eqn));
  // Drops a "~" that follows a label and keeps the blank: "A: ~x=1" becomes "A: x=1".
  if (const std::size_t p = text.find(": ~"); p != std::string::npos)
    text.erase(p + 2, 1);
  // The prefix comes last, so that the tests on the first character see the bare text.
  if (block.doComplex)
    text = (eqn.EType == RealImagType::imagPart ? "(i) " : "(r) ") + text;
  return text;
}

FlowGroupRec& FlowBuilder::AddGroup(FlowBlockNode& node, std::int32_t id,
                                    std::uint8_t kind, std::string text) {
  // The group lives on the heap, so the returned reference and the collector's reference to Vars
  // stay valid when node.Groups grows.
  auto group = std::make_unique<FlowGroupRec>();
  group->Block = node.Block;
  group->ID = id;
  group->Kind = kind;
  group->Text = std::move(text);
  collectors_.push_back(std::make_unique<VarCollector>(group->Vars));
  node.Groups.push_back(std::move(group));
  return *node.Groups.back();
}

// `group` must be the one added last, since its variables go to the newest collector.
void FlowBuilder::AddEquation(FlowGroupRec& group, std::string text,
                              EquationRec& eqn) {
  const FlowState state = EqnFlowState(eqn);
  group.Eqns.push_back({std::move(text), &eqn, state});
  RaiseNodeState(group.State, state);
  collectors_.back()->Add(*group.Block, eqn);
}

// Runs first for the main program. Diagram equations share the block number of the constants and
// are told apart by isDiagramEqn; ConstantsGroup() leaves out the same ones.
void FlowBuilder::DiagramGroup(FlowBlockNode& node, BlockRec& block) {
  std::vector<EquationRec*> eqns;
  if (const auto it = by_block_.find(kConstantsBlock); it != by_block_.end())
    for (EquationRec* e : it->second)
      if (e->isDiagramEqn) eqns.push_back(e);
  if (options_.diagram_inputs.empty() && eqns.empty()) return;
  FlowGroupRec& group =
      AddGroup(node, kDiagramGroupID, kFlowDiagramGroup, "Diagram Window");
  std::unordered_set<const VariableRec*> listed;
  for (const auto& [input, var_no] : options_.diagram_inputs) {
    std::string text = input;
    for (const char mark : {kDiagramMark2, kDiagramMark1})
      if (const std::size_t p = text.find(mark); p != std::string::npos)
        text.erase(p, 1);
    // An input has no equation record, so users of the entries must allow for a null pointer.
    group.Eqns.push_back({std::move(text), nullptr, FlowState::Satisfied});
    VariableRec* v = VariableAt(block, var_no);
    // An input whose name matched no variable is still listed as text.
    if (!v) continue;
    v->IFBlock = kOriginDiagram;
    // This bypasses the collector, so IFVarNo is not set here; VariableNumbers() falls back on its
    // search when the number does not fit.
    if (listed.insert(v).second) group.Vars.push_back(v);
  }
  // The old collector does not know the variables just pushed. Without a new one, an equation
  // using them would list them a second time.
  collectors_.back() = std::make_unique<VarCollector>(group.Vars);
  for (EquationRec* e : eqns) {
    MarkEqnVarOrigins(block, *e, kOriginDiagram);
    std::string text = e->PEqn;
    if (!text.empty() && text.front() == '~') text.erase(0, 1);
    AddEquation(group, std::move(text), *e);
  }
}

// Overwrites marks without asking: it runs after DiagramGroup() and before the other groups, so
// MinMax and macro origins replace a diagram origin and the later groups leave them alone. A
// variable in both lists ends as a macro one.
void FlowBuilder::MarkOutsideOrigins(BlockRec& block) {
  Globals& g = G();
  const auto mark = [&](std::int32_t n, std::int32_t code) {
    if (VariableRec* v = VariableAt(block, n)) {
      v->IFBlock = code;
      v->IFVarNo = n;
    }
  };
  if (g.MinMaxState.Running)
    for (const std::int32_t n : g.MinMaxState.IndependentVarNos)
      mark(n, kOriginMinMax);
  for (const std::int32_t n : g.MacroVarList) mark(n, kOriginMacro);
}

void FlowBuilder::ConstantsGroup(FlowBlockNode& node, BlockRec& block) {
  const auto it = by_block_.find(kConstantsBlock);
  if (it == by_block_.end()) return;
  FlowGroupRec* group = nullptr;
  for (EquationRec* e : it->second) {
    // Module inputs ("@<block>\...") are not listed; their text may carry
    // the leading "~" of an equation that cannot be reused.
    std::string text = e->PEqn;
    if (!text.empty() && text.front() == '~') text.erase(0, 1);
    if (e->isDiagramEqn || text.empty() || text.front() == '@') continue;
    // The group is made at the first equation that qualifies, so a block without any gets no empty
    // group.
    if (!group)
      group = &AddGroup(node, kConstantsGroupID, kFlowConstantsGroup,
                        "Constants");
    MarkEqnVarOrigins(block, *e, kOriginConst);
    AddEquation(*group, std::move(text), *e);
  }
}

void FlowBuilder::SingleGroup(FlowBlockNode& node, BlockRec& block) {
  FlowGroupRec* group = nullptr;
  // Single-unknown equations are numbered -1, -2 and so on. The walk ends at the first number
  // without equations, so the numbers must run without a gap; all of them go into one group.
  for (std::int32_t n = -1;; --n) {
    const auto it = by_block_.find(n);
    if (it == by_block_.end()) return;
    if (!group)
      group = &AddGroup(node, kSingleGroupID, kFlowSingleGroup,
                        "Single Unknown Equations");
    for (EquationRec* e : it->second) {
      MarkEqnVarOrigins(block, *e, kOriginSingle);
      AddEquation(*group, DisplayText(block, *e), *e);
    }
  }
}

void FlowBuilder::NumberedGroup(FlowBlockNode& node, BlockRec& block,
                                std::int32_t n) {
  // The main program's last block number holds the DoLast equations when there are any.
  const bool do_last = IsMain(block) && G().DoLastPresent && n == block.Blocks;
  FlowGroupRec& group = AddGroup(node, n, kFlowBlockGroup,
                                 do_last ? "DoLast" : "Block " +
                                                          std::to_string(n));
  std::int32_t max_calls = 0;
  std::int32_t counted = 0;
  // Only this group gives code n, so its variables are found among these.
  std::vector<VariableRec*> marked;
  if (const auto it = by_block_.find(n); it != by_block_.end()) {
    for (EquationRec* e : it->second) {
      // Comes before the test for empty text, so an equation that is not listed still marks its
      // variables and counts its calls.
      MarkEqnVarOrigins(block, *e, n, &marked);
      max_calls = std::max(max_calls, e->CountUse);
      if (e->PEqn.empty()) continue;
      AddEquation(group, DisplayText(block, *e), *e);
      // Bound equations are listed but do not count as equations that solve for a variable.
      if (!e->isVarInfoEqn) ++counted;
    }
  }
  if (group.Eqns.empty()) {
    group.Message = kNoEquationsLine;
    group.State = FlowState::OutsideTolerance;
  }
  // Adds the highest call count, as in "Block 3 (12)". OriginGroupName() relies on the "(" to cut
  // it off again.
  group.Text += " (" + std::to_string(max_calls) + ")";
  if (group.State == FlowState::NeverEvaluated) return;
  // Counted anew because DisplayText() may have turned a variable already in `marked` into a
  // VarInfo one, which no longer belongs to this block.
  const auto solved = std::count_if(
      marked.begin(), marked.end(),
      [n](const VariableRec* v) { return v->IFBlock == n; });
  // A block must bring in as many new variables as it has counted equations. With 3 equations and
  // 2 variables marked n the group becomes a count mismatch, even if it was out of tolerance
  // before.
  if (solved != counted) group.State = FlowState::CountMismatch;
}

// The order of the steps is the precedence of origins: diagram, MinMax and macro marks, then
// integration variables, constants, single unknowns and the numbered blocks. Moving a step changes
// which group a shared variable is credited to.
void FlowBuilder::BuildBlockFlow(BlockRec& block) {
  if (block.NVars <= 0) return;
  // Marks from an earlier tree must go, since MarkEqnVarOrigins() skips marked variables. Variable
  // numbers start at 1.
  for (std::int32_t k = 1; k <= block.NVars; ++k)
    if (VariableRec* v = VariableAt(block, k)) v->IFBlock = kOriginUnmarked;
  const bool main = IsMain(block);
  tree_.Blocks.push_back(
      {&block,
       main && block.Name.empty() ? std::string(MessageTemplate(kErrMainBlockName))
                                  : block.Name,
       {}});
  // Valid for the rest of this call, because no further block is added before it ends.
  FlowBlockNode& node = tree_.Blocks.back();
  by_block_.clear();
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    by_block_[e->Block].push_back(e);
  if (main) DiagramGroup(node, block);
  if (main) MarkOutsideOrigins(block);
  // Entry 0 of IntegralInfo is not used. The size test guards against a count larger than the
  // list.
  for (std::int32_t k = 1; k <= block.NEqnIntegralVars; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    if (slot >= block.IntegralInfo.size()) break;
    VariableRec* v = VariableAt(block, block.IntegralInfo[slot].VarNo);
    if (v && v->InUse == kIntegrationVariable) v->IFBlock = kOriginIntegral;
  }
  ConstantsGroup(node, block);
  SingleGroup(node, block);
  for (std::int32_t n = 1; n <= block.Blocks; ++n)
    NumberedGroup(node, block, n);
}

// Empty groups at the end of the tree go, up to the last group that lists
// equations.
static void RemoveTrailingEmptyGroups(FlowTree& tree) {
  // Walks from the end and stops at the first block that keeps a group. Empty groups before that
  // point stay with their message, and an emptied block keeps its own node.
  for (auto b = tree.Blocks.rbegin(); b != tree.Blocks.rend(); ++b) {
    auto& groups = b->Groups;
    while (!groups.empty() && groups.back()->Eqns.empty()) groups.pop_back();
    if (!groups.empty()) return;
  }
}

FlowTree FlowBuilder::Build() {
  Globals& g = G();
  // Starts at entry 1. Subprograms come in list order and the main program is added last.
  for (std::size_t i = 1; i < g.BlockList.size(); ++i) {
    BlockRec* b = g.BlockList[i].get();
    if (b && !b->isExternal && b->inUse && !b->AppendtoMain &&
        b->CanShowResiduals)
      BuildBlockFlow(*b);
  }
  if (g.MainBlock) BuildBlockFlow(*g.MainBlock);
  RemoveTrailingEmptyGroups(tree_);
  return std::move(tree_);
}

// Needs a main block. It pairs each diagram input with the number of its variable, or with 0 when
// the marks are missing or no name fits.
FlowTreeOptions DiagramFlowOptions() {
  FlowTreeOptions options;
  const BlockRec& main = *G().MainBlock;
  for (const std::string& text : G().DiagramStringInputs) {
    const std::size_t from = text.find(kDiagramMark1);
    const std::size_t to = text.find(kDiagramMark2);
    std::int32_t var_no = 0;
    if (from != std::string::npos && to != std::string::npos && to > from) {
      // With mark 1 at position 0 and mark 2 at position 2, one character from position 1 is taken
      // as the name. It is put in upper case to match UCName.
      const std::string name = UpperAscii(text.substr(from + 1, to - from - 1));
      for (std::int32_t n = 1; n <= main.NVars && var_no == 0; ++n)
        if (VariableAt(main, n)->UCName == name) var_no = n;
    }
    // The text is passed on with its marks.
    options.diagram_inputs.emplace_back(text, var_no);
  }
  return options;
}

FlowTree BuildFlowTree(const FlowTreeOptions& options) {
  return FlowBuilder(options).Build();
}

std::string OriginText(std::int32_t code) {
  switch (code) {
    case kOriginSingle:
      return "Single";
    case kOriginConst:
      return "Const";
    case kOriginDiagram:
      return "Diagram";
    case kOriginMinMax:
      return "MinMax";
    case kOriginMacro:
      return "Macro";
    case kOriginVarInfo:
      return "VarInfo";
    case kOriginTable:
      return "Table";
    case kOriginInput:
      return "Input";
    case kOriginCommon:
      return "Common";
    case kOriginIntegral:
      return "Integral";
    case kOriginImport:
      return "Import";
    default:
      // A block number is its own text, so origin 3 shows as "3".
      return std::to_string(code);
  }
}

std::string VarFlowName(const VariableRec& v) {
  std::string name = v.Name;
  if (!name.empty() && name.front() == '@') {
    // The bound label depends on the VarInfo mark, so the name comes out right only after the tree
    // has been built.
    if (v.IFBlock == kOriginVarInfo && name.size() >= 2)
      name = BoundLabel(name[1]) + name.substr(2);
    else
      name = FixAtSigns(std::move(name));
  }
  if (name.size() > kMaxFlowName) name.resize(kMaxFlowName);
  return name;
}

std::string GridVarName(const VariableRec& v) {
  std::string name = VarFlowName(v);
  // For a name that still begins with "@", only the part behind the first dot is kept. The dot is
  // sought in the name as already cut by VarFlowName().
  if (name.empty() || name.front() != '@') return name;
  const std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string FormatResidual(Real x) {
  // NaN and anything as large as the no-value code in size show as asterisks.
  if (std::isnan(x) || x == kNoValue || std::fabs(x) >= kNoValue)
    return "*****";
  if (std::fabs(x) < kZeroResidual) return " 0.000E+00";
  // Appended, not prefixed: GCC 12 at -O3 misreads a prefix as an
  // overlapping copy.
  std::string text(1, x < 0.0L ? '-' : ' ');
  text += FormatNumber(kResidualForm, std::fabs(x));
  return text;
}

std::string FlowCallsText(std::int32_t count_use) {
  // A negative count shows as 0.
  const std::int32_t calls = std::clamp(count_use, 0, kMaxShownCalls);
  return calls == kMaxShownCalls ? ">>" : std::to_string(calls);
}

std::string FlowValueText(const VariableRec& v) {
  std::string text = FormatValue(v.DisplayF, v.Value);
  if (text.size() >= kLongValue) {
    text.resize(kCutValue);
    text += '>';
  }
  return text;
}

std::string FlowUnitsText(const EquationRec& eqn) {
  if (!eqn.DoCheckUnits) return " X ";
  return eqn.UnitsOK == 0 ? "OK " : " ? ";
}

std::vector<std::int32_t> VariableNumbers(
    const BlockRec& block, const std::vector<VariableRec*>& vars) {
  std::vector<std::int32_t> numbers;
  for (const VariableRec* v : vars) {
    std::int32_t n = v->IFVarNo;
    // IFVarNo is only a hint, as it may be unset or stem from another list. When it does not lead
    // back to `v` the block is searched, and a variable not found is left out, so the result can
    // be shorter than `vars`.
    if (VariableAt(block, n) != v) {
      n = 0;
      for (std::int32_t k = 1; k <= block.NVars && n == 0; ++k)
        if (VariableAt(block, k) == v) n = k;
    }
    if (n > 0) numbers.push_back(n);
  }
  return numbers;
}

// ---------------------------------------------------------------------
// The window's state

void FlowWindowModel::Activate(const FlowTreeOptions& options) {
  // An existing tree is kept as it is; new results show only after Clear().
  if (!tree_.Empty()) return;
  sort_mode_ = 0;
  tree_ = BuildFlowTree(options);
  group_ = nullptr;
  equation_ = nullptr;
  eqn_vars_.clear();
}

// The selection points into the tree, so it must be dropped together with it.
void FlowWindowModel::Clear() {
  tree_ = {};
  group_ = nullptr;
  equation_ = nullptr;
  eqn_vars_.clear();
  FoundRow = -1;
}

void FlowWindowModel::SelectBlock() {
  group_ = nullptr;
  equation_ = nullptr;
  eqn_vars_.clear();
}

void FlowWindowModel::SelectGroup(FlowGroupRec* group) {
  group_ = group;
  equation_ = nullptr;
  eqn_vars_.clear();
}

void FlowWindowModel::SelectEquation(FlowGroupRec* group, std::size_t entry,
                                     bool click) {
  group_ = group;
  equation_ = nullptr;
  eqn_vars_.clear();
  // An entry out of range leaves the group selected without an equation, and the grid then shows
  // the group's variables. The same holds for a diagram input, which has no equation.
  if (!group || entry >= group->Eqns.size()) return;
  equation_ = group->Eqns[entry].equation;
  if (equation_) CollectEqnVars(*group->Block, *equation_, eqn_vars_);
  if (click) sort_mode_ = 0;
}

// Without a current equation or group the equation's list is empty.
const std::vector<VariableRec*>& FlowWindowModel::GridVars() const {
  return equation_ || !group_ ? eqn_vars_ : group_->Vars;
}

std::vector<VariableRec*>& FlowWindowModel::GridVars() {
  return equation_ || !group_ ? eqn_vars_ : group_->Vars;
}

std::string FlowWindowModel::Cell(std::size_t row, FlowColumn column) const {
  const auto& vars = GridVars();
  if (row >= vars.size()) return {};
  const VariableRec& v = *vars[row];
  switch (column) {
    case FlowColumn::Variable:
      return GridVarName(v);
    case FlowColumn::Block:
      return OriginText(v.IFBlock);
    case FlowColumn::Value:
      return FlowValueText(v);
    case FlowColumn::Units:
      return v.Units;
  }
  return {};
}

bool FlowWindowModel::IsCurrentOrigin(std::size_t row) const {
  const auto& vars = GridVars();
  if (!group_ || row >= vars.size()) return false;
  // Group IDs and origin codes share one numbering: block 3 has ID 3 and marks its variables with
  // 3. A match means that this group determines the variable.
  return vars[row]->IFBlock == group_->ID;
}

// Sorting reorders the lists in place, so the natural order is regained by collecting again from
// the equations.
void FlowWindowModel::RestoreNaturalOrder() {
  if (!group_) return;
  if (equation_) {
    eqn_vars_.clear();
    CollectEqnVars(*group_->Block, *equation_, eqn_vars_);
    return;
  }
  group_->Vars.clear();
  // Created after the clear, so that it starts with nothing seen.
  VarCollector collector(group_->Vars);
  for (const FlowEqnEntry& e : group_->Eqns)
    if (e.equation) collector.Add(*group_->Block, *e.equation);
}

// Clicks on the same header cycle through ascending (1), descending (2) and natural order (0);
// another header starts at ascending. Value and Units step the mode too, but their lists are not
// sorted.
void FlowWindowModel::HeaderClick(FlowColumn column) {
  const auto col = static_cast<std::int32_t>(column);
  if (col == last_header_click_)
    sort_mode_ = sort_mode_ == 2 ? 0 : sort_mode_ + 1;
  else
    sort_mode_ = 1;
  last_header_click_ = col;
  if (sort_mode_ == 0) {
    RestoreNaturalOrder();
    return;
  }
  const bool ascending = sort_mode_ == 1;
  auto& vars = GridVars();
  if (column == FlowColumn::Variable) {
    std::vector<std::pair<std::string, VariableRec*>> keyed;
    keyed.reserve(vars.size());
    // The sort keys are built once per variable rather than in each comparison, and in upper case
    // so that case does not matter.
    for (VariableRec* v : vars) keyed.emplace_back(UpperAscii(VarFlowName(*v)), v);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [ascending](const auto& a, const auto& b) {
                       // Descending swaps the operands instead of reversing the result, so equal
                       // names keep their present order in both directions.
                       return ascending ? a.first < b.first
                                        : b.first < a.first;
                     });
    for (std::size_t i = 0; i < vars.size(); ++i) vars[i] = keyed[i].second;
    return;
  }
  if (column == FlowColumn::Block)
    std::stable_sort(vars.begin(), vars.end(),
                     [ascending](const VariableRec* a, const VariableRec* b) {
                       return ascending ? a->IFBlock < b->IFBlock
                                        : b->IFBlock < a->IFBlock;
                     });
}

FlowGroupRec* FlowWindowModel::OriginGroup(const VariableRec& v) const {
  if (!group_) return nullptr;
  for (const FlowBlockNode& b : tree_.Blocks) {
    // Block numbers repeat from one program block to the next, so only the groups of the selected
    // one are searched.
    if (b.Block != group_->Block) continue;
    for (const auto& g : b.Groups)
      if (g->ID == v.IFBlock) return g.get();
  }
  return nullptr;
}

std::string FlowWindowModel::OriginGroupName(const VariableRec& v) const {
  // MinMax has no group in the tree, so its name is given directly.
  if (v.IFBlock == kOriginMinMax) return "MinMax";
  const FlowGroupRec* g = OriginGroup(v);
  if (!g) return {};
  // "Block 3 (12)" gives "Block 3".
  std::string name = g->Text.substr(0, g->Text.find('('));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// The member hides the free function of the same name, so the call below needs the full
// qualification to avoid calling itself.
void FlowWindowModel::ToggleUnitChecking(EquationRec& eqn) {
  // The Residuals window's toggle keeps the unchecked list; no listing here.
  ResidualListing none;
  ::kyv::ToggleUnitChecking(none, eqn);
}

// Nodes are numbered from 0 from top to bottom. In a first block whose first group has 2
// equations, the block is 0, the group 1, the equations 2 and 3, and the next group 4. Find()
// counts the same way and must be changed along with it.
std::int32_t FlowWindowModel::NodeIndexOf(const FlowGroupRec& group) const {
  std::int32_t index = 0;
  for (const FlowBlockNode& b : tree_.Blocks) {
    ++index;
    for (const auto& g : b.Groups) {
      if (g.get() == &group) return index;
      // The group itself, its equations and, when present, its message line.
      index += 1 + static_cast<std::int32_t>(g->Eqns.size()) +
               (g->Message.empty() ? 0 : 1);
    }
  }
  return -1;
}

void FlowWindowModel::SetSelStart(std::int32_t pos) {
  // Node 0 is the first block's own node, so a search starts at 1 at the earliest.
  LastFindNodeIndex = std::max(pos, 1);
}

bool FlowWindowModel::Find(const std::string& text, std::uint32_t) {
  const std::string wanted = UpperAscii(text);
  std::int32_t node_count = 0;
  std::vector<std::pair<std::int32_t, FlowGroupRec*>> groups;
  for (const FlowBlockNode& b : tree_.Blocks) {
    ++node_count;
    for (const auto& g : b.Groups) {
      groups.emplace_back(node_count, g.get());
      node_count += 1 + static_cast<std::int32_t>(g->Eqns.size()) +
                    (g->Message.empty() ? 0 : 1);
    }
  }
  // A start at or beyond the last node wraps to the top: with 10 nodes, a start of 9 becomes 1.
  if (LastFindNodeIndex >= node_count - 1) LastFindNodeIndex = 1;
  for (const auto& [index, group] : groups) {
    if (index < LastFindNodeIndex) continue;
    for (std::size_t row = 0; row < group->Vars.size(); ++row) {
      // The whole stored name must match apart from case, not the name as the grid shows it.
      if (UpperAscii(group->Vars[row]->Name) != wanted) continue;
      SelectGroup(group);
      // The row fits the grid because SelectGroup() cleared the equation, which makes the grid
      // show this group's list in its present order.
      FoundRow = static_cast<std::int32_t>(row);
      // The next search begins behind this group, so each group yields at most one hit per pass.
      LastFindNodeIndex = index + 1;
      if (OnFound) OnFound();
      return true;
    }
  }
  // After a miss the next search starts at the top again.
  LastFindNodeIndex = 1;
  FoundRow = -1;
  PlaySoundNo(G().FormatInfo.Sounds[kSoundCompleted - 1]);
  return false;
}

// ---------------------------------------------------------------------
// Text of the tree

static std::string_view StateName(FlowState s) {
  switch (s) {
    case FlowState::Satisfied:
      return "satisfied";
    case FlowState::OutsideTolerance:
      return "outside tolerance";
    case FlowState::NeverEvaluated:
      return "never evaluated";
    case FlowState::CountMismatch:
      return "count mismatch";
  }
  return {};
}

std::string FlowTreeText(const FlowTree& tree) {
  std::string out;
  for (const FlowBlockNode& b : tree.Blocks) {
    out += b.Text + "\n";
    for (const auto& g : b.Groups) {
      // Taken from the listed equations, while the count in the group's text also covers equations
      // without text. A line reads like "Block 1 (12)  [satisfied, calls 12]".
      std::int32_t calls = 0;
      for (const FlowEqnEntry& e : g->Eqns)
        if (e.equation) calls = std::max(calls, e.equation->CountUse);
      out += "  " + g->Text + "  [" + std::string(StateName(g->State)) +
             ", calls " + FlowCallsText(calls) + "]\n";
      for (const FlowEqnEntry& e : g->Eqns) out += "    " + e.text + "\n";
      if (!g->Message.empty()) out += "    " + g->Message + "\n";
    }
  }
  return out;
}

}  // namespace kyv

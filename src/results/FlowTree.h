// FlowTree.h - the Computational Flow window without the window: the tree
// of the last calculation (one node per program block, under it the groups
// in the order they were solved, under each group its equations), the
// origin codes it writes into the variables, the two grids' texts, their
// sorting and Find over the group lists.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/dialogs/ReplaceModel.h"
#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct EquationRec;
struct VariableRec;

// State images of the tree's nodes.
enum class FlowState : std::int32_t {
  Satisfied = 1,
  OutsideTolerance = 2,  // or a group without equations
  NeverEvaluated = 3,
  CountMismatch = 4,  // a block's equations and variables differ in number
};

// Kinds of group.
inline constexpr std::uint8_t kFlowBlockGroup = 0;
inline constexpr std::uint8_t kFlowConstantsGroup = 1;
inline constexpr std::uint8_t kFlowSingleGroup = 2;
inline constexpr std::uint8_t kFlowDiagramGroup = 3;

// Origin codes kept in IFBlock of a variable; 1 to Blocks: solved in that
// numbered block.
inline constexpr std::int32_t kOriginSingle = -101;
inline constexpr std::int32_t kOriginConst = -102;
inline constexpr std::int32_t kOriginDiagram = -103;
inline constexpr std::int32_t kOriginMinMax = -104;
inline constexpr std::int32_t kOriginMacro = -105;
inline constexpr std::int32_t kOriginVarInfo = -106;
inline constexpr std::int32_t kOriginTable = -107;
inline constexpr std::int32_t kOriginInput = -108;
inline constexpr std::int32_t kOriginCommon = -109;
inline constexpr std::int32_t kOriginIntegral = -110;
inline constexpr std::int32_t kOriginImport = -111;
inline constexpr std::int32_t kOriginUnmarked = -9999;

// Group IDs of the groups that are not numbered blocks.
inline constexpr std::int32_t kSingleGroupID = kOriginSingle;
inline constexpr std::int32_t kConstantsGroupID = kOriginConst;
inline constexpr std::int32_t kDiagramGroupID = kOriginDiagram;

inline constexpr std::string_view kNoEquationsLine =
    "no equations.  There is likely an error in the problem formulation.";

// An equation node: its text, and its equation (none for an input of the
// Diagram window).
struct FlowEqnEntry {
  std::string text;
  EquationRec* equation = nullptr;
  FlowState state = FlowState::Satisfied;
};

struct FlowGroupRec {
  BlockRec* Block = nullptr;
  std::int32_t ID = 0;  // 1..Blocks, or a group ID above
  std::uint8_t Kind = kFlowBlockGroup;
  std::string Text;  // the node's text
  FlowState State = FlowState::Satisfied;
  std::vector<FlowEqnEntry> Eqns;
  // The one child line of a numbered block without a listed equation.
  std::string Message;
  std::vector<VariableRec*> Vars;  // used by the equations, each once
};

struct FlowBlockNode {
  BlockRec* Block = nullptr;
  std::string Text;  // the block's name
  // Groups in solving order (stable addresses: the window keeps pointers).
  std::vector<std::unique_ptr<FlowGroupRec>> Groups;
};

struct FlowTree {
  std::vector<FlowBlockNode> Blocks;  // the main block last
  bool Empty() const { return Blocks.empty(); }
};

// An input of the Diagram window: its text (marks of codes 1 and 2 in it)
// and the main-block variable it sets.
using DiagramInputText = std::pair<std::string, std::int32_t>;

struct FlowTreeOptions {
  // The Diagram window's inputs; the Diagram window fills them.
  std::vector<DiagramInputText> diagram_inputs;
};

// The string inputs the last compile took from the Diagram window, each with
// the main-block variable its display text names.
FlowTreeOptions DiagramFlowOptions();

// Builds the tree of every shown block from the shared records (the main
// block last) and writes the variables' origin codes.
FlowTree BuildFlowTree(const FlowTreeOptions& options = {});

// The state of an equation's node: never evaluated without a call (but for
// a constant, which the compile fixes), outside tolerance, or satisfied.
FlowState EqnFlowState(const EquationRec& eqn);

// Appends each variable of `eqn` (of `block`) not yet in `list`, in token
// order; sets IFXTRA and IFVarNo, and marks a module variable supplied
// from outside as an input.
void CollectEqnVars(const BlockRec& block, const EquationRec& eqn,
                    std::vector<VariableRec*>& list);

// The column of the current Parametric table whose cell of the current run
// is an input for variable `var_no` of `block` (the main block only), 0
// when none or outside a table run.
std::int32_t ParametricColumnOf(const BlockRec& block, std::int32_t var_no);

// The text the grid shows for an origin code.
std::string OriginText(std::int32_t code);

// A variable's display name (at most 30 characters): bound variables by
// their bound, module variables by their block's name.
std::string VarFlowName(const VariableRec& v);
// The name in the grid: a name still beginning with "@" from the
// character after its first ".".
std::string GridVarName(const VariableRec& v);

// A residual as the equation grid shows it: "*****" for no value,
// " 0.000E+00" when tiny, else the sign (blank or "-") and the magnitude
// with 4 digits.
std::string FormatResidual(Real x);
// "# Calls": 0..999999, ">>" at the top.
std::string FlowCallsText(std::int32_t count_use);
// "Value": by the display format, 16 or more characters cut to 14 and ">".
std::string FlowValueText(const VariableRec& v);
// "Units" of the equation grid: "OK ", " ? " or " X ".
std::string FlowUnitsText(const EquationRec& eqn);

// Columns of the variable grid.
enum class FlowColumn : std::int32_t { Variable = 0, Block = 1, Value = 2,
                                       Units = 3 };

// The numbers in `block` of `vars` (for the Variable Information dialog's
// list); a record not found in the block is left out.
std::vector<std::int32_t> VariableNumbers(
    const BlockRec& block, const std::vector<VariableRec*>& vars);

// The window's state over its tree: the current group and equation, the
// grid's list and sorting, and Find. Positions of the search target are
// node numbers: SelStart is LastFindNodeIndex - 1.
class FlowWindowModel : public ReplaceTarget {
 public:
  // FormActivate: builds the tree when it is empty; no current group.
  void Activate(const FlowTreeOptions& options = {});
  // The window closes: the tree is dropped.
  void Clear();
  const FlowTree& Tree() const { return tree_; }
  FlowTree& Tree() { return tree_; }

  // Tree selection: a block node clears the current group and equation; a
  // group makes it current; an equation its group and itself (a click
  // also restores the natural order).
  void SelectBlock();
  void SelectGroup(FlowGroupRec* group);
  void SelectEquation(FlowGroupRec* group, std::size_t entry, bool click);

  FlowGroupRec* SelGroupNode() const { return group_; }
  EquationRec* SelEquation() const { return equation_; }
  // The grid's rows: the current equation's variables, else the current
  // group's.
  const std::vector<VariableRec*>& GridVars() const;
  std::vector<VariableRec*>& GridVars();
  // Text of cell (`row` from 0 among the data rows, `column`).
  std::string Cell(std::size_t row, FlowColumn column) const;
  // The "Block" cell shows the current group's number: bold red.
  bool IsCurrentOrigin(std::size_t row) const;

  // A click on a header cell: sorts by "Variable" or "Block".
  void HeaderClick(FlowColumn column);
  std::int32_t FlowSortMode() const { return sort_mode_; }

  // "Select " + this for a variable: the text before "(" of the node of
  // its origin's group, "MinMax" for -104; empty when there is none.
  std::string OriginGroupName(const VariableRec& v) const;
  // The group whose ID is the variable's origin in the current group's
  // block, null when none.
  FlowGroupRec* OriginGroup(const VariableRec& v) const;

  // The equation menu's unit-check item: toggles DoCheckUnits and keeps the
  // document's unchecked list in step.
  static void ToggleUnitChecking(EquationRec& eqn);

  // Find: where it resumes, the group and row it found last.
  std::int32_t LastFindNodeIndex = 1;
  std::int32_t FoundRow = -1;
  // Called when Find selects a group.
  std::function<void()> OnFound;

  // ReplaceTarget: Replace does nothing.
  std::int32_t SelStart() const override { return LastFindNodeIndex - 1; }
  // A found group is no text selection.
  std::int32_t SelLength() const override { return 0; }
  void SetSelStart(std::int32_t pos) override;
  bool Find(const std::string& text, std::uint32_t options) override;
  void Replace(const ReplaceModel&) override {}
  void Repaint() override {}

  // Number of the group's node among all nodes in tree order (from 0).
  std::int32_t NodeIndexOf(const FlowGroupRec& group) const;

 private:
  void RestoreNaturalOrder();

  FlowTree tree_;
  FlowGroupRec* group_ = nullptr;
  EquationRec* equation_ = nullptr;
  std::vector<VariableRec*> eqn_vars_;
  std::int32_t sort_mode_ = 0;  // 0 natural, 1 ascending, 2 descending
  std::int32_t last_header_click_ = -1;
};

// The tree as indented text: each block, each group with its state and
// largest call count, its equations.
std::string FlowTreeText(const FlowTree& tree);

}  // namespace kyv

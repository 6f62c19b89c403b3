// SubprogramCalls.cpp - token 253: a SUBPROGRAM or MODULE solved as a
// block of its own for the call's inputs, after which one of its outputs is
// pushed. The last call's inputs and outputs are kept, so that a call with
// the same inputs and COMMON values (the caller's Jacobian asks many times)
// does not solve the block again. The nested solve has its own solve
// context and touches only the called block's structures.
#include <cstdint>
#include <string>

#include "core/errors/Messages.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "solver/BlockPartition.h"
#include "solver/ComplexMode.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/Evaluator.h"
#include "solver/SolveDriver.h"
#include "solver/VariableLimits.h"

namespace kyv {

namespace {

// Main-program value of a COMMON variable that is not defined.
constexpr Real kSubprogramCallsCommonNotDefined = -9999.0L;
constexpr std::int32_t kHelpModuleCall = 361;

BlockRec* CalledBlock(const EquationRec& eqn) {
  const Globals& g = G();
  const std::int32_t b = eqn.CallBlockNo;
  if (b < 1 || b >= static_cast<std::int32_t>(g.BlockList.size()))
    return nullptr;
  return g.BlockList[static_cast<std::size_t>(b)].get();
}

// Pops the inputs into the block's input variables (the top is the last
// input); false when an input differs from the cached one.
bool SubprogramCallsTakeInputs(EvalFrame& f, BlockRec& block) {
  bool same = true;
  for (std::int32_t i = block.NIns - 1; i >= 0; --i) {
    const auto at = static_cast<std::size_t>(i);
    const Real x = f.stack[static_cast<std::size_t>(f.sp)];
    --f.sp;
    if (x != block.CopyBInsOuts[at]) same = false;
    if (VariableRec* v = VariableAt(block, block.VarNoIns[at])) v->Value = x;
  }
  return same;
}

// COMMON variables take the main program's values; false when one changed.
// Error 333 for a main-program variable without a value.
bool TakeCommonValues(BlockRec& block, bool& same) {
  const Globals& g = G();
  for (const std::int32_t n : block.CommonVarList) {
    VariableRec* v = VariableAt(block, n);
    if (!v || v->CommonVarNo <= 0) continue;
    const VariableRec* m = VariableAt(*g.MainBlock, v->CommonVarNo);
    if (!m) continue;
    if (m->Value == kSubprogramCallsCommonNotDefined) {
      SetError(kErrCommonNotInMain, v->Name);
      return false;
    }
    if (m->Value != v->Value) same = false;
    v->Value = m->Value;
  }
  return true;
}

// The block's partition, made when the block has none (never partitioned,
// or freed after a failed solve).
void EnsurePartition(BlockRec& block) {
  if (block.RowHead.size() > 1 && block.RowHead[1] != nullptr) return;
  if (block.RowHead.empty()) {
    block.RowHead.assign(kMaxVariables, nullptr);
    block.ColHead.assign(kMaxVariables, nullptr);
    block.LSWR.assign(kMaxVariables, false);
    block.StartElem.assign(kMaxVariables + 1, 0);
  }
  PartitionBlocks(&block);
}

// Solves the block (current) and keeps its inputs and outputs.
void SolveCalledBlock(BlockRec& block) {
  Globals& g = G();
  // The first solve of a calculation starts from the guesses (a call
  // solved while compiling comes before the calculation sets them); later
  // ones from the last solution. Limits taken from variables are read
  // afresh each time.
  const bool first = block.NCalls == 0;
  for (std::int32_t i = 1; i <= block.NVarRefNo && !HasError(g); ++i)
    ClipGuessToBounds(block.VarRefNo[static_cast<std::size_t>(i)], first);
  if (HasError(g)) return;
  // Nested calls multiply their solves from level to level; the budget
  // ends a nest that would run for hours, the poll a long one sooner.
  if (++g.NestedBlockSolves > kMaxNestedSolves) {
    SetError(kErrNestedSolvesLimit, std::to_string(kMaxNestedSolves));
    return;
  }
  CheckUserAbort();
  if (HasError(g)) return;
  // A subprogram's Integral table is made when it is first solved.
  if (block.NCalls == 0 && block.NEqnIntegralVars > 0 &&
      !block.IntegralTableS.empty() && g.CompileHooks.SetupIntegralTable) {
    g.CompileHooks.SetupIntegralTable();
    if (HasError(g)) return;
  }
  ++block.NCalls;
  block.MaxRes = 0.0L;
  block.MaxChange = 0.0L;
  ++block.CallNo;
  EnsurePartition(block);
  if (HasError(g)) return;
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  SolveBlocks(ctx, block);
  g.CurrentBlock = &block;
  if (HasError(g)) return;
  for (std::int32_t i = 0; i < block.NIns + block.NOuts; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (const VariableRec* v = VariableAt(block, block.VarNoIns[at]))
      block.CopyBInsOuts[at] = v->Value;
  }
}

// Output k's value after the call; kNoValue when the call failed.
Real CallBlock(EvalFrame& f, BlockRec& block, std::int32_t k) {
  Globals& g = G();
  bool same = block.NCalls > 0;
  if (!block.HasUnitInfo && &block != g.MainBlock)
    block.UnitInfo = FrameUnits(f);
  block.inUse = true;
  if (!SubprogramCallsTakeInputs(f, block)) same = false;
  if (!TakeCommonValues(block, same)) return kNoValue;
  if (f.routine_no > 0 && !block.isSubProgram) {
    SetError(kErrModuleInRoutine);
    g.NextHelpContext = kHelpModuleCall;
    return kNoValue;
  }
  if (!same) SolveCalledBlock(block);
  if (HasError(g)) return kNoValue;
  const VariableRec* out =
      VariableAt(block, block.VarNoOuts[static_cast<std::size_t>(k - 1)]);
  return out ? out->Value : kNoValue;
}

}  // namespace

void RunSubprogramCall(EvalFrame& f) {
  Globals& g = G();
  BlockRec* block = CalledBlock(f.eqn);
  if (!block || block->NOuts < 1 || f.sp < block->NIns + 1) {
    SetError(kErrBlockStructure, block ? block->Name : std::string());
    StopWith(f, kFailedResult);
    return;
  }
  if (g.RoutineCallDepth >= kMaxRoutineCallDepth) {
    SetError(kErrCallsTooDeep, std::to_string(kMaxRoutineCallDepth));
    StopWith(f, kFailedResult);
    return;
  }
  CallDepthGuard depth;
  const auto k =
      RoundedOperand(f.stack[static_cast<std::size_t>(f.sp)], 1, block->NOuts);
  --f.sp;
  BlockRec* const caller = g.CurrentBlock;
  // A call the main program evaluates starts a new count of the block
  // solves below it.
  if (caller == g.MainBlock) g.NestedBlockSolves = 0;
  g.CurrentBlock = block;
  block->TickStart = g.clock->TickCount();
  const Real value = CallBlock(f, *block, k.value_or(1));
  block->AccumulatedTime +=
      static_cast<std::int32_t>(g.clock->TickCount() - block->TickStart);
  // The caller's block is current again even after an error: the solve
  // that called stays on its own block, and the report names the calling
  // equation.
  g.CurrentBlock = caller;
  if (caller && f.routine_no == 0) caller->LastEqnHndl = &f.eqn;
  if (HasError(g)) {
    StopWith(f, kFailedResult);
    return;
  }
  if (!Push(f, value)) return;
  // The output is real; a real-only equation (the CALL's output equation)
  // holds nothing on the imaginary stack that could balance it.
  if (f.complex && f.eqn.EType == RealImagType::realOnly) AlignRealResult(f);
}

}  // namespace kyv

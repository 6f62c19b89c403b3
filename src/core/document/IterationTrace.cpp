// IterationTrace.cpp - histories of traced variables and the call trace.
#include "core/document/IterationTrace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"

namespace kyv {

// The fraction of a history's entry 0 that carries the solution block.
inline constexpr Real kBlockNumberScale = 10000.0L;

std::int32_t FindTraceIndex(std::int32_t var_no) {
  const Globals& g = G();
  // Slot 0 of TracedVarNos is unused, so the last valid index is size() - 1. An empty list gives
  // -1 and the loop never runs, whatever TraceCount says.
  const auto listed = std::min<std::int32_t>(
      g.TraceCount, static_cast<std::int32_t>(g.TracedVarNos.size()) - 1);
  for (std::int32_t k = 1; k <= listed; ++k)
    if (g.TracedVarNos[k] == var_no) return k;
  return 0;
}

void StoreIterationValue(std::int32_t var_no) {
  Globals& g = G();
  if (g.TraceCount <= 0 || g.CurrentBlock != g.MainBlock) return;
  if (g.JacobianDepth > 0) return;
  const std::int32_t k = FindTraceIndex(var_no);
  if (k <= 0 || k >= static_cast<std::int32_t>(g.TraceHistories.size())) return;
  const BlockRec& main = *g.MainBlock;
  if (var_no < 1 || var_no > main.NVars || !main.Variable[var_no - 1]) return;
  std::vector<Real>& history = g.TraceHistories[k];
  // NaN compares false with everything, so it would pass the range tests below and reach the cast.
  if (history.empty() || std::isnan(history[0])) return;
  // The whole part alone is the position; the fraction is the block of the previous value.
  const Real position = std::trunc(history[0]);
  if (position < 0.0L || position > g.TraceLength ||
      position >= static_cast<Real>(history.size()))
    return;
  const auto n = static_cast<std::size_t>(position);
  history[n] = main.Variable[var_no - 1]->Value;
  // With position 2 and block 3 the value goes to entry 2 and entry 0 becomes 3.0003, which the
  // next call truncates to 3.
  history[0] = position + 1.0L + main.Block / kBlockNumberScale;
}

void RestartTraceHistories() {
  for (std::vector<Real>& history : G().TraceHistories) {
    // Only the counter goes back. Values of the last run stay in the entries until they are
    // overwritten, so entry 0 decides what counts.
    if (!history.empty()) history[0] = kTraceHistoryStart;
  }
}

void ClearCallTrace() { G().CallTraceList.clear(); }

static bool SameCaller(const CallTraceEntry& entry, const BlockRec* block,
                       std::int32_t routine_no) {
  if (entry.RoutineNo != routine_no) return false;
  // A routine is known by its number alone, whichever block calls it; at block level the number is
  // 0 for all, so the block pointer decides.
  return routine_no != 0 || entry.Block == block;
}

void EnterCallTrace(BlockRec* block, std::int32_t routine_no,
                    std::int32_t call_no, EquationRec* eqn) {
  std::vector<CallTraceEntry>& trace = G().CallTraceList;
  // The newest entry stands in front. When B is entered again in the trace C, B, A, C is erased
  // and B takes the new statement, leaving B, A. Its CallNo stays that of its first entry.
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (!SameCaller(trace[i], block, routine_no)) continue;
    trace.erase(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(i));
    trace.front().Eqn = eqn;
    return;
  }
  // Tested before the insertion, so the trace can reach 201 entries; the next new caller then
  // finds it too long and starts afresh.
  if (trace.size() > kMaxCallTrace) trace.clear();
  CallTraceEntry entry;
  entry.Block = block;
  entry.RoutineNo = routine_no;
  entry.CallNo = call_no;
  entry.Eqn = eqn;
  entry.Private = block != nullptr && block->isPrivate;
  const auto& table = G().FuncProcTable;
  if (routine_no == 0) {
    entry.External = block != nullptr && block->isExternal;
  } else if (routine_no < static_cast<std::int32_t>(table.size()) &&
             table[routine_no]) {
    entry.External = table[routine_no]->FromLibrary;
  }
  trace.insert(trace.begin(), entry);
}

}  // namespace kyv

// BlockPartition.cpp - block partition: incidence structure, maximum
// matching by augmenting paths (Duff, ACM TOMS 7 (1981) 315, MC21) and
// strongly connected components by path-based labelling (Tarjan; Duff and
// Reid, ACM TOMS 4 (1978) 137, MC13). Both graph walks keep explicit
// stacks, since a block of 12,000 variables would nest 12,000 calls deep.
#include "solver/BlockPartition.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "core/errors/Messages.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "solver/ExternalCalls.h"
#include "solver/SparseMatrix.h"
#include "solver/TokenWalk.h"

namespace kyv {

inline constexpr std::int32_t kDebugUseEntered = 9;

namespace {

// One column being searched by the augmenting-path walk.
struct AugmentFrame {
  std::int32_t col;              // column whose list is searched
  SparseMatrixRecordType* next;  // next node of that list to try
};

// Work arrays of one partition, sized once.
struct PartitionWork {
  std::int32_t n = 0;                // rows and columns partitioned
  std::vector<bool> matched;         // position i holds a node in col i
  // The augment (its column) that last entered each column: a column is
  // visited in the current augment when it holds that augment's column,
  // so no marks need clearing between augments.
  std::vector<std::int32_t> entered_in;
  std::int32_t augment = 0;  // column of the current augment
  std::vector<AugmentFrame> frames;  // the augmenting-path stack
  // Per column, the first node of its list that the cheap assignment has
  // not yet seen in a matched position. A node once in a matched position
  // stays in one (rows only swap into the position being matched), so the
  // search resumes there instead of rescanning the list every visit.
  std::vector<SparseMatrixRecordType*> lookahead;
  std::vector<std::int32_t> order;   // P: rows in block order, 1..n
  std::vector<std::int32_t> stack;   // S: candidate vertices
  std::vector<std::int32_t> path;    // D: the depth-first path
  // Stack position of a vertex on the stack (1..n); 0 new, -1 done.
  std::vector<std::int32_t> pos;
  // Stack positions where the candidate groups begin, lowest first: the
  // root of a vertex's group is the vertex at the last start at or below
  // its position. Merging pops starts, so each merge costs what it removes.
  std::vector<std::int32_t> groups;
  std::vector<SparseMatrixRecordType*> cursor;  // next node of each row
  std::vector<SparseMatrixRecordType*> scratch;
};

}  // namespace

static std::int32_t CountOpenEquations(const BlockRec& block) {
  std::int32_t rows = 0;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    if (!e->Skip) ++rows;
  return rows;
}

// Incidence of equation `eqn` (row `row`) on variable v.
static void EnterVariable(BlockRec& block, std::int32_t n, std::int32_t row,
                          EquationRec& eqn, std::int32_t v,
                          std::vector<VariableRec*>& entered) {
  VariableRec* var = VariableAt(block, v);
  if (!var) return;
  if (var->DebugBlock == 0 || var->DebugBlock > eqn.Block)
    var->DebugBlock = eqn.Block;
  if (var->DidJCCalc || var->InUse <= 0 || var->InUse > n) return;
  if (!AddSparseNode(block, row, var->InUse, v, &eqn)) return;
  var->DidJCCalc = true;
  var->DebugUse = kDebugUseEntered;
  entered.push_back(var);
}

// Variables an equation depends on without naming them: main-program
// variables read by a called routine, and common variables of a called
// subprogram or module that hold a value.
static void EnterHiddenVariables(BlockRec& block, std::int32_t n,
                                 std::int32_t row, EquationRec& eqn,
                                 std::vector<VariableRec*>& entered) {
  DocumentArea& g = DocumentState();
  for (const FunctionRefRec* ref = eqn.FirstFuncRefHndl; ref; ref = ref->next) {
    const std::int32_t f = ref->theFuncNo;
    if (f < 1 || f >= static_cast<std::int32_t>(g.FuncProcTable.size()))
      continue;
    const FuncProcRec* routine = g.FuncProcTable[f].get();
    if (!routine || !routine->HasNegativeParVarNo) continue;
    for (const ParRec* par = routine->FirstParHndl; par; par = par->next)
      if (par->ParVarNo < 0)
        EnterVariable(block, n, row, eqn, -par->ParVarNo, entered);
  }
  const std::int32_t a = eqn.CallBlockNo;
  if (&block != g.MainBlock || a <= 0 ||
      a >= static_cast<std::int32_t>(g.BlockList.size()))
    return;
  BlockRec& called = *g.BlockList[a];
  for (const std::int32_t sub_var : called.CommonVarList) {
    const VariableRec* sv = VariableAt(called, sub_var);
    if (!sv || sv->CommonVarNo <= 0) continue;
    const VariableRec* main_var = VariableAt(block, sv->CommonVarNo);
    if (main_var && main_var->Value != kInputNotSet)
      EnterVariable(block, n, row, eqn, sv->CommonVarNo, entered);
  }
}

// One row per open equation, one node per open variable it depends on.
static void BuildIncidence(BlockRec& block, std::int32_t n) {
  // Marks left by an earlier build would hide variables from every row.
  for (std::int32_t i = 0; i < block.NVars; ++i)
    block.Variable[i]->DidJCCalc = false;
  std::vector<VariableRec*> entered;
  std::int32_t row = 0;
  for (EquationRec* eqn = block.FirstEqnHndl; eqn; eqn = eqn->NextEqn) {
    if (eqn->Skip) continue;
    CheckUserAbort();
    if (HasError()) return;
    ++row;
    for (VariableRec* var : entered) var->DidJCCalc = false;
    entered.clear();
    ForEachVariableOperand(*eqn, [&](std::int32_t v) {
      EnterVariable(block, n, row, *eqn, v, entered);
      const VariableRec* var = VariableAt(block, v);
      if (!var) return;
      const std::int32_t linked[] = {var->GuessVarNo, var->LowerVarNo,
                                     var->UpperVarNo};
      for (const std::int32_t w : linked)
        if (w > 0) EnterVariable(block, n, row, *eqn, w, entered);
    });
    EnterHiddenVariables(block, n, row, *eqn, entered);
    if (HasError()) return;
  }
}

static void RenumberRow(BlockRec& block, std::int32_t row) {
  for (auto* node = block.RowHead[row]; node; node = node->RowNext)
    node->Row = row;
}

static void SwapRows(BlockRec& block, std::int32_t a, std::int32_t b) {
  if (a == b) return;
  std::swap(block.RowHead[a], block.RowHead[b]);
  RenumberRow(block, a);
  RenumberRow(block, b);
}

static bool IsMatched(const PartitionWork& w, std::int32_t position) {
  return position <= w.n && w.matched[position];
}

// The cheap assignment: the first row of column `col` whose position is
// not matched yet, or 0.
static std::int32_t FirstUnmatchedRow(PartitionWork& w, std::int32_t col) {
  SparseMatrixRecordType*& node = w.lookahead[col];
  for (; node; node = node->ColNext)
    if (!IsMatched(w, node->Row)) return node->Row;
  return 0;
}

// Pushes a frame for column `col`; true when its cheap assignment already
// succeeded (rows swapped into position `target`).
static bool EnterColumn(BlockRec& block, PartitionWork& w, std::int32_t col,
                        std::int32_t target) {
  w.entered_in[static_cast<std::size_t>(col)] = w.augment;
  w.frames.push_back({col, block.ColHead[col]});
  const std::int32_t r = FirstUnmatchedRow(w, col);
  if (r == 0) return false;
  SwapRows(block, r, target);
  return true;
}

// Augment(c, t) without recursion: finds an alternating path from column
// `col` to an unmatched row and swaps rows along it, so that position
// `target` holds a node in column `col` and every matched position keeps
// one in its own column.
static bool Augment(BlockRec& block, PartitionWork& w, std::int32_t col,
                    std::int32_t target) {
  w.frames.clear();
  bool found = EnterColumn(block, w, col, target);
  while (!found && !w.frames.empty()) {
    AugmentFrame& top = w.frames.back();
    SparseMatrixRecordType* node = top.next;
    while (node &&
           w.entered_in[static_cast<std::size_t>(node->Row)] == w.augment)
      node = node->ColNext;
    if (!node) {
      w.frames.pop_back();
      continue;
    }
    top.next = node->ColNext;
    found = EnterColumn(block, w, node->Row, target);
  }
  if (!found) return false;
  // Each frame above the first was entered for a row of its parent's
  // column; the parent moves that row into the target position. Swapping
  // each into the target in turn rotates the rows one place along the
  // path: done so, each row's nodes are renumbered once, not the target's
  // at every step.
  if (w.frames.size() < 2) return true;
  SparseMatrixRecordType* carried = block.RowHead[target];
  for (std::size_t k = w.frames.size(); k-- > 1;)
    std::swap(carried, block.RowHead[w.frames[k].col]);
  block.RowHead[target] = carried;
  for (std::size_t k = w.frames.size(); k-- > 1;)
    RenumberRow(block, w.frames[k].col);
  RenumberRow(block, target);
  return true;
}

static void MatchRowsToColumns(BlockRec& block, PartitionWork& w) {
  if (HasError()) return;
  w.matched.assign(w.n + 1, false);
  w.lookahead.assign(block.ColHead.begin(), block.ColHead.end());
  w.entered_in.assign(std::max(block.LSWR.size(), block.RowHead.size()), 0);
  for (std::int32_t i = 1; i <= w.n; ++i) {
    w.augment = i;
    if (Augment(block, w, i, i)) w.matched[i] = true;
  }
}

static void PushVertex(PartitionWork& w, std::int32_t v, std::int32_t& k,
                       std::int32_t& j) {
  w.stack[++k] = v;
  w.path[++j] = v;
  w.pos[v] = k;
  w.groups.push_back(k);
}

// Merges the candidate groups above `w_vertex`'s into its group: the edge
// just found closes a cycle through all of them. False when the vertex is
// in no group of the stack.
static bool MergeCandidates(PartitionWork& w, std::int32_t w_vertex) {
  const std::int32_t at = w.pos[w_vertex];
  const auto it = std::upper_bound(w.groups.begin(), w.groups.end(), at);
  if (it == w.groups.begin()) return false;
  w.groups.erase(it, w.groups.end());
  return true;
}

// Path-based strong components of the graph row v -> column w (w != v).
// Components close after every component they reach, so block 1 can be
// solved first. Sets Blocks and StartElem; `order` receives the rows.
static void FindStrongComponents(BlockRec& block, PartitionWork& w) {
  const std::int32_t n = w.n;
  for (std::int32_t i = 1; i <= n; ++i) w.cursor[i] = block.RowHead[i];
  std::fill(w.pos.begin(), w.pos.end(), 0);
  w.groups.clear();
  std::int32_t m = 0, blocks = 0, k = 0, j = 0;
  std::int32_t next_new = 1;  // no row below it is unvisited
  std::int32_t v = 1;
  PushVertex(w, v, k, j);
  while (m < n) {
    SparseMatrixRecordType* node = w.cursor[v];
    if (node) {
      w.cursor[v] = node->RowNext;
      const std::int32_t col = node->Col;
      if (col == v || col < 1 || col > n) continue;
      if (w.pos[col] == 0) {
        PushVertex(w, col, k, j);
        v = col;
      } else if (w.pos[col] > 0 && !MergeCandidates(w, col)) {
        SetError(kErrInconsistentSet);
        return;
      }
      continue;
    }
    if (!w.groups.empty() && w.groups.back() == w.pos[v]) {
      w.groups.pop_back();
      ++blocks;
      w.order[++m] = v;
      w.pos[v] = -1;
      for (; w.stack[k] != v; --k) {
        w.order[++m] = w.stack[k];
        w.pos[w.stack[k]] = -1;
      }
      --k;
      block.StartElem[blocks] = m;
    }
    if (j == 0) {
      SetError(kErrInconsistentSet);
      return;
    }
    --j;
    if (j > 0) {
      v = w.path[j];
      continue;
    }
    if (k != 0) {
      SetError(kErrInconsistentSet);
      return;
    }
    if (m == n) break;
    while (w.pos[next_new] != 0) ++next_new;
    v = next_new;
    PushVertex(w, v, k, j);
  }
  block.Blocks = blocks;
}

// Block numbers into equations and variables: each variable goes to the
// first block that references it.
static void AssignBlockNumbers(BlockRec& block, const PartitionWork& w) {
  block.StartElem[0] = 0;
  for (std::int32_t i = 0; i < block.NVars; ++i) block.Variable[i]->Extra = 0;
  for (std::int32_t b = 1; b <= block.Blocks; ++b) {
    for (std::int32_t p = block.StartElem[b - 1] + 1; p <= block.StartElem[b];
         ++p) {
      for (auto* node = block.RowHead[w.order[p]]; node; node = node->RowNext) {
        if (node->EqnHndl) node->EqnHndl->Block = b;
        VariableRec* var = VariableAt(block, node->VarNo);
        if (!var || var->Extra >= 1) continue;
        var->Extra = b;
        var->DebugBlock = b;
      }
    }
  }
}

// Drops the nodes outside the diagonal blocks; the column lists are
// rebuilt afterwards.
static void KeepDiagonalBlocks(BlockRec& block) {
  SparseNodeArena& arena = NodeArenaOf(block);
  for (std::int32_t b = 1; b <= block.Blocks; ++b) {
    const std::int32_t lo = block.StartElem[b - 1] + 1;
    const std::int32_t hi = block.StartElem[b];
    for (std::int32_t r = lo; r <= hi; ++r) {
      SparseMatrixRecordType** link = &block.RowHead[r];
      while (*link) {
        SparseMatrixRecordType* node = *link;
        if (node->Col >= lo && node->Col <= hi) {
          link = &node->RowNext;
          continue;
        }
        *link = node->RowNext;
        arena.Release(node);
      }
    }
  }
}

static bool AllocateWork(BlockRec& block, PartitionWork& w, std::int32_t n) {
  try {
    const std::int32_t rows = std::max(n, CountOpenEquations(block));
    SizeSparseHeads(block, rows, n);
    if (block.StartElem.size() < static_cast<std::size_t>(n) + 1)
      block.StartElem.resize(static_cast<std::size_t>(n) + 1, 0);
    NodeArenaOf(block);
    const auto size = static_cast<std::size_t>(n) + 1;
    w.n = n;
    w.order.assign(size, 0);
    w.stack.assign(size, 0);
    w.path.assign(size, 0);
    w.pos.assign(size, 0);
    w.groups.clear();
    w.groups.reserve(size);
    w.cursor.assign(size, nullptr);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return false;
  }
  return true;
}

static void PartitionBlock(BlockRec& block) {
  block.JCProcessed = false;
  block.Blocks = 0;
  const std::int32_t n = block.NVarRefNo;
  block.N = n;
  PartitionWork w;
  if (!AllocateWork(block, w, n)) return;
  block.RowStart = 1;
  block.RowStop = n;
  std::fill(block.RowHead.begin(), block.RowHead.end(), nullptr);
  std::fill(block.ColHead.begin(), block.ColHead.end(), nullptr);
  std::fill(block.LSWR.begin(), block.LSWR.end(), false);
  BuildIncidence(block, n);
  MatchRowsToColumns(block, w);
  if (!HasError() && n > 0) FindStrongComponents(block, w);
  if (HasError()) {
    block.Blocks = 0;
    // The allocator has already shown its own box.
    if (!IsError(kErrNotEnoughMemory))
      ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
    return;
  }
  AssignBlockNumbers(block, w);
  PermuteRows(block, w.order, w.scratch);
  PermuteColumns(block, w.order, w.scratch);
  if (block.NEqns == block.NVarRefNo) KeepDiagonalBlocks(block);
  block.N = n;
  block.RowStart = 1;
  block.RowStop = n;
  SortSparseLists(block);
  block.JCProcessed = true;
}

// Guard of the fixed capacity; true when the block may be partitioned.
static bool WithinCapacity(const BlockRec& block) {
  if (block.NVarRefNo <= kMaxVariables) return true;
  SetError(kErrTooManyEquations);
  ShowMessageDlg(GetMessageText(kErrTooManyEquations), 0, /*sound=*/true);
  return false;
}

static void ClearDebugBlocks(BlockRec& block) {
  for (std::int32_t i = 0; i < block.NVars; ++i)
    block.Variable[i]->DebugBlock = 0;
}

void PartitionBlocks(BlockRec* block) {
  DocumentArea& g = DocumentState();
  if (block) g.CurrentBlock = block;
  if (!WithinCapacity(*g.CurrentBlock)) return;
  ClearDebugBlocks(*g.CurrentBlock);
  if (block) {
    FreeSparseMatrix(block);
    PartitionBlock(*block);
    return;
  }
  FreeSparseMatrix(nullptr);
  for (const auto& entry : g.BlockList) {
    if (entry->RowHead.empty()) continue;
    g.CurrentBlock = entry.get();
    if (!WithinCapacity(*entry)) break;
    ClearDebugBlocks(*entry);
    PartitionBlock(*entry);
    if (HasError()) break;
  }
  g.CurrentBlock = g.MainBlock;
}

static void FreeBlockStructure(BlockRec& block) {
  std::fill(block.RowHead.begin(), block.RowHead.end(), nullptr);
  std::fill(block.ColHead.begin(), block.ColHead.end(), nullptr);
  if (block.SparseNodes) NodeArenaOf(block).Reset();
}

void FreeSparseMatrix(BlockRec* block) {
  if (block) {
    FreeBlockStructure(*block);
    return;
  }
  DocumentArea& g = DocumentState();
  for (const auto& entry : g.BlockList) FreeBlockStructure(*entry);
  g.CurrentBlock = g.MainBlock;
}

void RegisterSolverDocumentHooks() {
  RegisterDocumentHook(DocumentHook::SolverStructure,
                       [] { FreeSparseMatrix(nullptr); });
  RegisterDocumentHook(DocumentHook::OtherDocumentState,
                       ForgetExternalProcedureCalls);
}

}  // namespace kyv

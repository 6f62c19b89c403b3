// SolverBench.cpp - block partition and sparse LU on generated equation
// sets of 10 to 10,000 unknowns: a banded system (each equation names its
// variable and two neighbours on each side) and a random one (its own
// variable and three drawn by a fixed-seed generator from the 50 around
// it, as equations of a model mostly couple nearby quantities). The banded
// set is one strongly connected block; the random one has a few large
// blocks. The LU works on the whole set.
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "solver/BlockPartition.h"
#include "solver/SolveContext.h"
#include "solver/SparseLU.h"
#include "solver/SparseMatrix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kyv {
namespace {

constexpr std::int64_t kSizes[] = {10, 100, 1000, 10000};
constexpr int kBandHalfWidth = 2;
constexpr int kRandomRefsPerRow = 3;
constexpr int kRandomReach = 25;  // references within i - 25 .. i + 25
constexpr std::uint32_t kSeed = 12345u;

enum class Shape { Banded, Random };

// The columns equation i (0-based) names.
std::vector<int> RowColumns(Shape shape, int i, int n, std::mt19937& gen) {
  std::vector<int> cols{i};
  if (shape == Shape::Banded) {
    for (int d = 1; d <= kBandHalfWidth; ++d) {
      if (i - d >= 0) cols.push_back(i - d);
      if (i + d < n) cols.push_back(i + d);
    }
    return cols;
  }
  std::uniform_int_distribution<int> pick(std::max(0, i - kRandomReach),
                                          std::min(n - 1, i + kRandomReach));
  for (int k = 0; k < kRandomRefsPerRow; ++k) cols.push_back(pick(gen));
  return cols;
}

// A fresh shared area whose main block holds n open variables and n
// equations of the given shape.
void BuildEquationSet(Shape shape, int n) {
  ResetGlobals();
  Globals& g = G();
  BlockRec& block = *g.MainBlock;
  block.inUse = true;
  for (int i = 0; i < n; ++i) {
    AddVariable("x" + std::to_string(i + 1));
    MarkVarInUse(i + 1, {});
  }
  std::mt19937 gen(kSeed);
  EquationRec* last = nullptr;
  for (int i = 0; i < n; ++i) {
    EquationRec* eqn = NewEquationRec();
    for (const int c : RowColumns(shape, i, n, gen)) {
      eqn->PolArray.push_back(kTokVariable);
      eqn->PolArray.push_back(c + 1);
    }
    eqn->PolArray.push_back(kTokEnd);
    if (last) {
      last->NextEqn = eqn;
    } else {
      block.FirstEqnHndl = eqn;
    }
    last = eqn;
  }
  block.NEqns = n;
}

// Jacobian-like values: a dominant diagonal and small couplings, the same
// for every call (fill-in nodes get 0, as a new Jacobian gives them).
void FillValues(BlockRec& block) {
  for (std::int32_t r = 1; r <= block.NVarRefNo; ++r) {
    for (auto* node = block.RowHead[r]; node; node = node->RowNext) {
      if (node->VarNo == 0) {
        node->Value = 0.0L;
      } else if (node->Col == node->Row) {
        node->Value = 8.0L;
      } else {
        node->Value = -1.0L / (1 + (node->VarNo + r) % 7);
      }
    }
  }
}

void SolveWhole(SolveContext& ctx, BlockRec& block) {
  block.RowStart = 1;
  block.RowStop = block.NVarRefNo;
  ctx.rhs.assign(block.NVarRefNo + 1, 1.0L);
  SolveLinearSystem(ctx, block);
}

void BM_PartitionBlocks(benchmark::State& state, Shape shape) {
  const int n = static_cast<int>(state.range(0));
  BuildEquationSet(shape, n);
  for (auto _ : state) {
    PartitionBlocks(G().MainBlock);
    benchmark::DoNotOptimize(G().MainBlock->Blocks);
  }
  state.counters["blocks"] = G().MainBlock->Blocks;
  state.SetComplexityN(n);
}

// Refactorisation of a partitioned set: values refilled, fill-in reused.
void BM_SolveLinearSystem(benchmark::State& state, Shape shape) {
  const int n = static_cast<int>(state.range(0));
  BuildEquationSet(shape, n);
  BlockRec& block = *G().MainBlock;
  PartitionBlocks(&block);
  SolveContext ctx;
  for (auto _ : state) {
    FillValues(block);
    SolveWhole(ctx, block);
    benchmark::DoNotOptimize(ctx.rhs.data());
  }
  state.counters["fill_in"] = static_cast<double>(ctx.counters.fill_in_nodes);
  state.counters["error"] = G().ErrorNo;
  state.SetComplexityN(n);
}

// Partition and first factorisation together, as a new solve meets them.
void BM_PartitionAndSolve(benchmark::State& state, Shape shape) {
  const int n = static_cast<int>(state.range(0));
  BuildEquationSet(shape, n);
  BlockRec& block = *G().MainBlock;
  SolveContext ctx;
  for (auto _ : state) {
    PartitionBlocks(&block);
    FillValues(block);
    SolveWhole(ctx, block);
    benchmark::DoNotOptimize(ctx.rhs.data());
  }
  state.counters["error"] = G().ErrorNo;
  state.SetComplexityN(n);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_PartitionBlocks, Banded, Shape::Banded)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_PartitionBlocks, Random, Shape::Random)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_SolveLinearSystem, Banded, Shape::Banded)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_SolveLinearSystem, Random, Shape::Random)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_PartitionAndSolve, Banded, Shape::Banded)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_PartitionAndSolve, Random, Shape::Random)->Apply(Sizes);

}  // namespace
}  // namespace kyv

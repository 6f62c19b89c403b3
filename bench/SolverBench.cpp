// SolverBench.cpp - block partition and sparse LU on generated equation
// sets of 10 to 10,000 unknowns: a banded system (each equation names its
// variable and two neighbours on each side) and a random one (its own
// variable and three drawn by a fixed-seed generator from the 50 around
// it, as equations of a model mostly couple nearby quantities). The banded
// set is one strongly connected block; the random one has a few large
// blocks. The LU works on the whole set.
//
// The Newton solve of a cyclic chain (the whole set one block), through
// the evaluator, from the default guesses and limits:
//   x[i]^2 + x[i+1]^2 = c[i],  x[n+1] = x[1],
// with c[i] = -1 - i/1000 it has no real solution, so every size runs the
// full iteration limit twice (the driver's retry) and ends in error 57;
// with c[i] = 2 + i/1000 the solution lies near x = 1. The Jacobian at
// x = 1 (2 on the diagonal and beside it, cyclic) is regular for odd n.
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/DefaultsFile.h"
#include "platform/CompilerQuirks.h"
#include "solver/BlockPartition.h"
#include "solver/Evaluator.h"
#include "solver/SolveContext.h"
#include "solver/SolveDriver.h"
#include "solver/SparseLU.h"
#include "solver/SparseMatrix.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int64_t kSizes[] = {10, 100, 1000, 10000};
constexpr std::int64_t kChainSizes[] = {101, 301, 1001, 3001};  // odd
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
    KYV_GCC12_STRING_WARNINGS_OFF
    AddVariable("x" + std::to_string(i + 1));
    KYV_GCC12_STRING_WARNINGS_ON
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

// A fresh shared area with the built-in defaults whose main block holds
// the cyclic chain of n equations with right-hand sides c(i).
template <typename RightSide>
void BuildChain(int n, RightSide c) {
  ResetGlobals();
  SetBuiltInDefaultSettings();
  Globals& g = G();
  g.DefaultVarInfo = g.DefaultVarInfoDefault;
  g.StopCriteria = g.DefaultStopCriteria;
  BlockRec& block = *g.MainBlock;
  block.inUse = true;
  for (int i = 1; i <= n; ++i) {
    AddVariable("x[" + std::to_string(i) + "]");
    MarkVarInUse(i, {});
  }
  EquationRec* last = nullptr;
  for (int i = 1; i <= n; ++i) {
    EquationRec* eqn = NewEquationRec();
    const std::int32_t j = i < n ? i + 1 : 1;
    // x[i] 2 ^ x[j] 2 ^ + c =
    eqn->PolArray = {
        kTokVariable, i,         kTokConstant, kTokPower,    kTokVariable, j,
        kTokConstant, kTokPower, kTokPlus,     kTokConstant, kTokEquals};
    eqn->ConArray = {2.0L, 2.0L, c(i)};
    eqn->Res = kNoValue;
    if (last) {
      last->NextEqn = eqn;
    } else {
      block.FirstEqnHndl = eqn;
    }
    last = eqn;
  }
  block.NEqns = n;
}

// Partition and Newton solve from the guesses; reports the error number
// (57 when the chain has no real solution) and the evaluations.
template <typename RightSide>
void SolveChain(benchmark::State& state, RightSide c) {
  const int n = static_cast<int>(state.range(0));
  BuildChain(n, c);
  BlockRec& block = *G().MainBlock;
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  for (auto _ : state) {
    for (std::int32_t i = 1; i <= n; ++i)
      block.Variable[i - 1]->Value = block.Variable[i - 1]->Guess;
    G().ErrorNo = 0;
    ctx.counters = {};
    PartitionBlocks(&block);
    SolveBlocks(ctx);
    benchmark::DoNotOptimize(block.MaxRes);
  }
  state.counters["error"] = G().ErrorNo;
  state.counters["evaluations"] = static_cast<double>(ctx.counters.evaluations);
  state.counters["fill_in"] = static_cast<double>(ctx.counters.fill_in_nodes);
  state.SetComplexityN(n);
}

void BM_SolveBlocks_NoRealSolution(benchmark::State& state) {
  SolveChain(state, [](int i) { return -1.0L - i / 1000.0L; });
}

void BM_SolveBlocks_RealSolution(benchmark::State& state) {
  SolveChain(state, [](int i) { return 2.0L + i / 1000.0L; });
}

void ChainSizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t n : kChainSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond);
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
BENCHMARK(BM_SolveBlocks_NoRealSolution)->Apply(ChainSizes);
BENCHMARK(BM_SolveBlocks_RealSolution)->Apply(ChainSizes);

}  // namespace
}  // namespace kyv

// BlockSectionsBench.cpp - writing and reading the variables of a full main
// block (12,000) and of ten modules of 1,000 each: both must stay linear
// and run at 50 MB/s or more.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/document/Blocks.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "files/BlockVariablesSection.h"
#include "platform/CompilerQuirks.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Fills the global document with generated variables, turns them into section bytes and parses
// those bytes back, timing one direction per benchmark. The state is shared through G():
// AddVariables appends to whichever block CurrentBlock names, so that pointer has to be right
// before it runs. The read benchmarks build their input once with the matching writer, then empty
// the document before each pass while the clock is stopped.
constexpr int kMinMainVariables = 750;
constexpr int kMaxMainVariables = 12000;
constexpr int kModules = 10;
constexpr int kModuleVariables = 1000;
constexpr Real kVersion = 9.9441L;

// Names as equations write them: scalars, array elements and units.
void AddVariables(int count) {
  BlockRec& block = *G().CurrentBlock;
  for (int i = 0; i < count; ++i) {
    // Gives one array element and then two scalars in turn: T[0], Var_1, Var_2, T[3]. The index is
    // part of each name, so no two names from one call are equal.
    AddVariable(i % 3 == 0 ? "T[" + std::to_string(i) + "]"
                           : "Var_" + std::to_string(i));
    // The variable just added is the block's last, at NVars - 1.
    VariableRec& v = *block.Variable[block.NVars - 1];
    v.Value = 273.15L + i;
    KYV_GCC12_STRING_WARNINGS_OFF
    v.Units = "K";
    KYV_GCC12_STRING_WARNINGS_ON
  }
}

void MakeModules() {
  for (int m = 1; m <= kModules; ++m) {
    BlockRec* block = FindOrCreateModuleBlock("Stage" + std::to_string(m));
    block->inEqnWindow = true;
    // AddVariables has no block parameter, so each module must be current before it is filled.
    G().CurrentBlock = block;
    AddVariables(kModuleVariables);
  }
  // Without this, later additions would go to Stage10.
  G().CurrentBlock = G().MainBlock;
}

std::vector<std::uint8_t> MainSection() {
  G().CurrentBlock = G().MainBlock;
  DocumentWriteContext context;
  WriteBlockVariables(context, *G().MainBlock);
  return context.Out.Take();
}

void BM_WriteBlockVariables_Main(benchmark::State& state) {
  ResetGlobals();
  AddVariables(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto section = MainSection();
    // Each pass writes the same document, so the last size times the iteration count is the total.
    bytes = section.size();
    benchmark::DoNotOptimize(section.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bytes));
  state.SetComplexityN(state.range(0));
}
// Range adds the powers of two between its ends, giving 750, 1024, 2048, 4096, 8192 and 12000.
// Complexity without an argument reports the best-fitting curve; it does not fail a run that is
// not linear.
BENCHMARK(BM_WriteBlockVariables_Main)
    ->RangeMultiplier(2)
    ->Range(kMinMainVariables, kMaxMainVariables)
    ->Complexity();

void BM_ReadMainVariables_Main(benchmark::State& state) {
  ResetGlobals();
  AddVariables(static_cast<int>(state.range(0)));
  const auto section = MainSection();
  for (auto _ : state) {
    state.PauseTiming();
    ClearBlockVariables(G().MainBlock);
    state.ResumeTiming();
    // A new reader per pass starts at the first byte again.
    DocumentReadContext context{ByteReader(section)};
    context.V = kVersion;
    ReadMainVariables(context, *G().MainBlock);
    benchmark::DoNotOptimize(G().MainBlock->NVars);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(section.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadMainVariables_Main)
    ->RangeMultiplier(2)
    ->Range(kMinMainVariables, kMaxMainVariables)
    ->Complexity();

void BM_WriteSubBlocks_TenModules(benchmark::State& state) {
  ResetGlobals();
  MakeModules();
  std::size_t bytes = 0;
  for (auto _ : state) {
    DocumentWriteContext context;
    WriteSubBlocks(context);
    bytes = context.Out.size();
    benchmark::DoNotOptimize(context.Out.bytes().data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteSubBlocks_TenModules);

void BM_ReadSubBlocks_TenModules(benchmark::State& state) {
  ResetGlobals();
  MakeModules();
  DocumentWriteContext written;
  WriteSubBlocks(written);
  const std::vector<std::uint8_t> section = written.Out.Take();
  for (auto _ : state) {
    state.PauseTiming();
    // Removes the modules left by MakeModules or by the previous pass, so that reading does not
    // start with Stage1 to Stage10 present.
    DisposeSubBlocks();
    state.ResumeTiming();
    DocumentReadContext context{ByteReader(section)};
    context.V = kVersion;
    ReadSubBlocks(context);
    benchmark::DoNotOptimize(G().BlockList.size());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(section.size()));
}
BENCHMARK(BM_ReadSubBlocks_TenModules);

}  // namespace
}  // namespace kyv

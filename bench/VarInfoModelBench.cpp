// VarInfoModelBench.cpp - the Variable Information dialog's rows rebuilt
// for a full block, as on every resize of the dialog: a fifth of the
// variables are elements of 100-element arrays, collapsed. Goal: under
// 20 ms at 12,000 variables.
#include "app/ProgramInit.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "varinfo/VarInfoModel.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kVariables = 12000;
constexpr int kArrayEvery = 5;       // every fifth variable is an element
constexpr int kArrayElements = 100;  // elements per array

void MakeBlock(int count) {
  ResetGlobals();
  InitializeMainBlock();
  Globals& g = G();
  g.CurrentBlock = g.MainBlock;
  for (int i = 1; i <= count; ++i) {
    const int element = i / kArrayEvery;
    // Appended, not prefixed: GCC 12 at -O3 misreads a string prefix as
    // an overlapping copy.
    std::string name(1, i % kArrayEvery == 0 ? 'T' : 'v');
    if (i % kArrayEvery == 0) {
      name += std::to_string(element / kArrayElements);
      name += '[';
      name += std::to_string(element % kArrayElements + 1);
      name += ']';
    } else {
      name += std::to_string(i);
    }
    AddVariable(name);
  }
  BlockRec& main = *g.MainBlock;
  main.AlphaVar.assign(1, 0);
  for (int n = 1; n <= main.NVars; ++n) main.AlphaVar.push_back(n);
  main.NAlphaVar = main.NVars;
}

void BM_VarInfoRows_Block12000(benchmark::State& state) {
  MakeBlock(static_cast<int>(state.range(0)));
  G().VarInfoShowArrays = false;
  VarInfoModel model;
  model.Open({});
  for (auto _ : state) {
    model.RebuildRows();
    benchmark::DoNotOptimize(model.Entries());
  }
  state.counters["rows"] = model.Entries();
}
BENCHMARK(BM_VarInfoRows_Block12000)
    ->Arg(kVariables)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

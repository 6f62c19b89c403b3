// AxisScaleBench.cpp - the X-Y set-up's axis range proposal, which runs on
// every click in its column lists: X and two Y columns over a Parametric
// table of the most runs.
#include <benchmark/benchmark.h>

#include "ParametricBenchTable.h"
#include "core/model/TableRecs.h"
#include "plots/dialogs/PlotSetupModel.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace {

constexpr int kRows = 32766;
constexpr int kColumns = 3;
constexpr int kCycle = 97;

}  // namespace

static void BM_PlotSetupMinMax_XAndTwoYColumns(benchmark::State& state) {
  MakeParametricBenchTable(kRows, kColumns, kCycle, /*show_sum=*/false);
  PlotSetupModel m(PlotFormState());
  m.TN = kParametricKind;
  m.ChosenX = 1;
  m.ChosenY = {2, 3};
  m.SpinFirst = 1;
  m.SpinLast = kRows;
  for (auto _ : state) {
    m.MinMax(1);
    m.MinMax(2);
    benchmark::DoNotOptimize(m.tMaxV);
  }
  // Per MinMax call.
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_PlotSetupMinMax_XAndTwoYColumns);

}  // namespace kyv

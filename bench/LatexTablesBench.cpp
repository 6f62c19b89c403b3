// LatexTablesBench.cpp - the LaTeX report's table section for a Parametric
// table of 20 columns and 5,000 runs with uncertainties shown, cut into
// chunks of 8 columns. Goal: under 0.5 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ParametricBenchTable.h"
#include "core/model/TableDataArea.h"
#include "reports/latex/LatexTables.h"
#include "tables/data/TableCellView.h"

namespace kyv {
namespace KYV_BENCH_UID {

void BM_LatexParametricTable(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TableFormRec& form = MakeParametricBenchTable(rows, 20, 97, true);
  MultipleTableRec& table = *CurrentTableOf(form);
  table.ShowMTRUncertainty = true;
  table.PrintSelected = true;
  for (auto& link : table.Links) {
    link->UncertaintyPos = 0;
    link->UncertData.assign(static_cast<std::size_t>(rows), 0.0125L);
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    LatexReportContext ctx = MakeLatexReportContext();
    MemoryLineSink sink;
    ctx.Sink = &sink;
    WriteTablesOfKind(ctx, kParametricKind,
                      TableData().TableLists[kParametricKind], 8);
    bytes = sink.Text().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LatexParametricTable)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

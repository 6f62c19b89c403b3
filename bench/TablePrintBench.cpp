// TablePrintBench.cpp - a Parametric table laid out for printing on the
// recording device's page: every cell measured for the column widths,
// then the column slices with every run, headings repeated on each page,
// handed to a painter that only counts. Goal: under 0.5 s for 10,000 runs
// x 20 columns, and twice the runs about twice the time.
#include "tables/TablePrint.h"

#include <benchmark/benchmark.h>

#include <span>
#include "ParametricBenchTable.h"
#include "core/print/PrintJob.h"
#include "core/print/RecordingPrintDevice.h"
#include "solution/SolutionPrint.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kColumns = 20;

class CountingPainter : public PagePainter {
 public:
  void Paint(std::span<const DisplayItem> items) override {
    count += items.size();
  }
  std::size_t count = 0;
};

TableFormRec& MakeTable(int rows) {
  return MakeParametricBenchTable(rows, kColumns, 997, /*show_sum=*/true);
}

void BM_PrintTable_Layout(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TableFormRec& form = MakeTable(rows);
  RecordingPrintDevice device;
  PrintJob().PrintCanvas = &device;
  CountingPainter painter;
  for (auto _ : state) {
    device.Pages.clear();
    PrintJob().Printing = true;
    if (!BeginPrintJob("bench", 1)) state.SkipWithError("no job");
    const TablePrintLayout layout =
        PrintTable(form, 0, /*selection=*/false, painter);
    EndPrintJob(false);
    benchmark::DoNotOptimize(layout.Slices.size());
  }
  state.counters["pages"] = static_cast<double>(device.Pages.size());
  state.counters["items"] = benchmark::Counter(
      static_cast<double>(painter.count), benchmark::Counter::kAvgIterations);
  PrintJob().PrintCanvas = nullptr;
}
BENCHMARK(BM_PrintTable_Layout)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

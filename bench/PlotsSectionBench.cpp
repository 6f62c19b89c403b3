// PlotsSectionBench.cpp - writing and reading the plots section of a
// document with up to 20 plots of 5 lines of 32,766 points, each line
// with uncertainties of X and Y (6.6 MB a plot, 131 MB for 20): it must
// stay linear in the number of plots and run at 50 MB/s or more.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/model/Globals.h"
#include "files/PlotsSection.h"
#include "files/SectionIO.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kMinPlots = 5;
constexpr int kMaxPlots = 20;
constexpr int kLinesPerPlot = 5;
constexpr std::int32_t kPoints = kMaxPlotPoints;
constexpr Real kVersion = 9.944L;

void BuildPlots(int plots) {
  ResetGlobals();
  for (int p = 0; p < plots; ++p) {
    MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
    for (int k = 0; k < kLinesPerPlot; ++k) {
      auto line = std::make_unique<PlotInfoRec>();
      line->NPts = kPoints;
      line->TableNo = k == 0 ? 1 : 2;
      line->XScale = line->YScale = 1;
      for (std::size_t a = 1; a <= 2; ++a) {
        line->XYData[a].resize(kPoints);
        line->Uncertainty[a].resize(kPoints);
        for (std::int32_t i = 0; i < kPoints; ++i) {
          line->XYData[a][i] = 0.5L * i + k;
          line->Uncertainty[a][i] = 0.01L * i;
        }
      }
      plot.PlotInfoList.push_back(std::move(line));
    }
  }
}

std::vector<std::uint8_t> Section() {
  DocumentWriteContext context;
  WritePlotsSection(context);
  return context.Out.Take();
}

void BM_WritePlotsSection(benchmark::State& state) {
  BuildPlots(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto section = Section();
    bytes = section.size();
    benchmark::DoNotOptimize(section.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bytes));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WritePlotsSection)
    ->Arg(kMinPlots)
    ->Arg(2 * kMinPlots)
    ->Arg(kMaxPlots)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Each read replaces the plots of the round before.
void BM_ReadPlotsSection(benchmark::State& state) {
  BuildPlots(static_cast<int>(state.range(0)));
  const auto section = Section();
  for (auto _ : state) {
    DocumentReadContext context{ByteReader(section)};
    context.V = kVersion;
    ReadPlotsSection(context);
    benchmark::DoNotOptimize(PlotFormState().PlotList.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(section.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadPlotsSection)
    ->Arg(kMinPlots)
    ->Arg(2 * kMinPlots)
    ->Arg(kMaxPlots)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace kyv

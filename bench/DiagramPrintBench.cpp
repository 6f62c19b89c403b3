// DiagramPrintBench.cpp - a Diagram window of 5,000 items (rectangles,
// lines and plain text items in turn) measured for the page, fitted and
// mapped into page coordinates as its print draws it: it must stay under
// 5 ms.
#include <benchmark/benchmark.h>

#include "SteadyPlotMetrics.h"

#include <memory>
#include <string>

#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramPrint.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kItems = 5000;

void BuildDiagram(int n) {
  ResetGlobals();
  DiagramFormRec& form = DiagramFormState();
  form.Main.ToolBar.Visible = true;  // development mode
  for (int i = 0; i < n; ++i) {
    const auto x = static_cast<std::int16_t>((i * 37) % 1200);
    const auto y = static_cast<std::int16_t>((i * 53) % 1500);
    if (i % 3 == 2) {
      auto t = std::make_unique<DiagramTextRec>();
      t->theText = "item " + std::to_string(i);
      t->SizeNo = 10;
      t->theRect = {x, y, static_cast<std::int16_t>(x + 40),
                    static_cast<std::int16_t>(y + 12)};
      form.TextList.push_back(std::move(t));
      continue;
    }
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = i % 3 == 0 ? PlotObjecttype::PBox : PlotObjecttype::PLine;
    o->theRect = {x, y, static_cast<std::int16_t>(x + 30),
                  static_cast<std::int16_t>(y + 20)};
    form.ObjectList.Objects.push_back(std::move(o));
  }
}

// Letter at 600 dpi with half-inch margins.
DiagramPage Letter() {
  DiagramPage p;
  p.Dpi = 600;
  p.PageWidth = 5100;
  p.PageHeight = 6600;
  p.LeftMargin = 300;
  p.RightMargin = 300;
  p.LineHeight = 62;
  p.LinesPerPage = 106;
  return p;
}

void BM_PrintDiagramMapping(benchmark::State& state) {
  BuildDiagram(static_cast<int>(state.range(0)));
  const HalfSizeTextMetrics metrics;
  for (auto _ : state) {
    const Rect32 extent = MeasureDiagramForPrint(0, metrics);
    const DiagramPrintPlace place =
        PlaceDiagramOnPage(extent, {}, Letter(), 124);
    const std::vector<DisplayItem> items =
        DrawDiagramForPrint(metrics, 0, place, {});
    benchmark::DoNotOptimize(items.data());
  }
}
BENCHMARK(BM_PrintDiagramMapping)
    ->Arg(kItems)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

// DisplayPlotBench.cpp - a whole X-Y plot drawn into a display list: five
// lines of 32,766 points with symbols at every point and a spline each.
// Goal: under 40 ms. The same plot saved in a document and exported as an
// SVG file by kyv-cli, end to end. Goal: under 1 s.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "LargePlot.h"
#include "RunKyvCli.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultsFile.h"
#include "platform/ScriptedServices.h"
#include "plots/model/PlotList.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Measures the drawing of one large plot in two ways: directly into a canvas, and through kyv-cli
// from a saved document. The metrics class serves the direct case only and derives sizes from byte
// count and pixel size, so five bytes at 12 px are 30 wide and 15 high. The kyv-cli case prepares
// its document in a temporary folder before timing and deletes the folder afterwards.
class EvenTextMetrics : public PlotTextMetrics {
 public:
  int TextWidth(std::string_view text, int, int px, int) const override {
    return static_cast<int>(text.size()) * (px / 2);
  }
  int TextHeight(std::string_view, int, int px, int) const override {
    return px + px / 4;
  }
  int Ascent(int, int px, int) const override { return px; }
};

void BM_DisplayPlot_FiveLines32766(benchmark::State& state) {
  MultiplePlotRec plot = FiveLinePlot();
  const EvenTextMetrics metrics;
  std::size_t items = 0;
  for (auto _ : state) {
    // Canvas, output context and window are all rebuilt in each pass, so no pass starts from what
    // the one before left in them.
    PlotCanvas canvas(metrics);
    PlotOutputContext out;
    PlotDrawWindow window;
    (void)DisplayPlot(plot, canvas, out, window);
    items = canvas.Items().size();
    benchmark::DoNotOptimize(items);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DisplayPlot_FiveLines32766)->Unit(benchmark::kMillisecond);

namespace fs = std::filesystem;

void BM_KyvCliExportPlots_FiveLines32766(benchmark::State& state) {
  std::string pattern =
      (fs::temp_directory_path() / "kyv-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string must be writable, and it holds the
  // real folder name only after this call.
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path dir = pattern;
  // The resets and default settings come first; the equation text and the plot are put into the
  // document after them and before it is saved.
  ResetGlobals(std::make_unique<ScriptedServices>());
  SetBuiltInDefaultSettings();
  ResetDocument();
  G().WorkingFolder = dir.string();
  G().EquationsText.Text = "x = 2\n";
  G().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  *AppendNewPlot(PlotFormState()) = FiveLinePlot();
  const std::string file = (dir / "plot.KYV").string();
  int status = SaveDocument(file, false, false) ? 0 : -1;
  fs::create_directory(dir / "out");
  const std::string option = "--export-plots=" + (dir / "out").string();
  for (auto _ : state) status = RunKyvCli({option, file});
  state.counters["exit_status"] = status;
  // With an error code, a missing SVG does not throw: file_size returns the largest unsigned
  // value, so svg_bytes then shows a huge number, not 0.
  std::error_code ec;
  state.counters["svg_bytes"] =
      static_cast<double>(fs::file_size(dir / "out" / "plot1.svg", ec));
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_KyvCliExportPlots_FiveLines32766)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kyv

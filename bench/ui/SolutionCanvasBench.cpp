// SolutionCanvasBench.cpp - the Solution window's Main tab of a full block
// (12,000 variables) painted as the window paints it after a scroll (a
// layout with the Qt fonts, then the visible lines drawn into an image),
// and the clipboard picture of the same tab (every line laid out, those
// that fit drawn and written as PNG or SVG). Goal: a paint under 30 ms.
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "solution/SolutionLayout.h"
#include "solution/ui/SolutionPicture.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kVariables = 12000;
constexpr int kWindowWidth = 1000;  // [pixels]
constexpr int kWindowHeight = 700;  // [pixels]

// Names with subscripts, values of several magnitudes, units with
// exponents, as in the layout's own benchmark.
void MakeMainProgram() {
  ResetGlobals();
  SetDefaultPreferences();
  static constexpr const char* kUnits[] = {"kJ/kg-K", "m2", "kPa", "W/m2-K"};
  for (int i = 0; i < kVariables; ++i) {
    AddVariable("T_" + std::to_string(10000 + i));
    const std::int32_t n = G().CurrentBlock->NVars;
    VariableRec& v = *VariableAt(*G().CurrentBlock, n);
    v.Value = 1.2345L * static_cast<Real>(i % 97 + 1) * (i % 2 ? 1e3L : 1e-2L);
    v.DisplayF = DecForm{DecStyle::Auto, 0};
    v.Units = kUnits[i % 4];
    MarkVarInUse(n, {});
  }
}

SolutionLayoutInputs WindowInputs(const QtTextMetrics& metrics) {
  SolutionLayoutInputs in;
  in.Width = kWindowWidth / metrics.CharWidth();
  in.ClientHeight = kWindowHeight;
  return in;
}

void BM_PaintSolution_Main12000(benchmark::State& state) {
  MakeMainProgram();
  const QtTextMetrics metrics = QtTextMetrics::ForSolutionFont();
  SolutionLayoutInputs in = WindowInputs(metrics);
  QImage window(kWindowWidth, kWindowHeight, QImage::Format_RGB32);
  std::size_t items = 0;
  for (auto _ : state) {
    PlainLineCounter lines;
    SolutionLayout layout(metrics, lines);
    // Scrolled to the middle of the solution.
    in.ScrollY = kVariables / 8 * (metrics.LineHeight() + 2);
    const SolutionDisplay d = layout.DisplaySolution(in);
    window.fill(Qt::white);
    QPainter painter(&window);
    painter.translate(0, -in.ScrollY);
    PaintDisplayItems(painter, d.Items, metrics,
                      QRect(0, in.ScrollY, kWindowWidth, kWindowHeight));
    items = d.Items.size();
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_PaintSolution_Main12000)->Unit(benchmark::kMillisecond);

// The copy's picture: arg 0 PNG, 1 SVG.
void BM_SolutionPicture_Main12000(benchmark::State& state) {
  MakeMainProgram();
  const QtTextMetrics metrics = QtTextMetrics::ForPicture();
  const SolutionLayoutInputs in = WindowInputs(metrics);
  const bool svg = state.range(0) == 1;
  std::size_t bytes = 0;
  for (auto _ : state) {
    PlainLineCounter lines;
    SolutionLayout layout(metrics, lines);
    const SolutionDisplay d = layout.DisplaySolution(in);
    const int height =
        SolutionPictureHeight(lines.Line(), layout.LineHeight(), kWindowHeight);
    const QByteArray picture =
        svg ? SolutionPictureSvg(d, metrics, kWindowWidth, height)
            : SolutionPicturePng(d, metrics, kWindowWidth, height);
    bytes = static_cast<std::size_t>(picture.size());
    benchmark::DoNotOptimize(picture.constData());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SolutionPicture_Main12000)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

// Plot3DRenderBench.cpp - the 3-D plot view's renderer on the largest
// surface the X-Y-Z set-up makes (101 x 101 nodes) with its grid planes,
// grid lines and axes, into a 900 x 650 view: at resolution 100 (about
// 160,000 quads) and at the set-up's 60, as each step of an orbit draws it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "plots/model/Plot3DPanel.h"
#include "plots/model/PlotRecs.h"
#include "plots/view3d/Scene3D.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kCells = 100;
constexpr int kWidth = 900;
constexpr int kHeight = 650;

// A 3-D surface record of a smooth hill: header, then node values 0..1.
std::unique_ptr<PlotInfoRec> HillSurface() {
  auto line = std::make_unique<PlotInfoRec>();
  line->PlotType = PlotTypeInd::Plot3D;
  line->YScale = 1;
  line->PlotNo = 1;
  const int count = 20 + (kCells + 1) * (kCells + 1);
  line->NPts = count;
  std::vector<Real>& x = line->XYData[1];
  std::vector<Real>& y = line->XYData[2];
  x.assign(static_cast<std::size_t>(count), 0.0L);
  y.assign(static_cast<std::size_t>(count), 0.0L);
  x[0] = kCells;
  y[0] = kCells;
  x[2] = 1.0L;
  y[2] = 1.0L;
  y[3] = 1.0L;
  for (int i = 0; i <= kCells; ++i)
    for (int j = 0; j <= kCells; ++j) {
      const Real u = (i - kCells / 2.0L) / kCells;
      const Real v = (j - kCells / 2.0L) / kCells;
      const auto k = static_cast<std::size_t>(20 + i * (kCells + 1) + j);
      x[k] = std::exp(-8.0L * (u * u + v * v));
      y[k] = static_cast<Real>(i) / kCells;
    }
  return line;
}

void BM_Plot3DRender(benchmark::State& state) {
  MultiplePlotRec plot;
  plot.PlotInfoList.push_back(HillSurface());
  Plot3DPanelModel m;
  m.Plot = &plot;
  m.c.ResolutionTB.Position = static_cast<std::int32_t>(state.range(0));
  m.ResolutionTBChange();
  RenderBuffer3D buffer;
  for (auto _ : state) {
    m.Scene.Camera.MoveAroundTarget(0.0, 1.0);  // one step of an orbit
    m.Scene.Render(buffer, kWidth, kHeight);
    benchmark::DoNotOptimize(buffer.Rgba.data());
  }
}
BENCHMARK(BM_Plot3DRender)->Arg(100)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

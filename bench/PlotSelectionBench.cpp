// PlotSelectionBench.cpp - the object hit test of a press over a plot of
// 2,000 drawing objects (boxes, lines and 500-point polylines), at a point
// that misses them all, so every object is visited and every polyline's
// rectangle recomputed. Goal: under 1 ms per test.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "core/model/Globals.h"
#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kObjects = 2000;

void AddObjects(MultiplePlotRec& plot) {
  std::mt19937 random(102);
  std::uniform_int_distribution<int> coord(0, 1400);
  for (int i = 0; i < kObjects; ++i) {
    auto o = std::make_unique<PlotObjectRec>();
    const int x = coord(random);
    const int y = coord(random);
    switch (i % 3) {
      case 0:
        o->ObjectType = PlotObjecttype::PBox;
        o->Curvature = 10;
        SetSmallRect(o->theRect, x, y, x + 60, y + 40);
        break;
      case 1:
        o->ObjectType = PlotObjecttype::PLine;
        SetSmallRect(o->theRect, x, y, x + 80, y + 30);
        break;
      default:
        o->ObjectType = PlotObjecttype::PPolyLine;
        o->SingleArrow = i % 2 == 0;
        o->NPts = kPolyLinePoints;
        o->Pts.resize(kPolyLinePoints);
        for (int k = 0; k < kPolyLinePoints; ++k)
          o->Pts[static_cast<std::size_t>(k)] = {x + k / 5, y + (k * 7) % 50};
        break;
    }
    plot.PlotObjectList.push_back(std::move(o));
  }
}

void BM_OnObject_Miss2000(benchmark::State& state) {
  ResetGlobals();
  AddObjects(*AppendNewPlot(PlotFormState()));
  PlotFormRec& form = PlotFormState();
  form.TabIndex = 0;
  PlotTabControlChange(form);
  for (auto _ : state) {
    benchmark::DoNotOptimize(OnObject(form, {3000, 3000}, false));
  }
}
BENCHMARK(BM_OnObject_Miss2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kyv

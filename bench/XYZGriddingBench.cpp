// XYZGriddingBench.cpp - the X-Y-Z plot's numerics at their largest
// usual sizes: radial-basis gridding of 2,000 samples at the default
// resolution, local bi-quadratic gridding of 3,500 samples at the finest,
// and the tracing of 50 contour levels on a 100 x 100 grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "plots/model/PlotRecs.h"
#include "plots/xyz/ContourTracing.h"
#include "plots/xyz/XYZGridding.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kRadialSamples = 2000;
constexpr std::int32_t kDefaultGrid = 57;
constexpr int kLocalSamples = 3500;
constexpr std::int32_t kFinestGrid = 100;
constexpr int kLevels = 50;

// Samples of a smooth hill scattered over the unit square by a fixed
// linear congruential sequence.
struct ScatteredHill {
  std::vector<Real> x, y, z;
  explicit ScatteredHill(int n) {
    // A fixed seed gives the same samples on every run, which keeps timings comparable.
    std::uint32_t s = 2024u;
    const auto next = [&s] {
      // The unsigned product wraps modulo 2^32, and dividing by 2^32 then gives a value from 0 up
      // to but not including 1. The first step from 2024 gives 87,935,527, or about 0.0205.
      s = s * 1664525u + 1013904223u;
      return static_cast<Real>(s) / 4294967296.0L;
    };
    for (int k = 0; k < n; ++k) {
      const Real u = next(), v = next();
      x.push_back(u);
      y.push_back(v);
      // The hill peaks at 1 over (0.4, 0.6) and falls to exp(-2.88), about 0.056, at the corner
      // (1, 0).
      z.push_back(std::exp(-4 * ((u - 0.4L) * (u - 0.4L) + (v - 0.6L) * (v - 0.6L))));
    }
  }
  GridInput Input(std::int32_t ngrid) const {
    GridInput in;
    in.X = x;
    in.Y = y;
    in.Z = z;
    // The limits are the unit square itself, not the extremes of the samples, so the grid covers
    // the same area for any n.
    in.XMin = in.YMin = 0;
    in.XMax = in.YMax = 1;
    in.NGridX = ngrid;
    return in;
  }
};

void BM_GridByRadialBasis_2000Samples(benchmark::State& state) {
  const ScatteredHill hill(kRadialSamples);
  const GridInput in = hill.Input(kDefaultGrid);
  for (auto _ : state) {
    // A new grid each time, so that no iteration starts with the storage or result of the last.
    XYZGrid grid;
    if (GridByRadialBasis(in, grid) != GridStatus::kDone)
      state.SkipWithError("gridding failed");
    benchmark::DoNotOptimize(grid.Z.data());
  }
}
BENCHMARK(BM_GridByRadialBasis_2000Samples)->Unit(benchmark::kMillisecond);

void BM_GridByLocalBiquadratic_3500Samples(benchmark::State& state) {
  const ScatteredHill hill(kLocalSamples);
  const GridInput in = hill.Input(kFinestGrid);
  for (auto _ : state) {
    XYZGrid grid;
    if (GridByLocalBiquadratic(in, grid) != GridStatus::kDone)
      state.SkipWithError("gridding failed");
    benchmark::DoNotOptimize(grid.Z.data());
  }
}
BENCHMARK(BM_GridByLocalBiquadratic_3500Samples)
    ->Unit(benchmark::kMillisecond);

void BM_TraceContourLevel_50Levels(benchmark::State& state) {
  XYZGrid grid;
  grid.NX = kFinestGrid;
  // NX counts cells, so both loops include the end: 101 x 101 = 10,201 nodes. j runs fastest,
  // which puts node (i, j) at Z[i * 101 + j].
  for (std::int32_t i = 0; i <= kFinestGrid; ++i)
    for (std::int32_t j = 0; j <= kFinestGrid; ++j) {
      const Real u = static_cast<Real>(i) / kFinestGrid;
      const Real v = static_cast<Real>(j) / kFinestGrid;
      grid.Z.push_back(std::sin(6 * u) * std::cos(5 * v));
    }
  PlotInfoRec model;
  // Slots 1 and 2 run from 0 to 1, as u and v do above.
  model.MinV = {0, 0, 0};
  model.MaxV = {0, 1, 1};
  // 50 levels have 49 steps between them: 1.96 / 49 = 0.04. The surface nearly reaches -1 and 1,
  // so even the outermost levels, -0.98 and 0.98, have lines to trace.
  const std::vector<Real> levels =
      ContourLevels(-0.98L, 0.98L, 1.96L / (kLevels - 1));
  for (auto _ : state) {
    const auto lines = TraceContourLines(grid, model, levels, false);
    benchmark::DoNotOptimize(lines.data());
  }
  // Taken from the list actually built, so a level lost or gained to rounding of the step would
  // show here.
  state.counters["levels"] = static_cast<double>(levels.size());
}
BENCHMARK(BM_TraceContourLevel_50Levels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

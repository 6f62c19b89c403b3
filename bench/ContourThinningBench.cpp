// ContourThinningBench.cpp - the X-Y-Z set-up's thinning of the largest
// sample count a table column gives, 32,766, to one sample per cell of
// the finest grid, 100 x 100.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "plots/dialogs/ContourSetupOk.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kSamples = 32766;
constexpr std::int32_t kFinestGrid = 100;

// Samples scattered over the unit square by a fixed linear congruential
// sequence.
XYZSamples Scattered() {
  XYZSamples s;
  std::uint32_t seed = 117u;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<Real>(seed) / 4294967296.0L;
  };
  for (int k = 0; k < kSamples; ++k) {
    s.X.push_back(next());
    s.Y.push_back(next());
    s.Z.push_back(s.X.back() + s.Y.back());
  }
  return s;
}

void BM_ThinXYZSamples_32766AtGrid100(benchmark::State& state) {
  const XYZSamples samples = Scattered();
  const ThinLimits limits;
  for (auto _ : state) {
    state.PauseTiming();
    XYZSamples s = samples;
    state.ResumeTiming();
    benchmark::DoNotOptimize(ThinXYZSamples(s, kFinestGrid, limits));
  }
}
BENCHMARK(BM_ThinXYZSamples_32766AtGrid100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

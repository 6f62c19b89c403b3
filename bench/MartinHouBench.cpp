// MartinHouBench.cpp - the Martin-Hou kernels of R12 per second: the
// pressure P(T, v), the specific volume of a vapour from (T, P) (Newton on
// P(T, v)) and the enthalpy at (T, v).
#include <benchmark/benchmark.h>

#include "core/model/Globals.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouKernels.h"

namespace kyv {

// R12 at 200 F and 100 psia, superheated vapour.
static constexpr Real kTR = 659.67L;   // [R]
static constexpr Real kPPsia = 100.0L;  // [psia]
static constexpr Real kV = 0.54410L;    // [ft3/lb]
static constexpr std::int32_t kR12 = 2;

static void LoadR12() {
  ResetGlobals();
  const FreonPropDataRec* record = GetFreonPropData(kR12);
  LoadMHFluid(*record, kR12);
}

static void BM_MartinHou_Pressure(benchmark::State& state) {
  LoadR12();
  Real v = kV;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(MHPressure(kTR, v));
  }
}
BENCHMARK(BM_MartinHou_Pressure);

static void BM_MartinHou_Volume(benchmark::State& state) {
  LoadR12();
  Real P = kPPsia;
  for (auto _ : state) {
    benchmark::DoNotOptimize(P);
    benchmark::DoNotOptimize(MHVolume(kTR, P));
  }
}
BENCHMARK(BM_MartinHou_Volume);

static void BM_MartinHou_Enthalpy(benchmark::State& state) {
  LoadR12();
  Real v = kV;
  for (auto _ : state) {
    benchmark::DoNotOptimize(v);
    benchmark::DoNotOptimize(MHEnthalpy(kPPsia, v, kTR));
  }
}
BENCHMARK(BM_MartinHou_Enthalpy);

}  // namespace kyv

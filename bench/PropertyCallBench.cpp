// PropertyCallBench.cpp - property calls per second through the evaluator:
// air's enthalpy from temperature, temperature from enthalpy (a secant
// inversion) and entropy from temperature and pressure; a brine's enthalpy.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "PropertyCallSite.h"
#include "core/model/Tokens.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

static constexpr std::int32_t kAir = 1;

// Inputs in the built-in unit system (C, kPa, kJ per kg).
static void BM_PropertyCall_AirEnthalpyOfT(benchmark::State& state) {
  RunPropertyCallBench(state, kAir, "Air", kTokEnthalpy, {kInT}, {26.85L});
}
BENCHMARK(BM_PropertyCall_AirEnthalpyOfT);

static void BM_PropertyCall_AirTemperatureOfH(benchmark::State& state) {
  RunPropertyCallBench(state, kAir, "Air", kTokTemperature, {kInH},
                       {300.43L});
}
BENCHMARK(BM_PropertyCall_AirTemperatureOfH);

static void BM_PropertyCall_AirEntropyOfTP(benchmark::State& state) {
  RunPropertyCallBench(state, kAir, "Air", kTokEntropy, {kInT, kInP},
                       {26.85L, 101.325L});
}
BENCHMARK(BM_PropertyCall_AirEntropyOfTP);

static constexpr std::int32_t kEthyleneGlycol = 112;

static void BM_PropertyCall_BrineEnthalpy(benchmark::State& state) {
  RunPropertyCallBench(state, kEthyleneGlycol, "EG", kTokEnthalpy,
                       {kInT, kInBrineC, kInP}, {20.0L, 30.0L, 101.3L});
}
BENCHMARK(BM_PropertyCall_BrineEnthalpy);

}  // namespace kyv

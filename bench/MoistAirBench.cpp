// MoistAirBench.cpp - moist-air property calls per second through the
// evaluator: the enthalpy from T, P and R (direct), and the two iterated
// ones, the temperature from h, P and W and the wet bulb from T, P and R.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "PropertyCallSite.h"
#include "core/model/Tokens.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

static constexpr std::int32_t kAirH2O = 2;

// Inputs in the built-in unit system (C, kPa, kJ per kg): 25 C, 50 %.
static void BM_MoistAir_EnthalpyOfTPR(benchmark::State& state) {
  RunPropertyCallBench(state, kAirH2O, "AirH2O", kTokEnthalpy,
                       {kInT, kInP, kInRelHum},
                       {25.0L, 101.325L, 0.5L});
}
BENCHMARK(BM_MoistAir_EnthalpyOfTPR);

static void BM_MoistAir_TemperatureOfHPW(benchmark::State& state) {
  RunPropertyCallBench(state, kAirH2O, "AirH2O", kTokTemperature,
                       {kInH, kInP, kInHumRat},
                       {50.5L, 101.325L, 0.00988L});
}
BENCHMARK(BM_MoistAir_TemperatureOfHPW);

static void BM_MoistAir_WetBulbOfTPR(benchmark::State& state) {
  RunPropertyCallBench(state, kAirH2O, "AirH2O", kTokWetBulb,
                       {kInT, kInP, kInRelHum},
                       {25.0L, 101.325L, 0.5L});
}
BENCHMARK(BM_MoistAir_WetBulbOfTPR);

}  // namespace kyv

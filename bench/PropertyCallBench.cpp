// PropertyCallBench.cpp - property calls per second through the evaluator:
// air's enthalpy from temperature, temperature from enthalpy (a secant
// inversion) and entropy from temperature and pressure; a brine's enthalpy;
// the internal energy of a solid or liquid stored as a table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Procedure.h"
#include "PropertyCallSite.h"
#include "core/catalog/PropertyUnits.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SubstanceRec.h"
#include "core/model/Tokens.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/IncompressibleFolders.h"
#include "platform/SourceData.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyObject.h"
#include "properties/substances/SubstanceClasses.h"
#include "tables/data/LookupTableFile.h"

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

// The operation itself, called directly: the evaluator would answer a
// repeated call from its call site's memo. The program's clock is real, so
// the table's file is looked at once per reload check (100 ms).
static void BM_PropertyCall_TableIntEnergy(benchmark::State& state) {
  ResetGlobals();
  SetDefaultPreferences();
  BuildSubstanceTable();
  RegisterSubstanceClasses();
  RegisterLookupFileReader();
  G().ProgramFolder = SourceDataFolder();
  ListIncompressibleSubstances();
  std::unique_ptr<PropertyObject> o =
      CreatePropertyObject(kIncompressibleSubstanceNo);
  o->ExternalStrNo = FindIncompressible("Water_liquid");
  o->NIndVar = 1;
  o->VarType = {kInT, 0, 0};
  const PropInfoItems value{42.5L, 0.0L, 0.0L};
  for (auto _ : state) {
    SetPropertyConversion(true);
    benchmark::DoNotOptimize(o->IntEnergy(value));
  }
  if (HasError()) state.SkipWithError("the water table was not read");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PropertyCall_TableIntEnergy);

// The ammonia-water procedure itself, by combination code: the object
// around it only converts units, and would answer a repeated call from the
// procedure's held call. From T, P and x (bubble and dew points, then one
// density) to P, x and h (bubble and dew temperatures, then a search in T)
// and T, P and q (the two phases' equilibrium).
static void RunAmmoniaWaterBench(benchmark::State& state, std::int32_t code,
                                 Real a, Real b, Real c) {
  for (auto _ : state) {
    const nh3h2o::Answer r = nh3h2o::Solve(code, a, b, c);
    if (!r.message.empty()) {
      state.SkipWithError(r.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(r.values);
  }
  state.SetItemsProcessed(state.iterations());
}

// A two-phase state at 380 K, 10 bar and 40 % ammonia.
static void BM_PropertyCall_AmmoniaWater123(benchmark::State& state) {
  RunAmmoniaWaterBench(state, 123, 380.0L, 10.0L, 0.4L);
}
BENCHMARK(BM_PropertyCall_AmmoniaWater123);

static void BM_PropertyCall_AmmoniaWater234(benchmark::State& state) {
  RunAmmoniaWaterBench(state, 234, 10.0L, 0.4L, 675.437602L);
}
BENCHMARK(BM_PropertyCall_AmmoniaWater234);

static void BM_PropertyCall_AmmoniaWater128(benchmark::State& state) {
  RunAmmoniaWaterBench(state, 128, 380.0L, 10.0L, 0.195488808L);
}
BENCHMARK(BM_PropertyCall_AmmoniaWater128);

}  // namespace kyv

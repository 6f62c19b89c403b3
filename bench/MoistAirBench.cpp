// MoistAirBench.cpp - moist-air property calls per second through the
// evaluator: the enthalpy from T, P and R (direct), and the two iterated
// ones, the temperature from h, P and W and the wet bulb from T, P and R.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "core/catalog/SubstanceTable.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/StringTable.h"
#include "properties/fluids/FluidClasses.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/substances/SubstanceClasses.h"
#include "solver/Evaluator.h"

namespace kyv {

static constexpr std::int32_t kAirH2O = 2;

// y = <token>(inputs..., 'AirH2O') as the compiler writes it, with the
// call site's object in the equation's chain.
static void RunMoistAirBench(benchmark::State& state, std::int32_t token,
                             std::initializer_list<std::int32_t> codes,
                             std::initializer_list<Real> inputs) {
  ResetGlobals();
  SetDefaultPreferences();
  BuildSubstanceTable();
  RegisterFluidClasses();
  RegisterSubstanceClasses();
  AddVariable("y");
  G().MainBlock->Variable[0]->Value = 1.0L;
  EquationRec eqn;
  eqn.PolArray = {kTokVariable, 1};
  for (Real x : inputs) {
    eqn.PolArray.push_back(kTokConstant);
    eqn.ConArray.push_back(x);
  }
  const std::int32_t name = StoreStringValue("AirH2O");
  eqn.PolArray.insert(eqn.PolArray.end(), {kTokString, token, kTokEquals});
  eqn.StrArray.push_back(name);
  std::unique_ptr<PropertyObject> o = CreatePropertyObject(kAirH2O);
  o->CodeCharNo = token;
  o->ExternalStrNo = name;
  o->NIndVar = static_cast<std::int32_t>(codes.size());
  o->VarType = {};
  std::int32_t i = 0;
  for (std::int32_t c : codes) o->VarType[i++] = c;
  eqn.PropFuncs.push_back(std::move(o));
  for (auto _ : state) {
    benchmark::DoNotOptimize(EquationResidual(eqn));
  }
  state.SetItemsProcessed(state.iterations());
}

// Inputs in the built-in unit system (C, kPa, kJ per kg): 25 C, 50 %.
static void BM_MoistAir_EnthalpyOfTPR(benchmark::State& state) {
  RunMoistAirBench(state, kTokEnthalpy, {kInT, kInP, kInRelHum},
                   {25.0L, 101.325L, 0.5L});
}
BENCHMARK(BM_MoistAir_EnthalpyOfTPR);

static void BM_MoistAir_TemperatureOfHPW(benchmark::State& state) {
  RunMoistAirBench(state, kTokTemperature, {kInH, kInP, kInHumRat},
                   {50.5L, 101.325L, 0.00988L});
}
BENCHMARK(BM_MoistAir_TemperatureOfHPW);

static void BM_MoistAir_WetBulbOfTPR(benchmark::State& state) {
  RunMoistAirBench(state, kTokWetBulb, {kInT, kInP, kInRelHum},
                   {25.0L, 101.325L, 0.5L});
}
BENCHMARK(BM_MoistAir_WetBulbOfTPR);

}  // namespace kyv

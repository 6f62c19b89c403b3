// PropertyCallBench.cpp - property calls per second through the evaluator:
// air's enthalpy from temperature, temperature from enthalpy (a secant
// inversion) and entropy from temperature and pressure.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/catalog/SubstanceTable.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/StringTable.h"
#include "properties/framework/PropertyFactory.h"
#include "solver/Evaluator.h"

namespace kyv {

// y = <token>(inputs..., 'Air') as the compiler writes it, with the call
// site's object in the equation's chain.
static void RunPropertyBench(benchmark::State& state, std::int32_t token,
                             std::initializer_list<std::int32_t> codes,
                             std::initializer_list<Real> inputs) {
  ResetGlobals();
  SetDefaultPreferences();
  BuildSubstanceTable();
  AddVariable("y");
  G().MainBlock->Variable[0]->Value = 1.0L;
  EquationRec eqn;
  eqn.PolArray = {kTokVariable, 1};
  for (Real x : inputs) {
    eqn.PolArray.push_back(kTokConstant);
    eqn.ConArray.push_back(x);
  }
  const std::int32_t air = StoreStringValue("Air");
  eqn.PolArray.insert(eqn.PolArray.end(), {kTokString, token, kTokEquals});
  eqn.StrArray.push_back(air);
  std::unique_ptr<PropertyObject> o = CreatePropertyObject(1);
  o->CodeCharNo = token;
  o->ExternalStrNo = air;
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

// Inputs in the built-in unit system (C, kPa, kJ per kg).
static void BM_PropertyCall_AirEnthalpyOfT(benchmark::State& state) {
  RunPropertyBench(state, kTokEnthalpy, {kInT}, {26.85L});
}
BENCHMARK(BM_PropertyCall_AirEnthalpyOfT);

static void BM_PropertyCall_AirTemperatureOfH(benchmark::State& state) {
  RunPropertyBench(state, kTokTemperature, {kInH}, {300.43L});
}
BENCHMARK(BM_PropertyCall_AirTemperatureOfH);

static void BM_PropertyCall_AirEntropyOfTP(benchmark::State& state) {
  RunPropertyBench(state, kTokEntropy, {kInT, kInP}, {26.85L, 101.325L});
}
BENCHMARK(BM_PropertyCall_AirEntropyOfTP);

}  // namespace kyv

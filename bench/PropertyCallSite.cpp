// PropertyCallSite.cpp - the property-call equation the benchmarks run.
#include "PropertyCallSite.h"

#include <memory>

#include "core/catalog/SubstanceTable.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/StringTable.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/helmholtz/HelmholtzClasses.h"
#include "properties/helmholtz/fluids/HelmholtzFluidRegistry.h"
#include "properties/steam/FluidClasses.h"
#include "properties/substances/SubstanceClasses.h"
#include "solver/Evaluator.h"

// Hand-builds one equation in postfix form, with its constants, string number and property object
// in side arrays, then times EquationResidual on it. All set-up stays outside the timed loop, and
// a pass covers the whole equation, not just the property call.
void kyv::RunPropertyCallBench(benchmark::State& state,
                               std::int32_t substance, std::string_view name,
                               std::int32_t token,
                               std::initializer_list<std::int32_t> codes,
                               std::initializer_list<Real> inputs) {
  ResetGlobals();
  SetDefaultPreferences();
  BuildSubstanceTable();
  RegisterFluidClasses();
  RegisterHelmholtzClasses();
  RegisterHelmholtzFluidClasses();
  RegisterSubstanceClasses();
  AddVariable("y");
  G().MainBlock->Variable[0]->Value = 1.0L;
  EquationRec eqn;
  // Variables are numbered from 1 in the tokens, so this 1 is Variable[0], the y set above.
  eqn.PolArray = {kTokVariable, 1};
  for (Real x : inputs) {
    eqn.PolArray.push_back(kTokConstant);
    eqn.ConArray.push_back(x);
  }
  const std::int32_t name_no = StoreStringValue(name);
  // Operands precede their operator: inputs 26.85 and 101.325 give variable 1, constant, constant,
  // string, token, equals, with both numbers in ConArray in that order.
  eqn.PolArray.insert(eqn.PolArray.end(), {kTokString, token, kTokEquals});
  eqn.StrArray.push_back(name_no);
  std::unique_ptr<PropertyObject> o = CreatePropertyObject(substance);
  o->CodeCharNo = token;
  o->ExternalStrNo = name_no;
  o->NIndVar = static_cast<std::int32_t>(codes.size());
  o->VarType = {};
  std::int32_t i = 0;
  // Codes fill the slots in the order the constants were pushed; slots beyond NIndVar keep the
  // zero set above.
  for (std::int32_t c : codes) o->VarType[i++] = c;
  eqn.PropFuncs.push_back(std::move(o));
  for (auto _ : state) {
    benchmark::DoNotOptimize(EquationResidual(eqn));
  }
  state.SetItemsProcessed(state.iterations());
}

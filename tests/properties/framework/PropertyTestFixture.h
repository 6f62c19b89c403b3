// PropertyTestFixture.h - a fresh shared area with the built-in
// preferences and substance table, and a helper that calls a property
// operation as the evaluator does: inputs in the user's units, the
// conversion flag set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "CoreFixture.h"
#include "core/catalog/PropertyUnits.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/HelmholtzClasses.h"
#include "properties/helmholtz/fluids/HelmholtzFluidRegistry.h"
#include "properties/steam/FluidClasses.h"
#include "properties/substances/SubstanceClasses.h"

namespace kyv {

// The built-in preferences and substance table, and every property class
// the program registers at start-up.
inline void SetUpPropertyClasses() {
  SetDefaultPreferences();
  BuildSubstanceTable();
  RegisterFluidClasses();
  RegisterHelmholtzClasses();
  RegisterHelmholtzFluidClasses();
  RegisterSubstanceClasses();
}

class PropertyTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetUpPropertyClasses();
  }

  // SI with K, kPa and kJ on the given basis, the units of the published
  // values.
  static void UseKelvinKJ(SpecificBasis basis = Mass) {
    UnitInfoRec& u = G().UnitInfo;
    u.Units = SI;
    u.TUnits = KR;
    u.PUnits = kP;
    u.EUnits = kJoule;
    u.Specific = basis;
  }

  // Sets the inputs' codes on `o` and calls `op` with their values.
  template <class Op>
  static Real Call(PropertyObject& o, Op op,
                   std::initializer_list<std::int32_t> codes,
                   std::initializer_list<Real> values) {
    o.NIndVar = static_cast<std::int32_t>(codes.size());
    o.VarType = {};
    std::int32_t i = 0;
    for (std::int32_t c : codes) o.VarType[i++] = c;
    PropInfoItems v{};
    i = 0;
    for (Real x : values) v[i++] = x;
    SetPropertyConversion(true);
    const Real r = (o.*op)(v);
    SetPropertyConversion(false);
    return r;
  }
};

}  // namespace kyv

// HydrocarbonCallsTest.cpp - property calls of toluene, ethylene and
// p-xylene against HydrocarbonCalls.csv (the equations evaluated apart by
// tools/hydrocarbon-fluid-references.py); tests/cli's hydrocarbon case
// prints the same values through kyv-cli.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FluidChecks.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class HydrocarbonCallsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

// Our constants (gas constant, molar mass, critical density) differ from
// the outside files' by up to 1e-5.
constexpr Real kTol = 5E-5L;

TEST_F(HydrocarbonCallsTest, DensityEnthalpyAndViscosityMatchTheReferences) {
  const std::map<std::string, std::int32_t> substances = {
      {"toluene", 91}, {"ethylene", 34}, {"p_xylene", 133}};
  std::int32_t rows = 0;
  for (const auto& f : fluid_checks::CsvRows("HydrocarbonCalls.csv", "fluid,")) {
    ASSERT_EQ(f.size(), 6u);
    SCOPED_TRACE(f[0] + " " + f[1]);
    auto object = CreatePropertyObject(substances.at(f[0]));
    ASSERT_NE(object, nullptr);
    PropertyObject& o = *object;
    const Real T1 = fluid_checks::Number(f[2]);
    const Real expected = fluid_checks::Number(f[5]);
    Real value = 0.0L;
    if (f[1] == "density") {
      const Real P = fluid_checks::Number(f[4]);
      value = 1.0L / Call(o, &PropertyObject::Volume, {kInT, kInP}, {T1, P});
    } else if (f[1] == "enthalpy_difference") {
      const Real T2 = fluid_checks::Number(f[3]);
      const Real P = fluid_checks::Number(f[4]);
      value = Call(o, &PropertyObject::Enthalpy, {kInT, kInP}, {T2, P}) -
              Call(o, &PropertyObject::Enthalpy, {kInT, kInP}, {T1, P});
    } else {
      value = Call(o, &PropertyObject::Viscosity, {kInT, kInX}, {T1, 0.0L});
    }
    EXPECT_NEAR(value, expected, kTol * expected);
    EXPECT_FALSE(HasError());
    ++rows;
  }
  EXPECT_EQ(rows, 9);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// RangeWarningsTest.cpp - which range warnings a Helmholtz fluid gives: a
// transport correlation's names the fluid and the property and comes only
// outside the correlation's range; the equation of state gives none inside
// its own range of temperature and pressure.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kR134aNo = 47;
constexpr std::int32_t kR22No = 57;

class RangeWarningsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    G().FormatInfo.ShowWarnings = true;
    G().WarningList.clear();
  }
};

// R134a's dilute-gas conductivity and R22's dilute-gas viscosity hold
// from 230 and 220 K up; their vapours at 1 kPa are vapours well below.
TEST_F(RangeWarningsTest, TransportWarningNamesFluidAndProperty) {
  struct Case {
    const char* name;
    std::int32_t no;
    Real (PropertyObject::*op)(const PropInfoItems&);
    Real T;             // [K]
    const char* text;   // the warning; nullptr: none
  };
  const Case cases[] = {
      {"R134a conductivity below", kR134aNo, &PropertyObject::Conductivity,
       200.0L,
       "Temperature is out of range for the thermal conductivity of R134a.  "
       "The allowable range is 230 < T [K] < 475. The temperature at this "
       "state is 200 K."},
      {"R134a conductivity inside", kR134aNo, &PropertyObject::Conductivity,
       300.0L, nullptr},
      {"R22 viscosity below", kR22No, &PropertyObject::Viscosity, 200.0L,
       "Temperature is out of range for the viscosity of R22.  The allowable "
       "range is 220 < T [K] < 440. The temperature at this state is 200 K."},
      {"R22 viscosity inside", kR22No, &PropertyObject::Viscosity, 300.0L,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().WarningList.clear();
    auto o = CreatePropertyObject(c.no);
    ASSERT_NE(o, nullptr);
    const Real value = Call(*o, c.op, {kInT, kInP}, {c.T, 1.0L});
    EXPECT_FALSE(HasError()) << ErrorNumber();
    EXPECT_GT(value, 0.0L);
    if (c.text == nullptr) {
      EXPECT_TRUE(G().WarningList.empty()) << G().WarningList[0];
      continue;
    }
    ASSERT_EQ(G().WarningList.size(), 1u);
    EXPECT_EQ(G().WarningList[0], c.text);
  }
}

// Every Helmholtz fluid at the ends and the middle of its temperature
// range, at pressures from 1 kPa (or less, for the gas at the lowest
// temperature) up to its highest: no warning from the equation. A state
// at the highest temperature came out a rounding above it.
TEST_F(RangeWarningsTest, NoEquationWarningInsideItsRange) {
  const auto& table = G().SubstanceTable;
  int fluids = 0;
  for (std::size_t no = 1; no < table.size(); ++no) {
    if (table[no].Kind != -2) continue;
    auto o = CreatePropertyObject(static_cast<std::int32_t>(no));
    auto* f = dynamic_cast<GenEOS*>(o.get());
    if (f == nullptr) continue;
    ++fluids;
    const Real t_mid = std::sqrt(f->TCorrMin * f->TCorrMax);
    for (const Real T : {f->TCorrMin, t_mid, f->TCorrMax}) {
      for (const Real P : {1.0L, std::sqrt(f->PCorrMax), f->PCorrMax}) {
        SCOPED_TRACE(::testing::Message() << table[no].Name << " "
                                          << (double)T << " K "
                                          << (double)P << " kPa");
        ClearError();
        G().WarningList.clear();
        Call(*o, &PropertyObject::Enthalpy, {kInT, kInP}, {T, P});
        for (const std::string& w : G().WarningList) ADD_FAILURE() << w;
      }
    }
  }
  EXPECT_GT(fluids, 20);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

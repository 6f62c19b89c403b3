// TwoNameFluidsTest.cpp - the fluids listed under a chemical name and a
// refrigerant number: both names create the same class with the same ID,
// give the same properties, and share the engine's cached state and the
// reference-state offsets of one substance entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <typeinfo>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::uint8_t kNBP = 1;

struct TwoNames {
  const char* name;
  std::int32_t chemical;  // substance numbers
  std::int32_t refrigerant;
  std::int32_t id;
  Real T;  // [K] a liquid state at P
  Real P;  // [kPa]
  Real T_sat;  // [K] a saturated state
};

const TwoNames kFluids[] = {
    {"CarbonDioxide/R744", 29, 43, 29, 260.0L, 5000.0L, 250.0L},
    {"Propane/R290", 52, 39, 52, 300.0L, 2000.0L, 280.0L},
    {"n-Butane/R600", 54, 40, 54, 300.0L, 1000.0L, 280.0L},
    {"Isobutane/R600a", 53, 155, 53, 300.0L, 1000.0L, 280.0L},
};

using TwoNameFluidsTest = PropertyTest;

TEST_F(TwoNameFluidsTest, BothNamesShareClassCacheAndOffsets) {
  UseKelvinKJ();
  for (const TwoNames& c : kFluids) {
    SCOPED_TRACE(c.name);
    // The offsets of the normal boiling point, made by whichever object
    // is created last, on the entry of the ID.
    G().SubstanceTable[c.id].RefChoice = kNBP;
    auto a = CreatePropertyObject(c.chemical);
    auto b = CreatePropertyObject(c.refrigerant);
    ASSERT_TRUE(a && b);
    PropertyObject& object_a = *a;
    PropertyObject& object_b = *b;
    EXPECT_EQ(typeid(object_a), typeid(object_b));
    EXPECT_EQ(dynamic_cast<GenEOS&>(*a).ID, c.id);
    EXPECT_EQ(dynamic_cast<GenEOS&>(*b).ID, c.id);
    EXPECT_NE(G().SubstanceTable[c.id].HOffset, 0.0L);
    for (auto op : {&PropertyObject::Enthalpy, &PropertyObject::Entropy,
                    &PropertyObject::Viscosity,
                    &PropertyObject::Conductivity}) {
      const Real from_a = Call(*a, op, {kInT, kInP}, {c.T, c.P});
      const Real from_b = Call(*b, op, {kInT, kInP}, {c.T, c.P});
      EXPECT_EQ(from_a, from_b);
    }
    // The saturated liquid at T_sat is at h = 0 by NBP only at the normal
    // boiling point; what counts is that one answers from the other's
    // cache entry.
    Call(*a, &PropertyObject::Enthalpy, {kInT, kInX}, {c.T_sat, 0.0L});
    const Real marker = 12345.0L;
    HelmholtzRecords().StateCache[kInH] = marker;
    EXPECT_EQ(Call(*b, &PropertyObject::Enthalpy, {kInT, kInX},
                   {c.T_sat, 0.0L}),
              marker);
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

}  // namespace
}  // namespace kyv

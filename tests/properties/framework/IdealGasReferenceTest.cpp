// IdealGasReferenceTest.cpp - every built-in ideal gas against the NASA
// Glenn polynomials: heat capacity, enthalpy change from 298.15 K and
// standard entropy change, per kmol.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "NasaGlennGases.h"
#include "PropertyTestFixture.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"
#include "properties/framework/PropertyFactory.h"

namespace kyv {
namespace {

constexpr Real kRu = 8.314462618L;  // [kJ/kmol-K], CODATA 2018, NASA's R
constexpr Real kT0 = 298.15L;       // [K]
constexpr Real kP0 = 100.0L;        // [kPa], NASA's standard state

const NasaInterval& IntervalAt(const NasaSpecies& s, Real T) {
  return T <= 1000 ? s.low : s.high;
}

Real NasaCp(const NasaSpecies& s, Real T) {
  const auto& a = IntervalAt(s, T).a;
  return kRu * (a[0] / (T * T) + a[1] / T + a[2] + a[3] * T + a[4] * T * T +
                a[5] * T * T * T + a[6] * T * T * T * T);
}

Real NasaH(const NasaSpecies& s, Real T) {
  const auto& a = IntervalAt(s, T).a;
  return kRu * T *
         (-a[0] / (T * T) + a[1] * std::log(T) / T + a[2] + a[3] * T / 2 +
          a[4] * T * T / 3 + a[5] * T * T * T / 4 + a[6] * T * T * T * T / 5 +
          a[7] / T);
}

Real NasaS(const NasaSpecies& s, Real T) {
  const auto& a = IntervalAt(s, T).a;
  return kRu * (-a[0] / (2 * T * T) - a[1] / T + a[2] * std::log(T) + a[3] * T +
                a[4] * T * T / 2 + a[5] * T * T * T / 3 +
                a[6] * T * T * T * T / 4 + a[8]);
}

// The built-in correlations are older fits of the same tables: cp agrees
// to 2.5 % (the loosest, pentane's polynomial, is 2.4 % high at 300 K; N2
// 1.6 % at 1000 K), enthalpy and entropy changes (integrals, so smoother)
// to 1 % of their size or a small absolute floor near the reference point.
constexpr Real kCpTolerance = 0.025L;
constexpr Real kChangeTolerance = 0.01L;
constexpr Real kHFloor = 30.0L;  // [kJ/kmol]
constexpr Real kSFloor = 0.1L;   // [kJ/kmol-K]

// Temperatures inside every gas's range, the heavy hydrocarbons' 1000 K
// included.
constexpr Real kTemperatures[] = {300.0L, 500.0L, 800.0L, 1000.0L};

class IdealGasReferenceTest : public PropertyTest {};

TEST_F(IdealGasReferenceTest, MatchesNasaGlennPolynomials) {
  UseKelvinKJ(Molar);
  for (const NasaSpecies& gas : kNasaGases) {
    SCOPED_TRACE(gas.name);
    const std::int32_t n = FindOrAddSubstance(UpperAscii(gas.name));
    ASSERT_GT(n, 0);
    std::unique_ptr<PropertyObject> o = CreatePropertyObject(n);
    ASSERT_NE(o, nullptr) << GetMessageText(ErrorNumber());
    const Real h0 = Call(*o, &PropertyObject::Enthalpy, {kInT}, {kT0});
    const Real s0 =
        Call(*o, &PropertyObject::Entropy, {kInT, kInP}, {kT0, kP0});
    for (Real T : kTemperatures) {
      SCOPED_TRACE(std::to_string(static_cast<double>(T)) + " K");
      const Real cp = Call(*o, &PropertyObject::SpecHeat, {kInT}, {T});
      EXPECT_NEAR(cp, NasaCp(gas, T), kCpTolerance * NasaCp(gas, T));
      const Real dh = Call(*o, &PropertyObject::Enthalpy, {kInT}, {T}) - h0;
      const Real dh_ref = NasaH(gas, T) - NasaH(gas, kT0);
      EXPECT_NEAR(dh, dh_ref, kHFloor + kChangeTolerance * std::fabs(dh_ref));
      const Real ds =
          Call(*o, &PropertyObject::Entropy, {kInT, kInP}, {T, kP0}) - s0;
      const Real ds_ref = NasaS(gas, T) - NasaS(gas, kT0);
      EXPECT_NEAR(ds, ds_ref, kSFloor + kChangeTolerance * std::fabs(ds_ref));
      EXPECT_FALSE(HasError());
    }
  }
}

}  // namespace
}  // namespace kyv

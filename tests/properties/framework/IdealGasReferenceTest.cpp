// IdealGasReferenceTest.cpp - every built-in ideal gas against the NASA
// Glenn polynomials over the whole range of each of its functions: heat
// capacity, enthalpy change from 298.15 K and standard entropy change, per
// kmol; N2's two fits against each other; and an adiabatic flame
// temperature with the built-in gases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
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
namespace KYV_TEST_UID {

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

// The reference of the gas `name`; null when kNasaGases lacks it.
const NasaSpecies* Nasa(const std::string& name) {
  for (const NasaSpecies& s : kNasaGases)
    if (name == s.name) return &s;
  return nullptr;
}

// Which function of a gas a row checks: its enthalpy (the fit behind the
// enthalpy and, through a difference, the heat capacity), its entropy (a
// fit of its own for N2) or SpecHeat (a closed form for C8H18 and C6H14,
// and air's own).
enum class GasFunction { Enthalpy, Entropy, SpecHeat };

struct RangeCase {
  const char* gas;  // the substance name, as in kNasaGases
  GasFunction function;
  Real low, high;  // [K] the function's range, cut to NASA's 200 to 6000 K
};

constexpr GasFunction kH = GasFunction::Enthalpy;
constexpr GasFunction kS = GasFunction::Entropy;
constexpr GasFunction kCp = GasFunction::SpecHeat;

// The ranges below which and above which each function warns.
const RangeCase kRanges[] = {
    {"CH4", kH, 200, 3500},     {"CH4", kS, 200, 3500},
    {"CH4", kCp, 200, 3500},    {"C2H2", kH, 200, 3500},
    {"C2H2", kS, 200, 3500},    {"C2H2", kCp, 200, 3500},
    {"C2H4", kH, 200, 3500},    {"C2H4", kS, 200, 3500},
    {"C2H4", kCp, 200, 3500},   {"C2H6", kH, 200, 2000},
    {"C2H6", kS, 200, 2000},    {"C2H6", kCp, 200, 2000},
    {"C2H5OH", kH, 200, 3500},  {"C2H5OH", kS, 200, 3500},
    {"C2H5OH", kCp, 200, 3500}, {"CH3OH", kH, 200, 3500},
    {"CH3OH", kS, 200, 3500},   {"CH3OH", kCp, 200, 3500},
    {"C3H8", kH, 200, 3500},    {"C3H8", kS, 200, 3500},
    {"C3H8", kCp, 200, 3500},   {"C4H10", kH, 200, 3500},
    {"C4H10", kS, 200, 3500},   {"C4H10", kCp, 200, 3500},
    {"C5H12", kH, 200, 1500},   {"C5H12", kS, 200, 1500},
    {"C5H12", kCp, 200, 1500},  {"N2", kH, 200, 3500},
    {"N2", kS, 200, 3500},      {"N2", kCp, 200, 3500},
    {"O2", kH, 200, 3500},      {"O2", kS, 200, 3500},
    {"O2", kCp, 200, 3500},     {"CO2", kH, 200, 3500},
    {"CO2", kS, 200, 3500},     {"CO2", kCp, 200, 3500},
    {"CO", kH, 200, 3500},      {"CO", kS, 200, 3500},
    {"CO", kCp, 200, 3500},     {"H2", kH, 200, 3500},
    {"H2", kS, 200, 3500},      {"H2", kCp, 200, 3500},
    {"H2O", kH, 200, 3500},     {"H2O", kS, 200, 3500},
    {"H2O", kCp, 200, 3500},    {"NO2", kH, 200, 3500},
    {"NO2", kS, 200, 3500},     {"NO2", kCp, 200, 3500},
    {"SO2", kH, 200, 3500},     {"SO2", kS, 200, 1500},
    {"SO2", kCp, 200, 3500},    {"NO", kH, 200, 3500},
    {"NO", kS, 200, 3500},      {"NO", kCp, 200, 3500},
    {"C8H18", kH, 200, 1000},   {"C8H18", kS, 200, 1000},
    {"C8H18", kCp, 200, 1000},  {"C6H14", kH, 200, 1000},
    {"C6H14", kS, 200, 1000},   {"C6H14", kCp, 200, 1000},
    {"He", kH, 200, 6000},      {"He", kS, 200, 6000},
    {"He", kCp, 200, 6000},     {"Ar", kH, 200, 6000},
    {"Ar", kS, 200, 6000},      {"Ar", kCp, 200, 6000},
    {"Air", kH, 200, 3500},     {"Air", kS, 200, 3500},
    {"Air", kCp, 200, 3500},
};

// The built-in fits are older fits of the same tables. Their error
// alternates in sign over the range, as a least-squares fit's does, and is
// largest at the 200 K end: propane's 3.2 % high in cp there. A change
// from 298.15 K integrates cp (or cp/T), so it can be no further off, in
// proportion, than cp itself.
constexpr Real kFitTolerance = 0.035L;
constexpr Real kStep = 25.0L;  // [K] between the temperatures tried
// The difference quotient's step: its truncation error (cp' dT / 2 where it
// is one-sided, at a range's end) and its rounding error (eps h / dT) stay
// below 1e-5 of cp.
constexpr Real kDT = 0.01L;  // [K]

class IdealGasReferenceTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ(Molar);
  }

  static std::unique_ptr<PropertyObject> Gas(const char* name) {
    const std::int32_t n = FindOrAddSubstance(UpperAscii(name));
    EXPECT_GT(n, 0) << name;
    std::unique_ptr<PropertyObject> o = CreatePropertyObject(n);
    EXPECT_NE(o, nullptr) << GetMessageText(ErrorNumber());
    return o;
  }

  static Real H(PropertyObject& o, Real T) {
    return Call(o, &PropertyObject::Enthalpy, {kInT}, {T});
  }
  static Real S(PropertyObject& o, Real T) {
    return Call(o, &PropertyObject::Entropy, {kInT, kInP}, {T, kP0});
  }

  // dF/dT at T by a difference kept inside [low, high].
  static Real Slope(const std::function<Real(Real)>& f, Real T, Real low,
                    Real high) {
    const Real a = std::max(T - kDT, low), b = std::min(T + kDT, high);
    return (f(b) - f(a)) / (b - a);
  }
};

TEST_F(IdealGasReferenceTest, EveryFunctionMatchesNasaOverItsRange) {
  for (const RangeCase& c : kRanges) {
    const std::string row =
        std::string(c.gas) + (c.function == kH   ? " enthalpy"
                              : c.function == kS ? " entropy"
                                                 : " cp");
    SCOPED_TRACE(row);
    ASSERT_NE(Nasa(c.gas), nullptr);
    const NasaSpecies& nasa = *Nasa(c.gas);
    std::unique_ptr<PropertyObject> o = Gas(c.gas);
    ASSERT_NE(o, nullptr);
    const auto h = [&](Real T) { return H(*o, T); };
    const auto s = [&](Real T) { return S(*o, T); };
    const Real h0 = h(kT0), s0 = s(kT0);
    for (Real T = c.low; T <= c.high; T += kStep) {
      SCOPED_TRACE(std::to_string(static_cast<double>(T)) + " K");
      const Real cp_ref = NasaCp(nasa, T);
      switch (c.function) {
        case GasFunction::Enthalpy: {
          const Real dh_ref = NasaH(nasa, T) - NasaH(nasa, kT0);
          EXPECT_NEAR(h(T) - h0, dh_ref, kFitTolerance * std::fabs(dh_ref));
          EXPECT_NEAR(Slope(h, T, c.low, c.high), cp_ref,
                      kFitTolerance * cp_ref);
          break;
        }
        case GasFunction::Entropy: {
          const Real ds_ref = NasaS(nasa, T) - NasaS(nasa, kT0);
          EXPECT_NEAR(s(T) - s0, ds_ref, kFitTolerance * std::fabs(ds_ref));
          EXPECT_NEAR(T * Slope(s, T, c.low, c.high), cp_ref,
                      kFitTolerance * cp_ref);
          break;
        }
        case GasFunction::SpecHeat:
          EXPECT_NEAR(Call(*o, &PropertyObject::SpecHeat, {kInT}, {T}), cp_ref,
                      kFitTolerance * cp_ref);
          break;
      }
    }
    EXPECT_FALSE(HasError()) << GetMessageText(ErrorNumber());
  }
}

// N2's enthalpy and entropy have fits of their own that differ by about
// 0.05 % in cp: at 250 K 29.099 (the enthalpy fit's, which SpecHeat takes)
// against 29.086 kJ/kmol-K (the entropy fit's: 2360.175/250 + 18.60065 +
// 0.01669693*250 - 5.54206E-6*250^2 + 6.412575E-10*250^3 -
// 174604.9/250^2 = 29.0855); NASA Glenn has 29.110.
TEST_F(IdealGasReferenceTest, NitrogenFitsDifferSlightly) {
  constexpr Real kPrinted = 0.0005L;  // half the last digit given
  std::unique_ptr<PropertyObject> n2 = Gas("N2");
  ASSERT_NE(n2, nullptr);
  EXPECT_NEAR(Call(*n2, &PropertyObject::SpecHeat, {kInT}, {250}), 29.099L,
              kPrinted);
  const auto s = [&](Real T) { return S(*n2, T); };
  EXPECT_NEAR(250 * Slope(s, 250, 200, 300), 29.086L, kPrinted);
  EXPECT_FALSE(HasError());
}

// CH4 + 2 O2 + 7.52 N2 -> CO2 + 2 H2O + 7.52 N2, reactants at 298.15 K,
// adiabatic: the products' enthalpy equals the reactants'.
Real FlameTemperature(const std::function<Real(const char*, Real)>& h) {
  const Real reactants =
      h("CH4", kT0) + 2 * h("O2", kT0) + 7.52L * h("N2", kT0);
  const auto excess = [&](Real T) {
    return h("CO2", T) + 2 * h("H2O", T) + 7.52L * h("N2", T) - reactants;
  };
  Real low = 1000, high = 3500;     // [K] excess < 0 at low, > 0 at high
  constexpr Real kBracket = 1e-6L;  // [K] where bisection stops
  while (high - low > kBracket) {
    const Real mid = (low + high) / 2;
    (excess(mid) < 0 ? low : high) = mid;
  }
  return (low + high) / 2;
}

TEST_F(IdealGasReferenceTest, MethaneFlameTemperatureMatchesNasa) {
  const Real nasa = FlameTemperature(
      [](const char* gas, Real T) { return NasaH(*Nasa(gas), T); });
  // The same polynomials evaluated once in python: 2325.68 K.
  EXPECT_NEAR(nasa, 2325.7L, 0.05L);
  std::map<std::string, std::unique_ptr<PropertyObject>> gases;
  for (const char* name : {"CH4", "O2", "N2", "CO2", "H2O"}) {
    gases[name] = Gas(name);
    ASSERT_NE(gases[name], nullptr);
  }
  const Real ours = FlameTemperature(
      [&](const char* gas, Real T) { return H(*gases.at(gas), T); });
  constexpr Real kFlameTolerance = 0.003L;
  EXPECT_NEAR(ours, nasa, kFlameTolerance * nasa);
  EXPECT_FALSE(HasError());
}

}  // namespace
}  // namespace kyv

// IdealGasTest.cpp - the ideal-gas operations on air and the built-in
// gases: published values of air, inversions, the input combinations each
// operation refuses, the molar basis, English units and range warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "PropertyTestFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/IdealGas.h"
#include "properties/framework/IdealGasClasses.h"
#include "properties/framework/PropertyFactory.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// Air's constants: M = 28.9669 kg/kmol, h(300 K) = 8702.525767 kJ/kmol,
// s(300 K, 101.325 kPa) = 165.157677 kJ/kmol-K.
constexpr Real kAirMW = 28.9669L;
constexpr Real kAirH300 = 8702.525767L / kAirMW;  // 300.43 kJ/kg
constexpr Real kAirS300 = 165.157677L / kAirMW;   // 5.7016 kJ/kg-K
// Viscosity of air at 300 K: 1.857E-5 Pa-s to four digits (Lemmon and
// Jacobsen, Int. J. Thermophys. 25 (2004) 21 give 18.54 uPa-s at zero
// density).
constexpr Real kAirMu300 = 1.857E-5L;
// Values computed from correlations evaluated in 80-bit arithmetic agree
// to many digits; 1e-9 relative covers the difference of summation order.
constexpr Real kRelative = 1e-9L;
// The inversion stops on a step below 1e-7 K or a residual below 1e-10.
constexpr Real kInversionTolerance = 1e-6L;  // [K]

class IdealGasTest : public PropertyTest {};

TEST_F(IdealGasTest, AirGivesItsPublishedValues) {
  UseKelvinKJ();
  Air air;
  EXPECT_NEAR(Call(air, &PropertyObject::Enthalpy, {kInT}, {300}), kAirH300,
              kRelative * kAirH300);
  EXPECT_NEAR(300.43L, kAirH300, 0.005L);
  EXPECT_NEAR(
      Call(air, &PropertyObject::Entropy, {kInT, kInP}, {300, 101.325L}),
      kAirS300, kRelative * kAirS300);
  EXPECT_NEAR(5.7016L, kAirS300, 0.00005L);
  EXPECT_NEAR(Call(air, &PropertyObject::Viscosity, {kInT}, {300}), kAirMu300,
              0.0005L * kAirMu300);
  EXPECT_FALSE(HasError());
}

// Enthalpy is continuous where its forms meet at 2000 K, entropy at 300 K.
TEST_F(IdealGasTest, AirCorrelationsMeetContinuously) {
  UseKelvinKJ();
  Air air;
  constexpr Real dT = 1e-6L;  // [K]
  const auto h = [&](Real T) {
    return Call(air, &PropertyObject::Enthalpy, {kInT}, {T});
  };
  const auto s = [&](Real T) {
    return Call(air, &PropertyObject::Entropy, {kInT, kInP}, {T, 100});
  };
  // Across each seam the change is 2 cp dT to 1 %: cp(2000 K) = 1.249
  // kJ/kg-K, cp(300 K) / 300 K = 1.005 / 300 kJ/kg-K^2; a step between the
  // forms would be orders of magnitude larger.
  EXPECT_NEAR(h(2000 + dT) - h(2000 - dT), 2 * 1.249L * dT,
              0.01L * 2 * 1.249L * dT);
  EXPECT_NEAR(s(300 + dT) - s(300 - dT), 2 * 1.005L / 300 * dT,
              0.01L * 2 * 1.005L / 300 * dT);
}

struct RoundTripCase {
  const char* name;
  Real T;  // [K]
};

const RoundTripCase kRoundTrips[] = {
    {"cold", 150},        {"room", 300},        {"hot", 1000},
    {"below seam", 1999}, {"above seam", 2500}, {"very hot", 3400},
};

TEST_F(IdealGasTest, TemperatureInvertsEveryStateFunction) {
  UseKelvinKJ();
  for (const RoundTripCase& c : kRoundTrips) {
    SCOPED_TRACE(c.name);
    Air air;
    const Real P = 250;  // [kPa]
    const Real h = Call(air, &PropertyObject::Enthalpy, {kInT}, {c.T});
    const Real u = Call(air, &PropertyObject::IntEnergy, {kInT}, {c.T});
    const Real s = Call(air, &PropertyObject::Entropy, {kInT, kInP}, {c.T, P});
    const Real v = Call(air, &PropertyObject::Volume, {kInT, kInP}, {c.T, P});
    EXPECT_NEAR(Call(air, &PropertyObject::Temperature, {kInH}, {h}), c.T,
                kInversionTolerance);
    EXPECT_NEAR(Call(air, &PropertyObject::Temperature, {kInU}, {u}), c.T,
                kInversionTolerance);
    EXPECT_NEAR(Call(air, &PropertyObject::Temperature, {kInP, kInS}, {P, s}),
                c.T, kInversionTolerance);
    EXPECT_NEAR(Call(air, &PropertyObject::Temperature, {kInS, kInV}, {s, v}),
                c.T, kInversionTolerance);
    EXPECT_NEAR(Call(air, &PropertyObject::Pressure, {kInT, kInS}, {c.T, s}), P,
                kRelative * P * 1000);
    // P v = R T with R = 8.31434 / 28.9669 kJ/kg-K.
    EXPECT_NEAR(v, 8.31434L / kAirMW * c.T / P, kRelative * v);
    EXPECT_FALSE(HasError());
  }
}

struct RefusedCase {
  const char* name;
  Op op;
  std::initializer_list<std::int32_t> codes;
  int error;
  const char* arg;
};

const RefusedCase kRefused[] = {
    {"T of T", &PropertyObject::Temperature, {kInT}, kErrOutputIsInput, ""},
    {"T of P alone",
     &PropertyObject::Temperature,
     {kInP},
     kErrIdealGasTOneInput,
     "pressure"},
    {"T of v alone",
     &PropertyObject::Temperature,
     {kInV},
     kErrIdealGasTOneInput,
     "volume"},
    {"T of x", &PropertyObject::Temperature, {kInX}, kErrQualityIdealGas, ""},
    {"T of h and P",
     &PropertyObject::Temperature,
     {kInH, kInP},
     kErrIdealGasTooManyInputs,
     ""},
    {"h of P alone", &PropertyObject::Enthalpy, {kInP}, kErrEnthalpyFromP, ""},
    {"h of s alone", &PropertyObject::Enthalpy, {kInS}, kErrEnthalpyFromS, ""},
    {"h of v alone", &PropertyObject::Enthalpy, {kInV}, kErrEnthalpyFromV, ""},
    {"h of T and P",
     &PropertyObject::Enthalpy,
     {kInT, kInP},
     kErrIdealGasTooManyInputs,
     ""},
    {"u of s alone",
     &PropertyObject::IntEnergy,
     {kInS},
     kErrIntEnergyFromOne,
     "entropy"},
    {"s of one input",
     &PropertyObject::Entropy,
     {kInT},
     kErrInsufficientInputs,
     ""},
    {"s of s", &PropertyObject::Entropy, {kInS, kInP}, kErrOutputIsInput, ""},
    {"P of one input",
     &PropertyObject::Pressure,
     {kInT},
     kErrTwoInputsNeeded,
     ""},
    {"v of T and h",
     &PropertyObject::Volume,
     {kInT, kInH},
     kErrInsufficientInputs,
     ""},
    {"cp of T and P",
     &PropertyObject::SpecHeat,
     {kInT, kInP},
     kErrTemperatureOnly,
     "ideal gas SpecHeat"},
    {"mu of P",
     &PropertyObject::Viscosity,
     {kInP},
     kErrTemperatureOnly,
     "ideal gas viscosity"},
    {"alpha of h and u",
     &PropertyObject::ThermalDiffusivity,
     {kInH, kInU},
     kErrNeedTAndP,
     "ThermalDiffusivity"},
    {"quality",
     &PropertyObject::Quality,
     {kInT, kInP},
     kErrQualityIdealGas,
     ""},
    {"surface tension",
     &PropertyObject::SurfaceTension,
     {kInT},
     kErrNotForIdealGas,
     "Surface tension"},
};

// The compiler's probe (checking mode) and a run-time call refuse the same
// input combinations.
TEST_F(IdealGasTest, RefusesInputCombinations) {
  UseKelvinKJ();
  for (bool checking : {false, true}) {
    for (const RefusedCase& c : kRefused) {
      SCOPED_TRACE(std::string(c.name) + (checking ? " (checking)" : ""));
      ClearError();
      Air air;
      air.Checking = checking;
      Call(air, c.op, c.codes, {400, 300, 200});
      EXPECT_EQ(ErrorNumber(), c.error);
      EXPECT_EQ(G().MessageArgs[0], c.arg);
    }
  }
}

// Air's enthalpy and internal energy are positive from 0 K up (h(0) = 0 on
// this reference), so a negative one has no temperature: the inversion
// must fail, not hand back its last estimate as the answer.
TEST_F(IdealGasTest, UnreachableStateIsAnError) {
  UseKelvinKJ();
  const struct {
    const char* name;
    std::int32_t code;
    Real value;
  } cases[] = {{"h", kInH, -500.0L}, {"u", kInU, -500.0L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    Air air;
    Call(air, &PropertyObject::Temperature, {c.code}, {c.value});
    EXPECT_EQ(ErrorNumber(), kErrFailedToConverge);
    EXPECT_EQ(G().MessageArgs[0], "The Temperature");
  }
  ClearError();
}

TEST_F(IdealGasTest, NegativeTemperatureIsRefused) {
  UseKelvinKJ();
  Air air;
  Call(air, &PropertyObject::Enthalpy, {kInT}, {-5});
  EXPECT_EQ(ErrorNumber(), kErrNegativeTemperature);
}

TEST_F(IdealGasTest, AirHasNoCriticalTriplePointOrHeatingValue) {
  UseKelvinKJ();
  Air air;
  air.Tcrit();
  EXPECT_EQ(ErrorNumber(), kErrNotAvailable);
  EXPECT_EQ(G().MessageArgs[0], "Critical");
  ClearError();
  air.Ttriple();
  EXPECT_EQ(G().MessageArgs[0], "Triple point");
  ClearError();
  EXPECT_EQ(air.HigherHeatingValue(), kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrPropertyData);
  EXPECT_EQ(G().MessageArgs[0], "HigherHeatingValue");
}

// Each molar value is the molar mass times the mass value.
TEST_F(IdealGasTest, MolarValuesAreMolarMassTimesMassValues) {
  const std::int32_t gases[] = {1, 4, 9, 12, 70, 94};  // Air CH4 CO2 N2 ..
  for (std::int32_t n : gases) {
    SCOPED_TRACE(n);
    UseKelvinKJ(Mass);
    auto mass = CreatePropertyObject(n);
    UseKelvinKJ(Molar);
    auto molar = CreatePropertyObject(n);
    const Real mw = molar->MolarMass();
    const auto at = [&](Op op, std::initializer_list<std::int32_t> codes,
                        std::initializer_list<Real> values) {
      UseKelvinKJ(Mass);
      const Real m = Call(*mass, op, codes, values);
      UseKelvinKJ(Molar);
      return std::pair{m, Call(*molar, op, codes, values)};
    };
    for (const auto& [m, k] :
         {at(&PropertyObject::Enthalpy, {kInT}, {700}),
          at(&PropertyObject::Entropy, {kInT, kInP}, {700, 300}),
          at(&PropertyObject::SpecHeat, {kInT}, {700}),
          at(&PropertyObject::Volume, {kInT, kInP}, {700, 300})}) {
      EXPECT_NEAR(k, mw * m, kRelative * std::fabs(k));
    }
    EXPECT_FALSE(HasError());
  }
}

// English units: 540 R is 300 K; 1 Btu/lb = 2.326 kJ/kg; the program's
// specific-entropy factor is 4.18689 kJ/kg-K per Btu/lb-R and its
// viscosity factor 2419.1 lb/ft-hr per Pa-s.
TEST_F(IdealGasTest, EnglishUnits) {
  UnitInfoRec& u = G().UnitInfo;
  u.Units = Eng;
  u.TUnits = KR;
  u.PUnits = kP;  // psia
  u.Specific = Mass;
  Air air;
  EXPECT_NEAR(Call(air, &PropertyObject::Enthalpy, {kInT}, {540}),
              kAirH300 / 2.326L, 1e-7L);
  // 14.6959 psia = 101.325 kPa by the program's 6.894758 kPa per psi.
  EXPECT_NEAR(Call(air, &PropertyObject::Entropy, {kInT, kInP},
                   {540, 101.325L / 6.894758L}),
              kAirS300 / 4.18689L, 1e-7L);
  EXPECT_NEAR(Call(air, &PropertyObject::Viscosity, {kInT}, {540}),
              kAirMu300 * 2419.1L, 0.0005L * kAirMu300 * 2419.1L);
  EXPECT_NEAR(
      Call(air, &PropertyObject::Temperature, {kInH}, {kAirH300 / 2.326L}), 540,
      1e-5L);
  EXPECT_FALSE(HasError());
}

struct WarningCase {
  const char* name;
  std::int32_t substance;
  Op op;
  Real T;            // [K]
  const char* text;  // expected within the warning
};

const WarningCase kWarnings[] = {
    {"air viscosity", 1, &PropertyObject::Viscosity, 2500,
     " for Viscosity of Air"},
    {"CH4 enthalpy", 4, &PropertyObject::Enthalpy, 3600,
     "CH4 property correlations may not be accurate for temperatures "
     "outside of the range 200 K< T < 3500 K."},
    {"hexane names octane", 71, &PropertyObject::Enthalpy, 1100,
     "C8H18 property correlations"},
};

TEST_F(IdealGasTest, RangeWarningsNameTheGas) {
  UseKelvinKJ();
  for (const WarningCase& c : kWarnings) {
    SCOPED_TRACE(c.name);
    G().WarningList.clear();
    auto o = CreatePropertyObject(c.substance);
    const Real x = Call(*o, c.op, {kInT}, {c.T});
    EXPECT_NE(x, kNoProperty);
    ASSERT_EQ(G().WarningList.size(), 1U);
    EXPECT_NE(G().WarningList[0].find(c.text), std::string::npos)
        << G().WarningList[0];
    EXPECT_FALSE(HasError());
  }
}

TEST_F(IdealGasTest, NoWarningWhileCheckingOrOverAnError) {
  UseKelvinKJ();
  Air air;
  air.Checking = true;
  Call(air, &PropertyObject::Viscosity, {kInT}, {2500});
  air.Checking = false;
  SetError(kErrFailedToConverge, "x");
  Call(air, &PropertyObject::Viscosity, {kInT}, {2500});
  EXPECT_TRUE(G().WarningList.empty());
}

// A temperature found from u or from P and s warns of the state it ends
// on, as a call at that temperature does; its trial states hold theirs.
TEST_F(IdealGasTest, TemperatureSearchesWarnOfTheirFinalState) {
  UseKelvinKJ();
  constexpr Real kT = 150;  // below CH4's 200 K
  auto ch4 = CreatePropertyObject(4);
  const Real u = Call(*ch4, &PropertyObject::IntEnergy, {kInT}, {kT});
  const Real s =
      Call(*ch4, &PropertyObject::Entropy, {kInT, kInP}, {kT, 100});
  const struct {
    const char* name;
    std::function<Real()> search;
  } searches[] = {
      {"from u",
       [&] { return Call(*ch4, &PropertyObject::Temperature, {kInU}, {u}); }},
      {"from P and s",
       [&] {
         return Call(*ch4, &PropertyObject::Temperature, {kInP, kInS},
                     {100, s});
       }},
  };
  for (const auto& c : searches) {
    SCOPED_TRACE(c.name);
    G().WarningList.clear();
    const Real T = c.search();
    EXPECT_NEAR(T, kT, 1e-6L);
    EXPECT_FALSE(HasError());
    ASSERT_EQ(G().WarningList.size(), 1U);
    EXPECT_NE(G().WarningList[0].find("CH4 property correlations"),
              std::string::npos)
        << G().WarningList[0];
  }
}

// NO's enthalpy integral holds from 20 K, its entropy text says 200.
TEST_F(IdealGasTest, WarningLimitsAreThoseOfEachIntegral) {
  UseKelvinKJ(Molar);
  NO no;
  G().WarningList.clear();
  no.IntCpdt(100);
  no.IntCpDTdt(100);
  EXPECT_TRUE(G().WarningList.empty());
  no.IntCpdt(10);
  no.IntCpDTdt(10);
  ASSERT_EQ(G().WarningList.size(), 2U);
  EXPECT_NE(G().WarningList[0].find("20<T<3500 K"), std::string::npos);
  EXPECT_NE(G().WarningList[1].find("200<T<3500 K"), std::string::npos);
}

// Two objects of one gas share the gas's data record.
TEST_F(IdealGasTest, ObjectsOfOneGasShareTheirRecord) {
  O2 a, b;
  EXPECT_EQ(a.PropDataHndl, b.PropDataHndl);
  EXPECT_EQ(a.PropDataHndl, GetIdealGasData(207));
}

}  // namespace
}  // namespace kyv

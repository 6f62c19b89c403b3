// BrineTest.cpp - the secondary coolants: the published check values of
// the correlations' source in every unit system, the limit of pure water,
// range checks and their messages, the energy terms and the input codes.
#include "properties/substances/BrineObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// A unit system and how its numbers relate to SI with C, kPa, kJ.
struct Units {
  const char* name;
  UnitSystem system;
  TemperatureUnits scale;
  EnergyUnits energy;
  SpecificBasis basis;
  PressureUnits pressure;
  Real (*T_from_C)(Real);
  // This factor and the cp and energy factors below are per unit mass, in the molar systems too. A
  // test on a molar basis multiplies them by the molar mass of its own solution, since that
  // depends on the concentration.
  Real volume_factor;    // user's specific volume per m^3/kg
  Real cp_factor;        // user's specific heat per kJ/kg-K
  Real energy_factor;    // user's specific energy per kJ/kg
  Real pressure_factor;  // user's pressure per kPa
};

// Factors from NIST SP 811: 1 lb = 0.45359237 kg, 1 ft = 0.3048 m,
// 1 Btu_IT = 1.05505585262 kJ, 1 psi = 6.894757293 kPa.
constexpr Real kFt3PerM3 = 1.0L / (0.3048L * 0.3048L * 0.3048L);
// The mass factor enters as a divisor in the English rows: one kJ/kg is 0.94782 Btu spread over
// 2.20462 lb, so 0.42992 Btu/lb, and a further division by 1.8 gives the specific heat per degree
// F or R.
constexpr Real kLbPerKg = 1.0L / 0.45359237L;
constexpr Real kBtuPerKJ = 1.0L / 1.05505585262L;
constexpr Real kPsiPerKPa = 1.0L / 6.894757293L;

Real Celsius(Real t) { return t; }
Real Kelvin(Real t) { return t + 273.15L; }
Real Fahrenheit(Real t) { return t * 1.8L + 32.0L; }
Real Rankine(Real t) { return t * 1.8L + 491.67L; }

// The tests pick rows by position: row 0 is the SI system SetUp selects and row 3 the English
// molar one in Rankine, so a new system belongs at the end. Each row's scale must agree with its
// T_from_C, because the test converts its inputs with the function while the object reads the
// scale from the globals.
const std::vector<Units>& AllUnits() {
  static const std::vector<Units> units{
      {"SI C kPa J mass", SI, CF, Joule, Mass, kP, Celsius, 1.0L, 1000.0L,
       1000.0L, 1.0L},
      {"English F psia mass", Eng, CF, Joule, Mass, kP, Fahrenheit,
       kFt3PerM3 / kLbPerKg, kBtuPerKJ / kLbPerKg / 1.8L, kBtuPerKJ / kLbPerKg,
       kPsiPerKPa},
      {"SI K kPa kJ molar", SI, KR, kJoule, Molar, kP, Kelvin, 1.0L, 1.0L, 1.0L,
       1.0L},
      {"English R psia molar", Eng, KR, Joule, Molar, kP, Rankine,
       kFt3PerM3 / kLbPerKg, kBtuPerKJ / kLbPerKg / 1.8L, kBtuPerKJ / kLbPerKg,
       kPsiPerKPa},
  };
  return units;
}

class BrineTest : public PropertyTest {
 protected:
  // The base fixture goes first so that the settings made here are the ones in force. Warnings are
  // switched on because many tests look for their texts in WarningList.
  void SetUp() override {
    PropertyTest::SetUp();
    G().FormatInfo.ShowWarnings = true;
    Use(AllUnits()[0]);
  }

  // Writes only the global unit settings. An object made earlier is not rebuilt: the tests make
  // one coolant and evaluate it under one system after another.
  static void Use(const Units& u) {
    UnitInfoRec& info = G().UnitInfo;
    info.Units = u.system;
    info.TUnits = u.scale;
    info.EUnits = u.energy;
    info.Specific = u.basis;
    info.PUnits = u.pressure;
  }

  // Ownership moves from the base pointer to the derived one. The result is null if the number
  // does not yield a BrineObject.
  static std::unique_ptr<BrineObject> Make(std::int32_t number) {
    std::unique_ptr<PropertyObject> o = CreatePropertyObject(number);
    EXPECT_NE(o, nullptr) << number;
    return std::unique_ptr<BrineObject>(
        dynamic_cast<BrineObject*>(o.release()));
  }

  // Errors and warnings stay in global state after a call, so a test clears both before a call
  // whose outcome it checks; otherwise it would see leftovers from the previous one.
  static void Clear() {
    ClearError();
    G().WarningList.clear();
  }

  static std::int32_t ErrorNo() { return ErrorState().ErrorNo; }

  // Matches a fragment anywhere in a warning, so a test can leave out the parts of the message it
  // does not care about.
  static bool Warned(const std::string& part) {
    for (const std::string& w : G().WarningList)
      if (w.find(part) != std::string::npos) return true;
    return false;
  }

  // The solution's molar mass [kg/kmol] at x % of a solute of mass M_B.
  static Real SolutionMolarMass(Real x, Real M_B) {
    // Counts the kmol in 100 kg of solution. For 30 % of a solute of 62.07 kg/kmol that is
    // 70/18.015268 + 30/62.07 = 3.8856 + 0.4833 = 4.3689 kmol, hence 22.889 kg/kmol.
    return 100.0L / ((100.0L - x) / 18.015268L + x / M_B);
  }
};

// The regression is a polynomial in the distances from Tm and xm. At the centre both are zero and
// only the constant term is left, so the comparison can be exact.
TEST_F(BrineTest, RegressAtTheCentreIsTheFirstCoefficient) {
  for (std::int32_t n = kFirstBrineNo; n <= kLastBrineNo; ++n) {
    auto b = Make(n);
    ASSERT_NE(b, nullptr);
    for (const C17* set : {&b->C_FreezingPt, &b->C_density, &b->C_spHeat,
                           &b->C_Conductivity, &b->C_viscosity})
      EXPECT_EQ(b->Regress(b->Tm, b->xm, *set), (*set)[0]) << b->Name;
  }
  // The loop takes the centre from the object itself and would not notice a wrong one. Here the
  // centre and the density coefficient of one coolant are literals.
  EXPECT_EQ(Make(112)->Regress(31.728L, 30.8462L, Make(112)->C_density),
            1034.0L);
}

// Ethylene glycol 30 % at 20 C: 1038.05 kg/m^3 and 3718 J/kg-K (the
// check values published with the correlations).
TEST_F(BrineTest, EthyleneGlycolCheckValuesInEveryUnitSystem) {
  auto eg = Make(112);
  const Real M = SolutionMolarMass(30.0L, 62.07L);
  for (const Units& u : AllUnits()) {
    SCOPED_TRACE(u.name);
    Use(u);
    Clear();
    const Real T = u.T_from_C(20.0L);
    // Turns the per-mass factors into per-kmol ones: 22.889 for this solution in the molar
    // systems, 1 in the others.
    const Real molar = u.basis == Molar ? M : 1.0L;
    const Real v =
        Call(*eg, &PropertyObject::Volume, {kInT, kInBrineC}, {T, 30.0L});
    EXPECT_EQ(ErrorNo(), 0);
    // Dividing by the factors brings the result back to m^3/kg, where 1/1038.05 = 9.6335e-4 is
    // expected in every system.
    EXPECT_NEAR(v / (u.volume_factor * molar), 9.6335e-4L, 1e-8L);
    const Real swapped =
        Call(*eg, &PropertyObject::Volume, {kInBrineC, kInT}, {30.0L, T});
    // Exact equality: exchanging the two inputs must lead to the same calculation, not merely a
    // close one.
    EXPECT_EQ(swapped, v);
    const Real cp =
        Call(*eg, &PropertyObject::SpecHeat, {kInT, kInBrineC}, {T, 30.0L});
    EXPECT_NEAR(cp / (u.cp_factor * molar), 3.718L, 0.0005L);
    EXPECT_EQ(Call(*eg, &PropertyObject::CVF, {kInT, kInBrineC}, {T, 30.0L}),
              cp);
    // Density is 1/Volume of the base class.
    EXPECT_NEAR(
        Call(*eg, &PropertyObject::Density, {kInT, kInBrineC}, {T, 30.0L}),
        1.0L / v, 1e-12L / v);
    // At 25 C and 0 % the mixing term and the integral vanish: the
    // reference enthalpy of water.
    const Real u0 = Call(*eg, &PropertyObject::IntEnergy, {kInT, kInBrineC},
                         {u.T_from_C(25.0L), 0.0L});
    // With no solute the molar mass is that of pure water, not the M of the 30 % solution used
    // above.
    const Real molar0 = u.basis == Molar ? 18.015268L : 1.0L;
    // The reference is 1888.785 kJ/kmol, which is 104.84 kJ/kg after division by water's molar
    // mass.
    EXPECT_NEAR(u0 / (u.energy_factor * molar0), 1888.785L / 18.015268L, 1e-9L);
    EXPECT_EQ(ErrorNo(), 0);
  }
}

TEST_F(BrineTest, EnthalpyAddsPvToTheInternalEnergyInAnyInputOrder) {
  auto eg = Make(112);
  const Real M = SolutionMolarMass(30.0L, 62.07L);
  for (const Units& u : AllUnits()) {
    SCOPED_TRACE(u.name);
    Use(u);
    Clear();
    const Real T = u.T_from_C(20.0L);
    const Real P = 500.0L * u.pressure_factor;
    const Real molar = u.basis == Molar ? M : 1.0L;
    const Real ue =
        Call(*eg, &PropertyObject::IntEnergy, {kInT, kInBrineC}, {T, 30.0L});
    // A kPa m^3/kg is a kJ/kg, so the Pv term at 500 kPa is 500/1038.05 = 0.4817 kJ/kg before
    // conversion to the user's units.
    const Real expected = ue + 500.0L / 1038.05L * u.energy_factor * molar;
    for (const auto& order :
         std::vector<std::vector<std::int32_t>>{{kInT, kInP, kInBrineC},
                                                {kInP, kInT, kInBrineC},
                                                {kInT, kInBrineC, kInP}}) {
      std::vector<Real> values;
      for (std::int32_t c : order)
        values.push_back(c == kInT ? T : c == kInP ? P : 30.0L);
      // The object learns the meaning of each input slot from VarType, so the codes must be set in
      // the same order as the values before the call.
      eg->NIndVar = 3;
      for (std::size_t i = 0; i < 3; ++i) eg->VarType[i] = order[i];
      const PropInfoItems in{values[0], values[1], values[2]};
      // The direct call needs unit conversion switched on by hand. It is switched off again
      // straight afterwards so that it does not stay on for later calls.
      SetPropertyConversion(true);
      const Real h = eg->Enthalpy(in);
      SetPropertyConversion(false);
      EXPECT_EQ(ErrorNo(), 0);
      EXPECT_NEAR(h, expected, 1e-5L * std::fabs(expected) + 1e-9L);
      // The rewritten input codes are back.
      for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(eg->VarType[i], order[i]);
    }
  }
  // C not among the first two: Volume refuses; no P: Enthalpy refuses.
  Use(AllUnits()[0]);
  Clear();
  EXPECT_EQ(Call(*eg, &PropertyObject::Volume, {kInT, kInP, kInBrineC},
                 {20.0L, 101.3L, 30.0L}),
            -99.0L);
  EXPECT_EQ(ErrorNo(), 756);
  Clear();
  // IntEnergy accepts T and C alone, but Enthalpy also needs P for the Pv term, so the same pair
  // is refused with its own error number.
  EXPECT_EQ(
      Call(*eg, &PropertyObject::Enthalpy, {kInT, kInBrineC}, {20.0L, 30.0L}),
      kNoProperty);
  EXPECT_EQ(ErrorNo(), 758);
}

TEST_F(BrineTest, RangeChecks) {
  auto eg = Make(112);
  Clear();
  // The upper limit of 60 % belongs to the range: exactly 60 passes without a warning, while
  // 60.0001 is an error for Volume.
  Call(*eg, &PropertyObject::Volume, {kInT, kInBrineC}, {20.0L, 60.0L});
  EXPECT_EQ(ErrorNo(), 0);
  EXPECT_TRUE(G().WarningList.empty());
  EXPECT_EQ(
      Call(*eg, &PropertyObject::Volume, {kInT, kInBrineC}, {20.0L, 60.0001L}),
      kNoProperty);
  EXPECT_EQ(ErrorNo(), 149);
  Clear();
  // The concentration that Volume rejects only draws a warning from IntEnergy, which still returns
  // a value.
  const Real u = Call(*eg, &PropertyObject::IntEnergy, {kInT, kInBrineC},
                      {20.0L, 60.0001L});
  EXPECT_EQ(ErrorNo(), 0);
  EXPECT_GT(u, 0.0L);
  EXPECT_TRUE(Warned("Concentration is out of range for the IntEnergy of EG"))
      << (G().WarningList.empty() ? "" : G().WarningList[0]);

  Clear();
  const Real rho130 = 1.0L / Call(*eg, &PropertyObject::Volume,
                                  {kInT, kInBrineC}, {130.0L, 30.0L});
  EXPECT_EQ(ErrorNo(), 0);
  EXPECT_TRUE(
      Warned("range for the Density of EG.  The allowable range is "
             "-51 C to 125 C. The temperature at this state is 130 C"))
      << (G().WarningList.empty() ? "" : G().WarningList[0]);
  // Past the upper temperature limit the density is extrapolated, not held at its value for 125 C:
  // the result equals the regression evaluated at 130 C.
  EXPECT_EQ(rho130, eg->Regress(130.0L, 30.0L, eg->C_density));

  // Without T or C, and in checking mode.
  Clear();
  EXPECT_EQ(Call(*eg, &PropertyObject::SpecHeat, {kInT, kInP}, {20.0L, 1.0L}),
            -99.0L);
  EXPECT_EQ(ErrorNo(), 756);
  Clear();
  // In checking mode Volume returns -99 and raises no error, even at 99 %, which would otherwise
  // be out of range. The molar mass below is still calculated in this mode.
  eg->Checking = true;
  EXPECT_EQ(
      Call(*eg, &PropertyObject::Volume, {kInT, kInBrineC}, {20.0L, 99.0L}),
      -99.0L);
  EXPECT_EQ(ErrorNo(), 0);
  EXPECT_NEAR(Call(*eg, &PropertyObject::MolarMass_soln, {kInBrineC}, {0.0L}),
              18.015268L, 1e-15L);
}

TEST_F(BrineTest, MolarMassOfTheSolution) {
  auto eg = Make(112);
  struct Case {
    std::vector<std::int32_t> codes;
    Real C;
    int error;
    Real expected;
  };
  // Both ends, 0 and 100 %, are valid and give the pure components. The molar mass takes the
  // concentration as its single input, so adding a temperature in front of it is error 756.
  const std::vector<Case> cases{
      {{kInBrineC}, 0.0L, 0, 18.015268L},
      {{kInBrineC}, 100.0L, 0, 62.07L},
      {{kInBrineC}, 30.0L, 0, SolutionMolarMass(30.0L, 62.07L)},
      {{kInT, kInBrineC}, 30.0L, 756, kNoProperty},
      {{kInBrineC}, -0.1L, 759, kNoProperty},
      {{kInBrineC}, 100.1L, 759, kNoProperty},
  };
  for (const Case& c : cases) {
    Clear();
    eg->NIndVar = static_cast<std::int32_t>(c.codes.size());
    // Clears the codes of the previous case, which may have filled more slots than this one does.
    eg->VarType = {};
    for (std::size_t i = 0; i < c.codes.size(); ++i)
      eg->VarType[i] = c.codes[i];
    // The concentration fills the first two slots, so it stands at the index of its code whether
    // that comes first or second.
    const Real r = eg->MolarMass_soln({c.C, c.C, 0.0L});
    EXPECT_EQ(ErrorNo(), c.error) << c.C;
    EXPECT_NEAR(r, c.expected, 1e-12L) << c.C;
  }
  // Glycerol's and potassium formate's own solute molar masses.
  EXPECT_EQ(Make(116)->MWB, 92.094L);
  EXPECT_EQ(Make(123)->MWB, 84.116L);
}

TEST_F(BrineTest, FreezingPointIgnoresTheTemperatureAndFollowsTheScale) {
  // Sodium chloride 20 %: -16.5 C (CRC Handbook of Chemistry and Physics,
  // "Concentrative properties of aqueous solutions").
  auto nacl = Make(121);
  Clear();
  const Real t = Call(*nacl, &PropertyObject::FreezingPt, {kInBrineC}, {20.0L});
  EXPECT_NEAR(t, -16.5L, 0.3L);
  EXPECT_TRUE(G().WarningList.empty());
  Use(AllUnits()[3]);
  for (Real T : {0.0L, 491.67L, 600.0L}) {
    Clear();
    const Real R =
        Call(*nacl, &PropertyObject::FreezingPt, {kInT, kInBrineC}, {T, 20.0L});
    // The SI result t is the reference: about -16.5 C corresponds to 461.97 R, whichever of the
    // three temperatures was passed in.
    EXPECT_NEAR(R, t * 1.8L + 491.67L, 1e-12L) << T;
    EXPECT_TRUE(Warned("Temperature is not a required input"));
  }
  Clear();
  EXPECT_EQ(Call(*nacl, &PropertyObject::FreezingPt, {kInT}, {0.0L}), -99.0L);
  EXPECT_EQ(ErrorNo(), 756);
}

// At C = 0 every solution is water: IAPWS-95 and the IAPWS 2008 viscosity
// at 20 C, 101.325 kPa give 998.207 kg/m^3, 4.1841 kJ/kg-K, 1.0016 mPa-s.
TEST_F(BrineTest, PureWaterLimit) {
  for (std::int32_t n = kFirstBrineNo; n <= kLastBrineNo; ++n) {
    auto b = Make(n);
    SCOPED_TRACE(b->Name);
    Clear();
    const Real v =
        Call(*b, &PropertyObject::Volume, {kInT, kInBrineC}, {20.0L, 0.0L});
    const Real cp =
        Call(*b, &PropertyObject::SpecHeat, {kInT, kInBrineC}, {20.0L, 0.0L});
    const Real mu =
        Call(*b, &PropertyObject::Viscosity, {kInT, kInBrineC}, {20.0L, 0.0L});
    const Real tf = Call(*b, &PropertyObject::FreezingPt, {kInBrineC}, {0.0L});
    EXPECT_EQ(ErrorNo(), 0);
    EXPECT_NEAR(1.0L / v, 998.207L, 0.005L * 998.207L);
    // The base system reports energy in J, so the expected 4.1841 kJ/kg-K appears as 4184.1.
    EXPECT_NEAR(cp, 4184.1L, 0.01L * 4184.1L);
    EXPECT_NEAR(mu, 1.0016e-3L, 0.05L * 1.0016e-3L);
    EXPECT_NEAR(tf, 0.0L, 1.0L);
  }
}

TEST_F(BrineTest, IntegralOfTheRegressionMatchesQuadrature) {
  for (std::int32_t n = kFirstBrineNo; n <= kLastBrineNo; ++n) {
    auto b = Make(n);
    const Real x = (b->x_low + b->x_high) / 3.0L;
    const Real T = b->T_high;
    // Simpson's rule is exact for the cubic in T.
    const int steps = 64;
    // IntegrateRegressT receives only the upper limit; its lower one is T_low, so the quadrature
    // has to start there as well.
    const Real h = (T - b->T_low) / steps;
    Real sum = 0.0L;
    for (int i = 0; i <= steps; ++i) {
      // Simpson weights 1, 4, 2, ..., 4, 1, which need an even number of steps.
      const Real w = i == 0 || i == steps ? 1.0L : i % 2 ? 4.0L : 2.0L;
      sum += w * b->Regress(b->T_low + i * h, x, b->C_spHeat);
    }
    sum *= h / 3.0L;
    EXPECT_NEAR(b->IntegrateRegressT(b->C_spHeat, x, T), sum,
                1e-9L * std::fabs(sum))
        << b->Name;
  }
}

TEST_F(BrineTest, MissingMixingDataWarnsOnEveryCall) {
  for (std::int32_t n : {116, 118, 120, 122, 123}) {
    auto b = Make(n);
    Clear();
    // The warning list is not cleared between the two calls, so a warning given only once per
    // object would leave a count of 1 instead of 2.
    for (int call = 0; call < 2; ++call)
      Call(*b, &PropertyObject::IntEnergy, {kInT, kInBrineC}, {10.0L, 20.0L});
    EXPECT_EQ(ErrorNo(), 0);
    int count = 0;
    for (const std::string& w : G().WarningList)
      if (w.find("Enthalpy of mixing data for " + b->Name) != std::string::npos)
        ++count;
    EXPECT_EQ(count, 2) << b->Name;
  }
  // The counterpart: ethylene glycol has mixing data, so the same call must stay silent about it.
  auto eg = Make(112);
  Clear();
  Call(*eg, &PropertyObject::IntEnergy, {kInT, kInBrineC}, {10.0L, 20.0L});
  EXPECT_FALSE(Warned("Enthalpy of mixing"));
}

TEST_F(BrineTest, DerivedTransportPropertiesAreDimensionless) {
  auto pg = Make(113);
  Real pr_J = 0.0L;
  for (const Units& u : AllUnits()) {
    SCOPED_TRACE(u.name);
    Use(u);
    Clear();
    const Real T = u.T_from_C(10.0L);
    const Real pr =
        Call(*pg, &PropertyObject::Prandtl, {kInT, kInBrineC}, {T, 40.0L});
    EXPECT_EQ(ErrorNo(), 0);
    // The first system, SI with J, supplies the reference against which the later ones are
    // compared.
    if (pr_J == 0.0L) pr_J = pr;
    // The English conversion factors agree with SI to about 2e-5.
    EXPECT_NEAR(pr, pr_J, 1e-4L * pr_J);
  }
  // The loop ends in the English molar system. The identities below need the mass basis, where
  // 1/Volume is the density in kg/m^3, and the units in which pr_J was found.
  Use(AllUnits()[0]);
  const Real alpha = Call(*pg, &PropertyObject::ThermalDiffusivity,
                          {kInT, kInBrineC}, {10.0L, 40.0L});
  const Real nu = Call(*pg, &PropertyObject::KinematicViscosity,
                       {kInT, kInBrineC}, {10.0L, 40.0L});
  const Real rho = 1.0L / Call(*pg, &PropertyObject::Volume, {kInT, kInBrineC},
                               {10.0L, 40.0L});
  const Real mu =
      Call(*pg, &PropertyObject::Viscosity, {kInT, kInBrineC}, {10.0L, 40.0L});
  EXPECT_NEAR(nu, mu / rho, 1e-9L * nu);
  // The Prandtl number is nu/alpha, so this ties three separately calculated properties together.
  EXPECT_NEAR(alpha * pr_J, nu, 1e-9L * nu);
  EXPECT_EQ(pg->isIdealGas(), -2.0L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

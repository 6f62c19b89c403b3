// MartinHouRefrigerantTest.cpp - the refrigerant object's constants, state
// properties and saturation operations, R12 in English and SI units, and
// their errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MartinHouObjectFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/martinhou/MartinHouRefrigerant.h"

namespace kyv {
namespace KYV_TEST_UID {

class MartinHouRefrigerantTest : public MartinHouObjectTest {
 protected:
  MartinHouRefrigerant& MakeR12() { return Make(kMHR12.SubstanceNo); }
};

TEST_F(MartinHouRefrigerantTest, StateProperties) {
  MartinHouRefrigerant& o = MakeR12();
  // 100 psia: saturation at 540.2 R; h between the liquid and vapour.
  const Real t_sat = o.T_sat(Input(o, kInP, 100.0L));
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(t_sat, 540.2L, 1.0L);
  PropInfoItems ph = Inputs(o, kInP, 100.0L, kInX, 0.0L);
  const Real hf = o.Enthalpy(ph);
  ph[1] = 1.0L;
  const Real hg = o.Enthalpy(ph);
  ASSERT_LT(hf, hg);
  const PropInfoItems mid = Inputs(o, kInP, 100.0L, kInH, (hf + hg) / 2.0L);
  EXPECT_NEAR(o.Temperature(mid), t_sat, 1E-6L);
  EXPECT_NEAR(o.Quality(mid), 0.5L, 1E-3L);
  // Compressed liquid -100, vapour 100; Density is 1/Volume.
  const PropInfoItems liquid = Inputs(o, kInT, 500.0L, kInP, 200.0L);
  EXPECT_EQ(o.Quality(liquid), -100.0L);
  const PropInfoItems vapour = Inputs(o, kInT, 659.67L, kInP, 100.0L);
  EXPECT_EQ(o.Quality(vapour), 100.0L);
  EXPECT_NEAR(o.Density(vapour) * o.Volume(vapour), 1.0L, 1E-15L);
  EXPECT_EQ(G().StringTable[static_cast<std::size_t>(o.Phase(vapour)) - 1],
            "superheated");
  // P_sat undoes T_sat; the latent heat is hg - hf.
  EXPECT_NEAR(o.P_sat(Input(o, kInT, t_sat)), 100.0L, 1E-6L);
  EXPECT_NEAR(o.Enthalpy_vaporization(Input(o, kInP, 100.0L)), hg - hf, 1E-9L);
  EXPECT_EQ(o.NIndVar, 1);
  EXPECT_EQ(o.VarType[1], kInX);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  // The normal boiling point (243.4 K, Marx et al. 1992) in SI.
  UseKelvinKJ();
  EXPECT_NEAR(o.NormalBoilingPt(), 243.4L, 0.5L);
  EXPECT_EQ(o.NIndVar, 0);
  EXPECT_FALSE(HasError()) << ErrorNumber();
}

TEST_F(MartinHouRefrigerantTest, Constants) {
  MartinHouRefrigerant& r12 = MakeR12();
  EXPECT_NEAR(r12.LJ_sigma(), 5.186E-10L / 0.3048L, 1E-22L);
  EXPECT_NEAR(r12.LJ_ek(), 297.2L * 1.8L, 1E-12L);
  EXPECT_EQ(r12.diPoleF(), 0.5L);
  // R12's critical point: 693.3 R (385.12 K) and 597 psia (4.136 MPa).
  EXPECT_NEAR(r12.Tcrit(), 693.3L, 1.0L);
  EXPECT_NEAR(r12.Pcrit(), 599.9L, 5.0L);
  UseKelvinKJ();
  EXPECT_NEAR(r12.Tcrit(), 385.12L, 0.5L);
  EXPECT_NEAR(r12.LJ_ek(), 297.2L, 1E-12L);
  EXPECT_NEAR(r12.LJ_sigma(), 5.186E-10L, 1E-22L);
  // R12's acentric factor 0.179 (Marx et al. 1992).
  EXPECT_NEAR(r12.aCentricFactor(), 0.179L, 0.01L);
  // R11's coefficient record is not complete yet (215 naming it); its
  // fusion enthalpy is a constant of the object.
  MartinHouRefrigerant& r11 = Make(15);
  EXPECT_EQ(ErrorNumber(), kErrPropertyData);
  ClearError();
  EXPECT_NEAR(r11.enthalpyoffusion(), 7900.0L / 137.38L, 1E-12L);
  UseKelvinKJ(Molar);
  EXPECT_NEAR(r11.enthalpyoffusion(), 7900.0L, 1E-9L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
}

TEST_F(MartinHouRefrigerantTest, Errors) {
  MartinHouRefrigerant& r12 = MakeR12();
  MartinHouRefrigerant& blend = Make(kMHR404A.SubstanceNo);
  MartinHouRefrigerant& r13 = Make(18);
  struct Case {
    const char* name;
    std::int32_t error;
    std::string arg1;
    std::string arg2;
  };
  const auto check = [](const Case& c, Real result) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(result, kNoProperty);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(ErrorState().MessageArgs[0], c.arg1);
    EXPECT_EQ(ErrorState().MessageArgs[1], c.arg2);
    ClearError();
  };
  check({"blend T_sat", 117, "", ""}, blend.T_sat(Input(blend, kInP, 50.0L)));
  MartinHouRefrigerant& r410a = Make(45);
  ClearError();  // its coefficient record is not there yet
  check({"R410A_MH T_sat", 117, "", ""},
        r410a.T_sat(Input(r410a, kInP, 50.0L)));
  check({"blend P_sat", 116, "", ""}, blend.P_sat(Input(blend, kInT, 500.0L)));
  check({"blend boiling point", 117, "", ""}, blend.NormalBoilingPt());
  check({"T_sat of T", kErrOnlyInput, "T_sat", "pressure"},
        r12.T_sat(Input(r12, kInT, 500.0L)));
  check({"P_sat of two", kErrOnlyInput, "P_sat", "temperature"},
        r12.P_sat(Inputs(r12, kInT, 500.0L, kInP, 50.0L)));
  check({"latent heat of v", kErrVaporizationInput, "Enthalpy_vaporization",
         "R12"},
        r12.Enthalpy_vaporization(Input(r12, kInV, 1.0L)));
  check({"blend dipole", kErrPropertyData, "Dipole", ""}, blend.diPoleF());
  check({"blend sigma", kErrPropertyData, "Lennard Jones potentials", ""},
        blend.LJ_sigma());
  check({"R13 fusion", kErrPropertyData, "Enthalpy_Fusion", ""},
        r13.enthalpyoffusion());
  // The dipole and triple point are refused even with an error pending.
  SetError(kErrOnlyInput);
  check({"pending dipole", kErrPropertyData, "Dipole", ""}, blend.diPoleF());
  // Checking mode: no error for a missing constant.
  blend.Checking = true;
  EXPECT_EQ(blend.LJ_ek(), kNoProperty);
  EXPECT_FALSE(HasError());
}

// R12 vapour at 384.20375 K, 501.118 kPa: the row of MartinHouReference.csv
// (Marx et al. 1992).
TEST_F(MartinHouRefrigerantTest, DerivedAgainstReference) {
  UseKelvinKJ();
  MartinHouRefrigerant& o = MakeR12();
  const PropInfoItems in = Inputs(o, kInT, 384.20375L, kInP, 501.118238896537L);
  struct Case {
    const char* name;
    Real (MartinHouRefrigerant::*op)(const PropInfoItems&);
    Real expected;
    Real tolerance;  // relative
  };
  const Case cases[] = {
      {"cp", &MartinHouRefrigerant::SpecHeat, 0.695556608537869L, 0.02L},
      {"cv", &MartinHouRefrigerant::CVF, 0.612134557181973L, 0.02L},
      {"w", &MartinHouRefrigerant::SoundSpeed, 165.758070286765L, 0.01L},
      {"Z", &MartinHouRefrigerant::Compressibility, 0.957326019236281L, 0.002L},
      {"f", &MartinHouRefrigerant::Fugacity, 480.489426962837L, 0.01L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real value = (o.*c.op)(in);
    EXPECT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NEAR(value / c.expected, 1.0L, c.tolerance) << value;
    EXPECT_EQ(o.VarType[0], kInT);
    EXPECT_EQ(o.VarType[1], kInP);
  }
  // Near the ideal gas Z tends to 1 and f to P.
  const PropInfoItems thin = Inputs(o, kInT, 384.20375L, kInP, 1.0L);
  EXPECT_NEAR(o.Compressibility(thin), 1.0L, 5E-4L);
  EXPECT_NEAR(o.Fugacity(thin), 1.0L, 1E-3L);
  // The expansion coefficient of a near-ideal gas is 1/T.
  EXPECT_NEAR(o.VolExpCoef(thin) * 384.20375L, 1.0L, 2E-3L);
}

// R12 vapour at 659.67 R (366.483 K), 100 psia (689.476 kPa), the row of
// MartinHouReference.csv (Marx et al. 1992), in English, SI and molar
// units: cp and cv within 2 %, w within 1 %, Z within 0.2 %, f within 1 %.
TEST_F(MartinHouRefrigerantTest, ReferencePointInEveryUnitSystem) {
  constexpr Real kKJPerBtuLbR = 4.1868L;  // kJ/kg-K per Btu/lb-R
  constexpr Real kKPaPerPsia = 6.894757293168361L;
  constexpr Real kMolarMass = 120.913L;  // the equation's [kg/kmol]
  constexpr Real cp = 0.697586450480659L;  // [kJ/kg-K]
  constexpr Real cv = 0.603413799413142L;
  constexpr Real w = 158.422510087789L;  // [m/s]
  constexpr Real Z = 0.930027118860705L;
  constexpr Real f = 644.079520105668L;  // [kPa]
  struct Case {
    const char* name;
    UnitSystem units;
    SpecificBasis basis;
    Real T, P, cp, cv, w, f;
  };
  const Case cases[] = {
      {"English", Eng, Mass, 659.67L, 100.0L, cp / kKJPerBtuLbR,
       cv / kKJPerBtuLbR, w / 0.3048L, f / kKPaPerPsia},
      {"SI", SI, Mass, 366.483333333333L, 689.475729316836L, cp, cv, w, f},
      {"SI per kmol", SI, Molar, 366.483333333333L, 689.475729316836L,
       cp * kMolarMass, cv * kMolarMass, w, f},
  };
  MartinHouRefrigerant& o = MakeR12();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.units == Eng)
      UseEnglish(c.basis);
    else
      UseKelvinKJ(c.basis);
    const PropInfoItems in = Inputs(o, kInT, c.T, kInP, c.P);
    EXPECT_NEAR(o.SpecHeat(in) / c.cp, 1.0L, 0.02L);
    EXPECT_NEAR(o.CVF(in) / c.cv, 1.0L, 0.02L);
    EXPECT_NEAR(o.SoundSpeed(in) / c.w, 1.0L, 0.01L);
    EXPECT_NEAR(o.Compressibility(in) / Z, 1.0L, 0.002L);
    EXPECT_NEAR(o.Fugacity(in) / c.f, 1.0L, 0.01L);
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

TEST_F(MartinHouRefrigerantTest, DerivedAtSaturationAndInTheDome) {
  MartinHouRefrigerant& o = MakeR12();
  // Saturated liquid: the pressure steps up with warnings off, then back.
  G().FormatInfo.ShowWarnings = true;
  const Real cp_liquid = o.SpecHeat(Inputs(o, kInT, 500.0L, kInX, 0.0L));
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_GT(cp_liquid, 0.2L);  // Btu/lb-R; R12 liquid about 0.23
  EXPECT_LT(cp_liquid, 0.3L);
  EXPECT_TRUE(G().FormatInfo.ShowWarnings);
  // It is the cp of the compressed liquid at 1.0001 Psat.
  const Real p_sat = o.P_sat(Input(o, kInT, 500.0L));
  const Real cp_above =
      o.SpecHeat(Inputs(o, kInT, 500.0L, kInP, 1.0001L * p_sat));
  EXPECT_NEAR(cp_liquid / cp_above, 1.0L, 1E-12L);
  struct Case {
    const char* name;
    Real (MartinHouRefrigerant::*op)(const PropInfoItems&);
    const char* label;
  };
  const Case dome[] = {
      {"SpecHeat", &MartinHouRefrigerant::SpecHeat, "SpecHeat"},
      {"CVF", &MartinHouRefrigerant::CVF, "Cv"},
      {"SoundSpeed", &MartinHouRefrigerant::SoundSpeed, "SoundSpeed"},
      {"VolExpCoef", &MartinHouRefrigerant::VolExpCoef, "VolExpCoef"},
      {"Compressibility", &MartinHouRefrigerant::Compressibility,
       "CompressibilityFactor"}};
  for (const Case& c : dome) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((o.*c.op)(Inputs(o, kInT, 500.0L, kInX, 0.5L)), kNoProperty);
    EXPECT_EQ(ErrorNumber(), kErrTwoPhaseState);
    EXPECT_EQ(ErrorState().MessageArgs[0], c.label);
    EXPECT_EQ(ErrorState().MessageArgs[1], "0.5");
    ClearError();
  }
  // Checking mode: the state is solved (and refused in the dome), but no
  // steps are taken; the fugacity answers 1.
  o.Checking = true;
  EXPECT_EQ(o.SpecHeat(Inputs(o, kInT, 500.0L, kInX, 0.5L)), kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrTwoPhaseState);
  ClearError();
  EXPECT_EQ(o.SpecHeat(Inputs(o, kInT, 659.67L, kInP, 100.0L)), kNoProperty);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(o.Fugacity(Inputs(o, kInT, 659.67L, kInP, 100.0L)), 1.0L);
  o.Checking = false;
  // The fugacity's 1 psia state fails on the saturation line (T, P is no
  // state there): -999, the object's codes as they were.
  const Real t_1psia = o.T_sat(Input(o, kInP, 1.0L));
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_EQ(o.Fugacity(Inputs(o, kInT, t_1psia, kInX, 1.0L)), kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrSaturationPair);
  EXPECT_EQ(o.VarType[0], kInT);
  EXPECT_EQ(o.VarType[1], kInX);
  ClearError();
  // A compressed liquid has no sound speed here, but a cv.
  const PropInfoItems liquid = Inputs(o, kInT, 500.0L, kInP, 200.0L);
  EXPECT_EQ(o.SoundSpeed(liquid), kNoProperty);
  EXPECT_EQ(ErrorNumber(), 148);
  ClearError();
  EXPECT_GT(o.CVF(liquid), 0.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// MartinHouTransportTest.cpp - viscosity, conductivity, surface tension
// and the Prandtl number of the Martin-Hou refrigerants: which correlation
// a state takes, their ranges and missing data, the dense-gas terms, the
// blends' polynomials, and the values against published data
// (data/MartinHouTransportReference.csv).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CsvRows.h"
#include "MartinHouObjectFixture.h"
#include "TempDir.h"
#include "core/catalog/PropertyUnits.h"
#include "core/catalog/SubstanceTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/martinhou/MartinHouBlends.h"
#include "properties/martinhou/MartinHouFluidClasses.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr Real kPaSToLbFtHr = 2419.1L;
constexpr Real kWmKToBtuHrFtR = 0.5778L;
constexpr std::int32_t kR12No = 16;
constexpr std::int32_t kR14No = 20;
constexpr std::int32_t kR134aNo = 19;
constexpr std::int32_t kAmmoniaNo = 3;
constexpr std::int32_t kR404ANo = 46;
constexpr std::int32_t kUserFluidNo = kBuiltInSubstances + 1;
// R12's record written as a user fluid.
const fs::path kPureFile = fs::path(KYV_TEST_DATA_DIR) / "MHUserPure.MHE";

// The dense-gas steps at a given T [R] and v [ft3/lb].
class DenseProbe : public R12 {
 public:
  using R12::MHConductivityAtState;
  using R12::MHViscosityAtState;
};

class MartinHouTransportTest : public MartinHouObjectTest {
 protected:
  void SetUp() override {
    MartinHouObjectTest::SetUp();
    G().WorkingFolder = temp_.path();  // no user library there
    SetPropertyConversion(true);
    UseKelvinKJ();
  }

  // Gives `o` its own copy of its record, whose transport coefficients the
  // test may then replace.
  FreonPropDataRec& OwnRecord(MartinHouRefrigerant& o) {
    copies_.push_back(std::make_unique<FreonPropDataRec>(*o.PropDataPtr));
    o.PropDataPtr = copies_.back().get();
    return *o.PropDataPtr;
  }

  // A blend class whose own record is not complete, over R404A's states.
  template <class Blend>
  static void OverR404A(Blend& o) {
    ClearError();
    o.RefNo = 23;
    o.PropDataPtr = GetFreonPropData(23);
  }

  TempDir temp_;
  std::vector<std::unique_ptr<FreonPropDataRec>> copies_;

  // The value of the reference CSV's row.
  static Real Reference(const std::string& quantity, const std::string& fluid,
                        Real T) {
    for (const auto& row : CsvRows(std::string(KYV_TEST_DATA_DIR) +
                                   "/../martinhou/data/"
                                   "MartinHouTransportReference.csv"))
      if (row[0] == quantity && row[1] == fluid && std::stold(row[2]) == T)
        return std::stold(row[4]);
    ADD_FAILURE() << "no reference " << quantity << " " << fluid << " " << T;
    return 0.0L;
  }

  static void ExpectError(Real result, std::int32_t error, const char* arg1,
                          const char* arg2 = "", std::int32_t help = -1) {
    EXPECT_EQ(result, kNoProperty);
    EXPECT_EQ(ErrorNumber(), error);
    EXPECT_EQ(ErrorState().MessageArgs[0], arg1);
    EXPECT_EQ(ErrorState().MessageArgs[1], arg2);
    if (help >= 0) {
      EXPECT_EQ(G().NextHelpContext, help);
    }
    ClearError();
  }
};

TEST_F(MartinHouTransportTest, GasAndLiquidSides) {
  // R12 vapour at 300 K, 100 kPa: the gas form 1 with a small polar term
  // (rho_r far below 0.1); the dilute gas is Chapman-Enskog's within the
  // correlation's few per cent.
  MartinHouRefrigerant& r12 = Make(kR12No);
  const PropInfoItems vapour = Inputs(r12, kInT, 300.0L, kInP, 100.0L);
  const Real mu = r12.Viscosity(vapour);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  const Real mu0 =
      1E-12L * std::sqrt(300.0L) /
      (7.5309E-7L + 0.000188969L / 300.0L - 0.000803786L / (300.0L * 300.0L));
  EXPECT_GT(mu / mu0 - 1.0L, 0.0L);
  EXPECT_LT(mu / mu0 - 1.0L, 0.01L);
  EXPECT_NEAR(mu / Reference("dilute viscosity", "R12", 300.0L), 1.0L, 0.07L);
  // Taken as non-polar the same gas gets the larger quartic term.
  r12.DipoleV = 0.0L;
  EXPECT_GT(r12.Viscosity(vapour) / mu0 - 1.0L, 0.02L);
  r12.DipoleV = 0.5L;
  const Real k = r12.Conductivity(vapour);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_GT(k, 0.008L);  // W/m-K: a gas; the liquid has ten times more
  EXPECT_LT(k, 0.011L);

  // The same state in English units: lbm/ft-hr and Btu/hr-ft-R.
  UseEnglish();
  const PropInfoItems english =
      Inputs(r12, kInT, 540.0L, kInP, 100.0L / 6.894757293168L);
  EXPECT_NEAR(r12.Viscosity(english) / (mu * kPaSToLbFtHr), 1.0L, 1E-4L);
  EXPECT_NEAR(r12.Conductivity(english) / (k * kWmKToBtuHrFtR), 1.0L, 1E-3L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  // In MPa the nudge off the saturation line (0.001) is larger than a thin
  // vapour's pressure.
  UseKelvinKJ();
  G().UnitInfo.PUnits = MPa;
  EXPECT_GT(r12.Viscosity(Inputs(r12, kInT, 300.0L, kInP, 0.0005L)), 0.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  UseKelvinKJ();

  // On the saturation line (T, x = 0) is a liquid, (T, x = 1) a gas; a
  // liquid's correlation depends on T only.
  const PropInfoItems saturated_vapour = Inputs(r12, kInT, 250.0L, kInX, 1.0L);
  const Real mu_gas = r12.Viscosity(saturated_vapour);
  const Real k_gas = r12.Conductivity(saturated_vapour);
  const PropInfoItems saturated_liquid = Inputs(r12, kInT, 250.0L, kInX, 0.0L);
  const Real mu_liquid = r12.Viscosity(saturated_liquid);
  const Real k_liquid = r12.Conductivity(saturated_liquid);
  const PropInfoItems compressed = Inputs(r12, kInT, 250.0L, kInP, 1000.0L);
  EXPECT_EQ(r12.Viscosity(compressed), mu_liquid);
  EXPECT_EQ(r12.Conductivity(compressed), k_liquid);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_GT(mu_liquid, 20.0L * mu_gas);
  EXPECT_GT(k_liquid, 5.0L * k_gas);

  // R14: code 23 is the gas cubic in K and the liquid's log10 form.
  MartinHouRefrigerant& r14 = Make(kR14No);
  const Real gas = r14.Viscosity(Inputs(r14, kInT, 200.0L, kInP, 100.0L));
  ASSERT_FALSE(HasError()) << ErrorNumber();
  // The cubic plus the dense term, whose published non-polar form keeps
  // 0.4 micro Pa s at zero density.
  EXPECT_NEAR(gas / (1E-12L * (1089600.0L + 59490.0L * 200.0L -
                               17.559L * 200.0L * 200.0L)),
              1.0L, 0.04L);
  EXPECT_NEAR(gas / Reference("dilute viscosity", "R14", 200.0L), 1.0L, 0.08L);
  const Real T = 150.0L;
  const Real liquid = r14.Viscosity(Inputs(r14, kInT, T, kInX, 0.0L));
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_NEAR(liquid / (0.001L *
                        std::pow(10.0L, -8.1062L + 478.71L / T + 0.050987L * T -
                                            0.00013379L * T * T)),
              1.0L, 1E-12L);
}

TEST_F(MartinHouTransportTest, RangesStateAndMissingData) {
  G().FormatInfo.ShowWarnings = true;
  // R11's correlations (over R12's equation of state: R11's record is not
  // complete).
  MartinHouRefrigerant& o = Make(kR12No);
  FreonPropDataRec r11;
  FillBuiltInRecord(1, r11);
  FreonPropDataRec& own = OwnRecord(o);
  own.VisCoef = r11.VisCoef;
  own.ConCoef = r11.ConCoef;
  // A liquid below 230 K is refused; a vapour below 200 K only warned.
  const PropInfoItems liquid = Inputs(o, kInT, 220.0L, kInP, 200.0L);
  ExpectError(o.Viscosity(liquid), kMsgTemperatureRange, "230 < T [K] < 500",
              "220 K");
  const PropInfoItems vapour = Inputs(o, kInT, 190.0L, kInP, 1.0L);
  G().WarningList.clear();
  EXPECT_GT(o.Viscosity(vapour), 0.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_NE(G().WarningList[0].find("200 < T [K] < 380"), std::string::npos);
  EXPECT_NE(G().WarningList[0].find("190 K"), std::string::npos);
  // The transport path leaves no state to answer from and the codes as
  // they were.
  EXPECT_EQ(MartinHouRecords().MHCachedFluid, kMHNoCachedFluid);
  EXPECT_EQ(o.VarType[0], kInT);
  EXPECT_EQ(o.VarType[1], kInP);

  // In the dome: 214 with the quality; viscosity's help context 144,
  // conductivity's left alone. Checking mode computes nothing.
  const PropInfoItems dome = Inputs(o, kInT, 250.0L, kInX, 0.5L);
  ExpectError(o.Viscosity(dome), kErrTwoPhaseState, "Viscosity", "0.5", 144);
  G().NextHelpContext = 77;
  ExpectError(o.Conductivity(dome), kErrTwoPhaseState, "Conductivity", "0.5",
              77);
  o.Checking = true;
  EXPECT_EQ(o.Viscosity(vapour), kNoProperty);
  EXPECT_EQ(o.Conductivity(vapour), kNoProperty);
  EXPECT_FALSE(HasError());
  o.Checking = false;

  // Without correlations (range starts -1, as in R134a_MH's record), on
  // either side: the liquid range's end is kept, the start alone says
  // "none", and the corresponding-states estimate stands in (error 215
  // once; ChungTransportTest checks its values).
  MartinHouRefrigerant& r134a = Make(kR134aNo);
  ASSERT_LT(r134a.PropDataPtr->VisCoef[1], 0.0L);
  ASSERT_GT(r134a.PropDataPtr->VisCoef[8], 250.0L);
  for (const Real p_or_x : {100.0L, 0.0L}) {
    const PropInfoItems in =
        Inputs(r134a, kInT, 250.0L, p_or_x > 0.0L ? kInP : kInX, p_or_x);
    ClearError();
    EXPECT_GT(r134a.Viscosity(in), 0.0L);
    EXPECT_GT(r134a.Conductivity(in), 0.0L);
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
  // A user fluid whose file has no gas correlations: the estimate would
  // stand in, but this file's vapour pressure (R12's log10 coefficients,
  // read in the ln form of a user fluid's index) gives no acentric factor
  // to form it from.
  const fs::path file = temp_.path() / "R12User.MHE";
  fs::copy_file(kPureFile, file);
  AddLibraryFluid(file);
  MartinHouRefrigerant& user = Make(kUserFluidNo);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  user.PropDataPtr->VisCoef[1] = -1.0L;
  user.PropDataPtr->ConCoef[1] = -1.0L;
  const PropInfoItems gas = Inputs(user, kInT, 400.0L, kInP, 100.0L);
  ExpectError(user.Viscosity(gas), kErrPropertyData, "Viscosity");
  ExpectError(user.Conductivity(gas), kErrPropertyData, "Conductivity");
}

TEST_F(MartinHouTransportTest, DenseGasBands) {
  G().FormatInfo.ShowWarnings = true;
  DenseProbe o;
  ASSERT_NE(o.PropDataPtr, nullptr);
  const Real vc = o.PropDataPtr->QQ[kQvc];
  const Real T = 720.0L;  // R: 400 K, inside both gas ranges
  const auto mu = [&](Real rho_r) {
    return o.MHViscosityAtState(T, vc / rho_r);
  };
  const auto k = [&](Real rho_r) {
    return o.MHConductivityAtState(T, vc / rho_r);
  };
  // The bands join: no jump at their edges (the polar viscosity's at 0.1,
  // 0.9 and 2.2; the conductivity's at 0.5 and 2.0).
  const Real step = 1E-9L;
  for (const Real edge : {0.1L, 0.9L, 2.2L})
    EXPECT_NEAR(mu(edge + step) / mu(edge), 1.0L, 0.005L) << edge;
  for (const Real edge : {0.5L, 2.0L})
    EXPECT_NEAR(k(edge + step) / k(edge), 1.0L, 0.005L) << edge;
  EXPECT_TRUE(G().WarningList.empty());
  EXPECT_FALSE(HasError()) << ErrorNumber();
  // Beyond 2.6 the polar viscosity keeps its value there, with a warning.
  EXPECT_EQ(mu(3.0L), mu(2.6L));
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_NE(G().WarningList[0].find("reduced density < 2.6"),
            std::string::npos);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  // The conductivity's last band ends at 2.8.
  EXPECT_GT(k(2.8L), k(2.0L));
  EXPECT_FALSE(HasError()) << ErrorNumber();
  EXPECT_EQ(k(2.81L), kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrConductivityPressure);
}

TEST_F(MartinHouTransportTest, SurfaceTension) {
  G().FormatInfo.ShowWarnings = true;
  // R11's own constants, over the critical point of its (incomplete)
  // record.
  R11 r11;
  ClearError();
  FreonPropDataRec r11_record;
  FillBuiltInRecord(1, r11_record);
  r11.PropDataPtr = &r11_record;
  struct Case {
    const char* name;
    MartinHouRefrigerant* object;
    Real T;
    const char* reference;  // fluid of the reference row
  };
  MartinHouRefrigerant& r134a = Make(kR134aNo);
  const Case cases[] = {
      {"R11", &r11, 298.15L, "R11"},
      {"R134a_MH", &r134a, 300.0L, "R134a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MartinHouRefrigerant& o = *c.object;
    o.NIndVar = 1;
    o.VarType = {kInT, 0, 0};
    const Real sigma = o.SurfaceTension({c.T, 0.0L, 0.0L});
    EXPECT_NEAR(sigma / Reference("tension", c.reference, c.T), 1.0L, 0.01L);
    EXPECT_FALSE(HasError()) << ErrorNumber();
    EXPECT_TRUE(G().WarningList.empty());
    // lbf/ft in English units.
    UseEnglish();
    EXPECT_NEAR(
        o.SurfaceTension({c.T * 1.8L, 0.0L, 0.0L}) / (sigma * 0.06852176L),
        1.0L, 1E-9L);
    UseKelvinKJ();
  }
  // Above the range a warning; from Tc (374.25 K) on no tension at all.
  EXPECT_GT(r134a.SurfaceTension({374.2L, 0.0L, 0.0L}), 0.0L);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_NE(G().WarningList[0].find("170 K < T < 374.1 K"), std::string::npos);
  EXPECT_EQ(r134a.SurfaceTension({380.0L, 0.0L, 0.0L}), 0.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  r134a.NIndVar = 2;
  ExpectError(r134a.SurfaceTension({300.0L, 100.0L, 0.0L}), kErrTemperatureOnly,
              "SurfaceTension");
  MartinHouRefrigerant& ammonia = Make(kAmmoniaNo);
  ammonia.NIndVar = 1;
  ammonia.VarType = {kInT, 0, 0};
  ExpectError(ammonia.SurfaceTension({300.0L, 0.0L, 0.0L}), kErrPropertyData,
              "Surface tension");
}

// The blends' polynomials in T and density against the published
// correlations they come from, for a compressed liquid and a vapour.
TEST_F(MartinHouTransportTest, BlendPolynomials) {
  MartinHouRefrigerant& r404a = Make(kR404ANo);
  // R410A's and R423A's records are not complete: their polynomials over
  // R404A's states, given by T and v.
  R410A_MH r410a;
  OverR404A(r410a);
  R423A r423a;
  OverR404A(r423a);
  struct Case {
    const char* name;
    MartinHouRefrigerant* object;
    const char* reference;
  };
  const Case cases[] = {{"R404A_MH", &r404a, "R404A"},
                        {"R410A_MH", &r410a, "R410A"}};
  struct State {
    Real T;    // [K]
    Real rho;  // [kg/m3]
    Real quality;
  };
  const State states[] = {{250.0L, 1300.0L, -100.0L}, {300.0L, 20.0L, 100.0L}};
  for (const Case& c : cases) {
    for (const State& st : states) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(st.T));
      MartinHouRefrigerant& o = *c.object;
      const PropInfoItems in = Inputs(o, kInT, st.T, kInV, 1.0L / st.rho);
      EXPECT_EQ(o.Quality(in), st.quality);
      const Real mu = o.Viscosity(in);
      const Real k = o.Conductivity(in);
      ASSERT_FALSE(HasError()) << ErrorNumber();
      EXPECT_NEAR(mu / Reference("viscosity", c.reference, st.T), 1.0L, 0.005L);
      EXPECT_NEAR(k / Reference("conductivity", c.reference, st.T), 1.0L,
                  0.005L);
      // Per kmol the density is the same.
      UseKelvinKJ(Molar);
      const PropInfoItems molar = Inputs(o, kInT, st.T, kInV, o.MW / st.rho);
      EXPECT_NEAR(o.Viscosity(molar) / mu, 1.0L, 1E-12L);
      EXPECT_NEAR(o.Conductivity(molar) / k, 1.0L, 1E-12L);
      UseKelvinKJ();
      if (&o != &r410a) continue;
      EXPECT_EQ(r423a.Viscosity(Inputs(r423a, kInT, st.T, kInV, 1.0L / st.rho)),
                mu);
      EXPECT_EQ(r423a.Conductivity(in), k);
    }
  }
  // English units: lbm/ft-hr and Btu/hr-ft-R.
  const PropInfoItems si = Inputs(r404a, kInT, 300.0L, kInP, 500.0L);
  const Real mu = r404a.Viscosity(si);
  const Real k = r404a.Conductivity(si);
  UseEnglish();
  const PropInfoItems english =
      Inputs(r404a, kInT, 540.0L, kInP, 500.0L / 6.894757293168L);
  EXPECT_NEAR(r404a.Viscosity(english) / (mu * kPaSToLbFtHr), 1.0L, 1E-4L);
  EXPECT_NEAR(r404a.Conductivity(english) / (k * 0.577789L), 1.0L, 1E-4L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  UseKelvinKJ();
  // The dome is refused by both, with help context 144; checking mode
  // computes nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MartinHouRefrigerant& o = *c.object;
    const PropInfoItems dome = Inputs(o, kInT, 250.0L, kInX, 0.5L);
    ExpectError(o.Viscosity(dome), kErrTwoPhaseState, "Viscosity", "0.5", 144);
    ExpectError(o.Conductivity(dome), kErrTwoPhaseState, "Conductivity", "0.5",
                144);
  }
  r404a.Checking = true;
  EXPECT_EQ(r404a.Viscosity(si), kNoProperty);
  EXPECT_EQ(r404a.Conductivity(si), kNoProperty);
  EXPECT_FALSE(HasError());
}

// Pr = mu cp / k is the same number in every unit system.
TEST_F(MartinHouTransportTest, PrandtlAndRatios) {
  MartinHouRefrigerant& o = Make(kR12No);
  const PropInfoItems si = Inputs(o, kInT, 300.0L, kInP, 100.0L);
  const Real Pr = o.Prandtl(si);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_GT(Pr, 0.6L);
  EXPECT_LT(Pr, 1.0L);
  struct Units {
    const char* name;
    bool english;
    EnergyUnits energy;
    SpecificBasis basis;
  };
  const Units units[] = {{"SI kJ per kmol", false, kJoule, Molar},
                         {"SI J per kg", false, Joule, Mass},
                         {"English", true, kJoule, Mass},
                         {"English per lbmol", true, kJoule, Molar}};
  for (const Units& u : units) {
    SCOPED_TRACE(u.name);
    u.english ? UseEnglish(u.basis) : UseKelvinKJ(u.basis);
    G().UnitInfo.EUnits = u.energy;
    const PropInfoItems in =
        u.english ? Inputs(o, kInT, 540.0L, kInP, 100.0L / 6.894757293168L)
                  : si;
    EXPECT_NEAR(o.Prandtl(in) / Pr, 1.0L, 1E-3L);
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
  UseKelvinKJ();
  // nu = alpha Pr = mu / rho; alpha = k / (rho cp), also from a v input.
  const Real mu = o.Viscosity(si);
  const Real k = o.Conductivity(si);
  const Real cp = o.SpecHeat(si) * 1000.0L;
  const Real v = o.Volume(si);
  EXPECT_NEAR(o.KinematicViscosity(si) / (mu * v), 1.0L, 1E-9L);
  EXPECT_NEAR(o.ThermalDiffusivity(si) / (k * v / cp), 1.0L, 1E-9L);
  EXPECT_NEAR(
      o.ThermalDiffusivity(Inputs(o, kInT, 300.0L, kInV, v)) / (k * v / cp),
      1.0L, 1E-3L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  // Errors: one input, a failing viscosity (renamed), checking mode.
  o.NIndVar = 1;
  EXPECT_EQ(o.Prandtl(si), kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrTwoInputsNeeded);
  ClearError();
  ExpectError(o.Prandtl(Inputs(o, kInT, 250.0L, kInX, 0.5L)), kErrTwoPhaseState,
              "Prandtl number", "0.5");
  o.Checking = true;
  for (auto op : {&MartinHouRefrigerant::Prandtl,
                  &MartinHouRefrigerant::ThermalDiffusivity,
                  &MartinHouRefrigerant::KinematicViscosity})
    EXPECT_EQ((o.*op)(Inputs(o, kInT, 300.0L, kInP, 100.0L)), kNoProperty);
  EXPECT_FALSE(HasError());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// HexaneSiloxanesTest.cpp - SF6, n-hexane, the cyclic and small molecules
// and the siloxanes beyond the checks every fluid passes (FluidChecksTest):
// their ideal parts at their reference points, their vapour pressures at
// and above the critical point, their ancillaries' own rules, the data
// they lack, the NBP reference, and the four whose own equations the
// outside files lack against other reference equations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "FluidChecks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/Cycloalkanes.h"
#include "properties/helmholtz/fluids/HexaneSF6.h"
#include "properties/helmholtz/fluids/Siloxanes.h"
#include "properties/helmholtz/fluids/SmallMolecules.h"

namespace kyv {
namespace KYV_TEST_UID {

class HexaneSiloxanesTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  static std::unique_ptr<PropertyObject> Make(std::int32_t substance_no) {
    auto o = CreatePropertyObject(substance_no);
    EXPECT_NE(o, nullptr) << substance_no;
    return o;
  }
  static GenEOS& Fluid(std::unique_ptr<PropertyObject>& o) {
    return dynamic_cast<GenEOS&>(*o);
  }
  static Real ViscosityAt(PropertyObject& o, Real T, Real x) {
    return Call(o, &PropertyObject::Viscosity, {kInT, kInX}, {T, x});
  }
};

// alpha0 at T0 and delta0 (the ideal gas at T0 and P0), where the
// logarithm and the integrals from T0 vanish.
struct ReferencePointCase {
  const char* name;
  std::int32_t substance_no;
  Real T0, P0;  // [K], [kPa]
  std::function<Real(GenEOS&)> expected;
};

TEST_F(HexaneSiloxanesTest, IdealPartAtTheReferencePoint) {
  const ReferencePointCase cases[] = {
      {"Hexane", 68, 298.15L, 101.325L,
       [](GenEOS& f) {
         return 31286.953L / (f.R * 298.15L) - 91.449L / f.R - 1.0L;
       }},
      {"R116", 85, 273.15L, 1.0L, [](GenEOS&) { return -1.0L; }},
      {"MM", 105, 273.15L, 1.0L,
       [](GenEOS& f) {
         return 71745.508L / (f.R * 273.15L) - 308.48808132L / f.R - 1.0L;
       }},
      {"CarbonMonoxide", 67, 298.15L, 101.325L,
       [](GenEOS& f) {
         return 8141.65L / (f.R * 298.15L) - 197.3312L / f.R - 1.0L;
       }},
  };
  for (const ReferencePointCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.substance_no);
    GenEOS& f = Fluid(o);
    const Real delta0 = c.P0 * f.VCC * f.MW / (f.R * c.T0);
    EXPECT_NEAR(f.Phi_id(f.TCC / c.T0, delta0), c.expected(f), 1E-15L);
  }
  // n-undecane at tau = delta = 1: both logarithms vanish, c_-3 .. c_2.
  auto o = Make(152);
  EXPECT_NEAR(Fluid(o).Phi_id(1.0L, 1.0L),
              -3.515339L + 28.27708L - 136.8378L - 46.40384L + 107.1876L +
                  1.419929L,
              1E-15L);
}

// Carbon monoxide's delta^0 terms cancel in pairs at zero density.
TEST_F(HexaneSiloxanesTest, CarbonMonoxideResidualVanishesAtZeroDensity) {
  CarbonMonoxide f;
  for (Real tau : {0.2L, 1.0L, 1.9L}) {
    EXPECT_NEAR(f.phi_res(tau, 0.0L), 0.0L, 1E-16L) << tau;
    EXPECT_NEAR(f.phi_res(tau, 1E-9L), 0.0L, 1E-7L) << tau;
  }
}

// PSat at TCC and above: PCC itself, or the value at 0.999999 TCC.
enum class AboveCritical { kPcc, kHeld };
struct CriticalCase {
  const char* name;
  std::int32_t substance_no;
  AboveCritical above;
};

TEST_F(HexaneSiloxanesTest, VapourPressureAtAndAboveTheCriticalPoint) {
  const CriticalCase cases[] = {
      {"SF6", 83, AboveCritical::kPcc},
      {"CarbonMonoxide", 67, AboveCritical::kPcc},
      {"Hexane", 68, AboveCritical::kHeld},
      {"n_undecane", 152, AboveCritical::kHeld},
      {"R143a", 82, AboveCritical::kHeld},
      {"R116", 85, AboveCritical::kHeld},
      {"Cyclopentane", 151, AboveCritical::kHeld},
      {"Cyclohexane", 78, AboveCritical::kHeld},
      {"Deuterium", 79, AboveCritical::kHeld},
      {"Ethanol", 80, AboveCritical::kHeld},
      {"MM", 105, AboveCritical::kPcc},
      {"D4", 106, AboveCritical::kPcc},
      {"D5", 149, AboveCritical::kPcc},
      {"MDM", 127, AboveCritical::kPcc},
      {"MD4M", 148, AboveCritical::kPcc},
  };
  for (const CriticalCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.substance_no);
    GenEOS& f = Fluid(o);
    const Real held = f.PSat(0.999999L * f.TCC, 0.0L);
    for (Real T : {f.TCC + 1E-6L, f.TCC + 0.5L, f.TCC + 50.0L}) {
      const Real p = f.PSat(T, 0.0L);
      EXPECT_EQ(p, f.PSat(T, 1.0L));
      if (c.above == AboveCritical::kPcc) {
        EXPECT_EQ(p, f.PCC);
      } else {
        EXPECT_NEAR(p, held, 1E-15L * held);
        EXPECT_LT(p, f.PCC);
      }
    }
    if (c.above == AboveCritical::kPcc) {
      EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
    }
    EXPECT_FALSE(HasError());
  }
}

// The siloxanes' ancillaries meet at 1/VCC at TCC before refinement.
TEST_F(HexaneSiloxanesTest, SiloxaneAncillariesMeetAtTheCriticalDensity) {
  for (std::int32_t no : {105, 106, 149, 127, 148}) {
    SCOPED_TRACE(no);
    auto o = Make(no);
    MM& f = dynamic_cast<MM&>(*o);
    EXPECT_NEAR(f.LiquidDensityAncillary(f.TCC), 1.0L / f.VCC, 1E-15L / f.VCC);
    EXPECT_NEAR(f.rho_g(f.TCC), 1.0L / f.VCC, 1E-15L / f.VCC);
  }
}

// Hexane keeps the refined vapour density only where refining moved the
// ancillary by less than 5 %; its equation starts at 222.04 K, above its
// triple point, where its surface tension starts.
TEST_F(HexaneSiloxanesTest, HexaneVapourDensityAndRange) {
  Hexane f;
  EXPECT_EQ(f.TCorrMin, 222.04L);
  EXPECT_EQ(f.Tf, 177.83L);
  EXPECT_EQ(f.TSurTenMin, 177.83L);
  int kept = 0;
  int refined = 0;
  for (Real T = 180.0L; T < f.TCC; T += 5.0L) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real raw = f.VapourDensityAncillary(T);
    const Real better = f.Improve_rho(T, raw, 1.0L);
    const Real rho = f.rho_g(T);
    if (std::fabs(raw - better) / raw < 0.05L) {
      EXPECT_EQ(rho, better);
      ++refined;
    } else {
      EXPECT_EQ(rho, raw);
      ++kept;
    }
  }
  EXPECT_GT(refined, 0);
  EXPECT_GT(kept, 0);
}

TEST_F(HexaneSiloxanesTest, UnrefinedLiquidDensitiesOfTheCycloalkanes) {
  Cyclohexane hexane;
  Cyclopentane pentane;
  EXPECT_NEAR(hexane.LiquidDensityAncillary(300.0L), 772.0L, 1.0L);
  EXPECT_NEAR(pentane.LiquidDensityAncillary(300.0L), 737.0L, 1.0L);
  // Cyclopentane's liquid is not refined.
  EXPECT_EQ(pentane.rho_f(300.0L), pentane.LiquidDensityAncillary(300.0L));
}

// Error 215 naming the datum a fluid lacks.
struct MissingCase {
  const char* name;
  std::int32_t substance_no;
  std::function<Real(PropertyObject&)> call;
  const char* datum;
};

TEST_F(HexaneSiloxanesTest, DataTheFluidsLack) {
  const MissingCase cases[] = {
      {"R116 fusion", 85,
       [](PropertyObject& o) { return o.enthalpyoffusion(); },
       "Enthalpy_Fusion"},
      {"R143a fusion", 82,
       [](PropertyObject& o) { return o.enthalpyoffusion(); },
       "Enthalpy_Fusion"},
      {"D5 dipole", 149, [](PropertyObject& o) { return o.diPoleF(); },
       "Dipole"},
      {"D5 epsilon/k", 149, [](PropertyObject& o) { return o.LJ_ek(); },
       "Lennard Jones potentials"},
      {"D5 sigma", 149, [](PropertyObject& o) { return o.LJ_sigma(); },
       "Lennard Jones potentials"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.substance_no);
    ClearError();
    EXPECT_EQ(c.call(*o), kNoProperty);
    EXPECT_TRUE(IsError(kErrPropertyData)) << ErrorNumber();
    EXPECT_EQ(ErrorState().MessageArgs[0], c.datum);
  }
}

TEST_F(HexaneSiloxanesTest, DataTheFluidsHave) {
  // Deuterium's vapour conductivity from 20 K, R116's vapour viscosity
  // from 170 K.
  auto d2 = Make(79);
  EXPECT_GT(Call(*d2, &PropertyObject::Conductivity, {kInT, kInP},
                 {20.0L, 10.0L}),
            0.0L);
  auto r116 = Make(85);
  EXPECT_GT(ViscosityAt(*r116, 200.0L, 1.0L), 0.0L);
  EXPECT_FALSE(HasError());
  // Without correlations of their own (error 215 once): deuterium's
  // viscosity, R116's liquid viscosity, D5's viscosity and conductivity
  // take the corresponding-states estimate, which ChungTransportTest
  // checks.
  EXPECT_GT(ViscosityAt(*d2, 25.0L, 1.0L), 0.0L);
  EXPECT_GT(ViscosityAt(*r116, 200.0L, 0.0L), 0.0L);
  auto d5 = Make(149);
  EXPECT_GT(Call(*d5, &PropertyObject::Viscosity, {kInT, kInP},
                 {450.0L, 10.0L}),
            0.0L);
  EXPECT_GT(Call(*d5, &PropertyObject::Conductivity, {kInT, kInP},
                 {450.0L, 10.0L}),
            0.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  // Enthalpies of fusion per kmol: n-undecane's, and MM's and MDM's in
  // kJ/kmol (not the kJ/mol figures 11.92 and 18).
  UseKelvinKJ(Molar);
  const struct {
    std::int32_t substance_no;
    Real kj_per_kmol;
  } fusion[] = {{152, 22179.0L}, {105, 11920.0L}, {127, 18000.0L},
                {106, 18000.0L}, {149, 121.3L * 370.7697L}};
  for (const auto& c : fusion) {
    auto o = Make(c.substance_no);
    EXPECT_NEAR(o->enthalpyoffusion(), c.kj_per_kmol, 1E-9L)
        << c.substance_no;
  }
  EXPECT_FALSE(HasError());
}

// With the NBP choice each siloxane's saturated liquid at 101.325 kPa has
// h = 0 and s = 0: the shift ran on its own, complete equation.
TEST_F(HexaneSiloxanesTest, SiloxanesOnTheNbpReference) {
  constexpr std::uint8_t kNbp = 1;
  for (std::int32_t no : {105, 106, 149, 127, 148}) {
    SCOPED_TRACE(no);
    G().SubstanceTable[no].RefChoice = kNbp;
    auto o = Make(no);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    const Real h = Call(*o, &PropertyObject::Enthalpy, {kInP, kInX},
                        {101.325L, 0.0L});
    const Real s = Call(*o, &PropertyObject::Entropy, {kInP, kInX},
                        {101.325L, 0.0L});
    EXPECT_NEAR(h, 0.0L, 1E-8L);
    EXPECT_NEAR(s, 0.0L, 1E-10L);
    // A vapour above it has its own, positive values.
    EXPECT_GT(Call(*o, &PropertyObject::Enthalpy, {kInT, kInP},
                   {600.0L, 10.0L}),
              0.0L);
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

// The siloxanes' saturated liquid at the lowest temperature of the outside
// files, as the published equations give it (MD4M's reducing density
// 0.62235694 kmol/m3; D5's critical point 619.23462341 K and 0.78909027
// kmol/m3, where 619.15 K and 1/1.216 kmol/m3 put it 4 % off).
TEST_F(HexaneSiloxanesTest, SiloxaneLiquidDensitiesOfThePublishedEquations) {
  const struct {
    const char* name;
    std::int32_t substance_no;
  } cases[] = {
      {"MM", 105}, {"D4", 106}, {"D5", 149}, {"MDM", 127}, {"MD4M", 148}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.substance_no);
    const fluid_checks::StateRow l =
        fluid_checks::StateOf(c.name, "sat_min_liquid");
    // MDM's VCC 0.003895 m3/kg rounds its reducing density: 2e-6 in the
    // liquid density, 4e-5 in its vapour pressure of 8e-7 kPa.
    EXPECT_NEAR(Fluid(o).SatLiquidDensity(l.T), l.rho, 1E-5L * l.rho);
    EXPECT_NEAR(Fluid(o).SatPressure(l.T, 0.0L), l.p, 1E-4L * l.p);
  }
}

// The vapour states and saturation temperatures of NbpReferenceStates.csv
// through the engine, on the NBP reference.
TEST_F(HexaneSiloxanesTest, NbpStatesOfTheReferenceFile) {
  const auto rows = fluid_checks::CsvRows("NbpReferenceStates.csv", "fluid,");
  ASSERT_EQ(rows.size(), 3U);
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    const std::int32_t no = r[0] == "Ethanol" ? 80 : r[0] == "MM" ? 105 : 82;
    G().SubstanceTable[no].RefChoice = 1;
    auto o = Make(no);
    const Real T = fluid_checks::Number(r[1]);
    const Real P = fluid_checks::Number(r[2]);
    EXPECT_NEAR(Call(*o, &PropertyObject::Enthalpy, {kInT, kInP}, {T, P}),
                fluid_checks::Number(r[3]), 1E-6L);
    EXPECT_NEAR(Call(*o, &PropertyObject::Entropy, {kInT, kInP}, {T, P}),
                fluid_checks::Number(r[4]), 1E-8L);
    EXPECT_NEAR(Call(*o, &PropertyObject::T_sat, {kInP},
                     {fluid_checks::Number(r[5])}),
                fluid_checks::Number(r[6]), 1E-7L);
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

// SF6, cyclopentane, R116 and carbon monoxide have other reference
// equations in the outside files: the pressure of their check state at
// its T and rho (dense: 1 % in pressure is some 0.05 % in density), the
// saturated liquid and the vapour pressure at their lowest temperature.
struct OtherEquationCase {
  const char* name;
  std::int32_t substance_no;
  const char* other;
  Real p_tol;    // relative
  Real sat_tol;  // relative
};

TEST_F(HexaneSiloxanesTest, AgreeWithOtherReferenceEquations) {
  const OtherEquationCase cases[] = {
      {"SF6", 83, "SF6_guder", 0.005L, 0.005L},
      {"Cyclopentane", 151, "Cyclopentane_gedanitz", 0.012L, 0.005L},
      {"R116", 85, "R116_lemmon", 0.008L, 0.007L},
      {"CarbonMonoxide", 67, "CarbonMonoxide_lemmon", 0.008L, 0.005L},
  };
  for (const OtherEquationCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.substance_no);
    GenEOS& f = Fluid(o);
    const auto pressure = [&](Real T, Real rho) {
      const Real delta = rho * f.VCC;
      return rho * f.R / f.MW * T *
             (1.0L + delta * f.dPhi_res_delta(f.TCC / T, delta));
    };
    const fluid_checks::StateRow a = fluid_checks::StateOf(c.other, "hs_anchor");
    EXPECT_NEAR(pressure(a.T, a.rho), a.p, c.p_tol * a.p);
    const fluid_checks::StateRow l =
        fluid_checks::StateOf(c.other, "sat_min_liquid");
    const Real T = std::max(l.T, f.TCorrMin);
    EXPECT_NEAR(f.SatLiquidDensity(T), l.rho, c.sat_tol * l.rho);
    if (T == l.T) {
      EXPECT_NEAR(f.SatPressure(T, 0.0L), l.p, 0.01L * l.p);
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// ShortFormFamiliesTest.cpp - the short-form fluids and their neighbours
// beyond the checks every fluid passes (FluidChecksTest): their terms
// against the outside files, the vapour-pressure guards at and above the
// critical point, the butenes' shared code, the constants the engine
// reports, and property calls against an independent evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FluidChecks.h"
#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/AncillaryFluid.h"
#include "properties/helmholtz/fluids/Butenes.h"
#include "properties/helmholtz/fluids/NormalAlkanes.h"
#include "properties/helmholtz/fluids/ShortFormFamilies.h"
#include "properties/helmholtz/fluids/SmallPolarFluids.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::uint8_t kNBP = 1;

class ShortFormFamiliesTest : public PropertyTest {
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
};

struct TermsCase {
  const char* name;  // the fluid's rows of ShortFormFamiliesTerms.csv
  std::int32_t substance_no;  // 0: n-heptane's or n-octane's tables
  Real n_tol;  // relative
};
// Diethyl ether's and R40's files round n to nine digits; ours are the
// paper's fourteen.
const TermsCase kTerms[] = {
    {"n_heptane", 0, 1E-15L},        {"n_octane", 0, 1E-15L},
    {"neopentane", 137, 1E-15L},     {"isohexane", 138, 1E-15L},
    {"carbonylSulfide", 139, 1E-15L}, {"n_nonane", 100, 1E-15L},
    {"n_decane", 102, 1E-15L},       {"Acetone", 107, 1E-15L},
    {"NitrousOxide", 128, 1E-15L},   {"SulfurDioxide", 110, 1E-15L},
    {"Butene1", 140, 1E-15L},        {"Isobutene", 141, 1E-15L},
    {"cis_2_butene", 146, 1E-15L},   {"trans_2_butene", 147, 1E-15L},
    {"R142b", 101, 1E-15L},          {"R218", 97, 1E-15L},
    {"R245fa", 98, 1E-15L},          {"R41", 99, 1E-15L},
    {"DiethylEther", 163, 5E-9L},    {"R40", 162, 5E-9L},
};

// Every term of the shared exponent sets, n-heptane's and n-octane's after
// their move onto the nonpolar set included: n, t, d and l as the files
// have them.
TEST_F(ShortFormFamiliesTest, TermsAreTheOutsideFilesTerms) {
  for (const TermsCase& c : kTerms) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PropertyObject> o;
    std::span<const PowerTerm> terms;
    if (std::string(c.name) == "n_heptane") {
      terms = kHeptaneTables.residual.power;
    } else if (std::string(c.name) == "n_octane") {
      terms = kOctaneTables.residual.power;
    } else {
      o = Make(c.substance_no);
      ASSERT_NE(o, nullptr);
      terms = dynamic_cast<AncillaryFluid&>(*o).ResidualTerms().power;
    }
    std::size_t k = 0;
    for (const auto& f :
         fluid_checks::CsvRows("ShortFormFamiliesTerms.csv", "fluid,")) {
      if (f.size() != 6 || f[0] != c.name) continue;
      ASSERT_LT(k, terms.size());
      const PowerTerm& t = terms[k++];
      SCOPED_TRACE(::testing::Message() << "term " << k);
      const Real n = fluid_checks::Number(f[2]);
      EXPECT_NEAR(t.n, n, c.n_tol * std::fabs(n));
      const Real t_file = fluid_checks::Number(f[3]);
      EXPECT_NEAR(t.t.t, t_file, 1E-15L * std::fabs(t_file));
      EXPECT_EQ(t.d, std::stoi(f[4]));
      EXPECT_EQ(t.l, std::stoi(f[5]));
    }
    EXPECT_EQ(k, terms.size());
  }
}

struct CriticalCase {
  const char* name;
  std::int32_t substance_no;
  bool held;         // above TCC the value at T/TCC = 0.999999
  bool unrefined;    // both density ancillaries as they stand
};
const CriticalCase kCritical[] = {
    {"neopentane", 137, false, true},   {"isohexane", 138, false, true},
    {"carbonylSulfide", 139, false, true}, {"n_nonane", 100, true, false},
    {"n_decane", 102, true, false},     {"Acetone", 107, true, false},
    {"NitrousOxide", 128, true, false}, {"SulfurDioxide", 110, true, false},
    {"Butene1", 140, false, true},      {"Isobutene", 141, false, true},
    {"cis_2_butene", 146, false, true}, {"trans_2_butene", 147, false, true},
    {"R142b", 101, true, false},        {"R218", 97, true, false},
    {"R245fa", 98, true, false},        {"HydrogenChloride", 164, true, true},
    {"DiethylEther", 163, true, false}, {"R40", 162, true, true},
    {"R41", 99, true, false},           {"H2S", 88, true, false},
};

// At TCC each vapour pressure is PCC, by its guard or because every term
// vanishes; above TCC it is PCC, or the held value of T/TCC = 0.999999
// (for hydrogen chloride PSat(400 K)).
TEST_F(ShortFormFamiliesTest, VapourPressureAtAndAboveTheCriticalPoint) {
  for (const CriticalCase& c : kCritical) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.substance_no);
    ASSERT_NE(o, nullptr);
    auto& f = dynamic_cast<AncillaryFluid&>(*o);
    EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
    EXPECT_EQ(f.PSat(f.TCC, 1.0L), f.PCC);
    // Sulfur dioxide's negative N6/theta puts it at 0.705 PCC at
    // theta = 1e-6 (or at PCC, just below its floor).
    const Real held = f.PSat(0.999999L * f.TCC, 0.0L);
    EXPECT_LE(held, f.PCC);
    EXPECT_GT(held, 0.7L * f.PCC);
    for (Real T : {f.TCC + 1E-3L, f.TCC + 50.0L, 400.0L}) {
      if (T <= f.TCC) continue;
      EXPECT_NEAR(f.PSat(T, 0.0L), c.held ? held : f.PCC, 1E-15L * f.PCC)
          << static_cast<double>(T);
    }
    if (c.unrefined) {
      const Real rho_c = 1.0L / f.VCC;
      EXPECT_NEAR(f.rho_f(f.TCC), rho_c, 1E-15L * rho_c);
      EXPECT_NEAR(f.rho_g(f.TCC), rho_c, 1E-15L * rho_c);
    }
    EXPECT_FALSE(HasError());
  }
}

// n-decane's N6/theta term puts its ancillary at e^33.67 PCC at
// theta = 1e-6, acetone's and nitrous oxide's just above PCC: a pure
// fluid's vapour pressure is held at PCC.
TEST_F(ShortFormFamiliesTest, VapourPressureNeverExceedsTheCriticalPressure) {
  for (std::int32_t no : {102, 107, 128}) {
    auto o = Make(no);
    ASSERT_NE(o, nullptr);
    auto& f = dynamic_cast<GenEOS&>(*o);
    SCOPED_TRACE(f.ID);
    for (Real theta : {2E-6L, 1E-5L}) {
      const Real p = f.PSat((1.0L - theta) * f.TCC, 0.0L);
      EXPECT_LE(p, f.PCC);
      EXPECT_GT(p, 0.999L * f.PCC);
    }
    EXPECT_EQ(f.PSat(f.TCC + 10.0L, 0.0L), f.PCC);
  }
  // n-decane's own sum at theta = 2e-6: N6/theta alone is 16.8.
  n_decane decane;
  EXPECT_EQ(decane.PSat((1.0L - 2E-6L) * decane.TCC, 0.0L), decane.PCC);
}

// R142b's normal boiling point (264.0 K, Lemmon and Span 2006) from the
// sum not divided by Tr; the same sum divided by Tr would give 13 kPa.
TEST_F(ShortFormFamiliesTest, R142bVapourPressureHasNoReciprocalTr) {
  auto o = Make(101);
  ASSERT_NE(o, nullptr);
  auto& f = dynamic_cast<GenEOS&>(*o);
  const Real T = 264.0L;
  const Real p = f.PSat(T, 0.0L);
  EXPECT_NEAR(p, 101.0L, 1.0L);
  const Real over_tr = f.PCC * std::exp(std::log(p / f.PCC) * f.TCC / T);
  EXPECT_NEAR(over_tr, 13.0L, 0.5L);
}

// The vapour record of sulfur dioxide, -0.00394 + 4.4847e-5 T +
// 2.1066e-9 T^2 W/m-K, is 0.0097 at 300 K; at 1 kPa the dense-gas term
// adds less than 0.1 %.
TEST_F(ShortFormFamiliesTest, SulfurDioxideVapourConductivity) {
  auto o = Make(110);
  ASSERT_NE(o, nullptr);
  const Real k = Call(*o, &PropertyObject::Conductivity, {kInT, kInP},
                      {300.0L, 1.0L});
  EXPECT_NEAR(k, 0.0097L, 0.00005L);
  EXPECT_FALSE(HasError());
}

// One implementation, four fluids: a trans-2-butene object at TCC gives
// its own PCC; with the NBP choice each butene's saturated liquid at
// 101.325 kPa has h = 0 and s = 0 by its own equation.
TEST_F(ShortFormFamiliesTest, ButenesComputeWithTheirOwnCoefficients) {
  trans_2_butene t2;
  EXPECT_EQ(t2.PSat(t2.TCC, 0.0L), 4027.3L);
  EXPECT_EQ(t2.PCC, 4027.3L);
  Butene1 b1;
  EXPECT_NE(t2.phi_res(1.2L, 2.0L), b1.phi_res(1.2L, 2.0L));
  for (std::int32_t no : {140, 141, 146, 147}) {
    SCOPED_TRACE(no);
    G().SubstanceTable[no].RefChoice = kNBP;
    auto o = Make(no);
    ASSERT_NE(o, nullptr);
    ASSERT_FALSE(HasError());
    EXPECT_NE(G().SubstanceTable[no].HOffset, 0.0L);
    EXPECT_NEAR(Call(*o, &PropertyObject::Enthalpy, {kInP, kInX},
                     {101.325L, 0.0L}),
                0.0L, 1E-9L);
    EXPECT_NEAR(Call(*o, &PropertyObject::Entropy, {kInP, kInX},
                     {101.325L, 0.0L}),
                0.0L, 1E-9L);
    EXPECT_FALSE(HasError());
  }
}

struct FusionCase {
  std::int32_t substance_no;
  Real per_kg;  // [kJ/kg]; 0: not available (error 215)
};
const FusionCase kFusion[] = {
    {101, 0.0L}, {97, 0.0L}, {98, 0.0L}, {99, 0.0L},
    // H2S: 69.7 kJ/kg, 2375.5154 kJ/kmol with 34.082 kg/kmol.
    {88, 69.7L},
};

TEST_F(ShortFormFamiliesTest, EnthalpyOfFusion) {
  SetPropertyConversion(true);
  for (const FusionCase& c : kFusion) {
    SCOPED_TRACE(c.substance_no);
    ClearError();
    auto o = Make(c.substance_no);
    ASSERT_NE(o, nullptr);
    const Real h = o->enthalpyoffusion();
    if (c.per_kg == 0.0L) {
      EXPECT_TRUE(IsError(kErrPropertyData));
      EXPECT_EQ(ErrorState().MessageArgs[0], "Enthalpy_Fusion");
      continue;
    }
    EXPECT_NEAR(h, c.per_kg, 1E-12L);
    EXPECT_NEAR(o->DELTAH_Fusion, 2375.5154L, 1E-9L);
    EXPECT_FALSE(HasError());
  }
  SetPropertyConversion(false);
}

// H2S has no liquid conductivity of its own (the corresponding-states
// estimate stands in, checked by ChungTransportTest; it was error 215);
// its vapour has one.
TEST_F(ShortFormFamiliesTest, HydrogenSulfideLiquidConductivityIsEstimated) {
  auto o = Make(88);
  ASSERT_NE(o, nullptr);
  EXPECT_GT(Call(*o, &PropertyObject::Conductivity, {kInT, kInP},
                 {300.0L, 100.0L}),
            0.0L);
  EXPECT_FALSE(HasError());
  EXPECT_GT(
      Call(*o, &PropertyObject::Conductivity, {kInT, kInX}, {250.0L, 0.0L}),
      0.0L);
  EXPECT_FALSE(HasError()) << ErrorNumber();
  // Bird, Stewart and Lightfoot's diameter, not water's.
  EXPECT_EQ(dynamic_cast<GenEOS&>(*o).sigmaLJ, 3.623L);
}

// The equations' ranges start above the triple points.
TEST_F(ShortFormFamiliesTest, RangesStartAboveTheTriplePoint) {
  const struct {
    std::int32_t substance_no;
    Real t_min, t_triple;
  } cases[] = {{97, 130.0L, 125.45L}, {98, 175.0L, 171.05L}};
  for (const auto& c : cases) {
    auto o = Make(c.substance_no);
    ASSERT_NE(o, nullptr);
    auto& f = dynamic_cast<GenEOS&>(*o);
    EXPECT_EQ(f.TCorrMin, c.t_min);
    EXPECT_EQ(f.Tf, c.t_triple);
    EXPECT_EQ(f.TSurTenMin, c.t_triple);
  }
}

// Saturation temperatures, enthalpies and isobaric heat capacities of
// acetone, isobutene and R245fa against tools/short-form-fluid-references.py
// (the outside files' equations in 30 digits): the values tests/cli's
// document prints.
TEST_F(ShortFormFamiliesTest, PropertyCallsMatchTheOutsideEquations) {
  const struct {
    const char* name;
    std::int32_t substance_no;
  } fluids[] = {{"Acetone", 107}, {"Isobutene", 141}, {"R245fa", 98}};
  int rows = 0;
  for (const auto& f :
       fluid_checks::CsvRows("ShortFormFamiliesCalls.csv", "fluid,")) {
    ASSERT_EQ(f.size(), 5u);
    std::int32_t no = 0;
    for (const auto& c : fluids)
      if (f[0] == c.name) no = c.substance_no;
    ASSERT_NE(no, 0) << f[0];
    auto o = Make(no);
    ASSERT_NE(o, nullptr);
    SCOPED_TRACE(f[0] + " " + f[1] + " " + f[2] + " " + f[3]);
    const Real P = fluid_checks::Number(f[3]);
    const Real expected = fluid_checks::Number(f[4]);
    Real got = 0.0L;
    if (f[1] == "T_sat") {
      got = Call(*o, &PropertyObject::T_sat, {kInP}, {P});
    } else {
      const Real T = fluid_checks::Number(f[2]);
      got = Call(*o,
                 f[1] == "h" ? &PropertyObject::Enthalpy
                             : &PropertyObject::SpecHeat,
                 {kInT, kInP}, {T, P});
    }
    EXPECT_NEAR(got, expected, 1E-6L * (1.0L + std::fabs(expected)));
    EXPECT_FALSE(HasError());
    ++rows;
  }
  EXPECT_EQ(rows, 24);
}

}  // namespace
}  // namespace kyv

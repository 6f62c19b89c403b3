// FluidChecksTest.cpp - the checks every Helmholtz fluid class passes:
// its exact Helmholtz derivatives against Richardson differences, its
// equation against the check states of the outside fluid files
// (tests/properties/helmholtz/fluids/data), its saturation ancillaries
// against the phase equilibrium of its own equation, and its ideal-gas
// heat capacity against the NASA Glenn polynomials.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "FluidChecks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv {
namespace KYV_TEST_UID {

using fluid_checks::StateRow;

struct FluidCase {
  const char* name;  // the fluid's rows in the data files
  std::int32_t substance_no;
  // The ancillaries' accuracy at the lowest temperature of the equation:
  // vapour pressure, liquid and vapour density (relative).
  Real psat_tol;
  Real rho_f_tol;
  Real rho_g_tol;
  // The vapour-pressure ancillary against the equation's own equilibrium
  // at 0.6 and 0.8 TCC.
  Real psat_eq_tol;
  // The temperatures [K] where the ideal-gas part holds cp0 within 1 % of
  // NASA Glenn (0: the equation's range; cp0_t_low < 0: NASA Glenn has no
  // such species).
  Real cp0_t_low;
  Real cp0_t_high;
  // phir against the outside file's terms at the points of
  // HelmholtzResidualPoints.csv (absolute, 1 added to |phir|).
  Real phir_tol = 1E-12L;
  // The check states: h and s differences, and Z (relative).
  Real hs_tol = 5E-5L;
  Real z_tol = 5E-5L;
  // The outside files hold the fluid's own equation with its check states
  // (else its family test compares it with another equation).
  bool has_check_states = true;
  // The liquid-density ancillary against the equation's own phase
  // equilibrium (0: the common tolerances).
  Real rho_f_eq_tol = 0.0L;  // The file's saturated check states are its own terms' (else only its
  // single-phase state is compared).
  bool file_saturation = true;
};

// NASA Glenn has no species of the blends' components, nor of the
// halocarbons and hydrofluoro-olefins.
constexpr Real kNoOutsideCp0 = -1.0L;

// n-octane's vapour-pressure ancillary is 30 % low at the triple point and
// about 0.55 % high from 0.6 TCC up (it was fitted to a critical pressure
// near 2485 kPa, not PCC = 2497 kPa). Ammonia's ideal-gas part (the
// published one, as the outside file has it) leaves NASA Glenn's cp0 by
// more than 1 % below 215 K and above 545 K (3.4 % at 700 K). The
// vapour-pressure ancillaries of R134a and R32 are 1.8 % and 2.1 % off at
// the lowest temperature; R124's is 81 % low at 120 K, 30 % at 150 K and
// still 1.6 % high at 0.6 TCC (its vapour density refined to it follows).
const FluidCase kFluids[] = {
    {"ammonia", 50, 0.002L, 0.002L, 0.002L, 0.005L, 215.0L, 545.0L},
    {"n_heptane", 84, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"n_octane", 81, 0.35L, 0.002L, 0.005L, 0.006L, 0.0L, 0.0L},
    {"R134a", 47, 0.02L, 0.002L, 0.02L, 0.005L, -1.0L, 0.0L},
    {"R32", 37, 0.025L, 0.002L, 0.025L, 0.005L, 0.0L, 0.0L},
    {"R124", 86, 0.82L, 0.002L, 0.82L, 0.02L, -1.0L, 0.0L},
    {"Nitrogen", 28, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"Argon", 59, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"Oxygen", 31, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"Air_ha", 74, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"R410A", 142, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R407C", 143, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R404A", 144, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R507A", 145, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"carbon_dioxide", 29, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"methane", 51, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"ethane", 48, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    // R113's ideal part has the second Planck-Einstein temperature
    // 3.29688641 where the outside file has 3.29788641: s differences
    // 1.2e-4 apart. Its vapour-pressure ancillary is 0.7 % high at the
    // triple point.
    {"R113", 157, 0.008L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L, 1E-12L,
     1.5E-4L},
    // The file's RC318 has its own conversion of the published equation:
    // n differ in the tenth digit, the exponential's 0.99943992 is
    // rounded to 0.99944 (the liquid's Z, a small difference, is 0.6 %
    // off), and its cp0 is per kmol with 200.0312 kg/kmol where ours has
    // 200.04 (h and s differences 1.2e-4 apart).
    {"RC318", 62, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L, 1E-6L,
     1.5E-4L, 0.01L},
    // The ancillaries at the lowest temperature: R236ea's vapour pressure
    // 0.3 % high, R365mfc's vapour density 0.2 %, R1234yf's (unrefined)
    // 0.8 % high, R1234ze(Z)'s vapour pressure 2.9 % high at 273 K and
    // its vapour density 0.5 %.
    {"R236ea", 153, 0.003L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R236fa", 150, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R365mfc", 154, 0.002L, 0.002L, 0.003L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R1234yf", 129, 0.002L, 0.002L, 0.008L, 0.008L, kNoOutsideCp0, 0.0L},
    {"R1234ze_Z", 160, 0.03L, 0.002L, 0.006L, 0.03L, kNoOutsideCp0, 0.0L},
    // The ancillaries of neon, fluorine and the hydrogens were fitted
    // apart from their equations: neon's vapour pressure is 0.6 % low at
    // the triple point and its vapour density 0.9 % (1.4 % at 0.6 TCC);
    // fluorine's vapour pressure 1.1 % high at the triple point, its
    // unrefined vapour density 33 % high there and 4 % off at 0.6 TCC;
    // hydrogen's vapour density 1.3 % low at the triple point,
    // parahydrogen's 44 % high there and 1.1 % low at 0.6 TCC. Fluorine's
    // file rounds the 1.0383171848^2 of its exponentials to 1.078102576:
    // phir 3e-10 apart, and the saturated liquid's small Z 0.3 %.
    {"NEON", 55, 0.007L, 0.002L, 0.01L, 0.015L, 0.0L, 0.0L},
    {"XENON", 75, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"KRYPTON", 87, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"Fluorine", 90, 0.011L, 0.002L, 0.33L, 0.04L, 0.0L, 0.0L, 1E-9L, 5E-5L,
     0.005L},
    {"Hydrogen", 65, 0.002L, 0.002L, 0.014L, 0.005L, 0.0L, 0.0L},
    {"ParaHydrogen", 104, 0.002L, 0.002L, 0.44L, 0.011L, kNoOutsideCp0, 0.0L},
    {"OrthoHydrogen", 166, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0,
     0.0L},
    // SF6, n-hexane, the cyclic and small molecules and the siloxanes.
    // Their ancillaries against their equations: SF6's vapour pressure
    // 1.5 % and vapour density 1.6 % high at its triple point; hexane's
    // 73 % and 51 % low at 177.83 K (below its range, which starts at
    // 222.04 K) and 4 % at 0.8 TCC (fitted to a critical point of 507.85 K
    // and 3058 kPa, not the equation's); ethanol's vapour pressure 12 times
    // the equation's at its triple point (vapour density 70 % high), 1 %
    // at 0.6 TCC; n-undecane's vapour density 0.4 %, R143a's vapour
    // pressure and density 0.3 % at the triple point; R116's 1 % at its
    // triple point; MM's vapour pressure 67 % high at 273 K and 2.9 % at
    // 0.6 TCC; D5's 6 % and 7 % at 300 K, 3.9 % at 0.6 TCC and 4.7 % at
    // 0.95 TCC (fitted with 619.15 K and 1160 kPa); MDM's 27 %
    // and 3.1 times at 187.2 K; MD4M's 21 times at 300 K, 61 % at 0.6 TCC
    // and 6.3 % at 0.8 TCC. The hexane ideal part's cp0 polynomial and
    // MDM's (for their files' hyperbolic forms) move h and s differences
    // by up to 0.6 % and 0.8 %. Carbon
    // monoxide's cp0 polynomial holds NASA Glenn's within 1 % up to 400 K
    // only (11 % low at 1000 K), cyclopentane's from 230 K, cyclohexane's
    // is 1.3 % above it from 320 to 460 K.
    {"SF6", 83, 0.002L, 0.002L, 0.002L, 0.017L, 0.0L, 0.0L, 1E-12L, 5E-5L,
     5E-5L, false},
    {"Hexane", 68, 0.73L, 0.002L, 0.52L, 0.04L, 0.0L, 0.0L, 1E-12L, 0.007L},
    {"Cyclopentane", 151, 0.002L, 0.002L, 0.002L, 0.005L, 230.0L, 0.0L,
     1E-12L, 5E-5L, 5E-5L, false},
    {"Cyclohexane", 78, 0.002L, 0.002L, 0.002L, 0.005L, 480.0L, 0.0L},
    {"Deuterium", 79, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"Ethanol", 80, 12.5L, 0.002L, 0.71L, 0.011L, 0.0L, 0.0L},
    {"n_undecane", 152, 0.002L, 0.002L, 0.004L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R143a", 82, 0.003L, 0.002L, 0.003L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R116", 85, 0.002L, 0.002L, 0.002L, 0.011L, 0.0L, 0.0L, 1E-12L, 5E-5L,
     5E-5L, false},
    {"CarbonMonoxide", 67, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 400.0L,
     1E-12L, 5E-5L, 5E-5L, false},
    {"MM", 105, 0.67L, 0.002L, 0.002L, 0.03L, kNoOutsideCp0, 0.0L},
    {"D4", 106, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"D5", 149, 0.06L, 0.002L, 0.073L, 0.048L, kNoOutsideCp0, 0.0L},
    {"MDM", 127, 0.28L, 0.002L, 3.1L, 0.005L, kNoOutsideCp0, 0.0L, 1E-12L,
     0.008L},
    {"MD4M", 148, 21.0L, 0.002L, 1.0L, 0.62L, kNoOutsideCp0, 0.0L},
    // The short forms and their neighbours. Their ancillaries at the
    // lowest temperature, against the outside files' saturation: 3 to 7 %
    // off for the vapour pressures of the n-alkanes, the polar fluids,
    // R142b, R218, R245fa and R41 (their vapour densities, refined to them,
    // follow); isohexane's vapour density 53 % and carbonyl sulfide's 64 %
    // (unrefined, near 1e-9 kg/m3); the butenes' vapour pressures, fitted
    // from the normal boiling point up, 78 times the equation's at
    // 1-butene's 87.8 K, 2.2 times isobutene's, and their vapour densities
    // up to 94 % off, trans-2-butene's liquid 10 %. Against their own
    // equations at 0.6 to 0.95 TCC: the butenes' vapour densities up to
    // 8.5 % (cis-2-butene), their liquid densities 0.8 %, acetone's vapour
    // density 2.2 %, hydrogen chloride's 1.3 % and its liquid 0.6 %. NASA
    // Glenn's cp0 is 1.5 % above acetone's at 200 K, 1.3 % below
    // isobutene's above 330 K and cis-2-butene's below 265 K. Diethyl
    // ether's file rounds n to nine digits: its liquid's small Z 6e-5 off.
    {"neopentane", 137, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"isohexane", 138, 0.035L, 0.004L, 0.53L, 0.005L, kNoOutsideCp0, 0.0L},
    {"carbonylSulfide", 139, 0.005L, 0.002L, 0.65L, 0.012L, 0.0L, 0.0L},
    {"n_nonane", 100, 0.04L, 0.002L, 0.04L, 0.005L, kNoOutsideCp0, 0.0L},
    {"n_decane", 102, 0.035L, 0.002L, 0.035L, 0.005L, kNoOutsideCp0, 0.0L},
    {"Acetone", 107, 0.05L, 0.002L, 0.05L, 0.025L, 250.0L, 0.0L},
    {"NitrousOxide", 128, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"SulfurDioxide", 110, 0.006L, 0.002L, 0.006L, 0.005L, 0.0L, 0.0L},
    {"Butene1", 140, 78.0L, 0.008L, 0.42L, 0.02L, 0.0L, 0.0L},
    {"Isobutene", 141, 1.2L, 0.002L, 0.7L, 0.025L, 0.0L, 300.0L, 1E-12L,
     5E-5L, 5E-5L, true, 0.008L},
    {"cis_2_butene", 146, 0.39L, 0.003L, 0.95L, 0.085L, 280.0L, 0.0L, 1E-12L,
     5E-5L, 5E-5L, true, 0.006L},
    {"trans_2_butene", 147, 0.06L, 0.11L, 0.69L, 0.065L, 0.0L, 0.0L},
    {"R142b", 101, 0.075L, 0.002L, 0.075L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R218", 97, 0.05L, 0.002L, 0.05L, 0.005L, kNoOutsideCp0, 0.0L},
    {"R245fa", 98, 0.045L, 0.002L, 0.045L, 0.005L, kNoOutsideCp0, 0.0L},
    {"DiethylEther", 163, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0,
     0.0L, 1E-12L, 5E-5L, 1E-4L},
    {"R40", 162, 0.003L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"R41", 99, 0.011L, 0.002L, 0.011L, 0.005L, 0.0L, 0.0L},
    {"HydrogenChloride", 164, 0.002L, 0.002L, 0.002L, 0.013L, 0.0L, 0.0L,
     1E-12L, 5E-5L, 5E-5L, /*has_check_states=*/false, 0.007L},
    {"H2S", 88, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L, 1E-12L, 5E-5L,
     5E-5L, /*has_check_states=*/false},
    // The ancillaries of the aromatics, n-dodecane and the xylenes at
    // their triple points: toluene's vapour pressure 5 % low and its vapour
    // density 5.3 %, methanol's both 3.9 % low, n-dodecane's vapour density
    // 7 % high, o-xylene's 0.4 % low, p-xylene's 0.3 % high; ethylbenzene's
    // vapour pressure 5 % high, its liquid density 8 % low and its vapour
    // density 5.5 times too high at 178 K; m-xylene's vapour pressure 2.2
    // times too high. Against their equations' phase equilibrium from 0.6
    // TCC up: toluene's vapour density 1.2 % off, methanol's vapour
    // pressure and density 3.4 %, n-dodecane's 2.9 %, m-xylene's vapour
    // pressure 2.9 %. n-pentane is checked in LightHydrocarbonsTest.
    {"benzene", 125, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L},
    {"toluene", 91, 0.055L, 0.002L, 0.06L, 0.013L, 0.0L, 0.0L},
    {"methanol", 64, 0.045L, 0.002L, 0.045L, 0.036L, 0.0L, 0.0L},
    {"n_dodecane", 89, 0.008L, 0.002L, 0.075L, 0.03L, kNoOutsideCp0, 0.0L},
    {"o_xylene", 131, 0.003L, 0.002L, 0.005L, 0.005L, kNoOutsideCp0, 0.0L},
    {"p_xylene", 133, 0.002L, 0.002L, 0.004L, 0.005L, kNoOutsideCp0, 0.0L},
    {"ethylbenzene", 132, 0.055L, 0.09L, 5.6L, 0.005L, 0.0L, 0.0L},
    {"m_xylene", 134, 1.25L, 0.002L, 0.005L, 0.03L, kNoOutsideCp0, 0.0L},
    // R143m, the ethers' neighbours and SES36, and heavy water (whose
    // formulation no outside file holds: HeavyWaterTest checks it).
    // Dimethyl ether's PCC is 5366.8 kPa where its equation's critical
    // pressure is 5336.8 kPa: its vapour pressure is 0.56 % high
    // throughout, 0.9 % at the triple point. Dimethyl carbonate's
    // ancillaries are 1.1 % (vapour pressure) and 1.4 % (vapour density)
    // off at the triple point, R161's
    // 1.7 % and 1.6 %. SES36's saturated check states are not its file's
    // own terms' (h of the liquid at 200 K 28 kJ/kg apart, the pressures
    // equal): it is compared at its single-phase state, and by h and s
    // differences in EthersAndSinglesTest. Its ancillaries are not its
    // equation's phase equilibrium: the vapour pressure 68 % above it at
    // 0.6 TCC and 11 % at 0.8 TCC (the vapour density with it), the liquid
    // density 4 % low at 200 K (a ratio of 538 kg/m3) and 2.2 % off at
    // 0.95 TCC.
    {"R143m", 130, 0.002L, 0.002L, 0.002L, 0.005L, kNoOutsideCp0, 0.0L},
    {"DimethylEther", 126, 0.01L, 0.002L, 0.002L, 0.007L, 0.0L, 0.0L},
    {"dimethylcarbonate", 135, 0.012L, 0.004L, 0.014L, 0.005L, kNoOutsideCp0,
     0.0L},
    {"R161", 136, 0.018L, 0.002L, 0.017L, 0.005L, kNoOutsideCp0, 0.0L},
    {"SES36", 156, 0.002L, 0.04L, 0.008L, 0.7L, kNoOutsideCp0, 0.0L, 1E-12L,
     5E-5L, 5E-5L, true, 0.025L, /*file_saturation=*/false},
    {"DeuteriumOxide", 161, 0.002L, 0.002L, 0.002L, 0.005L, 0.0L, 0.0L, 1E-12L,
     5E-5L, 5E-5L, /*has_check_states=*/false},
};

void PrintTo(const FluidCase& c, std::ostream* os) { *os << c.name; }

// Single-phase states: 5e-5 relative.
constexpr Real kStateTol = 5E-5L;
constexpr Real kZFloor = 1E-6L;
// Ancillaries against the equation's own phase equilibrium at 0.6 (or the
// lowest temperature of the equation), 0.8 and 0.95 TCC.
constexpr Real kSaturationTol[] = {0.005L, 0.005L, 0.02L};
constexpr Real kSaturationTr[] = {0.6L, 0.8L, 0.95L};
// Ideal-gas heat capacity against NASA Glenn.
constexpr Real kCp0Tol = 0.01L;

class FluidChecks : public PropertyTest,
                    public ::testing::WithParamInterface<FluidCase> {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    object_ = CreatePropertyObject(GetParam().substance_no);
    ASSERT_NE(object_, nullptr);
    fluid_ = dynamic_cast<GenEOS*>(object_.get());
    ASSERT_NE(fluid_, nullptr);
    ASSERT_FALSE(HasError());
  }

  // tau and delta of a state of the file, at the file's reducing point
  // (R134a's TCC is 374.1799 K, its equation's reducing temperature
  // 374.18 K).
  Real TauOf(const StateRow& r) const {
    return fluid_checks::StateOf(GetParam().name, "reducing").T / r.T;
  }
  Real DeltaOf(const StateRow& r) const {
    return r.rho / fluid_checks::StateOf(GetParam().name, "reducing").rho;
  }

  // p / (rho R T), h / (R T) and s / R of the equation at (tau, delta).
  Real Z(Real tau, Real delta) const {
    return 1.0L + delta * fluid_->dPhi_res_delta(tau, delta);
  }
  Real ReducedH(Real tau, Real delta) const {
    return 1.0L +
           tau * (fluid_->dPhi_id_tau(tau, delta) +
                  fluid_->dPhi_res_tau(tau, delta)) +
           delta * fluid_->dPhi_res_delta(tau, delta);
  }
  Real ReducedS(Real tau, Real delta) const {
    return tau * (fluid_->dPhi_id_tau(tau, delta) +
                  fluid_->dPhi_res_tau(tau, delta)) -
           fluid_->Phi_id(tau, delta) - fluid_->phi_res(tau, delta);
  }

  std::unique_ptr<PropertyObject> object_;
  GenEOS* fluid_ = nullptr;
};

::testing::AssertionResult Near(Real actual, Real expected, Real tol) {
  if (std::fabs(actual - expected) <= tol * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << static_cast<double>(actual) << " vs "
         << static_cast<double>(expected) << ", relative "
         << static_cast<double>((actual - expected) / expected);
}

TEST_P(FluidChecks, ExactDerivativesAgreeWithRichardsonDifferences) {
  GenEOS& f = *fluid_;
  const Real tau_max = f.TCC / f.TCorrMin;
  for (Real tau : {0.6L, 1.0L, 1.3L, tau_max}) {
    for (Real delta : {0.01L, 0.5L, 1.0L, 2.0L, 3.2L}) {
      // Carbon dioxide's non-analytic terms have a cusp at the critical
      // point itself, across which differences mean nothing (its own test
      // approaches the point instead).
      if (tau == 1.0L && delta == 1.0L &&
          std::string(GetParam().name) == "carbon_dioxide")
        continue;
      SCOPED_TRACE(::testing::Message() << "tau " << static_cast<double>(tau)
                                        << " delta "
                                        << static_cast<double>(delta));
      fluid_checks::ExpectExactDerivatives(f, tau, delta);
    }
  }
}

// The file's equation in reduced form at its own reducing density: the
// terms, not our rounding of the constants.
TEST_P(FluidChecks, EquationReproducesTheCheckStates) {
  if (!GetParam().has_check_states) GTEST_SKIP() << "another equation";
  const std::string name = GetParam().name;
  const bool saturation = GetParam().file_saturation;
  for (const char* state : {"hs_anchor", "sat_min_liquid", "sat_min_vapor"}) {
    if (!saturation && std::string(state) != "hs_anchor") continue;
    SCOPED_TRACE(state);
    const StateRow r = fluid_checks::StateOf(name, state);
    // A saturated liquid's Z is near 0, what is left of a cancellation:
    // compared to kZFloor there.
    const Real z = r.p / (r.rho * r.R * r.T);
    EXPECT_LE(std::fabs(Z(TauOf(r), DeltaOf(r)) - z),
              GetParam().z_tol * std::max(std::fabs(z), kZFloor))
        << static_cast<double>(Z(TauOf(r), DeltaOf(r))) << " vs "
        << static_cast<double>(z);
  }
  // h and s as differences, in units of the gas constant.
  const std::pair<const char*, const char*> pairs[] = {
      {"hs_anchor", "sat_min_vapor"}, {"sat_min_vapor", "sat_min_liquid"}};
  for (const auto& [a, b] : pairs) {
    if (!saturation) break;  // EthersAndSinglesTest checks h and s
    SCOPED_TRACE(a);
    const StateRow r1 = fluid_checks::StateOf(name, a);
    const StateRow r2 = fluid_checks::StateOf(name, b);
    const Real dh = r1.T * ReducedH(TauOf(r1), DeltaOf(r1)) -
                    r2.T * ReducedH(TauOf(r2), DeltaOf(r2));
    const Real ds = ReducedS(TauOf(r1), DeltaOf(r1)) -
                    ReducedS(TauOf(r2), DeltaOf(r2));
    EXPECT_TRUE(Near(dh, (r1.h - r2.h) / r1.R, GetParam().hs_tol));
    EXPECT_TRUE(Near(ds, (r1.s - r2.s) / r1.R, GetParam().hs_tol));
  }
}

// Through the engine with the fluid's own constants: property calls at T
// and v of the check state, at the file's reduced density (n-octane's
// reducing density differs from the file's by 0.1 %, air's molar mass by
// 0.02 %, so the pressure is the file's compressibility factor at our
// density); h and s as the reduced equation gives them with the fluid's
// gas constant, taken from a state at ten times the volume so that a
// reference offset (R134a's) drops out.
TEST_P(FluidChecks, EngineSolvesTheCheckState) {
  if (!GetParam().has_check_states) GTEST_SKIP() << "another equation";
  const StateRow a = fluid_checks::StateOf(GetParam().name, "hs_anchor");
  const Real tau = fluid_->TCC / a.T;
  const Real delta = DeltaOf(a);
  const Real v = fluid_->VCC / delta;
  const Real R = fluid_->R / fluid_->MW;
  PropertyObject& o = *object_;
  // The file's compressibility factor at our density and gas constant.
  const Real Z = a.p / (a.rho * a.R * a.T);
  EXPECT_TRUE(Near(Call(o, &PropertyObject::Pressure, {kInT, kInV}, {a.T, v}),
                   Z * R * a.T / v, std::max(kStateTol, GetParam().z_tol)));
  const auto h = [&](Real vol) {
    return Call(o, &PropertyObject::Enthalpy, {kInT, kInV}, {a.T, vol});
  };
  const auto s = [&](Real vol) {
    return Call(o, &PropertyObject::Entropy, {kInT, kInV}, {a.T, vol});
  };
  const Real dh = R * a.T * (ReducedH(tau, delta) - ReducedH(tau, delta / 10));
  const Real ds = R * (ReducedS(tau, delta) - ReducedS(tau, delta / 10));
  EXPECT_TRUE(Near(h(v) - h(10.0L * v), dh, 1E-12L));
  EXPECT_TRUE(Near(s(v) - s(10.0L * v), ds, 1E-12L));
  EXPECT_FALSE(HasError());
}

// At the critical point itself the saturated ends meet: the state is the
// single-phase one, not 0/0.
TEST_P(FluidChecks, EngineSolvesTheCriticalPoint) {
  const Real T = fluid_->TCC;
  const Real v = 1.0L / fluid_->rho_f(T);
  const Real h = Call(*object_, &PropertyObject::Enthalpy, {kInT, kInV},
                      {T, v});
  const Real P = Call(*object_, &PropertyObject::Pressure, {kInT, kInV},
                      {T, v});
  EXPECT_TRUE(std::isfinite(h));
  EXPECT_NEAR(P, fluid_->PCC, 0.01L * fluid_->PCC);
  EXPECT_FALSE(HasError());
}

// The outside file's saturation at the lowest temperature of the equation,
// from its own phase equilibrium, against our ancillaries.
TEST_P(FluidChecks, AncillariesMatchTheLowestSaturationState) {
  const FluidCase& c = GetParam();
  if (!c.has_check_states) GTEST_SKIP() << "another equation";
  const StateRow l = fluid_checks::StateOf(c.name, "sat_min_liquid");
  const StateRow v = fluid_checks::StateOf(c.name, "sat_min_vapor");
  const Real rho_scale =
      1.0L / (fluid_->VCC *
              fluid_checks::StateOf(c.name, "reducing").rho);  // ours/theirs
  EXPECT_TRUE(Near(fluid_->PSat(l.T, 0.0L), l.p, c.psat_tol));
  EXPECT_TRUE(Near(fluid_->rho_f(l.T), l.rho * rho_scale, c.rho_f_tol));
  EXPECT_TRUE(Near(fluid_->rho_g(v.T), v.rho * rho_scale, c.rho_g_tol));
}

// A blend's saturated liquid and vapour are not in equilibrium with each
// other (their compositions differ); see BlendAncillariesMatchTheEquation.
TEST_P(FluidChecks, AncillariesMatchTheEquationsPhaseEquilibrium) {
  GenEOS& f = *fluid_;
  if (f.isBlend) GTEST_SKIP();
  for (std::size_t i = 0; i < std::size(kSaturationTr); ++i) {
    const Real T = std::max(kSaturationTr[i] * f.TCC, f.TCorrMin);
    SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(T));
    const Real rho_f = f.rho_f(T);
    const Real rho_g = f.rho_g(T);
    const fluid_checks::Equilibrium eq =
        fluid_checks::SolveEquilibrium(f, T, rho_f, rho_g);
    ASSERT_TRUE(eq.converged);
    ASSERT_GT(eq.rho_l, 1.5L * eq.rho_v);  // not the trivial solution
    EXPECT_TRUE(Near(f.PSat(T, 0.0L), eq.p,
                     std::max(kSaturationTol[i], GetParam().psat_eq_tol)));
    EXPECT_TRUE(Near(rho_f, eq.rho_l,
                     std::max(kSaturationTol[i], GetParam().rho_f_eq_tol)));
    // The vapour density is refined to the ancillary's pressure.
    EXPECT_TRUE(Near(rho_g, eq.rho_v,
                     std::max(kSaturationTol[i], GetParam().psat_eq_tol)));
  }
}

// A blend's ancillaries against its own equation: the dew pressure at the
// ancillary vapour density, the liquid density at the bubble pressure.
TEST_P(FluidChecks, BlendAncillariesMatchTheEquation) {
  GenEOS& f = *fluid_;
  if (!f.isBlend) GTEST_SKIP();
  for (std::size_t i = 0; i < std::size(kSaturationTr); ++i) {
    const Real T = std::max(kSaturationTr[i] * f.TCC, f.TCorrMin);
    SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(T));
    const Real tau = f.TCC / T;
    const auto pressure = [&](Real rho) {
      const Real delta = rho * f.VCC;
      return rho * f.R / f.MW * T * (1.0L + delta * f.dPhi_res_delta(tau, delta));
    };
    EXPECT_TRUE(Near(pressure(f.rho_g(T)), f.PDew(T), kSaturationTol[i]));
    // Newton on the liquid branch from the ancillary density.
    Real rho = f.rho_f(T);
    for (int k = 0; k < 50; ++k) {
      const Real delta = rho * f.VCC;
      const Real dp_drho =
          f.R / f.MW * T *
          (1.0L + 2.0L * delta * f.dPhi_res_delta(tau, delta) +
           delta * delta * f.dPhi_res_delta_delta(tau, delta));
      rho -= (pressure(rho) - f.PBub(T)) / dp_drho;
    }
    EXPECT_TRUE(Near(f.rho_f(T), rho, kSaturationTol[i]));
  }
}

TEST_P(FluidChecks, IdealGasHeatCapacityMatchesNasaGlenn) {
  const FluidCase& c = GetParam();
  if (c.cp0_t_low < 0.0L) GTEST_SKIP() << "no NASA Glenn species";
  GenEOS& f = *fluid_;
  const fluid_checks::NasaCp nasa = fluid_checks::NasaCpOf(GetParam().name);
  const Real t_low =
      std::max({nasa.t_low, f.TCorrMin, c.cp0_t_low});
  const Real t_high = std::min(
      {nasa.t_high, f.TCorrMax, c.cp0_t_high > 0.0L ? c.cp0_t_high : f.TCorrMax});
  for (int k = 0; k <= 10; ++k) {
    const Real T = t_low + (t_high - t_low) * k / 10.0L;
    const Real tau = f.TCC / T;
    const Real cp0 = 1.0L - tau * tau * f.dPhi_id_tau_tau(tau, 1.0L);
    EXPECT_TRUE(Near(cp0, nasa.At(T), kCp0Tol))
        << "T " << static_cast<double>(T);
  }
}

// The newer fluids' residual parts where their check states don't reach:
// at the centres of their Gaussian terms (one of R236ea's coefficients is
// a thousand times smaller than its neighbours) and a few other points.
TEST_P(FluidChecks, ResidualPartMatchesTheOutsideTerms) {
  const FluidCase& c = GetParam();
  for (const auto& f :
       fluid_checks::CsvRowsOfAll("ResidualPoints.csv", "fluid,")) {
    if (f.size() != 4 || f[0] != c.name) continue;
    const Real tau = fluid_checks::Number(f[1]);
    const Real delta = fluid_checks::Number(f[2]);
    const Real expected = fluid_checks::Number(f[3]);
    EXPECT_NEAR(fluid_->phi_res(tau, delta), expected,
                c.phir_tol * (1.0L + std::fabs(expected)))
        << "tau " << f[1] << " delta " << f[2];
  }
}

INSTANTIATE_TEST_SUITE_P(
    HelmholtzFluids, FluidChecks, ::testing::ValuesIn(kFluids),
    [](const ::testing::TestParamInfo<FluidCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace kyv

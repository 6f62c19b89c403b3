// GenEOSTest.cpp - the Helmholtz engine's base class: the numerical
// defaults of the Helmholtz operations against water's analytic
// derivatives, the missing constants, the default saturation temperature,
// the density refinement and the range check.
#include "properties/helmholtz/GenEOS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HelmholtzTestFixture.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {
namespace KYV_TEST_UID {

// Water's equation through the two functions only: every derivative is
// the engine's default.
class DifferencedWater : public GenEOS {
 public:
  Real Phi_id(Real tau, Real delta) override {
    return AIDEAL(HelmholtzWanted{.LPHI = true}, tau, delta).PHI;
  }
  Real phi_res(Real tau, Real delta) override {
    return ARESID(HelmholtzWanted{.LPHI = true}, tau, delta).PHI;
  }
};

// phir_delta = tau delta^2 supplied as a first derivative of its own (the
// function itself is left at its default): the defaults of the second
// derivatives must difference that slot, giving 2 tau delta and delta^2.
class OwnFirstDerivative : public GenEOS {
 public:
  Real dPhi_res_delta(Real tau, Real delta) override {
    return tau * delta * delta;
  }
};

struct DerivativeCase {
  const char* name;
  Real T;         // [K]
  Real rho;       // [kg/m3]
  Real tol;       // relative, steps of 1e-4
  Real wide_tol;  // relative, dPhi_res_tau's step of 1e-3
};

// A central difference with relative step h has truncation error about
// f''' (h x)^2 / 6: some 1e-8 of these derivatives with h = 1e-4, and 100
// times more with the wide step. Near the critical point the non-analytic
// terms vary on a tau scale of 1/sqrt(2 D) = 0.025, so a step of 1e-4 in
// tau leaves (1e-4 / 0.025)^2 / 6 = 3e-6 of their size, and the wide
// step 3e-4.
constexpr Real kDifferenceTol = 1E-7L;
constexpr Real kWideDifferenceTol = 1E-5L;
constexpr Real kCriticalDifferenceTol = 1E-5L;
constexpr Real kCriticalWideDifferenceTol = 1E-3L;

// Liquid, vapour, near-critical, dense supercritical and compressed states
// of IAPWS R6-95(2018), Table 7.
const DerivativeCase kDerivativeCases[] = {
    {"liquid 300 K", 300.0L, 996.556L, kDifferenceTol, kWideDifferenceTol},
    {"vapour 500 K", 500.0L, 4.532L, kDifferenceTol, kWideDifferenceTol},
    {"near-critical 647 K", 647.0L, 358.0L, kCriticalDifferenceTol,
     kCriticalWideDifferenceTol},
    {"supercritical 900 K", 900.0L, 52.615L, kDifferenceTol,
     kWideDifferenceTol},
    {"compressed 500 K", 500.0L, 1084.564L, kDifferenceTol, kWideDifferenceTol},
};

// |numeric - analytic| within tol of the larger of |analytic| and the
// term's own scale, so a derivative that happens to be near 0 is not
// judged by its own smallness.
::testing::AssertionResult NearDerivative(Real numeric, Real analytic,
                                          Real scale, Real tol) {
  const Real error = std::fabs(numeric - analytic);
  const Real bound = tol * std::fmax(std::fabs(analytic), scale);
  if (error <= bound) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "numeric " << static_cast<double>(numeric) << " analytic "
         << static_cast<double>(analytic) << " error "
         << static_cast<double>(error) << " > " << static_cast<double>(bound);
}

TEST(GenEOS, DefaultDerivativesMatchWatersAnalyticOnes) {
  DifferencedWater fluid;
  const HelmholtzWanted all{true, true, true, true, true, true};
  for (const DerivativeCase& c : kDerivativeCases) {
    SCOPED_TRACE(c.name);
    const Real tau = 647.096L / c.T;
    const Real delta = c.rho / 322.0L;
    const HelmholtzParts ideal = AIDEAL(all, tau, delta);
    const HelmholtzParts res = ARESID(all, tau, delta);
    const Real scale = std::fabs(res.PHI) + 1.0L;
    EXPECT_TRUE(NearDerivative(fluid.dPhi_id_tau(tau, delta), ideal.PHIT, scale,
                               kDifferenceTol));
    EXPECT_TRUE(NearDerivative(fluid.dPhi_id_tau_tau(tau, delta), ideal.PHITT,
                               scale, kDifferenceTol));
    EXPECT_TRUE(NearDerivative(fluid.dPhi_res_delta(tau, delta), res.PHID,
                               scale, c.tol));
    EXPECT_TRUE(NearDerivative(fluid.dPhi_res_delta_delta(tau, delta),
                               res.PHIDD, scale, c.tol));
    EXPECT_TRUE(NearDerivative(fluid.dPhi_res_delta_tau(tau, delta), res.PHIDT,
                               scale, c.tol));
    EXPECT_TRUE(NearDerivative(fluid.dPhi_res_tau(tau, delta), res.PHIT, scale,
                               c.wide_tol));
  }
}

TEST(GenEOS, SecondDerivativesDifferenceTheFirstDerivativeSlot) {
  OwnFirstDerivative fluid;
  const Real tau = 1.3L;
  const Real delta = 2.1L;
  // Central differences are exact for a quadratic: 2 tau delta.
  EXPECT_NEAR(fluid.dPhi_res_delta_delta(tau, delta), 2.0L * tau * delta,
              1E-12L);
  EXPECT_NEAR(fluid.dPhi_res_delta_tau(tau, delta), delta * delta, 1E-12L);
  // The function itself is still missing.
  EXPECT_EQ(fluid.phi_res(tau, delta), kNotSupplied);
}

TEST(GenEOS, TauTauDefaultDifferencesTheWideTauDerivative) {
  DifferencedWater fluid;
  const Real tau = 647.096L / 500.0L;
  const Real delta = 838.025L / 322.0L;
  const HelmholtzParts res =
      ARESID(HelmholtzWanted{.LPHITT = true}, tau, delta);
  EXPECT_TRUE(NearDerivative(fluid.dPhi_res_tau_tau(tau, delta), res.PHITT,
                             1.0L, kWideDifferenceTol));
}

class GenEOSTest : public HelmholtzTest {};

TEST_F(GenEOSTest, PlainObjectReportsMissingData) {
  GenEOS plain;
  EXPECT_EQ(plain.Phi_id(1.0L, 1.0L), kNotSupplied);
  EXPECT_EQ(plain.PSat(300.0L, 0.0L), kNotSupplied);
  EXPECT_EQ(plain.rho_f(300.0L), kNotSupplied);
  EXPECT_EQ(plain.rho_g(300.0L), kNotSupplied);
  EXPECT_FALSE(HasError());

  struct MissingCase {
    const char* name;
    Real (GenEOS::*op)();
    const char* arg;
  };
  const MissingCase cases[] = {
      {"LJ_ek", &GenEOS::LJ_ek, "Lennard Jones potentials"},
      {"LJ_sigma", &GenEOS::LJ_sigma, "Lennard Jones potentials"},
      {"enthalpyoffusion", &GenEOS::enthalpyoffusion, "Enthalpy_Fusion"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    plain.Checking = false;
    EXPECT_EQ((plain.*c.op)(), kNoProperty);
    EXPECT_TRUE(IsError(kErrPropertyData));
    EXPECT_EQ(G().MessageArgs[0], c.arg);
    ClearError();
    plain.Checking = true;
    EXPECT_EQ((plain.*c.op)(), kNoProperty);
    EXPECT_FALSE(HasError());
  }
  // The dipole is refused even while checking.
  plain.Checking = true;
  EXPECT_EQ(plain.diPoleF(), kNoProperty);
  EXPECT_TRUE(IsError(kErrPropertyData));
  EXPECT_EQ(G().MessageArgs[0], "Dipole");
}

// Water's vapour pressure through the default secant saturation
// temperature.
class SecantWater : public stm_IAPWS {
 public:
  Real TSat(Real P, Real Q) override { return GenEOS::TSat(P, Q); }
};

TEST_F(GenEOSTest, DefaultSaturationTemperatureInvertsPSat) {
  SecantWater fluid;
  constexpr Real kSecantTol = 1E-3L;  // [K] its step test
  for (Real T : {280.0L, 373.1243L, 500.0L, 640.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    SetErrorNumber(kErrQualityRange);  // cleared by the iteration
    EXPECT_NEAR(fluid.TSat(fluid.PSat(T, 0.0L), 0.0L), T, kSecantTol);
    EXPECT_FALSE(HasErrorOrWarning());
  }
}

// Saturated densities of IAPWS-95 itself (Maxwell construction), from
// IAPWS R6-95(2018), Table 8, and the pressure of the equation at a
// density.
struct ImproveCase {
  const char* name;
  Real T;        // [K]
  Real Q;        // 0 liquid, 1 vapour
  Real rho_eos;  // [kg/m3] saturated density of the equation
};

const ImproveCase kImproveCases[] = {
    {"liquid 275 K", 275.0L, 0.0L, 0.999887406e3L},
    {"vapour 275 K", 275.0L, 1.0L, 0.550664919e-2L},
    {"liquid 450 K", 450.0L, 0.0L, 0.890341250e3L},
    {"vapour 450 K", 450.0L, 1.0L, 0.481200360e1L},
    {"liquid 625 K", 625.0L, 0.0L, 0.567090385e3L},
    {"vapour 625 K", 625.0L, 1.0L, 0.118290280e3L},
};

Real EquationPressure(stm_IAPWS& water, Real T, Real rho) {
  const Real tau = water.TCC / T;
  const Real delta = rho * water.VCC;
  return (1.0L + delta * water.dPhi_res_delta(tau, delta)) * 0.46151805L * T *
         rho;
}

TEST_F(GenEOSTest, ImproveRhoMeetsTheVapourPressure) {
  for (const ImproveCase& c : kImproveCases) {
    SCOPED_TRACE(c.name);
    const Real start = c.Q >= 1.0L ? water_.rho_g(c.T) : water_.rho_f(c.T);
    const Real rho = water_.Improve_rho(c.T, start, c.Q);
    const Real Ps = water_.PSat(c.T, c.Q);
    EXPECT_LT(std::fabs(EquationPressure(water_, c.T, rho) - Ps), 1E-3L * Ps);
    // The ancillary pressure is within 0.02 % of the equation's own, so
    // the refined density lies near the equation's saturated one.
    EXPECT_TRUE(RelativelyNear(rho, c.rho_eos, 2E-3L));
    EXPECT_FALSE(HasErrorOrWarning());
  }
}

TEST_F(GenEOSTest, ImproveRhoKeepsVapourBelowTheCriticalDensity) {
  for (Real T : {640.0L, 645.0L, 646.5L, 647.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real rho = water_.Improve_rho(T, water_.rho_g(T), 1.0L);
    EXPECT_LE(rho, 322.0L);
    const Real from_liquid = water_.Improve_rho(T, 400.0L, 1.0L);
    EXPECT_LE(from_liquid, 322.0L);
  }
}

// A fluid without gas constant: its pressure is 0 at every density, so
// every residual is -PSat exactly.
class FlatPressure : public stm_IAPWS {
 public:
  FlatPressure() { R = 0.0L; }
};

// An ideal gas (p = (R/MW) T rho) with a vapour pressure of its own.
class IdealGasPressure : public stm_IAPWS {
 public:
  explicit IdealGasPressure(Real p_sat) : p_sat_(p_sat) {}
  Real dPhi_res_delta(Real, Real) override { return 0.0L; }
  Real PSat(Real, Real) override { return p_sat_; }

 private:
  Real p_sat_;  // [kPa]
};

TEST_F(GenEOSTest, ImproveRhoFallsBackToItsInput) {
  FlatPressure flat;
  // Equal residuals: the clamped input, so a vapour guess above the
  // critical density comes back at it.
  EXPECT_EQ(flat.Improve_rho(500.0L, 400.0L, 1.0L), 322.0L);
  EXPECT_EQ(flat.Improve_rho(500.0L, 900.0L, 0.0L), 900.0L);
  // A negative vapour pressure: every secant step ends below 0 and is
  // replaced by a small random density, the pressure never comes near.
  EXPECT_EQ(IdealGasPressure(-1000.0L).Improve_rho(500.0L, 5.0L, 1.0L), 5.0L);
  // 1000 kPa needs 4.3 kg/m3 at 500 K, below the liquid branch's clamp:
  // the clamped estimate repeats its residual and is returned.
  EXPECT_EQ(IdealGasPressure(1000.0L).Improve_rho(500.0L, 830.0L, 0.0L),
            322.0L);
  EXPECT_FALSE(HasErrorOrWarning());
}

TEST_F(GenEOSTest, CheckRangeOfPressureAndQuality) {
  struct RangeCase {
    const char* name;
    std::int32_t type;
    Real value;
    std::int32_t error;  // 0 none
    bool warns;
  };
  const Real p_max = water_.PCorrMax;
  const RangeCase cases[] = {
      {"zero pressure", kInP, 0.0L, kErrPressureRange, false},
      {"negative pressure", kInP, -5.0L, kErrPressureRange, false},
      {"pressure in range", kInP, 100.0L, 0, false},
      {"pressure at the limit", kInP, p_max, 0, false},
      {"pressure above the limit", kInP, 2.0L * p_max, 0, true},
      {"quality just below 0", kInX, -5E-7L, 0, false},
      {"quality below 0", kInX, -2E-6L, kErrQualityRange, false},
      {"quality above 1", kInX, 1.0000001L, kErrQualityRange, false},
      {"quality 1", kInX, 1.0L, 0, false},
      {"temperature below the range", kInT, 200.0L, 0, true},
      {"temperature above the range", kInT, 6000.0L, 0, true},
      {"temperature in range", kInT, 300.0L, 0, false},
      {"other input", kInH, -1E9L, 0, false},
  };
  G().FormatInfo.ShowWarnings = true;
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    G().WarningList.clear();
    water_.CheckRange(c.type, c.value);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(G().WarningList.size(), c.warns ? 1u : 0u);
  }
}

TEST_F(GenEOSTest, CheckRangeMessagesNameTheSubstance) {
  G().FormatInfo.ShowWarnings = true;
  water_.CheckRange(kInP, 0.0L);
  EXPECT_EQ(G().MessageArgs[2], " for Steam_IAPWS");
  EXPECT_EQ(G().MessageArgs[0].rfind("0 < P [kPa] < ", 0), 0u)
      << G().MessageArgs[0];
  EXPECT_EQ(G().NextHelpContext, water_.HelpContext);
  ClearError();
  water_.CheckRange(kInT, 100.0L);
  ASSERT_EQ(G().WarningList.size(), 1u);
  const std::string& text = G().WarningList[0];
  EXPECT_EQ(text.rfind("Temperature is out of range for Steam_IAPWS.", 0), 0u)
      << text;
  EXPECT_NE(text.find(" < T [K] < "), std::string::npos) << text;
  EXPECT_NE(text.find("is 100 K."), std::string::npos) << text;
}

TEST_F(GenEOSTest, CheckRangeCutsTheSubstanceTextTo35Characters) {
  G().FormatInfo.ShowWarnings = true;
  // A name of 32 characters: " for " and 30 of them remain.
  G().SubstanceTable[kSteamIAPWSNo].Name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  water_.CheckRange(kInP, -1.0L);
  EXPECT_EQ(G().MessageArgs[2], " for ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
}

TEST_F(GenEOSTest, CheckRangeIsSilentWhileDifferentiating) {
  G().FormatInfo.ShowWarnings = true;
  G().JacobianDepth = 1;
  water_.CheckRange(kInP, 0.0L);
  water_.CheckRange(kInT, 1.0L);
  water_.CheckRange(kInX, 2.0L);
  EXPECT_FALSE(HasErrorOrWarning());
  EXPECT_TRUE(G().WarningList.empty());
}

TEST_F(GenEOSTest, CheckRangeWarnsOnlyWhenWarningsAreShown) {
  G().FormatInfo.ShowWarnings = false;
  water_.CheckRange(kInT, 1.0L);
  water_.CheckRange(kInP, 2.0L * water_.PCorrMax);
  EXPECT_TRUE(G().WarningList.empty());
  EXPECT_FALSE(HasErrorOrWarning());
}

// A run that asks for warnings gets them with the preference off, and
// the preference stays off.
TEST_F(GenEOSTest, CheckRangeWarnsWhenTheRunAsksWithThePreferenceOff) {
  G().FormatInfo.ShowWarnings = false;
  {
    const ShownWarnings shown;
    water_.CheckRange(kInT, 1.0L);
  }
  EXPECT_EQ(G().WarningList.size(), 1u);
  EXPECT_FALSE(G().FormatInfo.ShowWarnings);
  ClearError();
  G().WarningList.clear();
  water_.CheckRange(kInT, 1.0L);
  EXPECT_TRUE(G().WarningList.empty());
}

}  // namespace
}  // namespace kyv

// MartinHouKernelsTest.cpp - the Martin-Hou equation of state on R12's
// record against the published check values of its source tables, the
// kernels' limits and switches, the latent heat against the slope of the
// vapour pressure taken by finite differences, and the residuals' signs.
#include "properties/martinhou/MartinHouKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "CoreFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouResiduals.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kR11 = 1;
constexpr std::int32_t kR12 = 2;
constexpr std::int32_t kR502 = 8;
constexpr std::int32_t kR407C = 21;
constexpr std::int32_t kHFE7500 = 28;

// The check values are given to five digits: one unit of the last.
struct CheckValue {
  const char* name;
  Real (*eval)();
  Real expected;
  Real last_digit;
};

// R12 at 459.67 R (0 F) on its saturation line and at 659.67 R, 100 psia.
constexpr Real kT0 = 459.67L;
constexpr Real kT1 = 659.67L;
constexpr Real kP1 = 100.0L;

FreonPropDataRec Record(std::int32_t index) {
  FreonPropDataRec record;
  (void)FillBuiltInRecord(index, record);
  return record;
}

void LoadR12() { LoadMHFluid(Record(kR12), kR12); }

Real LatentHeat0() {
  const Real Ps = MHPSat(kT0);
  return MHHfg(kT0, MHVolume(kT0, Ps), 1.0L / MHRho_f(kT0), Ps);
}

class MartinHouKernelsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    LoadR12();
  }
};

TEST_F(MartinHouKernelsTest, R12MatchesItsPublishedTable) {
  const CheckValue cases[] = {
      {"Psat at 0 F", [] { return MHPSat(kT0); }, 23.834L, 0.001L},
      {"rho_f at 0 F", [] { return MHRho_f(kT0); }, 90.662L, 0.001L},
      {"v of the saturated vapour", [] { return MHVolume(kT0, 23.834L); },
       1.6098L, 0.0001L},
      {"h of the saturated vapour",
       [] { return MHEnthalpy(23.834L, MHVolume(kT0, 23.834L), kT0); },
       77.268L, 0.001L},
      {"hfg at 0 F", LatentHeat0, 68.754L, 0.001L},
      {"s of the saturated vapour",
       [] { return MHEntropy(kT0, MHVolume(kT0, 23.834L)); }, 0.16888L,
       0.00001L},
      {"v at 200 F, 100 psia", [] { return MHVolume(kT1, kP1); }, 0.54410L,
       0.00001L},
      {"h at 200 F, 100 psia",
       [] { return MHEnthalpy(kP1, MHVolume(kT1, kP1), kT1); }, 105.63L,
       0.01L},
      {"s at 200 F, 100 psia",
       [] { return MHEntropy(kT1, MHVolume(kT1, kP1)); }, 0.19781L,
       0.00001L},
  };
  for (const CheckValue& c : cases) {
    SCOPED_TRACE(c.name);
    const Real got = c.eval();
    EXPECT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(c.expected),
                static_cast<double>(c.last_digit));
  }
}

TEST_F(MartinHouKernelsTest, R12SaturatedLiquidIsTheReferenceStateAtMinus40F) {
  // The tables take h and s of the saturated liquid as 0 at -40 F.
  const Real T = 419.67L;
  const Real Ps = MHPSat(T);
  const Real vg = MHVolume(T, Ps);
  const Real hfg = MHHfg(T, vg, 1.0L / MHRho_f(T), Ps);
  EXPECT_NEAR(static_cast<double>(MHEnthalpy(Ps, vg, T) - hfg), 0.0, 0.01);
  EXPECT_NEAR(static_cast<double>(MHEntropy(T, vg) - hfg / T), 0.0, 0.0001);
  EXPECT_FALSE(HasError());
}

// The residuals at the states of the published table: the computed
// property less the target, except the two internal-energy residuals,
// which give the target less u (u = h - 0.18509*P*v).
TEST_F(MartinHouKernelsTest, ResidualsAtPublishedStates) {
  constexpr Real kJPrime = 0.18509L;
  struct Case {
    const char* name;
    MHResidualFunction residual;
    Real X, Target, Param;
    Real expected;
    Real tolerance;
  };
  const Real u1 = 105.63L - kJPrime * kP1 * 0.54410L;
  const Case cases[] = {
      {"Psat less target", MHPSatResidual, kT0, 3.834L, 0, 20.0L, 0.001L},
      {"h(T, P) of vapour", MHEnthalpyTPResidual, kT1, 100.0L, kP1, 5.63L,
       0.01L},
      {"h(T, P) of liquid is hg - hfg", MHEnthalpyTPResidual, kT0, 0.0L, kP1,
       77.268L - 68.754L, 0.002L},
      {"s(T, P) of vapour", MHEntropyTPResidual, kT1, 0.1L, kP1, 0.09781L,
       0.00001L},
      {"s(T, P) of liquid is sg - hfg/T", MHEntropyTPResidual, kT0, 0.0L,
       kP1, 0.16888L - 68.754L / kT0, 0.00002L},
      {"h(v) at T", MHEnthalpyVolumeResidual, 0.54410L, 100.0L, kT1, 5.63L,
       0.01L},
      {"s(v) at T", MHEntropyVolumeResidual, 0.54410L, 0.0L, kT1, 0.19781L,
       0.00002L},
      {"s(T) at v", MHEntropyTemperatureResidual, kT1, 0.0L, 0.54410L,
       0.19781L, 0.00002L},
      {"two-phase v at x = 1", MHTwoPhaseVolumeResidual, kT0, 1.0L, 1.0L,
       0.6098L, 0.0001L},
      {"two-phase h at x = 1", MHTwoPhaseEnthalpyResidual, kT0, 70.0L, 1.0L,
       7.268L, 0.001L},
      {"two-phase h at x = 0", MHTwoPhaseEnthalpyResidual, kT0, 0.0L, 0.0L,
       77.268L - 68.754L, 0.002L},
      {"two-phase s at x = 0", MHTwoPhaseEntropyResidual, kT0, 0.0L, 0.0L,
       0.16888L - 68.754L / kT0, 0.00002L},
      {"two-phase u at x = 1", MHTwoPhaseIntEnergyResidual, kT0, 0.0L, 1.0L,
       77.268L - kJPrime * 23.834L * 1.6098L, 0.002L},
      {"u at pressure: target less u", MHIntEnergyPressureResidual, kP1,
       100.0L, kT1, 100.0L - u1, 0.01L},
      {"u(T, P) of vapour: target less u", MHIntEnergyTPResidual, kT1,
       100.0L, kP1, 100.0L - u1, 0.01L},
      {"u(T, P) of liquid: target less u", MHIntEnergyTPResidual, kT0, 10.0L,
       kP1, 10.0L - (77.268L - 68.754L - kJPrime * kP1 / 90.662L), 0.002L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    MartinHouRecords().MHState.P = kP1;  // the internal energies read it
    Real r = -12345.0L;
    c.residual(r, c.X, c.Target, c.Param);
    EXPECT_FALSE(HasError()) << ErrorNumber();
    EXPECT_NEAR(static_cast<double>(r), static_cast<double>(c.expected),
                static_cast<double>(c.tolerance));
  }
}

// Between a blend's dew and bubble pressures the pressure fixes the
// quality, and v and h are the mixture's; a pure fluid at its saturation
// pressure is the liquid (no 0/0 for the quality).
TEST_F(MartinHouKernelsTest, InternalEnergyWithinTheGlideWeighsByQuality) {
  // R12's equation, R407C's dew pressure and latent heat, and a bubble
  // pressure e^0.1 times the dew pressure.
  FreonPropDataRec record = Record(kR12);
  const FreonPropDataRec r407c = Record(kR407C);
  for (std::int32_t i = kQW1; i <= kQL0 + 4; ++i) record.QQ[i] = r407c.QQ[i];
  for (std::int32_t i = 0; i < 5; ++i)
    record.QQ[kQS1 + i] = r407c.QQ[kQW1 + i];
  record.QQ[kQS1 + 1] += 0.1L;
  record.QQ[kQBlend] = r407c.QQ[kQBlend];
  LoadMHFluid(record, kR407C);
  MHStateRec& state = MartinHouRecords().MHState;
  const Real T = 500.0L;
  const Real Pb = MHPSat(T);
  const Real Pd = MHPDew(T);
  EXPECT_NEAR(static_cast<double>(Pb / Pd), std::exp(0.1), 1e-15);
  for (const Real x : {0.25L, 0.5L, 0.75L}) {
    SCOPED_TRACE(static_cast<double>(x));
    const Real P = Pb + x * (Pd - Pb);
    state.P = P;
    Real r = 0.0L;
    MHIntEnergyTPResidual(r, T, 0.0L, P);
    EXPECT_NEAR(static_cast<double>(state.x), static_cast<double>(x), 1e-15);
    const Real vf = 1.0L / MHRho_f(T);
    const Real vg = MHVolume(T, P);
    EXPECT_NEAR(static_cast<double>(state.v),
                static_cast<double>(vf + x * (vg - vf)), 1e-15);
    EXPECT_EQ(r, -(state.h - kMHJPrime * P * state.v));
  }
  LoadR12();
  const Real Ps = MHPSat(kT0);
  state.P = Ps;
  state.x = -7.0L;
  Real r = 0.0L;
  MHIntEnergyTPResidual(r, kT0, 10.0L, Ps);
  EXPECT_TRUE(std::isfinite(r));
  EXPECT_EQ(state.v, 1.0L / MHRho_f(kT0));
  EXPECT_EQ(state.x, -7.0L);
  EXPECT_FALSE(HasError());
}

// Records for the switches: R12 with the sixth term of R11 (c' = 0) or of
// R502 (c' != 0), and the same with its A6, B6, C6 zeroed.
FreonPropDataRec WithSixthTermOf(std::int32_t fluid, bool zeroed) {
  FreonPropDataRec record = Record(kR12);
  const FreonPropDataRec source = Record(fluid);
  for (std::int32_t i = kQA2 + 12; i <= kQCPrime; ++i)
    record.QQ[i] = source.QQ[i];
  if (zeroed) record.QQ[kQA2 + 12] = record.QQ[kQA2 + 13] =
      record.QQ[kQA2 + 14] = 0.0L;
  return record;
}

using VolumeKernel = Real (*)(Real T, Real v);
Real Enthalpy(Real T, Real v) { return MHEnthalpy(100.0L, v, T); }

// The sixth term's share of `kernel` at (T, v).
Real SixthShare(VolumeKernel kernel, std::int32_t fluid, Real T, Real v) {
  LoadMHFluid(WithSixthTermOf(fluid, false), kR12);
  const Real with = kernel(T, v);
  LoadMHFluid(WithSixthTermOf(fluid, true), kR12);
  return with - kernel(T, v);
}

TEST_F(MartinHouKernelsTest, SixthTermSwitchesOffAtEachKernelsLimit) {
  // R11: A6 = 105750400, B6 = -94721.03, C6 = 0, alpha = 580, c' = 0, so
  // G = 1/E and G' = -alpha/E with E = exp(alpha*v).
  constexpr Real A6 = 105750400.0L;
  constexpr Real B6 = -94721.03L;
  constexpr Real alpha = 580.0L;
  constexpr Real T = 600.0L;
  struct Case {
    const char* name;
    VolumeKernel kernel;
    std::int32_t fluid;
    Real alpha_v;
    // The share when on, from E = exp(alpha*v); 0 when off.
    Real (*share)(Real E);
  };
  const auto off = [](Real) { return 0.0L; };
  constexpr Real kBelow = 1.0L - 1e-9L;
  constexpr Real kAbove = 1.0L + 1e-9L;
  const Case cases[] = {
      {"P on at 30", MHPressure, kR11, 30 * kBelow,
       [](Real E) { return (A6 + B6 * T) / E; }},
      {"P off above 30", MHPressure, kR11, 30 * kAbove, off},
      {"dP/dv on at 25", MHdPdv, kR11, 25 * kBelow,
       [](Real E) { return -(A6 + B6 * T) * alpha / E; }},
      {"dP/dv off above 25", MHdPdv, kR11, 25 * kAbove, off},
      {"dP/dT on at 30", MHdPdT, kR11, 30 * kBelow,
       [](Real E) { return B6 / E; }},
      {"dP/dT off above 30", MHdPdT, kR11, 30 * kAbove, off},
      {"h off for c' = 0", Enthalpy, kR11, 10, off},
      {"s off for c' = 0", MHEntropy, kR11, 10, off},
      {"h off above 30", Enthalpy, kR502, 30 * kAbove, off},
      {"s off above 18", MHEntropy, kR502, 18 * kAbove, off},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real v = c.alpha_v / Record(c.fluid).QQ[kQAlpha];
    const Real expected = c.share(std::exp(c.alpha_v));
    const Real got = SixthShare(c.kernel, c.fluid, T, v);
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(expected),
                std::fabs(static_cast<double>(expected)) * 1e-6);
    if (expected != 0.0L) {
      EXPECT_NE(got, 0.0L);
    }
  }
  // With c' != 0 the enthalpy and entropy keep the term below their limits.
  for (const auto& [kernel, limit] :
       {std::pair<VolumeKernel, Real>{Enthalpy, 30.0L}, {MHEntropy, 18.0L}}) {
    const Real v = limit * kBelow / Record(kR502).QQ[kQAlpha];
    EXPECT_NE(SixthShare(kernel, kR502, T, v), 0.0L) << static_cast<double>(limit);
  }
  EXPECT_FALSE(HasError());
}

TEST_F(MartinHouKernelsTest, VolumeDifferenceIsClampedNearTheCoVolume) {
  const Real b = Record(kR12).QQ[kQb];
  const Real at_limit = MHPressure(500.0L, b);
  EXPECT_TRUE(std::isfinite(at_limit));
  for (const Real v : {b - 0.001L, b + 0.5e-5L, 0.0L, -1.0L}) {
    SCOPED_TRACE(static_cast<double>(v));
    EXPECT_EQ(MHPressure(500.0L, v), at_limit);
    EXPECT_EQ(MHdPdv(500.0L, v), MHdPdv(500.0L, b));
    EXPECT_EQ(MHdPdT(500.0L, v), MHdPdT(500.0L, b));
  }
}

// Saturation pressures of each form against the equations written out,
// and the temperature limits.
TEST_F(MartinHouKernelsTest, VapourPressureFormFollowsTheFluidIndex) {
  struct Case {
    const char* name;
    std::int32_t fluid;   // the record's index, and the one loaded
    bool zero_s6;
    Real (*kernel)(Real);
    Real T;
    Real (*expected)(const QQArray& q, Real T);
    std::int32_t error;
  };
  const auto log10_form = [](const QQArray& q, Real T) {
    const Real* S = &q[kQS1];
    Real e = S[0] + S[1] / T + S[2] * std::log10(T) + S[3] * T;
    if (T < S[5]) e += S[4] * (S[5] - T) / T * std::log10(S[5] - T);
    return std::pow(10.0L, e);
  };
  const auto no_value = [](const QQArray&, Real) { return -999.0L; };
  const Case cases[] = {
      {"log10 form", kR12, false, MHPSat, 500.0L, log10_form, 0},
      {"log10 form with the (S6 - T) term", kR11, false, MHPSat, 700.0L,
       log10_form, 0},
      {"S6 = 0 drops the (S6 - T) term", kR11, true, MHPSat, 700.0L,
       [](const QQArray& q, Real T) {
         const Real* S = &q[kQS1];
         return std::pow(10.0L,
                         S[0] + S[1] / T + S[2] * std::log10(T) + S[3] * T);
       },
       0},
      {"Wagner form", kHFE7500, false, MHPSat, 700.0L,
       [](const QQArray& q, Real T) {
         const Real* S = &q[kQS1];
         const Real t = 1.0L - T / q[kQTc];
         return q[kQPc] * std::exp((S[0] * t + S[1] * std::pow(t, 1.5L) +
                                    S[2] * std::pow(t, 2.5L) +
                                    S[3] * std::pow(t, 5.0L)) *
                                   q[kQTc] / T);
       },
       0},
      {"ln form", kR407C, false, MHPSat, 500.0L,
       [](const QQArray& q, Real T) {
         const Real* S = &q[kQS1];
         return std::exp(S[0] / T + S[1] + S[2] * T +
                         S[3] * std::pow(1.0L - T / q[kQTc], 1.5L) +
                         S[4] * T * T);
       },
       0},
      {"dew pressure", kR407C, false, MHPDew, 500.0L,
       [](const QQArray& q, Real T) {
         const Real* W = &q[kQW1];
         return std::exp(W[0] / T + W[1] + W[2] * T +
                         W[3] * std::pow(1.0L - T / q[kQTc], 1.5L) +
                         W[4] * T * T);
       },
       0},
      {"Psat at T = 0", kR12, false, MHPSat, 0.0L, no_value, 210},
      {"Psat at T = 20000.5", kR12, false, MHPSat, 20000.5L, no_value, 210},
      {"Pdew at T = 10000.5", kR407C, false, MHPDew, 10000.5L, no_value, 210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    FreonPropDataRec record = Record(c.fluid);
    if (c.zero_s6) record.QQ[kQS1 + 5] = 0.0L;
    LoadMHFluid(record, c.fluid);
    const Real got = c.kernel(c.T);
    const Real expected = c.expected(record.QQ, c.T);
    EXPECT_EQ(ErrorNumber(), c.error);
    // Log10 divides by 2.3025851 rather than ln 10: 4e-9 relative in the
    // logarithm, below 1e-6 relative in P.
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(expected),
                std::fabs(static_cast<double>(expected)) * 1e-6);
  }
  // The upper limits themselves are valid temperatures.
  ClearError();
  LoadR12();
  EXPECT_GT(MHPSat(20000.0L), 0.0L);
  LoadMHFluid(Record(kR407C), kR407C);
  EXPECT_GT(MHPDew(10000.0L), 0.0L);
  EXPECT_FALSE(HasError());
}

TEST_F(MartinHouKernelsTest, SaturationTemperatureInvertsThePressure) {
  for (const Real P : {5.0L, 23.834L, 100.0L, 400.0L, 550.0L}) {
    SCOPED_TRACE(static_cast<double>(P));
    SetErrorNumber(999);  // cleared on entry
    const Real T = MHTSat(P);
    EXPECT_FALSE(HasError());
    EXPECT_LT(std::fabs(static_cast<double>(MHPSat(T) - P)), 0.1);
  }
  // The published table: 23.834 psia at 0 F; 0.1 psia is 0.2 R there.
  EXPECT_NEAR(static_cast<double>(MHTSat(23.834L)), 459.67, 0.25);
  // Far above the critical pressure the regula falsi runs out of steps:
  // 210, and its last estimate is still returned.
  const Real T = MHTSat(5000.0L);
  EXPECT_EQ(ErrorNumber(), 210);
  EXPECT_GT(T, 0.0L);
  EXPECT_GT(std::fabs(static_cast<double>(MHPSat(T) - 5000.0L)), 0.1);
}

TEST_F(MartinHouKernelsTest, VolumeIsTheLiquidsTheVapourRootOrAnEstimate) {
  const Real Tc = Record(kR12).QQ[kQTc];
  for (const Real T : {400.0L, 500.0L, 650.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real P = MHPSat(T) + 1.0L;
    EXPECT_EQ(MHVolume(T, P), 1.0L / MHRho_f(T));
  }
  // At Tc it always iterates: the root of P(T, v) = P ...
  const Real v = MHVolume(Tc, 1000.0L);
  EXPECT_NEAR(static_cast<double>(MHPressure(Tc, v)), 1000.0, 1000.0 * 2e-5);
  EXPECT_FALSE(HasError());
  // ... and where both iterations fail (the vapour iteration puts back
  // any Z below 0.9*Zc), the estimate Z = Zc: v = (Pc/P)*vc*(T/Tc), an
  // error only further than 5 % from Tc. A record whose vc makes Zc 1.11
  // fails everywhere.
  struct Case {
    const char* name;
    Real vc_factor;
    Real T_ratio;
    Real P;
    std::int32_t error;
  };
  const Case cases[] = {
      {"R12 at Tc, 800 psia", 1.0L, 1.0L, 800.0L, 0},
      {"Zc = 1.11, 3 % above Tc", 4.0L, 1.03L, 100.0L, 0},
      {"Zc = 1.11, 3 % below Tc", 4.0L, 0.97L, 100.0L, 0},
      {"Zc = 1.11, 5.1 % below Tc", 4.0L, 0.949L, 100.0L, 210},
      {"Zc = 1.11, 20 % above Tc", 4.0L, 1.2L, 100.0L, 210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    FreonPropDataRec record = Record(kR12);
    record.QQ[kQvc] *= c.vc_factor;
    LoadMHFluid(record, kR12);
    const Real T = c.T_ratio * Tc;
    const Real estimate =
        (record.QQ[kQPc] / c.P) * record.QQ[kQvc] * c.T_ratio;
    EXPECT_NEAR(static_cast<double>(MHVolume(T, c.P)),
                static_cast<double>(estimate), 1e-12);
    EXPECT_EQ(ErrorNumber(), c.error);
  }
}

TEST_F(MartinHouKernelsTest, BlendLatentHeatFromItsPolynomial) {
  LoadMHFluid(Record(kR407C), kR407C);
  // R407C's polynomial in y = (1 - T/Tc)^(1/3): 88.453 Btu/lb at 500 R.
  EXPECT_NEAR(static_cast<double>(MHHfg(500.0L, 1.0L, 0.01L, 100.0L)),
              88.453, 0.001);
  // Above Tc y = 0 leaves L0 < 0, given as 0.
  EXPECT_EQ(MHHfg(Record(kR407C).QQ[kQTc] + 5.0L, 1.0L, 0.01L, 100.0L),
            0.0L);
  EXPECT_FALSE(HasError());
}

// Clapeyron: hfg = J*T*(vg - vf)*dPsat/dT, the slope of each form against
// a central difference of MHPSat. A blend uses it within 1 R of Tc.
TEST_F(MartinHouKernelsTest, ClapeyronLatentHeatUsesTheSlopeOfEachForm) {
  constexpr Real kJ = 0.185053L;
  struct Case {
    const char* name;
    std::int32_t fluid;
    Real T;
  };
  const Case cases[] = {
      {"log10 form", kR12, 500.0L},
      {"log10 form with the (S6 - T) term", kR11, 700.0L},
      {"Wagner form", kHFE7500, 800.0L},
      {"ln form of a blend within 1 R of Tc", kR407C, 647.9L - 0.5L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreonPropDataRec record = Record(c.fluid);
    if (c.fluid == kR407C)
      for (std::int32_t i = 0; i < 5; ++i)
        record.QQ[kQS1 + i] = record.QQ[kQW1 + i];
    LoadMHFluid(record, c.fluid);
    constexpr Real kStep = 1e-4L;  // [R]; difference error ~ step^2
    const Real slope =
        (MHPSat(c.T + kStep) - MHPSat(c.T - kStep)) / (2.0L * kStep);
    const Real vg = 1.5L;
    const Real vf = 0.012L;
    const Real expected = kJ * c.T * (vg - vf) * slope;
    const Real got = MHHfg(c.T, vg, vf, MHPSat(c.T));
    EXPECT_NEAR(static_cast<double>(got), static_cast<double>(expected),
                std::fabs(static_cast<double>(expected)) * 1e-7);
    EXPECT_FALSE(HasError());
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// MartinHouKernels.cpp - the Martin-Hou equation of state and its
// saturation, volume and caloric kernels.
//
//   P = R*T/d + sum_{i=2..5} (A_i + B_i*T + C_i*e)/d^i + (A6 + B6*T + C6*e)*G
//   d = v - b, e = exp(-k*T/Tc), G = 1/(E*(1 + c'*E)), E = exp(alpha*v)
#include "properties/martinhou/MartinHouKernels.h"

#include <cmath>
#include <cstdint>

#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/math/GuardedMath.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"

namespace kyv {

namespace {

// The volume difference d = v - b is kept within these bounds [ft3/lb], so
// no power of a zero or negative d is taken.
inline constexpr Real kMinVolumeDiff = 1e-5L;
inline constexpr Real kMaxVolumeDiff = 1e12L;
// |alpha*v| beyond which each operation drops the sixth term.
inline constexpr Real kSixthLimitPressure = 30.0L;
inline constexpr Real kSixthLimitdPdv = 25.0L;
inline constexpr Real kSixthLimitdPdT = 30.0L;
inline constexpr Real kSixthLimitEnthalpy = 30.0L;
inline constexpr Real kSixthLimitEntropy = 18.0L;
// The saturation equations hold within these temperatures [R].
inline constexpr Real kMaxPSatT = 20000.0L;
inline constexpr Real kMaxPDewT = 10000.0L;
// ln 10 as the log10 form of the vapour pressure writes it.
inline constexpr Real kLn10 = 2.302585093L;
// Fluid indexes whose vapour pressure has the log10 and the Wagner form.
inline constexpr std::int32_t kLastLog10Fluid = 8;
inline constexpr std::int32_t kWagnerFluid = 28;
// A blend in the two-phase formulas: blend marker above this.
inline constexpr Real kBlendMarker = 0.001L;
// The ln form's slope floors 1 - T/Tc here: sqrt needs it positive.
inline constexpr Real kMinTau = 1e-6L;
// MHTSat: bracket from 0.75*Tc in steps of 0.02*Tc, no further than
// Tc - 0.01; regula falsi to |P - Psat| < 0.1 psia in at most 51 steps.
inline constexpr Real kTSatStartRatio = 0.75L;
inline constexpr Real kTSatStepRatio = 0.02L;
inline constexpr Real kTSatBelowTc = 0.01L;
inline constexpr Real kTSatTolerance = 0.1L;
inline constexpr std::int32_t kTSatMaxSteps = 50;
// 0.75 to 1 and 0.75 to 0 take at most 38 steps of 0.02*Tc; the bound
// ends the search on a record with a critical temperature of 0 or NaN.
inline constexpr std::int32_t kTSatMaxBracketSteps = 40;
// MHVolume: a liquid lies this far [psia] above the saturation pressure.
inline constexpr Real kLiquidMargin = 1e-5L;
// Start compressibilities of the two vapour iterations, their limit, and
// the distance from Tc beyond which the estimate is an error.
inline constexpr Real kFirstZ0 = 1.0L;
inline constexpr Real kSecondZ0 = 0.4L;
inline constexpr std::int32_t kVolumeMaxIterations = 50;
inline constexpr Real kEstimateNearTc = 0.05L;
// Newton on v: tolerance on |P(T, v) - P| relative to P [psia], or to the
// start volume at low pressure; steps are halved while they would reach
// below kMinVolume; Z below kZcFloor*Zc is put back to Zc, and Z below
// kMinZ restarts from kRestartRatio times the start volume.
inline constexpr Real kNewtonPTolerance = 2e-5L;
inline constexpr Real kNewtonVTolerance = 1e-5L;
inline constexpr Real kMinVolume = 1e-6L;
inline constexpr Real kMinHalvedStep = 1e-10L;
inline constexpr Real kZcFloor = 0.9L;
inline constexpr Real kMinZ = 0.05L;
inline constexpr Real kRestartRatio = 0.9L;
// The blend latent-heat polynomial is not used within this of Tc [R].
inline constexpr Real kPolynomialNearTc = 1.0L;

const QQArray& Coef() { return MartinHouRecords().MHCoef; }

Real VolumeDiff(const QQArray& q, Real v) {
  return MaxExt(kMinVolumeDiff, MinExt(kMaxVolumeDiff, v - q[kQb]));
}

Real Decay(const QQArray& q, Real T) {
  return TryExp(-q[kQk] * T / q[kQTc]);
}

// The term A_i + B_i*T + C_i*e of i = 2..6.
Real Term(const QQArray& q, std::int32_t i, Real T, Real e) {
  const std::int32_t at = kQA2 + 3 * (i - 2);
  return q[at] + q[at + 1] * T + q[at + 2] * e;
}

bool SixthTermOn(const QQArray& q, Real v, Real limit) {
  const Real av = q[kQAlpha] * v;
  return av != 0.0L && std::fabs(av) <= limit;
}

// G = 1/(E*(1 + c'*E)) of the sixth term.
Real SixthVolumeFunction(const QQArray& q, Real v) {
  const Real E = TryExp(q[kQAlpha] * v);
  return 1.0L / (E * (1.0L + q[kQCPrime] * E));
}

// I6 = (1/alpha)*(1/E - c'*ln(1/(E*c') + 1)), the volume integral of the
// sixth term; 0 when it is off or c' is 0.
Real SixthIntegral(const QQArray& q, Real v, Real limit) {
  if (!SixthTermOn(q, v, limit) || q[kQCPrime] == 0.0L) return 0.0L;
  const Real alpha = q[kQAlpha];
  const Real cp = q[kQCPrime];
  const Real E = TryExp(alpha * v);
  const Real L = cp * SafeLn(1.0L / (E * cp) + 1.0L);
  return (1.0L / alpha) * (1.0L / E - L);
}

// sum_{i=2..5} c_i/((i-1)*d^(i-1)) for coefficients at `first`, `first`+3
// ... (A, B or C of the terms).
Real DepartureSum(const QQArray& q, std::int32_t first, Real d) {
  Real sum = 0.0L;
  Real power = 1.0L;
  for (std::int32_t i = 2; i <= 5; ++i) {
    power *= d;
    sum += q[first + 3 * (i - 2)] / (static_cast<Real>(i - 1) * power);
  }
  return sum;
}

Real Log10FormPSat(const QQArray& q, Real T) {
  const Real* S = &q[kQS1];
  Real log10p = S[0] + S[1] / T + S[2] * Log10(T) + S[3] * T;
  if (T < S[5]) log10p += S[4] * ((S[5] - T) / T) * Log10(S[5] - T);
  return TryExp(kLn10 * log10p);
}

// Wagner: ln(P/Pc) = (S1*t + S2*t^1.5 + S3*t^2.5 + S4*t^5)/(T/Tc), t = 1 -
// T/Tc.
Real WagnerPSat(const QQArray& q, Real T) {
  const Real* S = &q[kQS1];
  const Real tau = 1.0L - T / q[kQTc];
  const Real F = S[0] * tau + S[1] * PowerReal(tau, 1.5L) +
                 S[2] * PowerReal(tau, 2.5L) + S[3] * IntPower(tau, 5);
  return q[kQPc] * std::exp(F / (T / q[kQTc]));
}

// ln P = c1/T + c2 + c3*T + c4*(1 - T/Tc)^1.5 + c5*T^2 with c at `first`.
Real LnFormPressure(const QQArray& q, std::int32_t first, Real T) {
  const Real* c = &q[first];
  const Real lnp = c[0] / T + c[1] + c[2] * T +
                   c[3] * PowerReal(1.0L - T / q[kQTc], 1.5L) +
                   c[4] * T * T;
  return TryExp(lnp);
}

// d ln Psat / dT of the form MHPSat uses.
Real LnPSatSlope(const QQArray& q, std::int32_t fluid, Real T) {
  const Real* S = &q[kQS1];
  const Real Tc = q[kQTc];
  if (fluid <= kLastLog10Fluid) {
    const Real w = S[5] - T > 0.0L ? S[5] * SafeLn(S[5] - T) / kLn10 : 0.0L;
    return -kLn10 * (S[1] + S[4] * w) / (T * T) + (S[2] - S[4]) / T +
           kLn10 * S[3];
  }
  const Real tau = MaxExt(1.0L - T / Tc, kMinTau);
  if (fluid == kWagnerFluid) {
    const Real F = S[0] * tau + S[1] * PowerReal(tau, 1.5L) +
                   S[2] * PowerReal(tau, 2.5L) + S[3] * PowerReal(tau, 5.0L);
    const Real dF = S[0] + 1.5L * S[1] * std::sqrt(tau) +
                    2.5L * S[2] * PowerReal(tau, 1.5L) +
                    5.0L * S[3] * PowerReal(tau, 4.0L);
    return -dF / T - Tc * F / (T * T);
  }
  return -S[0] / (T * T) + S[2] - 1.5L * S[3] * SafeSqrt(tau) / Tc +
         2.0L * S[4] * T;
}

struct NewtonResult {
  Real v = 0.0L;                 // [ft3/lb] the volume reached
  std::int32_t iterations = 0;   // above kVolumeMaxIterations: failed
};

// Newton on P(T, v) = P from v = R*T*Z0/P, kept on the vapour side.
NewtonResult MHVolumeNewton(Real T, Real P, Real Z0) {
  const QQArray& q = Coef();
  const Real R = q[kQR];
  const Real Zc = q[kQPc] * q[kQvc] / (R * q[kQTc]);
  if (P <= 0.0L) P = 1.0L;
  const Real vstart = R * T * Z0 / P;
  const Real tolerance = P > 1.0L ? kNewtonPTolerance * P
                                  : kNewtonVTolerance * vstart;
  const ErrorStateRec& errors = ErrorState();
  NewtonResult result{vstart, 0};
  Real err = 0.0L;
  Real& v = result.v;
  do {
    ++result.iterations;
    CheckUserAbort();
    const Real f = MHPressure(T, v) - P;
    const Real slope = MHdPdv(T, v);
    Real delta = f / slope;
    Real vnew = v - delta;
    while (vnew < kMinVolume && v > 0.0L && delta > kMinHalvedStep) {
      delta /= 2.0L;
      vnew = v - delta;
    }
    const Real Z = P * vnew / (R * T);
    if (Z < kZcFloor * Zc) vnew = Zc * R * T / P;
    err = std::fabs(f);
    v = vnew;
    // A root with a rising isotherm is not the vapour's.
    if ((err < tolerance && slope > 0.0L) || Z < kMinZ) {
      v = kRestartRatio * vstart;
      err = 1.0L;
    }
  } while (!(err < tolerance) && result.iterations <= kVolumeMaxIterations &&
           !errors.UserStop);
  return result;
}

}  // namespace

}  // namespace kyv

void kyv::LoadMHFluid(const FreonPropDataRec& record,
                      std::int32_t fluid_index) {
  MartinHouArea& area = MartinHouRecords();
  area.MHCoef = record.QQ;
  area.MHFluidIndex = fluid_index;
}

bool kyv::MHIsBlend() { return Coef()[kQBlend] > kBlendMarker; }

kyv::Real kyv::MHPressure(Real T, Real v) {
  const QQArray& q = Coef();
  const Real e = Decay(q, T);
  const Real d = VolumeDiff(q, v);
  Real P = q[kQR] * T / d;
  Real power = d;
  for (std::int32_t i = 2; i <= 5; ++i) {
    power *= d;
    P += Term(q, i, T, e) / power;
  }
  if (SixthTermOn(q, v, kSixthLimitPressure))
    P += Term(q, 6, T, e) * SixthVolumeFunction(q, v);
  return P;
}

kyv::Real kyv::MHdPdv(Real T, Real v) {
  const QQArray& q = Coef();
  const Real e = Decay(q, T);
  const Real d = VolumeDiff(q, v);
  Real power = d * d;
  Real slope = -q[kQR] * T / power;
  for (std::int32_t i = 2; i <= 5; ++i) {
    power *= d;
    slope -= static_cast<Real>(i) * Term(q, i, T, e) / power;
  }
  if (SixthTermOn(q, v, kSixthLimitdPdv)) {
    // G' = -(alpha*E + 2*alpha*c'*E^2)/(E + c'*E^2)^2
    const Real alpha = q[kQAlpha];
    const Real cp = q[kQCPrime];
    const Real E = TryExp(alpha * v);
    const Real E2 = TryExp(2.0L * alpha * v);
    const Real denominator = E + cp * E2;
    const Real dG = -(alpha * E + 2.0L * alpha * cp * E2) /
                    (denominator * denominator);
    slope += Term(q, 6, T, e) * dG;
  }
  return slope;
}

kyv::Real kyv::MHdPdT(Real T, Real v) {
  const QQArray& q = Coef();
  const Real Tc = q[kQTc];
  const Real de = Decay(q, T) * q[kQk] / Tc;  // -de/dT
  const Real d = VolumeDiff(q, v);
  Real slope = q[kQR] / d;
  Real power = d;
  for (std::int32_t i = 2; i <= 5; ++i) {
    power *= d;
    const std::int32_t at = kQA2 + 3 * (i - 2);
    slope += (q[at + 1] - q[at + 2] * de) / power;
  }
  if (SixthTermOn(q, v, kSixthLimitdPdT)) {
    const std::int32_t at = kQA2 + 3 * 4;
    slope += (q[at + 1] - q[at + 2] * de) * SixthVolumeFunction(q, v);
  }
  return slope;
}

kyv::Real kyv::MHPSat(Real T) {
  if (T <= 0.0L || T > kMaxPSatT) {
    SetErrorNumber(kErrPropertyNoConvergence);
    return kUnavailableProperty;
  }
  const QQArray& q = Coef();
  const std::int32_t fluid = MartinHouRecords().MHFluidIndex;
  if (fluid <= kLastLog10Fluid) return Log10FormPSat(q, T);
  if (fluid == kWagnerFluid) return WagnerPSat(q, T);
  return LnFormPressure(q, kQS1, T);
}

kyv::Real kyv::MHPDew(Real T) {
  if (T <= 0.0L || T > kMaxPDewT) {
    SetErrorNumber(kErrPropertyNoConvergence);
    return kUnavailableProperty;
  }
  return LnFormPressure(Coef(), kQW1, T);
}

kyv::Real kyv::MHTwoPhasePressure(Real T, Real x) {
  const Real bubble = MHPSat(T);
  if (!MHIsBlend()) return bubble;
  return bubble + x * (MHPDew(T) - bubble);
}

kyv::Real kyv::MHTSat(Real P) {
  ClearError();
  const Real Tc = Coef()[kQTc];
  Real T1 = kTSatStartRatio * Tc;
  Real f1 = P - MHPSat(T1);
  const Real direction = f1 > 0.0L ? 1.0L : -1.0L;
  Real T2 = T1;
  Real f2 = f1;
  for (std::int32_t step = 1; step <= kTSatMaxBracketSteps; ++step) {
    T2 += direction * kTSatStepRatio * Tc;
    const bool at_top = T2 > Tc;
    if (at_top) T2 = Tc - kTSatBelowTc;
    f2 = P - MHPSat(T2);
    if (at_top || T2 < 0.0L || SignOfReal(f2) != SignOfReal(f1)) break;
  }
  std::int32_t steps = 0;
  Real T3 = T2;
  Real f3 = 0.0L;
  do {
    ++steps;
    T3 = T1 - f1 * (T2 - T1) / (f2 - f1);
    f3 = P - MHPSat(T3);
    if (SignOfReal(f3) != SignOfReal(f1)) {
      T2 = T3;
      f2 = f3;
    } else {
      T1 = T3;
      f1 = f3;
    }
  } while (!(std::fabs(f3) < kTSatTolerance) && steps <= kTSatMaxSteps);
  if (steps > kTSatMaxSteps) SetErrorNumber(kErrPropertyNoConvergence);
  return T3;
}

kyv::Real kyv::MHRho_f(Real T) {
  const QQArray& q = Coef();
  const Real* D = &q[kQD1];
  const Real x = MaxExt(1.0L - T / q[kQTc], kMinTau);
  const Real t = PowerReal(x, 1.0L / 3.0L);
  return D[0] + D[1] * t + D[2] * t * t + D[3] * x + D[4] * IntPower(t, 4) +
         D[5] * SafeSqrt(x) + D[6] * x * x;
}

kyv::Real kyv::MHVolume(Real T, Real P) {
  const Real vf = 1.0L / MHRho_f(T);
  const QQArray& q = Coef();
  const Real Tc = q[kQTc];
  if (P - MHPSat(T) > kLiquidMargin && T < Tc) return vf;
  NewtonResult first = MHVolumeNewton(T, P, kFirstZ0);
  if (HasError() || first.iterations <= kVolumeMaxIterations) return first.v;
  NewtonResult second = MHVolumeNewton(T, P, kSecondZ0);
  if (second.iterations <= kVolumeMaxIterations) return second.v;
  // Corresponding states with Z = Zc.
  const Real v = (q[kQPc] / P) * q[kQvc] * (T / Tc);
  if (std::fabs(T / Tc - 1.0L) > kEstimateNearTc)
    SetErrorNumber(kErrPropertyNoConvergence);
  return v;
}

kyv::Real kyv::MHEnthalpy(Real P, Real v, Real T) {
  if (T <= 0.0L) {
    SetErrorNumber(kErrPropertyNoConvergence);
    return kUnavailableProperty;
  }
  const QQArray& q = Coef();
  const Real* cv = &q[kQCv0];
  const Real e = Decay(q, T);
  const Real d = VolumeDiff(q, v);
  const Real I6 = SixthIntegral(q, v, kSixthLimitEnthalpy);
  const Real ideal = cv[0] * T + cv[1] * T * T / 2.0L +
                     cv[2] * T * T * T / 3.0L +
                     cv[3] * T * T * T * T / 4.0L - cv[4] / T;
  const Real a_part = DepartureSum(q, kQA2, d) + q[kQA2 + 12] * I6;
  const Real c_part = DepartureSum(q, kQA2 + 2, d) + q[kQA2 + 14] * I6;
  return ideal + kMHJ * P * v + kMHJ * a_part +
         kMHJ * e * (1.0L + q[kQk] * T / q[kQTc]) * c_part + q[kQX];
}

kyv::Real kyv::MHEntropy(Real T, Real v) {
  if (T <= 0.0L) {
    SetErrorNumber(kErrPropertyNoConvergence);
    return kUnavailableProperty;
  }
  const QQArray& q = Coef();
  const Real* cv = &q[kQCv0];
  const Real e = Decay(q, T);
  const Real d = VolumeDiff(q, v);
  const Real I6 = SixthIntegral(q, v, kSixthLimitEntropy);
  const Real ideal = cv[0] * SafeLn(T) + cv[1] * T + cv[2] * T * T / 2.0L +
                     cv[3] * T * T * T / 3.0L - cv[4] / (2.0L * T * T);
  const Real b_part = DepartureSum(q, kQA2 + 1, d) + q[kQA2 + 13] * I6;
  const Real c_part = DepartureSum(q, kQA2 + 2, d) + q[kQA2 + 14] * I6;
  return ideal + kMHJ * q[kQR] * SafeLn(d) - kMHJ * b_part +
         kMHJ * (q[kQk] / q[kQTc]) * e * c_part + q[kQY];
}

kyv::Real kyv::MHHfg(Real T, Real vg, Real vf, Real Psat) {
  const QQArray& q = Coef();
  const Real Tc = q[kQTc];
  if (RoundExt(q[kQBlend]) >= 1.0L && std::fabs(T - Tc) > kPolynomialNearTc) {
    const Real* L = &q[kQL0];
    const Real y = PowerReal(1.0L - T / Tc, 1.0L / 3.0L) - q[kQy0];
    const Real hfg = L[0] + y * (L[1] + y * (L[2] + y * (L[3] + y * L[4])));
    return hfg < 0.0L ? 0.0L : hfg;
  }
  const Real slope = LnPSatSlope(q, MartinHouRecords().MHFluidIndex, T);
  return kMHJ * T * (vg - vf) * Psat * slope;
}

kyv::Real kyv::MHStateIntEnergy() {
  const MHStateRec& state = MartinHouRecords().MHState;
  return state.h - kMHJPrime * state.P * state.v;
}

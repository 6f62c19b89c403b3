// BesselRealOrder.cpp - J, Y, I and K of real order.
// Method: Numerical Recipes in C, 2nd ed., section 6.7 (bessjy, bessik,
// beschb) with Chebyshev evaluation from section 5.8 (chebev): the ratio
// f = J'/J (or I'/I) by Lentz's continued fraction CF1, downward
// recurrence to an order |mu| <= 1/2, then Temme's series (x < 2) or
// Steed's continued fraction CF2 (x >= 2) for Y_mu, Y_mu+1 (K_mu, K_mu+1),
// the Wronskian for J_mu (I_mu), and upward recurrence for Y (K).
// Relative tolerance 1e-16, at most 10000 iterations per series.
#include "solver/BesselRealOrder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/SettingsArea.h"
#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"
#include "platform/FpGuard.h"
#include "solver/BesselIntegerOrder.h"
#include "solver/BuiltinErrors.h"
#include "solver/EvalConstants.h"

namespace kyv {

// The constants of the method as the program has always used them.
static constexpr Real kTolerance = 1e-16L;    // relative convergence test
static constexpr Real kFpMin = 1e-30L;        // smallest magnitude kept
static constexpr int kMaxIterations = 10000;  // per continued fraction
static constexpr Real kSeriesSwitchX = 2.0L;  // Temme below, Steed above
static constexpr Real kPi = 3.141592653589793L;

// beschb: Chebyshev coefficients of Gamma1 and Gamma2 on |x| <= 1/2.
static constexpr std::array<Real, 7> kGamma1Chebyshev = {-1.142022680371168e0L,
                                                         6.5165112670737e-3L,
                                                         3.087090173086e-4L,
                                                         -3.4706269649e-6L,
                                                         6.9437664e-9L,
                                                         3.67795e-11L,
                                                         -1.356e-13L};
static constexpr std::array<Real, 8> kGamma2Chebyshev = {
    1.843740587300905e0L, -7.68528408447867e-2L,
    1.2719271366546e-3L,  -4.9717367042e-6L,
    -3.31261198e-8L,      2.423096e-10L,
    -1.702e-13L,          -1.49e-15L};

namespace {

// How a step of the method ended.
enum class Step { Done, Failed, ErrorSet };

// Quantities of one J/Y (or I/K) evaluation at order nu = nl + mu.
struct BesselWork {
  Real x = 0.0L;
  Real nu = 0.0L;
  std::int64_t nl = 0;     // downward recurrence steps
  Real mu = 0.0L;          // nu - nl, |mu| <= 1/2 for x < 2
  Real xi = 0.0L;          // 1/x
  Real xi2 = 0.0L;         // 2/x
  Real h = 0.0L;           // CF1 value: J'_nu / J_nu (I'_nu / I_nu)
  int sign = 1;            // sign of J_nu from CF1
  Real low = 0.0L;         // unnormalised J_mu (I_mu) after the recurrence
  Real low_p = 0.0L;       // its derivative
  Real top = 0.0L;         // unnormalised J_nu (I_nu) the recurrence began at
  Real top_p = 0.0L;       // its derivative
  Real mu_value = 0.0L;    // normalised J_mu (I_mu)
  Real second_mu = 0.0L;   // Y_mu (K_mu)
  Real second_mu1 = 0.0L;  // Y_mu+1 (K_mu+1)
};

// The start of Temme's series, shared by Y and K (x < 2).
struct TemmeStart {
  Real fact = 1.0L;          // pi mu / sin(pi mu)
  Real d = 0.0L;             // -ln(x/2)
  Real e = 0.0L;             // mu d
  Real fact2 = 1.0L;         // sinh(e) / e
  GammaChebyshevValues gam;  // 1/Gamma(1 +- mu) and Temme's Gamma1, Gamma2
};

}  // namespace

// Integer part of the recurrence count; nullopt when it cannot be one.
static std::optional<std::int64_t> BesselRealOrderIntegerPart(Real v) {
  return RoundToInt(std::trunc(v), 0, std::numeric_limits<std::int64_t>::max());
}

// Sets x, nu, nl, mu, xi and xi2; false when nl is not a count.
static bool StartWork(BesselWork& w, Real x, Real nu, Real nl_source) {
  const auto nl = BesselRealOrderIntegerPart(std::max(0.0L, nl_source));
  if (!nl) return false;
  w.x = x;
  w.nu = nu;
  w.nl = *nl;
  w.mu = nu - static_cast<Real>(*nl);
  w.xi = 1.0L / x;
  w.xi2 = 2.0L * w.xi;
  return true;
}

// CF1 for J (Lentz): J'_nu/J_nu = nu/x - 1/(2(nu+1)/x - 1/(2(nu+2)/x - ...)).
static Step JCf1(BesselWork& w) {
  Real h = std::max(w.nu * w.xi, kFpMin);
  Real b = w.xi2 * w.nu;
  Real d = 0.0L;
  Real c = h;
  w.sign = 1;
  for (int i = 1; i <= kMaxIterations; ++i) {
    b += w.xi2;
    d = b - d;
    if (std::fabs(d) < kFpMin) d = kFpMin;
    c = b - 1.0L / c;
    if (std::fabs(c) < kFpMin) c = kFpMin;
    d = 1.0L / d;
    const Real del = c * d;
    h *= del;
    if (d < 0.0L) w.sign = -w.sign;
    if (std::fabs(del - 1.0L) < kTolerance) {
      w.h = h;
      return Step::Done;
    }
  }
  return Step::Failed;
}

// Downward recurrence from J_nu to J_mu (unnormalised):
// J_l-1 = (l/x) J_l + J'_l,  J'_l-1 = ((l-1)/x) J_l-1 - J_l.
// With `modified` the I recurrence: I'_l-1 = ((l-1)/x) I_l-1 + I_l.
static Step RecurDown(BesselWork& w, bool modified) {
  Real value = modified ? kFpMin : w.sign * kFpMin;
  Real derivative = w.h * value;
  w.top = value;
  w.top_p = derivative;
  Real fact = w.nu * w.xi;
  for (std::int64_t l = w.nl; l >= 1; --l) {
    const Real next = fact * value + derivative;
    fact -= w.xi;
    derivative = modified ? fact * next + value : fact * next - value;
    value = next;
    // The growth is geometric once l > x; stop at the first overflow.
    if (!std::isfinite(value) || !std::isfinite(derivative))
      return Step::Failed;
  }
  if (!modified && value == 0.0L) value = kTolerance;
  w.low = value;
  w.low_p = derivative;
  return Step::Done;
}

static Step StartTemme(const BesselWork& w, TemmeStart& t) {
  const Real pimu = kPi * w.mu;
  t.fact = std::fabs(pimu) < kTolerance ? 1.0L : pimu / std::sin(pimu);
  t.d = -std::log(0.5L * w.x);
  t.e = w.mu * t.d;
  t.fact2 = std::fabs(t.e) < kTolerance ? 1.0L : std::sinh(t.e) / t.e;
  return GammaChebyshev(w.mu, t.gam) ? Step::Done : Step::ErrorSet;
}

// Temme's series for Y_mu and Y_mu+1 (x < 2), then J_mu from the
// Wronskian J_mu Y'_mu - J'_mu Y_mu = 2/(pi x).
static Step YTemme(BesselWork& w) {
  TemmeStart t;
  if (const Step s = StartTemme(w, t); s != Step::Done) return s;
  const Real x2 = 0.5L * w.x;
  const Real mu2 = w.mu * w.mu;
  Real ff = 2.0L / kPi * t.fact *
            (t.gam.Gamma1 * std::cosh(t.e) + t.gam.Gamma2 * t.fact2 * t.d);
  const Real e = std::exp(t.e);
  Real p = e / (t.gam.GammaPlus * kPi);
  Real q = 1.0L / (e * kPi * t.gam.GammaMinus);
  const Real pimu2 = 0.5L * kPi * w.mu;
  const Real fact3 =
      std::fabs(pimu2) < kTolerance ? 1.0L : std::sin(pimu2) / pimu2;
  const Real r = kPi * pimu2 * fact3 * fact3;
  Real c = 1.0L;
  const Real d = -x2 * x2;
  Real sum = ff + r * q;
  Real sum1 = p;
  int i = 1;
  for (; i <= kMaxIterations; ++i) {
    ff = (i * ff + p + q) / (i * static_cast<Real>(i) - mu2);
    c *= d / i;
    p /= i - w.mu;
    q /= i + w.mu;
    const Real del = c * (ff + r * q);
    sum += del;
    sum1 += c * p - i * del;
    if (std::fabs(del) < (1.0L + std::fabs(sum)) * kTolerance) break;
  }
  if (i > kMaxIterations) return Step::Failed;
  w.second_mu = -sum;
  w.second_mu1 = -sum1 * w.xi2;
  const Real ymu_p = w.mu * w.xi * w.second_mu - w.second_mu1;
  const Real f = w.low_p / w.low;
  w.mu_value = w.xi2 / kPi / (ymu_p - f * w.second_mu);
  return Step::Done;
}

// Steed's CF2 for p + iq = (J'_mu + i Y'_mu) / (J_mu + i Y_mu) (x >= 2),
// then J_mu, Y_mu and Y_mu+1.
static Step YSteed(BesselWork& w) {
  Real a = 0.25L - w.mu * w.mu;
  Real p = -0.5L * w.xi;
  Real q = 1.0L;
  const Real br = 2.0L * w.x;
  Real bi = 2.0L;
  Real fact = a * w.xi / (p * p + q * q);
  Real cr = br + q * fact;
  Real ci = bi + p * fact;
  Real den = br * br + bi * bi;
  Real dr = br / den;
  Real di = -bi / den;
  Real dlr = cr * dr - ci * di;
  Real dli = cr * di + ci * dr;
  Real temp = p * dlr - q * dli;
  q = p * dli + q * dlr;
  p = temp;
  int i = 2;
  for (; i <= kMaxIterations; ++i) {
    a += 2 * (i - 1);
    bi += 2.0L;
    dr = a * dr + br;
    di = a * di + bi;
    if (std::fabs(dr) + std::fabs(di) < kFpMin) dr = kFpMin;
    fact = a / (cr * cr + ci * ci);
    cr = br + cr * fact;
    ci = bi - ci * fact;
    if (std::fabs(cr) + std::fabs(ci) < kFpMin) cr = kFpMin;
    den = dr * dr + di * di;
    dr /= den;
    di /= -den;
    dlr = cr * dr - ci * di;
    dli = cr * di + ci * dr;
    temp = p * dlr - q * dli;
    q = p * dli + q * dlr;
    p = temp;
    if (std::fabs(dlr - 1.0L) + std::fabs(dli) < kTolerance) break;
  }
  if (i > kMaxIterations) return Step::Failed;
  const Real f = w.low_p / w.low;
  const Real gam = (p - f) / q;
  const Real wronskian = w.xi2 / kPi;
  w.mu_value = std::copysign(std::sqrt(wronskian / ((p - f) * gam + q)), w.low);
  w.second_mu = w.mu_value * gam;
  const Real ymu_p = w.second_mu * (p + q / gam);
  w.second_mu1 = w.mu * w.xi * w.second_mu - ymu_p;
  return Step::Done;
}

// Y_l+1 = (2l/x) Y_l - Y_l-1 up to order nu; K with `modified`:
// K_l+1 = (2l/x) K_l + K_l-1. Leaves Y_nu (K_nu) in second_mu and
// Y_nu+1 (K_nu+1) in second_mu1.
static Step RecurUp(BesselWork& w, bool modified) {
  for (std::int64_t i = 1; i <= w.nl; ++i) {
    const Real term = (w.mu + static_cast<Real>(i)) * w.xi2 * w.second_mu1;
    const Real next = modified ? term + w.second_mu : term - w.second_mu;
    w.second_mu = w.second_mu1;
    w.second_mu1 = next;
    if (!std::isfinite(next)) return Step::Failed;
  }
  return Step::Done;
}

static Step ComputeJY(BesselWork& w, BesselJYValues& out) {
  if (const Step s = JCf1(w); s != Step::Done) return s;
  if (const Step s = RecurDown(w, /*modified=*/false); s != Step::Done)
    return s;
  const Step s = w.x < kSeriesSwitchX ? YTemme(w) : YSteed(w);
  if (s != Step::Done) return s;
  const Real scale = w.mu_value / w.low;
  out.J = w.top * scale;
  out.Jp = w.top_p * scale;
  if (const Step up = RecurUp(w, /*modified=*/false); up != Step::Done)
    return up;
  out.Y = w.second_mu;
  out.Yp = w.nu * w.xi * w.second_mu - w.second_mu1;
  return Step::Done;
}

// CF1 for I (Lentz): I'_nu/I_nu = nu/x + 1/(2(nu+1)/x + 1/(2(nu+2)/x + ...)).
static Step ICf1(BesselWork& w) {
  Real h = std::max(w.nu * w.xi, kFpMin);
  Real b = w.xi2 * w.nu;
  Real d = 0.0L;
  Real c = h;
  for (int i = 1; i <= kMaxIterations; ++i) {
    b += w.xi2;
    d = 1.0L / (b + d);
    c = b + 1.0L / c;
    const Real del = c * d;
    h *= del;
    if (std::fabs(del - 1.0L) < kTolerance) {
      w.h = h;
      return Step::Done;
    }
  }
  return Step::Failed;
}

// Temme's series for K_mu and K_mu+1 (x < 2).
static Step KTemme(BesselWork& w) {
  TemmeStart t;
  if (const Step s = StartTemme(w, t); s != Step::Done) return s;
  const Real x2 = 0.5L * w.x;
  const Real mu2 = w.mu * w.mu;
  Real ff =
      t.fact * (t.gam.Gamma1 * std::cosh(t.e) + t.gam.Gamma2 * t.fact2 * t.d);
  Real sum = ff;
  const Real e = std::exp(t.e);
  Real p = 0.5L * e / t.gam.GammaPlus;
  Real q = 0.5L / (e * t.gam.GammaMinus);
  Real c = 1.0L;
  const Real d = x2 * x2;
  Real sum1 = p;
  int i = 1;
  for (; i <= kMaxIterations; ++i) {
    ff = (i * ff + p + q) / (i * static_cast<Real>(i) - mu2);
    c *= d / i;
    p /= i - w.mu;
    q /= i + w.mu;
    const Real del = c * ff;
    sum += del;
    sum1 += c * (p - i * ff);
    if (std::fabs(del) < std::fabs(sum) * kTolerance) break;
  }
  if (i > kMaxIterations) return Step::Failed;
  w.second_mu = sum;
  w.second_mu1 = sum1 * w.xi2;
  return Step::Done;
}

// Steed's CF2 for K_mu and K_mu+1 (x >= 2), summed by Temme's method:
// K_mu = sqrt(pi / 2x) e^-x / s.
static Step KSteed(BesselWork& w) {
  Real b = 2.0L * (1.0L + w.x);
  Real d = 1.0L / b;
  Real h = d;
  Real delh = d;
  Real q1 = 0.0L;
  Real q2 = 1.0L;
  const Real a1 = 0.25L - w.mu * w.mu;
  Real q = a1;
  Real c = a1;
  Real a = -a1;
  Real s = 1.0L + q * delh;
  int i = 2;
  for (; i <= kMaxIterations; ++i) {
    a -= 2 * (i - 1);
    c = -a * c / i;
    const Real qnew = (q1 - b * q2) / a;
    q1 = q2;
    q2 = qnew;
    q += c * qnew;
    b += 2.0L;
    d = 1.0L / (b + a * d);
    delh = (b * d - 1.0L) * delh;
    h += delh;
    const Real dels = q * delh;
    s += dels;
    if (std::fabs(dels / s) < kTolerance) break;
  }
  if (i > kMaxIterations) return Step::Failed;
  h = a1 * h;
  w.second_mu = std::sqrt(kPi / (2.0L * w.x)) * std::exp(-w.x) / s;
  w.second_mu1 = w.second_mu * (w.mu + w.x + 0.5L - h) * w.xi;
  return Step::Done;
}

static Step ComputeIK(BesselWork& w, BesselIKValues& out) {
  if (const Step s = ICf1(w); s != Step::Done) return s;
  if (const Step s = RecurDown(w, /*modified=*/true); s != Step::Done) return s;
  const Step s = w.x < kSeriesSwitchX ? KTemme(w) : KSteed(w);
  if (s != Step::Done) return s;
  // Wronskian I_mu K'_mu - I'_mu K_mu = -1/x.
  const Real kmu_p = w.mu * w.xi * w.second_mu - w.second_mu1;
  const Real f = w.low_p / w.low;
  const Real imu = w.xi / (f * w.second_mu - kmu_p);
  out.I = imu * w.top / w.low;
  out.Ip = imu * w.top_p / w.low;
  if (const Step up = RecurUp(w, /*modified=*/true); up != Step::Done)
    return up;
  out.K = w.second_mu;
  out.Kp = w.nu * w.xi * w.second_mu - w.second_mu1;
  return Step::Done;
}

static bool AllFinite(const BesselJYValues& v) {
  return std::isfinite(v.J) && std::isfinite(v.Y) && std::isfinite(v.Jp) &&
         std::isfinite(v.Yp);
}

static bool AllFinite(const BesselIKValues& v) {
  return std::isfinite(v.I) && std::isfinite(v.K) && std::isfinite(v.Ip) &&
         std::isfinite(v.Kp);
}

}  // namespace kyv

void kyv::SetBesselArgumentError(Real nu, Real x) {
  SetError(kErrCannotEvaluate, "Bessel", MessageValuePair(nu, x));
}

bool kyv::ChebyshevEval(std::span<const Real> c, Real x, Real a, Real b,
                        Real& value) {
  if (c.empty() || !(x >= a && x <= b)) {
    SetError(
        kErrCannotEvaluate, "Chebyshev",
        FormatValue(DecForm{DecStyle::Auto, SettingsState().AutoSigDigits}, x));
    return false;
  }
  // Clenshaw: d_j = 2y d_j+1 - d_j+2 + c_j; f = y d_1 - d_2 + c_0/2.
  const Real y = (2.0L * x - a - b) / (b - a);
  const Real y2 = 2.0L * y;
  Real d = 0.0L;
  Real dd = 0.0L;
  for (std::size_t j = c.size() - 1; j >= 1; --j) {
    const Real saved = d;
    d = y2 * d - dd + c[j];
    dd = saved;
  }
  value = y * d - dd + 0.5L * c[0];
  return true;
}

bool kyv::GammaChebyshev(Real x, GammaChebyshevValues& out) {
  const Real xx = 8.0L * x * x - 1.0L;
  if (!ChebyshevEval(kGamma1Chebyshev, xx, -1.0L, 1.0L, out.Gamma1))
    return false;
  if (!ChebyshevEval(kGamma2Chebyshev, xx, -1.0L, 1.0L, out.Gamma2))
    return false;
  out.GammaPlus = out.Gamma2 - x * out.Gamma1;
  out.GammaMinus = out.Gamma2 + x * out.Gamma1;
  return true;
}

namespace kyv {

// Runs one recurrence (`compute`) for order nu at x, starting from the
// split index `nl`; every failure becomes the argument error, and `out` is
// written only when all values came out finite.
template <class Values, class Compute>
static bool RunBessel(Real x, Real nu, Real nl, Compute compute, Values& out) {
  out = Values{};
  BesselWork w;
  const bool arguments_ok = x > 0.0L && nu >= 0.0L;
  if (!arguments_ok || !StartWork(w, x, nu, nl)) {
    SetBesselArgumentError(nu, x);
    return false;
  }
  FpGuard guard;
  Values v;
  const Step s = compute(w, v);
  if (s == Step::ErrorSet) return false;
  if (s == Step::Failed || guard.Faulted() || !AllFinite(v)) {
    SetBesselArgumentError(nu, x);
    return false;
  }
  out = v;
  return true;
}

}  // namespace kyv

bool kyv::BesselJY(Real x, Real nu, BesselJYValues& out) {
  // nl = int(nu + 1/2) below x = 2, else int(max(0, nu - x + 3/2)).
  const Real nl = x < kSeriesSwitchX ? nu + 0.5L : nu - x + 1.5L;
  return RunBessel(x, nu, nl, ComputeJY, out);
}

bool kyv::BesselIK(Real x, Real nu, BesselIKValues& out) {
  return RunBessel(x, nu, nu + 0.5L, ComputeIK, out);
}

kyv::Real kyv::BesselJOfOrder(Real nu, Real x) {
  if (nu == 0.0L) return BesselJ0(x);
  BesselJYValues v;
  if (!BesselJY(x, std::fabs(nu), v)) return kFailedResult;
  if (nu > 0.0L) return v.J;
  const Real angle = std::fabs(nu) * kPiReal;
  return std::cos(angle) * v.J - std::sin(angle) * v.Y;
}

kyv::Real kyv::BesselYOfOrder(Real nu, Real x) {
  if (nu == 0.0L) return BesselY0(x);
  BesselJYValues v;
  if (!BesselJY(x, std::fabs(nu), v)) return kFailedResult;
  if (nu > 0.0L) return v.Y;
  const Real angle = std::fabs(nu) * kPiReal;
  return std::sin(angle) * v.J + std::cos(angle) * v.Y;
}

kyv::Real kyv::BesselIOfOrder(Real nu, Real x) {
  if (nu == 0.0L) return BesselI0(x);
  BesselIKValues v;
  if (!BesselIK(x, std::fabs(nu), v)) return kFailedResult;
  if (nu > 0.0L) return v.I;
  return v.I + kTwoOverPiReal * std::sin(std::fabs(nu) * kPiReal) * v.K;
}

kyv::Real kyv::BesselKOfOrder(Real nu, Real x) {
  if (nu == 0.0L) return BesselK0(x);
  BesselIKValues v;
  if (!BesselIK(x, std::fabs(nu), v)) return kFailedResult;
  return v.K;
}

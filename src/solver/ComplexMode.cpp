// ComplexMode.cpp - complex-number mode of the evaluator. A complex value
// is the pair (value-stack slot, imaginary-stack slot) at one depth; a
// variable's real part goes onto the value stack only and its imaginary
// part onto the imaginary stack only, so every operation first brings the
// two stacks to the same depth. Logarithm, powers and roots use the
// principal branch: ln z = ln|z| + i arg z, arg z in (-pi, pi].
#include "solver/ComplexMode.h"

#include <cmath>
#include <cstdint>

#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"

namespace kyv {

// Help context of error 262.
static constexpr std::int32_t kHelpComplexOnly = 207;
// Both parts of a failed division or logarithm.
static constexpr Real kFailedPart = -100.0L;
// A logarithm of a magnitude below this gives (0, 0) with its error.
static constexpr Real kZeroMagnitude = 1e-18L;
// Below this |LHS| the imaginary residual is not divided by it.
static constexpr Real kTinyImagLHS = 1e-30L;

static ComplexValue Top(const EvalFrame& f) {
  return {f.stack[f.sp], f.imag[f.sp]};
}

static void SetTop(EvalFrame& f, ComplexValue z) {
  f.stack[f.sp] = z.re;
  f.imag[f.sp] = z.im;
}

static ComplexValue Subtract(ComplexValue a, ComplexValue b) {
  return {a.re - b.re, a.im - b.im};
}

static bool DegreeMode(const EvalFrame& f) {
  return f.rd_conv == kDegreeFactor;
}

// The angle of a trigonometric argument in radians: in degree mode the
// real part is converted with the decimal pi.
static ComplexValue TrigArgument(const EvalFrame& f, ComplexValue z) {
  if (DegreeMode(f)) z.re = z.re * kPiReal / 180;
  return z;
}

// a^b = exp(b ln a); 0 to any power is 0, without the logarithm's error.
static ComplexValue ComplexPower(ComplexValue a, ComplexValue b) {
  const bool had_error = HasError();
  const ComplexValue l = ComplexLn(a);
  if (!had_error && IsError(kErrLogDomain) && a.re == 0) {
    ClearError();
    return {0.0L, 0.0L};
  }
  if (HasError()) return l;
  return ComplexExp(ComplexMultiply(l, b));
}

// sinh and cosh of z = a + ib: (sinh a cos b, cosh a sin b) and
// (cosh a cos b, sinh a sin b).
static ComplexValue ComplexSinh(ComplexValue z) {
  const Real p = SafeExp(z.re);
  const Real m = SafeExp(-z.re);
  return {(p - m) / 2 * std::cos(z.im), (p + m) / 2 * std::sin(z.im)};
}

static ComplexValue ComplexCosh(ComplexValue z) {
  const Real p = SafeExp(z.re);
  const Real m = SafeExp(-z.re);
  return {(p + m) / 2 * std::cos(z.im), (p - m) / 2 * std::sin(z.im)};
}

// arcsin z = -i ln(iz + sqrt(1 - z^2)).
static ComplexValue ComplexArcSin(ComplexValue z) {
  const ComplexValue z2 = ComplexMultiply(z, z);
  const ComplexValue w = ComplexSqrt({1 - z2.re, -z2.im});
  const ComplexValue l = ComplexLn({w.re - z.im, w.im + z.re});
  return {l.im, -l.re};
}

static void RunComplexEqualSign(EvalFrame& f, ComplexValue a, ComplexValue b) {
  EquationRec& eqn = f.eqn;
  const Real scale = eqn.EType == RealImagType::imagPart ? b.im : b.re;
  eqn.LHS = scale != 0 ? scale : kNoScaleLHS;
  f.right_side = b.re;
  f.equal_done = true;
  SetTop(f, Subtract(a, b));
}

static bool CurrentBlockIsComplex() {
  const BlockRec* block = G().CurrentBlock;
  return block != nullptr && block->doComplex;
}

static bool RequireComplexBlock(EvalFrame& f) {
  if (CurrentBlockIsComplex()) return true;
  SetError(kErrComplexModeOnly);
  G().NextHelpContext = kHelpComplexOnly;
  StopWith(f, kFailedResult);
  return false;
}

static ComplexValue ComplexPartOf(const EvalFrame& f, std::int32_t sub,
                                  ComplexValue z) {
  Real r = 0.0L;
  Real theta = 0.0L;
  RectToPolar(r, theta, z.re, z.im);
  switch (sub) {
    case kSubReal:
      return {z.re, 0.0L};
    case kSubImag:
      return {0.0L, z.im};
    case kSubMagnitude:
      return {r, 0.0L};
    case kSubAngle:
      return {theta / f.rd_conv, 0.0L};
    case kSubAngleDeg:
      return {theta * 180 / kPiReal, 0.0L};
    case kSubAngleRad:
      return {theta, 0.0L};
    case kSubConj:
      return {z.re, -z.im};
    default: {  // kSubCis
      const Real t = TrigArgument(f, z).re;
      return {std::cos(t), std::sin(t)};
    }
  }
}

}  // namespace kyv

kyv::ComplexValue kyv::ComplexMultiply(ComplexValue a, ComplexValue b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

kyv::ComplexValue kyv::ComplexDivide(ComplexValue a, ComplexValue b) {
  const Real d = b.re * b.re + b.im * b.im;
  if (d == 0) {
    SetError(kErrDivisionByZero);
    return {kFailedPart, kFailedPart};
  }
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}

kyv::ComplexValue kyv::ComplexExp(ComplexValue z) {
  const Real m = SafeExp(z.re);
  return {m * std::cos(z.im), m * std::sin(z.im)};
}

kyv::ComplexValue kyv::ComplexLn(ComplexValue z) {
  Real r = 0.0L;
  Real theta = 0.0L;
  RectToPolar(r, theta, z.re, z.im);
  if (r > 0) return {std::log(r), theta};
  SetError(kErrLogDomain);
  if (r < kZeroMagnitude) return {0.0L, 0.0L};
  return {kFailedPart, kFailedPart};
}

kyv::ComplexValue kyv::ComplexSqrt(ComplexValue z) {
  Real r = 0.0L;
  Real theta = 0.0L;
  RectToPolar(r, theta, z.re, z.im);
  const Real root = std::sqrt(r);
  return {root * std::cos(theta / 2), root * std::sin(theta / 2)};
}

kyv::ComplexValue kyv::ComplexSin(ComplexValue z) {
  const ComplexValue p = ComplexExp({-z.im, z.re});  // e^(iz)
  const ComplexValue m = ComplexExp({z.im, -z.re});  // e^(-iz)
  return ComplexDivide(Subtract(p, m), {0.0L, 2.0L});
}

kyv::ComplexValue kyv::ComplexCos(ComplexValue z) {
  const ComplexValue p = ComplexExp({-z.im, z.re});
  const ComplexValue m = ComplexExp({z.im, -z.re});
  return ComplexDivide({p.re + m.re, p.im + m.im}, {2.0L, 0.0L});
}

bool kyv::PushImaginary(EvalFrame& f, Real y) {
  if (++f.isp > kMaxImagStack) {
    f.isp = kMaxImagStack;
    SetError(kErrTooManyArguments);
    StopWith(f, kFailedResult);
    return false;
  }
  f.imag[f.isp] = y;
  return true;
}

bool kyv::BalanceComplexStacks(EvalFrame& f) {
  while (f.isp < f.sp)
    if (!PushImaginary(f, 0.0L)) return false;
  while (f.sp < f.isp) {
    if (!Push(f, 0.0L)) {
      StopWith(f, kFailedResult);
      return false;
    }
  }
  return true;
}

void kyv::AlignRealResult(EvalFrame& f) {
  while (f.isp < f.sp)
    if (!PushImaginary(f, 0.0L)) return;
  f.isp = f.sp;
  f.imag[f.sp] = 0.0L;
}

void kyv::RunComplexOperator(EvalFrame& f, std::int32_t token) {
  if (!BalanceComplexStacks(f)) return;
  if (token == kTokNegate) {
    SetTop(f, {-f.stack[f.sp], -f.imag[f.sp]});
    return;
  }
  if (f.sp < 2) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  const ComplexValue b = Top(f);
  --f.sp;
  --f.isp;
  const ComplexValue a = Top(f);
  switch (token) {
    case kTokPlus:
      SetTop(f, {a.re + b.re, a.im + b.im});
      return;
    case kTokMinus:
      SetTop(f, Subtract(a, b));
      return;
    case kTokEquals:
      RunComplexEqualSign(f, a, b);
      return;
    case kTokTimes:
      SetTop(f, ComplexMultiply(a, b));
      return;
    case kTokDivide:
      SetTop(f, ComplexDivide(a, b));
      return;
    case kTokPower:
      SetTop(f, ComplexPower(a, b));
      return;
    default:
      return;
  }
}

bool kyv::RunComplexFunction(EvalFrame& f, std::int32_t token) {
  if (token == kTokArcCos || token == kTokArcTan) return false;
  if (!BalanceComplexStacks(f)) return true;
  const ComplexValue z = Top(f);
  switch (token) {
    case kTokExp:
      SetTop(f, ComplexExp(z));
      return true;
    case kTokLog10: {
      const ComplexValue l = ComplexLn(z);
      SetTop(f, {l.re / std::log(10.0L), l.im});
      return true;
    }
    case kTokLn:
      SetTop(f, ComplexLn(z));
      return true;
    case kTokSin:
      SetTop(f, ComplexSin(TrigArgument(f, z)));
      return true;
    case kTokCos:
      SetTop(f, ComplexCos(TrigArgument(f, z)));
      return true;
    case kTokTan: {
      const ComplexValue w = TrigArgument(f, z);
      SetTop(f, ComplexDivide(ComplexSin(w), ComplexCos(w)));
      return true;
    }
    case kTokSqrt:
      SetTop(f, ComplexSqrt(z));
      return true;
    case kTokAbs:
      SetTop(f, {std::sqrt(z.re * z.re + z.im * z.im), 0.0L});
      return true;
    case kTokArcSin:
      SetTop(f, ComplexArcSin(z));
      return true;
    case kTokSinh:
      SetTop(f, ComplexSinh(z));
      return true;
    case kTokCosh:
      SetTop(f, ComplexCosh(z));
      return true;
    case kTokTanh:
      SetTop(f, ComplexDivide(ComplexSinh(z), ComplexCosh(z)));
      return true;
    default:
      return false;
  }
}

void kyv::RunComplexPart(EvalFrame& f) {
  if (!RequireComplexBlock(f)) return;
  if (!BalanceComplexStacks(f)) return;
  if (f.sp < 2) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  const ComplexValue z = Top(f);
  --f.sp;
  --f.isp;
  const auto sub = RoundedOperand(f.stack[f.sp], kSubReal, kSubCis);
  if (!sub) return;  // no member: the sub-code stays in its slot
  SetTop(f, ComplexPartOf(f, *sub, z));
}

void kyv::RunPolarToRect(EvalFrame& f) {
  if (!RequireComplexBlock(f)) return;
  if (!BalanceComplexStacks(f)) return;
  if (f.sp < 3) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  const Real r = f.stack[f.sp - 1];
  const Real angle = f.stack[f.sp];
  f.sp -= 2;
  f.isp -= 2;
  ComplexValue z;
  PolarToRect(z.re, z.im, r, angle * f.rd_conv);
  SetTop(f, z);
}

void kyv::EqualizeComplexStacks(EvalFrame& f) {
  if (f.eqn.EType != RealImagType::imagPart) {
    f.isp = f.sp;
    return;
  }
  // Slots the value stack gains hold no value yet.
  for (std::int32_t i = f.sp + 1; i <= f.isp; ++i) f.stack[i] = 0.0L;
  f.sp = f.isp;
}

bool kyv::ReturnsImaginaryPart(const EvalFrame& f) {
  return f.complex && f.eqn.EType == RealImagType::imagPart &&
         !f.eqn.ImagonLeft;
}

kyv::Real kyv::ImaginaryPartResult(EvalFrame& f) {
  if (f.isp != 1) {
    SetError(kErrSyntaxNameBlank);
    f.imag[1] = kFailedResult;
  }
  const Real r = f.imag[1];
  const Real lhs = f.eqn.LHS;
  f.eqn.RelRes = std::fabs(lhs) > kTinyImagLHS ? r / lhs : r;
  return r;
}

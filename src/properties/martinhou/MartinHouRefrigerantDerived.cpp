// MartinHouRefrigerantDerived.cpp - the refrigerant object's derived
// properties: differences of repeated state calls with fixed steps, taken
// one-sided away from a phase boundary, and the ideal-gas reference of the
// fugacity.
#include <cmath>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/martinhou/MartinHouKernels.h"
#include "properties/martinhou/MartinHouRefrigerant.h"
#include "properties/martinhou/MartinHouStateCalc.h"

namespace kyv {

static constexpr Real kTwoPhaseLow = 0.001L;
static constexpr Real kTwoPhaseHigh = 0.999L;
static constexpr Real kCpStep = 0.001L;  // user's temperature unit
static constexpr Real kCvStep = 0.01L;
static constexpr Real kBetaStep = 0.001L;
static constexpr std::int32_t kHelpSpecHeat = 139;
static constexpr std::int32_t kHelpVolExpCoef = 347;
static constexpr std::int32_t kHelpCompressibility = 619;
static constexpr std::int32_t kErrSoundSpeedLiquid = 148;
static constexpr std::int32_t kKindSoundSpeed = 18;
static constexpr std::int32_t kKindEntropy = 5;
// psia ft3/(lbmol R), Btu/(lbmol R); ft2/in2 times g_c [lb ft/(lbf s2)].
static constexpr Real kGasConstantPV = 10.72881L;
static constexpr Real kGasConstantBtu = 1.9858L;
static constexpr Real kPsiaFt3ToFt2PerS2 = 144.0L * 32.17L;
static constexpr Real kMartinHouRefrigerantDerivedKelvinToRankine = 1.8L;
static constexpr Real kLiquidMark = -100.0L;
static constexpr Real kSmallQuality = 1E-6L;

static MHStateArray& Cache() { return MartinHouRecords().MHStateCache; }
static Real MartinHouRefrigerantDerivedSlot(std::int32_t i) {
  return MartinHouRecords().MHStateCache[static_cast<std::size_t>(i)];
}
// A quality that reads as zero is a liquid for the cv step.
static Real CvQuality(Real x) { return x < kSmallQuality ? kLiquidMark : x; }

}  // namespace kyv

using kyv::MartinHouRefrigerant;

bool MartinHouRefrigerant::RefusesTwoPhase(Real x, const char* label,
                                           std::int32_t help) {
  if (!(x > kTwoPhaseLow && x < kTwoPhaseHigh)) return false;
  DecForm& form = G().WarningDecForm;
  form = DecForm{DecStyle::Auto, 4};
  SetError(kErrTwoPhaseState, label, FormatValue(form, x));
  G().NextHelpContext = help;
  return true;
}

kyv::Real MartinHouRefrigerant::SpecHeat(const PropInfoItems& Value) {
  Real cp = kNoProperty;
  // The state stepped to on a saturation line gives no warnings of its
  // own; the user's preference is not touched for it.
  const bool held = warnings_held_;
  StateCall(AuxiliaryCode(), Value, /*checking=*/false);
  if (HasError()) return kNoProperty;
  const Real x = MartinHouRefrigerantDerivedSlot(kMHCodeX);
  if (RefusesTwoPhase(x, "SpecHeat", kHelpSpecHeat)) return kNoProperty;
  const MHStateArray saved = Cache();
  const Real T = MartinHouRefrigerantDerivedSlot(kMHCodeT);
  Real P = MartinHouRefrigerantDerivedSlot(kMHCodeP);
  // On a saturation line step into the single phase the state lies on.
  if (x >= 0.0L && x <= 0.01L) {
    P *= 1.0001L;
    warnings_held_ = true;
  } else if (x >= kTwoPhaseHigh && x <= 1.0L) {
    P *= 0.9999L;
  }
  if (!Checking) {
    const VarTypeArray codes = VarType;
    VarType[0] = kMHCodeT;
    VarType[1] = kMHCodeP;
    PropInfoItems in{T, P, 0.0L};
    const Real h1 = Enthalpy(in);
    const Real x1 = Quality(in);
    in[0] = T - kCpStep;
    const Real h2 = Enthalpy(in);
    const Real x2 = Quality(in);
    if (x2 != x1) {
      // A phase boundary lies below T: step up instead.
      in[0] = T + kCpStep;
      cp = (Enthalpy(in) - h1) / kCpStep;
    } else {
      cp = (h1 - h2) / kCpStep;
    }
    VarType = codes;
    Cache() = saved;
  }
  warnings_held_ = held;
  return cp;
}

kyv::Real MartinHouRefrigerant::SpecHeat_v(const PropInfoItems&) {
  MartinHouRecords().MHFluidIndex = RefNo;
  const MHStateArray saved = Cache();
  Real cv = kNoProperty;
  if (!Checking && !HasError()) {
    const VarTypeArray codes = VarType;
    const Real T0 = MartinHouRefrigerantDerivedSlot(kMHCodeT);
    const Real u0 = MartinHouRefrigerantDerivedSlot(kMHCodeU);
    const Real x0 = CvQuality(MartinHouRefrigerantDerivedSlot(kMHCodeX));
    PropInfoItems in{T0 - kCvStep, 0.0L, 0.0L};
    VarType[0] = kMHCodeT;
    if (std::fabs(x0) < kTwoPhaseLow) {
      VarType[1] = kMHCodeX;
    } else {
      VarType[1] = kMHCodeV;
      in[1] = MartinHouRefrigerantDerivedSlot(kMHCodeV);
    }
    const Real u1 = IntEnergy(in);
    const Real x1 = CvQuality(MartinHouRefrigerantDerivedSlot(kMHCodeX));
    if (x1 == x0) {
      cv = (u0 - u1) / kCvStep;
    } else {
      in[0] = T0 + kCvStep;
      cv = (IntEnergy(in) - u0) / kCvStep;
    }
    VarType = codes;
  }
  Cache() = saved;
  return cv;
}

kyv::Real MartinHouRefrigerant::CVF(const PropInfoItems& Value) {
  SpecHeat(Value);
  ErrorState().MessageArgs[0] = "Cv";
  if (HasError()) return kNoProperty;
  return SpecHeat_v(Value);
}

kyv::Real MartinHouRefrigerant::SoundSpeed(const PropInfoItems& Value) {
  MartinHouRecords().MHFluidIndex = RefNo;
  const Real cp = SpecHeat(Value);
  ErrorState().MessageArgs[0] = "SoundSpeed";
  if (HasError()) return kNoProperty;
  const Real cv = SpecHeat_v(Value);
  if (HasError()) return kNoProperty;
  Real T = MartinHouRefrigerantDerivedSlot(kMHCodeT);
  Real v = MartinHouRefrigerantDerivedSlot(kMHCodeV);
  ToEnglishUnits(kMHCodeT, T, MW);
  ToEnglishUnits(kMHCodeV, v, MW);
  const Real c2 = -v * v * (cp / cv) * MHdPdv(T, v) * kPsiaFt3ToFt2PerS2;
  // A compressed liquid's cv step lands a hair inside the dome of the
  // liquid-density correlation, so its own quality is asked as well.
  const bool liquid = MartinHouRefrigerantDerivedSlot(kMHCodeX) < 0.0L ||
                      MartinHouRecords().MHState.x < 0.0L;
  if (c2 > 0.0L && !liquid) {
    Real c = std::sqrt(c2);
    FromEnglishUnits(kKindSoundSpeed, c, MW);
    return c;
  }
  SetError(kErrSoundSpeedLiquid);
  return kNoProperty;
}

kyv::Real MartinHouRefrigerant::VolExpCoef(const PropInfoItems& Value) {
  MartinHouRecords().MHFluidIndex = RefNo;
  StateCall(AuxiliaryCode(), Value, /*checking=*/false);
  const MHStateArray saved = Cache();
  if (HasError()) return kNoProperty;
  const Real x = MartinHouRefrigerantDerivedSlot(kMHCodeX);
  if (RefusesTwoPhase(x, "VolExpCoef", kHelpVolExpCoef)) return kNoProperty;
  const Real T = MartinHouRefrigerantDerivedSlot(kMHCodeT);
  Real P = MartinHouRefrigerantDerivedSlot(kMHCodeP);
  if (x >= 0.0L && x <= kTwoPhaseLow)
    P *= 1.01L;
  else if (x >= 0.99L && x <= 1.0L)
    P *= 0.99L;
  Real beta = kNoProperty;
  if (!Checking) {
    const VarTypeArray codes = VarType;
    VarType[0] = kMHCodeT;
    VarType[1] = kMHCodeP;
    PropInfoItems in{T, P, 0.0L};
    const Real rho1 = 1.0L / Volume(in);
    const Real x1 = MartinHouRefrigerantDerivedSlot(kMHCodeX);
    in[0] = T - kBetaStep;
    const Real rho2 = 1.0L / Volume(in);
    const Real x2 = MartinHouRefrigerantDerivedSlot(kMHCodeX);
    if (x2 != x1) {
      in[0] = T + kBetaStep;
      const Real rho3 = 1.0L / Volume(in);
      beta = (rho1 - rho3) / (rho1 * kBetaStep);
    } else {
      beta = -(rho1 - rho2) / (rho1 * kBetaStep);
    }
    VarType = codes;
  }
  Cache() = saved;
  return beta;
}

kyv::Real MartinHouRefrigerant::Compressibility(const PropInfoItems& Value) {
  MartinHouRecords().MHFluidIndex = RefNo;
  StateCall(AuxiliaryCode(), Value, /*checking=*/false);
  if (HasError()) return kNoProperty;
  if (RefusesTwoPhase(MartinHouRefrigerantDerivedSlot(kMHCodeX),
                      "CompressibilityFactor", kHelpCompressibility))
    return kNoProperty;
  Real T = MartinHouRefrigerantDerivedSlot(kMHCodeT);
  Real P = MartinHouRefrigerantDerivedSlot(kMHCodeP);
  Real v = MartinHouRefrigerantDerivedSlot(kMHCodeV);
  ToEnglishUnits(kMHCodeT, T, MW);
  ToEnglishUnits(kMHCodeP, P, MW);
  ToEnglishUnits(kMHCodeV, v, MW);
  return P * v / (kGasConstantPV / MW * T);
}

kyv::Real MartinHouRefrigerant::Fugacity(const PropInfoItems& Value) {
  MartinHouRecords().MHFluidIndex = RefNo;
  const VarTypeArray codes = VarType;
  const std::int32_t asked = AuxiliaryCode();
  StateCall(asked, Value, /*checking=*/false);
  if (Checking) return 1.0L;
  if (HasError()) return kNoProperty;
  Real T = MartinHouRefrigerantDerivedSlot(kMHCodeT);
  const Real h = MartinHouRefrigerantDerivedSlot(kMHCodeH);
  const Real s = MartinHouRefrigerantDerivedSlot(kMHCodeS);
  // The reference: the same temperature at 1 psia, taken as ideal.
  Real P0 = 1.0L;
  FromEnglishUnits(kMHCodeP, P0, MW);
  VarType[0] = kMHCodeT;
  VarType[1] = kMHCodeP;
  StateCall(asked, PropInfoItems{T, P0, 0.0L});
  if (HasError()) {
    VarType = codes;
    return kNoProperty;
  }
  const Real h0 = MartinHouRefrigerantDerivedSlot(kMHCodeH);
  const Real s0 = MartinHouRefrigerantDerivedSlot(kMHCodeS);
  Real R = kGasConstantBtu / MW;
  FromEnglishUnits(kKindEntropy, R, MW);
  ToEnglishUnits(kMHCodeT, T, MW);
  if (PropertyUnitsInForce().Units == SI)
    T /= kMartinHouRefrigerantDerivedKelvinToRankine;
  VarType = codes;
  return P0 * std::exp(((h - h0) / T - (s - s0)) / R);
}

// HelmholtzProperties.cpp - the derived property operations of every
// Helmholtz fluid: specific heats, expansion coefficient, compressibility
// factor, speed of sound and isentropic exponent from the reduced Helmholtz
// energy's derivatives at the solved state; the enthalpy of vaporization,
// the transport combinations, the surface tension and the phase.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "properties/framework/TransportRatios.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {

// Error values of the operations.
static constexpr Real kHeatError = -1.0L;
static constexpr Real kSpeedError = -99.0L;
// Help contexts of the two-phase error.
static constexpr std::int32_t kHelpSpecHeat = 139;
static constexpr std::int32_t kHelpVolExpCoef = 347;
static constexpr std::int32_t kHelpCompressibility = 619;
// A quality strictly between these is a two-phase state.
static constexpr Real kHelmholtzPropertiesTwoPhaseLow = 0.001L;
static constexpr Real kHelmholtzPropertiesTwoPhaseHigh = 0.999L;
// Relative volume steps of the isentropic exponent.
static constexpr Real kVolumeUp = 1.0001L;
static constexpr Real kVolumeDown = 0.9999L;
// Result kinds of FromSIUnits.
static constexpr std::int32_t kHelmholtzPropertiesKindDensity = 15;
static constexpr std::int32_t kKindSurfaceTension = 16;
static constexpr std::int32_t kKindSpeed = 18;
static constexpr std::int32_t kKindExpansion = 22;

static bool HelmholtzPropertiesMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}

static void SetFirstArg(const char* text) {
  ErrorState().MessageArgs[0] = text;
}

// A specific heat per kmol [kJ/kmol-K] in the user's units and basis.
static Real SpecificHeatToUser(const GenEOS& fluid, Real c) {
  FromSIUnits(kInS, c);
  if (!HelmholtzPropertiesMolarBasis()) c /= fluid.MW;
  return c;
}

// The input codes, count and checking mode of a call, put back when the
// operation returns.
class CallCodesGuard {
 public:
  explicit CallCodesGuard(PropertyObject& o)
      : o_(o),
        codes_(o.VarType),
        count_(o.NIndVar),
        checking_(o.Checking) {}
  ~CallCodesGuard() {
    o_.VarType = codes_;
    o_.NIndVar = count_;
    o_.Checking = checking_;
  }
  CallCodesGuard(const CallCodesGuard&) = delete;
  CallCodesGuard& operator=(const CallCodesGuard&) = delete;

 private:
  PropertyObject& o_;
  decltype(PropertyObject::VarType) codes_;
  std::int32_t count_;
  bool checking_;
};

}  // namespace kyv

using kyv::GenEOS;
using kyv::PropInfoItems;
using kyv::Real;

bool GenEOS::SolveDerivedState(const PropInfoItems& Value, bool solve_when_checking) {
  const bool checking = Checking;
  if (solve_when_checking) Checking = false;
  doCalc(NIndVar, DerivedCode(), VarType[0], VarType[1], Value[0], Value[1]);
  Checking = checking;
  return !HasError();
}

bool GenEOS::RefusesTwoPhase(const char* label, std::int32_t help) {
  const Real x = HelmholtzRecords().StateCache[kInX];
  if (!(x > kHelmholtzPropertiesTwoPhaseLow &&
        x < kHelmholtzPropertiesTwoPhaseHigh))
    return false;
  SetError(kErrTwoPhaseState, label,
           FormatValue(DecForm{DecStyle::Auto, 4}, x));
  G().NextHelpContext = help;
  return true;
}

GenEOS::ReducedState GenEOS::CachedReducedState() {
  const HelmholtzStateArray& c = HelmholtzRecords().StateCache;
  ReducedState r;
  r.T = c[kInT];
  ToSIUnits(kInT, r.T);
  r.rho = 1.0L / c[kInV];
  ToSIUnits(kHelmholtzPropertiesKindDensity, r.rho);
  if (HelmholtzPropertiesMolarBasis()) r.rho *= MW;
  r.rho = SinglePhaseDensity(r.T, c[kInX], r.rho);
  r.tau = TCC / r.T;
  r.delta = r.rho * VCC;
  return r;
}

Real GenEOS::SinglePhaseDensity(Real T, Real x, Real rho) {
  if (!(x > 0.0L && x < 1.0L)) return rho;
  return x < 0.5L ? SatLiquidDensity(T) : SatVapourDensity(T);
}

GenEOS::DerivativeGroups GenEOS::GroupsAt(const ReducedState& r) {
  return GroupsAt(r.tau, r.delta, /*exact_dd=*/false);
}

GenEOS::DerivativeGroups GenEOS::GroupsAt(Real tau, Real delta,
                                          bool exact_dd) {
  // The exact second derivative first: where a fluid keeps its last pass,
  // that pass serves the others.
  const Real step_dd =
      exact_dd ? dPhi_res_delta_delta_step(tau, delta) : 0.0L;
  const Real phir_d = dPhi_res_delta(tau, delta);
  const Real phir_dd =
      exact_dd ? step_dd : dPhi_res_delta_delta(tau, delta);
  const Real phir_dt = dPhi_res_delta_tau(tau, delta);
  DerivativeGroups g;
  g.A = 1.0L + delta * phir_d - delta * tau * phir_dt;
  g.B = 1.0L + 2.0L * delta * phir_d + delta * delta * phir_dd;
  g.C = tau * tau *
        (dPhi_id_tau_tau(tau, delta) + dPhi_res_tau_tau(tau, delta));
  return g;
}

Real GenEOS::SpecHeat(const PropInfoItems& Value) {
  if (Checking) return 1.0L;
  if (!SolveDerivedState(Value, /*solve_when_checking=*/false)) return kHeatError;
  if (RefusesTwoPhase("SpecHeat", kHelpSpecHeat)) return kHeatError;
  const DerivativeGroups g = GroupsAt(CachedReducedState());
  return SpecificHeatToUser(*this, R * (g.A * g.A / g.B - g.C));
}

Real GenEOS::SpecHeat_v(const PropInfoItems& Value) {
  if (Checking) return 1.0L;
  if (!SolveDerivedState(Value, /*solve_when_checking=*/false)) return kHeatError;
  if (RefusesTwoPhase("SpecHeat", kHelpSpecHeat)) return kHeatError;
  const DerivativeGroups g = GroupsAt(CachedReducedState());
  return SpecificHeatToUser(*this, -R * g.C);
}

Real GenEOS::CVF(const PropInfoItems& Value) {
  SpecHeat(Value);
  SetFirstArg("Cv");
  if (HasError()) return kHeatError;
  const CallCodesGuard guard(*this);
  return SpecHeat_v(Value);
}

Real GenEOS::VolExpCoef(const PropInfoItems& Value) {
  if (!SolveDerivedState(Value, /*solve_when_checking=*/true)) return kHeatError;
  if (RefusesTwoPhase("VolExpCoef", kHelpVolExpCoef)) return kHeatError;
  const ReducedState r = CachedReducedState();
  const DerivativeGroups g = GroupsAt(r);
  // (dp/dT)_rho / (rho (dp/drho)_T) = A / (T B).
  Real beta = g.A / (r.T * g.B);
  FromSIUnits(kKindExpansion, beta);
  return beta;
}

Real GenEOS::Compressibility(const PropInfoItems& Value) {
  if (!SolveDerivedState(Value, /*solve_when_checking=*/true)) return kHeatError;
  if (RefusesTwoPhase("CompressibilityFactor", kHelpCompressibility))
    return kHeatError;
  const ReducedState r = CachedReducedState();
  Real P = HelmholtzRecords().StateCache[kInP];
  ToSIUnits(kInP, P);
  return P * MW / (R * r.rho * r.T);
}

Real GenEOS::SoundSpeed(const PropInfoItems& Value) {
  // No state of this call exists in checking mode.
  if (Checking) return kSpeedError;
  SpecHeat(Value);
  SetFirstArg("SoundSpeed");
  if (HasError()) return kSpeedError;
  const ReducedState r = CachedReducedState();
  const DerivativeGroups g = GroupsAt(r);
  // w^2 = (R/MW) T (B - A^2/C), in kJ/kg = 1000 m2/s2.
  Real w = std::sqrt(1000.0L * (R / MW) * r.T * (g.B - g.A * g.A / g.C));
  FromSIUnits(kKindSpeed, w);
  return w;
}

Real GenEOS::IsentropicExponent(const PropInfoItems& Value) {
  const CallCodesGuard guard(*this);
  Checking = false;
  if (!SolveDerivedState(Value, /*solve_when_checking=*/false)) return kNoProperty;
  const HelmholtzStateArray& c = HelmholtzRecords().StateCache;
  const Real v = c[kInV];
  const Real P = c[kInP];
  const Real s = c[kInS];
  VarType[0] = kInV;
  VarType[1] = kInS;
  NIndVar = 2;
  doCalc(NIndVar, kInU, kInV, kInS, kVolumeUp * v, s);
  if (ErrorNumber() != 0) return kNoProperty;
  const Real P_up = c[kInP];
  doCalc(NIndVar, kInU, kInV, kInS, kVolumeDown * v, s);
  if (ErrorNumber() != 0) return kNoProperty;
  const Real P_down = c[kInP];
  return -v / P * (P_up - P_down) / (kVolumeUp * v - kVolumeDown * v);
}

Real GenEOS::Enthalpy_vaporization(const PropInfoItems& Value) {
  if (NIndVar != 1 || (VarType[0] != kInT && VarType[0] != kInP)) {
    const auto& table = G().SubstanceTable;
    const std::string name =
        SubstanceNo >= 0 &&
                static_cast<std::size_t>(SubstanceNo) < table.size()
            ? table[static_cast<std::size_t>(SubstanceNo)].Name
            : std::string();
    SetError(kErrVaporizationInput, "Enthalpy_vaporization", name);
    return kNoProperty;
  }
  const bool checking = Checking;
  Checking = false;
  NIndVar = 2;
  VarType[1] = kInX;
  // An error of the first solve must not be cleared by the second.
  doCalc(NIndVar, kInH, VarType[0], kInX, Value[0], 0.0L);
  const Real h_f = HelmholtzRecords().StateCache[kInH];
  if (!HasError())
    doCalc(NIndVar, kInH, VarType[0], kInX, Value[0], 1.0L);
  const Real h_g = HelmholtzRecords().StateCache[kInH];
  NIndVar = 1;
  Checking = checking;
  if (HasError()) return kNoProperty;
  return h_g - h_f;
}

Real GenEOS::Prandtl(const PropInfoItems& Value) {
  SetFirstArg("Prandtl number");
  if (Checking) return kNoProperty;
  if (NIndVar != 2) {
    SetError(kErrTwoInputsNeeded, "Prandtl number");
    return kNoProperty;
  }
  return PrandtlOfParts(*this, Value, MW, nullptr);
}

Real GenEOS::ThermalDiffusivity(const PropInfoItems& Value) {
  return ThermalDiffusivityOf(*this, Value);
}

Real GenEOS::KinematicViscosity(const PropInfoItems& Value) {
  return KinematicViscosityOf(*this, Value);
}

Real GenEOS::SurfaceTension(const PropInfoItems& Value) {
  if (TSurTenMin < 0.0L) {
    SetError(kErrPropertyData, "Surface tension");
    return kNoProperty;
  }
  if (NIndVar != 1 || VarType[0] != kInT) {
    SetError(kErrTemperatureOnly, "SurfaceTension");
    return kNoProperty;
  }
  Real T = Value[0];
  ToSIUnits(kInT, T);
  if (T < TSurTenMin || T > TSurTenMax) {
    const DecForm form{DecStyle::Auto, 3};
    if (HelpContext > 0) G().NextHelpContext = HelpContext;
    if (WarningsAsked())
      AddWarning(MessageWithArgs(kMsgTemperatureRange,
                                 FormatValue(form, TSurTenMin) + " K < T < " +
                                     FormatValue(form, TSurTenMax) + " K",
                                 FormatValue(form, T) + " K", ""));
  }
  // PowerReal gives 0 for a base of 0 or less: sigma = 0 from TCC on.
  Real sigma = 0.0L;
  for (std::size_t k = 0; k < SurTenC.size(); ++k)
    sigma += SurTenC[k] * PowerReal(1.0L - T / TCC, SurTenX[k]);
  // A fit whose negative term has the smaller exponent turns negative
  // just below Tc (sulfur dioxide's above 417 K); the tension is 0 there.
  sigma = std::max(sigma, 0.0L);
  FromSIUnits(kKindSurfaceTension, sigma);
  return sigma;
}

Real GenEOS::Phase(const PropInfoItems& Value) {
  const Real undefined = StoreStringValue("undefined");
  if (Checking) return undefined;
  if (!SolveDerivedState(Value, /*solve_when_checking=*/true))
    return StoreStringValue("Undefined");
  return HelmholtzRecords().StateCache[kStateSlotPhase];
}

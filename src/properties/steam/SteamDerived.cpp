// SteamDerived.cpp - saturation, specific heats, sound speed and the other
// derived properties of water substance. The derivatives are one-sided
// differences of states found by the object's own operations; steps in the
// user's units keep the results in the user's units.
#include "properties/steam/SteamDerived.h"

#include <cmath>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "properties/steam/SteamCore.h"
#include "properties/steam/SteamRecs.h"
#include "properties/steam/SteamState.h"

namespace kyv {

static constexpr std::int32_t kHelpSpecHeat = 139;
static constexpr Real kMeltingT = 273.15L;  // [K]
static constexpr Real kMeltingBand = 0.001L;  // [K] cp steps away from it
// Universal gas constants [kJ/(kmol K)] of the compressibility factor and
// of the fugacity, as those operations define them.
static constexpr Real kRCompressibility = 8.3141L;
static constexpr Real kRFugacity = 8.3144L;

static SteamStateArray& State() { return SteamRecords().State; }
static Real SteamDerivedSlot(std::int32_t i) { return SteamRecords().State[i]; }
static bool MolarBasis() { return PropertyUnitsInForce().Specific == Molar; }
static bool English() { return PropertyUnitsInForce().Units == Eng; }

// Replaces %%1 of the pending message by the name of the operation that
// failed through another.
static void NameFailedOperation(const char* what) {
  ErrorState().MessageArgs[0] = what;
}

// Qualities near the liquid line count as liquid, so that a saturated
// liquid and a compressed liquid compare equal.
static Real LiquidMarked(Real x, Real below) {
  return x < below ? kSteamLiquidMark : x;
}

namespace {
// Puts the object's input count, codes and checking flag back on every
// way out of an operation that perturbs them.
class InputGuard {
 public:
  explicit InputGuard(PropertyObject& o)
      : o_(o), n_(o.NIndVar), codes_(o.VarType), checking_(o.Checking) {}
  ~InputGuard() {
    o_.NIndVar = n_;
    o_.VarType = codes_;
    o_.Checking = checking_;
  }
  InputGuard(const InputGuard&) = delete;
  InputGuard& operator=(const InputGuard&) = delete;

 private:
  PropertyObject& o_;
  std::int32_t n_;
  VarTypeArray codes_;
  bool checking_;
};

// Puts the state array back on every way out.
class StateGuard {
 public:
  StateGuard() : saved_(SteamRecords().State) {}
  ~StateGuard() { SteamRecords().State = saved_; }
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;

 private:
  SteamStateArray saved_;
};
}  // namespace

// A two-input state of the object's own operation `op` at codes
// (`code1`, `code2`).
template <class Op>
static Real SteamDerivedAt(PropertyObject& o, Op op, std::int32_t code1,
                           Real x1, std::int32_t code2, Real x2) {
  o.NIndVar = 2;
  o.VarType = {code1, code2, 0};
  return (o.*op)(PropInfoItems{x1, x2, 0.0L});
}

}  // namespace kyv

std::int32_t kyv::SteamAskedCode(const PropertyObject& o) {
  return o.VarType[0] == kInU || o.VarType[1] == kInU ? kInH : kInU;
}

void kyv::SteamStateOfInputs(const PropertyObject& o, bool ice, bool checking,
                             const PropInfoItems& Value) {
  CalcSteamState(checking, ice, o.NIndVar, SteamAskedCode(o), o.VarType[0],
                 o.VarType[1], Value[0], Value[1]);
}

bool kyv::SteamRefusesTwoPhase(const char* what, std::int32_t help) {
  const Real x = SteamDerivedSlot(kInX);
  if (!(x > 0.001L && x < 0.999L)) return false;
  SetError(kErrTwoPhaseState, what, FormatValue(DecForm{DecStyle::Auto, 4}, x));
  if (help != 0) ErrorState().NextHelpContext = help;
  return true;
}

// ------------------------------------------------------------ saturation

// T_sat and P_sat: the state at quality 0.5 of the one input.
static kyv::Real SaturationOf(kyv::PropertyObject& o, bool ice,
                              const kyv::PropInfoItems& Value,
                              std::int32_t input, const char* what,
                              const char* input_name) {
  using namespace kyv;
  if (o.NIndVar != 1 || o.VarType[0] != input) {
    SetError(kErrOnlyInput, what, input_name);
    return kNoProperty;
  }
  o.NIndVar = 2;
  o.VarType[1] = kInX;
  const std::int32_t asked = input == kInP ? kInT : kInP;
  CalcSteamState(o.Checking, ice, 2, asked, input, kInX, Value[0], 0.5L);
  o.NIndVar = 1;
  return SteamDerivedSlot(asked);
}

kyv::Real kyv::SteamT_sat(PropertyObject& o, bool ice,
                          const PropInfoItems& Value) {
  return SaturationOf(o, ice, Value, kInP, "T_sat", "Pressure");
}

kyv::Real kyv::SteamP_sat(PropertyObject& o, bool ice,
                          const PropInfoItems& Value) {
  return SaturationOf(o, ice, Value, kInT, "P_sat", "Temperature");
}

kyv::Real kyv::SteamNormalBoilingPt(PropertyObject& o) {
  o.NIndVar = 1;
  o.VarType[0] = kInP;
  Real P = 101.3L;  // [kPa], as the operation defines it
  FromSIUnits(kInP, P);
  const Real T = o.T_sat(PropInfoItems{P, 0.0L, 0.0L});
  o.NIndVar = 0;
  return HasError() ? kNoProperty : T;
}

kyv::Real kyv::SteamEnthalpy_vaporization(PropertyObject& o, bool ice,
                                          const PropInfoItems& Value) {
  if (o.NIndVar != 1 || (o.VarType[0] != kInT && o.VarType[0] != kInP)) {
    const auto& table = G().SubstanceTable;
    const std::string name =
        o.SubstanceNo >= 0 &&
                o.SubstanceNo < static_cast<std::int32_t>(table.size())
            ? table[o.SubstanceNo].Name
            : std::string();
    SetError(kErrVaporizationInput, "Enthalpy_vaporization", name);
    return kNoProperty;
  }
  // The compiler's probe with inputs of 1 is no state to compute.
  if (o.Checking) return kNoProperty;
  const std::int32_t code = o.VarType[0];
  CalcSteamState(false, ice, 2, kInH, code, kInX, Value[0], 0.0L);
  const Real hf = SteamDerivedSlot(kInH);
  if (HasError()) return kNoProperty;
  CalcSteamState(false, ice, 2, kInH, code, kInX, Value[0], 1.0L);
  const Real hg = SteamDerivedSlot(kInH);
  return HasError() ? kNoProperty : hg - hf;
}

// ------------------------------------------------------------ cp, cv

namespace kyv {
static Real PhaseDensity(Real T, Real x, Real v_user);
}

kyv::Real kyv::SteamSpecHeat(PropertyObject& o, bool ice,
                             const PropInfoItems& Value) {
  SteamStateArray& st = State();
  // No remembered state may answer: the perturbed calls below rely on
  // their own states.
  for (std::int32_t i = 1; i <= kSteamSlotMark; ++i) st[i] = -999.0L;
  if (o.VarType[0] == kInH || o.VarType[1] == kInH)
    o.IntEnergy(Value);
  else
    o.Enthalpy(Value);
  if (HasError()) return kSteamFailedSpecHeat;
  if (SteamRefusesTwoPhase("SpecHeat", kHelpSpecHeat))
    return kSteamFailedSpecHeat;
  const StateGuard state_guard;
  const Real x = st[kInX];
  // A single-phase fluid state has the equation's own cp: a difference of
  // two states, each found to a pressure tolerance, loses it near the
  // critical point, where the density hardly moves the pressure. The
  // melting point keeps its one-sided steps below.
  Real T_state = st[kInT];
  ToSIUnits(kInT, T_state);
  if (!ice && !o.Checking && T_state >= kMeltingT + kMeltingBand &&
      (x == kSteamVapourMark || x == kSteamLiquidMark)) {
    const Real rho = PhaseDensity(T_state, x, st[kInV]);
    Real cp = SteamSpecHeatAt(T_state, rho);
    if (HasError()) return kSteamFailedSpecHeat;
    FromSIUnits(8, cp);
    if (MolarBasis()) cp *= kWaterMolarMass;
    return cp;
  }
  Real T0 = st[kInT];
  if (x == 1.0L) T0 += 0.01L;
  Real P0 = st[kInP];
  if (x <= 0.01L)
    P0 *= 1.0001L;
  else if (x >= 0.999L)
    P0 *= 0.999L;
  if (o.Checking || HasError()) return kSteamFailedSpecHeat;

  const InputGuard input_guard(o);
  // Never straddle the melting point: step from its solid or liquid side.
  Real T1 = T0;
  Real T_kelvin = T0;
  ToSIUnits(kInT, T_kelvin);
  if (std::fabs(T_kelvin - kMeltingT) < kMeltingBand)
    T1 = ice ? T0 - 0.001L : T0 + 0.0015L;
  const auto h_at = [&](Real T) {
    return SteamDerivedAt(o, &PropertyObject::Enthalpy, kInT, T, kInP, P0);
  };
  const Real h1 = h_at(T1);
  const Real x1 = LiquidMarked(st[kInX], 0.001L);
  if (HasError()) return kSteamFailedSpecHeat;
  const Real h2 = h_at(T1 - 0.001L);
  Real x2 = LiquidMarked(st[kInX], 0.001L);
  if (HasError()) return kSteamFailedSpecHeat;
  // A jump in h at one phase mark is a phase change all the same.
  if (std::fabs(h2 - h1) > 100.0L && x1 == x2) x2 = 999.0L;
  if (x1 == x2) return (h1 - h2) / 0.001L;
  const Real h3 = h_at(T1 + 0.001L);
  if (HasError()) return kSteamFailedSpecHeat;
  return (h3 - h1) / 0.001L;
}

kyv::Real kyv::SteamSpecHeat_v(PropertyObject& o) {
  const StateGuard state_guard;
  if (o.Checking || HasError()) return kNoProperty;
  const InputGuard input_guard(o);
  const SteamStateArray& st = State();
  Real T0 = st[kInT];
  Real u0 = st[kInU];
  Real x0 = st[kInX];
  if (x0 == 1.0L) {
    T0 += 1.0L;
    u0 =
        SteamDerivedAt(o, &PropertyObject::IntEnergy, kInT, T0, kInP, st[kInP]);
    x0 = st[kInX];
    if (HasError()) return kNoProperty;
  }
  x0 = LiquidMarked(x0, 1e-6L);
  const Real vS = st[kInV];
  constexpr Real dT = 0.1L;
  const bool saturated_liquid = std::fabs(x0) < 0.001L;
  const std::int32_t code2 = saturated_liquid ? kInX : kInV;
  const Real x2_value = saturated_liquid ? 0.0L : vS;
  const auto u_at = [&](Real T) {
    return SteamDerivedAt(o, &PropertyObject::IntEnergy, kInT, T, code2,
                          x2_value);
  };
  const Real u1 = u_at(T0 - dT);
  const Real x1 = LiquidMarked(st[kInX], 0.001L);
  if (HasError()) return kNoProperty;
  if (x1 == x0) return (u0 - u1) / dT;
  const Real u2 = u_at(T0 + dT);
  if (HasError()) return kNoProperty;
  return (u2 - u0) / dT;
}

kyv::Real kyv::SteamCVF(PropertyObject& o, const PropInfoItems& Value) {
  o.SpecHeat(Value);
  if (HasError()) {
    NameFailedOperation("Cv");
    return kNoProperty;
  }
  return SteamSpecHeat_v(o);
}

// ------------------------------------------------------------ sound speed

// The pressure step of the sound speed: 0.1 kPa (or psia) in the user's
// pressure unit.
static kyv::Real SoundSpeedPressureStep() {
  using namespace kyv;
  switch (PropertyUnitsInForce().PUnits) {
    case baratm:
      return 0.001L;
    case Pa:
      return 100.0L;
    case MPa:
      return 0.0001L;
    default:
      return 0.1L;
  }
}

// (dP/dv)_T at (T0, P0) in the user's units by a difference of volumes;
// the ideal-gas value -P0/vS when the volumes do not differ.
static kyv::Real IsothermalSlope(kyv::PropertyObject& o, kyv::Real T0,
                                 kyv::Real P0, kyv::Real vS) {
  using namespace kyv;
  Real dP = SoundSpeedPressureStep();
  if (dP / P0 > 0.1L) dP = 0.01L * P0;
  const auto v_at = [&](Real P) {
    return SteamDerivedAt(o, &PropertyObject::Volume, kInT, T0, kInP, P);
  };
  const Real vA = v_at(P0 + dP / 2);
  const Real x1 = LiquidMarked(SteamDerivedSlot(kInX), 1e-6L);
  const Real vB = v_at(P0 - dP / 2);
  const Real x2 = LiquidMarked(SteamDerivedSlot(kInX), 1e-6L);
  Real dv = vB - vA;
  Real slope = -dP / dv;
  if (x1 != x2) {
    dv = v_at(P0 + 3 * dP / 2) - vA;
    slope = dP / dv;
  }
  if (std::fabs(dv) < 1e-12L) slope = -P0 / vS;
  return slope;
}

namespace kyv {

// Ice's c = sqrt(-v^2 (dP/dv)_T cp/cv) from differences of the object's
// own states, in the user's units; ice has no equation to differentiate.
static Real IceSoundSpeed(PropertyObject& o, Real cp, Real T0, Real P0,
                          Real vS) {
  const Real cv = SteamSpecHeat_v(o);
  if (HasError()) return kNoProperty;
  Real slope = 0.0L;
  {
    const StateGuard state_guard;
    slope = IsothermalSlope(o, T0, P0, vS);
  }
  if (HasError()) return kNoProperty;
  // -v^2 (dP/dv)_T cp/cv is c^2 in pressure times volume units.
  const Real c2 = -vS * vS * slope * cp / cv;
  Real c = 0.0L;
  if (English()) {
    // psia ft^3/lb_m to ft^2/s^2: 144 in^2/ft^2 times g_c 32.17.
    Real root = c2 * 144.0L * 32.17L;
    if (PropertyUnitsInForce().PUnits == baratm) root *= 14.697L;
    c = std::sqrt(root) * 0.3048L;  // [m/s]
  } else {
    c = std::sqrt(c2 * 1000.0L);  // kPa m^3/kg = kJ/kg
    switch (PropertyUnitsInForce().PUnits) {
      case baratm:
        c *= 10.0L;
        break;
      case Pa:
        c /= std::sqrt(1000.0L);
        break;
      case MPa:
        c *= std::sqrt(1000.0L);
        break;
      default:
        break;
    }
  }
  if (MolarBasis()) c /= std::sqrt(kWaterMolarMass);
  FromSIUnits(18, c);
  return c;
}

// Density [g/cm3] of the phase whose cp and sound speed a state at T [K]
// has: a
// state of quality strictly between 0 and 1 (only the ends pass the
// two-phase refusal) is taken as the saturated phase it is nearest to.
static Real PhaseDensity(Real T, Real x, Real v_user) {
  Real v = v_user;
  ToSIUnits(kInV, v);
  if (MolarBasis()) v /= kWaterMolarMass;  // [m3/kg]
  if (x > 0.0L && x < 1.0L) {
    const SteamSaturation sat = SteamSaturationState(T);
    if (HasError()) return 1.0L;
    v = x < 0.5L ? sat.vL : sat.vV;
  }
  return 0.001L / v;
}

}  // namespace kyv

kyv::Real kyv::SteamSoundSpeed(PropertyObject& o, const PropInfoItems& Value) {
  const InputGuard input_guard(o);
  // SpecHeat finds the caller's state and refuses a two-phase one.
  const Real cp = o.SpecHeat(Value);
  const Real T0 = SteamDerivedSlot(kInT);
  const Real P0 = SteamDerivedSlot(kInP);
  const Real vS = SteamDerivedSlot(kInV);
  const Real x = SteamDerivedSlot(kInX);
  if (HasError()) {
    NameFailedOperation("SoundSpeed");
    return kSteamFailedSpecHeat;
  }
  if (o.Checking) return kNoProperty;
  Real T = T0;
  ToSIUnits(kInT, T);
  if (T < kMeltingT && x < 0.001L) return IceSoundSpeed(o, cp, T0, P0, vS);
  // w^2 = (dP/drho)_s of the equation at the state's T and density; a
  // difference of states found by iteration is swamped by their
  // tolerance in the liquid and crosses the saturation line beside it.
  const StateGuard state_guard;
  const Real rho = PhaseDensity(T, x, vS);
  if (HasError()) return kNoProperty;
  Real c = SteamSoundSpeedAt(T, rho);
  if (HasError()) return kNoProperty;
  FromSIUnits(18, c);
  return c;
}

// ------------------------------------------------------------ the rest

kyv::Real kyv::SteamVolExpCoef(PropertyObject& o, bool ice,
                               const PropInfoItems& Value) {
  if (o.Checking) {
    SteamStateOfInputs(o, ice, true, Value);
    return kNoProperty;
  }
  SteamStateOfInputs(o, ice, false, Value);
  const StateGuard state_guard;
  if (HasError()) return kNoProperty;
  if (SteamRefusesTwoPhase("VolExpCoef", 0)) return kNoProperty;
  const Real x = SteamDerivedSlot(kInX);
  const Real T0 = SteamDerivedSlot(kInT);
  Real P0 = SteamDerivedSlot(kInP);
  if (x >= 0.0L && x <= 0.001L)
    P0 *= 1.01L;
  else if (x >= 0.99L && x <= 1.0L)
    P0 *= 0.99L;
  const InputGuard input_guard(o);
  const auto rho_at = [&](Real T) {
    return 1.0L / SteamDerivedAt(o, &PropertyObject::Volume, kInT, T, kInP, P0);
  };
  const Real rho1 = rho_at(T0);
  const Real x1 = SteamDerivedSlot(kInX);
  if (HasError()) return kNoProperty;
  const Real rho2 = rho_at(T0 - 0.001L);
  const Real x2 = SteamDerivedSlot(kInX);
  if (HasError()) return kNoProperty;
  if (x1 == x2) return -(rho1 - rho2) / (rho1 * 0.001L);
  const Real rho3 = rho_at(T0 + 0.001L);
  if (HasError()) return kNoProperty;
  return (rho1 - rho3) / (rho1 * 0.001L);
}

kyv::Real kyv::SteamIsentropicExponent(PropertyObject& o, bool ice,
                                       const PropInfoItems& Value) {
  if (o.Checking) {
    SteamStateOfInputs(o, ice, true, Value);
    return kNoProperty;
  }
  const InputGuard input_guard(o);
  SteamStateOfInputs(o, ice, false, Value);
  if (HasError()) return kNoProperty;
  const Real vS = SteamDerivedSlot(kInV);
  const Real P0 = SteamDerivedSlot(kInP);
  const Real s0 = SteamDerivedSlot(kInS);
  const Real vA =
      SteamDerivedAt(o, &PropertyObject::Volume, kInP, 1.0001L * P0, kInS, s0);
  if (HasError()) return kNoProperty;
  const Real vB =
      SteamDerivedAt(o, &PropertyObject::Volume, kInP, 0.9999L * P0, kInS, s0);
  if (HasError()) return kNoProperty;
  return -(vS / P0) * (1.0001L * P0 - 0.9999L * P0) / (vA - vB);
}

kyv::Real kyv::SteamCompressibility(PropertyObject& o, bool ice,
                                    const PropInfoItems& Value) {
  if (o.Checking) {
    SteamStateOfInputs(o, ice, true, Value);
    return kNoProperty;
  }
  SteamStateOfInputs(o, ice, false, Value);
  if (HasError()) return kNoProperty;
  if (SteamRefusesTwoPhase("CompressibilityFactor", 0)) return kNoProperty;
  Real T = SteamDerivedSlot(kInT);
  Real P = SteamDerivedSlot(kInP);
  Real v = SteamDerivedSlot(kInV);
  ToSIUnits(kInT, T);
  ToSIUnits(kInP, P);
  ToSIUnits(kInV, v);
  if (!MolarBasis()) v *= kWaterMolarMass;
  return P * v / (kRCompressibility * T);
}

kyv::Real kyv::SteamFugacity(PropertyObject& o, bool ice,
                             const PropInfoItems& Value) {
  if (o.Checking) {
    SteamStateOfInputs(o, ice, true, Value);
    return 1.0L;
  }
  const InputGuard input_guard(o);
  SteamStateOfInputs(o, ice, false, Value);
  if (HasError()) return kNoProperty;
  const Real T0 = SteamDerivedSlot(kInT);
  const Real h0 = SteamDerivedSlot(kInH);
  const Real s0 = SteamDerivedSlot(kInS);
  // The reference state: the same temperature at 0.001 kPa, where water
  // is an ideal gas.
  Real P_star = 0.001L;
  FromSIUnits(kInP, P_star);
  CalcSteamState(false, ice, 2, kInH, kInT, kInP, T0, P_star);
  if (HasError()) return kNoProperty;
  const Real h_star = SteamDerivedSlot(kInH);
  const Real s_star = SteamDerivedSlot(kInS);
  Real R = kRFugacity;
  FromSIUnits(kInS, R);
  if (!MolarBasis()) R /= kWaterMolarMass;
  Real T = T0;
  ToSIUnits(kInT, T);
  if (English()) T *= 1.8L;
  return P_star * std::exp(((h0 - h_star) / T - (s0 - s_star)) / R);
}

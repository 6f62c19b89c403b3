// MoistAirRelations.cpp - the psychrometric relations of moist air.
#include "properties/substances/MoistAirRelations.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/text/NumberText.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyObject.h"
#include "properties/steam/SteamState.h"

namespace kyv {

static constexpr std::int32_t kSteamSubstance = 26;

// Argument kinds of the unit conversion.
static constexpr std::int32_t kMoistAirRelationsKindT = 1;
static constexpr std::int32_t kMoistAirRelationsKindP = 2;
static constexpr std::int32_t kKindH = 3;
static constexpr std::int32_t kKindS = 5;

static constexpr Real kMoistAirRelationsIcePoint = 273.15L;  // [K]
static constexpr Real kZeroFahrenheit = 255.3722222L;  // [K]
// The water correlations hold between these; outside, steam is asked.
static constexpr Real kSteamAbove = 373.0L;    // [K]
static constexpr Real kSteamBelow = 233.15L;   // [K]
static constexpr Real kAccurateUpTo = 373.15L;  // [K]
static constexpr Real kValidDownTo = 190.0L;   // [K]

static constexpr Real kDryAirR = 0.28702898826L;   // [kJ/(kg K)]
static constexpr Real kBtuPerLbPerKJPerKg = 0.42992L;
static constexpr Real kVapourR = 0.46152L;      // [kJ/(kg K)]
static constexpr Real kHalfVapourR = 0.23076L;  // [kJ/(kg K)]

static constexpr int kMaxSatTIterations = 101;
static constexpr Real kSatTTolerance = 1e-6L;  // |p_ws(T) - p| [kPa]

static bool MoistAirRelationsMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}
static bool English() { return PropertyUnitsInForce().Units == Eng; }
static Real WaterPerUnit() {
  return MoistAirRelationsMolarBasis() ? kWaterMolarMass : 1.0L;
}

static Real InKelvin(Real T) {
  ToSIUnits(kMoistAirRelationsKindT, T);
  return T;
}

// A steam object with two inputs of `code1` and `code2`, created as the
// relations need it: not checking, not ice. Its callers switch the
// conversion on while they use it: the relations take and give the user's
// units.
static std::unique_ptr<PropertyObject> SteamWithInputs(std::int32_t code1,
                                                       std::int32_t code2) {
  std::unique_ptr<PropertyObject> steam = CreatePropertyObject(kSteamSubstance);
  if (!steam) return nullptr;
  steam->Checking = false;
  steam->NIndVar = 2;
  steam->VarType = {code1, code2, 0};
  return steam;
}

}  // namespace kyv

// Hyland and Wexler (1983): over water from 273.15 K, over ice below.
kyv::Real kyv::SatPressure(Real T_kelvin) {
  const Real T = T_kelvin;
  if (T >= kMoistAirRelationsIcePoint)
    return std::exp(6.5459673L * SafeLn(T) - 5800.2206L / T - 5.516256L -
                    0.048640239L * T + 4.1764768e-5L * T * T -
                    1.4452093e-8L * T * T * T);
  return TryExp(4.1635019L * SafeLn(T) - 5674.5359L / T - 0.51523057L -
                0.009677843L * T + 6.2215701e-7L * T * T +
                2.0747825e-9L * T * T * T - 9.4842024e-13L * T * T * T * T);
}

kyv::Real kyv::SatTemperature(Real start_kelvin, Real P_kpa) {
  Real T0 = start_kelvin;
  Real T1 = T0 - 2.0L;
  Real f0 = SatPressure(T0) - P_kpa;
  Real T2 = T1;
  for (int i = 0; i < kMaxSatTIterations && !HasError(); ++i) {
    const Real f1 = SatPressure(T1) - P_kpa;
    if (f1 == f0) {
      // Equal residuals leave the secant without a slope.
      if (std::fabs(f1) < kSatTTolerance) return T1;
      SetError(kErrPropertyNoConvergence);
      return T1;
    }
    T2 = T1 - f1 * (T1 - T0) / (f1 - f0);
    if (std::fabs(f1) < kSatTTolerance) return T2;
    T0 = T1;
    f0 = f1;
    T1 = T2;
  }
  if (HasError()) return T2;
  // Near 273.15 K the switch from the ice to the water formula can make
  // the secant swing between two close points for ever.
  if (std::fabs(T1 - T0) < 0.01L &&
      std::fabs(T1 - kMoistAirRelationsIcePoint) < 1.0L)
    return (T0 + T1) / 2.0L;
  SetError(kErrPropertyNoConvergence);
  return T2;
}

// Integral of the ideal-gas heat capacity of dry air, cp/R, over T (Lemmon
// et al. 2000, J. Phys. Chem. Ref. Data 29, 331), so that
// h(T) - h(T_ref) = R (H(T) - H(T_ref)).
static kyv::Real DryAirH(kyv::Real tau) {
  using kyv::Real;
  constexpr Real N1 = 3.490888032L, N2 = 2.395525583e-6L,
                 N3 = 7.172111248e-9L, N4 = -3.115413101e-13L,
                 N5 = 0.223806688L, N6 = 0.791309509L, N7 = 0.212236768L,
                 N8 = 0.197938904L;
  constexpr Real theta1 = 3364.011L, theta2 = 2242.45L, theta3 = 11580.4L;
  return N1 * tau + N2 * tau * tau / 2.0L + N3 * tau * tau * tau / 3.0L +
         N4 * tau * tau * tau * tau / 4.0L - 2.0L * N5 / std::sqrt(tau) +
         N6 * theta1 / (std::exp(theta1 / tau) - 1.0L) +
         N7 * theta2 / (std::exp(theta2 / tau) - 1.0L) -
         N8 * theta3 / (1.0L + 2.0L / 3.0L * std::exp(-theta3 / tau));
}

kyv::Real kyv::DryAirEnthalpy(Real T) {
  const Real tau = InKelvin(T);
  if (tau < 0.0L) {
    SetError(kErrPropertyNoConvergence);
    return 0.0L;
  }
  if (English())
    return kBtuPerLbPerKJPerKg * kDryAirR *
           (DryAirH(tau) - DryAirH(kZeroFahrenheit));
  const Real h = kDryAirR * (DryAirH(tau) -
                             DryAirH(kMoistAirRelationsIcePoint));  // [kJ/kg]
  return PropertyUnitsInForce().EUnits == Joule ? 1000.0L * h : h;
}

// Saturated-liquid enthalpy from steam at `T` (user's units); sets
// `found` when the steam object answered without error.
static kyv::Real SteamLiquidEnthalpy(kyv::Real T, bool& found) {
  using namespace kyv;
  found = false;
  const PropertyConversion converted(true);
  std::unique_ptr<PropertyObject> steam = SteamWithInputs(kInT, kInX);
  if (!steam) return 0.0L;
  const Real h = steam->Enthalpy({T, 0.0L, 0.0L});
  found = !HasError();
  return h;
}

kyv::Real kyv::WaterEnthalpy(Real T) {
  const Real T_kelvin = InKelvin(T);
  if (T_kelvin > kSteamAbove || T_kelvin < kSteamBelow) {
    bool found = false;
    const Real h = SteamLiquidEnthalpy(T, found);
    if (found) return h;
    ClearError(ErrorState());
  }
  Real h = T_kelvin > kMoistAirRelationsIcePoint
               ? 4.18689213L * (T_kelvin - kMoistAirRelationsIcePoint)
               : 2.069L * (T_kelvin - kMoistAirRelationsIcePoint) -
                     333.38L;  // [kJ/kg]
  h *= WaterPerUnit();
  FromSIUnits(kKindH, h);
  if (T_kelvin > kAccurateUpTo)
    AddWarning(GetMessageText(kWarnPsychAboveRange));
  return h;
}

// Saturated vapour from steam above 373 K: p_ws at x = 1 and h_g at
// 0.01 kPa, where the vapour is ideal. False when steam set an error.
static bool SteamSatVapour(kyv::Real T, kyv::Real& p_ws, kyv::Real& h_g) {
  using namespace kyv;
  const PropertyConversion converted(true);
  std::unique_ptr<PropertyObject> steam = SteamWithInputs(kInT, kInX);
  if (!steam) return false;
  p_ws = steam->Pressure({T, 1.0L, 0.0L});
  Real P_low = 0.01L;  // [kPa]
  FromSIUnits(kMoistAirRelationsKindP, P_low);
  steam->VarType[1] = kInP;
  h_g = steam->Enthalpy({T, P_low, 0.0L});
  return !HasError();
}

kyv::Real kyv::SatVapour(Real T, Real& p_ws) {
  if (HasError()) {
    p_ws = kNoProperty;
    return 1.0L;
  }
  const Real T_kelvin = InKelvin(T);
  if (T_kelvin > kSteamAbove) {
    Real h_g = 0.0L;
    if (SteamSatVapour(T, p_ws, h_g)) return h_g;
  }
  p_ws = SatPressure(T_kelvin);
  FromSIUnits(kMoistAirRelationsKindP, p_ws);
  Real h_g = (2002.56039L + 1.78924952L * T_kelvin +
              0.000128253153L * T_kelvin * T_kelvin) *
             WaterPerUnit();  // [kJ/kg]
  FromSIUnits(kKindH, h_g);
  if (T_kelvin < kValidDownTo)
    AddWarning(MessageWithArgs(
        kWarnPsychBelowRange, FormatValue(DecForm{DecStyle::Auto, 4}, T_kelvin)));
  return h_g;
}

// Virial coefficients of water vapour (Hyland and Wexler 1983).
kyv::Real kyv::Bww(Real T_kelvin) {
  return 7e-9L - 1.47184e-9L * TryExp(1734.29L / T_kelvin);
}

kyv::Real kyv::dBwwdT(Real T_kelvin) {
  return 2.552597394e-6L * TryExp(1734.29L / T_kelvin) /
         (T_kelvin * T_kelvin);
}

kyv::Real kyv::Cwww(Real T_kelvin) {
  return 1.04e-15L - 3.35297e-18L * TryExp(3645.09L / T_kelvin);
}

kyv::Real kyv::dCwwwdT(Real T_kelvin) {
  return 3.35297e-18L * 3645.09L * TryExp(3645.09L / T_kelvin) /
         (T_kelvin * T_kelvin);
}

// s = s_ideal(T) - R ln p - R p (B + T dB/dT) - (R/2) p^2 (C + T dC/dT),
// p in Pa, s in kJ/(kg K).
static kyv::Real VirialVapourEntropy(kyv::Real p_w, kyv::Real T) {
  using namespace kyv;
  const Real t = InKelvin(T);
  Real p = p_w;
  ToSIUnits(kMoistAirRelationsKindP, p);
  p *= 1000.0L;  // [Pa]
  const Real t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
  Real s = 1.7920705L * SafeLn(t) + 1.92703L + 0.0010959485L * t -
           3.892708e-6L * t2 + 8.2520238e-9L * t3 - 8.0622878e-12L * t4 +
           3.0897984e-15L * t5 - kVapourR * SafeLn(p) -
           kVapourR * p * (Bww(t) + t * dBwwdT(t)) -
           kHalfVapourR * p * p * (Cwww(t) + t * dCwwwdT(t));
  s *= WaterPerUnit();
  FromSIUnits(kKindS, s);
  return s;
}

kyv::Real kyv::VapourEntropy(Real p_w, Real T) {
  {
    const PropertyConversion converted(true);
    std::unique_ptr<PropertyObject> steam = SteamWithInputs(kInT, kInP);
    if (steam) {
      const Real s = steam->Entropy({T, p_w, 0.0L});
      if (!HasError()) return s;
    }
  }
  return VirialVapourEntropy(p_w, T);
}

kyv::Real kyv::SatHumRat(Real T, Real P) {
  Real p_ws = 0.0L;
  SatVapour(T, p_ws);
  return kWaterAirMassRatio * p_ws / (P - p_ws);
}

// W = [f (h_a(B) - h_a(T)) + W_s* (h_g* - h_w*)] / (h_g - h_w*), the
// adiabatic-saturation balance, f the molar mass of water on a molar
// basis (h_a is always per unit mass).
kyv::Real kyv::WetBulbHumRat(Real P, Real B, Real T) {
  const Real W_s_star = SatHumRat(B, P);
  Real p_ws_star = 0.0L, p_ws = 0.0L;
  const Real h_g_star = SatVapour(B, p_ws_star);
  const Real h_g = SatVapour(T, p_ws);
  const Real h_w_star = WaterEnthalpy(B);
  const Real f = WaterPerUnit();
  return (f * (DryAirEnthalpy(B) - DryAirEnthalpy(T)) +
          W_s_star * (h_g_star - h_w_star)) /
         (h_g - h_w_star);
}

kyv::Real kyv::TempFromWAndRelHum(Real W, Real phi, Real P) {
  Real p_ws = P * W / (phi * (kWaterAirMassRatio + W));
  ToSIUnits(kMoistAirRelationsKindP, p_ws);
  Real T = SatTemperature(300.0L, p_ws);
  if (HasError()) return 0.0L;
  FromSIUnits(kMoistAirRelationsKindT, T);
  return T;
}

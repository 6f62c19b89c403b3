// SteamRecs.h - the records the steam engine owns: the coefficient block
// of its equation of state, the remembered arguments and results of its
// three inner evaluations and of its last saturation solve, and the last
// state computed, which answers repeated calls with the same inputs.
#pragma once

#include <array>
#include <cstdint>

#include "core/model/OwnedState.h"
#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// Coefficients of the 1984 steam-table equation of state. Arrays are
// indexed from 1, as the formulation numbers them; entry 0 is unused.
struct SteamCoefficientBlock {
  std::array<Real, 5> Tj{};      // [K] centres of the four additional terms
  std::array<Real, 5> Rhoj{};    // [g/cm3] their density centres
  std::array<Real, 5> Betaj{};   // their temperature width factors
  std::array<Real, 5> Alphaj{};  // their density width factors
  std::array<Real, 11> bp{};     // coefficients of the excluded volume b(T)
  std::array<Real, 11> bq{};     // coefficients of the second virial B(T)
  std::array<Real, 41> g{};      // residual coefficients
  std::array<std::int32_t, 41> ki{};  // density exponents of the residual
  std::array<std::int32_t, 41> li{};  // temperature exponents
  std::array<Real, 19> c{};           // ideal-gas coefficients
  std::array<Real, 9> a{};            // vapour-pressure estimate
};

// The last arguments of the inner evaluations and their results; a call
// with the remembered argument returns these without computing. -999 in
// an argument means nothing is remembered.
struct SteamCoreCaches {
  Real BaseT = 0.0L;      // [K] of the base coefficients
  Real b = 0.0L;          // [cm3/g] excluded volume
  Real B = 0.0L;          // [cm3/g] second virial coefficient of the base
  Real dbdT = 0.0L;       // [cm3/g-K]
  Real dBdT = 0.0L;       // [cm3/g-K]
  Real ResRho = -999.0L;  // [g/cm3] of the residual
  Real ResT = -999.0L;    // [K]
  Real Pr = 0.0L;         // [MPa] residual pressure
  Real DPr = 0.0L;        // [MPa cm3/g] its density derivative
  Real Ar = 0.0L;         // residual Helmholtz energy / RT
  Real Ur = 0.0L;         // residual internal energy / RT
  Real Sr = 0.0L;         // residual entropy / R
  Real IdealT = -999.0L;  // [K] of the ideal-gas parts
  Real Ui = 0.0L;         // ideal-gas internal energy / RT
  Real Si = 0.0L;         // ideal-gas entropy / R
};

// Slots of SteamStateArray, numbered from 1; slots 1..7 are also the input
// codes T, P, h, u, s, v, x. All values are in the user's units.
inline constexpr std::int32_t kSteamSlotQuality = 7;  // 0..1, 100, -100
inline constexpr std::int32_t kSteamSlotMark = 10;    // -1 valid, >= 0 none
inline constexpr std::int32_t kSteamSlotIce = 11;     // isIce of the state
inline constexpr std::int32_t kSteamSlotPhase = 12;   // phase text number
using SteamStateArray = std::array<Real, 13>;

// SteamPsat's last solve without start densities: a (P, h) call asks it
// at T_sat twice, in SteamTsat and for the saturation state.
struct SteamPsatMemo {
  bool valid = false;
  Real T = 0.0L;     // [K]
  Real P = 0.0L;     // [MPa]
  Real rhoL = 0.0L;  // [g/cm3]
  Real rhoV = 0.0L;  // [g/cm3]
  int flags = 0;     // the floating-point flags the solve raised
};

// The steam engine's state: the coefficient block (filled when the first
// steam object is made), the caches and the last state.
struct SteamArea {
  SteamCoefficientBlock Block;
  bool BlockBuilt = false;
  SteamCoreCaches Caches;
  SteamStateArray State{};
  // The unit settings State's values are in: a call in other settings (a
  // routine's own) with the same numbers is another state.
  UnitInfoRec StateUnits{};
  // The state in State is solid: the ice branch below 273.15 K (a liquid
  // just above it may have a negative enthalpy too).
  bool StateIsIce = false;
  SteamPsatMemo LastPsat;
};

// The steam engine's records in the shared area, made on first use.
inline SteamArea& SteamRecords() { return OwnedState<SteamArea>(); }

}  // namespace kyv

// SteamCore.h - the equation of state of ordinary water behind the steam
// property objects: Helmholtz energy as base + residual + ideal-gas parts,
// density from pressure and temperature, saturation by equal Gibbs
// energies, and ice in equilibrium with its vapour below 273.15 K.
//
// Method: L. Haar, J. S. Gallagher, G. S. Kell, NBS/NRC Steam Tables
// (Hemisphere, 1984). Inside the core T is in K, density in g/cm3,
// pressure in MPa and R = 0.461522 J/g-K; the outer operations say where
// they take or give kPa. The state lives in SteamRecords() (SteamRecs.h);
// single-threaded.
#pragma once

#include "platform/Real.h"

namespace kyv {

// Saturated liquid (ice below 273.15 K) and vapour at one temperature.
struct SteamSaturation {
  Real P = 999.0L;   // [kPa]
  Real vL = 999.0L;  // [m3/kg]
  Real vV = 999.0L;
  Real uL = 999.0L;  // [kJ/kg]
  Real uV = 999.0L;
  Real hL = 999.0L;  // [kJ/kg]
  Real hV = 999.0L;
  Real sL = 999.0L;  // [kJ/kg-K]
  Real sV = 999.0L;
};

// A single-phase state at given T and P.
struct SteamPhaseState {
  Real u = 0.0L;  // [kJ/kg]
  Real h = 0.0L;  // [kJ/kg]
  Real s = 0.0L;  // [kJ/kg-K]
  Real v = 0.0L;  // [m3/kg]
  Real x = 0.0L;  // 100 vapour side, -100 liquid side, 0 after an error
};

// Phase marks of SteamPhaseState::x.
inline constexpr Real kSteamVapourMark = 100.0L;
inline constexpr Real kSteamLiquidMark = -100.0L;

// ---- outer operations

// Fills the coefficient block and forgets the base-coefficient cache.
void BuildSteamCoefficients();
// Estimated saturation pressure [MPa] at `T` [K]; the sublimation pressure
// over ice below 273.15 K.
Real SteamPsatEstimate(Real T);
// Saturation temperature [K] of `P` [kPa]; 999 with error 208 (P < 0),
// 209 (above 22064 kPa) or 210.
Real SteamTsat(Real P);
// Saturation pressure `P` [MPa] at `T` [K] and the densities [g/cm3] of
// the two phases; `rhoL` and `rhoV` come in as guesses (0: none). Error
// 210 after 25 passes.
void SteamPsat(Real T, Real& P, Real& rhoL, Real& rhoV);
// The two saturated states at `T` [K]; all 999 with error 137 (T < 100 K)
// or 209 (above 647.1421 K).
SteamSaturation SteamSaturationState(Real T);
// The single-phase state at `T` [K] and `P` [kPa]; below 273.15 K and
// above the sublimation pressure it is ice.
SteamPhaseState SteamStateTP(Real T, Real P);
// The same with the density search started from `start` [g/cm3], taken
// closer first by plain Newton steps, when it lies on the side of the
// critical density of the phase found (0: the usual start), as a search
// along an isobar starts it from its last trial.
SteamPhaseState SteamStateTPFrom(Real T, Real P, Real start);
// The fluid state at `T` [K] and density `rho` [g/cm3] as the equation
// gives it, with its pressure `P` [kPa]: no search, for a temperature
// above the critical one, where no saturation splits the isotherm.
SteamPhaseState SteamStateTRho(Real T, Real rho, Real& P);

// The cell of the saturation grid (0.25 K steps from 273.15 K) whose two
// states bracket `P` [kPa], with a cell below and one above it; false
// where no solved cell does. Its enthalpies only tell the side of the
// dome; they bound nothing.
struct SteamSaturationCell {
  Real T_low = 0.0L;   // [K] P_sat(T_low) <= P
  Real T_high = 0.0L;  // [K] P < P_sat(T_high)
  Real hL = 0.0L;      // [kJ/kg] lower saturated-liquid h of the two
  Real hV = 0.0L;      // [kJ/kg] higher saturated-vapour h of the two
};
bool SteamSaturationCellOf(Real P, SteamSaturationCell& cell);

// Speed of sound [m/s] of the fluid phase at `T` [K] and density `rho`
// [g/cm3], from the equation itself.
Real SteamSoundSpeedAt(Real T, Real rho);

// Isobaric heat capacity [kJ/kg-K] of the fluid phase at `T` [K] and
// density `rho` [g/cm3], from the equation itself.
Real SteamSpecHeatAt(Real T, Real rho);

// ---- internal routines, declared for the tests

// b, B and their T-derivatives into the cache.
void SteamBaseCoefficients(Real T);
// The base function at (T, rho).
struct SteamBaseTerms {
  Real y = 0.0L;    // rho b / 4
  Real Zb = 0.0L;   // compressibility factor of the base
  Real DZb = 0.0L;  // dZb/dy
  Real Ub = 0.0L;   // base internal energy / RT
  Real Sb = 0.0L;   // base entropy / R
};
SteamBaseTerms SteamBaseFunction(Real T, Real rho);
// Residual pressure and energies into the cache (Pr, DPr, Ar, Ur, Sr).
void SteamResidual(Real rho, Real T);
// Ideal-gas Ui/RT and Si/R into the cache.
void SteamIdealParts(Real T);
// u/RT, h/RT and s/R at (T, rho).
struct SteamReduced {
  Real u = 0.0L;
  Real h = 0.0L;
  Real s = 0.0L;
};
SteamReduced SteamThermFunctions(Real T, Real rho);
// Density [g/cm3] at `P` [MPa] and `T` by damped Newton from `D`; dP/drho
// of the last pass into `dPdrho` [MPa cm3/g].
Real SteamDensityFromPT(Real P, Real D, Real T, Real& dPdrho);
// T dPs/dT [MPa] of the vapour-pressure estimate.
Real SteamTdPsdT(Real T);
// T [K] of the ice-vapour line at `P` [MPa]; error 210 after 20 steps.
Real IceSublimationTemperature(Real P);
struct IceState {
  Real Ps = 0.0L;  // [MPa] sublimation pressure
  Real v = 0.0L;   // [m3/kg]
  Real u = 0.0L;   // [kJ/kg]
  Real h = 0.0L;   // [kJ/kg]
  Real s = 0.0L;   // [kJ/kg-K]
};
// Ice at `T`; `P` [kPa] is raised to the sublimation pressure when below.
IceState IceProperties(Real& P, Real T);
Real IceEnthalpy(Real p, Real T);  // [kJ/kg], p [MPa]
Real IceEntropy(Real p, Real T);   // [kJ/kg-K], p [MPa]
// Liquid and vapour densities at (T, P [MPa]) from the guesses in `rhoL`,
// `rhoV`; returns (GL - GV)/RT, 0 outside 273.15..646.3 K.
Real SteamSatCorrection(Real T, Real P, Real& rhoL, Real& rhoV);

}  // namespace kyv

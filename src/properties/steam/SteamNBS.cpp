// SteamNBS.cpp - the steam and water property object: its constants and
// the state properties read from the shared state array.
#include "properties/steam/SteamNBS.h"

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/text/StringTable.h"
#include "properties/steam/SteamCore.h"
#include "properties/steam/SteamRecs.h"
#include "properties/steam/SteamState.h"

namespace kyv {

// Answers property calls for water: the caller's inputs go to CalcSteamState, which leaves its
// results in the state array of SteamRecords(), and one slot is read back. That array is shared by
// the steam objects, so a slot must be read before another state call overwrites it. Constants
// bypass the array and are converted from SI on return.
static constexpr Real kTcrit = 647.134L;        // [K]
static constexpr Real kPcrit = 22064.0L;        // [kPa]
static constexpr Real kVcrit = 0.0031059L;      // [m3/kg]
static constexpr Real kTtriple = 273.16L;       // [K]
static constexpr Real kHeatOfFusion = 6010.0L;  // [kJ/kmol]
static constexpr Real kDipole = 1.8L;           // [debye]
static constexpr Real kAcentric = 0.34429L;
static constexpr Real kLJSigma = 2.641E-10L;       // [m]
static constexpr Real kLJek = 809.1L;              // [K]
static constexpr Real kLJekEnglish = 1456.38L;     // [R]
static constexpr Real kMetresPerFoot = 0.3048L;

static bool IsEnglish() { return PropertyUnitsInForce().Units == Eng; }
static bool SteamNBSMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}

// A constant has no inputs for the evaluator to convert: it is given in
// the user's units whatever the conversion says.
static Real ConstantToUser(std::int32_t kind, Real x) {
  FromSIUnits(kind, x, PropertyUnitsInForce());
  return x;
}

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::Real;
using kyv::SteamNBS;

SteamNBS::SteamNBS() {
  // The coefficients belong to the shared records, not to the object; rebuilding them would also
  // drop the base-coefficient cache.
  if (!SteamRecords().BlockBuilt) BuildSteamCoefficients();
}

// `asked` serves both as the requested code and as the index of the slot read. Only the first two
// inputs are passed on, and errors are left to the caller.
Real SteamNBS::StateSlot(std::int32_t asked, const PropInfoItems& Value) {
  CalcSteamState(Checking, isIce, NIndVar, asked, VarType[0], VarType[1],
                 Value[0], Value[1]);
  return SteamRecords().State[asked];
}

Real SteamNBS::isIdealGas() { return 0.0L; }
Real SteamNBS::MolarMass() { return kWaterMolarMass; }
Real SteamNBS::Tcrit() { return ConstantToUser(kInT, kTcrit); }
Real SteamNBS::Pcrit() { return ConstantToUser(kInP, kPcrit); }

Real SteamNBS::vcrit() {
  Real v = ConstantToUser(kInV, kVcrit);
  // The constant is per kg, so a molar basis multiplies: 0.0031059 m3/kg becomes about 0.056
  // m3/kmol.
  if (SteamNBSMolarBasis()) v *= kWaterMolarMass;
  return v;
}

Real SteamNBS::diPoleF() { return kDipole; }
Real SteamNBS::aCentricFactor() { return kAcentric; }
Real SteamNBS::Ttriple() { return ConstantToUser(kInT, kTtriple); }

Real SteamNBS::enthalpyoffusion() {
  Real h = ConstantToUser(kInH, kHeatOfFusion);
  // The reverse of vcrit: this constant is per kmol, so a mass basis divides, 6010 kJ/kmol giving
  // about 334 kJ/kg.
  if (!SteamNBSMolarBasis()) h /= kWaterMolarMass;
  return h;
}

// Chosen by unit system alone, so a Celsius setting still gets kelvin; 809.1 K times 1.8 is
// 1456.38 R.
Real SteamNBS::LJ_ek() { return IsEnglish() ? kLJekEnglish : kLJek; }

Real SteamNBS::LJ_sigma() {
  return IsEnglish() ? kLJSigma / kMetresPerFoot : kLJSigma;
}

Real SteamNBS::Temperature(const PropInfoItems& Value) {
  return StateSlot(kInT, Value);
}
Real SteamNBS::Pressure(const PropInfoItems& Value) {
  return StateSlot(kInP, Value);
}

Real SteamNBS::Enthalpy(const PropInfoItems& Value) {
  const Real h = StateSlot(kInH, Value);
  // After an error the slot is not passed on, unlike in the other slot readers here.
  return HasError() ? kNoProperty : h;
}

Real SteamNBS::IntEnergy(const PropInfoItems& Value) {
  return StateSlot(kInU, Value);
}
Real SteamNBS::Entropy(const PropInfoItems& Value) {
  return StateSlot(kInS, Value);
}
Real SteamNBS::Volume(const PropInfoItems& Value) {
  return StateSlot(kInV, Value);
}
Real SteamNBS::Quality(const PropInfoItems& Value) {
  return StateSlot(kInX, Value);
}

Real SteamNBS::Phase(const PropInfoItems& Value) {
  if (Checking) return StoreStringValue("undefined");
  // The code asked for must not be an input: T and u ask for h, T and P ask for u. The phase is
  // then read from its own slot.
  const bool has_u = VarType[0] == kInU || VarType[1] == kInU;
  CalcSteamState(/*Checking=*/false, isIce, NIndVar, has_u ? kInH : kInU,
                 VarType[0], VarType[1], Value[0], Value[1]);
  if (HasError()) return 0.0L;
  return SteamRecords().State[kSteamSlotPhase];
}

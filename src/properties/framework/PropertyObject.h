// PropertyObject.h - the base class of every property object: the property
// operations a call of a property function reaches, with the answers of a
// substance that lacks the property, and the codes of the inputs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/model/PropertyObject.h"
#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// The input values of one property call, first input first, in the
// user's units.
using PropInfoItems = std::array<Real, 3>;

// The list argument of Plots, used 1-based: Info[1] .. Info[10].
using InfoArray = std::array<Real, 11>;
// The points of one plot line (x or y), in the user's units.
using XYArray = std::vector<Real>;
using XYArrayPtr = std::unique_ptr<XYArray>;

// Input codes (VarType) of the letters before "=" in a call.
inline constexpr std::int32_t kInT = 1;
inline constexpr std::int32_t kInP = 2;
inline constexpr std::int32_t kInH = 3;
inline constexpr std::int32_t kInU = 4;
inline constexpr std::int32_t kInS = 5;
inline constexpr std::int32_t kInV = 6;
inline constexpr std::int32_t kInX = 7;
inline constexpr std::int32_t kInC = 8;  // composition of a string fluid
inline constexpr std::int32_t kInK = 9;  // refused for every substance
inline constexpr std::int32_t kInWetBulb = 11;
inline constexpr std::int32_t kInDewPoint = 12;
inline constexpr std::int32_t kInHumRat = 13;
inline constexpr std::int32_t kInRelHum = 14;
inline constexpr std::int32_t kInBrineC = 102;
inline constexpr std::int32_t kInAmmoniaX = 103;

// The result of a property that is not available.
inline constexpr Real kNoProperty = -999.0L;

// A call site's last state operation that ended clean, with the unit
// settings it ran in: the evaluator answers a repeat of it from here.
struct PropertyCallMemo {
  bool valid = false;
  std::int32_t token = 0;
  std::int32_t sub = 0;
  PropInfoItems value{};
  UnitInfoRec units;
  Real result = 0.0L;
};

class PropertyObject : public PropertyObjectRec {
 public:
  PropertyCallMemo LastCall;

  // Every operation works on its own copy of `Value`; on failure it sets
  // the error number and returns a placeholder (-999 unless it says
  // otherwise).
  virtual Real isIdealGas();
  virtual Real MolarMass();
  virtual Real Tcrit();
  virtual Real Pcrit();
  virtual Real vcrit();
  virtual Real diPoleF();
  virtual Real Temperature(const PropInfoItems& Value);
  virtual Real Pressure(const PropInfoItems& Value);
  virtual Real Enthalpy(const PropInfoItems& Value);
  virtual Real IntEnergy(const PropInfoItems& Value);
  virtual Real Entropy(const PropInfoItems& Value);
  virtual Real Volume(const PropInfoItems& Value);
  virtual Real Quality(const PropInfoItems& Value);
  virtual Real SpecHeat(const PropInfoItems& Value);
  virtual Real CVF(const PropInfoItems& Value);
  virtual Real Viscosity(const PropInfoItems& Value);
  virtual Real Conductivity(const PropInfoItems& Value);
  virtual Real WetBulb(const PropInfoItems& Value);
  virtual Real DewPoint(const PropInfoItems& Value);
  virtual Real AbsHum(const PropInfoItems& Value);
  virtual Real RelHum(const PropInfoItems& Value);
  virtual Real Prandtl(const PropInfoItems& Value);
  virtual Real SoundSpeed(const PropInfoItems& Value);
  virtual Real SurfaceTension(const PropInfoItems& Value);
  virtual Real VolExpCoef(const PropInfoItems& Value);
  // Data of property plots: by `Code`, a default list of line values into
  // Info (count in NCode) or the N points of the line at Info[NCode] into
  // two new arrays that the caller then owns. This answer zeroes Info.
  virtual void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
                     std::int32_t& N, XYArrayPtr& theXData,
                     XYArrayPtr& theYData);
  virtual Real aCentricFactor();
  virtual Real Fugacity(const PropInfoItems& Value);
  virtual Real Ttriple();
  virtual Real T_sat(const PropInfoItems& Value);
  virtual Real P_sat(const PropInfoItems& Value);
  virtual Real enthalpyoffusion();
  virtual Real LJ_ek();
  virtual Real LJ_sigma();
  // A string number of the phase text, 0 none.
  virtual Real Phase(const PropInfoItems& Value);
  virtual Real Compressibility(const PropInfoItems& Value);
  virtual Real FreezingPt(const PropInfoItems& Value);
  virtual Real ElectricalResistivity(const PropInfoItems& Value);
  virtual Real LinearExpCoef(const PropInfoItems& Value);
  virtual Real TotalThermalExp(const PropInfoItems& Value);
  virtual Real YoungsModulus(const PropInfoItems& Value);
  virtual Real PoissonsRatio(const PropInfoItems& Value);
  virtual Real UltimateStress(const PropInfoItems& Value);
  virtual Real YieldStress(const PropInfoItems& Value);
  virtual Real Emissivity(const PropInfoItems& Value);
  virtual Real NormalBoilingPt();
  virtual Real Enthalpy_vaporization(const PropInfoItems& Value);
  virtual Real MolarMass_soln(const PropInfoItems& Value);
  virtual Real IsentropicExponent(const PropInfoItems& Value);
  virtual Real Debye_T();
  virtual Real intK(const PropInfoItems& Value);
  virtual Real MassFraction(const PropInfoItems& Value);
  virtual Real Enthalpy_formation();
  virtual Real HigherHeatingValue();
  virtual Real LowerHeatingValue();
  virtual Real ThermalDiffusivity(const PropInfoItems& Value);
  virtual Real KinematicViscosity(const PropInfoItems& Value);
  // 1 / Volume of the same inputs.
  virtual Real Density(const PropInfoItems& Value);

 protected:
  // Error 215 with `what`, unless checking or an error is pending; the
  // argument is written either way.
  Real Unavailable(const char* what);
  // The same, but the argument is written only with the error.
  Real UnavailableQuiet(const char* what);
  // Error 118 with `what` in every case.
  Real NotApplicable(const char* what);
  // Error 118 with `what`, unless checking or an error is pending.
  Real NotApplicableQuiet(const char* what);
};

}  // namespace kyv

// PropertyUnits.h - conversion of property arguments and results between the
// user's unit system and the bases the property engines compute in, by the
// kind number each argument carries, and the unit texts of kinds and of a
// whole unit system.
#pragma once

#include <cstdint>
#include <string>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// A kind is the small number every property argument and result carries:
// 1, 11, 12 temperature, 2 pressure, 3 and 4 specific energy, 5 specific
// entropy, 6 specific volume, 8 specific heat, 9 viscosity, 10 thermal
// conductivity, 15 density, 16 surface tension, 18 velocity, 21 electrical
// resistivity, 22 expansion coefficient, 23 modulus of elasticity, 24
// stress, 25 conductivity integral, 26 a quantity without unit text whose
// factor is 0.3048^2 * 3600. Other kinds convert nothing.

// The unit settings property calls compute in: those the call in progress
// was given (PropertyCallUnits), else the document's.
[[nodiscard]] const UnitInfoRec& PropertyUnitsInForce();

// Whether ToSIUnits and FromSIUnits convert now. Off until a property call
// switches it on for its inputs and result; the engines switch it for their
// own conversions, each by a PropertyConversion.
[[nodiscard]] bool PropertyUnitsConverted();

// A switch without a scope, for a test's or bench's own calls of the
// engines: holds until the innermost PropertyConversion or
// PropertyCallUnits ends, which puts back the choice it found (for good
// outside any of them). The program itself uses the scopes.
void SetPropertyConversion(bool convert);

// While it lives, ToSIUnits and FromSIUnits convert as `convert` says; the
// choice found is put back however the scope ends, whatever the engines
// switched inside it.
class PropertyConversion {
 public:
  explicit PropertyConversion(bool convert);
  ~PropertyConversion();
  PropertyConversion(const PropertyConversion&) = delete;
  PropertyConversion& operator=(const PropertyConversion&) = delete;

 private:
  bool outer_;
};

// The property calls made on this thread while it lives compute in `units`
// (kept by the caller) and start with the conversion `convert`: a
// statement's calls in its block's or routine's settings, a plot's read-out
// in the plot's. The document's settings stay as they are; the conversion
// found is put back at the end.
class PropertyCallUnits {
 public:
  PropertyCallUnits(const UnitInfoRec& units, bool convert);
  ~PropertyCallUnits();
  PropertyCallUnits(const PropertyCallUnits&) = delete;
  PropertyCallUnits& operator=(const PropertyCallUnits&) = delete;

 private:
  const UnitInfoRec* outer_;
  PropertyConversion conversion_;
};

// In the functions below "the current unit system" is PropertyUnitsInForce.

// Converts `Value` of `Kind` from the current unit system to the internal
// basis (K, kPa, kJ/kg, kJ/kg-K, m^3/kg, SI otherwise), in place. Does
// nothing while PropertyUnitsConverted is false.
void ToSIUnits(std::int32_t Kind, Real& Value);

// The inverse of ToSIUnits; kinds 8, 9, 10 and 25 are results and convert
// only this way.
void FromSIUnits(std::int32_t Kind, Real& Value);
// The same in `units`, whatever PropertyUnitsConverted says: for values shown
// outside a calculation.
void FromSIUnits(std::int32_t Kind, Real& Value, const UnitInfoRec& units);

// Converts a value of the current unit system to the English basis (R,
// psia, Btu/lb_m, Btu/lb_m-R, ft^3/lb_m, ft/s), in place, whatever
// PropertyUnitsConverted says. Kind -1 gives a temperature in F instead of R.
// Molar values are made per mass with `MolarMassArg`. A temperature below
// absolute zero sets error 143, a negative pressure error 144; Value holds
// the converted number all the same.
void ToEnglishUnits(std::int32_t Kind, Real& Value, Real MolarMassArg);

// Converts a value of the English basis to the current unit system. Kind -1
// reads a temperature in F; kinds 9 and 10 convert English results for
// English users when positive and SI results for SI users when negative.
void FromEnglishUnits(std::int32_t Kind, Real& Value, Real MolarMassArg);

// The unit text of a kind in the current unit system, or in `units`; empty
// for kinds without one.
std::string PropUnitsText(std::int32_t Kind);
std::string PropUnitsText(std::int32_t Kind, const UnitInfoRec& units);

// One line naming a unit system, e.g. "SI C kPa kJ mass deg".
std::string UnitSystemText(const UnitInfoRec& Info);

}  // namespace kyv

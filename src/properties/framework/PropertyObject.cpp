// PropertyObject.cpp - the answers of the base class: a substance that
// lacks a property reports that its data are not available.
#include "properties/framework/PropertyObject.h"

#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

// Fills the first message argument without raising an error, so the text is in place even when
// MayRaise holds the error back.
static void SetArgument(const char* text) { G().MessageArgs[0] = text; }

// Neither checking nor an error pending: the quiet errors may be set.
static bool MayRaise(const PropertyObject& object) {
  // With Checking on, a missing property shows only as kNoProperty. With an error already pending,
  // the first one is kept.
  return !object.Checking && !HasError();
}

}  // namespace kyv

using kyv::PropertyObject;
using kyv::PropInfoItems;
using kyv::Real;

// The usual answer for missing data. The argument text is written in every case, the error only if
// MayRaise allows it.
Real PropertyObject::Unavailable(const char* what) {
  SetArgument(what);
  if (MayRaise(*this)) SetError(kErrPropertyData, what);
  return kNoProperty;
}

// Differs from Unavailable in leaving the message argument alone when no error is raised.
Real PropertyObject::UnavailableQuiet(const char* what) {
  if (MayRaise(*this)) SetError(kErrPropertyData, what);
  return kNoProperty;
}

// Does not ask MayRaise, so neither Checking nor a pending error keeps SetError from being called.
// The humid-air operations WetBulb, DewPoint, AbsHum and RelHum use it.
Real PropertyObject::NotApplicable(const char* what) {
  SetError(kErrNotApplicable, what);
  return kNoProperty;
}

// Guarded like Unavailable and, like it, always writes the argument; only the error number
// differs. It serves T_sat and P_sat.
Real PropertyObject::NotApplicableQuiet(const char* what) {
  SetArgument(what);
  if (MayRaise(*this)) SetError(kErrNotApplicable, what);
  return kNoProperty;
}

// The default is yes, so a class that is not an ideal gas has to override this.
Real PropertyObject::isIdealGas() { return 1.0L; }

Real PropertyObject::MolarMass() {
  // CreatePropertyObject builds the bare base class for substance 0, which fits an error about an
  // unspecified fluid better than one about missing data. Only the number is set, without a text.
  if (MayRaise(*this)) SetErrorNumber(G(), kErrFluidNotSpecified);
  return kNoProperty;
}

Real PropertyObject::Tcrit() { return Unavailable("Critical temperature"); }
Real PropertyObject::Pcrit() { return Unavailable("Critical pressure"); }
Real PropertyObject::vcrit() { return Unavailable("Critical volume"); }
Real PropertyObject::diPoleF() { return Unavailable("Dipole"); }

// The state argument has no name because it is not read: the base class gives the same answer for
// any inputs, here and in the operations that follow.
Real PropertyObject::Temperature(const PropInfoItems&) {
  return Unavailable("Temperature");
}
Real PropertyObject::Pressure(const PropInfoItems&) {
  return Unavailable("Pressure");
}
Real PropertyObject::Enthalpy(const PropInfoItems&) {
  return Unavailable("Enthalpy");
}
Real PropertyObject::IntEnergy(const PropInfoItems&) {
  return Unavailable("IntEnergy");
}
Real PropertyObject::Entropy(const PropInfoItems&) {
  return Unavailable("Entropy");
}
Real PropertyObject::Volume(const PropInfoItems&) {
  return Unavailable("Volume");
}
Real PropertyObject::Quality(const PropInfoItems&) {
  return Unavailable("Quality");
}
Real PropertyObject::SpecHeat(const PropInfoItems&) {
  return Unavailable("SpecHeat");
}
Real PropertyObject::CVF(const PropInfoItems&) { return Unavailable("CVF"); }
Real PropertyObject::Viscosity(const PropInfoItems&) {
  return Unavailable("Viscosity");
}
Real PropertyObject::Conductivity(const PropInfoItems&) {
  return Unavailable("Conductivity");
}
// The error says that the property has no meaning for the substance, not that its data are
// missing.
Real PropertyObject::WetBulb(const PropInfoItems&) {
  return NotApplicable("Wetbulb");
}
Real PropertyObject::DewPoint(const PropInfoItems&) {
  return NotApplicable("DewPoint");
}
// The argument text is the established one, misspelling included.
Real PropertyObject::AbsHum(const PropInfoItems&) {
  return NotApplicable("AbsSum");
}
Real PropertyObject::RelHum(const PropInfoItems&) {
  return NotApplicable("RelHum");
}
Real PropertyObject::Prandtl(const PropInfoItems&) {
  return Unavailable("Prandtl");
}
Real PropertyObject::SoundSpeed(const PropInfoItems&) {
  return Unavailable("SoundSpeed");
}
Real PropertyObject::SurfaceTension(const PropInfoItems&) {
  return Unavailable("Surface tension");
}
Real PropertyObject::VolExpCoef(const PropInfoItems&) {
  return Unavailable("VolExpCoef");
}

Real PropertyObject::aCentricFactor() {
  // Sets only the error number, so unlike its neighbours it does not say which property is
  // missing.
  if (MayRaise(*this)) SetErrorNumber(G(), kErrPropertyData);
  return kNoProperty;
}

Real PropertyObject::Fugacity(const PropInfoItems&) {
  return Unavailable("Fugacity");
}
Real PropertyObject::Ttriple() {
  return Unavailable("Triple point temperature");
}
// Asking for saturation while Checking is on raises no error, in contrast to the humid-air
// operations above.
Real PropertyObject::T_sat(const PropInfoItems&) {
  return NotApplicableQuiet("T_sat");
}
Real PropertyObject::P_sat(const PropInfoItems&) {
  return NotApplicableQuiet("P_sat");
}
Real PropertyObject::enthalpyoffusion() {
  return Unavailable("Enthalpy_Fusion");
}
// Both Lennard-Jones constants use the same text, so the message does not tell which one was asked
// for.
Real PropertyObject::LJ_ek() { return Unavailable("Lennard Jones potentials"); }
Real PropertyObject::LJ_sigma() {
  return Unavailable("Lennard Jones potentials");
}
// Phase and Compressibility answer with a plain value and no error. A compressibility factor of 1
// is that of an ideal gas, in line with the default of isIdealGas.
Real PropertyObject::Phase(const PropInfoItems&) { return 0.0L; }
Real PropertyObject::Compressibility(const PropInfoItems&) { return 1.0L; }

// The argument texts below are the established ones, misspellings included.
Real PropertyObject::FreezingPt(const PropInfoItems&) {
  return UnavailableQuiet("FreezingPt");
}
Real PropertyObject::ElectricalResistivity(const PropInfoItems&) {
  return UnavailableQuiet("ElectcricalResistitivity");
}
Real PropertyObject::LinearExpCoef(const PropInfoItems&) {
  return UnavailableQuiet("LinearExpCoef");
}
Real PropertyObject::TotalThermalExp(const PropInfoItems&) {
  return UnavailableQuiet("LinearExpansionTotalThermalExp");
}
Real PropertyObject::YoungsModulus(const PropInfoItems&) {
  return UnavailableQuiet("YoungsModulus");
}
Real PropertyObject::PoissonsRatio(const PropInfoItems&) {
  return UnavailableQuiet("PoissonsRatio");
}
Real PropertyObject::UltimateStress(const PropInfoItems&) {
  return UnavailableQuiet("UltimateStress");
}
Real PropertyObject::YieldStress(const PropInfoItems&) {
  return UnavailableQuiet("YieldStress");
}
Real PropertyObject::Emissivity(const PropInfoItems&) {
  return UnavailableQuiet("Emissivity");
}
// Takes no state, yet reports through UnavailableQuiet like the solid and liquid properties around
// it, not through Unavailable like Tcrit.
Real PropertyObject::NormalBoilingPt() {
  return UnavailableQuiet("NormalBoilingPt");
}
Real PropertyObject::Enthalpy_vaporization(const PropInfoItems&) {
  return UnavailableQuiet("Enthalpy_vaporization");
}
Real PropertyObject::MolarMass_soln(const PropInfoItems&) {
  return UnavailableQuiet("MolarMass_soln");
}
Real PropertyObject::IsentropicExponent(const PropInfoItems&) {
  return UnavailableQuiet("IsentropicExponent");
}
// From here on most answers use Unavailable again, which writes the message argument even when no
// error is raised.
Real PropertyObject::Debye_T() { return Unavailable("Debye_T"); }
Real PropertyObject::intK(const PropInfoItems&) { return Unavailable("IntK"); }
Real PropertyObject::MassFraction(const PropInfoItems&) {
  return Unavailable("MassFraction");
}
Real PropertyObject::Enthalpy_formation() {
  return Unavailable("Enthalpy_Formation");
}
Real PropertyObject::HigherHeatingValue() {
  return Unavailable("HigherHeatingValue");
}
// Only Info is cleared. The counts and the point arrays keep what the caller passed in, so a
// caller must set them beforehand if it reads them afterwards.
void PropertyObject::Plots(std::int32_t, std::int32_t&, InfoArray& Info,
                           std::int32_t&, XYArrayPtr&, XYArrayPtr&) {
  Info.fill(0.0L);
}
Real PropertyObject::LowerHeatingValue() {
  return Unavailable("LowerHeatingValue");
}
Real PropertyObject::ThermalDiffusivity(const PropInfoItems&) {
  return Unavailable("ThermalDiffusivity");
}
Real PropertyObject::KinematicViscosity(const PropInfoItems&) {
  return Unavailable("KinematicViscosity");
}

// Built on the object's own Volume, so a class that supplies Volume gets a matching density
// without further code: a volume of 0.5 gives 2. An error raised by Volume stays set.
Real PropertyObject::Density(const PropInfoItems& Value) {
  return 1.0L / Volume(Value);
}

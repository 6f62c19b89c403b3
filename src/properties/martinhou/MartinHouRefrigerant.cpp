// MartinHouRefrigerant.cpp - the constants, state properties and
// saturation operations of the Martin-Hou refrigerant object.
#include "properties/martinhou/MartinHouRefrigerant.h"

#include <cmath>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouKernels.h"
#include "properties/martinhou/MartinHouStateCalc.h"

namespace kyv {

// Blends have no single saturation temperature or pressure.
static constexpr std::int32_t kErrBlendTSat = 117;
static constexpr std::int32_t kErrBlendPSat = 116;
static constexpr Real kNormalBoilingP = 14.697L;  // [psia]
static constexpr Real kKelvinToRankine = 1.8L;
static constexpr Real kMetresPerFoot = 0.3048L;
static constexpr Real kAngstrom = 1E-10L;
static constexpr Real kAcentricReducedT = 0.7L;

static bool IsEnglish() { return PropertyUnitsInForce().Units == Eng; }
static bool MolarBasis() { return PropertyUnitsInForce().Specific == Molar; }

// Returns an empty name for a number outside the substance table, so an error message can still be
// built for it.
static std::string SubstanceName(std::int32_t substance_no) {
  const auto& table = G().SubstanceTable;
  if (substance_no < 0 ||
      static_cast<std::size_t>(substance_no) >= table.size())
    return {};
  return table[static_cast<std::size_t>(substance_no)].Name;
}

}  // namespace kyv

using kyv::MartinHouRefrigerant;

MartinHouRefrigerant::MartinHouRefrigerant(const MHClassConstants& c,
                                           bool load_record)
    : isBlend(c.isBlend),
      RefNo(c.RefNo),
      MW(c.MW),
      TPlotMin(c.TPlotMin),
      TPlotMax(c.TPlotMax),
      PPlotMin(c.PPlotMin),
      PPlotMax(c.PPlotMax),
      TSurTenMin(c.TSurTenMin),
      TSurTenMax(c.TSurTenMax),
      SurTenC(c.SurTenC),
      SurTenX(c.SurTenX),
      DipoleV(c.DipoleV),
      ek(c.ek),
      sigmaLJ(c.sigmaLJ) {
  // Assigned in the body because the field is inherited, and a member initializer list can only
  // name the class's own members.
  DELTAH_Fusion = c.DELTAH_Fusion;
  // Without load_record the pointer stays null, and state calls end in the property-data error
  // until a record is assigned.
  if (load_record) PropDataPtr = GetFreonPropData(RefNo);
}

// Nothing is returned, so callers that go on to use the record must test PropDataPtr themselves.
void MartinHouRefrigerant::LoadFluid() {
  if (PropDataPtr == nullptr) {
    SetErrorIfNone(kErrPropertyData, MHFluidName(RefNo));
    return;
  }
  LoadMHFluid(*PropDataPtr, RefNo);
}

// The inputs come partly from the object: NIndVar and VarType must already describe Value. The
// result is left in MHStateCache. Without a record the cache keeps its earlier contents, so an
// error has to be ruled out before a slot is trusted.
void MartinHouRefrigerant::StateCall(std::int32_t asked,
                                     const PropInfoItems& Value,
                                     bool checking) {
  LoadFluid();
  if (PropDataPtr == nullptr) return;
  MHStateCalcArgs a;
  a.SubstanceNo = SubstanceNo;
  a.Checking = checking;
  a.WarningsHeld = warnings_held_;
  a.isBlend = isBlend;
  a.MW = MW;
  a.PMax = PPlotMax;
  a.NIndVar = NIndVar;
  a.Asked = asked;
  a.Code1 = VarType[0];
  a.Code2 = VarType[1];
  a.Value1 = Value[0];
  a.Value2 = Value[1];
  MHStateCalc(a);
}

// Gives u unless u is already an input, and then h: inputs T and P give u, inputs u and v give h.
std::int32_t MartinHouRefrigerant::AuxiliaryCode() const {
  return VarType[0] == kMHCodeU || VarType[1] == kMHCodeU ? kMHCodeH : kMHCodeU;
}

// The property code doubles as the slot number in MHStateCache, so `asked` both selects what is
// solved for and where it is read.
kyv::Real MartinHouRefrigerant::StateProperty(std::int32_t asked,
                                              const PropInfoItems& Value) {
  StateCall(asked, Value);
  if (HasError()) return kNoProperty;
  return MartinHouRecords().MHStateCache[static_cast<std::size_t>(asked)];
}

kyv::Real MartinHouRefrigerant::isIdealGas() { return 0.0L; }
kyv::Real MartinHouRefrigerant::MolarMass() { return MW; }

// The critical constants are in the record, in English units.
kyv::Real MartinHouRefrigerant::Tcrit() {
  // Read from the fluid's own record and not from MHCoef, so the answer does not depend on which
  // fluid is current.
  Real t = PropDataPtr ? PropDataPtr->QQ[kQTc] : kNoProperty;
  FromEnglishUnits(kMHCodeT, t, MW);
  return t;
}

kyv::Real MartinHouRefrigerant::Pcrit() {
  Real p = PropDataPtr ? PropDataPtr->QQ[kQPc] : kNoProperty;
  FromEnglishUnits(kMHCodeP, p, MW);
  return p;
}

kyv::Real MartinHouRefrigerant::vcrit() {
  Real v = PropDataPtr ? PropDataPtr->QQ[kQvc] : kNoProperty;
  FromEnglishUnits(kMHCodeV, v, MW);
  return v;
}

kyv::Real MartinHouRefrigerant::Ttriple() {
  // A missing record counts as 0 and so takes the same error path as a record that gives no triple
  // point.
  Real t = PropDataPtr ? PropDataPtr->QQ[kQTtp] : 0.0L;
  if (t <= 0.0L) {
    SetError(kErrPropertyData, "Triple point temperature");
    return kNoProperty;
  }
  FromEnglishUnits(kMHCodeT, t, MW);
  return t;
}

kyv::Real MartinHouRefrigerant::diPoleF() {
  // Zero is a valid dipole moment; only a negative value means that none was given.
  if (DipoleV >= 0.0L) return DipoleV;
  SetError(kErrPropertyData, "Dipole");
  return kNoProperty;
}

kyv::Real MartinHouRefrigerant::LJ_ek() {
  if (ek < 0.0L) return Unavailable("Lennard Jones potentials");
  // Scales an absolute temperature: 200 K becomes 360 R.
  return IsEnglish() ? ek * kKelvinToRankine : ek;
}

kyv::Real MartinHouRefrigerant::LJ_sigma() {
  if (sigmaLJ < 0.0L) return Unavailable("Lennard Jones potentials");
  // Goes through metres in both unit systems: 5 angstrom is 5E-10 m, or about 1.64E-9 ft.
  const Real sigma_m = sigmaLJ * kAngstrom;
  return IsEnglish() ? sigma_m / kMetresPerFoot : sigma_m;
}

kyv::Real MartinHouRefrigerant::enthalpyoffusion() {
  if (DELTAH_Fusion <= 0.0L) return Unavailable("Enthalpy_Fusion");
  // A constant has no inputs for the evaluator to convert: it is given in
  // the user's units whatever the conversion says.
  Real h = DELTAH_Fusion;
  FromSIUnits(kMHCodeH, h, PropertyUnitsInForce());
  // The stored value is per kmol, so a mass basis needs the molar mass: 8000 kJ/kmol at 100
  // kg/kmol is 80 kJ/kg.
  if (!MolarBasis()) h /= MW;
  return h;
}

kyv::Real MartinHouRefrigerant::aCentricFactor() {
  LoadFluid();
  if (PropDataPtr == nullptr) return kNoProperty;
  const QQArray& q = PropDataPtr->QQ;
  // MHPSat works on the current fluid's coefficients, hence LoadFluid first. Both pressures are in
  // psia, so their ratio needs no conversion. A ratio of 0.05 has a logarithm of about -1.301 and
  // gives a factor of about 0.301.
  return -1.0L - std::log10(MHPSat(kAcentricReducedT * q[kQTc]) / q[kQPc]);
}

kyv::Real MartinHouRefrigerant::Temperature(const PropInfoItems& Value) {
  return StateProperty(kMHCodeT, Value);
}
kyv::Real MartinHouRefrigerant::Pressure(const PropInfoItems& Value) {
  return StateProperty(kMHCodeP, Value);
}
kyv::Real MartinHouRefrigerant::Enthalpy(const PropInfoItems& Value) {
  return StateProperty(kMHCodeH, Value);
}
kyv::Real MartinHouRefrigerant::IntEnergy(const PropInfoItems& Value) {
  return StateProperty(kMHCodeU, Value);
}
kyv::Real MartinHouRefrigerant::Entropy(const PropInfoItems& Value) {
  return StateProperty(kMHCodeS, Value);
}
kyv::Real MartinHouRefrigerant::Volume(const PropInfoItems& Value) {
  return StateProperty(kMHCodeV, Value);
}
kyv::Real MartinHouRefrigerant::Quality(const PropInfoItems& Value) {
  return StateProperty(kMHCodeX, Value);
}

kyv::Real MartinHouRefrigerant::Phase(const PropInfoItems& Value) {
  // Comes before the checking exit, so a fluid without a record is reported even when no state is
  // solved.
  LoadFluid();
  // The result is the number of a stored string, not a quantity; a checking call gets this one.
  const Real undefined = StoreStringValue("undefined");
  if (Checking) return undefined;
  StateCall(AuxiliaryCode(), Value);
  return MartinHouRecords().MHStateCache[kMHSlotPhase];
}

// Turns a one-input call into a two-input state call by adding a quality. NIndVar is raised to 2
// for that call, and each exit after that point must put it back to 1.
kyv::Real MartinHouRefrigerant::SaturationValue(std::int32_t asked,
                                                const PropInfoItems& Value) {
  const bool t_sat = asked == kMHCodeT;
  LoadFluid();
  if (NIndVar != 1 || VarType[0] != (t_sat ? kMHCodeP : kMHCodeT)) {
    SetError(kErrOnlyInput, t_sat ? "T_sat" : "P_sat",
             t_sat ? "pressure" : "temperature");
    return kNoProperty;
  }
  NIndVar = 2;
  PropInfoItems v = Value;
  // For a pure fluid any quality between 0 and 1 gives the same saturation temperature and
  // pressure; 0.5 lies well away from both phase boundaries.
  v[1] = 0.5L;
  VarType[1] = kMHCodeX;
  if (isBlend) {
    SetError(t_sat ? kErrBlendTSat : kErrBlendPSat);
    NIndVar = 1;
    return kNoProperty;
  }
  StateCall(asked, v);
  // Restored before the error test so that a failed solve leaves the input count right too.
  NIndVar = 1;
  if (HasError()) return kNoProperty;
  return MartinHouRecords().MHStateCache[static_cast<std::size_t>(asked)];
}

kyv::Real MartinHouRefrigerant::T_sat(const PropInfoItems& Value) {
  return SaturationValue(kMHCodeT, Value);
}
kyv::Real MartinHouRefrigerant::P_sat(const PropInfoItems& Value) {
  return SaturationValue(kMHCodeP, Value);
}

// Sets the object up as a T_sat call with pressure as its single input. NIndVar ends at 0, the
// count for a constant, whatever it was on entry.
kyv::Real MartinHouRefrigerant::NormalBoilingPt() {
  NIndVar = 1;
  VarType[0] = kMHCodeP;
  PropInfoItems v{};
  v[0] = kNormalBoilingP;
  // T_sat takes its input in the user's units, so the psia constant is converted first.
  FromEnglishUnits(kMHCodeP, v[0], MW);
  Real t = T_sat(v);
  if (HasError()) t = kNoProperty;
  NIndVar = 0;
  return t;
}

// Solves the saturated liquid (x = 0) and saturated vapour (x = 1) at the given temperature or
// pressure and subtracts the enthalpies. Blends are accepted here, unlike in SaturationValue.
kyv::Real MartinHouRefrigerant::Enthalpy_vaporization(
    const PropInfoItems& Value) {
  if (NIndVar != 1 || (VarType[0] != kMHCodeT && VarType[0] != kMHCodeP)) {
    SetError(kErrVaporizationInput, "Enthalpy_vaporization",
             SubstanceName(SubstanceNo));
    return kNoProperty;
  }
  // Not checking: the compiler's probe computes it too.
  NIndVar = 2;
  VarType[1] = kMHCodeX;
  PropInfoItems v = Value;
  v[1] = 0.0L;
  StateCall(kMHCodeH, v, /*checking=*/false);
  // Copied out at once because the vapour call writes its enthalpy to the same slot. After a
  // failed call the value is discarded by the final error test.
  const Real hf = MartinHouRecords().MHStateCache[kMHCodeH];
  Real hg = kNoProperty;
  if (!HasError()) {
    v[1] = 1.0L;
    StateCall(kMHCodeH, v, /*checking=*/false);
    hg = MartinHouRecords().MHStateCache[kMHCodeH];
  }
  NIndVar = 1;
  return HasError() ? kNoProperty : hg - hf;
}

// HelmholtzReference.cpp - the reference state of a Helmholtz fluid: the
// offsets that make h and s take their conventional values at the state
// the user chose for the substance.
#include <cstddef>
#include <string>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/WarningsAdded.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {

// Reference choices of a substance entry.
static constexpr std::uint8_t kRefDefault = 0;
static constexpr std::uint8_t kRefNBP = 1;
static constexpr std::uint8_t kRefASHRAE = 2;
static constexpr std::uint8_t kRefIIR = 3;
// The states: saturated liquid at these.
static constexpr Real kNBPPressure = 101.325L;   // [kPa]
static constexpr Real kNBPCriticalMin = 101.3L;  // [kPa] PCC above it
static constexpr Real kASHRAETemperature = 233.15L;  // [K]
static constexpr Real kIIRTemperature = 273.15L;     // [K]
// h = 200 kJ/kg and s = 1 kJ/kg-K at the IIR state.
static constexpr Real kIIREnthalpy = 200.0L;  // [kJ/kg]
static constexpr Real kIIREntropy = 1.0L;     // [kJ/kg-K]
// A cached state with this reference choice answers no call.
static constexpr Real kNoRefChoice = 999.0L;
static constexpr std::size_t kNameArgCapacity = 120;

static SubstanceRec* HelmholtzReferenceEntryOf(std::int32_t id) {
  auto& table = G().SubstanceTable;
  if (id < 0 || static_cast<std::size_t>(id) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(id)];
}

// Error 674 naming the entry and the reference's three-letter code.
static void RefuseReference(const SubstanceRec& entry, const char* code) {
  SetError(kErrReferenceOption, entry.Name.substr(0, kNameArgCapacity), code);
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::Real;

void GenEOS::ShiftReference() {
  SubstanceRec* entry = HelmholtzReferenceEntryOf(ID);
  if (!entry) return;
  const UnitInfoRec& units = PropertyUnitsInForce();
  // The saturated liquid at T or P (SI) the choice names, and the values
  // h and s take there.
  std::int32_t code = 0;
  Real si_value = 0.0L;
  Real h_there = 0.0L;
  Real s_there = 0.0L;
  const char* refused = nullptr;  // the choice's code when the fluid can't
  switch (entry->RefChoice) {
    case kRefDefault:
      if (entry->Name == "R134a") {
        code = kInT;
        si_value = kASHRAETemperature;
      }
      break;
    case kRefNBP:
      if (PCC > kNBPCriticalMin) {
        code = kInP;
        si_value = kNBPPressure;
      } else {
        refused = "NBP";
      }
      break;
    case kRefASHRAE:
      if (TCC > kASHRAETemperature) {
        code = kInT;
        si_value = kASHRAETemperature;
      } else {
        refused = "ASH";
      }
      break;
    case kRefIIR:
      if (TCC > kIIRTemperature) {
        code = kInT;
        si_value = kIIRTemperature;
        h_there = kIIREnthalpy;
        s_there = kIIREntropy;
      } else {
        refused = "IIR";
      }
      break;
    default:
      break;
  }
  HelmholtzRecords().StateCache[kStateSlotRefChoice] = kNoRefChoice;
  if (code != 0) {
    NIndVar = 2;
    VarType[0] = code;
    VarType[1] = kInX;
  }
  // Every object of the substance makes the same solve: a later one keeps
  // the offsets while the choice and the unit settings are those of the
  // last clean solve.
  const bool clean_before = !HasErrorOrWarning();
  if (code != 0 && clean_before && entry->OffsetsChoice == entry->RefChoice &&
      entry->OffsetsUnits == units)
    return;
  entry->OffsetsChoice = kNoOffsetsChoice;
  entry->HOffset = 0.0L;
  entry->SOffset = 0.0L;
  if (refused != nullptr) RefuseReference(*entry, refused);
  if (code == 0) return;
  const std::uint64_t warnings = WarningsAdded();
  // The equation's own h and s there, kept in kJ/kg and kJ/kg-K.
  Real h = 0.0L;
  Real s = 0.0L;
  {
    const PropertyConversion converted(true);
    Real value = si_value;
    FromSIUnits(code, value);
    const PropInfoItems inputs{value, 0.0L, 0.0L};
    h = Enthalpy(inputs);
    s = Entropy(inputs);
    ToSIUnits(kInH, h);
    ToSIUnits(kInS, s);
    if (PropertyUnitsInForce().Specific == Molar) {
      h /= MW;
      s /= MW;
    }
  }
  entry->HOffset = h - h_there;
  entry->SOffset = s - s_there;
  if (entry->RefChoice == kRefNBP && ErrorNumber() != 0)
    RefuseReference(*entry, "NBP");
  HelmholtzRecords().StateCache[kStateSlotRefChoice] = kNoRefChoice;
  if (clean_before && !HasErrorOrWarning() && WarningsAdded() == warnings) {
    entry->OffsetsChoice = entry->RefChoice;
    entry->OffsetsUnits = units;
  }
}

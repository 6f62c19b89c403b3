// NamedConstants.cpp - values, look-up and $CONSTANT definitions of the
// named constants, and the restoring of the file's constants at a document
// reset.
#include "units/NamedConstants.h"

#include <algorithm>
#include <utility>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"

namespace kyv {

// [atm/psia] as the unit system has always used it.
static constexpr Real kAtmPerPsia = 0.068046L;
// These factors multiply a value stored in kPa: 101.325 kPa times 1000 gives 101325 Pa, and 100
// kPa times 0.01 gives 1 bar.
static constexpr Real kPaPerKPa = 1000.0L;
static constexpr Real kBarPerKPa = 0.01L;
static constexpr Real kMPaPerKPa = 0.001L;
static constexpr Real kKiloPerUnit = 0.001L;
static constexpr Real kUnitPerKilo = 1000.0L;

static bool IsStringConstantName(std::string_view name) {
  return name.ends_with('$');
}

// Names match without regard to ASCII case on their first 30 characters.
static bool SameConstantName(std::string_view a, std::string_view b) {
  // Both sides are cut before comparing, so a longer name in a program still finds the constant
  // stored under its shortened form.
  return EqualsNoCase(a.substr(0, kNameCapacity), b.substr(0, kNameCapacity));
}

// Units of the SI system follow the chosen pressure and energy units.
static Real SIUnitsFactor(const UnitInfoRec& info, std::string& units) {
  // Rewrites `units` in place and returns the matching multiplier, so text and value must be used
  // together. The whole text has to be "kPa"; a compound that merely contains it stays as it is.
  if (units == "kPa") {
    switch (info.PUnits) {
      case Pa:
        units = "Pa";
        return kPaPerKPa;
      case baratm:
        units = "bar";
        return kBarPerKPa;
      case MPa:
        units = "MPa";
        return kMPaPerKPa;
      default:
        return 1.0L;
    }
  }
  // Example: 4180 J/kg-K becomes 4.18 kJ/kg-K. The separator after the J is required, so a bare
  // "J" is not converted.
  if (info.EUnits == kJoule &&
      (units.starts_with("J-") || units.starts_with("J/"))) {
    KYV_GCC12_STRING_WARNINGS_OFF
    units.insert(0, "k");
    KYV_GCC12_STRING_WARNINGS_ON
    return kKiloPerUnit;
  }
  if (info.EUnits == Joule &&
      (units.starts_with("kJ-") || units.starts_with("kJ/"))) {
    units.erase(0, 1);
    return kUnitPerKilo;
  }
  return 1.0L;
}

// A value text of a $CONSTANT; false after error 326 and its message.
static bool ReadConstantValue(std::string_view text, Real& value) {
  if (StrToExtended(text, value)) return true;
  SetError(kErrUnexpectedEvaluating, text);
  ShowMessageDlg(GetMessageText(kErrUnexpectedEvaluating), 0,
                 /*sound=*/true);
  return false;
}

// The values and units of `texts` in `c`; false after an error, with `c`
// half filled.
static bool FillConstant(ConstantRec& c, std::string_view description,
                         const ConstantTexts& texts) {
  c.Description = CutText(description, kShortTextCapacity);
  c.Units[0] = CutText(StripEnclosingBrackets(texts.units_si), kNameCapacity);
  c.Units[1] = CutText(StripEnclosingBrackets(texts.units_eng), kNameCapacity);
  // The caller must have set c.Name already, because its ending decides how the value texts are
  // read.
  if (IsStringConstantName(c.Name)) {
    const std::string text = DeleteQuotes(texts.value_si);
    if (HasError()) return false;
    const std::int32_t number = StoreStringValue(text);
    if (HasError()) return false;
    // The text kept in the record is cut, while the string table received it in full. Both systems
    // hold the same string number, so switching units cannot change the string.
    c.TextV = {CutText(text, kNameCapacity), std::string()};
    c.Value = {static_cast<Real>(number), static_cast<Real>(number)};
    return true;
  }
  c.TextV = {CutText(texts.value_si, kNameCapacity),
             CutText(texts.value_eng, kNameCapacity)};
  // The English text is not read once the SI text has failed, so one bad definition shows one
  // message.
  return ReadConstantValue(texts.value_si, c.Value[0]) &&
         ReadConstantValue(texts.value_eng, c.Value[1]);
}

// Keeps the definition of a file constant that a $CONSTANT is about to
// replace, once per document.
static void RememberFileDefinition(const ConstantRec& c) {
  // A constant made by a $CONSTANT has no file definition to go back to.
  if (c.Global) return;
  auto& kept = G().RedefinedFileConstants;
  // A redefined file constant still counts as a file constant, so a second $CONSTANT for it
  // arrives here again. Keeping the first copy preserves the file's definition instead of the
  // earlier redefinition.
  const bool already = std::any_of(
      kept.begin(), kept.end(),
      [&c](const ConstantRec& k) { return SameConstantName(k.Name, c.Name); });
  if (!already) kept.push_back(c);
}

static void RedefineConstant(ConstantRec& c, std::string_view description,
                             const ConstantTexts& texts) {
  // Works on a copy, so a text that fails to parse leaves the listed constant untouched.
  ConstantRec updated = c;
  if (!FillConstant(updated, description, texts)) return;
  std::string units;
  // Both values are taken in the user's current units and the unit texts are discarded. A change
  // confined to the other unit system therefore gives no warning.
  const Real before = ConstantValue(c, units);
  const Real after = ConstantValue(updated, units);
  // Must come before the assignment, which overwrites the definition to be kept.
  RememberFileDefinition(c);
  c = std::move(updated);
  // The new definition is already in place here; equal values just skip the warning.
  if (after == before) return;
  Globals& g = G();
  g.ConstantsChanged = true;
  g.MessageArgs[0] = CutText(c.Name, kMessageArgCapacity);
  AddWarning(GetMessageText(kMsgConstantChanged));
}

using SortKey = std::pair<std::string, Real>;

// Gives text and number columns one key type by leaving the unused half the same for all
// constants, so a single comparison serves every column.
static SortKey DisplayKey(const ConstantRec& c, ConstantSortColumn column,
                          std::uint8_t system) {
  switch (column) {
    case ConstantSortColumn::Name:
      return {UpperAscii(c.Name), 0.0L};
    case ConstantSortColumn::Description:
      return {UpperAscii(c.Description), 0.0L};
    case ConstantSortColumn::Value:
      // Takes the stored number, without the pressure or energy rescaling that ConstantValue
      // applies.
      return {std::string(), c.Value[system]};
    case ConstantSortColumn::Units:
      return {UpperAscii(c.Units[system]), 0.0L};
  }
  return {};
}

}  // namespace kyv

bool kyv::HasConstantNameEnding(std::string_view name) {
  return name.ends_with('#') || name.ends_with("#$");
}

kyv::Real kyv::ConstantValue(const ConstantRec& c, std::string& units) {
  return ConstantValue(c, units, G().UnitInfo);
}

kyv::Real kyv::ConstantValue(const ConstantRec& c, std::string& units,
                             const UnitInfoRec& info) {
  if (IsStringConstantName(c.Name)) {
    units.clear();
    return c.Value[0];
  }
  // Index 1 holds the English entries and index 0 the SI ones; any setting other than Eng counts
  // as SI.
  const std::size_t s = info.Units == Eng ? 1 : 0;
  units = c.Units[s] == "-" ? std::string() : c.Units[s];
  Real factor = 1.0L;
  if (s == 1) {
    // Example: 14.7 psia times 0.068046 gives about 1.0003 atm.
    if (units == "psia" && info.PUnits == baratm) {
      factor = kAtmPerPsia;
      units = "atm";
    }
  } else {
    factor = SIUnitsFactor(info, units);
  }
  // Cut again because SIUnitsFactor may have put a "k" in front of a text that was already at full
  // length.
  units = CutText(units, kNameCapacity);
  return factor * c.Value[s];
}

std::int32_t kyv::ConstantNumber(std::string_view name) {
  const auto& list = G().ConstantList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (SameConstantName(list[i].Name, name))
      return static_cast<std::int32_t>(i);
  }
  return -1;
}

kyv::Real kyv::FindConstant(std::string_view name, std::string& units,
                            bool first_pass) {
  units.clear();
  const std::int32_t n = ConstantNumber(name);
  if (n >= 0) {
    return ConstantValue(G().ConstantList[static_cast<std::size_t>(n)], units);
  }
  // An unknown name is no error yet in the first pass; the flag asks for another pass, in which a
  // name still missing is reported.
  if (first_pass) {
    G().NeedSecondPass = true;
  } else {
    SetError(kErrUnknownConstant, name);
  }
  return kNotSet;
}

void kyv::AddConstant(std::string_view name, std::string_view description,
                      const ConstantTexts& texts) {
  // Cut before the ending is tested, so a name whose "#" lies beyond the capacity is refused
  // rather than stored without it.
  const std::string written = CutText(name, kNameCapacity);
  if (!HasConstantNameEnding(written)) {
    SetError(kErrConstantName);
    return;
  }
  auto& list = G().ConstantList;
  const std::int32_t n = ConstantNumber(written);
  if (n >= 0) {
    RedefineConstant(list[static_cast<std::size_t>(n)], description, texts);
    return;
  }
  ConstantRec c;
  c.Name = written;
  // Marks the constant as the document's, which is how RemoveTempConstants recognises it.
  c.Global = true;
  if (!FillConstant(c, description, texts)) return;
  // Appended only after all texts were read, and at the end, so existing positions keep their
  // meaning.
  list.push_back(std::move(c));
}

void kyv::RemoveTempConstants() {
  // Erasing moves later constants down, so positions taken before this call may no longer fit.
  std::erase_if(G().ConstantList,
                [](const ConstantRec& c) { return c.Global; });
}

void kyv::RestoreFileConstants() {
  // Additions go first, so the look-ups below run on the remaining constants and their final
  // positions.
  RemoveTempConstants();
  Globals& g = G();
  for (ConstantRec& kept : g.RedefinedFileConstants) {
    const std::int32_t n = ConstantNumber(kept.Name);
    // A kept definition whose constant has left the list is dropped, not added back.
    if (n < 0) continue;
    g.ConstantList[static_cast<std::size_t>(n)] = std::move(kept);
  }
  // The entries have been moved from, and an empty list lets the next document record its own
  // redefinitions.
  g.RedefinedFileConstants.clear();
}

void kyv::RegisterNamedConstantReset() {
  RegisterDocumentHook(DocumentHook::OtherDocumentState, RestoreFileConstants);
}

std::vector<std::size_t> kyv::ConstantDisplayOrder(ConstantSortColumn column,
                                                   int direction) {
  const auto& list = G().ConstantList;
  const std::uint8_t system = G().UnitInfo.Units == Eng ? 1 : 0;
  std::vector<SortKey> keys;
  keys.reserve(list.size());
  // Keys are built once per constant, so the sort does not repeat the upper-casing at each
  // comparison.
  for (const ConstantRec& c : list) {
    keys.push_back(DisplayKey(c, column, system));
  }
  std::vector<std::size_t> order(list.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Descending order swaps the operands instead of reversing the result, which keeps ties in list
  // order: values 5, 2, 5 give 1, 0, 2 ascending and 0, 2, 1 descending.
  std::stable_sort(order.begin(), order.end(),
                   [&keys, direction](std::size_t a, std::size_t b) {
                     return direction < 0 ? keys[b] < keys[a]
                                          : keys[a] < keys[b];
                   });
  return order;
}

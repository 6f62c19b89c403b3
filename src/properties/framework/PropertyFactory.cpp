// PropertyFactory.cpp - the property-object factory: substance numbers to
// classes, and the run-time change of an equation's fluid by name.
#include "properties/framework/PropertyFactory.h"

#include <cassert>
#include <string>

#include "core/catalog/NasaSpecies.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SubstanceRec.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "properties/framework/DataFileGases.h"
#include "properties/framework/IdealGas.h"
#include "properties/framework/IdealGasClasses.h"

namespace kyv {

// Substances up to this number carry their entry's help context.
static constexpr std::int32_t kLastHelpedSubstance = 79;
static constexpr std::int32_t kHelpUnknownSubstance = 360;
// FindOrAddSubstance cuts the name of an added species to this many characters.
static constexpr std::size_t kSubstanceNameCapacity = 30;

// The built-in substances whose classes exist; the others are later work.
static std::unique_ptr<PropertyObject> BuiltInObject(std::int32_t n) {
  // Number 0 gets the bare base class, whose answers are mostly "not available" errors. A number
  // without a case returns null, which sends CreatePropertyObject on to the registered creators; a
  // number with a case never gets that far, so a creator registered for 4 is not asked while CH4
  // is listed here.
  switch (n) {
    case 0:
      return std::make_unique<PropertyObject>();
    case 1:
      return std::make_unique<Air>();
    case 4:
      return std::make_unique<CH4>();
    case 5:
      return std::make_unique<C2H6>();
    case 6:
      return std::make_unique<C3H8>();
    case 7:
      return std::make_unique<C4H10>();
    case 8:
      return std::make_unique<CO>();
    case 9:
      return std::make_unique<CO2>();
    case 10:
      return std::make_unique<H2>();
    case 11:
      return std::make_unique<H2O>();
    case 12:
      return std::make_unique<N2>();
    case 13:
      return std::make_unique<NO2>();
    case 14:
      return std::make_unique<O2>();
    case 25:
      return std::make_unique<SO2>();
    case 27:
      return std::make_unique<NO>();
    case 66:
      return std::make_unique<C2H4>();
    case 69:
      return std::make_unique<C2H2>();
    case 70:
      return std::make_unique<C8H18>();
    case 71:
      return std::make_unique<C6H14>();
    case 72:
      return std::make_unique<C2H5OH>();
    case 92:
      return std::make_unique<C5H12>();
    case 94:
      return std::make_unique<He>();
    case 96:
      return std::make_unique<Ar>();
    case 103:
      return std::make_unique<CH3OH>();
    default:
      return nullptr;
  }
}

// A registered class's object, as the factory hands it out.
static std::unique_ptr<PropertyObject> AsPropertyObject(
    std::unique_ptr<PropertyObjectRec> made) {
  // Ownership passes from one pointer to the other without a gap, and null stays null. The
  // static_cast is unchecked, so a creator must return an object that really derives from
  // PropertyObject.
  return std::unique_ptr<PropertyObject>(
      static_cast<PropertyObject*>(made.release()));
}

// A substance added after the built-in ones: a NASA species, a gas of a
// data file, or a fluid of a real-fluid file through its registered class.
static std::unique_ptr<PropertyObject> AddedObject(std::int32_t n) {
  const Globals& g = G();
  // Numbers above NSubstances have no entry in use, so the table is not read for them.
  if (n > g.NSubstances) return nullptr;
  const SubstanceRec& entry = g.SubstanceTable[n];
  if (entry.Kind == kKindNasaGas)
    return std::make_unique<NASAGAS>(entry.HelpContext);
  if (entry.Kind == kKindRealFluid) {
    // Without a registered fluid-file class the result is null and no error is set here;
    // CreatePropertyObject then tries the creators and reports the failure itself.
    if (g.FluidFileClass == nullptr) return nullptr;
    return AsPropertyObject(g.FluidFileClass(n));
  }
  // Every kind other than the two tested above is treated as a data-file gas.
  return std::make_unique<JANAFFile>(n);
}

// The class a higher layer registered for substance `n`, if any.
static std::unique_ptr<PropertyObject> RegisteredObject(std::int32_t n) {
  const auto& creators = G().PropertyClassCreators;
  // The creator list reaches only as far as the highest number registered, so a valid substance
  // number can still lie beyond its end.
  if (n < 0 || n >= static_cast<std::int32_t>(creators.size())) return nullptr;
  if (creators[n] == nullptr) return nullptr;
  return AsPropertyObject(creators[n]());
}

// Supplies the text for the factory's error message. The incompressible number stands for a whole
// group and gets a collective name; a number outside the table is shown as digits.
static std::string SubstanceName(std::int32_t n) {
  const Globals& g = G();
  if (n == kIncompressibleSubstanceNo) return "solids and liquids";
  if (n < 0 || n >= static_cast<std::int32_t>(g.SubstanceTable.size()))
    return std::to_string(n);
  return g.SubstanceTable[n].Name;
}

// Looks without adding, unlike FindOrAddSubstance. Entry 0 is left out of the search.
static bool InSubstanceTable(const std::string& upper_name) {
  const Globals& g = G();
  for (std::int32_t i = 1; i <= g.NSubstances; ++i)
    if (g.SubstanceTable[i].UpperName == upper_name) return true;
  return false;
}

static std::string TrimmedUpper(const std::string& text) {
  // Only blanks are trimmed. For "  co2 " first is 2 and last is 4, so three characters are kept
  // and the result is "CO2"; a text of blanks alone gives an empty string.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return UpperAscii(text.substr(first, last - first + 1));
}

}  // namespace kyv

std::unique_ptr<kyv::PropertyObject> kyv::CreatePropertyObject(
    std::int32_t substance_no) {
  if (substance_no < 0 || substance_no > kIncompressibleSubstanceNo)
    return nullptr;
  Globals& g = G();
  std::unique_ptr<PropertyObject> object;
  if (substance_no <= kBuiltInSubstances) {
    object = BuiltInObject(substance_no);
  } else if (substance_no < kIncompressibleSubstanceNo) {
    // Only an error that AddedObject itself raises ends the call here, so that the "not yet" error
    // below does not replace the file's own. An error already pending on entry does not stop the
    // creation.
    const bool had_error = HasError(g);
    object = AddedObject(substance_no);
    // A data file that cannot be read leaves its error.
    if (!had_error && HasError(g)) return nullptr;
  }
  // This is the only source of an object for kIncompressibleSubstanceNo, which neither branch
  // above handles.
  if (!object) object = RegisteredObject(substance_no);
  if (!object) {
    SetError(kErrSubstanceNotYet, SubstanceName(substance_no));
    return nullptr;
  }
  object->SubstanceNo = substance_no;
  // The substance number may exceed the table, so both uses of the entry depend on this test. The
  // in-use mark is set only once an object exists.
  const bool in_table =
      substance_no < static_cast<std::int32_t>(g.SubstanceTable.size());
  if (in_table) g.SubstanceTable[substance_no].InUse = true;
  // For an added NASA gas the entry's HelpContext holds a record number, not a help topic; the
  // limit keeps it from being passed on as one.
  object->HelpContext = in_table && substance_no <= kLastHelpedSubstance
                            ? g.SubstanceTable[substance_no].HelpContext
                            : 0;
  return object;
}

void kyv::RegisterPropertyClass(std::int32_t substance_no,
                                PropertyClassCreator creator) {
  assert(substance_no > 0 && substance_no <= kIncompressibleSubstanceNo &&
         "a registered class needs a substance number");
  auto& creators = G().PropertyClassCreators;
  // Slots opened by the resize are null, which RegisteredObject reads as not registered:
  // registering 5 in an empty list makes six slots, with 0 to 4 null. Registering a number again
  // replaces its creator.
  if (static_cast<std::int32_t>(creators.size()) <= substance_no)
    creators.resize(substance_no + 1, nullptr);
  creators[substance_no] = creator;
}

// One creator serves all real-fluid entries; AddedObject passes it the substance number to tell
// them apart. A later call replaces the earlier creator.
void kyv::RegisterFluidFileClass(FluidFileClassCreator creator) {
  G().FluidFileClass = creator;
}

std::int32_t kyv::FindOrAddSubstance(const std::string& upper_name) {
  Globals& g = G();
  for (std::int32_t i = 1; i <= g.NSubstances; ++i)
    if (g.SubstanceTable[i].UpperName == upper_name) return i;
  g.NextHelpContext = kHelpUnknownSubstance;
  std::int32_t record = 0;
  FindNASASpecies(upper_name, record);
  // Tested before `record`, so that a failed read is not reported as an unknown name. An error
  // pending from before the call also ends here, so a name not yet in the table needs a clear
  // error state on entry.
  if (HasError(g)) return -1;
  if (record <= 0) {
    SetError(kErrUnknownSubstance, upper_name);
    return -1;
  }
  // The limit is tested before the count is raised, so a full table stays unchanged.
  if (g.NSubstances >= kMaxSubstanceNo) {
    SetError(kErrTooManySubstances, std::to_string(kMaxSubstanceNo + 1));
    return -1;
  }
  const std::int32_t n = ++g.NSubstances;
  SubstanceRec& entry = g.SubstanceTable[n];
  // Clears whatever the slot held, so that fields not assigned below start from their defaults.
  entry = SubstanceRec{};
  entry.Name = upper_name.substr(0, kSubstanceNameCapacity);
  entry.UpperName = entry.Name;
  entry.Kind = kKindNasaGas;
  // The data-base record number travels in HelpContext; AddedObject reads it back to build the
  // NASAGAS object.
  entry.HelpContext = record;
  entry.Rank = n;
  // The cached name was resolved against the table as it stood before this entry.
  // ChangeFluidByName stores its new pair after this call returns, so that pair survives.
  ClearFluidNameCache(g);
  return n;
}

void kyv::ChangeFluidByName(std::int32_t string_no, EquationRec& eqn,
                            PropertyObject*& object) {
  Globals& g = G();
  const std::string name = TrimmedUpper(StringTableText(string_no));
  std::int32_t number = -1;
  std::int32_t index = 0;
  // The cache holds one name with its number but not the list position of a solid or liquid, which
  // therefore has to be looked up again.
  if (name == g.FluidNameCacheName) {
    number = g.FluidNameCacheNo;
    if (number == kIncompressibleSubstanceNo) index = FindIncompressible(name);
  } else {
    // A substance name wins over a table of the same name.
    if (!InSubstanceTable(name)) {
      g.NextHelpContext = kHelpUnknownSubstance;
      index = FindIncompressible(name);
    }
    // An index above 0 means the name was found among the solids and liquids. For an ordinary
    // substance it stays 0, and that 0 later becomes the ExternalStrNo.
    number = index > 0 ? kIncompressibleSubstanceNo : FindOrAddSubstance(name);
    // FindOrAddSubstance has already set the error. Leaving before the cache is written means a
    // failed name is not remembered.
    if (number < 0) return;
    g.FluidNameCacheName = name;
    g.FluidNameCacheNo = number;
  }
  std::unique_ptr<PropertyObject> fresh = CreatePropertyObject(number);
  if (!fresh) {
    // An error set by the factory says more than "unknown substance", so it is kept.
    if (!HasError(g)) SetError(kErrUnknownSubstance, name);
    g.NextHelpContext = kHelpUnknownSubstance;
    return;
  }
  // From here to the swap the old object is only read, and its slot in the equation still owns it.
  PropertyObject* old = object;
  fresh->ExternalStrNo = index;
  fresh->NIndVar = old->NIndVar;
  fresh->VarType = old->VarType;
  // The number is compared first because the incompressible number may lie beyond the table. For a
  // brine, kInC among the first two input codes becomes kInBrineC, in the new object only.
  if (number != kIncompressibleSubstanceNo &&
      g.SubstanceTable[number].Kind == kKindBrine) {
    for (int i = 0; i < 2; ++i)
      if (fresh->VarType[i] == kInC) fresh->VarType[i] = kInBrineC;
  }
  fresh->CodeCharNo = old->CodeCharNo;
  fresh->Checking = old->Checking;
  for (auto& slot : eqn.PropFuncs) {
    if (slot.get() != old) continue;
    // The order matters: `fresh` is empty after the move, so its address is taken first. Assigning
    // the slot then destroys the old object, and `old` must not be used afterwards.
    object = fresh.get();
    slot = std::move(fresh);
    return;
  }
  // Reached only when no slot owns the old object. `fresh` is freed on return, while `object`
  // still points to the old one.
  SetError(kErrPropertyAllocation);
}

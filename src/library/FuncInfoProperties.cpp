// FuncInfoProperties.cpp - the property catalogue of the Function
// Information dialog: the substances of a kind, the property functions of
// that kind with their units, the independent-property boxes and their
// rules, and the substance's information.
#include <cstdlib>
#include <string>

#include "core/catalog/NasaSpecies.h"
#include "core/catalog/PropertyFunctionTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "library/FuncInfoModel.h"
#include "platform/FixedText.h"

namespace kyv {

// A brine's entry: name and description, cut to this many characters.
static constexpr std::size_t kBrineEntryCapacity = 63;
// A property's name and the blank after it, cut to this many characters.
static constexpr std::size_t kPropertyEntryNameCapacity = 22;

static bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The incompressible kind is handed on before any button is touched. For the others the buttons
// and Kind are both set before ThermoFunctionsClick, because the lists it refills depend on the
// kind in force.
void FuncInfoModel::KindClick(SubstanceKind kind) {
  if (kind == SubstanceKind::Incompressible) {
    IncompressibleRBClick();
    return;
  }
  for (FuncInfoControl& b : KindButtons) b.Checked = false;
  KindButtons[static_cast<std::size_t>(kind)].Checked = true;
  Kind = kind;
  ThermoFunctionsClick();
}

// The steps build on each other: the substance list is filled for the kind, a substance is chosen
// in it, and UpdateIndependentProperties then rebuilds the property list and the input boxes from
// that choice. SetExample comes last because it needs the finished choices.
void FuncInfoModel::ThermoFunctionsClick() {
  ShowOnly(ThermoFunctions);
  if (KindOn(SubstanceKind::Incompressible)) {
    // Thermophysical properties start on a kind of their own.
    KindButtons[static_cast<int>(SubstanceKind::Incompressible)].Checked =
        false;
    KindButtons[static_cast<int>(SubstanceKind::RealFluids)].Checked = true;
    Kind = SubstanceKind::RealFluids;
  }
  FuncClassLabel.Visible = false;
  SolidLiqIndex.Visible = false;
  AutoLoadBtn.Visible = false;
  RoutineTree.Visible = false;
  NASARBGroup.Visible = true;
  IndependentPropBox.Visible = true;
  IndexEdit.Visible = true;
  ItemList.Visible = true;
  GroupList.Visible = true;
  HelpBtn.Visible = true;
  HelpBtn.Enabled = true;
  FluidInfo.Caption = "Fluid Info";
  FluidInfo.Visible = true;
  // FluidInfoClick reads this to decide whose information to show.
  CurrentButton = kPropertyCatalogue;
  FillSubstances();
  // SubstanceNo is a position kept from an earlier list, which may have been longer. Position 40
  // in a list of 12 entries goes back to 0.
  if (SubstanceNo < 0 || SubstanceNo >= GroupList.Count()) SubstanceNo = 0;
  // This chooses in the property list as it stands before its refill. UpdateIndependentProperties
  // copies the text of the chosen entry and looks for it again in the new list.
  ItemList.Choose(SelectedFuncNo[kPropertyCatalogue]);
  GroupList.Choose(SubstanceNo);
  UpdateIndependentProperties();
  SetExample();
}

// Each entry carries a number in Object, because sorting breaks the link between a position and
// its record. For NASA it is the 1-based place in the species list, for the other kinds the index
// in SubstanceTable, so the two must not be mixed.
void FuncInfoModel::FillSubstances() {
  GroupList.Clear();
  GroupList.Sorted = true;
  if (KindOn(SubstanceKind::NASA)) {
    const std::vector<std::string> names = NASASpeciesNames();
    for (std::size_t i = 0; i < names.size(); ++i)
      GroupList.Add(names[i], static_cast<std::int32_t>(i + 1));
    return;
  }
  const Globals& g = G();
  // The substances are numbered from 1 to NSubstances, so the table needs NSubstances + 1 elements
  // for the last index to be valid.
  for (std::int32_t n = 1; n <= g.NSubstances; ++n) {
    const SubstanceRec& s = g.SubstanceTable[static_cast<std::size_t>(n)];
    if (KindOn(SubstanceKind::Brines)) {
      if (s.Kind != kKindBrine) continue;
      std::string text = s.Name + " (" + s.LongName + ")";
      if (text.size() > kBrineEntryCapacity) text.resize(kBrineEntryCapacity);
      GroupList.Add(std::move(text), n);
      continue;
    }
    // Real fluids come from two record kinds, less the names with "_MH" in them. The
    // incompressible kind matches no branch and leaves the list empty, since its substances do not
    // come from this table.
    const bool listed =
        KindOn(SubstanceKind::RealFluids)
            ? (s.Kind == kKindRealFluid || s.Kind == kKindHelmholtz) &&
                  !Holds(s.UpperName, "_MH")
        : KindOn(SubstanceKind::IdealGases) ? s.Kind == kKindIdealGas
        : KindOn(SubstanceKind::AirH2O)     ? s.Kind == kKindMoistAir
                                            : false;
    if (listed) GroupList.Add(s.Name, n);
  }
}

// The switch has no default, so a compiler can warn when a new kind is not handled. The return
// after it covers a value outside the enumeration.
bool FuncInfoModel::KindHasProperty(std::int32_t index) const {
  const PropertyFunctionRec& r = PropertyFunction(index);
  switch (Kind) {
    case SubstanceKind::RealFluids:
      return r.ForRealFluids;
    case SubstanceKind::NASA:
      return r.ForNASA;
    case SubstanceKind::Brines:
      return r.ForBrines;
    case SubstanceKind::IdealGases:
      return r.ForIdealGases;
    case SubstanceKind::AirH2O:
      return r.ForAirH2O;
    case SubstanceKind::Incompressible:
      return r.ForIncompressible;
  }
  return false;
}

// Works from the chosen substance to FluidType, from the kind to the property list, and from the
// chosen property to the input boxes. Each stage reads what the one before has set, so the order
// matters.
void FuncInfoModel::UpdateIndependentProperties() {
  if (GroupList.ItemIndex < 0) GroupList.Choose(0);
  // FillInputBoxes locks the first box for some properties, so the boxes are unlocked here before
  // the next property is handled.
  FirstInputBox.Enabled = true;
  SecondInputBox.Enabled = true;
  FirstInputBox.Sorted = false;
  SecondInputBox.Sorted = false;
  if (KindOn(SubstanceKind::Incompressible)) {
    IncompressibleRBClick();
    return;
  }
  const bool nasa = KindOn(SubstanceKind::NASA);
  // Hidden already at this point, because the method may return below before the line that settles
  // the visibility for good.
  if (KindOn(SubstanceKind::Brines) || nasa) IndependentPropBox.Visible = false;
  const FuncInfoItem* substance = GroupList.Chosen();
  std::int32_t n = substance ? substance->Object : -1;
  const Globals& g = G();
  // The no-information entry names no substance.
  if (!nasa && (n > g.NSubstances ||
                static_cast<std::size_t>(n) >= g.SubstanceTable.size()))
    n = -1;
  // A NASA entry's number is not a SubstanceTable index, so its type is set without a lookup. For
  // the others the sign of Kind is dropped before later comparisons. Without a valid substance
  // FluidType keeps its former value.
  if (nasa)
    FluidType = kKindNasaGas;
  else if (n >= 0)
    FluidType = std::abs(g.SubstanceTable[static_cast<std::size_t>(n)].Kind);
  const FuncInfoItem* chosen = ItemList.Chosen();
  // The text has to be copied before Clear, which removes the entry it belongs to. It includes the
  // units, so the same property has another text after a change of unit system.
  const std::string kept = chosen ? chosen->Text : std::string();
  ItemList.Clear();
  ItemList.Sorted = true;
  for (std::int32_t i = 1; i <= kNumPropertyFunctions; ++i) {
    if (!KindHasProperty(i)) continue;
    std::string text = std::string(PropertyFunction(i).Name) + " ";
    // The blank counts towards the limit: a name of 21 characters keeps it, while one of 22 or
    // more loses it and is followed directly by its units.
    if (text.size() > kPropertyEntryNameCapacity)
      text.resize(kPropertyEntryNameCapacity);
    ItemList.Add(text + PropFuncUnits(i), i);
  }
  const std::int32_t again = ItemList.IndexOf(kept);
  ItemList.Choose(again >= 0 ? again : 0);
  // Without a substance the property list is complete, but PropFuncIndex, NArgs and the input
  // boxes stay as they were.
  if (n < 0 || SelectedFuncNo[kPropertyCatalogue] < 0) return;
  const FuncInfoItem* property = ItemList.Chosen();
  if (property == nullptr) return;
  // The list is sorted, so the function number comes from Object and not from the position.
  PropFuncIndex = property->Object;
  const PropertyFunctionRec& r = PropertyFunction(PropFuncIndex);
  NArgs = r.NInputs;
  FirstInputBox.Clear();
  SecondInputBox.Clear();
  IndependentPropBox.Visible = !(NArgs == 0 || nasa);
  // A brine leaves here with both input boxes empty, since they were cleared above and are not
  // filled.
  if (FluidType == kKindBrine) {
    IndependentPropBox.Visible = false;
    return;
  }
  FillInputBoxes(r.UpperName);
}

// The text of the entry of `code` in the current unit system.
static std::string InputEntry(const FuncInfoModel& m, std::int32_t code) {
  // The numbers are those of PropFuncUnits, and inputs with the same dimension share one: internal
  // energy and enthalpy use 6, wet bulb and dew point use the temperature's 2. In SI with Celsius
  // the first entry reads "Temperature [C]". InputBoxChange searches these texts for words such as
  // TEMP and ENTHALPY, so their wording matters there.
  switch (code) {
    case kInputTemperature:
      return "Temperature " + m.PropFuncUnits(2);
    case kInputPressure:
      return "Pressure " + m.PropFuncUnits(3);
    case kInputVolume:
      return "Specific volume " + m.PropFuncUnits(5);
    case kInputIntEnergy:
      return "Specific internal energy " + m.PropFuncUnits(6);
    case kInputEnthalpy:
      return "Specific enthalpy " + m.PropFuncUnits(6);
    case kInputEntropy:
      return "Specific entropy " + m.PropFuncUnits(8);
    case kInputQuality:
      return "Quality [-]";
    case kInputWetBulb:
      return "Wetbulb " + m.PropFuncUnits(2);
    case kInputDewPoint:
      return "Dewpoint " + m.PropFuncUnits(2);
    case kInputHumRat:
      return "Humidity ratio [-]";
    case kInputRelHum:
      return "Rel. humidity [-]";
    default:
      return {};
  }
}

static void AddInput(const FuncInfoModel& m, FuncInfoList& box,
                     std::int32_t code) {
  box.Add(InputEntry(m, code), code);
}

// Removes the first entry with this code, or nothing if there is none. The chosen position is only
// kept inside the box, with -1 for an emptied one, so it may mark a different entry afterwards;
// the callers choose again.
static void RemoveCode(FuncInfoList& box, std::int32_t code) {
  for (std::size_t i = 0; i < box.Items.size(); ++i) {
    if (box.Items[i].Object != code) continue;
    box.Items.erase(box.Items.begin() + static_cast<std::ptrdiff_t>(i));
    if (box.ItemIndex >= box.Count()) box.ItemIndex = box.Count() - 1;
    return;
  }
}

static std::int32_t PositionOfCode(const FuncInfoList& box,
                                   std::int32_t code) {
  for (std::size_t i = 0; i < box.Items.size(); ++i)
    if (box.Items[i].Object == code) return static_cast<std::int32_t>(i);
  return -1;
}

// Ideal-gas properties of temperature alone.
static bool OfTemperatureAlone(std::string_view u) {
  // Whole names are compared, unlike in Holds, so a longer name that merely contains "CP" does not
  // match.
  for (std::string_view name :
       {"CP", "CV", "SPECHEAT", "CONDUCTIVITY", "VISCOSITY", "PRANDTL",
        "SOUNDSPEED", "VOLEXPCOEF", "ISENTROPICEXPONENT"})
    if (u == name) return true;
  return false;
}

// Expects both boxes cleared and FluidType and NArgs already set, as UpdateIndependentProperties
// does. It fills the first box with the inputs that suit the property `u`, copies them to the
// second, and then narrows both for moist air, quality and ideal gases.
void FuncInfoModel::FillInputBoxes(std::string_view u) {
  FuncInfoList& one = FirstInputBox;
  FuncInfoList& two = SecondInputBox;
  if (u == "T_SAT") {
    two.Visible = false;
    AddInput(*this, one, kInputPressure);
    one.Choose(0);
    one.Enabled = false;
    return;
  }
  if (u == "P_SAT" || u == "SURFACETENSION" || u == "ENTHALPY_VAPORIZATION") {
    two.Visible = false;
    AddInput(*this, one, kInputTemperature);
    one.Choose(0);
    one.Enabled = false;
    // Pressure is an alternative to temperature here, not a second input, so both go into the
    // first box and it is unlocked. InputBoxChange recognises this case by the two entries.
    if (u == "ENTHALPY_VAPORIZATION") {
      AddInput(*this, one, kInputPressure);
      one.Enabled = true;
    }
    return;
  }
  // PHASE$ counts as a function of two inputs whatever its record says. With fewer than two the
  // boxes stay empty.
  const std::int32_t nargs = u == "PHASE$" ? 2 : NArgs;
  if (nargs < 2) return;
  const bool moist = FluidType == kKindMoistAir;
  // A property is not offered as an input to itself. Volume is also left out for density, because
  // each is the reciprocal of the other and would fix nothing new.
  if (u != "TEMPERATURE") AddInput(*this, one, kInputTemperature);
  if (u != "PRESSURE" && !moist) AddInput(*this, one, kInputPressure);
  if (!moist && u != "VOLUME" && u != "DENSITY")
    AddInput(*this, one, kInputVolume);
  if (!moist && u != "INTENERGY") AddInput(*this, one, kInputIntEnergy);
  if (u != "ENTHALPY") AddInput(*this, one, kInputEnthalpy);
  if (!moist && u != "ENTROPY") AddInput(*this, one, kInputEntropy);
  if (FluidType == kKindRealFluid && u != "QUALITY")
    AddInput(*this, one, kInputQuality);
  if (moist) {
    if (u != "WETBULB") AddInput(*this, one, kInputWetBulb);
    if (u != "DEWPOINT") AddInput(*this, one, kInputDewPoint);
    if (u != "HUMRAT") AddInput(*this, one, kInputHumRat);
    if (u != "RELHUM") AddInput(*this, one, kInputRelHum);
  }
  one.Choose(0);
  one.Visible = true;
  two.Visible = true;
  two.Items = one.Items;
  // For moist air the first box keeps only temperature and enthalpy, while the second loses its
  // first entry. For RELHUM the list is temperature, enthalpy, wet bulb, dew point, humidity
  // ratio; the first box keeps the first two and the second the last three.
  if (moist) {
    std::vector<FuncInfoItem> kept;
    for (const FuncInfoItem& item : one.Items)
      if (item.Object == kInputTemperature || item.Object == kInputEnthalpy)
        kept.push_back(item);
    one.Items = kept;
    one.Choose(0);
    if (two.Count() > 0) two.Items.erase(two.Items.begin());
    // Enthalpy now leads the second box and goes too. When the property is itself temperature or
    // enthalpy, the list held only one of the two, and a second removal would take the wet bulb.
    if (u != "ENTHALPY" && u != "TEMPERATURE" && two.Count() > 0)
      two.Items.erase(two.Items.begin());
    // These take the moisture only as humidity ratio or relative humidity:
    // a wet-bulb or dew-point example would be refused.
    if (u == "TEMPERATURE" || u == "INTENERGY" || u == "CV") {
      RemoveCode(two, kInputWetBulb);
      RemoveCode(two, kInputDewPoint);
    }
  }
  // The first box stands on entry 0, so entry 1 gives a different property where both boxes hold
  // the same list, for instance temperature with pressure.
  two.Choose(1);
  // Removing pressure shifts the later entries: enthalpy moves from position 4 to 3. It is
  // therefore found by its code.
  if (u == "QUALITY") {
    RemoveCode(two, kInputPressure);
    two.Choose(PositionOfCode(two, kInputEnthalpy));
  }
  if (FluidType != kKindIdealGas) return;
  if (u == "INTENERGY" || u == "ENTHALPY") {
    two.Visible = false;
  } else if (u == "TEMPERATURE") {
    // With temperature itself left out, the entries are pressure, volume, internal energy,
    // enthalpy and entropy, so position 3 is enthalpy, which alone fixes an ideal gas's
    // temperature.
    one.Choose(3);
    two.Visible = false;
  } else if (OfTemperatureAlone(u)) {
    // Entry 0 is temperature for all these properties, so locking the box fixes the one input they
    // need.
    one.Enabled = false;
    two.Visible = false;
  }
}

void FuncInfoModel::FirstInputBoxChange() { InputBoxChange(/*first=*/true); }
void FuncInfoModel::SecondInputBoxChange() { InputBoxChange(/*first=*/false); }

void FuncInfoModel::ChooseFirstInput(std::int32_t index) {
  FirstInputBox.Choose(index);
  FirstInputBoxChange();
}

void FuncInfoModel::ChooseSecondInput(std::int32_t index) {
  SecondInputBox.Choose(index);
  SecondInputBoxChange();
}

static std::string ChosenText(const FuncInfoList& box) {
  const FuncInfoItem* item = box.Chosen();
  return item ? item->Text : std::string();
}

// Keeps the two boxes consistent after a change in either: it moves the other box off a repeated
// property, refuses pairs that fix no ideal-gas state, hides a box that is not needed, and then
// renews the example.
void FuncInfoModel::InputBoxChange(bool first) {
  const std::string_view u =
      PropFuncIndex >= 1 && PropFuncIndex <= kNumPropertyFunctions
          ? PropertyFunction(PropFuncIndex).UpperName
          : std::string_view();
  // The two entries are alternatives for a single input, so the comparison with the second box
  // below must not run.
  if (first && u == "ENTHALPY_VAPORIZATION" && FirstInputBox.Count() == 2) {
    SecondInputBox.Visible = false;
    SetExample();
    return;
  }
  const std::string a = UpperAscii(CutUnits(ChosenText(FirstInputBox)));
  const std::string b = UpperAscii(CutUnits(ChosenText(SecondInputBox)));
  FuncInfoList& changed = first ? FirstInputBox : SecondInputBox;
  FuncInfoList& other = first ? SecondInputBox : FirstInputBox;
  // With six entries in both boxes, a clash at position 2 moves the other box to 3, and a clash at
  // the last position, 5, moves it to 0.
  if (a == b) {
    // The other box moves on so that no property is given twice.
    // Either way the next position is the first box's.
    other.Choose(other.ItemIndex == other.Count() - 1
                     ? 0
                     : FirstInputBox.ItemIndex + 1);
  }
  bool single = false;
  if (FluidType == kKindIdealGas) {
    single = u == "TEMPERATURE" || u == "INTENERGY" || u == "ENTHALPY";
    const bool at = Holds(a, "TEMP"), ai = Holds(a, "INT. ENERGY"),
               ah = Holds(a, "ENTHALPY");
    const bool bt = Holds(b, "TEMP"), bi = Holds(b, "INT. ENERGY"),
               bh = Holds(b, "ENTHALPY");
    if ((at && (bi || bh)) || (ai && (bt || bh)) || (ah && (bt || bi))) {
      ShowMessageDlg(GetMessageText(kMsgIdealGasNotIndependent), 0,
                     /*sound=*/true);
      // Leaves before SetExample, so the example shown remains the previous one.
      return;
    }
  }
  const std::string c = UpperAscii(ChosenText(changed));
  // For an ideal gas these properties follow from one another without a second input. If enthalpy
  // is wanted, choosing temperature hides the other box and choosing pressure brings it back.
  const bool energy_like =
      Holds(c, "TEMP") || Holds(c, "ENTHALPY") || Holds(c, "ENERGY");
  other.Visible = !(single && energy_like);
  SetExample();
}

// "Temperature [C]" becomes "Temperature", and a text without units is returned whole. Units that
// start with a blank of their own, such as " [J/kg]", leave one blank at the end of the name.
std::string FuncInfoModel::CutUnits(std::string_view text) {
  const std::size_t at = text.find(" [");
  return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

// `index` is a property function number; one that has no units here gives an empty text. The
// energy unit matters only in SI, which is why the English case is settled first in those
// branches.
std::string FuncInfoModel::PropFuncUnits(std::int32_t index) const {
  const UnitInfoRec& u = G().UnitInfo;
  const bool si = u.Units == SI;
  const bool molar = u.Specific == Molar;
  const bool kj = u.EUnits == kJoule;
  switch (index) {
    case 1:
      return si ? "[kg/kmol]" : "[lbm/lbmol]";
    case 2: case 13: case 14: case 17: case 29: case 31: case 37: case 48:
      if (si) return u.TUnits == CF ? "[C]" : "[K]";
      return u.TUnits == CF ? "[F]" : "[R]";
    case 3: case 18: case 28: case 32:
      if (!si) return u.PUnits == kP ? "[psia]" : "[atm]";
      switch (u.PUnits) {
        case kP: return "[kPa]";
        case baratm: return "[bar]";
        case Pa: return "[Pa]";
        default: return "[MPa]";
      }
    case 4:
      if (si) return molar ? "[kmol/m3]" : "[kg/m3]";
      return molar ? "[lbmol/ft3]" : "[lbm/ft3]";
    case 5: case 19:
      if (si) return molar ? "[m3/kmol]" : "[m3/kg]";
      return molar ? "[ft3/lbmol]" : "[ft3/lbm]";
    case 6: case 7: case 33: case 49: case 55: case 56: case 57:
      if (!si) return molar ? "[Btu/lbmol]" : "[Btu/lbm]";
      if (kj) return molar ? "[kJ/kmol]" : "[kJ/kg]";
      return molar ? " [J/kmol]" : " [J/kg]";
    case 8: case 11: case 25: case 26:
      if (!si) return molar ? "[Btu/lbmol-R]" : "[Btu/lbm-R]";
      if (kj) return molar ? "[kJ/kmol-K]" : "[kJ/kg-K]";
      return molar ? " [J/kgmol-K]" : " [J/kg-K]";
    case 9: case 16: case 20: case 21:
      return "[-]";
    case 10:
      return si ? "[W/m-K]" : "[Btu/hr-ft-R]";
    case 12:
      return si ? "[kg/m-s]" : "[lbm/ft-hr]";
    case 15:
      return si ? "[kg/kg]" : "[lbm/lbm]";
    case 22:
      return si ? "[m/s]" : "[ft/s]";
    case 23:
      return si ? "[N/m]" : "[lbf/ft]";
    case 24:
      return si ? "[1/K]" : "[1/R]";
    case 30:
      return "[debye]";
    // Absolute in both systems: TUnits is deliberately not consulted for this number.
    case 34:
      return si ? "[K]" : "[R]";
    case 35:
      return si ? "[m]" : "[ft]";
    case 58: case 59:
      return si ? "[m^2/s]" : "[ft^2/hr]";
    default:
      return {};
  }
}

void FuncInfoModel::FluidInfoClick() {
  FuncClassLabel.Visible = false;
  if (CurrentButton == kIncompressibleCatalogue) {
    const FuncInfoItem* entry = GroupList.Chosen();
    if (entry != nullptr && entry->Object >= 0 && ShowSubstanceInfo)
      ShowSubstanceInfo(entry->Text);
    SubstanceNo = GroupList.ItemIndex;
    return;
  }
  if (CurrentButton != kPropertyCatalogue) return;
  // All NASA species share one help topic. This returns before SubstanceNo is stored, so the
  // remembered position does not change.
  if (KindOn(SubstanceKind::NASA) && NASARBGroup.Visible) {
    ShowTopic(kNasaInfoHelpContext);
    return;
  }
  // Stores the position in the list, not the substance's number; ThermoFunctionsClick uses it to
  // choose the same entry again.
  SubstanceNo = GroupList.ItemIndex;
  const FuncInfoItem* entry = GroupList.Chosen();
  const Globals& g = G();
  if (entry == nullptr || entry->Object < 0 || entry->Object > g.NSubstances ||
      static_cast<std::size_t>(entry->Object) >= g.SubstanceTable.size())
    return;
  const std::int32_t h =
      g.SubstanceTable[static_cast<std::size_t>(entry->Object)].HelpContext;
  // The sign of HelpContext selects the source: a positive value is a help topic, a negative one a
  // 1-based text number, and 0 shows nothing. For example, -3 shows FluidInfoTexts[2].
  if (h > 0) {
    ShowTopic(h);
  } else if (h < 0 &&
             static_cast<std::size_t>(-h) <= g.FluidInfoTexts.size()) {
    ShowMessageDlg(g.FluidInfoTexts[static_cast<std::size_t>(-h - 1)], 1,
                   /*sound=*/false);
  }
}

}  // namespace kyv

// PropertyPlotModel.cpp - the Property Plot dialog's model.
#include "plots/propplot/PropertyPlotModel.h"

#include <algorithm>
#include <memory>

#include "core/dialogs/HelpTopics.h"
#include "core/document/Disposal.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"
#include "plots/model/PlotDialogSteps.h"
#include "plots/propplot/PropPlotUnits.h"
#include "properties/framework/PropertyFactory.h"

namespace kyv {

namespace {

// The ammonia-water mixture: never offered, whatever its kind says.
constexpr std::int32_t kAmmoniaWaterNo = 158;

// Two names share one fluid; the chemical name's entry holds the
// reference choice for both.
struct ReferenceAlias {
  std::string_view name;
  // Index into the substance table, as are substance numbers, so a reordered table needs these
  // numbers changed with it.
  std::int32_t entry;
};
constexpr ReferenceAlias kReferenceAliases[] = {
    {"R744", 29}, {"R717", 50}, {"R600", 54}, {"R290", 52}};

// The volume lines proposed on the psychrometric chart: first value and
// step, per mass; a mole of moist air is taken as 29 of mass.
constexpr Real kSIVolumeFirst = 0.8L;    // [m3/kg]
constexpr Real kSIVolumeStep = 0.025L;   // [m3/kg]
constexpr Real kEngVolumeFirst = 13.0L;  // [ft3/lbm]
constexpr Real kEngVolumeStep = 0.5L;    // [ft3/lbm]
// Scales the per-mass values when units are per mole: the first SI line, 0.8, becomes 29 * 0.8 =
// 23.2, and its step 0.025 becomes 0.725.
constexpr Real kMoistAirMolarMass = 29.0L;

// The engines' last-state cache is invalidated by this in every slot.
constexpr Real kStaleState = 999.0L;
constexpr std::int32_t kCachedStateSlots = 11;

}  // namespace

// The code indexes ChartButton and, times ten, asks the object for group-1 proposals: TS gives 1
// and 10, TH gives 7 and 70. Reordering the enum would change both.
std::int32_t ChartCode(PropertyPlotType type) {
  return static_cast<std::int32_t>(type) + 1;
}

// A reference into the shared settings, so what is written through it outlives the dialog.
static PropPlotChoices& Choices() { return SettingsState().PropPlot; }

// Null when n lies outside the table. Index 0 passes the range check although 0 stands for "no
// selection" in this model, so callers that need a real selection test for 0 themselves.
static const SubstanceRec* Entry(std::int32_t n) {
  const auto& table = G().SubstanceTable;
  if (n < 0 || static_cast<std::size_t>(n) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(n)];
}

static std::int32_t KindOf(std::int32_t n) {
  const SubstanceRec* e = Entry(n);
  return e ? e->Kind : kKindNone;
}

// The entry that holds substance n's reference choice.
static std::int32_t ReferenceEntry(std::int32_t n) {
  // The name must match an alias exactly, case included. The entry returned is not checked against
  // the table's size; callers check it through Entry or by comparing with the size.
  const SubstanceRec* e = Entry(n);
  if (!e) return n;
  for (const ReferenceAlias& a : kReferenceAliases)
    if (e->Name == a.name) return a.entry;
  return n;
}

// Every caption is set here: GCC 12 at -O3 sees a false overlap in the
// copies of short literals.
static void SetCaption(PropPlotControl& c, std::string_view text) {
  KYV_GCC12_STRING_WARNINGS_OFF
  c.Caption.assign(text);
  KYV_GCC12_STRING_WARNINGS_ON
}

// Overwrites the character between the brackets of "[X] Include lines of ". The size test keeps a
// caption shorter than two characters from being indexed past its end.
static void SetMark(PropPlotControl& group, bool ticked) {
  if (group.Caption.size() > 1) group.Caption[1] = ticked ? 'X' : ' ';
}

static bool IsBlank(const std::string& text) {
  return TrimSpaces(text).empty();
}

// The clamp turns kKeepDigits (-1) into 0, so a negative digit count never reaches the formatter.
static std::string ShownValue(Real x, std::int32_t digits) {
  return FormatValue({DecStyle::Auto, std::max(digits, 0)}, x);
}

// ------------------------------------------------------------ creation

PropertyPlotModel::PropertyPlotModel() {
  G().DialogOpen = true;
  SetCaption(PlotTypeGB, "Type");
  constexpr const char* kChartCaptions[] = {"",      "T - s", "T - v", "P - v",
                                            "P - h", "",      "h - s", "T - h"};
  // Slot 0 is unused because chart codes start at 1; the empty caption at 5 belongs to the
  // psychrometric chart, whose button stays hidden.
  for (std::size_t c = 1; c < ChartButton.size(); ++c)
    SetCaption(ChartButton[c], kChartCaptions[c]);
  ChartButton[static_cast<std::size_t>(ChartCode(PropertyPlotType::Psy))]
      .Visible = false;
  // Button 1 is T-s, which agrees with the initial value of PropPlotType.
  ChartButton[1].Checked = true;
  SetCaption(FirstLinesGroup, kPropPlotGroupCaption);
  SetCaption(SecondLinesGroup, kPropPlotGroupCaption);
  PressureGB = {"Pressure", false, false, true};
  TemperatureGB = {"Temperature", false, false, true};
  MollierCB = {"Mollier format", false, false, true};
  SetCaption(doQualityB, kQualityCaption);
  ReferenceBox = {"Reference", false, false, true};
  vhGroupBox.Visible = false;
  SetCaption(constanthRB, " h");
  constantvRB = {" v", true, true, true};
}

PropertyPlotModel::~PropertyPlotModel() { G().DialogOpen = false; }

// 0 can mean "none" because FillList numbers substances from 1. The list is sorted by name, so a
// list index must be turned into a substance number here before the table is used.
std::int32_t PropertyPlotModel::SelectedSubstance() const {
  if (SubstanceIndex < 0 ||
      SubstanceIndex >= static_cast<std::int32_t>(Substances.size()))
    return 0;
  return Substances[static_cast<std::size_t>(SubstanceIndex)].Substance;
}

// ------------------------------------------------------------ activation

// Whether real fluid `n` has the data of a chart: one without them (a
// name of the table whose coefficients were never supplied) answers the
// request for its critical point with 215. Other kinds always have them.
static bool HasChartData(std::int32_t n) {
  const std::int32_t kind = KindOf(n);
  if (kind != kKindRealFluid && kind != kKindHelmholtz) return true;
  // An error left from earlier work could otherwise be taken for this fluid's answer. The error is
  // cleared again before returning, so the result is the only trace of the probe.
  ClearError();
  std::unique_ptr<PropertyObject> object = CreatePropertyObject(n);
  bool missing = ErrorNumber(G()) == kErrPropertyData;
  // Another failure to make the object is the selection's to report.
  if (!missing && object && !HasError()) {
    InfoArray info{};
    std::int32_t count = 0;
    std::int32_t points = 0;
    XYArrayPtr x;
    XYArrayPtr y;
    object->Plots(/*Code=*/1, count, info, points, x, y);
    missing = ErrorNumber(G()) == kErrPropertyData;
  }
  ClearError();
  return !missing;
}

// Rebuilds the list from the table. Each real fluid that passes the cheap tests on kind, number
// and name has a property object made and asked for data, so the order of the tests keeps that
// work down.
void PropertyPlotModel::FillList() {
  Substances.clear();
  const Globals& g = G();
  for (std::int32_t n = 1; n <= g.NSubstances; ++n) {
    const SubstanceRec* e = Entry(n);
    if (!e || e->Kind == kKindBrine || n == kAmmoniaWaterNo) continue;
    if (UpperAscii(e->Name).find("_MH") != std::string::npos) continue;
    if (!HasChartData(n)) continue;
    Substances.push_back({e->Name, n});
  }
  // Names that compare equal without regard to case keep their table order.
  std::stable_sort(Substances.begin(), Substances.end(),
                   [](const PropPlotListItem& a, const PropPlotListItem& b) {
                     return CompareUpperAscii(a.Text, b.Text) < 0;
                   });
}

void PropertyPlotModel::SelectRemembered() {
  const PropPlotChoices& r = Choices();
  // Stays -1 when the macro's name matches no entry or the remembered index is beyond the list;
  // SubstanceClick then does nothing.
  SubstanceIndex = -1;
  const auto count = static_cast<std::int32_t>(Substances.size());
  if (r.PropPlotMacroMode) {
    // The macro's statement is upper-cased: names match in any case.
    for (std::int32_t i = 0; i < count; ++i)
      if (EqualsNoCase(Substances[static_cast<std::size_t>(i)].Text,
                       TrimSpaces(r.PropPlotSubstance))) {
        SubstanceIndex = i;
        break;
      }
    return;
  }
  // -1 means nothing has been remembered yet, and the first entry is taken. The stored value is
  // left at -1, which FormActivate tests to keep the proposed lines.
  const std::int32_t index =
      r.PropPlotListIndex == -1 ? 0 : r.PropPlotListIndex;
  if (index >= 0 && index < count) SubstanceIndex = index;
}

// The chart's button ticked, with what ticking it shows: the h or v
// choice names the other family of the chart (v on T-s, s on T-v), and
// P-h draws the second family.
void PropertyPlotModel::SelectChart(PropertyPlotType type) {
  // Only sets the chart and its controls; the line values still belong to the former chart until
  // SubstanceClick proposes new ones.
  PropPlotType = type;
  for (std::size_t c = 1; c < ChartButton.size(); ++c)
    ChartButton[c].Checked = static_cast<std::int32_t>(c) == ChartCode(type);
  if (type == PropertyPlotType::TS) SetCaption(constantvRB, "v");
  if (type == PropertyPlotType::TV) SetCaption(constantvRB, "s");
  if (type == PropertyPlotType::PH) SecondLinesGroup.Visible = true;
}

void PropertyPlotModel::RestoreGroup(std::int32_t base,
                                     const RememberedTexts& texts,
                                     const RememberedTicks& ticks,
                                     PropPlotControl& group) {
  // The group's mark is not remembered itself but derived: it shows X when at least one restored
  // row is ticked.
  bool any = false;
  for (std::int32_t r = 1; r <= kPropPlotRows; ++r) {
    const auto tag = static_cast<std::size_t>(base + r);
    CheckBox[tag].Checked = ticks[static_cast<std::size_t>(r)];
    EditBox[tag] = texts[static_cast<std::size_t>(r)];
    any = any || CheckBox[tag].Checked;
  }
  SetMark(group, any);
}

// The order matters: the list must exist before an entry can be selected, and the chart must be
// set before SubstanceClick proposes lines for it. The remembered rows go in last because
// SubstanceClick overwrites every row.
void PropertyPlotModel::FormActivate() {
  FillList();
  SelectRemembered();
  const PropPlotChoices& r = Choices();
  const std::int32_t kind = r.PropPlotKind;
  // The psychrometric chart is passed over because it has no button; selecting moist air brings it
  // back through ApplyKind.
  if (kind >= 0 && kind <= static_cast<std::int32_t>(PropertyPlotType::TH) &&
      kind != static_cast<std::int32_t>(PropertyPlotType::Psy)) {
    // Ticking the chart's button selects the chart as its click would.
    SelectChart(static_cast<PropertyPlotType>(kind));
  }
  SubstanceClick();
  if (r.PropPlotListIndex == -1) return;
  RestoreGroup(0, r.PropPlotValues1, r.PropPlotOn1, FirstLinesGroup);
  RestoreGroup(kPropPlotGroup2Base, r.PropPlotValues2, r.PropPlotOn2,
               SecondLinesGroup);
  if (vhGroupBox.Visible) {
    constanthRB.Checked = r.PropPlotConstantH;
    constantvRB.Checked = !r.PropPlotConstantH;
  }
  FixReference();
}

// ------------------------------------------------------------ substance

// The controls of substance kind `kind`; false for ammonia-water, which
// goes no further.
bool PropertyPlotModel::ApplyKind(std::int32_t kind) {
  PropPlotControl& THB =
      ChartButton[static_cast<std::size_t>(ChartCode(PropertyPlotType::TH))];
  switch (kind) {
    case kKindIdealGas:
      SubTypeID = 1;
      // Coming from moist air or from a fluid with a T-h chart, the current chart may not exist
      // for this kind, so T-s replaces it before any lines are proposed.
      if (PropPlotType == PropertyPlotType::Psy ||
          PropPlotType == PropertyPlotType::TH)
        SelectChart(PropertyPlotType::TS);
      THB.Enabled = false;
      doQualityB.Visible = false;
      vhGroupBox.Visible = false;
      SecondLinesGroup.Visible = true;
      return true;
    case kKindRealFluid:
    case kKindHelmholtz:
      SubTypeID = 2;
      THB.Enabled = kind == kKindHelmholtz;
      // T-h is kept for Helmholtz fluids only; a real fluid of the other kind falls back to T-s,
      // and both kinds leave the psychrometric chart.
      if (PropPlotType == PropertyPlotType::Psy ||
          (kind == kKindRealFluid && PropPlotType == PropertyPlotType::TH))
        SelectChart(PropertyPlotType::TS);
      doQualityB.Visible = true;
      doQualityB.Checked = Choices().PropPlotQualityLines;
      SetCaption(doQualityB, kQualityCaption);
      SecondLinesGroup.Visible = true;
      // Tested after the fallback above, since that can change the chart: going from moist air to
      // a Helmholtz fluid lands on T-s, where the h or v choice is shown.
      vhGroupBox.Visible =
          kind == kKindHelmholtz && (PropPlotType == PropertyPlotType::TS ||
                                     PropPlotType == PropertyPlotType::TV);
      return true;
    case kKindMoistAir:
      // Set directly and not through SelectChart, so the ticks of the chart buttons, which
      // ShowChartControls hides for this chart, stay as they were.
      PropPlotType = PropertyPlotType::Psy;
      SubTypeID = 3;
      vhGroupBox.Visible = false;
      doQualityB.Visible = true;
      // Ticked on every selection of moist air without writing the remembered quality choice,
      // which a real fluid reads back when it is selected next.
      doQualityB.Checked = true;
      SetCaption(doQualityB, kRelHumCaption);
      SecondLinesGroup.Visible = false;
      return true;
    case kKindAmmoniaWater:
      return false;
    default:
      return true;
  }
}

void PropertyPlotModel::SubstanceClick() {
  // Without a selection there is no substance to apply.
  const std::int32_t n = SelectedSubstance();
  if (n == 0) return;
  LastSubstanceNo = SubstanceNo;
  SubstanceNo = SubstanceIndex;
  // The kind may replace the chart, so it is applied before the proposals, which depend on
  // PropPlotType.
  if (!ApplyKind(KindOf(n))) return;
  // Makes the HasError test below speak only of what happens from here on, chiefly the making of
  // the object.
  ClearError();
  FixReference();
  std::unique_ptr<PropertyObject> object = CreatePropertyObject(n);
  if (HasError() || !object) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    return;
  }
  // Group 1 goes first because on the psychrometric chart ProposeGroup2 shows the temperatures and
  // pressure this call leaves in Info[8..10]. ProposeGroup2 in turn sets the caption and unit of
  // the group-1 rows, so those rows are filled only at the end.
  ProposeGroup1(*object);
  ProposeGroup2(*object);
  object.reset();
  // A proposal the object could not make leaves no error behind.
  ClearError();
  FillRows(0, NTP, Info, group1_caption_, group1_unit_, /*ticked=*/true);
}

void PropertyPlotModel::SelectSubstance(std::int32_t index) {
  SubstanceIndex = index;
  SubstanceClick();
}

// ------------------------------------------------------------ proposals

// The values `code` asks the object to propose into `info`, starting from
// `count`: how many it proposed, at most a family's rows.
static std::int32_t AskProposals(PropertyObject& o, std::int32_t code,
                                 std::int32_t count, InfoArray& info) {
  std::int32_t points = 0;
  XYArrayPtr x;
  XYArrayPtr y;
  // The count goes in as the starting value and comes back through the same variable; the points
  // and curve arrays are not used for proposals.
  o.Plots(code, count, info, points, x, y);
  // Keeps the count within the rows, since callers use it to index them.
  return std::clamp(count, 0, kPropPlotRows);
}

void PropertyPlotModel::ProposeGroup1(PropertyObject& o) {
  // Starting values evenly spaced between 0 and 1, from 1/7 (about 0.143) to 6/7 (about 0.857),
  // which the object may replace.
  for (std::int32_t i = 1; i <= kPropPlotRows; ++i)
    Info[static_cast<std::size_t>(i)] = static_cast<Real>(i) / 7.0L;
  // An object that proposes nothing leaves the count alone: start from
  // none, so an earlier substance's count shows no values.
  NTP = AskProposals(o, ChartCode(PropPlotType) * 10, 0, Info);
}

void PropertyPlotModel::ShowChartControls(bool psychrometric) {
  PlotTypeGB.Visible = !psychrometric;
  for (std::size_t c = 1; c < ChartButton.size(); ++c)
    if (static_cast<std::int32_t>(c) != ChartCode(PropertyPlotType::Psy))
      ChartButton[c].Visible = !psychrometric;
  PressureGB.Visible = psychrometric;
  TemperatureGB.Visible = psychrometric;
  MollierCB.Visible = psychrometric;
  // Only hides the box. Whether it is shown on other charts was decided by ApplyKind and is left
  // alone here.
  if (psychrometric) vhGroupBox.Visible = false;
}

void PropertyPlotModel::ShowPsychrometric() {
  ShowChartControls(/*psychrometric=*/true);
  PressureUnits = SUnits(kPropUnitP).Label;
  const std::string t = SUnits(kPropUnitT).Label;
  // Drops the leading space that plot texts need, so " [K]" becomes "[K]"; the test avoids cutting
  // an empty label.
  TempUnits1 = t.empty() ? t : t.substr(1);
  TempUnits2 = TempUnits1;
  const DecForm one{DecStyle::FixedDecimal, 1};
  TLowEB = FormatNumber(one, Info[8]);
  THighEB = FormatNumber(one, Info[9]);
  PressureV = FormatNumber(one, Info[10]);
}

// The rows of the group whose tags follow `base`: the first `count`
// show values[r] and are ticked with `ticked`, the rest are blank.
void PropertyPlotModel::FillRows(std::int32_t base, std::int32_t count,
                            const InfoArray& values, const std::string& caption,
                            std::int32_t unit_code, bool ticked) {
  const PropPlotUnit unit = SUnits(unit_code);
  for (std::int32_t r = 1; r <= kPropPlotRows; ++r) {
    const auto tag = static_cast<std::size_t>(base + r);
    CheckBox[tag].Caption = caption;
    Labels[tag] = DialogUnitLabel(unit.Label);
    const bool proposed = r <= count;
    // Rows past the count are emptied as well, so no value of a former substance or chart remains
    // in them.
    EditBox[tag] =
        proposed ? ShownValue(values[static_cast<std::size_t>(r)], unit.Digits)
                 : std::string();
    CheckBox[tag].Checked = proposed && ticked;
  }
  SetMark(base == 0 ? FirstLinesGroup : SecondLinesGroup, ticked);
}

// The group-2 family of each chart: the rows' caption, their unit, the
// object's code of default values (0: the dialog's own), and whether the
// proposals are rounded and ticked.
struct Group2Family {
  const char* caption;
  std::int32_t unit;
  std::int32_t code;
  bool rounded;
  bool ticked;
};

// Chooses the second family for the chart, asks the object for its values and fills the rows. It
// also sets group1_caption_ and group1_unit_, pressure unless the chart says otherwise, for
// SubstanceClick to use afterwards. The h-s and psychrometric charts return early without asking
// the object.
void PropertyPlotModel::ProposeGroup2(PropertyObject& o) {
  const bool h_lines = HLines();
  const Group2Family h_family{"h =", kPropUnitH, 88, true, true};
  Group2Family f{};
  group1_caption_ = "P =";
  group1_unit_ = kPropUnitP;
  switch (PropPlotType) {
    case PropertyPlotType::TS:
      f = h_lines ? h_family : Group2Family{"v =", kPropUnitV, 15, true, true};
      if (!h_lines) SetCaption(constantvRB, "v");
      break;
    case PropertyPlotType::TV:
      f = h_lines ? h_family : Group2Family{"s =", kPropUnitS, 25, true, true};
      if (vhGroupBox.Visible) SetCaption(constantvRB, "s");
      break;
    case PropertyPlotType::TH:
      f = {"s =", kPropUnitS, 25, true, true};
      break;
    case PropertyPlotType::HS:
      // h-s has no second family: with its group hidden, ReadEntries reads no second values
      // either.
      NS = 0;
      SecondLinesGroup.Visible = false;
      ShowChartControls(/*psychrometric=*/false);
      return;
    case PropertyPlotType::PV:
    case PropertyPlotType::PH:
      group1_caption_ = "T =";
      group1_unit_ = kPropUnitT;
      // The s values are shown unrounded; they start ticked on P-h but unticked on P-v, where the
      // user adds them as wanted.
      f = {"s=", kPropUnitS, PropPlotType == PropertyPlotType::PV ? 35 : 45,
           false, PropPlotType == PropertyPlotType::PH};
      vhGroupBox.Visible = false;
      break;
    case PropertyPlotType::Psy: {
      group1_caption_ = "wb=";
      group1_unit_ = kPropUnitT;
      NS = kPropPlotRows;
      const bool si = SettingsState().UnitInfo.Units == SI;
      const Real scale = SettingsState().UnitInfo.Specific == Molar
                             ? kMoistAirMolarMass
                             : 1.0L;
      // Row 1 gets the first value and row 6 five steps more: 0.8 + 5 * 0.025 = 0.925 in SI, 13 +
      // 5 * 0.5 = 15.5 in English units, both per mass.
      for (std::int32_t r = 1; r <= kPropPlotRows; ++r)
        InfoS[static_cast<std::size_t>(r)] =
            scale * (si ? kSIVolumeFirst + (r - 1) * kSIVolumeStep
                        : kEngVolumeFirst + (r - 1) * kEngVolumeStep);
      FillRows(kPropPlotGroup2Base, NS, InfoS, "v=", kPropUnitPlainV,
               /*ticked=*/true);
      // The moist-air kind hid the group; its volume lines are drawn.
      SecondLinesGroup.Visible = true;
      ShowPsychrometric();
      return;
    }
  }
  ShowChartControls(/*psychrometric=*/false);
  NS = AskProposals(o, f.code, kPropPlotRows, InfoS);
  // Two digits below the leading one are kept, so a proposed 0.01234 is offered as 0.012.
  if (f.rounded)
    for (std::int32_t r = 1; r <= NS; ++r)
      InfoS[static_cast<std::size_t>(r)] =
          RoundPlotValue(2, InfoS[static_cast<std::size_t>(r)]);
  FillRows(kPropPlotGroup2Base, NS, InfoS, f.caption, f.unit, f.ticked);
}

// ------------------------------------------------------------ clicks

void PropertyPlotModel::ChartClick(PropertyPlotType type) {
  SelectChart(type);
  SubstanceClick();
}

// The two buttons are set as a pair because HLines reads only constanthRB. The new proposals
// replace whatever was typed in the rows.
void PropertyPlotModel::constantvRBClick(bool h) {
  constanthRB.Checked = h;
  constantvRB.Checked = !h;
  SubstanceClick();
}

// Written to the shared choices at once, without waiting for OK as the rows do.
void PropertyPlotModel::doQualityBClick(bool ticked) {
  doQualityB.Checked = ticked;
  Choices().PropPlotQualityLines = ticked;
}

void PropertyPlotModel::GroupBoxMouseDown(std::int32_t group, std::int32_t y) {
  (group == 1 ? LastY1 : LastY2) = y;
}

void PropertyPlotModel::GroupBoxClick(std::int32_t group) {
  // Uses the height stored by GroupBoxMouseDown, so the press must be reported before the click.
  if ((group == 1 ? LastY1 : LastY2) > kPropPlotCaptionHeight) return;
  const std::int32_t base = group == 1 ? 0 : kPropPlotGroup2Base;
  // The first row with text decides for the whole group. With row 1 ticked, row 2 unticked and row
  // 3 blank, a click clears rows 1 and 2, and the next click ticks both; row 3 stays unticked. A
  // group of blank rows is left as it is.
  std::int32_t first = 0;
  for (std::int32_t r = 1; r <= kPropPlotRows && first == 0; ++r)
    if (!IsBlank(EditBox[static_cast<std::size_t>(base + r)])) first = r;
  if (first == 0) return;
  const bool s = CheckBox[static_cast<std::size_t>(base + first)].Checked;
  for (std::int32_t r = 1; r <= kPropPlotRows; ++r) {
    const auto tag = static_cast<std::size_t>(base + r);
    CheckBox[tag].Checked = !IsBlank(EditBox[tag]) && !s;
  }
  SetMark(group == 1 ? FirstLinesGroup : SecondLinesGroup, !s);
}

// Keeps the row arrays, which end at index 20, from being indexed with the tags 21 to 23 of the
// other edits; 7 to 10 belong to no row.
static bool IsRowTag(std::int32_t tag) {
  return (tag >= 1 && tag <= kPropPlotRows) ||
         (tag > kPropPlotGroup2Base &&
          tag <= kPropPlotGroup2Base + kPropPlotRows);
}

void PropertyPlotModel::EditMouseDown(std::int32_t tag) {
  if (IsRowTag(tag)) CheckBox[static_cast<std::size_t>(tag)].Checked = true;
}

// Undoes the tick EditMouseDown gave when the edit is left blank, since ReadEntries tries to read
// every ticked group-1 row, blank or not.
void PropertyPlotModel::EditExit(std::int32_t tag) {
  if (IsRowTag(tag) && IsBlank(EditBox[static_cast<std::size_t>(tag)]))
    CheckBox[static_cast<std::size_t>(tag)].Checked = false;
}

// ------------------------------------------------------------ reference

void PropertyPlotModel::FixReference() {
  const std::int32_t n = SelectedSubstance();
  if (n == 0 || KindOf(n) != kKindHelmholtz) {
    ReferenceBox.Visible = false;
    return;
  }
  ReferenceBox.Visible = true;
  // The choice may be held by another entry: for the name R744 it is read from entry 29, the same
  // one ReferenceListChange writes.
  const SubstanceRec* e = Entry(ReferenceEntry(n));
  const std::int32_t choice = e ? e->RefChoice : 0;
  // A stored choice beyond the list selects its last item, index 3.
  ReferenceListIndex = std::min(
      choice, static_cast<std::int32_t>(kPropPlotReferences.size()) - 1);
}

void PropertyPlotModel::ReferenceListChange(std::int32_t index) {
  DisposeCompiledEquations(1);
  const std::int32_t n = SelectedSubstance();
  const bool chosen = index >= 0 && index < static_cast<std::int32_t>(
                                                kPropPlotReferences.size());
  if (chosen && n != 0) {
    const auto entry = static_cast<std::size_t>(ReferenceEntry(n));
    // The alias entries are fixed numbers, so they are checked against the table's actual size
    // before writing.
    if (entry < G().SubstanceTable.size()) {
      G().SubstanceTable[entry].RefChoice = static_cast<std::uint8_t>(index);
      ReferenceListIndex = index;
    }
  }
  // Cached states were computed with the former reference, and slots 1 to 11 are overwritten so
  // that they are not reused.
  for (std::int32_t i = 1; i <= kCachedStateSlots; ++i)
    G().StateCache[static_cast<std::size_t>(i)] = kStaleState;
  // Enthalpy and entropy values shift with the reference state, so the lines are proposed afresh.
  SubstanceClick();
}

// ------------------------------------------------------------ fluid info

void PropertyPlotModel::FluidInfoClick() {
  const SubstanceRec* e = Entry(SelectedSubstance());
  // Entry(0) can be a valid pointer, so the missing selection is tested separately.
  if (!e || SelectedSubstance() == 0) return;
  if (e->HelpContext > 0) {
    ShowHelpTopic(e->HelpContext);
    return;
  }
  if (e->HelpContext == 0) return;
  // A line the description list does not hold shows nothing.
  const auto& texts = G().FluidInfoTexts;
  // A negative HelpContext is a 1-based line number: -3 shows texts[2]. Widening before the
  // negation keeps the lowest 32-bit value from overflowing.
  const auto line =
      static_cast<std::size_t>(-static_cast<std::int64_t>(e->HelpContext));
  if (line > texts.size()) return;
  (void)ShowMessageDlg(texts[line - 1], 1, /*sound=*/false);
}

// ------------------------------------------------------------ OK

bool PropertyPlotModel::Reject(std::int32_t tag) {
  // Returns false in every case so that callers can reject and leave in one expression. A
  // command-driven run gets the tag but no sound.
  RejectedTag = tag;
  if (!CommandDriven()) PlayErrorSound();
  return false;
}

bool PropertyPlotModel::ReadNumber(std::int32_t tag, const std::string& text,
                              Real& value) {
  return StrToExtended(text, value) || Reject(tag);
}

bool PropertyPlotModel::ReadEntries() {
  RejectedTag = 0;
  PropPlotChoices& r = Choices();
  // Stored before the entries are checked, so it is kept even if one of them is then rejected.
  if (vhGroupBox.Visible) r.PropPlotConstantH = constanthRB.Checked;
  for (std::int32_t i = 1; i <= kPropPlotRows; ++i) {
    const auto tag = static_cast<std::size_t>(i);
    if (CheckBox[tag].Checked && !ReadNumber(i, EditBox[tag], Info[tag]))
      return false;
  }
  const bool psy = PropPlotType == PropertyPlotType::Psy;
  if (psy) {
    // The first unreadable entry ends the reading, so RejectedTag names just that one, in the
    // order pressure, low, high.
    if (!ReadNumber(kTagPressureV, PressureV, Info[10]) ||
        !ReadNumber(kTagTLow, TLowEB, Info[8]) ||
        !ReadNumber(kTagTHigh, THighEB, Info[9]))
      return false;
    // Equal temperatures are rejected too, because the range must have a width; the high one is
    // named.
    if (Info[9] <= Info[8]) return Reject(kTagTHigh);
  }
  // Until now the number of lines proposed, from here the number read from ticked rows.
  NS = 0;
  if (!SecondLinesGroup.Visible) return true;
  const UnitInfoRec& u = SettingsState().UnitInfo;
  for (std::int32_t row = 1; row <= kPropPlotRows; ++row) {
    const std::int32_t tag = kPropPlotGroup2Base + row;
    const std::string& text = EditBox[static_cast<std::size_t>(tag)];
    if (!CheckBox[static_cast<std::size_t>(tag)].Checked || IsBlank(text))
      continue;
    Real v = 0.0L;
    if (!ReadNumber(tag, text, v)) return false;
    // Volumes per mass on the psychrometric chart are shortened: 0.8256 becomes 0.825 in SI,
    // 13.257 becomes 13.2 in English units. Volumes per mole stay as typed.
    if (psy && u.Specific == Mass) v = RoundPlotValue(u.Units == SI ? 3 : 2, v);
    ++NS;
    // Values stay at their row while SIndex packs the rows used: with rows 2 and 5 ticked, NS is
    // 2, SIndex[1] is 2, SIndex[2] is 5, and the values are in InfoS[2] and InfoS[5].
    InfoS[static_cast<std::size_t>(row)] = v;
    SIndex[static_cast<std::size_t>(NS)] = row;
  }
  return true;
}

void PropertyPlotModel::RememberChoices() const {
  PropPlotChoices& r = Choices();
  for (std::int32_t i = 1; i <= kPropPlotRows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const auto tag2 = static_cast<std::size_t>(kPropPlotGroup2Base + i);
    // Texts are remembered as typed, cut to the capacity of a name, and not as the numbers read
    // from them.
    r.PropPlotValues1[k] = CutText(EditBox[k], kNameCapacity);
    r.PropPlotOn1[k] = CheckBox[k].Checked;
    r.PropPlotValues2[k] = CutText(EditBox[tag2], kNameCapacity);
    r.PropPlotOn2[k] = CheckBox[tag2].Checked;
  }
  r.PropPlotListIndex = SubstanceIndex;
  r.PropPlotKind = static_cast<std::int32_t>(PropPlotType);
}

bool PropertyPlotModel::OKBtnClick() {
  if (!ReadEntries()) return false;
  // HasChartData clears the error it finds, so it is set again here with the substance's name.
  // Entry(n) cannot be null: a number outside the table has no kind that could fail the test.
  if (const std::int32_t n = SelectedSubstance(); n != 0 && !HasChartData(n)) {
    SetError(kErrPropertyData, Entry(n)->Name);
    return false;
  }
  // A plot that was not made still closes the dialog, but the earlier remembered choices are kept.
  const bool made = PlotAction ? PlotAction(*this) : true;
  if (made) RememberChoices();
  return true;
}

}  // namespace kyv

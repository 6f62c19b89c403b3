// PropertyPlotModel.h - the Property Plot dialog without its widgets
// (PropertyPlotModel): the substance list, the chart kind, the two families of
// lines of constant property with the values the substance's property
// object proposes, the psychrometric chart's pressure and temperature
// range, the reference state of Helmholtz fluids and the fluid
// information. Every control is plain state that a view mirrors; the
// remembered choices of the shared area carry it from one use to the next.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/PropPlotChoices.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

inline constexpr int kPropPlotHelpContext = 71;
inline constexpr std::string_view kPropPlotCaption =
    "Property Plot Information";
// The group captions; their second character is the inclusion mark.
inline constexpr std::string_view kPropPlotGroupCaption =
    "[X] Include lines of ";
inline constexpr std::string_view kQualityCaption =
    "Show lines of constant quality";
inline constexpr std::string_view kRelHumCaption =
    "Show lines of constant rel. humidity";
// Only a press this many pixels from a group's top toggles it.
inline constexpr std::int32_t kPropPlotCaptionHeight = 10;
// The reference choices of Helmholtz fluids, by their index.
inline constexpr std::array<std::string_view, 4> kPropPlotReferences = {
    "DFT", "NBP", "ASH", "IIR"};

// The chart kinds; their chart code is the ordinal + 1.
enum class PropertyPlotType : std::uint8_t { TS, TV, PV, PH, Psy, HS, TH };
std::int32_t ChartCode(PropertyPlotType type);

// Rows of each family of lines; group-2 row r has tag kPropPlotGroup2Base
// + r, group-1 row r tag r.
inline constexpr std::int32_t kPropPlotRows = 6;
inline constexpr std::int32_t kPropPlotGroup2Base = 10;
// Tags of the edits besides the twelve rows (1..6 group 1, 11..16 group 2).
inline constexpr std::int32_t kTagPressureV = 21;
inline constexpr std::int32_t kTagTLow = 22;
inline constexpr std::int32_t kTagTHigh = 23;

// A check box, radio button, button or group box.
struct PropPlotControl {
  std::string Caption;
  bool Checked = false;
  bool Visible = true;
  bool Enabled = true;
};

struct PropPlotListItem {
  std::string Text;          // the substance's name
  std::int32_t Substance = 0;  // its substance number
};

class PropertyPlotModel {
 public:
  // Sets the dialog-open flag; T-s with nothing selected.
  PropertyPlotModel();
  // Clears the dialog-open flag.
  ~PropertyPlotModel();
  PropertyPlotModel(const PropertyPlotModel&) = delete;
  PropertyPlotModel& operator=(const PropertyPlotModel&) = delete;

  // Fills the substance list and restores the remembered choices.
  void FormActivate();
  // Applies the selected substance and the chart kind, and proposes the
  // lines the substance's object gives.
  void SubstanceClick();
  // The user selects list entry `index`.
  void SelectSubstance(std::int32_t index);
  // A chart's radio button is clicked.
  void ChartClick(PropertyPlotType type);
  // constanthRB (`h` true) or constantvRB is clicked.
  void constantvRBClick(bool h);
  void doQualityBClick(bool ticked);
  // A press at height `y` on group box 1 or 2, then its click.
  void GroupBoxMouseDown(std::int32_t group, std::int32_t y);
  void GroupBoxClick(std::int32_t group);
  // A press in the edit of row `tag`, and leaving it.
  void EditMouseDown(std::int32_t tag);
  void EditExit(std::int32_t tag);
  // Shows or hides the reference box and selects the entry's choice.
  void FixReference();
  // ReferenceList chose `index` (-1 none).
  void ReferenceListChange(std::int32_t index);
  void FluidInfoClick();

  // OK: the entries are read and checked; a rejected one names its tag
  // in RejectedTag and keeps the dialog open (false). Then PlotAction
  // builds the plot; when it makes one (or is not set) the choices are
  // remembered. True closes the dialog.
  bool OKBtnClick();
  std::function<bool(PropertyPlotModel&)> PlotAction;
  std::int32_t RejectedTag = 0;

  // The selected entry's substance number, 0 without a selection.
  std::int32_t SelectedSubstance() const;
  // The second family is of constant h: the h or v choice is shown and h
  // chosen.
  bool HLines() const { return vhGroupBox.Visible && constanthRB.Checked; }

  // --- controls ---
  std::vector<PropPlotListItem> Substances;
  std::int32_t SubstanceIndex = -1;
  PropPlotControl PlotTypeGB;
  // The chart buttons by chart code (Tag) 1..7; 5, the psychrometric
  // chart, has none.
  std::array<PropPlotControl, 8> ChartButton;
  PropPlotControl FirstLinesGroup;
  PropPlotControl SecondLinesGroup;
  // By Tag: 1..6 group 1, 11..16 group 2 (the check box's caption is the
  // row's "P =", "v =" ...).
  std::array<PropPlotControl, 21> CheckBox;
  std::array<std::string, 21> EditBox;
  std::array<std::string, 21> Labels;
  PropPlotControl PressureGB;
  PropPlotControl TemperatureGB;
  std::string PressureV;
  std::string TLowEB;
  std::string THighEB;
  std::string PressureUnits;
  std::string TempUnits1;
  std::string TempUnits2;
  PropPlotControl doQualityB;
  PropPlotControl MollierCB;
  PropPlotControl ReferenceBox;
  std::int32_t ReferenceListIndex = -1;
  PropPlotControl vhGroupBox;
  PropPlotControl constanthRB;
  PropPlotControl constantvRB;

  // --- fields ---
  std::int32_t LastSubstanceNo = 0;
  // 1-based: Info[1..6] group 1; on the psychrometric chart Info[8] the
  // low and Info[9] the high temperature, Info[10] the pressure. InfoQ the
  // qualities drawn, InfoS[r] the value of group-2 row r.
  InfoArray Info{};
  InfoArray InfoQ{};
  InfoArray InfoS{};
  std::int32_t SubstanceNo = 0;  // the selected list index
  std::int32_t SubTypeID = 0;    // 1 ideal gas, 2 real fluid, 3 moist air
  std::int32_t NQ = 0;
  std::int32_t NS = 0;
  std::int32_t NTP = 0;
  std::int32_t LastY1 = 0;
  std::int32_t LastY2 = 0;
  // SIndex[k]: the group-2 row (1..6) of the k-th value read at OK.
  std::array<std::int32_t, 21> SIndex{};
  PropertyPlotType PropPlotType = PropertyPlotType::TS;

 private:
  using RememberedTexts =
      std::array<std::string, kPropPlotRememberedRows + 1>;
  using RememberedTicks = std::array<bool, kPropPlotRememberedRows + 1>;
  void FillList();
  void SelectRemembered();
  void RestoreGroup(std::int32_t base,
                    const RememberedTexts& texts,
                    const RememberedTicks& ticks, PropPlotControl& group);
  bool ApplyKind(std::int32_t kind);
  void SelectChart(PropertyPlotType type);
  void ProposeGroup1(PropertyObject& o);
  void ProposeGroup2(PropertyObject& o);
  void ShowChartControls(bool psychrometric);
  void ShowPsychrometric();
  void FillRows(std::int32_t base, std::int32_t count, const InfoArray& values,
                const std::string& caption, std::int32_t unit_code,
                bool ticked);
  bool ReadEntries();
  // Names `tag` as the rejected entry; false.
  bool Reject(std::int32_t tag);
  bool ReadNumber(std::int32_t tag, const std::string& text, Real& value);
  void RememberChoices() const;

  std::int32_t group1_unit_ = 2;  // the unit code of the group-1 rows
  std::string group1_caption_;
};

}  // namespace kyv

// ConvertInfoModel.cpp - browsing the units table by dimension.
#include "units/ConvertInfoModel.h"

#include <algorithm>
#include <utility>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/ProgramTablesArea.h"
#include "platform/Real.h"
#include "units/UnitExpression.h"
#include "units/UnitsTable.h"

namespace kyv {

namespace {

// The dimension chosen last, kept between openings for the program run.
int last_dimension_index = 0;

// Dimensions whose list also shows units made from another dimension's.
struct DerivedDimension {
  // Compared with the whole dimension name, so a table name without the trailing blank matches no
  // row and gets no derived units.
  const char* chosen;
  const char* base;
  const char* suffix;
};
// The names as the table keeps them: the blank before "(" is part of them.
constexpr DerivedDimension kDerived[] = {
    {"Area ", "Length ", "^2"},
    {"Volume ", "Length ", "^3"},
    {"Velocity ", "Length ", "/s"},
    {"Power ", "Energy ", "/s"},
};

// "1 a = t b"; a unit text that does not parse leaves t empty.
std::string FactorLine(const std::string& a, const std::string& b) {
  // The number goes unused here; the line is built from the text that GetUnitConversionFactor
  // fills in beside it.
  Real factor = 1.0L;
  std::string text;
  // Clears what an earlier action may have left set, so the conversion starts without an error.
  ClearError();
  GetUnitConversionFactor(a, b, factor, text);
  // Browsing reports nothing: the texts show what went wrong.
  ClearError();
  return "1 " + a + " = " + text + " " + b;
}

}  // namespace

// Rebuilds both lists from the current units table and drops the selection. The dialog opens on
// the remembered dimension with its own units alone, even if derived ones were listed there
// before.
bool ConvertInfoModel::Activate() {
  const auto& list = ProgramTables().UnitList;
  if (list.empty()) {
    ShowMessageDlg(GetMessageText(kMsgNoUnitsFile), 0, /*sound=*/true);
    return false;
  }
  dimensions_.clear();
  // A dimension listed in two places of the file shows twice.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list[i].DimName;
    // Each name is compared with the record before it, so Length, Length, Area gives two entries.
    // Leading records without a name add none.
    if (i == 0 ? !name.empty() : name != list[i - 1].DimName)
      dimensions_.push_back(name);
  }
  // When no record has a name, one empty entry keeps the indexing below valid, and FillUnits then
  // lists the unnamed records.
  if (dimensions_.empty()) dimensions_.push_back(std::string());
  // The remembered index outlives the table it was chosen from, so it can lie past the end of a
  // shorter list.
  if (last_dimension_index < 0 ||
      last_dimension_index >= static_cast<int>(dimensions_.size()))
    last_dimension_index = 0;
  dimension_ = dimensions_[static_cast<std::size_t>(last_dimension_index)];
  // Derived units come only with a click on a dimension.
  FillUnits(dimension_);
  sel1_ = sel2_ = sel3_ = -1;
  conv_value_ = "Select 2 items from the list on the right to obtain "
                "conversion factor";
  con_inv_value_.clear();
  copy_enabled_ = false;
  return true;
}

int ConvertInfoModel::DimensionIndex() const {
  // Before Activate has filled the list this gives -1, that is min(0, 0 - 1).
  return std::min(last_dimension_index,
                  static_cast<int>(dimensions_.size()) - 1);
}

void ConvertInfoModel::FillUnits(const std::string& dimension) {
  units_.clear();
  const auto& list = ProgramTables().UnitList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].DimName != dimension) continue;
    // The first matching record supplies the label for the whole dimension; with no match the old
    // label stays.
    if (units_.empty()) dimension_label_ = DimensionText(list[i].Dims);
    units_.push_back({list[i].Name, i});
  }
  // A leading "%" or "$" trades places with the second row. The record index moves along with the
  // text.
  if (units_.size() >= 2 &&
      (units_[0].Text == "%" || units_[0].Text == "$"))
    std::swap(units_[0], units_[1]);
  // Flags run parallel to units_, so they must be sized anew whenever the rows change.
  selected_.assign(units_.size(), false);
  focused_ = -1;
}

void ConvertInfoModel::AddDerivedUnits(const std::string& base,
                                       const std::string& suffix) {
  const auto& list = ProgramTables().UnitList;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The record index is that of the base unit, since the table has no record for the composed
    // text: "m" with "^2" is shown as "m^2" but points to m.
    if (list[i].DimName == base) units_.push_back({list[i].Name + suffix, i});
  }
  selected_.resize(units_.size(), false);
}

void ConvertInfoModel::ClickDimension(int index) {
  // Cleared ahead of the early return, so the factor texts go even when the click changes nothing
  // else.
  conv_value_.clear();
  con_inv_value_.clear();
  if (index < 0 || index >= static_cast<int>(dimensions_.size()) ||
      index == last_dimension_index)
    return;
  last_dimension_index = index;
  dimension_ = dimensions_[static_cast<std::size_t>(index)];
  FillUnits(dimension_);
  sel1_ = sel2_ = sel3_ = -1;
  copy_enabled_ = false;
  // Has to follow FillUnits, which empties the list; derived rows are appended after the
  // dimension's own.
  for (const DerivedDimension& d : kDerived) {
    if (dimension_ == d.chosen) AddDerivedUnits(d.base, d.suffix);
  }
}

int ConvertInfoModel::SelectedCount() const {
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void ConvertInfoModel::ClickUnit(int index) {
  conv_value_.clear();
  con_inv_value_.clear();
  if (index < 0 || index >= static_cast<int>(units_.size())) return;
  focused_ = index;
  selected_[static_cast<std::size_t>(index)] =
      !selected_[static_cast<std::size_t>(index)];
  // Shifts the click history, newest first. Clicks on rows 0, 3 and 5 leave 5, 3, 0; the third
  // makes three selected, so row 0 is released.
  sel3_ = sel2_;
  sel2_ = sel1_;
  sel1_ = index;
  if (SelectedCount() > 2 && sel3_ >= 0)
    selected_[static_cast<std::size_t>(sel3_)] = false;
  const int count = SelectedCount();
  if (count > 2) return;
  copy_enabled_ = count == 1;
  if (count != 2) return;
  // Collected in list order, not click order: the first line converts from the upper row to the
  // lower one, the second goes back.
  std::vector<std::string> two;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    if (selected_[i]) two.push_back(units_[i].Text);
  }
  conv_value_ = FactorLine(two[0], two[1]);
  con_inv_value_ = FactorLine(two[1], two[0]);
}

std::string ConvertInfoModel::CopyText() const {
  if (focused_ < 0 || focused_ >= static_cast<int>(units_.size())) return {};
  return units_[static_cast<std::size_t>(focused_)].Text;
}

void ResetConvertInfoDimension() { last_dimension_index = 0; }

}  // namespace kyv

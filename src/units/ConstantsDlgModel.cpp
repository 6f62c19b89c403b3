// ConstantsDlgModel.cpp - the rows, sorting, Add, Done and Store of the
// Constants dialog.
#include "units/ConstantsDlgModel.h"

#include <utility>

#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "units/ConstantsFile.h"
#include "units/NamedConstants.h"

namespace kyv {

// The program's default display format.
static constexpr DecForm kValueForm{DecStyle::Auto, 4};

ConstantsDlgModel::ConstantsDlgModel() {
  auto& list = G().ConstantList;
  backup_.reserve(list.size());
  std::int32_t number = 0;
  for (ConstantRec& c : list) {
    c.Changed = false;
    backup_.push_back(c);
    // Only the copies are numbered 1, 2, 3 in list order; the live list gets these numbers when
    // Cancel copies them back.
    backup_.back().Order = ++number;
  }
  for (std::size_t i = 0; i < list.size(); ++i) order_.push_back(i);
  add_enabled_ = !DistributableProgram();
}

const char* ConstantsDlgModel::HeaderText(int column) {
  static const char* const kHeaders[] = {"Name", "Description", "Value",
                                         "Units"};
  return column >= 0 && column < 4 ? kHeaders[column] : "";
}

std::string ConstantsDlgModel::Cell(std::size_t row, int column) const {
  const auto& list = G().ConstantList;
  // The second test covers a list that has become shorter than the positions held in order_.
  if (row >= order_.size() || order_[row] >= list.size()) return {};
  const ConstantRec& c = list[order_[row]];
  const bool is_string = c.Name.ends_with('$');
  switch (column) {
    case 0:
      // A name without a constant's ending is shown with "#" added, while PasteName gives it as
      // stored.
      return HasConstantNameEnding(c.Name) ? c.Name : c.Name + "#";
    case 1:
      return c.Description;
    case 2: {
      // Value[0] of a string constant is its number in the string table, so it is looked up
      // instead of formatted, and the units column stays empty.
      if (is_string)
        return StringTableText(static_cast<std::int32_t>(c.Value[0]));
      std::string units;
      return FormatValue(kValueForm, ConstantValue(c, units));
    }
    case 3: {
      if (is_string) return {};
      std::string units;
      (void)ConstantValue(c, units);
      return units;
    }
    default:
      return {};
  }
}

void ConstantsDlgModel::ClickHeader(int column) {
  if (column < 0 || column > 3) return;
  // Both last_header_ and direction_ start at 1, so a first click on Description gives -1 at once,
  // while a first click on Value gives 1 and a second one -1.
  direction_ = column == last_header_ ? -direction_ : 1;
  order_ = ConstantDisplayOrder(static_cast<ConstantSortColumn>(column),
                                direction_);
  last_header_ = column;
}

std::string ConstantsDlgModel::PasteName(std::size_t row) const {
  const auto& list = G().ConstantList;
  if (row >= order_.size() || order_[row] >= list.size()) return {};
  return list[order_[row]].Name;
}

std::size_t ConstantsDlgModel::Add(ConstantRec made) {
  auto& list = G().ConstantList;
  list.push_back(std::move(made));
  // Appending leaves the positions already in order_ valid. The new constant takes the last row
  // whatever the sort, until a header click replaces order_.
  order_.push_back(list.size() - 1);
  added_ = true;
  return order_.size() - 1;
}

void ConstantsDlgModel::Cancel() {
  // The list is never reordered (compiled equations hold its positions),
  // so the copies put back the values and drop what Add appended.
  G().ConstantList = backup_;
  // Rows go back to list order, but last_header_ and direction_ are kept, so clicking the same
  // header again still reverses.
  order_.clear();
  for (std::size_t i = 0; i < backup_.size(); ++i) order_.push_back(i);
  added_ = false;
}

bool ConstantsDlgModel::Store() {
  backup_.clear();
  return WriteConstantsFile(G().ProgramFolder);
}

}  // namespace kyv

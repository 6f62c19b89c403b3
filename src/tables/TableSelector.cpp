// TableSelector.cpp - the table dialogs' selector of tabs.
#include "tables/TableSelector.h"

#include <algorithm>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"

// Keeps the entries behind a drop-down of tabs: entry 0 is the heading that selects every tab, and
// entry k stands for the 0-based tab k - 1, so loops over tabs start at 1. Fill or FillKind builds
// the list, Click changes the states, and the counting and summary methods read those states
// afresh on each call, so there is no tally to keep in step.
void kyv::TableSelector::Fill(const std::string& all_text,
                              const std::vector<std::string>& tabs,
                              std::int32_t current_tab) {
  items_.clear();
  items_.push_back({all_text, SelectorState::AllTables});
  for (const std::string& tab : tabs)
    items_.push_back({tab, SelectorState::Unselected});
  // A current_tab of -1 gives item 0, which the test below rejects, so the heading keeps its
  // AllTables state and no tab starts selected.
  const std::int32_t item = current_tab + 1;
  if (item >= 1 && item < static_cast<std::int32_t>(items_.size()))
    items_[static_cast<std::size_t>(item)].State = SelectorState::Selected;
}

void kyv::TableSelector::FillKind(const std::string& all_text,
                                  std::int32_t kind) {
  const Globals& g = G();
  std::vector<std::string> tabs;
  for (const auto& table : g.TableLists[static_cast<std::size_t>(kind)])
    tabs.push_back(table->Name);
  // Table IDs count from 1: ID 3 becomes tab 2 and so item 3. Without a window, -1 is passed and
  // nothing is selected.
  const TableFormRec* form = TableForms()[static_cast<std::size_t>(kind)].get();
  Fill(all_text, tabs, form ? form->MultipleTableID() - 1 : -1);
}

std::int32_t kyv::TableSelector::TabCount() const {
  return items_.empty() ? 0 : static_cast<std::int32_t>(items_.size()) - 1;
}

std::int32_t kyv::TableSelector::SelectedCount() const {
  return static_cast<std::int32_t>(
      std::count_if(items_.begin(), items_.end(), [](const SelectorItem& i) {
        return i.State == SelectorState::Selected;
      }));
}

std::vector<std::int32_t> kyv::TableSelector::SelectedTabs() const {
  std::vector<std::int32_t> tabs;
  for (std::size_t i = 1; i < items_.size(); ++i)
    if (items_[i].State == SelectorState::Selected)
      tabs.push_back(static_cast<std::int32_t>(i) - 1);
  return tabs;
}

bool kyv::TableSelector::Click(std::int32_t item, bool shift) {
  if (item < 0 || item >= static_cast<std::int32_t>(items_.size()))
    return false;
  if (item == 0) {
    if (items_.size() < 2) return false;
    for (std::size_t i = 1; i < items_.size(); ++i)
      items_[i].State = SelectorState::Selected;
    return false;
  }
  SelectorItem& chosen = items_[static_cast<std::size_t>(item)];
  // Toggling the last selected tab off is allowed, so the selection can become empty; OkEnabled is
  // then false.
  if (shift) {
    chosen.State = chosen.State == SelectorState::Selected
                       ? SelectorState::Unselected
                       : SelectorState::Selected;
    return true;
  }
  for (std::size_t i = 1; i < items_.size(); ++i)
    items_[i].State = SelectorState::Unselected;
  chosen.State = SelectorState::Selected;
  return false;
}

std::string kyv::TableSelector::Summary() const {
  const std::int32_t n = SelectedCount();
  const std::int32_t tabs = TabCount();
  if (n == 0) return "none of the tables is selected";
  // Tested before the "All" text, so a list with a single tab shows that tab's name and not "All
  // (1) tables selected".
  if (n == 1) {
    for (std::size_t i = 1; i < items_.size(); ++i)
      if (items_[i].State == SelectorState::Selected) return items_[i].Text;
  }
  if (n < tabs)
    return std::to_string(n) + " (of " + std::to_string(tabs) +
           ") tables selected";
  return "All (" + std::to_string(n) + ") tables selected";
}

// TableSelector.h - the table selector of the table dialogs: a drop-down
// of a window's tabs in which each tab is chosen or not, headed by an item
// that chooses every tab, and the text its closed box shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

// The state of a selector item; the numbers are the item's picture.
enum class SelectorState : std::uint8_t {
  Unselected = 1,
  Selected = 2,
  AllTables = 3,  // item 0, which selects every tab
};

struct SelectorItem {
  std::string Text;  // Windows-1252
  SelectorState State = SelectorState::Unselected;
};

class TableSelector {
 public:
  // Item 0 is `all_text` ("All Parametric Tables"), item k the tab k - 1;
  // the tab `current_tab` (0-based) is selected.
  void Fill(const std::string& all_text, const std::vector<std::string>& tabs,
            std::int32_t current_tab);
  // The tabs of table kind `kind`, the current one selected.
  void FillKind(const std::string& all_text, std::int32_t kind);

  const std::vector<SelectorItem>& Items() const { return items_; }
  std::int32_t TabCount() const;
  std::int32_t SelectedCount() const;
  // The 0-based tabs selected, in tab order.
  std::vector<std::int32_t> SelectedTabs() const;

  // A click on `item`: item 0 selects every tab; with Shift a tab toggles,
  // else it becomes the only one selected. True when the list is to drop
  // down again (a Shift-click on a tab).
  bool Click(std::int32_t item, bool shift);

  // What the closed box shows: "2 (of 5) tables selected", "All (5)
  // tables selected", the item's text, or "none of the tables is
  // selected".
  std::string Summary() const;
  // OK (and Apply) may be pressed: some tab is selected.
  bool OkEnabled() const { return SelectedCount() > 0; }
  // The box may be used: there is more than one tab.
  bool Usable() const { return TabCount() > 1; }

 private:
  std::vector<SelectorItem> items_;
};

}  // namespace kyv

// DiagramCalcButtonDialog.cpp - the calculate button dialog's rules.
#include "diagram/DiagramCalcButtonDialog.h"

namespace kyv {

// Works out the calculate button dialog's table list, the look of each action and the entry to
// select, from the arguments alone.
CalcTableList CalcButtonTableList(const std::vector<std::string>& names,
                                  std::int32_t current) {
  CalcTableList list;
  if (names.empty()) {
    list.Entries.push_back("No Parametric Table");
    list.Selected = 0;
  } else {
    list.Entries.push_back("All Parametric Tables");
    list.Entries.insert(list.Entries.end(), names.begin(), names.end());
    // Entry 0 is the fixed one, so table 2 selects entry 3; an index out of range leaves Selected
    // at -1.
    if (current >= 0 && current < static_cast<std::int32_t>(names.size()))
      list.Selected = current + 1;
  }
  // A single table makes two entries, which leaves no real choice, so the list stays disabled.
  list.Enabled = list.Entries.size() > 2;
  return list;
}

CalcActionLook CalcButtonActionLook(std::int32_t action) {
  CalcActionLook look;
  look.TableListShown = action == 1 || action == 3 || action == 5;
  look.SkipEnabled = action != static_cast<std::int32_t>(CalcButtonAction::UncertTable);
  return look;
}

std::int32_t CalcTableEntry(const CalcTableList& list, std::int32_t table_id) {
  if (table_id < 0 || table_id >= static_cast<std::int32_t>(list.Entries.size()))
    return 0;
  return table_id;
}

}  // namespace kyv

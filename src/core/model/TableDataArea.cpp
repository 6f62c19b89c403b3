// TableDataArea.cpp - what the table data answers by itself.
#include "core/model/TableDataArea.h"

#include "platform/FixedText.h"

// Answers lookups on the shared table data by kind, and resets a kind's current-table state. Names
// and the stored current ID both become 1-based positions, which TableOfKind turns into a record
// or null.
bool kyv::HasTables(std::int32_t kind) {
  return kind >= 1 && kind < static_cast<std::int32_t>(kTableKindSlots) &&
         !TableData().TableLists[static_cast<std::size_t>(kind)].empty();
}

std::int32_t kyv::TablePositionNamed(std::int32_t kind,
                                     std::string_view name) {
  if (kind < 1 || kind >= static_cast<std::int32_t>(kTableKindSlots)) return 0;
  const auto& list = TableData().TableLists[static_cast<std::size_t>(kind)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A null entry is skipped but still counts, so a match at index 2 returns 3.
    if (list[i] && EqualsNoCase(list[i]->Name, name))
      return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

kyv::MultipleTableRec* kyv::TableNamed(std::int32_t kind,
                                       std::string_view name) {
  // Position 0, for no match, fails TableOfKind's lower bound and gives null.
  return TableOfKind(kind, TablePositionNamed(kind, name));
}

kyv::MultipleTableRec* kyv::CurrentTableOfKind(std::int32_t kind) {
  if (kind < 1 || kind >= static_cast<std::int32_t>(kTableKindSlots))
    return nullptr;
  return TableOfKind(kind,
                     TableData().CurrentTableID[static_cast<std::size_t>(kind)]);
}

void kyv::ForgetCurrentTable(std::int32_t kind) {
  // Kind 0 passes here, unlike in the lookups; it resets the unused slot.
  if (kind < 0 || kind >= static_cast<std::int32_t>(kTableKindSlots)) return;
  TableDataArea& d = TableData();
  const auto k = static_cast<std::size_t>(kind);
  // TableNR and TableNC keep their values.
  d.CurrentTableID[k] = 0;
  d.CurrentTableName[k].clear();
  d.TableExtraRows[k] = 0;
}

// TableRecs.cpp - finding tables and columns in the shared table state.
#include "core/model/TableRecs.h"

#include "core/model/Globals.h"

kyv::MultipleTableRec* kyv::TableOfKind(std::int32_t kind, std::int32_t id) {
  if (kind < 1 || kind >= static_cast<std::int32_t>(kTableKindSlots)) {
    return nullptr;
  }
  auto& list = TableData().TableLists[kind];
  if (id < 1 || id > static_cast<std::int32_t>(list.size())) return nullptr;
  return list[id - 1].get();
}

kyv::TDataLink* kyv::FindLink(MultipleTableRec* table, std::int32_t col) {
  if (!table) return nullptr;
  // Columns mostly stand at their own place: a table filled cell by cell
  // then finds each without a walk.
  const auto at = static_cast<std::size_t>(col - 1);
  if (col >= 1 && at < table->Links.size() && table->Links[at] &&
      table->Links[at]->Column == col)
    return table->Links[at].get();
  for (const auto& link : table->Links) {
    if (link && link->Column == col) return link.get();
  }
  return nullptr;
}

std::string kyv::TitleNamePart(const std::string& title) {
  return title.substr(0, title.find('\r'));
}

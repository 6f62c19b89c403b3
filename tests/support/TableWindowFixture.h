// TableWindowFixture.h - a table window of a kind built in the shared area
// without the table code: one table per name, one column per title.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"

namespace kyv::test {

// Titles are kept as the windows keep them ("name" CR "units").
inline void MakeTableWindow(
    std::int32_t kind,
    const std::vector<std::pair<std::string, std::vector<std::string>>>&
        tables) {
  auto form = std::make_unique<TableFormRec>();
  form->TN = kind;
  form->MultipleTableID() = 1;
  TableForms()[kind] = std::move(form);
  for (const auto& [name, titles] : tables) {
    auto table = std::make_unique<MultipleTableRec>();
    table->Name = name;
    for (std::size_t i = 0; i < titles.size(); ++i) {
      auto link = std::make_unique<TDataLink>();
      link->Column = static_cast<std::int32_t>(i + 1);
      link->Title = titles[i];
      table->Links.push_back(std::move(link));
    }
    G().TableLists[kind].push_back(std::move(table));
  }
}

}  // namespace kyv::test

// TableKindFixture.h - a table of any kind appended to its window as the
// plot tests build them without the table code: empty cells, column c
// numbered c and bound to variable c; the kind's first table makes the
// window with the kind's counts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {

inline MultipleTableRec& AddKindTestTable(std::int32_t kind,
                                          const std::string& name,
                                          std::int32_t rows,
                                          std::int32_t columns) {
  const auto k = static_cast<std::size_t>(kind);
  if (!TableForms()[k]) {
    auto form = std::make_unique<TableFormRec>();
    form->TN = kind;
    form->MultipleTableID() = 1;
    form->TableName() = name;
    TableForms()[k] = std::move(form);
    G().TableNR[k] = rows;
    G().TableNC[k] = columns;
  }
  auto& list = G().TableLists[k];
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = static_cast<std::int32_t>(list.size()) + 1;
  table->Name = name;
  table->NR = rows;
  table->NC = columns;
  for (std::int32_t c = 1; c <= columns; ++c) {
    auto link = NewDataLink(rows, TableKindTag(kind));
    link->Column = c;
    link->VarNo = c;
    table->Links.push_back(std::move(link));
  }
  list.push_back(std::move(table));
  return *list.back();
}

}  // namespace kyv

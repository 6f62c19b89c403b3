// ParametricTableFixture.h - a Parametric table window holding one table,
// "Table 1", of `rows` runs over columns 1..`columns` whose variables are
// the main block's 1..`columns`, every cell empty (NewDataLink's), as the
// plot tests build it before filling the cells.
#pragma once

#include <cstdint>
#include <memory>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableColumns.h"

namespace kyv {

inline MultipleTableRec& MakeParametricTestTable(std::int32_t rows,
                                                 std::int32_t columns) {
  auto form = std::make_unique<TableFormRec>();
  form->TN = kParametricKind;
  form->MultipleTableID = 1;
  form->TableName = "Table 1";
  G().TableForms[kParametricKind] = std::move(form);
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  table->Name = "Table 1";
  table->NR = rows;
  table->NC = columns;
  for (std::int32_t c = 1; c <= columns; ++c) {
    auto link = NewDataLink(rows, kParametricTag);
    link->Column = c;
    link->VarNo = c;
    table->Links.push_back(std::move(link));
  }
  G().TableNR[kParametricKind] = rows;
  G().TableNC[kParametricKind] = columns;
  auto& list = G().TableLists[kParametricKind];
  list.push_back(std::move(table));
  return *list.back();
}

}  // namespace kyv

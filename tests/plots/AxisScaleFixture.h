// AxisScaleFixture.h - small tables for the axis range choosers: one
// window per table kind, whose tables hold given columns of values (rows
// padded with empty cells); Parametric columns take main-block variables
// in column order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"

namespace kyv {

class AxisScaleTest : public CoreTest {
 protected:
  using Column = std::vector<Real>;

  // Appends a table of `kind` with `columns`; the first table of a kind
  // makes its window, whose current table it stays. Column i is titled
  // "Ci" CR units[i] when units are given.
  static MultipleTableRec& AddTable(std::int32_t kind,
                                    const std::vector<Column>& columns,
                                    const std::vector<std::string>& units = {}) {
    Globals& g = G();
    auto& slot = TableForms()[static_cast<std::size_t>(kind)];
    if (!slot) {
      slot = std::make_unique<TableFormRec>();
      slot->TN = kind;
      slot->MultipleTableID() = 1;
    }
    auto table = std::make_unique<MultipleTableRec>();
    auto& list = g.TableLists[static_cast<std::size_t>(kind)];
    table->ID = static_cast<std::int32_t>(list.size() + 1);
    std::size_t rows = 0;
    for (const Column& c : columns) rows = std::max(rows, c.size());
    table->NR = static_cast<std::int32_t>(rows);
    table->NC = static_cast<std::int32_t>(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      auto link = std::make_unique<TDataLink>();
      link->Column = static_cast<std::int32_t>(i + 1);
      link->VarNo = static_cast<std::int32_t>(i + 1);
      link->Title = "C" + std::to_string(i + 1);
      if (i < units.size()) link->Title += "\r" + units[i];
      link->LForm = {DecStyle::FixedDecimal, 3};
      link->Data = columns[i];
      link->Data.resize(rows + 1, kNoValue);  // the last is the sum element
      link->TableConst.assign(rows + 1, false);
      table->Links.push_back(std::move(link));
    }
    if (kind == kParametricKind) {
      while (MainVariableCount() < columns.size()) {
        AddVariable("V" + std::to_string(MainVariableCount() + 1));
        G().MainBlock->Variable.back()->DisplayF = {DecStyle::FixedDecimal,
                                                    3};
      }
    }
    list.push_back(std::move(table));
    return *list.back();
  }

  static std::size_t MainVariableCount() {
    return G().MainBlock->Variable.size();
  }
};

}  // namespace kyv

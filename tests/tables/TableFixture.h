// TableFixture.h - a small Parametric table (four runs over the main-block
// variables T, P and Name$) and helpers to add further tables, for the
// table model tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {

// Puts a ready Parametric window and table into the shared globals before a test runs. SetUp adds
// the variables first, then the window, then the table, whose columns refer to those variables by
// their 1-based position. The static helpers write straight into G() and TableForms(), so a test
// and the code it calls work on the same state, and a test adds another kind of table by calling
// MakeWindow and AddTable and setting that kind's grid size itself.
class TableTest : public CoreTest {
 protected:
  static constexpr std::int32_t kRuns = 4;
  static constexpr std::int32_t kColumns = 3;

  void SetUp() override {
    CoreTest::SetUp();
    AddMainVariable("T", "C", {DecStyle::FixedDecimal, 2});
    AddMainVariable("P", "kPa", {DecStyle::FixedDecimal, 1});
    AddMainVariable("Name$", "", {DecStyle::StrVar, 0});
    Globals& g = G();
    g.ParametricColumnVars = {1, 2, 3};
    g.FormatInfo.ShowSum = true;
    parametric_ = MakeWindow(kParametricKind, "Table 1");
    parametric_->NExtraRows() = 1;
    MultipleTableRec& table = AddTable(kParametricKind, "Table 1", kRuns,
                                       {"T\rC", "P\rkPa", "Name$"});
    // AddTable gives every column a three-decimal number format, so the string column has to be
    // changed after the table is built.
    table.Links[2]->isStrVar = true;
    table.Links[2]->LForm = {DecStyle::StrVar, 0};
    g.TableNR[kParametricKind] = kRuns;
    g.TableNC[kParametricKind] = kColumns;
    // Set last, so that a test can see a later edit clear it.
    G().DocumentSaved = true;
  }

  static void AddMainVariable(const std::string& name, const std::string& units,
                              DecForm format) {
    AddVariable(name);
    VariableRec& var = *G().CurrentBlock->Variable.back();
    var.Units = units;
    var.DisplayF = format;
  }

  // A table window of `kind` whose current table is its first.
  static TableFormRec* MakeWindow(std::int32_t kind, const std::string& name) {
    // TableForms() owns the window. A second call for the same kind destroys the first window and
    // leaves its raw pointer dangling.
    auto form = std::make_unique<TableFormRec>();
    form->TN = kind;
    form->MultipleTableID() = 1;
    form->TableName() = name;
    TableFormRec* raw = form.get();
    TableForms()[kind] = std::move(form);
    return raw;
  }

  // Appends a table of `kind` with one column per title; Parametric columns
  // take main-block variables 1, 2, ... in order.
  static MultipleTableRec& AddTable(std::int32_t kind, const std::string& name,
                                    std::int32_t rows,
                                    const std::vector<std::string>& titles) {
    auto table = std::make_unique<MultipleTableRec>();
    auto& list = G().TableLists[kind];
    // Taken before the push, so IDs run 1, 2, 3 and a table sits at index ID - 1, which Link
    // relies on.
    table->ID = static_cast<std::int32_t>(list.size() + 1);
    table->Name = name;
    table->NR = rows;
    table->NC = static_cast<std::int32_t>(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
      auto link = NewDataLink(rows, kParametricTag + 2 * (kind - 1));
      link->Column = static_cast<std::int32_t>(i + 1);
      link->VarNo = static_cast<std::int32_t>(i + 1);
      link->Title = titles[i];
      link->LForm = {DecStyle::FixedDecimal, 3};
      table->Links.push_back(std::move(link));
    }
    list.push_back(std::move(table));
    return *list.back();
  }

  static TDataLink& Link(std::int32_t kind, std::int32_t id, std::int32_t col) {
    return *G().TableLists[kind][id - 1]->Links[col - 1];
  }
  // Rows count from 1; row kRuns + 1 is the sum row's value.
  static Real& Cell(std::int32_t row, std::int32_t col) {
    return Link(kParametricKind, 1, col).Data[row - 1];
  }
  static bool Flag(std::int32_t row, std::int32_t col) {
    return Link(kParametricKind, 1, col).TableConst[row - 1];
  }

  TableFormRec* parametric_ = nullptr;
};

}  // namespace kyv

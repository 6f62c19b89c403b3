// IntegralRunLists.cpp - the Integral table's lists at the start of a table
// calculation.
#include "analysis/IntegralRunLists.h"

#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/data/TableCellView.h"

namespace kyv {

void StartIntegralRunLists() {
  TableFormRec* form =
      TableForms()[static_cast<std::size_t>(kIntegralKind)].get();
  if (form == nullptr) return;
  MultipleTableRec* table = CurrentTableOf(*form);
  if (table == nullptr) return;
  for (const auto& link : table->Links) {
    if (link) link->IntegralDataList.emplace();
  }
}

}  // namespace kyv

// ArraysColumnFormats.cpp - the Arrays table's column formats given to
// the main program's array variables.
#include "tables/data/ArraysColumnFormats.h"

#include <string>

#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/data/TableCellView.h"
#include "tables/data/TableColumns.h"

void kyv::TakeArraysColumnFormats() {
  Globals& g = G();
  if (!HasTables(kArraysKind) || !g.FormatInfo.UseArrayWindow || !g.MainBlock)
    return;
  const TableCellView arrays{kArraysKind};
  // Goes by the variables rather than the columns, so a column that no variable points to is
  // passed over.
  const MultipleTableRec* main =
      TableNamed(kArraysKind, MessageTemplate(kErrMainBlockName));
  if (!main) return;
  for (std::int32_t n = 1; n <= g.MainBlock->NVars; ++n) {
    VariableRec* v = VariableAt(*g.MainBlock, n);
    // ColNo is 1-based and a smaller number means no column; names starting with '@' are skipped
    // as well.
    if (!v || v->ColNo < 1 || v->Name.starts_with('@')) continue;
    const auto column = static_cast<std::size_t>(v->ColNo - 1);
    if (column >= main->Links.size()) continue;
    std::string name;
    bool show_alt = v->ShowAltUnits[0];
    // HeaderInfo writes straight into the variable's units, alternate units and format. The name
    // it returns is dropped, and the flag passes through a local that is stored back afterwards.
    HeaderInfo(arrays, main->Links[column].get(), name, v->Units, v->AltUnits,
               v->DisplayF, show_alt);
    v->ShowAltUnits[0] = show_alt;
  }
}

// BlockRec.cpp - the initial state of a program block.
#include "core/model/BlockRec.h"

#include <string>

#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"

namespace kyv {

// Sizes the per-variable tables to full capacity up front, so 1-based variable numbers index them
// directly; counts, Name and the equation chain keep whatever the record already held.
void InitBlockRec(BlockRec& b, bool is_main, const UnitInfoRec& unit_info) {
  b.VarNameHashHndl.assign(kVarHashSlots + 1, 0);
  if (is_main) {
    b.RowHead.assign(kMaxVariables, nullptr);
    b.ColHead.assign(kMaxVariables, nullptr);
    b.LSWR.assign(kMaxVariables, false);
    b.StartElem.assign(kMaxVariables + 1, 0);
  }
  b.VarRefNo.assign(kMaxVariables + 1, 0);
  b.AlphaVar.assign(kMaxVariables + 1, 0);
  b.CopyBInsOuts.fill(kNoValue);
  b.ExtraE.fill(kNoValue);
  // Set for subprograms and modules too, whatever is_main says.
  b.inFileName = std::string(MessageTemplate(kErrMainBlockName));
  b.UnitInfo = unit_info;
}

}  // namespace kyv

// TableIntegrals.cpp - integrals along the Parametric table's runs.
#include "analysis/TableIntegrals.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/IntegralRecs.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "solver/IntegralTerms.h"

namespace kyv {

// Empty links are passed over but still hold their position, so a match at index 2 gives 3
// whatever comes before it.
std::int32_t FindIntegralColumn(const MultipleTableRec& table,
                                std::int32_t var_no) {
  for (std::size_t i = 0; i < table.Links.size(); ++i) {
    if (table.Links[i] && table.Links[i]->VarNo == var_no)
      return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

void PrepareTableIntegrals(const MultipleTableRec* table) {
  Globals& g = G();
  // The current block must be set before the call, as it is used without a test.
  BlockRec& block = *g.CurrentBlock;
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) {
    for (IntegralRec* rec = e->FirstIntegral; rec; rec = rec->Next) {
      if (!rec->IsTableForm) continue;
      // The null test comes first because FindIntegralColumn takes a reference.
      if (!table || FindIntegralColumn(*table, rec->VarNo) == 0) {
        const VariableRec* v = VariableAt(block, rec->VarNo);
        SetError(kErrTableIntegralColumn, v ? v->Name : "");
        g.NextHelpContext = kIntegralHelpContext;
        block.LastEqnHndl = e;
        // Integrals met before this one have already been reset; the later ones keep their old
        // sums.
        return;
      }
      ResetIntegralRec(*rec);
    }
  }
}

}  // namespace kyv

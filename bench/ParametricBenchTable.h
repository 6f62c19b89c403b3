// ParametricBenchTable.h - a Parametric table of `columns` variables
// T_1 ... (units cycling through four, three decimals) and `rows` runs of
// values repeating every `cycle` rows, in a fresh program state.
#pragma once

#include <string>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "tables/TableTabs.h"

namespace kyv {

inline TableFormRec& MakeParametricBenchTable(int rows, int columns,
                                              int cycle, bool show_sum) {
  ResetGlobals();
  SetDefaultPreferences();
  Globals& g = G();
  g.FormatInfo.ShowSubscripts = true;
  if (show_sum) g.FormatInfo.ShowSum = true;
  static constexpr const char* kUnits[] = {"kg/m3", "kJ/kg-K", "m2/s", "kPa"};
  g.ParametricColumnVars.clear();
  for (int c = 1; c <= columns; ++c) {
    AddVariable("T_" + std::to_string(c));
    VariableRec& v = *g.MainBlock->Variable.back();
    v.Units = kUnits[c % 4];
    v.DisplayF = {DecStyle::FixedDecimal, 3};
    g.ParametricColumnVars.push_back(c);
  }
  g.TableNR[kParametricKind] = rows;
  g.TableNC[kParametricKind] = columns;
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  MultipleTableRec& table = *CurrentTableOf(form);
  for (auto& link : table.Links)
    for (int r = 0; r < rows; ++r)
      link->Data[static_cast<std::size_t>(r)] =
          1.2345L * static_cast<Real>(r % cycle + 1);
  return form;
}

}  // namespace kyv

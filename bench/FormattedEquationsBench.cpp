// FormattedEquationsBench.cpp - typesetting of compiled equations: 10,000
// generated equations with stacked fractions, powers, subscripted names,
// property, built-in and table calls laid out and drawn into one display
// list, as a paint of the whole formatted page does. Goal: under 0.5 s.
#include "typeset/FormattedDrawing.h"
#include "typeset/FormattedLayout.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FixedTypesetMetrics.h"
#include "app/ProgramInit.h"
#include "compiler/CompileDriver.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/CompilerQuirks.h"
#include "platform/SourceData.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kEquations = 10000;
constexpr int kNamePool = 500;

// "T_j_1 = (a_j + <i>)/(b_j - c_j)^2 + x_j^3/DELTAT_j" and kin, the names
// drawn from a pool of 500 per kind so that a block holds them all; one
// equation in five calls a property function and built-ins, one in five
// a table of the Lookup window.
std::string MakeText() {
  std::string text;
  for (int i = 0; i < kEquations; ++i) {
    KYV_GCC12_STRING_WARNINGS_OFF
    const std::string n = std::to_string(i % kNamePool);
    const std::string c = std::to_string(i + 1);
    KYV_GCC12_STRING_WARNINGS_ON
    switch (i % 5) {
      case 3:
        text += "w_" + n + " = Enthalpy(Water, T=T_" + n +
                "_1, P=100) + sin(a_" + n + ")^2*MIN(a_" + n + ", b_" + n +
                ", " + c + ")\n";
        break;
      case 4:
        text += "l_" + n + " = Lookup('Lookup 1', " + c + ", 'Flow')*IF(a_" +
                n + ", b_" + n + ", 1, 2, 3)\n";
        break;
      case 0:
        text += "T_" + n + "_1 = (a_" + n + " + " + c + ")/(b_" + n + " - c_" +
                n + ")^2 + x_" + n + "^3/DELTAT_" + n + "\n";
        break;
      case 1:
        text += "q_" + n + " = h_" + n + "*A_" + n + "*(T_" + n +
                "_1 - T_inf)/(" + c + " + R_" + n + "/k_" + n + ")\n";
        break;
      default:
        text +=
            "y_" + n + " = sqrt(u_" + n + "^2 + v_" + n + "^2)/" + c + ".5E7\n";
        break;
    }
  }
  return text;
}

// A Lookup table with the column the table calls read.
void LookupTable() {
  auto table = std::make_unique<MultipleTableRec>();
  table->Name = "Lookup 1";
  auto link = std::make_unique<TDataLink>();
  link->Column = 1;
  link->Title = "Flow";
  table->Links.push_back(std::move(link));
  G().TableLists[kLookupKind].push_back(std::move(table));
}

void CompileText() {
  ResetGlobals();
  // The substance table and the units the property calls need.
  G().ProgramFolder = SourceDataFolder();
  InitializeProgram();
  LookupTable();
  G().FormatInfo.ShowSubscripts = true;
  G().EquationsText.Text = MakeText();
  CompileEquations(false, false);
  G().CurrentBlock = G().MainBlock;
}

void BM_FormatEquations_TenThousand(benchmark::State& state) {
  CompileText();
  if (HasError() || !G().MainBlock) {
    state.SkipWithError("the equations did not compile");
    return;
  }
  const FixedTypesetMetrics metrics;
  std::vector<DisplayItem> items;
  std::size_t shown = 0;
  for (auto _ : state) {
    FormattedTypesetter ts(metrics);
    ts.SetupFonts(10, 7);
    items.clear();
    FormattedDrawing draw(metrics, items);
    int top = 0;
    shown = 0;
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn) {
      SItemChain c = ts.doFormatEqn(e, top, 0);
      if (!c) continue;
      ++shown;
      int parens = 0;
      draw.DrawFormattedEqn(c.get(), 10, nullptr, parens, 0);
      top = c->Box.Bottom + 8;
    }
    benchmark::DoNotOptimize(items.data());
  }
  if (HasError() || shown != static_cast<std::size_t>(kEquations))
    state.SkipWithError("not every equation was typeset");
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_FormatEquations_TenThousand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

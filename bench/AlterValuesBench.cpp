// AlterValuesBench.cpp - Alter Values over long columns: 1,000,000 runs of
// a Parametric table filled by rule (goal: under 50 ms, each run's results
// cleared and the sum made again), and a Lookup column of 10,000 rows
// computed from an equation of the other columns (goal: under 1 s).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "ParametricBenchTable.h"
#include "compiler/ColumnEquation.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "entry/EngineEntry.h"
#include "tables/TableTabs.h"
#include "tables/data/AlterValues.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kRuleRows = 1000000;
constexpr int kRuleColumns = 4;
constexpr int kEquationRows = 10000;
constexpr int kEquationColumns = 3;

void BM_FillColumnByRule_MillionRuns(benchmark::State& state) {
  TableFormRec& form = MakeParametricBenchTable(kRuleRows, kRuleColumns,
                                                /*cycle=*/7, /*show_sum=*/true);
  form.NExtraRows() = 1;
  TDataLink& link = *CurrentTableOf(form)->Links[0];
  const AlterRule rule{IncType::LastValue, AlterPattern::None, 10, 1.0L,
                       1000.0L};
  for (auto _ : state) {
    FillColumnByRule(form, link, rule, 1, kRuleRows);
    benchmark::DoNotOptimize(link.Data.data());
  }
}
BENCHMARK(BM_FillColumnByRule_MillionRuns)->Unit(benchmark::kMillisecond);

void BM_EvaluateColumnEquation_TenThousandRows(benchmark::State& state) {
  ResetGlobals();
  SetSeparatorCharacterSets('.');
  SetDefaultPreferences();
  Globals& g = G();
  g.DefaultVarInfo.fill(BuiltInDefaultVarInfo());
  g.EquationsText.Text = "X = 2";
  CompileAndSolve(false, true);
  g.TableNR[kLookupKind] = kEquationRows;
  g.TableNC[kLookupKind] = kEquationColumns;
  TableFormRec* form = CreateTableWindow(kLookupKind);
  if (!form || !g.MainBlock) {
    state.SkipWithError("no table");
    return;
  }
  MultipleTableRec& table = *CurrentTableOf(*form);
  for (int r = 0; r < kEquationRows; ++r) {
    table.Links[0]->Data[static_cast<std::size_t>(r)] = 0.5L * r;
    table.Links[1]->Data[static_cast<std::size_t>(r)] = 3.0L + r;
  }
  for (auto _ : state) {
    if (!EvaluateColumnEquation(*form, *table.Links[2], 1, kEquationRows,
                                "#1*#2 + X"))
      state.SkipWithError("refused");
    benchmark::DoNotOptimize(table.Links[2]->Data.data());
  }
}
BENCHMARK(BM_EvaluateColumnEquation_TenThousandRows)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

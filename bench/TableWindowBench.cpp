// TableWindowBench.cpp - switching the current table of a window between
// two Lookup tables of 100,000 rows x 20 columns: the tables stay where
// they are (no cell is copied), and a switch must take under 0.1 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kRows = 100000;
constexpr int kColumns = 20;

// Where the cells of every column of the kind lie.
std::vector<const Real*> CellAddresses() {
  std::vector<const Real*> at;
  for (const auto& table : G().TableLists[kLookupKind])
    for (const auto& link : table->Links) at.push_back(link->Data.data());
  return at;
}

void BM_SwitchTableTab_TwoLargeTables(benchmark::State& state) {
  ResetGlobals();
  Globals& g = G();
  g.TableNR[kLookupKind] = kRows;
  g.TableNC[kLookupKind] = kColumns;
  TableFormRec& form = *CreateTableWindow(kLookupKind);
  (void)MultipleTableSetup(form);
  const std::vector<const Real*> before = CellAddresses();
  std::int32_t tab = 0;
  for (auto _ : state) {
    SwitchTableTab(form, tab);
    tab = 1 - tab;
    benchmark::DoNotOptimize(form.MultipleTableID());
  }
  if (CellAddresses() != before) state.SkipWithError("cells were copied");
}
BENCHMARK(BM_SwitchTableTab_TwoLargeTables)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kyv

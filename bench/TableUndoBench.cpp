// TableUndoBench.cpp - one row inserted at the top of a Lookup table of
// 100,000 rows and 50 columns, with the undo copy the window's command
// takes and without it (the directive's step): each must stay a single
// pass over the cells, under 20 ms.
#include <benchmark/benchmark.h>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableTabs.h"
#include "tables/data/TableUndo.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int32_t kRows = 100000;
constexpr std::int32_t kColumns = 50;

TableFormRec* MakeLookup() {
  ResetGlobals();
  RegisterTableFileWindowActions();
  Globals& g = G();
  g.TableNR[kLookupKind] = kRows;
  g.TableNC[kLookupKind] = kColumns;
  return CreateTableWindow(kLookupKind);
}

void BM_InsertDeleteTableRows_TopOfLargeLookup(benchmark::State& state) {
  if (!MakeLookup()) state.SkipWithError("no table");
  for (auto _ : state) {
    if (!InsertDeleteTableRows(kLookupKind, 1, 0)) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_InsertDeleteTableRows_TopOfLargeLookup)
    ->Unit(benchmark::kMillisecond);

void BM_InsertDeleteRows_TopOfLargeLookupWithUndo(benchmark::State& state) {
  TableFormRec* form = MakeLookup();
  if (!form) state.SkipWithError("no table");
  for (auto _ : state) {
    if (!InsertDeleteRows(*form, 0, 1)) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_InsertDeleteRows_TopOfLargeLookupWithUndo)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

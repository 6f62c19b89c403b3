// TableTextBench.cpp - a 100,000 x 10 CSV read into a Lookup table (goal:
// 1,000,000 cells/s or more) and 100,000 rows of 10 columns sorted by one
// column with the others following (goal: under 100 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableTabs.h"
#include "tables/data/LookupTableFile.h"
#include "tables/data/TableSort.h"
#include "tables/data/TableText.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Times reading CSV text into a new Lookup table and sorting a table's rows, each at 10,000 and
// 100,000 rows. The reader gets text built in memory before the loop, while the sort gets new
// random cells in every round. Both draw from a generator with the same fixed seed, so repeated
// runs work on the same numbers.
constexpr int kRows = 100000;
constexpr int kColumns = 10;
constexpr std::uint32_t kSeed = 20261217;

std::string CsvText(int rows) {
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> value(-1000.0, 1000.0);
  std::string text;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (c > 0) text += ',';
      // to_string writes six decimals, as in -12.500000, which sets the length of the text to be
      // parsed.
      text += std::to_string(value(random));
    }
    text += '\n';
  }
  return text;
}

void BM_ReadTable_Csv(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string text = CsvText(rows);
  ResetGlobals();
  RegisterTableFileWindowActions();
  for (auto _ : state) {
    // Dropping the old table and adding an empty one are timed together with the reading, so the
    // cells/s figure includes them.
    G().TableLists[kLookupKind].clear();
    MultipleTableRec* table = AddLookupTable(rows, kColumns);
    ReadTableState read;
    ReadTable(text, "bench.csv", false, *table, read);
    // The last cell of the last column is used, so the result of the reading counts as needed.
    benchmark::DoNotOptimize(table->Links.back()->Data[rows - 1]);
  }
  state.counters["cells/s"] = benchmark::Counter(
      static_cast<double>(rows) * kColumns *
          static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadTable_Csv)->Arg(kRows / 10)->Arg(kRows)
    ->Unit(benchmark::kMillisecond);

void BM_SortTableRows_AllColumns(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  ResetGlobals();
  RegisterTableFileWindowActions();
  G().TableNR[kLookupKind] = rows;
  G().TableNC[kLookupKind] = kColumns;
  MultipleTableRec& t = *CurrentTableOf(*CreateTableWindow(kLookupKind));
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> value(-1000.0, 1000.0);
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& link : t.Links) {
      // Refilled before each sort, outside the timing; otherwise every round after the first would
      // sort rows already in order.
      for (int r = 0; r < rows; ++r) link->Data[r] = value(random);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(SortTableRows(t, {1, 1, rows, false, true}));
  }
}
BENCHMARK(BM_SortTableRows_AllColumns)->Arg(kRows / 10)->Arg(kRows)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

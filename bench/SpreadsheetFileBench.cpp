// SpreadsheetFileBench.cpp - a 100,000 x 10 Lookup table saved as CSV and
// as .XLSX, and the .XLSX opened again as a Lookup table (goal: 500,000
// cells/s or more each).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/LookupTableFile.h"

namespace fs = std::filesystem;

namespace kyv {
namespace KYV_BENCH_UID {

// Times saving one Lookup table in two formats and opening the .XLSX again, with the result given
// in cells per second. Save and BM_OpenLookup_Xlsx prepare in the same order: a temporary folder,
// a freshly filled table, then the working folder pointed at the temporary one. FillLookupTable
// has to come before that last step, because it resets the globals that hold the working folder.
constexpr int kRows = 100000;
constexpr int kColumns = 10;
constexpr std::uint32_t kSeed = 20261217;

// A folder of its own for the files, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kyv-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in the string's own buffer, so pattern holds the real
    // folder name afterwards. On failure path_ stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code ec;
    // With the error_code overload a failed removal is reported in ec instead of being thrown out
    // of the destructor.
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void FillLookupTable(int rows) {
  ResetGlobals();
  RegisterTableFileWindowActions();
  // Seeded anew on each call, so the CSV and .XLSX benchmarks save the same numbers.
  std::mt19937 random(kSeed);
  std::uniform_real_distribution<double> value(-1000.0, 1000.0);
  MultipleTableRec* table = AddLookupTable(rows, kColumns);
  for (auto& link : table->Links) {
    link->LForm = DecForm{DecStyle::FixedDecimal, 4};
    for (int r = 0; r < rows; ++r) {
      link->Data[static_cast<std::size_t>(r)] = value(random);
    }
  }
}

void CountCells(benchmark::State& state, int rows) {
  // kIsRate divides the total by the elapsed time; at 100,000 rows each iteration adds 1,000,000
  // cells. The product is formed in double, so it cannot overflow an int.
  state.counters["cells/s"] = benchmark::Counter(
      static_cast<double>(rows) * kColumns *
          static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void Save(benchmark::State& state, const char* file) {
  const int rows = static_cast<int>(state.range(0));
  const BenchFolder folder;
  FillLookupTable(rows);
  G().WorkingFolder = folder.path();
  SaveTableOptions options;
  options.file_name = file;
  for (auto _ : state) {
    SaveTableFile(options);
    if (HasError()) state.SkipWithError("not saved");
  }
  CountCells(state, rows);
}

void BM_SaveTable_Csv(benchmark::State& state) { Save(state, "bench.csv"); }
BENCHMARK(BM_SaveTable_Csv)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_SaveTable_Xlsx(benchmark::State& state) { Save(state, "bench.xlsx"); }
BENCHMARK(BM_SaveTable_Xlsx)->Arg(kRows)->Unit(benchmark::kMillisecond);

void BM_OpenLookup_Xlsx(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const BenchFolder folder;
  FillLookupTable(rows);
  G().WorkingFolder = folder.path();
  SaveTableOptions options;
  options.file_name = "bench.xlsx";
  SaveTableFile(options);
  for (auto _ : state) {
    // Dropping the table of the round before (at first, the one just saved) is inside the timing
    // and counts in the figure.
    G().TableLists[kLookupKind].clear();
    FreeTableForm(kLookupKind);
    if (OpenLookupFile("bench.xlsx", "", false) != 0) {
      state.SkipWithError("not read");
    }
  }
  CountCells(state, rows);
}
BENCHMARK(BM_OpenLookup_Xlsx)->Arg(kRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

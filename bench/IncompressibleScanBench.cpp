// IncompressibleScanBench.cpp - the incompressible catalogue's search for
// one property over 200 listed tables (four properties of 50 rows each,
// in a main folder and four category folders): the first search reads
// every table, a repeated one finds them unchanged.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../tests/support/LktFixture.h"
#include "../tests/support/TempDir.h"
#include "core/model/Globals.h"
#include "core/settings/IncompressibleFolders.h"
#include "library/IncompressibleCatalogue.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {

static constexpr int kTables = 200;
static constexpr int kRows = 50;

static void WriteTables(const std::filesystem::path& program) {
  const std::filesystem::path main =
      program / "USERLIB" / "KYV_SYSTEM" / "INCOMPRESSIBLE";
  const char* folders[] = {"", "METALS", "LIQUIDS", "POLYMERS", "CERAMICS"};
  for (int t = 0; t < kTables; ++t) {
    std::vector<LktColumn> columns{
        {"T", {}}, {"rho", {}}, {"c", {}}, {"k", {}}, {"CONSTANTS", {}}};
    for (int r = 0; r < kRows; ++r) {
      columns[0].cells.push_back(250 + 5 * r);
      columns[1].cells.push_back(1000 - r);
      columns[2].cells.push_back(4 + 0.01L * r);
      columns[3].cells.push_back(0.6L);
      columns[4].cells.push_back(r < 12 ? 18 + r : kNoValue);
    }
    WriteLktFile(main / folders[t % 5] / ("Substance" + std::to_string(t) +
                                          ".LKT"),
                 columns);
  }
}

static IncompressiblePropertyRec Conductivity() {
  for (const IncompressiblePropertyRec& r :
       IncompressiblePropertyList(G().UnitInfo))
    if (r.Name == "Conductivity") return r;
  return {};
}

// Argument 0: a fresh scan each time (every table read); 1: the same scan
// again (every table unchanged).
static void BM_IncompressibleScan_200Tables(benchmark::State& state) {
  TempDir dir;
  ResetGlobals();
  RegisterLookupFileReader();
  G().ProgramFolder = dir.path();
  G().ConfigFolder = dir.path() / "config";
  WriteTables(dir.path());
  ListIncompressibleSubstances();
  const IncompressiblePropertyRec k = Conductivity();
  IncompressibleTableScan kept;
  kept.SubstancesWithProperty(IncompressibleSubstances(), 0, k);
  std::size_t found = 0;
  for (auto _ : state) {
    IncompressibleTableScan fresh;
    IncompressibleTableScan& scan = state.range(0) == 0 ? fresh : kept;
    found = scan.SubstancesWithProperty(IncompressibleSubstances(), 0, k)
                .size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["tables"] =
      static_cast<double>(IncompressibleSubstances().files.size());
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_IncompressibleScan_200Tables)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace kyv

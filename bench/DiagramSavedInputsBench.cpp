// DiagramSavedInputsBench.cpp - the saved-inputs file of the Diagram
// window's save and load buttons, written and read back for N main-block
// variables: under 50 ms at 12,000.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/document/VarInfoFile.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramSavedInputs.h"

namespace kyv {
namespace KYV_BENCH_UID {

void BuildVariables(int n) {
  ResetGlobals();
  BlockRec& main = *G().MainBlock;
  main.AlphaVar.assign(1, 0);
  for (int i = 0; i < n; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 'x');
    AddVariable(main, name);
    VariableAt(main, main.NVars)->Guess = static_cast<Real>(i) / 7;
    main.AlphaVar.push_back(main.NVars);
  }
  main.NAlphaVar = main.NVars;
}

void BM_SavedInputsWriteAndRead(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BuildVariables(n);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "kyv-bench-saved-inputs.VAR";
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteSavedInputs(file));
    ReadVarInfoFile(file, /*IncludeUnused=*/true);
  }
  std::filesystem::remove(file);
  state.SetComplexityN(n);
}
BENCHMARK(BM_SavedInputsWriteAndRead)
    ->Arg(3000)
    ->Arg(12000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

// DiagramInputsBench.cpp - the statements a compile pass takes from a
// Diagram window of N input fields and N/10 check boxes of 10 statements
// each: under 5 ms at 2,000 inputs, and linear (repeated statements are
// found through a hash set).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/document/VariableTable.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramInputs.h"

namespace kyv {
namespace KYV_BENCH_UID {

void BuildInputs(int n) {
  ResetGlobals();
  G().DiagramWindowShown = true;
  DiagramFormRec& form = DiagramFormState();
  BlockRec& main = *G().MainBlock;
  for (int i = 0; i < n; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 'x');
    AddVariable(main, name);
    VariableAt(main, main.NVars)->Guess = static_cast<Real>(i) / 7;
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::inputvar;
    t->VarNo = main.NVars;
    form.TextList.push_back(std::move(t));
  }
  for (int i = 0; i < n / 10; ++i) {
    auto c = std::make_unique<TmyCheckBox>();
    for (int k = 0; k < 10; ++k) {
      std::string line = std::to_string(i);
      line.insert(0, 1, 'c');
      line += '_';
      line += std::to_string(k);
      line += " = 1";
      c->DowhenNotChecked.push_back(std::move(line));
    }
    form.CheckButtonList.push_back(std::move(c));
  }
}

void BM_GatherDiagramInputs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BuildInputs(n);
  const RunScope run(RunPolicy::MenuCommand, nullptr, /*diagram_inputs=*/true);
  for (auto _ : state) {
    auto list = GatherDiagramInputs();
    benchmark::DoNotOptimize(list.data());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GatherDiagramInputs)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

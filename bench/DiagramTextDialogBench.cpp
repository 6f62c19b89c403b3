// DiagramTextDialogBench.cpp - the text item dialog's variable list filled
// from a main block of 12,000 variables (every tenth an array element, 200
// of them set by drop-downs), arrays hidden: under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramHitTest.h"
#include "diagram/DiagramTextDialog.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kVariables = 12000;
constexpr int kDropDowns = 200;

void BuildVariables(int n) {
  ResetGlobals();
  BlockRec& main = *G().MainBlock;
  main.AlphaVar.assign(1, 0);
  for (int i = 0; i < n; ++i) {
    std::string name = std::to_string(i);
    name.insert(0, i % 10 == 0 ? "a[" : "v");
    if (i % 10 == 0) name += ']';
    AddVariable(main, name);
    main.AlphaVar.push_back(main.NVars);
  }
  main.NAlphaVar = n;
  for (int i = 0; i < kDropDowns; ++i) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = DiagTextType::inputvar;
    t->VarNo = 1 + i * 10;  // an array element
    t->DropDown.emplace();
    DiagramFormState().TextList.push_back(std::move(t));
  }
}

void BM_FillList(benchmark::State& state) {
  BuildVariables(static_cast<int>(state.range(0)));
  DiagramSelection selection;
  DiagTextDlgModel dialog(nullptr, 0, selection);
  dialog.Fields().HideArrays = true;
  dialog.SetKind(DiagTextType::inputvar);
  for (auto _ : state) {
    dialog.FillList();
    benchmark::DoNotOptimize(dialog.List().data());
  }
  state.counters["entries"] = static_cast<double>(dialog.List().size());
}
BENCHMARK(BM_FillList)->Arg(kVariables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

// DiagramFindBench.cpp - Find of one variable over a Diagram window of
// 5,000 text items and 500 check boxes of 20 statements each (under 5 ms),
// and Space Equally of 2,000 selected items (under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramArrange.h"
#include "diagram/DiagramFind.h"
#include "diagram/DiagramForm.h"
#include "plots/edit/AlignRects.h"

namespace kyv {
namespace KYV_BENCH_UID {

// "V<n>" and the statements, printed whole (GCC 12 warns on short
// concatenations at -O3).
std::string VarName(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "V%d", n);
  return buf;
}
std::string Statement(int n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "V%d = V%d * 2.5 + 1", n, n + 1);
  return buf;
}

void BM_FindDiagramVariable(benchmark::State& state) {
  ResetGlobals();
  BlockRec& main = *G().MainBlock;
  for (int v = 0; v < 200; ++v) AddVariable(main, VarName(v));
  AddVariable(main, "T_FOUND");
  const std::int32_t t = main.NVars;
  DiagramFormRec& form = DiagramFormState();
  for (int i = 0; i < 5000; ++i) {
    auto x = std::make_unique<DiagramTextRec>();
    x->TextType = i % 2 == 0 ? DiagTextType::outputvar : DiagTextType::justtext;
    x->VarNo = 1 + i % 200;
    if (i % 50 == 0) x->HideVarNo = t;
    if (i % 10 == 1) {
      x->DropDown.emplace();
      x->DropDown->Items = {"first//V1 = 1", "second//V2 = 2", "third//T_FOUND=3"};
    }
    form.TextList.push_back(std::move(x));
  }
  for (int c = 0; c < 500; ++c) {
    auto box = std::make_unique<TmyCheckBox>();
    for (int s = 0; s < 20; ++s)
      box->DoWhenChecked.push_back(Statement(s));
    form.CheckButtonList.push_back(std::move(box));
  }
  for (auto _ : state) {
    const FindShown shown = FindDiagramVariable("t_found");
    benchmark::DoNotOptimize(shown);
  }
  state.counters["found"] = static_cast<double>(FindListCount(form));
}
BENCHMARK(BM_FindDiagramVariable)->Unit(benchmark::kMillisecond);

void BM_SpaceEqually(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<SmallRect> rects(n);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<AlignTarget> items(n);
    for (std::size_t k = 0; k < n; ++k) {
      // Lefts in a scrambled order, so the spacing has to sort them.
      const auto left = static_cast<std::int16_t>((k * 7919) % 20000);
      rects[k] = {left, 0, static_cast<std::int16_t>(left + 20), 10};
      items[k].rect = &rects[k];
    }
    state.ResumeTiming();
    AlignRects(items, std::nullopt, kAlignSpaceEqually, kAlignNoChange);
    benchmark::DoNotOptimize(rects.data());
  }
}
BENCHMARK(BM_SpaceEqually)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

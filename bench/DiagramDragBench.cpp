// DiagramDragBench.cpp - one drag step of a Diagram window's selection of
// 1,000 drawing objects and 1,000 text items: under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/model/Globals.h"
#include "diagram/DiagramDrag.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_BENCH_UID {

void BM_DragSelection(benchmark::State& state) {
  ResetGlobals();
  DiagramFormRec& form = DiagramFormState();
  for (int i = 0; i < 1000; ++i) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    o->theRect = {static_cast<std::int16_t>(i % 500), 10,
                  static_cast<std::int16_t>(i % 500 + 20), 30};
    o->Selected = true;
    form.ObjectList.Objects.push_back(std::move(o));
    auto t = std::make_unique<DiagramTextRec>();
    t->theRect = {static_cast<std::int16_t>(i % 500), 40,
                  static_cast<std::int16_t>(i % 500 + 30), 56};
    t->Selected = true;
    form.TextList.push_back(std::move(t));
  }
  DiagramSelection sel;
  sel.FirstSelected = 0;
  sel.FirstSelectedType = PSelectType::PObject;
  int step = 1;
  for (auto _ : state) {
    DragSelection(sel, {{0, 0}, {step, -step}});
    step = -step;  // back and forth: the items stay on the page
  }
}
BENCHMARK(BM_DragSelection)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kyv

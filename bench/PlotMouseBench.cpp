// PlotMouseBench.cpp - one move step of a drag of many selected items:
// 1,000 boxes and 1,000 texts selected, each step offsets them all.
// Goal: under 1 ms for 2,000 items.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "plots/edit/PlotMouse.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int32_t kItems = 2000;  // half boxes, half texts

void BM_PlotMouse_DragStep(benchmark::State& state) {
  ResetGlobals(std::make_unique<ScriptedServices>());
  const auto n = static_cast<std::int32_t>(state.range(0));
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  plot.PlotWInfo.PlotClipRect = {100, 50, 900, 650};
  plot.PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  for (std::int32_t i = 0; i < n / 2; ++i) {
    const auto x = static_cast<std::int16_t>(200 + i % 400);
    const auto y = static_cast<std::int16_t>(100 + i % 300);
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    o->theRect = {x, y, static_cast<std::int16_t>(x + 20),
                  static_cast<std::int16_t>(y + 10)};
    o->Selected = true;
    plot.PlotObjectList.push_back(std::move(o));
    auto t = std::make_unique<PlotTextRec>();
    t->theText = "label";
    t->theRect = {x, y, static_cast<std::int16_t>(x + 40),
                  static_cast<std::int16_t>(y + 12)};
    t->Selected = true;
    plot.PlotTextList.push_back(std::move(t));
  }
  PlotFormRec& form = PlotFormState();
  form.TabIndex = 0;
  PlotTabControlChange(form);
  PlotMouse mouse(form);
  mouse.Facts.ToolBarVisible = true;
  mouse.Facts.ToolBar = {2000, 2000, 2040, 2100};
  // Grab the first text: every selected item follows.
  PlotMouseEvent e;
  e.At = {205, 105};
  mouse.Press(e);
  std::int32_t step = 1;
  for (auto _ : state) {
    step = -step;  // back and forth, never against the window's edge
    e.At.X += step;
    benchmark::DoNotOptimize(mouse.Move(e));
  }
  mouse.Release(e);
}
BENCHMARK(BM_PlotMouse_DragStep)->Arg(kItems)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kyv

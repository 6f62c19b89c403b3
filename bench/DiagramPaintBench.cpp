// DiagramPaintBench.cpp - one painting walk of a Diagram window over 4,000
// items (objects, texts, buttons, check boxes and radio groups in turn)
// with empty painters, in run mode so every item meets its bindings: it
// must stay under 1 ms.
#include <benchmark/benchmark.h>

#include "SteadyPlotMetrics.h"

#include <memory>

#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramPaint.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kItems = 4000;

void BuildDiagram(int n) {
  ResetGlobals();
  DiagramFormRec& form = DiagramFormState();
  form.Main.ToolBar.Visible = false;
  for (int i = 0; i < n; ++i) {
    switch (i % 5) {
      case 0:
        form.ObjectList.Objects.push_back(std::make_unique<DiagramObjectRec>());
        form.ObjectList.Objects.back()->HideVarNo = i;
        break;
      case 1:
        form.TextList.push_back(std::make_unique<DiagramTextRec>());
        form.TextList.back()->HideVarNo = i;
        break;
      case 2:
        form.ButtonList.push_back(std::make_unique<TPlotButton>());
        form.ButtonList.back()->VarNo[1] = i;
        break;
      case 3:
        form.CheckButtonList.push_back(std::make_unique<TmyCheckBox>());
        break;
      default:
        form.RadioGroupList.push_back(std::make_unique<TmyRadioGroup>());
        break;
    }
  }
}

void BM_FormPaint_EmptyPainters(benchmark::State& state) {
  BuildDiagram(static_cast<int>(state.range(0)));
  const HalfSizeTextMetrics metrics;
  DiagramPaintRequest request;
  request.client_width = 800;
  request.client_height = 600;
  for (auto _ : state) {
    PlotCanvas canvas(metrics);
    FormPaint(canvas, request);
    benchmark::DoNotOptimize(canvas.Items().data());
  }
}
BENCHMARK(BM_FormPaint_EmptyPainters)
    ->Arg(kItems)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kyv

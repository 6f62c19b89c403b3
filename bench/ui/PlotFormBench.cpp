// PlotFormBench.cpp - the Plot window switching among 50 plots of five
// lines of 1,000 points each, every switch storing the plot left, loading
// the next and painting it offscreen. Goal: 20 ms per switch.
#include <QMdiArea>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "ProblemFamilies.h"
#include "platform/ConsoleServices.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kPlots = 50;
constexpr int kLines = 5;
constexpr int kPoints = 1000;

// Line k of plot n gets the phase n + k, so neighbouring plots draw different curves.
void AddPlot(int n) {
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  plot.PlotWInfo.ShowToolBar = false;
  for (int k = 0; k < kLines; ++k) {
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = k + 1;
    line->XScale = 1;
    line->YScale = 1;
    line->MinV = {0, 0, -1};
    // Index 1 is x and 2 is y, as in XYData; the limits hold the whole wave, whose damping factor
    // never exceeds 1.
    line->MaxV = {0, 1, 1};
    line->Style = {0, 1, 1};
    line->PlotDigits = {0, 1, 1};
    line->LineNo = 1;
    line->ColorNo = k + 1;
    line->SymbolNo = k + 1;
    line->SymbolSize = 6;
    line->SymbolShowEvery = 1;
    line->NPts = kPoints;
    for (int i = 0; i < kPoints; ++i) {
      // Dividing by kPoints - 1 makes the last point land on the x limit: i = 999 gives 999 / 999
      // = 1.
      const Real t = static_cast<Real>(i) / (kPoints - 1);
      line->XYData[1].push_back(t);
      line->XYData[2].push_back(std::sin(20.0L * t + n + k) *
                                std::exp(-2.0L * t));
    }
    plot.PlotInfoList.push_back(std::move(line));
  }
}

void BM_PlotForm_SwitchAmong50Plots(benchmark::State& state) {
  StartProgram("x = 1\n", std::make_unique<ConsoleServices>());
  for (int n = 0; n < kPlots; ++n) AddPlot(n);
  QMdiArea area;
  area.resize(1000, 800);
  auto* form = new TPlotForm(&area, PlotFormState());  // owned by the area
  area.show();
  form->Show();
  // Found by object name, so the form must keep a child widget called PlotView.
  QWidget* view = form->findChild<QWidget*>(QStringLiteral("PlotView"));
  int tab = 0;
  for (auto _ : state) {
    // Steps 1, 2, ... 49, 0, so each pass selects another tab than the pass before.
    tab = (tab + 1) % kPlots;
    form->SelectTab(tab);
    // grab() renders the widget at once, which puts the painting inside the timed pass; no event
    // loop runs here to deliver a queued paint.
    benchmark::DoNotOptimize(view->grab());
  }
  state.counters["painted plot"] = form->LastPaintedPlot();
}
BENCHMARK(BM_PlotForm_SwitchAmong50Plots)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

// CommandRoutingBench.cpp - one idle pass of the main window without its
// widgets: the command snapshot taken from 12 document windows that hold
// 100 tabs between them (parametric, lookup, solution and plot tabs, and
// diagram hot areas), then the tool-bar, Edit and Windows menu states.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/CommandSnapshot.h"
#include "app/EditSearchMenus.h"
#include "app/IdleUpdates.h"
#include "app/WindowsMenu.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kWindows = 12;
constexpr int kTabs = 100;

// What one window reports: its kind and its tab captions.
struct WindowFacts {
  int kind = kWinNone;
  std::vector<std::string> tabs;
};

std::vector<WindowFacts> MakeWindows() {
  const int kinds[kWindows] = {
      kWinEquations, kWinSolution, kWinResiduals, kWinParametric,
      kWinFormatted, kWinLookup,   kWinDiagram,   kWinArrays,
      kWinPlot,      kWinIntegral, kWinReport,    kWinCompFlow};
  std::vector<WindowFacts> windows(kWindows);
  for (int i = 0; i < kWindows; ++i) windows[i].kind = kinds[i];
  // The tabs go to the windows that have them, 20 each.
  const int tabbed[] = {kWinSolution, kWinParametric, kWinLookup, kWinPlot,
                        kWinDiagram};
  for (int t = 0; t < kTabs; ++t) {
    const int kind = tabbed[t % 5];
    for (WindowFacts& w : windows)
      if (w.kind == kind) w.tabs.push_back("Tab " + std::to_string(t));
  }
  return windows;
}

void Fill(const WindowFacts& w, bool front, CommandSnapshot& s) {
  s.Available.set(static_cast<std::size_t>(w.kind));
  switch (w.kind) {
    case kWinSolution:
      s.SolutionExists = true;
      s.SolutionTabs = w.tabs;
      break;
    case kWinParametric:
      s.Tables[kTableParametric] = {true, w.tabs};
      break;
    case kWinLookup:
      s.Tables[kTableLookup] = {true, w.tabs};
      break;
    case kWinPlot:
      s.PlotTabs = w.tabs;
      break;
    case kWinDiagram:
      for (std::size_t i = 0; i < w.tabs.size(); ++i)
        s.HotAreas.push_back({w.tabs[i], static_cast<std::int32_t>(i + 1),
                              static_cast<std::int32_t>(i / 4), w.tabs[i]});
      break;
    default:
      break;
  }
  if (front) s.SelLength = 4;
}

void BM_IdlePass_TwelveWindowsHundredTabs(benchmark::State& state) {
  ResetGlobals();
  G().CalcDone = true;
  const std::vector<WindowFacts> windows = MakeWindows();
  for (auto _ : state) {
    CommandSnapshot s;
    FillProgramState(s);
    s.FrontKind = kWinEquations;
    for (const WindowFacts& w : windows) Fill(w, w.kind == s.FrontKind, s);
    IdleState idle = IdleStates(s);
    EditMenuState edit = EditMenuStates(s);
    WindowsMenuState menu = WindowsMenuStates(s);
    benchmark::DoNotOptimize(idle);
    benchmark::DoNotOptimize(edit);
    benchmark::DoNotOptimize(menu);
  }
}
BENCHMARK(BM_IdlePass_TwelveWindowsHundredTabs);

}  // namespace
}  // namespace kyv

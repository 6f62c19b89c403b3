// MacroWindowBench.cpp - the Macro window recording 10,000 lines, every
// fourth with a comment, shown offscreen: the lines reach the editor at
// the next event-loop turn, in one edit. Goal: under 1 s.
#include "core/model/Globals.h"
#include "macros/ui/TMacroWindow.h"

#include <QApplication>
#include <QMdiArea>

#include <benchmark/benchmark.h>

#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

void BM_MacroWindowRecords(benchmark::State& state) {
  ResetGlobals();
  QMdiArea area;
  area.resize(1000, 600);
  area.show();
  for (auto _ : state) {
    state.PauseTiming();
    auto* window = new TMacroWindow(&area, nullptr);
    window->Show();
    window->Model().StartRecording();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    for (int i = 0; i < state.range(0); ++i) {
      // Appended piece by piece: GCC 12 warns falsely on "X" + to_string(i).
      std::string line(1, 'X');
      line += std::to_string(i);
      line += " = ";
      line += std::to_string(i);
      if (i % 4 == 0) line += "  // step";
      G().MacroMemoAdd(line);
    }
    QCoreApplication::processEvents();
    state.PauseTiming();
    delete window;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MacroWindowRecords)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

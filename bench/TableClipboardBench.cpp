// TableClipboardBench.cpp - a paste of 100,000 tab-separated lines of 10
// numbers into a Lookup table of 10 rows, the rows added without asking
// (a macro's PASTE /A): the text read once, the rows added in one step,
// so twice the lines take about twice the time (goal: under 0.5 s at
// 100,000).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Services.h"
#include "tables/TableClipboard.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int32_t kColumns = 10;
constexpr std::int32_t kStartRows = 10;
constexpr std::int64_t kFewLines = 50000;
constexpr std::int64_t kManyLines = 100000;

// Line r: r.5, r.5 + 1, ... in plain decimal text.
std::string PastedText(std::int64_t lines) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * kColumns * 10);
  for (std::int64_t r = 0; r < lines; ++r) {
    if (r > 0) text += "\r\n";
    for (std::int32_t c = 0; c < kColumns; ++c) {
      if (c > 0) text += '\t';
      text += std::to_string(r + c) + ".5";
    }
  }
  return text;
}

void BM_Paste_LinesIntoSmallLookup(benchmark::State& state) {
  const std::string text = PastedText(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ResetGlobals();
    Globals& g = G();
    g.TableNR[kLookupKind] = kStartRows;
    g.TableNC[kLookupKind] = kColumns;
    TableFormRec* form = CreateTableWindow(kLookupKind);
    if (!form) state.SkipWithError("no table");
    g.services->SetClipboardText(text);
    g.MacroRunning = MacroRunKind::InWindow;
    form->Selection = TRect{1, 1, 1, 1};
    state.ResumeTiming();
    Paste(*form, PasteOptions{0, /*MacroAddRows=*/true});
    if (g.TableNR[kLookupKind] != state.range(0))
      state.SkipWithError("rows not added");
  }
}
BENCHMARK(BM_Paste_LinesIntoSmallLookup)
    ->Arg(kFewLines)
    ->Arg(kManyLines)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

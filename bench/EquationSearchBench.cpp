// EquationSearchBench.cpp - Replace All in the Equations text: 10,000
// occurrences in a 1 MB text whose comments are coloured.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/EquationsText.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "editor/EquationEditor.h"
#include "editor/EquationSearch.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::size_t kTextBytes = 1 << 20;
constexpr int kOccurrences = 10000;

// Lines "v_n = n {note n}"; every line up to kOccurrences also holds the
// word "pump", and every comment is coloured.
void FillText(EquationEditorModel& model) {
  SetBuiltInFormatInfo(G().FormatInfo);
  std::string text;
  text.reserve(kTextBytes);
  std::vector<std::pair<std::int32_t, std::int32_t>> comments;
  for (int n = 0; text.size() < kTextBytes - 64; ++n) {
    text += "v_" + std::to_string(n) + " = " + std::to_string(n);
    if (n < kOccurrences) text += " + pump";
    text += " ";
    const auto open = static_cast<std::int32_t>(text.size());
    text += "{note " + std::to_string(n) + "}";
    comments.emplace_back(open, static_cast<std::int32_t>(text.size()) - 1);
    text += "\n";
  }
  model.SetText(std::move(text));
  for (const auto& [open, close] : comments)
    model.SetComment(open + 2, close + 1, kColourComment);
}

void BM_ReplaceInEditor_ReplaceAll(benchmark::State& state) {
  EquationsTextRec rec;
  EquationEditorModel model(rec);
  FillText(model);
  const EquationsTextRec original = rec;
  const std::vector<FormatRun> runs = model.Runs();
  std::int32_t replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model.SetText(original.Text);
    for (const FormatRun& r : runs)
      model.SetComment(r.Start + 2, r.Stop, kColourComment);
    state.ResumeTiming();
    replaced = ReplaceInEditor(model, 0, 0, "pump", "fan_speed", 0,
                               /*do_all=*/true)
                   .Replaced;
    benchmark::DoNotOptimize(replaced);
  }
  state.counters["replaced"] = replaced;
  state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(BM_ReplaceInEditor_ReplaceAll)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

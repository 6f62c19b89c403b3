// EquationEditorBench.cpp - the equation editor's model on a text at the
// editor's limit: one key typed at the start of 1.5 M characters carrying
// 20,000 comment runs, and an undo snapshot taken and restored.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/model/EquationsText.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "editor/EquationEditor.h"
#include "editor/UndoRing.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr std::int32_t kTextChars = 1500000;
constexpr std::int32_t kRuns = 20000;

// Lines "x_n = n {comment n}" up to the size, every one of the first
// kRuns comments coloured as the compiler would.
void FillText(EquationEditorModel& model) {
  SetBuiltInFormatInfo(G().FormatInfo);  // comments blue, as shipped
  std::string text;
  text.reserve(kTextChars);
  std::vector<std::pair<std::int32_t, std::int32_t>> comments;
  for (int n = 0; static_cast<std::int32_t>(text.size()) < kTextChars; ++n) {
    const std::string head =
        "x_" + std::to_string(n) + " = " + std::to_string(n) + " ";
    text += head;
    const auto open = static_cast<std::int32_t>(text.size());
    text += "{comment " + std::to_string(n) + "}";
    if (static_cast<std::int32_t>(comments.size()) < kRuns)
      comments.emplace_back(open, static_cast<std::int32_t>(text.size()) - 1);
    text += "\n";
  }
  text.resize(kTextChars);
  model.SetText(std::move(text));
  for (const auto& [open, close] : comments)
    model.SetComment(open + 2, close + 1, kColourComment);
}

void BM_EditorEdit_KeyAtStart(benchmark::State& state) {
  EquationsTextRec rec;
  EquationEditorModel model(rec);
  FillText(model);
  for (auto _ : state) {
    // One key typed and taken back keeps the text's size steady.
    bool ok = model.Edit(0, 0, "a");
    ok = model.Edit(0, 1, "") && ok;
    benchmark::DoNotOptimize(ok);
  }
  state.counters["runs"] = static_cast<double>(model.Runs().size());
}
BENCHMARK(BM_EditorEdit_KeyAtStart)->Unit(benchmark::kMicrosecond);

void BM_UndoRing_Snapshot(benchmark::State& state) {
  EquationsTextRec rec;
  EquationEditorModel model(rec);
  FillText(model);
  UndoRing ring;
  for (auto _ : state) {
    ring.SaveUndoSnapshot(model);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UndoRing_Snapshot)->Unit(benchmark::kMillisecond);

void BM_UndoRing_Restore(benchmark::State& state) {
  EquationsTextRec rec;
  EquationEditorModel model(rec);
  FillText(model);
  UndoRing ring;
  for (int i = 0; i < kUndoRingSlots; ++i) ring.SaveUndoSnapshot(model);
  for (auto _ : state) {
    // An undo step and the redo step back: two restores, the first of
    // which also saves the present.
    bool ok = ring.RestoreUndoSnapshot(model, /*undo=*/true);
    ok = ring.RestoreUndoSnapshot(model, /*undo=*/false) && ok;
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_UndoRing_Restore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

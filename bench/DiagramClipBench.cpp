// DiagramClipBench.cpp - the Diagram window's undo copy of 5,000 items
// (goal: under 10 ms) and a Copy and Paste of 2,000 selected items through
// the clipboard's blocks (goal: 20 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "core/model/Globals.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramUndo.h"
#include "files/DiagramClipboard.h"

namespace kyv {
namespace KYV_BENCH_UID {

// `n` objects (every tenth a 500-point polyline) and `n` text items.
void FillDiagram(int n, bool selected) {
  // This starts from a clean document, so what an earlier benchmark in the same run left in the
  // diagram lists is not counted.
  ResetGlobals();
  DiagramFormRec& form = DiagramFormState();
  for (int i = 0; i < n; ++i) {
    auto o = std::make_unique<DiagramObjectRec>();
    // Objects 0, 10, 20 and so on become polylines and the rest boxes. For n = 2,500 that makes
    // 250 polylines, or 125,000 points, which outweigh the other items in a copy.
    o->ObjectType = i % 10 == 0 ? PlotObjecttype::PPolyLine : PlotObjecttype::PBox;
    o->theRect = {static_cast<std::int16_t>(i % 500), 10,
                  static_cast<std::int16_t>(i % 500 + 20), 30};
    if (o->ObjectType == PlotObjecttype::PPolyLine) {
      o->NPts = 500;
      o->Pts.assign(500, PlotPoint{i % 500, 20});
    }
    o->Selected = selected;
    form.ObjectList.Objects.push_back(std::move(o));
    auto t = std::make_unique<DiagramTextRec>();
    t->theText = "label";
    t->theRect = {static_cast<std::int16_t>(i % 500), 40,
                  static_cast<std::int16_t>(i % 500 + 30), 56};
    t->Selected = selected;
    form.TextList.push_back(std::move(t));
  }
}

void BM_MakeBackup(benchmark::State& state) {
  // The argument counts objects and texts together, so 5,000 gives 2,500 of each.
  FillDiagram(static_cast<int>(state.range(0)) / 2, false);
  for (auto _ : state) MakeBackup(0, {800, 600});
  DisposeBackup();
}
BENCHMARK(BM_MakeBackup)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CopyAndPasteItems(benchmark::State& state) {
  const auto half = static_cast<std::size_t>(state.range(0)) / 2;
  FillDiagram(static_cast<int>(half), true);
  DiagramFormRec& form = DiagramFormState();
  for (auto _ : state) {
    // Every round selects all items again, so it copies the same 2,000 whatever selection the last
    // paste left behind.
    for (auto& o : form.ObjectList.Objects) o->Selected = true;
    for (auto& t : form.TextList) t->Selected = true;
    DiagramClipOutcome out = CopytoClip(0, {800, 600}, DiagramClipCommand::Copy);
    const auto objects = WriteDiagramObjectBlock(out.Clip.Objects);
    const auto texts = WriteDiagramTextBlock(out.Clip.Items);
    DiagramClipItems read;
    if (!ReadDiagramObjectBlock(objects, read.Objects) ||
        !ReadDiagramTextBlock(texts, read.Items))
      state.SkipWithError("the blocks did not read");
    // The items are moved in, so `read` is built anew in each round.
    PasteDiagramItems(0, {800, 600}, std::move(read));
    // Back to the items copied, for the next round.
    state.PauseTiming();
    DisposeBackup();
    // Cutting both lists back to their first 1,000 entries removes the pasted items only because
    // these stand after the originals. Without it each round would copy more than the one before.
    form.ObjectList.Objects.resize(half);
    form.TextList.resize(half);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyAndPasteItems)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

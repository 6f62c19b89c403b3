// DiagramSectionsBench.cpp - writing and reading the two diagram sections
// of a document with up to 2,000 text items and 2,000 drawing objects
// (boxes, polylines of 500 points and rich texts): it must stay linear in
// the number of items and run at 50 MB/s or more.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "files/DiagramObjectsSection.h"
#include "files/DiagramSection.h"
#include "files/SectionIO.h"

namespace kyv {
namespace KYV_BENCH_UID {

// These count texts and objects separately: 500 means 500 of each. The runs at 500, 1,000 and
// 2,000 double the load each time, which shows whether the time grows in step.
constexpr int kMinItems = 500;
constexpr int kMaxItems = 2000;
constexpr Real kVersion = 9.944L;

void BuildDiagram(int n) {
  ResetGlobals();
  DiagramFormRec& form = DiagramFormState();
  for (int i = 0; i < n; ++i) {
    auto item = std::make_unique<DiagramTextRec>();
    item->TextType = i % 2 ? DiagTextType::outputvar : DiagTextType::justtext;
    item->theText = "Item text ";
    item->theText.append(std::to_string(i));
    item->theRect =
        RectToSmallRect({i % 800, i % 600, kUnsizedItem, kUnsizedItem});
    item->TextColor = 0x00FF0000;
    form.TextList.push_back(std::move(item));
    auto o = std::make_unique<DiagramObjectRec>();
    o->theRect =
        RectToSmallRect({i % 700, i % 500, i % 700 + 40, i % 500 + 30});
    o->LineNo = 1;
    switch (i % 3) {
      case 0:
        o->ObjectType = PlotObjecttype::PBox;
        break;
      case 1:
        o->ObjectType = PlotObjecttype::PPolyLine;
        // NPts counts 20 points while the array below holds kPolyLinePoints of them, so the two
        // sizes differ on purpose in this data.
        o->NPts = 20;
        o->Pts.assign(kPolyLinePoints, PlotPoint{i, 2 * i});
        break;
      default:
        o->ObjectType = PlotObjecttype::PRTF;
        // The 600 bytes are filler and not real rich text; they are here for their size.
        o->RichText.assign(600, 'r');
        break;
    }
    form.ObjectList.Objects.push_back(std::move(o));
  }
}

// The text section comes first and the objects section second. BM_ReadDiagramSections reads them
// from one reader in the same order, so a change here has to be made there too.
std::vector<std::uint8_t> Sections() {
  DocumentWriteContext context;
  WriteDiagramSection(context);
  WriteDiagramObjectsSection(context);
  return context.Out.Take();
}

void BM_WriteDiagramSections(benchmark::State& state) {
  BuildDiagram(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto sections = Sections();
    // The diagram does not change between rounds, so the size of the last output stands for all of
    // them in the byte rate.
    bytes = sections.size();
    benchmark::DoNotOptimize(sections.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bytes));
  state.SetComplexityN(state.range(0));
}
// Complexity() without an argument lets the library pick the curve that fits best, so linear
// growth is a result to look for in the report and not an assumption.
BENCHMARK(BM_WriteDiagramSections)
    ->Arg(kMinItems)
    ->Arg(2 * kMinItems)
    ->Arg(kMaxItems)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Each read starts from an empty diagram, as a document read does.
void BM_ReadDiagramSections(benchmark::State& state) {
  BuildDiagram(static_cast<int>(state.range(0)));
  // The bytes are taken before the loop because its first round throws away the diagram they are
  // written from.
  const auto sections = Sections();
  for (auto _ : state) {
    DocumentState().DiagramForm.reset();
    // Each round needs a new reader, since the last one has moved on through the bytes. `sections`
    // stays alive for all of them.
    DocumentReadContext context{ByteReader(sections)};
    context.V = kVersion;
    ReadDiagramSection(context);
    ReadDiagramObjectsSection(context);
    // Groups are linked again only after both sections are read, when texts and objects are all in
    // place.
    RelinkGroups();
    benchmark::DoNotOptimize(DiagramFormState().TextList.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(sections.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDiagramSections)
    ->Arg(kMinItems)
    ->Arg(2 * kMinItems)
    ->Arg(kMaxItems)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace kyv

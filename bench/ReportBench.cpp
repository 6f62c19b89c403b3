// ReportBench.cpp - the Report's text: an update of 5,000 references of
// which a tenth changed (target under 50 ms), 1 MB of RTF read and
// written (target 20 MB/s each way), and a paragraph of many \pard read
// in time linear in its size.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "reports/ReportModel.h"
#include "reports/ReportReferences.h"
#include "reports/ReportRtf.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kReferences = 5000;
constexpr int kChangedEvery = 10;  // a tenth of the references change
constexpr std::size_t kRtfBytes = 1 << 20;

void BuildReferences() {
  ResetGlobals();
  G().CurrentBlock = G().MainBlock;
  ReportDocument& doc = ReportState().Doc;
  for (int i = 0; i < kReferences; ++i) {
    // Appended, not "v" + ...: GCC 12's restrict check at -O3.
    std::string name(1, 'v');
    name += std::to_string(i + 1);
    AddVariable(name);
    VariableRec& v = *G().MainBlock->Variable.back();
    v.Value = i + 0.5L;
    v.Units = "m^2/s";
    v.InUse = 1;
    if (i % 10 == 0) doc.Paragraphs.emplace_back();
    doc.Paragraphs.back().Items.emplace_back(ReportRun{"Value is ", {}});
    ReportVarRef ref;
    ref.Type = 3;
    ref.VarNo = G().MainBlock->NVars;
    doc.Paragraphs.back().Items.emplace_back(std::move(ref));
  }
  CreateVarInfoList();
  UpdateReport();
}

void BM_UpdateReport_TenthChanged(benchmark::State& state) {
  BuildReferences();
  Real step = 1.0L;
  for (auto _ : state) {
    for (int i = 0; i < kReferences; i += kChangedEvery)
      G().MainBlock->Variable[static_cast<std::size_t>(i)]->Value += step;
    step = -step;
    UpdateReport();
  }
  state.SetItemsProcessed(state.iterations() * kReferences);
}
BENCHMARK(BM_UpdateReport_TenthChanged)->Unit(benchmark::kMillisecond);

// About 1 MB of formatted text with references, a picture every 50
// paragraphs.
ReportDocument LargeDocument() {
  ReportDocument doc;
  ReportCharFormat bold;
  bold.Bold = true;
  ReportPicture pict;
  pict.Bytes.assign(2000, 0x5A);
  for (int i = 0;; ++i) {
    ReportParagraph p;
    p.Items.emplace_back(ReportRun{"Paragraph text with some words ", {}});
    p.Items.emplace_back(ReportRun{"in bold", bold});
    // Built field by field: GCC 12 at -O3 takes the braced form's empty
    // format for uninitialised.
    ReportVarRef ref;
    ref.Type = 2;
    ref.VarNo = 1 + i % 50;
    ref.Visible.push_back(ReportRun{"12.5 [m]", {}});
    p.Items.emplace_back(std::move(ref));
    if (i % 50 == 0) p.Items.emplace_back(pict);
    doc.Paragraphs.push_back(std::move(p));
    if (i % 500 == 499 && WriteReportRtf(doc).size() >= kRtfBytes) break;
  }
  return doc;
}

void BM_WriteReportRtf_1MB(benchmark::State& state) {
  const ReportDocument doc = LargeDocument();
  std::size_t n = 0;
  for (auto _ : state) {
    const std::string rtf = WriteReportRtf(doc);
    n = rtf.size();
    benchmark::DoNotOptimize(rtf.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(BM_WriteReportRtf_1MB)->Unit(benchmark::kMillisecond);

void BM_ReadReportRtf_1MB(benchmark::State& state) {
  const std::string rtf = WriteReportRtf(LargeDocument());
  for (auto _ : state) {
    ReportDocument doc;
    benchmark::DoNotOptimize(ReadReportRtf(rtf, doc));
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReadReportRtf_1MB)->Unit(benchmark::kMillisecond);

// One paragraph of N runs with a \pard after each, as damaged or
// generated reports hold them: the time per byte stays the same from
// 8,192 to 131,072 runs when a \pard keeps the paragraph's contents
// without copying them (copies made a 726 KB report take 45 s).
void BM_ReadReportRtf_PardAfterEveryRun(benchmark::State& state) {
  std::string rtf = "{\\rtf1 ";
  for (std::int64_t i = 0; i < state.range(0); ++i) rtf += "{\\b run}\\pard ";
  rtf += "}";
  for (auto _ : state) {
    ReportDocument doc;
    benchmark::DoNotOptimize(ReadReportRtf(rtf, doc));
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * rtf.size()));
}
BENCHMARK(BM_ReadReportRtf_PardAfterEveryRun)
    ->RangeMultiplier(4)
    ->Range(8192, 131072)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

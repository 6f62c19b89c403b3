// TablePresentationBench.cpp - what one paint of a table window asks of
// the presentation: a visible block of 40 rows x 15 columns of a
// Parametric table, with its column headers (names with subscripts,
// units with exponents), row headers and the top-left cell. Goal: under
// 1 ms, the same for 1,000 rows as for 100,000.
#include "tables/TablePresentation.h"

#include <benchmark/benchmark.h>

#include <string_view>

#include "ParametricBenchTable.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kColumns = 15;
constexpr int kVisibleRows = 40;
constexpr int kCharWidth = 7;
constexpr int kRowHeight = 19;
constexpr int kColWidth = 80;
constexpr int kHeaderHeight = 46;

class FixedMetrics : public TextMetrics {
 public:
  int CharWidth() const override { return kCharWidth; }
  int LineHeight() const override { return 16; }
  int TextWidth(std::string_view text, int slot) const override {
    const bool small = slot == kSlotSmall || slot == kSlotSmallSymbol;
    return static_cast<int>(text.size()) * (small ? 5 : kCharWidth);
  }
};

TableFormRec& MakeTable(int rows) {
  TableFormRec& form =
      MakeParametricBenchTable(rows, kColumns, 97, /*show_sum=*/false);
  form.Selection = {1, rows / 2, 1, rows / 2};
  return form;
}

void BM_PresentVisibleBlock(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TableFormRec& form = MakeTable(rows);
  const FixedMetrics metrics;
  const int first = rows / 2;  // scrolled to the middle
  for (auto _ : state) {
    int width = 0;
    for (int c = 1; c <= kColumns; ++c) {
      const Rect32 header{c * kColWidth, 0, (c + 1) * kColWidth,
                          kHeaderHeight};
      width += PresentColumnHeader(form, c, header, metrics).TextWidth;
    }
    for (int r = first; r < first + kVisibleRows; ++r) {
      const int top = kHeaderHeight + (r - first) * kRowHeight;
      width += PresentRowHeader(form, r, {0, top, kColWidth, top + kRowHeight},
                                metrics)
                   .TextWidth;
      for (int c = 1; c <= kColumns; ++c) {
        const Rect32 cell{c * kColWidth, top, (c + 1) * kColWidth,
                          top + kRowHeight};
        width += PresentDataCell(form, r, c, cell, metrics, false).TextWidth;
      }
    }
    width += PresentTopLeft(form, {0, 0, kColWidth, kHeaderHeight}, metrics,
                            false, false)
                 .TextWidth;
    benchmark::DoNotOptimize(width);
  }
}
BENCHMARK(BM_PresentVisibleBlock)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

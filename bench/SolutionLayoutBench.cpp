// SolutionLayoutBench.cpp - one paint of the Solution window's Main tab
// and of a SUBPROGRAM's tab: every entry of a full block (12,000
// variables) is walked to count lines and size the columns, and the 40
// visible lines are drawn. Goal: under 30 ms per paint.
#include "solution/SolutionLayout.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/document/Blocks.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kVariables = 12000;
constexpr int kCharWidth = 7;
constexpr int kFontHeight = 14;
constexpr int kLineHeight = kFontHeight + 2;
constexpr int kVisibleLines = 40;
constexpr int kWindowWidth = 1000;  // [pixels]

// A screen font of fixed character width, as a real one measures it.
class FixedMetrics : public TextMetrics {
 public:
  int CharWidth() const override { return kCharWidth; }
  int LineHeight() const override { return kFontHeight; }
  int TextWidth(std::string_view text, int slot) const override {
    const bool small = slot == kSlotSmall || slot == kSlotSmallSymbol;
    return static_cast<int>(text.size()) * (small ? 5 : kCharWidth);
  }
};

// Names with subscripts, values of several magnitudes, units with
// exponents: "T_0001 = 1.2345E+03 [kJ/kg-K]" and the like.
void FillCurrentBlock() {
  static constexpr const char* kUnits[] = {"kJ/kg-K", "m2", "kPa", "W/m2-K"};
  for (int i = 0; i < kVariables; ++i) {
    std::string digits = std::to_string(10000 + i);
    AddVariable("T_" + digits);
    const std::int32_t n = G().CurrentBlock->NVars;
    VariableRec& v = *VariableAt(*G().CurrentBlock, n);
    v.Value = 1.2345L * static_cast<Real>(i % 97 + 1) * (i % 2 ? 1e3L : 1e-2L);
    v.DisplayF = DecForm{DecStyle::Auto, 0};
    v.Units = kUnits[i % 4];
    MarkVarInUse(n, {});
  }
}

void MakeMainProgram() {
  ResetGlobals();
  SetDefaultPreferences();
  FillCurrentBlock();
}

// A main program of one variable and a SUBPROGRAM S of 12,000, called once.
void MakeSubprogram() {
  ResetGlobals();
  SetDefaultPreferences();
  G().FormatInfo.ShowLocal = true;
  AddVariable("p");
  MarkVarInUse(1, {});
  BlockRec* s = NewBlockRec();
  // Built, not assigned from a literal: GCC 12 at -O3 misreads that
  // assignment as an overlapping copy.
  s->Name = std::string(1, 'S');
  s->UCName = s->Name;
  s->isSubProgram = true;
  s->inUse = true;
  s->NCalls = 1;
  G().CurrentBlock = s;
  FillCurrentBlock();
  G().CurrentBlock = G().MainBlock;
}

void BM_DisplaySolution_Main12000(benchmark::State& state) {
  MakeMainProgram();
  const FixedMetrics metrics;
  SolutionLayoutInputs in;
  in.Width = kWindowWidth / kCharWidth;
  in.ClientHeight = kVisibleLines * kLineHeight;
  for (auto _ : state) {
    PlainLineCounter lines;
    SolutionLayout layout(metrics, lines);
    // Scrolled to the middle of the solution.
    in.ScrollY = kVariables / 8 * kLineHeight;
    const SolutionDisplay d = layout.DisplaySolution(in);
    benchmark::DoNotOptimize(d.Items.data());
    state.counters["items"] = static_cast<double>(d.Items.size());
  }
}
BENCHMARK(BM_DisplaySolution_Main12000)->Unit(benchmark::kMillisecond);

void BM_DisplaySolution_Subprogram12000(benchmark::State& state) {
  MakeSubprogram();
  const FixedMetrics metrics;
  SolutionLayoutInputs in;
  in.Width = kWindowWidth / kCharWidth;
  in.ClientHeight = kVisibleLines * kLineHeight;
  in.TabStripShown = true;
  in.TabCaptions = {"Main", "S"};
  in.SelectedTabIndex = 1;
  for (auto _ : state) {
    PlainLineCounter lines;
    SolutionLayout layout(metrics, lines);
    in.ScrollY = kVariables / 8 * kLineHeight;
    const SolutionDisplay d = layout.DisplaySolution(in);
    benchmark::DoNotOptimize(d.Items.data());
    state.counters["items"] = static_cast<double>(d.Items.size());
  }
}
BENCHMARK(BM_DisplaySolution_Subprogram12000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

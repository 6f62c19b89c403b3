// FormattedPageBench.cpp - the Formatted Equations window's page: 10,000
// compiled equations, every one with a comment beside it and every tenth
// line a comment of its own with units, laid out as one page (goal: under
// 1 s); and the items of one screen picked from that page's cached list,
// all a repaint draws (goal: under 1 ms).
#include "typeset/FormattedPage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "FixedTypesetMetrics.h"
#include "app/ProgramInit.h"
#include "compiler/CompileDriver.h"
#include "compiler/PageSource.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/CompilerQuirks.h"
#include "platform/SourceData.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kEquations = 10000;

std::string MakeText() {
  std::string text;
  for (int i = 0; i < kEquations; ++i) {
    KYV_GCC12_STRING_WARNINGS_OFF
    const std::string n = std::to_string(i);
    KYV_GCC12_STRING_WARNINGS_ON
    if (i % 10 == 0) text += "\"Area of part " + n + " [m2] in the plan\"\n";
    text += "A_" + n + " = (" + n + " + 1)/2^2 \"[m2] the area " + n + "\"\n";
  }
  return text;
}

struct PageFixture {
  PageFixture() {
    ResetGlobals();
    G().ProgramFolder = SourceDataFolder();
    InitializeProgram();
    text = MakeText();
    G().EquationsText.Text = text;
    G().EquationsText.Modified = true;
    CompileEquations(false, false);
    page.Source.Text = text;
    FillPageLists(page.Source);
    page.ClientWidth = 900;
  }
  std::string text;
  FixedTypesetMetrics metrics;
  FormattedPage page{metrics};
};

void BM_FormattedPage_Layout10000(benchmark::State& state) {
  PageFixture f;
  if (HasError()) {
    state.SkipWithError("compile failed");
    return;
  }
  for (auto _ : state) {
    f.page.DrawFormatEqns();
    benchmark::DoNotOptimize(f.page.Items().data());
  }
  state.counters["items"] = static_cast<double>(f.page.Items().size());
  state.counters["height"] = f.page.EndPosition();
}
BENCHMARK(BM_FormattedPage_Layout10000)->Unit(benchmark::kMillisecond);

void BM_FormattedPage_PickScreen(benchmark::State& state) {
  PageFixture f;
  f.page.DrawFormatEqns();
  const int middle = f.page.EndPosition() / 2;
  std::size_t picked = 0;
  for (auto _ : state) {
    auto items = f.page.ItemsBetween(middle, middle + 800);
    picked = items.size();
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = static_cast<double>(picked);
}
BENCHMARK(BM_FormattedPage_PickScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kyv

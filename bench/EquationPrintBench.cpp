// EquationPrintBench.cpp - the formatted print of the Equations window laid
// out without drawing: 10,000 lines with brace and quoted comments, a
// comment over two lines, "$" directives, tabs and lines long enough to
// break, on a Letter page at 600 dpi with character widths of a
// proportional-looking table.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "editor/EquationPrint.h"

namespace kyv {
namespace KYV_BENCH_UID {

constexpr int kLines = 10000;

std::string MakeText() {
  std::string text;
  for (int n = 0; n < kLines; ++n) {
    const std::string k = std::to_string(n);
    switch (n % 5) {
      case 0:
        text += "x_" + k + " = y_" + k + " + 2.5*z_" + k + " {flow " + k + "}";
        break;
      case 1:
        text += "\"!note\" p_" + k + "\t= p_0 - dp_" + k + "\t{start";
        break;
      case 2:
        text += "  of a comment} h_" + k + " = enthalpy(Steam, T=T_" + k +
                ", P=P_" + k + ") + cp*(T_" + k + " - T_ref) * mdot_" + k +
                " / (A_" + k + "^2 + B_" + k + ")";
        break;
      case 3:
        text += "$TABSTOPS 0.5 1 in";
        break;
      default:
        text += "";
        break;
    }
    text += '\n';
  }
  return text;
}

// Lines counted on, widths from a table of advances, nothing drawn.
class CountingTarget : public EquationPrintTarget {
 public:
  void AdvanceLines(std::int32_t n) override { line_ += n; }
  std::int32_t Page() const override { return 1 + line_ / 60; }
  std::int32_t Line() const override { return line_; }
  bool Stopped() const override { return false; }
  int TextWidth(std::string_view text, int style_code) const override {
    int width = 0;
    for (const char c : text)
      width += 40 + (static_cast<unsigned char>(c) % 7) * 5 + style_code;
    return width;
  }
  void Print(const PrintedRun&, std::span<const TabbedPiece> pieces) override {
    runs += 1;
    pieces_ += static_cast<std::int64_t>(pieces.size());
  }
  std::int64_t runs = 0;

 private:
  std::int32_t line_ = 0;
  std::int64_t pieces_ = 0;
};

void BM_FormattedEquationPrint_10000Lines(benchmark::State& state) {
  SetBuiltInFormatInfo(G().FormatInfo);
  G().FormatInfo.PrintColor = true;
  G().FormatInfo.PrintIndentEquations = true;
  const std::string text = MakeText();
  std::array<std::int32_t, 16> tabs{};
  for (std::size_t i = 1; i < tabs.size(); ++i)
    tabs[i] = static_cast<std::int32_t>(56 * i);
  EquationPrintPage page;
  page.PageWidth = 5100;
  page.LeftMargin = 300;
  page.RightMargin = 300;
  page.CharWidth = 50;
  page.LineHeight = 115;
  page.PrinterPpi = 600;
  page.ScreenPpi = 96;
  std::int64_t runs = 0;
  for (auto _ : state) {
    CountingTarget target;
    FormattedEquationPrint print(G().FormatInfo, tabs, page,
                                 /*line_numbers=*/state.range(0) != 0, target);
    print.PrintText(text);
    runs = target.runs;
    benchmark::DoNotOptimize(runs);
  }
  state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(BM_FormattedEquationPrint_10000Lines)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

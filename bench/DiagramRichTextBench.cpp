// DiagramRichTextBench.cpp - a rich text's display built from a 20 KB
// source with 200 markers of every kind (each one's value, units and
// scripts): under 5 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "diagram/DiagramRichText.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Besides returning the text, this resets the document and adds the 200 variables its markers
// name, so it must run before the text is processed.
std::vector<std::uint8_t> Source() {
  ResetGlobals();
  BlockRec& main = *G().MainBlock;
  std::string body;
  for (int i = 0; i < 200; ++i) {
    const std::string name = "T_in" + std::to_string(i);
    AddVariable(main, name);
    VariableRec& v = *VariableAt(main, main.NVars);
    v.Value = 300.0L + i;
    v.Units = "m^2";
    v.InUse = 1;
    v.DisplayF = DecForm{DecStyle::Auto, 4};
    // The digit after # runs from 1 to 6 in turn: i = 7 writes "#2T_in7".
    body += "The value at station " + std::to_string(i) + " is #" +
            std::to_string(i % 6 + 1) + name + " as measured.\\par\r\n";
    // Padding up to 100 * (i + 1) bytes puts about one marker in every 100 bytes and brings the
    // body to at least 20,000.
    while (body.size() < static_cast<std::size_t>(100 * (i + 1)))
      body += "Some plain words between the markers. ";
  }
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + body + "}";
  return {rtf.begin(), rtf.end()};
}

void BM_ProcessLines(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = Source();
  DiagramRichText rich;
  (void)rich.Load(bytes);
  for (auto _ : state) {
    // Without this a round could reuse the display built by the one before, and the time would no
    // longer be that of a build.
    rich.Invalidate();
    benchmark::DoNotOptimize(rich.ProcessLines(bytes, true));
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ProcessLines)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

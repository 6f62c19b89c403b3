// LatexEquationsBench.cpp - the Equations section of the LaTeX report for
// a generated text of 10,000 statements of every construct, and "Copy as
// LaTeX" of it, whose expansion must grow linearly with the text. Goal:
// the section under 1 s.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/document/Disposal.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"
#include "core/settings/DefaultsFile.h"
#include "platform/ScriptedServices.h"
#include "platform/SourceData.h"
#include "typeset/latex/LatexEquations.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_BENCH_UID {

// `blocks` blocks of ten statements: a function with an IF block, units,
// a comment, a string, a directive, a property call, an integral, a sum, a
// continued line.
std::string EquationText(int blocks) {
  std::string text;
  for (int i = 0; i < blocks; ++i) {
    const std::string n = std::to_string(i);
    text += "FUNCTION f" + n + "(a, b)\r";
    text += "  IF (a > b) THEN f" + n + " := a^2 ELSE f" + n + " := b\r";
    text += "END\r";
    text += "x_" + n + " = 2.5E3 [kJ/kg-K] \"comment " + n + " & 50%\"\r";
    text += "s" + n + "$ = 'text_" + n + "'\r";
    text += "$TabStops 1 in\r";
    text += "h" + n + " = Enthalpy(R134a, T=T" + n + ", P=200 [kPa])\r";
    text += "y" + n + " = INTEGRAL(t^2, t, 0, x_" + n + ") + SUM(v[j], j=1, 3)\r";
    text += "z" + n + " = (a + b)/(c - d) + sqrt(abs(e)) &\r";
    text += "  + alpha_bar*T_dot {brace} // end\r";
  }
  return text;
}

void SetUpProgram() {
  ResetGlobals(std::make_unique<ScriptedServices>());
  SetBuiltInDefaultSettings();
  ResetDocument();
  SetSeparatorCharacterSets('.');
  LoadUnitsFile(SourceDataFolder());
}

void BM_LatexEquationsSection(benchmark::State& state) {
  SetUpProgram();
  const std::string text = EquationText(static_cast<int>(state.range(0)) / 10);
  std::size_t bytes = 0;
  for (auto _ : state) {
    LatexReportContext ctx = MakeLatexReportContext();
    MemoryLineSink sink;
    ctx.Sink = &sink;
    WriteEquationsSection(ctx, text, true);
    bytes = sink.Text().size();
  }
  state.counters["latex_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LatexEquationsSection)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_CopyEquationsAsLatex(benchmark::State& state) {
  SetUpProgram();
  const std::string text = EquationText(static_cast<int>(state.range(0)) / 10);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = EquationsLatexText(text).size();
  state.counters["latex_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CopyEquationsAsLatex)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv

// DocumentTextBench.cpp - reading and writing the equation text of a
// document: plain text, rich text with highlights, and a text written
// under the decimal comma converted for a user of the point. Throughput
// should stay linear in the text's size.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/model/Globals.h"
#include "files/EquationText.h"
#include "files/SeparatorConversion.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Times the way between stored equation text and the model's text with its highlight runs, in both
// directions. MakeText generates the input and BuildTextBuffer gives it the stored form. The read
// cases do this once before the loop and then time StoredTextToModel, in one case followed by the
// separator conversion, while the write cases time BuildTextBuffer itself.
constexpr std::size_t kTextBytes = 1536 * 1024;  // 1.5 MB
// An eighth of the full size, 196,608 bytes. With linear cost both sizes show about the same bytes
// per second; quadratic cost would make the large one about eight times slower per byte.
constexpr std::size_t kSmallTextBytes = kTextBytes / 8;

// Equations with numbers, calls, comments and strings, in the decimal
// comma convention when `comma`; every tenth line highlighted.
struct GeneratedText {
  std::string text;
  // Offsets into text as generated, so the two belong together when passed on.
  std::vector<HighlightRun> runs;
};

// Whole lines are added until the size is reached, so the text can exceed bytes by part of a line.
GeneratedText MakeText(std::size_t bytes, bool comma) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digit(0, 9);
  GeneratedText g;
  // The argument separator changes with the decimal sign, otherwise a call would be ambiguous:
  // f(3.4, y_0) becomes f(3,4; y_0).
  const std::string sep = comma ? "," : ".";
  const std::string arg = comma ? "; " : ", ";
  for (int line = 0; g.text.size() < bytes; ++line) {
    const auto start = static_cast<std::int32_t>(g.text.size());
    // The string literal is split after \xB0 because the C that follows is a hex digit and would
    // be read as part of the escape.
    g.text += "x_" + std::to_string(line) + " = f(" +
              std::to_string(digit(random)) + sep +
              std::to_string(digit(random)) + arg + "y_" +
              std::to_string(line) + ") * 2" + sep + "5E3 {note " +
              std::to_string(line) +
              "} \"T = 20 \xB0"
              "C\"\n";
    if (line % 10 == 0) {
      g.runs.push_back(
          {start, static_cast<std::int32_t>(g.text.size()) - 1, 0x00FFFF});
    }
  }
  return g;
}

void BM_ReadDocumentText_Plain(benchmark::State& state) {
  const GeneratedText g = MakeText(static_cast<std::size_t>(state.range(0)),
                                   /*comma=*/false);
  const std::string stored = BuildTextBuffer(g.text, {});
  std::string text;
  std::vector<HighlightRun> runs;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StoredTextToModel(stored, text, runs));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(stored.size()));
}
BENCHMARK(BM_ReadDocumentText_Plain)->Arg(kSmallTextBytes)->Arg(kTextBytes);

void BM_ReadDocumentText_Rich(benchmark::State& state) {
  const GeneratedText g = MakeText(static_cast<std::size_t>(state.range(0)),
                                   /*comma=*/false);
  const std::string stored = BuildTextBuffer(g.text, g.runs);
  std::string text;
  std::vector<HighlightRun> runs;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StoredTextToModel(stored, text, runs));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(stored.size()));
}
BENCHMARK(BM_ReadDocumentText_Rich)->Arg(kSmallTextBytes)->Arg(kTextBytes);

void BM_ReadDocumentText_Converted(benchmark::State& state) {
  ResetGlobals();
  const GeneratedText g = MakeText(static_cast<std::size_t>(state.range(0)),
                                   /*comma=*/true);
  const std::string stored = BuildTextBuffer(g.text, {});
  std::string text;
  std::vector<HighlightRun> runs;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StoredTextToModel(stored, text, runs));
    // The conversion changes text in place, so each pass must first refill it from stored;
    // otherwise later passes would work on converted text. The comma matches the convention
    // MakeText was asked for.
    ConvertDocumentSeparators(text, ',');
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(stored.size()));
}
BENCHMARK(BM_ReadDocumentText_Converted)->Arg(kSmallTextBytes)->Arg(kTextBytes);

void BM_BuildTextBuffer_Plain(benchmark::State& state) {
  const GeneratedText g = MakeText(static_cast<std::size_t>(state.range(0)),
                                   /*comma=*/false);
  for (auto _ : state) {
    // The buffer is created inside the loop, so its allocation and release are part of the time.
    const std::string stored = BuildTextBuffer(g.text, {});
    benchmark::DoNotOptimize(stored.data());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(g.text.size()));
}
BENCHMARK(BM_BuildTextBuffer_Plain)->Arg(kSmallTextBytes)->Arg(kTextBytes);

void BM_BuildTextBuffer_Rich(benchmark::State& state) {
  const GeneratedText g = MakeText(static_cast<std::size_t>(state.range(0)),
                                   /*comma=*/false);
  for (auto _ : state) {
    const std::string stored = BuildTextBuffer(g.text, g.runs);
    benchmark::DoNotOptimize(stored.data());
  }
  // Counts the model text, not the buffer built from it, so plain and rich figures share the same
  // base.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(g.text.size()));
}
BENCHMARK(BM_BuildTextBuffer_Rich)->Arg(kSmallTextBytes)->Arg(kTextBytes);

}  // namespace
}  // namespace kyv

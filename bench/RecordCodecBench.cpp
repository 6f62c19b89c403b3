// RecordCodecBench.cpp - cost of storing and reading variable records, the
// bulk of a document's size.
#include <benchmark/benchmark.h>

#include "core/settings/RecordCodec.h"
#include "platform/CompilerQuirks.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Times variable records written to and read from a byte buffer in memory. Item counts are passes
// times records per pass, so rates are per record and comparable across sizes. The writer stores a
// named record with units, the reader default ones, so the two rates cover different contents.
constexpr int kMinRecords = 64;
constexpr int kMaxRecords = 12000;

void BM_WriteVariableRec_Block(benchmark::State& state) {
  VariableRec v;
  v.Name = "Temperature_in";
  v.UCName = "TEMPERATURE_IN";
  KYV_GCC12_STRING_WARNINGS_OFF
  v.Units = "C";
  KYV_GCC12_STRING_WARNINGS_ON
  for (auto _ : state) {
    // A new writer each pass keeps the output from accumulating, so the buffer's growth is timed
    // too.
    ByteWriter w;
    for (int i = 0; i < state.range(0); ++i) WriteVariableRec(w, v);
    benchmark::DoNotOptimize(w.bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The default multiplier of 8 gives 64, 512, 4096 and 12000 records.
BENCHMARK(BM_WriteVariableRec_Block)->Range(kMinRecords, kMaxRecords);

void BM_ReadVariableRec_Block(benchmark::State& state) {
  ByteWriter w;
  for (int i = 0; i < state.range(0); ++i) WriteVariableRec(w, VariableRec{});
  for (auto _ : state) {
    // A new reader starts again at the first record; the loop reads exactly as many as were
    // written.
    ByteReader r(w.bytes());
    VariableRec v;
    for (int i = 0; i < state.range(0); ++i)
      benchmark::DoNotOptimize(ReadVariableRec(r, v));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadVariableRec_Block)->Range(kMinRecords, kMaxRecords);

}  // namespace
}  // namespace kyv

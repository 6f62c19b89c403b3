// TableDataBlockBench.cpp - writing and reading the table data block of a
// Lookup table of up to 40,000 rows x 50 columns and of a Parametric
// table of up to 10,000 runs with string columns: both must stay linear
// and run at 50 MB/s or more.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "tables/TableTabs.h"
#include "tables/TableForm.h"
#include "tables/data/TableDataBlock.h"

namespace kyv {
namespace KYV_BENCH_UID {

// Measures bytes per second for table data blocks in both directions, and how the time grows with
// the row count. LookupTable or ParametricTable resets the globals and builds the source table,
// and Block turns it into bytes. Write times that step, while Read times the way back from a block
// made beforehand. Writing and reading must be given the same kVersion, and the row or run count
// is passed on as the size for the complexity fit.
constexpr int kMinLookupRows = 2500;
constexpr int kMaxLookupRows = 40000;
constexpr int kLookupColumns = 50;
constexpr int kMinRuns = 625;
constexpr int kMaxRuns = 10000;
constexpr int kStringColumns = 3;
constexpr int kNumberColumns = 7;
constexpr Real kVersion = 9.9441L;

MultipleTableRec& LookupTable(int rows) {
  ResetGlobals();
  RegisterTableFileWindowActions();
  Globals& g = G();
  // The sizes are set before CreateTableWindow; the fill below relies on every column then having
  // at least `rows` cells.
  g.TableNR[kLookupKind] = rows;
  g.TableNC[kLookupKind] = kLookupColumns;
  MultipleTableRec& t = *CurrentTableOf(*CreateTableWindow(kLookupKind));
  for (std::size_t c = 0; c < t.Links.size(); ++c) {
    // Counted from 0, row 3 of column 2 gets 0.5 * 3 + 2 = 3.5.
    for (int r = 0; r < rows; ++r) t.Links[c]->Data[r] = 0.5L * r + c;
  }
  t.RowInfo[1].ColorNo = 2;
  return t;
}

// `letter` and then `i`, appended: GCC 12 at -O3 misreads a string
// prefix as an overlapping copy.
std::string Numbered(char letter, int i) {
  std::string name(1, letter);
  name += std::to_string(i);
  return name;
}

// Parametric columns over number and string variables; string cells name
// a few fluids.
MultipleTableRec& ParametricTable(int runs) {
  ResetGlobals();
  RegisterTableFileWindowActions();
  Globals& g = G();
  const char* fluids[] = {"water", "R134a", "air", "nitrogen"};
  // The order of adding matters: the column list below takes variables 1 to 10, so X0 to X6 become
  // the first seven columns and S0$ to S2$ the last three.
  for (int c = 0; c < kNumberColumns; ++c) AddVariable(Numbered('X', c));
  for (int c = 0; c < kStringColumns; ++c) AddVariable(Numbered('S', c) + '$');
  g.ParametricColumnVars.clear();
  for (int v = 1; v <= kNumberColumns + kStringColumns; ++v) {
    g.ParametricColumnVars.push_back(v);
  }
  g.TableNR[kParametricKind] = runs;
  g.TableNC[kParametricKind] = kNumberColumns + kStringColumns;
  MultipleTableRec& t = *CurrentTableOf(*CreateTableWindow(kParametricKind));
  for (std::size_t c = 0; c < t.Links.size(); ++c) {
    for (int r = 0; r < runs; ++r) {
      // A string cell holds, as a Real, the number that StoreStringValue returns for its text. Run
      // 5, counted from 0, gets 6.0 in the number columns and the value for R134a (5 % 4 = 1) in
      // the string columns.
      t.Links[c]->Data[r] =
          c < kNumberColumns
              ? 1.0L + r
              : static_cast<Real>(StoreStringValue(fluids[r % 4]));
    }
  }
  return t;
}

// Each call starts with a new ByteWriter, so the timed writes include growing its buffer from
// empty.
std::vector<std::uint8_t> Block(const MultipleTableRec& t, std::int32_t kind) {
  ByteWriter out;
  WriteTableData(out, t, kind, /*stand_alone=*/false, kVersion);
  return out.Take();
}

void Write(benchmark::State& state, const MultipleTableRec& t,
           std::int32_t kind) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto block = Block(t, kind);
    bytes = block.size();
    benchmark::DoNotOptimize(block.data());
  }
  // The table does not change between rounds, so the size of the last block stands for each of
  // them.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(bytes));
  state.SetComplexityN(state.range(0));
}

// Each read adds a table; the tables of earlier rounds are dropped
// outside the timing.
void Read(benchmark::State& state, const std::vector<std::uint8_t>& block,
          std::int32_t tag) {
  // Any tag other than kParametricTag is treated as a Lookup table.
  const std::int32_t kind = tag == kParametricTag ? kParametricKind
                                                  : kLookupKind;
  for (auto _ : state) {
    state.PauseTiming();
    // The first round also drops the table the block was made from. The block is a byte vector of
    // its own, so it can still be read.
    G().TableLists[kind].clear();
    FreeTableForm(kind);
    state.ResumeTiming();
    ByteReader in(block);
    benchmark::DoNotOptimize(
        ReadTableData(in, tag, TableReadOptions{kVersion, false}));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(block.size()));
  state.SetComplexityN(state.range(0));
}

void BM_WriteTableData_Lookup(benchmark::State& state) {
  Write(state, LookupTable(static_cast<int>(state.range(0))), kLookupKind);
}
// Range gives both ends and the powers of 2 between them: 2500, 4096, 8192, 16384, 32768 and 40000
// rows.
BENCHMARK(BM_WriteTableData_Lookup)
    ->RangeMultiplier(2)
    ->Range(kMinLookupRows, kMaxLookupRows)
    ->Complexity();

void BM_ReadTableData_Lookup(benchmark::State& state) {
  const auto block =
      Block(LookupTable(static_cast<int>(state.range(0))), kLookupKind);
  Read(state, block, kLookupTag);
}
BENCHMARK(BM_ReadTableData_Lookup)
    ->RangeMultiplier(2)
    ->Range(kMinLookupRows, kMaxLookupRows)
    ->Complexity();

void BM_WriteTableData_ParametricStrings(benchmark::State& state) {
  Write(state, ParametricTable(static_cast<int>(state.range(0))),
        kParametricKind);
}
// The run counts are 625, 1024, 2048, 4096, 8192 and 10000.
BENCHMARK(BM_WriteTableData_ParametricStrings)
    ->RangeMultiplier(2)
    ->Range(kMinRuns, kMaxRuns)
    ->Complexity();

void BM_ReadTableData_ParametricStrings(benchmark::State& state) {
  // Made before Read enters its loop, so the writing is not timed. Read does not reset the
  // globals, so the variables added for this table are not cleared by a reset between rounds.
  const auto block = Block(ParametricTable(static_cast<int>(state.range(0))),
                           kParametricKind);
  Read(state, block, kParametricTag);
}
BENCHMARK(BM_ReadTableData_ParametricStrings)
    ->RangeMultiplier(2)
    ->Range(kMinRuns, kMaxRuns)
    ->Complexity();

}  // namespace
}  // namespace kyv

// StatementsPerLineTest.cpp - a line of many statements is compiled with
// work that grows with the line, not with the square of its statements:
// cutting statement after statement off a line once copied the whole rest
// of the line each time. The work is told by the bytes the compile
// allocates, which this test program counts with its own operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "SolveDocumentFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/settings/CharacterSets.h"

// Named for this file alone: the test files of a suite compile in batches.
static std::atomic<std::int64_t> g_statements_per_line_bytes{0};

// GCC takes the malloc under a replaced operator new for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_statements_per_line_bytes += static_cast<std::int64_t>(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// The nothrow forms too (std::stable_sort's buffer), so every block that
// reaches the deletes below came from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_statements_per_line_bytes += static_cast<std::int64_t>(size);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace kyv {
namespace KYV_TEST_UID {

class StatementsPerLineTest : public SolveDocumentTest {
 protected:
  // Bytes allocated while `text` is compiled without a calculation.
  static std::int64_t BytesToCompile(const std::string& text) {
    G().EquationsText.Text = text;
    const std::int64_t before = g_statements_per_line_bytes.load();
    CompileEquations(false, false);
    return g_statements_per_line_bytes.load() - before;
  }

  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    return n > 0 ? G().MainBlock->Variable[n - 1]->Value : -1.0L;
  }
};

// n statements x1 = 1 ... xn = n on one line, each ended by the list
// separator `sep`.
std::string OneLine(int n, char sep) {
  std::string line;
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    line += 'x';
    line += k;
    line += " = ";
    line += k;
    line += sep;
    line += ' ';
  }
  return line + "\n";
}

// A line four times as long takes four times the bytes, give or take the
// fixed cost of a compile; cutting by copying the rest took sixteen times
// (some 0.1 GB against 1.6 GB here). Both list separators: with a decimal
// comma the cut also looks for "$EXPORT" and "CALL " in the line.
TEST_F(StatementsPerLineTest, WorkGrowsWithTheLineNotItsSquare) {
  constexpr int kShort = 2000;
  constexpr int kLong = 4 * kShort;
  // Fourfold length, fourfold bytes; sixfold leaves room for the vectors
  // of a growing block, well below the sixteenfold of a square.
  constexpr double kMaxRatio = 6.0;
  for (const char decimal : {'.', ','}) {
    SCOPED_TRACE(std::string("decimal separator ") + decimal);
    SetUp();
    SetSeparatorCharacterSets(decimal);
    const char sep = G().ListSeparator;
    const std::int64_t short_bytes = BytesToCompile(OneLine(kShort, sep));
    ASSERT_TRUE(G().CompiledOK) << G().LastErrorReport.Text;
    SetUp();
    SetSeparatorCharacterSets(decimal);
    const std::int64_t long_bytes = BytesToCompile(OneLine(kLong, sep));
    ASSERT_TRUE(G().CompiledOK) << G().LastErrorReport.Text;
    // Every statement of the line was compiled and solved on the spot.
    EXPECT_EQ(Value("x1"), 1.0L);
    EXPECT_EQ(Value("x" + std::to_string(kLong)), static_cast<Real>(kLong));
    EXPECT_LT(static_cast<double>(long_bytes),
              kMaxRatio * static_cast<double>(short_bytes))
        << short_bytes << " bytes for " << kShort << " statements, "
        << long_bytes << " for " << kLong;
  }
}

// A line of nothing but separators still asks whether the user wants to
// stop: before, only statements with text did, and a megabyte of ";" ran
// on through a Ctrl-C.
TEST_F(StatementsPerLineTest, LineOfSeparatorsTakesAStopRequest) {
  services().stop_requested = true;
  std::string text(1000, ';');
  text += '\n';
  BytesToCompile(text);
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  EXPECT_FALSE(G().CompiledOK);
}

}  // namespace
}  // namespace kyv

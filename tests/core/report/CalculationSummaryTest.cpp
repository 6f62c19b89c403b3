// CalculationSummaryTest.cpp - the texts shown when a calculation ends.
#include "core/report/CalculationSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "PartitionFixture.h"
#include "core/document/Blocks.h"
#include "core/document/Disposal.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// Compares the texts shown at the end of a calculation with expected strings: equation and block
// counts, elapsed time, residual and variable change. The tests put their figures into the shared
// globals, directly or through Partition, and then ask the summary functions for text, so the
// state has to be in place before each call. Two wordings of the counts are covered: the padded
// one of EquationBlockSummary and the plain one inside CalculationSummaryText.
class CalculationSummaryTest : public CoreTest {};

TEST_F(CalculationSummaryTest, EquationsInBlocks) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> eqn_blocks;
    std::int32_t blocks;
    const char* text;
  };
  // The padded wording says "blocks" from two upward; for 0 and 1 it says "block " with a trailing
  // blank that keeps the width the same. Equations in block 0 or in the fixed block count as one
  // block more than the number passed: {kFixedEqnBlock, 1, 1} with 1 gives 2.
  const Case cases[] = {
      {"one equation", {1}, 1, "1 equation in 1 block "},
      {"five in two", {1, 1, 2, 2, 2}, 2, "5 equations in 2 blocks"},
      {"fixed while compiling adds a block",
       {kFixedEqnBlock, 1, 1},
       1,
       "3 equations in 2 blocks"},
      {"block 0 adds a block", {0, 0}, 0, "2 equations in 1 block "},
      {"no equations", {}, 0, "0 equations in 0 block "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().CurrentBlock = NewBlockRec();
    Partition(c.eqn_blocks, c.blocks);
    EXPECT_EQ(EquationBlockSummary(*G().CurrentBlock), c.text);
  }
}

// The console summary is plain English: singular only for exactly one.
TEST_F(CalculationSummaryTest, ConsoleSummaryCountsInPlainGrammar) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> eqn_blocks;
    std::int32_t blocks;
    const char* line;
  };
  const Case cases[] = {
      {"one equation", {1}, 1, "\n1 equation in 1 block\n"},
      {"no equations", {}, 0, "\n0 equations in 0 blocks\n"},
      {"block 0 adds a block", {0, 0}, 0, "\n2 equations in 1 block\n"},
      {"one in two", {kFixedEqnBlock}, 1, "\n1 equation in 2 blocks\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().CurrentBlock = NewBlockRec();
    Partition(c.eqn_blocks, c.blocks);
    const std::string text = CalculationSummaryText();
    // The newlines at both ends of the expected line make the search match a whole line, so "1
    // block" is not found in a text that says "1 blocks".
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
  }
}

TEST_F(CalculationSummaryTest, ElapsedTime) {
  struct Case {
    const char* name;
    std::uint32_t start, end;
    char decimal;
    const char* text;
  };
  // Tenths are cut off, not rounded: 13399 - 1000 = 12399 ms gives 12.3. The wrapped row relies on
  // unsigned 32-bit subtraction, where 704 - 4294967000 comes out as 1000 ms.
  const Case cases[] = {
      {"seconds and tenths", 1000, 13399, '.', "12.3 sec"},
      {"under a second", 5000, 5750, '.', "0.7 sec"},
      {"under a tenth", 5000, 5099, '.', "0.0 sec"},
      {"decimal comma", 0, 2500, ',', "2,5 sec"},
      {"tick counter wrapped", 4294967000u, 704, '.', "1.0 sec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().DecimalSeparator = c.decimal;
    EXPECT_EQ(ElapsedTimeText(c.start, c.end), c.text);
  }
}

TEST_F(CalculationSummaryTest, EndedDisplayShowsMainProgramCounters) {
  Partition({1, 2, 2}, 2);
  BlockRec& main = *G().MainBlock;
  main.MaxRes = 2.5e-7L;
  main.MaxChange = 0.03125L;
  G().CalcStartTicks = 100;
  G().CalcEndTicks = 1900;

  // The console lines drop the labels' trailing blanks.
  EXPECT_EQ(CalculationSummaryText(),
            "Calculations Completed\n"
            "3 equations in 2 blocks\n"
            "Elapsed time = 1.8 sec\n"
            "Maximum residual = 2.5000E-07\n"
            "Maximum variable change = 3.1250E-02\n");

  BlockRec* sub = NewBlockRec();
  sub->MaxRes = 0.5L;
  // The subprogram is now the current block, with a residual unlike the main program's. Only the
  // call that asks for the current block's counters may show 0.5; the default call still reads the
  // main block.
  G().CurrentBlock = sub;
  EXPECT_EQ(GetCalculationSummary(/*current_block_counters=*/true).residual,
            "5.0000E-01 ");
  EXPECT_EQ(GetCalculationSummary().residual, "2.5000E-07 ");
}

// The sweep leaves a signed relative residual in MaxRes; the summary
// shows its size.
TEST_F(CalculationSummaryTest, MaximumResidualIsAMagnitude) {
  Partition({1, 1}, 1);
  G().MainBlock->MaxRes = -1.0L;
  EXPECT_EQ(GetCalculationSummary().residual, "1.0000E+00 ");
  const std::string text = CalculationSummaryText();
  EXPECT_NE(text.find("\nMaximum residual = 1.0000E+00\n"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace kyv

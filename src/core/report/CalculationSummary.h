// CalculationSummary.h - what the progress display shows once a
// calculation has ended: the equations-in-blocks sentence, the elapsed time
// and the largest residual and variable change.
#pragma once

#include <cstdint>
#include <string>

#include "core/document/CompileSummary.h"

namespace kyv {

struct BlockRec;

// The texts of the ended progress display, each as its label shows it.
struct CalculationSummary {
  std::string caption;     // "Calculations Completed"
  std::string summary;     // EquationBlockSummary of CurrentBlock
  std::string elapsed;     // ElapsedTimeText of CalcStartTicks..CalcEndTicks
  std::string residual;    // |MaxRes|, FloatDecimal 4 digits, then a blank
  std::string var_change;  // MaxChange, FloatDecimal 4 digits, then a blank
};

// "<n> equations in <m> blocks" for the equations of `block`'s chain and
// its Blocks (one more when an equation was solved outside the partition,
// block number 0 or less); "block " with a trailing blank when m < 2 and
// "equation" when n is 1.
std::string EquationBlockSummary(const BlockRec& block);

// The ended display's texts; the counters are the main program's, or the
// current block's when `current_block_counters` (Ctrl held).
CalculationSummary GetCalculationSummary(bool current_block_counters = false);

// GetCalculationSummary as console lines ended by "\n", without the
// labels' trailing blanks: the caption; "<n> equation(s) in <m> block(s)",
// singular only for 1; "Elapsed time = ", "Maximum residual = " and
// "Maximum variable change = " each followed by its value.
std::string CalculationSummaryText();

}  // namespace kyv

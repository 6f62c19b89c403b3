// CalculationSummary.cpp - the texts of the progress display after a
// calculation.
#include "core/report/CalculationSummary.h"

#include <cmath>

#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"

namespace kyv {

// Turns the counters left by a calculation into display texts. GetCalculationSummary takes the
// equation count from the current block but the residual and change from the main block, unless
// its flag asks for the current one. CalculationSummaryText reuses those values and words its own
// equation sentence. Both sentences count through ChainLength and SummaryBlockCount, so their
// numbers agree. CurrentBlock and MainBlock are dereferenced unchecked and must be set.
static constexpr DecForm kCounterForm{DecStyle::FloatDecimal, 4};

static bool SolvedOutsidePartition(const BlockRec& block) {
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    if (e->Block <= 0) return true;
  return false;
}

static std::int32_t ChainLength(const BlockRec& block) {
  std::int32_t n = 0;
  for (const EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn) ++n;
  return n;
}

// "1 equation", "0 equations", "2 equations".
static std::string Counted(std::int32_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// Blocks the summary counts: those of the partition, and one more when the
// sweep solved equations outside it.
static std::int32_t SummaryBlockCount(const BlockRec& block) {
  // However many equations lie outside the partition, they add one block: with Blocks 3 and two
  // equations numbered 0 the result is 4.
  return block.Blocks + (SolvedOutsidePartition(block) ? 1 : 0);
}

}  // namespace kyv

std::string kyv::EquationBlockSummary(const BlockRec& block) {
  const std::int32_t n = ChainLength(block);
  const std::int32_t m = SummaryBlockCount(block);
  return std::to_string(n) + (n == 1 ? " equation in " : " equations in ") +
         std::to_string(m) + (m >= 2 ? " blocks" : " block ");
}

kyv::CalculationSummary kyv::GetCalculationSummary(
    bool current_block_counters) {
  const Globals& g = G();
  const BlockRec& shown =
      current_block_counters ? *g.CurrentBlock : *g.MainBlock;
  CalculationSummary s;
  s.caption = "Calculations Completed";
  s.summary = EquationBlockSummary(*g.CurrentBlock);
  s.elapsed = ElapsedTimeText(g.CalcStartTicks, g.CalcEndTicks);
  // The sweep leaves a signed relative residual; the summary shows a size.
  s.residual = FormatNumber(kCounterForm, std::fabs(shown.MaxRes)) + " ";
  s.var_change = FormatNumber(kCounterForm, shown.MaxChange) + " ";
  return s;
}

std::string kyv::CalculationSummaryText() {
  const CalculationSummary s = GetCalculationSummary();
  const BlockRec& block = *G().CurrentBlock;
  // s.summary is not reused because its wording differs: no blocks reads "0 block " there and "0
  // blocks" here.
  const std::string summary = Counted(ChainLength(block), "equation") + " in " +
                              Counted(SummaryBlockCount(block), "block");
  return s.caption + "\n" + summary + "\n" + "Elapsed time = " + s.elapsed +
         "\n" +
         "Maximum residual = " + std::string(TrimTrailingSpaces(s.residual)) +
         "\n" + "Maximum variable change = " +
         std::string(TrimTrailingSpaces(s.var_change)) + "\n";
}

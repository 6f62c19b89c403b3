// StatisticsFamily.h - token 243: the statistics of table and lookup
// columns, the uncertainty results UNCERT.PARDIF and UNCERT.PERCENT, and
// PROBABILITY. Private to the evaluator's files.
#pragma once

namespace kyv {

struct EvalFrame;

// Every member takes four arguments above the sub-code slot (error 3 with
// fewer values on the stack); the result takes the sub-code slot.
// Sub-codes 1 to 10 are the table statistics (TableStatistics.h);
// PROBABILITY (sub-code 101) is the probability that a normal variable of
// the given mean and deviation lies between the first two arguments;
// UNCERT.PARDIF (21) and UNCERT.PERCENT (22) take the variable numbers of
// X and Y from the top two slots; the others are not evaluated in this
// version (error 1222).
void RunStatisticsFamily(EvalFrame& f);

}  // namespace kyv

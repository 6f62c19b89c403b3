// TableStatistics.h - the column statistics of token 243 (sub-codes 1 to
// 10: sum, average, standard deviation, minimum and maximum of a
// Parametric or Lookup table column or of a lookup file column) and
// TABLEVALUE (token 252). Private to the evaluator's files.
#pragma once

#include <cstdint>

namespace kyv {

struct EvalFrame;

// Sub-codes of token 243 that are table statistics.
inline constexpr std::int32_t kFirstTableStatistic = 1;
inline constexpr std::int32_t kLastTableStatistic = 10;

// Runs statistic `sub_code` on the four arguments above the sub-code slot
// (table name, coded column, start row, stop row); the result takes the
// sub-code slot, 0 or -999 after an error. The caller checks the depth.
void RunTableStatistic(EvalFrame& f, std::int32_t sub_code);

// TABLEVALUE: table name, row and coded column on the stack; the result
// takes the table name's slot. Error 3 with fewer than three values.
void RunTableValue(EvalFrame& f);

}  // namespace kyv

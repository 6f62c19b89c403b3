// AlterValues.h - filling a range of rows of one table column: cleared,
// one string in every row, or values that follow a rule (a first value
// with a last value, an increment or a factor, optionally in repeating
// patterns). Both Alter Values dialogs and the AlterValues macro statement
// fill through it; the equation fill of the compiler writes its rows
// through EnterColumnValue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/TableRecs.h"
#include "platform/Real.h"
#include "tables/data/TableCellView.h"

namespace kyv {

// How the rule repeats over the rows.
enum class AlterPattern : std::uint8_t {
  None = 0,
  Repeat = 1,      // "Repeat pattern every" N rows: V1 again after N rows
  ApplyEvery = 2,  // "Apply pattern every" N rows: one step per N rows
};

// A fill rule over rows F..L.
struct AlterRule {
  IncType Rule = IncType::LastValue;
  AlterPattern Pattern = AlterPattern::None;
  std::int32_t PatternRows = 10;  // N, at least 2 with a pattern
  Real First = 0.0L;              // V1
  Real Second = 1.0L;             // V2: last value, increment or factor
};

// The field a rule or a typed value is refused on.
enum class AlterField : std::uint8_t {
  None = 0,
  FirstRow,
  LastRow,
  FirstValue,
  IncorLast,
  Equation,
  Column,  // no column chosen
};

// The least N of a pattern.
inline constexpr std::int32_t kMinPatternRows = 2;
// The longest recorded macro line and kept equation text.
inline constexpr std::size_t kAlterLineCapacity = 255;

// The value of a typed field: a number when it starts with the decimal
// separator, "-" or a digit, else the name of a main-program variable that
// the equations fix (InUse -1), whose value is taken. False for anything
// else.
[[nodiscard]] bool ReadAlterField(std::string_view text, Real& value);

// The field a rule over rows `first`..`last` is refused on: Last (log)
// with V1 = 0 (FirstValue), V2 = 0 (IncorLast), V1 and V2 of different
// sign (FirstValue), or without a pattern F >= L (LastRow); None when the
// rule is sound.
AlterField CheckAlterRule(const AlterRule& rule, std::int32_t first,
                          std::int32_t last);

// Whether the rule multiplies (Multiplier, Last (log)) rather than adds.
bool AlterMultiplies(IncType rule);

// The step (added) or factor (multiplied) of a sound rule over rows
// `first`..`last`. A last value reached through a repeated pattern is
// reached in N - 1 steps; through "apply every" N in k = (L - F) div N
// steps, and with k = 0 the value stays V1.
Real AlterStep(const AlterRule& rule, std::int32_t first, std::int32_t last);

// Writes `v` into row `row` of `link` as an entered cell; a Lookup table
// counts as modified. The run's calculated cells stay.
void EnterColumnValue(TableCellView& form, TDataLink& link, std::int32_t row,
                      Real v);

// Rows `first`..`last` (held to the column's rows) of `link`, a column of
// the window's current table, follow the sound rule `rule`; a Parametric
// run loses its calculated cells unless the rule applies a pattern every
// N rows, and its sum is computed again.
void FillColumnByRule(TableCellView& form, TDataLink& link,
                      const AlterRule& rule, std::int32_t first,
                      std::int32_t last);

// Every row `first`..`last` holds string number `string_no` as entered.
void FillColumnString(TableCellView& form, TDataLink& link,
                      std::int32_t string_no, std::int32_t first,
                      std::int32_t last);

// Rows `first`..`last` become empty, calculated cells; in a Parametric
// table the runs lose their calculated cells too, and the sum is
// computed again.
void ClearColumnRows(TableCellView& form, TDataLink& link, std::int32_t first,
                     std::int32_t last);

// Keeps copies of the column's values and input flags for Cancel, unless
// it has some already.
void KeepColumnCopy(TDataLink& link);
// Puts the copied values and flags back (the rows the copy holds) and
// drops the copy.
void RestoreColumnCopy(TDataLink& link);
// Drops the copy.
void DropColumnCopy(TDataLink& link);

// The statement the macro recorder gets for a fill of a Parametric column:
// "AlterValues  'T'  X  Rows=F..L  " followed by "Clear " or by "First=" +
// `first_text` + " " + the rule's word ("Last=", "Inc=", "Mult=",
// "Last(log)") + `second_text`, held to kAlterLineCapacity characters.
std::string AlterValuesMacroLine(const std::string& table_name,
                                 const std::string& variable,
                                 std::int32_t first, std::int32_t last,
                                 bool clear, IncType rule,
                                 const std::string& first_text,
                                 const std::string& second_text);

}  // namespace kyv

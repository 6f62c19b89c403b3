// TableStatistics.cpp - sum, average, standard deviation, minimum and
// maximum over a row range of a table column; during a Parametric table
// run the current run's row comes from its variable, so a statistic can
// accumulate over the runs done so far. And TABLEVALUE, one Parametric
// cell.
#include "solver/TableStatistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/lookup/LookupFiles.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/LookupCells.h"

namespace kyv {

static constexpr std::int32_t kHelpParametricTable = 6;
static constexpr std::int32_t kTableStatisticsHelpLookupTable = 8;
static constexpr std::int32_t kHelpTableValue = 124;
// Starting extremes for window tables. They need the range of Real, since a double has no finite
// 1e999. When no row has a value, Min returns 1e999 and Max -1e999.
static constexpr Real kWindowMinStart = 1e999L;
// The same role for lookup files, so a range without values gives 9e999 or -9e999 there.
static constexpr Real kFileMinStart = 9e999L;

enum class Statistic : std::uint8_t { Sum, Average, StdDev, Min, Max };

// One row of kStatistics. `parametric` selects the kind of table, the way column names are matched
// and whether the current run's variable may stand in for an empty cell.
struct StatisticRec {
  std::string_view name;  // as its messages name it
  bool parametric;        // else a Lookup table or file
  Statistic statistic;
};

// Indexed by sub-code minus kFirstTableStatistic, so the order of the entries is fixed by the
// sub-codes: with the first at 1, sub-code 5 reads index 4, StdDevParametric.
static constexpr std::array<StatisticRec, 10> kStatistics = {{
    {"SumParametric", true, Statistic::Sum},
    {"AvgParametric", true, Statistic::Average},
    {"SumLookup", false, Statistic::Sum},
    {"AvgLookup", false, Statistic::Average},
    {"StdDevParametric", true, Statistic::StdDev},
    {"StdDevLookup", false, Statistic::StdDev},
    {"MinParametric", true, Statistic::Min},
    {"MaxParametric", true, Statistic::Max},
    {"MinLookup", false, Statistic::Min},
    {"MaxLookup", false, Statistic::Max},
}};

// A decoded column argument: a number, or a name.
struct ColumnArg {
  std::int32_t number = 0;
  std::string name;  // upper case; empty for a number
  std::string Shown() const {
    return name.empty() ? std::to_string(number) : name;
  }
};

// String numbers count from 1, so 0 is refused; `n` keeps its old value when the result is false.
static bool ValidStringNumber(Real v, std::int32_t& n) {
  const auto k = RoundToInt(v, 1, G().StringTable.size());
  if (!k) return false;
  n = static_cast<std::int32_t>(*k);
  return true;
}

// The value of string variable `var_no` that names a column: a parameter
// of the running routine, else a variable of the current block.
static std::optional<Real> ColumnVariableValue(const EvalFrame& f,
                                               std::int64_t var_no) {
  Globals& g = G();
  // Inside a routine only its parameter list is searched, by variable number. A routine number
  // outside the table, a null entry or a number that is no parameter gives nullopt, without
  // falling back to the block's variables.
  if (f.routine_no > 0) {
    const auto& table = g.FuncProcTable;
    if (f.routine_no >= static_cast<std::int32_t>(table.size()))
      return std::nullopt;
    const FuncProcRec* routine = table[f.routine_no].get();
    for (const ParRec* p = routine ? routine->FirstParHndl : nullptr; p;
         p = p->next)
      if (p->ParVarNo == var_no) return p->Value;
    return std::nullopt;
  }
  const BlockRec* block = g.CurrentBlock;
  if (block == nullptr || var_no < 1 ||
      var_no > static_cast<std::int64_t>(block->Variable.size()))
    return std::nullopt;
  // Variable numbers count from 1 and the vector from 0. The value returned is itself a string
  // number, which DecodeColumn still has to check.
  return block->Variable[var_no - 1]->Value;
}

// Decodes the column operand: below 32766 a number, up to 65532 a string
// constant, above it a string variable. False for a bad name.
static bool DecodeColumn(const EvalFrame& f, Real code, ColumnArg& c) {
  const auto n = NearestInteger(code);
  if (!n) return false;
  if (*n < kColumnStringCode) {
    c.number = *n;
    return true;
  }
  // The offset above the base is the string number: 32771 is string 5. A code equal to the base
  // gives 0, which ValidStringNumber refuses.
  Real string_value = *n - kColumnStringCode;
  // Here the offset is a variable number, so one more step is needed: 65535 is variable 3, and
  // that variable's value is the string number.
  if (*n > kColumnVariableCode) {
    const auto v = ColumnVariableValue(f, *n - kColumnVariableCode);
    if (!v) return false;
    string_value = *v;
  }
  std::int32_t k = 0;
  if (!ValidStringNumber(string_value, k)) return false;
  c.name = UpperAscii(StringTableText(k));
  return true;
}

// A number is compared with the link's own Column, not its position in Links. A name is compared
// in upper case on both sides: with the title's name part for a Lookup table, with the linked
// variable's name for a Parametric one.
static bool ColumnMatches(const TDataLink& link, const ColumnArg& c,
                          bool parametric) {
  if (c.name.empty()) return link.Column == c.number;
  if (!parametric) return UpperAscii(TitleNamePart(link.Title)) == c.name;
  // Parametric columns refer to main-program variables, so the main block is used even while a
  // subprogram's block is current.
  const BlockRec* main = G().MainBlock;
  if (main == nullptr || link.VarNo < 1 ||
      link.VarNo > static_cast<std::int32_t>(main->Variable.size()))
    return false;
  return UpperAscii(main->Variable[link.VarNo - 1]->Name) == c.name;
}

// The first match wins, and links numbered above NC are passed over. The table keeps ownership of
// the link returned.
static TDataLink* FindColumn(MultipleTableRec& table, const ColumnArg& c,
                             bool parametric) {
  for (const auto& link : table.Links)
    if (link && link->Column <= table.NC && ColumnMatches(*link, c, parametric))
      return link.get();
  return nullptr;
}

// Sums, count and extremes of a row range.
struct Tally {
  Real sum = 0.0L;
  std::int32_t count = 0;
  Real min = kWindowMinStart;
  Real max = -kWindowMinStart;
  void Add(Real v) {
    sum += v;
    ++count;
    min = std::min(min, v);
    max = std::max(max, v);
  }
};

// The value of `row` (1-based) for a window table column; nullopt for an
// empty cell that is skipped. Sets `stop` when the rows after it are
// not yet calculated.
static std::optional<Real> WindowRowValue(TDataLink& link, std::int32_t row,
                                          const StatisticRec& s, Real sum,
                                          bool& stop) {
  // A row beyond the end of Data counts as an empty cell, so a column may hold fewer rows than the
  // table.
  const Globals& g = G();
  const Real v = static_cast<std::size_t>(row - 1) < link.Data.size()
                     ? link.Data[static_cast<std::size_t>(row - 1)]
                     : kNoValue;
  if (v != kNoValue) return v;
  if (!s.parametric) return std::nullopt;
  const std::int32_t run = TableRowNumber();
  // The running row's cell is still empty, so the variable's present value is used instead. On the
  // tally pass `sum` covers only the rows before it: with run 5 and rows 1 to 4 adding up to 10,
  // LastSumRow becomes 4 and LastSum 10.
  if (row == run) {
    link.LastSumRow = row - 1;
    link.LastSum = sum;
    const BlockRec* main = g.MainBlock;
    if (main && link.VarNo >= 1 &&
        link.VarNo <= static_cast<std::int32_t>(main->Variable.size()))
      return main->Variable[link.VarNo - 1]->Value;
    return std::nullopt;
  }
  if (row > run) {
    AddWarning(MessageWithArgs(kWarnEmptyTableCell, s.name));
    // In a forward run the rows after the current one are still to come, so the scan ends. In a
    // backward run they come first and may hold values, and with no positive run number there is
    // no current row to stop at; both scan on. Empty rows before the current run are skipped
    // without a warning.
    stop = run > 0 && !TableRangeInForce().backwards;
  }
  return std::nullopt;
}

// TableColumnStatistic over rows start..stop of a window table column.
static Real WindowStatistic(MultipleTableRec& table, TDataLink& link,
                            const StatisticRec& s, std::int32_t start,
                            std::int32_t stop) {
  // A string column has no numbers to tally; every statistic of it is 0, Min and Max included.
  if (link.isStrVar) return 0.0L;
  stop = std::min(stop, table.NR);
  // Needed for a one-row table: the caller limits start to NR - 1, which is 0 there, and rows
  // count from 1.
  start = std::max(start, 1);
  Tally t;
  bool done = false;
  // Remembers the last row visited, since `done` can end the scan before `stop`. The second pass
  // must end there too: later rows may still hold stored values that are not part of the mean or
  // the count.
  std::int32_t last = start - 1;
  for (std::int32_t row = start; row <= stop && !done; ++row) {
    last = row;
    if (const auto v = WindowRowValue(link, row, s, t.sum, done)) t.Add(*v);
  }
  switch (s.statistic) {
    case Statistic::Sum:
      return t.sum;
    case Statistic::Average:
      return t.count > 0 ? t.sum / t.count : t.sum;
    case Statistic::Min:
      return t.min;
    case Statistic::Max:
      return t.max;
    case Statistic::StdDev:
      break;
  }
  // The divisor count - 1 would be 0 for a single value, so that case leaves with a warning and
  // the failed result; no values at all give 0.
  if (t.count == 1) {
    AddWarning(GetMessageText(kWarnStdDevOneValue));
    return kFailedResult;
  }
  if (t.count == 0) return 0.0L;
  // Second pass over the rows the first one visited.
  const Real mean = t.sum / t.count;
  Real squares = 0.0L;
  bool unused = false;
  for (std::int32_t row = start; row <= last; ++row) {
    const Real v = static_cast<std::size_t>(row - 1) < link.Data.size()
                       ? link.Data[static_cast<std::size_t>(row - 1)]
                       : kNoValue;
    if (v != kNoValue) {
      // Only the current run's empty cell goes back through WindowRowValue; other empty cells are
      // passed over here, so their warnings are not raised a second time.
      squares += (v - mean) * (v - mean);
    } else if (s.parametric && row == TableRowNumber()) {
      if (const auto w = WindowRowValue(link, row, s, t.sum, unused))
        squares += (*w - mean) * (*w - mean);
    }
  }
  // Sample deviation, with count at least 2 here. Values 2, 4 and 6 have mean 4 and squares 8,
  // giving sqrt(8 / 2) = 2.
  return std::sqrt(squares / (t.count - 1));
}

// Columns are numbered from 1 in file order, and those past NColumns are ignored even if the list
// is longer.
static const ColumnDataRec* FindFileColumn(const LookupFileRec& file,
                                           const ColumnArg& c) {
  std::int32_t position = 0;
  for (const ColumnDataRec& column : file.Columns) {
    if (++position > file.NColumns) break;
    if (c.name.empty() ? position == c.number
                       : UpperAscii(column.theColumnName) == c.name)
      return &column;
  }
  return nullptr;
}

// LookupFileColumnStatistic; a: table name, column, start, stop.
static Real FileStatistic(const EvalFrame& f, LookupFileRec& file,
                          const StatisticRec& s, const Real* a) {
  ColumnArg c;
  if (!DecodeColumn(f, a[1], c)) {
    SetError(kErrColumnIndicator, s.name, "Lookup file");
    return kFailedResult;
  }
  const ColumnDataRec* column = FindFileColumn(file, c);
  if (column == nullptr) {
    SetError(kErrLookupFileColumn, c.Shown(),
             "external lookup table " + file.theFileName);
    return kFailedResult;
  }
  file.InUse = true;
  std::int32_t start =
      std::min(std::max(NearestInteger(a[2]).value_or(1), 1), file.NRows - 1);
  std::int32_t stop = std::min(NearestInteger(a[3]).value_or(0), file.NRows);
  // A range given backwards is accepted: start 8 and stop 3 cover rows 3 to 8. A stop that cannot
  // be converted is 0, so with start 1 the swap gives 0 to 1, and the loops raise the 0 to row 1.
  if (stop < start) std::swap(start, stop);
  Tally t;
  t.min = kFileMinStart;
  t.max = -kFileMinStart;
  for (std::int32_t row = std::max(start, 1); row <= stop; ++row) {
    // The column may hold fewer values than NRows; nothing follows its end, so the loop can stop.
    if (static_cast<std::size_t>(row) > column->theData.size()) break;
    const Real v = column->theData[static_cast<std::size_t>(row - 1)];
    if (v != kNoValue) t.Add(v);
  }
  switch (s.statistic) {
    case Statistic::Sum:
      return t.sum;
    case Statistic::Average:
      return t.count > 0 ? t.sum / t.count : 0.0L;
    case Statistic::Min:
      return t.min;
    case Statistic::Max:
      return t.max;
    case Statistic::StdDev:
      break;
  }
  // Unlike a window table, a file column with a single value gives 0 and no warning.
  if (t.count < 2) return 0.0L;
  const Real mean = t.sum / t.count;
  Real squares = 0.0L;
  // Must visit the same rows and skip the same empty cells as the tally, or the squares would not
  // belong to t.count and the mean.
  for (std::int32_t row = std::max(start, 1); row <= stop; ++row) {
    if (static_cast<std::size_t>(row) > column->theData.size()) break;
    const Real v = column->theData[static_cast<std::size_t>(row - 1)];
    if (v != kNoValue) squares += (v - mean) * (v - mean);
  }
  return std::sqrt(squares / (t.count - 1));
}

// Reports that no table of the kind exists, as opposed to NoTable, where tables exist but none has
// the name. The caller still has to return its failed result.
static void NoWindow(bool parametric) {
  SetError(kErrTableMustExist, parametric ? "Parametric" : "Lookup");
  G().NextHelpContext =
      parametric ? kHelpParametricTable : kTableStatisticsHelpLookupTable;
}

static void NoTable(std::string_view name, bool parametric) {
  SetError(kErrNoSuchTable, name, parametric ? "Parametric" : "Lookup");
  G().NextHelpContext =
      parametric ? kHelpParametricTable : kTableStatisticsHelpLookupTable;
}

// a: table name, column, start, stop.
static Real ColumnStatistic(const EvalFrame& f, const StatisticRec& s,
                            const Real* a) {
  Globals& g = G();
  std::int32_t name_no = 0;
  // An invalid name number is not reported here; an empty name goes on to the searches below.
  const std::string name =
      ValidStringNumber(a[0], name_no) ? StringTableText(name_no) : "";
  // For the Lookup statistics a file is tried before the window tables. Not finding one is no
  // failure yet, so that error alone is cleared; any other error ends the evaluation.
  if (!s.parametric) {
    LookupFileRec* file = nullptr;
    FindLookupTable(name, file);
    if (file != nullptr) return FileStatistic(f, *file, s, a);
    if (IsError(g, kErrLookupNotFound)) ClearError(g);
    if (HasError(g)) return kFailedResult;
  }
  const std::int32_t kind = s.parametric ? kParametricKind : kLookupKind;
  if (!HasTables(kind)) {
    NoWindow(s.parametric);
    return kFailedResult;
  }
  MultipleTableRec* table = TableNamed(kind, name);
  if (table == nullptr) {
    NoTable(name, s.parametric);
    return kFailedResult;
  }
  const std::string caption =
      s.parametric ? "Parametric Table" : "Lookup Table";
  ColumnArg c;
  if (!DecodeColumn(f, a[1], c)) {
    SetError(kErrColumnIndicator, s.name, caption);
    return kFailedResult;
  }
  TDataLink* link = FindColumn(*table, c, s.parametric);
  if (link == nullptr) {
    SetError(kErrLookupColumnRange, c.Shown(), caption + " " + table->Name);
    return kFailedResult;
  }
  std::int32_t start =
      std::min(std::max(NearestInteger(a[2]).value_or(1), 1), table->NR - 1);
  std::int32_t stop = std::min(NearestInteger(a[3]).value_or(0), table->NR);
  if (stop < start) std::swap(start, stop);
  return WindowStatistic(*table, *link, s, start, stop);
}

// TABLEVALUE; a: table name, row, column.
static Real TableValue(const EvalFrame& f, const Real* a) {
  Globals& g = G();
  std::int32_t name_no = 0;
  // A bad name number is reported in the same way as having no Parametric table.
  if (!HasTables(kParametricKind) || !ValidStringNumber(a[0], name_no)) {
    NoWindow(/*parametric=*/true);
    return kFailedResult;
  }
  const std::string name = StringTableText(name_no);
  MultipleTableRec* table = TableNamed(kParametricKind, name);
  if (table == nullptr) {
    NoTable(name, /*parametric=*/true);
    return kFailedResult;
  }
  ColumnArg c;
  const TDataLink* link = nullptr;
  // A column that cannot be decoded and one that is not in the table both leave `link` null and
  // share the error below.
  if (DecodeColumn(f, a[2], c)) link = FindColumn(*table, c, true);
  if (link == nullptr) {
    SetError(kErrColumnIndicator, "TableValue", "Parametric table");
    g.NextHelpContext = kHelpTableValue;
    return kFailedResult;
  }
  // A row that cannot be converted becomes 0 and fails the range check. Rows are not clamped here,
  // unlike the range of a statistic.
  const std::int32_t row = NearestInteger(a[1]).value_or(0);
  if (row < 1 || row > table->NR) {
    SetError(kErrTableRowRange, std::to_string(row));
    g.NextHelpContext = kHelpTableValue;
    return kFailedResult;
  }
  const Real v = static_cast<std::size_t>(row - 1) < link->Data.size()
                     ? link->Data[static_cast<std::size_t>(row - 1)]
                     : kNoValue;
  // Only the stored cell counts: an empty one is an error even in the current run's row, where a
  // statistic would use the variable's value.
  if (v == kNoValue) {
    SetError(kErrTableCellEmpty);
    g.NextHelpContext = kHelpTableValue;
    return kFailedResult;
  }
  return v;
}

}  // namespace kyv

// The caller must have checked the stack depth and the sub-code, as RunStatisticsFamily does;
// neither is tested here. With sp = 20 the sub-code is in slot 16 and the arguments in 17 to 20,
// and the result replaces slot 16.
void kyv::RunTableStatistic(EvalFrame& f, std::int32_t sub_code) {
  constexpr std::int32_t kArgs = 4;
  const std::int32_t base = f.sp - kArgs;
  const StatisticRec& s =
      kStatistics[static_cast<std::size_t>(sub_code - kFirstTableStatistic)];
  const Real result = ColumnStatistic(f, s, &f.stack[base + 1]);
  f.sp = base;
  f.stack[base] = result;
}

// There is no sub-code slot here, so the result replaces the first argument: with sp = 7 the
// arguments are in slots 5 to 7 and the result goes to 5. With too few values the stack is left as
// it was.
void kyv::RunTableValue(EvalFrame& f) {
  constexpr std::int32_t kArgs = 3;
  if (f.sp < kArgs) {
    SetError(kErrSyntax);
    return;
  }
  const std::int32_t base = f.sp - kArgs + 1;
  const Real result = TableValue(f, &f.stack[base]);
  f.sp = base;
  f.stack[base] = result;
}

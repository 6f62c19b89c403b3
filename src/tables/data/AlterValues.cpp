// AlterValues.cpp - the one fill of a table column's rows by rule, string
// or clearing.
#include "tables/data/AlterValues.h"

#include <algorithm>
#include <cmath>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "tables/data/TableCellView.h"
#include "tables/data/TableCells.h"

namespace kyv {

// InUse of a variable whose value the equations fix.
static constexpr std::int32_t kFixedByEquations = -1;

// Settles the kind of entry by its first character alone, so text that starts like a number is
// never tried as a name: "2x" fails instead of being looked up, while "+5" goes to the variable
// lookup. `value` is written just before a true return, so a refused entry leaves the caller's
// number as it was.
bool ReadAlterField(std::string_view text, Real& value) {
  const std::string trimmed = TrimShortStr(text, text.size());
  if (trimmed.empty()) return false;
  const char c = trimmed.front();
  Globals& g = G();
  if (c == g.DecimalSeparator || c == '-' || (c >= '0' && c <= '9')) {
    std::int32_t error_pos = 0;
    const Real v = ParseNumberText(trimmed, error_pos);
    // The whole text has to parse and give a finite number; an overflow to infinity would
    // otherwise spread through each row the rule computes from it.
    if (error_pos != 0 || !std::isfinite(v)) return false;
    value = v;
    return true;
  }
  if (g.MainBlock == nullptr) return false;
  const std::int32_t n = GetVarNo(*g.MainBlock, trimmed);
  // An error left by looking up an unknown name is dropped here, because false is the whole answer
  // and a pending error would surface in some later, unrelated step.
  ClearError();
  const VariableRec* v = VariableAt(*g.MainBlock, n);
  if (v == nullptr || v->InUse != kFixedByEquations) return false;
  value = v->Value;
  return true;
}

// The zero tests come before the sign test, which counts zero as positive. V1 = -2 with V2 = 8 is
// refused on FirstValue, since AlterStep takes the logarithm of V2 / V1 and needs that quotient
// above zero. The other rules pass without a test.
AlterField CheckAlterRule(const AlterRule& rule, std::int32_t first,
                          std::int32_t last) {
  if (rule.Rule != IncType::LastValuelog) return AlterField::None;
  if (rule.First == 0.0L) return AlterField::FirstValue;
  if (rule.Second == 0.0L) return AlterField::IncorLast;
  if ((rule.First < 0.0L) != (rule.Second < 0.0L)) return AlterField::FirstValue;
  if (rule.Pattern == AlterPattern::None && first >= last)
    return AlterField::LastRow;
  return AlterField::None;
}

bool AlterMultiplies(IncType rule) {
  return rule == IncType::Multiplier || rule == IncType::LastValuelog;
}

// The steps that lead from V1 to V2 over rows first..last.
static std::int32_t StepsToLast(const AlterRule& rule, std::int32_t first,
                                std::int32_t last) {
  // A smaller N is raised to 2, so the division for ApplyEvery has no zero divisor and Repeat has
  // at least one step.
  const std::int32_t n = std::max(rule.PatternRows, kMinPatternRows);
  switch (rule.Pattern) {
    case AlterPattern::None:
      return last - first;
    case AlterPattern::Repeat:
      return n - 1;
    case AlterPattern::ApplyEvery:
      // Whole blocks count: rows 1..10 with N = 3 give 9 / 3 = 3 steps, so row 10 is the first to
      // hold V2.
      return first < last ? (last - first) / n : 0;
  }
  return 0;
}

Real AlterStep(const AlterRule& rule, std::int32_t first, std::int32_t last) {
  const Real v1 = rule.First;
  const Real v2 = rule.Second;
  const std::int32_t steps = StepsToLast(rule, first, last);
  switch (rule.Rule) {
    case IncType::Increment:
    case IncType::Multiplier:
      return v2;
    case IncType::LastValue:
      // From 10 to 50 over rows 1..5 there are 4 steps of 10. With Repeat and N = 5 the step is
      // also 10, however many rows follow.
      if (steps > 0) return (v2 - v1) / static_cast<Real>(steps);
      // One row without a pattern reaches V2 in one step; a pattern too
      // short for a step keeps V1.
      return rule.Pattern == AlterPattern::None ? v2 - v1 : 0.0L;
    case IncType::LastValuelog:
      // The factor is the steps-th root of V2 / V1: from 1 to 1000 over rows 1..4 it is the cube
      // root of 1000, so the rows hold 1, 10, 100 and 1000 within rounding. Without a step the
      // factor 1 keeps V1.
      if (steps > 0)
        return std::exp(std::log(v2 / v1) / static_cast<Real>(steps));
      return 1.0L;
  }
  return 0.0L;
}

static MultipleTableRec* TableOfLink(const TableCellView& form) {
  return CurrentTableOf(form);
}

// Rows are 1-based and a row outside the column is ignored, without marking the document as
// changed. The sum of a Parametric column is not computed here, unlike in the fills that end in
// FinishFill.
void EnterColumnValue(TableCellView& form, TDataLink& link, std::int32_t row,
                      Real v) {
  if (row < 1 || row > static_cast<std::int32_t>(link.Data.size())) return;
  const auto i = static_cast<std::size_t>(row - 1);
  link.Data[i] = v;
  if (i < link.TableConst.size()) link.TableConst[i] = true;
  if (form.TN == kLookupKind) {
    if (MultipleTableRec* table = TableOfLink(form)) table->Modified = true;
  }
  MarkChanged(StatusReason::TablesEdited);
}

// Rows first..last held to the column's cells (the sum element excluded).
static void HoldRows(const TableCellView& form, const TDataLink& link,
                     std::int32_t& first, std::int32_t& last) {
  // The smaller of the current table's row count and the column's own length is the limit, so an
  // extra element for the sum is not overwritten. A range wholly outside comes back with first
  // above last, which makes the loops of the callers do nothing.
  const std::int32_t nr = std::min<std::int32_t>(
      G().TableNR[static_cast<std::size_t>(form.TN)],
      static_cast<std::int32_t>(link.Data.size()));
  first = std::max(first, 1);
  last = std::min(last, nr);
}

// Entered cells of a Parametric run make its calculated cells stale.
static void ClearRuns(TableCellView& form, std::int32_t first,
                      std::int32_t last) {
  if (form.TN != kParametricKind) return;
  for (std::int32_t r = first; r <= last; ++r) ClearTableRun(form, r);
}

// Runs after the cells are written and the runs cleared, so that the sum is taken from the final
// contents of the column.
static void FinishFill(TableCellView& form, const TDataLink& link) {
  if (form.TN == kParametricKind) FillSumAvg(form, link.Column);
  if (form.TN == kLookupKind) {
    if (MultipleTableRec* table = TableOfLink(form)) table->Modified = true;
  }
  MarkChanged(StatusReason::TablesEdited);
}

void FillColumnByRule(TableCellView& form, TDataLink& link,
                      const AlterRule& rule, std::int32_t first,
                      std::int32_t last) {
  const std::int32_t f = first;
  const std::int32_t l = last;
  HoldRows(form, link, first, last);
  if (first > last) return;
  // The step comes from the rows as asked for, not as held to the table. Going from 1 to 20 over
  // rows 1..20 of a table with 10 rows keeps the step 1 and ends at 10, rather than squeezing the
  // whole span into 10 rows.
  const Real s = AlterStep(rule, f, l);
  const bool multiplies = AlterMultiplies(rule.Rule);
  const std::int32_t n = std::max(rule.PatternRows, kMinPatternRows);
  Real v = rule.First;
  std::int64_t steps = 0;  // steps since V1; adding from V1 keeps digits
  std::int32_t t = 0;
  for (std::int32_t q = first; q <= last; ++q) {
    const auto i = static_cast<std::size_t>(q - 1);
    link.Data[i] = v;
    if (i < link.TableConst.size()) link.TableConst[i] = true;
    ++t;
    // `t` counts the rows of the current pattern. With V1 = 1, increment 2 and N = 3 the rows
    // become 1, 3, 5, 1, 3, 5; skipping the step below is what lets the next row start at V1
    // itself.
    if (rule.Pattern == AlterPattern::Repeat && t >= n) {
      t = 0;
      steps = 0;
      v = rule.First;
      continue;
    }
    if (rule.Pattern == AlterPattern::ApplyEvery) {
      // The value stays for N rows and then moves one step: V1 = 1, increment 2 and N = 2 give 1,
      // 1, 3, 3, 5.
      if (t < n) continue;
      t = 0;
    }
    ++steps;
    v = multiplies ? v * s : rule.First + static_cast<Real>(steps) * s;
  }
  if (rule.Pattern != AlterPattern::ApplyEvery) ClearRuns(form, first, last);
  FinishFill(form, link);
}

void FillColumnString(TableCellView& form, TDataLink& link,
                      std::int32_t string_no, std::int32_t first,
                      std::int32_t last) {
  HoldRows(form, link, first, last);
  for (std::int32_t q = first; q <= last; ++q) {
    const auto i = static_cast<std::size_t>(q - 1);
    // A string cell holds the number of its string in the same Real array as the numeric cells, so
    // the column must be a string column for it to be shown as text.
    link.Data[i] = static_cast<Real>(string_no);
    if (i < link.TableConst.size()) link.TableConst[i] = true;
  }
  ClearRuns(form, first, last);
  FinishFill(form, link);
}

void ClearColumnRows(TableCellView& form, TDataLink& link, std::int32_t first,
                     std::int32_t last) {
  HoldRows(form, link, first, last);
  for (std::int32_t q = first; q <= last; ++q) {
    const auto i = static_cast<std::size_t>(q - 1);
    link.Data[i] = kNoValue;
    if (i < link.TableConst.size()) link.TableConst[i] = false;
  }
  ClearRuns(form, first, last);
  FinishFill(form, link);
}

void KeepColumnCopy(TDataLink& link) {
  // The first copy wins. Taking another after a fill would replace the original values with the
  // filled ones, and Cancel could no longer bring them back.
  if (!link.CopyData.empty()) return;
  link.CopyData = link.Data;
  link.CopyTableConst = link.TableConst;
}

// The smaller size limits both copies, so rows added since the copy keep their present values and
// rows removed since are not written. Without a copy nothing changes.
void RestoreColumnCopy(TDataLink& link) {
  const std::size_t n = std::min(link.CopyData.size(), link.Data.size());
  std::copy_n(link.CopyData.begin(), n, link.Data.begin());
  const std::size_t m =
      std::min(link.CopyTableConst.size(), link.TableConst.size());
  std::copy_n(link.CopyTableConst.begin(), m, link.TableConst.begin());
  DropColumnCopy(link);
}

// Clearing alone would keep the memory, hence the shrinking. An empty CopyData is also the mark by
// which KeepColumnCopy knows that it may copy again.
void DropColumnCopy(TDataLink& link) {
  link.CopyData.clear();
  link.CopyData.shrink_to_fit();
  link.CopyTableConst.clear();
  link.CopyTableConst.shrink_to_fit();
}

static const char* RuleWord(IncType rule) {
  switch (rule) {
    case IncType::LastValue:
      return "Last=";
    case IncType::Increment:
      return "Inc=";
    case IncType::Multiplier:
      return "Mult=";
    case IncType::LastValuelog:
      return "Last(log)";
  }
  return "";
}

std::string AlterValuesMacroLine(const std::string& table_name,
                                 const std::string& variable,
                                 std::int32_t first, std::int32_t last,
                                 bool clear, IncType rule,
                                 const std::string& first_text,
                                 const std::string& second_text) {
  // For table T, variable X, rows 1..10, first value 5 and increment 2 the line is "AlterValues
  // 'T'  X  Rows=1..10  First=5 Inc=2". The cut to the capacity takes characters from the end, so
  // the second value is the first to suffer.
  std::string line = "AlterValues  '" + table_name + "'  " + variable +
                     "  Rows=" + std::to_string(first) + ".." +
                     std::to_string(last) + "  ";
  if (clear)
    line += "Clear ";
  else
    line += "First=" + first_text + " " + RuleWord(rule) + second_text;
  if (line.size() > kAlterLineCapacity) line.resize(kAlterLineCapacity);
  return line;
}

}  // namespace kyv

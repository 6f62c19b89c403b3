// TableCells.cpp - reading and writing table cells, clearing a Parametric
// run and filling its sum row.
#include "tables/data/TableCells.h"

#include <cmath>
#include <string_view>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/FixedText.h"
#include "tables/data/TableCellView.h"
#include "units/UnitExpression.h"

namespace kyv {

// A cell shows as empty text when value / kNoValue exceeds this.
static constexpr Real kEmptyShowRatio = 0.99999L;
// "±" in Windows-1252.
static constexpr std::string_view kPlusMinus = "\xB1";

// Variable `var_no` of the main program, null when out of range.
static const VariableRec* MainVariable(std::int32_t var_no) {
  const BlockRec* block = G().MainBlock;
  return block ? VariableAt(*block, var_no) : nullptr;
}

// The display format of a column: its variable's for a Parametric column.
static DecForm ColumnFormat(const TableCellView& form, const TDataLink& link) {
  // A Parametric column whose VarNo names no variable falls back to the format kept in its link.
  if (form.TN != kParametricKind) return link.LForm;
  const VariableRec* var = MainVariable(link.VarNo);
  return var ? var->DisplayF : link.LForm;
}

// An index past the end of TableConst reads as "not an input", so callers need only check their
// row against Data.
static bool FlagOf(const TDataLink& link, std::size_t i) {
  return i < link.TableConst.size() && link.TableConst[i];
}

// The units text of column `col` (the units header row).
static std::string UnitsText(const TableCellView& form, const TDataLink& link,
                             std::int32_t col) {
  switch (form.TN) {
    case kParametricKind: {
      // The variable comes from the column's place in ParametricColumnVars, not from link.VarNo.
      // That list is 0-based while columns count from 1, so column 3 reads vars[2]; a column
      // outside it takes variable number 0 and shows "?" when that finds no variable.
      const auto& vars = G().ParametricColumnVars;
      const std::int32_t v =
          col >= 1 && col <= static_cast<std::int32_t>(vars.size())
              ? vars[col - 1]
              : 0;
      const VariableRec* var = MainVariable(v);
      return var ? var->Units : "?";
    }
    case kLookupKind: {
      // The brackets stay in the text: a title "T\r[C]" gives "[C]".
      const std::size_t open = link.Title.find('[');
      return open == std::string::npos ? std::string()
                                       : link.Title.substr(open);
    }
    default:
      return {};
  }
}

static std::string CellText(const TableCellView& form, const DecForm& fmt,
                            Real x, DigitGrouping grouping) {
  // The ratio catches values slightly short of kNoValue as well as kNoValue itself, where an
  // equality test would let them print as huge numbers. NaN needs its own test because every
  // ordered comparison with it is false.
  if (std::isnan(x) || x / kNoValue > kEmptyShowRatio) return {};
  // String columns leave before the exponent form is considered, since their value is a string's
  // number and not a quantity to print.
  if (fmt.Style == DecStyle::StrVar) return FormatValue(fmt, x);
  const bool exponent_form =
      form.doEFormat || (form.doingCopytoClip && form.CopyWithShift);
  return FormatValue(exponent_form ? form.EForm : fmt, x, grouping);
}

// The uncertainty shown beside a Parametric cell, kNoValue for none.
static Real CellUncertainty(const TDataLink& link, std::int32_t row) {
  // A negative UncertaintyPos marks a column that carries no uncertainties.
  if (link.UncertaintyPos < 0 || link.UncertData.empty()) return kNoValue;
  // The sum row is tested before UncertData is indexed because its uncertainty is kept apart, in
  // SumUncertainty. With 10 runs, row 11 is the sum row.
  if (row == G().TableNR[kParametricKind] + 1) return link.SumUncertainty;
  const auto i = static_cast<std::size_t>(row - 1);
  return i < link.UncertData.size() ? link.UncertData[i] : kNoValue;
}

// Converts a Parametric value from its variable's units to the variable's
// alternate units; a failed conversion leaves the error number as it was.
static void ParametricToAlternateUnits(const TDataLink& link, Real& x) {
  const VariableRec* var = MainVariable(link.VarNo);
  if (!var) return;
  Globals& g = G();
  // The pending error number is set aside and put back after the conversion, so reading a cell
  // neither hides an earlier error nor raises a new one.
  const std::int32_t held = ErrorNumber(g);
  ClearError(g);
  x = ConvertUnitValue(var->Units, var->AltUnits, x);
  SetErrorNumber(g, held);
}

// The cell value `x` in the alternate units of its column, for the
// alternate-units read. Other kinds than Parametric also give `text`;
// false when that text is empty (no alternate units, or the conversion
// failed), and the read then gives kNoValue.
static bool ToAlternateUnits(const TableCellView& form, const TDataLink& link,
                             const DecForm& fmt, Real& x, std::string& text) {
  // For Parametric columns success is not reported and `text` is not filled; ReadCell formats the
  // converted value itself.
  if (form.TN == kParametricKind) {
    ParametricToAlternateUnits(link, x);
    return true;
  }
  Globals& g = G();
  const std::int32_t held = ErrorNumber(g);
  ClearError(g);
  // Title holds the column name, a carriage return, then the units in brackets; without a return
  // the units are empty.
  const std::size_t cr = link.Title.find('\r');
  std::string units = StripEnclosingBrackets(
      cr == std::string::npos ? std::string() : link.Title.substr(cr + 1));
  if (units != "-") units = StringVarText(units, 0, /*strip=*/false);
  const std::string alt = TrimShortStr(link.AltUnits, kNameCapacity);
  text.clear();
  if (!alt.empty()) {
    x = ConvertUnitValue(units, alt, x);
    // The error number was cleared above, so an error or warning here can only come from this
    // conversion. By now `x` has been overwritten even if it failed, so callers must go by the
    // return value.
    if (!HasErrorOrWarning(g)) text = FormatValue(fmt, x);
  }
  SetErrorNumber(g, held);
  return !text.empty();
}

// Reads cell row `row` of `link`.
static Real ReadCell(const TableCellView& form, const TDataLink& link,
                     std::int32_t row, std::string& text, bool& is_input,
                     CellMode mode, bool want_uncertainty) {
  // Leaves before `text` and `is_input` are touched, so the caller's values survive a read outside
  // the column.
  if (row < 1 || row > static_cast<std::int32_t>(link.Data.size())) {
    return kNoValue;
  }
  const auto i = static_cast<std::size_t>(row - 1);
  const DecForm fmt = ColumnFormat(form, link);
  // Lookup cells always count as inputs and Parametric cells follow their flag; in the other kinds
  // no cell is reported as an input.
  is_input =
      form.TN == kParametricKind ? FlagOf(link, i) : form.TN == kLookupKind;
  Real x = link.Data[i];
  if (mode == CellMode::AltUnits &&
      !ToAlternateUnits(form, link, fmt, x, text)) {
    return kNoValue;
  }
  if (mode == CellMode::String) {
    const auto count = static_cast<Real>(G().StringTable.size());
    // Written as a negated range so that NaN fails it too. With 3 strings in the table, 0, 7 and
    // NaN all become string 1.
    if (!(x >= 1.0L && x <= count)) x = 1.0L;
  }
  // Only the String and Number modes check the column's type; the text and alternate-units modes
  // read either kind of column.
  if ((mode == CellMode::String && !link.isStrVar) ||
      (mode == CellMode::Number && link.isStrVar)) {
    SetError(kErrTableFormatMismatch);
    return kCellTypeMismatch;
  }
  const DigitGrouping grouping = mode == CellMode::PlainText
                                     ? DigitGrouping::Off
                                     : DigitGrouping::AsPreferred;
  text = CellText(form, fmt, x, grouping);
  Real u = kNoValue;
  // An empty cell gets no uncertainty, so a read asking for one gives kNoValue there even if
  // UncertData holds a number.
  if (form.TN == kParametricKind && !text.empty()) {
    u = CellUncertainty(link, row);
    if (u != kNoValue)
      text += std::string(kPlusMinus) + FormatValue(fmt, u, grouping);
  }
  return want_uncertainty ? u : x;
}

// Empties the calculated cells of run `run` in the first `nc` columns of
// `table`; a missing column ends the walk. The sum element (index `nr`)
// of an emptied column goes too when `clear_sum` is set.
static void ClearRun(MultipleTableRec* table, std::int32_t nc, std::int32_t nr,
                     std::int32_t run, bool clear_sum) {
  for (std::int32_t c = 1; c <= nc; ++c) {
    TDataLink* link = FindLink(table, c);
    if (!link) break;
    if (run < 1 || run > static_cast<std::int32_t>(link->Data.size())) {
      continue;
    }
    const auto i = static_cast<std::size_t>(run - 1);
    // Input cells are kept, and so is the sum of their column, because the walk moves on before
    // reaching the sum element.
    if (FlagOf(*link, i)) continue;
    link->Data[i] = kNoValue;
    // `nr` is a 0-based index here: with 10 runs, Data[10] is the sum element just after the last
    // run.
    if (clear_sum && nr >= 0 &&
        nr < static_cast<std::int32_t>(link->Data.size())) {
      link->Data[nr] = kNoValue;
    }
  }
  MarkChanged(StatusReason::TablesEdited);
}

// Sets the input flag of the written cell and, for a Parametric entry or
// clearing, empties the other calculated cells of its run.
static void MarkWrittenCell(const TableCellView& form, MultipleTableRec* table,
                            TDataLink& link, std::int32_t row, Real v,
                            std::int32_t nr, std::int32_t nc,
                            std::int32_t set_table_const) {
  const auto i = static_cast<std::size_t>(row - 1);
  if (form.TN != kParametricKind) {
    // Any write to a table of another kind marks the cell as an input, whatever `set_table_const`
    // says.
    if (i < link.TableConst.size()) link.TableConst[i] = true;
    return;
  }
  const bool entry = v <= kLargestEntry;
  // The flag must be set before ClearRun runs: it is what keeps the value just entered from being
  // emptied with the calculated cells of its run.
  if (set_table_const != 0 && i < link.TableConst.size()) {
    link.TableConst[i] = entry;
  }
  // A value above kClearingValue empties the run even when the write is not a user entry.
  if ((entry && set_table_const > 0) || v > kClearingValue) {
    ClearRun(table, nc, nr, row, form.NExtraRows() > 0);
  }
}

// Keeps the Parametric sum element current after `old` became `v`; it is
// emptied when the difference cannot be applied.
static void UpdateSum(TDataLink& link, std::int32_t nr, Real old, Real v) {
  if (nr < 0 || nr >= static_cast<std::int32_t>(link.Data.size())) return;
  Real& sum = link.Data[static_cast<std::size_t>(nr)];
  // Adjusting by the difference avoids summing the column again: with a sum of 10, changing a cell
  // from 2 to 5 gives 13. If any of the three is kNoValue the sum is emptied instead, and stays so
  // until FillSumAvg recomputes it.
  if (old != kNoValue && v != kNoValue && sum != kNoValue) {
    sum = sum - old + v;
    return;
  }
  sum = kNoValue;
}

static void RecordCellMacro(const TableCellView& form, const std::string& tab,
                            const TDataLink& link, std::int32_t row,
                            std::int32_t col, Real v,
                            std::int32_t set_table_const) {
  const Globals& g = G();
  // MacroMemoAdd is empty while no macro lines are wanted.
  if (!g.MacroMemoAdd) return;
  std::string head;
  // Calculated Parametric results are not recorded, while every Lookup write that reaches this
  // point is.
  if (form.TN == kParametricKind && set_table_const > 0) {
    head = "Parametric['";
  } else if (form.TN == kLookupKind) {
    head = "Lookup['";
  } else {
    return;
  }
  // With a comma as ArgSeparator, row 3 and column 2 of table "Runs" give Parametric['Runs',3,2]=
  // and the value in the column's display format.
  g.MacroMemoAdd(head + tab + "'," + std::to_string(row) + g.ArgSeparator +
                 std::to_string(col) +
                 "]=" + FormatValue(ColumnFormat(form, link), v));
}

}  // namespace kyv

kyv::Real kyv::GetMyCell(TableCellView& form, std::int32_t id, std::int32_t row,
                         std::int32_t col, std::string& text, bool& is_input,
                         CellMode mode) {
  const bool want_uncertainty = col < 0;
  // Negated in 64 bits because the most negative 32-bit number has no positive counterpart; the
  // range check before the cast back rejects it. A `col` of -3 thus asks for the uncertainty of
  // column 3.
  const std::int64_t column =
      want_uncertainty ? -static_cast<std::int64_t>(col) : col;
  MultipleTableRec* table = id >= 1 && id != form.MultipleTableID()
                                ? TableOfKind(form.TN, id)
                                : nullptr;
  const bool other_table = table != nullptr;
  if (!table) table = CurrentTableOf(form);
  if (!table || table->Links.empty()) return kNoValue;
  // Handled before the column lookup because `col` plays no part here. `text` carries the name in
  // and comes back in upper case; the first matching column wins, and -1 means none matched.
  if (row == kColumnByNameRow) {
    text = UpperAscii(text);
    for (const auto& link : table->Links) {
      if (UpperAscii(TitleNamePart(link->Title)) == text) return link->Column;
    }
    return -1.0L;
  }
  if (column > kLargestInteger) return kNoValue;
  const auto col_no = static_cast<std::int32_t>(column);
  const TDataLink* link = FindLink(table, col_no);
  if (!link) return kNoValue;
  // For header rows the item itself is in `text`; the returned -1, -2 or column number only tells
  // that it was found.
  switch (row) {
    case kTitleRow:
      text = TitleNamePart(link->Title);
      return -1.0L;
    case kTableNameRow:
      // The current table's name is taken from the view, another table's from its record.
      text = other_table ? table->Name : form.TableName();
      return -2.0L;
    case kUnitsRow:
      text = UnitsText(form, *link, col_no);
      return col_no;
    default:
      return ReadCell(form, *link, row, text, is_input, mode, want_uncertainty);
  }
}

void kyv::SetmyCell(TableCellView& form, std::int32_t id, Real v,
                    std::int32_t a_tn, std::int32_t row, std::int32_t col,
                    std::int32_t set_table_const) {
  Globals& g = G();
  MultipleTableRec* table = TableOfKind(form.TN, id);
  const bool chosen = table != nullptr;
  std::int32_t nr = 0;
  std::int32_t nc = 0;
  // A table found by its id brings its own row and column counts; the current table's counts are
  // kept in the globals by kind.
  if (chosen) {
    nr = table->NR;
    nc = table->NC;
  } else {
    table = CurrentTableOf(form);
    nr = g.TableNR[form.TN];
    nc = g.TableNC[form.TN];
  }
  TDataLink* link = FindLink(table, col);
  if (!link || row < 1 || row > static_cast<std::int32_t>(link->Data.size())) {
    return;
  }
  Real& cell = link->Data[static_cast<std::size_t>(row - 1)];
  const Real old = cell;
  cell = v;
  // Storing an equal value ends here: flags, sum, change mark and macro all stay as they were. NaN
  // never equals anything, so it goes on as a change, with a beep.
  if (v == old) return;
  if (std::isunordered(v, old)) BeepThrottled();
  // Runs before the sum is updated. After an entry the written column keeps its sum, which
  // UpdateSum then adjusts; after a clearing the sum ends up empty.
  MarkWrittenCell(form, table, *link, row, v, nr, nc, set_table_const);
  // A write to the sum element itself, row nr + 1, must not be added into the sum.
  if (a_tn > 0 && form.TN == kParametricKind && g.FormatInfo.ShowSum &&
      row <= nr) {
    UpdateSum(*link, nr, old, v);
  }
  MarkChanged(StatusReason::TablesEdited);
  if (form.TN == kLookupKind && chosen) table->Modified = true;
  RecordCellMacro(form, chosen ? table->Name : form.TableName(), *link, row, col,
                  v, set_table_const);
}

void kyv::ClearTableRun(TableCellView& form, std::int32_t run_no) {
  const Globals& g = G();
  // The counts are the Parametric table's while the table follows the view's kind, so `form` must
  // be a Parametric view.
  ClearRun(CurrentTableOf(form), g.TableNC[kParametricKind],
           g.TableNR[kParametricKind], run_no, form.NExtraRows() > 0);
}

void kyv::FillSumAvg(const TableCellView& form, std::int32_t column) {
  Globals& g = G();
  if (!g.FormatInfo.ShowSum) return;
  TDataLink* link = FindLink(CurrentTableOfKind(kParametricKind), column);
  if (!link) return;
  const std::int32_t nr = g.TableNR[kParametricKind];
  if (nr < 0 || nr >= static_cast<std::int32_t>(link->Data.size())) return;
  const auto sum_index = static_cast<std::size_t>(nr);
  Real ss = 0.0L;  // sum of squared uncertainties of the summed rows
  if (link->isStrVar) {
    // The numbers in a string column are string numbers and cannot be summed, so the sum cell gets
    // a blank string.
    link->Data[sum_index] = StoreStringValue(" ");
  } else {
    const bool with_uncertainty = form.ShowUncertainty &&
                                  link->UncertaintyPos >= 0 &&
                                  !link->UncertData.empty();
    Real sum = 0.0L;
    bool any = false;
    for (std::size_t r = 0; r < sum_index; ++r) {
      const Real x = link->Data[r];
      if (x == kNoValue) continue;
      sum += x;
      any = true;
      // The value is already in the sum; only its uncertainty is skipped.
      if (!with_uncertainty || r >= link->UncertData.size()) continue;
      const Real u = link->UncertData[r];
      if (u != kNoValue) ss += u * u;
    }
    // A column without any values gets an empty sum rather than 0.
    link->Data[sum_index] = any ? sum : kNoValue;
  }
  if (sum_index < link->TableConst.size()) link->TableConst[sum_index] = false;
  // Uncertainties combine as the root of their squares: 3 and 4 give 5. Without any, the result is
  // 0 and not kNoValue.
  link->SumUncertainty = std::sqrt(ss);
}

namespace kyv {

// The value `x` of a Parametric column in its variable's alternate units;
// false when the conversion fails.
static bool ParametricAltValue(const TDataLink& link, Real& x) {
  const VariableRec* var = MainVariable(link.VarNo);
  if (!var) return false;
  Globals& g = G();
  const std::int32_t held = ErrorNumber(g);
  ClearError(g);
  x = ConvertUnitValue(var->Units, var->AltUnits, x);
  // Must be read before the held number is restored, or an earlier error would count as a failed
  // conversion.
  const bool ok = !HasErrorOrWarning(g);
  SetErrorNumber(g, held);
  return ok;
}

}  // namespace kyv

std::string kyv::PrintCellText(const TableCellView& form, const TDataLink& link,
                               std::int32_t row, std::int32_t nr,
                               bool show_uncertainty, bool& is_input) {
  is_input = false;
  if (row < 1 || row > static_cast<std::int32_t>(link.Data.size())) return {};
  const auto i = static_cast<std::size_t>(row - 1);
  const Real x = link.Data[i];
  if (x == kNoValue) return {};
  const DecForm fmt = ColumnFormat(form, link);
  is_input = form.TN == kParametricKind && FlagOf(link, i);
  std::string text = CellText(form, fmt, x, DigitGrouping::AsPreferred);
  // Uncertainties take precedence: a column showing them prints no alternate units.
  const bool uncertainties = show_uncertainty &&
                             form.TN == kParametricKind &&
                             link.UncertaintyPos >= 0;
  if (link.ShowAltUnits && !uncertainties && !link.isStrVar) {
    Real alt = x;
    std::string alt_text;
    if (form.TN == kParametricKind) {
      if (ParametricAltValue(link, alt)) alt_text = FormatValue(fmt, alt);
    } else {
      (void)ToAlternateUnits(form, link, fmt, alt, alt_text);
    }
    // A cell of 100 in C with F as alternate units prints as "100  {212}" in a format without
    // decimals.
    text += "  {";
    text += alt_text;
    text += "}";
  }
  if (!uncertainties) return text;
  Real u = row == nr + 1 ? link.SumUncertainty
           : i < link.UncertData.size() ? link.UncertData[i]
                                        : kNoValue;
  // The printed column shows a zero uncertainty for a cell without one, where GetMyCell leaves the
  // mark off.
  if (u == kNoValue) u = 0.0L;
  text += kPlusMinus;
  text += FormatValue(fmt, u);
  return text;
}

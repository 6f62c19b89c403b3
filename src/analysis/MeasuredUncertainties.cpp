// MeasuredUncertainties.cpp - the measured-uncertainty grid's cells,
// entries and their test.
#include "analysis/MeasuredUncertainties.h"

#include <algorithm>
#include <cmath>

#include "analysis/UncertaintyDlgModel.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "solver/TokenWalk.h"
#include "tables/TableForm.h"

namespace kyv {

namespace {

// The empty cell and the unset uncertainty.
inline constexpr Real kUnsetUncertainty = -9999.0L;
// Longer units are cut to this many characters when SetEditText stores them.
inline constexpr std::size_t kMaxUnitsLength = 30;
inline constexpr std::size_t kMaxEditLength = 255;
// The relative column shows the Auto format of this many digits.
inline constexpr std::int32_t kRelativeDigits = 3;

// Zero or negative numbers give null, so callers can pass on VarNoOf's 0 for a row outside the
// grid, or a source number of 0, and test just the pointer.
VariableRec* MainVar(std::int32_t var_no) {
  const Globals& g = G();
  return g.MainBlock && var_no >= 1 ? VariableAt(*g.MainBlock, var_no) : nullptr;
}

// A second "no number" state beside -9999: this one shows as "unspecified" and keeps Ok from
// closing the dialog, while -9999 shows an empty cell.
bool Unspecified(Real u) { return u >= kNoValue; }

// Strips control characters as well as blanks. The cast to unsigned char keeps bytes above 127
// from comparing as negative and being stripped too.
std::string Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return std::string(s);
}

// The column of the current Parametric table that shows `var_no`.
const TDataLink* ColumnOf(std::int32_t var_no) {
  const TableFormRec* form = TableForms()[kParametricKind].get();
  const MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table) return nullptr;
  for (const auto& column : table->Links)
    if (column && column->VarNo == var_no) return column.get();
  return nullptr;
}

// Whether the column of `var_no` has its cell of the first run entered.
bool EnteredColumn(std::int32_t var_no) {
  const TDataLink* column = ColumnOf(var_no);
  // Runs count from 1 and rows from 0: first run 3 reads row 2, and a first run of 0 is raised to
  // run 1, row 0. A row past the end of TableConst counts as not entered.
  const std::int32_t run = std::max(1, G().TableRunFirst);
  const auto row = static_cast<std::size_t>(run - 1);
  return column && row < column->TableConst.size() && column->TableConst[row];
}

// A variable's value for the grid: HoldValue stands in for -9999.
Real ShownValue(const VariableRec& v) {
  return v.Value == kUnsetUncertainty ? v.HoldValue : v.Value;
}

}  // namespace

MeasuredUncertaintiesModel::MeasuredUncertaintiesModel(bool table_mode)
    : table_mode_(table_mode) {
  const UncertaintySetupRec& setup = G().UncertaintySetup;
  for (std::int32_t r = 1; r <= setup.NMeasured; ++r) {
    const VariableRec* v = MainVar(VarNoOf(r));
    // A row without a variable still gets an entry, so that kept_[row - 1] stays the copy for that
    // row in Cancel.
    kept_.push_back(v ? Kept{v->Uncertainty, v->RelativeUC} : Kept{});
  }
}

std::int32_t MeasuredUncertaintiesModel::VarNoOf(std::int32_t row) const {
  const UncertaintySetupRec& setup = G().UncertaintySetup;
  if (row < 1 || row > setup.NMeasured) return 0;
  // MeasuredVarNo is indexed by the row itself, from 1, without shifting.
  return setup.MeasuredVarNo[static_cast<std::size_t>(row)];
}

std::int32_t MeasuredUncertaintiesModel::RowCount() const {
  return G().UncertaintySetup.NMeasured + 1;
}

std::int32_t MeasuredUncertaintiesModel::ShownRows() const {
  return std::min(RowCount(), kMaxShownUncertRows);
}

UncertCell MeasuredUncertaintiesModel::FirstCell() const {
  const VariableRec* v = MainVar(VarNoOf(1));
  // With no measured variable the absolute column is chosen.
  const auto col = v && v->RelativeUC ? UncertColumn::Relative
                                      : UncertColumn::Absolute;
  return {1, static_cast<std::int32_t>(col)};
}

std::string MeasuredUncertaintiesModel::UncertaintyText(std::int32_t row,
                                                        std::int32_t col) const {
  VariableRec* v = MainVar(VarNoOf(row));
  if (!v) return {};
  const bool relative_col = col == static_cast<std::int32_t>(UncertColumn::Relative);
  // An uncertainty is shown in one of its two columns; the other stays empty.
  if (relative_col != v->RelativeUC) return {};
  if (Unspecified(v->Uncertainty)) return "unspecified";
  const UncertaintySetupRec& setup = G().UncertaintySetup;
  const std::int32_t source = setup.UncertaintyVarNo[static_cast<std::size_t>(row)];
  if (const VariableRec* s = MainVar(source)) {
    // Drawing the cell also refreshes the stored uncertainty from its source variable, so it
    // follows that variable's current value. The method is const, but the variable record it
    // writes to is not part of the model.
    v->Uncertainty = ShownValue(*s);
    return s->Name;
  }
  if (v->Uncertainty == kUnsetUncertainty) return {};
  const DecForm form = relative_col ? DecForm{DecStyle::Auto, kRelativeDigits}
                                    : v->DisplayF;
  return FormatValue(form, v->Uncertainty);
}

std::string MeasuredUncertaintiesModel::CellText(std::int32_t row,
                                                 std::int32_t col) const {
  if (row == 0) {
    static const char* const kHeaders[kUncertColumns] = {
        "Variable", "Value", "Units", "Absolute\nUncertainty",
        "Relative\nUncertainty"};
    return col >= 0 && col < kUncertColumns ? kHeaders[col] : "";
  }
  // A refused text stays visible in its cell in place of the stored value, until something new is
  // typed or a later test accepts it.
  if (refused_ && row == edit_row_ && col == edit_col_) return edit_s_;
  const VariableRec* v = MainVar(VarNoOf(row));
  if (!v) return {};
  switch (static_cast<UncertColumn>(col)) {
    case UncertColumn::Variable:
      return v->Name;
    case UncertColumn::Value: {
      const Real value = ShownValue(*v);
      // A variable the compile left without a value (a table column
      // before its run) shows an empty cell, not "infinity".
      if (value == kUnsetUncertainty || value >= kNoValue) return {};
      return FormatValue(v->DisplayF, value);
    }
    case UncertColumn::Units:
      return v->Units;
    case UncertColumn::Absolute:
    case UncertColumn::Relative:
      return UncertaintyText(row, col);
  }
  return {};
}

bool MeasuredUncertaintiesModel::Editable(std::int32_t row, std::int32_t col) const {
  return row >= 1 && row < RowCount() &&
         col >= static_cast<std::int32_t>(UncertColumn::Units) && col < kUncertColumns;
}

// The text alone does not decide: a source variable could itself bear the name "unspecified", and
// a refused text could read so. Both are real text, hence the tests for a refused cell and for a
// source.
bool MeasuredUncertaintiesModel::IsPlaceholder(std::int32_t row,
                                               std::int32_t col) const {
  if (row < 1 || col < static_cast<std::int32_t>(UncertColumn::Absolute))
    return false;
  if (refused_ && row == edit_row_ && col == edit_col_) return false;
  return CellText(row, col) == "unspecified" &&
         MainVar(G().UncertaintySetup
                     .UncertaintyVarNo[static_cast<std::size_t>(row)]) ==
             nullptr;
}

std::string MeasuredUncertaintiesModel::EditText(std::int32_t row,
                                                 std::int32_t col) const {
  if (!Editable(row, col)) return {};
  if (refused_ && row == edit_row_ && col == edit_col_) return edit_s_;
  const VariableRec* v = MainVar(VarNoOf(row));
  if (!v) return {};
  if (col == static_cast<std::int32_t>(UncertColumn::Units)) return v->Units;
  // The other kind's column shows nothing, and its edit starts so.
  if ((col == static_cast<std::int32_t>(UncertColumn::Relative)) !=
      v->RelativeUC)
    return {};
  const UncertaintySetupRec& setup = G().UncertaintySetup;
  if (const VariableRec* s =
          MainVar(setup.UncertaintyVarNo[static_cast<std::size_t>(row)]))
    return s->Name;
  // Typing replaces the placeholder.
  if (Unspecified(v->Uncertainty) || v->Uncertainty == kUnsetUncertainty)
    return {};
  // An edit starts from the variable's own display format in both columns, not from the short
  // relative form that the cell shows.
  return FormatValue(v->DisplayF, v->Uncertainty);
}

// A variable whose value may stand for an uncertainty when typed.
bool MeasuredUncertaintiesModel::AcceptsSource(std::int32_t var_no) const {
  const VariableRec* s = MainVar(var_no);
  if (!s) return false;
  // This test while typing is looser than CheckName, which CheckEntry applies later and which also
  // looks at the sign of InUse in table mode.
  if (s->InUse != 0) return true;
  return table_mode_ && EnteredColumn(var_no);
}

void MeasuredUncertaintiesModel::SetEditText(std::int32_t row, std::int32_t col,
                                             std::string_view text) {
  VariableRec* v = MainVar(VarNoOf(row));
  if (!v || !Editable(row, col)) return;
  if (col == static_cast<std::int32_t>(UncertColumn::Units)) {
    // Units are stored at once and leave edit_s_ alone, so CheckEntry still tests the last
    // uncertainty typed.
    v->Units = std::string(text.substr(0, kMaxUnitsLength));
    v->AutoSetUnits = false;
    return;
  }
  // Blanks go from inside the text too: "0. 5" is read as 0.5.
  std::string typed;
  for (const char c : text)
    if (c != ' ') typed += c;
  edit_row_ = row;
  edit_col_ = col;
  edit_s_ = typed.substr(0, kMaxEditLength);
  // New text starts with a clean record, so the next CheckEntry tests it in full and can report
  // its error.
  refused_ = false;
  reported_ = false;
  // An emptied cell leaves the stored uncertainty and its source as they were, and CheckEntry
  // accepts the empty text.
  if (typed.empty()) return;
  UncertaintySetupRec& setup = G().UncertaintySetup;
  std::int32_t& source = setup.UncertaintyVarNo[static_cast<std::size_t>(row)];
  // The old source is dropped before the text is read. If it stayed, UncertaintyText would
  // overwrite a typed number with the source's value at the next drawing.
  source = 0;
  if (!BeginsAsNumber(typed)) {
    const std::int32_t named = GetVarNo(*G().MainBlock, typed);
    // An error left by the name lookup is cleared, so that the one set below is what the caller
    // finds.
    ClearError(G());
    if (named >= 1 && AcceptsSource(named)) {
      source = named;
      v->UncertaintyUVarNo = named;
      v->Uncertainty = ShownValue(*MainVar(named));
      return;
    }
    SetError(kErrNoUncertaintyValue, typed);
    v->Uncertainty = 0.0L;
    return;
  }
  std::int32_t bad = 0;
  const Real value = ParseNumberText(typed, bad);
  // The stored number stays; the text waits in edit_s_ for CheckEntry to refuse.
  if (bad != 0) return;
  v->UncertaintyUVarNo = 0;
  // The sign is not tested here: zero or a negative number is stored and then refused by
  // CheckEntry.
  v->Uncertainty = value;
}

void MeasuredUncertaintiesModel::Click(std::int32_t row, std::int32_t col) {
  VariableRec* v = MainVar(VarNoOf(row));
  if (!v) return;
  // A press on the column of the kind already in force, or on another column, changes nothing.
  const bool to_relative =
      col == static_cast<std::int32_t>(UncertColumn::Relative) && !v->RelativeUC;
  const bool to_absolute =
      col == static_cast<std::int32_t>(UncertColumn::Absolute) && v->RelativeUC;
  if (!to_relative && !to_absolute) return;
  v->RelativeUC = to_relative;
  const bool set = !Unspecified(v->Uncertainty) && v->Uncertainty != kUnsetUncertainty;
  const Real value = ShownValue(*v);
  // The mark above has switched by now; without a usable number or value to convert by, the
  // uncertainty keeps its number.
  if (!set || value == 0 || value == kUnsetUncertainty) return;
  // With a value of 200, an absolute 5 becomes 5 / 200 = 0.025, and switching back gives 0.025 *
  // 200 = 5.
  v->Uncertainty = to_relative ? v->Uncertainty / value : v->Uncertainty * value;
}

// Whether one equation determines `var_no` from entered table columns
// alone: all its other variables are columns entered in the first run.
bool MeasuredUncertaintiesModel::DeterminedByTable(std::int32_t var_no) const {
  const BlockRec& main = *G().MainBlock;
  for (const EquationRec* eqn = main.FirstEqnHndl; eqn; eqn = eqn->NextEqn) {
    std::vector<std::int32_t> vars;
    // Each variable is listed once, however often the equation uses it; a repeated unknown would
    // otherwise count as several open ones.
    ForEachVariableOperand(*eqn, [&](std::int32_t n) {
      if (std::find(vars.begin(), vars.end(), n) == vars.end()) vars.push_back(n);
    });
    if (std::find(vars.begin(), vars.end(), var_no) == vars.end()) continue;
    // CheckName asks this after EnteredColumn has failed for var_no, so var_no is itself open and
    // a count of 1 means that it is the sole unknown. For x = y + y * z with y and z entered, the
    // list is x, y, z and the count is 1.
    const auto open = std::count_if(vars.begin(), vars.end(), [](std::int32_t n) {
      return !EnteredColumn(n);
    });
    if (open == 1) return true;
  }
  return false;
}

// The error a variable name typed for row `row` gives, 0 none.
std::int32_t MeasuredUncertaintiesModel::CheckName(const std::string& name,
                                                   std::int32_t row) {
  Globals& g = G();
  const std::int32_t var_no = GetVarNo(*g.MainBlock, name);
  // Clears what the lookup may have set, since an unknown name gets its own error below.
  ClearError(g);
  const VariableRec* s = MainVar(var_no);
  if (!s) {
    SetError(kErrUnrecognizedVariable, name);
    return kErrUnrecognizedVariable;
  }
  if (table_mode_) {
    const bool column = ColumnOf(var_no) != nullptr;
    // A column needs a value in the first run, entered or found from one equation; a variable
    // outside the table needs a negative InUse.
    const bool acceptable =
        column ? EnteredColumn(var_no) || DeterminedByTable(var_no) : s->InUse < 0;
    if (acceptable) return 0;
    const VariableRec* measured = MainVar(VarNoOf(row));
    SetError(kErrUncertaintyNotInTable, name, measured ? measured->Name : "");
    return kErrUncertaintyNotInTable;
  }
  if (s->InUse != 0) return 0;
  SetError(kErrUncertaintyVarUnused, name);
  return kErrUncertaintyVarUnused;
}

bool MeasuredUncertaintiesModel::CheckEntry() {
  Globals& g = G();
  ClearError(g);
  // A refusal already reported is repeated with no error set, so testing the same text again does
  // not bring up the same message twice.
  if (refused_ && reported_) return false;
  refused_ = false;
  edit_s_ = Trimmed(edit_s_);
  if (edit_s_.empty()) return true;
  bool refuse = false;
  if (!BeginsAsNumber(edit_s_)) {
    refuse = CheckName(edit_s_, edit_row_) != 0;
  } else {
    // Text that cannot be read as a number is refused without an error from here; the negated
    // comparison below also refuses a NaN.
    std::int32_t bad = 0;
    const Real value = ParseNumberText(edit_s_, bad);
    if (bad != 0) {
      refuse = true;
    } else if (!(value > 0)) {
      SetError(kErrUncertaintyNotPositive);
      refuse = true;
    }
  }
  refused_ = refuse;
  reported_ = refuse;
  return !refuse;
}

bool MeasuredUncertaintiesModel::Ok(UncertCell& unspecified) {
  // Forgetting the earlier report makes CheckEntry test a refused text again and set its error
  // anew.
  reported_ = false;
  // Here `unspecified` is left untouched: the caller tells this case by Refused() and finds the
  // cell through RefusedCell().
  if (!CheckEntry()) return false;
  // The document is marked before the search for unspecified rows, so it counts as changed even
  // when that search keeps the dialog open.
  MarkChanged(StatusReason::AnalysisStored);
  for (std::int32_t row = 1; row < RowCount(); ++row) {
    const VariableRec* v = MainVar(VarNoOf(row));
    if (!v || !Unspecified(v->Uncertainty)) continue;
    unspecified.Row = row;
    unspecified.Col = static_cast<std::int32_t>(
        v->RelativeUC ? UncertColumn::Relative : UncertColumn::Absolute);
    return false;
  }
  return true;
}

void MeasuredUncertaintiesModel::Cancel() {
  for (std::int32_t row = 1; row < RowCount(); ++row) {
    VariableRec* v = MainVar(VarNoOf(row));
    const auto i = static_cast<std::size_t>(row - 1);
    // The set-up is read afresh, so a row beyond the copies taken on opening is skipped.
    if (!v || i >= kept_.size()) continue;
    v->Uncertainty = kept_[i].Uncertainty;
    v->RelativeUC = kept_[i].RelativeUC;
  }
}

}  // namespace kyv

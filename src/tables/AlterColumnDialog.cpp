// AlterColumnDialog.cpp - the column Alter Values dialog's model.
#include "tables/AlterColumnDialog.h"

#include <algorithm>
#include <cmath>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"
#include "tables/ColumnProperties.h"
#include "tables/TableForm.h"
#include "tables/TableShapeDialogs.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Message box kind of the add-rows question (Yes / No).
static constexpr int kConfirmationBox = 9;

// Models a dialog that alters a range of rows in one table column. The constructor takes the undo
// and column copies and proposes rows and values; Apply checks the fields and carries out the
// choice; Cancel puts the column copy back, and the destructor drops it. All of them work through
// link_, which is null when no column can be altered and must be found again after rows are
// inserted, because the column objects belong to the table. A refused field is returned to the
// caller, which keeps the dialog on it.
static void AlterColumnDialogPlayErrorSound() {
  PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
}

// An early return leaves link_ null and DialogOpen untouched, and the destructor then has nothing
// to undo.
TableChgDlgModel::TableChgDlgModel(TableFormRec& form, std::int32_t column)
    : form_(form) {
  Globals& g = G();
  ClearError();
  if (form.TN != kParametricKind && form.TN != kLookupKind) return;
  link_ = FindLink(CurrentTableOf(form), column);
  if (!link_) return;
  g.DialogOpen = true;
  MakeUndo(form);
  // Any copy left from before is dropped first, so that Cancel goes back to the column as it is at
  // this opening.
  DropColumnCopy(*link_);
  KeepColumnCopy(*link_);
  if (!EquationOffered()) link_->Equation.clear();
  // A title holds the name, a carriage return and the units, the latter perhaps in brackets:
  // "Flow\r[kg/s]" gives the units "kg/s".
  const std::size_t cr = link_->Title.find('\r');
  if (cr != std::string::npos) Units = link_->Title.substr(cr + 1);
  if (!Units.empty() && Units.front() == '[' && Units.back() == ']')
    Units = Units.substr(1, Units.size() - 2);
  Choice = link_->Equation.empty() ? AlterChoice::Values
                                   : AlterChoice::Equation;
  EquationText = link_->Equation;
  const std::int32_t nr = TableRows();
  FirstRow = 1;
  LastRow = std::max(nr, 1);
  const TRect& s = form.Selection;
  // The selection counts only when it lies in this column alone and spans at least two rows. In a
  // table of 10 rows a selection of 3 to 12 gives rows 3 to 10; an empty table gives row 1 to 1.
  if (s.Left == column && s.Right == column && s.Top < s.Bottom) {
    FirstRow = std::clamp(s.Top, 1, std::max(nr, 1));
    LastRow = std::min(s.Bottom, std::max(nr, 1));
  }
  Rule = link_->theIncType;
  // This comes last because it reads FirstRow, LastRow and Rule.
  ProposeValues();
}

// Whether `link` is still a column of the window's current table.
static bool HoldsLink(const TableFormRec& form, const TDataLink* link) {
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return false;
  // Only addresses are compared and link is not followed, so the test works even when the column
  // has been destroyed.
  return std::any_of(table->Links.begin(), table->Links.end(),
                     [link](const auto& l) { return l.get() == link; });
}

TableChgDlgModel::~TableChgDlgModel() {
  if (!link_) return;
  G().DialogOpen = false;
  // The table can change while the dialog is open, so the pointer is followed only after the
  // column has been found in the current table.
  if (HoldsLink(form_, link_)) DropColumnCopy(*link_);
}

std::string TableChgDlgModel::Caption() const {
  if (!link_) return {};
  return TitleNamePart(link_->Title) + ":  Column " +
         std::to_string(link_->Column);
}

bool TableChgDlgModel::IsParametric() const {
  return form_.TN == kParametricKind;
}

bool TableChgDlgModel::IsString() const { return link_ && link_->isStrVar; }

bool TableChgDlgModel::EquationOffered() const {
  return form_.TN == kLookupKind && !IsString();
}

std::int32_t TableChgDlgModel::TableRows() const {
  return std::max(G().TableNR[static_cast<std::size_t>(form_.TN)], 0);
}

// Data may be shorter than the table, so both lengths are tested; kNoValue marks an empty cell.
// Cell and CellText make no such test and need a row that passed this one.
bool TableChgDlgModel::HasCell(std::int32_t row) const {
  return row >= 1 && row <= TableRows() &&
         row <= static_cast<std::int32_t>(link_->Data.size()) &&
         link_->Data[static_cast<std::size_t>(row - 1)] != kNoValue;
}

Real TableChgDlgModel::Cell(std::int32_t row) const {
  return link_->Data[static_cast<std::size_t>(row - 1)];
}

std::string TableChgDlgModel::CellText(std::int32_t row) const {
  const Real v = Cell(row);
  // A cell of a string column holds the number of its text in the string table.
  if (IsString()) return StringTableText(static_cast<std::int32_t>(v));
  return FormatValueNoSeparator(link_->LForm, v);
}

void TableChgDlgModel::ProposeValues() {
  // A pattern used at the last fill is proposed again with the two values kept then, not with
  // values read from the cells.
  if (link_->RepeatApplyChecked && !IsString()) {
    PatternOn = true;
    PatternItem = link_->RepeatApplyItemIndex == 1 ? AlterPattern::ApplyEvery
                                                   : AlterPattern::Repeat;
    PatternRows = std::max(link_->RepeatApplyRows, kMinPatternRows);
    FirstText = FormatValueNoSeparator(link_->LForm, link_->FirstValueField);
    SecondText =
        FormatValueNoSeparator(link_->LForm, link_->IncorLastValueField);
    return;
  }
  PatternRows = std::max(link_->RepeatApplyRows, kMinPatternRows);
  if (HasCell(FirstRow)) FirstText = CellText(FirstRow);
  if (IsString()) return;
  const std::int32_t f = FirstRow;
  // The second field is worked out backwards from the cells at FirstRow: 4 and 6 propose an
  // increment of 2 or a multiplier of 1.5. When a needed cell is empty, or the divisor is 0, the
  // field stays as it is.
  switch (Rule) {
    case IncType::Increment:
      if (HasCell(f) && HasCell(f + 1))
        SecondText =
            FormatValueNoSeparator(link_->LForm, Cell(f + 1) - Cell(f));
      return;
    case IncType::Multiplier:
      if (HasCell(f) && HasCell(f + 1) && Cell(f) != 0.0L)
        SecondText =
            FormatValueNoSeparator(link_->LForm, Cell(f + 1) / Cell(f));
      return;
    case IncType::LastValue:
    case IncType::LastValuelog:
      if (HasCell(LastRow)) SecondText = CellText(LastRow);
      return;
  }
}

void TableChgDlgModel::RuleChanged(IncType rule) {
  Rule = rule;
  // The rule is recorded even when no proposal follows. The proposals below use the first two rows
  // and the last row of the whole table, whatever FirstRow and LastRow say.
  if (PatternOn || !link_ || IsString()) return;
  switch (rule) {
    case IncType::LastValue:
    case IncType::LastValuelog:
      if (HasCell(TableRows())) SecondText = CellText(TableRows());
      return;
    case IncType::Increment:
      if (HasCell(1) && HasCell(2))
        SecondText = FormatValueNoSeparator(link_->LForm, Cell(2) - Cell(1));
      return;
    case IncType::Multiplier:
      if (HasCell(1) && HasCell(2) && Cell(1) != 0.0L)
        SecondText = FormatValueNoSeparator(link_->LForm, Cell(2) / Cell(1));
      return;
  }
}

AlterField TableChgDlgModel::Refuse(AlterField field) const {
  AlterColumnDialogPlayErrorSound();
  return field;
}

bool TableChgDlgModel::AddRowsBeyond() {
  const std::int32_t nr = TableRows();
  if (LastRow <= nr) return true;
  const std::int32_t added = LastRow - nr;
  const std::string question = "Confirmation: Add " + std::to_string(added) +
                               " rows to " + TableKindName(form_.TN) + ":" +
                               form_.TableName() + "?";
  if (ShowMessageDlg(question, kConfirmationBox, /*sound=*/true) !=
      kResultYes) {
    LastRow = nr;
    return false;
  }
  // The old pointer is kept only to be compared after the insertion. If the column number then
  // leads to another object, or to none, the result is false and the caller fills nothing.
  const TDataLink* before = link_;
  const std::int32_t column = link_->Column;
  {
    InsertRunsModel insert(form_.TN);
    insert.SelectorEnabled = false;
    insert.doInsert = true;
    insert.Where = ShapeWhere::AtBottom;
    insert.NRows = added;
    insert.OK();
    insert.Close();
  }
  // The insert model has been closed and destroyed by now, and this dialog is still open, so the
  // flag is set again.
  G().DialogOpen = true;
  link_ = FindLink(CurrentTableOf(form_), column);
  return link_ == before && link_ != nullptr;
}

// The line quotes FirstRow, LastRow and the two texts as they stand, so it is recorded only once
// the rows are settled and the fill is done.
void TableChgDlgModel::RecordMacro(bool clear) const {
  Globals& g = G();
  if (!g.MacroMemoAdd || !IsParametric()) return;
  g.MacroMemoAdd(AlterValuesMacroLine(form_.TableName(),
                                      TitleNamePart(link_->Title), FirstRow,
                                      LastRow, clear, Rule, FirstText,
                                      SecondText));
}

AlterField TableChgDlgModel::Apply() {
  if (!link_) return AlterField::None;
  ClearError();
  // FirstRow must be an existing row, but LastRow may lie beyond the table: with 10 rows, 11 is
  // refused as FirstRow, while 15 as LastRow asks to add 5.
  if (FirstRow < 1 || FirstRow > std::max(TableRows(), 1))
    return Refuse(AlterField::FirstRow);
  if (LastRow < FirstRow || LastRow > kMaxAlterRows)
    return Refuse(AlterField::LastRow);
  switch (Choice) {
    case AlterChoice::Values:
      return ApplyValues();
    case AlterChoice::Clear:
      // This is returned without Refuse, so a user who declines the extra rows hears no error
      // sound.
      if (!AddRowsBeyond()) return AlterField::LastRow;
      ClearColumnRows(form_, *link_, FirstRow, LastRow);
      RecordMacro(/*clear=*/true);
      return AlterField::None;
    case AlterChoice::Equation: {
      if (!EquationOffered() || !EquationFill)
        return Refuse(AlterField::Equation);
      if (!AddRowsBeyond()) return AlterField::LastRow;
      if (!EquationFill(form_, *link_, FirstRow, LastRow, EquationText))
        return AlterField::Equation;
      // The text is kept with the column only after the fill succeeded, cut to the capacity of a
      // line.
      link_->Equation = EquationText.substr(
          0, std::min(EquationText.size(), kAlterLineCapacity));
      return AlterField::None;
    }
  }
  return AlterField::None;
}

AlterField TableChgDlgModel::ApplyValues() {
  link_->Equation.clear();
  link_->theIncType = Rule;
  if (IsString()) {
    const std::int32_t n = StoreStringValue(FirstText);
    // Failure shows only in the error state, which is why Apply clears it beforehand; an older
    // error would refuse a good text.
    if (HasError()) return Refuse(AlterField::FirstValue);
    if (!AddRowsBeyond()) return AlterField::LastRow;
    FillColumnString(form_, *link_, n, FirstRow, LastRow);
    link_->RepeatApplyChecked = false;
    RecordMacro(/*clear=*/false);
    return AlterField::None;
  }
  AlterRule rule;
  rule.Rule = Rule;
  rule.Pattern = PatternOn ? PatternItem : AlterPattern::None;
  rule.PatternRows = std::max(PatternRows, kMinPatternRows);
  if (!ReadAlterField(FirstText, rule.First))
    return Refuse(AlterField::FirstValue);
  if (!ReadAlterField(SecondText, rule.Second))
    return Refuse(AlterField::IncorLast);
  // The rule is checked against the requested range before any rows are added, so a refused field
  // leaves the table's size alone.
  if (const AlterField bad = CheckAlterRule(rule, FirstRow, LastRow);
      bad != AlterField::None)
    return Refuse(bad);
  if (!AddRowsBeyond()) return AlterField::LastRow;
  FillColumnByRule(form_, *link_, rule, FirstRow, LastRow);
  link_->RepeatApplyChecked = PatternOn;
  if (PatternOn) {
    // Stored as 1 for ApplyEvery and 0 for Repeat, which is how ProposeValues reads it at the next
    // opening.
    link_->RepeatApplyItemIndex = PatternItem == AlterPattern::ApplyEvery;
    link_->RepeatApplyRows = rule.PatternRows;
    link_->FirstValueField = rule.First;
    link_->IncorLastValueField = rule.Second;
  }
  RecordMacro(/*clear=*/false);
  return AlterField::None;
}

void TableChgDlgModel::Cancel() {
  if (!link_) return;
  // The copy goes back first, so that FillSumAvg works on the restored cells.
  if (!link_->CopyData.empty()) RestoreColumnCopy(*link_);
  if (IsParametric()) FillSumAvg(form_, link_->Column);
}

}  // namespace kyv

// AlterColumnDialog.h - the Alter Values dialog of one Parametric or
// Lookup table column without its widgets: the rows and values it
// proposes, the fields it refuses, and its OK step, which fills through
// AlterValues.h; the equation choice is handed to a fill of the compiler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tables/TableForm.h"
#include "tables/data/AlterValues.h"

namespace kyv {

inline constexpr int kAlterColumnHelpContext = 172;
// The most rows LastRow may name.
inline constexpr std::int32_t kMaxAlterRows = 999999;

// The dialog's three choices.
enum class AlterChoice : std::uint8_t { Clear, Values, Equation };

// Computes rows `first`..`last` of `link` (a column of the window's
// current Lookup table) from `equation`; reports its own errors and gives
// false when the dialog is to stay open.
using ColumnEquationFill =
    std::function<bool(TableFormRec& form, TDataLink& link,
                       std::int32_t first, std::int32_t last,
                       const std::string& equation)>;

class TableChgDlgModel {
 public:
  // Column `column` (1-based) of the window's current table: the window's
  // undo copy and the column's copy for Cancel are taken, and the rows,
  // choice and values shown are proposed from the grid selection and what
  // the column kept. Without such a column the model is not Valid().
  TableChgDlgModel(TableFormRec& form, std::int32_t column);
  // Drops the column's copy; the dialog is closed.
  ~TableChgDlgModel();
  TableChgDlgModel(const TableChgDlgModel&) = delete;
  TableChgDlgModel& operator=(const TableChgDlgModel&) = delete;

  bool Valid() const { return link_ != nullptr; }
  TDataLink* Link() const { return link_; }
  // The column's header name + ":  Column " + its number.
  std::string Caption() const;
  bool IsParametric() const;
  bool IsString() const;
  // "Enter Equation": a numeric column of a Lookup table.
  bool EquationOffered() const;
  // Rows of the table now (the most FirstRow may be).
  std::int32_t TableRows() const;

  // "Last (linear)", "Increment", ... chosen while no pattern is on: the
  // second field proposes the last row's value, row 2 minus row 1, or row
  // 2 divided by row 1.
  void RuleChanged(IncType rule);

  // OK and Apply: the choice is carried out over FirstRow..LastRow. The
  // field refused (error sound played) or None when done; rows beyond the
  // table are added first once the user agrees, else LastRow is set back
  // to the table's rows and refused.
  AlterField Apply();
  // Cancel: the column as it was when the dialog opened.
  void Cancel();

  std::int32_t FirstRow = 1;
  std::int32_t LastRow = 1;
  AlterChoice Choice = AlterChoice::Values;
  std::string FirstText;
  std::string SecondText;
  IncType Rule = IncType::LastValue;
  bool PatternOn = false;
  AlterPattern PatternItem = AlterPattern::Repeat;  // Repeat or ApplyEvery
  std::int32_t PatternRows = 10;
  std::string EquationText;
  std::string Units;
  // The equation fill; unset, the equation choice is refused.
  ColumnEquationFill EquationFill;

 private:
  void ProposeValues();
  std::string CellText(std::int32_t row) const;
  bool HasCell(std::int32_t row) const;
  Real Cell(std::int32_t row) const;
  AlterField Refuse(AlterField field) const;
  // Asks to add the rows beyond the table and adds them; false when the
  // user declines (LastRow set back).
  bool AddRowsBeyond();
  AlterField ApplyValues();
  void RecordMacro(bool clear) const;

  TableFormRec& form_;
  TDataLink* link_ = nullptr;
};

}  // namespace kyv

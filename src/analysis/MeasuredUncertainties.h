// MeasuredUncertainties.h - the grid of measured uncertainties without its
// widgets: one row per measured variable of the set-up with its value,
// units and absolute or relative uncertainty, what typing into a cell
// stores, the entry test, the switch between the two kinds, OK's check
// for unspecified uncertainties and Cancel's copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// Columns of the grid; the first three are fixed.
enum class UncertColumn : std::int32_t {
  Variable = 0,
  Value = 1,
  Units = 2,
  Absolute = 3,
  Relative = 4,
};
inline constexpr std::int32_t kUncertColumns = 5;
// Rows shown at most, the header included; more scroll.
inline constexpr std::int32_t kMaxShownUncertRows = 13;

// A cell of the grid: data row from 1 (row 0 is the header).
struct UncertCell {
  std::int32_t Row = 0;
  std::int32_t Col = 0;
};

class MeasuredUncertaintiesModel {
 public:
  // Opening: the rows of the set-up, Cancel's copies taken. Table mode
  // accepts Parametric columns as uncertainty variables.
  explicit MeasuredUncertaintiesModel(bool table_mode);

  std::int32_t RowCount() const;    // header included
  std::int32_t ShownRows() const;   // at most kMaxShownUncertRows
  // The cell selected on opening: row 1, relative column when the first
  // variable's uncertainty is relative.
  UncertCell FirstCell() const;

  // What a cell shows ("Absolute\nUncertainty" in the header).
  std::string CellText(std::int32_t row, std::int32_t col) const;
  bool Editable(std::int32_t row, std::int32_t col) const;
  // Whether the cell shows the "unspecified" placeholder, which is no
  // text: an edit of it starts empty.
  bool IsPlaceholder(std::int32_t row, std::int32_t col) const;
  // The text an edit of the cell starts from.
  std::string EditText(std::int32_t row, std::int32_t col) const;
  // Stores a typed text: units, or a number or variable as uncertainty.
  void SetEditText(std::int32_t row, std::int32_t col, std::string_view text);
  // A press on a data row: column 4 of an absolute uncertainty makes it
  // relative, column 3 of a relative one absolute.
  void Click(std::int32_t row, std::int32_t col);

  // The test of the last text typed into an uncertainty cell: true when
  // accepted; else its error is left set (594, 597, 598, 580, or none for
  // a text that is no number) and RefusedCell tells where. A refused text
  // is reported once: testing it again before anything new is typed
  // refuses it with no error set.
  [[nodiscard]] bool CheckEntry();
  bool Refused() const { return refused_; }
  UncertCell RefusedCell() const { return {edit_row_, edit_col_}; }

  // OK: the entry test (reporting a refused text again), then the first
  // row still unspecified; true when
  // the dialog may close. `unspecified` receives that row's uncertainty
  // cell.
  [[nodiscard]] bool Ok(UncertCell& unspecified);
  // Cancel: uncertainties and relative marks as they were on opening.
  void Cancel();

 private:
  struct Kept {
    Real Uncertainty = 0.0L;
    bool RelativeUC = false;
  };
  std::int32_t VarNoOf(std::int32_t row) const;
  std::string UncertaintyText(std::int32_t row, std::int32_t col) const;
  bool AcceptsSource(std::int32_t var_no) const;
  bool DeterminedByTable(std::int32_t var_no) const;
  std::int32_t CheckName(const std::string& name, std::int32_t row);

  bool table_mode_;
  std::vector<Kept> kept_;
  std::int32_t edit_row_ = 0;
  std::int32_t edit_col_ = 0;
  std::string edit_s_;
  bool refused_ = false;
  bool reported_ = false;  // the refused text's error was handed out
};

}  // namespace kyv

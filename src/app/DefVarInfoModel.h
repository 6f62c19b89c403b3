// DefVarInfoModel.h - the Default Variable Information dialog without its
// window: the grid of the 26 letter records, edited in place in the
// settings; Apply copies the fields changed since opening to the current
// block's variables of each letter and records DEFVARINFO statements;
// Store and Load of .DVI files; Cancel puts the table back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "core/settings/DefaultVarInfoFile.h"

namespace kyv {

inline constexpr int kDefVarInfoHelpContext = 39;
inline constexpr int kDefVarInfoColumns = 7;
// Grid columns.
enum DefVarInfoColumn : int {
  kDviColLetter = 0,
  kDviColGuess = 1,
  kDviColLower = 2,
  kDviColUpper = 3,
  kDviColStyle = 4,
  kDviColDigits = 5,
  kDviColUnits = 6,
};
inline constexpr std::size_t kDefaultUnitsCapacity = 30;

// The letter the grid shows for a display style.
char DefVarInfoStyleLetter(DecStyle style);

enum class DviStoreOutcome {
  Refused,      // a bad number is pending; nothing written
  Preferences,  // a preferences file was written; the dialog stays
  Stored,       // the .DVI file was written; the dialog closes
  Failed,       // the file could not be written (error shown)
};

class DefVarInfoModel {
 public:
  // Takes the backup of the table as it is now.
  DefVarInfoModel();

  // The text of a cell (row 0 is letter A).
  std::string CellText(int row, int col) const;
  // Typed text for columns 1 to 3 and 6; a number that does not read is
  // remembered as the pending bad cell, with nothing stored.
  void SetEditText(int row, int col, std::string_view text);
  void SetStyle(int row, DecStyle style);
  void SetDigits(int row, std::int32_t digits);

  // The cell of the last number that failed to read; -1 when none.
  int ErrRow() const { return err_row_; }
  int ErrCol() const { return err_col_; }
  // A click elsewhere while a number is pending: the error sound, and the
  // next move is allowed.
  void LeaveBadCell();

  // Copies the changed fields to the variables of the current block and
  // records them. False, with the error sound and nothing applied, while
  // a bad number is pending.
  [[nodiscard]] bool Apply();
  // Apply, then the document counts as changed; true when the dialog may
  // close.
  [[nodiscard]] bool Ok();
  // Puts the table back as it was at opening.
  void Cancel();

  // The DEFVARINFO statements of the changes since opening.
  std::vector<std::string> ChangeStatements() const;

  // The file Store proposes.
  std::string ProposedFileName() const;
  // Apply, then writes `file`: a preferences file for ".prf" (any case),
  // else a .DVI file that becomes the default-information file.
  DviStoreOutcome Store(const std::string& file);
  // Reads a .DVI file into the table; false, after a message, with the
  // table unchanged when it cannot be read or is not a .DVI file.
  bool Load(const std::string& file);

  const DefaultVarInfoTable& Backup() const { return backup_; }

 private:
  void ApplyToVariables() const;

  DefaultVarInfoTable backup_;
  int err_row_ = -1;
  int err_col_ = -1;
};

}  // namespace kyv

// TFileErrDlg.h - the file-problem dialog: a text file that did not read
// as numbers, shown read-only, with the rows to skip, the column
// delimiter, string columns and the header and units lines to choose.
#pragma once

#include <cstdint>
#include <string>

#include "core/ui/TDlgForm.h"
#include "tables/data/TableText.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kyv {

class TFileErrDlg : public TDlgForm {
 public:
  explicit TFileErrDlg(QWidget* parent);
  ~TFileErrDlg() override;

  // Set by the opener before FormActivate; read back after OK.
  std::string FileName;
  std::int32_t SkipRows = 0;
  char DelimChar = '\t';  // ' ', '\t', ',', ';' or 1 for any of them
  bool ReadHeaders = false;
  bool ReadUnits = false;

  // Caption, file name, the file's text and the delimiter shown.
  void FormActivate();
  // The choices into the fields above, then the dialog closes.
  void OKBtnClick();
  // "Line:" and "Col:" of the caret in the text.
  void ShowCaretPlace();

  // Asks about `request` over `parent`: the answer of the user.
  static FileProblemAnswer Ask(QWidget* parent,
                               const FileProblemRequest& request);

  QLabel* ErrMsgS = nullptr;
  QLabel* FileL = nullptr;
  QPlainTextEdit* REdit = nullptr;
  QLabel* ContentsLabel = nullptr;
  QLabel* CaretPlaceLabel = nullptr;
  QCheckBox* SkipRowsCB = nullptr;
  QSpinBox* SpinRows = nullptr;
  QLabel* RowsLabel = nullptr;
  QComboBox* DelimBox = nullptr;
  QLabel* DelimiterLabel = nullptr;
  QCheckBox* StringCB = nullptr;
  QCheckBox* ReadHeadersCB = nullptr;
  QCheckBox* ReadUnitsCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kyv

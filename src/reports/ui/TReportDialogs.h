// TReportDialogs.h - the Report window's small dialogs: the clipboard
// format to paste, the tab stops of a rich-text control's current
// paragraphs, the plot to insert, and the variable to insert with what of
// it shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/TDlgForm.h"
#include "reports/ReportDialogModels.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMimeData;
class QPushButton;
class QTextEdit;

namespace kyv {

class TPasteSpecialDlg : public TDlgForm {
 public:
  // Lists what `data` holds.
  TPasteSpecialDlg(QWidget* parent, const QMimeData& data);

  QListWidget* FormatListBox = nullptr;
  // After OK: the chosen format's position in the clipboard's list, and
  // its MIME type.
  int FormatNo = -1;
  std::string Format;
  const std::vector<PasteFormatLine>& Lines() const { return lines_; }
  void AcceptChosenFormat();

 private:
  std::vector<PasteFormatLine> lines_;
  std::vector<std::string> formats_;
};

class TSetTabsDlg : public TDlgForm {
 public:
  // Edits the tab stops of `rtf`'s current paragraphs.
  TSetTabsDlg(QWidget* parent, QTextEdit& rtf);

  TabStopsModel Model;
  QListWidget* TabStopListBox = nullptr;
  QLineEdit* TabStopEdit = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* RemoveButton = nullptr;
  QPushButton* Units = nullptr;

  void UnitsClick();
  void AddButtonClick();
  void RemoveButtonClick();
  void OKBtnClick();

 private:
  void ShowModel();
  QTextEdit& rtf_;
};

class TSelectPlotDlg : public TDlgForm {
 public:
  TSelectPlotDlg(QWidget* parent, const std::vector<std::string>& captions);

  QListWidget* PlotListBox = nullptr;
  QCheckBox* AutoUpdate = nullptr;
  int PlotNo = -1;  // 1-based after OK
  void OKBtnClick();
};

// The variable to insert and how it shows; the Report and the Diagram's
// rich texts both open it.
class TInsertVarintoRTFDlg : public TDlgForm {
 public:
  explicit TInsertVarintoRTFDlg(QWidget* parent);

  InsertVarDlgModel Model;
  QListWidget* VarList = nullptr;
  QCheckBox* HideArrayElmtsCB = nullptr;
  QCheckBox* NameBox = nullptr;
  QCheckBox* ValueBox = nullptr;
  QCheckBox* UnitsBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  std::int32_t VarNo = 0;
  std::int32_t InsertType = 0;

  void FillVarList();
  void HideArrayElmtsCBClick();
  void OKBtnClick();
};

}  // namespace kyv

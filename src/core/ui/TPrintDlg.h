// TPrintDlg.h - the Print dialog over PrintDialogModel: the item boxes
// (three-state for items chosen part by part, whose click opens
// TPrintSelectDlg), the printer, page range, copies, colour and page
// breaks; Preview keeps the dialog open, Print prints and closes it.
#pragma once

#include "core/print/PrintRun.h"
#include "core/print/PrintSelection.h"
#include "core/ui/TDlgForm.h"

#include <QPointer>

#include <functional>
#include <map>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kyv {

class TPrintProgressDlg;

class TPrintDlg : public TDlgForm {
 public:
  // Prints on `printer`, the one the main window keeps.
  explicit TPrintDlg(QPrinter& printer, QWidget* parent = nullptr);
  ~TPrintDlg() override;

  PrintDialogModel Model;
  // The printer set-up dialog, run by a click on the printer's name.
  std::function<void()> RunPrintSetup;
  // Gives the remembered window the focus back after a run.
  std::function<void()> RestoreFocus;

  void OKBtnClick();
  void PreviewButtonClick();
  // A preview waiting over the dialog is cancelled first.
  void reject() override;
  void UnselectBtnClick();
  // A click on item `tag`'s box.
  void ItemClick(int tag);

  QCheckBox* ItemBox(int tag) const;
  QCheckBox* LineNumbersBox() const { return line_numbers_; }
  QLineEdit* PrinterEdit() const { return printer_edit_; }
  QRadioButton* AllButton() const { return all_; }
  QRadioButton* PagesButton() const { return pages_; }
  QLineEdit* PageRangeEdit() const { return range_; }
  QSpinBox* CopiesEdit() const { return copies_; }
  QCheckBox* ColorBox() const { return color_; }
  QCheckBox* PageBreaksBox() const { return breaks_; }
  QPushButton* PreviewButton() const { return preview_; }
  QPushButton* PrintButton() const { return print_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* UnselectButton() const { return unselect_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // FormActivate: the model fills, the controls show it.
  void FormActivate();
  void ShowBoxes();
  void ShowPrinter();
  // The controls into the model.
  void TakeControls();
  PrintRunOutcome Run(bool preview);
  // Without a printer, asks whether to print to a PDF file and sets the
  // printer to the file chosen; false when the user declined.
  bool ChoosePdfWithoutPrinter();

  QPrinter& printer_;
  std::map<int, QCheckBox*> boxes_;
  QCheckBox* line_numbers_ = nullptr;
  QLineEdit* printer_edit_ = nullptr;
  QRadioButton* all_ = nullptr;
  QRadioButton* pages_ = nullptr;
  QLineEdit* range_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QCheckBox* color_ = nullptr;
  QCheckBox* breaks_ = nullptr;
  QPushButton* preview_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* unselect_ = nullptr;
  QPointer<TPrintProgressDlg> progress_;
};

}  // namespace kyv

// TPrintSelectDlg.h - the list of an item's parts with check marks, OK,
// Cancel, All and None, over PrintSelectModel; resizable, never below its
// first size. A click on an entry's text toggles its mark as a click on
// the mark does.
#pragma once

#include "core/print/PrintSelection.h"
#include "core/ui/TDlgForm.h"

class QListWidget;
class QPushButton;

namespace kyv {

class TPrintSelectDlg : public TDlgForm {
 public:
  TPrintSelectDlg(PrintSelectModel& model, QWidget* parent = nullptr);

  PrintSelectModel& Model() { return model_; }
  QListWidget* ListBox() const { return list_; }
  QPushButton* OKBtn() const { return ok_; }
  QPushButton* CancelBtn() const { return cancel_; }
  QPushButton* AllButton() const { return all_; }
  QPushButton* NoneButton() const { return none_; }

 private:
  // The marks of the list into the model.
  void TakeMarks();

  PrintSelectModel& model_;
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* all_ = nullptr;
  QPushButton* none_ = nullptr;
  bool mark_clicked_ = false;  // the press toggled a mark itself
};

}  // namespace kyv

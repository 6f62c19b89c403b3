// TReplaceDialog.h - the find-and-replace dialog of the Equations window,
// a view of ReplaceModel (kept by its owner between uses) acting on a
// ReplaceTarget.
#pragma once

#include "core/dialogs/ReplaceModel.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kyv {

class TReplaceDialog : public QDialog {
 public:
  TReplaceDialog(ReplaceModel& model, ReplaceTarget& target,
                 QWidget* parent = nullptr);

  QLineEdit* FindWhat() const { return find_what_; }
  QLineEdit* ReplaceWith() const { return replace_with_; }
  QCheckBox* WholeWord() const { return whole_word_; }
  QCheckBox* MatchCase() const { return match_case_; }
  QRadioButton* CursorPosRB() const { return cursor_rb_; }
  QRadioButton* TopRB() const { return top_rb_; }
  QPushButton* FindNext() const { return find_next_; }
  QPushButton* Replace() const { return replace_; }
  QPushButton* ReplaceAll() const { return replace_all_; }
  QPushButton* Cancel() const { return cancel_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Controls to the model before an action, its caption back after.
  void Run(void (ReplaceModel::*action)(ReplaceTarget&));

  ReplaceModel& model_;
  ReplaceTarget& target_;
  QLineEdit* find_what_ = nullptr;
  QLineEdit* replace_with_ = nullptr;
  QCheckBox* whole_word_ = nullptr;
  QCheckBox* match_case_ = nullptr;
  QRadioButton* cursor_rb_ = nullptr;
  QRadioButton* top_rb_ = nullptr;
  QPushButton* find_next_ = nullptr;
  QPushButton* replace_ = nullptr;
  QPushButton* replace_all_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kyv

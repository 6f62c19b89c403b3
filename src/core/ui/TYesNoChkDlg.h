// TYesNoChkDlg.h - a yes/no question with "Do not show this dialog again";
// the question, caption and check-box texts are numbered messages.
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace kyv {

class TYesNoChkDlg : public QDialog {
 public:
  explicit TYesNoChkDlg(QWidget* parent = nullptr);
  ~TYesNoChkDlg() override;

  // Set by the caller before showing.
  int MessageNo = 0;  // the question
  int CaptionNo = 0;
  int CBNo = 0;       // the check box's text
  bool Chked = false;  // the check box, in and out

  QPushButton* YesBtn() const { return yes_; }
  QPushButton* NoBtn() const { return no_; }
  QCheckBox* CheckBox() const { return check_; }
  QPlainTextEdit* Memo() const { return memo_; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* memo_ = nullptr;
  QCheckBox* check_ = nullptr;
  QPushButton* yes_ = nullptr;
  QPushButton* no_ = nullptr;
};

}  // namespace kyv

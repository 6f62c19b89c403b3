// TWarnMultCopy.h - the dialog that asks whether to start another copy
// while one runs, with "Do not show this dialog again".
#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace kyv {

class TWarnMultCopy : public QDialog {
 public:
  explicit TWarnMultCopy(QWidget* parent = nullptr);

  // Yes pressed.
  bool StartAnother() const { return result() == QDialog::Accepted; }
  bool DoNotShowAgain() const;
  QCheckBox* DoNotShowBox() const { return do_not_show_; }

 private:
  QPlainTextEdit* memo_ = nullptr;
  QCheckBox* do_not_show_ = nullptr;
};

}  // namespace kyv

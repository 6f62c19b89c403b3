// TPassWordDlg.h - asks for the password that protects a document's
// equations, twice when a new one is chosen. The entry is never shown.
#pragma once

#include "core/dialogs/PassWordModel.h"

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kyv {

class TPassWordDlg : public QDialog {
 public:
  explicit TPassWordDlg(QWidget* parent = nullptr);

  PassWordModel Model;  // ConfirmIt is set by the caller before showing
  QLineEdit* PasswordEdit() const { return edit_; }
  QPushButton* OKBtn() const { return ok_; }
  // The accepted entry (Windows-1252).
  std::string Entry() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OKBtnClick();
  void StartEntry();

  QLineEdit* edit_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace kyv

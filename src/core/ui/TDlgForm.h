// TDlgForm.h - the base of the program's dialogs: F1 and the Help button
// of the button box open the help page of the dialog's help context.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QPushButton;

namespace kyv {

class TDlgForm : public QDialog {
 public:
  explicit TDlgForm(QWidget* parent = nullptr, int help_context = 0);

  int HelpContext() const { return help_context_; }
  void SetHelpContext(int context) { help_context_ = context; }
  // The context help opens now; a dialog with pages gives each its own.
  virtual int CurrentHelpContext() const { return help_context_; }
  // Opens the help page of CurrentHelpContext().
  void ShowHelp() const;
  // Adds the Help button to `buttons`.
  QPushButton* AddHelpButton(QDialogButtonBox* buttons);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int help_context_ = 0;
};

}  // namespace kyv

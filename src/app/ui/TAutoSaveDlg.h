// TAutoSaveDlg.h - the auto-save timer's question for an untitled
// document: name it with Save As, or switch auto-saving off.
#pragma once

#include <QDialog>

class QPushButton;

namespace kyv {

class TAutoSaveDlg : public QDialog {
 public:
  explicit TAutoSaveDlg(QWidget* parent = nullptr);

  // "Save File As..." accepts the dialog, "Disable Autosave" rejects it.
  QPushButton* SaveAsButton() const { return save_as_; }
  QPushButton* DisableButton() const { return disable_; }

 private:
  QPushButton* save_as_ = nullptr;
  QPushButton* disable_ = nullptr;
};

}  // namespace kyv

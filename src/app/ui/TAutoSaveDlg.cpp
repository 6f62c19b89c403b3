// TAutoSaveDlg.cpp - the auto-save question.
#include "app/ui/TAutoSaveDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyv {

// Only asks the question: the caller learns the choice from the dialog result and does the saving
// or the switching off itself. Enter takes the default Save As button, while Escape or closing the
// window gives the same result as the disable button.
TAutoSaveDlg::TAutoSaveDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Message from  AutoSave"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(
      QStringLiteral(
          "Autosave requires that you provide a name for this new file."),
      this));
  auto* buttons = new QHBoxLayout;
  save_as_ = new QPushButton(QStringLiteral("Save File As..."), this);
  disable_ = new QPushButton(QStringLiteral("Disable Autosave"), this);
  save_as_->setDefault(true);
  buttons->addWidget(save_as_);
  buttons->addWidget(disable_);
  layout->addLayout(buttons);
  connect(save_as_, &QPushButton::clicked, this, &QDialog::accept);
  connect(disable_, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace kyv

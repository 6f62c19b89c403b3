// TDlgForm.cpp - the dialog base with its help key and button.
#include "core/ui/TDlgForm.h"

#include "core/dialogs/HelpTopics.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

namespace kyv {

// Gives dialogs their help: F1 and the Help button both end in ShowHelp(), which asks the virtual
// CurrentHelpContext() at that moment, so a derived dialog can answer by its current page.
TDlgForm::TDlgForm(QWidget* parent, int help_context)
    : QDialog(parent), help_context_(help_context) {}

void TDlgForm::ShowHelp() const { ShowHelpTopic(CurrentHelpContext()); }

QPushButton* TDlgForm::AddHelpButton(QDialogButtonBox* buttons) {
  QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [this] { ShowHelp(); });
  return help;
}

void TDlgForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelp();
    event->accept();
    return;
  }
  // Other keys must reach QDialog, which handles Escape and Enter.
  QDialog::keyPressEvent(event);
}

}  // namespace kyv

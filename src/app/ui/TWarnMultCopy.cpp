// TWarnMultCopy.cpp - the running-copy warning dialog.
#include "app/ui/TWarnMultCopy.h"

#include "core/errors/Messages.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace kyv {

// Puts a yes/no question to the user, with message 391 in a read-only memo and a check box for not
// asking again. Yes accepts the dialog and No rejects it, so the answer is the dialog's result,
// while the check box is read separately.
inline constexpr int kOtherCopyMessage = 391;

TWarnMultCopy::TWarnMultCopy(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Warning"));
  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  // An empty first line, then the message centred on the second.
  memo_->setPlainText(QStringLiteral("\n") +
                      ToQString(GetMessageText(kOtherCopyMessage)));
  QTextCursor cursor(memo_->document());
  // The block format goes to the cursor's block alone; with the cursor left at the start, the
  // empty first line would be centred instead of the message.
  cursor.movePosition(QTextCursor::End);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.mergeBlockFormat(centred);
  do_not_show_ =
      new QCheckBox(QStringLiteral("Do not show this dialog again"), this);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_);
  layout->addWidget(do_not_show_);
  layout->addWidget(buttons);
}

// The box doesn't depend on the button pressed, so its state can be read after No as well.
bool TWarnMultCopy::DoNotShowAgain() const { return do_not_show_->isChecked(); }

}  // namespace kyv

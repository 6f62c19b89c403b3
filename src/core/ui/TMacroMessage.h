// TMacroMessage.h - the box of a macro's MESSAGEDIALOG: its text with
// clickable web links above up to three buttons, left (result 1), middle
// (3) and right (2).
#pragma once

#include <QDialog>

#include "platform/Services.h"

class QPushButton;
class QTextBrowser;

namespace kyv {

class TMacroMessage final : public QDialog {
 public:
  TMacroMessage(const MacroMessageRequest& request, QWidget* parent);

  QTextBrowser* Message() const { return message_; }
  // Left, right, middle.
  QPushButton* Button(int result) const;

 private:
  QTextBrowser* message_ = nullptr;
  QPushButton* buttons_[3] = {};
};

}  // namespace kyv

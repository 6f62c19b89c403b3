// OkCancelRow.h - the OK and Cancel buttons of the small table dialogs.
#pragma once

#include <QString>

#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace kyv {

// Adds OK (the default button, running `ok_click`) and Cancel (rejecting
// the dialog) right-aligned to `layout`, named `ok_name` and `cancel_name`.
void AddOkCancelRow(QDialog& dialog, QBoxLayout& layout, QPushButton*& ok,
                    const QString& ok_name, QPushButton*& cancel,
                    const QString& cancel_name,
                    const std::function<void()>& ok_click);

}  // namespace kyv

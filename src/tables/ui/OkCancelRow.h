// OkCancelRow.h - the OK and Cancel buttons of the small table dialogs.
#pragma once

#include <QString>

#include <functional>

class QBoxLayout;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace kyv {

class TDlgForm;

// Adds OK (the default button, running `ok_click`) and Cancel (rejecting
// the dialog) right-aligned to `layout`, named `ok_name` and `cancel_name`.
void AddOkCancelRow(QDialog& dialog, QBoxLayout& layout, QPushButton*& ok,
                    const QString& ok_name, QPushButton*& cancel,
                    const QString& cancel_name,
                    const std::function<void()>& ok_click);

// The Alter Values dialogs' button box: OK (running `ok_click`), Cancel
// (rejecting), Apply (running `apply_click`) and Help, named "OKBtn",
// "CancelBtn" and "Apply"; the caller places the box.
QDialogButtonBox* MakeOkCancelApplyBox(TDlgForm& dialog, QPushButton*& ok,
                                       QPushButton*& cancel,
                                       QPushButton*& apply,
                                       const std::function<void()>& ok_click,
                                       const std::function<void()>& apply_click);

// Gives a refused field the focus with its text selected.
void RefocusField(QWidget* field);

}  // namespace kyv

// NamedWidgets.h - the small widgets dialogs build by the dozen, each
// created with its parent and given the object name that tests and the
// macro statements find it by.
#pragma once

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace kyv {

QCheckBox* Check(QWidget* parent, const char* name, const char* text);
QRadioButton* Radio(QWidget* parent, const char* name, const char* text);
QLineEdit* Edit(QWidget* parent, const char* name);

}  // namespace kyv

// NamedWidgets.h - the small widgets dialogs build by the dozen, each
// created with its parent and given the object name that tests and the
// macro statements find it by.
#pragma once

#include <string>

class QCheckBox;
class QLineEdit;
class QObject;
class QRadioButton;
class QString;
class QWidget;

namespace kyv {

QCheckBox* Check(QWidget* parent, const char* name, const char* text);
QRadioButton* Radio(QWidget* parent, const char* name, const char* text);
QLineEdit* Edit(QWidget* parent, const char* name);

void SetObjectName(QObject* object, const char* name);
void SetObjectName(QObject* object, const QString& name);
void SetObjectName(QObject* object, const std::string& name);

// The widget, given its object name: built and named in one expression.
template <class W, class Name>
W* Named(W* widget, const Name& name) {
  SetObjectName(widget, name);
  return widget;
}

}  // namespace kyv

// NamedWidgets.cpp - named check boxes, radio buttons and edits.
#include "core/ui/NamedWidgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace kyv {

// Creates dialog widgets already named, so that code can find them by object name. Texts and names
// given as char pointers are read as Latin-1. A widget with a parent is owned and deleted by it;
// one made with a null parent is the caller's to delete.
QCheckBox* Check(QWidget* parent, const char* name, const char* text) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* text) {
  auto* button = new QRadioButton(QString::fromLatin1(text), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

void SetObjectName(QObject* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
}

void SetObjectName(QObject* object, const QString& name) {
  object->setObjectName(name);
}

// fromStdString reads UTF-8 where the char pointer overload reads Latin-1, so the two agree on
// ASCII names only.
void SetObjectName(QObject* object, const std::string& name) {
  object->setObjectName(QString::fromStdString(name));
}

}  // namespace kyv

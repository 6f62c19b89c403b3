// UnitsEditPopup.cpp - the units edits' pop-up menu of the format dialogs.
#include "solution/ui/UnitsEditPopup.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace kyv {

// Wires one shared menu and one event filter to two line edits; both note in last_ the edit used
// last. Target() turns that note into the destination of a chosen unit, so last_ must be set
// before units_list_ runs. It starts as the units edit, so Target() has an answer before any focus
// event.
UnitsEditPopup::UnitsEditPopup(QWidget* parent, QLineEdit* units,
                               QLineEdit* alt_units,
                               std::function<void()> units_list)
    : QObject(parent),
      menu_(new QMenu(parent)),
      units_(units),
      alt_units_(alt_units),
      last_(units),
      units_list_(std::move(units_list)) {
  menu_->setObjectName(QStringLiteral("UnitsPopup"));
  QAction* list = menu_->addAction(QStringLiteral("Units List"));
  list->setObjectName(QStringLiteral("UnitsList"));
  connect(list, &QAction::triggered, this, [this] { units_list_(); });
  menu_->addSeparator();
  // Each command runs on units_, even when the menu was opened over alt_units_.
  const auto edit = [this](const char* caption, auto slot) {
    QAction* a = menu_->addAction(QString::fromLatin1(caption));
    connect(a, &QAction::triggered, units_,
            [this, slot] { (units_->*slot)(); });
  };
  edit("Undo", &QLineEdit::undo);
  edit("Cut", &QLineEdit::cut);
  edit("Copy", &QLineEdit::copy);
  edit("Paste", &QLineEdit::paste);
  edit("Select All", &QLineEdit::selectAll);
  for (QLineEdit* e : {units_, alt_units_}) {
    // Under the default policy the edit would show its own menu and not emit the signal connected
    // below.
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    e->installEventFilter(this);
    connect(e, &QLineEdit::customContextMenuRequested, this,
            [this, e](const QPoint& at) {
              last_ = e;
              menu_->popup(e->mapToGlobal(at));
            });
  }
}

QLineEdit* UnitsEditPopup::Target() const {
  // Hiding alt_units_ redirects the choice to units_ without resetting last_.
  return last_ == alt_units_ && !alt_units_->isHidden() ? alt_units_ : units_;
}

bool UnitsEditPopup::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit != nullptr && (edit == units_ || edit == alt_units_)) {
    // Focus is only noted; the event still reaches the edit.
    if (event->type() == QEvent::FocusIn) last_ = edit;
    if (event->type() == QEvent::MouseButtonDblClick) {
      last_ = edit;
      units_list_();
      // Consumes the double-click, so the edit does not select a word.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kyv

// UnitsEditPopup.h - the pop-up menu that a format dialog gives its units
// and alternate-units edits: "Units List" and the edit commands of the
// units edit; a double-click on either edit asks for the list too. It
// keeps which of the two edits had the focus last.
#pragma once

#include <QObject>

#include <functional>

class QLineEdit;
class QMenu;
class QWidget;

namespace kyv {

class UnitsEditPopup : public QObject {
 public:
  // `units_list` runs the unit list editor and puts its choice into
  // Target().
  UnitsEditPopup(QWidget* parent, QLineEdit* units, QLineEdit* alt_units,
                 std::function<void()> units_list);

  QMenu* Menu() const { return menu_; }
  // Where a chosen unit goes: the alternate-units edit when it had the
  // focus last and shows, else the units edit.
  QLineEdit* Target() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMenu* menu_ = nullptr;
  QLineEdit* units_ = nullptr;
  QLineEdit* alt_units_ = nullptr;
  QLineEdit* last_ = nullptr;
  std::function<void()> units_list_;
};

}  // namespace kyv

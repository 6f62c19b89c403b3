// TableSelectorWidget.h - the table selector of the table dialogs: a
// drop-down of the tabs, each with the picture of its state; a Shift-click
// toggles a tab and keeps the list open, and the closed box shows how many
// tabs are selected.
#pragma once

#include <QComboBox>

#include <functional>

class QStandardItemModel;

namespace kyv {

class TableSelector;

class TableSelectorWidget : public QComboBox {
 public:
  TableSelectorWidget(QWidget* parent, TableSelector& selector);

  // Lists the items and their pictures as the selector holds them.
  void Sync();
  // A click on item `item` of the open list, as the user makes it.
  void ClickItem(int item, bool shift);

  // The selector changed after a click on `item`.
  std::function<void(int item, bool shift)> Clicked;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TableSelector& selector_;
  QStandardItemModel* model_ = nullptr;
  bool pressed_in_list_ = false;  // a press began in the open list
};

}  // namespace kyv

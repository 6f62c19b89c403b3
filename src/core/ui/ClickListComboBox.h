// ClickListComboBox.h - a drop-down whose rows are clicked rather than
// chosen, as the table lists of the table dialogs are: the closed box shows
// a summary of the clicks, a click in the open list goes to ClickItem with
// the Shift state, the keyboard's choice acts as a plain click, and
// releasing Shift opens or closes the list.
#pragma once

#include <QComboBox>
#include <QString>

class QStandardItemModel;

namespace kyv {

class ClickListComboBox : public QComboBox {
 public:
  ClickListComboBox(QWidget* parent, int visible_rows);

  // A click on row `item` of the open list, as the user makes it.
  virtual void ClickItem(int item, bool shift) = 0;

 protected:
  // What the closed box shows.
  virtual QString SummaryText() const = 0;

  void paintEvent(QPaintEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  QStandardItemModel* model_ = nullptr;  // owned by the box

 private:
  bool pressed_in_list_ = false;  // a press began in the open list
};

}  // namespace kyv

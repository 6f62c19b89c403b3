// TableSelectorWidget.cpp - the table dialogs' selector of tabs.
#include "tables/ui/TableSelectorWidget.h"

#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>

#include "platform/ui/QtText.h"
#include "tables/TableSelector.h"

namespace kyv {

// Shows a TableSelector as a drop-down list with a picture of each item's state. The selector
// holds the states and Sync copies them into the list model. A click goes out through Clicked,
// then Sync reads back whatever that changed before the popup closes or stays open.
inline constexpr int kSelectorLines = 12;
inline constexpr int kPictureSize = 16;  // [px]

// The picture of a state: an empty box, a ticked box, a stack of boxes.
static QIcon StatePicture(SelectorState state) {
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setPen(QPen(Qt::black, 1));
  switch (state) {
    case SelectorState::Unselected:
      p.drawRect(2, 2, 11, 11);
      break;
    case SelectorState::Selected:
      p.drawRect(2, 2, 11, 11);
      p.setPen(QPen(Qt::black, 2));
      p.drawLine(4, 8, 7, 11);
      p.drawLine(7, 11, 12, 4);
      break;
    case SelectorState::AllTables:
      p.drawRect(1, 1, 9, 9);
      p.drawRect(3, 3, 9, 9);
      // Wipes the parts of the two rear boxes that lie behind the front one, so it must come after
      // them and before the front outline.
      p.fillRect(6, 6, 9, 9, Qt::white);
      p.drawRect(5, 5, 9, 9);
      break;
  }
  return QIcon(pixmap);
}

TableSelectorWidget::TableSelectorWidget(QWidget* parent,
                                         TableSelector& selector)
    : ClickListComboBox(parent, kSelectorLines), selector_(selector) {}

QString TableSelectorWidget::SummaryText() const {
  return ToQString(selector_.Summary());
}

void TableSelectorWidget::Sync() {
  const auto& items = selector_.Items();
  // Rows are rebuilt only when their number changes; otherwise the existing ones are updated in
  // place below, which spares an open popup a cleared list.
  if (model_->rowCount() != static_cast<int>(items.size())) {
    model_->clear();
    for (const SelectorItem& item : items) {
      auto* row = new QStandardItem(ToQString(item.Text));  // model owns
      row->setEditable(false);
      model_->appendRow(row);
    }
  }
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    QStandardItem* row = model_->item(i);
    const SelectorItem& item = items[static_cast<std::size_t>(i)];
    row->setText(ToQString(item.Text));
    row->setIcon(StatePicture(item.State));
    row->setData(static_cast<int>(item.State), Qt::UserRole);
  }
  update();
}

void TableSelectorWidget::ClickItem(int item, bool shift) {
  if (item < 0 || item >= model_->rowCount()) return;
  // Shift keeps the list open for further clicks, except on item 0: Shift on item 2 leaves it
  // open, Shift on item 0 closes it.
  const bool drop_down = shift && item > 0;
  if (Clicked) Clicked(item, shift);
  Sync();
  if (drop_down) return;
  hidePopup();
}

}  // namespace kyv

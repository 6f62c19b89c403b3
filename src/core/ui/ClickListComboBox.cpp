// ClickListComboBox.cpp - the drop-down of clicked rows.
#include "core/ui/ClickListComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace kyv {

// Feeds row choices to ClickItem by two paths: the activated signal, which carries no Shift state,
// and mouse releases caught by a filter on the list's viewport, which do. The closed box paints
// SummaryText instead of the current item, and releasing Shift opens or closes the list.
ClickListComboBox::ClickListComboBox(QWidget* parent, int visible_rows)
    : QComboBox(parent) {
  model_ = new QStandardItemModel(this);
  setModel(model_);
  setMaxVisibleItems(visible_rows);
  view()->viewport()->installEventFilter(this);
  connect(this, &QComboBox::activated, this,
          [this](int item) { ClickItem(item, /*shift=*/false); });
}

void ClickListComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // Set after initStyleOption, which would otherwise overwrite it with the current item's text.
  option.currentText = SummaryText();
  option.currentIcon = {};
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ClickListComboBox::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Shift || !isEnabled()) {
    QComboBox::keyReleaseEvent(event);
    return;
  }
  if (view()->isVisible()) {
    hidePopup();
  } else {
    showPopup();
  }
}

bool ClickListComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched != view()->viewport())
    return QComboBox::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) pressed_in_list_ = true;
  if (event->type() != QEvent::MouseButtonRelease)
    return QComboBox::eventFilter(watched, event);
  // The release of the press that opened the list is no choice.
  if (!pressed_in_list_) return QComboBox::eventFilter(watched, event);
  // Cleared here so that each choice needs its own press in the list.
  pressed_in_list_ = false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QModelIndex index = view()->indexAt(mouse->position().toPoint());
  // Returning true stops the release before the combo box's own handling, so a click is not also
  // reported through activated; a release off the rows is swallowed too.
  if (!index.isValid()) return true;
  ClickItem(index.row(), mouse->modifiers().testFlag(Qt::ShiftModifier));
  return true;
}

}  // namespace kyv

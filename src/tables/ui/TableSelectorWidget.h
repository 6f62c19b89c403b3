// TableSelectorWidget.h - the table selector of the table dialogs: a
// drop-down of the tabs, each with the picture of its state; a Shift-click
// toggles a tab and keeps the list open, and the closed box shows how many
// tabs are selected.
#pragma once


#include <functional>

#include "core/ui/ClickListComboBox.h"

namespace kyv {

class TableSelector;

class TableSelectorWidget : public ClickListComboBox {
 public:
  TableSelectorWidget(QWidget* parent, TableSelector& selector);

  // Lists the items and their pictures as the selector holds them.
  void Sync();
  void ClickItem(int item, bool shift) override;

  // The selector changed after a click on `item`.
  std::function<void(int item, bool shift)> Clicked;

 protected:
  QString SummaryText() const override;

 private:
  TableSelector& selector_;
};

}  // namespace kyv

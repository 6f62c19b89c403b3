// TDeleteTableDlg.cpp - the Delete Tables dialog.
#include "tables/ui/TDeleteTableDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "platform/ui/QtText.h"

namespace kyv {

// Lists the tables of one kind and passes the user's selection to DeleteTablesModel, which
// supplies the caption, decides whether Delete is enabled and carries out the deletion. The
// constructor fills the list from the model at once, so the caller can test HasTables before
// showing the dialog. After that, each selection change sends the whole selection to the model and
// reads the caption and button state back.
TDeleteTableDlg::TDeleteTableDlg(QWidget* parent, std::int32_t kind)
    : TDlgForm(parent, kDeleteTablesHelpContext), model_(kind) {
  setObjectName(QStringLiteral("DeleteTableDlg"));
  setWindowTitle(QStringLiteral("Delete Tables"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  TableListBox = new QListWidget(this);
  TableListBox->setObjectName(QStringLiteral("TableListBox"));
  TableListBox->setSelectionMode(QAbstractItemView::MultiSelection);
  layout->addWidget(TableListBox);
  auto* buttons = new QDialogButtonBox(this);
  Delete = buttons->addButton(QStringLiteral("Delete"),
                              QDialogButtonBox::AcceptRole);
  Delete->setObjectName(QStringLiteral("Delete"));
  Delete->setDefault(true);
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });

  has_tables_ = model_.FormActivate();
  SetHelpContext(model_.HelpContext());
  for (std::size_t i = 0; i < model_.Entries().size(); ++i) {
    auto* row = new QListWidgetItem(ToQString(model_.Entries()[i]),
                                    TableListBox);  // owned by the list
    // The row is already in the list here, as its constructor put it there; an item outside a list
    // cannot be selected.
    row->setSelected(model_.Selected()[i]);
    if (model_.Selected()[i]) TableListBox->scrollToItem(row);
  }
  setWindowTitle(ToQString(model_.Caption()));
  Delete->setEnabled(model_.DeleteEnabled());
  // Connected only after the rows are selected, so filling the list does not report half a
  // selection to the model.
  connect(TableListBox, &QListWidget::itemSelectionChanged, this,
          [this] { TableListBoxClick(); });
}

// Rows are in the order of the model's Entries, so position i in `selected` stands for entry i.
void TDeleteTableDlg::TableListBoxClick() {
  std::vector<bool> selected;
  for (int i = 0; i < TableListBox->count(); ++i)
    selected.push_back(TableListBox->item(i)->isSelected());
  model_.TableListBoxClick(selected);
  setWindowTitle(ToQString(model_.Caption()));
  Delete->setEnabled(model_.DeleteEnabled());
}

void TDeleteTableDlg::DeleteClick() {
  model_.DeleteClick();
  accept();
}

}  // namespace kyv

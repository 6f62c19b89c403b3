// TDeletePlotDlg.cpp - the Delete Plot Window dialog.
#include "plots/ui/TDeletePlotDlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "platform/ui/QtText.h"
#include "plots/dialogs/DeletePlotDialog.h"

namespace kyv {

// Shows the plot tabs in a list with the current one preselected and hands the chosen row numbers
// to DeleteChosenPlots. The constructor fills the list once; DeleteClick reads the selection,
// keeps the answer for TabsRemain and closes the dialog, while Cancel closes it without deleting.
// Row numbers stand for entry positions, so the list must keep the order DeletePlotEntries gave.
static constexpr int kDeletePlotHelpContext = 70;

TDeletePlotDlg::TDeletePlotDlg(QWidget* parent, PlotFormRec& form)
    : TDlgForm(parent, kDeletePlotHelpContext), form_(form) {
  setObjectName(QStringLiteral("DeletePlotDlg"));
  setWindowTitle(QStringLiteral("Delete Plot Window"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  PlotListBox = new QListWidget(this);
  PlotListBox->setObjectName(QStringLiteral("PlotListBox"));
  PlotListBox->setSelectionMode(QAbstractItemView::MultiSelection);
  layout->addWidget(PlotListBox);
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

  const DeletePlotList list = DeletePlotEntries(form_);
  for (const std::string& entry : list.Entries)
    new QListWidgetItem(ToQString(entry), PlotListBox);  // owned by the list
  // item() gives null for a row outside the list, as when there are no entries; then nothing is
  // preselected.
  if (QListWidgetItem* current = PlotListBox->item(list.Current)) {
    current->setSelected(true);
    PlotListBox->setCurrentItem(current);
    PlotListBox->scrollToItem(current, QAbstractItemView::PositionAtTop);
  }
}

void TDeletePlotDlg::DeleteClick() {
  std::vector<std::int32_t> chosen;
  // Rows are gathered in ascending order: with row 2 preselected and row 0 clicked too, chosen is
  // {0, 2}.
  for (int i = 0; i < PlotListBox->count(); ++i)
    if (PlotListBox->item(i)->isSelected()) chosen.push_back(i);
  tabs_remain_ = DeleteChosenPlots(form_, chosen);
  accept();
}

}  // namespace kyv

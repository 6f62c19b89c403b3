// TNewLookupDlg.cpp - the New Lookup Table dialog.
#include "tables/ui/TNewLookupDlg.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/model/Globals.h"
#include "platform/ui/QtText.h"
#include "tables/ui/OkCancelRow.h"

namespace kyv {

// Puts a form over the model: the constructor activates the model and copies its title and sizes
// into the fields, and OK copies them back and lets the model decide whether the dialog may close.
// Leaving any other way runs through reject(), which tells the model first. The global DialogOpen
// flag is up from construction to destruction.
TNewLookupDlg::TNewLookupDlg(QWidget* parent) : TDlgForm(parent) {
  setObjectName(QStringLiteral("NewLookupDlg"));
  setWindowTitle(QStringLiteral("New Lookup Table"));
  G().DialogOpen = true;
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* fields = new QFormLayout;
  TitleEdit = new QLineEdit(this);
  TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
  RowsEdit = new QSpinBox(this);
  RowsEdit->setObjectName(QStringLiteral("RowsEdit"));
  RowsEdit->setRange(1, kMaxNewLookupRows);
  ColumnsEdit = new QSpinBox(this);
  ColumnsEdit->setObjectName(QStringLiteral("ColumnsEdit"));
  ColumnsEdit->setRange(1, kMaxNewLookupColumns);
  fields->addRow(QStringLiteral("Title"), TitleEdit);
  fields->addRow(QStringLiteral("No. of Rows"), RowsEdit);
  fields->addRow(QStringLiteral("No. of Columns"), ColumnsEdit);
  layout->addLayout(fields);
  AddOkCancelRow(*this, *layout, OKBtn, QStringLiteral("OKBtn"), CancelBtn,
                 QStringLiteral("CancelBtn"), [this] { OKBtnClick(); });
  model_.Activate();
  TitleEdit->setText(ToQString(model_.Title));
  // The ranges are set by now. A fresh QSpinBox only spans 0 to 99, so an earlier setValue(150)
  // would be cut to 99.
  RowsEdit->setValue(model_.Rows);
  ColumnsEdit->setValue(model_.Columns);
  TitleEdit->selectAll();
  TitleEdit->setFocus();
}

TNewLookupDlg::~TNewLookupDlg() { G().DialogOpen = false; }

void TNewLookupDlg::OKBtnClick() {
  model_.Title = FromQString(TitleEdit->text());
  model_.Rows = RowsEdit->value();
  model_.Columns = ColumnsEdit->value();
  // Accept() takes no arguments, so all three fields must be in the model before this call.
  if (!model_.Accept()) {
    RefocusField(TitleEdit);
    return;
  }
  accept();
}

// QDialog sends Escape here as well. A successful OK goes through accept() and so never reaches
// Cancel().
void TNewLookupDlg::reject() {
  model_.Cancel();
  TDlgForm::reject();
}

}  // namespace kyv

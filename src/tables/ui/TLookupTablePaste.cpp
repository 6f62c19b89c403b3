// TLookupTablePaste.cpp - the Paste Special dialog of the Lookup table.
#include "tables/ui/TLookupTablePaste.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/model/Globals.h"
#include "tables/data/TableUndo.h"
#include "tables/ui/OkCancelRow.h"

namespace kyv {

// Shows three exclusive radio buttons and a start column box, and hands the choice to the caller;
// nothing is pasted here. The constructor builds the widgets and raises the global DialogOpen
// flag, which stays up until the destructor runs, not just until the dialog closes. FormActivate()
// sets the default choice, and OptionIndex() and StartColumn() read the live widgets, so the
// caller must ask while the dialog still exists.
TLookupTablePaste::TLookupTablePaste(QWidget* parent) : TDlgForm(parent) {
  setObjectName(QStringLiteral("LookupTablePaste"));
  setWindowTitle(QStringLiteral("Paste Special into Lookup Table"));
  G().DialogOpen = true;
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* options = new QGroupBox(QStringLiteral("Options"), this);
  options->setObjectName(QStringLiteral("OptionsRG"));
  auto* o = new QVBoxLayout(options);
  OptionsRG = new QButtonGroup(this);
  const QString captions[] = {
      QStringLiteral("Paste data starting in row 1"),
      QStringLiteral("Paste column names and data"),
      QStringLiteral("Paste column names, units, and data")};
  // The loop index becomes the button id, so the captions must keep the order of the Option enum:
  // id 2 is kNamesUnitsAndData.
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(captions[i], options);
    OptionsRG->addButton(button, i);
    o->addWidget(button);
  }
  layout->addWidget(options);
  auto* column = new QHBoxLayout;
  StartColumnLabel = new QLabel(QStringLiteral("Start paste in column "), this);
  RowEdit = new QSpinBox(this);
  RowEdit->setObjectName(QStringLiteral("RowEdit"));
  RowEdit->setRange(1, kMaxLookupColumns);
  column->addWidget(StartColumnLabel);
  column->addWidget(RowEdit);
  column->addStretch(1);
  layout->addLayout(column);
  AddOkCancelRow(*this, *layout, OKBtn, QStringLiteral("OKBtn"), CancelBtn,
                 QStringLiteral("CancelBtn"), [this] { accept(); });
}

TLookupTablePaste::~TLookupTablePaste() { G().DialogOpen = false; }

// Relies on the constructor having registered a button under id 0; button() returns null for an
// unknown id.
void TLookupTablePaste::FormActivate() {
  OptionsRG->button(kDataOnly)->setChecked(true);
}

// checkedId() is -1 while no button is checked, as before FormActivate(), and that case counts as
// kDataOnly.
int TLookupTablePaste::OptionIndex() const {
  return OptionsRG->checkedId() < 0 ? kDataOnly : OptionsRG->checkedId();
}

std::int32_t TLookupTablePaste::StartColumn() const { return RowEdit->value(); }

}  // namespace kyv

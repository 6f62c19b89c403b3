// TArrayEditorDlg.cpp - the Array Editor dialog's view.
#include "app/ui/TArrayEditorDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "platform/Services.h"

namespace kyv {

// Edits one array as a grid of cells, with ArrayEditorModel holding the values, the sizes and the
// text form. The constructor picks a name, has Model read that array and fills the grid; after
// that, typing changes only the grid until GridToModel copies it back. Resizing, copying, pasting
// and OK therefore start with GridToModel, and resizing and pasting end with ModelToGrid to show
// the result. OK passes the finished text edit to the WriteEdit callback, while the last name and
// window place stay in ArrayEditorRemembered() for the next opening.
static QString ArrayEditorDlgQ(const std::string& s) {
  return QString::fromStdString(s);
}

// text_ is a reference to the caller's string, which must outlive the dialog because OKBtnClick
// reads it again to build the edit.
TArrayEditorDlg::TArrayEditorDlg(const std::string& text, QWidget* parent)
    : TDlgForm(parent, kArrayEditorHelpContext), text_(text) {
  setWindowTitle(QStringLiteral("Array Editor"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Array"), this));
  names_ = new QComboBox(this);
  names_->setObjectName(QStringLiteral("ArrayNameList"));
  names_->setEditable(true);
  names_->setInsertPolicy(QComboBox::NoInsert);
  names_->setMinimumWidth(190);
  top->addWidget(names_);
  top->addWidget(new QLabel(QStringLiteral("Rows"), this));
  rows_ = new QSpinBox(this);
  rows_->setObjectName(QStringLiteral("RowEdit"));
  rows_->setRange(1, kArrayEditorMaxSize);
  top->addWidget(rows_);
  top->addWidget(new QLabel(QStringLiteral("Columns"), this));
  cols_ = new QSpinBox(this);
  cols_->setObjectName(QStringLiteral("ColEdit"));
  cols_->setRange(1, kArrayEditorMaxSize);
  top->addWidget(cols_);
  auto* copy = new QPushButton(QStringLiteral("Copy"), this);
  copy->setToolTip(QStringLiteral("Copy"));
  auto* paste = new QPushButton(QStringLiteral("Paste"), this);
  paste->setToolTip(QStringLiteral("Paste"));
  top->addWidget(copy);
  top->addWidget(paste);
  layout->addLayout(top);
  notation_ = new QCheckBox(QStringLiteral("Use Array Range Notation"), this);
  notation_->setChecked(true);
  layout->addWidget(notation_);
  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("Grid"));
  layout->addWidget(grid_);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  auto* cancel =
      buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  // Push buttons in a dialog start as auto-default, which lets Enter press one; Enter belongs to
  // the grid here, see keyPressEvent.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  // The name list: arrays with both marker lines; the prompt sorts first.
  names_->addItem(ArrayEditorDlgQ(std::string(kArrayNamePrompt)));
  const std::vector<std::string> arrays = ArrayEditorModel::ListArrays(text_);
  // An index into the combo box, where 0 is the prompt, so the array is arrays[chosen - 1]. With
  // arrays A and B and B remembered, the box holds 3 items once B is added, chosen becomes 2 and
  // arrays[1] is read. If the remembered name is gone, the first array is taken.
  int chosen = 0;
  for (const std::string& a : arrays) {
    names_->addItem(ArrayEditorDlgQ(a));
    if (a == ArrayEditorRemembered().LastName) chosen = names_->count() - 1;
  }
  if (chosen == 0 && !arrays.empty()) chosen = 1;
  names_->setCurrentIndex(chosen);
  if (chosen > 0) {
    Model.Name = arrays[static_cast<std::size_t>(chosen - 1)];
    (void)Model.ReadArray(Model.Name);
  }
  ModelToGrid();

  // Connected after the first fill, so setting up the list and the sizes runs none of these
  // handlers.
  connect(names_, &QComboBox::activated, this, [this] { ArrayNameListChange(); });
  // The typed cells are saved while Model still has its old size; resizing first would let
  // ModelToGrid overwrite them with stale values.
  connect(rows_, &QSpinBox::valueChanged, this, [this](int n) {
    if (filling_) return;
    GridToModel();
    Model.Resize(n, Model.Cols());
    ModelToGrid();
  });
  connect(cols_, &QSpinBox::valueChanged, this, [this](int n) {
    if (filling_) return;
    GridToModel();
    Model.Resize(Model.Rows(), n);
    ModelToGrid();
  });
  // The column headings carry the name, so they follow each keystroke in the name box.
  connect(names_->lineEdit(), &QLineEdit::textEdited, this,
          [this] { SetGridHeadings(); });
  connect(copy, &QPushButton::clicked, this, [this] { CopyButtonClick(); });
  connect(paste, &QPushButton::clicked, this, [this] { PasteButtonClick(); });
  connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });

  const ArrayEditorMemory& place = ArrayEditorRemembered();
  if (place.Width > 0 && place.Height > 0) {
    setGeometry(place.Left, place.Top, place.Width, place.Height);
  } else {
    resize(520, 420);
  }
  names_->setFocus();
}

// The row is clamped at both ends: in a 5-row grid, Enter on row index 4 gives min(5, 4) and stays
// there, and with no current cell the -1 becomes row 0.
void TArrayEditorDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    const int row = std::min(grid_->currentRow() + 1, grid_->rowCount() - 1);
    grid_->setCurrentCell(std::max(row, 0), std::max(grid_->currentColumn(), 0));
    event->accept();
    return;
  }
  TDlgForm::keyPressEvent(event);
}

// filling_ is up because setValue on the spin boxes emits valueChanged, whose handlers would
// otherwise copy and resize Model in the middle of the fill. Model counts cells from 1 and the
// grid from 0, so Cell(1, 1) goes to item(0, 0). Existing items are reused.
void TArrayEditorDlg::ModelToGrid() {
  filling_ = true;
  grid_->setRowCount(Model.Rows());
  grid_->setColumnCount(Model.Cols());
  for (int i = 1; i <= Model.Rows(); ++i) {
    for (int j = 1; j <= Model.Cols(); ++j) {
      auto* item = grid_->item(i - 1, j - 1);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        grid_->setItem(i - 1, j - 1, item);
      }
      item->setText(ArrayEditorDlgQ(Model.Cell(i, j)));
    }
  }
  rows_->setValue(Model.Rows());
  cols_->setValue(Model.Cols());
  filling_ = false;
  SetGridHeadings();
}

// Stops at the smaller of the two sizes, so it can run while grid and Model differ. A cell without
// an item is stored as empty text.
void TArrayEditorDlg::GridToModel() {
  for (int i = 1; i <= Model.Rows() && i <= grid_->rowCount(); ++i) {
    for (int j = 1; j <= Model.Cols() && j <= grid_->columnCount(); ++j) {
      const QTableWidgetItem* item = grid_->item(i - 1, j - 1);
      Model.SetCell(i, j, item ? item->text().toStdString() : std::string());
    }
  }
}

// An empty name, or one starting with '-', is shown as '?'. For the name X, one column is headed
// X[i]; with three columns and a comma as separator, the second is headed X[i,2].
void TArrayEditorDlg::SetGridHeadings() {
  std::string name = names_->currentText().toStdString();
  if (name.empty() || name.front() == '-') name.assign(1, '?');
  QStringList rows, cols;
  for (int i = 1; i <= Model.Rows(); ++i)
    rows << QStringLiteral("  Row %1").arg(i);
  for (int j = 1; j <= Model.Cols(); ++j) {
    cols << (Model.Cols() == 1
                 ? ArrayEditorDlgQ(name + "[i]")
                 : ArrayEditorDlgQ(name + "[i" + G().ArgSeparator +
                                   std::to_string(j) + "]"));
  }
  grid_->setVerticalHeaderLabels(rows);
  grid_->setHorizontalHeaderLabels(cols);
}

// Index 0 is the prompt and -1 means no entry, so neither is read. When ReadArray fails, the grid
// keeps what it showed.
void TArrayEditorDlg::ArrayNameListChange() {
  if (names_->currentIndex() <= 0) return;
  Model.Name = names_->currentText().toStdString();
  if (Model.ReadArray(Model.Name)) ModelToGrid();
}

// Copies only the first selected range, and leaves the clipboard alone when nothing is selected.
// Grid rows 0 to 2 are passed to CopyText as 1 to 3.
void TArrayEditorDlg::CopyButtonClick() {
  const QList<QTableWidgetSelectionRange> ranges = grid_->selectedRanges();
  if (ranges.isEmpty()) return;
  GridToModel();
  const QTableWidgetSelectionRange& r = ranges.front();
  G().services->SetClipboardText(Model.CopyText(
      r.topRow() + 1, r.leftColumn() + 1, r.bottomRow() + 1,
      r.rightColumn() + 1));
}

// The block lands at the current cell, or at row 1, column 1 when there is none, since max(-1, 0)
// + 1 is 1. GridToModel goes first so that the refill afterwards does not lose typed cells.
void TArrayEditorDlg::PasteButtonClick() {
  GridToModel();
  const std::string clip = G().services->ClipboardText();
  if (clip.empty()) return;
  (void)Model.Paste(clip, std::max(grid_->currentRow(), 0) + 1,
                    std::max(grid_->currentColumn(), 0) + 1);
  ModelToGrid();
}

void TArrayEditorDlg::OKBtnClick() {
  GridToModel();
  Model.Name = names_->currentText().trimmed().toStdString();
  Model.RangeNotation = notation_->isChecked();
  ArrayEditorMemory& place = ArrayEditorRemembered();
  // Stored before the check, so even a refused OK leaves its name and window place for the next
  // opening; Cancel stores neither.
  place.LastName = Model.Name;
  place.Left = geometry().left();
  place.Top = geometry().top();
  place.Width = width();
  place.Height = height();
  // Message 0 means the array is accepted. Otherwise the message is shown and the dialog stays
  // open with nothing written.
  const ArrayEditorRefusal refusal = Model.Check();
  if (refusal.Message != 0) {
    ShowMessageDlg(MessageWithArgs(refusal.Message, refusal.Arg1, refusal.Arg2),
                   1, true);
    return;
  }
  if (WriteEdit) WriteEdit(Model.WriteEdit(text_, EditorWidth));
  accept();
}

}  // namespace kyv

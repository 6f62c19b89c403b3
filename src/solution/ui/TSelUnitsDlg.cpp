// TSelUnitsDlg.cpp - the unit list editor's widgets over UnitList.
#include "solution/ui/TSelUnitsDlg.h"

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/report/ErrorReporter.h"
#include "platform/PathResolver.h"
#include "platform/ui/QtText.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

namespace fs = std::filesystem;

namespace kyv {

// Edits a list of unit strings and lets the user pick one of them. The editing buttons change
// list_ and then call Refill, which rebuilds the rows, the title and the Exit button from it, so
// the widget holds nothing of its own but the selection. The buttons that close the dialog end in
// done, which commits the list for any result but Rejected. Paste also leaves the selected text in
// Units.
static constexpr int kUnitsHelpContext = 429;
static constexpr const char* kUnitFileFilters =
    "KYV units files (*.unt)|*.unt|Text files (*.txt)|*.txt|"
    "All files (*.*)|*.*|";

// The pending file error, shown as the program shows errors; what the
// report leaves of it stays pending.
static void ReportFileError() {
  // The number is copied to a local and written back after the report. With 0 pending nothing is
  // shown and nothing is written.
  std::int32_t error = ErrorNumber();
  if (error == 0) return;
  ReportError(error, -1, -1, -1);
  SetErrorNumber(error);
}

TSelUnitsDlg::TSelUnitsDlg(QWidget* parent)
    : TDlgForm(parent, kUnitsHelpContext) {
  setObjectName(QStringLiteral("SelUnitsDlg"));
  UnitsList = new QListWidget(this);
  UnitsList->setObjectName(QStringLiteral("UnitsList"));
  auto button = [this](const char* name, const char* caption,
                       const char* hint) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and the focused one would
    // then take Enter away from Paste.
    b->setAutoDefault(false);
    if (hint != nullptr) b->setToolTip(QString::fromLatin1(hint));
    return b;
  };
  PasteBtn = button("PasteBtn", "Paste", nullptr);
  PasteBtn->setDefault(true);
  CancelBtn = button("CancelBtn", "Cancel", nullptr);
  LoadBtn = button("LoadBtn", "Load", "Load unit file");
  SaveBtn = button("SaveBtn", "Save ", "Save unit file");
  AddNewBtn = button("AddNewBtn", "Add New", "Add a new unit");
  MergeBtn = button("MergeBtn", "Merge", "Merge variables in current file");
  RemoveBtn = button("RemoveBtn", "Remove", "Remove unit from list");
  ClearAllBtn =
      button("ClearAllBtn", "Clear All", "Remove all units from list");
  ExitBtn = button("ExitBtn", "Exit", "Save changes and exit without pasting");

  auto* group = new QGroupBox(this);
  auto* edit = new QVBoxLayout(group);
  for (QPushButton* b :
       {LoadBtn, SaveBtn, AddNewBtn, MergeBtn, RemoveBtn, ClearAllBtn, ExitBtn})
    edit->addWidget(b);
  auto* side = new QVBoxLayout;
  side->addWidget(PasteBtn);
  side->addWidget(CancelBtn);
  side->addWidget(group);
  side->addStretch();
  auto* top = new QHBoxLayout(this);
  top->addWidget(UnitsList, 1);
  top->addLayout(side);

  connect(PasteBtn, &QPushButton::clicked, this, [this] {
    // An item can be current without being selected. In that case Units keeps its empty value, yet
    // the dialog still closes as Accepted and commits the list.
    if (QListWidgetItem* item = UnitsList->currentItem();
        item != nullptr && item->isSelected())
      Units = FromQString(item->text());
    done(Accepted);
  });
  connect(UnitsList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { PasteBtn->click(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
  connect(AddNewBtn, &QPushButton::clicked, this, [this] { AddNewClick(); });
  connect(RemoveBtn, &QPushButton::clicked, this, [this] {
    // -1 stands for no selected row. Refill drops the selection, so each removal needs a fresh
    // pick.
    list_.Remove(UnitsList->currentItem() != nullptr &&
                         UnitsList->currentItem()->isSelected()
                     ? UnitsList->currentRow()
                     : -1);
    Refill();
  });
  connect(ClearAllBtn, &QPushButton::clicked, this, [this] {
    list_.ClearAll();
    Refill();
  });
  connect(MergeBtn, &QPushButton::clicked, this, [this] {
    list_.Merge();
    Refill();
  });
  connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveClick(); });
  // kRetry is neither Accepted nor Rejected, so done commits the list while Units stays untouched.
  connect(ExitBtn, &QPushButton::clicked, this, [this] { done(kRetry); });

  Refill();
  UnitsList->setFocus();
  resize(330, 360);
}

void TSelUnitsDlg::Refill() {
  UnitsList->clear();
  for (const std::string& unit : list_.Entries())
    UnitsList->addItem(ToQString(unit));
  // No row is current after a refill, so Paste straight after an edit returns an empty unit until
  // a row is picked.
  UnitsList->setCurrentRow(-1);
  setWindowTitle(ToQString(list_.Caption()));
  ExitBtn->setEnabled(list_.ExitEnabled());
}

void TSelUnitsDlg::AddNewClick() {
  QInputDialog input(this);
  input.setObjectName(QStringLiteral("NewUnitInput"));
  input.setWindowTitle(QStringLiteral("New Unit String"));
  input.setLabelText(QStringLiteral("Enter a unit designation"));
  input.setTextValue(QString());
  input.setMinimumWidth(300);  // room for the whole title
  // Cancelling also goes through Add, with the same empty string that OK on a blank field gives.
  if (input.exec() == Accepted)
    list_.Add(FromQString(input.textValue()));
  else
    list_.Add({});
  Refill();
}

void TSelUnitsDlg::LoadClick() {
  FileOpenRequest r;
  r.title = "Open Units List File";
  r.default_extension = "unt";
  r.filters = kUnitFileFilters;
  const fs::path file = G().services->ChooseFileToOpen(r);
  if (file.empty()) return;
  // Refill follows a failed load too, so the rows show whatever Load left in list_.
  if (!list_.Load(file)) ReportFileError();
  Refill();
}

void TSelUnitsDlg::SaveClick() {
  const Globals& g = G();
  FileOpenRequest r;
  r.title = "Save Units List File as";
  r.default_extension = "unt";
  r.filters = kUnitFileFilters;
  // Only the file name of DefaultUnitsFile is kept: "lib/my.unt" is offered as my.unt in
  // ProgramFolder. Separators are normalised first so that filename() can split off the folder.
  r.file_name = (g.ProgramFolder /
                 fs::path(NormalizeSeparators(g.DefaultUnitsFile)).filename())
                    .string();
  const fs::path file = G().services->ChooseFileToSave(r);
  if (file.empty()) return;
  // A failed save keeps the dialog open after the report; a successful one closes it the way Exit
  // does.
  if (!list_.Save(file)) {
    ReportFileError();
    Refill();
    return;
  }
  Refill();
  done(kRetry);
}

void TSelUnitsDlg::done(int result) {
  // The commit comes before the base class ends exec(), so the caller resumes with the edits
  // already in place.
  if (result != Rejected) list_.Commit();
  TDlgForm::done(result);
}

}  // namespace kyv

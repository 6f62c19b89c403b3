// TSaveTableDlg.cpp - the Save Table dialog.
#include "tables/ui/TSaveTableDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/model/Globals.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Takes the user from a table window and one of its tabs to a file, then hands the choice to
// SaveTableDlgModel to save. The two combo boxes mirror the model: a change goes to the model
// first, and a change of window then refills the tab list from it. ChooseAndSave is the file step
// shared by the dialog's Save button and by SaveTableFromTabInfo, which needs no table choice.
// File types count from 1 in the model but from 0 in the filter list, so the code shifts by one in
// each direction.
static QStringList SaveTableFilters() {
  QStringList filters;
  for (int i = 1; i <= static_cast<int>(kSaveTableFileTypes.size()); ++i)
    filters << ToQString(SaveTableFilter(i));
  return filters;
}

// "*.TXT" of a filter as the suffix "TXT" a typed name without one gets,
// spelled as the filter shows it.
static QString SuffixOf(const QString& filter) {
  // For "Text (*.TXT)" the last dot is at 7 and the closing parenthesis at 11, so mid(8, 3) gives
  // "TXT". Without a dot, or without a parenthesis after it, the suffix is empty.
  const int dot = filter.lastIndexOf(QLatin1Char('.'));
  const int close = filter.lastIndexOf(QLatin1Char(')'));
  return dot < 0 || close < dot ? QString()
                                : filter.mid(dot + 1, close - dot - 1);
}

// Runs the file dialog of `model` and saves; false when nothing was chosen.
static bool ChooseAndSave(QWidget* parent, SaveTableDlgModel& model,
                          const std::function<bool(QFileDialog&)>& run) {
  QFileDialog dialog(parent, ToQString(model.FileDialogTitle()));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filters = SaveTableFilters();
  dialog.setNameFilters(filters);
  // value() returns an empty string for an index outside the list, where operator[] would require
  // a valid one.
  const QString preset = filters.value(model.PresetType() - 1);
  dialog.selectNameFilter(preset);
  dialog.setDefaultSuffix(SuffixOf(preset));
  // The default suffix does not follow the filter by itself; without this connection a name typed
  // after a change of type would still get the suffix of the preset.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& f) {
                     dialog.setDefaultSuffix(SuffixOf(f));
                   });
  const std::string& document = DocumentState().DocumentFileName;
  if (!document.empty())
    dialog.setDirectory(QFileInfo(ToQString(document)).absolutePath());
  dialog.selectFile(ToQString(model.ProposedFileName()));
  // An empty `run` means the real modal dialog; otherwise the replacement gets the prepared dialog
  // and its return value counts as the user's answer.
  const bool chosen = run ? run(dialog) : dialog.exec() == QDialog::Accepted;
  if (!chosen || dialog.selectedFiles().isEmpty()) return false;
  const QString file = dialog.selectedFiles().constFirst();
  // A typed path into a folder that does not exist ends like a cancel: nothing is saved and the
  // caller gets false.
  if (!QFileInfo(file).absoluteDir().exists()) return false;
  // The second filter has index 1 and gives type 2; a filter not in the list has index -1 and
  // gives 0, for which the preset type is used below.
  const int type = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  model.Save(FromQString(file), type > 0 ? type : model.PresetType());
  return true;
}

TSaveTableDlg::TSaveTableDlg(QWidget* parent, std::int32_t active_kind)
    : TDlgForm(parent) {
  setObjectName(QStringLiteral("SaveTableDlg"));
  setWindowTitle(QStringLiteral("Save Table"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  TableBox = new QGroupBox(QStringLiteral("Table"), this);
  TableBox->setObjectName(QStringLiteral("TableBox"));
  auto* box_layout = new QVBoxLayout(TableBox);
  WhichTableBox = new QComboBox(TableBox);
  WhichTableBox->setObjectName(QStringLiteral("WhichTableBox"));
  TableIDBox = new QComboBox(TableBox);
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  box_layout->addWidget(WhichTableBox);
  box_layout->addWidget(TableIDBox);
  layout->addWidget(TableBox);
  DisplayedDigitsCB = new QCheckBox(
      QStringLiteral("Numbers with the displayed digits only"), this);
  DisplayedDigitsCB->setObjectName(QStringLiteral("DisplayedDigitsCB"));
  layout->addWidget(DisplayedDigitsCB);
  connect(DisplayedDigitsCB, &QCheckBox::toggled, this,
          [this](bool on) { model_.DisplayedDigits = on; });
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  layout->addWidget(buttons);
  // The dialog closes only after a save went ahead; cancelling the file dialog leads back to it
  // with the choices kept.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (OKBtnClick()) accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });

  model_.FormActivate(active_kind);
  filling_ = true;
  for (const auto& entry : model_.Tables)
    WhichTableBox->addItem(ToQString(entry.Caption), entry.Kind);
  WhichTableBox->setCurrentIndex(model_.TableIndex);
  filling_ = false;
  FillTabs();
  OKBtn->setEnabled(!model_.Tables.empty());
  // Connected after the first fill, so that filling the boxes is not taken for a choice. The model
  // must take the new window before FillTabs, which reads the tab names and index from it.
  connect(WhichTableBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (filling_) return;
    model_.WhichTableBoxChange(i);
    FillTabs();
    OKBtn->setEnabled(true);
  });
  connect(TableIDBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (filling_) return;
    model_.TableIDBoxChange(i);
    OKBtn->setEnabled(true);
  });
}

// clear() and addItem() move the current index and signal it. Without filling_ those signals would
// reach TableIDBoxChange and could alter the model's tab before its index is read here.
void TSaveTableDlg::FillTabs() {
  filling_ = true;
  TableIDBox->clear();
  for (const std::string& name : model_.TabNames)
    TableIDBox->addItem(ToQString(name));
  TableIDBox->setCurrentIndex(model_.TabIndex);
  TableIDBox->setVisible(model_.TabBoxShown);
  filling_ = false;
}

bool TSaveTableDlg::OKBtnClick() {
  if (model_.Tables.empty()) return false;
  return ChooseAndSave(this, model_, RunFileDialog);
}

bool SaveTableFromTabInfo(QWidget* parent, std::int32_t kind,
                          const std::string& name,
                          const std::function<bool(QFileDialog&)>& run) {
  SaveTableDlgModel model;
  model.CallFromTabInfo(kind, name);
  return ChooseAndSave(parent, model, run);
}

}  // namespace kyv

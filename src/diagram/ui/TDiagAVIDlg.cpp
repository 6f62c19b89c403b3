// TDiagAVIDlg.cpp - the movie button's properties dialog.
#include "diagram/ui/TDiagAVIDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <filesystem>
#include <string>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Edits a movie button's properties in fields_, the dialog's own model, which the caller reads
// back after OK. The constructor fills the widgets from it; afterwards the handlers copy the
// widgets into it with TakeEdits, let a model function recompute or check it, and show the
// resulting sizes with ShowSize. A new file name, a finished size edit and a click on the lock box
// each start such a round. OK runs the final check and closes only if no field is refused.
inline constexpr int kAVIDlgHelpContext = 443;

namespace {

QLineEdit* DiagAVIDlgEdit(QWidget* parent, const char* name,
                          const std::string& text) {
  auto* edit = new QLineEdit(ToQString(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QCheckBox* DiagAVIDlgCheck(QWidget* parent, const char* name,
                           const char* caption, bool on) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(on);
  return box;
}

void DiagAVIDlgRefuse(QLineEdit* edit) {
  edit->setFocus();
  edit->selectAll();
  G().services->Beep();
}

}  // namespace

TDiagAVIDlg::TDiagAVIDlg(QWidget* parent, const AVIDlgModel& fields, bool existing)
    : TDlgForm(parent, kAVIDlgHelpContext), fields_(fields), existing_(existing) {
  setObjectName(QStringLiteral("DiagAVIDlg"));
  setWindowTitle(QStringLiteral("Audio-Visual File properties"));
  // Has to run before the edits are built, since they take their text from the fields as this call
  // leaves them.
  AVIDlgActivate(fields_);
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  layout->addWidget(new QLabel(QStringLiteral("Audio-visual file name:"), this));
  auto* file_row = new QHBoxLayout;
  AVIFileEdit = DiagAVIDlgEdit(this, "AVIFileEdit", fields_.AVIFileName);
  BrowseExt = new QPushButton(QStringLiteral("Browse"), this);
  BrowseExt->setObjectName(QStringLiteral("BrowseExt"));
  file_row->addWidget(AVIFileEdit);
  file_row->addWidget(BrowseExt);
  layout->addLayout(file_row);
  SoundCB =
      DiagAVIDlgCheck(this, "SoundCB", "Include sound", fields_.WithSound);
  layout->addWidget(SoundCB);

  auto* place_row = new QHBoxLayout;
  auto* bounds = new QGroupBox(QStringLiteral("Location"), this);
  bounds->setObjectName(QStringLiteral("BoundsG"));
  auto* bounds_rows = new QFormLayout(bounds);
  LeftE = DiagAVIDlgEdit(bounds, "LeftE", fields_.LeftE);
  TopE = DiagAVIDlgEdit(bounds, "TopE", fields_.TopE);
  bounds_rows->addRow(QStringLiteral("Left"), LeftE);
  bounds_rows->addRow(QStringLiteral("Top"), TopE);
  auto* size = new QGroupBox(QStringLiteral("Size"), this);
  size->setObjectName(QStringLiteral("Size"));
  auto* size_rows = new QFormLayout(size);
  WidthE = DiagAVIDlgEdit(size, "WidthE", fields_.WidthE);
  HeightE = DiagAVIDlgEdit(size, "HeightE", fields_.HeightE);
  // The limit also cuts text set from code, not only typing: a five-digit 12000 would show as
  // 1200, and TakeEdits would then read 1200 back.
  WidthE->setMaxLength(4);
  HeightE->setMaxLength(4);
  size_rows->addRow(QStringLiteral("Width"), WidthE);
  size_rows->addRow(QStringLiteral("Height"), HeightE);
  place_row->addWidget(bounds);
  place_row->addWidget(size);
  layout->addLayout(place_row);

  LockAspectCB = DiagAVIDlgCheck(this, "LockAspectCB", "Lock aspect ratio",
                                 fields_.LockAspect);
  AutoRepeatCB =
      DiagAVIDlgCheck(this, "AutoRepeatCB", "Auto repeat", fields_.AutoRepeat);
  ButtonsCB = DiagAVIDlgCheck(this, "ButtonsCB", "Show control buttons",
                              fields_.ShowButtons);
  layout->addWidget(LockAspectCB);
  layout->addWidget(AutoRepeatCB);
  layout->addWidget(ButtonsCB);

  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  DeleteBtn = buttons->addButton(QStringLiteral("Delete"),
                                 QDialogButtonBox::DestructiveRole);
  DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  layout->addWidget(buttons);

  // Connected after the edits took the fields: only the user's typing
  // measures the file.
  connect(AVIFileEdit, &QLineEdit::textChanged, this, [this] { FileEditChanged(); });
  connect(BrowseExt, &QPushButton::clicked, this, [this] { BrowseExtClick(); });
  // editingFinished comes on Enter or when the focus leaves, not at each key, so a half-typed
  // number is not used for the other size.
  connect(WidthE, &QLineEdit::editingFinished, this, [this] { SizeExit(true); });
  connect(HeightE, &QLineEdit::editingFinished, this, [this] { SizeExit(false); });
  connect(LockAspectCB, &QCheckBox::clicked, this, [this] { LockAspectExit(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  // Closes with its own result code, 2, distinct from Qt's Rejected (0) and Accepted (1). The
  // edits are neither taken nor checked on this way out.
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { done(kDeleted); });
}

// The focused edit loses its focus while the widgets go, after the fields
// went: its exit must not run then.
TDiagAVIDlg::~TDiagAVIDlg() {
  // Qt drops a receiver's connections by itself only in ~QObject, which runs after ~QWidget has
  // deleted the child edits, so they are cut here while the dialog is still whole.
  for (QObject* edit : {static_cast<QObject*>(AVIFileEdit), static_cast<QObject*>(WidthE),
                        static_cast<QObject*>(HeightE)})
    edit->disconnect(this);
}

void TDiagAVIDlg::showEvent(QShowEvent* event) {
  TDlgForm::showEvent(event);
  DeleteBtn->setVisible(existing_);
}

// Cannot start another round: the size edits are connected through editingFinished, which setText
// does not emit.
void TDiagAVIDlg::ShowSize() {
  WidthE->setText(ToQString(fields_.WidthE));
  HeightE->setText(ToQString(fields_.HeightE));
  LockAspectCB->setEnabled(fields_.LockAspectEnabled);
}

// Copies the texts unchecked; AVIDlgOk judges them later. It overwrites these fields wholesale, so
// a size computed by the model must reach the widgets through ShowSize before the next call, or
// the old text replaces it.
void TDiagAVIDlg::TakeEdits() {
  fields_.AVIFileName = FromQString(AVIFileEdit->text());
  fields_.LeftE = FromQString(LeftE->text());
  fields_.TopE = FromQString(TopE->text());
  fields_.WidthE = FromQString(WidthE->text());
  fields_.HeightE = FromQString(HeightE->text());
  fields_.WithSound = SoundCB->isChecked();
  fields_.AutoRepeat = AutoRepeatCB->isChecked();
  fields_.LockAspect = LockAspectCB->isChecked();
  fields_.ShowButtons = ButtonsCB->isChecked();
}

// Runs at every change of the name, by typing or by Browse, so the sizes follow the file at once.
void TDiagAVIDlg::FileEditChanged() {
  TakeEdits();
  const std::string typed = fields_.AVIFileName;  // the model replaces its own
  AVIFileChanged(fields_, typed);
  ShowSize();
}

// `width` tells which edit was left: true checks the width and recomputes the height, false the
// reverse. With the lock off nothing is read here, as OK takes all edits anyway. On a refusal the
// sizes are not shown again, so the user's text stays to be corrected.
void TDiagAVIDlg::SizeExit(bool width) {
  if (!LockAspectCB->isChecked()) return;
  TakeEdits();
  if (!(width ? AVIWidthExit(fields_) : AVIHeightExit(fields_))) {
    DiagAVIDlgRefuse(width ? WidthE : HeightE);
    return;
  }
  ShowSize();
}

void TDiagAVIDlg::LockAspectExit() {
  TakeEdits();
  // The height follows the width whatever the box's state.
  AVIDlgModel follow = fields_;
  // The lock is forced on in a copy only, so fields_ keeps the real state of the box, and a failed
  // attempt leaves its sizes untouched.
  follow.LockAspect = true;
  // Without a positive native width the test stops before AVIWidthExit runs.
  if (fields_.NativeW <= 0 || !AVIWidthExit(follow)) {
    G().services->Beep();
    return;
  }
  // Only the height is taken over; the width stays as the user typed it.
  fields_.HeightE = follow.HeightE;
  ShowSize();
}

void TDiagAVIDlg::BrowseExtClick() {
  FileOpenRequest request;
  request.title = "Select audio-visual file";
  request.filters =
      "audio-visual files (.avi)|*.avi|motion picture files (.mpg)|*.mpg|sound "
      "files (*.wav)|*.wav|Windows media video (*.wmv)|*.wmv|all files "
      "(*.*)|*.*|";
  request.file_name = FromQString(AVIFileEdit->text());
  const std::filesystem::path chosen = G().services->ChooseFileToOpen(request);
  // An empty path means nothing was chosen: the edit and the search folders stay as they were.
  if (chosen.empty()) return;
  AddSearchDir(chosen.parent_path().string());
  // Setting the text fires textChanged, so FileEditChanged handles the chosen file just like a
  // typed one. Choosing the name already shown changes nothing and does not fire it.
  AVIFileEdit->setText(ToQString(chosen.string()));
}

void TDiagAVIDlg::OKBtnClick() {
  TakeEdits();
  // The screen size has to be in the model before AVIDlgOk is called. With no primary screen the
  // fields keep the values they had.
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    fields_.ScreenWidth = s->size().width();
    fields_.ScreenHeight = s->size().height();
  }
  // The order is tied to the numeric values of AVIDlgField: a refusal with value 1 picks
  // AVIFileEdit, one with value 3 picks edits[2], TopE. Reordering either side, or adding a field
  // to the enum alone, would focus the wrong edit or index past the array.
  QLineEdit* edits[] = {AVIFileEdit, LeftE, TopE, WidthE, HeightE};
  const AVIDlgField refused = AVIDlgOk(fields_);
  if (refused != AVIDlgField::None) {
    DiagAVIDlgRefuse(edits[static_cast<int>(refused) - 1]);
    return;
  }
  accept();
}

}  // namespace kyv

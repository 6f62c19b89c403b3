// TAnimButtonDlg.cpp - the animation bar's set-up dialog.
#include "diagram/ui/TAnimButtonDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Edits the animation bar's settings in a model of its own, which the caller reads back
// afterwards. The constructor lets AnimButtonDlgActivate prepare the model and then builds the
// widgets from it; a click on an action goes through the model, which decides whether the table
// list shows. OK puts the texts and the table index into the model and closes only if the model
// accepts them. Once the dialog has ended, Outcome tells how it ended and Model holds the values.
inline constexpr int kDialogWidth = 320;  // [px]

TAnimButtonDlg::TAnimButtonDlg(QWidget* parent, AnimButtonDlgModel m,
                               const std::vector<std::string>& tabs,
                               std::int32_t current_tab)
    : TDlgForm(parent), m_(std::move(m)) {
  // The main window's key hook leaves the keys to an open dialog.
  dialog_open_before_ = G().DialogOpen;
  // The destructor puts the earlier value back, so a dialog opened while another one is up leaves
  // the flag set when it goes.
  G().DialogOpen = true;
  // Has to come before the widgets are made, as the table entries, the index and the place texts
  // they start with are read from the model below.
  AnimButtonDlgActivate(m_, tabs, current_tab);
  setObjectName(QStringLiteral("TAnimButtonDlg"));
  setWindowTitle(QStringLiteral("Animation Bar Characteristics"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog

  auto* action = new QGroupBox(QStringLiteral("Action"), this);
  auto* action_grid = new QGridLayout(action);
  SolveButton = new QRadioButton(QStringLiteral("Solve"), action);
  SolveButton->setObjectName(QStringLiteral("SolveButton"));
  SolveTableButton = new QRadioButton(QStringLiteral("Solve Table"), action);
  SolveTableButton->setObjectName(QStringLiteral("SolveTableButton"));
  TableIDBox = new QComboBox(action);
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  for (const std::string& entry : m_.TableEntries)
    TableIDBox->addItem(ToQString(entry));
  TableIDBox->setCurrentIndex(m_.TableIndex);
  TableIDBox->setEnabled(m_.TableBoxEnabled);
  action_grid->addWidget(SolveButton, 0, 0);
  action_grid->addWidget(SolveTableButton, 1, 0);
  action_grid->addWidget(TableIDBox, 1, 1);
  layout->addWidget(action);

  auto* location = new QGroupBox(QStringLiteral("Location"), this);
  auto* rows = new QFormLayout(location);
  LeftE = new QLineEdit(ToQString(m_.LeftE), location);
  LeftE->setObjectName(QStringLiteral("LeftE"));
  TopE = new QLineEdit(ToQString(m_.TopE), location);
  TopE->setObjectName(QStringLiteral("TopE"));
  rows->addRow(QStringLiteral("Left"), LeftE);
  rows->addRow(QStringLiteral("Top"), TopE);
  layout->addWidget(location);

  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  DeleteBtn = buttons->addButton(QStringLiteral("Delete"),
                                 QDialogButtonBox::DestructiveRole);
  DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
  layout->addWidget(buttons);
  connect(SolveButton, &QRadioButton::clicked, this, [this] { ShowAction(0); });
  connect(SolveTableButton, &QRadioButton::clicked, this,
          [this] { ShowAction(1); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  (m_.theAction == 1 ? SolveTableButton : SolveButton)->setChecked(true);
  // setChecked does not emit clicked, so ShowAction has not run yet and the first visibility is
  // set here. It comes before sizeHint because a layout leaves hidden widgets out of its size.
  TableIDBox->setVisible(m_.TableBoxVisible);
  // Wide enough for its title.
  resize(std::max(sizeHint().width(), kDialogWidth), sizeHint().height());
}

TAnimButtonDlg::~TAnimButtonDlg() { G().DialogOpen = dialog_open_before_; }

// `action` is 0 for Solve and 1 for Solve Table. The model changes first, since it works out
// TableBoxVisible.
void TAnimButtonDlg::ShowAction(std::int32_t action) {
  AnimButtonDlgAction(m_, action);
  TableIDBox->setVisible(m_.TableBoxVisible);
}

// kDeleted is 3, apart from Qt's Rejected (0) and Accepted (1), so Delete can be told from both. A
// result that is neither 3 nor 1 counts as Cancel.
AnimButtonDlgResult TAnimButtonDlg::Outcome() const {
  if (result() == kDeleted) return AnimButtonDlgResult::Delete;
  return result() == QDialog::Accepted ? AnimButtonDlgResult::Ok
                                       : AnimButtonDlgResult::Cancel;
}

// The fields go into the model first because AnimButtonDlgAccept judges what the model holds. A
// refusal returns before accept, so the dialog stays open with the Left text selected for
// retyping.
void TAnimButtonDlg::OKBtnClick() {
  m_.LeftE = FromQString(LeftE->text());
  m_.TopE = FromQString(TopE->text());
  m_.TableIndex = TableIDBox->currentIndex();
  if (!AnimButtonDlgAccept(m_)) {
    ShowMessageDlg(GetMessageText(kErrAnimationBarPlace), 0, true);
    LeftE->setFocus();
    LeftE->selectAll();
    return;
  }
  accept();
}

// Ends the dialog without reading the fields, so the model keeps the place and table it had, with
// the action set to 0.
void TAnimButtonDlg::DeleteBtnClick() {
  m_.theAction = 0;
  done(kDeleted);
}

}  // namespace kyv

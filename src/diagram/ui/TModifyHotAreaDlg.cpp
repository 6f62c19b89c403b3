// TModifyHotAreaDlg.cpp - the hot-area dialog.
#include "diagram/ui/TModifyHotAreaDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"

namespace kyv {

// Shows one hot area and hands the entries back to the model. The constructor fills the widgets
// from fields_, which HotAreaDlgActivate supplies; OK copies them back into fields_ and lets
// HotAreaDlgOk accept or refuse them. The navigation check box does not wait for OK but is applied
// at each click, and Delete acts at once and closes with its own result.
inline constexpr int kHotAreaHelpContext = 222;

namespace {

QLineEdit* Box(QWidget* parent, const char* name, const std::string& text) {
  auto* box = new QLineEdit(ToQString(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

TModifyHotAreaDlg::TModifyHotAreaDlg(QWidget* parent, std::int32_t n)
    : TDlgForm(parent, kHotAreaHelpContext),
      hot_area_(n),
      fields_(HotAreaDlgActivate(n)) {
  setObjectName(QStringLiteral("ModifyHotAreaDlg"));
  setWindowTitle(QStringLiteral("Modify Hot Area Information"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* top = new QFormLayout;
  NameBox = Box(this, "NameBox", fields_.Name);
  top->addRow(QStringLiteral("Name:"), NameBox);
  EnabledRB = new QCheckBox(QStringLiteral("Enabled"), this);
  EnabledRB->setObjectName(QStringLiteral("EnabledRB"));
  EnabledRB->setChecked(fields_.Enabled);
  top->addRow(EnabledRB);
  AccessedFromBox = new QComboBox(this);
  AccessedFromBox->setObjectName(QStringLiteral("AccessedFromBox"));
  for (const auto& [caption, window_no] : fields_.AccessedFrom) {
    // The window number travels as the item's data, so OK reads the choice without relying on the
    // caption or the position in the list.
    AccessedFromBox->addItem(ToQString(caption), window_no);
    // The item just added is the last one, so for a match on the third window count() is 3 and
    // index 2 is chosen. Without a match Qt leaves the first item current.
    if (window_no == fields_.AccessedFromWindow)
      AccessedFromBox->setCurrentIndex(AccessedFromBox->count() - 1);
  }
  top->addRow(QStringLiteral("Accessed from:"), AccessedFromBox);
  layout->addLayout(top);

  auto* location = new QGroupBox(QStringLiteral("Location"), this);
  auto* location_rows = new QFormLayout(location);
  LeftBox = Box(location, "LeftBox", fields_.Left);
  TopBox = Box(location, "TopBox", fields_.Top);
  location_rows->addRow(QStringLiteral("Left"), LeftBox);
  location_rows->addRow(QStringLiteral("Top"), TopBox);
  auto* size = new QGroupBox(QStringLiteral("Size"), this);
  auto* size_rows = new QFormLayout(size);
  WidthBox = Box(size, "WidthBox", fields_.Width);
  HeightBox = Box(size, "HeightBox", fields_.Height);
  size_rows->addRow(QStringLiteral("Width"), WidthBox);
  size_rows->addRow(QStringLiteral("Height"), HeightBox);
  layout->addWidget(location);
  layout->addWidget(size);

  HomeButtonCB = new QCheckBox(ToQString(fields_.NavigationCaption), this);
  HomeButtonCB->setObjectName(QStringLiteral("HomeButtonCB"));
  HomeButtonCB->setChecked(fields_.ShowNavigation);
  // The buttons follow the box at once, as the window shows them.
  connect(HomeButtonCB, &QCheckBox::clicked, this, [this](bool checked) {
    HotAreaDlgNavigationClick(hot_area_, checked);
  });
  layout->addWidget(HomeButtonCB);

  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  Delete = buttons->addButton(QStringLiteral("Delete"),
                              QDialogButtonBox::DestructiveRole);
  Delete->setObjectName(QStringLiteral("Delete"));
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  // A button with the destructive role raises neither accepted nor rejected on the button box, so
  // it needs this connection of its own.
  connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  EnabledRB->setFocus();
}

void TModifyHotAreaDlg::OKBtnClick() {
  fields_.Name = FromQString(NameBox->text());
  fields_.Enabled = EnabledRB->isChecked();
  fields_.Left = FromQString(LeftBox->text());
  fields_.Top = FromQString(TopBox->text());
  fields_.Width = FromQString(WidthBox->text());
  fields_.Height = FromQString(HeightBox->text());
  // With an empty list currentData is an invalid QVariant and toInt gives 0.
  fields_.AccessedFromWindow = AccessedFromBox->currentData().toInt();
  ScreenSize screen;
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    screen.width = s->size().width();
    screen.height = s->size().height();
  }
  // A negative result means the entries were taken; 0 to 3 names the box that was refused.
  const std::int32_t refused = HotAreaDlgOk(hot_area_, fields_, screen);
  if (refused >= 0) {
    // The order must match the numbers HotAreaDlgOk returns: 2, for example, puts the focus in
    // WidthBox and selects its text for retyping.
    QLineEdit* boxes[4] = {LeftBox, TopBox, WidthBox, HeightBox};
    boxes[refused]->setFocus();
    boxes[refused]->selectAll();
    return;
  }
  accept();
}

// Drops what was typed, since HotAreaDlgOk is not called. kDeleted is 2, apart from QDialog's
// Rejected (0) and Accepted (1), so a caller can tell a deletion from an OK.
void TModifyHotAreaDlg::DeleteClick() {
  DeleteHotAreaAndRelink(hot_area_);
  done(kDeleted);
}

}  // namespace kyv

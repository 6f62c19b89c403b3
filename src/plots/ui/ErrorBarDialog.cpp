// ErrorBarDialog.cpp - the error-bar dialog.
#include "plots/ui/ErrorBarDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/NamedWidgets.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotRecs.h"
#include "plots/ui/TPlotSetup.h"

#include <algorithm>

namespace kyv {

// Puts Qt widgets over an ErrorBarModel that holds the dialog's state. The constructor fills in
// the model's inputs, builds the two groups, connects the signals and shows the model. From then
// on a click or combo change goes through Act, which copies the widgets into the model, runs one
// model method and copies the model back. While the code itself writes to the widgets, showing_
// closes that path. OK takes the controls too, but closes the dialog only when the model agrees.
static constexpr int kCancelRightGap = 30;  // [px] Cancel from the right edge
// [px] the title bar's icon and buttons beside the caption
static constexpr int kCaptionChrome = 120;

ErrorBarDialog::ErrorBarDialog(QWidget* parent, PlotInfoRec& line,
                             std::int32_t axis)
    : TDlgForm(parent, kErrorBarHelpContext) {
  setObjectName(QStringLiteral("ErrorBarDlg"));
  model_.NPts = line.NPts;
  model_.Axis = axis;
  // The model keeps a pointer to the caller's record, so `line` has to outlive the dialog.
  model_.aPlotInfoPtr = &line;
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* groups = new QHBoxLayout;
  // Radio button and label captions are read from the model once, here; ShowControls later
  // refreshes only the group title among a group's captions.
  Upper = BuildGroup(1);
  Lower = BuildGroup(2);
  groups->addWidget(Upper.Box);
  groups->addWidget(Lower.Box);
  layout->addLayout(groups);
  IdenticalCB = Named(new QCheckBox(ToQString(model_.IdenticalCB.Caption), this),
                      QStringLiteral("IdenticalCB"));
  layout->addWidget(IdenticalCB);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = Named(buttons->addButton(QDialogButtonBox::Ok),
                QStringLiteral("OKBtn"));
  CancelBtn = Named(buttons->addButton(QDialogButtonBox::Cancel),
                    QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  // The button row gets 30 - 10 = 20 px on its right, in addition to the dialog layout's own
  // margin.
  buttons->setContentsMargins(0, 0, kCancelRightGap - 10, 0);
  layout->addWidget(buttons);
  ConnectGroup(1);
  ConnectGroup(2);
  connect(IdenticalCB, &QCheckBox::clicked, this,
          [this] { Act([this] { model_.IdenticalCBClick(); }); });
  // Connected to the dialog's own handler instead of straight to accept(), so a refused entry
  // leaves the dialog open.
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  model_.FormActivate(logicalDpiX());
  // The title has to be set before ShowControls, which measures it to find the dialog's width.
  setWindowTitle(ToQString(model_.Caption));
  ShowControls();
}

// Tag 1 builds the upper group, tag 2 the lower. Radio buttons and edits are named with P or M in
// front, while the combos and the list take a prefix only in the lower group: tag 1 gives
// "PAbsEdit" and "TableIDBox", tag 2 "MAbsEdit" and "MTableIDBox".
ErrorBarDialog::GroupWidgets ErrorBarDialog::BuildGroup(std::int32_t tag) {
  const ErrorBarGroup& g = model_.Group(tag);
  const QString p = tag == 1 ? QStringLiteral("P") : QStringLiteral("M");
  GroupWidgets w;
  w.Box = Named(new QGroupBox(ToQString(g.Box.Caption), this),
                tag == 1 ? QStringLiteral("UpperGB") : QStringLiteral("LowerGB"));
  auto* grid = new QGridLayout(w.Box);  // owned by the group
  // Each box has its own exclusive group, so choosing a kind in one leaves the other's choice
  // alone.
  auto* kinds = new QButtonGroup(w.Box);
  w.AbsoluteRB = Named(new QRadioButton(ToQString(g.AbsoluteRB.Caption), w.Box),
                       p + QStringLiteral("AbsoluteRB"));
  w.AbsEdit = Named(new QLineEdit(w.Box), p + QStringLiteral("AbsEdit"));
  w.RelativeRB = Named(new QRadioButton(ToQString(g.RelativeRB.Caption), w.Box),
                       p + QStringLiteral("RelativeRB"));
  w.RelEdit = Named(new QLineEdit(w.Box), p + QStringLiteral("RelEdit"));
  w.TableRB = Named(new QRadioButton(ToQString(g.TableRB.Caption), w.Box),
                    p + QStringLiteral("TableRB"));
  for (QRadioButton* b : {w.AbsoluteRB, w.RelativeRB, w.TableRB})
    kinds->addButton(b);
  for (QLineEdit* e : {w.AbsEdit, w.RelEdit}) e->setMaximumWidth(64);
  w.WhichTableBox = Named(new QComboBox(w.Box), tag == 1
                                                    ? QStringLiteral("WhichTableBox")
                                                    : QStringLiteral("MWhichTableBox"));
  w.TableIDBox = Named(new QComboBox(w.Box), tag == 1
                                                 ? QStringLiteral("TableIDBox")
                                                 : QStringLiteral("MTableIDBox"));
  w.ColumnList = Named(new QListWidget(w.Box), tag == 1
                                                   ? QStringLiteral("ColumnList")
                                                   : QStringLiteral("MColumnList"));
  w.ColumnList->setMaximumHeight(90);
  grid->addWidget(w.AbsoluteRB, 0, 0);
  grid->addWidget(w.AbsEdit, 0, 1);
  grid->addWidget(w.RelativeRB, 1, 0);
  grid->addWidget(w.RelEdit, 1, 1);
  grid->addWidget(w.TableRB, 2, 0, 1, 2);
  auto* tables = new QHBoxLayout;
  tables->addWidget(new QLabel(ToQString(g.WhichTableBox.Caption), w.Box));
  tables->addWidget(w.WhichTableBox, 1);
  tables->addWidget(w.TableIDBox, 1);
  grid->addLayout(tables, 3, 0, 1, 2);
  grid->addWidget(w.ColumnList, 4, 0, 1, 2);
  return w;
}

// The connected lambdas run long after this call returns, so they capture `tag` and the kind by
// value and never the local reference `w`.
void ErrorBarDialog::ConnectGroup(std::int32_t tag) {
  GroupWidgets& w = Widgets(tag);
  const auto kind = [this, tag](QRadioButton* b, ErrorBarKind k) {
    connect(b, &QRadioButton::clicked, this,
            [this, tag, k] { Act([this, tag, k] { model_.KindClick(tag, k); }); });
  };
  kind(w.AbsoluteRB, ErrorBarKind::Absolute);
  kind(w.RelativeRB, ErrorBarKind::Relative);
  kind(w.TableRB, ErrorBarKind::Table);
  // Unlike clicked, currentIndexChanged also fires when code changes the combo, as ShowControls
  // may do; the showing_ test in Act stops that from running the model again.
  connect(w.WhichTableBox, &QComboBox::currentIndexChanged, this, [this, tag] {
    Act([this, tag] { model_.WhichTableBoxChange(tag); });
  });
  connect(w.TableIDBox, &QComboBox::currentIndexChanged, this, [this, tag] {
    Act([this, tag] { model_.TableIDBoxChange(tag); });
  });
}

// Taking the controls first matters: the edits and the column list have no signals connected here,
// so without it the action would see old values and ShowControls would overwrite what the user had
// typed or selected.
void ErrorBarDialog::Act(const std::function<void()>& action) {
  if (showing_) return;
  TakeControls();
  action();
  ShowControls();
}

// Writes the whole model state to the widgets, both groups each time, with showing_ held
// throughout so that signals raised on the way are ignored.
void ErrorBarDialog::ShowControls() {
  showing_ = true;
  for (std::int32_t tag : {1, 2}) {
    const ErrorBarGroup& g = model_.Group(tag);
    GroupWidgets& w = Widgets(tag);
    w.Box->setTitle(ToQString(g.Box.Caption));
    w.Box->setVisible(g.Box.Visible);
    w.AbsoluteRB->setChecked(g.AbsoluteRB.Checked);
    w.RelativeRB->setChecked(g.RelativeRB.Checked);
    w.TableRB->setChecked(g.TableRB.Checked);
    w.AbsEdit->setText(ToQString(g.AbsEdit.Text));
    w.AbsEdit->setEnabled(g.AbsEdit.Enabled);
    w.RelEdit->setText(ToQString(g.RelEdit.Text));
    w.RelEdit->setEnabled(g.RelEdit.Enabled);
    ShowSetupCombo(w.WhichTableBox, g.WhichTableBox);
    ShowSetupCombo(w.TableIDBox, g.TableIDBox);
    w.ColumnList->clear();
    for (const SetupListItem& item : g.ColumnList.Items)
      w.ColumnList->addItem(ToQString(item.Text));
    w.ColumnList->setCurrentRow(g.ColumnList.ItemIndex);
    // The selection is cleared as well as the current row because TakeControls reads the selected
    // items; a leftover selection would come back as a chosen column.
    if (g.ColumnList.ItemIndex < 0) w.ColumnList->clearSelection();
    w.ColumnList->setEnabled(g.ColumnList.Enabled);
  }
  IdenticalCB->setChecked(model_.IdenticalCB.Checked);
  // The narrow form would cut its caption ("Specify Erro...mation").
  const int caption =
      fontMetrics().horizontalAdvance(windowTitle()) + kCaptionChrome;
  // The wider of the model's width and the caption wins: with a model width of 300 and a title 250
  // px wide, 250 + 120 = 370 is used.
  setFixedWidth(std::max(model_.Width, caption));
  // With the width fixed, this fits the height to the contents again, which change when a group is
  // shown or hidden.
  adjustSize();
  showing_ = false;
}

// Copies back what the user can type or select. The radio buttons are left out: the model hears of
// a new kind only through KindClick.
void ErrorBarDialog::TakeControls() {
  for (std::int32_t tag : {1, 2}) {
    ErrorBarGroup& g = model_.Group(tag);
    const GroupWidgets& w = Widgets(tag);
    g.AbsEdit.Text = FromQString(w.AbsEdit->text());
    g.RelEdit.Text = FromQString(w.RelEdit->text());
    g.WhichTableBox.ItemIndex = w.WhichTableBox->currentIndex();
    g.TableIDBox.ItemIndex = w.TableIDBox->currentIndex();
    const QList<QListWidgetItem*> chosen = w.ColumnList->selectedItems();
    // No selection is stored as -1, the same value that ShowControls turns back into an empty
    // selection.
    g.ColumnList.ItemIndex =
        chosen.isEmpty() ? -1 : w.ColumnList->row(chosen.front());
  }
  // The box has already toggled when clicked arrives, so IdenticalCBClick finds the new state in
  // the model.
  model_.IdenticalCB.Checked = IdenticalCB->isChecked();
}

// Does not go through Act: after a refusal the controls are not shown again from the model, so the
// rejected text stays in place for the user to correct.
void ErrorBarDialog::OKBtnClick() {
  if (showing_) return;
  TakeControls();
  if (model_.OKBtnClick()) {
    accept();
    return;
  }
  // Stays null only for None, which returns before the pointer is used; a new ErrorBarField value
  // needs its own case here.
  QLineEdit* edit = nullptr;
  switch (model_.RejectedField) {
    case ErrorBarField::None: return;  // a No to the short-table question
    case ErrorBarField::UpperAbs: edit = Upper.AbsEdit; break;
    case ErrorBarField::UpperRel: edit = Upper.RelEdit; break;
    case ErrorBarField::LowerAbs: edit = Lower.AbsEdit; break;
    case ErrorBarField::LowerRel: edit = Lower.RelEdit; break;
  }
  edit->setFocus(Qt::OtherFocusReason);
  // With the whole text selected, the next key typed replaces the rejected value.
  edit->selectAll();
}

// The dialog is a local and exec() returns before it is destroyed, so the model's pointer to
// `line` is used only while the caller's reference is valid.
bool RunErrorBarDialog(QWidget* parent, PlotInfoRec& line, std::int32_t axis) {
  ErrorBarDialog dialog(parent, line, axis);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kyv

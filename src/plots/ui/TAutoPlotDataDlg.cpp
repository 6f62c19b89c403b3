// TAutoPlotDataDlg.cpp - the automatic plot data dialog.
#include "plots/ui/TAutoPlotDataDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/NamedWidgets.h"
#include "platform/ui/QtText.h"
#include "plots/dialogs/AutoPlotData.h"

namespace kyv {

// Shows the state of a THotWirePropDlg in widgets and carries the user's choices back to it. A
// change of table, tab or the all-rows box first stores the lists, rows and check box with
// TakeControls, then runs the model's handler, then rewrites the widgets with ShowControls. While
// ShowControls runs, showing_ is set so that the signals it causes do not come back as user
// changes. Column and row choices have no handler of their own; they reach the model with the next
// such change or with OK.
static QGroupBox* AxisGroup(QWidget* parent, const char* name,
                            const char* title, const char* list_name,
                            QListWidget*& list) {
  auto* group = Named(new QGroupBox(QString::fromLatin1(title), parent), name);
  auto* layout = new QVBoxLayout(group);  // owned by the group
  list = Named(new QListWidget(group), list_name);
  list->setMinimumHeight(140);
  layout->addWidget(list);
  return group;
}

// Rebuilds the list from the model's entries, whose order gives the row numbers that TakeControls
// reads back.
static void AutoPlotDataDlgShowList(QListWidget* widget,
                                    const AutoDataList& list) {
  widget->clear();
  for (const AutoDataEntry& e : list.Items)
    new QListWidgetItem(ToQString(e.Text), widget);  // owned by the list
  // An ItemIndex of -1 leaves the list without a current row.
  widget->setCurrentRow(list.ItemIndex);
}

TAutoPlotDataDlg::TAutoPlotDataDlg(QWidget* parent, THotWirePropDlg& model)
    : TDlgForm(parent), model_(model) {
  setObjectName(QStringLiteral("HotWirePropDlg"));
  setWindowTitle(QStringLiteral("Modify Automatic Plot Data"));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  TableGroup = Named(new QGroupBox(QStringLiteral("Table"), this), "TableGroup");
  auto* tables = new QGridLayout(TableGroup);  // owned by the group
  WhichTableBox = Named(new QComboBox(TableGroup), "WhichTableBox");
  TableIDBox = Named(new QComboBox(TableGroup), "TableIDBox");
  tables->addWidget(WhichTableBox, 0, 0);
  tables->addWidget(TableIDBox, 0, 1);
  layout->addWidget(TableGroup);
  // Made without a parent; addLayout below hands it to the dialog's layout.
  auto* axes = new QHBoxLayout;
  XAxisGroup =
      AxisGroup(this, "XAxisGroup", "X-Axis", "XColumnList", XColumnList);
  YAxisGroup =
      AxisGroup(this, "YAxisGroup", "Y-Axis", "YColumnList", YColumnList);
  axes->addWidget(XAxisGroup);
  axes->addWidget(YAxisGroup);
  layout->addLayout(axes);
  auto* rows = new QGridLayout;
  SpinFirst = Named(new QSpinBox(this), "SpinFirst");
  SpinLast = Named(new QSpinBox(this), "SpinLast");
  rows->addWidget(new QLabel(QStringLiteral("First Row"), this), 0, 0);
  rows->addWidget(SpinFirst, 0, 1);
  rows->addWidget(new QLabel(QStringLiteral("Last Row"), this), 0, 2);
  rows->addWidget(SpinLast, 0, 3);
  AllRowsCB = Named(new QCheckBox(QStringLiteral("All rows in table"), this),
                    "AllRowsCB");
  rows->addWidget(AllRowsCB, 1, 0, 1, 4);
  layout->addLayout(rows);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = Named(buttons->addButton(QDialogButtonBox::Ok), "OKBtn");
  CancelBtn = Named(buttons->addButton(QDialogButtonBox::Cancel), "CancelBtn");
  layout->addWidget(buttons);
  // The signals are connected before the first fill, so ShowControls already depends on showing_
  // to keep them quiet.
  Connect();
  ShowControls();
}

void TAutoPlotDataDlg::Connect() {
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  // currentIndexChanged also fires when code clears, fills or sets the box, which is why Act tests
  // showing_. The handler gets the row in the box, not the Kind stored as the item's data.
  connect(WhichTableBox, &QComboBox::currentIndexChanged, this,
          [this](int i) { Act(&THotWirePropDlg::WhichTableBoxChange, i); });
  connect(TableIDBox, &QComboBox::currentIndexChanged, this,
          [this](int i) { Act(&THotWirePropDlg::TableIDBoxChange, i); });
  // Does the same as Act, written out because this handler takes no index.
  connect(AllRowsCB, &QCheckBox::clicked, this, [this] {
    if (showing_) return;
    TakeControls();
    model_.AllRowsCBClick();
    ShowControls();
  });
}

// Common path of both combo boxes: `action` is the model handler to run with the new index.
void TAutoPlotDataDlg::Act(void (THotWirePropDlg::*action)(std::int32_t),
                           int index) {
  // A box that loses its items reports index -1, which is no choice for the handler.
  if (showing_ || index < 0) return;
  // Must come before the handler: ShowControls rewrites the widgets from the model, so a row or
  // column picked since the last exchange would be lost.
  TakeControls();
  (model_.*action)(index);
  ShowControls();
}

void TAutoPlotDataDlg::ShowControls() {
  // Covers the whole refill; clear, addItem and setCurrentIndex below each can emit a change.
  showing_ = true;
  const THotWirePropDlg& m = model_;
  WhichTableBox->clear();
  for (const AutoDataKindItem& item : m.WhichTableItems)
    WhichTableBox->addItem(ToQString(item.Caption), item.Kind);
  WhichTableBox->setCurrentIndex(m.WhichTableIndex);
  WhichTableBox->setEnabled(m.WhichTableEnabled && m.GroupsEnabled);
  TableIDBox->clear();
  for (const std::string& caption : m.TableIDItems)
    TableIDBox->addItem(ToQString(caption));
  TableIDBox->setCurrentIndex(m.TableIDIndex);
  TableIDBox->setVisible(m.TableIDShown);
  TableIDBox->setEnabled(m.GroupsEnabled);
  AutoPlotDataDlgShowList(XColumnList, m.XColumnList);
  AutoPlotDataDlgShowList(YColumnList, m.YColumnList);
  // Disabled group boxes grey their captions too.
  for (QGroupBox* g : {TableGroup, XAxisGroup, YAxisGroup})
    g->setEnabled(m.GroupsEnabled);
  // The upper limit is never below the lower one: a minimum of 1 with a maximum of 0 gives the
  // range 1..1.
  SpinFirst->setRange(m.SpinFirstMin, std::max(m.SpinFirstMax, m.SpinFirstMin));
  SpinLast->setRange(m.SpinLastMin, std::max(m.SpinLastMax, m.SpinLastMin));
  // The values follow the ranges because setValue clamps: with an old range of 1..10, a value of
  // 20 would be shown as 10.
  SpinFirst->setValue(m.SpinFirst);
  SpinLast->setValue(m.SpinLast);
  SpinFirst->setEnabled(m.SpinsEnabled);
  SpinLast->setEnabled(m.SpinsEnabled);
  AllRowsCB->setChecked(m.AllRowsCB);
  showing_ = false;
}

// Copies just what the user edits without a handler, plus the check box. The two table boxes are
// left out since their handlers receive the index. A list with no current row stores -1.
void TAutoPlotDataDlg::TakeControls() {
  THotWirePropDlg& m = model_;
  m.XColumnList.ItemIndex = XColumnList->currentRow();
  m.YColumnList.ItemIndex = YColumnList->currentRow();
  m.SpinFirst = SpinFirst->value();
  m.SpinLast = SpinLast->value();
  m.AllRowsCB = AllRowsCB->isChecked();
}

void TAutoPlotDataDlg::OKBtnClick() {
  TakeControls();
  // When the model refuses, the dialog stays open with the entries as they are.
  if (model_.OKBtnClick()) accept();
}

// The dialog edits `model` in place, so after Cancel it can still hold changes made by the
// handlers or TakeControls.
bool RunAutoPlotDataDialog(QWidget* parent, THotWirePropDlg& model) {
  TAutoPlotDataDlg dialog(parent, model);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace kyv

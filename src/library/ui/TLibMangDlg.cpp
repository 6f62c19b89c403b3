// TLibMangDlg.cpp - the library manager dialog.
#include "library/ui/TLibMangDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "core/ui/TAddHelpDlg.h"
#include "library/LibraryManagerList.h"
#include "platform/Cp1252.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// The sizes the dialog was laid out for, at 96 pixels per inch.
constexpr int kLibMangDlgWidth = 740;
constexpr int kLibMangDlgHeight = 590;
constexpr int kMinHeight = 174;

}  // namespace

// An empty path selects LibraryManagerFile(). After the widgets are connected, Fill makes the rows
// with the list's signals blocked, and ListBoxClick is called by hand at the end so that the Help
// button is set even when the list is empty.
TLibMangDlg::TLibMangDlg(QWidget* parent, fs::path file)
    : TDlgForm(parent),
      model_(file.empty() ? LibraryManagerFile() : std::move(file)) {
  setWindowTitle(QString::fromLatin1(kLibraryManagerCaption));
  setSizeGripEnabled(true);
  const qreal scale = logicalDpiX() / 96.0;
  resize(static_cast<int>(kLibMangDlgWidth * scale),
         static_cast<int>(kLibMangDlgHeight * scale));
  // The minimum width equals the starting width, so the dialog can be made lower but not narrower.
  // At 120 dpi the scale is 1.25, which gives 925 by 737 at the start and a minimum height of 217.
  setMinimumSize(static_cast<int>(kLibMangDlgWidth * scale),
                 static_cast<int>(kMinHeight * scale));
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  OKBtn = new QPushButton(tr("OK"), this);
  CancelBtn = new QPushButton(tr("Cancel"), this);
  AllButton = new QPushButton(tr("All"), this);
  NoneButton = new QPushButton(tr("None"), this);
  HelpBtn = new QPushButton(tr("&Help"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch();
  buttons->addWidget(AllButton);
  buttons->addWidget(NoneButton);
  buttons->addStretch();
  buttons->addWidget(HelpBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox);
  layout->addLayout(buttons);
  OKBtn->setDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(AllButton, &QPushButton::clicked, this, [this] {
    model_.CheckAll();
    Fill();
  });
  connect(NoneButton, &QPushButton::clicked, this, [this] {
    model_.CheckNone();
    Fill();
  });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(ListBox, &QListWidget::currentRowChanged, this,
          [this] { ListBoxClick(); });
  // Fill adds the items in the model's order, so the row of an item is also its index in the
  // model.
  connect(ListBox, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) {
            model_.SetChecked(ListBox->row(item),
                              item->checkState() == Qt::Checked);
          });
  Fill();
  if (ListBox->count() > 0) ListBox->setCurrentRow(model_.Selected());
  ListBoxClick();
}

// The first call makes the items and later calls only set the ticks, which keeps the current row
// and the scroll position. The blocker stops setCheckState from sending each tick back to the
// model through itemChanged.
void TLibMangDlg::Fill() {
  const QSignalBlocker quiet(ListBox);
  const bool first = ListBox->count() == 0;
  const auto& items = model_.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    QListWidgetItem* item = first ? new QListWidgetItem(ListBox)
                                  : ListBox->item(static_cast<int>(i));
    if (first) {
      item->setText(ToQString(Utf8ToCp1252(items[i].name)));
      Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
      // Without this flag the row is greyed and the user cannot change its tick.
      if (items[i].enabled) flags |= Qt::ItemIsEnabled;
      item->setFlags(flags);
    }
    item->setCheckState(items[i].checked ? Qt::Checked : Qt::Unchecked);
  }
}

void TLibMangDlg::ListBoxClick() {
  // The row goes to the model first, because the help file asked for next is that of the model's
  // selection. With no current row, -1 is passed.
  model_.Select(ListBox->currentRow());
  HelpBtn->setEnabled(model_.SelectedHelpFile().has_value());
}

void TLibMangDlg::HelpBtnClick() {
  const auto help = model_.SelectedHelpFile();
  if (!help) return;
  // A handler set by the owner replaces the built-in viewer.
  if (OnShowHelp) {
    OnShowHelp(*help);
  } else {
    ShowHelpFile(*help);
  }
}

void TLibMangDlg::ShowHelpFile(const fs::path& help) {
  TAddHelpDlg viewer(this);
  viewer.Request.FileName = Utf8ToCp1252(help.string());
  viewer.SetupWindow();
  if (!viewer.isWindowsHLP) viewer.exec();
}

void TLibMangDlg::OKBtnClick() {
  if (model_.Accept()) accept();
}

}  // namespace kyv

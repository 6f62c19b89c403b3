// TPrintSelectDlg.cpp - the selection of an item's parts.
#include "core/ui/TPrintSelectDlg.h"

#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyv {

// The first size at 96 dots per inch.
static constexpr int kWidth = 508;
static constexpr int kHeight = 174;

// The model is kept by reference and receives the outcome, so it must outlive the dialog.
TPrintSelectDlg::TPrintSelectDlg(PrintSelectModel& model, QWidget* parent)
    : TDlgForm(parent, model.HelpContext), model_(model) {
  setWindowTitle(ToQString(model.Caption));
  setSizeGripEnabled(true);
  list_ = new QListWidget(this);
  // Row i of the list stands for entry i, on which TakeMarks relies. Checked must be at least as
  // long as Entries.
  for (std::size_t i = 0; i < model.Entries.size(); ++i) {
    auto* entry = new QListWidgetItem(ToQString(model.Entries[i]), list_);
    entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable |
                    Qt::ItemIsSelectable);
    entry->setCheckState(model.Checked[i] ? Qt::Checked : Qt::Unchecked);
  }
  // A click on the check mark changes the item before itemClicked arrives, while a click on the
  // text changes nothing. The flag tells the two apart, so the text toggles the mark too and a
  // click on the mark itself is not undone. These connections follow the filling of the list,
  // whose marks would otherwise set the flag.
  connect(list_, &QListWidget::itemPressed, this,
          [this] { mark_clicked_ = false; });
  connect(list_, &QListWidget::itemChanged, this,
          [this] { mark_clicked_ = true; });
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* entry) {
            const bool on_mark = mark_clicked_;
            mark_clicked_ = false;
            if (on_mark) return;
            entry->setCheckState(entry->checkState() == Qt::Checked
                                     ? Qt::Unchecked
                                     : Qt::Checked);
            // Setting the state has just emitted itemChanged and raised the flag again.
            mark_clicked_ = false;
          });
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  all_ = new QPushButton(QStringLiteral("All"), this);
  none_ = new QPushButton(QStringLiteral("None"), this);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // The marks must be in the model before its OKBtnClick works with them. All and None skip this
    // step, as they do not depend on the marks.
    TakeMarks();
    model_.OKBtnClick();
    accept();
  });
  connect(all_, &QPushButton::clicked, this, [this] {
    model_.AllButtonClick();
    accept();
  });
  connect(none_, &QPushButton::clicked, this, [this] {
    model_.NoneButtonClick();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  // Covers Escape and closing the window as well as the Cancel button.
  connect(this, &QDialog::rejected, this, [this] { model_.CancelBtnClick(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  buttons->addWidget(all_);
  buttons->addWidget(none_);
  buttons->addSpacing(16);  // room for the size grip
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  // At 144 dots per inch the scale is 1.5 and the first size 762 x 261, which is also the smallest
  // allowed.
  const qreal scale = logicalDpiX() / 96.0;
  resize(static_cast<int>(kWidth * scale), static_cast<int>(kHeight * scale));
  setMinimumSize(size());
}

void TPrintSelectDlg::TakeMarks() {
  for (int i = 0; i < list_->count(); ++i)
    model_.Checked[static_cast<std::size_t>(i)] =
        list_->item(i)->checkState() == Qt::Checked;
}

}  // namespace kyv

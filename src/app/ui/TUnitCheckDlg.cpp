// TUnitCheckDlg.cpp - the Check Units findings dialog.
#include "app/ui/TUnitCheckDlg.h"

#include "platform/ui/QtText.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kyv {

// Lists the unit check's findings over a summary text and reports the row the user picks.
// SetListing replaces the whole content and stores each entry's line number in its row under this
// role. A click or activation reads the number back and hands it to the SelectLine callback, so
// the dialog itself never touches the equations.
inline constexpr int kLineRole = Qt::UserRole;

TUnitCheckDlg::TUnitCheckDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Check Units"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("UnitProblems"));
  list_->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Equation"),
                          QStringLiteral("Problem")});
  list_->setRootIsDecorated(false);
  list_->setWordWrap(true);
  list_->setAlternatingRowColors(true);
  list_->header()->setStretchLastSection(true);
  layout->addWidget(list_);
  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  layout->addWidget(summary_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // A row whose line number is zero or less does nothing, and so does a row picked while
  // SelectLine is unset.
  const auto select = [this](QTreeWidgetItem* item) {
    const std::int32_t line = item->data(0, kLineRole).toInt();
    if (line > 0 && SelectLine) SelectLine(line);
  };
  connect(list_, &QTreeWidget::itemClicked, this, select);
  connect(list_, &QTreeWidget::itemActivated, this, select);
  resize(720, 320);
}

void TUnitCheckDlg::SetListing(const UnitCheckListing& listing) {
  list_->clear();
  for (const UnitCheckEntry& e : listing.Entries) {
    QString where = e.LineNo > 0 ? QString::number(e.LineNo) : QString();
    if (!e.Where.empty())
      where = ToQString(e.Where) +
              (where.isEmpty() ? QString() : QStringLiteral(", ") + where);
    auto* item = new QTreeWidgetItem(
        list_, {where, ToQString(e.Equation), ToQString(e.Reason)});
    // The number is kept apart from the cell's text, which may hold a place name as well.
    item->setData(0, kLineRole, e.LineNo);
    item->setToolTip(2, ToQString(e.Reason));
  }
  // The third column is left out because it stretches over the remaining width.
  for (int column = 0; column < 2; ++column)
    list_->resizeColumnToContents(column);
  QStringList summary;
  for (const std::string& line : listing.Summary) summary << ToQString(line);
  summary_->setText(summary.join(QLatin1Char('\n')));
}

QString TUnitCheckDlg::SummaryText() const { return summary_->text(); }

}  // namespace kyv

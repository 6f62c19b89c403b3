// TIndexDlg.cpp - the Select Problem dialog.
#include "app/ui/TIndexDlg.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/ui/TAddHelpDlg.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Lets the user pick one problem of a textbook menu item, with the choice held in a ProblemIndex
// and the widgets acting as a view of it. Row changes pass through Selected(), which updates the
// index and then the buttons. OK and a double click both end in Accept(), which copies the chosen
// entry into MenuStr and FileName before closing. Help goes through ShowTextbookHelp, where the
// request must be filled before SetupWindow() runs, and the help dialog is run only if that call
// leaves isWindowsHLP false.
void ShowTextbookHelp(QWidget* parent, const std::filesystem::path& file,
                      const std::string& topic) {
  TAddHelpDlg help(parent);
  help.Request.FileName = file.string();
  help.Request.FuncName = topic;
  help.Request.LibFile = false;
  help.SetupWindow();
  if (!help.isWindowsHLP) help.exec();
}

TIndexDlg::TIndexDlg(const std::filesystem::path& txb,
                     std::int32_t item_number,
                     const std::filesystem::path& program_folder,
                     QWidget* parent)
    : QDialog(parent), index_(txb, item_number, program_folder) {
  setWindowTitle(QStringLiteral("Select Problem"));
  setObjectName(QStringLiteral("TIndexDlg"));
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 3; ++i) {
    const std::string& text = index_.Headers()[static_cast<std::size_t>(i)];
    labels_[i] = new QLabel(ToQString(text), this);
    if (i == 0) {
      labels_[i]->setStyleSheet(QStringLiteral("color: red"));
    } else if (ProblemIndex::IsLink(text)) {
      // A web address opens in the browser when clicked.
      labels_[i]->setText(QStringLiteral("<a href=\"%1\">%1</a>")
                              .arg(ToQString(text).toHtmlEscaped()));
      labels_[i]->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
      connect(labels_[i], &QLabel::linkActivated, this,
              [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    }
    layout->addWidget(labels_[i]);
  }
  list_ = new QListWidget(this);
  for (const TextbookProblem& p : index_.Problems())
    list_->addItem(ToQString(p.menu_text));
  layout->addWidget(list_);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QDialogButtonBox::Ok);
  buttons->addButton(QDialogButtonBox::Cancel);
  help_ = buttons->addButton(QStringLiteral("&Help"),
                             QDialogButtonBox::HelpRole);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help_, &QPushButton::clicked, this, [this] { ShowHelp(); });
  connect(list_, &QListWidget::currentRowChanged, this,
          [this](int row) { Selected(row); });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Accept(); });
  // The signals are already connected, so restoring a row here runs Selected() by itself. The
  // direct call that follows is still needed: with no selection no signal fires, and OK and Help
  // would keep their default state.
  if (index_.Selected() >= 0) list_->setCurrentRow(index_.Selected());
  Selected(index_.Selected());
  resize(460, 320);
}

void TIndexDlg::Selected(int row) {
  if (row != index_.Selected()) index_.Select(row);
  ok_->setEnabled(index_.OkEnabled());
  const bool help_only =
      index_.Selected() >= 0 &&
      index_.Problems()[static_cast<std::size_t>(index_.Selected())].file == "-";
  // An entry whose file is "-" consists of help alone and shows it on OK, so the Help button is
  // hidden for it.
  const bool help = !index_.HelpFile().empty() && !help_only;
  help_->setVisible(help);
  help_->setEnabled(help);
}

void TIndexDlg::Accept() {
  // A double click gets here without passing the OK button, so the enabled state has to be tested
  // again.
  if (!index_.OkEnabled()) return;
  const TextbookProblem& p =
      index_.Problems()[static_cast<std::size_t>(index_.Selected())];
  MenuStr = p.menu_text;
  FileName = p.file;
  // A help-only entry shows its help as it is chosen.
  if (FileName == "-" && !index_.HelpFile().empty()) ShowHelp();
  accept();
}

void TIndexDlg::ShowHelp() {
  if (index_.HelpFile().empty() || index_.Selected() < 0) return;
  const TextbookProblem& p =
      index_.Problems()[static_cast<std::size_t>(index_.Selected())];
  ShowTextbookHelp(this, index_.HelpFile(), "Help for " + p.menu_text);
}

}  // namespace kyv

// THelpBrowser.cpp - the help viewer's widgets.
#include "core/ui/THelpBrowser.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// Shows a folder of help pages with a searchable list of titles beside the page. The pages are
// read once, in the constructor; each change of the search text rebuilds shown_, which maps list
// rows to indexes in pages_, and choosing a row loads that page's file. Open() goes straight to an
// address and leaves the list as it is.
inline constexpr int kListWidth = 230;
inline constexpr int kViewerWidth = 900;
inline constexpr int kViewerHeight = 600;

}  // namespace

THelpBrowser::THelpBrowser(QWidget* parent, const std::filesystem::path& folder)
    : QDialog(parent), folder_(folder), pages_(ReadHelpPages(folder)) {
  setObjectName(QStringLiteral("THelpBrowser"));
  setWindowTitle(QStringLiteral("KYV Help"));
  setModal(false);
  SearchEdit = new QLineEdit(this);
  SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
  SearchEdit->setPlaceholderText(QStringLiteral("Search the help"));
  SearchEdit->setClearButtonEnabled(true);
  PageList = new QListWidget(this);
  PageList->setObjectName(QStringLiteral("PageList"));
  Page = new QTextBrowser(this);
  Page->setObjectName(QStringLiteral("Page"));
  // Links are sorted by the anchorClicked handler below instead of being followed by the browser
  // itself.
  Page->setOpenLinks(false);
  auto* left = new QWidget(this);
  auto* left_layout = new QVBoxLayout(left);
  left_layout->setContentsMargins(0, 0, 0, 0);
  left_layout->addWidget(SearchEdit);
  left_layout->addWidget(PageList);
  auto* split = new QSplitter(this);
  split->addWidget(left);
  split->addWidget(Page);
  // Extra width goes to the page, while the list keeps its own.
  split->setStretchFactor(1, 1);
  split->setSizes({kListWidth, kViewerWidth - kListWidth});
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(split);
  resize(kViewerWidth, kViewerHeight);

  connect(SearchEdit, &QLineEdit::textChanged, this,
          [this](const QString& words) { Search(words); });
  connect(PageList, &QListWidget::currentRowChanged, this,
          [this](int row) { PageChosen(row); });
  // Pages of the folder open here; web and mail addresses outside.
  connect(Page, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.isRelative() || url.isLocalFile()) {
      // A relative link is taken from the folder of the page now shown.
      Page->setSource(Page->source().resolved(url));
      return;
    }
    QDesktopServices::openUrl(url);
  });
  // Fills the list before anything is typed; with no words, no page is chosen.
  Search(QString());
}

void THelpBrowser::Search(const QString& words) {
  shown_ = SearchHelpPages(pages_, FromQString(words));
  // Clearing and refilling would otherwise emit currentRowChanged and load pages halfway through.
  // The block lasts to the end of the method, so PageChosen(0) has to be called directly.
  const QSignalBlocker quiet(PageList);
  PageList->clear();
  for (const std::size_t i : shown_)
    PageList->addItem(ToQString(pages_[i].title));
  // The first page found shows with the words marked.
  if (!words.trimmed().isEmpty() && !shown_.empty()) {
    PageList->setCurrentRow(0);
    PageChosen(0);
    Page->moveCursor(QTextCursor::Start);
    // Only the first word is looked for: "print setup" selects the first "print" on the page.
    Page->find(words.trimmed().section(QLatin1Char(' '), 0, 0));
  }
}

void THelpBrowser::PageChosen(int row) {
  // Qt reports row -1 when the list has no current item.
  if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return;
  const std::string& file = pages_[shown_[static_cast<std::size_t>(row)]].file;
  Page->setSource(
      QUrl::fromLocalFile(QString::fromStdString((folder_ / file).string())));
}

void THelpBrowser::Open(const QUrl& url) {
  Page->setSource(url);
  show();
  raise();
  activateWindow();
}

}  // namespace kyv

// THelpBrowser.h - the help viewer of the help pages: the list of pages
// (narrowed by the words typed into its search field), and the chosen page
// with its links. Help requests of the program open their page here.
#pragma once

#include <QDialog>
#include <QUrl>

#include <filesystem>
#include <vector>

#include "core/dialogs/HelpTopics.h"

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace kyv {

class THelpBrowser : public QDialog {
 public:
  THelpBrowser(QWidget* parent, const std::filesystem::path& folder);

  // Shows the page of `url` (a file of the help folder, with its place),
  // and brings the viewer up.
  void Open(const QUrl& url);

  QLineEdit* SearchEdit = nullptr;
  QListWidget* PageList = nullptr;
  QTextBrowser* Page = nullptr;

 private:
  void Search(const QString& words);
  void PageChosen(int row);

  std::filesystem::path folder_;
  std::vector<HelpPageText> pages_;
  std::vector<std::size_t> shown_;  // the listed pages, as indexes of pages_
};

}  // namespace kyv

// TIndexDlg.h - the "Select Problem" dialog of a textbook menu item: the
// book's three header lines (web addresses as links), the item's problems,
// OK once one is chosen and Help when its help file exists; a view over
// ProblemIndex.
#pragma once

#include <QDialog>

#include <filesystem>
#include <string>

#include "app/TextbookMenus.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kyv {

class TIndexDlg final : public QDialog {
 public:
  TIndexDlg(const std::filesystem::path& txb, std::int32_t item_number,
            const std::filesystem::path& program_folder,
            QWidget* parent = nullptr);

  ProblemIndex& Index() { return index_; }
  QListWidget* List() const { return list_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* HelpButton() const { return help_; }
  QLabel* Header(int i) const { return labels_[i]; }

  // After OK: the chosen entry's menu text and file ("-" for help only).
  std::string MenuStr;
  std::string FileName;

 private:
  void Selected(int row);
  void Accept();
  void ShowHelp();

  ProblemIndex index_;
  QLabel* labels_[3] = {};
  QListWidget* list_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* help_ = nullptr;
};

// The help dialog on `file` with the caption's topic `topic`.
void ShowTextbookHelp(QWidget* parent, const std::filesystem::path& file,
                      const std::string& topic);

}  // namespace kyv

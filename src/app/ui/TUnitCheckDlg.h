// TUnitCheckDlg.h - what Check Units found: one row per equation whose
// units are wrong (line, equation, what is wrong) above the closing lines
// (how many, suggested units). Clicking a row, or Enter on it, selects
// its equation in the Equations window. Not modal, so the user can fix
// the equations with the list in view.
#pragma once

#include "app/UnitCheckCommands.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QTreeWidget;

namespace kyv {

class TUnitCheckDlg : public QDialog {
 public:
  explicit TUnitCheckDlg(QWidget* parent);

  void SetListing(const UnitCheckListing& listing);
  QTreeWidget* List() const { return list_; }
  QString SummaryText() const;

  // Selects the equation of 1-based line `line` of the Equations text.
  std::function<void(std::int32_t line)> SelectLine;

 private:
  QTreeWidget* list_ = nullptr;
  QLabel* summary_ = nullptr;
};

}  // namespace kyv

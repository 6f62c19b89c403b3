// TSolidLiquidInfoDlg.h - the properties a solid or liquid table holds:
// a grid of property, function name and temperature limits over
// ReadSolidLiquidInfo, and the table's references in the help viewer.
#pragma once

#include <functional>
#include <string>

#include "core/ui/TDlgForm.h"
#include "library/IncompressibleCatalogue.h"

class QPushButton;
class QTableWidget;

namespace kyv {

class TAddHelpDlg;

class TSolidLiquidInfoDlg : public TDlgForm {
 public:
  explicit TSolidLiquidInfoDlg(QWidget* parent = nullptr);

  // The substance's table name without ".lkt"; set before showing.
  std::string PropertyName;

  const SolidLiquidInfo& Info() const { return info_; }
  QTableWidget* Grid() const { return grid_; }
  QPushButton* ReferenceBtn() const { return reference_; }
  QPushButton* DoneBtn() const { return done_; }

  // Reads the table again and shows it.
  void FormActivate();
  void ReferenceBtnClick();
  // Shows the prepared references viewer; modal by default.
  std::function<void(TAddHelpDlg& viewer)> ShowViewer;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowGrid();

  SolidLiquidInfo info_;
  QTableWidget* grid_ = nullptr;
  QPushButton* done_ = nullptr;
  QPushButton* reference_ = nullptr;
  QPushButton* help_ = nullptr;
};

}  // namespace kyv

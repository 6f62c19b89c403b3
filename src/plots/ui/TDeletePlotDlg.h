// TDeletePlotDlg.h - the Delete Plot Window dialog: the plot tabs in a
// list; Delete deletes the chosen ones (DeleteChosenPlots).
#pragma once

#include "core/ui/TDlgForm.h"
#include "plots/model/PlotList.h"

class QListWidget;
class QPushButton;

namespace kyv {

class TDeletePlotDlg : public TDlgForm {
 public:
  TDeletePlotDlg(QWidget* parent, PlotFormRec& form);

  // After Delete: whether plot tabs remain.
  bool TabsRemain() const { return tabs_remain_; }

  void DeleteClick();

  QListWidget* PlotListBox = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  PlotFormRec& form_;
  bool tabs_remain_ = true;
};

}  // namespace kyv

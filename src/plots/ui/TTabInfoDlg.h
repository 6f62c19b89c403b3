// TTabInfoDlg.h - the information dialog of one tab of a table window or
// of the Plot window: title, description, print flag, tab colour and
// position, with Duplicate, Delete and Save; for a plot also the
// time-sequence display and the plot templates. It only edits, confirms,
// saves and tries templates; the window that opened it acts on its result.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/ui/TDlgForm.h"
#include "plots/dialogs/PlotTabInfo.h"
#include "tables/TableWindow.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QVBoxLayout;

namespace kyv {

struct PlotFormRec;

class TTabInfoDlg : public TDlgForm {
 public:
  // Opens on `info`; OK writes the controls back into it.
  TTabInfoDlg(QWidget* parent, TabInfoRec& info);
  // Opens on a plot tab; OK also writes Animate and AInterval.
  TTabInfoDlg(QWidget* parent, PlotTabInfoRec& plot, PlotFormRec& plots);
  ~TTabInfoDlg() override;

  // The Save step for the table titled as given: the Save Table dialog.
  std::function<void(std::int32_t kind, const std::string& title)> SaveTable;
  // The Save step of a plot: its picture, or its frames when Animate is
  // on (the dialog's fields are current when it runs).
  std::function<void()> SavePlot;
  // Redraws the plot after a template changed it.
  std::function<void()> RefreshPlot;

  TabInfoResult Result() const { return result_; }
  bool isPlotWindow() const { return plot_ != nullptr; }

  QLineEdit* TitleEdit = nullptr;
  QSpinBox* SpinPos = nullptr;
  QPushButton* FillColorBox = nullptr;
  QPushButton* DuplicateBtn = nullptr;
  QPlainTextEdit* DescriptionEdit = nullptr;
  QCheckBox* doPrintCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* SaveBtn = nullptr;
  // Plot tabs only.
  QGroupBox* Animation = nullptr;
  QSlider* AnimationInterval = nullptr;
  QCheckBox* LoopCB = nullptr;
  QGroupBox* PlotTemplateBox = nullptr;
  QPushButton* SaveTemplateBtn = nullptr;
  QPushButton* LoadTemplateBtn = nullptr;

  void OKBtnClick();
  void CancelBtnClick();
  void DeleteClick();
  void SaveBtnClick();
  void FillColorBoxClick();
  void AnimationClick();
  void AnimationIntervalChange(int position);
  void SaveTemplateClick();
  void LoadTemplateBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void BuildPlotGroups(QVBoxLayout& layout);
  void Collect();
  void ShowColour();
  // The group caption's mark and the Save button's caption.
  void ShowAnimate();
  // Shows and clears a pending error.
  void ReportError();
  PlotTemplateLinks TemplateLinks() const;

  TabInfoRec& info_;
  PlotTabInfoRec* plot_ = nullptr;
  PlotFormRec* plots_ = nullptr;  // the plots of a plot tab's dialog
  std::unique_ptr<PlotTemplateSession> templates_;
  TabInfoResult result_ = TabInfoResult::Cancel;
};

}  // namespace kyv

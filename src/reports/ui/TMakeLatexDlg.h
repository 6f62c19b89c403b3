// TMakeLatexDlg.h - the "Create LaTeX/PDF Report" dialog: a view of
// MakeLatexDlgModel. Its groups are boxes whose caption carries the mark
// and a click on one toggles it (or opens the selection of its parts);
// Create runs the report and the PDF step and closes unless a step failed.
#pragma once

#include <array>
#include <filesystem>
#include <functional>

#include "core/ui/TDlgForm.h"
#include "reports/latex/LatexDlgModel.h"
#include "reports/latex/LatexReport.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kyv {

class TMakeLatexDlg : public TDlgForm {
 public:
  // Shows `model`, which the caller has activated.
  TMakeLatexDlg(MakeLatexDlgModel& model, QWidget* parent = nullptr);

  // The selection dialog over a group's parts; true on OK. By default
  // TPrintSelectDlg.
  std::function<bool(const PrintItemView&)> RunSelection;
  // The report itself; by default CreateLatexReport with the program's
  // section writers.
  std::function<LatexCreateOutcome(const LatexReportRequest&)> Create;
  // Opens the PDF made; by default with the desktop's handler.
  std::function<void(const std::filesystem::path&)> OpenPdf;

  MakeLatexDlgModel& Model() { return model_; }
  QGroupBox* GroupBox(LatexGroup g) const {
    return groups_[static_cast<int>(g)];
  }
  // A click on a group's caption.
  void GroupClicked(LatexGroup g);
  void CreateBClick();

  QLineEdit* LatexFNE = nullptr;
  QLineEdit* TitleE = nullptr;
  QLineEdit* DiagramWidthE = nullptr;
  QPushButton* inCmPDiag = nullptr;
  QCheckBox* LineNumbersCB = nullptr;
  QCheckBox* NoMultipleCB = nullptr;
  QCheckBox* CommentsSeparateCB = nullptr;
  QRadioButton* LeftJB = nullptr;
  QRadioButton* CenterJB = nullptr;
  QSpinBox* NSolnCols = nullptr;
  QSpinBox* NArrayCols = nullptr;
  QSpinBox* NParTableCols = nullptr;
  QSpinBox* NIntegralCols = nullptr;
  QSpinBox* NLookupCols = nullptr;
  QLineEdit* PlotWidthE = nullptr;
  QPushButton* incmPPlot = nullptr;
  QSpinBox* FontSizeV = nullptr;
  QSpinBox* JPGQual = nullptr;
  QCheckBox* PageNoCB = nullptr;
  QCheckBox* ColorCB = nullptr;
  QLineEdit* TextWidthE = nullptr;
  QLineEdit* TextHeightE = nullptr;
  QLineEdit* LeftMarginE = nullptr;
  QLineEdit* TopMarginE = nullptr;
  QPushButton* incmP = nullptr;
  QCheckBox* LandScapeCB = nullptr;
  QCheckBox* doPDFCB = nullptr;
  QCheckBox* ShowPDFCB = nullptr;
  QCheckBox* DeleteTEXCB = nullptr;
  QPushButton* ConfigureB = nullptr;
  QPushButton* CreateB = nullptr;
  QPushButton* CancelBtn = nullptr;

  // Cancel: the selections taken back; ignored while Create runs.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  // Controls from the model, and back.
  void ShowModel();
  void StoreControls();
  void ShowCaptions();

  MakeLatexDlgModel& model_;
  std::array<QGroupBox*, kLatexGroupCount> groups_{};
  bool creating_ = false;  // Create runs: Escape stops pdflatex instead
  bool showing_ = false;   // ShowModel sets the controls
};

}  // namespace kyv

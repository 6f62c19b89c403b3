// TModPlot3DDlg.h - the Modify 3D Points Plot dialog: the plot's lines in
// a list, the line, symbol, size, "Show every" and colour of the line
// shown, Delete, Apply and the title, over ModPlot3DModel.
#pragma once

#include <functional>

#include "core/ui/TDlgForm.h"
#include "plots/dialogs/ModifyPlot3D.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QToolButton;

namespace kyv {

class TModPlot3DDlg : public TDlgForm {
 public:
  TModPlot3DDlg(QWidget* parent, PlotFormRec& form);

  bool HasPlot() const { return model_.Open(); }
  ModPlot3DModel& Model() { return model_; }
  // What OK left of the plot.
  ModPlot3DEnd End() const { return end_; }
  // Repaints the plot window after Apply and Delete.
  std::function<void()> Repaint;

  void ApplyClick();
  void DeleteClick();
  void OKBtnClick();
  void reject() override;  // Cancel, Escape and the close button

  QLineEdit* TitleEdit = nullptr;
  QListWidget* PlotListBox = nullptr;
  QComboBox* LineBox = nullptr;
  QComboBox* SymbolBox = nullptr;
  QSlider* SizeTrack = nullptr;
  QLineEdit* ShowSymbolEdit = nullptr;
  QToolButton* SpinShowUp = nullptr;
  QToolButton* SpinShowDown = nullptr;
  QComboBox* ColorBox = nullptr;
  QPushButton* Apply = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void FillPlotListBox();
  void ShowControls();
  void TakeControls();
  // The symbol samples in the chosen colour and size.
  void DrawSymbolItems();

  ModPlot3DModel model_;
  ModPlot3DEnd end_ = ModPlot3DEnd::Stays;
  bool showing_ = false;
};

}  // namespace kyv

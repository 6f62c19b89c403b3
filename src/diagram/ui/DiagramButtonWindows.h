// DiagramButtonWindows.h - the main window as the host of the diagram's
// buttons in run mode: the Plot window with its way back, documents,
// lookup files, help, printing and calculations.
#pragma once

#include <QPointer>

#include "diagram/DiagramButtons.h"

namespace kyv {

class MainWindow;
class TDiagramForm;

class DiagramButtonWindows final : public DiagramButtonHost {
 public:
  DiagramButtonWindows(MainWindow& w, TDiagramForm& diagram)
      : w_(w), diagram_(&diagram) {}

  std::int32_t PlotCount() const override;
  void ShowPlotTab(std::int32_t tab, std::int32_t window_no) override;
  void ShowDiagramWindow(std::int32_t window_no) override;
  bool CanClear() override;
  void OpenDocument(const std::filesystem::path& file) override;
  bool IsDistributable() const override;
  void LoadStoredDocument(std::int32_t n) override;
  void OpenLookupFile(const std::filesystem::path& file) override;
  void OpenInBrowser(const std::string& address) override;
  void ShowHelpFile(const std::filesystem::path& file,
                    const std::string& caption) override;
  void PrintDiagram(std::int32_t window_no, const std::string& title) override;
  void OpenPrintDialog() override;
  void RunCalcButton(const TPlotButton& button) override;
  void CompileIfModified() override;
  void InputsLoaded() override;

 private:
  MainWindow& w_;
  QPointer<TDiagramForm> diagram_;  // the main diagram window
};

// A diagram button released in run mode in the desktop; the macro links
// play through the desktop's macro runner.
void ReleaseDiagramButton(MainWindow& w, TDiagramForm& main_diagram,
                          TPlotButton& button);

}  // namespace kyv

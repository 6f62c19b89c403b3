// DesktopMacroHost.h - a macro run in the desktop program: pending events
// run before each statement, Escape stops the run, SOLVE is the main
// window's Calculate, OPEN the main window's open, the run's error is a box
// and QUIT ends the program once the run is over.
#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "macros/MacroRun.h"

namespace kyv {

class MainWindow;

class DesktopMacroHost final : public QObject, public MacroHost {
 public:
  // `window_stop`, when given, is asked before each statement too (the
  // Macro window's Pause holds there, its Stop ends the run).
  explicit DesktopMacroHost(MainWindow& window,
                            std::function<bool()> window_stop = {});
  ~DesktopMacroHost() override;

  bool HasDesktop() const override { return true; }
  bool StopRequested() override;
  void Solve() override;
  bool OpenDocument(const std::string& file) override;
  void NewDocument() override;
  bool SaveDocumentAs() override;
  PrintDevice* Printer() override;
  std::vector<std::string> PrinterNames() override;
  void SetUpPrinter(const std::optional<std::string>& printer,
                    MacroOrientation orientation, std::int32_t copies) override;
  void Quit() override;
  void DescribeWindows(WindowSlotsRec& windows) override;
  void ShowWindows(const MacroWindowPlan& plan) override;
  void HideWindows(const MacroWindowPlan& plan) override;
  bool CopyPlotPicture(std::int32_t tab) override;
  const ScreenFontMetrics* ScreenMetrics() const override;
  const PlotTextMetrics* PlotMetrics() const override;
  void PlotsChanged() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  MainWindow& window_;
  std::function<bool()> window_stop_;
  bool stop_ = false;
  std::unique_ptr<PrintDevice> paper_;
};

// Runs `request` with the desktop as its host; a run asked for while one
// runs is refused with a beep.
MacroOutcome RunMacroInDesktop(MainWindow& window, MacroRequest request,
                               std::function<bool()> window_stop = {});

// The document's after-calculation lines with the desktop as their host.
void RunDocumentMacroLinesInDesktop(MainWindow& window);

}  // namespace kyv

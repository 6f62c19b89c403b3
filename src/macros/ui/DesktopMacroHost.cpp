// DesktopMacroHost.cpp - the desktop's side of a macro run.
#include "macros/ui/DesktopMacroHost.h"

#include <filesystem>

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "app/CommandSnapshot.h"
#include "app/ui/MainWindow.h"
#include "core/errors/Messages.h"
#include "core/ui/PaperPrintDevice.h"
#include "core/model/Globals.h"
#include "plots/ui/QtPlotTextMetrics.h"

namespace kyv {

// Gives a macro run its access to the main window, for solving, documents, printing and showing
// windows. The host's lifetime marks the run: construction filters the application's events and
// holds the window's commands, and destruction undoes both. Escape caught by the filter, or the
// caller's own stop test, sets one flag that the run asks for through StopRequested. The window is
// only referred to, so it must outlive the host.
DesktopMacroHost::DesktopMacroHost(MainWindow& window,
                                   std::function<bool()> window_stop)
    : window_(window), window_stop_(std::move(window_stop)) {
  QCoreApplication::instance()->installEventFilter(this);
  window_.HoldCommandsForMacroRun(true);
}

DesktopMacroHost::~DesktopMacroHost() {
  window_.HoldCommandsForMacroRun(false);
  QCoreApplication::instance()->removeEventFilter(this);
}

bool DesktopMacroHost::eventFilter(QObject* watched, QEvent* event) {
  // Escape is swallowed for the whole application while the host lives, so no dialog or editor
  // sees it. Other events pass on.
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    stop_ = true;
    return true;
  }
  return QObject::eventFilter(watched, event);
}

bool DesktopMacroHost::StopRequested() {
  // Events must be delivered here, or an Escape pressed during a long run would wait unseen in the
  // queue. Once set, `stop_` stays set, so a later call can't take the stop back.
  QCoreApplication::processEvents();
  if (window_stop_ && window_stop_()) stop_ = true;
  return stop_;
}

void DesktopMacroHost::Solve() { window_.OnSolve(); }

bool DesktopMacroHost::OpenDocument(const std::string& file) {
  // The macro's relative names stay where they were.
  const std::filesystem::path folder = G().WorkingFolder;
  const bool opened = window_.OpenFileName(file);
  G().WorkingFolder = folder;
  return opened;
}

// File > New and Save As as the main window runs them, its windows
// following.
void DesktopMacroHost::NewDocument() { window_.OnNew(); }

bool DesktopMacroHost::SaveDocumentAs() {
  window_.OnSaveAs();
  return true;
}

PrintDevice* DesktopMacroHost::Printer() {
  // Made on first use and kept for the host's lifetime. It wraps the main window's printer, the
  // same object SetUpPrinter changes.
  if (!paper_) paper_ = std::make_unique<PaperPrintDevice>(window_.Printer());
  return paper_.get();
}

std::vector<std::string> DesktopMacroHost::PrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames())
    names.push_back(name.toStdString());
  return names;
}

// The choice stays with the main window's printer, as Print Setup's does.
void DesktopMacroHost::SetUpPrinter(const std::optional<std::string>& printer,
                                    MacroOrientation orientation,
                                    std::int32_t copies) {
  // Parts not given stay unchanged: no printer name, Unchanged, or a count of 0 or less. An empty
  // name is different from none and chooses the system's default printer.
  QPrinter& p = window_.Printer();
  if (printer) {
    p.setPrinterName(printer->empty()
                         ? QPrinterInfo::defaultPrinterName()
                         : QString::fromStdString(*printer));
  }
  if (orientation != MacroOrientation::Unchanged)
    p.setPageOrientation(orientation == MacroOrientation::Landscape
                             ? QPageLayout::Landscape
                             : QPageLayout::Portrait);
  if (copies > 0) p.setCopyCount(copies);
}

void DesktopMacroHost::Quit() {
  // The program ends after the run, not under it.
  QPointer<MainWindow> window(&window_);
  QTimer::singleShot(0, &window_, [window] {
    if (window) window->OnExit();
  });
}

void DesktopMacroHost::DescribeWindows(WindowSlotsRec& windows) {
  window_.DescribeWindowSlots(windows);
}

void DesktopMacroHost::ShowWindows(const MacroWindowPlan& plan) {
  // The main window is raised before the plan is applied, so it doesn't come up over windows the
  // plan then shows.
  if (plan.MainWindow) {
    window_.show();
    window_.raise();
  }
  window_.ApplyShowPlan(plan.Show);
}

void DesktopMacroHost::HideWindows(const MacroWindowPlan& plan) {
  if (plan.MainWindow) window_.hide();
  window_.ApplyHidePlan(plan.Hide);
}

bool DesktopMacroHost::CopyPlotPicture(std::int32_t tab) {
  return window_.CopyPlotTab(tab);
}

MacroOutcome RunMacroInDesktop(MainWindow& window, MacroRequest request,
                               std::function<bool()> window_stop) {
  // Tested before a host is built: a second host's destructor would release the command hold the
  // running macro still needs.
  if (MacroRunInProgress()) {
    BeepThrottled();
    MacroOutcome refused;
    refused.refused = true;
    return refused;
  }
  DesktopMacroHost host(window, std::move(window_stop));
  // Points to a local, valid only until RunMacro returns.
  request.host = &host;
  return RunMacro(request);
}

const ScreenFontMetrics* DesktopMacroHost::ScreenMetrics() const {
  // One shared object that outlives the host, so callers may keep the pointer and must not delete
  // it.
  static const QtScreenFontMetrics screen;
  return &screen;
}

const PlotTextMetrics* DesktopMacroHost::PlotMetrics() const {
  static const QtPlotTextMetrics text;
  return &text;
}

void DesktopMacroHost::PlotsChanged() {
  window_.ShowKind(kWinPlot);
  window_.RefreshPlotWindow();
}

}  // namespace kyv

void kyv::RunDocumentMacroLinesInDesktop(MainWindow& window) {
  // The same test as in RunMacroInDesktop; passing no host logs the skip without touching the hold
  // or the event filter.
  if (MacroRunInProgress()) {
    (void)RunDocumentMacroLines(nullptr);  // logs the skip
    return;
  }
  DesktopMacroHost host(window);
  (void)RunDocumentMacroLines(&host);
}

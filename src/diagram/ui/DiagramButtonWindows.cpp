// DiagramButtonWindows.cpp - the desktop behind the diagram's buttons.
#include "diagram/ui/DiagramButtonWindows.h"

#include <QDesktopServices>
#include <QUrl>

#include "app/CommandSnapshot.h"
#include "app/MenuCommands.h"
#include "app/ui/CalcButtonWindows.h"
#include "app/ui/MainWindow.h"
#include "core/errors/RunPolicies.h"
#include "core/model/WindowLinksArea.h"
#include "core/print/PrintItems.h"
#include "core/print/PrintJob.h"
#include "core/ui/TAddHelpDlg.h"
#include "diagram/DiagramMacroLink.h"
#include "diagram/DiagramRunInputs.h"
#include "diagram/ui/DiagramPrintItem.h"
#include "diagram/ui/TDiagramForm.h"
#include "entry/EngineEntry.h"
#include "macros/ui/DesktopMacroHost.h"
#include "platform/Cp1252.h"
#include "platform/ui/QtText.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {

// Carries out what a pressed diagram button asks for by passing it on to the main window, the
// diagram form or the printing, macro and calculation code. ReleaseDiagramButton is the way in: it
// installs the macro runner, builds a host on the stack and hands it to ReleaseButton together
// with the button. The diagram form is held by a guarded pointer and tested before use, while the
// main window is a plain reference that must outlive the host.
std::int32_t DiagramButtonWindows::PlotCount() const {
  return static_cast<std::int32_t>(PlotFormState().PlotList.size());
}

void DiagramButtonWindows::ShowPlotTab(std::int32_t tab, std::int32_t window_no) {
  auto* plot = dynamic_cast<TPlotForm*>(w_.WindowOfKind(kWinPlot));
  if (plot == nullptr) return;
  plot->ShowTab(tab);
  plot->Show();
  plot->BringToFront();
  // The return button keeps this callback after the call ends, and the host may be gone by then.
  // It therefore copies the guarded pointer instead of capturing `this`, and does nothing once the
  // form is destroyed.
  QPointer<TDiagramForm> diagram = diagram_;
  plot->ShowReturnButton([diagram, window_no] {
    if (diagram) diagram->SelectTab(window_no);
  });
}

void DiagramButtonWindows::ShowDiagramWindow(std::int32_t window_no) {
  if (diagram_) diagram_->SelectTab(window_no);
}

// With no CanClear callback installed the answer is yes.
bool DiagramButtonWindows::CanClear() { return !w_.CanClear || w_.CanClear(); }

void DiagramButtonWindows::OpenDocument(const std::filesystem::path& file) {
  (void)w_.OpenFileName(Utf8ToCp1252(file.string()));
}

bool DiagramButtonWindows::IsDistributable() const {
  return DistributableProgram();
}

void DiagramButtonWindows::LoadStoredDocument(std::int32_t n) {
  w_.OpenDistributableDocument(n);
}

void DiagramButtonWindows::OpenLookupFile(const std::filesystem::path& file) {
  // The lookup table window comes up only when the file was read.
  if (OpenLookupFiles({file.string()}).Failed) return;
  w_.ShowTableWindow(kTableLookup, 0);
}

void DiagramButtonWindows::OpenInBrowser(const std::string& address) {
  QDesktopServices::openUrl(QUrl(ToQString(address)));
}

void DiagramButtonWindows::ShowHelpFile(const std::filesystem::path& file,
                                        const std::string& caption) {
  TAddHelpDlg help(&w_);
  help.Request.FileName = file.string();
  help.Request.FuncName = caption;
  help.SetupWindow();
  // isWindowsHLP is read after SetupWindow has run; when it is set, the dialog itself is not
  // executed.
  if (!help.isWindowsHLP) help.exec();
}

void DiagramButtonWindows::PrintDiagram(std::int32_t window_no,
                                        const std::string& title) {
  PrintJobState& job = PrintJob();
  job.PrintPreview = false;
  // The flag is up only while the job runs. It goes down before the windows are invalidated, so
  // their repaint finds printing over.
  WindowLinks().PrintingActive = true;
  (void)RunPrintJob(title, 1, [&] {
    AdvancePrintLines(1);
    PrintDiagramPart(job, window_no, /*just_printing_diagram=*/true);
  });
  WindowLinks().PrintingActive = false;
  if (diagram_) diagram_->InvalidateAllWindows();
}

void DiagramButtonWindows::OpenPrintDialog() {
  w_.RunDialogItem(MenuDialog::Print, "Print1");
}

void DiagramButtonWindows::RunCalcButton(const TPlotButton& b) {
  PressCalcButton(w_, {b.Tag, b.CalcButtonTableID, b.SkipCalcButtonConfirms,
                       /*RunMode=*/true});
}

void DiagramButtonWindows::CompileIfModified() {
  (void)CompileIfChanged(/*update_residuals=*/false);
}

void DiagramButtonWindows::InputsLoaded() {
  // The inputs are brought up to date before the repaint is asked for.
  UpdateInputs();
  if (diagram_) diagram_->InvalidateAllWindows();
}

void ReleaseDiagramButton(MainWindow& w, TDiagramForm& main_diagram,
                          TPlotButton& button) {
  QPointer<MainWindow> window(&w);
  // Each release installs the runner anew, and it can stay installed after this function returns.
  // The guarded window pointer turns a later macro link into a no-op once the main window is
  // closed.
  SetDiagramMacroRunner([window](const std::filesystem::path& file,
                                 const std::vector<std::string>& arguments) {
    if (!window) return;
    MacroRequest request;
    request.origin = MacroOrigin::DiagramLink;
    request.file = file.string();
    request.arguments = arguments;
    (void)RunMacroInDesktop(*window, std::move(request));
  });
  DiagramButtonWindows host(w, main_diagram);
  ReleaseButton(button, host);
}

}  // namespace kyv

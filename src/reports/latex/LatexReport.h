// LatexReport.h - the LaTeX report: the writing pass over the dialog's
// choices (preamble, diagram, equations, solution, tables kind by kind,
// plots, Report text, the document's end), the section writers other
// parts of the program install, and the Create command as steps that end
// in effects for the window (keep the dialog open, open the PDF).
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reports/latex/LatexDlgModel.h"
#include "reports/latex/LatexSettings.h"
#include "reports/latex/LatexSolution.h"
#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// What one report wrote besides the .tex: picture files beside it.
struct LatexReportRun {
  std::filesystem::path TexFile;
  std::vector<std::filesystem::path> Pictures;  // plots and the diagram
  std::filesystem::path DiagramPicture;         // empty: none
};

// pdflatex is stopped after this long: a report takes seconds, a TeX
// loop forever.
inline constexpr std::chrono::milliseconds kPdfLatexTimeLimit{120'000};

// What a report writes.
struct LatexReportRequest {
  LatexDialogValues Values;
  bool doDiagram = false;
  bool doReport = false;
  // Kinds (1..4) whose table window exists with at least one tab.
  std::array<bool, kLatexTableKinds> TableKinds{};
  bool* DiagramDoPrint = nullptr;  // set to doDiagram by the pass
  // The Solution window's tabs; none while it shows no tab strip.
  std::vector<LatexSolutionTab> SolutionTabs;
  // The PDF step.
  std::chrono::milliseconds PdfTimeLimit = kPdfLatexTimeLimit;
  bool StoreSettings = true;  // the desktop keeps the choices
};

// The sections' writers; one not installed writes nothing, one that fails
// sets the error number. By default the document's own sections.
struct LatexSectionWriters {
  using Section = std::function<void(LatexReportContext&,
                                     const LatexReportRequest&,
                                     LatexReportRun&)>;
  Section Diagram;
  Section Solution;
  std::function<void(LatexReportContext&, const LatexReportRequest&,
                     LatexReportRun&, int kind)>
      TablesOfKind;
  Section Plots;
  Section Report;
  // The Equations section; by default the document's Equations text.
  std::function<void(LatexReportContext&)> Equations;
};

// The program's writers.
LatexSectionWriters& LatexSections();

// The request of the dialog as it stands.
LatexReportRequest RequestOf(const MakeLatexDlgModel& model);

// The options the writers read, from the dialog's values.
LatexReportOptions OptionsOf(const LatexDialogValues& v);

// The pass: the sections in their order to the context's sink.
void WriteLatexReport(LatexReportContext& ctx, const LatexReportRequest& r,
                      const LatexSectionWriters& writers,
                      LatexReportRun& run);

// What the window does after Create.
struct LatexCreateOutcome {
  bool KeepOpen = false;  // a step failed: the dialog stays open
  int Error = 0;          // the number of the failure shown (58: quiet)
  std::filesystem::path OpenPdf;  // to open with the desktop's handler
  std::filesystem::path TexFile;
  std::filesystem::path PdfFile;  // the PDF made, empty when none
};

// Create: writes the report (to a temporary file renamed on success),
// makes the PDF when asked, deletes the by-products, stores the settings
// (also when pdflatex ran and failed, not when it could not start).
// Failures show their message (the I/O error, 659, 374 or 635, 1930,
// 1932, or the section's own) and leave the error number clear.
LatexCreateOutcome CreateLatexReport(const LatexReportRequest& r,
                                     const LatexSectionWriters& writers);

}  // namespace kyv

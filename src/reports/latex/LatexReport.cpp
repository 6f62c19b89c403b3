// LatexReport.cpp - the writing pass of the LaTeX report and the steps of
// its Create command.
#include "reports/latex/LatexReport.h"

#include <cerrno>
#include <system_error>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/settings/ConfigFolders.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "reports/latex/PdfLatexRun.h"
#include "typeset/latex/LatexEquations.h"
#include "typeset/latex/LatexPreamble.h"

namespace fs = std::filesystem;

namespace kyv {

static constexpr int kErrorBox = 0;    // message box kinds
static constexpr int kWarningBox = 4;
// The table kinds in the order the report writes them.
static constexpr std::array<int, 4> kTableOrder = {3, 1, 4, 2};

LatexSectionWriters& LatexSections() {
  static LatexSectionWriters writers = [] {
    LatexSectionWriters w;
    w.Equations = [](LatexReportContext& ctx) { WriteEquationsSection(ctx); };
    return w;
  }();
  return writers;
}

LatexReportOptions OptionsOf(const LatexDialogValues& v) {
  LatexReportOptions o;
  o.FontSizePt = v.FontSize;
  o.LeftJustified = v.LeftJustified;
  o.Landscape = v.Landscape;
  o.NumberPages = v.NumberPages;
  o.TopMargin = v.TopMargin;
  o.TextHeight = v.TextHeight;
  o.LeftMargin = v.LeftMargin;
  o.TextWidth = v.TextWidth;
  o.MarginUnit = v.MarginUnit;
  o.Title = v.Title;
  o.Colour = v.Colour;
  o.EquationNumbers = v.LineNumbers;
  o.OneEquationPerLine = v.OneEquationPerLine;
  o.CommentsOnNewLine = v.CommentsOnNewLine;
  return o;
}

LatexReportRequest RequestOf(const MakeLatexDlgModel& model) {
  LatexReportRequest r;
  r.Values = model.Values;
  r.doDiagram = model.doDiagram;
  r.doReport = model.doReport;
  for (int kind = 1; kind < kLatexTableKinds; ++kind)
    r.TableKinds[kind] = model.TableKindPresent(kind);
  r.DiagramDoPrint = model.View().DiagramDoPrint;
  return r;
}

void WriteLatexReport(LatexReportContext& ctx, const LatexReportRequest& r,
                      const LatexSectionWriters& writers,
                      LatexReportRun& run) {
  const LatexDialogValues& v = r.Values;
  ctx.Options = OptionsOf(v);
  WritePreamble(ctx);
  run.Pictures.clear();
  run.DiagramPicture.clear();
  if (r.doDiagram && writers.Diagram) writers.Diagram(ctx, run);
  // The choice also applies to printing.
  if (r.DiagramDoPrint) *r.DiagramDoPrint = r.doDiagram;
  if (HasError()) return;
  if (v.doEquations && writers.Equations) writers.Equations(ctx);
  if (HasError()) return;
  if (v.NSolnWindows > 0 && writers.Solution) writers.Solution(ctx);
  for (const int kind : kTableOrder) {
    if (HasError()) return;
    if (r.TableKinds[kind] && writers.TablesOfKind)
      writers.TablesOfKind(ctx, kind);
  }
  if (HasError()) return;
  if (writers.Plots) writers.Plots(ctx, run);
  if (HasError()) return;
  if (r.doReport && writers.Report) writers.Report(ctx);
  if (HasError()) return;
  if (v.Landscape) ctx.Sink->WriteLine("\\endlandscape");
  ctx.Sink->WriteLine("\\end{document}");
}

static void RemoveIfThere(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

static fs::path WithExtension(fs::path file, const char* extension) {
  return file.replace_extension(extension);
}

// A failed step: the dialog stays open, the error number is clear.
static LatexCreateOutcome KeptOpen(LatexCreateOutcome out, int error) {
  out.KeepOpen = true;
  out.Error = error;
  ClearError();
  return out;
}

// Writes the report; false after showing why.
static bool WriteTexFile(const LatexReportRequest& r,
                         const LatexSectionWriters& writers,
                         LatexReportRun& run, int& error) {
  const fs::path& tex = run.TexFile;
  std::error_code ec;
  if (!tex.empty() && tex.has_parent_path())
    fs::create_directory(tex.parent_path(), ec);
  LatexReportContext ctx = MakeLatexReportContext();
  MemoryLineSink sink;
  ctx.Sink = &sink;
  WriteLatexReport(ctx, r, writers, run);
  if (HasError()) {
    // A section's failure is shown, never dropped.
    error = ErrorNumber();
    if (!IsError(kErrUserStop))
      ShowMessageDlg(GetMessageText(error), kErrorBox, /*sound=*/true);
    return false;
  }
  if (tex.empty() || !WriteFileAtomically(tex, sink.Text())) {
    ShowIOError(tex.empty() ? kIOFileNotFound : IoErrorFromErrno(errno));
    error = kErrUserStop;
    return false;
  }
  return true;
}

LatexCreateOutcome CreateLatexReport(const LatexReportRequest& r,
                                     const LatexSectionWriters& writers) {
  ClearError();
  const LatexDialogValues& v = r.Values;
  LatexCreateOutcome out;
  LatexReportRun run;
  if (!v.FileName.empty()) run.TexFile = StoredToPath(v.FileName);
  out.TexFile = run.TexFile;
  int error = 0;
  if (!WriteTexFile(r, writers, run, error)) return KeptOpen(out, error);
  if (v.CreatePdf) {
    RemoveIfThere(WithExtension(run.TexFile, ".pdf"));
    const auto exe = FindPdfLatex(v.pdfLatexEXE);
    if (!exe) {
      ShowMessageDlg(GetMessageText(kMsgNoPdfLatex), kWarningBox,
                     /*sound=*/true);
      return KeptOpen(out, kMsgNoPdfLatex);
    }
    const PdfLatexRunResult made =
        RunPdfLatex(*exe, run.TexFile, run.Pictures, r.PdfTimeLimit);
    if (made.Error != 0) {
      // The choices were sound enough to start the program: kept.
      if (made.Started && r.StoreSettings) (void)WriteLatexSettings(v);
      return KeptOpen(out, made.Error);
    }
    out.PdfFile = made.Pdf;
    if (v.ShowPdf) out.OpenPdf = made.Pdf;
    RemoveIfThere(WithExtension(run.TexFile, ".aux"));
    RemoveIfThere(WithExtension(run.TexFile, ".log"));
    // Only now that a fresh PDF exists may its sources go.
    if (v.DeleteTexAndPictures) {
      RemoveIfThere(run.TexFile);
      if (!run.DiagramPicture.empty()) RemoveIfThere(run.DiagramPicture);
      for (const fs::path& picture : run.Pictures) RemoveIfThere(picture);
    }
  }
  if (r.StoreSettings) (void)WriteLatexSettings(v);
  return out;
}

}  // namespace kyv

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
#include "core/model/DocumentArea.h"
#include "core/model/TableDataArea.h"
#include "platform/Cp1252.h"
#include "plots/model/PlotList.h"
#include "reports/ReportFiles.h"
#include "reports/ReportMarkers.h"
#include "reports/ReportModel.h"
#include "reports/ReportReferences.h"
#include "reports/latex/LatexFigures.h"
#include "reports/latex/LatexTables.h"
#include "reports/latex/PdfLatexRun.h"
#include "typeset/latex/LatexEquations.h"
#include "typeset/latex/LatexPreamble.h"

namespace fs = std::filesystem;

namespace kyv {

static constexpr int kLatexReportErrorBox = 0;  // message box kinds
static constexpr int kWarningBox = 4;
// The table kinds in the order the report writes them.
static constexpr std::array<int, 4> kTableOrder = {3, 1, 4, 2};

// Rebuilt on each call, since both the Diagram and the Plots writer need the request's sizes
// together with the run's .tex path. The path must already stand in the run, because the pictures
// are placed and named from it.
static LatexFigureOptions FigureOptionsOf(const LatexReportRequest& r,
                                          const LatexReportRun& run) {
  LatexFigureOptions o;
  o.TexFile = run.TexFile;
  o.DiagramWidth = r.Values.DiagramWidth;
  o.DiagramUnit = r.Values.DiagramUnit;
  o.PlotWidth = r.Values.PlotWidth;
  o.PlotUnit = r.Values.PlotUnit;
  o.JpegQuality = r.Values.JpgQuality;
  return o;
}

// Both picture sections hand their results over here, so the files are appended. The diagram path
// is replaced by a non-empty one alone: the Plots writer passes a record without a diagram, and
// plain assignment would wipe the path that the Diagram writer stored earlier.
static void KeepPictures(const LatexFiguresWritten& written,
                         LatexReportRun& run) {
  run.Pictures.insert(run.Pictures.end(), written.Pictures.begin(),
                      written.Pictures.end());
  if (!written.Diagram.empty()) run.DiagramPicture = written.Diagram;
}

// The integral columns serve the one kind without a case of its own, and also any number outside
// the known kinds.
static std::int32_t ColumnsOfKind(const LatexDialogValues& v, int kind) {
  switch (kind) {
    case kParametricKind: return v.ParametricColumns;
    case kLookupKind: return v.LookupColumns;
    case kArraysKind: return v.ArrayColumns;
    default: return v.IntegralColumns;
  }
}

// The Report window's text as plain Windows-1252 lines, markers off.
static std::string ReportPlainText() {
  // The Report must be brought up to date before its Doc is exported, or the text could lag behind
  // the current state.
  UpdateReport();
  const std::string utf8 = ReportExportText(ReportState().Doc);
  const std::string text = Utf8ToCp1252(utf8);
  std::string plain;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t nl = text.find('\n', from);
    // A last line without a line end runs to the end of the text. "a\nb" gives two lines, and
    // "a\n" gives one, because `from` then equals the size and the loop stops.
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(from, nl - from);
    // The CR goes before the line gets its own CR LF, otherwise text that came with CR LF would
    // end in CR CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    StripReportMarkers(line);
    plain += line + "\r\n";
    from = nl + 1;
  }
  return plain;
}

// The set is built on the first call and then returned by reference, so a writer that a caller
// replaces or empties stays that way for later reports. An empty function is skipped by the pass.
LatexSectionWriters& LatexSections() {
  static LatexSectionWriters writers = [] {
    LatexSectionWriters w;
    w.Diagram = [](LatexReportContext& ctx, const LatexReportRequest& r,
                   LatexReportRun& run) {
      LatexFiguresWritten written;
      WriteDiagramFigure(ctx, FigureOptionsOf(r, run), written);
      KeepPictures(written, run);
    };
    w.Equations = [](LatexReportContext& ctx) { WriteEquationsSection(ctx); };
    w.Solution = [](LatexReportContext& ctx, const LatexReportRequest& r,
                    LatexReportRun&) {
      WriteSolutionSection(ctx, r.SolutionTabs, r.Values.SolutionColumns);
    };
    w.TablesOfKind = [](LatexReportContext& ctx, const LatexReportRequest& r,
                        LatexReportRun&, int kind) {
      // The kind is the index into TableLists, so the numbers in kTableOrder must match the
      // positions there.
      WriteTablesOfKind(ctx, kind,
                        TableData().TableLists[static_cast<std::size_t>(kind)],
                        ColumnsOfKind(r.Values, kind));
    };
    w.Plots = [](LatexReportContext& ctx, const LatexReportRequest& r,
                 LatexReportRun& run) {
      // PlotFormState is read only when the document has a plot form; without one the section
      // writes nothing and sets no error.
      if (!DocumentState().PlotForm) return;
      const PlotFormRec& plots = PlotFormState();
      LatexFiguresWritten written;
      WritePlotFigures(ctx, FigureOptionsOf(r, run), plots.PlotList,
                       plots.PlotTabs, written);
      KeepPictures(written, run);
    };
    w.Report = [](LatexReportContext& ctx, const LatexReportRequest&,
                  LatexReportRun&) {
      WriteReportSection(ctx, ReportPlainText());
    };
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

// Copies the values, flags and captions, but DiagramDoPrint stays a pointer to the model's own
// flag. What it points to must outlive the request, since the writing pass stores through it.
LatexReportRequest RequestOf(const MakeLatexDlgModel& model) {
  LatexReportRequest r;
  r.Values = model.Values;
  r.doDiagram = model.doDiagram;
  r.doReport = model.doReport;
  // Kinds count from 1, so entry 0 of the array stays false and is never asked for.
  for (int kind = 1; kind < kLatexTableKinds; ++kind)
    r.TableKinds[kind] = model.TableKindPresent(kind);
  r.DiagramDoPrint = model.View().DiagramDoPrint;
  // A tab's selection is read through a pointer; a null one counts as not selected.
  for (const LatexPart& tab : model.View().SolutionTabs)
    r.SolutionTabs.push_back(
        {tab.Caption, tab.Object, tab.PrintSelected && *tab.PrintSelected});
  return r;
}

// Every section is followed by a check of the error number, and the first failure ends the pass.
// The sink then holds a document without its end, so the caller must look at HasError before using
// the text. The error number must be clear on entry, or the pass stops right after the diagram.
void WriteLatexReport(LatexReportContext& ctx, const LatexReportRequest& r,
                      const LatexSectionWriters& writers,
                      LatexReportRun& run) {
  const LatexDialogValues& v = r.Values;
  ctx.Options = OptionsOf(v);
  WritePreamble(ctx);
  // A run that is used again must not keep the pictures of an earlier pass: Create gives this list
  // to pdflatex and may delete the files in it.
  run.Pictures.clear();
  run.DiagramPicture.clear();
  if (r.doDiagram && writers.Diagram) writers.Diagram(ctx, r, run);
  // The choice also applies to printing.
  if (r.DiagramDoPrint) *r.DiagramDoPrint = r.doDiagram;
  if (HasError()) return;
  if (v.doEquations && writers.Equations) writers.Equations(ctx);
  if (HasError()) return;
  if (v.NSolnWindows > 0 && writers.Solution) writers.Solution(ctx, r, run);
  for (const int kind : kTableOrder) {
    // Checked at the top of the loop, this catches a failure of the solution section as well as of
    // the previous kind. The last kind's failure is caught by the check after the loop.
    if (HasError()) return;
    if (r.TableKinds[kind] && writers.TablesOfKind)
      writers.TablesOfKind(ctx, r, run, kind);
  }
  if (HasError()) return;
  if (writers.Plots) writers.Plots(ctx, r, run);
  if (HasError()) return;
  if (r.doReport && writers.Report) writers.Report(ctx, r, run);
  if (HasError()) return;
  // The landscape environment has to be closed before the document ends.
  if (v.Landscape) ctx.Sink->WriteLine("\\endlandscape");
  ctx.Sink->WriteLine("\\end{document}");
}

// Uses the error_code form, which does not throw. A missing or locked file is passed over, so a
// clean-up cannot turn a finished report into a failed one.
static void RemoveIfThere(const fs::path& file) {
  std::error_code ec;
  fs::remove(file, ec);
}

// The path is taken by value, so the caller's stays as it is: "report.tex" gives "report.pdf"
// while run.TexFile keeps its name.
static fs::path WithExtension(fs::path file, const char* extension) {
  return file.replace_extension(extension);
}

// A failed step: the dialog stays open, the error number is clear.
static LatexCreateOutcome KeptOpen(LatexCreateOutcome out, int error) {
  // `error` is a copy of the number, so it survives the ClearError below and the window can still
  // read it from the outcome.
  out.KeepOpen = true;
  out.Error = error;
  ClearError();
  return out;
}

// Writes the report; false after showing why.
static bool WriteTexFile(const LatexReportRequest& r,
                         const LatexSectionWriters& writers,
                         LatexReportRun& run, int& error) {
  // Makes at most the last folder of the path. A failure is not looked at here; it comes out below
  // when the file cannot be written.
  const fs::path& tex = run.TexFile;
  std::error_code ec;
  if (!tex.empty() && tex.has_parent_path())
    fs::create_directory(tex.parent_path(), ec);
  LatexReportContext ctx = MakeLatexReportContext();
  // The whole text is gathered in memory first, so a section that fails leaves a .tex from an
  // earlier report untouched.
  MemoryLineSink sink;
  ctx.Sink = &sink;
  WriteLatexReport(ctx, r, writers, run);
  if (HasError()) {
    // A section's failure is shown, never dropped.
    error = ErrorNumber();
    // A user stop gets no message box; its number is still returned in `error`.
    if (!IsError(kErrUserStop))
      ShowMessageDlg(GetMessageText(error), kLatexReportErrorBox,
                     /*sound=*/true);
    return false;
  }
  // An empty path is tested first and never reaches the write. After a failed write the message
  // depends on errno, so no other call may come between the write and its use.
  if (tex.empty() || !WriteFileAtomically(tex, sink.Text())) {
    ShowIOError(tex.empty() ? kIOFileNotFound : IoErrorFromErrno(errno));
    // The I/O message has been shown by now, so the outcome carries the quiet number instead of a
    // second failure to report.
    error = kErrUserStop;
    return false;
  }
  return true;
}

LatexCreateOutcome CreateLatexReport(const LatexReportRequest& r,
                                     const LatexSectionWriters& writers) {
  // An error left from earlier work would look like a failure of the first section and end the
  // report.
  ClearError();
  const LatexDialogValues& v = r.Values;
  LatexCreateOutcome out;
  LatexReportRun run;
  if (!v.FileName.empty()) run.TexFile = StoredToPath(v.FileName);
  out.TexFile = run.TexFile;
  int error = 0;
  if (!WriteTexFile(r, writers, run, error)) return KeptOpen(out, error);
  if (v.CreatePdf) {
    // The old PDF goes before pdflatex is even looked for, so that a failed step does not leave an
    // outdated PDF beside the new .tex.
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
    // PdfFile is set for each PDF made, OpenPdf only when the user wants to see it; the window
    // opens nothing while OpenPdf is empty.
    out.PdfFile = made.Pdf;
    if (v.ShowPdf) out.OpenPdf = made.Pdf;
    // Reached after a successful run only. When pdflatex fails, its .log stays on disk and can be
    // read for the cause.
    RemoveIfThere(WithExtension(run.TexFile, ".aux"));
    RemoveIfThere(WithExtension(run.TexFile, ".log"));
    // Only now that a fresh PDF exists may its sources go.
    if (v.DeleteTexAndPictures) {
      RemoveIfThere(run.TexFile);
      // The diagram may also stand in Pictures; removing it twice does no harm, since a missing
      // file is ignored.
      if (!run.DiagramPicture.empty()) RemoveIfThere(run.DiagramPicture);
      for (const fs::path& picture : run.Pictures) RemoveIfThere(picture);
    }
  }
  // The result is dropped on purpose: settings that cannot be stored do not undo a report already
  // written.
  if (r.StoreSettings) (void)WriteLatexSettings(v);
  return out;
}

}  // namespace kyv

// LatexFigures.cpp - pictures and the Report text of the LaTeX report.
#include "reports/latex/LatexFigures.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/text/NumberText.h"
#include "platform/CompilerQuirks.h"
#include "plots/model/PlotRecs.h"
#include "reports/latex/LatexSectionText.h"
#include "typeset/latex/LatexMarkers.h"
#include "typeset/latex/LatexNames.h"

namespace kyv {

// Writes the diagram, the selected plots and the Report text into the LaTeX source. For a picture,
// a file name is derived from the .tex name, the installed hook draws the file, and an include
// line follows if that succeeded. File paths are collected in LatexFiguresWritten before drawing,
// so they are listed even when drawing fails. The Report text goes through a chain of replacements
// whose order matters, since later passes see what earlier ones wrote.
static constexpr char kPlusMinus = '\xB1';
// Holds a typed backslash while the passes run (they write backslashes of
// their own).
static constexpr char kTypedBackslash = '\x07';

// Returns a reference to one program-wide hook, so the drawing code is installed by assigning to
// it. While it is empty, DrawPicture answers false and no include lines are written.
LatexPictureFn& LatexPictureHook() {
  static LatexPictureFn hook;
  return hook;
}

std::string LatexPictureName(std::string_view tex_file_name, std::int32_t n) {
  const std::size_t slash = tex_file_name.find_last_of("/\\");
  std::string base(slash == std::string_view::npos
                       ? tex_file_name
                       : tex_file_name.substr(slash + 1));
  // Cuts four characters, the length of ".tex", whatever they are; a name of four or fewer leaves
  // an empty base.
  base.resize(base.size() > 4 ? base.size() - 4 : 0);
  std::replace(base.begin(), base.end(), '.', '_');
  std::string name =
      base + (n > 0 ? "_P" + std::to_string(n) : std::string("_D")) + ".jpg";
  // Works on the finished name: "my-run.v2.tex" with n 3 becomes "my-run_v2_P3.jpg" and then
  // "myrun_v2_P3.jpg". With n 0 the ending is "_D.jpg".
  std::erase_if(name, [](char c) { return c == '-' || c == ' ' || c == '#'; });
  return name;
}

std::string LatexPictureWidth(std::string_view text, std::string_view unit) {
  std::int32_t error_pos = 0;
  (void)ParseNumberText(text, error_pos);
  // Empty or unreadable text falls back to six inches, whatever the unit is.
  if (text.empty() || error_pos != 0) return "6in";
  std::string width(text);
  // A comma would end the width option inside the brackets of \includegraphics, so it becomes a
  // point.
  std::replace(width.begin(), width.end(), ',', '.');
  return width + std::string(unit);
}

// Draws the picture; false when it was not written.
static bool DrawPicture(std::int32_t n, const std::filesystem::path& file,
                        const LatexReportContext& ctx,
                        const LatexFigureOptions& o) {
  const LatexPictureFn& hook = LatexPictureHook();
  if (!hook) return false;
  LatexPictureJob job;
  job.PlotNo = n;
  job.File = file;
  job.JpegQuality = o.JpegQuality;
  job.Colour = ctx.Options.Colour;
  // Cleared first so that an error found after the hook belongs to this picture and not to earlier
  // work.
  ClearError();
  if (hook(job)) return true;
  // The report goes on without the picture.
  if (HasError()) {
    // The error is shown and then cleared, so it does not carry over into the rest of the report.
    // A hook that fails without setting an error gives no message.
    ShowMessageDlg(GetMessageText(ErrorNumber()), /*kind=*/0, /*sound=*/true);
    ClearError();
  }
  return false;
}

static std::string IncludeLine(std::string_view width,
                               const std::filesystem::path& file) {
  // Names the file without its folder, which works because the callers place pictures in the .tex
  // file's own folder.
  return "\\includegraphics[width=" + std::string(width) +
         ",keepaspectratio]{" + file.filename().string() + "}";
}

void WriteDiagramFigure(LatexReportContext& ctx, const LatexFigureOptions& o,
                        LatexFiguresWritten& written) {
  const std::filesystem::path file =
      o.TexFile.parent_path() / LatexPictureName(o.TexFile.string(), 0);
  written.Pictures.push_back(file);
  written.Diagram = file;
  const bool drawn = DrawPicture(0, file, ctx, o);
  ctx.Sink->WriteLine("\\begin{center}");
  // A picture that is not there would fail the whole document.
  if (drawn) {
    KYV_GCC12_STRING_WARNINGS_OFF
    ctx.Sink->WriteLine(
        "{" + IncludeLine(LatexPictureWidth(o.DiagramWidth, o.DiagramUnit),
                          file) +
        "}");
    KYV_GCC12_STRING_WARNINGS_ON
  }
  ctx.Sink->WriteLine("\\end{center}");
}

void WritePlotFigures(LatexReportContext& ctx, const LatexFigureOptions& o,
                      const std::vector<std::unique_ptr<MultiplePlotRec>>& plots,
                      const std::vector<std::string>& captions,
                      LatexFiguresWritten& written) {
  for (std::size_t k = 0; k < plots.size(); ++k) {
    MultiplePlotRec* plot = plots[k].get();
    if (!plot) continue;
    // Held before the selection is tested, so an unselected plot is recorded as unselected too.
    plot->HoldPrintSelected = plot->PrintSelected;
    if (!plot->PrintSelected) continue;
    // The number is the plot's place in the list, counting null and unselected entries: if just
    // the third is selected, it is still Plot Window 3 with a file ending in "_P3.jpg".
    const auto n = static_cast<std::int32_t>(k + 1);
    const std::filesystem::path file =
        o.TexFile.parent_path() / LatexPictureName(o.TexFile.string(), n);
    written.Pictures.push_back(file);
    const bool drawn = DrawPicture(n, file, ctx, o);
    // The heading and description are written even if the drawing failed; just the include line is
    // left out.
    const std::string caption =
        k < captions.size() ? captions[k] : plot->UserCaption;
    ctx.Sink->WriteLine("\\subsection*{Plot Window " + std::to_string(n) +
                        ":" + HeadingCaption(ctx, caption) + "}");
    const PlotWInfoRec& info = plot->PlotWInfo;
    if (info.PrintDescription && !info.Description.empty()) {
      ctx.Sink->WriteLine(DescriptionToLatex(info.Description));
      ctx.Sink->WriteLine("\\newline");
    }
    if (drawn)
      ctx.Sink->WriteLine(
          "{\\centerline{" +
          IncludeLine(LatexPictureWidth(o.PlotWidth, o.PlotUnit), file) +
          "}}");
  }
}

std::string TranslateReportText(const LatexReportContext& ctx,
                                std::string_view source) {
  // Step 1: line ends stay as CR (a name delimiter for the passes) until
  // they become "\newline" at the end.
  std::string text(source);
  std::replace(text.begin(), text.end(), '\\', kTypedBackslash);
  // Dollar signs go first, because the replacements after this one add dollar signs of their own,
  // which would otherwise be escaped as if typed.
  ReplaceEvery(text, "$", "$\\$$");
  // Typed braces are escaped before later steps write LaTeX braces, such as those of \hspace.
  ReplaceEvery(text, "}", "$\\}$");
  ReplaceEvery(text, "{", "$\\{$");
  ReplaceEvery(text, "&", "$\\&$");
  ReplaceEvery(text, "#", "$\\#$");
  ReplaceEvery(text, "%", "$\\%$");
  SuperscriptToLatex(ctx, text, /*math_mode=*/false, /*bar_mode=*/false);
  SuperscriptToLatex(ctx, text, /*math_mode=*/false, /*bar_mode=*/true);
  ReplacePrimes(ctx, text);
  GreekToLatex(ctx, text, /*math_mode=*/false);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5>
      kAccents{{{"_dot", "\\dot"},
                {"_ddot", "\\ddot"},
                {"_bar", "\\bar"},
                {"_hat", "\\hat"},
                {"_tilde", "\\tilde"}}};
  // Accent suffixes must be handled before UnderscoreToSubscript, or the "_dot" of "x_dot" would
  // be open to being read as a subscript.
  for (const auto& [suffix, accent] : kAccents)
    text = AccentToLatex(ctx, std::move(text), suffix, accent,
                         /*math_mode=*/false);
  // Longest arrow first: if "->" were replaced before "<->", a stray "<" would remain in front of
  // the arrow. The single signs follow last, when the arrows are gone.
  ReplaceEvery(text, "<->", "$\\leftrightarrow$");
  ReplaceEvery(text, "->", "$\\rightarrow$");
  ReplaceEvery(text, "<-", "$\\leftarrow$");
  ReplaceEvery(text, "<", "$<$");
  ReplaceEvery(text, ">", "$>$");
  UnderscoreToSubscript(text, /*math_mode=*/false);
  ReplaceAring(text, /*math_mode=*/false);
  std::replace(text.begin(), text.end(), kLatexSubscriptSeparator,
               ctx.ArgumentSeparator);
  ReplaceEvery(text, std::string_view(&kLatexInfinity, 1), "\\infty");
  ReplaceEvery(text, "\t", "\\hspace{0.20in}");
  ReplaceEvery(text, std::string_view(&kPlusMinus, 1), "$\\pm$");
  // Typed backslashes return last, so none of the passes above can take one for the start of a
  // command.
  ReplaceEvery(text, std::string_view(&kTypedBackslash, 1), "$\\backslash$");
  // A line with nothing on it has no line to end: TeX stops there.
  std::string out;
  out.reserve(text.size() + 16);
  // Stays true until the line has a character other than a space. "a", an empty line and "b" with
  // CR LF ends give "a\newline", "\mbox{}\newline" and "b"; the empty box is what the second
  // \newline can end. A tab counts as content, as it is already an \hspace here.
  bool blank = true;
  for (const char c : text) {
    if (c == '\r') {
      out += blank ? "\\mbox{}\\newline" : "\\newline";
    } else {
      out += c;
      if (c == '\n')
        blank = true;
      else if (c != ' ')
        blank = false;
    }
  }
  return out;
}

void WriteReportSection(LatexReportContext& ctx, std::string_view text) {
  // An empty text writes no heading either.
  if (text.empty()) return;
  ctx.Sink->WriteLine("\\subsection*{Report}");
  ctx.Sink->WriteLine(TranslateReportText(ctx, text));
  ctx.Sink->WriteLine("");
}

}  // namespace kyv

// LatexFigures.h - the pictures and the Report text of the LaTeX report:
// the Diagram window as one centred picture, each chosen plot as a
// subsection with its caption, description and picture, and the Report
// window's text translated to LaTeX. Pictures are JPEG files beside the
// .tex, drawn by whoever can draw (the desktop, kyv-cli with Qt) through
// one hook.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "typeset/latex/LatexReportContext.h"

namespace kyv {

struct MultiplePlotRec;

// One picture to draw.
struct LatexPictureJob {
  std::int32_t PlotNo = 0;  // 1-based position in the plot list; 0 diagram
  std::filesystem::path File;
  std::int32_t JpegQuality = 75;
  bool Colour = true;
};

// Draws the picture as a JPEG file; false after showing why (614, 615)
// or when nothing can draw it here.
using LatexPictureFn = std::function<bool(const LatexPictureJob&)>;
LatexPictureFn& LatexPictureHook();

// The picture's file name beside `tex_file_name` (any folder separator):
// its name without the last four characters, "." as "_", then "_P" + n
// (a plot) or "_D" (n = 0, the diagram) and ".jpg"; "-", " " and "#" off.
std::string LatexPictureName(std::string_view tex_file_name, std::int32_t n);

// A width the include line takes: `text` (its decimal comma as a point)
// + `unit` when it is a number, else "6in".
std::string LatexPictureWidth(std::string_view text, std::string_view unit);

struct LatexFigureOptions {
  std::filesystem::path TexFile;
  std::string DiagramWidth = "5.0";
  std::string DiagramUnit = "in";
  std::string PlotWidth = "5.0";
  std::string PlotUnit = "in";
  std::int32_t JpegQuality = 75;
};

// Pictures written; the diagram's also apart.
struct LatexFiguresWritten {
  std::vector<std::filesystem::path> Pictures;
  std::filesystem::path Diagram;
};

void WriteDiagramFigure(LatexReportContext& ctx, const LatexFigureOptions& o,
                        LatexFiguresWritten& written);

// The plots chosen for the report, `captions` their tabs'; each plot's
// HoldPrintSelected becomes its PrintSelected.
void WritePlotFigures(LatexReportContext& ctx, const LatexFigureOptions& o,
                      const std::vector<std::unique_ptr<MultiplePlotRec>>& plots,
                      const std::vector<std::string>& captions,
                      LatexFiguresWritten& written);

// Plain Report text (Windows-1252, lines ended by CR LF) as LaTeX text.
std::string TranslateReportText(const LatexReportContext& ctx,
                                std::string_view text);

// "\subsection*{Report}" and the text, unless `text` is empty.
void WriteReportSection(LatexReportContext& ctx, std::string_view text);

}  // namespace kyv

// LatexSettings.h - the LaTeX report dialog's values as its controls hold
// them, and the 15-line settings file KYV_TEX.ini that keeps them from one
// run of the program to the next (Windows-1252, CR LF, in the user's
// settings folder; a copy in the program folder is read when the settings
// folder has none).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

inline constexpr std::string_view kLatexSettingsFile = "KYV_TEX.ini";
inline constexpr int kLatexSettingsLines = 15;

// Spin box ranges; a stored value outside one is clamped.
inline constexpr int kMinSolutionColumns = 1, kMaxSolutionColumns = 8;
inline constexpr int kMinTableColumns = 1, kMaxTableColumns = 20;
inline constexpr int kMinFontSize = 10, kMaxFontSize = 12;  // [pt]
inline constexpr int kMinJpgQuality = 1, kMaxJpgQuality = 99;

struct LatexDialogValues {
  std::string pdfLatexEXE = "pdflatex";  // found on PATH when bare
  std::string FileName = "KYVLatex.tex";  // the File Name box
  std::string Title;
  std::string DiagramWidth = "5.0";  // as typed
  std::string DiagramUnit = "in";    // "in" or "cm"
  bool doEquations = true;
  bool LineNumbers = true;
  bool OneEquationPerLine = true;
  bool CommentsOnNewLine = false;
  bool LeftJustified = true;  // else centred
  std::int32_t NSolnWindows = 0;  // Solution tabs to write; 0: none
  std::int32_t SolutionColumns = 2;
  std::int32_t ArrayColumns = 8;
  std::int32_t ParametricColumns = 8;
  std::int32_t LookupColumns = 8;
  std::int32_t IntegralColumns = 8;
  std::string PlotWidth = "5.0";
  std::string PlotUnit = "in";
  std::int32_t FontSize = 10;  // [pt]
  bool Colour = false;
  bool NumberPages = true;
  std::int32_t JpgQuality = 75;
  // The margins as typed (the user's decimal separator), in MarginUnit.
  std::string MarginUnit = "in";
  std::string TextWidth = "6.5";
  std::string TextHeight = "9";
  std::string LeftMargin = "1.0";
  std::string TopMargin = "1.0";
  bool Landscape = false;
  bool CreatePdf = true;
  bool ShowPdf = true;
  bool DeleteTexAndPictures = true;
};

// The 15 lines of the settings file for `v` (without line ends).
std::vector<std::string> LatexSettingsLines(const LatexDialogValues& v);

// Applies stored `lines` to `v` in order, `decimal_separator` being the
// user's. Returns 0 when every line applied, else the 1-based number of
// the line that ended the restore (missing, or no number where one is
// expected); the values of the lines before it stay applied.
int ApplyLatexSettingsLines(const std::vector<std::string>& lines,
                            char decimal_separator, LatexDialogValues& v);

// Reads the settings file into `v` with the settings' decimal separator.
// A missing file changes nothing; a damaged one shows warning 1931 naming
// the line and keeps what came before it. False only for a damaged file.
bool ReadLatexSettings(LatexDialogValues& v);

// Writes the settings file into the settings folder; 0 or the input/output
// error number (callers ignore it).
[[nodiscard]] int WriteLatexSettings(const LatexDialogValues& v);

}  // namespace kyv

// NewPlotLine.h - a plot line from two table columns: the line built from
// a prepared template over a range of rows (missing values dropped in
// pairs, logarithmic axes checked, string columns numbered by run,
// uncertainties carried along), and the bold axis titles of a first line
// or of a new second scale. The set-up dialog and the macro statements
// that build X-Y plots share it through NewPlotLineSetup.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Real.h"
#include "plots/model/PlotRecs.h"
#include "tables/TableForm.h"

namespace kyv {

struct PlotFormRec;

class ScreenFontMetrics;
struct TDataLink;
struct TableFormRec;

// What the caller hands NewPlotLine and what it keeps for the caller's
// life (one modal showing of the set-up dialog, or one macro statement).
struct NewPlotLineSetup {
  // The template line: AxisVar, AxisName, AxisUnits, LogLinear,
  // doAltUnits, DoUncertainty, MinV/MaxV, FirstRun/LastRun (the run fields
  // plus Offset), XScale, YScale, PlotNo, TableNo, formats and line style.
  PlotInfoRec aPlotInfo;
  // The run fields as typed (First Run, Last Run): the rows read, except
  // while a macro runs, when the template's FirstRun and LastRun are.
  std::int32_t SpinFirst = 1;
  std::int32_t SpinLast = 1;
  // Added to a run to get the row of an Arrays table (1 minus its smallest
  // array index; 0 for the other kinds).
  std::int32_t Offset = 0;
  bool PolarPlot = false;        // the plot is a polar plot
  bool ShowArrayIndices = false;  // "Show array indices"
  // The missing-data question is still asked; a Yes clears it.
  bool doPlotDataWarnings = true;

  // Written by NewPlotLine.
  PlotInfoRec* PlotInfoPtr = nullptr;  // the line built, null after failure
  // The string column of axis i (1 X, 2 Y), null for numbers.
  std::array<const TDataLink*, 3> StringDataLink{};
  // The array index of each point kept, when ShowArrayIndices is set.
  std::vector<std::int32_t> PointID;
  PlotTextRec* XAxisTextPtr = nullptr;  // the X title made, if any
  // A failure the user was told of that keeps a modal dialog open.
  bool KeepDialogOpen = false;
};

// Adds the template as the last line of plot `plot_no` (1-based; a plot
// without lines takes it as its first line, PlotNo 1) and reads its
// values from the current table of the window of kind TableNo; adds the
// axis titles and, for a plot without lines, its frame from the plot
// preferences. `metrics` gives the screen font's character width and
// height. False after a failure, which was shown as a message and leaves
// the plot's lines, texts and settings exactly as they were: 413 when
// memory runs out (75 stays set), 82 when a column is gone (82 stays
// set), No to the missing-data question 429, 430 for a value not above 0
// on a logarithmic axis, 425 when no point is left.
[[nodiscard]] bool NewPlotLine(PlotFormRec& form, std::int32_t plot_no,
                               NewPlotLineSetup& setup,
                               const ScreenFontMetrics& metrics);

// Error 82 set and shown: the column of `axis_var` (a main-block variable,
// else "AxisVar=n") is not in the table of kind `kind` of window `form`.
void ReportPlotColumnNotFound(std::int32_t kind, std::int32_t axis_var,
                              const TableFormRec* form);

// The column's name as the missing-data question gives it: the variable
// of a Parametric column, nothing for an Integral column, else its title.
std::string PlotQuestionColumnName(std::int32_t kind, const TDataLink& link);

// A variable name as plot text: with ShowSubscripts its display form, a
// Greek letter or infinity sign enclosed in "\s" ... "\" and the first
// "_@" made a line break "\n"; without, the name as it is.
std::string FixedVarName(std::string_view S);

// Units as plot text: "^" and "_" become the superscript and subscript
// codes "\u" and "\d", and the first blank, "*", "/", "^", "-", "[" or
// "]" after such a code gets a "\" before it, back to normal text.
std::string TitleUnitsCodes(std::string_view s);

// "\s" inserted after the first "_" that the Symbol font's infinity
// character follows.
std::string MarkSymbolInfinity(std::string_view s);

}  // namespace kyv

// SolutionLayout.h - the Solution window's layout: one tab laid out into a
// display list of text runs, lines, frames, fills, dots and inverted
// rectangles, with the places of the warnings line, the Arrays line, the
// Check Units button and the sensitivity grid. The screen, the clipboard
// picture and paper all paint such a list; only the metrics and the line
// counter differ.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogs/PreviewModel.h"
#include "core/model/SettingsRecs.h"
#include "core/style/Colours.h"
#include "core/style/DisplayList.h"
#include "core/style/DrawingGeometry.h"
#include "core/style/TextMetrics.h"
#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct EquationRec;
struct FuncProcRec;
struct ParRec;
struct VariableRec;

// Byte of the Symbol font that shows the angle sign.
inline constexpr char kSymbolAngle = '\xD0';

// The line counter the layout advances: plain lines on the screen and the
// clipboard, the print job's pages on paper.
class SolutionLineCounter {
 public:
  virtual ~SolutionLineCounter() = default;
  virtual void AdvancePrintLines(int n) = 0;
  virtual int Line() const = 0;
  // A print job's page range is exhausted: the builders stop.
  virtual bool PageRangeDone() const { return false; }
};

// Counts lines from -1, so that the first advance gives line 0.
class PlainLineCounter : public SolutionLineCounter {
 public:
  void AdvancePrintLines(int n) override { line_ += n; }
  int Line() const override { return line_; }

 private:
  int line_ = -1;
};

// Paper: the print job's line, moved on by the job, which starts a new page
// when fewer than 3 lines would remain; an aborted job ends the builders.
class PrintJobLineCounter : public SolutionLineCounter {
 public:
  explicit PrintJobLineCounter(PrintJobLink& job) : job_(job) {}
  void AdvancePrintLines(int n) override { job_.AdvancePrintLines(n); }
  int Line() const override { return job_.PrintLine; }
  bool PageRangeDone() const override { return job_.Aborted; }

 private:
  PrintJobLink& job_;
};

// The sensitivity grid's texts: a header row and a row per independent
// variable, six cells each.
struct SensitivityGridText {
  std::vector<std::vector<std::string>> Cells;
  int RowCount() const { return static_cast<int>(Cells.size()); }
};

// Equations with unit problems, as the caller's unit check counted them
// (the layout runs no check): the main program's, with ShowLocal on also
// those of the called routines and subprograms; with ShowLocal on, each
// block's by its index in BlockList and each routine's by its slot.
struct UnitProblemCounts {
  int Main = 0;
  std::vector<int> Blocks;
  std::vector<int> Routines;
};

// What the window gives a layout.
struct SolutionLayoutInputs {
  int Width = 80;                        // usable width [characters]
  std::vector<std::string> TabCaptions;  // the tab strip's tabs
  int SelectedTabIndex = -1;             // -1 when none is selected
  bool TabStripShown = false;
  int PanelHeight = 0;         // of the panel holding the tab strip
  int ScrollY = 0;             // vertical scroll position [pixels]
  int ClientHeight = 1 << 20;  // visible height [pixels]
  int ButtonWidth = 75;        // the Check Units button [pixels]
  int ButtonHeight = 25;
  int GridWidth = 6 * 135;  // the grid's width [pixels]
  UnitProblemCounts UnitProblems;  // read while AutoCheckUnits is on
};

// Tab captions the layout recognises besides block and routine names.
inline constexpr std::string_view kUncertaintyTabCaption = "Uncertainty Results";
inline constexpr std::string_view kSolutionTabCaption = "Solution";
inline constexpr std::string_view kMacroVariablesTabCaption = "Macro Variables";

// Comment of a key variable that stands for a separator line.
inline constexpr std::string_view kKeyVarSeparatorComment = "@**@";

// The result of a layout.
struct SolutionDisplay {
  std::vector<DisplayItem> Items;
  int SolnTopMargin = 10;
  Rect32 WarningBox;  // a click opens the warnings list; empty when none
  Rect32 ArraysBox;   // a click opens the Arrays table; empty when none
  bool CheckUnitsVisible = false;
  Rect32 CheckUnitsButton;    // layout pixels
  int JumptoCheckUnits = -1;  // line of the unit-problem line
  bool GridVisible = false;
  int GridTop = 0;
  SensitivityGridText Grid;
  int ScrollWidth = 0;        // horizontal scroll range [pixels]
  int ScrollHeight = 0;       // vertical scroll range (YW) [pixels]
  bool Drawn = false;         // false while a calculation runs
  int SelectedTabIndex = -1;  // the tab laid out (the first when none was)
};

// The heading lines.
std::string UnitSettingsLine();
// "(" table name ", Run " run ")" while a run of the Parametric table is
// current; empty otherwise.
std::string TableRunTitle();
std::string MinMaxHeaderLine();

// The grid's texts (header row first); -9999 cells are empty.
SensitivityGridText FillSensitivityGrid(const TextMetrics& metrics);
// `text` padded with leading blanks to stand centred in a 135-pixel cell.
std::string CenterInCell(std::string_view text, const TextMetrics& metrics);

// "Calculation time = " t " sec." of a calculation from `start` to `end`
// ticks [ms], t in tenths of a second with the decimal separator.
std::string CalculationTimeText(std::uint32_t start, std::uint32_t end);

// Units as WriteNiceUnits draws them: BracketUnits of `units` (routine
// `func_no`, else the string variables of `block`) with "^" before
// exponents ([m2] -> [m^2], [s-1] -> [s^-1]), and OHM and DELTA as
// Symbol-font letters between bytes 5 and 6.
std::string NiceUnitsText(const BlockRec& block, std::int32_t func_no,
                          std::string_view units);

// The string-table text of string value `value` between single quotes.
std::string QuotedStringText(Real value);
// A string variable's text between single quotes.
std::string QuotedStringValue(const VariableRec& v);

// The number of warnings the last compile and calculation gathered; the
// layout reads the warnings list only here.
std::int32_t WarningCount();

// `value` in `from` converted into `to` (routine `func_no`, else the
// string variables of `block`): an empty target leaves it; an empty source
// sets error 99.
void ConvertValueUnits(const BlockRec& block, std::int32_t func_no,
                       std::string_view from, std::string_view to,
                       Real& value);

// Whether variable `var_no` of `block` is in use; a number that is not
// above 0, or names a variable not in use, becomes 0.
bool PartInUse(const BlockRec& block, std::int32_t& var_no);

// The complex value of `first` and its partner `second` (null when none)
// by complex display `form`; polar forms hold kComplexAngleMarker before
// the angle.
inline constexpr char kComplexAngleMarker = '\x01';
std::string ComplexValueText(const VariableRec& first,
                             const VariableRec* second, std::int32_t form);

// The "±" part of variable `var_no` of the main program while uncertainty
// results are shown, and its uncertainty; empty text otherwise.
std::string UncertaintyText(std::int32_t var_no, Real& uncertainty);

// d(calculated c) / d(measured m) of the shown results, positions 1-based;
// 0 when not stored.
Real UncertaintyPartialDerivative(std::int32_t c, std::int32_t m);
// The share [%] of the calculated uncertainty `uc` that the measured
// uncertainty `um` causes through the derivative `d`; 0 when `uc` is 0.
Real UncertaintyShare(Real d, Real um, Real uc);

// Columns of a variable layout: the widest entry's estimated width
// `widest` [pixels] plus 20 (10 when it has alternative units) times
// `pratio`, in screen characters; as many columns as fit into
// `width_chars`, at most `entries`; spacing = width_chars / columns, or 1
// column spaced 1 when not even one fits.
struct SolutionColumns {
  int ColumnChars = 1;  // column width [characters]
  int Columns = 1;
  int Spacing = 1;  // [characters]
};
SolutionColumns SizeSolutionColumns(int widest, bool widest_alt, int entries,
                                    int width_chars, int screen_char_width,
                                    Real pratio);

// Estimated width of an entry named `name` followed by `chars` characters
// [pixels]: the name by the name-width estimate, each character as wide as
// the screen's average.
int EstimatedEntryTextWidth(std::string_view name, std::size_t chars,
                            int screen_char_width);

// Orders entries `first`..`last` (1-based) of KeyVarList by their
// variables' KeyVarNo, keeping the order of equal keys; entries naming no
// variable go last. The caller renumbers KeyVarNo.
void SortKeyVariables(std::int32_t first, std::int32_t last);

// Whether variable `var_no` of `block` takes part in the shown uncertainty
// results: true with `measured_index` -1 when none are shown; false
// outside the main program; true with 0 for a calculated variable, with i
// for the i-th measured one; false otherwise.
bool IsUncertaintyVar(const BlockRec& block, std::int32_t var_no,
                      std::int32_t& measured_index);

// Whether the solution has something to show: with ShowLocal on, a routine
// of the document with parameters or locals; or a variable of the current
// block with a Hilite digit above 0 (array elements passed over while the
// block sends arrays to the Arrays table, unless uncertainty results show).
bool VarinSolution();

// Lays out one tab of the Solution window.
class SolutionLayout {
 public:
  SolutionLayout(const TextMetrics& metrics, SolutionLineCounter& lines);

  // Lays out the current tab.
  SolutionDisplay DisplaySolution(const SolutionLayoutInputs& in);

  // Layout fields that survive between paints or that the window sets.
  bool doSelectAll = false;
  std::int32_t LastSelVarNo = 0;
  std::int32_t LastNCols = 0;
  // The last layout changed the number of columns: one more paint is due.
  bool ColumnsChanged = false;

  // Building blocks, public for the tab builders and the tests. Layout
  // coordinates must be set first (BeginLayout).
  void BeginLayout(const SolutionLayoutInputs& in);
  SolutionDisplay& Display() { return out_; }
  void WriteStr(int X, int Y, std::string_view S, int ColorInd, int FC, int BC,
                int& XW);
  void DrawVarName(int& VarCol, int Line, std::string Name, int BC, int FC,
                   int ColorInd);
  void WriteNiceUnits(std::int32_t FuncNo, std::string_view Units, int& XW,
                      int PVPos, bool AutoSetUnits, bool isAltUnits, int X);
  // Writes entry `var_no` of `block` at column `col` of line `line`; false
  // when it is not written (the partner of a complex pair in use).
  bool WriteVariableEntry(BlockRec& block, std::int32_t var_no, int col,
                          int line);
  // Lays out the main program's variables in columns.
  void BuildMainVariables();
  // Lays out the variables of block `block_no` of the block list (0 the
  // main program; the Key Variables tab when that tab is selected), or of
  // call `call_no` of a MODULE merged into the main program. False when no
  // variable belongs to the layout (nothing is drawn then).
  bool BuildVariableTab(std::int32_t block_no, std::int32_t call_no);
  // The tab of a SUBPROGRAM or MODULE: its variables (a MODULE's call by
  // call), the Arrays line and its unit problems.
  void BuildBlockTab(std::int32_t block_no);
  // The tab of the user routine named by the selected caption, if any.
  void BuildFuncProcTab();
  void BuildUncertaintyTab();
  void BuildMacroVarTab();
  // A key-variable comment from character column `col` of the current
  // line: pieces split at "|" on lines of their own, each wrapped.
  void DrawKeyVarComment(int col, std::string_view text);
  void DrawCommentLine(int col, std::string_view text);
  void DrawKeyVarSeparator(int col, int line);
  bool OktoPrint() const;

  int SWidth = 0;
  int YW = 0;
  bool HasSuperscripts = false;
  bool Inverted = false;
  bool HasAutoSetUnits = false;
  std::string HasAutoSetUnitString;
  std::int32_t HasAutoSetUnitStringCount = 0;
  bool ArraysLeftOut = false;
  // The current tab was laid out by a routine or block builder.
  bool AllDone = false;
  // Key-variable comments are underlined.
  bool DoUnderlineKeyVars = false;
  int LineHeight() const { return line_height_; }
  int RowHeight() const { return row_height_; }
  int LeftColumn() const { return left_column_; }

 private:
  void Advance(int n) { lines_.AdvancePrintLines(n); }
  int Line() const { return lines_.Line(); }
  int ColumnX(int col) const;
  int LineY(int line) const;
  int Round(Real x) const;
  int Scaled(Real factor) const;  // factor * PRatio, rounded
  void AddText(int x, int y, std::string_view text, int slot, RGBColour c);
  void AddLine(int x1, int y1, int x2, int y2, RGBColour c, int pen = 1);
  RGBColour Coloured(RGBColour c) const;
  bool IsGreyVar(const VariableRec& v) const;
  void WriteEntryValue(std::string_view text, int& col, int line, int color_ind,
                       int FC);
  void WriteEntryText(std::string_view text, int& col, int line, int color_ind,
                      int FC);
  void FinishEntry(VariableRec& v, int col, int line, int xw, std::int32_t BC,
                   std::int32_t Hilite, std::size_t first_item);
  void AddBox(DisplayItemKind kind, const Rect32& box, RGBColour c);
  void WriteEntryUnits(const VariableRec& v, int& col, int line, int& xw);
  void WriteAltUnits(const VariableRec& v, int line, int& xw);
  void ComputeHasSuperscripts(const BlockRec& block);
  void PrintHeading();
  void MainHeadings(const SolutionLayoutInputs& in, int& header_chars);
  void MainTrailer(const SolutionLayoutInputs& in);
  // The message on the `problems` counted, below the line the Check Units
  // command jumps to.
  void UnitProblemLines(const SolutionLayoutInputs& in, int problems);
  void TimeAndWarningLines(const SolutionLayoutInputs& in);
  void WriteArraysLine();
  void PlaceCheckUnitsButton(int problems, std::string_view where);
  bool BelongsToLayout(const VariableRec& v, std::int32_t block_no,
                       std::int32_t call_no) const;
  void VariableTabHeading(const BlockRec& block, std::int32_t block_no,
                          std::int32_t call_no);
  void KeyVarEntryComment(VariableRec& v, std::int32_t var_no, int col,
                          int entry_line, bool drawn);
  void LayoutRoutine(FuncProcRec& r, std::int32_t func_no);
  void WriteLocalEntry(std::int32_t func_no, ParRec& p, int col, int line);
  void WriteAltUnitsOf(std::int32_t func_no, Real value, std::string_view units,
                       std::string_view alt_units, int line, int& xw);
  void DecorateEntry(const Rect32& box, std::int32_t BC, std::int32_t Hilite,
                     bool selected, std::size_t first_item);
  int WritePlainEntry(std::int32_t var_no, int col, int line, bool set_rect);
  void UncertaintyRows(int first, int second);
  void AddCommentText(int x, int y, std::string_view text);
  int CommentRightEdge() const;
  struct ColumnMeasure {
    int widest = 0;  // [pixels]
    bool widest_alt = false;
    int entries = 0;
  };
  bool MeasureVariables(const BlockRec& block, std::int32_t block_no,
                        std::int32_t call_no, bool key_tab,
                        const std::vector<std::int32_t>& vars,
                        ColumnMeasure& m);
  int SizeColumns(const ColumnMeasure& m);

  const TextMetrics& metrics_;
  SolutionLineCounter& lines_;
  SolutionDisplay out_;
  bool printing_ = false;
  bool to_clip_ = false;
  bool do_color_ = true;
  Real pratio_ = 1.0L;
  int char_width_ = 7;
  int line_height_ = 16;
  int row_height_ = 16;
  int left_column_ = 2;
  int left_margin_ = 0;
  int scroll_y_ = 0;
  int client_height_ = 0;
  int slot_ = kSlotNormal;
  std::string tab_name_;
  int width_chars_ = 80;  // usable width [characters]
  int column_chars_ = 0;  // from the variable builder
  int columns_ = 0;
  int header_px_ = 0;        // widest heading [pixels]
  int key_comment_col_ = 0;  // comment column of the Key Variables tab
  bool key_tab_ = false;
  // The block whose string variables name units in the entries written
  // now (the main program's outside a variable tab).
  const BlockRec* units_block_ = nullptr;
  int button_width_ = 75;
  int button_height_ = 25;
  UnitProblemCounts unit_problems_;
};

}  // namespace kyv

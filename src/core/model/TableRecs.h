// TableRecs.h - the records of tables and lookup files that the core, the
// compiler, the evaluator and the table windows share: table columns
// (TDataLink), tables on tabs (MultipleTableRec), the undo copy of a
// table edit (UndoInfoRec), and lookup files read by equations
// (LookupFileRec with its ColumnDataRec columns).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "platform/Real.h"

namespace kyv {

class ByteReader;

// Table kinds; a kind indexes the per-kind table state (entry 0 unused).
inline constexpr std::int32_t kParametricKind = 1;
inline constexpr std::int32_t kLookupKind = 2;
inline constexpr std::int32_t kArraysKind = 3;
inline constexpr std::int32_t kIntegralKind = 4;
inline constexpr std::size_t kTableKindSlots = 5;

// Window tags of the table kinds.
inline constexpr std::int32_t kParametricTag = 4;
inline constexpr std::int32_t kLookupTag = 6;
inline constexpr std::int32_t kArraysTag = 8;
inline constexpr std::int32_t kIntegralTag = 10;

// TableNR of a kind that has no table.
inline constexpr std::int32_t kNoTableRows = -10;

// VarNo of an Integral table column read from a file: its name, units and
// format are the column's own.
inline constexpr std::int32_t kIntegralColumnVarNo = 32766;

// The tab colour "button face": system colour index 15 marked as a system
// colour; the view maps it to its palette's button colour.
inline constexpr std::int32_t kButtonFaceColour =
    static_cast<std::int32_t>(0xFF00000FU);

// A Parametric cell value at or below this counts as entered (an input of
// its run): half the no-value sentinel.
inline constexpr Real kLargestEntry = 4.995e3998L;
// A value written into a Parametric cell above this clears the cell.
inline constexpr Real kClearingValue = 9.98001e3998L;

// How Alter Values steps a column.
enum class IncType : std::uint8_t {
  LastValue = 0,
  Increment = 1,
  Multiplier = 2,
  LastValuelog = 3,
};

// UncertaintyPos of a column without uncertainties.
inline constexpr std::int32_t kNoUncertaintyPos = -32760;

// One entry of an Integral column's data list: the column's values for
// one run, and their size in bytes as text.
struct IntegralDataItem {
  std::string Text;
  std::vector<Real> Values;
};

// One table column. The columns of a table are held in column order by
// their MultipleTableRec (the FirstLink ... Next chain).
struct TDataLink {
  std::int32_t Column = 0;  // 1-based position, renumbered on every change
  // Parametric: the column's variable in the main block; Lookup and
  // Arrays: the column number; Integral: the variable in the table's block.
  std::int32_t VarNo = 0;
  std::int32_t ColWidth = 0;      // [pixel] kept while not on screen
  std::int32_t HoldColWidth = 0;  // ColWidth while uncertainties show
  std::string shortTitle;         // at most 30 characters
  // Cell values, rows 1..NR at indexes 0..NR-1, then the sum element; at
  // least NR + 1 of them (SizeData / 10).
  std::vector<Real> Data;
  // Input flag of each element of Data (SizeTableConst of them).
  std::vector<bool> TableConst;
  DecForm LForm;  // display format (Parametric: copy of the variable's)
  std::vector<Real> CopyData;        // undo copy of Data, empty when none
  std::vector<bool> CopyTableConst;  // undo copy of TableConst
  std::int32_t Mark = 0;             // VarNo kept while columns move
  std::int32_t BackColorIndex = 0;   // row colour table index, 0 white
  bool isStrVar = false;  // cells hold string numbers of the string table
  std::int32_t MaxColWidth = 0;  // [pixel] widest text measured
  IncType theIncType = IncType::LastValue;
  Real LastIntegralValue = 0.0L;
  // Integral table data list, one entry per run; absent while the column
  // carries no integral data.
  std::optional<std::vector<IntegralDataItem>> IntegralDataList;
  bool Selected = false;
  std::int32_t VarNoCopy = 0;  // Arrays: the array's variable
  bool RepeatApplyChecked = false;
  std::int32_t RepeatApplyItemIndex = 0;
  std::int32_t RepeatApplyRows = 10;
  Real FirstValueField = 0.0L;
  Real IncorLastValueField = 1.0L;
  Real SumUncertainty = 0.0L;  // uncertainty of the sum element
  std::int32_t LastSumRow = 0;
  Real LastSum = 0.0L;
  // Position in the uncertainty set-up; negative when the column carries
  // no uncertainties.
  std::int32_t UncertaintyPos = kNoUncertaintyPos;
  // Uncertainty of each element of Data, kNoValue for none; empty when
  // the column has none.
  std::vector<Real> UncertData;
  // "name", or "name" CR "units" (Lookup and Arrays: "[units]").
  std::string Title;
  std::string Equation;  // the Alter Values equation
  std::array<std::int32_t, 10> DataXTRAInts{};
  bool ShowAltUnits = false;
  std::array<bool, 8> DataXTRABools{};
  std::array<Real, 7> DataXTRAEXT{kNotSet, kNotSet, kNotSet, kNotSet,
                                  kNotSet, kNotSet, kNotSet};
  std::string AltUnits;  // at most 30 characters
};

// Per-row information of a table (4 bytes in files).
struct TRowInfoItem {
  bool Border = false;  // a border line is drawn under the row
  bool Extra = false;
  std::int16_t ColorNo = -1;  // row colour table index 0..7, -1 none
};

// One table on a tab of a table window. Documents store it whole; the
// writer puts zeros where the original layout holds pointers.
struct MultipleTableRec {
  std::int32_t ID = 0;        // 1-based position among the tables of its kind
  std::int32_t NR = 0;        // rows (runs)
  std::int32_t NC = 0;        // columns
  std::int32_t RowCount = 0;  // grid rows: NR + header + extra rows
  std::int32_t ColCount = 0;  // grid columns: NC + 1
  std::int32_t NExtra = 0;    // extra rows below the data (sum row)
  std::int32_t LeftCol = 1;   // first visible column
  std::int32_t TopRow = 1;    // first visible row
  std::int32_t WH = 0;        // [pixel] window height
  std::int32_t WW = 0;        // [pixel] window width
  // The columns in column order (FirstLink and the Next chain); stable
  // addresses, as plots and dialogs keep column pointers.
  std::vector<std::unique_ptr<TDataLink>> Links;
  std::string Name;         // tab caption (Integral: the block's name)
  std::string Description;  // at most 255 characters
  std::vector<TRowInfoItem> RowInfo;  // item i - 1 is grid row i (NRInfo)
  TRect SelRect;                      // grid selection
  std::int32_t ECol = 0;              // cell in edit
  std::int32_t ERow = 0;
  bool PrintSelected = false;
  bool HoldPrintSelected = false;
  bool ShowDescriptionHint = true;
  bool PrintDescription = false;
  bool ShowMTRUncertainty = false;  // Parametric: uncertainties shown
  std::int16_t nousenow = 0;
  bool Modified = false;  // set when a Lookup cell is written
  bool AutoResizeMTR = false;
  std::array<bool, 2> ExtraTableB{};
  std::int32_t FirstR = 1;  // Parametric run range
  std::int32_t LastR = 0;
  double DateTime = 0.0;  // days since 1899-12-30
  std::int32_t TabColor = kButtonFaceColour;
  std::int16_t FirstRunVarNo = 0;
  std::int16_t LastRunVarNo = 0;
  std::int16_t MinArrayNumber = 0;  // Arrays: smallest index shown
  std::int16_t MaxArrayNumber = 0;
  std::array<std::int32_t, 3> ExtraI{};
  std::string CopyLookupName;  // file the table was loaded from
};

// A grid column width that is the column's own ColWidth.
inline constexpr std::int32_t kOwnColumnWidth = 0;

// What the table window of a kind went through, for the desktop.
enum class TableWindowEvent : std::uint8_t {
  Made,      // the window and its first table were made
  Changed,   // tables were added, deleted, moved or renamed, or a tab
             // became current
  Disposed,  // the window and every table of its kind were freed
};

// The one-level undo copy of a table window: the columns as they were
// before the last change, with the grid's counts then (-1: no copy).
// Undo trades it with the current table, so a second Undo redoes.
struct UndoInfoRec {
  std::vector<std::unique_ptr<TDataLink>> Columns;
  std::int32_t RowCount = -1;
  std::int32_t ColCount = -1;
  std::int32_t NR = 0;  // the kind's TableNR and TableNC then
  std::int32_t NC = 0;
  std::int32_t TN = 0;  // table kind
  std::vector<TRowInfoItem> RowInfo;        // the table's then
  std::vector<std::int32_t> GridColWidths;  // the window's then
  std::int32_t FirstRun = 0;  // Parametric: the Solve Table run range
  std::int32_t LastRun = 0;
  // Columns moved since the copy: ColumnMap[number then] is the number
  // now, 0 for a deleted column; empty while none moved.
  std::vector<std::int32_t> ColumnMap;
};

// One column of a lookup file.
struct ColumnDataRec {
  std::int32_t ColumnNo = 0;  // 1-based
  std::int32_t ColWidth = 0;
  std::vector<Real> theData;   // NRows values, kNoValue for an empty cell
  std::string theColumnName;   // at most 30 characters
  std::string theColumnUnits;  // at most 30 characters
  DecForm theDisplay{DecStyle::Auto, 3};
  bool isStrVar = false;  // values are string numbers of the string table
  std::int32_t Extra = 0;
  std::array<std::int32_t, 10> DataXTRAInts{};
  bool ShowAltUnits = false;
  std::array<bool, 8> DataXTRABools{};
  std::array<Real, 7> DataXTRAEXT{kNotSet, kNotSet, kNotSet, kNotSet,
                                  kNotSet, kNotSet, kNotSet};
};

// A lookup file that equations read. Its number is its 1-based position in
// Globals::LookupFiles.
struct LookupFileRec {
  std::string theFileName;  // full path once loaded
  std::int32_t RefNo = 0;   // number it was loaded under
  bool InUse = false;
  bool Selected = false;
  std::int32_t NRows = 0;
  std::int32_t NColumns = 0;
  std::vector<ColumnDataRec> Columns;  // FirstColumnData chain, in order
  bool inLibraryFile = false;          // loaded by a library; kept on reset
  std::string Description;             // the table's description, if stored
  std::int32_t Extra1 = 0;
  std::int32_t Extra2 = 0;
  double DateTime = 0.0;  // file's modification time, days since 1899-12-30
  std::uint32_t LastReloadCheck = 0;  // tick count of the last check
};

// Reads the table data block of a .LKT file, which follows its 16-byte
// header, into `file` at `version`; failures set the error number. The
// document-file subsystem provides it.
using LookupTableReader =
    std::function<void(ByteReader& reader, LookupFileRec& file, Real version)>;

// Table `id` (1-based) of `kind`, nullptr when the kind has no such table.
MultipleTableRec* TableOfKind(std::int32_t kind, std::int32_t id);

// The column of `table` whose Column is `col`, nullptr when none.
TDataLink* FindLink(MultipleTableRec* table, std::int32_t col);

// The text of a column title before its first carriage return.
std::string TitleNamePart(const std::string& title);

}  // namespace kyv

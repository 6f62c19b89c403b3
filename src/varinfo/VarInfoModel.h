// VarInfoModel.h - the Variable Information dialog without its window: the
// lists it offers (program blocks and user routines), the backups taken at
// open that Cancel puts back, the rows of the listed block or routine, and
// per cell the text shown, the editor's text, the ink, font and alignment,
// and whether the cell may be selected; the edits of the cells, the menus
// and the fill handle, and what OK, Apply and Update make of them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/VariableRec.h"
#include "core/style/Colours.h"

namespace kyv {

class EquationEditorModel;
struct RenameTexts;

// Grid columns.
enum VarInfoColumn : std::int32_t {
  kVarInfoName = 0,
  kVarInfoGuess = 1,
  kVarInfoLower = 2,
  kVarInfoUpper = 3,
  kVarInfoStyle = 4,
  kVarInfoDigits = 5,
  kVarInfoHilite = 6,
  kVarInfoUnits = 7,
  kVarInfoKey = 8,
  kVarInfoComment = 9,
};
inline constexpr std::int32_t kVarInfoMainColumns = 10;
inline constexpr std::int32_t kVarInfoOtherColumns = 8;

// Inks of the cells.
inline constexpr RGBColour kVarInfoBlack{0, 0, 0};
inline constexpr RGBColour kVarInfoGrey{128, 128, 128};
inline constexpr RGBColour kVarInfoSilver{192, 192, 192};
inline constexpr RGBColour kVarInfoPurple{128, 0, 128};
inline constexpr RGBColour kVarInfoDarkRed{114, 56, 56};
// Background of a block whose information lives in an external file.
inline constexpr RGBColour kVarInfoExternalBack{255, 255, 206};

enum class VarInfoAlign { Left, Centre, Right };

// What one cell shows.
struct VarInfoCell {
  std::string Text;  // Windows-1252
  RGBColour Ink = kVarInfoBlack;
  bool Bold = false;
  bool Underline = false;
  VarInfoAlign Align = VarInfoAlign::Left;
  std::int32_t Inset = 2;  // [px at 96 ppi] from the aligned edge
};

// One entry of the list box: a block, or a user routine by its slot.
struct VarInfoListItem {
  std::string Caption;
  BlockRec* Block = nullptr;  // null for a routine
  std::int32_t FuncSlot = 0;  // 1-based routine slot, 0 for a block
};

// Where the Equations editor stood when the dialog was asked for.
struct VarInfoCaret {
  std::int32_t SelStart = -1;  // 0-based selection start, -1 when unknown
  std::string SelText;         // the selected text
};

// Units mode (Set Variable Units): the dialog opens on `Block` with the
// units column in hand and names locked; `Rows`, when given, are the only
// variables listed, in their order, while the block's own alphabetical
// list stays as it is.
struct VarInfoUnitsRequest {
  BlockRec* Block = nullptr;
  std::optional<std::vector<std::int32_t>> Rows;
};

// Bounds of an optimisation's independent variables: the main program
// lists `Rows` alone, in their order, bounds are the main program's, and
// OK leaves the Arrays table and the front window to the Min/Max dialog.
struct VarInfoMinMaxRequest {
  std::vector<std::int32_t> Rows;
};

// The display-units question: text, caption and check box.
inline constexpr int kMsgCorrectDisplayUnits = 785;
inline constexpr int kMsgCorrectDisplayUnitsCaption = 786;
inline constexpr int kMsgDoNotShowAgain = 783;

// What a press on a cell of columns 4, 5 and 6 opens, and the item of it
// that shows checked (its tag).
enum class VarInfoMenu { None, Style, Digits, Time, Show };
struct VarInfoMenuState {
  VarInfoMenu Menu = VarInfoMenu::None;
  std::int32_t Checked = -1;
};

// An array of the main program whose format or units OK spread over its
// elements: the Arrays table's first column titled by the array takes
// the format.
struct VarInfoArrayFormat {
  std::string Prefix;  // upper case, up to and including "["
  DecForm Form;
};

// What OK asks of the windows around the dialog.
struct VarInfoOkResult {
  // A noted cell was not accepted: the error sound played, nothing else
  // happened, and the noted cell becomes current again.
  bool Refused = false;
  // Apply, or display units the user wants to correct.
  bool StayOpen = false;
  // Solution, Residuals and Computational Flow (not in units mode).
  bool CloseResultWindows = false;
  // The table windows repaint and refresh their column titles.
  bool RepaintTables = false;
  // Renames edited the Equations text: the window shows it anew with its
  // caret at `Caret` (where the caret at opening went with the edits; -1
  // when it was unknown).
  bool TextChanged = false;
  std::int32_t Caret = -1;
  // A new name was refused (the pending error, 472 or 473): OK ended
  // there, the renames before it done, the dialog open.
  bool RenameRefused = false;
  // The Plot window repaints when it is visible.
  bool RepaintPlots = false;
  // Not when called from the Min/Max dialog: the Arrays table, when it
  // exists, is rebuilt with its present visibility, and the window that
  // was in front at Open (unless the Arrays table) comes to the front.
  bool RebuildArraysTable = false;
  bool RestoreFrontWindow = false;
  // The Arrays table's columns that take an array's spread format.
  std::vector<VarInfoArrayFormat> ArrayFormats;
};

// The Arrays table, when it exists: the first column of its current table
// titled by each array of `formats` (upper case, up to "[") takes the
// array's format.
void ApplyArrayFormats(const std::vector<VarInfoArrayFormat>& formats);

// Column widths [px] of a grid `grid_width` wide: columns 0..8 at their
// scaled widths (units 120 instead of 140 on a screen narrower than 660
// px), the last of `ncols` taking what is left; with a vertical scroll
// bar the last loses 16 scaled pixels more.
std::vector<std::int32_t> VarInfoColumnWidths(std::int32_t pixels_per_inch,
                                              std::int32_t screen_width,
                                              std::int32_t grid_width,
                                              std::int32_t ncols,
                                              bool scroll_bar);

// The dialog's minimum width: 640 px scaled.
std::int32_t VarInfoMinWidth(std::int32_t pixels_per_inch);

// Program-wide dialog settings go back to their defaults at every document
// reset; registered once with the engine's hooks.
void RegisterVarInfoResetHook();

class VarInfoModel {
 public:
  // The dialog opens: key numbers renumbered 1..n and their count kept,
  // the lists filled and backed up, the block at `caret` preselected (and
  // the selected name's row when asked from the Equations window), units
  // mode applied (when `units` is given), and the selected list shown.
  void Open(const VarInfoCaret& caret,
            std::optional<VarInfoUnitsRequest> units = std::nullopt,
            std::optional<VarInfoMinMaxRequest> min_max = std::nullopt);
  bool UnitsMode() const { return units_.has_value(); }
  bool MinMaxBounds() const { return min_max_.has_value(); }

  const std::vector<VarInfoListItem>& Items() const { return items_; }
  // The list box shows only when there is a choice.
  bool ShowsList() const { return items_.size() > 1; }
  std::int32_t SelectedItem() const { return selected_; }
  // A change of list: the item's block becomes current (or the routine is
  // listed) and the rows are built; an external block's notice shows once
  // per program run.
  void SelectItem(std::int32_t index);

  bool RoutineMode() const { return func_slot_ > 0; }
  bool IsMainProgram() const;
  BlockRec* Block() const { return block_; }
  std::int32_t Columns() const;
  bool IsExternal() const;
  // Update is offered: a solution exists, the block has variables, and it
  // is the main program, a subprogram or a module's first call.
  bool CanUpdate() const;

  bool ShowArrays() const { return show_arrays_; }
  bool ShowStrings() const { return show_strings_; }
  bool ShowValue() const { return show_value_; }
  bool ShowAltUnits() const { return show_alt_units_; }
  // "Show array variables": turned on, the settings of each array's row
  // reach its elements first (units too, unless `ctrl_down`).
  void SetShowArrays(bool on, bool ctrl_down = false);
  void SetShowStrings(bool on);
  void SetShowValue(bool on) { show_value_ = on; }
  void SetShowAltUnits(bool on) { show_alt_units_ = on; }
  // The check boxes are enabled only when they would change the rows.
  bool ArraysEnabled() const { return has_arrays_; }
  bool StringsEnabled() const { return has_strings_; }

  // Rebuilds the rows of the current list (on every resize too).
  void RebuildRows();
  // Rows with an entry.
  std::int32_t Entries() const {
    return static_cast<std::int32_t>(row_var_.size());
  }
  // Grid rows: a block fills the window with empty rows.
  std::int32_t RowCount(std::int32_t visible_rows) const;
  // The current row after a rebuild that left `current`.
  std::int32_t RowAfterRebuild(std::int32_t current,
                               std::int32_t visible_rows) const;

  VarInfoCell Cell(std::int32_t row, std::int32_t col, bool focused) const;
  std::string EditText(std::int32_t row, std::int32_t col) const;
  bool CanSelect(std::int32_t row, std::int32_t col) const;
  // The expression of the bound equation `which` (1 guess, 2 lower, 3
  // upper) of variable `var_no` of the current block, cut to `max_len`;
  // empty when there is none.
  std::string CheckIfEqn(std::int32_t var_no, std::int32_t which,
                         std::size_t max_len) const;

  // The variable or parameter of a row, null beyond the entries.
  VariableRec* RowVariable(std::int32_t row) const;
  ParRec* RowParameter(std::int32_t row) const;

  // Where the cursor starts after Open.
  std::int32_t StartRow() const { return start_row_; }
  std::int32_t StartTopRow() const { return start_top_row_; }
  std::int32_t StartColumn() const { return start_col_; }

  // ----- Editing
  // The editor's text of a cell: names, guesses and bounds (numbers,
  // variables, "INF"), units and comments go straight into the records.
  void SetEditText(std::int32_t row, std::int32_t col, const std::string& text);
  // The cell whose last text was neither a number nor a variable: -1 none.
  std::int32_t NotedRow() const { return err_row_; }
  std::int32_t NotedCol() const { return err_col_; }
  // The noted cell's text tried as an expression: a bound equation of the
  // block, tied to the cell. False when it has no operator or does not
  // compile (error 100 when it names a variable the block did not have).
  bool IsEqn();
  // The current cell leaves the noted cell: true when nothing is noted or
  // its text became an expression; else the error sound plays and the
  // caller returns to it. The note is cleared either way.
  bool LeaveNotedCell();
  // The name cell of a collapsed array was edited: "Show array variables"
  // stays disabled until the rows are rebuilt.
  bool ArraysLocked() const { return arrays_locked_; }

  // The menu a press on (`row`, `col`) opens.
  VarInfoMenuState MenuAt(std::int32_t row, std::int32_t col) const;
  // Menu choices on `row` by the item's tag.
  void ChooseStyle(std::int32_t row, std::int32_t tag);
  void ChooseDigits(std::int32_t row, std::int32_t digits);
  void ChooseHilite(std::int32_t row, std::int32_t hilite);
  // "Copy to rows below": style, digits or the whole format code of `row`
  // into every row after it.
  void CopyStyleBelow(std::int32_t row);
  void CopyDigitsBelow(std::int32_t row);
  void CopyShowBelow(std::int32_t row);
  // A press on the key cell: the mark toggles (a removed mark comes back
  // on a second press), or the variable joins the key list. False when the
  // list is full; nothing changes then.
  bool PressKey(std::int32_t row);
  // The fill handle dragged in column `col` from `start` to `end` (either
  // way; `end` beyond the entries means the last one).
  void Fill(std::int32_t col, std::int32_t start, std::int32_t end);
  // Units chosen from the unit list for `row`.
  void ChooseUnits(std::int32_t row, const std::string& units);

  // Asks whether display units of other dimensions than the units should
  // be corrected; message 785 and its arguments are the pending error.
  // `do_not_show` comes in false and goes out as the check box.
  std::function<bool(bool& do_not_show)> AskDisplayUnits;
  // The display-units question is off for the rest of the program run.
  static bool UnitsCheckOff();
  static void SetUnitsCheckOff(bool off);

  // OK (or Apply) with the dialog's client size; `ctrl_down` keeps the
  // units of an array's row to itself.
  VarInfoOkResult Ok(bool apply, bool ctrl_down, std::int32_t width,
                     std::int32_t height);
  // The Equations text renames edit (null: the shared text record), and
  // what runs once before an OK's first edit of it (the window's undo
  // snapshot, so that one Undo takes every rename back).
  EquationEditorModel* RenameEditor = nullptr;
  std::function<void()> BeforeRenameEdit;

  // Update: the listed block's guesses become its last values.
  void Update();

  // ----- Variable information files (.VAR)
  // Save: the file picked in the save dialog gets the lines of every
  // listed block and routine while the list shows with the main program
  // selected, else of the listed block or routine; its folder joins the
  // search folders. False when nothing was written: no file picked, no
  // data line, or a failed write (shown, and its error left set).
  bool SaveVarInfoFile();
  // Open: the file picked in the open dialog, as named or in a search
  // folder, is read into the records (its folder joins the search
  // folders); `ctrl_down` releases the ties of the guesses and bounds it
  // sets. False when no file was picked or it was not found (message 374,
  // its error left set).
  bool OpenVarInfoFile(bool ctrl_down);

  // ----- Printing
  // Print: the listed rows as a table on a print job of their own, titled
  // by the document's file name or "(Untitled)"; nothing when the job does
  // not open. A routine's rows print their names and units.
  void Print() const;
  // The table on the open print job, from its next line.
  void PrintTable() const;

  // Cancel: every listed block's variables, the routines' fields and the
  // key-variable count as they were at Open.
  void Cancel();
  // The dialog is dismissed: the block current at Open is current again.
  void Close();

 private:
  struct ParBackup {
    ParRec* Par = nullptr;
    std::string Name, Units, AltUnits;
    DecForm DisplayF;
    bool AutoSetUnits = false;
    bool SetUnits = false;
  };
  struct Backup {
    BlockRec* Block = nullptr;
    std::vector<std::int32_t> Numbers;  // the listed variables, in order
    std::vector<VariableRec> Vars;      // copies of them, by that order
    std::vector<ParBackup> Pars;
  };

  BlockRec& BoundBlock() const;
  // The variables listed for `block`: the units request's rows for its
  // block, the Min/Max request's for the main program, else the block's
  // alphabetical list.
  std::span<const std::int32_t> ListOf(const BlockRec& block) const;
  void SetBoundText(std::int32_t row, std::int32_t c, const std::string& text);
  bool TieByName(VariableRec& v, std::int32_t c, const std::string& upper);
  void SetUnitsText(std::int32_t var_no, VariableRec& v,
                    const std::string& text);
  void NoteCell(std::int32_t row, std::int32_t c);
  void ForEachElement(const VariableRec& v,
                      const std::function<void(VariableRec&)>& act);
  void SetFormOfRow(std::int32_t row,
                    const std::function<void(DecForm&, std::int32_t&)>& act);
  void CopyBelow(std::int32_t row,
                 const std::function<void(DecForm&, std::int32_t&,
                                          const DecForm&, std::int32_t)>& act);
  void FillRow(std::int32_t col, std::int32_t row, Real value,
               std::int32_t tie, const std::string& units);
  void CheckDisplayUnits(VariableRec& v, VarInfoOkResult& result);
  // True when the format or the units reached the elements.
  bool FixAllArrayElmts(BlockRec& block, VariableRec& v,
                        const VariableRec& backup, bool force, bool ctrl_down);
  void FixRoutineArrayUnits();
  // A changed name on OK: checked, asked about (`all` answered for the
  // rest of the block), and carried into the name hash, the block's
  // Equations text and the Diagram.
  enum class RenameStep { None, Variable, Array, Refused };
  RenameStep Rename(Backup& backup, std::size_t pos, bool& all);
  void ReplaceInText(const BlockRec& block, const RenameTexts& r);
  // Every array row of `block` forced onto its elements; the routines'
  // arrays without a block.
  void FixArrayUnits(BlockRec* block, bool ctrl_down);
  void NoteWindowEffects(VarInfoOkResult& result) const;
  void RecordMacro() const;
  void FillItems();
  void TakeBackups();
  void SelectCaretBlock(const VarInfoCaret& caret);
  void BuildBlockRows();
  void BuildRoutineRows();
  bool IsInput(std::int32_t var_no) const;
  bool IsRepresentative(const VariableRec& v) const;
  std::string Collapsed(const std::string& text) const;
  std::string BoundText(std::int32_t var_no, std::int32_t tied,
                        std::int32_t which) const;
  VarInfoCell BlockCell(std::int32_t row, std::int32_t col, bool focused) const;
  VarInfoCell GuessCell(std::int32_t var_no, const VariableRec& v,
                        bool focused) const;
  VarInfoCell RoutineCell(std::int32_t row, std::int32_t col) const;
  std::string BoundEditText(std::int32_t var_no, std::int32_t col) const;

  std::vector<VarInfoListItem> items_;
  std::vector<Backup> backups_;
  std::int32_t selected_ = 0;
  BlockRec* block_ = nullptr;
  std::optional<VarInfoUnitsRequest> units_;
  std::optional<VarInfoMinMaxRequest> min_max_;
  std::int32_t func_slot_ = 0;
  std::int32_t hold_key_var_count_ = 0;
  bool show_arrays_ = true;
  bool show_strings_ = false;
  bool show_value_ = false;
  bool show_alt_units_ = false;
  bool has_arrays_ = false;
  bool has_strings_ = false;
  // Block mode: variable numbers; routine mode: the rows' parameters and
  // display names.
  std::vector<std::int32_t> row_var_;
  std::vector<ParRec*> row_par_;
  std::vector<std::string> row_name_;
  std::vector<std::string> array_names_;  // upper case, met so far
  std::int32_t start_row_ = 0;
  std::int32_t start_top_row_ = 0;
  std::int32_t start_col_ = 1;
  // The noted cell and the text last typed into a guess or bound.
  std::int32_t err_row_ = -1;
  std::int32_t err_col_ = -1;
  std::string last_bound_entry_;
  bool arrays_locked_ = false;
  bool did_update_ = false;
  // This OK renamed something; it edited the Equations text.
  bool renamed_ = false;
  bool text_edited_ = false;
  // The Equations caret at opening, moved along by the renames' edits.
  std::int32_t caret_ = -1;
};

}  // namespace kyv

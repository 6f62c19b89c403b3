// LookupCells.cpp - table resolution and the cell reader of the lookup,
// interpolation and table-statistic functions.
#include "solver/LookupCells.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors/Messages.h"
#include "core/lookup/LookupFiles.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"

namespace kyv {

// Goes into NextHelpContext alongside the missing-table error.
static constexpr std::int32_t kHelpLookupTable = 8;
static constexpr std::int32_t kHelpCellKind = 190;
// Integer parts are held inside this, so a range check refuses them.
static constexpr Real kIntegerHold = 2e9L;

static void NoLookupTable() {
  SetError(kErrLookupTableMissing);
  G().NextHelpContext = kHelpLookupTable;
}

// Variable numbers are 1-based while the vector is 0-based, so number 4 is read from slot 3. The
// 64-bit argument is compared at full width before it is used as an index; a null block or a
// number outside 1 to the size gives null.
static const VariableRec* LookupCellsBlockVariable(const BlockRec* block,
                                                   std::int64_t var_no) {
  if (block == nullptr || var_no < 1 ||
      var_no > static_cast<std::int64_t>(block->Variable.size()))
    return nullptr;
  return block->Variable[var_no - 1].get();
}

// Walks the routine's linked parameter list and matches on ParVarNo, not on position in the list.
// Routine 0, the main level, has no parameters and gives null.
static const ParRec* LookupCellsRoutineParameter(std::int32_t routine_no,
                                                 std::int32_t par_var_no) {
  const auto& table = G().FuncProcTable;
  if (routine_no <= 0 || routine_no >= static_cast<std::int32_t>(table.size()))
    return nullptr;
  const FuncProcRec* routine = table[routine_no].get();
  for (const ParRec* p = routine ? routine->FirstParHndl : nullptr; p;
       p = p->next)
    if (p->ParVarNo == par_var_no) return p;
  return nullptr;
}

// The table that the string held in `value` names; 0 with the error set.
static std::int32_t TableNamedBy(Real value, LookupFileRec*& file,
                                 std::int32_t routine_no) {
  // A value that RoundToInt cannot turn into a string number falls back to string 0.
  const auto n = RoundToInt(value, 0, G().StringTable.size());
  return FindLookupTable(StringTableText(n ? static_cast<std::int32_t>(*n) : 0),
                         file, {routine_no, nullptr});
}

// The main-level form: variable (magnitude - 36001) of the current block,
// through its $COMMON link, then the main program's variable of that
// number when the name is not found.
static std::int32_t MainLevelTable(std::int64_t var_no, LookupFileRec*& file) {
  Globals& g = G();
  const BlockRec* block = g.CurrentBlock ? g.CurrentBlock : g.MainBlock;
  const VariableRec* var = LookupCellsBlockVariable(block, var_no);
  // A $COMMON variable takes its value from the main program, so the link must be followed before
  // Value is read.
  if (var != nullptr && var->CommonVarNo > 0)
    var = LookupCellsBlockVariable(g.MainBlock, var->CommonVarNo);
  // Reached both when the block has no such variable and when its common link led nowhere.
  if (var == nullptr) var = LookupCellsBlockVariable(g.MainBlock, var_no);
  if (var == nullptr) {
    NoLookupTable();
    return 0;
  }
  const std::int32_t d = TableNamedBy(var->Value, file, 0);
  // Only a "not found" name earns a second try; any other error stands. When the block already is
  // the main one, a retry would repeat the same search.
  if (!IsError(g, kErrLookupNotFound) || block == g.MainBlock) return d;
  const VariableRec* main = LookupCellsBlockVariable(g.MainBlock, var_no);
  if (main == nullptr) return d;
  // The first attempt's error must go before the retry, because ResolveLookupTable tests HasError
  // afterwards and would reject a table the second name did find.
  ClearError(g);
  return TableNamedBy(main->Value, file, 0);
}

// The sign chooses the scope inside a routine: 36005 is the parameter with ParVarNo 4, while
// -36005 is main-level variable 4. Outside routines both signs mean the main level. The caller
// passes only magnitudes above the base, so the resulting number is at least 1.
static std::int32_t StringVariableTable(const EvalFrame& f, std::int32_t d,
                                        LookupFileRec*& file) {
  const std::int64_t magnitude = d < 0 ? -static_cast<std::int64_t>(d) : d;
  if (f.routine_no <= 0 || d < 0)
    return MainLevelTable(magnitude - kTableVariableBase, file);
  const ParRec* p =
      LookupCellsRoutineParameter(f.routine_no, d - kTableVariableBase);
  if (p == nullptr) {
    NoLookupTable();
    return 0;
  }
  return TableNamedBy(p->Value, file, f.routine_no);
}

// Makes tab `n` the Lookup window's current table, as showing it does.
static void MakeCurrentTab(std::int32_t n, const MultipleTableRec& table) {
  // Resolving a tab has a lasting effect: the current table's number, name and counts in the
  // globals change together, even when the caller only reads a cell.
  Globals& g = G();
  if (g.CurrentTableID[kLookupKind] == n) return;
  g.CurrentTableID[kLookupKind] = n;
  g.CurrentTableName[kLookupKind] = table.Name;
  g.TableNR[kLookupKind] = table.NR;
  g.TableNC[kLookupKind] = table.NC;
}

// Sets no error of its own when the tab does not exist; ResolveLookupTable reports that after the
// other forms have been tried.
static bool ResolveTab(std::int32_t n, LookupTableRef& t) {
  MultipleTableRec* table = TableOfKind(kLookupKind, n);
  if (table == nullptr) return false;
  MakeCurrentTab(n, *table);
  t.table = table;
  t.rows = table->NR;
  t.cols = table->NC;
  return true;
}

static bool ResolveFile(std::int32_t n, LookupTableRef& t) {
  for (const auto& file : G().LookupFiles) {
    if (!file || file->RefNo != n) continue;
    // The reload comes before the counts are copied, since a changed file may have different rows
    // and columns. If it fails, its error stays set and the caller keeps it instead of reporting a
    // missing table.
    ReloadLookupFileIfChanged(*file);
    if (HasError()) return false;
    t.file = file.get();
    t.rows = file->NRows;
    t.cols = file->NColumns;
    return true;
  }
  return false;
}

static const ColumnDataRec* FileColumn(const LookupFileRec& file,
                                       std::int32_t col) {
  // Columns are found by their stored ColumnNo, which need not equal their place in the vector.
  for (const ColumnDataRec& column : file.Columns)
    if (column.ColumnNo == col) return &column;
  return nullptr;
}

// The cell's value, kNoValue for an empty cell or one outside the data.
static Real CellOf(const std::vector<Real>& data, std::int32_t row,
                   std::int32_t rows) {
  // The row is tested against both the table's row count and the stored data, as a column may hold
  // fewer values than the count says. The negative test must precede the unsigned cast.
  if (row < 0 || row >= rows || static_cast<std::size_t>(row) >= data.size())
    return kNoValue;
  return data[static_cast<std::size_t>(row)];
}

// Reads a file cell; false with the error set when the column is wrong.
static bool ReadFileCell(const LookupTableRef& t, std::int32_t col,
                         std::int32_t row, LookupMode mode, Real& v) {
  // Callers count columns from 0, ColumnNo from 1.
  const ColumnDataRec* column = FileColumn(*t.file, col + 1);
  if (column == nullptr) {
    SetError(kErrLookupIndexRange);
    return false;
  }
  t.file->InUse = true;
  // The column's kind must agree with the mode: a Number read of a string column fails, and so
  // does a String read of a numeric one. Presence accepts either kind.
  if (mode != LookupMode::Presence &&
      column->isStrVar != (mode == LookupMode::String)) {
    SetError(kErrTableFormatMismatch);
    G().NextHelpContext = kHelpCellKind;
    return false;
  }
  v = CellOf(column->theData, row, t.file->NRows);
  return true;
}

static bool ReadWindowCell(const EvalFrame& f, const LookupTableRef& t,
                           std::int32_t col, std::int32_t row, LookupMode mode,
                           Real& v) {
  if (!HasTables(kLookupKind) || t.table == nullptr) {
    NoLookupTable();
    return false;
  }
  const TDataLink* link = FindLink(t.table, col + 1);
  // A missing column is treated like an empty cell here, whereas a file reports an index error for
  // it.
  v = link ? CellOf(link->Data, row, t.table->NR) : kNoValue;
  // An assignment's read of a cell skips the kind check, so a mismatch does not stop the
  // statement.
  const bool unchecked = IsLookupAssignment(f);
  if (link && !unchecked && mode != LookupMode::Presence &&
      link->isStrVar != (mode == LookupMode::String)) {
    SetError(kErrTableFormatMismatch);
    G().NextHelpContext = kHelpCellKind;
    return false;
  }
  // Derivatives see an empty cell as 0, so a Jacobian can still be formed.
  if (v == kNoValue && mode == LookupMode::Number && G().JacobianDepth > 0)
    v = 0.0L;
  return true;
}

}  // namespace kyv

std::optional<std::int32_t> kyv::IntegerPart(Real x) {
  // NaN must be caught first: fmin and fmax return their other operand for it, which would turn it
  // into 2e9.
  if (std::isnan(x)) return std::nullopt;
  x = std::fmax(-kIntegerHold, std::fmin(kIntegerHold, x));
  // Truncation is toward zero, so 2.7 gives 2 and -2.7 gives -2. The hold keeps the value within
  // 32 bits: 5e12 becomes 2e9.
  return RoundToInt32(std::trunc(x));
}

std::optional<std::int32_t> kyv::NearestInteger(Real x) {
  if (std::isnan(x)) return std::nullopt;
  x = std::fmax(-kIntegerHold, std::fmin(kIntegerHold, x));
  return RoundToInt32(x);
}

std::string kyv::MessageNumber(Real x) {
  return FormatValue(DecForm{DecStyle::Auto, SettingsState().AutoSigDigits}, x);
}

std::string kyv::PlainEquationText(const EvalFrame& f) {
  std::string_view text = f.eqn.PEqn;
  if (!text.empty() && text.front() == '~') text.remove_prefix(1);
  return std::string(text);
}

// Recognised by the statement's text, in any letter case. The bracket is part of the prefix, so
// LOOKUPCOLNAME$( does not match.
bool kyv::IsLookupAssignment(const EvalFrame& f) {
  if (f.routine_no <= 0) return false;
  const std::string upper = UpperAscii(PlainEquationText(f));
  return upper.starts_with("LOOKUP(") || upper.starts_with("LOOKUP$(");
}

bool kyv::ResolveLookupTable(const EvalFrame& f, Real arg, LookupTableRef& t) {
  Globals& g = G();
  t = {};
  const auto rounded = NearestInteger(arg);
  // NaN becomes -1501, one below the lowest tab designator, so it matches no form and ends as a
  // missing table.
  std::int32_t d = rounded ? *rounded : kLowestTabDesignator - 1;
  if (std::abs(static_cast<std::int64_t>(d)) > kTableVariableBase)
    d = StringVariableTable(f, d, t.file);
  // For a string variable this is the number its name resolved to, not the argument.
  // AssignLookupCell relies on the sign, accepting only negative designators.
  t.designator = d;
  // A failed name lookup can leave d at 0, which without this test would be taken for the current
  // table.
  if (HasError(g)) return false;
  const bool tables = HasTables(kLookupKind);
  if (d < 0 && d >= kLowestTabDesignator && tables && ResolveTab(-d, t))
    return true;
  if (d > 0 && ResolveFile(d, t)) return true;
  if (HasError(g)) return false;
  // The designator stays 0 for the current table, even though the table itself is filled in.
  if (d == 0 && tables) {
    if (MultipleTableRec* table = CurrentTableOfKind(kLookupKind)) {
      t.table = table;
      t.rows = table->NR;
      t.cols = table->NC;
      return true;
    }
  }
  NoLookupTable();
  return false;
}

kyv::Real kyv::ReadLookupCell(const EvalFrame& f, const LookupTableRef& t,
                              std::int32_t col, std::int32_t row,
                              LookupMode mode) {
  Globals& g = G();
  Real v = kNoValue;
  const bool read = t.file ? ReadFileCell(t, col, row, mode, v)
                           : ReadWindowCell(f, t, col, row, mode, v);
  // Presence never leaves an error behind: a failed read is reported by its value alone.
  if (mode == LookupMode::Presence) {
    ClearError(g);
    if (!read) return -1.0L;
    return v == kNoValue ? kNotSet : 1.0L;
  }
  if (!read) return kFailedResult;
  if (v != kNoValue) return v;
  // The target of an assignment may well be empty, so this is no error there and the statement can
  // go on to store its value.
  if (IsLookupAssignment(f)) {
    ClearError(g);
    g.NextHelpContext = 0;
    return kFailedResult;
  }
  // Messages count from 1: row 0, column 2 is reported as 1 and 3. Widening first keeps the
  // addition from overflowing.
  SetError(kErrLookupCellEmpty, std::to_string(static_cast<std::int64_t>(row) + 1),
           std::to_string(static_cast<std::int64_t>(col) + 1), "Lookup");
  return kFailedResult;
}

kyv::Real kyv::LookupColumnNumber(Real string_no, const LookupTableRef& t) {
  const auto n = RoundToInt(string_no, 0, G().StringTable.size());
  // A file is identified by its record, so the table number passed with it is 0.
  const std::int32_t table = t.file ? 0 : t.designator;
  const Real col =
      GetColumnNumber(n ? static_cast<std::int32_t>(*n) : 0, t.file, table);
  if (HasError()) return kNoValue;
  return col;
}

std::string kyv::LookupTableName(const LookupTableRef& t) {
  if (t.file) return t.file->theFileName;
  return t.table ? t.table->Name : std::string();
}

std::string kyv::LookupTableCaption(const LookupTableRef& t) {
  return (t.file ? "file " : "table ") + LookupTableName(t);
}

// The column is 1-based here, unlike in ReadLookupCell. A window title also carries units, so only
// its name part is used; an unknown or unnamed column 3 gives "3".
std::string kyv::LookupColumnTitle(const LookupTableRef& t, std::int32_t col) {
  std::string name;
  if (t.file) {
    if (const ColumnDataRec* c = FileColumn(*t.file, col))
      name = c->theColumnName;
  } else if (const TDataLink* link = FindLink(t.table, col)) {
    name = TitleNamePart(link->Title);
  }
  return name.empty() ? std::to_string(col) : name;
}

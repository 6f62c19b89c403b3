// FamilyQueries.cpp - lookup-table sizes and column names, and the units
// of a variable, for the built-in families.
#include "solver/FamilyQueries.h"

#include <cstdint>
#include <limits>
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
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"

namespace kyv {

// Answers built-in queries about table sizes, column names, tab captions and variable units while
// an equation is evaluated. Arguments arrive as Reals, are rounded to whole numbers and are
// range-checked before they index a list; text results go back as the Real that StoreStringValue
// returns. The lookup queries share TableName, try the tabs of the Lookup window first and turn to
// lookup files only when no tab matches. A bad table number stops the evaluation there, while the
// Arrays, caption and units queries answer 0 or an empty text and let it go on.
static constexpr std::string_view kRenameCall = "LOOKUPCOLNAME$(";

// The string number `x` names, 36001 subtracted above it; nullopt beyond
// the string-value table.
static std::optional<std::int32_t> TableStringNumber(Real x) {
  // The test is strict, so 36001 itself is not shifted to 0, while 36006 becomes 5.
  if (x > kTableStringVarCode) x -= kTableStringVarCode;
  const auto n = RoundedOperand(x, 1, kMaxStringValues);
  // RoundedOperand only applies the fixed limit; this applies the table's present size. With 10
  // entries, 9 is the highest number accepted.
  if (!n || *n > static_cast<std::int32_t>(G().StringTable.size()))
    return std::nullopt;
  return n;
}

// The upper-case, trimmed table name of string number `x`; nullopt, with
// error 581 and the evaluation ended, beyond the string-value table.
static std::optional<std::string> TableName(EvalFrame& f, Real x) {
  const auto n = TableStringNumber(x);
  // StopWith has already ended the evaluation when nullopt is returned, so callers only pass
  // kFailedResult on.
  if (!n) {
    SetError(kErrTableRowsArguments);
    StopWith(f, kFailedResult);
    return std::nullopt;
  }
  return UpperAscii(TrimSpaces(StringTableText(*n)));
}

// The table on the Lookup table window's tab `name`, nullptr when none.

// The 1-based position of `tab` among the Lookup window's tables.
static std::int32_t FamilyQueriesTabPosition(const MultipleTableRec* tab) {
  const auto& list = G().TableLists[kLookupKind];
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == tab) return static_cast<std::int32_t>(i + 1);
  // Positions start at 1, which leaves 0 free to mean that the tab is not in the list.
  return 0;
}

static const LookupFileRec* LookupFile(const std::string& name) {
  // Starts as null so that callers can test for a file that was not found.
  LookupFileRec* file = nullptr;
  FindLookupTable(name, file);
  return file;
}

// A routine's statement LOOKUPCOLNAME$(...) = ... renames the column.
static bool RenamesColumn(const EvalFrame& f) {
  if (f.routine_no <= 0) return false;
  std::string_view text = f.eqn.PEqn;
  if (!text.empty() && text.front() == '~') text.remove_prefix(1);
  // substr stops at the end of the text, so a shorter statement simply compares unequal. Only the
  // statement is converted, so kRenameCall has to stay in upper case.
  return UpperAscii(text.substr(0, kRenameCall.size())) == kRenameCall;
}

static FuncProcRec* FamilyQueriesRoutineOf(std::int32_t routine_no) {
  auto& table = G().FuncProcTable;
  // Slot 0 is refused because routine number 0 stands for program blocks.
  if (routine_no <= 0 || routine_no >= static_cast<std::int32_t>(table.size()))
    return nullptr;
  return table[routine_no].get();
}

static std::string MainVariableUnits(const BlockRec* block,
                                     std::int64_t var_no) {
  if (block == nullptr || var_no < 1 ||
      var_no > static_cast<std::int64_t>(block->Variable.size()))
    return {};
  return block->Variable[var_no - 1]->Units;
}

static std::string FamilyQueriesParameterUnits(std::int32_t routine_no,
                                               std::int32_t par_no) {
  // Number -3 reads variable 3 of the main block. Widening before the negation keeps the smallest
  // 32-bit number from overflowing.
  if (par_no < 0)
    return MainVariableUnits(G().MainBlock, -static_cast<std::int64_t>(par_no));
  const FuncProcRec* routine = FamilyQueriesRoutineOf(routine_no);
  const ParRec* p = routine != nullptr ? routine->FirstParHndl : nullptr;
  // Parameter numbers count from 0: 0 is the head of the list and 2 follows next twice. A number
  // past the end leaves p null and gives empty units.
  for (std::int32_t i = 0; p != nullptr && i < par_no; ++i) p = p->next;
  return p != nullptr ? p->Units : std::string();
}

}  // namespace kyv

kyv::Real kyv::LookupTableSize(EvalFrame& f, Real x, bool columns) {
  const auto name = TableName(f, x);
  if (!name) return kFailedResult;
  if (const MultipleTableRec* tab = TableNamed(kLookupKind, *name))
    return columns ? tab->NC : tab->NR;
  const LookupFileRec* file = LookupFile(*name);
  if (file == nullptr) return 0;
  return columns ? file->NColumns : file->NRows;
}

kyv::Real kyv::LookupColumnName(EvalFrame& f, Real a, Real b) {
  const auto name = TableName(f, a);
  if (!name) return kFailedResult;
  const auto column =
      RoundedOperand(b, 1, std::numeric_limits<std::int32_t>::max());
  if (MultipleTableRec* tab = TableNamed(kLookupKind, *name)) {
    // Tested before the column is compared with NC, so a rename notes the number as given, or 0
    // when it does not round to 1 or more.
    if (RenamesColumn(f)) {
      G().LookupColumnTarget = column ? *column : 0;
      G().LookupColumnTargetTab = FamilyQueriesTabPosition(tab);
      return 0;
    }
    // The range test comes first, so FindLink is asked only for columns the table has.
    const TDataLink* link =
        column && *column <= tab->NC ? FindLink(tab, *column) : nullptr;
    if (link == nullptr) return 0;
    return StoreStringValue(TitleNamePart(link->Title));
  }
  const LookupFileRec* file = LookupFile(*name);
  // The name list is indexed below, so its own size is checked besides the file's column count.
  if (file == nullptr || !column || *column > file->NColumns ||
      *column > static_cast<std::int32_t>(file->Columns.size()))
    return 0;
  return StoreStringValue(file->Columns[*column - 1].theColumnName);
}

kyv::Real kyv::ArraysTableSize(Real x, bool columns) {
  Globals& g = G();
  if (!HasTables(kArraysKind)) return 0;
  const auto n = TableStringNumber(x);
  const std::string name(TrimSpaces(StringTableText(n ? *n : 0)));
  for (const auto& table : g.TableLists[kArraysKind]) {
    // Null entries are passed over before the name is read, so an empty name takes the first table
    // that exists.
    if (!table || (!name.empty() && !EqualsNoCase(table->Name, name))) continue;
    return columns ? table->NC : table->NR;
  }
  return 0;
}

kyv::Real kyv::TableTabCaption(std::int32_t kind, Real x) {
  Globals& g = G();
  const auto tab =
      RoundedOperand(x, 1, std::numeric_limits<std::int32_t>::max());
  const auto& tables = g.TableLists[kind];
  // The order matters: the tab number is known to be valid before it is used, and the size is
  // checked before the entry is read. Tab 3 reads entry 2.
  if (!HasTables(kind) || !tab ||
      *tab > static_cast<std::int32_t>(tables.size()) || !tables[*tab - 1])
    return StoreStringValue("");
  return StoreStringValue(tables[*tab - 1]->Name);
}

kyv::Real kyv::UnitsOfVariable(const EvalFrame& f, Real x) {
  // Negative numbers must pass the rounding, since inside a routine they name main-program
  // variables. In a program block MainVariableUnits turns them into empty units.
  const auto n = RoundedOperand(x, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
  if (!n) return StoreStringValue("");
  const std::string units = f.routine_no > 0
                                ? FamilyQueriesParameterUnits(f.routine_no, *n)
                                : MainVariableUnits(G().CurrentBlock, *n);
  return StoreStringValue(units);
}

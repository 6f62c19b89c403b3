// LookupAssign.cpp - a routine's assignment to a Lookup window cell and
// its renaming of a Lookup window column. The table, row and column of a
// cell are read back from the statement's token code (they must be
// constants or single variables); the value is the statement's right
// side.
#include "solver/LookupAssign.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/document/TableRows.h"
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
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "platform/Services.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/LookupCells.h"

namespace kyv {

// Message box kind of a Yes/No warning.
static constexpr int kYesNoWarning = 6;

// Reads the statement's code from its start: Lookup's operands come first,
// each argument ended by an argument separator.
struct StatementCursor {
  const EquationRec& stmt;
  std::size_t token = 0;
  std::size_t constant = 0;
  std::size_t string = 0;

  std::optional<std::int32_t> Next() {
    if (token >= stmt.PolArray.size()) return std::nullopt;
    return stmt.PolArray[token++];
  }
  bool NextIs(std::int32_t t) const {
    return token < stmt.PolArray.size() && stmt.PolArray[token] == t;
  }
  std::optional<Real> Constant() {
    if (constant >= stmt.ConArray.size()) return std::nullopt;
    return stmt.ConArray[constant++];
  }
  // Passes the separator after an argument; false when the argument goes
  // on, being an expression.
  bool EndOfArgument() {
    if (!NextIs(kTokArgSeparator)) return false;
    ++token;
    return true;
  }
};

// An operand of the Lookup call: a number, or a string constant's number.
struct OperandRec {
  Real value = 0.0L;
  bool is_string = false;
  bool set = true;
};

static std::optional<Real> VariableOperand(std::int32_t token,
                                           std::int32_t word,
                                           std::int32_t routine_no) {
  const Globals& g = G();
  const BlockRec* main = g.MainBlock;
  auto main_value = [&](std::int64_t n) -> std::optional<Real> {
    if (main == nullptr || n < 1 ||
        n > static_cast<std::int64_t>(main->Variable.size()))
      return std::nullopt;
    return main->Variable[n - 1]->Value;
  };
  if (token == kTokVariable) {
    const BlockRec* block = routine_no > 0 ? main : g.CurrentBlock;
    if (block == nullptr || word < 1 ||
        word > static_cast<std::int32_t>(block->Variable.size()))
      return std::nullopt;
    return block->Variable[word - 1]->Value;
  }
  if (word < 0) return main_value(-static_cast<std::int64_t>(word));
  const auto& table = g.FuncProcTable;
  if (routine_no <= 0 || routine_no >= static_cast<std::int32_t>(table.size()))
    return std::nullopt;
  const FuncProcRec* routine = table[routine_no].get();
  for (const ParRec* p = routine ? routine->FirstParHndl : nullptr; p;
       p = p->next)
    if (p->ParVarNo == word) return p->Value;
  return std::nullopt;
}

// One operand token with its word; nullopt for anything else (an
// expression).
static std::optional<OperandRec> ReadOperand(StatementCursor& c,
                                             std::int32_t routine_no) {
  const auto token = c.Next();
  if (!token) return std::nullopt;
  OperandRec r;
  switch (*token) {
    case kTokConstant: {
      const auto v = c.Constant();
      if (!v) return std::nullopt;
      r.value = *v;
      return r;
    }
    case kTokString:
      if (c.string >= c.stmt.StrArray.size()) return std::nullopt;
      r.value = c.stmt.StrArray[c.string++];
      r.is_string = true;
      return r;
    case kTokVariable:
    case kTokParameter: {
      const auto word = c.Next();
      if (!word) return std::nullopt;
      const auto v = VariableOperand(*token, *word, routine_no);
      if (!v) return std::nullopt;
      r.value = *v;
      r.set = *v != kNotSet && *v != kNoValue;
      return r;
    }
    default:
      return std::nullopt;
  }
}

static void LookupWriteRefused() { SetError(kErrLookupRead); }

// The table operand: a constant, negated for a tab.
static bool LookupAssignReadTable(const EvalFrame& f, StatementCursor& c,
                                  LookupTableRef& t) {
  if (!c.NextIs(kTokConstant)) {
    LookupWriteRefused();
    return false;
  }
  c.Next();
  const Real magnitude = c.Constant().value_or(0.0L);
  const bool negated = c.NextIs(kTokNegate);
  if (negated) c.Next();
  const Real d = negated ? -magnitude : magnitude;
  if (!c.EndOfArgument()) {
    LookupWriteRefused();
    return false;
  }
  const bool variable = std::fabs(d) > kTableVariableBase;
  if (!variable && d >= 0.0L) {
    LookupWriteRefused();
    return false;
  }
  if (!ResolveLookupTable(f, d, t)) return false;
  if (t.file != nullptr || t.table == nullptr || t.designator >= 0) {
    LookupWriteRefused();
    return false;
  }
  return true;
}

// The column operand as a number; error 167, 356 or 169.
static std::optional<std::int32_t> ReadColumn(const OperandRec& col,
                                              const LookupTableRef& t) {
  Real number = col.value;
  if (col.is_string) {
    const auto k = NearestInteger(col.value).value_or(0);
    const std::string text = StringTableText(k);
    if (text.starts_with('#')) {
      if (!StrToExtended(text.substr(1), number)) number = 0.0L;
    } else {
      number = FindTableColumn(text, nullptr, t.designator);
      if (HasError()) return std::nullopt;
    }
  }
  const std::int32_t c = NearestInteger(number).value_or(0);
  if (c < 1 || c > t.cols) {
    SetError(kErrLookupColumnRange, std::to_string(c), "Lookup");
    return std::nullopt;
  }
  return c;
}

// A row beyond the table: asks (once per document) and adds the rows.
static void OfferMoreRows(const EvalFrame& f, MultipleTableRec& table,
                          std::int32_t row, bool& repeat) {
  Globals& g = G();
  if (g.AskAddLookupRows) {
    const std::string question =
        MessageWithArgs(kErrLookupRowRange, std::to_string(row), "rows",
                        PlainEquationText(f)) +
        GetMessageText(kMsgAddLookupRows);
    if (ShowMessageDlg(question, kYesNoWarning, true) != kResultYes) {
      // No stops the calculation as a stop request does: a solver that
      // retries after an error must not ask again.
      g.UserStop = true;
      SetError(kErrUserStop);
      return;
    }
  }
  ClearError(g);
  g.AskAddLookupRows = false;
  GrowTableRows(table, row);
  if (!HasError(g)) repeat = true;
}

static void StoreCell(MultipleTableRec& table, std::int32_t row,
                      std::int32_t col, Real value) {
  TDataLink* link = FindLink(&table, col);
  const auto at = static_cast<std::size_t>(row - 1);
  if (link == nullptr || at >= link->Data.size()) {
    SetError(kErrLookupColumnRange, std::to_string(col), "Lookup");
    return;
  }
  // The right side itself: old value less residual would round it.
  link->Data[at] = value;
  if (at < link->TableConst.size()) link->TableConst[at] = true;
  table.Modified = true;
}

}  // namespace kyv

void kyv::AssignLookupCell(EquationRec& stmt, Real right_side,
                           std::int32_t routine_no, bool& repeat) {
  repeat = false;
  if (!HasTables(kLookupKind)) {
    LookupWriteRefused();
    return;
  }
  const EvalFrame f(stmt, routine_no);
  StatementCursor c{stmt};
  // The sub-code (LOOKUP or LOOKUP$) comes first.
  if (!c.NextIs(kTokConstant) || (c.Next(), !c.Constant())) {
    LookupWriteRefused();
    return;
  }
  LookupTableRef t;
  if (!LookupAssignReadTable(f, c, t)) return;
  const auto row = ReadOperand(c, routine_no);
  if (!row || row->is_string || !c.EndOfArgument()) {
    SetError(kErrLookupColumnExpression);
    return;
  }
  auto col = ReadOperand(c, routine_no);
  if (!col || !c.EndOfArgument()) {
    SetError(kErrLookupColumnExpression);
    return;
  }
  // The name flag: the column is a string (a name or "#n"), also when a
  // string variable holds it.
  const auto flag = ReadOperand(c, routine_no);
  if (!flag || flag->is_string || !c.EndOfArgument() || !c.NextIs(kTokLookup)) {
    LookupWriteRefused();
    return;
  }
  col->is_string = flag->value != 0.0L;
  if (!row->set) {
    SetError(kErrParameterNotSet);
    return;
  }
  const std::int32_t r = NearestInteger(row->value).value_or(0);
  if (r < 1) {
    SetError(kErrLookupRowRange, std::to_string(r), "Lookup",
             PlainEquationText(f));
    return;
  }
  if (r > kMaxLookupAssignRow) {
    SetError(kErrLookupRowCap, std::to_string(r),
             std::to_string(kMaxLookupAssignRow));
    return;
  }
  const auto column = ReadColumn(*col, t);
  if (!column) return;
  if (r > t.rows) {
    OfferMoreRows(f, *t.table, r, repeat);
    return;
  }
  StoreCell(*t.table, r, *column, right_side);
}

void kyv::RenameLookupColumn(Real new_name) {
  Globals& g = G();
  MultipleTableRec* table =
      HasTables(kLookupKind)
          ? TableOfKind(kLookupKind, g.LookupColumnTargetTab)
          : nullptr;
  if (table == nullptr) {
    LookupWriteRefused();
    return;
  }
  const std::int32_t col = g.LookupColumnTarget;
  TDataLink* link =
      col >= 1 && col <= table->NC ? FindLink(table, col) : nullptr;
  if (link == nullptr) {
    SetError(kErrLookupColumnRange, std::to_string(col), "Lookup");
    return;
  }
  const auto n = NearestInteger(new_name);
  if (!n) {
    LookupWriteRefused();
    return;
  }
  std::string title = StringTableText(*n);
  // A "\" separates name and units, which a title keeps apart by a CR.
  if (const std::size_t at = title.find('\\'); at != std::string::npos)
    title[at] = '\r';
  link->Title = std::move(title);
  table->Modified = true;
}

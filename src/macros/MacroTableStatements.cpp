// MacroTableStatements.cpp - NEWTABLE, ALTERVAL, the cell statements and
// the statements that write tables and the solution to files.
#include "macros/MacroTableStatements.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "compiler/VariableNames.h"
#include "core/document/Bookkeeping.h"
#include "core/document/DocumentFileAccess.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroRun.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "platform/PathResolver.h"
#include "platform/Services.h"
#include "solution/SolutionText.h"
#include "tables/NewLookup.h"
#include "tables/NewTable.h"
#include "tables/SaveTableDialog.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/AlterValues.h"
#include "tables/data/LookupTableFile.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableKinds.h"
#include "tables/data/TableUndo.h"

namespace kyv {

namespace fs = std::filesystem;

namespace {

// The callers here pass only the Parametric or the Lookup kind, so whatever is not Parametric may
// read as Lookup.
std::string KindWord(std::int32_t kind) {
  return kind == kParametricKind ? "Parametric" : "Lookup";
}

// The kind is used as the index without a range check, so it must be a real table kind. Null means
// that kind has no window; the window itself stays owned by TableForms.
TableFormRec* WindowOf(std::int32_t kind) {
  return TableForms()[static_cast<std::size_t>(kind)].get();
}

// Makes the table `name` (any letter case) of `kind` current; false when
// the kind has no window or no such table.
bool SelectTableNamed(std::int32_t kind, std::string_view name) {
  TableFormRec* form = WindowOf(kind);
  if (form == nullptr) return false;
  // Table positions count from 1 while SwitchTableTab counts tabs from 0, which is why 1 is
  // subtracted below: the table at position 3 is shown with tab index 2. A table that is already
  // current is not switched to again.
  const std::int32_t at = TablePositionNamed(kind, name);
  if (at <= 0) return false;
  if (form->MultipleTableID() != at) SwitchTableTab(*form, at - 1);
  return true;
}

// The decimal separator counts as a start, so ",5" is a number where the separator is a comma. A
// minus sign does not count; callers that accept negative numbers test for it themselves.
bool MacroTableStatementsStartsNumber(std::string_view s) {
  return !s.empty() &&
         ((s[0] >= '0' && s[0] <= '9') || s[0] == G().DecimalSeparator);
}

// The main program's variable `name`, null when none.
VariableRec* MacroTableStatementsMainVariable(std::string_view name) {
  // Looking up an unknown name may set an error, which is cleared again so that callers need to
  // test only for null. An error pending before the call is cleared with it, so check HasError
  // first where it matters.
  BlockRec* main = G().MainBlock;
  if (main == nullptr || name.empty()) return nullptr;
  const std::int32_t n = GetVarNo(*main, name);
  ClearError();
  return VariableAt(*main, n);
}

// A whole number typed, or the rounded value of the variable it names.
std::optional<std::int32_t> WholeOrVariable(std::string_view word) {
  if (MacroTableStatementsStartsNumber(word) || word.starts_with('-')) {
    // The sign is taken off before the digits are read and put back afterwards: "-3" reads as 3
    // and returns -3. A lone "-" leaves no digits to read.
    std::string_view digits = word;
    const bool negative = digits.starts_with('-');
    if (negative) digits.remove_prefix(1);
    std::int32_t n = 0;
    if (!ReadWholeNumber(digits, n)) return std::nullopt;
    return negative ? -n : n;
  }
  const Real v = ResolveNumberArg(word);
  // kNotSet means the word gave no value; returning none lets the caller choose its own error or
  // simply stop.
  if (v == kNotSet) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

// An unknown name becomes a new variable of the main program, so a mere lookup through this
// function can change the variable list. Callers test for a number of 0 or less, or for a set
// error, where they depend on the result.
std::int32_t MacroTableStatementsFindOrAddMainVariable(std::string_view name) {
  return FindOrAddVariable(*G().MainBlock, name, -1);
}

// The 1-based column of variable `n` in the current Parametric table, 0
// when it has none.
std::int32_t MacroTableStatementsParametricColumnOf(std::int32_t n) {
  // With column variables 12, 7 and 30, variable 7 is found at offset 1 and gives column 2.
  // Because found columns start at 1, 0 is free to mean that there is none.
  const std::vector<std::int32_t>& vars = G().ParametricColumnVars;
  const auto at = std::find(vars.begin(), vars.end(), n);
  return at == vars.end() ? 0 : static_cast<std::int32_t>(at - vars.begin()) + 1;
}

// The column counts from 1 and is checked against the links of the current table before it is used
// as an index. The pointer is borrowed from the table and must not be kept once its columns
// change.
TDataLink* ColumnLink(std::int32_t kind, std::int32_t column) {
  MultipleTableRec* table = CurrentTableOfKind(kind);
  if (table == nullptr || column < 1 ||
      column > static_cast<std::int32_t>(table->Links.size()))
    return nullptr;
  return table->Links[static_cast<std::size_t>(column - 1)].get();
}

// A title stores the name, a carriage return and then the units. Without a carriage return find
// gives npos and the whole title is the name.
std::string TitleName(const std::string& title) {
  return title.substr(0, title.find('\r'));
}

}  // namespace

// The words come in the order name, optional ROWS or RUNS, row count, variables, as in NEWTABLE
// 'T1' ROWS 10 X Y. Name and count are checked before the first variable is looked up or added, so
// a bad count leaves the variable list alone.
void MacroNewTable(std::string&, MacroStatementContext& context) {
  const std::string& upper = context.UpperText;
  if (!upper.starts_with("NEWTABLE") || !IsKeywordEnd(upper, 8)) return;
  context.Handled = true;
  // Without a blank after the keyword there can be neither name nor count, so the format error is
  // set before any token is read.
  const std::size_t blank = upper.find(' ');
  if (blank == std::string::npos) {
    SetError(kErrNewTableFormat);
    return;
  }
  std::string rest(TrimLeadingBlanks(upper.substr(blank + 1)));
  std::string name = GetNextToken(rest);
  if (name.empty()) return;
  if (name.ends_with('$')) {
    if (std::optional<std::string> text = StringOfVariable(name)) name = *text;
  }
  name = DeleteQuotes(name);
  if (HasError()) return;
  std::string word = GetNextToken(rest);
  // The length test admits ROW, ROWS, RUN and RUNS as filler words but lets a longer name such as
  // ROWCOUNT through as the variable that holds the count.
  if ((word.size() == 3 || word.size() == 4) &&
      (word.starts_with("ROW") || word.starts_with("RUN")))
    word = GetNextToken(rest);
  const std::optional<std::int32_t> count = WholeOrVariable(word);
  if (!count) {
    // A word that starts like a number but does not convert gets the not-whole-number error;
    // another word is reported as a name that has no value yet.
    if (MacroTableStatementsStartsNumber(word)) {
      SetNotWholeNumber(word);
    } else {
      SetError(kErrNotDefinedYet, word);
    }
    return;
  }
  // Zero and typed negative counts convert without trouble, so they have to be refused here before
  // the table is made.
  if (*count < 1) {
    SetMacroError("NEWTABLE " + name + ": " + word +
                  " rows; a table needs at least one.");
    return;
  }
  LogMacroText("Creating Parametric Table '" + name + "' with " +
                   std::to_string(*count) + " rows and variables " + rest,
               context);
  std::vector<std::int32_t> vars;
  for (std::string v = GetNextToken(rest); !v.empty(); v = GetNextToken(rest)) {
    const std::int32_t n = MacroTableStatementsFindOrAddMainVariable(v);
    // The first word that cannot become a variable ends the list. The error is cleared after the
    // loop, so the variables gathered up to that word still make the table.
    if (n <= 0 || HasError()) break;
    vars.push_back(n);
  }
  ClearError();
  if (vars.empty()) return;
  // The list is replaced only when it holds at least one variable.
  // MacroTableStatementsParametricColumnOf searches this same list, so its order is the column
  // order that ALTERVAL and the cell statements see.
  G().ParametricColumnVars = std::move(vars);
  (void)MakeParametricTable(*count, name);
}

// The table is made current first, then the column is found, then the remaining words are gathered
// into mode, first value, step and rows. The column is changed only after the whole statement has
// been read without an error.
void MacroAlterValues(std::string& statement, MacroStatementContext& context) {
  std::string rest = context.UpperText;
  if (!GetNextToken(rest).starts_with("ALTERVAL")) return;
  context.Handled = true;
  TableFormRec* form = WindowOf(kParametricKind);
  if (form == nullptr) {
    SetError(kErrAlterValNoTable);
    return;
  }
  LogMacroText(statement, context);
  const std::string name = DeleteQuotes(ResolveStringArg(GetNextToken(rest)));
  if (HasError()) return;
  if (!SelectTableNamed(kParametricKind, name)) {
    SetError(kErrAlterValNoTable);
    return;
  }
  const std::string variable = GetNextToken(rest);
  // A variable that does not exist yet is added here, but it has no column in the table and so
  // ends in the branch for column 0.
  const std::int32_t column = MacroTableStatementsParametricColumnOf(
      MacroTableStatementsFindOrAddMainVariable(variable));
  ClearError();
  // A variable without a column is only noted in the log; no error is set, and the statement
  // counts as handled.
  if (column == 0) {
    LogMacroText(MessageWithArgs(372, "Variable " + variable,
                                 "Parametric " + statement),
                 context);
    return;
  }

  enum class Mode { None, Clear, Step, Multiply };
  // The defaults are a first value of 1, a step of 0 and all rows of the table. Without CLEAR,
  // LAST, INC or MULT the mode stays None and the column is left untouched.
  Mode mode = Mode::None;
  Real value = 1.0L;
  Real step = 0.0L;
  std::int32_t first_row = 1;
  std::int32_t last_row = TableData().TableNR[kParametricKind];
  // Every word is read before a cell changes.
  const auto number = [&](std::string_view word, Real& into) {
    const Real v = ResolveNumberArg(word);
    if (v == kNotSet) {
      SetError(kErrUnrecognizedCommand, statement);
      return false;
    }
    into = v;
    return true;
  };
  // A word that matches none of the branches is passed over without an error. If several mode
  // words are given, the last one decides.
  for (std::string word = GetNextToken(rest); !word.empty();
       word = GetNextToken(rest)) {
    bool read = true;
    // "3..7" gives a first row of 3 and a last row of 7. The lower end is raised to at least 1
    // here, while the upper end is cut to the table's row count after the loop.
    if (const std::size_t dots = word.find(".."); dots != std::string::npos) {
      Real from = 0.0L;
      Real to = 0.0L;
      read = number(word.substr(0, dots), from) &&
             number(word.substr(dots + 2), to);
      if (read) {
        first_row = std::max<std::int32_t>(1, static_cast<std::int32_t>(
                                                  std::lround(from)));
        last_row = static_cast<std::int32_t>(std::lround(to));
      }
    } else if (word == "FIRST") {
      read = number(GetNextToken(rest), value);
    } else if (word == "CLEAR") {
      mode = Mode::Clear;
    } else if (word == "LAST") {
      Real last = 0.0L;
      read = number(GetNextToken(rest), last);
      // The step is fixed now, from the first value and rows known so far.
      mode = Mode::Step;
      // With rows 1 to 5, FIRST 10 and LAST 20 the step is (20 - 10) / (5 - 1) = 2.5. A range of a
      // single row takes a step of 0, which avoids a division by zero. The row range and FIRST
      // therefore belong before LAST in the statement.
      step = last_row > first_row
                 ? (last - value) / static_cast<Real>(last_row - first_row)
                 : 0.0L;
    } else if (word.starts_with("INC")) {
      mode = Mode::Step;
      read = number(GetNextToken(rest), step);
    } else if (word.starts_with("MULT")) {
      mode = Mode::Multiply;
      read = number(GetNextToken(rest), step);
    }
    if (!read) return;
  }
  if (mode == Mode::None) return;
  last_row = std::min(last_row, TableData().TableNR[kParametricKind]);
  TDataLink* link = ColumnLink(kParametricKind, column);
  // A range that is reversed, or that starts below the table's last row, is empty after the cut
  // and changes nothing.
  if (link == nullptr || last_row < first_row) return;
  if (mode == Mode::Clear) {
    ClearColumnRows(*form, *link, first_row, last_row);
    return;
  }
  AlterRule rule;
  // LAST and INC both arrive as an increment, since LAST has already been turned into a step. For
  // MULT the same field carries the factor.
  rule.Rule = mode == Mode::Multiply ? IncType::Multiplier : IncType::Increment;
  rule.First = value;
  rule.Second = step;
  FillColumnByRule(*form, *link, rule, first_row, last_row);
}

namespace {

// The cell statement's value for a number column; none with the error set.
std::optional<Real> NumberCellValue(const std::string& text, std::int32_t row,
                                    std::int32_t column, std::int32_t kind) {
  // The message needs the cell's row and column, which is why both are passed to a function that
  // otherwise works on the text alone.
  const auto not_numeric = [&] {
    SetMacroError(MessageWithArgs(kErrLookupCellEmpty, std::to_string(row),
                                  std::to_string(column), KindWord(kind)));
    return std::nullopt;
  };
  // Empty text is not an error: it yields kNoValue, the same value a string column gets for empty
  // text.
  if (text.empty()) return kNoValue;
  const char first = UpperAscii(text[0]);
  // Text that does not begin with a letter, such as "-2.5", must be a number as a whole; the
  // parser reports anything left over through a nonzero error position.
  if (first < 'A' || first > 'Z') {
    std::int32_t error_pos = 0;
    const Real v = ParseNumberText(text, error_pos);
    if (error_pos != 0) return not_numeric();
    return v;
  }
  // The whole text is tried as a name first, so a plain variable or an element written with its
  // number is found before the index is taken apart.
  if (const VariableRec* v = MacroTableStatementsMainVariable(text))
    return v->Value;
  const std::size_t open = text.find('[');
  if (open == std::string::npos) return not_numeric();
  // An element whose index is a variable: X[I].
  if (!text.ends_with(']')) {
    SetError(kErrUnknownConstant, text);
    return std::nullopt;
  }
  // For "X[I]" the bracket is at 1 and the length is 4, so one character from position 2 is taken:
  // "I".
  const std::string index = text.substr(open + 1, text.size() - open - 2);
  const VariableRec* i = MacroTableStatementsMainVariable(index);
  if (i == nullptr) return not_numeric();
  // The test is negated so that a value that is not a number fails it too. The bound also keeps
  // the rounding below within range.
  if (!(std::fabs(i->Value) < 32000.0L)) {
    SetError(kErrUnknownConstant, text);
    return std::nullopt;
  }
  // With I = 3.2 the index rounds to 3, and "X[I]" becomes "X[3]", which is then looked up like
  // any other name.
  const std::string element = text.substr(0, open + 1) +
                              std::to_string(std::lround(i->Value)) + "]";
  const VariableRec* e = MacroTableStatementsMainVariable(element);
  if (e == nullptr) {
    SetError(kErrUnknownConstant, element);
    return std::nullopt;
  }
  return e->Value;
}

// The Lookup column `text` names: a number, a quoted title or a string
// variable holding one; 0 when none, -1 for a bad number.
std::int32_t MacroTableStatementsLookupColumnNumber(const std::string& text) {
  // The caller tells the two failures apart: -1 becomes the bad column number message, while 0
  // falls through to the column range check and its message.
  if (MacroTableStatementsStartsNumber(text)) {
    std::int32_t n = 0;
    return ReadWholeNumber(text, n) ? n : -1;
  }
  std::string name;
  if (text.starts_with('\'')) {
    name = DeleteQuotes(text);
  } else if (text.ends_with('$')) {
    name = StringOfVariable(text).value_or(std::string());
  } else {
    return 0;
  }
  const MultipleTableRec* table = CurrentTableOfKind(kLookupKind);
  if (table == nullptr) return 0;
  // Both sides are put in upper case and the units are cut off the title, so 'flow' finds a column
  // titled Flow with units. With equal titles the leftmost column wins.
  const std::string upper = UpperAscii(name);
  for (std::size_t i = 0; i < table->Links.size(); ++i)
    if (UpperAscii(TitleName(table->Links[i]->Title)) == upper)
      return static_cast<std::int32_t>(i + 1);
  return 0;
}

}  // namespace

// Takes a statement such as LOOKUP['T1',2,3]=5 apart into table, row, column and value, and writes
// one cell. Until the table is found and the brackets prove complete, a return mostly leaves
// Handled unset, which hands the statement back; after that, problems are reported as errors of
// this statement.
void MacroTableCell(std::string& statement, MacroStatementContext& context) {
  // The words are read from the statement as written and only the keyword is compared in upper
  // case, so text meant for a string cell keeps its letter case.
  std::string rest = statement;
  const std::string first = GetNextToken(rest);
  const std::string upper = UpperAscii(first);
  std::int32_t kind = 0;
  if (upper.starts_with("PARAMETRIC[")) {
    kind = kParametricKind;
  } else if (upper.starts_with("LOOKUP[") || upper.starts_with("LOOKUP$[")) {
    kind = kLookupKind;
  } else {
    return;
  }
  const char separator = G().ArgSeparator;
  std::string inside = first.substr(first.find('[') + 1);
  // The table part: a quoted name may be followed by "," even where the
  // argument separator is ";", as the table window records it.
  std::string table;
  if (inside.starts_with('\'')) {
    // For "'T1',2,3]" the closing quote is at 3: the table is T1, and erasing 5 characters drops
    // the quotes and the separator, leaving "2,3]".
    const std::size_t close = inside.find('\'', 1);
    if (close == std::string::npos || close + 1 >= inside.size() ||
        (inside[close + 1] != separator && inside[close + 1] != ','))
      return;
    table = inside.substr(1, close - 1);
    inside.erase(0, close + 2);
  } else {
    // An unquoted table name ends at the first argument separator, so a name that contains the
    // separator has to be quoted.
    const std::size_t at = inside.find(separator);
    if (at == std::string::npos) return;
    table = inside.substr(0, at);
    inside.erase(0, at + 1);
  }
  LogMacroText(statement, context);
  const std::string must_exist =
      MessageWithArgs(kErrTableMustExist, KindWord(kind));
  if (table.ends_with('$')) {
    std::optional<std::string> text = StringOfVariable(table);
    if (!text) {
      context.Handled = true;
      SetMacroError(must_exist);
      return;
    }
    table = *text;
  }
  TableFormRec* form = WindowOf(kind);
  if (form == nullptr) {
    context.Handled = true;
    SetMacroError(must_exist);
    return;
  }
  if (TablePositionNamed(kind, table) <= 0) return;
  // The table has to be current before the checks below, because the row and column counts are
  // kept per kind and ColumnLink looks only at the current table. It stays current after the
  // statement.
  if (form->TableName() != table) (void)SelectTableNamed(kind, table);
  // In "2,3]" the separator is at 1, so the row is "2" and the column is the one character before
  // the bracket, "3".
  const std::size_t at = inside.find(separator);
  if (at == std::string::npos || !inside.ends_with(']')) return;
  const std::string row_text(TrimSpaces(inside.substr(0, at)));
  const std::string column_text(
      TrimSpaces(inside.substr(at + 1, inside.size() - at - 2)));
  context.Handled = true;
  std::int32_t row = 0;
  // A row that neither converts nor names a variable stays 0 and is refused by the range check
  // below, so it needs no message of its own.
  if (MacroTableStatementsStartsNumber(row_text)) {
    if (!ReadWholeNumber(row_text, row)) row = 0;
  } else if (const VariableRec* v =
                 MacroTableStatementsMainVariable(row_text)) {
    row = static_cast<std::int32_t>(std::lround(v->Value));
  }
  std::int32_t column = 0;
  if (MacroTableStatementsStartsNumber(column_text)) {
    if (!ReadWholeNumber(column_text, column)) {
      SetMacroError("Bad column number");
      return;
    }
  } else if (kind == kParametricKind) {
    const std::string name = ResolveStringArgA(column_text);
    if (const VariableRec* v = MacroTableStatementsMainVariable(name)) {
      // The variable's own column comes first. Only a variable without a column is taken as
      // holding a column number: if N has no column and its value is 2, column 2 is meant.
      column = MacroTableStatementsParametricColumnOf(
          GetVarNo(*G().MainBlock, name));
      if (column == 0) column = static_cast<std::int32_t>(std::lround(v->Value));
    }
    // Errors left from resolving the name are dropped, because a column that was not found gets
    // its own message here.
    ClearError();
    if (column <= 0 || column > TableData().TableNC[kind]) {
      SetMacroError("Column " + column_text + " was not found");
      return;
    }
  } else {
    column = MacroTableStatementsLookupColumnNumber(column_text);
    if (column < 0) {
      SetMacroError("Bad column number");
      return;
    }
  }
  if (row < 1 || row > TableData().TableNR[static_cast<std::size_t>(kind)]) {
    SetMacroError(MessageWithArgs(kErrLookupRowRange, std::to_string(row),
                                  KindWord(kind), statement));
    return;
  }
  if (column < 1 ||
      column > TableData().TableNC[static_cast<std::size_t>(kind)]) {
    SetMacroError(MessageWithArgs(kErrLookupColumnRange, column_text,
                                  KindWord(kind)));
    return;
  }
  std::string text(TrimSpaces(GetNextToken(rest)));
  if (text.ends_with('$')) text = ResolveStringArgA(text);
  const TDataLink* link = ColumnLink(kind, column);
  if (link == nullptr) return;
  std::optional<Real> value;
  // A string column keeps the number of a stored string rather than the text, so the text is
  // stored first and its number is written to the cell. A number column never takes quoted text
  // this way.
  if (link->isStrVar) {
    value = text.empty() ? kNoValue
                         : static_cast<Real>(StoreStringValue(DeleteQuotes(text)));
  } else {
    value = NumberCellValue(text, row, column, kind);
  }
  // This is the last stop before the table changes: a value that could not be read, or a string
  // that set an error, leaves the cell as it was.
  if (!value || HasError()) return;
  SetmyCell(*form, form->MultipleTableID(), *value, kind, row, column, 1);
}

// The whole word has to match, in any letter case, so a cell reference such as LOOKUP['T1',2,3]
// does not count as a kind.
bool NamesTableKind(std::string_view word) {
  const std::string upper = UpperAscii(word);
  return upper == "PARAMETRIC" || upper == "LOOKUP" || upper == "ARRAYS" ||
         upper == "INTEGRAL";
}

namespace {

// One row of the keyword table drives MacroSaveTable: which statement it is, which kind to save,
// whether a table name stands before the file name, and how the log line begins.
struct SaveKeyword {
  std::string_view word;
  std::int32_t kind;  // 0: the Solution window
  bool names_table;
  std::string_view log;
};

// The words are compared as prefixes, so SAVELOOKUP matches SAVELOOK. The first match wins, so a
// new word must not begin with one that is already listed above it.
constexpr SaveKeyword kSaveKeywords[] = {
    {"SAVESOL", 0, false, "Saving Solution Window to file "},
    {"SAVETABLE", kParametricKind, true, "Saving Parametric Table to file "},
    {"SAVELOOK", kLookupKind, true, "Saving Lookup Table to file "},
    {"SAVEARR", kArraysKind, true, "Saving Arrays Table to file "},
    {"SAVEINT", kIntegralKind, false, "Saving Integral Table to file "},
};

std::string KindCaption(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      return "Parametric Table";
    case kLookupKind:
      return "Lookup Table";
    case kArraysKind:
      return "Arrays Table";
    case kIntegralKind:
      return "Integral Table";
    default:
      return "?";
  }
}

// "?" or "?.CSV": the services' chooser; empty when cancelled.
std::string ChosenFile(const std::string& word, std::int32_t kind) {
  FileOpenRequest request;
  request.title = "Save " + KindCaption(kind);
  request.default_extension = "LKT";
  // "?.CSV" makes CSV the default extension; "?" alone, or "?." with nothing after it, keeps LKT.
  if (word.size() > 2 && word[1] == '.') request.default_extension = word.substr(2);
  int filter = 1;
  const fs::path chosen = G().services->ChooseFileToSaveAs(request, filter);
  // The chooser's path is converted to code page 1252 because the calling code treats file words
  // as such text and turns them into UTF-8 only when it resolves the path.
  return chosen.empty() ? std::string() : Utf8ToCp1252(chosen.string());
}

std::string ExtensionOf(const std::string& file) {
  const std::size_t dot = file.find_last_of('.');
  const std::size_t slash = file.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "C:\a.b\data" has no extension. Otherwise the
  // dot is kept and letters are raised, so "x.csv" gives ".CSV".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  return UpperAscii(file.substr(dot));
}

}  // namespace

// The words are taken in the order keyword, table name where the kind has one, file, options. The
// target path is resolved and permission to write is asked before either the solution or a table
// is written.
void MacroSaveTable(std::string& statement, MacroStatementContext& context) {
  std::string rest = statement;
  const std::string first = UpperAscii(GetNextToken(rest));
  const SaveKeyword* key = nullptr;
  for (const SaveKeyword& k : kSaveKeywords)
    if (first.starts_with(k.word)) {
      key = &k;
      break;
    }
  if (key == nullptr) return;
  if (key->names_table) {
    std::string name = GetNextToken(rest);
    if (name.ends_with('$')) {
      if (std::optional<std::string> text = StringOfVariable(name)) name = *text;
    }
    name = DeleteQuotes(name);
    if (WindowOf(key->kind) == nullptr) return;
    (void)SelectTableNamed(key->kind, name);
  }
  context.Handled = true;
  if (HasError()) return;
  std::string file = GetNextToken(rest);
  if (const std::size_t dollar = file.find('$');
      dollar != std::string::npos && dollar + 1 == file.size()) {
    if (std::optional<std::string> text = StringOfVariable(file)) file = *text;
  }
  // The variable is resolved before this test, so a string variable holding "?" opens the chooser
  // as well.
  if (file.starts_with('?')) file = ChosenFile(file, key->kind);
  file = DeleteQuotes(file);
  // A cancelled choice writes nothing.
  if (HasError() || file.empty()) return;
  // The options are searched in what follows the file word, so slashes inside the file name are
  // not taken for options. They may stand in any order and letter case, with or without blanks
  // between them.
  const std::string options = UpperAscii(rest);
  const auto has = [&options](std::string_view o) {
    return options.find(o) != std::string::npos;
  };
  SaveTableFlags flags;
  flags.DoAppend = has("/A");
  flags.Transpose = has("/T");
  flags.KYVLookupformat = has("/E");
  flags.doColumnNames = has("/N");
  flags.DisplayedDigits = has("/D");
  // The extension is added before the flags are adjusted by extension, so a Lookup file named
  // without one is treated exactly like an .LKT file. The log line then shows the full name too.
  if (key->kind == kLookupKind && ExtensionOf(file).empty()) file += ".LKT";
  LogMacroText(std::string(key->log) + file, context);
  const fs::path target =
      ResolveForWriting(Cp1252ToUtf8(file), MacroWorkingFolder());
  if (!DocumentMayWrite(target, file)) return;
  // The Solution window has no table options; of the flags only append is passed on.
  if (key->kind == 0) {
    SaveSolution(Utf8ToCp1252(target.string()), flags.DoAppend);
    return;
  }
  // The extension overrides the options: .CSV drops column names and the lookup format, and .LKT
  // puts all flags back to their defaults, append included.
  const std::string extension = ExtensionOf(file);
  if (extension == ".CSV") {
    flags.doColumnNames = false;
    flags.KYVLookupformat = false;
  } else if (extension == ".LKT") {
    flags = SaveTableFlags{};
  }
  // This has to follow the extension rules. "/E /T" written to a .TXT file keeps the lookup format
  // and loses the transposing, while for .CSV the lookup format is already gone and the
  // transposing stays.
  if (flags.KYVLookupformat) flags.Transpose = false;
  SaveTableFile(
      SaveTableOptionsOf(Utf8ToCp1252(target.string()), key->kind, flags));
}

namespace {

// The tab (1-based) the table word `word` names in the window of `kind`:
// a quoted caption, a string variable holding one, the caption as written
// or a tab number. Error 646 when it names none.
std::int32_t TableReference(std::int32_t kind, const std::string& word) {
  // Captions are tried before numbers, so a table whose caption is "2" is found before the second
  // tab. Without a window the tab stays 0 and ends in the same error, so a nonzero result also
  // tells the caller that the window exists.
  TableFormRec* form = WindowOf(kind);
  const std::int32_t tabs =
      static_cast<std::int32_t>(TableData().TableLists[static_cast<std::size_t>(kind)].size());
  std::int32_t tab = 0;
  if (form != nullptr) {
    if (word.size() >= 2 && word.starts_with('\'') && word.ends_with('\'')) {
      tab = TablePositionNamed(kind, word.substr(1, word.size() - 2));
    } else if (word.ends_with('$') || word.find("$[") != std::string::npos) {
      if (std::optional<std::string> text = StringOfVariable(word))
        tab = TablePositionNamed(kind, *text);
    }
    // A quoted word or a string variable that found nothing is tried once more as a caption
    // exactly as written, and after that as a tab number.
    if (tab <= 0) tab = TablePositionNamed(kind, word);
    if (tab <= 0 && !ReadWholeNumber(word, tab)) tab = 0;
  }
  if (tab < 1 || tab > tabs) {
    SetError(kErrNoSuchTable, word, KindWord(kind));
    return 0;
  }
  return tab;
}

// An error of the table operation, as the statement reports it.
void ReportOperationError() {
  if (!HasError()) return;
  // The number is read before ClearError removes it. Error 646, for example, is then reported as
  // "ErrCode = 646".
  const std::int32_t number = ErrorNumber();
  ClearError();
  SetMacroError("ErrCode = " + std::to_string(number));
}

}  // namespace

// The words after the keyword are the table, the position and an optional row count. The named
// table is made current for the operation, and the tab shown before is brought back afterwards.
void MacroInsertRows(std::string& statement, MacroStatementContext& context) {
  std::string rest = statement;
  const std::string first = UpperAscii(GetNextToken(rest));
  std::int32_t kind = 0;
  if (first.starts_with("INSERTLOOKUPROW")) {
    kind = kLookupKind;
  } else if (first.starts_with("INSERTPARAMETRICROW") ||
             first.starts_with("INSERTPARAMETRICRUN")) {
    kind = kParametricKind;
  } else {
    return;
  }
  context.Handled = true;
  LogMacroText(statement, context);
  const std::int32_t tab = TableReference(kind, GetNextToken(rest));
  if (tab == 0) return;
  const std::optional<std::int32_t> after_word = WholeOrVariable(GetNextToken(rest));
  if (!after_word) return;
  // A negative position is treated as 0.
  const std::int32_t after = std::max(0, *after_word);
  // One row is the default, and it also stands when the last word is a name that no variable has.
  std::int32_t count = 1;
  if (const std::string word = GetNextToken(rest); !word.empty()) {
    if (MacroTableStatementsStartsNumber(word) || word.starts_with('-')) {
      const std::optional<std::int32_t> n = WholeOrVariable(word);
      if (!n) return;
      count = *n;
    } else if (const VariableRec* v = MacroTableStatementsMainVariable(word)) {
      count = static_cast<std::int32_t>(std::lround(v->Value));
    }
  }
  // The model's limits hold before any row is made.
  const std::int64_t limit = kind == kParametricKind ? 999999 : kMaxNewLookupRows;
  // The row count is held in 64 bits, so adding the new rows cannot overflow before it is compared
  // with the limit. The limit applies to positive counts only; a negative count goes on to
  // InsertDeleteTableRows as it is.
  const std::int64_t rows = TableData().TableNR[static_cast<std::size_t>(kind)];
  if (count > 0 && rows + count > limit) {
    SetMacroError(first + ": " + std::to_string(count) +
                  " rows more would pass the limit of " + std::to_string(limit) +
                  " rows.");
    return;
  }
  // The window can be used without a null check because TableReference returns a tab only when the
  // window exists.
  TableFormRec& form = *WindowOf(kind);
  const std::int32_t held = form.MultipleTableID();
  if (held != tab) SwitchTableTab(form, tab - 1);
  if (InsertDeleteTableRows(kind, count, after))
    MarkChanged(StatusReason::TablesEdited);
  // The former tab is brought back whether or not the operation succeeded, and before the error is
  // reported. Below 1 there was no current tab to return to.
  if (held != tab && held >= 1) SwitchTableTab(form, held - 1);
  ReportOperationError();
}

void MacroDeleteTable(std::string& statement, MacroStatementContext& context) {
  std::string rest = statement;
  const std::string first = UpperAscii(GetNextToken(rest));
  // The keyword must match exactly here, unlike the prefixes accepted by the insert statements.
  const std::int32_t kind = first == "DELETEPARAMETRIC" ? kParametricKind
                            : first == "DELETELOOKUP"   ? kLookupKind
                                                        : 0;
  if (kind == 0) return;
  context.Handled = true;
  const std::string word = GetNextToken(rest);
  const std::int32_t tab = TableReference(kind, word);
  if (tab == 0) return;
  DeleteSingleTable(*WindowOf(kind), tab);
  MarkChanged(StatusReason::TablesEdited);
  LogMacroText(first + " " + word, context);
  if (HasError()) {
    LogMacroText("Executing " + statement, context);
    ReportOperationError();
  }
  // Once the last table of the kind is gone there is no tab left to show, so DisposeAll is called
  // for the kind; otherwise the first tab becomes current, its index being 0.
  if (TableData().TableLists[static_cast<std::size_t>(kind)].empty()) {
    DisposeAll(kind);
  } else if (TableFormRec* form = WindowOf(kind)) {
    SwitchTableTab(*form, 0);
  }
}

namespace {

// The column of the Lookup table on tab `tab` (1-based) whose title before
// its units is `name` (any letter case), failing that the column numbered
// `number`; null when none.
TDataLink* FindLookupColumnLink(std::int32_t tab, std::string_view name,
                                std::int32_t number) {
  // The table is reached through the list of tabs, so the search itself does not depend on which
  // table is current.
  const auto& list = TableData().TableLists[kLookupKind];
  if (tab < 1 || tab > static_cast<std::int32_t>(list.size())) return nullptr;
  const MultipleTableRec& table = *list[static_cast<std::size_t>(tab - 1)];
  if (!name.empty()) {
    const std::string upper = UpperAscii(name);
    for (const auto& link : table.Links)
      if (UpperAscii(TitleName(link->Title)) == upper) return link.get();
  }
  // The number is compared with the column's own Column field, not with its place in the list. It
  // is also tried after a title that matched nothing.
  if (number > 0)
    for (const auto& link : table.Links)
      if (link->Column == number) return link.get();
  return nullptr;
}

// A whole number typed, else the rounded value of the variable the word
// names; none for an empty word or a number that does not convert.
std::optional<std::int32_t> PositionWord(std::string_view word) {
  if (word.empty()) return std::nullopt;
  if (MacroTableStatementsStartsNumber(word)) {
    std::int32_t n = 0;
    if (!ReadWholeNumber(word, n)) return std::nullopt;
    return n;
  }
  const VariableRec* v = MacroTableStatementsMainVariable(word);
  // An unknown name or a value too large gives position 0 rather than none, so the caller carries
  // on. The bound lies below the largest 32-bit number, and the negated test also catches a value
  // that is not a number.
  if (v == nullptr || !(std::fabs(v->Value) < 2.0e9L)) return 0;
  return static_cast<std::int32_t>(std::lround(v->Value));
}

// Makes tab `tab` of `kind` current and back again when it differs.
class TabShown {
 public:
  // The current tab is noted before the switch so that Restore can return to it. There is no
  // destructor that does this: the tab goes back only where Restore is called.
  TabShown(std::int32_t kind, std::int32_t tab)
      : form_(WindowOf(kind)), held_(form_ ? form_->MultipleTableID() : 0) {
    if (form_ != nullptr && held_ != tab) SwitchTableTab(*form_, tab - 1);
    tab_ = tab;
  }
  TabShown(const TabShown&) = delete;
  TabShown& operator=(const TabShown&) = delete;
  // Does nothing when the wanted tab was already current or when no tab was current before.
  void Restore() {
    if (form_ != nullptr && held_ != tab_ && held_ >= 1)
      SwitchTableTab(*form_, held_ - 1);
  }

 private:
  // form_ must stay declared before held_, because members are initialised in this order and held_
  // is read through form_.
  TableFormRec* form_;
  std::int32_t held_;
  std::int32_t tab_ = 0;
};

}  // namespace

// The words after the keyword are the table, the column, the new title and a two-character format.
// The table and column must exist; an empty title or a format of another length leaves that part
// of the column as it is.
void MacroLookupColInfo(std::string& statement, MacroStatementContext& context) {
  if (!UpperAscii(TrimLeadingBlanks(statement)).starts_with("LOOKUPCOLINFO"))
    return;
  context.Handled = true;
  LogMacroText(statement, context);
  std::string rest(TrimLeadingBlanks(statement));
  (void)GetNextToken(rest);
  const std::string name = ResolveStringArg(GetNextToken(rest));
  if (HasError()) return;
  TableFormRec* form = WindowOf(kLookupKind);
  if (form == nullptr) {
    SetMacroError(MessageWithArgs(kErrTableMustExist, "Lookup"));
    return;
  }
  if (!SelectTableNamed(kLookupKind, name)) {
    SetMacroError(
        MessageWithArgs(kErrNamedNotFound, "A Lookup table named " + name));
    return;
  }
  const std::string column_word = GetNextToken(rest);
  const Real number = ResolveNumberArg(column_word);
  const Real columns = TableData().TableNC[kLookupKind];
  // The column is rounded and compared as a real number before it is converted, so 2.4 means
  // column 2 and a huge value cannot overflow. The negated test also refuses a value that is not a
  // number.
  if (number == kNotSet || !(std::round(number) >= 1.0L) ||
      std::round(number) > columns) {
    SetMacroError("Column " + column_word + " does not exist");
    return;
  }
  TDataLink* link =
      ColumnLink(kLookupKind, static_cast<std::int32_t>(std::lround(number)));
  if (link == nullptr) return;
  std::string title = ResolveStringArg(GetNextToken(rest));
  if (HasError()) return;
  // The first backslash separates the name from the units and is stored as the carriage return at
  // which TitleName cuts: "Flow\kg/s" becomes the name Flow with the units kg/s.
  if (const std::size_t slash = title.find('\\'); slash != std::string::npos)
    title[slash] = '\r';
  const std::string format = GetNextToken(rest);
  // "F3" sets fixed decimals with 3 digits, and "FX" sets the style alone.
  if (format.size() == 2) {
    const char code = UpperAscii(format[0]);
    // A second character that is no digit keeps the column's digits.
    const bool digit = format[1] >= '0' && format[1] <= '9';
    const auto styled = [&](DecStyle style) {
      link->LForm.Style = style;
      if (digit) link->LForm.Digits = format[1] - '0';
    };
    // The column is taken as numeric first and only S turns it back into a string column, so
    // changing a string column to F, E or T also changes how later cell statements store their
    // values.
    link->isStrVar = false;
    switch (code) {
      case 'F':
        styled(DecStyle::FixedDecimal);
        break;
      case 'E':
        styled(DecStyle::FloatDecimal);
        break;
      case 'T':
        styled(DecStyle::TimeForm);
        break;
      case 'S':
        link->LForm = {DecStyle::StrVar, 3};
        link->isStrVar = true;
        break;
      default:
        // Letters other than F, E, T and S choose the automatic style with 3 digits, whatever the
        // second character is.
        link->LForm = {DecStyle::Auto, 3};
        break;
    }
  }
  if (!title.empty()) link->Title = title;
  MultipleTableRefresh(*form);
  MarkChanged(StatusReason::TablesEdited);
  NoteTableWindow(kLookupKind, TableWindowEvent::Changed);
}

// The words are the table, the position, the title and then the units. The table is made current
// while the column is inserted, and the former tab returns on the error paths as well.
void MacroInsertLookupColumn(std::string& statement,
                             MacroStatementContext& context) {
  std::string rest = statement;
  if (!UpperAscii(GetNextToken(rest)).starts_with("INSERTLOOKUPCOL")) return;
  context.Handled = true;
  LogMacroText(statement, context);
  const std::int32_t tab = TableReference(kLookupKind, GetNextToken(rest));
  if (tab == 0) return;
  TabShown shown(kLookupKind, tab);
  const std::optional<std::int32_t> after = PositionWord(GetNextToken(rest));
  if (!after) {
    shown.Restore();
    return;
  }
  std::string name = ResolveStringArg(GetNextToken(rest));
  // The units are everything left in the statement, not just the next token.
  const std::string units = ResolveStringArgA(TrimSpaces(rest));
  if (!HasError()) {
    // Name and units are joined with a backslash: "Flow" and "kg/s" go on as "Flow\kg/s".
    if (!units.empty()) name += "\\" + units;
    (void)ChangeLookupColumns(std::max(0, *after), 1, name,
                              /*free_equation_caches=*/true, "");
  }
  shown.Restore();
  ReportOperationError();
}

void MacroClearLookupColumn(std::string& statement,
                            MacroStatementContext& context) {
  std::string rest = statement;
  std::string word = UpperAscii(GetNextToken(rest));
  // CLEAR and LOOKUPCOL may be written as two words; they are joined before the test. Only a copy
  // of the statement is consumed, so another CLEAR statement is handed back unchanged.
  if (word == "CLEAR") word += UpperAscii(GetNextToken(rest));
  if (!word.starts_with("CLEARLOOKUPCOL")) return;
  LogMacroText(statement, context);
  context.Handled = true;
  // The dots become blanks so that a row range "2..5" reads as the two words 2 and 5.
  if (const std::size_t dots = rest.find(".."); dots != std::string::npos)
    rest.replace(dots, 2, "  ");
  const std::int32_t tab = TableReference(kLookupKind, GetNextToken(rest));
  if (tab == 0) {
    NoteTableWindow(kLookupKind, TableWindowEvent::Changed);
    return;
  }
  TabShown shown(kLookupKind, tab);
  const std::string column_word = GetNextToken(rest);
  // Either a title or a number is filled in, depending on the form of the column word: quoted text
  // or a string variable gives a title, a typed number or a numeric variable gives a number.
  std::string name;
  std::int32_t number = 0;
  if (column_word.starts_with('\'')) {
    name = DeleteQuotes(column_word);
  } else if (MacroTableStatementsStartsNumber(column_word)) {
    if (!ReadWholeNumber(column_word, number)) number = 0;
  } else if (column_word.find('$') != std::string::npos) {
    name = StringOfVariable(column_word).value_or(std::string());
  } else {
    number = PositionWord(column_word).value_or(0);
  }
  TDataLink* link = FindLookupColumnLink(tab, name, number);
  if (link == nullptr) return;
  // The row count is read after the tab has been switched, so that it belongs to the table being
  // cleared.
  const std::int32_t rows = TableData().TableNR[kLookupKind];
  std::int32_t first = 1;
  // Without row words the whole column is cleared. In a table of 10 rows "4" alone clears rows 4
  // to 10, and "4..6" clears rows 4 to 6.
  std::int32_t last = rows;
  if (const std::string w = GetNextToken(rest); !w.empty()) {
    const std::optional<std::int32_t> n = PositionWord(w);
    if (!n) return;
    first = *n;
    if (const std::string l = GetNextToken(rest); !l.empty()) {
      const std::optional<std::int32_t> m = PositionWord(l);
      if (!m) return;
      last = *m;
    }
  }
  // The range is cut to the rows the table has, and a range left empty by this clears nothing.
  first = std::max(first, 1);
  last = std::min(last, rows);
  if (last >= first) {
    ClearColumnRows(*WindowOf(kLookupKind), *link, first, last);
    MarkChanged(StatusReason::TablesEdited);
  }
  shown.Restore();
  NoteTableWindow(kLookupKind, TableWindowEvent::Changed);
}

namespace {

// The table name a chosen lookup file gives: no folder, cut before the
// first of its known extensions.
std::string LookupNameOf(std::string file) {
  file = DeleteQuotes(file);
  if (const std::size_t slash = file.find_last_of("/\\");
      slash != std::string::npos)
    file.erase(0, slash + 1);
  // The upper-case copy is made after the folder is cut off, so positions found in it also fit the
  // file name. The extensions are tried in list order: "C:\data\Steam.lkt" gives "Steam", and
  // "a.txt.csv" gives "a.txt" because .CSV is tried first.
  const std::string upper = UpperAscii(file);
  for (const char* ext : {".CSV", ".LKT", ".DAT", ".TXT"}) {
    if (const std::size_t at = upper.find(ext); at != std::string::npos) {
      file.erase(at);
      break;
    }
  }
  return file;
}

// The string variable `name` of the main program holds `text`, as a value
// the equations set.
void SetStringVariable(const std::string& name, const std::string& text) {
  // Only the first 30 characters of the name are used, and the variable is added when it does not
  // exist yet.
  const std::int32_t n =
      MacroTableStatementsFindOrAddMainVariable(name.substr(0, 30));
  VariableRec* v = VariableAt(*G().MainBlock, n);
  if (v == nullptr || HasError()) return;
  // The variable holds the number of the stored string, not the text. InUse must be nonzero as
  // well, since OPENLOOKUP reads a file name only from a variable that is in use.
  v->Value = static_cast<Real>(StoreStringValue(text));
  v->HoldValue = v->Value;
  v->InUse = -1;
  v->isStringVar = true;
  RemoveVarRefNo(n);
}

}  // namespace

// The file comes from the chooser, a string variable or the word itself. It is looked for in the
// macro's working folder first and then through LocateFile, and is opened with the format given
// after /FORMAT, if there is one.
void MacroOpenLookup(std::string& statement, MacroStatementContext& context) {
  std::string rest = statement;
  if (UpperAscii(GetNextToken(rest)) != "OPENLOOKUP") return;
  context.Handled = true;
  std::string file = GetNextToken(rest);
  if (file.starts_with('?')) {
    FileOpenRequest request;
    request.title = "Open Lookup File";
    request.default_extension = "LKT";
    const fs::path chosen = G().services->ChooseFileToOpen(request);
    if (!chosen.empty()) {
      file = Utf8ToCp1252(chosen.string());
      // The word after "?" is read from a copy and taken out of the statement only when it is a
      // string variable, which then receives the table name. Anything else, such as /FORMAT, stays
      // in place for the option search below.
      std::string probe = rest;
      const std::string word = GetNextToken(probe);
      if (word.ends_with('$') || word.find("$[") != std::string::npos) {
        rest = probe;
        SetStringVariable(word, LookupNameOf(file));
        if (HasError()) return;
      }
    }
  } else if (const std::size_t dollar = file.find('$');
             dollar != std::string::npos && dollar + 1 == file.size()) {
    // A variable that is missing or not in use is not resolved; the word then stands for a file of
    // that very name.
    if (const VariableRec* v = MacroTableStatementsMainVariable(file);
        v != nullptr && v->InUse != 0)
      file = StringOfVariable(file).value_or(file);
  }
  file = DeleteQuotes(file);
  // Errors left from working out the file name are dropped, so that the check at the end reflects
  // the opening of the file.
  ClearError();
  fs::path found;
  std::error_code ec;
  // Only a regular file is accepted, so a folder of the same name does not stop the search. The
  // error code argument keeps the file system calls from throwing.
  if (auto here = ResolveExisting(Cp1252ToUtf8(file), MacroWorkingFolder());
      here && fs::is_regular_file(*here, ec)) {
    found = fs::absolute(*here, ec);
  } else if (file.empty() || !LocateFile(file, found) ||
             !fs::is_regular_file(found, ec)) {
    SetMacroError(MessageWithArgs(kErrLookupNotFound, file));
    return;
  }
  LogMacroText("Opening Lookup File " + file, context);
  std::string format;
  const std::string upper = UpperAscii(rest);
  if (const std::size_t at = upper.find("/FORMAT"); at != std::string::npos) {
    // The 7 is the length of "/FORMAT". From "/FORMAT='abc'" this leaves "='abc'"; the equals sign
    // and then the quotes are removed, giving abc. The text is cut from the original words, so its
    // letter case is kept.
    format = std::string(TrimLeadingBlanks(rest.substr(at + 7)));
    if (format.starts_with('=')) format = std::string(TrimLeadingBlanks(format.substr(1)));
    if (format.starts_with('\'')) {
      format = DeleteQuotes(format);
    } else if (const std::size_t dollar = format.find('$');
               dollar != std::string::npos && dollar + 1 == format.size()) {
      format = StringOfVariable(format).value_or(format);
    }
  }
  (void)OpenLookupFile(Utf8ToCp1252(found.string()), format,
                       /*keep_compiled=*/false);
  // The document counts as changed only when the file was opened without an error.
  if (!HasError()) MarkChanged(StatusReason::TablesEdited);
}

}  // namespace kyv

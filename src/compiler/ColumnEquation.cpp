// ColumnEquation.cpp - the equation fill of a Lookup table column.
#include "compiler/ColumnEquation.h"

#include <algorithm>

#include "compiler/CompileDriver.h"
#include "compiler/CompilerSupport.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/FixedText.h"
#include "solver/Evaluator.h"
#include "solver/TokenWalk.h"
#include "tables/data/AlterValues.h"
#include "tables/data/TableCellView.h"

namespace kyv {

// The variable that carries the equation's value; InUse kHiddenInUse
// keeps it out of every variable list.
static constexpr std::string_view kEnterEquationName = "EnterEquation@@1";
static constexpr std::int32_t kHiddenInUse = -9;
// Digits of a column number read after "#", and characters of a row
// expression.
static constexpr std::size_t kColumnDigits = 9;
static constexpr std::size_t kRowExpressionLength = 30;
static constexpr int kPlainErrorBox = 0;

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The row expression of "[...]" with "#R" as the row; `i` is left on "]".
static std::string RowExpression(const std::string& s, std::size_t& i) {
  // Enters with `i` on "[". Without a "]" the rest of the text is the row, and `i` at its end
  // stops the caller's loop.
  const std::size_t close = s.find(']', i + 1);
  const std::size_t end = close == std::string::npos ? s.size() : close;
  std::string row = s.substr(i + 1, std::min(end - i - 1, kRowExpressionLength));
  i = end;
  // Blanks go after the cut to length, so they count towards the limit.
  row.erase(std::remove(row.begin(), row.end(), ' '), row.end());
  for (std::size_t at = row.find("#R"); at != std::string::npos;
       at = row.find("#R", at + 1))
    row.replace(at, 2, 1, kRowPlaceholder);
  return row;
}

// With table T, #1+#2[#R-1] becomes Lookup('T',R,1)+Lookup('T',R-1,2), where R stands for the
// placeholder character that WithRow later replaces. The text is put in upper case first, so "#r"
// works too. After a false return `expression` may hold a partial result.
bool ExpandColumnReferences(std::string_view text,
                            const std::string& table_name,
                            std::int32_t columns, std::string& expression) {
  const std::string s = UpperAscii(text);
  const char sep = G().ArgSeparator;
  expression.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ') continue;
    if (c != '#') {
      expression += c;
      continue;
    }
    std::size_t j = i + 1;
    std::int64_t x = 0;
    std::size_t digits = 0;
    while (j < s.size() && IsDigit(s[j])) {
      // Further digits are passed over but not added, which keeps x below 1,000,000,000 whatever
      // the length: #12345678901 reads as 123456789.
      if (digits < kColumnDigits) x = x * 10 + (s[j] - '0');
      ++digits;
      ++j;
    }
    // Also catches a "#" with no digit behind it, such as #R outside brackets.
    if (digits == 0 || x < 1 || x > columns) {
      SetError(kErrColumnReference, std::to_string(columns));
      return false;
    }
    std::string row(1, kRowPlaceholder);
    // Left on the last digit, because the loop's ++i moves on to the character after the
    // reference.
    i = j - 1;
    if (j < s.size() && s[j] == '[') {
      i = j;
      row = RowExpression(s, i);
    }
    expression += "Lookup('" + table_name + "'" + sep + row + sep +
                  std::to_string(x) + ")";
  }
  return true;
}

namespace {
// The main program's variables beyond the count at creation go again, and
// the equations compile afresh before the next calculation.
class KeptVariableCount {
 public:
  KeptVariableCount() : count_(G().MainBlock->NVars) {}
  ~KeptVariableCount() {
    DropAddedVariables(count_);
    InvalidateCompile(StatusReason::TablesEdited);
  }
  KeptVariableCount(const KeptVariableCount&) = delete;
  KeptVariableCount& operator=(const KeptVariableCount&) = delete;

  static void DropAddedVariables(std::int32_t count) {
    BlockRec& main = *G().MainBlock;
    if (main.NVars <= count) return;
    main.NVars = count;
    main.Variable.resize(static_cast<std::size_t>(count));
    // The hash would otherwise still lead to the records just cut off.
    RebuildVarNameHash(main);
  }

 private:
  std::int32_t count_;
};
}  // namespace

// The number goes in as plain text: for row 5 a placeholder followed by -1 gives 5-1, which the
// translated statement then works out.
static std::string WithRow(const std::string& expression, std::int32_t row) {
  const std::string r = std::to_string(row);
  std::string out;
  out.reserve(expression.size() + 8);
  for (const char c : expression) {
    if (c == kRowPlaceholder)
      out += r;
    else
      out += c;
  }
  return out;
}

// The value carrier, found or added; false after an error.
static bool PrepareValueVariable() {
  BlockRec& main = *G().MainBlock;
  std::int32_t n = GetVarNo(*BlockBeingCompiled(), kEnterEquationName);
  if (n == 0) {
    AddVariable(*BlockBeingCompiled(), kEnterEquationName);
    if (HasError()) return false;
    // Takes the new variable to be the main block's last one, which requires that the block being
    // compiled is the main block.
    n = main.NVars;
  }
  VariableRec* v = VariableAt(main, n);
  if (!v) return false;
  v->InUse = kHiddenInUse;
  v->Value = 1.0L;
  v->Guess = 1.0L;
  return true;
}

// Error 321 for the first variable the equation reads that has no value.
static void CheckEquationValues(const EquationRec& eqn) {
  const BlockRec& main = *G().MainBlock;
  ForEachVariableOperand(eqn, [&main](std::int32_t n) {
    // The walk goes on after an error, so this keeps the first variable found in the message.
    if (HasError()) return;
    const VariableRec* v = VariableAt(main, n);
    // The carrier is an operand of the statement too, as its left side, and is not one the user
    // has to define.
    if (!v || v->InUse == kHiddenInUse) return;
    if (v->InUse != 0 && v->Value != kNoValue) return;
    SetError(kErrNotDefinedYet, "The value of variable " + v->Name);
  });
}

// The text is fetched before ClearError, which resets the number it is looked up by.
static void ShowPendingError() {
  const std::string text = GetMessageText(ErrorNumber());
  ClearError();
  (void)ShowMessageDlg(text, kPlainErrorBox, /*sound=*/true);
}

// Translates the row's statement and checks it; false after an error.
static bool TranslateRow(const std::string& statement) {
  BlockRec& main = *G().MainBlock;
  // Taken after PrepareValueVariable, so the carrier is within the count and outlives the row;
  // what the statement adds beyond it is an unknown name.
  const std::int32_t count = main.NVars;
  std::string text = statement;
  TranslateStandAloneStatement(text);
  if (!HasError() && main.NVars > count) {
    const VariableRec* added = VariableAt(main, main.NVars);
    SetError(kErrNotDefinedInEquation, added ? added->Name : std::string());
  }
  // Must follow the error above, which reads the name from a record that goes here. It also runs
  // after a failed translation, so that its leftovers do not count as known in a later row.
  KeptVariableCount::DropAddedVariables(count);
  if (HasError()) return false;
  const EquationRec* eqn = G().StandAloneEqn;
  if (!eqn) return false;
  CheckEquationValues(*eqn);
  return !HasError();
}

// The column references are expanded once; then every row gets its own statement, since the row
// number is part of the text. For table T and row 3, #1*2 is translated as
// EnterEquation@@1=Lookup('T',3,1)*2, its right side is evaluated and the value entered. False
// means that there is no main block, a bad column reference or a failed translation; an error in
// the evaluation also ends the fill but returns true.
bool EvaluateColumnEquation(TableCellView& form, TDataLink& link,
                            std::int32_t first, std::int32_t last,
                            const std::string& equation) {
  Globals& g = G();
  if (!g.MainBlock) return false;
  g.CurrentBlock = g.MainBlock;
  ClearError();
  std::string expression;
  const std::int32_t columns = g.TableNC[static_cast<std::size_t>(form.TN)];
  if (!ExpandColumnReferences(equation, form.TableName(), columns, expression)) {
    ShowPendingError();
    return false;
  }
  // Created after the expansion, so a bad reference leaves the compiled state alone. From here on
  // every return drops the carrier and invalidates the compile, even when `first` is above `last`.
  const KeptVariableCount kept;
  const std::string head = std::string(kEnterEquationName) + "=";
  for (std::int32_t r = first; r <= last; ++r) {
    const StandAloneScope scratch;
    g.CurrentBlock = g.MainBlock;
    if (!PrepareValueVariable() || !TranslateRow(head + WithRow(expression, r))) {
      ShowPendingError();
      return false;
    }
    Real right_side = 0.0L;
    {
      // The inner block ends this scope before a message is shown or the table is written.
      const PlainEvaluation plain;
      (void)EvaluateRoutineStatement(*g.StandAloneEqn, 0, right_side);
    }
    // Rows before `r` keep their new values, row `r` is not written and later rows are not tried.
    if (HasError()) {
      ShowPendingError();
      return true;
    }
    EnterColumnValue(form, link, r, right_side);
  }
  return true;
}

}  // namespace kyv

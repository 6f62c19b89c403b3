// IndexExpressions.cpp - compile-time evaluation of subscripts and loop
// limits.
#include "compiler/IndexExpressions.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/VariableNames.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "tables/data/TableCellView.h"
#include "tables/data/TableCells.h"
#include "units/NamedConstants.h"

namespace kyv {

// Works out, while equations are compiled, the whole number that a subscript or a loop limit
// stands for. Two evaluators do this: IndexEvaluation scans a subscript once from left to right
// without parentheses, and LimitEvaluation splits a limit recursively and accepts them. Both look
// names up as routine parameters or as variables of the block being compiled, and what an unknown
// value yields depends on the pass, the table run and the compile mode. Failures travel through
// the shared error state, not the return value, so an error pending on entry would be taken for
// one of the expression's own.
inline constexpr std::int32_t kSubscriptHelpContext = 4;
inline constexpr std::int32_t kIndexExpressionsStringHelpContext = 190;
inline constexpr std::int32_t kLoopLimitHelpContext = 102;
inline constexpr std::int32_t kRoutineLimitHelpContext = 122;
// A Parametric cell value usable as an index or limit lies below this.
inline constexpr Real kLargestCellIndex = 32766.0L;
// What an unknown index limit counts as for the table set-up dialogs.
inline constexpr std::int32_t kTableSetupLimit = 2;
// An expression can also come to this number by itself, so a caller must look at the error state
// to tell a failure from a result.
inline constexpr std::int32_t kIndexErrorResult = -999;
// Subscript used in a routine when the parameter's present value has no nearest whole number or
// rounds to less than 1.
inline constexpr std::int32_t kRoutineIndexDefault = 100;
// Whole numbers of up to this many digits fit an int32_t.
inline constexpr std::size_t kShortWholeDigits = 9;

// Nearest whole number, halves to even; nullopt for NaN or out of range.
static std::optional<std::int32_t> Nearest(Real v) { return RoundToInt32(v); }

// The nearest whole number of an index operand; error 14 when it has none
// (NaN, or beyond the 32-bit range as 1e30 is), which must not name
// element 0.
static Real WholeIndexOperand(Real v) {
  const auto n = Nearest(v);
  if (n) return *n;
  SetErrorWithHelp(kErrBadSubscript, kSubscriptHelpContext);
  return 0.0L;
}

// Finds a parameter of the routine being compiled by walking its linked list. The name is cut to
// kNameCapacity and upper-cased before it is compared with UCName, so letter case does not matter.
// Gives null when no routine is being compiled or no parameter matches; the record stays in the
// routine's list.
static ParRec* RoutinePar(std::string_view name) {
  const FuncProcRec* routine = RoutineBeingCompiled();
  if (!routine) return nullptr;
  const std::string key = UpperAscii(CutText(name, kNameCapacity));
  for (ParRec* p = routine->FirstParHndl; p; p = p->next)
    if (p->UCName == key) return p;
  return nullptr;
}

// Both evaluators call this for TABLERUN#, because the result then depends on the row being run.
// The equation is marked only if one is in hand; the global mark is set in either case.
static void NoteTableRunUse() {
  Globals& g = G();
  if (g.CurrentEqn) g.CurrentEqn->UsesTableRunNo = true;
  g.UsesTableRun = true;
}

static bool ParametricTableExists() {
  return HasTables(kParametricKind);
}

static bool IsParametricColumn(std::int32_t var_no) {
  const auto& vars = G().ParametricColumnVars;
  return std::find(vars.begin(), vars.end(), var_no) != vars.end();
}

// Reads the variable's value from the current row of the Parametric table. The result is nullopt
// when there is no such table, the variable has no column in it, or no matching cell is in range.
// The error number and message arguments are put back afterwards, so callers see their own error
// unchanged.
std::optional<Real> ParametricRunValue(std::int32_t var_no) {
  Globals& g = G();
  if (!HasTables(kParametricKind)) return std::nullopt;
  TableCellView parametric{kParametricKind};
  // A string column's complaint is no error of the equation.
  const std::int32_t kept_error = ErrorNumber(g);
  const auto kept_args = g.MessageArgs;
  std::optional<Real> found;
  const auto& vars = g.ParametricColumnVars;
  for (std::size_t c = 0; c < vars.size() && !found; ++c) {
    if (vars[c] != var_no) continue;
    std::string text;
    bool is_input = false;
    // The column list counts from 0 and table columns from 1, hence the added 1 in the call.
    const Real v = GetMyCell(parametric, parametric.MultipleTableID(),
                             TableRowNumber(),
                             static_cast<std::int32_t>(c) + 1, text, is_input,
                             CellMode::Number);
    // The test on the absolute value also refuses large negative numbers, and a NaN fails it too.
    // A refused cell does not end the search: a later column of the same variable may still supply
    // the value.
    if (std::fabs(v) < kLargestCellIndex) found = v;
  }
  SetErrorNumber(g, kept_error);
  g.MessageArgs = kept_args;
  return found;
}

// ------------------------------------------------------------ subscripts

namespace {

// One operand together with the operator that follows it, so the scan never has to step back.
struct IndexTerm {
  Real value = 0.0L;
  char op = '\0';  // "*", "/", "+", "-", or '\0' at the end
  // Set before the name is resolved, so that FirstTermError can still choose the help page for
  // string variables after the lookup has failed.
  bool string_name = false;
};

// Evaluates one subscript. The position only moves forward, so an object serves for a single Run,
// and it holds a view, so the text must outlive it.
class IndexEvaluation {
 public:
  explicit IndexEvaluation(std::string_view text) : text_(text) {}

  std::int32_t Run() {
    Globals& g = G();
    // Parentheses are refused here, before any operand is read; a grouped expression is accepted
    // only as a loop limit.
    if (text_.empty() || text_.find_first_of("()") != std::string_view::npos) {
      SetErrorWithHelp(kErrBadSubscript, kSubscriptHelpContext);
      return 0;
    }
    Real sign = 1.0L;
    // A leading sign belongs to the first operand alone: "-2+5" is -2 plus 5, which gives 3.
    if (text_[0] == '-' || text_[0] == kUnaryMinusMark) {
      sign = -1.0L;
      ++i_;
    }
    const IndexTerm first = EvalIndexTerm();
    // An error in the first operand ends the evaluation, and the rest of the text is not read.
    // FirstTermError may still supply a usable subscript; an error in a later operand gives 0 in
    // Combine.
    if (HasError(g)) return FirstTermError(first);
    return Combine(sign * first.value, first.op);
  }

 private:
  // "*" and "/" bind tighter than "+" and "-"; each level left to right.
  std::int32_t Combine(Real product, char op) {
    Globals& g = G();
    Real sum = 0.0L;
    char add = '+';
    while (op != '\0') {
      const IndexTerm t = EvalIndexTerm();
      if (HasError(g)) return 0;
      if (op == '*') {
        product *= t.value;
      } else if (op == '/') {
        if (t.value == 0.0L) {
          SetError(kErrDivisionByZero);
          return 0;
        }
        product /= t.value;
      } else {
        sum = add == '+' ? sum + product : sum - product;
        add = op;
        product = t.value;
      }
      op = t.op;
    }
    sum = add == '+' ? sum + product : sum - product;
    // Quotients stay fractional until this single rounding: "7/2" is 3.5 and gives 4, while
    // "7/2*2" gives exactly 7.
    const auto result = Nearest(sum);
    if (!result) {
      SetErrorWithHelp(kErrBadSubscript, kSubscriptHelpContext);
      return 0;
    }
    return *result;
  }

  // Decides what a failed first operand means. A stand-alone translation drops a bad subscript and
  // goes on with element 1. For a routine parameter the subscript is the rounded present value if
  // that is at least 1, otherwise kRoutineIndexDefault, and the error stays set for the caller.
  std::int32_t FirstTermError(const IndexTerm& first) {
    Globals& g = G();
    Compilation& comp = CompilationState();
    if (IsError(g, kErrBadSubscript) && comp.StandAloneTranslation) {
      ClearError(g);
      return 1;
    }
    if (IsError(g, kErrFreeText900)) return kIndexErrorResult;
    if (IsError(g, kErrSubscriptNotSet)) {
      const auto v = Nearest(first.value);
      return v && *v >= 1 ? *v : kRoutineIndexDefault;
    }
    // The two uncertainty errors keep their own number. What is left, such as an undefined name,
    // is reported as a bad subscript.
    if (!IsError(g, kErrUncertaintyAverage) &&
        !IsError(g, kErrUncertaintyIndex)) {
      SetErrorNumber(g, kErrBadSubscript);
      g.NextHelpContext = first.string_name ? kIndexExpressionsStringHelpContext
                                            : kSubscriptHelpContext;
    }
    return 0;
  }

  // End (exclusive) of a name starting at i_: a delimiter outside nested
  // brackets, or "..".
  std::size_t NameEnd() const {
    const char sep = G().ArgSeparator;
    int brackets = 0;
    std::size_t k = i_;
    for (; k < text_.size(); ++k) {
      const char c = text_[k];
      if (c == '[') ++brackets;
      if (c == ']' && brackets > 0) --brackets;
      if (c == '.' && k + 1 < text_.size() && text_[k + 1] == '.') break;
      // Inside brackets the argument separator is part of the name, so with a comma as separator
      // "X[1,2]" is read as one name.
      if (c == sep && brackets > 0) continue;
      if (IsIn(c, " \"()*+-/:=^\r") || c == sep || c == kUnaryMinusMark) break;
    }
    return k;
  }

  IndexTerm EvalIndexTerm() {
    IndexTerm t;
    // Reached with no text left when the expression ends in an operator, as "3+" does: the "+" is
    // consumed and no operand follows.
    if (i_ >= text_.size()) {
      SetErrorWithHelp(kErrBadSubscript, kSubscriptHelpContext);
      return t;
    }
    const char c = text_[i_];
    if (IsAsciiDigit(c) || c == '.') return Number();
    const std::size_t end = NameEnd();
    const std::string_view name = text_.substr(i_, end - i_);
    // Only an arithmetic operator or the end of the text may follow a name; a blank, a colon or
    // ".." makes the subscript invalid.
    if (end < text_.size() && !IsArithmeticChar(text_[end])) {
      SetErrorWithHelp(kErrBadSubscript, kSubscriptHelpContext);
      return t;
    }
    t.op = end < text_.size() ? text_[end] : '\0';
    // Steps over the operator as well. After the last operand this passes the end of the text,
    // which does no harm because the '\0' operator stops Combine.
    i_ = end + 1;
    t.string_name = IsStringVarName(name);
    t.value = ResolveName(name);
    return t;
  }

  IndexTerm Number() {
    IndexTerm t;
    std::size_t end = i_;
    while (end < text_.size() && !IsArithmeticChar(text_[end])) ++end;
    Real v = 0.0L;
    const std::string_view digits = text_.substr(i_, end - i_);
    // Most subscripts are short whole numbers (a loop's index written in):
    // read those directly, as the general reader would read them.
    const bool whole = !digits.empty() && digits.size() <= kShortWholeDigits &&
                       std::all_of(digits.begin(), digits.end(), IsAsciiDigit);
    std::optional<std::int32_t> rounded;
    if (whole) {
      std::int32_t n = 0;
      for (const char c : digits) n = n * 10 + (c - '0');
      rounded = n;
    } else if (StrToExtended(digits, v)) {
      rounded = Nearest(v);
    }
    if (!rounded) {
      SetErrorWithHelp(kErrBadSubscript, kSubscriptHelpContext);
      return t;
    }
    // Each literal is rounded before any arithmetic, so "2.5*2" is 2*2 and gives 4, not 5.
    t.value = *rounded;
    t.op = end < text_.size() ? text_[end] : '\0';
    i_ = end + 1;
    return t;
  }

  Real ResolveName(std::string_view name);
  Real BlockVariable(std::int32_t n, std::string_view name);
  Real UnsetVariable(std::int32_t n, std::string_view name);

  std::string_view text_;
  std::size_t i_ = 0;
};

// Turns a name into its value. Names ending in "#" are tried first, as TABLERUN# or a constant,
// and string variables are refused. Inside a routine only its parameters count; elsewhere the name
// is a variable of the block being compiled.
Real IndexEvaluation::ResolveName(std::string_view name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::string upper = UpperAscii(name);
  if (!upper.empty() && upper.back() == '#') {
    if (upper == "TABLERUN#") {
      NoteTableRunUse();
      return TableRowNumber();
    }
    std::string units;
    // A name that is no constant gives kNotSet, whose nearest is 0.
    return WholeIndexOperand(
        FindConstant(name, units, CompilationState().CompilePass == 1));
  }
  if (IsStringVarName(name)) {
    SetErrorWithHelp(kErrStringOperation, kIndexExpressionsStringHelpContext);
    return 0.0L;
  }
  if (comp.CurrentRoutine != 0) {
    const ParRec* par = RoutinePar(name);
    if (!par) {
      SetError(kErrNotDefined, name);
      return 0.0L;
    }
    // Known only when the routine runs: the value now is a placeholder,
    // which FirstTermError rounds.
    SetError(kErrSubscriptNotSet);
    return par->Value;
  }
  const std::int32_t n = GetVarNo(*BlockBeingCompiled(), name);
  if (HasError(g)) return 0.0L;
  if (n > 0) return BlockVariable(n, name);
  // This error stands unless the first pass has an equation in hand. In that case the variable is
  // added and a second pass requested, and the result is a placeholder computed from the new
  // variable's number, so different new names give different subscripts.
  SetError(kErrNotDefined, name);
  if (comp.CompilePass != 1 || !g.CurrentEqn) return 0.0L;
  ClearError(g);
  const std::int32_t added = FindOrAddVariable(name, g.CurrentEqn->SelBeg);
  g.NeedSecondPass = true;
  return -added + kNewVariablePlaceholderBase;
}

// Variable numbers start at 1, the vector at 0. A negative InUse means Value can be used in any
// pass, and a negative Extra lets HoldValue serve from the second pass on. Failing both, the first
// pass returns a placeholder and asks for another pass.
Real IndexEvaluation::BlockVariable(std::int32_t n, std::string_view name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const VariableRec& v = *BlockBeingCompiled()->Variable[n - 1];
  if (v.InUse < 0) {
    if (g.FormatInfo.SameCase)
      ApplyNameCase(name, v.Name, comp.StmtEnd, NameKind::Variable);
    return WholeIndexOperand(v.Value);
  }
  if (comp.CompilePass >= 2 && v.Extra < 0)
    return WholeIndexOperand(v.HoldValue);
  if (comp.CompilePass == 1) {
    g.NeedSecondPass = true;
    return kUnknownIndexPlaceholder;
  }
  return UnsetVariable(n, name);
}

// A variable without a value in the second pass.
Real IndexEvaluation::UnsetVariable(std::int32_t n, std::string_view name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // The error is set first, and the cases below then clear it, replace it or leave it standing.
  // Their order matters, since each return settles which error the caller sees.
  SetErrorWithHelp(kErrBadSubscript, kSubscriptHelpContext);
  // A column of the Parametric table gets its value only when a row is run, so a compile without
  // solving drops the error and marks its result as not reusable.
  if (CompilesOnly() && ParametricTableExists() && IsParametricColumn(n)) {
    MarkNotReusable();
    ClearError(g);
  }
  if (PropagatesUncertainty()) {
    const bool average =
        g.CurrentEqn &&
        UpperAscii(g.CurrentEqn->PEqn).find("AVERAGE(") != std::string::npos;
    if (average) {
      SetError(kErrUncertaintyAverage);
    } else {
      SetError(kErrUncertaintyIndex, name);
    }
    return -1.0L;
  }
  // During a table run the row's cell supplies the subscript; with no usable cell, -1 is returned.
  if (TableRowNumber() > 0) {
    const auto cell = ParametricRunValue(n);
    if (!cell) return -1.0L;
    ClearError(g);
    g.UsesTableRun = true;
    return WholeIndexOperand(*cell);
  }
  if (!CompilesOnly()) return -1.0L;
  g.ErrorText =
      MessageWithArgs(kMsgCannotDetermine, "Subscript", text_, "subscript");
  // Table set-up needs the variable to be recorded as in use, and receives a placeholder that
  // differs for each variable number.
  if (comp.TableSetupCompile) {
    ClearError(g);
    MarkVarInUse(*BlockBeingCompiled(), n, {});
    return -n + kTableSetupPlaceholderBase;
  }
  if (SeeksMinMax() && IsError(g, kErrBadSubscript))
    SetErrorNumber(g, kErrLoopLimit);
  return -1.0L;
}

}  // namespace

// Evaluates the characters from begin up to, but not including, end, counted from 0: for "X[3]"
// the range 2 to 3 gives 3. Both bounds are first brought inside the text. An empty or reversed
// range becomes empty text, which is a bad subscript.
std::int32_t EvalIndexExpression(std::string_view text, std::size_t begin,
                                 std::size_t end) {
  begin = std::min(begin, text.size());
  end = std::clamp(end, begin, text.size());
  IndexEvaluation evaluation(text.substr(begin, end - begin));
  return evaluation.Run();
}

// ------------------------------------------------------------ loop limits

namespace {

// Evaluates a loop limit by splitting its text at the operator that binds loosest and evaluating
// both sides. Since 0 is also an ordinary result, Failed must be asked after each nested Eval
// before its value is used.
class LimitEvaluation {
 public:
  explicit LimitEvaluation(std::string_view whole) : whole_(whole) {}

  std::int64_t Eval(std::string text);

 private:
  bool Failed() const { return HasError(); }
  std::int64_t Operand(std::string_view text);
  std::int64_t Variable(std::string_view name);
  std::int64_t UnknownVariable(std::int32_t n, const VariableRec& v);
  std::int64_t Checked(std::int64_t value);
  std::int64_t Whole(Real value);

  std::string_view whole_;  // the limit text, for messages
};

// Index of the last operator of `ops` at depth 0 that is binary (not the
// sign at the start or after another operator); npos when none.
static std::size_t LastBinaryOperator(std::string_view text,
                                      std::string_view ops) {
  int depth = 0;
  std::size_t found = std::string_view::npos;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (depth != 0 || !IsIn(c, ops) || k == 0) continue;
    if (IsIn(text[k - 1], "+-*/(") || text[k - 1] == kUnaryMinusMark) continue;
    // "1E-5" keeps its exponent sign.
    if ((c == '+' || c == '-') && (text[k - 1] == 'E' || text[k - 1] == 'e') &&
        k >= 2 && IsAsciiDigit(text[k - 2]))
      continue;
    found = k;
  }
  return found;
}

static bool WhollyParenthesised(std::string_view text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')')
    return false;
  int depth = 0;
  for (std::size_t k = 0; k + 1 < text.size(); ++k) {
    if (text[k] == '(') ++depth;
    // Depth reaching 0 before the final character means that the first parenthesis closes early,
    // as in "(a)+(b)", where removing the outer pair would break the expression.
    if (text[k] == ')' && --depth == 0) return false;
  }
  return true;
}

// Sums and products are formed in 64 bits, so a result beyond 32 bits can be noticed here:
// 50000*50000 is 2500000000, above 2147483647, and is reported instead of wrapping.
std::int64_t LimitEvaluation::Checked(std::int64_t value) {
  if (value < INT32_MIN || value > INT32_MAX) {
    SetError(kMsgCannotInterpret, whole_);
    return 0;
  }
  return value;
}

// The nearest whole number of an operand's value; error 2 when it has
// none, as for a sum that overflows.
std::int64_t LimitEvaluation::Whole(Real value) {
  const auto n = Nearest(value);
  if (n) return *n;
  SetError(kMsgCannotInterpret, whole_);
  return 0;
}

std::int64_t LimitEvaluation::Eval(std::string text) {
  const std::size_t open = text.find('[');
  if (open != std::string::npos) {
    const std::size_t close = text.find(']', open);
    if (close == std::string::npos) {
      SetError(kErrLoopLimit, "Loop limit", whole_);
      return 0;
    }
    // The subscript is worked out first and written back as a number: with i equal to 2, "N[i+1]"
    // becomes "N[3]", a name that the variable lookup can find.
    const std::int64_t index = Eval(text.substr(open + 1, close - open - 1));
    if (Failed()) return 0;
    text.replace(open + 1, close - open - 1, std::to_string(index));
  }
  while (WhollyParenthesised(text)) text = text.substr(1, text.size() - 2);
  // "+" and "-" are looked for first because the operator split at is the one applied last;
  // "2+3*4" is therefore cut at the "+", and the "*" is found when "3*4" is evaluated.
  std::size_t at = LastBinaryOperator(text, "+-");
  if (at == std::string::npos) at = LastBinaryOperator(text, "*/");
  if (at != std::string::npos) {
    const std::int64_t a = Eval(text.substr(0, at));
    if (Failed()) return 0;
    const std::int64_t b = Eval(text.substr(at + 1));
    if (Failed()) return 0;
    switch (text[at]) {
      case '+':
        return Checked(a + b);
      case '-':
        return Checked(a - b);
      case '*':
        return Checked(a * b);
      default:
        break;
    }
    // The test has to come before the division, because dividing integers by zero is undefined in
    // C++.
    if (b == 0) {
      SetError(CompilesOnly() ? kErrUserStop : kErrDivisionByZero);
      return 0;
    }
    // Limits use whole-number division at each step: "7/2" gives 3 here, whereas the same text as
    // a subscript gives 4.
    return a / b;  // truncates toward zero
  }
  // No binary operator is left at this point, so the sign covers everything after it: "-(2+3)"
  // evaluates the parenthesis to 5 and gives -5.
  if (!text.empty() && (text[0] == '-' || text[0] == kUnaryMinusMark)) {
    const std::int64_t v = Eval(text.substr(1));
    return Failed() ? 0 : -v;
  }
  if (!text.empty() && text[0] == '+') return Eval(text.substr(1));
  return Operand(text);
}

// Reads a limit part that has no operators left. The tests run from literal to string name to
// TABLERUN# to constant, and what matches none of them is looked up as a variable.
std::int64_t LimitEvaluation::Operand(std::string_view text) {
  Globals& g = G();
  if (!text.empty() && IsIn(text[0], g.DigitChars)) {
    std::int32_t v = 0;
    if (!ShortStrToInt(text, v)) {
      SetError(kMsgCannotInterpret, text);
      return 0;
    }
    return v;
  }
  if (text.empty()) {
    SetError(kMsgCannotInterpret, text);
    return 0;
  }
  if (text.back() == '$') {
    SetErrorWithHelp(kErrStringOperation, kIndexExpressionsStringHelpContext);
    return 0;
  }
  const std::string upper = UpperAscii(text);
  if (upper == "TABLERUN#") {
    NoteTableRunUse();
    return TableRowNumber();
  }
  if (upper.back() == '#') {
    std::string units;
    // kNoValue is the one result that sends the name on to the variable lookup; others are rounded
    // and returned.
    const Real v =
        FindConstant(text, units, CompilationState().CompilePass == 1);
    // A name that is no constant gives kNotSet, whose nearest is 0.
    if (v != kNoValue) return Whole(v);
  }
  return Variable(text);
}

// Looks the name up among the routine's parameters or the block's variables. Unlike a subscript, a
// limit cannot proceed with a parameter that is still kNotSet, and an error is set.
std::int64_t LimitEvaluation::Variable(std::string_view name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (comp.CurrentRoutine != 0) {
    const ParRec* par = RoutinePar(name);
    if (!par) {
      SetError(kErrLoopLimit, "Loop limit", whole_);
      return 0;
    }
    if (par->Value == kNotSet) {
      SetErrorWithHelp(kErrRoutineLoopLimit, kRoutineLimitHelpContext);
      return 0;
    }
    return Whole(par->Value);
  }
  const std::int32_t n = GetVarNo(*BlockBeingCompiled(), name);
  if (HasError(g)) return 0;
  const VariableRec* v =
      n > 0 ? BlockBeingCompiled()->Variable[n - 1].get() : nullptr;
  if (v && v->InUse < 0) {
    if (v->CommonVarNo > 0) g.NeedSecondPass = true;
    return Whole(v->Value);
  }
  // This comes before the test for a missing variable, so a name not yet known in the first pass
  // is no error. The limit counts as 1 until the second pass evaluates it again.
  if (comp.CompilePass == 1) {
    g.NeedSecondPass = true;
    return 1;
  }
  if (!v) {
    SetError(kErrLoopLimit, "Loop limit", "the variable");
    return 0;
  }
  if (v->Extra < 0) return Whole(v->HoldValue);
  return UnknownVariable(n, *v);
}

// A block variable whose value the second pass does not know.
std::int64_t LimitEvaluation::UnknownVariable(std::int32_t n,
                                              const VariableRec& v) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const BlockRec* block = BlockBeingCompiled();
  const bool in_block = block != g.MainBlock;
  const std::string where =
      in_block ? (block->isSubProgram ? "Subprogram " : "Module ") + block->Name
               : std::string();
  if (TableRowNumber() > 0) {
    if (in_block) {
      SetError(kErrLoopLimitInBlock, "Loop limit", v.Name, where);
      return 0;
    }
    if (const auto cell = ParametricRunValue(n)) {
      g.UsesTableRun = true;
      return Whole(*cell);
    }
    SetError(kErrLoopLimit, "Loop limit", v.Name);
    return 0;
  }
  if (comp.TableSetupCompile) return kTableSetupLimit;
  if (CompilesOnly() && !SeeksMinMax()) {
    SetError(kErrFreeText900);
  } else {
    SetError(kErrLoopLimit, "Loop limit", whole_);
  }
  g.ErrorText =
      in_block
          ? MessageWithArgs(kErrLoopLimitInBlock, "Loop limit", whole_, where)
          : MessageWithArgs(kMsgCannotDetermine, "Loop limit", whole_);
  return 0;
}

}  // namespace

// Gives kIndexErrorResult whenever an error is set. Otherwise the value is narrowed from the 64
// bits used during evaluation.
std::int32_t EvalIntExpression(std::string_view text) {
  LimitEvaluation evaluation(text);
  const std::int64_t v = evaluation.Eval(std::string(text));
  if (HasError()) return kIndexErrorResult;
  return static_cast<std::int32_t>(v);
}

// Gives a subscript's value only if it is really known. Errors are cleared before and after, so a
// failed attempt leaves no trace, but an error the caller still needs must be saved first.
std::optional<std::int32_t> ShownIndexValue(std::string_view text,
                                            std::size_t begin,
                                            std::size_t end) {
  ClearError();
  const std::int32_t value = EvalIndexExpression(text, begin, end);
  // A placeholder stands for a name without a value.
  if (!HasErrorOrWarning(ErrorState()) && value != kUnknownIndexPlaceholder &&
      value > kNewVariablePlaceholderBase)
    return value;
  ClearError();
  return std::nullopt;
}

// Evaluates a limit for the loop over loop_var. If the limit cannot be determined, the first
// message argument is replaced by the loop variable's name in capitals, so the message names the
// loop, and -1 is returned. Other errors stay set for the caller, with the value from
// EvalIntExpression.
std::int32_t EvalLoopLimit(std::string_view limit, std::string_view loop_var) {
  Globals& g = G();
  const std::int32_t v = EvalIntExpression(limit);
  if (IsError(g, kErrSubscriptNotSet)) ClearError(g);
  if (!IsError(g, kErrLoopLimit)) return v;
  g.MessageArgs[0] = CutText(UpperAscii(loop_var), kMessageArgCapacity);
  g.NextHelpContext = kLoopLimitHelpContext;
  return -1;
}

}  // namespace kyv

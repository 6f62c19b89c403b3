// MacroStatements.cpp - assignments, conditions, IF and GOTO of macros.
#include "macros/MacroStatements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/CompileDriver.h"
#include "core/document/Bookkeeping.h"
#include "core/document/IterationTrace.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/report/ErrorReporter.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "macros/MacroRun.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/Evaluator.h"
#include "solver/TokenWalk.h"

namespace kyv {

// InUse of a variable set in the Equations or Diagram window.
inline constexpr std::int32_t kEquationsInUse = -1;
// A value that stands for "one" in a stored assignment but is exactly
// 1.0000000000011 is the mark of a value never computed: it is stored as 0.
inline constexpr Real kMarkOfNoValue = 1.0000000000011L;

// Translates `text` as a statement of the main program; the translated
// record, null (error cleared) when it does not translate.
static EquationRec* Translate(std::string text, bool by_value) {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  const bool held_complex = main.doComplex;
  // Statements of macros are translated with complex numbers off. The flag belongs to the shared
  // main block, which must exist, so the old setting is put back whatever the outcome.
  main.doComplex = false;
  if (by_value) {
    TranslateStandAloneByValue(text);
  } else {
    TranslateStandAloneStatement(text);
  }
  main.doComplex = held_complex;
  // The translator leaves its record in the global CurrentEqn. Callers test HasError as well as
  // null before they use it.
  return g.CurrentEqn;
}

// The residual of `eqn` and the value right of its equal sign; false with
// the error set.
static bool Evaluate(EquationRec& eqn, Real& residual, Real& right_side) {
  ClearCallTrace();
  // Must stay a named object: a temporary would be destroyed before the evaluation on the next
  // line starts.
  const PlainEvaluation plain;
  residual = EvaluateRoutineStatement(eqn, 0, right_side);
  return !HasError();
}

// Every variable the right side reads has a value; else error 37.
static bool RightSideDefined(const EquationRec& eqn) {
  std::vector<std::int32_t> vars;
  ForEachVariableOperand(eqn, [&vars](std::int32_t n) { vars.push_back(n); });
  const BlockRec& main = *G().MainBlock;
  // Starts at 1 because the first operand of an assignment is the variable being set, which needs
  // no value yet. In X=X+1 the list is X, X, and the second one is checked.
  for (std::size_t i = 1; i < vars.size(); ++i) {
    const VariableRec* v = VariableAt(main, vars[i]);
    if (v == nullptr) continue;
    if (v->InUse == 0 || v->Value == kNotSet) {
      SetError(kErrParameterNotSet, v->Name);
      return false;
    }
  }
  return true;
}

// Shared by both forms of assignment: `text` is translated, `written` is what the log shows.
// Handled is true on return unless the statement could not be read as an assignment or CALL; later
// failures keep it true and leave the error set, so no other handler tries the statement.
static void AssignTranslated(const std::string& written, bool by_value,
                             std::string text, MacroStatementContext& context) {
  Globals& g = G();
  const StandAloneScope stand_alone;
  EquationRec* eqn = Translate(std::move(text), by_value);
  context.Handled = true;
  // An assignment's record starts with a variable token followed by the variable's number, hence
  // the two entries required before PolArray[1] is read further down.
  const bool assigns = eqn != nullptr && eqn->PolArray.size() >= 2 &&
                       eqn->PolArray[0] == kTokVariable;
  const bool calls = UpperAscii(TrimSpaces(written)).starts_with("CALL ");
  if (HasError() || eqn == nullptr || (!assigns && !calls)) {
    // Not an assignment the compiler reads: the next handlers may know it.
    context.Handled = false;
    ClearError();
    return;
  }
  if (!RightSideDefined(*eqn)) return;
  Real residual = 0.0L, right_side = 0.0L;
  if (!Evaluate(*eqn, residual, right_side)) return;
  // A CALL has no variable on its left to store into, so it is finished once evaluated and logged.
  if (!assigns) {
    LogMacroText(written, context);
    return;
  }
  // Compares by ratio, so a right side within 0.01 percent of kNoValue, or larger, is refused with
  // either sign.
  if (std::fabs(right_side / kNoValue) > 0.9999L) {
    SetError(kErrMacroAssignOnly);
    return;
  }
  const std::int32_t var_no = eqn->PolArray[1];
  VariableRec* v = VariableAt(*g.MainBlock, var_no);
  if (v == nullptr) return;
  // The equations' own value is refused before anything is stored.
  if (v->InUse == kEquationsInUse) {
    SetError(kErrTableSetsFixedVariable, v->Name);
    return;
  }
  // Logged only after the last refusal, so a rejected assignment does not appear in the log.
  LogMacroText(written, context);
  v->Value = right_side == kMarkOfNoValue ? 0.0L : right_side;
  v->HoldValue = v->Value;
  v->InUse = kExternalInputInUse;
  // RemoveVarRefNo receives only a number, which counts within the main program, so that block is
  // made current first. It stays current afterwards.
  g.CurrentBlock = g.MainBlock;
  RemoveVarRefNo(var_no);
  // Keeps each variable number once, however often the macro assigns it.
  std::vector<std::int32_t>& names = g.MacroVarList;
  if (std::find(names.begin(), names.end(), var_no) == names.end())
    names.push_back(var_no);
}

// The same text serves for translating and logging. When it cannot be read, Handled stays false
// and the error is cleared, so another handler may try.
void MacroAssign(std::string& statement, MacroStatementContext& context) {
  AssignTranslated(statement, false, statement, context);
}

void MacroAssignCommand(std::string& statement,
                        MacroStatementContext& context) {
  // Skips "ASSIGN " with its blank: "ASSIGN X=2" leaves "X=2". The statement must have at least 7
  // characters, or substr throws.
  std::string text = statement.substr(7);
  AssignTranslated(statement, true, std::move(text), context);
  // ASSIGN is its own statement: one the compiler cannot read fails here.
  if (!context.Handled) {
    context.Handled = true;
    SetError(kErrSyntax);
  }
}

// Positive means unclosed "(", negative means surplus ")". Zero says nothing about order, as ")("
// gives 0 too.
int ParenthesisBalance(std::string_view text) {
  int balance = 0;
  for (char c : text) {
    if (c == '(') ++balance;
    if (c == ')') --balance;
  }
  return balance;
}

std::string StringOperandToNumber(std::string_view operand) {
  std::string s(operand);
  const BlockRec* main = G().MainBlock;
  if (s.ends_with('$') && main != nullptr) {
    const VariableRec* v = VariableAt(*main, GetVarNo(*main, s));
    ClearError();
    // A variable without a value keeps its name, which then goes to the translator as it stands.
    if (v != nullptr && v->InUse < 0) {
      const std::optional<std::int32_t> n = RoundToInt32(v->Value);
      s = std::to_string(n.value_or(0));
    }
  }
  // A quoted text is entered in the string table and replaced by its number, so that it can stand
  // in an arithmetic comparison.
  if (s.ends_with('\'')) s = std::to_string(StoreStringValue(s));
  return s;
}

// The text a string operand stands for: a quoted text, or the text of a
// string variable of the main program that has a value; none otherwise.
static std::optional<std::string> StringOperandText(const std::string& s) {
  // The length test keeps a single quote from counting as both the opening and the closing one.
  if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'')
    return s.substr(1, s.size() - 2);
  const BlockRec* main = G().MainBlock;
  if (!s.ends_with('$') || main == nullptr) return std::nullopt;
  const VariableRec* v = VariableAt(*main, GetVarNo(*main, s));
  ClearError();
  if (v == nullptr || v->InUse >= 0) return std::nullopt;
  const std::optional<std::int32_t> n = RoundToInt32(v->Value);
  return StringTableText(n.value_or(0));
}

// Whether the "(" at the start of `text` and the ")" at its end belong to
// each other.
static bool EnclosedInParentheses(std::string_view text) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')')
    return false;
  int depth = 0;
  // Stops before the last character: depth 0 any earlier means the first "(" is already closed.
  // "(A)-(B)" fails at its third character, "(A-(B))" passes.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')') --depth;
    if (depth == 0) return false;
  }
  return true;
}

// Compares two texts directly, and everything else by the sign of left minus right. False is also
// the answer on failure, so callers look at HasError before they trust it.
bool EvaluateComparison(std::string_view text_in) {
  std::string_view text = TrimSpaces(text_in);
  if (EnclosedInParentheses(text)) text = text.substr(1, text.size() - 2);
  // The list order decides, not the position in the text. Longer operators precede their first
  // character: with "<" ahead of "<=", "A<=3" would be split into "A" and "=3".
  static constexpr std::string_view kOperators[] = {"<=", "<>", "<", ">=",
                                                    ">",  "="};
  std::string_view op;
  std::size_t at = std::string_view::npos;
  for (std::string_view candidate : kOperators) {
    at = text.find(candidate);
    if (at != std::string_view::npos) {
      op = candidate;
      break;
    }
  }
  if (op.empty()) {
    SetError(kErrSyntax);
    return false;
  }
  std::string left(TrimSpaces(text.substr(0, at)));
  std::string right(TrimSpaces(text.substr(at + op.size())));
  // Two texts compare without regard to case: the condition stands in
  // upper case, the texts it compares need not.
  const std::optional<std::string> left_text = StringOperandText(left);
  const std::optional<std::string> right_text = StringOperandText(right);
  if ((op == "=" || op == "<>") && left_text && right_text)
    return EqualsNoCase(*left_text, *right_text) == (op == "=");
  // Reached when at least one side is not a known text; string operands become table numbers so
  // that the translator can read them.
  if (op == "=" || op == "<>") {
    left = StringOperandToNumber(left);
    right = StringOperandToNumber(right);
  }
  const StandAloneScope stand_alone;
  // The parentheses keep the right side whole. For X<5-Y with X=4 and Y=2 the residual is
  // 4-(5-2)=1, so the answer is false; without them it would be 4-5-2=-3 and true.
  EquationRec* eqn = Translate(left + "-(" + right + ")=0", false);
  if (HasError() || eqn == nullptr) {
    std::int32_t error = ErrorNumber();
    ReportError(error, -1, -1, -1);
    return false;
  }
  Real r = 0.0L, right_side = 0.0L;
  if (!Evaluate(*eqn, r, right_side)) return false;
  if (op == "<") return r < 0;
  if (op == ">") return r > 0;
  if (op == "<=") return r <= 0;
  if (op == ">=") return r >= 0;
  // The test is exact, without a tolerance: any residual other than zero makes "=" false and "<>"
  // true.
  if (op == "=") return r == 0;
  return r != 0;
}

// Marks standing for " AND " and " OR " while a condition is split.
inline constexpr char kAndMark = '\x01';
inline constexpr char kOrMark = '\x02';

// Splits at one mark, evaluates both halves by recursion and joins them; a piece without marks is
// a single comparison.
static bool ConditionWithMarks(std::string_view text) {
  std::size_t chosen = std::string_view::npos;
  int smallest = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kAndMark && text[i] != kOrMark) continue;
    const int depth = std::abs(ParenthesisBalance(text.substr(0, i)));
    // The least nested mark wins, and among equals the last, so evaluation groups from the left
    // and AND has no precedence over OR. "A OR B AND C" is taken as (A OR B) AND C.
    if (chosen == std::string_view::npos || depth <= smallest) {
      chosen = i;
      smallest = depth;
    }
  }
  if (chosen == std::string_view::npos) {
    // Checked only on pieces without marks, after the splits above have removed the parentheses
    // that enclosed both halves.
    if (ParenthesisBalance(text) != 0) {
      SetError(kErrIfParentheses);
      return false;
    }
    return EvaluateComparison(text);
  }
  std::string left(TrimLeadingBlanks(text.substr(0, chosen)));
  std::string right(TrimSpaces(text.substr(chosen + 1)));
  // A pair around the whole condition is cut in two by the split: "(A AND B)" gives "(A" and "B)".
  // One parenthesis is dropped on each side to balance them again.
  if (ParenthesisBalance(left) > 0 && ParenthesisBalance(right) < 0) {
    if (left.starts_with('(')) left.erase(0, 1);
    if (right.ends_with(')')) right.pop_back();
  }
  const bool a = ConditionWithMarks(left);
  if (HasError()) return false;
  // The right half is evaluated even when the left one already decides the result, so an error
  // there still fails the condition.
  const bool b = ConditionWithMarks(right);
  if (HasError()) return false;
  return text[chosen] == kAndMark ? (a && b) : (a || b);
}

bool EvaluateCondition(std::string_view text) {
  std::string s(text);
  // The blanks are part of the pattern and vanish with the word, so each mark is one character and
  // chosen + 1 starts the right half. AND without a blank on both sides is not split.
  ReplaceAllAnsi(" AND ", std::string(1, kAndMark), s);
  ReplaceAllAnsi(" OR ", std::string(1, kOrMark), s);
  return ConditionWithMarks(s);
}

void MacroIf(std::string& statement, MacroStatementContext& context) {
  const std::string_view trimmed = TrimLeadingBlanks(statement);
  // Guarantees that upper[2] exists. Until Handled is set, returning leaves the statement to other
  // handlers.
  if (trimmed.size() < 3) return;
  const std::string upper = UpperAscii(trimmed);
  if (!upper.starts_with("IF") || (upper[2] != ' ' && upper[2] != '('))
    return;
  context.Handled = true;
  if (!MacroState().no_log_mark) LogMacroText(statement, context);
  // Condition and branches are both cut from the upper-case copy, so the chosen branch is passed
  // on in upper case.
  const std::string rest_of_if(TrimLeadingBlanks(std::string_view(upper).substr(2)));
  const std::size_t then = rest_of_if.find("THEN ");
  if (then == std::string::npos) {
    SetError(kErrNoThen);
    return;
  }
  const bool holds = EvaluateCondition(rest_of_if.substr(0, then));
  if (HasError()) return;
  const std::string rest = rest_of_if.substr(then + 5);
  // The first "ELSE " after THEN belongs to this IF, even when the THEN branch holds another IF.
  const std::size_t else_at = rest.find("ELSE ");
  std::string branch;
  if (holds) {
    // Without an ELSE, else_at is npos and substr takes the whole rest.
    branch = std::string(TrimSpaces(rest.substr(0, else_at)));
  } else if (else_at != std::string::npos) {
    branch = std::string(TrimSpaces(rest.substr(else_at + 5)));
  }
  std::vector<std::string>& pending = MacroState().pending;
  // The branch is not run here but left as the sole pending statement. For "IF X>3 THEN Y=1 ELSE
  // Y=2" with X=2 that is "Y=2"; a false condition without ELSE leaves an empty one.
  pending.clear();
  pending.push_back(std::move(branch));
}

void MacroGoto(std::string& statement, MacroStatementContext& context) {
  const std::string upper = UpperAscii(TrimLeadingBlanks(statement));
  if (!upper.starts_with("GOTO ") && !upper.starts_with("GO TO ")) return;
  context.Handled = true;
  // The first "TO" ends the keyword in both spellings, at position 4 in "GOTO 20" and 5 in "GO TO
  // 20".
  const std::string target(TrimSpaces(upper.substr(upper.find("TO") + 2)));
  const char decimal = G().DecimalSeparator;
  std::size_t n = 0;
  // The decimal separator is collected too, so "10.5" with a point as separator is not taken for
  // label 10: ReadWholeNumber refuses it and the error names it in full.
  while (n < target.size() &&
         ((target[n] >= '0' && target[n] <= '9') || target[n] == decimal))
    ++n;
  // "-1" stands for a target without digits; ReadWholeNumber accepts no sign, so it ends in the
  // error below.
  const std::string label = n == 0 ? "-1" : target.substr(0, n);
  std::int32_t number = 0;
  MacroRunState& state = MacroState();
  if (ReadWholeNumber(label, number)) {
    // Labels are compared as numbers, so "010" finds label 10, and the first of several equal
    // labels is taken. Only next_line changes here.
    for (const MacroLabel& l : state.labels) {
      if (l.number != number) continue;
      state.next_line = l.line;
      return;
    }
  }
  SetError(kErrLabelNotFound, label);
}

}  // namespace kyv

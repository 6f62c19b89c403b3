// ProceduralStatements.cpp - routine statements that run in order: labels,
// GOTO, ":=", one-line IF-THEN-ELSE, REPEAT-UNTIL, PRINT and BEEP.
#include "compiler/ProceduralStatements.h"

#include <memory>
#include <optional>
#include <string_view>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/RoutineHeads.h"
#include "compiler/VariableNames.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Tokens.h"
#include "core/text/TextRoutines.h"
#include "platform/CompilerQuirks.h"

namespace kyv {

namespace {

inline constexpr std::int32_t kRepeatHelp = 177;
inline constexpr std::int32_t kLabelHelp = 324;
inline constexpr std::int32_t kAssignHelp = 210;
inline constexpr std::int32_t kRoutineSyntaxHelp = 147;
inline constexpr std::int32_t kBooleanHelp = 176;
// Labels a GOTO may name: 1 to the return label.
inline constexpr std::int32_t kLastGotoLabel = 32766;
// Five digits are enough for 32766, so DigitsValue turns down a longer GOTO label by its length
// alone, leading zeros included.
inline constexpr std::size_t kMaxLabelDigits = 5;
// Stands for an "=" of a property input while the comparisons are coded.
inline constexpr char kHiddenEqual = '\x02';

std::string Upper(std::string_view text) {
  return UpperAscii(std::string(text));
}

std::string TrimmedCopy(std::string_view text) {
  return std::string(TrimSpaces(text));
}

// Gives no value for empty text, for more than `max_digits` characters or for any character that
// is no digit. The callers allow at most 9 digits, and 999999999 still fits the 32-bit sum.
std::optional<std::int32_t> DigitsValue(std::string_view text,
                                        std::size_t max_digits) {
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  std::int32_t n = 0;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// REPEAT becomes its label; UNTIL the jump back while its condition fails.
void TranslateRepeatUntil(std::string& text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (StartsWithUpper(text, "REPEAT")) {
    // RepeatCount only grows here, so each loop gets a number of its own, while the stack holds
    // the loops still open. With two nested loops numbered 1 and 2, the first UNTIL takes 2 and
    // the next one 1.
    comp.RepeatStack.push_back(++comp.RepeatCount);
    text = std::to_string(kRepeatLabelBase + comp.RepeatCount) + ":";
    // From here on LabelAccepted passes any label while this flag stays set.
    comp.GeneratedLabels = true;
    return;
  }
  if (!StartsWithUpper(text, "UNTIL")) return;
  if (comp.RepeatStack.empty()) {
    SetError(kErrUnbalancedRepeat);
    g.NextHelpContext = kRepeatHelp;
    return;
  }
  const std::int32_t n = comp.RepeatStack.back();
  comp.RepeatStack.pop_back();
  // The new text runs through the later steps of TranslateRoutineStatement and reaches TranslateIf
  // as a one-line IF. "UNTIL (x>3)" jumps back to its loop's label as long as x>3 is false. The
  // blank before THEN is one that ProceduralStatementsFindThen asks for.
  text = "IFNOT " + text.substr(5) + " THEN GOTO " +
         std::to_string(kRepeatLabelBase + n);
}

bool IsLeadingLabel(std::string_view text, std::size_t colon) {
  const std::string_view before = text.substr(0, colon);
  // At least one digit and otherwise only blanks must stand before the colon, so "10 : x" has a
  // label while the ":" of "x := 1" is left alone.
  return before.find_first_of("0123456789") != std::string_view::npos &&
         before.find_first_not_of("0123456789 ") == std::string_view::npos;
}

void TranslateIf(std::string& text, std::int32_t start, std::int32_t end,
                 std::int32_t line);

// "10: x := 1": the label is a statement of its own, so a pending IF test
// is linked to it.
void TranslateLeadingLabel(std::string& text, std::int32_t start,
                           std::int32_t end, std::int32_t line) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || !IsLeadingLabel(text, colon)) return;
  // The label keeps its colon, by which TranslateLabel knows it. If nothing follows, `text` ends
  // up empty and TranslateRoutineStatement stops after the label.
  std::string label = text.substr(0, colon + 1);
  text = std::string(TrimLeft(std::string_view(text).substr(colon + 1)));
  TranslateIf(label, start, end, line);
}

// PRINT 'file' x, y becomes a call of the list function PRINT.
void TranslatePrint(std::string& text) {
  Globals& g = G();
  const std::string upper = Upper(text);
  if (!StartsWithUpper(upper, "PRINT") || upper.size() < 6 ||
      (upper[5] != ' ' && upper[5] != '/'))
    return;
  std::string rest = text.substr(5);
  int append = 0;
  const std::size_t flag = Upper(rest).find("/A");
  if (flag != std::string::npos) {
    append = 1;
    rest.erase(flag, 2);
  }
  rest = TrimmedCopy(rest);
  bool quoted = false;
  std::size_t cut = std::string::npos;
  // A blank or separator inside quotes belongs to the file name; the first one outside them ends
  // it. Reaching the end while still in quotes means a missing quote, otherwise there are no
  // values to print.
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\'') quoted = !quoted;
    if (!quoted && (rest[i] == ' ' || rest[i] == g.ArgSeparator)) {
      cut = i;
      break;
    }
  }
  if (cut == std::string::npos) {
    SetError(quoted ? kErrMissingQuote : kErrSyntaxNameBlank);
    return;
  }
  std::string values = TrimmedCopy(rest.substr(cut));
  if (!values.empty() && values.front() == g.ArgSeparator)
    values = TrimmedCopy(values.substr(1));
  if (values.empty()) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  const std::string sep(1, g.ArgSeparator);
  // With a comma as separator, "PRINT /A 'out.txt' x, y" becomes "print@:=print(1,'out.txt',x,
  // y)"; without /A the first argument is 0. The ":=" lets the line pass TranslateAssignOp like
  // any assignment.
  text = "print@:=print(" + std::to_string(append) + sep + rest.substr(0, cut) +
         sep + values + ")";
}

void TranslateBeep(std::string& text) {
  if (!StartsWithUpper(text, "BEEP") || (text.size() > 4 && text[4] != ' '))
    return;
  std::string arg = TrimmedCopy(text.substr(4));
  KYV_GCC12_STRING_WARNINGS_OFF
  if (arg.empty()) arg = "0";
  KYV_GCC12_STRING_WARNINGS_ON
  text = "beep@:=beep(" + arg + ")";
}

// Position of "THEN " preceded by a blank or ")", npos when none.
std::size_t ProceduralStatementsFindThen(const std::string& upper,
                                         std::size_t from) {
  // The test of the character in front keeps a name such as "strengthen" from being cut at its
  // last four letters, while "(x>1)THEN " is still found.
  for (std::size_t p = upper.find("THEN ", from); p != std::string::npos;
       p = upper.find("THEN ", p + 1)) {
    if (p > 0 && (upper[p - 1] == ' ' || upper[p - 1] == ')')) return p;
  }
  return std::string::npos;
}

// "(" condition ")", testing a bare value for 1.
void WrapCondition(std::string& cond) {
  // "x>3" becomes "(x>3)" and "flag" becomes "(flag=1)". The outer pair gives InsertCondCall a "("
  // to find even when the condition was typed without parentheses.
  const bool compares = cond.find_first_of("=<>") != std::string::npos;
  cond = "(" + cond + (compares ? "" : "=1") + ")";
}

// Where a condition call's ")" goes: after the first ")" behind `p` that
// closes a "(" opened behind `p`, else at the end.
std::size_t CloseParenPosition(const std::string& text, std::size_t p) {
  int depth = 0;
  for (std::size_t i = p + 1; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] != ')' || depth == 0) continue;
    if (--depth == 0) return i + 1;
  }
  return text.size();
}

// Makes the operator at `p` the separator of a condition call with `code`
// around the group that holds it.
void InsertCondCall(std::string& text, std::size_t p, std::int32_t code) {
  Globals& g = G();
  const std::size_t close = text.find(')', p + 1);
  const std::string_view tail = std::string_view(text).substr(
      p + 1, close == std::string::npos ? std::string::npos : close - p - 1);
  // A "<" or ">" between this operator and the next ")" means a second comparison in the same
  // group, as in "1<x<5", which has no single call to stand for it.
  const std::size_t extra = tail.find_first_of("<>");
  if (extra != std::string_view::npos) {
    const std::string detail = MessageWithArgs(
        kErrIllegalCharacter, std::string(1, tail[extra]), text);
    SetError(kErrFreeText);
    g.ErrorText = GetMessageText(kErrIfSyntax) + "  " + detail;
    return;
  }
  text[p] = g.ArgSeparator;
  std::optional<std::size_t> open;
  int depth = 0;
  // Walks back over closed pairs to the "(" of the group that holds the operator. Unbalanced input
  // can leave none: "x)>(3", wrapped to "(x)>(3)", has its ">" outside both groups and ends in the
  // error below.
  for (std::size_t i = p; i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] != '(') continue;
    if (depth == 0) {
      open = i;
      break;
    }
    --depth;
  }
  if (!open) {
    SetError(kErrBooleanOperator);
    g.NextHelpContext = kBooleanHelp;
    return;
  }
  // A comparison adds an outer pair besides its call, a connective does not. Writing T for the
  // token and c for the code, "(x>3)" becomes "(T(c,x,3))". In "((x>1) AND (y>2))" the first step
  // gives "((T(c,x,1) AND (y>2)))": the added pair also encloses the right operand, and the AND
  // later turns it into the parentheses of its own call.
  const bool connective = code == kCondAnd || code == kCondOr;
  KYV_GCC12_STRING_WARNINGS_OFF
  if (!connective) text.insert(CloseParenPosition(text, p), ")");
  KYV_GCC12_STRING_WARNINGS_ON
  const char token = static_cast<char>(kTokCondition);
  std::size_t at = *open;
  if (at >= 2 && text[at - 1] == token) at -= 2;  // a call made already
  // The insertions run from the back to the front, code first and then the token and "(", so that
  // `at` still points to the right place for each of them.
  text.insert(at + 1, std::to_string(code) + std::string(1, g.ArgSeparator));
  text.insert(at, 1, token);
  if (!connective) text.insert(at, 1, '(');
}

// True for the "=" at `p` of a property input such as ",T=300" or
// ", T = 300": the condition still holds the blanks as typed.
bool IsPropertyInputEquals(const std::string& text, std::size_t p) {
  const std::size_t letter = text.find_last_not_of(' ', p - 1);
  if (p < 8 || letter == std::string::npos || letter == 0) return false;
  const std::size_t sep = text.find_last_not_of(' ', letter - 1);
  if (sep == std::string::npos || text[sep] != G().ArgSeparator) return false;
  return std::string_view("BDHPRSTUVWX").find(UpperAscii(text[letter])) !=
         std::string_view::npos;
}

struct CondOperator {
  std::string_view text;
  std::int32_t code;
  std::int32_t negated_code;
};

// The order matters: the two-character operators come first, because a search for "<" or "=" would
// also hit "<=". The negated code is the exact opposite, so IFNOT turns "<=" into ">".
inline constexpr CondOperator kComparisons[] = {
    {"<=", kCondLessEqual, kCondGreater}, {">=", kCondGreaterEqual, kCondLess},
    {"<>", kCondNotEqual, kCondEqual},    {"<", kCondLess, kCondGreaterEqual},
    {">", kCondGreater, kCondLessEqual},  {"=", kCondEqual, kCondNotEqual},
};

// One pass of CodeConditions; false when nothing was left to code.
bool CodeOneOperator(std::string& cond, bool negate) {
  for (const CondOperator& op : kComparisons) {
    const std::size_t p = cond.find(op.text);
    if (p == std::string::npos) continue;
    if (op.text == "=" && IsPropertyInputEquals(cond, p)) {
      // Hiding this "=" counts as a pass, so the next search goes on to the following one instead
      // of coding the input letter as a comparison. CodeConditions puts the sign back at the end.
      cond[p] = kHiddenEqual;
      return true;
    }
    // Blanks the second character; otherwise the "=" of "<=" would be coded again as a comparison,
    // and the ">" of "<>" would be taken by InsertCondCall for a second one.
    if (op.text.size() == 2) cond[p + 1] = ' ';
    InsertCondCall(cond, p, negate ? op.negated_code : op.code);
    return true;
  }
  const std::string upper = Upper(cond);
  // Connectives are looked for only when no comparison is left, and any AND is coded before an OR.
  const std::size_t and_at = upper.find(" AND ");
  const std::size_t or_at = upper.find(" OR ");
  const bool is_and = and_at != std::string::npos;
  if (!is_and && or_at == std::string::npos) return false;
  const std::size_t p = is_and ? and_at : or_at;
  cond.erase(p + 1, is_and ? 3 : 2);
  // Under IFNOT the comparisons are already negated one by one, so the connective must swap too:
  // not (a>1 AND b>2) is coded as a<=1 OR b<=2.
  const bool use_and = is_and != negate;
  InsertCondCall(cond, p, use_and ? kCondAnd : kCondOr);
  return true;
}

// A statement of the body that is no IF, or the pieces of one.
void TranslatePiece(std::string& text, std::int32_t start, std::int32_t end,
                    std::int32_t line, bool is_condition) {
  // Cleared first so that a null CurrentEqn afterwards means this piece made no equation;
  // TranslateIf tests for that rather than picking up the previous statement's equation.
  G().CurrentEqn = nullptr;
  TranslateEquation(text, start, end, is_condition, line);
}

void TranslateIf(std::string& text, std::int32_t start, std::int32_t end,
                 std::int32_t line) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (text.empty()) return;
  const std::string upper = Upper(text);
  // The keyword must be followed by a blank or "(", so a variable such as "ifactor" starts a plain
  // statement.
  const auto opens_at = [&](std::size_t n) {
    return upper.size() > n && (upper[n] == ' ' || upper[n] == '(');
  };
  std::size_t cond_start = 0;
  bool negate = false;
  if (upper.starts_with("IFNOT") && opens_at(5)) {
    cond_start = 5;
    negate = true;
  } else if (upper.starts_with("IF") && opens_at(2)) {
    cond_start = 2;
  } else {
    TranslatePiece(text, start, end, line, /*is_condition=*/false);
    if (!HasError(g) && g.CurrentEqn) LinkPendingTest(comp.PendingTest);
    return;
  }
  const std::size_t then = ProceduralStatementsFindThen(upper, cond_start);
  if (then == std::string::npos) {
    SetError(kErrNoThen);
    return;
  }
  // The previous IF still waits for the equation that follows it. It is held here and linked to
  // this condition's equation once that exists.
  TestInfoRec* held = comp.PendingTest;
  auto test = std::make_unique<TestInfoRec>();
  std::string cond = text.substr(cond_start, then - cond_start);
  cond = TrimmedCopy(cond);
  // A typed byte of 128 or more must not pass for the condition token.
  for (const char c : cond) {
    if (Byte(c) < 128) continue;
    SetError(kErrIllegalName, std::string(1, c));
    return;
  }
  WrapCondition(cond);
  CodeConditions(cond, negate);
  if (HasError(g)) return;
  comp.ConditionInHand = true;
  TranslatePiece(cond, start, end, line, /*is_condition=*/true);
  comp.ConditionInHand = false;
  if (HasError(g)) return;
  EquationRec* condition = g.CurrentEqn;
  if (!condition) {
    SetError(kErrIfSyntax);
    return;
  }
  comp.LastIfEqn = condition;
  // Must come before IfHasElse is set below: LinkPendingTest reads that flag for the held IF, and
  // the new IF's value would give it a wrong false branch.
  LinkPendingTest(held);
  // The condition's equation owns the record from here on. `pending` stays valid because moving
  // the unique_ptr does not move the record itself.
  condition->TestHndl = std::move(test);
  TestInfoRec* pending = condition->TestHndl.get();
  std::string then_part = text.substr(then + 5);
  std::string else_part;
  // Splits at the first " ELSE ", whose six characters are skipped. Both parts go to
  // TranslatePiece and not back to TranslateIf, so neither is split as another IF.
  const std::size_t else_at = Upper(then_part).find(" ELSE ");
  comp.IfHasElse = else_at != std::string::npos;
  if (comp.IfHasElse) {
    else_part = then_part.substr(else_at + 6);
    then_part.resize(else_at);
  }
  then_part = TrimmedCopy(then_part);
  TranslatePiece(then_part, start, end, line, /*is_condition=*/false);
  if (HasError(g)) return;
  pending->ThenEqnHndl = g.CurrentEqn;
  if (comp.IfHasElse) {
    else_part = TrimmedCopy(else_part);
    TranslatePiece(else_part, start, end, line, /*is_condition=*/false);
    if (HasError(g)) return;
    pending->ElseEqnHndl = g.CurrentEqn;
  }
  if (!pending->ThenEqnHndl) {
    SetError(kErrIfSyntax);
    return;
  }
  // The THEN statement gets no successor yet. LinkPendingTest later points it to the equation of
  // the next statement, which takes it past the ELSE statement.
  pending->ThenEqnHndl->NextEqn = nullptr;
  comp.PendingTest = pending;
}

// "GOTO n": the jump token and its label.
bool TranslateGoto(const std::string& text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (!StartsWithUpper(text, "GOTO ")) return false;
  std::string label = text.substr(5);
  std::erase(label, ' ');
  const auto value = DigitsValue(label, kMaxLabelDigits);
  // Text that is no number gets the error alone; a number outside 1 to 32766 also gets the label
  // help.
  if (!value || *value < 1 || *value > kLastGotoLabel) {
    SetError(kErrBadGoto);
    if (value) g.NextHelpContext = kLabelHelp;
    return true;
  }
  AppendToken(kTokGoto);
  AppendToken(*value);
  ApplyNameCase(text.substr(0, 4), "GOTO", comp.StmtStart, NameKind::Keyword);
  return true;
}

// ":=" assigns; a bare "=" is refused unless the preference allows it.
void TranslateAssignOp(std::string& text) {
  Globals& g = G();
  // Has to be noted before the replacement, after which ":=" and a bare "=" look the same.
  const bool assigns = text.find(":=") != std::string::npos;
  ReplaceAllAnsi(":=", "=", text);
  if (assigns || text.find('=') == std::string::npos) return;
  if (g.FormatInfo.AllowEqual || LoadsLibrary()) return;
  SetError(kErrUseAssignOp);
  g.NextHelpContext = kAssignHelp;
}

bool LabelAccepted(std::int32_t label) {
  const Compilation& comp = CompilationState();
  return comp.GeneratedLabels || label == kRoutineEndLabel ||
         (label >= 1 && label <= kLastUserLabel + comp.RepeatCount);
}

// A leading "n:" becomes the equation's label; the left side of an
// assignment must name a variable.
void TranslateLabel(std::string& text, bool is_condition) {
  Globals& g = G();
  const std::size_t colon = text.find(':');
  // In a statement that is no condition TranslateAssignOp has already turned ":=" into "=", so a
  // colon behind leading digits can only end a label.
  if (colon != std::string::npos && colon > 0 &&
      text.find_first_not_of("0123456789") == colon) {
    const auto label = DigitsValue(std::string_view(text).substr(0, colon), 9);
    if (!label || !LabelAccepted(*label)) {
      SetError(kErrBadLabel);
      g.NextHelpContext = kLabelHelp;
      return;
    }
    g.CurrentEqn->EqnLabel = *label;
    text.erase(0, colon + 1);
  }
  if (is_condition || text.empty()) return;
  // Without an "=" the whole text is checked as the left side.
  const std::string left = text.substr(0, text.find('='));
  CheckVariableName(left);
  const bool range = left.find("..") != std::string::npos &&
                     left.find(']') != std::string::npos;
  // Two complaints of the name check are dropped: a subscript that has no value yet, and a bad
  // subscript when the left side is a range such as "x[1..3]".
  if ((IsError(g, kErrBadSubscript) && range) ||
      IsError(g, kErrSubscriptNotSet))
    ClearError(g);
  // An error with free text keeps its own message; the other errors left are replaced below by the
  // general syntax error, unless the statement is one of the LOOKUP forms.
  if (!HasError(g) || IsError(g, kErrFreeText)) return;
  const std::string upper = Upper(text);
  if (upper.starts_with("LOOKUP(") || upper.starts_with("LOOKUP$") ||
      upper.find("LOOKUPCOLNAME$(") != std::string::npos) {
    ClearError(g);
    return;
  }
  SetError(kErrRoutineSyntax);
  g.NextHelpContext = kRoutineSyntaxHelp;
}

}  // namespace

void CodeConditions(std::string& cond, bool negate) {
  ReplaceAllAnsi("=<", "<=", cond);
  ReplaceAllAnsi("=>", ">=", cond);
  // Each pass uses up one operator or hides one "=", so the loop comes to an end.
  while (!HasError() && CodeOneOperator(cond, negate)) {
  }
  for (char& c : cond)
    if (c == kHiddenEqual) c = '=';
  // Added only after the loop, which would otherwise code this "=" as one more comparison.
  if (!HasError()) cond += "=0";
}

void LinkPendingTest(TestInfoRec*& test) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (!test) return;
  // IfHasElse belongs to the newest IF, so `test` has to be linked before another IF changes the
  // flag. With an ELSE, the false branch was set in TranslateIf and stays.
  if (!comp.IfHasElse) test->ElseEqnHndl = g.CurrentEqn;
  if (test->ThenEqnHndl) test->ThenEqnHndl->NextEqn = g.CurrentEqn;
  test = nullptr;
}

void TranslateRoutineStatement(std::string& text, std::int32_t stmt_start,
                               std::int32_t stmt_end, std::int32_t line_no) {
  Globals& g = G();
  // The order of the steps matters, as each one rewrites for those after it: REPEAT becomes a
  // label that TranslateLeadingLabel takes, UNTIL an IFNOT for TranslateIf, and PRINT and BEEP
  // become assignments.
  TranslateRepeatUntil(text);
  if (HasError(g)) return;
  TranslateLeadingLabel(text, stmt_start, stmt_end, line_no);
  if (HasError(g) || text.empty()) return;
  TranslatePrint(text);
  if (HasError(g)) return;
  TranslateBeep(text);
  TranslateIf(text, stmt_start, stmt_end, line_no);
}

bool PrepareRoutineEquation(std::string& text, bool is_condition) {
  if (Upper(text) == "RETURN") text = "GOTO " + std::to_string(kReturnLabel);
  // True for a refused GOTO as well; in both cases nothing is left to translate, and the caller
  // learns of the failure from the error state.
  if (TranslateGoto(text)) return false;
  // A condition is left out because the "=0" that CodeConditions appended is a comparison and
  // would be refused as a bare "=".
  if (!is_condition) TranslateAssignOp(text);
  if (HasError()) return false;
  TranslateLabel(text, is_condition);
  return !HasError() && !text.empty();
}

}  // namespace kyv

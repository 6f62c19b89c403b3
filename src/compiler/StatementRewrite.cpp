// StatementRewrite.cpp - statement text rewriting before translation.
#include "compiler/StatementRewrite.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>
#include <utility>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/WholeWord.h"
#include "core/text/TextRoutines.h"
#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"

namespace kyv {

inline constexpr std::int32_t kIfHelpContext = 150;
inline constexpr std::int32_t kStatementRewriteStringHelpContext = 190;
inline constexpr std::int32_t kStatementRewriteNameHelpContext = 2;

static bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Error 244 for an IF outside routines, else error 9.
static void BlankInNameError(std::string_view text) {
  if (StartsWithUpper(text, "IF")) {
    SetErrorWithHelp(kErrIfOutsideRoutine, kIfHelpContext);
    return;
  }
  SetErrorWithHelp(kErrSyntaxNameBlank, 0);
}

// Replaces every `pair` by `repl` as ReplaceAllAnsi does, where a
// replacement may form a new pair with the text before it ("+++" becomes
// "+"), but in one pass: ReplaceAllAnsi moves the rest of the text at each
// match, which a long statement with many matches pays quadratically.
static void ReplaceEveryPair(std::string_view pair, std::string_view repl,
                             std::string& text) {
  assert(pair.size() == 2 && repl.size() <= 2 &&
         repl.find(pair) == std::string_view::npos &&
         "a pair whose replacement is no longer than it and cannot hold it");
  if (!Contains(text, pair)) return;
  std::string out;
  out.reserve(text.size());
  // Characters still to be appended, the next one last. A match takes two
  // characters off `out` and adds at most two here, so it stays short.
  std::string pending;
  for (const char c : text) {
    pending.push_back(c);
    while (!pending.empty()) {
      out += pending.back();
      pending.pop_back();
      if (!out.ends_with(pair)) continue;
      out.resize(out.size() - pair.size());
      KYV_GCC12_STRING_WARNINGS_OFF
      pending.append(repl.rbegin(), repl.rend());
      KYV_GCC12_STRING_WARNINGS_ON
    }
  }
  text = std::move(out);
}

void MarkBlanksInBrackets(std::string& text) {
  bool quoted = false;
  int depth = 0;
  for (char& c : text) {
    if (c == '\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == '[') ++depth;
    if (c == ']' && depth > 0) --depth;
    if (c == ' ' && depth > 0) c = kBracketBlankMark;
  }
  const std::string pair(2, kBracketBlankMark);
  ReplaceEveryPair(pair, std::string(1, kBracketBlankMark), text);
}

void MarkBlanksInConvert(std::string& text) {
  static constexpr std::string_view kConvert = "CONVERT";
  const std::string upper = UpperAscii(text);
  for (std::size_t at = upper.find(kConvert); at != std::string::npos;
       at = upper.find(kConvert, at + 1)) {
    if (!IsWholeWordAt(kConvert, upper, at, G().DelimiterChars)) continue;
    const std::size_t open = upper.find_first_not_of(' ', at + kConvert.size());
    if (open == std::string::npos || upper[open] != '(') continue;
    const std::size_t close = MatchingParen(text, open);
    const std::size_t end = close == std::string::npos ? text.size() : close;
    // A unit name written with a blank stays one unit.
    for (std::size_t i = open + 1; i + 1 < end; ++i) {
      if (text[i] == ' ' && !IsDelimiter(text[i - 1]) &&
          !IsDelimiter(text[i + 1]))
        text[i] = kBracketBlankMark;
    }
  }
}

void RemoveStatementBlanks(std::string& text) {
  Compilation& comp = CompilationState();
  std::erase_if(text,
                [](char c) { return c == kEmptyLiteralMark || c == '\r'; });
  MarkBlanksInBrackets(text);
  MarkBlanksInConvert(text);
  const BlockRec* block = BlockBeingCompiled();
  const bool complex = block && block->doComplex;
  // The label reader of a routine's GOTO reads its own blanks.
  const bool routine_goto =
      comp.CurrentRoutine != 0 && StartsWithUpper(text, "GOTO");
  const auto ends_name_before = [&](char c) {
    return IsDelimiter(c) || (complex && c == '<');
  };
  // The kept characters are copied to `out` in one pass: erasing blank by
  // blank in place costs time quadratic in the statement's length. The
  // character before a blank is the last one kept, as it would be after
  // the earlier erasures.
  std::string out;
  out.reserve(text.size());
  bool quoted = false;
  bool protected_any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') quoted = !quoted;
    if (c != ' ') {
      out += c;
      continue;
    }
    const bool left_rule = out.empty() || ends_name_before(out.back());
    if (routine_goto && !left_rule) {
      out.append(text, i, std::string::npos);
      break;
    }
    const bool removable =
        left_rule || i + 1 == text.size() || IsDelimiter(text[i + 1]);
    if (!removable && !quoted) {
      text = out + text.substr(i);
      BlankInNameError(text);
      return;
    }
    if (quoted) {
      out += kQuotedBlankMark;
      protected_any = true;
      continue;
    }
    if (out.empty() && comp.StmtStart >= 0) ++comp.StmtStart;
  }
  text = std::move(out);
  if (!protected_any) return;
  for (char& c : text)
    if (c == kQuotedBlankMark) c = ' ';
}

void ProtectStringLiterals(std::string& text) {
  Compilation& comp = CompilationState();
  std::size_t open = text.find('\'');
  while (open != std::string::npos) {
    const std::size_t close = text.find('\'', open + 1);
    if (close == std::string::npos) {
      SetError(kErrUnmatchedQuotes, "in " + comp.LiteralList.front());
      return;
    }
    const std::size_t length = close - open - 1;
    if (length == 0) {
      comp.LiteralList.emplace_back(1, kEmptyLiteralMark);
      text.insert(close, 1, kEmptyLiteralMark);
      open = text.find('\'', close + 2);
      continue;
    }
    comp.LiteralList.push_back(text.substr(open + 1, length));
    text.replace(open + 1, length, length, '&');
    open = text.find('\'', close + 1);
  }
}

void RestoreStringLiterals(std::string& text) {
  const auto& literals = CompilationState().LiteralList;
  std::size_t next_literal = 1;
  std::size_t open = text.find('\'');
  while (open != std::string::npos && next_literal < literals.size()) {
    const std::size_t close = text.find('\'', open + 1);
    if (close == std::string::npos) break;
    const std::string& literal = literals[next_literal++];
    text.replace(open + 1, close - open - 1, literal);
    open = text.find('\'', open + literal.size() + 2);
  }
  std::erase(text, kEmptyLiteralMark);
}

// Start of the left operand of the "||" at `bar`: after the nearest "=",
// separator or unclosed "(" outside groups closed within it.
static std::size_t ConcatLeftStart(std::string_view text, std::size_t bar) {
  const char sep = G().ArgSeparator;
  int depth = 0;
  for (std::size_t k = bar; k-- > 0;) {
    const char c = text[k];
    if (c == ')' || c == ']') ++depth;
    if (c == '(' || c == '[') {
      if (depth == 0) return k + 1;
      --depth;
    }
    if (depth == 0 && (c == '=' || c == sep)) return k + 1;
  }
  return 0;
}

// End (exclusive) of the right operand that starts at `from`.
static std::size_t ConcatRightEnd(std::string_view text, std::size_t from) {
  const char sep = G().ArgSeparator;
  int depth = 0;
  for (std::size_t k = from; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') {
      if (depth == 0) return k;
      --depth;
    }
    if (depth == 0 && (c == '=' || c == sep || c == '|')) return k;
  }
  return text.size();
}

void RewriteConcatOperator(std::string& text) {
  const char sep = G().ArgSeparator;
  // Each pass replaces one "||", and neither operand holds another.
  for (std::size_t bar = text.find("||"); bar != std::string::npos;
       bar = text.find("||")) {
    const std::size_t begin = ConcatLeftStart(text, bar);
    const std::size_t end = ConcatRightEnd(text, bar + 2);
    std::string call = "CONCAT$(";
    call += text.substr(begin, bar - begin);
    call += sep;
    call += text.substr(bar + 2, end - bar - 2);
    call += ')';
    text.replace(begin, end - begin, call);
  }
}

void RewriteHideShow(std::string& text) {
  const std::string upper = UpperAscii(text);
  const bool bracketed = !text.empty() && text.back() == ']';
  const std::size_t hide = upper.find(".HIDE");
  if (hide != std::string::npos) {
    if (bracketed) {
      const std::size_t open = text.find('[');
      text = upper.substr(0, hide) + ".HIDE" + text.substr(open);
    }
    text += "=1";
    return;
  }
  const std::size_t show = upper.find(".SHOW");
  if (show == std::string::npos) return;
  if (bracketed) {
    const std::size_t open = text.find('[');
    text = upper.substr(0, show) + ".HIDE" + text.substr(open) + "=0";
    return;
  }
  text = upper.substr(0, show) + ".Hide=0";
}

void RewriteGroupUnits(std::string& text) {
  std::size_t from = 0;
  for (std::size_t at = text.find(")[", from); at != std::string::npos;
       at = text.find(")[", from)) {
    from = at + 2;
    int depth = 0;
    std::size_t open = std::string::npos;
    for (std::size_t k = at + 1; k-- > 0;) {
      if (text[k] == ')') ++depth;
      if (text[k] == '(' && --depth == 0) {
        open = k;
        break;
      }
    }
    if (open == std::string::npos) continue;
    bool has_letter = false;
    for (std::size_t k = open; k <= at; ++k)
      has_letter = has_letter || IsAsciiLetter(text[k]);
    const std::size_t close = text.find(']', at + 2);
    if (has_letter || close == std::string::npos) continue;
    KYV_GCC12_STRING_WARNINGS_OFF
    text.insert(close + 1, ")");
    text.insert(at + 1, "*1");
    text.insert(open, "(");
    KYV_GCC12_STRING_WARNINGS_ON
    from = close + 5;
  }
}

void RewritePolarNotation(std::string& text) {
  const char polar = G().PolarAngleChar;
  const char sep = G().ArgSeparator;
  for (std::size_t at = text.find(polar); at != std::string::npos;
       at = text.find(polar)) {
    std::size_t begin = at;
    while (begin > 0 && OperatorPosition(text[begin - 1]) == 0) --begin;
    std::size_t end = at + 1;
    int depth = 0;
    for (; end < text.size(); ++end) {
      const char c = text[end];
      if (c == '(') {
        ++depth;
        continue;
      }
      if (c == ')' && depth > 0) {
        --depth;
        continue;
      }
      if (depth == 0 && OperatorPosition(c) > 0) break;
    }
    const std::string call = "PolarToRect(" + text.substr(begin, at - begin) +
                             sep + text.substr(at + 1, end - at - 1) + ")";
    text.replace(begin, end - begin, call);
  }
}

void RewriteRealImagSuffix(std::string& text, char suffix) {
  const std::string_view function = suffix == 'R' ? "Real(" : "Imag(";
  std::size_t i = 1;
  while (i + 1 < text.size()) {
    const bool ends_name = text[i] == '_' && !IsDelimiter(text[i - 1]) &&
                           UpperAscii(text[i + 1]) == suffix &&
                           (i + 2 == text.size() || IsDelimiter(text[i + 2]));
    if (!ends_name) {
      ++i;
      continue;
    }
    std::size_t begin = i;
    while (begin > 0 && !IsDelimiter(text[begin - 1])) --begin;
    // A part alone on the left, (Z_I)=(...), stays a variable: the
    // equation then sets that part only.
    if (begin == 1 && text[0] == '(' && text.compare(i + 2, 2, ")=") == 0) {
      i += 2;
      continue;
    }
    const std::string call =
        std::string(function) + text.substr(begin, i - begin) + ")";
    text.replace(begin, i + 2 - begin, call);
    i = begin + call.size();
  }
}

namespace {

// Character pairs, two characters each in `pairs`; a statement is tested
// for all of them in one pass rather than one search per pair.
class PairSet {
 public:
  explicit constexpr PairSet(std::string_view pairs) : pairs_(pairs) {
    for (std::size_t k = 0; k < pairs.size(); k += 2)
      starts_[static_cast<unsigned char>(pairs[k])] = true;
  }

  bool FoundIn(std::string_view text) const {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (!starts_[static_cast<unsigned char>(text[i])]) continue;
      for (std::size_t k = 0; k < pairs_.size(); k += 2)
        if (pairs_[k] == text[i] && pairs_[k + 1] == text[i + 1]) return true;
    }
    return false;
  }

 private:
  std::string_view pairs_;
  std::array<bool, 256> starts_{};
};

}  // namespace

// Syntax errors visible as character pairs.
static void CheckOperatorPairs(std::string& text) {
  static constexpr PairSet kFirstPairs("=*^+=/()");
  // "-)" apart: a percentage or ppm argument may end in it.
  static constexpr PairSet kBadPairs("^),,,:*)(**+*-/)(/+))(");
  if (!text.empty() && IsIn(text.back(), "=+-(^*/")) {
    SetError(kErrSyntax);
    return;
  }
  if (kFirstPairs.FoundIn(text)) {
    SetError(kErrSyntax);
    return;
  }
  // "%,)" completes a percentage argument; any other ",)" is an error.
  for (std::size_t at = text.find(",)"); at != std::string::npos;
       at = text.find(",)", at + 2)) {
    if (at == 0 || text[at - 1] != '%') {
      SetError(kErrSyntax);
      return;
    }
    KYV_GCC12_STRING_WARNINGS_OFF
    text.insert(at + 1, "1");
    KYV_GCC12_STRING_WARNINGS_ON
  }
  if (kBadPairs.FoundIn(text)) {
    SetError(kErrSyntax);
    return;
  }
  if (Contains(text, "-)") && !Contains(text, "%,-)") &&
      !Contains(UpperAscii(text), "PPM,-)"))
    SetError(kErrSyntax);
}

static void ReplaceSignPairs(std::string& text) {
  Compilation& comp = CompilationState();
  ReplaceEveryPair("**", "^", text);
  if (Contains(text, "--")) {
    ReplaceEveryPair("--", "+", text);
    AddWarning(MessageWithArgs(kMsgDoubleMinus, comp.LiteralList.front()));
    MarkNotReusable();
  }
  ReplaceEveryPair("+-", "-", text);
  ReplaceEveryPair("-+", "-", text);
  ReplaceEveryPair("++", "+", text);
  ReplaceEveryPair("=-", std::string("=") + kUnaryMinusMark, text);
  ReplaceEveryPair("(-", std::string("(") + kUnaryMinusMark, text);
}

// Index of the equal sign at parenthesis depth 0, npos when none; errors
// 3 (stray ")" or an operator before "=") and 13 (a second "="). The
// bracket balance goes to `brackets`.
static std::size_t FindEqualSign(std::string_view text, int& depth,
                                 int& brackets) {
  std::size_t equal = std::string_view::npos;
  depth = 0;
  brackets = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') ++depth;
    if (c == '[') ++brackets;
    if (c == ']') --brackets;
    if (c == ')' && --depth < 0) {
      SetError(kErrSyntax);
      return equal;
    }
    if (c != '=' || depth != 0) continue;
    if (equal != std::string_view::npos) {
      SetError(kErrTwoEqualSigns);
      return equal;
    }
    if (i > 0 && IsIn(text[i - 1], "+-*/^")) {
      SetError(kErrSyntax);
      return equal;
    }
    equal = i;
  }
  return equal;
}

// Finds the equal sign, trying the hide/show forms when there is none.
static std::size_t LocateEqualSign(std::string& text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  int depth = 0;
  int brackets = 0;
  std::size_t equal = FindEqualSign(text, depth, brackets);
  if (HasError(g)) return equal;
  if (depth != 0) {
    SetError(kErrUnmatchedParens);
    return equal;
  }
  if (equal == std::string::npos) {
    RewriteHideShow(text);
    equal = FindEqualSign(text, depth, brackets);
    if (HasError(g)) return equal;
  }
  if (equal == std::string::npos) {
    if (comp.CurrentRoutine == 0 && StartsWithUpper(text, "IF")) {
      SetErrorWithHelp(kErrIfOutsideRoutine, kIfHelpContext);
    } else {
      SetError(kErrNoEqualSign);
    }
    return equal;
  }
  if (brackets != 0) SetError(kErrUnmatchedBrackets);
  return equal;
}

static bool IsUnarySignContext(char before) {
  const Globals& g = G();
  return IsIn(before, "(+-=*/^:") || before == g.ArgSeparator ||
         before == kUnaryMinusMark;
}

static void ClassifySigns(std::string& text) {
  Compilation& comp = CompilationState();
  // Copied in one pass: erasing each unary "+" in place would cost time
  // quadratic in the statement's length.
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const char before = out.empty() ? '+' : out.back();
    if ((c == '+' || c == '-') && IsUnarySignContext(before)) {
      if (c == '+') {
        --comp.TextOffsetCorrection;
        continue;
      }
      out += kUnaryMinusMark;
      continue;
    }
    out += c;
  }
  text = std::move(out);
}

// The first operand of the right side, up to its first delimiter.
static std::string_view FirstOperand(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && !IsDelimiter(text[end])) ++end;
  return text.substr(from, end - from);
}

static void CheckStringUse(std::string_view text, bool string_assignment) {
  const std::string upper = UpperAscii(text);
  const std::size_t rhs = text.find(")=(");
  const std::size_t rhs_start = rhs == std::string_view::npos ? 0 : rhs + 3;
  const std::string_view first = FirstOperand(text, rhs_start);
  const bool quoted_rhs = rhs_start < text.size() && text[rhs_start] == '\'';
  if (Contains(text, "$)=(")) {
    const bool string_rhs = quoted_rhs || first.find('$') != std::string::npos;
    if (!string_assignment && !string_rhs) {
      SetErrorWithHelp(kErrStringAssignment,
                       kStatementRewriteStringHelpContext);
      return;
    }
  } else {
    if (Contains(text, ")=('") && !Contains(upper, "$[") &&
        !Contains(upper, "LOOKUP")) {
      SetErrorWithHelp(kErrStringOperation, kStatementRewriteStringHelpContext);
      return;
    }
    const bool string_name = !first.empty() && first.back() == '$' &&
                             rhs_start + first.size() < text.size();
    const bool lhs_quoted = text.size() > 1 && text[1] == '\'';
    if (string_name && !lhs_quoted && !Contains(upper, "LOOKUP(")) {
      SetErrorWithHelp(kErrStringOperation, kStatementRewriteStringHelpContext);
      return;
    }
  }
  if (Contains(text, "')=") && !Contains(text, "$")) {
    SetErrorWithHelp(kErrStringOperation, kStatementRewriteStringHelpContext);
    return;
  }
  if (Contains(text, "$+") || Contains(text, "$^")) {
    SetErrorWithHelp(kErrStringOperation, kStatementRewriteStringHelpContext);
    return;
  }
  // "$" is also the currency unit inside units brackets.
  for (std::string_view pair : {"$*", "$/", "$-"}) {
    const std::size_t at = text.find(pair);
    if (at == std::string_view::npos) continue;
    if (text.substr(0, at).find('[') != std::string_view::npos) continue;
    if (Contains(upper, "CONVERT")) continue;
    SetErrorWithHelp(kErrStringOperation, kStatementRewriteStringHelpContext);
    return;
  }
}

// A byte of 128 or more outside brackets would be read as a mark or a
// function token: a typed "\xC0" would be a unary minus. Only the blank
// mark that the blank removal wrote into CONVERT's parentheses is let
// through, and the condition token of a coded IF condition.
static void CheckHighBytes(std::string_view text) {
  const bool condition = CompilationState().ConditionInHand;
  int brackets = 0;
  for (char c : text) {
    if (c == '[') ++brackets;
    if (c == ']' && brackets > 0) --brackets;
    if (Byte(c) < 128 || brackets > 0 || c == kBracketBlankMark) continue;
    if (condition && Byte(c) == kTokCondition) continue;
    SetErrorWithHelp(kErrIllegalName, kStatementRewriteNameHelpContext,
                     std::string(1, c));
    return;
  }
}

// Steps up to the (lhs)=(rhs) form.
static void RewriteToEquationForm(std::string& text) {
  Globals& g = G();
  if (text.find('$') != std::string::npos) RewriteConcatOperator(text);
  if (!text.empty() && text.front() == '-') text.front() = kUnaryMinusMark;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  CheckOperatorPairs(text);
  if (HasError(g)) return;
  ReplaceSignPairs(text);
  if (!text.empty() && text.back() == g.ListSeparator) text.pop_back();
  const std::size_t equal = LocateEqualSign(text);
  if (HasError(g)) return;
  KYV_GCC12_STRING_WARNINGS_OFF
  text = "(" + text.substr(0, equal) + ")=(" + text.substr(equal + 1) + ")" +
         kStatementEndMark;
  KYV_GCC12_STRING_WARNINGS_ON
}

void RewriteStatementText(std::string& text, bool string_assignment) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  ClearError(g);
  comp.LiteralList.clear();
  comp.LiteralList.push_back(text);
  ProtectStringLiterals(text);
  if (HasError(g)) return;
  CheckHighBytes(text);
  if (HasError(g)) return;
  RewriteToEquationForm(text);
  if (HasError(g)) return;
  ClassifySigns(text);
  CheckStringUse(text, string_assignment);
  if (HasError(g)) return;
  if (const BlockRec* block = BlockBeingCompiled(); block && block->doComplex) {
    RewritePolarNotation(text);
    RewriteRealImagSuffix(text, 'R');
    RewriteRealImagSuffix(text, 'I');
  }
  RewriteGroupUnits(text);
  RestoreStringLiterals(text);
}

}  // namespace kyv

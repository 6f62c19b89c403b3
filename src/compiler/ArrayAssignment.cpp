// ArrayAssignment.cpp - expansion of X[a..b] = [list] into equations.
#include "compiler/ArrayAssignment.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/IndexExpressions.h"
#include "compiler/PostfixTranslator.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"

namespace kyv {

inline constexpr std::uint8_t kFirstArrayAssignment = 1;
inline constexpr std::uint8_t kLaterArrayAssignment = 2;

namespace {

// Reads the values of "[v1,v2,...]" one by one.
class ValueList {
 public:
  ValueList(std::string_view text, std::size_t first)
      : text_(text), cursor_(first) {}

  // The next value, blanks on its left removed; empty once the list has
  // ended.
  std::string NextAssignedValue() {
    if (ended_) return {};
    const char sep = G().ArgSeparator;
    int depth = 0;
    std::size_t k = cursor_;
    for (; k < text_.size(); ++k) {
      const char c = text_[k];
      if (c == '[' || c == '(') ++depth;
      if ((c == ']' || c == ')') && depth-- == 0) {
        ended_ = true;
        break;
      }
      if (c == sep && depth == 0) break;
    }
    if (k >= text_.size()) ended_ = true;
    const std::string value = BlanksRemoved(text_.substr(cursor_, k - cursor_));
    cursor_ = k + 1;
    return value;
  }

 private:
  // Blanks of the list reach here as bracket marks; those inside a value's
  // own brackets (its units) stay.
  static std::string BlanksRemoved(std::string_view value) {
    std::string out;
    int depth = 0;
    for (char c : value) {
      if (c == '[') ++depth;
      if (c == ']') --depth;
      if (depth == 0 && (c == kBracketBlankMark || c == ' ')) continue;
      out += c;
    }
    return out;
  }

  std::string_view text_;
  std::size_t cursor_;
  bool ended_ = false;
};

}  // namespace

// The statement as the equations list shows it: X[1..3] = [4, 5, 6].
static std::string DisplayCopy(std::string_view text) {
  const char sep = G().ArgSeparator;
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(' || c == ')' || c == kStatementEndMark) continue;
    if (c == kBracketBlankMark) {
      // A typed blank: kept once inside units, dropped beside separators.
      const char after = i + 1 < text.size() ? text[i + 1] : ']';
      if (!out.empty() && out.back() != ' ' && after != sep && after != ']')
        out += ' ';
      continue;
    }
    if (c == '=') {
      out += " = ";
    } else if (c == sep) {
      out += sep;
      out += ' ';
    } else {
      out += c == kUnaryMinusMark ? '-' : c;
    }
  }
  const std::size_t first = out.find_first_not_of(' ');
  const std::size_t last = out.find_last_not_of(' ');
  return first == std::string::npos ? std::string()
                                    : out.substr(first, last - first + 1);
}

// Takes the statement's own record out of its chain and frees it; the
// record before it becomes CurrentEqn.
static void RemoveOwnEquation() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  EquationRec* own = g.CurrentEqn;
  EquationRec* before = g.EqnBeforeCurrent;
  BlockRec& block = *BlockBeingCompiled();
  if (block.LastEqnHndl == own) block.LastEqnHndl = before;
  if (before) before->NextEqn = nullptr;
  if (block.FirstEqnHndl == own) block.FirstEqnHndl = nullptr;
  if (FuncProcRec* routine = RoutineBeingCompiled();
      routine && routine->FirstEqnHndl == own)
    routine->FirstEqnHndl = nullptr;
  if (comp.CurrentRoutine == 0) --block.NEqns;
  g.CurrentEqn = before;
  g.EqnBeforeCurrent = nullptr;
  g.EquationStore.Dispose(own);
}

namespace {

// The parts of "(X[a..b])=([...])" the expansion needs.
struct ArrayRange {
  std::int32_t low = 0;
  std::int32_t high = 0;
  std::string prefix;      // "X[", before the index
  std::string tail;        // "]" or ",2]", after it
  std::string array_part;  // "X[1..3]", for messages
  std::size_t values = 0;  // first character of the value list
};

}  // namespace

// Reads the range and checks the list; false after an error.
static bool ReadArrayRange(const std::string& text, std::size_t index_start,
                           std::size_t first_point, ArrayRange& range) {
  Globals& g = G();
  const char sep = g.ArgSeparator;
  if (text.empty() || text.front() != '(') {
    SetError(kErrBadSubscript);
    return false;
  }
  range.low = EvalIndexExpression(text, index_start, first_point);
  if (HasError(g)) return false;
  const std::size_t upper_start = first_point + 2;
  std::size_t upper_end = upper_start;
  while (upper_end < text.size() && text[upper_end] != ']' &&
         text[upper_end] != sep)
    ++upper_end;
  if (upper_end >= text.size()) {
    SetError(kErrBadSubscript);
    return false;
  }
  range.high = EvalIndexExpression(text, upper_start, upper_end);
  if (IsError(g, kErrSubscriptNotSet)) ClearError(g);
  if (HasError(g)) return false;
  const std::size_t equal = text.find(")=(");
  if (equal == std::string::npos || equal + 3 >= text.size() ||
      text[equal + 3] != '[' || text[text.size() - 3] != ']') {
    SetError(kErrArrayBraces);
    return false;
  }
  const std::size_t name_close = text.find(']', upper_end);
  range.array_part = text.substr(1, text.find(']'));
  range.prefix = text.substr(1, index_start - 1);
  range.tail = text.substr(upper_end, name_close - upper_end + 1);
  range.values = equal + 4;
  return true;
}

// A value as it was typed: the rewriting wrote its unary minus signs as
// marks, which the text of a statement to translate must not hold.
static std::string WithPlainMinus(std::string value) {
  bool quoted = false;
  for (char& c : value) {
    if (c == '\'') quoted = !quoted;
    if (!quoted && c == kUnaryMinusMark) c = '-';
  }
  return value;
}

void ExpandArrayAssignment(std::string& text, std::size_t index_start,
                           std::size_t first_point) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  ArrayRange range;
  if (!ReadArrayRange(text, index_start, first_point, range)) return;
  const std::string display = DisplayCopy(text);
  const std::int32_t stmt_start = comp.StmtStart;
  const std::int32_t stmt_end = comp.StmtEnd;
  const std::int32_t line_no =
      g.CurrentEqn ? g.CurrentEqn->LineNo : comp.LineNo;
  RemoveOwnEquation();

  ValueList list(text, range.values);
  const std::int64_t count =
      std::max<std::int64_t>(std::int64_t{range.high} - range.low + 1, 0);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string value = list.NextAssignedValue();
    if (value.empty()) {
      SetError(kErrTooFewValues, std::to_string(count), range.array_part,
               std::to_string(i));
      return;
    }
    std::string statement = range.prefix + std::to_string(range.low + i) +
                            range.tail + "=" + WithPlainMinus(value);
    TranslateStatement(statement, stmt_start, stmt_end, line_no);
    if (HasError(g)) return;
    const bool first = i == 0 && !LoadsLibrary();
    g.CurrentEqn->isArrayAssignment =
        first ? kFirstArrayAssignment : kLaterArrayAssignment;
    if (first) g.CurrentEqn->ArrayAssignmentEqn = display;
  }
  if (!list.NextAssignedValue().empty())
    AddWarning(MessageWithArgs(kMsgExtraValues, std::to_string(count),
                               range.array_part));
  SetErrorNumber(g, kArrayAssignmentDone);
}

}  // namespace kyv

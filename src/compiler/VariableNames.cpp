// VariableNames.cpp - name check, subscripts, variable lookup and the
// letter case of names in the Equations text.
#include "compiler/VariableNames.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compiler/ArrayAssignment.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/IndexExpressions.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/VariableNameCheck.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/WholeWord.h"
#include "platform/FixedText.h"

namespace kyv {

inline constexpr std::int32_t kVariableNamesNameHelpContext = 2;
inline constexpr std::int32_t kVariableNamesSubscriptHelpContext = 4;
inline constexpr std::int32_t kProcedureHelpContext = 148;
// Characters that a subscript index may hold after its first character.
inline constexpr std::string_view kIndexNameChars = "!$%&\\_`~";

// Changes only the bytes A to Z, whatever the locale; other bytes pass through, so the length
// stays the same, which ApplyNameCase requires of a new form.
static std::string VariableNamesLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Besides a name that ends in "$", one whose first "$" comes right before "[" or the argument
// separator counts, so A$[2] is a string name and A$B is not.
bool IsStringVarName(std::string_view name) {
  if (name.empty()) return false;
  if (name.back() == '$') return true;
  const std::size_t dollar = name.find('$');
  if (dollar == std::string_view::npos || dollar + 1 >= name.size())
    return false;
  const char after = name[dollar + 1];
  return after == '[' || after == G().ArgSeparator;
}

// Works on an upper-case copy, so evaluating subscripts here never changes the caller's name. An
// empty name passes without an error; failures are reported through the error state alone.
void CheckVariableName(std::string_view name) {
  Globals& g = G();
  if (name.empty()) return;
  std::string upper = UpperAscii(name);
  // In ASCII "@" comes just before "A", so this range admits "@" and the letters as a first
  // character.
  if (upper[0] < '@' || upper[0] > 'Z') {
    SetErrorWithHelp(kErrIllegalName, kVariableNamesNameHelpContext,
                     upper.substr(0, 1));
    return;
  }
  std::size_t i = 0;
  for (; i < upper.size(); ++i) {
    const char c = upper[i];
    // A byte of 128 or more would collide with the compiler's marks.
    if (Byte(c) >= 128 || OperatorPosition(c) > 0 || c == '{' || c == '}' ||
        c == '"') {
      SetErrorWithHelp(kErrIllegalName, kVariableNamesNameHelpContext,
                       std::string(1, c));
      return;
    }
    if (c != '[') continue;
    bool has_name = false;
    // On success `i` is left on the closing bracket, so the loop goes on behind the group, and
    // operators inside the brackets never reach the test above.
    const std::int32_t result = NormalizeSubscripts(upper, i, has_name);
    if (result != 0) {
      SetErrorNumber(g, result);
      return;
    }
  }
  // `i` equals the length after the subscripts were evaluated: X[1+2] is measured as X[3], 4
  // characters instead of 6.
  if (i > kNameCapacity) SetError(kErrNameTooLong, "");
}

void RegisterVariableNameCheck() {
  // The check is stored in a hook that VariableNameCheck hands out by reference, so code holding
  // the hook can run it without including the compiler's headers.
  VariableNameCheck() = [](std::string_view name) { CheckVariableName(name); };
}

// Index of the "]" that closes the "[" at `open`, npos when none.
static std::size_t MatchingBracket(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    // Nested groups raise the depth, so for X[Y[1]] and the first "[" the result is the last "]",
    // not the inner one.
    if (text[i] == ']' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// Evaluates the index text [start, end) and, without an error, writes its
// value in its place; `end` follows the change.
static void ReplaceSubscriptText(std::string& text, std::size_t start,
                                 std::size_t& end) {
  const std::int32_t value = EvalIndexExpression(text, start, end);
  if (HasError()) return;
  const std::string digits = std::to_string(value);
  text.replace(start, end - start, digits);
  // Callers continue scanning from `end`, so it must follow the new length: in X[1+2] start is 2
  // and end 5, and the text becomes X[3] with end 3, again on the "]".
  end = start + digits.size();
}

namespace {

// One scan of a bracket group by NormalizeSubscripts.
class SubscriptScan {
 public:
  SubscriptScan(std::string& text, std::size_t& pos, bool& has_name)
      : text_(text), pos_(pos), has_name_(has_name) {}

  // Walks from behind the "[" until Close sets done_, and always hands the stopping place back in
  // pos_. The result is the current error number, so 0 also comes back when Accept stopped for an
  // array assignment that expanded without an error.
  std::int32_t Run() {
    Globals& g = G();
    start_ = pos_ + 1;
    for (std::size_t i = pos_ + 1; i < text_.size(); ++i) {
      if (!Accept(i)) {
        pos_ = i;
        return ErrorNumber(g);
      }
      if (done_) {
        pos_ = i;
        return ErrorNumber(g);
      }
    }
    pos_ = text_.size();
    // The text ran out before the group was closed.
    Fail(kVariableNamesSubscriptHelpContext);
    return ErrorNumber(g);
  }

 private:
  void Fail(std::int32_t help) { SetErrorWithHelp(kErrBadSubscript, help); }

  // Handles the character at `i` (which may move); false on an error or
  // when the statement was expanded as an array assignment.
  bool Accept(std::size_t& i) {
    const char c = text_[i];
    // start_ moves on behind each separator or range, so "first" means the first character of the
    // current index, not of the whole group.
    const bool first = i == start_;
    if (IsIn(c, kIndexNameChars)) {
      if (first) {
        Fail(0);
        return false;
      }
      // computed_ covers the current index and is reset for the next one; has_name_ stays set for
      // the whole group and goes back to the caller.
      computed_ = has_name_ = true;
      return true;
    }
    if (c == '#' || IsAsciiLetter(c)) {
      computed_ = has_name_ = true;
      return true;
    }
    if (IsArithmeticChar(c)) {
      computed_ = true;
      return true;
    }
    if (IsAsciiDigit(c)) return true;
    if (c == '[') {
      ++depth_;
      return true;
    }
    // Only a separator at the outermost level ends an index. One inside nested brackets belongs to
    // the inner subscript, and is evaluated together with the index around it.
    if (c == G().ArgSeparator && depth_ == 1) return Separator(i);
    if (c == ',' || c == ';') return true;
    if (c == '.') return Point(i);
    if (c == ']') return Close(i);
    // A leading unary minus does not set computed_, so it is no reason by itself to evaluate the
    // index.
    if (c == kUnaryMinusMark && first) return true;
    Fail(c == kUnaryMinusMark ? 0 : kVariableNamesSubscriptHelpContext);
    return false;
  }

  bool Separator(std::size_t& i) {
    // An operator with nothing behind it, as in X[1+,2], cannot be evaluated.
    if (IsArithmeticChar(text_[i - 1])) {
      Fail(kVariableNamesSubscriptHelpContext);
      return false;
    }
    // `i` moves with the shortened text. In X[1+1,J] it goes from 5 to 3 as the text becomes
    // X[2,J], and the next index starts at 4.
    if (computed_) ReplaceSubscriptText(text_, start_, i);
    if (HasError()) return false;
    computed_ = false;
    start_ = i + 1;
    return true;
  }

  bool Point(std::size_t& i) {
    Globals& g = G();
    Compilation& comp = CompilationState();
    const bool range = i + 1 < text_.size() && text_[i + 1] == '.';
    // While range arguments are allowed, both bounds stay in the text and each is evaluated by
    // itself: X[1+1..5] becomes X[2..5], with the scan on the second point and the upper bound
    // starting behind it.
    if (range && (comp.RangeArgsInCall || comp.RangeArgsInFunction)) {
      if (computed_) ReplaceSubscriptText(text_, start_, i);
      if (HasError(g)) return false;
      ++i;
      start_ = i + 1;
      computed_ = false;
      return true;
    }
    // Elsewhere a range stands for an array assignment, and its lower bound must need no
    // evaluation. The expansion takes over the text, so the scan stops even when it succeeds.
    if (range && !computed_) {
      ExpandArrayAssignment(text_, start_, i);
      return false;
    }
    // A decimal point is no subscript.
    Fail(kVariableNamesSubscriptHelpContext);
    return false;
  }

  bool Close(std::size_t& i) {
    if (IsArithmeticChar(text_[i - 1])) {
      SetError(kErrSyntax);
      return false;
    }
    // An inner "]" only lowers the depth; the index around it is evaluated as a whole when the
    // outermost bracket closes.
    if (--depth_ > 0) return true;
    if (computed_) ReplaceSubscriptText(text_, start_, i);
    done_ = true;
    return !HasError();
  }

  std::string& text_;
  std::size_t& pos_;
  bool& has_name_;
  std::size_t start_ = 0;  // first character of the current index
  int depth_ = 1;
  bool computed_ = false;  // the current index holds a name or operator
  bool done_ = false;
};

}  // namespace

// Expects `pos` on the "[" and leaves it on the matching "]" after a normal scan. `text` is edited
// in place, so positions behind the group that a caller has saved no longer hold.
std::int32_t NormalizeSubscripts(std::string& text, std::size_t& pos,
                                 bool& has_name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  has_name = false;
  // Blanks of this group arrive as marks; other groups keep theirs (units).
  std::size_t close = MatchingBracket(text, pos);
  const std::size_t end = close == std::string::npos ? text.size() : close;
  const auto first = text.begin() + static_cast<std::ptrdiff_t>(pos);
  const auto last = text.begin() + static_cast<std::ptrdiff_t>(end);
  text.erase(std::remove(first, last, kBracketBlankMark), last);
  if (comp.StandAloneTranslation) {
    // Removing the marks may have moved the bracket, so it is searched again. In this mode the
    // subscripts are only checked for a closing bracket and stay unevaluated, with has_name false.
    close = MatchingBracket(text, pos);
    if (close == std::string::npos) {
      SetError(kErrBadSubscript);
      return ErrorNumber(g);
    }
    pos = close;
    return ErrorNumber(g);
  }
  SubscriptScan scan(text, pos, has_name);
  return scan.Run();
}

std::int32_t FindOrAddVariable(std::string_view name_in,
                               std::int32_t position) {
  return FindOrAddVariable(*BlockBeingCompiled(), name_in, position);
}

// Returns the 1-based variable number, or 0 after an error. The name is cut first, so the lookup
// and a new entry use the same text.
std::int32_t FindOrAddVariable(BlockRec& block, std::string_view name_in,
                               std::int32_t position) {
  Globals& g = G();
  const std::string name = CutText(name_in, kNameCapacity);
  const std::int32_t n = GetVarNo(block, name);
  if (HasError(g)) return 0;
  if (n == 0) {
    AddVariable(block, name);
    if (HasError(g)) return 0;
    MarkVarInUse(block, block.NVars, name);
    // The new variable is the last one, so the raised count is its number. It has no earlier
    // spelling to follow, so ApplyNameCase is needed only for a variable that was found.
    return block.NVars;
  }
  MarkVarInUse(block, n, name);
  if (g.FormatInfo.SameCase)
    ApplyNameCase(name, block.Variable[n - 1]->Name, position,
                  NameKind::Variable);
  return n;
}

// Returns 0 without a routine or after an error, but 0 is also the number of the first entry in
// the chain, so the result alone does not show a failure.
std::int32_t FindOrAddLocalVariable(std::string_view name_in,
                                    std::int32_t position) {
  Compilation& comp = CompilationState();
  FuncProcRec* routine = RoutineBeingCompiled();
  if (!routine) return 0;
  const std::string name = CutText(name_in, kNameCapacity);
  const std::string upper = UpperAscii(name);
  ParRec* last = nullptr;
  std::int32_t count = 0;
  // Without a match the loop ends with `last` on the tail and `count` at the chain's length:
  // behind three entries the new local gets number 3.
  for (ParRec* p = routine->FirstParHndl; p; last = p, p = p->next, ++count) {
    if (p->UCName != upper) continue;
    if (p != routine->FirstParHndl) {
      ApplyNameCase(name, p->Name, position, NameKind::Variable);
      return p->ParVarNo;
    }
    // The head of the chain is treated as the routine's own name. With outputs, the routine is
    // reported as a procedure and its name cannot serve as a variable; without them it can.
    if (routine->NOuts > 0) {
      SetErrorWithHelp(kErrBlockVariableName, kProcedureHelpContext,
                       "Procedure " + routine->Name, routine->Name);
      return 0;
    }
    ApplyNameCase(name, p->Name, position, NameKind::Function);
    return p->ParVarNo;
  }
  ParRec* par = NewParRecHandle();
  if (!par) return 0;
  // A local's number is its 0-based place in the chain.
  NewParRec(*par, comp.CurrentRoutine, count, name);
  par->IsStringVar = par->IsStringVar || IsStringVarName(name);
  // Both the search above and any later append rely on a null link at the tail.
  par->next = nullptr;
  if (last) {
    last->next = par;
  } else {
    routine->FirstParHndl = par;
  }
  return par->ParVarNo;
}

// The reference form of a name by the display preferences; empty when
// nothing is to change.
static std::string ReferenceForm(std::string_view reference, NameKind kind) {
  const FormatInfoRec& info = G().FormatInfo;
  switch (kind) {
    case NameKind::Function:
    case NameKind::Keyword: {
      // Of these settings only 1 (lower case) and 2 (upper case) ask for a change; with any other
      // value the typed form stays.
      const std::uint8_t choice =
          kind == NameKind::Function ? info.BoldFunctions : info.BoldKeywords;
      if (choice == 1) return VariableNamesLowerAscii(reference);
      if (choice == 2) return UpperAscii(reference);
      return {};
    }
    case NameKind::Variable:
      return info.SameCase ? std::string(reference) : std::string();
    case NameKind::UserRoutine:
      return std::string(reference);
  }
  return {};
}

// Whole-word occurrences of `typed` in the statement in hand, outside
// quotes and comments; a variable is never one followed by "(".
static std::vector<std::size_t> TypedOccurrences(std::string_view typed,
                                                 NameKind kind) {
  const Globals& g = G();
  const Compilation& comp = CompilationState();
  const std::string& text = comp.EqnText;
  std::vector<std::size_t> found;
  const auto begin = static_cast<std::size_t>(comp.StmtStart);
  std::size_t end = text.find('\r', begin);
  // A statement end behind the start takes precedence over the line end. The limit below also
  // covers a text without a further line break, where find gives npos.
  if (comp.StmtEnd > comp.StmtStart)
    end = static_cast<std::size_t>(comp.StmtEnd);
  end = std::min(end, text.size());
  char closing = '\0';  // closes the quote or comment we are in
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (closing != '\0') {
      if (c == closing) closing = '\0';
      continue;
    }
    if (c == '\'') closing = '\'';
    if (c == '{') closing = '}';
    if (c == '"') closing = '"';
    // A "//" outside quotes and comments hides the rest of the range, so the scan ends there.
    if (c == '/' && i + 1 < end && text[i + 1] == '/') break;
    if (closing != '\0') continue;
    if (!IsWholeWordAt(typed, text, i, g.DelimiterChars)) continue;
    // Blanks before the parenthesis are skipped, so "sin (x)" counts as a call just like "sin(x)".
    const std::size_t after = text.find_first_not_of(' ', i + typed.size());
    const bool call = after < text.size() && text[after] == '(';
    if (kind == NameKind::Variable && call) continue;
    found.push_back(i);
  }
  return found;
}

// Rewrites one occurrence of a typed name in the statement in hand to its reference form. It sets
// no error: whenever a condition fails, the text simply stays as typed.
void ApplyNameCase(std::string_view typed, std::string_view reference,
                   std::int32_t position, NameKind kind) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Included files, libraries and Diagram inputs are no part of the text.
  if (LoadsLibrary() || comp.InIncludeFile || CompilesDiagramInput()) return;
  const std::string form = ReferenceForm(reference, kind);
  if (form.empty() || form == typed) return;
  // Only the letter case may change, so no position moves.
  if (form.size() != typed.size() || UpperAscii(form) != UpperAscii(typed))
    return;
  if (comp.StmtStart < 0 ||
      static_cast<std::size_t>(comp.StmtStart) >= comp.EqnText.size())
    return;
  const std::vector<std::size_t> found = TypedOccurrences(typed, kind);
  if (found.empty()) return;
  // The last occurrence at or before the name's place, else the first.
  std::size_t at = found.front();
  // With occurrences at 10, 25 and 40, position 30 picks 25, while position 5 or a negative one
  // keeps 10.
  for (std::size_t p : found)
    if (position >= 0 && p <= static_cast<std::size_t>(position)) at = p;
  comp.EqnText.replace(at, typed.size(), form);
  // The same replacement is recorded with its 0-based offset, length and new text. Because lengths
  // never change, earlier entries keep valid offsets.
  g.EditorEdits.push_back({static_cast<std::int32_t>(at),
                           static_cast<std::int32_t>(typed.size()), form});
}

}  // namespace kyv

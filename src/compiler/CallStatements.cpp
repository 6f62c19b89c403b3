// CallStatements.cpp - CALL statements of user procedures, CALL ERROR and
// CALL WARNING inside routines; subprograms and modules go on to
// BlockCalls.
#include "compiler/CallStatements.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/ArrayRanges.h"
#include "compiler/BlockCalls.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/ProceduralStatements.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DisplayCallRecords.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/TextRoutines.h"

namespace kyv {

namespace {

// Turns the text of one CALL into ordinary assignments and gives them to TranslateEquation.
// TranslateCall strips the blanks, then looks for the name among the user procedures, the external
// procedures, ERROR and WARNING, and last hands it to TranslateBlockCall. For procedures,
// CallArguments splits both sides of the colon and one assignment is made per output element. The
// steps share the global error state, which is tested between them, and G().CurrentEqn, which is
// set to null before a translation and read after it.
inline constexpr int kErrCallCounts = 84;
inline constexpr int kErrErrorCallOutside = 171;
inline constexpr std::int32_t kCallHelp = 148;
inline constexpr std::int32_t kErrorCallHelp = 168;

// The output record (1-based among the routine's outputs) that output
// element `k` of a call fills. An output array may pass fewer elements
// than its head declares; the outputs behind it keep their places.
std::int32_t OutputSlot(const FuncProcRec& r,
                        const std::vector<std::int32_t>& passed,
                        std::int32_t k) {
  // With 2 and 1 elements passed to outputs declared with 5 and 1, element 3 passes the first
  // output, which leaves passed_before 2 and declared_before 5, and gets slot 5 + 3 - 2 = 6.
  // Element 2 stays in slot 2.
  std::int32_t passed_before = 0;
  std::int32_t declared_before = 0;
  for (std::size_t m = 0; m < passed.size(); ++m) {
    if (k <= passed_before + passed[m]) break;
    passed_before += passed[m];
    const std::size_t at = static_cast<std::size_t>(r.NInArgs) + m;
    // ArgCount holds the inputs first, hence the offset NInArgs. Where no declared count is found,
    // or it is below the passed one, the passed count is used, so that the slots of later outputs
    // do not overlap these.
    const bool known = r.FuncRef && at < r.FuncRef->ArgCount.size() &&
                       r.FuncRef->ArgCount[at] >= passed[m];
    declared_before += known ? r.FuncRef->ArgCount[at] : passed[m];
  }
  return declared_before + k - passed_before;
}

// Either count is enough on each side. An input array declared with 10 elements accepts X[1..4],
// because one argument written matches NInArgs although 4 differs from NIns. With RequiredOuts 1
// and NOutArgs 3, a call with 2 output elements passes too.
bool CountsMatch(const FuncProcRec& r, std::int32_t in_elements,
                 std::int32_t in_written, std::int32_t out_elements,
                 std::int32_t out_written) {
  const bool inputs = in_elements == r.NIns || in_written == r.NInArgs;
  const bool outputs = out_elements == r.NOuts || out_written == r.NOutArgs ||
                       (r.RequiredOuts > 0 && out_elements >= r.RequiredOuts &&
                        out_elements <= r.NOutArgs);
  return inputs && outputs;
}

// Expects the name in upper case. Slots count from 1, which leaves 0 free for "not found", and an
// empty slot is passed over.
std::int32_t FindProcedure(const std::string& upper) {
  const Globals& g = G();
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (r && r->UCName == upper) return n;
  }
  return 0;
}

// The output equation's reference to the procedure learns the call's
// output count.
void NoteOutputCount(std::int32_t slot, std::int32_t outputs) {
  const EquationRec* eqn = G().CurrentEqn;
  if (!eqn) return;
  for (FunctionRefRec* ref = eqn->FirstFuncRefHndl; ref; ref = ref->next)
    if (ref->theFuncNo == slot) ref->NOuts = outputs;
}

// Finds the "(", the ":" between inputs and outputs and the last ")" of a
// CALL; false, with the error set, when the colon or ")" is missing.
static bool CallStatementsSplitCall(const std::string& call, std::size_t& open,
                                    std::size_t& colon, std::size_t& close) {
  colon = FindCallColon(call);
  if (colon == std::string::npos) {
    SetError(kErrNoColon);
    G().NextHelpContext = kCallHelp;
    return false;
  }
  // TranslateCall has refused a text without "(" before this runs, so `open` is not tested here.
  // The last ")" is taken because the argument lists may hold parentheses of their own.
  open = call.find('(');
  close = call.rfind(')');
  if (close == std::string::npos || close < colon) {
    SetError(kErrUnmatchedParens);
    return false;
  }
  return true;
}

// In the main program CALL P(A,B:X,Y) becomes X=P(A,B,1) and Y=P(A,B,2); inside a routine the sign
// is ":=". The inputs go into the statement as written, ranges included, since their split names
// serve only for the count, while an output range is spread over one statement per element.
void TranslateProcedureCall(std::int32_t slot, const std::string& name,
                            const std::string& call, std::int32_t start,
                            std::int32_t end, std::int32_t line) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const FuncProcRec& routine = *g.FuncProcTable[static_cast<std::size_t>(slot)];
  std::size_t open = 0, colon = 0, close = 0;
  if (!CallStatementsSplitCall(call, open, colon, close)) return;
  const std::string inputs = call.substr(open + 1, colon - open - 1);
  std::int32_t in_written = 0;
  std::int32_t out_written = 0;
  const auto in_names = CallArguments(inputs, in_written);
  if (HasError(g)) return;
  std::vector<std::int32_t> out_elements;
  const auto outputs = CallArguments(call.substr(colon + 1, close - colon - 1),
                                     out_written, &out_elements);
  if (HasError(g)) return;
  const auto in_count = static_cast<std::int32_t>(in_names.size());
  const auto out_count = static_cast<std::int32_t>(outputs.size());
  // Must come before the first translation, so that a call with wrong counts leaves no equations
  // for some of its outputs.
  if (!CountsMatch(routine, in_count, in_written, out_count, out_written)) {
    SetError(kErrCallCounts);
    g.NextHelpContext = kCallHelp;
    if (comp.CompilePass == 1) g.NeedSecondPass = true;
    return;
  }
  const std::string assign = comp.CurrentRoutine != 0 ? ":=" : "=";
  const std::string sep(1, g.ArgSeparator);
  for (std::int32_t j = 1; j <= out_count && !HasError(g); ++j) {
    std::string stmt = outputs[static_cast<std::size_t>(j - 1)] + assign +
                       name + "(" + inputs + (inputs.empty() ? "" : sep) +
                       std::to_string(OutputSlot(routine, out_elements, j)) +
                       ")";
    g.CurrentEqn = nullptr;
    comp.RangeArgsInCall = true;
    TranslateEquation(stmt, start, end, /*is_condition=*/false, line);
    // Cleared ahead of the error test, so that the early return does not leave the flag on for
    // later statements.
    comp.RangeArgsInCall = false;
    EquationRec* eqn = g.CurrentEqn;
    if (HasError(g) || !eqn) return;
    MarkNotReusable();
    eqn->OneUnknown = false;
    eqn->EType = RealImagType::realOnly;
    NoteOutputCount(slot, out_count);
    // One CALL can give several equations, but the pending test is linked once, while the first of
    // them is current.
    if (j == 1 && comp.CurrentRoutine != 0) LinkPendingTest(comp.PendingTest);
  }
}

// Expects the name in upper case. The pointer leads into the global list and is not owned by the
// caller, who writes the call's counts through it; null when there is no match.
ExternalProcedureRec* CallStatementsFindExternalProcedure(
    const std::string& upper) {
  for (ExternalProcedureRec& p : G().External.Procedures)
    if (p.UCName == upper) return &p;
  return nullptr;
}

// Whether a CALL's first input is the text argument: a quoted text or a
// string variable.
bool IsTextArgument(std::string_view arg) {
  // The test for an empty argument must stand first, as front() and back() need a character. A$ is
  // known by its last character, A$[2] by the "$[" inside it.
  return !arg.empty() && (arg.front() == '\'' || arg.back() == '$' ||
                          arg.find("$[") != std::string_view::npos);
}

// CALL of an external procedure: one equation per output j reads
// output = Name(text, inputs, n, m, number, j), the name read as token 254
// (ReadExternalProcedureCall), where the text argument
// is a blank when the call has none and n counts the numeric inputs.
void TranslateExternalProcedureCall(ExternalProcedureRec& proc,
                                    const std::string& call,
                                    std::int32_t start, std::int32_t end,
                                    std::int32_t line) {
  // With routine number 7 and a comma as separator, CALL E(A,B:X) becomes X=E(' ',A,B,2,1,7,1):
  // the blank text, the inputs, n = 2, m = 1, the routine number and the output number.
  Globals& g = G();
  Compilation& comp = CompilationState();
  std::size_t open = 0, colon = 0, close = 0;
  if (!CallStatementsSplitCall(call, open, colon, close)) return;
  std::int32_t written = 0;
  std::vector<std::int32_t> in_entries;
  std::vector<std::int32_t> out_entries;
  auto inputs = CallArguments(call.substr(open + 1, colon - open - 1), written,
                              nullptr, &in_entries);
  if (HasError(g)) return;
  const auto outputs = CallArguments(call.substr(colon + 1, close - colon - 1),
                                     written, nullptr, &out_entries);
  if (HasError(g)) return;
  // The text argument is shown apart from the numeric inputs.
  if (!inputs.empty() && IsTextArgument(inputs.front()) && !in_entries.empty())
    in_entries.erase(in_entries.begin());
  // Must follow the removal of the text entry above. With the blank already in front, any call
  // would seem to have a text argument and would lose the entry of its first numeric input.
  if (inputs.empty() || !IsTextArgument(inputs.front()))
    inputs.insert(inputs.begin(), "' '");
  // The text argument is in front by now in either case, so one is taken off to get the numeric
  // inputs.
  const auto n = static_cast<std::int32_t>(inputs.size()) - 1;
  const auto m = static_cast<std::int32_t>(outputs.size());
  // These counts live in the procedure's shared record, so the next CALL of the same procedure
  // overwrites them.
  proc.SyntaxInputCount = n;
  proc.SyntaxOutputCount = m;
  const std::string sep(1, g.ArgSeparator);
  std::string head = proc.Name + "(";
  for (const std::string& in : inputs) head += in + sep;
  head += std::to_string(n) + sep + std::to_string(m) + sep +
          std::to_string(proc.RoutineNumber) + sep;
  const std::string assign = comp.CurrentRoutine != 0 ? ":=" : "=";
  for (std::int32_t j = 1; j <= m && !HasError(g); ++j) {
    std::string stmt = outputs[static_cast<std::size_t>(j - 1)] + assign +
                       head + std::to_string(j) + ")";
    g.CurrentEqn = nullptr;
    comp.RangeArgsInCall = true;
    // Set for this one translation and cleared before the error test, so that no later statement
    // finds the name still there.
    comp.ExternalCallName = proc.UCName;
    TranslateEquation(stmt, start, end, /*is_condition=*/false, line);
    comp.ExternalCallName.clear();
    comp.RangeArgsInCall = false;
    EquationRec* eqn = g.CurrentEqn;
    if (HasError(g) || !eqn) return;
    // The record goes to the current equation, so this has to wait for the translation and is
    // repeated for every output.
    AppendDisplayCallRecord(proc.Name, kExternalCallFuncNo, in_entries,
                            out_entries);
    if (HasError(g)) return;
    MarkNotReusable();
    eqn->OneUnknown = false;
    eqn->CallsFunction = true;
    eqn->EType = RealImagType::realOnly;
    if (j == 1 && comp.CurrentRoutine != 0) LinkPendingTest(comp.PendingTest);
  }
}

}  // namespace

// In P('a:b',X[1..2]:Y) the colon in the quoted text is passed over and the one before Y is found.
// Parentheses are not tracked, so a colon inside them counts.
std::size_t FindCallColon(const std::string& text) {
  bool quoted = false;
  int brackets = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '[') ++brackets;
    if (c == ']') --brackets;
    if (c == ':' && brackets == 0) return i;
  }
  return std::string::npos;
}

// Marks each ".." of an array range; a quoted text keeps its dots.
static void MarkRangesOutsideQuotes(std::string& list) {
  // Pairs are taken from the left and become one mark: X[1..3] keeps a single character between 1
  // and 3, and three dots would leave a mark and a dot.
  std::string marked;
  marked.reserve(list.size());
  bool quoted = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == '\'') quoted = !quoted;
    if (!quoted && list[i] == '.' && i + 1 < list.size() &&
        list[i + 1] == '.') {
      marked += kRangeMark;
      ++i;
      continue;
    }
    marked += list[i];
  }
  list = std::move(marked);
}

// For A,X[1..3] NextArgument gives string number 0 for A, then that of the range, then -1 twice.
// This yields four names, `written` 2 and `elements` 1 and 3. `list` is a copy because it is used
// up, and `pending` carries range elements over to the next turns, so the loop runs until both are
// empty. The two optional vectors are appended to, not cleared.
std::vector<std::string> CallArguments(std::string list, std::int32_t& written,
                                       std::vector<std::int32_t>* elements,
                                       std::vector<std::int32_t>* entries) {
  std::vector<std::string> names;
  written = 0;
  if (list.empty()) return names;
  MarkRangesOutsideQuotes(list);
  ArgumentList pending;
  while ((!list.empty() || !pending.empty()) && !HasError()) {
    std::string name;
    std::int32_t string_no = 0;
    NextArgument(pending, name, kNameCapacity, string_no, list);
    // The names gathered so far are still returned, so a caller must test HasError before it uses
    // them or the counts.
    if (HasError()) break;
    if (string_no >= 0) ++written;
    // A new argument starts at 0 and the next line raises it to 1 in the same turn; the further
    // elements of a range, with -1, only raise the last count.
    if (elements && string_no >= 0) elements->push_back(0);
    if (elements && !elements->empty()) ++elements->back();
    if (entries) entries->push_back(string_no);
    names.push_back(name);
  }
  return names;
}

// The inputs' entries come first, so NIns tells a reader where those of the outputs begin.
void AppendDisplayCallRecord(const std::string& name, std::int32_t func_no,
                             const std::vector<std::int32_t>& in_entries,
                             const std::vector<std::int32_t>& out_entries) {
  std::unique_ptr<FunctionRefRec> ref;
  try {
    ref = NewFunctionRef(name, func_no, kFuncRefArgBytes);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return;
  }
  ref->NIns = static_cast<std::int32_t>(in_entries.size());
  ref->NOuts = static_cast<std::int32_t>(out_entries.size());
  for (const std::int32_t e : in_entries) AddFuncRefArgument(*ref, e);
  for (const std::int32_t e : out_entries) AddFuncRefArgument(*ref, e);
  // The record is still owned here, so a failure frees it and leaves the equation without a
  // half-filled one.
  if (HasError()) return;
  AppendFunctionRef(std::move(ref));
}

void TranslateCall(std::string& text, std::int32_t stmt_start,
                   std::int32_t stmt_end, std::int32_t line_no) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Blanks go, but not those of a quoted text (CALL ERROR's message).
  std::string call;
  bool quoted = false;
  // The first four characters are dropped unread. The caller must pass a text that starts with the
  // CALL word; substr throws std::out_of_range on a shorter one.
  for (const char c : std::string_view(text).substr(4)) {
    if (c == '\'') quoted = !quoted;
    if (c != ' ' || quoted) call += c;
  }
  const std::size_t open = call.find('(');
  const std::string name =
      open == std::string::npos ? call : call.substr(0, open);
  // Refuses a name without an argument list as well as a list without a name.
  if (open == std::string::npos || open == 0) {
    SetError(kErrFunctionNotYetKnown, name);
    return;
  }
  const std::string upper = UpperAscii(name);
  // Searched first, so a user procedure named ERROR or WARNING takes the call before the branch
  // for those words below.
  if (const std::int32_t slot = FindProcedure(upper); slot > 0) {
    TranslateProcedureCall(slot, name, call, stmt_start, stmt_end, line_no);
    return;
  }
  if (ExternalProcedureRec* proc = CallStatementsFindExternalProcedure(upper)) {
    TranslateExternalProcedureCall(*proc, call, stmt_start, stmt_end,
                                   line_no);
    return;
  }
  if (upper == "ERROR" || upper == "WARNING") {
    if (comp.CurrentRoutine == 0) {
      SetError(kErrErrorCallOutside);
      g.NextHelpContext = kErrorCallHelp;
      return;
    }
    // `call` still holds the name and its list, so CALL ERROR('x') becomes ERROR:=ERROR('x').
    std::string stmt = name + ":=" + call;
    g.CurrentEqn = nullptr;
    TranslateEquation(stmt, stmt_start, stmt_end, /*is_condition=*/false,
                      line_no);
    if (HasError(g) || !g.CurrentEqn) return;
    g.CurrentEqn->EType = RealImagType::realOnly;
    LinkPendingTest(comp.PendingTest);
    return;
  }
  // An error set by TranslateBlockCall must stand; without the second test it would be replaced by
  // the one for an unknown name.
  if (TranslateBlockCall(name, call, stmt_start, stmt_end, line_no) ||
      HasError(g))
    return;
  SetError(kErrFunctionNotYetKnown, name);
  g.NextHelpContext = kCallHelp;
}

}  // namespace kyv

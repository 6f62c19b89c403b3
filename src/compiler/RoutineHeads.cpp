// RoutineHeads.cpp - FUNCTION and PROCEDURE heads, their records and
// parameter chains, and the END that closes a body and resolves its GOTOs.
#include "compiler/RoutineHeads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <unordered_set>
#include <vector>

#include "compiler/ArrayRanges.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/StatementRewrite.h"
#include "compiler/VariableNames.h"
#include "core/catalog/FunctionTable.h"
#include "core/catalog/PropertyFunctionTable.h"
#include "core/document/Disposal.h"
#include "core/document/ParIndex.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Tokens.h"
#include "core/text/TextRoutines.h"
#include "platform/CompilerQuirks.h"
#include "units/NamedConstants.h"

namespace kyv {

namespace {

// Argument area of a routine's own call record, in bytes.
inline constexpr std::int32_t kHeadArgBytes = 2000;
// Upper bound of a range whose bound is no integer literal or constant.
inline constexpr std::int32_t kOpenRangeUpperBound = 100;

// Heads use this to refuse nesting: no routine may start inside another routine or inside a
// module. EndStatement sets CurrentRoutine back to 0, which allows the next head.
bool RoutineHeadsBodyOpen() {
  const Compilation& comp = CompilationState();
  return comp.CurrentRoutine > 0 || comp.CurrentModuleTag > 0;
}

std::string RoutineHeadsTrimmedCopy(std::string_view text) {
  return std::string(TrimSpaces(text));
}

// The whole number `text` holds, or nullopt.
std::optional<std::int32_t> IntegerLiteral(std::string_view text) {
  // Nine digits are the limit because 999999999 still fits in 32 bits, so the sum below cannot
  // overflow. Signs and blanks are refused too, which makes "-1" no literal.
  if (text.empty() || text.size() > 9) return std::nullopt;
  std::int32_t n = 0;
  for (const char c : text) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Upper bound of a procedure output's range, by the rules of open ranges.
std::int32_t RangeUpperBound(std::string_view text) {
  if (text.empty()) return kOpenRangeUpperBound;
  if (text.back() == '#') {
    std::string units;
    const std::string name(text);
    // Only a name the constant table knows gets past this test. An unknown one falls through and
    // ends as the open upper bound, like a bound that is a plain variable name.
    if (ConstantNumber(UpperAscii(name)) >= 0)
      return static_cast<std::int32_t>(std::lround(
          FindConstant(name, units, CompilationState().CompilePass == 1)));
  }
  if (IsAsciiDigit(text.front()))
    return IntegerLiteral(text).value_or(kOpenRangeUpperBound);
  return kOpenRangeUpperBound;
}

// Elements of the subscript `inside` (the text between "[" and "]"):
// the product over its dimensions of the range lengths.
std::int32_t CountRangeElements(std::string_view inside) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  std::int32_t count = 1;
  std::size_t start = 0;
  // Each turn takes one dimension, and the last sets `start` past the end, which stops the loop.
  // "1..3,1..2" gives 3 * 2 = 6; a dimension without ".." leaves the product as it is.
  while (start <= inside.size()) {
    std::size_t end = inside.find(g.ArgSeparator, start);
    if (end == std::string_view::npos) end = inside.size();
    const std::string_view dim = inside.substr(start, end - start);
    const std::size_t mark = dim.find("..");
    if (mark != std::string_view::npos) {
      // The lower bound must be a plain integer literal, unlike the upper one, which has a
      // fallback. Otherwise an error is set and the count is 0; its number depends on the pass.
      const auto lower = IntegerLiteral(dim.substr(0, mark));
      if (!lower) {
        SetErrorNumber(
            g, comp.CompilePass == 2 ? kErrInternalCompile : kErrUserStop);
        return 0;
      }
      const std::int32_t upper = RangeUpperBound(dim.substr(mark + 2));
      // A range that runs backwards, such as 5..3, gives -1 and is raised to 0 elements.
      count *= std::max(0, upper - *lower + 1);
    }
    start = end + 1;
  }
  return count;
}

// Counts the outputs of a procedure head: `outputs` elements, `written`
// arguments as written.
void CountProcedureOutputs(std::string_view part, std::int32_t& outputs,
                           std::int32_t& written) {
  const char sep = G().ArgSeparator;
  int depth = 0;
  std::size_t open = 0;
  for (std::size_t i = 0; i < part.size() && !HasError(); ++i) {
    const char c = part[i];
    // Only separators outside brackets part two arguments; those inside part the dimensions of one
    // subscript. The last output has no separator after it, so the caller adds one to both counts.
    if (c == sep && depth == 0) {
      ++outputs;
      ++written;
    } else if (c == '[') {
      if (depth++ == 0) open = i;
    } else if (c == ']' && depth > 0 && --depth == 0) {
      const std::string_view inside = part.substr(open + 1, i - open - 1);
      // The argument itself is counted once by its separator or by the caller, hence the -1. For
      // "X[1..3],Y)" the range adds 2, the separator 1 and the caller 1: 4 outputs from 2 written
      // arguments.
      if (inside.find("..") != std::string_view::npos)
        outputs += CountRangeElements(inside) - 1;
    }
  }
}

// The slot of routine `upper`: an existing one (`is_new` when its head
// changed or it came from a library) or the next free one.
std::int32_t FindFuncProcSlot(const std::string& upper, const std::string& head,
                              bool& is_new, std::string& kept_common) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
    if (!r || r->UCName != upper) continue;
    // A name met again in the first pass is a second definition. In the second pass the same head
    // is expected to turn up again, and library records may be replaced, so neither is an error
    // here.
    if (r->DefinedInPass && comp.CompilePass == 1 && !r->FromLibrary) {
      SetError(kErrDefinedTwice,
               (r->NOuts > 0 ? "Procedure " : "Function ") + upper);
      comp.CompilePass = 2;  // no second pass may drop it
      return 0;
    }
    // Copied out before the caller disposes of the old record, so that the new record for a
    // changed head can take the text over.
    kept_common = r->CommonText;
    // The whole head decides: two heads alike in their first 255
    // characters may still differ in their parameters.
    is_new = r->HeadText != head || r->FromLibrary;
    return n;
  }
  if (g.NFuncProcs + 1 > kRoutineTableSize) {
    SetError(kErrTooManyRoutines, std::to_string(kRoutineTableSize));
    return 0;
  }
  is_new = true;
  return ++g.NFuncProcs;
}

// Error 487 when two parameters of routine `slot` share a name.
void CheckUniqueParNames(const FuncProcRec& routine) {
  std::unordered_set<std::string> seen;
  // The walk starts after the first record, which stands for the routine's own name, so only
  // declared parameters are compared. The comparison uses upper-case names, so "x" and "X" clash.
  for (const ParRec* p = routine.FirstParHndl->next; p; p = p->next) {
    if (seen.insert(p->UCName).second) continue;
    SetError(kErrRepeatedParameter, p->Name, routine.Name);
    return;
  }
}

// Appends the head's arguments to the new record's parameter chain and
// call record.
void ReadHeadArguments(FuncProcRec& routine, std::int32_t slot,
                       std::string args) {
  Globals& g = G();
  ReplaceAllAnsi("..", std::string(1, kRangeMark), args);
  ParRec* last = routine.FirstParHndl;
  ArgumentList list;
  // The text can be used up while the list still holds elements, so both must be empty before the
  // loop ends.
  while ((!args.empty() || !list.empty()) && !HasError(g)) {
    std::string element;
    std::int32_t string_no = 0;
    NextArgument(list, element, kNameCapacity, string_no, args);
    if (HasError(g)) break;
    if (element.empty()) continue;  // "f()" declares no argument
    AddFuncRefArgument(*routine.FuncRef, string_no);
    CheckVariableName(element);
    // This error is tolerated in a head, where a subscript may be a range instead of a set value.
    // A separator left in the element means that several dimensions were not resolved, and that is
    // refused.
    if (IsError(g, kErrSubscriptNotSet)) {
      ClearError(g);
      if (element.find(g.ArgSeparator) != std::string::npos)
        SetError(kErrRangeWithVariable);
    } else if (HasError(g)) {
      SetError(kErrBadArgument, element);
    }
    if (HasError(g)) break;
    ParRec* par = NewParRecHandle();
    if (!par) break;
    // The index is raised before use, so parameters count from 1 and index 0 stays with the
    // result. For a procedure NIns includes the outputs at this point; ProcedureStatement takes
    // them off afterwards.
    NewParRec(*par, slot, ++routine.NIns, element);
    last->next = par;
    last = par;
  }
  FreeArgumentList(list);
}

// A new record for routine `name` in `slot`, with its parameter chain.
void MakeRoutineRecord(std::int32_t slot, const std::string& name,
                       const std::string& head, const std::string& args,
                       const std::string& kept_common) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // The slot may still hold the record of a changed head or of a library routine, which must go
  // before the new one takes its place.
  DisposeFuncProc(slot);
  auto routine = std::make_unique<FuncProcRec>();
  routine->Name = name;
  routine->UCName = UpperAscii(name);
  routine->HeadText = head;
  routine->HeadStart = comp.StmtStart;
  routine->HeadEnd = comp.StmtEnd;
  routine->HeadPos = comp.StmtStart;
  routine->LineNo = comp.LineNo;
  routine->FromLibrary = LoadsLibrary();
  routine->DefinedInPass = false;
  routine->UnitInfo = g.MainBlock->UnitInfo;
  routine->CommonText = kept_common;
  routine->FuncRef = NewFunctionRef(name, kRoutineHeadFuncNo, kHeadArgBytes);
  // The reference stays valid after the move below, because the table takes over the pointer while
  // the record itself stays where it is.
  FuncProcRec& r = *routine;
  g.FuncProcTable[static_cast<std::size_t>(slot)] = std::move(routine);
  ApplyNameCase(name, name, comp.StmtStart, NameKind::UserRoutine);
  // A new record has no earlier statements to free at END. The chain of the enclosing text was
  // already put aside by ParseFunctionHead.
  g.KeptEqnChain = nullptr;
  // The chain opens with a record for the routine's own name at index 0, and ReadHeadArguments
  // appends the parameters behind it.
  ParRec* result = NewParRecHandle();
  if (!result) return;
  NewParRec(*result, slot, 0, name);
  result->IsStringVar = false;  // a result is numeric, "$" or not
  r.FirstParHndl = result;
  ReadHeadArguments(r, slot, args);
  if (HasError(g)) return;
  CheckUniqueParNames(r);
  if (HasError(g)) {
    DisposeFuncProc(slot);
    g.NFuncProcs = slot - 1;
    comp.CurrentRoutine = 0;
    return;
  }
  r.NInArgs = r.FuncRef->NActualArgs;
}

// Takes an unchanged head's record again; its old statements are kept
// aside and freed at END.
void ReuseRoutineRecord(FuncProcRec& r) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  ApplyNameCase(r.Name, r.Name, comp.StmtStart, NameKind::UserRoutine);
  // The old chain is detached here so that the body is compiled into an empty one. HeadPos and
  // LineNo are renewed because text above the routine may have moved it even though its head is
  // the same.
  g.KeptEqnChain = r.FirstEqnHndl;
  r.FirstEqnHndl = nullptr;
  r.NameAssigned = false;
  r.HeadPos = comp.StmtStart;
  r.LineNo = comp.LineNo;
}

void ParseFunctionHead(const std::string& head) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Drops the eight letters of "FUNCTION". Procedure heads arrive with that word too, since
  // ProcedureStatement rewrites them first.
  std::string rest = head.substr(8);
  RemoveStatementBlanks(rest);
  if (HasError(g)) return;
  const std::size_t open = rest.find('(');
  if (open == std::string::npos || rest.back() != ')') {
    SetError(kErrBadHead);
    return;
  }
  const std::string name = rest.substr(0, open);
  CheckVariableName(name);
  // A name that is too long keeps its own error; any other fault in the name is reported as a bad
  // head.
  if (HasError(g) && !IsError(g, kErrNameTooLong)) SetError(kErrBadHead);
  if (HasError(g)) return;
  // The closing parenthesis becomes a separator, so the last argument ends like the others:
  // "F(A,B)" is read as "A,B,".
  rest.back() = g.ArgSeparator;
  // Routines are left out of this check because the second pass finds the routine's own record
  // under this name. FindFuncProcSlot decides about real duplicates.
  CheckRoutineNameFree(name, /*check_routines=*/false);
  if (HasError(g)) {
    SetError(kErrExistingName, name, "KYV function");
    return;
  }
  bool is_new = false;
  std::string kept_common;
  const std::int32_t slot =
      FindFuncProcSlot(UpperAscii(name), head, is_new, kept_common);
  if (HasError(g)) return;
  comp.CurrentRoutine = slot;
  comp.DefinitionList.push_back("FuncProc " + std::to_string(slot));
  // The enclosing chains are put aside and the last equation cleared, so that the body starts a
  // chain of its own instead of being appended to the main text. EndStatement puts both back.
  comp.OuterKeptEqnChain = g.KeptEqnChain;
  comp.OuterLastEqn = BlockBeingCompiled()->LastEqnHndl;
  BlockBeingCompiled()->LastEqnHndl = nullptr;
  if (is_new) {
    MakeRoutineRecord(slot, name, head, rest.substr(open + 1), kept_common);
  } else {
    ReuseRoutineRecord(*g.FuncProcTable[static_cast<std::size_t>(slot)]);
  }
}

void FunctionHead(const std::string& head, bool& handled) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (RoutineHeadsBodyOpen()) {
    SetError(kErrNestedBodies);
    return;
  }
  if (comp.MainTextDone) {
    SetError(kErrHeadAfterMain);
    return;
  }
  // Loop and test state left over from earlier statements must not reach into the new body.
  comp.RepeatCount = 0;
  comp.RepeatStack.clear();
  comp.PendingTest = nullptr;
  ApplyNameCase(head.substr(0, 8), "FUNCTION", comp.StmtStart,
                NameKind::Keyword);
  ParseFunctionHead(head);
  if (HasError(g)) return;
  // Set only after the head has been read without error. From here on, FindFuncProcSlot takes
  // another head of this name in the first pass as a duplicate.
  if (FuncProcRec* routine = RoutineBeingCompiled()) {
    routine->DefinedInPass = true;
    routine->LabelCount = 0;
  }
  comp.IfBlockStack.clear();
  comp.IfBlockCount = 0;
  handled = true;
}

// Splits "10: rest" into the label with its colon and the rest.
bool SplitLeadingLabel(std::string& text, std::string& label) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string_view before = std::string_view(text).substr(0, colon);
  // The part before the colon must hold at least one digit and nothing but digits and blanks. "10:
  // END" becomes label "10:" and text "END", while "A: END" is left unchanged.
  if (before.find_first_of("0123456789") == std::string_view::npos)
    return false;
  if (before.find_first_not_of("0123456789 ") != std::string_view::npos)
    return false;
  label = text.substr(0, colon + 1);
  text = std::string(TrimLeft(std::string_view(text).substr(colon + 1)));
  return true;
}

bool RoutineHeadsIsEndWord(std::string_view text) {
  // The fourth character keeps longer words out: "ENDIF" fails on its "I", while "END" followed by
  // a blank or a brace comment passes.
  if (!StartsWithUpper(text, "END")) return false;
  return text.size() == 3 || text[3] == ' ' || text[3] == '{';
}

// Every statement of the body: the chain, and the ELSE branches that the
// chain passes by.
std::vector<EquationRec*> BodyEquations(const FuncProcRec& routine) {
  std::vector<EquationRec*> list;
  std::unordered_set<const EquationRec*> seen;
  auto add = [&](EquationRec* e) {
    if (e && seen.insert(e).second) list.push_back(e);
  };
  std::unordered_set<const EquationRec*> walked;
  // GOTOs can lead the chain back to a statement already visited, so `walked` stops the loop
  // there. `seen` is kept apart from it because a branch may be listed before the chain itself
  // reaches it.
  for (EquationRec* e = routine.FirstEqnHndl; e && walked.insert(e).second;
       e = e->NextEqn) {
    add(e);
    if (e->TestHndl) {
      add(e->TestHndl->ThenEqnHndl);
      add(e->TestHndl->ElseEqnHndl);
    }
  }
  return list;
}

void ResolveGotoTarget(EquationRec& eqn, const FuncProcRec& routine,
                       const std::vector<EquationRec*>& body) {
  // Only a bare GOTO has this form: the token followed by its label number. Other statements are
  // left as they are.
  if (eqn.PolArray.size() != 2 || eqn.PolArray[0] != kTokGoto) return;
  const std::int32_t label = eqn.PolArray[1];
  EquationRec* target = nullptr;
  std::int32_t count = 0;
  // The whole body is searched without stopping at the first match, since a label that occurs
  // twice must be an error rather than a jump to either place.
  for (EquationRec* e : body) {
    if (e->EqnLabel != label) continue;
    ++count;
    target = e;
  }
  if (count == 1) {
    eqn.GoToHndl = target;
    eqn.TestHndl.reset();
    return;
  }
  if (count > 1) {
    // Labels from kFirstGeneratedLabel upwards come from the compiler's own handling of IF blocks,
    // so a clash there is reported as bad nesting; the user never wrote that number.
    if (label >= kFirstGeneratedLabel)
      SetError(kErrIfNesting);
    else
      SetError(kErrLabelTwice, std::to_string(label));
    return;
  }
  // A return label with no statement of its own is valid: the null target stands for leaving the
  // routine. This must come before the tests for missing labels, which would report it as an
  // error.
  if (label == kReturnLabel) {
    eqn.GoToHndl = nullptr;
    eqn.TestHndl.reset();
    return;
  }
  if (label < kFirstGeneratedLabel) {
    SetError(kErrLabelNotFound, std::to_string(label));
  } else if (!routine.FromLibrary) {
    SetError(kErrMissingEndIfInRoutine);
  }
}

void ResolveRoutineGotos(const FuncProcRec& routine) {
  const std::vector<EquationRec*> body = BodyEquations(routine);
  for (EquationRec* e : body) {
    if (HasError()) return;
    ResolveGotoTarget(*e, routine, body);
  }
}

// Error 41 when an input is named like an earlier routine; then the GOTOs.
void CheckRoutineAtEnd(std::int32_t slot) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const FuncProcRec& routine = *g.FuncProcTable[static_cast<std::size_t>(slot)];
  const ParRec* p = routine.FirstParHndl ? routine.FirstParHndl->next : nullptr;
  // NIns bounds the walk, so a procedure's outputs, which follow its inputs in the chain, are not
  // compared. Only slots below this one are searched.
  for (std::int32_t i = 0; p && i < routine.NIns; ++i, p = p->next) {
    for (std::int32_t n = 1; n < slot; ++n) {
      const FuncProcRec* other =
          g.FuncProcTable[static_cast<std::size_t>(n)].get();
      if (!other || other->UCName != p->UCName) continue;
      SetError(kErrParameterIsRoutine, other->Name);
      // The statement range is moved back to the head, where the parameter stands; otherwise the
      // error would point at the END.
      comp.StmtStart = routine.HeadStart;
      comp.StmtEnd = routine.HeadEnd;
      FreeFuncProcEquationTexts(slot);
      return;
    }
  }
  ResolveRoutineGotos(routine);
}

void EndStatement(const std::string& text, bool& handled) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  std::string rest = text;
  std::string label;
  SplitLeadingLabel(rest, label);
  if (!RoutineHeadsIsEndWord(rest) || comp.DuplicateOpen) return;
  // Outside a routine, END may still close a module, so it stays unhandled without an error when a
  // module is open.
  if (comp.CurrentRoutine == 0) {
    if (comp.CurrentModuleTag == 0) SetError(kErrMisplacedEnd);
    return;
  }
  const std::int32_t slot = comp.CurrentRoutine;
  // END is translated as an empty labelled statement, which gives the body a last statement that
  // GOTOs can reach. A label written by the user, as in "10: END", is used in place of the
  // generated one.
  std::string closing =
      label.empty() ? std::to_string(kRoutineEndLabel) + ":" : label;
  TranslateStatement(closing, comp.StmtStart, comp.StmtEnd, comp.LineNo);
  if (HasError(g)) return;
  // The old statements of a reused record are freed now that the new body is complete. The chains
  // saved at the head are restored only after this, since KeptEqnChain is needed for both.
  DisposeEquationChain(g.KeptEqnChain);
  g.KeptEqnChain = comp.OuterKeptEqnChain;
  comp.OuterKeptEqnChain = nullptr;
  BlockBeingCompiled()->LastEqnHndl = comp.OuterLastEqn;
  comp.OuterLastEqn = nullptr;
  handled = true;
  ApplyNameCase(rest.substr(0, 3), "END", comp.StmtStart, NameKind::Keyword);
  FuncProcRec& routine = *g.FuncProcTable[static_cast<std::size_t>(slot)];
  if (routine.NOuts == 0 && !routine.NameAssigned)
    SetError(kErrResultNotAssigned);
  // An unassigned result is put aside so that the parameter index is still built. The error is set
  // again afterwards unless building the index raised one of its own.
  const std::int32_t pending = ErrorNumber(g);
  ClearError(g);
  BuildFuncParIndex(slot);
  if (!HasError(g) && pending != 0) SetErrorNumber(g, pending);
  routine.EndStart = comp.StmtStart;
  // The main text can start only after the last routine, so each END moves its start forward and
  // leaves its end open.
  g.MainBlock->StartPos = comp.StmtStart + 1;
  g.MainBlock->EndPos = std::numeric_limits<std::int32_t>::max();
  comp.CurrentRoutine = 0;
  g.CurrentEqn = nullptr;
  comp.PendingTest = nullptr;
  comp.GeneratedLabels = false;
  // An IF block still open at END is an error, but one found earlier takes precedence. The stack
  // is cleared either way so that it cannot leak into the next body.
  if (!comp.IfBlockStack.empty()) {
    comp.IfBlockStack.clear();
    if (!HasError(g)) SetError(kErrMissingEndIfInRoutine);
  }
  if (!HasError(g)) CheckRoutineAtEnd(slot);
}

}  // namespace

void ProcedureStatement(std::string& text, bool& handled) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  std::string t = RoutineHeadsTrimmedCopy(text);
  if (t.empty()) return;
  // Refuses an empty last input, as in "F(A,:X)". It must run before the colon is turned into a
  // separator, after which the place could no longer be recognised.
  if (t.find(std::string(1, g.ArgSeparator) + ":") != std::string::npos) {
    SetError(kErrSyntax);
    return;
  }
  if (!StartsWithUpper(t, "PROCEDURE")) return;
  if (RoutineHeadsBodyOpen()) {
    SetError(kErrNestedBodies);
    return;
  }
  if (comp.MainTextDone) {
    SetError(kErrHeadAfterMain);
    return;
  }
  ApplyNameCase(t.substr(0, 9), "PROCEDURE", comp.StmtStart, NameKind::Keyword);
  // The head is rewritten as a function head with one argument list: "PROCEDURE F(A:X)" becomes
  // "FUNCTION F(A,X)". FunctionStatement then reads inputs and outputs alike, and the counts taken
  // here part them again.
  t = "FUNCTION" + t.substr(9);
  const std::size_t colon = t.find(':');
  if (colon == std::string::npos) {
    SetError(kErrNoColon);
    return;
  }
  t[colon] = g.ArgSeparator;
  std::int32_t outputs = 0;
  std::int32_t written = 0;
  const std::string part = t.substr(colon + 1);
  CountProcedureOutputs(part, outputs, written);
  if (HasError(g)) return;
  if (part.find(')') == std::string::npos) {
    SetError(kErrMissingDelimiter);
    g.NextHelpContext = 0;
    return;
  }
  ++outputs;
  ++written;
  FunctionStatement(t, handled);
  FuncProcRec* routine = RoutineBeingCompiled();
  // A record reused for an unchanged head already has its output count. Going on would take the
  // outputs off NIns a second time.
  if (HasError(g) || !handled || !routine || routine->NOuts != 0) return;
  // At least 1 at this point, so NOuts above 0 marks a procedure, and 0 a function whose result
  // must be assigned.
  routine->NOuts = outputs;
  routine->RequiredOuts = 0;
  routine->NOutArgs = written;
  routine->NInArgs = routine->FuncRef->NActualArgs - written;
  routine->NIns -= outputs;
  // In "FUNCTION F(A:X)" the colon is at index 12, and 12 - 9 = 3 is its index in "F(A:X)", with
  // one blank before the name.
  routine->ColonPos = static_cast<std::int32_t>(colon) - 9;
  // "FUNCTION" is one letter shorter than "PROCEDURE", and the start moves back by that one.
  routine->HeadStart -= 1;
}

void FunctionStatement(std::string& text, bool& handled) {
  const std::string t(TrimLeft(text));
  if (t.empty()) return;
  if (StartsWithUpper(t, "FUNCTION")) {
    FunctionHead(t, handled);
    return;
  }
  // Text that is no head is tried as an END. `handled` stays false when it is neither, so the
  // caller can pass the statement on.
  EndStatement(t, handled);
}

void RoutineStatement(std::string& text, bool& handled) {
  ProcedureStatement(text, handled);
  // A procedure head that failed must not be tried again as another kind of statement, hence the
  // test for errors and warnings.
  if (!handled && !HasErrorOrWarning()) FunctionStatement(text, handled);
}

// Looks through built-in functions, routines on request, property functions and blocks, and stops
// at the first match. It is more than a query: it may rename a routine record and it counts block
// names, so an extra call can change the outcome.
void CheckRoutineNameFree(std::string_view name, bool check_routines) {
  Globals& g = G();
  const std::string upper = UpperAscii(std::string(name));
  for (const BuiltinFunctionRec& f : BuiltinFunctionTable()) {
    if (f.Token == 1 || f.UpperName != upper) continue;
    SetError(kErrExistingName, name, "built-in mathematical function");
    return;
  }
  if (check_routines) {
    for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
      FuncProcRec* r = g.FuncProcTable[static_cast<std::size_t>(n)].get();
      if (!r || r->UCName != upper) continue;
      // Such a record gives its name up instead of blocking it: "Calc" in slot 3 becomes "X3Calc",
      // and the search goes on with the next slot.
      if (!r->FromLibrary && r->HeadPos < 0) {
        KYV_GCC12_STRING_WARNINGS_OFF
        r->Name = "X" + std::to_string(n) + r->Name;
        KYV_GCC12_STRING_WARNINGS_ON
        r->UCName = UpperAscii(r->Name);
        continue;
      }
      SetError(kErrExistingName, name, r->NOuts > 0 ? "Procedure" : "Function");
      return;
    }
  }
  for (const PropertyFunctionRec& f : PropertyFunctionTable()) {
    if (f.UpperName != upper) continue;
    SetError(kErrExistingName, name, "property function");
    return;
  }
  for (std::size_t i = 1; i < g.BlockList.size(); ++i) {
    BlockRec& block = *g.BlockList[i];
    if (block.UCName != upper) continue;
    // The first meeting with a block's name is its own heading and passes; the second raises the
    // count to 2 and is an error. An external block is refused at once, unless a library is being
    // loaded.
    ++block.Occurence;
    if (block.isExternal && !LoadsLibrary()) {
      SetError(kErrExistingName, name,
               block.isSubProgram ? "external Subprogram" : "external Module");
      return;
    }
    if (block.Occurence > 1) SetError(kErrBlockNameTwice, block.Name);
    return;
  }
}

}  // namespace kyv

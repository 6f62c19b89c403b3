// EquationOperands.cpp - equation records, their operand arrays, call
// references, and the number and string literal readers.
#include "compiler/EquationOperands.h"

#include <algorithm>
#include <new>
#include <utility>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/VariableNames.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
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
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/TokenWalk.h"

namespace kyv {

inline constexpr std::int32_t kStringHelpContext = 190;
// ArgCount's end mark after the last actual argument.
inline constexpr std::int32_t kArgCountEndMark = 9999;
// A number text needs more than the angle suffix to carry one.
inline constexpr std::size_t kAngleSuffixLength = 3;

// The mark is set once at most. A marked record can't be taken over later, because
// ReuseKeptEquation refuses texts that begin with "~" and FindKept compares whole texts.
void MarkNotReusable() {
  EquationRec* eqn = G().CurrentEqn;
  if (!eqn || eqn->PEqn.starts_with('~')) return;
  eqn->PEqn.insert(0, 1, '~');
}

// Builds the text index of KeptEqnChain. A chain whose records were freed
// behind the compiler's back (a document reset) ends where they begin.
static void IndexKeptEqnChain() {
  Globals& g = G();
  KeptEqnIndexRec& index = g.KeptEqnIndex;
  index = KeptEqnIndexRec{};
  // Ownership is tested before the head is dereferenced, since a freed record must not be read.
  if (!g.EquationStore.Owns(g.KeptEqnChain)) g.KeptEqnChain = nullptr;
  index.Head = g.KeptEqnChain;
  EquationRec* before = nullptr;
  for (EquationRec* e = g.KeptEqnChain; e; before = e, e = e->NextEqn) {
    // Equations of equal text are listed in chain order, so duplicates are handed out one by one,
    // the earliest first.
    index.ByText[e->PEqn].Records.push_back(e);
    index.Before[e] = before;
    // The link is cut before the loop steps along it; otherwise the next round would read a freed
    // record.
    if (e->NextEqn && !g.EquationStore.Owns(e->NextEqn)) e->NextEqn = nullptr;
  }
}

// Takes a record out of both the chain and the index, so that no rebuild is needed after each
// reuse. From A, B, C, removing B leaves A linked to C and Before[C] equal to A. The Before entry
// must be right, which FindKept has checked.
static void UnlinkKept(EquationRec* eqn) {
  Globals& g = G();
  KeptEqnIndexRec& index = g.KeptEqnIndex;
  EquationRec* before = index.Before[eqn];
  EquationRec* after = eqn->NextEqn;
  if (before) {
    before->NextEqn = after;
  } else {
    g.KeptEqnChain = after;
    // Head moves along with KeptEqnChain; if the two differed, ReuseKeptEquation would rebuild the
    // index at its next call.
    index.Head = after;
  }
  if (after) index.Before[after] = before;
  index.Before.erase(eqn);
  eqn->NextEqn = nullptr;
}

// Whether the index still describes `eqn`'s place in the kept chain.
static bool IndexedPlaceHolds(const EquationRec* eqn) {
  const Globals& g = G();
  const auto& before = g.KeptEqnIndex.Before;
  const auto at = before.find(eqn);
  if (at == before.end()) return false;
  return at->second ? at->second->NextEqn == eqn : g.KeptEqnChain == eqn;
}

// The first kept record of text `text`. Records freed, renamed or moved
// since the index was built are dropped from it; one rebuild is tried
// when a listed record no longer sits where the index says.
static EquationRec* FindKept(std::string_view text) {
  Globals& g = G();
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto found = g.KeptEqnIndex.ByText.find(std::string(text));
    if (found == g.KeptEqnIndex.ByText.end()) return nullptr;
    auto& entry = found->second;
    bool moved = false;
    while (entry.Next < entry.Records.size()) {
      // Next passes each record as it is looked at, so one index build hands out a record at most
      // once.
      EquationRec* e = entry.Records[entry.Next++];
      // Owns comes first because the listed pointer may belong to a freed record, whose PEqn must
      // not be read.
      if (!g.EquationStore.Owns(e) || e->PEqn != text) continue;
      if (IndexedPlaceHolds(e)) return e;
      moved = true;
      break;
    }
    if (!moved) return nullptr;
    // The rebuild replaces the map that `entry` refers into, so the second attempt looks the text
    // up again.
    IndexKeptEqnChain();
  }
  return nullptr;
}

// A record taken over brings its operand numbers with it, so its variables are marked in use from
// those rather than from the text.
static void MarkTakenOverVariables(const EquationRec& eqn) {
  BlockRec& block = *BlockBeingCompiled();
  ForEachVariableOperand(eqn,
                         [&](std::int32_t v) { MarkVarInUse(block, v, {}); });
}

// Works for the main block outside routines. On success the record is unlinked from the kept chain
// and has become CurrentEqn, but it is not yet in the block's chain; NewEquationRec links it. On
// false CurrentEqn is unchanged.
bool ReuseKeptEquation(std::string_view text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (!g.KeptEqnChain || BlockBeingCompiled() != g.MainBlock ||
      comp.CurrentRoutine != 0 || text.empty() || text.front() == '~')
    return false;
  // A head other than the indexed one means that the kept chain was replaced or changed elsewhere.
  if (g.KeptEqnIndex.Head != g.KeptEqnChain) IndexKeptEqnChain();
  EquationRec* eqn = FindKept(text);
  if (!eqn) return false;
  UnlinkKept(eqn);
  g.CurrentEqn = eqn;
  MarkTakenOverVariables(*eqn);
  eqn->Skip = false;
  return true;
}

// Runs for newly allocated records alone: one taken over keeps its Res, RelRes and LHS, and its
// reuse does not invalidate the results here.
static void InitializeNewEquation(EquationRec& eqn) {
  Globals& g = G();
  eqn.Res = kNoValue;
  eqn.RelRes = kNoValue;
  eqn.LHS = 0.0L;
  const BlockRec* block = BlockBeingCompiled();
  eqn.OneUnknown = !(block && block != g.MainBlock && block->isSubProgram);
  InvalidateResults(StatusReason::EquationsEdited);
}

static void LinkEquation(EquationRec* eqn) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  g.EqnBeforeCurrent = nullptr;
  // A stand-alone equation stays out of the block's chain: it goes to the macro list while a macro
  // runs, else to StandAloneEqn.
  if (comp.StandAloneTranslation) {
    if (MacroRuns()) {
      g.MacroEquations.push_back(eqn);
    } else {
      g.StandAloneEqn = eqn;
    }
    return;
  }
  BlockRec& block = *BlockBeingCompiled();
  // The tail belongs to the block even inside a routine, so a routine gets its FirstEqnHndl only
  // if LastEqnHndl is null when its first equation arrives.
  if (block.LastEqnHndl) {
    block.LastEqnHndl->NextEqn = eqn;
    g.EqnBeforeCurrent = block.LastEqnHndl;
  } else if (FuncProcRec* routine = RoutineBeingCompiled()) {
    routine->FirstEqnHndl = eqn;
  } else {
    block.FirstEqnHndl = eqn;
  }
  block.LastEqnHndl = eqn;
}

// The user switched off the unit check of this equation; the list keeps
// texts without their leading "~".
static bool IsUncheckedEquation(std::string_view text) {
  if (!text.empty() && text.front() == '~') text.remove_prefix(1);
  const std::vector<std::string>& list = G().UncheckedEquationList;
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Returns true when the record was taken over. False means a new record, or none when the
// allocation failed; in that case CurrentEqn is left as it was.
bool NewEquationRec(std::string_view text, std::int32_t line_no) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  bool taken = false;
  if (!comp.StandAloneTranslation && !g.TableDeletedMark)
    taken = ReuseKeptEquation(text);
  if (!taken) {
    EquationRec* eqn = kyv::NewEquationRec();
    if (!eqn) return false;
    g.CurrentEqn = eqn;
    InitializeNewEquation(*eqn);
  }
  EquationRec& eqn = *g.CurrentEqn;
  // These fields are reset for both kinds of record, as one taken over still carries the values of
  // an earlier compile.
  eqn.TimeEqn = 0;
  eqn.CountUse = 0;
  eqn.CountUseWarning = 0;
  eqn.IterationNo = 0;
  eqn.DuplicateInd = 0;
  eqn.UsesTableRunNo = false;
  eqn.isArrayAssignment = 0;
  eqn.DoWarning = g.FormatInfo.ShowWarnings;
  eqn.ArrayAssignmentEqn.clear();
  // The record becomes the tail of its chain, so it must not point on to another one.
  eqn.NextEqn = nullptr;
  LinkEquation(&eqn);
  if (comp.CurrentRoutine == 0 && comp.CurrentModuleTag == 0)
    comp.MainTextDone = true;
  if (BlockBeingCompiled() != g.MainBlock)
    BlockBeingCompiled()->ProcessedFirstEqn = true;
  // The position is written anew for a reused record too, since an equal text may now stand
  // elsewhere in the source.
  eqn.LineNo = line_no;
  eqn.SelBeg = comp.StmtStart;
  eqn.SelEnd = comp.StmtEnd;
  eqn.DoCheckUnits = comp.CheckUnitsOn && !IsUncheckedEquation(text);
  eqn.EHide = comp.InIncludeFile;
  return taken;
}

// ConArray and ConUnitsArray run in parallel, one entry each per constant; units number 0 stands
// for a constant without units.
void AddConstantOperand(std::string_view units, Real value) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  EquationRec* eqn = g.CurrentEqn;
  if (!eqn) return;
  const std::int32_t units_no = units.empty() ? 0 : StoreStringValue(units);
  try {
    eqn->ConArray.push_back(value);
    eqn->ConUnitsArray.push_back(units_no);
    auto& codes = comp.PendingVarCodes;
    if (const auto it = std::find(codes.begin(), codes.end(), value);
        it != codes.end()) {
      // One pending code accounts for one constant: it is removed once matched, so a later
      // constant of equal value is not recorded as well. The recorded index counts from 0, so the
      // fourth constant is stored as 3.
      codes.erase(it);
      eqn->VarCodeConstants.push_back(
          static_cast<std::int32_t>(eqn->ConArray.size()) - 1);
    }
  } catch (const std::bad_alloc&) {
    // If the units entry could not be added, ConArray is one longer; cutting it back keeps the two
    // arrays in step.
    eqn->ConArray.resize(eqn->ConUnitsArray.size());
    ReportOutOfMemory();
    return;
  }
  // The token comes last, so a failed store leaves no token without its constant.
  AppendToken(kTokConstant);
}

// The string's number is stored before its token, and a failed store returns without appending
// one.
void AddStringOperand(std::int32_t string_no) {
  EquationRec* eqn = G().CurrentEqn;
  if (!eqn) return;
  try {
    eqn->StrArray.push_back(string_no);
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return;
  }
  AppendToken(kTokString);
}

// End (exclusive) of the number text that starts at `from`.
static std::size_t NumberTextEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size()) {
    const char c = text[i];
    // A bracket is skipped whole, so the "/" in "5[m/s]" does not end the number. Without a
    // closing bracket the rest of the text belongs to it.
    if (c == '[') {
      const std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) return text.size();
      i = close + 1;
      continue;
    }
    // A sign directly after E belongs to the number: "1E-5+2" read from 0 ends at 4, before the
    // "+".
    const bool exponent_sign = (c == '+' || c == '-') && i > from &&
                               (text[i - 1] == 'E' || text[i - 1] == 'e');
    const bool time_colon =
        c == ':' && i + 1 < text.size() && IsAsciiDigit(text[i + 1]);
    if (!exponent_sign && !time_colon && OperatorPosition(c) > 0) break;
    ++i;
  }
  return i;
}

// A units text naming a string variable stands for that variable's text.
static std::string ResolveUnitsName(const std::string& units) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (units.empty() || !IsStringVarName(units)) return units;
  Real value = kNoValue;
  if (comp.CurrentRoutine != 0) {
    std::int32_t in_use = 0;
    const std::int32_t k =
        FindFuncPar(units, comp.CurrentRoutine, in_use, value);
    // A subscript that is not set is no error here; the search merely decides whether the units
    // text names a variable.
    if (IsError(g, kErrSubscriptNotSet)) ClearError(g);
    if (k < 0) return units;
  } else {
    const std::int32_t n = GetVarNo(*BlockBeingCompiled(), units);
    if (n == 0) return units;
    // Variable numbers count from 1, the Variable array from 0.
    value = BlockBeingCompiled()->Variable[n - 1]->Value;
  }
  // The variable's value serves as a string number. Unless it rounds to an entry from 1 to the
  // size of StringTable, the units text stays as written.
  const auto string_no = RoundToInt32(value);
  if (!string_no || *string_no < 1 ||
      *string_no > static_cast<std::int32_t>(g.StringTable.size()))
    return units;
  return StringTableText(*string_no);
}

// Splits "5[m/s]" into the number and its units; error 376 for text after
// the closing bracket.
static bool SplitUnits(std::string& number, std::string& units) {
  const std::size_t open = number.find('[');
  if (open == std::string::npos) return true;
  const std::size_t close = number.rfind(']');
  // An unclosed bracket is accepted: "5[m/s" gives the units "m/s".
  if (close == std::string::npos || close < open) {
    units = number.substr(open + 1);
  } else if (close + 1 < number.size()) {
    SetError(kErrIllegalCharacter, number.substr(close + 1, 1), number);
    return false;
  } else {
    units = number.substr(open + 1, close - open - 1);
  }
  number.erase(open);
  return true;
}

static bool ReadPlainNumber(std::string number, std::string& units,
                            Real& value) {
  const Globals& g = G();
  // Only the number's exponent mark: units such as [deg] keep their letters.
  const std::size_t units_start = std::min(number.find('['), number.size());
  for (std::size_t i = 0; i < units_start; ++i)
    if (number[i] == 'e') number[i] = 'E';
  // Error messages quote this copy, because SplitUnits cuts the units off `number`.
  const std::string whole = number;
  if (!SplitUnits(number, units)) return false;
  for (char c : number) {
    if (IsIn(c, g.NumberChars)) continue;
    SetError(kErrIllegalCharacter, std::string(1, c), whole);
    return false;
  }
  if (!StrToExtended(number, value)) {
    SetError(kMsgCannotInterpret, whole);
    return false;
  }
  return true;
}

// `next` is moved past the number before it is interpreted, so it has advanced even when an error
// is set.
void ReadNumberOperand(std::string& text, std::size_t& next) {
  Globals& g = G();
  const std::size_t end = NumberTextEnd(text, next);
  std::string number = text.substr(next, end - next);
  next = end;
  std::int32_t angle_token = 0;
  const BlockRec* block = BlockBeingCompiled();
  // The angle suffix counts in complex blocks alone, in either letter case, and needs at least one
  // character before it: "30DEG" leaves "30" and keeps the conversion token for later.
  if (block && block->doComplex && number.size() > kAngleSuffixLength) {
    const std::string suffix = UpperAscii(
        std::string_view(number).substr(number.size() - kAngleSuffixLength));
    if (suffix == "DEG") angle_token = kTokDegToRad;
    if (suffix == "RAD") angle_token = kTokRadToDeg;
    if (angle_token != 0) number.resize(number.size() - kAngleSuffixLength);
  }
  Real value = 0.0L;
  std::string units;
  if (number.find(':') != std::string::npos) {
    std::int32_t error_pos = 0;
    value = ParseNumberText(number, error_pos);  // hours
    if (error_pos != 0) {
      SetError(kMsgCannotInterpret, number);
      return;
    }
  } else if (!ReadPlainNumber(number, units, value)) {
    return;
  }
  AddConstantOperand(ResolveUnitsName(units), value);
  // The conversion token follows the constant's, in postfix order, and is left out if storing the
  // constant failed.
  if (angle_token != 0 && !HasError(g)) AppendToken(angle_token);
}

// Together with MayStandAfterString this confines a string literal to arguments, assignments and
// comparisons; 'a'+'b' is refused because "+" is in neither set.
static bool MayStandBeforeString(char c) {
  return c == G().ArgSeparator || c == '(' || c == '=' || c == '<' || c == '>';
}

static bool MayStandAfterString(char c) {
  return c == G().ArgSeparator || c == ')' || c == '=' || c == '<' || c == '>';
}

static void StringUseError() {
  SetError(kErrStringOperation);
  G().NextHelpContext = kStringHelpContext;
}

// Expects `next` on the opening quote. The literal ends at the very next quote, as there is no
// escape for one inside it. After a wrong neighbour or a missing end `next` has not moved.
void ReadStringOperand(std::string& text, std::size_t& next) {
  const std::size_t open = next;
  if (open > 0 && !MayStandBeforeString(text[open - 1])) {
    StringUseError();
    return;
  }
  const std::size_t close = text.find('\'', open + 1);
  if (close == std::string::npos) {
    StringUseError();
    return;
  }
  if (close + 1 < text.size() && !MayStandAfterString(text[close + 1])) {
    StringUseError();
    return;
  }
  const std::int32_t string_no = StoreStringValue(
      std::string_view(text).substr(open + 1, close - open - 1));
  next = close + 1;
  if (HasError()) return;
  AddStringOperand(string_no);
}

// An entry of 0 or more starts a new actual argument, a negative one adds an element to the
// argument before it. The entries 5, -6, -7, 8 give NArgs 4, NActualArgs 2 and an ArgCount of 3,
// 1, 9999.
void AddFuncRefArgument(FunctionRefRec& ref, std::int32_t entry) {
  const auto capacity = static_cast<std::int32_t>(ref.ArgArray.size());
  if (ref.NArgs + 1 > capacity) {
    try {
      ref.ArgArraySize += kFuncRefArgBytes;
      // ArgArraySize counts bytes, and an entry takes four of them.
      ref.ArgArray.resize(static_cast<std::size_t>(ref.ArgArraySize) / 4, 0);
    } catch (const std::bad_alloc&) {
      ReportOutOfMemory();
      return;
    }
  }
  ref.ArgArray[ref.NArgs++] = entry;
  if (ref.NArgs == 1) ref.NActualArgs = 0;
  if (entry < 0) {
    if (ref.NActualArgs > 0) ++ref.ArgCount[ref.NActualArgs - 1];
    return;
  }
  // ArgCount[k - 1] counts the elements of actual argument k; room is kept
  // for the end mark behind the last one.
  if (ref.NActualArgs + 1 >= kMaxRefArgCounts) {
    SetError(kErrTooManyArguments);
    return;
  }
  ref.ArgCount[ref.NActualArgs++] = 1;
  ref.ArgCount[ref.NActualArgs] = kArgCountEndMark;
}

// FuncRefs owns the record, while the chain holds plain pointers in the order of the calls.
// Ownership is settled before linking, so a failed push_back leaves the chain untouched.
static void AppendToChain(FunctionRefRec*& head,
                          std::unique_ptr<FunctionRefRec> ref) {
  EquationRec* eqn = G().CurrentEqn;
  if (!ref || !eqn) {
    SetError(kErrStackError);
    return;
  }
  // The pointer is taken before the move, which empties `ref`.
  FunctionRefRec* record = ref.get();
  try {
    eqn->FuncRefs.push_back(std::move(ref));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return;
  }
  record->next = nullptr;
  FunctionRefRec** link = &head;
  while (*link) link = &(*link)->next;
  *link = record;
}

void AppendFunctionRef(std::unique_ptr<FunctionRefRec> ref) {
  EquationRec* eqn = G().CurrentEqn;
  // Tested here as well, because the chain's head is reached through eqn before AppendToChain can
  // check it.
  if (!eqn) {
    SetError(kErrStackError);
    return;
  }
  AppendToChain(eqn->FirstFuncRefHndl, std::move(ref));
}

// These references share the owner FuncRefs with the others but hang on a chain of their own.
void AppendNArgFunctionRef(std::unique_ptr<FunctionRefRec> ref) {
  EquationRec* eqn = G().CurrentEqn;
  if (!eqn) {
    SetError(kErrStackError);
    return;
  }
  AppendToChain(eqn->FirstNArgFuncRefHndl, std::move(ref));
}

}  // namespace kyv

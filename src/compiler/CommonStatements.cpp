// CommonStatements.cpp - $COMMON: in a SUBPROGRAM or MODULE each name
// becomes a block variable that mirrors the main program's variable; in a
// FUNCTION or PROCEDURE a parameter record whose ParVarNo is minus the
// main program's variable number.
#include "compiler/CommonStatements.h"

#include <algorithm>
#include <string_view>

#include "compiler/ArrayRanges.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/FinishEquation.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/ParRec.h"
#include "core/model/Tokens.h"
#include "core/text/TextRoutines.h"

namespace kyv {

namespace {

// Index ranges a COMMON array item may have.
constexpr int kMaxCommonDimensions = 3;

// The number of `name` in `block`, added when missing; 0 after an error.
std::int32_t FindOrAddIn(BlockRec& block, std::string_view name) {
  // A result of 0 without an error means the name is unknown. A variable just added is the last of
  // its block, so NVars is its number.
  Globals& g = G();
  std::int32_t n = GetVarNo(block, name);
  if (n == 0 && !HasError(g)) {
    AddVariable(block, name);
    if (!HasError(g)) n = block.NVars;
  }
  return HasError(g) ? 0 : n;
}

// The first argument separator outside brackets, npos when none.
std::size_t FindListItemEnd(std::string_view list) {
  // Separators inside brackets belong to the index list: "A[1,2],B" is cut at position 6, not at
  // the comma at 3.
  const char sep = G().ArgSeparator;
  int depth = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == '[') ++depth;
    if (list[i] == ']') --depth;
    if (list[i] == sep && depth == 0) return i;
  }
  return std::string_view::npos;
}

// Cuts the next item off `list`.
std::string NextItem(std::string& list) {
  const std::size_t end = FindListItemEnd(list);
  std::string item = list.substr(0, end);
  // When no separator is left the rest becomes empty, which is what ends the loops of
  // CommonInModule and CommonInRoutine.
  list = end == std::string::npos ? std::string() : list.substr(end + 1);
  return CutText(item, kNameCapacity);
}

// The element names of an array range item such as X[1..3] or Y[1..2,1..2]
// (first index outermost). Errors 3 and 266.
ArgumentList RangeElements(const std::string& item) {
  const std::size_t open = item.find('[');
  if (open == std::string::npos || open == 0) {
    SetError(kErrSyntax);
    return {};
  }
  // The dimensions are one more than the separators from the bracket on: Y[1..2,1..2] holds one
  // separator and so has 2.
  const auto dims =
      1 + std::count(item.begin() + static_cast<std::ptrdiff_t>(open),
                     item.end(), G().ArgSeparator);
  if (dims > kMaxCommonDimensions) {
    SetError(kErrRangeDimensions);
    return {};
  }
  std::string marked = item;
  ReplaceAllAnsi("..", std::string(1, kRangeMark), marked);
  ArgumentList list;
  ExpandRangeToList(marked, list);
  return list;
}

// ------------------------------------------------------------- blocks

void CommonLink(BlockRec& block, const std::string& name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // A name the main program does not have yet is added there too, so a $COMMON list can create
  // main variables.
  const std::int32_t m = FindOrAddIn(*g.MainBlock, name);
  if (m == 0) return;
  const std::int32_t v = FindOrAddIn(block, name);
  if (v == 0) return;
  block.CommonVarList.push_back(v);
  VariableRec& var = *VariableAt(block, v);
  var.CommonVarNo = m;
  var.InUse = kFixedInUse;
  // The first pass copies no value. Before the second pass CompileSequence::RunStage saves the
  // values of variables whose InUse is negative in HoldValue, and the block's variable takes its
  // value from there.
  if (comp.CompilePass == 2) var.Value = VariableAt(*g.MainBlock, m)->HoldValue;
  // The variable is now fixed by the main program, so it must not stay among the block's
  // referenced variables.
  RemoveVarRefNo(*BlockBeingCompiled(), v);
  g.NeedSecondPass = true;
}

// In complex mode a name that names neither part links both.
void CommonLinkItem(BlockRec& block, const std::string& name) {
  if (!G().MainBlock->doComplex) {
    CommonLink(block, name);
    return;
  }
  // The part is looked for in upper case, so "Z_r" and "Z_R" both count as naming one part and are
  // linked alone, while "Z" is linked as Z_r and Z_i.
  const std::string upper = UpperAscii(name);
  if (upper.find("_R") != std::string::npos ||
      upper.find("_I") != std::string::npos) {
    CommonLink(block, name);
    return;
  }
  CommonLink(block, name + "_r");
  if (!HasError()) CommonLink(block, name + "_i");
}

void CommonInModule(std::string list) {
  Globals& g = G();
  BlockRec& block = *BlockBeingCompiled();
  // Once the block has an equation the list is refused as a whole and no name in it is linked.
  if (block.ProcessedFirstEqn) {
    SetError(kErrCommonNotFirst,
             (block.isSubProgram ? "Subprogram " : "Module ") + block.Name);
    return;
  }
  while (!list.empty() && !HasError(g)) {
    const std::string item = NextItem(list);
    // Empty items are passed over, so "A,,B" links A and B without an error.
    if (item.empty()) continue;
    if (item.find("..") == std::string::npos) {
      CommonLinkItem(block, item);
      continue;
    }
    ArgumentList elements = RangeElements(item);
    for (const std::string& e : elements) {
      if (HasError(g)) break;
      CommonLinkItem(block, e);
    }
  }
}

// ----------------------------------------------------------- routines

void CommonParLink(FuncProcRec& routine, const std::string& name) {
  // The parameter carries the main variable's number with a minus sign: variable 12 gives ParVarNo
  // -12, which tells it apart from a parameter with a positive number.
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::int32_t m = FindOrAddIn(*BlockBeingCompiled(), name);
  if (m == 0) return;
  ParRec* last = nullptr;
  // One walk does two jobs: it leaves without a change when the variable is already linked, so a
  // repeated name adds nothing, and otherwise it leaves `last` at the end of the chain.
  for (ParRec* p = routine.FirstParHndl; p; last = p, p = p->next)
    if (p->ParVarNo == -m) return;
  routine.HasNegativeParVarNo = true;
  g.NeedSecondPass = true;
  ParRec* par = NewParRecHandle();
  if (!par) return;
  NewParRec(*par, comp.CurrentRoutine, -m, name);
  const VariableRec& main_var = *VariableAt(*BlockBeingCompiled(), m);
  // Units and display settings are taken from the main variable as they stand now; AutoSetUnits is
  // turned off for the linked parameter.
  par->Units = main_var.Units;
  par->AutoSetUnits = false;
  par->DisplayF = main_var.DisplayF;
  par->Show = main_var.Show;
  par->next = nullptr;
  // Linked parameters go to the end of the chain, so the parameters already there keep their order
  // and places.
  if (last) {
    last->next = par;
  } else {
    routine.FirstParHndl = par;
  }
}

void CommonInRoutine(std::string list) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  FuncProcRec& routine =
      *g.FuncProcTable[static_cast<std::size_t>(comp.CurrentRoutine)];
  // A changed list makes the routine count as changed.
  if (list != routine.CommonText) routine.HeadText.clear();
  // The whole list is stored before the loop, because NextItem uses it up.
  routine.CommonText = list;
  while (!list.empty() && !HasErrorOrWarning(g)) {
    const std::string item(TrimLeft(NextItem(list)));
    if (item.empty()) continue;
    if (item.find("..") == std::string::npos) {
      CommonParLink(routine, item);
      continue;
    }
    ArgumentList elements = RangeElements(item);
    for (const std::string& e : elements) {
      if (HasError(g)) break;
      CommonParLink(routine, e);
    }
  }
}

}  // namespace

void CommonStatement(std::string& text, bool& handled) {
  Compilation& comp = CompilationState();
  const std::string_view t = TrimSpaces(text);
  if (t.empty() || t.front() != '$' || !StartsWithUpper(t.substr(1), "COMMON"))
    return;
  // In a library the statement raises its error and `handled` stays as the caller set it.
  if (LoadsLibrary()) {
    SetError(kErrCommonInLibrary);
    return;
  }
  handled = true;
  // The 7 characters of "$COMMON" are skipped and all blanks removed, so "$COMMON A, B" gives
  // "A,B".
  std::string list(t.substr(7));
  std::erase(list, ' ');
  // The routine is asked first, so inside a routine body the names become parameters whatever
  // module tag is set. With neither set, the statement is taken but links nothing.
  if (comp.CurrentRoutine > 0) {
    CommonInRoutine(list);
  } else if (comp.CurrentModuleTag > 0) {
    CommonInModule(list);
  }
}

}  // namespace kyv

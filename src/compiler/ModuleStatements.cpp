// ModuleStatements.cpp - SUBPROGRAM and MODULE heads, their inputs and
// outputs, and the END that closes the body and checks that the block is a
// square system once its inputs are given.
#include "compiler/ModuleStatements.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "compiler/ArrayRanges.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/FinishEquation.h"
#include "compiler/RoutineHeads.h"
#include "compiler/VariableNames.h"
#include "core/document/Blocks.h"
#include "core/document/Bookkeeping.h"
#include "core/document/CompileSummary.h"
#include "core/document/Disposal.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"

namespace kyv {

namespace {

// Argument area of a block's own call record, in bytes.
constexpr std::int32_t kModuleHeadArgBytes = 200;
// Whole-number weight of one index in the sort key of an array element.
constexpr std::int64_t kIndexKeyWeight = 10000;
// InUse of a variable that the $IMPORT directive set.
constexpr std::int32_t kImportedInUse = -5;

bool BodyOpen() {
  const Compilation& comp = CompilationState();
  return comp.CurrentRoutine > 0 || comp.CurrentModuleTag > 0;
}

// After an error in the head the main program is current again, so the
// report refers to it.
void BackToMain() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  g.CurrentBlock = g.MainBlock;
  comp.CurrentModuleTag = 0;
}

// The end of the input part behind "(": the first ":" or ")" outside
// brackets; npos when there is none.
std::size_t InputPartEnd(std::string_view text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[') ++depth;
    if (c == ']') --depth;
    if (depth == 0 && (c == ':' || c == ')')) return i;
  }
  return std::string_view::npos;
}

// Adds one input (`output` false) or output of the block being compiled.
void AddBlockArgument(BlockRec& block, const std::string& name,
                      std::int32_t code, bool output) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  CheckVariableName(name);
  if (HasError(g)) return;
  const std::int32_t v = FindOrAddVariable(block, name, comp.StmtStart);
  if (HasError(g) || v <= 0) return;
  AddFuncRefArgument(*block.ModuleFuncStack, code);
  if (HasError(g)) return;
  const std::int32_t place = block.NIns + block.NOuts;
  if (place >= kMaxBlockInsOuts) {
    SetError(kErrBlockInsOutsLimit, std::to_string(kMaxBlockInsOuts));
    return;
  }
  const auto at = static_cast<std::size_t>(place);
  block.VarNoIns[at] = v;
  block.CopyBInsOuts[at] = kNoValue;
  if (output) {
    block.VarNoOuts[static_cast<std::size_t>(block.NOuts)] = v;
    ++block.NOuts;
  } else {
    ++block.NIns;
  }
}

// Adds the arguments of `list` (ranges expanded) as inputs or outputs.
void AddBlockArguments(BlockRec& block, std::string list, bool output) {
  Globals& g = G();
  ReplaceAllAnsi("..", std::string(1, kRangeMark), list);
  ArgumentList pending;
  while ((!list.empty() || !pending.empty()) && !HasError(g)) {
    std::string name;
    std::int32_t string_no = 0;
    NextArgument(pending, name, kNameCapacity, string_no, list);
    if (HasError(g) || name.empty()) continue;
    AddBlockArgument(block, name, string_no, output);
  }
  FreeArgumentList(pending);
}

// Reads "inputs : outputs)" or "arguments)" behind the head's "(".
void ParseBlockArguments(BlockRec& block, const std::string& args) {
  Globals& g = G();
  const std::size_t end = InputPartEnd(args);
  if (end == std::string::npos) {
    SetError(kErrNoColon);
    return;
  }
  block.HasColon = args[end] == ':';
  AddBlockArguments(block, args.substr(0, end), /*output=*/false);
  if (HasError(g) || !block.HasColon) return;
  const std::string rest = args.substr(end + 1);
  const std::size_t close = rest.rfind(')');
  if (close == std::string::npos) {
    SetError(kErrBadHead);
    return;
  }
  AddBlockArguments(block, rest.substr(0, close), /*output=*/true);
}

// The head fields of a block whose body starts now.
void StartBlockBody(BlockRec& block, const std::string& name,
                    const std::string& head, bool subprogram) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  block.StartPos = comp.StmtStart;
  if (LoadsLibrary()) {
    block.inFileName.clear();
  } else {
    block.inEqnWindow = true;
  }
  block.NAlphaVar = 0;
  block.AlphaVar.clear();
  block.NVarRefNo = 0;
  block.VarRefNo.clear();
  block.HeaderLine = head;
  block.theLineNo = comp.LineNo;
  block.isSubProgram = subprogram;
  block.ProcessedFirstEqn = false;
  // The old equations are freed at END; the body makes new ones.
  g.KeptEqnChain = block.FirstEqnHndl;
  block.FirstEqnHndl = nullptr;
  block.LastEqnHndl = nullptr;
  block.Name = CutText(name, kNameCapacity);
  block.UCName = UpperAscii(block.Name);
  block.NIns = 0;
  block.NOuts = 0;
  block.NEqns = 0;
  block.FirstBlock = 0;
  block.CanShowResiduals = false;
  block.HasError = false;
  block.doComplex = false;
  block.JCProcessed = false;
  block.isExternal = LoadsLibrary();
  block.ModuleFuncStack =
      NewFunctionRef(block.Name, kBlockHeadFuncNo, kModuleHeadArgBytes);
  for (std::int32_t n = 0; n < block.NVars; ++n)
    block.Variable[static_cast<std::size_t>(n)]->CommonVarNo = 0;
  g.CurrentEqn = nullptr;
}

// The block of `name`; an error of finding it stands only when another
// line of the Equations window already defines the block.
BlockRec* HeadBlock(const std::string& name) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  BlockRec* block = FindOrCreateModuleBlock(name);
  if (!HasError(g)) return block;
  const bool elsewhere = block && block->theLineNo >= 0 &&
                         block->theLineNo != comp.LineNo && block->inEqnWindow;
  if (elsewhere) return nullptr;
  ClearError(g);
  return block;
}

void ModuleHead(const std::string& head, std::size_t keyword_size,
                bool subprogram, bool& handled) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (BodyOpen()) {
    SetError(kErrNestedBodies);
    return;
  }
  if (comp.MainTextDone) {
    SetError(kErrBlockAfterMain);
    return;
  }
  handled = true;
  comp.RepeatCount = 0;
  ApplyNameCase(head.substr(0, keyword_size),
                subprogram ? "SUBPROGRAM" : "MODULE", comp.StmtStart,
                NameKind::Keyword);
  std::string rest = head.substr(keyword_size);
  std::erase(rest, ' ');
  const std::size_t open = rest.find('(');
  if (open == std::string::npos || open == 0) {
    SetError(kErrBadHead);
    return;
  }
  const std::string name = rest.substr(0, open);
  comp.OuterKeptEqnChain = g.KeptEqnChain;
  if (!LoadsLibrary()) CheckRoutineNameFree(name, /*check_routines=*/true);
  if (HasError(g)) return;
  BlockRec* block = HeadBlock(name);
  if (!block || HasError(g)) return;
  StartBlockBody(*block, name, head, subprogram);
  g.CurrentBlock = block;
  comp.CurrentModuleTag = block->Tag;
  comp.DefinitionList.push_back("MODSUB " + std::to_string(block->Tag));
  ParseBlockArguments(*block, rest.substr(open + 1));
  if (HasError(g)) BackToMain();
}

bool IsEndWord(std::string_view text) {
  if (!StartsWithUpper(text, "END")) return false;
  return text.size() == 3 || text[3] == ' ' || text[3] == '{';
}

// Without a colon in the head, the listed arguments beyond what the
// equations leave open are the outputs.
void SplitArgumentsByCount(BlockRec& block) {
  const std::int32_t listed = block.NIns;
  const std::int32_t inputs = std::clamp(
      block.NAlphaVar - block.NEqns - block.NEqnIntegralVars, 0, listed);
  block.NIns = inputs;
  block.NOuts = listed - inputs;
  for (std::int32_t k = 0; k < block.NOuts; ++k)
    block.VarNoOuts[static_cast<std::size_t>(k)] =
        block.VarNoIns[static_cast<std::size_t>(inputs + k)];
}

std::int32_t CountImported(const BlockRec& block) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < block.NAlphaVar; ++i) {
    const VariableRec* v =
        VariableAt(block, block.AlphaVar[static_cast<std::size_t>(i)]);
    if (v && v->InUse == kImportedInUse) ++count;
  }
  return count;
}

// The inputs leave the system of equations: they are known at each call.
void FixBlockInputs(BlockRec& block) {
  for (std::int32_t k = 0; k < block.NIns; ++k) {
    const std::int32_t v = block.VarNoIns[static_cast<std::size_t>(k)];
    VariableRec* var = VariableAt(block, v);
    if (!var || var->InUse < 0) continue;
    RemoveVarRefNo(*BlockBeingCompiled(), v);
    var->InUse = kFixedInUse;
  }
}

void ModuleEnd(bool& handled) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  BlockRec& block = *BlockBeingCompiled();
  handled = true;
  comp.CurrentModuleTag = 0;
  DisposeEquationChain(g.KeptEqnChain);
  g.KeptEqnChain = comp.OuterKeptEqnChain;
  comp.OuterKeptEqnChain = nullptr;
  block.EndPos = comp.StmtStart;
  block.NEqns = CountEquations(block);
  if (!block.HasColon) SplitArgumentsByCount(block);
  const std::int32_t imported = CountImported(block);
  const bool square =
      block.NIns > 0 && block.NOuts > 0 &&
      block.NEqns + block.NIns + imported + block.NEqnIntegralVars ==
          block.NAlphaVar;
  if (square) {
    FixBlockInputs(block);
    SortAlphaVars(block, 1, block.NAlphaVar);
  } else if (g.CalcBusy) {
    SetError(kErrBlockMismatch);
    comp.ErrorBlock = &block;
    block.HasError = true;
  }
  block.CanShowResiduals = true;
  g.CurrentBlock = g.MainBlock;
  g.MainBlock->StartPos = comp.StmtEnd + 1;
  g.MainBlock->EndPos = std::numeric_limits<std::int32_t>::max();
  g.CurrentEqn = nullptr;
}

// Sort key of the indices behind "[": each index weighs 10000 times the
// next.
std::int64_t IndexKeyValue(std::string_view name) {
  const char sep = G().ArgSeparator;
  std::int64_t key = 0;
  std::size_t p = name.find('[');
  if (p == std::string_view::npos) return 0;
  ++p;
  while (p < name.size()) {
    std::size_t end = name.find_first_of(std::string{sep, ']'}, p);
    if (end == std::string_view::npos) end = name.size();
    std::int32_t piece = 0;
    if (!StrToIntRounded(name.substr(p, end - p), piece)) piece = 0;
    key = key * kIndexKeyWeight + piece;
    if (end >= name.size() || name[end] == ']') break;
    p = end + 1;
  }
  return key;
}

bool VarNameLess(std::string_view a, std::string_view b) {
  const std::size_t ia = a.find('[');
  const std::size_t ib = b.find('[');
  if (ia == std::string_view::npos || ib == std::string_view::npos)
    return a < b;
  const std::string_view array_a = a.substr(0, ia);
  const std::string_view array_b = b.substr(0, ib);
  if (array_a != array_b) return array_a < array_b;
  return IndexKeyValue(a) < IndexKeyValue(b);
}

}  // namespace

void ModuleStatement(std::string& text, bool& handled) {
  Compilation& comp = CompilationState();
  const std::string t(TrimLeft(text));
  if (t.empty()) return;
  const bool subprogram = StartsWithUpper(t, "SUBPROGRAM");
  const std::size_t keyword_size = subprogram ? 10 : 6;
  if ((subprogram || StartsWithUpper(t, "MODULE")) && t.size() > keyword_size &&
      t[keyword_size] == ' ') {
    ModuleHead(t, keyword_size, subprogram, handled);
    return;
  }
  if (!IsEndWord(t) || comp.DuplicateOpen) return;
  if (comp.CurrentModuleTag == 0) {
    if (comp.CurrentRoutine == 0) SetError(kErrMisplacedEnd);
    return;
  }
  ApplyNameCase(t.substr(0, 3), "END", comp.StmtStart, NameKind::Keyword);
  ModuleEnd(handled);
}

void SortAlphaVars(BlockRec& block, std::int32_t first, std::int32_t last) {
  if (first < 1 || last <= first ||
      last > static_cast<std::int32_t>(block.AlphaVar.size()))
    return;
  const auto begin = block.AlphaVar.begin() + (first - 1);
  const auto end = block.AlphaVar.begin() + last;
  std::stable_sort(begin, end, [&](std::int32_t x, std::int32_t y) {
    const VariableRec* a = VariableAt(block, x);
    const VariableRec* b = VariableAt(block, y);
    if (!a || !b) return false;
    return VarNameLess(a->UCName, b->UCName);
  });
}

}  // namespace kyv

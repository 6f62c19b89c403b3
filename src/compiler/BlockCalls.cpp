// BlockCalls.cpp - CALL statements of SUBPROGRAMs and MODULEs: the output
// equations of a subprogram call, and the copies of a module's variables
// and equations that a module call puts into the main program.
#include "compiler/BlockCalls.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "compiler/CallStatements.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/ProceduralStatements.h"
#include "compiler/VariableNames.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DisplayCallRecords.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "solver/TokenWalk.h"

namespace kyv {

namespace {

constexpr std::int32_t kBlockCallHelp = 361;

// The arguments of a call, split into inputs and outputs (element names),
// with the call-record entry of each element.
struct CallParts {
  std::vector<std::string> ins;
  std::vector<std::string> outs;
  std::vector<std::int32_t> in_entries;
  std::vector<std::int32_t> out_entries;
};

const char* BlockKind(const BlockRec& block) {
  return block.isSubProgram ? "Subprogram" : "Module";
}

void CountError(const BlockRec& block, std::int32_t error) {
  SetError(error, BlockKind(block));
  G().NextHelpContext = kBlockCallHelp;
}

// Splits the call at its colon or, when neither the head nor the call has
// one, after the block's inputs; checks the counts (errors 183, 184).
bool SplitCall(const BlockRec& block, const std::string& call,
               CallParts& parts) {
  const std::size_t open = call.find('(');
  const std::size_t close = call.rfind(')');
  if (close == std::string::npos || close < open) {
    SetError(kErrUnmatchedParens);
    return false;
  }
  const std::string inner = call.substr(open + 1, close - open - 1);
  const std::size_t colon = FindCallColon(inner);
  std::int32_t written = 0;
  if (colon != std::string::npos) {
    parts.ins = CallArguments(inner.substr(0, colon), written, nullptr,
                              &parts.in_entries);
    if (!HasError())
      parts.outs = CallArguments(inner.substr(colon + 1), written, nullptr,
                                 &parts.out_entries);
  } else {
    parts.ins = CallArguments(inner, written, nullptr, &parts.in_entries);
    const auto split = std::min<std::size_t>(
        parts.ins.size(), static_cast<std::size_t>(block.NIns));
    const auto at = static_cast<std::ptrdiff_t>(split);
    parts.outs.assign(parts.ins.begin() + at, parts.ins.end());
    parts.ins.resize(split);
    parts.out_entries.assign(parts.in_entries.begin() + at,
                             parts.in_entries.end());
    parts.in_entries.resize(split);
  }
  if (HasError()) return false;
  if (colon == std::string::npos && block.HasColon) {
    CountError(block, kErrCallColonMissing);
    return false;
  }
  if (static_cast<std::int32_t>(parts.ins.size()) != block.NIns ||
      static_cast<std::int32_t>(parts.outs.size()) != block.NOuts) {
    CountError(block, kErrCallArgumentCount);
    return false;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) {
    if (!text.empty()) text += G().ArgSeparator;
    text += n;
  }
  return text;
}

// Translates `stmt` as an equation of the current block; the new equation,
// or null after an error.
EquationRec* TranslateGenerated(std::string stmt, std::int32_t start,
                                std::int32_t end, std::int32_t line) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  g.CurrentEqn = nullptr;
  comp.RangeArgsInCall = true;
  TranslateEquation(stmt, start, end, /*is_condition=*/false, line);
  comp.RangeArgsInCall = false;
  if (HasError(g)) return nullptr;
  return g.CurrentEqn;
}

// --------------------------------------------------------- subprograms

void TranslateSubprogramCall(BlockRec& block, const std::string& name,
                             const CallParts& parts, std::int32_t start,
                             std::int32_t end, std::int32_t line) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  block.inUse = true;
  block.AppendtoMain = false;
  block.CalledBy = BlockBeingCompiled()->Tag;
  const std::string assign = comp.CurrentRoutine != 0 ? ":=" : "=";
  const std::string inputs = Joined(parts.ins);
  const std::string sep(1, g.ArgSeparator);
  for (std::int32_t k = 1; k <= block.NOuts; ++k) {
    const std::string stmt = parts.outs[static_cast<std::size_t>(k - 1)] +
                             assign + name + "(" + inputs + sep +
                             std::to_string(k) + ")";
    EquationRec* eqn = TranslateGenerated(stmt, start, end, line);
    if (!eqn) return;
    AppendDisplayCallRecord(block.Name, kBlockCallFuncNo, parts.in_entries,
                            parts.out_entries);
    if (HasError(g)) return;
    MarkNotReusable();
    eqn->OneUnknown = false;
    eqn->CallsFunction = true;
    eqn->EType = RealImagType::realOnly;
    if (k == 1 && comp.CurrentRoutine != 0) LinkPendingTest(comp.PendingTest);
  }
}

// ------------------------------------------------------------- modules

// The mark @tag\n of call n of a module in the main program.
// Built by appending: GCC 12 at -O3 misreads "@" + std::string as an
// overlapping copy.
std::string ModuleCopyTag(const BlockRec& block, std::int32_t call_no) {
  std::string tag(1, '@');
  tag += std::to_string(block.Tag);
  tag += '\\';
  tag += std::to_string(call_no);
  return tag;
}

// The main-program name of module variable `var` in call `call_no`.
std::string CopyName(const BlockRec& block, std::int32_t call_no,
                     const VariableRec& var) {
  return CutText(ModuleCopyTag(block, call_no) + "." + var.Name,
                 kNameCapacity);
}

VariableRec* MainVar(std::int32_t n) { return VariableAt(*G().MainBlock, n); }

// copy = main variable: a COMMON variable of the module in this call.
void LinkModuleCommon(const std::string& copy, const VariableRec& var,
                      std::int32_t start, std::int32_t end, std::int32_t line) {
  const VariableRec* main_var = MainVar(var.CommonVarNo);
  if (!main_var) return;
  EquationRec* eqn =
      TranslateGenerated(copy + "=" + main_var->Name, start, end, line);
  if (!eqn) return;
  MarkNotReusable();
  eqn->EHide = true;
  eqn->OneUnknown = false;
  eqn->EType = RealImagType::realOnly;
}

// The copies of the module's variables in the main program; each module
// variable's Extra becomes its copy's number.
void ExpandModuleVariables(BlockRec& block, std::int32_t call_no,
                           const std::string& call, std::int32_t start,
                           std::int32_t end, std::int32_t line) {
  Globals& g = G();
  block.CallStatementList.push_back("CALL " + call);
  for (std::int32_t n = 1; n <= block.NVars && !HasError(g); ++n) {
    VariableRec& var = *VariableAt(block, n);
    var.Extra = 0;
    if (var.InUse == 0 && var.CommonVarNo <= 0) continue;
    const std::string copy = CopyName(block, call_no, var);
    if (var.CommonVarNo > 0) LinkModuleCommon(copy, var, start, end, line);
    if (HasError(g)) return;
    const std::int32_t c = FindOrAddVariable(copy, -1);
    if (HasError(g) || c <= 0) return;
    VariableRec& cv = *MainVar(c);
    cv.Value = var.Value;
    cv.Guess = var.Guess;
    cv.Lower = var.Lower;
    cv.Upper = var.Upper;
    cv.Units = var.Units;
    cv.DisplayF = var.DisplayF;
    cv.isStringVar = var.isStringVar;
    cv.CommonVarNo = 0;
    cv.AutoSetUnits = false;
    cv.KeyVarNo = 0;
    cv.ModBlockNo = block.Tag;
    cv.ModCallNo = call_no;
    cv.ModVarNo = n;
    cv.Extra = n;
    var.Extra = c;
  }
  // Limits and guesses taken from other module variables name their copies.
  const auto copy_of = [&](std::int32_t v) {
    const VariableRec* var = VariableAt(block, v);
    return var ? var->Extra : 0;
  };
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    const VariableRec& var = *VariableAt(block, n);
    VariableRec* cv = MainVar(var.Extra);
    if (var.Extra <= 0 || !cv) continue;
    cv->GuessVarNo = copy_of(var.GuessVarNo);
    cv->LowerVarNo = copy_of(var.LowerVarNo);
    cv->UpperVarNo = copy_of(var.UpperVarNo);
  }
}

// A link equation a = b takes b's guess and the tighter of both limits.
void CopyBoundsForLink(const EquationRec& eqn) {
  const auto& code = eqn.PolArray;
  if (code.size() < 4 || code[0] != kTokVariable || code[2] != kTokVariable)
    return;
  VariableRec* a = MainVar(code[1]);
  const VariableRec* b = MainVar(code[3]);
  if (!a || !b) return;
  a->Guess = b->Guess;
  a->Lower = std::max(a->Lower, b->Lower);
  a->Upper = std::min(a->Upper, b->Upper);
}

// The shown link of a module call carries the call for the formatted
// equations: each element's text as a string value.
void AppendModuleCallRecord(const BlockRec& block, const CallParts& parts) {
  std::vector<std::int32_t> ins;
  std::vector<std::int32_t> outs;
  for (const std::string& a : parts.ins) ins.push_back(StoreStringValue(a));
  for (const std::string& a : parts.outs) outs.push_back(StoreStringValue(a));
  AppendDisplayCallRecord(block.Name, kBlockCallFuncNo, ins, outs);
}

// copy = argument for each input and output of the call.
void LinkModuleArguments(const BlockRec& block, const CallParts& parts,
                         std::int32_t start, std::int32_t end,
                         std::int32_t line) {
  const std::int32_t total = block.NIns + block.NOuts;
  for (std::int32_t p = 0; p < total; ++p) {
    const std::string& arg =
        p < block.NIns ? parts.ins[static_cast<std::size_t>(p)]
                       : parts.outs[static_cast<std::size_t>(p - block.NIns)];
    const VariableRec* var =
        VariableAt(block, block.VarNoIns[static_cast<std::size_t>(p)]);
    const VariableRec* copy = var ? MainVar(var->Extra) : nullptr;
    if (!copy) continue;
    EquationRec* eqn =
        TranslateGenerated(copy->Name + "=" + arg, start, end, line);
    if (!eqn) return;
    MarkNotReusable();
    CopyBoundsForLink(*eqn);
    eqn->EHide = p + 1 < total;
    eqn->EType = RealImagType::realOnly;
    if (!eqn->EHide) AppendModuleCallRecord(block, parts);
  }
}

std::unique_ptr<FunctionRefRec> CopyFunctionRef(const FunctionRefRec& ref) {
  auto copy = std::make_unique<FunctionRefRec>(ref);
  copy->next = nullptr;
  return copy;
}

// The call references of `from`, copied into `to` and chained in order.
void CopyFunctionRefs(EquationRec& to, const EquationRec& from) {
  const auto copy_chain = [&](const FunctionRefRec* head) {
    FunctionRefRec* first = nullptr;
    FunctionRefRec* last = nullptr;
    for (const FunctionRefRec* r = head; r; r = r->next) {
      to.FuncRefs.push_back(CopyFunctionRef(*r));
      FunctionRefRec* made = to.FuncRefs.back().get();
      (last ? last->next : first) = made;
      last = made;
    }
    return first;
  };
  to.FirstNArgFuncRefHndl = copy_chain(from.FirstNArgFuncRefHndl);
  to.FirstFuncRefHndl = copy_chain(from.FirstFuncRefHndl);
}

// The code of module equation `from` in copy `to`: variable operands name
// the copies, and so do the constants that code a module variable.
void CopyEquationCode(EquationRec& to, const EquationRec& from,
                      const BlockRec& block) {
  to.ConArray = from.ConArray;
  to.ConUnitsArray = from.ConUnitsArray;
  to.StrArray = from.StrArray;
  to.PolArray = from.PolArray;
  to.VarCodeConstants = from.VarCodeConstants;
  CopyFunctionRefs(to, from);
  auto& code = to.PolArray;
  for (std::size_t i = 0; i + 1 < code.size(); ++i) {
    if (code[i] == kTokEnd) break;
    if (!TokenHasOperandWord(code[i])) continue;
    ++i;
    if (code[i - 1] != kTokVariable && code[i - 1] != kTokImagPart) continue;
    const VariableRec* var = VariableAt(block, code[i]);
    if (var && var->Extra > 0) code[i] = var->Extra;
  }
  for (const std::int32_t at : to.VarCodeConstants) {
    Real& c = to.ConArray[static_cast<std::size_t>(at)];
    const auto n = static_cast<std::int32_t>(c) - kTableStringVarCode;
    const VariableRec* var = VariableAt(block, n);
    if (var && var->Extra > 0)
      c = static_cast<Real>(var->Extra + kTableStringVarCode);
  }
}

// Each module equation, copied into the main program for call `call_no`.
void CopyModuleEquations(const BlockRec& block, std::int32_t call_no,
                         std::int32_t line) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::string prefix = ModuleCopyTag(block, call_no) + ": ";
  for (const EquationRec* e = block.FirstEqnHndl; e && !HasError(g);
       e = e->NextEqn) {
    assert(e->PropFuncs.empty() && "module equations hold no property calls");
    // The copy is made afresh in every compile, never taken over.
    NewEquationRec("~" + prefix + e->PEqn, line);
    if (HasError(g) || !g.CurrentEqn) return;
    EquationRec& copy = *g.CurrentEqn;
    copy.PEqn = prefix + e->PEqn;
    CopyEquationCode(copy, *e, block);
    copy.Skip = false;
    copy.Block = 0;
    copy.EHide = true;
    copy.OneUnknown = e->OneUnknown;
    copy.CallsFunction = e->CallsFunction;
    copy.CallBlockNo = e->CallBlockNo;
    copy.EType = e->EType;
    copy.UsesTableRunNo = e->UsesTableRunNo;
    copy.DoCheckUnits = false;
    if (!comp.StandAloneTranslation) ++g.MainBlock->NEqns;
  }
}

void TranslateModuleCall(BlockRec& block, const std::string& call,
                         const CallParts& parts, std::int32_t start,
                         std::int32_t end, std::int32_t line) {
  Globals& g = G();
  block.inUse = true;
  block.AppendtoMain = true;
  if (block.CalledBy == 0) block.CalledBy = BlockBeingCompiled()->Tag;
  const std::int32_t call_no = ++block.NCalls;
  ExpandModuleVariables(block, call_no, call, start, end, line);
  if (HasError(g)) return;
  LinkModuleArguments(block, parts, start, end, line);
  if (HasError(g)) return;
  CopyModuleEquations(block, call_no, line);
}

BlockRec* FindCalledBlock(const std::string& upper) {
  const Globals& g = G();
  for (std::size_t b = 1; b < g.BlockList.size(); ++b) {
    BlockRec* block = g.BlockList[b].get();
    if (block && block->UCName == upper &&
        (block->isExternal || block->inEqnWindow))
      return block;
  }
  return nullptr;
}

}  // namespace

bool TranslateBlockCall(const std::string& name, const std::string& call,
                        std::int32_t stmt_start, std::int32_t stmt_end,
                        std::int32_t line_no) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  BlockRec* block = FindCalledBlock(UpperAscii(name));
  if (!block) return false;
  if (block == BlockBeingCompiled()) {
    SetError(kErrRecursion);
    return true;
  }
  CallParts parts;
  if (!SplitCall(*block, call, parts)) return true;
  const bool from_main =
      BlockBeingCompiled() == g.MainBlock && comp.CurrentRoutine == 0;
  if (block->isSubProgram || !from_main || block->NEqnIntegralVars > 0) {
    TranslateSubprogramCall(*block, name, parts, stmt_start, stmt_end, line_no);
    return true;
  }
  if (g.MainBlock->doComplex) {
    SetError(kErrFunctionInComplex);
    g.NextHelpContext = kBlockCallHelp;
    return true;
  }
  TranslateModuleCall(*block, call, parts, stmt_start, stmt_end, line_no);
  return true;
}

}  // namespace kyv

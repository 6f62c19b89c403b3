// Disposal.cpp - freeing of shared records and the document resets.
#include "core/document/Disposal.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/document/CustomColors.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"

namespace kyv {

// Frees the records that blocks, routines and the document share, and puts the document back to
// its empty state. Equation and parameter records live in stores in the globals and are linked by
// raw pointers, so the dispose functions ask the store whether it still owns a record before
// following its link. Larger resets are built from these functions, with registered hooks letting
// other parts of the program drop their own state at fixed points. FullReset decides whether
// library routines and external blocks go too. Anything that shortens a list or table must first
// free the chains reached through it.
inline constexpr std::int32_t kLowestConditionExp = 4;
inline constexpr std::int32_t kHighestConditionExp = 14;
inline constexpr std::int32_t kDefaultConditionExp = 7;

void RegisterDocumentHook(DocumentHook hook, std::function<void()> action) {
  G().DocumentHooks.emplace_back(hook, std::move(action));
}

void RegisterVariableRefHook(VariableRefHook hook) {
  G().VariableRefHooks.push_back(std::move(hook));
}

// Actions for the same hook run in the order they were registered, on the calling thread, and the
// caller continues after the last one returns.
void RunDocumentHooks(DocumentHook hook) {
  // Indexed: an action may register further actions.
  auto& hooks = G().DocumentHooks;
  for (std::size_t i = 0; i < hooks.size(); ++i)
    if (hooks[i].first == hook) hooks[i].second();
}

EquationRec* NewEquationRec() {
  EquationRec* eqn = G().EquationStore.New();
  if (!eqn) ReportOutOfMemory();
  return eqn;
}

ParRec* NewParRecHandle() {
  ParRec* par = G().ParStore.New();
  if (!par) ReportOutOfMemory();
  return par;
}

// Works hand in hand with DisposeEquationRec: that function calls this one for each record it
// frees, so loop information nested inside a loop equation is released too.
void DisposeLoopEqnInfo(EquationRec* eqn) {
  if (!eqn || !eqn->LoopEqnInfo) return;
  EquationRec* loop_eqn = eqn->LoopEqnInfo->LoopEqnHndl;
  if (loop_eqn) {
    // The loop equation is detached first, so the pointer that DisposeEquationRec advances ends as
    // null and nothing behind it is followed.
    loop_eqn->NextEqn = nullptr;
    DisposeEquationRec(loop_eqn);
  }
  eqn->LoopEqnInfo.reset();
}

// The handle is taken by reference and moved on, so a list head passed here stays valid after its
// first record goes.
void DisposeEquationRec(EquationRec*& handle) {
  if (!handle) return;
  // A record the store no longer holds was freed before: neither it nor
  // the chain behind it may be touched.
  if (!G().EquationStore.Owns(handle)) {
    handle = nullptr;
    return;
  }
  // The link is read before the record is freed; afterwards it could no longer be reached.
  EquationRec* next = handle->NextEqn;
  DisposeLoopEqnInfo(handle);
  (void)G().EquationStore.Dispose(handle);
  handle = next;
}

void DisposeEquationChain(EquationRec*& first) {
  while (first) DisposeEquationRec(first);
}

void DisposeParRecList(ParRec*& first) {
  while (first) {
    if (!G().ParStore.Owns(first)) {
      first = nullptr;  // freed before: the rest is not ours to walk
      return;
    }
    ParRec* next = first->next;
    (void)G().ParStore.Dispose(first);
    first = next;
  }
}

// Routine numbers start at 1, and the upper bound is NFuncProcs, not the table's size. Null means
// an invalid number or an empty slot.
static const FuncProcRec* RoutineAt(std::int32_t func_no) {
  const Globals& g = G();
  if (func_no < 1 || func_no > g.NFuncProcs) return nullptr;
  return g.FuncProcTable[func_no].get();
}

// Looks up the owning routine through each parameter's inFuncNo, so it must run while the routine
// is still in its slot and the parameters still exist.
void SaveParRecUnits(const ParRec* first) {
  for (const ParRec* p = first; p; p = p->next) {
    const FuncProcRec* routine = RoutineAt(p->inFuncNo);
    if (!p->SetUnits || !routine) continue;
    auto saved = std::make_unique<ParRec>(*p);
    // The copy is filed under the routine's name because routine numbers change when the table is
    // packed. Its link is cleared, as the chain it came from is about to be freed.
    saved->UCName = routine->UCName;
    saved->next = nullptr;
    G().KeptParSettings.push_back(std::move(saved));
  }
}

void DisposeFuncProc(std::int32_t func_no) {
  auto& table = G().FuncProcTable;
  if (func_no < 1 || func_no >= static_cast<std::int32_t>(table.size())) return;
  FuncProcRec* routine = table[func_no].get();
  if (!routine) return;
  DisposeEquationChain(routine->FirstEqnHndl);
  // Units are saved before the chain is freed, and the slot is cleared last because saving needs
  // the routine's name. The extra parameter chains are freed without being saved.
  SaveParRecUnits(routine->FirstParHndl);
  DisposeParRecList(routine->FirstParHndl);
  for (ParRec*& chain : routine->ExtraParChains) DisposeParRecList(chain);
  table[func_no].reset();
}

void PurgeFuncProcs() {
  Globals& g = G();
  for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
    const FuncProcRec* routine = g.FuncProcTable[n].get();
    // Library routines survive unless this is a full reset.
    if (routine && (!routine->FromLibrary || g.FullReset)) DisposeFuncProc(n);
  }
  // Pack the survivors down in their order; routine numbers change.
  std::int32_t kept = 0;
  // With slots 1 to 3 filled and 2 freed, routine 3 moves to slot 2 and the count becomes 2.
  // Moving downwards in rising order never overwrites a survivor, as the target slot is already
  // empty.
  for (std::size_t n = 1; n < g.FuncProcTable.size(); ++n) {
    if (!g.FuncProcTable[n]) continue;
    ++kept;
    if (static_cast<std::size_t>(kept) == n) continue;
    g.FuncProcTable[kept] = std::move(g.FuncProcTable[n]);
    // A routine's parameters name its slot.
    for (ParRec* p = g.FuncProcTable[kept]->FirstParHndl; p; p = p->next)
      p->inFuncNo = kept;
  }
  // Set after the freeing loop, since both that loop and the unit saving rely on the old count.
  g.NFuncProcs = kept;
  InvalidateCompile(StatusReason::DocumentReset);
}

void ClearBlockVariables(BlockRec* block) {
  if (!block) return;
  block->Variable.clear();
  block->NVars = 0;
  block->NAlphaVar = 0;
  block->NVarRefNo = 0;
  // The hash table is refilled with zeros at its full size, not emptied, so it can be indexed
  // straight away.
  block->VarNameHashHndl.assign(kVarHashSlots + 1, 0);
  block->ArrayFirstElement.clear();
}

// Entry 0, the main block, is skipped and just has some fields cleared. The blocks' equation
// chains must be freed beforehand, because DisposeBlockEquations finds them through this list.
void DisposeSubBlocks() {
  Globals& g = G();
  auto& list = g.BlockList;
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (!list[i]->isExternal || g.FullReset) {
      // The current block is redirected before its record goes, so the pointer is never left on a
      // freed block.
      if (g.CurrentBlock == list[i].get()) g.CurrentBlock = g.MainBlock;
      list[i].reset();
    } else {
      list[i]->inUse = false;
    }
  }
  // Survivors keep their order; their Tag is not renumbered.
  list.erase(std::remove(list.begin() + 1, list.end(), nullptr), list.end());
  g.MainBlock->StartPos = 0;
  g.MainBlock->VarInfoEqnList.clear();
}

static bool CallsLookupFunction(const EquationRec& eqn) {
  return std::any_of(eqn.PolArray.begin(), eqn.PolArray.end(), [](auto t) {
    // A range test over token numbers: it holds as long as the lookup tokens are numbered without
    // a gap between these two ends.
    return t >= kTokLookup && t <= kTokLookupRow;
  });
}

void DisposeLookupFiles(bool release_texts) {
  Globals& g = G();
  auto& files = g.LookupFiles;
  files.erase(std::remove_if(files.begin(), files.end(),
                             [](const auto& f) { return !f->inLibraryFile; }),
              files.end());
  if (!release_texts) return;
  // Only equations that read a lookup table lose their text; the others
  // keep theirs.
  for (EquationRec* e = g.CurrentBlock->FirstEqnHndl; e; e = e->NextEqn)
    if (CallsLookupFunction(*e)) e->PEqn.clear();
}

void ResetCommentInfo() {
  Globals& g = G();
  // The kept list is replaced, not extended. A second call in a row finds the comment chain empty
  // and so leaves nothing kept.
  g.KeptCommentChain.clear();
  for (const CommentInfoRec& c : g.CommentChain)
    if (c.OffsetX != 0 || c.OffsetY != 0) g.KeptCommentChain.push_back(c);
  g.CommentChain.clear();
}

void ClearRandomValues() { G().RandomValueList.clear(); }

// Frees the equation chains of every block a reset may touch.
static void DisposeBlockEquations() {
  Globals& g = G();
  for (const auto& block : g.BlockList) {
    if (block->isExternal && !g.FullReset) continue;
    DisposeEquationChain(block->FirstEqnHndl);
    block->LastEqnHndl = nullptr;  // never left pointing at a freed record
  }
}

// Variables themselves survive, along with units the user set; what goes is the equations and what
// compiling them left on the variables.
void DisposeCompiledEquations(std::int32_t mode) {
  Globals& g = G();
  InvalidateCompile(StatusReason::DocumentReset);
  if (mode == 1) {
    PurgeFuncProcs();
    RunDocumentHooks(DocumentHook::HideSolution);
  }
  RunDocumentHooks(DocumentHook::PropertyCachesStale);
  // Announced before the chains are freed, so an action that runs here can still read the records
  // it has to let go of.
  RunDocumentHooks(DocumentHook::EquationsFreed);
  DisposeBlockEquations();
  for (const auto& block : g.BlockList) {
    if (block->isExternal && !g.FullReset) continue;
    for (std::int32_t n = 0; n < block->NVars; ++n) {
      VariableRec& v = *block->Variable[n];
      // This also wipes the mark of a variable set by $IMPORT.
      v.InUse = 0;
      v.ArrayNo = kNotArrayElement;
      v.CommonVarNo = 0;
      // Units that were set automatically are cleared along with their flag, while other units
      // stay.
      if (v.AutoSetUnits) {
        v.AutoSetUnits = false;
        v.Units.clear();
      }
    }
    block->CopyBInsOuts.fill(kNoValue);
  }
}

static void ResetSettings() {
  Globals& g = G();
  g.UnitInfo = g.DefaultUnitInfo;
  // The font choice outlives the reset, so it is carried across the assignment of the defaults.
  const std::int32_t font = g.FormatInfo.SFontNo;
  const std::int32_t font_size = g.FormatInfo.SFontSizeNo;
  g.FormatInfo = g.DefaultFormatInfo;
  g.FormatInfo.SFontNo = font;
  g.FormatInfo.SFontSizeNo = font_size;
  // Defaults outside 4 to 14 are replaced: 20 becomes 7, while 14 is kept.
  std::int32_t& exp = g.FormatInfo.ConditionNumberMaxExp;
  if (exp < kLowestConditionExp || exp > kHighestConditionExp)
    exp = kDefaultConditionExp;
  g.StopCriteria = g.DefaultStopCriteria;
  // Comes after the defaults are copied, which would otherwise overwrite it.
  if (DistributableProgram()) g.FormatInfo.AutoCheckUnits = false;
  // The main program carries the settings its directives gave; the
  // evaluator and the status bar read them there.
  if (BlockRec* main = g.MainBlock) {
    main->UnitInfo = g.UnitInfo;
    main->HasUnitInfo = false;
    main->doComplex = g.FormatInfo.doComplex;
  }
  g.ImagUnitChar = g.FormatInfo.Usingj ? 'j' : 'i';
}

void ForgetAnalysisResults() {
  Globals& g = G();
  // A running optimisation keeps its state; only its claim to be the
  // result on show goes.
  g.MinMaxState.IsResult = false;
  g.SensitivityResult = SensitivityResultRec{};
  g.UncertaintyResults = UncertaintyResultsRec{};
}

// Resetting stays true from the first hook to the last, so hook actions can tell that a reset is
// under way. The order is fixed by dependencies: equations are freed while the routines and blocks
// that lead to them exist, and settings are restored after that.
void ResetDocument() {
  Globals& g = G();
  g.Resetting = true;
  RunDocumentHooks(DocumentHook::ResetStart);
  RunDocumentHooks(DocumentHook::HelpMenu);
  ResetCommentInfo();
  RunDocumentHooks(DocumentHook::Diagram);
  RunDocumentHooks(DocumentHook::Report);
  RunDocumentHooks(DocumentHook::EquationsWindow);
  RunDocumentHooks(DocumentHook::MainWindowCaption);
  if (!LoadsLibrary()) RunDocumentHooks(DocumentHook::Tables);
  ClearBlockVariables(g.MainBlock);
  if (!LoadsLibrary()) RunDocumentHooks(DocumentHook::Plots);
  // Texts need no release here, as the equations themselves are freed a few steps later.
  DisposeLookupFiles(/*release_texts=*/false);
  RunDocumentHooks(DocumentHook::SolverStructure);
  // Must precede DisposeSubBlocks, which removes the blocks whose chains are freed here.
  DisposeBlockEquations();
  PurgeFuncProcs();
  DisposeSubBlocks();
  RunDocumentHooks(DocumentHook::Windows);
  RunDocumentHooks(DocumentHook::OtherDocumentState);
  g.MinMaxSettings = MinMaxSettingsRec();
  g.DocumentWindows = DocumentWindowsRec();
  SetDefaultCustomColors();

  MarkSaved(StatusReason::DocumentReset);
  g.AskAddLookupRows = true;
  g.NativeLibraryAnswer = 0;
  g.OutsideWriteAnswer = 0;
  g.DocumentMacroAnswer = 0;
  ClearError(g);
  InvalidateResults(StatusReason::DocumentReset);
  g.ResidualsCurrent = false;
  InvalidateCompile(StatusReason::DocumentReset);
  g.MainBlock->NEqnIntegralVars = 0;
  g.MainBlock->LastEqnHndl = nullptr;
  RunDocumentHooks(DocumentHook::PropertyCachesReset);
  g.CallTraceList.clear();
  g.LongStringList.clear();
  g.UnitSearchBackward = false;
  DisposeEquationChain(g.KeptEqnChain);
  g.KeptEqnIndex = KeptEqnIndexRec{};
  DisposeEquationRec(g.StandAloneEqn);
  // The loop frees one record per entry and may leave a following record in it; the clear then
  // drops the entries themselves.
  for (EquationRec*& eqn : g.MacroEquations) DisposeEquationRec(eqn);
  g.MacroEquations.clear();
  g.EqnBeforeCurrent = nullptr;
  ClearRandomValues();

  ResetSettings();
  // An external block can survive the reset and still be current, a case DisposeSubBlocks leaves
  // alone, so the main block is made current here. CurrentEqn is cleared because it may point to a
  // freed equation.
  g.CurrentBlock = g.MainBlock;
  g.CurrentEqn = nullptr;
  RunDocumentHooks(DocumentHook::ActiveWindow);

  g.KeyVarComments.clear();
  g.UncertaintySetup = UncertaintySetupRec{};
  ForgetAnalysisResults();
  g.UncheckedEquationList.clear();
  g.DocumentWorkingFolder.clear();
  g.DocumentPixelsPerInch = 96;
  g.KeyVarCount = 0;
  g.KeyVarList.clear();
  g.MacroVarCount = 0;
  g.MacroVarList.clear();
  g.NeedSecondPass = false;
  g.WarningsEnabled = true;
  RunDocumentHooks(DocumentHook::DefaultVarInfoFile);
  RunDocumentHooks(DocumentHook::EquationsUndo);
  g.Resetting = false;
}

}  // namespace kyv

// CompileDriver.cpp - the compile driver: resets, the one or two passes,
// and the do-last block.
#include "compiler/CompileDriver.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/MainPass.h"
#include "compiler/PostfixTranslator.h"
#include "compiler/ReferenceDirective.h"
#include "core/document/Bookkeeping.h"
#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/document/IterationTrace.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "solver/Evaluator.h"
#include "solver/ResidualSweep.h"
#include "units/NamedConstants.h"

namespace kyv {

namespace {

constexpr std::int32_t kTraceLengthDefault = 1000;
// A variable with this ArrayNo has no stored row number, so CountArrayTableSize reads the row from
// the text of its first index.
constexpr std::int32_t kNoArrayNo = -32766;
// A negative InUse marks a variable as fixed; FixMainVariables gives this value to the main
// variables before the do-last equations are compiled.
constexpr std::int32_t kFixedFromOutside = -1;

}  // namespace

void ResetExternalInputs() {
  Globals& g = G();
  // A command-driven run keeps its external inputs; otherwise their marks are taken off before
  // each compile.
  if (CommandDriven()) return;
  BlockRec& main = *g.MainBlock;
  for (std::int32_t n = 0; n < main.NVars; ++n) {
    VariableRec& v = *main.Variable[static_cast<std::size_t>(n)];
    if (v.InUse == kExternalInputInUse) v.InUse = 0;
  }
}

// Rows run from the lowest to the highest first index, gaps included, and columns are the distinct
// names with that index replaced by "i". X[1], X[2] and Y[5] give 5 - 1 + 1 = 5 rows and the 2
// columns X[i] and Y[i]. A second index stays in the name, so with a comma as separator X[1,1] and
// X[1,2] count as two columns.
void CountArrayTableSize() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const BlockRec& main = *g.MainBlock;
  // The limits start crossed, so a document without shown array variables ends with highest below
  // lowest and gets 0 rows.
  std::int32_t lowest = 32766;
  std::int32_t highest = -32766;
  std::set<std::string> columns;
  for (std::int32_t k = 1; k <= main.NAlphaVar &&
                           k < static_cast<std::int32_t>(main.AlphaVar.size());
       ++k) {
    const std::int32_t n = main.AlphaVar[static_cast<std::size_t>(k)];
    const VariableRec* found = VariableAt(main, n);
    if (!found) continue;
    const VariableRec& v = *found;
    const std::string& name = v.Name;
    const std::size_t open = name.find('[');
    if (name.empty() || name.front() == '@' || open == std::string::npos ||
        v.Show <= 0)
      continue;
    const std::size_t close =
        name.find_first_of(std::string("]") + g.ArgSeparator, open + 1);
    std::int32_t row = v.ArrayNo;
    // A first index that does not read as a number leaves the variable out of both the rows and
    // the columns.
    if (row == kNoArrayNo) {
      if (!StrToIntRounded(name.substr(open + 1, close - open - 1), row))
        continue;
    }
    lowest = std::min(lowest, row);
    highest = std::max(highest, row);
    std::string column = name.substr(0, open + 1) + "i";
    if (close != std::string::npos) column += name.substr(close);
    columns.insert(column);
  }
  comp.ArrayTableRows = highest >= lowest ? highest - lowest + 1 : 0;
  comp.ArrayTableCols = static_cast<std::int32_t>(columns.size());
  // The sizes are known only after the first pass, so equations that use them must be compiled
  // again. RunStage tests this flag right after the call.
  g.NeedSecondPass = true;
}

CompileSequence::CompileSequence(CompileAim aim, bool ShowSummary,
                                 bool SolveRequest)
    : aim_(aim), show_summary_(ShowSummary), solve_request_(SolveRequest) {
  // This list is cleared here and not in Start, because Start also runs when the compile begins
  // again after loading libraries, and the files already tried must then still be known.
  CompilationState().LibrariesTried.clear();
  Start();
}

void CompileSequence::Start() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const bool SolveRequest = solve_request_;
  comp.NArrayUsed = false;
  comp.PendingLibraries.clear();
  if (SolveRequest) g.FirstUnsolvedBlock = 0;
  ForgetAnalysisResults();
  ClearCallTrace();
  g.TraceLength = kTraceLengthDefault;
  // The pass is still the one left by what ran before, since CompilePass goes back to 1 only
  // further down.
  if (comp.CompilePass != 2) g.TraceCount = 0;
  ClearRandomValues();
  ResetExternalInputs();
  g.DoLastMode = false;
  g.DoLastPresent = false;
  comp.CollectingDoLast = false;
  comp.IntegralTableMade = false;
  g.UsesTableRun = false;
  g.NeedSecondPass = false;
  comp.IfActive = true;
  g.SaveVarInfoRequested = false;
  comp.IfStack.clear();
  comp.SkippedLines.clear();
  comp.RunMacroAfterList.clear();
  comp.IfDepth = 0;
  comp.DuplicateOpen = false;
  comp.DuplicateClosed = false;
  g.EditorEffects.clear();
  g.EditorEdits.clear();
  g.LastErrorReport = ErrorReportRec{};
  comp.CompilePass = 1;
  // Once per compile, so that property calls above a $REFERENCE see its
  // choice in the second pass.
  ResetReferenceStates();
  RemoveTempConstants();
}

CompileSequence CompileSequence::DoLastOnly() {
  return CompileSequence(Stage::DoLast);
}

// Runs stages until a pass is ready to calculate and gives true, or until the sequence is done and
// gives false. After true the caller does the calculation and calls again, which closes that pass
// and goes on with the next stage.
bool CompileSequence::NextCalculation() {
  // The aim holds for the compile's own steps only: what runs between
  // them and after the compile does not compile.
  Compilation& comp = CompilationState();
  comp.CompileOnly = aim_ == CompileAim::CompileOnly;
  // CompileOnly must be false outside the compile's steps, so it is taken back on an exception
  // too.
  try {
    RunSteps();
  } catch (...) {
    comp.CompileOnly = false;
    throw;
  }
  comp.CompileOnly = false;
  return calculating_;
}

void CompileSequence::RunSteps() {
  // The flag is still set from the previous call, so the calculation it announced is over and its
  // pass is closed before another stage starts.
  if (calculating_) {
    calculating_ = false;
    ClosePass();
  }
  while (stage_ != Stage::Done && !calculating_) RunStage();
}

void CompileSequence::RunStage() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  switch (stage_) {
    case Stage::FirstPass:
      // Each stage names its successor before doing its work, so that LoadIncludedLibraries can
      // overrule the choice and send the sequence back to the first pass.
      stage_ = Stage::SecondPass;
      calculating_ = PreprocessEquations(show_summary_, solve_request_);
      if (!comp.PendingLibraries.empty()) LoadIncludedLibraries();
      return;
    case Stage::SecondPass:
      stage_ = Stage::DoLast;
      // This has to come before the test below, because CountArrayTableSize itself asks for a
      // second pass.
      if (comp.NArrayUsed) CountArrayTableSize();
      // The second pass is left out when nothing asked for it, when the results are already
      // current or when the user stopped; the sequence then goes on to the do-last stage.
      if (!g.NeedSecondPass || ResultsCurrent() || g.UserStop) return;
      ClearError(g);
      for (std::int32_t n = 0; n < BlockBeingCompiled()->NVars; ++n) {
        VariableRec& v =
            *BlockBeingCompiled()->Variable[static_cast<std::size_t>(n)];
        // InUse is remembered in Extra, and the values of fixed variables go to HoldValue, where
        // CommonLink finds them during the second pass.
        v.Extra = v.InUse;
        if (v.Extra < 0) v.HoldValue = v.Value;
      }
      comp.CompilePass = 2;
      DisposeCompiledEquations(2);
      // The second pass reads the text again and records its effects anew; without this, comments
      // would be coloured twice in the list.
      g.EditorEffects.clear();
      g.EditorEdits.clear();
      calculating_ = PreprocessEquations(show_summary_, solve_request_);
      return;
    case Stage::DoLast:
      stage_ = Stage::End;
      // A stop by the user is turned into an error here, so that the error test below also keeps
      // the do-last block from starting.
      if (PassStoppedByUser()) SetErrorNumber(g, kErrUserStop);
      if (!g.DoLastPresent || !ResultsCurrent() || HasErrorOrWarning(g) ||
          aim_ == CompileAim::CompileOnly || RunsTableRow())
        return;
      // The joining stage is set before the do-last pass starts, so the kept equations are put
      // back even when that pass ends without a calculation.
      stage_ = Stage::JoinDoLast;
      calculating_ = StartDoLast();
      return;
    case Stage::JoinDoLast:
      stage_ = Stage::End;
      JoinDoLast();
      return;
    case Stage::End:
      stage_ = Stage::Done;
      g.TableDeletedMark = g.TableDeletedPending;
      g.TableDeletedPending = false;
      return;
    case Stage::Done:
      return;
  }
}

void CompileSequence::LoadIncludedLibraries() {
  Globals& g = G();
  // Both lists are moved into locals first, because each library load compiles over the shared
  // compile state and would change them.
  std::vector<std::filesystem::path> pending =
      std::move(CompilationState().PendingLibraries);
  std::vector<std::filesystem::path> tried =
      std::move(CompilationState().LibrariesTried);
  for (std::filesystem::path& file : pending) {
    g.UserStop = false;
    ClearError(g);
    // Each load compiles on its own, over this compile's state.
    g.CompileHooks.IncludeLibrary(file);
    // A file counts as tried whether or not its load succeeded, so a library that fails cannot
    // make the compile start over without end.
    tried.push_back(std::move(file));
  }
  g.UserStop = false;
  ClearError(g);
  Start();
  Compilation& comp = CompilationState();
  // Start leaves LibrariesTried alone, but the loads may have changed it, so the list is put back
  // with the new files added. CompileOnly is set again because a compile run by a load turns it
  // off when it finishes.
  comp.LibrariesTried = std::move(tried);
  comp.CompileOnly = aim_ == CompileAim::CompileOnly;
  // Whatever the interrupted pass returned no longer counts; with this false, the loop in RunSteps
  // goes straight on to the new first pass.
  calculating_ = false;
  stage_ = Stage::FirstPass;
}

void CompileEquations(bool ShowSummary, bool SolveRequest) {
  CompileSequence compile(CompileAim::CompileOnly, ShowSummary, SolveRequest);
  // The body is empty because the compile-only aim leaves nothing to calculate between the steps.
  while (compile.NextCalculation()) {
  }
}

void CompileIfModified(bool UpdateResid) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  ClearError(g);
  if (!UpdateResid) comp.CompileForInfo = true;
  // Asked before the compile, which marks it current: a document read from
  // a file has unmodified text, and its compile must still be swept.
  const bool was_current = CompiledCurrent();
  if (!was_current || g.DoLastPresent || comp.TableSetupCompile) {
    // Start clears DoLastPresent, so the flag is held over the compile and put back afterwards.
    const bool do_last = g.DoLastPresent;
    g.DoLastPresent = false;
    CompileEquations(false, false);
    g.DoLastPresent = do_last;
  } else {
    // Nothing was compiled, so the residuals are not swept either.
    UpdateResid = false;
  }
  InvalidateResults(StatusReason::RunStarted);
  g.CurrentBlock = g.MainBlock;
  if (UpdateResid && !g.ParametricColumnVars.empty()) {
    for (const std::int32_t n : g.ParametricColumnVars)
      if (n >= 1 && n <= g.MainBlock->NVars) MarkVarInUse(*g.MainBlock, n, {});
  }
  if (!HasError(g) && UpdateResid) {
    if (!was_current || g.EquationsText.Modified) {
      SolveContext ctx;
      ctx.evaluate = MakeEquationEvaluator();
      UpdateResiduals(ctx, /*partition_first=*/true);
    }
    // The error state must be read here before the next line clears it; otherwise a failed compile
    // or sweep would be marked as compiled.
    SetCompiled(!HasError(g), StatusReason::Compiled);
    ClearError(g);
  }
}

void TranslateStandAloneStatement(std::string& text) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // Both settings are held and put back, so this may be called while a routine is being compiled.
  // CurrentBlock is not put back: it stays the main block.
  const bool held_stand_alone = comp.StandAloneTranslation;
  const std::int32_t held_routine = comp.CurrentRoutine;
  comp.StandAloneTranslation = true;
  comp.CurrentRoutine = 0;
  g.CurrentBlock = g.MainBlock;
  // The positions and the line are -1 because the statement has no place in the Equations text.
  TranslateStatement(text, -1, -1, -1);
  comp.StandAloneTranslation = held_stand_alone;
  comp.CurrentRoutine = held_routine;
}

void TranslateStandAloneByValue(std::string& text) {
  Compilation& comp = CompilationState();
  const bool held = comp.IndexVarsByValue;
  comp.IndexVarsByValue = true;
  TranslateStandAloneStatement(text);
  comp.IndexVarsByValue = held;
}

StandAloneScope::StandAloneScope() { G().SingleStatementMode = true; }

StandAloneScope::~StandAloneScope() {
  Globals& g = G();
  g.SingleStatementMode = false;
  // CurrentEqn must let go of the stand-alone equation before the record is disposed of, or it
  // would point to freed memory.
  if (g.CurrentEqn == g.StandAloneEqn) g.CurrentEqn = nullptr;
  DisposeEquationRec(g.StandAloneEqn);
}

void SetCompileForInfo(bool for_info) {
  CompilationState().CompileForInfo = for_info;
}

const std::vector<std::string>& RunMacroAfterLines() {
  return CompilationState().RunMacroAfterList;
}

BlockRec* CompileErrorBlock() { return CompilationState().ErrorBlock; }

bool CompilingDoLast() { return CompilationState().DoLastCompile; }

// Fixes every main variable at its solution (InUse -1) and takes it out of
// the referenced list.
static KeptReferences FixMainVariables(BlockRec& main) {
  Globals& g = G();
  KeptReferences kept;
  // The equation count and the reference list are copied first, because the loop below empties the
  // list and StartDoLast then sets the count to 0.
  kept.equations = main.NEqns;
  for (std::int32_t i = 1; i <= main.NVarRefNo &&
                           i < static_cast<std::int32_t>(main.VarRefNo.size());
       ++i)
    kept.var_nos.push_back(main.VarRefNo[static_cast<std::size_t>(i)]);
  g.CurrentBlock = &main;
  for (std::int32_t k = 1; k <= main.NAlphaVar &&
                           k < static_cast<std::int32_t>(main.AlphaVar.size());
       ++k) {
    const std::int32_t n = main.AlphaVar[static_cast<std::size_t>(k)];
    VariableRec* v = VariableAt(main, n);
    if (!v) continue;
    v->Extra = v->InUse;
    v->InUse = kFixedFromOutside;
    RemoveVarRefNo(main, n);
  }
  return kept;
}

// The kept variables first, then those the do-last equations brought, each
// numbered by its place in the joined list.
static void JoinReferences(BlockRec& main, const KeptReferences& kept) {
  // With kept variables 4 and 7 and a new variable 9, VarRefNo becomes 0, 4, 7, 9 and NVarRefNo 3,
  // and variable 9 gets InUse 3. The leading 0 fills the unused slot of a list counted from 1.
  std::vector<std::int32_t> joined = kept.var_nos;
  for (std::int32_t i = 1; i <= main.NVarRefNo &&
                           i < static_cast<std::int32_t>(main.VarRefNo.size());
       ++i)
    joined.push_back(main.VarRefNo[static_cast<std::size_t>(i)]);
  main.VarRefNo.assign(1, 0);
  main.VarRefNo.insert(main.VarRefNo.end(), joined.begin(), joined.end());
  main.NVarRefNo = static_cast<std::int32_t>(joined.size());
  for (std::int32_t i = 1; i <= main.NVarRefNo; ++i)
    if (VariableRec* v = VariableAt(main, main.VarRefNo[i])) v->InUse = i;
  // StartDoLast set the count to 0, so NEqns holds just the do-last equations until the kept ones
  // are added.
  main.NEqns += kept.equations;
}

bool CompileSequence::StartDoLast() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  BlockRec& main = *g.MainBlock;
  // The main equations are taken off the block while the do-last statements compile, so these
  // build a chain of their own that JoinDoLast can append.
  do_last_.kept_chain = main.FirstEqnHndl;
  do_last_.kept_blocks = main.Blocks;
  g.DoLastMode = true;
  // This must run before NEqns is set to 0, because it saves the count that JoinReferences adds
  // back.
  do_last_.kept = FixMainVariables(main);
  main.NEqns = 0;
  comp.CompilePass = 1;
  g.NeedSecondPass = false;
  comp.DoLastCompile = true;
  main.FirstEqnHndl = nullptr;
  main.LastEqnHndl = nullptr;
  return PreprocessEquations(false, true);
}

void CompileSequence::JoinDoLast() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  BlockRec& main = *g.MainBlock;
  EquationRec* kept_chain = do_last_.kept_chain;
  EquationRec* new_chain = main.FirstEqnHndl;
  comp.DoLastCompile = false;
  comp.DoLastList.clear();
  comp.DoLastPositions.clear();
  comp.HasDoLastList = false;
  main.FirstEqnHndl = kept_chain;
  // The solve of the do-last equations counted only their own blocks.
  main.Blocks = do_last_.kept_blocks + 1;
  EquationRec* last_new = nullptr;
  // All do-last equations share one block behind the kept ones: with 3 kept blocks each of them
  // gets block 4.
  for (EquationRec* e = new_chain; e; e = e->NextEqn) {
    e->Block = main.Blocks;
    last_new = e;
  }
  if (!kept_chain) {
    main.FirstEqnHndl = new_chain;
  } else {
    // The do-last equations go behind the last kept one, so the main equations keep their order at
    // the front.
    EquationRec* tail = kept_chain;
    while (tail->NextEqn) tail = tail->NextEqn;
    tail->NextEqn = new_chain;
  }
  if (last_new) main.LastEqnHndl = last_new;
  JoinReferences(main, do_last_.kept);
}

}  // namespace kyv

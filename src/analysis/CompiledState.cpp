// CompiledState.cpp - the compiled-state snapshot and the guesses of the
// blocks across a table's runs.
#include "analysis/CompiledState.h"

#include <algorithm>

#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/IntegralRecs.h"
#include "core/model/VariableRec.h"
#include "solver/IntegralTerms.h"

namespace kyv {

// InUse of a variable fixed by an equation or the Diagram window.
inline constexpr std::int32_t kFixedByEquation = -1;

// Gives 0 for a position outside AlphaVar instead of reading past its end; callers hand the number
// to VariableAt and skip a null result.
static std::int32_t AlphaAt(const BlockRec& block, std::int32_t k) {
  if (k < 0 || k >= static_cast<std::int32_t>(block.AlphaVar.size())) return 0;
  return block.AlphaVar[static_cast<std::size_t>(k)];
}

void CompiledStateSnapshot::Save() {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  ref_count_ = g.CurrentBlock->NVarRefNo;
  equations_ = g.CurrentBlock->NEqns;
  // The initial -1 differs from a real count, so the first call sizes the storage. The extra entry
  // lets positions count from 1, leaving entry 0 unused.
  if (alpha_count_ != main.NAlphaVar) {
    alpha_count_ = main.NAlphaVar;
    in_use_.assign(static_cast<std::size_t>(alpha_count_) + 1, 0);
  }
  // Entry 0 is copied too, so a NVarRefNo of 5 takes six entries, or fewer if the vector is
  // shorter.
  const auto refs = std::min<std::size_t>(
      main.VarRefNo.size(), static_cast<std::size_t>(main.NVarRefNo) + 1);
  refs_.assign(main.VarRefNo.begin(),
               main.VarRefNo.begin() + static_cast<std::ptrdiff_t>(refs));
  for (std::int32_t k = 1; k <= alpha_count_; ++k) {
    VariableRec* v = VariableAt(main, AlphaAt(main, k));
    if (!v) continue;
    in_use_[static_cast<std::size_t>(k)] = v->InUse;
    v->showedWarning = false;
    // Restore reads this copy to reset the variables that an equation fixes.
    v->HoldValue = v->Value;
  }
  // Flags are matched to equations by their place in the chain alone, so the chain must keep its
  // order until Restore.
  skip_.clear();
  for (const EquationRec* e = main.FirstEqnHndl; e; e = e->NextEqn)
    skip_.push_back(e->Skip);
}

// The main equations' counters and the integrals that start afresh in
// every run; those taken along the table go on from run to run.
static void RestartEquations(BlockRec& main, const std::vector<bool>& skip) {
  std::size_t i = 0;
  for (EquationRec* e = main.FirstEqnHndl; e; e = e->NextEqn, ++i) {
    e->IterationNo = 0;
    // An equation beyond the saved flags keeps the Skip it has now.
    if (i < skip.size()) e->Skip = skip[i];
    if (!e->Skip) e->CountUse = 0;
    for (IntegralRec* rec = e->FirstIntegral; rec; rec = rec->Next)
      if (!rec->IsTableForm) ResetIntegralRec(*rec);
  }
}

void CompiledStateSnapshot::Restore() const {
  Globals& g = G();
  // A pending error leaves the state just as the failing run ended.
  if (HasError(g)) return;
  BlockRec& main = *g.MainBlock;
  main.NVarRefNo = ref_count_;
  main.NEqns = equations_;
  // The copy does not grow VarRefNo, which must still have room for all the saved entries.
  std::copy(refs_.begin(), refs_.end(), main.VarRefNo.begin());
  // Bounded by both counts, since NAlphaVar may have changed after Save.
  for (std::int32_t k = 1; k <= alpha_count_ && k <= main.NAlphaVar; ++k) {
    VariableRec* v = VariableAt(main, AlphaAt(main, k));
    if (!v) continue;
    v->InUse = in_use_[static_cast<std::size_t>(k)];
    if (v->InUse == kFixedByEquation) v->Value = v->HoldValue;
  }
  RestartEquations(main, skip_);
  for (auto& routine : g.FuncProcTable)
    if (routine) routine->CallCount = 0;
}

void SaveBlockGuesses() {
  for (auto& block : G().BlockList) {
    if (!block) continue;
    // Sized to share the index of AlphaVar: three variables give four entries. A position without
    // a variable keeps 0.
    block->HoldGuesses.assign(static_cast<std::size_t>(block->NAlphaVar) + 1,
                              0.0L);
    for (std::int32_t k = 1; k <= block->NAlphaVar; ++k) {
      const VariableRec* v = VariableAt(*block, AlphaAt(*block, k));
      if (v) block->HoldGuesses[static_cast<std::size_t>(k)] = v->Guess;
    }
  }
}

void RestoreBlockGuesses() {
  for (auto& block : G().BlockList) {
    // An empty copy means nothing is saved, so a second call without a new save changes nothing.
    if (!block || block->HoldGuesses.empty()) continue;
    const auto kept = static_cast<std::int32_t>(block->HoldGuesses.size()) - 1;
    for (std::int32_t k = 1; k <= kept && k <= block->NAlphaVar; ++k) {
      VariableRec* v = VariableAt(*block, AlphaAt(*block, k));
      if (v) v->Guess = block->HoldGuesses[static_cast<std::size_t>(k)];
    }
    block->HoldGuesses.clear();
  }
}

// Leaves HoldGuesses alone, so RestoreBlockGuesses can still bring back the guesses from before
// the runs. Only the guess is moved: a Value of 12 with bounds 0 and 10 stays 12 and gives a Guess
// of 10.
void UpdateGuessesFromRun() {
  for (auto& block : G().BlockList) {
    if (!block) continue;
    for (std::int32_t k = 1; k <= block->NAlphaVar; ++k) {
      VariableRec* v = VariableAt(*block, AlphaAt(*block, k));
      if (!v) continue;
      v->Guess = v->Value;
      if (v->Guess < v->Lower) v->Guess = v->Lower;
      if (v->Guess > v->Upper) v->Guess = v->Upper;
    }
  }
}

}  // namespace kyv

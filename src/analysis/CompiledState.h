// CompiledState.h - what every run of a table starts from: the snapshot of
// the compiled main program that a run changes (its referenced variables,
// their InUse codes, the skipped equations), and the guesses of all blocks
// kept across the runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// The main block as compiled: Save takes it, Restore puts it back before
// each run. Sized when taken; a later Save reuses the storage unless the
// compile changed NAlphaVar or the number of equations.
class CompiledStateSnapshot {
 public:
  // Stores NVarRefNo, NEqns and VarRefNo of the main block, the InUse of
  // each of its NAlphaVar variables in AlphaVar order and the Skip flag of
  // each main equation; clears each variable's showedWarning and copies
  // its Value into HoldValue.
  void Save();

  // Nothing while an error is pending. Otherwise puts back what Save
  // took (a variable fixed by an equation, InUse -1, also gets its value
  // back), restarts each main equation (IterationNo 0, CountUse 0 unless
  // skipped, the integrals not taken along the table cleared) and the call
  // counts of the routines.
  void Restore() const;

  // The NAlphaVar the snapshot was sized for.
  std::int32_t alpha_count() const { return alpha_count_; }

 private:
  std::int32_t ref_count_ = 0;        // NVarRefNo
  std::int32_t equations_ = 0;        // NEqns
  std::int32_t alpha_count_ = -1;     // NAlphaVar sized for, -1 not yet
  std::vector<std::int32_t> refs_;    // VarRefNo, entries 0..NVarRefNo
  std::vector<std::int32_t> in_use_;  // InUse by AlphaVar position 1..
  std::vector<bool> skip_;            // Skip of the main equations in order
};

// Keeps the Guess of every variable of every block, in AlphaVar order, in
// the block's HoldGuesses.
void SaveBlockGuesses();

// Puts the kept guesses back and empties the copies.
void RestoreBlockGuesses();

// After a solved run: every variable's Guess becomes its Value, moved
// inside Lower and Upper.
void UpdateGuessesFromRun();

}  // namespace kyv

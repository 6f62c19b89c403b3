// CompileKeepingResults.cpp - a compile that leaves the results alone.
#include "app/ui/CompileKeepingResults.h"

#include <map>
#include <string>
#include <utility>

#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"

namespace kyv {

// Every variable's value by block and name.
using HeldValues = std::map<std::pair<std::size_t, std::string>, Real>;

// The block index is part of the key because the same name can occur in several blocks. Values are
// copied, so they outlast a compile that rebuilds the variables.
static HeldValues HoldValues() {
  HeldValues held;
  const auto& blocks = G().BlockList;
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (const auto& v : blocks[b]->Variable) held[{b, v->Name}] = v->Value;
  return held;
}

// Variables new to the compile keep what it gave them.
static void RestoreValues(const HeldValues& held) {
  // Blocks are matched by position and variables by name; a held value whose variable is gone is
  // dropped.
  const auto& blocks = G().BlockList;
  for (std::size_t b = 0; b < blocks.size(); ++b)
    for (const auto& v : blocks[b]->Variable)
      if (const auto it = held.find({b, v->Name}); it != held.end())
        v->Value = it->second;
}

CalcOutcome CompileKeepingResults(MainWindow& w, bool compile,
                                  bool update_residuals) {
  // Read before the compile, which may change it, and put back at the end.
  const bool solved = ResultsCurrent();
  CalcOutcome outcome;
  if (compile) {
    const HeldValues held = HoldValues();
    outcome = CompileIfChanged(update_residuals);
    w.ApplyEditorEffects();
    // Comes after both the compile and the editor effects, so the held values have the last word.
    RestoreValues(held);
  }
  // From here on the steps run even when no compile was asked for.
  ErrorState().UserStop = false;
  if (TEquationForm* equations = w.EquationsForm()) equations->RestartUndo();
  SetResultsCurrent(solved, StatusReason::StatusRestored);
  return outcome;
}

}  // namespace kyv

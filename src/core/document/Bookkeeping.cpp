// Bookkeeping.cpp - guesses, bounds, reference numbers, value tests and
// automatically set units of the variables of the blocks.
#include "core/document/Bookkeeping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/document/IterationTrace.h"
#include "core/document/SaveVarInfo.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/FixedText.h"

namespace kyv {

// What a guess becomes when the value it would take is no number.
inline constexpr Real kFallbackGuess = 0.999L;

// Only the main program and subprograms take their own values; both "not set" markers are refused,
// so they never turn into guesses.
static bool TakesValueAsGuess(const BlockRec& block, const VariableRec& v) {
  return (block.Tag == 0 || block.isSubProgram) && v.InUse != 0 &&
         v.Value != kNotSet && v.Value != kInputNotSet;
}

// A module called once from the main program takes the value of the main
// variable it is linked to (Extra).
static bool TakesLinkedMainValue(const BlockRec& block, const VariableRec& v) {
  return v.Extra > 0 && v.Extra < G().MainBlock->NVars && block.CallNo == 1 &&
         block.CalledBy == 0;
}

static void UpdateBlockGuesses(BlockRec& block) {
  BlockRec& main = *G().MainBlock;
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    VariableRec* v = VariableAt(block, n);
    if (!v) continue;
    // Kept so that a guess that ends up at the "no value" number can be put back below.
    const Real remembered = v->Guess;
    if (TakesValueAsGuess(block, *v)) {
      // A value that is no number is replaced as well: the guess becomes 0.999 and the value 1.
      if (std::isnan(v->Value)) {
        v->Guess = kFallbackGuess;
        v->Value = 1.0L;
      } else {
        v->Guess = v->Value;
      }
    } else if (TakesLinkedMainValue(block, *v)) {
      const VariableRec* linked = VariableAt(main, v->Extra);
      if (linked && !std::isnan(linked->Value)) v->Guess = linked->Value;
    }
    if (std::isnan(v->Guess)) {
      // Reached when the guess was no number before and no usable value took its place.
      v->Guess = kFallbackGuess;
    } else if (std::fabs(v->Guess - kNoValue) < 1.0L) {
      v->Guess = remembered;
    }
  }
}

void UpdateGuessesFromValues(std::int32_t block_no) {
  auto& list = G().BlockList;
  const auto count = static_cast<std::int32_t>(list.size());
  // Block numbers count from 1, list indices from 0. The loop limits are clamped, so a number
  // outside the list does nothing: 7 with 3 blocks would run from 7 to 3.
  const std::int32_t first = block_no == -1 ? 1 : block_no;
  const std::int32_t last = block_no == -1 ? count : block_no;
  for (std::int32_t i = std::max(first, 1); i <= std::min(last, count); ++i) {
    BlockRec* block = list[i - 1].get();
    if (block && block->inUse) UpdateBlockGuesses(*block);
  }
}

void AutoUpdateGuesses() {
  Globals& g = G();
  const auto count = static_cast<std::int32_t>(g.BlockList.size());
  for (std::int32_t i = 1; i <= count; ++i) {
    const BlockRec* block = g.BlockList[i - 1].get();
    // Passes the 1-based number on; blocks not in use are skipped there.
    if (block && block->AutoUpdateGuesses) UpdateGuessesFromValues(i);
  }
  if (g.SaveVarInfoRequested) WriteSaveVarInfoFile();
}

// 0 for A .. 25 for Z; -1 for a name that does not begin with a letter.
static int LetterIndex(const std::string& name) {
  if (name.empty()) return -1;
  const char c = UpperAscii(name[0]);
  return (c >= 'A' && c <= 'Z') ? c - 'A' : -1;
}

// Calls `apply` for variable `var_no`, or for all variables when it is out
// of range, of every block of the Equations window not from a library.
template <class Apply>
static void ForWindowVariables(std::int32_t var_no, Apply apply) {
  for (auto& block : G().BlockList) {
    if (!block || block->isExternal || !block->inEqnWindow) continue;
    // The number is looked up in each block separately. With `var_no` 5, a block of 8 variables
    // changes its fifth, while a block of 3 changes all three.
    if (VariableRec* v = VariableAt(*block, var_no)) {
      apply(*v);
      continue;
    }
    for (std::int32_t n = 1; n <= block->NVars; ++n)
      if (VariableRec* each = VariableAt(*block, n)) apply(*each);
  }
}

void ResetGuessesToDefaults(std::int32_t var_no) {
  ForWindowVariables(var_no, [](VariableRec& v) {
    const int letter = LetterIndex(v.Name);
    v.Guess = letter < 0 ? 1.0L : G().DefaultVarInfo[letter].Guess;
  });
}

void ResetBoundsToDefaults(std::int32_t var_no) {
  ForWindowVariables(var_no, [](VariableRec& v) {
    const int letter = std::max(LetterIndex(v.Name), 0);
    v.Lower = G().DefaultVarInfo[letter].Lower;
    v.Upper = G().DefaultVarInfo[letter].Upper;
    v.LowerVarNo = 0;
    v.UpperVarNo = 0;
  });
}

// list[index] := value, growing the list when it is too short.
static void StoreAt(std::vector<std::int32_t>& list, std::int32_t index,
                    std::int32_t value) {
  // Both lists are counted from 1 and slot 0 is filler, so storing at index 1 in an empty list
  // makes two entries.
  if (static_cast<std::size_t>(index) >= list.size()) list.resize(index + 1, 0);
  list[index] = value;
}

void MarkVarInUse(std::int32_t var_no, std::string_view display_name) {
  MarkVarInUse(*G().CurrentBlock, var_no, display_name);
}

// InUse is both the "referenced" flag and the variable's place in VarRefNo, so VarRefNo[InUse]
// leads back to the variable. With 4 references so far, marking variable 7 sets VarRefNo[5] = 7
// and its InUse to 5.
void MarkVarInUse(BlockRec& block, std::int32_t var_no,
                  std::string_view display_name) {
  Globals& g = G();
  VariableRec* v = VariableAt(block, var_no);
  if (!v) return;
  if (g.SingleStatementMode) {
    v->Name = CutText(display_name, kNameCapacity);
    return;
  }
  // A variable already listed keeps its number and the name from its first marking.
  if (v->InUse != 0) return;
  ++block.NVarRefNo;
  StoreAt(block.VarRefNo, block.NVarRefNo, var_no);
  v->InUse = block.NVarRefNo;
  if (!display_name.empty()) v->Name = CutText(display_name, kNameCapacity);
  ++block.NAlphaVar;
  StoreAt(block.AlphaVar, block.NAlphaVar, var_no);
}

void RemoveVarRefNo(std::int32_t var_no) {
  RemoveVarRefNo(*G().CurrentBlock, var_no);
}

// Closes the gap and renumbers, so that InUse still matches the place in VarRefNo. Removing 8 from
// 3, 8, 5, 9 leaves 3, 5, 9: variable 5 gets InUse 2 and variable 9 gets 3. Slot 4 still holds 9
// but lies beyond NVarRefNo, which is now 3.
void RemoveVarRefNo(BlockRec& block, std::int32_t var_no) {
  Globals& g = G();
  // Clamped to the list's real length, so a count larger than the list is never used as an index.
  const auto last = std::min<std::int32_t>(
      block.NVarRefNo, static_cast<std::int32_t>(block.VarRefNo.size()) - 1);
  std::int32_t i = last;
  while (i >= 1 && block.VarRefNo[i] != var_no) --i;
  if (i < 1) return;
  // Only main-program variables are traced; the value is stored before the variable leaves the
  // list.
  if (g.TraceCount > 0 && &block == g.MainBlock) StoreIterationValue(var_no);
  for (std::int32_t j = i; j < last; ++j) {
    block.VarRefNo[j] = block.VarRefNo[j + 1];
    if (VariableRec* moved = VariableAt(block, block.VarRefNo[j]))
      moved->InUse = j;
  }
  block.NVarRefNo = last - 1;
}

// The test changes what it tests. The first call on a variable without a value writes the marker
// and returns false; a second call that still finds the marker sets NeedSecondPass.
bool MainVarHasValue(std::int32_t var_no) {
  VariableRec* v = VariableAt(*G().MainBlock, var_no);
  if (!v) return false;
  if (v->Value == kNoValue) {
    v->Value = kInputNotSet;
    return false;
  }
  if (v->Value != kInputNotSet) return true;
  G().NeedSecondPass = true;
  return false;
}

bool MainVarHasValueOrHold(std::int32_t var_no) {
  VariableRec* v = VariableAt(*G().MainBlock, var_no);
  if (!v) return false;
  // No early return here: a variable just given the marker must still have its HoldValue tested.
  if (v->Value == kNoValue) v->Value = kInputNotSet;
  if (v->Value != kInputNotSet) return true;
  return v->HoldValue != kInputNotSet && v->HoldValue != kNoValue;
}

void ClearAutoSetUnits() {
  Globals& g = G();
  for (auto& block : g.BlockList) {
    if (!block || block->isExternal) continue;
    for (std::int32_t n = 1; n <= block->NVars; ++n) {
      VariableRec* v = VariableAt(*block, n);
      // The flag decides, not the text: units without AutoSetUnits stay as they are.
      if (!v || !v->AutoSetUnits) continue;
      v->AutoSetUnits = false;
      v->Units.clear();
    }
  }
  // Routines count from 1, so the last usable index is the size less one; an empty table gives -1
  // and the loop does not run.
  const auto slots = static_cast<std::int32_t>(g.FuncProcTable.size()) - 1;
  for (std::int32_t f = 1; f <= std::min(g.NFuncProcs, slots); ++f) {
    const FuncProcRec* routine = g.FuncProcTable[f].get();
    if (!routine || routine->FromLibrary) continue;
    for (ParRec* p = routine->FirstParHndl; p; p = p->next) {
      if (!p->AutoSetUnits) continue;
      p->Units.clear();
      p->AutoSetUnits = false;
    }
  }
}

void SetArrayElementUnits(std::string_view name, BlockRec& block,
                          std::string_view new_units, bool auto_flag,
                          std::string_view old_units) {
  if (!G().FormatInfo.DoAutoSetUnits) return;
  // Only the exact text "[1]" sets off the change: "T[1]" does, "T[2]" and "T[1,2]" do not.
  if (name.find("[1]") == std::string_view::npos) return;
  // The bracket stays in the prefix, so "T[1]" gives "T[", which matches T[2] but not TEMP[2].
  const std::string prefix = UpperAscii(name.substr(0, name.find('[') + 1));
  const auto listed = std::min<std::int32_t>(
      block.NAlphaVar, static_cast<std::int32_t>(block.AlphaVar.size()) - 1);
  for (std::int32_t i = 1; i <= listed; ++i) {
    VariableRec* v = VariableAt(block, block.AlphaVar[i]);
    if (!v || !v->UCName.starts_with(prefix)) continue;
    // With `old_units` "C", an element holding "C", no units or automatically set units is
    // changed; one holding "K" without the flag is kept.
    const bool user_units =
        !v->Units.empty() && v->Units != old_units && !v->AutoSetUnits;
    if (user_units) continue;
    v->Units = CutText(new_units, kNameCapacity);
    v->AutoSetUnits = auto_flag;
  }
}

bool InTableVarRange(std::int32_t run_no) {
  if (!HasTables(kParametricKind)) return false;
  const TableRunRange range = TableRangeInForce();
  // Only one end is tested. Forwards with `last` 10, run 9 passes and run 10 does not; backwards
  // with `first` 3, run 3 passes and run 2 does not.
  return range.backwards ? run_no >= range.first : run_no < range.last;
}

}  // namespace kyv

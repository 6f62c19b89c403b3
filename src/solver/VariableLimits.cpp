// VariableLimits.cpp - limits and guesses of variables and the clipping of
// trial values.
#include "solver/VariableLimits.h"

#include <algorithm>
#include <charconv>

#include "core/document/IterationTrace.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "solver/TokenWalk.h"

namespace kyv {

// Refreshes a variable's limits from the variables that supply them and moves trial values and
// guesses inside those limits. There are two paths: ClipValueToBounds corrects a trial value held
// by the caller, while ClipGuessToBounds corrects the guess stored in the variable and can copy it
// into Value. Both write the refreshed limits back into the variable record, so later readers see
// them. ApplyEquationBounds and ApplyAllBounds run the guess path over many variables, the first
// in the current block and the second in every block in use.
static VariableRec* BlockVariable(std::int32_t var_no) {
  return VariableAt(*G().CurrentBlock, var_no);
}

// The value variable w supplies as a limit or guess, clipped into w's own
// limits; false when w is not set (-9999).
static bool SuppliedValue(const VariableRec& w, Real& value) {
  if (w.Value == kInputNotSet) return false;
  // The upper limit is applied last and so wins when w's own limits are crossed: Value 5 with
  // Lower 10 and Upper 8 gives 10, then 8.
  value = std::min(std::max(w.Value, w.Lower), w.Upper);
  return true;
}

void ClipValueToBounds(std::int32_t var_no, Real& value, bool& clipped) {
  ClipValueToBounds(*G().CurrentBlock, var_no, value, clipped);
}

void ClipValueToBounds(BlockRec& block, std::int32_t var_no, Real& value,
                       bool& clipped) {
  clipped = false;
  VariableRec* var = VariableAt(block, var_no);
  if (!var) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    return;
  }
  if (var->isStringVar) return;
  // The supplier's Value is taken as it stands here, not clipped into the supplier's own limits as
  // SuppliedValue does. When VariableAt finds no supplier, the limit already stored stays in
  // force.
  if (const VariableRec* w = VariableAt(block, var->LowerVarNo)) {
    var->Lower = w->Value == kInputNotSet ? kUnboundedLower : w->Value;
  }
  if (const VariableRec* w = VariableAt(block, var->UpperVarNo)) {
    var->Upper = w->Value == kInputNotSet ? kUnboundedUpper : w->Value;
  }
  // The margin shows at a limit of 0, where the value becomes 1e-100 and so stays off zero; added
  // to a limit such as 5 it is lost in rounding and the value lands on the limit itself.
  if (value < var->Lower) {
    value = var->Lower + kClipMargin;
    clipped = true;
  } else if (value > var->Upper) {
    value = var->Upper - kClipMargin;
    clipped = true;
  } else if (var->Lower == var->Upper) {
    SetError(kErrCrossedLimits, var->Name);
  }
  // The watched histories are those of the current block's variables.
  if (&block == G().CurrentBlock) StoreIterationValue(var_no);
}

// Warning 52 with its four numbers; the error arguments are left as they
// were.
static void WarnGuessOutsideLimits(const VariableRec& var) {
  Globals& g = G();
  const auto kept = g.MessageArgs;
  g.MessageArgs = {
      CutText(VariableDisplayName(var), kMessageArgCapacity),
      CutText(FormatValue(var.DisplayF, var.Guess), kMessageArgCapacity),
      CutText(FormatValue(var.DisplayF, var.Lower), kMessageArgCapacity),
      CutText(FormatValue(var.DisplayF, var.Upper), kMessageArgCapacity)};
  const std::string text = GetMessageText(kMsgGuessOutsideLimits);
  g.MessageArgs = kept;
  AddWarning(text);
}

void ClipGuessToBounds(std::int32_t var_no, bool guess_as_value) {
  ClipGuessToBounds(*G().CurrentBlock, var_no, guess_as_value);
}

void ClipGuessToBounds(BlockRec& block, std::int32_t var_no,
                       bool guess_as_value) {
  Globals& g = G();
  if (!block.inUse) return;
  VariableRec* var = VariableAt(block, var_no);
  if (!var || var->isStringVar) return;
  Real supplied = 0.0L;
  // A supplier that is not set removes the limit instead of leaving the last one read, so a limit
  // from an earlier call cannot linger.
  if (const VariableRec* w = VariableAt(block, var->LowerVarNo)) {
    var->Lower = SuppliedValue(*w, supplied) ? supplied : kUnboundedLower;
  }
  if (const VariableRec* w = VariableAt(block, var->UpperVarNo)) {
    var->Upper = SuppliedValue(*w, supplied) ? supplied : kUnboundedUpper;
  }
  // A guess taken from another variable always goes into Value too, whatever the caller asked for;
  // an unset supplier leaves both the guess and the flag alone.
  if (const VariableRec* w = VariableAt(block, var->GuessVarNo)) {
    if (SuppliedValue(*w, supplied)) {
      var->Guess = supplied;
      guess_as_value = true;
    }
  }
  if (guess_as_value && var->Guess != kInputNotSet) var->Value = var->Guess;
  if (var->Lower > var->Upper) {
    // A sum of 0 means that neither limit names a supplier. Crossed limits that pass this test go
    // on to the clipping below, where the upper one wins: limits 10 and 5 with guess 7 move it to
    // 10, then to 5.
    if (var->LowerVarNo + var->UpperVarNo == 0 || &block == g.MainBlock) {
      SetError(kErrCrossedLimits, VariableDisplayName(*var));
      return;
    }
  }
  if (var->Guess >= var->Lower && var->Guess <= var->Upper) return;
  // The warning comes before the guess is moved, so that its text quotes the guess that was
  // outside.
  WarnGuessOutsideLimits(*var);
  if (var->Guess < var->Lower) var->Guess = var->Lower;
  if (var->Guess > var->Upper) var->Guess = var->Upper;
}

void ApplyEquationBounds(const EquationRec& eqn) {
  WalkTokens(eqn, [](std::int32_t token, std::int32_t v) {
    // Variable numbers are looked up in the current block, so that block must be the one the
    // equation belongs to.
    if (token != kTokVariable) return true;
    const VariableRec* var = BlockVariable(v);
    if (var && var->InUse > 0) ClipGuessToBounds(v, /*guess_as_value=*/true);
    return true;
  });
}

void ApplyAllBounds() {
  Globals& g = G();
  if (g.SuspendLimits) return;
  for (const auto& block : g.BlockList) {
    if (!block->inUse) continue;
    // VarRefNo is read from index 1. The error state is tested before each variable, so an error
    // already set on entry means that nothing is clipped.
    for (std::int32_t i = 1; i <= block->NVarRefNo && !HasError(g); ++i)
      ClipGuessToBounds(*block, block->VarRefNo[i], /*guess_as_value=*/true);
    if (HasError(g)) break;
  }
}

std::string VariableDisplayName(const VariableRec& var) {
  const std::string& name = var.Name;
  const auto slash = name.find('\\');
  if (name.empty() || name[0] != '@' || slash == std::string::npos)
    return CutText(name, kDisplayNameCapacity);
  std::int32_t index = -1;
  const auto [end, ec] =
      std::from_chars(name.data() + 1, name.data() + slash, index);
  const auto& list = G().BlockList;
  // The digits must fill the whole space between '@' and the backslash and name an entry of
  // BlockList, counted from 0. Otherwise, as with "@2x\" or "@-1\", the name is shown as stored.
  if (ec != std::errc{} || end != name.data() + slash || index < 0 ||
      index >= static_cast<std::int32_t>(list.size()))
    return CutText(name, kDisplayNameCapacity);
  // With "@2\abc.T1" the text after the first dot, "T1", is joined to the name of BlockList[2].
  const auto dot = name.find('.');
  const std::string own =
      dot == std::string::npos ? name : name.substr(dot + 1);
  return CutText(own + " in module " + list[index]->Name, kDisplayNameCapacity);
}

}  // namespace kyv

// FindModel.cpp - the Find dialog's controls and its Find Next.
#include "core/dialogs/FindModel.h"

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"
#include "platform/Services.h"

namespace kyv {

void FindModel::FormActivate() {
  FindWhatCaption = kFindWhatCaption;
  CancelCaption = kReplaceCancelCaption;
  IsFirstFind = true;
  FindWhat = shared_.FindText;
  CursorPosRB = StartatCursor;
  WholeWord = (RTOptions & stWholeWord) != 0;
  MatchCase = (RTOptions & stMatchCase) != 0;
  WholeWordShown = MatchCaseShown = StartAtShown = true;
  switch (WindowTag) {
    case kFindInResiduals:
      WholeWord = true;
      return;
    case kFindInMacro:
      WholeWordShown = StartAtShown = false;
      return;
    case kFindInCompFlow:
      WholeWordShown = MatchCaseShown = StartAtShown = false;
      FindWhatCaption = kFindVariableCaption;
      return;
    default:
      return;
  }
}

// The search ran from `from` to the end without a match: the user hears
// of it, and below the top is offered the part above. True when found.
static bool AfterNoMatch(ReplaceTarget& target, std::int32_t from,
                         const std::string& what, std::uint32_t options) {
  if (G().services == nullptr) return false;
  Services& services = *G().services;
  if (from > 0) {
    MessageBoxRequest ask;
    ask.text = MessageWithArgs(kMsgFindWrapAround, what);
    ask.type = DialogType::Confirmation;
    ask.buttons = kButtonYes | kButtonNo;
    if (services.ShowMessageBox(ask) != kResultYes) return false;
    target.SetSelStart(0);
    if (target.Find(what, options)) return true;
  }
  MessageBoxRequest told;
  told.text = MessageWithArgs(kErrNamedNotFound, what);
  told.type = DialogType::Information;
  told.buttons = kButtonOk;
  (void)services.ShowMessageBox(told);
  return false;
}

void FindModel::FindNextClick(ReplaceTarget& target) {
  RTOptions = (WholeWord ? stWholeWord : 0u) | (MatchCase ? stMatchCase : 0u);
  StartatCursor = IsFirstFind ? CursorPosRB : true;
  // The Computational Flow window keeps its own place between searches.
  if (WindowTag != kFindInCompFlow) {
    if (!StartatCursor) {
      target.SetSelStart(0);
    } else if (target.SelLength() > 0) {
      // Past the start of the match in hand, so the next one is found.
      target.SetSelStart(target.SelStart() + 1);
    }
  }
  shared_.FindText = FindWhat;
  const std::int32_t from = target.SelStart();
  switch (WindowTag) {
    case kFindInEquations: {
      const std::string what = CutText(FindWhat, kEquationsFindCapacity);
      if (!target.Find(what, RTOptions))
        (void)AfterNoMatch(target, from, what, RTOptions);
      break;
    }
    case kFindInCompFlow:
      (void)target.Find(FindWhat, IsFirstFind ? stFirstFind : 0u);
      break;
    default:
      if (!target.Find(FindWhat, RTOptions))
        (void)AfterNoMatch(target, from, FindWhat, RTOptions);
      break;
  }
  IsFirstFind = false;
  CancelCaption = kReplaceDoneCaption;
}

}  // namespace kyv

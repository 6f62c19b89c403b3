// FindModel.cpp - the Find dialog's controls and its Find Next.
#include "core/dialogs/FindModel.h"

#include "platform/FixedText.h"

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
  switch (WindowTag) {
    case kFindInEquations:
      (void)target.Find(CutText(FindWhat, kEquationsFindCapacity), RTOptions);
      break;
    case kFindInCompFlow:
      (void)target.Find(FindWhat, IsFirstFind ? stFirstFind : 0u);
      break;
    default:
      (void)target.Find(FindWhat, RTOptions);
      break;
  }
  IsFirstFind = false;
  CancelCaption = kReplaceDoneCaption;
}

}  // namespace kyv

// ReplaceModel.cpp - the find-and-replace dialog's actions.
#include "core/dialogs/ReplaceModel.h"

namespace kyv {

void ReplaceModel::FormActivate() {
  CancelCaption = kReplaceCancelCaption;
  isFirstFind = true;
  FindWhat = FindText;
  ReplaceWith = ReplaceText;
  CursorPosRB = StartatCursor;
  WholeWord = (RTOptions & stWholeWord) != 0;
  MatchCase = (RTOptions & stMatchCase) != 0;
}

// Every action ends the first one, Replace All included, so that a Find
// Next after it goes on from the cursor instead of the top again.
bool ReplaceModel::GetInfo(ReplaceTarget& target) {
  RTOptions = (WholeWord ? stWholeWord : 0u) | (MatchCase ? stMatchCase : 0u);
  const bool first = isFirstFind;
  StartatCursor = first ? CursorPosRB : true;
  if (!StartatCursor) target.SetSelStart(0);
  FindText = FindWhat;
  ReplaceText = ReplaceWith;
  isFirstFind = false;
  return first;
}

void ReplaceModel::FindNextClick(ReplaceTarget& target) {
  if (!GetInfo(target)) target.SetSelStart(target.SelStart() + 1);
  target.Find(FindText, RTOptions);
  CancelCaption = kReplaceDoneCaption;
}

void ReplaceModel::ReplaceClick(ReplaceTarget& target) {
  GetInfo(target);
  doAll = false;
  target.Replace(*this);
  target.SetSelStart(target.SelStart() + 1);
  target.Find(FindText, RTOptions);
  CancelCaption = kReplaceDoneCaption;
}

void ReplaceModel::ReplaceAllClick(ReplaceTarget& target) {
  GetInfo(target);
  doAll = true;
  target.Replace(*this);
  target.Repaint();
  CancelCaption = kReplaceDoneCaption;
}

}  // namespace kyv

// PreviewModel.cpp - the print preview's state changes.
#include "core/dialogs/PreviewModel.h"

namespace kyv {

// Turns buttons, keys and page turns into changes of the print job that the model shares with the
// print layer. PreviewState carries the decision: BeginWait resets it to waiting unless it is
// above kPreviewNext, so 2 (cancelled) and 99 (back) keep their state and skip the wait.
bool PreviewModel::BeginWait() {
  if (job_.PreviewState > kPreviewNext) return false;
  job_.PreviewState = kPreviewWaiting;
  return true;
}

void PreviewModel::EndWait() {
  job_.ClearPage();
  Didit = false;
  job_.PrintLine = 1;
  job_.AdvancePrintLines(1);
}

void PreviewModel::CancelBtnClick() {
  // Aborted is set besides the state, because that flag is what stops the job.
  job_.PreviewState = kPreviewCancelled;
  job_.Aborted = true;
}

void PreviewModel::BackBtnClick() {
  job_.PreviewState = kPreviewBack;
  job_.ClearPage();
  job_.RedrawPage();
}

PreviewAction PreviewModel::KeyAction(PreviewKey key, bool next_enabled) {
  switch (key) {
    case PreviewKey::Enter:
      return next_enabled ? PreviewAction::Next : PreviewAction::Cancel;
    case PreviewKey::Escape:
      return PreviewAction::Cancel;
    case PreviewKey::Other:
      break;
  }
  return PreviewAction::None;
}

void PreviewModel::Act(PreviewAction action) {
  switch (action) {
    case PreviewAction::None:
      return;
    case PreviewAction::Next:
      NextBtnClick();
      return;
    case PreviewAction::Cancel:
      CancelBtnClick();
      return;
    case PreviewAction::Back:
      BackBtnClick();
      return;
  }
}

}  // namespace kyv

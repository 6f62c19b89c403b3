// PlotDialogSteps.h - small steps the plot dialogs' models share.
#pragma once

#include <string_view>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "platform/Services.h"

namespace kyv {

// The sound chosen for errors in the preferences.
inline void PlayErrorSound() {
  PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
}

// Keeps a dialog open on a refused field: the field is marked for the
// view to focus and, unless its reader sounded already, the error sound
// plays.
template <class Model, class Field>
bool RejectDialogField(Model& m, Field field, bool sound = true) {
  m.RejectedField = field;
  if (sound) PlayErrorSound();
  m.ModalResult = kResultNone;
  return false;
}

// A refused field named with the reason: the message as an error box
// (with the error sound unless its reader sounded already), the field
// marked for the view to focus. False.
template <class Model, class Field>
bool RefuseDialogField(Model& m, Field field, std::string_view field_name,
                       int message, std::string_view arg2 = {},
                       std::string_view arg3 = {}, bool sound = true) {
  constexpr int kErrorBox = 0;
  m.RejectedField = field;
  m.ModalResult = kResultNone;
  (void)ShowMessageDlg(MessageWithArgs(message, field_name, arg2, arg3),
                       kErrorBox, sound);
  return false;
}

}  // namespace kyv

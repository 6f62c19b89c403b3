// CliServices.cpp - console services that answer without a user.
#include "cli/CliServices.h"

namespace kyv {

int NonInteractiveAnswer(std::uint32_t buttons) {
  if (buttons & kButtonNo) return kResultNo;
  if (buttons & kButtonCancel) return kResultCancel;
  if (buttons & kButtonOk) return kResultOk;
  return kResultNone;
}

int CliServices::ShowMessageBox(const MessageBoxRequest& request) {
  messages_.push_back({request.type, request.buttons, request.text});
  return NonInteractiveAnswer(request.buttons);
}

}  // namespace kyv

// Services.cpp - helpers shared by every implementation of Services.
#include "platform/Services.h"

namespace kyv {

std::string_view DialogPrefix(DialogType type) {
  switch (type) {
    case DialogType::Warning:
      return "Warning: ";
    case DialogType::Information:
      return "Information: ";
    case DialogType::Error:
    case DialogType::Confirmation:
      break;
  }
  return "Error: ";
}

int DefaultButtonResult(std::uint32_t buttons) {
  if (buttons & kButtonOk) return kResultOk;
  if (buttons & kButtonYes) return kResultYes;
  if (buttons & kButtonCancel) return kResultCancel;
  return kResultNone;
}

}  // namespace kyv

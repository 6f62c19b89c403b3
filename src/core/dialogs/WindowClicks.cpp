// WindowClicks.cpp - presses that activate a window.
#include "core/dialogs/WindowClicks.h"

#include "core/model/Globals.h"

namespace kyv {

static constexpr std::uint32_t kWindowClicksActivationGuardMs = 100;

}  // namespace kyv

bool kyv::ClickCountsAfterActivation(std::uint32_t activate_time) {
  return G().clock->TickCount() - activate_time >=
         kWindowClicksActivationGuardMs;
}

// StopPoll.cpp - the stop poll.
#include "core/errors/StopPoll.h"

#include <algorithm>
#include <cstdint>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"

namespace kyv {

inline constexpr std::uint32_t kAbortPollIntervalMs = 250;

void CheckUserAbort() {
  Globals& g = G();
  const std::uint32_t now = g.clock->TickCount();
  // The tick count wraps; the distance either way is the elapsed time.
  const std::uint32_t elapsed =
      std::min(now - g.LastAbortPoll, g.LastAbortPoll - now);
  if (elapsed < kAbortPollIntervalMs) return;
  if (g.services->StopRequested()) {
    g.UserStop = true;
    g.services->ClearStopRequest();
  }
  AbortIfStopped();
  g.LastAbortPoll = now;
}

}  // namespace kyv

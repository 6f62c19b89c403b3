// Clock.cpp - the machine clocks.
#include "platform/Clock.h"

#include <chrono>

namespace kyv {

std::uint32_t SystemClock::TickCount() {
  using namespace std::chrono;
  const auto ms =
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
  return static_cast<std::uint32_t>(ms.count());
}

std::int64_t SystemClock::UnixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace kyv

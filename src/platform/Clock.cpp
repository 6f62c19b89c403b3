// Clock.cpp - the machine clocks.
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace kyv {

// The coarse monotonic clock: a tick count needs no finer steps than the
// kernel's timer tick, and it is read without the time stamp counter, at
// a fifth of the cost; the solver reads it twice per equation evaluated.
std::uint32_t SystemClock::TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

std::int64_t SystemClock::UnixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace kyv

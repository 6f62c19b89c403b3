// Clock.h - the time sources the engine reads: a millisecond tick count for
// throttles and polls, and wall-clock time for file stamps. Tests inject a
// manual clock.
#pragma once

#include <cstdint>

namespace kyv {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
  virtual std::uint32_t TickCount() = 0;
  // Seconds since 1970-01-01 UTC.
  virtual std::int64_t UnixSeconds() = 0;
};

// The steady and system clocks of the machine.
class SystemClock : public Clock {
 public:
  std::uint32_t TickCount() override;
  std::int64_t UnixSeconds() override;
};

// A clock that moves only when a test moves it.
class ManualClock : public Clock {
 public:
  std::uint32_t TickCount() override { return ticks_; }
  std::int64_t UnixSeconds() override { return seconds_; }
  void AdvanceMs(std::uint32_t ms) { ticks_ += ms; }
  void SetTicks(std::uint32_t ticks) { ticks_ = ticks; }
  void SetUnixSeconds(std::int64_t s) { seconds_ = s; }

 private:
  std::uint32_t ticks_ = 100000;
  std::int64_t seconds_ = 1'700'000'000;
};

}  // namespace kyv

// FpGuard.h - the floating-point exception guard. Exceptions stay masked;
// a guarded calculation clears the flags first and tests them after.
#pragma once

namespace kyv {

// Clears the overflow, invalid and divide-by-zero flags on construction;
// the destructor restores the flags that were raised before it.
class FpGuard {
 public:
  FpGuard();
  ~FpGuard();
  FpGuard(const FpGuard&) = delete;
  FpGuard& operator=(const FpGuard&) = delete;

  // True when an overflow, invalid operation or division by zero happened
  // since construction (or the last Clear()).
  [[nodiscard]] bool Faulted() const;
  bool Overflowed() const;
  bool Invalid() const;
  bool DividedByZero() const;
  void Clear();

 private:
  int saved_flags_;
};

}  // namespace kyv

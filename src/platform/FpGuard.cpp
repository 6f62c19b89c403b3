// FpGuard.cpp - clears and tests the floating-point exception flags around a
// guarded calculation. On x86-64 glibc's feclearexcept and fetestexcept act
// on both the SSE and the x87 status, so long double faults are seen too.
// Clearing rewrites the whole x87 environment and costs many times a test,
// and the evaluator clears before every token: flags are cleared only when
// one is raised.
#include "platform/FpGuard.h"

#include <cfenv>

namespace kyv {

static constexpr int kGuardedFlags = FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO;

}  // namespace kyv

kyv::FpGuard::FpGuard() : saved_flags_(std::fetestexcept(kGuardedFlags)) {
  if (saved_flags_ != 0) std::feclearexcept(kGuardedFlags);
}

kyv::FpGuard::~FpGuard() {
  // Faults inside the guard were the guard's to report; leave only those
  // that an outer calculation had raised before.
  const int raised_now = std::fetestexcept(kGuardedFlags);
  if ((raised_now & ~saved_flags_) != 0)
    std::feclearexcept(raised_now & ~saved_flags_);
  if ((saved_flags_ & ~raised_now) != 0) {
    std::feraiseexcept(saved_flags_ & ~raised_now);
  }
}

bool kyv::FpGuard::Faulted() const {
  return std::fetestexcept(kGuardedFlags) != 0;
}

bool kyv::FpGuard::Overflowed() const {
  return std::fetestexcept(FE_OVERFLOW) != 0;
}

bool kyv::FpGuard::Invalid() const {
  return std::fetestexcept(FE_INVALID) != 0;
}

bool kyv::FpGuard::DividedByZero() const {
  return std::fetestexcept(FE_DIVBYZERO) != 0;
}

void kyv::FpGuard::Clear() {
  if (std::fetestexcept(kGuardedFlags) != 0) std::feclearexcept(kGuardedFlags);
}

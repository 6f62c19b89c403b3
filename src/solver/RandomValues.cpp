// RandomValues.cpp - remembered RANDOM and RANDG values.
// Normal deviates by the polar method of Marsaglia (Knuth, TAOCP vol. 2,
// 3.4.1 algorithm P): for v1, v2 uniform in (-1, 1) with 0 < s = v1^2 + v2^2
// < 1, v1 sqrt(-2 ln s / s) is a standard normal deviate.
#include "solver/RandomValues.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/Tokens.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/EvalConstants.h"

namespace kyv {

// 2^-64: turns 64 random bits into [0, 1).
static constexpr Real kTwoToMinus64 = 0x1p-64L;
// A pair is accepted with probability pi/4; 200 rejections in a row have
// probability below 1e-130, so this bound is never reached in practice.
static constexpr int kMaxPolarAttempts = 200;

// A uniform value in [0, 1): the generator's next 64 bits times 2^-64,
// exact in a Real, the same on every platform.
static Real NextUniform() {
  return static_cast<Real>(DocumentState().RandomEngine()) * kTwoToMinus64;
}

// A standard normal deviate.
static Real NormalDeviate() {
  for (int attempt = 0; attempt < kMaxPolarAttempts; ++attempt) {
    const Real v1 = 2.0L * NextUniform() - 1.0L;
    const Real v2 = 2.0L * NextUniform() - 1.0L;
    const Real s = v1 * v1 + v2 * v2;
    // s = 0 would give 0 * infinity.
    if (s >= 1.0L || s == 0.0L) continue;
    return v1 * std::sqrt(-2.0L * std::log(s) / s);
  }
  return 0.0L;
}

// The key of a remembered value: the equation's upper-case text and the
// run number within 255 characters; the text gives way, so that a long
// equation still gets a new value in every run.
static std::string RememberKey(const EquationRec& eqn) {
  const std::string run = std::to_string(TableRowNumber());
  const std::size_t room =
      kShortTextCapacity > run.size() ? kShortTextCapacity - run.size() : 0;
  return UpperAscii(CutText(eqn.PEqn, room)) + run;
}

static Real Remembered(RandomKind kind, Real a, Real b,
                       const EquationRec& eqn) {
  std::string key = RememberKey(eqn);
  // Newest first: the values of the current run were added last.
  const auto& list = DocumentState().RandomValueList;
  for (auto entry = list.rbegin(); entry != list.rend(); ++entry)
    if (entry->first == key) return entry->second;
  const Real value = kind == RandomKind::Uniform ? a + NextUniform() * (b - a)
                                                 : a + b * NormalDeviate();
  DocumentState().RandomValueList.emplace_back(std::move(key), value);
  return value;
}

}  // namespace kyv

kyv::Real kyv::RememberedRandom(RandomKind kind, Real a, Real b, Real seed,
                                EquationRec& eqn, std::int32_t routine_no) {
  eqn.OneUnknown = false;
  if (seed != 0.0L && seed != static_cast<Real>(kNoRandomSeed)) {
    const auto n = RoundToInt(seed, std::numeric_limits<std::int64_t>::min(),
                              std::numeric_limits<std::int64_t>::max());
    if (!n) {
      SetError(kErrInvalidOperation);
      return kFailedResult;
    }
    DocumentState().RandomEngine.seed(static_cast<std::uint64_t>(*n));
  }
  if (routine_no == 0 || seed == 0.0L) return Remembered(kind, a, b, eqn);
  // A fresh RANDOM value runs from high towards low: high + (low - high) u.
  if (kind == RandomKind::Uniform) return b + (a - b) * NextUniform();
  return a + b * NormalDeviate();
}

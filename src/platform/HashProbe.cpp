// HashProbe.cpp - the second hash of the name tables (FNV-1a, 32 bits).
#include "platform/HashProbe.h"

#include <numeric>

namespace kyv {

// Hashes the whole key and turns the hash into a stride sharing no factor with the table size.
inline constexpr std::uint32_t kFnvOffset = 2166136261u;
inline constexpr std::uint32_t kFnvPrime = 16777619u;

std::int32_t ProbeStep(std::string_view key, std::int32_t slots) {
  // Also keeps the modulus below from being 0 when there is one slot.
  if (slots <= 2) return 1;
  std::uint32_t h = kFnvOffset;
  for (char c : key) {
    h ^= static_cast<unsigned char>(c);
    h *= kFnvPrime;
  }
  // With 10 slots and a remainder of 5, step 6 shares the factor 2 and moves on to 7. The search
  // ends because it wraps to 1, which is coprime with every size.
  std::int32_t step =
      1 + static_cast<std::int32_t>(h % static_cast<std::uint32_t>(slots - 1));
  while (std::gcd(step, slots) != 1) step = step == slots - 1 ? 1 : step + 1;
  return step;
}

}  // namespace kyv

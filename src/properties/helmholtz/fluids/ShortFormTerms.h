// ShortFormTerms.h - the exponent sets that several fluids share, each
// fluid adding only its coefficients: the twelve-term short forms of Span
// and Wagner for nonpolar and polar fluids (Int. J. Thermophys. 24 (2003)
// 41 and 111), the twelve terms of Lemmon and Ihmels's butenes (Fluid
// Phase Equilib. 228 (2005) 173) and the sixteen terms of Thol et al.'s
// short polar form (Int. J. Thermophys. 35 (2014) 783).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/Real.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

// [kJ/kmol-K] the molar gas constant these fluids' equations were fitted
// with.
inline constexpr Real kShortFormGasConstant = 8.314472L;

// tau^t delta^d, times exp(-delta^l) when l > 0.
struct ExponentTriple {
  TauExponent t;
  std::int32_t d;
  std::int32_t l = 0;
};

template <std::size_t N>
using ExponentSet = std::array<ExponentTriple, N>;

inline constexpr ExponentSet<12> kNonpolarExponents{{
    {0.25L, 1},
    {1.125L, 1},
    {1.5L, 1},
    {1.375L, 2},
    {0.25L, 3},
    {0.875L, 7},
    {0.625L, 2, 1},
    {1.75L, 5, 1},
    {3.625L, 1, 2},
    {3.625L, 4, 2},
    {14.5L, 3, 3},
    {12.0L, 4, 3},
}};

inline constexpr ExponentSet<12> kPolarExponents{{
    {0.25L, 1},
    {1.25L, 1},
    {1.5L, 1},
    {0.25L, 3},
    {0.875L, 7},
    {2.375L, 1, 1},
    {2.0L, 2, 1},
    {2.125L, 5, 1},
    {3.5L, 1, 2},
    {6.5L, 1, 2},
    {4.75L, 4, 2},
    {12.5L, 2, 3},
}};

inline constexpr ExponentSet<12> kButeneExponents{{
    {0.12L, 1},
    {1.3L, 1},
    {1.74L, 1},
    {2.1L, 2},
    {0.28L, 3},
    {0.69L, 7},
    {0.75L, 2, 1},
    {2.0L, 5, 1},
    {4.4L, 1, 2},
    {4.7L, 4, 2},
    {15.0L, 3, 3},
    {14.0L, 4, 3},
}};

inline constexpr ExponentSet<16> kSixteenTermExponents{{
    {-0.75L, 1},
    {-0.25L, 1},
    {1.25L, 1},
    {0.75L, 2},
    {-1.0L, 3},
    {-0.375L, 3},
    {1.25L, 5},
    {2.375L, 1, 1},
    {3.0L, 1, 1},
    {2.625L, 2, 1},
    {1.875L, 5, 1},
    {4.5L, 1, 2},
    {5.75L, 3, 2},
    {5.375L, 4, 2},
    {2.75L, 5, 2},
    {14.5L, 2, 3},
}};

template <std::size_t N, std::size_t... K>
constexpr std::array<PowerTerm, N> TermsOf(const ExponentSet<N>& set,
                                           const std::array<Real, N>& n,
                                           std::index_sequence<K...>) {
  return {{PowerTerm{n[K], set[K].t, set[K].d, set[K].l}...}};
}

// A fluid's terms: the set's exponents with its coefficients n, in order.
template <std::size_t N>
constexpr std::array<PowerTerm, N> TermsOf(const ExponentSet<N>& set,
                                           const std::array<Real, N>& n) {
  return TermsOf(set, n, std::make_index_sequence<N>{});
}

}  // namespace kyv

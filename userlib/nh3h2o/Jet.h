// Jet.h - a value with its first and second derivatives in N variables,
// carried through arithmetic, so that one Helmholtz-energy expression gives
// pressure, entropy and chemical potentials without hand-written
// derivatives of every term.
#pragma once

#include <cmath>
#include <cstddef>

namespace nh3h2o {

using Real = long double;

template <std::size_t N>
struct Jet {
  // Second derivatives are symmetric, so only i <= k is stored: 6 entries for N = 3 instead of 9.
  static constexpr std::size_t kH = N * (N + 1) / 2;
  Real v = 0.0L;
  Real g[N] = {};
  Real h[kH] = {};  // upper triangle, row by row

  Jet() = default;
  Jet(Real value) : v(value) {}  // NOLINT: constants mix freely

  // Seeds independent variable i: its derivative by itself is 1, and its other first derivatives
  // and all second ones are 0.
  static Jet Variable(Real value, std::size_t i) {
    Jet j(value);
    j.g[i] = 1.0L;
    return j;
  }
  // Swaps the indices when i > k, so both orders reach the same entry. For N = 3, rows start at 0,
  // 3 and 5, and (1, 2) gives 3 - 0 + 1 = 4.
  static constexpr std::size_t Index(std::size_t i, std::size_t k) {
    return i <= k ? i * N - i * (i - 1) / 2 + (k - i)
                  : k * N - k * (k - 1) / 2 + (i - k);
  }
  Real H(std::size_t i, std::size_t k) const { return h[Index(i, k)]; }
};

// f(a) from f, f' and f'' at a.v.
template <std::size_t N>
Jet<N> Chain(const Jet<N>& a, Real f, Real f1, Real f2) {
  Jet<N> r(f);
  for (std::size_t i = 0; i < N; ++i) r.g[i] = f1 * a.g[i];
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t k = i; k < N; ++k) {
      const std::size_t m = Jet<N>::Index(i, k);
      // Chain rule to second order: f' carries the curvature of a, f'' the product of its slopes.
      // Dropping either part spoils dP/drho, which is built from h.
      r.h[m] = f1 * a.h[m] + f2 * a.g[i] * a.g[k];
    }
  return r;
}

template <std::size_t N>
Jet<N> operator+(Jet<N> a, const Jet<N>& b) {
  a.v += b.v;
  for (std::size_t i = 0; i < N; ++i) a.g[i] += b.g[i];
  for (std::size_t i = 0; i < Jet<N>::kH; ++i) a.h[i] += b.h[i];
  return a;
}
template <std::size_t N>
Jet<N> operator-(Jet<N> a) {
  a.v = -a.v;
  for (std::size_t i = 0; i < N; ++i) a.g[i] = -a.g[i];
  for (std::size_t i = 0; i < Jet<N>::kH; ++i) a.h[i] = -a.h[i];
  return a;
}
template <std::size_t N>
Jet<N> operator-(const Jet<N>& a, const Jet<N>& b) {
  return a + (-b);
}
template <std::size_t N>
Jet<N> operator*(const Jet<N>& a, const Jet<N>& b) {
  Jet<N> r(a.v * b.v);
  for (std::size_t i = 0; i < N; ++i) r.g[i] = a.g[i] * b.v + a.v * b.g[i];
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t k = i; k < N; ++k) {
      const std::size_t m = Jet<N>::Index(i, k);
      // On the diagonal the two cross terms are equal and both count. For x * x at x = 3 this
      // gives v = 9, g = 3 + 3 = 6 and h = 1 + 1 = 2.
      r.h[m] = a.h[m] * b.v + a.v * b.h[m] + a.g[i] * b.g[k] +
               a.g[k] * b.g[i];
    }
  return r;
}
template <std::size_t N>
Jet<N> operator*(Real s, Jet<N> a) {
  a.v *= s;
  for (std::size_t i = 0; i < N; ++i) a.g[i] *= s;
  for (std::size_t i = 0; i < Jet<N>::kH; ++i) a.h[i] *= s;
  return a;
}
template <std::size_t N>
Jet<N> Reciprocal(const Jet<N>& a) {
  const Real r = 1.0L / a.v;
  // The derivatives of 1/a are -1/a^2 and 2/a^3, so a.v must not be zero.
  return Chain(a, r, -r * r, 2.0L * r * r * r);
}
template <std::size_t N>
Jet<N> operator/(const Jet<N>& a, const Jet<N>& b) {
  return a * Reciprocal(b);
}
template <std::size_t N>
Jet<N> operator+(Real s, Jet<N> a) {
  // A constant shifts only the value; the derivatives stay as they are.
  a.v += s;
  return a;
}
template <std::size_t N>
Jet<N> operator/(Real s, const Jet<N>& a) {
  return s * Reciprocal(a);
}
template <std::size_t N>
Jet<N> exp(const Jet<N>& a) {
  const Real e = std::exp(a.v);
  return Chain(a, e, e, e);
}
template <std::size_t N>
Jet<N> log(const Jet<N>& a) {
  return Chain(a, std::log(a.v), 1.0L / a.v, -1.0L / (a.v * a.v));
}
// a^p for a > 0.
template <std::size_t N>
Jet<N> pow(const Jet<N>& a, Real p) {
  // A zero power is the constant 1 with no derivatives. The general formula below would divide by
  // a.v and give NaN at a.v = 0.
  if (p == 0.0L) return Jet<N>(1.0L);
  const Real f = std::pow(a.v, p);
  return Chain(a, f, p * f / a.v, p * (p - 1.0L) * f / (a.v * a.v));
}

}  // namespace nh3h2o

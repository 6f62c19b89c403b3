// MinMaxSettings.h - the settings of the Min/Max dialog as documents store
// them: one block of 512 bytes, kept whole so that the bytes nobody reads
// are written back unchanged, with accessors for the fields that are known.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Real.h"

namespace kyv {

inline constexpr std::size_t kMinMaxSettingsBytes = 512;
// Documents of the older layout store only the block's first bytes.
inline constexpr std::size_t kMinMaxShortBytes = 43;
// Independent variables: 10 in the older layout, 80 in the full block.
inline constexpr int kMinMaxShortIndependents = 10;
inline constexpr int kMinMaxIndependents = 80;

class MinMaxSettingsRec {
 public:
  // The values a new document starts with.
  MinMaxSettingsRec();

  std::array<std::uint8_t, kMinMaxSettingsBytes> Bytes{};

  bool Maximise() const { return Bytes[0] != 0; }
  void SetMaximise(bool on) { Bytes[0] = on ? 1 : 0; }
  // Number of the main-block variable to optimise.
  std::int32_t VariableNo() const { return I16(1); }
  void SetVariableNo(std::int32_t v) { SetI16(1, v); }
  std::int32_t MaxIterations() const { return U16(3); }
  void SetMaxIterations(std::int32_t v) { SetU16(3, v); }
  Real Tolerance() const { return Ext(5); }  // relative convergence
  void SetTolerance(Real v) { SetExt(5, v); }
  std::int32_t IndependentCount() const { return I16(15); }
  void SetIndependentCount(std::int32_t v) { SetI16(15, v); }
  // Independent variable n (1..10) of the older layout.
  std::int32_t ShortIndependent(int n) const { return I16(17 + 2 * (n - 1)); }
  void SetShortIndependent(int n, std::int32_t v) {
    SetI16(17 + 2 * (n - 1), v);
  }
  // 1 golden section or conjugate directions, 2 quadratic approximations
  // or variable metric, 3 genetic, 4 Nelder-Mead, 5 the dialog's fifth.
  std::int32_t Method() const { return I16(37); }
  void SetMethod(std::int32_t v) { SetI16(37, v); }
  bool StopOnError() const { return Bytes[39] != 0; }
  void SetStopOnError(bool on) { Bytes[39] = on ? 1 : 0; }
  // Position 1..8 of the maximum mutation rate; 0 takes MutationRate.
  std::int32_t MutationPosition() const { return Bytes[40]; }
  void SetMutationPosition(std::int32_t v) {
    Bytes[40] = static_cast<std::uint8_t>(v);
  }
  // Genetic sizes of the older layout: 100 a + b for 8 * 2^a generations
  // of 2^b individuals.
  std::int32_t GeneticSizeCode() const { return I16(41); }
  void SetGeneticSizeCode(std::int32_t v) { SetI16(41, v); }
  // Negative when the user typed the number in.
  std::int32_t Individuals() const { return I32(43); }
  void SetIndividuals(std::int32_t v) { SetI32(43, v); }
  std::int32_t Generations() const { return I32(47); }
  void SetGenerations(std::int32_t v) { SetI32(47, v); }
  std::int32_t LastIterations() const { return I32(51); }
  std::int32_t LastGenerations() const { return I32(55); }
  Real MutationRate() const { return Ext(63); }
  void SetMutationRate(Real v) { SetExt(63, v); }
  // Independent variable n (1..80).
  std::int32_t Independent(int n) const { return I16(73 + 2 * (n - 1)); }
  void SetIndependent(int n, std::int32_t v) { SetI16(73 + 2 * (n - 1), v); }
  // Used instead of MaxIterations when it is the larger.
  std::int32_t MaxIterationsLong() const { return I32(233); }

  bool operator==(const MinMaxSettingsRec&) const = default;

 private:
  std::int32_t I16(std::size_t at) const;
  std::int32_t U16(std::size_t at) const;
  std::int32_t I32(std::size_t at) const;
  Real Ext(std::size_t at) const;
  void SetI16(std::size_t at, std::int32_t v);
  void SetU16(std::size_t at, std::int32_t v) { SetI16(at, v); }
  void SetI32(std::size_t at, std::int32_t v);
  void SetExt(std::size_t at, Real v);
};

}  // namespace kyv

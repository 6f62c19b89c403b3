// UncertaintySetup.h - the uncertainty set-up that a document keeps: the
// calculated and measured variables chosen for propagation and the small
// arrays the document file stores with them. Some slots of the arrays also
// carry the INTEGRAL function's automatic-step settings in the file.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// Highest index of the set-up's arrays (they run from 0).
inline constexpr std::int32_t kUncertaintySetupTop = 200;
// Highest index of the value array that the document stores.
inline constexpr std::int32_t kUncertaintyStoredValuesTop = 30;

struct UncertaintySetupRec {
  template <class T>
  using Slots = std::array<T, kUncertaintySetupTop + 1>;

  std::array<std::uint8_t, 2> Flags{};  // kept for the file only
  std::int32_t NCalculated = 0;         // calculated variables chosen
  std::int32_t NMeasured = 0;           // measured variables chosen
  std::array<std::int32_t, 2> ExtraCounts{};  // kept for the file only
  // Entry i (1..NMeasured): main-block number of measured variable i;
  // -1 in a fresh set-up.
  Slots<std::int32_t> MeasuredVarNo = [] {
    Slots<std::int32_t> s;
    s.fill(-1);
    return s;
  }();
  Slots<Real> Values{};  // kept for the file only
  // Entry i: the variable whose value is measured variable i's
  // uncertainty, 0 when the uncertainty is a number.
  Slots<std::int32_t> UncertaintyVarNo{};
  // Entry i (1..NCalculated): main-block number of calculated variable i.
  Slots<std::int32_t> CalculatedVarNo{};
  Slots<std::uint8_t> Bytes{};  // kept for the file only
};

}  // namespace kyv

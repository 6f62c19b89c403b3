// MartinHouRecs.h - the records the Martin-Hou refrigerant engine owns:
// the coefficient record of each fluid, owned by a table indexed by fluid
// index, the working copy of the current fluid's coefficients that the
// kernels read, the state being solved, the last state computed and where
// the last search from a fixed point began.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

// Entries of QQArray; the meaning of each is given where the kernels read
// them (properties/martinhou/MartinHouKernels.h).
inline constexpr std::int32_t kMHCoefCount = 66;
// Viscosity and conductivity coefficients; entries 0..12 are used.
inline constexpr std::int32_t kMHTransportCoefCount = 16;
inline constexpr std::int32_t kMHTransportCoefUsed = 13;
// Fluid indexes 1..28 are the built-in fluids; a user fluid's index is its
// substance number (167..999); 1000 is the last entry of the table.
inline constexpr std::int32_t kMaxMHFluidIndex = 1000;

using QQArray = std::array<Real, kMHCoefCount>;
using VCArray = std::array<Real, kMHTransportCoefCount>;

// One fluid's coefficients, in English units (R, psia, ft3/lb, Btu/lb).
struct FreonPropDataRec {
  QQArray QQ{};       // equation-of-state, vapour-pressure, liquid-density,
                      // ideal-gas and latent-heat coefficients
  VCArray VisCoef{};  // viscosity correlation: form code, ranges [K], terms
  VCArray ConCoef{};  // thermal-conductivity correlation, the same layout
};

// The state being solved, in English units; x is the quality (0..1, or
// 100 vapour, -100 liquid).
struct MHStateRec {
  Real T = 0.0L;  // [R]
  Real P = 0.0L;  // [psia]
  Real h = 0.0L;  // [Btu/lb]
  Real u = 0.0L;  // [Btu/lb]
  Real s = 0.0L;  // [Btu/lb-R]
  Real v = 0.0L;  // [ft3/lb]
  Real x = 0.0L;
};

// The last Martin-Hou state in the user's units, slots numbered from 1:
// 1..7 T, P, h, u, s, v, x; 8 the saturation pressure of the transport
// path; 12 the string number of the phase text.
using MHStateArray = std::array<Real, 13>;

// Where the last search from a fixed point began [R, psia], and the first
// trial of a search on (T, P); tests read it to check the start points.
struct MHSearchStartRec {
  Real T = 0.0L;
  Real P = 0.0L;
  Real trialT = 0.0L;
  Real trialP = 0.0L;
};

// MHCachedFluid of a cache that no call may reuse.
inline constexpr std::int32_t kMHNoCachedFluid = -99;

struct MartinHouArea {
  // Records by fluid index (entry 0 unused); null until built or read. A
  // built-in record never changes once built; all are freed with the area.
  std::array<std::unique_ptr<FreonPropDataRec>, kMaxMHFluidIndex + 1>
      FreonPropDataTable;
  QQArray MHCoef{};               // copy of the current fluid's QQ
  std::int32_t MHFluidIndex = 0;  // the fluid whose QQ is in MHCoef
  MHStateRec MHState;
  MHStateArray MHStateCache{};
  std::int32_t MHCachedFluid = 0;  // fluid of MHStateCache; 0 matches none
  // The unit settings MHStateCache's slots are in: a state solved in other
  // units never answers a call.
  UnitInfoRec MHCacheUnits;
  // Bubble/dew temperature solves and blend (P, h) quality passes since
  // the area was made; read by tests that count what a pair costs.
  std::int64_t MHSatSolveCount = 0;
  std::int64_t MHBlendPhPassCount = 0;
  MHSearchStartRec SearchStart;
};

// The engine's records in the shared area, made on first use; a rebuilt
// substance table or a fluid file given an entry drops the records it
// held (the hook is added when the records are made).
MartinHouArea& MartinHouRecords();

}  // namespace kyv

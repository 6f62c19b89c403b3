// MartinHouPairSolversTest.cpp - the solvers of the pairs with the
// pressure first and of the pairs without T or P, through the state
// calculation: round trips from (T, P) and (T, x) states, the compressed
// liquid of each pair, R12 against Marx's equation along an isobar, the
// blend's rules and the limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "MartinHouCalcFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/martinhou/MartinHouSolvers.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t T = kMHCodeT;
constexpr std::int32_t P = kMHCodeP;
constexpr std::int32_t H = kMHCodeH;
constexpr std::int32_t U = kMHCodeU;
constexpr std::int32_t S = kMHCodeS;
constexpr std::int32_t V = kMHCodeV;
constexpr std::int32_t X = kMHCodeX;

Real Tc() { return MartinHouRecords().MHCoef[kQTc]; }
Real Pc() { return MartinHouRecords().MHCoef[kQPc]; }

using MartinHouPairSolversTest = MartinHouCalcTest;

// Each pair of a state solves back to its T, P and x.
TEST_F(MartinHouPairSolversTest, PairsSolveBackToTheState) {
  struct State {
    const char* name;
    std::int32_t code2;
    Real T, value2;  // [R], and P [psia] or x
  };
  struct Pair {
    std::int32_t a, b;
  };
  const Pair single[] = {{P, H}, {P, U}, {P, S}, {P, V}, {H, S},
                         {U, S}, {H, V}, {U, V}, {S, V}};
  const Pair two_phase[] = {{P, H}, {P, U}, {P, S}, {P, V}, {P, X},
                            {H, S}, {U, S}, {H, V}, {U, V}, {S, V},
                            {V, X}, {S, X}, {H, X}, {U, X}};
  for (const MHTestFluid* fluid : {&kMHR12, &kMHR404A}) {
    Load(*fluid);
    const State states[] = {
        {"vapour", P, 0.85L * Tc(), 0.2L * Pc()},
        {"rarefied vapour", P, 0.85L * Tc(), 0.002L * Pc()},
        {"supercritical", P, 1.1L * Tc(), 1.3L * Pc()},
        {"two-phase", X, 0.85L * Tc(), 0.3L},
    };
    for (const State& s : states) {
      // A blend's quality pairs and (P, h) report another pressure or
      // temperature within the glide (tested below).
      if (fluid->isBlend && s.code2 == X) continue;
      ClearError();
      Calc(T, s.T, s.code2, s.value2);
      ASSERT_FALSE(HasError()) << s.name;
      const MHStateArray ref = MartinHouRecords().MHStateCache;
      for (const Pair& p :
           s.code2 == X
               ? std::vector<Pair>(std::begin(two_phase), std::end(two_phase))
               : std::vector<Pair>(std::begin(single), std::end(single))) {
        SCOPED_TRACE(std::string(MHFluidName(fluid->index)) + " " + s.name +
                     " pair " + std::to_string(p.a) + std::to_string(p.b));
        MartinHouRecords().MHCachedFluid = 0;  // solve, not recall
        Calc(p.b, ref[static_cast<std::size_t>(p.b)], p.a,
             ref[static_cast<std::size_t>(p.a)]);
        if (HasError()) {
          ADD_FAILURE() << "error " << ErrorNumber();
          ClearError();
          continue;
        }
        EXPECT_NEAR(Slot(T), ref[T], 1E-4L * ref[T]);
        EXPECT_NEAR(Slot(P), ref[P], 1E-4L * ref[P]);
        EXPECT_NEAR(Slot(X), ref[X], ref[X] > 1.0L ? 0.0L : 1E-4L);
        if (p.a == U || p.b == U) {
          EXPECT_NEAR(Slot(H), Slot(U) + kMHJPrime * Slot(P) * Slot(V),
                      1E-9L * std::fabs(Slot(H)));
        }
      }
    }
  }
}

// Marx's equation for R12 along the 100 psia isobar: the record's h and s
// at 100 F plus the equation's differences from there give T within
// 2.5 K. R12's published record is not Marx's equation: its cp along this
// isobar lies 1.5 to 3 % above the equation's, which moves T by 0.8 K at
// 150 F and 2.1 K at 300 F (the README beside the records measures the
// same distance in h).
TEST_F(MartinHouPairSolversTest, R12IsobarMatchesMarx) {
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) +
                   "/../martinhou/data/MartinHouSolverReference.csv");
  std::vector<std::vector<Real>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("vapour,R12,", 0) != 0) continue;
    std::stringstream ss(line.substr(11));
    std::vector<Real> n;
    std::string f;
    while (std::getline(ss, f, ',')) n.push_back(std::stold(f));
    rows.push_back(n);
  }
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<Real>& anchor = rows[0];
  Calc(T, anchor[0], P, anchor[1]);
  const Real h0 = Slot(H);
  const Real s0 = Slot(S);
  for (const std::vector<Real>& r : rows) {
    SCOPED_TRACE(static_cast<double>(r[0]));
    Calc(P, r[1], H, h0 + r[2] - anchor[2]);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(Slot(T), r[0], 4.5L);  // 2.5 K
    Calc(P, r[1], S, s0 + r[3] - anchor[3]);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(Slot(T), r[0], 4.5L);
  }
}

TEST_F(MartinHouPairSolversTest, CompressedLiquids) {
  const Real P0 = 300.0L;
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P0, false, Tb, Td);
  // (P, h) below hf: the liquid whose (T, P) enthalpy is h, at P; hf
  // itself lies below the saturation temperature of that enthalpy.
  Calc(T, 480.0L, X, 0.0L);
  const MHStateArray liquid = MartinHouRecords().MHStateCache;
  ASSERT_LT(liquid[T], Tb);
  Calc(T, 480.0L, P, P0);
  const Real h_compressed = Slot(H);
  Calc(P, P0, H, h_compressed);
  ASSERT_FALSE(HasError());
  EXPECT_EQ(Slot(X), -100.0L);
  EXPECT_NEAR(Slot(T), 480.0L, 1E-4L);
  EXPECT_NEAR(Slot(V), liquid[V], 1E-6L * liquid[V]);
  EXPECT_EQ(Slot(H), h_compressed);
  EXPECT_EQ(Slot(P), P0);
  Calc(P, P0, H, liquid[H]);
  ASSERT_FALSE(HasError());
  EXPECT_LT(Slot(T), 480.0L - 0.5L);

  // (P, s) a little below sf(Tb): v is vf at Tb.
  Calc(T, Tb, X, 0.0L);
  const Real vf_b = Slot(V);
  const Real sf_b = Slot(S);
  Calc(P, P0, S, sf_b - 0.001L);
  ASSERT_FALSE(HasError());
  EXPECT_EQ(Slot(X), -100.0L);
  EXPECT_NEAR(Slot(V), vf_b, 1E-9L * vf_b);
  EXPECT_LT(Slot(T), Tb);

  // (P, v) below vf: the saturated liquid of that volume at P.
  const Real v = liquid[V];
  Calc(P, P0, V, v);
  EXPECT_EQ(Slot(X), -100.0L);
  EXPECT_NEAR(Slot(T), 480.0L, 1E-4L);
  EXPECT_EQ(Slot(P), P0);

  // (h, s) of a compressed liquid: the given h and x = -100, with the
  // subcooled warning.
  G().FormatInfo.ShowWarnings = true;
  Calc(T, 480.0L, P, P0);
  const MHStateArray compressed = MartinHouRecords().MHStateCache;
  Calc(H, compressed[H], S, compressed[S]);
  ASSERT_FALSE(HasError());
  EXPECT_EQ(Slot(X), -100.0L);
  EXPECT_EQ(Slot(H), compressed[H]);
  EXPECT_NEAR(Slot(T), 480.0L, 1E-4L);
  EXPECT_GT(Slot(P), liquid[P]);
  ASSERT_FALSE(G().WarningList.empty());
  EXPECT_NE(G().WarningList.back().find("subcooled"), std::string::npos);
}

// Temperature(P, h) of a subcooled liquid inverts Enthalpy(T, P): the
// inverse solves the same equation, h = hf(T) + J (P - Psat(T)) vf(T), so
// T comes back to the stop tolerance of the search. It once took the
// saturated liquid of enthalpy h, 1 to 2 K off at these pressures.
TEST_F(MartinHouPairSolversTest, SubcooledEnthalpyInvertsEnthalpyOfTP) {
  struct Fitted {
    const char* name;
    MHTestFluid fluid;
    Real T_over_Tc;
    Real P_over_Pc;
  };
  const Fitted fluids[] = {
      {"R12", kMHR12, 0.7L, 0.8L},
      {"R13", {3, 18, false, 104.47L}, 0.7L, 0.8L},
      {"R14", {4, 20, false, 88.01L}, 0.7L, 0.8L},
      {"R22_MH", {5, 21, false, 86.476L}, 0.7L, 0.8L},
      {"R134a_MH", {9, 19, false, 102.03L}, 0.7L, 0.8L},
      {"Ammonia_MH", {10, 3, false, 17.031L}, 0.6L, 0.8L},
      {"R404A", kMHR404A, 0.7L, 0.8L},
      {"R507A", {24, 63, false, 98.86L}, 0.7L, 0.8L},
      {"R1234yf_MH", {27, 108, false, 114.0416L}, 0.7L, 0.8L},
      {"R12 near its bubble line", kMHR12, 0.9L, 0.8L},
  };
  // The search stops on a step below 1e-5 R; the last step of a
  // contraction this strong is far below that.
  constexpr Real kTTol = 1E-5L;
  for (const Fitted& f : fluids) {
    SCOPED_TRACE(f.name);
    Load(f.fluid);
    const Real T0 = f.T_over_Tc * Tc();
    const Real P0 = f.P_over_Pc * Pc();
    ClearError();
    Calc(T, T0, P, P0);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    ASSERT_EQ(Slot(X), -100.0L);
    const MHStateArray ref = MartinHouRecords().MHStateCache;
    MartinHouRecords().MHCachedFluid = 0;  // solve, not recall
    Calc(P, P0, H, ref[H]);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_EQ(Slot(X), -100.0L);
    EXPECT_NEAR(Slot(T), T0, kTTol);
    EXPECT_NEAR(Slot(V), ref[V], 1E-6L * ref[V]);
    EXPECT_NEAR(Slot(S), ref[S], 1E-6L * std::fabs(ref[S]) + 1E-9L);
    EXPECT_EQ(Slot(P), P0);
    EXPECT_EQ(Slot(H), ref[H]);
  }
}

TEST_F(MartinHouPairSolversTest, SaturationSolvesAndBlendPasses) {
  // Supercritical (P, v) needs no bubble or dew temperature.
  const std::int64_t solves = MartinHouRecords().MHSatSolveCount;
  Calc(P, 1.2L * Pc(), V, 3.0L * MartinHouRecords().MHCoef[kQvc]);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(Slot(X), 100.0L);
  EXPECT_EQ(MartinHouRecords().MHSatSolveCount, solves);

  // A blend's (P, h) makes four quality passes whatever its state.
  Load(kMHR404A);
  for (Real x : {0.0L, 0.5L, 1.0L}) {
    Calc(P, 80.0L, X, x);
    const Real h = Slot(H);
    const std::int64_t before = MartinHouRecords().MHBlendPhPassCount;
    MartinHouRecords().MHCachedFluid = 0;  // solve, not recall
    Calc(P, 80.0L, H, h);
    EXPECT_FALSE(HasError());
    EXPECT_EQ(MartinHouRecords().MHBlendPhPassCount - before, 4);
  }
}

// Within a blend's glide T is linear in x between Tb and Td.
TEST_F(MartinHouPairSolversTest, BlendGlide) {
  Load(kMHR404A);
  const Real P0 = 80.0L;
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P0, true, Tb, Td);
  ASSERT_LT(Tb, Td);
  for (Real x : {0.0L, 0.4L, 1.0L}) {
    Calc(P, P0, X, x);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(Slot(T), Tb + x * (Td - Tb), 1E-9L);
    const Real v = Slot(V);
    Calc(P, P0, V, v);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(Slot(X), x, 1E-9L);
    EXPECT_NEAR(Slot(T), Tb + x * (Td - Tb), 1E-6L);
  }
  // (h, x) reports the bubble pressure at its T; (v, x) and (s, x) the
  // pressure interpolated at x.
  Calc(T, 500.0L, X, 0.4L);
  const MHStateArray mix = MartinHouRecords().MHStateCache;
  const Real Pmix = MHPSat(500.0L) + 0.4L * (MHPDew(500.0L) - MHPSat(500.0L));
  MartinHouRecords().MHCachedFluid = 0;
  Calc(V, mix[V], X, 0.4L);
  EXPECT_NEAR(Slot(P), Pmix, 1E-4L * Pmix);
  MartinHouRecords().MHCachedFluid = 0;
  Calc(S, mix[S], X, 0.4L);
  EXPECT_NEAR(Slot(P), Pmix, 1E-4L * Pmix);
  MartinHouRecords().MHCachedFluid = 0;
  Calc(H, mix[H], X, 0.4L);
  EXPECT_NEAR(Slot(P), MHPSat(MartinHouRecords().MHState.T), 1E-9L * Pmix);
}

TEST_F(MartinHouPairSolversTest, LimitsAndErrors) {
  // Quality snap and range for every quality pair; (P, x) and (s, x)
  // refuse states above the critical point, the others do not test it.
  Calc(T, 500.0L, X, 1.0L);
  const MHStateArray sat = MartinHouRecords().MHStateCache;
  for (std::int32_t code : {P, H, U, S, V}) {
    SCOPED_TRACE(code);
    ClearError();
    Calc(code, sat[static_cast<std::size_t>(code)], X, 1.00005L);
    EXPECT_FALSE(HasError());
    EXPECT_EQ(Slot(X), 1.0L);
    EXPECT_NEAR(Slot(T), 500.0L, 1E-3L);
    Calc(code, sat[static_cast<std::size_t>(code)], X, -0.2L);
    EXPECT_TRUE(IsError(kErrQualityRange));
  }
  ClearError();
  Calc(P, 1.1L * Pc(), X, 0.5L);
  EXPECT_TRUE(IsError(kErrAboveCritical));
  EXPECT_EQ(G().NextHelpContext, G().SubstanceTable[16].HelpContext);
  // An entropy whose two-phase temperature lies above Tc.
  Calc(T, 1.05L * Tc(), P, 1.5L * Pc());
  const MHStateArray dense = MartinHouRecords().MHStateCache;
  ClearError();
  Calc(S, dense[S], X, 0.5L);
  EXPECT_TRUE(IsError(kErrAboveCritical));

  // P = 0 is no error 357, P = -1 is.
  for (std::int32_t code : {S, H}) {
    ClearError();
    Calc(P, 0.0L, code, 0.1L);
    EXPECT_FALSE(IsError(kErrPressureAtMostZero));
    ClearError();
    Calc(P, -1.0L, code, 0.1L);
    EXPECT_TRUE(IsError(kErrPressureAtMostZero));
    EXPECT_EQ(GetMessageText(ErrorNumber()),
              "Pressure <= 0. It may help to set a lower limit on the "
              "pressure variable");
  }

  // A record whose equation gives no number: (P, h) keeps 210, the other
  // pairs name their inputs.
  for (std::int32_t i = kQA2; i < kQA2 + 3; ++i)
    MartinHouRecords().MHCoef[static_cast<std::size_t>(i)] =
        std::numeric_limits<Real>::quiet_NaN();
  ClearError();
  Calc(P, 50.0L, H, 90.0L);
  EXPECT_TRUE(IsError(kErrPropertyNoConvergence));
  ClearError();
  Calc(P, 50.0L, X, 0.5L);
  EXPECT_EQ(ErrorNumber(), kErrPropertyNoConvergenceAt);
  EXPECT_EQ(ErrorState().MessageArgs[0], "P");
  EXPECT_EQ(ErrorState().MessageArgs[2], "x");
}

// (P, u) of a superheated state reports x = 100; a pure fluid's (P, u)
// inside the dome is two-phase at Tsat(P).
TEST_F(MartinHouPairSolversTest, PressureEnergyStates) {
  Calc(T, 600.0L, P, 50.0L);
  const Real u = Slot(U);
  Calc(P, 50.0L, U, u);
  ASSERT_FALSE(HasError());
  EXPECT_EQ(Slot(X), 100.0L);
  EXPECT_NEAR(Slot(T), 600.0L, 1E-3L);
  Calc(P, 50.0L, X, 0.6L);
  const MHStateArray mix = MartinHouRecords().MHStateCache;
  Calc(P, 50.0L, U, mix[U]);
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(Slot(X), 0.6L, 1E-9L);
  EXPECT_NEAR(Slot(T), mix[T], 1E-9L);
}

// A stop request inside the searches ends each with 58.
TEST_F(MartinHouPairSolversTest, StopRequestEndsEverySearch) {
  Calc(T, 600.0L, P, 50.0L);
  const MHStateArray vap = MartinHouRecords().MHStateCache;
  const struct {
    std::int32_t a, b;
  } pairs[] = {{P, V}, {P, S}, {P, H}, {P, U}, {H, S},
               {H, V}, {S, V}, {U, S}, {U, V}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(std::to_string(p.a) + std::to_string(p.b));
    ClearError();
    G().UserStop = false;
    MartinHouRecords().MHCachedFluid = 0;
    clock().AdvanceMs(1000);
    services().stop_requested = true;
    Calc(p.a, vap[static_cast<std::size_t>(p.a)], p.b,
         vap[static_cast<std::size_t>(p.b)]);
    EXPECT_TRUE(IsError(kErrUserStop));
  }
}

// The next call solves even when the last state answers it, and records
// where its search starts.
void Uncached() {
  MartinHouRecords().MHCachedFluid = 0;
  MHSearchStart() = MHSearchStartRec{};
}

// Where the fixed-start searches begin: (P, u) 1 R above the dew point
// (Tc + 1 at or above Pc), (u, x) at 0.8 Tc, single-phase (h, v) at 460 R
// and 10 psia.
TEST_F(MartinHouPairSolversTest, SearchStartPoints) {
  for (const MHTestFluid* fluid : {&kMHR12, &kMHR404A}) {
    SCOPED_TRACE(fluid->index);
    Load(*fluid);
    ClearError();
    Calc(P, 50.0L, X, 1.0L);
    const Real Td = Slot(T);
    const struct {
      Real T, P, start;  // [R], [psia], the expected start [R]
    } pu[] = {{Td + 60.0L, 50.0L, Td + 1.0L},
              {1.1L * Tc(), 1.2L * Pc(), Tc() + 1.0L}};
    for (const auto& c : pu) {
      Calc(T, c.T, P, c.P);
      const Real u = Slot(U);
      Uncached();
      Calc(P, c.P, U, u);
      ASSERT_FALSE(HasError());
      EXPECT_NEAR(Slot(T), c.T, 1E-3L);
      EXPECT_NEAR(MHSearchStart().T, c.start, 1E-9L);
    }

    Calc(T, 0.85L * Tc(), X, 0.3L);
    const Real u_mix = Slot(U);
    Uncached();
    Calc(U, u_mix, X, 0.3L);
    ASSERT_FALSE(HasError());
    EXPECT_EQ(MHSearchStart().T, 0.8L * Tc());

    Calc(T, Td + 60.0L, P, 50.0L);
    const MHStateArray vap = MartinHouRecords().MHStateCache;
    Uncached();
    Calc(H, vap[H], V, vap[V]);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(Slot(P), 50.0L, 5E-3L);
    EXPECT_EQ(MHSearchStart().T, 460.0L);
    EXPECT_EQ(MHSearchStart().P, 10.0L);
  }
}

// The first (T, P) trial of superheated (h, s) moves at most 50 R and
// 10 psia from its start, never below 0.01 psia; the states are chosen so
// that each limit is reached.
TEST_F(MartinHouPairSolversTest, EnthalpyEntropyFirstTrialLimits) {
  const struct {
    Real T, P;  // [R], [psia]
  } states[] = {{900.0L, 5.0L},  {700.0L, 0.05L},  {1.1L * Tc(), 1.3L * Pc()},
                {600.0L, 50.0L}, {650.0L, 150.0L}, {560.0L, 30.0L}};
  Real most_dT = 0.0L;
  Real most_dP = 0.0L;
  for (const auto& c : states) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.T)) + " R " +
                 std::to_string(static_cast<double>(c.P)) + " psia");
    ClearError();
    Calc(T, c.T, P, c.P);
    const MHStateArray st = MartinHouRecords().MHStateCache;
    Uncached();
    Calc(H, st[H], S, st[S]);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(Slot(T), c.T, 1E-4L * c.T);
    EXPECT_NEAR(Slot(P), c.P, 1E-4L * c.P);
    const MHSearchStartRec first = MHSearchStart();
    const Real dT = std::fabs(first.trialT - first.T);
    const Real dP = std::fabs(first.trialP - first.P);
    EXPECT_LE(dT, 50.0L + 1E-9L);
    EXPECT_LE(dP, 10.0L + 1E-9L);
    EXPECT_GE(first.trialP, 0.01L);
    most_dT = std::max(most_dT, dT);
    most_dP = std::max(most_dP, dP);
  }
  EXPECT_NEAR(most_dT, 50.0L, 1E-9L);
  EXPECT_NEAR(most_dP, 10.0L, 1E-9L);
}

// Searches that end without a state raise 210, shown with the inputs'
// names: (s, v) and (h, v) of a compressed liquid, whose two qualities
// meet just below 0, and an (h, s) far below the liquid's enthalpy at its
// entropy, whose secant runs out of steps.
TEST_F(MartinHouPairSolversTest, SearchesWithoutAStateRaise217) {
  Calc(T, 500.0L, X, 0.0L);
  const MHStateArray liq = MartinHouRecords().MHStateCache;
  Calc(T, 480.0L, P, 400.0L);
  const MHStateArray cold = MartinHouRecords().MHStateCache;
  const struct {
    std::int32_t a;
    Real va;
    std::int32_t b;
    Real vb;
  } cases[] = {{S, cold[S], V, cold[V]},
               {H, cold[H], V, cold[V]},
               {H, liq[H] - 40.0L, S, liq[S]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.b));
    ClearError();
    Uncached();
    Calc(c.a, c.va, c.b, c.vb);
    EXPECT_EQ(ErrorNumber(), kErrPropertyNoConvergenceAt);
    EXPECT_NE(MartinHouRecords().MHCachedFluid,
              MartinHouRecords().MHFluidIndex);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

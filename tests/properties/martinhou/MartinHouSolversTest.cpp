// MartinHouSolversTest.cpp - the shared solver tools (quality snap, damped
// Newton, volume scan) and the temperature-pair solvers through the state
// calculation: R12 against its published table, round trips between the
// pairs, the saturation and critical limits, and the blend R404A_MH
// against Lemmon's (2003) bubble and dew pressures.
#include "properties/martinhou/MartinHouSolvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MartinHouCalcFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/martinhou/MartinHouResiduals.h"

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

// A row "kind,fluid,numbers..." of the solver reference file.
std::vector<Real> ReferenceRow(const std::string& kind,
                               const std::string& fluid) {
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) +
                   "/../martinhou/data/MartinHouSolverReference.csv");
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string k, f, field;
    std::getline(ss, k, ',');
    std::getline(ss, f, ',');
    if (k != kind || f != fluid) continue;
    std::vector<Real> n;
    while (std::getline(ss, field, ',')) n.push_back(std::stold(field));
    return n;
  }
  ADD_FAILURE() << "no row " << kind << "," << fluid;
  return {};
}

using MartinHouSolversTest = MartinHouCalcTest;

TEST(MartinHouSolverTools, QualitySnapsOnlyCloseToItsBounds) {
  const struct {
    Real x, expected;
  } cases[] = {{-0.00005L, 0.0L},  {-0.0002L, -0.0002L}, {1.00005L, 1.0L},
               {1.0002L, 1.0002L}, {0.5L, 0.5L},         {100.0L, 100.0L}};
  for (const auto& c : cases)
    EXPECT_EQ(MHClampQuality(c.x), c.expected) << static_cast<double>(c.x);
}

// Residuals of known behaviour, counting their evaluations.
std::int32_t g_evaluations = 0;
void Flat(Real& r, Real, Real, Real) {
  ++g_evaluations;
  r = 1.0L;
}
// A double root: each Newton step halves X, so the iterations needed grow
// by one with every doubling of the start.
void DoubleRoot(Real& r, Real X, Real, Real) {
  ++g_evaluations;
  r = X * X;
}

TEST_F(MartinHouSolversTest, DampedNewtonStopsOnAFlatSlopeAndAfter50Steps) {
  Real X = 1.0L;
  g_evaluations = 0;
  MHDampedNewton(X, Flat, 0.0L, 0.0L, kMHSolverTol);
  EXPECT_TRUE(IsError(kErrPropertyNoConvergence));
  EXPECT_EQ(g_evaluations, 2);

  // Every step of the double root takes its first trial: one evaluation
  // for the slope and one for the trial. Find the start from which the
  // 51st iteration is the one that meets the tolerance.
  std::int32_t previous = 0;
  bool seen = false;
  for (Real start = 1E-6L; start < 1E30L && !seen; start *= 2.0L) {
    ClearError();
    X = start;
    g_evaluations = 0;
    MHDampedNewton(X, DoubleRoot, 0.0L, 0.0L, kMHSolverTol);
    const std::int32_t iterations = (g_evaluations - 1) / 2;
    ASSERT_EQ(g_evaluations, 1 + 2 * iterations);
    if (iterations <= 50) {
      EXPECT_FALSE(HasError()) << iterations;
      previous = iterations;
    } else {
      EXPECT_EQ(previous, 50);
      EXPECT_EQ(iterations, 51);
      EXPECT_TRUE(IsError(kErrPropertyNoConvergence));
      EXPECT_LT(std::fabs(X), 4E-6L);  // it had converged all the same
      seen = true;
    }
  }
  EXPECT_TRUE(seen);
}

// R12's table (the record's source) at 0 F saturated vapour and at 200 F,
// 100 psia, to one unit of the last digit given; in SI and per kmol too.
TEST_F(MartinHouSolversTest, R12MatchesItsPublishedTable) {
  Calc(T, 459.67L, X, 1.0L);
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(Slot(P), 23.834L, 0.001L);
  EXPECT_NEAR(Slot(V), 1.6098L, 0.0001L);
  EXPECT_NEAR(Slot(H), 77.268L, 0.001L);
  EXPECT_NEAR(Slot(S), 0.16888L, 0.00001L);
  EXPECT_EQ(Slot(X), 1.0L);
  EXPECT_EQ(Phase(), "saturated");

  Calc(P, 100.0L, T, 659.67L);  // reversed order
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(Slot(V), 0.54410L, 0.00001L);
  EXPECT_NEAR(Slot(H), 105.63L, 0.01L);
  EXPECT_NEAR(Slot(S), 0.19781L, 0.00001L);
  EXPECT_EQ(Slot(X), 100.0L);
  EXPECT_EQ(Phase(), "superheated");

  UseKelvinKJ();
  Calc(T, 366.483L, P, 689.476L);
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(Slot(H), 245.70L, 0.02L);
  EXPECT_NEAR(Slot(T), 366.483L, 1E-9L);
  UseKelvinKJ(Molar);
  Calc(T, 366.483L, P, 689.476L);
  EXPECT_NEAR(Slot(H), 245.70L * kMHR12.MW, 0.02L * kMHR12.MW);
}

// Every other temperature pair of a state solves back to its P and x, in
// either order: R12 vapour and two-phase, the blend's vapour. (A blend's
// two-phase pairs take hg at the dew pressure and P interpolated, so they
// return another quality than (T, x) by design.)
TEST_F(MartinHouSolversTest, TemperaturePairsSolveBackToTheState) {
  struct Case {
    const char* name;
    const MHTestFluid* fluid;
    std::int32_t code2;
    Real value2;
  };
  const Case cases[] = {{"R12 vapour", &kMHR12, P, 100.0L},
                        {"R12 two-phase", &kMHR12, X, 0.3L},
                        {"R12 dry", &kMHR12, X, 0.95L},
                        {"R404A vapour", &kMHR404A, P, 60.0L}};
  const Real T0 = 559.67L;
  for (const Case& c : cases) {
    Load(*c.fluid);
    ClearError();
    Calc(T, T0, c.code2, c.value2);
    ASSERT_FALSE(HasError()) << c.name;
    const MHStateArray ref = MartinHouRecords().MHStateCache;
    for (std::int32_t code : {H, U, S, V}) {
      for (bool reversed : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + " code " + std::to_string(code) +
                     (reversed ? " reversed" : ""));
        const Real value = ref[static_cast<std::size_t>(code)];
        MartinHouRecords().MHCachedFluid = 0;  // solve, not recall
        if (reversed)
          Calc(code, value, T, T0);
        else
          Calc(T, T0, code, value);
        ASSERT_FALSE(HasError());
        EXPECT_NEAR(Slot(P), ref[P], 1E-4L * ref[P]);
        EXPECT_NEAR(Slot(X), ref[X], ref[X] > 1.0L ? 0.0L : 1E-4L);
        EXPECT_NEAR(Slot(H), ref[H], 1E-4L * std::fabs(ref[H]));
      }
    }
  }
}

// Lemmon's (2003) bubble and dew pressures at 273.15 K, from the
// ancillaries of the equation.
TEST_F(MartinHouSolversTest, BlendPressuresMatchLemmon) {
  Load(kMHR404A);
  UseKelvinKJ();
  const std::vector<Real> ref = ReferenceRow("blend", "R404A");
  ASSERT_EQ(ref.size(), 3u);
  Calc(T, ref[0], X, 0.0L);
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(Slot(P), ref[1], 0.005L * ref[1]);
  Calc(T, ref[0], X, 1.0L);
  ASSERT_FALSE(HasError());
  EXPECT_NEAR(Slot(P), ref[2], 0.005L * ref[2]);
}

TEST_F(MartinHouSolversTest, CriticalAndSaturationLimits) {
  // (T, x) at Tc is two-phase; above it 209 with R12's help.
  Calc(T, Tc(), X, 0.5L);
  EXPECT_FALSE(HasError());
  Calc(T, Tc() + 0.01L, X, 0.5L);
  EXPECT_TRUE(IsError(kErrAboveCritical));
  EXPECT_EQ(G().NextHelpContext, G().SubstanceTable[16].HelpContext);
  EXPECT_EQ(Phase(), "undefined");
  for (Real x : {-0.2L, 1.0002L}) {
    ClearError();
    Calc(T, 500.0L, X, x);
    EXPECT_TRUE(IsError(kErrQualityRange));
  }

  // (T, P) on the saturation line: 204 naming P and T in the user's
  // units; a little above it a compressed liquid.
  const Real T0 = 500.0L;
  const Real Ps = MHPSat(T0);
  ClearError();
  Calc(T, T0, P, Ps * (1.0L + 5E-8L));
  EXPECT_TRUE(IsError(kErrSaturationPair));
  EXPECT_EQ(ErrorState().MessageArgs[1], "500 R");
  EXPECT_NE(ErrorState().MessageArgs[0].find(" psia"), std::string::npos);
  UseKelvinKJ();
  ClearError();
  Calc(T, T0 / 1.8L, P, Ps * (1.0L + 5E-8L) / 0.145084L);
  EXPECT_TRUE(IsError(kErrSaturationPair));
  EXPECT_EQ(ErrorState().MessageArgs[1], "277.8 K");
  EXPECT_NE(ErrorState().MessageArgs[0].find(" kPa"), std::string::npos);
  UseEnglish();

  ClearError();
  Calc(T, T0, X, 0.0L);
  const Real vf = Slot(V);
  const Real uf = Slot(U);
  const Real Pl = Ps * (1.0L + 2E-7L);
  Calc(T, T0, P, Pl);
  ASSERT_FALSE(HasError());
  EXPECT_EQ(Slot(X), -100.0L);
  EXPECT_EQ(Slot(V), vf);
  EXPECT_EQ(Slot(U), uf);
  EXPECT_NEAR(Slot(H), uf + kMHJPrime * Pl * vf, 1E-12L);
  EXPECT_EQ(Phase(), "liquid");

  // Above Tc every pressure is vapour or supercritical, never 204.
  for (Real p : {100.0L, 596.9L, 2000.0L}) {
    Calc(T, Tc() + 1.0L, P, p);
    EXPECT_FALSE(HasError()) << static_cast<double>(p);
    EXPECT_EQ(Slot(X), 100.0L);
  }
}

// Between the bubble and dew temperatures at P the blend is two-phase,
// its quality linear in T and its pressure the blend's at (T, x).
TEST_F(MartinHouSolversTest, BlendTPInsideTheGlide) {
  Load(kMHR404A);
  const Real P0 = 80.0L;
  Real Tb = 0.0L;
  Real Td = 0.0L;
  MHSatTemperatures(P0, true, Tb, Td);
  ASSERT_LT(Tb, Td);
  EXPECT_NEAR(MHPSat(Tb), P0, 1E-4L);
  EXPECT_NEAR(MHPDew(Td), P0, 1E-4L);
  for (Real f : {0.0L, 0.25L, 1.0L}) {
    const Real T0 = Tb + f * (Td - Tb);
    Calc(T, T0, P, P0);
    ASSERT_FALSE(HasError());
    EXPECT_NEAR(Slot(X), f, 1E-12L);
    EXPECT_NEAR(Slot(P), MHPSat(T0) + f * (MHPDew(T0) - MHPSat(T0)),
                1E-9L);
  }
}

TEST_F(MartinHouSolversTest, TvOutsideTheDome) {
  G().FormatInfo.ShowWarnings = true;
  const Real T0 = 500.0L;
  Calc(T, T0, X, 0.0L);
  const Real vf = Slot(V);
  Calc(T, T0, V, 0.9L * vf);
  ASSERT_FALSE(HasError());
  EXPECT_EQ(Slot(X), -100.0L);
  const auto& warnings = G().WarningList;
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0].rfind("The specific volume provided to this routine "
                              "is less than the specific volume for "
                              "saturated liquid at the same temperature.  "
                              "Properties for R12 in the subcooled",
                              0),
            0u);
  EXPECT_EQ(warnings[1],
            "Properties for R12 in the subcooled region have been estimated "
            "assuming the fluid to be incompressible.");

  Calc(T, T0, X, 1.0L);
  const Real v = 3.0L * Slot(V);
  Calc(T, T0, V, v);
  EXPECT_EQ(Slot(X), 100.0L);
  EXPECT_EQ(Slot(P), MHPressure(T0, v));
}

// The vapour-side (T, s) start: 2 vf, doubled while the entropy error
// falls, at most 16 times; the search starts from the last volume that
// lowered it.
TEST_F(MartinHouSolversTest, EntropyVolumeScanDoublesFromTwiceVf) {
  const Real T0 = 500.0L;
  const Real vf = 1.0L / MHRho_f(T0);
  for (Real s : {0.2L, 0.25L, 0.35L}) {
    Real best = 2.0L * vf;
    Real err = std::fabs(MHEntropy(T0, best) - s);
    Real v = 4.0L * vf;
    for (int k = 1; k <= 16 && std::fabs(MHEntropy(T0, v) - s) < err;
         ++k, v *= 2.0L) {
      err = std::fabs(MHEntropy(T0, v) - s);
      best = v;
    }
    EXPECT_EQ(MHVolumeStartScan(T0, s), best) << static_cast<double>(s);
    Calc(T, T0, S, s);
    ASSERT_FALSE(HasError());
    EXPECT_EQ(Slot(X), 100.0L);
    EXPECT_NEAR(MHEntropy(T0, Slot(V)), s, 1E-7L);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// MartinHouPlotsTest.cpp - the property-plot data of the Martin-Hou
// refrigerants R12 and R404A_MH in English and SI units: constants and
// default line values, the dome against the reference equation of R12,
// lines whose every point, solved again, gives back the line's value, and
// the bounded search for a point that will not solve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "MartinHouCalcFixture.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyPlotChecks.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/martinhou/MartinHouClasses.h"
#include "properties/martinhou/MartinHouRefrigerant.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr Real kRPerK = 1.8L;
constexpr Real kKPaPerPsia = 6.894757293168361L;
constexpr Real kKgM3PerLbFt3 = 16.018463373960138L;


class MartinHouPlotsTest : public MartinHouCalcTest {
 protected:
  void SetUp() override {
    MartinHouCalcTest::SetUp();
    RegisterMartinHouClasses();
  }

  // The factory's object of a built-in fluid, without plot limits of its
  // own (the copy keeps R11's part, which holds the plot data).
  static MartinHouRefrigerant Object(const MHTestFluid& f) {
    const std::unique_ptr<PropertyObject> made =
        CreatePropertyObject(f.SubstanceNo);
    const auto* fluid = dynamic_cast<const MartinHouRefrigerant*>(made.get());
    EXPECT_NE(fluid, nullptr) << f.SubstanceNo;
    MartinHouRefrigerant o = *fluid;
    o.TPlotMin = o.TPlotMax = o.PPlotMin = o.PPlotMax = -999.0L;
    return o;
  }

 public:
  // The tables of expected values call these too.
  // An English value (R, psia, Btu/lb, Btu/lb-R, ft3/lb) in the units in
  // use, by the engine's conversion.
  Real U(std::int32_t kind, Real english) const {
    FromEnglishUnits(kind, english, fluid_.MW);
    return english;
  }

  void Line(MartinHouRefrigerant& o, std::int32_t Code, Real value) {
    NCode = 3;
    Info[3] = value;
    N = -1;
    o.Plots(Code, NCode, Info, N, X, Y);
    ASSERT_NE(X, nullptr);
    ASSERT_NE(Y, nullptr);
    ASSERT_GE(N, 0);
    ASSERT_LE(static_cast<std::size_t>(N), X->size());
  }
  // Slot `kind` of the state of two inputs in the units in use.
  Real State(std::int32_t c1, Real v1, std::int32_t c2, Real v2,
             std::int32_t kind) {
    Calc(c1, v1, c2, v2);
    return Slot(kind);
  }

  std::int32_t NCode = 0;
  InfoArray Info{};
  std::int32_t N = 0;
  XYArrayPtr X;
  XYArrayPtr Y;
};

Real Round(Real x, Real scale) { return std::nearbyint(x * scale) / scale; }

// Entries 2..n from the rounded first by the rounded step.
std::vector<Real> Evenly(Real first, Real last, int n) {
  std::vector<Real> v{Round(first, 10)};
  Real step = Round((last - v[0]) / n, 10);
  if (step == 0.0L) step = Round((last - v[0]) / n, 100);
  for (int k = 2; k <= n; ++k) v.push_back(v.back() + step);
  return v;
}

// Marx, Pruss and Wagner (1992): Tc 385.12 K, Pc 4136.1 kPa, rho_c 565
// kg/m3, so Zc = Pc M / (rho_c R Tc) = 0.2764.
TEST_F(MartinHouPlotsTest, R12ConstantsInUsersUnits) {
  for (const PlotUnits& u : kPlotUnits) {
    SCOPED_TRACE(u.name);
    UsePlotUnits(u);
    MartinHouRefrigerant o = Object(kMHR12);
    o.Plots(1, NCode, Info, N, X, Y);
    EXPECT_EQ(NCode, 4);
    EXPECT_EQ(Info[1], o.MW);  // the class's 120.91
    EXPECT_TRUE(PlotNear(Info[1], 120.913L, 1e-4L));
    const Real Tc = u.english ? 385.12L * kRPerK : 385.12L;
    const Real Pc = u.english ? 4136.1L / kKPaPerPsia : 4136.1L;
    EXPECT_TRUE(PlotNear(Info[2], Tc, 0.001L));
    EXPECT_TRUE(PlotNear(Info[3], Pc, 0.01L));
    EXPECT_TRUE(PlotNear(Info[4], 0.2764L, 0.01L));
    EXPECT_EQ(X, nullptr);
  }
}

// Every default code, computed here from the record's critical point, the
// engine's saturation pressure and the states of MHStateCalc. R12's
// lowest temperature is 420 R (0.65 Tc is 450.6 R), its lowest pressure
// the saturation pressure there, below 14.7 psia.
TEST_F(MartinHouPlotsTest, DefaultValuesOfEveryFamily) {
  const Real Tc = 693.3L, Pc = 596.9L, Tlow = 420.0L;
  const Real Plow = MHPSat(Tlow);
  ASSERT_LT(Plow, 14.7L);
  struct Default {
    std::int32_t code;
    std::int32_t count;
    std::function<std::vector<Real>(MartinHouPlotsTest&)> values;
  };
  const auto pressures = [&](MartinHouPlotsTest& t) {
    std::vector<Real> v;
    for (int k = 1; k <= 4; ++k)
      v.push_back(t.U(kMHCodeP, MHPSat(Tc - (Tc - Tlow) * k / 4.0L)));
    return v;
  };
  // The caller's entries k/7 are fractions of ln Pc - ln Plow.
  const auto temperatures = [&](MartinHouPlotsTest& t) {
    std::vector<Real> v;
    for (int k = 1; k <= 4; ++k)
      v.push_back(t.U(kMHCodeT, MHTSat(Pc * std::pow(Plow / Pc, k / 7.0L))));
    return v;
  };
  const auto state = [](MartinHouPlotsTest& t, std::int32_t c1, Real v1,
                        std::int32_t c2, Real v2, std::int32_t kind) {
    return t.State(c1, t.U(c1, v1), c2, t.U(c2, v2), kind);
  };
  const Default defaults[] = {
      {10, 4, pressures},
      {20, 4, pressures},
      {30, 4, temperatures},
      {40, 4, temperatures},
      {60, 6,
       [&](MartinHouPlotsTest& t) {
         const Real low = std::min(1.0L, MHPSat(Tlow));
         std::vector<Real> v;
         for (int k = 1; k <= 5; ++k)
           v.push_back(t.U(kMHCodeP,
                           0.9L * Pc * std::pow(low / (0.9L * Pc), (k - 1) / 5.0L)));
         v.push_back(t.U(kMHCodeP, low));
         return v;
       }},
      {15, 6,
       [&](MartinHouPlotsTest& t) {
         std::vector<Real> v(6);
         v[0] = state(t, kMHCodeT, Tlow, kMHCodeX, 0.01L, kMHCodeV);
         v[5] = state(t, kMHCodeT, Tlow, kMHCodeX, 1.0L, kMHCodeV);
         for (int k = 1; k <= 5; ++k)
           v[k - 1] = v[0] * std::pow(v[5] / v[0], k / 6.0L);
         return v;
       }},
      {88, 6,
       [&](MartinHouPlotsTest& t) {
         std::vector<Real> v(6);
         v[0] = state(t, kMHCodeT, Tlow + 0.2L * (Tc - Tlow), kMHCodeX, 0.01L,
                      kMHCodeH);
         v[5] = state(t, kMHCodeT, Tlow + 0.8L * (Tc - Tlow), kMHCodeX, 1.0L,
                      kMHCodeH);
         for (int k = 2; k <= 5; ++k)
           v[k - 1] = v[0] + (k - 1) / 5.0L * (v[5] - v[0]);
         return v;
       }},
      {25, 4,
       [&](MartinHouPlotsTest& t) {
         return Evenly(
             state(t, kMHCodeP, 0.5L * Pc, kMHCodeX, 0.9L, kMHCodeS),
             state(t, kMHCodeT, Tc, kMHCodeP, 0.5L * Pc, kMHCodeS), 4);
       }},
      {35, 4,
       [&](MartinHouPlotsTest& t) {
         const Real vg = state(t, kMHCodeP, Plow, kMHCodeX, 1.0L, kMHCodeV);
         return Evenly(
             state(t, kMHCodeP, 0.9L * Pc, kMHCodeX, 1.0L, kMHCodeS),
             t.State(kMHCodeP, t.U(kMHCodeP, Plow), kMHCodeV, 1.2L * vg,
                     kMHCodeS),
             4);
       }},
      {45, 5,
       [&](MartinHouPlotsTest& t) {
         // R12's saturated vapour near Pc holds more enthalpy than at the
         // fifth pressure, so entries 2 to 5 are states of rising h.
         Real P[6];
         for (int k = 1; k <= 5; ++k)
           P[k] = Pc * std::pow(Plow / Pc, (k - 0.5L) / 5.0L);
         const Real h1 = state(t, kMHCodeP, P[1], kMHCodeX, 1.0L, kMHCodeH);
         const Real h5 = state(t, kMHCodeP, P[5], kMHCodeX, 1.0L, kMHCodeH);
         EXPECT_GT(h1, h5);
         const Real e1 = state(t, kMHCodeP, P[1], kMHCodeX, 1.0L, kMHCodeS);
         const Real e5 = t.State(kMHCodeP, t.U(kMHCodeP, P[5]), kMHCodeH,
                                 h1 + (h1 - h5) * 4.0L / 5.0L, kMHCodeS);
         return Evenly(e1, e5, 5);
       }},
  };
  for (const PlotUnits& u : kPlotUnits) {
    UsePlotUnits(u);
    for (const Default& d : defaults) {
      SCOPED_TRACE(std::string(u.name) + " code " + std::to_string(d.code));
      const std::vector<Real> expected = d.values(*this);
      MartinHouRefrigerant o = Object(kMHR12);
      for (int k = 1; k <= 10; ++k) Info[k] = k / 7.0L;
      X = std::make_unique<XYArray>(3);
      o.Plots(d.code, NCode, Info, N, X, Y);
      ASSERT_EQ(NCode, d.count);
      EXPECT_EQ(X, nullptr);
      for (int k = 1; k <= d.count; ++k)
        EXPECT_TRUE(PlotNear(Info[k], expected[k - 1], 1e-12L)) << k;
    }
  }
}

TEST_F(MartinHouPlotsTest, OtherCodesChangeNothing) {
  MartinHouRefrigerant o = Object(kMHR12);
  for (std::int32_t code : {0, 2, 50, 65, 70, 71, 73, 76, 90, 99})
    ExpectPlotsChangeNothing(o, code);
}

// ------------------------------------------------ the dome

struct SatRow {
  Real T, rho_l, rho_v;  // [K], [kg/m3]
};

// R12's phase equilibrium rows of the reference equation.
std::vector<SatRow> R12Saturation() {
  const std::string file = std::string(KYV_TEST_DATA_DIR) +
                           "/../martinhou/data/MartinHouReference.csv";
  std::ifstream in(file);
  EXPECT_TRUE(in.good()) << file;
  std::vector<SatRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("sat,R12,", 0) != 0) continue;
    std::vector<Real> n;
    std::stringstream ss(line.substr(8));
    std::string field;
    while (std::getline(ss, field, ',')) n.push_back(std::stold(field));
    rows.push_back({n[0], n[3], n[4]});
  }
  return rows;
}

// The T-v dome in English units: its lines end at the critical point, and
// between 0.65 and 0.98 Tc it follows Marx's equation within the
// record's distance from it (0.75 % in the liquid, 2 % in the vapour
// volume), and 0.1 % more for the interpolation between its points.
TEST_F(MartinHouPlotsTest, R12DomeEndsAtCriticalPointAndMatchesReference) {
  MartinHouRefrigerant o = Object(kMHR12);
  const Real Tc = 693.3L, vc = 0.0287L;
  Line(o, 21, 0.0L);
  ASSERT_EQ(N, 34);
  EXPECT_EQ((*X)[33], vc);
  EXPECT_EQ((*Y)[33], Tc);
  const XYArray liquid_T = *Y, liquid_v = *X;
  Line(o, 22, 0.0L);
  ASSERT_EQ(N, 34);
  EXPECT_EQ((*X)[0], vc);
  EXPECT_EQ((*Y)[0], Tc);
  for (const SatRow& r : R12Saturation()) {
    const Real T = r.T * kRPerK;
    if (T < 420.0L) continue;
    SCOPED_TRACE(static_cast<double>(r.T));
    EXPECT_TRUE(PlotNear(CubicAt(liquid_T, liquid_v, 0, 32, T, true),
                     kKgM3PerLbFt3 / r.rho_l, 0.0085L));
    EXPECT_TRUE(PlotNear(CubicAt(*Y, *X, 2, 34, T, true),
                     kKgM3PerLbFt3 / r.rho_v, 0.021L));
  }

  // The P-h liquid line leaves the vapour's h at 0.995 Pc for the vapour
  // line, which starts there at Pc.
  for (const PlotUnits& u : kPlotUnits) {
    SCOPED_TRACE(u.name);
    UsePlotUnits(u);
    Info[10] = 0.0L;
    Line(o, 41, 0.0L);
    ASSERT_EQ(N, 34);
    const Real hg = State(kMHCodeP, U(kMHCodeP, 0.995L * 596.9L), kMHCodeX,
                          1.0L, kMHCodeH);
    EXPECT_TRUE(PlotNear(Info[10], hg, 1e-12L));
    EXPECT_EQ((*X)[33], Info[10]);
    Line(o, 42, 0.0L);
    ASSERT_EQ(N, 36);
    EXPECT_EQ((*X)[0], Info[10]);
    EXPECT_TRUE(PlotNear((*Y)[0], U(kMHCodeP, 596.9L), 1e-12L));
  }
  EXPECT_FALSE(HasError());
}

// ------------------------------------------------ lines

struct LineCase {
  const char* what;
  const MHTestFluid* fluid;
  std::int32_t code;
  std::int32_t kind;  // the line's value
  Real value;         // [English]
  std::int32_t points;
  // The searches of (h, s) and of compressed-liquid states stop at steps
  // of 1e-5 R or psia, some 5e-5 of the value.
  Real tol = 1e-6L;
};

// R12: Tc 693.3 R, Pc 596.9 psia; R404A_MH: 621.54 R, 541.888 psia. The
// supercritical lines keep away from the dense states near the critical
// point, which the equation of a vapour does not hold to one pressure.
const LineCase kLines[] = {
    {"R12 isobar T-s", &kMHR12, 13, kMHCodeP, 100.0L, 32},
    {"R12 isobar h-s", &kMHR12, 63, kMHCodeP, 100.0L, 32, 2e-4L},
    {"R12 isobar T-v", &kMHR12, 23, kMHCodeP, 50.0L, 32},
    {"R12 isotherm P-v", &kMHR12, 33, kMHCodeT, 560.0L, 40},
    {"R12 supercritical isotherm P-h", &kMHR12, 43, kMHCodeT, 850.0L, 40},
    {"R12 quality T-s", &kMHR12, 14, kMHCodeX, 0.5L, 33},
    {"R12 quality P-h", &kMHR12, 44, kMHCodeX, 0.25L, 42},
    {"R12 quality h-s", &kMHR12, 64, kMHCodeX, 0.75L, 33, 1e-4L},
    {"R12 entropy P-h", &kMHR12, 46, kMHCodeS, 0.17L, 42},
    {"R12 volume T-s", &kMHR12, 16, kMHCodeV, 1.0L, 32},
    {"R404A isobar T-s", &kMHR404A, 13, kMHCodeP, 200.0L, 32, 1e-4L},
    {"R404A isotherm P-h", &kMHR404A, 43, kMHCodeT, 520.0L, 40, 1e-4L},
    {"R404A isotherm P-v", &kMHR404A, 33, kMHCodeT, 500.0L, 40, 1e-4L},
};

// Every point, solved again from its two coordinates, has the line's
// value; a subcritical isobar starts at the saturated liquid and vapour.
TEST_F(MartinHouPlotsTest, EveryPointLiesOnItsLine) {
  for (const PlotUnits& u : kPlotUnits) {
    UsePlotUnits(u);
    for (const LineCase& c : kLines) {
      SCOPED_TRACE(std::string(c.what) + " " + u.name);
      Load(*c.fluid);
      MartinHouRefrigerant o = Object(*c.fluid);
      Line(o, c.code, U(c.kind, c.value));
      ASSERT_EQ(N, c.points);
      const PlotChart chart = ChartOfCode(c.code);
      for (std::int32_t i = 0; i < N; ++i) {
        const Real again =
            State(chart.x_kind, (*X)[i], chart.y_kind, (*Y)[i], c.kind);
        ASSERT_FALSE(HasError()) << i;
        EXPECT_TRUE(PlotNear(again, U(c.kind, c.value), c.tol)) << i;
      }
      if (c.code == 13) {
        const Real P = U(kMHCodeP, c.value);
        EXPECT_EQ((*X)[0], State(kMHCodeP, P, kMHCodeX, 0.0L, kMHCodeS));
        EXPECT_EQ((*X)[1], State(kMHCodeP, P, kMHCodeX, 1.0L, kMHCodeS));
      }
    }
  }
}

// Above Pc the T-v isobar runs down from Tc + 5 R + 0.25 (Tc - Tlow) to
// Tc + 5 R.
TEST_F(MartinHouPlotsTest, SupercriticalIsobarStartsAboveTc) {
  MartinHouRefrigerant o = Object(kMHR12);
  Line(o, 23, 800.0L);
  ASSERT_EQ(N, 32);
  EXPECT_NEAR((*Y)[0], 693.3L + 5.0L + 0.25L * (693.3L - 420.0L), 1e-9L);
  EXPECT_NEAR((*Y)[31], 693.3L + 5.0L, 1e-9L);
  for (std::int32_t i = 1; i < N; ++i) EXPECT_LT((*Y)[i], (*Y)[i - 1]) << i;
}

// The line of constant enthalpy keeps only two-phase points of that
// enthalpy, of the 31 temperatures from Tc down to Tlow.
TEST_F(MartinHouPlotsTest, EnthalpyLineKeepsTwoPhasePoints) {
  MartinHouRefrigerant o = Object(kMHR12);
  Line(o, 89, 60.0L);
  ASSERT_GT(N, 0);
  EXPECT_LT(N, 31);
  for (std::int32_t i = 0; i < N; ++i) {
    const Real x = State(kMHCodeT, (*Y)[i], kMHCodeS, (*X)[i], kMHCodeX);
    EXPECT_GE(x, 0.0L) << i;
    EXPECT_LE(x, 1.0L) << i;
    EXPECT_NEAR(State(kMHCodeT, (*Y)[i], kMHCodeS, (*X)[i], kMHCodeH), 60.0L,
                1e-6L);
  }
}

// A warning (negative error number) pending when the operation ends is
// cleared, one of code 1 as of a line; a liquid line whose temperatures
// all lie far above Tc, which a search downwards reaches only for the
// last points, ends after a bounded search with the points it found.
TEST_F(MartinHouPlotsTest, WarningsClearedAndSearchesBounded) {
  MartinHouRefrigerant o = Object(kMHR12);
  SetErrorNumber(-140);
  o.Plots(1, NCode, Info, N, X, Y);
  EXPECT_EQ(ErrorNumber(), 0);
  o.PPlotMax = 300.0L;
  Line(o, 13, 800.0L);
  EXPECT_EQ(N, 32);
  EXPECT_EQ(ErrorNumber(), 0);

  MartinHouRefrigerant hot = Object(kMHR12);
  hot.TPlotMin = 3000.0L;
  Line(hot, 11, 0.0L);
  // From 3000 R the points lie 72 R apart; within 100 steps of 1 R below
  // their temperatures only lin(31) (765.4 R), the points at 0.96 and 0.98
  // of the way (785.6, 739.6 R) and Tc - 0.001 R reach the dome.
  EXPECT_EQ(N, 4);
  for (std::int32_t i = 0; i < N; ++i) EXPECT_LE((*Y)[i], 693.3L) << i;
}

}  // namespace
}  // namespace kyv

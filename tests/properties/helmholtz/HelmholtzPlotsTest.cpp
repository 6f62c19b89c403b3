// HelmholtzPlotsTest.cpp - the property-plot data of the Helmholtz fluids
// (water, R134a, nitrogen) in SI and English units: constants and default
// line values, the dome against the IAPWS-95 saturation table, and lines
// whose every point, solved again from its two coordinates, gives back the
// line's value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/PropertyUnits.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyPlotChecks.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/steam/WaterReferenceTable.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kWaterNo = 56;
constexpr std::int32_t kR134aNo = 47;
constexpr std::int32_t kNitrogenNo = 28;

// IAPWS-95's critical point.
constexpr Real kWaterTc = 647.096L;          // [K]
constexpr Real kWaterPc = 22064.0L;          // [kPa]
constexpr Real kWaterVc = 1.0L / 322.0L;     // [m3/kg]

// English units per SI unit.
constexpr Real kRPerK = 1.8L;
constexpr Real kKPaPerPsia = 6.894757293168361L;
constexpr Real kKgPerLb = 0.45359237L;
constexpr Real kM3PerFt3 = 0.028316846592L;


class HelmholtzPlotsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

 public:
  // The tables of expected values call these too.
  // An SI value (K, kPa, kJ/kg, kJ/kg-K, m3/kg) of `kind` in the units in
  // use (the test of the constants checks the conversion itself).
  static Real U(std::int32_t kind, Real si) {
    SetPropertyConversion(true);
    FromSIUnits(kind, si);
    SetPropertyConversion(false);
    return si;
  }

  GenEOS& Fluid(std::int32_t substance_no) {
    objects_.push_back(CreatePropertyObject(substance_no));
    auto* f = dynamic_cast<GenEOS*>(objects_.back().get());
    EXPECT_NE(f, nullptr) << substance_no;
    return *f;
  }

  // The line of `Code` at the value `value` (user's units).
  void Line(GenEOS& f, std::int32_t Code, Real value) {
    NCode = 3;
    Info.fill(0.0L);
    Info[3] = value;
    N = -1;
    f.Plots(Code, NCode, Info, N, X, Y);
    ASSERT_NE(X, nullptr);
    ASSERT_NE(Y, nullptr);
    ASSERT_GE(N, 0);
    ASSERT_LE(static_cast<std::size_t>(N), X->size());
  }

  // Property `op` of the state of two inputs, in the user's units.
  Real Prop(GenEOS& f, Real (PropertyObject::*op)(const PropInfoItems&),
            std::int32_t in1, Real a, std::int32_t in2, Real b) {
    return Call(f, op, {in1, in2}, {a, b});
  }

  std::vector<std::unique_ptr<PropertyObject>> objects_;
  std::int32_t NCode = 0;
  InfoArray Info{};
  std::int32_t N = 0;
  XYArrayPtr X;
  XYArrayPtr Y;
};

Real RoundTo(Real x, int digits) {
  const Real scale = std::pow(10.0L, digits);
  return std::nearbyint(x * scale) / scale;
}

// ------------------------------------------------ constants and defaults

TEST_F(HelmholtzPlotsTest, WaterConstantsInUsersUnits) {
  for (const PlotUnits& u : kPlotUnits) {
    SCOPED_TRACE(u.name);
    UsePlotUnits(u);
    GenEOS& water = Fluid(kWaterNo);
    water.Plots(1, NCode, Info, N, X, Y);
    EXPECT_EQ(NCode, 4);
    EXPECT_EQ(Info[1], 18.0L);
    const bool e = u.english;
    EXPECT_TRUE(PlotNear(Info[2], e ? kWaterTc * kRPerK : kWaterTc, 1e-12L));
    EXPECT_TRUE(PlotNear(Info[3], e ? kWaterPc / kKPaPerPsia : kWaterPc, 1e-6L));
    EXPECT_TRUE(PlotNear(Info[4],
                     e ? kWaterVc * kKgPerLb / kM3PerFt3 : kWaterVc, 1e-6L));
  }
}

// Every default code of the chart families, computed here from the
// fluid's plot range, its saturation-pressure ancillary and its states.
TEST_F(HelmholtzPlotsTest, DefaultValuesOfEveryFamily) {
  struct Default {
    std::int32_t code;
    std::int32_t count;
    std::function<std::vector<Real>(HelmholtzPlotsTest&, GenEOS&)> values;
  };
  const auto pressures = [](HelmholtzPlotsTest& t, GenEOS& f) {
    std::vector<Real> v;
    for (int k = 1; k <= 4; ++k)
      v.push_back(t.U(kInP, f.PSat(f.TCC - (f.TCC - f.TPlotLow) *
                                               (k - 0.5L) / 4.0L, 0.0L)));
    return v;
  };
  const auto temperatures = [](HelmholtzPlotsTest& t, GenEOS& f) {
    std::vector<Real> v;
    for (int k = 1; k <= 6; ++k)
      v.push_back(t.U(kInT, f.TPlotLow * std::pow(f.TPLotHigh / f.TPlotLow,
                                                   k / 6.0L)));
    return v;
  };
  const auto entropies = [](HelmholtzPlotsTest& t, GenEOS& f) {
    const Real P0 = t.U(kInP, std::max(0.35L * f.PCC, f.PSat(f.TPlotLow, 0)));
    const Real s1 = t.Prop(f, &PropertyObject::Entropy, kInP, P0, kInX, 0.1L);
    const Real s6 =
        t.Prop(f, &PropertyObject::Entropy, kInT,
               t.U(kInT, std::min(1.2L * f.TCC, f.TPLotHigh)), kInP, P0);
    int d = 1;
    while (RoundTo((s6 - s1) / 6.0L, d) == 0.0L && d < 4) ++d;
    std::vector<Real> v{RoundTo(s1, d)};
    for (int k = 2; k <= 6; ++k) v.push_back(v.back() + RoundTo((s6 - s1) / 6, d));
    return v;
  };
  const Default defaults[] = {
      {10, 4, pressures},
      {20, 4, pressures},
      {70, 4, pressures},
      {30, 6, temperatures},
      {40, 6, temperatures},
      {60, 6,
       [](HelmholtzPlotsTest& t, GenEOS& f) {
         const Real top = 0.9L * f.PCC;
         const Real low = f.PSat(f.TPlotLow, 0.0L);
         std::vector<Real> v;
         for (int k = 1; k <= 5; ++k)
           v.push_back(t.U(kInP, top * std::pow(low / top, (k - 1) / 5.0L)));
         v.push_back(t.U(kInP, low));
         return v;
       }},
      {15, 6,
       [](HelmholtzPlotsTest& t, GenEOS& f) {
         const Real T = t.U(kInT, f.TPlotLow);
         std::vector<Real> v(6);
         v[0] = t.Prop(f, &PropertyObject::Volume, kInT, T, kInX, 0.0L);
         v[5] = t.Prop(f, &PropertyObject::Volume, kInT, T, kInX, 1.0L);
         // The first entry moves with the first step.
         for (int k = 1; k <= 5; ++k)
           v[k - 1] = v[0] * std::pow(v[5] / v[0], k / 6.0L);
         return v;
       }},
      {88, 6,
       [](HelmholtzPlotsTest& t, GenEOS& f) {
         const Real dT = f.TCC - f.TPlotLow;
         const Real ha =
             t.Prop(f, &PropertyObject::Enthalpy, kInT,
                    t.U(kInT, f.TPlotLow + 0.2L * dT), kInX, 0.0L);
         const Real hb =
             t.Prop(f, &PropertyObject::Enthalpy, kInT,
                    t.U(kInT, f.TPlotLow + 0.8L * dT), kInX, 1.0L);
         std::vector<Real> v;
         for (int k = 1; k <= 6; ++k) v.push_back(ha + k / 5.0L * (hb - ha));
         return v;
       }},
      {25, 6, entropies},
      {35, 6, entropies},
      {45, 6, entropies},
  };
  for (std::int32_t no : {kWaterNo, kR134aNo}) {
    for (const PlotUnits& u : kPlotUnits) {
      UsePlotUnits(u);
      for (const Default& d : defaults) {
        SCOPED_TRACE(std::to_string(no) + " " + u.name + " code " +
                     std::to_string(d.code));
        GenEOS& f = Fluid(no);
        const std::vector<Real> expected = d.values(*this, f);
        X = std::make_unique<XYArray>(3);
        Info.fill(0.0L);
        f.Plots(d.code, NCode, Info, N, X, Y);
        ASSERT_EQ(NCode, d.count);
        EXPECT_EQ(X, nullptr);
        EXPECT_FALSE(f.doingPropertyPlot);
        for (int k = 1; k <= d.count; ++k)
          EXPECT_TRUE(PlotNear(Info[k], expected[k - 1], 1e-12L)) << k;
      }
    }
  }
}

TEST_F(HelmholtzPlotsTest, OtherCodesChangeNothing) {
  GenEOS& water = Fluid(kWaterNo);
  for (std::int32_t code : {0, 2, 17, 50, 65, 75, 91, 100})
    ExpectPlotsChangeNothing(water, code);
}

// ------------------------------------------------ the dome

TEST_F(HelmholtzPlotsTest, WaterDomeMatchesIapwsAndMeetsAtCriticalPoint) {
  GenEOS& water = Fluid(kWaterNo);
  const std::vector<SteamReferenceRow> rows =
      ReadSteamReference("SteamSaturation.csv");
  struct Side {
    std::int32_t code;
    std::int32_t points;
    const char* column;  // X in the table
    bool by_pressure;
    bool logarithmic;
  };
  const Side sides[] = {
      {11, 35, "sL", false, false}, {12, 34, "sV", false, false},
      {21, 36, "vL", false, true},  {22, 36, "vV", false, true},
      {31, 36, "vL", true, true},   {32, 36, "vV", true, true},
  };
  const Real Tlow = 300.0L;
  const Real top = kWaterTc - 1E-6L;
  for (const Side& side : sides) {
    SCOPED_TRACE(side.code);
    Line(water, side.code, 0.0L);
    ASSERT_EQ(N, side.points);
    const XYArray& key = *Y;
    for (const SteamReferenceRow& r : rows) {
      const Real at = r.at(side.by_pressure ? "P" : "T");
      if (r.at("T") < Tlow || r.at("T") > 620.0L) continue;
      SCOPED_TRACE(static_cast<double>(r.at("T")));
      EXPECT_TRUE(PlotNear(CubicAt(key, *X, 0, N, at, side.logarithmic),
                       r.at(side.column), 1e-3L));
    }
    // The liquid side ends where the vapour side starts.
    const std::int32_t crest = side.code % 10 == 1 ? N - 1 : 0;
    EXPECT_NEAR(key[crest], side.by_pressure ? kWaterPc - 1E-6L : top, 1e-9L);
    if (side.code == 21 || side.code == 31) {
      EXPECT_TRUE(PlotNear((*X)[crest], kWaterVc, 0.05L));
    }
  }
  Line(water, 11, 0.0L);
  const Real s_crest = (*X)[34];
  EXPECT_NEAR((*Y)[0], Tlow, 1e-12L);
  Line(water, 12, 0.0L);
  EXPECT_EQ((*X)[0], s_crest);
  EXPECT_NEAR((*Y)[33], Tlow - (kWaterTc - Tlow) / 30.0L, 1e-9L);
  EXPECT_FALSE(water.doingPropertyPlot);
}

// ------------------------------------------------ lines

// A line and the property that is constant along it.
struct LineCase {
  const char* what;
  std::int32_t no;
  std::int32_t code;
  std::int32_t kind;  // kind of the line's value
  Real value;         // [SI]
  std::int32_t points;
};

Real (PropertyObject::*OperationOf(std::int32_t kind))(const PropInfoItems&) {
  switch (kind) {
    case kInT:
      return &PropertyObject::Temperature;
    case kInP:
      return &PropertyObject::Pressure;
    case kInH:
      return &PropertyObject::Enthalpy;
    case kInS:
      return &PropertyObject::Entropy;
    case kInV:
      return &PropertyObject::Volume;
    default:
      return &PropertyObject::Quality;
  }
}

// Water's Tlow 300 K, Thigh 900 K; R134a's 220 and 500 K; nitrogen's 65
// and 233.15 K. Lines of constant quality on T-s and T-v keep only the
// temperatures below Tc of Thigh - 20 K k: 18 of water's 31.
const LineCase kLines[] = {
    {"water isobar T-s", kWaterNo, 13, kInP, 1000.0L, 20},
    {"water isobar T-h", kWaterNo, 73, kInP, 5000.0L, 20},
    {"water isobar h-s", kWaterNo, 63, kInP, 5000.0L, 20},
    {"water supercritical isobar", kWaterNo, 13, kInP, 30000.0L, 20},
    {"water isobar T-v", kWaterNo, 23, kInP, 2000.0L, 30},
    {"water isotherm P-v", kWaterNo, 33, kInT, 500.0L, 76},
    {"water isotherm P-h", kWaterNo, 43, kInT, 500.0L, 46},
    {"water supercritical isotherm P-h", kWaterNo, 43, kInT, 700.0L, 48},
    {"water quality T-s", kWaterNo, 14, kInX, 0.5L, 18},
    {"water quality T-v", kWaterNo, 24, kInX, 0.3L, 18},
    {"water quality P-h", kWaterNo, 44, kInX, 0.7L, 31},
    {"water quality h-s", kWaterNo, 64, kInX, 0.9L, 31},
    {"R134a isobar T-s", kR134aNo, 13, kInP, 500.0L, 20},
    {"R134a isotherm P-v", kR134aNo, 33, kInT, 300.0L, 76},
    {"R134a supercritical isotherm P-v", kR134aNo, 33, kInT, 400.0L, 76},
    {"R134a quality P-v", kR134aNo, 34, kInX, 0.2L, 31},
    {"R134a quality T-h", kR134aNo, 74, kInX, 0.5L, 31},
    {"nitrogen isobar T-v", kNitrogenNo, 23, kInP, 5000.0L, 30},
    {"nitrogen isotherm P-h", kNitrogenNo, 43, kInT, 100.0L, 46},
};

// Every point, solved again from its coordinates, has the line's value;
// the points of a subcritical isobar start at the saturated liquid and
// vapour, those of a supercritical one at Thigh.
TEST_F(HelmholtzPlotsTest, EveryPointLiesOnItsLine) {
  for (const PlotUnits& u : kPlotUnits) {
    UsePlotUnits(u);
    for (const LineCase& c : kLines) {
      SCOPED_TRACE(std::string(c.what) + " " + u.name);
      GenEOS& f = Fluid(c.no);
      Line(f, c.code, U(c.kind, c.value));
      EXPECT_FALSE(f.doingPropertyPlot);
      ASSERT_EQ(N, c.points);
      const PlotChart chart = ChartOfCode(c.code);
      for (std::int32_t i = 0; i < N; ++i) {
        const Real again = Prop(f, OperationOf(c.kind), chart.x_kind,
                                (*X)[i], chart.y_kind, (*Y)[i]);
        ASSERT_FALSE(HasError()) << i;
        EXPECT_TRUE(PlotNear(again, U(c.kind, c.value), 1e-6L)) << i;
      }
      if (c.code == 13 && c.value < f.PCC) {
        const Real P = U(kInP, c.value);
        EXPECT_TRUE(PlotNear((*X)[0], Prop(f, &PropertyObject::Entropy, kInP, P,
                                       kInX, 0.0L), 1e-9L));
        EXPECT_TRUE(PlotNear((*X)[1], Prop(f, &PropertyObject::Entropy, kInP, P,
                                       kInX, 1.0L), 1e-9L));
      } else if (c.code == 13) {
        EXPECT_TRUE(PlotNear((*Y)[0], U(kInT, f.TPLotHigh), 1e-6L));
      }
    }
  }
}

// Lines that admit only some of their states: constant enthalpy (liquid
// or beyond, right of the liquid at Tlow, of that enthalpy), constant
// entropy on T-v (up to PCorrMax) and on P-h (up to Thigh), constant
// volume with and without a saturated state (1000 m3/kg is more than any
// vapour volume at 300 K). The admitted states are found here from the
// same grids by the fluid's own operations.
TEST_F(HelmholtzPlotsTest, FilteredLinesKeepOnlyAdmittedPoints) {
  struct Filtered {
    const char* what;
    std::int32_t no;
    std::int32_t code;
    std::int32_t kind;
    Real value;  // [SI]
  };
  const Filtered cases[] = {
      {"water enthalpy T-s", kWaterNo, 89, kInH, 2000.0L},
      {"water enthalpy T-v", kWaterNo, 90, kInH, 3000.0L},
      {"R134a entropy T-v", kR134aNo, 26, kInS, 1.0L},
      {"R134a entropy T-h", kR134aNo, 76, kInS, 1.75L},
      {"water entropy P-v", kWaterNo, 36, kInS, 6.0L},
      {"nitrogen entropy P-h", kNitrogenNo, 46, kInS, 4.0L},
      {"water volume T-s", kWaterNo, 16, kInV, 0.01L},
      {"water volume T-s, no saturated state", kWaterNo, 16, kInV, 1000.0L},
  };
  for (const PlotUnits& u : kPlotUnits) {
    UsePlotUnits(u);
    for (const Filtered& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " " + u.name);
      GenEOS& f = Fluid(c.no);
      const Real line_value = U(c.kind, c.value);
      // The admitted (X, Y) of the line's grid.
      std::vector<std::pair<Real, Real>> admitted;
      const PlotChart chart = ChartOfCode(c.code);
      // A coordinate of the state of two inputs; an input is its own.
      const auto coordinate = [&](std::int32_t kind, std::int32_t in1, Real a,
                                  std::int32_t in2, Real b) {
        if (kind == in1) return a;
        if (kind == in2) return b;
        return Prop(f, OperationOf(kind), in1, a, in2, b);
      };
      const auto state = [&](std::int32_t in1, Real a, std::int32_t in2,
                             Real b, bool keep) {
        ClearError();
        Prop(f, &PropertyObject::IntEnergy, in1, a, in2, b);
        if (HasError() || !keep) return;
        admitted.emplace_back(coordinate(chart.x_kind, in1, a, in2, b),
                              coordinate(chart.y_kind, in1, a, in2, b));
      };
      const Real Tlow = f.TPlotLow, Thigh = f.TPLotHigh, Tc = f.TCC;
      if (c.code == 89 || c.code == 90) {
        const Real Xmin = Prop(f, OperationOf(chart.x_kind), kInT,
                               U(kInT, Tlow), kInX, 0.0L);
        const Real Tm = (Tc + Thigh) / 2.0L;
        for (int k = 0; k <= 30; ++k) {
          const Real T = U(kInT, Tm - (Tm - Tlow) * k / 30.0L);
          ClearError();
          const Real x = Prop(f, &PropertyObject::Quality, kInT, T, kInH,
                              line_value);
          if (HasError()) continue;
          const Real X = Prop(f, OperationOf(chart.x_kind), kInT, T, kInH,
                              line_value);
          state(kInT, T, kInH, line_value, x >= 0.0L && X > Xmin);
        }
      } else if (c.code == 26 || c.code == 76) {
        for (int k = 0; k <= 30; ++k) {
          const Real T = U(kInT, Thigh - (Thigh - Tlow) * k / 30.0L);
          ClearError();
          const Real P = Prop(f, &PropertyObject::Pressure, kInT, T, kInS,
                              line_value);
          state(kInT, T, kInS, line_value,
                !HasError() && P <= U(kInP, f.PCorrMax));
        }
      } else if (c.code == 36 || c.code == 46) {
        const Real PsL = f.PSat(Tlow, 0.0L);
        for (int k = 0; k <= 30; ++k) {
          const Real P = U(kInP, 10.0L * f.PCC *
                                     std::pow(PsL / (10.0L * f.PCC), k / 30.0L));
          ClearError();
          const Real T = Prop(f, &PropertyObject::Temperature, kInP, P, kInS,
                              line_value);
          state(kInP, P, kInS, line_value, !HasError() && T <= U(kInT, Thigh));
        }
      } else {
        ClearError();
        const Real xs = c.value >= f.VCC ? 1.0L : 0.0L;
        Real Ts = Prop(f, &PropertyObject::Temperature, kInX, xs, kInV,
                       line_value);
        int n = 18;
        EXPECT_EQ(HasError(), c.value > 1.0L);
        if (HasError()) {
          Ts = U(kInT, Thigh);
          n = 36;
        } else {
          for (int k = 1; k <= 17; ++k)
            state(kInT, U(kInT, Thigh) + (k - 1) / 17.0L * (Ts - U(kInT, Thigh)),
                  kInV, line_value, true);
          state(kInX, 1.0L, kInV, line_value, true);
        }
        for (int k = 1; k <= n; ++k)
          state(kInT, Ts + static_cast<Real>(k) / n * (U(kInT, Tlow) - Ts),
                kInV, line_value, true);
      }
      Line(f, c.code, line_value);
      ASSERT_EQ(static_cast<std::size_t>(N), admitted.size());
      EXPECT_GT(N, 5);
      for (std::int32_t i = 0; i < N; ++i) {
        EXPECT_TRUE(PlotNear((*X)[i], admitted[i].first, 1e-9L)) << i;
        EXPECT_TRUE(PlotNear((*Y)[i], admitted[i].second, 1e-9L)) << i;
      }
    }
  }
}

// The solves of a plot give no range warnings (R134a's equation ends at
// 460 K, its plots at 500 K) and leave the flag down; the P-h isotherm
// checks its own temperature and is drawn with that one warning.
TEST_F(HelmholtzPlotsTest, NoRangeWarningsFromThePlotsSolves) {
  G().FormatInfo.ShowWarnings = true;
  G().WarningList.clear();
  GenEOS& r134a = Fluid(kR134aNo);
  Line(r134a, 13, 500.0L);
  EXPECT_EQ(N, 20);
  EXPECT_TRUE(G().WarningList.empty());
  EXPECT_FALSE(r134a.doingPropertyPlot);
  Line(r134a, 43, 470.0L);
  EXPECT_EQ(N, 48);
  EXPECT_EQ(G().WarningList.size(), 1u);
  // A property call afterwards checks its range again.
  G().WarningList.clear();
  Prop(r134a, &PropertyObject::Enthalpy, kInT, 480.0L, kInP, 500.0L);
  EXPECT_EQ(G().WarningList.size(), 1u);
}

}  // namespace
}  // namespace kyv

// PairRoundTripTest.cpp - Temperature, Pressure and Quality of the
// Helmholtz fluids from (h, s), (P, h) and (P, s): the single-phase and
// two-phase states of data/PairRoundTrips.csv (python3-mpmath over the
// published equations' coefficients, python3-iapws for water) solved back,
// fluids without an outside equation solved back to the (T, P) state
// their h and s came from, and pairs that no state has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FluidChecks.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "platform/FixedText.h"
#include "platform/FpGuard.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/HelmholtzRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

using fluid_checks::CsvRows;
using fluid_checks::Number;

// A state of the reference file.
struct PairRow {
  std::string fluid, kind;
  Real T = 0, P = 0, x = 0, h = 0, s = 0;
};

std::vector<PairRow> PairRows() {
  std::vector<PairRow> rows;
  for (const auto& f : CsvRows("PairRoundTrips.csv", "fluid,")) {
    EXPECT_EQ(f.size(), 7u);
    if (f.size() != 7) continue;
    rows.push_back(PairRow{f[0], f[1], Number(f[2]), Number(f[3]),
                           Number(f[4]), Number(f[5]), Number(f[6])});
  }
  EXPECT_FALSE(rows.empty());
  return rows;
}

// The program's equations and the outside evaluation agree to some 1e-5
// in h and s (their coefficients and the program's conversions), which
// moves T by up to 2.5e-5 of itself here.
constexpr Real kTemperatureTol = 5E-5L;
// A liquid's or dense fluid's P is poorly set by h and s: dP = dh / v at
// fixed s, so 1e-3 kJ/kg moves a 7e-4 m3/kg liquid by 1.5 kPa.
constexpr Real kLiquidPressureTol = 5E-3L;
constexpr Real kPressureTol = 1E-4L;
// Two-phase states rest on each equation's phase equilibrium, solved by
// the program and by the reference (with the classes' constants) to far
// below this; what is left is the program's h and s against the
// reference's after the anchor's offsets, over s_fg of 1 to 5 kJ/kg-K.
constexpr Real kTwoPhaseTol = 1E-6L;
// P_sat of that T: (d ln P / d ln T) kTwoPhaseTol, d ln P / d ln T = h_fg /
// (Z R T) up to 16 here (ammonia at 196 K).
constexpr Real kTwoPhasePressureTol = 2E-5L;
// The found state's own h and s (from its T and P) against the given
// ones: the searches stop on residuals of 1e-7 of the value, or 5e-6
// kJ/kg below 100 kJ/kg.
constexpr Real kConsistencyTol = 1E-5L;  // [kJ/kg] or [kJ/kg-K]
// The same for T and x solved back from the program's own h and s.
constexpr Real kRoundTripTol = 1E-6L;

class PairRoundTripTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  static std::unique_ptr<PropertyObject> Make(const std::string& name) {
    const std::int32_t no = FindOrAddSubstance(UpperAscii(name));
    EXPECT_GT(no, 0) << name;
    auto o = CreatePropertyObject(no);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }

  // T, P and x of the state named by the pair, each through its own
  // property operation.
  // A search that raises an invalid operation on the way, even one it
  // recovers from, stops the user's calculation with error 317.
  struct Found {
    Real T = 0, P = 0, x = 0;
  };
  static Found Solve(PropertyObject& o, std::int32_t c1, Real v1,
                     std::int32_t c2, Real v2) {
    HelmholtzRecords().StateCache[kStateSlotID] =
        0.0L;  // no answer from the cache
    Found f;
    {
      FpGuard guard;
      f.T = Call(o, &PropertyObject::Temperature, {c1, c2}, {v1, v2});
      EXPECT_FALSE(guard.Faulted()) << "floating-point exception";
    }
    if (HasError()) return f;
    f.P = Call(o, &PropertyObject::Pressure, {c1, c2}, {v1, v2});
    f.x = Call(o, &PropertyObject::Quality, {c1, c2}, {v1, v2});
    return f;
  }
};

// Adds a failure naming a pending error, and clears it, so that the rows
// after it still run.
bool Failed() {
  if (!HasError()) return false;
  ADD_FAILURE() << "error " << ErrorNumber();
  ClearError();
  return true;
}

bool Near(Real got, Real want, Real tol) {
  return std::fabs(got - want) <= tol * std::fabs(want);
}

TEST_F(PairRoundTripTest, EnthalpyAndEntropySolveBackToTheState) {
  std::string fluid;
  std::unique_ptr<PropertyObject> o;
  Real dh = 0, ds = 0;  // the program's reference minus the file's
  for (const PairRow& r : PairRows()) {
    SCOPED_TRACE(::testing::Message()
                 << r.fluid << " " << r.kind << " T " << double(r.T)
                 << " P " << double(r.P) << " x " << double(r.x));
    if (r.fluid != fluid) {
      fluid = r.fluid;
      o = Make(fluid);
      ASSERT_EQ(r.kind, "anchor");
    }
    if (r.kind == "anchor") {
      dh = Call(*o, &PropertyObject::Enthalpy, {kInT, kInP}, {r.T, r.P}) -
           r.h;
      ds = Call(*o, &PropertyObject::Entropy, {kInT, kInP}, {r.T, r.P}) -
           r.s;
      ASSERT_FALSE(HasErrorOrWarning()) << ErrorNumber();
      continue;
    }
    const bool two_phase = r.kind == "twophase";
    const Real tol_T = two_phase ? kTwoPhaseTol : kTemperatureTol;
    const bool dense = r.x < 0.0L || r.P >= o->Pcrit();
    const Real tol_P = two_phase ? kTwoPhasePressureTol
                       : dense   ? kLiquidPressureTol
                                 : kPressureTol;
    const Real h = r.h + dh;
    const Real s = r.s + ds;
    {
      SCOPED_TRACE("P, h");
      const Found f = Solve(*o, kInP, r.P, kInH, h);
      if (!Failed()) {
        EXPECT_PRED3(Near, f.T, r.T, tol_T);
        if (two_phase) {
          EXPECT_NEAR(f.x, r.x, kTwoPhaseTol);
        }
      }
    }
    {
      SCOPED_TRACE("P, s");
      const Found f = Solve(*o, kInP, r.P, kInS, s);
      if (!Failed()) {
        EXPECT_PRED3(Near, f.T, r.T, tol_T);
        if (two_phase) {
          EXPECT_NEAR(f.x, r.x, kTwoPhaseTol);
        }
      }
    }
    {
      SCOPED_TRACE("h, s");
      const Found f = Solve(*o, kInH, h, kInS, s);
      if (Failed()) continue;
      EXPECT_PRED3(Near, f.T, r.T, tol_T);
      EXPECT_PRED3(Near, f.P, r.P, tol_P);
      if (two_phase) {
        EXPECT_NEAR(f.x, r.x, kTwoPhaseTol);
        continue;
      }
      // The mark is the state's, whichever search found it: -100 for a
      // fluid denser than critical below TCC, at any pressure.
      EXPECT_EQ(f.x, r.x);
      const Real h_found =
          Call(*o, &PropertyObject::Enthalpy, {kInT, kInP}, {f.T, f.P});
      const Real s_found =
          Call(*o, &PropertyObject::Entropy, {kInT, kInP}, {f.T, f.P});
      EXPECT_NEAR(h_found, h, kConsistencyTol * std::max(1.0L, std::fabs(h)));
      EXPECT_NEAR(s_found, s, kConsistencyTol);
    }
  }
}

// Calls whose searches stepped to temperatures of 0.1 K or of infinity
// (error 317) or stopped short (217), on the program's default reference
// states. The answers are the equations' own (python3-mpmath over their
// coefficients, tools/helmholtz-pair-references.py; python3-iapws for
// water). The two-phase ammonia: 196.001 K, x = 0.5000028065 by the
// equation's own phase equilibrium with the class's constants, its h and
// s offsets taken at the anchor of data/PairRoundTrips.csv.
TEST_F(PairRoundTripTest, StatesWhoseSearchesFailed) {
  struct Case {
    const char* name;
    const char* fluid;
    std::int32_t c1;
    Real v1;
    std::int32_t c2;
    Real v2;
    std::int32_t asked;  // kInT or kInX
    Real want;
    Real tol;  // relative
  };
  const Case cases[] = {
      {"nitrogen at 110.43 K, 15 MPa", "Nitrogen", kInH, -46.53505249800333L,
       kInS, 3.4357699513665856L, kInT, 110.43L, kTemperatureTol},
      {"carbon dioxide at 225.354 K, 720 MPa", "CarbonDioxide", kInH,
       -41.64039678533703L, kInS, -2.758890326797845L, kInT, 225.3542L,
       kTemperatureTol},
      {"ammonia two-phase at 196 K", "Ammonia", kInH, 600.5928990050933L,
       kInS, 3.3229934105526997L, kInX, 0.5000028065L, kTwoPhaseTol},
      {"water at 273.66 K, 5 MPa", "Steam_IAPWS", kInP, 5000.0L, kInS,
       0.0079635L, kInT, 273.66L, kTemperatureTol},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = Make(c.fluid);
    const Found f = Solve(*o, c.c1, c.v1, c.c2, c.v2);
    if (Failed()) continue;
    EXPECT_PRED3(Near, c.asked == kInT ? f.T : f.x, c.want, c.tol);
  }
}

// h and s no state of nitrogen has: at fixed h its s falls with P by
// about R ln(P2/P1) in the gas, R = 0.297 kJ/kg-K, so +50 kJ/kg-K would
// take some e^-160 kPa and -50 some e^+180 kPa.
// The pressure searches met pressures with no state of that h and
// stopped short (error 217); the answer is the entropy out of range,
// naming the pair as given.
TEST_F(PairRoundTripTest, EntropyNoStateHasIsOutOfRange) {
  struct Case {
    Real h;  // [kJ/kg]
    Real s;  // [kJ/kg-K]
    const char* arg;
  };
  const Case cases[] = {
      {100.0L, 50.0L, "50 kJ/kg-K with h=100 kJ/kg"},
      {100.0L, -50.0L, "-50 kJ/kg-K with h=100 kJ/kg"},
      {-100.0L, -30.0L, "-30 kJ/kg-K with h=-100 kJ/kg"},
  };
  auto o = Make("Nitrogen");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    Solve(*o, kInH, c.h, kInS, c.s);
    EXPECT_EQ(ErrorNumber(), kErrValueOutOfRange);
    EXPECT_EQ(G().MessageArgs[0], "entropy");
    EXPECT_EQ(G().MessageArgs[1], c.arg);
    ClearError();
  }
  // R134a's default reference shifts h and s inside the call; the
  // message gives them back as given.
  auto r134a = Make("R134a");
  Solve(*r134a, kInH, 300.0L, kInS, 20.0L);
  EXPECT_EQ(ErrorNumber(), kErrValueOutOfRange);
  EXPECT_EQ(G().MessageArgs[1], "20 kJ/kg-K with h=300 kJ/kg");
  ClearError();
}

// Propane and R125 hold equations that the outside files lack (Miyamoto
// and Watanabe 2000; the 17-term R125 equation): their h and s come from
// the program at a (T, P) or (T, x) chosen here, and the pairs must give
// that T, P and x back.
TEST_F(PairRoundTripTest, FluidsWithoutOutsideEquationsSolveBack) {
  struct Case {
    const char* fluid;
    Real T;       // [K]
    std::int32_t code;  // kInP or kInX
    Real value;   // [kPa] or quality
  };
  const Case cases[] = {
      {"Propane", 300.0L, kInP, 2000.0L},  {"Propane", 200.0L, kInP, 1000.0L},
      {"Propane", 300.0L, kInP, 500.0L},   {"Propane", 400.0L, kInP, 10000.0L},
      {"Propane", 250.0L, kInX, 0.4L},     {"R125", 250.0L, kInP, 1000.0L},
      {"R125", 200.0L, kInP, 100.0L},      {"R125", 300.0L, kInP, 500.0L},
      {"R125", 360.0L, kInP, 5000.0L},     {"R125", 280.0L, kInX, 0.6L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fluid << " T " << double(c.T)
                                      << " " << double(c.value));
    auto o = Make(c.fluid);
    const Real h =
        Call(*o, &PropertyObject::Enthalpy, {kInT, c.code}, {c.T, c.value});
    const Real s =
        Call(*o, &PropertyObject::Entropy, {kInT, c.code}, {c.T, c.value});
    const bool two_phase = c.code == kInX;
    const Real P = two_phase ? Call(*o, &PropertyObject::Pressure,
                                    {kInT, kInX}, {c.T, c.value})
                             : c.value;
    ASSERT_FALSE(HasErrorOrWarning()) << ErrorNumber();
    const Found by_hs = Solve(*o, kInH, h, kInS, s);
    ASSERT_FALSE(HasError()) << "h, s: " << ErrorNumber();
    EXPECT_PRED3(Near, by_hs.T, c.T, kRoundTripTol);
    const bool dense = !two_phase && (by_hs.x < 0.0L || P >= o->Pcrit());
    EXPECT_PRED3(Near, by_hs.P, P,
                 dense ? kLiquidPressureTol : kRoundTripTol);
    const Found by_ps = Solve(*o, kInP, P, kInS, s);
    ASSERT_FALSE(HasError()) << "P, s: " << ErrorNumber();
    EXPECT_PRED3(Near, by_ps.T, c.T, kRoundTripTol);
    if (!two_phase) continue;
    EXPECT_NEAR(by_hs.x, c.value, kRoundTripTol);
    EXPECT_NEAR(by_ps.x, c.value, kRoundTripTol);
  }
}

// (h, s) a little above the triple point, where ethane's, propane's and
// R134a's calls once stopped with error 115 inside their range: the
// saturated liquid and vapour, a two-phase mixture, the liquid from just
// above its saturation pressure to 60 MPa and a vapour at a tenth of it.
TEST_F(PairRoundTripTest, StatesNearTheTriplePointSolveBack) {
  struct Fluid {
    const char* name;
    Real T_triple;  // [K]
  };
  const Fluid fluids[] = {
      {"Ethane", 90.368L}, {"Propane", 85.525L}, {"R134a", 169.85L}};
  for (const Fluid& f : fluids) {
    auto o = Make(f.name);
    for (const Real dT : {0.05L, 1.0L}) {
      const Real T = f.T_triple + dT;
      const Real P_sat =
          Call(*o, &PropertyObject::Pressure, {kInT, kInX}, {T, 0.0L});
      ASSERT_FALSE(HasError()) << f.name << " " << ErrorNumber();
      const struct {
        std::int32_t code;
        Real value;
      } states[] = {{kInX, 0.0L},           {kInX, 0.5L},
                    {kInX, 1.0L},           {kInP, 1.01L * P_sat},
                    {kInP, 60000.0L},       {kInP, 0.1L * P_sat}};
      for (const auto& st : states) {
        SCOPED_TRACE(::testing::Message()
                     << f.name << " T " << double(T) << " "
                     << (st.code == kInX ? "x " : "P ") << double(st.value));
        const Real h =
            Call(*o, &PropertyObject::Enthalpy, {kInT, st.code}, {T, st.value});
        const Real s =
            Call(*o, &PropertyObject::Entropy, {kInT, st.code}, {T, st.value});
        ASSERT_FALSE(HasError()) << ErrorNumber();
        const Found by_hs = Solve(*o, kInH, h, kInS, s);
        if (HasError()) {
          ADD_FAILURE() << "h, s: " << ErrorNumber();
          ClearError();
          continue;
        }
        EXPECT_PRED3(Near, by_hs.T, T, kRoundTripTol);
      }
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// HelmholtzCalculationTest.cpp - water's state from every accepted input
// pair through the state calculation, against the IAPWS-95 states of
// tests/properties/data/HelmholtzWaterStates.csv (python3-iapws), in SI,
// English and molar units; its errors and its cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HelmholtzTestFixture.h"
#include "core/catalog/PropertyUnits.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {
namespace KYV_TEST_UID {

// The oracle solves IAPWS-95 in double precision; 1e-7 relative leaves
// room for its solver. Near the critical point the isotherm is flat and
// its density less certain.
constexpr Real kOracleTol = 1E-7L;
constexpr Real kCriticalTol = 1E-5L;
// English results carry the program's own rounded factors: 6.894758 kPa
// per psi and 0.06242797 for lb/ft3 per kg/m3 are 1e-7 and 2e-7 off,
// 4.18689 kJ/kg-K per Btu/lb-R 2.15e-5.
constexpr Real kEnglishTol = 3E-7L;
constexpr Real kEnglishEntropyTol = 2.5E-5L;
// Two-phase states come from the saturation ancillaries, which follow the
// equation's own phase equilibrium to about 1e-4.
constexpr Real kTwoPhaseTol = 1E-4L;
// A pair solved back from the state's own values: the searches stop on
// residuals of 1e-7 of the value or less.
constexpr Real kRoundTripTol = 1E-6L;
// The saturation temperature of a pressure stops when the ancillary's
// pressure is within 8e-6 of it.
constexpr Real kSaturationInverseTol = 1E-5L;

// Exact unit definitions: lb = 0.45359237 kg, ft = 0.3048 m,
// lbf = lb 9.80665 m/s2, in = 0.0254 m, Btu(IT) = 1.05505585262 kJ.
constexpr Real kLb = 0.45359237L;
constexpr Real kFt = 0.3048L;
constexpr Real kPsiKPa = kLb * 9.80665L / (0.0254L * 0.0254L) / 1000.0L;
constexpr Real kBtuKJ = 1.05505585262L;
constexpr Real kMW = 18.015268L;  // IAPWS-95

struct OracleState {
  std::string kind;
  Real T = 0, P = 0, h = 0, u = 0, s = 0, v = 0, x = 0, f = 0;
};

std::vector<OracleState> OracleRows(const std::string& kind) {
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) +
                   "/HelmholtzWaterStates.csv");
  EXPECT_TRUE(in.good());
  std::vector<OracleState> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("kind,", 0) == 0)
      continue;
    std::stringstream fields(line);
    OracleState s;
    std::getline(fields, s.kind, ',');
    if (s.kind != kind) continue;
    for (Real* value : {&s.T, &s.P, &s.h, &s.u, &s.s, &s.v, &s.x, &s.f}) {
      std::string field;
      std::getline(fields, field, ',');
      const auto r =
          std::from_chars(field.data(), field.data() + field.size(), *value);
      EXPECT_TRUE(r.ec == std::errc()) << line;
    }
    rows.push_back(s);
  }
  EXPECT_FALSE(rows.empty()) << kind;
  return rows;
}

// A unit setting and the factors from SI mass-basis values to it.
struct UnitCase {
  const char* name;
  bool english;
  bool molar;
  bool reversed;  // inputs given larger code first
  Real tol;       // against the oracle
};

constexpr UnitCase kUnitCases[] = {
    {"SI", false, false, false, kOracleTol},
    {"English, reversed inputs", true, false, true, kEnglishTol},
    {"molar, reversed inputs", false, true, true, kOracleTol},
};

struct Factors {
  Real T = 1.0L, P = 1.0L, h = 1.0L, s = 1.0L, v = 1.0L;
};

Factors FactorsOf(const UnitCase& u) {
  Factors f;
  if (u.english) {
    f.T = 1.8L;
    f.P = 1.0L / kPsiKPa;
    f.h = kLb / kBtuKJ;
    f.s = kLb / kBtuKJ / 1.8L;
    f.v = kLb / (kFt * kFt * kFt);
  }
  if (u.molar) {
    f.h *= kMW;
    f.s *= kMW;
    f.v *= kMW;
  }
  return f;
}

// The state's values in the user's units by input code 1..7.
using StateValues = std::array<Real, 8>;

StateValues ValuesOf(const OracleState& o, const Factors& f) {
  return {0.0L,      o.T * f.T, o.P * f.P, o.h * f.h,
          o.u * f.h, o.s * f.s, o.v * f.v, o.x};
}

// The pairs other than (T, P), smaller code first.
struct Pair {
  std::int32_t a, b;
};
constexpr Pair kCaloricPairs[] = {
    {kInT, kInH}, {kInT, kInU}, {kInT, kInS}, {kInT, kInV}, {kInP, kInH},
    {kInP, kInU}, {kInP, kInS}, {kInP, kInV}, {kInH, kInS}, {kInU, kInS},
    {kInH, kInV}, {kInU, kInV}, {kInS, kInV}};
constexpr Pair kQualityPairs[] = {{kInT, kInX}, {kInP, kInX}, {kInH, kInX},
                                  {kInU, kInX}, {kInS, kInX}, {kInV, kInX}};

std::string PairName(const Pair& p) {
  const char* letters = "?TPhusvx";
  return std::string(1, letters[p.a]) + "," + letters[p.b];
}

// A property that is not an input of the pair.
std::int32_t Asked(const Pair& p) {
  for (std::int32_t code : {kInX, kInV, kInS, kInU})
    if (code != p.a && code != p.b) return code;
  return kInH;
}

class HelmholtzCalculationTest : public HelmholtzTest {
 protected:
  static void UseUnits(const UnitCase& u) {
    if (!u.english) return UseKelvinKJ(u.molar ? Molar : Mass);
    UnitInfoRec& info = G().UnitInfo;
    info.Units = Eng;
    info.TUnits = KR;
    info.PUnits = kP;  // psia
    info.Specific = u.molar ? Molar : Mass;
  }

  // doCalc as a property operation calls it, inputs in the user's units.
  static void Solve(GenEOS& fluid, std::int32_t asked, std::int32_t in1,
                    Real v1, std::int32_t in2, Real v2,
                    std::int32_t n_inputs = 2) {
    SetPropertyConversion(true);
    fluid.doCalc(n_inputs, asked, in1, in2, v1, v2);
    SetPropertyConversion(false);
  }
  void Solve(std::int32_t asked, std::int32_t in1, Real v1, std::int32_t in2,
             Real v2) {
    Solve(water_, asked, in1, v1, in2, v2);
  }
  // The pair `p` of `values`, reversed when `reversed`, solved afresh
  // (the cached state would answer it).
  void SolvePair(const Pair& p, const StateValues& values, bool reversed) {
    HelmholtzRecords().StateCache[kStateSlotID] = 0.0L;
    if (reversed)
      Solve(Asked(p), p.b, values[p.b], p.a, values[p.a]);
    else
      Solve(Asked(p), p.a, values[p.a], p.b, values[p.b]);
  }

  static Real Slot(std::int32_t i) { return HelmholtzRecords().StateCache[i]; }
  static StateValues Cached() {
    StateValues v{};
    for (std::int32_t i = kInT; i <= kInX; ++i) v[i] = Slot(i);
    return v;
  }
  static std::string Phase() {
    return StringTableText(static_cast<std::int32_t>(Slot(kStateSlotPhase)));
  }
};

TEST_F(HelmholtzCalculationTest, SinglePhaseStatesMatchTheOracleInEveryUnit) {
  for (const UnitCase& u : kUnitCases) {
    SCOPED_TRACE(u.name);
    UseUnits(u);
    const Factors f = FactorsOf(u);
    for (const OracleState& o : OracleRows("single")) {
      SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(o.T)
                                        << " P " << static_cast<double>(o.P));
      const StateValues want = ValuesOf(o, f);
      Real tol = o.T == 650.0L ? kCriticalTol : u.tol;
      if (u.reversed)
        Solve(kInH, kInP, want[kInP], kInT, want[kInT]);
      else
        Solve(kInH, kInT, want[kInT], kInP, want[kInP]);
      ASSERT_FALSE(HasErrorOrWarning()) << ErrorNumber();
      for (std::int32_t code : {kInH, kInU, kInS, kInV}) {
        SCOPED_TRACE(code);
        const Real code_tol =
            u.english && code == kInS ? std::max(tol, kEnglishEntropyTol) : tol;
        EXPECT_TRUE(RelativelyNear(Slot(code), want[code], code_tol));
      }
      EXPECT_EQ(std::fabs(Slot(kInX)), 100.0L);
      EXPECT_EQ(Slot(kInX) < 0.0L, o.x == 0.0L);
    }
  }
}

// A compressed liquid's h, u, s and v change with pressure only by about
// v dP, v kappa dP: a residual of 1e-7 of the value leaves its pressure
// uncertain to some parts in 1e3 when the pair does not give it.
constexpr Real kLiquidPressureTol = 2E-3L;

TEST_F(HelmholtzCalculationTest, EveryPairSolvesBackToTAndP) {
  for (const UnitCase& u : kUnitCases) {
    SCOPED_TRACE(u.name);
    UseUnits(u);
    const Factors f = FactorsOf(u);
    for (const OracleState& o : OracleRows("single")) {
      SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(o.T)
                                        << " P " << static_cast<double>(o.P));
      Solve(kInH, kInT, o.T * f.T, kInX, 0.0L);
      const Real h_f = Slot(kInH);
      Solve(kInH, kInT, o.T * f.T, kInP, o.P * f.P);
      const StateValues state = Cached();
      const bool liquid = state[kInX] < 0.0L;
      for (const Pair& p : kCaloricPairs) {
        SCOPED_TRACE(PairName(p));
        // Above h_f(T) a liquid's (T, h) also names a two-phase state, and
        // that is the one the calculation gives.
        const bool two_readings =
            liquid && p.a == kInT && p.b == kInH && state[kInH] > h_f;
        SolvePair(p, state, u.reversed);
        if (HasError()) {
          ADD_FAILURE() << "error " << ErrorNumber();
          ClearError();
          continue;
        }
        EXPECT_TRUE(RelativelyNear(Slot(p.a), state[p.a], kRoundTripTol));
        EXPECT_TRUE(RelativelyNear(Slot(p.b), state[p.b], kRoundTripTol));
        EXPECT_TRUE(RelativelyNear(Slot(kInT), state[kInT], kRoundTripTol));
        if (two_readings) continue;
        const Real p_tol = liquid && p.a != kInP
                               ? kLiquidPressureTol
                               : kRoundTripTol;
        EXPECT_TRUE(RelativelyNear(Slot(kInP), state[kInP], p_tol));
        // Also above PCC: a dense state below TCC is a liquid whichever
        // pair names it.
        EXPECT_EQ(Slot(kInX), state[kInX]);
      }
    }
  }
}

TEST_F(HelmholtzCalculationTest, TwoPhaseStatesAndTheirPairs) {
  UseKelvinKJ();
  for (const OracleState& o : OracleRows("twophase")) {
    SCOPED_TRACE(::testing::Message() << "T " << static_cast<double>(o.T));
    Solve(kInH, kInT, o.T, kInX, o.x);
    ASSERT_FALSE(HasErrorOrWarning());
    const StateValues state = Cached();
    const StateValues want = ValuesOf(o, Factors{});
    for (std::int32_t code : {kInP, kInH, kInU, kInS, kInV}) {
      SCOPED_TRACE(code);
      EXPECT_TRUE(RelativelyNear(state[code], want[code], kTwoPhaseTol));
    }
    EXPECT_EQ(Phase(), "saturated");
    const auto check = [&](const Pair& p) {
      SCOPED_TRACE(PairName(p));
      SolvePair(p, state, /*reversed=*/false);
      ASSERT_FALSE(HasError()) << ErrorNumber();
      const Real tol = p.a == kInP ? kSaturationInverseTol : kRoundTripTol;
      EXPECT_TRUE(RelativelyNear(Slot(kInT), o.T, tol));
      EXPECT_TRUE(RelativelyNear(Slot(kInX), o.x, tol));
    };
    for (const Pair& p : kQualityPairs) check(p);
    for (const Pair& p : kCaloricPairs) check(p);
  }
}

TEST_F(HelmholtzCalculationTest, PhaseTextsOfSinglePhaseStates) {
  UseKelvinKJ();
  struct Case {
    const char* name;
    Real T, P;  // [K], [kPa]
    const char* phase;
  };
  const Case cases[] = {
      {"compressed liquid", 300.0L, 5000.0L, "liquid"},
      {"vapour", 500.0L, 1000.0L, "superheated"},
      {"supercritical", 800.0L, 30000.0L, "supercritical"},
      {"above TCC below PCC", 700.0L, 100.0L, "superheated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Solve(kInH, kInT, c.T, kInP, c.P);
    EXPECT_EQ(Phase(), c.phase);
  }
}

// Codes and inputs the calculation refuses, with what it sets.
struct ErrorCase {
  const char* name;
  std::int32_t n_inputs;
  std::int32_t in1;
  Real v1;
  std::int32_t in2;
  Real v2;
  std::int32_t error;
  std::int32_t help;     // expected help context, 0 not checked
  bool solver_failure;   // the state slots become 999
};

// T = 400 K with a pressure 5e-8 above the ancillary's saturation
// pressure there (the formula of the IAPWS supplementary release).
Real NearSaturationPressure() {
  // IAPWS R6-95(2018), Table 8: the equation's vapour pressure at 450 K.
  return 932.203564L * (1.0L + 5E-8L);
}

TEST_F(HelmholtzCalculationTest, RefusedInputsSetTheirErrors) {
  UseKelvinKJ();
  const ErrorCase cases[] = {
      {"one input", 1, kInT, 300.0L, kInP, 100.0L, kErrTwoInputsNeeded, 129,
       false},
      {"first code 0", 1, 0, 300.0L, kInP, 100.0L, kErrPropertyIndicator, 129,
       false},
      {"code above x", 2, kInT, 300.0L, 8, 1.0L, kErrPropertyIndicator, 129,
       true},
      {"same codes", 2, kInT, 300.0L, kInT, 400.0L, kErrSameInputs, 0, false},
      {"input asked for", 2, kInS, 1.0L, kInP, 100.0L, kErrInputIsOutput, 129,
       false},
      {"h and u", 2, kInH, 100.0L, kInU, 90.0L, kErrEnthalpyAndEnergy, 0,
       true},
      {"saturation pressure", 2, kInT, 450.0L, kInP, NearSaturationPressure(),
       kErrSaturationPair, 0, true},
      {"negative T", 2, kInT, -5.0L, kInP, 100.0L, kErrNegativeTemperature, 0,
       true},
      {"negative P", 2, kInT, 300.0L, kInP, -5.0L, kErrNegativePressure, 0,
       true},
      {"T above TCC with x", 2, kInT, 700.0L, kInX, 0.5L, kErrAboveCritical,
       0, true},
      {"P above PCC with x", 2, kInP, 30000.0L, kInX, 0.5L, kErrAboveCritical,
       0, true},
      {"x above 1", 2, kInT, 400.0L, kInX, 1.2L, kErrQualityRange, 0, true},
      {"x below 0", 2, kInT, 400.0L, kInX, -2E-6L, kErrQualityRange, 0, true},
      {"T of 0 with x", 2, kInT, 0.0L, kInX, 0.5L, kErrDivisionByZero, 0,
       true},
      {"saturation below the triple point", 2, kInP, 0.5L, kInX, 0.5L,
       kErrSatTemperatureRange, 0, true},
      {"v of 0 with h", 2, kInH, 2000.0L, kInV, 0.0L, kErrValueOutOfRange, 0,
       true},
      {"negative v with u", 2, kInU, 2000.0L, kInV, -0.1L,
       kErrValueOutOfRange, 0, true},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    HelmholtzRecords().StateCache.fill(1.0L);
    G().NextHelpContext = 0;
    Solve(water_, kInS, c.in1, c.v1, c.in2, c.v2, c.n_inputs);
    EXPECT_EQ(ErrorNumber(), c.error);
    if (c.help != 0) {
      EXPECT_EQ(G().NextHelpContext, c.help);
    }
    for (std::int32_t i = 1; i <= kStateSlotRefChoice; ++i)
      EXPECT_EQ(Slot(i), c.solver_failure ? 999.0L : 1.0L) << i;
    if (c.solver_failure) {
      EXPECT_EQ(Phase(), "undefined");
    }
    ClearError();
  }
}

TEST_F(HelmholtzCalculationTest, MessagesNameTheInputs) {
  UseKelvinKJ();
  Solve(kInS, kInH, 2000.0L, kInV, -0.1L);
  EXPECT_EQ(G().MessageArgs[0], "specific volume");
  EXPECT_EQ(G().MessageArgs[1], "-0.1");
  ClearError();
  // A liquid enthalpy far below anything water has at 300 K.
  Solve(kInS, kInT, 300.0L, kInH, -5000.0L);
  EXPECT_EQ(ErrorNumber(), kErrPropertyNoConvergenceAt);
  EXPECT_EQ(G().MessageArgs[0], "T");
  EXPECT_EQ(G().MessageArgs[1], "300 K");
  EXPECT_EQ(G().MessageArgs[2], "h");
  EXPECT_EQ(G().MessageArgs[3], "-5000 kJ/kg");
  ClearError();
  Solve(kInS, kInT, 450.0L, kInP, NearSaturationPressure());
  EXPECT_NE(G().MessageArgs[1].find(" K"), std::string::npos);
  EXPECT_NE(G().MessageArgs[0].find(" kPa"), std::string::npos);
}

// Compressed liquids at and above the critical pressure, IAPWS-95 by
// python3-iapws 1.5.3 (IAPWS95(T=..., P=...) in MPa: phase "Liquid" or
// "Compressible liquid"): every pair that names one marks it liquid, as
// (T, P) does; at PCC itself too.
TEST_F(HelmholtzCalculationTest, CompressedLiquidAtOrAbovePccIsLiquid) {
  UseKelvinKJ();
  struct Case {
    const char* name;
    Real T, P, h, s;  // [K], [kPa], [kJ/kg], [kJ/kg-K]
  };
  const Case cases[] = {
      {"300 K at PCC", 300.0L, 22064.0L, 132.70831958876323L,
       0.38680056292641196L},
      {"600 K at PCC", 600.0L, 22064.0L, 1482.6530265489248L,
       3.4568715912982992L},
      {"300 K at 30 MPa", 300.0L, 30000.0L, 139.87428843380212L,
       0.38444077375730956L},
      {"573.15 K at 30 MPa", 573.15L, 30000.0L, 1328.885631114389L,
       3.176044414944075L},
  };
  const Pair pairs[] = {{kInP, kInH}, {kInP, kInS}, {kInP, kInU},
                        {kInH, kInS}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelmholtzRecords().StateCache[kStateSlotID] = 0.0L;
    Solve(kInH, kInT, c.T, kInP, c.P);
    ASSERT_FALSE(HasError()) << ErrorNumber();
    EXPECT_TRUE(RelativelyNear(Slot(kInH), c.h, kOracleTol));
    EXPECT_TRUE(RelativelyNear(Slot(kInS), c.s, kOracleTol));
    EXPECT_EQ(Slot(kInX), -100.0L);
    EXPECT_EQ(Phase(), "liquid");
    const StateValues state = Cached();
    for (const Pair& p : pairs) {
      SCOPED_TRACE(PairName(p));
      SolvePair(p, state, /*reversed=*/false);
      ASSERT_FALSE(HasError()) << ErrorNumber();
      EXPECT_TRUE(RelativelyNear(Slot(kInT), c.T, kRoundTripTol));
      EXPECT_EQ(Slot(kInX), -100.0L);
      EXPECT_EQ(Phase(), "liquid");
    }
  }
}

// An entropy below the least that states of the given enthalpy have (s
// falls as P rises along h, and water's range ends at 1000 MPa; its least
// entropy anywhere is some -0.31 kJ/kg-K at 273.16 K and 1000 MPa) is
// refused with 115.
TEST_F(HelmholtzCalculationTest, EntropyBeyondTheRangeOfTheEnthalpyIs115) {
  UseKelvinKJ();
  struct Case {
    Real h, s;
  };
  for (const Case c : {Case{100.0L, -5.0L}, Case{500.0L, -2.0L},
                       Case{3000.0L, -1.0L}}) {
    SCOPED_TRACE(static_cast<double>(c.s));
    HelmholtzRecords().StateCache[kStateSlotID] = 0.0L;
    Solve(kInT, kInH, c.h, kInS, c.s);
    EXPECT_EQ(ErrorNumber(), kErrValueOutOfRange);
    EXPECT_EQ(G().MessageArgs[0], "entropy");
    ClearError();
  }
}

TEST_F(HelmholtzCalculationTest, QualityJustBelowZeroIsZero) {
  UseKelvinKJ();
  Solve(kInH, kInT, 400.0L, kInX, -5E-7L);
  EXPECT_FALSE(HasErrorOrWarning());
  EXPECT_EQ(Slot(kInX), 0.0L);
  EXPECT_EQ(Phase(), "saturated");
}

TEST_F(HelmholtzCalculationTest, CheckingTestsOnlyTheCodes) {
  UseKelvinKJ();
  water_.Checking = true;
  const ErrorCase cases[] = {
      {"one input", 1, kInT, 300.0L, kInP, 100.0L, kErrTwoInputsNeeded, 0,
       false},
      {"same codes", 2, kInT, 300.0L, kInT, 400.0L, kErrSameInputs, 0, false},
      {"input asked for", 2, kInS, 1.0L, kInP, 100.0L, kErrInputIsOutput, 0,
       false},
      {"negative T", 2, kInT, -5.0L, kInP, 100.0L, 0, 0, false},
      {"h and u", 2, kInH, 100.0L, kInU, 90.0L, 0, 0, false},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    HelmholtzRecords().StateCache.fill(1.0L);
    SetErrorNumber(-1);  // a pending warning
    Solve(water_, kInS, c.in1, c.v1, c.in2, c.v2, c.n_inputs);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(Slot(kInT), 1.0L);
    ClearError();
  }
}

// Water that counts the Helmholtz and ancillary evaluations: a call that
// runs a solver makes some.
class CountingWater : public stm_IAPWS {
 public:
  int evaluations = 0;
  Real phi_res(Real tau, Real delta) override {
    ++evaluations;
    return stm_IAPWS::phi_res(tau, delta);
  }
  Real dPhi_res_delta(Real tau, Real delta) override {
    ++evaluations;
    return stm_IAPWS::dPhi_res_delta(tau, delta);
  }
  Real rho_f(Real T) override {
    ++evaluations;
    return stm_IAPWS::rho_f(T);
  }
  Real PSat(Real T, Real Q) override {
    ++evaluations;
    return stm_IAPWS::PSat(T, Q);
  }
};

class HelmholtzCacheTest : public HelmholtzCalculationTest {
 protected:
  void SetUp() override {
    HelmholtzCalculationTest::SetUp();
    UseKelvinKJ();
    counting_.SubstanceNo = kSteamIAPWSNo;
  }
  // Evaluations a call makes.
  int Evaluations(std::int32_t asked, std::int32_t in1, Real v1,
                  std::int32_t in2, Real v2) {
    counting_.evaluations = 0;
    Solve(counting_, asked, in1, v1, in2, v2);
    EXPECT_FALSE(HasError()) << ErrorNumber();
    return counting_.evaluations;
  }
  CountingWater counting_;
};

TEST_F(HelmholtzCacheTest, RepeatedCallIsAnsweredWithoutSolving) {
  EXPECT_GT(Evaluations(kInH, kInT, 500.0L, kInV, 0.2L), 0);
  const Real h = Slot(kInH);
  EXPECT_EQ(Evaluations(kInH, kInT, 500.0L, kInV, 0.2L), 0);
  EXPECT_EQ(Slot(kInH), h);
  // The same state by another pair, given within 1e-9.
  const Real s = Slot(kInS);
  EXPECT_EQ(Evaluations(kInT, kInH, h + 5E-10L, kInS, s), 0);
  EXPECT_EQ(Evaluations(kInT, kInS, s, kInH, h), 0);
  // 2e-9 off is another state.
  EXPECT_GT(Evaluations(kInT, kInH, h + 2E-9L, kInS, s), 0);
}

TEST_F(HelmholtzCacheTest, TAndPAndQualityAlwaysSolve) {
  EXPECT_GT(Evaluations(kInH, kInT, 500.0L, kInP, 1000.0L), 0);
  EXPECT_GT(Evaluations(kInH, kInT, 500.0L, kInP, 1000.0L), 0);
  PropInfoItems inputs{500.0L, 1000.0L, 0.0L};
  counting_.NIndVar = 2;
  counting_.VarType = {kInT, kInP, 0};
  SetPropertyConversion(true);
  counting_.evaluations = 0;
  EXPECT_EQ(counting_.Quality(inputs), 100.0L);
  EXPECT_GT(counting_.evaluations, 0);
  inputs = {500.0L, 0.2206388L, 0.0L};
  counting_.VarType = {kInT, kInV, 0};
  counting_.Quality(inputs);
  counting_.evaluations = 0;
  counting_.Quality(inputs);
  EXPECT_GT(counting_.evaluations, 0);
}

TEST_F(HelmholtzCacheTest, AnotherReferenceChoiceOrUnitSettingMisses) {
  EXPECT_GT(Evaluations(kInH, kInT, 500.0L, kInV, 0.2L), 0);
  G().SubstanceTable[kSteamIAPWSNo].RefChoice = 2;
  EXPECT_GT(Evaluations(kInH, kInT, 500.0L, kInV, 0.2L), 0);
  EXPECT_EQ(Evaluations(kInH, kInT, 500.0L, kInV, 0.2L), 0);
  // 500 read as degrees C now: the cached state in K must not answer.
  const Real h_500K = Slot(kInH);
  G().UnitInfo.TUnits = CF;
  EXPECT_GT(Evaluations(kInH, kInT, 500.0L, kInV, 0.2L), 0);
  EXPECT_NE(Slot(kInH), h_500K);
  EXPECT_NEAR(Slot(kInT), 500.0L, 1E-9L);
}

// Water whose ancillary puts the saturated liquid at 900 kg/m3 at 300 K:
// a liquid at 950 kg/m3 is then single phase, and the equation gives it a
// negative pressure (a stretched liquid).
// Water whose saturated liquid at 300 K is 900 kg/m3: a blend's
// saturation is its ancillaries, so 950 kg/m3 is a stretched liquid.
class StretchedWater : public stm_IAPWS {
 public:
  StretchedWater() { isBlend = true; }
  Real rho_f(Real T) override {
    return std::fabs(T - 300.0L) < 1E-9L ? 900.0L : stm_IAPWS::rho_f(T);
  }
};

TEST_F(HelmholtzCacheTest, StateWithNegativePressureIsNeverCached) {
  StretchedWater water;
  water.SubstanceNo = kSteamIAPWSNo;
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    Solve(water, kInH, kInT, 300.0L, kInV, 1.0L / 950.0L);
    EXPECT_EQ(ErrorNumber(), kErrPressureRange);
    EXPECT_LT(Slot(kInP), 0.0L);
    ClearError();
  }
}

}  // namespace
}  // namespace kyv

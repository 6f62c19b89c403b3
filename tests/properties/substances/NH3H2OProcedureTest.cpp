// NH3H2OProcedureTest.cpp - the ammonia-water procedure (userlib/nh3h2o)
// against outside references: the pure fluids' vapour pressures and
// vapour mixture states of python3-iapws (tools/nh3h2o-reference.py),
// handbook densities of aqueous ammonia, and its own fifteen input
// combinations, each of which must give back the state it came from.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CsvRows.h"
#include "Procedure.h"
#include "platform/Real.h"

namespace kyv {
namespace KYV_TEST_UID {

using nh3h2o::Answer;
using nh3h2o::Solve;

std::vector<std::vector<std::string>> ReferenceRows() {
  return CsvRows(std::string(KYV_TEST_DATA_DIR) + "/NH3H2OReference.csv");
}

Real Num(const std::string& s) { return std::stold(s); }

// Saturated liquid (code 138, q = 0) of water (x = 0) and ammonia (x = 1):
// the bubble pressure of the mixture equation at its ends.
TEST(NH3H2OProcedure, PureEndsGiveTheFluidsVapourPressures) {
  std::int32_t checked = 0;
  for (const auto& row : ReferenceRows()) {
    if (row[0] != "psat_water" && row[0] != "psat_ammonia") continue;
    const bool water = row[0] == "psat_water";
    const Real T = Num(row[2]);
    const Real P = Num(row[3]) / 100.0L;  // bar
    const Answer a = Solve(138, T, water ? 0.0L : 1.0L, 0.0L);
    ASSERT_TRUE(a.message.empty()) << a.message << " at " << row[0] << " " << T;
    EXPECT_NEAR(a.values[nh3h2o::kP], P, (water ? 0.01L : 0.02L) * P)
        << row[0] << " " << T;
    // A dew point of a pure fluid is its bubble point.
    const Answer d = Solve(138, T, water ? 0.0L : 1.0L, 1.0L);
    ASSERT_TRUE(d.message.empty()) << d.message;
    EXPECT_NEAR(d.values[nh3h2o::kP], a.values[nh3h2o::kP], 1e-4L * P);
    ++checked;
  }
  EXPECT_EQ(checked, 21);
}

// Vapour at 0.3 to 0.7 ammonia: density, and the enthalpy and entropy
// differences between states of one composition.
TEST(NH3H2OProcedure, VapourStatesAgreeWithTheOracle) {
  std::map<Real, std::vector<std::pair<Answer, std::vector<std::string>>>> by_x;
  for (const auto& row : ReferenceRows()) {
    if (row[0] != "vapour") continue;
    const Answer a = Solve(123, Num(row[2]), Num(row[3]) / 100.0L, Num(row[1]));
    ASSERT_TRUE(a.message.empty()) << a.message;
    EXPECT_EQ(a.values[nh3h2o::kQ], nh3h2o::kVapourQuality);
    const Real rho = Num(row[4]);
    EXPECT_NEAR(1.0L / a.values[nh3h2o::kV], rho, 0.03L * rho)
        << row[1] << " " << row[2];
    by_x[Num(row[1])].emplace_back(a, row);
  }
  ASSERT_EQ(by_x.size(), 3u);
  for (const auto& [x, states] : by_x) {
    const auto& [first, first_row] = states.front();
    for (std::size_t i = 1; i < states.size(); ++i) {
      const auto& [a, row] = states[i];
      const Real dh = Num(row[5]) - Num(first_row[5]);
      const Real ds = Num(row[6]) - Num(first_row[6]);
      EXPECT_NEAR(a.values[nh3h2o::kH] - first.values[nh3h2o::kH], dh,
                  0.03L * std::fabs(dh))
          << x << " " << row[2];
      EXPECT_NEAR(a.values[nh3h2o::kS] - first.values[nh3h2o::kS], ds,
                  0.03L * std::fabs(ds))
          << x << " " << row[2];
    }
  }
}

// Aqueous ammonia at 20 C and 1 atm; CRC Handbook of Chemistry and
// Physics, "Concentrative properties of aqueous solutions": 10 %
// 957.5 kg/m3, 20 % 922.9 kg/m3, 30 % 892.0 kg/m3.
TEST(NH3H2OProcedure, LiquidDensityAgreesWithTheHandbook) {
  const std::array<std::pair<Real, Real>, 3> cases{
      {{0.1L, 957.5L}, {0.2L, 922.9L}, {0.3L, 892.0L}}};
  for (const auto& [x, rho] : cases) {
    const Answer a = Solve(123, 293.15L, 1.01325L, x);
    ASSERT_TRUE(a.message.empty()) << a.message;
    EXPECT_EQ(a.values[nh3h2o::kQ], nh3h2o::kLiquidQuality) << x;
    EXPECT_NEAR(1.0L / a.values[nh3h2o::kV], rho, 0.01L * rho) << x;
  }
}

constexpr std::array<std::int32_t, 15> kCodes{
    123, 128, 137, 138, 148, 158, 168, 178, 234, 235, 238, 248, 258, 268, 278};

// The three inputs of `code` taken from a result.
Answer Again(std::int32_t code, const Answer& from) {
  const auto v = [&](std::int32_t digit) { return from.values[digit - 1]; };
  return Solve(code, v(code / 100), v(code / 10 % 10), v(code % 10));
}

bool SameState(const Answer& a, const Answer& b) {
  for (std::size_t i = 0; i < 8; ++i)
    if (std::fabs(a.values[i] - b.values[i]) >
        1e-6L * (std::fabs(b.values[i]) + 1e-3L))
      return false;
  return true;
}

void ExpectConsistent(const Answer& a, const std::string& where) {
  // h = u + P v, with P in kPa.
  const auto& v = a.values;
  EXPECT_NEAR(v[nh3h2o::kH],
              v[nh3h2o::kU] + 100.0L * v[nh3h2o::kP] * v[nh3h2o::kV],
              1e-8L * (std::fabs(v[nh3h2o::kH]) + 1.0L))
      << where;
}

// From (T, P, x) on a grid of liquid, two-phase and vapour states, every
// code that applies gives the state back. At fixed T or P, two-phase
// states of one quality need not be unique in h, s, u or v; where a code
// finds another such state, that state must still meet its inputs.
TEST(NH3H2OProcedure, EveryCodeGivesTheStateBack) {
  struct Point {
    Real T, P, x;
  };
  // The last: two phases near the mixture's critical point, where the
  // bubble point at T does not converge.
  const std::array<Point, 7> grid{{{380, 10, 0.4L},
                                   {330, 2, 0.3L},
                                   {420, 20, 0.5L},
                                   {350, 10, 0.4L},
                                   {450, 5, 0.2L},
                                   {320, 0.5L, 0.1L},
                                   {550, 100, 0.3L}}};
  for (const Point& p : grid) {
    const Answer base = Solve(123, p.T, p.P, p.x);
    ASSERT_TRUE(base.message.empty()) << base.message;
    const Real q = base.values[nh3h2o::kQ];
    const bool two_phase = q >= 0.0L && q <= 1.0L;
    ExpectConsistent(base, "123");
    for (std::int32_t code : kCodes) {
      // A single-phase state has no quality to give.
      if (!two_phase && code % 10 == 8) continue;
      const std::string where = std::to_string(code) + " from T " +
                                std::to_string(static_cast<double>(p.T));
      const Answer a = Again(code, base);
      ASSERT_TRUE(a.message.empty()) << a.message << " " << where;
      ExpectConsistent(a, where);
      if (SameState(a, base)) continue;
      const std::array<std::int32_t, 3> digits{code / 100, code / 10 % 10,
                                               code % 10};
      for (std::int32_t d : digits) {
        const Real want = base.values[static_cast<std::size_t>(d - 1)];
        EXPECT_NEAR(a.values[static_cast<std::size_t>(d - 1)], want,
                    1e-6L * (std::fabs(want) + 1e-3L))
            << where << " input " << d;
      }
      EXPECT_TRUE(code % 10 == 8 && code != 128 && code != 138 && code != 238)
          << "only the quality searches may find another state: " << where;
    }
  }
}

TEST(NH3H2OProcedure, RefusesWhatItCannotSolve) {
  const struct {
    std::int32_t code;
    Real a, b, c;
  } cases[] = {
      {124, 300, 10, 100},   // not one of the fifteen
      {123, 700, 10, 0.5},   // above 600 K
      {123, 300, 200, 0.5},  // above 110 bar
      {123, 300, 10, 1.5},   // x above 1
      {138, 300, 0.5, -0.1}, // q below 0
  };
  for (const auto& c : cases) {
    const Answer a = Solve(c.code, c.a, c.b, c.c);
    EXPECT_FALSE(a.message.empty()) << c.code << " " << static_cast<double>(c.a);
    EXPECT_EQ(a.values[0], -999.0L);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// SurfaceTensionTest.cpp - the surface tension of every real fluid with a
// published correlation, Helmholtz and Martin-Hou alike, against that
// correlation evaluated outside (tools/surface-tension-references.py), and
// its sign between the triple and the critical point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FluidChecks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/martinhou/MartinHouClasses.h"

namespace kyv {
namespace KYV_TEST_UID {

// Fluids whose correlation is the published one the file holds: they
// differ only by the critical temperature each divides by (ours is the
// equation of state's), 0.3 % at 80 % of the way to it for a difference
// of 0.05 K, 2.5 % for one of 1 K.
constexpr Real kSameCorrelationTol = 0.03L;
// The others hold older published fits of the same measurements, which
// agree with the newer ones to within 10 % below 80 % of the way to Tc.
constexpr Real kOtherCorrelationTol = 0.1L;

class SurfaceTensionTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    RegisterMartinHouClasses();
    UseKelvinKJ();
  }

  static std::unique_ptr<PropertyObject> Make(const std::string& name) {
    return fluid_checks::MakeNamed(name);
  }

  static Real Sigma(PropertyObject& o, Real T) {
    return Call(o, &PropertyObject::SurfaceTension, {kInT}, {T});
  }
};

struct SigmaRow {
  Real T = 0, sigma = 0;  // [K], [N/m]
};

std::map<std::string, std::vector<SigmaRow>> SigmaRows() {
  std::map<std::string, std::vector<SigmaRow>> rows;
  for (const auto& f : fluid_checks::CsvRows("SurfaceTensions.csv", "fluid,")) {
    if (f.size() != 4) continue;
    rows[f[0]].push_back(
        {fluid_checks::Number(f[1]), fluid_checks::Number(f[2])});
  }
  return rows;
}

// Krypton's three-term fit went negative from 150 to 190 K and was 85 %
// low at 135 K; neon's 24 to 36 % low above 30 K; R227ea and R1234ze(E)
// had lost all but the first term of theirs; n-dodecane's was another
// fit's, 26 % low near Tc; R14 (Martin-Hou) 0.023 N/m for 0.0423; MD4M
// had D4's, and D5 and MDM none (error 215).
TEST_F(SurfaceTensionTest, AgreesWithThePublishedCorrelation) {
  const std::set<std::string> same = {"Krypton",    "Neon",       "R227ea",
                                      "R1234ze(E)", "n-Dodecane", "R14",
                                      "D5",         "MDM",        "MD4M"};
  // Older fits of their own (kept), which leave the newer correlation by
  // more than the bound at one end: R143a 28 % at 198 K, trans-2-butene
  // 20 % and dimethyl carbonate 14 % at 80 % of the way to Tc.
  const std::set<std::string> apart = {"R143a", "trans-2-butene",
                                       "dimethylcarbonate"};
  const auto rows = SigmaRows();
  ASSERT_EQ(rows.size(), 91u);
  for (const auto& [fluid, points] : rows) {
    if (apart.count(fluid) != 0) continue;
    auto o = Make(fluid);
    const Real tol =
        same.count(fluid) != 0 ? kSameCorrelationTol : kOtherCorrelationTol;
    for (const SigmaRow& r : points) {
      SCOPED_TRACE(::testing::Message() << fluid << " " << (double)r.T << " K");
      ClearError();
      const Real sigma = Sigma(*o, r.T);
      if (HasError()) {
        ADD_FAILURE() << "error " << ErrorNumber();
        continue;
      }
      EXPECT_NEAR(sigma, r.sigma, tol * r.sigma);
    }
  }
}

// A surface tension is never negative below the critical point, and
// positive up to 90 % of the way there from the triple point (the rows
// lie at 20, 50 and 80 % of that span). Sulfur dioxide's published fit,
// whose negative term has the smallest exponent, goes below 0 above
// 417 K, 97 % of the way.
TEST_F(SurfaceTensionTest, PositiveBelowTheCriticalPoint) {
  constexpr int kSteps = 100;
  constexpr int kPositiveSteps = 90;
  for (const auto& [fluid, points] : SigmaRows()) {
    ASSERT_EQ(points.size(), 3u) << fluid;
    const Real span = (points[2].T - points[0].T) / 0.6L;
    const Real Tt = points[0].T - 0.2L * span;
    auto o = Make(fluid);
    for (int i = 0; i < kSteps; ++i) {
      const Real T = Tt + span * i / kSteps;
      ClearError();
      const Real sigma = Sigma(*o, T);
      if (HasError()) {
        ADD_FAILURE() << fluid << " error " << ErrorNumber();
        break;
      }
      if (i <= kPositiveSteps)
        EXPECT_GT(sigma, 0.0L) << fluid << " " << (double)T << " K";
      else
        EXPECT_GE(sigma, 0.0L) << fluid << " " << (double)T << " K";
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

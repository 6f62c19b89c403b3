// ShortFormFluidsCliTest.cpp - acetone, isobutene and R245fa solved end to
// end by kyv-cli in SI and English units: saturation temperatures,
// enthalpies and isobaric heat capacities.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// kyv-cli prints four significant digits.
constexpr double kPrinted = 6E-4;

class ShortFormFluidsCli : public CliDocumentFixture {};

struct Expected {
  const char* variable;
  double si;
  double english;
};

// tests/properties/helmholtz/fluids/data/ShortFormFamiliesCalls.csv
// (tools/short-form-fluid-references.py: the outside files' equations of
// Lemmon and Span 2006 and Lemmon and Ihmels 2005 in python3-mpmath), the
// values the engine tests hold: K, kJ/kg and kJ/kg-K; in F, Btu/lbm and
// Btu/lbm-R (1 Btu/lbm = 2.326 kJ/kg, 1 Btu/lbm-R = 4.1868 kJ/kg-K,
// 1 psia = 6.894757293168 kPa).
const Expected kExpected[] = {
    {"T_acetone", 416.48165337, 289.996976066},
    {"h_acetone", 934.153515296, 401.613721107},
    {"cp_acetone", 2.14752908779, 0.512928510507},
    {"T_isobutene", 266.14575468, 19.392358424},
    {"h_isobutene", 445.268103939, 191.430827145},
    {"cp_isobutene", 2.69671497631, 0.644099306466},
    {"T_r245fa", 362.892804003, 193.537047205},
    {"h_r245fa", 208.782983803, 89.7605261406},
    {"cp_r245fa", 1.54976037194, 0.370153905594},
};

TEST_F(ShortFormFluidsCli, SaturationEnthalpyAndHeatCapacity) {
  const struct {
    const char* name;
    const char* document;
    bool english;
  } systems[] = {
      {"SI",
       "$UnitSystem SI K kPa kJ mass\n"
       "T_acetone = T_sat(Acetone, P=1000)\n"
       "h_acetone = Enthalpy(Acetone, T=400, P=100)\n"
       "cp_acetone = Cp(Acetone, T=300, P=101.325)\n"
       "T_isobutene = T_sat(isobutene, P=101.325)\n"
       "h_isobutene = Enthalpy(isobutene, T=300, P=101.325)\n"
       "cp_isobutene = Cp(isobutene, T=350, P=3000)\n"
       "T_r245fa = T_sat(R245fa, P=1000)\n"
       "h_r245fa = Enthalpy(R245fa, T=280, P=101.325)\n"
       "cp_r245fa = Cp(R245fa, T=400, P=2000)\n",
       false},
      {"English",
       "$UnitSystem Eng F psia Btu mass\n"
       "T_acetone = T_sat(Acetone, P=145.0377377302)\n"
       "h_acetone = Enthalpy(Acetone, T=260.33, P=14.50377377302)\n"
       "cp_acetone = Cp(Acetone, T=80.33, P=14.69594877551)\n"
       "T_isobutene = T_sat(isobutene, P=14.69594877551)\n"
       "h_isobutene = Enthalpy(isobutene, T=80.33, P=14.69594877551)\n"
       "cp_isobutene = Cp(isobutene, T=170.33, P=435.1132131907)\n"
       "T_r245fa = T_sat(R245fa, P=145.0377377302)\n"
       "h_r245fa = Enthalpy(R245fa, T=44.33, P=14.69594877551)\n"
       "cp_r245fa = Cp(R245fa, T=260.33, P=290.0754754604)\n",
       true},
  };
  for (const auto& s : systems) {
    SCOPED_TRACE(s.name);
    const CliResult r = Solve(s.document);
    ASSERT_EQ(r.status, kSolved) << r.err << r.out;
    const std::map<std::string, double> got = SolutionValues(r.out);
    for (const Expected& e : kExpected) {
      const double want = s.english ? e.english : e.si;
      ASSERT_EQ(got.count(e.variable), 1u) << e.variable << "\n" << r.out;
      EXPECT_NEAR(got.at(e.variable), want, kPrinted * std::abs(want))
          << e.variable;
    }
  }
}

}  // namespace
}  // namespace kyv

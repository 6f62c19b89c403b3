// SiloxaneFluidsCliTest.cpp - ethanol, MM and R143a solved end to end by
// kyv-cli on the NBP reference, in SI and English units, with the values
// of the engine tests (tests/properties/helmholtz/fluids/data/
// NbpReferenceStates.csv, tools/helmholtz-nbp-references.py).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class SiloxaneFluidsCli : public CliDocumentFixture {};

// Vapour states: ethanol 400 K (260.33 F) and 200 kPa (29.0075475 psia),
// MM 450 K (350.33 F) and 100 kPa (14.5037738 psia), R143a 300 K (80.33 F)
// and 500 kPa (72.5188689 psia); saturation temperatures at 200, 50 and
// 500 kPa (29.0075475, 7.2518869, 72.5188689 psia). English values with
// Btu = 1.05505585262 kJ and lb = 0.45359237 kg: kJ/kg / 2.326 and
// kJ/kg-K / 4.1868. kyv-cli prints four significant digits.
constexpr char kDocument[] =
    "$REFERENCE Ethanol NBP\n"
    "$REFERENCE MM NBP\n"
    "$REFERENCE R143a NBP\n"
    "h_e = Enthalpy(Ethanol, T=%T_e%, P=%P_e%)\n"
    "s_e = Entropy(Ethanol, T=%T_e%, P=%P_e%)\n"
    "T_e = T_sat(Ethanol, P=%P_e%)\n"
    "h_m = Enthalpy(MM, T=%T_m%, P=%P_m%)\n"
    "s_m = Entropy(MM, T=%T_m%, P=%P_m%)\n"
    "T_m = T_sat(MM, P=%Ps_m%)\n"
    "h_r = Enthalpy(R143a, T=%T_r%, P=%P_r%)\n"
    "s_r = Entropy(R143a, T=%T_r%, P=%P_r%)\n"
    "T_r = T_sat(R143a, P=%P_r%)\n";

struct UnitSystemCase {
  const char* name;
  const char* units;
  std::map<std::string, std::string> inputs;
  std::map<std::string, double> want;
};

std::string Filled(std::string text,
                   const std::map<std::string, std::string>& inputs) {
  for (const auto& [key, value] : inputs) {
    const std::string mark = "%" + key + "%";
    for (auto at = text.find(mark); at != std::string::npos;
         at = text.find(mark))
      text.replace(at, mark.size(), value);
  }
  return text;
}

TEST_F(SiloxaneFluidsCli, NbpReferenceInSiAndEnglishUnits) {
  const UnitSystemCase cases[] = {
      {"SI",
       "$UnitSystem SI K kPa kJ mass\n",
       {{"T_e", "400"}, {"P_e", "200"}, {"T_m", "450"}, {"P_m", "100"},
        {"Ps_m", "50"}, {"T_r", "300"}, {"P_r", "500"}},
       {{"h_e", 929.130435}, {"s_e", 2.50963521}, {"T_e", 369.858359},
        {"h_m", 333.346883}, {"s_m", 0.858979081}, {"T_m", 351.027219},
        {"h_r", 285.290105}, {"s_r", 1.07939313}, {"T_r", 266.435995}}},
      {"English",
       "$UnitSystem Eng F psia Btu mass\n",
       {{"T_e", "260.33"}, {"P_e", "29.0075475"}, {"T_m", "350.33"},
        {"P_m", "14.5037738"}, {"Ps_m", "7.2518869"}, {"T_r", "80.33"},
        {"P_r", "72.5188689"}},
       {{"h_e", 399.454185}, {"s_e", 0.5994161}, {"T_e", 206.07505},
        {"h_m", 143.313363}, {"s_m", 0.2051636}, {"T_m", 172.17899},
        {"h_r", 122.652668}, {"s_r", 0.2578086}, {"T_r", 19.91479}}},
  };
  for (const UnitSystemCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.units + Filled(kDocument, c.inputs));
    ASSERT_EQ(r.status, kSolved) << r.err << r.out;
    const std::map<std::string, double> v = SolutionValues(r.out);
    for (const auto& [name, want] : c.want) {
      ASSERT_TRUE(v.count(name)) << name << "\n" << r.out;
      EXPECT_NEAR(v.at(name), want, 5E-4 * want) << name;
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// RefrigerationCycleCliTest.cpp - ammonia under its refrigerant number,
// and vapour-compression cycles of refrigerants that no example carries.
// The refrigeration cycles of examples/ are checked with every other
// example against the values they carry (CheckedModelsCliTest).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class AmmoniaCli : public CliDocumentFixture {};

TEST_F(AmmoniaCli, RefrigerantNumberIsTheSameFluid) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "a = Enthalpy(R717, T=300, P=500)\n"
                            "b = Enthalpy(Ammonia, T=300, P=500)\n"
                            "d = a - b\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  EXPECT_EQ(SolutionValues(r.out).at("d"), 0.0);
}

// Evaporating at T_evap, superheated by 5 K, compressed with an
// isentropic efficiency of 0.8 to the saturation pressure of T_cond,
// leaving the condenser at T_exit, throttled; 5 kW of cooling.
std::string CycleOn(const std::string& fluid) {
  std::string text = std::string(kSIKelvin) +
                     "T_evap = 263.15\n"
                     "T_cond = 308.15\n"
                     "T_exit = 305.15\n"
                     "P_evap = P_sat(FLUID, T=T_evap)\n"
                     "P_high = P_sat(FLUID, T=T_cond)\n"
                     "T_1 = T_evap + 5\n"
                     "h_1 = Enthalpy(FLUID, T=T_1, P=P_evap)\n"
                     "s_1 = Entropy(FLUID, T=T_1, P=P_evap)\n"
                     "h_2s = Enthalpy(FLUID, P=P_high, s=s_1)\n"
                     "h_2 = h_1 + (h_2s - h_1)/0.8\n"
                     "T_2 = Temperature(FLUID, P=P_high, h=h_2)\n"
                     "h_3 = Enthalpy(FLUID, T=T_exit, P=P_high)\n"
                     "x_4 = Quality(FLUID, P=P_evap, h=h_3)\n"
                     "m_dot = 5/(h_1 - h_3)\n"
                     "W_dot_comp = m_dot*(h_2 - h_1)\n"
                     "COP = (h_1 - h_3)/(h_2 - h_1)\n";
  for (std::size_t at = text.find("FLUID"); at != std::string::npos;
       at = text.find("FLUID", at))
    text.replace(at, 5, fluid);
  return text;
}

struct CycleCase {
  const char* fluid;
  std::vector<std::pair<const char*, double>> expected;
};

// tools/refrigeration-cycle-reference.py r1234yf-refrigerator: the cycle
// evaluated with python3-mpmath from the published equation (Richter,
// McLinden and Lemmon 2011) in shared/data/coolprop-fluids/R1234yf.json.
// Within the examples' relative tolerance, 6E-4.
const CycleCase kCycles[] = {
    {"R1234yf",
     {{"P_evap", 221.783265},
      {"P_high", 895.205682},
      {"T_2", 315.870356},
      {"x_4", 0.330929525},
      {"m_dot", 0.0424392615},
      {"W_dot_comp", 1.35591266},
      {"COP", 3.68755316}}},
};
constexpr double kCycleTol = 6E-4;

class RefrigerationCycleCli : public CliDocumentFixture {};

TEST_F(RefrigerationCycleCli, CyclesAgreeWithTheirEquationsOfState) {
  for (const CycleCase& c : kCycles) {
    SCOPED_TRACE(c.fluid);
    const CliResult r = Solve(CycleOn(c.fluid));
    ASSERT_EQ(r.status, kSolved) << r.err << r.out;
    const std::map<std::string, double> values = SolutionValues(r.out);
    for (const auto& [name, expected] : c.expected) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(values.count(name)) << r.out;
      EXPECT_NEAR(values.at(name), expected, kCycleTol * expected);
    }
  }
}

}  // namespace
}  // namespace kyv

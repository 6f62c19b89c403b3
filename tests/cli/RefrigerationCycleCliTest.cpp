// RefrigerationCycleCliTest.cpp - ammonia under its refrigerant number,
// and vapour-compression cycles of refrigerants that no example carries
// (or carries on another equation of state).
// The refrigeration cycles of examples/ are checked with every other
// example against the values they carry (CheckedModelsCliTest).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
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

// examples/r134a-cycle.txt with its fluid named `fluid`.
std::string R134aExampleOn(const std::string& fluid) {
  std::ifstream in(std::filesystem::path(KYV_EXAMPLES_DIR) / "r134a-cycle.txt",
                   std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string out = text.str();
  for (std::size_t at = out.find("R134a,"); at != std::string::npos;
       at = out.find("R134a,", at + fluid.size()))
    out.replace(at, 5, fluid);
  return out;
}

struct CycleValue {
  const char* name;
  double expected;
  double relative;  // tolerance
};

struct CycleCase {
  const char* name;
  std::string (*document)(const std::string& fluid);
  const char* fluid;
  std::vector<CycleValue> expected;
};

// Within the examples' relative tolerance where the fluid is the published
// equation itself.
constexpr double kCycleTol = 6E-4;

// tools/refrigeration-cycle-reference.py r1234yf-refrigerator: the cycle
// evaluated with python3-mpmath from the published equation (Richter,
// McLinden and Lemmon 2011) in shared/data/coolprop-fluids/R1234yf.json.
// tools/refrigeration-cycle-reference.py r134a: the example's ideal cycle
// from the equation of Tillner-Roth and Baehr (1994), which R134a_mh's
// Martin-Hou record was fitted to: its pressures within 0.5 %, the COP
// within 2 %.
const CycleCase kCycles[] = {
    {"R1234yf",
     CycleOn,
     "R1234yf",
     {{"P_evap", 221.783265, kCycleTol},
      {"P_high", 895.205682, kCycleTol},
      {"T_2", 315.870356, kCycleTol},
      {"x_4", 0.330929525, kCycleTol},
      {"m_dot", 0.0424392615, kCycleTol},
      {"W_dot_comp", 1.35591266, kCycleTol},
      {"COP", 3.68755316, kCycleTol}}},
    {"R134a_mh example",
     R134aExampleOn,
     "R134a_mh",
     {{"P_evap", 200.603307473, 5E-3},
      {"P_cond", 1016.59302212, 5E-3},
      {"COP", 4.02947091862, 2E-2}}},
};

class RefrigerationCycleCli : public CliDocumentFixture {};

TEST_F(RefrigerationCycleCli, CyclesAgreeWithTheirEquationsOfState) {
  for (const CycleCase& c : kCycles) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(c.document(c.fluid));
    ASSERT_EQ(r.status, kSolved) << r.err << r.out;
    const std::map<std::string, double> values = SolutionValues(r.out);
    for (const CycleValue& v : c.expected) {
      SCOPED_TRACE(v.name);
      ASSERT_TRUE(values.count(v.name)) << r.out;
      EXPECT_NEAR(values.at(v.name), v.expected, v.relative * v.expected);
    }
  }
}

}  // namespace
}  // namespace kyv

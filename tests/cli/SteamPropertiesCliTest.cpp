// SteamPropertiesCliTest.cpp - transport and derived properties of steam
// and water solved end to end by kyv-cli, against IAPWS values, and the
// message of a refused two-phase state.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "CliRunner.h"
#include "TempDir.h"

namespace kyv {
namespace {

namespace fs = std::filesystem;

constexpr int kSolved = 0;
constexpr int kFailed = 1;
constexpr const char* kSIKelvin = "$UnitSystem SI K kPa kJ mass\n";

std::map<std::string, double> SolutionValues(const std::string& out) {
  std::map<std::string, double> values;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    double value = 0;
    std::from_chars(line.data() + eq + 1, line.data() + line.size(), value);
    values[line.substr(0, eq)] = value;
  }
  return values;
}

class SteamPropertiesCli : public ::testing::Test {
 protected:
  CliResult Solve(const std::string& text) {
    const fs::path file = dir_.path() / "equations.txt";
    WriteBytes(file, text);
    return RunKyvCli({file.string()}, dir_.path());
  }

 private:
  TempDir dir_;
};

struct ValueCase {
  const char* name;
  const char* equations;
  const char* variable;
  double want;
  double relative;  // tolerance
};

// IAPWS-95 with the IAPWS 2008 viscosity, 2011 conductivity and 1994
// surface tension (tests/properties/data); the tolerances are those of
// the formulations KYV uses plus the four printed digits.
const ValueCase kValues[] = {
    {"steam viscosity", "mu = Viscosity(Steam, T=400, P=100)\n", "mu",
     1.32776e-5, 0.006},
    {"water conductivity", "k = Conductivity(Water, T=300, P=101.325)\n", "k",
     0.609500, 0.011},
    {"water surface tension", "sigma = SurfaceTension(Water, T=300)\n", "sigma",
     0.0716860, 0.006},
    {"steam cp", "c = Cp(Steam, T=500, P=1000)\n", "c", 2.27948, 0.006},
    {"water sound speed", "c = SoundSpeed(Water, T=300, P=101.325)\n", "c",
     1501.52, 0.006},
    {"water Prandtl number", "Pr = Prandtl(Water, T=300, P=101.325)\n", "Pr",
     5.85593, 0.015},
    // IAPWS-95: 3.53681 kPa at 300 K; 373.124 K at 101.325 kPa (the
    // formulation here is on the 1968 scale: 373.15 K).
    {"saturation pressure", "P = P_sat(Water, T=300)\n", "P", 3.53681, 0.0015},
    {"saturation temperature", "T = T_sat(Steam, P=101.325)\n", "T", 373.15,
     0.0002},
};

TEST_F(SteamPropertiesCli, SolvesSteamPropertyCalls) {
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(std::string(kSIKelvin) + c.equations);
    ASSERT_EQ(r.status, kSolved) << r.err;
    const auto values = SolutionValues(r.out);
    ASSERT_EQ(values.count(c.variable), 1U) << r.out;
    EXPECT_NEAR(values.at(c.variable), c.want, c.relative * std::fabs(c.want))
        << r.out;
  }
}

TEST_F(SteamPropertiesCli, RefusesTwoPhaseViscosity) {
  const CliResult r =
      Solve(std::string(kSIKelvin) + "mu = Viscosity(Steam, T=400, x=0.5)\n");
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Viscosity can not be determined for a two-phase "
                       "state with a quality of 0.5."),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv

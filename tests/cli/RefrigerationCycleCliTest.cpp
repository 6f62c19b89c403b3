// RefrigerationCycleCliTest.cpp - the refrigeration cycles of examples/
// solved end to end by kyv-cli, each against the same cycle evaluated from
// the published equation of state (tests/cli/data/<fluid>Cycle.csv, made by
// tools/<fluid>-cycle-reference.py), and ammonia under its refrigerant
// number.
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

namespace fs = std::filesystem;

// kyv-cli prints four significant digits.
constexpr double kPrinted = 6E-4;

struct CycleCase {
  const char* example;    // in examples/
  const char* reference;  // in tests/cli/data/
  double x4_low;          // quality after the throttle
  double x4_high;
};

const CycleCase kCycles[] = {
    {"ammonia-cycle.txt", "AmmoniaCycle.csv", 0.05, 0.3},
    {"r134a-cycle.txt", "R134aCycle.csv", 0.2, 0.4},
};

void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.example; }

class RefrigerationCycleCli : public CliDocumentFixture,
                              public ::testing::WithParamInterface<CycleCase> {
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The reference cycle: column name -> value.
std::map<std::string, double> ReferenceCycle(const char* file) {
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) + "/" + file);
  EXPECT_TRUE(in.good());
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  std::map<std::string, double> values;
  if (lines.size() != 2) return values;
  std::stringstream names(lines[0]);
  std::stringstream numbers(lines[1]);
  std::string name;
  std::string number;
  while (std::getline(names, name, ',') && std::getline(numbers, number, ','))
    values[name] = std::stod(number);
  return values;
}

TEST_P(RefrigerationCycleCli, MatchesThePublishedEquation) {
  const CycleCase& c = GetParam();
  const CliResult r = Solve(ReadText(fs::path(KYV_EXAMPLES_DIR) / c.example));
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  const std::map<std::string, double> got = SolutionValues(r.out);
  const std::map<std::string, double> want = ReferenceCycle(c.reference);
  ASSERT_EQ(want.size(), 6u);
  for (const auto& [name, value] : want) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(got.count(name)) << r.out;
    EXPECT_NEAR(got.at(name), value, kPrinted * value);
  }
  EXPECT_GT(got.at("x4"), c.x4_low);
  EXPECT_LT(got.at("x4"), c.x4_high);
}

INSTANTIATE_TEST_SUITE_P(Examples, RefrigerationCycleCli,
                         ::testing::ValuesIn(kCycles));

class AmmoniaCli : public CliDocumentFixture {};

TEST_F(AmmoniaCli, RefrigerantNumberIsTheSameFluid) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "a = Enthalpy(R717, T=300, P=500)\n"
                            "b = Enthalpy(Ammonia, T=300, P=500)\n"
                            "d = a - b\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  EXPECT_EQ(SolutionValues(r.out).at("d"), 0.0);
}

}  // namespace
}  // namespace kyv

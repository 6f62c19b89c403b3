// R134aCliTest.cpp - the R134a refrigeration cycle of examples/ solved end
// to end by kyv-cli, against the same cycle evaluated from the published
// equation of state (tests/cli/data/R134aCycle.csv, made by
// tools/r134a-cycle-reference.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"

namespace kyv {
namespace {

namespace fs = std::filesystem;

// kyv-cli prints four significant digits.
constexpr double kPrinted = 6E-4;

class R134aCli : public CliDocumentFixture {};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::map<std::string, double> ReferenceCycle() {
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) + "/R134aCycle.csv");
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

TEST_F(R134aCli, RefrigerationCycleMatchesThePublishedEquation) {
  const CliResult r =
      Solve(ReadText(fs::path(KYV_EXAMPLES_DIR) / "r134a-cycle.txt"));
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  const std::map<std::string, double> got = SolutionValues(r.out);
  const std::map<std::string, double> want = ReferenceCycle();
  ASSERT_EQ(want.size(), 6u);
  for (const auto& [name, value] : want) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(got.count(name)) << r.out;
    EXPECT_NEAR(got.at(name), value, kPrinted * value);
  }
  EXPECT_GT(got.at("x4"), 0.2);
  EXPECT_LT(got.at("x4"), 0.4);
}

}  // namespace
}  // namespace kyv

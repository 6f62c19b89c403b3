// CliResidualsTest.cpp - kyv-cli --residuals: after the solution, the
// residuals listing on standard output as the Residuals window copies it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// Lines of `out` that carry an equation: six tab-separated fields, seven
// with the Units column.
std::vector<std::vector<std::string>> EquationRows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) fields.push_back(cell);
    if (fields.size() >= 6 && fields[0] != "Block") rows.push_back(fields);
  }
  return rows;
}

class CliResiduals : public CliDocumentFixture {};

TEST_F(CliResiduals, ListsEveryEquationOnceBelowTheTolerance) {
  const std::string text =
      FileBytes(std::filesystem::path(KYV_EXAMPLES_DIR) / "nonlinear.txt");
  ASSERT_FALSE(text.empty());
  const CliResult r = Solve(text, {"--residuals"});
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.out.find("There are a total of 3 equations.\n"),
            std::string::npos)
      << r.out;
  const auto rows = EquationRows(r.out);
  ASSERT_EQ(rows.size(), 3u) << r.out;
  std::vector<std::string> equations;
  for (const auto& row : rows) {
    equations.push_back(row.back());
    // The default residual tolerance is 1e-6.
    EXPECT_LT(std::fabs(std::strtod(row[1].c_str(), nullptr)), 1e-6) << row[1];
    EXPECT_LT(std::fabs(std::strtod(row[2].c_str(), nullptr)), 1e-6) << row[2];
  }
  std::sort(equations.begin(), equations.end());
  EXPECT_EQ(equations,
            (std::vector<std::string>{"s^3=2", "x^2+y^2=5^2", "y=x+1"}));
}

TEST_F(CliResiduals, WithoutTheOptionNothingIsListed) {
  const CliResult r = Solve(kSmallSystem);
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, kSmallSolution);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// CliFlowTest.cpp - kyv-cli --flow: after the solution, the order of
// computation as the Computational Flow window shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class CliFlow : public CliDocumentFixture {};

// The equations of each group of `out`, by the group's line (indented by
// two blanks); equations are indented by four.
std::map<std::string, std::vector<std::string>> Groups(const std::string& out,
                                                      std::string& block) {
  std::map<std::string, std::vector<std::string>> groups;
  std::istringstream lines(out);
  std::string line;
  std::string group;
  while (std::getline(lines, line)) {
    if (line.rfind("    ", 0) == 0) {
      groups[group].push_back(line.substr(4));
    } else if (line.rfind("  ", 0) == 0) {
      group = line.substr(2);
      groups[group];
    } else if (!line.empty() && line.find('=') == std::string::npos) {
      block = line;
    }
  }
  return groups;
}

// s^3 = 2 has one unknown; x and y are found together (the circle and the
// line meet at (3, 4)).
TEST_F(CliFlow, ListsEveryEquationOnceUnderItsBlock) {
  const std::string text =
      FileBytes(std::filesystem::path(KYV_EXAMPLES_DIR) / "nonlinear.txt");
  ASSERT_FALSE(text.empty());
  const CliResult r = Solve(text, {"--flow"});
  ASSERT_EQ(r.status, kSolved) << r.err;
  std::string block;
  const auto groups = Groups(r.out, block);
  EXPECT_EQ(block, "Main") << r.out;
  ASSERT_EQ(groups.size(), 2u) << r.out;
  std::vector<std::string> all;
  for (const auto& [name, equations] : groups) {
    SCOPED_TRACE(name);
    EXPECT_NE(name.find("[satisfied, calls "), std::string::npos);
    all.insert(all.end(), equations.begin(), equations.end());
    if (name.rfind("Single Unknown Equations", 0) == 0) {
      EXPECT_EQ(equations, std::vector<std::string>{"s^3=2"});
    } else {
      EXPECT_EQ(name.rfind("Block 1 (", 0), 0u);
      EXPECT_EQ(equations.size(), 2u);
    }
  }
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"s^3=2", "x^2+y^2=5^2", "y=x+1"}));
}

TEST_F(CliFlow, WithoutTheOptionNothingIsListed) {
  const CliResult r = Solve(kSmallSystem);
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out.find("Block 1 ("), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[satisfied"), std::string::npos) << r.out;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

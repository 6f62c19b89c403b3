// CliTablesTest.cpp - kyv-cli makes tables without any window: a document
// saved after a table directive keeps the table the directive made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class CliTables : public CliDocumentFixture {};

// The file's three rows of two columns are saved as the Lookup table:
// its counts line "3 2" and the file's six values.
TEST_F(CliTables, SaveAsKeepsTheTableADirectiveMade) {
  ASSERT_FALSE(Dir().empty());
  WriteFile("flow.csv", "1,10\n2,20\n3,30\n");
  const std::filesystem::path out = Dir() / "out.XPT";
  const CliResult r = Solve("$OPENLOOKUP 'flow.csv'\nv = LOOKUP('flow', 3, 2)\n",
                            {"--save-as=" + out.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "v=30\n\n");
  std::ifstream in(out);
  ASSERT_TRUE(in.good());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const auto counts = std::find(lines.begin(), lines.end(), "3 2");
  ASSERT_NE(counts, lines.end());
  // Two columns of title, style and digits, then the cells row by row.
  ASSERT_GE(lines.end() - counts, 13);
  const long double expected[] = {1, 10, 2, 20, 3, 30};
  for (int i = 0; i < 6; ++i) {
    const std::string& cell = counts[7 + i];
    SCOPED_TRACE(cell);
    ASSERT_TRUE(cell.starts_with("0 "));
    EXPECT_EQ(std::stold(cell.substr(2)), expected[i]);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

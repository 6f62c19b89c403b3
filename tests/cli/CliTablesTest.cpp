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
// its counts line "3 2" and the "Column1" and "Column2" titles that a
// table read from a file without titles gets.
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
  ASSERT_GE(lines.end() - counts, 7);
  EXPECT_EQ(counts[1], "Column1");
  EXPECT_EQ(counts[4], "Column2");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// TableTextCliTest.cpp - kyv-cli writes a Lookup table with $SAVETABLE and
// reads it back with $OPENLOOKUP: string cells holding the delimiter, a
// quote and a line break come back as the same cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class TableTextCli : public CliDocumentFixture {};

TEST_F(TableTextCli, StringCellsSurviveSaveAndOpen) {
  // The texts, in the file's own quoting: a comma inside double quotes, a
  // double quote inside single quotes, a line break inside double quotes.
  WriteFile("src.csv",
            "\"a,b\",1\n"
            "'say \"hi\"',2\n"
            "\"two\nlines\",3\n");
  WriteFile("strings.fmt", "ALLOWSTRINGS\n");
  CliResult r = Solve(
      "$OPENLOOKUP 'src.csv' /FORMAT='strings.fmt'\n"
      "n = NLOOKUPROWS('src')\n"
      "$SAVETABLE 'Lookup' 'out.csv'\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, "n=3\n\n");
  ASSERT_TRUE(std::filesystem::exists(Dir() / "out.csv"));

  r = Solve(
      "$OPENLOOKUP 'out.csv' /FORMAT='strings.fmt'\n"
      "n = NLOOKUPROWS('out')\n"
      "a$ = Lookup$('out', 1, 1)\n"
      "b$ = Lookup$('out', 2, 1)\n"
      "c$ = Lookup$('out', 3, 1)\n"
      "v = Lookup('out', 3, 2)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out,
            "a$=a,b\n"
            "b$=say \"hi\"\n"
            "c$=two\\x0Alines\n"  // kyv-cli shows a line break escaped
            "n=3\n"
            "v=3\n\n");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

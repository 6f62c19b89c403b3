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

// $SAVETABLE and $SAVELOOKUP write every row of a table with every digit:
// rows past 32,766 were dropped and values went out with the 4 digits
// shown. Read back, row 40,000 holds the value of the source file, 1/7
// to 25 digits read the same way both times: the difference is 0.
// With /D the file holds the digits shown and the difference is not 0.
TEST_F(TableTextCli, SaveTableWritesEveryRowWithEveryDigit) {
  constexpr int kRows = 40000;
  std::string source;
  for (int r = 1; r <= kRows; ++r)
    source += std::to_string(r) + ",0.1428571428571428571428571\n";
  WriteFile("src.csv", source);
  struct Case {
    const char* name;
    const char* save;  // the saving line
    const char* file;
    bool every_digit;
  };
  const Case cases[] = {
      {"$SAVETABLE as CSV", "$SAVETABLE 'Lookup' 'out.csv'", "out.csv", true},
      {"$SAVELOOKUP as text", "$SAVELOOKUP 'src' 'out.txt'", "out.txt", true},
      {"displayed digits", "$SAVETABLE 'Lookup' 'shown.csv' /D", "shown.csv",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliResult r = Solve(std::string("$OPENLOOKUP 'src.csv'\n") + c.save +
                        "\nn = NLOOKUPROWS('src')\n");
    ASSERT_EQ(r.status, kSolved) << r.err;
    ASSERT_EQ(r.out, "n=40000\n\n");
    const std::string saved = std::filesystem::path(c.file).stem().string();
    r = Solve("$OPENLOOKUP 'src.csv'\n$OPENLOOKUP '" + std::string(c.file) +
              "'\nn = NLOOKUPROWS('" + saved + "')\ne = Lookup('" + saved +
              "', 40000, 2) - Lookup('src', 40000, 2)\n");
    ASSERT_EQ(r.status, kSolved) << r.err;
    EXPECT_NE(r.out.find("n=40000\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("e=0\n") != std::string::npos, c.every_digit) << r.out;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

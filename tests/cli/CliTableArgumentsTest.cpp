// CliTableArgumentsTest.cpp - what kyv-cli reports for table and lookup
// calls whose table or column names the compiler refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

struct RefusedCall {
  const char* name;
  const char* equation;
  const char* message;  // the error line of the report
};

// The lookup file has the columns x, y and z; headless there is no table
// window.
TEST(CliTableArguments, RefusedNamesAreReportedWithTheirLine) {
  const RefusedCall cases[] = {
      {"given neither column", "y = Interpolate('f.txt','y','x',z=3)",
       "Error 308: The independent variable in the Interpolate function "
       "cannot be z;  it must be x or y."},
      {"column the file lacks", "v = Lookup('f.txt', 2, 'w')",
       "Error 356: A column with the name w was not found."},
      {"same given column twice",
       "z = Interpolate2D('f.txt','x','y','z',x=1,x=2)",
       "Error 306: Column name x cannot be used for both independent "
       "variables in the Interpolate2D function."},
      {"statistic with three arguments", "s = SumParametric(a,b,c)",
       "Error 100: Wrong number of arguments for SumParametric"},
      {"Lookup window left out", "v = Lookup(2, 'Flow')",
       "Error 304: A Lookup table must exist to use this command."},
  };
  for (const RefusedCall& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    WriteBytes(dir.path() / "f.txt",
               "-1 -3\nF2 x\nF2 y\nF2 z\n1 2 3\n2 4 8\n3 6 18\n");
    const fs::path file = dir.path() / "eqns.txt";
    WriteBytes(file, std::string(c.equation) + "\n");
    const CliResult r = RunKyvCli({file.string()}, dir.path());
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(
        r.err.find(std::string(c.message) + "\n  line 1: " + c.equation + "\n"),
        std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace kyv

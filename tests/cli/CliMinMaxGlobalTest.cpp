// CliMinMaxGlobalTest.cpp - kyv-cli --minmax with the global methods on
// the equations of Branin's function (Dixon and Szego, Towards Global
// Optimisation 2, 1978): f* = 0.397887 at (-pi, 12.275), (pi, 2.275) and
// (9.42478, 2.475) on [-5, 10] x [0, 15].
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"
#include "CliRunner.h"
#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr const char* kBranin =
    "$UnitSystem Radian\n"
    "f = (y - 5.1/(4*pi^2)*x^2 + 5/pi*x - 6)^2 + 10*(1 - 1/(8*pi))*cos(x) + 10\n"
    "$VARINFO f DISPLAY=F6\n"
    "$VARINFO x DISPLAY=F5 GUESS=2 LOWER=-5 UPPER=10\n"
    "$VARINFO y DISPLAY=F5 GUESS=5 LOWER=0 UPPER=15\n";

// Within 1e-3 of the range of one of the three minimisers.
bool NearAMinimiser(double x, double y) {
  const double pi = 3.14159265358979;
  const double minimisers[][2] = {{-pi, 12.275}, {pi, 2.275}, {9.42478, 2.475}};
  for (const auto& m : minimisers)
    if (std::fabs(x - m[0]) <= 15e-3 && std::fabs(y - m[1]) <= 15e-3)
      return true;
  return false;
}

TEST(CliMinMaxGlobal, BraninByEachGlobalMethod) {
  struct Case {
    const char* statement;
    const char* heading;
    double within;  // of f*
  };
  const Case cases[] = {
      {"MINIMIZE /Method=DIRECT f x y", "DIRECT method", 0.397887 * 1e-4},
      {"MINIMIZE /Method=Genetic f x y", "Genetic method (32 individuals, 128 "
                                         "generations)", 0.397887 * 1e-2},
  };
  TempDir work;
  const std::filesystem::path file = work.path() / "branin.txt";
  WriteBytes(file, kBranin);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const CliResult r = RunKyvCli(
        {std::string("--minmax=") + c.statement, file.string()}, work.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(PrintedValue(r.out, "f"), 0.397887, c.within) << r.out;
    EXPECT_TRUE(
        NearAMinimiser(PrintedValue(r.out, "x"), PrintedValue(r.out, "y")))
        << r.out;
    EXPECT_NE(r.err.find(c.heading), std::string::npos) << r.err;
  }
}

// DIRECT on Rosenbrock's valley over [-5, 5]^2 ends by its own rule at a
// sampled centre near, not at, the least f = 0 at (1, 1); the genetic
// method ends after its generations. Each heading says what was found.
TEST(CliMinMaxGlobal, HeadingSaysTheGlobalMethodsEndAtASampledPoint) {
  struct Case {
    const char* method;
    const char* heading;
  };
  const Case cases[] = {
      {"DIRECT", "DIRECT method: best point sampled, in a rectangle of sides "
                 "up to 3^-"},
      {"Genetic", "generations): best point sampled, last improved in "
                  "generation "},
  };
  TempDir work;
  const std::filesystem::path file = work.path() / "rosenbrock.txt";
  WriteBytes(file,
             "f = 100*(y - x^2)^2 + (1 - x)^2\n"
             "$VARINFO f DISPLAY=F6\n"
             "$VARINFO x DISPLAY=F6 GUESS=-1.2 LOWER=-5 UPPER=5\n"
             "$VARINFO y DISPLAY=F6 GUESS=1 LOWER=-5 UPPER=5\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const CliResult r = RunKyvCli(
        {std::string("--minmax=MINIMIZE /Method=") + c.method + " f x y",
         file.string()},
        work.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.heading), std::string::npos) << r.err;
    EXPECT_LT(PrintedValue(r.out, "f"), 1.0) << r.out;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// CliMinMaxTest.cpp - kyv-cli --minmax: the closed-form optimum of the
// cylinder of unit volume printed with the optimisation's heading, the
// settings kept by a document saved after it, and malformed statements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"
#include "CliRunner.h"
#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr const char* kCylinder =
    "pi*r^2*h = 1\n"
    "A = 2*pi*r^2 + 2*pi*r*h\n"
    "$VARINFO r GUESS=1 LOWER=0.1 UPPER=2\n";

// r^3 = 1/(2 pi) and A = 3 (2 pi)^(1/3): r = 0.5419261, A = 5.535810.
TEST(CliMinMaxOption, CylinderOptimumAndSavedSettings) {
  TempDir work;
  const std::filesystem::path file = work.path() / "cylinder.txt";
  WriteBytes(file, kCylinder);
  const std::filesystem::path saved = work.path() / "cylinder.KYV";
  const CliResult r = RunKyvCli({"--minmax=MINIMIZE /METHOD=QUADRATIC A r",
                                 "--save-as=" + saved.string(), file.string()},
                                work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // The printed values carry the display format's four digits.
  EXPECT_NEAR(PrintedValue(r.out, "r"), 0.5419261, 1e-3) << r.out;
  EXPECT_NEAR(PrintedValue(r.out, "A"), 5.535810, 1e-3) << r.out;
  EXPECT_NE(r.err.find("Minimization of A(r) = "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Quadratic Approximations"), std::string::npos);

  // The document keeps the method: the statement without one uses it.
  const CliResult again =
      RunKyvCli({"--minmax=MINIMIZE A r", saved.string()}, work.path());
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(PrintedValue(again.out, "r"), PrintedValue(r.out, "r")) << again.out;
  EXPECT_NE(again.err.find("Quadratic Approximations"), std::string::npos)
      << again.err;
}

// The run takes the $VARINFO settings as a solve does: r's lower limit
// 0.6 holds the optimum there (A = 2 pi 0.36 + 2/0.6 = 5.595), and r and A
// print in their display formats.
TEST(CliMinMaxOption, VarInfoLimitsAndDisplayFormatsApply) {
  TempDir work;
  const std::filesystem::path file = work.path() / "cylinder.txt";
  WriteBytes(file,
             "pi*r^2*h = 1\n"
             "A = 2*pi*r^2 + 2*pi*r*h\n"
             "$VARINFO r GUESS=1.5 LOWER=0.6 UPPER=2 DISPLAY=F4\n"
             "$VARINFO A DISPLAY=E3\n");
  for (const char* method : {"GOLDEN", "QUADRATIC"}) {
    SCOPED_TRACE(method);
    const CliResult r = RunKyvCli(
        {std::string("--minmax=MINIMIZE /METHOD=") + method + " A r",
         file.string()},
        work.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nr=0.600"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("A=5.595E+00\n"), std::string::npos) << r.out;
  }
}

TEST(CliMinMaxOption, MalformedStatementsAndUnknownNamesFail) {
  struct Case {
    const char* statement;
    int status;
    const char* said;
  };
  const Case cases[] = {
      {"MINIMIZE A", 2, "independent variable"},
      {"MINIMIZE /METHOD=FAST A r", 2, "unknown option"},
      {"MINIMIZETABLE A r", 2, "table forms"},
      {"MINIMIZE A q", 1, "Variable q does not exist."},
  };
  TempDir work;
  const std::filesystem::path file = work.path() / "cylinder.txt";
  WriteBytes(file, kCylinder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const CliResult r = RunKyvCli(
        {std::string("--minmax=") + c.statement, file.string()}, work.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_TRUE(std::isnan(PrintedValue(r.out, "r"))) << r.out;
  }
}

// Rosenbrock's function, shifted: the minimum 3 at (2, 4).
TEST(CliMinMaxOption, NelderMeadFindsTheMinimumOfTwoVariables) {
  TempDir work;
  const std::filesystem::path file = work.path() / "rosenbrock.txt";
  WriteBytes(file,
             "f = 100*(y - x^2)^2 + (2 - x)^2 + 3\n"
             "$VARINFO x GUESS=-1.2 LOWER=-3 UPPER=3\n"
             "$VARINFO y GUESS=1 LOWER=-2 UPPER=8\n");
  const CliResult r = RunKyvCli(
      {"--minmax=MINIMIZE /Method=NelderMead f x y", file.string()},
      work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NEAR(PrintedValue(r.out, "x"), 2.0, 1e-3) << r.out;
  EXPECT_NEAR(PrintedValue(r.out, "y"), 4.0, 1e-3) << r.out;
  EXPECT_NEAR(PrintedValue(r.out, "f"), 3.0, 1e-3) << r.out;
}


// The test functions of the analytic suite as equations solved per trial,
// by the methods of several variables within the default 200 calls:
// Booth's (x + 2y - 7)^2 + (2x + y - 5)^2 + 2, least 2 at (1, 3), and
// Himmelblau's, + 5, least 5 at (3, 2) within [0, 5]^2.
TEST(CliMinMaxOption, SeveralVariableMethodsReachTheKnownOptima) {
  struct Case {
    const char* method;
    const char* equations;
    double x, y, f;
    const char* heading;  // the method named in the heading line
  };
  constexpr const char* kBooth =
      "f = (x + 2*y - 7)^2 + (2*x + y - 5)^2 + 2\n"
      "$VARINFO x GUESS=-1.2 LOWER=-10 UPPER=10\n"
      "$VARINFO y GUESS=1 LOWER=-10 UPPER=10\n";
  constexpr const char* kHimmelblau =
      "f = (x^2 + y - 11)^2 + (x + y^2 - 7)^2 + 5\n"
      "$VARINFO x GUESS=1 LOWER=0 UPPER=5\n"
      "$VARINFO y GUESS=1 LOWER=0 UPPER=5\n";
  const Case cases[] = {
      {"Conjugate", kBooth, 1, 3, 2, "Conjugate Directions method"},
      {"VariableMetric", kBooth, 1, 3, 2, "Variable Metric method"},
      {"Conjugate", kHimmelblau, 3, 2, 5, "Conjugate Directions method"},
      {"VariableMetric", kHimmelblau, 3, 2, 5, "Variable Metric method"},
  };
  TempDir work;
  const std::filesystem::path file = work.path() / "several.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + "\n" + c.equations);
    WriteBytes(file, c.equations);
    const CliResult r = RunKyvCli(
        {std::string("--minmax=MINIMIZE /Method=") + c.method + " f x y",
         file.string()},
        work.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(PrintedValue(r.out, "x"), c.x, 1e-3) << r.out;
    EXPECT_NEAR(PrintedValue(r.out, "y"), c.y, 1e-3) << r.out;
    EXPECT_NEAR(PrintedValue(r.out, "f"), c.f, 1e-3) << r.out;
    EXPECT_NE(r.err.find(c.heading), std::string::npos) << r.err;
  }
}

// Problems the local methods cannot finish in a new document's 400
// calls: Rosenbrock's valley from (-1.2, 1), least 0 at (1, 1), and an
// ill-scaled 5-variable quadratic, 7 + sum 10^(k-1) (xk - k)^2 + (x1 -
// 1)(x2 - 2), least 7 at xk = k (its matrix is positive definite). At the
// limit the run prints its best point as such, says where it stopped and
// fails; --minmax-calls lets it reach the minimum.
TEST(CliMinMaxOption, CallLimitEndsWithTheBestPointAndCanBeRaised) {
  constexpr const char* kRosenbrock =
      "f = 100*(y - x^2)^2 + (1 - x)^2\n"
      "$VARINFO f DISPLAY=F6\n"
      "$VARINFO x DISPLAY=F6 GUESS=-1.2 LOWER=-5 UPPER=5\n"
      "$VARINFO y DISPLAY=F6 GUESS=1 LOWER=-5 UPPER=5\n";
  std::string quadratic =
      "f = 7 + (x1-1)^2 + 10*(x2-2)^2 + 100*(x3-3)^2 + 1000*(x4-4)^2 + "
      "10000*(x5-5)^2 + (x1-1)*(x2-2)\n$VARINFO f DISPLAY=F6\n";
  for (int k = 1; k <= 5; ++k)
    quadratic += "$VARINFO x" + std::to_string(k) +
                 " DISPLAY=F6 GUESS=0 LOWER=-10 UPPER=10\n";
  struct Case {
    const char* method;
    const std::string* equations;
    const char* independents;
    const char* raised;  // a limit that is enough
  };
  const std::string rosenbrock = kRosenbrock;
  const Case cases[] = {
      {"VariableMetric", &rosenbrock, "x y", "--minmax-calls=20000"},
      {"Conjugate", &rosenbrock, "x y", "--minmax-calls=20000"},
      {"NelderMead", &quadratic, "x1 x2 x3 x4 x5", "--minmax-calls=20000"},
      {"Conjugate", &quadratic, "x1 x2 x3 x4 x5", "--minmax-calls=20000"},
  };
  TempDir work;
  const std::filesystem::path file = work.path() / "limit.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + "\n" + *c.equations);
    WriteBytes(file, *c.equations);
    const std::string statement = std::string("--minmax=MINIMIZE /Method=") +
                                  c.method + " f " + c.independents;
    const CliResult limited =
        RunKyvCli({statement, file.string()}, work.path());
    EXPECT_EQ(limited.status, 1) << limited.err;
    EXPECT_NE(limited.out.find("Best point within the call limit (not an "
                               "optimum)"),
              std::string::npos)
        << limited.out;
    EXPECT_FALSE(std::isnan(PrintedValue(limited.out, "f"))) << limited.out;
    EXPECT_NE(limited.err.find("stopped at its limit of 400 function calls"),
              std::string::npos)
        << limited.err;
    EXPECT_NE(limited.err.find("stopped at the call limit"), std::string::npos)
        << limited.err;

    const CliResult raised =
        RunKyvCli({statement, c.raised, file.string()}, work.path());
    ASSERT_EQ(raised.status, 0) << raised.err;
    const bool quad = c.equations == &quadratic;
    EXPECT_NEAR(PrintedValue(raised.out, "f"), quad ? 7.0 : 0.0, 1e-5)
        << raised.out;
    if (quad) {
      for (int k = 1; k <= 5; ++k)
        EXPECT_NEAR(PrintedValue(raised.out, "x" + std::to_string(k)), k,
                    2e-3)
            << raised.out;
    } else {
      EXPECT_NEAR(PrintedValue(raised.out, "x"), 1.0, 2e-3) << raised.out;
      EXPECT_NEAR(PrintedValue(raised.out, "y"), 1.0, 4e-3) << raised.out;
    }
  }
}

TEST(CliMinMaxOption, StatementWithBlanksAroundTheMethodsEquals) {
  TempDir work;
  const std::filesystem::path file = work.path() / "booth.txt";
  // Booth's function + 2: least 2 at (1, 3).
  WriteBytes(file,
             "f = (x + 2*y - 7)^2 + (2*x + y - 5)^2 + 2\n"
             "$VARINFO x GUESS=-1.2 LOWER=-10 UPPER=10\n"
             "$VARINFO y GUESS=1 LOWER=-10 UPPER=10\n");
  const CliResult r = RunKyvCli(
      {"--minmax=MINIMIZE /METHOD = NELDER f x y", file.string()}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NEAR(PrintedValue(r.out, "x"), 1.0, 1e-3) << r.out;
  EXPECT_NEAR(PrintedValue(r.out, "y"), 3.0, 1e-3) << r.out;
  EXPECT_NE(r.err.find("Nelder-Mead method"), std::string::npos) << r.err;
  // The limit needs an optimisation to apply to.
  const CliResult alone =
      RunKyvCli({"--minmax-calls=400", file.string()}, work.path());
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--minmax-calls needs --minmax"), std::string::npos)
      << alone.err;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

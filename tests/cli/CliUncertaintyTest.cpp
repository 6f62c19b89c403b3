// CliUncertaintyTest.cpp - kyv-cli --uncertainty: the propagated values
// printed after the solution for the cases whose central differences are
// exact, and the refusal of a malformed item list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "CliRunner.h"
#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

// The value and uncertainty of the "name=V ± U" line of `out`; NaN when
// there is none.
std::pair<double, double> Printed(const std::string& out,
                                  const std::string& name) {
  for (const std::string& line : OutputLines(out)) {
    const std::size_t pm = line.find("\xc2\xb1");
    if (line.rfind(name + "=", 0) != 0 || pm == std::string::npos) continue;
    return {std::strtod(line.c_str() + name.size() + 1, nullptr),
            std::strtod(line.c_str() + pm + 2, nullptr)};
  }
  return {std::nan(""), std::nan("")};
}

TEST(CliUncertaintyOption, PrintsPropagatedUncertainties) {
  struct Case {
    const char* name;
    const char* equations;
    const char* items;
    double value;        // of y
    double uncertainty;  // of y
  };
  const Case cases[] = {
      {"square at 3 +- 0.2", "x = 3\ny = x^2\n", "UNCERTAINTY y, x=A0.2", 9.0,
       1.2},
      {"line 2.5x - 1", "x = 3\ny = 2.5*x - 1\n", "y, x=A0.2", 6.5, 0.5},
      {"product of two", "x = 4\nz = 5\ny = x*z\n", "y, x=A0.1, z=A0.2",
       20.0, 0.943398},
      {"relative 0.01 of 200", "x = 200\ny = x^3\n", "y, x=R0.01", 8e6,
       240002.0},
      {"uncertainty from a variable", "x = 3\nu = 0.3\ny = x^2\n", "y, x=Au",
       9.0, 1.8},
      // y = exp(-Ea/(R T)) at Ea = 50,000 +- 1,000, T = 300: the central
      // difference over Ea +- 500 gives y 2 sinh(500/(R T)), 0.7 % above the
      // derivative at the point, y 1000/(R T).
      {"arrhenius", "Ea = 50000\nR = 8.314\nT = 300\ny = 1e9*exp(-Ea/(R*T))\n",
       "y, Ea=A1000", 1e9 * std::exp(-50000.0 / (8.314 * 300)),
       1e9 * std::exp(-50000.0 / (8.314 * 300)) * 2 *
           std::sinh(500.0 / (8.314 * 300))},
  };
  TempDir work;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = work.path() / "model.txt";
    WriteBytes(file, c.equations);
    const CliResult r = RunKyvCli(
        {std::string("--uncertainty=") + c.items, file.string()}, work.path());
    EXPECT_EQ(r.status, 0) << r.err;
    const auto [value, uncertainty] = Printed(r.out, "y");
    // The printed values carry the display format's digits.
    EXPECT_NEAR(value, c.value, 1e-3 * c.value) << r.out;
    EXPECT_NEAR(uncertainty, c.uncertainty, 1e-3 * c.uncertainty) << r.out;
  }
}

// An equation that reads the partial derivative is solved with the
// propagation and sees its result (a plain solve refuses the function);
// --save-as saves after the propagation.
TEST(CliUncertaintyOption, DerivativeReaderSolvedAndSaved) {
  TempDir work;
  const std::filesystem::path file = work.path() / "model.txt";
  const std::filesystem::path saved = work.path() / "saved.KYV";
  WriteBytes(file, "x = 3\ny = x^2\nd = UNCERT.PARDIF(y, x)\n");
  const CliResult r =
      RunKyvCli({"--uncertainty=y, x=A0.2", "--save-as=" + saved.string(),
                 file.string()},
                work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::map<std::string, double> values = SolutionValues(r.out);
  ASSERT_EQ(values.count("d"), 1U) << r.out;
  EXPECT_NEAR(values.at("d"), 6.0, 6e-6) << r.out;
  const auto [value, uncertainty] = Printed(r.out, "y");
  EXPECT_NEAR(value, 9.0, 9e-6) << r.out;
  EXPECT_NEAR(uncertainty, 1.2, 1.2e-6) << r.out;
  EXPECT_TRUE(std::filesystem::exists(saved));
}

// A set-up file of the uncertainty dialog is read as the dialog reads it:
// kind letters in either case, a source variable, lines without a TAB and
// unknown names skipped.
TEST(CliUncertaintyOption, ReadsSetupFiles) {
  struct Case {
    const char* name;
    const char* setup;
    double uncertainty;  // of y = x^2 at x = 3: 6 U
  };
  const Case cases[] = {
      {"absolute", "y\tM\r\nx\tA\t0.2\r\n", 1.2},
      {"relative in lower case", "y\tm\r\nx\tr\t0.1\r\n", 1.8},
      {"given by a variable", "y\tM\r\nx\tA\tu\r\n", 0.6},
      {"lines skipped", "y M\r\nnosuch\tA\t1\r\ny\tM\nx\tA\t0.2\n", 1.2},
  };
  TempDir work;
  const std::filesystem::path model = work.path() / "model.txt";
  WriteBytes(model, "x = 3\nu = 0.1\ny = x^2\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path setup = work.path() / "setup.unc";
    WriteBytes(setup, c.setup);
    const CliResult r = RunKyvCli(
        {"--uncertainty=" + setup.string(), model.string()}, work.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NEAR(Printed(r.out, "y").second, c.uncertainty,
                1e-3 * c.uncertainty)
        << r.out;
  }
}

// The solution and the +- lines in the variables' display formats: y^2 = x
// at x = 4 +- 0.2 is y = -2 within UPPER=0, |U_y| = sqrt(4.1) - sqrt(3.9)
// = 0.050004.
TEST(CliUncertaintyOption, PrintsInTheDisplayFormats) {
  TempDir work;
  const std::filesystem::path file = work.path() / "model.txt";
  WriteBytes(file,
             "x = 4\ny^2 = x\n$VARINFO y GUESS=-1 UPPER=0 DISPLAY=F6\n"
             "$VARINFO x DISPLAY=E3\n");
  const CliResult r =
      RunKyvCli({"--uncertainty=y, x=A0.2", file.string()}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = OutputLines(r.out);
  for (const char* line : {"x=4.000E+00", "y=-2.000000",
                           "y=-2.000000 \xc2\xb1 0.050004"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
        << line << "\n" << r.out;
  }
}

// Refused items say what is wrong: a malformed or unknown one, a negative
// uncertainty (580), a variable the equations calculate given as measured
// (677) or a fixed one given as calculated (677), names without their
// commas.
TEST(CliUncertaintyOption, MalformedItemsAndUnknownNamesFail) {
  struct Bad {
    const char* items;
    const char* said;
  };
  const Bad bad[] = {
      {"y, x=0.2", "A (absolute) or R (relative)"},
      {"q, x=A0.2", "Error 652: Variable q does not exist."},
      {"y, x=Aq", "Error 676: Attempt to set x to Aq in the Uncertainty "
                  "Macro command failed."},
      {"y, x=A-0.5", "Error 580: The uncertainty must be greater than zero."},
      // b and c are solved together from a: neither is measured.
      {"y, b=A0.1", "Error 677: Variable b can not be specified as a "
                    "measured uncertainty variable."},
      {"UNCERTAINTY y b, x=A0.2", "commas separate the items"},
      // x is fixed by its own equation: the dialog offers it only as
      // measured, and the statement's check gives 677 for any item the
      // dialog's list lacks.
      {"y, x", "Error 677: Variable x can not be specified as a "
               "measured uncertainty variable."},
  };
  TempDir work;
  const std::filesystem::path file = work.path() / "model.txt";
  WriteBytes(file, "x = 3\ny = x^2\nb + c = x\nb - c = 1\n");
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.items);
    const CliResult r = RunKyvCli(
        {std::string("--uncertainty=") + b.items, file.string()}, work.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("\xc2\xb1"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find(b.said), std::string::npos) << r.err;
  }
}

// A document that does not compile or solve fails once: its error was
// printed twice (by the propagation and at the run's end), and after a
// compile error the items were still chosen, adding "Variable y does not
// exist" (652).
TEST(CliUncertaintyOption, DocumentErrorsArePrintedOnce) {
  struct Case {
    const char* name;
    const char* equations;
    const char* said;
  };
  const Case cases[] = {
      {"syntax error", "x = 3\ny = 2*x +\n", "Error 3: "},
      {"square root of a negative number", "x = 3\ny = sqrt(x-5)\n",
       "Error 8: "},
  };
  TempDir work;
  const std::filesystem::path file = work.path() / "model.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file, c.equations);
    const CliResult r = RunKyvCli(
        {"--uncertainty=UNCERTAINTY y, x=A0.1", file.string()}, work.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("\xc2\xb1"), std::string::npos) << r.out;
    const std::size_t first = r.err.find(c.said);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(c.said, first + 1), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Error 652"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Calculations Completed"), std::string::npos)
        << r.err;
  }
}

// A measured variable listed twice would count twice: y = x + 8 at
// x = 3 +- 0.3 came out +- 0.4243, sqrt(2) times 0.3. The list and a
// set-up file are refused, in any letter case of the second name.
TEST(CliUncertaintyOption, MeasuredVariableListedTwiceIsRefused) {
  struct Case {
    const char* name;
    const char* items;  // a list, or the lines of setup.unc
    bool file;
  };
  const Case cases[] = {
      {"list", "y, x=A0.3, x=A0.3", false},
      {"list, other case", "y, x=A0.3, X=R0.1", false},
      {"set-up file", "y\tM\r\nx\tA\t0.3\r\nx\tA\t0.3\r\n", true},
  };
  TempDir work;
  const std::filesystem::path model = work.path() / "model.txt";
  WriteBytes(model, "x = 3\ny = x + 8\n");
  const std::filesystem::path setup = work.path() / "setup.unc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.file) WriteBytes(setup, c.items);
    const std::string items = c.file ? setup.string() : c.items;
    const CliResult r =
        RunKyvCli({"--uncertainty=" + items, model.string()}, work.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("\xc2\xb1"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Error 1901: x is listed more than once as a "
                         "measured variable"),
              std::string::npos)
        << r.err;
  }
  // Listed once it is counted once.
  const CliResult once =
      RunKyvCli({"--uncertainty=y, x=A0.3", model.string()}, work.path());
  ASSERT_EQ(once.status, 0) << once.err;
  EXPECT_NEAR(Printed(once.out, "y").second, 0.3, 1e-3 * 0.3) << once.out;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

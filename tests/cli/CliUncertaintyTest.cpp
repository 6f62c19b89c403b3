// CliUncertaintyTest.cpp - kyv-cli --uncertainty: the propagated values
// printed after the solution for the cases whose central differences are
// exact, and the refusal of a malformed item list.
#include <gtest/gtest.h>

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

TEST(CliUncertaintyOption, MalformedItemsAndUnknownNamesFail) {
  const char* bad[] = {"y, x=0.2", "q, x=A0.2", "y, x=Aq"};
  TempDir work;
  const std::filesystem::path file = work.path() / "model.txt";
  WriteBytes(file, "x = 3\ny = x^2\n");
  for (const char* items : bad) {
    SCOPED_TRACE(items);
    const CliResult r = RunKyvCli(
        {std::string("--uncertainty=") + items, file.string()}, work.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.find("\xc2\xb1"), std::string::npos) << r.out;
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

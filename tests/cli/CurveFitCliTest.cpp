// CurveFitCliTest.cpp - kyv-cli solving equations that call CURVEFIT1D:
// NIST's certified quadratic fit and the errors a user meets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "CliDocumentFixture.h"
#include "NistStrd.h"

namespace kyv {
namespace KYV_TEST_UID {

// The printed text of `name` in the solution; empty when absent.
std::string Printed(const std::string& out, const std::string& name) {
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line))
    if (line.starts_with(name + "=")) {
      std::string v = line.substr(name.size() + 1);
      return v.substr(0, v.find(' '));
    }
  return {};
}

// `want` rounded to the significant digits `printed` shows.
double RoundedAsPrinted(const std::string& printed, long double want) {
  int digits = 0;
  for (const char c : printed) {
    if (c == 'E' || c == 'e') break;
    if (c >= '0' && c <= '9' && (digits > 0 || c != '0')) ++digits;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", digits > 0 ? digits - 1 : 0,
                static_cast<double>(want));
  return std::strtod(buf, nullptr);
}

// The X and Y columns of a NIST set as a lookup file: the text form with
// its rows counted (header lines naming X and Y) or CSV; row `empty`
// (1-based, 0 none) without its Y cell (its X cell in CSV, where an empty
// last field of the first line would be taken for a trailing separator),
// or left out when `drop`.
std::string LookupText(const test::NistSet& set, bool csv, std::size_t empty,
                       bool drop = false) {
  std::ostringstream t;
  t.precision(17);
  if (!csv) t << "-1 -2\nF6 X\nF6 Y\n";
  for (std::size_t i = 0; i < set.X.size(); ++i) {
    if (drop && i + 1 == empty) continue;
    const bool blank = i + 1 == empty;
    if (!(csv && blank)) t << static_cast<double>(set.X[i]);
    t << (csv ? "," : " ");
    if (!(!csv && blank)) t << static_cast<double>(set.Y[i]);
    t << '\n';
  }
  return t.str();
}

// The number of significant digits of the printed number `text`.
int SignificantDigits(const std::string& text) {
  int digits = 0;
  bool leading = true;
  for (const char c : text) {
    if (c == 'E' || c == 'e' || c == ' ') break;
    if (c < '0' || c > '9') continue;
    if (c == '0' && leading) continue;
    leading = false;
    ++digits;
  }
  return digits;
}

class CurveFitCli : public CliDocumentFixture {};

TEST_F(CurveFitCli, QuadraticFitPrintsNistCertifiedValues) {
  const test::NistSet set = test::ReadNistSet("Pontius");
  if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
  std::ostringstream text;
  text.precision(17);
  text << "N = " << set.X.size() << "\n";
  for (std::size_t i = 0; i < set.X.size(); ++i)
    text << "X[" << i + 1 << "] = " << static_cast<double>(set.X[i])
         << "\nY[" << i + 1 << "] = " << static_cast<double>(set.Y[i]) << "\n";
  text << "CALL CURVEFIT1D('Poly2', X[1..N], Y[1..N]: a[1..3], RMS, Bias, R2, "
          "se[1..3])\n";
  const CliResult r = Solve(text.str());
  ASSERT_EQ(r.status, kSolved) << r.err;
  struct Want {
    std::string Name;
    long double Value;
  };
  std::vector<Want> wants{{"RMS", set.ResidualSD},
                          {"R2", 100.0L * set.RSquared}};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string i = std::to_string(k + 1);
    wants.push_back({"a[" + i + "]", set.Params[k].Estimate});
    wants.push_back({"se[" + i + "]", set.Params[k].StdDev});
  }
  for (const Want& w : wants) {
    const std::string p = Printed(r.out, w.Name);
    ASSERT_FALSE(p.empty()) << w.Name << "\n" << r.out;
    EXPECT_DOUBLE_EQ(std::strtod(p.c_str(), nullptr), RoundedAsPrinted(p, w.Value))
        << w.Name << " printed " << p;
  }
}

TEST_F(CurveFitCli, ErrorsStopTheCalculation) {
  struct Case {
    const char* Call;
    const char* Message;
  };
  const Case cases[] = {
      {"CALL CURVEFIT1D('Cubic', X[1..3], Y[1..3]: a[1..2])",
       "Error 721: Cubic is not a recognized fit type."},
      {"CALL CURVEFIT1D('Linear', X[1..3], Y[1..3]: a[1..2], b[1..6])",
       "Error 722: The CurveFit1D Procedure expects 2 to 7 outputs."},
      {"CALL CURVEFIT1D('EXP', X[1..3], Y[1..3]: a[1..2])",
       "Error 5: This equation attempts to raise a negative number"},
      {"CALL CURVEFIT1D('Poly5', X[1..3], Y[1..3]: a[1..6])",
       "Error 418: You can not fit 6 coefficients to 3 data points."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Call);
    const CliResult r =
        Solve(std::string("X[1..3] = [1, 2, 3]\nY[1..3] = [0, 2, 4]\n") +
              c.Call + "\n");
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.Message), std::string::npos) << r.err;
    // Shown once, by the calculation.
    EXPECT_EQ(r.err.find("Error", r.err.find(c.Message) + 1), std::string::npos)
        << r.err;
  }
}

// The Misra1a data in a lookup file, fitted from NIST's start 1 as the
// usage text shows it, print NIST's certified coefficients and standard
// errors.
TEST_F(CurveFitCli, CurveFitOptionFitsALookupFile) {
  const test::NistSet set = test::ReadNistSet("Misra1a");
  if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
  std::ostringstream table;
  table.precision(17);
  table << "-1 -2\nF6 X\nF6 Y\n";
  for (std::size_t i = 0; i < set.X.size(); ++i)
    table << static_cast<double>(set.X[i]) << ' '
          << static_cast<double>(set.Y[i]) << '\n';
  WriteFile("misra.txt", table.str());
  const CliResult r =
      Solve("n = 14\n", {"--curvefit='misra.txt': Y=a0*(1-exp(-a1*X))",
                         "--guesses=a0=500,a1=1e-4"});
  ASSERT_EQ(r.status, kSolved) << r.err;
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string name = "a" + std::to_string(k) + "=";
    const std::size_t at = r.out.find(name);
    ASSERT_NE(at, std::string::npos) << r.out;
    double value = 0, error = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at + name.size(), "%lf \u00b1 %lf",
                          &value, &error),
              2)
        << r.out;
    const auto& cert = set.Params[k];
    EXPECT_NEAR(value, static_cast<double>(cert.Estimate),
                1e-4 * std::fabs(static_cast<double>(cert.Estimate)));
    EXPECT_NEAR(error, static_cast<double>(cert.StdDev),
                1e-4 * std::fabs(static_cast<double>(cert.StdDev)));
  }
  EXPECT_NE(r.out.find("iterations="), std::string::npos) << r.out;
}

// Misra1a at tolerance 1e-10 prints its coefficients and standard errors
// in 10 significant digits, NIST's certified values to 8 of them, from a
// CSV file whose columns are given as #n.
TEST_F(CurveFitCli, TightFitPrintsTenDigits) {
  const test::NistSet set = test::ReadNistSet("Misra1a");
  if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
  WriteFile("misra.csv", LookupText(set, /*csv=*/true, 0));
  const CliResult r = Solve(
      "n = 14\n", {"--curvefit='misra.csv': #2=a0*(1-exp(-a1*#1))",
                   "--guesses=a0=500,a1=1e-4", "--fit-tolerance=1e-10",
                   "--fit-iterations=1000"});
  ASSERT_EQ(r.status, kSolved) << r.err;
  for (std::size_t k = 0; k < 2; ++k) {
    const std::string name = "a" + std::to_string(k) + "=";
    const std::size_t at = r.out.find(name);
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string line = r.out.substr(at + name.size(),
                                          r.out.find('\n', at) - at - name.size());
    const std::size_t pm = line.find(" \u00b1 ");
    ASSERT_NE(pm, std::string::npos) << line;
    const std::string value = line.substr(0, pm);
    const std::string error = line.substr(pm + std::string(" \u00b1 ").size());
    EXPECT_EQ(SignificantDigits(value), 10) << line;
    EXPECT_EQ(SignificantDigits(error), 10) << line;
    const auto& cert = set.Params[k];
    EXPECT_TRUE(test::Agrees(std::strtold(value.c_str(), nullptr),
                             cert.Estimate, 8)) << line;
    EXPECT_TRUE(test::Agrees(std::strtold(error.c_str(), nullptr),
                             cert.StdDev, 8)) << line;
  }
}

// A row with an empty Y cell is left out wherever it is: the fit is that
// of the file without the row, in the text form and in CSV.
TEST_F(CurveFitCli, RowsWithAnEmptyCellAreLeftOut) {
  const test::NistSet set = test::ReadNistSet("Misra1a");
  if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
  const std::vector<std::string> args{"--guesses=a0=500,a1=1e-4"};
  for (const bool csv : {false, true}) {
    for (const std::size_t row : {std::size_t{1}, std::size_t{3},
                                  set.X.size()}) {
      SCOPED_TRACE((csv ? "csv row " : "text row ") + std::to_string(row));
      const std::string ext = csv ? ".csv" : ".txt";
      WriteFile("empty" + ext, LookupText(set, csv, row));
      WriteFile("dropped" + ext, LookupText(set, csv, row, /*drop=*/true));
      const std::string eq = csv ? "': #2=a0*(1-exp(-a1*#1))"
                                 : "': Y=a0*(1-exp(-a1*X))";
      const CliResult with_empty =
          Solve("n = 1\n", {"--curvefit='empty" + ext + eq, args[0]});
      const CliResult without =
          Solve("n = 1\n", {"--curvefit='dropped" + ext + eq, args[0]});
      ASSERT_EQ(with_empty.status, kSolved) << with_empty.err;
      ASSERT_EQ(without.status, kSolved) << without.err;
      EXPECT_EQ(with_empty.out, without.out);
    }
  }
}

// A fit that does not converge prints the coefficients it reached under
// its label, says why on standard error and exits with 1: at the
// iteration limit (415), after failed steps below a jump of the model
// (723), and when a trial step cannot be evaluated (MGH17 from NIST's
// start 1: exp of about 5e5, error 323).
TEST_F(CurveFitCli, FitThatDidNotConvergeExitsWithItsMessage) {
  const test::NistSet misra = test::ReadNistSet("Misra1a");
  const test::NistSet mgh17 = test::ReadNistSet("MGH17");
  if (!misra.Loaded || !mgh17.Loaded) GTEST_SKIP() << "NIST data not found";
  WriteFile("misra.txt", LookupText(misra, false, 0));
  WriteFile("mgh17.txt", LookupText(mgh17, false, 0));
  WriteFile("line.txt", "-1 -2\nF2 X\nF2 Y\n1 2\n2 4\n3 6\n");
  struct Case {
    const char* Fit;
    const char* Guesses;
    const char* Extra;
    const char* Message;
  };
  const Case cases[] = {
      {"'misra.txt': Y=a0*(1-exp(-a1*X))", "a0=500,a1=1e-4",
       "--fit-iterations=5", "Maximum number of iterations exceeded."},
      {"'line.txt': Y=a0*X+10*step(a0-1)", "a0=0.5", "--fit-tolerance=1e-4",
       "The curve fit did not converge"},
      {"'mgh17.txt': Y=a0+a1*exp(-X*a3)+a2*exp(-X*a4)",
       "a0=50,a1=150,a2=-100,a3=1,a4=2", "--fit-tolerance=1e-4",
       "Error 323:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fit);
    const CliResult r =
        Solve("n = 1\n", {std::string("--curvefit=") + c.Fit,
                          std::string("--guesses=") + c.Guesses, c.Extra});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.Message), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("\nnot converged: coefficients reached\na0="),
              std::string::npos)
        << r.out;
  }
}

// Points a model meets exactly (y = e^x to the 17 digits of a file, and a
// straight line) leave a sum of squares at the rounding level of the data
// or zero: the fit has converged at the closed form's coefficients.
TEST_F(CurveFitCli, ExactFitConverges) {
  WriteFile("exp.txt",
            "-1 -2\nF2 X\nF2 Y\n1 2.718281828459045\n2 7.38905609893065\n"
            "3 20.085536923187668\n");
  WriteFile("line.csv", "0.5,2\n1.5,4\n4,9\n");
  struct Case {
    const char* Fit;
    const char* Guesses;
    double A0, A1;  // the coefficients the points were made with
  };
  const Case cases[] = {
      {"'exp.txt': Y=a0*exp(a1*X)", "a0=2,a1=0.5", 1.0, 1.0},
      {"'line.csv': #2=a0+a1*#1", "a0=0,a1=1", 1.0, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fit);
    const CliResult r =
        Solve("n = 1\n", {std::string("--curvefit=") + c.Fit,
                          std::string("--guesses=") + c.Guesses});
    ASSERT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out.find("not converged"), std::string::npos) << r.out;
    EXPECT_NEAR(std::strtod(Printed(r.out, "a0").c_str(), nullptr), c.A0,
                1e-9);
    EXPECT_NEAR(std::strtod(Printed(r.out, "a1").c_str(), nullptr), c.A1,
                1e-9);
  }
}

TEST_F(CurveFitCli, CurveFitOptionProblems) {
  WriteFile("t.txt", "-1 -2\nF2 X\nF2 Y\n1 2\n2 4.1\n3 5.9\n");
  struct Case {
    const char* Fit;
    const char* Guesses;
    const char* Message;
  };
  const Case cases[] = {
      {"'nothere.txt': Y=a0*X", "a0=1", "no Lookup table or file nothere.txt"},
      {"'t.txt': Y=a0*Z", "a0=1", "does not name two columns of t.txt"},
      {"'t.txt': Y=a0*X+b", "a0=1", "Unrecognized variable: b"},
      {"'t.txt': Y=a0*X", "a3=1", "a3 is not a coefficient of the equation"},
      {"t.txt Y=a0*X", "a0=1", "expected 'TABLE': Y=f(X)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fit);
    const CliResult r =
        Solve("n = 3\n", {std::string("--curvefit=") + c.Fit,
                          std::string("--guesses=") + c.Guesses});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.Message), std::string::npos) << r.err;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

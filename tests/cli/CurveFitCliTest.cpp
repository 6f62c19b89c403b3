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

}  // namespace KYV_TEST_UID
}  // namespace kyv

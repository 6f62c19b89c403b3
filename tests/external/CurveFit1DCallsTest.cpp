// CurveFit1DCallsTest.cpp - documents calling CURVEFIT1D: one fit serves
// every output of a CALL statement, each statement keeps its own fit, and a
// statement whose data change is fitted again.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "compiler/SolveDocumentFixture.h"
#include "core/document/VariableTable.h"
#include "core/math/CurveFitKernel.h"
#include "core/model/Globals.h"
#include "external/ExternalLoaders.h"
#include "solver/ExternalCalls.h"

namespace kyv {
namespace KYV_TEST_UID {

int fits_made = 0;

// CURVEFIT1D's entry, counting the fits it makes.
void CountingFit(char* text, int /*text_length*/, int* /*mode*/,
                 int* n_inputs, const double* inputs, int* n_outputs,
                 double* outputs) {
  ++fits_made;
  FitCurveToPoints(
      text,
      std::span<const double>(inputs, static_cast<std::size_t>(*n_inputs)),
      std::span<double>(outputs, static_cast<std::size_t>(*n_outputs)));
}

class CurveFit1DCalls : public SolveDocumentTest {
 protected:
  void SetUp() override {
    SolveDocumentTest::SetUp();
    AddCurveFit1DEntry();
    ExternalProcedureRec& p = Entry();
    held_ = p.FortranEntry;
    p.FortranEntry = &CountingFit;
    fits_made = 0;
    ForgetExternalProcedureCalls();
  }
  void TearDown() override {
    Entry().FortranEntry = held_;
    SolveDocumentTest::TearDown();
  }

  static ExternalProcedureRec& Entry() {
    for (ExternalProcedureRec& p : G().External.Procedures)
      if (p.UCName == kCurveFit1DName) return p;
    static ExternalProcedureRec none;
    return none;
  }

  static Real Value(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    const std::int32_t n = GetVarNo(name);
    G().ErrorNo = 0;
    return n > 0 ? G().MainBlock->Variable[n - 1]->Value : -1e30L;
  }

 private:
  KyvArrayProcedure held_ = nullptr;
};

// The points (1, 3), (2, 5), (3, 7) lie on y = 1 + 2x; (1, 1), (2, 4),
// (3, 9) give the line y = -10/3 + 4x.
const char* const kLine =
    "X[1] = 1\nX[2] = 2\nX[3] = 3\n"
    "Y[1] = 3\nY[2] = 5\nY[3] = 7\n";
const char* const kSquares =
    "Z[1] = 1\nZ[2] = 4\nZ[3] = 9\n";

TEST_F(CurveFit1DCalls, OneFitServesEveryOutputOfAStatement) {
  struct Case {
    const char* name;
    std::string text;
    int fits;
    const char* var;
    Real value;
  };
  const Case cases[] = {
      {"all seven outputs",
       std::string(kLine) +
           "CALL CURVEFIT1D('Linear', X[1..3], Y[1..3]: a[1..2], RMS, Bias, "
           "R2, se[1..2])\n",
       1, "a[2]", 2.0L},
      {"two statements, a fit each",
       std::string(kLine) + kSquares +
           "CALL CURVEFIT1D('Linear', X[1..3], Y[1..3]: a[1..2], RMS, Bias, "
           "R2)\n"
           "CALL CURVEFIT1D('Linear', X[1..3], Z[1..3]: b[1..2], RMS_b, "
           "Bias_b, R2_b)\n"
           "d = a[2] + b[2]\n",
       2, "d", 6.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fits_made = 0;
    ForgetExternalProcedureCalls();
    Solve(c.text);
    ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
    EXPECT_NEAR(Value(c.var), c.value, 1e-9L);
    EXPECT_EQ(fits_made, c.fits);
  }
}

TEST_F(CurveFit1DCalls, StatementWhoseDataChangeIsFittedAgain) {
  // The slope of the points (i, s i) is s: the solver changes s, and with
  // it the inputs, until the fitted slope is 4. A fit kept past a change
  // of its inputs would leave s where it started.
  Solve(
      "X[1] = 1\nX[2] = 2\nX[3] = 3\n"
      "Y[1] = s\nY[2] = 2*s\nY[3] = 3*s\n"
      "CALL CURVEFIT1D('Linear', X[1..3], Y[1..3]: a[1..2])\n"
      "a[2] = 4\n");
  ASSERT_EQ(ReportedError(), 0) << G().LastErrorReport.Text;
  EXPECT_NEAR(Value("s"), 4.0L, 1e-6L);
  EXPECT_GT(fits_made, 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

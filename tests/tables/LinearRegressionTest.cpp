// LinearRegressionTest.cpp - the fit of table columns against NIST's
// certified linear regressions, the terms an equation form makes, the
// fit's refusals and messages, the statistics texts and the equation
// picture's term boxes.
#include "tables/LinearRegression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NistStrd.h"
#include "TableFixture.h"
#include "TempDir.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

// The minimum agreement with NIST's certified values.
constexpr double kCertifiedDigits = 7;
// Hand-worked values below are given to 6 significant digits.
constexpr Real kHandTolerance = 5e-6L;

// Every character 6 px wide at size 10 and 5 px at size 8.
class FixedEquationMetrics : public EquationMetrics {
 public:
  int TextWidth(std::string_view text, int point_size) const override {
    return static_cast<int>(text.size()) * (point_size == 10 ? 6 : 5);
  }
};

class RegressionTest : public TableTest {
 protected:
  // A Lookup table of the given columns (all of one length), current.
  static MultipleTableRec& Lookup(const std::vector<std::string>& titles,
                                  const std::vector<std::vector<Real>>& cols) {
    const auto rows = static_cast<std::int32_t>(cols.front().size());
    MultipleTableRec& t =
        *AddLookupTable(rows, static_cast<std::int32_t>(cols.size()));
    for (std::size_t c = 0; c < cols.size(); ++c) {
      t.Links[c]->Title = titles[c];
      for (std::size_t r = 0; r < cols[c].size(); ++r)
        t.Links[c]->Data[r] = cols[c][r];
    }
    return t;
  }

  // The dialog opened on `kind` with column `dep` on `indep` (0-based)
  // at `order`.
  static void Form(LinearRegression& fit, std::int32_t kind, std::int32_t dep,
                   const std::vector<std::int32_t>& indep, std::int32_t order,
                   bool cross = false) {
    EXPECT_TRUE(fit.FormActivate(kind));
    fit.PolyOrder = order;
    fit.doCrossTerms = cross;
    fit.SetVariables(dep, indep);
    fit.MakeEqn(/*use_coef=*/false);
  }

  // Fits column `dep` on `indep` over every row.
  static FitOutcome Fit(LinearRegression& fit, std::int32_t kind,
                        std::int32_t dep, std::vector<std::int32_t> indep,
                        std::int32_t order, bool cross = false,
                        std::vector<std::int32_t> excluded = {}) {
    Form(fit, kind, dep, indep, order, cross);
    for (std::int32_t t : excluded) fit.Exclude[static_cast<std::size_t>(t)] = true;
    return fit.OKBtnClick(fit.RowMin(), fit.RowMax());
  }

  // The hand set: x = 1..5, y = 2, 4, 5, 4, 5.
  static void HandSet() {
    Lookup({"x", "y\r[kg]"}, {{1, 2, 3, 4, 5}, {2, 4, 5, 4, 5}});
  }
};

// NIST StRD linear sets: the equation form each needs, and whether the
// constant is left out.
struct NistCase {
  const char* name;
  std::int32_t order;
  bool no_constant;
};

// Coefficients, standard errors, residual standard deviation and R^2
// agree with the certified values; Wampler1's exact fit gives zeros that
// are only bounded absolutely.
TEST_F(RegressionTest, AgreesWithNistCertifiedValues) {
  const NistCase cases[] = {
      {"Norris", 1, false},   {"Pontius", 2, false},  {"NoInt1", 1, true},
      {"Longley", 1, false},  {"Wampler1", 5, false}, {"Wampler2", 5, false},
      {"Wampler3", 5, false}, {"Wampler4", 5, false}, {"Wampler5", 5, false},
  };
  // Wampler1's y reaches 3.4e6; rounding of 80-bit sums leaves residuals
  // far below this [same units as y].
  constexpr Real kExactFitBound = 1e-6L;
  for (const NistCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const test::NistSet set = test::ReadNistSet(c.name);
    ASSERT_TRUE(set.Loaded);
    const std::size_t width = set.Rows.front().size();
    std::vector<std::vector<Real>> cols(width);
    std::vector<std::string> titles;
    for (std::size_t j = 0; j < width; ++j) {
      titles.push_back(j == 0 ? "y" : "x" + std::to_string(j));
      for (const auto& row : set.Rows) cols[j].push_back(row[j]);
    }
    Lookup(titles, cols);
    std::vector<std::int32_t> indep;
    for (std::size_t j = 1; j < width; ++j)
      indep.push_back(static_cast<std::int32_t>(j));
    LinearRegression fit;
    const std::vector<std::int32_t> excluded =
        c.no_constant ? std::vector<std::int32_t>{0} : std::vector<std::int32_t>{};
    ASSERT_EQ(Fit(fit, kLookupKind, 0, indep, c.order, false, excluded),
              FitOutcome::Fitted)
        << ErrorNumber();
    const std::size_t first = c.no_constant ? 1 : 0;
    ASSERT_EQ(static_cast<std::size_t>(fit.NCoef) + 1 - first, set.Params.size());
    const bool exact = set.ResidualSD == 0;
    for (std::size_t k = 0; k < set.Params.size(); ++k) {
      SCOPED_TRACE("coefficient " + std::to_string(k));
      EXPECT_TRUE(test::Agrees(fit.A[k + first], set.Params[k].Estimate,
                               kCertifiedDigits));
      if (exact)
        EXPECT_LT(fit.StdError[k + first], kExactFitBound);
      else
        EXPECT_TRUE(test::Agrees(fit.StdError[k + first],
                                 set.Params[k].StdDev, kCertifiedDigits));
    }
    if (exact) {
      EXPECT_LT(fit.RMS, kExactFitBound);
    } else {
      EXPECT_TRUE(test::Agrees(fit.RMS, set.ResidualSD, kCertifiedDigits));
    }
    EXPECT_TRUE(test::Agrees(fit.R2 / 100, set.RSquared, kCertifiedDigits));
  }
}

// Norris's file read as a user would: a Lookup table through a format file
// that skips NIST's header, then fitted on that table.
TEST_F(RegressionTest, FitsNistFileOpenedAsLookupTable) {
  TempDir dir;
  G().WorkingFolder = dir.path();
  const test::NistSet set = test::ReadNistSet("Norris");
  ASSERT_TRUE(set.Loaded);
  const auto source = test::NistDir() / "Norris.dat";
  std::ifstream in(source);
  std::string line;
  int header = 0;
  while (std::getline(in, line) && line.find("Data:") == std::string::npos)
    ++header;
  std::filesystem::copy_file(source, dir.path() / "norris.txt");
  std::ofstream(dir.path() / "norris.fmt")
      << "SKIP " << header + 1 << "\nSEPARATOR SPACE\n";
  ASSERT_EQ(OpenLookupFile("norris.txt", "norris.fmt", false), 0);
  ASSERT_EQ(G().TableNR[kLookupKind],
            static_cast<std::int32_t>(set.Rows.size()));
  LinearRegression fit;
  ASSERT_EQ(Fit(fit, kLookupKind, 0, {1}, 1), FitOutcome::Fitted);
  EXPECT_TRUE(test::Agrees(fit.A[0], set.Params[0].Estimate, kCertifiedDigits));
  EXPECT_TRUE(test::Agrees(fit.A[1], set.Params[1].Estimate, kCertifiedDigits));
  EXPECT_TRUE(test::Agrees(fit.StdError[1], set.Params[1].StdDev,
                           kCertifiedDigits));
}

// The terms an equation form makes, and when cross terms are refused.
TEST_F(RegressionTest, EquationFormTerms) {
  struct TermCase {
    const char* name;
    std::int32_t vars;
    std::int32_t order;
    bool cross;
    const char* text;  // nullptr: not checked
    std::int32_t ncoef;
    bool cross_kept;
  } cases[] = {
      {"order 2 with cross terms", 2, 2, true,
       "y=a0+a1*x+a2*x^2+a3*z+a4*z^2+a5*x*z", 5, true},
      {"order 1 adds no cross term", 2, 1, true, "y=a0+a1*x+a2*z", 2, true},
      {"order 0 is the constant", 2, 0, false, "y=a0", 0, false},
      {"a tenth variable is ignored", 10, 1, false, nullptr, 9, false},
      {"order 3 with 6 variables drops cross terms", 6, 3, true, nullptr, 18,
       false},
      {"order 2 with 6 variables keeps them", 6, 2, true, nullptr, 27, true},
  };
  std::vector<std::string> titles{"y", "x", "z"};
  for (int i = 3; i <= 10; ++i) titles.push_back("v" + std::to_string(i));
  Lookup(titles, std::vector<std::vector<Real>>(titles.size(), {1, 2, 3}));
  for (const TermCase& c : cases) {
    SCOPED_TRACE(c.name);
    LinearRegression fit;
    ASSERT_TRUE(fit.FormActivate(kLookupKind));
    std::vector<std::int32_t> indep;
    for (int v = 1; v <= c.vars; ++v) indep.push_back(v);
    fit.PolyOrder = c.order;
    fit.doCrossTerms = c.cross;
    fit.SetVariables(0, indep);
    fit.MakeEqn(false);
    if (c.text != nullptr) { EXPECT_EQ(fit.Buffer, c.text); }
    EXPECT_EQ(fit.NCoef, c.ncoef);
    EXPECT_EQ(fit.doCrossTerms, c.cross_kept);
    EXPECT_EQ(fit.NIndVar, std::min(c.vars, kMaxIndependentVars));
  }
  EXPECT_FALSE(LinearRegression::CrossTermsAllowed(3, 6));
  EXPECT_TRUE(LinearRegression::CrossTermsAllowed(2, 9));
  EXPECT_TRUE(LinearRegression::CrossTermsAllowed(6, 5));
}

// 5 variables at order 6 with cross terms pass 100 terms: message 419.
TEST_F(RegressionTest, TooManyTermsRefused) {
  std::vector<std::vector<Real>> cols(6, std::vector<Real>(200, 1.0L));
  Lookup({"y", "a", "b", "c", "d", "e"}, cols);
  LinearRegression fit;
  EXPECT_EQ(Fit(fit, kLookupKind, 0, {1, 2, 3, 4, 5}, 6, true),
            FitOutcome::TooManyTerms);
  EXPECT_EQ(fit.NCoef, kMaxRegressionTerm);
  EXPECT_EQ(ErrorNumber(), kErrTooManyFitCoefficients);
  EXPECT_EQ(G().MessageArgs[0], "100");
}

// The hand-worked line through x = 1..5, y = 2, 4, 5, 4, 5:
// a1 = Sxy/Sxx = 6/10, a0 = 4 - 3 a1; SSres = 2.4 so s = sqrt(2.4/3);
// se(a1) = s/sqrt(10), se(a0) = s sqrt(1/5 + 9/10); R^2 = 1 - 2.4/6.
TEST_F(RegressionTest, HandWorkedLineAndItsTexts) {
  HandSet();
  LinearRegression fit;
  ASSERT_EQ(Fit(fit, kLookupKind, 1, {0}, 1), FitOutcome::Fitted);
  EXPECT_NEAR(fit.A[0], 2.2L, kHandTolerance);
  EXPECT_NEAR(fit.A[1], 0.6L, kHandTolerance);
  EXPECT_NEAR(fit.StdError[0], 0.938083L, kHandTolerance);
  EXPECT_NEAR(fit.StdError[1], 0.282843L, kHandTolerance);
  EXPECT_NEAR(fit.RMS, 0.894427L, kHandTolerance);
  EXPECT_NEAR(fit.Bias, 0.0L, kHandTolerance);
  EXPECT_NEAR(fit.R2, 60.0L, kHandTolerance);
  EXPECT_EQ(fit.NoPtsText(), "No. points = 5");
  EXPECT_EQ(fit.RmsText(), "rms = 8.9443E-01");
  EXPECT_EQ(fit.R2Text(), "R^2 = 60.00%");
  const auto grid = fit.StatsGrid();
  ASSERT_EQ(grid.size(), 3u);
  EXPECT_EQ(grid[0][1], "         Value");
  EXPECT_EQ(grid[0][2], "     Std. Error");
  EXPECT_EQ(grid[2][0], "    a1");
  EXPECT_EQ(grid[1][1], "  2.200000E+00");
  EXPECT_EQ(grid[2][2], "  2.828427E-01");
  EXPECT_EQ(fit.DependentName(), "y");
  EXPECT_EQ(fit.DependentUnitsText(), "[kg\\]");
  EXPECT_TRUE(fit.didFit);
  EXPECT_EQ(fit.ExcludeCaption(), "Plot");
}

// After a fit, Copy puts the fitted text on the clipboard exactly.
TEST_F(RegressionTest, CopyPutsFittedTextOnClipboard) {
  Lookup({"x", "y"}, {{0, 2, 4, 8}, {1, 1.5, 2, 3}});
  LinearRegression fit;
  ASSERT_EQ(Fit(fit, kLookupKind, 1, {0}, 1), FitOutcome::Fitted);
  EXPECT_EQ(fit.Buffer, "y=1.00000000E+00+2.50000000E-01*x");
  services().clipboard = "before";
  EXPECT_EQ(fit.OKBtnClick(fit.RowMin(), fit.RowMax()), FitOutcome::Copied);
  EXPECT_EQ(services().clipboard, "y=1.00000000E+00+2.50000000E-01*x");
}

// Special forms: the constant alone gives the mean; without the constant
// the line goes through the origin (y = 2x exactly, so a1 = 2); exactly as
// many rows as unknowns fits, and its errors cannot be estimated.
TEST_F(RegressionTest, ConstantOnlyThroughOriginAndExactCount) {
  Lookup({"x", "y"}, {{1, 2, 3, 4}, {2, 4, 6, 8}});
  {
    LinearRegression fit;
    ASSERT_EQ(Fit(fit, kLookupKind, 1, {0}, 0), FitOutcome::Fitted);
    EXPECT_EQ(fit.NCoef, 0);
    EXPECT_NEAR(fit.A[0], 5.0L, kHandTolerance);
    EXPECT_NEAR(fit.Bias, 0.0L, kHandTolerance);
  }
  {
    LinearRegression fit;
    ASSERT_EQ(Fit(fit, kLookupKind, 1, {0}, 1, false, {0}), FitOutcome::Fitted);
    EXPECT_EQ(fit.A[0], 0.0L);
    EXPECT_NEAR(fit.A[1], 2.0L, kHandTolerance);
    EXPECT_EQ(fit.Buffer.rfind("y=0.00000000E+00+2.", 0), 0u) << fit.Buffer;
    EXPECT_EQ(fit.StatsGrid()[1][2], "  *****");
    EXPECT_EQ(fit.StatsGrid()[1][1], "  0.000000E+00");
  }
  {
    LinearRegression fit;
    ASSERT_EQ(Fit(fit, kLookupKind, 1, {0}, 2), FitOutcome::Fitted);
    fit.didFit = false;
    ASSERT_TRUE(fit.DoFit());  // 4 rows ...
    fit.FirstPt = 2;           // ... and 3 rows for 3 unknowns
    ASSERT_TRUE(fit.DoFit());
    EXPECT_NEAR(fit.A[1], 2.0L, kHandTolerance);
    EXPECT_EQ(fit.RMS, kNoValue);
    EXPECT_EQ(fit.StdError[1], kNoValue);
    EXPECT_EQ(fit.RmsText(), "rms = *****");
  }
}

// All dependent values equal: R^2 is 100 for a perfect fit, never 0/0.
TEST_F(RegressionTest, ConstantDependentGivesFullR2) {
  Lookup({"x", "y"}, {{1, 2, 3, 4}, {7, 7, 7, 7}});
  LinearRegression fit;
  ASSERT_EQ(Fit(fit, kLookupKind, 1, {0}, 1), FitOutcome::Fitted);
  EXPECT_EQ(fit.R2Text(), "R^2 = 100.00%");
}

// Fits that fail leave a numbered message and the not-fitted state.
TEST_F(RegressionTest, FailedFitsSetTheirMessages) {
  struct FailCase {
    const char* name;
    std::vector<std::vector<Real>> cols;
    bool string_column;
    std::int32_t order;
    std::int32_t error;
    const char* arg1;
    const char* arg2;
  } cases[] = {
      {"fewer rows than unknowns", {{1, 2, 3, 4}, {1, 3, 2, 5}, {2, 1, 4, 4}},
       false, 2, kErrTooFewFitPoints, "5", "4"},
      {"empty cell", {{1, 2, 3, 4}, {1, 3, kNoValue, 5}, {2, 1, 4, 3}}, false,
       1, kErrMissingRowData, "3, column 2", ""},
      {"equal columns", {{1, 2, 3, 5}, {1, 2, 3, 5}, {2, 1, 4, 3}}, false, 1,
       kErrSingularity, "", ""},
      {"string column", {{1, 2, 3, 4}, {1, 3, 2, 5}, {2, 1, 4, 3}}, true, 1,
       kErrTableFormatMismatch, "", ""},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& t = Lookup({"a", "b", "y"}, c.cols);
    t.Links[1]->isStrVar = c.string_column;
    LinearRegression fit;
    EXPECT_EQ(Fit(fit, kLookupKind, 2, {0, 1}, c.order), FitOutcome::Failed);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
    EXPECT_FALSE(fit.didFit);
    EXPECT_EQ(fit.ExcludeCaption(), "Exclude");
  }
}

// The row boxes: at least three rows inside the table; the Arrays table
// counts rows by array index.
TEST_F(RegressionTest, RowRangeChecks) {
  HandSet();
  LinearRegression fit;
  Form(fit, kLookupKind, 1, {0}, 1);
  EXPECT_EQ(fit.OKBtnClick(1, 2), FitOutcome::BadFirstRow);
  EXPECT_EQ(fit.OKBtnClick(4, 5), FitOutcome::BadFirstRow);
  EXPECT_EQ(fit.OKBtnClick(0, 5), FitOutcome::BadFirstRow);
  EXPECT_EQ(fit.OKBtnClick(1, 6), FitOutcome::BadLastRow);
  EXPECT_EQ(fit.OKBtnClick(2, 4), FitOutcome::Fitted);
  EXPECT_EQ(fit.NoPtsText(), "No. points = 3");
}

TEST_F(RegressionTest, ArraysTableFromIndexZero) {
  TableFormRec* form = MakeWindow(kArraysKind, "Main");
  MultipleTableRec& t = AddTable(kArraysKind, "Main", 4, {"x", "y"});
  t.MinArrayNumber = 0;
  const Real xs[] = {0, 1, 2, 3}, ys[] = {10, 13, 16, 19};  // y = 10 + 3x
  for (int r = 0; r < 4; ++r) {
    t.Links[0]->Data[r] = xs[r];
    t.Links[1]->Data[r] = ys[r];
  }
  G().TableNR[kArraysKind] = 4;
  G().TableNC[kArraysKind] = 2;
  form->ArraysFirstIndex = 0;
  LinearRegression fit;
  ASSERT_TRUE(fit.FormActivate(kArraysKind));
  EXPECT_EQ(fit.RowMin(), 0);
  EXPECT_EQ(fit.RowMax(), 3);
  Form(fit, kArraysKind, 1, {0}, 1);
  ASSERT_EQ(fit.OKBtnClick(0, 3), FitOutcome::Fitted);
  EXPECT_NEAR(fit.A[0], 10.0L, kHandTolerance);
  EXPECT_NEAR(fit.A[1], 3.0L, kHandTolerance);
  EXPECT_NEAR(fit.Value(0, 0), 10.0L, 0.0L);
}

// The picture: a press inside a term's box frames it, a second press
// unframes it, a press beside every term unframes; Exclude and Include
// toggle the term; a fit leaves no box to hit.
TEST_F(RegressionTest, PictureSelectsAndExcludesTerms) {
  HandSet();
  LinearRegression fit;
  Form(fit, kLookupKind, 1, {0}, 2);
  FixedEquationMetrics metrics;
  fit.DrawEqn(metrics, 400);
  const TRect box = fit.TermRect[1];
  ASSERT_LT(box.Left, box.Right);
  EXPECT_GT(box.Left, fit.TermRect[0].Right - 1);
  const int x = (box.Left + box.Right) / 2, y = (box.Top + box.Bottom) / 2;
  fit.ImageMouseDown(x, y);
  EXPECT_EQ(fit.SelectedTerm, 1);
  EXPECT_EQ(fit.ExcludeCaption(), "Exclude");
  EXPECT_TRUE(fit.ExcludeEnabled());
  fit.ImageMouseDown(x, y);
  EXPECT_EQ(fit.SelectedTerm, -1);
  EXPECT_FALSE(fit.ExcludeEnabled());
  fit.ImageMouseDown(x, y);
  fit.ImageMouseDown(1000, 1000);
  EXPECT_EQ(fit.SelectedTerm, -1);

  fit.ImageMouseDown(x, y);
  fit.ExcludeBtnClick();
  EXPECT_TRUE(fit.Exclude[1]);
  EXPECT_EQ(fit.SelectedTerm, -1);
  fit.ImageMouseDown(x, y);
  EXPECT_EQ(fit.ExcludeCaption(), "Include");
  fit.ExcludeBtnClick();
  EXPECT_FALSE(fit.Exclude[1]);

  fit.ImageMouseDown(x, y);
  ASSERT_EQ(fit.OKBtnClick(1, 5), FitOutcome::Fitted);
  EXPECT_EQ(fit.SelectedTerm, -1);
  fit.DrawEqn(metrics, 400);
  fit.ImageMouseDown(x, y);
  EXPECT_EQ(fit.SelectedTerm, -1);
  EXPECT_EQ(fit.TermRect[1], (TRect{-1, -1, -1, -1}));
}

// A narrow picture wraps terms onto new lines starting at x = 25.
TEST_F(RegressionTest, PictureWrapsLongEquations) {
  HandSet();
  LinearRegression fit;
  Form(fit, kLookupKind, 1, {0}, 6);
  FixedEquationMetrics metrics;
  const auto pieces = fit.DrawEqn(metrics, 120);
  EXPECT_GT(fit.TermRect[6].Top, fit.TermRect[0].Top);
  EXPECT_GE(fit.PictureHeight(), fit.TermRect[6].Bottom);
  bool wrapped = false;
  for (const auto& p : pieces) wrapped = wrapped || p.X == 25;
  EXPECT_TRUE(wrapped);
}

// The tables offered: every kind with a window, the active one first
// chosen; Parametric columns are named by their variables and fitted over
// the Solve Table run range; another kind brings its own columns.
TEST_F(RegressionTest, TablesAndColumnsOffered) {
  parametric_->FirstTableRun = 2;
  parametric_->LastTableRun = 3;
  Lookup({"a", "b\r[s]"}, {{1, 2, 3}, {4, 5, 6}});
  ASSERT_NE(AddLookupTable(3, 2), nullptr);
  LinearRegression fit;
  ASSERT_TRUE(fit.FormActivate(/*active_kind=*/0));
  EXPECT_EQ(fit.TN, kParametricKind);
  EXPECT_EQ(fit.TableCaptions(),
            (std::vector<std::string>{"Parametric Table", "Lookup Table"}));
  EXPECT_EQ(fit.Names(), (std::vector<std::string>{"T", "P", "Name$"}));
  EXPECT_EQ(fit.FirstPt, 2);
  EXPECT_EQ(fit.LastPt, 3);
  fit.SetVariables(1, {0});
  EXPECT_EQ(fit.DependentUnitsText(), "[kPa\\]");

  fit.WhichTableBoxChange(kLookupKind);
  ASSERT_EQ(fit.TabCaptions().size(), 2u);
  EXPECT_EQ(fit.TabCaptions()[1], "Lookup 2");
  fit.TableIDBoxChange(0);
  EXPECT_EQ(fit.Names(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(fit.RowMax(), 3);
  EXPECT_EQ(fit.DepVar, -1);
  EXPECT_FALSE(fit.CanFit());
}

// A block of the statistics grid: rows joined by CR LF, cells by tabs,
// leading blanks kept, no line end after the last row.
TEST_F(RegressionTest, StatsGridBlockText) {
  const std::vector<std::array<std::string, 3>> grid{
      {"", "         Value", "     Std. Error"},
      {"    a0", "  1.0E+00", "  2.0E+00"},
      {"    a1", "  3.0E+00", "  *****"},
      {"    a2", "  5.0E+00", "  6.0E+00"}};
  EXPECT_EQ(StatsGridBlock(grid, 1, 2, 2, 3),
            "  3.0E+00\t  *****\r\n  5.0E+00\t  6.0E+00");
  EXPECT_EQ(StatsGridBlock(grid, 0, 1, 0, 1), "    a0");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

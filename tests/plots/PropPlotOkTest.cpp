// PropPlotOkTest.cpp - the plot the Property Plot dialog's OK builds: the
// lines asked of each substance's object and their records, the domes
// against IAPWS data, axis scales, titles, labels, caption and the
// recorded statement.
#include "plots/propplot/PropPlotOk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CsvRows.h"
#include "FixedWidthFontMetrics.h"
#include "FixedWidthPlotTextMetrics.h"
#include "PlotDrawing.h"
#include "core/document/Disposal.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/style/DrawingGeometry.h"
#include "plots/model/PlotList.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/propplot/PropPlotLabels.h"
#include "plots/propplot/PropPlotUnits.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

// The literals are joined by the preprocessor's string concatenation, so KYV_TEST_DATA_DIR has to
// expand to a plain string literal. The path climbs two levels from the test data and down into
// the property data, where the tables for water and moist air are read.
const std::string kPropertyData = KYV_TEST_DATA_DIR "/../../properties/data";

// ShortLinesFluid is registered under this number. It has to be the one that the list entry "R12"
// leads to, or the test would run on another object.
constexpr std::int32_t kR12 = 16;
constexpr std::int32_t kSomeError = 1;

// A refrigerant whose answers are short or fail where the dialog must
// leave a line out: P-v isotherm 1 has 4 points, constant-s row 2 fails;
// P-h isotherm 1 fails, isotherm 2 has 3 points, constant-s row 1 has 2.
class ShortLinesFluid : public PropertyObject {
 public:
  // Code says what is asked for. For the codes that propose values NCode goes out as their number,
  // and for the line codes it comes in as the 1-based index of the value wanted.
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t& N, XYArrayPtr& X, XYArrayPtr& Y) override {
    switch (Code) {
      // All four codes give the same two values, 10 and 20, so a kept line can be recognised by
      // its constant: 20 is the second value of its group, 10 the first.
      case 30:
      case 40:
      case 35:
      case 45:
        NCode = 2;
        Info[1] = 10.0L;
        Info[2] = 20.0L;
        return;
      case 33:
        return Line(NCode == 1 ? 4 : 20, N, X, Y);
      case 36:
        // The error is set but ten good points are still returned, so this line can be left out
        // because of the error alone, not because it is short.
        if (NCode == 2) SetError(kSomeError);
        return Line(10, N, X, Y);
      case 43:
        if (NCode == 1) {
          // Unlike case 36 this returns before Line, so N, X and Y stay as the caller handed them
          // in. A caller must look at the error before it reads the points.
          SetError(kSomeError);
          return;
        }
        return Line(3, N, X, Y);
      case 46:
        return Line(NCode == 1 ? 2 : 10, N, X, Y);
      case 31:
      case 32:
      case 41:
      case 42:
        return Line(20, N, X, Y);
      default:
        return;
    }
  }

 private:
  // Replaces whatever X and Y held with new arrays of n points (i, 10i): n = 3 gives (1, 10), (2,
  // 20), (3, 30). Counting from 1 keeps both coordinates above zero, which the logarithmic axes of
  // the P-v and P-h charts need.
  static void Line(std::int32_t n, std::int32_t& N, XYArrayPtr& X,
                   XYArrayPtr& Y) {
    X = std::make_unique<XYArray>();
    Y = std::make_unique<XYArray>();
    for (std::int32_t i = 1; i <= n; ++i) {
      X->push_back(static_cast<Real>(i));
      Y->push_back(static_cast<Real>(10 * i));
    }
    N = n;
  }
};

std::unique_ptr<PropertyObjectRec> MakeShortLines() {
  return std::make_unique<ShortLinesFluid>();
}

constexpr std::int32_t kAirH2O = 2;

// Moist air whose relative-humidity lines of 0.4 and 0.6 begin at and
// above the chart's high temperature of 50.
class LateHumidityAir : public PropertyObject {
 public:
  // Code 50 answers with the chart's proposals, 51 with the saturation line and 52 with a line of
  // constant humidity. Info is therefore an output for the first and an input for the last.
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t& N, XYArrayPtr& X, XYArrayPtr& Y) override {
    switch (Code) {
      case 50:
        NCode = 1;
        Info[1] = 20.0L;
        Info[8] = 0.0L;
        Info[9] = 50.0L;
        Info[10] = 101.3L;
        return;
      case 51:
        return Line(0.0L, N, X, Y);
      case 52: {
        const Real h = Info[1];
        // The comparison is exact, so it relies on the caller passing the long double values 0.4L
        // and 0.6L. The lines then begin at 60 and at 50; any other humidity begins at 0 and runs
        // up to 50.
        const Real first = h == 0.4L ? 60.0L : h == 0.6L ? 50.0L : 0.0L;
        return Line(first, N, X, Y);
      }
      default:
        return;
    }
  }

 private:
  // Makes 11 points 5 apart, so first = 0 covers 0 to 50 and first = 50 covers 50 to 100. N is
  // written as a constant and has to follow the loop bound if that changes.
  static void Line(Real first, std::int32_t& N, XYArrayPtr& X, XYArrayPtr& Y) {
    X = std::make_unique<XYArray>();
    Y = std::make_unique<XYArray>();
    for (std::int32_t i = 0; i <= 10; ++i) {
      X->push_back(first + 5 * i);
      Y->push_back(0.001L * (i + 1));
    }
    N = 11;
  }
};

std::unique_ptr<PropertyObjectRec> MakeLateHumidityAir() {
  return std::make_unique<LateHumidityAir>();
}

// Drives the dialog model without a window and then looks at the plot list the OK leaves behind.
// The helpers read the shared PlotFormState(), so a test sees the plots made by its earlier steps.
class PropPlotOkTest : public PropertyTest {
 protected:
  // The units are set after the base class has done its own set-up, so that they are the ones in
  // force. Tests that want kelvin switch afterwards, before they open the dialog.
  void SetUp() override {
    PropertyTest::SetUp();
    UseCelsiusKJ();
  }
  void TearDown() override {
    // One test installs a callback that holds a reference to its local vector. It has to be
    // removed before another test runs, or a later OK would write into a vector that is gone.
    WindowLinks().MacroMemoAdd = nullptr;
    PropertyTest::TearDown();
  }

  static void UseCelsiusKJ() {
    UseKelvinKJ();
    G().UnitInfo.TUnits = CF;
  }

  // ADD_FAILURE marks the test as failed but does not stop it, so an unlisted name yields -1 and
  // the test runs on.
  static std::int32_t IndexOf(const PropertyPlotModel& d,
                              std::string_view name) {
    for (std::size_t i = 0; i < d.Substances.size(); ++i)
      if (d.Substances[i].Text == name) return static_cast<std::int32_t>(i);
    ADD_FAILURE() << name << " is not listed";
    return -1;
  }

  // A dialog on `name` and `chart` whose OK builds the plot headless.
  std::unique_ptr<PropertyPlotModel> Open(
      std::string_view name, PropertyPlotType chart = PropertyPlotType::TS) {
    auto d = std::make_unique<PropertyPlotModel>();
    // The action captures the fixture and lends its metrics to the builder, so the model returned
    // here must not be used after the fixture is gone.
    d->PlotAction = [this](PropertyPlotModel& m) {
      return BuildPropertyPlot(m, PropPlotOkContext{screen_, text_});
    };
    d->FormActivate();
    d->SelectSubstance(IndexOf(*d, name));
    // No click is made for the psychrometric chart: selecting AirH2O already brings the dialog to
    // that type, which the tests assert on PropPlotType.
    if (chart != PropertyPlotType::Psy) d->ChartClick(chart);
    return d;
  }

  static std::size_t PlotCount() { return PlotFormState().PlotList.size(); }
  static MultiplePlotRec& Last() {
    EXPECT_FALSE(PlotFormState().PlotList.empty());
    // A function that returns a value cannot use ASSERT, so after the failed expectation an empty
    // plot is appended. That gives the reference something to bind to and lets the test end
    // normally.
    if (PlotFormState().PlotList.empty()) (void)AppendNewPlot(PlotFormState());
    return *PlotFormState().PlotList.back();
  }
  // TableNo holds the request code with a minus sign. Turned round, the list can be compared with
  // the case labels of the fake objects: an isotherm asked for with code 33 reads as 33 here.
  static std::vector<std::int32_t> Codes(const MultiplePlotRec& p) {
    std::vector<std::int32_t> c;
    for (const auto& l : p.PlotInfoList) c.push_back(-l->TableNo);
    return c;
  }
  // Compares the whole text, blanks included, and returns the first match. The pointer belongs to
  // the plot and is null when nothing matches, so callers assert on it before use.
  static const PlotTextRec* Text(const MultiplePlotRec& p,
                                 std::string_view s) {
    for (const auto& t : p.PlotTextList)
      if (t->theText == s) return t.get();
    return nullptr;
  }
  static const PlotTextRec* AxisTitle(const MultiplePlotRec& p,
                                      std::int32_t which) {
    for (const auto& t : p.PlotTextList)
      if (t->IsAxisTitle == which) return t.get();
    return nullptr;
  }

  // Characters 7 px wide and 16 px high make label positions computable by hand: a text of five
  // characters is 35 px wide.
  FixedWidthFontMetrics screen_{7, 16};
  FixedWidthPlotTextMetrics text_;
};

// Every point lies within the scaled limits of its axes.
void ExpectInsideAxes(const MultiplePlotRec& p) {
  // The end iterators of an empty line would be dereferenced below, so this helper needs plots
  // whose lines all have at least one point.
  for (const auto& l : p.PlotInfoList) {
    for (std::size_t a = 1; a <= 2; ++a) {
      const auto [lo, hi] =
          std::minmax_element(l->XYData[a].begin(), l->XYData[a].end());
      const Real lo_v = *lo;
      const Real hi_v = *hi;
      EXPECT_GE(lo_v, l->MinV[a]) << "line " << l->TableNo << " axis " << a;
      EXPECT_LE(hi_v, l->MaxV[a]) << "line " << l->TableNo << " axis " << a;
    }
  }
}

TEST_F(PropPlotOkTest, WaterTsMakesTheProposedLinesInANewTab) {
  // A plot already there keeps its settings.
  ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
  // The older plot is made the shown one and its settings are copied, so that the checks after OK
  // can tell whether the new plot wrote into it.
  PlotFormState().TabIndex = 0;
  PlotTabControlChange(PlotFormState());
  const PlotWInfoRec before = PlotFormState().PlotList[0]->PlotWInfo;

  auto d = Open("Water");
  ASSERT_EQ(d->PropPlotType, PropertyPlotType::TS);
  // On a refusal the message shows the tag of the rejected field and what stood in it, which tells
  // at once which proposed value the dialog did not accept.
  EXPECT_TRUE(d->OKBtnClick()) << d->RejectedTag << " '" << d->EditBox[static_cast<std::size_t>(d->RejectedTag)] << "'";
  ASSERT_EQ(PlotCount(), 2u);
  const MultiplePlotRec& p = Last();
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotWInfo.SubstanceNo,
            before.SubstanceNo);
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotWInfo.UnitSettings,
            before.UnitSettings);
  EXPECT_EQ(p.PlotWInfo.SubstanceNo, 30);
  EXPECT_EQ(p.PlotWInfo.UnitSettings,
            kPlotUnitsDefined | kSIPlot | kCPlot | kMassPlot | kkPPlot);
  EXPECT_EQ(PlotFormState().CurrentPlot, 2);

  // The expected order is the two dome lines, the ticked isobars, the volume lines and four
  // quality lines. With 4 isobars and, say, 5 volume lines that makes 2 + 4 + 5 + 4 = 15 records.
  std::vector<std::int32_t> expected = {11, 12};
  std::int32_t isobars = 0;
  for (std::size_t i = 1; i <= 6; ++i) isobars += d->CheckBox[i].Checked;
  EXPECT_EQ(isobars, 4);
  expected.insert(expected.end(), static_cast<std::size_t>(isobars), 13);
  ASSERT_GT(d->NS, 0);
  expected.insert(expected.end(), static_cast<std::size_t>(d->NS), 16);
  expected.insert(expected.end(), 4, 14);
  EXPECT_EQ(Codes(p), expected);

  // These counters walk the dialog's rows in step with the records, so that the constant of a line
  // can be compared with the row it came from.
  std::int32_t row = 0;
  std::int32_t k = 0;
  std::int32_t q = 0;
  for (std::size_t i = 0; i < p.PlotInfoList.size(); ++i) {
    const PlotInfoRec& l = *p.PlotInfoList[i];
    SCOPED_TRACE(l.TableNo);
    EXPECT_EQ(l.PlotNo, static_cast<std::int32_t>(i) + 1);
    EXPECT_EQ(l.AnimateOrder, -l.PlotNo);
    EXPECT_EQ(l.YScale, i == 0 ? 1 : 2);
    EXPECT_EQ(l.NPts, static_cast<std::int32_t>(l.XYData[1].size()));
    switch (-l.TableNo) {
      case 11:
      case 12:
        EXPECT_EQ(l.LineNo, 3);
        EXPECT_EQ(l.ColorNo, 0);
        // The dome lines belong to no constant value and carry -999 in its place.
        EXPECT_EQ(l.ConstValue, -999.0L);
        break;
      case 13:
        // Moves on to the next ticked row: with rows 1 and 3 ticked, the first isobar stops at 1
        // and the second at 3. The search ends because the list of codes, asserted above, holds
        // exactly as many isobars as there are ticked rows.
        do {
          ++row;
        } while (!d->CheckBox[static_cast<std::size_t>(row)].Checked);
        EXPECT_EQ(l.LineNo, 1);
        EXPECT_EQ(l.ConstValue, d->Info[static_cast<std::size_t>(row)]);
        break;
      case 16:
        ++k;
        EXPECT_EQ(l.LineNo, 4);
        EXPECT_EQ(l.ColorNo, 12);
        // The k-th volume line is not necessarily the k-th proposed value, so the lookup goes
        // through SIndex, which gives the entry of InfoS that was drawn. Both are counted from 1.
        EXPECT_EQ(l.ConstValue,
                  d->InfoS[static_cast<std::size_t>(
                      d->SIndex[static_cast<std::size_t>(k)])]);
        break;
      case 14:
        ++q;
        EXPECT_EQ(l.ColorNo, 14);
        // A tolerance is needed because 0.2 has no exact binary form: in double, 0.2 * 3 is
        // slightly above 0.6.
        EXPECT_NEAR(static_cast<double>(l.ConstValue), 0.2 * q, 1e-15);
        break;
    }
  }
  ExpectInsideAxes(p);

  // Titles, labels and caption.
  ASSERT_NE(AxisTitle(p, 1), nullptr);
  ASSERT_NE(AxisTitle(p, 2), nullptr);
  EXPECT_EQ(AxisTitle(p, 1)->theText, "s [kJ/kg-K]");
  // The literal is split after \xB0 because a hexadecimal escape takes in every hex digit that
  // follows, and C is one.
  EXPECT_EQ(AxisTitle(p, 2)->theText, "T [\xB0" "C]");
  EXPECT_EQ(AxisTitle(p, 2)->Orientation, OrientationType::Vertical);
  const PlotTextRec* title = Text(p, "Water");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->SizeNo, 14);
  EXPECT_EQ(title->StyleNo, 1);
  // The caption is kept in the plot, in its window settings, in the shown state and on the tab,
  // and all four have to agree. The tab index counts from 0, so 1 is the new plot.
  EXPECT_EQ(p.UserCaption, "T-s: Water");
  EXPECT_EQ(p.PlotWInfo.UserCaption, "T-s: Water");
  EXPECT_EQ(PlotFormState().Shown.UserCaption, "T-s: Water");
  EXPECT_EQ(PlotFormState().PlotTabs[1], "T-s: Water");
  // Of the v labels only the last carries the unit.
  std::int32_t with_unit = 0;
  for (const auto& t : p.PlotTextList)
    if (t->theText.find("m3/kg") != std::string::npos) ++with_unit;
  EXPECT_EQ(with_unit, 1);
  EXPECT_FALSE(HasError());
}

// x at y along a line, by the cubic through the four points nearest in y
// (the line sorted by y); false outside the line's range.
bool XAtY(const PlotInfoRec& l, Real y, Real& x) {
  // The pairs are stored as (y, x) so that the default ordering of pairs sorts them by y.
  std::vector<std::pair<Real, Real>> pts;
  for (std::size_t i = 0; i < l.XYData[2].size(); ++i)
    pts.emplace_back(l.XYData[2][i], l.XYData[1][i]);
  std::sort(pts.begin(), pts.end());
  if (pts.size() < 4 || y < pts.front().first || y > pts.back().first)
    return false;
  // Finds the last point below y, or stays at 0 when y is the smallest value.
  std::size_t k = 0;
  while (k + 1 < pts.size() && pts[k + 1].first < y) ++k;
  // The window starts one point before k and is moved in at the ends so that four points fit. With
  // 10 points, k = 4 uses 3 to 6, while k = 8 would start at 7 and is held at 6.
  const std::size_t first = std::min(k > 0 ? k - 1 : 0, pts.size() - 4);
  x = 0.0L;
  for (std::size_t i = first; i < first + 4; ++i) {
    // Lagrange's weight for point i is 1 at that point and 0 at the other three, so the curve
    // passes through all four. The four y values must differ, as their differences are divisors.
    Real w = 1.0L;
    for (std::size_t j = first; j < first + 4; ++j)
      if (j != i) w *= (y - pts[j].first) / (pts[i].first - pts[j].first);
    x += w * pts[i].second;
  }
  return true;
}

TEST_F(PropPlotOkTest, PlotAddedMarkLastsUntilEquationsAreFreedOrAReset) {
  RegisterPlotResetHook();
  EXPECT_FALSE(PlotFormState().PlotAdded);
  ASSERT_TRUE(Open("Water")->OKBtnClick());
  EXPECT_TRUE(PlotFormState().PlotAdded);
  DisposeCompiledEquations(1);
  EXPECT_FALSE(PlotFormState().PlotAdded);
  // A second plot sets the mark again. Without it the reset below would find the mark already
  // cleared and prove nothing.
  ASSERT_TRUE(Open("Water")->OKBtnClick());
  EXPECT_TRUE(PlotFormState().PlotAdded);
  ResetDocument();
  EXPECT_FALSE(PlotFormState().PlotAdded);
}

TEST_F(PropPlotOkTest, WaterDomeRunsThroughIapwsSaturationStates) {
  // The table's temperatures are compared with the line's y values as they stand, so the plot has
  // to be built in kelvin.
  UseKelvinKJ();
  auto d = Open("Water");
  ASSERT_TRUE(d->OKBtnClick());
  const MultiplePlotRec& p = Last();
  ASSERT_GE(p.PlotInfoList.size(), 2u);
  struct Side {
    std::size_t line;
    std::int32_t table_no;
    std::size_t column;  // of s in the table
  };
  const Side sides[] = {{0, -11, 6}, {1, -12, 7}};
  const auto rows = CsvRows(kPropertyData + "/SteamSaturation.csv");
  for (const Side& side : sides) {
    const PlotInfoRec& l = *p.PlotInfoList[side.line];
    ASSERT_EQ(l.TableNo, side.table_no);
    std::int32_t checked = 0;
    for (const auto& f : rows) {
      const Real T = std::stold(f.at(0));
      // Near the critical point the line's points are too far apart for
      // the cubic.
      if (T > 610.0L) continue;
      const Real s = std::stold(f.at(side.column));
      Real on_line = 0.0L;
      if (!XAtY(l, T, on_line)) continue;
      // The tolerance is 0.25 % of s but at least 0.0025: s = 8 allows 0.02 and s = 0.3 still
      // allows 0.0025. A purely relative bound would shrink to nothing where s is near zero.
      EXPECT_NEAR(on_line, s, 0.0025L * std::max(s, 1.0L))
          << side.table_no << " at " << static_cast<double>(T);
      ++checked;
    }
    // Rows may be passed over above, so the count makes sure that exactly one was. A line that
    // covered too small a range would otherwise pass with few comparisons.
    EXPECT_EQ(checked, static_cast<std::int32_t>(rows.size()) - 1);
  }
}

TEST_F(PropPlotOkTest, PsychrometricSaturationMeetsIapwsHumidityRatio) {
  UseKelvinKJ();
  auto d = Open("AirH2O", PropertyPlotType::Psy);
  ASSERT_EQ(d->PropPlotType, PropertyPlotType::Psy);
  // The pressure is entered in full because the formula below uses 101.325; the text on the plot
  // shows it with one decimal.
  d->PressureV = "101.325";
  ASSERT_TRUE(d->OKBtnClick());
  const MultiplePlotRec& p = Last();
  const PlotInfoRec& sat = *p.PlotInfoList.front();
  ASSERT_EQ(sat.TableNo, -51);
  // ln pws is nearly linear in 1/T between the table's rows.
  std::vector<std::pair<Real, Real>> rows;
  for (const auto& f : CsvRows(kPropertyData + "/MoistAirSaturation.csv"))
    rows.emplace_back(std::stold(f.at(0)), std::stold(f.at(1)));
  std::int32_t checked = 0;
  for (std::size_t i = 0; i < sat.XYData[1].size(); ++i) {
    const Real T = sat.XYData[1][i];
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (T < rows[r - 1].first || T > rows[r].first) continue;
      // The fraction is taken in 1/T, 0 at the lower row and 1 at the upper. Between rows at 300
      // and 310, T = 305 gives 310 * 5 / (305 * 10) = 0.508 rather than 0.5.
      const Real f = (1 / T - 1 / rows[r - 1].first) /
                     (1 / rows[r].first - 1 / rows[r - 1].first);
      const Real pws = std::exp(std::log(rows[r - 1].second) +
                                f * (std::log(rows[r].second) -
                                     std::log(rows[r - 1].second)));
      // Humidity ratio from the vapour's partial pressure, which must be in kPa like the total:
      // pws = 3.5 gives 0.62198 * 3.5 / 97.825 = 0.0223.
      const Real W = 0.62198L * pws / (101.325L - pws);
      EXPECT_NEAR(sat.XYData[2][i], W, 0.003L * W) << static_cast<double>(T);
      ++checked;
      // A temperature equal to a table row lies in two intervals; leaving after the first keeps it
      // from being counted twice.
      break;
    }
  }
  // Points outside the table's range are skipped silently, so a minimum number of comparisons is
  // required.
  EXPECT_GE(checked, 10);
  // The temperature axis runs over the saturation line exactly.
  const auto [lo, hi] =
      std::minmax_element(sat.XYData[1].begin(), sat.XYData[1].end());
  const Real lo_v = *lo;
  const Real hi_v = *hi;
  EXPECT_EQ(sat.MinV[1], lo_v);
  EXPECT_EQ(sat.MaxV[1], hi_v);
  ASSERT_NE(Text(p, "Pressure = 101.3 [kPa]       "), nullptr);
  const PlotTextRec& pt = *Text(p, "Pressure = 101.3 [kPa]       ");
  const Rect32 r = SmallRectToRect(p.PlotWInfo.PlotClipRect);
  EXPECT_EQ(pt.theRect.Left, r.Left + 10);
  EXPECT_EQ(pt.theRect.Top, r.Top + 10);
  EXPECT_EQ(p.UserCaption, "Psychrometric Plot");

  // Six volume lines follow the saturation line; of their labels only the
  // middle one carries the unit.
  ASSERT_EQ(d->NS, 6);
  const std::vector<std::int32_t> codes = Codes(p);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 56), 6);
  EXPECT_EQ(codes[1], 56);
  std::vector<std::string> volume_labels;
  // The volume labels are told from the other texts by their colour number, 3.
  for (const auto& t : p.PlotTextList)
    if (t->ColorNo == 3) volume_labels.push_back(t->theText);
  ASSERT_EQ(volume_labels.size(), 6u);
  for (std::size_t k = 0; k < volume_labels.size(); ++k)
    EXPECT_EQ(volume_labels[k].find("m3") != std::string::npos, k == 2)
        << volume_labels[k];
  EXPECT_EQ(volume_labels[2].substr(0, 6), " 0.85 ");
}

TEST_F(PropPlotOkTest, HumidityLinesBeginningAtTheHighTemperatureAreLeftOut) {
  // The class has to be registered before the dialog is opened, since opening it and selecting the
  // substance already asks for the proposals of code 50.
  RegisterPropertyClass(kAirH2O, MakeLateHumidityAir);
  auto d = Open("AirH2O", PropertyPlotType::Psy);
  ASSERT_EQ(d->THighEB, "50.0");
  ASSERT_TRUE(d->OKBtnClick());
  const MultiplePlotRec& p = Last();
  std::vector<Real> humidities;
  for (const auto& l : p.PlotInfoList)
    if (l->TableNo == -52) humidities.push_back(l->ConstValue);
  // The line for 0.4 begins at 60 and that for 0.6 at 50. Dropping the second shows that a line
  // starting exactly at the limit counts as outside.
  EXPECT_EQ(humidities, (std::vector<Real>{0.2L, 0.8L}));
  // The dialog's own list is closed up as well: after the two lines are dropped, 0.8 stands in
  // slot 2, so later readers can run from 1 to NQ without gaps.
  ASSERT_EQ(d->NQ, 2);
  EXPECT_EQ(d->InfoQ[1], 0.2L);
  EXPECT_EQ(d->InfoQ[2], 0.8L);
}

TEST_F(PropPlotOkTest, MollierFormatSwapsTheAxes) {
  UseKelvinKJ();
  auto d = Open("AirH2O", PropertyPlotType::Psy);
  d->MollierCB.Checked = true;
  ASSERT_TRUE(d->OKBtnClick());
  const MultiplePlotRec& p = Last();
  const PlotInfoRec& sat = *p.PlotInfoList.front();
  EXPECT_EQ(sat.TableNo, kMollierFirstLine);
  // Temperature up, humidity ratio across; the temperature axis runs over
  // the line exactly.
  const auto [lo, hi] =
      std::minmax_element(sat.XYData[2].begin(), sat.XYData[2].end());
  const Real lo_v = *lo;
  const Real hi_v = *hi;
  EXPECT_NEAR(static_cast<double>(lo_v), 273.1, 1e-9);
  EXPECT_EQ(sat.MinV[2], lo_v);
  EXPECT_EQ(sat.MaxV[2], hi_v);
  // Temperatures in kelvin would be in the hundreds, so a last x value below 0.1 shows that axis 1
  // really holds the humidity ratio.
  EXPECT_LT(sat.XYData[1].back(), 0.1L);
  EXPECT_EQ(AxisTitle(p, 1)->theText, "Humidity Ratio");
  EXPECT_EQ(AxisTitle(p, 2)->theText, "T [K]");
  const PlotTextRec* pt = Text(p, "Pressure = 101.3 [kPa]       ");
  ASSERT_NE(pt, nullptr);
  const Rect32 r = SmallRectToRect(p.PlotWInfo.PlotClipRect);
  EXPECT_EQ(pt->theRect.Left, r.Right + r.Top - 185);
  EXPECT_EQ(pt->theRect.Top, r.Bottom - 25);
  EXPECT_FALSE(pt->Opaque);
}

TEST_F(PropPlotOkTest, LogarithmicAxesFollowTheLineCode) {
  struct Case {
    const char* substance;
    PropertyPlotType chart;
    bool constant_h;
  };
  using T = PropertyPlotType;
  const Case cases[] = {{"R134a", T::TV, false}, {"R134a", T::TV, true},
                        {"R134a", T::PV, false}, {"R134a", T::PH, false},
                        {"R134a", T::TS, false}, {"R134a", T::TH, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.substance) + " chart " +
                 std::to_string(ChartCode(c.chart)) + (c.constant_h ? " h" : ""));
    auto d = Open(c.substance, c.chart);
    if (c.constant_h) d->constantvRBClick(true);
    // P-v proposes its constant-s rows unticked: tick them.
    for (std::size_t r = 11; r <= 16; ++r)
      if (!d->EditBox[r].empty()) d->CheckBox[r].Checked = true;
    const std::size_t before = PlotCount();
    ASSERT_TRUE(d->OKBtnClick());
    ASSERT_EQ(PlotCount(), before + 1);
    const MultiplePlotRec& p = Last();
    // Codes 34 and 36 have no scale of their own here but take that of the line before them. In a
    // P-v plot the order 31, 32, 33, 36 therefore makes the last one logarithmic on both axes.
    std::uint8_t prev_x = 0;
    std::uint8_t prev_y = 0;
    for (const auto& l : p.PlotInfoList) {
      const std::int32_t code = -l->TableNo;
      std::uint8_t x = 0;
      std::uint8_t y = 0;
      if ((code >= 21 && code <= 24) || code == 26 || code == 90) x = 1;
      if (code >= 31 && code <= 33) x = y = 1;
      if ((code >= 41 && code <= 44) || code == 46) y = 1;
      if (code == 34 || code == 36) {
        x = prev_x;
        y = prev_y;
      }
      EXPECT_EQ(l->LogLinear[1], x) << code;
      EXPECT_EQ(l->LogLinear[2], y) << code;
      prev_x = l->LogLinear[1];
      prev_y = l->LogLinear[2];
    }
    const std::vector<std::int32_t> codes = Codes(p);
    if (c.constant_h) {
      // Without a constant-h line in the plot, the rule for code 90 in the loop above would hold
      // without having been tested.
      EXPECT_NE(std::find(codes.begin(), codes.end(), 90), codes.end());
    }
    ExpectInsideAxes(p);
  }
}

TEST_F(PropPlotOkTest, IdealGasWithoutIsobarsStartsWithAVolumeLine) {
  auto d = Open("Air");
  for (std::size_t i = 1; i <= 6; ++i) d->CheckBox[i].Checked = false;
  ASSERT_TRUE(d->OKBtnClick());
  ASSERT_EQ(PlotCount(), 1u);
  const MultiplePlotRec& p = Last();
  EXPECT_EQ(p.PlotInfoList.front()->TableNo, -16);
  // Both titles exist but are empty: they are named after the first line, and a volume line, -16,
  // has no axis name.
  ASSERT_NE(AxisTitle(p, 1), nullptr);
  EXPECT_EQ(AxisTitle(p, 1)->theText, "");
  EXPECT_EQ(AxisTitle(p, 2)->theText, "");

  // Nothing ticked: no plot, the shown one untouched, the dialog closes
  // and remembers nothing.
  const PlotWInfoRec shown = p.PlotWInfo;
  const std::size_t texts = p.PlotTextList.size();
  auto e = Open("Air");
  for (std::size_t i = 1; i <= 16; ++i) e->CheckBox[i].Checked = false;
  // The list index is set to -1 by hand so that an OK that stored its choices would show up as a
  // changed value.
  G().PropPlot.PropPlotListIndex = -1;
  // OK still reports success, which is what lets the dialog close though no plot was made.
  EXPECT_TRUE(e->OKBtnClick());
  EXPECT_EQ(PlotCount(), 1u);
  EXPECT_EQ(Last().PlotTextList.size(), texts);
  EXPECT_EQ(Last().PlotWInfo.SubstanceNo, shown.SubstanceNo);
  EXPECT_EQ(G().PropPlot.PropPlotListIndex, -1);
}

TEST_F(PropPlotOkTest, RecordsThePropPlotStatement) {
  std::vector<std::string> recorded;
  WindowLinks().MacroMemoAdd = [&](const std::string& s) {
    recorded.push_back(s);
  };
  auto d = Open("R134a");
  // All proposals are cleared first, so that the recorded text depends only on the rows set below.
  for (std::size_t i = 1; i <= 16; ++i) d->CheckBox[i].Checked = false;
  d->CheckBox[1].Checked = d->CheckBox[2].Checked = true;
  d->EditBox[1] = "100";
  d->EditBox[2] = "200";
  d->CheckBox[11].Checked = true;
  d->EditBox[11] = "0.1";
  d->doQualityB.Checked = true;
  // There is no window to send the event, so the handler is called by hand after the box has been
  // set.
  d->doQualityBClick(true);
  ASSERT_TRUE(d->OKBtnClick());
  ASSERT_EQ(recorded.size(), 1u);
  // The first group reads as a count followed by its values, 2 100 200, and the second likewise, 1
  // 0.1. The quality option comes last.
  EXPECT_EQ(recorded[0], "PropPlot R134a TS 2 100 200 1 0.1 DoQLines");

  recorded.clear();
  auto m = Open("AirH2O", PropertyPlotType::Psy);
  m->MollierCB.Checked = true;
  ASSERT_TRUE(m->OKBtnClick());
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_NE(recorded[0].find("PSY "), std::string::npos);
  // The expected ending is 16 characters long, 8 for the pressure and 8 for the word after it,
  // each with its leading blank. The length in substr has to follow any change of the text.
  EXPECT_EQ(recorded[0].substr(recorded[0].size() - 16), " P=101.3 Mollier");
  EXPECT_EQ(Last().PlotInfoList.front()->TableNo, kMollierFirstLine);
}

// A plot in (100, 50)-(500, 450): x linear 0..10, y logarithmic 1..1000.
MultiplePlotRec& FrameWithLogY() {
  // The frame is 400 px in both directions, so one x unit is 40 px and one decade of y is 133.3
  // px. The pixel values in the tests that use it rest on this. The plot list owns the plot.
  MultiplePlotRec* p = AppendNewPlot(PlotFormState());
  EXPECT_NE(p, nullptr);
  p->PlotWInfo.PlotClipRect = RectToSmallRect({100, 50, 500, 450});
  auto l = std::make_unique<PlotInfoRec>();
  l->MinV[1] = 0.0L;
  l->MaxV[1] = 10.0L;
  l->MinV[2] = 1.0L;
  l->MaxV[2] = 1000.0L;
  l->LogLinear[2] = 1;
  p->PlotInfoList.push_back(std::move(l));
  return *p;
}

// The y title stands clear of the tick numbers it stands beside, with room
// for its own height; it was placed by the line's last y, narrower than
// the widest number, and covered "1000.0".
TEST_F(PropPlotOkTest, YTitleClearsTheTickNumbers) {
  for (const bool kelvin : {true, false}) {
    SCOPED_TRACE(kelvin ? "K" : "C");
    // Starts the second pass from a fresh fixture state; the units are chosen after it because
    // SetUp sets Celsius itself.
    SetUp();
    if (kelvin)
      UseKelvinKJ();
    else
      UseCelsiusKJ();
    auto d = Open("Water");
    ASSERT_TRUE(d->OKBtnClick());
    MultiplePlotRec& p = Last();
    const PlotTextRec* title = AxisTitle(p, 2);
    ASSERT_NE(title, nullptr);
    const PlotPicture pic = Draw(p);
    // Starting at the y axis, the search below keeps the left edge of the widest tick number.
    std::int32_t leftmost = p.H0;
    for (const DisplayItem* t : pic.Texts()) {
      const Rect32 box = PlotPicture::BoxOf(*t);
      // Leaves only texts that end left of the axis, start within 10 px of its vertical extent and
      // have the size of its numbers. The title and the labels in the plot drop out here.
      if (box.Right > p.H0 || t->Box.Top < p.VMax - 10 ||
          t->Box.Top > p.V0 + 10 || t->FontPx != p.PlotWInfo.AxisSizeNo[2])
        continue;
      leftmost = std::min(leftmost, box.Left);
    }
    // If no tick number had been found, leftmost would still be at the axis and the comparison
    // below would mean little.
    ASSERT_LT(leftmost, p.H0);
    // The title is written vertically, so its height extends to the right from Left. It is taken
    // as the size and a quarter in whole numbers: 14 gives 14 + 3 = 17.
    const std::int32_t height = title->SizeNo + title->SizeNo / 4;
    EXPECT_LE(title->theRect.Left + height, leftmost)
        << "title at " << title->theRect.Left << ", numbers from "
        << leftmost;
  }
}

TEST_F(PropPlotOkTest, LabelTextsAndPixels) {
  struct TextCase {
    std::int32_t code;
    Real value;
    std::int32_t digits;
    const char* text;
  };
  const TextCase texts[] = {
      {kPropUnitQuality, 1.5e15L, 2, " 1.50E+15 "},
      {kPropUnitT, 100.0L, 0, " 100\xB0" "C "},
      {kPropUnitP, 200.0L, 0, " 200 kPa "},
  };
  for (const TextCase& c : texts)
    EXPECT_EQ(PropPlotLabelText(c.code, c.value, c.digits), c.text);
  // A positive exponent loses its sign and leading zero, and the mantissa its last digit. The
  // third case shows that a negative exponent stays as it is while the mantissa is still
  // shortened.
  EXPECT_EQ(ShortExponent(" 1.50E+05 "), " 1.5E5 ");
  EXPECT_EQ(ShortExponent(" 2.00E+03 "), " 2.0E3 ");
  EXPECT_EQ(ShortExponent(" 2.00E-07 "), " 2.0E-07 ");
  struct NameCase {
    std::int32_t table_no;
    std::int32_t axis;
    bool mollier;
    const char* name;
  };
  const NameCase names[] = {
      {-11, 2, false, "T [\xB0" "C]"}, {-13, 1, false, "s [kJ/kg-K]"},
      {-43, 2, false, "P [kPa]"},       {-33, 1, false, "v [m\\u3\\/kg]"},
      {-51, 1, false, "T [\xB0" "C]"}, {-51, 1, true, "Humidity Ratio"},
      {-24, 1, false, "Quality"},       {-16, 1, false, ""}};
  for (const NameCase& c : names)
    EXPECT_EQ(PropPlotAxisName(c.table_no, c.axis, c.mollier), c.name)
        << c.table_no << " " << c.axis;

  MultiplePlotRec& p = FrameWithLogY();
  struct PixelCase {
    std::int32_t axis;
    Real v;
    std::int32_t pixel;
  };
  // x = 2.5 gives 100 + 2.5 * 40 = 200, and y = 10 is one decade up, 450 - 133.3, rounded to 317.
  // Zero and negative values have no logarithm and yield kNoPixel. A far-off value is held at
  // 32766, which still fits into 16 bits.
  const PixelCase pixels[] = {{1, 0.0L, 100}, {1, 10.0L, 500}, {1, 2.5L, 200},
                              {2, 1.0L, 450}, {2, 10.0L, 317}, {2, 1000.0L, 50},
                              {2, 0.0L, kNoPixel}, {2, -5.0L, kNoPixel},
                              {1, 1e9L, 32766}};
  for (const PixelCase& c : pixels)
    EXPECT_EQ(PropPlotValueToPixel(p, c.axis, c.v), c.pixel)
        << c.axis << " " << static_cast<double>(c.v);
}

TEST_F(PropPlotOkTest, ShortAndFailingLinesAreLeftOut) {
  // Replaces the real R12 before the dialog is opened, so that its proposals as well as its lines
  // come from the fake object.
  RegisterPropertyClass(kR12, MakeShortLines);
  auto v = Open("R12", PropertyPlotType::PV);
  v->CheckBox[11].Checked = v->CheckBox[12].Checked = true;
  ASSERT_TRUE(v->OKBtnClick());
  // Of the isotherms only the second has enough points, and of the constant-s rows only the first
  // comes without an error. The constants 20 and 10 checked next confirm which ones were kept.
  EXPECT_EQ(Codes(Last()), (std::vector<std::int32_t>{31, 32, 33, 36}));
  EXPECT_EQ(Last().PlotInfoList[2]->ConstValue, 20.0L);
  EXPECT_EQ(Last().PlotInfoList[3]->ConstValue, 10.0L);
  EXPECT_FALSE(HasError());

  auto h = Open("R12", PropertyPlotType::PH);
  // Makes sure the row was ticked before OK, so that finding it unticked afterwards is the work of
  // OK itself.
  ASSERT_TRUE(h->CheckBox[11].Checked);
  ASSERT_TRUE(h->OKBtnClick());
  EXPECT_EQ(Codes(Last()), (std::vector<std::int32_t>{41, 42, 43, 46}));
  // The failing isotherm showed its message; the short s row is unticked.
  EXPECT_EQ(services().boxes.size(), 1u);
  EXPECT_FALSE(h->CheckBox[11].Checked);
  EXPECT_TRUE(h->CheckBox[12].Checked);
  // The 3-point isotherm has no points 17 and 18 to carry a label.
  for (const auto& t : Last().PlotTextList)
    EXPECT_EQ(t->theText.find(" 20\xB0" "C"), std::string::npos) << t->theText;
  // The error the failing request left does not outlive OK.
  EXPECT_FALSE(HasError());
}

TEST_F(PropPlotOkTest, LabelsLieAlongTheirLineOrNotAtAll) {
  MultiplePlotRec& p = FrameWithLogY();
  struct Case {
    const char* name;
    Real x, y, dir_x, dir_y;
    bool made;
    OrientationType orient;
    std::int32_t angle;
  };
  using O = OrientationType;
  const Case cases[] = {
      {"horizontal", 5.0L, 10.0L, kAnchorNotSet, kAnchorNotSet, true,
       O::Horizontal, 0},
      {"vertical", 5.0L, 10.0L, kAnchorVertical, kAnchorNotSet, true,
       O::Vertical, 0},
      // From (300, 317) to (340, 183): up 134 over 40 px.
      {"along the line", 5.0L, 10.0L, 6.0L, 100.0L, true, O::Inclined, 73},
      {"straight up", 5.0L, 10.0L, 5.0L, 100.0L, true, O::Inclined, -90},
      {"right of the frame", 11.0L, 10.0L, kAnchorNotSet, kAnchorNotSet,
       false, O::Horizontal, 0},
      {"zero on a log axis", 5.0L, 0.0L, kAnchorNotSet, kAnchorNotSet, false,
       O::Horizontal, 0},
      {"not set", kAnchorNotSet, kAnchorNotSet, kAnchorNotSet, kAnchorNotSet,
       false, O::Horizontal, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one plot, so the texts of the previous case have to go before the new ones
    // are counted.
    p.PlotTextList.clear();
    PropPlotLabelRequest q;
    // Quality has no unit, so the label is just the number between two blanks, five characters
    // that the positions below count on.
    q.unit_code = kPropUnitQuality;
    q.colour = 12;
    q.x = c.x;
    q.y = c.y;
    q.dir_x = c.dir_x;
    q.dir_y = c.dir_y;
    q.value = 0.5L;
    q.digits = 1;
    // The 1 is the plot's number counted from 1; the frame is the sole plot in the list.
    PlacePropPlotLabel(1, q, screen_, text_);
    ASSERT_EQ(p.PlotTextList.size(), c.made ? 1u : 0u);
    if (!c.made) continue;
    const PlotTextRec& t = *p.PlotTextList.front();
    EXPECT_EQ(t.theText, " 0.5 ");
    EXPECT_EQ(t.Orientation, c.orient);
    EXPECT_EQ(t.SizeNo, 11);
    EXPECT_EQ(t.ColorNo, 12);
    EXPECT_TRUE(t.Opaque);
    if (c.orient == O::Inclined) {
      // For the sloping label the angle follows the pixels, not the values: 134 up over 40 across
      // is a slope of 3.35, or 73 degrees.
      EXPECT_EQ(t.Angle, c.angle);
      // x less half the size, less half a blank; y the anchor's.
      EXPECT_EQ(t.theRect.Left, 300 - 5 - text_.TextWidth(" ", 1, 11, 0) / 2);
      EXPECT_EQ(t.theRect.Top, 317);
    } else if (c.orient == O::Horizontal) {
      // The label is moved back by a third of its width and up by a third of its height in whole
      // numbers: 35 / 3 = 11 and 16 / 3 = 5, so it starts at (289, 312).
      EXPECT_EQ(t.theRect.Left, 300 - 7 * 5 / 3);
      EXPECT_EQ(t.theRect.Top, 317 - 16 / 3);
    } else {
      EXPECT_EQ(t.theRect.Left, 308 - 7 * 5 / 3);
    }
  }
}

TEST_F(PropPlotOkTest, EnglishUnitsNameTheAxesAndMarkThePlot) {
  UnitInfoRec& u = G().UnitInfo;
  u.Units = Eng;
  // The same setting means Celsius with SI units and Fahrenheit with English ones. That is why the
  // plot still carries kCPlot although the axis title reads F.
  u.TUnits = CF;
  u.PUnits = baratm;
  auto d = Open("R134a");
  ASSERT_TRUE(d->OKBtnClick());
  const MultiplePlotRec& p = Last();
  // Compared with the water plot, the marks for SI and for kPa are absent, while those for a
  // defined unit set and for mass remain.
  EXPECT_EQ(p.PlotWInfo.UnitSettings, kPlotUnitsDefined | kCPlot | kMassPlot);
  ASSERT_NE(AxisTitle(p, 1), nullptr);
  EXPECT_EQ(AxisTitle(p, 1)->theText, "s [Btu/lbm-R]");
  EXPECT_EQ(AxisTitle(p, 2)->theText, "T [\xB0" "F]");
  EXPECT_EQ(p.UserCaption, "T-s: R134a");
  ExpectInsideAxes(p);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

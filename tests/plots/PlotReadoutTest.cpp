// PlotReadoutTest.cpp - the cross-hair read-out: both scales' labels and
// values, polar angle and radius, a banded plot's Z, the data point under
// a press, and the state on property charts against IAPWS reference
// rows, with the unit system and error number left as they were.
#include "plots/propplot/PlotReadout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CsvRows.h"
#include "PlotMouseFixture.h"
#include "core/catalog/PropertyUnits.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

const std::string kPropertyData = KYV_TEST_DATA_DIR "/../../properties/data";

// The number after `key` in a read-out (digit-group commas dropped);
// NaN when the key is missing.
Real NumberAfter(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return std::nan("");
  std::string digits;
  for (std::size_t k = at + key.size(); k < text.size(); ++k) {
    const char c = text[k];
    if (c == ',') continue;
    if (c == ' ' || c == '\xB0' || c == '*') break;
    digits += c;
  }
  try {
    return std::stold(digits);
  } catch (...) {
    return std::nan("");
  }
}

bool Has(const std::string& text, const std::string& key) {
  return text.find(key) != std::string::npos;
}

class PlotReadoutTest : public PlotMouseTest {
 protected:
  void SetUp() override {
    PlotMouseTest::SetUp();
    // X 10..110 over pixels 100..500, Y 20..320 over pixels 350..50:
    // pixel (300, 200) reads X 60, Y 170.
    Line().MinV = {0.0L, 10.0L, 20.0L};
    Line().MaxV = {0.0L, 110.0L, 320.0L};
  }
  static PlotInfoRec& AddLine() {
    Plot().PlotInfoList.push_back(std::make_unique<PlotInfoRec>(Line()));
    return *Plot().PlotInfoList.back();
  }
  static std::string ReadAt(Point32 p) {
    return CoordInfo(Form(), SetupCrossHairs(Form()), p);
  }
};

struct ScaleCase {
  const char* name;
  std::function<void()> setup;
  Point32 at;
  std::vector<std::pair<const char*, Real>> shown;
  std::vector<const char*> absent;
};

TEST_F(PlotReadoutTest, ShowsEachScaleAtThePointer) {
  const ScaleCase cases[] = {
      {"one scale each", [] {}, {300, 200}, {{" X=", 60}, {"   Y=", 170}},
       {"X1=", "X2=", "Y2="}},
      {"a top scale", [] {
         PlotInfoRec& l = AddLine();
         l.XScale = 2;
         l.MinV[1] = 0.0L;
         l.MaxV[1] = 1000.0L;
       }, {300, 200}, {{" X1=", 60}, {"X2=", 500}, {"    Y=", 170}}, {"Y2="}},
      {"a right scale equal to the left", [] { AddLine().YScale = 2; },
       {300, 200}, {{"X=", 60}, {"Y=", 170}}, {"Y1=", "Y2="}},
      {"a right scale of its own", [] {
         PlotInfoRec& l = AddLine();
         l.YScale = 2;
         l.MinV[2] = 100.0L;
         l.MaxV[2] = 400.0L;
       }, {300, 200}, {{"X=", 60}, {"Y1=", 170}, {"Y2=", 250}}, {"X2="}},
      {"a reversed bottom scale",
       [] { Form().Shown.PlotWInfo.ReverseScale[kSideBottom] = true; },
       {200, 200}, {{"X=", 85}, {"Y=", 170}}, {}},
      {"a logarithmic X axis", [] {
         Line().LogLinear[1] = 1;
         Line().MinV[1] = 1.0L;
         Line().MaxV[1] = 10000.0L;
       }, {200, 200}, {{"X=", 10}, {"Y=", 170}}, {}},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.setup();
    const std::string text = ReadAt(c.at);
    SCOPED_TRACE(text);
    for (const auto& [key, value] : c.shown)
      EXPECT_NEAR(NumberAfter(text, key), value, 1e-3L * value) << key;
    for (const char* key : c.absent) EXPECT_FALSE(Has(text, key)) << key;
  }
}

struct PolarCase {
  const char* name;
  std::uint8_t radians;
  std::int32_t zero_line;
  const char* angle;  // the text that starts the read-out
  Real turns;         // the angle over pi, in radians
};

TEST_F(PlotReadoutTest, PolarShowsAngleAndRadius) {
  const PolarCase cases[] = {
      {"degrees", 0, 0, " Angle=45\xB0", 0},
      {"degrees, clockwise", 0, 2, " Angle=315\xB0", 0},
      {"degrees, zero at top", 0, 1, " Angle=315\xB0", 0},
      {"degrees, zero at top clockwise", 0, 3, " Angle=45\xB0", 0},
      {"radians", 1, 0, " Angle=", 0.25L},
  };
  for (const PolarCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Plot().PlotWInfo.PlotClipRect = {100, 50, 500, 450};
    PlotTabControlChange(PlotFormState());
    Line().PlotType = PlotTypeInd::PolarPlot;
    Line().LogLinear[1] = c.radians;
    Line().ZeroLine[1] = c.zero_line;
    Line().MaxV[2] = 10.0L;
    // The centre is (300, 250), the radius 200; (400, 150) lies at 45
    // degrees, sqrt(2) 100 out: R = 10 / sqrt(2).
    const std::string text = ReadAt({400, 150});
    SCOPED_TRACE(text);
    EXPECT_EQ(text.rfind(c.angle, 0), 0u);
    if (c.radians != 0) {
      EXPECT_NEAR(NumberAfter(text, "Angle="), c.turns, 1e-4L);
      EXPECT_TRUE(Has(text, "*pi   R="));
    }
    EXPECT_NEAR(NumberAfter(text, "   R="), 10.0L / std::sqrt(2.0L), 1e-3L);
    EXPECT_EQ(ReadAt({110, 60}), "");  // outside the circle
  }
}

// A band record over X 10..x_last (4 cells) and Y 20..320 (3 cells) whose
// Z is the plane 2x + 3y.
void MakeBandedPlane(PlotInfoRec& line, Real x_last) {
  line.PlotType = PlotTypeInd::BandedPlot;
  const std::int32_t nx = 4, ny = 3;
  std::vector<Real> xs{static_cast<Real>(nx), 10.0L, x_last};
  for (std::int32_t i = 0; i <= nx; ++i) {
    for (std::int32_t j = 0; j <= ny; ++j) {
      const Real x = 10.0L + (x_last - 10.0L) * i / nx;
      const Real y = 20.0L + 300.0L * j / ny;
      xs.push_back(2.0L * x + 3.0L * y);
    }
  }
  std::vector<Real> ys(16, 0.0L);
  ys[0] = ny;
  ys[1] = 20.0L;
  ys[2] = 320.0L;
  line.NPts = static_cast<std::int32_t>(xs.size());
  line.XYData[1] = xs;
  line.XYData[2] = ys;
}

TEST_F(PlotReadoutTest, BandedPlotShowsZOfTheGridPlane) {
  MakeBandedPlane(Line(), 110.0L);
  const struct {
    Point32 at;
    Real x, y;
  } points[] = {{{300, 200}, 60, 170}, {{137, 311}, 19.25L, 59},
                {{480, 70}, 105, 300}};
  for (const auto& p : points) {
    const std::string text = ReadAt(p.at);
    SCOPED_TRACE(text);
    EXPECT_NEAR(NumberAfter(text, "   Z="), 2 * p.x + 3 * p.y,
                1e-3L * (2 * p.x + 3 * p.y));
  }
  // A grid ending at x 60: beyond it there is no Z and no read-out.
  MakeBandedPlane(Line(), 60.0L);
  EXPECT_EQ(ReadAt({450, 200}), "");
  EXPECT_TRUE(Has(ReadAt({150, 200}), "Z="));
}

TEST_F(PlotReadoutTest, PressWithCrossHairsNamesTheRowUnderThePointer) {
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  table->NR = 5;
  table->Name = "Table 1";
  // Row 3 sits at pixel (300, 200); the others far from it.
  const Real x[] = {10, 30, 60, 90, 110};
  const Real y[] = {20, 100, 170, 250, 320};
  for (std::int32_t c = 1; c <= 2; ++c) {
    auto link = std::make_unique<TDataLink>();
    link->Column = c;
    link->VarNo = c;
    link->Data.assign(6, 0.0L);
    for (std::size_t r = 0; r < 5; ++r) link->Data[r] = c == 1 ? x[r] : y[r];
    table->Links.push_back(std::move(link));
  }
  TableData().TableLists[kParametricKind].push_back(std::move(table));
  PlotInfoRec& l = Line();
  l.TableNo = kParametricKind;
  l.MTRDataPtr = {kParametricKind, 1};
  l.AxisVar = {0, 1, 2};
  l.AxisName = {"", "T", "P"};
  l.SymbolNo = 1;
  l.SymbolSize = 9;
  l.FirstRun = 1;
  l.LastRun = 5;
  l.NPts = 5;
  l.XYData[1].assign(x, x + 5);
  l.XYData[2].assign(y, y + 5);
  mouse_->CrossHairsButtonClick(true);
  Press(302, 203);  // 13 px^2 from the symbol's centre, within 4^2
  const std::string text = mouse_->ReadOut();
  SCOPED_TRACE(text);
  const std::string tail = ":  Parametric Table 1: Row 3";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.rfind(" T=", 0), 0u);
  EXPECT_NEAR(NumberAfter(text, " T="), 60.0L, 1e-9L);
  EXPECT_NEAR(NumberAfter(text, "  P="), 170.0L, 1e-9L);
  EXPECT_FALSE(mouse_->Modal());
  // 25 px^2 is outside: no point, and the panel keeps what it showed.
  EXPECT_EQ(PointUnderPointer(Form(), {304, 203}), "");
  Press(304, 203);
  EXPECT_EQ(mouse_->ReadOut(), text);
}

constexpr std::int32_t kSteam = 26;  // the 1984 steam tables
constexpr std::int32_t kAirH2O = 2;
constexpr std::int32_t kR134a = 47;
// The 1984 formulation against IAPWS-95: enthalpy and saturation
// pressure within 0.25 %. P from (T, s) in the vapour moves by the
// formulations' entropy difference over R: 0.003 / 0.4615 kJ/kg-K.
constexpr Real kSteamTol = 0.0025L;
constexpr Real kSteamPfromSTol = 0.0065L;
// SI, K, kPa, per mass.
constexpr std::uint8_t kKelvinKPa =
    kPlotUnitsDefined | kSIPlot | kMassPlot | kkPPlot;

class PropertyReadoutTest : public PlotReadoutTest {
 protected:
  void SetUp() override {
    PlotReadoutTest::SetUp();
    SetUpPropertyClasses();
    // The user works in English units; the plots were made in SI.
    UnitInfoRec& u = G().UnitInfo;
    u.Units = Eng;
    u.TUnits = CF;
    u.PUnits = baratm;
    u.Specific = Molar;
    before_ = u;
    SetPropertyConversion(false);
  }
  void TearDown() override {
    EXPECT_EQ(G().UnitInfo, before_);
    EXPECT_FALSE(PropertyUnitsConverted());
    EXPECT_EQ(ErrorNumber(), 0);
    PlotReadoutTest::TearDown();
  }
  static void MakeChart(std::int32_t substance, std::int32_t code) {
    Form().Shown.PlotWInfo.SubstanceNo = substance;
    Form().Shown.PlotWInfo.UnitSettings = kKelvinKPa;
    Line().TableNo = -code;
  }
  static std::string StateAt(Real x, Real y) {
    std::string text = "axes";
    AppendPropertyState(Form(), x, y, text);
    return text;
  }

  UnitInfoRec before_;
};

TEST_F(PropertyReadoutTest, SteamTsInsideTheDomeShowsQuality) {
  MakeChart(kSteam, 11);
  for (const auto& f : CsvRows(kPropertyData + "/SteamSaturation.csv")) {
    const Real T = std::stold(f.at(0)), P = std::stold(f.at(1));
    if (T < 300.0L || T > 600.0L) continue;
    const Real hL = std::stold(f.at(4)), hV = std::stold(f.at(5));
    const Real sL = std::stold(f.at(6)), sV = std::stold(f.at(7));
    const Real x = 0.4L;
    const std::string text =
        StateAt(sL + x * (sV - sL), T);
    SCOPED_TRACE(text);
    EXPECT_NEAR(NumberAfter(text, "   P="), P, kSteamTol * P);
    const Real h = hL + x * (hV - hL);
    EXPECT_NEAR(NumberAfter(text, "   h="), h, kSteamTol * h);
    EXPECT_NEAR(NumberAfter(text, "   x="), x, 0.005L);
    EXPECT_TRUE(Has(text, "   v="));
    EXPECT_TRUE(Has(text, " kPa"));
  }
}

TEST_F(PropertyReadoutTest, SteamTsOutsideTheDomeHasNoQuality) {
  MakeChart(kSteam, 11);
  int rows = 0;
  for (const auto& f : CsvRows(kPropertyData + "/SteamReference.csv")) {
    if (f.at(0) != "tp" || f.at(1) != "vapour") continue;
    ++rows;
    const Real T = std::stold(f.at(2)), P = std::stold(f.at(3));
    const Real h = std::stold(f.at(4)), s = std::stold(f.at(6));
    const std::string text = StateAt(s, T);
    SCOPED_TRACE(text);
    EXPECT_NEAR(NumberAfter(text, "   P="), P, kSteamPfromSTol * P);
    EXPECT_NEAR(NumberAfter(text, "   h="), h, kSteamTol * h);
    EXPECT_FALSE(Has(text, "x="));
  }
  EXPECT_GE(rows, 4);
  // The axes are labelled with the chart's quantities and units.
  Line().MinV = {0.0L, 0.0L, 300.0L};
  Line().MaxV = {0.0L, 10.0L, 900.0L};
  const std::string axes = ReadAt({300, 200});
  EXPECT_EQ(axes.rfind(" s=5", 0), 0u) << axes;
  EXPECT_TRUE(Has(axes, "   T=600")) << axes;
}

TEST_F(PropertyReadoutTest, PsychrometricChartMeetsIapwsHumidAir) {
  MakeChart(kAirH2O, 51);
  Line().ConstValue = 101.325L;
  int rows = 0;
  for (const auto& f : CsvRows(kPropertyData + "/MoistAirStates.csv")) {
    const Real T = std::stold(f.at(0)), P = std::stold(f.at(1));
    const Real phi = std::stold(f.at(2)), W = std::stold(f.at(3));
    const Real v = std::stold(f.at(5)), D = std::stold(f.at(6));
    if (P != 101.325L || phi >= 1.0L) continue;
    ++rows;
    const std::string text = StateAt(T, W);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.rfind("T=", 0), 0u);
    EXPECT_NEAR(NumberAfter(text, "   rh="), phi, 0.005L);
    EXPECT_NEAR(NumberAfter(text, "   DP="), D, 0.06L);
    EXPECT_NEAR(NumberAfter(text, "   v="), v, 0.002L * v);
    // The wet bulb lies between the dew point and the dry bulb.
    const Real wb = NumberAfter(text, "   WB=");
    EXPECT_GE(wb, D - 0.06L);
    EXPECT_LE(wb, T + 0.06L);
    EXPECT_TRUE(Has(text, "   h="));
  }
  EXPECT_GE(rows, 8);
}

TEST_F(PropertyReadoutTest, NegativeTotalPressureShowsOnlyTheAxes) {
  MakeChart(kAirH2O, 51);
  Line().ConstValue = -1.0L;
  EXPECT_EQ(StateAt(293.15L, 0.007L), "axes");
  // Exchanged axes: w along X, T up.
  MakeChart(kAirH2O, 59);
  Line().ConstValue = 101.325L;
  EXPECT_TRUE(Has(StateAt(0.0072634924L, 293.15L), "rh=0.50"));
}

TEST_F(PropertyReadoutTest, R134aPhReadsAsThePropertyFunctions) {
  MakeChart(kR134a, 41);
  const Real h = 400.0L, P = 300.0L;  // [kJ/kg], [kPa]: superheated
  const Real h2 = 150.0L;             // inside the dome
  std::unique_ptr<PropertyObject> o = CreatePropertyObject(kR134a);
  ASSERT_NE(o, nullptr);
  // The property functions in the plot's units, as a user would call them.
  G().UnitInfo.Units = SI;
  G().UnitInfo.TUnits = KR;
  G().UnitInfo.PUnits = kP;
  G().UnitInfo.Specific = Mass;
  SetPropertyConversion(true);
  const auto call = [&](Real (PropertyObject::*op)(const PropInfoItems&),
                        Real hh) {
    o->NIndVar = 2;
    o->VarType = {kInH, kInP, 0};
    return (o.get()->*op)(PropInfoItems{hh, P, 0.0L});
  };
  const Real T = call(&PropertyObject::Temperature, h);
  const Real v = call(&PropertyObject::Volume, h);
  const Real s = call(&PropertyObject::Entropy, h);
  const Real x2 = call(&PropertyObject::Quality, h2);
  G().UnitInfo = before_;
  SetPropertyConversion(false);
  ClearError();
  // Four digits are shown.
  const std::string text = StateAt(h, P);
  SCOPED_TRACE(text);
  EXPECT_NEAR(NumberAfter(text, "   T="), T, 1e-3L * T);
  EXPECT_NEAR(NumberAfter(text, "   v="), v, 1e-3L * v);
  EXPECT_NEAR(NumberAfter(text, "   s="), s, 1e-3L * s);
  EXPECT_FALSE(Has(text, "x="));
  const std::string wet = StateAt(h2, P);
  EXPECT_NEAR(NumberAfter(wet, "   x="), x2, 1e-3L) << wet;
}

// An ideal gas's chart in Celsius: the object is made inside the read-out,
// and its set-up must not switch the conversion off for the calls that
// follow. Air at 300 K (26.85 C): h = 300.19 kJ/kg (ideal-gas air table,
// Cengel and Boles, Table A-17; zero at 0 K as the program's air).
TEST_F(PropertyReadoutTest, IdealGasChartInCelsiusConvertsItsInputs) {
  constexpr std::int32_t kAir = 1;
  MakeChart(kAir, 11);
  Form().Shown.PlotWInfo.UnitSettings = kKelvinKPa | kCPlot;
  const std::string text = StateAt(6.9L, 26.85L);
  SCOPED_TRACE(text);
  EXPECT_NEAR(NumberAfter(text, "   h="), 300.19L, 0.005L * 300.19L);
  // P v = R T with R = 8.31446 / 28.9647 = 0.28705 kJ/kg-K.
  const Real Pv = NumberAfter(text, "   P=") * NumberAfter(text, "   v=");
  EXPECT_NEAR(Pv / 300.0L, 0.28705L, 0.005L * 0.28705L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// PropertyPlotModelTest.cpp - the Property Plot dialog's model: the substance
// list, the chart each substance kind allows, the lines proposed by the
// substances' property objects, the remembered choices, the group
// toggles, the reference state of Helmholtz fluids, the fluid information
// and the checks of OK.
#include "plots/propplot/PropertyPlotModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "plots/propplot/PropPlotUnits.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/martinhou/MartinHouClasses.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kR12 = 16;
// The same number indexes G().SubstanceTable and is what RegisterPropertyClass and
// CreatePropertyObject take.
constexpr std::int32_t kR134a = 47;

// IAPWS-IF97 region 4: the saturation pressure [MPa] at T [K], the
// industrial formulation's closed form.
Real IF97SaturationPressure(Real T) {
  // Element 0 is a filler so that n[1] to n[10] keep the numbering of the formulation.
  constexpr Real n[] = {0.0L,
                        0.11670521452767e4L,
                        -0.72421316703206e6L,
                        -0.17073846940092e2L,
                        0.12020824702470e5L,
                        -0.32325550322333e7L,
                        0.14915108613530e2L,
                        -0.48232657361591e4L,
                        0.40511340542057e6L,
                        -0.23855557567849L,
                        0.65017534844798e3L};
  const Real th = T + n[9] / (T - n[10]);
  const Real A = th * th + n[1] * th + n[2];
  const Real B = n[3] * th * th + n[4] * th + n[5];
  const Real C = n[6] * th * th + n[7] * th + n[8];
  // Solves A*b^2 + B*b + C = 0 for b, the fourth root of the pressure, in the form with C on top.
  // The result is in MPa, so a caller that compares with kPa multiplies by 1000.
  return std::pow(2.0L * C / (-B + std::sqrt(B * B - 4.0L * A * C)), 4.0L);
}

// A Helmholtz fluid's object as the engine will answer the default
// queries: fixed values that show whether the dialog passes them on,
// rounds them and ticks them.
class StandInFluid : public PropertyObject {
 public:
  // The count goes back through NCode and the values through Info from index 1 on. The point count
  // and the two curve arrays stay unnamed because these queries return no curves.
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t&, XYArrayPtr&, XYArrayPtr&) override {
    switch (Code) {
      case 10:
      case 70:
        NCode = 4;
        for (std::int32_t k = 1; k <= 4; ++k) Info[k] = 1000.0L * k + 0.5L;
        return;
      case 15:
      case 25:
        NCode = 3;
        // Gives 0.01234, 0.02468 and 0.03702, which have more digits than the group 2 rounding
        // keeps, so the dialog must show 0.012, 0.024 and 0.037.
        for (std::int32_t k = 1; k <= 3; ++k) Info[k] = 0.01234L * k;
        return;
      case 88:
        NCode = 6;
        // Gives 123.4, 146.8, 170.2, 193.6, 217 and 240.4. They fall on both sides of the steps of
        // five: 217 goes up to 220 while 240.4 ends on 240.
        for (std::int32_t k = 1; k <= 6; ++k) Info[k] = 100.0L + 23.4L * k;
        return;
      // Any other code leaves the count and the values as the caller passed them in.
      default:
        return;
    }
  }
};

std::unique_ptr<PropertyObjectRec> MakeStandIn() {
  return std::make_unique<StandInFluid>();
}
// Plays a class whose object cannot be made; registered in place of a real factory, it gives the
// dialog a null object.
std::unique_ptr<PropertyObjectRec> MakeNothing() { return nullptr; }

// Turns a shown text back into a number. A text that is no number is recorded as a failure and the
// run goes on, since a fatal ASSERT is not allowed in a function that returns a value.
Real Number(const std::string& text) {
  Real v = 0.0L;
  EXPECT_TRUE(StrToExtended(text, v)) << text;
  return v;
}

class PropertyPlotModelTest : public PropertyTest {
 protected:
  // The units are chosen after the base set-up so that it cannot overwrite them. Tests that need
  // English or molar units change them afterwards.
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }

  // Looks for the exact name, upper and lower case included. A missing name is recorded as a
  // failure and gives -1, the value the model itself uses for no selection.
  static std::int32_t IndexOf(const PropertyPlotModel& d,
                              std::string_view name) {
    for (std::size_t i = 0; i < d.Substances.size(); ++i)
      if (d.Substances[i].Text == name) return static_cast<std::int32_t>(i);
    ADD_FAILURE() << name << " is not listed";
    return -1;
  }

  // A dialog activated, with `name` chosen and then `chart` clicked
  // (the psychrometric chart has no button: nothing clicked).
  static std::unique_ptr<PropertyPlotModel> Open(
      std::string_view name, PropertyPlotType chart = PropertyPlotType::TS) {
    auto d = std::make_unique<PropertyPlotModel>();
    // Activation fills Substances, so it must come before IndexOf. The chart is clicked last
    // because selecting a substance can replace the current chart.
    d->FormActivate();
    d->SelectSubstance(IndexOf(*d, name));
    if (chart != PropertyPlotType::Psy) d->ChartClick(chart);
    return d;
  }

  // The values shown in rows base+1 .. base+6 that are not blank.
  static std::vector<Real> Values(const PropertyPlotModel& d,
                                  std::int32_t base) {
    // Blank rows are skipped, so a position in the result is not a row number: rows "", "1", "2"
    // give {1, 2}.
    std::vector<Real> v;
    for (std::int32_t r = 1; r <= 6; ++r)
      if (!d.EditBox[base + r].empty())
        v.push_back(Number(d.EditBox[base + r]));
    return v;
  }

  // Counts ticks whether or not the row has a value, so a ticked blank row would make this differ
  // from the size of Values.
  static std::int32_t Ticked(const PropertyPlotModel& d, std::int32_t base) {
    std::int32_t n = 0;
    for (std::int32_t r = 1; r <= 6; ++r) n += d.CheckBox[base + r].Checked;
    return n;
  }

  // What `substance`'s own object answers to default query `code`.
  static std::vector<Real> Answer(std::int32_t substance, std::int32_t code,
                                  std::int32_t count_in) {
    auto o = CreatePropertyObject(substance);
    EXPECT_NE(o, nullptr);
    InfoArray info{};
    // The values are input as well as output: the steam object, for one, reads these sevenths as
    // the places of its isobars between two temperatures.
    for (std::int32_t i = 1; i <= 6; ++i) info[i] = i / 7.0L;
    // The count also goes both ways. With 0 passed in, an object that does not answer the query
    // yields an empty list.
    std::int32_t n = count_in;
    std::int32_t points = 0;
    XYArrayPtr x;
    XYArrayPtr y;
    o->Plots(code, n, info, points, x, y);
    // Info counts from 1, so element 0 is left out, and the result is capped at the six rows a
    // group has.
    return {info.begin() + 1, info.begin() + 1 + std::min(n, 6)};
  }

  ScriptedServices& Services() { return services(); }
};

// Values are shown to four significant figures.
constexpr Real kShownTol = 1e-3L;

void ExpectValues(const std::vector<Real>& shown,
                  const std::vector<Real>& expected) {
  // Stops before the loop could index past the shorter list. It ends this helper alone; the
  // calling test goes on.
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The error is taken relative to the expected value, with 1 in place of a zero to avoid
    // dividing by it. Four figures can be off by 0.5 in 1000, or 5e-4, which stays within
    // kShownTol.
    const Real scale = expected[i] == 0.0L ? 1.0L : std::fabs(expected[i]);
    EXPECT_NEAR(static_cast<double>((shown[i] - expected[i]) / scale), 0.0,
                static_cast<double>(kShownTol))
        << "row " << i + 1;
  }
}

TEST_F(PropertyPlotModelTest,
       ListOmitsMixturesAndOldCopiesFirstUseTakesEntry0) {
  PropertyPlotModel d;
  // The flag is set by construction, before the form is activated.
  EXPECT_TRUE(G().DialogOpen);
  d.FormActivate();
  // Without this check an empty list would pass the loop below untested and leave no entry 0 to
  // look at.
  ASSERT_GT(d.Substances.size(), 100u);
  for (std::size_t i = 0; i < d.Substances.size(); ++i) {
    const PropPlotListItem& item = d.Substances[i];
    SCOPED_TRACE(item.Text);
    EXPECT_EQ(UpperAscii(item.Text).find("_MH"), std::string::npos);
    EXPECT_NE(G().SubstanceTable[item.Substance].Kind, kKindBrine);
    EXPECT_NE(item.Substance, 158);
    EXPECT_EQ(G().SubstanceTable[item.Substance].Name, item.Text);
    if (i > 0) {
      // Strictly less, so the list is sorted without regard to case and also holds no two names
      // that differ just in case.
      EXPECT_LT(CompareUpperAscii(d.Substances[i - 1].Text, item.Text), 0);
    }
  }
  EXPECT_EQ(d.SubstanceIndex, 0);
  EXPECT_EQ(d.PropPlotType, PropertyPlotType::TS);
  // Entry 0 shows its own object's proposals, ticked.
  const std::vector<Real> own = Answer(d.Substances[0].Substance, 10, 0);
  // Compares the number of rows, not their values; the tests further down check the values.
  EXPECT_EQ(Values(d, 0).size(), own.size());
  EXPECT_EQ(Ticked(d, 0), static_cast<std::int32_t>(own.size()));
}

TEST_F(PropertyPlotModelTest, EachKindGetsTheChartsItAllows) {
  struct Case {
    const char* name;
    const char* substance;
    // The chart in use before the substance is selected; got is the chart the selection must
    // leave.
    PropertyPlotType asked;
    PropertyPlotType got;
    bool th_enabled;
    bool vh_shown;
    const char* v_caption;  // constantvRB while vhGroupBox shows
  };
  using T = PropertyPlotType;
  const Case cases[] = {
      {"ideal gas T-h", "Air", T::TH, T::TS, false, false, ""},
      {"ideal gas from the psychrometric chart", "Air", T::Psy, T::TS, false,
       false, ""},
      {"kind 2 T-h", "Steam", T::TH, T::TS, false, false, ""},
      {"Helmholtz T-h", "R134a", T::TH, T::TH, true, false, ""},
      {"Helmholtz T-s", "R134a", T::TS, T::TS, true, true, "v"},
      {"Helmholtz T-v", "R134a", T::TV, T::TV, true, true, "s"},
      {"Helmholtz P-v", "R134a", T::PV, T::PV, true, false, ""},
      {"kind 2 T-s", "Water", T::TS, T::TS, false, false, ""},
      {"moist air from T-v", "AirH2O", T::TV, T::Psy, false, false, ""},
  };
  // The order is the point of the test: the chart is set first and the substance chosen after it,
  // so the selection must keep or replace the chart. T-h survives for R134a, but Air falls back to
  // T-s.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PropertyPlotModel d;
    d.FormActivate();
    if (c.asked == T::Psy) {
      // The psychrometric chart has no button, so it is reached by selecting moist air.
      d.SelectSubstance(IndexOf(d, "AirH2O"));
      ASSERT_EQ(d.PropPlotType, T::Psy);
    } else {
      d.ChartClick(c.asked);
    }
    d.SelectSubstance(IndexOf(d, c.substance));
    EXPECT_EQ(d.PropPlotType, c.got);
    const bool psy = c.got == T::Psy;
    // The psychrometric chart hides the chart buttons.
    if (!psy) {
      EXPECT_EQ(d.ChartButton[7].Enabled, c.th_enabled);
    }
    EXPECT_EQ(d.vhGroupBox.Visible, c.vh_shown);
    if (c.vh_shown) {
      EXPECT_EQ(d.constantvRB.Caption, c.v_caption);
    }
    if (c.got != T::Psy) {
      EXPECT_TRUE(d.ChartButton[ChartCode(c.got)].Checked);
    }
    EXPECT_EQ(d.PressureGB.Visible, psy);
    EXPECT_EQ(d.MollierCB.Visible, psy);
    EXPECT_EQ(d.PlotTypeGB.Visible, !psy);
    // The psychrometric chart shows its volume lines in group 2.
    EXPECT_TRUE(d.SecondLinesGroup.Visible);
    // The same box serves as the relative humidity switch on the psychrometric chart, so it stays
    // visible for AirH2O; among these substances just Air hides it.
    EXPECT_EQ(d.doQualityB.Visible, std::string_view(c.substance) != "Air");
  }
}

TEST_F(PropertyPlotModelTest, SteamIsobarsComeFromFractionsOfSevenths) {
  auto d = Open("Steam");
  // The object places isobar i at Tc - (i/7)(Tc - Tt), Tc and Tt of its
  // 1984 formulation.
  constexpr Real kTc = 647.134L;
  constexpr Real kTt = 273.16L;
  // Isobar 1 lies at 647.134 - 373.974/7 = 593.709 K and isobar 4 at 433.435 K. The factor 1000
  // turns MPa into the kPa shown.
  std::vector<Real> expected;
  for (std::int32_t i = 1; i <= 4; ++i)
    expected.push_back(1000.0L *
                       IF97SaturationPressure(kTc - i / 7.0L * (kTc - kTt)));
  // The object's estimate and IF97 agree to a few parts in a thousand.
  const std::vector<Real> shown = Values(*d, 0);
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < shown.size(); ++i)
    EXPECT_NEAR(static_cast<double>(shown[i] / expected[i]), 1.0, 5e-3);
  EXPECT_EQ(Ticked(*d, 0), 4);
  // Caption[1] holds the group's tick mark, 'X' or a blank.
  EXPECT_EQ(d->FirstLinesGroup.Caption[1], 'X');
  EXPECT_EQ(d->CheckBox[1].Caption, "P =");
  EXPECT_EQ(d->Labels[1], " [kPa]");
  // Row 11 is the first row of the second group; rows 1 to 6 belong to the first.
  EXPECT_EQ(d->CheckBox[11].Caption, "v =");
  EXPECT_EQ(d->Labels[11], " [m^3/kg]");
}

TEST_F(PropertyPlotModelTest, GroupTwoRoundingAndTicksFollowTheChart) {
  struct Case {
    const char* substance;
    PropertyPlotType chart;
    std::int32_t code;
    // Rounding and ticking are separate: P-v shows raw values unticked, P-h raw values ticked, and
    // T-s and T-v rounded values ticked.
    bool rounded;
    bool ticked;
    const char* caption;
    std::int32_t unit;
  };
  using T = PropertyPlotType;
  const Case cases[] = {
      {"Air", T::TS, 15, true, true, "v =", kPropUnitV},
      {"Air", T::TV, 25, true, true, "s =", kPropUnitS},
      {"Air", T::PV, 35, false, false, "s=", kPropUnitS},
      {"Air", T::PH, 45, false, true, "s=", kPropUnitS},
      {"Steam", T::TS, 15, true, true, "v =", kPropUnitV},
      {"Steam", T::TV, 25, true, true, "s =", kPropUnitS},
      {"Steam", T::PV, 35, false, false, "s=", kPropUnitS},
      {"Steam", T::PH, 45, false, true, "s=", kPropUnitS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.substance) + " " + std::to_string(c.code));
    auto d = Open(c.substance, c.chart);
    // Asks a fresh object the query the dialog should have made, so the expected numbers follow
    // the object and are not written down here.
    std::vector<Real> expected = Answer(d->SelectedSubstance(), c.code, 6);
    // An object that proposes nothing would make the comparisons below pass without testing
    // anything.
    ASSERT_FALSE(expected.empty());
    if (c.rounded)
      for (Real& v : expected) v = RoundPlotValue(2, v);
    ExpectValues(Values(*d, 10), expected);
    EXPECT_EQ(Ticked(*d, 10),
              c.ticked ? static_cast<std::int32_t>(expected.size()) : 0);
    EXPECT_EQ(d->SecondLinesGroup.Caption[1], c.ticked ? 'X' : ' ');
    // Caption and unit are set on all six rows, also on those the object left blank.
    for (std::int32_t r = 11; r <= 16; ++r) {
      EXPECT_EQ(d->CheckBox[r].Caption, c.caption);
      EXPECT_EQ(d->Labels[r], DialogUnitLabel(SUnits(c.unit).Label));
    }
  }
}

TEST_F(PropertyPlotModelTest, IdealGasIsobarsAndIsotherms) {
  // The ideal gases propose 100, 200, 500 and 1000 kPa; 1 kPa is
  // 0.1450377 psia.
  G().UnitInfo.Units = Eng;
  // The temporary dialog lives until the end of the full statement, so reading it through the
  // dereferenced pointer is valid. Group 1 values are not rounded: 29.00755 stays and does not
  // become 30.
  ExpectValues(Values(*Open("Air"), 0),
               {14.50377L, 29.00755L, 72.51887L, 145.0377L});
  EXPECT_EQ(Open("Air")->Labels[1], " [psia]");
  // The units must be back before the next Open, which makes its proposals in the settings it
  // finds.
  UseKelvinKJ();
  auto d = Open("Air");
  ExpectValues(Values(*d, 0), {100.0L, 200.0L, 500.0L, 1000.0L});
  d->ChartClick(PropertyPlotType::PV);
  EXPECT_EQ(d->CheckBox[1].Caption, "T =");
  EXPECT_EQ(d->Labels[1], " [K]");
  EXPECT_EQ(Values(*d, 0).size(), 6u);
  EXPECT_EQ(Ticked(*d, 0), 6);
  // The h-s chart has no second group: it is hidden and its count of lines is 0, while the first
  // group returns to isobars.
  d->ChartClick(PropertyPlotType::HS);
  EXPECT_FALSE(d->SecondLinesGroup.Visible);
  EXPECT_EQ(d->NS, 0);
  EXPECT_EQ(d->CheckBox[1].Caption, "P =");
}

TEST_F(PropertyPlotModelTest, PsychrometricVolumeLinesByUnitSystem) {
  struct Case {
    const char* name;
    UnitSystem units;
    SpecificBasis basis;
    Real first;
    Real step;
    const char* label;
  };
  // Molar rows are the mass rows times 29: 0.8 becomes 23.2 and the step 0.025 becomes 0.725. In
  // SI mass units the six lines run from 0.8 to 0.925.
  const Case cases[] = {
      {"SI mass", SI, Mass, 0.8L, 0.025L, " [m3/kg]"},
      {"SI molar", SI, Molar, 0.8L * 29, 0.025L * 29, " [m3/kmol]"},
      {"English mass", Eng, Mass, 13.0L, 0.5L, " [ft3/lbm]"},
      {"English molar", Eng, Molar, 13.0L * 29, 0.5L * 29, " [ft3/lbmol]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().UnitInfo.Units = c.units;
    G().UnitInfo.Specific = c.basis;
    auto d = Open("AirH2O", PropertyPlotType::Psy);
    ASSERT_EQ(d->PropPlotType, PropertyPlotType::Psy);
    std::vector<Real> expected;
    for (std::int32_t k = 0; k < 6; ++k)
      expected.push_back(c.first + k * c.step);
    ExpectValues(Values(*d, 10), expected);
    EXPECT_EQ(Ticked(*d, 10), 6);
    EXPECT_EQ(d->CheckBox[11].Caption, "v=");
    // These labels use the plain writing, m3 and not m^3, as SUnits gives it for code -6.
    EXPECT_EQ(d->Labels[11], c.label);
    EXPECT_EQ(d->CheckBox[1].Caption, "wb=");
    EXPECT_EQ(Ticked(*d, 0), 6);
    EXPECT_EQ(d->doQualityB.Caption, kRelHumCaption);
    EXPECT_TRUE(d->doQualityB.Checked);
    EXPECT_FALSE(d->vhGroupBox.Visible);
    // The range and pressure the object proposes, one decimal.
    EXPECT_EQ(d->PressureV, c.units == SI ? "101.3" : "14.7");
    EXPECT_EQ(d->PressureUnits, c.units == SI ? " [kPa]" : " [psia]");
  }
}

TEST_F(PropertyPlotModelTest, HelmholtzFluidShowsWhatItsObjectProposes) {
  RegisterPropertyClass(kR134a, MakeStandIn);
  auto d = Open("R134a");
  ExpectValues(Values(*d, 0), {1000.5L, 2000.5L, 3000.5L, 4000.5L});
  // Group 2 keeps the count the object gives; its values are rounded.
  ExpectValues(Values(*d, 10), {0.012L, 0.024L, 0.037L});
  EXPECT_EQ(Ticked(*d, 10), 3);
  EXPECT_TRUE(d->ReferenceBox.Visible);
  // Lines of constant h: the object's values, rounded up to fives.
  d->constantvRBClick(/*h=*/true);
  EXPECT_EQ(d->CheckBox[11].Caption, "h =");
  EXPECT_EQ(d->Labels[11], " [kJ/kg]");
  ExpectValues(Values(*d, 10),
               {125.0L, 150.0L, 170.0L, 195.0L, 220.0L, 240.0L});
  d->ChartClick(PropertyPlotType::TV);
  // The first button now means s and its caption changes, but the choice of constant h made on the
  // T-s chart is kept until the button is clicked.
  EXPECT_EQ(d->constantvRB.Caption, "s");
  EXPECT_EQ(d->CheckBox[11].Caption, "h =");
  d->constantvRBClick(/*h=*/false);
  EXPECT_EQ(d->CheckBox[11].Caption, "s =");
  d->ChartClick(PropertyPlotType::TH);
  ExpectValues(Values(*d, 0), {1000.5L, 2000.5L, 3000.5L, 4000.5L});
  EXPECT_EQ(d->CheckBox[11].Caption, "s =");
  ExpectValues(Values(*d, 10), {0.012L, 0.024L, 0.037L});
  EXPECT_EQ(Ticked(*d, 10), 3);
}

TEST_F(PropertyPlotModelTest, HelmholtzIsobarsAreSaturationPressures) {
  // Once the engine proposes lines: PSat at Tc - (Tc - Tlow)(i - 0.5)/4.
  if (Answer(kR134a, 10, 0).empty())
    GTEST_SKIP() << "the Helmholtz engine proposes no lines yet";
  auto d = Open("R134a");
  // A second object of the same fluid supplies the temperatures; the cast is needed because TCC
  // and TPlotLow are read through GenEOS.
  auto o = CreatePropertyObject(kR134a);
  auto* eos = dynamic_cast<GenEOS*>(o.get());
  ASSERT_NE(eos, nullptr);
  const Real Tc = eos->TCC;
  const Real Tlow = eos->TPlotLow;
  // The four temperatures are the middles of four equal parts between Tc and Tlow: 1/8, 3/8, 5/8
  // and 7/8 of the way down.
  std::vector<Real> expected;
  for (std::int32_t i = 1; i <= 4; ++i)
    expected.push_back(Call(*o, &PropertyObject::P_sat, {kInT},
                            {Tc - (Tc - Tlow) * (i - 0.5L) / 4}));
  ExpectValues(Values(*d, 0), expected);
}

TEST_F(PropertyPlotModelTest, OkRemembersTheChoicesForTheNextOpening) {
  {
    // The inner block destroys this dialog before the next one is built, so what the second one
    // shows can come just from the remembered choices.
    auto d = Open("Steam", PropertyPlotType::TV);
    d->EditBox[2] = "150";
    d->CheckBox[3].Checked = false;
    d->EditBox[12] = "";
    // Leaving a blank edit unticks its row, so row 12 must come back both empty and unticked.
    d->EditExit(12);
    ASSERT_TRUE(d->OKBtnClick());
  }
  EXPECT_FALSE(G().DialogOpen);
  PropertyPlotModel again;
  again.FormActivate();
  EXPECT_EQ(again.Substances[again.SubstanceIndex].Text, "Steam");
  EXPECT_EQ(again.PropPlotType, PropertyPlotType::TV);
  EXPECT_TRUE(again.ChartButton[2].Checked);
  EXPECT_EQ(again.EditBox[2], "150");
  EXPECT_TRUE(again.CheckBox[2].Checked);
  EXPECT_FALSE(again.CheckBox[3].Checked);
  EXPECT_EQ(again.EditBox[12], "");
  EXPECT_FALSE(again.CheckBox[12].Checked);
  EXPECT_TRUE(again.CheckBox[11].Checked);

  // Forgetting the index (a unit-system switch) starts from the defaults.
  G().PropPlot.PropPlotListIndex = -1;
  PropertyPlotModel fresh;
  fresh.FormActivate();
  EXPECT_EQ(fresh.SubstanceIndex, 0);
  // Forgetting the index resets the substance and its lines but not the chart, which is still the
  // remembered T-v.
  EXPECT_EQ(fresh.PropPlotType, PropertyPlotType::TV);
  EXPECT_NE(fresh.EditBox[2], "150");
}

TEST_F(PropertyPlotModelTest, MacroModeSelectsTheSubstanceByName) {
  PropPlotChoices& r = G().PropPlot;
  r.PropPlotMacroMode = true;
  // Written with a capital A on purpose: the lookup ignores case and must find R134a.
  r.PropPlotSubstance = "R134A";
  // The name must win over this index. It is also not -1, which would make the dialog start from
  // its defaults.
  r.PropPlotListIndex = 1;
  r.PropPlotKind = static_cast<std::int32_t>(PropertyPlotType::PH);
  r.PropPlotValues1[1] = "-10";
  r.PropPlotOn1[1] = true;
  PropertyPlotModel d;
  d.FormActivate();
  ASSERT_GE(d.SubstanceIndex, 0);
  EXPECT_EQ(d.Substances[d.SubstanceIndex].Text, "R134a");
  EXPECT_EQ(d.PropPlotType, PropertyPlotType::PH);
  EXPECT_EQ(d.EditBox[1], "-10");
  EXPECT_TRUE(d.CheckBox[1].Checked);
  // The remembered ticks are taken as they are; no proposals are made that would tick row 2.
  EXPECT_FALSE(d.CheckBox[2].Checked);
  // A name the list lacks selects nothing and proposes nothing.
  r.PropPlotSubstance = "NOSUCHFLUID";
  PropertyPlotModel none;
  none.FormActivate();
  EXPECT_EQ(none.SubstanceIndex, -1);
  // With nothing selected the index is -1 and the substance number is 0.
  EXPECT_EQ(none.SelectedSubstance(), 0);
}

TEST_F(PropertyPlotModelTest, GroupToggleOnlyOnTheCaptionLine) {
  struct Case {
    const char* name;
    std::int32_t y;
    std::vector<const char*> texts;  // rows 1..6
    std::vector<bool> before;
    std::vector<bool> after;
    char mark;
  };
  // The first row with text decides: if it is ticked, the group goes off, otherwise the rows with
  // text go on. A lone space counts as blank, so row 2 of the second case loses its tick. Height
  // 10 still belongs to the caption line, 11 does not.
  const Case cases[] = {
      {"first filled row ticked: all off",
       10,
       {"", "1", "2", "", "3", ""},
       {false, true, false, false, true, true},
       {false, false, false, false, false, false},
       ' '},
      {"first filled row unticked: filled rows on",
       3,
       {"1", " ", "2", "", "", ""},
       {false, true, true, false, false, false},
       {true, false, true, false, false, false},
       'X'},
      {"below the caption line",
       11,
       {"1", "2", "", "", "", ""},
       {true, true, false, false, false, false},
       {true, true, false, false, false, false},
       'X'},
      {"every edit blank",
       0,
       {"", " ", "", "", "", ""},
       {true, false, false, false, false, false},
       {true, false, false, false, false, false},
       'X'},
  };
  for (const Case& c : cases) {
    for (std::int32_t group = 1; group <= 2; ++group) {
      SCOPED_TRACE(std::string(c.name) + " group " + std::to_string(group));
      PropertyPlotModel d;
      const std::int32_t base = group == 1 ? 0 : 10;
      for (std::int32_t r = 1; r <= 6; ++r) {
        d.EditBox[base + r] = c.texts[r - 1];
        d.CheckBox[base + r].Checked = c.before[r - 1];
      }
      // The click carries no position, so the press must come first to tell the model the height.
      d.GroupBoxMouseDown(group, c.y);
      d.GroupBoxClick(group);
      for (std::int32_t r = 1; r <= 6; ++r)
        EXPECT_EQ(d.CheckBox[base + r].Checked, c.after[r - 1]) << "row " << r;
      EXPECT_EQ(
          (group == 1 ? d.FirstLinesGroup : d.SecondLinesGroup).Caption[1],
          c.mark);
    }
  }
}

TEST_F(PropertyPlotModelTest, PressInAnEditTicksLeavingItBlankUnticks) {
  PropertyPlotModel d;
  // One edit from each group; the tag is the row index used by EditBox and CheckBox.
  for (std::int32_t tag : {4, 15}) {
    SCOPED_TRACE(tag);
    d.EditMouseDown(tag);
    EXPECT_TRUE(d.CheckBox[tag].Checked);
    d.EditBox[tag] = "12";
    d.EditExit(tag);
    EXPECT_TRUE(d.CheckBox[tag].Checked);
    // Spaces alone count as blank.
    d.EditBox[tag] = "   ";
    d.EditExit(tag);
    EXPECT_FALSE(d.CheckBox[tag].Checked);
  }
}

TEST_F(PropertyPlotModelTest, ReferenceChoiceOfTheSharedEntry) {
  struct Case {
    const char* name;
    std::int32_t substance;
    std::int32_t entry;
  };
  // The first four fluids keep their reference choice in another entry of the table; R134a uses
  // its own.
  const Case cases[] = {{"R744", 43, 29},
                        {"R717", 41, 50},
                        {"R600", 40, 54},
                        {"R290", 39, 52},
                        {"R134a", kR134a, kR134a}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stand-in keeps the engines' state cache untouched.
    RegisterPropertyClass(c.substance, MakeStandIn);
    G().SubstanceTable[c.entry].RefChoice = 2;
    auto d = Open(c.name);
    EXPECT_TRUE(d->ReferenceBox.Visible);
    EXPECT_EQ(d->ReferenceListIndex, 2);
    G().CompiledOK = true;
    // Marker values that differ from 999, so the loop below can tell which elements the change of
    // reference resets: 1 to 11, with 12 left alone.
    G().StateCache.fill(5.0L);
    // This text must vanish, which shows that the proposals replace what was typed.
    d->EditBox[1] = "typed";
    d->ReferenceListChange(3);
    EXPECT_EQ(G().SubstanceTable[c.entry].RefChoice, 3);
    if (c.entry != c.substance) {
      EXPECT_EQ(G().SubstanceTable[c.substance].RefChoice, 0);
    }
    EXPECT_FALSE(G().CompiledOK);
    for (std::int32_t i = 1; i <= 11; ++i) EXPECT_EQ(G().StateCache[i], 999.0L);
    EXPECT_EQ(G().StateCache[12], 5.0L);
    // The proposals are made again.
    ExpectValues(Values(*d, 0), {1000.5L, 2000.5L, 3000.5L, 4000.5L});
    // Puts the default back so that the choice does not outlive its case.
    G().SubstanceTable[c.entry].RefChoice = 0;
  }
  // Other kinds have no reference choice.
  for (const char* name : {"Steam", "Air", "AirH2O"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Open(name)->ReferenceBox.Visible);
  }
}

TEST_F(PropertyPlotModelTest, NewReferenceStateReachesTheEnthalpyOfR134a) {
  auto d = Open("R134a");
  ASSERT_TRUE(d->ReferenceBox.Visible);
  // Makes a new object on every call, so each value is computed after the latest change of
  // reference. Quality 0 selects saturated liquid.
  auto h_at = [](std::int32_t code, Real value) {
    auto o = CreatePropertyObject(kR134a);
    return Call(*o, &PropertyObject::Enthalpy, {code, kInX}, {value, 0.0L});
  };
  // Saturated liquid: h = 200 kJ/kg at 0 C (IIR), 0 at 101.325 kPa (NBP),
  // 0 at -40 C (ASHRAE).
  constexpr Real kTol = 1e-6L;
  // Choice 3 is the IIR state, 1 the NBP and 2 the ASHRAE state. 273.15 K is 0 C and 233.15 K is
  // -40 C.
  d->ReferenceListChange(3);
  EXPECT_NEAR(static_cast<double>(h_at(kInT, 273.15L)), 200.0,
              static_cast<double>(kTol));
  d->ReferenceListChange(1);
  EXPECT_NEAR(static_cast<double>(h_at(kInP, 101.325L)), 0.0,
              static_cast<double>(kTol));
  d->ReferenceListChange(2);
  EXPECT_NEAR(static_cast<double>(h_at(kInT, 233.15L)), 0.0,
              static_cast<double>(kTol));
  G().SubstanceTable[kR134a].RefChoice = 0;
}

TEST_F(PropertyPlotModelTest, ObjectThatCannotBeMadeKeepsTheControls) {
  RegisterPropertyClass(kR12, MakeNothing);
  // Sound numbers count from 1 while the array counts from 0.
  G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;  // a beep
  auto d = Open("Steam");
  const std::vector<Real> before = Values(*d, 0);
  // Taken after the opening, so the check below counts just the beep caused by the failed
  // selection.
  const int beeps = Services().beeps;
  d->SelectSubstance(IndexOf(*d, "R12"));
  EXPECT_EQ(Services().beeps, beeps + 1);
  // The selection does move to R12, but the rows keep the values and the four ticks of steam.
  EXPECT_EQ(d->Substances[d->SubstanceIndex].Text, "R12");
  EXPECT_EQ(Values(*d, 0), before);
  EXPECT_EQ(Ticked(*d, 0), 4);
}

// A fluid of the table without its data (R500 has no coefficient record)
// is not offered; chosen anyway (a remembered or typed name), OK makes no
// plot and says why, as a property call on it does (215 naming it).
TEST_F(PropertyPlotModelTest, FluidWithoutDataIsNotOfferedAndOkSaysWhy) {
  constexpr std::int32_t kR500 = 23;
  // Guards the number above: if the table were reordered, the test would stop here instead of
  // checking another fluid.
  ASSERT_EQ(G().SubstanceTable[kR500].Name, "R500");
  RegisterMartinHouClasses();  // as the program's start registers them
  PropertyPlotModel d;
  d.FormActivate();
  for (const PropPlotListItem& item : d.Substances)
    EXPECT_NE(item.Substance, kR500) << item.Text;
  // The two fluids that do have data must stay in the list, so leaving out too much would also
  // fail.
  EXPECT_GE(IndexOf(d, "R134a"), 0);
  EXPECT_GE(IndexOf(d, "R12"), 0);
  // Added by hand at the end of the list, which is why the selected index is the size minus one.
  d.Substances.push_back({"R500", kR500});
  d.SelectSubstance(static_cast<std::int32_t>(d.Substances.size()) - 1);
  bool plotted = false;
  // The assignment yields true, so the action reports success as well as recording that it ran.
  d.PlotAction = [&plotted](PropertyPlotModel&) { return plotted = true; };
  EXPECT_FALSE(d.OKBtnClick());
  EXPECT_FALSE(plotted);
  EXPECT_EQ(ErrorNumber(G()), kErrPropertyData);
  EXPECT_EQ(GetMessageText(kErrPropertyData),
            "R500 data are not available for this substance or the "
            "substance does not exist in the database.");
}

TEST_F(PropertyPlotModelTest, FluidInfoOpensHelpOrShowsTheDescription) {
  G().FluidInfoTexts = {"first user fluid", "second user fluid"};
  auto d = Open("Steam");
  SubstanceRec& steam = G().SubstanceTable[26];
  // A negative value picks a line of the texts counted from 1: -2 shows the second, and -3 is past
  // the end of the two lines.
  steam.HelpContext = -2;
  d->FluidInfoClick();
  ASSERT_EQ(Services().boxes.size(), 1u);
  EXPECT_EQ(Services().boxes[0].text, "second user fluid");
  EXPECT_EQ(Services().beeps, 0);
  // A line the list does not hold shows nothing.
  steam.HelpContext = -3;
  d->FluidInfoClick();
  steam.HelpContext = 0;
  d->FluidInfoClick();
  // Still the one box from -2: neither -3 nor 0 added another, and no help page was opened.
  EXPECT_EQ(Services().boxes.size(), 1u);
  EXPECT_TRUE(Services().help_pages.empty());
}

TEST_F(PropertyPlotModelTest, OkRejectsEntriesThatAreNoNumbers) {
  G().FormatInfo.Sounds[kSoundError - 1] = 1;
  {
    auto d = Open("Steam");
    d->EditBox[3] = "12a";
    EXPECT_FALSE(d->OKBtnClick());
    EXPECT_EQ(d->RejectedTag, 3);
    clock().AdvanceMs(2000);  // beeps come at most once a second
    d->EditBox[3] = "120";
    d->EditBox[14] = "x";
    // Row 14 is ticked explicitly so that its text is checked; once it is unticked, the same bad
    // text no longer stops OK.
    d->CheckBox[14].Checked = true;
    EXPECT_FALSE(d->OKBtnClick());
    EXPECT_EQ(d->RejectedTag, 14);
    d->CheckBox[14].Checked = false;
    EXPECT_TRUE(d->OKBtnClick());
    EXPECT_EQ(d->RejectedTag, 0);
    // The ticked group-2 rows, in order of their rows.
    EXPECT_EQ(d->NS, Ticked(*d, 10));
    // SIndex holds the row within the group, so row 11 appears as 1.
    EXPECT_EQ(d->SIndex[1], 1);
  }
  // One beep for each of the two rejections so far; the moist air rejection below comes after this
  // check.
  EXPECT_EQ(Services().beeps, 2);
  EXPECT_EQ(G().PropPlot.PropPlotValues1[3], "120");
  auto d = Open("AirH2O", PropertyPlotType::Psy);
  // Equal ends are rejected too: the high temperature must lie above the low one, and the tag
  // points at the high edit.
  d->THighEB = d->TLowEB;
  EXPECT_FALSE(d->OKBtnClick());
  EXPECT_EQ(d->RejectedTag, kTagTHigh);
  // A rejection leaves the remembered choices alone.
  EXPECT_EQ(G().PropPlot.PropPlotValues1[3], "120");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

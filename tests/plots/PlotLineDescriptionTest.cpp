// PlotLineDescriptionTest.cpp - the texts that list plot lines: table
// lines with units and second-axis marks, fits, band plots, the lines of
// property plots and of the regression plot; the unit labels of every
// unit system; axis units in brackets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CoreFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "plots/model/PlotLineDescription.h"
#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds plot lines by hand and compares the texts made for them with the expected ones. TableLine
// supplies a plain line and the tests overwrite what matters, above all TableNo, whose value
// selects between table line, fit, property line and regression line. Units writes the unit
// settings into the globals, which are read when a text is made, so it has to be called before the
// description or label is asked for.
class PlotLineDescriptionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The order matters: Vel comes second, and the band plot test refers to it as variable 2.
    AddVariable("T");
    AddVariable("Vel");
  }
  static void Units(UnitSystem system, SpecificBasis basis,
                    TemperatureUnits t, PressureUnits p, EnergyUnits e) {
    // The five settings are written together, so a row does not inherit one from the row before
    // it.
    UnitInfoRec& u = G().UnitInfo;
    u.Units = system;
    u.Specific = basis;
    u.TUnits = t;
    u.PUnits = p;
    u.EUnits = e;
  }
};

// A Parametric line "P [kPa] vs T" of plot line `no`, source `table_no`.
static PlotInfoRec TableLine(std::int32_t no, std::int32_t table_no) {
  PlotInfoRec l;
  l.PlotNo = no;
  l.TableNo = table_no;
  // Entry 0 stays blank; entry 1 belongs to the X axis and entry 2 to the Y axis. The X units "-"
  // count as none and give no brackets.
  l.AxisName = {"", "T", "P"};
  l.AxisUnits = {"", "-", "kPa"};
  // Scale 1 leaves the axis unmarked; a test sets 2 to get the (X2) or (Y2) mark.
  l.XScale = 1;
  l.YScale = 1;
  return l;
}

TEST_F(PlotLineDescriptionTest, TableLinesAndFits) {
  struct Case {
    const char* name;
    PlotInfoRec line;
    std::string text;
  };
  PlotInfoRec y2 = TableLine(3, 1);
  y2.YScale = 2;
  PlotInfoRec x2 = TableLine(2, 2);
  x2.XScale = 2;
  x2.AxisName = {"", "T_in", "Eff"};
  x2.AxisUnits = {"", " C ", "%"};
  PlotInfoRec long_units = TableLine(1, 1);
  long_units.AxisUnits[2] = std::string(28, 'u');
  // A fit of kind k on source s has the number s - 1000k: -1999 is 1 - 2 * 1000, the exponential
  // fit of source 1. Kinds without a name read like the plain source line, and an unknown source
  // leaves just the line number.
  const Case cases[] = {
      {"second Y axis, units -", y2, "3.  P [kPa] (Y2) vs T"},
      {"second X axis, units trimmed", x2, "2.  Eff [%] vs T_in [C] (X2)"},
      {"polynomial fit", TableLine(1, -999), "1.  Poly fit of P [kPa] vs T"},
      {"exponential fit", TableLine(1, -1999), "1.  Exp fit of P [kPa] vs T"},
      {"power fit", TableLine(1, -2999), "1.  Power fit of P [kPa] vs T"},
      {"log fit", TableLine(1, -3999), "1.  Log fit of P [kPa] vs T"},
      // Kind 5 of source 1 is 1 - 5 * 1000.
      {"user fit", TableLine(1, -4999), "1.  User fit of P [kPa] vs T"},
      {"kind 6 has no name", TableLine(1, -5999), "1.  P [kPa] vs T"},
      {"kind 7 has no name", TableLine(1, -6999), "1.  P [kPa] vs T"},
      {"units of 28 cut inside the brackets", long_units,
       "1.  P [" + std::string(28, 'u') + " vs T"},
      {"unknown source", TableLine(7, -99), "7.  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlotLineDescription(&c.line), c.text);
  }
  EXPECT_EQ(PlotLineDescription(nullptr), "");
}

TEST_F(PlotLineDescriptionTest, BandPlotsNameTheirSource) {
  struct Case {
    std::int32_t table_no;
    std::int32_t contour_var;
    const char* text;
  };
  // The contour variable counts for source 1 when it is not 0. With source 4 the table is named
  // even though variable 2 is given.
  const Case cases[] = {
      {2, 0, "Contour plot of Lookup table"},
      {1, 0, "Contour plot of Parametric table"},
      {1, 2, "Contour plot of Vel"},
      {4, 2, "Contour plot of Integral table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The line number 5 does not show up in the expected texts, since band plots are listed
    // without one.
    PlotInfoRec l = TableLine(5, c.table_no);
    l.PlotType = PlotTypeInd::BandedPlot;
    l.ContourVarNo = c.contour_var;
    EXPECT_EQ(PlotLineDescription(&l), c.text);
  }
}

TEST_F(PlotLineDescriptionTest, RegressionPlotLines) {
  // TableLine also sets the number 1 and the units kPa, and neither may appear in the text of a
  // regression line. The reference line shows its X axis name alone.
  PlotInfoRec points = TableLine(1, -477);
  points.AxisName = {"", "Eff", "Eff (predicted)"};
  EXPECT_EQ(PlotLineDescription(&points), "Eff (predicted) vs Eff");
  PlotInfoRec reference = TableLine(2, -478);
  reference.AxisName = {"", "Line of perfect correlation", ""};
  EXPECT_EQ(PlotLineDescription(&reference), "Line of perfect correlation");
}

// Values are shown by the Auto rules (4 significant digits, trailing
// zeros off) or by the label's fixed decimals.
TEST_F(PlotLineDescriptionTest, PropertyPlotLines) {
  struct Case {
    std::int32_t code;
    Real value;
    const char* text;
  };
  Units(SI, Mass, CF, kP, kJoule);
  // Auto and fixed decimals differ visibly: 0.25 under code 16 stays 0.25, while under code 56 it
  // becomes 0.250 with three decimals. Code 15 has no text, so the number stands alone.
  const Case cases[] = {
      {11, 0, "4.  Saturated liquid line"},
      {12, 0, "4.  Saturated vapor line"},
      {72, 0, "4.  Saturated vapor line"},
      {51, 0, "4.  Saturation line"},
      {13, 100, "4.  P=100 [kPa]"},
      {43, 300, "4.  T=300 [C]"},
      {14, 0.5L, "4.  x=0.5"},
      {16, 0.25L, "4.  v=0.25"},
      {26, 1.5L, "4.  s=1.500 [kJ/kg-K]"},
      {52, 0.5L, "4.  Rel. Humidity=0.5"},
      {53, 25, "4.  Wetbulb=25 [C]"},
      {56, 0.25L, "4.  Volume=0.250 [m3/kg]"},
      {89, 2500, "4.  h=2500 [kJ/kg]"},
      {15, 1, "4.  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Property lines carry their code negated: code 13 is stored as -13.
    PlotInfoRec l = TableLine(4, -c.code);
    l.ConstValue = c.value;
    EXPECT_EQ(PlotLineDescription(&l), c.text);
  }
  // The fit rule holds for property lines too: -12 - 1 * 1000 = -1012, a polynomial fit of code
  // 12.
  PlotInfoRec fitted = TableLine(2, -1012);
  EXPECT_EQ(PlotLineDescription(&fitted), "2.  Poly fit of Saturated vapor line");
}

// The stored value is in the user's units: a switch relabels it only.
TEST_F(PlotLineDescriptionTest, UnitSystemChangesLabelsNotValues) {
  PlotInfoRec l = TableLine(1, -13);
  l.ConstValue = 100;
  Units(SI, Mass, CF, kP, kJoule);
  EXPECT_EQ(PlotLineDescription(&l), "1.  P=100 [kPa]");
  // With Eng the setting kP reads as psia. The number stays 100 because the description does not
  // convert it.
  Units(Eng, Mass, CF, kP, kJoule);
  EXPECT_EQ(PlotLineDescription(&l), "1.  P=100 [psia]");
  Units(SI, Mass, CF, MPa, kJoule);
  EXPECT_EQ(PlotLineDescription(&l), "1.  P=100 [MPa]");
}

TEST_F(PlotLineDescriptionTest, PlotUnitLabel) {
  struct Case {
    const char* name;
    UnitSystem system;
    SpecificBasis basis;
    TemperatureUnits t;
    PressureUnits p;
    EnergyUnits e;
    std::int32_t quantity;
    const char* label;
    std::int32_t digits;
  };
  // The sign of quantity 6 picks the spelling: 6 gives the label with text codes for raised and
  // lowered characters, -6 the same units in plain characters. Under Eng the joule setting has no
  // effect on the Btu labels, and both baratm and Pa give atm.
  const Case cases[] = {
      {"F", Eng, Mass, CF, kP, Joule, 1, " [F]", 0},
      {"R", Eng, Mass, KR, kP, Joule, 1, " [R]", 0},
      {"C", SI, Mass, CF, kP, Joule, 1, " [C]", 0},
      {"K", SI, Mass, KR, kP, Joule, 1, " [K]", 0},
      {"psia", Eng, Mass, CF, kP, Joule, 2, " [psia]", 1},
      {"atm", Eng, Mass, CF, baratm, Joule, 2, " [atm]", 2},
      {"atm for Pa too", Eng, Mass, CF, Pa, Joule, 2, " [atm]", 2},
      {"kPa", SI, Mass, CF, kP, Joule, 2, " [kPa]", 0},
      {"bar", SI, Mass, CF, baratm, Joule, 2, " [bar]", 2},
      {"Pa", SI, Mass, CF, Pa, Joule, 2, " [Pa]", 0},
      {"MPa", SI, Mass, CF, MPa, Joule, 2, " [MPa]", 3},
      {"Btu/lbm", Eng, Mass, CF, kP, kJoule, 3, " [Btu/lb\\dm\\]", 0},
      {"Btu/lbmol", Eng, Molar, CF, kP, Joule, 3, " [Btu/lbmol]", 0},
      {"J/kg", SI, Mass, CF, kP, Joule, 3, " [J/kg]", 0},
      {"kJ/kg", SI, Mass, CF, kP, kJoule, 3, " [kJ/kg]", 0},
      {"kJ/kmol", SI, Molar, CF, kP, kJoule, 3, " [kJ/kmol]", 0},
      {"Btu/lbm-R", Eng, Mass, CF, kP, Joule, 5, " [Btu/lb\\dm\\-R]", 3},
      {"Btu/lbmol-R", Eng, Molar, CF, kP, kJoule, 5, " [Btu/lbmol-R]", 3},
      {"J/kg-K", SI, Mass, CF, kP, Joule, 5, " [J/kg-K]", 3},
      {"kJ/kmol-K", SI, Molar, CF, kP, kJoule, 5, " [kJ/kmol-K]", 3},
      {"ft3/lbm coded", Eng, Mass, CF, kP, Joule, 6, " [ft\\u3\\/lb\\dm\\]", 3},
      {"ft3/lbmol coded", Eng, Molar, CF, kP, Joule, 6, " [ft\\u3\\/lbmol]", 3},
      {"m3/kg coded", SI, Mass, CF, kP, Joule, 6, " [m\\u3\\/kg]", 3},
      {"m3/kmol coded", SI, Molar, CF, kP, Joule, 6, " [m\\u3\\/kmol]", 3},
      {"ft3/lbm", Eng, Mass, CF, kP, Joule, -6, " [ft3/lbm]", 3},
      {"ft3/lbmol", Eng, Molar, CF, kP, Joule, -6, " [ft3/lbmol]", 3},
      {"m3/kg", SI, Mass, CF, kP, Joule, -6, " [m3/kg]", 3},
      {"m3/kmol", SI, Molar, CF, kP, Joule, -6, " [m3/kmol]", 3},
      {"13 has 4 digits", Eng, Molar, KR, MPa, kJoule, 13, "", 4},
      {"14 has 2 digits", SI, Mass, CF, kP, Joule, 14, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Units(c.system, c.basis, c.t, c.p, c.e);
    const PlotUnitLabelRec l = PlotUnitLabel(c.quantity);
    EXPECT_EQ(l.Label, c.label);
    // The label brings its number format along, so a wrong digit count would change how property
    // line values are shown, such as 1.500 for three digits.
    EXPECT_EQ(l.Form, (DecForm{DecStyle::FixedDecimal, c.digits}));
  }
}

TEST(BracketedUnits, TrimsAndCutsTo30) {
  struct Case {
    const char* name;
    std::string units;
    std::string text;
  };
  // The limit of 30 counts the leading blank and both brackets: 2 + 27 + 1 = 30 just fits. With 28
  // characters the closing bracket is the 31st and falls off; with 30 the last two characters go
  // as well. Blanks are trimmed first, so " - " counts as a dash and gives nothing.
  const Case cases[] = {
      {"empty", "", ""},
      {"blanks", "   ", ""},
      {"dash", " - ", ""},
      {"trimmed", "  kPa ", " [kPa]"},
      {"27 characters fit", std::string(27, 'u'),
       " [" + std::string(27, 'u') + "]"},
      {"28 lose the bracket", std::string(28, 'u'),
       " [" + std::string(28, 'u')},
      {"30 lose two", std::string(30, 'u'), " [" + std::string(28, 'u')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BracketedUnits(c.units), c.text);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

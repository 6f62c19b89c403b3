// PlotLineDescription.cpp - descriptions of plot lines and the unit labels
// of property-plot texts.
#include "plots/model/PlotLineDescription.h"

#include <array>
#include <string>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "plots/model/PlotRecs.h"
#include "tables/LinearRegression.h"

namespace kyv {

namespace {

// Texts fetched by number through GetMessageText in PropertyLineText.
constexpr int kMsgSaturatedLiquidLine = 449;
constexpr int kMsgSaturatedVaporLine = 450;
constexpr int kMsgSaturationLine = 451;

// A fitted curve's TableNo is its source's minus 1000 per fit kind.
constexpr std::int32_t kFitStep = 1000;
// Table numbers below this are taken as fits and raised by kFitStep until they are not.
// Property-line codes are the table number negated and go down to -90, so they stay above the
// limit and are never mistaken for a fit.
constexpr std::int32_t kFitBelow = -500;
// The "Y vs " part of a regression line is cut to 34 characters, its " vs " counted, before the X
// name follows. That leaves at least 30 of the 64 characters for the X name.
constexpr std::size_t kRegressionHead = 34;
constexpr std::size_t kRegressionText = 64;

// Digits of the values that carry no unit label.
constexpr DecForm kTwoAuto{DecStyle::Auto, 2};
// Used for enthalpy lines, which show four digits where the other Auto values show two.
constexpr DecForm kFourAuto{DecStyle::Auto, 4};

}  // namespace

static PlotUnitLabelRec Label(const char* text, std::int32_t digits) {
  return {text, {DecStyle::FixedDecimal, digits}};
}

// The two unit systems read PUnits differently: kP means psia in English units, and any other
// value there means atm. In SI kP has no case of its own and falls to the default, kPa.
static PlotUnitLabelRec PressureLabel(const UnitInfoRec& u) {
  if (u.Units == Eng)
    return u.PUnits == kP ? Label(" [psia]", 1) : Label(" [atm]", 2);
  switch (u.PUnits) {
    case baratm:
      return Label(" [bar]", 2);
    case Pa:
      return Label(" [Pa]", 0);
    case MPa:
      return Label(" [MPa]", 3);
    default:
      return Label(" [kPa]", 0);
  }
}

// Energy and entropy per mass or mole; `per_degree` adds the temperature.
static PlotUnitLabelRec EnergyLabel(const UnitInfoRec& u, bool per_degree,
                                    std::int32_t digits) {
  // The text is built from the left and its bracket closed last, so the per-degree part can go in
  // between: SI, kJoule, molar and per_degree give " [kJ/kmol-K]".
  const bool molar = u.Specific == Molar;
  std::string text;
  if (u.Units == Eng) {
    text = molar ? " [Btu/lbmol" : " [Btu/lb\\dm\\";
    if (per_degree) text += "-R";
  } else {
    // The first piece has to be a std::string, since two plain character pointers cannot be joined
    // with +.
    text = std::string(" [") + (u.EUnits == kJoule ? "kJ" : "J") +
           (molar ? "/kmol" : "/kg");
    if (per_degree) text += "-K";
  }
  return {text + "]", {DecStyle::FixedDecimal, digits}};
}

// With `codes` the text carries the raised and lowered text codes; without them it is plain, for
// one-line descriptions. Both forms show three decimals.
static PlotUnitLabelRec VolumeLabel(const UnitInfoRec& u, bool codes) {
  const bool molar = u.Specific == Molar;
  if (u.Units == Eng) {
    if (!codes) return Label(molar ? " [ft3/lbmol]" : " [ft3/lbm]", 3);
    return Label(molar ? " [ft\\u3\\/lbmol]" : " [ft\\u3\\/lb\\dm\\]", 3);
  }
  if (!codes) return Label(molar ? " [m3/kmol]" : " [m3/kg]", 3);
  return Label(molar ? " [m\\u3\\/kmol]" : " [m\\u3\\/kg]", 3);
}

// The settings are read at each call, so a label follows a change of the unit system without
// anything to refresh.
PlotUnitLabelRec PlotUnitLabel(std::int32_t quantity) {
  const UnitInfoRec& u = SettingsState().UnitInfo;
  switch (quantity) {
    case kLabelTemperature:
      // CF stands for the everyday scale of either system, F or C; otherwise the absolute one, R
      // or K, is named.
      if (u.Units == Eng) return Label(u.TUnits == CF ? " [F]" : " [R]", 0);
      return Label(u.TUnits == CF ? " [C]" : " [K]", 0);
    case kLabelPressure:
      return PressureLabel(u);
    case kLabelEnergy:
      return EnergyLabel(u, /*per_degree=*/false, 0);
    case kLabelEntropy:
      return EnergyLabel(u, /*per_degree=*/true, 3);
    case kLabelVolume:
    case kLabelPlainVolume:
      return VolumeLabel(u, quantity == kLabelVolume);
    case 13:
      return Label("", 4);
    case 14:
      return Label("", 2);
    // An unknown quantity gives an empty label and no decimals, not an error.
    default:
      return Label("", 0);
  }
}

std::string BracketedUnits(std::string_view units) {
  const std::string_view u = TrimSpaces(units);
  // A lone dash marks a dimensionless quantity and gets no brackets.
  if (u.empty() || u == "-") return {};
  // The cut counts the leading blank and both brackets, so a unit of up to 27 characters keeps its
  // closing bracket.
  return CutText(" [" + std::string(u) + "]", kNameCapacity);
}

static std::string Cut30(const std::string& s) {
  return CutText(s, kNameCapacity);
}

// A value shown with a label's format, followed by the label.
static std::string WithLabel(Real v, std::int32_t quantity) {
  const PlotUnitLabelRec l = PlotUnitLabel(quantity);
  return Cut30(FormatNumber(l.Form, v)) + Cut30(l.Label);
}

// The text of property-plot line code `c` after the number prefix; false
// for a code that has none.
static bool PropertyLineText(std::int32_t c, Real v, std::string& text) {
  // `c` is the line's table number with the sign turned. A code not listed leaves `text`
  // untouched, and the caller then shows the number prefix alone.
  switch (c) {
    case 11: case 21: case 31: case 41: case 61: case 71:
      text = GetMessageText(kMsgSaturatedLiquidLine);
      return true;
    case 12: case 22: case 32: case 42: case 62: case 72:
      text = GetMessageText(kMsgSaturatedVaporLine);
      return true;
    case 51:
      text = GetMessageText(kMsgSaturationLine);
      return true;
    case 13: case 23: case 63: case 73:
      // Only the label comes from PlotUnitLabel; the value is shown with two Auto digits in place
      // of the label's fixed decimals.
      text = "P=" + Cut30(FormatValue(kTwoAuto, v)) +
             Cut30(PlotUnitLabel(kLabelPressure).Label);
      return true;
    case 33: case 43:
      text = "T=" + WithLabel(v, kLabelTemperature);
      return true;
    case 14: case 24: case 34: case 44: case 64: case 74:
      text = "x=" + Cut30(FormatValue(kTwoAuto, v));
      return true;
    case 16:
      text = "v=" + Cut30(FormatValue(kTwoAuto, v));
      return true;
    case 26: case 36: case 46: case 76:
      text = "s=" + WithLabel(v, kLabelEntropy);
      return true;
    case 52:
      text = "Rel. Humidity=" + Cut30(FormatValue(kTwoAuto, v));
      return true;
    case 53:
      text = "Wetbulb=" + Cut30(WithLabel(v, kLabelTemperature));
      return true;
    case 56:
      text = "Volume=" + Cut30(WithLabel(v, kLabelPlainVolume));
      return true;
    case 89: case 90:
      text = "h=" + Cut30(FormatValue(kFourAuto, v)) +
             Cut30(PlotUnitLabel(kLabelEnergy).Label);
      return true;
    default:
      return false;
  }
}

// Indexed by the fit count less one, so the order here must follow the steps of 1000 in the table
// numbers.
static const char* const kFitNames[] = {"Poly fit of ", "Exp fit of ",
                                        "Power fit of ", "Log fit of ",
                                        "User fit of "};
// Indexed by table kind less one; the order must match the kinds from kParametricKind to
// kIntegralKind.
static const char* const kKindWords[] = {"Parametric ", "Lookup ", "Arrays ",
                                         "Integral "};

// A contour over a main-block variable is named after it, and the name stays empty when the block
// or the variable is gone. Other bands name the kind of table, so `n` must be one of the four
// table kinds.
static std::string BandDescription(const PlotInfoRec& line, std::int32_t n) {
  std::string text = "Contour plot of ";
  if (line.TableNo == kParametricKind && line.ContourVarNo > 0) {
    const BlockRec* main = G().MainBlock;
    const VariableRec* v = main ? VariableAt(*main, line.ContourVarNo) : nullptr;
    return text + (v ? v->Name : std::string());
  }
  return text + kKindWords[n - 1] + "table";
}

// Index 2 is the Y axis and 1 the X axis. A line on the second Y scale reads, for example, "P
// [kPa] (Y2) vs T [C]".
static std::string TableLineBody(const PlotInfoRec& line) {
  std::string text = line.AxisName[2] + BracketedUnits(line.AxisUnits[2]);
  if (line.YScale == 2) text += " (Y2)";
  text += " vs " + line.AxisName[1] + BracketedUnits(line.AxisUnits[1]);
  if (line.XScale == 2) text += " (X2)";
  return text;
}

std::string PlotLineDescription(const PlotInfoRec* line) {
  if (line == nullptr) return {};
  std::int32_t n = line->TableNo;
  std::int32_t fit = 0;
  // Recovers the source's number and counts the fit kind: with a source of 2 and fit kind 3, the
  // stored -2998 goes through -1998 and -998 to 2, and `fit` ends at 3.
  while (n < kFitBelow) {
    n += kFitStep;
    ++fit;
  }
  std::string prefix = std::to_string(line->PlotNo) + ".  ";
  // The range check keeps a larger count from reading past kFitNames; such a line just gets no fit
  // name.
  if (fit >= 1 && fit <= 5) prefix += kFitNames[fit - 1];
  std::string text;
  if (n >= kParametricKind && n <= kIntegralKind) {
    // Band plots return here, so their text carries neither the line number nor a fit name.
    if (line->PlotType == PlotTypeInd::BandedPlot)
      return CutText(BandDescription(*line, n), kShortTextCapacity);
    text = prefix + TableLineBody(*line);
  } else if (n == kRegressionDataLine) {
    text = CutText(CutText(line->AxisName[2] + " vs ", kRegressionHead) +
                       line->AxisName[1],
                   kRegressionText);
  } else if (n == kCorrelationLine) {
    text = line->AxisName[1];
  } else if (std::string body; PropertyLineText(-n, line->ConstValue, body)) {
    text = prefix + body;
  } else {
    text = prefix;
  }
  return CutText(text, kShortTextCapacity);
}

}  // namespace kyv

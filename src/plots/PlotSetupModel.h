// PlotSetupModel.h - the X-Y, bar and polar plot set-up dialog without its
// widgets, as far as its axis range proposal needs it: the fields the
// proposal reads (table, chosen columns and runs, overlaid scales) and the
// controls it fills, with MinMax, which proposes one axis from the chosen
// table columns or shows the existing scale of an overlaid plot.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "plots/AxisScaleRules.h"
#include "plots/PlotRecs.h"
#include "platform/Real.h"

namespace kyv {

struct MultipleTableRec;

// Column codes of the X and Y lists: the 1-based column number n, plus
// kAltUnitsEntry for the entry in the column's alternative units, plus
// kStringColumnEntry (X list) for a column of strings.
inline constexpr std::int32_t kAltUnitsEntry = 80000;
inline constexpr std::int32_t kStringColumnEntry = 90000;

// Captions of the format panels' styles.
inline constexpr std::string_view kAutoStyleLetter = "A";
inline constexpr std::string_view kFixedStyleLetter = "F";
inline constexpr std::string_view kFloatStyleLetter = "E";

// What the polar plot's angle axis shows: degrees, or two pi in the
// Symbol font.
inline constexpr std::string_view kPolarAngleMin = "0";
inline constexpr std::string_view kPolarDegreesMax = "360";
inline constexpr std::string_view kPolarRadiansMax = "2p";

// An edit box of the dialog.
struct SetupEdit {
  std::string Text;
  bool Enabled = true;
};

// The controls of one axis group (X: MinXV, MaxXV, IntervalVX, XStylebox,
// XDigitBox, LinearX/LogX, XScaleBox; Y: the same with Y).
struct SetupAxisControls {
  SetupEdit MinV;
  SetupEdit MaxV;
  SetupEdit Interval;
  std::string StyleBox{kAutoStyleLetter};  // "A", "F" or "E"
  std::string DigitBox = "4";
  bool StyleBoxEnabled = true;
  bool DigitBoxEnabled = true;
  bool Log = false;  // Log checked, else Linear
  bool LogLinearEnabled = true;
  std::int32_t ScaleBoxIndex = 0;  // 0 lower X or left Y, 1 upper or right
};

// The overlaid plot's existing scales of one axis, indexed 1 lower (left)
// and 2 upper (right).
struct ExistingScales {
  std::array<Real, 3> ScaleMin{};
  std::array<Real, 3> ScaleMax{};
  std::array<Real, 3> ScaleInt{};
  std::array<DecForm, 3> ScaleForm{};
  std::array<bool, 3> LogLinear{};  // true: logarithmic
};

class PlotSetupModel {
 public:
  // Proposes axis `axis` (1 X, 2 Y) and shows it in that axis's controls,
  // tMinV, tMaxV, tIntervalV and MajorTicksMacro; an axis drawn on an
  // existing scale of the overlaid plot shows that scale, disabled. Reads
  // the table through its record: the table windows' current tables,
  // selections and cells stay as they are.
  void MinMax(std::int32_t axis);

  // The proposal for `axis` from the chosen columns (`col`, 0-based, the
  // column a running macro names; -1 otherwise). `s` holds the previous
  // limits on entry, kept when there is no table.
  void ScaleMinMax(std::int32_t axis, std::int32_t col, AxisScale& s) const;

  // The data range of `axis` into s.MinV .. s.MaxV (kNoValue when there
  // is none) and the first scanned column's format into s.form (Auto
  // chosen for the maximum): the column a running macro names, else the
  // chosen X entry, or every chosen Y entry; without a table kind s stays.
  void FindAxisDataRange(std::int32_t axis, std::int32_t col,
                         AxisScale& s) const;

  // The 0-based column a running macro names for `axis` through
  // aPlotInfo.AxisVar; -1 when no macro runs.
  std::int32_t MacroColumn(std::int32_t axis) const;

  std::int32_t TN = 1;       // table kind; negative: no table
  std::int32_t TableID = 0;  // chosen tab of kind TN; 0 the window's own
  bool IsOverlay = false;
  bool isPolarPlot = false;
  bool HasX2Scale = false;
  bool HasY2Scale = false;
  ExistingScales XScales;
  ExistingScales YScales;
  // Codes of the chosen X entry (0 none) and the chosen Y entries in list
  // order.
  std::int32_t ListBoxX = 0;
  std::vector<std::int32_t> ListBoxY;
  std::int32_t SpinFirst = 1;  // First Run
  std::int32_t SpinLast = 1;   // Last Run
  SetupAxisControls XAxis;
  SetupAxisControls YAxis;
  // The proposal by axis (1 X, 2 Y).
  AxisPair<Real> tMinV{};
  AxisPair<Real> tMaxV{};
  AxisPair<Real> tIntervalV{};
  std::int32_t MajorTicksMacro = 0;
  PlotInfoRec aPlotInfo;  // AxisVar names the columns a macro plots
  bool ScaleTouchedX = false;
  bool ScaleTouchedY = false;

 private:
  SetupAxisControls& Controls(std::int32_t axis) {
    return axis == 1 ? XAxis : YAxis;
  }
  void ShowExistingScale(std::int32_t axis, std::int32_t side);
  void ShowProposal(std::int32_t axis, const AxisScale& s);
  // Widens s's range by column `n` of `table` over the chosen runs;
  // `convert` takes the values into the column's alternative units.
  // False when there is no such column.
  bool ScanColumnRange(const MultipleTableRec& table, std::int32_t n,
                       bool convert, AxisScale& s) const;
};

}  // namespace kyv

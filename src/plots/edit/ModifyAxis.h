// ModifyAxis.h - the Modify Axis dialog without its widgets: one side of
// the shown plot at a time (limits as numbers or bound variables, interval,
// scale kind, grids, ticks, format, font and colour of the scale), applied
// to the plot's settings and lines and recorded as a ModifyAxis statement;
// Cancel puts back everything the dialog changed. Also the pixel mapping
// of the window's axis spans, and the moving of texts and objects so that
// they keep their place in data units when the limits change (shared with
// the zoom).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Real.h"
#include "plots/model/PlotList.h"

namespace kyv {

// The window coordinate of `value` on axis `axis` (1 X, 2 Y) of the shown
// plot's span when that axis runs from `min` to `max`: linear, or
// logarithmic when the first line's scale is (0 when `min` is not above
// 0); a polar plot maps linearly. Limited to -32600 ... 32600.
std::int32_t AxisValueToPixel(const PlotFormRec& form, int axis, Real value,
                              Real min, Real max);
// The inverse: the value at window coordinate `pixel` (a logarithmic axis
// with `min` not above 0 gives 1).
Real AxisPixelToValue(const PlotFormRec& form, int axis, std::int32_t pixel,
                      Real min, Real max);

// Moves the shown plot's texts whose top-left corner lies in the plot
// rectangle along the axis of side `side` (0..3) so that they keep their
// data position from the limits `hold_min`/`hold_max` (index 1 X, 2 Y) to
// the first line's limits; then keeps them in the window.
void MapPlotText(PlotFormRec& form, std::int32_t side,
                 const AxisPair<Real>& hold_min,
                 const AxisPair<Real>& hold_max);
// The same for the drawing objects that are not locked and have a corner
// in the plot rectangle: both edges along the axis, and each point of a
// polyline.
void MapPlotObjects(PlotFormRec& form, std::int32_t side,
                    const AxisPair<Real>& hold_min,
                    const AxisPair<Real>& hold_max);

// The edit a rejection flags: it takes the focus with its text selected.
enum class ModAxisField { None, Min, Max, Interval, MinorTicks, Size };

// The dialog's controls: what the view shows and what the macro statement
// sets before pressing OK.
struct ModAxisControls {
  std::string MinText;  // "Minimum", a number or a variable name
  std::string MaxText;  // "Maximum"
  std::string IntervalText;
  bool MinModified = false;  // typed into since shown
  bool MaxModified = false;
  bool IntervalModified = false;
  bool MinEnabled = true;
  bool MaxEnabled = true;
  bool IntervalEnabled = true;
  bool IntervalShown = true;
  bool MaxIsTwoPi = false;  // polar radians: the maximum reads 2 pi
  bool Linear = true;       // "Linear" ticked, else "Log" ("Deg"/"Rad")
  bool ScaleKindShown = true;
  bool LogTicks = false;  // "Show ticks at 2,3..9"
  bool LogTicksShown = false;
  bool Grid = false;  // "Grid lines"
  bool GridShown = true;
  bool Zero = false;  // "Zero line" ("Zero at top" on a polar plot)
  bool ZeroShown = true;
  bool Clockwise = false;
  bool ClockwiseShown = false;
  std::string MinorTicksText = "0";
  bool GridsorTicks = true;  // the panel reads "# Ticks/Division"
  bool MinorShown = true;
  bool MinorPanelEnabled = false;
  bool AutoRescale = false;  // "Automatic scaling"
  bool AutoRescaleEnabled = true;
  bool AutoRescaleShown = true;
  std::int32_t ScaleBy = 0;  // "Scale by 10^"
  bool ScaleByEnabled = true;
  std::int32_t Segments = 12;  // polar circumferential axis, 2..36
  bool SegmentsShown = false;
  bool ShowScale = true;
  char StyleLetter = 'A';  // A, E, F, G, N or T
  std::string DigitText = "3";
  bool FormatEnabled = true;  // the letter box
  bool DigitsEnabled = true;
  std::int32_t FontNo = 0;  // 0..7
  std::string SizeText;
  bool Bold = false;
  bool Italic = false;
  std::int32_t ColorNo = 0;  // 0..15
  std::int32_t Angle = 45;   // [deg] -90..90
  bool AngleShown = true;
  bool SameFont = false;  // "Same font for all axes"
  bool Reverse = false;   // "right to left" / "top to bottom"
  bool X2Enabled = false;
  bool Y2Enabled = false;
  ModAxisField Flagged = ModAxisField::None;
};

class ModAxisModel {
 public:
  // Opens on side `axis_no` (0 top, 1 bottom, 2 left, 3 right; a polar
  // plot opens on its radial axis) of the shown plot: stores it, takes
  // undo copies of its texts, objects and lines and the backup Cancel
  // restores, and shows the side. Open() is false when no plot shows.
  ModAxisModel(PlotFormRec& form, std::int32_t axis_no);
  bool Open() const { return plot_ != nullptr; }

  ModAxisControls c;

  std::int32_t AxisNo() const { return axis_no_; }
  bool IsPolar() const { return is_polar_; }
  bool HasY2Scale() const { return has_y2_; }
  // "Modify Axis for " and the tab's caption.
  std::string Caption() const;
  // The side's radio caption and the reverse box's caption.
  std::string ReverseCaption() const;

  // Fills the controls from side AxisNo().
  void SetDefaults();
  // Applies the controls to side AxisNo(); false at the first rejection,
  // with c.Flagged set and the error sound played. Records the statement
  // when `record` and the recorder is on.
  bool Apply(bool record);
  // A click on another side's button: applies the side shown (without
  // recording) and shows `side` when that succeeded.
  bool SwitchSide(std::int32_t side);
  // OK: applies and records; the texts and objects follow the limits and
  // the plot is stored. False leaves the dialog open.
  bool OKBtnClick();
  // Cancel: every side and line back as it was when the dialog opened.
  void CancelBtnClick();

  void LogBoxClick();
  void LinearBoxClick();
  void ShowScaleBoxClick();
  void GridBoxClick();
  void AutoRescaleCBClick();
  // A click on the ticks panel: ticks or grid lines per division.
  void GridsorTicksClick();

  // Limits before the change: index 1 X, 2 Y; 0 the upper X side's.
  AxisPair<Real> HoldMinV{};
  AxisPair<Real> HoldMaxV{};

 private:
  // One line's axis settings as the dialog opened on them.
  struct LineAxes {
    PlotInfoRec* Line = nullptr;
    AxisPair<std::uint8_t> LogLinear{};
    AxisPair<bool> GridLines{};
    AxisPair<Real> MinV{};
    AxisPair<Real> MaxV{};
    AxisPair<Real> Interval{};
    AxisPair<std::int32_t> MinorTicks{};
    AxisPair<std::int32_t> MajorTicks{};
    AxisPair<bool> Ticksat239{};
    AxisPair<std::int32_t> ZeroLine{};
    AxisPair<std::int32_t> PlotDigits{};
    AxisPair<std::uint8_t> Style{};
  };

  PlotInfoRec& First() const;
  // Finds the line that carries AxisNo() and its index; a side without
  // its line shows the lower X axis.
  void FindCarrier();
  void ShowScaleKind();
  void ShowLimits();
  bool ReadLimit(int slot, const std::string& text, Real& target,
                 ModAxisField field, const char* what);
  bool BindName(int slot, const std::string& text, ModAxisField field,
                const char* what);
  bool ReadInterval();
  bool ReadAppearance();
  void Propagate();
  void Record() const;
  bool Flag(ModAxisField field);
  std::int32_t& VarSlot(int slot);
  std::string BoundName(int slot) const;
  bool IsCircumferential() const { return is_polar_ && axis_no_ == 1; }

  PlotFormRec& form_;
  MultiplePlotRec* plot_ = nullptr;
  PlotInfoRec* line_ = nullptr;  // PlotInfoPtr
  std::int32_t axis_no_ = 1;
  int c_axis_ = 1;  // CAxis
  bool is_polar_ = false;
  bool has_y2_ = false;
  bool same_scale_ = false;
  PlotWInfoRec backup_info_;
  std::vector<LineAxes> backup_lines_;
};

}  // namespace kyv

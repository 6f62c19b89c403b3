// ModifyPlot.h - the Modify Plot dialog of a 2-D plot without its
// widgets: the plot's lines listed, the style, symbol, colour, smoothing,
// "Show every", error-bar boxes and frame of the line shown, the plot's
// title, size and place, border, grid, ticks and background. It works on
// the plot window's working copy: Apply shows the changes at once, OK
// keeps them as one undo step of the plot window and records a
// statement, Cancel puts back the copies taken when it opened.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plots/dialogs/AutoPlotDataChanges.h"
#include "plots/model/PlotList.h"

namespace kyv {

class PlotCanvas;
class ScreenFontMetrics;
class THotWirePropDlg;

// Items of the smoothing kind list.
enum class SplineKind : std::int32_t { CubicSpline, PolyFit, MovingAvg };

// Items of the frame comparison list: " =" and ">=".
inline constexpr std::int32_t kFrameEqual = 0;
inline constexpr std::int32_t kFrameAtLeast = 1;

// The colour-scheme buttons of a band line, by the value they store.
inline constexpr std::int32_t kSchemeGray = -1;
inline constexpr std::int32_t kSchemeRedBlue = 0;
inline constexpr std::int32_t kSchemeSpectrum = 1;
inline constexpr std::int32_t kSchemeNone = 99;  // no button checked
// The gradient options' track bars.
inline constexpr std::int32_t kDensityMin = 1;
inline constexpr std::int32_t kDensityMax = 10;
inline constexpr std::int32_t kArrowLengthMin = 10;
inline constexpr std::int32_t kArrowLengthMax = 140;
inline constexpr std::int32_t kArrowHeadMin = 2;
inline constexpr std::int32_t kArrowHeadMax = 5;
// The density preview draws an arrow every this many pixels per unit of
// spacing.
inline constexpr std::int32_t kDensityPreviewStep = 8;

// The size edit a rejection flags: it takes the focus with its text
// selected.
enum class ModPlotField { None, Width, Height, Left, Top };

// The dialog's controls as plain state: what the view shows and what it
// hands back before an action.
struct ModPlotControls {
  std::string Title;  // "Title:", at most 80 characters kept
  // The line shown.
  std::int32_t LineIndex = 1;    // "None", "Solid", ... "ThickDashDot"
  std::int32_t ColorIndex = 0;   // 0..15
  std::int32_t SymbolIndex = 0;  // 0 none, 1..15 symbols, 16..21 bar fills
  std::int32_t Size = 6;         // [px] track bar 4..18
  std::string ShowEveryText = "1";
  std::int32_t ShowEvery = 1;  // the spin button's tag
  bool SmoothShown = true;     // the "Smoothing" box
  bool Smoothing = false;
  bool SplineEnabled = false;
  SplineKind Spline = SplineKind::CubicSpline;
  bool SmoothPtsShown = false;
  std::int32_t SmoothPts = 1;  // 1..8
  bool AutoUpdate = false;
  bool AutoUpdateEnabled = false;
  bool DataEnabled = false;  // the "Data" button
  AxisPair<bool> ErrorBars{};         // "X-axis", "Y-axis"
  AxisPair<bool> ErrorBarsEnabled{};
  bool ErrorBarsShown = true;
  AxisPair<bool> SecondSide{};  // X2 and Y2 checked (else X1, Y1)
  AxisPair<bool> FirstSideEnabled{};
  AxisPair<bool> SecondSideEnabled{};
  bool SidesShown = true;
  bool XChangeShown = true;  // "Exchange X and Y"
  bool XChangeEnabled = true;
  bool XChange = false;
  // The list entries chosen (one per entry); several copy what changes on
  // the line shown to the others.
  std::vector<bool> Selected;
  bool PlotOptionsShown = true;  // else the band options show
  bool SideBySideShown = false;
  bool SideBySide = false;
  bool TimeSequenceShown = false;
  std::int32_t Frame = 0;  // 0..100000
  std::int32_t FrameCompare = kFrameAtLeast;
  // The plot.
  std::string WidthText, HeightText, LeftText, TopText;
  bool Centimetres = false;  // the unit panel reads "cm", else "in"
  bool HeightShown = true;   // hidden, and "Diam." for width, when polar
  std::string WidthLabel = "Width";
  std::int32_t BorderLineIndex = 0;  // "Normal", "Thick"
  std::int32_t BorderColorIndex = 0;  // 0..16
  std::int32_t GridLineIndex = 0;     // "Normal", "Thick"
  std::int32_t GridColorIndex = 0;    // 0..15
  std::int32_t MajorTick = 0;  // [px]
  std::int32_t MinorTick = 0;
  bool TickSizeShown = true;
  bool WhiteBG = true;
  // OK, Delete and Get Data; off while no line is chosen.
  bool OKEnabled = true;
  // The band options, shown in place of "Plot Options" for a band line.
  bool BandOptionsShown = false;
  bool BandedLegend = false;  // "Legend"
  // The scheme button checked: kSchemeSpectrum, kSchemeRedBlue,
  // kSchemeGray, or kSchemeNone.
  std::int32_t ColorScheme = kSchemeNone;
  bool Gradient = false;            // "Gradient plot"
  bool GradientBoxShown = false;    // "Gradient options"
  std::int32_t Density = kDensityMax;  // "Arrow Density", 1..10
  std::int32_t ArrowLength = kArrowLengthMin;  // 10..140
  std::int32_t ArrowHead = kArrowHeadMin;      // 2..5
  bool Superimpose = false;  // "Show contours"
};

// The parts of the dialog that other pieces of the plot window supply;
// an empty one does nothing.
struct ModPlotHooks {
  // The error-bar dialog for axis 1 (X) or 2 (Y) of the line.
  std::function<void(PlotInfoRec& line, std::int32_t axis)> ErrorBarDialog;
  // The X-Y-Z set-up in update mode on a copy of a band line, its
  // "Legend" box as given; true when it rebuilt the plot.
  std::function<bool(PlotInfoRec& copy, bool legend)> UpdateContours;
};

enum class ModPlotEnd {
  Rejected,      // a size field was refused: the dialog stays open
  Stays,         // the plot keeps its changes
  PlotDisposed,  // no line was left: the plot and its tab went
};

// One side's range and number format, as a line on it shows them.
struct ModPlotSideRange {
  Real MinV = 0.0L;
  Real MaxV = 0.0L;
  Real Interval = 0.0L;
  std::int32_t PlotDigits = 0;
  std::uint8_t Style = 0;
};

// The line (1-based) a plot text belongs to: -VarNo when VarNo is
// negative, else |LegendPlotNo|; 0 when it belongs to none.
std::int32_t PlotTextLineNo(const PlotTextRec& t);
// Ties a text that belongs to a line to line `n` instead, in the same way
// (a legend number keeps its sign).
void SetPlotTextLineNo(PlotTextRec& t, std::int32_t n);
// Whether a spline can go through the line: three points or more whose X
// values strictly rise or strictly fall.
bool CanSmoothIt(const PlotInfoRec& line);
// Whether the table window of the line's source table is open.
bool PlotTableWindowExists(const PlotInfoRec& line);
// Drops every text of the plot with this axis-title code.
void RemoveAxisTitles(MultiplePlotRec& plot, std::int32_t code);

class ModPlotModel {
 public:
  // The plots the dialog works on.
  PlotFormRec& Plots() const { return form_; }
  // Opens on the plot window's shown plot: stores it, takes the undo
  // copies that Cancel puts back and the plot window's Undo later uses,
  // lists the lines and shows the last. Titles of new second axes are
  // placed in `screen`'s measures (a fixed stand-in without one).
  explicit ModPlotModel(PlotFormRec& form,
                        const ScreenFontMetrics* screen = nullptr);
  bool Open() const { return plot_ != nullptr; }

  ModPlotControls c;
  ModPlotHooks hooks;

  // "Modify Plot <n>: <caption>".
  std::string Caption() const;
  const std::vector<std::string>& Entries() const { return entries_; }
  // The entry shown (0-based), -1 when the list is empty.
  std::int32_t CurrentEntry() const { return current_; }
  bool IsPolarPlot() const { return is_polar_; }
  // Points of the line shown.
  std::int32_t Points() const;
  // The size edit the last apply refused.
  ModPlotField Rejected() const { return rejected_; }

  // Writes the controls into the line shown and the plot; false when a
  // size field is refused (what came before it stays applied).
  bool DoApply(bool from_ok);
  bool ApplyClick() { return DoApply(/*from_ok=*/false); }
  // A click on entry `entry` with `selected` entries chosen.
  void PlotListBoxClick(std::int32_t entry, std::int32_t selected);
  // Controls that apply at once.
  void LineBoxChange();
  void ColorBoxChange();
  void SymbolBoxChange();
  void SplineBoxChange();
  void SmoothChkBoxClick();
  void SmoothPtsChange();
  void SizeTrackChange();
  void SpinShowUpClick();
  void SpinShowDownClick();
  // Leaving "Show every": its number, within 1 .. points - 1.
  void ShowSymbolEditExit();
  void AutoUpdateClick();
  // The "Data" button with the list's `selected` entries (0-based): the
  // automatic plot data dialog for the line shown, run by `show_modal`
  // (true on OK); the other chosen lines of its table follow its table
  // and rows at once.
  void HotWirePropsBClick(
      const std::vector<std::int32_t>& selected,
      const std::function<bool(THotWirePropDlg&)>& show_modal);
  const HotWireChangeList& HotWireChanges() const { return hot_wire_changes_; }
  // The "X-axis" (1) or "Y-axis" (2) error-bar box changed.
  void ErrorBarsCBClick(std::int32_t axis);
  // The unit panel: the four size edits in the other unit; the first bad
  // edit is returned and nothing changes.
  ModPlotField WidthUnitsClick();
  ModPlotEnd OKBtnClick();
  // Every line, text, object and setting as the dialog found them; the
  // plot window's undo is then empty.
  void CancelBtnClick();

  // Removes the chosen lines with the texts that belong to them; later
  // lines and their texts move up a number. Cancel brings them back.
  void DeleteClick();
  // The list entry `from` moved to `to` (0-based, held within the list):
  // the lines take the new order at the next apply.
  void MoveEntry(std::int32_t from, std::int32_t to);
  bool Reordered() const { return reordered_; }
  // The right-button drag over the list, in the list's pixels: a press
  // chooses the entry under it (-1 none), a move of more than 5 pixels
  // starts the drag, a drop at `y` moves the chosen entry to the entry
  // there (below the last: to the end). True when a drop moved it.
  void PlotListBoxMouseDown(bool right, std::int32_t entry, std::int32_t x,
                            std::int32_t y);
  bool PlotListBoxMouseMove(std::int32_t x, std::int32_t y);
  bool PlotListDragDrop(std::int32_t y, std::int32_t item_height,
                        std::int32_t top_index);
  void PlotListBoxMouseUp();
  bool Dragging() const { return dragging_; }
  // After moves or deletes: the first line on the first sides, titles of
  // second axes no line uses dropped.
  void CheckX2Y2Scales();

  // The band options; each writes the band line shown at once.
  void BandedLegendBoxClick();
  void ColorSchemeClick(std::int32_t scheme);
  void GradientCBClick();
  void DensitySBChange();
  void LengthSBChange();
  void ArrowHeadSBChange();
  void SuperimposeCBClick();
  // "Update Contours": the X-Y-Z set-up on a copy of the last chosen
  // line; the list and the band options are then shown afresh.
  void BandedUpdateButtonClick();
  // The head size the previews draw.
  std::int32_t ArrowSize() const { return arrow_size_; }

  // "Get Data": a new Lookup table of the X and Y values of each chosen
  // line, from the last to the first, each named by the user. True when
  // a table was made: the dialog then closes as by OK, without OK's
  // handler.
  bool DumpDataBtnClick();

 private:
  void FillPlotListBox();
  void SetPlotLineInfo();
  void ShowSmoothing(std::uint8_t do_spline);
  void ShowLineSides(const PlotInfoRec& line);
  void ShowErrorBars(const PlotInfoRec& line);
  void ShowPlotSize();
  void ShowBandOptions(const PlotInfoRec& line);
  void ShowColorScheme(const PlotInfoRec& line);
  void GradientSetup(const PlotInfoRec& line);
  Real* BandEntry(std::int32_t entry);
  void ShowPlotSettings();
  void HidePolarControls();
  void WriteLine(PlotInfoRec& line);
  std::uint8_t SmoothingCode(std::uint8_t old) const;
  void WritePlotSettings();
  bool WritePlotRect();
  bool Reject(ModPlotField field);
  void Record() const;
  void DropUnusedErrorBars();
  std::int32_t ShowEveryLimit() const;
  void FindSecondSides();
  void ApplySides(PlotInfoRec& l);
  void AddX2AxisTitle(const PlotInfoRec& l);
  void AddY2AxisTitle(const PlotInfoRec& l);
  std::string AxisTitleText(const PlotInfoRec& l, std::size_t axis) const;
  void ExchangeXY();
  void MirrorText(PlotTextRec& t) const;
  void ApplyReorder();
  void CopyToSelectedLines(const PlotInfoRec& before);
  bool IsSelected(std::size_t entry) const;

  PlotFormRec& form_;
  const ScreenFontMetrics& screen_;
  MultiplePlotRec* plot_ = nullptr;
  PlotInfoRec* line_ = nullptr;  // aPlotLinePtr
  std::int32_t current_ = -1;
  std::vector<std::string> entries_;
  // The lines in list order; they take it at the next apply when
  // reordered.
  std::vector<PlotInfoRec*> order_;
  bool reordered_ = false;
  bool right_button_down_ = false;
  bool dragging_ = false;
  std::int32_t down_x_ = 0;
  std::int32_t down_y_ = 0;
  // Second axes at opening, and each side's range (index = side).
  bool has_x2_ = false;
  bool has_y2_ = false;
  std::array<ModPlotSideRange, 3> x_sides_{};
  std::array<ModPlotSideRange, 3> y_sides_{};
  bool is_polar_ = false;
  bool in_activate_ = false;
  bool in_ok_ = false;
  bool ok_to_setup_error_bars_ = true;
  std::int32_t arrow_size_ = kArrowHeadMin;  // ArrowSize
  // "Exchange X and Y" when last applied, and exchanges applied since the
  // line was shown.
  bool last_xchange_ = false;
  std::int32_t exchanges_ = 0;
  ModPlotField rejected_ = ModPlotField::None;
  // Pending automatic-data changes; an apply that could not find their
  // columns keeps the dialog open.
  HotWireChangeList hot_wire_changes_{nullptr};
  bool hot_wire_failed_ = false;
  // As opened: the background and the window's rectangle fields.
  std::int32_t background_ = 0;
  PlotWorkingCopy opened_;
};

// The x of each arrow of the density preview, `width` pixels wide, at
// track-bar position `position` (spacing 11 - position).
std::vector<std::int32_t> DensityPreviewArrows(std::int32_t position,
                                               std::int32_t width);
// The two previews of the gradient options in black on `canvas`, whose
// background the view fills: upward arrows across a `width` x `height`
// image at the density bar's `position`, and one arrow of `length` pixels
// to the right at y = 8; heads of `arrow_size`.
void DrawArrowDensityPreview(PlotCanvas& canvas, std::int32_t position,
                             std::int32_t arrow_size, std::int32_t width,
                             std::int32_t height);
void DrawArrowLengthPreview(PlotCanvas& canvas, std::int32_t length,
                            std::int32_t arrow_size);

// Moves texts and objects with the plot rectangle from `old_rect` to
// `new_rect`: each keeps its place relative to the rectangle (text sizes
// stay; extents not measured yet stay so).
void RescalePlotItems(MultiplePlotRec& plot, const Rect32& old_rect,
                      const Rect32& new_rect);

}  // namespace kyv

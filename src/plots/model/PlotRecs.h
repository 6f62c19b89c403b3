// PlotRecs.h - the records of a plot tab: its settings (PlotWInfoRec), its
// lines (PlotInfoRec), its texts (PlotTextRec) and drawing objects
// (PlotObjectRec), gathered in one MultiplePlotRec. Plain data: the value
// arrays, points and pictures that the stored form links to are owned
// here, and a line names its source table by kind and position, never by
// pointer. A fresh record is zero-filled, as a document read expects of
// the bytes it does not set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/model/VariableRec.h"
#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"
#include "plots/model/PictureBytes.h"

namespace kyv {

// Per-axis pairs are indexed 1 = X, 2 = Y (entry 0 unused).
template <class T>
using AxisPair = std::array<T, 3>;
// Four-entry lists named 1..4 (entry 0 unused).
template <class T>
using FourFrom1 = std::array<T, 5>;
// Per-side arrays are indexed 0..3: top (X2), bottom (X1), left (Y1),
// right (Y2).
template <class T>
using SideArray = std::array<T, 4>;
inline constexpr std::size_t kSideTop = 0;
inline constexpr std::size_t kSideBottom = 1;
inline constexpr std::size_t kSideLeft = 2;
inline constexpr std::size_t kSideRight = 3;
// The entry of side `n` where sides are numbered 1..4 in the same order.
template <class T>
T& SideFrom1(SideArray<T>& a, int n) {
  return a[static_cast<std::size_t>(n - 1)];
}


inline constexpr std::int32_t kMaxPlotPoints = 32766;  // of a value array
inline constexpr std::int32_t kPolyLinePoints = 500;   // of a Pts array
// ErrorBarButtonNo of an axis whose uncertainty values are not kept.
inline constexpr std::int32_t kNoErrorBarValues = -9999;
// A text's Right or Bottom not measured yet.
inline constexpr std::int32_t kUnmeasuredExtent = 999;
// LegendPlotNo of the record that carries a tab's caption in older files.
inline constexpr std::int32_t kCaptionLegendNo = -99;

enum class PlotTypeInd : std::uint8_t {
  Both,
  Lines,
  Symbols,
  Bars,
  ContourPlot,
  BandedPlot,
  Plot3D,
  Constructing,
  PolarPlot,
};

enum class OrientationType : std::uint8_t { Horizontal, Vertical, Inclined };

enum class PlotObjecttype : std::uint8_t {
  PLine,
  PBox,
  PCircle,
  PMeta,
  TextSeparator,
  PRTF,
  pNULL,
  PCheckBox,
  PRadioGroup,
  PPolyLine,
  PPolyBox,
  PGroup,
};


enum class PSelectType : std::uint8_t {
  pNone,
  PText,
  PObject,
  PButton,
  PCB,
  PRG
};

// Bits of UnitSet: the unit system a plot's values were made in.
inline constexpr std::uint8_t kPlotUnitsDefined = 0x01;
inline constexpr std::uint8_t kSIPlot = 0x02;
inline constexpr std::uint8_t kCPlot = 0x04;
inline constexpr std::uint8_t kMassPlot = 0x08;
inline constexpr std::uint8_t kkPPlot = 0x10;
inline constexpr std::uint8_t kPaPlot = 0x20;
inline constexpr std::uint8_t kMPaPlot = 0x40;

// A line's source table: table kind 1..4 and 1-based position among the
// tables of that kind; ID 0 is none. Name is the table's name when last
// found, by which a line whose table went is bound again; it takes no part
// in comparisons.
struct PlotTableRef {
  PlotTableRef() = default;
  PlotTableRef(std::int32_t kind, std::int32_t id, std::string name = {})
      : Kind(kind), ID(id), Name(std::move(name)) {}
  std::int32_t Kind = 0;
  std::int32_t ID = 0;
  std::string Name;
  bool operator==(const PlotTableRef& o) const {
    return Kind == o.Kind && ID == o.ID;
  }
};

struct PlotPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  bool operator==(const PlotPoint&) const = default;
};

// One plot line with its own pair of axes. A value array is present when
// it holds values (NPts of them) and absent when empty.
struct PlotInfoRec {
  std::int32_t NPts = 0;
  AxisPair<std::vector<Real>> XYData;  // kNoValue marks a missing point
  PlotTypeInd PlotType = PlotTypeInd::Both;
  std::uint8_t DoSpline = 0;  // 0 straight, 1 spline, >= 241 polynomial
  AxisPair<std::uint8_t> LogLinear{};  // 1 logarithmic
  AxisPair<bool> GridLines{};
  AxisPair<Real> MinV{};
  AxisPair<Real> MaxV{};
  std::int32_t FirstRun = 0;
  std::int32_t LastRun = 0;
  AxisPair<std::int32_t> AxisVar{};  // variable or column numbers
  AxisPair<std::int32_t> MajorTicks{};
  AxisPair<std::string> AxisName;  // at most 30 characters
  Real ConstValue = 0.0L;          // 6-byte real in files
  std::uint8_t CanSmooth = 0;
  AxisPair<bool> Ticksat239{};
  AxisPair<bool> DoUncertainty{};
  AxisPair<std::vector<Real>> Uncertainty;  // upper uncertainties
  // 1..4 table kind, -1..-500 property plot, below -500 fitted curve.
  std::int32_t TableNo = 0;
  std::int32_t YScale = 0;  // 1 left, 2 right
  std::int32_t PlotNo = 0;
  AxisPair<std::int32_t> PlotDigits{};
  AxisPair<std::uint8_t> Style{};
  AxisPair<std::int32_t> MinorTicks{};
  std::int32_t SymbolSize = 0;  // [px]
  std::int32_t SymbolShowEvery = 0;
  std::int32_t LineNo = 0;
  std::int32_t SymbolNo = 0;
  std::int32_t ColorNo = 0;
  bool HotWire = false;
  AxisPair<std::int32_t> ZeroLine{};
  std::int32_t PlotTableID = 0;  // stored position of the source table
  bool PlotAllRowsinTable = false;
  bool IdenticalUpperandLowerUncertainty = false;
  std::int32_t BarOffset = 0;  // [px]
  std::uint8_t BarPlotNo = 0;
  AxisPair<bool> doAltUnits{};
  std::array<std::uint8_t, 9> ExtraB{};
  PlotTableRef MTRDataPtr;  // the source table, ID 0 none
  std::int32_t XScale = 0;  // 1 lower, 2 upper
  std::int32_t ContourVarNo = 0;
  AxisPair<Real> Interval{};
  std::int32_t ContourColorVarNo = 0;
  std::int32_t AnimateOrder = 0;
  FourFrom1<std::int32_t> ErrorBarButtonNo{};  // 1 X, 2 Y
  AxisPair<std::vector<Real>> MUncertainty;    // lower uncertainties
  FourFrom1<std::int32_t> ErrorBarTableNo{};
  FourFrom1<std::int32_t> ErrorBarColumnNo{};
  std::string ContourVarAxisName;   // at most 30 characters
  std::string ContourColorVarName;  // at most 30 characters
  FourFrom1<Real> UncertValueConst{};
  FourFrom1<std::int32_t> ErrorBarTableIDNo{};
  AxisPair<std::string> AxisUnits;  // at most 30 characters
  std::string XtraString;           // spare, at most 83 characters
};

// One text of a plot: legend, axis title, free or variable-bound text.
struct PlotTextRec {
  std::string theText80;  // first 80 characters, or a continuation piece
  SmallRect theRect;      // Right and Bottom 999: not measured yet
  SmallRect myCopyRect;
  std::int32_t LegendPlotNo = 0;  // n legend of line n, -n point label
  std::int32_t ColorNo = 0;
  std::int32_t SizeNo = 0;
  std::int32_t FontNo = 0;
  Real MarkIt = 0.0L;  // Single in files
  std::int32_t StyleNo = 0;
  bool Opaque = false;
  bool Box = false;
  OrientationType Orientation = OrientationType::Horizontal;
  std::int32_t Angle = 0;  // [deg]
  bool Selected = false;
  bool AlignB = false;
  bool isAppend = false;  // continues the previous text in older files
  bool isPolarLabel = false;
  bool PolarMoved = false;
  std::array<std::uint8_t, 2> ExtraBPT{};
  bool ShowVarName = false;
  bool ShowVarUnits = false;
  bool AutoVarUpdate = false;
  std::int32_t VarNo = 0;
  std::int32_t IsAxisTitle = 0;
  std::int32_t HoldWidth = 0;
  std::int32_t AnimateOrder = 0;
  std::int32_t PointNo = 0;
  std::array<std::int32_t, 2> ExtraI{};
  std::int32_t PointOffsetX = 0;  // [px]
  std::int32_t PointOffsetY = 0;
  std::string theText;  // the whole text, at most 255 characters
};

// One drawing object of a plot or of the diagram.
struct PlotObjectRec {
  PlotObjecttype ObjectType = PlotObjecttype::PLine;
  std::int32_t LineNo = 0;
  std::int32_t oldColorNo = 0;
  SmallRect theRect;
  std::int32_t LineColor = 0;  // 0x00BBGGRR
  std::int32_t FillColor = 0;
  std::int32_t LineColorVarNo = 0;
  std::int32_t FillColorVarNo = 0;
  std::int32_t Angle = 0;
  std::int32_t AngleVarNo = 0;
  std::int32_t NPts = 0;  // points of Pts in use
  std::int32_t SelectedPt = 0;
  std::vector<PlotPoint> Pts;  // kPolyLinePoints of them, or none
  std::int32_t LineVarNo = 0;
  std::int32_t TransparentVarNo = 0;
  bool FlipHoriz = false;
  bool FlipVert = false;
  std::array<std::uint8_t, 8> ExtraPORSI{};
  std::int32_t DiagPlotWindowNo = 0;
  ArrowHeadType ArrowHead = ArrowHeadType::none;
  bool Selected = false;
  bool Locked = false;
  bool SingleArrow = false;
  std::int32_t WindowNo = 0;
  std::int32_t Curvature = 0;
  std::int32_t AlignID = 0;
  std::int32_t FillStyleVarNo = 0;
  std::int32_t FillStyleNo = 0;
  SmallRect myCopyRect;
  bool NormalizeH = false;
  bool NormalizeV = false;
  bool isTransparent = false;
  bool AutoSizeRTF = false;
  bool AnimateSkip = false;
  std::int32_t HideVarNo = 0;
  bool Hide = false;
  FourFrom1<std::int32_t> VarNo{};
  std::int32_t AnimateOrder = 0;
  bool IsZoomPlotObj = false;
  bool Smooth = false;
  Real AspectRatio = 0.0L;  // Single in files
  std::int32_t aMetaSize = 0;
  // The picture of a PMeta object, kept as the bytes stored, and its size.
  PictureBytes aMeta;
  std::int32_t aMetaWidth = 0;  // [px]
  std::int32_t aMetaHeight = 0;
  std::array<PlotPoint, 5> RotatedRect{};
  bool HoldLocked = false;
  bool HoldHidden = false;
};

// The 3-D view's panel as a 3-D plot keeps it: its check boxes and track
// bars. Only files/PlotRecords knows where a document stores it; the
// flags keep the bytes read, so a document saves as it was read.
struct View3DState {
  std::uint8_t XGridPlane = 0;  // the YZ, XZ and XY planes shown
  std::uint8_t YGridPlane = 0;
  std::uint8_t ZGridPlane = 0;
  std::uint8_t AxisLabels = 0;   // 1 scale values + 2 variable names
  std::uint8_t Perspective = 0;
  std::uint8_t ShowAxes = 0;     // 0 unchecked, 1 checked, 2 greyed
  std::uint8_t GridLines = 0;    // 1 X lines + 2 Y lines
  std::uint8_t Colour = 0;       // 0 unchecked, 1 checked, 2 greyed
  std::array<std::uint8_t, 2> SpareBytes{};  // unused, kept as read
  std::int32_t XGridPosition = 0;  // the planes' track bars
  std::int32_t YGridPosition = 0;
  std::int32_t ZGridPosition = 0;
  std::int32_t FocalLength = 0;  // the zoom's track bar
  std::int32_t Resolution = 0;
  std::int32_t ColourBar = 0;
  std::int32_t SpareInt = 0;  // unused, kept as read
};

// The settings of one plot.
struct PlotWInfoRec {
  SmallRect PlotClipRect;  // Left = H0, Top = VMax, Right = HMax, Bottom = V0
  std::int32_t XDotsinInch = 0;
  std::int32_t YDotsinInch = 0;
  std::int32_t SubstanceNo = 0;
  SideArray<bool> AutoAxisScaling{};
  std::int32_t PlotWindowBackgroundColor = 0;
  SideArray<std::int32_t> AxisColorNo{};
  SideArray<std::int32_t> AxisStyleNo{};
  SideArray<std::int32_t> AxisFontNo{};
  SideArray<std::int32_t> AxisSizeNo{};
  std::int32_t BorderColorNo = 0;
  bool BorderPenThick = false;
  std::int32_t TickWidth = 0;
  std::int32_t MajorTickSize = 0;  // [px]
  std::int32_t MinorTickSize = 0;
  std::int32_t GridLineNo = 0;
  std::int32_t GridLineColorNo = 0;
  std::int32_t ToolBar_Left = 0;
  std::int32_t ToolBar_Top = 0;
  std::uint8_t UnitSettings = 0;  // UnitSet bits
  bool ShowDescriptionHint = false;
  bool PrintDescription = false;
  bool UnUsed = false;
  bool BandedLegend = false;
  bool ShowToolBar = false;
  bool PrintSelected = false;
  bool HoldPrintSelected = false;
  std::string Description;  // at most 255 characters
  std::int32_t ID = 0;
  View3DState View3D;  // a 3-D plot's panel
  bool SidebySideBars = false;
  SideArray<bool> ReverseScale{};
  std::uint8_t Animate = 0;  // 0 none, 1 once, 2 loop
  std::int32_t PlotWindowHeight = 0;
  std::int32_t PlotWindowWidth = 0;
  SideArray<std::int32_t> ShiftAxis{};
  SideArray<std::int32_t> ScaleAxisBy{};
  SideArray<std::int32_t> Angle{};
  std::int32_t AnimateInterval = 0;
  std::int32_t AnimatePanelLeft = 0;
  std::int32_t AnimatePanelTop = 0;
  std::int32_t TabColor = 0;
  std::array<std::int32_t, 13> MinMaxVarNo{};  // entries 1..12
  std::string UserCaption;                     // at most 80 characters
  std::array<std::int32_t, 24> PlotWInfoXXInts{};
  std::array<bool, 24> PlotWInfoXXBools{};
  std::string PlotWInfoXXStr1;
  std::string PlotWInfoXXStr2;
};

// One plot tab. Its lines, texts and objects are owned here in drawing
// order; the plot window's working copy refers to them, never copies them.
struct MultiplePlotRec {
  std::int32_t H0 = 0;  // plot rectangle: left, right, bottom, top
  std::int32_t HMax = 0;
  std::int32_t V0 = 0;
  std::int32_t VMax = 0;
  PlotWInfoRec PlotWInfo;
  PlotWInfoRec UndoPlotWInfo;
  std::int32_t PlotWindowNo = 0;  // count of plots when it was added
  // The lines in chain order (FirstPlotInfo and its next links).
  std::vector<std::unique_ptr<PlotInfoRec>> PlotInfoList;
  std::vector<std::unique_ptr<PlotTextRec>> PlotTextList;
  std::vector<std::unique_ptr<PlotObjectRec>> PlotObjectList;
  std::int32_t FirstSelectedText = -1;  // index into PlotTextList
  std::int32_t oldRight = 0;
  std::int32_t oldBottom = 0;
  std::int32_t FirstSelected = -1;
  PSelectType FirstSelectedType = PSelectType::pNone;
  std::int32_t unUsed = 0;
  std::string UserCaption;  // at most 80 characters
  std::uint8_t UndoType = 0;
  bool PrintSelected = false;
  bool HoldPrintSelected = false;
  std::int32_t SelectedTextNo = -1;
  std::int32_t mx = 0;
  std::int32_t my = 0;
  std::string ExtraS;
  std::array<std::int32_t, 13> MinMaxVarNo{};  // entries 1..12
  // The one-level undo copies of texts, objects and lines (the kinds in
  // UndoType), owned here and never written to documents.
  std::vector<std::unique_ptr<PlotTextRec>> UndoTextList;
  std::vector<std::unique_ptr<PlotObjectRec>> UndoObjectList;
  std::vector<std::unique_ptr<PlotInfoRec>> UndoPlotPtr;
  // The JPEG picture the thumbnails window shows; made on demand, dropped
  // whenever the shown plot is stored, never written to documents.
  std::vector<std::uint8_t> ThumbNail;
};

}  // namespace kyv

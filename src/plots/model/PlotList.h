// PlotList.h - the engine side of the plot window: the list of plots with
// one tab each, the working copy of the plot shown, a new plot with its
// defaults (AppendNewPlot), storing the shown plot back (StoreShownPlot),
// showing another tab, and dropping plots. No drawing: the window is a
// view of this model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

struct CurveFitSettingsRec;  // analysis/CurveFit.h
class Plot3DPanelModel;      // plots/model/Plot3DPanel.h

// Height of the tab row until a window reports its own.
inline constexpr std::int32_t kDefaultTabRowHeight = 21;  // [px]

// What the window shows of the current plot (TPlotForm's copy of a
// MultiplePlotRec, from H0 through the undo kind). The lines, texts and
// objects stay in the record.
struct PlotWorkingCopy {
  std::int32_t H0 = 0;
  std::int32_t HMax = 0;
  std::int32_t V0 = 0;
  std::int32_t VMax = 0;
  PlotWInfoRec PlotWInfo;
  PlotWInfoRec UndoPlotWInfo;
  std::int32_t FirstSelectedText = -1;
  std::int32_t FirstSelected = -1;
  PSelectType FirstSelectedType = PSelectType::pNone;
  std::int32_t SelectedTextNo = -1;
  std::string UserCaption;
  std::uint8_t UndoType = 0;
  std::int32_t PlotWindowNo = 0;
  std::int32_t oldRight = 0;  // rectangle edges when texts were laid out
  std::int32_t oldBottom = 0;
};

// What a hit test found under the pointer: the body or an end of a line,
// the body or one of the eight handles of a box (Box1 top left, then
// clockwise), the body of an ellipse or picture, a polyline (its point
// SelectedPt, or its body with SelectedPt 0).
enum class PlotObjectID : std::uint8_t {
  None,
  Line,
  Corner1,
  Corner2,
  Box,
  Box1,
  Box2,
  Box3,
  Box4,
  Box5,
  Box6,
  Box7,
  Box8,
  Circle,
  Meta,
  PolyLinePt,
};

// Where the window stands, as the window last reported it.
struct PlotWindowFacts {
  bool ToolBarVisible = false;
  std::int32_t ToolBarLeft = 0;  // [px] in the client area
  std::int32_t ToolBarTop = 0;
  std::int32_t Width = 0;  // [px] outer size
  std::int32_t Height = 0;
  std::int32_t AnimatePanelLeft = 0;  // [px] in the client area
  std::int32_t AnimatePanelTop = 0;
  bool Reported = false;  // false until a window exists
};

struct PlotFormRec {
  // PlotWindowList: entry i is the plot of tab i.
  std::vector<std::unique_ptr<MultiplePlotRec>> PlotList;
  std::vector<std::string> PlotTabs;  // PlotTabControl's captions
  std::int32_t TabIndex = -1;         // selected tab, -1 none
  std::int32_t TabRowHeight = kDefaultTabRowHeight;  // [px]
  std::int32_t XDotsInInch = 96;  // logical pixels per inch of the window
  std::int32_t YDotsInInch = 96;
  bool MakePolarPlot = false;  // the next new plot is polar
  bool Visible = false;
  // A property or curve-fit plot was made since the last compile or
  // document reset.
  bool PlotAdded = false;
  // The plot the working copy holds (1-based), 0 none.
  std::int32_t CurrentPlot = 0;
  PlotWorkingCopy Shown;

  // TPlotForm's state besides the working copy.
  PlotWindowFacts Live;
  // The client size a new 3-D plot asks of the window [px], 0 none; the
  // window takes it when it next shows the plot.
  std::int32_t ClientWidthRequest = 0;
  std::int32_t ClientHeightRequest = 0;
  Rect32 ReSizeRect;  // the resize handle at the lower right corner
  Rect32 X1AxisRect;  // click areas: below, above, left, right of the plot
  Rect32 X2AxisRect;
  Rect32 Y1AxisRect;
  Rect32 Y2AxisRect;
  Rect32 PlotMinMax;  // the box of everything last drawn
  bool ButtonDown = false;
  bool IsDblClick = false;
  bool isRightMouseClick = false;
  bool HitEscape = false;  // Escape stops an animation
  bool isPolarPlot = false;
  bool ActivateInd = false;
  bool SkipGetMessage = false;
  bool doingAnimation = false;
  bool forceRedraw = false;
  std::int32_t OnTab = 0;  // tab under the last left press on the tabs
  std::int32_t LastCopyTextObjectWindow = -1;
  std::int64_t LastDownTime = 0;  // [ms] tick counts
  std::int64_t LastKeyDown = 0;
  std::int64_t LastKeyUp = 0;
  Real Fudge = 1.055L;
  Real PFudge = 0.95L;  // limit factor of the print scale
  // True over logical pixels per inch of the screen.
  Real FudgeH = 1.0L;
  Real FudgeV = 1.0L;
  std::string SaveCaption;
  std::string PreviousHint;  // the tab hint last shown
  // The curve-fit dialog's settings for the document's plot lines, never
  // stored; made on first use by analysis/ (which defines them) and put
  // back to their defaults by a document reset.
  std::shared_ptr<CurveFitSettingsRec> CurveFitSettings;
  // The 3-D view's panel and scene (Panel3DState), made on first use.
  std::shared_ptr<Plot3DPanelModel> Panel3D;
  // The scale the next Modify Axis dialog opens on: 0 top, 1 bottom,
  // 2 left, 3 right.
  std::int32_t ModifyAxisNo = 1;

  // The object the last hit test found (index into the shown plot's
  // PlotObjectList, -1 none) and what of it was grabbed.
  std::int32_t SelectedObjectNo = -1;
  PlotObjectID ObjectID = PlotObjectID::None;
  // The mouse editing's state, cleared with the selection.
  bool Moveit = false;
  bool Resizeit = false;
  bool MoveText = false;
  bool MoveObject = false;
  std::int32_t PointerHit = 0;  // 0 nothing, 1 a text
  bool AlignButtonEnabled = false;
  // The thumbnails window's cell size and place, kept between openings
  // (left -1: none yet).
  std::int32_t ThumbnailSize = 250;  // [px]
  Rect32 ThumbnailWindowRect{-1, 0, 0, 0};
};

// The plot window's model, made on first use in the shared area with the
// screen's pixels per inch. Only the entry points fetch it (the windows'
// creation, kyv-cli's export, the directives and hooks that reach the
// plots from a calculation, a document's read and write); everything
// below them is handed it.
PlotFormRec& PlotFormState();

// Appends a plot with the defaults of a new plot (the plot preferences,
// "Plot n" as caption) and a tab for it; returns it. Null with error 75
// when memory runs out.
MultiplePlotRec* AppendNewPlot(PlotFormRec& form);

// Stores the working copy into plot `n` (1-based) when it holds that
// plot: rectangle, settings, selection, undo kind, and the caption of tab
// n - 1. Does nothing for any other plot, so a stale copy never lands in
// a record it was not taken from.
void StoreShownPlot(PlotFormRec& form, std::int32_t n);

// Loads the plot of the selected tab into the working copy; with no tab
// selected the copy holds none.
void PlotTabControlChange(PlotFormRec& form);

// Removes tab `tab_index` (0-based), keeping the selection on a tab that
// remains; nothing for an index outside the tabs.
void DeletePlotTab(PlotFormRec& form, std::int32_t tab_index);

// Removes the last plot record, and the working copy's hold on it.
void DeleteLastPlot(PlotFormRec& form);

// Frees plot `n` (1-based) with its tab; nothing for n outside 1..count.
// Afterwards the first tab is shown, or the window closes with none left.
void DisposePlot(PlotFormRec& form, std::int32_t n);

// Frees every plot and tab; the working copy holds none.
void DisposeAllPlots(PlotFormRec& form);

// A document reset drops every plot.
void RegisterPlotResetHook();

// Lets the purge of unused variables keep and renumber the variables that
// plot texts show.
void RegisterPlotVariableRefs();

// Lets plot lines follow their table when its tab moves or goes, and
// their columns when a Lookup or Arrays column moves.
void RegisterPlotTableRefs();

}  // namespace kyv

// Plot3DPanel.h - the 3-D plot view without its widgets: the panel's
// controls and their handlers over the scene (Scene3D), the surface's
// heights and colours from the first line's grid, the point sets from the
// point lines, the colour key, the coordinate read-out, the orbit by the
// mouse, the resize rule, and the view's state kept in its plot (stored
// with the plot, restored on a tab change).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"
#include "plots/view3d/Scene3D.h"

namespace kyv {

struct MultiplePlotRec;
struct PlotFormRec;
struct PlotInfoRec;

enum class CheckState3D : std::uint8_t { Unchecked = 0, Checked = 1, Grayed = 2 };

struct TrackBar3D {
  std::int32_t Min = 0;
  std::int32_t Max = 10;
  std::int32_t Position = 0;
};

// The panel's controls (their initial states are those of a new window).
struct Plot3DControls {
  CheckState3D ShowAxesCB = CheckState3D::Checked;
  bool ShowLegendCB = true;
  bool PerspectiveCB = false;
  CheckState3D ColorCB = CheckState3D::Checked;
  TrackBar3D ColorBar1{200, 1000, 500};
  TrackBar3D ResolutionTB{0, 100, 60};
  TrackBar3D XScaleTB{-10, 10, 0};
  TrackBar3D YScaleTB{-10, 10, 0};
  TrackBar3D ZscaleTB{-10, 10, 0};
  TrackBar3D FocalLengthTB{10, 500, 100};
  bool XGridLinesCB = true;
  bool YGridLinesCB = true;
  TrackBar3D XGridPosition{-500, 500, 0};
  TrackBar3D YGridPosition{-500, 500, 0};
  TrackBar3D ZGridPosition{-500, 500, 0};
  bool XGridCB = true;
  bool YGridCB = true;
  bool ZGridCB = true;
  std::string XValue, YValue, ZValue;  // the grid planes' values
  bool AxisScalesCB = true;
  bool AxisNamesCB = true;
  // Shown for a plot of 3-D points only.
  bool ModPlot3DBtnVisible = false;
  // ColorCB, ColorBar1, the resolution label and bar.
  bool ColourControlsVisible = true;
  bool ShowLegendCBVisible = true;
  bool GridLinesCBVisible = true;
};

// The flat texts of the scene, in Scene3D::Texts.
enum FlatTextNo : std::size_t {
  kXText1, kXText2, kYText1, kYtext2, kZtext1, kZText2, kXName, kYName, kZName,
  kFlatTextCount
};

// The surface's sample at (x, y), -1..1, from the first line's grid:
// nothing without a line or arrays; z -100 for a points plot or a node
// outside the arrays; else the nearest node's 2 X[k] - 1 and its colour.
std::optional<HeightSample> SurfaceHeight(const PlotInfoRec* first,
                                          CheckState3D colour,
                                          const TrackBar3D& colour_bar,
                                          float x, float y);

// The 3-D colour of plot colour number `n` (black for unknown numbers).
Colour3D GLColorOfColorNo(std::int32_t n);

// The colour key at drawing scale `s`: its white box, eleven bands from
// red (top) to blue (bottom) and the labels from Z max down to Z min.
struct Legend3D {
  struct Band {
    Rect32 Box;  // [px]
    std::uint8_t R = 0, G = 0, B = 0;
  };
  struct Label {
    std::int32_t X = 0;  // [px] left, top
    std::int32_t Y = 0;
    std::string Text;
  };
  Rect32 Background;
  std::vector<Band> Bands;
  std::vector<Label> Labels;
  std::int32_t FontSize = 11;  // [pt] bold
};
Legend3D Draw3DLegend(const PlotInfoRec* first, CheckState3D colour,
                      const TrackBar3D& colour_bar, double s);

// The sampling step of a resolution position: 0.025 at 0, 0.005 at 100.
float ResolutionStep(std::int32_t position);

// What a resize of the window makes of the 3-D view.
struct Resize3D {
  std::int32_t Width = 0;  // [px] the window's width, at least 640
  std::int32_t ViewTop = 0;
  std::int32_t ViewHeight = 0;
  std::int32_t PanelTop = 0;
  double FocalLength = 0.0;
};

class Plot3DPanelModel {
 public:
  Plot3DPanelModel();
  // The scene's surface reads this model: never copied.
  Plot3DPanelModel(const Plot3DPanelModel&) = delete;
  Plot3DPanelModel& operator=(const Plot3DPanelModel&) = delete;

  Plot3DControls c;
  Scene3D Scene;
  MultiplePlotRec* Plot = nullptr;  // the plot shown, none
  // The plots whose panel this is (none for a picture's own model); the
  // view buttons that reset the planes store the shown plot there.
  PlotFormRec* Owner = nullptr;
  // The view's place in the window [px], and the last pointer position.
  std::int32_t ViewLeft = 0, ViewTop = 0, ViewWidth = 900, ViewHeight = 650;
  std::int32_t mx = 0, my = 0;
  bool StartMove = false;
  bool GLResize = false;
  bool doing3DCoordinates = false;

  const PlotInfoRec* FirstLine() const;

  // The scene's surface reads the shown plot through this model.
  void BindSurface();
  // The three point sets emptied, and filled from the point lines.
  void ClearGLPoints();
  void DrawGLPoints();

  void XScaleTBChange();
  void YScaleTBChange();
  void ZscaleTBChange();
  void ResolutionTBChange();
  void FocalLengthTBChange();
  void PerspectiveCBClick();
  void ColorBar1Change();
  void ColorCBClick();
  void XGridLinesCBClick();
  void YGridLinesCBClick();
  void ShowAxesCBClick();
  void ShowLegendCBClick();
  // Axis 0 X, 1 Y, 2 Z.
  void GridCBClick(int axis);
  // The plane moves to its bar and the value shows.
  void GridPositionChange(int axis);
  // A typed value: false after the error sound when it does not parse.
  bool GridValueExit(int axis, const std::string& text);
  // The limits dialog of a grid bar: title and the two proposed values.
  struct LimitsProposal {
    std::string Title;  // empty: the dialog keeps its own
    Real Min = 0.0L;
    Real Max = 0.0L;
  };
  LimitsProposal GridLimits(int axis) const;
  void ApplyGridLimits(int axis, Real min_v, Real max_v);
  // The scale limits of XScaleTB (axis 0) and YScaleTB (axis 1).
  LimitsProposal ScaleLimits(int axis) const;
  void ApplyScaleLimits(int axis, Real min_v, Real max_v);

  void FrontBtnClick();
  void SideBtnClick();
  void TopBtnClick();
  void IsometricBtnClick();
  void AxisScalesCBClick();
  void AxisNamesCBClick();
  // Up (true) or Down: the focal length by 105 / 100, to a whole number.
  void ZoomKey(bool up);

  // Orbit: a press starts it, each move with a button turns the camera by
  // the pointer's travel (the first move only records the point).
  void OrbitStart(std::int32_t x, std::int32_t y);
  bool OrbitMove(std::int32_t x, std::int32_t y);

  // The read-out at the X and Y grid planes (the caption while Shift and
  // Ctrl are held).
  std::string do3DCoordinates() const;

  // The layout of a resize to `new_width` x `new_height` (client sizes),
  // the focal length scaled by the diagonal's change. The Plot window does
  // not apply that focal length: its picture's scale already follows the
  // view's size (Scene3D), and both would enlarge the scene twice.
  Resize3D FormCanResize(std::int32_t new_width, std::int32_t new_height,
                         std::int32_t old_width, std::int32_t old_height,
                         bool panel_visible, std::int32_t panel_height) const;

  // The flat texts placed for the surface's scaling; the scale values
  // and the variable names as their boxes say.
  void PlaceTexts();
  void ScaleTexts();
  void NameTexts();

 private:
  void Changed() const;
  void StoreInOwner() const;
  void GridReadout(int axis);
};

// The 3-D model of the plot window (made on first use).
Plot3DPanelModel& Panel3DState(PlotFormRec& form);

// Storing the shown 3-D plot (part of StoreShownPlot): the view's place and
// pointer, the panel's boxes and bars into its View3DState, the
// camera, scaling and sampling into the first line's header.
void Store3DViewState(PlotFormRec& form, MultiplePlotRec& r);
// Loading a 3-D plot's tab: the view shown, its panel and scene as stored.
void Load3DViewState(PlotFormRec& form, MultiplePlotRec& r);
// A model loaded from `plot`'s stored state, as a picture of it draws it.
std::unique_ptr<Plot3DPanelModel> Plot3DModelOf(MultiplePlotRec& plot);

}  // namespace kyv

// Plot3DPanel.cpp - the 3-D plot view's model.
#include "plots/model/Plot3DPanel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "plots/model/XYZRecords.h"

namespace kyv {
namespace {

// Translates between a plot's record and the controls and scene of its 3-D view. Loading fills the
// controls, runs change handlers to set the scene, then takes camera, scales and limits from the
// first line's X and Y arrays, whose early elements hold settings instead of data; storing writes
// these back. A surface is not copied: the scene calls back into SurfaceHeight, which reads the
// nearest grid node, while point plots are copied into point sets. Grid bars, read-outs and limits
// convert between axis values and scene positions from -1 to 1.
constexpr Real kPointsHeight = -100.0L;
constexpr std::size_t kShownCharacters = 255;

std::optional<Real> El(const PlotInfoRec& line, XYZArray a, std::int64_t element) {
  return XYZElement(line, a, element);
}
// A missing line, a missing element and a stored infinity or NaN all give the fallback, so callers
// can calculate with the result unchecked.
Real ElOr(const PlotInfoRec* line, XYZArray a, std::int64_t element, Real fallback = 0.0L) {
  if (line == nullptr) return fallback;
  const std::optional<Real> v = El(*line, a, element);
  return v && std::isfinite(*v) ? *v : fallback;
}
// Elements count from 1 but XYZEntryPtr takes an offset from 0, hence the -1. A value for an
// element the arrays do not have is dropped silently.
void PutEl(PlotInfoRec& line, XYZArray a, std::int64_t element, Real v) {
  if (Real* p = XYZEntryPtr(line, a, element - 1)) *p = v;
}

// A stored count rounded as a Single is, or nothing when it is no count.
std::optional<std::int64_t> Cells(Real v) {
  const auto f = static_cast<float>(v);
  // Callers pass -1 as the fallback for a missing count, which fails here. The upper bound keeps
  // the product of two counts at 1e12 or less, well inside 64 bits.
  if (!std::isfinite(f) || f < 0.0F || f > 1e6F) return std::nullopt;
  return std::llround(f);
}

std::string Value4(Real v) { return FormatValue(DecForm{DecStyle::Auto, 4}, v); }

bool HasArrays(const PlotInfoRec* first) {
  return first != nullptr && !first->XYData[1].empty() && !first->XYData[2].empty();
}

TrackBar3D& GridBar(Plot3DControls& c, int axis) {
  return axis == 0 ? c.XGridPosition : axis == 1 ? c.YGridPosition : c.ZGridPosition;
}
// The plane that the bar of `axis` moves: YZ for X, XZ for Y, XY for Z.
LineGrid3D& PlaneOf(Scene3D& s, int axis) { return s.Grids[static_cast<std::size_t>(axis)]; }
// Picks the plane's sampling along the axis it is moved on; its Origin is where the plane stands.
Sampling3D& AxisSampling(LineGrid3D& g, int axis) {
  return axis == 0 ? g.X : axis == 1 ? g.Y : g.Z;
}

// lo and hi of an axis: X and Y limits, the Z limits X[4], Y[4].
void Limits(const PlotInfoRec* first, int axis, Real& lo, Real& hi) {
  // Z has no minimum and maximum pair in one array as X and Y have in elements 2 and 3: its
  // minimum is in X and its maximum in Y, both at element 4.
  if (axis == 2) {
    lo = ElOr(first, XYZArray::X, 4);
    hi = ElOr(first, XYZArray::Y, 4);
    return;
  }
  const XYZArray a = axis == 0 ? XYZArray::X : XYZArray::Y;
  lo = ElOr(first, a, 2);
  hi = ElOr(first, a, 3);
}

// Z is never logarithmic here. On a logarithmic axis the stored limits are exponents, so callers
// raise 10 to a position they have worked out from them.
bool IsLog(const PlotInfoRec* first, int axis) {
  return first != nullptr && axis < 2 && first->LogLinear[static_cast<std::size_t>(axis) + 1] == 1;
}

std::string AxisName(const PlotInfoRec* first, int axis) {
  return first == nullptr ? std::string() : first->AxisName[static_cast<std::size_t>(axis) + 1];
}

// Takes 64 bits so that a value far outside the bar is clamped before it is narrowed to the bar's
// own type.
void SetPosition(TrackBar3D& bar, std::int64_t v) {
  bar.Position = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, bar.Min, bar.Max));
}

}  // namespace

// Looks up the node nearest to scene position (x, y), without interpolating between nodes. No
// arrays at all gives nothing; any later failure gives a sample with the height or colour reached
// so far.
std::optional<HeightSample> SurfaceHeight(const PlotInfoRec* first, CheckState3D colour,
                                          const TrackBar3D& colour_bar, float x, float y) {
  if (!HasArrays(first)) return std::nullopt;
  HeightSample s;
  // Stays the height when there is no usable node or the line holds points. Node values from 0 to
  // 1 become -1 to 1 below, so -100 lies far beneath a normal surface.
  s.Z = static_cast<float>(kPointsHeight);
  if (first->YScale == 2) return s;
  const std::optional<std::int64_t> nx = Cells(ElOr(first, XYZArray::X, 1, -1.0L));
  const std::optional<std::int64_t> ny = Cells(ElOr(first, XYZArray::Y, 1, -1.0L));
  if (!nx || !ny) return s;
  // Maps -1..1 to node 0..nx: with nx = 50, x = 0 gives 25 and x = 1 gives 50. The clamp catches
  // positions a little outside the range, as from rounding in the sampling.
  const std::int64_t i = std::clamp<std::int64_t>(std::llround((x / 2.0F + 0.5F) * *nx), 0, *nx);
  const std::int64_t j = std::clamp<std::int64_t>(std::llround((y / 2.0F + 0.5F) * *ny), 0, *ny);
  // Counts come from the document: a node outside the arrays is not read.
  const std::int64_t entry = GridNodeEntry(k3DFirstData, i, j, *ny);
  const std::optional<Real> node = XYZEntry(*first, XYZArray::X, entry);
  if (!node || !std::isfinite(*node)) return s;
  s.Z = static_cast<float>(2.0L * *node - 1.0L);
  const std::optional<Real> cv = XYZEntry(*first, XYZArray::Y, entry);
  if (!cv || !std::isfinite(*cv)) return s;
  // The bar scales the colour value: at half of Max the factor is 1, at Max it is 2. Draw3DLegend
  // divides its labels by the same factor, so the two must change together.
  const float c = static_cast<float>(colour_bar.Position * *cv / (colour_bar.Max / 2.0L));
  switch (colour) {
    case CheckState3D::Unchecked: s.Colour = {c, c, c}; break;
    case CheckState3D::Grayed: s.Colour = {c, 0.0F, 1.0F - c}; break;
    case CheckState3D::Checked: {
      // Runs from red through yellow and green to blue as the colour value falls: c = 1 gives t =
      // 0 and red, c = 0.5 gives (0.5, 1, 0), c = 0 gives blue. Values outside 0..1 take the end
      // colours.
      const float t = std::clamp(1.0F - c, 0.0F, 1.0F);
      if (t <= 1.0F / 3.0F)
        s.Colour = {1.0F, 3.0F * t, 0.0F};
      else if (t <= 2.0F / 3.0F)
        s.Colour = {1.0F - 3.0F * (t - 1.0F / 3.0F), 1.0F, 0.0F};
      else
        s.Colour = {0.0F, 1.0F - 3.0F * (t - 2.0F / 3.0F), 3.0F * (t - 2.0F / 3.0F)};
      break;
    }
  }
  return s;
}

Colour3D GLColorOfColorNo(std::int32_t n) {
  static constexpr Colour3D kTable[] = {
      {0.0F, 0.0F, 0.0F},           {0.0F, 0.0F, 1.0F},
      {1.0F, 0.0F, 0.0F},           {0.0F, 0.5F, 0.0F},
      {1.0F, 0.0F, 1.0F},           {0.556863F, 0.137255F, 0.419608F},
      {1.0F, 1.0F, 0.0F},           {0.0F, 1.0F, 0.0F},
      {0.5F, 0.5F, 1.0F},           {0.0F, 1.0F, 1.0F},
      {0.752941F, 0.752941F, 0.752941F}, {1.0F, 0.0F, 1.0F},
      {0.137255F, 0.137255F, 0.556863F}, {0.0F, 0.5F, 0.5F},
      {0.9F, 0.91F, 0.98F},         {1.0F, 0.5F, 0.0F},
      {1.0F, 1.0F, 1.0F}};
  // The table has 17 entries, 0 to 16; other numbers get the default colour instead of a read past
  // its end.
  if (n < 0 || n > 16) return {};
  return kTable[n];
}

// Builds the colour key as 11 bands with labels beside them, highest value on top. Coordinates are
// in pixels, with widths scaled by s and heights fixed.
Legend3D Draw3DLegend(const PlotInfoRec* first, CheckState3D colour,
                      const TrackBar3D& colour_bar, double s) {
  constexpr int n = 10;
  Legend3D key;
  key.Background = {0, 100, static_cast<std::int32_t>(std::lround(70 * s)), 300};
  // Goes from the bottom band to the top one: i = 10 is placed at 267 with a = 0, the low end of
  // the colours, and i = 0 at 100 with a = 10, the high end.
  for (int i = n; i >= 0; --i) {
    const int a = n - i;
    Legend3D::Band band;
    const auto top = static_cast<std::int32_t>(100 + std::lround(200.0 * i / 12));
    band.Box = {0, top, static_cast<std::int32_t>(std::lround(20 * s)),
                top + static_cast<std::int32_t>(std::lround(200.0 / 12))};
    int r = 0, g = 0, b = 0;
    if (colour == CheckState3D::Unchecked) {
      const int grey = a == 0 ? 0 : ((a - 1) * 254) / n + 1;
      r = g = b = grey;
    } else {
      const int bb = a <= 0 ? 0 : a <= n ? static_cast<int>(std::lround(255.0 * a / n)) : 255;
      if (colour == CheckState3D::Grayed) {
        r = bb;
        b = 255 - bb;
      } else {
        // The same red to blue run as in SurfaceHeight, in steps of 255. The pieces meet at cc =
        // 85 (255, 255, 0) and cc = 170 (0, 255, 0). Band a = 5 has bb = 128 and cc = 127, giving
        // (129, 255, 0).
        const int cc = 255 - bb;
        if (cc <= 85) {
          r = 255;
          g = 3 * cc;
        } else if (cc <= 170) {
          r = 3 * bb - 255;
          g = 255;
        } else if (cc <= 255) {
          g = 3 * bb;
          b = 255 - 3 * bb;
        }
      }
    }
    band.R = static_cast<std::uint8_t>(std::clamp(r, 0, 255));
    band.G = static_cast<std::uint8_t>(std::clamp(g, 0, 255));
    band.B = static_cast<std::uint8_t>(std::clamp(b, 0, 255));
    key.Bands.push_back(band);
  }
  const Real m = colour_bar.Position / (colour_bar.Max / 2.0L);
  // With the bar at 0 the division by m below would be by zero, so the key is returned with bands
  // but no labels.
  if (!(m != 0.0L)) return key;
  const Real zlo = ElOr(first, XYZArray::X, 4);
  const Real zhi = ElOr(first, XYZArray::Y, 4);
  Real v = zhi / m;
  const Real u = v;
  Real label = v;
  const DecForm form{DecStyle::Auto, 3};
  for (int k = 1; k <= n + 1; ++k) {
    Legend3D::Label l;
    l.X = static_cast<std::int32_t>(std::lround(10 * s) + std::lround(20 * s));
    l.Y = static_cast<std::int32_t>(100 + std::lround((k - 1) * 200.0 / 12 + 2));
    l.Text = FormatValue(form, label);
    key.Labels.push_back(std::move(l));
    // Ten equal steps lead from zhi / m down to zlo / m. With limits 0 and 10 and m = 1 the labels
    // read 10, 9 and so on to 0.
    v += (zlo - zhi) / n / m;
    label = v;
    // Rounds to a thousandth of the top label, so that the error gathered by repeated adding does
    // not print as a tiny number where 0 is meant. A top label of 0 cannot serve as the unit and
    // skips this.
    if (u != 0.0L) label = std::round(v * 1000.0L / u) * u / 1000.0L;
  }
  return key;
}

// A higher position gives a finer surface: 0 gives a step of 0.025, 50 gives 0.015 and 100 gives
// 0.005.
float ResolutionStep(std::int32_t position) {
  return static_cast<float>(position / 100.0 * -0.02 + 0.025);
}

Plot3DPanelModel::Plot3DPanelModel() {
  Scene.Texts.resize(kFlatTextCount);
  struct Init {
    double x, y, z, scale;
    TextAlign3D align;
    TextLayout3D layout;
    bool rolled;
  };
  // Rows are taken by index into Scene.Texts, so their order must match the text constants used by
  // PlaceTexts, ScaleTexts and NameTexts.
  static constexpr Init kInit[kFlatTextCount] = {
      {-1, -1, 2, 0.005, TextAlign3D::Left, TextLayout3D::Top, false},
      {1, -1, 2, 0.01, TextAlign3D::Right, TextLayout3D::Top, false},
      {1, -1, 1.975, 0.01, TextAlign3D::Left, TextLayout3D::Top, true},
      {1, -1, 0, 0.01, TextAlign3D::Right, TextLayout3D::Top, true},
      {-1, -1, 2, 0.01, TextAlign3D::Right, TextLayout3D::Bottom, false},
      {-1, 1, 2, 0.01, TextAlign3D::Right, TextLayout3D::Centre, false},
      {0, -1, 2, 0.01, TextAlign3D::Centre, TextLayout3D::Top, false},
      {1, -1, 1, 0.01, TextAlign3D::Centre, TextLayout3D::Top, true},
      {-1, 0, 2, 0.01, TextAlign3D::Centre, TextLayout3D::Bottom, false}};
  for (std::size_t k = 0; k < kFlatTextCount; ++k) {
    FlatText3D& t = Scene.Texts[k];
    t.Position = {kInit[k].x, kInit[k].y, kInit[k].z};
    t.Scale = static_cast<float>(kInit[k].scale);
    t.Align = kInit[k].align;
    t.Layout = kInit[k].layout;
    t.Rolled = kInit[k].rolled;
  }
  BindSurface();
}

const PlotInfoRec* Plot3DPanelModel::FirstLine() const {
  if (Plot == nullptr || Plot->PlotInfoList.empty()) return nullptr;
  return Plot->PlotInfoList.front().get();
}

// The callback reads Plot and the colour controls anew at each call, so later changes need no new
// binding. It captures this model's address and is valid only while the model stays there.
void Plot3DPanelModel::BindSurface() {
  Scene.Field.GetHeight = [this](float x, float y) {
    return SurfaceHeight(FirstLine(), c.ColorCB, c.ColorBar1, x, y);
  };
}

void Plot3DPanelModel::Changed() const {
  MarkChanged(StatusReason::PlotsEdited);
}

// Leaves sizes, widths and line colours of the sets as they are. Must run before DrawGLPoints,
// which appends: without it a second load would add the new points to the old ones.
void Plot3DPanelModel::ClearGLPoints() {
  for (PointSet3D& set : Scene.Points) {
    set.Positions.clear();
    set.Colours.clear();
    set.LineNodes.clear();
  }
}

void Plot3DPanelModel::DrawGLPoints() {
  if (Plot == nullptr) return;
  for (const auto& line_ptr : Plot->PlotInfoList) {
    const PlotInfoRec& line = *line_ptr;
    if (line.PlotType != PlotTypeInd::Plot3D || line.YScale != 2) continue;
    if (line.PlotNo < 1) continue;
    // Plots 1 to 3 have a set each and higher numbers share the first. Lines with the same set add
    // to its lists, and the last one decides point size and line width.
    const std::size_t p = line.PlotNo > 3 ? 0 : static_cast<std::size_t>(line.PlotNo - 1);
    PointSet3D& set = Scene.Points[p];
    if (line.SymbolNo == 0) {
      set.PointSize = 1.0F;
    } else if (line.SymbolNo == 1 || line.SymbolNo == 2) {
      set.PointSize = static_cast<float>(line.SymbolSize);
      set.Round = line.SymbolNo == 1;
    }
    const Colour3D colour = GLColorOfColorNo(line.ColorNo);
    if (line.LineNo > 0) {
      set.LineWidth = static_cast<float>(line.LineNo);
      set.LineColour = colour;
    }
    // The first 20 elements are no points. With NPts = 220, n is 100: x and y come from elements
    // 21 to 120 of the two arrays, z from elements 121 to 220 of X.
    const std::int64_t n = (static_cast<std::int64_t>(line.NPts) - 20) / 2;
    std::int32_t counter = 0;
    for (std::int64_t q = 1; q <= n; ++q) {
      ++counter;
      // With SymbolShowEvery = 3 the counter returns to 0 at q = 3, 6, 9, and those points are
      // kept. A value of 1 or less keeps each point. Skipped points are left out of the connecting
      // line as well.
      if (counter >= line.SymbolShowEvery) counter = 0;
      if (counter != 0) continue;
      const std::optional<Real> x = El(line, XYZArray::X, 20 + q);
      const std::optional<Real> y = El(line, XYZArray::Y, 20 + q);
      const std::optional<Real> z = El(line, XYZArray::X, 20 + n + q);
      if (!x || !y || !z) continue;
      const Vec3 pos{static_cast<float>(*x), static_cast<float>(*y), static_cast<float>(*z)};
      set.Positions.push_back(pos);
      set.Colours.push_back(colour);
      if (line.LineNo != 0) set.LineNodes.push_back(pos);
    }
  }
}

// Moves the axis texts to the edges of the scaled box. Scene Y is up and takes the data's Z scale;
// scene Z takes the data's Y scale and is centred on 1, so with scale 1 the Y axis runs from 2 to
// 0. Each axis name keeps its coordinate along its own axis and follows the box in the other two.
void Plot3DPanelModel::PlaceTexts() {
  const Vec3& s = Scene.Field.Scale;
  auto& t = Scene.Texts;
  t[kXText1].Position = {-s.X, -s.Z, s.Y + 1};
  t[kXText2].Position = {s.X, -s.Z, s.Y + 1};
  t[kYText1].Position = {s.X, -s.Z, s.Y + 1};
  t[kYtext2].Position = {s.X, -s.Z, 1 - s.Y};
  t[kZtext1].Position = {-s.X, -s.Z, s.Y + 1};
  t[kZText2].Position = {-s.X, s.Z, s.Y + 1};
  t[kXName].Position = {t[kXName].Position.X, -s.Z, s.Y + 1};
  t[kYName].Position = {s.X, -s.Z, t[kYName].Position.Z};
  t[kZName].Position = {-s.X, t[kZName].Position.Y, s.Y + 1};
}

// The bar is logarithmic, ten positions to a factor of ten: 0 gives scale 1, 10 gives 10 and -10
// gives 0.1. LoadControls holds the inverse. The texts must be placed after the scale is set, as
// they are put at the box's edges.
void Plot3DPanelModel::XScaleTBChange() {
  Scene.Field.Scale.X = std::pow(10.0, c.XScaleTB.Position / 10.0);
  PlaceTexts();
  Changed();
}
void Plot3DPanelModel::YScaleTBChange() {
  Scene.Field.Scale.Y = std::pow(10.0, c.YScaleTB.Position / 10.0);
  PlaceTexts();
  Changed();
}
void Plot3DPanelModel::ZscaleTBChange() {
  Scene.Field.Scale.Z = std::pow(10.0, c.ZscaleTB.Position / 10.0);
  PlaceTexts();
  Changed();
}

void Plot3DPanelModel::ResolutionTBChange() {
  const float step = ResolutionStep(c.ResolutionTB.Position);
  Scene.Field.XSampling.Step = step;
  Scene.Field.YSampling.Step = step;
  Changed();
}

// With perspective the bar's position is the focal length itself, without it a tenth: position 500
// gives 500 or 50. The checkbox must therefore be set before this runs.
void Plot3DPanelModel::FocalLengthTBChange() {
  Scene.Camera.FocalLength =
      c.PerspectiveCB ? c.FocalLengthTB.Position : c.FocalLengthTB.Position / 10.0;
  Changed();
}

void Plot3DPanelModel::PerspectiveCBClick() {
  Scene.Camera.Perspective = c.PerspectiveCB;
  FocalLengthTBChange();
}

// The surface is drawn afresh from its callback on every render, so the
// colour controls only need the document marked.
void Plot3DPanelModel::ColorBar1Change() { Changed(); }
void Plot3DPanelModel::ColorCBClick() { Changed(); }

void Plot3DPanelModel::XGridLinesCBClick() {
  Scene.Field.XGridLines = c.XGridLinesCB;
  Changed();
}
void Plot3DPanelModel::YGridLinesCBClick() {
  Scene.Field.YGridLines = c.YGridLinesCB;
  Changed();
}

// Three states: unchecked shows neither, grayed shows the axes alone, checked shows the axes and
// the legend.
void Plot3DPanelModel::ShowAxesCBClick() {
  Scene.Field.ShowAxes = c.ShowAxesCB != CheckState3D::Unchecked;
  Scene.Camera.ShowLegend = c.ShowAxesCB == CheckState3D::Checked;
  Changed();
}

// The choice is kept in element 5 of the first line's X array, where LoadControls reads it again.
// The colour bar goes back to 500 on each click.
void Plot3DPanelModel::ShowLegendCBClick() {
  if (Plot != nullptr && !Plot->PlotInfoList.empty())
    PutEl(*Plot->PlotInfoList.front(), XYZArray::X, 5, c.ShowLegendCB ? 1.0L : 0.0L);
  c.ColorBar1.Position = 500;
  ColorBar1Change();
}

void Plot3DPanelModel::GridCBClick(int axis) {
  const bool on = axis == 0 ? c.XGridCB : axis == 1 ? c.YGridCB : c.ZGridCB;
  PlaneOf(Scene, axis).Visible = on;
  Changed();
}

void Plot3DPanelModel::GridReadout(int axis) {
  const TrackBar3D& bar = GridBar(c, axis);
  Real lo = 0.0L, hi = 0.0L;
  Limits(FirstLine(), axis, lo, hi);
  // Turns the bar into a fraction of the axis, taking Min as -Max. On a bar from -1000 to 1000
  // with limits 0 and 20, position 500 is 1500 / 2000 of the way and reads 15.
  Real v = static_cast<Real>(bar.Position + bar.Max) / (bar.Max - bar.Min) * (hi - lo) + lo;
  if (IsLog(FirstLine(), axis)) v = std::pow(10.0L, v);
  std::string& edit = axis == 0 ? c.XValue : axis == 1 ? c.YValue : c.ZValue;
  edit = Value4(v);
}

void Plot3DPanelModel::GridPositionChange(int axis) {
  const TrackBar3D& bar = GridBar(c, axis);
  // Every plane follows its bar, also when a tab's stored state is put
  // back: an X plane left at the middle read X = its minimum.
  AxisSampling(PlaneOf(Scene, axis), axis).Origin =
      static_cast<float>(static_cast<double>(bar.Position) / bar.Max);
  GridReadout(axis);
  Changed();
}

// The inverse of GridReadout: places the bar at a typed value and returns false, with a sound,
// when the text is no usable number.
bool Plot3DPanelModel::GridValueExit(int axis, const std::string& text) {
  Changed();
  std::int32_t error_pos = 0;
  Real v = ParseNumberText(text, error_pos);
  if (error_pos != 0 || !std::isfinite(v)) {
    PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
    return false;
  }
  Real lo = 0.0L, hi = 0.0L;
  Limits(FirstLine(), axis, lo, hi);
  // A typed value on a logarithmic axis is placed by its logarithm, as
  // the read-out shows 10 to the bar's value.
  if (IsLog(FirstLine(), axis)) {
    if (!(v > 0.0L)) {
      PlaySoundNo(G().FormatInfo.Sounds[kSoundError - 1]);
      return false;
    }
    v = std::log10(v);
  }
  TrackBar3D& bar = GridBar(c, axis);
  // An axis without extent has no place for the value; the text is accepted and the bar stays,
  // which avoids dividing by zero.
  if (hi == lo) return true;
  // With limits 0 and 20 on a bar from -1000 to 1000, 15 gives round(0.75 * 2000) - 1000 = 500.
  // The clamp below keeps a huge value within the integer type, and SetPosition then stops it at
  // the bar's end.
  const Real pos = std::round((v - lo) / (hi - lo) * (bar.Max - bar.Min)) - bar.Max;
  SetPosition(bar, std::isfinite(pos) ? static_cast<std::int64_t>(std::clamp<Real>(pos, -1e9L, 1e9L))
                                      : bar.Position);
  // Moves the plane and also rewrites the edit text from the bar, so a typed value becomes the
  // nearest one the bar can hold.
  GridPositionChange(axis);
  return true;
}

Plot3DPanelModel::LimitsProposal Plot3DPanelModel::GridLimits(int axis) const {
  LimitsProposal p;
  Limits(FirstLine(), axis, p.Min, p.Max);
  if (axis == 0) p.Title = "Grid limits for " + AxisName(FirstLine(), 0) + " (X-axis)";
  if (axis == 1) p.Title = "Grid limits for " + AxisName(FirstLine(), 1) + " (Y-axis)";
  return p;
}

void Plot3DPanelModel::ApplyGridLimits(int axis, Real min_v, Real max_v) {
  Real lo = 0.0L, hi = 0.0L;
  Limits(FirstLine(), axis, lo, hi);
  if (hi != lo) {
    // Converts axis values to the scene's -1..1. With lo = 0 and hi = 10, a minimum of 2 gives
    // -0.6 and a maximum of 8 gives 0.6; the axis limits themselves give -1 and 1.
    const auto lower = static_cast<float>(2.0L * (min_v - lo) / (hi - lo) - 1.0L);
    const auto upper = static_cast<float>(2.0L * (max_v - hi) / (hi - lo) + 1.0L);
    // X bar: Y of the YZ plane; Y bar: X of the XZ plane; Z bar: Y of XY.
    Sampling3D& s = axis == 0 ? Scene.Grids[0].Y : axis == 1 ? Scene.Grids[1].X : Scene.Grids[2].Y;
    if (std::isfinite(lower) && std::isfinite(upper)) {
      s.Min = lower;
      s.Max = upper;
    }
  }
  GridPositionChange(axis);
}

Plot3DPanelModel::LimitsProposal Plot3DPanelModel::ScaleLimits(int axis) const {
  LimitsProposal p;
  Real lo = 0.0L, hi = 0.0L;
  Limits(FirstLine(), axis, lo, hi);
  const Sampling3D& s = axis == 0 ? Scene.Field.XSampling : Scene.Field.YSampling;
  p.Title = "Scale limits for " + AxisName(FirstLine(), axis) + (axis == 0 ? " (X-axis)" : " (Y-axis)");
  // The inverse of ApplyScaleLimits: with limits 0 and 10, sampling from -0.6 to 0.6 is proposed
  // as 2 to 8.
  p.Min = lo + (s.Min + 1.0L) / 2.0L * (hi - lo);
  p.Max = hi + (s.Max - 1.0L) / 2.0L * (hi - lo);
  return p;
}

void Plot3DPanelModel::ApplyScaleLimits(int axis, Real min_v, Real max_v) {
  Real lo = 0.0L, hi = 0.0L;
  Limits(FirstLine(), axis, lo, hi);
  if (hi == lo) return;
  const auto smin = static_cast<float>(2.0L * (min_v - lo) / (hi - lo) - 1.0L);
  const auto smax = static_cast<float>(2.0L * (max_v - hi) / (hi - lo) + 1.0L);
  // The negated comparison refuses an empty or reversed range, leaving the former sampling in
  // place.
  if (!std::isfinite(smin) || !std::isfinite(smax) || !(smax > smin)) return;
  Sampling3D& s = axis == 0 ? Scene.Field.XSampling : Scene.Field.YSampling;
  s.Min = smin;
  s.Max = smax;
}

void Plot3DPanelModel::FrontBtnClick() { Scene.Camera.Position = {8.6, 0.0, 1.008608}; }
void Plot3DPanelModel::SideBtnClick() { Scene.Camera.Position = {0.00029, 0.0, 9.608}; }
void Plot3DPanelModel::TopBtnClick() { Scene.Camera.Position = {0.0, 8.608521, 1.008608}; }

// Does nothing for a model without an owner, as Plot3DModelOf makes; the panel's own model gets
// its owner in Panel3DState.
void Plot3DPanelModel::StoreInOwner() const {
  if (Owner != nullptr) StoreShownPlot(*Owner, Owner->CurrentPlot);
}

void Plot3DPanelModel::IsometricBtnClick() {
  Scene.Camera.Position = {5.54, 3.6, 6.5};
  c.XGridPosition.Position = -c.XGridPosition.Max;
  c.YGridPosition.Position = c.YGridPosition.Max;
  c.ZGridPosition.Position = -c.ZGridPosition.Max;
  // These are the values Position / Max that GridPositionChange would give for the bars just set:
  // 1 for the Y bar at Max, -1 for the X and Z bars at -Max. Bars and planes must agree, as the
  // read-outs below come from the bars.
  Scene.Grids[1].Y.Origin = 1.0F;
  Scene.Grids[0].X.Origin = -1.0F;
  Scene.Grids[2].Z.Origin = -1.0F;
  for (int axis = 0; axis < 3; ++axis) GridReadout(axis);
  StoreInOwner();
}

void Plot3DPanelModel::AxisScalesCBClick() {
  ScaleTexts();
  StoreInOwner();
}

void Plot3DPanelModel::AxisNamesCBClick() {
  NameTexts();
  StoreInOwner();
}

// The two lists run in parallel: entry k of values is the label of entry k of texts. Switching the
// scales off empties the texts and keeps their size.
void Plot3DPanelModel::ScaleTexts() {
  const PlotInfoRec* first = FirstLine();
  const std::size_t texts[] = {kXText1, kXText2, kYText1, kYtext2, kZtext1, kZText2};
  const Real values[] = {ElOr(first, XYZArray::X, 2), ElOr(first, XYZArray::X, 3),
                         ElOr(first, XYZArray::Y, 2), ElOr(first, XYZArray::Y, 3),
                         ElOr(first, XYZArray::X, 4), ElOr(first, XYZArray::Y, 4)};
  for (std::size_t k = 0; k < 6; ++k) {
    FlatText3D& t = Scene.Texts[texts[k]];
    t.Text = c.AxisScalesCB ? Value4(values[k]) : std::string();
    if (c.AxisScalesCB) t.Scale = 0.0035F;
  }
}

void Plot3DPanelModel::NameTexts() {
  const PlotInfoRec* first = FirstLine();
  auto& t = Scene.Texts;
  t[kZName].Text = c.AxisNamesCB && first ? first->ContourVarAxisName : std::string();
  t[kXName].Text = c.AxisNamesCB ? AxisName(first, 0) : std::string();
  t[kYName].Text = c.AxisNamesCB ? AxisName(first, 1) : std::string();
  if (c.AxisNamesCB)
    for (std::size_t k : {kZName, kXName, kYName}) t[k].Scale = 0.004F;
}

// Steps by 5 percent and rounds to a whole number: from 50, up gives 53 and down gives 48. The
// focal length bar is not moved, so its next change replaces the zoomed value.
void Plot3DPanelModel::ZoomKey(bool up) {
  const double f = Scene.Camera.FocalLength;
  Scene.Camera.FocalLength = std::round(up ? f * 105.0 / 100.0 : f * 100.0 / 105.0);
}

void Plot3DPanelModel::OrbitStart(std::int32_t x, std::int32_t y) {
  GLResize = false;
  StartMove = true;
  mx = x;
  my = y;
}

// The first move after OrbitStart only records the position and returns false. Later ones turn the
// camera by the distance since the last call: from (100, 100) to (110, 95) passes 5 and -10. The
// differences must be taken before mx and my are updated.
bool Plot3DPanelModel::OrbitMove(std::int32_t x, std::int32_t y) {
  const bool turned = !StartMove;
  if (turned) Scene.Camera.MoveAroundTarget(my - y, mx - x);
  mx = x;
  my = y;
  StartMove = false;
  return turned;
}

// Describes the point where the X and Y planes cross, with the height and colour value of the
// nearest node. Returns an empty text without arrays, which also covers a missing first line.
std::string Plot3DPanelModel::do3DCoordinates() const {
  const PlotInfoRec* first = FirstLine();
  if (!HasArrays(first)) return {};
  const auto fraction = [](const TrackBar3D& b) {
    return static_cast<Real>(b.Position + b.Max) / (b.Max - b.Min);
  };
  const Real fx = fraction(c.XGridPosition);
  const Real fy = fraction(c.YGridPosition);
  Real x = fx * (ElOr(first, XYZArray::X, 3) - ElOr(first, XYZArray::X, 2)) +
           ElOr(first, XYZArray::X, 2);
  Real y = fy * (ElOr(first, XYZArray::Y, 3) - ElOr(first, XYZArray::Y, 2)) +
           ElOr(first, XYZArray::Y, 2);
  // Comes after the interpolation, as the limits of a logarithmic axis are exponents. The node
  // indices below use the fractions fx and fy and are not affected.
  if (IsLog(first, 0)) x = std::pow(10.0L, x);
  if (IsLog(first, 1)) y = std::pow(10.0L, y);
  Real z = 0.0L;
  Real colour = 0.0L;
  const std::optional<std::int64_t> nx = Cells(ElOr(first, XYZArray::X, 1, -1.0L));
  const std::optional<std::int64_t> ny = Cells(ElOr(first, XYZArray::Y, 1, -1.0L));
  if (nx && ny) {
    const std::int64_t i = std::llround(fx * *nx);
    const std::int64_t j = std::llround(fy * *ny);
    if (i >= 0 && i <= *nx && j >= 0 && j <= *ny) {
      const std::int64_t entry = GridNodeEntry(k3DFirstData, i, j, *ny);
      const Real zlo = ElOr(first, XYZArray::X, 4);
      const Real zhi = ElOr(first, XYZArray::Y, 4);
      // Nodes hold a fraction of the Z range: 0.5 between limits 10 and 20 gives 15. The colour
      // value uses its own limits, from element 11 of X and Y. A node that is not stored leaves
      // the 0 set above.
      if (const auto node = XYZEntry(*first, XYZArray::X, entry)) z = (zhi - zlo) * *node + zlo;
      if (const auto cv = XYZEntry(*first, XYZArray::Y, entry))
        colour = (ElOr(first, XYZArray::Y, 11) - ElOr(first, XYZArray::X, 11)) * *cv +
                 ElOr(first, XYZArray::X, 11);
    }
  }
  std::string text = "at ";
  text += AxisName(first, 0);
  text += "=";
  text += Value4(x);
  text += " and ";
  text += AxisName(first, 1);
  text += "=";
  text += Value4(y);
  text += ",   ";
  text += first->ContourVarAxisName;
  text += "=";
  text += Value4(z);
  // When height and colour show the same variable, its value is given once.
  if (first->ContourVarAxisName != first->ContourColorVarName) {
    text += " and  ";
    text += first->ContourColorVarName;
    text += "=";
    text += Value4(colour);
  }
  if (text.size() > kShownCharacters) text.resize(kShownCharacters);
  return text;
}

// Works out the layout for a new window size and returns it; the camera is not touched here. The
// width is kept at 640 or more, and a visible panel takes its height from the bottom of the view.
Resize3D Plot3DPanelModel::FormCanResize(std::int32_t new_width, std::int32_t new_height,
                                         std::int32_t old_width, std::int32_t old_height,
                                         bool panel_visible, std::int32_t panel_height) const {
  MarkChanged(StatusReason::PlotsEdited);
  Resize3D r;
  r.Width = std::max(new_width, 640);
  r.ViewTop = 0;
  r.ViewHeight = panel_visible ? new_height - panel_height : new_height;
  r.PanelTop = r.ViewHeight;
  const double before = static_cast<double>(old_width) * old_width +
                        static_cast<double>(old_height) * old_height;
  const double after = static_cast<double>(r.Width) * r.Width +
                       static_cast<double>(new_height) * new_height;
  const double focal = std::round(Scene.Camera.FocalLength);
  // The focal length grows with the window's diagonal so the picture keeps its relative size. From
  // 800 x 600 to 1200 x 900 the diagonal goes from 1000 to 1500, and 50 becomes 75. Without a
  // former size it is only rounded.
  r.FocalLength = before > 0.0 ? std::sqrt(after / before) * focal : focal;
  return r;
}

// Creates the form's model on first use and returns the same one afterwards. Owner is set here
// because StoreInOwner depends on it.
Plot3DPanelModel& Panel3DState(PlotFormRec& form) {
  if (!form.Panel3D) {
    form.Panel3D = std::make_shared<Plot3DPanelModel>();
    form.Panel3D->Owner = &form;
  }
  return *form.Panel3D;
}

namespace {

// The order must match StoredBars, since storing and loading pair the two by index. The three
// scale bars are not listed: LoadControls derives them from the stored scales.
TrackBar3D* Bars(Plot3DControls& c, std::size_t k) {
  TrackBar3D* bars[] = {&c.XGridPosition, &c.YGridPosition, &c.ZGridPosition,
                        &c.FocalLengthTB, &c.ResolutionTB, &c.ColorBar1};
  return bars[k];
}

// The stored bars, in the order of Bars.
std::array<std::int32_t*, 6> StoredBars(View3DState& v) {
  return {&v.XGridPosition, &v.YGridPosition, &v.ZGridPosition,
          &v.FocalLength,   &v.Resolution,    &v.ColourBar};
}

void StoreInto(const Plot3DPanelModel& m, View3DState& v) {
  const Plot3DControls& c = m.c;
  v.XGridPlane = c.XGridCB ? 1 : 0;
  v.YGridPlane = c.YGridCB ? 1 : 0;
  v.ZGridPlane = c.ZGridCB ? 1 : 0;
  // Two switches in one byte: 1 for scales, 2 for names, 3 for both. GridLines below packs X and Y
  // lines the same way, and LoadControls unpacks both.
  v.AxisLabels = static_cast<std::uint8_t>((c.AxisScalesCB ? 1 : 0) + (c.AxisNamesCB ? 2 : 0));
  v.Perspective = c.PerspectiveCB ? 1 : 0;
  v.ShowAxes = static_cast<std::uint8_t>(c.ShowAxesCB);
  v.GridLines = static_cast<std::uint8_t>((c.XGridLinesCB ? 1 : 0) + (c.YGridLinesCB ? 2 : 0));
  v.Colour = static_cast<std::uint8_t>(c.ColorCB);
  // Bars hands out pointers that can be written through, so it is given a copy instead of the
  // constant model's controls.
  Plot3DControls copy = c;
  const auto stored = StoredBars(v);
  for (std::size_t k = 0; k < stored.size(); ++k) *stored[k] = Bars(copy, k)->Position;
}

std::optional<CheckState3D> StateOf(std::uint8_t b) {
  // A byte that is none of the three states gives nothing, and the caller then keeps the state the
  // panel already has.
  if (b > 2) return std::nullopt;
  return static_cast<CheckState3D>(b);
}

// The panel and scene from a plot's record (steps 2 to 9 of a tab load).
void LoadControls(Plot3DPanelModel& m, MultiplePlotRec& r, bool points) {
  Plot3DControls& c = m.c;
  // Has to come first: FirstLine and the surface callback read the plot through this pointer, as
  // do the handlers called below.
  m.Plot = &r;
  m.BindSurface();
  const PlotInfoRec* first = m.FirstLine();
  c.ModPlot3DBtnVisible = points;
  c.ColourControlsVisible = !points;
  c.ShowLegendCBVisible = !points;
  if (points) {
    c.ShowLegendCB = false;
    c.GridLinesCBVisible = first == nullptr || first->YScale != 2;
  } else {
    c.GridLinesCBVisible = true;
  }
  // Works on a copy, so reading the bars through StoredBars' writable pointers leaves the record
  // alone.
  View3DState v = r.PlotWInfo.View3D;
  c.XGridCB = v.XGridPlane != 0;
  c.YGridCB = v.YGridPlane != 0;
  c.ZGridCB = v.ZGridPlane != 0;
  for (int axis = 0; axis < 3; ++axis)
    m.Scene.Grids[static_cast<std::size_t>(axis)].Visible =
        axis == 0 ? c.XGridCB : axis == 1 ? c.YGridCB : c.ZGridCB;
  const std::uint8_t labels = v.AxisLabels;
  c.AxisScalesCB = labels == 1 || labels == 3;
  c.AxisNamesCB = labels >= 2;
  c.PerspectiveCB = v.Perspective != 0;
  m.Scene.Camera.Perspective = c.PerspectiveCB;
  if (const auto s = StateOf(v.ShowAxes)) c.ShowAxesCB = *s;
  m.ShowAxesCBClick();
  if (!points) c.ShowLegendCB = std::llround(static_cast<double>(ElOr(first, XYZArray::X, 5))) > 0;
  switch (v.GridLines) {
    case 0: c.XGridLinesCB = c.YGridLinesCB = false; break;
    case 1: c.XGridLinesCB = true; c.YGridLinesCB = false; break;
    case 2: c.XGridLinesCB = false; c.YGridLinesCB = true; break;
    case 3: c.XGridLinesCB = c.YGridLinesCB = true; break;
    default: break;
  }
  m.Scene.Field.XGridLines = c.XGridLinesCB;
  m.Scene.Field.YGridLines = c.YGridLinesCB;
  if (const auto s = StateOf(v.Colour)) c.ColorCB = *s;
  const auto stored = StoredBars(v);
  // All positions are set before the handlers below read them, and PerspectiveCB is already
  // loaded, which FocalLengthTBChange needs. Stored positions outside a bar's range are clamped.
  for (std::size_t k = 0; k < stored.size(); ++k) SetPosition(*Bars(c, k), *stored[k]);
  m.GridPositionChange(0);
  m.GridPositionChange(1);
  m.GridPositionChange(2);
  m.FocalLengthTBChange();
  m.ResolutionTBChange();
  m.ColorBar1Change();
  if (first != nullptr && HasArrays(first)) {
    const auto f = [&](XYZArray a, std::int64_t e, double fallback) {
      // Goes through float and falls back to the scene's present value where an element is missing
      // or not finite, so a damaged entry does not spoil the camera or scale.
      return static_cast<double>(static_cast<float>(ElOr(first, a, e, fallback)));
    };
    Camera3D& cam = m.Scene.Camera;
    cam.Position = {f(XYZArray::X, 6, cam.Position.X), f(XYZArray::X, 7, cam.Position.Y),
                    f(XYZArray::X, 8, cam.Position.Z)};
    HeightField3D& field = m.Scene.Field;
    field.Scale = {f(XYZArray::Y, 6, field.Scale.X), f(XYZArray::Y, 7, field.Scale.Y),
                   f(XYZArray::Y, 8, field.Scale.Z)};
    field.XSampling.Min = static_cast<float>(f(XYZArray::X, 9, field.XSampling.Min));
    field.YSampling.Min = static_cast<float>(f(XYZArray::Y, 9, field.YSampling.Min));
    field.XSampling.Max = static_cast<float>(f(XYZArray::X, 10, field.XSampling.Max));
    field.YSampling.Max = static_cast<float>(f(XYZArray::Y, 10, field.YSampling.Max));
  }
  // The bars show their scaling; the labels follow it.
  const auto bar_of = [](double scale) {
    // The inverse of the scale handlers: scale 2 gives round(3.01) = 3. A scale of 0 or less has
    // no logarithm and puts the bar at 0. Only the bar is rounded; the scene keeps the stored
    // scale.
    return scale > 0.0 ? static_cast<std::int64_t>(std::llround(10.0 * std::log10(scale))) : 0;
  };
  SetPosition(c.XScaleTB, bar_of(m.Scene.Field.Scale.X));
  SetPosition(c.YScaleTB, bar_of(m.Scene.Field.Scale.Y));
  SetPosition(c.ZscaleTB, bar_of(m.Scene.Field.Scale.Z));
  // Needs the final scales from the arrays, so it cannot run earlier.
  m.PlaceTexts();
  m.ClearGLPoints();
  m.DrawGLPoints();
}

void LoadInto(Plot3DPanelModel& m, MultiplePlotRec& r, bool points) {
  // Showing a plot's view changes nothing in the document.
  const bool was_changed = DocumentChanged();
  LoadControls(m, r, points);
  SetDocumentChanged(was_changed, StatusReason::StatusRestored);
}

}  // namespace

// Writes the panel's view into the record, the form's working copy and the first line's arrays, in
// the places LoadControls reads.
void Store3DViewState(PlotFormRec& form, MultiplePlotRec& r) {
  Plot3DPanelModel& m = Panel3DState(form);
  // Without this test the view of one plot would be written over that of another.
  if (m.Plot != &r) return;  // the panel shows another plot
  r.mx = m.mx;
  r.my = m.my;
  r.H0 = m.ViewLeft;
  r.VMax = m.ViewTop;
  r.HMax = m.ViewWidth;
  r.V0 = m.ViewHeight;
  // The last two values are the view's width and height, not its right and bottom edges. Loading
  // sets the view's corner to 0, so the differences taken there give back the same size.
  const SmallRect clip{static_cast<std::int16_t>(r.H0), static_cast<std::int16_t>(r.VMax),
                       static_cast<std::int16_t>(r.HMax), static_cast<std::int16_t>(r.V0)};
  r.PlotWInfo.PlotClipRect = clip;
  form.Shown.PlotWInfo.PlotClipRect = clip;
  StoreInto(m, r.PlotWInfo.View3D);
  StoreInto(m, form.Shown.PlotWInfo.View3D);
  // Must follow the writes of the rectangle and View3D above, or the undo copy would hold the
  // former view.
  r.UndoPlotWInfo = r.PlotWInfo;
  if (r.PlotInfoList.empty() || !HasArrays(r.PlotInfoList.front().get())) return;
  PlotInfoRec& first = *r.PlotInfoList.front();
  const Camera3D& cam = m.Scene.Camera;
  const HeightField3D& field = m.Scene.Field;
  // Elements 6 to 8 hold the camera in X and the scale in Y; 9 and 10 hold the sampling's minimum
  // and maximum, X axis in X and Y axis in Y.
  PutEl(first, XYZArray::X, 6, cam.Position.X);
  PutEl(first, XYZArray::X, 7, cam.Position.Y);
  PutEl(first, XYZArray::X, 8, cam.Position.Z);
  PutEl(first, XYZArray::Y, 6, field.Scale.X);
  PutEl(first, XYZArray::Y, 7, field.Scale.Y);
  PutEl(first, XYZArray::Y, 8, field.Scale.Z);
  PutEl(first, XYZArray::X, 9, field.XSampling.Min);
  PutEl(first, XYZArray::Y, 9, field.YSampling.Min);
  PutEl(first, XYZArray::X, 10, field.XSampling.Max);
  PutEl(first, XYZArray::Y, 10, field.YSampling.Max);
  r.my = 0;
}

void Load3DViewState(PlotFormRec& form, MultiplePlotRec& r) {
  Plot3DPanelModel& m = Panel3DState(form);
  m.GLResize = false;
  LoadInto(m, r, Has3DPoints(r));
  // The texts depend on the plot and checkboxes that LoadInto has just set, so both calls come
  // after it.
  m.ScaleTexts();
  m.NameTexts();
  m.mx = r.mx;
  m.my = r.my;
  // The view fills the window from its corner; the stored rectangle's
  // extent is its size.
  const SmallRect& clip = r.PlotWInfo.PlotClipRect;
  m.ViewLeft = 0;
  m.ViewTop = 0;
  // A rectangle without width or height, as in a plot not stored yet, leaves the size the model
  // already has.
  if (clip.Right - clip.Left > 0) m.ViewWidth = clip.Right - clip.Left;
  if (clip.Bottom - clip.Top > 0) m.ViewHeight = clip.Bottom - clip.Top;
}

// Builds a separate model, so the form's panel keeps its state. It refers to the plot without
// owning it, so the plot must outlive the model. Holding it by pointer keeps its address fixed,
// which the surface callback relies on.
std::unique_ptr<Plot3DPanelModel> Plot3DModelOf(MultiplePlotRec& plot) {
  auto m = std::make_unique<Plot3DPanelModel>();
  LoadInto(*m, plot, Has3DPoints(plot));
  m->ScaleTexts();
  m->NameTexts();
  const SmallRect& clip = plot.PlotWInfo.PlotClipRect;
  if (clip.Right - clip.Left > 0) m->ViewWidth = clip.Right - clip.Left;
  if (clip.Bottom - clip.Top > 0) m->ViewHeight = clip.Bottom - clip.Top;
  return m;
}

}  // namespace kyv

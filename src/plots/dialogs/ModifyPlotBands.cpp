// ModifyPlotBands.cpp - the Modify Plot dialog's band options (legend,
// colour scheme, gradient arrows, contours over the bands, Update
// Contours), which write the band line's settings at once, and Get Data,
// which copies chosen lines into new Lookup tables.
#include "plots/dialogs/ModifyPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/style/DrawingGeometry.h"
#include "core/text/NumberText.h"
#include "platform/Services.h"
#include "plots/model/PlotDialogSteps.h"
#include "plots/model/XYZRecords.h"
#include "plots/render/PlotCanvas.h"
#include "tables/NewLookup.h"
#include "tables/TableForm.h"

namespace kyv {

static constexpr char kGetDataCaption[] = "Lookup Table name for the plot data";
static constexpr char kGetDataPrompt[] = "Lookup Table Name: ";
// Where the density preview's first arrow falls, left of x = 0 before the
// first step.
static constexpr std::int32_t kDensityPreviewStart = -6;

static std::int32_t RoundedEntry(const PlotInfoRec& line, std::int32_t entry,
                                 std::int32_t none) {
  const std::optional<Real> v = XYZEntry(line, XYZArray::Y, entry);
  if (!v || !std::isfinite(*v) || std::fabs(*v) > 1.0e9L) return none;
  return static_cast<std::int32_t>(std::lround(*v));
}

// A band line shows its arrows while their spacing is positive.
static bool ArrowsShown(const PlotInfoRec& line) {
  return XYZEntry(line, XYZArray::Y, kBandArrows).value_or(0.0L) > 0.0L;
}

// The density bar's arrow spacing at `position`: 10 down to 1.
static std::int32_t DensitySpacing(std::int32_t position) {
  return kDensityMax - std::clamp(position, kDensityMin, kDensityMax) + 1;
}

// The length preview's arrow runs along this row.
static constexpr std::int32_t kLengthPreviewY = 8;  // [px]
static constexpr RGBColour kPreviewBlack{0, 0, 0};

// A black line from `from` to `tip` with a filled head at `tip`.
static void DrawPreviewArrow(PlotCanvas& canvas, Point32 from, Point32 tip,
                             std::int32_t arrow_size) {
  canvas.MoveTo(from);
  canvas.LineTo(tip);
  const ArrowHeadShape head = ArrowHeadGeometry(
      from, tip, static_cast<std::int16_t>(arrow_size), /*Scale=*/1.0L);
  const std::array<Point32, 3> p{head.Tip, head.A, head.B};
  canvas.Polygon(p);
}

// A new Lookup table of the line's points named `name`; false, after the
// error sound, when a Lookup tab has the name in any case.
static bool NewLookupTableForData(const PlotInfoRec& line,
                                  const std::string& name) {
  if (LookupNameTaken(name)) {
    PlayErrorSound();
    return false;
  }
  const std::int32_t rows = std::max(line.NPts, 1);
  MultipleTableRec* table = SetUpLookupTable(rows, 2, name);
  if (table == nullptr || table->Links.size() < 2) return false;
  if (TableFormRec* form = TableForms()[kLookupKind].get())
    form->Visible = true;
  for (std::size_t axis = 1; axis <= 2; ++axis) {
    TDataLink& link = *table->Links[axis - 1];
    const std::string& title = line.AxisName[axis];
    link.Title = TrimLeadingSpaces(title).empty()
                     ? std::string(1, axis == 1 ? 'X' : 'Y')
                     : title;
    const std::vector<Real>& values = line.XYData[axis];
    const std::size_t n = std::min({values.size(), link.Data.size(),
                                    static_cast<std::size_t>(rows)});
    std::copy_n(values.begin(), n, link.Data.begin());
  }
  return true;
}

}  // namespace kyv

std::vector<std::int32_t> kyv::DensityPreviewArrows(std::int32_t position,
                                                    std::int32_t width) {
  const std::int32_t p = std::clamp(position, kDensityMin, kDensityMax);
  const std::int32_t step = kDensityPreviewStep * DensitySpacing(p);
  std::vector<std::int32_t> xs;
  std::int32_t x = p * kDensityPreviewStep - kDensityMax * kDensityPreviewStep +
                   kDensityPreviewStart;
  while (x < width) {
    x += step;
    if (x < width) xs.push_back(x);
  }
  return xs;
}

void kyv::DrawArrowDensityPreview(PlotCanvas& canvas, std::int32_t position,
                                  std::int32_t arrow_size, std::int32_t width,
                                  std::int32_t height) {
  canvas.SetPen({kPreviewBlack, 1, DisplayPenStyle::Solid});
  canvas.SetBrush({kPreviewBlack, DisplayBrushStyle::Solid});
  for (const std::int32_t x : DensityPreviewArrows(position, width))
    DrawPreviewArrow(canvas, {x, height - 5}, {x, 0}, arrow_size);
}

void kyv::DrawArrowLengthPreview(PlotCanvas& canvas, std::int32_t length,
                                 std::int32_t arrow_size) {
  canvas.SetPen({kPreviewBlack, 1, DisplayPenStyle::Solid});
  canvas.SetBrush({kPreviewBlack, DisplayBrushStyle::Solid});
  DrawPreviewArrow(canvas, {0, kLengthPreviewY}, {length, kLengthPreviewY},
                   arrow_size);
}

kyv::Real* kyv::ModPlotModel::BandEntry(std::int32_t entry) {
  if (line_ == nullptr || line_->PlotType != PlotTypeInd::BandedPlot)
    return nullptr;
  return XYZEntryPtr(*line_, XYZArray::Y, entry);
}

void kyv::ModPlotModel::ShowColorScheme(const PlotInfoRec& line) {
  const Real v =
      XYZEntry(line, XYZArray::Y, kBandColourScheme).value_or(kSchemeNone);
  const Real r = std::isfinite(v) ? std::round(v) : 2.0L;
  if (r == kSchemeGray || r == kSchemeRedBlue || r == kSchemeSpectrum)
    c.ColorScheme = static_cast<std::int32_t>(r);
  else
    c.ColorScheme = kSchemeNone;
}

void kyv::ModPlotModel::ShowBandOptions(const PlotInfoRec& line) {
  c.BandedLegend = form_.Shown.PlotWInfo.BandedLegend;
  ShowColorScheme(line);
  c.Gradient = ArrowsShown(line);
  c.GradientBoxShown = false;
  if (c.Gradient) GradientSetup(line);
}

// The gradient options as the line holds them; showing them writes
// nothing.
void kyv::ModPlotModel::GradientSetup(const PlotInfoRec& line) {
  c.GradientBoxShown = true;
  const std::int32_t spacing =
      std::abs(RoundedEntry(line, kBandArrows, kDensityMax));
  c.Density = std::clamp(kDensityMax - spacing + 1, kDensityMin, kDensityMax);
  c.ArrowLength = std::clamp(RoundedEntry(line, kBandArrowLength, 0),
                             kArrowLengthMin, kArrowLengthMax);
  c.ArrowHead = std::clamp(RoundedEntry(line, kBandArrowHead, 0),
                           kArrowHeadMin, kArrowHeadMax);
  arrow_size_ = c.ArrowHead;
  c.Superimpose = RoundedEntry(line, kBandWithArrows, 0) > 0;
}

void kyv::ModPlotModel::BandedLegendBoxClick() {
  form_.Shown.PlotWInfo.BandedLegend = c.BandedLegend;
}

void kyv::ModPlotModel::ColorSchemeClick(std::int32_t scheme) {
  c.ColorScheme = scheme;
  if (Real* v = BandEntry(kBandColourScheme))
    *v = scheme == kSchemeSpectrum ? 1.0L : scheme == kSchemeGray ? -1.0L : 0.0L;
}

void kyv::ModPlotModel::GradientCBClick() {
  Real* arrows = BandEntry(kBandArrows);
  if (arrows == nullptr) return;
  if (!c.Gradient) {
    c.GradientBoxShown = false;
    *arrows = -std::fabs(*arrows);  // the spacing is kept
    return;
  }
  GradientSetup(*line_);
  // A record without a spacing takes the density bar's.
  *arrows = std::fabs(*arrows) < 0.5L
                ? static_cast<Real>(DensitySpacing(c.Density))
                : std::fabs(*arrows);
}

void kyv::ModPlotModel::DensitySBChange() {
  if (Real* v = BandEntry(kBandArrows))
    *v = static_cast<Real>(DensitySpacing(c.Density));
}

void kyv::ModPlotModel::LengthSBChange() {
  if (Real* v = BandEntry(kBandArrowLength))
    *v = static_cast<Real>(c.ArrowLength);
}

void kyv::ModPlotModel::ArrowHeadSBChange() {
  arrow_size_ = std::clamp(c.ArrowHead, kArrowHeadMin, kArrowHeadMax);
  DensitySBChange();
  if (Real* v = BandEntry(kBandArrowHead)) *v = static_cast<Real>(arrow_size_);
}

void kyv::ModPlotModel::SuperimposeCBClick() {
  if (Real* v = BandEntry(kBandWithArrows)) *v = c.Superimpose ? 1.0L : 0.0L;
}

void kyv::ModPlotModel::BandedUpdateButtonClick() {
  if (!hooks.UpdateContours || plot_ == nullptr) return;
  std::int32_t last = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (IsSelected(i)) last = static_cast<std::int32_t>(i);
  if (last < 0 || static_cast<std::size_t>(last) >= order_.size()) return;
  PlotInfoRec copy = *order_[static_cast<std::size_t>(last)];
  if (!hooks.UpdateContours(copy, c.BandedLegend)) {
    c.Gradient = ArrowsShown(copy);
    if (!c.Gradient) c.GradientBoxShown = false;
    ShowColorScheme(copy);
    return;
  }
  // The set-up replaced the plot's band line: list the lines afresh and
  // show the same entry, whose options now come from the new line.
  FillPlotListBox();
  const auto& lines = plot_->PlotInfoList;
  if (static_cast<std::size_t>(last) >= lines.size()) return;
  current_ = last;
  line_ = lines[static_cast<std::size_t>(last)].get();
  c.Selected.assign(entries_.size(), false);
  c.Selected[static_cast<std::size_t>(last)] = true;
  SetPlotLineInfo();
}

bool kyv::ModPlotModel::DumpDataBtnClick() {
  bool made = false;
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (!IsSelected(i)) continue;
    if (i >= order_.size() || order_[i] == nullptr) break;
    TextQueryRequest request;
    request.caption = kGetDataCaption;
    request.prompt = kGetDataPrompt;
    const std::optional<std::string> answer = G().services->QueryText(request);
    if (!answer) continue;
    const std::string name = TrimLeadingSpaces(*answer);
    if (name.empty()) continue;
    if (NewLookupTableForData(*order_[i], name)) made = true;
  }
  return made;
}

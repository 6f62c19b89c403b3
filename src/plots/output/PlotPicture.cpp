// PlotPicture.cpp - plot pictures drawn from scaled records.
#include "plots/output/PlotPicture.h"

#include <algorithm>
#include <cmath>

#include "core/model/SettingsRecs.h"
#include "platform/FixedText.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/render/PolarPlot.h"

namespace kyv {

// Margins of the frame in a picture [screen pixels].
static constexpr std::int32_t kVectorMargin = 25;
// Pixel pictures get the wider margin; PlotPictureExtent picks between the two by the picture's
// kind.
static constexpr std::int32_t kPixelMargin = 40;
// Room of a banded plot's legend right of the frame.
static constexpr std::int32_t kBandLegendRoom = 120;
// Room kept round everything drawn [screen pixels].
static constexpr std::int32_t kLabelRoom = 2;

// The divisor is held at 1 or more, so a screen that reports 0 pixels per inch gives a large scale
// and no division by zero.
static Real PerInch(Real dots, int ppi) {
  return dots / static_cast<Real>(std::max(ppi, 1));
}

// Codes 2 to 4 are fixed dot densities divided by the screen's: code 3 on a 96 ppi screen gives
// 600 / 96 = 6.25 target pixels per screen pixel. Only the default depends on `kind`: at 96 ppi it
// is 3.125 for pixels and 6.25 for vector pictures.
Real PlotPictureScale(std::int32_t PlotCopyRes, int ppi,
                      PlotPictureKind kind) {
  const bool pixels = kind == PlotPictureKind::Pixels;
  switch (PlotCopyRes) {
    case 1:
      return 1.0L;
    case 2:
      return PerInch(300.0L, ppi);
    case 3:
      return PerInch(600.0L, ppi);
    case 4:
      return PerInch(1200.0L, ppi);
    default:  // 0 and any other code
      return PerInch(pixels ? 300.0L : 600.0L, ppi);
  }
}

// Grows `r` just enough to reach the point and never shrinks it, so calls can come in any order.
static void Widen(Rect32& r, std::int32_t x, std::int32_t y) {
  r.Left = std::min(r.Left, x);
  r.Top = std::min(r.Top, y);
  r.Right = std::max(r.Right, x);
  r.Bottom = std::max(r.Bottom, y);
}

// Both corners go through Widen, so a rectangle whose corners are swapped still widens `r`
// correctly.
static void WidenBy(Rect32& r, const SmallRect& s) {
  Widen(r, s.Left, s.Top);
  Widen(r, s.Right, s.Bottom);
}

// The first line alone decides, and a plot without lines is not banded.
static bool IsBanded(const MultiplePlotRec& plot) {
  return !plot.PlotInfoList.empty() &&
         plot.PlotInfoList.front()->PlotType == PlotTypeInd::BandedPlot;
}

// Texts and objects count with the rectangles they hold at the time of the call. DrawPlotPicture
// therefore displays the plot once before it asks for the extent.
Rect32 PlotPictureExtent(const MultiplePlotRec& plot, PlotPictureKind kind) {
  const std::int32_t m =
      kind == PlotPictureKind::Pixels ? kPixelMargin : kVectorMargin;
  std::int32_t bottom = plot.V0;
  // Halving before doubling makes the height even: a frame 301 pixels wide counts as 300 high. V0
  // is not used for a polar plot.
  if (IsPolarPlot(plot)) bottom = plot.VMax + 2 * ((plot.HMax - plot.H0) / 2);
  std::int32_t right = plot.HMax + m;
  // The legend's room replaces the margin on the right and is not added to it: the edge lies 120
  // pixels past HMax, not 160.
  if (kind == PlotPictureKind::Pixels && IsBanded(plot))
    right = plot.HMax + kBandLegendRoom;
  Rect32 r{plot.H0 - m, plot.VMax - m, right, bottom + m};
  for (const auto& t : plot.PlotTextList) WidenBy(r, t->theRect);
  for (const auto& o : plot.PlotObjectList) WidenBy(r, o->theRect);
  return r;
}

// Copies the records themselves, not the pointers to them, because MapPlotRecords overwrites them
// in place. The plot is held by reference and must outlive the guard.
PlotRecordsGuard::PlotRecordsGuard(MultiplePlotRec& plot)
    : plot_(plot),
      h0_(plot.H0),
      hmax_(plot.HMax),
      v0_(plot.V0),
      vmax_(plot.VMax),
      clip_(plot.PlotWInfo.PlotClipRect) {
  texts_.reserve(plot.PlotTextList.size());
  for (const auto& t : plot.PlotTextList) texts_.push_back(*t);
  objects_.reserve(plot.PlotObjectList.size());
  for (const auto& o : plot.PlotObjectList) objects_.push_back(*o);
}

// Puts the saved contents back into the existing records by position, so pointers to those records
// stay valid. The order of both lists must not change while the guard lives.
PlotRecordsGuard::~PlotRecordsGuard() {
  plot_.H0 = h0_;
  plot_.HMax = hmax_;
  plot_.V0 = v0_;
  plot_.VMax = vmax_;
  plot_.PlotWInfo.PlotClipRect = clip_;
  // The lists keep their records; drawing never adds or removes any.
  for (std::size_t i = 0; i < texts_.size() && i < plot_.PlotTextList.size();
       ++i)
    *plot_.PlotTextList[i] = std::move(texts_[i]);
  for (std::size_t i = 0;
       i < objects_.size() && i < plot_.PlotObjectList.size(); ++i)
    *plot_.PlotObjectList[i] = std::move(objects_[i]);
}

namespace {

// Maps screen coordinates to the target in three steps: scale about `origin`, clamp, then add
// `offset`. The 16-bit forms clamp a second time, since the offset can carry a clamped value past
// the limit again.
struct PointMap {
  Point32 origin;
  Real s;
  Point32 offset;

  // Truncation goes toward zero: with origin 100 and scale 6.25, x = 110 gives 62.5 and so 62,
  // while x = 90 gives -62.
  std::int32_t X(std::int32_t x) const {
    return Clamp(std::trunc(static_cast<Real>(x - origin.X) * s)) + offset.X;
  }
  std::int32_t Y(std::int32_t y) const {
    return Clamp(std::trunc(static_cast<Real>(y - origin.Y) * s)) + offset.Y;
  }
  // Clamping comes before the cast, because converting a floating value outside the range of a
  // 32-bit integer is undefined in C++.
  static std::int32_t Clamp(Real v) {
    return static_cast<std::int32_t>(
        std::clamp(v, static_cast<Real>(-kMaxPictureCoordinate),
                   static_cast<Real>(kMaxPictureCoordinate)));
  }
  std::int16_t X16(std::int32_t x) const {
    return static_cast<std::int16_t>(
        std::clamp(X(x), -kMaxPictureCoordinate, kMaxPictureCoordinate));
  }
  std::int16_t Y16(std::int32_t y) const {
    return static_cast<std::int16_t>(
        std::clamp(Y(y), -kMaxPictureCoordinate, kMaxPictureCoordinate));
  }
};

}  // namespace

// Works in place and would scale again on a second call, so callers hold a PlotRecordsGuard and
// map once.
void MapPlotRecords(MultiplePlotRec& plot, Point32 origin, Real s,
                    Point32 offset) {
  const PointMap m{origin, s, offset};
  plot.H0 = m.X(plot.H0);
  plot.HMax = m.X(plot.HMax);
  plot.VMax = m.Y(plot.VMax);
  plot.V0 = m.Y(plot.V0);
  SmallRect& clip = plot.PlotWInfo.PlotClipRect;
  clip = {m.X16(clip.Left), m.Y16(clip.Top), m.X16(clip.Right),
          m.Y16(clip.Bottom)};
  for (auto& t : plot.PlotTextList) {
    // Only the top left corner is mapped. The other two values become the unmeasured mark, so an
    // extent measured at screen size is not taken for one at the target's.
    t->theRect = {m.X16(t->theRect.Left), m.Y16(t->theRect.Top),
                  kUnmeasuredExtent, kUnmeasuredExtent};
  }
  for (auto& o : plot.PlotObjectList) {
    o->theRect = {m.X16(o->theRect.Left), m.Y16(o->theRect.Top),
                  m.X16(o->theRect.Right), m.Y16(o->theRect.Bottom)};
    // An object's points keep their 32-bit fields, so unlike its rectangle they are not clamped
    // again after the offset.
    for (PlotPoint& p : o->Pts) p = {m.X(p.X), m.Y(p.Y)};
  }
}

void PlacePlotFrame(MultiplePlotRec& plot) {
  const Rect32 clip = SmallRectToRect(plot.PlotWInfo.PlotClipRect);
  if (clip.Right <= clip.Left) return;  // a record without its clip
  plot.H0 = clip.Left;
  plot.VMax = clip.Top;
  plot.HMax = clip.Right;
  plot.V0 = clip.Bottom;
  // Makes the height equal to the width: H0 = 100, HMax = 400 and VMax = 50 give V0 = 350.
  if (IsPolarPlot(plot)) plot.V0 = plot.HMax + plot.VMax - plot.H0;
}

// Both passes of DrawPlotPicture start from these settings and differ only in PlotScale, so what
// is measured is what is drawn later.
static PlotOutputContext PictureOutput(const FormatInfoRec& format,
                                       PlotPictureKind kind) {
  PlotOutputContext out = ScreenPlotOutput(format);
  out.CopyingPlot = true;
  out.MakingPlotPicture = true;
  out.ToClip = true;
  out.doingBitMap = kind == PlotPictureKind::Pixels;
  return out;
}

DrawnPlotPicture DrawPlotPicture(MultiplePlotRec& plot,
                            const PlotTextMetrics& metrics,
                            const FormatInfoRec& format,
                            const PlotPictureRequest& request) {
  DrawnPlotPicture picture;
  // Has to precede PlacePlotFrame, which already changes the frame. The records are given back
  // when the function returns, after the items have been taken from the canvas.
  const PlotRecordsGuard guard(plot);
  PlacePlotFrame(plot);
  PlotDrawWindow window;
  Rect32 drawn;
  {
    // Texts not drawn yet learn their size at screen scale.
    PlotCanvas measure(metrics);
    PlotOutputContext out = PictureOutput(format, request.Kind);
    drawn = DisplayPlot(plot, measure, out, window).PlotMinMax;
  }
  // Scale labels wider than the margin stay inside the picture.
  Rect32 e = PlotPictureExtent(plot, request.Kind);
  Widen(e, drawn.Left - kLabelRoom, drawn.Top - kLabelRoom);
  Widen(e, drawn.Right + kLabelRoom, drawn.Bottom + kLabelRoom);
  // At least 1 in each direction, because both sizes take part in divisions below.
  const Real w = static_cast<Real>(std::max(e.Right - e.Left, 1));
  const Real h = static_cast<Real>(std::max(e.Bottom - e.Top, 1));
  // A requested width overrides the requested scale: 200 pixels for a part 800 wide gives 0.25.
  Real s = request.Width > 0 ? static_cast<Real>(request.Width) / w
                             : request.Scale;
  // Past the records' 16-bit coordinates the largest scale that fits.
  s = std::min(s, static_cast<Real>(kMaxPictureCoordinate) / std::max(w, h));
  // The longer side keeps at least one target pixel, which also turns a zero or negative requested
  // scale into a positive one.
  s = std::max(s, 1.0L / std::max(w, h));
  // With the extent's corner as origin and no offset, the picture starts at (0, 0).
  MapPlotRecords(plot, {e.Left, e.Top}, s, {0, 0});
  PlotCanvas canvas(metrics);
  PlotOutputContext out = PictureOutput(format, request.Kind);
  out.PlotScale = s;
  (void)DisplayPlot(plot, canvas, out, window);
  picture.Items = canvas.TakeItems();
  // The short side of a thin picture can round to nothing: a height of 1 at scale 0.25 is still
  // given as one pixel.
  picture.Width = std::max(1, PlotRound(w * s));
  picture.Height = std::max(1, PlotRound(h * s));
  picture.Extent = e;
  picture.Scale = s;
  return picture;
}

// The tests run in order of precedence: a diagram wins over a selection, and a selection over the
// 3-D case. A selection therefore never yields a picture, even when its items cannot be copied.
PlotCopyPlan PlanPlotCopy(bool tool_bar_visible, int selected, bool diagram,
                          bool is3d, int doBitmapPlotCopy) {
  PlotCopyPlan plan;
  if (diagram) {
    plan.Svg = true;
    return plan;
  }
  if (selected > 0) {
    plan.Items = tool_bar_visible;
    return plan;
  }
  if (is3d) {
    plan.Png = true;
    return plan;
  }
  plan.Svg = doBitmapPlotCopy != 1;
  plan.Png = doBitmapPlotCopy != 0;
  return plan;
}

std::string PlotPictureComment(const std::string& version,
                               const std::string& document_file,
                               const std::string& date) {
  // Both kinds of slash end a folder, so "a/b\c.x" becomes "c.x". A name without either is kept
  // whole.
  std::string name = document_file;
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return "KYV|V" + version + "|" + name + "|" + date + "|";
}

std::optional<PlotFileFormat> PlotFormatOfName(std::string_view name) {
  // One leading dot is dropped and the rest must match completely, in any case of ASCII letters.
  // "plot.png" as a whole gives no format, so callers pass the extension alone.
  if (!name.empty() && name.front() == '.') name.remove_prefix(1);
  const std::string n = UpperAscii(name);
  if (n == "SVG") return PlotFileFormat::Svg;
  if (n == "PNG") return PlotFileFormat::Png;
  if (n == "PDF") return PlotFileFormat::Pdf;
  if (n == "JPG" || n == "JPEG") return PlotFileFormat::Jpeg;
  if (n == "BMP") return PlotFileFormat::Bmp;
  if (n == "TIF" || n == "TIFF") return PlotFileFormat::Tiff;
  if (n == "GIF") return PlotFileFormat::Gif;
  return std::nullopt;
}

// Each extension given here is read back by PlotFormatOfName as the same format. The return after
// the switch serves a value outside the enumeration.
std::string_view PlotFormatExtension(PlotFileFormat format) {
  switch (format) {
    case PlotFileFormat::Svg: return ".svg";
    case PlotFileFormat::Png: return ".png";
    case PlotFileFormat::Pdf: return ".pdf";
    case PlotFileFormat::Jpeg: return ".jpg";
    case PlotFileFormat::Bmp: return ".bmp";
    case PlotFileFormat::Tiff: return ".tif";
    case PlotFileFormat::Gif: return ".gif";
  }
  return ".svg";
}

// A format added to the enumeration counts as pixels unless it is named here.
PlotPictureKind PlotFormatKind(PlotFileFormat format) {
  return format == PlotFileFormat::Svg || format == PlotFileFormat::Pdf
             ? PlotPictureKind::Vector
             : PlotPictureKind::Pixels;
}

}  // namespace kyv

// DiagramZoom.cpp - the Diagram window scaled as a whole.
#include "diagram/DiagramZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/document/DocumentStatus.h"
#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramForm.h"

namespace kyv {

namespace {

constexpr std::int32_t kFitMargin = 15;  // [px] of the client area
constexpr std::int32_t kRemeasure = 9999;  // Right, Bottom: not measured
constexpr std::int32_t kSmallestArrow = 1;
constexpr std::int32_t kLargestArrow = 10;

// Scaled and rounded, halves to even, held within 32 bits.
std::int32_t Scaled(std::int64_t v, Real f) {
  // Halves go to the even neighbour: 5 at 0.5 gives 2.5 and so 2, 7 at 0.5 gives 3.5 and so 4.
  const Real x = std::nearbyint(static_cast<Real>(v) * f);
  constexpr Real lo = std::numeric_limits<std::int32_t>::min();
  constexpr Real hi = std::numeric_limits<std::int32_t>::max();
  // The clamp comes before the cast because converting a floating value outside the 32-bit range
  // is undefined.
  return static_cast<std::int32_t>(std::clamp(x, lo, hi));
}

// One scaling: positions scaled, then moved by the new extent's corner.
struct Zoom {
  // left and top are in scaled units, so they come off after the multiplication. With an extent
  // starting at 40 and a factor of 1.5, left is 60: an item at 40 lands on 0 and one at 100 on 90.
  Real f;
  std::int32_t left;
  std::int32_t top;
  std::int32_t X(std::int32_t x) const { return Scaled(x, f) - left; }
  std::int32_t Y(std::int32_t y) const { return Scaled(y, f) - top; }
  std::int32_t Size(std::int32_t s) const { return Scaled(s, f); }
  // The floor makes shrinking irreversible: size 10 at 0.5 gives 5, held at 6, and doubling that
  // later gives 12.
  std::int32_t Font(std::int32_t s) const {
    return std::max(kZoomSmallestFont, Scaled(s, f));
  }
};

void ScaleControl(ControlBounds& b, const Zoom& z) {
  b.Width = z.Size(b.Width);
  b.Height = z.Size(b.Height);
  b.Left = z.X(b.Left);
  b.Top = z.Y(b.Top);
}

void ScaleItems(DiagramFormRec& form, DiagramWindowRec& w, const Zoom& z) {
  const std::int32_t no = w.DiagramWindowNo;
  for (auto& t : form.TextList) {
    if (t->WindowNo != no) continue;
    // Places beyond the stored 16 bits are held at their ends.
    t->theRect = RectToSmallRect(
        {z.X(t->theRect.Left), z.Y(t->theRect.Top), kRemeasure, kRemeasure});
    t->SizeNo = z.Font(t->SizeNo);
  }
  // The object list can hold empty slots, so each pointer is tested before its window number is
  // read.
  for (auto& o : form.ObjectList.Objects) {
    if (!o || o->WindowNo != no) continue;
    const SmallRect r = o->theRect;
    o->theRect = RectToSmallRect(
        {z.X(r.Left), z.Y(r.Top), z.X(r.Right), z.Y(r.Bottom)});
    // For a line, Curvature is scaled as a size and held from 1 to 10: 4 at 0.1 rounds to 0 and
    // becomes 1, 4 at 3 gives 12 and becomes 10.
    if (o->ObjectType == PlotObjecttype::PLine)
      o->Curvature =
          std::clamp(z.Size(o->Curvature), kSmallestArrow, kLargestArrow);
    if (o->ObjectType == PlotObjecttype::PMeta) {
      // Taken from the rectangle just stored, not scaled separately, so that rounding and the
      // 16-bit limits cannot make size and rectangle disagree.
      o->aMetaWidth = o->theRect.Right - o->theRect.Left;
      o->aMetaHeight = o->theRect.Bottom - o->theRect.Top;
    }
    for (auto& p : o->Pts) p = {z.X(p.X), z.Y(p.Y)};
  }
  for (auto& a : form.HotAreaList) {
    if (a->inWindowNo != no) continue;
    a->theRect = {z.X(a->theRect.Left), z.Y(a->theRect.Top),
                  z.X(a->theRect.Right), z.Y(a->theRect.Bottom)};
  }
  // A stored X of 0, or a hidden button, leaves both bounds and stored place alone; otherwise the
  // stored place follows the scaled bounds.
  const auto navigation = [&z](ControlBounds& b, PlotPoint& stored) {
    if (stored.X == 0 || !b.Visible) return;
    ScaleControl(b, z);
    stored = {b.Left, b.Top};
  };
  navigation(w.GotoDBtn, w.GotoDRect);
  navigation(w.UpaLevelBtn, w.UpaLevelRect);
  for (auto& b : form.ButtonList) {
    if (b->WindowNo != no) continue;
    ScaleControl(b->Bounds, z);
    // A button lying left of or above the extent's corner would get a negative place; it is held
    // at the edge, and the Hold values are copied only after that.
    b->Bounds.Left = std::max(0, b->Bounds.Left);
    b->Bounds.Top = std::max(0, b->Bounds.Top);
    b->HoldLeft = b->Bounds.Left;
    b->HoldTop = b->Bounds.Top;
  }
  const auto control = [&](DiagramControlRec& c) {
    if (c.WindowNo != no) return;
    ScaleControl(c.Bounds, z);
    c.HoldLeft = c.Bounds.Left;
    c.HoldTop = c.Bounds.Top;
    c.FontSize = z.Font(c.FontSize);
  };
  for (auto& c : form.CheckButtonList) control(*c);
  for (auto& g : form.RadioGroupList) control(*g);
}

}  // namespace

std::int32_t ZoomDialogModel::ScaleFactor() const {
  constexpr std::int32_t kFit = -100;
  constexpr std::int32_t kSpinLow = 10;
  constexpr std::int32_t kSpinHigh = 1000;
  switch (choice) {
    case ZoomChoice::Half: return 50;
    case ZoomChoice::ThreeQuarters: return 75;
    case ZoomChoice::FiveQuarters: return 125;
    case ZoomChoice::ThreeHalves: return 150;
    case ZoomChoice::Double: return 200;
    case ZoomChoice::Fit: return kFit;
    case ZoomChoice::Entered: break;
  }
  // Reached only for Entered, so a typed 5 becomes 10 and 5000 becomes 1000, while the negative
  // fit value is never clamped.
  return std::clamp(spin, kSpinLow, kSpinHigh);
}

std::optional<Real> FitToWindowFactor(std::int32_t window_no,
                                      std::int32_t client_width,
                                      std::int32_t client_height) {
  const Rect32& m = DiagramWindowOf(window_no).MinMax;
  // Converted before subtracting, so the difference cannot overflow and the quotients below keep
  // their fractions.
  const Real w = static_cast<Real>(m.Right) - m.Left;
  const Real h = static_cast<Real>(m.Bottom) - m.Top;
  if (w == 0 || h == 0) return std::nullopt;
  // The tighter direction decides: an extent of 400 x 300 in a client area of 415 x 215 gives 1
  // and 0.667, so 0.667 is used.
  return std::min((client_width - kFitMargin) / w,
                  (client_height - kFitMargin) / h);
}

std::optional<Real> ZoomWindow(const ZoomRequest& request) {
  DiagramWindowRec& w = DiagramWindowOf(request.window_no);
  w.Scroll = {0, 0};
  Real f = request.factor;
  if (f < 0) {
    const auto fit = FitToWindowFactor(request.window_no, request.client_width,
                                       request.client_height);
    if (!fit) return std::nullopt;
    f = *fit;
  }
  // The fit factor reads the unscaled extent, so the corner may change only after it is known, and
  // Zoom must be built from the scaled corner. Right and Bottom are not touched here.
  w.MinMax.Left = Scaled(w.MinMax.Left, f);
  w.MinMax.Top = Scaled(w.MinMax.Top, f);
  const Zoom z{f, w.MinMax.Left, w.MinMax.Top};
  if (w.OldPicture) {
    // Size keeps the meaning of the stored extents: 0 stays 0 and still fills the client area, and
    // no shift is applied; only the offset moves with the corner.
    w.OldPicture->XExt = z.Size(w.OldPicture->XExt);
    w.OldPicture->YExt = z.Size(w.OldPicture->YExt);
    w.DiagramOffset = {z.X(w.DiagramOffset.X), z.Y(w.DiagramOffset.Y)};
  }
  if (!request.ctrl) ScaleItems(DiagramFormState(), w, z);
  MarkChanged(StatusReason::DiagramEdited);
  return f;
}

}  // namespace kyv

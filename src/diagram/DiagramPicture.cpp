// DiagramPicture.cpp - a Diagram window and one object as pictures.
#include "diagram/DiagramPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/model/OwnedState.h"
#include "core/text/FileExtensions.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramButtonPaint.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramObjects.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramText.h"
#include "diagram/DiagramTextItem.h"
#include "diagram/DiagramWindow.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {

namespace {

// Turns Diagram records into display lists. DiagramWindowPicture builds a canvas and the painters,
// lets FormPaint record the window, then adds what the screen shows as widgets: navigation buttons
// and, in run mode, sliders. The two object functions draw straight through DrawDiagramObject
// instead; for a single object the shared record is moved to the origin for the drawing and put
// back afterwards, so nothing else may use that record meanwhile. The format functions and the
// hook accessor stand apart and touch no canvas.
constexpr int kMainClientWidth = 600;  // [px]
constexpr int kMainClientHeight = 350;
constexpr int kChildClientWidth = 500;
constexpr int kChildClientHeight = 250;
constexpr int kSliderHeight = 22;  // as the run-mode control [px]
constexpr int kSliderThumbWidth = 10;
constexpr int kArrowRoom = 3;  // [px] each way
constexpr RGBColour kSilver{192, 192, 192};
constexpr RGBColour kDiagramPictureBlack{0, 0, 0};
constexpr RGBColour kGrey{128, 128, 128};

std::int32_t Nearest(Real x) { return RoundToInt32(x).value_or(0); }

// The lent picture makers, held by the shared area (dropped at a program
// reset).
struct DiagramPictureHookHolder {
  DiagramPictureHooks hooks;
};

}  // namespace

// A child window's home and up-a-level buttons are widgets on the screen:
// drawn from the window's record where the widgets stand, an unmoved one
// at the client area's bottom right.
static void DrawNavigationButtons(PlotCanvas& canvas,
                                  const DiagramPainters& painters,
                                  std::int32_t window_no) {
  // The main window gets no such buttons, and an empty Button painter must not be called, as an
  // empty std::function throws.
  if (window_no == 0 || !IsHotAreaWindow(window_no) || !painters.Button) return;
  const DiagramWindowRec& shown = DiagramWindowOf(window_no);
  DiagramWindowRec w;  // the places alone, so the record stays as it is
  w.GotoDBtn = shown.GotoDBtn;
  w.UpaLevelBtn = shown.UpaLevelBtn;
  w.GotoDRect = shown.GotoDRect;
  w.UpaLevelRect = shown.UpaLevelRect;
  w.Scroll = shown.Scroll;
  w.InWindowNo = shown.InWindowNo;
  const DiagramPictureSize client = PictureClientSize(window_no);
  PlaceNavigationButtons(w, client.Width, client.Height,
                         /*status_bar_height=*/0);
  const auto draw = [&](const ControlBounds& place, const std::string& caption) {
    if (!place.Visible || place.Width <= 0 || place.Height <= 0) return;
    TPlotButton b;
    b.Caption = caption;
    b.Enabled = true;
    // Places are client coordinates while the canvas takes document ones, so the scroll is added:
    // Left 400 with the window scrolled by 50 gives 450.
    const std::int32_t left = place.Left + w.Scroll.X;
    const std::int32_t top = place.Top + w.Scroll.Y;
    painters.Button(canvas, b,
                    {{left, top, left + place.Width, top + place.Height}, 0, 0});
  };
  draw(w.GotoDBtn, shown.GotoDCaption);
  // Up a level leads somewhere only from a child of a child.
  if (w.InWindowNo != 0) draw(w.UpaLevelBtn, shown.UpaLevelCaption);
}

DiagramPictureSize PictureClientSize(std::int32_t window_no) {
  if (window_no == 0) return {kMainClientWidth, kMainClientHeight};
  const DiagramWindowRec& w = DiagramWindowOf(window_no);
  // Width and height fall back separately: a stored 0 x 400 is pictured at 500 x 400.
  return {w.Bounds.Width > 0 ? w.Bounds.Width : kChildClientWidth,
          w.Bounds.Height > 0 ? w.Bounds.Height : kChildClientHeight};
}

void DrawDiagramSlider(PlotCanvas& canvas, const TSlider& s, Point32 at,
                       Real scale) {
  const std::int32_t w = Nearest(s.Width * scale + 1);
  const std::int32_t h = Nearest(kSliderHeight * scale + 1);
  const std::int32_t pen = std::max(1, Nearest(scale));
  const std::int32_t mid = at.Y + h / 2;
  canvas.SetPen({kGrey, pen, DisplayPenStyle::Solid});
  canvas.MoveTo({at.X, mid});
  canvas.LineTo({at.X + w, mid});
  // An empty or reversed range counts as 1, which keeps the division below from a zero divisor.
  const Real span = s.Max > s.Min ? static_cast<Real>(s.Max - s.Min) : 1.0L;
  const Real share =
      std::clamp(static_cast<Real>(s.Position - s.Min) / span, 0.0L, 1.0L);
  const std::int32_t thumb = Nearest(kSliderThumbWidth * scale);
  // The thumb travels the track less its own width, so at the far end its right edge meets the
  // track's. For Width 100, scale 1 and a position a quarter along, w is 101, the thumb 10 and the
  // offset 0.25 * 91, rounded to 23.
  const std::int32_t left = at.X + Nearest(share * (w - thumb));
  canvas.SetPen({kDiagramPictureBlack, pen, DisplayPenStyle::Solid});
  canvas.SetBrush({kSilver, DisplayBrushStyle::Solid});
  canvas.RoundRect({left, at.Y, left + thumb, at.Y + h}, {0, 0});
}

std::vector<DisplayItem> DiagramWindowPicture(std::int32_t window_no,
                                              const PlotTextMetrics& metrics,
                                              DiagramPictureSize size) {
  PlotCanvas canvas(metrics);
  DiagramPaintRequest request;
  request.window_no = window_no;
  request.client_width = size.Width;
  request.client_height = size.Height;
  DiagramTextTarget target = ScreenTextTarget(window_no);
  // Set before the painters are made from the target, so the text and object painters both start
  // from a picture target.
  target.to_picture = true;
  DiagramPainters painters = TextItemPainters(target);
  AddObjectPainter(painters, ObjectTargetOf(target));
  AddButtonPainter(painters);
  AddControlPainters(painters);
  request.painters = &painters;
  FormPaint(canvas, request);
  DrawNavigationButtons(canvas, painters, window_no);
  // The run-mode sliders are widgets on the screen: drawn here from their
  // records where the widgets stand.
  if (target.run_mode) {
    for (const auto& item : DiagramFormState().TextList) {
      const DiagramTextRec& t = *item;
      if (t.WindowNo != window_no || !t.Slider ||
          TextItemHidden(t, /*run_mode=*/true))
        continue;
      DrawDiagramSlider(canvas, *t.Slider, {t.theRect.Left, t.theRect.Top},
                        1.0L);
    }
  }
  return canvas.TakeItems();
}

std::optional<DiagramObjectPicture> DiagramObjectPictureOf(
    std::int32_t object_no, const PlotTextMetrics& metrics) {
  auto& objects = DiagramFormState().ObjectList.Objects;
  if (object_no < 1 || object_no > static_cast<std::int32_t>(objects.size()))
    return std::nullopt;
  DiagramObjectRec& o = *objects[static_cast<std::size_t>(object_no - 1)];
  const Rect32 r = SmallRectToRect(o.theRect);
  std::int32_t w = r.Right - r.Left;
  std::int32_t h = r.Bottom - r.Top;
  if (o.ObjectType == PlotObjecttype::PLine &&
      o.ArrowHead != ArrowHeadType::none) {
    // A level or upright arrow line has one zero side, which would make the box empty. With w =
    // -50 and h = 0 the sides become -53 and 4: the room is added in the line's own direction.
    if (w == 0) w = 1;
    if (h == 0) h = 1;
    w += w > 0 ? kArrowRoom : -kArrowRoom;
    h += h > 0 ? kArrowRoom : -kArrowRoom;
  }
  // Tested before the record is altered, so this return has nothing to restore.
  if (w == 0 || h == 0) return std::nullopt;
  const SmallRect kept = o.theRect;
  const std::vector<PlotPoint> points = o.Pts;
  for (PlotPoint& p : o.Pts) p = {p.X - r.Left, p.Y - r.Top};
  // The box normalised to the origin, the drawing keeping its direction.
  const auto held = [](std::int32_t v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
  };
  // A negative side puts the start at the far edge: w = -53 gives Left 53 and Right 0, so the line
  // still runs leftwards. Values are held to the 16 bits a SmallRect stores.
  o.theRect = {held(w >= 0 ? 0 : -w), held(h > 0 ? 0 : -h),
               held(w >= 0 ? w : 0), held(h > 0 ? h : 0)};
  ObjectDrawTarget target;
  target.to_picture = true;
  PlotCanvas canvas(metrics);
  DrawDiagramObject(canvas, target, o, /*corners=*/false);
  // The record belongs to the live diagram, so its box and points go back before the picture is
  // returned.
  o.theRect = kept;
  o.Pts = points;
  return DiagramObjectPicture{std::abs(w), std::abs(h), canvas.TakeItems()};
}

std::vector<DisplayItem> DiagramObjectsPicture(
    const std::vector<std::int32_t>& object_nos,
    const PlotTextMetrics& metrics) {
  auto& objects = DiagramFormState().ObjectList.Objects;
  ObjectDrawTarget target;
  target.to_picture = true;
  PlotCanvas canvas(metrics);
  // Drawing follows the order of the numbers given, not of the object list, and a repeated number
  // is drawn again.
  for (const std::int32_t n : object_nos) {
    if (n < 1 || n > static_cast<std::int32_t>(objects.size())) continue;
    DrawDiagramObject(canvas, target, *objects[static_cast<std::size_t>(n - 1)],
                      /*corners=*/false);
  }
  return canvas.TakeItems();
}

std::optional<DiagramPictureFormat> SaveDiagramFormat(
    std::string_view file_name) {
  const std::string ext = UpperAscii(GetFileExtension(file_name));
  if (ext == ".JPG") return DiagramPictureFormat::Jpeg;
  if (ext == ".BMP") return DiagramPictureFormat::Bmp;
  return std::nullopt;
}

DiagramPictureFormat MakeJpgFormat(std::string_view file_name) {
  return UpperAscii(GetFileExtension(file_name)) == ".BMP"
             ? DiagramPictureFormat::Bmp
             : DiagramPictureFormat::Jpeg;
}

DiagramPictureHooks& DiagramPictureHook() {
  // The reference is to the shared hooks themselves, so assigning through it lends them to later
  // callers. A hook not lent is an empty std::function and must be tested before the call.
  return OwnedState<DiagramPictureHookHolder>().hooks;
}

}  // namespace kyv

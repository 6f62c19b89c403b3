// DiagramClipPicture.cpp - the selection and whole-window pictures.
#include "diagram/DiagramClipPicture.h"

#include <algorithm>
#include <utility>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramWindow.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {

namespace {

// Far beyond any item: the first one sets the extent's left and top.
constexpr std::int32_t kSelectionExtentStart = 32766;
constexpr std::int32_t kWindowMargin = 20;  // [px]

// Shifts all four edges by the same amount, so the item keeps its size. The sums are formed as
// Rect32 before the result goes back into a SmallRect.
void Move(SmallRect& r, std::int32_t dx, std::int32_t dy) {
  r = RectToSmallRect({r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy});
}

}  // namespace

DiagramPicture SelectionPicture(const DiagramClipItems& clip,
                                const DiagramPainters& painters,
                                const PlotTextMetrics& metrics) {
  DiagramPicture picture;
  if (clip.Objects.empty() && clip.Items.empty()) return picture;
  DiagramWindowRec extent;
  extent.MinMax = {kSelectionExtentStart, kSelectionExtentStart, 0, 0};
  for (const auto& o : clip.Objects)
    SetMinMaxRect(extent, SmallRectToRect(o->theRect), /*printing=*/false);
  for (const auto& t : clip.Items)
    SetMinMaxRect(extent, SmallRectToRect(t->theRect), /*printing=*/false);
  const Rect32 m = extent.MinMax;
  PlotCanvas canvas(metrics);
  for (const auto& o : clip.Objects) {
    // A group's rectangle has counted in the extent above, but the group record itself is not
    // drawn. Without an object painter the picture keeps its size and simply lacks the objects.
    if (o->ObjectType == PlotObjecttype::PGroup || !painters.Object) continue;
    // The clip's blocks also go to the clipboard, so the move and the cleared selection are made
    // on a copy.
    const auto moved = CopyDiagramObject(*o);
    moved->Selected = false;
    Move(moved->theRect, -m.Left, -m.Top);
    // The points are window coordinates like the rectangle and need the same shift, or the line
    // would part from its frame: with an extent starting at 40, a point at X 55 goes to 15.
    for (PlotPoint& p : moved->Pts) {
      p.X -= m.Left;
      p.Y -= m.Top;
    }
    painters.Object(canvas, *moved);
  }
  for (const auto& t : clip.Items) {
    if (!painters.Text) continue;
    DiagramTextRec moved = *t;
    moved.Selected = false;
    Move(moved.theRect, -m.Left, -m.Top);
    painters.Text(canvas, moved);
  }
  picture.Items = canvas.TakeItems();
  // A vertical line whose left and right are both 40 has an extent 0 wide; it still gets a picture
  // 1 pixel wide.
  picture.Width = std::max(m.Right - m.Left, 1);
  picture.Height = std::max(m.Bottom - m.Top, 1);
  return picture;
}

DiagramPicture WholeWindowPicture(std::int32_t window_no,
                                  DiagramClientSize client,
                                  DiagramPainters painters, bool without_texts,
                                  const PlotTextMetrics& metrics) {
  // `painters` is this call's own copy, so dropping the text painter does not reach the caller.
  if (without_texts) painters.Text = nullptr;
  PlotCanvas canvas(metrics);
  DiagramPaintRequest request;
  request.window_no = window_no;
  request.client_width = client.Width;
  request.client_height = client.Height;
  request.to_clipboard = true;
  request.painters = &painters;
  FormPaint(canvas, request);
  const Rect32 m = DiagramWindowOf(window_no).MinMax;
  DiagramPicture picture;
  picture.Items = canvas.TakeItems();
  // Measured from the window's origin, not from the leftmost item: a far edge at 300 gives 320,
  // and a negative one counts as 0 and gives 20.
  picture.Width = std::max(m.Right, 0) + kWindowMargin;
  picture.Height = std::max(m.Bottom, 0) + kWindowMargin;
  return picture;
}

}  // namespace kyv

// DiagramPaint.cpp - one painting of a Diagram window.
#include "diagram/DiagramPaint.h"

#include "core/document/DocumentStatus.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramTextItem.h"
#include "diagram/DiagramWindow.h"
#include "platform/CheckedInt.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {

namespace {

// The state one painting carries from step to step.
struct Painting {
  // The references borrow from FormPaint's arguments and the window record, so a Painting must not
  // outlive that call.
  PlotCanvas& canvas;
  const DiagramPaintRequest& request;
  const DiagramPainters& painters;
  DiagramWindowRec& window;
  bool run_mode = false;

  void Extend(const Rect32& r) { SetMinMaxRect(window, r, request.printing); }
};

}  // namespace

static constexpr std::int32_t kLinkBButtonMacro = 5;
// A slider's extent reaches this far beyond its stored corner.
static constexpr std::int32_t kSliderMargin = 20;  // [px]

// The hollow brush leaves whatever was painted inside the rectangle visible; only the one-pixel
// outline is drawn.
static void FrameRect(PlotCanvas& canvas, const Rect32& r, RGBColour colour) {
  canvas.SetPen({colour, 1, DisplayPenStyle::Solid});
  canvas.SetBrush({colour, DisplayBrushStyle::Hollow});
  const Point32 pts[] = {{r.Left, r.Top},
                         {r.Right, r.Top},
                         {r.Right, r.Bottom},
                         {r.Left, r.Bottom}};
  canvas.Polygon(pts);
}

// Covers the whole client area in opaque white, so it has to run before anything else is painted.
// The pen is off, so the fill gets no outline.
static void FillBackground(Painting& p) {
  const RGBColour white{255, 255, 255};
  p.canvas.SetPen({white, 1, DisplayPenStyle::None});
  p.canvas.SetBrush({white, DisplayBrushStyle::Solid});
  const std::int32_t w = p.request.client_width;
  const std::int32_t h = p.request.client_height;
  const Point32 pts[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  p.canvas.Polygon(pts);
}

// Step 3: which buttons act in this mode.
static void SetButtonStates(bool run_mode) {
  // The loop runs over the buttons of every window, not just the one being painted. A button that
  // matches none of the branches keeps the Enabled value it already had.
  const bool has_input = HasInput();
  for (auto& b : DiagramFormState().ButtonList) {
    if (b->ButtonType == TButtonType::LinkBButton &&
        b->LinkButtonNo == kLinkBButtonMacro) {
      b->Enabled = true;
    } else if (b->ButtonType == TButtonType::SaveBButton) {
      // While editing, a save button is always enabled; in run mode it needs both current results
      // and input.
      b->Enabled = !run_mode || (ResultsCurrent() && has_input);
    } else if (b->ButtonType == TButtonType::LoadBButton && run_mode) {
      b->Enabled = has_input;
    }
  }
}

// List order is stacking order: a later object is painted over an earlier one. This step does not
// grow the extent itself; an object painter does so through the window in its ObjectDrawTarget, if
// one is set there.
static void PaintObjects(Painting& p) {
  for (auto& o : DiagramFormState().ObjectList.Objects) {
    if (o->WindowNo != p.request.window_no) continue;
    if (o->ObjectType == PlotObjecttype::PGroup) continue;
    if (ObjectHidden(*o, p.run_mode)) continue;
    if (p.painters.Object) p.painters.Object(p.canvas, *o);
  }
}

static void PaintTexts(Painting& p) {
  for (auto& t : DiagramFormState().TextList) {
    if (t->WindowNo != p.request.window_no) continue;
    if (TextItemHidden(*t, p.run_mode)) continue;
    if (p.painters.Text) p.painters.Text(p.canvas, *t);
    const Rect32 r = SmallRectToRect(t->theRect);
    // A slider reaches from the text's left edge by its own width. With Left 100, Top 50, Bottom
    // 80 and Width 150, the extent is taken to (270, 100). The continue also means that a slider
    // gets no selection frame here.
    if (t->Slider) {
      SetMinMax(p.window, r.Left + t->Slider->Width + kSliderMargin,
                r.Top + (r.Bottom - r.Top) + kSliderMargin, p.request.printing);
      continue;
    }
    if (t->Selected && !p.request.to_clipboard) {
      FrameSelectedText(p.canvas, r,
                        t->inGroup ? kGroupSelectionColour : kSelectionColour,
                        t->DropDown.has_value());
    }
  }
}

// A navigation button counts towards the extent only if it is visible and its stored point differs
// from the default one. Its bounds are relative to the scrolled view, so the scroll offset is
// added back: Left 10, Width 60 and Scroll.X 200 give a right edge of 270.
static void ExtendByNavigation(Painting& p) {
  const PlotPoint unmoved{};
  for (const auto* b : {&p.window.GotoDBtn, &p.window.UpaLevelBtn}) {
    const PlotPoint moved =
        b == &p.window.GotoDBtn ? p.window.GotoDRect : p.window.UpaLevelRect;
    if (!b->Visible || moved == unmoved) continue;
    p.Extend({b->Left + p.window.Scroll.X, b->Top + p.window.Scroll.Y,
              b->Left + b->Width + p.window.Scroll.X,
              b->Top + b->Height + p.window.Scroll.Y});
  }
}

// A control's place: stored, or in run mode from its position variables.
static Rect32 ControlPlace(const Painting& p, std::int32_t left,
                           std::int32_t top, const ControlBounds& bounds,
                           const FourFrom1<std::int32_t>& var_no) {
  // Only the position can be bound, entry 1 for left and entry 2 for top; width and height come
  // from the bounds in both modes.
  if (p.run_mode) {
    left = BoundInt(var_no[1], left);
    top = BoundInt(var_no[2], top);
  }
  return {left, top, left + bounds.Width, top + bounds.Height};
}

// Ignores the position variables, and callers use it for the extent. A control stored at left 40
// with width 80 but bound to 500 is drawn from 500 to 580, yet extends the window only to 120, so
// running a model does not shift the scroll range through its controls.
static Rect32 DiagramPaintStoredPlace(std::int32_t left, std::int32_t top,
                                      const ControlBounds& bounds) {
  return {left, top, left + bounds.Width, top + bounds.Height};
}

static void PaintButtons(Painting& p) {
  for (auto& b : DiagramFormState().ButtonList) {
    if (b->WindowNo != p.request.window_no) continue;
    if (ButtonHidden(*b, p.run_mode)) continue;
    const ControlLook look{
        ControlPlace(p, b->HoldLeft, b->HoldTop, b->Bounds, b->VarNo), 0, 0};
    if (p.painters.Button) p.painters.Button(p.canvas, *b, look);
    p.Extend(DiagramPaintStoredPlace(b->HoldLeft, b->HoldTop, b->Bounds));
  }
}

// Shared by check boxes and radio groups, which keep their colours under different members; the
// caller therefore passes the native and default font colours in. Bound colours replace them only
// in run mode.
template <class Control, class Painter>
static void PaintControl(Painting& p, Control& c, std::int32_t native,
                         std::int32_t font_default, const Painter& painter) {
  ControlLook look{ControlPlace(p, c.HoldLeft, c.HoldTop, c.Bounds, c.VarNo),
                   native, font_default};
  if (p.run_mode) {
    look.Color = BoundInt(c.FillColorVarNo, native);
    look.FontColor = BoundInt(c.FontColorVarNo, font_default);
  }
  if (painter) painter(p.canvas, c, look);
  // A selected control frames itself, 2 pixels wide.
  if (!p.run_mode && c.Selected && !p.request.to_clipboard) {
    const Rect32& r = look.Place;
    PlotPen pen;
    pen.Colour = c.inGroup != nullptr ? kGroupSelectionColour : kSelectionColour;
    pen.Width = 2;
    p.canvas.SetPen(pen);
    // The path lies inside the place and returns to its start to close the frame. For a place of
    // (10, 20) to (110, 50) the corners are (11, 22), (109, 22), (109, 48) and (11, 48).
    p.canvas.MoveTo({r.Left + 1, r.Top + 2});
    p.canvas.LineTo({r.Right - 1, r.Top + 2});
    p.canvas.LineTo({r.Right - 1, r.Bottom - 2});
    p.canvas.LineTo({r.Left + 1, r.Bottom - 2});
    p.canvas.LineTo({r.Left + 1, r.Top + 2});
  }
  p.Extend(DiagramPaintStoredPlace(c.HoldLeft, c.HoldTop, c.Bounds));
}

static void PaintCheckBoxes(Painting& p) {
  for (auto& c : DiagramFormState().CheckButtonList) {
    if (c->WindowNo != p.request.window_no) continue;
    if (CheckBoxHidden(*c, p.run_mode)) continue;
    PaintControl(p, *c, c->Color, c->FontColor, p.painters.CheckBox);
  }
}

static void PaintRadioGroups(Painting& p) {
  constexpr std::int32_t kBlack = 0;
  for (auto& g : DiagramFormState().RadioGroupList) {
    if (g->WindowNo != p.request.window_no) continue;
    if (RadioGroupHidden(*g, p.run_mode)) continue;
    PaintControl(p, *g, g->NativeColor, kBlack, p.painters.RadioGroup);
  }
}

// Each of left, top, width and height comes from its main block variable, or from the stored
// rectangle if there is no such variable or its value does not round to a 32-bit integer. Since
// width is bound rather than the right edge, moving left moves the whole area: stored 10 to 60
// with a left variable of 100.4 gives 100 to 150. MainBlock must be set.
Rect32 HotAreaPlace(const HotAreaRec& a) {
  const BlockRec& main = *G().MainBlock;
  const auto var = [&main](std::int32_t n, std::int32_t stored) {
    const VariableRec* v = VariableAt(main, n);
    return v ? RoundToInt32(v->Value).value_or(stored) : stored;
  };
  const std::int32_t left = var(a.VarNo[1], a.theRect.Left);
  const std::int32_t top = var(a.VarNo[2], a.theRect.Top);
  const std::int32_t width = var(a.VarNo[3], a.theRect.Right - a.theRect.Left);
  const std::int32_t height = var(a.VarNo[4], a.theRect.Bottom - a.theRect.Top);
  return {left, top, left + width, top + height};
}

// Hot areas add to the extent only while their frames are shown.
static void FrameHotAreas(Painting& p) {
  if (!p.request.show_hot_areas || p.request.printing) return;
  for (const auto& a : DiagramFormState().HotAreaList) {
    if (a->inWindowNo != p.request.window_no) continue;
    const Rect32 r = HotAreaPlace(*a);
    FrameRect(p.canvas, r, kHotAreaFrameColour);
    p.Extend(r);
  }
}

// Runs after the items, so the lines lie over them. The lines span the client area, with spacing 1
// for the vertical lines and spacing 2 for the horizontal ones.
static void PaintGrid(Painting& p) {
  const DiagramWindowRec& w = p.window;
  if (p.run_mode || !w.DrawGrid || p.request.to_clipboard) return;
  p.canvas.SetPen(
      {ColorNoToColor(w.DiagramGridColorNo), 1, DisplayPenStyle::Solid});
  const std::int32_t width = p.request.client_width;
  const std::int32_t height = p.request.client_height;
  for (const std::int32_t x :
       GridLinePositions(w.DiagramGridSpacing[1], width)) {
    p.canvas.MoveTo({x, 0});
    p.canvas.LineTo({x, height});
  }
  for (const std::int32_t y :
       GridLinePositions(w.DiagramGridSpacing[2], height)) {
    p.canvas.MoveTo({0, y});
    p.canvas.LineTo({width, y});
  }
}

}  // namespace kyv

void kyv::FormPaint(PlotCanvas& canvas, const DiagramPaintRequest& request) {
  if (request.printing) return;
  // Static, so the reference held by the Painting stays valid. With these empty painters the items
  // are not drawn, but the steps here still work out their extent.
  static const DiagramPainters kNoPainters;
  DiagramWindowRec& w = DiagramWindowOf(request.window_no);
  Painting p{canvas, request,
             request.painters ? *request.painters : kNoPainters, w,
             InRunMode(w)};
  // Copied before the reset below, because the last step compares the new extent with it.
  const Rect32 old = w.MinMax;
  // Rebuilding the extent from scratch on each painting lets it shrink after items are moved or
  // removed.
  w.MinMax = {kExtentStart, kExtentStart, 0, 0};
  // Has to come before PaintButtons, so that the button painter sees the new Enabled values.
  if (request.window_no == 0) SetButtonStates(p.run_mode);
  FillBackground(p);
  PaintObjects(p);
  PaintTexts(p);
  ExtendByNavigation(p);
  PaintButtons(p);
  PaintCheckBoxes(p);
  PaintRadioGroups(p);
  FrameHotAreas(p);
  const ControlBounds& bar = DiagramFormState().AnimationBar;
  if (request.window_no == 0 && bar.Visible)
    SetMinMax(w, bar.Left + bar.Width, bar.Top + bar.Height, request.printing);
  PaintGrid(p);
  // Scrolling is set up again only when the right or bottom edge changed, so this must follow
  // every step that grows the extent.
  if (w.MinMax.Right != old.Right || w.MinMax.Bottom != old.Bottom)
    SetScrolls(w, request.status_bar_height);
}

// PlotWindow.cpp - the plot window's behaviour without widgets.
#include "plots/model/PlotWindow.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/OwnedState.h"
#include "core/model/SettingsRecs.h"
#include "core/model/WindowLinksArea.h"
#include "platform/FixedText.h"

namespace kyv {

// The limit covers a copy's caption and its suffix together, because MakeDuplicate joins them
// before it cuts.
static constexpr std::size_t kPlotWindowCaptionCapacity = 80;
// "Plot Window ", the caption of a plot without a name of its own.
static constexpr int kMsgPlotWindowCaption = 559;
// The client area of a new window around the plot rectangle.
static constexpr std::int32_t kClientRightMargin = 70;   // [px]
static constexpr std::int32_t kClientBottomMargin = 60;  // [px]
// A new window's own size from the rectangle.
static constexpr std::int32_t kPlotWindowWindowRightMargin = 100;  // [px]
static constexpr std::int32_t kPlotWindowWindowBottomMargin = 75;  // [px]
// Half the handle's side: the resting handle measures 10 x 10 px, the painted one 20 x 20 px.
static constexpr std::int32_t kResizeHalf = 5;        // [px] handle at rest
static constexpr std::int32_t kPaintResizeHalf = 10;  // [px] handle painted
static constexpr std::int32_t kXAxisBand = 25;        // [px] click areas
static constexpr std::int32_t kYAxisBand = 40;
// A double click this near outside a polar plot's circle edits its scale.
static constexpr std::int32_t kPolarScaleBand = 60;  // [px]
// The tolerance about a line object that a double click still hits.
static constexpr std::int32_t kLineSlack = 3;  // [px]
static constexpr std::int32_t kLineVerticalSlack = 6;

// Held by the shared area: a program reset drops what windows and kyv-cli
// lent, and they lend it again after.
PlotWindowHooks& PlotHooks() { return OwnedState<PlotWindowHooks>(); }

// CurrentPlot counts from 1, so plot 1 is PlotList[0]; 0 or a number past the list gives null. The
// record stays owned by PlotList, so the pointer must not be kept once that plot is deleted.
static MultiplePlotRec* ShownPlot(PlotFormRec& form) {
  const auto n = form.CurrentPlot;
  if (n < 1 || n > static_cast<std::int32_t>(form.PlotList.size()))
    return nullptr;
  return form.PlotList[static_cast<std::size_t>(n - 1)].get();
}

}  // namespace kyv

// Works out the client size first, then fills the working copy only for a window that shows no
// plot yet. With PlotLeft 80 and PlotWidth 500 the width is 650; at client_left 300 on a 900 px
// screen it would reach 950, so it becomes 600.
kyv::PlotClientSize kyv::PlotFormCreate(PlotFormRec& form,
                                        const FormatInfoRec& f,
                                        std::int32_t screen_width,
                                        std::int32_t screen_height,
                                        std::int32_t client_left,
                                        std::int32_t client_top) {
  form.ButtonDown = false;
  form.LastCopyTextObjectWindow = -1;
  PlotClientSize size;
  size.Width = f.PlotWidth + f.PlotLeft + kClientRightMargin;
  if (client_left + size.Width >= screen_width)
    size.Width = screen_width - client_left;
  size.Height = f.PlotHeight + f.PlotTop + kClientBottomMargin;
  if (client_top + size.Height >= screen_height)
    size.Height = screen_height - client_top;
  // A window made after plots were read keeps the plot it shows.
  if (form.CurrentPlot > 0) return size;
  PlotWorkingCopy& s = form.Shown;
  // Clears every field of the working copy, so all settings of a new plot have to be written after
  // this line.
  s = PlotWorkingCopy{};
  s.H0 = f.PlotLeft;
  s.HMax = f.PlotWidth + f.PlotLeft;
  s.VMax = f.PlotTop;
  // Pixel rows grow downwards: V0 is the bottom edge and the larger value, VMax the top edge.
  s.V0 = f.PlotHeight + f.PlotTop;
  PlotWInfoRec& w = s.PlotWInfo;
  // PreparePlotPaint takes the four edges back from this clip rectangle before a paint, so it must
  // agree with them here.
  w.PlotClipRect = RectToSmallRect({s.H0, s.VMax, s.HMax, s.V0});
  s.oldRight = s.HMax;
  s.oldBottom = s.V0;
  SetNewPlotLook(w, f);
  w.PlotWindowWidth = s.HMax + kPlotWindowWindowRightMargin;
  w.PlotWindowHeight = s.V0 + kPlotWindowWindowBottomMargin;
  w.XDotsinInch = form.XDotsInInch;
  w.YDotsinInch = form.YDotsInInch;
  w.BandedLegend = true;
  w.ShowDescriptionHint = true;
  // Comes last because the handle and click areas are computed from the edges set above.
  MakeResizeRect(form);
  return size;
}

static void SetHandle(kyv::PlotFormRec& form, std::int32_t half) {
  const kyv::PlotWorkingCopy& s = form.Shown;
  form.ReSizeRect = {s.HMax - half, s.V0 - half, s.HMax + half, s.V0 + half};
}

// Each scale's area is a band outside the plot rectangle that shares one edge with it. For a
// rectangle from (80, 40) to (580, 340) the lower X band covers rows 340 to 365 and the left Y
// band columns 40 to 80.
void kyv::MakeResizeRect(PlotFormRec& form) {
  const PlotWorkingCopy& s = form.Shown;
  SetHandle(form, kResizeHalf);
  form.X1AxisRect = {s.H0, s.V0, s.HMax, s.V0 + kXAxisBand};
  form.X2AxisRect = {s.H0, s.VMax - kXAxisBand, s.HMax, s.VMax};
  form.Y1AxisRect = {s.H0 - kYAxisBand, s.VMax, s.H0, s.V0};
  form.Y2AxisRect = {s.HMax, s.VMax, s.HMax + kYAxisBand, s.V0};
}

// Decides by the first line's type alone. The answers other than Draw return before the working
// copy or its stored record is touched.
kyv::PlotPaintPlan kyv::PreparePlotPaint(PlotFormRec& form) {
  MultiplePlotRec* plot = ShownPlot(form);
  if (plot == nullptr || plot->PlotInfoList.empty()) return PlotPaintPlan::Close;
  const PlotTypeInd first = plot->PlotInfoList.front()->PlotType;
  if (first == PlotTypeInd::Constructing) return PlotPaintPlan::Nothing;
  if (first == PlotTypeInd::Plot3D) return PlotPaintPlan::View3D;
  PlotWorkingCopy& s = form.Shown;
  const Rect32 clip = SmallRectToRect(s.PlotWInfo.PlotClipRect);
  s.H0 = clip.Left;
  s.VMax = clip.Top;
  s.HMax = clip.Right;
  s.V0 = clip.Bottom;
  // Makes the height equal to the width: with H0 80, HMax 380 and VMax 40, V0 becomes 340. The
  // clip rectangle itself keeps its old bottom.
  if (first == PlotTypeInd::PolarPlot) s.V0 = s.HMax + s.VMax - s.H0;
  MakeResizeRect(form);
  // Has to follow MakeResizeRect, which has just set the smaller handle at rest.
  SetHandle(form, kPaintResizeHalf);
  // Stored after the edges are final, so that the record does not keep the ones from before this
  // paint.
  StoreShownPlot(form, form.CurrentPlot);
  return PlotPaintPlan::Draw;
}

std::string kyv::PlotWindowCaption(const PlotFormRec& form,
                                   const std::string& s) {
  if (!s.empty()) return s;
  return GetMessageText(kMsgPlotWindowCaption) +
         std::to_string(form.CurrentPlot);
}

namespace kyv {

// A whole copy of `o` that owns its data: every container of the records
// is a value, so copying the records copies arrays, points and pictures.
static std::unique_ptr<MultiplePlotRec> DeepCopy(const MultiplePlotRec& o) {
  // The caption and the plot number are not copied here; they stay at their defaults until
  // MakeDuplicate sets them.
  auto n = std::make_unique<MultiplePlotRec>();
  n->H0 = o.H0;
  n->HMax = o.HMax;
  n->V0 = o.V0;
  n->VMax = o.VMax;
  n->PlotWInfo = o.PlotWInfo;
  n->PlotWInfo.AutoAxisScaling = {};  // the copy keeps its ranges
  // Taken from the copy after its scaling was cleared, not from the source's undo settings, so an
  // undo in the copy cannot bring back the source's earlier state.
  n->UndoPlotWInfo = n->PlotWInfo;
  // The lists hold unique pointers, so each record is made anew; editing a text, object or line of
  // the copy leaves the source alone.
  for (const auto& t : o.PlotTextList)
    n->PlotTextList.push_back(std::make_unique<PlotTextRec>(*t));
  for (const auto& ob : o.PlotObjectList)
    n->PlotObjectList.push_back(std::make_unique<PlotObjectRec>(*ob));
  for (const auto& line : o.PlotInfoList)
    n->PlotInfoList.push_back(std::make_unique<PlotInfoRec>(*line));
  n->oldRight = o.oldRight;
  n->oldBottom = o.oldBottom;
  // The number still fits, since the texts were copied in the same order.
  n->SelectedTextNo = o.SelectedTextNo;
  return n;
}

}  // namespace kyv

// Builds the copy completely before either list grows, so a source outside the list or a failed
// copy leaves the form as it was. The returned record belongs to PlotList.
kyv::MultiplePlotRec* kyv::MakeDuplicate(PlotFormRec& form,
                                         std::int32_t source, bool isZoom) {
  if (source < 0 || source >= static_cast<std::int32_t>(form.PlotList.size()))
    return nullptr;
  // Refers to the record, not to its slot in the list. It therefore stays valid when push_back
  // below reallocates the list, and the recording line can still read its caption.
  const MultiplePlotRec& o = *form.PlotList[static_cast<std::size_t>(source)];
  try {
    std::unique_ptr<MultiplePlotRec> n = DeepCopy(o);
    const std::string suffix = isZoom ? " (zoom)" : " (copy)";
    n->UserCaption =
        CutText(o.UserCaption + suffix, kPlotWindowCaptionCapacity);
    n->PlotWInfo.UserCaption = n->UserCaption;
    form.PlotTabs.push_back(n->UserCaption);
    form.PlotList.push_back(std::move(n));
  } catch (const std::bad_alloc&) {
    SetError(kErrNotEnoughMemory);
    return nullptr;
  }
  MultiplePlotRec* made = form.PlotList.back().get();
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  // The copy is last, so its number is the new count; this keeps number = position + 1.
  made->PlotWindowNo = count;
  WindowLinks().DocumentWindows.PlotTabCount = count;
  const auto& record = WindowLinks().MacroMemoAdd;
  // The recorder is an optional callback, so it is tested before the call. Duplicating plot A
  // records DuplicatePlot 'A' 'A (copy)'; a zoom is not recorded.
  if (!isZoom && record)
    record("DuplicatePlot '" + o.UserCaption + "' '" + o.UserCaption +
           " (copy)'");
  return made;
}

// Builds a table from old to new numbers while it renumbers. If the records now stand in the order
// 2, 3, 1, then new_number[2] = 1, new_number[3] = 2 and new_number[1] = 3.
void kyv::RenumberPlots(PlotFormRec& form) {
  std::int32_t highest = 0;
  for (const auto& r : form.PlotList)
    highest = std::max(highest, r->PlotWindowNo);
  // One slot more than the highest number, so that old numbers index it directly; even an empty
  // list gets slot 0.
  std::vector<std::int32_t> new_number(static_cast<std::size_t>(highest) + 1);
  for (std::size_t i = 0; i < form.PlotList.size(); ++i) {
    MultiplePlotRec& r = *form.PlotList[i];
    // Numbers below 1 share slot 0, which the test below never lets be written.
    auto& slot = new_number[static_cast<std::size_t>(std::max(r.PlotWindowNo, 0))];
    // When two records carry the same old number, the first in the list decides where its holders
    // go. The old number must be read here, before the next line overwrites it.
    if (r.PlotWindowNo > 0 && slot == 0) slot = static_cast<std::int32_t>(i) + 1;
    r.PlotWindowNo = static_cast<std::int32_t>(i) + 1;
  }
  // Called once all records have their new numbers. The table is local, so a hook that needs it
  // later has to copy it.
  if (PlotHooks().PlotsMoved) PlotHooks().PlotsMoved(new_number);
}

void kyv::MovePlotTab(PlotFormRec& form, std::int32_t from,
                      std::int32_t to) {
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  // Both lists are moved with the same indices, so nothing is moved when their lengths differ.
  if (static_cast<std::int32_t>(form.PlotTabs.size()) != count) return;
  // CurrentPlot finds its record by position, so the store must come before the move; afterwards
  // the same number could mean another plot.
  StoreShownPlot(form, form.CurrentPlot);
  // `to` is the index after the removal: moving 0 to 2 turns A B C into B C A. Taking the item out
  // first keeps the owned record alive across the erase.
  const auto move = [from, to](auto& v) {
    auto item = std::move(v[static_cast<std::size_t>(from)]);
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, std::move(item));
  };
  move(form.PlotList);
  move(form.PlotTabs);
  RenumberPlots(form);
  form.TabIndex = to;
  PlotTabControlChange(form);
}

// A tab out of range deletes nothing, and the result still tells whether plots remain.
bool kyv::DeletePlotFromTab(PlotFormRec& form, std::int32_t tab) {
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  if (tab < 0 || tab >= count) return count > 0;
  // Tabs count from 0, while DisposePlot and the PlotDeleted hook take plot numbers, which count
  // from 1.
  DisposePlot(form, tab + 1);
  if (PlotHooks().PlotDeleted) PlotHooks().PlotDeleted(tab + 1);
  // Numbers are set directly instead of through RenumberPlots: holders have already heard of the
  // shift from PlotDeleted, and PlotsMoved would be a second notice.
  for (std::size_t i = 0; i < form.PlotList.size(); ++i)
    form.PlotList[i]->PlotWindowNo = static_cast<std::int32_t>(i) + 1;
  if (form.PlotList.empty()) return false;
  // The following plot has slid into the deleted index. Deleting tab 2 of three leaves two plots,
  // so the index drops to 1.
  form.TabIndex = std::min(tab, static_cast<std::int32_t>(form.PlotList.size()) - 1);
  PlotTabControlChange(form);
  return true;
}

namespace kyv {

// Whether a line after the first is drawn against scale 2 of `which`.
static bool SecondScaleUsed(const MultiplePlotRec& plot,
                            std::int32_t PlotInfoRec::*which) {
  const auto& lines = plot.PlotInfoList;
  // The minimum keeps the start at the end of an empty list, where stepping one further would be
  // invalid.
  return std::any_of(lines.begin() + std::min<std::size_t>(1, lines.size()),
                     lines.end(),
                     [which](const auto& l) { return (*l).*which == 2; });
}

}  // namespace kyv

bool kyv::X2ScaleExists(const MultiplePlotRec& plot) {
  return SecondScaleUsed(plot, &PlotInfoRec::XScale);
}

bool kyv::Y2ScaleExists(const MultiplePlotRec& plot) {
  return SecondScaleUsed(plot, &PlotInfoRec::YScale);
}

// On a 3-D line the value 2 in YScale stands for drawing as points, not for a second Y scale.
bool kyv::Has3DPoints(const MultiplePlotRec& plot) {
  return std::any_of(plot.PlotInfoList.begin(), plot.PlotInfoList.end(),
                     [](const auto& l) {
                       return l->PlotType == PlotTypeInd::Plot3D &&
                              l->YScale == 2;
                     });
}

std::string kyv::PlotTabHint(const PlotFormRec& form, std::int32_t tab) {
  if (tab < 0 || tab >= static_cast<std::int32_t>(form.PlotList.size()))
    return {};
  const MultiplePlotRec& r = *form.PlotList[static_cast<std::size_t>(tab)];
  const std::string& d = r.PlotWInfo.Description;
  const auto first = d.find_first_not_of(' ');
  // A description of blanks only finds no first character and falls through to the axis names,
  // just like an empty one.
  if (first != std::string::npos)
    return d.substr(first, d.find_last_not_of(' ') - first + 1);
  if (r.PlotInfoList.empty()) return {};
  const PlotInfoRec& line = *r.PlotInfoList.front();
  if (line.PlotType == PlotTypeInd::Plot3D) return {};
  if (line.AxisName[1].empty() || line.AxisName[2].empty()) return {};
  return line.AxisName[2] + " vs " + line.AxisName[1];
}

void kyv::ApplyWindowSizeToAllPlots(PlotFormRec& form, bool tool_bar,
                                    std::int32_t tool_bar_left,
                                    std::int32_t tool_bar_top,
                                    std::int32_t width, std::int32_t height) {
  const auto apply = [&](PlotWInfoRec& w) {
    w.ShowToolBar = tool_bar;
    w.ToolBar_Left = tool_bar_left;
    w.ToolBar_Top = tool_bar_top;
    w.PlotWindowWidth = width;
    w.PlotWindowHeight = height;
  };
  for (const auto& r : form.PlotList) apply(r->PlotWInfo);
  // The working copy is separate from the records, so the shown plot needs the values in both
  // places.
  apply(form.Shown.PlotWInfo);
}

void kyv::ClampAnimatePanel(PlotFormRec& form, std::int32_t client_width,
                            std::int32_t client_height,
                            std::int32_t panel_width,
                            std::int32_t panel_height) {
  PlotWInfoRec& w = form.Shown.PlotWInfo;
  // Limits the far edge, then the near one: a 200 px panel at 400 in a 500 px client moves to 300.
  // A panel larger than the client goes to 0, so its left or top edge stays in view.
  const auto clamp = [](std::int32_t at, std::int32_t size,
                        std::int32_t room) {
    at = std::max(at, 0);
    if (at + size > room) at = std::max(room - size, 0);
    return at;
  };
  w.AnimatePanelLeft = clamp(w.AnimatePanelLeft, panel_width, client_width);
  w.AnimatePanelTop = clamp(w.AnimatePanelTop, panel_height, client_height);
}

namespace kyv {

// All four edges count as inside, so neighbouring areas overlap on their shared edge and the order
// of the caller's tests decides.
static bool Contains(const Rect32& r, Point32 p) {
  return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

// An object's corners may be stored in either order. Swapping them suits a box test but loses a
// line's slope, so HitsLine returns to the stored corners for that.
static Rect32 Normalised(const SmallRect& s) {
  Rect32 r = SmallRectToRect(s);
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

static std::int64_t Square(std::int64_t v) { return v * v; }

// Whether `p` lies within `slack` pixels of the segment a-b.
static bool NearSegment(Point32 a, Point32 b, Point32 p, std::int32_t slack) {
  // Finds the point q of the segment nearest to p and compares squared distances, which needs no
  // square root. The 64-bit values leave room for the products of pixel distances.
  const std::int64_t dx = b.X - a.X;
  const std::int64_t dy = b.Y - a.Y;
  const std::int64_t len2 = dx * dx + dy * dy;
  std::int64_t qx = a.X;
  std::int64_t qy = a.Y;
  // With equal ends there is no direction to project on and len2 would be a zero divisor; q stays
  // at a.
  if (len2 > 0) {
    // t / len2 is the place along the segment, 0 at a and 1 at b. For a (0, 0), b (10, 0) and p
    // (4, 2), t is 40 of 100, q is (4, 0) and the squared distance 4 is within the 9 of a 3 px
    // slack.
    const std::int64_t t = (p.X - a.X) * dx + (p.Y - a.Y) * dy;
    if (t >= len2) {
      qx = b.X;
      qy = b.Y;
    } else if (t > 0) {
      qx = a.X + dx * t / len2;
      qy = a.Y + dy * t / len2;
    }
  }
  return Square(p.X - qx) + Square(p.Y - qy) <= Square(slack);
}

// Tests the widened box first, which bounds the line to its ends, then the distance from the line
// itself.
static bool HitsLine(const PlotObjectRec& o, Point32 p) {
  Rect32 r = Normalised(o.theRect);
  // A nearly vertical or horizontal line has a box only a few pixels thin, which would be hard to
  // hit without the added slack.
  if (r.Right - r.Left < 2 * kLineSlack) {
    r.Left -= kLineSlack;
    r.Right += kLineSlack;
  }
  if (r.Bottom - r.Top < 2 * kLineSlack) {
    r.Top -= kLineSlack;
    r.Bottom += kLineSlack;
  }
  if (!Contains(r, p)) return false;
  const Rect32 e = SmallRectToRect(o.theRect);
  const std::int32_t width = e.Right - e.Left;
  // A width near 0 makes the slope below useless or a division by zero, so a steep line is
  // measured sideways from its first end.
  if (std::abs(width) < 4) return std::abs(p.X - e.Left) <= kLineSlack;
  // Height of the line at the click's column. From (10, 10) to (110, 60) a click at column 50
  // gives y = 30, so rows 24 to 36 hit. A line stored right to left works too, as both signs turn.
  const std::int64_t y =
      e.Top + static_cast<std::int64_t>(e.Bottom - e.Top) * (p.X - e.Left) /
                  width;
  return std::abs(p.Y - y) <= kLineVerticalSlack;
}

static bool HitsObject(const PlotObjectRec& o, Point32 p) {
  if (o.ObjectType == PlotObjecttype::PLine) return HitsLine(o, p);
  if (o.ObjectType == PlotObjecttype::PPolyLine) {
    // Uses no more points than the array holds, and a negative count becomes 0. Fewer than two
    // points leave no segment and never hit.
    const auto n = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(o.NPts, 0)), o.Pts.size());
    for (std::size_t i = 1; i < n; ++i) {
      if (NearSegment({o.Pts[i - 1].X, o.Pts[i - 1].Y},
                      {o.Pts[i].X, o.Pts[i].Y}, p, kLineSlack))
        return true;
    }
    return false;
  }
  Rect32 r = Normalised(o.theRect);
  // A box without width or height gets 2 px on each side, so that it can be hit beside its exact
  // column or row.
  if (r.Left == r.Right) {
    r.Left -= 2;
    r.Right += 2;
  }
  if (r.Top == r.Bottom) {
    r.Top -= 2;
    r.Bottom += 2;
  }
  return Contains(r, p);
}

// Puts `n` into the field that belongs to the action and drops it for the others, whose Index
// stays -1.
static PlotDblClickResult Open(PlotDblClick action, std::int32_t n = 0) {
  PlotDblClickResult r;
  r.Action = action;
  if (action == PlotDblClick::ModifyAxis) r.AxisNo = n;
  if (action == PlotDblClick::EditText || action == PlotDblClick::ObjectMenu)
    r.Index = n;
  return r;
}

// On a plot in editing mode: a text, else an object under `p`.
static bool EditingHit(MultiplePlotRec& plot, Point32 p,
                       PlotDblClickResult& hit) {
  // Texts come before objects, and among overlapping texts the first in the list wins.
  for (std::size_t i = 0; i < plot.PlotTextList.size(); ++i) {
    if (!Contains(Normalised(plot.PlotTextList[i]->theRect), p)) continue;
    hit = Open(PlotDblClick::EditText, static_cast<std::int32_t>(i));
    return true;
  }
  // Runs backwards, so the later of two overlapping objects is chosen. The decrement inside the
  // test lets the unsigned index stop at 0 without wrapping.
  for (std::size_t i = plot.PlotObjectList.size(); i-- > 0;) {
    if (!HitsObject(*plot.PlotObjectList[i], p)) continue;
    hit = Open(PlotDblClick::ObjectMenu, static_cast<std::int32_t>(i));
    return true;
  }
  return false;
}

// Takes the circle from the width and the top edge alone. With H0 80, HMax 380 and VMax 40 the
// radius is 150 about (230, 190): up to 150 px opens the plot, beyond that but under 210 px the
// scale, and anything farther toggles the tool bar.
static PlotDblClickResult PolarHit(const PlotWorkingCopy& s, Point32 p) {
  const std::int64_t radius = (s.HMax - s.H0) / 2;
  const std::int64_t cx = (s.H0 + s.HMax) / 2;
  const std::int64_t cy = s.VMax + radius;
  const std::int64_t d2 = Square(p.X - cx) + Square(p.Y - cy);
  if (d2 <= Square(radius)) return Open(PlotDblClick::ModifyPlot);
  if (d2 < Square(radius + kPolarScaleBand))
    return Open(PlotDblClick::ModifyAxis, 2);
  return Open(PlotDblClick::ToggleToolBar);
}

}  // namespace kyv

// Tests from the most specific target to the least; the first hit decides, and a click on nothing
// toggles the tool bar.
kyv::PlotDblClickResult kyv::PlotDoubleClick(PlotFormRec& form, Point32 pt) {
  form.IsDblClick = true;
  MakeResizeRect(form);  // the click areas of the rectangle shown now
  MultiplePlotRec* plot = ShownPlot(form);
  if (plot == nullptr) return Open(PlotDblClick::ToggleToolBar);
  const PlotWorkingCopy& s = form.Shown;
  PlotDblClickResult hit;
  // Texts and objects react only while the tool bar shows; otherwise the click goes on to the
  // scales and the plot beneath them.
  if (s.PlotWInfo.ShowToolBar && EditingHit(*plot, pt, hit)) return hit;
  // A plot without lines counts as an ordinary flat one, so its scales and area can still be
  // opened.
  const PlotTypeInd first = plot->PlotInfoList.empty()
                                ? PlotTypeInd::Both
                                : plot->PlotInfoList.front()->PlotType;
  if (first == PlotTypeInd::PolarPlot) return PolarHit(s, pt);
  const bool flat = first != PlotTypeInd::Plot3D;
  // The scales are tested before the plot area, so a click on the shared edge opens the scale.
  // AxisNo is 1 for the lower X, 2 for the left Y, 0 for the upper X and 3 for the right Y scale.
  if (flat && Contains(form.X1AxisRect, pt))
    return Open(PlotDblClick::ModifyAxis, 1);
  if (Contains(form.Y1AxisRect, pt)) return Open(PlotDblClick::ModifyAxis, 2);
  // A second scale's band reacts only if a line uses that scale.
  if (X2ScaleExists(*plot) && Contains(form.X2AxisRect, pt))
    return Open(PlotDblClick::ModifyAxis, 0);
  if (Y2ScaleExists(*plot) && Contains(form.Y2AxisRect, pt))
    return Open(PlotDblClick::ModifyAxis, 3);
  if (flat && Contains({s.H0, s.VMax, s.HMax, s.V0}, pt))
    return Open(PlotDblClick::ModifyPlot);
  return Open(PlotDblClick::ToggleToolBar);
}

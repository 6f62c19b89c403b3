// AlignRects.cpp - alignment on a reference item or a centre, and equal
// spacing, over item rectangles.
#include "plots/edit/AlignRects.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "plots/model/MovePlot.h"

namespace kyv {

namespace {

// Coordinates at or beyond this are never placed by equal spacing.
constexpr std::int32_t kFarEdge = 32766;

// Low and High let the same arithmetic serve both directions: h true reads left and right, h false
// top and bottom.
std::int32_t Low(const SmallRect& r, bool h) { return h ? r.Left : r.Top; }
std::int32_t High(const SmallRect& r, bool h) {
  return h ? r.Right : r.Bottom;
}

void MoveAlong(AlignTarget& it, bool h, std::int32_t d) {
  const std::int32_t dx = h ? d : 0;
  const std::int32_t dy = h ? 0 : d;
  OffsetSmallRect(*it.rect, dx, dy);
  // A polyline's points are shifted by the same amount as its rectangle, or the two would part.
  PlotObjectRec* o = it.object;
  if (o != nullptr && o->ObjectType == PlotObjecttype::PPolyLine)
    OffsetPolyLinePoints(*o, dx, dy);
}

// Sorted once: the order of low edges does not change as items are
// placed, since a placed item is never chosen again.
void SpaceEqually(std::vector<AlignTarget>& items, bool h) {
  const auto n = static_cast<std::int32_t>(items.size());
  // With a single item, the division by n - 1 below would be by zero.
  if (n < 2) return;
  std::int32_t start = kFarEdge;
  std::int32_t end = 0;
  std::int32_t furthest = INT32_MIN;
  for (AlignTarget& it : items) {
    start = std::min(start, Low(*it.rect, h));
    // The span ends at the low edge of the item reaching furthest, since low edges are what gets
    // spaced.
    if (High(*it.rect, h) > furthest) {
      furthest = High(*it.rect, h);
      end = Low(*it.rect, h);
    }
    it.placed = false;
  }
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return Low(*items[a].rect, h) < Low(*items[b].rect, h);
  });
  // Low edges 0, 10 and 100 give a step of 50 and land on 0, 50 and 100. The division drops the
  // remainder: four items over 100 step by 33 and the last lands on 99.
  const std::int32_t step = (end - start) / (n - 1);
  std::int32_t pos = start;
  for (const std::size_t k : order) {
    AlignTarget& it = items[k];
    // The order is ascending, so all later items are at least as far out; they stay where they are
    // with placed false.
    if (Low(*it.rect, h) >= kFarEdge) break;
    MoveAlong(it, h, pos - Low(*it.rect, h));
    it.placed = true;
    pos += step;
  }
}

void AlignPass(std::vector<AlignTarget>& items, std::optional<std::size_t> ref,
               int choice, bool h, std::optional<Point32> centre) {
  if (choice == kAlignSpaceEqually) {
    SpaceEqually(items, h);
    return;
  }
  if (choice == kAlignPlotCentre) {
    if (!centre) return;
    const std::int32_t c = h ? centre->X : centre->Y;
    for (AlignTarget& it : items)
      if (!it.locked)
        MoveAlong(it, h, c - (Low(*it.rect, h) + High(*it.rect, h)) / 2);
    return;
  }
  // This also catches kAlignNoChange, which lies below kAlignLow.
  if (!ref || *ref >= items.size() || choice < kAlignLow ||
      choice > kAlignCentre)
    return;
  const SmallRect r = *items[*ref].rect;
  // The reference needs no special case: measured against itself, its shift is 0.
  for (AlignTarget& it : items) {
    if (it.locked) continue;
    const SmallRect& q = *it.rect;
    std::int32_t d = 0;
    if (choice == kAlignLow) d = Low(r, h) - Low(q, h);
    if (choice == kAlignHigh) d = High(r, h) - High(q, h);
    if (choice == kAlignCentre)
      d = (Low(r, h) + High(r, h)) / 2 - (Low(q, h) + High(q, h)) / 2;
    MoveAlong(it, h, d);
  }
}

}  // namespace

// Each pass moves items in its own direction only. If both space equally, the vertical pass resets
// placed, so the flag then tells of that pass alone.
void AlignRects(std::vector<AlignTarget>& items, std::optional<std::size_t> ref,
                int align_h, int align_v, std::optional<Point32> centre) {
  AlignPass(items, ref, align_h, true, centre);
  AlignPass(items, ref, align_v, false, centre);
}

}  // namespace kyv

// DiagramHitIndexTest.cpp - hit tests through the bucket grid against the
// walk over every object, on random layouts: the same answers and the same
// changes to the objects and the selection, test after test.
#include "diagram/DiagramHitIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "ProgramFixture.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramObjects.h"

namespace kyv {
namespace KYV_TEST_UID {

// What a test leaves behind, compared field by field.
struct Snapshot {
  // The number OnObject returned: a position in the object list, or -1 for no hit.
  std::int32_t found = -1;
  TObjectID id = TObjectID::Line;
  bool sounded = false;
  bool clear_focus = false;
  // An address, valid only within one layout, so the comparison blanks it and checks it
  // separately.
  DiagramObjectRec* picked = nullptr;
  // Selected, SelectedPt and theRect of each slot. The rectangle is included because a hit test
  // can itself bring a polyline's stored bounds up to date.
  std::vector<std::tuple<bool, std::int32_t, SmallRect>> objects;
  bool operator==(const Snapshot&) const = default;
};

// Builds layouts and probe points from seeds. The same seed gives the same layout again, which
// lets the walk and the grid run one after the other on the single shared object list, each
// starting from an equal state.
class DiagramHitIndexTest : public ProgramTest {
 protected:
  // The layouts stay well within 16 bits: the largest coordinate is 600 + 900 = 1500, the smallest
  // -60 - 40 = -100.
  static std::int16_t S(std::int32_t v) { return static_cast<std::int16_t>(v); }

  // A layout of every tested kind, a few untested ones, empty slots, two
  // windows, groups, turned shapes, huge objects and polylines whose stored
  // rectangle is stale.
  static void MakeLayout(unsigned seed, int n) {
    // Replaces the shared list, so pointers to objects of an earlier layout are dead after this
    // call.
    auto& objects = DiagramFormState().ObjectList.Objects;
    objects.clear();
    std::mt19937 rng(seed);
    // Both bounds are inclusive: pick(0, 40) == 0 is true once in 41 draws on average.
    const auto pick = [&rng](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    constexpr PlotObjecttype kKinds[] = {
        PlotObjecttype::PLine,   PlotObjecttype::PBox,
        PlotObjecttype::PCircle, PlotObjecttype::PMeta,
        PlotObjecttype::PRTF,    PlotObjecttype::PPolyLine,
        PlotObjecttype::PGroup,  PlotObjecttype::PCheckBox};
    for (int i = 0; i < n; ++i) {
      if (pick(0, 40) == 0) {
        objects.push_back(nullptr);
        continue;
      }
      auto o = std::make_unique<DiagramObjectRec>();
      o->ObjectType = kKinds[pick(0, 7)];
      o->WindowNo = pick(0, 5) == 0 ? 1 : 0;
      const int x = pick(-60, 600);
      const int y = pick(-60, 500);
      const bool huge = pick(0, 30) == 0;
      // A negative size gives a rectangle whose right or bottom lies before its left or top, so
      // reversed shapes are covered too.
      const int w = huge ? pick(300, 900) : pick(-40, 60);
      const int h = huge ? pick(300, 900) : pick(-40, 60);
      // Near-vertical lines as often as any.
      const int dx = o->ObjectType == PlotObjecttype::PLine && pick(0, 3) == 0
                         ? pick(-3, 3)
                         : w;
      o->theRect = {S(x), S(y), S(x + dx), S(y + h)};
      o->Curvature = pick(0, 2) == 0 ? 0 : pick(1, 40);
      o->Selected = pick(0, 4) == 0;
      // Angles run past a full turn in both directions.
      if (pick(0, 3) == 0) o->Angle = pick(-400, 400);
      if (o->ObjectType == PlotObjecttype::PPolyLine) {
        // Polylines with no point or a single one occur as well. Pts gets exactly NPts entries,
        // drawn around (x, y) without regard to theRect.
        o->NPts = pick(0, 6);
        for (int k = 0; k < o->NPts; ++k)
          o->Pts.push_back({x + pick(-50, 80), y + pick(-50, 80)});
        o->SingleArrow = pick(0, 1) == 1;
        o->SelectedPt = pick(-1, 3);
      }
      // Has to follow the settings of theRect and Angle, from which the turned outline is worked
      // out.
      ComputeRotatedRect(*o);
      objects.push_back(std::move(o));
    }
    // Some members put into the groups that precede them.
    DiagramObjectRec* group = nullptr;
    // An object can only join the last group before it in the list, and about one in five does.
    // Only the member's pointer is set; the group's own GroupList stays unfilled.
    for (auto& o : objects) {
      if (!o) continue;
      if (o->ObjectType == PlotObjecttype::PGroup)
        group = o.get();
      else if (group && pick(0, 4) == 0)
        o->InGroup = group;
    }
  }

  // Empty slots get neutral values instead of being skipped, so entry k always belongs to slot k.
  static Snapshot Take(const DiagramSelection& sel, std::int32_t found) {
    Snapshot s;
    s.found = found;
    s.id = sel.ObjectID;
    s.sounded = sel.Sounded;
    s.clear_focus = sel.ClearFocus;
    s.picked = sel.SelectedObjectPtr;
    for (const auto& o : DiagramFormState().ObjectList.Objects)
      s.objects.emplace_back(o ? o->Selected : false, o ? o->SelectedPt : 0,
                             o ? o->theRect : SmallRect{});
    return s;
  }

  struct Probe {
    Point32 p;
    bool do_clear;
    HitKeys keys;
    bool run_mode;
  };

  // Half the probes anywhere, half within a few pixels of an object's
  // corner, end or vertex, where the reaches end.
  static std::vector<Probe> Probes(unsigned seed, int n) {
    // Gives the probes a random sequence of their own: seed 1 starts the layout from 1 and the
    // probes from 7920.
    std::mt19937 rng(seed * 7919u + 1u);
    const auto pick = [&rng](int lo, int hi) {
      return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    std::vector<Point32> marks;
    for (const auto& o : DiagramFormState().ObjectList.Objects) {
      if (!o) continue;
      const Rect32 r = SmallRectToRect(o->theRect);
      marks.insert(marks.end(), {{r.Left, r.Top}, {r.Right, r.Bottom},
                                 {r.Left, r.Bottom}, {r.Right, r.Top}});
      for (const auto& q : o->Pts) marks.push_back({q.X, q.Y});
      for (int i = 0; i < 4; ++i)
        marks.push_back({o->RotatedRect[i].X, o->RotatedRect[i].Y});
    }
    std::vector<Probe> out;
    for (int i = 0; i < n; ++i) {
      Point32 p{pick(-100, 1000), pick(-100, 1000)};
      // Without marks, as in the layout of no objects, the probe stays random; pick(0, -1) would
      // be an invalid range.
      if (!marks.empty() && pick(0, 1) == 1) {
        const Point32 m = marks[static_cast<std::size_t>(
            pick(0, static_cast<int>(marks.size()) - 1))];
        p = {m.X + pick(-8, 8), m.Y + pick(-8, 8)};
      }
      // Braced values are evaluated left to right, so the draws fall in a fixed order. Shift is
      // down in about a third of the probes, and about one in six is in run mode.
      out.push_back({p, pick(0, 1) == 1, {pick(0, 2) == 0, false},
                     pick(0, 5) == 0});
    }
    return out;
  }
};

TEST_F(DiagramHitIndexTest, GridGivesTheWalksAnswersOnRandomLayouts) {
  struct Case {
    unsigned seed;
    int objects;
    std::int32_t window_no;
  };
  const Case cases[] = {{1, 0, 0},   {2, 1, 0},   {3, 40, 0},  {4, 300, 0},
                        {5, 300, 1}, {6, 1500, 0}, {7, 800, 0}, {8, 60, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    MakeLayout(c.seed, c.objects);
    // Drawn once and used for both runs. Each probe acts on what the earlier ones left selected,
    // so their order matters.
    const std::vector<Probe> probes = Probes(c.seed, 400);
    DiagramSelection walk_sel;
    walk_sel.window_no = c.window_no;
    std::vector<Snapshot> walked;
    for (const Probe& q : probes)
      walked.push_back(Take(walk_sel, OnObject(walk_sel, q.p, q.do_clear,
                                               q.keys, q.run_mode)));
    // Builds the layout afresh, undoing what the walk changed. This frees the walk's objects, so
    // the pointers kept in walked may only be tested for null from here on.
    MakeLayout(c.seed, c.objects);
    DiagramSelection grid_sel;
    grid_sel.window_no = c.window_no;
    // One index serves all probes of a case with no Invalidate between them, so it must cope with
    // the changes that the hit tests themselves make.
    ObjectHitIndex index;
    int hits = 0;
    for (std::size_t i = 0; i < probes.size(); ++i) {
      const Probe& q = probes[i];
      const Snapshot s = Take(grid_sel, OnObject(grid_sel, q.p, q.do_clear,
                                                 q.keys, q.run_mode, index));
      // The pointers differ between the two layouts: compare positions.
      const auto& objects = DiagramFormState().ObjectList.Objects;
      std::int32_t picked = -1;
      for (std::size_t k = 0; k < objects.size(); ++k)
        if (s.picked && objects[k].get() == s.picked) picked = static_cast<std::int32_t>(k);
      Snapshot a = walked[i];
      Snapshot b = s;
      a.picked = b.picked = nullptr;
      // Slot by slot first, so that a failure names the object; the whole snapshots compared
      // afterwards cover the list lengths and the other fields.
      for (std::size_t k = 0; k < a.objects.size() && k < b.objects.size(); ++k)
        ASSERT_EQ(a.objects[k], b.objects[k])
            << "object " << k << " probe " << i;
      ASSERT_EQ(a, b) << "probe " << i << " at " << q.p.X << "," << q.p.Y;
      // A position of 0 or more also proves that the grid's pick is an object of the current list.
      ASSERT_EQ(picked >= 0, walked[i].picked != nullptr) << "probe " << i;
      if (s.found >= 0) ++hits;
    }
    // Guards against two runs that agree merely because nearly every probe misses. Smaller layouts
    // may be hit too rarely to ask this of them.
    if (c.objects >= 300) {
      EXPECT_GT(hits, 10) << "the layout is hit often";
    }
  }
}

TEST_F(DiagramHitIndexTest, MovedObjectIsFoundAfterInvalidate) {
  // A count of 0 just empties the shared list.
  MakeLayout(0, 0);
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = PlotObjecttype::PBox;
  o->theRect = {10, 10, 50, 50};
  DiagramObjectRec& box = *o;
  DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  DiagramSelection sel;
  ObjectHitIndex index;
  EXPECT_EQ(OnObject(sel, {30, 30}, false, {}, false, index), 0);
  box.theRect = {410, 410, 450, 450};
  // The move leaves the list as long as it was, so the index has to be told that its stored places
  // are out of date.
  index.Invalidate();
  EXPECT_EQ(OnObject(sel, {30, 30}, false, {}, false, index), -1);
  EXPECT_EQ(OnObject(sel, {430, 430}, false, {}, false, index), 0);
  // A longer list rebuilds by itself.
  auto line = std::make_unique<DiagramObjectRec>();
  line->ObjectType = PlotObjecttype::PLine;
  line->theRect = {0, 300, 100, 300};
  DiagramFormState().ObjectList.Objects.push_back(std::move(line));
  EXPECT_EQ(OnObject(sel, {50, 300}, false, {}, false, index), 1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

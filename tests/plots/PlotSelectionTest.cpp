// PlotSelectionTest.cpp - the hit tests of texts and objects with the
// selection they leave, the outlines of dragged items, the selection
// operations, and cutting, copying and pasting items between plots.
#include "plots/edit/PlotSelection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CoreFixture.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "plots/edit/PlotUndo.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds small plots by hand and checks what hit tests, outlines, selection calls and clipboard
// calls leave in the global form state. The free functions make object records; the fixture puts
// records and texts into one of two plots and reads their Selected flags back in list order. List
// position matters throughout: the later item lies in front, and a hit is reported as an index
// into the list, or -1 for none. Plot tabs count from 0, while the window numbers stored in
// records count from 1.
PlotObjectRec Object(PlotObjecttype type, SmallRect r) {
  PlotObjectRec o;
  o.ObjectType = type;
  o.theRect = r;
  return o;
}
// The corners of the rectangle are the two ends of the line: left/top is the first end,
// right/bottom the second, which a hit reports as Corner2.
PlotObjectRec Line(std::int16_t l, std::int16_t t, std::int16_t r,
                   std::int16_t b) {
  return Object(PlotObjecttype::PLine, {l, t, r, b});
}
// A curvature of 0 gives square corners; any edge order may be passed, since the hit test sorts
// the edges itself.
PlotObjectRec Box(std::int16_t l, std::int16_t t, std::int16_t r,
                  std::int16_t b, std::int32_t curvature = 0) {
  PlotObjectRec o = Object(PlotObjecttype::PBox, {l, t, r, b});
  o.Curvature = curvature;
  return o;
}
// Makes a polyline whose point array is padded to kPolyLinePoints with (0, 0). Only the first NPts
// entries are vertices, so NPts has to be taken before the points are moved out. SingleArrow
// decides how the shape is hit: when set, only the segments and vertices count, otherwise the
// inside counts as well.
PlotObjectRec Poly(std::vector<PlotPoint> pts, bool open) {
  PlotObjectRec o = Object(PlotObjecttype::PPolyLine, {});
  o.NPts = static_cast<std::int32_t>(pts.size());
  o.Pts = std::move(pts);
  o.Pts.resize(kPolyLinePoints);
  o.SingleArrow = open;
  return o;
}
// Takes and returns the record by value, so it can wrap a freshly made object inside a case table.
PlotObjectRec Selected(PlotObjectRec o) {
  o.Selected = true;
  return o;
}

// Works on the global form state with two plots, the first of them shown. The static helpers reach
// that state through Form(), so a lambda without captures can use it as well.
class PlotSelectionTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The sound constant counts from 1 and the array from 0, hence the - 1. The hit cases count
    // the beeps this setting causes.
    G().FormatInfo.Sounds[kSoundError - 1] = 1;  // a beep
    AddPlot();
    AddPlot();
    Show(0);
  }

  static PlotFormRec& Form() { return PlotFormState(); }
  static MultiplePlotRec& AddPlot() { return *AppendNewPlot(PlotFormState()); }
  // at() throws for a tab that does not exist, so a wrong index fails the test at once.
  static MultiplePlotRec& Plot(int tab) {
    return *Form().PlotList.at(static_cast<std::size_t>(tab));
  }
  // Switches plots in the order the form needs: the shown state is stored under CurrentPlot while
  // that still names the old plot, and only then does the tab change.
  static void Show(int tab) {
    StoreShownPlot(PlotFormState(), Form().CurrentPlot);
    Form().TabIndex = tab;
    PlotTabControlChange(PlotFormState());
  }
  // Appends, so the new text lies in front and has the highest index. The reference stays good
  // while the list grows, because the list holds pointers to the records.
  static PlotTextRec& AddText(int tab, SmallRect r, bool selected = false) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = "text";
    t->theRect = r;
    t->Selected = selected;
    Plot(tab).PlotTextList.push_back(std::move(t));
    return *Plot(tab).PlotTextList.back();
  }
  // Replaces the objects of plot 0 with copies. Hit tests write flags and rectangles into the
  // records, and the copies keep the case tables unchanged.
  static void SetObjects(const std::vector<PlotObjectRec>& objects) {
    Plot(0).PlotObjectList.clear();
    for (const PlotObjectRec& o : objects)
      Plot(0).PlotObjectList.push_back(std::make_unique<PlotObjectRec>(o));
  }
  static std::vector<bool> ObjectFlags() {
    std::vector<bool> flags;
    for (const auto& o : Plot(0).PlotObjectList) flags.push_back(o->Selected);
    return flags;
  }
  static std::vector<bool> TextFlags(int tab = 0) {
    std::vector<bool> flags;
    for (const auto& t : Plot(tab).PlotTextList) flags.push_back(t->Selected);
    return flags;
  }
};

// -------------------------------------------------------------- hit tests

TEST_F(PlotSelectionTest, ObjectHitsFollowTheGeometryOfEachKind) {
  // One click on a fresh object list, with everything the click should leave behind. The point and
  // the shift state are the input; the fields from index on are expectations.
  struct HitCase {
    const char* name;
    std::vector<PlotObjectRec> objects;
    Point32 at;
    bool shift;
    std::int32_t index;  // expected result
    PlotObjectID id;
    // Compared only when the first object is a polyline and is the one hit; in the other cases the
    // value is a filler, also the -1 of the triangle. Vertices count from 1, and 0 means the hit
    // was not on a vertex: (60, 11) is next to the second point of the square and gives 2.
    std::int32_t selected_pt;  // of the object hit, when a polyline
    // Only the near-vertical line that is missed at (105, 100) expects a beep. The same click
    // beside an exactly vertical line is silent, as it lies outside that line's box.
    int beeps;
    std::vector<bool> selected;  // flags afterwards
  };
  const std::vector<PlotPoint> square = {
      {10, 10}, {60, 10}, {60, 60}, {10, 60}};
  // The long side runs along x + y = 120, so (100, 100) with a sum of 200 is inside the bounds but
  // outside the shape.
  const std::vector<PlotPoint> triangle = {{10, 10}, {110, 10}, {10, 110}};
  // The first segment passes (60, 35). A click at y = 38 is 3 px below it and hits, one at y = 42
  // is 7 px below and misses.
  const std::vector<PlotPoint> vee = {{10, 10}, {110, 60}, {210, 10}};
  // Many cases come in pairs on either side of a limit. A horizontal line at y = 50 is hit from 47
  // up to 52, but not at 53, because the lower edge is excluded. The handle in the middle of a
  // box's top edge at x = 150 likewise ends before 153. For a box with curvature 40, the corner
  // ellipse has radius 20 around (20, 20); (5, 5) is about 21.2 away and so outside. In the circle
  // case (8, 8) is about 59.4 from the centre, with a radius of 50.
  const HitCase cases[] = {
      {"5 px off a near-vertical line's left end: no hit, the error sound",
       {Line(100, 50, 103, 150)},
       {105, 100},
       false,
       -1,
       PlotObjectID::None,
       0,
       1,
       {false}},
      {"2 px off a near-vertical line: hit",
       {Line(100, 50, 103, 150)},
       {102, 100},
       false,
       0,
       PlotObjectID::Line,
       0,
       0,
       {true}},
      {"5 px beside a vertical line is outside its box: no sound",
       {Line(100, 50, 100, 150)},
       {105, 100},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
      {"diagonal 6 px above",
       {Line(0, 0, 100, 100)},
       {50, 44},
       false,
       0,
       PlotObjectID::Line,
       0,
       0,
       {true}},
      {"diagonal 7 px above",
       {Line(0, 0, 100, 100)},
       {50, 43},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
      {"horizontal line, 3 px above",
       {Line(0, 50, 100, 50)},
       {50, 47},
       false,
       0,
       PlotObjectID::Line,
       0,
       0,
       {true}},
      {"horizontal line, 2 px below",
       {Line(0, 50, 100, 50)},
       {50, 52},
       false,
       0,
       PlotObjectID::Line,
       0,
       0,
       {true}},
      {"horizontal line, 4 px above",
       {Line(0, 50, 100, 50)},
       {50, 46},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
      {"horizontal line, 3 px below: bottom edge excluded",
       {Line(0, 50, 100, 50)},
       {50, 53},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
      {"line end grabbed",
       {Line(20, 30, 200, 90)},
       {201, 91},
       false,
       0,
       PlotObjectID::Corner2,
       0,
       0,
       {true}},
      {"top-middle handle clears the other selection",
       {Selected(Line(300, 300, 400, 300)), Box(100, 100, 200, 160)},
       {150, 101},
       false,
       1,
       PlotObjectID::Box2,
       0,
       0,
       {false, true}},
      {"handle square excludes its right edge",
       {Box(100, 100, 200, 160)},
       {153, 97},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
      {"rich text in front is passed over",
       {Box(0, 0, 100, 100), Object(PlotObjecttype::PRTF, {0, 0, 100, 100})},
       {50, 50},
       false,
       0,
       PlotObjectID::Box,
       0,
       0,
       {true, false}},
      {"the frontmost of two boxes",
       {Box(0, 0, 100, 100), Box(50, 50, 150, 150)},
       {75, 75},
       false,
       1,
       PlotObjectID::Box,
       0,
       0,
       {false, true}},
      {"body of a selected box keeps the other selection",
       {Selected(Line(300, 300, 400, 300)), Selected(Box(0, 0, 100, 100))},
       {50, 50},
       false,
       1,
       PlotObjectID::Box,
       0,
       0,
       {true, true}},
      {"body of an unselected box clears the other selection",
       {Selected(Line(300, 300, 400, 300)), Box(0, 0, 100, 100)},
       {50, 50},
       false,
       1,
       PlotObjectID::Box,
       0,
       0,
       {false, true}},
      {"shift unselects a selected box and keeps the rest",
       {Selected(Line(300, 300, 400, 300)), Selected(Box(0, 0, 100, 100))},
       {50, 50},
       true,
       1,
       PlotObjectID::Box,
       0,
       0,
       {true, false}},
      {"shift adds an unselected box",
       {Selected(Line(300, 300, 400, 300)), Box(0, 0, 100, 100)},
       {50, 50},
       true,
       1,
       PlotObjectID::Box,
       0,
       0,
       {true, true}},
      {"rounded corner outside the corner ellipse",
       {Box(0, 0, 100, 100, 40)},
       {5, 5},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
      {"square corner",
       {Box(0, 0, 100, 100)},
       {5, 5},
       false,
       0,
       PlotObjectID::Box,
       0,
       0,
       {true}},
      {"ellipse corner is outside",
       {Object(PlotObjecttype::PCircle, {0, 0, 100, 100})},
       {8, 8},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
      {"ellipse centre",
       {Object(PlotObjecttype::PCircle, {0, 0, 100, 100})},
       {50, 50},
       false,
       0,
       PlotObjectID::Circle,
       0,
       0,
       {true}},
      {"picture body",
       {Object(PlotObjecttype::PMeta, {0, 0, 100, 100})},
       {8, 8},
       false,
       0,
       PlotObjectID::Meta,
       0,
       0,
       {true}},
      {"polyline vertex",
       {Poly(square, false)},
       {60, 11},
       false,
       0,
       PlotObjectID::PolyLinePt,
       2,
       0,
       {true}},
      {"inside a polygon",
       {Poly(square, false)},
       {30, 40},
       false,
       0,
       PlotObjectID::PolyLinePt,
       0,
       0,
       {true}},
      {"in a triangle's bounds but outside it",
       {Poly(triangle, false)},
       {100, 100},
       false,
       -1,
       PlotObjectID::None,
       -1,
       0,
       {false}},
      {"on an open polyline's first segment",
       {Poly(vee, true)},
       {60, 38},
       false,
       0,
       PlotObjectID::PolyLinePt,
       0,
       0,
       {true}},
      {"7 px below an open polyline's segment",
       {Poly(vee, true)},
       {60, 42},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
      {"a line across the whole 16-bit range",
       {Line(-32768, -32768, 32767, 32767)},
       {30000, 30000},
       false,
       0,
       PlotObjectID::Line,
       0,
       0,
       {true}},
      {"inside the bounds of an open polyline is no hit",
       {Poly(square, true)},
       {30, 40},
       false,
       -1,
       PlotObjectID::None,
       0,
       0,
       {false}},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetObjects(c.objects);
    // Reset so that an identifier left by the previous case cannot pass for the result of this
    // one.
    Form().ObjectID = PlotObjectID::None;
    // The counter runs on through all cases, so only the difference belongs to this click.
    const int beeps = services().beeps;
    clock().AdvanceMs(5000);  // past the beep throttle
    EXPECT_EQ(OnObject(Form(), c.at, c.shift), c.index);
    EXPECT_EQ(Form().SelectedObjectNo, c.index);
    EXPECT_EQ(Form().ObjectID, c.id);
    // The pointer must lead to the record in the plot's own list, not to a copy, and must be null
    // after a miss.
    EXPECT_EQ(
        SelectedObjectPtr(Form()),
        c.index < 0
            ? nullptr
            : Plot(0).PlotObjectList[static_cast<std::size_t>(c.index)].get());
    EXPECT_EQ(services().beeps - beeps, c.beeps);
    EXPECT_EQ(ObjectFlags(), c.selected);
    // Read after the click, since the hit test stores the vertex in the record itself.
    const PlotObjectRec& first = *Plot(0).PlotObjectList[0];
    if (first.ObjectType == PlotObjecttype::PPolyLine && c.index == 0) {
      EXPECT_EQ(first.SelectedPt, c.selected_pt);
    }
  }
}

TEST_F(PlotSelectionTest, BoxesAreStoredNormalisedByAnyTestThatReachesThem) {
  // Both rectangles have their edges swapped: the box runs from 200 back to 100, the ellipse from
  // 90 back to 10.
  SetObjects({Box(200, 160, 100, 100),
              Object(PlotObjecttype::PCircle, {90, 80, 10, 20})});
  // A click far from both objects still sorts their edges, so the stored rectangles change even on
  // a miss.
  EXPECT_EQ(OnObject(Form(), {500, 500}, false), -1);
  EXPECT_EQ(Plot(0).PlotObjectList[0]->theRect,
            (SmallRect{100, 100, 200, 160}));
  EXPECT_EQ(Plot(0).PlotObjectList[1]->theRect, (SmallRect{10, 20, 90, 80}));
  // The normalised corner is the first handle.
  EXPECT_EQ(OnObject(Form(), {100, 100}, false), 0);
  EXPECT_EQ(Form().ObjectID, PlotObjectID::Box1);
}

TEST_F(PlotSelectionTest, PolylineRectangleFollowsItsPoints) {
  PlotObjectRec moved = Poly({{10, 10}, {60, 10}, {60, 60}}, true);
  // Does not cover the points, so the click at (35, 12) can only hit if the bounds are worked out
  // from the points first.
  moved.theRect = {0, 0, 5, 5};  // stale
  moved.SelectedPt = 2;
  PlotObjectRec empty = Poly({}, true);
  SetObjects({empty, moved});
  // The click is 2 px below the segment from (10, 10) to (60, 10) and not near a vertex, so
  // SelectedPt goes from 2 to 0.
  EXPECT_EQ(OnObject(Form(), {35, 12}, false), 1);
  EXPECT_EQ(Plot(0).PlotObjectList[1]->theRect, (SmallRect{10, 10, 60, 60}));
  EXPECT_EQ(Plot(0).PlotObjectList[1]->SelectedPt, 0);
  // The empty polyline lies behind the other one. With no points to narrow them, its bounds keep
  // the inverted start values, left greater than right, which contain no point.
  EXPECT_EQ(OnObject(Form(), {500, 500}, false), -1);
  EXPECT_EQ(Plot(0).PlotObjectList[0]->theRect,
            (SmallRect{32766, 32766, -32766, -32766}));
}

TEST_F(PlotSelectionTest, TextHitsSelectTheLastTextUnderThePointer) {
  AddText(0, {10, 10, 110, 30});
  AddText(0, {50, 20, 150, 40});
  AddText(0, {300, 300, 400, 320}, /*selected=*/true);
  // Matches the text that is selected at the start; the plain click that follows must unselect it.
  Form().Shown.SelectedTextNo = 2;
  // (60, 25) lies in texts 0 and 1, which overlap there; the later one wins and is the only one
  // left selected.
  EXPECT_EQ(InTextRect(Form(), {60, 25}, false), 1);
  EXPECT_EQ(TextFlags(), (std::vector<bool>{false, true, false}));
  // Shift flips every text under the point.
  EXPECT_EQ(InTextRect(Form(), {60, 25}, true), 1);
  EXPECT_EQ(TextFlags(), (std::vector<bool>{true, false, false}));
  // A text drawn upwards (Top below Bottom) reaches SizeNo further down.
  PlotTextRec& up = AddText(0, {200, 120, 260, 100});
  // With a size of 12, y = 125 hits although it is below both stored edges, 100 and 120, while y =
  // 105 between them misses.
  up.SizeNo = 12;
  EXPECT_EQ(InTextRect(Form(), {230, 125}, false), 3);
  EXPECT_EQ(InTextRect(Form(), {230, 105}, false), -1);
  EXPECT_EQ(InTextRect(Form(), {110, 15}, false), -1);  // the right edge
}

TEST_F(PlotSelectionTest, NoPlotMeansNoHit) {
  // Leaves the form without a plot, so each call has to answer before it reaches for a list.
  DisposeAllPlots(PlotFormState());
  EXPECT_EQ(InTextRect(Form(), {1, 1}, false), -1);
  EXPECT_EQ(OnObject(Form(), {1, 1}, false), -1);
  EXPECT_EQ(SelectedObjectPtr(Form()), nullptr);
}

// ---------------------------------------------------------------- frames

TEST_F(PlotSelectionTest, OutlinesOfTextsObjectsAndThePlot) {
  // An outline ends either in an item with a box or in one with corner points. Points 0 and 2 are
  // opposite corners, so both forms can be compared as one rectangle.
  const auto last_box = [](const std::vector<DisplayItem>& items) {
    return items.back().Points.empty()
               ? items.back().Box
               : Rect32{items.back().Points[0].X, items.back().Points[0].Y,
                        items.back().Points[2].X, items.back().Points[2].Y};
  };
  // Upwards and thin: swapped, moved down by 6, widened.
  std::vector<DisplayItem> text = FrameText({10, 40, 12, 38});
  EXPECT_EQ(text[0].Colour, (RGBColour{255, 0, 0}));
  EXPECT_EQ(text[0].PenStyle, DisplayPenStyle::Dot);
  // Traced: top 40 and bottom 38 swap to 38 and 40, move down to 44 and 46, and grow by 3 px on
  // each side to 41 and 49. The sides go from 10 and 12 to 7 and 15.
  EXPECT_EQ(last_box(text), (Rect32{7, 41, 15, 49}));

  PlotObjectRec box = Box(10, 20, 110, 70, 8);
  box.LineColor = 0x00FF00;
  Form().ObjectID = PlotObjectID::Box3;
  std::vector<DisplayItem> outline = FrameObject(Form(), box);
  EXPECT_EQ(outline[0].Colour, (RGBColour{0, 255, 0}));
  EXPECT_EQ(outline.back().Kind, DisplayItemKind::RoundRect);
  // The curvature of 8 is used for both the width and the height of the corner.
  EXPECT_EQ(outline.back().Corner, (Point32{8, 8}));
  // With several items selected the kind decides.
  AddText(0, {0, 0, 5, 5}, /*selected=*/true);
  PlotObjectRec circle = Object(PlotObjecttype::PCircle, {0, 0, 9, 9});
  outline = FrameObject(Form(), circle);
  // FrameObject also writes to the form: the Box3 set above has become Circle, taken from the type
  // of the record.
  EXPECT_EQ(Form().ObjectID, PlotObjectID::Circle);
  EXPECT_EQ(outline.back().Kind, DisplayItemKind::Ellipse);

  Form().Shown.H0 = 40;
  Form().Shown.HMax = 240;
  Form().Shown.VMax = 30;
  Form().Shown.V0 = 200;
  EXPECT_EQ(last_box(Frameit(Form())), (Rect32{40, 30, 240, 200}));
  Form().isPolarPlot = true;
  const std::vector<DisplayItem> polar = Frameit(Form());
  EXPECT_EQ(polar.back().Kind, DisplayItemKind::Ellipse);
  // The polar outline is a full circle as wide as the plot: 240 - 40 = 200, so the bottom is 30 +
  // 200 = 230 and not V0 = 200.
  EXPECT_EQ(polar.back().Box, (Rect32{40, 30, 240, 230}));
}

// ------------------------------------------------------------- selection

TEST_F(PlotSelectionTest, ReferenceTextStaysWhileSelectedElseTheLastSelected) {
  // Texts 0, 1 and 2 are selected, text 3 is not.
  for (int i = 0; i < 4; ++i) AddText(0, {0, 0, 10, 10}, i != 3);
  std::int32_t& first = Form().Shown.FirstSelectedText;
  first = 1;
  SetFirstSelectedText(Form());
  EXPECT_EQ(first, 1);
  Plot(0).PlotTextList[1]->Selected = false;
  SetFirstSelectedText(Form());
  // Texts 0 and 2 are still selected, and the later one takes over as the reference.
  EXPECT_EQ(first, 2);
  Plot(0).PlotTextList[2]->Selected = false;
  SetFirstSelectedText(Form());  // one selected text has no reference
  EXPECT_EQ(first, -1);
}

TEST_F(PlotSelectionTest, SelectAllTextMakesTheLastTextTheReference) {
  for (int i = 0; i < 3; ++i) AddText(0, {0, 0, 10, 10});
  // An unselected box, to show that selecting all texts leaves the objects alone.
  SetObjects({Box(0, 0, 5, 5)});
  SelectAllText(Form());
  EXPECT_EQ(TextFlags(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(ObjectFlags(), (std::vector<bool>{false}));
  EXPECT_EQ(Form().Shown.FirstSelectedText, 2);
  EXPECT_EQ(Form().PointerHit, 1);
  EXPECT_EQ(NTextItemsSelected(Form()), 3);
}

TEST_F(PlotSelectionTest, UnselectAllClearsFlagsDragStatesAndTheTextUnderEdit) {
  AddText(0, {0, 0, 10, 10}, true);
  SetObjects({Selected(Box(0, 0, 5, 5))});
  PlotFormRec& f = Form();
  // Every field starts away from its cleared value, so one that is not reset shows up. The index
  // fields clear to -1, because 0 is a valid item.
  f.Shown.FirstSelected = 0;
  f.Shown.FirstSelectedText = 0;
  f.Shown.SelectedTextNo = 0;
  f.PointerHit = 1;
  f.Moveit = f.Resizeit = f.MoveText = f.MoveObject = true;
  f.AlignButtonEnabled = true;
  UnselectAll(f);
  EXPECT_EQ(NTextItemsSelected(f) + NObjectItemsSelected(f), 0);
  EXPECT_EQ(f.Shown.FirstSelected, -1);
  EXPECT_EQ(f.Shown.FirstSelectedText, -1);
  EXPECT_EQ(f.Shown.SelectedTextNo, -1);
  EXPECT_EQ(f.PointerHit, 0);
  EXPECT_FALSE(f.Moveit || f.Resizeit || f.MoveText || f.MoveObject);
  EXPECT_FALSE(f.AlignButtonEnabled);
}

// ---------------------------------------------------------- cut and paste

TEST_F(PlotSelectionTest,
       CopiesPasteOffsetIntoTheirOwnPlotAndInPlaceElsewhere) {
  AddText(0, {10, 20, 110, 40}, true);
  AddText(0, {0, 0, 5, 5});
  // Returns the texts by value: they are moved out of the temporary clip items before those are
  // destroyed.
  const auto texts = [] { return std::move(CopySelectedItems(Form()).Texts); };
  // Set so that the paste can be seen to mark the document as changed.
  DocumentState().DocumentSaved = true;
  std::vector<std::unique_ptr<PlotTextRec>> copied = texts();
  // Plot 0 is window 1. The paste compares the shown window with this number to decide whether to
  // offset the copy.
  EXPECT_EQ(Form().LastCopyTextObjectWindow, 1);
  PasteText(Form(), std::move(copied));
  ASSERT_EQ(Plot(0).PlotTextList.size(), 3u);
  // Pasted into the plot it came from, the copy moves by 10 px right and down, so it does not hide
  // the original.
  EXPECT_EQ(Plot(0).PlotTextList[2]->theRect, (SmallRect{20, 30, 120, 50}));
  EXPECT_EQ(TextFlags(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(DocumentState().DocumentSaved);

  // The paste has cleared all flags, so the text must be selected again before it can be copied.
  Plot(0).PlotTextList[0]->Selected = true;
  copied = texts();
  // The switch comes after the copy: the source is then window 1 and the target window 2, and the
  // text keeps its place.
  Show(1);
  PasteText(Form(), std::move(copied));
  ASSERT_EQ(Plot(1).PlotTextList.size(), 1u);
  EXPECT_EQ(Plot(1).PlotTextList[0]->theRect, (SmallRect{10, 20, 110, 40}));
}

TEST_F(PlotSelectionTest, CutItemsPasteBackWithoutOffset) {
  AddText(0, {10, 20, 110, 40}, true);
  AddText(0, {0, 0, 5, 5});
  SetObjects({Box(0, 0, 5, 5), Selected(Box(30, 40, 50, 60))});
  // The cut takes the selected items out of the lists and hands them to the caller; one text and
  // one object stay behind.
  PlotClipItems cut = CuttoClip(Form());
  ASSERT_EQ(cut.Texts.size(), 1u);
  ASSERT_EQ(cut.Objects.size(), 1u);
  EXPECT_EQ(Plot(0).PlotTextList.size(), 1u);
  EXPECT_EQ(Plot(0).PlotObjectList.size(), 1u);
  // -1 matches no window, so the paste below goes back to the same place even though the plot is
  // the same.
  EXPECT_EQ(Form().LastCopyTextObjectWindow, -1);
  EXPECT_EQ(Form().Shown.UndoType, 0);  // the Edit menu's Cut keeps no copy
  PasteText(Form(), std::move(cut.Texts));
  PasteObject(Form(), std::move(cut.Objects));
  // Index 1, as pasted items are appended behind the one that stayed.
  EXPECT_EQ(Plot(0).PlotTextList[1]->theRect, (SmallRect{10, 20, 110, 40}));
  EXPECT_EQ(Plot(0).PlotObjectList[1]->theRect, (SmallRect{30, 40, 50, 60}));
  EXPECT_EQ(Plot(0).PlotObjectList[1]->WindowNo, 1);
}

TEST_F(PlotSelectionTest, PastedPolylineMovesFivePixelsWithItsBounds) {
  PlotObjectRec poly = Poly({{10, 10}, {60, 30}, {40, 70}}, true);
  // Filled in by hand, since no hit test has run to work out the bounds.
  poly.theRect = {10, 10, 60, 70};
  poly.IsZoomPlotObj = true;
  std::vector<std::unique_ptr<PlotObjectRec>> objects;
  objects.push_back(std::make_unique<PlotObjectRec>(poly));
  Show(1);
  PasteObject(Form(), std::move(objects));
  const PlotObjectRec& pasted = *Plot(1).PlotObjectList.at(0);
  EXPECT_EQ(pasted.Pts[0], (PlotPoint{15, 15}));
  EXPECT_EQ(pasted.Pts[2], (PlotPoint{45, 75}));
  // With NPts = 3 only the first three points move; shifting the whole array would turn this
  // padding into (5, 5).
  EXPECT_EQ(pasted.Pts[3], (PlotPoint{0, 0}));  // beyond NPts untouched
  EXPECT_EQ(pasted.theRect, (SmallRect{15, 15, 65, 75}));
  EXPECT_EQ(pasted.WindowNo, 2);
  // The zoom flag set on the source must not survive the paste.
  EXPECT_FALSE(pasted.IsZoomPlotObj);
}

TEST_F(PlotSelectionTest, PastedPictureFitsTheWindowUnlessKeptAtItsSize) {
  // These few bytes are no complete picture; the size is passed separately and the bytes are only
  // compared for being kept unchanged.
  const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G'};
  struct PictureCase {
    const char* name;
    std::int32_t width, height;  // of the picture
    bool keep_size;
    SmallRect expected;
  };
  // Each picture is placed at (20, 20) and divided by the larger of its two ratios to the window,
  // so both sides fit. For 500 x 900 these are 1.25 and 3, giving 167 x 300 and a right edge of
  // 187. A picture smaller than the window is not enlarged.
  const PictureCase cases[] = {
      // 1200 x 300 into 400 x 300: r = 3 (width decides).
      {"wider than the window", 1200, 300, false, {20, 20, 420, 120}},
      // 500 x 900 into 400 x 300: r = 3; 500 / 3 rounds to 167.
      {"taller than the window", 500, 900, false, {20, 20, 187, 320}},
      {"kept at its size", 1200, 300, true, {20, 20, 1220, 320}},
      {"smaller than the window", 100, 50, false, {20, 20, 120, 70}},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    PastePicture(Form(), bytes, c.width, c.height, 400, 300, c.keep_size);
    // The pictures of earlier cases stay in the plot, so the one just pasted is the last.
    const PlotObjectRec& o = *Plot(0).PlotObjectList.back();
    EXPECT_EQ(o.ObjectType, PlotObjecttype::PMeta);
    EXPECT_EQ(o.theRect, c.expected);
    // The stored width is the one after fitting, for example 167 and not 500.
    EXPECT_EQ(o.aMetaWidth, c.expected.Right - c.expected.Left);
    EXPECT_EQ(o.aMeta, bytes);
    EXPECT_EQ(o.WindowNo, 1);
    EXPECT_FALSE(o.Selected);  // the paste clears the selection
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

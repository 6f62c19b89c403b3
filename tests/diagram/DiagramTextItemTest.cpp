// DiagramTextItemTest.cpp - one text item drawn: what is drawn at all,
// the size it stores, places from variables that never reach the item,
// hiding, outputs current and stale, array elements, the drop-down's
// place, the selection frame, printing, and a document's bad numbers.
// Fixed metrics: at size 12 a character is 6 wide and a line 15 high; at
// 10, 5 and 12.
#include "diagram/DiagramTextItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "plots/render/PlotCanvas.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramTextItemTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
  }
  static VariableRec& Var(const char* name, Real value) {
    AddVariable(*G().MainBlock, name);
    VariableRec& v = *VariableAt(*G().MainBlock, G().MainBlock->NVars);
    v.Value = value;
    v.InUse = 1;
    v.DisplayF = {DecStyle::FixedDecimal, 0};
    return v;
  }
  static std::int32_t No() { return G().MainBlock->NVars; }
  static DiagramTextRec Item(DiagTextType kind, const std::string& text,
                             Rect32 place) {
    DiagramTextRec t;
    t.TextType = kind;
    t.theText = text;
    t.SizeNo = 12;
    t.theRect = RectToSmallRect(place);
    return t;
  }
  std::vector<DisplayItem> Draw(DiagramTextRec& t,
                                const DiagramTextTarget& target = {}) {
    PlotCanvas canvas(metrics_);
    last_ = DrawTextItem(canvas, target, t);
    return canvas.TakeItems();
  }
  static std::vector<std::string> Texts(const std::vector<DisplayItem>& items) {
    std::vector<std::string> texts;
    for (const DisplayItem& i : items)
      if (i.Kind == DisplayItemKind::TextAt) texts.push_back(i.Text);
    return texts;
  }
  static const DisplayItem* FirstText(const std::vector<DisplayItem>& items) {
    const auto it =
        std::ranges::find(items, DisplayItemKind::TextAt, &DisplayItem::Kind);
    return it == items.end() ? nullptr : &*it;
  }
  static DiagramTextTarget RunMode() {
    DiagramTextTarget t;
    t.run_mode = true;
    return t;
  }

  FixedWidthPlotTextMetrics metrics_;
  TextItemDrawn last_;
};

TEST_F(DiagramTextItemTest, NewTextDrawsNothingAndKeepsItsPlace) {
  DiagramTextRec t =
      Item(DiagTextType::justtext, "new text", {10, 20, 9999, 9999});
  EXPECT_TRUE(Draw(t).empty());
  EXPECT_FALSE(last_.drawn);
  EXPECT_EQ(SmallRectToRect(t.theRect), (Rect32{10, 20, 9999, 9999}));
}

// An unsized item is sized on its first draw: right at Left + max(w, 5) +
// 2, bottom at Top + h("Hg") + 2 = 15 + 2; drawing then takes the text's
// own box.
TEST_F(DiagramTextItemTest, UnsizedItemGetsItsSize) {
  DiagramTextRec empty = Item(DiagTextType::justtext, "", {10, 20, 9999, 9999});
  Draw(empty);
  EXPECT_EQ(SmallRectToRect(empty.theRect), (Rect32{10, 20, 17, 37}));
  DiagramTextTarget sizing;
  sizing.sizing_only = true;
  DiagramTextRec abc =
      Item(DiagTextType::justtext, "Abc", {10, 20, 9999, 9999});
  EXPECT_TRUE(Texts(Draw(abc, sizing)).empty());
  EXPECT_EQ(SmallRectToRect(abc.theRect), (Rect32{10, 20, 30, 37}));
  DiagramTextRec drawn =
      Item(DiagTextType::justtext, "Abc", {10, 20, 9999, 9999});
  Draw(drawn);
  EXPECT_EQ(SmallRectToRect(drawn.theRect), (Rect32{10, 20, 28, 35}));
}

TEST_F(DiagramTextItemTest, RunModePlaceFromVariableNeverStored) {
  Var("left", 120.0L);
  DiagramTextRec t = Item(DiagTextType::justtext, "Abc", {10, 20, 40, 35});
  t.VarNo_Left = No();
  const DisplayItem* at = nullptr;
  std::vector<DisplayItem> items = Draw(t, RunMode());
  at = FirstText(items);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->Box.Left, 120);
  EXPECT_EQ(at->Box.Top, 20);
  // Its size follows the text (18 wide); its place stays.
  EXPECT_EQ(SmallRectToRect(t.theRect), (Rect32{10, 20, 28, 35}));
  // In development mode the stored place.
  items = Draw(t);
  at = FirstText(items);
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->Box.Left, 10);
}

// An ungrouped item hides at any value but 0; a group only above 0.99.
TEST_F(DiagramTextItemTest, HideValuesAloneAndInAGroup) {
  Var("h", 0.0L);
  const std::int32_t h = No();
  DiagramObjectRec group;
  group.ObjectType = PlotObjecttype::PGroup;
  group.HideVarNo = h;
  struct Case {
    Real value;
    bool grouped;
    bool drawn;
  };
  const Case cases[] = {{0.5L, false, false},
                        {0.0L, false, true},
                        {0.5L, true, true},
                        {0.99L, true, true},
                        {1.0L, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.value << (c.grouped ? " grouped" : ""));
    VariableAt(*G().MainBlock, h)->Value = c.value;
    DiagramTextRec t = Item(DiagTextType::justtext, "Abc", {10, 20, 40, 35});
    if (c.grouped) {
      t.inGroup = &group;
    } else {
      t.HideVarNo = h;
    }
    EXPECT_EQ(Texts(Draw(t, RunMode())).size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(last_.controls_visible, c.drawn);
  }
}

TEST_F(DiagramTextItemTest, OutputsCurrentStaleAndUnused) {
  VariableRec& unused = Var("u", 5.0L);
  unused.InUse = 0;
  const std::int32_t u = No();
  VariableRec& str = Var("s", 0.0L);  // numbers no string: "??"
  str.DisplayF = {DecStyle::StrVar, 0};
  const std::int32_t s = No();
  struct Case {
    const char* name;
    std::int32_t var_no;
    bool current;
    std::vector<std::string> texts;
    bool grey;
  };
  const Case cases[] = {
      {"unused, current", u, true, {"????"}, false},
      {"unused, stale", u, false, {"5"}, true},
      {"\"??\", stale", s, false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetResultsCurrent(c.current, StatusReason::StatusRestored);
    DiagramTextRec t = Item(DiagTextType::outputvar, "", {10, 20, 60, 35});
    t.VarNo = c.var_no;
    const std::vector<DisplayItem> items = Draw(t);
    EXPECT_EQ(Texts(items), c.texts);
    if (const DisplayItem* first = FirstText(items)) {
      EXPECT_EQ(first->Colour == kStaleGrey, c.grey);
    }
  }
  // A number naming no variable: nothing at all.
  DiagramTextRec none = Item(DiagTextType::outputvar, "", {10, 20, 60, 35});
  none.VarNo = No() + 1;
  EXPECT_TRUE(Draw(none).empty());
}

// "X[3] = 5": X, the lowered 3 at 16, then " = 5" from 21.
TEST_F(DiagramTextItemTest, ArrayElementIndexIsASubscript) {
  Var("X[3]", 5.0L);
  SetResultsCurrent(true, StatusReason::StatusRestored);
  DiagramTextRec t = Item(DiagTextType::outputvar, "", {10, 20, 80, 35});
  t.VarNo = No();
  t.ShowVar = true;
  std::vector<std::pair<std::string, Point32>> runs;
  for (const DisplayItem& i : Draw(t))
    if (i.Kind == DisplayItemKind::TextAt)
      runs.emplace_back(i.Text, Point32{i.Box.Left, i.Box.Top});
  EXPECT_EQ(runs, (std::vector<std::pair<std::string, Point32>>{
                      {"X", {10, 20}}, {"3", {16, 25}}, {" = 5", {21, 20}}}));
}

// Label "abcdef= " at size 10: 8 x 5 = 40 wide. At scroll 50 the control
// stands at 100 + 40 - 50 = 90; its 21 pixels centred on the label's 12:
// 30 + (12 - 21) / 2 = 26.
TEST_F(DiagramTextItemTest, DropDownFollowsTheScroll) {
  Var("abcdef", 1.0L);
  DiagramTextRec t = Item(DiagTextType::inputvar, "", {100, 30, 200, 45});
  t.SizeNo = 10;
  t.VarNo = No();
  t.ShowVar = true;
  t.DropDown.emplace();
  t.DropDownWidth = 60;
  DiagramTextTarget target;
  target.scroll = {50, 0};
  Draw(t, target);
  ASSERT_TRUE(last_.drop_down.has_value());
  EXPECT_EQ(*last_.drop_down, (Point32{90, 26}));
  EXPECT_EQ(t.VarNameWidth, 40);
}

// In a picture the list is drawn as its chosen entry: as it stands, or
// by the names' convention when the list draws its entries formatted.
TEST_F(DiagramTextItemTest, DropDownInAPictureShowsItsEntry) {
  Var("k", 1.0L);
  struct Case {
    std::int32_t justification;
    std::vector<std::string> texts;
  };
  const Case cases[] = {{0, {"k= ", "a_1//the second"}},
                        {1, {"k= ", "a", "1"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.justification);
    DiagramTextRec t = Item(DiagTextType::inputvar, "", {10, 20, 200, 35});
    t.VarNo = No();
    t.ShowVar = true;
    t.DropDown.emplace();
    t.DropDown->Items = {"Water", "a_1//the second", "Air"};
    t.DropDown->ItemIndex = 1;
    t.DropDownWidth = 80;
    t.Justification = c.justification;
    DiagramTextTarget picture;
    picture.run_mode = true;
    picture.to_picture = true;
    const std::vector<std::string> texts = Texts(Draw(t, picture));
    ASSERT_GE(texts.size(), c.texts.size());
    EXPECT_EQ(std::vector<std::string>(
                  texts.begin(),
                  texts.begin() + static_cast<std::ptrdiff_t>(c.texts.size())),
              c.texts);
  }
}

// A slider's label "q = 5" stands centred over its 100 pixels, raised by
// the size it is drawn in + 3. A stored size outside 1..500 draws at 12,
// so it is raised as one of 12: characters 6 wide, the label 30 wide from
// 40 + (100 - 30) / 2 = 75, its top at 100 - 15 = 85 and its 15-pixel
// line ending on the slider's top. At 30: the label 75 wide from 52, top
// 100 - 33 = 67.
TEST_F(DiagramTextItemTest, SliderLabelStandsAboveItsSlider) {
  VariableRec& q = Var("q", 5.0L);
  q.Lower = 0;
  q.Upper = 10;
  struct Case {
    std::int32_t size;
    Point32 label;
  };
  const Case cases[] = {{12, {75, 85}}, {0, {75, 85}}, {-4, {75, 85}},
                        {30, {52, 67}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    DiagramTextRec t = Item(DiagTextType::inputvar, "5", {40, 100, 9999, 9999});
    t.SizeNo = c.size;
    t.VarNo = No();
    t.ShowVar = true;
    t.SliderShowValue = true;
    t.Slider.emplace().VarNo = No();
    for (const DiagramTextTarget& target : {DiagramTextTarget{}, RunMode()}) {
      const std::vector<DisplayItem> items = Draw(t, target);
      const DisplayItem* label = FirstText(items);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->Text, "q = 5");
      EXPECT_EQ((Point32{label->Box.Left, label->Box.Top}), c.label);
    }
  }
}

TEST_F(DiagramTextItemTest, SelectionFrameIsAtLeastTenSquare) {
  PlotCanvas canvas(metrics_);
  FrameSelectedText(canvas, {}, {255, 0, 0}, false);
  const std::vector<DisplayItem> items = canvas.TakeItems();
  const auto frame =
      std::ranges::find(items, DisplayItemKind::Polygon, &DisplayItem::Kind);
  ASSERT_NE(frame, items.end());
  // 0 wide: 3 more either side, then 2: -5 .. 5.
  EXPECT_EQ(frame->Points,
            (std::vector<Point32>{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}));
}

TEST_F(DiagramTextItemTest, StaleValuePrintsAsAsterisks) {
  VariableRec& v = Var("p", 5.25L);
  v.DisplayF = {DecStyle::FixedDecimal, 2};
  SetResultsCurrent(false, StatusReason::StatusRestored);
  DiagramTextRec t = Item(DiagTextType::outputvar, "", {10, 20, 60, 35});
  t.VarNo = No();
  DiagramTextTarget paper;
  paper.printing = true;
  EXPECT_EQ(Texts(Draw(t, paper)), (std::vector<std::string>{"****"}));
  EXPECT_EQ(SmallRectToRect(t.theRect), (Rect32{10, 20, 60, 35}));
}

// A document's bad numbers are drawn with the defaults or as they stand,
// and a save writes them back as read.
TEST_F(DiagramTextItemTest, BadNumbersFromADocumentDrawAndSurviveASave) {
  SetEquations("x = 2\n");
  struct Case {
    const char* name;
    std::int32_t font, size, style, colour;
    const char* text;
    int font_px;
  };
  const std::string long_text(255, 'w');
  const Case cases[] = {
      {"font 99", 99, 12, 0, 0, "Abc", 12},
      {"size -3", 0, -3, 0, 0, "Abc", 12},
      {"style 77", 0, 12, 77, 0, "Abc", 12},
      {"colour -5", 0, 12, 0, -5, "Abc", 12},
      {"unclosed \\u", 0, 12, 0, 0, "m\\u2 and more", 12},
      {"unclosed \\s", 0, 12, 0, 0, "\\sabc", 12},
      {"255 characters", 0, 12, 0, 0, long_text.c_str(), 12},
  };
  auto& list = DiagramFormState().TextList;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = std::make_unique<DiagramTextRec>(
        Item(DiagTextType::justtext, c.text, {10, 20, 9999, 9999}));
    t->FontNo = c.font;
    t->SizeNo = c.size;
    t->StyleNo = c.style;
    t->TextColor = c.colour;
    const std::vector<DisplayItem> items = Draw(*t);
    const DisplayItem* first = FirstText(items);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FontPx, c.font_px);
    EXPECT_TRUE(first->FontNo == 0 || first->FontNo == 8);
    EXPECT_EQ(first->FontStyle, 0);
    EXPECT_EQ(first->Colour, (RGBColour{0, 0, 0}));
    list.push_back(std::move(t));
  }
  const std::string file = (temp_.path() / "bad.KYV").string();
  ASSERT_TRUE(SaveCheckedDocument(file, false));
  NewDocument();
  ASSERT_TRUE(ReadaFile(file));
  const auto& read = DiagramFormState().TextList;  // the new document's
  ASSERT_EQ(read.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(read[i]->FontNo, cases[i].font);
    EXPECT_EQ(read[i]->SizeNo, cases[i].size);
    EXPECT_EQ(read[i]->StyleNo, cases[i].style);
    EXPECT_EQ(read[i]->TextColor, cases[i].colour);
    EXPECT_EQ(read[i]->theText, cases[i].text);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// FormattedDrawingTest.cpp - typeset chains drawn into display lists with
// fixed-width fonts (characters size div 2 wide, "Hg" size + size div 4
// high; base size 16, so 8 wide and 20 high): name subscripts, accents,
// the pieces of E-notation, drawn parentheses by nesting level, the colour
// of texts after a cut units text, and the print position.
#include "typeset/FormattedDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthFontMetrics.h"
#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr RGBColour kBlackText{0, 0, 0};
constexpr RGBColour kBlueText{0, 0, 255};

class FormattedDrawingTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
    ts_.FontSize = 16;
    ts_.FontHeight = 20;
    draw_.FontSize = 16;
    draw_.FontHeight = 20;
  }

  // Draws one item of text `s` at (0, 0).
  void DrawName(const std::string& s, int special = kItemText) {
    SItemRec item;
    item.S = s;
    item.Size = 16;
    item.SpecialChar = special;
    int parens = 0;
    draw_.DrawFormattedEqn(&item, 0, nullptr, parens, 0);
  }

  std::vector<const DisplayItem*> OfKind(DisplayItemKind kind) const {
    std::vector<const DisplayItem*> found;
    for (const DisplayItem& d : out_)
      if (d.Kind == kind) found.push_back(&d);
    return found;
  }

  FixedWidthTypesetMetrics metrics_;
  FormattedTypesetter ts_{metrics_};
  std::vector<DisplayItem> out_;
  FormattedDrawing draw_{metrics_, out_};
};

TEST_F(FormattedDrawingTest, SubscriptIsSmallerAndLoweredByAThird) {
  DrawName("T_1");
  const auto texts = OfKind(DisplayItemKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->Text, "T");
  EXPECT_EQ(texts[0]->FontPx, 16);
  EXPECT_EQ(texts[0]->Box, (Rect32{0, 0, 8, 20}));
  // 1 pixel on, 20 / 3 = 6 down, at size 13 (6 wide, 16 high).
  EXPECT_EQ(texts[1]->Text, "1");
  EXPECT_EQ(texts[1]->FontPx, 13);
  EXPECT_EQ(texts[1]->Box, (Rect32{9, 6, 15, 22}));
}

TEST_F(FormattedDrawingTest, SecondSubscriptPartFollowsTheSeparator) {
  DrawName("T_1_2");
  std::string shown;
  for (const DisplayItem* t : OfKind(DisplayItemKind::Text)) shown += t->Text;
  EXPECT_EQ(shown, "T1,2");
}

TEST_F(FormattedDrawingTest, AccentsCoverTheName) {
  // x is 8 wide from 0: the dot's centre 4, radius 16 / 10 = 2 (rounded),
  // at the text's top; the bar from 0 to 9, one pixel lower for a small x.
  DrawName("x\\.");
  const auto dots = OfKind(DisplayItemKind::Dot);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0]->Box, (Rect32{4, 0, 2, 0}));
  out_.clear();
  DrawName("x\\_");
  const auto bars = OfKind(DisplayItemKind::Line);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]->Box, (Rect32{0, 1, 9, 1}));
  out_.clear();
  DrawName("X\\_");
  ASSERT_EQ(OfKind(DisplayItemKind::Line).size(), 1u);
  EXPECT_EQ(OfKind(DisplayItemKind::Line)[0]->Box, (Rect32{0, 0, 9, 0}));
}

TEST_F(FormattedDrawingTest, ENotationDrawsTimesTenAndARaisedExponent) {
  DrawName("2.5E7", kItemENotation);
  std::vector<std::string> texts;
  std::vector<int> sizes;
  for (const DisplayItem* t : OfKind(DisplayItemKind::Text)) {
    texts.push_back(t->Text);
    sizes.push_back(t->FontPx);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"2.5", "x", "10", "7"}));
  EXPECT_EQ(sizes, (std::vector<int>{16, 14, 16, 13}));
  const auto t = OfKind(DisplayItemKind::Text);
  // Down 2 first; "x" 1 lower; the exponent up (16 / 2 - 3) = 5.
  EXPECT_EQ(t[0]->Box.Top, 2);
  EXPECT_EQ(t[1]->Box.Top, 3);
  EXPECT_EQ(t[2]->Box.Top, 2);
  EXPECT_EQ(t[3]->Box.Top, -3);
}

TEST_F(FormattedDrawingTest, NestedTallParenthesesAlternateSquareAndRound) {
  SetEquations("y = (((a/b+c)*d+e)*f+g)*h\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError());
  G().CurrentBlock = G().MainBlock;
  SItemChain chain = ts_.doFormatEqn(G().MainBlock->FirstEqnHndl, 0, 0);
  ASSERT_TRUE(chain);
  int parens = 0;
  draw_.DrawFormattedEqn(chain.get(), 0, nullptr, parens, 0);
  EXPECT_EQ(parens, 0);
  // Outermost square, then round, then square: each bracket has one
  // vertical stroke, each round parenthesis is half an ellipse.
  std::vector<char> shapes;
  int strokes = 0;
  for (const DisplayItem& d : out_) {
    if (d.Kind == DisplayItemKind::Line && d.Box.Left != d.Box.Right &&
        d.Box.Top == d.Box.Bottom)
      continue;  // horizontal strokes: fraction bars and bracket ends
    if (d.Kind == DisplayItemKind::Line) {
      ++strokes;
      shapes.push_back('[');
    }
    if (d.Kind == DisplayItemKind::LeftHalfEllipse) shapes.push_back('(');
    if (d.Kind == DisplayItemKind::RightHalfEllipse) shapes.push_back(')');
  }
  EXPECT_EQ(std::string(shapes.begin(), shapes.end()), "[([[)[");
  EXPECT_EQ(strokes, 4);
}

TEST_F(FormattedDrawingTest, EveryTextStartsBlackAfterACutUnitsText) {
  SItemRec units;
  units.S = std::string("\x18[") + std::string(28, 'm');  // no colour-off
  units.Size = 16;
  units.SpecialChar = kItemUnits;
  auto after = std::make_unique<SItemRec>();
  after->S = "z";
  after->Size = 16;
  after->Box = {300, 0, 311, 20};
  units.next = std::move(after);
  int parens = 0;
  draw_.DrawFormattedEqn(&units, 0, nullptr, parens, 0);
  const auto texts = OfKind(DisplayItemKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->Colour, kBlueText);
  EXPECT_EQ(texts[1]->Text, "z");
  EXPECT_EQ(texts[1]->Colour, kBlackText);
}

TEST_F(FormattedDrawingTest, HeadersAndFootersOfRoutinesAndModules) {
  SetEquations(
      "PROCEDURE pr(a, b : c)\n  c := a + b\nEND\n"
      "MODULE mo(x : y)\n  y = 2*x\nEND\n"
      "CALL pr(1, 2 : z)\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  std::vector<FormatRec> recs;
  draw_.FormatRecs = &recs;
  draw_.YPos = 40;
  draw_.DrawFuncHeader(/*doHeader=*/true, 5, 1);
  std::vector<std::string> texts;
  for (const DisplayItem* t : OfKind(DisplayItemKind::Text)) {
    texts.push_back(t->Text);
    if (t->Text == "pr") {
      EXPECT_EQ(t->Slot, kSlotBold);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Procedure", "pr",
                                             " (a, b : c)"}));
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].FuncNo, 1);
  EXPECT_EQ(recs[0].BlockNo, 0);
  // From x 5 on the line at 40, widened by 3 and 4.
  EXPECT_EQ(recs[0].theBox.Left, 2);
  EXPECT_EQ(recs[0].theBox.Top, 36);
  EXPECT_EQ(recs[0].theBox.Bottom, 64);
  draw_.DrawFuncHeader(/*doHeader=*/false, 5, 1);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1].FuncNo, -1);
  const BlockRec* module = nullptr;
  for (const auto& b : G().BlockList)
    if (b && b->Name == "mo") module = b.get();
  ASSERT_TRUE(module);
  ASSERT_GT(module->Tag, 0);
  draw_.DrawBlockHeader(/*doHeader=*/false, 5, 80, *module);
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[2].FuncNo, 0);
  EXPECT_EQ(recs[2].BlockNo, -module->Tag);
}

// Each typesetter style has a slot of its own; bold Greek is not drawn in
// the plain Greek one.
TEST(SlotOfTypesetStyle, EveryStyleItsSlot) {
  struct StyleCase {
    std::int32_t style;
    int slot;
  };
  const StyleCase cases[] = {
      {kItemStylePlain, kSlotNormal},     {kItemStyleBold, kSlotBold},
      {kItemStyleItalic, kSlotItalic},    {kItemStyleUnderlined, kSlotNormal},
      {kItemStyleGreek, kSlotSymbol},     {kItemStyleBoldGreek, kSlotBoldSymbol},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(SlotOfTypesetStyle(c.style), c.slot);
  }
}

TEST(AdvancePrintY, MovesInHalfPitchesAndBreaksPages) {
  struct Case {
    const char* name;
    bool printing;
    int y;
    int amount;
    int expected_y;
    int pages;
  };
  // Pitch 20, page 400: a break once the position reaches 400 - 30 = 370;
  // the new page has 2 header lines (40) before the advance.
  const Case cases[] = {
      {"screen grows by the amount", false, 100, 33, 133, 0},
      {"33 rounds to 34: 4 half pitches", true, 100, 33, 140, 0},
      {"20 is 2 half pitches", true, 100, 20, 120, 0},
      {"1 rounds to 2: 1 half pitch", true, 100, 1, 110, 0},
      {"just short of the break", true, 340, 20, 360, 0},
      {"reaching the break starts a page", true, 350, 20, 60, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int pages = 0;
    PrintPosition pos;
    pos.Printing = c.printing;
    pos.Y = c.y;
    pos.PageHeight = 400;
    pos.Pitch = 20;
    pos.NewPage = [&pages] {
      ++pages;
      return 2;
    };
    AdvancePrintY(c.amount, pos);
    EXPECT_EQ(pos.Y, c.expected_y);
    EXPECT_EQ(pages, c.pages);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// FormattedPageTest.cpp - the formatted page laid out from compiled
// equations with fonts whose characters are size div 2 wide and whose
// "Hg" is size + size div 4 high. At the base size 16 a character is 8
// wide, a line 20 high and the pitch 16; the page's left edge is 10.
#include "typeset/FormattedPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FixedWidthFontMetrics.h"
#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "compiler/PageSource.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/model/WindowLinksArea.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr int kLeft = 10;  // PageLeftX on the screen

class FormattedPageTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.ShowSubscripts = true;
    page_.FontSize = 16;
    page_.AvgCharWidth = 8;
    page_.ClientWidth = 4000;
  }

  static void Compile(const std::string& text) {
    SetEquations(text);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber() << " compiling " << text;
  }

  // Compiles `text` and lays its page out.
  void Lay(const std::string& text) {
    Compile(text);
    page_.Source.Text = text;
    FillPageLists(page_.Source);
    page_.DrawFormatEqns();
  }

  // The equation of `block` (the main program when none) whose text
  // starts with `start`.
  static EquationRec* Eqn(std::string start, EquationRec* first = nullptr) {
    std::erase(start, ' ');
    if (!first) first = G().MainBlock->FirstEqnHndl;
    // A statement that calls a function is kept behind a "~".
    for (EquationRec* e = first; e; e = e->NextEqn) {
      std::string_view text = e->PEqn;
      if (text.starts_with('~')) text.remove_prefix(1);
      if (UpperAscii(std::string(text)).starts_with(UpperAscii(start))) return e;
    }
    ADD_FAILURE() << "no equation " << start;
    return nullptr;
  }

  Rect32 BoxOf(const EquationRec* e) const {
    for (const FormattedPageBox& b : page_.Boxes())
      if (b.Rec.theEqn == e) return b.Rec.theBox;
    ADD_FAILURE() << "no box";
    return {};
  }

  // The first text item holding `text`.
  const DisplayItem* TextItem(const std::string& text) const {
    for (const DisplayItem& d : page_.Items())
      if (d.Kind == DisplayItemKind::Text &&
          d.Text.find(text) != std::string::npos)
        return &d;
    return nullptr;
  }

  std::vector<const DisplayItem*> TextsWithColour(RGBColour c) const {
    std::vector<const DisplayItem*> found;
    for (const DisplayItem& d : page_.Items())
      if (d.Kind == DisplayItemKind::Text && d.Colour == c) found.push_back(&d);
    return found;
  }

  FixedWidthTypesetMetrics metrics_;
  FormattedPage page_{metrics_};
};

TEST_F(FormattedPageTest, EquationsOfOneLineShareARowAndRoutinesAreIndented) {
  Lay("FUNCTION f(a)\n  f := 2*a\nEND\nx = 1; y = 2\nz = f(3)");
  ASSERT_FALSE(page_.LayoutFailed());
  const Rect32 x = BoxOf(Eqn("x=1"));
  const Rect32 y = BoxOf(Eqn("y=2"));
  EXPECT_EQ(y.Top, x.Top);
  // The second starts at the first box's right + PageLeftX + 10; its box
  // is 3 wider on the left.
  EXPECT_EQ(y.Left + 3, x.Right + kLeft + 10);
  const Rect32 z = BoxOf(Eqn("z="));
  EXPECT_GT(z.Top, x.Top);
  EXPECT_EQ(z.Left, x.Left);
  const auto& table = G().FuncProcTable;
  const auto f = std::find_if(table.begin(), table.end(), [](const auto& r) {
    return r && r->Name == "f";
  });
  ASSERT_NE(f, table.end());
  const Rect32 body = BoxOf((*f)->FirstEqnHndl);
  EXPECT_EQ(body.Left, x.Left + 15);
  // The routine's header and footer come before the main program.
  int headers = 0;
  for (const FormattedPageBox& b : page_.Boxes())
    if (!b.Rec.theEqn) {
      ++headers;
      EXPECT_LT(b.Rec.theBox.Top, x.Top);
    }
  EXPECT_EQ(headers, 2);
  ASSERT_NE(TextItem("Function"), nullptr);
  ASSERT_NE(TextItem("End"), nullptr);
  EXPECT_GE(page_.MaxXPos(), y.Right);
  EXPECT_GT(page_.EndPosition(), z.Bottom);
}

// No text is drawn over other text: rows of a routine's IF, fractions and
// all, each take their height.
TEST_F(FormattedPageTest, RowsOfARoutineDoNotOverlap) {
  Lay("FUNCTION g(a)\n  IF (a < 2300) THEN\n    g := 64/a\n  ELSE\n"
      "    g := 0.3/a^0.25\n  ENDIF\nEND\nz = g(3)");
  ASSERT_FALSE(page_.LayoutFailed());
  std::vector<const DisplayItem*> texts;
  for (const DisplayItem& d : page_.Items())
    if (d.Kind == DisplayItemKind::Text) texts.push_back(&d);
  ASSERT_GT(texts.size(), 10u);
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Rect32& a = texts[i]->Box;
      const Rect32& b = texts[j]->Box;
      const bool across = a.Left < b.Right && b.Left < a.Right;
      const bool down = a.Top < b.Bottom && b.Top < a.Bottom;
      EXPECT_FALSE(across && down)
          << "\"" << texts[i]->Text << "\" over \"" << texts[j]->Text << "\"";
    }
}

TEST_F(FormattedPageTest, ModulesShowHeaderAndFooterAroundIndentedEquations) {
  Lay("MODULE m(a : b)\n  b = 2*a\nEND\nCALL m(2 : c)");
  ASSERT_FALSE(page_.LayoutFailed());
  ASSERT_NE(TextItem("MODULE"), nullptr);
  ASSERT_NE(TextItem("END"), nullptr);
  std::vector<int> blocks;
  for (const FormattedPageBox& b : page_.Boxes())
    if (!b.Rec.theEqn) blocks.push_back(b.Rec.BlockNo);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_GT(blocks[0], 0);
  EXPECT_EQ(blocks[1], -blocks[0]);
}

TEST_F(FormattedPageTest, CommentsGoBesideAndBetweenEquations) {
  Lay("\"speed\" v = 3\nw = 4 \"after\"\n\"alone\"\nq = 5");
  const DisplayItem* before = TextItem("speed");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->Box.Left, kLeft);
  const Rect32 v = BoxOf(Eqn("v="));
  // The equation follows 15 past the comment.
  EXPECT_EQ(v.Left + 3, before->Box.Right + 15);
  EXPECT_EQ(before->Box.Top, v.Top + 1);

  const DisplayItem* after = TextItem("after");
  ASSERT_NE(after, nullptr);
  const Rect32 w = BoxOf(Eqn("w="));
  EXPECT_EQ(after->Box.Left, w.Right + 10);
  const int box_middle = (w.Top + w.Bottom) / 2;
  const int text_middle = (after->Box.Top + after->Box.Bottom) / 2;
  EXPECT_LE(std::abs(box_middle - text_middle), 10);

  const DisplayItem* alone = TextItem("alone");
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->Box.Left, kLeft);
  const Rect32 q = BoxOf(Eqn("q="));
  EXPECT_GT(alone->Box.Top, w.Bottom - 1);
  EXPECT_GT(q.Top, alone->Box.Bottom - 1);
  EXPECT_EQ(q.Left, w.Left);
}

TEST_F(FormattedPageTest, CommentsOffDrawNoneAndMakeNoIndent) {
  page_.Options.DisplayComments = false;
  Lay("\"speed\" v = 3\nw = 4 \"after\"");
  EXPECT_EQ(TextItem("speed"), nullptr);
  EXPECT_EQ(TextItem("after"), nullptr);
  EXPECT_EQ(BoxOf(Eqn("v=")).Left, kLeft - 3);
}

TEST_F(FormattedPageTest, UnitsInBracketsAreRaised) {
  struct Case {
    const char* text;
    bool units_for_variables;
    const char* shown;
  };
  const Case cases[] = {
      {"[m2]", false, "[m^2]"},
      {"[kJ/kg-K]", false, "[kJ/kg-K]"},
      {"[W/m2-K] film", false, "[W/m^2-K] film"},
      {"[m-2]", false, "[m^-2]"},
      {"[H2O]", false, "[H2O]"},
      {"area m2", false, "area m2"},
      {"[m/s] speed", true, " speed"},
      {"speed [m/s]", true, "speed [m/s]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PrepareCommentUnits(c.text, '.', c.units_for_variables),
              c.shown);
  }
}

TEST_F(FormattedPageTest, SquareMetresShowARaisedSmallerTwo) {
  Lay("a = 1 \"[m2]\"\nb = 2 \"[m/s] speed\"");
  const DisplayItem* m = TextItem("[m");
  const DisplayItem* two = nullptr;
  ASSERT_NE(m, nullptr);
  // "2" is its own item: smaller and higher than "m".
  for (const DisplayItem& d : page_.Items())
    if (d.Kind == DisplayItemKind::Text && d.Text == "2" && d.FontPx < 16)
      two = &d;
  ASSERT_NE(two, nullptr);
  EXPECT_LT(two->FontPx, m->FontPx);
  EXPECT_LT(two->Box.Top, m->Box.Top);
  EXPECT_EQ(two->Box.Left, m->Box.Right);
  page_.Options.UnitsForVariables = true;
  page_.DrawFormatEqns();
  EXPECT_EQ(TextItem("[m/s]"), nullptr);
  EXPECT_NE(TextItem(" speed"), nullptr);
}

TEST_F(FormattedPageTest, LongCommentsWrapAtTheirStart) {
  page_.ClientWidth = 400;
  std::string words;
  for (int i = 0; i < 20; ++i) words += "word" + std::to_string(i) + " ";
  Lay("a = 1\n\"" + words + "\"\nb = 2");
  std::vector<const DisplayItem*> rows;
  for (const DisplayItem& d : page_.Items())
    if (d.Kind == DisplayItemKind::Text && d.Text.find("word") != std::string::npos)
      rows.push_back(&d);
  ASSERT_GE(rows.size(), 2u);
  for (const DisplayItem* r : rows) {
    EXPECT_EQ(r->Box.Left, kLeft);
    EXPECT_LE(r->Box.Right, page_.ClientWidth);
    // Words are not cut.
    EXPECT_TRUE(r->Text.starts_with("word")) << r->Text;
  }
  EXPECT_GT(rows[1]->Box.Top, rows[0]->Box.Top);
  // The next equation comes below the last row.
  EXPECT_GT(BoxOf(Eqn("b=")).Top, rows.back()->Box.Bottom - 1);

  // Beside an equation it wraps at its own start and keeps the next row
  // below its last line.
  Lay("a = 1 \"" + words + "\"\nb = 2");
  rows.clear();
  for (const DisplayItem& d : page_.Items())
    if (d.Kind == DisplayItemKind::Text && d.Text.find("word") != std::string::npos)
      rows.push_back(&d);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[1]->Box.Left, rows[0]->Box.Left);
  EXPECT_GT(rows[0]->Box.Left, BoxOf(Eqn("a=")).Right);
  EXPECT_GT(BoxOf(Eqn("b=")).Top, rows.back()->Box.Bottom - 1);
}

TEST_F(FormattedPageTest, TwoCommentsOfOneRowDoNotOverlap) {
  Lay("a = 1 \"first\" \"second\"");
  const DisplayItem* first = TextItem("first");
  const DisplayItem* second = TextItem("second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->Box.Top, second->Box.Top);
  EXPECT_GT(second->Box.Left, first->Box.Right);
}

TEST_F(FormattedPageTest, IncludeLinesComeFirstAndUncompiledLinesLast) {
  Lay("$IF UNITSYSTEM('ENG')\nq = 7\n$ENDIF\nx = 1");
  page_.Source.IncludeLines = {"$Include lib.txt"};
  page_.DrawFormatEqns();
  const auto green = TextsWithColour({0, 128, 0});
  ASSERT_EQ(green.size(), 1u);
  EXPECT_EQ(green[0]->Text, "$Include lib.txt");
  const Rect32 x = BoxOf(Eqn("x="));
  EXPECT_LT(green[0]->Box.Top, x.Top);
  const DisplayItem* heading =
      TextItem(std::string(kUncompiledHeading));
  ASSERT_NE(heading, nullptr);
  EXPECT_TRUE(heading->Underline);
  EXPECT_GT(heading->Box.Top, x.Bottom);
  const auto silver = TextsWithColour({192, 192, 192});
  ASSERT_FALSE(silver.empty());
  EXPECT_NE(silver[0]->Text.find("q"), std::string::npos);
  // 1.5 pitches (16) below the heading.
  EXPECT_EQ(silver[0]->Box.Top - heading->Box.Top, 24);
}

TEST_F(FormattedPageTest, BookmarksTakeTheRowBeforeTheirLine) {
  Lay("x = 1\ny = 2\n$BOOKMARK Inputs\nz = 3");
  const auto& marks = WindowLinks().BookmarkList;
  ASSERT_EQ(marks.size(), 1u);
  const Rect32 y = BoxOf(Eqn("y="));
  EXPECT_EQ(marks[0].VPos, y.Top);
  EXPECT_EQ(page_.BookmarkPosition(3), y.Top);
  EXPECT_EQ(page_.BookmarkPosition(4), std::nullopt);
  int marked = 0;
  for (const FormattedPageBox& b : page_.Boxes())
    if (b.BookMark == 0) {
      ++marked;
      EXPECT_EQ(b.Rec.theEqn, Eqn("z="));
    }
  EXPECT_EQ(marked, 1);
}

TEST_F(FormattedPageTest, JumpGoesToTheLastEquationBeforeTheCaret) {
  const std::string text = "x = 1\ny = 2\nz = 3";
  Lay(text);
  const Rect32 y = BoxOf(Eqn("y="));
  EXPECT_EQ(page_.JumpPosition(static_cast<int>(text.find("z"))), y.Top);
  EXPECT_EQ(page_.JumpPosition(0), 0);
}

TEST_F(FormattedPageTest, LayoutErrorIsReportedWithTheStatement) {
  Compile("x = 1\ny = 2");
  EquationRec* y = Eqn("y=");
  // Without its "=" the statement leaves two operands.
  std::erase(y->PolArray, kTokEquals);
  page_.Source.Text = "x = 1\ny = 2";
  page_.DrawFormatEqns();
  EXPECT_TRUE(page_.LayoutFailed());
  EXPECT_FALSE(HasError());
  const ErrorReportRec& r = G().LastErrorReport;
  EXPECT_NE(r.Number, 0);
  EXPECT_EQ(r.SelStart, y->SelBeg);
  EXPECT_EQ(r.SelEnd, y->SelEnd);
  EXPECT_EQ(r.LineNo, y->LineNo);
}

TEST_F(FormattedPageTest, RangesBeyondAnEditedTextAreClamped) {
  Lay("x = 1 \"a comment that is long\"\ny = 2 \"another\"");
  // The text was cut after the compile.
  page_.Source.Text = "x = 1";
  page_.DrawFormatEqns();
  EXPECT_FALSE(page_.LayoutFailed());
  EXPECT_EQ(TextItem("another"), nullptr);
}

TEST_F(FormattedPageTest, UnitCheckViewShowsOneEquationAndRestores) {
  Lay("\"note\" x = 1\ny = 2 [m]");
  page_.Options.UnitsForConstants = false;
  const FormattedPageOptions before = page_.Options;
  BlockRec* const block = G().CurrentBlock;
  EquationRec* y = Eqn("y=");
  page_.OpenUnitCheckView(y, 0, G().MainBlock);
  EXPECT_TRUE(page_.UnitCheckActive());
  EXPECT_FALSE(page_.Options.DisplayComments);
  EXPECT_TRUE(page_.Options.UnitsForConstants);
  EXPECT_TRUE(page_.Options.UnitsForVariables);
  page_.DrawFormatEqns();
  ASSERT_EQ(page_.Boxes().size(), 1u);
  EXPECT_EQ(page_.Boxes()[0].Rec.theEqn, y);
  EXPECT_EQ(TextItem("note"), nullptr);
  EXPECT_TRUE(page_.UndoUnitCheckEqns());
  EXPECT_FALSE(page_.UnitCheckActive());
  EXPECT_EQ(page_.Options, before);
  EXPECT_EQ(G().CurrentBlock, block);
  EXPECT_FALSE(page_.UndoUnitCheckEqns());
}

TEST_F(FormattedPageTest, PicksTheItemsOfOneScreen) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  Lay(text);
  const int top = 1000;
  const int bottom = 1400;
  const auto picked = page_.ItemsBetween(top, bottom);
  ASSERT_FALSE(picked.empty());
  std::size_t expected = 0;
  for (const DisplayItem& d : page_.Items())
    if (d.Box.Bottom >= top && d.Box.Top <= bottom) ++expected;
  // Every item of the band, and nothing far from it.
  EXPECT_GE(picked.size(), expected);
  for (const DisplayItem* d : picked) {
    EXPECT_GE(d->Box.Bottom, top - 40);
    EXPECT_LE(d->Box.Top, bottom + 40);
  }
}

TEST_F(FormattedPageTest, PaperBreaksWideEquationsBeforeBreakableItems) {
  std::string sum = "s = a1";
  for (int i = 2; i <= 30; ++i) sum += " + a" + std::to_string(i);
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "a" + std::to_string(i) + " = 1\n";
  Lay(text + sum);
  FormattedPaper paper;
  paper.Width = 600;
  paper.LeftMargin = 30;
  paper.RightMargin = 20;
  paper.PageHeight = 100000;
  const int end = page_.Print(paper);
  ASSERT_FALSE(page_.LayoutFailed());
  // The sum's pieces: the first at the margin, the rest from 4/3 of it.
  std::vector<const DisplayItem*> pieces;
  for (const DisplayItem& d : page_.Items())
    if (d.Kind == DisplayItemKind::Text && d.Text.starts_with("s")) pieces.push_back(&d);
  ASSERT_FALSE(pieces.empty());
  int lowest = 0;
  int rows = 0;
  int last_top = -1;
  for (const DisplayItem& d : page_.Items()) {
    if (d.Kind != DisplayItemKind::Text) continue;
    EXPECT_LE(d.Box.Right, 600 - 10) << d.Text;
    if (d.Box.Top > pieces[0]->Box.Top - 4 && d.Box.Top != last_top) {
      ++rows;
      last_top = d.Box.Top;
      if (rows > 1 && d.Box.Top > pieces[0]->Box.Top + 4)
        lowest = std::min(lowest == 0 ? d.Box.Left : lowest, d.Box.Left);
    }
  }
  EXPECT_GT(rows, 2);
  EXPECT_GE(lowest, 40);
  // The print position moves in half pitches.
  EXPECT_EQ(end % (page_.PrintLinePitch() / 2), 0);

  // On short pages every page takes what fits, below its header line.
  paper.PageHeight = 200;
  int pages = 0;
  int lowest_bottom = 0;
  paper.NewPage = [&](std::vector<DisplayItem>& items) {
    ++pages;
    for (const DisplayItem& d : items)
      if (d.Kind == DisplayItemKind::Text)
        lowest_bottom = std::max(lowest_bottom, d.Box.Top);
    items.clear();
    return 1;
  };
  page_.Print(paper);
  EXPECT_GT(pages, 3);
  EXPECT_LT(lowest_bottom, 200);
  for (const DisplayItem& d : page_.Items()) EXPECT_LT(d.Box.Top, 200);
}

// Whether two boxes share area; a line's box is its two end points.
static bool Overlap(const DisplayItem& a, const DisplayItem& b) {
  const auto span = [](int p, int q) {
    return std::pair(std::min(p, q), std::max(p, q));
  };
  const auto [al, ar] = span(a.Box.Left, a.Box.Right);
  const auto [at, ab] = span(a.Box.Top, a.Box.Bottom);
  const auto [bl, br] = span(b.Box.Left, b.Box.Right);
  const auto [bt, bb] = span(b.Box.Top, b.Box.Bottom);
  return al < br && bl < ar && at < bb && bt < ab;
}

static std::string Where(const DisplayItem& d) {
  return "\"" + d.Text + "\" " + std::to_string(d.Box.Left) + "," +
         std::to_string(d.Box.Top) + "-" + std::to_string(d.Box.Right) + "," +
         std::to_string(d.Box.Bottom);
}

// On paper, at the screen's scale and at a printer's, every row keeps to
// its band: a sum's upper limit stays below the row above and no fraction
// bar crosses the text of another row. The statements a loop unrolls
// share their line and draw nothing after the first; they once took the
// print position back to the top of that row.
TEST_F(FormattedPageTest, PaperRowsDoNotOverlap) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"loop above a sum",
       "W = 3\nDUPLICATE i=1,10\n  x[i] = i/W\nEND\n"
       "A = sum(x[i], i=1, 10)\nB = A/W\nC = sum(x[i]/W, i=1, 10)"},
      {"two statements of a line above a sum",
       "W = 3; y = 2/W\nA = sum(W*j, j=1, 10)\nB = A/W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lay(c.text);
    for (const int scale : {1, 6}) {
      SCOPED_TRACE(scale);
      FormattedPaper paper;
      paper.Width = 800 * scale;
      paper.LeftMargin = 30 * scale;
      paper.RightMargin = 20 * scale;
      paper.ScaleX = paper.ScaleY = scale;
      paper.PageHeight = 100000 * scale;
      page_.FontSize = 16 * scale;
      page_.Print(paper);
      ASSERT_FALSE(page_.LayoutFailed());
      // The sum sign's box in these fonts is a whole line high and holds
      // its own limits: it is left out.
      std::vector<const DisplayItem*> texts, lines;
      for (const DisplayItem& d : page_.Items()) {
        if (d.Kind == DisplayItemKind::Text && d.Slot != kSlotSymbol)
          texts.push_back(&d);
        if (d.Kind == DisplayItemKind::Line) lines.push_back(&d);
      }
      ASSERT_GT(texts.size(), 15u);
      ASSERT_GE(lines.size(), 2u);
      for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
          EXPECT_FALSE(Overlap(*texts[i], *texts[j]))
              << Where(*texts[i]) << " over " << Where(*texts[j]);
      for (const DisplayItem* l : lines)
        for (const DisplayItem* t : texts)
          EXPECT_FALSE(Overlap(*l, *t))
              << "line " << Where(*l) << " through " << Where(*t);
    }
    page_.FontSize = 16;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

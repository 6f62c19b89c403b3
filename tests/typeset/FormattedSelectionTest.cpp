// FormattedSelectionTest.cpp - selecting, dragging and copying on the
// formatted page laid out with fonts whose characters are size div 2 wide
// and whose "Hg" is size + size div 4 high: clicks and drags of every kind
// of item, the activation guard, Select All on a long page, the text of a
// selected item and the pieces of a copy.
#include "typeset/FormattedPage.h"

#include <gtest/gtest.h>

#include <string>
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
#include "core/model/Routines.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

// A press this long after the activation counts [ms].
constexpr std::uint32_t kPastGuardMs = 100;

// The selection flag and drag offsets of one item, read from its record.
struct ItemState {
  bool* Selected = nullptr;
  std::int32_t* X = nullptr;
  std::int32_t* Y = nullptr;
};

class FormattedSelectionTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    page_.FontSize = 16;
    page_.AvgCharWidth = 8;
    page_.ClientWidth = 4000;
    activated_ = G().clock->TickCount();
    clock().AdvanceMs(kPastGuardMs);
  }

  void Lay(const std::string& text) {
    SetEquations(text);
    CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
    ASSERT_FALSE(HasError()) << ErrorNumber() << " compiling " << text;
    page_.Source.Text = text;
    FillPageLists(page_.Source);
    page_.DrawFormatEqns();
    ASSERT_FALSE(page_.LayoutFailed());
  }

  static EquationRec* Eqn(std::string start, EquationRec* first = nullptr) {
    std::erase(start, ' ');
    if (!first) first = G().MainBlock->FirstEqnHndl;
    for (EquationRec* e = first; e; e = e->NextEqn) {
      std::string_view text = e->PEqn;
      if (text.starts_with('~')) text.remove_prefix(1);
      if (UpperAscii(std::string(text)).starts_with(UpperAscii(start)))
        return e;
    }
    ADD_FAILURE() << "no equation " << start;
    return nullptr;
  }

  // The number of user routine `name`.
  static std::int32_t Routine(const char* name) {
    const auto& table = G().FuncProcTable;
    for (std::size_t n = 0; n < table.size(); ++n)
      if (table[n] && table[n]->Name == name)
        return static_cast<std::int32_t>(n);
    ADD_FAILURE() << "no routine " << name;
    return 0;
  }

  static BlockRec* Block(const char* name) {
    for (const auto& b : G().BlockList)
      if (b && b->Name == name) return b.get();
    ADD_FAILURE() << "no block " << name;
    return nullptr;
  }

  // The first box that `pick` accepts.
  template <typename Pick>
  const FormatRec* BoxWhere(Pick pick) const {
    for (const FormattedPageBox& b : page_.Boxes())
      if (pick(b.Rec)) return &b.Rec;
    return nullptr;
  }

  // A click or drag from `from` by (dx, dy), in page pixels.
  void Drag(Point32 from, int dx, int dy) {
    ASSERT_TRUE(page_.FormMouseDown(from, activated_));
    page_.FormMouseMove({from.X + dx, from.Y + dy});
    EXPECT_TRUE(page_.FormMouseUp({from.X + dx, from.Y + dy}));
  }

  static Point32 Middle(const Rect32& r, std::int32_t ox, std::int32_t oy) {
    return {(r.Left + r.Right) / 2 + ox, (r.Top + r.Bottom) / 2 + oy};
  }

  FixedWidthTypesetMetrics metrics_;
  FormattedPage page_{metrics_};
  std::uint32_t activated_ = 0;
};

// A routine, a module, an equation with a comment behind it.
constexpr char kEveryKind[] =
    "FUNCTION f(a)\n  f := 2*a\nEND\n"
    "MODULE m(u : v)\n  v = 3*u\nEND\n"
    "x = f(2) \"the double\"\nCALL m(x : y)\n";

TEST_F(FormattedSelectionTest, SmallMovesToggleAndLargerOnesMoveEveryItem) {
  ASSERT_NO_FATAL_FAILURE(Lay(kEveryKind));
  enum class Kind { Equation, Header, Footer, BlockHeader, BlockFooter, Comment };
  struct KindCase {
    const char* name;
    Kind kind;
  };
  const KindCase kinds[] = {
      {"equation", Kind::Equation},        {"function header", Kind::Header},
      {"function footer", Kind::Footer},   {"block header", Kind::BlockHeader},
      {"block footer", Kind::BlockFooter}, {"comment", Kind::Comment},
  };
  struct MoveCase {
    int dx, dy;
    bool moves;  // more than one pixel either way
  };
  const MoveCase moves[] = {
      {1, 1, false}, {-1, -1, false}, {1, -1, false}, {0, 0, false},
      {-1, 1, false}, {2, 0, true},   {0, -2, true},  {-3, 5, true},
      {1, 2, true}};
  const std::int32_t f = Routine("f");
  BlockRec* m = Block("m");
  EquationRec* x = Eqn("x=");
  ASSERT_TRUE(f && m && x);
  FormattedMark& head = page_.RoutineMark(f);
  FormattedMark& foot = page_.RoutineMark(-f);
  CommentInfoRec* note = nullptr;
  for (CommentInfoRec& c : G().CommentChain)
    if (c.ShowinFormat) note = &c;
  ASSERT_NE(note, nullptr);

  for (const KindCase& k : kinds) {
    SCOPED_TRACE(k.name);
    ItemState item;
    const FormatRec* box = nullptr;
    switch (k.kind) {
      case Kind::Equation:
        item = {&x->FormatEqnSelected, &x->OffsetX, &x->OffsetY};
        box = BoxWhere([&](const FormatRec& r) { return r.theEqn == x; });
        break;
      case Kind::Header:
        item = {&head.Selected, &head.OffsetX, &head.OffsetY};
        box = BoxWhere([](const FormatRec& r) { return !r.theEqn && r.FuncNo > 0; });
        break;
      case Kind::Footer:
        item = {&foot.Selected, &foot.OffsetX, &foot.OffsetY};
        box = BoxWhere([](const FormatRec& r) { return !r.theEqn && r.FuncNo < 0; });
        break;
      case Kind::BlockHeader:
        item = {&m->FormatHeaderSelected, &m->HeaderOffsetX, &m->HeaderOffsetY};
        box = BoxWhere([](const FormatRec& r) {
          return !r.theEqn && r.FuncNo == 0 && r.BlockNo > 0;
        });
        break;
      case Kind::BlockFooter:
        item = {&m->FormatFooterSelected, &m->FooterOffsetX, &m->FooterOffsetY};
        box = BoxWhere([](const FormatRec& r) {
          return !r.theEqn && r.FuncNo == 0 && r.BlockNo < 0;
        });
        break;
      case Kind::Comment:
        item = {&note->FormatSelected, &note->OffsetX, &note->OffsetY};
        break;
    }
    const Rect32 rect =
        box ? box->theBox
            : Rect32{note->Box.Left, note->Box.Top, note->Box.Right,
                     note->Box.Bottom};
    ASSERT_LT(rect.Left, rect.Right);
    for (const MoveCase& mv : moves) {
      SCOPED_TRACE(testing::Message() << "move " << mv.dx << ", " << mv.dy);
      const bool was = *item.Selected;
      const std::int32_t ox = *item.X;
      const std::int32_t oy = *item.Y;
      // Pressed where it is drawn: its box moved by its offsets.
      ASSERT_NO_FATAL_FAILURE(Drag(Middle(rect, ox, oy), mv.dx, mv.dy));
      EXPECT_EQ(*item.Selected, mv.moves ? was : !was);
      const bool takes_move = mv.moves || k.kind == Kind::Comment;
      EXPECT_EQ(*item.X, ox + (takes_move ? mv.dx : 0));
      EXPECT_EQ(*item.Y, oy + (takes_move ? mv.dy : 0));
      page_.DrawFormatEqns();
    }
    // A click where the item was before it moved finds nothing there.
    const Point32 old_place = Middle(rect, 0, 0);
    if (*item.X != 0 && k.kind != Kind::Comment) {
      EXPECT_LT(page_.ItemAt(old_place), 0);
    }
  }
}

TEST_F(FormattedSelectionTest, EmptyPageClickClearsAllButNotRightAfterActivation) {
  ASSERT_NO_FATAL_FAILURE(Lay(kEveryKind));
  EquationRec* x = Eqn("x=");
  const std::int32_t f = Routine("f");
  ASSERT_TRUE(x && f);
  x->FormatEqnSelected = true;
  page_.RoutineMark(-f).Selected = true;
  for (CommentInfoRec& c : G().CommentChain) c.FormatSelected = c.ShowinFormat;
  EXPECT_TRUE(page_.IsSelected(/*onlyEqns=*/true));
  const Point32 empty{3900, 2};
  ASSERT_LT(page_.ItemAt(empty), 0);

  // The press that activates the window does nothing.
  const std::uint32_t now = G().clock->TickCount();
  EXPECT_FALSE(page_.FormMouseDown(empty, now - kPastGuardMs + 1));
  EXPECT_FALSE(page_.FormMouseUp(empty));
  EXPECT_TRUE(x->FormatEqnSelected);

  EXPECT_TRUE(page_.FormMouseDown(empty, now - kPastGuardMs));
  EXPECT_FALSE(page_.FormMouseUp(empty));  // no drag began
  EXPECT_FALSE(x->FormatEqnSelected);
  EXPECT_FALSE(page_.RoutineMark(-f).Selected);
  for (const CommentInfoRec& c : G().CommentChain)
    EXPECT_FALSE(c.FormatSelected);
  EXPECT_FALSE(page_.IsSelected(/*onlyEqns=*/false));
}

// A comment the page no longer shows keeps its last box: a press there
// must not pick it up.
TEST_F(FormattedSelectionTest, HiddenCommentIsNotHit) {
  ASSERT_NO_FATAL_FAILURE(Lay(kEveryKind));
  const CommentInfoRec* note = nullptr;
  for (const CommentInfoRec& c : G().CommentChain)
    if (c.ShowinFormat) note = &c;
  ASSERT_NE(note, nullptr);
  const Rect32 was{note->Box.Left, note->Box.Top, note->Box.Right,
                   note->Box.Bottom};
  ASSERT_TRUE(page_.FormMouseDown(Middle(was, 0, 0), activated_));
  EXPECT_TRUE(page_.Drag().MovingComment);
  page_.FormMouseUp(Middle(was, 0, 0));
  page_.Options.DisplayComments = false;
  page_.DrawFormatEqns();
  ASSERT_LT(page_.ItemAt(Middle(was, 0, 0)), 0);
  ASSERT_TRUE(page_.FormMouseDown(Middle(was, 0, 0), activated_));
  EXPECT_FALSE(page_.Drag().MovingComment);
  EXPECT_FALSE(page_.IsSelected(/*onlyEqns=*/false));
}

TEST_F(FormattedSelectionTest, SelectedCommentCountsUnlessOnlyEquationsAsked) {
  ASSERT_NO_FATAL_FAILURE(Lay(kEveryKind));
  for (CommentInfoRec& c : G().CommentChain) c.FormatSelected = c.ShowinFormat;
  EXPECT_TRUE(page_.IsSelected(/*onlyEqns=*/false));
  EXPECT_FALSE(page_.IsSelected(/*onlyEqns=*/true));
}

TEST_F(FormattedSelectionTest, SelectAllReachesTheEndOfALongPage) {
  std::string text = "\"first\"\n";
  for (int i = 0; i < 1100; ++i)
    text += "x" + std::to_string(i) + " = " + std::to_string(i + 2) + "\n";
  ASSERT_NO_FATAL_FAILURE(Lay(text));
  ASSERT_GT(page_.Boxes().back().Rec.theBox.Top, 32766);
  page_.SelectAll();
  for (const FormattedPageBox& b : page_.Boxes())
    ASSERT_TRUE(b.Rec.theEqn && b.Rec.theEqn->FormatEqnSelected);
  for (const CommentInfoRec& c : G().CommentChain)
    EXPECT_FALSE(c.FormatSelected);
  EXPECT_TRUE(page_.IsSelected(/*onlyEqns=*/true));
}

// Inversions that overlap cancel there: a selected footer must not wipe
// out the last line of the selected equation above it. Every point of a
// selected item's box is inverted an odd number of times.
TEST_F(FormattedSelectionTest, SelectedNeighboursStayInverted) {
  ASSERT_NO_FATAL_FAILURE(Lay(kEveryKind));
  page_.SelectAll();
  page_.DrawFormatEqns();
  std::vector<Rect32> inverted;
  for (const DisplayItem& d : page_.Items())
    if (d.Kind == DisplayItemKind::Invert) inverted.push_back(d.Box);
  ASSERT_GT(inverted.size(), page_.Boxes().size());  // an overlap at least
  for (const FormattedPageBox& b : page_.Boxes()) {
    const Rect32& r = b.Rec.theBox;
    for (int y = r.Top; y < r.Bottom; ++y) {
      const Point32 p{(r.Left + r.Right) / 2, y};
      int times = 0;
      for (const Rect32& v : inverted)
        if (p.X >= v.Left && p.X < v.Right && p.Y >= v.Top && p.Y < v.Bottom)
          ++times;
      ASSERT_EQ(times % 2, 1) << "at y " << y;
    }
  }
}

TEST_F(FormattedSelectionTest, DragOffsetsStayWithinSixteenBits) {
  ASSERT_NO_FATAL_FAILURE(Lay("x = 1\n"));
  EquationRec* x = Eqn("x=");
  ASSERT_NE(x, nullptr);
  x->OffsetX = 32000;
  x->OffsetY = -32000;
  page_.DrawFormatEqns();
  const Rect32 box = page_.Boxes().front().Rec.theBox;
  ASSERT_NO_FATAL_FAILURE(
      Drag(Middle(box, x->OffsetX, x->OffsetY), 1000, -1000));
  EXPECT_EQ(x->OffsetX, 32767);
  EXPECT_EQ(x->OffsetY, -32768);
}

TEST_F(FormattedSelectionTest, TextOfASelectedItem) {
  ASSERT_NO_FATAL_FAILURE(
      Lay("FUNCTION f(a) {doubles}\n  f := 2*a\nEND\n"
          "PROCEDURE p(a : b)\n  IF (a < 2) THEN b := 1 ELSE b := 2\nEND\n"
          "MODULE m(u : v) \"three\"\n  v = 3*u\nEND\n"
          "x = 2 [m]\nT1[2] = 3 [m] + x\nz = 5 {five}\n"
          "DUPLICATE i=1,10\n  w[i] = i\nEND\n"
          "CALL p(x : y)\nCALL m(x : q)\nr = f(x)\n"
          "k[1..3] = [0.5, 1.2, 0.3]\n"));
  const std::string& text = page_.Source.Text;
  const std::int32_t f_no = Routine("f");
  BlockRec* m = Block("m");
  ASSERT_TRUE(f_no && m);
  EquationRec* z = Eqn("z=");
  EquationRec* w1 = Eqn("w[1]");
  ASSERT_TRUE(z && w1);
  const std::string z_source = text.substr(static_cast<std::size_t>(z->SelBeg), 5);
  ASSERT_EQ(z_source, "z = 5");

  struct TextCase {
    const char* name;
    FormatRec rec;
    std::string peqn;  // put in the equation's stored text; "" keeps it
    bool units_for_constants;
    std::string expected;
    bool from_text;  // taken from the Equations text
  };
  const TextCase cases[] = {
      {"function header", {{}, nullptr, f_no, 0}, "", true, "FUNCTION f(a)",
       true},
      {"function footer", {{}, nullptr, -f_no, 0}, "", true, "End \r\n\r\n",
       false},
      {"block header", {{}, nullptr, 0, m->Tag}, "", true, "MODULE m(u : v) ",
       true},
      {"block footer", {{}, nullptr, 0, -m->Tag}, "", true, "End \r\n\r\n",
       false},
      {"generated jump label", {{}, z, 0, 0}, "30002:", true, "", false},
      {"marker 254", {{}, z, 0, 0}, "z=5\xFE", true, "z = 5", true},
      {"at sign", {{}, z, 0, 0}, "z=@5", true, "z = 5", true},
      {"marker 199", {{}, z, 0, 0}, "\xC7z=5", true, "z = 5", true},
      {"called function", {{}, z, 0, 0}, "~z=5", true, "z=5", false},
      // The loop's own equation stands for the unrolled copies.
      {"duplicate", {{}, w1, 0, 0}, "", true, "w[i]=i    for i=1 to 10",
       false},
      {"units of constants off", {{}, Eqn("x="), 0, 0}, "", false, "x=2", false},
      {"index after the digits of a name", {{}, Eqn("T1[2]"), 0, 0}, "", false,
       "T1[2]=3+x", false},
      {"units of constants on", {{}, Eqn("x="), 0, 0}, "", true, "x=2[m]",
       false},
      // Its first element's equation stands for the whole statement.
      {"array assignment", {{}, Eqn("k[1]"), 0, 0}, "", true,
       "k[1..3] = [0.5, 1.2, 0.3]", false},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.rec.theEqn || c.rec.FuncNo || c.rec.BlockNo);
    if (c.rec.theEqn && !c.peqn.empty()) c.rec.theEqn->PEqn = c.peqn;
    page_.Options.UnitsForConstants = c.units_for_constants;
    bool used = false;
    // Unselected, it gives nothing.
    EXPECT_EQ(page_.GetSelectedText(c.rec, used), "");
    page_.SelectAll();
    if (c.rec.theEqn) c.rec.theEqn->FormatEqnSelected = true;
    EXPECT_EQ(page_.GetSelectedText(c.rec, used), c.expected);
    EXPECT_EQ(used, c.from_text);
    // Reading it cleared its selection.
    used = false;
    EXPECT_EQ(page_.GetSelectedText(c.rec, used), "");
    page_.UnselectAll();
  }
}

// A one-line IF is copied as its source; the statements it was translated
// into are that same text and are not taken again.
TEST_F(FormattedSelectionTest, OneLineIfTakesItsPartsAlong) {
  ASSERT_NO_FATAL_FAILURE(
      Lay("PROCEDURE p(a : b)\n  IF (a < 2) THEN b := 1 ELSE b := 2\n"
          "  c := a\n  b := b + c\nEND\nCALL p(1 : y)\n"));
  const std::int32_t p = Routine("p");
  ASSERT_GT(p, 0);
  EquationRec* first = G().FuncProcTable[static_cast<std::size_t>(p)]->FirstEqnHndl;
  EquationRec* test = first;
  while (test && !test->TestHndl) test = test->NextEqn;
  ASSERT_NE(test, nullptr);
  EquationRec* after = Eqn("c:=a", first);
  ASSERT_NE(after, nullptr);
  page_.SelectAll();
  bool used = false;
  EXPECT_EQ(page_.GetSelectedText({{}, test, p, 0}, used),
            "IF (a < 2) THEN b := 1 ELSE b := 2");
  EXPECT_TRUE(used);
  for (EquationRec* e = first; e; e = e->NextEqn)
    if (e->SelBeg == test->SelBeg) {
      EXPECT_FALSE(e->FormatEqnSelected) << e->PEqn;
    }
  EXPECT_TRUE(after->FormatEqnSelected);
}

TEST_F(FormattedSelectionTest, CopyTakesPicturesAndTextsInPageOrder) {
  page_.FontSize = 13;
  ASSERT_NO_FATAL_FAILURE(Lay(kEveryKind));
  const std::int32_t f = Routine("f");
  BlockRec* m = Block("m");
  EquationRec* x = Eqn("x=");
  ASSERT_TRUE(f && m && x);
  Rect32 box;
  for (const FormattedPageBox& b : page_.Boxes())
    if (b.Rec.theEqn == x) box = b.Rec.theBox;
  page_.RoutineMark(f).Selected = true;
  page_.RoutineMark(-f).Selected = true;
  m->FormatHeaderSelected = m->FormatFooterSelected = true;
  x->FormatEqnSelected = true;
  const std::vector<FormattedCopyPiece> pieces = page_.CopyPieces();
  ASSERT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces[0].Text, "FUNCTION f(a)\r\n");
  EXPECT_EQ(pieces[1].Text, "End f\r\n\r\n");
  EXPECT_EQ(pieces[2].Text, "MODULE m(u : v)\n\r\n");
  EXPECT_EQ(pieces[3].Text, "end m\r\n\r\n");
  const FormattedCopyPiece& picture = pieces[4];
  ASSERT_TRUE(picture.IsPicture());
  // At size 13 a character is 6 wide and a line 16 high: "x = f(2)"
  // spans more than its 8 characters' 48 pixels, and 5 pixels in.
  EXPECT_GT(picture.Width, 48 + 20);
  EXPECT_GE(picture.Height, 16 + 10);
  // The page's box at the same size is the layout's widened by 3 on the
  // left, 6 on the right and 1 above and below.
  EXPECT_EQ(picture.Width, box.Right - box.Left - 9 + 20);
  EXPECT_EQ(picture.Height, box.Bottom - box.Top - 2 + 10);
  int texts = 0;
  for (const DisplayItem& d : picture.Picture) {
    if (d.Kind != DisplayItemKind::Text) continue;
    ++texts;
    EXPECT_EQ(d.FontPx, 13) << d.Text;
    EXPECT_GE(d.Box.Left, 5) << d.Text;
    EXPECT_GE(d.Box.Top, 0) << d.Text;
    EXPECT_LE(d.Box.Right, picture.Width) << d.Text;
    EXPECT_LE(d.Box.Bottom, picture.Height) << d.Text;
  }
  EXPECT_GT(texts, 0);
  EXPECT_FALSE(page_.IsSelected(/*onlyEqns=*/false));
  // The page's own drag offsets are not the picture's.
  EXPECT_EQ(x->OffsetX, 0);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// DiagramUndoTest.cpp - the one-level undo and Copy, Cut and Delete of the
// diagram's selection as records.
#include "diagram/DiagramUndo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "diagram/DiagramClip.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

using Kind = PlotObjecttype;

// Builds diagram records directly in the state that DiagramFormState() returns, then runs the
// undo, clip and paste functions on that same state, so no widgets take part. The Add helpers
// append to the object, text and button lists and hand back a reference for further settings. A
// typical test draws something, takes an undo copy or lets a command take one, changes the lists
// and compares Picture() before and after RestoreBackup. Records belong to their lists through
// unique_ptr, so a reference is dead once its record is erased, and tests read the lists again
// after a delete or restore.
class DiagramUndoTest : public ProgramTest {
 protected:
  static DiagramFormRec& Form() { return DiagramFormState(); }
  // The reference is to the heap record and not to the slot in the vector, so later calls that
  // grow the list leave it valid. A left of 5 gives the rectangle 5, 10, 55, 60.
  static DiagramObjectRec& AddObject(Kind kind, std::int16_t left,
                                     std::int32_t window_no = 0) {
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = kind;
    o->WindowNo = window_no;
    o->theRect = SmallRect{left, 10, static_cast<std::int16_t>(left + 50), 60};
    Form().ObjectList.Objects.push_back(std::move(o));
    return *Form().ObjectList.Objects.back();
  }
  // The rectangle is left at its default; the paste test counts on its top being 0.
  static DiagramTextRec& AddText(const char* text, std::int32_t window_no = 0) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theText = text;
    t->WindowNo = window_no;
    Form().TextList.push_back(std::move(t));
    return *Form().TextList.back();
  }
  // WindowNo keeps its default, which must be 0 for the tests that copy or cut the button from
  // window 0.
  static TPlotButton& AddButton(const char* caption) {
    auto b = std::make_unique<TPlotButton>();
    b->Caption = caption;
    Form().ButtonList.push_back(std::move(b));
    return *Form().ButtonList.back();
  }
  // The lefts of the objects and the texts of the items, in list order.
  static std::string Picture() {
    // Buttons are left out and windows are not told apart, so tests check ButtonList separately
    // and see other windows' texts here too. Each entry ends in a space, which the expected
    // strings must include.
    std::string s;
    for (const auto& o : Form().ObjectList.Objects)
      s += std::to_string(o->theRect.Left) + " ";
    for (const auto& t : Form().TextList) s += t->theText + " ";
    return s;
  }
  // Not const, because RestoreBackup can write the stored client size back through this argument.
  DiagramClientSize client_{400, 300};
};

TEST_F(DiagramUndoTest, UndoWithoutACopyLeavesTheDrawing) {
  AddObject(Kind::PLine, 5);
  AddText("a");
  EXPECT_FALSE(HasBackup());
  // False tells the caller that nothing was restored; the lists and the client size must then be
  // as before.
  EXPECT_FALSE(RestoreBackup(0, client_));
  EXPECT_EQ(Picture(), "5 a ");
  EXPECT_EQ(client_, (DiagramClientSize{400, 300}));
}

// Restoring has to exchange the drawing with the copy instead of using the copy up. For the moved
// object the picture goes from "5 70 a b " to "99 70 a b ", back to the first on one Undo and to
// the second again on the next.
TEST_F(DiagramUndoTest, UndoTwiceReturnsToTheStateBeforeTheFirst) {
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the edits reach the drawing
    // through the static helpers.
    void (*edit)();
    const char* edited;
  };
  const Case cases[] = {
      {"object moved", [] { Form().ObjectList.Objects[0]->theRect.Left = 99; },
       "99 70 a b "},
      {"text changed", [] { Form().TextList[1]->theText = "z"; }, "5 70 a z "},
      {"object deleted", [] { Form().ObjectList.Objects.erase(
                                  Form().ObjectList.Objects.begin()); },
       "70 a b "},
      {"text added", [] { AddText("c"); }, "5 70 a b c "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so records left by the case before would show up in Picture().
    Form().ObjectList.Objects.clear();
    Form().TextList.clear();
    AddObject(Kind::PLine, 5);
    AddObject(Kind::PBox, 70).Angle = 30;
    AddText("a");
    AddText("b");
    MakeBackup(0, client_);
    ASSERT_TRUE(HasBackup());
    c.edit();
    EXPECT_EQ(Picture(), c.edited);
    ASSERT_TRUE(RestoreBackup(0, client_));
    EXPECT_EQ(Picture(), "5 70 a b ");
    ASSERT_TRUE(RestoreBackup(0, client_));  // a second Undo redoes
    EXPECT_EQ(Picture(), c.edited);
  }
}

// Points, drop-down items and slider settings must be independent of the originals, while picture
// bytes are shared so that an undo copy doesn't double a large picture.
TEST_F(DiagramUndoTest, CopyIsByValueAndSharesPictureBytes) {
  DiagramObjectRec& pic = AddObject(Kind::PMeta, 5);
  pic.aMeta = PictureBytes::Bytes{1, 2, 3, 4};
  DiagramObjectRec& poly = AddObject(Kind::PPolyLine, 9);
  poly.Pts.assign(500, PlotPoint{3, 4});
  DiagramTextRec& t = AddText("in");
  t.DropDown = TDropDown{};
  t.DropDown->Items = {"one", "two"};
  t.DropDown->ItemIndex = 1;
  t.Slider = TSlider{};
  t.Slider->IntegersOnly = true;
  MakeBackup(0, client_);
  // This refers into the stored copy itself, so it may not be used after DisposeBackup below.
  const DiagramUndoCopy& copy = *Form().UndoCopy;
  ASSERT_EQ(copy.Objects.size(), 2u);
  EXPECT_NE(copy.Objects[0].get(), &pic);
  EXPECT_TRUE(copy.Objects[0]->aMeta.SharesWith(pic.aMeta));
  EXPECT_EQ(copy.Objects[1]->Pts.size(), 500u);
  // The original is changed after the copy was taken; a copy that shared its points would now read
  // 7, 7 too.
  poly.Pts[0] = PlotPoint{7, 7};
  EXPECT_EQ(copy.Objects[1]->Pts[0], (PlotPoint{3, 4}));
  t.DropDown->Items[0] = "changed";
  // Asserted, not merely expected, because the next lines dereference the optional.
  ASSERT_TRUE(copy.Items[0]->DropDown);
  EXPECT_EQ(copy.Items[0]->DropDown->Items[0], "one");
  EXPECT_EQ(copy.Items[0]->DropDown->ItemIndex, 1);
  ASSERT_TRUE(copy.Items[0]->Slider);
  EXPECT_TRUE(copy.Items[0]->Slider->IntegersOnly);
  DisposeBackup();
  EXPECT_FALSE(HasBackup());
}

// The copy is taken in window 0 at 400 x 300. Restoring it in window 1 must leave that window's
// size and the main window's old picture alone, and must not lose what is stored for window 0.
TEST_F(DiagramUndoTest, ClientSizeAndOldPictureComeBackOnlyInTheWindowThatTookIt) {
  Form().Main.OldPicture = OldDiagramPicture{8, 100, 100, {9}};
  Form().Main.DiagramOffset = PlotPoint{5, 6};
  MakeBackup(0, client_);
  Form().Main.OldPicture.reset();
  Form().Main.DiagramOffset = PlotPoint{0, 0};

  DiagramClientSize other{10, 20};
  ASSERT_TRUE(RestoreBackup(1, other));  // another window: lists only
  EXPECT_EQ(other, (DiagramClientSize{10, 20}));
  EXPECT_FALSE(Form().Main.OldPicture);

  DiagramClientSize now{500, 300};
  // The size is exchanged like the lists: this call turns 500 x 300 into 400 x 300, and the next
  // one in the same window gives 500 x 300 back.
  ASSERT_TRUE(RestoreBackup(0, now));
  EXPECT_EQ(now, (DiagramClientSize{400, 300}));
  ASSERT_TRUE(Form().Main.OldPicture);
  EXPECT_EQ(Form().Main.DiagramOffset, (PlotPoint{5, 6}));
  ASSERT_TRUE(RestoreBackup(0, now));
  EXPECT_EQ(now, (DiagramClientSize{500, 300}));
}

// Group and members hold raw pointers to each other, so restored records need these links set to
// the new addresses. A link still holding an old address would point to a deleted record.
TEST_F(DiagramUndoTest, RestoredGroupAndMembersNameEachOther) {
  DiagramObjectRec& line = AddObject(Kind::PLine, 5);
  DiagramTextRec& text = AddText("t");
  TPlotButton& button = AddButton("b");
  DiagramObjectRec& group = AddObject(Kind::PGroup, 0);
  // Entries 1, 3 and 5 stay at their defaults. The checks after the restore read entries 0 and 2,
  // so the entries have to keep their positions.
  group.GroupList = std::vector<GroupEntry>(6);
  (*group.GroupList)[0].kind = GroupEntry::Kind::Member;
  (*group.GroupList)[0].Object = &line;
  (*group.GroupList)[2].kind = GroupEntry::Kind::Member;
  (*group.GroupList)[2].Item = &text;
  (*group.GroupList)[4].kind = GroupEntry::Kind::Member;
  (*group.GroupList)[4].Button = &button;
  // The link is stored on both sides: the entries name the members, and each member names the
  // group.
  line.InGroup = text.inGroup = button.inGroup = &group;

  MakeBackup(0, client_);
  // The button is deliberately not selected, so it outlives the delete and can show what happens
  // to its link.
  for (auto& o : Form().ObjectList.Objects) o->Selected = true;
  Form().TextList[0]->Selected = true;
  CopytoClip(0, client_, DiagramClipCommand::Delete);
  EXPECT_TRUE(Form().ObjectList.Objects.empty());
  EXPECT_EQ(button.inGroup, nullptr);  // its group is gone

  ASSERT_TRUE(RestoreBackup(0, client_));
  ASSERT_EQ(Form().ObjectList.Objects.size(), 2u);
  // The references line, text and group died with the delete, so the new records are looked up in
  // the lists.
  DiagramObjectRec* g = Form().ObjectList.Objects[1].get();
  const auto& entries = *g->GroupList;
  EXPECT_EQ(entries[0].Object, Form().ObjectList.Objects[0].get());
  EXPECT_EQ(entries[2].Item, Form().TextList[0].get());
  EXPECT_EQ(Form().ObjectList.Objects[0]->InGroup, g);
  EXPECT_EQ(Form().TextList[0]->inGroup, g);
  // The button was never deleted or restored, yet its link, cleared by the delete, must now name
  // the new group record.
  EXPECT_EQ(button.inGroup, g);
}

// The undo copy covers objects and texts but not buttons, so Undo after a Cut returns the line
// alone. The test never calls MakeBackup: CopytoClip takes the copy itself before it cuts.
TEST_F(DiagramUndoTest, CutButtonsDoNotComeBack) {
  AddObject(Kind::PLine, 5).Selected = true;
  AddButton("b").Selected = true;
  CopytoClip(0, client_, DiagramClipCommand::Cut);
  EXPECT_TRUE(Form().ButtonList.empty());
  ASSERT_TRUE(RestoreBackup(0, client_));
  EXPECT_EQ(Picture(), "5 ");
  EXPECT_TRUE(Form().ButtonList.empty());
}

TEST_F(DiagramUndoTest, CopyCutAndDeleteOfTheSelection) {
  struct Case {
    DiagramClipCommand command;
    bool empties_clipboard;
    // Serves for the texts as well, since one object and one text of window 0 are selected: one of
    // each for Copy and Cut, none for Delete.
    std::size_t objects_in_clip;
    const char* left;
  };
  // Cut and Delete take out the box at 70 and the text "b". The text "other" is selected too but
  // belongs to window 2, so a command for window 0 leaves it in place.
  const Case cases[] = {
      {DiagramClipCommand::Copy, true, 1, "5 70 a b other "},
      {DiagramClipCommand::Cut, true, 1, "5 a other "},
      {DiagramClipCommand::Delete, false, 0, "5 a other "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.command));
    Form().ObjectList.Objects.clear();
    Form().TextList.clear();
    AddObject(Kind::PLine, 5);
    AddObject(Kind::PBox, 70).Selected = true;
    AddText("a");
    DiagramTextRec& b = AddText("b");
    b.Selected = true;
    // Set so that the clip's text can be seen to have it cleared.
    b.HoldHidden = true;
    AddText("other", 2).Selected = true;  // another window's
    const DiagramClipOutcome out = CopytoClip(0, client_, c.command);
    EXPECT_EQ(out.kind, DiagramClipOutcome::Kind::Items);
    EXPECT_EQ(out.EmptyClipboard, c.empties_clipboard);
    EXPECT_EQ(out.Clip.Objects.size(), c.objects_in_clip);
    EXPECT_EQ(out.Clip.Items.size(), c.objects_in_clip);
    // Delete hands back an empty clip, so there is no first text to look at.
    if (!out.Clip.Items.empty()) {
      EXPECT_EQ(out.Clip.Items[0]->theText, "b");
      EXPECT_FALSE(out.Clip.Items[0]->HoldHidden);
    }
    EXPECT_EQ(Picture(), c.left);
    EXPECT_FALSE(AnyDiagramSelection(0));  // every command unselects
    // Unselecting is limited to the window of the command, so window 2 keeps its selection.
    EXPECT_TRUE(AnyDiagramSelection(2));
    EXPECT_TRUE(HasBackup());
  }
}

// With no selection Copy asks for the whole window and leaves the clip empty, whereas Cut and
// Delete report Nothing, change nothing and take no undo copy.
TEST_F(DiagramUndoTest, CopyWithNothingSelectedIsTheWholeWindow) {
  AddObject(Kind::PLine, 5);
  const DiagramClipOutcome copy = CopytoClip(0, client_, DiagramClipCommand::Copy);
  EXPECT_EQ(copy.kind, DiagramClipOutcome::Kind::WholeWindow);
  EXPECT_TRUE(copy.Clip.Objects.empty());
  for (const auto command : {DiagramClipCommand::Cut, DiagramClipCommand::Delete}) {
    // Removes any copy an earlier command left, so that HasBackup() below speaks for this command
    // alone.
    DisposeBackup();
    EXPECT_EQ(CopytoClip(0, client_, command).kind,
              DiagramClipOutcome::Kind::Nothing);
    EXPECT_FALSE(HasBackup());
    EXPECT_EQ(Picture(), "5 ");
  }
}

TEST_F(DiagramUndoTest, CopiedTextCarriesTheUpperCaseBoundName) {
  AddVariable(*G().MainBlock, "Speed_x");
  DiagramTextRec& bound = AddText("v");
  // A new variable goes to the end of the table, so NVars is its number.
  bound.VarNo = G().MainBlock->NVars;
  // The name stored in the record must not be trusted on Copy. It is looked up through VarNo, here
  // giving "SPEED_X" for "Speed_x", and becomes empty for the text below that is bound to no
  // variable.
  bound.VarName = "stale";
  bound.Selected = true;
  DiagramTextRec& plain = AddText("p");
  plain.VarName = "stale";
  plain.Selected = true;
  const DiagramClipOutcome out = CopytoClip(0, client_, DiagramClipCommand::Copy);
  ASSERT_EQ(out.Clip.Items.size(), 2u);
  EXPECT_EQ(out.Clip.Items[0]->VarName, "SPEED_X");
  EXPECT_EQ(out.Clip.Items[1]->VarName, "");
}

// A selected rich text takes precedence over the rest of the selection: the command returns it to
// the caller and removes nothing, not even the selected line at 70.
TEST_F(DiagramUndoTest, RichTextIsLeftToItsEditorAndCutRemovesIt) {
  DiagramObjectRec& rtf = AddObject(Kind::PRTF, 5);
  rtf.Selected = true;
  AddObject(Kind::PLine, 70).Selected = true;
  const DiagramClipOutcome out = CopytoClip(0, client_, DiagramClipCommand::Cut);
  EXPECT_EQ(out.kind, DiagramClipOutcome::Kind::RichText);
  EXPECT_EQ(out.RichText, &rtf);
  EXPECT_EQ(Picture(), "5 70 ");  // nothing else is cut
  // The outcome points at the record in the list, so out.RichText is dangling after this call.
  CutRichTextObject(*out.RichText);
  EXPECT_EQ(Picture(), "70 ");
  // Neither CopytoClip nor CutRichTextObject took an undo copy on this path.
  EXPECT_FALSE(HasBackup());
}

// The group's entry is a raw pointer to the member, so it has to be erased along with the line.
// The group itself stays, even with no entries left.
TEST_F(DiagramUndoTest, CutMemberLeavesItsGroupWithoutTheEntry) {
  DiagramObjectRec& line = AddObject(Kind::PLine, 5);
  DiagramObjectRec& group = AddObject(Kind::PGroup, 0);
  group.GroupList = std::vector<GroupEntry>(1);
  (*group.GroupList)[0].kind = GroupEntry::Kind::Member;
  (*group.GroupList)[0].Object = &line;
  line.InGroup = &group;
  line.Selected = true;
  CopytoClip(0, client_, DiagramClipCommand::Cut);
  // The line stood first; after the cut the group has moved up to index 0.
  ASSERT_EQ(Form().ObjectList.Objects.size(), 1u);
  EXPECT_TRUE(Form().ObjectList.Objects[0]->GroupList->empty());
}

TEST_F(DiagramUndoTest, PasteIntoTheSameAndAnotherWindow) {
  struct Case {
    std::int32_t into;
    std::int32_t point_x;  // of the polyline's first point
  };
  // Back in window 0 the polyline's points shift by 5, from 10 to 15; in window 3 they keep their
  // 10. The box's left goes from 70 to 80 in both cases.
  const Case cases[] = {{0, 15}, {3, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.into);
    Form().ObjectList.Objects.clear();
    Form().TextList.clear();
    Form().ButtonList.clear();
    DiagramObjectRec& poly = AddObject(Kind::PPolyLine, 5);
    poly.NPts = 2;
    poly.Pts = {PlotPoint{10, 20}, PlotPoint{40, 60}};
    poly.Selected = true;
    // Set on the original to show that a pasted object comes in unlocked.
    poly.Locked = true;
    AddObject(Kind::PBox, 70).Selected = true;
    DiagramTextRec& plain = AddText("p");
    // The plain text and the input both carry 4 here. Paste resets it to 0 for the plain text and
    // keeps it for the input.
    plain.VarNo_Left = 4;
    plain.Selected = true;
    DiagramTextRec& input = AddText("i");
    input.TextType = DiagTextType::inputvar;
    input.VarNo_Left = 4;
    input.Selected = true;
    AddButton("b").Selected = true;
    DiagramClipOutcome copy = CopytoClip(0, client_, DiagramClipCommand::Copy);
    // The clip is moved into the call, so copy.Clip may not be read afterwards.
    PasteDiagramItems(c.into, client_, std::move(copy.Clip));
    // Pasted records are appended in clip order: the originals are at 0 and 1, the polyline is at
    // 2 and the box at 3.
    ASSERT_EQ(Form().ObjectList.Objects.size(), 4u);
    const DiagramObjectRec& p = *Form().ObjectList.Objects[2];
    // Copy unselected the originals, so after the paste the selection is made up of the new items.
    EXPECT_TRUE(p.Selected);
    EXPECT_FALSE(p.Locked);
    EXPECT_EQ(p.WindowNo, c.into);
    EXPECT_EQ(p.Pts[0].X, c.point_x);
    EXPECT_EQ(Form().ObjectList.Objects[3]->theRect.Left, 80);
    ASSERT_EQ(Form().TextList.size(), 4u);
    EXPECT_EQ(Form().TextList[2]->VarNo_Left, 0);  // a plain text
    EXPECT_EQ(Form().TextList[3]->VarNo_Left, 4);
    EXPECT_EQ(Form().TextList[3]->theRect.Top, 10);  // from 0
    ASSERT_EQ(Form().ButtonList.size(), 2u);
    EXPECT_EQ(Form().ButtonList[1]->Bounds.Left, 10);
    EXPECT_EQ(Form().ButtonList[1]->WindowNo, c.into);
    // Undo takes the pasted objects and texts away; the button stays.
    ASSERT_TRUE(RestoreBackup(c.into, client_));
    // PasteDiagramItems took its undo copy before adding anything, which is why one restore is
    // enough.
    EXPECT_EQ(Picture(), "5 70 p i ");
    EXPECT_EQ(Form().ButtonList.size(), 2u);
  }
}

// A picture starts at 20, 20 and is divided by s only when s is above 1. So 390 x 100 shrinks
// although it would fit, because the factor 1.05 lifts s over 1, while 100 x 50 has s = 0.25 x
// 1.05 = 0.2625 and keeps its size. Ctrl skips the shrinking: 20 + 800 = 820.
TEST_F(DiagramUndoTest, PastedPictureSize) {
  struct Case {
    std::int32_t width, height;
    bool ctrl;
    Rect32 want;
  };
  // Client 400 x 300. 800 x 600: s = 2 x 1.05 = 2.1, 800 / 2.1 = 380.95,
  // 600 / 2.1 = 285.71. 390 x 100: s = 0.975 x 1.05 = 1.02375, giving
  // 380.95 and 97.68.
  const Case cases[] = {
      {800, 600, false, {20, 20, 401, 306}},
      {800, 600, true, {20, 20, 820, 620}},
      {390, 100, false, {20, 20, 401, 118}},
      {100, 50, false, {20, 20, 120, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The edges are rounded to the nearest pixel: 20 + 380.95 gives 401 and 20 + 97.68 gives 118.
    const Rect32 r = PastedPictureRect(c.width, c.height, client_, c.ctrl);
    EXPECT_EQ(r.Left, c.want.Left);
    EXPECT_EQ(r.Top, c.want.Top);
    EXPECT_EQ(r.Right, c.want.Right);
    EXPECT_EQ(r.Bottom, c.want.Bottom);
  }
}

TEST_F(DiagramUndoTest, PastedPictureObjectKeepsItsBytes) {
  // Client 400 x 300: 1000 x 800 gives s = max(2.5, 2.667) x 1.05 = 2.8,
  // 1000 / 2.8 = 357.14 and 800 / 2.8 = 285.71.
  const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 1, 2, 3};
  ASSERT_TRUE(PastePictureObject(2, client_, png, 1000, 800, false));
  ASSERT_EQ(Form().ObjectList.Objects.size(), 1u);
  const DiagramObjectRec& o = *Form().ObjectList.Objects[0];
  EXPECT_EQ(o.ObjectType, Kind::PMeta);
  // 20 + 357.14 rounds to 377 and 20 + 285.71 to 306.
  EXPECT_EQ(o.theRect, (SmallRect{20, 20, 377, 306}));
  EXPECT_EQ(o.aMeta, PictureBytes::Bytes(png.begin(), png.end()));
  EXPECT_EQ(o.WindowNo, 2);
  EXPECT_EQ(o.LineNo, 1);
  EXPECT_EQ(o.AspectRatio, 1.0L);
  EXPECT_TRUE(o.Selected);
  ASSERT_TRUE(RestoreBackup(2, client_));  // the paste is undone
  EXPECT_TRUE(Form().ObjectList.Objects.empty());
  // Nothing to show: only the undo copy is taken.
  DisposeBackup();
  // Empty picture bytes make the call return false, but the undo copy has been taken by then, so
  // even a refused paste fills the single undo slot.
  EXPECT_FALSE(PastePictureObject(0, client_, {}, 10, 10, false));
  EXPECT_TRUE(Form().ObjectList.Objects.empty());
  EXPECT_TRUE(HasBackup());
}

TEST_F(DiagramUndoTest, PastedRichTextShrinksIn25PixelSteps) {
  struct Case {
    const char* name;
    std::int32_t start;
    std::int32_t needs;  // the text scrolls below this height
    std::int32_t kept;
  };
  const Case cases[] = {
      // 300, 275, ..., 100, 75; at 50 it would scroll: back to 75.
      {"short text", 300, 60, 75},
      // 26 steps at most: 800 - 26 x 25 = 150.
      {"at most 26 steps", 800, 0, 150},
      // Steps stop once the height before the step was below 50:
      // ... 50, 25 (from 50), 0 (from 25).
      {"nothing to show", 300, -1000, 0},
      {"long text", 200, 201, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The callback answers whether the text would scroll at height h. The result is the last
    // height that did not scroll, or the starting height if the text scrolls from the outset, as
    // 200 does for a text needing 201.
    EXPECT_EQ(ShrunkRichTextHeight(c.start, [&c](std::int32_t h) { return h < c.needs; }),
              c.kept);
  }
  // Client 400 x 300: from (5, 20) to (380, 290); a text needing 60
  // pixels keeps 70 (270, 245, ..., 95, 70, then 45 scrolls) and ends at
  // 70 + 20 + 10; one that always scrolls keeps the whole height.
  struct Place {
    std::int32_t needs;
    SmallRect want;
  };
  for (const Place& p : {Place{60, {5, 20, 380, 100}}, Place{10000, {5, 20, 380, 290}}}) {
    SCOPED_TRACE(p.needs);
    // The list isn't cleared between the two places, so the checks use the returned reference
    // instead of an index.
    DiagramObjectRec& o = PasteRichTextObject(
        1, client_, PlainTextDocument("one\r\ntwo"),
        [&p](std::int32_t h) { return h < p.needs; });
    EXPECT_EQ(o.ObjectType, Kind::PRTF);
    EXPECT_EQ(o.theRect, p.want);
    EXPECT_TRUE(o.Selected);
    EXPECT_EQ(o.WindowNo, 1);
    EXPECT_FALSE(o.RichText.empty());
  }
}

TEST_F(DiagramUndoTest, PlainTextMakesAParagraphPerLine) {
  struct Case {
    const char* text;
    std::size_t paragraphs;
  };
  // A CR LF pair counts as one break, and a lone CR or LF as one each. A break at the end opens
  // one more, empty paragraph, and an empty text still has one paragraph.
  const Case cases[] = {{"one", 1}, {"one\r\ntwo", 2}, {"a\nb\rc", 3}, {"a\r\n", 2}, {"", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PlainTextDocument(c.text).Paragraphs.size(), c.paragraphs);
  }
  const ReportDocument doc = PlainTextDocument("one\r\ntwo");
  ASSERT_EQ(doc.Paragraphs[1].Items.size(), 1u);
  // std::get throws if the item is of another kind than a text run.
  EXPECT_EQ(std::get<ReportRun>(doc.Paragraphs[1].Items[0]).Text, "two");
}

TEST_F(DiagramUndoTest, PastedButtonLoadsTheGlyphItsFileNames) {
  TempDir dir;
  const std::filesystem::path glyph = dir.path() / "go.bmp";
  const std::string bytes = "BM fake glyph";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the paste reads it.
  std::ofstream(glyph, std::ios::binary) << bytes;
  TPlotButton& b = AddButton("go");
  b.GlyphFileName = glyph.string();
  b.Selected = true;
  DiagramClipOutcome copy = CopytoClip(0, client_, DiagramClipCommand::Copy);
  ASSERT_EQ(copy.Clip.Buttons.size(), 1u);
  copy.Clip.Buttons[0].GlyphBytes = {1, 2, 3};  // never taken from the record
  PasteDiagramItems(0, client_, std::move(copy.Clip));
  ASSERT_EQ(Form().ButtonList.size(), 2u);
  const TPlotButton& pasted = *Form().ButtonList[1];
  // The result must equal the file's content and not the 1, 2, 3 planted in the clip.
  EXPECT_EQ(std::string(pasted.GlyphBytes.begin(), pasted.GlyphBytes.end()), bytes);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

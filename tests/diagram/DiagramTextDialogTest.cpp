// DiagramTextDialogTest.cpp - the text item dialog's rules: refused
// fields, name bindings, accent words, several items at once, Apply/New
// and Cancel from the copy taken at set-up.
#include "diagram/DiagramTextDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ProgramFixture.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramNewText.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives DiagTextDlgModel without a window: a test opens it on an item or on nullptr, edits
// Fields() as a user would, ends with a call such as Ok, Apply or Cancel, and reads the result
// from the form's TextList. With nullptr the model works on the selected items, or on a new item
// that is in the list even while a field is refused. Tests share the list, the document's saved
// flag and the scripted message boxes with the model, so those that loop over cases clear what the
// last case left.
class DiagramTextDialogTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    sel_.window_no = 0;
  }
  std::vector<std::unique_ptr<DiagramTextRec>>& List() {
    // This is the live list the model changes, not a copy, so clearing it here destroys the items.
    return DiagramFormState().TextList;
  }
  DiagramTextRec& Add(const char* text, std::int32_t size, std::int32_t font) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theText = text;
    t->SizeNo = size;
    t->FontNo = font;
    t->theRect = SmallRect{10, 10, 50, 30};
    List().push_back(std::move(t));
    // The list holds pointers, so the reference stays good when more items are added; it ends when
    // the item is removed.
    return *List().back();
  }
  DiagramSelection sel_;
};

// Each bad field keeps the dialog open with the item as far as stored
// and still hidden; sizes 6 and 99 are the limits taken.
TEST_F(DiagramTextDialogTest, RefusedFieldsKeepTheDialog) {
  struct Case {
    const char* what;
    std::function<void(DiagTextDlgFields&)> edit;
    DiagTextField refused;
    const char* message;  // nullptr: no box
    std::int32_t size;    // the item's size afterwards
  };
  // Each row spoils or changes one field of an otherwise good item. The proposed "new text" is
  // refused whatever its case, and a refused size leaves the item's 12 in place.
  const Case cases[] = {
      {"new text", [](auto& f) { f.Text = "new text"; }, DiagTextField::Text, nullptr, 12},
      {"NEW Text", [](auto& f) { f.Text = "NEW Text"; }, DiagTextField::Text, nullptr, 12},
      {"size 5", [](auto& f) { f.Size = "5"; }, DiagTextField::Size, "Illegal input for Size.", 12},
      {"size 100", [](auto& f) { f.Size = "100"; }, DiagTextField::Size, "Illegal input for Size.", 12},
      {"size 6", [](auto& f) { f.Size = "6"; }, DiagTextField::None, nullptr, 6},
      {"size 99", [](auto& f) { f.Size = "99"; }, DiagTextField::None, nullptr, 99},
      {"left empty", [](auto& f) { f.Left = " "; }, DiagTextField::Left, "Illegal input for Left.", 12},
      {"top x1", [](auto& f) { f.Top = "x1"; }, DiagTextField::Top, "Illegal input for Top.", 12},
      {"name pump.x", [](auto& f) { f.Name = "pump.x"; }, DiagTextField::Name, "", 12},
      {"name pump3]", [](auto& f) { f.Name = "pump3]"; }, DiagTextField::Name, "", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List().clear();
    services().boxes.clear();
    // The counter is not reset between cases, so the beep is checked as a difference.
    const int beeps = services().beeps;
    clock().AdvanceMs(2000);
    DiagTextDlgModel dlg(nullptr, 0, sel_);
    ASSERT_TRUE(dlg.IsNew());
    EXPECT_EQ(dlg.Fields().Text, "new text");
    // Replaces the proposed text first, as it would be refused itself and hide the field under
    // test; the case's own edit may then put it back.
    dlg.Fields().Text = "Flow";
    c.edit(dlg.Fields());
    EXPECT_EQ(dlg.Ok(), c.refused);
    ASSERT_EQ(List().size(), 1U);
    EXPECT_EQ(List()[0]->SizeNo, c.size);
    EXPECT_EQ(List()[0]->Hidden, c.refused != DiagTextField::None);
    // An unchanged text is answered with a beep alone, the other refusals with a box.
    if (c.refused == DiagTextField::Text) {
      EXPECT_EQ(services().beeps, beeps + 1);
    }
    if (c.message == nullptr) {
      EXPECT_TRUE(services().boxes.empty());
    } else {
      ASSERT_EQ(services().boxes.size(), 1U);
      // An empty message in the table asks for one box without checking its wording.
      if (*c.message) {
        EXPECT_EQ(services().boxes[0].text, c.message);
      }
    }
  }
}

TEST_F(DiagramTextDialogTest, NameBindsEveryPropertyAndReopens) {
  DiagTextDlgModel dlg(nullptr, 0, sel_);
  dlg.Fields().Text = "Pump";
  dlg.Fields().Name = "pump[3]";
  ASSERT_EQ(dlg.Ok(), DiagTextField::None);
  const DiagramTextRec& t = *List()[0];
  const BlockRec& main = *G().MainBlock;
  struct Bound {
    std::int32_t var_no;
    const char* name;
  };
  // The index moves behind the property: "pump[3]" gives "pump.left[3]", not "pump[3].left". The
  // text variable also gets a $, which marks a string variable.
  const Bound bound[] = {{t.VarNo_Left, "pump.left[3]"},
                         {t.VarNo_Top, "pump.top[3]"},
                         {t.ColorVarNo, "pump.color[3]"},
                         {t.HideVarNo, "pump.hide[3]"},
                         {t.VarNo, "pump.text$[3]"}};
  for (const Bound& b : bound) {
    SCOPED_TRACE(b.name);
    ASSERT_GT(b.var_no, 0);
    EXPECT_EQ(VariableAt(main, b.var_no)->Name, b.name);
  }
  EXPECT_EQ(VariableAt(main, t.HideVarNo)->Guess, 0.0L);
  EXPECT_EQ(VariableAt(main, t.HideVarNo)->Value, 0.0L);

  // Opened again on the same item, the dialog shows the name as it was typed, index included.
  DiagTextDlgModel again(List()[0].get(), 0, sel_);
  EXPECT_FALSE(again.IsNew());
  EXPECT_EQ(again.Fields().Name, "pump[3]");
  // A name of blanks is accepted and unbinds the item: all five variable numbers go back to 0. t
  // still refers to the item, which is edited in place.
  again.Fields().Name = "  ";
  ASSERT_EQ(again.Ok(), DiagTextField::None);
  EXPECT_EQ(t.VarNo_Left, 0);
  EXPECT_EQ(t.VarNo_Top, 0);
  EXPECT_EQ(t.ColorVarNo, 0);
  EXPECT_EQ(t.HideVarNo, 0);
  EXPECT_EQ(t.VarNo, 0);
}

TEST_F(DiagramTextDialogTest, AccentWordsBecomeCodesOnce) {
  struct Case {
    const char* text;
    const char* stored;
    bool remeasure;
  };
  // Case is ignored, and a word is replaced only where it first occurs: the second _DOT stays.
  // Different words in one text are each replaced, as |plus and |minus show. Of these words, only
  // bar, hat and tilde ask for a new measurement.
  const Case cases[] = {
      {"a_DOT b_DOT", "a\\. b_DOT", false},
      {"m|star", "m*", false},
      {"x_ddot", "x\\:", false},
      {"a|plus b|minus", "a+ b\x96", false},
      {"v_bar", "v\\_", true},
      {"p_hat", "p\\^", true},
      {"n_Tilde", "n\\~", true},
      {"plain", "plain", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts the flag at the opposite of what is expected, so a call that left it alone would fail
    // in either direction.
    bool remeasure = !c.remeasure;
    EXPECT_EQ(AccentWordsToCodes(c.text, remeasure), c.stored);
    EXPECT_EQ(remeasure, c.remeasure);
  }
  // OK stores the converted text.
  DiagTextDlgModel dlg(nullptr, 0, sel_);
  dlg.Fields().Text = "a_DOT b_DOT";
  ASSERT_EQ(dlg.Ok(), DiagTextField::None);
  EXPECT_EQ(List()[0]->theText, "a\\. b_DOT");
}

TEST_F(DiagramTextDialogTest, SeveralItemsTakeOnlyTheChangedColour) {
  Add("a", 10, 1).Selected = true;
  Add("b", 14, 2).Selected = true;
  Add("c", 18, 3).Selected = true;
  Add("d", 20, 0);  // not selected
  for (auto& t : List()) t->TextColor = 0x00FF00;
  // Set to true so that the check at the end shows that OK itself marked the document as changed.
  DocumentState().DocumentSaved = true;
  DiagTextDlgModel dlg(nullptr, 0, sel_);
  ASSERT_TRUE(dlg.MultiSelected());
  // With several items selected, the first one stands for them all in the dialog.
  EXPECT_EQ(dlg.Item(), List()[0].get());
  dlg.Fields().TextColor = 0x0000FF;
  ASSERT_EQ(dlg.Ok(), DiagTextField::None);
  const std::int32_t sizes[] = {10, 14, 18, 20};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(List()[i]->TextColor, i < 3 ? 0x0000FF : 0x00FF00);
    EXPECT_EQ(List()[i]->SizeNo, sizes[i]);
    // The fonts were given as 1, 2, 3, 0, which is (i + 1) % 4. Each item must keep its own font
    // and size, not take the first item's.
    EXPECT_EQ(List()[i]->FontNo, static_cast<std::int32_t>((i + 1) % 4));
    EXPECT_EQ(List()[i]->theRect, (SmallRect{10, 10, 50, 30}));
  }
  EXPECT_FALSE(DocumentState().DocumentSaved);
}

TEST_F(DiagramTextDialogTest, NewPlacesTheNextLowerAndCancelRemovesAll) {
  DiagramTextRec& kept = Add("kept", 12, 0);
  kept.TextColor = 0x123456;
  DiagTextDlgModel dlg(nullptr, 0, sel_);
  ASSERT_TRUE(dlg.IsNew());
  dlg.Fields().Text = "first";
  dlg.Fields().Top = "100";
  ASSERT_EQ(dlg.Apply(), DiagTextField::None);
  // After a good Apply the fields already belong to the next item, 25 below the one just placed,
  // with the proposed text back.
  EXPECT_EQ(dlg.Fields().Top, "125");
  EXPECT_EQ(dlg.Fields().Text, "new text");
  // The unchanged "new text" is refused and starts nothing.
  EXPECT_EQ(dlg.Apply(), DiagTextField::Text);
  // The three are "kept", "first" and the item now being edited; the refused Apply added none.
  EXPECT_EQ(List().size(), 3U);
  dlg.Fields().Text = "second";
  ASSERT_EQ(dlg.Apply(), DiagTextField::None);
  ASSERT_EQ(List().size(), 4U);
  EXPECT_EQ(List()[1]->theText, "first");
  EXPECT_EQ(List()[1]->theRect.Top, 100);
  EXPECT_EQ(List()[2]->theText, "second");
  EXPECT_EQ(List()[2]->theRect.Top, 125);
  // Changes the old item behind the dialog's back, so that Cancel has something to restore besides
  // the new items it must remove. Items already applied go too.
  List()[0]->TextColor = 0;
  dlg.Cancel();
  ASSERT_EQ(List().size(), 1U);
  EXPECT_EQ(List()[0]->theText, "kept");
  EXPECT_EQ(List()[0]->TextColor, 0x123456);
}

TEST_F(DiagramTextDialogTest, DeleteRemovesTheItem) {
  Add("a", 12, 0);
  DiagramTextRec& b = Add("b", 12, 0);
  DocumentState().DocumentSaved = true;
  DiagTextDlgModel dlg(&b, 0, sel_);
  // The list owns the item, so b must not be used from here on.
  dlg.Delete();
  ASSERT_EQ(List().size(), 1U);
  EXPECT_EQ(List()[0]->theText, "a");
  EXPECT_FALSE(DocumentState().DocumentSaved);
}

// Typed off the window's left or top edge, an item comes back to 5
// pixels inside when the dialog ends; its measured width goes with it.
TEST_F(DiagramTextDialogTest, FinishBringsItemsBackInside) {
  DiagramTextRec& a = Add("a", 12, 0);
  // The item is 50 wide. It is moved, not cut: -20 to 30 becomes 5 to 55, while top and bottom
  // stay because 10 is already inside.
  a.theRect = SmallRect{-20, 10, 30, 24};
  DiagramTextRec& other = Add("b", 12, 0);
  // The dialog is opened for window 0, so this item must keep its place although it lies off both
  // edges.
  other.WindowNo = 1;
  other.theRect = SmallRect{-20, -8, 9999, 9999};
  DiagTextDlgModel dlg(nullptr, 0, sel_);
  dlg.Fields().Text = "c";
  dlg.Fields().Top = "-3";
  // Ok takes the negative top as typed; the move inside comes with Finish.
  ASSERT_EQ(dlg.Ok(), DiagTextField::None);
  dlg.Finish();
  EXPECT_EQ(a.theRect, (SmallRect{5, 10, 55, 24}));
  // The new item took its template's left, -20.
  EXPECT_EQ(List()[2]->theRect, (SmallRect{5, 5, 9999, 9999}));
  EXPECT_EQ(other.theRect, (SmallRect{-20, -8, 9999, 9999}));  // not this window
}

// "Formatted text" turns the new item into a rich-text object at
// (10, 20) reaching 20 pixels short of the client's right edge, 200 high
// at most or 40 short of its bottom.
TEST_F(DiagramTextDialogTest, FormattedTextBecomesARichTextObject) {
  struct Case {
    std::int32_t width, height;
    SmallRect rect;
  };
  // In the first case 400 - 40 = 360 is over the limit, so the bottom is 200; in the second 180 -
  // 40 = 140 is under it and is used. The right edges are 600 - 20 = 580 and 300 - 20 = 280.
  const Case cases[] = {{600, 400, {10, 20, 580, 200}},
                        {300, 180, {10, 20, 280, 140}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    List().clear();
    // Both lists are emptied, since the item leaves one and the object enters the other, and each
    // is counted below.
    DiagramFormState().ObjectList.Objects.clear();
    DiagTextDlgModel dlg(nullptr, 0, sel_);
    ASSERT_TRUE(dlg.FormattedAllowed());
    dlg.SetFormatted();
    EXPECT_FALSE(dlg.Shown().Variables);
    ReportDocument doc;
    DocumentState().DocumentSaved = true;
    dlg.OkFormatted(doc, c.width, c.height);
    // The new text item is taken out of the text list, so the diagram does not hold both it and
    // the object.
    EXPECT_TRUE(List().empty());
    ASSERT_EQ(DiagramFormState().ObjectList.Objects.size(), 1U);
    const DiagramObjectRec& o = *DiagramFormState().ObjectList.Objects[0];
    EXPECT_EQ(o.ObjectType, PlotObjecttype::PRTF);
    EXPECT_EQ(o.theRect, c.rect);
    EXPECT_FALSE(o.RichText.empty());
    EXPECT_FALSE(DocumentState().DocumentSaved);
  }
  // An item that exists is never turned into one.
  DiagramTextRec& kept = Add("kept", 12, 0);
  DiagTextDlgModel dlg(&kept, 0, sel_);
  EXPECT_FALSE(dlg.FormattedAllowed());
  // For an existing item the call is ignored, so the field stays false even when a caller has not
  // asked FormattedAllowed first.
  dlg.SetFormatted();
  EXPECT_FALSE(dlg.Fields().Formatted);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

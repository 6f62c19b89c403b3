// ReplaceModelTest.cpp - where the replace dialog's searches start, over a
// fake text.
#include "core/dialogs/ReplaceModel.h"

#include <gtest/gtest.h>

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// A plain text with a selection; Find is case-sensitive, Replace All
// replaces from the selection start and leaves the selection where it was.
class FakeText : public ReplaceTarget {
 public:
  explicit FakeText(std::string text) : text(std::move(text)) {}
  std::int32_t SelStart() const override { return sel_start; }
  std::int32_t SelLength() const override { return sel_length; }
  // Setting the position drops the selection, as a click into the text does.
  void SetSelStart(std::int32_t pos) override {
    sel_start = pos;
    sel_length = 0;
  }
  // The search includes the position itself, so the model must move on to get past a match it has
  // just found. The options are ignored, and a failed search leaves the selection as it was.
  bool Find(const std::string& what, std::uint32_t) override {
    const auto at = text.find(what, static_cast<std::size_t>(sel_start));
    if (at == std::string::npos) return false;
    sel_start = static_cast<std::int32_t>(at);
    sel_length = static_cast<std::int32_t>(what.size());
    return true;
  }
  void Replace(const ReplaceModel& dialog) override {
    const std::string& from = dialog.FindText;
    const std::string& to = dialog.ReplaceText;
    if (!dialog.doAll) {
      // Replaces only if the selection is exactly the text sought.
      if (text.compare(sel_start, sel_length, from) == 0)
        text.replace(sel_start, sel_length, to);
      return;
    }
    // The search goes on behind the inserted text. Otherwise replacing "cat" by "cats" would find
    // its own result again and never end.
    for (auto at = text.find(from, sel_start); at != std::string::npos;
         at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  void Repaint() override { ++repaints; }

  std::string text;
  std::int32_t sel_start = 0;
  std::int32_t sel_length = 0;
  int repaints = 0;
};

TEST(ReplaceModel, FindNextMovesOnExceptOnTheFirstFind) {
  FakeText t("cat dog cat");
  ReplaceModel m;
  m.FormActivate();
  m.FindWhat = "cat";
  m.FindNextClick(t);
  // The first find may match right at the cursor, here 0; the second has to start beyond it and
  // reaches 8.
  EXPECT_EQ(t.sel_start, 0);
  m.FindNextClick(t);
  EXPECT_EQ(t.sel_start, 8);
}

TEST(ReplaceModel, ReplaceAllThenFindNextGoesOnFromTheCursor) {
  FakeText t("cat dog cat dog cat");
  ReplaceModel m;
  m.FormActivate();
  m.CursorPosRB = false;  // "Top of file"
  m.FindWhat = "cat";
  m.ReplaceWith = "cow";
  EXPECT_EQ(m.CancelCaption, "Cancel");
  // The cursor stands on the second "cat", but with "Top of file" chosen the first one is replaced
  // as well.
  t.SetSelStart(8);
  m.ReplaceAllClick(t);
  EXPECT_EQ(t.text, "cow dog cow dog cow");
  EXPECT_EQ(m.CancelCaption, "Done");
  // The user puts the cursor after the first "dog" and looks for the next.
  t.SetSelStart(6);
  m.FindWhat = "dog";
  m.FindNextClick(t);
  // The choice "Top of file" is still set but used up by Replace All. Starting at the top again
  // would find the "dog" at 4 instead of the one at 12.
  EXPECT_EQ(t.sel_start, 12);
}

TEST(ReplaceModel, TopOfFileStartsOverAfterItIsChosen) {
  FakeText t("dog cat dog");
  ReplaceModel m;
  m.FormActivate();
  m.FindWhat = "dog";
  t.SetSelStart(5);
  m.FindNextClick(t);
  EXPECT_EQ(t.sel_start, 8);
  m.CursorPosRB = false;
  // The click makes the next search start at 0 although the selection is at 8; without it the
  // search would go on from there.
  m.TopRBClick();
  m.FindNextClick(t);
  EXPECT_EQ(t.sel_start, 0);
}

TEST(ReplaceModel, ReplaceReplacesTheSelectionAndFindsTheNext) {
  FakeText t("a-b a-b");
  ReplaceModel m;
  m.FormActivate();
  m.FindWhat = "a-b";
  m.ReplaceWith = "c";
  m.FindNextClick(t);
  // ReplaceClick works on the selection, so a find has to come first. It shortens the text to "c
  // a-b" and then selects the next match, at 2.
  m.ReplaceClick(t);
  EXPECT_EQ(t.text, "c a-b");
  EXPECT_EQ(t.sel_start, 2);
  EXPECT_FALSE(m.doAll);
}

TEST(ReplaceModel, OptionsAndTextsAreKeptBetweenUses) {
  FakeText t("x");
  ReplaceModel m;
  m.FormActivate();
  m.FindWhat = "x";
  m.ReplaceWith = "y";
  m.WholeWord = true;
  m.MatchCase = true;
  m.FindNextClick(t);
  // The same object is activated a second time: a dialog used again keeps its texts and options.
  ReplaceModel& again = m;
  again.FormActivate();
  EXPECT_EQ(again.FindWhat, "x");
  EXPECT_EQ(again.ReplaceWith, "y");
  EXPECT_TRUE(again.WholeWord);
  EXPECT_TRUE(again.MatchCase);
  // The option bits agree with the two flags, WholeWord and MatchCase.
  EXPECT_EQ(again.RTOptions, stWholeWord | stMatchCase);
  EXPECT_EQ(again.CancelCaption, "Cancel");
}

}  // namespace
}  // namespace kyv

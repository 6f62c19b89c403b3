// FindModelTest.cpp - the Find dialog without its window: the controls each
// searched window gets, where a search starts, and what it hands the
// window, over a fake text.
#include "core/dialogs/FindModel.h"

#include "CoreFixture.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// A plain text with a selection; Find is case-sensitive from the selection
// start and records what it was asked.
class FakeText : public ReplaceTarget {
 public:
  explicit FakeText(std::string text) : text(std::move(text)) {}
  std::int32_t SelStart() const override { return sel_start; }
  std::int32_t SelLength() const override { return sel_length; }
  void SetSelStart(std::int32_t pos) override {
    sel_start = pos;
    sel_length = 0;
    ++moves;
  }
  bool Find(const std::string& what, std::uint32_t options) override {
    asked.push_back(what);
    asked_options.push_back(options);
    const auto at = text.find(what, static_cast<std::size_t>(sel_start));
    if (at == std::string::npos) return false;
    sel_start = static_cast<std::int32_t>(at);
    sel_length = static_cast<std::int32_t>(what.size());
    return true;
  }
  void Replace(const ReplaceModel&) override {}
  void Repaint() override {}

  void Select(std::int32_t start, std::int32_t length) {
    sel_start = start;
    sel_length = length;
  }

  std::string text;
  std::int32_t sel_start = 0;
  std::int32_t sel_length = 0;
  int moves = 0;
  std::vector<std::string> asked;
  std::vector<std::uint32_t> asked_options;
};

TEST(FindModel, ControlsFollowTheWindowSearched) {
  struct Case {
    const char* name;
    std::int32_t tag;
    std::uint32_t kept_options;
    bool whole_word_shown, match_case_shown, start_at_shown;
    bool whole_word, match_case;
    const char* caption;
  };
  const Case cases[] = {
      {"equations keep both options", kFindInEquations,
       stWholeWord | stMatchCase, true, true, true, true, true, "Fi&nd what:"},
      {"residuals always tick whole word", kFindInResiduals, stMatchCase, true,
       true, true, true, true, "Fi&nd what:"},
      {"macro: no whole word, no start", kFindInMacro, stMatchCase, false, true,
       false, false, true, "Fi&nd what:"},
      {"flow: only the text, as a variable", kFindInCompFlow, 0, false, false,
       false, false, false, "Variable:"},
  };
  ReplaceModel shared;
  shared.FindText = "T_1";
  FindModel m(shared);
  // The flow window first, so that every other case sees its captions reset.
  for (const std::int32_t first : {kFindInCompFlow, kFindInEquations}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      m.WindowTag = first;
      m.FormActivate();
      m.RTOptions = c.kept_options;
      m.WindowTag = c.tag;
      m.CancelCaption = "Done";
      m.IsFirstFind = false;
      m.FormActivate();
      EXPECT_EQ(m.WholeWordShown, c.whole_word_shown);
      EXPECT_EQ(m.MatchCaseShown, c.match_case_shown);
      EXPECT_EQ(m.StartAtShown, c.start_at_shown);
      EXPECT_EQ(m.WholeWord, c.whole_word);
      EXPECT_EQ(m.MatchCase, c.match_case);
      EXPECT_EQ(m.FindWhatCaption, c.caption);
      EXPECT_EQ(m.FindWhat, "T_1");
      EXPECT_EQ(m.CancelCaption, "Cancel");
      EXPECT_TRUE(m.IsFirstFind);
    }
  }
}

TEST(FindModel, TopOfFileFindsTheFirstThenTheSecondMatch) {
  FakeText t("x = 1\ny = x\nz = x");
  ReplaceModel shared;
  FindModel m(shared);
  m.FormActivate();
  t.Select(9, 0);  // the caret behind the first "x"
  m.CursorPosRB = false;
  m.FindWhat = "x";
  m.FindNextClick(t);
  EXPECT_EQ(t.sel_start, 0);
  EXPECT_EQ(m.CancelCaption, "Done");
  m.FindNextClick(t);
  EXPECT_EQ(t.sel_start, 10);
  m.FindNextClick(t);
  EXPECT_EQ(t.sel_start, 16);
  EXPECT_TRUE(m.StartatCursor);  // every later search goes on from there
}

TEST(FindModel, WhereASearchFromTheCursorStarts) {
  struct Case {
    const char* name;
    std::int32_t sel_start, sel_length;
    std::int32_t found;
  };
  // "ab" at 0, 3 and 6.
  const Case cases[] = {
      {"a caret at a match finds that match", 3, 0, 3},
      {"a selected match moves on to the next", 3, 2, 6},
      {"a caret inside a match finds the next", 4, 0, 6},
      {"a selection before a match finds it", 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeText t("ab ab ab");
    ReplaceModel shared;
    FindModel m(shared);
    m.FormActivate();
    m.FindWhat = "ab";
    t.Select(c.sel_start, c.sel_length);
    m.FindNextClick(t);
    EXPECT_EQ(t.sel_start, c.found);
  }
}

TEST(FindModel, TheTextIsSharedAndCutOnlyForTheEquationsWindow) {
  const std::string long_text(300, 'q');
  struct Case {
    const char* name;
    std::int32_t tag;
    std::size_t asked_length;
  };
  const Case cases[] = {
      {"equations take 255", kFindInEquations, 255},
      {"residuals take it whole", kFindInResiduals, 300},
      {"macro takes it whole", kFindInMacro, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeText t("x");
    ReplaceModel shared;
    shared.FindText = "old";
    FindModel m(shared);
    m.WindowTag = c.tag;
    m.FormActivate();
    m.FindWhat = long_text;
    m.FindNextClick(t);
    ASSERT_EQ(t.asked.size(), 1u);
    EXPECT_EQ(t.asked[0].size(), c.asked_length);
    EXPECT_EQ(shared.FindText, long_text);  // the Replace dialog's text too
    EXPECT_EQ(m.FindText(), long_text);
  }
}

TEST(FindModel, OptionsGoToTheSearchAndAreKept) {
  FakeText t("Ab ab");
  ReplaceModel shared;
  FindModel m(shared);
  m.FormActivate();
  m.FindWhat = "ab";
  m.MatchCase = true;
  m.FindNextClick(t);
  EXPECT_EQ(t.asked_options.back(), stMatchCase);
  m.WholeWord = true;
  m.FindNextClick(t);
  EXPECT_EQ(t.asked_options.back(), stWholeWord | stMatchCase);
  EXPECT_EQ(m.RTOptions, stWholeWord | stMatchCase);
  m.WindowTag = kFindInEquations;
  m.FormActivate();
  EXPECT_TRUE(m.WholeWord);
  EXPECT_TRUE(m.MatchCase);
}

// The flow window keeps its own place: the dialog never moves its
// selection and tells it only whether the search starts over.
TEST(FindModel, TheFlowWindowIsToldOnlyWhetherItStartsOver) {
  FakeText t("T_1 T_2 T_1");
  ReplaceModel shared;
  FindModel m(shared);
  m.WindowTag = kFindInCompFlow;
  m.FormActivate();
  m.FindWhat = "T_1";
  m.MatchCase = true;  // left from another window; hidden here
  t.Select(4, 3);
  m.FindNextClick(t);
  m.FindNextClick(t);
  m.TopRBClick();
  m.FindNextClick(t);
  EXPECT_EQ(t.moves, 0);
  EXPECT_EQ(t.asked_options,
            (std::vector<std::uint32_t>{stFirstFind, 0u, stFirstFind}));
}

class FindNextTest : public CoreTest {};

// Find Next after the last match says so and offers to go on from the
// top; at the top there is nothing above to offer.
TEST_F(FindNextTest, AfterTheLastMatchOffersTheTop) {
  ReplaceModel shared;
  FindModel m(shared);
  m.FindWhat = "x";
  FakeText text("x = 1\ny = x\n");
  text.Select(10, 1);  // the last "x"
  services().answers = {kResultYes};
  m.FindNextClick(text);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "x was not found below this point.  Search again from the "
            "beginning?");
  EXPECT_EQ(text.sel_start, 0);  // the first "x", found from the top
  EXPECT_EQ(text.sel_length, 1);

  services().answers = {kResultNo};
  text.Select(10, 1);
  m.FindNextClick(text);
  EXPECT_EQ(services().boxes.size(), 2u);
  EXPECT_EQ(text.sel_length, 0);

  m.FindWhat = "zeta";
  text.Select(0, 0);
  m.FindNextClick(text);
  ASSERT_EQ(services().boxes.size(), 3u);
  EXPECT_EQ(services().boxes[2].text, "zeta was not found.");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// PreviewModelTest.cpp - the print preview's states over a fake print job.
#include "core/dialogs/PreviewModel.h"

#include <gtest/gtest.h>

namespace kyv {
namespace KYV_TEST_UID {

// Drives PreviewModel over a print job that counts page clears and redraws and adds to its print
// line. The model works on the job it was given, so a test sets PageNumber or PrintLine on the job
// and reads PreviewState and Aborted from it. A wait starts with BeginWait, Act records the user's
// choice in PreviewState, and EndWait follows a Next. After Cancel or Back, BeginWait returns
// false.
class FakeJob : public PrintJobLink {
 public:
  void ClearPage() override { ++clears; }
  void RedrawPage() override { ++redraws; }
  void AdvancePrintLines(std::int32_t lines) override { PrintLine += lines; }
  int clears = 0;
  int redraws = 0;
};

TEST(PreviewModel, BackIsOfferedFromThePageTwo) {
  FakeJob job;
  PreviewModel m(job);
  job.PageNumber = 1;
  EXPECT_FALSE(m.BackEnabled());
  job.PageNumber = 2;
  EXPECT_TRUE(m.BackEnabled());
}

TEST(PreviewModel, KeysActAsButtons) {
  struct KeyCase {
    const char* name;
    PreviewKey key;
    bool next_enabled;
    PreviewAction action;
  };
  // Only Enter looks at next_enabled; Escape cancels even while Next is offered.
  const KeyCase cases[] = {
      {"Enter with Next", PreviewKey::Enter, true, PreviewAction::Next},
      {"Enter without Next", PreviewKey::Enter, false, PreviewAction::Cancel},
      {"Escape", PreviewKey::Escape, true, PreviewAction::Cancel},
      {"another key", PreviewKey::Other, true, PreviewAction::None},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PreviewModel::KeyAction(c.key, c.next_enabled), c.action);
  }
}

TEST(PreviewModel, CancelAbortsTheJobAndEndsTheWaits) {
  FakeJob job;
  PreviewModel m(job);
  ASSERT_TRUE(m.BeginWait());
  EXPECT_TRUE(m.Waiting());
  m.Act(PreviewAction::Cancel);
  EXPECT_EQ(job.PreviewState, kPreviewCancelled);
  EXPECT_TRUE(job.Aborted);
  // A cancelled job must not wait again, or the user would have to cancel page after page.
  EXPECT_FALSE(m.BeginWait());
}

TEST(PreviewModel, BackRedrawsAndNeedsNoWait) {
  FakeJob job;
  PreviewModel m(job);
  job.PageNumber = 2;
  ASSERT_TRUE(m.BeginWait());
  m.Act(PreviewAction::Back);
  EXPECT_EQ(job.PreviewState, kPreviewBack);
  EXPECT_EQ(job.clears, 1);
  EXPECT_EQ(job.redraws, 1);
  EXPECT_FALSE(m.BeginWait());
}

TEST(PreviewModel, NextGivesACleanPageFromItsSecondLine) {
  FakeJob job;
  PreviewModel m(job);
  job.PrintLine = 40;
  ASSERT_TRUE(m.BeginWait());
  m.Act(PreviewAction::Next);
  EXPECT_EQ(job.PreviewState, kPreviewNext);
  // Set by hand so that the reset by EndWait shows.
  m.Didit = true;
  m.EndWait();
  EXPECT_EQ(job.clears, 1);
  EXPECT_FALSE(m.Didit);
  EXPECT_EQ(job.PrintLine, 2);  // line 1, then one line on
  // Unlike Cancel and Back, Next lets the following wait begin, and the state returns to waiting.
  EXPECT_TRUE(m.BeginWait());
  EXPECT_EQ(job.PreviewState, kPreviewWaiting);
}

}  // namespace
}  // namespace kyv

// UndoRingTest.cpp - the Equations window's ring of undo snapshots.
#include "editor/UndoRing.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"

namespace kyv {
namespace KYV_TEST_UID {

class UndoRingTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInFormatInfo(G().FormatInfo);
    model_.emplace(WindowLinks().EquationsText);
  }
  // Saves texts "t0", "t1" ... as typing would, then leaves `present`.
  void SaveTexts(int count, const std::string& present = "now") {
    for (int i = 0; i < count; ++i) {
      model_->SetText("t" + std::to_string(i));
      ring_.SaveUndoSnapshot(*model_);
    }
    model_->SetText(present);
  }
  bool Undo() { return ring_.RestoreUndoSnapshot(*model_, /*undo=*/true); }
  bool Redo() { return ring_.RestoreUndoSnapshot(*model_, /*undo=*/false); }

  // Made after the shared area is, since it refers into it.
  std::optional<EquationEditorModel> model_;
  UndoRing ring_;
};

TEST_F(UndoRingTest, ThreeSavesThreeUndos) {
  SaveTexts(3);
  ASSERT_TRUE(ring_.UndoRingCanUndo());
  const char* expected[] = {"t2", "t1", "t0"};
  const std::int32_t slots[] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(model_->Text(), expected[i]);
    EXPECT_EQ(ring_.Current, slots[i]);
  }
  EXPECT_EQ(ring_.Head, 4);  // the first step saved "now" into slot 3
  EXPECT_FALSE(ring_.UndoRingCanUndo());
  EXPECT_FALSE(Undo());
  EXPECT_EQ(model_->Text(), "t0");
}

// The counter of the original ring hid redo here (depth = head).
TEST_F(UndoRingTest, RedoOfferedAfterUndoingToTheFirstSlot) {
  SaveTexts(3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Undo());
  EXPECT_TRUE(ring_.UndoRingCanRedo());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(model_->Text(), "t1");
}

TEST_F(UndoRingTest, TwoUndosTwoRedosReturnToThePresent) {
  SaveTexts(3);
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(model_->Text(), "t1");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(model_->Text(), "t2");
  ASSERT_TRUE(Redo());
  EXPECT_EQ(model_->Text(), "now");
  EXPECT_EQ(ring_.Current, 3);
  EXPECT_FALSE(ring_.UndoRingCanRedo());
  EXPECT_FALSE(Redo());
  EXPECT_EQ(model_->Text(), "now");
  // Undo goes on from the present without saving it again.
  ASSERT_TRUE(Undo());
  EXPECT_EQ(model_->Text(), "t2");
  EXPECT_EQ(ring_.Head, 4);
}

TEST_F(UndoRingTest, AtMostFifteenDistinctUndoSteps) {
  SaveTexts(20);
  std::set<std::string> seen;
  int steps = 0;
  while (ring_.UndoRingCanUndo()) {
    ASSERT_TRUE(Undo());
    seen.insert(model_->Text());
    ++steps;
    ASSERT_LE(steps, 16) << "the ring runs on past its size";
  }
  EXPECT_EQ(steps, kUndoRingSlots - 1);
  EXPECT_EQ(seen.size(), 15u);
  EXPECT_EQ(seen.count("now"), 0u);
  EXPECT_EQ(model_->Text(), "t5");  // t19 back to t5
  EXPECT_FALSE(Undo());
  EXPECT_EQ(model_->Text(), "t5");
}

TEST_F(UndoRingTest, RedoWrapsFromTheLastSlotToTheFirst) {
  SaveTexts(20);  // slots 0..3 hold t16..t19, slot 4 gets "now"
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Undo());
  ASSERT_EQ(ring_.Current, 15);
  EXPECT_EQ(model_->Text(), "t15");
  // The original counter took the restored slot's number: 0 here hid undo.
  EXPECT_TRUE(ring_.UndoRingCanUndo());
  ASSERT_TRUE(Redo());
  EXPECT_EQ(ring_.Current, 0);
  EXPECT_EQ(model_->Text(), "t16");
}

TEST_F(UndoRingTest, SaveForgetsRedo) {
  SaveTexts(3);
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Undo());
  model_->SetText("typed");
  ring_.SaveUndoSnapshot(*model_);
  EXPECT_FALSE(ring_.UndoRingCanRedo());
  EXPECT_FALSE(Redo());
  EXPECT_EQ(model_->Text(), "typed");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(model_->Text(), "typed");  // the present saved first is "typed"
}

// The ring's own arithmetic would load a slot never written: an empty text.
TEST_F(UndoRingTest, UndoNeverLoadsAnUnwrittenSlot) {
  model_->SetText("only");
  EXPECT_FALSE(ring_.UndoRingCanUndo());
  EXPECT_FALSE(Undo());
  EXPECT_EQ(model_->Text(), "only");
  EXPECT_EQ(ring_.Head, 0);
  SaveTexts(1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(model_->Text(), "t0");
  EXPECT_FALSE(Undo());
  EXPECT_EQ(model_->Text(), "t0");
}

TEST_F(UndoRingTest, SnapshotKeepsFormatsViewAndSelection) {
  model_->SetText("x = 1 {a}\ny = 2");
  model_->SetComment(8, 9, kColourComment);
  WindowLinks().EquationsText.Highlights = {{10, 15, 65535}};
  model_->FirstVisibleLine = 1;
  model_->SelStart = 4;
  model_->SelLength = 3;
  ring_.SaveUndoSnapshot(*model_);
  const std::vector<FormatRun> runs = model_->Runs();
  model_->SetText("changed");
  model_->FirstVisibleLine = 0;
  model_->SelStart = model_->SelLength = 0;
  ASSERT_TRUE(Undo());
  EXPECT_EQ(model_->Text(), "x = 1 {a}\ny = 2");
  EXPECT_EQ(model_->Runs(), runs);
  EXPECT_EQ(model_->Highlights(), (std::vector<HighlightRun>{{10, 15, 65535}}));
  EXPECT_EQ(model_->FirstVisibleLine, 1);
  EXPECT_EQ(model_->SelStart, 4);
  EXPECT_EQ(model_->SelLength, 3);
  EXPECT_EQ(model_->LineIndex(1), 10);
}

TEST_F(UndoRingTest, RestartDiscardsHistory) {
  SaveTexts(3);
  ring_.RestartUndo();
  EXPECT_FALSE(ring_.UndoRingCanUndo());
  EXPECT_FALSE(ring_.UndoRingCanRedo());
  EXPECT_EQ(ring_.Capacity, kUndoRingSlots);
}

}  // namespace
}  // namespace kyv

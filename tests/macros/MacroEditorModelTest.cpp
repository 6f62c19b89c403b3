// MacroEditorModelTest.cpp - the Macro window's text without the window:
// header lines of a saved file, lock and recording, comments, Find, a
// failed save, and a recorded Solve played back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "MacroFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "macros/MacroEditorModel.h"

namespace kyv {
namespace {

class MacroEditorTest : public MacroTest {
 protected:
  // Touch and TextOf take names relative to the test folder, while Load and Save need the full
  // path.
  std::filesystem::path File(const std::string& name) {
    return folder_.path() / name;
  }
};

TEST_F(MacroEditorTest, SavedHeadersReadBackAndPlayingIgnoresThem) {
  MacroEditorModel model;
  model.SetText("A = 3\nB = A * 2");
  model.ToggleLock();
  ASSERT_TRUE(model.Save(File("m.emf"), MacroWindowSize{10, 20, 640, 200}));
  EXPECT_FALSE(model.Modified());
  // The lock line precedes the size line, and both precede the text. Every line ends in CR LF, the
  // last included, although the text set had no final line end; Load takes that end off again.
  EXPECT_EQ(TextOf("m.emf"),
            "//LOCKED\r\n//WINDOWSIZE 10 20 640 200\r\nA = 3\r\nB = A * 2\r\n");

  // A second model does the reading, so nothing checked below can be left over from the one that
  // saved.
  MacroEditorModel reader;
  MacroWindowSize size;
  ASSERT_TRUE(reader.Load(File("m.emf").string(), size, 900));
  EXPECT_TRUE(reader.Locked());
  EXPECT_EQ(size.left, 10);
  EXPECT_EQ(size.top, 20);
  EXPECT_EQ(size.width, 640);
  EXPECT_EQ(size.height, 200);
  EXPECT_EQ(reader.Text(), "A = 3\nB = A * 2");

  // The file as it stands, headers included, plays: both are comments.
  const MacroOutcome outcome = RunFile(
      {"//LOCKED", "//WINDOWSIZE 10 20 640 200", "A = 3", "B = A * 2"},
      "h.emf");
  EXPECT_EQ(outcome.error, 0) << outcome.error_text;
  EXPECT_EQ(Value("B"), 6);

  // The second toggle unlocks, so the lock line disappears while the size line stays.
  model.ToggleLock();
  ASSERT_TRUE(model.Save(File("u.emf"), MacroWindowSize{1, 2, 3, 4}));
  EXPECT_EQ(TextOf("u.emf"), "//WINDOWSIZE 1 2 3 4\r\nA = 3\r\nB = A * 2\r\n");
  // Closing with Yes writes the macro alone.
  ASSERT_TRUE(model.Save(File("c.emf"), std::nullopt));
  EXPECT_EQ(TextOf("c.emf"), "A = 3\r\nB = A * 2\r\n");
}

// Numbers are taken from left to right, and each replaces the caller's value only once it is read.
// In "1 x 3 4" the left edge becomes 1, x stops the reading, and 3 and 4 are never used, which
// leaves {1, 6, 7, 8}.
TEST_F(MacroEditorTest, SizeLineReadsUntilANumberFails) {
  struct Case {
    const char* line;
    MacroWindowSize want;  // from {5, 6, 7, 8}
  } cases[] = {
      {"//WINDOWSIZE 1 2 3 4", {1, 2, 3, 4}},
      {"//WINDOWSIZE  1 x 3 4", {1, 6, 7, 8}},
      {"//WINDOWSIZE", {5, 6, 7, 8}},
      {"//WINDOWSIZE 1 2", {1, 2, 7, 8}},
      // A top below the screen (900) moves to 900 - 100 - 50.
      {"//WINDOWSIZE 1 2000 3 100", {1, 750, 3, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Touch("s.emf", std::string(c.line) + "\nSolve\n");
    MacroEditorModel model;
    MacroWindowSize size{5, 6, 7, 8};
    ASSERT_TRUE(model.Load(File("s.emf").string(), size, 900));
    EXPECT_EQ(size.left, c.want.left);
    EXPECT_EQ(size.top, c.want.top);
    EXPECT_EQ(size.width, c.want.width);
    EXPECT_EQ(size.height, c.want.height);
    // The size line is removed from the text even when its numbers are incomplete.
    EXPECT_EQ(model.Text(), "Solve");
    EXPECT_FALSE(model.Locked());
  }
}

TEST_F(MacroEditorTest, ReadsAnyLineEndAnd1252AndKeepsTextWhenNotFound) {
  // A lone CR ends the first line and an LF the second. Byte E9 is é in code page 1252; it stays
  // one byte in memory and becomes the two bytes C3 A9 on saving.
  Touch("w.emf", "A\xe9 = 1\rB = 2\n");
  MacroEditorModel model;
  MacroWindowSize size;
  ASSERT_TRUE(model.Load(File("w.emf").string(), size, 900));
  EXPECT_EQ(model.Text(), "A\xe9 = 1\nB = 2");
  // Saved as UTF-8.
  ASSERT_TRUE(model.Save(File("w.emf"), std::nullopt));
  EXPECT_EQ(TextOf("w.emf"), "A\xc3\xa9 = 1\r\nB = 2\r\n");
  model.SetText("kept");
  // A failed load must not touch the model, or unsaved text would be lost along with its modified
  // mark.
  EXPECT_FALSE(model.Load(File("missing.emf").string(), size, 900));
  EXPECT_EQ(model.Text(), "kept");
  EXPECT_TRUE(model.Modified());
}

// StartRecording states a wish that outlasts interruptions: locking or playing suspends it, and
// unlocking or EndPlay resumes it without a second call. Lines reach the model through the global
// hook MacroMemoAdd, which is empty while the model is locked, so a caller has to test it before
// calling.
TEST_F(MacroEditorTest, RecordsWhileOpenUnlockedAndNotPlaying) {
  MacroEditorModel model;
  EXPECT_FALSE(model.Recording());
  model.StartRecording();
  ASSERT_TRUE(model.Recording());
  G().MacroMemoAdd("Solve");
  model.ToggleLock();
  EXPECT_FALSE(model.Recording());
  EXPECT_FALSE(static_cast<bool>(G().MacroMemoAdd));
  model.Add("dropped while locked");
  model.ToggleLock();
  ASSERT_TRUE(model.Recording());
  G().MacroMemoAdd("NEW");
  model.BeginPlay();
  EXPECT_FALSE(model.Recording());
  model.Add("dropped while playing");
  model.EndPlay();
  EXPECT_TRUE(model.Recording());
  // Of the four lines sent, just the two that arrived while recording was active are kept.
  EXPECT_EQ(model.Text(), "Solve\nNEW");
  EXPECT_TRUE(model.Modified());
  model.StopRecording();
  EXPECT_FALSE(model.Recording());
  EXPECT_FALSE(static_cast<bool>(G().MacroMemoAdd));
}

TEST_F(MacroEditorTest, CommentOrUncomment) {
  MacroEditorModel model;
  model.SetText("keep\n   \n//A = 1\nB = 2\nlast");
  // SetText marks the model modified, so the mark is cleared first to show that ToggleComments
  // sets it.
  model.SetModified(false);
  model.ToggleComments(1, 3);
  EXPECT_EQ(model.Text(), "keep\n   \nA = 1\n//B = 2\nlast");
  EXPECT_TRUE(model.Modified());
}

TEST_F(MacroEditorTest, FindFromAPosition) {
  MacroEditorModel model;
  // Offsets count each line break as one character: the second line starts at 6 and the third at 6
  // + 13 = 19. A search from 1 therefore stops inside SOLVETABLE at 6, unless whole words are
  // asked for, which moves it on to 19.
  model.SetText("Solve\nSOLVETABLE x\nsolve");
  struct Case {
    const char* needle;
    std::size_t from;
    bool match_case, whole_word;
    std::optional<std::size_t> want;
  } cases[] = {
      {"solve", 0, false, false, 0},
      {"solve", 1, false, false, 6},
      {"solve", 1, false, true, 19},
      {"solve", 0, true, false, 19},
      {"absent", 0, false, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle);
    EXPECT_EQ(model.Find(c.needle, c.from, c.match_case, c.whole_word), c.want);
  }
  // The pair is start and length, not start and end.
  EXPECT_EQ(model.LineRange(2), (std::pair<std::size_t, std::size_t>{19, 5}));
}

TEST_F(MacroEditorTest, AFailedSaveKeepsTextAndModifiedMark) {
  MacroEditorModel model;
  model.SetText("A = 1");
  const std::filesystem::path file = File("no/such/folder/m.emf");
  EXPECT_FALSE(model.Save(file, std::nullopt));
  EXPECT_EQ(ErrorNumber(), kErrMacroFileNotWritten);
  // The message has to name the file that could not be written, so the full path is looked for in
  // it.
  EXPECT_NE(GetMessageText(kErrMacroFileNotWritten).find(file.string()),
            std::string::npos);
  EXPECT_TRUE(model.Modified());
  EXPECT_EQ(model.Text(), "A = 1");
}

TEST_F(MacroEditorTest, TextSizeFollowsTheScreenSizePreference) {
  // Preference 0 gives the same 10 points as preference 2; from 1 to 6 the size grows by 2 points
  // a step, from 8 to 18.
  const int want[] = {10, 8, 10, 12, 14, 16, 18};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(MacroFontPoints(n), want[n]) << n;
}

TEST_F(MacroEditorTest, CommentSpanFromTheFirstSlashes) {
  // The pair is offset and length: the text has 19 characters and the comment starts at 6, so 13
  // remain. The second pair of slashes belongs to the same span, and a single slash is a division
  // and starts none.
  EXPECT_EQ(MacroCommentSpan("A = 1 // one // two"),
            (std::pair<std::size_t, std::size_t>{6, 13}));
  EXPECT_FALSE(MacroCommentSpan("A = 1 / 2").has_value());
}

}  // namespace
}  // namespace kyv

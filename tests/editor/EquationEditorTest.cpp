// EquationEditorTest.cpp - the equation editor's model: lines, formats that
// follow edits, comment colouring, the unmatched-parenthesis mark, the key
// rules of undo snapshots and the handling of a change.
#include "editor/EquationEditor.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"

namespace kyv {
namespace KYV_TEST_UID {

// Windows colour values 0x00BBGGRR of the first two colour numbers.
constexpr std::int32_t kBlue = 0xFF0000;
constexpr std::int32_t kRed = 0x0000FF;

// The model works directly on the shared area's EquationsText, so the tests below set or read the
// same state through model_, G() or WindowLinks(), whichever side they want to observe.
class EquationEditorTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The built-in format settings decide which colour and style a comment kind gets. The expected
    // kBlue and kRed runs hold only with these settings in place, so they come before any text is
    // loaded.
    SetBuiltInFormatInfo(G().FormatInfo);
    model_.emplace(WindowLinks().EquationsText);
  }
  // Replaces the whole text. Tests that loop over cases call it first in each round and count on
  // it to drop the runs left by the round before.
  void Load(const std::string& text) { model_->SetText(text); }

  // Made after the shared area is, since it refers into it.
  std::optional<EquationEditorModel> model_;
};

TEST_F(EquationEditorTest, LinesAreTextLines) {
  Load("ab\ncd\n\nef");
  EXPECT_EQ(model_->LineCount(), 4);
  // Character offsets in the whole text: "ab" and its line end take 0..2, "cd" and its line end
  // 3..5, the empty line is just the line end at 6, and "ef" starts at 7.
  const std::int32_t starts[] = {0, 3, 6, 7};
  for (std::int32_t line = 0; line < 4; ++line)
    EXPECT_EQ(model_->LineIndex(line), starts[line]);
  // A line number outside 0..3 gives -1 from LineIndex, whereas LineFromChar below answers a
  // position past the end with the last line.
  EXPECT_EQ(model_->LineIndex(4), -1);
  EXPECT_EQ(model_->LineIndex(-1), -1);
  EXPECT_EQ(model_->LineFromChar(2), 0);  // the line end belongs to its line
  EXPECT_EQ(model_->LineFromChar(4), 1);
  EXPECT_EQ(model_->LineFromChar(6), 2);
  EXPECT_EQ(model_->LineFromChar(99), 3);
  std::int32_t ch = -1, line = -1;
  // GetPosition counts both line and column from 1, unlike LineIndex. Offset 8 is the "f": its
  // line starts at 7, so the column is 8 - 7 + 1 = 2, in the fourth line.
  model_->GetPosition(8, ch, line);
  EXPECT_EQ(line, 4);
  EXPECT_EQ(ch, 2);
}

TEST_F(EquationEditorTest, RunsFollowEdits) {
  struct Case {
    const char* name;
    std::int32_t pos, removed;
    const char* inserted;
    const char* text;
    // Each run is Start, Stop, Colour, Style, with Stop one past the last character. Black plain
    // text has no run, so an empty list means that no formatting is left.
    std::vector<FormatRun> runs;
  };
  // "{cd}" of "ab{cd}ef" is one blue run, 2..5.
  const Case cases[] = {
      {"insert before", 0, 0, "XY", "XYab{cd}ef", {{4, 8, kBlue, 0}}},
      {"insert inside grows", 4, 0, "Z", "ab{cZd}ef", {{2, 7, kBlue, 0}}},
      {"insert at its start shifts",
       2,
       0,
       "Z",
       "abZ{cd}ef",
       {{3, 7, kBlue, 0}}},
      {"insert at its end stays out",
       6,
       0,
       "Z",
       "ab{cd}Zef",
       {{2, 6, kBlue, 0}}},
      {"remove across its start", 1, 3, "", "ad}ef", {{1, 3, kBlue, 0}}},
      {"remove across its end", 5, 2, "", "ab{cdf", {{2, 5, kBlue, 0}}},
      {"remove all of it", 1, 6, "", "af", {}},
      {"replace inside", 3, 2, "Z", "ab{Z}ef", {{2, 5, kBlue, 0}}},
      {"replace over it", 2, 4, "Q", "abQef", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load("ab{cd}ef");
    // The arguments are not plain offsets: characters Start - 2 to Stop - 1 are coloured, so 4 and
    // 6 give offsets 2..5, which is the run {2, 6}.
    model_->SetComment(4, 6, kColourComment);
    ASSERT_EQ(model_->Runs(), (std::vector<FormatRun>{{2, 6, kBlue, 0}}));
    // Edit replaces c.removed characters at c.pos and moves the runs along. In "remove across its
    // start", taking out "b{c" at 1 leaves "d}" at 1..2, so the run shrinks from {2, 6} to {1, 3}.
    ASSERT_TRUE(model_->Edit(c.pos, c.removed, c.inserted));
    EXPECT_EQ(model_->Text(), c.text);
    EXPECT_EQ(model_->Runs(), c.runs);
  }
}

// Formats per character as an oracle: random formats and edits on a
// random text must leave the runs equal to the characters' formats, and
// the lines equal to the line ends of the text.
TEST_F(EquationEditorTest, RandomEditsKeepRunsAndLinesExact) {
  // The format of one character. The default, black and plain, stands for text that no run covers.
  struct Char {
    std::int32_t colour = 0;
    std::uint8_t style = 0;
    bool operator==(const Char&) const = default;
  };
  // A fixed seed makes each run of the test go through the same steps, so the step number in a
  // failure message is enough to reproduce it.
  std::mt19937 rng(20261215);
  // Gives 0 to n - 1. n must be above zero because it is used as a divisor, hence the n > 0 test
  // before colouring and the + 1 in the edit branch.
  auto pick = [&](int n) { return static_cast<std::int32_t>(rng() % n); };
  const std::string alphabet = "ab(){}\n";
  // The order matters: the index into this list is also the case number in the switch that updates
  // the oracle. Number 4, past its end, means SetNormalFont.
  const std::int32_t kKinds[] = {kColourComment, kColourBangComment,
                                 kColourDirective, kColourSkipped};
  // The first entry styles ordinary comments, the second bang comments. With the second at 2 bang
  // comments turn bold, so the test mixes styles as well as colours.
  SetInt16Group(G().FormatInfo.CommentStyleNo, {0, 2});
  Load("");
  std::vector<Char> chars;
  for (int step = 0; step < 3000; ++step) {
    const std::int32_t n = model_->Length();
    if (pick(3) == 0 && n > 0) {
      // A half-open range a..b that is never empty: a is at most n - 1, and b lies between a + 1
      // and n.
      const std::int32_t a = pick(n), b = a + 1 + pick(n - a);
      const int kind = pick(5);
      if (kind == 4) {
        // SetNormalFont takes its last character inclusively, hence b - 1. As b is at least 1,
        // this never becomes the -1 that stands for the whole text.
        model_->SetNormalFont(a, b - 1);
      } else {
        // SetComment colours Start - 2 .. Stop - 1.
        model_->SetComment(a + 2, b, kKinds[kind]);
      }
      for (std::int32_t i = a; i < b; ++i) {
        Char& c = chars[i];
        // Comment kinds and SetNormalFont set colour and style together, while the directive and
        // skipped kinds change the colour only. A bold character coloured as a directive is
        // therefore teal and still bold.
        switch (kind) {
          case 0:
            c = {kBlue, kStylePlain};
            break;
          case 1:
            c = {kRed, kStyleBold};
            break;
          case 2:
            c.colour = kTealColour;
            break;
          case 3:
            c.colour = kSilverColour;
            break;
          default:
            c = {0, kStylePlain};
            break;
        }
      }
    } else {
      const std::int32_t pos = pick(n + 1);
      // Removes up to four characters, but no more than are left after pos. At pos == n nothing
      // can be removed and the edit is an append.
      const std::int32_t removed = pick(std::min(n - pos, 4) + 1);
      std::string inserted;
      for (int k = pick(4); k > 0; --k) inserted += alphabet[pick(7)];
      // Inserted text takes the format around it only when the
      // characters on both sides share one run.
      Char fill;
      // Equal formats on both sides count as one run, even if the removed text lay between two. At
      // the very start or end of the text one side is missing, so the insertion stays black and
      // plain.
      if (pos > 0 && pos + removed < n &&
          chars[pos - 1] == chars[pos + removed])
        fill = chars[pos - 1];
      ASSERT_TRUE(model_->Edit(pos, removed, inserted));
      // Erase first, then insert at the same place, so that pos means the same position here as in
      // Edit.
      chars.erase(chars.begin() + pos, chars.begin() + pos + removed);
      chars.insert(chars.begin() + pos, inserted.size(), fill);
    }
    // Must hold before the loop below, which indexes chars by the model's length.
    ASSERT_EQ(static_cast<std::int32_t>(chars.size()), model_->Length());
    for (std::int32_t i = 0; i < model_->Length(); ++i) {
      const FormatRun f = model_->FormatAt(i);
      ASSERT_EQ((Char{f.Colour, f.Style}), chars[i])
          << "step " << step << " char " << i;
    }
    // Neighbouring runs may touch only if they differ in colour or style. Other tests compare
    // Runs() with literal lists, which works only while equal neighbours are merged into one run.
    for (std::size_t r = 1; r < model_->Runs().size(); ++r) {
      const FormatRun& a = model_->Runs()[r - 1];
      const FormatRun& b = model_->Runs()[r];
      ASSERT_TRUE(a.Stop < b.Start || a.Colour != b.Colour ||
                  a.Style != b.Style)
          << "step " << step << ": runs touch and agree";
    }
    // Counts lines independently of the model. The number goes up only after the line end has been
    // checked, since a line end still belongs to the line it closes.
    std::int32_t line = 0;
    for (std::int32_t i = 0; i < model_->Length(); ++i) {
      ASSERT_EQ(model_->LineFromChar(i), line) << "step " << step;
      if (model_->Text()[i] == '\n') {
        ++line;
        ASSERT_EQ(model_->LineIndex(line), i + 1) << "step " << step;
      }
    }
    // One more than the number of line ends, so an empty text has one line and a text ending in a
    // line end has an empty last line.
    ASSERT_EQ(model_->LineCount(), line + 1);
  }
}

TEST_F(EquationEditorTest, HighlightsFollowEdits) {
  Load("ab\ncd\nef");
  // Written straight into the shared area, past the model, which must then move it like its own
  // data: three characters inserted at 0 turn 3..5 into 6..8.
  WindowLinks().EquationsText.Highlights = {{3, 5, 65535}};
  ASSERT_TRUE(model_->Edit(0, 0, "xy\n"));
  EXPECT_EQ(model_->Highlights(), (std::vector<HighlightRun>{{6, 8, 65535}}));
  // A caret at the highlight's first offset counts as inside it. At 8, its Stop, the caret is
  // already outside.
  model_->SelStart = 6;
  EXPECT_TRUE(model_->CheckUnhilite());
  model_->SelStart = 8;
  EXPECT_FALSE(model_->CheckUnhilite());
}

TEST_F(EquationEditorTest, SetCommentColoursByKind) {
  struct Case {
    const char* name;
    // For a Start below 2 the range begins at 0 but keeps its length of Stop - Start + 2. Start 1
    // with Stop 6 gives 7 characters, 0..7, and Start 0 gives 8, so the end moves past Stop.
    std::int32_t start, stop, kind;
    std::vector<FormatRun> runs;
  };
  // Comment kind 1 drawn bold: the style list {0, 2}.
  const Case cases[] = {
      {"brace comment", 4, 6, kColourComment, {{2, 6, kBlue, 0}}},
      {"Start 1 starts at 0", 1, 6, kColourComment, {{0, 7, kBlue, 0}}},
      {"Start 0 starts at 0", 0, 6, kColourComment, {{0, 8, kBlue, 0}}},
      {"bang comment by its own entries",
       4,
       6,
       kColourBangComment,
       {{2, 6, kRed, kStyleBold}}},
      {"directive teal", 4, 6, kColourDirective, {{2, 6, kTealColour, 0}}},
      {"inactive branch silver",
       4,
       6,
       kColourSkipped,
       {{2, 6, kSilverColour, 0}}},
      {"other kinds black", 4, 6, 5, {}},
      {"negative Start ignored", -1, 6, kColourComment, {}},
      {"negative Stop ignored", 4, -1, kColourComment, {}},
  };
  SetInt16Group(G().FormatInfo.CommentStyleNo, {0, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load("ab{cd}efghij");
    // A negative Start or Stop leaves the text as it was. A kind outside the known ones sets
    // black, which shows up as no run at all on a freshly loaded text.
    model_->SetComment(c.start, c.stop, c.kind);
    EXPECT_EQ(model_->Runs(), c.runs);
  }
}

TEST_F(EquationEditorTest, SilverKeepsTheStyle) {
  Load("ab(cd");
  model_->MarkUnmatchedParen(0);  // bolds the "("
  // Covers offsets 0..4, so the bold "(" at 2 lies inside. Its style has to survive the change of
  // colour.
  model_->SetComment(2, 5, kColourSkipped);
  EXPECT_EQ(model_->FormatAt(2).Style, kStyleBold);
  EXPECT_EQ(model_->FormatAt(2).Colour, kSilverColour);
}

TEST_F(EquationEditorTest, NoColouringWhileSuspended) {
  // Each flag is tried by itself, as either one must be enough to stop the colouring. It is set
  // only after Load and cleared at the end of the round, so the next flag starts from normal
  // conditions.
  for (bool* flag : {&WindowLinks().EditorUpdatesSuspended,
                     &WindowLinks().TableRunColouringOff}) {
    Load("ab{cd}ef");
    *flag = true;
    model_->SetComment(4, 6, kColourComment);
    model_->SetNormalFont(0, -1);
    EXPECT_TRUE(model_->Runs().empty());
    *flag = false;
  }
}

TEST_F(EquationEditorTest, SetNormalFontClearsInclusiveRange) {
  Load("{abcdef}");
  model_->SetComment(2, 8, kColourComment);
  // Clears offsets 2 and 3, both included, from a run over the whole text, which splits it into
  // 0..2 and 4..8.
  model_->SetNormalFont(2, 3);
  EXPECT_EQ(model_->Runs(),
            (std::vector<FormatRun>{{0, 2, kBlue, 0}, {4, 8, kBlue, 0}}));
  // A last character of -1 means up to the end of the text.
  model_->SetNormalFont(0, -1);
  EXPECT_TRUE(model_->Runs().empty());
}

// The compiler reports "{note}" as a Colour effect over its braces.
TEST_F(EquationEditorTest, AppliesCompileColourEffects) {
  Load("x = 1 {note}\n");
  // Effect positions are offsets of the first and last character, both included: 6 is "{" and 11
  // is "}", which gives the run {6, 12}. SetComment's shift by two does not apply to them. The
  // Select effect must not leave a run.
  model_->ApplyEditorEffects({{EditorEffectKind::Colour, 6, 11, kColourComment},
                              {EditorEffectKind::Select, 0, 3, 1}});
  EXPECT_EQ(model_->Runs(), (std::vector<FormatRun>{{6, 12, kBlue, 0}}));
}

// Typing colours comments at once; what only a compile or the parenthesis
// check gives stays until they run again, and only changes are repainted.
TEST_F(EquationEditorTest, ColoursCommentsOfTheTextAsItStands) {
  // "{a}" at 12..14, the quoted comment at 22..25.
  Load("$T x\nq = (1 {a}\nz = 2 \"!b\"\n");
  model_->SetComment(2, 4, kColourDirective);  // "$T x" as a compile does
  model_->MarkUnmatchedParen(1);               // "(" at 9
  model_->SetComment(13, 20, kColourComment);  // stale: 11..19
  std::int32_t from = 0, to = 0;
  // Taking the range also resets it, so the next one taken shows what ColourComments alone has
  // changed.
  model_->TakeDirtyRange(from, to);
  model_->ColourComments();
  EXPECT_EQ(model_->Runs(), (std::vector<FormatRun>{
                                {0, 4, kTealColour, kStylePlain},
                                {9, 10, 0, kStyleBold},
                                {12, 15, kBlue, kStylePlain},
                                {22, 26, kRed, kStylePlain}}));
  model_->TakeDirtyRange(from, to);
  // The stale blue began at 11, before the real comment, and the newly coloured quoted comment
  // ends at 26. The dirty range is one span over both, including the characters in between that
  // kept their format.
  EXPECT_EQ(from, 11);
  EXPECT_EQ(to, 26);

  // The opening brace goes: "a}" is no comment any more.
  ASSERT_TRUE(model_->Edit(12, 1, ""));
  // Discards what the edit itself marked, for the same reason as before.
  model_->TakeDirtyRange(from, to);
  model_->ColourComments();
  EXPECT_EQ(model_->Runs(), (std::vector<FormatRun>{
                                {0, 4, kTealColour, kStylePlain},
                                {9, 10, 0, kStyleBold},
                                {21, 25, kRed, kStylePlain}}));
  model_->TakeDirtyRange(from, to);
  // The edit has already cut the blue run to "a}" at 12..14. Taking that colour away is the only
  // change left, as everything behind it had merely moved one place to the left.
  EXPECT_EQ(from, 12);
  EXPECT_EQ(to, 14);

  // While the editors are quiet nothing is coloured.
  WindowLinks().EditorUpdatesSuspended = true;
  // The edit still moves the runs while colouring is off: the teal directive now starts at 3, and
  // the new "{c}" stays black until ColourComments runs with the flag cleared.
  ASSERT_TRUE(model_->Edit(0, 0, "{c}"));
  model_->ColourComments();
  EXPECT_EQ(model_->FormatAt(0).Colour, 0);
  EXPECT_EQ(model_->FormatAt(3).Colour, kTealColour);
  WindowLinks().EditorUpdatesSuspended = false;
}

TEST_F(EquationEditorTest, MarksTheUnmatchedParenthesis) {
  struct Case {
    const char* name;
    const char* text;
    std::int32_t line;
    // An offset in the whole text, not in the line: in the second line's case the ")" is the
    // fourth character of a line starting at 4, so 7.
    std::int32_t bold;  // -1: none
  };
  const Case cases[] = {
      {"innermost unclosed opening one", "a=(b+(c", 0, 5},
      {"a closing one without partner ends the scan", "a=b)+(c", 0, 3},
      {"balanced", "a=(b+c)", 0, -1},
      {"outer one left open", "x=((y)", 0, 2},
      {"only the given line", "a=(b\nc=(d)", 1, -1},
      {"second line", "a=b\nc=d)", 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text);
    // A closing parenthesis pairs with the nearest open one before it. In "x=((y)" the one at 5
    // closes the one at 3, and 2 is left over. Of several left open, the last is marked.
    model_->MarkUnmatchedParen(c.line);
    std::vector<FormatRun> expected;
    if (c.bold >= 0) expected.push_back({c.bold, c.bold + 1, 0, kStyleBold});
    EXPECT_EQ(model_->Runs(), expected);
  }
}

TEST_F(EquationEditorTest, BalancingTheLineRemovesTheBold) {
  Load("a=(b+(c");
  model_->MarkUnmatchedParen(0);
  ASSERT_FALSE(model_->Runs().empty());
  ASSERT_TRUE(model_->Edit(7, 0, "))"));
  // The second check has to take back the bold of the first. After the edit "a=(b+(c))" is
  // balanced, so there is nothing new to mark.
  model_->MarkUnmatchedParen(0);
  EXPECT_TRUE(model_->Runs().empty());
}

TEST_F(EquationEditorTest, KeyRulesDecideSnapshots) {
  struct Key {
    int key;
    bool ctrl;
    // The caret position when the key goes down. The distance is measured from the caret of the
    // last snapshot, not of the last key: after one at 10, a letter at 18 is 8 away and takes
    // none, at 19 it is 9 away and takes one.
    std::int32_t caret;
    bool snapshot;
  };
  struct Case {
    const char* name;
    std::vector<Key> keys;
    // The key remembered after the whole list. Ctrl combinations are remembered although they take
    // no snapshot, while Caps Lock and Insert leave the earlier key in place.
    int last_key;
  };
  const int A = 'A';
  const Case cases[] = {
      {"letters: one, then none until the caret is over 8 away",
       {{A, false, 10, true},
        {A, false, 11, false},
        {A, false, 18, false},
        {A, false, 19, true},
        {A, false, 20, false}},
       A},
      {"a Backspace run elsewhere takes one",
       {{A, false, 10, true},
        {kKeyBackspace, false, 40, true},
        {kKeyBackspace, false, 39, false},
        {kKeyBackspace, false, 38, false}},
       kKeyBackspace},
      {"Delete after Backspace at the same place takes one",
       {{kKeyBackspace, false, 40, true},
        {kKeyDelete, false, 39, true},
        {kKeyDelete, false, 39, false}},
       kKeyDelete},
      {"Ctrl takes none",
       {{A, true, 10, false}, {kKeyBackspace, true, 100, false}},
       kKeyBackspace},
      {"Caps Lock and Insert take none and keep the last key",
       {{kKeyBackspace, false, 40, true},
        {kKeyCapsLock, false, 90, false},
        {kKeyInsert, false, 90, false},
        {kKeyBackspace, false, 39, false}},
       kKeyBackspace},
      {"space after a letter takes one",
       {{kKeySpace, false, 10, true},
        {kKeySpace, false, 11, false},
        {A, false, 12, false},
        {kKeySpace, false, 13, true}},
       kKeySpace},
      {"Enter repeated takes one",
       {{kKeyEnter, false, 10, true},
        {kKeyEnter, false, 11, false},
        {kKeyEnter, false, 15, false}},
       kKeyEnter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one model, so its memory is reset for each. The start values equal none of
    // the keys used and lie far more than 8 from each caret, so the first key without Ctrl counts
    // as a new place.
    model_->lastKey = 32767;
    model_->LastSelStart = 32768;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      const Key& k = c.keys[i];
      EXPECT_EQ(model_->MemoKeyDown(k.key, k.ctrl, k.caret), k.snapshot)
          << "key " << i;
    }
    EXPECT_EQ(model_->lastKey, c.last_key);
  }
}

TEST_F(EquationEditorTest, KeyUpAsksForParenthesisMark) {
  struct Case {
    const char* name;
    int key;
    bool shift;
    bool mark;
  };
  const Case cases[] = {
      {"Shift+9", kKey9, true, true},
      {"Shift+0", kKey0, true, true},
      {"9 alone", kKey9, false, false},
      {"Backspace", kKeyBackspace, false, true},
      {"Delete", kKeyDelete, false, true},
      {"letter", 'A', true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Shift matters only for 9 and 0, which type parentheses on a US keyboard. Backspace and
    // Delete ask for the check in any case, since they may have removed one.
    EXPECT_EQ(model_->MemoKeyUp(c.key, c.shift).MarkUnmatchedParen, c.mark);
    EXPECT_EQ(model_->lastKey, c.key);
  }
  // Caps Lock on its way up asks for the status bar to be refreshed, but must not replace the
  // remembered key, which MemoKeyDown compares with the next one.
  model_->lastKey = 'A';
  EXPECT_TRUE(model_->MemoKeyUp(kKeyCapsLock, false).SetStatusBar);
  EXPECT_EQ(model_->lastKey, 'A');
}

TEST_F(EquationEditorTest, MemoChangeMarksTheDocumentChanged) {
  Globals& g = G();
  Load("x=1");
  // The flags start out opposite to what is expected, so that each check below proves a change
  // made by MemoChange.
  g.CompiledOK = true;
  g.DocumentSaved = true;
  g.EquationsText.Modified = false;
  ASSERT_TRUE(model_->Edit(3, 0, "0"));
  // The text has grown from three characters to four since Load, and it is this change of length
  // that asks for the solution to be hidden.
  const MemoChangeRec r = model_->MemoChange();
  EXPECT_TRUE(r.Handled);
  EXPECT_TRUE(r.HideSolution);
  EXPECT_TRUE(g.EquationsText.Modified);
  EXPECT_FALSE(g.CompiledOK);
  EXPECT_FALSE(g.DocumentSaved);
  // Same length again: nothing to hide.
  ASSERT_TRUE(model_->Edit(3, 1, "2"));
  EXPECT_FALSE(model_->MemoChange().HideSolution);
}

TEST_F(EquationEditorTest, MemoChangeKeepsCompiledWhilePrinting) {
  Globals& g = G();
  Load("x=1");
  g.CompiledOK = true;
  g.PrintingActive = true;
  EXPECT_TRUE(model_->MemoChange().Handled);
  // A change during printing leaves the compiled state alone, yet the document still counts as
  // unsaved.
  EXPECT_TRUE(g.CompiledOK);
  EXPECT_FALSE(g.DocumentSaved);
}

// What the Equations window asks of its model changes the document's
// status there, not in the window.
TEST_F(EquationEditorTest, ModelOperationsTellTheDocumentStatus) {
  struct Case {
    const char* name;
    bool hide_pref;  // the user's "hide the solution after an edit"
    // A plain function pointer, so the lambdas in the table must not capture anything. They get
    // the model as their argument.
    void (*act)(EquationEditorModel&);
    // The expected effects: the document needs saving, CalcDone stays set, and the read-only flag
    // flips. Hiding the solution drops CalcDone without marking the document as changed, while a
    // highlight does the reverse.
    bool changed, results_current, protects;
  };
  const Case cases[] = {
      {"highlight", false,
       [](EquationEditorModel& m) { m.SetHighlight(0, 2, kRed); }, true, true,
       false},
      {"empty highlight", false,
       [](EquationEditorModel& m) { m.SetHighlight(2, 2, kRed); }, false,
       true, false},
      {"protection", false,
       [](EquationEditorModel& m) { m.ToggleProtection(); }, true, true,
       true},
      {"edit hides the solution", true,
       [](EquationEditorModel& m) { EXPECT_TRUE(m.HideSolutionOnEdit()); },
       false, false, false},
      {"edit keeps the solution", false,
       [](EquationEditorModel& m) { EXPECT_FALSE(m.HideSolutionOnEdit()); },
       false, true, false},
  };
  Globals& g = G();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load("x=1");
    g.DocumentSaved = true;
    g.CalcDone = true;
    g.FormatInfo.HideSolution = c.hide_pref;
    // Protection is toggled, not set, so the test compares with the state just before the call
    // instead of a fixed value.
    const bool protected_before = g.EquationsText.isReadOnly;
    c.act(*model_);
    EXPECT_EQ(!g.DocumentSaved, c.changed);
    EXPECT_EQ(g.CalcDone, c.results_current);
    EXPECT_EQ(g.EquationsText.isReadOnly != protected_before, c.protects);
  }
}

TEST_F(EquationEditorTest, MemoChangeDoesNothingWhileSuspended) {
  Globals& g = G();
  // Any one of the three flags is enough to make MemoChange return unhandled and leave the
  // document's status untouched.
  for (bool* flag :
       {&g.ChangeHandlingOff, &g.EditorUpdatesSuspended, &g.DocumentReading}) {
    Load("x=1");
    g.CompiledOK = true;
    g.DocumentSaved = true;
    *flag = true;
    EXPECT_FALSE(model_->MemoChange().Handled);
    EXPECT_TRUE(g.CompiledOK);
    EXPECT_TRUE(g.DocumentSaved);
    *flag = false;
  }
}

TEST_F(EquationEditorTest, RefusesTextPastTheLimit) {
  Load(std::string(kMaxEditorText, 'x'));
  EXPECT_FALSE(model_->Edit(0, 0, "y"));
  EXPECT_EQ(model_->Length(), kMaxEditorText);
  // The limit applies to the length of the result. At the full length an insertion is refused as a
  // whole, but replacing one character by another still works.
  EXPECT_TRUE(model_->Edit(0, 1, "y"));
  EXPECT_EQ(model_->Text()[0], 'y');
}

TEST(NeedsContinueMark, MarksRowsThatContinueWithMoreToCome) {
  struct Case {
    const char* name;
    // The offset of the row's first character within its line, and the length of the whole line. A
    // row that starts the line gets no mark, nor does one with a single character left: of 100,
    // offset 98 is marked and 99 is not.
    std::int32_t offset, length;
    bool mark;
  };
  const Case cases[] = {
      {"first row", 0, 100, false},
      {"second row", 40, 100, true},
      {"row of the last character only", 99, 100, false},
      {"row of the last two", 98, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NeedsContinueMark(c.offset, c.length), c.mark);
  }
}

}  // namespace
}  // namespace kyv

namespace kyv {
namespace KYV_TEST_UID {

// A highlight over part of others cuts them; white takes it away; runs of
// one colour that meet merge.
TEST(ApplyHighlight, CutsMergesAndRemoves) {
  constexpr std::int32_t kYellow = 0x00FFFF;
  constexpr std::int32_t kGreen = 0x00FF00;
  std::vector<HighlightRun> runs = {{2, 6, kYellow}, {10, 14, kGreen}};
  // Green over 4..12 cuts the yellow run back to 2..4 and overlaps the green one at 10..14, so
  // both green parts become 4..14. Yellow and green touch at 4 but stay separate because their
  // colours differ.
  ApplyHighlight(runs, 4, 12, kGreen);
  EXPECT_EQ(runs, (std::vector<HighlightRun>{{2, 4, kYellow},
                                             {4, 14, kGreen}}));
  ApplyHighlight(runs, 0, 3, 0xFFFFFF);
  EXPECT_EQ(runs, (std::vector<HighlightRun>{{3, 4, kYellow},
                                             {4, 14, kGreen}}));
  ApplyHighlight(runs, 5, 5, kYellow);  // empty range: nothing
  // Colour 0 removes highlights just as white does.
  ApplyHighlight(runs, 3, 14, 0);
  EXPECT_TRUE(runs.empty());
}

}  // namespace
}  // namespace kyv

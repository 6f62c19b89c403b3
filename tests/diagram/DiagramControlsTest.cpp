// DiagramControlsTest.cpp - sliders, drop-down entries and files, the
// older stored entries, and check-box captions, on the records alone.
#include "diagram/DiagramControls.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// These tests check the functions behind a Diagram window's controls: sliders that set variables,
// drop-down lists with their entries and files, radio groups and check boxes. The fixture's
// helpers put variables into the main block and text items into the Diagram form's list, and the
// functions under test look them up there by variable and window number. A test therefore has to
// create its variables and items before it calls them. Many tests run a table of cases, and in
// some of these each row starts from the state the row before it left.
class DiagramControlsTest : public ProgramTest {
 protected:
  std::int32_t NewVar(const char* name) {
    AddVariable(*G().MainBlock, name);
    // The new variable is the last in the block, so the count after adding is also its number.
    // Numbers therefore start at 1, which leaves 0 free to mean "no variable" in an item.
    return G().MainBlock->NVars;
  }
  VariableRec& Var(std::int32_t n) { return *VariableAt(*G().MainBlock, n); }
  DiagramTextRec& NewItem(DiagTextType type, std::int32_t var_no,
                          std::int32_t window_no = 0) {
    auto t = std::make_unique<DiagramTextRec>();
    t->TextType = type;
    t->VarNo = var_no;
    t->WindowNo = window_no;
    // The list owns the record through a pointer, so the returned reference stays good when later
    // items make the list grow.
    DiagramFormState().TextList.push_back(std::move(t));
    return *DiagramFormState().TextList.back();
  }
  static void Write(const std::filesystem::path& p, const char* text) {
    // Binary mode keeps "\r\n" exactly as the test wrote it. The temporary stream closes at the
    // end of the statement, so the text is in the file before the next line reads it.
    std::ofstream(p, std::ios::binary) << text;
  }
};

// value = lower + (position - min) / (max - min) x (upper - lower), by hand.
TEST_F(DiagramControlsTest, SliderValueFollowsItsPosition) {
  struct Case {
    std::int32_t position;
    Real lower, upper;
    bool integers;
    Real value;
  };
  // With no range set on the slider, positions run from -100 to 100. The last row is (40 + 100) /
  // 200 = 0.7 of a span of 2 above -1, which gives 0.4.
  const Case cases[] = {
      {0, 0, 10, false, 5},       // the middle
      {-100, 0, 10, false, 0},    // the ends
      {100, 0, 10, false, 10},
      {-48, 0, 10, true, 3},      // 2.6 rounds up
      {-50, 0, 10, true, 2},      // 2.5 goes to the even 2
      {-30, 0, 10, true, 4},      // 3.5 goes to the even 4
      {40, 7, 7, false, 7},       // equal bounds give the lower
      {40, -1, 1, false, 0.4L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    TSlider s;
    s.Position = c.position;
    s.IntegersOnly = c.integers;
    const auto v = SliderValueAt(s, c.lower, c.upper);
    ASSERT_TRUE(v.has_value());
    EXPECT_NEAR(static_cast<double>(*v), static_cast<double>(c.value), 1e-15);
  }
}

TEST_F(DiagramControlsTest, SliderWithoutFiniteBoundsLeavesTheVariable) {
  const std::int32_t x = NewVar("x");
  Var(x).Value = 3;
  // A bound of kNoValue size counts as no bound, just like an infinite one below. The slider then
  // has no span to divide, and the result is empty instead of a huge number.
  Var(x).Lower = -kNoValue;
  Var(x).Upper = 10;
  TSlider s;
  s.VarNo = x;
  EXPECT_FALSE(SliderValueAt(s, -kNoValue, 10).has_value());
  EXPECT_FALSE(SliderValueAt(s, 0, std::numeric_limits<Real>::infinity()));
  EXPECT_FALSE(SetSliderVariable(s));
  // A refused slider must not write at all: the 3 from before the call is still there.
  EXPECT_EQ(Var(x).Value, 3);
}

TEST_F(DiagramControlsTest, TiedBoundFollowsItsVariable) {
  const std::int32_t x = NewVar("x");
  const std::int32_t hi = NewVar("hi");
  Var(x).Lower = 0;
  Var(x).Upper = 1;
  // The bound is tied to another variable, whose value takes the place of the stored Upper of 1.
  Var(x).UpperVarNo = hi;
  TSlider s;
  s.VarNo = x;
  s.Position = 100;
  // Two values in turn show that the tied variable is read at each call: the slider stands at its
  // upper end, so x must become 20 and then 50, never the stored 1.
  for (const Real top : {Real{20}, Real{50}}) {
    SCOPED_TRACE(static_cast<double>(top));
    Var(hi).Value = top;
    ASSERT_TRUE(SetSliderVariable(s));
    EXPECT_EQ(Var(x).Value, top);
  }
}

// A slider over 0..10 moved in run mode: value = (position + 100) / 20,
// by hand; a position beyond the range stops at its end; staying put
// asks for no update and leaves the variable.
TEST_F(DiagramControlsTest, MovedSliderSetsItsVariable) {
  const std::int32_t x = NewVar("x");
  Var(x).Lower = 0;
  Var(x).Upper = 10;
  // -1 lies outside 0..10, so no slider position can produce it. If it is still there after the
  // first row, nothing was written.
  Var(x).Value = -1;
  DiagramTextRec& item = NewItem(DiagTextType::inputvar, x);
  TSlider& s = item.Slider.emplace();
  s.VarNo = x;
  struct Case {
    std::int32_t to;
    bool moved;
    std::int32_t position;
    Real value;
  };
  // The rows share one slider and build on each other. The first asks for position 0, where a new
  // slider already stands, so it reports no move. 60 gives 160 / 20 = 8, while 250 is held at 100
  // before the value is worked out.
  const Case cases[] = {
      {0, false, 0, -1},     // already in the middle
      {100, true, 100, 10},  // the upper end
      {60, true, 60, 8},
      {250, true, 100, 10},  // held at the end
      {-300, true, -100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_EQ(MoveSlider(item, c.to), c.moved);
    EXPECT_EQ(s.Position, c.position);
    EXPECT_EQ(Var(x).Value, c.value);
    if (c.moved) {
      // A move writes the guess along with the value, so both have to agree afterwards.
      EXPECT_EQ(Var(x).Guess, c.value);
    }
  }
}

// position = min + round((value - lower) / (upper - lower) x 200).
TEST_F(DiagramControlsTest, SliderPlacedAfterARead) {
  const std::int32_t x = NewVar("x");
  struct Case {
    Real value, lower, upper;
    std::int32_t position;
  };
  const Case cases[] = {
      {5, 0, 10, 0}, {0, 0, 10, -100}, {10, 0, 10, 100},
      {2.5L, 0, 10, -50}, {3, 3, 3, 0},  // no span: the middle
      {kNoValue, 0, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    Var(x).Lower = c.lower;
    Var(x).Upper = c.upper;
    TSlider s;
    s.VarNo = x;
    // 77 is not the answer to any row, so a row expecting 0 proves that the middle was really set
    // and not just left over.
    s.Position = 77;
    PlaceSlider(s, c.value);
    EXPECT_EQ(s.Position, c.position);
  }
}

// A drop-down or slider shows whenever its item is drawn: in development
// mode always (as the item's picture, the window taking the presses), in
// run mode unless the item is hidden by its flag or a hide variable that
// is not 0; it acts in run mode only.
TEST_F(DiagramControlsTest, ControlShownWithItsItemActingInRunModeOnly) {
  const std::int32_t s = NewVar("s$");
  const std::int32_t h = NewVar("h");
  struct Case {
    const char* name;
    bool run_mode;
    bool hidden;
    // Empty means that the item has no hide variable, which differs from a hide variable whose
    // value is 0.
    std::optional<Real> hide_value;
    bool visible, enabled;
  };
  // The last row shows the precedence: a hide variable, once given, decides alone, so its 0 shows
  // an item whose own flag says hidden. The enabled column follows the run mode only, even for a
  // control that is not visible.
  const Case cases[] = {
      {"development mode", false, false, {}, true, false},
      {"development mode, hidden", false, true, {}, true, false},
      {"development mode, hide variable 1", false, false, 1, true, false},
      {"run mode", true, false, {}, true, true},
      {"run mode, hidden", true, true, {}, false, true},
      {"run mode, hide variable 1", true, false, 1, false, true},
      {"run mode, hidden but hide variable 0", true, true, 0, true, true},
  };
  for (const bool slider : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (slider ? ", slider" : ", list"));
      DiagramTextRec& item = NewItem(DiagTextType::inputvar, s);
      if (slider) {
        item.Slider.emplace().VarNo = s;
      } else {
        item.DropDown.emplace().Items = {"Water"};
      }
      item.Hidden = c.hidden;
      // Only rows with a hide value bind h. The others store 0, so the item's own flag counts.
      item.HideVarNo = c.hide_value ? h : 0;
      Var(h).Value = c.hide_value.value_or(0);
      const ItemControlState state = ItemControlStateOf(item, c.run_mode);
      EXPECT_EQ(state.visible, c.visible);
      EXPECT_EQ(state.enabled, c.enabled);
    }
  }
}

TEST_F(DiagramControlsTest, EntryLabelAndPieces) {
  struct Case {
    const char* entry;
    char separator;
    const char* label;
    std::vector<std::string> pieces;
  };
  // The label is all text before "//", with its trailing blank kept. Pieces lose their outer
  // blanks, "P =?" closes up to "P=?", and empty pieces from doubled separators are dropped. A
  // CALL stays whole although the separator ':' occurs inside its parentheses, and a comma never
  // splits.
  const Case cases[] = {
      {"Label // stmt=1", ';', "Label ", {"stmt=1"}},
      {"plain", ';', "plain", {}},
      {"A//x=1; y=2;P =?", ';', "A", {"x=1", "y=2", "P=?"}},
      {"B//x=1,5: y=2", ':', "B", {"x=1,5", "y=2"}},
      {"C// CALL f(1; 2: a; b)", ':', "C", {"CALL f(1; 2: a; b)"}},
      {"D//x=1;;", ';', "D", {"x=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(DropDownLabel(c.entry), c.label);
    EXPECT_EQ(DropDownEntryPieces(c.entry, c.separator), c.pieces);
  }
}

TEST_F(DiagramControlsTest, SwitchTurnsAnOutputIntoAnInputAndBack) {
  const std::int32_t p = NewVar("P");
  Var(p).Value = 12.5L;
  // The same variable is also shown in window 1. A switch in window 0 must leave that item alone,
  // so it is checked again below.
  DiagramTextRec& other_window = NewItem(DiagTextType::outputvar, p, 1);
  DiagramTextRec& out = NewItem(DiagTextType::outputvar, p);
  // The entry names "p" with a blank before "=?" while the variable is "P": neither the case nor
  // the blank may prevent the match. The item that turns into an input takes its text from the
  // variable's current value, 12.5.
  const auto on = ApplyInputSwitches(0, "Given P//p =?", true);
  ASSERT_EQ(on.size(), 1u);
  EXPECT_EQ(on[0], &out);
  EXPECT_EQ(out.TextType, DiagTextType::inputvar);
  EXPECT_EQ(out.theText, "12.5");
  EXPECT_EQ(out.Value, Var(p).Value);
  EXPECT_EQ(other_window.TextType, DiagTextType::outputvar);
  // Another entry without the switch: the old one's is undone.
  ApplyInputSwitches(0, "Given P//p =?", false);
  EXPECT_EQ(out.TextType, DiagTextType::outputvar);
  EXPECT_TRUE(ApplyInputSwitches(0, "Other//x=1", true).empty());
}

TEST_F(DiagramControlsTest, ChoosingAnEntry) {
  const std::int32_t fluid = NewVar("fluid$");
  // For a string variable, Value holds a number in the string table. That is why the checks below
  // look the text up by that number.
  Var(fluid).isStringVar = true;
  const std::int32_t p = NewVar("P");
  Var(p).Value = 7;
  DiagramTextRec& out = NewItem(DiagTextType::outputvar, p);
  DiagramTextRec& list = NewItem(DiagTextType::inputvar, fluid);
  list.DropDown.emplace().Items = {"water", "air", "given P//P=?"};
  // Entry 0 is already chosen, so choosing it again reports no change. Index 3 equals the number
  // of entries and is the first one out of range.
  list.DropDown->ItemIndex = 0;
  list.theText = "water";
  EXPECT_FALSE(ChooseDropDownEntry(list, 0));  // no change
  EXPECT_FALSE(ChooseDropDownEntry(list, 3));  // no such entry
  ASSERT_TRUE(ChooseDropDownEntry(list, 1));
  EXPECT_EQ(list.theText, "air");
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(Var(fluid).Value)), "air");
  ASSERT_TRUE(ChooseDropDownEntry(list, 2));
  EXPECT_EQ(out.TextType, DiagTextType::inputvar);
  EXPECT_EQ(out.theText, "7");
  // The string stays as it was: the entry carries statements.
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(Var(fluid).Value)), "air");
  // Leaving the entry that carries "P=?" undoes its switch, so the item for P becomes an output
  // again.
  ASSERT_TRUE(ChooseDropDownEntry(list, 0));
  EXPECT_EQ(out.TextType, DiagTextType::outputvar);
}

// A group at 10,20 of 200 x 86, font 10: buttons below a 16 px band;
// 3 buttons in 2 columns: rows of (106 - 36) / 2 = 35, columns 100 wide.
TEST_F(DiagramControlsTest, RunModePressesClickTheControlUnderThem) {
  auto g = std::make_unique<TmyRadioGroup>();
  g->HoldLeft = 10;
  g->HoldTop = 20;
  g->Bounds.Width = 200;
  g->Bounds.Height = 86;
  g->FontSize = 10;
  g->Columns = 2;
  g->Items = {{"a", {}}, {"b", {}}, {"c", {}}};
  DiagramFormState().RadioGroupList.push_back(std::move(g));
  TmyRadioGroup& group = *DiagramFormState().RadioGroupList.back();
  auto c = std::make_unique<TmyCheckBox>();
  c->HoldLeft = 300;
  c->HoldTop = 20;
  c->Bounds.Width = 15;
  c->Bounds.Height = 15;
  // This flag is what makes a press on the box ask for an update. The group is left without it, so
  // its presses are hits with update false.
  c->ExecuteonChange = true;
  DiagramFormState().CheckButtonList.push_back(std::move(c));
  TmyCheckBox& box = *DiagramFormState().CheckButtonList.back();
  struct Case {
    Point32 at;
    std::int32_t window_no;
    bool hit, update;
    std::int32_t chosen;
    bool checked;
  };
  // Rows build on each other: a choice stays until another button is pressed, and the second press
  // on the box clears it. The band covers y 20 to 36, the first row 36 to 71 and the second 71 to
  // 106. Buttons fill a column downwards first, so y 75 is b, while x 150 lies 140 into the group,
  // in the second column, and is c.
  const Case cases[] = {
      {{20, 30}, 0, true, false, -1, false},    // the caption band
      {{20, 50}, 0, true, false, 0, false},     // a
      {{20, 75}, 0, true, false, 1, false},     // b
      {{150, 40}, 0, true, false, 2, false},    // c
      {{150, 40}, 1, false, false, 2, false},   // another window
      {{305, 25}, 0, true, true, 2, true},      // the box
      {{305, 25}, 0, true, true, 2, false},
      {{250, 25}, 0, false, false, 2, false},   // nothing there
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.at.X) + "," + std::to_string(k.at.Y));
    const ControlPress p = PressRunModeControl(k.window_no, k.at);
    EXPECT_EQ(p.hit, k.hit);
    EXPECT_EQ(p.update, k.update);
    EXPECT_EQ(group.ItemIndex, k.chosen);
    EXPECT_EQ(box.Checked, k.checked);
  }
  // A hidden group takes no press.
  group.Hidden = true;
  // The same point chose button a above, so only the hidden flag can make it miss.
  EXPECT_FALSE(PressRunModeControl(0, {20, 50}).hit);
}

TEST_F(DiagramControlsTest, ControlFoundAtItsPlaceAndDeletedAtOnce) {
  auto c = std::make_unique<TmyCheckBox>();
  c->HoldLeft = 10;
  c->HoldTop = 10;
  c->Bounds.Width = 20;
  c->Bounds.Height = 15;
  DiagramFormState().CheckButtonList.push_back(std::move(c));
  // The list owns the box and this is only a borrowed pointer. After the successful delete below
  // it must not be used again.
  TmyCheckBox* box = DiagramFormState().CheckButtonList.back().get();
  EXPECT_EQ(CheckBoxAt(0, {15, 12}), box);
  EXPECT_EQ(CheckBoxAt(1, {15, 12}), nullptr);
  // The box spans x 10 to 30, so 40 misses it at the right.
  EXPECT_EQ(CheckBoxAt(0, {40, 12}), nullptr);
  EXPECT_EQ(RadioGroupAt(0, {15, 12}), nullptr);
  DiagramObjectRec group;
  box->inGroup = &group;
  EXPECT_FALSE(DeleteControl(box));  // its group keeps it
  box->inGroup = nullptr;
  EXPECT_TRUE(DeleteControl(box));
  EXPECT_TRUE(DiagramFormState().CheckButtonList.empty());
  EXPECT_TRUE(WindowLinks().DiagramCheckBoxStates.empty());
}

TEST_F(DiagramControlsTest, FileEntriesAndRereadOnChange) {
  TempDir dir;
  const auto file = dir.path() / "choices.txt";
  // One text covers the reading rules: enclosing quotes come off, the empty line is skipped, both
  // line endings are accepted, and a lone quote is kept as an entry.
  Write(file, "'air'\r\n\r\nwater\n'\n");
  DiagramTextRec& t = NewItem(DiagTextType::inputvar, 0);
  t.DropDown.emplace();
  // The item holds the file name as a number in the string table, not as text.
  t.FileNo = StoreStringValue(file.string());
  ASSERT_TRUE(RereadDropDownFile(t));
  EXPECT_EQ(t.DropDown->Items, (std::vector<std::string>{"air", "water", "'"}));
  EXPECT_EQ(t.DropDown->ItemIndex, 0);
  // Unchanged: the entries stay as they are now.
  t.DropDown->Items = {"kept"};
  ASSERT_TRUE(RereadDropDownFile(t));
  EXPECT_EQ(t.DropDown->Items, std::vector<std::string>{"kept"});
  // Changed: read again.
  Write(file, "steam\n");
  // A rewrite so soon after the first could carry the same time stamp and pass for unchanged.
  // Setting it five seconds past the remembered time makes the change certain.
  std::filesystem::last_write_time(
      file, t.DropDown->DateTime + std::chrono::seconds(5));
  ASSERT_TRUE(RereadDropDownFile(t));
  EXPECT_EQ(t.DropDown->Items, std::vector<std::string>{"steam"});
  // Vanished: forgotten, the entries stay.
  std::filesystem::remove(file);
  ASSERT_TRUE(RereadDropDownFile(t));
  EXPECT_EQ(t.FileNo, 0);
  EXPECT_EQ(t.DropDown->Items, std::vector<std::string>{"steam"});
}

TEST_F(DiagramControlsTest, UnreadableFileKeepsTheEntries) {
  TempDir dir;
  DiagramTextRec& t = NewItem(DiagTextType::inputvar, 0);
  t.DropDown.emplace().Items = {"a", "b"};
  // A pipe is found but never read as entries.
  const auto pipe = dir.path() / "list.txt";
  // Opening a pipe to read would wait for a writer and hang the test, so the kind of file has to
  // be checked before it is opened.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  t.FileNo = StoreStringValue(pipe.string());
  EXPECT_FALSE(RereadDropDownFile(t));
  EXPECT_NE(ErrorNumber(), 0);
  // The refusal is expected here, so its error is cleared once it has been checked.
  ClearError();
  EXPECT_EQ(t.DropDown->Items, (std::vector<std::string>{"a", "b"}));
  // Unlike a file that has vanished, one that cannot be read keeps its place in the item.
  EXPECT_GT(t.FileNo, 0);
}

TEST_F(DiagramControlsTest, FileNameStoredBareInTheProgramFolder) {
  struct Case {
    const char* chosen;
    const char* program;
    const char* stored;
  };
  // Only a file directly in the program folder loses its path. The folder is compared without
  // regard to case or a closing slash, and a subfolder keeps the full name.
  const Case cases[] = {
      {"/opt/kyv/list.txt", "/opt/kyv", "list.txt"},
      {"/opt/kyv/list.txt", "/opt/kyv/", "list.txt"},
      {"/opt/KYV/list.txt", "/opt/kyv", "list.txt"},
      {"/opt/kyv/sub/list.txt", "/opt/kyv", "/opt/kyv/sub/list.txt"},
      {"/home/u/list.txt", "/opt/kyv", "/home/u/list.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(DropDownFileNameToStore(c.chosen, c.program), c.stored);
  }
}

TEST_F(DiagramControlsTest, OlderStoredEntries) {
  const std::int32_t a = StoreStringValue("first");
  const std::int32_t b = StoreStringValue("second");
  // The older form is a run of string table numbers in the item's text, each closed by a blank.
  // That blank is what marks a number as complete.
  const std::string numbers =
      std::to_string(a) + " " + std::to_string(b) + " ";
  struct Case {
    std::string text;
    std::int32_t index;
    std::vector<std::string> items;
    std::int32_t chosen;
    std::string shown;
  };
  // An index past the entries read leaves nothing chosen (-1), and the numbers stay as the item's
  // text.
  const Case cases[] = {
      {numbers, 1, {"first", "second"}, 1, "second"},
      {numbers + "7", 0, {"first", "second"}, 0, "first"},  // no blank: not read
      {std::to_string(a) + " x " + std::to_string(b) + " ", 0, {"first"}, 0,
       "first"},  // stops at what does not read
      {numbers, 5, {"first", "second"}, -1, numbers},  // beyond: none, text kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DiagramTextRec t;
    t.theText = c.text;
    t.DropDownIndex = c.index;
    UnLoadtheText(t);
    ASSERT_TRUE(t.DropDown.has_value());
    EXPECT_EQ(t.DropDown->Items, c.items);
    EXPECT_EQ(t.DropDown->ItemIndex, c.chosen);
    EXPECT_EQ(t.theText, c.shown);
  }
}

TEST_F(DiagramControlsTest, DropDownWidthIsTheWidestEntryPlus28) {
  const auto measure = [](std::string_view s) {
    return static_cast<std::int32_t>(7 * s.size());
  };
  TDropDown list;
  // With no entries there is no widest one, so only the fixed 28 remain.
  EXPECT_EQ(DropDownWidthOf(list, measure), 28);
  list.Items = {"ab", "abcd", "a"};
  EXPECT_EQ(DropDownWidthOf(list, measure), 7 * 4 + 28);
}

// Fixed-width text: each character size div 2 wide; font 12 gives 6.
TEST_F(DiagramControlsTest, DropDownsSizedAfterARead) {
  const FixedWidthPlotTextMetrics metrics;
  const std::int32_t a = StoreStringValue("water");
  const std::int32_t b = StoreStringValue("air");
  DiagramTextRec& older = NewItem(DiagTextType::inputvar, 0);
  older.SizeNo = 12;
  older.DropDown.emplace();
  older.theText = std::to_string(a) + " " + std::to_string(b) + " ";
  older.DropDownIndex = 1;
  // A width of 3 cannot come from measuring, since even an empty list gets 28. It shows whether
  // the call without metrics touched the width.
  older.DropDownWidth = 3;
  DiagramTextRec& empty = NewItem(DiagTextType::inputvar, 0);
  empty.DropDown.emplace();
  DiagramTextRec& labelled = NewItem(DiagTextType::inputvar, 0);
  labelled.SizeNo = 12;
  labelled.DropDown.emplace().Items = {"Label // x=1", "ab"};
  // No screen: the stored widths stay, the older entries are read.
  SetupDropDowns(true, nullptr);
  EXPECT_EQ(older.DropDownWidth, 3);
  EXPECT_EQ(older.DropDown->Items, (std::vector<std::string>{"water", "air"}));
  EXPECT_EQ(older.theText, "air");
  // The second call finds the older item already converted, with "air" as its text. The width of 5
  // x 6 + 28 = 58 for "water" shows that its entries survived.
  SetupDropDowns(true, &metrics);
  EXPECT_EQ(older.DropDownWidth, 5 * 6 + 28);
  EXPECT_EQ(empty.DropDownWidth, 28);
  // The six characters of the label, its blank included, give 64. Measuring the whole entry of
  // twelve would give 100.
  EXPECT_EQ(labelled.DropDownWidth, 6 * 6 + 28);  // "Label " only
}

TEST_F(DiagramControlsTest, CheckBoxCaptionAndSize) {
  struct Case {
    const char* typed;
    const char* stored;
    const char* shown;
    std::int32_t dpi;
    CheckBoxExtent size;
  };
  // Caption "Heat": text 40 x 16, font 12: 40 + 24 + 25 = 89.
  const Case cases[] = {
      {"", "NO CAPTION", "", 96, {15, 15}},
      {"No Caption", "No Caption", "", 96, {15, 15}},
      {"no caption", "no caption", "", 192, {30, 30}},
      {"Heat", "Heat", "Heat", 96, {89, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string stored = CheckBoxCaptionToStore(c.typed);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(CheckBoxCaptionToShow(stored), c.shown);
    // The size is asked for with the stored caption, so "NO CAPTION" in any case must be
    // recognised here too. The text measure of 40 x 16 is then ignored and the side is 15 x dpi /
    // 96.
    const CheckBoxExtent e = CheckBoxSize(stored, 12, 40, 16, c.dpi);
    EXPECT_EQ(e.width, c.size.width);
    EXPECT_EQ(e.height, c.size.height);
  }
}

// A box sized by its own font: "pump" at 12 px is 4 x 6 = 24 wide and
// 12 + 3 = 15 high with the fixed-width metrics, so 24 + 2 x 12 + 25 = 73
// across; a bare box 15 x 15 at 96 dpi and 30 x 30 at 192; the place
// follows the held place.
TEST_F(DiagramControlsTest, CheckBoxSizedByItsCaptionInItsFont) {
  struct Case {
    const char* caption;
    std::int32_t dpi;
    std::int32_t width, height;
  };
  const Case cases[] = {
      {"pump", 96, 73, 15},
      {"NO CAPTION", 96, 15, 15},
      {"No Caption", 96, 15, 15},
      {"no caption", 192, 30, 30},
  };
  FixedWidthPlotTextMetrics metrics;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    TmyCheckBox box;
    box.Caption = c.caption;
    box.FontSize = 12;
    // Bounds is not set beforehand, so the expected place can only come from these two held
    // values.
    box.HoldLeft = 30;
    box.HoldTop = 40;
    SizeCheckBox(box, metrics, c.dpi);
    EXPECT_EQ(box.Bounds, (ControlBounds{30, 40, c.width, c.height, true}));
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

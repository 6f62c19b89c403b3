// DiagramTextVariablesTest.cpp - the text item dialog's input and output
// items: the variable list, a new string variable, slider bounds, the
// strings of a drop-down, the value shown and the tab order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramTextDialog.h"

namespace kyv {
namespace KYV_TEST_UID {

// The tests work the text item dialog through its model, with no window. The fixture fills the
// main block's variables, Open puts a dialog on a new item, and a test then sets Fields() and
// calls Ok() or Cancel(). Results are read from the item, the variables, the form's text list, and
// the boxes and beeps that services() records. Variables, items and records last for a whole test,
// so loops over cases reset what an earlier case could have left.
class DiagramTextVariablesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;  // a beep, counted
    BlockRec& main = *G().MainBlock;
    // Slot 0 is a filler, so real entries start at 1 and NAlphaVar is the size less one: after the
    // first Var the vector is {0, 1} and NAlphaVar is 1.
    main.AlphaVar.assign(1, 0);
    main.NAlphaVar = 0;
  }
  // A main-block variable listed in the alphabetical order as added.
  std::int32_t Var(const char* name, Real value = kNoValue) {
    BlockRec& main = *G().MainBlock;
    AddVariable(main, name);
    VariableAt(main, main.NVars)->Value = value;
    // Nothing is sorted here: a test must add its variables in the order it expects the dialog to
    // list them.
    main.AlphaVar.push_back(main.NVars);
    main.NAlphaVar = static_cast<std::int32_t>(main.AlphaVar.size()) - 1;
    return main.NVars;
  }
  VariableRec& V(std::int32_t n) { return *VariableAt(*G().MainBlock, n); }
  static std::vector<std::string> Names(const DiagTextDlgModel& dlg) {
    std::vector<std::string> out;
    for (const DiagVarEntry& e : dlg.List()) out.push_back(e.Name);
    return out;
  }
  // A new item of `kind` on variable entry `index`.
  std::unique_ptr<DiagTextDlgModel> Open(DiagTextType kind, std::int32_t index) {
    auto dlg = std::make_unique<DiagTextDlgModel>(nullptr, 0, sel_);
    // The kind comes first because the list depends on it: an input's list ends with the
    // new-string entry, an output's has none. The index is a place in that list from 0, not a
    // variable number.
    dlg->SetKind(kind);
    dlg->SelectEntry(index);
    return dlg;
  }
  std::vector<std::unique_ptr<DiagramTextRec>>& List() {
    return DiagramFormState().TextList;
  }
  DiagramSelection sel_;
};

TEST_F(DiagramTextVariablesTest, ListHidesArraysAndKeepsDropDownVariables) {
  Var("a[1]");
  Var("a[2]");
  Var("@hidden");
  const std::int32_t temp = Var("t");
  V(temp).InUse = -9;
  DiagTextDlgModel dlg(nullptr, 0, sel_);
  dlg.SetKind(DiagTextType::inputvar);
  // Neither @hidden nor t, with its InUse of -9, is listed.
  EXPECT_EQ(Names(dlg), (std::vector<std::string>{
                            "a[1]", "a[2]", kNewStringVarText}));
  // Nothing but arrays: the box unchecks and disables itself.
  dlg.SetHideArrays(true);
  EXPECT_FALSE(dlg.Fields().HideArrays);
  EXPECT_FALSE(dlg.HideArraysEnabled());
  EXPECT_EQ(dlg.List().size(), 3U);
  dlg.Cancel();

  const std::int32_t x = Var("x");
  DiagramTextRec bound;
  bound.VarNo = 2;  // a[2], set by a drop-down
  bound.DropDown.emplace();
  // The dialog learns of drop-downs from the form's list, so the bound item has to be there before
  // the second dialog builds its entries.
  List().push_back(std::make_unique<DiagramTextRec>(bound));
  DiagTextDlgModel again(nullptr, 0, sel_);
  again.SetKind(DiagTextType::inputvar);
  again.SetHideArrays(true);
  EXPECT_TRUE(again.HideArraysEnabled());
  // a[1] goes with the arrays. a[2] stays because a drop-down sets it, but it moves behind x
  // although it was added earlier.
  EXPECT_EQ(Names(again), (std::vector<std::string>{"x", "a[2]", kNewStringVarText}));
  again.SetKind(DiagTextType::outputvar);
  EXPECT_EQ(Names(again), (std::vector<std::string>{"x", "a[2]"}));
  // SelectEntry was not called, so the item stands on the first entry, x.
  EXPECT_EQ(again.Item()->VarNo, x);
}

TEST_F(DiagramTextVariablesTest, NewStringVariableFromTheList) {
  Var("x");
  struct Case {
    const char* answer;  // nullptr: Cancel
    const char* added;   // nullptr: nothing
  };
  // A missing "$" is added, one already typed is not doubled, and blanks in front are dropped. An
  // answer of blanks only counts as no name.
  const Case cases[] = {
      {"speed", "speed$"},
      {"  name$", "name$"},
      {"   ", nullptr},
      {nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "cancel");
    // Counted anew in each pass, since an earlier case may have added a variable.
    const std::int32_t vars = G().MainBlock->NVars;
    if (c.answer) {
      // The answer must be queued before Open, because selecting the new-string entry is what asks
      // for the name.
      services().text_answers.emplace_back(c.answer);
    } else {
      services().text_answers.emplace_back(std::nullopt);
    }
    auto dlg = Open(DiagTextType::inputvar, 1);
    // Index 1 is the entry after x. When a name is given, the new variable takes over this same
    // entry; otherwise it stays the new-string entry and OK is refused.
    const DiagVarEntry& entry = dlg->List()[1];
    if (c.added == nullptr) {
      EXPECT_EQ(G().MainBlock->NVars, vars);
      EXPECT_EQ(entry.VarNo, kNewStringVarEntry);
      EXPECT_EQ(dlg->Ok(), DiagTextField::Variable);
    } else {
      ASSERT_EQ(G().MainBlock->NVars, vars + 1);
      EXPECT_EQ(entry.Name, c.added);
      EXPECT_EQ(entry.VarNo, vars + 1);
      EXPECT_TRUE(V(vars + 1).isStringVar);
      EXPECT_TRUE(dlg->Fields().FormatDisplay);
      EXPECT_TRUE(dlg->Shown().EditStrings);
      EXPECT_TRUE(dlg->Shown().StringList);
      EXPECT_FALSE(dlg->Shown().Slider);
    }
    dlg->Cancel();
  }
}

TEST_F(DiagramTextVariablesTest, SliderBoundsAreNumbersOrNames) {
  const std::int32_t x = Var("x", 4.0L);
  const std::int32_t xmax = Var("xmax", 10.0L);
  struct Case {
    const char* min;
    const char* max;
    DiagTextField refused;
    Real lower;
    std::int32_t upper_var;
  };
  // A bound that is no number must name a variable. "lo" names none, so Lower keeps its 0. With
  // "1" and "2x" the minimum is stored before the maximum is refused, so Lower is 1 even though OK
  // fails.
  const Case cases[] = {
      {"0", "xmax", DiagTextField::None, 0.0L, xmax},
      {"-5", " 20", DiagTextField::None, -5.0L, 0},
      {"lo", "20", DiagTextField::SliderMin, 0.0L, 0},
      {"1", "2x", DiagTextField::SliderMax, 1.0L, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.min) + " .. " + c.max);
    // The cases share x, and the box is filled from its stored bounds: without this reset the "0"
    // expected below could be an earlier case's bound.
    V(x).Lower = V(x).Upper = 0.0L;
    V(x).LowerVarNo = V(x).UpperVarNo = 0;
    services().boxes.clear();
    auto dlg = Open(DiagTextType::inputvar, 0);
    ASSERT_TRUE(dlg->Shown().Slider);
    dlg->SetSlider(true);
    EXPECT_EQ(dlg->Fields().SliderMin, "0");
    dlg->Fields().SliderMin = c.min;
    dlg->Fields().SliderMax = c.max;
    dlg->Fields().SliderWidth = 150;
    dlg->Fields().SliderIntegers = true;
    EXPECT_EQ(dlg->Ok(), c.refused);
    EXPECT_EQ(V(x).Lower, c.lower);
    if (c.refused != DiagTextField::None) {
      ASSERT_EQ(services().boxes.size(), 1U);
      EXPECT_EQ(services().boxes[0].text,
                c.refused == DiagTextField::SliderMin
                    ? "Illegal input for Minimum."
                    : "Illegal input for Maximum.");
      // A refused new item stays hidden.
      EXPECT_TRUE(dlg->Item()->Hidden);
      dlg->Cancel();
      continue;
    }
    EXPECT_EQ(V(x).UpperVarNo, c.upper_var);
    const DiagramTextRec& t = *dlg->Item();
    ASSERT_TRUE(t.Slider.has_value());
    EXPECT_EQ(t.Slider->Width, 150);
    EXPECT_TRUE(t.Slider->IntegersOnly);
    EXPECT_EQ(t.Slider->VarNo, x);
    EXPECT_EQ(t.DropDownIndex, -kSliderIndex);
    // Reopened, the box shows the bounds as stored.
    DiagTextDlgModel again(dlg->Item(), 0, sel_);
    EXPECT_TRUE(again.Fields().Slider);
    // The boxes are filled from what was stored, not from what was typed: " 20" comes back as
    // "20", and a bound held by a variable comes back as its name.
    EXPECT_EQ(again.Fields().SliderMin, c.lower == 0.0L ? "0" : "-5");
    EXPECT_EQ(again.Fields().SliderMax, c.upper_var ? "xmax" : "20");
    // The list owns the items, so this destroys the one t refers to; it has to be the last step of
    // a case.
    List().clear();
  }
}

TEST_F(DiagramTextVariablesTest, StringListThroughTheStringsDialog) {
  const std::int32_t colour = Var("colour$");
  const std::int32_t old = StoreStringValue("green");
  // A string variable's value is the number of its text in the string table.
  V(colour).Value = static_cast<Real>(old);
  struct Case {
    const char* what;
    bool ok;
    std::vector<std::string> lines;
    std::vector<std::string> items;
    const char* value;
  };
  // Quotes round a line are removed and empty lines dropped, but a lone quote is kept as an entry.
  // The value moves from "green", which is not in the new list, to its first entry, "red".
  const Case cases[] = {
      {"cancel", false, {"ignored"}, {}, "green"},
      {"quotes and empty lines", true, {"'red'", "", "blue", "'"}, {"red", "blue", "'"}, "red"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    V(colour).Value = static_cast<Real>(old);
    auto dlg = Open(DiagTextType::inputvar, 0);
    int shown = 0;
    // Stands in for the strings dialog: it fills the request, and its result tells OK from Cancel.
    // On Cancel the lines written here must be ignored.
    dlg->RunStringsDialog = [&](DiagramStringsRequest& r) {
      ++shown;
      EXPECT_EQ(r.Caption, "Enter allowable strings for colour$");
      EXPECT_TRUE(r.Lines.empty());
      r.Lines = c.lines;
      return c.ok;
    };
    ASSERT_TRUE(dlg->Shown().StringList);
    dlg->Fields().ShowUnits = true;  // "Use string list"
    // OK on the item itself succeeds even when the strings dialog is cancelled; the drop-down is
    // then there but empty.
    ASSERT_EQ(dlg->Ok(), DiagTextField::None);
    EXPECT_EQ(shown, 1);
    const DiagramTextRec& t = *dlg->Item();
    ASSERT_TRUE(t.DropDown.has_value());
    EXPECT_EQ(t.DropDown->Items, c.items);
    EXPECT_EQ(StringTableText(static_cast<std::int32_t>(V(colour).Value)), c.value);
    EXPECT_FALSE(t.Hidden);
    List().clear();
  }
}

TEST_F(DiagramTextVariablesTest, StringsFileMissingIsReported) {
  const std::int32_t colour = Var("colour$");
  (void)colour;
  auto dlg = Open(DiagTextType::inputvar, 0);
  dlg->Item()->FileNo = StoreStringValue("no-such-strings.txt");
  int shown = 0;
  // This would accept if it were run, so a count of 0 shows that the missing file ends EditStrings
  // before the dialog.
  dlg->RunStringsDialog = [&](DiagramStringsRequest&) { return ++shown > 0; };
  EXPECT_FALSE(dlg->EditStrings());
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(dlg->Item()->FileNo, 0);
  ASSERT_EQ(services().boxes.size(), 1U);
  EXPECT_EQ(services().boxes[0].text, "File no-such-strings.txt was not found.");

  // A file that is there gives its lines and its name is kept.
  const std::filesystem::path file = temp_.path() / "colours.txt";
  // Mixed line ends and an empty line must still give two entries. The temporary stream closes at
  // the end of this statement, so the file is complete before it is read.
  std::ofstream(file) << "'red'\r\n\r\nblue\n";
  dlg->RunStringsDialog = [&](DiagramStringsRequest& r) {
    r.FromFile = true;
    r.FileName = file.string();
    return true;
  };
  EXPECT_TRUE(dlg->EditStrings());
  EXPECT_EQ(dlg->Item()->DropDown->Items, (std::vector<std::string>{"red", "blue"}));
  EXPECT_EQ(StringTableText(dlg->Item()->FileNo), file.string());

  // A file that is found but does not read is reported; the entries and
  // the file stored stay.
  const std::filesystem::path pipe = temp_.path() / "pipe.txt";
  // A pipe exists but is no regular file, and opening one to read normally waits for a writer, so
  // the test would hang if it were simply opened.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  services().boxes.clear();
  dlg->Item()->FileNo = 0;
  dlg->RunStringsDialog = [&](DiagramStringsRequest& r) {
    r.FromFile = true;
    r.FileName = pipe.string();
    return true;
  };
  EXPECT_TRUE(dlg->EditStrings());
  EXPECT_EQ(dlg->Item()->DropDown->Items, (std::vector<std::string>{"red", "blue"}));
  // Still the 0 set above: the name of a file that did not read is not stored.
  EXPECT_EQ(dlg->Item()->FileNo, 0);
  EXPECT_EQ(services().boxes.size(), 1U);
}

// What an input or output item shows on OK: the value, the guess without
// one, and a string number beyond the table reset to the first string.
TEST_F(DiagramTextVariablesTest, ShownValueOnOk) {
  const std::int32_t solved = Var("a", 2.5L);
  const std::int32_t unsolved = Var("b");
  V(unsolved).Guess = 7.0L;
  const std::int32_t text = Var("c$", 1e6L);
  struct Case {
    DiagTextType kind;
    std::int32_t entry;
    const char* shown;
    Real value;
  };
  const Case cases[] = {
      {DiagTextType::outputvar, 0, "2.5", 2.5L},
      {DiagTextType::outputvar, 1, "7", 7.0L},
      {DiagTextType::inputvar, 1, "7", 7.0L},
      {DiagTextType::outputvar, 2, nullptr, 1.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    V(text).Value = 1e6L;
    auto dlg = Open(c.kind, c.entry);
    dlg->Fields().ShowUnits = false;
    ASSERT_EQ(dlg->Ok(), DiagTextField::None);
    const DiagramTextRec& t = *dlg->Item();
    if (c.shown) {
      EXPECT_EQ(t.theText, c.shown);
      EXPECT_EQ(t.Value, c.value);
    } else {
      // The number is put right in the variable itself, not only in the item's copy.
      EXPECT_EQ(V(text).Value, 1.0L);
      EXPECT_EQ(t.Value, 1.0L);
    }
  }
  (void)solved;
}

TEST_F(DiagramTextVariablesTest, RefusedWithoutAVariable) {
  struct Case {
    DiagTextType kind;
    const char* box;  // nullptr: refused silently
    int beeps;
  };
  // With no variables at all, an input's list holds just the new-string entry and an output's list
  // is empty.
  const Case cases[] = {
      {DiagTextType::inputvar, nullptr, 1},  // the new-string entry
      {DiagTextType::outputvar, "Please select a variable from the list.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    services().boxes.clear();
    services().text_answers.emplace_back(std::nullopt);
    DiagTextDlgModel dlg(nullptr, 0, sel_);
    dlg.SetKind(c.kind);
    // Read after SetKind, so that only beeps made by OK are counted.
    const int beeps = services().beeps;
    EXPECT_EQ(dlg.Ok(), DiagTextField::Variable);
    EXPECT_EQ(services().beeps - beeps, c.beeps);
    if (c.box == nullptr) {
      EXPECT_TRUE(services().boxes.empty());
    } else {
      ASSERT_EQ(services().boxes.size(), 1U);
      EXPECT_EQ(services().boxes[0].text, c.box);
    }
    dlg.Cancel();
  }
}

TEST_F(DiagramTextVariablesTest, TabPlaceMovesTheInput) {
  Var("x", 1.0L);
  for (int i = 0; i < 2; ++i) {
    auto dlg = Open(DiagTextType::inputvar, 0);
    dlg->Fields().Top = std::to_string(10 * i);
    ASSERT_EQ(dlg->Ok(), DiagTextField::None);
  }
  // The list holds owning pointers, so moving an item within it keeps its address and the checks
  // below can compare by it.
  DiagramTextRec* second = List()[1].get();
  {
    DiagTextDlgModel dlg(second, 0, sel_);
    EXPECT_EQ(dlg.Fields().TabPlace, 2);
    EXPECT_EQ(dlg.TabCount(), 2);
    ASSERT_EQ(dlg.Ok(), DiagTextField::None);  // unchanged: stays
    EXPECT_EQ(List()[1].get(), second);
  }
  DiagTextDlgModel dlg(second, 0, sel_);
  // Tab places count from 1, so place 1 is index 0 of the list.
  dlg.Fields().TabPlace = 1;
  ASSERT_EQ(dlg.Ok(), DiagTextField::None);
  EXPECT_EQ(List()[0].get(), second);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

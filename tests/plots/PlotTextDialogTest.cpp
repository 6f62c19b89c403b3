// PlotTextDialogTest.cpp - the Format Text Item dialog without its
// widgets: the mark-up its buttons and lists put around a selection, the
// orientation mark-up allows, the symbol grids, variable and integral
// texts, new texts with Apply and Cancel, several texts at once, the size
// box, legends and point links, Cancel and Delete.
#include "plots/dialogs/PlotTextDialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "ProgramFixture.h"
#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace KYV_TEST_UID {

// A plot with two lines of 5 points and one text per entry of `texts`.
static void MakePlot(const std::vector<std::string>& texts) {
  // Appends to the global form. Plot() and Text() look at plot 0, so a test that builds several
  // plots in a loop resets the globals before each call.
  MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
  for (int n = 1; n <= 2; ++n) {
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = 2;
    line->PlotNo = n;
    line->NPts = 5;
    // Index 0 of these arrays is a filler; x is at 1 and y at 2, as the axis names show.
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 10, 20};
    line->AxisName = {"", "x", "y" + std::to_string(n)};
    line->XScale = 1;
    line->YScale = 1;
    r.PlotInfoList.push_back(std::move(line));
  }
  // Rectangles hold 16-bit coordinates, and top + 18 is computed as int, hence the casts inside
  // the braces. The first text spans 100 to 118, the next 140 to 158.
  std::int16_t top = 100;
  for (const std::string& s : texts) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = s;
    t->SizeNo = 16;
    t->theRect = {200, top, 260, static_cast<std::int16_t>(top + 18)};
    top = static_cast<std::int16_t>(top + 40);
    r.PlotTextList.push_back(std::move(t));
  }
  // The tab must be chosen before the change handler runs, as the handler loads the plot of that
  // tab into the form.
  PlotFormState().TabIndex = 0;
  PlotTabControlChange(PlotFormState());
}

static MultiplePlotRec& Plot() { return *PlotFormState().PlotList[0]; }
// Looked up afresh on each call, so once a text has been deleted the same index names the one that
// followed it.
static PlotTextRec& Text(std::size_t i) { return *Plot().PlotTextList[i]; }

// Fixture for the dialog's model. A test builds a plot with MakePlot, opens a model on one text or
// on a new one, writes to the fields in m.c as the widgets would, and calls the handler that
// belongs to the widget. The handlers read those fields, so a field must be set before its handler
// is called.
class PlotTextDialogTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // The sounds are switched on because TheSizeBoxTakesWholeNumbersOnly counts the beep of a
    // rejected size.
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
  }
};

// One step of an edit: the selection, then a button or list.
enum class Act { Bold, Italic, Font, Colour, Size, Sub, Super, NewLine };
// Positions count characters of the edit box as it stands, codes included. After font 3 is put on
// the "b" of "abc", the four characters of the opening code stand before it, so the next step
// selects it at 5 and not at 1.
struct Step {
  std::int32_t sel_start;
  std::int32_t sel_length;
  Act act;
  std::int32_t value = 0;  // font, colour or size
};

TEST_F(PlotTextDialogTest, EditingButtonsAndListsPutCodesAroundTheSelection) {
  struct Case {
    const char* name;
    const char* stored;  // the text's own text
    std::int32_t font, colour, size;  // its base
    std::vector<Step> steps;
    const char* edit_text;  // the edit box afterwards
  };
  // A closing code returns to the base font, colour or size of the case: a size of 20 over "cd"
  // ends with fs16 because the base is 16. In the first case the two backslashes after T_in are
  // separate things: one ends the subscript begun by the underscore, the other starts the closing
  // bold code. The second bold takes away its codes but leaves the first of these. The selection
  // of 12 in the last size case covers an opening code, "cd" and a closing code: 5 + 2 + 5.
  const Case cases[] = {
      {"bold with nothing selected wraps the whole text", "T_in", 0, 0, 16,
       {{0, 0, Act::Bold}}, "\\bT_in\\\\b"},
      {"a second bold removes both codes", "T_in", 0, 0, 16,
       {{0, 0, Act::Bold}, {0, 0, Act::Bold}}, "T_in\\"},
      {"italic around a part", "abc", 0, 0, 16, {{1, 1, Act::Italic}},
       "a\\ib\\ic"},
      {"a font over a part returns to the base font", "abc", 0, 0, 16,
       {{1, 1, Act::Font, 3}}, "a\\fn3b\\fn0c"},
      {"another font over it keeps one opening code", "abc", 0, 0, 16,
       {{1, 1, Act::Font, 3}, {5, 1, Act::Font, 5}}, "a\\fn5b\\fn0c"},
      {"a font over the whole text only sets the base", "abc", 0, 0, 16,
       {{0, 3, Act::Font, 3}}, "abc"},
      {"colour numbers have two digits", "abcd", 0, 12, 16,
       {{1, 2, Act::Colour, 5}}, "a\\fc05bc\\fc12d"},
      {"another colour over it keeps one opening code", "abcd", 0, 12, 16,
       {{1, 2, Act::Colour, 5}, {6, 2, Act::Colour, 9}}, "a\\fc09bc\\fc12d"},
      {"a size over a part returns to the base size", "abcdef", 0, 0, 16,
       {{2, 2, Act::Size, 20}}, "ab\\fs20cd\\fs16ef"},
      {"a size inside a sized part leaves no doubled codes", "abcdef", 0, 0,
       16, {{2, 2, Act::Size, 20}, {7, 2, Act::Size, 24}},
       "ab\\fs24cd\\fs16ef"},
      {"a size over a whole sized part replaces its pair", "abcdef", 0, 0, 16,
       {{2, 2, Act::Size, 20}, {2, 12, Act::Size, 9}}, "ab\\fs09cd\\fs16ef"},
      {"subscript", "x12", 0, 0, 16, {{1, 2, Act::Sub}}, "x\\d12\\n"},
      {"superscript", "m2", 0, 0, 16, {{1, 1, Act::Super}}, "m\\u2\\n"},
      {"a script needs a selection", "m2", 0, 0, 16, {{1, 0, Act::Super}},
       "m2"},
      {"new line at the caret", "abc", 0, 0, 16, {{1, 1, Act::NewLine}},
       "a\\mbc"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Starts each case with no plots, so that Text(0) is the text of this case.
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    MakePlot({k.stored});
    Text(0).FontNo = k.font;
    Text(0).ColorNo = k.colour;
    Text(0).SizeNo = k.size;
    // An existing text is opened with false and its index; a new one, in later tests, with true
    // and -1.
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    ASSERT_TRUE(m.Open());
    for (const Step& s : k.steps) {
      m.c.SelStart = s.sel_start;
      m.c.SelLength = s.sel_length;
      switch (s.act) {
        case Act::Bold: m.BoldButtonClick(); break;
        case Act::Italic: m.ItalicButtonClick(); break;
        case Act::Font:
          m.c.FontNo = s.value;
          m.SFontBoxChange();
          break;
        case Act::Colour:
          m.c.ColorNo = s.value;
          m.ColorBoxChange();
          break;
        case Act::Size:
          // The size is typed, so it is applied when the box is left and not while it changes.
          m.c.SizeText = std::to_string(s.value);
          m.SizeVExit();
          break;
        case Act::Sub: m.SubscriptBClick(); break;
        case Act::Super: m.SuperscriptBClick(); break;
        case Act::NewLine: m.NewLineBClick(); break;
      }
    }
    EXPECT_EQ(m.c.Text, k.edit_text);
    // The lists show the base again.
    EXPECT_EQ(m.c.FontNo, m.LastFontNo());
    EXPECT_EQ(m.c.ColorNo, m.LastColorNo());
    EXPECT_EQ(m.c.SizeText, std::to_string(m.LastFontSize()));
    // OK stores the marked-up text in the plot, so the same string is expected in the record as in
    // the edit box.
    ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
    EXPECT_EQ(Text(0).theText, k.edit_text);
    EXPECT_EQ(Text(0).StyleNo, 0);  // the style lives in the codes
  }
}

TEST_F(PlotTextDialogTest, OpensWithTheWholeTextStyleAsCodes) {
  struct Case {
    const char* name;
    const char* stored;
    std::int32_t style;  // bold 1, italic 2, underline 4
    const char* edit_text;
  };
  // Opening changes the text itself: trailing blanks go, an underscore's subscript is closed, and
  // the style becomes codes around the whole text. Style 6 is italic 2 plus underline 4, and the
  // two pairs nest, with underline outside. Codes already present are not doubled.
  const Case cases[] = {
      {"an underscore name ends its subscript", "T_in  ", 0, "T_in\\"},
      {"a backslash already there", "T_in\\n x", 0, "T_in\\n x"},
      {"bold", "abc", 1, "\\babc\\b"},
      {"bold codes already there stay single", "\\babc\\b", 1, "\\babc\\b"},
      {"italic and underline", "abc", 6, "\\-\\iabc\\i\\-"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    MakePlot({k.stored});
    Text(0).StyleNo = k.style;
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.c.Text, k.edit_text);
  }
}

TEST_F(PlotTextDialogTest, MarkUpTurnsAnInclinedTextVertical) {
  MakePlot({"abc", "a\\mb"});
  Text(0).Orientation = OrientationType::Inclined;
  // This angle does not reach the dialog: the box opens with 0, although the orientation is still
  // the inclined one.
  Text(0).Angle = 120;
  PlotTextDlgModel m(PlotFormState(), false, 0, false);
  EXPECT_EQ(m.c.Orientation, PlotTextOrient::Angle);
  EXPECT_EQ(m.c.AngleText, "0");
  EXPECT_TRUE(m.c.AngleEnabled);
  for (const char* typed : {"\\", "_"}) {
    SCOPED_TRACE(typed);
    // Set back for each character, since the one before has already turned the text vertical. A
    // single backslash or underscore is enough to do so.
    m.c.Orientation = PlotTextOrient::Angle;
    m.c.Text = std::string("abc") + typed;
    m.TextEditChange();
    EXPECT_EQ(m.c.Orientation, PlotTextOrient::Vertical);
    EXPECT_FALSE(m.c.AngleEnabled);
  }
  // OK on an inclined text drops its new lines.
  PlotTextDlgModel n(PlotFormState(), false, 1, false);
  n.c.Orientation = PlotTextOrient::Angle;
  n.c.AngleText = "30";
  ASSERT_EQ(n.OKBtnClick(), PlotTextEnd::Closed);
  // The new line code between the letters is gone, because the text is now inclined.
  EXPECT_EQ(Text(1).theText, "ab");
  EXPECT_EQ(Text(1).Orientation, OrientationType::Inclined);
  EXPECT_EQ(Text(1).Angle, 30);
}

TEST_F(PlotTextDialogTest, SymbolGridCellsInsertAtTheCaret) {
  // A symbol goes in at the start of the selection and leaves the selected text alone, whereas an
  // accent needs the selection and wraps it.
  struct Case {
    const char* name;
    SymbolGrid grid;
    std::int32_t cell;
    std::int32_t sel_start, sel_length;
    const char* text;  // "|" marks where the caret ends
  };
  // Greek letters are written as a letter between a code that starts the symbol font and one that
  // ends it. The caret stops before the ending code, so what is typed next would still be in the
  // symbol font. After an accent the caret stands behind the accent's code. The bar's string is
  // split in two because a hex escape would otherwise take in the digits of "100" that follow.
  const Case cases[] = {
      {"degree sign in the text's font", SymbolGrid::Useful, 7, 5, 0,
       "T=100\xB0|"},
      {"alpha", SymbolGrid::LowerGreek, 1, 2, 0, "T=\\sa|\\n100"},
      {"omega", SymbolGrid::LowerGreek, 24, 0, 0, "\\sw|\\nT=100"},
      {"capital delta", SymbolGrid::UpperGreek, 4, 1, 0, "T\\sD|\\n=100"},
      {"a selection is not replaced", SymbolGrid::LowerGreek, 3, 2, 3,
       "T=\\sg|\\n100"},
      {"integral sign", SymbolGrid::Useful, 5, 0, 0, "\\s\xF2|\\nT=100"},
      {"dot over the selection", SymbolGrid::Useful, 22, 0, 1,
       "\\\x01T\\.|=100"},
      {"bar over the selection", SymbolGrid::Useful, 23, 2, 3,
       "T=\\\x01" "100\\_|"},
      {"hat over the selection", SymbolGrid::Useful, 24, 0, 1,
       "\\\x01T\\^|=100"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    MakePlot({"T=100"});
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    m.c.SelStart = k.sel_start;
    m.c.SelLength = k.sel_length;
    EXPECT_TRUE(m.SymbolCellClick(k.grid, k.cell));
    std::string expected = k.text;
    // The position of the bar is the expected caret; it is removed before the texts are compared.
    const std::size_t caret = expected.find('|');
    expected.erase(caret, 1);
    EXPECT_EQ(m.c.Text, expected);
    EXPECT_EQ(m.c.SelStart, static_cast<std::int32_t>(caret));
  }
}

TEST_F(PlotTextDialogTest, AnAccentWithoutASelectionAsksForOne) {
  struct Case {
    std::int32_t cell;
    const char* word;
  };
  const Case cases[] = {{22, "dot"}, {23, "bar"}, {24, "hat"}};
  MakePlot({"T=100"});
  // The cast to a reference throws if the services are not the scripted ones, which record the
  // message boxes for the checks below.
  auto& scripted = dynamic_cast<ScriptedServices&>(*G().services);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.word);
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    m.c.SelStart = 2;
    m.c.SelLength = 0;
    // The click is refused and the text stays as it was; the message names the accent that was
    // asked for.
    EXPECT_FALSE(m.SymbolCellClick(SymbolGrid::Useful, k.cell));
    EXPECT_EQ(m.c.Text, "T=100");
    // Stops the test here if no box was shown, since taking the last element of an empty list is
    // undefined.
    ASSERT_FALSE(scripted.boxes.empty());
    EXPECT_EQ(scripted.boxes.back().text,
              std::string("Please first select the text that is to receive "
                          "the ") + k.word + ".");
  }
}

TEST_F(PlotTextDialogTest, AnIntegralTextNamesTheLineAndItsUnits) {
  MakePlot({"abc"});
  PlotInfoRec& line = *Plot().PlotInfoList[1];
  // y = x^2 on 0, 1, 2: Simpson's rule is exact, 8/3.
  line.NPts = 3;
  // With a step of 1, Simpson's rule gives (0 + 4 * 1 + 4) / 3 = 2.667, the number in the expected
  // text.
  line.XYData[1] = {0, 1, 2};
  line.XYData[2] = {0, 1, 4};
  line.AxisName = {"", "s", "h"};
  // The y units are given with brackets and the x units without. In the result each stands in its
  // own parentheses, inside a single pair of brackets.
  line.AxisUnits = {"", "kJ/kg-K", "[kJ/kg]"};
  PlotTextDlgModel m(PlotFormState(), false, 0, false);
  m.c.ShowName = true;
  m.c.ShowUnits = true;
  m.IntegralRBClick();
  // The list holds the plot's two lines in order, so index 1 is the second line, the one given
  // data above.
  m.c.VariableIndex = 1;
  m.VariableBoxChange();
  EXPECT_EQ(m.c.VariableEntries.size(), 2u);
  EXPECT_FALSE(m.c.ScriptButtonsEnabled);
  const std::string expected =
      "\\s\xF2\\n h\\n d(s) = 2.667 [(kJ/kg)-(kJ/kg-K)]";
  EXPECT_EQ(m.c.Text, expected);
  m.c.ShowUnits = false;
  // Writes the text again from the two check boxes; without the units only the value is left after
  // the equals sign.
  m.ShowVarUnitsCBClick();
  EXPECT_EQ(m.c.Text, "\\s\xF2\\n h\\n d(s) = 2.667");
  m.c.ShowUnits = true;
  m.ShowVarUnitsCBClick();
  ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
  // An integral is stored as a negative line number counted from 1, so list index 1 becomes -2.
  // The sign is what tells it from a variable text, whose number is the variable's own.
  EXPECT_EQ(Text(0).VarNo, -2);
  EXPECT_EQ(Text(0).theText, expected);
  // Opened again it is an integral of the same line, its text kept.
  PlotTextDlgModel again(PlotFormState(), false, 0, false);
  EXPECT_EQ(again.c.Kind, PlotTextKind::Integral);
  EXPECT_EQ(again.c.VariableIndex, 1);
  EXPECT_TRUE(again.c.ShowName);
  EXPECT_TRUE(again.c.ShowUnits);
  EXPECT_EQ(again.c.Text, expected);
}

TEST_F(PlotTextDialogTest, NewTextsTakeTheAxisFontOrTheLastText) {
  struct Case {
    const char* name;
    std::size_t texts_before;
    std::int32_t font, size, colour;
  };
  // The bottom axis font of the preferences is 5; the last text has font
  // 6, size 22, colour 3.
  const Case cases[] = {
      {"no text", 0, 5, 16, 0},
      {"two texts", 2, 5, 16, 0},
      {"three texts", 3, 6, 22, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    // Entries of two bytes, the low one first: index 2 is the low byte of entry 1, the bottom
    // axis.
    G().FormatInfo.AxisFontNo = {0, 0, 5, 0, 0, 0, 0, 0};
    MakePlot(std::vector<std::string>(k.texts_before, "t"));
    if (k.texts_before > 0) {
      PlotTextRec& last = *Plot().PlotTextList.back();
      last.FontNo = 6;
      last.SizeNo = 22;
      last.ColorNo = 3;
    }
    // The constructor appends the new text at once, before OK, so the list is one longer while the
    // dialog is open and the new index equals the old count.
    PlotTextDlgModel m(PlotFormState(), true, -1, false);
    ASSERT_TRUE(m.Open());
    ASSERT_EQ(Plot().PlotTextList.size(), k.texts_before + 1);
    const PlotTextRec& made = *Plot().PlotTextList.back();
    EXPECT_EQ(m.TextItemNo(), static_cast<std::int32_t>(k.texts_before));
    EXPECT_EQ(made.FontNo, k.font);
    EXPECT_EQ(made.SizeNo, k.size);
    EXPECT_EQ(made.ColorNo, k.colour);
    EXPECT_EQ(made.MarkIt, -1.0L);  // hidden until OK
    EXPECT_TRUE(m.c.ApplyShown);
    EXPECT_FALSE(m.c.DeleteShown);
    // Typing is imitated in two steps, the box's content and then its change handler, so that the
    // model learns of the text before OK.
    m.c.Text = "made";
    m.TextEditChange();
    ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
    EXPECT_EQ(made.theText, "made");
    EXPECT_EQ(made.MarkIt, 0.0L);
  }
}

TEST_F(PlotTextDialogTest, ApplyPlacesTheNextTextBelowAndCancelRemovesBoth) {
  MakePlot({"old"});
  PlotTextDlgModel m(PlotFormState(), true, -1, false);
  m.c.Text = "first";
  m.TextEditChange();
  // Apply shows the typed text and at once adds a hidden one for the next, 20 further down. With
  // "old" that makes three.
  ASSERT_EQ(m.ApplyBtnClick(), PlotTextEnd::Stays);
  ASSERT_EQ(Plot().PlotTextList.size(), 3u);
  EXPECT_EQ(Text(1).theText, "first");
  EXPECT_EQ(Text(1).MarkIt, 0.0L);
  EXPECT_EQ(Text(2).theRect.Top, Text(1).theRect.Top + 20);
  EXPECT_EQ(Text(2).theRect.Bottom, 999);
  EXPECT_EQ(Text(2).MarkIt, -1.0L);
  // Cancel takes back the applied text as well as the hidden one. The model still counts as
  // changed, although the list is as it was at the start.
  m.CancelBtnClick();
  ASSERT_EQ(Plot().PlotTextList.size(), 1u);
  EXPECT_EQ(Text(0).theText, "old");
  EXPECT_TRUE(m.Changed());
}

TEST_F(PlotTextDialogTest, OKAfterApplyWithNothingTypedKeepsTheAppliedText) {
  MakePlot({});
  PlotTextDlgModel m(PlotFormState(), true, -1, false);
  m.c.Text = "first";
  m.TextEditChange();
  ASSERT_EQ(m.ApplyBtnClick(), PlotTextEnd::Stays);
  // The hidden text that Apply had added is removed, as nothing was typed for it, so one text is
  // left and not two.
  ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
  ASSERT_EQ(Plot().PlotTextList.size(), 1u);
  EXPECT_EQ(Text(0).theText, "first");
  EXPECT_EQ(Text(0).MarkIt, 0.0L);
}

TEST_F(PlotTextDialogTest, SeveralTextsChangeOnlyWhatWasChanged) {
  MakePlot({"a", "b", "c"});
  const std::int32_t sizes[] = {10, 12, 14};
  const std::int32_t colours[] = {1, 2, 3};
  for (std::size_t i = 0; i < 3; ++i) {
    // The model takes in the selected texts, which is why Count is 3 although one index is passed
    // to it.
    Text(i).Selected = true;
    Text(i).SizeNo = sizes[i];
    Text(i).ColorNo = colours[i];
    Text(i).FontNo = 1;
  }
  Text(1).LegendPlotNo = 2;  // the edited text is a legend of line 2
  PlotFormState().Shown.FirstSelectedText = 1;
  PlotTextDlgModel m(PlotFormState(), false, 0, false);
  ASSERT_EQ(m.Count(), 3);
  EXPECT_EQ(m.c.Caption, "Format Selected Text Items");
  EXPECT_EQ(m.c.SizeLabel, "Inc Size");
  EXPECT_FALSE(m.c.PointLinkShown);
  EXPECT_FALSE(m.c.TextShown);
  // With several texts the size box is an increment: 2 turns 10, 12 and 14 into 12, 14 and 16. The
  // font is set to one value for all three, and the colours, which nobody touched, stay different.
  m.SizeUpDownClick(2);
  EXPECT_EQ(m.c.SizeText, "2");
  m.c.FontNo = 4;
  ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Text(i).SizeNo, sizes[i] + 2);
    EXPECT_EQ(Text(i).ColorNo, colours[i]);
    EXPECT_EQ(Text(i).FontNo, 4);
    EXPECT_EQ(Text(i).theRect.Bottom, 999);
    EXPECT_EQ(Text(i).theText, std::string(1, static_cast<char>('a' + i)));
  }
  // The legend link survives because the dialog offers no link controls for several texts.
  EXPECT_EQ(Text(1).LegendPlotNo, 2);
}

TEST_F(PlotTextDialogTest, TheSizeBoxTakesWholeNumbersOnly) {
  struct Case {
    const char* typed;
    bool accepted;
    std::int32_t preview;
  };
  // The preview and OK judge differently. A size of 3 is stored as 3 although the preview draws it
  // at 12, while "12a", an empty box and "1.5" are previewed at 12 but rejected by OK.
  const Case cases[] = {
      {"3", true, 12}, {"5", true, 5}, {"24", true, 24},
      {"12a", false, 12}, {"", false, 12}, {"1.5", false, 12},
  };
  MakePlot({"abc"});
  auto& scripted = dynamic_cast<ScriptedServices&>(*G().services);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed);
    // An accepted case stores its size, so 16 and colour 0 are set again for the checks of a
    // rejected one.
    Text(0).SizeNo = 16;
    Text(0).ColorNo = 0;
    clock().AdvanceMs(2000);  // beeps come at most once a second
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    m.c.SizeText = k.typed;
    EXPECT_EQ(m.PreviewSize(), k.preview);
    EXPECT_EQ(m.PreviewRec(10, 20).SizeNo, k.preview);
    // A second, valid change: if OK wrote part of its fields before rejecting the size, this
    // colour would show it.
    m.c.ColorNo = 9;
    const int beeps = scripted.beeps;
    const PlotTextEnd end = m.OKBtnClick();
    if (k.accepted) {
      EXPECT_EQ(end, PlotTextEnd::Closed);
      // The typed text is converted only for accepted cases; an empty one would make stoi throw.
      EXPECT_EQ(Text(0).SizeNo, std::stoi(k.typed));
      EXPECT_EQ(scripted.beeps, beeps);
    } else {
      EXPECT_EQ(end, PlotTextEnd::Rejected);
      EXPECT_EQ(Text(0).SizeNo, 16);
      EXPECT_EQ(Text(0).ColorNo, 0);  // nothing written
      EXPECT_EQ(scripted.beeps, beeps + 1);  // the error sound
    }
  }
}

TEST_F(PlotTextDialogTest, LegendAndPointLinkExcludeEachOther) {
  MakePlot({"label"});
  Text(0).LegendPlotNo = -2;
  Text(0).PointNo = 3;
  Text(0).PointOffsetX = 4;
  Text(0).PointOffsetY = -6;
  {
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    EXPECT_EQ(m.c.PlotListEntries.size(), 3u);
    EXPECT_EQ(m.c.PlotListEntries[0], "not linked");
    // Entry 0 is "not linked", so the index equals the line number.
    EXPECT_EQ(m.c.PlotListIndex, 2);
    EXPECT_EQ(m.c.PointIndex, 3);
    EXPECT_EQ(m.c.PointIndexMax, 5);
    EXPECT_EQ(m.c.OffsetX, 4);
    EXPECT_EQ(m.c.OffsetY, -6);
    EXPECT_EQ(m.c.LegendIndex, 0);
    // A font change keeps the label tied to its point.
    m.c.SelStart = 1;
    m.c.SelLength = 2;
    m.c.FontNo = 2;
    m.SFontBoxChange();
    EXPECT_EQ(m.c.PlotListIndex, 2);
    ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
    EXPECT_EQ(Text(0).LegendPlotNo, -2);
    EXPECT_EQ(Text(0).PointNo, 3);
    EXPECT_EQ(Text(0).theRect.Left, 999);
  }
  {
    // A legend line unties the label.
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    m.c.LegendIndex = 1;
    m.LegendBoxChange();
    EXPECT_EQ(m.c.PlotListIndex, 0);
    EXPECT_FALSE(m.c.PointIndexEnabled);
    // The font codes come from the block above, which set font 2 on "ab"; choosing a legend line
    // leaves the text alone.
    EXPECT_EQ(m.c.Text, "l\\fn2ab\\fn0el");
    ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
    // The link is now positive, and the point number and offset are reset to 0 along with it.
    EXPECT_EQ(Text(0).LegendPlotNo, 1);
    EXPECT_EQ(Text(0).PointNo, 0);
    EXPECT_EQ(Text(0).PointOffsetX, 0);
  }
  {
    // A point-link line clears the legend; the point stays on the line.
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    EXPECT_EQ(m.c.LegendIndex, 1);
    m.c.PointIndex = 99;
    m.c.PlotListIndex = 1;
    m.PlotListBoxChange();
    EXPECT_EQ(m.c.LegendIndex, 0);
    EXPECT_EQ(m.c.PointIndex, 5);
    EXPECT_TRUE(m.c.PointIndexEnabled);
    m.c.OffsetY = 7;
    ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
    EXPECT_EQ(Text(0).LegendPlotNo, -1);
    EXPECT_EQ(Text(0).PointNo, 5);
    EXPECT_EQ(Text(0).PointOffsetY, 7);
    EXPECT_EQ(Text(0).theRect.Left, 999);
  }
}

TEST_F(PlotTextDialogTest, CancelRestoresTheTextAndDeleteRemovesIt) {
  MakePlot({"keep", "other"});
  Text(0).ColorNo = 7;
  Text(0).StyleNo = 1;
  {
    PlotTextDlgModel m(PlotFormState(), false, 0, false);
    m.KYVVarRBClick();  // rewrites the text to "~" at once
    m.c.ColorNo = 2;
    // The text had been changed in the record already, so Cancel has to put back the saved one.
    // Nothing was applied, and so the model reports no change, unlike a Cancel after Apply.
    m.CancelBtnClick();
    EXPECT_EQ(Text(0).theText, "keep");
    EXPECT_EQ(Text(0).ColorNo, 7);
    EXPECT_EQ(Text(0).StyleNo, 1);
    EXPECT_FALSE(m.Changed());
  }
  PlotTextDlgModel m(PlotFormState(), false, 0, false);
  EXPECT_TRUE(m.c.DeleteShown);
  // Works at once, without OK; the remaining text moves up to index 0.
  m.DeleteBtnClick();
  ASSERT_EQ(Plot().PlotTextList.size(), 1u);
  EXPECT_EQ(Text(0).theText, "other");
  EXPECT_TRUE(m.Changed());
}

// Uses the program fixture because the variable list is filled from compiled equations, which the
// plain core fixture is not used for here.
class PlotTextVariableTest : public ProgramTest {};

TEST_F(PlotTextVariableTest, AVariableTextListsTheMainBlockByName) {
  // The names are out of order and differ in case on purpose: the list must come out as alpha,
  // Beta, zeta, whereas a comparison that minds case would put Beta first.
  SetEquations("zeta = 3\nBeta = 2\nalpha = 1\n");
  CompileEquations(false, false);
  ASSERT_EQ(G().MainBlock->NAlphaVar, 3);
  MakePlot({"text"});
  PlotTextDlgModel m(PlotFormState(), false, 0, false);
  m.KYVVarRBClick();
  EXPECT_EQ(m.c.Text, "~");
  EXPECT_TRUE(m.c.ShowName);
  EXPECT_TRUE(m.c.ShowUnits);
  EXPECT_FALSE(m.c.AutoUpdate);
  EXPECT_FALSE(m.c.ScriptButtonsEnabled);
  EXPECT_EQ(m.c.VariableEntries,
            (std::vector<std::string>{"alpha", "Beta", "zeta"}));
  EXPECT_EQ(m.c.VariableIndex, 0);
  m.c.VariableIndex = 1;
  m.VariableBoxChange();
  m.c.ShowUnits = false;
  m.c.AutoUpdate = true;
  ASSERT_EQ(m.OKBtnClick(), PlotTextEnd::Closed);
  // What is stored is the number of the variable and not its place in the sorted list, which
  // depends on the other names.
  EXPECT_EQ(Text(0).VarNo, GetVarNo("Beta"));
  // The text itself stays "~"; the variable's number and the three flags carry the rest, and they
  // are what the dialog reads when it is opened again.
  EXPECT_EQ(Text(0).theText, "~");
  EXPECT_TRUE(Text(0).ShowVarName);
  EXPECT_FALSE(Text(0).ShowVarUnits);
  EXPECT_TRUE(Text(0).AutoVarUpdate);
  // Opened again it shows its variable and flags.
  PlotTextDlgModel again(PlotFormState(), false, 0, false);
  EXPECT_EQ(again.c.Kind, PlotTextKind::Variable);
  EXPECT_EQ(again.c.VariableIndex, 1);
  EXPECT_FALSE(again.c.ShowUnits);
  EXPECT_TRUE(again.c.AutoUpdate);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

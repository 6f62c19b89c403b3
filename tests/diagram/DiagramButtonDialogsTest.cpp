// DiagramButtonDialogsTest.cpp - the six button set-up dialogs' models and
// the editing of an existing button: caption or picture, names that bind,
// refused fields, each kind's own controls, the apply rules and the
// development-mode press and drag.
#include "diagram/DiagramButtonDialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "ProgramFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramNames.h"
#include "plots/model/PlotList.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the models behind the button set-up dialogs without showing a window. A ButtonDlgModel is
// built from a kind and a set of values, its edits and handlers are used as a user would use them,
// and Ok() either takes the edits into Values() or returns the refused field. ApplyButtonDialog
// and ApplyPlotPictureDialog then carry those values over to a record, depending on the dialog's
// result code. The helpers fill the shared state that the dialogs work from: parametric tables,
// plots and the form's buttons. Accepted item names become main-block variables, so the tests
// check bindings by variable name.
class DiagramButtonDialogsTest : public ProgramTest {
 protected:
  // Variable numbers start at 1 and 0 means unbound, which comes out as an empty string; the
  // tables below write "" for a property without a variable.
  static std::string VarName(std::int32_t n) {
    return n > 0 ? VariableAt(*G().MainBlock, n)->Name : std::string();
  }
  // Unlike VarName this has no case for 0, so n must be the number of an existing variable.
  static const VariableRec& Var(std::int32_t n) { return *VariableAt(*G().MainBlock, n); }
  // Table 1 stays the current one, however many tables are added.
  static void AddParametricTable(const std::string& name) {
    auto t = std::make_unique<MultipleTableRec>();
    t->Name = name;
    TableData().TableLists[kParametricKind].push_back(std::move(t));
    TableData().CurrentTableID[kParametricKind] = 1;
  }
  // The plot's size lies in the distances between its axis ends, with V0 below VMax on the page:
  // 200 by 50 gives H0 50, HMax 250, VMax 20 and V0 70.
  static void AddPlot(const std::string& caption, std::int32_t w, std::int32_t h) {
    auto p = std::make_unique<MultiplePlotRec>();
    p->UserCaption = caption;
    p->H0 = 50;
    p->HMax = 50 + w;
    p->VMax = 20;
    p->V0 = 20 + h;
    PlotFormState().PlotList.push_back(std::move(p));
  }
  // HoldLeft and HoldTop are the button's place in the diagram, Bounds the place where it is
  // shown. They start out equal, as with no scrolling. The form owns the button, and the reference
  // outlasts later additions to the list.
  static TPlotButton& AddButton(TButtonType kind, std::int32_t left, std::int32_t top) {
    auto b = std::make_unique<TPlotButton>();
    b->ButtonType = kind;
    b->Bounds.Visible = true;
    b->Bounds.Left = b->HoldLeft = left;
    b->Bounds.Top = b->HoldTop = top;
    b->Bounds.Width = 75;
    b->Bounds.Height = 25;
    DiagramFormState().ButtonList.push_back(std::move(b));
    return *DiagramFormState().ButtonList.back();
  }
  // Answers as if the user had picked this file. The path and size are captured by value, so the
  // chooser does not depend on the arguments staying alive.
  PictureChooser Picks(std::string path, std::int32_t w, std::int32_t h) {
    return [path, w, h] { return PictureInfo{path, w, h}; };
  }
  FixedWidthPlotTextMetrics metrics_;
};

// The loops over this array check rules that hold for the six dialogs alike; a new kind is covered
// by them once it is added here.
constexpr ButtonDlgKind kAllKinds[] = {ButtonDlgKind::Calculate, ButtonDlgKind::Plot,
                                       ButtonDlgKind::Print,     ButtonDlgKind::LoadSave,
                                       ButtonDlgKind::Help,      ButtonDlgKind::Link};

// The delete results differ by kind, 3 or 6. They must agree with the codes that ApplyButtonDialog
// takes as a deletion, which the editing test passes in as plain numbers.
TEST_F(DiagramButtonDialogsTest, TitlesGlyphChoicesAndDeleteResults) {
  struct Case {
    ButtonDlgKind kind;
    const char* title;
    std::int32_t choices;
    int deleted;
  };
  const Case cases[] = {
      {ButtonDlgKind::Calculate, "Calculate Button Characteristics", 3, 3},
      {ButtonDlgKind::Plot, "Show Plot Window Button", 3, 6},
      {ButtonDlgKind::Print, "Print Button Characteristics", 3, 3},
      {ButtonDlgKind::LoadSave, "Load Button Information", 3, 3},
      {ButtonDlgKind::Help, "Help Button Information", 3, 3},
      {ButtonDlgKind::Link, "Link Button Properties", 4, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ButtonDlgModel m(c.kind, {});
    EXPECT_EQ(m.Title(), c.title);
    EXPECT_EQ(m.GlyphChoices(), c.choices);
    EXPECT_EQ(m.DeleteResult(), c.deleted);
  }
  ButtonDlgValues save;
  // Load and Save share one dialog kind; button type 2 in the values turns it into the Save
  // dialog.
  save.ButtonType = 2;
  EXPECT_EQ(ButtonDlgModel(ButtonDlgKind::LoadSave, save).Title(), "Save Button Information");
}

// While the picture choice is on, the caption edit holds the picture's path. Leaving that choice
// empties the field, as a path is no caption, and the earlier "Go" does not come back.
TEST_F(DiagramButtonDialogsTest, LeavingThePictureChoiceClearsTheCaptionField) {
  for (const ButtonDlgKind kind : kAllKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    ButtonDlgValues v;
    v.theCaption = "Go";
    ButtonDlgModel m(kind, v);
    EXPECT_EQ(m.CaptionLabel(), "Caption:");
    // Choosing the picture glyph asks for a file at once, without waiting for the caption field to
    // be entered.
    m.GlyphChange(kGlyphPicture, Picks("/pics/pump.bmp", 40, 30));
    EXPECT_EQ(m.CaptionLabel(), "Picture:");
    EXPECT_EQ(m.Edits.Caption, "/pics/pump.bmp");
    EXPECT_EQ(m.Edits.Width, "40");  // the picture's size
    EXPECT_EQ(m.Edits.Height, "30");
    m.CaptionEnter(Picks("/pics/valve.jpg", 0, 0));  // entering asks again
    EXPECT_EQ(m.Edits.Caption, "/pics/valve.jpg");
    // A null chooser will do here, because the plain choice does not ask for a picture.
    m.GlyphChange(kGlyphPlain, nullptr);
    EXPECT_EQ(m.Edits.Caption, "");
    EXPECT_EQ(m.CaptionLabel(), "Caption:");
    // With the plain glyph, entering the caption field is ordinary editing; this chooser fails the
    // test if it is called.
    m.CaptionEnter([]() -> PictureInfo {
      ADD_FAILURE() << "asked for a picture";
      return {};
    });
  }
}

// The property goes between the name and its index, so B[3] gives B.left[3] and not B[3].left. The
// Plot kind also binds width and height, and the Load/Save kind binds a file name.
TEST_F(DiagramButtonDialogsTest, IndexedNameBindsTheKindsProperties) {
  struct Case {
    ButtonDlgKind kind;
    std::vector<const char*> names;  // left, top, width, height, hide, file name
  };
  const Case cases[] = {
      {ButtonDlgKind::Calculate, {"B.left[3]", "B.top[3]", "", "", "B.hide[3]", ""}},
      {ButtonDlgKind::Plot,
       {"B.left[3]", "B.top[3]", "B.width[3]", "B.height[3]", "B.hide[3]", ""}},
      {ButtonDlgKind::Print, {"B.left[3]", "B.top[3]", "", "", "B.hide[3]", ""}},
      {ButtonDlgKind::LoadSave,
       {"B.left[3]", "B.top[3]", "", "", "B.hide[3]", "B.filename$[3]"}},
      {ButtonDlgKind::Help, {"B.left[3]", "B.top[3]", "", "", "B.hide[3]", ""}},
      {ButtonDlgKind::Link, {"B.left[3]", "B.top[3]", "", "", "B.hide[3]", ""}},
  };
  AddPlot("P", 100, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ButtonDlgModel m(c.kind, {});
    // The Help dialog has to have a file before OK is enabled; setting one for the other kinds too
    // keeps the loop uniform.
    m.HelpFile = "help.pdf";
    m.NameChange("B[3]");
    EXPECT_TRUE(m.NameUnderlined());
    ASSERT_EQ(m.Ok(), ButtonDlgField::None);
    const ButtonDlgValues& v = m.Values();
    // VarNo is indexed from 1: left, top, width, height.
    EXPECT_EQ(VarName(v.VarNo[1]), c.names[0]);
    EXPECT_EQ(VarName(v.VarNo[2]), c.names[1]);
    EXPECT_EQ(VarName(v.VarNo[3]), c.names[2]);
    EXPECT_EQ(VarName(v.VarNo[4]), c.names[3]);
    EXPECT_EQ(VarName(v.HideVarNo), c.names[4]);
    EXPECT_EQ(VarName(v.FileNameVarNo), c.names[5]);
    // Reopened, the dialog shows the name again.
    EXPECT_EQ(ButtonDlgModel(c.kind, v).Edits.Name, "B[3]");
  }
}

// A name made of blanks counts as empty. The stored numbers merely have to differ from 0, so that
// the cleared bindings can be told from untouched ones.
TEST_F(DiagramButtonDialogsTest, EmptiedNameClearsEveryBinding) {
  for (const ButtonDlgKind kind : kAllKinds) {
    SCOPED_TRACE(static_cast<int>(kind));
    ButtonDlgValues v;
    v.VarNo = {1, 2, 3, 4};
    v.HideVarNo = 5;
    v.FileNameVarNo = 6;
    ButtonDlgModel m(kind, v);
    m.HelpFile = "h.pdf";
    m.NameChange("  ");
    EXPECT_FALSE(m.NameUnderlined());
    ASSERT_EQ(m.Ok(), ButtonDlgField::None);
    // A value-initialised FourFrom1 holds four zeros, so this compares the four bindings at once.
    EXPECT_EQ(m.Values().VarNo, (FourFrom1<std::int32_t>{}));
    EXPECT_EQ(m.Values().HideVarNo, 0);
    EXPECT_EQ(m.Values().FileNameVarNo, 0);
  }
}

// Puts one bad field at a time into each dialog. Ok() has to name that field, show one message and
// leave both the stored values and the variable table as they were.
TEST_F(DiagramButtonDialogsTest, RefusedFieldKeepsTheDialogOpenWithMessageAndSound) {
  struct Case {
    const char* name;
    const char* left;
    const char* top;
    const char* width;
    const char* height;
    const char* item_name;
    ButtonDlgField field;
    const char* message;  // empty: the name's own message
  };
  const Case cases[] = {
      {"blank left", " ", "10", "75", "25", "", ButtonDlgField::Left, "Illegal input for Left."},
      {"letters in top", "10", "1x", "75", "25", "", ButtonDlgField::Top,
       "Illegal input for Top."},
      {"blank width", "10", "10", "", "25", "", ButtonDlgField::Width,
       "Illegal input for Width."},
      {"decimal height", "10", "10", "75", "2.5", "", ButtonDlgField::Height,
       "Illegal input for Height."},
      {"dot in name", "10", "10", "75", "25", "a.b", ButtonDlgField::Name, ""},
      {"] without [", "10", "10", "75", "25", "b]", ButtonDlgField::Name, ""},
  };
  for (const ButtonDlgKind kind : kAllKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(static_cast<int>(kind)));
      ButtonDlgValues before;
      // LB 7 and the empty caption are the state before Ok(). The edits carry "Go", so even a
      // partial transfer would show in the checks below.
      before.LB = 7;
      before.VarNo[1] = 0;
      ButtonDlgModel m(kind, before);
      m.HelpFile = "h.pdf";
      // The order is caption, left, top, width, height, name and hide; it must follow the
      // declaration of the edits.
      m.Edits = {"Go", c.left, c.top, c.width, c.height, c.item_name, false};
      clock().AdvanceMs(2000);  // the beep sounds at most once a second
      const int beeps = services().beeps;
      // Boxes and variables pile up over the passes, so the checks compare with the counts taken
      // just before Ok().
      const std::size_t boxes = services().boxes.size();
      const std::int32_t vars = G().MainBlock->NVars;
      EXPECT_EQ(m.Ok(), c.field);
      ASSERT_EQ(services().boxes.size(), boxes + 1);
      if (*c.message) {
        EXPECT_EQ(services().boxes.back().text, c.message);
      }
      EXPECT_GT(services().beeps + static_cast<int>(services().sounds_played.size()), beeps);
      EXPECT_EQ(m.Values().LB, 7);  // nothing taken
      EXPECT_EQ(m.Values().theCaption, "");
      EXPECT_EQ(G().MainBlock->NVars, vars);  // nothing bound
    }
  }
}

// Goes through the table list with no, one and two parametric tables, and then through the link
// between the chosen action and the skip box.
TEST_F(DiagramButtonDialogsTest, CalculateDialogTablesActionsAndSkip) {
  {
    ButtonDlgModel m(ButtonDlgKind::Calculate, {});
    EXPECT_EQ(m.Tables().Entries, std::vector<std::string>{"No Parametric Table"});
    EXPECT_EQ(m.TableEntry, 0);
    EXPECT_FALSE(m.Tables().Enabled);
  }
  AddParametricTable("Table 1");
  {
    // The first table replaces the "No Parametric Table" entry with a leading "All Parametric
    // Tables", yet the list stays disabled in a fresh dialog.
    ButtonDlgModel m(ButtonDlgKind::Calculate, {});
    EXPECT_EQ(m.Tables().Entries,
              (std::vector<std::string>{"All Parametric Tables", "Table 1"}));
    EXPECT_FALSE(m.Tables().Enabled);
  }
  AddParametricTable("Runs");
  ButtonDlgValues v;
  v.theAction = 3;
  v.TableID = 2;
  v.SkipConfirms = true;
  ButtonDlgModel m(ButtonDlgKind::Calculate, v);
  EXPECT_TRUE(m.Tables().Enabled);
  EXPECT_TRUE(m.TableListShown());
  // Entry 0 stands for all tables, so the entry number equals the table's number: TableID 2
  // selects "Runs".
  EXPECT_EQ(m.TableEntry, 2);
  EXPECT_TRUE(m.Skip);
  m.SetAction(4);  // Uncertainty
  EXPECT_TRUE(m.SkipEnabled());
  EXPECT_TRUE(m.Skip);
  // This action does not merely disable the skip box but clears it, and Ok() then stores the
  // cleared state over the true the dialog was opened with.
  m.SetAction(5);  // Uncert.Table
  EXPECT_FALSE(m.SkipEnabled());
  EXPECT_FALSE(m.Skip);
  ASSERT_EQ(m.Ok(), ButtonDlgField::None);
  EXPECT_EQ(m.Values().theAction, 5);
  EXPECT_FALSE(m.Values().SkipConfirms);
  // A default-constructed result already describes the deleted button: the stock caption, action 0
  // and the Calculate dialog's delete code.
  const CalcDeleteResult deleted;
  EXPECT_EQ(deleted.Caption, "Calculate");
  EXPECT_EQ(deleted.Action, 0);
  EXPECT_EQ(deleted.ModalResult, m.DeleteResult());
}

// Link mode makes a button of 75 by 25; picture mode takes the size of the chosen plot, and just
// there the tests use the kept ratio.
TEST_F(DiagramButtonDialogsTest, PlotDialogModesAndTheKeptRatio) {
  AddPlot("Temperatures", 200, 50);
  AddPlot("Pressures", 300, 100);
  // The values of a new plot button bring the caption and size checked below. As there is nothing
  // to delete yet, Delete is not shown, and the mode can still be changed.
  ButtonDlgModel m(ButtonDlgKind::Plot, ValuesOf(PlotButtonValues{}));
  EXPECT_EQ(m.PlotEntries(),
            (std::vector<std::string>{"1. Temperatures", "2. Pressures"}));
  EXPECT_EQ(m.PlotEntry, 0);
  EXPECT_TRUE(m.LinkMode());
  EXPECT_TRUE(m.ModeEnabled());
  EXPECT_FALSE(m.DeleteShown());
  EXPECT_EQ(m.Edits.Caption, "Show plot");
  EXPECT_EQ(m.Edits.Width, "75");
  EXPECT_EQ(m.Edits.Height, "25");
  // The size fields switch to the first plot's 200 by 50, which also sets the ratio of 0.25 used
  // below.
  m.ChoosePictureMode();
  EXPECT_EQ(m.Edits.Width, "200");
  EXPECT_EQ(m.Edits.Height, "50");
  m.MaintainAspect = true;
  // height / width 0.25: 90 gives 22.5, 110 gives 27.5; halves go to even.
  struct Case {
    const char* width;
    const char* height;
  };
  const Case cases[] = {{"90", "22"}, {"110", "28"}, {"99", "25"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    m.Edits.Width = c.width;
    // Writing to Edits changes one field alone; the other side is worked out when the field is
    // left. For width 99 that gives 99 x 0.25 = 24.75, rounded to 25.
    m.WidthExit();
    EXPECT_EQ(m.Edits.Height, c.height);
  }
  m.Edits.Height = "30";
  // The other direction divides by the ratio: 30 / 0.25 = 120.
  m.HeightExit();
  EXPECT_EQ(m.Edits.Width, "120");
  m.Edits.Height = "x";  // unreadable: nothing changes
  m.HeightExit();
  EXPECT_EQ(m.Edits.Width, "120");
  // The argument counts from 0, whereas the stored PlotWindowNo counts from 1, so entry 1 ends up
  // as 2. The plot's own size replaces the width that was typed.
  m.ChoosePlot(1);
  EXPECT_EQ(m.Edits.Width, "300");
  m.NameChange("P");  // a name takes the ratio lock
  EXPECT_FALSE(m.MaintainAspect);
  EXPECT_FALSE(m.AspectEnabled());
  // Going back to link mode brings back the button's width in place of the plot's.
  m.ChooseLinkMode();
  EXPECT_EQ(m.Edits.Width, "75");
  ASSERT_EQ(m.Ok(), ButtonDlgField::None);
  EXPECT_EQ(m.Values().PlotWindowNo, 2);
  EXPECT_TRUE(m.Values().isButton);
}

// The print action is an index into PrintActions() and passes through Ok() unchanged. For a Save
// button, a name also adds a string variable for the file name, marked by the $ at its end.
TEST_F(DiagramButtonDialogsTest, PrintActionAndLoadSaveFile) {
  ButtonDlgValues v;
  v.theAction = 1;
  ButtonDlgModel print(ButtonDlgKind::Print, v);
  EXPECT_EQ(ButtonDlgModel::PrintActions()[static_cast<std::size_t>(print.Action())],
            "Bring up Print Dialog Window");
  ASSERT_EQ(print.Ok(), ButtonDlgField::None);
  EXPECT_EQ(print.Values().theAction, 1);

  ButtonDlgValues save;
  save.ButtonType = 2;
  save.LinkButtonFileName = "inputs.var";
  ButtonDlgModel m(ButtonDlgKind::LoadSave, save);
  EXPECT_EQ(m.FileNameShown(), "inputs.var");
  m.NameChange("S");
  ASSERT_EQ(m.Ok(), ButtonDlgField::None);
  EXPECT_EQ(VarName(m.Values().FileNameVarNo), "S.filename$");
}

// Besides the required help file, this checks that accepting a name resets an existing hide
// variable, so the item does not start out hidden by an old value.
TEST_F(DiagramButtonDialogsTest, HelpNeedsAFileAndPumpStartsHiddenAtZero) {
  ButtonDlgModel help(ButtonDlgKind::Help, {});
  EXPECT_FALSE(help.OkEnabled());
  help.HelpFile = "pump.pdf";
  EXPECT_TRUE(help.OkEnabled());
  struct Case {
    ButtonDlgKind kind;
    bool value_zeroed;
  };
  const Case cases[] = {{ButtonDlgKind::Help, false}, {ButtonDlgKind::Link, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The variable exists before the dialog opens, and the second pass finds the same one again.
    // Guess and Value are therefore set back to 4 in each pass, and Ok() must bind this number and
    // not a new variable.
    const std::int32_t n = FindOrAddMainVariable("pump.hide");
    VariableAt(*G().MainBlock, n)->Guess = 4.0L;
    VariableAt(*G().MainBlock, n)->Value = 4.0L;
    ButtonDlgModel m(c.kind, {});
    m.HelpFile = "pump.pdf";
    m.NameChange("pump");
    ASSERT_EQ(m.Ok(), ButtonDlgField::None);
    EXPECT_EQ(m.Values().HideVarNo, n);
    EXPECT_EQ(VarName(m.Values().VarNo[1]), "pump.left");
    EXPECT_EQ(Var(n).Guess, 0.0L);
    // Both kinds zero the guess; the Link dialog zeroes the value as well, while Help leaves it at
    // 4.
    EXPECT_EQ(Var(n).Value, c.value_zeroed ? 0.0L : 4.0L);
  }
}

// Covers the lookup-file patterns, the child windows and the transparent glyph, which are the Link
// dialog's own controls.
TEST_F(DiagramButtonDialogsTest, LinkDialogKindsAndTransparency) {
  ButtonDlgModel fresh(ButtonDlgKind::Link, ValuesOf(LinkButtonValues{}));
  EXPECT_EQ(fresh.Edits.Caption, "Link");
  EXPECT_EQ(fresh.LinkKind, 1);  // "Start External Program"
  EXPECT_FALSE(fresh.DeleteShown());
  EXPECT_FALSE(fresh.ChildKindEnabled());
  fresh.SetLinkKind(4);  // no hot areas: cannot be chosen
  EXPECT_EQ(fresh.LinkKind, 1);

  // The lookup choice is stored as a file pattern in FileName, and reopening the dialog works the
  // choice out from that pattern again.
  struct Lookup {
    std::int32_t choice;
    const char* stored;
  };
  const Lookup lookups[] = {{0, "*.LKT"}, {1, "*.TXT"}, {2, "*.CSV"}, {3, "*.*"}};
  for (const Lookup& c : lookups) {
    SCOPED_TRACE(c.stored);
    ButtonDlgModel m(ButtonDlgKind::Link, {});
    m.SetLinkKind(6);
    m.LookupChoice = c.choice;
    ASSERT_EQ(m.Ok(), ButtonDlgField::None);
    EXPECT_EQ(m.Values().FileName, c.stored);
    EXPECT_EQ(ButtonDlgModel(ButtonDlgKind::Link, m.Values()).LookupChoice, c.choice);
  }
  // "*.DAT" matches none of the four patterns, so the dialog falls back to choice 0.
  ButtonDlgValues other;
  other.ButtonNo = 6;
  other.FileName = "*.DAT";
  EXPECT_EQ(ButtonDlgModel(ButtonDlgKind::Link, other).LookupChoice, 0);

  // One hot area is enough to make kind 4 available. The main window heads the list of children,
  // ahead of the hot areas.
  auto area = std::make_unique<HotAreaRec>();
  area->Name = "Pump room";
  DiagramFormState().HotAreaList.push_back(std::move(area));
  ButtonDlgModel child(ButtonDlgKind::Link, {});
  EXPECT_EQ(child.ChildNames(),
            (std::vector<std::string>{"Main Diagram Window", "Pump room"}));
  child.SetLinkKind(4);
  ASSERT_EQ(child.Ok(), ButtonDlgField::None);
  // For this kind FileName holds the number of the chosen child as text; 0 is the main diagram
  // window.
  EXPECT_EQ(child.Values().FileName, "0");

  ButtonDlgModel t(ButtonDlgKind::Link, {});
  // The transparent glyph sets Hide and takes its check box away; going back to the plain glyph
  // undoes both.
  t.GlyphChange(kGlyphTransparent, nullptr);
  EXPECT_TRUE(t.Edits.Hide);
  EXPECT_FALSE(t.HideShown());
  t.GlyphChange(kGlyphPlain, nullptr);
  EXPECT_FALSE(t.Edits.Hide);
  EXPECT_TRUE(t.HideShown());
}

// The description joins the action, its table and the button's name. For a grouped button the
// group's name takes the place of all that.
TEST_F(DiagramButtonDialogsTest, DescriptionOfAButtonUnderThePointer) {
  TPlotButton& b = AddButton(TButtonType::CalcBButton, 10, 10);
  b.Tag = 3;
  b.CalcButtonTableID = 2;
  EXPECT_EQ(DescribeButton(b), "Min/Max table 2");
  // The button's name is read from the variable of its left side: "Go.left" gives "Go", added
  // without a space.
  b.VarNo[1] = FindOrAddMainVariable("Go.left");
  EXPECT_EQ(DescribeButton(b), "Min/Max table 2Go");
  DiagramObjectRec group;
  // A group is named after its hide variable, "G.hide" without the property.
  group.HideVarNo = FindOrAddMainVariable("G.hide");
  b.inGroup = &group;
  EXPECT_EQ(DescribeButton(b), " Group G");
  // The group is a local object while the button belongs to the form, so the pointer is taken back
  // before the group's lifetime ends.
  b.inGroup = nullptr;
  struct Case {
    TButtonType kind;
    std::int32_t link;
    const char* text;
  };
  const Case cases[] = {{TButtonType::PrintBButton, 0, " Print "},
                        {TButtonType::SaveBButton, 0, " Save "},
                        {TButtonType::LinkBButton, 2, " Run KYV file a.kyv"},
                        {TButtonType::LinkBButton, 6, " Open Lookup file a.kyv"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TPlotButton& x = AddButton(c.kind, 0, 0);
    x.LinkButtonNo = c.link;
    x.LinkButtonFileName = "a.kyv";
    EXPECT_EQ(DescribeButton(x), c.text);
  }
}

// A press settles the selection and the drag then moves the pressed button together with the other
// selected ones. A locked button stays put even when it is selected.
TEST_F(DiagramButtonDialogsTest, PressAndDragInDevelopmentMode) {
  DiagramSelection sel;
  TPlotButton& a = AddButton(TButtonType::CalcBButton, 5, 40);
  TPlotButton& b = AddButton(TButtonType::PrintBButton, 8, 80);
  TPlotButton& locked = AddButton(TButtonType::PrintBButton, 3, 90);
  a.Selected = true;
  PressButtonForEdit(sel, a, /*shift=*/false, /*ctrl=*/true);
  EXPECT_FALSE(a.Selected);  // Ctrl unselects; the drag still runs
  PressButtonForEdit(sel, a, false, false);
  EXPECT_TRUE(a.Selected);
  PressButtonForEdit(sel, b, /*shift=*/true, false);
  EXPECT_TRUE(a.Selected);
  EXPECT_TRUE(b.Selected);
  locked.Selected = true;
  locked.Locked = true;
  // a goes from 5 to 5 - 20 = -15. b would reach 8 - 20 = -12: its HoldLeft stops at 0, while
  // Bounds.Left does take -12.
  DragButton(a, -20, 5, {});
  EXPECT_EQ(a.HoldLeft, -15);  // its own place may go past the edge
  EXPECT_EQ(b.HoldLeft, 0);    // the followers stop at 0
  EXPECT_EQ(b.Bounds.Left, -12);
  EXPECT_EQ(b.HoldTop, 85);
  EXPECT_EQ(locked.HoldLeft, 3);
  // Pulling on a locked button moves nothing at all, so a keeps its place although it is selected
  // too.
  DragButton(locked, 10, 10, {});
  EXPECT_EQ(locked.HoldLeft, 3);
  EXPECT_EQ(a.HoldLeft, -15);
}

// The result code decides what happens to the button: 1 applies the values, 2 leaves the button
// alone, and the kind's delete code takes it out of the form.
TEST_F(DiagramButtonDialogsTest, EditingAppliesOkKeepsCancelAndDeletes) {
  struct Case {
    TButtonType type;
    ButtonDlgKind kind;
    int cancel;
    int deleted;
  };
  const Case cases[] = {
      {TButtonType::CalcBButton, ButtonDlgKind::Calculate, 2, 3},
      {TButtonType::PlotBButton, ButtonDlgKind::Plot, 2, 6},
      {TButtonType::PrintBButton, ButtonDlgKind::Print, 2, 3},
      {TButtonType::LinkBButton, ButtonDlgKind::Link, 2, 6},
  };
  AddPlot("P", 100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TPlotButton& b = AddButton(c.type, 30, 40);
    b.Caption = "Old";
    b.Tag = 1;
    ButtonDlgKind kind{};
    ASSERT_TRUE(ButtonDlgKindOf(b, kind));
    EXPECT_EQ(kind, c.kind);
    ButtonDlgModel m(kind, ValuesFromButton(b));
    EXPECT_EQ(m.Edits.Left, "30");
    m.Edits.Caption = "New";
    m.Edits.Left = "50";
    ASSERT_EQ(m.Ok(), ButtonDlgField::None);
    // A copy is needed, since b refers to the very button that the calls below may change.
    const TPlotButton before = b;
    // The values already hold "New" and 50 at this point, so it is the cancel code that keeps them
    // away from the button.
    EXPECT_EQ(ApplyButtonDialog(b, kind, c.cancel, m.Values(), metrics_), nullptr);
    EXPECT_EQ(b.Caption, before.Caption);
    EXPECT_EQ(b.HoldLeft, 30);
    EXPECT_EQ(ApplyButtonDialog(b, kind, 1, m.Values(), metrics_), nullptr);
    EXPECT_EQ(b.Caption, "New");
    EXPECT_EQ(b.HoldLeft, 50);
    EXPECT_EQ(b.Bounds.Left, 50);
    const std::size_t n = DiagramFormState().ButtonList.size();
    // A deletion hands back the removed button, where the other results give null. b is not read
    // after this.
    const auto gone = ApplyButtonDialog(b, kind, c.deleted, m.Values(), metrics_);
    EXPECT_NE(gone, nullptr);
    EXPECT_EQ(DiagramFormState().ButtonList.size(), n - 1);
  }
}

// A grouped button deleted through its dialog leaves no group entry naming
// it: the group kept a pointer to the freed button.
TEST_F(DiagramButtonDialogsTest, DeletedGroupedButtonLeavesItsGroup) {
  TPlotButton& b = AddButton(TButtonType::PrintBButton, 30, 40);
  // The link between group and button runs both ways: the entry points to the button and inGroup
  // points back. Both have to be set for the group to be a proper one.
  auto group = std::make_unique<DiagramObjectRec>();
  GroupEntry member;
  member.kind = GroupEntry::Kind::Member;
  member.Button = &b;
  group->GroupList = std::vector<GroupEntry>{member};
  b.inGroup = group.get();
  // Moving the unique_ptr does not move the group record, so b.inGroup still points to it.
  DiagramFormState().ObjectList.Objects.push_back(std::move(group));
  const auto gone = ApplyButtonDialog(b, ButtonDlgKind::Print, 3,
                                      ValuesFromButton(b), metrics_);
  ASSERT_NE(gone, nullptr);
  // The group object stays in the list, but its entry is erased and not just set to null.
  const auto& members = *DiagramFormState().ObjectList.Objects.back()->GroupList;
  EXPECT_TRUE(members.empty());
}

// MakeSetupButton creates the button and lets the given set-up run its dialog. Cancelling removes
// the new button again and returns null.
TEST_F(DiagramButtonDialogsTest, HelpAndLoadSaveSetupsOnNewButtons) {
  // Cancelled: nothing stays.
  for (const TButtonType kind :
       {TButtonType::HelpBButton, TButtonType::SaveBButton, TButtonType::LoadBButton}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const TPlotButton* b = MakeSetupButton(kind, {}, [](TPlotButton& x) {
      return x.ButtonType == TButtonType::HelpBButton
                 ? HelpButtonSetup(x, [](ButtonDlgModel&) { return kPlacingCancel; }, {})
                 : LoadSaveButtonSetup(x, [](ButtonDlgModel&) { return kPlacingCancel; }, {});
    });
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(DiagramFormState().ButtonList.empty());
  }
  // The inner function plays the user's part and reports OK to the set-up only when the model has
  // accepted the fields.
  const TPlotButton* help = MakeSetupButton(TButtonType::HelpBButton, {}, [](TPlotButton& x) {
    return HelpButtonSetup(
        x,
        [](ButtonDlgModel& m) {
          EXPECT_EQ(m.Edits.Caption, "Help");
          EXPECT_FALSE(m.OkEnabled());
          // The blanks around the file name are trimmed, as the description at the end shows.
          m.HelpFile = "  manual.pdf ";
          m.Edits.Left = "40";
          return m.Ok() == ButtonDlgField::None ? kPlacingOk : kPlacingCancel;
        },
        {5, 7});
  });
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->Bounds.Visible);
  // HoldLeft keeps the place typed into the dialog, in diagram coordinates; Bounds is that place
  // less the scroll position {5, 7}. So left is 40 - 5 = 35, and top is 10 - 7 = 3.
  EXPECT_EQ(help->HoldLeft, 40);
  EXPECT_EQ(help->Bounds.Left, 35);  // less the scroll position
  EXPECT_EQ(help->Bounds.Top, 3);
  EXPECT_EQ(DescribeButton(*help), " Open help file manual.pdf");
}


// A plot picture opens the plot dialog in picture mode on its rectangle;
// OK moves and resizes it onto the chosen plot's picture, Cancel keeps
// it, Delete takes it out.
TEST_F(DiagramButtonDialogsTest, PlotPictureDialogEditsTheObject) {
  AddPlot("Temperatures", 200, 50);
  AddPlot("Pressures", 300, 100);
  // The picture made for a plot consists of bytes holding the plot's number. The object starts
  // with bytes of 9, so its first byte tells whether the picture was replaced.
  const PlotPictureSource picture = [](std::int32_t plot_no) {
    return std::vector<std::uint8_t>(3, static_cast<std::uint8_t>(plot_no));
  };
  struct Case {
    const char* name;
    int result;
    SmallRect rect;
    std::int32_t plot_no;
    std::uint8_t picture_byte;
    std::size_t objects_left;
  };
  // Plot 2's rectangle is 300 x 100, placed at (40, 30).
  const Case cases[] = {
      {"Cancel", 2, {40, 30, 240, 80}, 1, 9, 1},
      {"OK", 1, {40, 30, 340, 130}, 2, 2, 1},
      {"Delete", 6, {40, 30, 240, 80}, 1, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& objects = DiagramFormState().ObjectList.Objects;
    // The Cancel and OK cases leave their object in the list, so it is emptied before the next one
    // is made.
    objects.clear();
    auto made = std::make_unique<DiagramObjectRec>();
    made->ObjectType = PlotObjecttype::PMeta;
    made->DiagPlotWindowNo = 1;
    made->theRect = {40, 30, 240, 80};
    // On a plot picture SingleArrow holds the ratio lock: the dialog shows it as MaintainAspect,
    // and it is off again after a name has been applied.
    made->SingleArrow = true;
    made->AspectRatio = 0.25L;
    made->aMeta = std::vector<std::uint8_t>(3, 9);
    // The reference is taken before the move and stays good, because ownership passes to the list
    // while the record keeps its place in memory.
    DiagramObjectRec& o = *made;
    objects.push_back(std::move(made));

    ButtonDlgModel m(ButtonDlgKind::Plot, ValuesFromPlotPicture(o));
    EXPECT_FALSE(m.LinkMode());
    EXPECT_FALSE(m.ModeEnabled()) << "an existing item keeps its mode";
    EXPECT_TRUE(m.DeleteShown());
    EXPECT_EQ(m.PlotEntry, 0);
    EXPECT_EQ(m.Edits.Caption, "");
    // The dialog shows the size and not the far corner: 240 - 40 = 200 wide and 80 - 30 = 50 high.
    EXPECT_EQ((std::vector<std::string>{m.Edits.Left, m.Edits.Top, m.Edits.Width,
                                        m.Edits.Height}),
              (std::vector<std::string>{"40", "30", "200", "50"}));
    EXPECT_TRUE(m.MaintainAspect);
    EXPECT_EQ(m.Aspect(), 0.25L);
    m.Edits.Width = "100";  // 100 x 0.25
    m.WidthExit();
    EXPECT_EQ(m.Edits.Height, "25");
    m.ChoosePlot(1);
    EXPECT_EQ(m.Edits.Width, "300");
    EXPECT_EQ(m.Edits.Height, "100");
    m.NameChange("PP");
    ASSERT_EQ(m.Ok(), ButtonDlgField::None);

    // The accepted values are the same in the three cases, so differences in the outcome come from
    // the result code alone.
    const auto gone = ApplyPlotPictureDialog(o, c.result, m.Values(), picture);
    EXPECT_EQ(gone != nullptr, c.objects_left == 0);
    ASSERT_EQ(objects.size(), c.objects_left);
    // After a deletion the object is out of the list, so the remaining checks do not apply to it.
    if (c.objects_left == 0) continue;
    EXPECT_EQ(o.theRect, c.rect);
    EXPECT_EQ(o.DiagPlotWindowNo, c.plot_no);
    ASSERT_EQ(o.aMeta.size(), 3u);
    EXPECT_EQ(o.aMeta[0], c.picture_byte);
    if (c.result != 1) {
      // Ok() has already bound PP's variables in the values, yet a cancelled dialog passes none of
      // them on to the object.
      EXPECT_EQ(o.VarNo[3], 0);
      continue;
    }
    EXPECT_FALSE(o.SingleArrow) << "a name takes the ratio lock";
    // The ratio is height over width of the new plot, 100 to 300, and no longer the 0.25 the
    // object had before.
    EXPECT_EQ(o.AspectRatio, 100.0L / 300.0L);
    EXPECT_EQ(VarName(o.VarNo[1]), "PP.left");
    EXPECT_EQ(VarName(o.VarNo[3]), "PP.width");
    EXPECT_EQ(VarName(o.VarNo[4]), "PP.height");
    EXPECT_EQ(VarName(o.HideVarNo), "PP.hide");
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

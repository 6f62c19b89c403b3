// DiagramControlDialogsTest.cpp - the check box and radio group dialogs'
// models: what a new control opens with, the preview's buttons and
// height, the statements kept per button, bindings, refused fields.
#include "diagram/DiagramControlDialogs.h"

#include <gtest/gtest.h>

#include <functional>

#include "ProgramFixture.h"
#include "core/document/VariableNameCheck.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// Works the models behind the check box and radio group dialogs with no window open. A model built
// from a null pointer describes a new control, one built from a control reopens it. Edits go into
// the model's fields, memo and setters, and reach a control only through Ok, which checks them
// first and returns the refused field or None. A radio group has one memo for its buttons, so its
// text must be stored when another button is shown or on Ok. Names are bound to variables of the
// main block.
class DiagramControlDialogsTest : public ProgramTest {
 protected:
  // Numbers of 0 and below mean unbound and give an empty name without a lookup.
  static std::string VarName(std::int32_t n) {
    return n > 0 ? VariableAt(*G().MainBlock, n)->Name : std::string();
  }
};

TEST_F(DiagramControlDialogsTest, NewRadioGroupOpensWithItsDefaults) {
  RadioDlgModel m(nullptr);
  EXPECT_TRUE(m.IsNew());
  EXPECT_EQ(m.Fields().left, "10");
  EXPECT_EQ(m.Fields().top, "10");
  EXPECT_EQ(m.Fields().font_size, 10);
  EXPECT_TRUE(m.Fields().bold);
  EXPECT_EQ(m.Fields().font_colour, 0);
  EXPECT_EQ(m.Fields().back_colour, 0xFFFFFF);
  EXPECT_EQ(m.Columns(), 1);
  ASSERT_EQ(m.Buttons().size(), 3u);
  EXPECT_EQ(m.Buttons()[0].Text, "Button 1");
  EXPECT_EQ(m.Buttons()[2].Text, "Button 3");
  EXPECT_EQ(m.ShownGroupCaption(), "Radio Button 1");
  // The first button is the one shown at opening, so the memo holds its placeholder.
  EXPECT_EQ(m.Memo(),
            "{add KYV commands that will be executed when button 1 is clicked}");
}

// height = ((buttons + 1) div columns) x (size div 2 + 18) + 20, at most 203.
TEST_F(DiagramControlDialogsTest, PreviewHeightFollowsButtonsAndColumns) {
  struct Case {
    std::int32_t buttons, columns, size, height;
  };
  // The division drops its remainder: 16 buttons in 8 columns give 17 div 8 = 2 rows. A single
  // column therefore counts one row more than it has buttons, 3 giving 4.
  const Case cases[] = {
      {3, 1, 10, 112},  // 4 x 23 + 20
      {3, 2, 10, 66},   // 2 x 23 + 20
      {5, 2, 18, 101},  // 3 x 27 + 20
      {8, 1, 10, 203},  // 9 x 23 + 20 = 227, held to 203
      {16, 8, 8, 64},   // 2 x 22 + 20
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons * 100 + c.columns);
    RadioDlgModel m(nullptr);
    // The height depends on size, columns and count together, so it is read only after the last of
    // the three setters.
    m.SetFontSize(c.size);
    m.SetColumns(c.columns);
    m.SetButtonCount(c.buttons);
    EXPECT_EQ(m.Height(), c.height);
    ASSERT_EQ(m.Buttons().size(), static_cast<std::size_t>(c.buttons));
    // Buttons added beyond the first three go on with the same numbering.
    EXPECT_EQ(m.Buttons().back().Text, "Button " + std::to_string(c.buttons));
  }
}

TEST_F(DiagramControlDialogsTest, TypedSizeThatIsNoNumberIsIgnored) {
  RadioDlgModel m(nullptr);
  // A new group's 3 buttons in 1 column: 4 x 23 + 20.
  EXPECT_EQ(m.Height(), 112);
  m.SetWidthText("300");
  // The text must be a number as a whole; the leading 12 is not taken, and the height stays as
  // computed. The valid width is kept all the same.
  m.SetHeightText("12x");
  EXPECT_EQ(m.Width(), 300);
  EXPECT_EQ(m.Height(), 112);
}

TEST_F(DiagramControlDialogsTest, TwelveButtonsKeepTwelveListsThroughOk) {
  RadioDlgModel m(nullptr);
  m.SetButtonCount(12);
  for (std::int32_t i = 0; i < 12; ++i) {
    m.ShowButton(i);
    // The memo is edited in place through the returned reference. A line break separates
    // statements, so button index 4 gets "x=5" and "y=4" as two entries of its list.
    m.Memo() = "x=" + std::to_string(i + 1) + "\ny=" + std::to_string(i);
  }
  // Showing another button stored the memo of the one shown before.
  m.ShowButton(0);
  EXPECT_EQ(m.Memo(), "x=1\ny=0");
  m.ShowButton(11);
  m.Memo() = "x=99";  // kept by OK, not by another button
  TmyRadioGroup g;
  ASSERT_EQ(m.Ok(g), ControlDlgField::None);
  ASSERT_EQ(g.Items.size(), 12u);
  for (std::size_t i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.Items[i].DowhenChecked,
              (std::vector<std::string>{"x=" + std::to_string(i + 1),
                                        "y=" + std::to_string(i)}));
  }
  EXPECT_EQ(g.Items[11].DowhenChecked, std::vector<std::string>{"x=99"});
  EXPECT_EQ(g.HoldLeft, 10);
  // Twelve buttons in one column would need 13 x 23 + 20 = 319, which is held to 203.
  EXPECT_EQ(g.Bounds.Height, 203);
  // Reopened, the group shows what it keeps.
  RadioDlgModel again(&g);
  EXPECT_FALSE(again.IsNew());
  // Reopening starts at the first button again, not at the one shown when OK was pressed, and
  // joins its statements with a line break.
  EXPECT_EQ(again.Memo(), "x=1\ny=0");
  EXPECT_EQ(again.Buttons().size(), 12u);
}

TEST_F(DiagramControlDialogsTest, CheckBoxOpensAndStores) {
  CheckBoxDlgModel fresh(nullptr);
  EXPECT_EQ(fresh.Fields().left, "10");
  EXPECT_EQ(fresh.Fields().font_size, 12);
  EXPECT_TRUE(fresh.Fields().bold);
  fresh.Fields().caption = "";
  fresh.Fields().checked = "y=5";
  fresh.Fields().name = "Pump";
  fresh.Fields().execute = true;
  TmyCheckBox box;
  ASSERT_EQ(fresh.Ok(box), ControlDlgField::None);
  // An empty caption is stored as this text, and reopening turns it back into an empty field, so
  // the user never has to delete it.
  EXPECT_EQ(box.Caption, "NO CAPTION");
  EXPECT_EQ(box.DoWhenChecked, std::vector<std::string>{"y=5"});
  EXPECT_TRUE(box.DowhenNotChecked.empty());
  EXPECT_TRUE(box.ExecuteonChange);
  // Bound in the dialog's order: left, top, hide, font colour, colour.
  EXPECT_EQ(VarName(box.VarNo[1]), "Pump.left");
  // The five variables are new and get consecutive numbers, so the distance from the first one
  // shows the order of binding.
  EXPECT_EQ(box.VarNo[2], box.VarNo[1] + 1);
  EXPECT_EQ(box.HideVarNo, box.VarNo[1] + 2);
  EXPECT_EQ(box.FontColorVarNo, box.VarNo[1] + 3);
  EXPECT_EQ(box.FillColorVarNo, box.VarNo[1] + 4);
  CheckBoxDlgModel reopened(&box);
  EXPECT_EQ(reopened.Fields().caption, "");
  EXPECT_EQ(reopened.Fields().name, "Pump");
  // An emptied name clears every binding.
  box.VarNo[3] = 7;
  // Blanks alone count as an emptied name.
  reopened.Fields().name = "  ";
  ASSERT_EQ(reopened.Ok(box), ControlDlgField::None);
  EXPECT_EQ(box.VarNo[1], 0);
  EXPECT_EQ(box.VarNo[3], 0);
  EXPECT_EQ(box.HideVarNo, 0);
  EXPECT_EQ(box.FillColorVarNo, 0);
  EXPECT_EQ(box.FontColorVarNo, 0);
}

TEST_F(DiagramControlDialogsTest, RefusedFieldsStoreNothing) {
  struct Case {
    const char* left;
    const char* top;
    const char* name;
    ControlDlgField field;
  };
  // Each row has a single bad field, so the answer does not hang on the order of the checks. An
  // empty position is refused rather than read as 0. A dot is refused in a name, where it already
  // joins name and property, as in Pump.left.
  const Case cases[] = {
      {"-1", "10", "", ControlDlgField::Left},
      {"1.5", "10", "", ControlDlgField::Left},
      {"", "10", "", ControlDlgField::Left},
      {"10", "x", "", ControlDlgField::Top},
      {"10", "10", "a.b", ControlDlgField::Name},
      {"10", "10", "a]", ControlDlgField::Name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + "|" + c.top + "|" + c.name);
    for (const bool radio : {false, true}) {
      if (radio) {
        RadioDlgModel m(nullptr);
        m.Fields().left = c.left;
        m.Fields().top = c.top;
        m.Fields().name = c.name;
        TmyRadioGroup g;
        // Differs from the model's default of 10, so a store made before the checks would show.
        g.HoldLeft = 3;
        EXPECT_EQ(m.Ok(g), c.field);
        EXPECT_EQ(g.HoldLeft, 3);
        EXPECT_TRUE(g.Items.empty());
      } else {
        CheckBoxDlgModel m(nullptr);
        m.Fields().left = c.left;
        m.Fields().top = c.top;
        m.Fields().name = c.name;
        // A caption that would reach the check box if Ok wrote anything before refusing the field.
        m.Fields().caption = "kept out";
        TmyCheckBox b;
        EXPECT_EQ(m.Ok(b), c.field);
        EXPECT_TRUE(b.Caption.empty());
        EXPECT_EQ(b.VarNo[1], 0);
      }
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv

// EditorPanelsTest.cpp - the equation editor's status panels and the
// preparation of its context menu.
#include "editor/EditorPanels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds the editor's status panels and context menu as plain records and compares their contents,
// with no window involved. Settings come from the global preferences and bookmarks from the window
// links; what the editor itself knows, such as the caret's place or the selection, is passed as
// arguments. A panel without a value is one whose shown text is to be left alone. Set-up loads the
// built-in preferences, so a test assigns only the settings it depends on.
class EditorPanelsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetBuiltInFormatInfo(G().FormatInfo);
  }
};

TEST_F(EditorPanelsTest, StatusPanelsSayLineWrapAndUnitCheck) {
  FormatInfoRec& f = G().FormatInfo;
  f.WordWrap = true;
  f.AutoCheckUnits = true;
  f.DoAutoSetUnits = true;
  const EditorStatusRec r = EditorStatusPanels(true, 3, 5, false);
  EXPECT_EQ(r.Panels[0], " X");
  EXPECT_EQ(r.Panels[1], " Line: 3    Char: 5");
  EXPECT_EQ(r.Panels[2], " Wrap: On");
  EXPECT_EQ(r.Panels[3], " Insert");
  EXPECT_FALSE(r.Panels[4].has_value());  // Caps Lock keeps its text
  EXPECT_EQ(r.Panels[6], " Warnings: On");
  EXPECT_EQ(r.Panels[7], " Unit Chk: Auto");
}

TEST_F(EditorPanelsTest, UnitCheckPanelByItsTwoSettings) {
  struct Case {
    const char* name;
    bool auto_check, auto_set;
    const char* text;
  };
  // The second setting counts only while the first is on: with checking off the panel says Off
  // although automatic setting is on.
  const Case cases[] = {
      {"off", false, true, " Unit Chk: Off"},
      {"on", true, false, " Unit Chk: On"},
      {"auto", true, true, " Unit Chk: Auto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().FormatInfo.AutoCheckUnits = c.auto_check;
    G().FormatInfo.DoAutoSetUnits = c.auto_set;
    EXPECT_EQ(EditorStatusPanels(true, 1, 1, true).Panels[7], c.text);
  }
}

// An empty panel differs from a blank one: panel 0 is overwritten with two blanks, the others are
// not written.
TEST_F(EditorPanelsTest, StatusOffWritesOnlyTheFirstPanel) {
  const EditorStatusRec r = EditorStatusPanels(false, 3, 5, true);
  EXPECT_EQ(r.Panels[0], "  ");
  for (int i = 1; i < kStatusPanels; ++i) EXPECT_FALSE(r.Panels[i]) << i;
}

TEST_F(EditorPanelsTest, MenuCaptionsFollowTheSelection) {
  struct Case {
    const char* name;
    const char* selection;
    bool highlighted;
    const char* comment;
    const char* quote_comment;
    const char* highlight;
  };
  // Undo is offered when the selection begins and ends with the matching marks. A line end behind
  // the closing mark is left out of that test, so the third row is judged as {a}.
  const Case cases[] = {
      {"brace comment", "{a}", false, "Undo Comment { }", "Comment \" \"",
       "Highlight"},
      {"quoted comment", "\"a\"", false, "Comment { }", "Undo Comment \" \"",
       "Highlight"},
      {"line end dropped", "{a}\r\n", false, "Undo Comment { }",
       "Comment \" \"", "Highlight"},
      {"highlighted", "ab", true, "Comment { }", "Comment \" \"",
       "Remove Highlight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EditorMenuRec m =
        PrepareEditorMenu(c.selection, true, c.highlighted, false);
    EXPECT_EQ(m.Captions[kMenuComment], c.comment);
    EXPECT_EQ(m.Captions[kMenuQuoteComment], c.quote_comment);
    EXPECT_EQ(m.Captions[kMenuHighlight], c.highlight);
    for (int item : {kMenuComment, kMenuQuoteComment, kMenuHighlight, kMenuCut,
                     kMenuCopy, kMenuPrintSelection})
      EXPECT_EQ(m.Enabled[item], true) << item;
    EXPECT_EQ(m.Enabled[kMenuUnitsList], false);
  }
}

TEST_F(EditorPanelsTest, EmptySelectionDisablesTheSelectionItems) {
  const EditorMenuRec m = PrepareEditorMenu("", false, true, true);
  for (int item : {kMenuComment, kMenuQuoteComment, kMenuHighlight, kMenuCut,
                   kMenuCopy, kMenuPrintSelection, kMenuPaste})
    EXPECT_EQ(m.Enabled[item], false) << item;
  // The highlighted flag is passed as true, but without a selection there is nothing to remove, so
  // the plain caption stays.
  EXPECT_EQ(m.Captions[kMenuHighlight], "Highlight");
  EXPECT_EQ(m.Enabled[kMenuUnitsList], true);
  EXPECT_TRUE(m.ProtectedChecked);
  EXPECT_EQ(m.Enabled[kMenuProtected], true);
}

TEST_F(EditorPanelsTest, PasteNeedsTextAndNoDistributable) {
  EXPECT_EQ(PrepareEditorMenu("", true, false, false).Enabled[kMenuPaste],
            true);
  // Text is still there to paste; the mode alone turns the item off.
  G().DistributableMode = true;
  EXPECT_EQ(PrepareEditorMenu("", true, false, false).Enabled[kMenuPaste],
            false);
}

TEST_F(EditorPanelsTest, BookmarkItemsByCaptionListBackByLine) {
  // A reference to the live list, so the order the call leaves behind can be read: the menu gets
  // its items by caption, while the list ends by line as 3, 7, 10 and not in its first order 3,
  // 10, 7.
  std::vector<BookMarkRec>& list = WindowLinks().BookmarkList;
  list = {{"Zeta", 3}, {"Alpha", 10}, {"Mid", 7}};
  const EditorMenuRec m = PrepareEditorMenu("", false, false, false);
  EXPECT_EQ(m.Bookmarks, (std::vector<BookmarkItem>{
                             {"Alpha", 10}, {"Mid", 7}, {"Zeta", 3}}));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].LineNo, 3);
  EXPECT_EQ(list[1].LineNo, 7);
  EXPECT_EQ(list[2].LineNo, 10);
}

}  // namespace
}  // namespace kyv

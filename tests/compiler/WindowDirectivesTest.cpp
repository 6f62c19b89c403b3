// WindowDirectivesTest.cpp - $SHOWWINDOW and $HIDEWINDOW requests, the tab
// stops of $TABSTOPS and the bookmarks of $BOOKMARK.
#include "compiler/WindowDirectives.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "DirectiveFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

using WindowDirectivesTest = DirectiveTest;

// Slots that are set, as text, for failure messages and comparisons.
std::string SetSlots(const std::array<bool, kWindowSlots + 1>& flags) {
  std::string text;
  for (int slot = 1; slot <= kWindowSlots; ++slot)
    if (flags[static_cast<std::size_t>(slot)]) text += std::to_string(slot) + " ";
  return text;
}

TEST_F(WindowDirectivesTest, ShowWindowRequests) {
  struct Case {
    const char* text;
    const char* slots;
    int tab_slot;
    const char* tab;
  };
  const Case cases[] = {
      {"$SHOWWINDOW Plot 3", "9 ", kSlotPlot, "3"},
      {"$SHOWWINDOW Solution", "2 ", kSlotSolution, ""},
      {"$SHOWWINDOW Parametric Table 2", "4 ", kSlotParametric, "TABLE 2"},
      {"$ShowWindow Residuals", "3 ", kSlotResiduals, ""},
      {"$SHOWWINDOW Formatted", "5 ", 0, ""},
      {"$SHOWWINDOW Computational Flow", "14 ", 0, ""},
      {"$SHOWWINDOW my Solution", "", 0, ""},  // SOLUTION must come first
      {"$SHOWWINDOW Nothing", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    EXPECT_TRUE(Directive(c.text));
    EXPECT_EQ(SetSlots(G().ShowWindowFlags), c.slots);
    if (c.tab_slot > 0) {
      EXPECT_EQ(G().ShowWindowTabs[static_cast<std::size_t>(c.tab_slot)],
                c.tab);
    }
  }
}

TEST_F(WindowDirectivesTest, ShowNoneClearsAndWarningsSwitch) {
  G().WarningsEnabled = false;
  EXPECT_TRUE(Directive("$SHOWWINDOW Warnings"));
  EXPECT_TRUE(G().WarningsEnabled);
  EXPECT_TRUE(Directive("$SHOWWINDOW Plot"));
  EXPECT_EQ(SetSlots(G().ShowWindowFlags), "9 15 ");
  EXPECT_TRUE(Directive("$SHOWWINDOW NONE"));
  EXPECT_EQ(SetSlots(G().ShowWindowFlags), "");
  EXPECT_TRUE(Directive("$HIDEWINDOW Warning"));
  EXPECT_FALSE(G().WarningsEnabled);
  EXPECT_EQ(SetSlots(G().HideWindowFlags), "15 ");
}

// Some windows are hidden only when they are open; then the next word of
// the argument is tried.
TEST_F(WindowDirectivesTest, HideWindowRequests) {
  EXPECT_TRUE(Directive("$HIDEWINDOW Arrays"));
  EXPECT_EQ(SetSlots(G().HideWindowFlags), "");
  EXPECT_TRUE(Directive("$HIDEWINDOW Arrays Diagram"));
  EXPECT_EQ(SetSlots(G().HideWindowFlags), "7 ");
  // A kind with tables has its window.
  G().TableLists[kArraysKind].push_back(std::make_unique<MultipleTableRec>());
  EXPECT_TRUE(Directive("$HIDEWINDOW Arrays"));
  EXPECT_EQ(SetSlots(G().HideWindowFlags), "7 8 ");
  EXPECT_TRUE(Directive("$HIDEWINDOW Plot"));
  EXPECT_EQ(SetSlots(G().HideWindowFlags), "7 8 ");
  G().WindowOpen[kSlotPlot] = true;
  EXPECT_TRUE(Directive("$HIDEWINDOW Plot"));
  EXPECT_EQ(SetSlots(G().HideWindowFlags), "7 8 9 ");
  EXPECT_TRUE(Directive("$HIDEWINDOW Parametric"));
  EXPECT_EQ(SetSlots(G().HideWindowFlags), "4 7 8 9 ");
}

// Stops in hundredths of a pixel: value x unit factor x 96 pixels per
// inch x 100; 1 cm = 1/2.54 in.
TEST_F(WindowDirectivesTest, TabStops) {
  struct Case {
    const char* text;
    std::uint8_t units;
    std::array<std::int32_t, 5> widths;
  };
  const Case cases[] = {
      {"$TABSTOPS 0.5 1 1.5 in", SI, {4800, 9600, 14400, 0, 0}},
      {"$TABSTOPS 2 4 cm", Eng, {7559, 15118, 0, 0, 0}},  // 19200/2.54
      {"$TABSTOPS 2 4", Eng, {7559, 15118, 0, 0, 0}},
      {"$TABSTOPS 2 4", SI, {19200, 38400, 0, 0, 0}},
      {"$TABWIDTH 1,2 cm 3", SI, {3780, 7559, 11339, 0, 0}},
      {"$TABSTOPS cm 1 IN", SI, {9600, 0, 0, 0, 0}},  // the last unit wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    G().UnitInfo.Units = c.units;
    G().FormatInfo.TabWidth = {1, 2, 3, 4, 5};
    EXPECT_TRUE(Directive(c.text));
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(G().FormatInfo.TabWidth, c.widths);
    EXPECT_TRUE(services().boxes.empty()) << Boxes();
  }
}

// A bad value shows the syntax message and stops the compile silently.
TEST_F(WindowDirectivesTest, TabStopSyntaxStopsTheCompile) {
  const char* cases[] = {"$TABSTOPS 1 2 3 4 5 6", "$TABSTOPS", "$TABSTOPS 1 mm",
                         "$TABSTOPS 1.2.3"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    FreshDirectiveDocument();
    EXPECT_TRUE(Directive(text));
    EXPECT_EQ(G().ErrorNo, kErrUserStop);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "Syntax error in the TABSTOPS directive.");
    EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
  }
  // The editor keeps its stops between the first and last runs of a table.
  FreshDirectiveDocument();
  G().TableRunFirst = 1;
  G().TableRunLast = 3;
  G().TableRunNo = 2;
  G().FormatInfo.TabWidth = {1, 2, 3, 4, 5};
  EXPECT_TRUE(Directive("$TABSTOPS 1 2 3 4 5 6"));
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_EQ(G().FormatInfo.TabWidth, (std::array<std::int32_t, 5>{1, 2, 3, 4, 5}));
}

TEST_F(WindowDirectivesTest, BookmarksTakeTheLineOfTheDirective) {
  Solve("x = 1\n\n$BOOKMARK Inputs\ny = 2\n$Bookmark  results here");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  ASSERT_EQ(G().BookmarkList.size(), 2u);
  EXPECT_EQ(G().BookmarkList[0].Caption, "INPUTS");
  EXPECT_EQ(G().BookmarkList[0].LineNo, 3);
  EXPECT_EQ(G().BookmarkList[0].VPos, -1);
  EXPECT_FALSE(G().BookmarkList[0].Used);
  EXPECT_EQ(G().BookmarkList[1].Caption, "RESULTS HERE");
  EXPECT_EQ(G().BookmarkList[1].LineNo, 5);
}

}  // namespace
}  // namespace kyv

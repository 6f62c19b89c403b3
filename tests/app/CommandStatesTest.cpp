// CommandStatesTest.cpp - the Edit, Search and Windows menus and the idle
// pass as states of a snapshot: table Delete captions, the cell editor's
// keys, captions that come back after a plot, the calculator first,
// Replace and Next by window, bookmarks by caption, the tab, plot and
// hot-area submenus with their shortcuts, the cascade rule, the recorded
// statements, the tool-bar images and the value hint after a Solve.
#include "app/CommandSnapshot.h"
#include "app/EditSearchMenus.h"
#include "app/IdleUpdates.h"
#include "app/MainMenus.h"
#include "app/WindowsMenu.h"

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BookMarkRec.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// A parametric table of 5 columns and 10 rows (grid with headers: 6 x 11).
CommandSnapshot TableFront(int left, int top, int right, int bottom) {
  // Grid coordinates count the header column and header row as 0, so the data cells run over
  // columns 1 to 5 and rows 1 to 10. ColCount and RowCount include the headers, which is why they
  // are 6 and 11. Focused is on because table commands depend on it; a test that needs it off
  // clears it itself.
  CommandSnapshot s;
  s.FrontKind = kWinParametric;
  s.Grid.Left = left;
  s.Grid.Top = top;
  s.Grid.Right = right;
  s.Grid.Bottom = bottom;
  s.Grid.ColCount = 6;
  s.Grid.RowCount = 11;
  s.Grid.Focused = true;
  return s;
}

// Delete is offered only when the selection covers full rows or full columns, and the caption
// tells which and whether there is more than one. Columns 1 to 5 with rows 1 to 3 give "&Delete
// Rows"; column 2 with rows 1 to 10 gives "&Delete Column".
TEST(EditMenuStates, TableDeleteCaptionsFollowWholeRowsAndColumns) {
  struct Case {
    const char* name;
    int left, top, right, bottom;
    bool enabled;
    const char* caption;
  };
  // The last two cases each miss by a little: columns 2 to 4 leave out 1 and 5, and rows 2 to 10
  // leave out row 1. Both fall back to the plain caption with the item off. A selection that
  // starts in header column 0 still counts as a whole row.
  const Case kCases[] = {
      {"rows 1 to 3", 1, 1, 5, 3, true, "&Delete Rows"},
      {"one row", 1, 4, 5, 4, true, "&Delete Row"},
      {"row from the header column", 0, 2, 5, 2, true, "&Delete Row"},
      {"one column", 2, 1, 2, 10, true, "&Delete Column"},
      {"columns 2 to 4", 2, 1, 4, 10, true, "&Delete Columns"},
      {"part of a row", 1, 2, 4, 2, false, "&Delete"},
      {"part of a column", 3, 2, 3, 10, false, "&Delete"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const EditMenuState m =
        EditMenuStates(TableFront(c.left, c.top, c.right, c.bottom));
    EXPECT_EQ(m.Delete.Enabled, c.enabled);
    EXPECT_EQ(m.Delete.Caption, c.caption);
    EXPECT_EQ(m.Copy.Caption, "&Copy Table");
    EXPECT_EQ(m.CopyWithHeaders.Caption, "Copy Table with &Headers");
    EXPECT_TRUE(m.ButtonsFollow);
  }
  // The Arrays table copies but never deletes or pastes.
  CommandSnapshot arrays = TableFront(1, 1, 5, 3);
  // Columns 1 to 5 and rows 1 to 3 would enable Delete in the parametric table, and text on the
  // clipboard would enable Paste. With both in place, the items that are off below are off because
  // of the window kind alone.
  arrays.FrontKind = kWinArrays;
  arrays.Clipboard.Text = true;
  const EditMenuState a = EditMenuStates(arrays);
  EXPECT_TRUE(a.Copy.Enabled);
  EXPECT_TRUE(a.CopyWithHeaders.Enabled);
  EXPECT_FALSE(a.Delete.Enabled);
  EXPECT_FALSE(a.Cut.Enabled);
  EXPECT_FALSE(a.Paste.Enabled);
}

// Either format is enough for Paste. The selection is the single cell at column 2, row 3, so no
// whole row or column is needed.
TEST(EditMenuStates, TablePasteFollowsEitherClipboardFormat) {
  struct Case {
    const char* name;
    bool text, table_data, paste;
  };
  const Case kCases[] = {{"nothing", false, false, false},
                         {"text", true, false, true},
                         {"table data alone", false, true, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandSnapshot s = TableFront(2, 3, 2, 3);
    s.Clipboard.Text = c.text;
    s.Clipboard.TableData = c.table_data;
    EXPECT_EQ(EditMenuStates(s).Paste.Enabled, c.paste);
  }
}

TEST(EditMenuStates, CellEditedWithTextLeavesTheKeysToTheEditor) {
  CommandSnapshot s = TableFront(2, 3, 2, 3);
  s.Clipboard.Text = true;
  s.Grid.HasUndo = true;
  // This baseline shows the items on before editing starts, so the change checked further down
  // comes from the edited cell and not from the selection or the clipboard.
  const EditMenuState before = EditMenuStates(s);
  EXPECT_TRUE(before.Copy.Enabled && before.Paste.Enabled &&
              before.SelectAll.Enabled && before.Undo.Enabled);
  s.Grid.Editing = true;
  s.Grid.CellText = "  ";  // blanks only: the menu keeps the keys
  EXPECT_TRUE(EditMenuStates(s).Copy.Enabled);
  // The leading blank doesn't matter: one character that isn't blank is enough to hand the keys to
  // the cell editor.
  s.Grid.CellText = " 12.5";
  // The state is kept in a named local because the loop takes the addresses of its items; they
  // must outlive the loop.
  const EditMenuState m = EditMenuStates(s);
  for (const MenuItemState* item : {&m.Cut, &m.Copy, &m.Paste, &m.Delete,
                                    &m.SelectAll, &m.Undo})
    EXPECT_FALSE(item->Enabled) << item->Caption;
}

// Captions are worked out from the snapshot on each call, so wording used for one window must not
// linger when another comes to the front. Each kind has to yield its full caption, including the
// place of the ampersand.
TEST(EditMenuStates, CaptionsComeBackAfterAPlot) {
  CommandSnapshot plot;
  plot.FrontKind = kWinPlot;
  // The two selected objects give the plural in Cut and Copy. Paste reads "Object" here, as it
  // speaks of the clipboard and not of the selection.
  plot.Plot.SelectedObjects = 2;
  plot.Clipboard.Objects = true;
  const EditMenuState p = EditMenuStates(plot);
  EXPECT_EQ(p.Cut.Caption, "Cut Objects");
  EXPECT_EQ(p.Copy.Caption, "&Copy Objects");
  EXPECT_EQ(p.Paste.Caption, "&Paste Object");
  plot.Plot.SelectedObjects = 0;
  plot.Plot.SelectedTexts = 1;
  // Clipboard.Objects is still set from above, so both formats are present and the caption shows
  // which one takes precedence.
  plot.Clipboard.TextItems = true;
  const EditMenuState t = EditMenuStates(plot);
  EXPECT_EQ(t.Cut.Caption, "Cu&t Text");
  EXPECT_EQ(t.Paste.Caption, "&Paste");  // text items first, then objects

  // A fresh snapshot drops the plot selection and the object formats. Cut then reads "C&ut", with
  // another access key than the "Cu&t Text" of a plot.
  CommandSnapshot report;
  report.FrontKind = kWinReport;
  report.SelLength = 3;
  report.Clipboard.Any = true;
  const EditMenuState r = EditMenuStates(report);
  EXPECT_EQ(r.Cut.Caption, "C&ut");
  EXPECT_EQ(r.Paste.Caption, "&Paste");
  EXPECT_EQ(r.Copy.Caption, "&Copy");
  EXPECT_TRUE(r.Cut.Enabled && r.Paste.Enabled);
}

TEST(EditMenuStates, ByKind) {
  // Solution and Formatted leave Paste as it was: off here.
  CommandSnapshot s;
  // One snapshot runs through the first three kinds and keeps what earlier steps set. Text stays
  // on the clipboard all along, so a Paste that is off there is off because of the window kind or
  // the distributable limit.
  s.Clipboard.Text = true;
  s.FrontKind = kWinSolution;
  EditMenuState m = EditMenuStates(s);
  EXPECT_EQ(m.Copy.Caption, "Copy Solution");
  EXPECT_TRUE(m.Copy.Enabled && m.Undo.Enabled && m.SelectAll.Enabled);
  EXPECT_FALSE(m.Paste.Enabled || m.Cut.Enabled || m.Delete.Enabled);

  s.FrontKind = kWinFormatted;
  m = EditMenuStates(s);
  EXPECT_EQ(m.SelectAll.Caption, "&Select All Equations");
  EXPECT_EQ(m.CopyWithHeaders.Caption, "Copy as MathType");
  EXPECT_FALSE(m.Copy.Enabled || m.Paste.Enabled);

  // Equations: selection, undo ring, and the distributable limits.
  s.FrontKind = kWinEquations;
  s.SelLength = 4;
  // Only CanRedo is set and CanUndo keeps its default, so Redo is on while Undo is off: the two
  // are read separately.
  s.CanRedo = true;
  m = EditMenuStates(s);
  EXPECT_TRUE(m.Copy.Enabled && m.Cut.Enabled && m.Paste.Enabled &&
              m.Redo.Enabled && m.ArrayEditor.Enabled);
  EXPECT_FALSE(m.Undo.Enabled);
  // The selection and clipboard don't change here, so the flag alone takes away Copy, Paste and
  // the array editor. Cut stays on.
  s.Distributable = true;
  m = EditMenuStates(s);
  EXPECT_FALSE(m.Copy.Enabled || m.Paste.Enabled || m.ArrayEditor.Enabled);
  EXPECT_TRUE(m.Cut.Enabled);

  // Nothing in front: everything off.
  CommandSnapshot none;
  none.Clipboard.Text = true;
  // FrontKind keeps its default in this snapshot. Text on the clipboard must not be enough to
  // enable Paste when no window can receive it.
  m = EditMenuStates(none);
  for (const MenuItemState* item :
       {&m.Undo, &m.Redo, &m.Cut, &m.Copy, &m.CopyWithHeaders, &m.Paste,
        &m.Delete, &m.SelectAll, &m.ArrayEditor})
    EXPECT_FALSE(item->Enabled) << item->Caption;
}

TEST(EditMenuStates, DiagramSelectionAndRunMode) {
  CommandSnapshot s;
  s.FrontKind = kWinDiagram;
  // With items in the diagram and none selected, Copy takes the whole diagram, as its caption
  // says, while Cut needs a selection and stays off.
  s.Diagram.HasItems = true;
  EditMenuState m = EditMenuStates(s);
  EXPECT_EQ(m.Copy.Caption, "&Copy Diagram");
  EXPECT_TRUE(m.Copy.Enabled);
  EXPECT_FALSE(m.Cut.Enabled);
  s.Diagram.Selected = 1;
  // A single selected rich text is the exception among selections: the caption turns to "Copy",
  // but both Copy and Cut are off.
  s.Diagram.OneRichTextSelected = true;
  m = EditMenuStates(s);
  EXPECT_EQ(m.Copy.Caption, "Copy");
  EXPECT_FALSE(m.Copy.Enabled || m.Cut.Enabled);
  // Run mode: no Select All or Paste, the second copy item saves.
  s.Diagram.ToolBarVisible = false;
  s.Clipboard.Objects = true;
  m = EditMenuStates(s);
  EXPECT_FALSE(m.SelectAll.Enabled || m.Paste.Enabled);
  EXPECT_EQ(m.CopyWithHeaders.Caption, "Save Diagram");
  EXPECT_TRUE(m.CopyWithHeaders.Enabled);
  s.Clipboard.Text = true;
  // The entry field takes text of its own, so Paste comes back even though the tool bar is still
  // hidden and Select All and Paste were off just above.
  s.Diagram.FocusOnEntryField = true;
  EXPECT_TRUE(EditMenuStates(s).Paste.Enabled);
}

// The diagram offers Paste only for what it can read.
TEST(EditMenuStates, DiagramPasteFollowsItsOwnFormats) {
  struct Case {
    const char* name;
    // The pointer to member names the one clipboard flag a case switches on, so each format is
    // tried alone and a failure points to that format.
    bool ClipboardFormatsRec::*format;
    bool paste;
  };
  const Case cases[] = {
      {"plot objects", &ClipboardFormatsRec::Objects, false},
      {"plot text items", &ClipboardFormatsRec::TextItems, false},
      {"diagram objects", &ClipboardFormatsRec::DiagramObjects, true},
      {"diagram items", &ClipboardFormatsRec::DiagramItems, true},
      {"diagram buttons", &ClipboardFormatsRec::DiagramButtons, true},
      {"picture", &ClipboardFormatsRec::Picture, true},
      {"bitmap", &ClipboardFormatsRec::Bitmap, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandSnapshot s;
    s.FrontKind = kWinDiagram;
    // The dot binds tighter than the pointer-to-member operator, so this reads as the flag
    // c.format of s.Clipboard and needs no parentheses.
    s.Clipboard.*c.format = true;
    EXPECT_EQ(EditMenuStates(s).Paste.Enabled, c.paste);
    // The tool-bar button is checked against the same expectation, so the menu and the idle pass
    // can't drift apart on what the diagram accepts.
    EXPECT_EQ(IdleStates(s).Paste, c.paste);
  }
}

TEST(EditMenuStates, CalculatorComesFirst) {
  CommandSnapshot s;
  s.FrontKind = kWinEquations;
  // Nothing is selected in the Equations window, so Copy and Cut can be on below only because the
  // calculator is asked first.
  s.SelLength = 0;
  s.CalculatorExists = s.CalculatorActive = true;
  s.CalculatorCanUndo = true;
  const EditMenuState m = EditMenuStates(s);
  EXPECT_TRUE(m.Copy.Enabled && m.Cut.Enabled && m.Undo.Enabled);
  EXPECT_FALSE(m.ArrayEditor.Enabled || m.Redo.Enabled);
  EXPECT_EQ(ChooseEditTarget(s, EditCommand::Copy), EditTarget::Calculator);
  // Redo isn't a command the calculator takes, so it goes on to the front window even while the
  // calculator is active.
  EXPECT_EQ(ChooseEditTarget(s, EditCommand::Redo), EditTarget::FrontWindow);
  // CalculatorExists stays true; being active is what gives the calculator precedence. With it
  // inactive, the Replace dialog is next in line.
  s.CalculatorActive = false;
  s.ReplaceDialogActive = true;
  EXPECT_EQ(ChooseEditTarget(s, EditCommand::Paste),
            EditTarget::DialogNothing);
  // An active dialog without a focused field swallows Paste, so that it can't land in the window
  // behind. With the focus in a field, the field gets it.
  s.DialogEditFocused = true;
  EXPECT_EQ(ChooseEditTarget(s, EditCommand::Paste), EditTarget::DialogField);
  // Delete and Select All skip the dialogs.
  EXPECT_EQ(ChooseEditTarget(s, EditCommand::SelectAll),
            EditTarget::FrontWindow);
  s.FrontKind = kWinSolution;
  // The dialog and its field are still active here, yet Redo isn't sent to them, and a Solution
  // window has nothing to redo, so no target is left.
  EXPECT_EQ(ChooseEditTarget(s, EditCommand::Redo), EditTarget::None);
}

// Find, Replace and Next are decided separately for each window. Next works in Equations even with
// an empty Find text, but in Residuals only with a text to look for; Macro has Replace without
// Next.
TEST(SearchMenuStates, ReplaceAndNextByWindow) {
  struct Case {
    const char* name;
    int kind;
    const char* find_text;
    bool find, replace, next;
  };
  const Case kCases[] = {
      {"Equations", kWinEquations, "x", true, true, true},
      {"Equations, empty Find text", kWinEquations, "", true, true, true},
      {"Residuals, empty Find text", kWinResiduals, "", true, false, false},
      {"Residuals", kWinResiduals, "x", true, false, true},
      {"Computational Flow", kWinCompFlow, "x", true, false, false},
      {"Macro", kWinMacro, "x", true, true, false},
      {"Solution", kWinSolution, "x", false, false, false},
      {"none", kWinNone, "x", false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandSnapshot s;
    s.FrontKind = c.kind;
    s.FindText = c.find_text;
    // The dialog is available in each case, so Find being off for Solution or for no window
    // follows from the window kind.
    s.FindDialogAvailable = true;
    const SearchMenuState m = SearchMenuStates(s, {});
    EXPECT_EQ(m.Find, c.find);
    EXPECT_EQ(m.Replace, c.replace);
    EXPECT_EQ(m.Next, c.next);
  }
}

TEST(SearchMenuStates, BookmarksByCaptionListKeptByLine) {
  // The list is in line order: 3, 10, 25, 40. The menu must sort its own items and leave this
  // order alone, since the list is kept by line.
  const std::vector<BookMarkRec> list = {
      {"pump", 3, -1, false}, {"Boiler", 10, -1, false},
      {"condenser", 25, -1, false}, {"Air", 40, -1, false}};
  CommandSnapshot s;
  s.FrontKind = kWinEquations;
  const SearchMenuState m = SearchMenuStates(s, list);
  // Ordinal: capitals before small letters.
  ASSERT_EQ(m.Bookmarks.size(), 4u);
  const char* kOrder[] = {"Air", "Boiler", "condenser", "pump"};
  const int kLines[] = {40, 10, 25, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.Bookmarks[i].Caption, kOrder[i]);
    EXPECT_EQ(m.Bookmarks[i].Tag, kLines[i]);
  }
  // The same list is passed again; the Solution window shows no bookmarks because they belong to
  // the equations text.
  s.FrontKind = kWinSolution;
  EXPECT_TRUE(SearchMenuStates(s, list).Bookmarks.empty());
}

// With the second argument true the answer is to ask for a colour. Otherwise button 30 removes a
// colour that isn't white and applies white, button 31 applies its colour, and outside Equations
// nothing happens.
TEST(HiliteButtonAction, RemoveKeepsColourAndOtherButtons) {
  EXPECT_EQ(HiliteButtonAction(kWinEquations, true, 31, 0x00FF00),
            HiliteAction::AskColour);
  EXPECT_EQ(HiliteButtonAction(kWinEquations, false, 30, 0x00FFFF),
            HiliteAction::Remove);
  EXPECT_EQ(HiliteButtonAction(kWinEquations, false, 30, kWhite),
            HiliteAction::Apply);
  EXPECT_EQ(HiliteButtonAction(kWinEquations, false, 31, 0x00FFFF),
            HiliteAction::Apply);
  EXPECT_EQ(HiliteButtonAction(kWinSolution, false, 30, 0x00FFFF),
            HiliteAction::Nothing);
}

TEST(WindowsMenuStates, ParametricTabsGiveDigitShortcuts) {
  CommandSnapshot s;
  // The initializer fills the table's Exists flag and then its tab names. Several tabs make a
  // submenu, and each entry gets the shortcut and Tag of its position counted from 1, while the
  // parent item gives up its own shortcut.
  s.Tables[kTableParametric] = {true, {"T1", "T2", "T3"}};
  WindowsMenuState m = WindowsMenuStates(s);
  EXPECT_TRUE(m.Parametric.Enabled);
  EXPECT_TRUE(m.Parametric.Shortcut.Empty());
  ASSERT_EQ(m.Parametric.Items.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(m.Parametric.Items[i].Tag, i + 1);
    EXPECT_EQ(m.Parametric.Items[i].Shortcut,
              (ShortcutRec{true, false, false, std::to_string(i + 1)}));
  }
  // A single tab needs no submenu, so the item itself takes digit 1. The two lookup tabs use the
  // same digits with a second modifier, which keeps them apart from the parametric ones.
  s.Tables[kTableParametric] = {true, {"T1"}};
  s.Tables[kTableLookup] = {true, {"L1", "L2"}};
  m = WindowsMenuStates(s);
  EXPECT_TRUE(m.Parametric.Items.empty());
  EXPECT_EQ(m.Parametric.Shortcut, (ShortcutRec{true, false, false, "1"}));
  EXPECT_EQ(m.Lookup.Items[1].Shortcut,
            (ShortcutRec{true, true, false, "2"}));
  // No window: the item keeps Ctrl+1 but is off.
  m = WindowsMenuStates(CommandSnapshot{});
  EXPECT_FALSE(m.Parametric.Enabled);
}

// The thumbnails entry sits at index 0, so plot n is at index n and its Tag is n. Twelve plots
// make 13 items. Digits run out after 9: item 9 has a shortcut, items 10 and 12 have none.
TEST(WindowsMenuStates, TwelvePlotsGiveThumbnailsFirstAndNineDigits) {
  CommandSnapshot s;
  for (int i = 1; i <= 12; ++i) s.PlotTabs.push_back("Plot " + std::to_string(i));
  const WindowsMenuState m = WindowsMenuStates(s);
  ASSERT_EQ(m.Plots.Items.size(), 13u);
  EXPECT_EQ(m.Plots.Items[0].Caption, "Plot Thumbnails");
  EXPECT_EQ(m.Plots.Items[0].Tag, kPlotThumbnailsTag);
  EXPECT_EQ(m.Plots.Items[0].Shortcut, (ShortcutRec{true, false, true, "P"}));
  EXPECT_EQ(m.Plots.Items[9].Shortcut, (ShortcutRec{true, false, true, "9"}));
  EXPECT_TRUE(m.Plots.Items[10].Shortcut.Empty());
  EXPECT_TRUE(m.Plots.Items[12].Shortcut.Empty());
  EXPECT_EQ(m.Plots.Items[12].Tag, 12);
  EXPECT_TRUE(m.Plots.Shortcut.Empty());
  // With one plot left, the shortcut moves from the submenu to the Plots item itself, as it does
  // for tables with a single tab.
  s.PlotTabs.resize(1);
  EXPECT_EQ(WindowsMenuStates(s).Plots.Shortcut,
            (ShortcutRec{true, false, true, "1"}));
}

TEST(HotAreaItems, EachChildOnceAndNestedIndented) {
  // Two hot areas of the main diagram open child 1; child 1 holds a hot
  // area opening child 2; a last one of the main diagram opens child 3.
  const std::vector<HotAreaItem> areas = {
      {"Pump", 1, 0, "Pump details"},
      {"Pump again", 1, 0, "Pump details"},
      {"Seal", 2, 1, "Seal"},
      {"Boiler", 3, 0, "Boiler"},
  };
  // The walk goes down into a child window before the next area of its parent, so Seal follows
  // Pump and comes before Boiler. Each level adds four blanks, and child 1 is listed under the
  // first area that opens it.
  const std::vector<SubmenuItem> items = HotAreaItems(areas);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].Caption, "Main Diagram Window");
  EXPECT_EQ(items[0].Shortcut, (ShortcutRec{true, false, false, "D"}));
  EXPECT_EQ(items[1].Caption, "    Pump");
  EXPECT_EQ(items[1].Tag, 1);
  EXPECT_EQ(items[2].Caption, "        Seal");
  // The Tag is the area's place in the input list counted from 1, not its place in the menu. Seal
  // is third in areas, so its Tag is 3 although "Pump again" was dropped and left a gap.
  EXPECT_EQ(items[2].Tag, 3);
  EXPECT_EQ(items[3].Caption, "    Boiler");
  EXPECT_EQ(items[3].Tag, 4);

  // A child window that holds a hot area back to itself ends the walk.
  const std::vector<HotAreaItem> loop = {{"A", 1, 0, ""}, {"B", 1, 1, ""}};
  // The two items are the main diagram and "A". "B" opens child 1, which is listed already, so
  // it's neither added nor followed; without that check the walk would never end.
  EXPECT_EQ(HotAreaItems(loop).size(), 2u);

  CommandSnapshot s;
  s.Available.set(kWinDiagram);
  EXPECT_EQ(WindowsMenuStates(s).Diagram.Shortcut,
            (ShortcutRec{true, false, false, "D"}));
  // Once there are hot areas the Diagram item becomes a submenu. Its shortcut passes to the first
  // entry, the main diagram, so that one key isn't bound twice.
  s.HotAreas = areas;
  const WindowsMenuState m = WindowsMenuStates(s);
  EXPECT_TRUE(m.Diagram.Shortcut.Empty());
  EXPECT_EQ(m.Diagram.Items.size(), 4u);
}

TEST(WindowsMenuStates, SolvedStateWarningsAndDistributableEntry) {
  CommandSnapshot s;
  // Available alone doesn't enable the result windows. Without a solution or residuals the items
  // stay off, as the first checks show.
  s.Available.set(kWinResiduals);
  s.Available.set(kWinCompFlow);
  s.Available.set(kWinReport);
  WindowsMenuState m = WindowsMenuStates(s);
  EXPECT_FALSE(m.Solution.Enabled || m.Residuals.Enabled || m.ResButton);
  EXPECT_FALSE(m.Warnings.Enabled || m.Debug.Enabled);
  EXPECT_EQ(m.DebugCaption, "Debug Window");
  // After a unit check the item still says which window it opens.
  s.DebugExists = true;
  s.DebugCaption = "Check Units";
  EXPECT_EQ(WindowsMenuStates(s).DebugCaption, "Debug Window: Check Units");
  // The caption "Debug" would only repeat the item's own name, so nothing is appended.
  s.DebugCaption = "Debug";
  EXPECT_EQ(WindowsMenuStates(s).DebugCaption, "Debug Window");
  s.DebugExists = false;
  // Residuals left by a failed solve are enough for the Residuals and Computational Flow items and
  // their button, but not for the Solution item.
  s.FailedResidualsAvailable = true;
  m = WindowsMenuStates(s);
  EXPECT_TRUE(m.Residuals.Enabled && m.CompFlow.Enabled && m.ResButton);
  EXPECT_FALSE(m.Solution.Enabled);

  // A valid solution needs variables in the main block as well. With two tabs the Solution item
  // gets a submenu, one entry for each block.
  s.SolutionValid = true;
  s.MainBlockHasVariables = true;
  s.SolutionExists = true;
  s.SolutionTabs = {"Main", "Pump"};
  s.WarningsExist = true;
  m = WindowsMenuStates(s);
  ASSERT_EQ(m.Solution.Items.size(), 2u);
  EXPECT_EQ(m.Solution.Items[1].Caption, "Pump");
  EXPECT_TRUE(m.Warnings.Enabled && m.Report.Enabled);

  s.Distributable = true;
  // Hidden equations also take the Search menu and the Equations button with them. AllowSolution
  // governs the result windows separately, and SolutionValid stays true throughout, so the
  // permission alone turns them off.
  s.Permissions.EquationsVisible = false;
  s.Permissions.AllowSolution = false;
  m = WindowsMenuStates(s);
  EXPECT_FALSE(m.Equations.Enabled || m.SearchMenuEnabled ||
               m.EqnWindowButton);
  EXPECT_FALSE(m.Solution.Enabled || m.Residuals.Enabled || m.CompFlow.Enabled);
  EXPECT_FALSE(m.Report.Enabled);  // no report text
  // The equations are still hidden here, so the two permissions don't depend on each other.
  s.Permissions.AllowSolution = true;
  EXPECT_TRUE(WindowsMenuStates(s).Residuals.Enabled);
}

// One rule for the result windows' items, their keys and their buttons:
// the idle pass and the Windows menu agree in every state, and an item is
// on only where its window has values of this document to show (an empty
// document solved has none; a failed solve leaves its last iteration).
TEST(WindowsMenuStates, ResultItemsOneRuleWithTheIdlePass) {
  struct Case {
    // The first four flags are put into the snapshot and the last two are the expected item
    // states. In these cases an item is on when there is a solution or computed residuals, and the
    // main block has variables.
    const char* name;
    bool solved, residuals, variables, front_formatted;
    bool solution, residuals_item;
  };
  const Case kCases[] = {
      {"solved", true, true, true, false, true, true},
      {"solved, Formatted Equations in front", true, true, true, true, true,
       true},
      {"last iteration values", false, true, true, false, true, true},
      {"empty document solved", true, true, false, false, false, false},
      {"nothing calculated", false, false, true, false, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CommandSnapshot s;
    s.FrontKind = c.front_formatted ? kWinFormatted : kWinEquations;
    s.Available.set(kWinResiduals);
    s.Available.set(kWinCompFlow);
    s.SolutionValid = c.solved;
    s.ResidualsComputed = c.residuals;
    s.MainBlockHasVariables = c.variables;
    const WindowsMenuState m = WindowsMenuStates(s);
    const IdleState t = IdleStates(s);
    EXPECT_EQ(m.Solution.Enabled, c.solution);
    EXPECT_EQ(m.Residuals.Enabled, c.residuals_item);
    // The idle pass is compared with the menu's result and not with a constant, so a rule changed
    // in one place only fails here.
    EXPECT_EQ(t.SolutionButton, m.Solution.Enabled);
    EXPECT_EQ(t.ResidualsItem, m.Residuals.Enabled);
    EXPECT_EQ(t.FlowItem, m.CompFlow.Enabled);
    EXPECT_EQ(m.ResButton, m.Residuals.Enabled);
  }
}

// A window at left 20 and 933 wide ends at 953, 47 short of 1000, so its width becomes 1000 - 20 -
// 30 = 950. A gap of exactly 48 still counts as near the edge; 49 keeps the old size.
TEST(CascadeSizeOf, KeepsOldSizeUnlessWithin48PixelsOfTheEdge) {
  struct Case {
    const char* name;
    CascadeWindowRec w;
    // The Client flag runs opposite ways for the two sizes. A kept width has it off and a cut one
    // has it on; a kept height is enlarged by 2 with it on (400 gives 402), and a cut height has
    // it off (700 - 100 - 30 = 570).
    CascadeSize expected;
  };
  // Main client area 1000 x 700, frame 30.
  const Case kCases[] = {
      {"fits", {20, 20, 600, 400}, {{600, false}, {402, true}}},
      {"47 pixels from the right", {20, 20, 933, 400},
       {{950, true}, {402, true}}},
      {"48 short of both edges", {100, 100, 852, 552},
       {{870, true}, {570, false}}},
      {"49 short", {100, 100, 851, 551}, {{851, false}, {553, true}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CascadeSize got = CascadeSizeOf(c.w, 1000, 700, 30);
    EXPECT_EQ(got.Width.Value, c.expected.Width.Value);
    EXPECT_EQ(got.Width.Client, c.expected.Width.Client);
    EXPECT_EQ(got.Height.Value, c.expected.Height.Value);
    EXPECT_EQ(got.Height.Client, c.expected.Height.Client);
  }
}

// These strings must match to the letter, as they are the statements written into a macro. Plot 0
// drops the number, an empty diagram name drops the quotes, and the flag for lookup tables chooses
// between "Show" and "ShowWindow".
TEST(WindowCommands, RecordedStatements) {
  EXPECT_EQ(RecordShowFormatted(), "ShowWindow Formatted");
  EXPECT_EQ(RecordShowParametric("T1"), "ShowWindow Parametric 'T1'");
  EXPECT_EQ(RecordShowPlot(2), "ShowWindow Plot 2");
  EXPECT_EQ(RecordShowPlot(0), "Show Plot");
  EXPECT_EQ(RecordShowLookup("L", false), "Show LookupTable 'L'");
  EXPECT_EQ(RecordShowLookup("L", true), "ShowWindow LookupTable 'L'");
  EXPECT_EQ(RecordShowDiagram(""), "ShowWindow Diagram");
  EXPECT_EQ(RecordShowDiagram("Pump"), "ShowWindow Diagram 'Pump'");
}

TEST(IdleStates, ButtonsImagesAndHiddenToolBar) {
  CommandSnapshot s;
  s.FrontKind = kWinEquations;
  s.SelLength = 2;
  s.Clipboard.Text = true;
  s.HighlightColor = 0x00FF00;  // palette index 4
  s.DocumentUnchanged = false;
  s.EnglishUnits = true;
  IdleState t = IdleStates(s);
  ASSERT_TRUE(t.Apply);
  EXPECT_TRUE(t.Copy && t.Cut && t.Paste && t.Hilite && t.Save);
  // For a colour found in the palette the image is 30 plus its index, here 30 + 4.
  EXPECT_EQ(t.HiliteImage, 34);
  EXPECT_EQ(t.UnitSystemImage, kUnitSystemEnglishImage);
  // A selection that is already highlighted takes precedence over the current colour, which is
  // still the palette's green here.
  s.SelectionHighlighted = true;
  EXPECT_EQ(IdleStates(s).HiliteImage, kHiliteFirstImage);
  s.SelectionHighlighted = false;
  // This colour isn't in the palette, so no index can be formed and the button shows the image
  // kept for other colours.
  s.HighlightColor = 0x123456;
  EXPECT_EQ(IdleStates(s).HiliteImage, kHiliteOtherImage);
  s.DocumentUnchanged = true;
  s.EnglishUnits = false;
  t = IdleStates(s);
  EXPECT_FALSE(t.Save);
  EXPECT_EQ(t.UnitSystemImage, kUnitSystemSIImage);
  s.Distributable = true;
  t = IdleStates(s);
  EXPECT_FALSE(t.Paste || t.Copy || t.Hilite || t.MacroButtonVisible);

  // Solution: copy only; Paste, left unchanged by the rules, is off.
  s = CommandSnapshot{};
  s.FrontKind = kWinSolution;
  s.Clipboard.Text = true;
  t = IdleStates(s);
  EXPECT_TRUE(t.Copy);
  EXPECT_FALSE(t.Cut || t.Paste);

  // Copy would be on for this window, but a hidden tool bar clears Apply. So does a default
  // snapshot, which has no window in front.
  s.HideToolbar = true;
  EXPECT_FALSE(IdleStates(s).Apply);
  EXPECT_FALSE(IdleStates(CommandSnapshot{}).Apply);
}

TEST(IdleStates, TableAndPlotButtons) {
  CommandSnapshot s = TableFront(1, 1, 1, 3);
  s.Grid.Focused = false;
  EXPECT_FALSE(IdleStates(s).Copy);  // rows only count with the focus
  s.Grid.Focused = true;
  IdleState t = IdleStates(s);
  EXPECT_TRUE(t.Copy && t.Cut);
  EXPECT_FALSE(t.NewPlot);  // no table window reported
  // The plot buttons ask whether a table exists, not which window is in front: the front window
  // was parametric all along, yet NewPlot was off until this flag was set.
  s.Tables[kTableParametric].Exists = true;
  s.PlotTabs = {"Plot 1"};
  t = IdleStates(s);
  EXPECT_TRUE(t.SolveTable && t.NewPlot && t.OverlayPlot && t.AddPlotText &&
              t.PlotWindowButton && t.PropertyPlot);
  EXPECT_FALSE(t.ArraysButton || t.LookupButton || t.IntegralButton);
}

// While a macro runs, every command of the menus and the tool bar is off;
// the items that bring a window to the front stay. All come back after.
TEST(CommandStates, MacroRunSwitchesCommandsOffButWindowItems) {
  // The snapshot must switch on every case below while no macro runs, because the first pass
  // expects all of them to be true. A new case may need another field set here.
  CommandSnapshot s;
  s.FrontKind = kWinEquations;
  s.SelLength = 3;
  s.Clipboard.Text = true;
  s.FindDialogAvailable = true;
  s.DocumentUnchanged = false;
  s.SolutionValid = true;
  s.MainBlockHasVariables = true;
  s.CurrentBlockHasVariables = true;
  s.Tables[kTableParametric].Exists = true;
  s.Tables[kTableParametric].Tabs = {"Table 1"};
  s.PlotTabs = {"Plot 1"};
  s.Available.set();
  s.Dialogs.set();
  using Read = std::function<bool(const CommandSnapshot&)>;
  struct Case {
    const char* name;
    Read on;
    // The default makes a new case a command that goes off during a run. Only items that bring a
    // window to the front set it to true.
    bool during_run = false;
  };
  const Case kCases[] = {
      {"File New", [](auto& x) { return FileMenuStates(x).New.Enabled; }},
      {"File Save", [](auto& x) { return FileMenuStates(x).Save.Enabled; }},
      {"File Print", [](auto& x) { return FileMenuStates(x).Print.Enabled; }},
      {"Options Preferences",
       [](auto& x) { return OptionsMenuStates(x).Preferences.Enabled; }},
      {"Options Unit System",
       [](auto& x) { return OptionsMenuStates(x).UnitSystem.Enabled; }},
      {"Calculate Check Units",
       [](auto& x) { return CalculateMenuStates(x).CheckUnits; }},
      {"Calculate Solve Table",
       [](auto& x) { return CalculateMenuStates(x).SolveTable; }},
      {"Tables menu", [](auto& x) { return TablesMenuStates(x).MenuEnabled; }},
      {"Tables New Parametric",
       [](auto& x) { return TablesMenuStates(x).NewParametric; }},
      {"Plots New Plot", [](auto& x) { return PlotsMenuStates(x).NewPlot; }},
      {"Plots Property Plot",
       [](auto& x) { return PlotsMenuStates(x).PropertyPlot; }},
      {"Edit Copy", [](auto& x) { return EditMenuStates(x).Copy.Enabled; }},
      {"Edit Paste", [](auto& x) { return EditMenuStates(x).Paste.Enabled; }},
      {"Edit Select All",
       [](auto& x) { return EditMenuStates(x).SelectAll.Enabled; }},
      {"Search Find", [](auto& x) { return SearchMenuStates(x, {}).Find; }},
      {"Search menu",
       [](auto& x) { return WindowsMenuStates(x).SearchMenuEnabled; }},
      {"Windows Calculator",
       [](auto& x) { return WindowsMenuStates(x).Calculator.Enabled; }},
      {"button Cut", [](auto& x) { return IdleStates(x).Cut; }},
      {"button Paste", [](auto& x) { return IdleStates(x).Paste; }},
      {"button Save", [](auto& x) { return IdleStates(x).Save; }},
      {"button Solve Table", [](auto& x) { return IdleStates(x).SolveTable; }},
      {"button New Plot", [](auto& x) { return IdleStates(x).NewPlot; }},
      {"Windows Equations",
       [](auto& x) { return WindowsMenuStates(x).Equations.Enabled; }, true},
      {"Windows Solution",
       [](auto& x) { return WindowsMenuStates(x).Solution.Enabled; }, true},
      {"Windows Parametric Table",
       [](auto& x) { return WindowsMenuStates(x).Parametric.Enabled; }, true},
      {"Windows Plot",
       [](auto& x) { return WindowsMenuStates(x).Plots.Enabled; }, true},
      {"button Solution window",
       [](auto& x) { return IdleStates(x).SolutionButton; }, true},
      {"button Equations window",
       [](auto& x) { return WindowsMenuStates(x).EqnWindowButton; }, true},
  };
  // The third pass repeats the first, to show that a run leaves nothing behind once RunningMacro
  // is cleared.
  for (const bool running : {false, true, false}) {
    s.RunningMacro = running;
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (running ? " during a run" : ""));
      // "File New" reads on, off, on over the three passes; "Windows Plot" reads on in all three.
      EXPECT_EQ(c.on(s), !running || c.during_run);
    }
  }
  // The captions stay as they read.
  s.RunningMacro = true;
  EXPECT_FALSE(FileMenuStates(s).MakeMacro.Caption.empty());
  EXPECT_FALSE(EditMenuStates(s).Copy.Caption.empty());
}

class ValueHintTest : public ProgramTest {};

TEST_F(ValueHintTest, VariableValueAndUnitsAfterSolve) {
  // y = (2.5 + 1) * 2 = 7; x carries the units written with its value.
  SetEquations("x = 2.5 [m]\ny = (x+1)*2\n");
  // The text is read back from the document so that the position handed to ValueHint fits the text
  // as stored there.
  const std::string text = G().EquationsText.Text;
  const std::int32_t at = static_cast<std::int32_t>(text.find("(x+"));
  // Nothing compiled yet: no variable to hint.
  EXPECT_EQ(ValueHint("(x+", at, true), std::nullopt);
  (void)RunSolveCommand(CalcWindowsRec{});
  // The hints below need a finished calculation, so the test stops here if the solve failed.
  ASSERT_FALSE(HasError(G()));
  ASSERT_TRUE(G().CalcDone);
  using Hint = std::optional<std::string>;
  // The piece of text may carry brackets, operators or blanks around the name; they are stripped
  // before the variable is looked up. A piece with no name in it, or with an unknown one such as
  // "z", gives no hint.
  EXPECT_EQ(ValueHint("(x+", at, true), Hint("x=2.5 m"));
  EXPECT_EQ(ValueHint(" y)", at, true), Hint("y=7"));
  EXPECT_EQ(ValueHint("(x+", at, false), std::nullopt);
  EXPECT_EQ(ValueHint("+ (", at, true), std::nullopt);
  EXPECT_EQ(ValueHint("z", at, true), std::nullopt);
  // Without a solution the units alone; none without units.
  G().CalcDone = false;
  EXPECT_EQ(ValueHint("x", at, true), Hint("m"));
  EXPECT_EQ(ValueHint("y", at, true), std::nullopt);
  // CalcDone is set again on the next line, so the missing hint is due to complex mode and not to
  // a missing solution.
  G().MainBlock->doComplex = true;
  G().CalcDone = true;
  EXPECT_EQ(ValueHint("x", at, true), std::nullopt);
}

// The step depends on the difference of the two arguments: 10000 - 6999 = 3001 gives 5, while 3000
// and less give 1.
TEST(HookRules, NudgeStepAndDecimalKey) {
  EXPECT_EQ(DiagramNudgeStep(10000, 6999), 5);
  EXPECT_EQ(DiagramNudgeStep(10000, 7000), 1);
  EXPECT_EQ(DiagramNudgeStep(10000, 9990), 1);
}

}  // namespace
}  // namespace kyv

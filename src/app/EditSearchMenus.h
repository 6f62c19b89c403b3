// EditSearchMenus.h - the Edit and Search menus as states: the enabled
// state and caption of every item from a snapshot, which target an Edit
// command acts on, the bookmark items, and what the highlight button does.
// The main window applies them; the commands themselves are the windows'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandSnapshot.h"
#include "core/style/Colours.h"
#include "editor/EditorPanels.h"

namespace kyv {

struct BookMarkRec;

struct MenuItemState {
  bool Enabled = false;
  std::string Caption;
};
inline void SwitchOff(MenuItemState& item) { item.Enabled = false; }

struct EditMenuState {
  MenuItemState Undo, Redo, Cut, Copy, CopyWithHeaders, Paste, Delete,
      SelectAll, ArrayEditor;
  // Table windows: the Cut, Copy and Paste buttons take the items' states.
  bool ButtonsFollow = false;
};

// The Edit menu as it opens. Items the rules leave unchanged (Paste of the
// Solution and Formatted Equations windows, the Debug window's items, a
// Macro window that is not the active form) are disabled, and every item
// while a macro runs. The caller first refuses while a calculation runs.
EditMenuState EditMenuStates(const CommandSnapshot& s);

struct SearchMenuState {
  bool Find = false;
  bool Replace = false;
  bool Next = false;
  std::vector<BookmarkItem> Bookmarks;  // sorted by caption; Tag: the line
};

// The Search menu as it opens, with `bookmarks` (kept in line order) listed
// by caption for the Equations and Formatted Equations windows; nothing
// while a macro runs.
SearchMenuState SearchMenuStates(const CommandSnapshot& s,
                                 const std::vector<BookMarkRec>& bookmarks);

enum class EditCommand { Cut, Copy, CopyWithHeaders, Paste, Delete,
                         SelectAll, Undo, Redo };

// Who an Edit command acts on.
enum class EditTarget {
  None,           // nothing to act on
  Calculator,     // the calculator's editor
  DialogField,    // the focused edit field of the Find or Replace dialog
  DialogNothing,  // that dialog is active but its focus is no edit field
  FrontWindow,    // the front window's own operation
};
EditTarget ChooseEditTarget(const CommandSnapshot& s, EditCommand command);

// The last search command, repeated by Next.
enum class SearchCommand { None, Find, Replace };

// What a press of the highlight button does.
enum class HiliteAction {
  Nothing,        // not over the Equations window, or the colour dialog
                  // was cancelled
  AskColour,      // right button: choose a colour first, then Apply
  Remove,         // white for this call only: the user's colour stays
  Apply,          // the selection takes the highlight colour
};
inline constexpr int kHiliteRemoveImage = 30;  // also the white entry
HiliteAction HiliteButtonAction(int front_kind, bool right_button,
                                int button_image, std::int32_t colour);

}  // namespace kyv

// EditorPanels.h - what the equation editor shows around its text: the
// panels of the Equations window's status bar and the preparation of the
// window's context menu, with one item per bookmark.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

inline constexpr int kStatusPanels = 8;

// Panel texts; an empty entry leaves its panel as it is. Panel 4 (Caps
// Lock) is never written: the key's state is not readable portably.
struct EditorStatusRec {
  std::array<std::optional<std::string>, kStatusPanels> Panels;
};

// The panels for a window whose StatusOn is `status_on`, with the mouse
// over 1-based line `line` and column `column`, in overwrite mode or not.
EditorStatusRec EditorStatusPanels(bool status_on, std::int32_t line,
                                   std::int32_t column, bool overwrite);

// Items of the Equations window's context menu, in form order.
enum EditorMenuItem : int {
  kMenuComment = 0,
  kMenuQuoteComment = 1,
  kMenuHighlight = 3,
  kMenuUnitsList = 4,
  kMenuCut = 6,
  kMenuCopy = 7,
  kMenuPaste = 8,
  kMenuPrintSelection = 12,
  kMenuProtected = 14,
};
inline constexpr int kEditorMenuItems = 15;

// One bookmark item: its caption and the 1-based line it goes to.
struct BookmarkItem {
  std::string Caption;
  std::int32_t Tag = 0;
  bool operator==(const BookmarkItem&) const = default;
};

// The menu's state before it opens; empty entries stay as they were.
struct EditorMenuRec {
  std::array<std::optional<bool>, kEditorMenuItems> Enabled;
  std::array<std::optional<std::string>, kEditorMenuItems> Captions;
  bool ProtectedChecked = false;
  std::vector<BookmarkItem> Bookmarks;  // by caption
};

// Prepares the menu for a right click with `selection` selected. It sorts
// the bookmark list by caption for its items and back by line.
EditorMenuRec PrepareEditorMenu(std::string_view selection,
                                bool clipboard_has_text, bool highlighted,
                                bool read_only);

}  // namespace kyv

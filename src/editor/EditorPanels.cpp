// EditorPanels.cpp - status panels and context menu of the equation editor.
#include "editor/EditorPanels.h"

#include "core/catalog/PropertyUnits.h"
#include "core/errors/RunPolicies.h"
#include "core/model/Globals.h"
#include "core/text/TextRoutines.h"
#include "platform/CompilerQuirks.h"

#include <algorithm>

namespace kyv {

// Turns the shared state behind G() and WindowLinks() into plain records that the window can copy
// to its status bar and context menu, so the code here touches no widget itself.
// EditorStatusPanels formats the switches and the mouse position. PrepareEditorMenu derives
// captions and enabling from the selected text, then has BookmarkItems build one item per
// bookmark. The bookmark list is shared and gets reordered in place on the way, so references or
// indexes into it must not be held across that call.
static std::string OnOff(bool on) { return on ? "On" : "Off"; }

EditorStatusRec EditorStatusPanels(bool status_on, std::int32_t line,
                                   std::int32_t column, bool overwrite) {
  EditorStatusRec r;
  r.Panels[0] = status_on ? " X" : "  ";
  if (!status_on) return r;
  const Globals& g = G();
  const FormatInfoRec& f = g.FormatInfo;
  r.Panels[1] =
      " Line: " + std::to_string(line) + "    Char: " + std::to_string(column);
  r.Panels[2] = " Wrap: " + OnOff(f.WordWrap);
  r.Panels[3] = overwrite ? " Overwrite" : " Insert";
  // The main block's units come first; the global ones serve only while there is no main block.
  const UnitInfoRec& units =
      g.MainBlock != nullptr ? g.MainBlock->UnitInfo : g.UnitInfo;
  KYV_GCC12_STRING_WARNINGS_OFF
  r.Panels[5] = " " + UnitSystemText(units);
  KYV_GCC12_STRING_WARNINGS_ON
  r.Panels[6] = " Warnings: " + OnOff(g.WarningsEnabled);
  // AutoCheckUnits decides first, so a set DoAutoSetUnits still shows "Off" when checking is off;
  // with checking on it selects "Auto" over "On".
  const char* check = !f.AutoCheckUnits  ? "Off"
                      : f.DoAutoSetUnits ? "Auto"
                                         : "On";
  r.Panels[7] = std::string(" Unit Chk: ") + check;
  return r;
}

// Captions of the comment items for a selection that is or is not already
// such a comment.
static std::string CommentCaption(bool undo, std::string_view marks) {
  return std::string(undo ? "Undo Comment " : "Comment ") + std::string(marks);
}

static std::vector<BookmarkItem> BookmarkItems() {
  std::vector<BookMarkRec>& list = WindowLinks().BookmarkList;
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return CompareBookmarkCaptions(a, b) < 0;
  });
  std::vector<BookmarkItem> items;
  for (const BookMarkRec& b : list) items.push_back({b.Caption, b.LineNo});
  // The items were copied in caption order above, so the shared list can go back to line order
  // without disturbing them.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return CompareBookmarkLines(a, b) < 0;
  });
  return items;
}

EditorMenuRec PrepareEditorMenu(std::string_view selection,
                                bool clipboard_has_text, bool highlighted,
                                bool read_only) {
  EditorMenuRec m;
  m.Enabled[kMenuPaste] = clipboard_has_text && !DistributableProgram();
  m.Enabled[kMenuUnitsList] = selection.empty();
  if (selection.empty()) {
    for (int item : {kMenuComment, kMenuQuoteComment, kMenuHighlight, kMenuCut,
                     kMenuCopy, kMenuPrintSelection})
      m.Enabled[item] = false;
    m.Captions[kMenuHighlight] = "Highlight";
  } else {
    // Trailing line ends and tabs would hide the closing mark: "{x}" followed by a line feed must
    // still read as a comment. The cast keeps bytes from 128 up from comparing as negative and
    // being stripped.
    while (!selection.empty() &&
           static_cast<unsigned char>(selection.back()) < 14)
      selection.remove_suffix(1);
    // A selection of line ends alone is empty by now; the zero character matches no mark, so both
    // captions offer "Comment".
    const char first = selection.empty() ? '\0' : selection.front();
    const char last = selection.empty() ? '\0' : selection.back();
    m.Captions[kMenuComment] =
        CommentCaption(first == '{' && last == '}', "{ }");
    m.Captions[kMenuQuoteComment] =
        CommentCaption(first == '"' && last == '"', "\" \"");
    m.Captions[kMenuHighlight] = highlighted ? "Remove Highlight" : "Highlight";
    for (int item : {kMenuComment, kMenuQuoteComment, kMenuHighlight, kMenuCut,
                     kMenuCopy, kMenuPrintSelection})
      m.Enabled[item] = true;
  }
  m.ProtectedChecked = read_only;
  m.Enabled[kMenuProtected] = true;
  if (!WindowLinks().BookmarkList.empty()) m.Bookmarks = BookmarkItems();
  return m;
}

}  // namespace kyv

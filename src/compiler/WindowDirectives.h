// WindowDirectives.h - directives that act on windows: $SHOWWINDOW and
// $HIDEWINDOW, whose requests the main window carries out after the
// calculation; $TABSTOPS (or $TABWIDTH), the Equations window's tab stops;
// and $BOOKMARK, an entry of its bookmark list.
#pragma once

#include <string_view>

namespace kyv {

// $SHOWWINDOW: `text` is the directive's upper-case text after its first
// four characters (so it begins with "WINDOW").
void ShowWindowDirective(std::string_view text);

// $HIDEWINDOW, `text` as for ShowWindowDirective.
void HideWindowDirective(std::string_view text);

// $TABSTOPS values [CM|IN]: up to five stops, by default in inches with
// the SI unit system and in centimetres with the English one. A bad value
// shows message 607 and stops the compile silently (error 58).
void TabStopsDirective(std::string_view upper);

// $BOOKMARK caption: a bookmark at the line of the statement in hand.
void BookmarkDirective(std::string_view upper);

}  // namespace kyv

// DiagramHotAreas.h - hot areas and their child windows without widgets:
// a new hot area drawn with its questions, a child window opened and the
// way back up, the hot-area dialog's fields, box rule and OK, deleting a
// hot area with the windows below it and renumbering the rest, and
// clearing a child window. Window numbers are list positions from 1; 0 is
// the main window.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

// Drawn rectangles of fewer square pixels make no hot area.
inline constexpr std::int32_t kMinHotAreaPixels = 50;

// A hot area drawn over `drawn` on window `window_no`: too small makes
// nothing; each hot area of the window it overlaps asks 401 (No cancels);
// then a name is asked (444), a name taken in any letter case asks again
// after 763, an empty one cancels. Returns the new hot area's number (its
// child window's), 0 when none was made.
std::int32_t MakeHotArea(std::int32_t window_no, Rect32 drawn);

// Hot area `n` clicked in window `from`: the way up leads back there.
void OpenChildWindow(std::int32_t n, std::int32_t from);

// The window that up a level from child window `window_no` shows.
std::int32_t UpaLevelTarget(std::int32_t window_no);

// Removes the text items and drawing objects of child window `n`.
void ClearHotAreaWindow(std::int32_t n);

// Removes hot area `n`, its window's items and controls (its links to
// child windows too), the hot areas lying on it in turn, and renumbers
// the windows after it.
void DeleteHotArea(std::int32_t n);

// The dialog's Delete: link buttons to child windows follow their target
// through the renumbering, or go with it.
void DeleteHotAreaAndRelink(std::int32_t n);

// The fields of the hot-area dialog.
struct HotAreaDlgFields {
  std::string Name;
  bool Enabled = true;
  std::string Left, Top, Width, Height;  // numbers or variable names
  bool ShowNavigation = false;
  std::string NavigationCaption;  // of the check box
  // "Accessed from": captions with their window numbers, and the chosen one.
  std::vector<std::pair<std::string, std::int32_t>> AccessedFrom;
  std::int32_t AccessedFromWindow = 0;
};

HotAreaDlgFields HotAreaDlgActivate(std::int32_t n);

// The navigation check box clicked: the child window's home button shown
// (brought back on screen) or hidden, its up-a-level button too when the
// window has a parent.
void HotAreaDlgNavigationClick(std::int32_t n, bool checked);

// The screen the position boxes are limited to [px].
struct ScreenSize {
  std::int32_t width = 1400;
  std::int32_t height = 900;
};

// OK: the boxes read in order by the box rule; the first bad one (437
// naming it, the box's index 0..3 returned) keeps the earlier ones and
// stops. -1 when every box was taken.
std::int32_t HotAreaDlgOk(std::int32_t n, const HotAreaDlgFields& fields,
                          ScreenSize screen);

}  // namespace kyv

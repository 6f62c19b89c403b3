// WindowVisibility.h - the window slot table's show and hide lists as
// plans: which document windows to bring forward or close after a
// calculation, and which tab each shown window selects. The desktop program
// applies a plan; the lists themselves are filled by the window directives.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/WindowLinksArea.h"

namespace kyv {

// Least time [ms] between the warnings dialog closing and showing again.
inline constexpr std::uint32_t kWarningsReshowPauseMs = 1000;
// A shown window's top-left corner stays this far [px] inside the bottom
// and right edges of the main window's client area.
inline constexpr int kShownTopMargin = 72;
inline constexpr int kShownLeftMargin = 96;

// The window directive keyword of `slot` ("EQUATION" ... "WARNINGS");
// empty for slot 11 and for numbers outside 1..15.
std::string_view WindowSlotKeyword(int slot);

// What the windows hold, as the desktop program reports it.
struct WindowSlotsRec {
  std::array<bool, kWindowSlots + 1> Filled{};  // the slot holds a window
  // Captions of the tabs of the Solution, table and Plot windows, and of
  // the Diagram window's hot-area child windows, by slot.
  std::array<std::vector<std::string>, kWindowSlots + 1> TabCaptions;
  bool WarningsDialogVisible = false;
  // Tick count when the warnings dialog was last closed.
  std::uint32_t WarningsClosedTick = 0;
};

// One window to show and bring to the front.
struct ShowWindowStep {
  int Slot = 0;
  int Tab = -1;  // 0-based tab (or hot-area child) to select; -1 none
};

struct ShowWindowPlan {
  bool ShowWarnings = false;  // show the warnings dialog modally first
  std::vector<ShowWindowStep> Steps;  // in slot order
};

struct HideWindowPlan {
  std::vector<int> Close;  // slots whose windows are closed, in order
  bool CloseWarnings = false;
};

// The show list of the shared area applied to `windows`. A tab name
// ending in "$" names a string variable of the main program; tab names
// are compared upper-cased without their single quotes (odd quotes raise
// error 343 and leave that window on its tab).
ShowWindowPlan CheckShowWindow(const WindowSlotsRec& windows);

// The hide list of the shared area applied to `windows`.
HideWindowPlan CheckHideWindow(const WindowSlotsRec& windows);

// Where a shown window's corner goes: Top no lower than the client height
// less 72, Left no further right than the client width less 96.
struct WindowCorner {
  int Left = 0;
  int Top = 0;
};
WindowCorner ClampShownCorner(WindowCorner corner, int client_width,
                              int client_height);

// A window's place in the work area [px].
struct WindowBox {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};
// Least room [px] a new window is given before its cascade step starts
// again at the top left.
inline constexpr int kNewWindowLeastWidth = 240;
inline constexpr int kNewWindowLeastHeight = 160;
// Where a document window shown for the first time (not placed by a
// document) goes in a work area of `client_width` x `client_height`: the
// cascade step after the `shown` windows already shown, `step` pixels
// each, and the size it asks for (`wanted`.Width, .Height) cut by the
// cascade's rule, so that it ends inside the work area.
WindowBox NewWindowPlace(WindowBox wanted, int shown, int client_width,
                         int client_height, int step);

}  // namespace kyv

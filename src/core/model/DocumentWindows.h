// DocumentWindows.h - the document's window layout, held below the windows:
// the slot records as the document stored them, where each window goes on
// this screen, the show states, the window values kept in the records, and
// the plan by which the desktop program reopens its windows after a read.
// Windows read it when they exist; without them it is written back as read.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kyv {

// Document windows that have placements: slots 1 (Equations) to 12 (Report).
inline constexpr int kPlacementSlots = 12;
// Sizes the Solution window keeps, by tab (entries 1..20, 0 unused).
inline constexpr int kSolutionSizes = 20;

// One slot record: the window's rectangle relative to the main window's
// client area, its shown mark, its place in the window order (1 = front,
// 0 = not shown) and four values whose meaning depends on the slot.
struct WindowSlotRec {
  std::int32_t Left = 20;
  std::int32_t Top = 20;
  std::int32_t Right = 40;
  std::int32_t Bottom = 40;
  std::int32_t IsVisible = 0;
  std::int32_t A = 0;
  std::int32_t B = 0;
  std::int32_t Position = 0;
  std::int32_t C = 0;
  std::int32_t D = 0;
  bool operator==(const WindowSlotRec&) const = default;
};

// Where a window goes on this screen. FromDocument: the rectangle is the
// stored outer one, from which the window layer takes its frame; else the
// fallback corner and size.
struct PlacedWindowRec {
  std::int32_t Left = 20;
  std::int32_t Top = 20;
  std::int32_t Width = 450;
  std::int32_t Height = 350;
  bool FromDocument = false;
  bool operator==(const PlacedWindowRec&) const = default;
};

struct WindowRectRec {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  bool operator==(const WindowRectRec&) const = default;
};

// What the desktop program reports of its windows before a save.
struct LiveWindowRec {
  bool Exists = false;
  WindowRectRec Rect;  // relative to the main window, as stored
  bool IsVisible = false;
  std::int32_t ZOrder = 0;  // 1 = front, 0 = not shown
};
struct LiveWindowsRec {
  std::array<LiveWindowRec, kPlacementSlots + 1> Slots{};  // entry 0 unused
  std::int32_t ActiveSlot = 0;  // the active window's slot, 0 none
  bool ActiveMaximised = false;
  std::int32_t ScreenWidth = 0;  // [px]
  std::int32_t SolutionTab = 0;  // 0-based tab the Solution window shows
};

// One step of reopening the windows.
struct ReopenStep {
  enum class Kind { Show, Close };
  Kind Action = Kind::Show;  // show and bring to the front, or close
  std::int32_t Slot = 0;
  bool operator==(const ReopenStep&) const = default;
};

// How the desktop program reopens the document windows after a read.
struct ReopenWindowsPlan {
  bool Leave = true;      // change nothing (a library load, or no read yet)
  bool CloseAll = false;  // close every window of slots 1..12 first
  std::vector<ReopenStep> Steps;
  std::int32_t Front = 0;      // the slot that ends in front, 0 none
  bool Maximise = false;       // maximise the front window when it is visible
  bool ReportCurrent = false;  // the Report window becomes the current one
};

struct DocumentWindowsRec {
  DocumentWindowsRec() {
    Slots[1].Position = 1;
    ShowState[1] = 1;
  }
  // The slot records as read (or as a new document has them); the
  // Equations window is shown first.
  std::array<WindowSlotRec, kPlacementSlots + 1> Slots{};
  std::array<PlacedWindowRec, kPlacementSlots + 1> Place{};
  // 0 = leave closed, else an order number: the smallest ends in front.
  std::array<std::int32_t, kPlacementSlots + 1> ShowState{};
  std::int32_t ActiveSlot = 1;
  bool Maximised = false;
  // The active slot as read (12: the Report window); written back while
  // no window reports itself active.
  std::int32_t LastActiveSlot = 1;
  bool SolutionShown = false;
  bool ResidualsShown = false;
  // Values the records carry.
  std::array<std::int32_t, kSolutionSizes + 1> WWidth{};  // Solution, by tab
  std::array<std::int32_t, kSolutionSizes + 1> WHeight{};
  std::int32_t FirstRun = 1;  // Solve Table's run range and options
  std::int32_t LastRun = 0;
  bool UpdateGuessBox = false;
  bool StoponErrorBox = false;
  bool UseDiagramW = true;
  std::int32_t DiagramOffsetX = 0;  // [px] of the Diagram window
  std::int32_t DiagramOffsetY = 0;
  bool ArraysAutoResize = false;
  std::int32_t SelectedPlot = 1;  // 1-based plot tab
  // Plot tabs of the document, set as the plots are read.
  std::int32_t PlotTabCount = 0;
  // Older documents kept a window per plot: plot n's is entry n - 1.
  std::vector<WindowRectRec> OldPlotWindows;
  ReopenWindowsPlan Reopen;
};

}  // namespace kyv

// DiagramWindow.h - the Diagram window's behaviour without widgets: its
// two modes, activation, clearing, the navigation buttons' home places,
// the extent of the drawing with the scroll ranges it gives, the grid,
// the mapping of old background pictures, the state the engine mirrors,
// and the limit on the items a document stores.
#pragma once

#include <cstdint>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"
#include "platform/Real.h"

namespace kyv {

// Toggles window `window_no` between development mode (tool bar shown)
// and run mode; the document counts as changed.
void HideorShowToolBar(std::int32_t window_no);

// Sets the tool bar of the main window and of every hot-area window to
// `shown`; the status bars stay as they are.
void doToolBars(bool shown);

// Activation of window `window_no`: inputs naming no main-block variable
// go, the others show their variable's value. Nothing while a
// calculation runs.
void FormActivate(std::int32_t window_no);

// Selects every text item, drawing object and radio group of window
// `window_no`; a selected rich text keeps the selection to itself (its
// own text is what Select All takes).
void doSelectAll(std::int32_t window_no);

// Asks before it clears; false when the answer was not Yes. The main
// window loses every text item, drawing object and hot area with the
// child windows' controls; a child window loses its own items.
bool ClearDiagramWindow(std::int32_t window_no);

// Frees the text items and drawing objects of window `window_no`, each
// taken out of its group first; its buttons, check boxes and radio groups.
void RemoveWindowItems(std::int32_t window_no);
void RemoveWindowControls(std::int32_t window_no);

// Home places of a child window's navigation buttons that the user has
// not moved, after the client area became `width` x `height`.
void PlaceNavigationButtons(DiagramWindowRec& w, std::int32_t width,
                            std::int32_t height,
                            std::int32_t status_bar_height);

// Rich-text objects of window `window_no` that keep the window's width
// take the client width less 10 pixels; true when any changed.
bool FitAutoSizeRichTexts(std::int32_t window_no, std::int32_t client_width);

// Widens the extent to hold (x, y); 9999 counts as 0, Left and Top stay
// at 0 or more. Nothing while printing.
void SetMinMax(DiagramWindowRec& w, std::int32_t x, std::int32_t y,
               bool printing);
void SetMinMaxRect(DiagramWindowRec& w, const Rect32& r, bool printing);
// The scroll ranges that cover the extent and the status bar.
void SetScrolls(DiagramWindowRec& w, std::int32_t status_bar_height);

// The positions of the grid's lines across `extent` pixels at spacing
// `spacing`: spacing, 2 spacing ... up to the first at or beyond the
// extent. A spacing of 0 or less gives none.
std::vector<std::int32_t> GridLinePositions(std::int32_t spacing,
                                            std::int32_t extent);

// The viewport of an old background picture drawn into a client area.
struct OldPictureDevice {
  std::int32_t client_width = 0;   // [px]
  std::int32_t client_height = 0;  // [px]
  Real draw_scale = 1.0L;
  bool printing = false;
  bool preview = false;
  std::int32_t horz_res = 96;   // device width [px] ...
  std::int32_t horz_size = 25;  // ... over its width [mm]
};
struct OldPictureViewport {
  std::int32_t p = 0;  // viewport extent
  std::int32_t q = 0;
  std::int32_t width = 0;  // |p|, |q|: the picture's size [px]
  std::int32_t height = 0;
};
// For the isotropic and anisotropic mapping modes: a stored extent of 0
// fills the client area less 20 pixels (and takes that extent), a
// positive one is in 0.01 mm, a negative one gives only the aspect ratio.
OldPictureViewport PrepareMetaFile(OldDiagramPicture& picture,
                                   const OldPictureDevice& device);

// Any input item; any input or output item.
bool HasInput();
bool HasInputorOutput();

// Rewrites the diagram state that engine routines read (input count,
// radio choices, check marks).
void UpdateDiagramLinks();

// The item count the document's items block stores in 16 bits.
std::int32_t StoredItemCount();
// Room for `more` stored items; else the numbered error and false.
[[nodiscard]] bool RoomForStoredItems(std::int32_t more);

}  // namespace kyv

// PlotSelection.h - the selection of the shown plot's texts and drawing
// objects: the hit tests that pick an item under the pointer (InTextRect,
// OnObject), the rubber-band outlines the window paints over the plot
// (FrameText, FrameObject, Frameit), the selection operations, and cutting,
// copying and pasting items. Coordinates are the plot's pixels. The bytes
// of the clipboard are files/PlotClipboard.h's; here items travel as
// records.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/style/DisplayList.h"
#include "core/style/DrawingGeometry.h"
#include "plots/model/PlotList.h"

namespace kyv {

// Texts and objects on their way to or from the clipboard.
struct PlotClipItems {
  std::vector<std::unique_ptr<PlotTextRec>> Texts;
  std::vector<std::unique_ptr<PlotObjectRec>> Objects;
};

// Half the side of the square about a handle or polyline point that hits
// it; the square's right and bottom edges are outside.
inline constexpr std::int32_t kHandleReach = 3;  // [px]
// How far above or below a line its hit still counts.
inline constexpr std::int32_t kLineReach = 6;  // [px]
// A pasted text or object copied from the same plot moves by this.
inline constexpr std::int32_t kPasteOffset = 10;  // [px]
// A pasted polyline's points always move by this.
inline constexpr std::int32_t kPolyLinePasteOffset = 5;  // [px]
// The top left corner of a pasted picture.
inline constexpr std::int32_t kPictureCorner = 20;  // [px]

// The shown plot, null when none.
MultiplePlotRec* ShownPlotRec(PlotFormRec& form);
const MultiplePlotRec* ShownPlotRec(const PlotFormRec& form);
// The object SelectedObjectNo names, null when none. Valid until the
// object list changes.
PlotObjectRec* SelectedObjectPtr(PlotFormRec& form);

// The index of the last text whose rectangle holds `p`, -1 when none.
// Every text under the point is visited: with `shift` its selection
// flips; otherwise a text not yet selected clears the selection first and
// is selected.
std::int32_t InTextRect(PlotFormRec& form, Point32 p, bool shift);

// The index of the frontmost object that `p` hits, -1 when none; sets
// SelectedObjectNo and ObjectID and selects the object (flips it with
// `shift`). A handle or end grabbed clears the other selections; a body
// does unless the object is selected or `shift` is held. Boxes, ellipses
// and pictures are stored normalised by the test. A point within the box
// of a near-vertical line but too far from it plays the error sound.
std::int32_t OnObject(PlotFormRec& form, Point32 p, bool shift);

// The pieces of outlines drawn over a plot: a one-pixel pen, a hollow
// brush, and a rectangle's four sides as a closed polyline.
DisplayItem PenItem(RGBColour colour, DisplayPenStyle style);
DisplayItem HollowBrush();
DisplayItem Sides(const Rect32& r);

// The outline of a dragged text: red, dotted, one pixel, never thinner
// than 4 or lower than 5 pixels.
std::vector<DisplayItem> FrameText(const SmallRect& r);
// The outline of a dragged object in its line colour, drawn as what
// ObjectID grabbed (set from the object's kind when several items are
// selected).
std::vector<DisplayItem> FrameObject(PlotFormRec& form, const PlotObjectRec& o);
// The outline of the whole plot: its rectangle, or the circle of a polar
// plot.
std::vector<DisplayItem> Frameit(const PlotFormRec& form);

std::int32_t NTextItemsSelected(const PlotFormRec& form);
std::int32_t NObjectItemsSelected(const PlotFormRec& form);

// Keeps FirstSelectedText on a text that is still selected, else on the
// last selected one; none while at most one text is selected.
void SetFirstSelectedText(PlotFormRec& form);

// Clears every selection flag, the reference items, the mouse editing's
// state and SelectedTextNo.
void UnselectAll(PlotFormRec& form);

// Selects every text (not the objects) and sets the reference text.
void SelectAllText(PlotFormRec& form);

// Takes the selected texts and objects out of the plot and hands them
// over; the selection is cleared.
PlotClipItems CuttoClip(PlotFormRec& form);

// Copies of the selected texts and objects; the plot remembers it was
// copied from (LastCopyTextObjectWindow).
PlotClipItems CopySelectedItems(PlotFormRec& form);

// Appends pasted texts (or objects) to the shown plot. Items copied from
// this plot move kPasteOffset right and down; a polyline's points move
// kPolyLinePasteOffset and its rectangle follows them. The selection is
// cleared afterwards, also when nothing was pasted.
void PasteText(PlotFormRec& form,
               std::vector<std::unique_ptr<PlotTextRec>> texts);
void PasteObject(PlotFormRec& form,
                 std::vector<std::unique_ptr<PlotObjectRec>> objects);

// A picture from another program (PNG or SVG bytes of `width` x `height`
// pixels) as a new picture object at kPictureCorner; scaled down to fit
// a client area of `client_width` x `client_height` unless `keep_size`.
void PastePicture(PlotFormRec& form, std::span<const std::uint8_t> bytes,
                  std::int32_t width, std::int32_t height,
                  std::int32_t client_width, std::int32_t client_height,
                  bool keep_size);

}  // namespace kyv

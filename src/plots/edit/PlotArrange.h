// PlotArrange.h - arranging the shown plot's selected texts and drawing
// objects: alignment on a reference item or the plot area, equal spacing,
// the stacking order within each list, and the points of a polyline.
// Coordinates are the plot's pixels.
#pragma once
#include <cstdint>

#include "plots/edit/AlignRects.h"
#include "plots/model/PlotList.h"

namespace kyv {

// Aligns the selected items of the shown plot by `align_h` and `align_v`.
// A line keeps its direction; a polyline moves with its points. Locked
// objects stay except under equal spacing. Choices 1 to 3 need the
// reference item (FirstSelected / FirstSelectedType).
void DoAlign(PlotFormRec& form, int align_h, int align_v);

// What the alignment dialog is asked to preselect: centring on the X axis
// for a single horizontal text, on the Y axis for a single vertical one.
struct AlignPreselect {
  std::int32_t NSelected = 0;
  bool CenterX = false;
  bool CenterY = false;
};
AlignPreselect AlignDialogPreselect(const PlotFormRec& form);

// The stacking commands of the pop-up menu. They act on the one selected
// object, else on the one selected text, within its own list (texts are
// always drawn over objects). Returns whether anything moved.
enum class StackMove : std::uint8_t { Forward, ToFront, Backward, ToBack };
bool MoveInStack(PlotFormRec& form, StackMove how);

// The object the pop-up menu acts on: object `index` of the shown plot,
// made the only selection and the reference item unless it is selected
// already; SelectedObjectNo names it. Null when there is no such object.
PlotObjectRec* ObjectMenuTarget(PlotFormRec& form, std::int32_t index);

// The pop-up menu's Add Point and Delete Point on the selected polyline's
// selected point (SelectedPt, from 1). Add Point on a polyline of 500
// points shows message 810 and changes nothing. Both recompute the
// bounds; they return whether the points changed.
bool AddPolyLinePoint(PlotFormRec& form);
bool DeletePolyLinePoint(PlotFormRec& form);
// The same on one polyline of either window, the document left as it is.
bool InsertPolyLinePoint(PlotObjectRec& o);
bool RemovePolyLinePoint(PlotObjectRec& o);

// The bounds of a polyline's points in use, into theRect (kept with fewer
// than two points).
void PolyLineBounds(PlotObjectRec& o);

// Message 810: a polyline holds no more points.
void ShowPolyLineFull();

}  // namespace kyv

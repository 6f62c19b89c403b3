// DiagramHitTest.h - which drawing object, handle or hot area of a Diagram
// window lies under a point, and the selection of its items: the flags,
// the counts per kind, the single selected object and text item, and the
// item selected first. Points are in document coordinates; rectangles
// hold their left and top edges, not their right and bottom ones.
#pragma once

#include <cstdint>

#include "core/style/DrawingGeometry.h"
#include "diagram/DiagramRecs.h"

namespace kyv {

// The part of an object a point hits.
enum class TObjectID : std::uint8_t {
  Line, Corner1, Corner2, Box,
  Box1, Box2, Box3, Box4, Box5, Box6, Box7, Box8,
  Circle, Meta, RTF, PolyLinePt
};


// The keys held at the moment of a test.
struct HitKeys {
  bool shift = false;
  bool ctrl = false;
};

// A window's selection state.
struct DiagramSelection {
  std::int32_t window_no = 0;
  std::int32_t SelectedObjectNo = -1;
  DiagramObjectRec* SelectedObjectPtr = nullptr;
  TObjectID ObjectID = TObjectID::Line;
  DiagramTextRec* SelectedText = nullptr;
  DiagramTextRec* FirstSelectedText = nullptr;
  std::int32_t FirstSelected = -1;
  PSelectType FirstSelectedType = PSelectType::pNone;
  DiagramTextRec* ETextPtr = nullptr;
  bool IsDblClick = false;
  bool Moveit = false;
  // The last test missed a near-vertical line inside its box: the window
  // plays the warning sound.
  bool Sounded = false;
  // The window gives up its keyboard focus after a hit.
  bool ClearFocus = false;
};

// The object under `p` (OnObject): its index in the object list, raised to
// its group's in development mode, or -1. With `do_clear` the other
// selections are cleared as a handle or a body hit asks.
std::int32_t OnObject(DiagramSelection& sel, Point32 p, bool do_clear,
                      HitKeys keys, bool run_mode);

// The 1-based number of the first hot area of the window holding `p`, or
// -1; a disabled one counts with Ctrl and Shift held, none while printing.
std::int32_t InHotArea(const DiagramSelection& sel, Point32 p, HitKeys keys,
                       bool printing);

void SelectGroup(DiagramSelection& sel, DiagramObjectRec* group);
void UnselectAll(DiagramSelection& sel);

std::int32_t NTextSelected(DiagramSelection& sel);
std::int32_t NObjectItemsSelected(DiagramSelection& sel);
std::int32_t NButtonsSelected(const DiagramSelection& sel);
std::int32_t NCheckBoxesSelected(const DiagramSelection& sel);
std::int32_t NRadioGroupsSelected(const DiagramSelection& sel);
void SetFirstSelectedText(DiagramSelection& sel);

// Reach of a body test from a line [px].
inline constexpr std::int32_t kObjectLineReach = 6;
inline constexpr std::int32_t kObjectNearVertical = 4;
inline constexpr std::int32_t kObjectVerticalReach = 3;

}  // namespace kyv

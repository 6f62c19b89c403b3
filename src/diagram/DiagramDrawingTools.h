// DiagramDrawingTools.h - the Diagram window's editing of polyline
// vertices from the object menu (Add Point, Delete Point), over the rules
// the Plot window's menu follows.
#pragma once

#include "diagram/DiagramHitTest.h"

namespace kyv {

// On the selected polyline's selected vertex (SelectedPt from 1): Add
// Point inserts a vertex beside it (message 810 at 500 vertices), Delete
// Point removes it; true when the vertices changed, and the document is
// then marked changed.
bool AddDiagramPolyLinePoint(DiagramSelection& sel);
bool DeleteDiagramPolyLinePoint(DiagramSelection& sel);

}  // namespace kyv

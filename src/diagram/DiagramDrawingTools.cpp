// DiagramDrawingTools.cpp - polyline vertices added and deleted.
#include "diagram/DiagramDrawingTools.h"

#include "core/document/DocumentStatus.h"
#include "plots/edit/PlotArrange.h"

namespace kyv {

static DiagramObjectRec* SelectedPolyLine(DiagramSelection& sel) {
  DiagramObjectRec* o = sel.SelectedObjectPtr;
  if (!o || !o->Selected || o->ObjectType != PlotObjecttype::PPolyLine)
    return nullptr;
  return o;
}

bool AddDiagramPolyLinePoint(DiagramSelection& sel) {
  DiagramObjectRec* o = SelectedPolyLine(sel);
  if (!o || !InsertPolyLinePoint(*o)) return false;
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

bool DeleteDiagramPolyLinePoint(DiagramSelection& sel) {
  DiagramObjectRec* o = SelectedPolyLine(sel);
  if (!o || !RemovePolyLinePoint(*o)) return false;
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

}  // namespace kyv

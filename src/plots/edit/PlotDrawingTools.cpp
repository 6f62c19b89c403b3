// PlotDrawingTools.cpp - the drawing tool bar's commands.
#include "plots/edit/PlotDrawingTools.h"

#include "plots/edit/PlotMouse.h"
#include "plots/edit/PlotSelection.h"
#include "plots/edit/PlotUndo.h"

namespace kyv {

// The selected object when the reference item is an object, else null.
static const PlotObjectRec* SelectedReferenceObject(PlotFormRec& form) {
  // Both tests are needed: objects can be selected while the reference item is a text, and the
  // tools then treat it as no object selected.
  if (NObjectItemsSelected(form) < 1 ||
      form.Shown.FirstSelectedType != PSelectType::PObject)
    return nullptr;
  return SelectedObjectPtr(form);
}

static void CrossHairsUp(PlotMouse& mouse) {
  if (mouse.CrossHairsDown()) mouse.CrossHairsButtonClick(false);
}

}  // namespace kyv

kyv::PlotToolStep kyv::TextToolClick(PlotFormRec& form, PlotMouse& mouse) {
  if (ShownPlotRec(form) == nullptr) return PlotToolStep::None;
  // The undo copy is taken before the branch, so a new text and an edit of several texts both
  // start from it.
  ClearUndo(form);
  MakeUndo(form, kUPlotText);
  // A single selected text is not edited here: a new one is made.
  if (NTextItemsSelected(form) <= 1) {
    UnselectAll(form);
    CrossHairsUp(mouse);
    return PlotToolStep::NewText;
  }
  SetFirstSelectedText(form);
  return PlotToolStep::EditTexts;
}

kyv::PlotToolStep kyv::ShapeToolClick(PlotFormRec& form, PlotMouse& mouse,
                                      PlotObjecttype type) {
  if (ShownPlotRec(form) == nullptr) return PlotToolStep::None;
  const PlotObjectRec* o = SelectedReferenceObject(form);
  // The kind must match the tool. With a rectangle selected, the ellipse tool goes on to draw a
  // new ellipse. Returning here leaves the undo copies untouched.
  if (o != nullptr && o->ObjectType == type) {
    return type == PlotObjecttype::PLine ? PlotToolStep::LineProperties
                                         : PlotToolStep::BoxProperties;
  }
  UnselectAll(form);
  CrossHairsUp(mouse);
  ClearUndo(form);
  MakeUndo(form, kUPlotObjects);
  // The selection is already cleared and the undo copy taken by now, and both stay that way when
  // the mouse refuses the tool.
  const bool armed = type == PlotObjecttype::PLine ? mouse.AddLine()
                                                   : mouse.AddBox(type);
  return armed ? PlotToolStep::Drawing : PlotToolStep::None;
}

kyv::PlotToolStep kyv::PolylineButtonClick(PlotFormRec& form,
                                           PlotMouse& mouse, bool isPolyLine) {
  if (ShownPlotRec(form) == nullptr) return PlotToolStep::None;
  // Unlike the shape tools, this takes the undo copy before looking at the selection, so the
  // properties path has one too.
  ClearUndo(form);
  MakeUndo(form, kUPlotObjects);
  const PlotObjectRec* o = SelectedReferenceObject(form);
  // isPolyLine is not consulted here: either button opens the properties of a selected PPolyLine
  // object.
  if (o != nullptr && o->ObjectType == PlotObjecttype::PPolyLine)
    return PlotToolStep::PolyLineProperties;
  UnselectAll(form);
  return mouse.AddPolyLine(isPolyLine) ? PlotToolStep::Drawing
                                       : PlotToolStep::None;
}

kyv::PlotToolStep kyv::AlignButtonClick(PlotFormRec& form) {
  if (ShownPlotRec(form) == nullptr ||
      form.Shown.FirstSelectedType == PSelectType::pNone)
    return PlotToolStep::None;
  // One clear comes before both copies, because an alignment can move texts and objects together.
  ClearUndo(form);
  MakeUndo(form, kUPlotText);
  MakeUndo(form, kUPlotObjects);
  return PlotToolStep::AlignDialog;
}

kyv::PlotToolStep kyv::PropertiesClick(PlotFormRec& form) {
  if (ShownPlotRec(form) == nullptr) return PlotToolStep::None;
  // Texts come first: with a text and an object both selected, the texts' dialog opens.
  if (NTextItemsSelected(form) > 0) return PlotToolStep::EditTexts;
  const PlotObjectRec* o = SelectedObjectPtr(form);
  if (o == nullptr) return PlotToolStep::None;
  switch (o->ObjectType) {
    case PlotObjecttype::PLine:
      return PlotToolStep::LineProperties;
    case PlotObjecttype::PBox:
    case PlotObjecttype::PCircle:
    case PlotObjecttype::PMeta:
      return PlotToolStep::BoxProperties;
    case PlotObjecttype::PPolyLine:
      UnselectAll(form);
      // Assigned in both cases, so a right click also clears a flag left over from an earlier
      // double click.
      form.IsDblClick = !form.isRightMouseClick;
      return PlotToolStep::PolyLineProperties;
    default:
      return PlotToolStep::None;
  }
}

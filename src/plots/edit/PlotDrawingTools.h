// PlotDrawingTools.h - the drawing tool bar's commands and the pop-up
// menu's Properties on the shown plot, without a window: each takes its
// undo copy, arms the mouse's tool or says which dialog the window opens.
// The tool bar and the 3-D panel's buttons call the same commands.
#pragma once

#include <cstdint>

#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

class PlotMouse;

// What the window does after a command.
enum class PlotToolStep : std::uint8_t {
  None,                // nothing more
  NewText,             // the text dialog on a new text
  EditTexts,           // the text dialog on the selected texts (not new)
  LineProperties,      // the selected line's dialog, then UnselectAll
  BoxProperties,       // the selected rectangle's, ellipse's or picture's
  PolyLineProperties,  // the selected polyline's
  Drawing,             // the mouse draws the new object
  AlignDialog,         // the alignment dialog (AlignDialogPreselect), DoAlign
};

// The text tool: with two or more texts selected their dialog (not new),
// else a new text (a single selected text is not edited here). The cross
// hairs go up. Undo copy: the texts.
PlotToolStep TextToolClick(PlotFormRec& form, PlotMouse& mouse);

// The line (PLine), rectangle (PBox) and ellipse (PCircle) tools: the
// selected object of that kind has its properties opened, else the mouse
// draws a new one. Undo copy: the objects, before drawing.
PlotToolStep ShapeToolClick(PlotFormRec& form, PlotMouse& mouse,
                            PlotObjecttype type);

// The polyline (true) and polygon (false) tools: a selected polyline has
// its properties opened, else the mouse enters a new figure. Undo copy:
// the objects.
PlotToolStep PolylineButtonClick(PlotFormRec& form, PlotMouse& mouse,
                                 bool isPolyLine);

// The align tool: nothing without a reference item, else the undo copy of
// texts and objects and the dialog.
PlotToolStep AlignButtonClick(PlotFormRec& form);

// The pop-up menu's Properties: the selected texts' dialog (text
// SelectedTextNo), else the selected object's by its kind. For a polyline
// the selection is cleared and the window's double-click flag set unless
// the menu came from a right click.
PlotToolStep PropertiesClick(PlotFormRec& form);

}  // namespace kyv

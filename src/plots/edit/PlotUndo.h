// PlotUndo.h - the one-level undo of the plot window with its redo: copies
// of the shown plot's texts, objects or lines (and its settings) taken
// before an edit, exchanged with the live ones by an undo, so that a
// second undo restores what the first took away.
#pragma once

#include <cstdint>

#include "plots/edit/PlotSelection.h"
#include "plots/model/PlotList.h"

namespace kyv {

// Bits of UndoType: the kinds an undo step holds copies of.
inline constexpr std::uint8_t kUPlotText = 0x01;
inline constexpr std::uint8_t kUPlotObjects = 0x02;
inline constexpr std::uint8_t kUPlotPlots = 0x04;  // lines and settings
inline constexpr std::uint8_t kUPlotWInfo = 0x08;  // recorded, not copied

// Adds copies of the kinds in `the_type` to the shown plot's undo lists
// and the kinds to UndoType. Callers starting a new step call ClearUndo
// first. Error 75 when memory runs out.
void MakeUndo(PlotFormRec& form, std::uint8_t the_type);

// Drops the shown plot's undo copies and empties UndoType; stores the
// working copy.
void ClearUndo(PlotFormRec& form);

// Exchanges the live texts, objects, lines and settings with their undo
// copies for the kinds in UndoType, which stays; clears the selection.
void doUndo(PlotFormRec& form);

// The Cut of the pop-up menu and the Delete key: an undo copy of the kinds
// selected, then CuttoClip, so that the cut can be undone.
PlotClipItems CutWithUndo(PlotFormRec& form);

}  // namespace kyv

// PlotList.h - the engine side of the plot window: the list of plots with
// one tab each, the working copy of the plot shown, a new plot with its
// defaults (CreateMPRPtr), storing the shown plot back (MPRFreshen),
// showing another tab, and dropping plots. No drawing: the window is a
// view of this model.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plots/PlotRecs.h"

namespace kyv {

// Height of the tab row until a window reports its own.
inline constexpr std::int32_t kDefaultTabRowHeight = 21;  // [px]

// What the window shows of the current plot (TPlotForm's copy of a
// MultiplePlotRec, from H0 through the undo kind). The lines, texts and
// objects stay in the record.
struct PlotWorkingCopy {
  std::int32_t H0 = 0;
  std::int32_t HMax = 0;
  std::int32_t V0 = 0;
  std::int32_t VMax = 0;
  PlotWInfoRec PlotWInfo;
  PlotWInfoRec UndoPlotWInfo;
  std::int32_t FirstSelectedText = -1;
  std::int32_t FirstSelected = -1;
  PSelectType FirstSelectedType = PSelectType::pNone;
  std::int32_t SelectedTextNo = -1;
  std::string UserCaption;
  std::uint8_t UndoType = 0;
};

struct PlotFormRec {
  // PlotWindowList: entry i is the plot of tab i.
  std::vector<std::unique_ptr<MultiplePlotRec>> PlotList;
  std::vector<std::string> PlotTabs;  // PlotTabControl's captions
  std::int32_t TabIndex = -1;         // selected tab, -1 none
  std::int32_t TabRowHeight = kDefaultTabRowHeight;  // [px]
  std::int32_t XDotsInInch = 96;  // logical pixels per inch of the window
  std::int32_t YDotsInInch = 96;
  bool MakePolarPlot = false;  // the next new plot is polar
  bool Visible = false;
  // The plot the working copy holds (1-based), 0 none.
  std::int32_t CurrentPlot = 0;
  PlotWorkingCopy Shown;
};

// The plot window's model, made on first use in the shared area with the
// screen's pixels per inch.
PlotFormRec& PlotFormState();

// Appends a plot with the defaults of a new plot (the plot preferences,
// "Plot n" as caption) and a tab for it; returns it. Null with error 75
// when memory runs out.
MultiplePlotRec* CreateMPRPtr();

// Stores the working copy into plot `n` (1-based) when it holds that
// plot: rectangle, settings, selection, undo kind, and the caption of tab
// n - 1. Does nothing for any other plot, so a stale copy never lands in
// a record it was not taken from.
void MPRFreshen(std::int32_t n);

// Loads the plot of the selected tab into the working copy; with no tab
// selected the copy holds none.
void PlotTabControlChange();

// Removes tab `tab_index` (0-based), keeping the selection on a tab that
// remains; nothing for an index outside the tabs.
void DeletePlotTab(std::int32_t tab_index);

// Removes the last plot record, and the working copy's hold on it.
void DeleteLastPlot();

// Frees plot `n` (1-based) with its tab; nothing for n outside 1..count.
// Afterwards the first tab is shown, or the window closes with none left.
void DisposePlot(std::int32_t n);

// Frees every plot and tab; the working copy holds none.
void DisposeAllPlots();

// A document reset drops every plot.
void RegisterPlotResetHook();

// Lets the purge of unused variables keep and renumber the variables that
// plot texts show.
void RegisterPlotVariableRefs();

// Lets plot lines follow their table when its tab moves or goes, and
// their columns when a Lookup or Arrays column moves.
void RegisterPlotTableRefs();

}  // namespace kyv

// PlotTextCommand.h - the plot text dialog run on the shown plot: for a
// text the plot window's double click or right click names, and for a new
// text, the drawing tool bar's text tool.
#pragma once

#include <cstdint>

namespace kyv {

class MainWindow;

// Opens the text dialog on text `index` (0-based) of the shown plot, with
// the other selected texts when it is one of them. OK keeps the texts'
// undo copy; Cancel drops it.
void EditPlotText(MainWindow& w, std::int32_t index);

// The text tool: the dialog on a new text of the shown plot.
void NewPlotTextClick(MainWindow& w);

}  // namespace kyv

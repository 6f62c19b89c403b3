// HotWire.h - plots that follow their tables: the lines bound to a table
// re-read from its columns, the axes that scale themselves fitted to the
// points, the labels tied to a point moved with it and the integral texts
// rewritten; and a table value shown in its column's alternative units.
#pragma once

#include <cstdint>

#include "platform/Real.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

struct TDataLink;

// `value` from column `link` of a table of `kind` in the column's
// alternative units: a Parametric column's variable from its Units to its
// AltUnits, a Lookup, Arrays or Integral column from its title's units to
// its AltUnits. Unchanged when either is missing or for any other kind.
Real ConvertToAltUnits(std::int32_t kind, const TDataLink& link, Real value);

struct HotWireCall {
  bool ForceRedraw = false;  // the window repaints even when nothing changed
  bool IsPrinting = false;   // a window is being printed: nothing is touched
  // The plot's settings as the window holds them (its working copy while
  // it shows the plot); null: the plot's own.
  const PlotWInfoRec* Settings = nullptr;
};

struct HotWireResult {
  bool Repaint = false;   // repaint the window and store the plot
  bool Rescaled = false;  // axes were scaled: the document changed
};

// Brings `plot` up to date with its tables: hot-wired lines re-read (a
// line over all rows rebuilt when its filled rows changed), automatically
// scaled sides fitted to the table lines' points, point labels moved and
// integral texts rewritten. Nothing while a document is being read.
HotWireResult CheckHotWire(MultiplePlotRec& plot, const HotWireCall& call);

// Nice limits of one automatically scaled axis from the data's extremes
// held in `min` and `max`: decades with 5 ticks on a logarithmic axis
// (data above 0 expected), else the limits and tick count that enclose
// the data most tightly.
void HotWireAxisLimits(Real& min, Real& max, std::int32_t& ticks,
                       bool logarithmic);

// CheckHotWire over the plot the window shows, with its working copy's
// settings; when it asks for a repaint the plot's undo copies go and the
// working copy is stored. False when no plot is shown.
HotWireResult CheckShownPlotHotWire(bool force_redraw, bool is_printing);

}  // namespace kyv

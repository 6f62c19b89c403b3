// PlotSetupOk.h - the parts of the set-up dialog's OK that other routines
// share: the limit field that names a variable, the plot's number, the
// string labels of a text X axis and the array-index labels of a line.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Real.h"
#include "plots/dialogs/PlotSetupModel.h"

namespace kyv {

class PlotTextMetrics;

// The number (1-based) of `plot` in the plot list, 0 when not there.
std::int32_t PlotNumberOf(const PlotFormRec& form,
                          const MultiplePlotRec* plot);

// A limit field `text` naming a variable of the main block: a name not
// there is offered through message 583 (`word` "minimum", "maximum" or
// "interval") and made on Yes at -9999. The variable's number goes to
// MinMaxVarNo[slot] of the plot's settings and its value to `value` (0.01
// while it is -9999). False when the field names no variable (a number,
// an invalid name, No), the caller then reads a number.
bool ReadLimitVariable(PlotFormRec& form, MultiplePlotRec& plot,
                       std::int32_t slot,
                       std::string_view text, std::string_view word,
                       Real& value);

// Width of a string label as spaced on the axis: the text's width in font
// `font_no`, `size` and style `style` (0 plain, 1 bold, 2 italic, 3 bold
// italic, 4 underline), times 9 div 10 [px].
std::int32_t LabelWidth(const PlotTextMetrics& metrics, std::string_view text,
                        std::int32_t font_no, std::int32_t size,
                        std::int32_t style);

// Pixel position of `v` on axis `axis` (1 X, 2 Y) of `line` in the plot's
// frame; 32600 when it cannot be worked out, within -32600 .. 32600.
std::int32_t AxisPosition(const MultiplePlotRec& plot, const PlotInfoRec& line,
                          int axis, Real v);

// The text X axis of `last`, the line built last (null: none): both scales
// 1 and, for a string column, a label per chosen run with the spacing the
// user accepts. False when the spacing dialog was cancelled.
bool PlaceStringLabels(PlotSetupModel& m, const PlotSetupOkContext& ctx,
                       PlotInfoRec* last);

// A label with the array index of each point of `last`, beside the point.
void LabelArrayIndices(PlotSetupModel& m, const PlotInfoRec& last);

}  // namespace kyv
